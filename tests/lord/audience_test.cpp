// The castle audience on the generated world: greetings, the menus by rank,
// mode and place, the player's mission reports and the retainers' reports,
// by the messages said and the world they leave.
#include <gtest/gtest.h>

#include <algorithm>

#include "lord/castle_scene.h"
#include "lord/lord_windows.h"
#include "lord/mission_report.h"
#include "lord/retainer_reports.h"
#include "shell/dialog_script.h"
#include "tests/town/town_fixture.h"
#include "world/clan.h"
#include "world/holding.h"
#include "world/item.h"
#include "world/mission_kind.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/report_rules.h"

namespace {

using dialog_script::AnswerCancel;
using dialog_script::AnswerNo;
using dialog_script::AnswerYes;

// Lines keeps the messages of this section alone, so text said from another section never disturbs
// the sequences of numbers the tests compare.
constexpr uint32_t kAudienceSection = 20;

// Officer 0 is the player throughout. A test first changes the world it needs, then calls Enter,
// scripts the answers in the order the dialogs will ask for them, and calls the function under
// test. ReportMission returns 0 when the audience goes on and 1 when it ends there, whether the
// player kept his mission, went to the council or left the service.
class AudienceTest : public TownTest {
protected:
    // Builds on the town world: the player becomes a foot general directly under his clan's head,
    // and both live in the same castle. The ASSERT checks come before the values are used as
    // indices, and a failed one stops the test before its body runs.
    void SetUp() override {
        TownTest::SetUp();
        dialog_script::Start();
        clan = OfficerGetClan(0);
        ASSERT_TRUE(ClanIdValid(clan));
        head = ClanGetHead(clan);
        ASSERT_TRUE(OfficerIdValid(head));
        ASSERT_NE(head, 0u);
        castle = OfficerGetResidence(head);
        ASSERT_LT(castle, HOLDING_COUNT);
        HoldingSetLord(castle, head);
        PersonSetRank(0, RANK_FOOT_GENERAL);
        OfficerSetSuperior(0, head);
        OfficerSetResidence(0, castle);
        OfficerSetMerit(0, 2000);
        // The value set here is the one PlayerStateGetLordDispleasure reads back, so a higher
        // number is worse for the player. The tests count their expected rises from this 10.
        PlayerStateSetLordTrust(10);
        GameStateSetMonth(0);
        GameStateSetDay(10);  // the council is 85 days off
        // 40 differs from the 85 days to the quarter day, so a test can tell a countdown left
        // alone from one that was set anew.
        GameStateSetDutyCountdown(40);
        GameStateSetScene(SCENE_CASTLE);
        foreign = HOLDING_COUNT;
        // HOLDING_COUNT stands for "none found yet" and also keeps the loop going, so the first
        // match ends the search. The match must be a castle of another valid clan whose lord is a
        // valid officer other than the player.
        for (uint32_t h = 0; h < HOLDING_COUNT && foreign == HOLDING_COUNT; ++h) {
            const uint32_t owner = HoldingGetOwnerClan(h);
            if (HoldingGetKind(h) == HOLDING_CASTLE && ClanIdValid(owner) && owner != clan &&
                OfficerIdValid(HoldingGetLord(h)) && HoldingGetLord(h) != 0)
                foreign = h;
        }
        ASSERT_LT(foreign, HOLDING_COUNT);
    }

    // Enters the audience of holding h: the state, the persons, the section.
    void Enter(uint32_t h) {
        // Both town fields must name the holding before CastleAudienceEnter runs. The transcript
        // is cleared last, so whatever the entry itself says does not count among a test's lines.
        GameStateSetLastTown(h);
        GameStateSetCurrentTown(h);
        CastleAudienceEnter();
        ClearMessageTranscript();
    }

    // The player's mission.
    static void Mission(uint32_t kind, uint32_t amount, uint32_t result, uint32_t days, uint32_t target = 0) {
        // With 0 days left the report is late or failed, and with days remaining it is finished or
        // unfinished according to the result. Merit and displeasure are not touched here and stay
        // as the test or SetUp left them.
        OfficerSetMissionKind(0, kind);
        OfficerSetMissionAmount(0, amount);
        OfficerSetMissionResult(0, result);
        OfficerSetMissionDaysLeft(0, days);
        OfficerSetMissionTarget(0, target);
        PersonSetOnMission(0, 1);
    }

    // The numbers said in the audience's section.
    static std::vector<uint32_t> Lines() {
        // The order of speech is kept, so a comparison checks the sequence as well as the numbers.
        std::vector<uint32_t> out;
        for (const auto& [section, number] : Said())
            if (section == kAudienceSection) out.push_back(number);
        return out;
    }

    // Officer and holding ids, filled by SetUp. The 0 here is no "none" mark, since 0 is the
    // player's own officer id.
    uint32_t clan = 0, head = 0, castle = 0, foreign = 0;
};

TEST_F(AudienceTest, AFirstForeignVisitActsAcquaintedThenGreetsByIntimacy) {
    const uint32_t lord = HoldingGetLord(foreign);
    const uint32_t theirs = HoldingGetOwnerClan(foreign);
    PersonSetRank(lord, RANK_CASTLE_LORD);
    PersonSetAcquainted(lord, 0);
    PersonSetIntimacy(lord, 29);
    ClanSetRelation(theirs, clan, 1);
    Enter(foreign);
    EXPECT_EQ(IsOwnLordAudience(), 0u);
    EXPECT_EQ(GreetLord(), 0u);
    EXPECT_EQ(Lines(), (std::vector<uint32_t>{3, 7}));
    EXPECT_TRUE(PersonIsAcquainted(lord));
    EXPECT_EQ(PersonGetIntimacy(lord), 30u);
    struct Case {
        uint32_t sentiment, intimacy, line;
    } cases[] = {{2, 29, 26}, {2, 30, 27}, {2, 69, 27}, {2, 70, 28}, {1, 69, 24}, {1, 70, 25}};
    for (const Case& c : cases) {
        ClanSetSentiment(theirs, clan, c.sentiment);
        PersonSetIntimacy(lord, c.intimacy);
        ClearMessageTranscript();
        EXPECT_EQ(GreetLord(), 0u);
        EXPECT_EQ(Lines(), std::vector<uint32_t>{c.line}) << c.sentiment << " " << c.intimacy;
        EXPECT_EQ(PersonGetIntimacy(lord), c.intimacy) << "only a first meeting raises it";
    }
}

TEST_F(AudienceTest, ARetainerLordGreetsByLoyaltyAndAClanLordByIntimacy) {
    const uint32_t lord = HoldingGetLord(foreign);
    Enter(foreign);
    // Overrides the clan that the audience took on entry, so the foreign lord counts as one of the
    // player's clan without the castle changing hands. It must follow Enter, which would set the
    // field again.
    theAudience.clan = uint8_t(clan);
    PersonSetAcquainted(lord, 1);
    OfficerSetSuperior(lord, 0);
    for (auto [loyalty, line] : {std::pair{29u, 10u}, {30u, 11u}, {69u, 11u}, {70u, 12u}}) {
        OfficerSetLoyalty(lord, loyalty);
        ClearMessageTranscript();
        GreetLord();
        EXPECT_EQ(Lines(), std::vector<uint32_t>{line}) << loyalty;
    }
    OfficerSetSuperior(lord, head);
    PersonSetRank(lord, RANK_CASTLE_LORD);
    for (auto [intimacy, line] : {std::pair{29u, 14u}, {30u, 15u}, {70u, 16u}}) {
        PersonSetIntimacy(lord, intimacy);
        ClearMessageTranscript();
        GreetLord();
        EXPECT_EQ(Lines(), std::vector<uint32_t>{line}) << intimacy;
    }
}

TEST_F(AudienceTest, TheMenusFollowRankModeAndPlace) {
    uint32_t commands[AUDIENCE_COMMAND_COUNT];
    uint32_t message = 0;
    // Asks for the menu afresh on each call, so changes to rank, mission or mode made after Enter
    // show at once. The call fills both the command list and the message number that the checks
    // read.
    auto entries = [&] {
        const uint32_t n = AudienceMenuEntries(commands, &message);
        return std::vector<uint32_t>(commands, commands + n);
    };
    const uint32_t lord = HoldingGetLord(foreign);
    PersonSetRank(lord, RANK_CASTLE_LORD);
    Enter(foreign);
    EXPECT_EQ(entries(), std::vector<uint32_t>{AUDIENCE_GIFT});
    EXPECT_EQ(message, 1133u);
    // Mission kind 33 aimed at this very castle adds winning over to the gift. Setting the kind to
    // 255 just below means no mission, and the entry is not expected again.
    Mission(33, 0, 0, 10, foreign);
    EXPECT_EQ(entries(), (std::vector<uint32_t>{AUDIENCE_GIFT, AUDIENCE_WIN_OVER}));
    OfficerSetMissionKind(0, 255);
    PersonSetRank(lord, RANK_DAIMYO);
    EXPECT_EQ(entries(), std::vector<uint32_t>{AUDIENCE_GIFT});
    // Diplomacy appears once both sides are daimyo. The check before this, with a daimyo lord and
    // a foot general as the player, still offers the gift alone.
    PersonSetRank(0, RANK_DAIMYO);
    EXPECT_EQ(entries(), (std::vector<uint32_t>{AUDIENCE_GIFT, AUDIENCE_DIPLOMACY}));

    PersonSetRank(0, RANK_FOOT_GENERAL);
    Enter(castle);
    EXPECT_EQ(IsOwnLordAudience(), 1u);
    EXPECT_EQ(entries(),
              (std::vector<uint32_t>{AUDIENCE_TRIBUTE, AUDIENCE_ASK_AIDE, AUDIENCE_ASK_STRATEGY, AUDIENCE_ASK_LEAVE}));
    EXPECT_EQ(message, 1133u);
    PersonSetRank(0, RANK_CASTLE_LORD);
    EXPECT_EQ(entries(), (std::vector<uint32_t>{AUDIENCE_TRIBUTE, AUDIENCE_ASK_AIDE}));
    // In mode 1 the elder is offered leave but neither an aide nor a strategy. The mode is put
    // back to 0 afterwards, because the checks below share the same state.
    GameStateSetMode(1);
    PersonSetRank(0, RANK_ELDER);
    EXPECT_EQ(entries(), (std::vector<uint32_t>{AUDIENCE_TRIBUTE, AUDIENCE_ASK_LEAVE}));
    GameStateSetMode(0);

    // The player's own castle.
    HoldingSetLord(foreign, 0);
    // Three facts make the castle the player's own: he is its lord, it belongs to his clan, and he
    // lives there. The next block undoes the first and last but keeps the clan.
    HoldingSetOwnerClan(foreign, clan);
    OfficerSetResidence(0, foreign);
    Enter(foreign);
    EXPECT_EQ(entries(), (std::vector<uint32_t>{AUDIENCE_REST, AUDIENCE_TREASURY, AUDIENCE_TALK}));
    EXPECT_EQ(message, 1134u);

    // Another castle of the clan: its lord lives there, or elsewhere.
    OfficerSetResidence(0, castle);
    HoldingSetLord(foreign, lord);
    OfficerSetClan(lord, clan);
    OfficerSetResidence(lord, foreign);
    OfficerSetSuperior(lord, 0);
    PersonSetRank(lord, RANK_SAMURAI_GENERAL);
    PersonSetRank(0, RANK_CASTLE_LORD);
    Enter(foreign);
    EXPECT_EQ(entries(), std::vector<uint32_t>{AUDIENCE_REWARD});
    EXPECT_EQ(message, 1132u);
    // The lord's superior decides the entry: the player's own retainer may be rewarded, while a
    // lord under the clan's head is given a gift. When the lord lives elsewhere there is nobody to
    // deal with, and the menu is empty.
    OfficerSetSuperior(lord, head);
    EXPECT_EQ(entries(), std::vector<uint32_t>{AUDIENCE_GIFT});
    OfficerSetResidence(lord, castle);
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(AudienceCommandMenu(), kAudienceMenuNone);

    for (auto [rank, n] : {std::pair{5u, 0u}, {6u, 3u}, {7u, 4u}, {8u, 6u}}) {
        PersonSetRank(0, rank);
        EXPECT_EQ(LordMenuLength(), n) << rank;
    }
}

TEST_F(AudienceTest, AFinishedMissionEarnsMeritGoodsAndKeepsTheCountdown) {
    Enter(castle);
    const uint32_t weight = MissionKindGetMeritWeight(9);
    Mission(9, 1000, 30, 10);  // planned 40 horses, 30 bought
    const uint32_t horses = HoldingGetHorses(castle);
    AnswerYes();
    EXPECT_EQ(ReportMission(), 0u);
    // The multiplication comes before the division, because in whole numbers 30 / 40 alone would
    // be 0. With a weight of 4, for example, 15 x 4 x 30 / 40 gives 45.
    const uint32_t f = 15 * weight * 30 / 40;
    EXPECT_EQ(Lines(), (std::vector<uint32_t>{40, 41, 97, 106, 1040, 50}));
    EXPECT_EQ(MessageTranscript().back().numberSlots[0], int32_t(f));
    EXPECT_EQ(OfficerGetMerit(0), 2000 + f);
    EXPECT_EQ(HoldingGetHorses(castle), horses + 30);
    EXPECT_EQ(OfficerGetMissionKind(0), 255u);
    EXPECT_FALSE(PersonIsOnMission(0));
    EXPECT_EQ(GameStateGetDutyCountdown(), 40u) << "an accepted report sets no countdown";
    EXPECT_EQ(GameStateGetScene(), SCENE_CASTLE);
}

TEST_F(AudienceTest, AReportDeclinedKeepsTheMissionAndEndsTheAudience) {
    Enter(castle);
    Mission(9, 1000, 30, 10);
    AnswerNo();
    // The refusal comes before any reckoning, so the mission kind must still be 9 afterwards.
    EXPECT_EQ(ReportMission(), 1u);
    EXPECT_EQ(Lines(), (std::vector<uint32_t>{40, 42}));
    EXPECT_EQ(OfficerGetMissionKind(0), 9u);
}

TEST_F(AudienceTest, LateAndFailedReportsCostMeritAndSetTheQuarterDay) {
    // The foot general's merit does not fall below 1000. A failure costs 200, so 2000 becomes
    // 1800, but 1100 stops at 1000 and displeasure rises by 10 instead. At the floor itself merit
    // stays and displeasure takes the whole cost: 5 for a late report, 15 for a failed one.
    struct Case {
        uint32_t result, merit, displeasure;
        std::vector<uint32_t> lines;
        uint32_t meritAfter, displeasureAfter;
    } cases[] = {
        {30, 2000, 10, {91, 30, 31}, 1920, 10},       // late: d 80
        {30, 1000, 10, {91, 29}, 1000, 15},           // late at the floor
        {30, 2000, 99, {91, 93, 94, 95}, 2000, 99},   // late at 99: words only
        {0, 2000, 10, {140, 142, 33, 31}, 1800, 10},  // failed: d 200
        {0, 1000, 10, {140, 142, 32}, 1000, 25},      // failed at the floor
        {0, 1100, 10, {140, 142, 33, 31}, 1000, 20},  // failed past the floor
    };
    for (const Case& c : cases) {
        // The report ends the mission, so every case enters again and sets up mission, merit and
        // displeasure from scratch. Mission's 0 days make a result of 30 late and a result of 0
        // failed.
        Enter(castle);
        Mission(9, 1000, c.result, 0);
        OfficerSetMerit(0, c.merit);
        PlayerStateSetLordTrust(c.displeasure);
        EXPECT_EQ(ReportMission(), 0u) << c.result << " " << c.merit;
        EXPECT_EQ(Lines(), c.lines) << c.result << " " << c.merit;
        EXPECT_EQ(OfficerGetMerit(0), c.meritAfter) << c.result << " " << c.merit;
        EXPECT_EQ(PlayerStateGetLordDispleasure(), c.displeasureAfter) << c.result << " " << c.merit;
        EXPECT_EQ(OfficerGetMissionKind(0), 255u);
        EXPECT_EQ(GameStateGetDutyCountdown(), 85u) << "the quarter day";
    }
}

TEST_F(AudienceTest, AFailedReportAtNinetyNineEndsTheService) {
    Enter(castle);
    Mission(9, 1000, 0, 0);
    PlayerStateSetLordTrust(99);
    EXPECT_EQ(ReportMission(), 1u);
    const std::vector<uint32_t> lines = Lines();
    // The opening five lines and the last one are fixed; what is said between them is left open.
    // This local name hides the fixture's head officer.
    const std::vector<uint32_t> head(lines.begin(), lines.begin() + 5);
    EXPECT_EQ(head, (std::vector<uint32_t>{140, 142, 144, 145, 146}));
    EXPECT_EQ(lines.back(), 86u);
    EXPECT_EQ(GameStateGetScene(), 25u);
}

TEST_F(AudienceTest, AnUnfinishedMissionIsKeptOrAbandoned) {
    Enter(castle);
    Mission(9, 1000, 0, 10);
    AnswerNo();
    EXPECT_EQ(ReportMission(), 1u);
    EXPECT_EQ(Lines(), (std::vector<uint32_t>{147, 44, 83}));
    EXPECT_EQ(OfficerGetMissionKind(0), 9u);

    // The refusal above kept the mission, so the same audience can ask again without a new Enter.
    // Giving the mission up costs the same 200 merit as a failed report, 2000 to 1800, and sets
    // the countdown to the quarter day.
    ClearMessageTranscript();
    AnswerYes();
    EXPECT_EQ(ReportMission(), 0u);
    EXPECT_EQ(Lines(), (std::vector<uint32_t>{147, 44, 46, 31}));
    EXPECT_EQ(OfficerGetMerit(0), 1800u);
    EXPECT_EQ(OfficerGetMissionKind(0), 255u);
    EXPECT_EQ(GameStateGetDutyCountdown(), 85u);

    // A failed result is no result to offer: said by its target, a holding.
    Enter(castle);
    // No answer is scripted here: a failed result is settled without asking the player, even
    // though 10 days remain.
    Mission(12, 1000, kMissionFailedResult, 10, castle);
    EXPECT_EQ(ReportMission(), 0u);
    EXPECT_EQ(Lines(), (std::vector<uint32_t>{147, 36, 39}));
    EXPECT_EQ(OfficerGetMissionKind(0), 255u);
}

TEST_F(AudienceTest, AnIdleDutyCostsAFifthAboveTheFloor) {
    // The lower rank brings a lower floor. From 800 the loss is 60, a fifth of the 300 above 500,
    // which leaves 740, and displeasure rises from 10 to 15.
    PersonSetRank(0, RANK_FOOT_CAPTAIN);
    OfficerSetMerit(0, 800);
    GameStateSetDutyCountdown(0);
    Enter(castle);
    EXPECT_EQ(ReportMission(), 0u);
    EXPECT_EQ(Lines(), (std::vector<uint32_t>{87, 88, 31}));
    EXPECT_EQ(OfficerGetMerit(0), 740u);
    EXPECT_EQ(PlayerStateGetLordDispleasure(), 15u);
}

TEST_F(AudienceTest, ADueDutyGoesToTheCouncil) {
    // The quarter day falls on day 5, hence 4 days from day 1 and 85 from SetUp's day 10. This
    // near, the report gives way to the council: the scene changes and the audience ends.
    GameStateSetDay(1);  // the quarter day in 4 days
    Enter(castle);
    Mission(9, 1000, 30, 0);
    EXPECT_EQ(ReportMission(), 1u);
    EXPECT_EQ(Lines().back(), 81u);
    EXPECT_EQ(GameStateGetScene(), 0u);
}

TEST_F(AudienceTest, RetainersReportAndTheWindowListsThem) {
    // The player lord of the castle with two retainers back from missions.
    PersonSetRank(0, RANK_CASTLE_LORD);
    HoldingSetLord(foreign, 0);
    HoldingSetOwnerClan(foreign, clan);
    OfficerSetResidence(0, foreign);
    uint32_t retainers[2] = {0, 0};
    uint32_t found = 0;
    // Takes the first two officers who are free to appear before the player; the dead, the ill and
    // those away with an army are passed over. Starting at 1 leaves out the player himself.
    for (uint32_t o = 1; o < OFFICER_COUNT && found < 2; ++o)
        if (o != head && OfficerIdValid(o) && !PersonIsDead(o) && PersonHasAppeared(o) && !PersonIsIll(o) &&
            !PersonIsInArmy(o) && !PersonIsEventHeld(o) && PersonGetRank(o) > 0)
            retainers[found++] = o;
    ASSERT_EQ(found, 2u);
    for (uint32_t o : retainers) {
        OfficerSetClan(o, clan);
        OfficerSetResidence(o, foreign);
        // The player as superior and the shared residence make these officers his to hear. With 0
        // days left their missions are due for reporting.
        OfficerSetSuperior(o, 0);
        OfficerSetMissionDaysLeft(o, 0);
        OfficerSetMerit(o, 100);
        PersonSetOnMission(o, 1);
    }
    OfficerSetMissionKind(retainers[0], 9);  // horses
    OfficerSetMissionAmount(retainers[0], 1000);
    // 50 horses against 40 planned earn more than the plain 15 times the weight: the ratio is not
    // cut at the plan, so the merit is 15 x weight x 50 / 40.
    OfficerSetMissionResult(retainers[0], 50);
    OfficerSetMissionKind(retainers[1], 26);  // soldiers
    OfficerSetMissionAmount(retainers[1], 0);
    OfficerSetMissionResult(retainers[1], 120);
    const uint32_t horses = HoldingGetHorses(foreign), soldiers = HoldingGetSoldiers(foreign);
    Enter(foreign);
    AnswerYes();     // all at once
    AnswerCancel();  // the report window read and closed
    ReportSubordinateMissions();
    EXPECT_EQ(Lines(), std::vector<uint32_t>{1041}) << "no line but the question";
    // Both scripted answers must be used up, which shows that one question and one window came up
    // and nothing more.
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(HoldingGetHorses(foreign), horses + 50);
    EXPECT_EQ(HoldingGetSoldiers(foreign), soldiers + 120);
    EXPECT_EQ(OfficerGetMerit(retainers[0]), 100 + 15 * MissionKindGetMeritWeight(9) * 50 / 40);
    EXPECT_EQ(OfficerGetMerit(retainers[1]), 100 + 75 * MissionKindGetMeritWeight(26)) << "planned 0: the full merit";
    for (uint32_t o : retainers) {
        EXPECT_EQ(OfficerGetMissionKind(o), 255u);
        EXPECT_FALSE(PersonIsOnMission(o));
    }
}

TEST_F(AudienceTest, ASingleRetainerReportsOneByOne) {
    PersonSetRank(0, RANK_CASTLE_LORD);
    HoldingSetLord(foreign, 0);
    HoldingSetOwnerClan(foreign, clan);
    OfficerSetResidence(0, foreign);
    // One retainer alone brings no question about hearing everyone at once, so the only answer
    // scripted below closes the window, and his report is spoken line by line.
    uint32_t o = 1;
    while (o == head || PersonIsDead(o) || !PersonHasAppeared(o) || PersonIsIll(o) || PersonGetRank(o) == 0) ++o;
    OfficerSetClan(o, clan);
    OfficerSetResidence(o, foreign);
    OfficerSetSuperior(o, 0);
    OfficerSetMissionKind(o, 24);
    OfficerSetMissionAmount(o, 3000);
    OfficerSetMissionResult(o, 1);
    OfficerSetMissionDaysLeft(o, 0);
    Enter(foreign);
    AnswerCancel();  // the report window
    ReportSubordinateMissions();
    EXPECT_EQ(Lines(), (std::vector<uint32_t>{1051, 122, 1044, 1043}));
    EXPECT_EQ(OfficerGetMissionKind(o), 255u);
}

TEST_F(AudienceTest, EachKindOfRetainerMissionHasItsEffectAndMerit) {
    PersonSetRank(0, RANK_CASTLE_LORD);
    HoldingSetLord(foreign, 0);
    HoldingSetOwnerClan(foreign, clan);
    OfficerSetResidence(0, foreign);
    Enter(foreign);
    const uint32_t o = head;  // any officer serves
    OfficerSetClan(o, clan);
    // The castle called foreign now belongs to the player's clan and serves as the own-holding
    // target, so another holding is sought for the missions that need an enemy.
    uint32_t enemy = HOLDING_COUNT;
    for (uint32_t h = 0; h < HOLDING_COUNT && enemy == HOLDING_COUNT; ++h)
        if (ClanIdValid(HoldingGetOwnerClan(h)) && HoldingGetOwnerClan(h) != clan) enemy = h;
    ASSERT_LT(enemy, HOLDING_COUNT);
    const uint32_t foe = HoldingGetOwnerClan(enemy);
    // The expected merit is fixed where that is not 0, and otherwise MissionMerit of planned and
    // achieved. Target is a holding for some kinds and a clan for others, such as 5 and 21.
    struct Case {
        uint32_t kind, target, amount, result;
        uint32_t line;  // the first line said, 0 none
        uint32_t planned, achieved, fixed;
    } cases[] = {
        {1, 0, 0, 0, 1045, 0, 0, 30},
        {4, foreign, 0, 5, 36, 1, 0, 0},  // own holding: the common failure
        {4, enemy, 0, 5, 99, 4, 5, 0},
        {5, foe, 0, 0, 1049, 4, 0, 0},
        {5, foe, 0, 7, 1053, 4, 7, 0},
        {11, 0, 3000, 2, 110, 3, 2, 0},
        {12, foreign, 1000, 0, 1055, 1, 0, 0},
        {12, foreign, 1000, 3, 112, 2, 3, 0},
        {19, enemy, 400, 3000, 119, 200, 3000, 0},
        {19, foreign, 400, 3000, 36, 1, 0, 0},
        {21, foe, 0, 0, 1062, 1, 0, 0},
        {24, 0, 0, 0, 1063, 1, 0, 0},
        {26, 0, 100, 0, 1065, 1, 0, 0},
        {33, foreign, 0, kMissionFailedResult, 1066, 1, 0, 0},
        {30, 0, 0, 0, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        OfficerSetMissionKind(o, c.kind);
        OfficerSetMissionTarget(o, c.target);
        OfficerSetMissionAmount(o, c.amount);
        OfficerSetMissionResult(o, c.result);
        // Merit starts from 0, so the officer's total afterwards must equal the value returned.
        // This catches a merit that is returned but not credited, or credited twice.
        OfficerSetMerit(o, 0);
        ClearMessageTranscript();
        const uint32_t merit = EvaluateSubordinateMission(1, o);
        const uint32_t expected =
            c.fixed != 0 ? c.fixed : MissionMerit(c.planned, c.achieved, MissionKindGetMeritWeight(c.kind));
        EXPECT_EQ(merit, expected) << c.kind << " " << c.result;
        EXPECT_EQ(OfficerGetMerit(o), expected) << c.kind;
        const std::vector<uint32_t> lines = Lines();
        if (c.line == 0) {
            EXPECT_TRUE(lines.empty()) << c.kind;
        } else {
            ASSERT_FALSE(lines.empty()) << c.kind;
            EXPECT_EQ(lines.front(), c.line) << c.kind << " " << c.result;
        }
        // Silent: the same merit, no line.
        OfficerSetMissionResult(o, c.result);
        ClearMessageTranscript();
        if (c.kind != 1) {
            EXPECT_EQ(EvaluateSubordinateMission(0, o), expected) << c.kind;
        }
        EXPECT_TRUE(Lines().empty()) << c.kind;
    }
}

}  // namespace

namespace {

class AudienceReportTest : public AudienceTest {
protected:
    // An officer of the clan sharing the player's mission of `kind`.
    uint32_t Partner(uint32_t kind, uint32_t amount, uint32_t arithmetic) {
        // Takes the first living officer who has appeared and is not the clan's head, then moves
        // him into the clan and its castle.
        uint32_t p = 1;
        while (p == head || PersonIsDead(p) || !PersonHasAppeared(p)) ++p;
        OfficerSetClan(p, clan);
        OfficerSetResidence(p, castle);
        OfficerSetMissionKind(p, kind);
        OfficerSetMissionAmount(p, amount);
        // The days are copied from the player, so Mission must be called before Partner.
        OfficerSetMissionDaysLeft(p, OfficerGetMissionDaysLeft(0));
        OfficerSetSkill(p, SKILL_ARITHMETIC, arithmetic);
        OfficerSetMerit(p, 0);
        PersonSetOnMission(p, 1);
        PersonSetInArmy(p, 0);
        return p;
    }
};

TEST_F(AudienceReportTest, ABetterPartnerTakesHisShareAndNoItemIsGiven) {
    Enter(castle);
    Mission(9, 1000, 30, 10);
    // R of 0 gives 6,000 / 75 = 80 horses, and R of 1,499 gives 7,499 / 75, which rounds down to
    // 99.
    const uint32_t p = Partner(9, 1500, 2);  // (6,000 + R) / 75: 80 to 99 horses
    PersonSetIntimacy(p, 50);
    const uint32_t horses = HoldingGetHorses(castle);
    AnswerYes();
    EXPECT_EQ(ReportMission(), 0u);
    // The castle gains both men's horses, so taking off the player's 30 leaves the partner's
    // share. The draw makes it vary, hence a range here and exact merit worked out from x below.
    const uint32_t x = HoldingGetHorses(castle) - horses - 30;
    EXPECT_GE(x, 80u);
    EXPECT_LE(x, 99u);
    const uint32_t weight = MissionKindGetMeritWeight(9);
    EXPECT_EQ(Lines(), (std::vector<uint32_t>{40, 41, 96, 97, 107, 106, 129, 132, 1033}));
    EXPECT_EQ(OfficerGetMerit(p), 15 * weight * x / 40) << "on the player's planned amount";
    EXPECT_EQ(OfficerGetMerit(0), 2000 + 15 * weight * 30 / 40);
    EXPECT_EQ(MessageTranscript().back().textSlots[1], "上升了" + std::to_string(15 * weight * 30 / 40));
    EXPECT_FALSE(OfficerHasMission(p));
    // After the report the partner must also be gone from the list of persons present.
    for (uint32_t i = 0; i < 9; ++i) EXPECT_NE(GameStateFindPresentPerson(i), p);
}

TEST_F(AudienceReportTest, AGoodReportEarnsAnItemOfItsRow) {
    Enter(castle);
    Mission(9, 1000, 100, 10);  // f = 15 W x 100 / 40: worth 4 at most
    // The counts before the report are kept, because the item given is recognised afterwards by
    // its count having risen by one.
    std::vector<uint32_t> counts(ITEM_COUNT);
    // The best worth up to 4 that a horse or a treasure of the world has.
    uint32_t best = 0;
    for (uint32_t i = 0; i < ITEM_COUNT; ++i) {
        counts[i] = ItemGetCount(i);
        const uint32_t k = ItemGetKind(i);
        // The expected worth is worked out from the world's own items, so the test does not depend
        // on a particular one. A best of 0 would mean no horse or treasure qualifies, and the
        // check below stops there.
        if ((k == KIND_HORSE || k == KIND_TREASURE) && ItemGetWorth(i) <= 4) best = std::max(best, ItemGetWorth(i));
    }
    ASSERT_GT(best, 0u);
    AnswerYes();
    EXPECT_EQ(ReportMission(), 0u);
    const std::vector<uint32_t> lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), 137u);
    uint32_t given = 0;
    for (uint32_t i = 0; i < ITEM_COUNT; ++i)
        if (ItemGetCount(i) == counts[i] + 1) {
            ++given;
            EXPECT_TRUE(ItemGetKind(i) == KIND_HORSE || ItemGetKind(i) == KIND_TREASURE) << i;
            EXPECT_EQ(ItemGetWorth(i), best) << i;
            EXPECT_TRUE(ItemIsAppraised(i));
        }
    EXPECT_EQ(given, 1u);
}

}  // namespace
