// Work missions played from the town hub's offer on the generated data
// set, with scripted answers and the town view open: farming in full (the
// assignment, thirty days with the vignette, the yield, merit and flags),
// every category's period, a period stopped after ten days, conscription
// into the head's castle, and an enemy army that turns the work into a
// siege.
#include <cstdlib>
#include <filesystem>

#include "tests/lord/work_fixture.h"
#include "tests/play/capture_png.h"
#include "world/province.h"

namespace {

class WorkPlayTest : public WorkTest {
protected:
    void SetUp() override {
        WorkTest::SetUp();
        // WorkTest leaves the period running, but these tests begin at the offer, before any work
        // has started.
        GameStateSetWorkPhase(WORK_PHASE_NONE);
        TownViewOpen(kTown);
        ClearMessageTranscript();
    }

    // Yes to the offer; rows 0 to `rows` − 1 to the player and his first
    // retainers in turn (each the first candidate left); decided with budget
    // left.
    static void TakeWork(int rows) {
        // These answers are only queued, and OfferWorkPeriod uses them up in this order, so
        // TakeWork must come before it.
        dialog_script::AnswerYes();
        for (int r = 0; r < rows; ++r) {
            dialog_script::AnswerRow(r);
            dialog_script::AnswerRow(0);
        }
        dialog_script::AnswerControl(kWorkDecideButtonId);
        dialog_script::AnswerYes();
    }
    // Everybody at level 3 in every skill.
    void Masters() {
        for (uint32_t o : {0u, aides[0], aides[1], aides[2]})
            for (uint32_t s = 0; s < SKILL_COUNT; ++s) OfficerSetSkill(o, s, 3);
    }

    // Keeps the order in which the messages were said and drops other sections, so the tests can
    // compare whole conversations.
    static std::vector<uint32_t> TownNumbers() {
        std::vector<uint32_t> out;
        for (const MessageTranscriptEntry& e : MessageTranscript())
            if (e.section == TOWN_MESSAGE_SECTION) out.push_back(e.number);
        return out;
    }
};

TEST_F(WorkPlayTest, FarmingRunsThirtyDaysWithTheVignetteAndPaysTheYieldAndMerit) {
    const std::filesystem::path shots = std::filesystem::temp_directory_path() / "orvane_work_play";
    // Pictures from an earlier run must not stand in for ones this run failed to take.
    std::filesystem::remove_all(shots);
    ::setenv("ORVANE3_CAPTURE_DIR", shots.c_str(), 1);
    Script("wait 2600\ncapture day5.png\nwait 5000\ncapture day15.png\n");
    OfficerSetSkill(aides[0], SKILL_DEVELOPMENT, 2);
    HoldingSetRiceYield(kTown, 10);
    const uint32_t date = Date(), merit = OfficerGetMerit(aides[0]);
    TakeWork(2);
    EXPECT_EQ(OfferWorkPeriod(), 1u);
    ::unsetenv("ORVANE3_CAPTURE_DIR");
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);

    EXPECT_EQ(Date(), date + 30);
    const uint32_t points = uint32_t(PlayerStateGetMissionValue(1));
    // Each row gives 700 to 800 points times a factor of 1 at skill 0 and 3 at skill 2, so the
    // total lies between 2800 and 3200.
    EXPECT_GE(points, 700u + 3 * 700);  // row 0 at 开 0, row 1 at 开 2
    EXPECT_LE(points, 800u + 3 * 800);
    // A thousand points make one step of yield, so m is 2 or 3 unless the town's maximum leaves
    // less room. The mission result below is still at least 1 when nothing could be added.
    const uint32_t m = std::min(points / 1000, HoldingGetRiceYieldMax(kTown) - 10);
    EXPECT_EQ(HoldingGetRiceYield(kTown), 10 + m);
    EXPECT_EQ(OfficerGetMissionResult(0), std::max(m, 1u));
    // Each of the two filled rows costs 500 kan.
    EXPECT_EQ(PlayerStateGetMissionValue(0), int32_t(kBudget) - 1000);
    const uint32_t result = OfficerGetMissionResult(aides[0]);
    EXPECT_GE(result, 3u * 700 / 50);
    // Thirty days count as half of sixty: a result of 42 adds 21 merit for each point of the
    // kind's weight above 1.
    EXPECT_EQ(OfficerGetMerit(aides[0]), merit + (MissionKindGetMeritWeight(12) - 1) * result * 30 / 60);
    EXPECT_FALSE(PersonIsOnMission(aides[0]));
    EXPECT_EQ(GameStateGetWorkPhase(), uint32_t(WORK_PHASE_NONE));
    EXPECT_EQ(GameStateGetWorkDaysLeft(), 0u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));
    // The fourth number grades the gain in steps of 4 up to 74, so an m of 2 or 3 gives 70. The
    // fifth is 84 plus the work category.
    EXPECT_EQ(TownNumbers(), (std::vector<uint32_t>{0, 78, 82, 70 + std::min(m / 4, 4u), 84, 83, 93}));

    // The vignette moved between the fifth and the fifteenth day; the town
    // around it stood still.
    const Rgb early = ReadPng(shots / "day5.png"), late = ReadPng(shots / "day15.png");
    ASSERT_EQ(early.width, 640);
    ASSERT_EQ(late.width, 640);
    EXPECT_NE(early.Area(WORK_VIGNETTE_X, WORK_VIGNETTE_Y, WORK_VIGNETTE_SIZE, WORK_VIGNETTE_SIZE),
              late.Area(WORK_VIGNETTE_X, WORK_VIGNETTE_Y, WORK_VIGNETTE_SIZE, WORK_VIGNETTE_SIZE));
    EXPECT_EQ(early.Area(120, 60, 100, 60), late.Area(120, 60, 100, 60));
    std::filesystem::remove_all(shots);
}

// One town goes through the eight kinds in turn, and each row carries the getter and setter of the
// value its kind works on. Kind 19 is the exception that uses its value up, so it starts high and
// must fall.
TEST_F(WorkPlayTest, EveryCategorysPeriodRunsAndChangesItsTown) {
    struct Case {
        uint32_t kind;
        uint32_t (*value)(uint32_t);
        void (*set)(uint32_t, uint32_t);
        uint32_t before;
        bool rises;
    } const cases[] = {
        {12, HoldingGetRiceYield, HoldingSetRiceYield, 10, true},
        {13, HoldingGetCommerce, HoldingSetCommerce, 10, true},
        {14, HoldingGetMine, HoldingSetMine, 0, true},
        {15, HoldingGetDefence, HoldingSetDefence, 10, true},
        {17, HoldingGetSupport, HoldingSetSupport, 10, true},
        {18, HoldingGetRiceYield, HoldingSetRiceYield, 10, true},
        {19, HoldingGetArmyRice, HoldingSetArmyRice, 50000, false},
        {27, HoldingGetTraining, HoldingSetTraining, 10, true},
    };
    HoldingSetSoldiers(kTown, 500);
    HoldingSetScale(kTown, 0);
    Masters();
    for (const Case& c : cases) {
        const uint32_t category = WorkCategoryOfMission(c.kind);
        OfficerSetMissionKind(0, c.kind);
        // Back to 0, so that the result of at least 1 checked below is earned by this period and
        // not left from the last.
        OfficerSetMissionResult(0, 0);
        PlayerStateSetMissionValue(0, int32_t(kBudget));
        c.set(kTown, c.before);
        // Date() knows no year, so the run has to end before the year turns: eight periods of
        // thirty days lead from 91, the first of month 3, to 331, the first of month 11.
        const uint32_t date = Date();
        ClearMessageTranscript();
        TakeWork(3);
        EXPECT_EQ(OfferWorkPeriod(), 1u) << c.kind;
        EXPECT_EQ(Date(), date + 30) << c.kind;
        // Without a mine the period still runs its thirty days and still reports a result of at
        // least 1, though the value cannot move.
        if (c.kind == 14 && HoldingGetMineMax(kTown) == 0) {
            EXPECT_EQ(c.value(kTown), 0u);  // a town without a mine
        } else if (c.rises) {
            EXPECT_GT(c.value(kTown), c.before) << c.kind;
        } else {
            EXPECT_LT(c.value(kTown), c.before) << c.kind;
        }
        EXPECT_GE(OfficerGetMissionResult(0), 1u) << c.kind;
        EXPECT_EQ(TownNumbers().at(4), 84 + category) << c.kind;
        EXPECT_EQ(GameStateGetWorkPhase(), uint32_t(WORK_PHASE_NONE)) << c.kind;
    }
    EXPECT_TRUE(HoldingIsSurveyed(kTown));
}

TEST_F(WorkPlayTest, StoppedAfterTenDaysTheWorkCountsTenDays) {
    // The key press is timed to fall on the tenth day, so a change in the pace of the days would
    // shift the dates checked below.
    Script("wait 4750\nkey 32\n");
    HoldingSetRiceYield(kTown, 10);
    Masters();
    const uint32_t date = Date();
    TakeWork(3);
    dialog_script::AnswerYes();  // stop the work?
    dialog_script::AnswerYes();  // really?
    EXPECT_EQ(OfferWorkPeriod(), 1u);
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(Date(), date + 10);
    const uint32_t points = uint32_t(PlayerStateGetMissionValue(1));
    // Points are worth only the share of days worked: 9000 points give 9000 x 10 / 30000 = 3
    // steps, where the full thirty days would give 9.
    EXPECT_EQ(HoldingGetRiceYield(kTown), 10 + points * 10 / 30000);
    const std::vector<uint32_t> said = TownNumbers();
    // Only the first five are compared, because the closing messages depend on the yield. 76 and
    // 77 belong to the two questions about stopping.
    EXPECT_EQ(std::vector<uint32_t>(said.begin(), said.begin() + 5), (std::vector<uint32_t>{0, 78, 82, 76, 77}));
    EXPECT_EQ(GameStateGetWorkDaysLeft(), 0u);
}

TEST_F(WorkPlayTest, ConscriptionFillsTheHeadsCastleOncePerTown) {
    OfficerSetMissionKind(0, 26);
    OfficerSetSkill(0, SKILL_ELOQUENCE, 1);
    PlayerStateSetMissionValue(0, 1200);
    PlayerStateClearHoldingWorked();
    HoldingSetOwnerClan(kTown, clan);
    HoldingSetCommerce(kTown, 100);
    HoldingSetPopulation(kTown, 50);
    const uint32_t home = OfficerGetResidence(ClanGetHead(clan));
    ASSERT_TRUE(HoldingIdValid(home));
    // With 980 men in the castle only 20 more fit below its limit of 1000, and the mission result
    // counts those 20.
    HoldingSetSoldiers(home, 980);
    HoldingSetTraining(home, 50);
    const uint32_t quality = ProvinceGetSoldierQuality(HoldingGetProvince(kTown));
    dialog_script::AnswerYes();
    EXPECT_EQ(OfferWorkPeriod(), 1u);
    EXPECT_EQ(HoldingGetSoldiers(home), 1000u);
    // Training becomes the average over all the men, the recruits entering at quality x 33. With
    // quality 1 that is (660 + 49000) / 1000 = 49.
    EXPECT_EQ(HoldingGetTraining(home), (20 * quality * 33 + 50 * 980) / 1000);
    EXPECT_EQ(OfficerGetMissionResult(0), 20u);
    // One round of conscription costs 500 kan, even though the castle had room for just 20 men.
    EXPECT_EQ(PlayerStateGetMissionValue(0), 700);
    EXPECT_TRUE(PlayerStateIsHoldingWorked(kTown));
    EXPECT_EQ(TownNumbers(), (std::vector<uint32_t>{95, 169, 96, 97}));

    ClearMessageTranscript();
    // No answer is queued, since a town already marked as worked gets message 94 in place of the
    // offer.
    EXPECT_EQ(OfferWorkPeriod(), 1u);  // twice in one town
    EXPECT_EQ(TownNumbers(), std::vector<uint32_t>{94});
    EXPECT_EQ(HoldingGetSoldiers(home), 1000u);

    // The last 500 kan: message 98; below 500 nothing at all.
    PlayerStateClearHoldingWorked();
    ClearMessageTranscript();
    // This round takes the purse from 700 to 200, too little for another, which is why message 98
    // closes it and the next call stays silent.
    dialog_script::AnswerYes();
    OfferWorkPeriod();
    EXPECT_EQ(TownNumbers().back(), 98u);
    ClearMessageTranscript();
    PlayerStateClearHoldingWorked();
    OfferWorkPeriod();
    EXPECT_TRUE(TownNumbers().empty());
}

TEST_F(WorkPlayTest, NoSoldiersAreRaisedInAHostileTown) {
    OfficerSetMissionKind(0, 26);
    PlayerStateSetMissionValue(0, 1200);
    PlayerStateClearHoldingWorked();
    // A castle of a clan at war with the player's.
    HoldingSetKind(kTown, HOLDING_CASTLE);
    const uint32_t enemy = clan == 1 ? 2 : 1;
    HoldingSetOwnerClan(kTown, enemy);
    // Hostility needs both the relation and the non-hostility term gone, and both are cleared in
    // either direction. The assertion below confirms it before the test relies on it.
    ClanSetRelation(enemy, clan, 0);
    ClanSetRelation(clan, enemy, 0);
    ClanSetNonHostility(enemy, clan, 0);
    ClanSetNonHostility(clan, enemy, 0);
    ASSERT_TRUE(HoldingIsHostileTo(kTown, clan));
    const uint32_t home = OfficerGetResidence(ClanGetHead(clan));
    const uint32_t soldiers = HoldingGetSoldiers(home);
    dialog_script::AnswerYes();
    OfferWorkPeriod();
    // The refusal comes only after the player has said yes: 95 and 169 are said as in a friendly
    // town, then 170 ends it with no men raised and no money spent.
    EXPECT_EQ(TownNumbers(), (std::vector<uint32_t>{95, 169, 170}));
    EXPECT_EQ(HoldingGetSoldiers(home), soldiers);
    EXPECT_EQ(PlayerStateGetMissionValue(0), 1200);
}

TEST_F(WorkPlayTest, AnEnemyArmyTurnsTheWorkIntoASiege) {
    const uint32_t army = EnemyAtTheGate();
    TakeWork(2);
    // A siege returns 0, unlike finished or stopped work, which returns 1.
    EXPECT_EQ(OfferWorkPeriod(), 0u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_BATTLE));
    EXPECT_EQ(GameStateGetWorkPhase(), uint32_t(WORK_PHASE_NONE));  // the hub's reset
    // The days left are not brought to 0 here as they are after finished or stopped work, so they
    // do not tell whether a period is running.
    EXPECT_EQ(GameStateGetWorkDaysLeft(), 90u);
    EXPECT_EQ(PendingArmySlot, army);
    // The aides are released although the work broke off, and the mission result stays 0 because
    // the minimum of 1 belongs to work that was reckoned.
    EXPECT_FALSE(PersonIsOnMission(aides[0]));
    EXPECT_EQ(OfficerGetMissionResult(0), 0u);
}

}  // namespace
