// The settlement: who lost, the units' aftermath, the write-back into the
// armies and the castle, the outcome marks, the announcement, the player's
// skills, the first honour and the merit awards, the fatal defeat, and a
// battle quit or left by a story; last a clan head's death settled through
// the whole scene.
#include "battle/battle_settlement.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "battle/battle_end_checks.h"
#include "battle/battle_prepare.h"
#include "battle/battle_services.h"
#include "tests/battle/battle_fixture.h"
#include "tests/battle/battle_harness.h"
#include "world/army.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"

namespace {

namespace bh = battle_harness;

// Starts from generated world 0 with a field battle between army 1 (side 0, units 0 to 4) and army
// 2 (side 1, units 5 to 9). A test bends that state with Unit and the record setters, picks a
// result, calls BattleSettle and then reads the army, castle, officer and player tables along with
// the presenter's transcript. In the engagement marks the tests read back, 1 stands for the
// winner, 3 for the beaten army and 2 for a clash left undecided.
class BattleSettlementTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        LoadWorld(0);
        GameStateSetScene(SCENE_BATTLE);
        GameStateSetPlace(SCENE_BATTLE);
        Field();
    }

    // Armies 1 and 2 in a field battle, five ready units of 200 soldiers
    // each side, morale 50, fatigue 20, no generals.
    static void Field() {
        // Several tests call Field again to begin a second battle, so the records of the previous
        // one go first. What Field does not name stays as it was: the transcript, the player's
        // skill progress, the officers' merit and the fatal defeat flag have to be reset by the
        // test itself.
        BattleClearRecords();
        OpenMap(BATTLE_MODE_FIELD);
        // 1000 troops match the five units of 200 set below. Equipment and engagement start at 0,
        // so a value found there after the settlement was written by it.
        for (uint32_t a : {1u, 2u}) {
            ArmySetOrderKind(a, 1);
            ArmySetTroops(a, 1000);
            ArmySetGuns(a, 0);
            ArmySetHorses(a, 0);
            ArmySetCannons(a, 0);
            ArmySetEngagement(a, 0);
        }
        BattleSetSideArmy(0, 1);
        BattleSetSideArmy(1, 2);
        // Without a general in any unit the player, who is person 0, is not on the field. A test
        // puts him there by making 0 the general of a unit.
        for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u) Unit(u, BATTLE_NO_ID, 200, UNIT_READY);
    }
    // Start strength and present strength are set alike, so the unit reaches the settlement
    // without losses from the fight. Morale, fatigue and merit go back to 50, 20 and 0 on each
    // call, so a test that wants other values must set them after calling Unit, not before.
    static void Unit(uint32_t u, uint32_t general, uint32_t soldiers, uint32_t status, uint32_t type = UNIT_FOOT) {
        BattleUnitSetGeneral(u, general);
        BattleUnitSetStartSoldiers(u, soldiers);
        BattleUnitSetSoldiers(u, soldiers);
        BattleUnitSetStatus(u, status);
        BattleUnitSetType(u, type);
        BattleUnitSetMorale(u, 50);
        BattleUnitSetFatigue(u, 20);
        BattleUnitSetMerit(u, 0);
    }
    // A general of the clan under the superior, free of any army.
    static uint32_t General(uint32_t o, uint32_t clan, uint32_t superior) {
        OfficerSetClan(o, clan);
        OfficerSetSuperior(o, superior);
        PersonSetDead(o, 0);
        // Returning the id lets a test create the general and hand him to Unit in one expression.
        return o;
    }
    // Keeps the transcript's order. A line shorter than the prefix compares unequal and is
    // skipped.
    std::vector<std::string> Lines(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& l : presenter_.Transcript())
            if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l);
        return out;
    }
};

TEST_F(BattleSettlementTest, EveryResultHasItsLoserAndWinner) {
    // Indexed by result number, so the entries must keep the order of the result values. 2 means
    // that neither side lost. A result added to the enumeration without an entry here would read
    // as 0, a loss for side 0.
    const uint32_t losers[BATTLE_RESULT_COUNT] = {2, 2, 2, 0, 1, 0, 1, 0, 1, 0, 1, 1, 1, 0};
    for (uint32_t r = 0; r < BATTLE_RESULT_COUNT; ++r) {
        BattleSetResult(r);
        EXPECT_EQ(BattleLoserSide(), losers[r]) << r;
        // With a loser, the winner is the other side (1 - 0 = 1, 1 - 1 = 0); without one, the
        // winner is 2 as well, since 1 - 2 would wrap around.
        EXPECT_EQ(BattleWinnerSide(), losers[r] == 2 ? 2u : 1 - losers[r]) << r;
    }
}

// The beaten field army still standing (500 troops, morale 8) leaves the
// clash undecided when it is the player's side; with the player in no unit
// side 0 counts as his.
TEST_F(BattleSettlementTest, TheFieldMarksAndTheFiveHundredTroopRule) {
    // playersUnit 10 is past the last unit and means the player is in none; 5 puts him on side 1.
    // The soldiers and morale go to the five units of the beaten side, and a and d are the marks
    // expected for armies 1 and 2. Five units of 100 start at exactly 500 troops, and the loser's
    // losses then take them below the limit, so that case ends 3 and 1.
    struct Case {
        const char* what;
        uint32_t result, playersUnit, beaten, soldiers, morale;
        uint32_t a, d;
    } cases[] = {
        {"side 0's chief lost, 1,000 troops left", BATTLE_ATTACKER_CHIEF_LOST, 10, 0, 200, 50, 2, 2},
        {"side 0's chief lost, too few left", BATTLE_ATTACKER_CHIEF_LOST, 10, 0, 100, 50, 3, 1},
        {"side 0's chief lost, no spirit left", BATTLE_ATTACKER_CHIEF_LOST, 10, 0, 200, 6, 3, 1},
        {"side 0's chief withdrew: no rule", BATTLE_ATTACKER_CHIEF_WITHDREW, 10, 0, 200, 50, 3, 1},
        {"the player on side 1 does not hold side 0", BATTLE_DEFENDER_BROKE_THROUGH, 5, 0, 200, 50, 3, 1},
        {"the player on side 1 holds there", BATTLE_ATTACKER_BROKE_THROUGH, 5, 1, 200, 50, 2, 2},
        {"side 0 broke through", BATTLE_ATTACKER_BROKE_THROUGH, 10, 1, 200, 50, 1, 3},
        {"time out", BATTLE_FIELD_TIMEOUT, 10, 0, 200, 50, 2, 2},
    };
    for (const Case& c : cases) {
        Field();
        const uint32_t beaten = c.beaten;
        for (uint32_t s = 0; s < 5; ++s) {
            Unit(beaten * 5 + s, BATTLE_NO_ID, c.soldiers, UNIT_READY);
            // Unit has just put morale back to 50, so the case's value must follow it.
            BattleUnitSetMorale(beaten * 5 + s, c.morale);
        }
        // This has to come after the loop: when the player is in unit 5 and side 1 is the beaten
        // side, the loop's call of Unit would take the general out again.
        if (c.playersUnit < 10) BattleUnitSetGeneral(c.playersUnit, 0);
        BattleSetResult(c.result);
        BattleSettle();
        EXPECT_EQ(ArmyGetEngagement(1), c.a) << c.what;
        EXPECT_EQ(ArmyGetEngagement(2), c.d) << c.what;
    }
}

// The rule's edge: the beaten army brings back exactly 500 troops at morale
// 8 (its units held out of the fight keep what they had).
TEST_F(BattleSettlementTest, ExactlyFiveHundredTroopsAtMoraleEightStillStand) {
    struct Case {
        uint32_t soldiers, morale;
        uint32_t a, d;
    };
    for (const Case c : {Case{500, 8, 2, 2}, Case{499, 8, 3, 1}, Case{500, 7, 3, 1}}) {
        Field();
        // Units that were not deployed keep their soldiers and morale through the settlement,
        // which makes the edge exact. Unit 0 holds all the men; the other four weigh nothing in
        // the army's average, so their morale of 50 does not lift it.
        for (uint32_t u = 0; u < 5; ++u) Unit(u, BATTLE_NO_ID, u == 0 ? c.soldiers : 0, UNIT_NOT_DEPLOYED);
        BattleUnitSetMorale(0, c.morale);
        BattleSetResult(BATTLE_ATTACKER_CHIEF_LOST);
        BattleSettle();
        // Pins the troops and morale written back before the marks are compared, so a wrong mark
        // points at the rule and not at changed input. Both limits are inclusive: 500 at 8 stands,
        // while 499 at 8 and 500 at 7 do not.
        ASSERT_EQ(ArmyGetTroops(1), c.soldiers);
        ASSERT_EQ(ArmyGetMorale(1), c.morale);
        EXPECT_EQ(ArmyGetEngagement(1), c.a) << c.soldiers << " at " << c.morale;
        EXPECT_EQ(ArmyGetEngagement(2), c.d) << c.soldiers << " at " << c.morale;
    }
}

TEST_F(BattleSettlementTest, TheArmiesGetTheirSurvivorsStoresAndEquipmentBack) {
    Unit(0, BATTLE_NO_ID, 300, UNIT_READY, UNIT_MUSKET);
    Unit(1, BATTLE_NO_ID, 100, UNIT_READY, UNIT_CAVALRY);
    Unit(2, BATTLE_NO_ID, 50, UNIT_WITHDRAWN, UNIT_CANNON);
    BattleUnitSetMorale(0, 60);
    BattleUnitSetFatigue(0, 30);
    BattleSideSetRice(0, 777);
    BattleSideSetFunds(0, 55);
    // Side 1 perished to the last man.
    for (uint32_t u = 5; u < 10; ++u) Unit(u, BATTLE_NO_ID, 0, UNIT_WIPED_OUT, UNIT_MUSKET);
    // A field timeout has no loser, so side 0's units come through with the numbers given above
    // and the sums below can be exact.
    BattleSetResult(BATTLE_FIELD_TIMEOUT);
    BattleSettle();
    // The withdrawn unit's 50 men count too, and units 3 and 4 still have Field's 200 each, which
    // makes 850.
    EXPECT_EQ(ArmyGetTroops(1), 300u + 100 + 50 + 200 + 200);
    // The guns are the musket unit's 300 plus the 50 men of the cannon unit. That unit gives back
    // one cannon besides, not one per man.
    EXPECT_EQ(ArmyGetGuns(1), 350u);
    EXPECT_EQ(ArmyGetHorses(1), 100u);
    EXPECT_EQ(ArmyGetCannons(1), 1u);
    EXPECT_EQ(ArmyRice(1), 777u);
    EXPECT_EQ(ArmyFunds(1), 55u);
    // Weighted by soldiers: (300 × 60 + 550 × 50) / 850 = 53, (300 × 30 + 550 × 20) / 850 = 23.
    EXPECT_EQ(ArmyGetMorale(1), 53u);
    // Both averages drop the remainder: 45500 / 850 is 53.5 and gives 53, 20000 / 850 is 23.5 and
    // gives 23.
    EXPECT_EQ(ArmyGetFatigue(1), 23u);
    // An army whose units were all wiped out still comes back with a handful of men, 20 to 23, but
    // without the guns its musket units carried.
    EXPECT_GE(ArmyGetTroops(2), 20u);
    EXPECT_LE(ArmyGetTroops(2), 23u);
    EXPECT_EQ(ArmyGetGuns(2), 0u);

    // An army that has no troops any more is not written back.
    Field();
    ArmySetTroops(2, 0);
    const uint32_t rice = ArmyRice(2);
    // The side's rice is made to differ from the army's, so a write-back would show in the last
    // check.
    BattleSideSetRice(1, rice + 999);
    BattleSetResult(BATTLE_FIELD_TIMEOUT);
    BattleSettle();
    EXPECT_EQ(ArmyGetTroops(2), 0u);
    EXPECT_EQ(ArmyRice(2), rice);
}

// Kept as written: the loser loses soldiers × 100 / (g + Random(11)) / 100,
// g higher (so the loss smaller) the more the winner outnumbers it.
TEST_F(BattleSettlementTest, TheLosersLossShrinksWithTheWeightOfTheDefeat) {
    // winners is the strength of one of side 0's five units, so 600 makes 3000 against 1000 and 18
    // makes 90. lo and hi come from the two ends of Random(11), which adds 0 to 10 to g. With g =
    // 30 the divisor runs from 30 to 40 and 1000 men lose 25 to 33; with g = 8 it runs from 8 to
    // 18 and they lose 55 to 125.
    struct Case {
        const char* what;
        uint32_t winners, status;
        uint32_t lo, hi;
    } cases[] = {
        {"three times outnumbered", 600, UNIT_READY, 1000 / 40, 1000 / 30},
        {"outnumbered", 200, UNIT_READY, 1000 / 25, 1000 / 15},
        {"outnumbering by far", 18, UNIT_READY, 1000 * 100 / 18 / 100, 1000 / 8},
        {"gone, three times outnumbered", 600, UNIT_WITHDRAWN, 1000 * 100 / 34 / 100, 1000 / 24},
        {"gone, outnumbering by far", 18, UNIT_ROUTED, 1000 / 15, 1000 / 5},
    };
    for (const Case& c : cases) {
        Field();
        for (uint32_t s = 0; s < 5; ++s) Unit(s, BATTLE_NO_ID, c.winners, UNIT_READY);
        // Unit 5 is the one measured. The rest of side 1 is emptied so that no other men change
        // the balance of strength.
        Unit(5, BATTLE_NO_ID, 1000, c.status);
        for (uint32_t u = 6; u < 10; ++u) Unit(u, BATTLE_NO_ID, 0, UNIT_NOT_DEPLOYED);
        // O counts only the active: a withdrawn chief leaves O at 0.
        if (c.status != UNIT_READY) Unit(6, BATTLE_NO_ID, 1000, UNIT_READY);
        BattleSetResult(BATTLE_DEFENDER_CHIEF_LOST);
        // The case names assume 1000 active men on side 1, whether they stand in unit 5 or, when
        // that unit is gone, in unit 6. The check guards this before the settlement changes the
        // numbers.
        const uint32_t o = BattleSumActiveUnits(1, BattleUnitGetSoldiers);
        ASSERT_EQ(o, 1000u) << c.what;
        BattleSettle();
        const uint32_t loss = 1000 - BattleUnitGetSoldiers(5);
        EXPECT_GE(loss, c.lo) << c.what;
        EXPECT_LE(loss, c.hi) << c.what;
        if (c.status == UNIT_READY) {
            EXPECT_LT(BattleUnitGetMorale(5), 50u) << c.what;
            EXPECT_GT(BattleUnitGetFatigue(5), 20u) << c.what;
        }
    }
}

TEST_F(BattleSettlementTest, TheWinnersUnitsRecoverAndTheirLeaversSuffer) {
    // Both units belong to the winning side. Unit 0 keeps Field's ready state, so the test
    // compares a ready, a routed and an undeployed unit after the same victory.
    Unit(1, BATTLE_NO_ID, 200, UNIT_ROUTED);
    Unit(2, BATTLE_NO_ID, 200, UNIT_NOT_DEPLOYED);
    BattleSetResult(BATTLE_DEFENDER_CHIEF_LOST);
    BattleSettle();
    // Ready: morale + 2..5 + (10..15) × 50 / 100, fatigue − 5..10 − 20 × (20..25) / 100.
    EXPECT_GE(BattleUnitGetMorale(0), 57u);
    EXPECT_LE(BattleUnitGetMorale(0), 64u);
    // The percentage of 20 is 4 or 5, so fatigue ends between 20 - 10 - 5 = 5 and 20 - 5 - 4 = 11.
    EXPECT_GE(BattleUnitGetFatigue(0), 5u);
    EXPECT_LE(BattleUnitGetFatigue(0), 11u);
    // Routed: morale − 5..10 − (10..15) × 50 / 100, fatigue + 5..10 + 20 × (15..20) / 100.
    EXPECT_GE(BattleUnitGetMorale(1), 33u);
    // 10 to 15 percent of 50 is 5 to 7 after truncation, so morale ends between 50 - 10 - 7 = 33
    // and 50 - 5 - 5 = 40.
    EXPECT_LE(BattleUnitGetMorale(1), 40u);
    EXPECT_GE(BattleUnitGetFatigue(1), 28u);
    EXPECT_LE(BattleUnitGetFatigue(1), 34u);
    EXPECT_EQ(BattleUnitGetMorale(2), 50u) << "not deployed: untouched";
    EXPECT_EQ(BattleUnitGetFatigue(2), 20u);
}

TEST_F(BattleSettlementTest, ASiegeTimeOutIsAnnouncedFromThePlayersSide) {
    const uint32_t h = 10;
    // Time running out favours the castle: army 1 is marked beaten in all three cases. A player in
    // side 1's unit 5 gets effect 46 and message 223; one on side 0, or in no unit, gets 47 and
    // 222.
    struct Case {
        uint32_t playersUnit, effect, message;
    } cases[] = {{0, 47, 222}, {5, 46, 223}, {10, 47, 222}};
    for (const Case& c : cases) {
        Field();
        presenter_.ClearTranscript();
        // Field has opened a field battle, so the switch to a siege comes after it. In a siege
        // side 1's number names a holding, not an army.
        BattleSetMode(BATTLE_MODE_SIEGE);
        BattleSetSideArmy(1, h);
        if (c.playersUnit < 10) BattleUnitSetGeneral(c.playersUnit, 0);
        const uint32_t g = 40;
        BattleUnitSetGeneral(7, g);
        // Marked as being in an army, so that the check at the end can see the settlement free
        // him.
        PersonSetInArmy(g, 1);
        // Off the field all along: their morale 3 is what the castle averages.
        for (uint32_t u = 5; u < 10; ++u) {
            BattleUnitSetStatus(u, UNIT_NOT_DEPLOYED);
            BattleUnitSetMorale(u, 3);
        }
        // Half of the holding's present defence, so that the value written back differs from the
        // one before. As it is written back, the next case starts from the halved figure.
        BattleSetCastleDefence(HoldingGetDefence(h) / 2);
        BattleSetResult(BATTLE_SIEGE_TIMEOUT);
        BattleSettle();
        const std::vector<std::string>& t = presenter_.Transcript();
        const auto effect = std::find(t.begin(), t.end(), "effect " + std::to_string(c.effect));
        ASSERT_NE(effect, t.end()) << c.playersUnit;
        EXPECT_EQ(*(effect - 1), "music stop");
        // One transcript line stands between the effect and the narration; the test leaves it
        // unchecked.
        EXPECT_EQ(*(effect + 2), "narrate " + std::to_string(c.message));
        EXPECT_EQ(ArmyGetEngagement(1), 3u);
        // The castle: its garrison, morale at least 10, its defence, its generals free.
        EXPECT_EQ(HoldingGetSoldiers(h), 1000u);
        // The garrison's average is 3, so the 10 read here is the floor at work.
        EXPECT_EQ(HoldingGetMoraleValue(h), 10u);
        EXPECT_EQ(HoldingGetDefence(h), BattleGetCastleDefence());
        EXPECT_EQ(PersonIsInArmy(g), 0u);
    }
}

TEST_F(BattleSettlementTest, ThePlayersSkillsGrowByHisUnitsType) {
    // Each pair is the lowest and highest growth allowed, both included. A higher level slows the
    // growth: a foot unit brings 3 to 5 in arts at level 0, but 0 to 2 at level 3.
    struct Case {
        uint32_t type, level;
        uint32_t arts[2], tactics[2], horse[2], guns[2];
    } cases[] = {
        {UNIT_FOOT, 0, {3, 5}, {3, 5}, {0, 0}, {0, 0}},    {UNIT_FOOT, 3, {0, 2}, {0, 2}, {0, 0}, {0, 0}},
        {UNIT_CAVALRY, 0, {0, 2}, {1, 3}, {3, 5}, {0, 0}}, {UNIT_CAVALRY, 3, {0, 0}, {1, 1}, {0, 2}, {0, 0}},
        {UNIT_MUSKET, 0, {1, 3}, {1, 3}, {0, 0}, {3, 5}},  {UNIT_CANNON, 3, {1, 1}, {1, 1}, {0, 0}, {0, 2}},
    };
    for (const Case& c : cases) {
        Field();
        Unit(2, 0, 200, UNIT_READY, c.type);
        // arts, horse, guns and tactics are skills 6, 7, 8 and 11. Field does not touch the
        // player's state, so the progress is cleared for each case; otherwise the growth would add
        // up from one case to the next.
        for (uint32_t s : {6u, 7u, 8u, 11u}) {
            PlayerStateSetSkillProgress(s, 0);
            OfficerSetSkill(0, s, c.level);
        }
        BattleSetResult(BATTLE_FIELD_TIMEOUT);
        BattleSettle();
        const auto in = [](uint32_t v, const uint32_t(&r)[2]) { return v >= r[0] && v <= r[1]; };
        EXPECT_TRUE(in(PlayerStateGetSkillProgress(6), c.arts)) << c.type << "/" << c.level;
        EXPECT_TRUE(in(PlayerStateGetSkillProgress(11), c.tactics)) << c.type << "/" << c.level;
        EXPECT_TRUE(in(PlayerStateGetSkillProgress(7), c.horse)) << c.type << "/" << c.level;
        EXPECT_TRUE(in(PlayerStateGetSkillProgress(8), c.guns)) << c.type << "/" << c.level;
    }
}

// The first honour is praised and gets the top award; any other award that
// reaches it is lowered below it.
TEST_F(BattleSettlementTest, TheFirstHonourHasTheHighestAward) {
    const uint32_t c = 20;
    BattleSideSetClan(0, c);
    Unit(0, General(0, c, BATTLE_NO_ID), 200, UNIT_READY);
    Unit(1, General(31, c, 0), 200, UNIT_READY);
    BattleUnitSetMerit(1, 150);  // the only candidate: A = 150..155
    Unit(2, General(32, c, 0), 200, UNIT_READY);
    BattleUnitSetMerit(2, 99);  // below 100: no candidate; 80 + 33 + 0..5
    Unit(3, General(33, c, 0), 200, UNIT_WITHDRAWN);
    BattleUnitSetMerit(3, 300);  // gone: 40 + 60 + 0..10
    Unit(4, General(34, c, 31), 200, UNIT_READY);
    BattleUnitSetMerit(4, 300);  // not under the commander: 80 + 100 + 0..5, lowered
    // Slot 0 is the commander's and slots 1 to 4 belong to officers 31 to 34, which is why the
    // check below subtracts 30 from an officer's id.
    const uint32_t before[5] = {OfficerGetMerit(0), OfficerGetMerit(31), OfficerGetMerit(32), OfficerGetMerit(33),
                                OfficerGetMerit(34)};
    BattleSetResult(BATTLE_DEFENDER_CHIEF_LOST);
    EXPECT_EQ(BattleBestUnit(), 1u);
    BattleSettle();
    // All awards stand on one transcript line as officer:award pairs, so four officers give the
    // eight numbers that sscanf must report.
    const std::vector<std::string> merit = Lines("merit ");
    ASSERT_EQ(merit.size(), 1u);
    uint32_t officers[4], awards[4];
    ASSERT_EQ(std::sscanf(merit[0].c_str(), "merit %u:%u %u:%u %u:%u %u:%u", &officers[0], &awards[0], &officers[1],
                          &awards[1], &officers[2], &awards[2], &officers[3], &awards[3]),
              8);
    EXPECT_EQ(officers[0], 31u);
    EXPECT_GE(awards[0], 150u);
    EXPECT_LE(awards[0], 155u);
    // Unit 4's own sum would be 180 to 185, above the first honour's 150 to 155, so the strict
    // comparison shows that it was lowered.
    for (int i = 1; i < 4; ++i) {
        EXPECT_LT(awards[i], awards[0]) << i;
        EXPECT_LE(awards[i], awards[i - 1]) << "sorted";
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(OfficerGetMerit(officers[i]), before[officers[i] - 30] + awards[i]) << i;
    EXPECT_EQ(OfficerGetMerit(0), before[0]) << "the commander gets no award";
    EXPECT_EQ(presenter_.Count("say 789"), 1u);
    EXPECT_EQ(presenter_.Count("say 790 as 0"), 1u);
    EXPECT_EQ(presenter_.Count("say 791 as 31"), 1u);
    EXPECT_EQ(presenter_.Count("slot 0 " + std::string(PersonGetGivenName(31))), 1u);
}

// Settled as written: with the player in no unit, side 0 is his side; its
// generals get their awards, he gets neither merit nor a line to speak.
TEST_F(BattleSettlementTest, WithThePlayerInNoUnitSideZeroIsStillHisSide) {
    const uint32_t c = 20;
    BattleSideSetClan(0, c);
    Unit(0, General(30, c, BATTLE_NO_ID), 200, UNIT_READY);
    for (uint32_t s = 1; s < 5; ++s) Unit(s, General(30 + s, c, 30), 200, UNIT_READY);
    const uint32_t merit0 = OfficerGetMerit(0), merit31 = OfficerGetMerit(31);
    // Cleared so that the sum at the end is 0 only if neither skill grew.
    for (uint32_t s : {6u, 11u}) PlayerStateSetSkillProgress(s, 0);
    BattleSetResult(BATTLE_DEFENDER_CHIEF_LOST);
    BattleSettle();
    EXPECT_EQ(presenter_.Count("narrate 202"), 1u) << "the announcement of side 0's win";
    EXPECT_EQ(presenter_.Count("effect 46"), 1u);
    EXPECT_EQ(presenter_.Count("say 795"), 1u) << "no first honour: the commander's words";
    EXPECT_EQ(presenter_.Count("merit "), 1u);
    EXPECT_GT(OfficerGetMerit(31), merit31);
    EXPECT_EQ(OfficerGetMerit(0), merit0);
    EXPECT_EQ(presenter_.Count("speaker 0 "), 0u);
    EXPECT_EQ(Lines("say 790").size() + Lines("say 794").size(), 0u);
    EXPECT_EQ(PlayerStateGetSkillProgress(6) + PlayerStateGetSkillProgress(11), 0u);

    // Beaten, side 0 gets no awards.
    Field();
    presenter_.ClearTranscript();
    BattleSideSetClan(0, c);
    for (uint32_t s = 0; s < 5; ++s) Unit(s, General(30 + s, c, 30), 200, UNIT_READY);
    BattleSetResult(BATTLE_ATTACKER_CHIEF_LOST);
    BattleSettle();
    EXPECT_EQ(presenter_.Count("merit "), 0u);
    EXPECT_EQ(presenter_.Count("narrate 205"), 1u);
    EXPECT_EQ(presenter_.Count("effect 47"), 1u);
}

TEST_F(BattleSettlementTest, AFatalDefeatEndsTheGameAndWritesNothingBack) {
    // Field leaves this flag alone, so it also holds for the second battle below, until the test
    // clears it.
    GameStateSetDefeatFatal(1);
    PlayerStateSetFamilyName("山田");
    PlayerStateSetGivenName("一郎");
    Unit(0, 0, 200, UNIT_WIPED_OUT);
    BattleSetResult(BATTLE_ATTACKER_CHIEF_LOST);
    BattleSettle();
    const std::vector<std::string>& t = presenter_.Transcript();
    const auto screen = std::find(t.begin(), t.end(), "defeat screen");
    ASSERT_NE(screen, t.end());
    EXPECT_EQ(*(screen + 1), "music 19");
    EXPECT_EQ(presenter_.Count("say 230"), 1u) << "the player, in the historical mode";
    EXPECT_EQ(presenter_.Count("slot 0 " + std::to_string(PersonGetAge(0))), 1u);
    EXPECT_EQ(presenter_.Count("slot 0 " + std::string(PersonGetFullName(0))), 1u);
    EXPECT_EQ(presenter_.Count("narrate 240"), 1u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_GAME_MENU));
    EXPECT_EQ(presenter_.Count("anim remove"), 5u) << "the loser left the field first";
    // Army 1 still has its 1000 troops and an engagement of 0, and no events were run: the
    // settlement stopped before the write-back.
    EXPECT_EQ(ArmyGetTroops(1), 1000u);
    EXPECT_EQ(ArmyGetEngagement(1), 0u);
    EXPECT_EQ(presenter_.Count("events"), 0u);

    // Another commander in the free mode speaks his own words.
    Field();
    presenter_.ClearTranscript();
    // The first defeat has moved the game to the menu scene, so the battle scene must be set again
    // before the second settlement.
    GameStateSetScene(SCENE_BATTLE);
    GameStateSetMode(1);
    Unit(0, 30, 200, UNIT_WIPED_OUT);
    BattleSetResult(BATTLE_ATTACKER_CHIEF_LOST);
    BattleSettle();
    EXPECT_EQ(presenter_.Count("say 236"), 1u);
    GameStateSetDefeatFatal(0);
}

// A quit from the system menu goes to the game menu; a story or the day pass
// that left the battle keeps its scene, and the preparation's equipment and
// the castle's generals go back.
TEST_F(BattleSettlementTest, AQuitBattleWritesNothingBackAndAStorysSceneStands) {
    const std::vector<uint32_t> clans = bh::ArmedClans();
    ASSERT_GE(clans.size(), 2u);
    const uint32_t h = bh::SeatOf(clans[1]);
    // scene is what the game holds when the settlement starts and after what it must hold at the
    // end. givenBack says whether equipment and generals return: they do for the town, but not
    // when the game goes to its menu.
    struct Case {
        const char* what;
        uint32_t scene, after;
        bool givenBack;
    } cases[] = {
        {"the system menu's quit", SCENE_BATTLE, SCENE_GAME_MENU, false},
        {"a story's town", SCENE_TOWN, SCENE_TOWN, true},
        {"an ending", SCENE_GAME_MENU, SCENE_GAME_MENU, false},
    };
    for (const Case& c : cases) {
        // The previous case leaves army 1 raised, so its number must be freed first.
        for (uint32_t a = 1; a < 3; ++a) ArmyDisband(a);
        ASSERT_TRUE(bh::Raise(1, clans[0], h)) << c.what;
        const uint32_t stock = ArmyGetTroops(1);
        // As many guns and horses as men gives the preparation something to take, and full stock
        // is easy to recognise afterwards.
        ArmySetGuns(1, stock);
        ArmySetHorses(1, stock);
        // Read before BattlePrepare, which can change the holding's stores as well as the army's;
        // these are the amounts that must return.
        const uint32_t troops = ArmyGetTroops(1), guns = HoldingGetGuns(h), horses = HoldingGetHorses(h);
        GameStateSetScene(SCENE_BATTLE);
        BattleFillSiegeSides(1, h);
        BattlePrepare();
        // If the preparation had taken nothing, the check for returned equipment would pass
        // without proving anything.
        ASSERT_TRUE(ArmyGetGuns(1) < stock || ArmyGetHorses(1) < stock) << c.what << ": the preparation took some";
        uint32_t generals[5];
        for (uint32_t i = 0; i < 5; ++i) generals[i] = BattleUnitGetGeneral(5 + i);
        ASSERT_NE(generals[0], 255u);
        GameStateSetScene(c.scene);
        BattleSetResult(BATTLE_ABORTED);
        BattleSettle();
        EXPECT_EQ(GameStateGetScene(), c.after) << c.what;
        EXPECT_EQ(ArmyGetTroops(1), troops) << c.what;
        EXPECT_EQ(ArmyGetEngagement(1), 0u) << c.what;
        EXPECT_EQ(ArmyGetGuns(1) == stock && ArmyGetHorses(1) == stock, c.givenBack) << c.what;
        if (c.givenBack) {
            EXPECT_EQ(HoldingGetGuns(h), guns) << c.what;
            EXPECT_EQ(HoldingGetHorses(h), horses) << c.what;
        }
        // 255 marks a unit without a general. The flag is cleared by hand because in the cases
        // that give nothing back the generals remain marked as in an army, and the next case
        // prepares the same castle again.
        for (uint32_t g : generals) {
            if (g == 255) continue;
            EXPECT_EQ(PersonIsInArmy(g), c.givenBack ? 0u : 1u) << c.what << ": " << g;
            PersonSetInArmy(g, 0);
        }
    }
}

// Done when: a clan head's death during a field battle is settled with the
// awards of the winning side.
TEST_F(BattleSettlementTest, AClanHeadsDeathIsSettledWithAwards) {
    const std::vector<uint32_t> clans = bh::ArmedClans();
    ASSERT_GE(clans.size(), 1u);
    const uint32_t mine = OfficerGetClan(0);
    ASSERT_TRUE(ClanIdValid(mine));
    // The player's army: he commands, four officers of his clan under him.
    ArmySetOrderKind(0, ARMY_ORDER_WAIT);
    ArmySetClan(0, mine);
    ArmySetHomeHolding(0, OfficerGetResidence(0));
    ArmySetTroops(0, 2000);
    ArmySetRice(0, 5000);
    ArmySetCommander(0, 0, 0);
    PersonSetInArmy(0, 1);
    std::vector<uint32_t> officers;
    // Takes the first four living officers of the player's clan who are in no army and do not head
    // it. The search starts at 1 because officer 0 is the player.
    for (uint32_t o = 1; o < OFFICER_COUNT && officers.size() < 4; ++o)
        if (OfficerGetClan(o) == mine && !PersonIsDead(o) && !PersonIsInArmy(o) && ClanGetHead(mine) != o)
            officers.push_back(o);
    ASSERT_EQ(officers.size(), 4u);
    for (uint32_t i = 0; i < 4; ++i) {
        // Place 0 is the player's own, so the officers fill places 1 to 4.
        ArmySetCommander(0, i + 1, officers[i]);
        PersonSetInArmy(officers[i], 1);
    }
    ASSERT_TRUE(bh::MoveToFieldKind(0, 0));
    const uint32_t enemy = clans[0];  // never the player's clan
    for (uint32_t a : {1u, 2u}) ArmyDisband(a);
    ASSERT_TRUE(bh::Raise(1, enemy, bh::SeatOf(clans[1])));
    bh::Clash(0, 1);
    ArmySetDayAction(0, 1);
    // 255 leaves the enemy clan without a head. This is the condition that must end the battle
    // with BATTLE_DEFENDER_HEAD_GONE on day 0.
    ClanSetHead(enemy, 255);
    std::vector<uint32_t> merits;
    for (uint32_t o : officers) merits.push_back(OfficerGetMerit(o));
    GameStateSetPlace(SCENE_MAP);
    GameStateSetScene(SCENE_BATTLE);
    // Unlike the tests above, no result is set here: the whole scene runs, reaches its own result
    // and settles it, ending on the map.
    SceneBattle();
    EXPECT_EQ(BattleGetResult(), uint32_t(BATTLE_DEFENDER_HEAD_GONE));
    EXPECT_EQ(BattleGetDay(), 0u) << "decided on the first morning";
    EXPECT_EQ(presenter_.Count("narrate 801"), 1u);
    EXPECT_EQ(ArmyGetEngagement(0), 1u);
    EXPECT_EQ(ArmyGetEngagement(1), 3u);
    EXPECT_EQ(presenter_.Count("say 794"), 1u) << "no first honour yet: the player's words";
    EXPECT_EQ(presenter_.Count("merit "), 1u);
    for (size_t i = 0; i < officers.size(); ++i) EXPECT_GT(OfficerGetMerit(officers[i]), merits[i]) << officers[i];
    EXPECT_EQ(presenter_.Count("events 15"), 1u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_MAP));
}

}  // namespace
