#include <gtest/gtest.h>

#include <cstring>

#include "tests/town/talk_fixture.h"
#include "tests/world/map_fixture.h"
#include "town/castle_gate.h"
#include "town/mission_report.h"
#include "town/town_hub.h"
#include "world/game_state.h"
#include "world/player_state.h"

namespace {

class MissionReckoning : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        std::memset(GameStateBytes().data(), 0, GameStateBytes().size());
        std::memset(PlayerStateBytes().data(), 0, PlayerStateBytes().size());
        MakeOfficer(0, 1, RANK_FOOT_GENERAL);
    }
    static void Mission(uint32_t kind, uint32_t result, uint32_t amount, uint32_t target = 0) {
        OfficerSetMissionKind(0, kind);
        OfficerSetMissionResult(0, result);
        OfficerSetMissionAmount(0, amount);
        OfficerSetMissionTarget(0, target);
        PersonSetOnMission(0, 1);
    }
};

TEST(GateRules, BribeNeedsArithmetic) {
    struct Case {
        uint32_t kan, arithmetic;
        bool admitted;
    } cases[] = {
        {10, 0, false}, {8, 1, false}, {9, 1, true}, {2, 2, false}, {3, 2, true}, {1, 3, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BribeSucceeds(c.kan, c.arithmetic), c.admitted) << c.kan << " at " << c.arithmetic;
}

TEST(GateRules, DeputySetsTheCouncilAtTheQuarter) {
    EXPECT_EQ(DeputyDutyCountdown(0, 0), 95u);
    EXPECT_EQ(DeputyDutyCountdown(2, 29), 6u);
    EXPECT_EQ(DeputyDutyCountdown(4, 10), 55u);
}

TEST(GateRules, AbandonLosesMeritAboveTheRankStep) {
    EXPECT_EQ(AbandonMeritLoss(3, 1100), 100u);
    EXPECT_EQ(AbandonMeritLoss(3, 900), 0u);
    EXPECT_EQ(AbandonMeritLoss(3, 5000), 200u);
    EXPECT_EQ(AbandonMeritLoss(0, 300), 50u);  // rank 0 reckons as rank 1
    EXPECT_EQ(AbandonMeritLoss(1, 260), 10u);
}

TEST_F(MissionReckoning, MeritOfAReport) {
    struct Case {
        uint32_t value, expected, weight, merit;
    } cases[] = {
        {21, 4, 2, 150},  // above five times the amount: 75 x weight
        {20, 4, 2, 150},  // exactly five times: 20 x 2 x 15 / 4
        {3, 4, 2, 22},
        {0, 4, 3, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ReportMerit({c.value, c.expected}, c.weight), c.merit) << c.value;
}

TEST_F(MissionReckoning, ReportValuesByKind) {
    Mission(9, 30, 1000);
    EXPECT_EQ(ReadMissionReport(9).value, 30u);
    EXPECT_EQ(ReadMissionReport(9).expected, 40u);
    Mission(9, 30, 10);  // amount / 25 = 0 counts as 1
    EXPECT_EQ(ReadMissionReport(9).expected, 1u);
    Mission(33, 3, 0);
    EXPECT_EQ(ReadMissionReport(33).value, 30u);
    EXPECT_EQ(ReadMissionReport(33).expected, 4u);
    Mission(7, 0, 100);
    PlayerStateSetMissionValue(1, 400);
    EXPECT_EQ(ReadMissionReport(7).value, 400u);
    EXPECT_EQ(ReadMissionReport(7).expected, 250u);
    Mission(30, 9, 9);
    EXPECT_EQ(ReadMissionReport(30).value, 0u);
    EXPECT_EQ(ReadMissionReport(30).expected, 1u);
}

TEST_F(MissionReckoning, IntelligenceReportsCountKnownHoldings) {
    constexpr uint32_t kClan = 4;
    PlaceHolding(10, 1, 1, HOLDING_CASTLE, kClan);
    PlaceHolding(11, 2, 1, HOLDING_TOWN, kClan);
    PlaceHolding(12, 3, 1, HOLDING_MANOR, kClan);
    for (uint32_t h : {10u, 11u, 12u}) {
        HoldingSetIntelTimer(h, 3);
        HoldingSetIntelTown(h, 1);
        HoldingSetIntelGarrison(h, 2);
        HoldingSetIntelStores(h, 1);
    }
    HoldingSetIntelTimer(12, 0);
    Mission(4, 0, 0, 10);
    EXPECT_EQ(ReadMissionReport(4).value, 4u);
    Mission(20, 0, 0, kClan);
    PlayerStateSetMissionValue(0, 99);
    EXPECT_EQ(ReadMissionReport(20).value, 4u);  // the town is not counted, the manor unknown
    EXPECT_EQ(PlayerStateGetMissionValue(0), 4);
}

TEST_F(MissionReckoning, TalentReportScoutsTheFound) {
    MakeOfficer(7, 255, RANK_RONIN);
    PersonSetAcquainted(7, 1);
    MakeOfficer(8, 255, RANK_RONIN);
    Mission(3, 2, 0);
    EXPECT_EQ(ReadMissionReport(3).expected, 100u);
    EXPECT_TRUE(PersonIsScouted(7));
    EXPECT_FALSE(PersonIsScouted(8));
}

TEST_F(MissionReckoning, ClearingTakesEveryTrace) {
    Mission(12, 5, 800);
    OfficerSetMissionDaysLeft(0, 20);
    PlayerStateSetMissionValue(0, 7);
    PlayerStateSetMissionValue(1, 8);
    ClearPlayerMission();
    EXPECT_FALSE(PersonIsOnMission(0));
    EXPECT_EQ(OfficerGetMissionKind(0), 255u);
    EXPECT_EQ(OfficerGetMissionAmount(0), 0u);
    EXPECT_EQ(OfficerGetMissionResult(0), 0u);
    EXPECT_EQ(OfficerGetMissionDaysLeft(0), 0u);
    EXPECT_EQ(PlayerStateGetMissionValue(0), 0);
    EXPECT_EQ(PlayerStateGetMissionValue(1), 0);
}

}  // namespace

namespace {

constexpr uint32_t kLord = 30;
constexpr uint32_t kOtherClan = 2;

// The gate of the fixture's town, a castle of the player's clan 1.
class CastleGate : public TalkTest {
protected:
    void SetUp() override {
        TalkTest::SetUp();
        Officer(kLord, kClan, RANK_CASTLE_LORD);
        HoldingSetLord(kTown, kLord);
        OfficerSetResidence(kLord, kTown);
        HoldingSetDeputy(kTown, 255);
        OfficerSetResidence(0, kTown + 1);
        GameStateSetDutyCountdown(40);
    }
    static void ForeignCastle() {
        ClanSetHead(kOtherClan, kLord);
        OfficerSetClan(kLord, kOtherClan);
        HoldingSetOwnerClan(kTown, kOtherClan);
    }
    static void Mission(uint32_t kind, uint32_t result) {
        OfficerSetMissionKind(0, kind);
        OfficerSetMissionResult(0, result);
        OfficerSetMissionDaysLeft(0, 20);
        PersonSetOnMission(0, 1);
    }
};

TEST_F(CastleGate, Refusals) {
    struct Case {
        const char* what;
        void (*setup)();
        uint32_t line;
    } cases[] = {
        {"closed", [] { GameStateSetPlaceClosed(0, 1); }, 8},
        {"foot soldier", [] { PersonSetRank(0, RANK_FOOT_SOLDIER); }, 12},
        {"deputy", [] { HoldingSetDeputy(kTown, 0); }, 7},
        {"lord elsewhere", [] { OfficerSetResidence(kLord, kTown + 2); }, 14},
        {"lord busy", [] { PersonSetOnMission(kLord, 1); }, 13},
        {"no lord", [] { HoldingSetLord(kTown, 255); }, 18},
        {"foreign, too low",
         [] {
             ForeignCastle();
             PersonSetRank(0, RANK_FOOT_CAPTAIN);
         },
         12},
        {"own lordship elsewhere", [] { HoldingSetLord(kTown, 0); }, 17},
    };
    for (const Case& c : cases) {
        SetUp();
        c.setup();
        EXPECT_EQ(EnterCastleGate(), 0u) << c.what;
        EXPECT_EQ(Said(), std::vector<uint32_t>{c.line}) << c.what;
        TearDown();
    }
}

TEST_F(CastleGate, ByRightTheLordReceives) {
    EXPECT_EQ(EnterCastleGate(), 1u);
    EXPECT_EQ(GameStateGetHost(), kLord);
    EXPECT_TRUE(Said().empty());
    HoldingSetLord(kTown, 0);
    OfficerSetResidence(0, kTown);
    EXPECT_EQ(EnterCastleGate(), 1u);
    EXPECT_EQ(GameStateGetHost(), 0u);
}

TEST_F(CastleGate, BribeAtArithmeticTwo) {
    ForeignCastle();
    OfficerSetArithmeticSkill(0, 2);
    PlayerStateSetMoney(100);
    dialog_script::AnswerRow(0);  // 贿赂
    dialog_script::AnswerNumber(2);
    EXPECT_EQ(EnterCastleGate(), 0u);
    EXPECT_EQ(PlayerStateGetMoney(), 100u);
    EXPECT_EQ(Said(), (std::vector<uint32_t>{35, 36, 38, 39, 40}));
    ClearMessageTranscript();
    dialog_script::AnswerRow(0);
    dialog_script::AnswerNumber(3);
    EXPECT_EQ(EnterCastleGate(), 1u);
    EXPECT_EQ(PlayerStateGetMoney(), 70u);
    EXPECT_EQ(GameStateGetHost(), kLord);
    EXPECT_EQ(Said(), (std::vector<uint32_t>{35, 36, 38, 39, 41, 42}));
    const auto& questions = dialog_script::Questions();
    EXPECT_EQ(questions.back().maximum, 10);
}

TEST_F(CastleGate, NoBribeWithoutAKan) {
    ForeignCastle();
    OfficerSetArithmeticSkill(0, 3);
    PlayerStateSetMoney(9);
    dialog_script::AnswerRow(0);
    dialog_script::AnswerCancel();  // the menu again: cancelled
    EXPECT_EQ(EnterCastleGate(), 0u);
    EXPECT_EQ(Said(), (std::vector<uint32_t>{35, 36, 38, 37, 36, 18}));
    EXPECT_EQ(PlayerStateGetMoney(), 9u);
}

TEST_F(CastleGate, DisguiseAndDistractionBySkill) {
    ForeignCastle();
    OfficerSetEloquenceSkill(0, 2);
    dialog_script::AnswerRow(1);
    EXPECT_EQ(EnterCastleGate(), 1u);
    EXPECT_EQ(Said(), (std::vector<uint32_t>{35, 36, 43, 45}));
    ClearMessageTranscript();
    dialog_script::AnswerRow(2);
    EXPECT_EQ(EnterCastleGate(), 0u);
    EXPECT_EQ(Said(), (std::vector<uint32_t>{35, 36, 46, 47}));
}

TEST_F(CastleGate, AFriendIsLetIn) {
    ForeignCastle();
    ClanSetRelation(kOtherClan, kClan, 1);
    ClanSetRelation(kClan, kOtherClan, 1);
    EXPECT_EQ(EnterCastleGate(), 1u);
    EXPECT_EQ(Said(), std::vector<uint32_t>{34});
}

TEST_F(CastleGate, TheDeputyMeetsTheSuperiorsMan) {
    OfficerSetSuperior(0, kLord);
    PersonSetOnMission(kLord, 1);
    GameStateSetDutyCountdown(3);
    GameStateSetMonth(2);
    GameStateSetDay(29);
    EXPECT_EQ(EnterCastleGate(), 0u);
    EXPECT_EQ(Said(), (std::vector<uint32_t>{50, 52}));
    EXPECT_EQ(GameStateGetDutyCountdown(), 6u);
}

TEST_F(CastleGate, ReportToTheDeputy) {
    OfficerSetSuperior(0, kLord);
    PersonSetInArmy(kLord, 1);
    Mission(5, 30);  // value 30 > 5 x 4: 75 x weight
    OfficerSetMerit(0, 100);
    dialog_script::AnswerRow(0);  // 报告成果
    EXPECT_EQ(EnterCastleGate(), 0u);
    EXPECT_EQ(Said(), (std::vector<uint32_t>{51, 53, 54, 24}));
    EXPECT_EQ(OfficerGetMerit(0), 100 + 75 * MissionKindGetMeritWeight(5));
    EXPECT_EQ(OfficerGetMissionKind(0), 255u);
}

TEST_F(CastleGate, AFailedMissionEarnsNothing) {
    for (uint32_t kind : {1u, 25u, 33u}) {
        Mission(kind, 0xFFFF);
        OfficerSetMerit(0, 100);
        ClearMessageTranscript();
        theMessageWindow.OpenDialogue();
        ReportMissionToDeputy(kind);
        theMessageWindow.Close();
        EXPECT_EQ(OfficerGetMerit(0), 100u) << kind;
        EXPECT_EQ(OfficerGetMissionKind(0), 255u) << kind;
        EXPECT_FALSE(PersonIsOnMission(0)) << kind;
        EXPECT_EQ(Said().back(), 5u) << kind;
    }
}

TEST_F(CastleGate, AbandoningAtRankThree) {
    for (uint32_t merit : {1100u, 900u}) {
        Mission(12, 0);
        OfficerSetMerit(0, merit);
        ClearMessageTranscript();
        dialog_script::AnswerRow(0);  // 中止任务
        dialog_script::AnswerRow(0);  // 真的中止
        theMessageWindow.OpenDialogue();
        DeputyMissionTalk(12);
        theMessageWindow.Close();
        EXPECT_EQ(OfficerGetMerit(0), merit == 1100 ? 1000u : 900u);
        EXPECT_EQ(Said().back(), merit == 1100 ? 26u : 25u);
        EXPECT_EQ(OfficerGetMissionKind(0), 255u);
    }
}

}  // namespace
