// The rules of domestic work as pure functions: requirements, points by
// level and draw, a period's effect on a town with its caps and messages,
// the merit of the assignees, and conscription.
#include <gtest/gtest.h>

#include "lord/work_rules.h"
#include "world/game_state.h"

namespace {

// Every skill not named in the list stays at 0, because the array is value-initialised before the
// pairs are written. If a skill is named twice, the later level wins.
SkillLevels Levels(std::initializer_list<std::pair<uint32_t, uint32_t>> set) {
    SkillLevels l{};
    for (auto [skill, level] : set) l[skill] = level;
    return l;
}

// Two separate gates are checked: WorkTechniqueMet compares an officer's levels with a row's
// demands, and WorkRowUnlocked looks only at story values. Neither stands in for the other.
TEST(WorkRules, RequirementsAreTheTestedOnesAndRowsUnlockByStoryValue) {
    EXPECT_EQ(WorkRowCount(WORK_MINING), 5u);
    // An index beyond the categories counts as having no rows, so a loop over its rows does
    // nothing.
    EXPECT_EQ(WorkRowCount(8), 0u);
    EXPECT_EQ(WorkTechniqueCost(WORK_FARMING, 4), 2000u);
    EXPECT_EQ(WorkTechniqueCost(WORK_MINING, 5), 0u);  // past the category's rows
    // Farming row 7 shows "开2算2" and asks arithmetic 1.
    EXPECT_STREQ(WorkTechniqueSkills[WORK_FARMING][7], "开2算2");
    EXPECT_TRUE(WorkTechniqueMet(WORK_FARMING, 7, Levels({{SKILL_DEVELOPMENT, 2}, {SKILL_ARITHMETIC, 1}})));
    // Each skill is compared on its own. Arithmetic 3 cannot make up for the missing development
    // level, although the sum of 4 is above the 3 that the row asks in total.
    EXPECT_FALSE(WorkTechniqueMet(WORK_FARMING, 7, Levels({{SKILL_DEVELOPMENT, 1}, {SKILL_ARITHMETIC, 3}})));
    EXPECT_TRUE(WorkTechniqueMet(WORK_FARMING, 0, SkillLevels{}));
    // Development alone is not enough here, since this row asks a level of fortification as well.
    EXPECT_FALSE(WorkTechniqueMet(WORK_FARMING, 3, Levels({{SKILL_DEVELOPMENT, 1}})));
    EXPECT_TRUE(WorkTechniqueMet(WORK_TRAINING, 3, Levels({{SKILL_MUSKETRY, 1}})));
    EXPECT_FALSE(WorkTechniqueMet(WORK_TRAINING, 3, Levels({{SKILL_MARTIAL_ARTS, 3}})));

    // Story values live in the global game state, so they are cleared first; a value left by
    // another test would open a row that is expected to be locked.
    for (uint32_t v = 100; v <= 113; ++v) GameStateSetStoryValue(v, 0);
    EXPECT_TRUE(WorkRowUnlocked(WORK_FARMING, 4));
    EXPECT_FALSE(WorkRowUnlocked(WORK_FARMING, 5));
    EXPECT_FALSE(WorkRowUnlocked(WORK_SABOTAGE, 5));
    // Values 100 and 113 are the two ends of the range: 100 opens row 5 of farming and 113 row 5
    // of sabotage. Farming row 6 has to stay shut, which shows that one value opens one row and
    // not the whole tail.
    GameStateSetStoryValue(100, 1);
    GameStateSetStoryValue(113, 1);
    EXPECT_TRUE(WorkRowUnlocked(WORK_FARMING, 5));
    EXPECT_FALSE(WorkRowUnlocked(WORK_FARMING, 6));
    EXPECT_TRUE(WorkRowUnlocked(WORK_SABOTAGE, 5));
    // Put back to 0 because the state outlives this test.
    GameStateSetStoryValue(100, 0);
    GameStateSetStoryValue(113, 0);
}

// The draw is passed in as an argument, so no random seed is needed. For example, farming row 4
// with development 2 and fortification 1 gives (2 + 1 + 1) × (1800 + 200) = 8000.
TEST(WorkRules, PointsAreTheSkillsPlusOneTimesBaseAndDraw) {
    struct Case {
        uint32_t category, row;
        SkillLevels levels;
        uint32_t draw, points, divisor;
    } const cases[] = {
        {WORK_FARMING, 0, {}, 0, 700, 50},
        {WORK_FARMING, 0, Levels({{SKILL_DEVELOPMENT, 3}}), 100, 3200, 50},
        {WORK_FARMING, 4, Levels({{SKILL_DEVELOPMENT, 2}, {SKILL_FORTIFICATION, 1}}), 200, 8000, 200},
        {WORK_TOWN, 7, Levels({{SKILL_ARITHMETIC, 2}, {SKILL_ELOQUENCE, 2}}), 120, 2850, 15},
        {WORK_MINING, 4, Levels({{SKILL_DEVELOPMENT, 3}}), 0, 7200, 30},
        {WORK_PUBLIC_ORDER, 2, Levels({{SKILL_ARITHMETIC, 1}}), 50, 2100, 60},
        {WORK_LAND_SURVEY, 6, Levels({{SKILL_ARITHMETIC, 2}}), 500, 7500, 50},
        {WORK_SABOTAGE, 5, Levels({{SKILL_NINJUTSU, 2}}), 0, 5400, 60},
        {WORK_TRAINING, 5, Levels({{SKILL_TACTICS, 1}, {SKILL_MARTIAL_ARTS, 3}}), 10, 620, 15},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WorkTechniquePoints(c.category, c.row, c.levels, c.draw), c.points) << c.category << "/" << c.row;
        // The divisor belongs to the row and not to the officer: farming row 0 keeps 50 whatever
        // the levels, while row 4 has 200.
        EXPECT_EQ(WorkTechniqueDivisor(c.category, c.row), c.divisor) << c.category << "/" << c.row;
    }
    // The spread is one more than the largest draw in the cases above: 200 for farming row 4, 500
    // for the land survey.
    EXPECT_EQ(WorkTechniqueSpread(WORK_FARMING, 4), 201u);
    EXPECT_EQ(WorkTechniqueSpread(WORK_LAND_SURVEY, 5), 501u);
}

// Town values before, then the effect, the message, slot 0 and the value after.
TEST(WorkRules, APeriodChangesTheTownInProportionToItsDaysUpToTheCaps) {
    // The effect is points × days / 30, divided by the category's own rate and then capped.
    // Farming with 9000 points over 10 days gives 3000, and at 1000 points a step that is 3.
    // Castle building also divides by scale + 1: 60000 / 250 / 4 = 60 at scale 3, where the
    // defence is capped at 4 × 50 = 200.
    struct Case {
        const char* what;
        uint32_t category;
        WorkTown town;
        uint32_t points, days;
        uint32_t effect, message;
        int32_t slot;
        // A pointer to member lets a single loop check whichever town value the category changes.
        uint32_t WorkTown::*field;
        uint32_t after;
    } const cases[] = {
        {"farming, 10 days",
         WORK_FARMING,
         {.riceYield = 50, .riceYieldMax = 100},
         9000,
         10,
         3,
         70,
         3000,
         &WorkTown::riceYield,
         53},
        {"farming at its maximum",
         WORK_FARMING,
         {.riceYield = 99, .riceYieldMax = 100},
         90000,
         30,
         1,
         70,
         1000,
         &WorkTown::riceYield,
         100},
        {"commerce", WORK_TOWN, {.commerce = 40}, 6000, 30, 6, 73, 6, &WorkTown::commerce, 46},
        {"commerce near 250", WORK_TOWN, {.commerce = 248}, 60000, 30, 2, 71, 2, &WorkTown::commerce, 250},
        {"mine to its maximum", WORK_MINING, {.mine = 10, .mineMax = 12}, 90000, 30, 2, 71, 2, &WorkTown::mine, 12},
        {"castle building, scale 3",
         WORK_CASTLE_BUILDING,
         {.scale = 3, .defence = 100},
         60000,
         30,
         60,
         74,
         60,
         &WorkTown::defence,
         160},
        {"castle building, scale 3 capped at 200",
         WORK_CASTLE_BUILDING,
         {.scale = 3, .defence = 180},
         60000,
         30,
         20,
         74,
         20,
         &WorkTown::defence,
         200},
        {"castle building, a fort divides by 1",
         WORK_CASTLE_BUILDING,
         {.scale = 0, .defence = 0},
         3000,
         30,
         12,
         72,
         12,
         &WorkTown::defence,
         12},
        {"support stops at 98 stored",
         WORK_PUBLIC_ORDER,
         {.support = 95},
         300000,
         30,
         3,
         71,
         3,
         &WorkTown::support,
         98},
        {"land survey",
         WORK_LAND_SURVEY,
         {.riceYield = 100, .riceYieldMax = 100},
         15000,
         30,
         30,
         73,
         30000,
         &WorkTown::riceYield,
         130},
        {"training", WORK_TRAINING, {.soldiers = 2000, .training = 10}, 3000, 30, 60, 72, 60, &WorkTown::training, 70},
        {"training without soldiers",
         WORK_TRAINING,
         {.soldiers = 0, .training = 10},
         3000,
         30,
         0,
         70,
         1,
         &WorkTown::training,
         10},
    };
    for (const Case& c : cases) {
        // WorkResultOf changes the town it is given, so each case works on a copy.
        WorkTown town = c.town;
        const WorkOutcome out = WorkResultOf(c.category, town, c.points, c.days);
        EXPECT_EQ(out.effect, c.effect) << c.what;
        EXPECT_EQ(out.message, c.message) << c.what;
        // Slot 0 is the number for the report and not always the effect: farming and the land
        // survey give it in thousands, and training without soldiers gives 1 for an effect of 0.
        EXPECT_EQ(out.slots[0], c.slot) << c.what;
        // The result is the effect, but at least 1, so a period that achieved nothing still
        // reports a non-zero result.
        EXPECT_EQ(out.result, c.effect == 0 ? 1u : c.effect) << c.what;
        EXPECT_EQ(town.*c.field, c.after) << c.what;
    }
}

TEST(WorkRules, SabotageTakesEachStockByItsRowAndCountsTheDamage) {
    WorkTown town{.scale = 0, .defence = 50, .armyRice = 5000, .horses = 300, .guns = 100};
    // The index is the row. Row 0 is the watch, which strengthens the others; rows 1, 2 and 3 take
    // rice, horses and guns, and rows 4 and 5 together lower the defence.
    const uint32_t onlyRice[6] = {0, 1200, 0, 0, 0, 0};
    WorkOutcome out = WorkResultOf(WORK_SABOTAGE, town, 0, 30, onlyRice);
    // With no watch e is 1500, and scale 0 divides by 1: 1200 × 1500 / 2000 = 900.
    EXPECT_EQ(out.rice, 900u);
    EXPECT_EQ(town.armyRice, 4100u);
    EXPECT_EQ(out.message, 70u);
    EXPECT_EQ(out.slots[0], 900);
    // The value is the effect multiplied back by k, here 900 × 1; at scale 1 below, 5600 becomes
    // 11200.
    EXPECT_EQ(out.value, 900u);

    // Every row at scale 1 (k 2): the watch adds to e = v0 + 1500.
    town = {.scale = 1, .defence = 50, .armyRice = 100, .horses = 300, .guns = 100};
    const uint32_t all[6] = {500, 2000, 4000, 2000, 3000, 3000};
    out = WorkResultOf(WORK_SABOTAGE, town, 0, 30, all);
    EXPECT_EQ(out.rice, 100u);                                   // 2000 × 2000 / 2 / 2000 = 1000, the stock is 100
    EXPECT_EQ(out.horses, 300u);                                 // 4000 × 2000 / 2 / 10000 = 400 > 300
    EXPECT_EQ(out.guns, 100u);                                   // 2000 × 2000 / 2 / 20000 = 100
    EXPECT_EQ(out.defence, 40u);                                 // 6000 × 2000 / 2 / 150000 = 40
    EXPECT_EQ(out.effect, 100u + 10 * 100 + 75 * 40 + 5 * 300);  // 5600
    EXPECT_EQ(out.value, 11200u);
    EXPECT_EQ(out.message, 73u);  // 5600 / 1500
    EXPECT_EQ(town.horses, 0u);
    EXPECT_EQ(town.defence, 10u);

    // Nobody in rows 1-5 takes nothing: result 1, message 70.
    town = {.armyRice = 5000};
    // The watch is only a factor on the other rows, so 900 points there multiply nothing.
    const uint32_t watchOnly[6] = {900, 0, 0, 0, 0, 0};
    out = WorkResultOf(WORK_SABOTAGE, town, 0, 30, watchOnly);
    EXPECT_EQ(out.effect, 0u);
    EXPECT_EQ(out.result, 1u);
    EXPECT_EQ(out.message, 70u);
    EXPECT_EQ(town.armyRice, 5000u);
}

// Merit is (weight - 1) × result × days / 60, rounded down: weight 3, result 60 and 30 days give 2
// × 60 × 30 / 60 = 60.
TEST(WorkRules, MeritNeverFallsBelowNothingAndConscriptionCountsRecruits) {
    EXPECT_EQ(WorkMeritGain(0, 100, 30), 0u);  // weight 0 would give a negative gain
    EXPECT_EQ(WorkMeritGain(1, 100, 30), 0u);
    EXPECT_EQ(WorkMeritGain(3, 60, 30), 60u);
    EXPECT_EQ(WorkMeritGain(2, 61, 10), 10u);

    EXPECT_EQ(ConscriptedSoldiers(100, 50, 1), 20u);
    EXPECT_EQ(ConscriptedSoldiers(250, 250, 3), 500u);
    // A small yield rounds down to no recruits at all, not up to one.
    EXPECT_EQ(ConscriptedSoldiers(4, 50, 0), 0u);
    EXPECT_EQ(ConscriptedTraining(20, 2, 50, 980), 50u);  // (20 × 2 × 33 + 50 × 980) / 1000
    EXPECT_EQ(ConscriptedTraining(10, 3, 0, 0), 99u);
    // No recruits and no soldiers would make the divisor of the average 0, so this case must
    // answer 0 without dividing.
    EXPECT_EQ(ConscriptedTraining(0, 3, 0, 0), 0u);
}

}  // namespace
