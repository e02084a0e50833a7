// The player's home on the generated world, played through the dialog
// script: a rest of some days, the treasury both ways, a retainer's errand
// and its report, the strategist, a reward, and the foot soldier's barracks.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/town/town_fixture.h"
#include "town/items.h"
#include "town/own_residence.h"
#include "world/clan.h"
#include "world/item.h"
#include "world/player_state.h"
#include "world/province.h"
#include "world/queries.h"

namespace {

using dialog_script::AnswerCancel;
using dialog_script::AnswerControl;
using dialog_script::AnswerNumber;
using dialog_script::AnswerRow;
using dialog_script::AnswerYes;

// Person numbers of the two subordinates and the item number of the gift; the player is person 0.
constexpr uint32_t kRetainer = 60;
constexpr uint32_t kStrategist = 61;
constexpr uint32_t kReward = 152;

// Counts 30 days to a month and 360 to a year, so differences stay right across a month's or
// year's end: day 30 of month 12 gives 390, and day 1 of month 1 in the next year gives 360 + 30 +
// 1 = 391. Only differences mean anything.
uint32_t DaysOfGame() { return GameStateGetYearIndex() * 360 + GameStateGetMonth() * 30 + GameStateGetDay(); }

// Gives each test a player with a residence in the town, known money, no items and exactly two
// subordinates. The scripted answers pick rows by number, so extra people or items in the lists
// would shift what they choose.
class HomeScene : public TownTest {
protected:
    void SetUp() override {
        // The base sets up the world first; everything below overwrites parts of it.
        TownTest::SetUp();
        PersonSetRank(0, RANK_FOOT_GENERAL);
        OfficerSetResidence(0, town);
        GameStateSetDutyCountdown(255);
        GameStateSetWorkPhase(WORK_PHASE_NONE);
        GameStateSetPromotionNewsPending(0);
        PlayerStateSetMoney(50000);
        PlayerStateSetTreasury(0);
        PlayerStateSetAide(PERSON_NONE);
        // Frees the subordinates the generated world gave the player, leaving only the two added
        // next.
        for (uint32_t o = 1; o < OFFICER_COUNT; ++o)
            if (OfficerGetSuperior(o) == 0) OfficerSetSuperior(o, PERSON_NONE);
        // Clears each state that could keep the two out of a list or change their answers,
        // whatever the generated world gave them.
        for (uint32_t o : {kRetainer, kStrategist}) {
            OfficerSetClan(o, OfficerGetClan(0));
            OfficerSetSuperior(o, 0);
            OfficerSetResidence(o, town);
            PersonSetRank(o, RANK_FOOT_SOLDIER);
            PersonSetAppeared(o, 1);
            PersonSetDead(o, 0);
            PersonSetIll(o, 0);
            PersonSetInArmy(o, 0);
            PersonSetOnMission(o, 0);
            PersonSetEventHeld(o, 0);
            PersonSetGiftGiven(o, 0);
            PersonSetTeaPartyHeld(o, 0);
            // 255 means no mission; a finished errand returns to it as well.
            OfficerSetMissionKind(o, 255);
            OfficerSetLoyalty(o, 40);
        }
        for (uint32_t i = 0; i < ITEM_COUNT; ++i) {  // the player owns nothing
            ItemSetCount(i, 0);
            if (ItemGetOwner(i) == 0) ItemSetOwner(i, PERSON_NONE);
        }
        // The values set the two apart: 7 makes the strategist the only candidate for the post,
        // and 3 leaves the retainer out.
        OfficerSetMilitary(kRetainer, 3);
        OfficerSetMilitary(kStrategist, 7);
        dialog_script::Start();
    }
    void TearDown() override {
        dialog_script::Stop();
        TownTest::TearDown();
    }

    // The wife's menu: the keeper clicked, the answers, then the leave cell.
    static void AtHome(std::initializer_list<void (*)()> answers) {
        // The whole visit is queued before the scene starts, since SceneOwnResidence returns only
        // when the visit is over. Answers are used in order, so one too many or too few shifts all
        // that follow; the check for pending answers catches those left over. The answers are
        // plain function pointers, so their lambdas cannot capture anything.
        GameStateSetScene(SCENE_OWN_RESIDENCE);
        AnswerRow(0);
        for (auto a : answers) a();
        AnswerRow(FRAME_LEAVE_CELL);
        SceneOwnResidence();
        EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
        EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));
    }
};

TEST_F(HomeScene, ARestOfThreeDaysEndsAwake) {
    const uint32_t before = DaysOfGame();
    AtHome({
        [] { AnswerRow(0); },  // 休息
        [] { AnswerRow(3); },  // 指定天数
        [] { AnswerNumber(3); },
        [] { AnswerYes(); },
        [] { AnswerCancel(); },
    });
    EXPECT_EQ(DaysOfGame(), before + 3);
    EXPECT_EQ(GameStateGetWorkPhase(), uint32_t(WORK_PHASE_NONE));
    // Each answer belongs to one question: 0 is the click on the keeper, 1 the menu, 2 the kind of
    // rest and 3 the number of days.
    const dialog_script::Question& days = dialog_script::Questions()[3];
    EXPECT_EQ(days.maximum, 250);  // no council ahead
}

// Woken on the council's day the visit goes on, but no rest is let.
TEST_F(HomeScene, NoRestOnTheCouncilsDay) {
    // An ended work phase with a countdown of 0 makes this the council's day.
    GameStateSetWorkPhase(WORK_PHASE_ENDED);
    GameStateSetDutyCountdown(0);
    const uint32_t before = DaysOfGame();
    AtHome({
        [] { AnswerRow(0); },  // 休息
        [] { AnswerCancel(); },
    });
    EXPECT_EQ(DaysOfGame(), before);
    const auto said = Said();
    EXPECT_NE(std::find(said.begin(), said.end(), std::pair<uint32_t, uint32_t>{19, 144}), said.end());
    EXPECT_EQ(std::find(said.begin(), said.end(), std::pair<uint32_t, uint32_t>{19, 36}), said.end());
}

TEST_F(HomeScene, TheTreasuryTakesAndGivesWholeKan) {
    AtHome({
        [] { AnswerRow(1); },  // 金库
        [] { AnswerRow(1); },  // 存入
        [] { AnswerNumber(100); },
    });
    // The number asked for counts in tens of the stored money: 100 moves 1000, and the 30 taken
    // out below moves 300. The second visit goes on from the balances of the first.
    EXPECT_EQ(PlayerStateGetMoney(), 49000u);
    EXPECT_EQ(PlayerStateGetTreasury(), 1000u);
    AtHome({
        [] { AnswerRow(1); },
        [] { AnswerRow(0); },  // 支出
        [] { AnswerNumber(30); },
    });
    EXPECT_EQ(PlayerStateGetMoney(), 49300u);
    EXPECT_EQ(PlayerStateGetTreasury(), 700u);
}

TEST_F(HomeScene, ARetainerSurveysARiceMarketAndReports) {
    OfficerSetMilitary(kStrategist, 3);
    PersonSetOnMission(kStrategist, 1);  // away: only one to send
    uint16_t provinces[PROVINCE_COUNT + 1];
    ListAllProvinces(0, provinces);
    // Row 5 of the list shown is expected to be entry 5 here, which ties the answer below to this
    // province.
    const uint32_t province = provinces[5];
    AtHome({
        [] { AnswerRow(2); },  // 发出命令
        [] { AnswerRow(0); },  // 工作指示
        [] { AnswerRow(0); },  // the retainer
        [] { AnswerRow(0); },  // 调查米市
        [] { AnswerRow(5); },
        [] { AnswerCancel(); },
    });
    EXPECT_EQ(OfficerGetMissionKind(kRetainer), 1u);
    EXPECT_EQ(OfficerGetMissionTarget(kRetainer), province);
    EXPECT_EQ(OfficerGetMissionDaysLeft(kRetainer), 30u);
    EXPECT_TRUE(PersonIsOnMission(kRetainer));

    // Thirty days later.
    OfficerSetMissionDaysLeft(kRetainer, 0);
    // Set to 0 so that the 3 found afterwards must come from the report.
    ProvinceSetRicePriceIntel(province, 0);
    const uint32_t merit = OfficerGetMerit(kRetainer);
    // Drops the lines of the visit, so that Said() below holds the report's lines alone.
    ClearMessageTranscript();
    dialog_script::AnswerCancel();  // the mission report window, read and closed
    ErrandReports();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(ProvinceGetRicePriceIntel(province), 3u);
    EXPECT_EQ(OfficerGetMerit(kRetainer), merit + 30);
    EXPECT_EQ(OfficerGetMissionKind(kRetainer), 255u);
    EXPECT_FALSE(PersonIsOnMission(kRetainer));
    EXPECT_EQ(Said(), (std::vector<std::pair<uint32_t, uint32_t>>{{19, 183}, {19, 90}, {19, 182}}));
}

TEST_F(HomeScene, AnAbleRetainerBecomesTheStrategist) {
    AtHome({
        [] { AnswerRow(2); },  // 发出命令
        [] { AnswerRow(1); },  // 军师人事
        [] { AnswerRow(0); },  // the only candidate
        [] { AnswerYes(); },
        [] { AnswerCancel(); },
        [] { AnswerCancel(); },
    });
    // The aide was PERSON_NONE in SetUp, so the appointment must have come from this visit.
    EXPECT_EQ(PlayerStateGetAide(), kStrategist);
}

TEST_F(HomeScene, ADismissedStrategistPickedAgainIsAnotherMan) {
    // The strategist is the aide and speaks: dismissed, he is picked again as
    // a new man (203), refused, and a cancel then finds no aide (199).
    PlayerStateSetAide(kStrategist);
    AtHome({
        [] { AnswerRow(2); },  // 发出命令
        [] { AnswerRow(1); },  // 军师人事
        [] { AnswerYes(); },   // 194: replace him?
        [] { AnswerRow(0); },  // him
        [] { AnswerYes(); },   // 200: dismiss him?
        [] { AnswerYes(); },   // 202: pick again?
        [] { AnswerRow(0); },  // him again
        [] { dialog_script::AnswerNo(); },
        [] { AnswerCancel(); },
        [] { AnswerYes(); },  // 199: end?
        [] { AnswerCancel(); },
        [] { AnswerCancel(); },
    });
    EXPECT_EQ(PlayerStateGetAide(), uint32_t(PERSON_NONE));
    // Keeps only the lines of this exchange. 197 comes before each pick, also after 203 is
    // answered with no, and 196 follows both the dismissal (200) and the confirmed end (199).
    std::vector<uint32_t> lines;
    for (const auto& [section, number] : Said())
        if (number >= 194 && number <= 205) lines.push_back(number);
    EXPECT_EQ(lines, (std::vector<uint32_t>{194, 197, 200, 196, 202, 197, 203, 197, 199, 196}));
}

TEST_F(HomeScene, ARewardPassesTheItemAndWinsTheRetainer) {
    // Rewrites the whole byte, with 3 in the low bits and the item class from bit 5 up; the shift
    // binds tighter than the or.
    ItemRecord(kReward)[ITEM_OFF_BITS] = uint8_t(3 | ITEM_ART << 5);
    ItemSetAppraised(kReward, 1);
    ItemSetCount(kReward, 1);
    const uint32_t loyalty = OfficerGetLoyalty(kRetainer);
    PersonSetIntimacy(kRetainer, 10);
    // Static because the answer lambda below must convert to a plain function pointer and so
    // cannot capture a local.
    static int row;
    uint16_t listed[PERSON_COUNT];
    const uint32_t n = OfficerListPlayerSubordinates(listed);
    // The retainer's row is looked up rather than assumed, as the list order is not fixed here.
    row = int(std::find(listed, listed + n, kRetainer) - listed);
    AtHome({
        [] { AnswerRow(2); },                  // 发出命令
        [] { AnswerRow(2); },                  // 奖赏
        [] { AnswerControl(kItemListOkId); },  // the only item
        [] { AnswerYes(); },
        [] { AnswerRow(row); },
        [] { AnswerYes(); },
        [] { AnswerCancel(); },
        [] { AnswerCancel(); },
    });
    EXPECT_EQ(ItemGetCount(kReward), 0u);
    EXPECT_TRUE(PersonIsGiftGiven(kRetainer));
    EXPECT_GE(OfficerGetLoyalty(kRetainer), loyalty);
    EXPECT_GE(PersonGetIntimacy(kRetainer), 10u);
    bool reacted = false;
    for (const auto& [section, number] : Said()) reacted |= section == 19 && number >= 210 && number <= 216;
    EXPECT_TRUE(reacted);
}

TEST_F(HomeScene, AFootSoldierSleepsInTheBarracks) {
    PersonSetRank(0, RANK_FOOT_SOLDIER);
    const uint32_t before = DaysOfGame();
    // AtHome does not fit here: the barracks have no keeper to click and no leave cell to choose,
    // so the rest menu is the first question and a single answer ends the visit.
    GameStateSetScene(SCENE_OWN_RESIDENCE);
    AnswerRow(0);  // 只一个晚上
    SceneOwnResidence();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(DaysOfGame(), before + 1);
    EXPECT_EQ(GameStateFindPresentPerson(0), 0xFFFFu);  // no wife
    EXPECT_EQ(GameStateGetWorkPhase(), uint32_t(WORK_PHASE_NONE));
    const dialog_script::Question& menu = dialog_script::Questions()[0];
    EXPECT_EQ(menu.texts.size(), 3u);  // two rests and the cancel row
    EXPECT_EQ(Said().back(), (std::pair<uint32_t, uint32_t>{19, 188}));
}

}  // namespace
