// The unit actions: move points, the far-row breakthrough, the speech,
// narration and animations of fights, taunts and withdrawals in their
// order, the fence line, the status reports of both kinds of battle, and a
// property run of random legal actions.
#include "battle/unit_actions.h"

#include <algorithm>
#include <string>
#include <vector>

#include "battle/battle_formulas.h"
#include "battle/battle_grid.h"
#include "battle/battle_map.h"
#include "battle/battle_paths.h"
#include "engine/random.h"
#include "tests/battle/battle_fixture.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"

namespace {

// Fixture that puts both sides in a known position, runs an action and compares the lines the
// presenter recorded, in order, with those expected. Numbers such as move points, morale, merit
// and balance are read back through the battle getters. GoogleTest builds a new fixture for each
// test, so nothing kept here passes from one test to the next.
class UnitActionsTest : public BattleTest {
protected:
    // A field (or siege) with every unit ready and led by officer 20 + u,
    // the sides' heads the command units' generals; side 0 stands on row
    // 6, side 1 on row 4, and the balance is even.
    void Open(uint32_t mode) {
        // The world is loaded once per test although the looped tests call Open many times.
        // Whatever they write to officers or to the game state therefore outlives the next Open,
        // and each round has to set such values again.
        if (!loaded_) LoadWorld(0);
        loaded_ = true;
        // The setters below do not touch merit, yet the looped tests expect small merit totals,
        // such as 3 to 5, after a single action. That fresh start from 0 rests on these two calls.
        BattleClearRecords();
        OpenMap(mode);
        for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u) {
            BattleUnitSetType(u, UNIT_FOOT);
            BattleUnitSetGeneral(u, General(u));
            // Unit u takes column u % 5, so unit 1 is at (1,6) and unit 6 at (1,4), opposite each
            // other with the empty row 5 between them. Tests that need contact move one unit onto
            // row 5.
            BattleUnitSetCell(u, BattleCellAt(int(u % 5), u < 5 ? 6 : 4));
            // Facing 0 looks towards row 0 and facing 2 towards the higher rows, so the sides look
            // at each other and UnitStepForward takes each unit towards its own far row.
            BattleUnitSetFacing(u, u < 5 ? 0 : 2);
            BattleUnitSetStartSoldiers(u, 800);
            BattleUnitSetSoldiers(u, 800);
            BattleUnitSetMorale(u, 50);
            BattleUnitSetFatigue(u, 20);
            BattleUnitSetMoves(u, 5);
            BattleUnitSetStatus(u, UNIT_READY);
        }
        // Units 0 and 5 are the command units. Tests that expect command behaviour rely on these
        // heads being the generals of those two units.
        BattleSideSetHead(0, General(0));
        BattleSideSetHead(1, General(5));
        BattleSetDayBalance(100);
        BattleSetBalance(100);
        // Cleared last, so a test sees only what its own action produced and nothing from the
        // setup.
        presenter_.ClearTranscript();
    }

    static uint32_t General(uint32_t u) { return 20 + u; }

    bool loaded_ = false;

    // What the player meets, in order: speech, narration, slots,
    // animations and the panel (the window openings and closings left out).
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        // Whole lines are compared, so "narration" is dropped while "narrate 555" stays. Repeated
        // "panel" lines stay too, since the number of refreshes is part of what the tests check.
        for (const std::string& l : presenter_.Transcript())
            if (l != "speaker close" && l != "narration" && l != "narration close") out.push_back(l);
        return out;
    }

    // "<army>的<unit>" as the actions put it in slot 0.
    static std::string UnitSlot(uint32_t u) {
        return std::string("slot 0 ") + BattleArmyName(BattleUnitSide(u)) + "的" + BattleUnitName(u, 0);
    }
    static std::string Speaker(uint32_t person, uint32_t mark = 0) {
        return "speaker " + std::to_string(person) + " " + std::to_string(mark);
    }
    static std::string Say(uint32_t m) { return "say " + std::to_string(m); }
    static std::string Narrate(uint32_t m) { return "narrate " + std::to_string(m); }
};

using Lines = std::vector<std::string>;

// Flattens the lines with "; " between them, so the table of status reports can hold each expected
// sequence as one string.
std::string Joined(const Lines& lines) {
    std::string s;
    for (const std::string& l : lines) s += (s.empty() ? "" : "; ") + l;
    return s;
}

TEST_F(UnitActionsTest, TurningAndHoldingSpendMovePoints) {
    Open(BATTLE_MODE_FIELD);
    struct Case {
        // The last field is the move points left after one turn. Foot goes from 5 to 4, cavalry
        // and muskets from 5 to 3. The cannon starts with a single point and ends on 0, which an
        // unsigned count would overshoot if the cost were taken off unchecked.
        uint32_t type, moves, facing, left;
    } cases[] = {
        {UNIT_FOOT, 5, 1, 4},   {UNIT_CAVALRY, 5, 3, 3}, {UNIT_MUSKET, 5, 2, 3},
        {UNIT_CANNON, 1, 1, 0}, {UNIT_FOOT, 0, 3, 0},
    };
    for (const Case& c : cases) {
        BattleUnitSetType(1, c.type);
        BattleUnitSetMoves(1, c.moves);
        UnitTurn(1, c.facing);
        // The facing is checked in the case with 0 points as well: a unit without move points
        // still turns.
        EXPECT_EQ(BattleUnitGetFacing(1), c.facing);
        EXPECT_EQ(BattleUnitGetMoves(1), c.left) << "type " << c.type;
    }
    // One sprite redraw for each of the five turns, including the one that had no points to spend.
    EXPECT_EQ(presenter_.Count("sprites 1"), 5u);
    BattleUnitSetMoves(1, 4);
    // Holding takes 4 down to 1, and the second hold takes 1 down to 0 instead of wrapping below
    // it.
    UnitHold(1);
    EXPECT_EQ(BattleUnitGetMoves(1), 1u);
    UnitHold(1);
    EXPECT_EQ(BattleUnitGetMoves(1), 0u);

    BattleUnitSetStatus(2, UNIT_WITHDRAWN);
    UnitTurn(2, 2);
    EXPECT_EQ(BattleUnitGetFacing(2), 0u) << "an inactive unit does not turn";
    EXPECT_EQ(BattleUnitGetMoves(2), 5u);
    presenter_.ClearTranscript();
    // Unit 12 is past the last unit, 9. It is passed as the actor, and once as the target of
    // UnitFire, so both arguments have to be range checked before anything is shown.
    UnitTurn(12, 1);
    UnitHold(12);
    UnitStepForward(12);
    UnitMelee(12, 5);
    UnitFire(1, 12);
    UnitEncourage(12);
    UnitTaunt(12, 5);
    UnitWithdraw(12);
    ReportUnitStatus(12);
    UnitAttackFence(12, BattleCellAt(0, 5));
    EXPECT_EQ(Shown(), Lines{}) << "bad units do nothing";
}

TEST_F(UnitActionsTest, AUnitReachingTheFarRowBreaksThroughAndLeavesTheField) {
    Open(BATTLE_MODE_FIELD);
    BattleUnitSetCell(2, BattleCellAt(2, 1));
    // Set low so that the loss of 15 to 20 points, which takes the others from 50 to 30 to 35,
    // would carry this unit below zero. It has to stop at 1.
    BattleUnitSetMorale(6, 10);
    UnitStepForward(2);
    EXPECT_EQ(BattleUnitGetCell(2), BattleCellAt(2, 0));
    EXPECT_EQ(BattleUnitGetStatus(2), uint32_t(UNIT_BROKE_THROUGH));
    // The step itself costs 3 of the 5 points, and the breakthrough leaves the remaining 2 alone.
    EXPECT_EQ(BattleUnitGetMoves(2), 2u);
    EXPECT_GE(BattleUnitGetMerit(2), 230u);
    EXPECT_LE(BattleUnitGetMerit(2), 250u);
    // A breakthrough by side 0 adds 15 to the day's balance. The one by side 1 further down takes
    // the same 15 off again, from 115 back to 100.
    EXPECT_EQ(BattleGetDayBalance(), 115u);
    for (uint32_t u = 0; u < 5; ++u) {
        // The unit that broke through is left out. The rest of its side gains 10 to 15 on top of
        // 50.
        if (u == 2) continue;
        EXPECT_GE(BattleUnitGetMorale(u), 60u) << u;
        EXPECT_LE(BattleUnitGetMorale(u), 65u) << u;
    }
    for (uint32_t u = 5; u < 10; ++u) {
        if (u == 6) continue;
        EXPECT_GE(BattleUnitGetMorale(u), 30u) << u;
        EXPECT_LE(BattleUnitGetMorale(u), 35u) << u;
    }
    EXPECT_EQ(BattleUnitGetMorale(6), 1u) << "morale never falls below 1";
    EXPECT_EQ(Shown(), (Lines{"anim step 2 (2,1)(2,0) 10", Speaker(General(2)), Say(577), UnitSlot(2), Narrate(578),
                              "anim remove 2", "panel"}));

    // The other side breaks through on row 10.
    presenter_.ClearTranscript();
    BattleUnitSetCell(8, BattleCellAt(3, 9));
    UnitStepForward(8);
    EXPECT_EQ(BattleUnitGetStatus(8), uint32_t(UNIT_BROKE_THROUGH));
    EXPECT_EQ(BattleUnitGetMerit(8), 0u) << "merit is kept only on the player's side";
    EXPECT_EQ(BattleGetDayBalance(), 100u);
    EXPECT_EQ(Shown(), (Lines{"anim step 8 (3,9)(3,10) 10", Speaker(General(8)), Say(579), UnitSlot(8), Narrate(580),
                              "anim remove 8", "panel"}));

    // A command unit keeps its status and moves no morale; the end check
    // decides the battle.
    presenter_.ClearTranscript();
    BattleUnitSetCell(0, BattleCellAt(0, 1));
    // Read at this point because the two breakthroughs above have already moved morale away from
    // the 50 set by Open.
    const uint32_t morale5 = BattleUnitGetMorale(5);
    UnitStepForward(0);
    EXPECT_EQ(BattleUnitGetStatus(0), uint32_t(UNIT_READY));
    EXPECT_EQ(BattleUnitGetMorale(5), morale5);
    EXPECT_EQ(BattleGetDayBalance(), 115u);
    EXPECT_EQ(Shown(), (Lines{"anim step 0 (0,1)(0,0) 10", Speaker(General(0)), Say(576)}));

    // Off the map nothing happens; a step short of the far row only moves.
    presenter_.ClearTranscript();
    // Already on row 0 and facing off the map, so the step must be refused before any move points
    // are spent.
    BattleUnitSetCell(1, BattleCellAt(1, 0));
    UnitStepForward(1);
    EXPECT_EQ(BattleUnitGetCell(1), BattleCellAt(1, 0));
    EXPECT_EQ(BattleUnitGetMoves(1), 5u);
    BattleUnitSetCell(3, BattleCellAt(3, 6));
    UnitStepForward(3);
    EXPECT_EQ(BattleUnitGetMerit(3), 0u);
    EXPECT_EQ(Shown(), (Lines{"anim step 3 (3,6)(3,5) 10"}));
}

TEST_F(UnitActionsTest, StepsOntoTheKeepAreAPrizeInASiege) {
    Open(BATTLE_MODE_SIEGE);
    // The siege terrain is stored by rows, seven cells to a row, so index 1 * 7 + 3 = 10 is the
    // cell (3,1), directly ahead of unit 3 at (3,2).
    theBattleMap.terrain[1 * 7 + 3] = TERRAIN_KEEP;
    BattleUnitSetCell(3, BattleCellAt(3, 2));
    UnitStepForward(3);
    EXPECT_GE(BattleUnitGetMerit(3), 80u);
    EXPECT_LE(BattleUnitGetMerit(3), 100u);
    BattleUnitSetCell(1, BattleCellAt(1, 1));
    UnitStepForward(1);
    EXPECT_EQ(BattleUnitGetStatus(1), uint32_t(UNIT_READY)) << "row 0 is no far row in a siege";
    EXPECT_EQ(BattleUnitGetMerit(1), 0u);
    EXPECT_EQ(BattleGetDayBalance(), 100u);
}

TEST_F(UnitActionsTest, AMeleeOrVolleyThatTellsMovesTheBalanceAndIsBoastedOf) {
    // Counts how often the melee (0) and the volley (1) told. Each round only checks that speech
    // and balance agree with the outcome drawn, so without the final counts the test could pass
    // with a telling blow never having happened.
    uint32_t telling[2] = {0, 0};
    for (uint32_t seed = 1; seed < 120; ++seed) {
        Open(BATTLE_MODE_FIELD);
        BattleUnitSetType(1, UNIT_CAVALRY);
        OfficerSetHorsemanshipSkill(General(1), 3);
        OfficerSetMusketrySkill(General(3), 3);
        BattleUnitSetType(3, UNIT_MUSKET);
        // Turned away from the defender on purpose: unit 6 is put at (1,5), straight ahead of
        // (1,6), so the expected facing of 0 can only come from UnitMelee.
        BattleUnitSetFacing(1, 1);
        BattleUnitSetCell(6, BattleCellAt(1, 5));
        // Seeded after Open, right before the action, so the outcome of a round depends on its
        // seed and not on draws made during setup.
        RandomSetSeedForTesting(seed);
        UnitMelee(1, 6);
        EXPECT_EQ(BattleUnitGetFacing(1), 0u) << "the attacker faces the defender";
        EXPECT_EQ(BattleUnitGetMoves(1), 0u);
        // The last number of the animation line tells whether the blow told, and serves as the
        // reference for the balance, the speaker and the message.
        const bool burst = presenter_.Count("anim melee 1 6 1") == 1;
        EXPECT_EQ(BattleGetDayBalance(), burst ? 105u : 100u);
        EXPECT_EQ(presenter_.Count(Speaker(General(1), 1)), burst ? 1u : 0u) << "the charge, his unit marked";
        EXPECT_EQ(presenter_.Count(Say(538)), burst ? 1u : 0u);
        telling[0] += burst;

        presenter_.ClearTranscript();
        // The melee may have left the balance at 105. It is put back so that the volley's own 5
        // points can be read from 100.
        BattleSetDayBalance(100);
        UnitFire(3, 8);
        EXPECT_EQ(BattleUnitGetMoves(3), 0u);
        const bool volley = presenter_.Count("anim gunfire 3 8 1") == 1;
        EXPECT_EQ(BattleGetDayBalance(), volley ? 105u : 100u);
        EXPECT_EQ(presenter_.Count(Say(537)), volley ? 1u : 0u);
        EXPECT_EQ(presenter_.Transcript().back(), "panel");
        telling[1] += volley;
    }
    EXPECT_GT(telling[0], 0u);
    EXPECT_GT(telling[1], 0u);
}

TEST_F(UnitActionsTest, AFightReportsBothFightersThenRefreshes) {
    Open(BATTLE_MODE_FIELD);
    // With one man left against 800, the defender is wiped out by this single melee, which makes
    // UnitMelee go on to the status report.
    BattleUnitSetSoldiers(6, 1);
    BattleUnitSetCell(6, BattleCellAt(1, 5));
    UnitMelee(1, 6);
    ASSERT_EQ(BattleUnitGetStatus(6), uint32_t(UNIT_WIPED_OUT));
    const Lines shown = Shown();
    const auto melee = std::find(shown.begin(), shown.end(), "anim melee 1 6 0");
    // Lines before the animation are skipped by the search. This stops the test if the animation
    // is absent, since the range built below would then be empty and the message less clear.
    ASSERT_NE(melee, shown.end());
    // The shock of a lost unit is the formulas'; the report's −15 follows.
    EXPECT_EQ(Lines(melee, shown.end()), (Lines{"anim melee 1 6 0", UnitSlot(6), Speaker(General(6)), Say(545),
                                                "anim remove 6", "panel", Narrate(555), "panel"}));
    EXPECT_EQ(BattleGetDayBalance(), 115u);
}

// Table test of ReportUnitStatus: each case builds a battle, forces the unit's status and compares
// the report. The choice of words depends on the kind of battle, attacker or defender, command
// unit or not, whether it has a general, whose side the player is on, and whether its side may
// leave.
TEST_F(UnitActionsTest, StatusReportsSayWhatEachLossMeans) {
    constexpr uint32_t kCastle = 10;
    // Conditions a case can combine. kLed keeps the general given by Open, and its absence removes
    // him, which also takes away his speech.
    enum : uint32_t { kLed = 1, kFatal = 2, kOnKeep = 4, kPlayerDefends = 8, kMayLeave = 16 };
    constexpr uint32_t F = BATTLE_MODE_FIELD, S = BATTLE_MODE_SIEGE, W = UNIT_WIPED_OUT, R = UNIT_ROUTED;
    // What follows the unit's name in slot 0.
    struct Case {
        const char* what;
        uint32_t mode, unit, status, flags;
        // Expected change of the day's balance from 100. In the field the loss of a side 0 unit
        // gives -15 and of a side 1 unit +15; the siege cases leave it unchanged.
        int32_t balance;
        const char* shown;
    } cases[] = {
        {"field command, may withdraw", F, 0, W, kLed, -15, "speaker 20 0; say 543; anim remove 0; panel; narrate 555"},
        {"field command, may not", F, 0, W, kLed | kFatal, -15,
         "speaker 20 0; say 542; anim remove 0; panel; narrate 555"},
        {"field unit of the other side", F, 7, W, kLed, 15, "speaker 27 0; say 545; anim remove 7; panel; narrate 555"},
        {"field unit without a general", F, 7, W, 0, 15, "anim remove 7; panel; narrate 555"},
        {"field rout", F, 2, R, kLed, -15,
         "anim numbers 0/2(2,6); speaker 22 0; say 544; anim remove 2; panel; narrate 546"},
        {"siege attacker of the player", S, 2, W, kLed, 0,
         "speaker 22 0; say 1084; anim remove 2; panel; narrate 1087"},
        {"siege attacker command, last stand", S, 0, W, kLed | kFatal, 0,
         "speaker 20 0; say 1081; anim remove 0; panel; narrate 1087"},
        {"siege defender command of the player, last stand", S, 5, W, kLed | kFatal | kPlayerDefends, 0,
         "speaker 25 0; say 1082; anim remove 5; panel; narrate 1088"},
        {"siege defender of the player", S, 6, W, kPlayerDefends, 0, "anim remove 6; panel; narrate 1088"},
        {"siege enemy defender command, may not leave", S, 5, W, kLed, 0,
         "speaker 25 0; say 1082; anim remove 5; panel"},
        {"siege enemy defender command, may leave", S, 5, W, kLed | kMayLeave, 0,
         "speaker 25 0; say 1085; anim remove 5; panel"},
        {"siege enemy defender on the keep", S, 7, W, kLed | kOnKeep, 0, "anim remove 7; panel"},
        {"siege enemy defender off the keep", S, 7, W, kLed, 0, "speaker 27 0; say 1086; anim remove 7; panel"},
        {"siege enemy defender without a general", S, 7, W, 0, 0, "anim remove 7; panel"},
        {"siege enemy defender command without a general", S, 5, W, 0, 0, "anim remove 5; panel; narrate 1088"},
        {"siege enemy attacker", S, 3, W, kLed | kPlayerDefends, 0, "speaker 23 0; say 1084; anim remove 3; panel"},
        {"siege enemy attacker without a general", S, 3, W, kPlayerDefends, 0, "anim remove 3; panel; narrate 1087"},
        {"siege rout on the keep, enemy", S, 7, R, kLed | kOnKeep, 0, "panel"},
        {"siege rout on the keep, player's side", S, 7, R, kLed | kOnKeep | kPlayerDefends, 0,
         "speaker 27 0; say 544; anim remove 7; panel; narrate 546"},
        {"siege enemy rout in the open", S, 7, R, kLed, 0,
         "anim numbers 0/2(2,4); speaker 27 0; say 544; anim remove 7; panel; narrate 546"},
        {"siege rout in the open", S, 3, R, kLed, 0,
         "anim numbers 0/2(3,6); speaker 23 0; say 544; anim remove 3; panel; narrate 546"},
    };
    for (const Case& c : cases) {
        Open(c.mode);
        // Index 3 * 7 + 3 is the cell (3,3), the same one kOnKeep moves the unit to. The keep
        // exists in all siege cases, so only the unit's position separates on from off.
        if (c.mode == BATTLE_MODE_SIEGE) theBattleMap.terrain[3 * 7 + 3] = TERRAIN_KEEP;
        if (c.flags & kMayLeave) {
            // Side 1 becomes the army of the castle and gets the clan that owns its first
            // neighbour, so it has somewhere to go. The assertion confirms that the loaded world
            // really allows this, otherwise the case would test the wrong branch.
            BattleSetSideArmy(1, kCastle);
            BattleSideSetClan(1, HoldingGetOwnerClan(HoldingGetNeighbour(kCastle, 0)));
            ASSERT_TRUE(BattleSideCanWithdraw(1)) << c.what;
        }
        // Person 0 is the player. He is given unit 9 because no case reports on it, so the unit
        // under test keeps its own general.
        if (c.flags & kPlayerDefends) BattleUnitSetGeneral(9, 0);
        // Written in each case, also when 0, because the game state survives Open and a 1 from an
        // earlier case would change the last words of the command units.
        GameStateSetDefeatFatal(c.flags & kFatal ? 1 : 0);
        if (!(c.flags & kLed)) BattleUnitSetGeneral(c.unit, BATTLE_NO_ID);
        if (c.flags & kOnKeep) BattleUnitSetCell(c.unit, BattleCellAt(3, 3));
        BattleUnitSetStatus(c.unit, c.status);
        presenter_.ClearTranscript();
        ReportUnitStatus(c.unit);
        const Lines shown = Shown();
        ASSERT_FALSE(shown.empty()) << c.what;
        EXPECT_EQ(shown[0], UnitSlot(c.unit)) << c.what;
        EXPECT_EQ(Joined(Lines(shown.begin() + 1, shown.end())), c.shown) << c.what;
        // Converted to signed before subtracting: a balance of 85 has to give -15 and not a huge
        // unsigned number.
        EXPECT_EQ(int32_t(BattleGetDayBalance()) - 100, c.balance) << c.what;
    }
    Open(BATTLE_MODE_FIELD);
    for (uint32_t status : {UNIT_READY, UNIT_WITHDRAWN, UNIT_BROKE_THROUGH, UNIT_NOT_DEPLOYED}) {
        BattleUnitSetStatus(1, status);
        ReportUnitStatus(1);
    }
    EXPECT_EQ(Shown(), Lines{}) << "only a unit wiped out or routed is reported";
}

TEST_F(UnitActionsTest, TheFenceLineFallsWhenItsLastSegmentBreaks) {
    Open(BATTLE_MODE_FIELD);
    // Two flags are raised so the end of the test can tell clearing the fence flag from clearing
    // its neighbour as well.
    BattleSetFlagBits(BATTLE_FLAG_FENCE | BATTLE_FLAG_SNEAK_BACK, 1);
    for (int x = 0; x < 5; ++x) BattleCellSetObject(BattleCellAt(x, 5), 2);
    for (int x = 0; x < 5; ++x) {
        const BattleCell fence = BattleCellAt(x, 5);
        const uint32_t unit = uint32_t(x);
        BattleUnitSetFacing(unit, 1);
        uint32_t hits = 0;
        uint32_t before = BattleCellObject(fence);
        while (BattleCellObject(fence) != 0) {
            // The flag has to stand as long as any segment does. It is checked before each hit,
            // including those on the last segment while the other four are already gone.
            ASSERT_TRUE(BattleHasFlags(BATTLE_FLAG_FENCE)) << "fence " << x << " still stands";
            BattleUnitSetMoves(unit, 5);
            UnitAttackFence(unit, fence);
            const uint32_t after = BattleCellObject(fence);
            if (after != 0) {
                // A hit adds 1 or 2 to the cell's value, and going past 6 clears it to 0.
                EXPECT_TRUE(after == before + 1 || after == before + 2) << before << " → " << after;
            }
            before = after;
            EXPECT_EQ(BattleUnitGetMoves(unit), 0u);
            EXPECT_EQ(BattleUnitGetFacing(unit), 0u);
            ++hits;
        }
        // Starting from 2, the quickest way is 2, 4, 6, gone, which is three hits. The slowest is
        // 2, 3, 4, 5, 6, gone, which is five.
        EXPECT_GE(hits, 3u) << "fence " << x;
        EXPECT_LE(hits, 5u) << "fence " << x;
    }
    EXPECT_FALSE(BattleHasFlags(BATTLE_FLAG_FENCE));
    EXPECT_TRUE(BattleHasFlags(BATTLE_FLAG_SNEAK_BACK)) << "flag bit 1 is the fence line alone";
    // Both counts agree only if each fence animation of unit 0 names the cell (0,5).
    EXPECT_EQ(presenter_.Count("anim fence 0 (0,5)"), presenter_.Count("anim fence 0"));
    // The most damaged fence (6) falls to any hit.
    for (uint32_t trial = 0; trial < 8; ++trial) {
        BattleCellSetObject(BattleCellAt(2, 5), 6);
        // Unit 2 has had 0 move points since the loop above, and the blow still lands:
        // UnitAttackFence does not itself demand points, so callers have to check them.
        UnitAttackFence(2, BattleCellAt(2, 5));
        EXPECT_EQ(BattleCellObject(BattleCellAt(2, 5)), 0u);
    }
    presenter_.ClearTranscript();
    BattleCellSetObject(BattleCellAt(0, 5), 1);
    UnitAttackFence(0, BattleCellAt(0, 5));
    // Row 11 is beyond the field's last row, 10, so this target is off the map.
    UnitAttackFence(0, BattleCellAt(0, 11));
    EXPECT_EQ(BattleCellObject(BattleCellAt(0, 5)), 1u) << "a camp marker is no fence";
    EXPECT_EQ(Shown(), Lines{});
}

TEST_F(UnitActionsTest, ThePlayersEncouragementIsSpokenAndNarrated) {
    uint32_t worked = 0;
    for (uint32_t seed = 1; seed < 40; ++seed) {
        Open(BATTLE_MODE_FIELD);
        // Giving unit 1 to person 0 makes the player the speaker, which brings the fixed lines and
        // the narration that other generals do not get.
        BattleUnitSetGeneral(1, 0);
        RandomSetSeedForTesting(seed);
        UnitEncourage(1);
        const bool ok = presenter_.Count("anim morale 1 1") == 1;
        EXPECT_EQ(Shown(), (Lines{Speaker(0), Say(558), ok ? "anim morale 1 1" : "anim morale 1 0", "panel",
                                  Narrate(ok ? 559 : 560)}));
        EXPECT_EQ(BattleUnitGetMoves(1), 0u);
        const uint32_t merit = BattleUnitGetMerit(1);
        // Failure still earns 3 to 5 merit, success 8 to 10. The two ranges do not touch, so merit
        // alone shows which outcome was applied.
        EXPECT_TRUE(ok ? merit >= 8 && merit <= 10 : merit >= 3 && merit <= 5) << merit;
        EXPECT_EQ(BattleUnitGetMorale(1) > 50, ok);
        worked += ok;
    }
    EXPECT_GT(worked, 0u);
    // There are 39 seeds, so the two bounds together require at least one success and one failure.
    EXPECT_LT(worked, 39u);

    // Another general of the player's side speaks one time in six; the
    // other side's never.
    uint32_t spoken = 0;
    for (uint32_t seed = 1; seed < 60; ++seed) {
        Open(BATTLE_MODE_FIELD);
        RandomSetSeedForTesting(seed);
        UnitEncourage(2);
        UnitEncourage(7);
        spoken += presenter_.Count(Say(561));
        EXPECT_EQ(presenter_.Count(Speaker(General(7))), 0u);
        EXPECT_EQ(presenter_.Count("narrate"), 0u);
    }
    EXPECT_GT(spoken, 0u);
    // Over 59 seeds one in six gives about ten speeches. The bound of 30 is loose enough for
    // chance but would catch a general who speaks nearly each time.
    EXPECT_LT(spoken, 30u);
}

TEST_F(UnitActionsTest, ATauntBetweenThePlayerAndAGeneralIsAnExchange) {
    // Indexed by who taunts (0 the player, 1 the general) and by outcome, to prove that all four
    // exchanges were met.
    bool seen[2][2] = {};
    for (uint32_t seed = 1; seed < 80; ++seed) {
        // The player taunts.
        Open(BATTLE_MODE_FIELD);
        BattleUnitSetGeneral(1, 0);
        // The world is not reloaded between rounds, so from the second seed on both this skill and
        // the one given to general 6 below are 3.
        OfficerSetEloquenceSkill(0, 3);
        RandomSetSeedForTesting(seed);
        UnitTaunt(1, 6);
        bool ok = presenter_.Count("anim taunt 1 6 1") == 1;
        // The player's opening words are 564 whatever happens; only the answer and the narration
        // depend on the outcome.
        EXPECT_EQ(Shown(), (Lines{Speaker(0), Say(564), ok ? "anim taunt 1 6 1" : "anim taunt 1 6 0",
                                  Speaker(General(6)), Say(ok ? 565 : 567), "panel",
                                  std::string("slot 0 ") + PersonGetFullName(General(6)), Narrate(ok ? 566 : 568)}));
        EXPECT_EQ(BattleGetDayBalance(), ok ? 103u : 100u);
        EXPECT_EQ(BattleUnitGetMoves(1), 0u);
        const uint32_t merit = BattleUnitGetMerit(1);
        EXPECT_TRUE(ok ? merit >= 10 && merit <= 15 : merit >= 3 && merit <= 5) << merit;
        seen[0][ok] = true;

        // A general taunts the player.
        Open(BATTLE_MODE_FIELD);
        BattleUnitSetGeneral(1, 0);
        OfficerSetEloquenceSkill(General(6), 3);
        RandomSetSeedForTesting(seed);
        UnitTaunt(6, 1);
        ok = presenter_.Count("anim taunt 6 1 1") == 1;
        // Here the opening words already differ, 569 for success and 564 for failure, so the
        // outcome has to be settled before the general speaks. The player answers after the
        // animation, and the panel is refreshed before the narration.
        EXPECT_EQ(Shown(),
                  (Lines{Speaker(General(6)), Say(ok ? 569 : 564), ok ? "anim taunt 6 1 1" : "anim taunt 6 1 0",
                         std::string("slot 0 ") + PersonGetFullName(General(6)), Speaker(0), Say(ok ? 570 : 572),
                         "panel", Narrate(ok ? 571 : 573)}));
        // Success moves the balance 3 points towards the taunter's side: 103 when side 0 taunts,
        // 97 when side 1 does.
        EXPECT_EQ(BattleGetDayBalance(), ok ? 97u : 100u);
        EXPECT_EQ(BattleUnitGetFacing(6), 2u);
        seen[1][ok] = true;
    }
    EXPECT_TRUE(seen[0][0] && seen[0][1] && seen[1][0] && seen[1][1]);

    // Between two generals nothing is said.
    Open(BATTLE_MODE_FIELD);
    UnitTaunt(2, 7);
    EXPECT_EQ(Shown().size(), 1u);
    // Only the start of the line is compared, since the outcome at its end is left to chance here.
    EXPECT_EQ(Shown()[0].rfind("anim taunt 2 7", 0), 0u);
}

TEST_F(UnitActionsTest, AWithdrawingUnitLeavesByItsRearOrTheNearestEdge) {
    Open(BATTLE_MODE_FIELD);
    UnitWithdraw(3);
    EXPECT_EQ(BattleUnitGetStatus(3), uint32_t(UNIT_WITHDRAWN));
    // The last number of the withdrawal is the direction of leaving. Side 0 looks towards row 0,
    // so its rear is 2; for side 1 below it is 0.
    EXPECT_EQ(Shown(), (Lines{Speaker(23), Say(553), "anim withdraw 3 2", "panel", UnitSlot(3), Narrate(555)}));
    presenter_.ClearTranscript();
    // Unit 5 commands its side, so the slot holds the army's name alone and the narration speaks
    // of the army, 554 in place of 555.
    UnitWithdraw(5);
    EXPECT_EQ(Shown(), (Lines{Speaker(25), Say(552), "anim withdraw 5 0", "panel",
                              std::string("slot 0 ") + BattleArmyName(1), Narrate(554)}));

    struct Case {
        uint32_t unit;
        int x, y;
        // Expected direction and message. An edge cell leaves over its edge: 0 for the top row, 1
        // right, 2 bottom, 3 left. In the corners (0,0) and (6,6) the row decides before the
        // column. The centre (3,3), equally far from all edges, gives 4. The attacking command
        // unit says 1093, the defending one 1094 and the others 1095.
        uint32_t facing, message;
    } cases[] = {
        {0, 0, 0, 0, 1093}, {5, 3, 6, 2, 1094}, {2, 0, 3, 3, 1095},
        {7, 6, 2, 1, 1095}, {3, 3, 3, 4, 1095}, {4, 6, 6, 2, 1095},
    };
    for (const Case& c : cases) {
        Open(BATTLE_MODE_SIEGE);
        BattleUnitSetCell(c.unit, BattleCellAt(c.x, c.y));
        UnitWithdraw(c.unit);
        const Lines shown = Shown();
        ASSERT_GE(shown.size(), 3u);
        EXPECT_EQ(shown[1], Say(c.message)) << "unit " << c.unit;
        EXPECT_EQ(shown[2], "anim withdraw " + std::to_string(c.unit) + " " + std::to_string(c.facing))
            << "(" << c.x << ", " << c.y << ")";
    }
}

// Random legal actions, AI against AI in both kinds of battle: every unit
// stays in its ranges, and only a melee's last survivor exceeds nothing but
// a start of 0.
TEST_F(UnitActionsTest, RandomActionsKeepEveryUnitInItsRanges) {
    for (uint32_t round = 0; round < 6; ++round) {
        const uint32_t mode = round % 2 ? BATTLE_MODE_SIEGE : BATTLE_MODE_FIELD;
        Open(mode);
        if (mode == BATTLE_MODE_SIEGE) theBattleMap.terrain[3 * 7 + 3] = TERRAIN_KEEP;
        for (int x = 0; mode == BATTLE_MODE_FIELD && x < 5; ++x) BattleCellSetObject(BattleCellAt(x, 5), 2);
        // From the third round on the player may lead a unit, which brings his speeches into play.
        // The loop below can still remove him, as it strips a third of the units of their
        // generals.
        if (round >= 2) BattleUnitSetGeneral(1 + Random(9), 0);
        GameStateSetWeather(Random(4));
        for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u) {
            BattleUnitSetType(u, Random(4));
            if (Random(3) == 0) BattleUnitSetGeneral(u, BATTLE_NO_ID);
            // May be 0 while the unit stays ready, a state the actions have to survive. It is the
            // reason for the minimum of 1 in the soldiers check below.
            const uint32_t soldiers = Random(1500);
            BattleUnitSetStartSoldiers(u, soldiers);
            BattleUnitSetSoldiers(u, soldiers);
            BattleUnitSetMorale(u, Random(100));
            BattleUnitSetFatigue(u, Random(100));
            BattleUnitSetMerit(u, Random(501));
            BattleUnitSetFacing(u, Random(4));
        }
        for (uint32_t side = 0; side < 2; ++side) BattleSideSetTraining(side, Random(100));
        for (uint32_t step = 0; step < 300; ++step) {
            uint32_t actors[BATTLE_UNIT_COUNT];
            // Side 2 stands for both sides together, hence the array with room for all units. The
            // list is made anew at each step because units leave through losses, breakthroughs and
            // withdrawals.
            const uint32_t n = BattleListActiveUnits(2, actors);
            if (n == 0) break;
            const uint32_t a = actors[Random(n)];
            uint32_t foes[BATTLE_SIDE_UNITS];
            const uint32_t m = BattleListActiveUnits(BattleOtherSide(BattleUnitSide(a)), foes);
            uint32_t near[4];
            const uint32_t adjacent = ListAdjacentUnits(BattleUnitGetCell(a), BattleOtherSide(BattleUnitSide(a)), near);
            uint32_t targets[BATTLE_SIDE_UNITS];
            const uint32_t inRange = ListGunTargets(a, targets);
            // Refilled before each action, so a unit picked many times does not sit at 0 points
            // for the rest of the round.
            BattleUnitSetMoves(a, UnitMoveAllowance(a));
            switch (Random(9)) {
            case 0:
                UnitTurn(a, Random(4));
                break;
            case 1:
                UnitHold(a);
                break;
            case 2:
                // The cost of the cell ahead is read only after the search from the unit's own
                // cell has returned 0, and a cost above 253 means no step. This keeps the step
                // legal, as UnitStepForward is meant to be called here.
                if (GridFindPath(BattleUnitGetCell(a), BATTLE_NO_CELL) == 0 &&
                    GridCellCost(BattleStepCell(BattleUnitGetCell(a), BattleUnitGetFacing(a))) <= 253)
                    UnitStepForward(a);
                break;
            case 3:
                if (adjacent) UnitMelee(a, near[Random(adjacent)]);
                break;
            case 4:
                if (inRange && UnitCanFire(a)) UnitFire(a, targets[Random(inRange)]);
                break;
            case 5:
                // Called without looking for a fence first: the cell ahead is often empty or off
                // the map, and the action must then leave the battle alone.
                UnitAttackFence(a, BattleStepCell(BattleUnitGetCell(a), BattleUnitGetFacing(a)));
                break;
            case 6:
                UnitEncourage(a);
                break;
            case 7:
                if (m) UnitTaunt(a, foes[Random(m)]);
                break;
            default:
                // One step in 9 * 6 = 54 tries a withdrawal, about five or six in 300 steps, so
                // most of a round is still spent fighting.
                if (Random(6) == 0) UnitWithdraw(a);
                break;
            }
            // All units are checked and not just the actor, since a breakthrough or a loss shifts
            // the morale of others. The values are unsigned, so one that slipped below 0 would
            // turn huge and fail the same upper bounds.
            for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u) {
                ASSERT_LE(BattleUnitGetMorale(u), 99u) << "round " << round << " step " << step;
                ASSERT_LE(BattleUnitGetFatigue(u), 99u);
                ASSERT_LE(BattleUnitGetMerit(u), 500u);
                ASSERT_LE(BattleUnitGetSoldiers(u), std::max(BattleUnitGetStartSoldiers(u), 1u));
                ASSERT_LE(BattleGetDayBalance(), 200u);
            }
        }
    }
}

}  // namespace
