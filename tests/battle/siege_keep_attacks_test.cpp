// The attacks on the keep: the losses shown after a climb and after a shot,
// a cannon's burst, the reports of a decided battle, and the falling rocks
// and the trap seen through or sprung.
#include "battle/siege_keep_attacks.h"

#include <string>

#include "battle/battle_end_checks.h"
#include "engine/random.h"
#include "tests/battle/siege_fixture.h"
#include "world/officer.h"

namespace {

// Stages attacks on the keep and checks each outcome in two places: the units' state and the
// transcript kept by the presenter. A test calls Besiege() for the common field, changes single
// units to force the case it needs, then calls one attack or device directly. Those changes must
// come after Besiege(), which places the units again. Where the loss is not known beforehand, the
// expected text is built from the soldiers left after the call.
class SiegeKeepAttacksTest : public SiegeTest {
protected:
    // Unit 1 at the gate's foot facing away; units 6 and 7 on the keep.
    void Besiege() {
        Open();
        Place(1, At(3, 6), 2);
        Place(6, Keep(), 2);
        Place(7, Keep(), 2);
        // Unequal garrisons make the keep's total tell: 900 in unit 6 and 500 in unit 7 give the
        // 1400 that an assault must bring down.
        BattleUnitSetSoldiers(7, 500);
    }
    // Returns the first transcript line that starts with "anim numbers", or an empty string if
    // there is none, so a missing display fails the comparison instead of matching by accident.
    std::string Numbers() const {
        for (const std::string& l : presenter_.Transcript())
            if (l.rfind("anim numbers", 0) == 0) return l;
        return "";
    }
};

TEST_F(SiegeKeepAttacksTest, AnAssaultShowsBothSidesLosses) {
    Besiege();
    SiegeAssaultKeep(1, At(3, 5));
    EXPECT_EQ(BattleUnitGetFacing(1), 0u) << "faces the wall";
    EXPECT_EQ(Lines("anim assault 1 (3,5)"), 1u);
    EXPECT_LT(BattleUnitGetSoldiers(6) + BattleUnitGetSoldiers(7), 1400u);
    // The keep shows one number for both units on it. It is summed after the assault, so the
    // expected line follows whatever losses were drawn.
    const uint32_t held = BattleUnitGetSoldiers(6) + BattleUnitGetSoldiers(7);
    EXPECT_EQ(Numbers(), "anim numbers " + std::to_string(BattleUnitGetSoldiers(1)) + "/0(3,6) " +
                             std::to_string(held) + "/1(3,3)");
}

TEST_F(SiegeKeepAttacksTest, TheKeepsNumberCountsOnlyUnitsStillOnIt) {
    Besiege();
    // One soldier with morale 1 leaves unit 7 unable to outlast the volley, while unit 6 stays and
    // supplies the number.
    BattleUnitSetSoldiers(7, 1);
    BattleUnitSetMorale(7, 1);
    SiegeMusketFire(1, Keep());
    // Has to hold before the number is compared: were unit 7 still active, its soldiers would
    // belong in the keep's total too.
    ASSERT_FALSE(BattleUnitIsActive(7));
    EXPECT_EQ(Lines("anim volley 1 (3,3)"), 1u);
    EXPECT_EQ(Numbers(), "anim numbers " + std::to_string(BattleUnitGetSoldiers(6)) + "/1(3,3)")
        << "a shot shows the keep's number alone";
}

TEST_F(SiegeKeepAttacksTest, ABurstCannonDoesNoHarmAndStaysAMusket) {
    uint32_t bursts = 0;
    // Tries seeds until the first burst. At 1 in 30, 400 shots without one would be about a one in
    // a million case.
    for (uint32_t seed = 1; seed <= 400 && bursts == 0; ++seed) {
        Besiege();
        BattleUnitSetType(1, UNIT_CANNON);
        BattleUnitSetGeneral(1, BATTLE_NO_ID);  // 1 in 30
        // Seeded after the setup, right before the shot, so that each round starts its draws from
        // a known point.
        RandomSetSeedForTesting(seed);
        SiegeCannonFire(1, Keep());
        // The "anim cannon" line marks a burst; without it the shot must have been an ordinary
        // bombardment, and the next seed is tried.
        if (Lines("anim cannon 1") == 0) {
            EXPECT_EQ(Lines("anim bombard 1 (3,3)"), 1u);
            continue;
        }
        ++bursts;
        EXPECT_EQ(BattleUnitGetType(1), uint32_t(UNIT_MUSKET));
        // Neither the castle's defence nor the 900 soldiers of unit 6 may change, as the shot
        // never reaches the keep.
        EXPECT_EQ(BattleGetCastleDefence(), 100u);
        EXPECT_EQ(BattleUnitGetSoldiers(6), 900u);
        EXPECT_EQ(Lines("anim bombard"), 0u);
        EXPECT_EQ(Lines("zoom 1"), 1u) << "no general: the unit is called out";
        EXPECT_EQ(Lines("speaker 268"), 1u);
        EXPECT_TRUE(Said(1487));
        EXPECT_TRUE(Narrated(1488));
    }
    // Fails if no seed gave a burst, in which case the checks above would never have run.
    EXPECT_EQ(bursts, 1u);
}

TEST_F(SiegeKeepAttacksTest, ADecidedBattleReportsTheFallenCommandUnit) {
    Besiege();
    Place(5, Keep(), 2);  // the garrison's command unit on the keep
    // All three garrison units are cut to one soldier and morale 1, so that a single climb by 5000
    // men empties the keep and decides the battle.
    BattleUnitSetSoldiers(5, 1);
    BattleUnitSetMorale(5, 1);
    BattleUnitSetSoldiers(6, 1);
    BattleUnitSetMorale(6, 1);
    BattleUnitSetSoldiers(7, 1);
    BattleUnitSetMorale(7, 1);
    BattleUnitSetSoldiers(1, 5000);
    SiegeAssaultKeep(1, At(3, 5));
    ASSERT_TRUE(BattleIsDecided());
    EXPECT_EQ(Lines("anim remove 5"), 1u);
    EXPECT_EQ(Lines("anim remove 6") + Lines("anim remove 7"), 0u) << "only the command unit is reported";
}

TEST_F(SiegeKeepAttacksTest, DevicesSeenThroughCostNothing) {
    struct Case {
        // Both devices take the climbing unit and a flag: 1 when the device is seen through, 0
        // when it is sprung.
        void (*spring)(uint32_t, uint32_t);
        bool led;
        uint32_t first, narration;
    };
    const Case cases[] = {
        {SpringFallingRocks, true, 1327, 1331},
        {SpringFallingRocks, false, 1329, 1331},
        {SpringTrap, true, 1339, 1343},
        {SpringTrap, false, 1341, 1343},
    };
    for (const Case& c : cases) {
        Besiege();
        if (!c.led) BattleUnitSetGeneral(1, BATTLE_NO_ID);
        c.spring(1, 1);
        EXPECT_EQ(BattleUnitGetSoldiers(1), 900u);
        EXPECT_EQ(BattleUnitGetMorale(1), 60u);
        // The exchange is two consecutive messages, so 1327 also requires 1328. A unit without a
        // general uses another pair.
        EXPECT_TRUE(Said(c.first) && Said(c.first + 1)) << c.first;
        EXPECT_EQ(Lines("zoom 1"), c.led ? 0u : 1u);
        EXPECT_FALSE(Narrated(c.narration)) << "not the player's unit";
        EXPECT_EQ(Lines("anim rockfall") + Lines("anim trap"), 0u);
    }
}

TEST_F(SiegeKeepAttacksTest, SprungDevicesCostSoldiersMoraleAndFatigue) {
    // 900 soldiers: g = 60; morale 60 and training 40: rocks take
    // 60 - 60 x 10 / 100 = 54, the trap 60 + 60 x 60 / 100 = 96.
    struct Case {
        void (*spring)(uint32_t, uint32_t);
        bool led;
        // Soldiers are exact, 900 - 54 = 846 and 900 - 96 = 804, but the morale loss varies, so it
        // is checked as a range: 57 to 59 from 60 is a loss of 1 to 3.
        uint32_t soldiers, moraleLo, moraleHi, first;
        const char* anim;
    };
    const Case cases[] = {
        {SpringFallingRocks, true, 846, 57, 59, 1333, "anim rockfall 1"},
        {SpringFallingRocks, false, 846, 56, 58, 1335, "anim rockfall 1"},
        {SpringTrap, true, 804, 57, 58, 1345, "anim trap 1"},
        {SpringTrap, false, 804, 56, 58, 1347, "anim trap 1"},
    };
    for (const Case& c : cases) {
        Besiege();
        if (!c.led) BattleUnitSetGeneral(1, BATTLE_NO_ID);
        c.spring(1, 0);
        EXPECT_EQ(BattleUnitGetSoldiers(1), c.soldiers) << c.first;
        EXPECT_GE(BattleUnitGetMorale(1), c.moraleLo) << c.first;
        EXPECT_LE(BattleUnitGetMorale(1), c.moraleHi) << c.first;
        EXPECT_GT(BattleUnitGetFatigue(1), 20u);
        EXPECT_TRUE(Said(c.first) && Said(c.first + 1)) << c.first;
        EXPECT_EQ(Lines(c.anim), 1u);
    }
}

TEST_F(SiegeKeepAttacksTest, ThePlayerHearsOfTheDevicesHisSideMeets) {
    constexpr uint32_t kPlayer = 0;
    struct Case {
        void (*spring)(uint32_t, uint32_t);
        // The player's general is put in this unit, while unit 1 is the climber throughout. A
        // narration of 0 means that none may be heard, as when the player leads unit 6, which is
        // not the garrison's command unit.
        uint32_t playersUnit, seenThrough, narration;
    };
    const Case cases[] = {
        {SpringFallingRocks, 1, 1, 1331}, {SpringFallingRocks, 1, 0, 1337},
        {SpringFallingRocks, 5, 1, 1332}, {SpringTrap, 1, 1, 1343},
        {SpringTrap, 1, 0, 1349},         {SpringTrap, 5, 1, 1344},
        {SpringFallingRocks, 5, 0, 0},    {SpringTrap, 6, 1, 0},
    };
    for (const Case& c : cases) {
        Besiege();
        BattleUnitSetGeneral(c.playersUnit, kPlayer);
        c.spring(1, c.seenThrough);
        // Counts narrations of any number, so an extra or wrong one fails even where the expected
        // one is present.
        EXPECT_EQ(Lines("narrate "), c.narration ? 1u : 0u) << c.narration;
        EXPECT_TRUE(c.narration == 0 || Narrated(c.narration)) << c.narration;
    }
}

TEST_F(SiegeKeepAttacksTest, ADeviceThatWipesOutAClimberReportsIt) {
    Besiege();
    // By the trap's rule 4 + 4 x 60 / 100 is 4 + 2 in whole numbers, and a loss of 6 exceeds the 4
    // soldiers there are.
    BattleUnitSetSoldiers(1, 4);  // g = 4, the loss 4 + 2
    SpringTrap(1, 0);
    EXPECT_EQ(BattleUnitGetStatus(1), uint32_t(UNIT_WIPED_OUT));
    EXPECT_EQ(Lines("anim remove 1"), 1u);
}

}  // namespace
