#include "town/lessons.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/world/map_fixture.h"
#include "world/game_state.h"
#include "world/player_state.h"

namespace {

constexpr uint32_t kTown = 4;
constexpr uint32_t kOwner = 2;
constexpr uint32_t kEnemy = 5;
constexpr uint32_t kArmy = 3;

class LessonRules : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        std::memset(GameStateBytes().data(), 0, GameStateBytes().size());
        std::memset(PlayerStateBytes().data(), 0, PlayerStateBytes().size());
        MakeOfficer(0, kOwner);
        Land(0, 0, 30, 30, 1);
        PlaceHolding(kTown, 10, 10, HOLDING_CASTLE, kOwner);
        GameStateSetCurrentTown(kTown);
    }
    static void Skills(std::initializer_list<uint32_t> levels) {
        uint32_t s = 0;
        for (uint32_t level : levels) OfficerSetSkill(0, s++, level);
    }
};

TEST_F(LessonRules, CanTeachByAbilityAndGroup) {
    struct Case {
        uint32_t domestic, diplomacy, military;
        std::initializer_list<uint32_t> skills;  // 0-11
        uint32_t skill, expected;
    } cases[] = {
        // Level 3: nothing left, whatever the ability.
        {9, 9, 9, {3}, 0, 0},
        {9, 9, 9, {2}, 0, 1},
        // 8: up to 3 while no skill of the group is at 3.
        {8, 0, 0, {2, 0, 0}, 0, 1},
        {8, 0, 0, {2, 3, 0}, 0, 0},
        {8, 0, 0, {1, 3, 0}, 0, 1},
        // 7: up to level 2.
        {7, 0, 0, {1}, 0, 1},
        {7, 0, 0, {2}, 0, 0},
        // 6: while the group is below 2, up to level 2; otherwise only the first level.
        {6, 0, 0, {1, 1, 2}, 0, 0},
        {6, 0, 0, {0, 1, 2}, 0, 1},
        {6, 0, 0, {1, 1, 1}, 0, 1},
        // 5: the first level only.
        {0, 5, 0, {0, 0, 0, 0}, 3, 1},
        {0, 5, 0, {0, 0, 0, 1}, 3, 0},
        // Below 5: a first level while the group is untouched.
        {0, 4, 0, {0, 0, 0, 0, 0, 0}, 5, 1},
        {0, 4, 0, {0, 0, 0, 0, 1, 0}, 5, 0},
        // Skill 1 and 3 belong to their own groups, not to the war rule.
        {9, 0, 0, {0, 2}, 1, 1},
        {0, 0, 9, {0, 2}, 1, 0},
        // Military: two war skills at a level count.
        {0, 0, 4, {0, 0, 0, 0, 0, 0, 1, 0}, 7, 1},
        {0, 0, 4, {0, 0, 0, 0, 0, 0, 1, 1}, 8, 0},
        {0, 0, 6, {0, 0, 0, 0, 0, 0, 2, 2}, 8, 1},
        {0, 0, 6, {0, 0, 0, 0, 0, 0, 2, 2, 1}, 8, 0},
    };
    for (const Case& c : cases) {
        for (uint32_t s = 0; s < SKILL_COUNT; ++s) OfficerSetSkill(0, s, 0);
        Skills(c.skills);
        OfficerSetDomestic(0, c.domestic);
        OfficerSetDiplomacy(0, c.diplomacy);
        OfficerSetMilitary(0, c.military);
        EXPECT_EQ(CanTeach(0, c.skill), c.expected)
            << "skill " << c.skill << " abilities " << c.domestic << c.diplomacy << c.military;
    }
}

// At military 6 with only one war skill at 2 the next level of that skill
// would be 3: the ability stops it at 2, as everywhere else.
TEST_F(LessonRules, CanTeachMilitarySixStopsAtTwo) {
    OfficerSetMilitary(0, 6);
    OfficerSetMartialArtsSkill(0, 2);
    EXPECT_EQ(CanTeach(0, SKILL_MARTIAL_ARTS), 0u);
    EXPECT_EQ(CanTeach(0, SKILL_HORSEMANSHIP), 1u);
    OfficerSetHorsemanshipSkill(0, 1);
    EXPECT_EQ(CanTeach(0, SKILL_HORSEMANSHIP), 1u);
    EXPECT_EQ(CanTeach(0, 12), 0u);
}

TEST_F(LessonRules, SmallGainsStopShortOfALevel) {
    PlayerStateSetSkillProgress(SKILL_ELOQUENCE, 90);
    EXPECT_EQ(AddSkillProgressCapped(SKILL_ELOQUENCE, 5), 95u);
    EXPECT_EQ(AddSkillProgress(SKILL_ELOQUENCE, 5), 97u);
    PlayerStateSetSkillProgress(SKILL_ELOQUENCE, 98);
    EXPECT_EQ(AddSkillProgress(SKILL_ELOQUENCE, 1), 98u);  // a lesson's progress is never taken back
    EXPECT_EQ(AddSkillProgressCapped(12, 5), 0u);
}

TEST(LessonFees, FeeAndDailyGainByLevel) {
    EXPECT_EQ(LessonFee(0), 1u);
    EXPECT_EQ(LessonFee(1), 5u);
    EXPECT_EQ(LessonFee(2), 50u);
    const uint32_t lowest[] = {7, 3, 1};
    for (uint32_t level = 0; level < 3; ++level)
        for (uint32_t draw = 0; draw < 3; ++draw) EXPECT_EQ(LessonDailyGain(level, draw), lowest[level] + draw);
    EXPECT_EQ(HostLessonSkill(12), SKILL_FORTIFICATION);
    EXPECT_EQ(HostLessonSkill(13), SKILL_ELOQUENCE);
    EXPECT_EQ(HostLessonSkill(14), SKILL_SCHEMING);
    EXPECT_EQ(HostLessonSkill(15), SKILL_TACTICS);
    EXPECT_EQ(HostLessonSkill(16), SKILL_COUNT);
}

TEST_F(LessonRules, HostileArmyNextToTheTown) {
    struct Case {
        uint32_t x, y, clan, relation;
        bool hostile;
    } cases[] = {
        {11, 11, kEnemy, 0, true},   // diagonal
        {9, 10, kEnemy, 0, true},    // beside
        {12, 10, kEnemy, 0, false},  // two cells off
        {11, 11, kEnemy, 1, false},  // allied
        {11, 11, kOwner, 0, false},  // the owner's own
    };
    for (const Case& c : cases) {
        MakeArmy(kArmy, c.clan, c.x, c.y, 500);
        ArmySetPhase(kArmy, 3);
        ClanSetRelation(kEnemy, kOwner, c.relation);
        EXPECT_EQ(ArmyThreatensTown(kArmy, kTown), c.hostile) << c.x << "," << c.y << " clan " << c.clan;
        EXPECT_EQ(FindHostileArmyAtTown(), c.hostile ? kArmy : 255u);
    }
    // A town without an owner has no friends.
    MakeArmy(kArmy, kEnemy, 11, 11, 500);
    HoldingSetOwnerClan(kTown, 255);
    EXPECT_TRUE(ArmyThreatensTown(kArmy, kTown));
    // An army not in phase 3 is not looked at.
    ArmySetPhase(kArmy, 0);
    EXPECT_EQ(FindHostileArmyAtTown(), 255u);
}

}  // namespace
