/*
 * Builds the siege by altering the enemy-army slot of the work saves: the finished image is split
 * into tables, a few fields change, and the tables are joined again with the same base. The town
 * comes from the saved game state and the army from a fixed slot, so both must agree with what
 * WorkSaveImage writes.
 */
#include "tools/datakit/town_siege_saves.h"

#include "tools/datakit/layouts.h"
#include "tools/datakit/save_image.h"

namespace datakit {
namespace {

constexpr uint32_t kMissionTour = 35;  // 巡视领地
constexpr uint32_t kTourDays = 20;
constexpr uint32_t kOnMission = 1u << 13;

}  // namespace

std::vector<uint8_t> TownSiegeSaveImage(uint32_t, uint32_t seed) {
    const std::vector<uint8_t> base = WorkSaveImage(kWorkSaveEnemyArmy, seed);
    SaveTables t = SplitSave(base);
    const uint32_t town = t.game.Get(0, game_state::kCurrentTown);
    const uint32_t head = t.clans.Get(t.officers.Get(0, officer::kClan), clan::kHead);
    // The head tours his lands; the player keeps the castle.
    if (head < kWorldOfficers && t.officers.Get(head, officer::kResidence) == town) {
        // Only a head who lives in this town is sent away; one seated elsewhere keeps his mission.
        t.officers.Put(head, officer::kMissionKind, kMissionTour);
        t.officers.Put(head, officer::kMissionDays, kTourDays);
        t.persons.Put(head, person::kStatus, t.persons.Get(head, person::kStatus) | kOnMission);
    }
    t.holdings.Put(town, holding::kDeputy, 0);
    // The army comes from its commander's castle, in strength.
    const uint32_t a = kTownSiegeArmySlot;
    const uint32_t leader = t.armies.GetByte(a, army::kCommanders, 0);
    if (leader < kWorldOfficers) t.armies.Put(a, army::kHome, t.officers.Get(leader, officer::kResidence));
    // Replaces the 800 men and 2000 rice of the work save with 1500 and 15000.
    t.armies.Put(a, army::kTroops, kTownSiegeArmyTroops);
    t.armies.Put(a, army::kRice, 10 * kTownSiegeArmyTroops);
    return JoinSave(t, base);
}

std::vector<std::vector<uint8_t>> TownSiegeSet(uint32_t seed) {
    std::vector<std::vector<uint8_t>> images;
    for (uint32_t n = 0; n < kTownSiegeSaveCount; ++n) images.push_back(TownSiegeSaveImage(n, seed));
    return images;
}

}  // namespace datakit
