#include "tools/datakit/world_gen.h"

#include <algorithm>
#include <array>
#include <string>

#include "tools/datakit/names.h"

namespace datakit {
namespace {

constexpr uint32_t kProvinces = 64;
constexpr uint32_t kHoldings = 200;
constexpr uint32_t kPersons = 250;
constexpr uint32_t kOfficers = 230;
constexpr uint32_t kClans = 50;
constexpr uint32_t kNone = 255;
constexpr uint32_t kNoNeighbour = 200;

// A small generator of our own, so the data never depends on the game's draws.
struct Dice {
  uint32_t state;
  uint32_t Next(uint32_t n) {
    state = state * 1103515245u + 12345u;
    return n == 0 ? 0 : (state >> 8) % n;
  }
  uint32_t Range(uint32_t lo, uint32_t hi) { return lo + Next(hi - lo + 1); }
};

// ---- geography ---------------------------------------------------------------
//
// Each province is an 8 x 8 block of land. Region r is the block row r; its
// eight provinces lie side by side, each row shifted one block west of the
// one above, so the country runs from the north-east down to the south-west.

uint32_t BlockColumn(uint32_t p) { return 8 - p / 8 + p % 8; }

// The province whose block is at (column, row); kNoProvince when sea.
uint32_t ProvinceAtBlock(int column, int row) {
  if (row < 0 || row >= 8) return kNoProvince;
  int k = column - (8 - row);
  if (k < 0 || k >= 8) return kNoProvince;
  return static_cast<uint32_t>(row * 8 + k);
}

enum Kind : uint32_t { kCastle = 0, kTemple = 1, kTown = 2, kManor = 3 };

// Three holdings per province (a castle, a town, and a castle, temple or
// manor), then eight more castles, one in the first province of each region.
struct Plan {
  uint32_t province;
  uint32_t slot;
  uint32_t kind;
};

Plan PlanOf(uint32_t h) {
  Plan plan;
  if (h < 192) {
    plan.province = h / 3;
    plan.slot = h % 3;
  } else {
    plan.province = (h - 192) * 8;
    plan.slot = 3;
  }
  bool special = h == kMasterTown || h == kMerchantTowns[1];  // castle towns the rules name
  if (plan.slot == 0 || plan.slot == 3 || special) plan.kind = kCastle;
  else if (plan.slot == 1) plan.kind = kTown;
  else plan.kind = std::array<uint32_t, 3>{kCastle, kTemple, kManor}[plan.province % 3];
  return plan;
}

constexpr uint32_t kSlotOffsets[4][2] = {{2, 2}, {5, 3}, {3, 5}, {6, 6}};

uint32_t HoldingX(uint32_t h) {
  Plan plan = PlanOf(h);
  return BlockColumn(plan.province) * kBlockSize + kSlotOffsets[plan.slot][0];
}
uint32_t HoldingY(uint32_t h) {
  Plan plan = PlanOf(h);
  return plan.province / 8 * kBlockSize + kSlotOffsets[plan.slot][1];
}

// Holdings are neighbours when they share a province, or when both are the
// first castles of provinces whose blocks touch.
std::vector<uint32_t> NeighboursOf(uint32_t h) {
  Plan a = PlanOf(h);
  std::vector<uint32_t> out;
  for (uint32_t g = 0; g < kHoldings; ++g) {
    if (g == h) continue;
    Plan b = PlanOf(g);
    bool same = a.province == b.province;
    bool touching = false;
    if (a.slot == 0 && b.slot == 0) {
      int ca = static_cast<int>(BlockColumn(a.province)), ra = static_cast<int>(a.province / 8);
      int cb = static_cast<int>(BlockColumn(b.province)), rb = static_cast<int>(b.province / 8);
      touching = (ca == cb && (ra - rb == 1 || rb - ra == 1)) || (ra == rb && (ca - cb == 1 || cb - ca == 1));
    }
    if (same || touching) out.push_back(g);
  }
  return out;
}

// ---- static tables -------------------------------------------------------------

void FillProvinces(TableImage& t, Dice& dice) {
  static const uint32_t kBase[13] = {144, 126, 111, 98, 89, 77, 68, 60, 54, 48, 43, 39, 35};
  for (uint32_t p = 0; p < kProvinces; ++p) {
    uint32_t region = p / 8;
    t.Put(p, province::kBits, (p * 7 + 1) % 4 | region << 2);
    uint32_t supply = dice.Range(40, 200);
    t.Put(p, province::kRiceSupply, supply);
    t.Put(p, province::kRicePrice, kBase[std::min(supply / 20, 12u)] + dice.Next(4));
    t.Put(p, province::kHorsePrice, p < 7 ? dice.Range(15, 22) : dice.Range(20, 40));
    t.Put(p, province::kHorseStock, p < 7 ? dice.Range(30, 60) : dice.Range(3, 20));
    t.PutText(p, province::kName, ProvinceNames()[p]);
    t.Put(p, province::kIntel, 0);
  }
}

// Facility kinds.
enum Facility : uint8_t {
  F_CASTLE = 0, F_RICE = 1, F_HORSE = 2, F_TAVERN = 3, F_INN = 4, F_COMMONER = 5,
  F_SAMURAI = 6, F_MERCHANT = 7, F_PHYSICIAN = 8, F_TEA = 9, F_TEMPLE = 10, F_HALL = 11,
  F_SMITHY = 12, F_HIDEOUT = 13, F_CHURCH = 14, F_TRADING = 15, F_NOBLE = 16, F_PALACE = 17,
  F_NONE = 18,
};

// Layouts 0-11 belong to castle towns, 12-16 to market towns, 17-18 to
// temples, 19 to manors and 20 to the capital.
constexpr uint32_t kTownLayouts = 21;
constexpr uint32_t kCapitalLayout = 20;
constexpr uint32_t kHallLayout = 2;     // a castle town with a martial-arts hall
constexpr uint32_t kSmithyLayout = 3;   // ... with a smithy
constexpr uint32_t kTradingLayout = 6;  // ... with a foreign trading house

std::array<uint8_t, 10> LayoutFacilities(uint32_t w) {
  if (w < 12) {
    static const uint8_t kExtra[12] = {F_TEA, F_TEMPLE, F_HALL, F_SMITHY, F_HIDEOUT, F_CHURCH,
                                       F_TRADING, F_TEA, F_HALL, F_SMITHY, F_TEMPLE, F_HIDEOUT};
    return {F_CASTLE, F_RICE, F_HORSE, F_TAVERN, F_INN, F_COMMONER, F_SAMURAI, F_MERCHANT,
            F_PHYSICIAN, kExtra[w]};
  }
  if (w < 17) {
    static const uint8_t kExtra[5] = {F_CHURCH, F_TRADING, F_HIDEOUT, F_HALL, F_TEA};
    return {F_RICE, F_TAVERN, F_INN, F_COMMONER, F_MERCHANT, F_PHYSICIAN, F_SMITHY, F_TEA,
            kExtra[w - 12], F_NONE};
  }
  if (w < 19) return {F_TEMPLE, F_TEA, F_INN, F_COMMONER, F_TAVERN, F_NONE, F_NONE, F_NONE, F_NONE, F_NONE};
  if (w == 19) return {F_SAMURAI, F_COMMONER, F_RICE, F_INN, F_NONE, F_NONE, F_NONE, F_NONE, F_NONE, F_NONE};
  return {F_PALACE, F_NOBLE, F_RICE, F_TAVERN, F_INN, F_MERCHANT, F_TEA, F_TEMPLE, F_SMITHY, F_SAMURAI};
}

void FillTownLayouts(TableImage& t) {
  for (uint32_t w = 0; w < kTownLayouts; ++w) {
    std::array<uint8_t, 10> facilities = LayoutFacilities(w);
    for (uint32_t i = 0; i < 10; ++i) {
      t.PutByte(w, town_layout::kFacilities, i, facilities[i]);
      bool used = facilities[i] != F_NONE;
      // Two rows of five buttons of 80 x 24 pixels below the status bar.
      uint32_t x = 4 + (i % 5) * 14 + w % 3;
      uint32_t y = 16 + (i / 5) * 20 + (w % 4) * 2;
      t.PutByte(w, town_layout::kPositions, 2 * i, static_cast<uint8_t>(used ? x : 0));
      t.PutByte(w, town_layout::kPositions, 2 * i + 1, static_cast<uint8_t>(used ? y : 0));
      t.PutByte(w, town_layout::kSizes, 2 * i, static_cast<uint8_t>(used ? 10 : 0));
      t.PutByte(w, town_layout::kSizes, 2 * i + 1, static_cast<uint8_t>(used ? 3 : 0));
    }
  }
}

struct MissionKindRow {
  const char* name;
  uint8_t min_rank, target, category, keep_quiet, town, offer, budget;
};

// target: 0 none, 1 province, 2 holding, 3 clan, 4 person, 5 region.
// category: 0 war, 1 armament, 2 stratagem, 3 domestic.
// The kinds the game's rules name by number keep their meaning here: 1-2
// market surveys, 3 talent search, 4 scouting a holding, 5 luring a clan's
// people, 6 study, 7-11 purchases (8 sells army rice), 12-15 and 17-19 town
// work, 20 a clan's holdings, 21 diplomacy, 24 the court, 25 winning officers over,
// 26 conscription, 27 troop training, 28 stand-by, 29-31 and 36 standing
// orders, 33 winning over a lord.
const MissionKindRow kMissionKinds[40] = {
    {"墨俣筑城", 2, 0, 3, 0, 0, 0, 0},   {"调查米价", 1, 1, 3, 0, 0, 1, 0},
    {"调查马价", 1, 1, 3, 0, 0, 1, 0},   {"寻访人才", 1, 0, 2, 0, 0, 1, 0},
    {"侦察敌城", 1, 2, 2, 0, 0, 1, 0},   {"引诱民众", 2, 3, 2, 0, 0, 1, 0},
    {"武将修习", 1, 0, 3, 0, 0, 1, 0},   {"购买军粮", 1, 0, 1, 0, 0, 1, 1},
    {"出售军粮", 1, 0, 1, 0, 0, 1, 1},   {"购买军马", 2, 0, 1, 0, 0, 1, 1},
    {"购买洋枪", 2, 0, 1, 0, 0, 1, 1},   {"购买大炮", 3, 0, 1, 0, 0, 1, 1},
    {"开垦农田", 1, 2, 3, 0, 1, 1, 1},   {"振兴商业", 1, 2, 3, 0, 1, 1, 1},
    {"开发矿山", 2, 2, 3, 0, 1, 1, 1},   {"修筑城墙", 2, 2, 3, 0, 1, 1, 1},
    {"护卫任务", 1, 0, 0, 0, 0, 0, 0},   {"维持治安", 2, 2, 3, 0, 1, 1, 1},
    {"测量土地", 2, 2, 3, 0, 1, 1, 1},   {"破坏工作", 3, 2, 2, 0, 1, 1, 1},
    {"调查大名家", 3, 3, 2, 0, 0, 1, 0}, {"外交交涉", 4, 3, 2, 0, 0, 1, 0},
    {"朝廷献金", 4, 0, 2, 0, 0, 0, 0},   {"护送使者", 3, 0, 2, 0, 0, 0, 0},
    {"朝廷工作", 3, 2, 2, 0, 0, 1, 1},   {"拉拢武将", 3, 0, 2, 0, 0, 1, 0},
    {"征募士兵", 1, 0, 1, 0, 1, 1, 1},   {"训练士兵", 2, 2, 1, 0, 1, 1, 1},
    {"待命", 0, 2, 0, 1, 0, 0, 0},       {"攻略城池", 5, 2, 0, 1, 0, 0, 0},
    {"统一国内", 6, 1, 0, 1, 0, 0, 0},   {"统一地区", 7, 5, 0, 1, 0, 0, 0},
    {"守备城池", 5, 2, 0, 1, 0, 0, 0},   {"招降城主", 4, 2, 2, 0, 0, 1, 0},
    {"筹措军费", 3, 0, 1, 0, 0, 0, 0},   {"巡视领地", 2, 0, 3, 0, 0, 0, 0},
    {"攻打大名", 7, 3, 0, 1, 0, 0, 0},   {"出阵", 4, 2, 0, 0, 0, 0, 0},
    {"参加茶会", 2, 0, 2, 0, 0, 0, 0},   {"休养", 0, 0, 3, 0, 0, 0, 0},
};

void FillMissionKinds(TableImage& t) {
  for (uint32_t k = 0; k < 40; ++k) {
    const MissionKindRow& r = kMissionKinds[k];
    uint32_t bits = r.min_rank | r.target << 3 | r.category << 6 | r.keep_quiet << 8 | r.town << 9 |
                    r.offer << 10 | r.budget << 12;
    t.Put(k, mission_kind::kBits, bits);
    t.PutText(k, mission_kind::kName, r.name);
  }
}

std::vector<uint8_t> BuildMap() {
  std::vector<uint8_t> map(kMapBytes, 0);
  auto province_at = [](int x, int y) -> uint32_t {
    if (x < 0 || y < 0 || x >= static_cast<int>(kMapWidth) || y >= static_cast<int>(kMapHeight)) return kNoProvince;
    return ProvinceAtBlock(x / static_cast<int>(kBlockSize), y / static_cast<int>(kBlockSize));
  };
  for (int y = 0; y < static_cast<int>(kMapHeight); ++y) {
    for (int x = 0; x < static_cast<int>(kMapWidth); ++x) {
      uint32_t p = province_at(x, y);
      uint16_t cell = static_cast<uint16_t>(p);
      if (p != kNoProvince) {
        if ((x * 7 + y * 3) % 5 == 0) cell |= kCellFieldKind;
        if (province_at(x, y - 1) != kNoProvince) cell |= kCellExitNorth;
        if (province_at(x, y + 1) != kNoProvince) cell |= kCellExitSouth;
        if (province_at(x - 1, y) != kNoProvince) cell |= kCellExitWest;
        if (province_at(x + 1, y) != kNoProvince) cell |= kCellExitEast;
      }
      size_t i = 2 * (static_cast<size_t>(x) + kMapWidth * static_cast<size_t>(y));
      map[i] = static_cast<uint8_t>(cell);
      map[i + 1] = static_cast<uint8_t>(cell >> 8);
    }
  }
  return map;
}

// ---- scenarios -------------------------------------------------------------------

struct Cast {
  uint32_t mode;
  uint32_t clans_alive;
  std::vector<uint32_t> owner = std::vector<uint32_t>(kHoldings, kNone);
  std::vector<uint32_t> lord = std::vector<uint32_t>(kHoldings, kNone);
  std::vector<uint32_t> head = std::vector<uint32_t>(kClans, kNone);
  std::vector<bool> used = std::vector<bool>(kOfficers, false);

  uint32_t ClanOfProvince(uint32_t p) const { return p * clans_alive / kProvinces; }
  uint32_t MainCastle(uint32_t c) const {
    for (uint32_t p = 0; p < kProvinces; ++p)
      if (ClanOfProvince(p) == c) return 3 * p;
    return kNone;
  }
  uint32_t NextOfficer() {
    for (uint32_t o = 1; o < kOfficers; ++o) {
      if (!used[o]) {
        used[o] = true;
        return o;
      }
    }
    return kNone;
  }
};

struct OfficerPlan {
  uint32_t clan = kNone, superior = kNone, residence = kNone, rank = 0;
  uint32_t birth = 40;
  bool woman = false;
};

uint32_t RandomTraits(Dice& dice) {
  static const uint32_t kLimits[8] = {4, 4, 3, 3, 3, 4, 3, 3};
  uint32_t word = 0;
  for (uint32_t i = 0; i < 8; ++i) word |= dice.Next(kLimits[i]) << (2 * i);
  return word;
}

uint32_t Abilities(Dice& dice, uint32_t lo, uint32_t hi) {
  uint32_t word = 0;
  for (uint32_t i = 0; i < 4; ++i) word |= dice.Range(lo, hi) << (4 * i);
  return word;
}

uint32_t RandomSkills(Dice& dice) {
  uint32_t word = 0;
  for (uint32_t s = 0; s < 12; ++s) {
    uint32_t roll = dice.Next(10);
    uint32_t level = roll < 5 ? 0 : roll < 8 ? 1 : roll < 9 ? 2 : 3;
    word |= level << (2 * s);
  }
  return word;
}

constexpr uint32_t kPersonPreferredHeir = 1u << 8;
constexpr uint32_t kPersonAppeared = 1u << 10;

void PutPerson(ScenarioWorld& w, uint32_t id, uint32_t birth, const char* family, const char* given,
               uint32_t rank, uint32_t intimacy, uint32_t flags = 0) {
  w.persons.Put(id, person::kBirthYear, birth);
  w.persons.Put(id, person::kIntimacy, intimacy);
  w.persons.PutText(id, person::kFamilyName, family);
  w.persons.PutText(id, person::kGivenName, given);
  w.persons.Put(id, person::kStatus, rank | kPersonAppeared | flags);
}

void PutOfficer(ScenarioWorld& w, Dice& dice, uint32_t id, const OfficerPlan& plan) {
  static const uint32_t kStipend[9] = {0, 5, 10, 20, 35, 60, 100, 150, 200};
  uint32_t rank = plan.rank;
  w.officers.Put(id, officer::kDeathYear, id == 0 ? 38 : dice.Range(12, 38));
  w.officers.Put(id, officer::kStipend, rank <= 8 && plan.clan != kNone ? kStipend[rank] : 0);
  w.officers.Put(id, officer::kFaction, kNone);
  w.officers.Put(id, officer::kSuperior, plan.superior);
  w.officers.Put(id, officer::kClan, plan.clan);
  w.officers.Put(id, officer::kResidence, plan.residence);
  w.officers.Put(id, officer::kLoyalty, rank == 8 ? 99 : dice.Range(55, 95));
  w.officers.Put(id, officer::kMissionTarget, 0);
  w.officers.Put(id, officer::kMissionKind, kNone);
  w.officers.Put(id, officer::kMissionDays, 0);
  w.officers.Put(id, officer::kMissionResult, 0);
  w.officers.Put(id, officer::kMissionAmount, 0);
  uint32_t floor = rank >= 2 && rank <= 8 ? 500u << (rank - 2) : 0;
  w.officers.Put(id, officer::kMerit, std::min(60000u, floor + dice.Next(400)));
  w.officers.Put(id, officer::kTraits, RandomTraits(dice));
  w.officers.Put(id, officer::kAbilities, rank >= 6 ? Abilities(dice, 4, 9) : Abilities(dice, 2, 8));
  w.officers.Put(id, officer::kSkills, RandomSkills(dice));
}

uint32_t TownLayoutOf(uint32_t h, const Plan& plan) {
  if (h == kSmithTown) return kSmithyLayout;
  if (h == kMasterTown) return kHallLayout;
  if (h == kMerchantTowns[0] || h == kMerchantTowns[1]) return kTradingLayout;
  if (h == kCourtSeat) return kCapitalLayout;
  switch (plan.kind) {
    case kCastle: return plan.province % 12;
    case kTown: return 12 + plan.province % 5;
    case kTemple: return 17 + plan.province % 2;
    default: return 19;
  }
}

void FillHoldings(ScenarioWorld& w, const Cast& cast, Dice& dice) {
  for (uint32_t h = 0; h < kHoldings; ++h) {
    Plan plan = PlanOf(h);
    uint32_t layout = TownLayoutOf(h, plan);
    w.holdings.Put(h, holding::kTownLayout, layout);
    w.holdings.Put(h, holding::kProvince, plan.province);
    uint32_t yield_max = dice.Range(20, 120);
    uint32_t mine_max = dice.Range(0, 60);
    w.holdings.Put(h, holding::kRiceYieldMax, yield_max);
    w.holdings.Put(h, holding::kMineMax, mine_max);
    w.holdings.Put(h, holding::kOwner, cast.owner[h]);
    w.holdings.Put(h, holding::kLord, cast.lord[h]);
    w.holdings.Put(h, holding::kDeputy, kNone);
    bool town = plan.kind == kTown;
    w.holdings.Put(h, holding::kCannons, town ? 0 : dice.Range(0, 5));
    w.holdings.Put(h, holding::kMorale, dice.Range(40, 80));
    w.holdings.Put(h, holding::kTraining, dice.Range(30, 80));
    w.holdings.Put(h, holding::kFatigue, dice.Range(0, 20));
    w.holdings.Put(h, holding::kPopulation, dice.Range(5, 120));
    w.holdings.Put(h, holding::kDefence, town ? 0 : dice.Range(20, 200));
    w.holdings.Put(h, holding::kRiceYield, yield_max * 2 / 3);
    w.holdings.Put(h, holding::kCommerce, dice.Range(10, 150));
    w.holdings.Put(h, holding::kMine, mine_max / 2);
    w.holdings.Put(h, holding::kSupport, dice.Range(30, 80));
    w.holdings.Put(h, holding::kIntel, 0);
    w.holdings.Put(h, holding::kMapX, HoldingX(h));
    w.holdings.Put(h, holding::kMapY, HoldingY(h));
    std::vector<uint32_t> neighbours = NeighboursOf(h);
    for (uint32_t i = 0; i < 12; ++i)
      w.holdings.PutByte(h, holding::kNeighbours, i,
                         static_cast<uint8_t>(i < neighbours.size() ? neighbours[i] : kNoNeighbour));
    std::string name = h == kCourtSeat ? "京都" : PlaceName(h);
    w.holdings.PutText(h, holding::kName, name.c_str());
    uint32_t soldiers = plan.kind == kCastle ? dice.Range(500, 6000)
                        : plan.kind == kTemple ? dice.Range(200, 800)
                        : plan.kind == kManor  ? dice.Range(100, 400)
                                               : 0;
    if (cast.owner[h] == kNone) soldiers = 0;
    w.holdings.Put(h, holding::kSoldiers, soldiers);
    w.holdings.Put(h, holding::kGuns, town ? 0 : dice.Range(0, 500));
    w.holdings.Put(h, holding::kHorses, town ? 0 : dice.Range(0, 800));
    uint32_t scale = plan.kind == kCastle ? (plan.slot == 0 ? 3 : 2) : plan.kind == kManor ? 0 : 1;
    uint32_t policy = dice.Next(3);
    w.holdings.Put(h, holding::kFlags, plan.kind | scale << 2 | policy << 5);
    w.holdings.Put(h, holding::kArmyRice, town ? 0 : dice.Range(1000, 50000));
    w.holdings.Put(h, holding::kWarFunds, town ? 0 : dice.Range(1000, 30000));
  }
}

// Most clans develop or guard their land; one in five sets out to unify the
// country, so that wars break out from the first year.
uint32_t ClanStrategyOf(uint32_t c) {
  constexpr uint32_t kUnifyCountry = 8;
  return c % 5 == 2 ? kUnifyCountry : c % 2;
}

void FillClans(ScenarioWorld& w, const Cast& cast, Dice& dice) {
  constexpr uint8_t kNeutral = 3 << 2;
  for (uint32_t c = 0; c < kClans; ++c) {
    w.clans.Put(c, clan::kHead, cast.head[c]);
    bool alive = cast.head[c] != kNone;
    w.clans.Put(c, clan::kCourt, alive ? dice.Range(0, 60) : 0);
    w.clans.Put(c, clan::kStrategy, alive ? ClanStrategyOf(c) : 0);
    w.clans.Put(c, clan::kTarget, 0);
    for (uint32_t b = 0; b < kClans; ++b) w.clans.PutByte(c, clan::kRelations, b, kNeutral);
  }
  // Neighbouring pairs of clans, one pair in four, are allies; their bytes agree.
  for (uint32_t c = 0; c + 1 < cast.clans_alive; c += 8) {
    constexpr uint8_t kAllied = 1 | 6 << 2 | 5 << 5;
    w.clans.PutByte(c, clan::kRelations, c + 1, kAllied);
    w.clans.PutByte(c + 1, clan::kRelations, c, kAllied);
  }
}

void FillCourtTitles(ScenarioWorld& w, const Cast& cast) {
  for (uint32_t n = 0; n < 100; ++n) {
    uint32_t level = n < 36 ? 14 - n * 14 / 35 : (n % 2);
    w.court_titles.Put(n, court_title::kHolder, kNone);
    w.court_titles.Put(n, court_title::kRank, level);
    w.court_titles.PutText(n, court_title::kName, CourtTitleName(n));
  }
  // The heads of the first clans hold a title each.
  for (uint32_t c = 0; c < 10 && c < cast.clans_alive; ++c)
    w.court_titles.Put(16 + c, court_title::kHolder, cast.head[c]);
}

struct ItemGroup {
  uint32_t first, last;  // ids
  uint32_t item_class, sub_kind;
  const char* noun;
  uint32_t price;
};

const ItemGroup kItemGroups[] = {
    {0, 14, 0, 0, "刀", 30},        {15, 24, 0, 1, "具足", 40},     {25, 29, 0, 2, "骏马", 50},
    {30, 41, 1, 0, "茶碗", 60},     {42, 51, 1, 1, "山水图", 50},   {52, 59, 1, 2, "屏风", 70},
    {60, 69, 2, 0, "兵法", 20},     {70, 79, 2, 1, "军记", 15},     {80, 89, 2, 2, "物语", 10},
    {90, 109, 3, 0, nullptr, 80},   {110, 129, 4, 0, "宝珠", 500},  {130, 139, 5, 0, "浊酒", 1},
    {140, 154, 5, 1, "名酒", 3},    {155, 164, 5, 2, "洋酒", 8},    {165, 181, 6, 0, "感冒药", 2},
    {182, 199, 6, 1, "强壮剂", 5},
};

const char* const kForeignGoods[20] = {
    "地球仪", "望远镜", "自鸣钟", "眼镜", "玻璃杯", "天鹅绒", "世界地图", "罗盘", "洋书", "洋画",
    "洋伞", "斗篷", "念珠", "烟草", "砂糖", "香料", "八音盒", "镜子", "蜡烛台", "羽毛笔",
};

void FillItems(ScenarioWorld& w, const Cast& cast, Dice& dice) {
  for (const ItemGroup& g : kItemGroups) {
    for (uint32_t i = g.first; i <= g.last; ++i) {
      uint32_t k = i - g.first;
      uint32_t n = g.last - g.first + 1;
      // The last two of each group of arms, art, books and foreign goods are
      // treasures; the treasure class is all treasures.
      uint32_t worth;
      if (g.item_class == 4) worth = 5 + k % 3;
      else if (g.item_class <= 3 && k + 2 >= n) worth = k + 2 == n ? 5 : 6;
      else worth = std::min(4u, k * 5 / n);
      uint32_t owner = kNone;
      if (worth >= 5 && worth <= 6 && k % 2 == 0) owner = cast.head[(i / 2) % cast.clans_alive];
      w.items.Put(i, item::kOwner, owner);
      w.items.Put(i, item::kPicture, i * (kLastPicture - kItemPictureBase) / 199);
      w.items.Put(i, item::kKindBits, worth | g.sub_kind << 3 | g.item_class << 5);
      uint32_t appraised = worth < 5 ? 0x80 : 0;
      w.items.Put(i, item::kCountBits, appraised);
      std::string name = g.noun == nullptr ? kForeignGoods[k % 20]
                                           : std::string(PlaceName(i * 11 + 5)) + g.noun;
      w.items.PutText(i, item::kName, name.c_str());
      static const uint32_t kWorthFactor[8] = {1, 2, 4, 8, 16, 60, 150, 400};
      w.items.Put(i, item::kPrice, std::min(60000u, g.price * kWorthFactor[worth] + dice.Next(5)));
    }
  }
}

// The persons who are not officers, by rank, from id 230: the player's wife
// and family home (230-234), a noble, the tea master (236), the noble of the
// capital and his kinsman (237-238), a foreigner, the emperor, a teacher, two
// monks, a foreigner, the great master (245), the master smith (246), the two
// town merchants (247-248) and a ninja.
const uint32_t kCivilianRanks[20] = {29, 13, 29, 13, 29, 10, 16, 10, 10, 19,
                                     9,  18, 17, 17, 19, 18, 24, 15, 15, 28};
const char* const kForeignNames[2] = {"路易斯", "加斯帕"};

}  // namespace

uint32_t ProvinceBlockX(uint32_t p) { return BlockColumn(p) * kBlockSize; }
uint32_t ProvinceBlockY(uint32_t p) { return p / 8 * kBlockSize; }

bool StaticWorld::Ok() const {
  return provinces.Ok() && town_layouts.Ok() && mission_kinds.Ok() && map.size() == kMapBytes;
}

bool ScenarioWorld::Ok() const {
  return clans.Ok() && holdings.Ok() && persons.Ok() && officers.Ok() && court_titles.Ok() && items.Ok();
}

StaticWorld GenerateStaticWorld() {
  StaticWorld w;
  Dice dice{0x5EED0001u};
  FillProvinces(w.provinces, dice);
  FillTownLayouts(w.town_layouts);
  FillMissionKinds(w.mission_kinds);
  w.map = BuildMap();
  return w;
}

ScenarioWorld GenerateScenario(uint32_t mode) {
  ScenarioWorld w;
  Dice dice{mode == 0 ? 0x5EED0100u : 0x5EED0200u};
  Cast cast;
  cast.mode = mode;
  cast.clans_alive = mode == 0 ? 46 : 36;

  // Who is fixed before the rest is cast.
  std::vector<OfficerPlan> plans(kOfficers);
  cast.used[0] = true;
  if (mode == 0) {
    cast.used[1] = true;
    cast.used[kHostMode0] = true;
  } else {
    cast.used[kLordMode1] = true;
  }
  const uint32_t lord_holding_mode1 = 3 * 45;  // the first castle of province 45
  const uint32_t lord_clan_mode1 = cast.ClanOfProvince(45);

  // Owners; in mode 1 two of the extra castles stand empty.
  for (uint32_t h = 0; h < kHoldings; ++h) {
    Plan plan = PlanOf(h);
    if (plan.kind == kTown) continue;
    if (mode == 1 && (h == 196 || h == 197)) continue;
    cast.owner[h] = cast.ClanOfProvince(plan.province);
  }
  // Heads live in their clan's first castle; every other holding of a clan
  // gets a lord of its own.
  for (uint32_t c = 0; c < cast.clans_alive; ++c) {
    uint32_t head = mode == 1 && c == lord_clan_mode1 ? kLordMode1 : cast.NextOfficer();
    cast.head[c] = head;
    uint32_t main = cast.MainCastle(c);
    cast.lord[main] = head;
    plans[head] = OfficerPlan{c, kNone, main, 8, 25 + head % 15};
  }
  if (mode == 1) cast.lord[lord_holding_mode1] = kLordMode1;
  for (uint32_t h = 0; h < kHoldings; ++h) {
    uint32_t c = cast.owner[h];
    if (c == kNone || cast.lord[h] != kNone) continue;
    uint32_t o = cast.NextOfficer();
    Plan plan = PlanOf(h);
    uint32_t rank = plan.kind != kCastle ? 5 : plan.slot == 0 ? 7 : 6;
    cast.lord[h] = o;
    plans[o] = OfficerPlan{c, cast.head[c], h, rank, 30 + o % 15};
  }

  // Retainers serve the lords; the last two dozen are masterless.
  std::vector<uint32_t> clan_holdings;
  uint32_t free_count = 0;
  for (uint32_t o = 0; o < kOfficers; ++o) free_count += cast.used[o] ? 0 : 1;
  uint32_t ronin = std::min(24u, free_count / 3);
  uint32_t retainers = free_count - ronin;
  for (uint32_t i = 0; i < retainers; ++i) {
    uint32_t o = cast.NextOfficer();
    uint32_t c = i % cast.clans_alive;
    clan_holdings.clear();
    for (uint32_t h = 0; h < kHoldings; ++h)
      if (cast.owner[h] == c) clan_holdings.push_back(h);
    uint32_t home = clan_holdings[(i / cast.clans_alive) % clan_holdings.size()];
    plans[o] = OfficerPlan{c, cast.lord[home], home, 1 + (i * 3) % 5, 35 + o % 15};
  }
  for (uint32_t i = 0; i < ronin; ++i) {
    uint32_t o = cast.NextOfficer();
    plans[o] = OfficerPlan{kNone, kNone, 3 * ((i * 5 + 2) % kProvinces) + 1, 0, 36 + o % 12};
  }

  // The player and the people of the opening.
  if (mode == 0) {
    uint32_t c = cast.owner[kStartTownMode0];
    plans[kHostMode0] = OfficerPlan{c, cast.lord[kStartTownMode0], kStartTownMode0, 4, 32};
    plans[0] = OfficerPlan{c, kHostMode0, kStartTownMode0, 1, 47};
    plans[1] = OfficerPlan{kNone, kNone, kStartTownMode0, 29, 50, true};
  } else {
    plans[0] = OfficerPlan{lord_clan_mode1, kLordMode1, lord_holding_mode1, 1, 66};
  }

  // Persons and officers.
  const auto families = FamilyNames();
  const auto given = MaleGivenNames();
  const auto women = FemaleGivenNames();
  // The first kinsman of each clan's head is its preferred heir.
  std::vector<bool> has_heir(kClans, false);
  for (uint32_t o = 0; o < kOfficers; ++o) {
    const OfficerPlan& plan = plans[o];
    std::string family, name;
    uint32_t flags = 0;
    if (o == 0) {
      family = mode == 0 ? "" : "雁部";
      name = mode == 0 ? "苇之助" : "昌武";
    } else if (o == 1 && mode == 0) {
      name = "小梅";
    } else if (plan.rank == 8) {
      family = families[plan.clan];
      name = given[(o * 7) % given.size()];
    } else {
      bool kin = plan.clan != kNone && o % 3 == 0;
      family = kin ? families[plan.clan] : families[50 + (o * 11) % (families.size() - 50)];
      if (kin && !has_heir[plan.clan]) {
        has_heir[plan.clan] = true;
        flags = kPersonPreferredHeir;
      }
      name = plan.woman ? women[o % women.size()] : given[(o * 13 + 5) % given.size()];
    }
    PutPerson(w, o, plan.birth, family.c_str(), name.c_str(), plan.rank,
              mode == 0 && o == kHostMode0 ? 30 : 0, flags);
    PutOfficer(w, dice, o, plan);
  }
  for (uint32_t i = 0; i < kPersons - kOfficers; ++i) {
    uint32_t rank = kCivilianRanks[i];
    uint32_t id = kOfficers + i;
    // Foreigners and the emperor go by one name.
    const char* family = rank == 19 || rank == 9 ? "" : families[(id * 7) % families.size()];
    const char* name = rank == 19  ? kForeignNames[i % 2]
                       : rank == 9  ? "天皇"
                       : rank == 29 ? women[i % women.size()]
                                    : given[(id * 17 + 3) % given.size()];
    PutPerson(w, id, 30 + dice.Next(30), family, name, rank, 0);
  }

  FillHoldings(w, cast, dice);
  FillClans(w, cast, dice);
  FillCourtTitles(w, cast);
  FillItems(w, cast, dice);
  return w;
}

}  // namespace datakit
