/*
 * Holds the lesson rules as small functions over the world records: who may learn, what a day
 * costs and gains, and which army endangers a town. Results come back as plain values, and
 * AddSkillProgressCapped alone writes state here. Skill levels run 0 to 3, with 3 the top.
 */
#include "town/lessons.h"

#include <algorithm>

#include "world/army.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/player_state.h"

namespace {

constexpr uint32_t kSmallGainCap = 97;
constexpr uint32_t kTopLevel = 3;
constexpr uint32_t kLessonFees[kTopLevel] = {1, 5, 50};
constexpr uint32_t kHostLessonSkills[] = {SKILL_FORTIFICATION, SKILL_ELOQUENCE, SKILL_SCHEMING, SKILL_TACTICS};
constexpr uint32_t kNoArmy = 255;

uint32_t Distance(uint32_t a, uint32_t b) { return a > b ? a - b : b - a; }

}  // namespace

// The group bounds are tested in ascending order, so each test relies on the one before having
// failed.
uint32_t CanTeach(uint32_t person, uint32_t skill) {
    if (skill >= SKILL_COUNT) return 0;
    const uint32_t level = OfficerGetSkill(person, skill);
    if (level >= kTopLevel) return 0;
    // The group rules of the officer record; at ability 6 a level of 2 is the
    // last one taught, as in every other place that asks.
    if (skill <= SKILL_DEVELOPMENT) return OfficerIsDomesticSkillLearnable(person, skill, level);
    if (skill <= SKILL_TEA_CEREMONY) return OfficerIsDiplomacySkillLearnable(person, skill, level);
    return OfficerIsWarSkillLearnable(person, skill, level);
}

uint32_t AddSkillProgressCapped(uint32_t skill, uint32_t n) {
    if (skill >= SKILL_COUNT) return 0;
    const uint32_t progress = PlayerStateGetSkillProgress(skill);
    // Progress at 97 or above is returned unchanged, never lowered. Below it, 95 + 4 stops at 97.
    if (progress >= kSmallGainCap) return progress;
    return PlayerStateSetSkillProgress(skill, std::min(progress + n, kSmallGainCap));
}

// Levels past 2 are charged as level 2, which keeps the index inside the table.
uint32_t LessonFee(uint32_t level) { return kLessonFees[std::min(level, kTopLevel - 1)]; }

// Gains halve roughly with each level: draw 2 gives 9 at level 0, 5 at level 1 and 3 at level 2.
// From level 3 on the draw alone remains.
uint32_t LessonDailyGain(uint32_t level, uint32_t draw) {
    return draw + (1u << (kTopLevel - std::min(level, kTopLevel))) - 1;
}

uint32_t HostLessonSkill(uint32_t lesson) {
    // A lesson below 12 wraps to a huge unsigned value, fails the bound and gives SKILL_COUNT.
    const uint32_t i = lesson - FIRST_HOST_LESSON;
    return i < std::size(kHostLessonSkills) ? kHostLessonSkills[i] : SKILL_COUNT;
}

bool ArmyThreatensTown(uint32_t army, uint32_t town) {
    if (!ArmyIdValid(army) || !ArmyIsActive(army) || !HoldingIdValid(town)) return false;
    // Diagonal neighbours and the town's own cell count as near.
    if (Distance(ArmyGetX(army), HoldingGetMapX(town)) > 1 || Distance(ArmyGetY(army), HoldingGetMapY(town)) > 1)
        return false;
    const uint32_t owner = HoldingGetOwnerClan(town);
    const uint32_t clan = ArmyGetClan(army);
    if (clan == owner) return false;
    // A town without a valid owner clan is threatened by any army near it; the test also keeps an
    // invalid id out of ClanGetRelation.
    return !ClanIdValid(owner) || ClanGetRelation(clan, owner) == 0;
}

uint32_t FindHostileArmyAtTown() {
    const uint32_t army = ArmyFindInPhase3();
    if (!ArmyIdValid(army) || !ArmyThreatensTown(army, GameStateGetCurrentTown())) return kNoArmy;
    return army;
}
