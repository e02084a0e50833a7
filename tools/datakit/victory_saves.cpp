/*
 * Sets up a one-sided field battle on top of BattleStart: it picks the nearest foreign castle,
 * marches the player's army before it, adds his generals, and places a weak army of the castle's
 * owner at that castle. The same target serves the march, the choice of enemy and the army's
 * position, so the two sides meet.
 */
#include "tools/datakit/victory_saves.h"

#include "tools/datakit/battle_save_start.h"
#include "tools/datakit/battle_saves.h"
#include "tools/datakit/layouts.h"

namespace datakit {
namespace {

constexpr uint32_t kMilitaryShift = 8, kAbilityMask = 0x0F;
constexpr uint32_t kRankMask = 0x1F;
constexpr uint32_t kInArmy = 1u << 12;

uint32_t Military(const ScenarioWorld& w, uint32_t o) {
    // The shift binds before the mask, so this is bits 8 to 11: 0x0735 gives 7.
    return w.officers.Get(o, officer::kAbilities) >> kMilitaryShift & kAbilityMask;
}

// The officer of the clan with the lowest military ability who is not its
// head and in no army; the head when there is none.
uint32_t WeakestOfficer(const ScenarioWorld& w, uint32_t clan) {
    // The head also stands for "none found yet": the first fitting officer replaces him even when
    // more able.
    uint32_t weakest = w.clans.Get(clan, clan::kHead);
    for (uint32_t o = 1; o < kWorldOfficers; ++o) {
        const uint32_t status = w.persons.Get(o, person::kStatus);
        if (w.officers.Get(o, officer::kClan) != clan || o == w.clans.Get(clan, clan::kHead)) continue;
        if ((status & kRankMask) == 0 || (status & kInArmy)) continue;
        // The strict comparison leaves the lowest id in place on a tie.
        if (weakest == w.clans.Get(clan, clan::kHead) || Military(w, o) < Military(w, weakest)) weakest = o;
    }
    return weakest;
}

std::vector<uint8_t> FieldVictorySave(uint32_t seed) {
    BattleStart b(0, seed);
    const uint32_t target = NearestForeignCastle(b.w, b.home, b.clan);
    b.MarchBefore(target);
    const std::vector<uint32_t> generals = b.Retainers(b.home, kVictorySaveGenerals);
    // Places count from 1, and the loop follows the list's own length, should it hold fewer than
    // four.
    for (size_t i = 0; i < generals.size(); ++i) b.Lead(0, uint32_t(i + 1), generals[i]);
    const uint32_t enemy = b.w.holdings.Get(target, holding::kOwner);
    b.EnemyArmy(enemy, target, WeakestOfficer(b.w, enemy), kVictorySaveEnemyTroops, CellOf(b.w, target));
    b.armies.Put(kBattleSaveEnemyArmy, army::kMorale, 30);
    b.armies.Put(kBattleSaveEnemyArmy, army::kTraining, 20);
    b.armies.Put(kBattleSaveEnemyArmy, army::kFatigue, 60);
    b.MeetsInField();
    return b.Save();
}

}  // namespace

std::vector<uint8_t> VictorySaveImage(VictorySave which, uint32_t seed) {
    switch (which) {
    case VictorySave::kField:
        return FieldVictorySave(seed);
    }
    // A value without a case gives an empty image, so kVictorySaveCount must grow together with
    // the enum and this switch.
    return {};
}

std::vector<std::vector<uint8_t>> VictorySet(uint32_t seed) {
    std::vector<std::vector<uint8_t>> images;
    for (uint32_t n = 0; n < kVictorySaveCount; ++n) images.push_back(VictorySaveImage(VictorySave(n), seed));
    return images;
}

}  // namespace datakit
