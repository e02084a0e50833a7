// A siege's day: desertion by rice, morale and encirclement, the rising
// water and the stage change, the rice class, both sides' policies with
// their orders, targets, costs and posts, the first day's menus and AI, the
// flood general and the turn order.
#include "battle/siege_day.h"

#include <algorithm>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "battle/battle_grid.h"
#include "battle/battle_map.h"
#include "battle/unit_orders.h"
#include "engine/random.h"
#include "tests/battle/battle_fixture.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/player_state.h"

namespace {

constexpr uint32_t kBesieger = 40, kKeeper = 41;  // officers who are not the player
// The map set for the tests that need real stage maps. Its stages are drawn as graphics maps
// counted from the set number, so stage 5 of set 8 is map 13.
constexpr uint32_t kFloodSet = 8;
const BattleCell kKeep = BattleCellAt(3, 3);

// The headless presenter whose first-day menus (told by their first row) and
// yes/no questions take their answers from its own lists; every other choice
// (the situation menu) takes its fallback.
class FirstDayPresenter : public HeadlessPresenter {
public:
    // Answers are taken from the front, one for each matching menu or question. An empty list
    // leaves the caller's fallback in force.
    std::deque<int> menu, yesNo;

    int PopupMenu(int x, int y, uint32_t count, const char* const* labels, uint32_t framed, uint32_t lastIsCancel,
                  int fallback) override {
        const std::string first = count > 0 ? labels[0] : "";
        // These three first rows mark the first-day menus: the first is the garrison's, the other
        // two the besiegers'. Only the fallback is replaced, and the call still goes to the base
        // class, so the menu reaches the transcript as usual.
        if ((first == "在城外迎击" || first == "全力攻城" || first == "进行城外战") && !menu.empty())
            fallback = Take(menu);
        return HeadlessPresenter::PopupMenu(x, y, count, labels, framed, lastIsCancel, fallback);
    }
    int AskYesNo(int fallback) override { return HeadlessPresenter::AskYesNo(yesNo.empty() ? fallback : Take(yesNo)); }

private:
    // The list must not be empty, since front() on an empty deque is undefined; both callers check
    // first.
    static int Take(std::deque<int>& answers) {
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
};

// Starts from an empty field with no unit deployed and no generals. Each test places the units it
// needs, so units it does not name stay out of the strengths and the turn order.
class SiegeDayTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // From here on the game speaks to this presenter, so the tests read days_ and not the
        // presenter_ of the base fixture.
        BattleSetPresenter(&days_);
        LoadWorld(0);
        OpenMap(BATTLE_MODE_SIEGE);
        theBattleMap.terrain[kKeep.y * 7 + kKeep.x] = TERRAIN_KEEP;
        BattleSetDay(0);
        BattleSetDayLimit(BATTLE_SIEGE_DAYS);
        BattleSetSideArmy(0, 1);
        BattleSetSideArmy(1, HOLDING_COUNT);  // no holding: the garrison cannot withdraw
        for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u) {
            BattleUnitSetGeneral(u, BATTLE_NO_ID);
            BattleUnitSetStatus(u, UNIT_NOT_DEPLOYED);
        }
        BattleSideSetTraining(0, 40);
        BattleSideSetTraining(1, 40);
        BattleSideSetRice(0, 10000);
        BattleSideSetRice(1, 10000);
        GameStateSetDefeatFatal(0);
        PlayerStateSetAide(255);
    }

    // Makes the unit ready at full strength, with start soldiers equal to soldiers. The general is
    // left alone, so a test may set him before or after placing the unit.
    static void Place(uint32_t u, BattleCell cell, uint32_t soldiers = 500, uint32_t morale = 60,
                      uint32_t fatigue = 20) {
        BattleUnitSetType(u, UNIT_FOOT);
        BattleUnitSetCell(u, cell);
        BattleUnitSetStartSoldiers(u, soldiers);
        BattleUnitSetSoldiers(u, soldiers);
        BattleUnitSetMorale(u, morale);
        BattleUnitSetFatigue(u, fatigue);
        BattleUnitSetStatus(u, UNIT_READY);
    }

    // Coordinates of 255 mark a point as absent, as the tests of missing posts use it.
    static void SetPoint(uint32_t table, uint32_t i, int x, int y, uint32_t facing) {
        theBattleMap.points[table][i] = BattlePoint{uint8_t(x), uint8_t(y), uint8_t(facing)};
    }

    // The generated castle of the set at stage 0 with its records read.
    static void LoadSet(uint32_t set) {
        BattleMapSetSet(set);
        BattleMapSetStage(0);
        ASSERT_EQ(BattleLoadMapRecord(), 1u);
    }

    FirstDayPresenter days_;

    uint32_t Said(uint32_t message) const { return days_.Count("say " + std::to_string(message)); }
    uint32_t Narrated(uint32_t message) const { return days_.Count("narrate " + std::to_string(message)); }
};

TEST_F(SiegeDayTest, DesertionFollowsRiceMoraleFatigueAndEncirclement) {
    BattleMapSetStage(3);  // open: encirclement state 0
    // The loss is IntSqrt(soldiers) times a factor. With 400 soldiers the root is 20, so a factor
    // of 8 takes 160 and leaves 240. For besiegers with rice the factor is 4, or 6 when the unit
    // is tired, and being out of rice as well brings it to 8.
    struct Case {
        uint32_t side, rice, morale, fatigue, soldiers, left;
    } cases[] = {
        {0, 0, 9, 90, 400, 240},    // 20 x 8
        {0, 0, 10, 90, 400, 400},   // above the threshold
        {0, 100, 9, 0, 400, 320},   // 20 x 4
        {0, 100, 9, 95, 400, 280},  // 20 x 6
        {1, 0, 29, 0, 400, 280},    // no rice: deserts up to 29, k 6
        {1, 100, 29, 0, 400, 400},  // with rice only up to 9
        {1, 100, 9, 90, 400, 360},  // 20 x 2
        {1, 0, 30, 90, 400, 400},
    };
    for (const Case& c : cases) {
        for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u) BattleUnitSetStatus(u, UNIT_NOT_DEPLOYED);
        // Both command units stand with morale 99, above any threshold, so neither side loses its
        // leader while the unit under test deserts.
        Place(0, BattleCellAt(0, 0), 900, 99, 0);
        Place(5, kKeep, 900, 99, 0);
        const uint32_t u = c.side == 0 ? 1 : 6;
        Place(u, BattleCellAt(1, 0), c.soldiers, c.morale, c.fatigue);
        BattleSideSetRice(c.side, c.rice);
        SiegeDesertion();
        EXPECT_EQ(BattleUnitGetSoldiers(u), c.left)
            << "side " << c.side << " rice " << c.rice << " morale " << c.morale << " fatigue " << c.fatigue;
        EXPECT_EQ(BattleUnitGetSoldiers(0), 900u);
        // The next row sets the rice of its own side only, so this side's stock is filled up
        // again.
        BattleSideSetRice(c.side, 10000);
    }
}

TEST_F(SiegeDayTest, AnEncircledOrFloodedGarrisonDesertsFaster) {
    // No encirclement points at all: stages 0-2 count as encircled.
    for (const auto& [stage, left] : {std::pair{0u, 360u}, {3u, 380u}, {5u, 320u}}) {
        BattleMapSetStage(stage);
        Place(0, BattleCellAt(0, 0), 900, 99, 0);
        Place(5, kKeep, 900, 99, 0);
        Place(6, kKeep, 400, 5, 0);
        SiegeDesertion();
        EXPECT_EQ(BattleUnitGetSoldiers(6), left) << "stage " << stage;
    }
}

TEST_F(SiegeDayTest, AGarrisonCommandUnitDesertingToNothingEndsTheMorningAtOnce) {
    BattleMapSetStage(3);
    BattleSideSetRice(1, 0);
    Place(0, BattleCellAt(0, 0), 900, 99, 0);
    Place(5, kKeep, 4, 0, 0);  // IntSqrt(4) x 6 = 12 soldiers
    // Also at morale 0 without rice, so this unit would lose 20 x 6 = 120 if its turn came.
    // Keeping its full 400 proves that the loop stopped after unit 5.
    Place(6, kKeep, 400, 0, 0);
    SiegeMorning();
    EXPECT_EQ(BattleUnitGetStatus(5), uint32_t(UNIT_WIPED_OUT));
    EXPECT_TRUE(BattleIsDecided());
    EXPECT_EQ(BattleUnitGetSoldiers(6), 400u) << "the end checks ran before the next unit";
}

// Records each narrated message with text slot 0 as it stands then.
class SlotKeepingPresenter : public HeadlessPresenter {
public:
    // Keeps slot 0 only, and reads a null text as empty. The slot can be filled again later, so
    // its text has to be joined to the message at the moment of narration.
    void SetTextSlot(uint32_t slot, const char* text) override {
        if (slot == 0) slot0_ = text != nullptr ? text : "";
    }
    void NarrationSay(uint32_t message) override { said.push_back(std::to_string(message) + " " + slot0_); }
    std::vector<std::string> said;

private:
    std::string slot0_;
};

TEST_F(SiegeDayTest, ADesertedUnitIsNamedInItsReport) {
    SlotKeepingPresenter keeping;
    BattleSetPresenter(&keeping);
    BattleMapSetStage(3);
    BattleSideSetRice(0, 0);
    Place(0, BattleCellAt(0, 0), 900, 99, 0);
    Place(1, BattleCellAt(1, 0), 4, 0, 0);  // no general: only the narration
    Place(5, kKeep, 900, 99, 0);
    SiegeDesertion();
    EXPECT_EQ(BattleUnitGetStatus(1), uint32_t(UNIT_WIPED_OUT));
    // The name is put together from army and unit as the report does it. Comparing the whole list
    // also proves that nothing else was narrated.
    const std::string name = std::string(BattleArmyName(0)) + "的" + BattleUnitName(1, 0);
    EXPECT_EQ(keeping.said, (std::vector<std::string>{"1087 " + name}));
}

TEST_F(SiegeDayTest, TheWaterRisesByTheWeatherUntilTheCastleIsFlooded) {
    LoadSet(kFloodSet);
    BattleUnitSetGeneral(0, kBesieger);
    BattleUnitSetGeneral(5, kKeeper);
    Place(0, BattleMapSiegePostPoint(0), 900, 99, 0);
    Place(5, BattleKeepCell(), 900, 99, 0);
    GameStateSetWeather(2);
    std::set<uint32_t> mornings;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        RandomSetSeedForTesting(seed);
        // Stage and progress are put back for each seed, since the inner loop leaves the siege at
        // stage 4.
        BattleMapSetStage(3);
        BattleSetSiegeProgress(1);
        uint32_t morning = 0;
        // The limit of 10 ends the loop should the water never rise; the check for 10 below then
        // reports it.
        while (BattleMapGetStage() == 3 && morning < 10) {
            ++morning;
            const uint32_t before = BattleGetSiegeProgress();
            SiegeMorning();
            // The gain can be measured only while the stage lasts. A stage change puts the
            // progress back to 1, and the unsigned difference would wrap.
            if (BattleMapGetStage() == 3) {
                EXPECT_GE(BattleGetSiegeProgress() - before, 20u);
                EXPECT_LE(BattleGetSiegeProgress() - before, 25u);
            }
        }
        mornings.insert(morning);
        EXPECT_EQ(BattleGetSiegeProgress(), 1u) << "a new stage starts its progress at 1";
    }
    EXPECT_TRUE(mornings.count(5)) << "at least 20 a morning from 1";
    // From 1, three mornings of at most 25 reach only 76, while five of at least 20 reach 101. The
    // change therefore falls on the fourth or fifth morning.
    EXPECT_FALSE(mornings.count(3) || mornings.count(6) || mornings.count(10)) << "never fewer than 4 or more than 5";
    EXPECT_EQ(Said(1352), 40u) << "the besiegers' commander at stage 4";

    GameStateSetWeather(0);
    BattleMapSetStage(4);
    // With weather 0 the water gains 8 to 12 a morning, which takes 50 to between 58 and 62. From
    // 99, as set next, even the smallest gain brings on the new stage.
    BattleSetSiegeProgress(50);
    SiegeMorning();
    EXPECT_GE(BattleGetSiegeProgress(), 58u);
    EXPECT_LE(BattleGetSiegeProgress(), 62u);
    BattleSetSiegeProgress(99);
    days_.ClearTranscript();
    SiegeMorning();
    EXPECT_EQ(BattleMapGetStage(), 5u);
    EXPECT_EQ(BattleUnitGetCell(5), BattleKeepCell());
    EXPECT_EQ(days_.Count("graphics map " + std::to_string(kFloodSet + 5)), 1u);
    const auto& t = days_.Transcript();
    // The order of speaking is read from the positions of the two lines in the transcript.
    const auto garrison = std::find(t.begin(), t.end(), "say 1353"),
               besiegers = std::find(t.begin(), t.end(), "say 1354");
    ASSERT_NE(garrison, t.end());
    EXPECT_LT(garrison, besiegers) << "the garrison speaks first";
    EXPECT_EQ(SiegeEncirclementState(), uint32_t(SIEGE_FLOODED));

    days_.ClearTranscript();
    // The same progress that brought on stage 5 a moment ago changes nothing now, and no map is
    // drawn again.
    BattleSetSiegeProgress(99);
    SiegeMorning();
    EXPECT_EQ(BattleMapGetStage(), 5u) << "the flood rises no further";
    EXPECT_EQ(days_.Count("graphics map"), 0u);
}

TEST_F(SiegeDayTest, TheFirstStagesRiseOnlyByTheFloodWorks) {
    LoadSet(kFloodSet);
    // Stages 3 and 4 are left out because there the water rises by itself. Progress 99 would show
    // even a small gain, as a stage change or as a changed number.
    for (uint32_t stage : {0u, 1u, 2u, 5u}) {
        BattleMapSetStage(stage);
        BattleSetSiegeProgress(99);
        EXPECT_EQ(SiegeRisingWater(), 0u);
        EXPECT_EQ(BattleGetSiegeProgress(), 99u) << "stage " << stage;
    }
}

TEST_F(SiegeDayTest, AStageChangeMovesEveryUnitThatMayNoLongerStandWhereItIs) {
    LoadSet(kFloodSet);
    // Loading a stage overwrites theBattleMap, so the dry map has to be copied before stage 5 is
    // read.
    const BattleMap dry = theBattleMap;
    BattleMapSetStage(5);
    ASSERT_EQ(BattleLoadMapRecord(), 1u);
    const BattleMap wet = theBattleMap;
    // Besiegers on dry cells the water takes; a garrison unit off the keep.
    std::vector<BattleCell> drowned;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            const uint32_t i = uint32_t(y * 7 + x);
            // A cell counts as open if its terrain is below the impassable kinds or is the castle.
            // A cell open on the dry map but not on the wet one is taken by the water.
            const auto open = [](uint8_t t) { return t < TERRAIN_IMPASSABLE || t == TERRAIN_CASTLE; };
            if (open(dry.terrain[i]) && !open(wet.terrain[i])) drowned.push_back(BattleCellAt(x, y));
        }
    ASSERT_FALSE(drowned.empty()) << "the flood takes no cell of set " << kFloodSet;
    // The dry map goes back in before the units are placed, so that the stage change itself has to
    // find them on cells they lose.
    theBattleMap = dry;
    BattleMapSetStage(0);
    // At most five besiegers are placed, or fewer if the flood takes fewer cells.
    for (uint32_t i = 0; i < std::min<size_t>(drowned.size(), BATTLE_SIDE_UNITS); ++i) Place(i, drowned[i]);
    Place(5, BattleKeepCell());
    Place(6, drowned[0]);  // beside the besieger, as after a sally
    SiegeAdvanceStage(5);
    EXPECT_EQ(BattleMapGetStage(), 5u);
    EXPECT_EQ(BattleGetSiegeProgress(), 1u);
    for (uint32_t u = 0; u < BATTLE_SIDE_UNITS; ++u) {
        // A besieger with nowhere to go may leave the field, so units that left or were never
        // placed are passed over; the others must stand on a cell they may enter.
        if (BattleUnitGetStatus(u) == UNIT_WITHDRAWN || !BattleUnitIsActive(u)) continue;
        EXPECT_TRUE(BattleUnitCanEnter(u, BattleUnitGetCell(u))) << "unit " << u;
    }
    // A garrison unit caught outside goes back to the keep and not to a neighbouring cell.
    EXPECT_EQ(BattleUnitGetCell(6), BattleKeepCell());
    EXPECT_EQ(days_.Count("scene rebuild"), 1u);
}

TEST_F(SiegeDayTest, ABesiegerWithNoNeighbourTakesASiegePostOrLeavesTheField) {
    // A moat everywhere but the unit's cell, which the new stage floods too.
    BattleMapSetSet(43);  // no stage records after it: the map stays as set here
    for (uint8_t& t : theBattleMap.terrain) t = TERRAIN_MOAT;
    theBattleMap.terrain[kKeep.y * 7 + kKeep.x] = TERRAIN_KEEP;
    Place(1, BattleCellAt(0, 0));
    // The first post is absent and has to be skipped, which leaves (6, 6) as the only choice. The
    // unit also takes the facing stored with the post, 3.
    SetPoint(POINTS_SIEGE_POST, 0, 255, 255, 255);
    SetPoint(POINTS_SIEGE_POST, 1, 6, 6, 3);
    theBattleMap.terrain[6 * 7 + 6] = 0;
    SiegeAdvanceStage(1);
    EXPECT_EQ(BattleUnitGetCell(1), BattleCellAt(6, 6));
    EXPECT_EQ(BattleUnitGetFacing(1), 3u);
    Place(2, BattleCellAt(0, 6));
    // With the post under water too, unit 2 has neither a neighbour cell nor a post, and so it
    // leaves the field.
    theBattleMap.terrain[6 * 7 + 6] = TERRAIN_MOAT;
    SiegeAdvanceStage(2);
    EXPECT_EQ(BattleUnitGetStatus(2), uint32_t(UNIT_WITHDRAWN));
}

// The class follows the days of rice less the days left. At 15 a day, 900 lasts the 60 days
// exactly (class 2) and 1,125 lasts 75 (class 1), but 1,110 lasts only 74 and stays in class 2.
// One day short, 885, is class 3; 30 short, 450, is class 4; and 31 short, 435, is class 5.
TEST_F(SiegeDayTest, TheRiceClassComparesTheDaysOfRiceWithTheDaysLeft) {
    Place(5, kKeep, 1000);
    Place(6, kKeep, 1000);
    Place(7, kKeep, 1000);
    BattleSetDay(30);  // 60 days left; 15 rice a day
    for (const auto& [rice, cls] :
         {std::pair{900u, 2u}, {600u, 4u}, {1110u, 2u}, {1125u, 1u}, {885u, 3u}, {450u, 4u}, {435u, 5u}, {0u, 5u}})
        EXPECT_EQ((BattleSideSetRice(1, rice), SiegeRiceClass()), cls) << rice << " rice";
    // Thirty soldiers eat less than one rice a day at the rate above, so the need would round down
    // to 0 and could not divide the stock.
    for (uint32_t u = 5; u < 8; ++u) BattleUnitSetSoldiers(u, 10);
    BattleSideSetRice(1, 0);
    EXPECT_EQ(SiegeRiceClass(), 5u) << "the daily need is at least 1";
}

TEST_F(SiegeDayTest, TheFloodWorksAreBoughtOnceAndKeyUnitTakesTheLastPoint) {
    LoadSet(kFloodSet);
    BattleSideSetFunds(0, 12000);
    for (uint32_t u = 0; u < 3; ++u) Place(u, BattleMapSiegePostPoint(u));
    // The second argument names the unit of the general in charge. The works cost 5,000, and the
    // second call finds them bought, so 12,000 falls to 7,000 and not to 2,000.
    SiegeApplyAttackerPolicy(SIEGE_POLICY_FLOOD, 0);
    SiegeApplyAttackerPolicy(SIEGE_POLICY_FLOOD, 0);
    EXPECT_EQ(BattleSideGetFunds(0), 7000u);
    EXPECT_TRUE(BattleHasFlags(BATTLE_FLAG_FLOOD_WORKS));
    EXPECT_EQ(BattleSideGetPolicy(0), uint32_t(SIEGE_POLICY_FLOOD));
    // Unit 0 is the key unit and gets the last of the three points; the other two fill points 0
    // and 1 in unit order.
    EXPECT_EQ(BattleUnitGetTarget(0), BattleMapFloodPoint(2));
    EXPECT_EQ(BattleUnitGetTarget(1), BattleMapFloodPoint(0));
    EXPECT_EQ(BattleUnitGetTarget(2), BattleMapFloodPoint(1));
    for (uint32_t u = 0; u < 3; ++u) EXPECT_EQ(BattleUnitGetOrder(u), uint32_t(UNIT_ORDER_FLOOD_WORKS));

    // Three units at 100 each would cost 300. The side pays the 150 it has and the funds stop at
    // 0.
    BattleSideSetFunds(0, 150);
    SiegeApplyAttackerPolicy(SIEGE_POLICY_WATCHTOWER, BATTLE_NO_ID);
    SiegeApplyAttackerPolicy(SIEGE_POLICY_WATCHTOWER, BATTLE_NO_ID);
    EXPECT_EQ(BattleSideGetFunds(0), 0u) << "300 asked, never below 0, once";
    for (uint32_t u = 0; u < 3; ++u) {
        EXPECT_EQ(BattleUnitGetOrder(u), uint32_t(UNIT_ORDER_BUILD_TOWER));
        EXPECT_EQ(BattleUnitGetTarget(u), BattleMapSiegePostPoint(u));
    }
    for (const auto& [policy, order] :
         {std::pair{SIEGE_POLICY_FIELD_FIGHT, UNIT_ORDER_SALLY}, {SIEGE_POLICY_WITHDRAW, UNIT_ORDER_LEAVE_FIELD}}) {
        SiegeApplyAttackerPolicy(policy, BATTLE_NO_ID);
        // These two orders are not tied to a place, so the posts left over from the watchtower
        // policy must be cleared.
        for (uint32_t u = 0; u < 3; ++u) {
            EXPECT_EQ(BattleUnitGetOrder(u), uint32_t(order));
            EXPECT_EQ(BattleUnitGetTarget(u), BATTLE_NO_CELL);
        }
    }
}

TEST_F(SiegeDayTest, OnlyTheFirstOfTwoEncirclersKeepsItsCell) {
    for (uint32_t i = 0; i < BATTLE_POINTS; ++i) {
        SetPoint(POINTS_ENCIRCLE, i, int(i), 0, 2);
        SetPoint(POINTS_SIEGE_POST, i, int(i), 6, 0);
    }
    // Post 0 shares the cell (1, 0) with an encirclement point, so whoever holds that point also
    // uses up the post.
    SetPoint(POINTS_SIEGE_POST, 0, 1, 0, 2);  // a post on an encirclement point
    Place(0, BattleCellAt(0, 0));
    Place(3, BattleCellAt(1, 0));
    SiegeApplyAttackerPolicy(SIEGE_POLICY_ENCIRCLE, 0);
    EXPECT_EQ(BattleUnitGetOrder(0), uint32_t(UNIT_ORDER_ENCIRCLE));
    EXPECT_EQ(BattleUnitGetTarget(3), BattleCellAt(1, 0)) << "unit 3 comes first in the order 1, 2, 3, 4, 0";
    // Unit 3 is served first and keeps (1, 0). Unit 0 comes last: post 0 is that same cell and
    // already taken, so it gets post 1 at (1, 6), although it stands on a point itself.
    EXPECT_EQ(BattleUnitGetTarget(0), BattleCellAt(1, 6)) << "the last takes the first free post";

    BattleUnitSetStatus(3, UNIT_NOT_DEPLOYED);
    // Without unit 3 the cell (1, 0) is free again, so unit 0 is sent to post 0 and does not keep
    // its own (0, 0).
    SiegeAssignPosts();
    EXPECT_EQ(BattleUnitGetTarget(0), BattleCellAt(1, 0)) << "a single unit keeps no cell";

    BattleSideSetPolicy(0, SIEGE_POLICY_FIELD_FIGHT);
    BattleUnitSetTarget(0, BATTLE_NO_CELL);
    SiegeAssignPosts();
    EXPECT_EQ(BattleUnitGetTarget(0), BATTLE_NO_CELL) << "no posts outside policies 1 and 2";
}

TEST_F(SiegeDayTest, TheGarrisonsPoliciesGiveOrdersAndPosts) {
    SetPoint(POINTS_DEFENDER, 0, 2, 2, 0);
    SetPoint(POINTS_DEFENDER, 1, 255, 255, 255);  // an absent post
    SetPoint(POINTS_DEFENDER, 2, 4, 2, 1);
    SetPoint(POINTS_SIEGE_POST, 0, 0, 6, 0);
    SetPoint(POINTS_SIEGE_POST, 1, 1, 6, 0);
    // Start cells of units 5 to 8. Only unit 5 begins on the keep, and reset puts the units back
    // because placing a policy's posts moves them.
    const BattleCell start[] = {kKeep, BattleCellAt(3, 4), BattleCellAt(2, 4), BattleCellAt(4, 4)};
    auto reset = [&] {
        for (uint32_t i = 0; i < 4; ++i) Place(5 + i, start[i]);
    };

    reset();
    // Unit 5 is the key unit and stays on the keep. The others take the posts in order, so units
    // 6, 7 and 8 get posts 0, 1 and 2. The last argument moves them there at once, as well as
    // setting their targets.
    SiegeApplyDefenderPolicy(SIEGE_POLICY_HOLD_OUTWORKS, 5, 1);
    EXPECT_EQ(BattleSideGetPolicy(1), uint32_t(SIEGE_POLICY_HOLD_OUTWORKS));
    EXPECT_EQ(BattleUnitGetTarget(5), kKeep);
    EXPECT_EQ(BattleUnitGetCell(6), BattleCellAt(2, 2));
    EXPECT_EQ(BattleUnitGetTarget(6), BattleCellAt(2, 2));
    EXPECT_EQ(BattleUnitGetCell(7), start[2]) << "an absent post leaves the unit where it stands";
    EXPECT_EQ(BattleUnitGetTarget(7), BATTLE_NO_CELL);
    EXPECT_EQ(BattleUnitGetCell(8), BattleCellAt(4, 2));
    EXPECT_EQ(BattleUnitGetFacing(8), 1u);
    for (uint32_t u = 5; u < 9; ++u) EXPECT_EQ(BattleUnitGetOrder(u), uint32_t(UNIT_ORDER_HOLD_POST));

    reset();
    // A sally still places the units at their posts, but gives them no target. The key unit alone
    // holds its place.
    SiegeApplyDefenderPolicy(SIEGE_POLICY_SALLY, 5, 1);
    EXPECT_EQ(BattleUnitGetOrder(5), uint32_t(UNIT_ORDER_HOLD_POST));
    EXPECT_EQ(BattleUnitGetCell(6), BattleCellAt(2, 2));
    EXPECT_EQ(BattleUnitGetCell(7), start[2]);
    for (uint32_t u = 6; u < 9; ++u) {
        EXPECT_EQ(BattleUnitGetOrder(u), uint32_t(UNIT_ORDER_SALLY));
        EXPECT_EQ(BattleUnitGetTarget(u), BATTLE_NO_CELL);
    }

    reset();
    SiegeApplyDefenderPolicy(SIEGE_POLICY_SALLY, 5, 0);
    EXPECT_EQ(BattleUnitGetCell(6), start[1]) << "no placing without placeUnits";

    // From stage 3 on, the keep decides: on it hold, off it sally or a siege post.
    BattleMapSetStage(3);
    reset();
    BattleUnitSetCell(6, kKeep);
    SiegeApplyDefenderPolicy(SIEGE_POLICY_HOLD_OUTWORKS, 5, 1);
    EXPECT_EQ(BattleUnitGetTarget(6), kKeep);
    // Off the keep, units 7 and 8 take siege posts 0 and 1 as targets only. Although placing is
    // asked for, they keep their cells and have to march.
    EXPECT_EQ(BattleUnitGetTarget(7), BattleCellAt(0, 6));
    EXPECT_EQ(BattleUnitGetTarget(8), BattleCellAt(1, 6));
    EXPECT_EQ(BattleUnitGetCell(7), start[2]);
    SiegeApplyDefenderPolicy(SIEGE_POLICY_SALLY, 5, 1);
    EXPECT_EQ(BattleUnitGetOrder(6), uint32_t(UNIT_ORDER_HOLD_POST));
    EXPECT_EQ(BattleUnitGetOrder(7), uint32_t(UNIT_ORDER_SALLY));

    for (const auto& [policy, order] :
         {std::pair{SIEGE_POLICY_HOLD_CASTLE, UNIT_ORDER_HOLD_POST}, {SIEGE_POLICY_WITHDRAW, UNIT_ORDER_LEAVE_FIELD}}) {
        // Without a key unit, unit 5 gets the same order as the rest.
        SiegeApplyDefenderPolicy(policy, BATTLE_NO_ID, 1);
        for (uint32_t u = 5; u < 9; ++u) {
            EXPECT_EQ(BattleUnitGetOrder(u), uint32_t(order));
            EXPECT_EQ(BattleUnitGetTarget(u), policy == SIEGE_POLICY_HOLD_CASTLE ? kKeep : BATTLE_NO_CELL);
        }
    }
}

TEST_F(SiegeDayTest, TheGarrisonMenuKeepsItsRowNumbersWithoutWithdrawal) {
    Place(0, BattleCellAt(0, 0), 500);
    Place(5, kKeep, 500);
    BattleUnitSetGeneral(5, 0);  // the player commands the garrison
    ASSERT_EQ(BattleSideCanWithdraw(1), 0u);
    // Row 3 is the fourth row shown, looking at the situation, and must not be taken for a
    // withdrawal; that is why message 1016, 1013 + 3, may not come. Row 2 is chosen twice because
    // the first question is answered with no, which makes three showings of the menu.
    days_.menu = {3, 2, 2};  // 观察战况, then 守城迎击 refused, then accepted
    days_.yesNo = {0, 1};
    SiegeGarrisonMenu();
    const auto& t = days_.Transcript();
    EXPECT_EQ(days_.Count("menu 在城外迎击 在城外加强防守 守城迎击 观察战况 ->"), 3u);
    EXPECT_EQ(Narrated(1015), 2u) << "1013 + the row's number in the full list";
    EXPECT_EQ(Narrated(1016), 0u);
    EXPECT_EQ(std::count(t.begin(), t.end(), "narrate 1009"), 3) << "force class 3, rice class 1";
    EXPECT_EQ(BattleSideGetPolicy(1), uint32_t(SIEGE_POLICY_HOLD_CASTLE));
    EXPECT_EQ(BattleUnitGetTarget(5), kKeep);
}

TEST_F(SiegeDayTest, TheGarrisonAiFollowsTheForceClass) {
    Place(5, kKeep, 500);
    std::set<uint32_t> seen[6];
    for (uint32_t seed = 1; seed <= 60; ++seed)
        for (const auto& [f, besiegers] : {std::pair{1u, 100u}, {2u, 300u}, {3u, 600u}, {4u, 2000u}, {5u, 3000u}}) {
            RandomSetSeedForTesting(seed);
            Place(0, BattleCellAt(0, 0), besiegers);
            ASSERT_EQ(BattleForceClass(), f);
            SiegeGarrisonAi();
            seen[f].insert(BattleSideGetPolicy(1));
        }
    // The sets are compared whole: each policy listed has to turn up within the 60 seeds, and no
    // other may.
    EXPECT_EQ(seen[1], (std::set<uint32_t>{SIEGE_POLICY_SALLY, SIEGE_POLICY_HOLD_OUTWORKS}));
    EXPECT_EQ(seen[2], (std::set<uint32_t>{SIEGE_POLICY_SALLY, SIEGE_POLICY_HOLD_OUTWORKS, SIEGE_POLICY_HOLD_CASTLE}));
    EXPECT_EQ(seen[3], (std::set<uint32_t>{SIEGE_POLICY_SALLY, SIEGE_POLICY_HOLD_OUTWORKS, SIEGE_POLICY_HOLD_CASTLE}));
    EXPECT_EQ(seen[4], (std::set<uint32_t>{SIEGE_POLICY_HOLD_CASTLE})) << "no withdrawal without a way out";
    EXPECT_EQ(seen[5], (std::set<uint32_t>{SIEGE_POLICY_HOLD_CASTLE}));
    // Without rice the choice no longer varies. At force class 3, which left three policies open
    // above, the garrison now takes the outworks for each seed.
    BattleSideSetRice(1, 0);  // rice class 5
    Place(0, BattleCellAt(0, 0), 600);
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        RandomSetSeedForTesting(seed);
        SiegeGarrisonAi();
        EXPECT_EQ(BattleSideGetPolicy(1), uint32_t(SIEGE_POLICY_HOLD_OUTWORKS));
    }
}

// The garrison with a way out withdraws by the force class and the rice
// class: never against less than three times its weight or with rice for
// nearly the days left; against three times, one day in five once the rice
// is short by 10 days or more; against five times, two days in three.
TEST_F(SiegeDayTest, TheGarrisonWithdrawsByTheForceAndTheRiceClass) {
    // A castle with a neighbour of its own clan to withdraw to.
    uint32_t castle = HOLDING_COUNT;
    // HOLDING_COUNT stands for none found and also ends the outer loop once a castle is set. The
    // owner must be a valid clan, or two neighbours without an owner would pass as allies.
    for (uint32_t h = 0; h < HOLDING_COUNT && castle == HOLDING_COUNT; ++h)
        for (uint32_t i = 0; i < 12; ++i) {
            const uint32_t n = HoldingGetNeighbour(h, i);
            if (HoldingIdValid(n) && ClanIdValid(HoldingGetOwnerClan(h)) &&
                HoldingGetOwnerClan(n) == HoldingGetOwnerClan(h))
                castle = h;
        }
    ASSERT_LT(castle, HOLDING_COUNT);
    BattleSetSideArmy(1, castle);
    BattleSideSetClan(1, HoldingGetOwnerClan(castle));
    ASSERT_EQ(BattleSideCanWithdraw(1), 1u);
    Place(5, kKeep, 500);  // 2 rice a day
    // With 60 days left and 2 rice a day, the garrison needs 120. A stock of 110 lasts 55 days, 5
    // short, for class 3; 80 lasts 40 days, 20 short, for class 4.
    BattleSetDay(BATTLE_SIEGE_DAYS - 60);
    struct Case {
        uint32_t besiegers, force, rice, riceClass, lowest, highest;  // withdrawals in 60 days
    };
    // One day in five gives about 12 withdrawals in 60 seeds and two in three about 40, so the
    // ranges 4-24 and 30-50 leave room for chance without overlapping. Rows that must never
    // withdraw have 0 for both bounds.
    const Case cases[] = {
        {600, 3, 0, 5, 0, 0},    {2000, 4, 110, 3, 0, 0},  {2000, 4, 80, 4, 4, 24}, {2000, 4, 0, 5, 4, 24},
        {3000, 5, 110, 3, 0, 0}, {3000, 5, 80, 4, 30, 50}, {3000, 5, 0, 5, 30, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "force class " << c.force << ", rice class " << c.riceClass);
        Place(0, BattleCellAt(0, 0), c.besiegers);
        BattleSideSetRice(1, c.rice);
        ASSERT_EQ(BattleForceClass(), c.force);
        ASSERT_EQ(SiegeRiceClass(), c.riceClass);
        uint32_t withdrawals = 0;
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            RandomSetSeedForTesting(seed);
            withdrawals += SiegeShouldWithdraw(1);
        }
        EXPECT_GE(withdrawals, c.lowest);
        EXPECT_LE(withdrawals, c.highest);
    }
}

TEST_F(SiegeDayTest, TheBesiegersMenuOffersTheFloodOnlyToACapableGeneral) {
    LoadSet(kFloodSet);
    BattleUnitSetGeneral(0, 0);  // the player commands the besiegers
    Place(0, BattleMapSiegePostPoint(0));
    Place(1, BattleMapSiegePostPoint(1));
    BattleUnitSetGeneral(1, kBesieger);
    Place(5, BattleKeepCell());
    BattleSideSetFunds(0, 6000);
    // The player and the other general get the same skills, lacking only scheming, so neither can
    // lead the flood until the aide is given some.
    for (uint32_t o : {0u, kBesieger}) {
        OfficerSetSchemingSkill(o, 0);
        OfficerSetFortificationSkill(o, 1);
        OfficerSetDevelopmentSkill(o, 1);
    }
    // Starts at 0, a valid officer and here the player, so that BATTLE_NO_ID afterwards proves the
    // function writes its result even when it finds nobody.
    uint32_t general = 0;
    EXPECT_EQ(SiegeFloodGeneral(&general), 0u);
    EXPECT_EQ(general, BATTLE_NO_ID);
    PlayerStateSetAide(kBesieger);
    OfficerSetSchemingSkill(kBesieger, 2);
    EXPECT_EQ(SiegeFloodGeneral(&general), 1u) << "the aide leading a unit";
    EXPECT_EQ(general, kBesieger);
    // The works cost 5,000, so 4,999 refuses even a capable general. Passing nullptr asks the
    // question without wanting his name.
    BattleSideSetFunds(0, 4999);
    EXPECT_EQ(SiegeFloodGeneral(nullptr), 0u) << "short of the works' cost";
    BattleSideSetFunds(0, 6000);

    // Makes sure the encirclement row is missing. The menu then has three rows, in which answer 2
    // is the situation and answer 1 the flood.
    ASSERT_EQ(SiegeCanEncircle(), 0u) << "two units for the castle's encirclement points";
    days_.menu = {2, 1};  // 观察战况, then 进行水攻 (row 2 of the full list)
    SiegeBesiegerMenu();
    EXPECT_EQ(Said(1039), 1u);
    EXPECT_EQ(Narrated(1040), 2u);
    EXPECT_EQ(days_.Count("menu 全力攻城 进行水攻 观察战况 ->"), 2u);
    EXPECT_EQ(Narrated(1043), 1u);
    EXPECT_EQ(BattleSideGetPolicy(0), uint32_t(SIEGE_POLICY_FLOOD));
    // 6,000 less the works' 5,000. With two units the last point in use is point 1, and it goes to
    // the aide's unit 1 while the player's unit 0 takes point 0.
    EXPECT_EQ(BattleSideGetFunds(0), 1000u);
    EXPECT_EQ(BattleUnitGetTarget(1), BattleMapFloodPoint(1)) << "the flood general's unit takes the last point";
    EXPECT_EQ(BattleUnitGetTarget(0), BattleMapFloodPoint(0));
    EXPECT_EQ(Said(1048), 1u);
}

TEST_F(SiegeDayTest, TheBesiegersOutsideTheKeepChooseByTheGarrisonsPolicy) {
    Place(0, BattleCellAt(0, 0), 500);
    Place(5, kKeep, 500);
    Place(6, BattleCellAt(3, 5), 500);  // off the keep
    struct Case {
        uint32_t garrison;
        std::set<uint32_t> besiegers;
    } cases[] = {
        {SIEGE_POLICY_SALLY, {SIEGE_POLICY_FIELD_FIGHT, SIEGE_POLICY_ASSAULT}},
        {SIEGE_POLICY_HOLD_OUTWORKS, {SIEGE_POLICY_FIELD_FIGHT}},
        {SIEGE_POLICY_WITHDRAW, {SIEGE_POLICY_FIELD_FIGHT, SIEGE_POLICY_ASSAULT}},
        {SIEGE_POLICY_NONE, {SIEGE_POLICY_ASSAULT}},
    };
    for (const Case& c : cases) {
        std::set<uint32_t> seen;
        for (uint32_t seed = 1; seed <= 30; ++seed) {
            RandomSetSeedForTesting(seed);
            // Set again for each seed, so the besiegers always answer the garrison policy of this
            // row. The seen set has to match exactly, so both choices must occur where two are
            // listed.
            BattleSideSetPolicy(1, c.garrison);
            SiegeBesiegerAi();
            seen.insert(BattleSideGetPolicy(0));
        }
        EXPECT_EQ(seen, c.besiegers) << "garrison policy " << c.garrison;
    }
    // The garrison's policy is still none, which above led to nothing but assaults. Moving its
    // last unit into the keep is the only change, and it turns the choice to encirclement.
    BattleUnitSetCell(6, kKeep);
    SiegeBesiegerAi();
    EXPECT_EQ(BattleSideGetPolicy(0), uint32_t(SIEGE_POLICY_ENCIRCLE)) << "the garrison all in the keep";
}

TEST_F(SiegeDayTest, TheTurnOrderPairsTheSidesRankByRankAndTossesForATie) {
    for (uint32_t u : {0u, 1u, 2u, 3u}) Place(u, BattleCellAt(int(u), 0));
    // Unit 6 is missing on purpose: rank goes by place among the units present, so unit 7 is the
    // garrison's second and is paired with unit 1.
    Place(5, kKeep);
    Place(7, kKeep);
    bool besiegerFirst = false, garrisonFirst = false;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        RandomSetSeedForTesting(seed);
        SiegeTurnOrder();
        // Each pair is compared as a set because a toss decides who goes first within it. When the
        // garrison has run out, units 2 and 3 follow in order and 255 fills the rest.
        const std::set<uint32_t> rank0{BattleTurnOrder[0], BattleTurnOrder[1]};
        const std::set<uint32_t> rank1{BattleTurnOrder[2], BattleTurnOrder[3]};
        EXPECT_EQ(rank0, (std::set<uint32_t>{0, 5}));
        EXPECT_EQ(rank1, (std::set<uint32_t>{1, 7}));
        EXPECT_EQ(BattleTurnOrder[4], 2);
        EXPECT_EQ(BattleTurnOrder[5], 3);
        for (uint32_t i = 6; i < 10; ++i) EXPECT_EQ(BattleTurnOrder[i], 255);
        (BattleTurnOrder[0] == 0 ? besiegerFirst : garrisonFirst) = true;
    }
    // Both outcomes of the toss must occur within the 40 seeds.
    EXPECT_TRUE(besiegerFirst && garrisonFirst);
}

TEST_F(SiegeDayTest, TheFirstDayAnnouncesTheGarrisonsPolicyWhereThePlayerServes) {
    Place(0, BattleCellAt(0, 0), 3000);  // force class 5: the garrison holds the castle
    Place(5, kKeep, 500);
    Place(6, kKeep, 500);
    BattleUnitSetGeneral(5, kKeeper);
    // The player leads unit 6 and not the command unit, so the policy is chosen for him. He is
    // told of it by message 1020, and no menu may appear.
    BattleUnitSetGeneral(6, 0);  // the player serves in the garrison
    SiegeFirstDayPolicies();
    EXPECT_EQ(BattleSideGetPolicy(1), uint32_t(SIEGE_POLICY_HOLD_CASTLE));
    EXPECT_EQ(Said(1020), 1u);
    EXPECT_EQ(BattleSideGetPolicy(0), uint32_t(SIEGE_POLICY_ENCIRCLE)) << "the garrison all in the keep";
    EXPECT_EQ(days_.Count("menu"), 0u);
}

}  // namespace
