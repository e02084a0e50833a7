#include "tools/datakit/battle_saves.h"

#include <algorithm>
#include <iterator>

#include "tools/datakit/battle_save_start.h"
#include "tools/datakit/layouts.h"

namespace datakit {
namespace {

constexpr uint32_t kNone = 255;
// The historical battles are fought from the seat of the first clan, whose
// neighbours give every kind of battle the saves stage.
constexpr uint32_t kBattleClanMode0 = 0;
constexpr uint32_t kTown = 2;
constexpr uint32_t kSceneBattle = 23;
constexpr uint32_t kSceneMap = 22;
constexpr uint32_t kMapWidth = 128, kMapHeight = 64;
constexpr uint32_t kLandProvinces = 64;
constexpr uint32_t kOrderWait = 6;
constexpr uint32_t kRankSamuraiGeneral = 4;
// Status word bits: a person's rank (0-4), appeared, acquainted, in an army.
constexpr uint32_t kAppeared = 1u << 10;
constexpr uint32_t kAcquainted = 1u << 11;
constexpr uint32_t kInArmy = 1u << 12;
constexpr uint32_t kOnMission = 1u << 13;
constexpr uint32_t kMissionTour = 35;  // 巡视领地
// Army state word: the phase (1 field, 2 siege) and the day's action (1 attacks).
constexpr uint32_t kPhaseField = 1, kPhaseSiege = 2;
constexpr uint32_t kDayActionShift = 5;
constexpr uint32_t kChasing = 1u << 9;
constexpr uint32_t kRankMask = 0x1F;
constexpr uint32_t kRankRetainer = 2, kRankCastleLord = 6, kRankClanHead = 8;
constexpr uint32_t kInBattle = 1u << 4;  // holding flag word
constexpr uint32_t kSceneTown = 21;
constexpr uint32_t kWheelStoryValue = 32;
// Skill numbers of the skill word (two bits each).
enum Skill : uint32_t {
    kFortification = 1,
    kDevelopment = 2,
    kEloquence = 3,
    kEtiquette = 4,
    kMusketry = 8,
    kNinjutsu = 9,
    kScheming = 10,
    kTactics = 11
};

uint32_t ProvinceAt(const StaticWorld& world, uint32_t x, uint32_t y) {
    const size_t at = 2 * (size_t(y) * kMapWidth + x);
    return (world.map[at] | world.map[at + 1] << 8) & 0x7F;
}

// A land cell beside holding h that no holding stands on; the holding's own
// cell when there is none.
Cell FreeLandBeside(const StaticWorld& world, const ScenarioWorld& w, uint32_t h) {
    const uint32_t hx = w.holdings.Get(h, holding::kMapX), hy = w.holdings.Get(h, holding::kMapY);
    const int steps[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    for (const auto& s : steps) {
        const int x = int(hx) + s[0], y = int(hy) + s[1];
        if (x < 0 || y < 0 || x >= int(kMapWidth) || y >= int(kMapHeight)) continue;
        if (ProvinceAt(world, uint32_t(x), uint32_t(y)) >= kLandProvinces) continue;
        bool taken = false;
        for (uint32_t o = 0; o < kWorldHoldings; ++o)
            taken |=
                w.holdings.Get(o, holding::kMapX) == uint32_t(x) && w.holdings.Get(o, holding::kMapY) == uint32_t(y);
        if (!taken) return {uint32_t(x), uint32_t(y)};
    }
    return {hx, hy};
}

// The holding of another living clan nearest to `home` that `fits`; none
// when no holding does.
template <typename Fits>
uint32_t NearestForeign(const ScenarioWorld& w, uint32_t home, uint32_t clan, Fits fits) {
    const int hx = int(w.holdings.Get(home, holding::kMapX)), hy = int(w.holdings.Get(home, holding::kMapY));
    uint32_t best = kNone;
    int bestDistance = 1 << 30;
    for (uint32_t h = 0; h < kWorldHoldings; ++h) {
        const uint32_t owner = w.holdings.Get(h, holding::kOwner);
        if ((w.holdings.Get(h, holding::kFlags) & 3) == kTown || owner >= kWorldClans || owner == clan) continue;
        if (w.clans.Get(owner, clan::kHead) == kNone || !fits(h)) continue;
        const int dx = int(w.holdings.Get(h, holding::kMapX)) - hx, dy = int(w.holdings.Get(h, holding::kMapY)) - hy;
        if (dx * dx + dy * dy < bestDistance) {
            bestDistance = dx * dx + dy * dy;
            best = h;
        }
    }
    return best;
}

void March(TableImage& armies, uint32_t a, uint32_t clan, uint32_t home, uint32_t commander, uint32_t troops, Cell at) {
    armies.Put(a, army::kOrder, kOrderWait);
    armies.Put(a, army::kClan, clan);
    armies.Put(a, army::kHome, home);
    armies.PutByte(a, army::kCommanders, 0, uint8_t(commander));
    armies.Put(a, army::kTroops, troops);
    armies.Put(a, army::kRice, troops * 10);
    armies.Put(a, army::kFunds, 2000);
    armies.Put(a, army::kGuns, troops / 10);
    armies.Put(a, army::kHorses, troops / 10);
    armies.Put(a, army::kMorale, 80);
    armies.Put(a, army::kTraining, 60);
    armies.Put(a, army::kFatigue, 10);
    armies.Put(a, army::kMapX, at.x);
    armies.Put(a, army::kMapY, at.y);
}

void SetInArmy(ScenarioWorld& w, uint32_t p) {
    w.persons.Put(p, person::kStatus, w.persons.Get(p, person::kStatus) | kAppeared | kAcquainted | kInArmy);
}

void MarkInBattle(ScenarioWorld& w, uint32_t h) {
    w.holdings.Put(h, holding::kFlags, w.holdings.Get(h, holding::kFlags) | kInBattle);
}

uint32_t RankOf(const ScenarioWorld& w, uint32_t p) { return w.persons.Get(p, person::kStatus) & kRankMask; }

void SetRank(ScenarioWorld& w, uint32_t p, uint32_t rank) {
    w.persons.Put(p, person::kStatus, (w.persons.Get(p, person::kStatus) & ~kRankMask) | rank);
}

// A skill raised to at least `level`.
void RaiseSkill(ScenarioWorld& w, uint32_t o, Skill s, uint32_t level) {
    const uint32_t skills = w.officers.Get(o, officer::kSkills);
    const uint32_t now = skills >> (2 * s) & 3;
    if (now < level) w.officers.Put(o, officer::kSkills, (skills & ~(3u << (2 * s))) | level << (2 * s));
}

// Boldness (trait 6 of the trait word) 2, the brave.
void SetBrave(ScenarioWorld& w, uint32_t o) {
    constexpr uint32_t kBoldnessShift = 2 * 6;
    const uint32_t traits = w.officers.Get(o, officer::kTraits);
    w.officers.Put(o, officer::kTraits, (traits & ~(3u << kBoldnessShift)) | 2u << kBoldnessShift);
}

// The officers of the clan at holding h who could take the field: alive in
// the table, appeared, not the clan's head, not the player, in no army.
std::vector<uint32_t> FreeOfficersAt(const ScenarioWorld& w, uint32_t clan, uint32_t h) {
    std::vector<uint32_t> out;
    for (uint32_t o = 1; o < kWorldOfficers; ++o) {
        if (w.officers.Get(o, officer::kClan) != clan || w.officers.Get(o, officer::kResidence) != h) continue;
        const uint32_t status = w.persons.Get(o, person::kStatus);
        if (o == w.clans.Get(clan, clan::kHead) || (status & kInArmy) || (status & kRankMask) == 0) continue;
        if (w.officers.Get(o, officer::kMissionKind) != kNone) continue;
        out.push_back(o);
    }
    return out;
}

// The officers of the owner clan at holding h in the order a besieged
// garrison lists them: by rank, highest first, as the battle's exchange sort
// leaves those of one rank.
std::vector<uint32_t> SortieOrder(const ScenarioWorld& w, uint32_t h) {
    const uint32_t clan = w.holdings.Get(h, holding::kOwner);
    std::vector<uint32_t> list;
    for (uint32_t o = 0; o < kWorldOfficers; ++o) {
        if (w.officers.Get(o, officer::kClan) != clan || w.officers.Get(o, officer::kResidence) != h) continue;
        const uint32_t status = w.persons.Get(o, person::kStatus);
        if ((status & kInArmy) || !(status & kAppeared) || RankOf(w, o) == 0 || RankOf(w, o) > kRankClanHead) continue;
        if (o != 0 && ((status & kOnMission) || w.officers.Get(o, officer::kMissionKind) != kNone)) continue;
        list.push_back(o);
    }
    for (size_t i = 0; i < list.size(); ++i)
        for (size_t j = i + 1; j < list.size(); ++j)
            if (RankOf(w, list[i]) < RankOf(w, list[j])) std::swap(list[i], list[j]);
    return list;
}

// The commander a besieged holding's garrison gets: its first officer of
// rank 8, else its lord, else its deputy, else the first listed.
uint32_t GarrisonCommander(const ScenarioWorld& w, uint32_t h) {
    const std::vector<uint32_t> list = SortieOrder(w, h);
    if (list.empty()) return kNone;
    for (uint32_t o : list)
        if (RankOf(w, o) == kRankClanHead) return o;
    for (const Field* f : {&holding::kLord, &holding::kDeputy})
        if (std::find(list.begin(), list.end(), w.holdings.Get(h, *f)) != list.end()) return w.holdings.Get(h, *f);
    return list.front();
}

// A holding of the clan other than its seat that a garrison can hold: a
// castle when it has one; the seat when it has none.
uint32_t OtherHoldingOf(const ScenarioWorld& w, uint32_t clan, uint32_t seat) {
    const uint32_t castle = SecondCastleOf(w, clan, seat);
    if (castle != seat) return castle;
    for (uint32_t h = 0; h < kWorldHoldings; ++h)
        if (h != seat && w.holdings.Get(h, holding::kOwner) == clan &&
            (w.holdings.Get(h, holding::kFlags) & 3) != kTown)
            return h;
    return seat;
}

}  // namespace

uint32_t NearestForeignCastle(const ScenarioWorld& w, uint32_t home, uint32_t clan) {
    return NearestForeign(w, home, clan, [](uint32_t) { return true; });
}

Cell CellOf(const ScenarioWorld& w, uint32_t h) {
    return {w.holdings.Get(h, holding::kMapX), w.holdings.Get(h, holding::kMapY)};
}

BattleStart::BattleStart(uint32_t mode, uint32_t seed)
    : world(GenerateStaticWorld(seed)),
      w(GenerateScenario(mode, seed)),
      mode(mode),
      lord(mode == 0 ? w.clans.Get(kBattleClanMode0, clan::kHead) : kLordMode1),
      clan(w.officers.Get(lord, officer::kClan)),
      home(w.officers.Get(lord, officer::kResidence)),
      game(SaveGameState(mode, home, kSceneBattle, 30)) {
    w.clans.Put(clan, clan::kHead, lord);
    SetRank(w, 0, kRankSamuraiGeneral);
    SetInArmy(w, 0);
    w.officers.Put(0, officer::kClan, clan);
    w.officers.Put(0, officer::kSuperior, lord);
    w.officers.Put(0, officer::kResidence, home);
    w.officers.Put(0, officer::kMissionKind, kNone);
    w.officers.Put(0, officer::kMerit, 3000);
    game.Put(0, game_state::kPlace, kSceneMap);
}

std::vector<uint32_t> BattleStart::Retainers(uint32_t h, size_t n) {
    std::vector<uint32_t> there = FreeOfficersAt(w, clan, h);
    for (uint32_t o = 1; o < kWorldOfficers && there.size() < n; ++o) {
        const uint32_t status = w.persons.Get(o, person::kStatus);
        if (std::find(there.begin(), there.end(), o) != there.end() || (status & (kInArmy | kOnMission))) continue;
        if (o == lord || w.officers.Get(o, officer::kMissionKind) != kNone) continue;
        const uint32_t of = w.officers.Get(o, officer::kClan);
        if (of == clan && RankOf(w, o) > 0 && RankOf(w, o) < kRankCastleLord) {
            w.officers.Put(o, officer::kResidence, h);
            there.push_back(o);
        }
    }
    for (uint32_t o = 1; o < kWorldOfficers && there.size() < n; ++o) {
        if (w.officers.Get(o, officer::kClan) != kNone || RankOf(w, o) != 0) continue;
        if (w.persons.Get(o, person::kStatus) & (kInArmy | kOnMission)) continue;
        w.officers.Put(o, officer::kClan, clan);
        w.officers.Put(o, officer::kSuperior, lord);
        w.officers.Put(o, officer::kResidence, h);
        SetRank(w, o, kRankRetainer);
        there.push_back(o);
    }
    if (there.size() > n) there.resize(n);
    return there;
}

void BattleStart::MarchBefore(uint32_t target) {
    March(armies, 0, clan, home, 0, kBattleSaveTroops, FreeLandBeside(world, w, target));
    armies.Put(0, army::kTarget, target);
}

void BattleStart::Lead(uint32_t a, uint32_t slot, uint32_t o) {
    armies.PutByte(a, army::kCommanders, slot, uint8_t(o));
    SetInArmy(w, o);
}

void BattleStart::EnemyArmy(uint32_t enemyClan, uint32_t homeOf, uint32_t commander, uint32_t troops, Cell at) {
    SetInArmy(w, commander);
    March(armies, kBattleSaveEnemyArmy, enemyClan, homeOf, commander, troops, at);
}

void BattleStart::Besieges(uint32_t target) {
    armies.Put(0, army::kState, kPhaseSiege);
    MarkInBattle(w, target);
    w.holdings.Put(target, holding::kSoldiers, 1500);
}

void BattleStart::MeetsInField() {
    armies.Put(kBattleSaveEnemyArmy, army::kTarget, 0);
    armies.Put(0, army::kTarget, kBattleSaveEnemyArmy);
    armies.Put(0, army::kState, kPhaseField | 1u << kDayActionShift);
    armies.Put(kBattleSaveEnemyArmy, army::kState, kPhaseField);
}

std::vector<uint8_t> BattleStart::Save() const { return AssembleSave(game, player, world, w, armies); }

namespace {

// The player's army besieges the nearest holding of another clan, or meets
// its army in the field.
std::vector<uint8_t> AttackSave(uint32_t mode, bool field, uint32_t seed) {
    BattleStart b(mode, seed);
    const uint32_t target = NearestForeignCastle(b.w, b.home, b.clan);
    b.MarchBefore(target);
    if (field) {
        const uint32_t enemy = b.w.holdings.Get(target, holding::kOwner);
        const uint32_t general = b.w.holdings.Get(target, holding::kLord);
        const uint32_t leader = general < kWorldOfficers ? general : b.w.clans.Get(enemy, clan::kHead);
        b.EnemyArmy(enemy, target, leader, kBattleSaveEnemyTroops, CellOf(b.w, target));
        b.MeetsInField();
    } else {
        b.Besieges(target);
    }
    return b.Save();
}

// The player's castle besieged by the army of the nearest other clan. When
// `command` he holds it, as its lord or, in a clan of one castle, as the
// absent head's deputy, and commands the garrison; else he serves in the
// head's seat. The garrison has a repairer and a setter of devices.
std::vector<uint8_t> DefendSave(bool command, uint32_t seed) {
    BattleStart b(0, seed);
    // The player at home in the castle town, on foot, as a siege met in town leaves him.
    b.w.persons.Put(0, person::kStatus, b.w.persons.Get(0, person::kStatus) & ~kInArmy);
    const uint32_t castle = command ? OtherHoldingOf(b.w, b.clan, b.home) : b.home;
    if (command && castle != b.home) {
        const uint32_t former = b.w.holdings.Get(castle, holding::kLord);
        if (former < kWorldOfficers) b.w.officers.Put(former, officer::kSuperior, 0);
        b.w.holdings.Put(castle, holding::kLord, 0);
        b.w.officers.Put(0, officer::kResidence, castle);
        SetRank(b.w, 0, kRankCastleLord);
    } else if (command) {
        // A clan of one castle: its head is away touring his lands and the
        // player keeps the castle as his deputy.
        b.w.officers.Put(b.lord, officer::kMissionKind, kMissionTour);
        b.w.officers.Put(b.lord, officer::kMissionDays, 20);
        b.w.persons.Put(b.lord, person::kStatus, b.w.persons.Get(b.lord, person::kStatus) | kOnMission);
        b.w.holdings.Put(castle, holding::kDeputy, 0);
    }
    // Two of the clan's officers at least stand by in the castle; the first
    // two generals beside the commander repair and set traps.
    b.Retainers(castle, 2);
    std::vector<uint32_t> garrison = SortieOrder(b.w, castle);
    const uint32_t commander = GarrisonCommander(b.w, castle);
    std::erase_if(garrison, [&](uint32_t o) { return o == commander || o == 0; });
    if (!garrison.empty()) RaiseSkill(b.w, garrison[0], kFortification, 2);
    if (garrison.size() > 1) {
        RaiseSkill(b.w, garrison[1], kFortification, 1);
        RaiseSkill(b.w, garrison[1], kScheming, 2);
    }
    RaiseSkill(b.w, 0, kFortification, 1);

    // The player's army as his entry into the town left it, disbanded, with
    // only the siege set: the enemy army besieging its holding.
    b.armies.Put(0, army::kClan, b.clan);
    b.armies.Put(0, army::kHome, castle);
    b.armies.Put(0, army::kTarget, kBattleSaveEnemyArmy);
    b.armies.Put(0, army::kState, kPhaseSiege | kChasing);

    const uint32_t from = NearestForeignCastle(b.w, castle, b.clan);
    const uint32_t enemy = b.w.holdings.Get(from, holding::kOwner);
    const uint32_t general = b.w.holdings.Get(from, holding::kLord);
    const uint32_t leader = general < kWorldOfficers ? general : b.w.clans.Get(enemy, clan::kHead);
    b.EnemyArmy(enemy, from, leader, kBattleSaveTroops, FreeLandBeside(b.world, b.w, castle));
    b.armies.Put(kBattleSaveEnemyArmy, army::kTarget, castle);
    b.armies.Put(kBattleSaveEnemyArmy, army::kState, kPhaseSiege);
    MarkInBattle(b.w, castle);
    b.w.holdings.Put(castle, holding::kSoldiers, 2000);

    b.game.Put(0, game_state::kCurrentTown, castle);
    b.game.Put(0, game_state::kLastTown, castle);
    b.game.Put(0, game_state::kPlace, kSceneTown);
    return b.Save();
}

// A field battle against the army of the nearest other clan, led by the
// brave tactician officer 118 with no general of that clan: in the
// historical scenario the player serves under his clan's general, in the
// free one he commands with the wheel formation unlocked; his aide, a
// master of tactics with ninjutsu, leads a unit.
std::vector<uint8_t> TacticianFieldSave(uint32_t mode, uint32_t seed) {
    BattleStart b(mode, seed);
    const uint32_t target = NearestForeignCastle(b.w, b.home, b.clan);
    b.MarchBefore(target);
    RaiseSkill(b.w, 0, kTactics, 2);
    // The player's aide leads a unit: a master of tactics who knows ninjutsu.
    const std::vector<uint32_t> officers = b.Retainers(b.home, mode == 0 ? 2 : 1);
    const uint32_t aide = officers.empty() ? kNone : officers.back();
    if (mode == 0) {
        b.Lead(0, 0, officers.size() > 1 ? officers.front() : b.lord);
        b.Lead(0, 1, 0);
    } else {
        // Two bits a value, sixteen values a 32-bit word.
        const uint32_t byte = kWheelStoryValue / 16 * 4 + kWheelStoryValue % 16 / 4;
        b.game.PutByte(0, game_state::kStoryValues, byte, uint8_t(1 << (2 * (kWheelStoryValue % 4))));
    }
    if (aide != kNone) {
        b.Lead(0, 2, aide);
        RaiseSkill(b.w, aide, kTactics, 3);
        RaiseSkill(b.w, aide, kNinjutsu, 1);
        b.player.Put(0, player::kAide, aide);
    }
    const uint32_t enemy = b.w.holdings.Get(target, holding::kOwner);
    RaiseSkill(b.w, kBattleSaveTacticianGeneral, kTactics, 3);
    SetBrave(b.w, kBattleSaveTacticianGeneral);
    b.EnemyArmy(enemy, target, kBattleSaveTacticianGeneral, kBattleSaveEnemyTroops, CellOf(b.w, target));
    b.MeetsInField();
    return b.Save();
}

// The flood sets' holdings (the battle map sets with flood works).
constexpr uint32_t kFloodHoldings[] = {29, 69, 160, 41, 47, 158, 48, 173, 62, 67, 163};

// The nearest floodable castle of another clan besieged by the player's
// army, with its flood general (the player's aide, who also commands the
// guns), a master of tactics, envoy, ninja, and cannons.
std::vector<uint8_t> FloodSiegeSave(uint32_t seed, const BattleSaveVariation& vary = nullptr) {
    BattleStart b(0, seed);
    const uint32_t target = NearestForeign(b.w, b.home, b.clan, [](uint32_t h) {
        return std::find(std::begin(kFloodHoldings), std::end(kFloodHoldings), h) != std::end(kFloodHoldings);
    });
    b.MarchBefore(target);
    b.Besieges(target);
    b.armies.Put(0, army::kFunds, kBattleSaveFloodFunds);
    const std::vector<uint32_t> officers = b.Retainers(b.home, 4);
    const Skill kinds[4][2] = {
        {kScheming, kFortification}, {kTactics, kTactics}, {kEtiquette, kEloquence}, {kNinjutsu, kScheming}};
    for (size_t i = 0; i < officers.size() && i < 4; ++i) {
        const uint32_t o = officers[i];
        b.Lead(0, uint32_t(i + 1), o);
        RaiseSkill(b.w, o, kinds[i][0], 2);
        RaiseSkill(b.w, o, kinds[i][1], 1);
    }
    if (!officers.empty()) {
        // The flood general is the player's aide, so the works are offered to
        // him; the aide also commands the guns: two cannons come with the army.
        RaiseSkill(b.w, officers[0], kDevelopment, 1);
        b.player.Put(0, player::kAide, officers[0]);
        RaiseSkill(b.w, officers[0], kMusketry, 3);
        b.armies.Put(0, army::kCannons, kBattleSaveFloodCannons);
    }
    if (vary) vary(b.w, b.armies, b.player);
    return b.Save();
}

// The garrison commanders no demand to surrender moves: persons 2, 3, 5, 63,
// 139 and 167, and person 14 in the free scenario.
constexpr uint32_t kStubbornHistorical[] = {2, 3, 5, 63, 139, 167};

// The nearest castle of another clan whose garrison commander is stubborn,
// besieged; its garrison short of soldiers, rice and funds.
std::vector<uint8_t> StubbornSiegeSave(uint32_t mode, uint32_t seed) {
    BattleStart b(mode, seed);
    const uint32_t target = NearestForeign(b.w, b.home, b.clan, [&](uint32_t h) {
        const uint32_t c = GarrisonCommander(b.w, h);
        if (mode == 1) return c == 14;
        return std::find(std::begin(kStubbornHistorical), std::end(kStubbornHistorical), c) !=
               std::end(kStubbornHistorical);
    });
    b.MarchBefore(target);
    b.Besieges(target);
    RaiseSkill(b.w, 0, kEtiquette, 1);
    RaiseSkill(b.w, 0, kEloquence, 1);
    if (mode == 0) {
        b.w.holdings.Put(target, holding::kSoldiers, kBattleSaveShortSoldiers);
        b.w.holdings.Put(target, holding::kArmyRice, kBattleSaveShortRice);
        b.w.holdings.Put(target, holding::kWarFunds, kBattleSaveShortFunds);
    }
    return b.Save();
}

}  // namespace

std::vector<uint8_t> FloodSiegeSaveImage(const BattleSaveVariation& vary, uint32_t seed) {
    return FloodSiegeSave(seed, vary);
}

void RaiseOfficerSkill(ScenarioWorld& w, uint32_t officer, uint32_t skill, uint32_t level) {
    RaiseSkill(w, officer, Skill(skill), level);
}

std::vector<uint8_t> BattleSaveBefore(uint32_t target, uint32_t seed, const BattleSaveEdit& edit) {
    BattleStart b(0, seed);
    b.MarchBefore(target);
    edit(b.world, b.w, b.game, b.armies);
    return b.Save();
}

std::vector<uint8_t> BattleSaveImage(BattleSave which, uint32_t seed) {
    switch (which) {
    case BattleSave::kSiege:
        return AttackSave(0, false, seed);
    case BattleSave::kField:
        return AttackSave(0, true, seed);
    case BattleSave::kSiegeFree:
        return AttackSave(1, false, seed);
    case BattleSave::kDefend:
        return DefendSave(true, seed);
    case BattleSave::kDefendServe:
        return DefendSave(false, seed);
    case BattleSave::kFieldServe:
        return TacticianFieldSave(0, seed);
    case BattleSave::kFieldWheel:
        return TacticianFieldSave(1, seed);
    case BattleSave::kSiegeFlood:
        return FloodSiegeSave(seed);
    case BattleSave::kSiegeStubborn:
        return StubbornSiegeSave(0, seed);
    case BattleSave::kSiegeStubbornFree:
        return StubbornSiegeSave(1, seed);
    }
    return {};
}

}  // namespace datakit
