// The unit formation's rules and runs, headless: the player's split
// patterns and the type checks that follow them, the type menu's refusals,
// the soldiers' maximum, the confirmation, the inspect click, the orders of
// the view-mode run and the generator's steps for the time spent.
#include "battle/unit_formation.h"

#include <string>
#include <vector>

#include "battle/battle_prepare.h"
#include "engine/random.h"
#include "tests/battle/battle_fixture.h"
#include "tests/battle/battle_harness.h"
#include "world/army.h"
#include "world/officer.h"
#include "world/person.h"

namespace {

// Drives the formation commands through a scripted presenter and checks two results: the muster in
// the global theSideMuster, and the lines the presenter wrote down. A test sets the muster first,
// then runs a command with its answers queued, since the commands read and change that one global.
// The later tests go through whole runs, in view mode, from the preparation of a field battle and
// in a siege, where the order of the transcript lines matters as much as the numbers left in the
// muster.
class UnitFormationTest : public BattleTest {
protected:
    // Takes the general from every unit of both sides, so a test sees a general just where it puts
    // one; the inspect test relies on slot 3 being empty.
    void SetUp() override {
        BattleTest::SetUp();
        LoadWorld(0);
        BattleClearRecords();
        BattleSetMode(BATTLE_MODE_FIELD);
        for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u) BattleUnitSetGeneral(u, BATTLE_NO_ID);
    }

    // A muster of the soldiers in the slots (their sum the total unless given).
    static void Muster(std::vector<uint32_t> soldiers, std::vector<uint32_t> types, uint32_t guns, uint32_t horses,
                       uint32_t cannons = 0, uint32_t total = 0) {
        // The muster is a global that outlives a test case, so the whole of it is reset before the
        // given fields are filled in.
        theSideMuster = SideMuster{};
        uint32_t sum = 0;
        for (uint32_t s = 0; s < BATTLE_SIDE_UNITS; ++s) {
            // The vectors are read without a bounds check: both need an entry for each of the
            // side's five slots.
            theSideMuster.soldiers[s] = soldiers[s];
            theSideMuster.types[s] = types[s];
            sum += soldiers[s];
        }
        // A total of 0 stands for "the sum of the slots". A larger total leaves soldiers
        // unassigned: 800 over five slots of 100 leaves 300.
        theSideMuster.total = total != 0 ? total : sum;
        theSideMuster.guns = guns;
        theSideMuster.horses = horses;
        theSideMuster.cannons = cannons;
    }
    static std::vector<uint32_t> Soldiers() {
        return std::vector<uint32_t>(std::begin(theSideMuster.soldiers), std::end(theSideMuster.soldiers));
    }
    static std::vector<uint32_t> Types() {
        return std::vector<uint32_t>(std::begin(theSideMuster.types), std::end(theSideMuster.types));
    }
    // Runs one command on side 0 and returns whether it ended the run. The default is edit mode
    // with no panel under the pointer.
    bool Command(uint32_t command, std::initializer_list<int> answers, uint32_t editable = 1,
                 uint32_t panel = kNoPanel) {
        // Transcript and queued answers are both dropped first, so an answer that the last command
        // never asked for cannot be taken by this one, and Said sees this command alone.
        presenter_.ClearTranscript();
        presenter_.ClearScript();
        presenter_.Script(answers);
        return FormationRunCommand(0, editable, command, panel);
    }
    // Compares whole lines, so "narrate 1" is not found in "narrate 14".
    bool Said(const std::string& line) const {
        for (const std::string& l : presenter_.Transcript())
            if (l == line) return true;
        return false;
    }
};

// Short names to keep the tables readable: C is the cavalry, K the cannon.
constexpr uint32_t F = UNIT_FOOT, C = UNIT_CAVALRY, M = UNIT_MUSKET, K = UNIT_CANNON;

// The figures fit percentages rounded down for slots 1 to 4. Row 1 with 20 soldiers: 20, 19, 18
// and 18 percent give 4, 3, 3 and 3, together 13, and slot 0 gets the other 7. With 4 soldiers the
// even share of 0.8 is raised to 1 in four slots, which leaves slot 0 with none.
TEST_F(UnitFormationTest, TheAutomaticSplitGivesSlotsOneToFourTheirShareAndSlotZeroTheRest) {
    const struct {
        int row;
        uint32_t total;
        std::vector<uint32_t> soldiers;
    } kCases[] = {
        {0, 1000, {200, 200, 200, 200, 200}},
        {1, 1000, {250, 200, 190, 180, 180}},  // 重视大将
        {2, 1000, {220, 220, 200, 180, 180}},
        {1, 20, {7, 4, 3, 3, 3}},  // slot 0 takes what the rounding leaves
        {0, 4, {0, 1, 1, 1, 1}},   // every slot 1-4 at least one soldier
    };
    for (const auto& c : kCases) {
        // The slots start empty, so the total has to be given; their sum would be 0.
        Muster({0, 0, 0, 0, 0}, {F, F, F, F, F}, 0, 0, 0, c.total);
        EXPECT_FALSE(Command(FORMATION_AUTO, {c.row}));
        EXPECT_EQ(Soldiers(), c.soldiers) << c.row << " " << c.total;
        EXPECT_TRUE(Said("selection 平均 重视大将 重视武将 -> " + std::to_string(c.row)));
    }
    // A cancelled menu changes nothing.
    Muster({10, 10, 10, 10, 10}, {F, F, F, F, F}, 0, 0);
    Command(FORMATION_AUTO, {-1});
    EXPECT_EQ(Soldiers(), (std::vector<uint32_t>{10, 10, 10, 10, 10}));
}

// A mounted or armed slot needs one horse or gun for each soldier, and slots are served in order.
// In the last case every slot has 200 soldiers: the first cavalry slot takes 200 of the 300
// horses, the second finds 100 and turns foot, and the two musket slots use up the 400 guns
// exactly.
TEST_F(UnitFormationTest, ANewSplitTurnsSlotsTheEquipmentCannotSupplyToFoot) {
    const struct {
        uint32_t total, horses, guns;
        std::vector<uint32_t> types, after;
    } kCases[] = {
        // 300 soldiers a slot under 平均, 250 horses: the cavalry slot turns foot.
        {1500, 250, 0, {F, C, F, F, F}, {F, F, F, F, F}},
        // 250 a slot: it keeps its horses.
        {1250, 250, 0, {F, C, F, F, F}, {F, C, F, F, F}},
        // The guns go in slot order: the first musket slot is armed, the second not.
        {1000, 0, 300, {F, M, K, F, F}, {F, M, F, F, F}},
        {1000, 300, 400, {C, C, M, M, F}, {C, F, M, M, F}},
    };
    for (const auto& c : kCases) {
        // One cannon is in every muster, so the cannon slot of the third case turns foot for its
        // guns: the musket slot before it took 200 of the 300, and 100 cannot serve 200 soldiers.
        Muster({0, 0, 0, 0, 0}, c.types, c.guns, c.horses, 1, c.total);
        Command(FORMATION_AUTO, {0});
        EXPECT_EQ(Types(), c.after) << c.total << " " << c.horses << " " << c.guns;
    }
}

// Slot 1 has 100 soldiers, so 100 horses are enough and 99 are not. What the slot already holds
// counts as free for its new type, which is why cannon and musket can change places with no guns
// over. When guns and cannons are both short, the guns are named: slot 0 uses 100 of 150, the 50
// left give message 17, not 16.
TEST_F(UnitFormationTest, TheTypeMenuRefusesWhatTheEquipmentCannotSupply) {
    const struct {
        const char* what;
        std::vector<uint32_t> types;
        uint32_t guns, horses, cannons;
        int row;
        uint32_t type, refusal;  // slot 1's type afterwards, the message said (0 none)
    } kCases[] = {
        {"cavalry with the horses", {F, F, F, F, F}, 0, 100, 0, 1, C, 0},
        {"cavalry short of horses", {F, F, F, F, F}, 0, 99, 0, 1, F, 14},
        {"musket short of guns", {F, F, F, F, F}, 99, 0, 0, 2, F, 15},
        {"cannon to musket, no guns left", {F, K, F, F, F}, 100, 0, 1, 2, M, 0},
        {"musket to cannon, no guns left", {F, M, F, F, F}, 100, 0, 1, 3, K, 0},
        {"cannon short of guns", {F, F, F, F, F}, 99, 0, 1, 3, F, 17},
        {"cannon with no cannon left", {K, F, F, F, F}, 200, 0, 1, 3, F, 16},
        {"cannon short of guns and cannons", {K, F, F, F, F}, 150, 0, 1, 3, F, 17},
        {"back to foot", {F, C, F, F, F}, 0, 100, 0, 0, F, 0},
        {"cancelled", {F, C, F, F, F}, 0, 100, 0, -1, C, 0},
    };
    for (const auto& c : kCases) {
        Muster({100, 100, 100, 100, 100}, c.types, c.guns, c.horses, c.cannons);
        Command(FORMATION_TYPE + 1, {c.row});
        EXPECT_EQ(theSideMuster.types[1], c.type) << c.what;
        // Counting the narrations also catches a message said along with an accepted or a
        // cancelled change.
        EXPECT_EQ(presenter_.Count("narrate "), c.refusal != 0 ? 1u : 0u) << c.what;
        if (c.refusal != 0) {
            EXPECT_TRUE(Said("narrate " + std::to_string(c.refusal))) << c.what;
        }
    }
    // Three rows without cannons in the muster, four with them.
    Muster({100, 100, 100, 100, 100}, {F, F, F, F, F}, 0, 0, 0);
    Command(FORMATION_TYPE + 2, {-1});
    EXPECT_TRUE(Said("selection 步兵 骑兵 洋枪 -> -1"));
    Muster({100, 100, 100, 100, 100}, {F, F, F, F, F}, 0, 0, 2);
    Command(FORMATION_TYPE + 2, {-1});
    EXPECT_TRUE(Said("selection 步兵 骑兵 洋枪 大炮 -> -1"));
}

// The maximum is what the slot has plus the smaller of the unassigned soldiers and the equipment
// left. Guns left are 320 less 100 for the musket slot and 100 for the cannon slot, so 120. Foot
// may reach 100 + 300 = 400, cavalry 100 + 50 = 150, musket and cannon 100 + 120 = 220.
TEST_F(UnitFormationTest, ASlotTakesAtMostTheUnassignedSoldiersItsEquipmentCanCarry) {
    // 300 unassigned, 50 horses and 120 guns left.
    Muster({100, 100, 100, 100, 100}, {F, C, M, K, F}, 320, 150, 1, 800);
    EXPECT_EQ(FormationUnassigned(), 300u);
    EXPECT_EQ(FormationHorsesLeft(), 50u);
    EXPECT_EQ(FormationGunsLeft(), 120u);
    EXPECT_EQ(FormationCannonsLeft(), 0u);
    EXPECT_EQ(FormationSoldierMaximum(0), 400u);
    EXPECT_EQ(FormationSoldierMaximum(1), 150u);
    EXPECT_EQ(FormationSoldierMaximum(2), 220u);
    EXPECT_EQ(FormationSoldierMaximum(3), 220u);
    Command(FORMATION_SOLDIERS + 1, {150});
    EXPECT_TRUE(Said("number 士兵数 人 1-150 -> 150"));
    EXPECT_EQ(theSideMuster.soldiers[1], 150u);
    // Out of range or cancelled: the slot keeps its soldiers.
    for (int answer : {-1, 0, 151}) {
        // The slot now holds 150 and no horses are left, so its maximum is still 150 and 151 is
        // one too many.
        Command(FORMATION_SOLDIERS + 1, {answer});
        EXPECT_EQ(theSideMuster.soldiers[1], 150u) << answer;
    }
}

// A soldier left over gives message 1 and an empty slot message 2; the question of message 3 comes
// when neither holds, and a no keeps the run going.
TEST_F(UnitFormationTest, ConfirmingNeedsEverySoldierInAUnitAndNoEmptyUnit) {
    const struct {
        std::vector<uint32_t> soldiers;
        uint32_t total;
        int yes;
        const char* said;
        bool ends;
    } kCases[] = {
        {{100, 100, 100, 100, 99}, 500, 1, "narrate 1", false},
        {{200, 100, 100, 100, 0}, 500, 1, "narrate 2", false},
        {{100, 100, 100, 100, 100}, 500, 0, "narrate 3", false},
        {{100, 100, 100, 100, 100}, 500, 1, "narrate 3", true},
    };
    for (const auto& c : kCases) {
        Muster(c.soldiers, {F, F, F, F, F}, 0, 0, 0, c.total);
        EXPECT_EQ(Command(FORMATION_CONFIRM, {c.yes}), c.ends) << c.said;
        EXPECT_TRUE(Said(c.said)) << c.said;
        // A refused confirmation must not go on to the question, though a yes is queued for it.
        EXPECT_EQ(presenter_.Count("yes/no"), std::string(c.said) == "narrate 3" ? 1u : 0u) << c.said;
    }
    // In view mode the button only leaves.
    Muster({100, 100, 100, 100, 99}, {F, F, F, F, F}, 0, 0, 0, 500);
    // One soldier is unassigned here, which edit mode would refuse; view mode ends without the
    // check and without a word.
    EXPECT_TRUE(Command(FORMATION_CONFIRM, {}, 0));
    EXPECT_TRUE(presenter_.Transcript().empty());
}

TEST_F(UnitFormationTest, AnInspectClickShowsTheGeneralsStatusAndViewModeTakesNoEdits) {
    // With five units to a side, unit 7 is slot 2 of side 1.
    BattleUnitSetGeneral(7, 12);
    Muster({100, 100, 100, 100, 100}, {F, F, F, F, F}, 0, 100);
    presenter_.ClearTranscript();
    FormationRunCommand(1, 0, FORMATION_INSPECT, 2);
    FormationRunCommand(1, 0, FORMATION_INSPECT, 3);  // no general there
    FormationRunCommand(1, 0, FORMATION_INSPECT, kNoPanel);
    EXPECT_EQ(presenter_.Transcript(), std::vector<std::string>{"status 7"});
    for (uint32_t c : {uint32_t(FORMATION_AUTO), FORMATION_TYPE + 1u, FORMATION_SOLDIERS + 1u}) {
        presenter_.ClearTranscript();
        EXPECT_FALSE(FormationRunCommand(1, 0, c, kNoPanel));
        EXPECT_TRUE(presenter_.Transcript().empty()) << c;
    }
}

// A panel is 240 wide and 112 high, and its right and bottom edges lie outside it: the one at (32,
// 184) ends with pixel (271, 295), and the one at (368, 4) with row 115.
TEST_F(UnitFormationTest, PanelsAreFoundUnderThePointer) {
    const struct {
        Point p;
        uint32_t panel;
    } kCases[] = {{{32, 184}, 0},  {{271, 295}, 0}, {{272, 295}, kNoPanel}, {{368, 4}, 1},
                  {{607, 475}, 4}, {{500, 115}, 1}, {{500, 116}, kNoPanel}, {{10, 10}, kNoPanel}};
    for (const auto& c : kCases) EXPECT_EQ(FormationPanelAt(c.p), c.panel) << c.p.x << "," << c.p.y;
}

// The player is in slot 2 under the commander in slot 0. Whether he is addressed hangs on his
// superior being that commander; which lines he hears hangs on his slot's type, where cannon gets
// the same lines as foot, with the slot's 300 soldiers named.
TEST_F(UnitFormationTest, ServingInTheSideThePlayerHearsHisCommandersOrdersForHisUnit) {
    const uint32_t commander = 12;
    BattleUnitSetGeneral(0, commander);
    BattleUnitSetGeneral(2, 0);
    const std::string army = BattleArmyName(1), given = PersonGetGivenName(0);
    const struct {
        uint32_t superior, type;
        std::vector<std::string> lines;  // after his orders to the army
    } kCases[] = {
        {commander, C, {"slot 0 " + given, "say 6", "say 7 as 0"}},
        {commander, M, {"slot 0 " + given, "say 8", "say 9 as 0"}},
        {commander, F, {"slot 0 " + given, "slot 1 士兵300", "say 10", "say 11 as 0"}},
        {commander, K, {"slot 0 " + given, "slot 1 士兵300", "say 10", "say 11 as 0"}},
        {13, C, {}},  // another lord's officer commands: no word for the player
    };
    for (const auto& c : kCases) {
        OfficerSetSuperior(0, c.superior);
        Muster({100, 100, 300, 100, 100}, {F, F, c.type, F, F}, 0, 0);
        presenter_.ClearTranscript();
        RunViewOrganizeScreen(0);
        // The opening and closing lines are common to all the cases; the player's own lines come
        // between the orders to the army and the speaker's closing.
        std::vector<std::string> want = {"organize 0 0", "slot 0 " + army, "speaker 12 0", "say 4"};
        want.insert(want.end(), c.lines.begin(), c.lines.end());
        for (const char* l : {"speaker close", "organize command -> 2", "organize close"}) want.push_back(l);
        EXPECT_EQ(presenter_.Transcript(), want) << c.superior << " " << c.type;
    }
}

TEST_F(UnitFormationTest, ThePlayerOrganisesHisArmyForAFieldBattle) {
    const std::vector<uint32_t> clans = battle_harness::ArmedClans();
    ASSERT_GE(clans.size(), 2u);
    ASSERT_TRUE(battle_harness::Raise(1, clans[0], battle_harness::SeatOf(clans[1])));
    ASSERT_TRUE(battle_harness::Raise(2, clans[1], battle_harness::SeatOf(clans[0])));
    // Person 0, the player, must command the army, and its troops, horses and guns must be set
    // before BattleFillFieldSides makes the battle's side from it.
    ArmySetCommander(1, 0, 0);
    ArmySetTroops(1, 1000);
    ArmySetHorses(1, 100);
    ArmySetGuns(1, 0);
    BattleFillFieldSides(1, 2);
    // 士兵的自动分配 and 重视武将; 骑兵 for the second unit, refused; 确定编组, yes.
    presenter_.ScriptFormation({FORMATION_AUTO, FORMATION_TYPE + 1, FORMATION_CONFIRM});
    // The answers are taken in command order: row 2 of the split, row 1 (cavalry) of the type
    // menu, then yes. The split gives slot 1 220 soldiers against 100 horses, hence message 14 and
    // a unit still on foot.
    presenter_.Script({2, 1, 1});
    BattlePrepare();
    const std::vector<uint32_t> soldiers = {220, 220, 200, 180, 180};
    for (uint32_t s = 0; s < BATTLE_SIDE_UNITS; ++s) {
        EXPECT_EQ(BattleUnitGetSoldiers(s), soldiers[s]) << s;
        EXPECT_EQ(BattleUnitGetType(s), uint32_t(UNIT_FOOT)) << s;
    }
    EXPECT_EQ(ArmyGetHorses(1), 100u) << "no horse left the army";
    std::vector<std::string> said;
    for (const std::string& l : presenter_.Transcript())
        if (l.rfind("narrate ", 0) == 0 || l.rfind("say ", 0) == 0 || l.rfind("organize", 0) == 0) said.push_back(l);
    const std::vector<std::string> want = {"organize 0 1",
                                           "narrate 0",
                                           "organize command -> 3",
                                           "organize command -> 17",
                                           "narrate 14",
                                           "organize command -> 2",
                                           "narrate 3",
                                           "say 4",
                                           "organize close"};
    // Just the opening stretch is compared, as the preparation may say more afterwards; the min
    // keeps the range inside a transcript that came out too short.
    EXPECT_EQ(std::vector<std::string>(said.begin(), said.begin() + std::ptrdiff_t(std::min(said.size(), want.size()))),
              want);
}

// A presenter whose clock moves by a scripted amount while the screen runs.
class TimedPresenter : public HeadlessPresenter {
public:
    uint32_t Ticks() override { return now; }
    void OrganizeRun() override {
        HeadlessPresenter::OrganizeRun();
        // The clock moves once the run is over, so the time between a reading before it and one
        // after it is exactly `spent`.
        now += spent;
    }
    // Starting away from 0 tells time spent from clock time: steps counted from the clock itself
    // would be 5250, not 250.
    uint32_t now = 5000, spent = 0;
};

TEST_F(UnitFormationTest, ThePlayersRunSplitsEvenlyAndStepsTheGeneratorForHisTime) {
    TimedPresenter timed;
    BattleSetPresenter(&timed);
    BattleSetMode(BATTLE_MODE_SIEGE);
    BattleSideSetCannons(0, 2);
    BattleUnitSetGeneral(0, 0);
    // The cannons are left out of the muster here, so the 2 checked below must have been brought
    // in from the side by OrganizeSide.
    theSideMuster = SideMuster{};
    theSideMuster.total = 1003;
    timed.spent = 250;
    RandomSetSeedForTesting(77);
    OrganizeSide(0);
    // No split command was given, so this is the split the screen opens with: a fifth of 1003
    // rounded down is 200 for four slots, and slot 0 has the remaining 203.
    EXPECT_EQ(Soldiers(), (std::vector<uint32_t>{203, 200, 200, 200, 200}));
    EXPECT_EQ(theSideMuster.cannons, 2u);
    const std::vector<std::string> want = {"organize 0 1",
                                           "narration",
                                           "narrate 0",
                                           "narrate 19",
                                           "narration close",
                                           "organize command -> 2",
                                           "narration",
                                           "narrate 3",
                                           "yes/no -> 1",
                                           "narration close",
                                           "slot 0 " + std::string(BattleArmyName(1)),
                                           "speaker 0 0",
                                           "say 4",
                                           "speaker close",
                                           "organize close"};
    EXPECT_EQ(timed.Transcript(), want);
    // The seed must be read before it is set again for the comparison. Equal seeds also show that
    // the run drew no other random numbers.
    const uint32_t after = RandomGetSeed();
    RandomSetSeedForTesting(77);
    for (int i = 0; i < 250; ++i) RandomNext();
    EXPECT_EQ(after, RandomGetSeed()) << "one step for every millisecond on the screen";
    // The local presenter is about to be destroyed, so the fixture's own is put back before the
    // test ends.
    BattleSetPresenter(&presenter_);
}

}  // namespace
