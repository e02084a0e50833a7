// The event conditions, a row per family at its boundaries.
#include <functional>
#include <string>

#include "simulation/event_commands.h"
#include "simulation/event_conditions.h"
#include "tests/simulation/event_fixture.h"
#include "world/army.h"
#include "world/clan.h"
#include "world/court_title.h"
#include "world/holding.h"
#include "world/item.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/province.h"

namespace event_test {
namespace {

// Runs one condition through the game's own table: the first byte picks the entry, and the test
// gets a pointer to the bytes after it. The opcode is not checked, so the vector must hold at
// least one byte and an opcode below EVENT_CONDITION_COUNT.
bool Holds(std::vector<uint8_t> c) {
    const EventCondition& cond = EventConditionTable[c[0]];
    // The table's length counts the opcode byte. Padding with zeros keeps the test inside the
    // vector when a row gives fewer arguments, and those arguments then read as 0. A row that is
    // too long is cut without notice.
    c.resize(cond.length, 0);
    return cond.test(c.data() + 1);
}

// Walks both tables by opcode, so an entry out of place fails as well as a misspelt one. The
// lengths must agree because they say where the next condition or command begins. The inner loop
// meets each pair once and demands equal functions exactly where the names are equal. Names are
// compared as strings, since equal text may lie at different addresses.
TEST(EventTables, NamesAndLengthsAgreeWithTheAssemblersTables) {
    for (uint32_t op = 0; op < EVENT_CONDITION_COUNT; ++op) {
        const EventCondition& c = EventConditionTable[op];
        EXPECT_STREQ(c.name, datakit::kEventConditions[op].name) << "condition " << op;
        EXPECT_EQ(c.length, datakit::kEventConditions[op].length) << "condition " << op;
        // A name is one function: no two opcodes share a test by mistake.
        for (uint32_t other = 0; other < op; ++other)
            EXPECT_EQ(EventConditionTable[other].test == c.test, std::string(EventConditionTable[other].name) == c.name)
                << "conditions " << other << " and " << op;
    }
    // The same checks for the commands, with the run functions in place of the tests.
    for (uint32_t op = 0; op < EVENT_COMMAND_COUNT; ++op) {
        const EventCommand& c = EventCommandTable[op];
        EXPECT_STREQ(c.name, datakit::kEventCommands[op].name) << "command " << op;
        EXPECT_EQ(c.length, datakit::kEventCommands[op].length) << "command " << op;
        // Stops the test at a missing function; two null entries would otherwise compare as one
        // shared function.
        ASSERT_NE(c.run, nullptr) << "command " << op;
        for (uint32_t other = 0; other < op; ++other)
            EXPECT_EQ(EventCommandTable[other].run == c.run, std::string(EventCommandTable[other].name) == c.name)
                << "commands " << other << " and " << op;
    }
}

// One case of the table test. The setup must set whatever the result depends on, because earlier
// rows leave their changes in the world.
struct Row {
    const char* what;
    std::function<void()> setup;
    // The opcode first, then its arguments as the event file holds them; wider values have their
    // low byte first.
    std::vector<uint8_t> condition;
    bool expected;
};

// Month and day count from 0 here, as the year-first row shows: day 3/11/29 is still not after
// 4/0/0. Comparing months before years would get that row wrong, since 11 is past 0.
void SetDate(uint32_t y, uint32_t m, uint32_t d) {
    GameStateSetYearIndex(y);
    GameStateSetMonth(m);
    GameStateSetDay(d);
}

// A pending action of army 1: a meeting with army 2, or a siege of holding h.
// (An army without troops has no phase.)
void PendingMeeting() {
    // An order kind other than ARMY_ORDER_NONE gives army 1 an order. Army 2 gets none, so the
    // pending action belongs to army 1 alone.
    ArmySetOrderKind(1, 0);
    ArmySetTroops(1, 500);
    ArmySetTroops(2, 500);
    ArmySetPhase(1, 1);
    ArmySetDayAction(1, 1);
    // In a meeting this field carries the foe's army number, not a holding: here army 2.
    ArmySetTargetHolding(1, 2);
    ArmySetCommander(1, 0, 40);
    // The foe's commander goes into slot 3, not slot 0, so a condition that looks at the first
    // slot alone misses officer 41.
    ArmySetCommander(2, 3, 41);
}
// Differs from a meeting by phase 2, which makes the target a holding's number. It sets no order
// and no commanders; after NoArmies the besieging rows therefore run on troops, phase, action and
// target.
void PendingSiege(uint32_t h) {
    ArmySetTroops(1, 500);
    ArmySetPhase(1, 2);
    ArmySetDayAction(1, 1);
    ArmySetTargetHolding(1, h);
}

// Takes phase, action and order from all armies, so that a pending action from an earlier row
// cannot answer for the current one. Troops, commanders, targets and positions stay as they were.
void NoArmies() {
    for (uint32_t a = 0; a < ARMY_COUNT; ++a) {
        ArmySetPhase(a, 0);
        ArmySetDayAction(a, 0);
        ArmySetOrderKind(a, ARMY_ORDER_NONE);
    }
}

// Gives these tests a suite name of their own; the loaded world and the fresh story position come
// from EventTest.
class EventConditionTest : public EventTest {};

// All rows run in one test, so the world is loaded once and changes pile up from row to row.
// Moving a row or dropping a line from its setup can change what later rows see.
TEST_F(EventConditionTest, RowsAtTheirBoundaries) {
    const auto nothing = [] {};
    // The setups are stored here and run later in the loop. Most families sit on a limit or one
    // step past it: 70000 is 0x00011170, written 70 11 01 00, and the failing row asks for 0x71,
    // one more. Likewise 300 soldiers are 2C 01, and 2D 01 asks for 301.
    const std::vector<Row> rows = {
        {"always", nothing, {0}, true},
        {"story value is", [] { GameStateSetStoryValue(7, 2); }, {1, 7, 2}, true},
        {"story value is not", [] { GameStateSetStoryValue(7, 2); }, {2, 7, 2}, false},
        {"forced event is this one",
         [] {
             // ResetStory leaves the forced event at 255, so both sides are set to 0 to make them
             // match.
             GameStateSetForcedEvent(0);
             CurrentEventIndex = 0;
         },
         {3},
         true},
        {"date not after today", [] { SetDate(3, 4, 5); }, {4, 3, 4, 5}, true},
        {"date from today", [] { SetDate(3, 4, 5); }, {5, 3, 4, 5}, true},
        {"date not after yesterday", [] { SetDate(3, 4, 5); }, {4, 3, 4, 4}, false},
        {"date from next month", [] { SetDate(3, 4, 5); }, {5, 3, 5, 0}, false},
        {"date year first", [] { SetDate(3, 11, 29); }, {4, 4, 0, 0}, true},
        {"in town", [] { GameStateSetCurrentTown(12); }, {6, 12}, true},
        {"not in town", [] { GameStateSetCurrentTown(12); }, {7, 12}, false},
        {"in province", [] { GameStateSetCurrentTown(12); }, {8, static_cast<uint8_t>(HoldingGetProvince(12))}, true},
        {"rank at most", [] { PersonSetRank(40, 4); }, {10, 40, 4}, true},
        {"rank is", [] { PersonSetRank(40, 4); }, {11, 40, 3}, false},
        {"rank at least", [] { PersonSetRank(40, 4); }, {12, 40, 5}, false},
        {"intimacy at least", [] { PersonSetIntimacy(40, 60); }, {14, 40, 60}, true},
        {"faction is", [] { OfficerSetFactionLeader(40, 3); }, {15, 40, 3}, true},
        {"no title: level 0 at most 0",
         [] {
             // Officer 40 may hold several titles, so the loop clears every one. Without a title
             // the level counts as 0 for "at most".
             for (uint32_t n = 0; n < COURT_TITLE_COUNT; ++n)
                 if (CourtTitleGetHolder(n) == 40) CourtTitleSetHolder(n, 255);
         },
         {17, 40, 0},
         true},
        {"no title: not at least 0",
         [] {
             // The same state, yet "at least 0" is false although 0 >= 0: holding no title does
             // not satisfy a minimum.
             for (uint32_t n = 0; n < COURT_TITLE_COUNT; ++n)
                 if (CourtTitleGetHolder(n) == 40) CourtTitleSetHolder(n, 255);
         },
         {18, 40, 0},
         false},
        {"holds title (person first)", [] { CourtTitleSetHolder(5, 40); }, {19, 40, 5}, true},
        {"owns item (person first)", [] { ItemSetOwner(9, 40); }, {20, 40, 9}, true},
        {"faction share without officers",
         [] {
             // Empties clan 0, which leaves no officers to take a share of. The row expects a
             // plain false for that case.
             for (uint32_t o = 0; o < OFFICER_COUNT; ++o)
                 if (OfficerGetClan(o) == 0) OfficerSetClan(o, 1);
         },
         {21, 3, 100},
         false},
        {"any mission", [] { OfficerSetMissionKind(40, 7); }, {23, 40, 255}, true},
        {"any mission, none", [] { OfficerSetMissionKind(40, 255); }, {23, 40, 255}, false},
        {"no mission", [] { OfficerSetMissionKind(40, 255); }, {24, 40, 255}, true},
        {"mission is not", [] { OfficerSetMissionKind(40, 7); }, {24, 40, 7}, false},
        {"acquainted", [] { PersonSetAcquainted(40, 1); }, {26, 40}, true},
        {"ill", [] { PersonSetIll(40, 1); }, {27, 40}, false},
        {"dead", [] { PersonSetDead(40, 1); }, {30, 40}, true},
        {"free when held", [] { PersonSetEventHeld(40, 1); }, {31, 40}, false},
        {"busy on a mission", [] { PersonSetOnMission(40, 1); }, {32, 40}, true},
        {"money at most", [] { PlayerStateSetMoney(70000); }, {33, 0x70, 0x11, 0x01, 0}, true},
        {"money at least", [] { PlayerStateSetMoney(70000); }, {34, 0x71, 0x11, 0x01, 0}, false},
        {"health at least", [] { PlayerStateSetHealth(50); }, {38, 50}, true},
        {"aide is", [] { PlayerStateSetAide(41); }, {41, 41}, true},
        {"soldiers at most (word)", [] { HoldingSetSoldiers(12, 300); }, {43, 12, 0x2C, 0x01}, true},
        {"soldiers at least (word)", [] { HoldingSetSoldiers(12, 300); }, {44, 12, 0x2D, 0x01}, false},
        {"owner is", [] { HoldingSetOwnerClan(12, 3); }, {49, 12, 3}, true},
        {"in battle", [] { HoldingSetInBattle(12, 1); }, {53, 12}, true},
        {"clan destroyed", [] { ClanClearHead(9); }, {58, 9}, true},
        {"clan exists", [] { ClanSetHead(9, 40); }, {57, 9}, true},
        {"menu choice at trigger 3 (word)",
         [] {
             // The argument bytes 2, 1 make 0x0102, so both bytes of the choice have to match.
             EventTrigger = 3;
             EventChoice = 0x0102;
         },
         {65, 2, 1},
         true},
        {"menu choice at trigger 2",
         [] {
             // The choice still matches; trigger 2 alone makes this false.
             EventTrigger = 2;
             EventChoice = 0x0102;
         },
         {65, 2, 1},
         false},
        {"town button at trigger 7",
         [] {
             EventTrigger = 7;
             EventParameter = 4;
         },
         {66, 4},
         true},
        {"town button at trigger 3",
         [] {
             // The parameter still matches button 4, but the trigger is not 7.
             EventTrigger = 3;
             EventParameter = 4;
         },
         {66, 4},
         false},
        {"facility choice (byte)",
         [] {
             EventTrigger = 7;
             EventParameter = 5;
             EventChoice = 9;
         },
         {67, 9},
         true},
        {"facility choice on button 4",
         [] {
             // Trigger and choice are those of the row above; only the parameter differs, 4 for 5.
             EventTrigger = 7;
             EventParameter = 4;
             EventChoice = 9;
         },
         {67, 9},
         false},
        {"army in area, corner",
         [] {
             // The army stands on the very corner of the area, so the bounds are inclusive.
             ArmySetX(3, 20);
             ArmySetY(3, 30);
         },
         {68, 3, 20, 30, 25, 30},
         true},
        {"army outside area",
         [] {
             // A y of 31 is one past the area's largest bound, 30.
             ArmySetX(3, 20);
             ArmySetY(3, 31);
         },
         {68, 3, 20, 25, 25, 30},
         false},
        {"pending commander",
         [] {
             NoArmies();
             PendingMeeting();
         },
         {70, 40},
         true},
        {"pending commander without action", NoArmies, {70, 255}, false},
        {"pending foe commander in any slot",
         [] {
             NoArmies();
             PendingMeeting();
         },
         {74, 41},
         true},
        {"pending pair either order",
         [] {
             // Army 1 holds the action against army 2, but the condition names them as 2, 1.
             NoArmies();
             PendingMeeting();
         },
         {78, 2, 1},
         true},
        {"pending siege is no meeting",
         [] {
             // The target is holding 12 and the condition asks for army 12: the numbers agree, and
             // the phase has to tell the two apart.
             NoArmies();
             PendingSiege(12);
         },
         {78, 1, 12},
         false},
        {"siege defender: the deputy",
         [] {
             NoArmies();
             PendingSiege(12);
             HoldingSetDeputy(12, 42);
         },
         {72, 42},
         true},
        {"siege defender: nobody",
         [] {
             // The row before left deputy 42 in place, so he is removed first. Lord 43 resides in
             // holding 13, not in the besieged 12, and so does not defend it; 255 then stands for
             // nobody.
             NoArmies();
             PendingSiege(12);
             HoldingSetDeputy(12, 255);
             HoldingSetLord(12, 43);
             OfficerSetResidence(43, 13);
         },
         {72, 255},
         true},
        {"cell free",
         [] {
             // Moving x alone is enough to take every army off cell (1, 1).
             for (uint32_t a = 0; a < ARMY_COUNT; ++a) ArmySetX(a, 255);
         },
         {77, 1, 1},
         true},
        {"cell taken",
         [] {
             ArmySetX(3, 20);
             ArmySetY(3, 30);
         },
         {77, 20, 30},
         false},
        {"work phase active", [] { GameStateSetWorkPhase(1); }, {81}, true},
        {"duty due", [] { GameStateSetDutyCountdown(0); }, {89}, true},
        {"mission due on its last day", [] { OfficerSetMissionDaysLeft(0, 1); }, {91}, true},
        {"mission due past its term", [] { OfficerSetMissionDaysLeft(0, 0); }, {91}, true},
        {"mission not due the day before", [] { OfficerSetMissionDaysLeft(0, 2); }, {91}, false},
        {"mission running the day before", [] { OfficerSetMissionDaysLeft(0, 2); }, {92}, true},
        {"mission not running on its last day", [] { OfficerSetMissionDaysLeft(0, 1); }, {92}, false},
        {"province held",
         [] {
             // Gives clan 2 all of province 5, the state in which it is held and, in the next row,
             // not contested.
             for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
                 if (HoldingGetProvince(h) == 5) HoldingSetOwnerClan(h, 2);
         },
         {93, 2, 5},
         true},
        {"province contested",
         [] {
             for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
                 if (HoldingGetProvince(h) == 5) HoldingSetOwnerClan(h, 2);
         },
         {94, 2, 5},
         false},
        {"merit at least (word)", [] { OfficerSetMerit(40, 1000); }, {98, 40, 0xE8, 0x03}, true},
        {"clan has army",
         [] {
             // An order other than ARMY_ORDER_NONE is what makes army 4 count for clan 6.
             NoArmies();
             ArmySetOrderKind(4, 0);
             ArmySetClan(4, 6);
         },
         {105, 6},
         true},
        {"besieging",
         [] {
             NoArmies();
             PendingSiege(12);
         },
         {107, 1, 12},
         true},
        {"not besieging another",
         [] {
             NoArmies();
             PendingSiege(12);
         },
         {108, 1, 13},
         true},
        {"skill count at least",
         [] {
             // Writes all twelve skills, so the count is exactly 3 (skills 0, 1 and 2) whatever
             // the generated world gave officer 0.
             for (uint32_t s = 0; s < 12; ++s) OfficerSetSkill(0, s, s < 3 ? 1 : 0);
         },
         {111, 3},
         true},
        {"skill 12 is no skill", [] { OfficerSetSkill(0, 0, 3); }, {113, 12, 0}, false},
        {"skill at most", [] { OfficerSetSkill(0, 4, 2); }, {114, 4, 2}, true},
        {"story count over a range",
         [] {
             // Values 20 to 23 become 0, 1, 0, 1: two of the four are set, matching the last
             // argument.
             for (uint32_t v = 20; v < 24; ++v) GameStateSetStoryValue(v, v % 2);
         },
         {115, 20, 4, 2},
         true},
        {"story count past the values", nothing, {116, 158, 200, 0}, true},
        {"player leads army",
         [] {
             // Earlier rows took army 0's order through NoArmies, so it is given back here along
             // with troops.
             ArmySetOrderKind(0, 0);
             ArmySetTroops(0, 100);
             PersonSetInArmy(0, 1);
         },
         {117},
         true},
    };
    // EXPECT lets the loop go on after a failure, and the trace names the row. Holds takes its
    // vector by value, so padding leaves the row itself alone.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        r.setup();
        EXPECT_EQ(Holds(r.condition), r.expected);
    }
}

TEST_F(EventConditionTest, ClanPowerCountsOwnAndRelatedHoldingsHalved) {
    // Writes every holding's owner, so no generated one counts: clan 1 gets five (0-4), clan 2
    // three (5-7), clan 3 one (8), and the rest go to 255.
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) HoldingSetOwnerClan(h, h < 5 ? 1 : h < 8 ? 2 : h < 9 ? 3 : 255);
    // Clears clan 1's relations, so that at first its own holdings alone count.
    for (uint32_t c = 0; c < CLAN_COUNT; ++c) ClanSetRelation(1, c, 0);
    EXPECT_EQ(ClanPower(1), 2u);  // 5 / 2
    ClanSetRelation(1, 2, 1);
    // The sum is halved, not each part: 5 / 2 + 3 / 2 would give 3. Clan 3 has no relation, so its
    // holding stays out.
    EXPECT_EQ(ClanPower(1), 4u);  // (5 + 3) / 2
    // The power of 4 meets the limit of condition 63 exactly; the next line asks condition 64 for
    // 5, one more than there is.
    EXPECT_TRUE(Holds({63, 1, 4}));
    EXPECT_FALSE(Holds({64, 1, 5}));
}

}  // namespace
}  // namespace event_test
