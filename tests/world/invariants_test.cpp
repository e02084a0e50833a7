/*
 * Tests the world checker by building a small consistent world, breaking one rule at a time and
 * looking for the matching report line. The fixture rebuilds that world for each case, and a case
 * counts only if the checker was silent beforehand. Two further tests cover worlds that must pass:
 * the untouched one, which the checker may not modify, and the player travelling alone. The breaks
 * change the global tables through setters or raw record bytes, so nothing from one case may
 * remain for the next.
 */
#include <functional>
#include <string>
#include <vector>

#include "tests/world/map_fixture.h"
#include "world/invariants.h"

namespace {

// Land rows 0-3 of province 1 carry all 200 holdings; clan 1 (head 10) and
// clan 2 (head 20) live in their seats 0 and 1, army 1 of clan 1 led by
// officer 11 and based at holding 0 stands at (5, 2).
class InvariantsTest : public WorldFixture {
protected:
    // The map comes first, since holdings and armies need land under them. Holdings are laid out
    // row by row across 128 columns, so holding 199 sits at (71, 1).
    void SetUp() override {
        WorldFixture::SetUp();
        Sea();
        Land(0, 0, 127, 3, 1);
        for (uint32_t h = 0; h < HOLDING_COUNT; ++h) PlaceHolding(h, h % 128, h / 128, HOLDING_TOWN, 1);
        MakeClan(1, 10);
        MakeClan(2, 20);
        MakeOfficer(11, 1);
        MakeArmy(1, 1, 5, 2, 100, 11);
        ArmySetHomeHolding(1, 0);
        // A head's residence must belong to his own clan, so holding 1 goes to clan 2 before head
        // 20 moves in.
        HoldingSetOwnerClan(1, 2);
        OfficerSetResidence(10, 0);
        OfficerSetResidence(20, 1);
    }
};

// Searches the lines for a fragment, because one break may cause several reports and their order
// should not matter.
bool Mentions(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

TEST_F(InvariantsTest, ConsistentWorldPassesAndIsLeftUntouched) {
    // The snapshot and the seed comparison show that checking neither writes to the armies nor
    // draws a random number.
    std::vector<uint8_t> before(ArmyTableBytes().begin(), ArmyTableBytes().end());
    std::vector<std::string> lines = CheckWorldInvariants();
    for (const std::string& line : lines) ADD_FAILURE() << line;
    EXPECT_EQ(RandomGetSeed(), kRandomStartSeed);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), ArmyTableBytes().begin()));
}

// Pairs a change to the consistent world with a fragment of the report it must cause.
struct BrokenCase {
    const char* name;
    std::function<void()> breakIt;
    const char* expected;
};

TEST_F(InvariantsTest, EachBrokenInvariantIsReported) {
    const BrokenCase cases[] = {
        {"head of another clan", [] { ClanSetHead(1, 20); }, "clan 1: head 20 serves clan 2"},
        {"dead head", [] { PersonSetDead(10, 1); }, "clan 1: head 10 is dead"},
        {"head not an officer", [] { ClanRecord(2)[0] = 240; }, "clan 2: head 240 is not an officer"},
        {"servant of a fallen clan", [] { MakeOfficer(15, 3); }, "officer 15: serves destroyed clan 3"},
        {"commander not in army", [] { PersonSetInArmy(11, 0); }, "army 1: commander 11 not marked"},
        {"commander of two armies", [] { MakeArmy(2, 1, 7, 2, 10, 11); }, "army 2: commander 11 also commands army 1"},
        {"in army without one", [] { PersonSetInArmy(20, 1); }, "officer 20: marked in an army but commands none"},
        {"inactive with commander", [] { ArmyRecord(9)[ARMY_OFF_COMMANDERS] = 3; }, "army 9: inactive but"},
        {"active off the map", [] { ArmyRecord(1)[ARMY_OFF_X] = 255; }, "army 1: active but off the map"},
        {"grid lost an army", [] { ArmyGridPlace(5, 2, 255); }, "army grid: (5, 2) empty but army 1"},
        {"grid ghost", [] { ArmyGridPlace(9, 2, 1); }, "army grid: (9, 2) shows army 1"},
        {"holding off its province", [] { HoldingRecord(3)[1] = 2; },
         "holding 3: map cell (3, 0) lies in province 1, not 2"},
        {"holding outside the map", [] { HoldingRecord(4)[18] = 200; }, "holding 4: map cell (200, 0) outside"},
        {"homeless officer", [] { OfficerSetResidence(11, 200); }, "officer 11: residence 200 is not a holding"},
        {"superior not an officer", [] { OfficerRecord(11)[3] = 240; }, "officer 11: superior 240 is not an officer"},
        {"deputy not a person", [] { HoldingRecord(7)[6] = 250; }, "holding 7: deputy 250 out of range"},
        {"bad neighbour", [] { HoldingRecord(6)[20 + 2] = 230; }, "holding 6: neighbour slot 2 holds 230"},
        {"exit off the grid", [] { MapGridSetCell(0, 0, MapGridCell(0, 0) | MAP_CELL_EXIT_WEST); },
         "map: (0, 0) has an exit off the grid"},
        {"holding walled in",
         [] {
             // Holding 10 lies in the top row, so its neighbours are west, east and south. Closing
             // their exits toward it leaves its own exits open but one-way, which must not count
             // as a connection.
             for (uint32_t x : {9u, 11u}) ClearExit(x, 0, x == 9 ? MAP_CELL_EXIT_EAST : MAP_CELL_EXIT_WEST);
             ClearExit(10, 1, MAP_CELL_EXIT_NORTH);
         },
         "map: holding 10 at (10, 0) has no two-way exit"},
        {"title held twice",
         [] {
             CourtTitleRecord(1)[0] = 30;
             // The report names title 2, the later of the two held by person 30.
             CourtTitleRecord(2)[0] = 30;
         },
         "court title 2: person 30 holds another title"},
        {"seat lost", [] { HoldingSetOwnerClan(0, 2); }, "clan 1: seat 0 of head 10 belongs to clan 2"},
        {"head without a home", [] { OfficerSetResidence(20, 255); }, "clan 2: head 20 lives in no holding"},
        {"army without a home", [] { ArmyRecord(1)[ARMY_OFF_HOME] = 255; }, "army 1: home holding 255 out of range"},
        {"clash with nobody",
         [] {
             ArmySetPhase(1, 1);
             // In phase 1 the target field holds the id of the opposing army, not of a holding.
             // Army 5 was not created.
             ArmySetTargetHolding(1, 5);
         },
         "army 1: clashes with army 5, which is not"},
        {"one-sided clash",
         [] {
             // Army 2 exists this time but is not set to clash with army 1, so the check fails on
             // the missing answer and not on a missing army.
             MakeArmy(2, 2, 6, 2, 100);
             ArmySetHomeHolding(2, 1);
             ArmySetPhase(1, 1);
             ArmySetTargetHolding(1, 2);
         },
         "army 1: clashes with army 2, which does not"},
        {"quiet siege",
         [] {
             ArmySetPhase(1, 2);
             // In phase 2 the same field is a holding id, and the besieged holding must be marked
             // as in battle.
             ArmySetTargetHolding(1, 3);
         },
         "army 1: besieges holding 3, which is not in battle"},
        {"attacked outside a clash", [] { ArmySetChasingArmy(1, 1); }, "army 1: attacked in a clash but in phase 0"},
        {"march off the map", [] { ArmyRecord(1)[ARMY_OFF_TARGET_X] = 200; }, "army 1: marches to (200, 0)"},
        {"item owner", [] { ItemRecord(8)[0] = 251; }, "item 8: owner 251 out of range"},
    };
    for (const BrokenCase& c : cases) {
        // Rebuilds the world to undo the previous case.
        SetUp();
        // Without a silent start, a leftover report could be mistaken for the effect of this
        // break.
        ASSERT_TRUE(CheckWorldInvariants().empty()) << c.name;
        c.breakIt();
        std::vector<std::string> lines = CheckWorldInvariants();
        EXPECT_TRUE(Mentions(lines, c.expected)) << c.name << ": got " << (lines.empty() ? "nothing" : lines[0]);
    }
}

TEST_F(InvariantsTest, ThePlayerAloneOnFootLeadsArmyZeroWithoutBeingInAnArmy) {
    MakeOfficer(0, 1);
    OfficerSetResidence(0, 0);
    MakeArmy(0, 1, 8, 2, 0, 0);
    ArmySetHomeHolding(0, 0);
    // Must follow MakeArmy, which marks the commander as being in an army.
    PersonSetInArmy(0, 0);
    for (const std::string& line : CheckWorldInvariants()) ADD_FAILURE() << line;
    // With 50 soldiers the exception ends, and the missing mark on commander 0 becomes an error.
    ArmySetTroops(0, 50);
    EXPECT_TRUE(Mentions(CheckWorldInvariants(), "army 0: commander 0 not marked")) << "with soldiers he is in an army";
}

}  // namespace
