#include "tools/datakit/battle_saves.h"

#include "tools/datakit/layouts.h"
#include "tools/datakit/save_image.h"

namespace datakit {
namespace {

constexpr uint32_t kNone = 255;
constexpr uint32_t kHistoricalHead = 2;
constexpr uint32_t kTown = 2;
constexpr uint32_t kSceneBattle = 23;
constexpr uint32_t kSceneMap = 22;
constexpr uint32_t kMapWidth = 128, kMapHeight = 64;
constexpr uint32_t kLandProvinces = 64;
constexpr uint32_t kOrderWait = 6;
constexpr uint32_t kRankSamuraiGeneral = 4;
constexpr uint32_t kDefenceOfficers = 6;
// Status word bits: a person's rank (0-4), appeared, acquainted, in an army.
constexpr uint32_t kAppeared = 1u << 10;
constexpr uint32_t kAcquainted = 1u << 11;
constexpr uint32_t kInArmy = 1u << 12;
// Army state word: the phase (1 field, 2 siege) and the day's action (1 attacks).
constexpr uint32_t kPhaseField = 1, kPhaseSiege = 2;
constexpr uint32_t kDayActionShift = 5;

struct Cell {
    uint32_t x, y;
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

// The castle of another living clan nearest to `home`.
uint32_t NearestForeignCastle(const ScenarioWorld& w, uint32_t home, uint32_t clan) {
    const int hx = int(w.holdings.Get(home, holding::kMapX)), hy = int(w.holdings.Get(home, holding::kMapY));
    uint32_t best = kNone;
    int bestDistance = 1 << 30;
    for (uint32_t h = 0; h < kWorldHoldings; ++h) {
        const uint32_t owner = w.holdings.Get(h, holding::kOwner);
        if ((w.holdings.Get(h, holding::kFlags) & 3) == kTown || owner >= kWorldClans || owner == clan) continue;
        if (w.clans.Get(owner, clan::kHead) == kNone) continue;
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

// The player, lord of another castle of his clan, holds it with six
// officers of the clan beside him; the nearest foreign clan's army lays
// siege to it.
std::vector<uint8_t> DefenceSaveImage(uint32_t seed) {
    const StaticWorld world = GenerateStaticWorld(seed);
    ScenarioWorld w = GenerateScenario(0, seed);
    // The first clan, from the historical head's, with a castle besides its
    // head's seat.
    const uint32_t first = w.officers.Get(kHistoricalHead, officer::kClan);
    uint32_t clan = first, head = kHistoricalHead, castle = kNone;
    for (uint32_t n = 0; n < kWorldClans && castle == kNone; ++n) {
        const uint32_t c = (first + n) % kWorldClans;
        const uint32_t h0 = w.clans.Get(c, clan::kHead);
        if (h0 >= kWorldOfficers) continue;
        const uint32_t seat = w.officers.Get(h0, officer::kResidence);
        for (uint32_t h = 0; h < kWorldHoldings && castle == kNone; ++h)
            if (h != seat && w.holdings.Get(h, holding::kOwner) == c &&
                (w.holdings.Get(h, holding::kFlags) & 3) != kTown)
                castle = h, clan = c, head = h0;
    }
    if (castle == kNone) castle = w.officers.Get(head, officer::kResidence);
    w.holdings.Put(castle, holding::kLord, 0);
    w.holdings.Put(castle, holding::kSoldiers, 1200);

    const uint32_t status = w.persons.Get(0, person::kStatus);
    w.persons.Put(0, person::kStatus, (status & ~(0x1Fu | kInArmy)) | kRankSamuraiGeneral | kAppeared | kAcquainted);
    w.officers.Put(0, officer::kClan, clan);
    w.officers.Put(0, officer::kSuperior, head);
    w.officers.Put(0, officer::kResidence, castle);
    w.officers.Put(0, officer::kMissionKind, kNone);
    w.officers.Put(0, officer::kMerit, 3000);
    // The garrison: officers of the clan, then retainers of other clans who
    // neither head a clan nor hold a castle, taken into it.
    auto holdsCastle = [&](uint32_t o) {
        for (uint32_t h = 0; h < kWorldHoldings; ++h)
            if (w.holdings.Get(h, holding::kLord) == o || w.holdings.Get(h, holding::kDeputy) == o) return true;
        return false;
    };
    uint32_t garrison = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (uint32_t o = 1; o < kWorldOfficers && garrison < kDefenceOfficers; ++o) {
            const uint32_t rank = w.persons.Get(o, person::kStatus) & 0x1F;
            const uint32_t of = w.officers.Get(o, officer::kClan);
            if (o == head || rank == 0 || rank >= 8 || w.officers.Get(o, officer::kResidence) == castle) continue;
            if (pass == 0 ? of != clan
                          : of == clan || of >= kWorldClans || w.clans.Get(of, clan::kHead) == o || holdsCastle(o))
                continue;
            w.persons.Put(o, person::kStatus, (w.persons.Get(o, person::kStatus) & ~kInArmy) | kAppeared);
            w.officers.Put(o, officer::kClan, clan);
            w.officers.Put(o, officer::kSuperior, head);
            w.officers.Put(o, officer::kResidence, castle);
            w.officers.Put(o, officer::kMissionKind, kNone);
            ++garrison;
        }

    const uint32_t enemySeat = NearestForeignCastle(w, castle, clan);
    const uint32_t enemy = w.holdings.Get(enemySeat, holding::kOwner);
    const uint32_t general = w.holdings.Get(enemySeat, holding::kLord);
    const uint32_t leader = general < kWorldOfficers ? general : w.clans.Get(enemy, clan::kHead);
    SetInArmy(w, leader);
    TableImage armies = QuietArmies();
    March(armies, kBattleSaveEnemyArmy, enemy, enemySeat, leader, kBattleSaveTroops, FreeLandBeside(world, w, castle));
    armies.Put(kBattleSaveEnemyArmy, army::kTarget, castle);
    armies.Put(kBattleSaveEnemyArmy, army::kState, kPhaseSiege);
    // Army 0 without troops: the battle is the siege of the army it names.
    armies.Put(0, army::kClan, clan);
    armies.Put(0, army::kTarget, kBattleSaveEnemyArmy);

    TableImage game = SaveGameState(0, castle, kSceneBattle, 30);
    game.Put(0, game_state::kPlace, kSceneMap);
    return AssembleSave(game, SavePlayer(), world, w, armies);
}

}  // namespace

std::vector<uint8_t> BattleSaveImage(BattleSave which, uint32_t seed) {
    if (which == BattleSave::kDefence) return DefenceSaveImage(seed);
    const uint32_t mode = which == BattleSave::kSiegeFree ? 1 : 0;
    const StaticWorld world = GenerateStaticWorld(seed);
    ScenarioWorld w = GenerateScenario(mode, seed);
    const uint32_t lord = mode == 0 ? kHistoricalHead : kLordMode1;
    const uint32_t clan = w.officers.Get(lord, officer::kClan);
    const uint32_t home = w.officers.Get(lord, officer::kResidence);
    w.clans.Put(clan, clan::kHead, lord);

    // The player, a samurai general of the clan, leads its army.
    const uint32_t status = w.persons.Get(0, person::kStatus);
    w.persons.Put(0, person::kStatus, (status & ~0x1Fu) | kRankSamuraiGeneral);
    SetInArmy(w, 0);
    w.officers.Put(0, officer::kClan, clan);
    w.officers.Put(0, officer::kSuperior, lord);
    w.officers.Put(0, officer::kResidence, home);
    w.officers.Put(0, officer::kMissionKind, kNone);
    w.officers.Put(0, officer::kMerit, 3000);

    const uint32_t target = NearestForeignCastle(w, home, clan);
    const uint32_t enemy = w.holdings.Get(target, holding::kOwner);
    const Cell before = FreeLandBeside(world, w, target);
    TableImage armies = QuietArmies();
    March(armies, 0, clan, home, 0, kBattleSaveTroops, before);
    armies.Put(0, army::kTarget, target);
    if (which == BattleSave::kField) {
        const uint32_t general = w.holdings.Get(target, holding::kLord);
        const uint32_t leader = general < kWorldOfficers ? general : w.clans.Get(enemy, clan::kHead);
        SetInArmy(w, leader);
        March(armies, kBattleSaveEnemyArmy, enemy, target, leader, kBattleSaveEnemyTroops,
              {w.holdings.Get(target, holding::kMapX), w.holdings.Get(target, holding::kMapY)});
        armies.Put(kBattleSaveEnemyArmy, army::kTarget, 0);
        armies.Put(0, army::kTarget, kBattleSaveEnemyArmy);
        armies.Put(0, army::kState, kPhaseField | 1u << kDayActionShift);
        armies.Put(kBattleSaveEnemyArmy, army::kState, kPhaseField);
    } else {
        armies.Put(0, army::kState, kPhaseSiege);
        w.holdings.Put(target, holding::kSoldiers, 1500);
    }

    TableImage game = SaveGameState(mode, home, kSceneBattle, 30);
    game.Put(0, game_state::kPlace, kSceneMap);
    return AssembleSave(game, SavePlayer(), world, w, armies);
}

}  // namespace datakit
