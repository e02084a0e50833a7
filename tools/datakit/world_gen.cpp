#include "tools/datakit/world_gen.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <set>
#include <span>
#include <string>

#include "tools/datakit/council_variety.h"
#include "tools/datakit/dice.h"
#include "tools/datakit/info_variety.h"
#include "tools/datakit/names.h"
#include "tools/datakit/person_swap.h"
#include "tools/datakit/world_battle.h"
#include "tools/datakit/world_factions.h"
#include "tools/datakit/world_items.h"
#include "tools/datakit/world_market.h"
#include "tools/datakit/world_residence.h"
#include "tools/datakit/world_stays.h"
#include "tools/datakit/world_tavern.h"
#include "tools/datakit/world_town.h"
#include "tools/datakit/world_trade.h"

namespace datakit {

const char kStoryHouse[] = "霞谷";
const char kStoryHeir[] = "松弥";
const char kStoryGrandson[] = "鹤寿丸";

namespace {

constexpr uint32_t kProvinces = 64;
constexpr uint32_t kPersons = 250;
constexpr uint32_t kNone = 255;

// ---- static tables -------------------------------------------------------------

void FillProvinces(TableImage& t, Dice& dice, const Country& country, uint32_t seed) {
    static const uint32_t kBase[13] = {144, 126, 111, 98, 89, 77, 68, 60, 54, 48, 43, 39, 35};
    for (uint32_t p = 0; p < kProvinces; ++p) {
        uint32_t quality = (Hash3(seed, p, 7) % 4 + (country.region[p] == 0 || country.region[p] == 7 ? 1 : 0)) % 4;
        t.Put(p, province::kBits, quality | static_cast<uint32_t>(country.region[p]) << 2);
        uint32_t supply = dice.Range(40, 200);
        t.Put(p, province::kRiceSupply, supply);
        t.Put(p, province::kRicePrice, kBase[std::min(supply / 20, 12u)] + dice.Next(4));
        t.Put(p, province::kHorsePrice, p < 7 ? dice.Range(15, 22) : dice.Range(20, 40));
        t.Put(p, province::kHorseStock, p < 7 ? dice.Range(30, 60) : dice.Range(3, 20));
        t.PutText(p, province::kName, ProvinceNames()[p]);
        t.Put(p, province::kIntel, 0);
    }
}

// Layouts 12-16 belong to market towns, 17-18 to temples, 19 to manors and
// 20 to the capital (tools/datakit/world_town.cpp).
constexpr uint32_t kCapitalLayout = 20;
constexpr uint32_t kHallLayout = 2;     // a castle town with a martial-arts hall
constexpr uint32_t kSmithyLayout = 3;   // ... with a smithy
constexpr uint32_t kTradingLayout = 6;  // ... with a foreign trading house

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
    {"墨俣筑城", 2, 0, 3, 0, 0, 0, 0}, {"调查米价", 1, 1, 3, 0, 0, 1, 0}, {"调查马价", 1, 1, 3, 0, 0, 1, 0},
    {"寻访人才", 1, 0, 2, 0, 0, 1, 0}, {"侦察敌城", 1, 2, 2, 0, 0, 1, 0}, {"引诱民众", 2, 3, 2, 0, 0, 1, 0},
    {"武将修习", 1, 0, 3, 0, 0, 1, 0}, {"购买军粮", 1, 0, 1, 0, 0, 1, 1}, {"出售军粮", 1, 0, 1, 0, 0, 1, 1},
    {"购买军马", 2, 0, 1, 0, 0, 1, 1}, {"购买洋枪", 2, 0, 1, 0, 0, 1, 1}, {"购买大炮", 3, 0, 1, 0, 0, 1, 1},
    {"开垦农田", 2, 2, 3, 0, 1, 1, 1}, {"振兴商业", 1, 2, 3, 0, 1, 1, 1}, {"开发矿山", 2, 2, 3, 0, 1, 1, 1},
    {"修筑城墙", 2, 2, 3, 0, 1, 1, 1}, {"护卫任务", 1, 0, 0, 0, 0, 0, 0}, {"维持治安", 2, 2, 3, 0, 1, 1, 1},
    {"测量土地", 2, 2, 3, 0, 1, 1, 1}, {"破坏工作", 3, 2, 2, 0, 1, 1, 1}, {"调查大名家", 3, 3, 2, 0, 0, 1, 0},
    {"外交交涉", 4, 3, 2, 0, 0, 1, 0}, {"朝廷献金", 4, 0, 2, 0, 0, 0, 0}, {"护送使者", 3, 0, 2, 0, 0, 0, 0},
    {"朝廷工作", 3, 2, 2, 0, 0, 1, 1}, {"拉拢武将", 3, 0, 2, 0, 0, 1, 0}, {"征募士兵", 1, 0, 1, 0, 1, 1, 1},
    {"训练士兵", 2, 2, 1, 0, 1, 1, 1}, {"待命", 0, 2, 0, 1, 0, 0, 0},     {"攻略城池", 5, 2, 0, 1, 0, 0, 0},
    {"统一国内", 6, 1, 0, 1, 0, 0, 0}, {"统一地区", 7, 5, 0, 1, 0, 0, 0}, {"守备城池", 5, 2, 0, 1, 0, 0, 0},
    {"招降城主", 4, 2, 2, 0, 0, 1, 0}, {"筹措军费", 3, 0, 1, 0, 0, 0, 0}, {"巡视领地", 2, 0, 3, 0, 0, 0, 0},
    {"攻打大名", 7, 3, 0, 1, 0, 0, 0}, {"出阵", 4, 2, 0, 0, 0, 0, 0},     {"参加茶会", 2, 0, 2, 0, 0, 0, 0},
    {"休养", 0, 0, 3, 0, 0, 0, 0},
};

void FillMissionKinds(TableImage& t) {
    for (uint32_t k = 0; k < 40; ++k) {
        const MissionKindRow& r = kMissionKinds[k];
        uint32_t bits = r.min_rank | r.target << 3 | r.category << 6 | r.keep_quiet << 8 | r.town << 9 | r.offer << 10 |
                        r.budget << 12;
        t.Put(k, mission_kind::kBits, bits);
        t.PutText(k, mission_kind::kName, r.name);
    }
}

// The persons who are not officers, by rank, from id 230: the player's wife
// and family home (230-234), a noble, the tea master (236), the noble of the
// capital and his kinsman (237-238), a foreigner, the emperor, a teacher, two
// monks, a foreigner, the great master (245), the master smith (246), the two
// town merchants (247-248) and a ninja.
const uint32_t kCivilianRanks[20] = {29, 13, 29, 13, 29, 10, 16, 10, 10, 19, 9, 18, 17, 17, 19, 18, 24, 15, 15, 28};
const char* const kForeignNames[2] = {"路易斯", "加斯帕"};

// ---- scenarios -------------------------------------------------------------------
//
// A scenario is cast in steps, each a function of its own: the clans'
// territories, the people who rule and serve them, the tables of holdings and
// clans, and the goods. A fixture that needs a deliberate feature changes one
// step's result before the tables are filled.

constexpr uint32_t kFirstYear = 1560;
constexpr uint32_t kLastYearIndex = 38;

struct ClanPlan {
    uint32_t head = kNone;
    uint32_t main = kNone;   // the head's castle
    uint32_t quality = 0;    // 0 to 3: how able its people are
    uint32_t character = 0;  // 0 warlike, 1 stewards, 2 envoys, 3 balanced
    uint32_t holdings = 0;
};

struct Cast {
    uint32_t mode;
    uint32_t start;  // year index of the scenario's start
    uint32_t clans_alive;
    const Country& country;
    std::vector<uint32_t> owner = std::vector<uint32_t>(kWorldHoldings, kNone);
    std::vector<uint32_t> lord = std::vector<uint32_t>(kWorldHoldings, kNone);
    std::vector<ClanPlan> clans = std::vector<ClanPlan>(kWorldClans);
    std::vector<bool> used = std::vector<bool>(kWorldOfficers, false);
    uint32_t first_ronin = kWorldOfficers;  // the masterless take the last slots

    uint32_t NextOfficer() {
        for (uint32_t o = 1; o < kWorldOfficers; ++o) {
            if (!used[o]) {
                used[o] = true;
                return o;
            }
        }
        return kNone;
    }
    std::vector<uint32_t> HoldingsOf(uint32_t c) const {
        std::vector<uint32_t> out;
        for (uint32_t h = 0; h < kWorldHoldings; ++h)
            if (owner[h] == c) out.push_back(h);
        return out;
    }
};

// The castle next to the cell where the second scenario's party stands.
uint32_t LordHoldingMode1(const Country& country) {
    return 3 * country.province[GridIndex(kStartXMode1, kStartYMode1)];
}

// Clans a and b change ids.
void SwapClans(Cast& cast, uint32_t a, uint32_t b) {
    std::swap(cast.clans[a], cast.clans[b]);
    for (uint32_t& c : cast.owner)
        if (c == a || c == b) c = c == a ? b : a;
}

// The free story's houses at the ids it names: the lord's house holds the
// manor of its north, the foe's house the castle the story takes and the
// temple beside it, a house next to that castle when the draw gave it to
// the lord's house or to nobody.
void PlaceStoryClans(Cast& cast) {
    const uint32_t house = cast.owner[LordHoldingMode1(cast.country)];
    uint32_t foe = cast.owner[kFoeCastleMode1];
    for (uint8_t n : cast.country.neighbours[kFoeCastleMode1])
        if ((foe == kNone || foe == house) && n < kWorldHoldings) foe = cast.owner[n];
    for (uint32_t c = 0; c < cast.clans_alive && (foe == kNone || foe == house); ++c) foe = c;
    cast.owner[kElderManorMode1] = house;
    cast.owner[kFoeCastleMode1] = cast.owner[kFoeTempleMode1] = foe;
    SwapClans(cast, house, kStoryClanMode1);
    SwapClans(cast, foe == kStoryClanMode1 ? house : foe, kFoeClanMode1);
}

// The historical story's houses at the ids it names: the player's house
// holds the start town and the castle of its province, the neighbouring
// house its second castle.
void PlaceHistoricalClans(Cast& cast) {
    cast.owner[kStartTownMode0] = cast.owner[kProvinceCastleMode0] = cast.owner[kHouseSeatMode0];
    cast.owner[kNeighbourCastleMode0] = cast.owner[kNeighbourSeatMode0];
    SwapClans(cast, cast.owner[kHouseSeatMode0], kHouseMode0);
    SwapClans(cast, cast.owner[kNeighbourSeatMode0], kNeighbourMode0);
    SwapClans(cast, cast.owner[kEastSeatMode0], kEastMode0);
}

// Clans grow from the castles of their heads over the holdings' neighbour
// links, each at its own pace, so that territories hang together and differ
// in size. Towns belong to nobody but let a clan's reach pass.
void DrawTerritories(Cast& cast, Dice& dice) {
    std::vector<uint32_t> provinces(kProvinces);
    for (uint32_t p = 0; p < kProvinces; ++p) provinces[p] = p;
    for (uint32_t i = kProvinces; i > 1; --i) std::swap(provinces[i - 1], provinces[dice.Next(i)]);
    if (cast.mode == 1) {
        uint32_t must = LordHoldingMode1(cast.country) / 3;
        std::iter_swap(std::find(provinces.begin(), provinces.end(), must), provinces.begin());
        // The castle the free story takes is held by a lord under his head,
        // not by the head himself.
        const auto foe = std::find(provinces.begin(), provinces.end(), kFoeCastleMode1 / 3);
        if (foe < provinces.begin() + cast.clans_alive) std::iter_swap(foe, provinces.begin() + cast.clans_alive);
    }
    if (cast.mode == 0) {
        // The heads of the historical story's houses rule from their seats;
        // the start town's province and the neighbouring house's second
        // castle are held by lords under a head.
        const uint32_t in[] = {kHouseSeatMode0 / 3, kNeighbourSeatMode0 / 3, kEastSeatMode0 / 3};
        const uint32_t out[] = {kProvinceCastleMode0 / 3, kNeighbourCastleMode0 / 3};
        const auto first = provinces.begin(), last = first + cast.clans_alive;
        const auto fixed = [&](uint32_t p) { return std::find(std::begin(in), std::end(in), p) != std::end(in); };
        for (uint32_t p : in) {
            const auto at = std::find(first, provinces.end(), p);
            if (at < last) continue;
            auto place = last - 1;
            while (fixed(*place)) --place;
            std::iter_swap(at, place);
        }
        for (uint32_t p : out) {
            const auto at = std::find(first, last, p);
            if (at == last) continue;
            auto place = last;
            while (std::find(std::begin(out), std::end(out), *place) != std::end(out)) ++place;
            std::iter_swap(at, place);
        }
    }
    provinces.resize(cast.clans_alive);
    std::sort(provinces.begin(), provinces.end());  // clan ids run across the country
    std::vector<uint32_t> reach(kWorldHoldings, kNone);
    std::vector<uint32_t> pace(cast.clans_alive);
    for (uint32_t c = 0; c < cast.clans_alive; ++c) {
        uint32_t main = 3 * provinces[c];
        cast.clans[c].main = main;
        reach[main] = c;
        pace[c] = dice.Chance(20) ? dice.Range(8, 12) : dice.Range(1, 5);
    }
    auto claimable = [&](uint32_t h) { return !(cast.mode == 1 && (h == 196 || h == 197)); };
    for (;;) {
        // Every clan's frontier: unclaimed holdings next to what it reaches.
        std::vector<std::vector<uint32_t>> frontier(cast.clans_alive);
        uint32_t total = 0;
        for (uint32_t h = 0; h < kWorldHoldings; ++h) {
            if (reach[h] == kNone) continue;
            for (uint8_t n : cast.country.neighbours[h])
                if (n < kWorldHoldings && reach[n] == kNone && claimable(n)) frontier[reach[h]].push_back(n);
        }
        for (uint32_t c = 0; c < cast.clans_alive; ++c) total += frontier[c].empty() ? 0 : pace[c];
        if (total == 0) break;
        uint32_t roll = dice.Next(total), c = 0;
        for (;; ++c) {
            if (frontier[c].empty()) continue;
            if (roll < pace[c]) break;
            roll -= pace[c];
        }
        reach[frontier[c][dice.Next(static_cast<uint32_t>(frontier[c].size()))]] = c;
    }
    for (uint32_t h = 0; h < kWorldHoldings; ++h)
        if (PlanOfHolding(h).kind != kTown && claimable(h)) cast.owner[h] = reach[h];
    if (cast.mode == 0) PlaceHistoricalClans(cast);
    if (cast.mode == 1) PlaceStoryClans(cast);
    for (uint32_t c = 0; c < cast.clans_alive; ++c) {
        cast.clans[c].holdings = static_cast<uint32_t>(cast.HoldingsOf(c).size());
        cast.clans[c].quality = std::min(3u, cast.clans[c].holdings / 4 + dice.Next(2));
        cast.clans[c].character = dice.Next(4);
    }
}

struct OfficerPlan {
    uint32_t clan = kNone, superior = kNone, residence = kNone, rank = 0;
    uint32_t age = 30;
    bool woman = false;
};

uint32_t RandomTraits(Dice& dice) {
    static const uint32_t kLimits[8] = {4, 4, 3, 3, 3, 4, 3, 3};
    uint32_t word = 0;
    for (uint32_t i = 0; i < 8; ++i) word |= dice.Next(kLimits[i]) << (2 * i);
    return word;
}

// Domestic, diplomacy, military, charm: the rank sets the range, the clan's
// quality lifts it and its character favours one ability.
uint32_t Abilities(Dice& dice, uint32_t rank, const ClanPlan* clan) {
    uint32_t lo = rank >= 6 ? 4 : 2, hi = rank >= 6 ? 10 : 8;
    uint32_t word = 0;
    for (uint32_t i = 0; i < 4; ++i) {
        int v = static_cast<int>(dice.Range(lo, hi));
        if (clan) {
            v += static_cast<int>(clan->quality) - 1;
            if (clan->character < 3 && i == std::array<uint32_t, 3>{2, 0, 1}[clan->character]) v += 3;
            if (clan->character < 3 && i == std::array<uint32_t, 3>{0, 2, 2}[clan->character]) v -= 1;
        }
        word |= static_cast<uint32_t>(std::clamp(v, 0, 15)) << (4 * i);
    }
    return word;
}

// Skill levels; a clan's character makes its favoured group of skills common.
uint32_t RandomSkills(Dice& dice, const ClanPlan* clan) {
    uint32_t word = 0;
    for (uint32_t s = 0; s < 12; ++s) {
        uint32_t group = s < 3 ? 1 : s < 6 ? 2 : 0;  // domestic, diplomatic, war
        uint32_t roll = dice.Next(10);
        if (clan && clan->character == group) roll = std::min(9u, roll + 2);
        uint32_t level = roll < 5 ? 0 : roll < 8 ? 1 : roll < 9 ? 2 : 3;
        word |= level << (2 * s);
    }
    return word;
}

constexpr uint32_t kPersonPreferredHeir = 1u << 8;
constexpr uint32_t kPersonAppeared = 1u << 10;

// Birth years as the table keeps them (years after 1490) from an age at the start.
uint32_t BirthOffset(const Cast& cast, uint32_t age) { return kFirstYear + cast.start - age - 1490; }

void PutPerson(ScenarioWorld& w, uint32_t id, uint32_t birth, const std::string& family, const std::string& given,
               uint32_t rank, uint32_t intimacy, uint32_t flags = 0) {
    w.persons.Put(id, person::kBirthYear, birth);
    w.persons.Put(id, person::kIntimacy, intimacy);
    w.persons.PutText(id, person::kFamilyName, family.c_str());
    w.persons.PutText(id, person::kGivenName, given.c_str());
    w.persons.Put(id, person::kStatus, rank | kPersonAppeared | flags);
}

// The year index from which an officer may die: a life of 50 to 90 years,
// the older the sooner; those whose life would end before the fifth year of
// the scenario are given the fifth to the twelfth, so that nobody is due at
// the start and the old do not all go at once. born is the year index of
// birth (below 0 before the first year). The life is drawn from 36 steps of
// 45 to 80 and stretched, so the draws stay those of the tables cast after.
uint32_t DeathYear(const Cast& cast, Dice& dice, int born) {
    const int step = static_cast<int>(dice.Range(45, 80));
    const int early = static_cast<int>(cast.start) + 5;
    if (born + step < early) return static_cast<uint32_t>(early + static_cast<int>(dice.Next(8)));
    return static_cast<uint32_t>(std::min(born + 50 + (step - 45) * 8 / 7, 60));
}

// The stipend of each rank of a clan's service.
constexpr uint32_t kStipend[9] = {0, 5, 10, 20, 35, 60, 100, 150, 200};

// The player's own record in each scenario, the same under every seed (the
// default seed's draws): his loyalty, merit, traits, abilities and skills.
struct OwnRecord {
    uint32_t loyalty, merit, traits, abilities, skills;
};
constexpr OwnRecord kPlayerRecord[2] = {{64, 342, 8322, 22102, 828481}, {56, 27, 33943, 26228, 5509508}};

void PutOfficer(ScenarioWorld& w, const Cast& cast, Dice& dice, uint32_t id, const OfficerPlan& plan) {
    uint32_t rank = plan.rank;
    const ClanPlan* clan = plan.clan < kWorldClans ? &cast.clans[plan.clan] : nullptr;
    w.officers.Put(
        id, officer::kDeathYear,
        id == 0 ? kLastYearIndex : DeathYear(cast, dice, static_cast<int>(cast.start) - static_cast<int>(plan.age)));
    w.officers.Put(id, officer::kStipend, rank <= 8 && plan.clan != kNone ? kStipend[rank] : 0);
    w.officers.Put(id, officer::kFaction, kNone);
    w.officers.Put(id, officer::kSuperior, plan.superior);
    w.officers.Put(id, officer::kClan, plan.clan);
    w.officers.Put(id, officer::kResidence, plan.residence);
    uint32_t loyalty = rank == 8 ? 99 : clan ? dice.Range(45 + 10 * clan->quality, 95) : dice.Range(30, 70);
    w.officers.Put(id, officer::kLoyalty, loyalty);
    w.officers.Put(id, officer::kMissionTarget, 0);
    w.officers.Put(id, officer::kMissionKind, kNone);
    w.officers.Put(id, officer::kMissionDays, 0);
    w.officers.Put(id, officer::kMissionResult, 0);
    w.officers.Put(id, officer::kMissionAmount, 0);
    uint32_t floor = rank >= 2 && rank <= 8 ? 500u << (rank - 2) : 0;
    w.officers.Put(id, officer::kMerit, std::min(60000u, floor + dice.Next(400)));
    w.officers.Put(id, officer::kTraits, RandomTraits(dice));
    w.officers.Put(id, officer::kAbilities, Abilities(dice, rank, clan));
    w.officers.Put(id, officer::kSkills, RandomSkills(dice, clan));
    if (id != 0) return;
    // The dice are drawn all the same, so the rest of the world stays as cast.
    const OwnRecord& own = kPlayerRecord[cast.mode];
    w.officers.Put(0, officer::kLoyalty, own.loyalty);
    w.officers.Put(0, officer::kMerit, own.merit);
    w.officers.Put(0, officer::kTraits, own.traits);
    w.officers.Put(0, officer::kAbilities, own.abilities);
    w.officers.Put(0, officer::kSkills, own.skills);
}

// Heads rule from their castles, every other holding of a clan has a lord of
// its own, retainers serve the lords in proportion to their clan's size, and
// the last two dozen officers are masterless.
std::vector<OfficerPlan> CastOfficers(Cast& cast, Dice& dice) {
    std::vector<OfficerPlan> plans(kWorldOfficers);
    cast.used[0] = true;
    if (cast.mode == 0) {
        cast.used[1] = true;
        cast.used[kHostMode0] = true;
    } else {
        cast.used[kLordMode1] = true;
    }
    const uint32_t lord_holding_mode1 = LordHoldingMode1(cast.country);
    for (uint32_t c = 0; c < cast.clans_alive; ++c) {
        ClanPlan& clan = cast.clans[c];
        clan.head = cast.mode == 1 && clan.main == lord_holding_mode1 ? kLordMode1 : cast.NextOfficer();
        cast.lord[clan.main] = clan.head;
        plans[clan.head] = OfficerPlan{c, kNone, clan.main, 8, dice.Range(28, 62)};
    }
    for (uint32_t h = 0; h < kWorldHoldings; ++h) {
        uint32_t c = cast.owner[h];
        if (c == kNone || cast.lord[h] != kNone) continue;
        uint32_t o = cast.NextOfficer();
        HoldingPlan plan = PlanOfHolding(h);
        uint32_t rank = plan.kind != kCastle ? 5 : plan.slot == 0 ? 7 : 6;
        cast.lord[h] = o;
        plans[o] = OfficerPlan{c, cast.clans[c].head, h, rank, dice.Range(26, 58)};
    }
    uint32_t free_count = 0;
    for (uint32_t o = 0; o < kWorldOfficers; ++o) free_count += cast.used[o] ? 0 : 1;
    uint32_t ronin = std::min(24u, free_count / 3);
    uint32_t retainers = free_count - ronin;
    uint32_t owned = 0;
    for (uint32_t c = 0; c < cast.clans_alive; ++c) owned += cast.clans[c].holdings;
    for (uint32_t i = 0; i < retainers; ++i) {
        uint32_t o = cast.NextOfficer();
        // The clan by a draw weighted with its holdings, every clan one at least.
        uint32_t c = i;
        if (c >= cast.clans_alive) {
            uint32_t roll = dice.Next(owned);
            for (c = 0; roll >= cast.clans[c].holdings; ++c) roll -= cast.clans[c].holdings;
        }
        std::vector<uint32_t> homes = cast.HoldingsOf(c);
        uint32_t home = homes[dice.Next(static_cast<uint32_t>(homes.size()))];
        uint32_t rank = std::array<uint32_t, 8>{1, 1, 1, 2, 2, 3, 3, 4}[dice.Next(8)];
        plans[o] = OfficerPlan{c, cast.lord[home], home, rank, dice.Range(16, 50)};
    }
    for (uint32_t i = 0; i < ronin; ++i) {
        uint32_t o = cast.NextOfficer();
        cast.first_ronin = std::min(cast.first_ronin, o);
        plans[o] = OfficerPlan{kNone, kNone, 3 * ((i * 5 + 2) % kProvinces) + 1, 0, dice.Range(18, 45)};
    }
    // The player and the people of the opening.
    if (cast.mode == 0) {
        uint32_t c = cast.owner[kStartTownMode0];
        // The host serves the head himself, and so sits in his councils.
        plans[kHostMode0] = OfficerPlan{c, cast.clans[c].head, kStartTownMode0, 4, 38};
        plans[0] = OfficerPlan{c, kHostMode0, kStartTownMode0, 1, 23};
        plans[1] = OfficerPlan{kNone, kNone, kStartTownMode0, 29, 20, true};
    } else {
        // The free character starts masterless, lodging at the castle of the lord he will serve.
        plans[0] = OfficerPlan{kNone, kNone, lord_holding_mode1, 0, 20};
    }
    return plans;
}

void FillPeople(ScenarioWorld& w, const Cast& cast, const std::vector<OfficerPlan>& plans, NameBook& names,
                Dice& dice) {
    names.Reserve("", "苇之助");
    names.Reserve("雁部", "昌武");
    // The first kinsman of each clan's head is its preferred heir. The free
    // story's house (the clan of the free character's lord) has its own name
    // and its heir the name the story gives him.
    std::vector<bool> has_heir(kWorldClans, false);
    const uint32_t story_house = cast.mode == 1 ? cast.owner[LordHoldingMode1(cast.country)] : kNone;
    for (uint32_t o = 0; o < kWorldOfficers; ++o) {
        const OfficerPlan& plan = plans[o];
        std::string family, given;
        uint32_t flags = 0;
        if (o == 0) {
            family = cast.mode == 0 ? "" : "雁部";
            given = cast.mode == 0 ? "苇之助" : "昌武";
        } else if (o == 1 && cast.mode == 0) {
            given = "小梅";
            names.Reserve("", given);
        } else {
            bool kin = plan.clan != kNone && (plan.rank == 8 || dice.Chance(30));
            family = !kin ? names.OtherFamily() : plan.clan == story_house ? kStoryHouse : names.ClanFamily(plan.clan);
            given = names.Given(family, plan.woman);
            if (kin && plan.rank != 8 && !has_heir[plan.clan]) {
                has_heir[plan.clan] = true;
                flags = kPersonPreferredHeir;
                if (plan.clan == story_house) {
                    given = kStoryHeir;
                    names.Reserve(family, given);
                }
            }
        }
        PutPerson(w, o, BirthOffset(cast, plan.age), family, given, plan.rank,
                  cast.mode == 0 && o == kHostMode0 ? 30 : 0, flags);
        PutOfficer(w, cast, dice, o, plan);
    }
    for (uint32_t i = 0; i < kPersons - kWorldOfficers; ++i) {
        uint32_t rank = kCivilianRanks[i];
        uint32_t id = kWorldOfficers + i;
        // Foreigners and the emperor go by one name.
        std::string family = rank == 19 || rank == 9 ? "" : names.OtherFamily();
        std::string given = rank == 19 ? kForeignNames[i % 2] : rank == 9 ? "天皇" : names.Given(family, rank == 29);
        if (rank == 19 || rank == 9) names.Reserve(family, given);
        PutPerson(w, id, BirthOffset(cast, dice.Range(18, 60)), family, given, rank, 0);
    }
}

// ---- persons born later --------------------------------------------------------
//
// Sons and daughters of the houses, who come of age at fifteen in the
// scenario's years, a few a year. They take the slots of the last
// retainers and of the last masterless, with dice of their own, so that
// every other person and table stays as cast.

constexpr uint32_t kComingOfAge = 15;
constexpr uint32_t kLastNewYear = kLastYearIndex - 1;  // the last year whose first day comes
constexpr uint32_t kBornLaterRetainers = 36, kBornLaterRonin = 12;
constexpr uint32_t kRankWoman = 29;

// The slots: retainers from the last one down, but none of the house the
// player's story starts in and no clan's preferred heir, and the last of
// the masterless.
std::vector<uint32_t> BornLaterSlots(const ScenarioWorld& w, const Cast& cast) {
    const uint32_t story_clan = cast.owner[cast.mode == 0 ? kStartTownMode0 : LordHoldingMode1(cast.country)];
    std::vector<uint32_t> slots;
    for (uint32_t o = cast.first_ronin; o-- > 1 && slots.size() < kBornLaterRetainers;) {
        const uint32_t status = w.persons.Get(o, person::kStatus);
        const uint32_t rank = status & 31;
        if (rank >= 1 && rank <= 4 && !(status & kPersonPreferredHeir) &&
            w.officers.Get(o, officer::kClan) != story_clan)
            slots.push_back(o);
    }
    for (uint32_t i = kBornLaterRonin; i > 0; --i) slots.push_back(kWorldOfficers - i);
    return slots;
}

// A parent of a child born in year born: an officer of a clan, who has
// appeared, is 18 to 50 years older and may live to see the birth.
bool MayParent(const ScenarioWorld& w, uint32_t o, uint32_t born) {
    const uint32_t status = w.persons.Get(o, person::kStatus);
    const uint32_t rank = status & 31;
    if (!(status & kPersonAppeared) || rank < 1 || rank > 8 || w.officers.Get(o, officer::kClan) >= kWorldClans)
        return false;
    const uint32_t parent_born = w.persons.Get(o, person::kBirthYear) + 1490;
    const uint32_t may_die = kFirstYear + w.officers.Get(o, officer::kDeathYear);
    return parent_born + 18 <= born && parent_born + 50 >= born && may_die >= born;
}

void AddPersonsBornLater(ScenarioWorld& w, const Cast& cast, NameBook& names, uint32_t seed) {
    Dice dice{0x5EED0300u + cast.mode * 0x100u + seed * 2246822519u};
    const std::vector<uint32_t> slots = BornLaterSlots(w, cast);
    const uint32_t count = static_cast<uint32_t>(slots.size());
    std::vector<bool> slot(kWorldOfficers, false), has_heir(kWorldClans, false);
    for (uint32_t id : slots) slot[id] = true;
    for (uint32_t o = 1; o < kWorldOfficers; ++o) {
        const uint32_t clan = w.officers.Get(o, officer::kClan);
        if (!slot[o] && clan < kWorldClans && (w.persons.Get(o, person::kStatus) & kPersonPreferredHeir))
            has_heir[clan] = true;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t id = slots[i];
        // Coming of age from the scenario's first new year to its last, evenly.
        const uint32_t year = cast.start + 1 + i * (kLastNewYear - cast.start - 1) / (count - 1);
        const uint32_t born = kFirstYear + year - kComingOfAge;
        std::vector<uint32_t> parents;
        for (uint32_t o = 1; o < kWorldOfficers; ++o)
            if (!slot[o] && MayParent(w, o, born)) parents.push_back(o);
        if (parents.empty()) continue;  // the slot keeps its retainer
        const uint32_t parent = parents[dice.Next(static_cast<uint32_t>(parents.size()))];
        const uint32_t clan = w.officers.Get(parent, officer::kClan);
        const uint32_t home = w.officers.Get(parent, officer::kResidence);
        const uint32_t parent_rank = w.persons.Get(parent, person::kStatus) & 31;
        const std::string family = w.persons.GetText(parent, person::kFamilyName);
        const bool daughter = dice.Chance(15);
        OfficerPlan plan;
        uint32_t flags = 0;
        if (daughter) {
            plan = OfficerPlan{kNone, kNone, home, kRankWoman, 0, true};
        } else {
            // A house's son starts a step below his father's service.
            const uint32_t rank = parent_rank == 8 ? 4 : parent_rank >= 6 ? 3 : parent_rank == 5 ? 2 : 1;
            plan = OfficerPlan{clan, cast.lord[home], home, rank, 0, false};
            // A head's first son is his heir when no kinsman is.
            if (parent_rank == 8 && !has_heir[clan]) {
                has_heir[clan] = true;
                flags = kPersonPreferredHeir;
            }
        }
        PutPerson(w, id, born - 1490, family, names.Given(family, daughter), plan.rank, 0, flags);
        w.persons.Put(id, person::kStatus, plan.rank | flags);  // not yet appeared
        PutOfficer(w, cast, dice, id, plan);
        // The life counts from the birth, not from an age at the start.
        w.officers.Put(id, officer::kDeathYear,
                       DeathYear(cast, dice, static_cast<int>(born) - static_cast<int>(kFirstYear)));
    }
}

// The free story's house has a grandson of its head, the orphan of his
// late eldest son, in a masterless slot of the persons born later: he takes
// it after every draw, so every other person stays as cast. He lives at his
// grandfather's castle, serves him and outlives the scenario.
void AddStoryGrandson(ScenarioWorld& w, const Cast& cast, NameBook& names) {
    if (cast.mode != 1) return;
    constexpr uint32_t id = kGrandsonMode1, rank = 4;
    const uint32_t home = LordHoldingMode1(cast.country);
    names.Reserve(kStoryHouse, kStoryGrandson);
    PutPerson(w, id, kGrandsonBornMode1 - 1490, kStoryHouse, kStoryGrandson, rank, 0);
    w.persons.Put(id, person::kStatus, rank);  // not yet appeared
    w.officers.Put(id, officer::kClan, cast.owner[home]);
    w.officers.Put(id, officer::kSuperior, kLordMode1);
    w.officers.Put(id, officer::kResidence, home);
    w.officers.Put(id, officer::kFaction, kNone);
    w.officers.Put(id, officer::kStipend, kStipend[rank]);
    w.officers.Put(id, officer::kLoyalty, 99);
    w.officers.Put(id, officer::kMerit, 500u << (rank - 2));
    w.officers.Put(id, officer::kMissionTarget, 0);
    w.officers.Put(id, officer::kMissionKind, kNone);
    w.officers.Put(id, officer::kMissionDays, 0);
    w.officers.Put(id, officer::kMissionResult, 0);
    w.officers.Put(id, officer::kMissionAmount, 0);
    w.officers.Put(id, officer::kDeathYear, kLastYearIndex);
}

uint32_t TownLayoutOf(uint32_t h, const HoldingPlan& plan) {
    if (h == kSmithTown) return kSmithyLayout;
    if (h == kMasterTown) return kHallLayout;
    if (h == kMerchantTowns[0] || h == kMerchantTowns[1]) return kTradingLayout;
    if (h == kCourtSeat) return kCapitalLayout;
    switch (plan.kind) {
    case kCastle:
        return plan.province % 12;
    case kTown:
        return 12 + plan.province % 5;
    case kTemple:
        return 17 + plan.province % 2;
    default:
        return 19;
    }
}

void FillHoldings(ScenarioWorld& w, const Cast& cast, Dice& dice) {
    for (uint32_t h = 0; h < kWorldHoldings; ++h) {
        HoldingPlan plan = PlanOfHolding(h);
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
        w.holdings.Put(h, holding::kMapX, cast.country.holding_x[h]);
        w.holdings.Put(h, holding::kMapY, cast.country.holding_y[h]);
        for (uint32_t i = 0; i < 12; ++i) w.holdings.PutByte(h, holding::kNeighbours, i, cast.country.neighbours[h][i]);
        std::string name = h == kCourtSeat ? "京都" : PlaceName(h);
        w.holdings.PutText(h, holding::kName, name.c_str());
        uint32_t soldiers = plan.kind == kCastle   ? dice.Range(500, 6000)
                            : plan.kind == kTemple ? dice.Range(200, 800)
                            : plan.kind == kManor  ? dice.Range(100, 400)
                                                   : 0;
        if (cast.owner[h] == kNone)
            soldiers = 0;
        else
            soldiers = soldiers * (3 + cast.clans[cast.owner[h]].quality) / 4;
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

// Clans whose lands touch, through a neighbour link or across a town between them.
std::vector<std::vector<bool>> ClanNeighbourhood(const Cast& cast) {
    std::vector<std::vector<bool>> touch(kWorldClans, std::vector<bool>(kWorldClans, false));
    auto link = [&](uint32_t a, uint32_t b) {
        uint32_t ca = cast.owner[a], cb = cast.owner[b];
        if (ca != kNone && cb != kNone && ca != cb) touch[ca][cb] = touch[cb][ca] = true;
    };
    for (uint32_t h = 0; h < kWorldHoldings; ++h)
        for (uint8_t n : cast.country.neighbours[h]) {
            if (n >= kWorldHoldings) continue;
            link(h, n);
            if (PlanOfHolding(n).kind == kTown)
                for (uint8_t m : cast.country.neighbours[n])
                    if (m < kWorldHoldings) link(h, m);
        }
    return touch;
}

enum Bond : uint32_t { kAllies, kOverlord, kTruce, kRivals, kEnemies, kStrangers };

struct RelationByte {
    uint32_t relation, sentiment, non_hostility;
};

// Neighbours are allies, overlord and vassal, at truce, rivals or enemies;
// clans far apart are strangers who leave each other alone, a few allied
// against a common foe.
void FillRelations(ScenarioWorld& w, const Cast& cast, Dice& dice, std::vector<std::vector<uint32_t>>& bond) {
    auto touch = ClanNeighbourhood(cast);
    auto put = [&](uint32_t a, uint32_t b, RelationByte r) {
        w.clans.PutByte(a, clan::kRelations, b,
                        static_cast<uint8_t>(r.relation | r.sentiment << 2 | r.non_hostility << 5));
    };
    for (uint32_t a = 0; a < cast.clans_alive; ++a)
        for (uint32_t b = a + 1; b < cast.clans_alive; ++b) {
            uint32_t roll = dice.Next(100);
            uint32_t kind;
            if (touch[a][b]) {
                uint32_t big = std::max(cast.clans[a].holdings, cast.clans[b].holdings);
                uint32_t small = std::min(cast.clans[a].holdings, cast.clans[b].holdings);
                kind = roll < 12                       ? kAllies
                       : roll < 20 && big >= 2 * small ? kOverlord
                       : roll < 38                     ? kTruce
                       : roll < 70                     ? kRivals
                                                       : kEnemies;
            } else {
                kind = roll < 4 ? kAllies : kStrangers;
            }
            bond[a][b] = bond[b][a] = kind;
            switch (kind) {
            case kAllies:
                put(a, b, {1, 6, 5}), put(b, a, {1, 6, 5});
                break;
            case kOverlord: {
                bool a_rules = cast.clans[a].holdings >= cast.clans[b].holdings;
                put(a, b, {a_rules ? 3u : 2u, 5, 5});
                put(b, a, {a_rules ? 2u : 3u, 5, 5});
                break;
            }
            case kTruce: {
                uint32_t days = dice.Range(2, 5);
                put(a, b, {0, 4, days}), put(b, a, {0, 4, days});
                break;
            }
            case kRivals:
                put(a, b, {0, 2, 0}), put(b, a, {0, 2, 0});
                break;
            case kEnemies: {
                uint32_t s = dice.Next(2);
                put(a, b, {0, s, 0}), put(b, a, {0, s, 0});
                break;
            }
            default:
                put(a, b, {0, 3, 1}), put(b, a, {0, 3, 1});
                break;
            }
        }
}

// Strategies of every kind: the strongest clan reaches for the country, big
// clans for their region or a foe, small ones hold what they have; the
// character of a clan tips the choice.
void FillStrategies(ScenarioWorld& w, const Cast& cast, Dice& dice, const std::vector<std::vector<uint32_t>>& bond) {
    std::vector<uint32_t> order(cast.clans_alive);
    for (uint32_t c = 0; c < cast.clans_alive; ++c) order[c] = c;
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return cast.clans[a].holdings > cast.clans[b].holdings; });
    // What a clan could aim at: a foe's holding next to its land, a foe, a province it shares.
    auto foe_holding = [&](uint32_t c) -> uint32_t {
        for (uint32_t h : cast.HoldingsOf(c))
            for (uint8_t n : cast.country.neighbours[h])
                if (n < kWorldHoldings && cast.owner[n] != kNone && cast.owner[n] != c &&
                    bond[c][cast.owner[n]] >= kRivals && bond[c][cast.owner[n]] != kStrangers)
                    return n;
        return kNone;
    };
    auto shared_province = [&](uint32_t c) -> uint32_t {
        for (uint32_t h : cast.HoldingsOf(c)) {
            uint32_t p = PlanOfHolding(h).province;
            for (uint32_t g = 0; g < kWorldHoldings; ++g)
                if (PlanOfHolding(g).province == p && cast.owner[g] != kNone && cast.owner[g] != c) return p;
        }
        return kNone;
    };
    // The target of a kind for a clan; kNone when it has none to aim at.
    auto target_for = [&](uint32_t c, uint32_t kind) -> uint32_t {
        uint32_t home = PlanOfHolding(cast.clans[c].main).province;
        switch (kind) {
        case 2:
            return foe_holding(c);
        case 3:
            return foe_holding(c) == kNone ? kNone : cast.owner[foe_holding(c)];
        case 4:
            return shared_province(c);
        case 5:
            return home;
        case 6:
        case 7:
            return cast.country.region[home];
        default:
            return 0;
        }
    };
    std::vector<uint32_t> kinds(cast.clans_alive, 0);
    // The first clans in order of strength take each kind once; the rest choose.
    const uint32_t kFirst[] = {8, 6, 3, 2, 4, 7, 5, 1, 0};
    for (uint32_t i = 0; i < cast.clans_alive; ++i) {
        uint32_t c = order[i];
        const ClanPlan& clan = cast.clans[c];
        uint32_t kind;
        if (i < std::size(kFirst)) {
            kind = kFirst[i];
        } else if (clan.holdings <= 2) {
            kind = std::array<uint32_t, 4>{1, 5, 0, 7}[dice.Next(4)];
        } else {
            static const uint32_t kByCharacter[4][3] = {{2, 3, 6}, {0, 4, 5}, {1, 7, 4}, {0, 2, 4}};
            kind = kByCharacter[clan.character][dice.Next(3)];
        }
        kinds[c] = kind;
    }
    // A kind nobody took (no clan had a target for it) goes to a clan that
    // can aim at it, from one whose kind others share.
    std::vector<uint32_t> count(9, 0);
    for (uint32_t c = 0; c < cast.clans_alive; ++c) {
        if (target_for(c, kinds[c]) == kNone) kinds[c] = 0;
        ++count[kinds[c]];
    }
    for (uint32_t kind = 0; kind < 9; ++kind)
        for (uint32_t i = cast.clans_alive; i-- > 0 && count[kind] == 0;) {
            uint32_t c = order[i];
            if (count[kinds[c]] < 2 || target_for(c, kind) == kNone) continue;
            --count[kinds[c]];
            kinds[c] = kind;
            ++count[kind];
        }
    for (uint32_t c = 0; c < cast.clans_alive; ++c) {
        w.clans.Put(c, clan::kStrategy, kinds[c]);
        w.clans.Put(c, clan::kTarget, target_for(c, kinds[c]));
    }
}

void FillClans(ScenarioWorld& w, const Cast& cast, Dice& dice) {
    for (uint32_t c = 0; c < kWorldClans; ++c) {
        bool alive = c < cast.clans_alive;
        w.clans.Put(c, clan::kHead, alive ? cast.clans[c].head : kNone);
        w.clans.Put(c, clan::kCourt, alive ? dice.Range(0, 20 + 10 * cast.clans[c].quality) : 0);
        w.clans.Put(c, clan::kStrategy, 0);
        w.clans.Put(c, clan::kTarget, 0);
        for (uint32_t b = 0; b < kWorldClans; ++b) w.clans.PutByte(c, clan::kRelations, b, 3 << 2);
    }
    std::vector<std::vector<uint32_t>> bond(kWorldClans, std::vector<uint32_t>(kWorldClans, kStrangers));
    FillRelations(w, cast, dice, bond);
    FillStrategies(w, cast, dice, bond);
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
        w.court_titles.Put(16 + c, court_title::kHolder, cast.clans[c].head);
}

struct ItemGroup {
    uint32_t first, last;  // ids
    uint32_t item_class, sub_kind;
    const char* noun;
    uint32_t price;
};

const ItemGroup kItemGroups[] = {
    {0, 14, 0, 0, "刀", 30},       {15, 24, 0, 1, "具足", 40},    {25, 29, 0, 2, "骏马", 50},
    {30, 41, 1, 0, "茶碗", 60},    {42, 51, 1, 1, "山水图", 50},  {52, 59, 1, 2, "屏风", 70},
    {60, 69, 2, 0, "兵法", 20},    {70, 79, 2, 1, "军记", 15},    {80, 89, 2, 2, "物语", 10},
    {90, 109, 3, 0, nullptr, 80},  {110, 129, 4, 0, "宝珠", 500}, {130, 139, 5, 0, "浊酒", 1},
    {140, 154, 5, 1, "名酒", 3},   {155, 164, 5, 2, "洋酒", 8},   {165, 181, 6, 0, "感冒药", 2},
    {182, 199, 6, 1, "强壮剂", 5},
};

const char* const kForeignGoods[20] = {
    "地球仪", "望远镜", "自鸣钟", "眼镜", "玻璃杯", "天鹅绒", "世界地图", "罗盘", "洋书",   "洋画",
    "洋伞",   "斗篷",   "念珠",   "烟草", "砂糖",   "香料",   "八音盒",   "镜子", "蜡烛台", "羽毛笔",
};

void FillItems(ScenarioWorld& w, const Cast& cast, Dice& dice) {
    for (const ItemGroup& g : kItemGroups) {
        for (uint32_t i = g.first; i <= g.last; ++i) {
            uint32_t k = i - g.first;
            uint32_t n = g.last - g.first + 1;
            // The last two of each group of arms, art, books and foreign goods are
            // treasures; the treasure class is all treasures.
            uint32_t worth;
            if (g.item_class == 4)
                worth = 5 + k % 3;
            else if (g.item_class <= 3 && k + 2 >= n)
                worth = k + 2 == n ? 5 : 6;
            else
                worth = std::min(4u, k * 5 / n);
            uint32_t owner = kNone;
            if (worth >= 5 && worth <= 6 && k % 2 == 0) owner = cast.clans[(i / 2) % cast.clans_alive].head;
            w.items.Put(i, item::kOwner, owner);
            w.items.Put(i, item::kPicture, i * (kLastPicture - kItemPictureBase) / 199);
            w.items.Put(i, item::kKindBits, worth | g.sub_kind << 3 | g.item_class << 5);
            uint32_t appraised = worth < 5 ? 0x80 : 0;
            w.items.Put(i, item::kCountBits, appraised);
            std::string name = g.noun == nullptr ? kForeignGoods[k % 20] : std::string(PlaceName(i * 11 + 5)) + g.noun;
            w.items.PutText(i, item::kName, name.c_str());
            static const uint32_t kWorthFactor[8] = {1, 2, 4, 8, 16, 60, 150, 400};
            w.items.Put(i, item::kPrice, std::min(60000u, g.price * kWorthFactor[worth] + dice.Next(5)));
        }
    }
}

// ---- the free story's persons ------------------------------------------------
//
// The free story names its persons by id: after the draws, each role's
// person changes places with the one at the role's id, so the rest of the
// world stays as cast.

constexpr uint32_t kStoryDeathFloor = 30;           // year index: they outlive the story by years
constexpr uint32_t kStoryStartMode1 = 1576 - 1490;  // the story's first year, as birth years are kept

// A retainer of the clan made a foot captain who serves superior at home.
void PutFootCaptain(ScenarioWorld& w, uint32_t p, uint32_t clan, uint32_t superior, uint32_t home) {
    constexpr uint32_t kFootCaptain = 2;
    const uint32_t status = w.persons.Get(p, person::kStatus);
    if ((status & 31) != kFootCaptain) {
        w.persons.Put(p, person::kStatus, (status & ~31u) | kFootCaptain);
        w.officers.Put(p, officer::kMerit, 500 + w.officers.Get(p, officer::kMerit) % 400);
    }
    w.officers.Put(p, officer::kClan, clan);
    w.officers.Put(p, officer::kSuperior, superior);
    w.officers.Put(p, officer::kResidence, home);
    w.officers.Put(p, officer::kStipend, kStipend[kFootCaptain]);
}

// The persons may die from the year index year on, not before.
void LiveAtLeastTo(ScenarioWorld& w, std::initializer_list<uint32_t> persons, uint32_t year) {
    for (uint32_t p : persons)
        w.officers.Put(p, officer::kDeathYear, std::max(w.officers.Get(p, officer::kDeathYear), year));
}

// The lord's son and heir: the kinsman the draw made the house's heir, or
// else its youngest retainer, made a kinsman. He is a grown son of the lord.
uint32_t StoryHeir(ScenarioWorld& w, const std::vector<bool>& placed, NameBook& names) {
    const uint32_t elder = w.holdings.Get(kElderManorMode1, holding::kLord);
    const auto of_house = [&](uint32_t o) {
        return !placed[o] && o != elder && w.officers.Get(o, officer::kClan) == kStoryClanMode1 &&
               (w.persons.Get(o, person::kStatus) & kPersonAppeared) && PersonRank(w, o) >= 1 && PersonRank(w, o) <= 7;
    };
    uint32_t heir = kNone;
    for (uint32_t o = 1; o < kWorldOfficers && heir == kNone; ++o)
        if (of_house(o) && (w.persons.Get(o, person::kStatus) & kPersonPreferredHeir)) heir = o;
    const bool drawn = heir != kNone;
    for (uint32_t o = 1; o < kWorldOfficers && !drawn; ++o)
        if (of_house(o) && PersonRank(w, o) <= 4 &&
            (heir == kNone || w.persons.Get(o, person::kBirthYear) > w.persons.Get(heir, person::kBirthYear)))
            heir = o;
    if (heir == kNone) return kNone;
    // He alone is the heir and goes by the heir's name.
    for (uint32_t o = 1; o < kWorldOfficers; ++o) {
        if (o == heir || w.officers.Get(o, officer::kClan) != kStoryClanMode1) continue;
        w.persons.Put(o, person::kStatus, w.persons.Get(o, person::kStatus) & ~kPersonPreferredHeir);
        if (w.persons.GetText(o, person::kGivenName) == kStoryHeir)
            w.persons.PutText(o, person::kGivenName,
                              names.Given(w.persons.GetText(o, person::kFamilyName), false).c_str());
    }
    if (w.persons.GetText(heir, person::kGivenName) != kStoryHeir) {
        names.Reserve(kStoryHouse, kStoryHeir);
        w.persons.PutText(heir, person::kFamilyName, kStoryHouse);
        w.persons.PutText(heir, person::kGivenName, kStoryHeir);
        w.persons.Put(heir, person::kStatus, w.persons.Get(heir, person::kStatus) | kPersonPreferredHeir);
    }
    const uint32_t father = w.persons.Get(kLordMode1, person::kBirthYear);
    const uint32_t born = w.persons.Get(heir, person::kBirthYear);
    w.persons.Put(heir, person::kBirthYear, std::clamp(born, father + 18, kStoryStartMode1 - 18));
    return heir;
}

// The foot captain who turns traitor: a retainer of the house serving the
// elder at his manor, the youngest of those nearest to that; a masterless
// man when the house has none.
uint32_t StoryTraitor(const ScenarioWorld& w, const std::vector<bool>& placed) {
    uint32_t best = kNone, best_score = 0;
    for (uint32_t pass = 0; pass < 2 && best == kNone; ++pass)
        for (uint32_t o = 1; o < kWorldOfficers; ++o) {
            const uint32_t status = w.persons.Get(o, person::kStatus), rank = status & 31;
            const uint32_t clan = w.officers.Get(o, officer::kClan);
            if (placed[o] || !(status & kPersonAppeared) || (status & kPersonPreferredHeir) ||
                w.persons.GetText(o, person::kFamilyName) == kStoryHouse ||
                (pass == 0 ? clan != kStoryClanMode1 || rank < 1 || rank > 4 : clan != kNone || rank != 0))
                continue;
            const uint32_t score =
                (w.officers.Get(o, officer::kResidence) == kElderManorMode1 ? 2 : 0) + (rank == 2 ? 1 : 0);
            if (best == kNone || score > best_score ||
                (score == best_score &&
                 w.persons.Get(o, person::kBirthYear) > w.persons.Get(best, person::kBirthYear))) {
                best = o;
                best_score = score;
            }
        }
    return best;
}

void PlaceFreeStoryPersons(ScenarioWorld& w, NameBook& names) {
    std::vector<bool> placed(kWorldOfficers, false);
    placed[0] = placed[kLordMode1] = placed[kGrandsonMode1] = true;
    const auto place = [&](uint32_t id, uint32_t from) {
        if (from >= kWorldOfficers) return;
        SwapPersons(w, id, from);
        placed[id] = true;
    };
    // The lord is a father of a grown son.
    w.persons.Put(kLordMode1, person::kBirthYear,
                  std::min(w.persons.Get(kLordMode1, person::kBirthYear), kStoryStartMode1 - 36));
    place(kHeirMode1, StoryHeir(w, placed, names));
    place(kElderMode1, w.holdings.Get(kElderManorMode1, holding::kLord));
    // The elder speaks as an old man.
    w.persons.Put(kElderMode1, person::kBirthYear,
                  std::min(w.persons.Get(kElderMode1, person::kBirthYear), kStoryStartMode1 - 46));
    place(kFoeMode1, w.holdings.Get(kFoeCastleMode1, holding::kLord));
    place(kTraitorMode1, StoryTraitor(w, placed));
    // The traitor is a foot captain of the house under the elder, at his manor.
    PutFootCaptain(w, kTraitorMode1, kStoryClanMode1, kElderMode1, kElderManorMode1);
    LiveAtLeastTo(w, {kLordMode1, kHeirMode1, kElderMode1, kFoeMode1, kTraitorMode1}, kStoryDeathFloor);
}

// The historical story's lords of the start town and of its province, and
// the start town's retainer who envies the player: a foot captain under its
// lord, a kinsman of the house where one serves there.
void PlaceHistoricalStoryPersons(ScenarioWorld& w) {
    constexpr uint32_t kDeathFloor = 10;  // year index: they outlive the story
    SwapPersons(w, kTownLordMode0, w.holdings.Get(kStartTownMode0, holding::kLord));
    SwapPersons(w, kProvinceLordMode0, w.holdings.Get(kProvinceCastleMode0, holding::kLord));
    const std::string house = w.persons.GetText(kHeadMode0, person::kFamilyName);
    uint32_t rival = kNone, best = 0;
    for (uint32_t o = 1; o < kWorldOfficers; ++o) {
        const uint32_t status = w.persons.Get(o, person::kStatus), rank = status & 31;
        if (o == kHostMode0 || o == kTownLordMode0 || o == kProvinceLordMode0 || !(status & kPersonAppeared) ||
            w.officers.Get(o, officer::kClan) != kHouseMode0 || rank < 1 || rank > 4)
            continue;
        const uint32_t score = (w.persons.GetText(o, person::kFamilyName) == house ? 4 : 0) +
                               (w.officers.Get(o, officer::kResidence) == kStartTownMode0 ? 2 : 0) +
                               (rank == 2 ? 1 : 0);
        if (rival == kNone || score > best) rival = o, best = score;
    }
    if (rival != kNone) {
        SwapPersons(w, kRivalMode0, rival);
        PutFootCaptain(w, kRivalMode0, kHouseMode0, kTownLordMode0, kStartTownMode0);
    }
    // The heads of the story's houses, its host, lords and rival.
    LiveAtLeastTo(w, {2, 6, 16, 23, 41, 92, 93, 186}, kDeathFloor);
}

// The persons the stories call by their given names have them alone: a
// namesake of another family gets another given name, drawn last so that
// the rest of the world stays as it was.
void GiveStoryNamesAlone(ScenarioWorld& w, NameBook& names, uint32_t mode) {
    const std::span<const uint32_t> story = StoryPersons(mode);
    const auto named = [&](uint32_t p) {
        return std::find(story.begin(), story.end(), p) != story.end() || (mode == 1 && p == kFoeMode1);
    };
    std::set<std::string> given;
    for (uint32_t p = 0; p < kPersons; ++p)
        if (named(p)) given.insert(w.persons.GetText(p, person::kGivenName));
    for (uint32_t p = 0; p < kPersons; ++p) {
        if (named(p) || given.count(w.persons.GetText(p, person::kGivenName)) == 0) continue;
        const std::string family = w.persons.GetText(p, person::kFamilyName);
        const bool woman = (w.persons.Get(p, person::kStatus) & 31) == kRankWoman;
        std::string name;
        do name = names.Given(family, woman);
        while (given.count(name) != 0);
        w.persons.PutText(p, person::kGivenName, name.c_str());
    }
}

}  // namespace

bool StaticWorld::Ok() const {
    return provinces.Ok() && town_layouts.Ok() && mission_kinds.Ok() && map.size() == kMapBytes;
}

bool ScenarioWorld::Ok() const {
    return clans.Ok() && holdings.Ok() && persons.Ok() && officers.Ok() && court_titles.Ok() && items.Ok();
}

StaticWorld GenerateStaticWorld(uint32_t seed) {
    StaticWorld w;
    const Country& country = CountryOf(seed);
    Dice dice{0x5EED0001u + seed * 2246822519u};
    FillProvinces(w.provinces, dice, country, seed);
    FillTownLayouts(w.town_layouts);
    FillMissionKinds(w.mission_kinds);
    AddRiceMarketVariety(w);
    w.map.resize(kMapBytes);
    for (uint32_t i = 0; i < kGridCells; ++i) {
        uint16_t cell = country.GridCell(i);
        w.map[2 * i] = static_cast<uint8_t>(cell);
        w.map[2 * i + 1] = static_cast<uint8_t>(cell >> 8);
    }
    return w;
}

ScenarioWorld GenerateScenario(uint32_t mode, uint32_t seed) {
    ScenarioWorld w;
    Dice dice{(mode == 0 ? 0x5EED0100u : 0x5EED0200u) + seed * 2246822519u};
    Cast cast{mode, mode == 0 ? 0u : 16u, mode == 0 ? 46u : 36u, CountryOf(seed)};
    DrawTerritories(cast, dice);
    std::vector<OfficerPlan> plans = CastOfficers(cast, dice);
    NameBook names(seed * 2 + mode);
    FillPeople(w, cast, plans, names, dice);
    AddPersonsBornLater(w, cast, names, seed);
    AddStoryGrandson(w, cast, names);
    FillHoldings(w, cast, dice);
    FillClans(w, cast, dice);
    FillCourtTitles(w, cast);
    FillItems(w, cast, dice);
    // The player's clan is headed by the id the program gives the head of the
    // historical scenario.
    if (mode == 0) SwapPersons(w, kHeadMode0, cast.clans[cast.owner[kStartTownMode0]].head);
    if (mode == 0) PlaceHistoricalStoryPersons(w);
    if (mode == 1) PlaceFreeStoryPersons(w, names);
    AddCouncilVariety(w);
    AddInfoVariety(w);
    AddMarketVariety(w);
    AddStayVariety(w);
    AddTavernGoods(w);
    AddChartFactions(w, mode);
    GiveStoryNamesAlone(w, names, mode);
    AddResidenceVariety(w, mode);
    AddTradeVariety(w, cast.country);
    AddBattleVariety(w);
    AddItemVariety(w);  // last: the pictures follow the kinds the others gave
    return w;
}

}  // namespace datakit
