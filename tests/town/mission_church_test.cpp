/*
 * Checks the church's advice in three layers: rules given plain numbers, rules that read holdings
 * and armies set up in LordFixture, and whole visits run through SceneMissionChurch in the
 * generated world. A scene test writes the player's order, days left and purse, then queues its
 * dialog answers in the order the scene will ask for them. After the scene returns, the test
 * compares the numbers logged under section 14 and the state left behind. Tests with two visits
 * reset only the transcript and the scene between them, so marks made by or after the first visit
 * decide the second.
 */
#include "town/mission_church.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "lord/mission_rules.h"
#include "tests/lord/lord_fixture.h"
#include "town/smithy.h"
#include "world/army.h"
#include "world/army_grid.h"
#include "world/travel_tables.h"

namespace {

// Advice needs five days more than the journey: with 6 days to travel, 10 left sends him home and
// 11 still advises. Zero days left is decided before the distance, so {0, 6} means report now and
// not too late. A distance of 0xFFFF means no number could be worked out; the check then advises
// instead of taking it for a very long road.
TEST(ChurchTimeCheck, SendsHomeOnlyWhenTheOrderLeavesNoTime) {
    struct Case {
        uint32_t daysLeft, daysHome;
        ChurchTimeVerdict verdict;
    } cases[] = {
        {10, 6, CHURCH_GO_HOME}, {11, 6, CHURCH_ADVISES},   {6, 6, CHURCH_GO_HOME},
        {5, 6, CHURCH_TOO_LATE}, {0, 6, CHURCH_REPORT_NOW}, {0, 0, CHURCH_REPORT_NOW},
        {4, 0, CHURCH_GO_HOME},  {5, 0, CHURCH_ADVISES},    {3, 0xFFFF, CHURCH_ADVISES},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChurchTimeCheck(c.daysLeft, c.daysHome), c.verdict) << c.daysLeft << " " << c.daysHome;
}

// All nine regions are tried so that both edges of each area are covered. Region 5 is in the area
// of either side, but order 26 takes it away from town 128 and leaves it to town 185.
TEST(ChurchAdvice, AreaByTownAndOrder) {
    for (uint32_t region = 0; region < 9; ++region) {
        EXPECT_EQ(IsInAdviceArea(region, 128, 7), region >= 3 && region <= 5) << region;
        EXPECT_EQ(IsInAdviceArea(region, 128, 26), region >= 3 && region <= 4) << region;
        EXPECT_EQ(IsInAdviceArea(region, 185, 26), region >= 5 && region <= 7) << region;
        EXPECT_EQ(IsInAdviceArea(region, 12, 7), region >= 5 && region <= 7) << region;
    }
}

// The result is an index into the prices, or -1 when nobody sells. A price of 255 counts as no
// offer even though it is the smaller number: in the third row 800 at index 2 wins over 255 at
// index 3.
TEST(ChurchAdvice, CheapestOfferSkipsRefusingSellers) {
    struct Case {
        std::vector<uint32_t> prices;
        int32_t winner;
    } cases[] = {
        {{600, 420, 800, 750}, 1},
        {{600, 600, 560, 560}, 2},                        // the first strictly lower wins
        {{SMITH_NO_PRICE, SMITH_NO_PRICE, 800, 255}, 2},  // refusers never win cannons at 255
        {{SMITH_NO_PRICE, SMITH_NO_PRICE, 255, 255}, -1},
        {{35, 255, 46, 50}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheapestOffer(c.prices.data(), static_cast<uint32_t>(c.prices.size())), c.winner);
}

// The total alone does not pick the holding line: 2, 0, 2 and 2, 1, 1 both add up to 4 but give 31
// and 32. For the clan the sum is weighed against the count: with 3 the line changes between 13
// and 12 and between 7 and 6, averages of 4 and 2. A count of 0 must still give a line.
TEST(ChurchAdvice, KnowledgeLines) {
    EXPECT_EQ(HoldingKnowledgeAdvice(2, 2, 2), 30u);
    EXPECT_EQ(HoldingKnowledgeAdvice(2, 0, 2), 31u);
    EXPECT_EQ(HoldingKnowledgeAdvice(2, 1, 1), 32u);
    EXPECT_EQ(HoldingKnowledgeAdvice(0, 1, 0), 32u);
    EXPECT_EQ(HoldingKnowledgeAdvice(0, 0, 0), 33u);
    struct Case {
        uint32_t count, sum, line;
    } cases[] = {{3, 18, 30}, {3, 13, 31}, {3, 12, 32}, {3, 7, 32}, {3, 6, 82}, {3, 0, 83}, {0, 0, 83}};
    for (const Case& c : cases) EXPECT_EQ(ClanKnowledgeAdvice(c.count, c.sum), c.line) << c.count << " " << c.sum;
}

using ChurchWorld = LordFixture;

// The steps are a third of the home garrison and the whole of it: against 3000, 999 gives 86, 1000
// gives 87 and 3000 gives 88.
TEST_F(ChurchWorld, SoldierComparison) {
    HoldingSetSoldiers(kHome, 3000);
    HoldingSetSoldiers(5, 999);
    EXPECT_EQ(SoldierComparisonAdvice(5, kHome), 86u);
    HoldingSetSoldiers(5, 1000);
    EXPECT_EQ(SoldierComparisonAdvice(5, kHome), 87u);
    HoldingSetSoldiers(5, 3000);
    EXPECT_EQ(SoldierComparisonAdvice(5, kHome), 88u);
}

// The records are copied into vectors before the call because ArmyRecord and ArmyGridCells point
// at live data; comparing through the pointers afterwards would compare the data with itself. Army
// 0 is made and the grid rebuilt first, so there is real content that a careless calculation would
// disturb.
TEST_F(ChurchWorld, DaysHomeLeavesArmyZeroAndTheGridAsTheyWere) {
    PlaceHolding(4, 12, 0, HOLDING_TOWN, kClan);
    MakeArmy(0, kClan, 30, 5, 0, 0);
    ArmyGridRebuild();
    std::vector<uint8_t> army(ArmyRecord(0), ArmyRecord(0) + ARMY_RECORD_SIZE);
    std::vector<uint8_t> grid(ArmyGridCells(), ArmyGridCells() + MAP_CELLS);
    const uint32_t held = ArmyGridHeldCell();
    const uint32_t days = DaysHomeFrom(4);
    EXPECT_EQ(days, 6u);  // 12 cells at two a day, on foot
    EXPECT_EQ(std::vector<uint8_t>(ArmyRecord(0), ArmyRecord(0) + ARMY_RECORD_SIZE), army);
    EXPECT_EQ(std::vector<uint8_t>(ArmyGridCells(), ArmyGridCells() + MAP_CELLS), grid);
    EXPECT_EQ(ArmyGridHeldCell(), held);
    // No valid residence, or a town across the sea: no number.
    OfficerSetResidence(0, HOLDING_NONE);
    EXPECT_EQ(DaysHomeFrom(4), 0xFFFFu);
    // The valid residence has to come back first, otherwise the last check would get 0xFFFF for
    // the missing home and prove nothing about the sea.
    OfficerSetResidence(0, kHome);
    Land(60, 20, 62, 22, 2);
    PlaceHolding(6, 61, 21, HOLDING_TOWN, kClan);
    EXPECT_EQ(DaysHomeFrom(6), 0xFFFFu);
}

}  // namespace

// The church entered through its scene on the generated world.
#include "tests/town/town_fixture.h"
#include "world/player_state.h"

namespace {

constexpr uint32_t kChurchSection = 14;

class ChurchScene : public TownTest {
protected:
    // The base set-up comes first, since the records written here and the distance from the town
    // belong to the world it prepares. A purse of 100 pays for exactly two fees of 50.
    void SetUp() override {
        TownTest::SetUp();
        GameStateSetScene(SCENE_MISSION_CHURCH);
        PersonSetRank(0, RANK_FOOT_GENERAL);
        OfficerSetDevelopmentSkill(0, 0);
        OfficerSetMissionKind(0, 12);
        OfficerSetMissionResult(0, 0);
        PlayerStateSetMoney(100);
        // The distance depends on the generated world and may be 0xFFFF, so a test that adds days
        // to it has to assert or branch on that value.
        daysHome = DaysHomeFrom(town);
        dialog_script::Start();
    }
    // Keeps order and repeats, so a comparison with a list checks the whole course of the talk.
    static std::vector<uint32_t> SaidIn(uint32_t section) {
        std::vector<uint32_t> out;
        for (const auto& [s, n] : Said())
            if (s == section) out.push_back(n);
        return out;
    }
    // The missionary, "建议", the fee paid, the menu closed, the leave mark.
    static void VisitForPaidAdvice() {
        dialog_script::AnswerRow(0);
        dialog_script::AnswerRow(0);  // "建议"
        dialog_script::AnswerYes();
        dialog_script::AnswerCancel();
        dialog_script::AnswerRow(FRAME_LEAVE_CELL);
        SceneMissionChurch();
        // An answer left in the queue means the scene asked fewer questions than the visit was
        // written for.
        EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    }
    uint32_t daysHome = 0;
};

// Regions 3 to 7 are the areas of AreaByTownAndOrder taken together. Commerce of at least 100 is
// part of the search because a smithy in a poorer castle may not sell.
TEST_F(ChurchScene, EveryAdvisedRegionOfTheGeneratedWorldHasASmithThatSells) {
    for (uint32_t region = 3; region <= 7; ++region) {
        bool found = false;
        for (uint32_t h = 0; h < HOLDING_COUNT && !found; ++h)
            found = HoldingGetKind(h) == HOLDING_CASTLE && ProvinceGetRegion(HoldingGetProvince(h)) == region &&
                    TownLayoutHasFacility(HoldingGetTownLayout(h), FACILITY_SMITHY) && HoldingGetCommerce(h) >= 100;
        EXPECT_TRUE(found) << region;
    }
}

TEST_F(ChurchScene, AnOrderWithoutTimeToSpareSendsThePlayerHomeFree) {
    ASSERT_LT(daysHome, 0xFFFFu);
    // One day short of the margin of five, so the talk ends before any fee: no yes is queued, and
    // no leave answer either, as the scene returns to the town by itself.
    OfficerSetMissionDaysLeft(0, daysHome + 4);
    dialog_script::AnswerRow(0);  // the missionary
    dialog_script::AnswerRow(0);  // "建议"
    SceneMissionChurch();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));
    EXPECT_EQ(PlayerStateGetMoney(), 100u);
    EXPECT_EQ(SaidIn(kChurchSection), (std::vector<uint32_t>{0, 15, 24, 25}));
}

TEST_F(ChurchScene, AnOrderWithoutAdviceIsRefunded) {
    // Five days beyond the journey is the least that still gets advice. Without a known distance
    // any count above zero will do, and adding to 0xFFFF would make no sensible number of days.
    OfficerSetMissionDaysLeft(0, daysHome == 0xFFFF ? 30 : daysHome + 5);
    dialog_script::AnswerRow(0);
    dialog_script::AnswerRow(0);  // "建议"
    dialog_script::AnswerYes();   // pay 50
    dialog_script::AnswerCancel();
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneMissionChurch();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(PlayerStateGetMoney(), 100u);
    // The purse is back at 100 although 50 was paid. The closing 15 is the menu opening again,
    // which the queued cancel then shuts.
    EXPECT_EQ(SaidIn(kChurchSection), (std::vector<uint32_t>{0, 15, 16, 18, 19, 80, 55, 15}));
}

TEST_F(ChurchScene, CannonsAreNeverAdvisedAtAWorkedMerchantOrARefusingSmith) {
    OfficerSetMissionKind(0, 11);
    OfficerSetMissionDaysLeft(0, 200);
    PlayerStateSetMissionValue(0, 1000);
    PlayerStateClearHoldingWorked();
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) HoldingSetCommerce(h, 50);  // no smith sells
    PlayerStateSetHoldingWorked(128, 1);
    PersonSetIntimacy(248, 0);  // 850 a cannon at the eastern merchant
    for (int visit = 0; visit < 2; ++visit) {
        ClearMessageTranscript();
        GameStateSetScene(SCENE_MISSION_CHURCH);
        VisitForPaidAdvice();
        const std::vector<uint32_t> said = SaidIn(kChurchSection);
        // The advice is read from the end, where 55 and the reopened menu's 15 follow it. Without
        // this guard a shorter list would make the unsigned index wrap.
        ASSERT_GE(said.size(), 3u);
        // The eastern merchant first; once he too has sold, nobody.
        EXPECT_EQ(said[said.size() - 3], visit == 0 ? 54u : 48u) << visit;
        EXPECT_EQ(said[said.size() - 2], 55u);
        // Being told that nobody sells still costs the fee, unlike the order without advice, so
        // the second visit empties the purse.
        EXPECT_EQ(PlayerStateGetMoney(), visit == 0 ? 50u : 0u);
        // Marked after the visit, so it is the second one that finds both 128 and 185 already
        // worked.
        PlayerStateSetHoldingWorked(185, 1);
    }
}

// The set-up stands outside the loop on purpose: the second visit must find the story value and
// the acquaintance as the first one left them. The visitor speaks unasked, so leaving is the only
// answer needed.
TEST_F(ChurchScene, TheForeignVisitorRevealsHisTechniqueOnce) {
    GameStateSetCurrentTown(128);
    GameStateSetLastTown(128);
    OfficerSetDevelopmentSkill(0, 2);
    GameStateSetStoryValue(105, 0);
    PersonSetAcquainted(FOREIGN_VISITOR, 0);
    for (int visit = 0; visit < 2; ++visit) {
        ClearMessageTranscript();
        GameStateSetScene(SCENE_MISSION_CHURCH);
        dialog_script::AnswerRow(FRAME_LEAVE_CELL);
        SceneMissionChurch();
        EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
        EXPECT_EQ(SaidIn(kChurchSection),
                  visit == 0 ? (std::vector<uint32_t>{0, 70, 71, 72, 73, 74}) : (std::vector<uint32_t>{0}));
    }
    EXPECT_EQ(GameStateGetStoryValue(105), 1u);
    EXPECT_EQ(PersonIsAcquainted(FOREIGN_VISITOR), 1u);
    EXPECT_EQ(GameStateFindPresentPerson(1), 0xFFFFu);  // the visitor has left
}

TEST_F(ChurchScene, RecruitAdviceNamesTheNearestMasterlessOfficerOnce) {
    constexpr uint32_t kRonin = 200;
    // With everybody else already known, kRonin is the one candidate. His own flag is cleared only
    // after this loop, which would otherwise set it again.
    for (uint32_t o = 1; o < OFFICER_COUNT; ++o) PersonSetAcquainted(o, 1);
    PersonSetAppeared(kRonin, 1);
    PersonSetDead(kRonin, 0);
    PersonSetRank(kRonin, RANK_RONIN);
    PersonSetAcquainted(kRonin, 0);
    PersonSetIll(kRonin, 0);
    OfficerSetResidence(kRonin, town);
    OfficerSetMissionKind(0, 3);
    OfficerSetMissionDaysLeft(0, 200);
    PlayerStateClearHoldingWorked();
    for (int visit = 0; visit < 2; ++visit) {
        ClearMessageTranscript();
        GameStateSetScene(SCENE_MISSION_CHURCH);
        VisitForPaidAdvice();
        // His name the first time; then only that the advice was given here.
        EXPECT_EQ(SaidIn(kChurchSection), (std::vector<uint32_t>{0, 15, 16, 18, 19, visit == 0 ? 28u : 27u, 55, 15}));
    }
    EXPECT_EQ(PlayerStateIsHoldingWorked(town), 1u);
    EXPECT_EQ(PlayerStateGetMoney(), 0u);  // two fees of 50
}

TEST_F(ChurchScene, WarAdviceNamesTheWeakestHoldingOfTheClanMarchedOn) {
    PersonSetRank(0, RANK_CASTLE_LORD);  // above an elder: no draw decides a target
    const uint32_t home = OfficerGetResidence(0);
    ASSERT_TRUE(HoldingIdValid(home));
    Council.clan = OfficerGetClan(0);
    // The test runs the reachability pass itself before asking IsAttackableHolding, to learn which
    // holdings the advice may name.
    ComputeHoldingReachability(home);
    std::vector<uint32_t> byClan[CLAN_COUNT];
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
        if (IsAttackableHolding(h)) byClan[HoldingGetOwnerClan(h)].push_back(h);
    uint32_t enemy = 0;
    // Takes the clan with the most attackable holdings, so that choosing the weakest means
    // something; on a tie the lower id stays. The assertion after it protects the call to back().
    for (uint32_t c = 0; c < CLAN_COUNT; ++c)
        if (byClan[c].size() > byClan[enemy].size()) enemy = c;
    ASSERT_FALSE(byClan[enemy].empty());
    for (uint32_t h : byClan[enemy]) HoldingSetSoldiers(h, 2000);
    // The last of the list is made weakest, so advice that simply took the first holding would
    // fail whenever there are several.
    const uint32_t weakest = byClan[enemy].back();
    HoldingSetSoldiers(weakest, 100);
    OfficerSetMissionKind(0, 36);  // the standing order to attack a clan
    OfficerSetMissionTarget(0, enemy);
    OfficerSetMissionDaysLeft(0, 200);
    VisitForPaidAdvice();
    EXPECT_EQ(SaidIn(kChurchSection), (std::vector<uint32_t>{0, 15, 16, 18, 19, 90, 55, 15}));
    // The list checked above already proves that 90 was said, so this loop cannot pass by finding
    // nothing.
    for (const MessageTranscriptEntry& e : MessageTranscript()) {
        if (e.section == kChurchSection && e.number == 90) {
            EXPECT_EQ(e.textSlots[0], HoldingGetLabel(weakest, 1)) << byClan[enemy].size();
        }
    }
    EXPECT_EQ(PlayerStateGetMoney(), 50u);
}

TEST_F(ChurchScene, ADevelopmentLessonOfTwoDays) {
    dialog_script::AnswerRow(0);
    dialog_script::AnswerRow(1);  // "学习开发"
    dialog_script::AnswerRow(0);  // "指定天数"
    dialog_script::AnswerNumber(2);
    dialog_script::AnswerYes();
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneMissionChurch();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(PlayerStateGetMoney(), 98u);  // a unit a day at level 0
    EXPECT_EQ(GameStateGetWorkPhase(), 0u);
    EXPECT_EQ(PlayerStateGetLessonSkill(), 255u);
    EXPECT_GE(PlayerStateGetSkillProgress(2), 14u);
    // 15 appears once: after the lesson the menu does not open again, and so no cancel is queued
    // before leaving.
    EXPECT_EQ(SaidIn(kChurchSection), (std::vector<uint32_t>{0, 15, 57, 61, 62, 63, 64, 65, 3}));
}

}  // namespace
