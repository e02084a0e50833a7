// The battle's arithmetic: strength and power tables, a melee's balance and
// its last survivor, merit's owners and cap, the withdrawal's chance, the
// daily rice, the list helpers and a property run of random actions.
#include "battle/battle_formulas.h"

#include <algorithm>

#include "battle/battle_grid.h"
#include "engine/random.h"
#include "tests/battle/battle_fixture.h"
#include "world/officer.h"

namespace {

using BattleFormulasTest = BattleTest;

// This number lies outside 20 to 29, the generals that other tests here hand out as 20 + u.
constexpr uint32_t kGeneral = 40;

// A unit standing at (x, y), facing the foe, with no general.
void PlaceUnit(uint32_t u, uint32_t type, uint32_t soldiers, int x, int y) {
    BattleUnitSetType(u, type);
    BattleUnitSetGeneral(u, BATTLE_NO_ID);
    BattleUnitSetCell(u, BattleCellAt(x, y));
    // Starting and present soldiers agree, so the unit begins at full strength. The random run
    // later uses the starting number as an upper bound.
    BattleUnitSetStartSoldiers(u, soldiers);
    BattleUnitSetSoldiers(u, soldiers);
    // The expected strengths and losses below rest on morale 60, fatigue 20 and training 40;
    // changing one of them here shifts those figures.
    BattleUnitSetMorale(u, 60);
    BattleUnitSetFatigue(u, 20);
    BattleUnitSetStatus(u, UNIT_READY);
}

// Every unit off the field but a (side 0) and d (side 1), face to face.
void Duel(uint32_t a, uint32_t d, uint32_t soldiers) {
    // With the other eight units off the field, no neighbour of either side can add support to the
    // two that fight.
    for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u) BattleUnitSetStatus(u, UNIT_NOT_DEPLOYED);
    PlaceUnit(a, UNIT_FOOT, soldiers, 2, 5);
    PlaceUnit(d, UNIT_FOOT, soldiers, 2, 4);
    BattleSideSetTraining(0, 40);
    BattleSideSetTraining(1, 40);
}

TEST_F(BattleFormulasTest, StrengthAndMeleePowerFollowTheirTables) {
    LoadWorld(0);
    OpenMap(BATTLE_MODE_FIELD);
    OfficerSetMartialArtsSkill(kGeneral, 2);
    OfficerSetMilitary(kGeneral, 5);
    // The first two rows show that the general adds 2 to the power and nothing to the strength.
    // Strength scales with soldiers and is cut to a whole number: 1690 for 1000 men gives 16.9, so
    // 16, for 10. At morale 50 foot has 1540, cavalry 150 more and muskets 100 less.
    struct Case {
        const char* what;
        uint32_t type, general, soldiers, morale, fatigue;
        int32_t strength;
        uint32_t power;
    } cases[] = {
        {"foot with a general", UNIT_FOOT, kGeneral, 1000, 60, 20, 1690, 43},
        {"foot without", UNIT_FOOT, BATTLE_NO_ID, 1000, 60, 20, 1690, 41},
        {"a handful", UNIT_FOOT, kGeneral, 10, 60, 20, 16, 10},
        {"foot at morale 50", UNIT_FOOT, BATTLE_NO_ID, 1000, 50, 20, 1540, 40},
        {"cavalry", UNIT_CAVALRY, BATTLE_NO_ID, 1000, 50, 20, 1690, 40},
        {"muskets", UNIT_MUSKET, BATTLE_NO_ID, 1000, 50, 20, 1440, 40},
    };
    BattleSideSetTraining(0, 40);
    for (const Case& c : cases) {
        PlaceUnit(1, c.type, c.soldiers, 0, 0);
        // PlaceUnit removes the general and sets its own morale and fatigue, so the case's values
        // have to be set after it.
        BattleUnitSetGeneral(1, c.general);
        BattleUnitSetMorale(1, c.morale);
        BattleUnitSetFatigue(1, c.fatigue);
        EXPECT_EQ(BattleUnitStrength(1), c.strength) << c.what;
        EXPECT_EQ(UnitMeleePower(1), c.power) << c.what;
    }
    // The unit keeps its soldiers and morale; its status alone must bring strength, initiative and
    // movement to 0.
    BattleUnitSetStatus(1, UNIT_ROUTED);
    EXPECT_EQ(BattleUnitStrength(1), 0);
    EXPECT_EQ(UnitInitiative(1), 0u);
    EXPECT_EQ(UnitMoveAllowance(1), 0u);
}

TEST_F(BattleFormulasTest, TheBalanceGivesThePlayersSideItsEdgeInMelee) {
    LoadWorld(0);
    OpenMap(BATTLE_MODE_FIELD);
    // Power 41 each; the attacker's own cell supports it by 10, the defender
    // is supported by nobody but the attacker's neighbour count of its side.
    struct Case {
        uint32_t balance, defenderLeft, attackerLo, attackerHi;
    } cases[] = {
        {130, 1000 - 57, 1000 - 24, 1000 - 23},  // P 41 + 40%, Q 41 - 20%
        {100, 1000 - 33, 1000 - 45, 1000 - 45},  // P = Q = 45: the defender's share drawn
        {70, 1000 - 22, 1000 - 57, 1000 - 57},   // P 41 - 20%, Q 41 + 40%
    };
    for (const Case& c : cases) {
        Duel(1, 6, 1000);
        // Side 0 is the player's and attacks here, so a balance above 100 helps the attacker: it
        // loses 23 or 24 men at 130, but 57 at 70.
        BattleSetBalance(c.balance);
        ResolveMelee(1, 6);
        const uint32_t d = BattleUnitGetSoldiers(6);
        if (c.balance == 100)
            EXPECT_TRUE(d >= 1000 - 33 && d <= 1000 - 31) << d;
        else if (c.balance == 70)
            EXPECT_TRUE(d >= 1000 - 24 && d <= 1000 - 23) << d;
        else
            EXPECT_EQ(d, c.defenderLeft);
        const uint32_t a = BattleUnitGetSoldiers(1);
        EXPECT_TRUE(a >= c.attackerLo && a <= c.attackerHi) << "balance " << c.balance << ": " << a;
    }
}

TEST_F(BattleFormulasTest, AMeleeAlwaysLeavesOneSurvivor) {
    LoadWorld(0);
    OpenMap(BATTLE_MODE_FIELD);
    // The generator is not reseeded between rounds, so the twenty melees run on different draws.
    for (uint32_t round = 0; round < 20; ++round) {
        // Three soldiers a side are few enough for one melee to finish the fight, which puts the
        // rule for the last survivor to work.
        Duel(2, 7, 3);
        BattleSetBalance(100);
        ResolveMelee(2, 7);
        // The sum must be 1: 0 would mean that both units fell together, 2 that the melee left the
        // fight open.
        const uint32_t alive = BattleUnitIsActive(2) + BattleUnitIsActive(7);
        ASSERT_EQ(alive, 1u) << round;
        const uint32_t survivor = BattleUnitIsActive(2) ? 2 : 7;
        EXPECT_EQ(BattleUnitGetSoldiers(survivor), 1u);
        EXPECT_EQ(BattleUnitGetStatus(survivor == 2 ? 7 : 2), uint32_t(UNIT_WIPED_OUT));
    }
}

TEST_F(BattleFormulasTest, MeritGoesOnlyToThePlayersSideOutsideItsCommandUnitAndStopsAt500) {
    LoadWorld(0);
    OpenMap(BATTLE_MODE_FIELD);
    // Every unit gets a general, so a merit of 0 below cannot come from a missing one.
    for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u) BattleUnitSetGeneral(u, 20 + u);
    // The expected merits hold only while the player has side 0, units 0 to 4.
    ASSERT_EQ(BattlePlayerSide(), 0u);
    for (uint32_t u : {0u, 1u, 5u, 6u}) UnitGainMerit(u, 300);
    EXPECT_EQ(BattleUnitGetMerit(0), 0u) << "command unit";
    EXPECT_EQ(BattleUnitGetMerit(1), 300u);
    EXPECT_EQ(BattleUnitGetMerit(5), 0u) << "enemy";
    EXPECT_EQ(BattleUnitGetMerit(6), 0u) << "enemy";
    // 300 + 300 would be 600; the cap keeps it at 500.
    UnitGainMerit(1, 300);
    EXPECT_EQ(BattleUnitGetMerit(1), 500u);
    // Taking 600 from 500 must stop at 0. Merit is unsigned, so a plain subtraction would wrap
    // round to a huge number.
    UnitLoseMerit(1, 600);
    EXPECT_EQ(BattleUnitGetMerit(1), 0u);
}

TEST_F(BattleFormulasTest, AWithdrawalCostsSoldiersOnlyWhenItsChanceComesUp) {
    LoadWorld(0);
    OpenMap(BATTLE_MODE_FIELD);
    // k = 1000 / 50 + 1 for an ordinary unit, 1000 / 30 + 1 for a command unit.
    for (const auto& [unit, k] : {std::pair{1u, 21u}, std::pair{0u, 34u}}) {
        uint32_t costly = 0;
        for (uint32_t seed = 1; seed < 400; ++seed) {
            // The previous seed left the unit withdrawn and perhaps short of men; this puts it
            // back to 1000 soldiers and ready.
            Duel(unit, 6, 1000);
            RandomSetSeedForTesting(seed);
            // The test predicts the outcome by making the first draw itself, then sets the same
            // seed again so that ResolveWithdrawal meets the same draw. An extra draw placed ahead
            // of that one in the formula would break the prediction.
            const bool expect = Random(k) == 0;
            RandomSetSeedForTesting(seed);
            ResolveWithdrawal(unit);
            EXPECT_EQ(BattleUnitGetStatus(unit), uint32_t(UNIT_WITHDRAWN));
            EXPECT_EQ(BattleUnitGetSoldiers(unit) < 1000, expect) << "unit " << unit << " seed " << seed;
            costly += expect;
        }
        // Guards against an empty test: over 399 seeds about 19 costly withdrawals are likely at 1
        // in 21 and about 12 at 1 in 34.
        EXPECT_GT(costly, 0u);
    }
}

// A led unit's encouragement: base 100 - (morale + 20), k = arts + 2 x
// eloquence + 2, a gain of base x k / 100 + k (arts 2, eloquence 3: k 10).
TEST_F(BattleFormulasTest, AnEncouragementByItsGeneralGainsItsExactMorale) {
    LoadWorld(0);
    OpenMap(BATTLE_MODE_FIELD);
    OfficerSetMartialArtsSkill(kGeneral, 2);
    OfficerSetEloquenceSkill(kGeneral, 3);
    constexpr uint32_t kSeed = 9;  // its first draw of 5 is above 1: the words work
    struct Case {
        uint32_t morale, after;
    };
    // With k = 2 + 2 x 3 + 2 = 10, morale 40 has base 40 and gains 4 + 10, giving 54; morale 10
    // has base 70 and gains 7 + 10, giving 27. At 85 the base would be -5, which adds nothing, so
    // only k counts and the result is 95.
    for (const Case c : {Case{40, 40 + 4 + 10}, Case{10, 10 + 7 + 10}, Case{85, 85 + 0 + 10}}) {
        Duel(1, 6, 1000);
        BattleUnitSetGeneral(1, kGeneral);
        BattleUnitSetMorale(1, c.morale);
        // Seeding comes last before the call, so the first draw inside ResolveEncourage is the one
        // the seed was chosen for.
        RandomSetSeedForTesting(kSeed);
        ASSERT_EQ(ResolveEncourage(1), 1u) << c.morale;
        EXPECT_EQ(BattleUnitGetMorale(1), c.after) << c.morale;
    }
}

TEST_F(BattleFormulasTest, DailyRiceFeedsTheSoldiersAndTheEncircledCastleEatsDouble) {
    LoadWorld(0);
    struct Case {
        uint32_t mode;
        uint32_t eaten0, eaten1;
    } cases[] = {
        {BATTLE_MODE_FIELD, 15, 15}, {BATTLE_MODE_SIEGE, 15, 30},  // no encirclement point: encircled
    };
    for (const Case& c : cases) {
        BattleClearRecords();
        OpenMap(c.mode);
        for (uint32_t side = 0; side < 2; ++side) {
            // Each side has three units of 1000 men. 15 rice a day for 3000 men is 1 for every
            // 200, and the encircled side 1 pays 30.
            BattleSideSetRice(side, 1000);
            PlaceUnit(side * 5, UNIT_FOOT, 1000, 0, int(side));
            PlaceUnit(side * 5 + 1, UNIT_FOOT, 1000, 1, int(side));
            PlaceUnit(side * 5 + 2, UNIT_FOOT, 1000, 2, int(side));
            // Units 3, 4, 8 and 9 stay out, so that exactly 3000 men a side are fed.
            for (uint32_t u = 3; u < 5; ++u) BattleUnitSetStatus(side * 5 + u, UNIT_NOT_DEPLOYED);
        }
        BattleDailyRice();
        EXPECT_EQ(BattleSideGetRice(0), 1000 - c.eaten0) << "mode " << c.mode;
        EXPECT_EQ(BattleSideGetRice(1), 1000 - c.eaten1) << "mode " << c.mode;
    }
    // This reads the map the loop left behind, so the siege case has to stay last in the table.
    EXPECT_EQ(SiegeEncirclementState(), uint32_t(SIEGE_ENCIRCLED));
    BattleMapSetStage(5);
    EXPECT_EQ(SiegeEncirclementState(), uint32_t(SIEGE_FLOODED));
}

TEST_F(BattleFormulasTest, ListHelpers) {
    // An empty list answers 255, and a null pointer is accepted with it.
    EXPECT_EQ(RandomPick(0, nullptr), 255u);
    const uint8_t one[] = {7};
    EXPECT_EQ(RandomPick(1, one), 7u);
    uint8_t list[] = {0, 1, 2, 3, 4, 5};
    ShuffleList(6, list);
    // The shuffled order is random. Sorting it back shows that no element was lost or doubled.
    std::sort(std::begin(list), std::end(list));
    EXPECT_EQ(std::vector<uint8_t>(std::begin(list), std::end(list)), (std::vector<uint8_t>{0, 1, 2, 3, 4, 5}));
    // 999 x 21 / 100 is 209.79; the fraction is dropped.
    EXPECT_EQ(PercentOf(999, 21), 209u);
}

TEST_F(BattleFormulasTest, RandomActionsKeepEveryUnitInItsRanges) {
    LoadWorld(0);
    for (uint32_t mode : {BATTLE_MODE_FIELD, BATTLE_MODE_SIEGE}) {
        BattleClearRecords();
        OpenMap(mode);
        // Gives 70 to 130. Adding before subtracting keeps the unsigned value from dropping below
        // zero.
        BattleSetBalance(100 + Random(61) - 30);
        for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u) {
            // Side 0 fills row 4 and side 1 row 3, column by column, so each unit starts face to
            // face with a foe. Soldiers run from 1 to 2000, so none starts empty.
            PlaceUnit(u, Random(4), 1 + Random(2000), int(u % 5), u < 5 ? 4 : 3);
            BattleUnitSetGeneral(u, Random(3) == 0 ? BATTLE_NO_ID : 20 + u);
            BattleUnitSetMorale(u, Random(100));
            BattleUnitSetFatigue(u, Random(100));
        }
        for (uint32_t side = 0; side < 2; ++side) {
            BattleSideSetTraining(side, Random(100));
            // About one side in three starts with no rice, so the daily steps also run on an empty
            // store.
            BattleSideSetRice(side, Random(3) == 0 ? 0 : 500);
            BattleSideSetFormation(side, Random(9));
        }
        for (uint32_t step = 0; step < 400; ++step) {
            // Even steps act for side 0 and odd steps for side 1; the target comes from the other
            // side.
            const uint32_t a = Random(5) + (step % 2) * 5;
            const uint32_t t = BattleOtherSide(BattleUnitSide(a)) * 5 + Random(5);
            const uint32_t before = BattleUnitGetSoldiers(a) + BattleUnitGetSoldiers(t);
            if (!BattleUnitIsActive(a) || !BattleUnitIsActive(t)) continue;
            switch (Random(7)) {
            case 0:
                ResolveMelee(a, t);
                // A melee may not create soldiers. The floor of 1 leaves room for the last
                // survivor.
                EXPECT_LE(BattleUnitGetSoldiers(a) + BattleUnitGetSoldiers(t), std::max(before, 1u));
                break;
            case 1:
                ResolveFire(a, t);
                break;
            case 2:
                ResolveEncourage(a);
                break;
            case 3:
                ResolveTaunt(a, t);
                break;
            case 4:
                // The extra draw keeps withdrawals rare, since each one takes its unit out of the
                // battle and leaves fewer pairs to act.
                if (Random(8) == 0) ResolveWithdrawal(a);
                break;
            case 5:
                BattleDailyMorale();
                BattleDailyFatigue();
                BattleDailyRice();
                break;
            default:
                // The answers are dropped: these queries only have to cope with whatever state the
                // run has reached.
                UnitInitiative(a);
                UnitMoveAllowance(a);
                UnitSituation(a);
                FieldSideRating(BattleUnitSide(a));
                break;
            }
            // All ten units are checked, not just the two that acted, because the daily steps
            // reach beyond them.
            for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u) {
                ASSERT_LE(BattleUnitGetMorale(u), 99u);
                ASSERT_LE(BattleUnitGetFatigue(u), 99u);
                ASSERT_LE(BattleUnitGetMerit(u), 500u);
                ASSERT_LE(BattleUnitGetSoldiers(u), std::max(BattleUnitGetStartSoldiers(u), 1u));
            }
        }
    }
}

}  // namespace
