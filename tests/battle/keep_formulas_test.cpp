// The keep's arithmetic: the garrison's cap by scale, the powers of the
// keep, an assault, a gun and a surprise, the bombardment's wear on the
// defence and the garrison, a cannon's accident and the empty keep.
#include "battle/keep_formulas.h"

#include "battle/battle_formulas.h"
#include "battle/battle_map.h"
#include "engine/random.h"
#include "tests/battle/battle_fixture.h"
#include "world/holding.h"
#include "world/officer.h"

namespace {

constexpr uint32_t kCastle = 10;
constexpr uint32_t kGeneral = 40;
constexpr uint32_t kKeeper = 41;
const BattleCell kKeep = BattleCellAt(3, 3);

// Units 1 and 2 serve as the attackers here, and units 5 to 9 stand on the castle's side, unit 5
// being its command unit. Expected values are integers, each root and quotient cut down, so
// changing the order of a multiplication and a division in the formulas can shift them by one.
class KeepFormulasTest : public BattleTest {
protected:
    // A siege of kCastle at the scale, its keep at (3, 3), every unit off
    // the field, both sides' training 40 and the castle defence 100.
    void Open(uint32_t scale) {
        // The world is loaded anew on each call, so officer skills have to be set after Open; the
        // tests that open several sieges set them again each time.
        LoadWorld(0);
        BattleClearRecords();
        OpenMap(BATTLE_MODE_SIEGE);
        // The terrain is a flat array in rows of 7, so this index is the cell of kKeep; moving the
        // keep means changing both.
        theBattleMap.terrain[3 * 7 + 3] = TERRAIN_KEEP;
        BattleMapSetStage(3);  // not encircled
        HoldingSetScale(kCastle, scale);
        // The holding's own defence is set apart from the battle's: the tests expect the shots to
        // wear down the 100 below, not this 250.
        HoldingSetDefence(kCastle, 250);
        BattleSetSideArmy(1, kCastle);
        BattleSetCastleDefence(100);
        BattleSideSetTraining(0, 40);
        BattleSideSetTraining(1, 40);
        // Several tests call Open inside a loop, so every unit is cleared here, or a garrison
        // placed in one round would still count in the next.
        for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u) {
            BattleUnitSetGeneral(u, BATTLE_NO_ID);
            BattleUnitSetStatus(u, UNIT_NOT_DEPLOYED);
        }
    }

    // The general is left as it was, none after Open, so a test that wants a led unit sets him
    // after this call. The unit ends up ready; another status must also be set afterwards.
    static void Place(uint32_t u, BattleCell cell, uint32_t soldiers, uint32_t morale, uint32_t fatigue,
                      uint32_t type = UNIT_FOOT) {
        BattleUnitSetType(u, type);
        BattleUnitSetCell(u, cell);
        BattleUnitSetStartSoldiers(u, soldiers);
        BattleUnitSetSoldiers(u, soldiers);
        BattleUnitSetMorale(u, morale);
        BattleUnitSetFatigue(u, fatigue);
        BattleUnitSetStatus(u, UNIT_READY);
    }

    static void Skills(uint32_t officer, uint32_t martialArts, uint32_t military, uint32_t musketry, uint32_t tactics) {
        OfficerSetMartialArtsSkill(officer, martialArts);
        OfficerSetMilitary(officer, military);
        OfficerSetMusketrySkill(officer, musketry);
        OfficerSetTacticsSkill(officer, tactics);
    }
};

TEST_F(KeepFormulasTest, TheGarrisonCountsUpToItsCastlesScale) {
    // The two ready units in the keep hold 8,000 men, so the first three scales cut the count to
    // their cap while scale 3, with room for 10,000, returns all 8,000.
    for (const auto& [scale, cap] : {std::pair{0u, 2000u}, {1u, 4000u}, {2u, 6000u}, {3u, 10000u}}) {
        Open(scale);
        EXPECT_EQ(KeepGarrisonSoldiers(), 0u);
        EXPECT_EQ(KeepDefencePower(), 10u) << "an empty keep";
        Place(5, kKeep, 3000, 50, 30);
        Place(6, kKeep, 5000, 50, 30);
        Place(7, BattleCellAt(3, 4), 2000, 50, 30);  // beside the keep
        Place(8, kKeep, 2000, 50, 30);
        // Routed units do not count even when they stand on the keep's cell.
        BattleUnitSetStatus(8, UNIT_ROUTED);
        EXPECT_EQ(KeepGarrisonSoldiers(), std::min(8000u, cap)) << "scale " << scale;
    }
}

TEST_F(KeepFormulasTest, PowersFollowTheirFormulas) {
    Open(1);
    Skills(kKeeper, 0, 6, 0, 2);
    Place(6, kKeep, 1500, 50, 30);
    Place(7, kKeep, 1000, 50, 30);
    // The leader is the first garrison unit that is the command unit or led.
    BattleUnitSetGeneral(7, kKeeper);
    // sqrt(2500 × (73 + 100) / 100) = sqrt(4325), cut to 65. Without a leader c falls to 50, and
    // sqrt(3750) gives 61.
    EXPECT_EQ(KeepDefencePower(), 65u) << "c 73, q 100, 2,500 soldiers";
    BattleUnitSetGeneral(7, BATTLE_NO_ID);
    EXPECT_EQ(KeepDefencePower(), 61u) << "no leader: c 50";
    // With no soldiers this unit leaves the total at 2,500, so the change in power comes from the
    // leader alone: it precedes unit 7, and its missing general brings c back to 50.
    Place(5, kKeep, 0, 50, 30);
    BattleUnitSetSoldiers(5, 0);
    BattleUnitSetGeneral(7, kKeeper);
    EXPECT_EQ(KeepDefencePower(), 61u) << "the command unit leads, without a general";

    Skills(kGeneral, 2, 5, 2, 0);
    Place(1, BattleCellAt(3, 5), 1000, 60, 20);
    BattleUnitSetGeneral(1, kGeneral);
    EXPECT_EQ(UnitAssaultPower(1), 49u);
    EXPECT_EQ(UnitGunPower(1), 169u);
    BattleUnitSetGeneral(1, BATTLE_NO_ID);
    EXPECT_EQ(UnitAssaultPower(1), 47u) << "c 50";
    EXPECT_EQ(UnitGunPower(1), 140u) << "c 40";
    BattleUnitSetSoldiers(1, 1);
    // One soldier still gives 10, the same figure as the empty keep.
    EXPECT_EQ(UnitAssaultPower(1), 10u);
}

TEST_F(KeepFormulasTest, GunsWearTheDefenceAndTheGarrison) {
    Open(1);
    Skills(kGeneral, 0, 5, 2, 0);
    Place(1, BattleCellAt(3, 5), 1000, 60, 20, UNIT_CANNON);
    BattleUnitSetGeneral(1, kGeneral);
    Place(6, kKeep, 500, 50, 30);
    Place(7, kKeep, 20, 50, 30);
    ResolveCannonFire(1);
    // 169 is the gun power of this crew and 100 the defence: 69 / 2 = 34, whose root is cut to 5.
    EXPECT_EQ(BattleGetCastleDefence(), 95u) << "sqrt((169 - 100) / 2)";
    EXPECT_EQ(BattleUnitGetSoldiers(6), 500u - 26);
    // Its 20 soldiers are fewer than the 26 that unit 6 loses, so the same shot empties it.
    EXPECT_EQ(BattleUnitGetStatus(7), uint32_t(UNIT_WIPED_OUT));
    EXPECT_EQ(BattleUnitGetFatigue(1), 21u);
    // The 7 to 11 is what the musket shot further down earns as well; the 50 to 55 on top comes
    // here, where a unit was wiped out.
    EXPECT_GE(BattleUnitGetMerit(1), 7u + 50);
    EXPECT_LE(BattleUnitGetMerit(1), 11u + 55);

    // A defence the gun (140 without a general) cannot pierce wears by
    // Random(5 - scale).
    for (uint32_t scale : {0u, 3u}) {
        uint32_t worst = 0;
        for (uint32_t seed = 1; seed < 40; ++seed) {
            Open(scale);
            Place(1, BattleCellAt(3, 5), 1000, 60, 20, UNIT_CANNON);
            BattleSetCastleDefence(200);
            RandomSetSeedForTesting(seed);
            ResolveCannonFire(1);
            worst = std::max(worst, 200 - BattleGetCastleDefence());
        }
        // Random(n) yields 0 to n - 1, so the greatest wear is 4 at scale 0 and 1 at scale 3. The
        // equality also requires that some seed reaches that maximum.
        EXPECT_EQ(worst, 4 - scale) << "scale " << scale;
    }

    Open(1);
    Skills(kGeneral, 0, 5, 2, 0);
    Place(2, BattleCellAt(2, 3), 1000, 60, 20, UNIT_MUSKET);
    BattleUnitSetGeneral(2, kGeneral);
    Place(6, kKeep, 500, 50, 30);
    ResolveMusketFireOnKeep(2);
    EXPECT_EQ(BattleUnitGetSoldiers(6), 500u - 18);
    EXPECT_GE(BattleUnitGetMerit(2), 7u);
    EXPECT_LE(BattleUnitGetMerit(2), 11u);

    // The defence never falls below 0.
    BattleSetCastleDefence(0);
    // All three attacks are called directly on unit 2, whatever its type, so each path that wears
    // the defence is tried from 0.
    for (uint32_t i = 0; i < 20; ++i) {
        ResolveCannonFire(2);
        ResolveMusketFireOnKeep(2);
        ResolveKeepAssault(2);
    }
    EXPECT_EQ(BattleGetCastleDefence(), 0u);
}

TEST_F(KeepFormulasTest, ACannonBurstsOneTimeIn30ByMusketryPlusOne) {
    // k is 30 × (musketry + 1), so skill 2 makes an accident three times rarer.
    for (const auto& [musketry, k] : {std::pair{0u, 30u}, {2u, 90u}}) {
        uint32_t bursts = 0;
        for (uint32_t seed = 1; seed < 300; ++seed) {
            Open(1);
            OfficerSetMusketrySkill(kGeneral, musketry);
            Place(1, BattleCellAt(3, 5), 1000, 2, 98, UNIT_CANNON);
            BattleUnitSetGeneral(1, kGeneral);
            RandomSetSeedForTesting(seed);
            // The test predicts the accident by making the same draw, then restores the seed. This
            // holds only while Random(k) is the first draw CannonMishap makes.
            const bool expect = Random(k) == 0;
            RandomSetSeedForTesting(seed);
            ASSERT_EQ(CannonMishap(1), uint32_t(expect)) << "seed " << seed;
            EXPECT_EQ(BattleUnitGetMorale(1), expect ? 1u : 2u) << "floored at 1";
            EXPECT_EQ(BattleUnitGetFatigue(1), expect ? 99u : 98u) << "capped at 99";
            EXPECT_EQ(BattleUnitGetSoldiers(1), 1000u);
            bursts += expect;
        }
        EXPECT_GT(bursts, 0u) << "musketry " << musketry;
    }
}

TEST_F(KeepFormulasTest, AnAssaultOnAnEmptyKeepCostsOnlyTheAttacker) {
    Open(1);
    // Same strength, morale and fatigue as the leaderless unit in the powers test, hence the P of
    // 47 below.
    Place(1, BattleCellAt(3, 4), 1000, 60, 20);
    ResolveKeepAssault(1);
    // P 47 against K 10 × (100 / 3 + 100) / 100 = 13: the attacker takes
    // 1330 / 200 = 6.
    EXPECT_EQ(BattleUnitGetSoldiers(1), 994u);
    EXPECT_EQ(BattleUnitGetStatus(1), uint32_t(UNIT_READY));
}

TEST_F(KeepFormulasTest, AnAssaultSplitsItsBlowOverTheGarrison) {
    for (uint32_t seed = 1; seed < 30; ++seed) {
        Open(2);
        Place(1, BattleCellAt(3, 4), 3000, 90, 0, UNIT_CAVALRY);
        Place(6, kKeep, 300, 40, 30);
        Place(7, kKeep, 300, 40, 30);
        RandomSetSeedForTesting(seed);
        // P sqrt(3000 × 250 / 100) = 86, × 120 / 100 = 103 for cavalry,
        // against K sqrt(600 × 145 / 100) = 29, × 133 / 100 = 38: the keep
        // is overrun, each of its units takes 103 / 2, the attacker 3857 / 200.
        ResolveKeepAssault(1);
        // Both units lose 103 / 2 = 51, an equal share and not one by size. The 3857 in the
        // attacker's loss is 29 × 133, taken before the division by 100.
        EXPECT_EQ(BattleUnitGetSoldiers(6), 300u - 51) << "seed " << seed;
        EXPECT_EQ(BattleUnitGetSoldiers(7), 300u - 51);
        EXPECT_EQ(BattleUnitGetSoldiers(1), 3000u - 19);
        EXPECT_GE(BattleUnitGetMorale(6), 38u);
        EXPECT_GE(BattleUnitGetFatigue(6), 30u);
        EXPECT_LE(BattleUnitGetFatigue(6), 32u);
        EXPECT_GE(BattleGetCastleDefence(), 99u);
    }
}

TEST_F(KeepFormulasTest, ASurpriseWithoutALeaderUsesItsDefaults) {
    uint32_t outcomes[2] = {0, 0};
    for (uint32_t seed = 1; seed < 120; ++seed) {
        Open(1);
        const uint32_t list[] = {1, 2};
        // With 20,000 men the root is 223, above the limit of 189, so G does not depend on the
        // exact strength.
        Place(1, BattleCellAt(3, 4), 20000, 99, 0);
        Place(2, BattleCellAt(2, 3), 20000, 99, 0);
        Place(6, kKeep, 4000, 10, 90);
        Place(9, BattleCellAt(0, 0), 1000, 10, 90);
        RandomSetSeedForTesting(seed);
        const uint32_t took = ResolveSurpriseAssault(2, list);
        // G = min(189, sqrt((50 + 200) × 20000 / 100)) = 189, with the
        // surprise 283; H = sqrt((50 + 50) × 4000 / 100) = 63 is below it.
        const uint32_t d = 4000 - BattleUnitGetSoldiers(6);
        // The return value tells whether the surprise came off: 189 × 150 / 100 = 283 when it did,
        // the plain 189 when not. It also indexes outcomes, so it must stay 0 or 1.
        if (took)
            EXPECT_EQ(d, 283u) << "seed " << seed;
        else
            EXPECT_EQ(d, 189u) << "seed " << seed;
        EXPECT_EQ(BattleUnitGetSoldiers(9), 1000u) << "only the keep is struck";
        outcomes[took]++;
    }
    // Both results have to occur among the seeds, otherwise one branch above would pass without
    // being tested.
    EXPECT_GT(outcomes[0], 0u);
    EXPECT_GT(outcomes[1], 0u);
    Open(1);
    // A count of 0 must return before the list is read, as the pointer is null.
    EXPECT_EQ(ResolveSurpriseAssault(0, nullptr), 0u);
}

}  // namespace
