/*
 * Makes each work save from a council save: the base image is split into tables, the player is
 * given a mission, money and retainers in the chosen town, and the tables are joined again. BaseOf
 * picks the base for both WorkSaveTown and WorkSaveImage, so the town and the world it is written
 * into come from the same slot and seed. Slots 0, 8 and 9 get extra changes at the end. The slot
 * number indexes kWorkKinds unchecked and must stay below kWorkSaveCount.
 */
#include "tools/datakit/work_saves.h"

#include "tools/datakit/council_saves.h"
#include "tools/datakit/layouts.h"
#include "tools/datakit/save_image.h"

namespace datakit {
namespace {

constexpr uint32_t kNone = 255;
constexpr uint32_t kTownScene = 21;
constexpr uint32_t kMissionDays = 60;
constexpr uint32_t kSabotageSlot = 6;
constexpr uint32_t kConscriptionBudget = 1500;
// Mission kind by slot; 0 and 9 share kind 12 and differ only in the extras. A new slot needs an
// entry here, or its kind would be 0.
constexpr uint8_t kWorkKinds[kWorkSaveCount] = {12, 13, 14, 15, 17, 18, 19, 27, 26, 12};

// Status word bits of a person (rank in bits 0-4).
constexpr uint32_t kAppeared = 1u << 10;
constexpr uint32_t kAcquainted = 1u << 11;
constexpr uint32_t kInArmy = 1u << 12;
constexpr uint32_t kOnMission = 1u << 13;

// Skill levels, two bits each from arithmetic (bit 0) to tactics: level 3
// in the ten skills the techniques ask for, and level 1 in the first four.
constexpr uint32_t kEverySkill = 0xFFF0FF;
constexpr uint32_t kFirstSkills = 0x55;

CouncilSave BaseOf(uint32_t n) {
    // Sabotage needs a clan that has a target castle, hence the war base for that slot alone.
    return n == kSabotageSlot ? CouncilSave::kHistoricalWar : CouncilSave::kHistoricalGuard;
}

}  // namespace

std::vector<uint32_t> WorkSaveRetainers(uint32_t seed) {
    std::vector<uint32_t> seats = CouncilSeatOfficers(0, seed);
    // The order matters as well as the number: WorkSaveImage leaves the last one kept without
    // skills.
    if (seats.size() > kWorkSaveRetainers) seats.resize(kWorkSaveRetainers);
    return seats;
}

uint32_t WorkSaveTown(uint32_t n, uint32_t seed) {
    SaveTables t = SplitSave(CouncilSaveImage(BaseOf(n), seed));
    const uint32_t clan = t.officers.Get(0, officer::kClan);
    // Sabotage is done in the enemy castle the clan marches on.
    if (n == kSabotageSlot && t.clans.Get(clan, clan::kTarget) < kWorldHoldings)
        return t.clans.Get(clan, clan::kTarget);
    return t.officers.Get(0, officer::kResidence);
}

std::vector<uint8_t> WorkSaveImage(uint32_t n, uint32_t seed) {
    const std::vector<uint8_t> base = CouncilSaveImage(BaseOf(n), seed);
    SaveTables t = SplitSave(base);
    const uint32_t clan = t.officers.Get(0, officer::kClan);
    const uint32_t town = WorkSaveTown(n, seed);

    // The player arrives in the town with his mission.
    const uint32_t rank = t.persons.Get(0, person::kStatus) & 0x1F;
    // The word is written afresh from the rank, so other old status bits are dropped.
    t.persons.Put(0, person::kStatus, rank | kAppeared | kAcquainted | kOnMission);
    t.officers.Put(0, officer::kMissionKind, kWorkKinds[n]);
    t.officers.Put(0, officer::kMissionTarget, town);
    t.officers.Put(0, officer::kMissionDays, kMissionDays);
    t.officers.Put(0, officer::kMissionResult, 0);
    t.officers.Put(0, officer::kSkills, kFirstSkills);
    const uint32_t budget = n == kWorkSaveConscription ? kConscriptionBudget : kWorkSaveBudget;
    // The sum goes in byte by byte, lowest first: 5000 (0x1388) is stored as 88 13 00 00.
    for (uint32_t i = 0; i < 4; ++i) t.player.PutByte(0, player::kOrderValues, i, uint8_t(budget >> (8 * i)));
    const std::vector<uint32_t> retainers = WorkSaveRetainers(seed);
    for (size_t i = 0; i < retainers.size(); ++i) {
        const uint32_t o = retainers[i];
        // Sets rank 2 and clears whatever army or mission bits the officer had in the base.
        t.persons.Put(o, person::kStatus, 2 | kAppeared | kAcquainted);
        t.officers.Put(o, officer::kClan, clan);
        t.officers.Put(o, officer::kSuperior, 0);
        t.officers.Put(o, officer::kFaction, kNone);
        // Of four retainers, indexes 0 to 2 get every skill and index 3 none.
        t.officers.Put(o, officer::kSkills, i + 1 < retainers.size() ? kEverySkill : 0);
    }

    t.game.Put(0, game_state::kCurrentTown, town);
    t.game.Put(0, game_state::kLastTown, town);
    t.game.Put(0, game_state::kPlace, kTownScene);
    t.game.Put(0, game_state::kScene, kTownScene);
    t.game.Put(0, game_state::kDutyCountdown, 40);
    t.game.Put(0, game_state::kWorkDays, 0);
    if (n == 0)  // story values 100-113: two bits each, four to a byte from byte 25
        for (uint32_t v = 100; v <= 113; ++v) {
            // Value 100 lies in byte 25 at shift 0, value 113 in byte 28 at shift 2. The OR keeps
            // the neighbours that share the byte.
            const uint32_t byte = v / 4, shift = 2 * (v % 4);
            t.game.PutByte(0, game_state::kStoryValues, byte,
                           uint8_t(t.game.GetByte(0, game_state::kStoryValues, byte) | 1u << shift));
        }
    if (n == kWorkSaveConscription) {
        t.holdings.Put(town, holding::kCommerce, 100);
        t.holdings.Put(town, holding::kPopulation, 50);
    }
    if (n == kWorkSaveEnemyArmy) {
        // The nearest castle's clan sends an army beside the town.
        uint32_t enemy = kNone;
        // Takes the lowest-numbered other clan that has a head and whose relation byte towards the
        // player's clan has its low two bits 0; distance plays no part. A byte of 4 qualifies, 5
        // does not.
        for (uint32_t c = 0; c < kWorldClans && enemy == kNone; ++c)
            if (c != clan && t.clans.Get(c, clan::kHead) != kNone &&
                (t.clans.GetByte(c, clan::kRelations, clan) & 0x03) == 0)
                enemy = c;
        const uint32_t a = kWorkSaveEnemyArmySlot;
        const uint32_t commander = t.clans.Get(enemy, clan::kHead);
        t.armies.Put(a, army::kOrder, 3);
        t.armies.Put(a, army::kClan, enemy);
        t.armies.Put(a, army::kHome, t.officers.Get(commander, officer::kResidence));
        t.armies.Put(a, army::kTroops, 800);
        t.armies.Put(a, army::kRice, 2000);
        t.armies.Put(a, army::kMorale, 60);
        t.armies.Put(a, army::kTarget, town);
        // One cell further on both axes puts the army diagonally beside the town, not on it.
        t.armies.Put(a, army::kMapX, t.holdings.Get(town, holding::kMapX) + 1);
        t.armies.Put(a, army::kMapY, t.holdings.Get(town, holding::kMapY) + 1);
        t.armies.Put(a, army::kState, 3);
        t.armies.PutByte(a, army::kCommanders, 0, uint8_t(commander));
        // His status must agree with the army record that names him commander; the OR keeps his
        // rank.
        t.persons.Put(commander, person::kStatus, t.persons.Get(commander, person::kStatus) | kInArmy);
    }
    return JoinSave(t, base);
}

}  // namespace datakit
