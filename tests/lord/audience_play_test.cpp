// The castle of the start town entered from the town in both modes,
// through the scene table with scripted answers: a foreign lord met for the
// first time, the own lord receiving a finished mission, a due duty sent to
// the council, the service ended at displeasure 99, and the player's own
// castle with his retainers' reports and the lord's menu of his rank.
#include <algorithm>

#include "app/scene_table.h"
#include "lord/castle_scene.h"
#include "tests/town/hub_fixture.h"
#include "town/scene_frame.h"
#include "world/clan.h"
#include "world/council_state.h"
#include "world/mission_kind.h"
#include "world/player_state.h"

namespace {

constexpr uint32_t kAudienceSection = 20;

class AudiencePlayTest : public HubTest, public ::testing::WithParamInterface<uint32_t> {
protected:
    void SetUp() override {
        HubTest::SetUp();
        if (GetParam() == 1) {
            ASSERT_TRUE(LoadScenarioWorldFiles(1).ok());
            GameStateSetMode(1);
            GameStateSetCurrentTown(kTown);
            GameStateSetLastTown(kTown);
            OfficerSetMissionKind(0, 255);
        }
        clan = OfficerGetClan(0);
        if (!ClanIdValid(clan)) {  // a free character starts masterless: give him a lord
            clan = OfficerGetClan(datakit::kLordMode1);
            OfficerSetClan(0, clan);
        }
        ASSERT_TRUE(ClanIdValid(clan));
        head = ClanGetHead(clan);
        ASSERT_NE(head, 0u);
        PersonSetRank(0, RANK_FOOT_GENERAL);
        OfficerSetMerit(0, 2000);
        PlayerStateSetLordTrust(10);
        GameStateSetMonth(0);
        GameStateSetDay(10);
        GameStateSetDutyCountdown(40);
        GameStateSetGreetingOff(0);
        GameStateSetKeeperMenuOff(0);
        slot = SlotOf(FACILITY_CASTLE);
        ASSERT_GE(slot, 0);
    }

    // The town's castle received by `lord` of `owner`, living there.
    void CastleOf(uint32_t owner, uint32_t lord) {
        HoldingSetOwnerClan(kTown, owner);
        HoldingSetLord(kTown, lord);
        HoldingSetDeputy(kTown, 0xFF);
        if (lord != 0) {
            OfficerSetResidence(lord, kTown);
            PersonSetOnMission(lord, 0);
            PersonSetInArmy(lord, 0);
            PersonSetEventHeld(lord, 0);
        }
    }

    // Into the castle, the answers of the visit, out by the leave cell and
    // out of the town to the map.
    void Visit(const std::vector<void (*)()>& answers, bool leaves = true) {
        dialog_script::AnswerRow(slot);
        for (auto answer : answers) answer();
        if (leaves) {
            dialog_script::AnswerRow(FRAME_LEAVE_CELL);
            dialog_script::AnswerRow(TOWN_VIEW_LEAVE_BUTTON);
        }
        ClearMessageTranscript();
        GameStateSetScene(SCENE_TOWN);
        GameStateSetCurrentTown(kTown);
        GameStateSetLastTown(kTown);
        ArmyDisband(0);
        ArmyGridRebuild();
    }

    static std::vector<uint32_t> Lines() {
        std::vector<uint32_t> out;
        for (const MessageTranscriptEntry& e : MessageTranscript())
            if (e.section == kAudienceSection || (GameStateGetMode() == 1 && e.section >= 37 && e.section <= 42))
                out.push_back(e.number);
        return out;
    }

    static bool NoticeSaid(const char* text) {
        for (const dialog_script::Question& q : dialog_script::Questions())
            if (q.kind == dialog_script::QuestionKind::Notice && !q.texts.empty() && q.texts[0] == text) return true;
        return false;
    }

    // The rows of the last menu asked, without the cancel row.
    static std::vector<std::string> LastMenu() {
        for (auto it = dialog_script::Questions().rbegin(); it != dialog_script::Questions().rend(); ++it)
            if (it->kind == dialog_script::QuestionKind::Menu) {
                std::vector<std::string> rows = it->texts;
                if (it->cancelRow && !rows.empty()) rows.pop_back();
                return rows;
            }
        return {};
    }

    uint32_t clan = 0, head = 0;
    int slot = -1;
};

TEST_P(AudiencePlayTest, ACastleOfTheTownReceivesThePlayerAsItsCaseSays) {
    // Another clan's head, met for the first time by the player sent to him
    // as an envoy; his menu offers a gift and the diplomacy of the mission.
    uint32_t other = 0;
    while (other < CLAN_COUNT && (other == clan || !ClanIdValid(other) || !OfficerIdValid(ClanGetHead(other)) ||
                                  ClanGetHead(other) == 0 || PersonGetRank(ClanGetHead(other)) != RANK_DAIMYO))
        ++other;
    ASSERT_LT(other, uint32_t(CLAN_COUNT));
    const uint32_t lord = ClanGetHead(other);
    CastleOf(other, lord);
    ClanSetRelation(other, clan, 1);
    PersonSetAcquainted(lord, 0);
    PersonSetIntimacy(lord, 40);
    OfficerSetMissionKind(0, 21);
    OfficerSetMissionTarget(0, other);
    OfficerSetMissionResult(0, 0);
    OfficerSetMissionDaysLeft(0, 20);
    Visit({[] { dialog_script::AnswerRow(0); }, [] { dialog_script::AnswerCancel(); }});
    EXPECT_EQ(PlayTownAndCastle(), (std::vector<uint32_t>{SCENE_TOWN, SCENE_CASTLE, SCENE_TOWN, SCENE_MAP}));
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    std::vector<uint32_t> lines = Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(std::vector<uint32_t>(lines.begin(), lines.begin() + 2), (std::vector<uint32_t>{3, 7}));
    EXPECT_TRUE(PersonIsAcquainted(lord));
    EXPECT_EQ(PersonGetIntimacy(lord), 41u);
    EXPECT_EQ(LastMenu(), (std::vector<std::string>{"礼物", "外交"}));
    EXPECT_FALSE(NoticeSaid("此处尚未开放。"));

    // The own lord: a finished mission of horses reported.
    CastleOf(clan, head);
    OfficerSetSuperior(0, head);
    OfficerSetResidence(0, kTown);
    OfficerSetMissionKind(0, 9);
    OfficerSetMissionAmount(0, 1000);
    OfficerSetMissionResult(0, 30);
    OfficerSetMissionDaysLeft(0, 10);
    PersonSetOnMission(0, 1);
    const uint32_t horses = HoldingGetHorses(kTown);
    const uint32_t merit = 15 * MissionKindGetMeritWeight(9) * 30 / 40;
    Visit({[] { dialog_script::AnswerYes(); }});
    const std::vector<uint32_t> scenes = PlayTownAndCastle();
    EXPECT_EQ(scenes, (std::vector<uint32_t>{SCENE_TOWN, SCENE_CASTLE, SCENE_TOWN, SCENE_MAP}));
    lines = Lines();
    EXPECT_EQ(lines, (std::vector<uint32_t>{40, 41, 97, 106, 1040, 50}));
    EXPECT_EQ(OfficerGetMerit(0), 2000 + merit);
    EXPECT_EQ(HoldingGetHorses(kTown), horses + 30);
    EXPECT_FALSE(OfficerHasMission(0));

    // A late report with the council four days off: straight to the council.
    GameStateSetDay(1);
    GameStateSetDutyCountdown(40);
    OfficerSetMissionKind(0, 9);
    OfficerSetMissionResult(0, 30);
    OfficerSetMissionDaysLeft(0, 0);
    PersonSetOnMission(0, 1);
    Visit({}, false);
    EXPECT_EQ(PlayTownAndCastle(), (std::vector<uint32_t>{SCENE_TOWN, SCENE_CASTLE, SCENE_COUNCIL}));
    EXPECT_EQ(Lines().back(), 81u);
    EXPECT_EQ(OfficerGetMerit(0), 2000 + merit - 80);

    // Displeasure 99 and a failed mission: the service ends at the game menu.
    GameStateSetDay(10);
    GameStateSetDutyCountdown(40);
    PlayerStateSetLordTrust(99);
    OfficerSetMissionKind(0, 9);
    OfficerSetMissionResult(0, 0);
    OfficerSetMissionDaysLeft(0, 0);
    PersonSetOnMission(0, 1);
    Visit({}, false);
    EXPECT_EQ(PlayTownAndCastle(), (std::vector<uint32_t>{SCENE_TOWN, SCENE_CASTLE, SCENE_GAME_MENU}));
    EXPECT_EQ(Lines().back(), 86u);
}

TEST_P(AudiencePlayTest, AtHisOwnCastleRetainersReportAndTheCompanionOffersTheLordsMenu) {
    PersonSetRank(0, RANK_CASTLE_LORD);
    CastleOf(clan, 0);
    OfficerSetResidence(0, kTown);
    uint32_t retainers[2] = {};
    uint32_t n = 0;
    for (uint32_t o = 1; o < OFFICER_COUNT && n < 2; ++o)
        if (o != head && o != datakit::kHostMode0 && !PersonIsDead(o) && PersonHasAppeared(o) && !PersonIsIll(o) &&
            PersonGetRank(o) > 0 && PersonGetRank(o) < RANK_CASTLE_LORD)
            retainers[n++] = o;
    ASSERT_EQ(n, 2u);
    for (uint32_t o : retainers) {
        OfficerSetClan(o, clan);
        OfficerSetResidence(o, kTown);
        OfficerSetSuperior(o, 0);
        PersonSetInArmy(o, 0);
        PersonSetEventHeld(o, 0);
        PersonSetOnMission(o, 1);
        OfficerSetMissionDaysLeft(o, 0);
        OfficerSetMerit(o, 0);
    }
    OfficerSetMissionKind(retainers[0], 7);  // rice
    OfficerSetMissionAmount(retainers[0], 40);
    OfficerSetMissionResult(retainers[0], 900);
    OfficerSetMissionKind(retainers[1], 8);  // war funds
    OfficerSetMissionAmount(retainers[1], 1000);
    OfficerSetMissionResult(retainers[1], 200);
    const uint32_t rice = HoldingGetArmyRice(kTown), funds = HoldingGetWarFunds(kTown);
    // Reports one by one (no), the window; the companion's menu of three.
    Visit({[] { dialog_script::AnswerNo(); }, [] { dialog_script::AnswerCancel(); },
           [] { dialog_script::AnswerRow(1); }, [] { dialog_script::AnswerCancel(); }});
    EXPECT_EQ(PlayTownAndCastle(), (std::vector<uint32_t>{SCENE_TOWN, SCENE_CASTLE, SCENE_TOWN, SCENE_MAP}));
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    const std::vector<uint32_t> lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), 34u);
    EXPECT_NE(std::find(lines.begin(), lines.end(), 1041u), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), 1043u), lines.end());
    EXPECT_EQ(HoldingGetArmyRice(kTown), rice + 900);
    EXPECT_EQ(HoldingGetWarFunds(kTown), funds + 200);
    EXPECT_EQ(OfficerGetMerit(retainers[0]), 75 * MissionKindGetMeritWeight(7)) << "900 of 1000: the cap";
    EXPECT_EQ(OfficerGetMerit(retainers[1]), 15 * MissionKindGetMeritWeight(8) * 200 / 400);
    for (uint32_t o : retainers) EXPECT_FALSE(OfficerHasMission(o));
    EXPECT_EQ(LastMenu(), (std::vector<std::string>{"会议", "人事", "改变城名"}));
    EXPECT_EQ(GameStateFindPresentPerson(0), 230u);
}

// A late report sends the player on to the council he is due at; the
// council sits, gives him a mission of the category it chose, and the game
// goes back to the town and on to the map.
TEST_P(AudiencePlayTest, ADueCouncilSitsAfterTheAudienceAndLeadsBackToTheTown) {
    CastleOf(clan, head);
    OfficerSetSuperior(0, head);
    OfficerSetResidence(0, kTown);
    GameStateSetDay(1);
    OfficerSetMissionKind(0, 9);
    OfficerSetMissionAmount(0, 1000);
    OfficerSetMissionResult(0, 30);
    OfficerSetMissionDaysLeft(0, 0);
    PersonSetOnMission(0, 1);
    Visit({}, false);
    dialog_script::AnswerRow(1);  // the player proposes domestic affairs
    dialog_script::AnswerYes();
    dialog_script::AnswerRow(0);  // and takes the first mission offered
    dialog_script::AnswerYes();
    dialog_script::AnswerRow(TOWN_VIEW_LEAVE_BUTTON);
    std::vector<uint32_t> scenes;
    for (int guard = 0; guard < 16; ++guard) {
        const uint32_t scene = GameStateGetScene();
        if (scene != SCENE_TOWN && scene != SCENE_CASTLE && scene != SCENE_COUNCIL) break;
        scenes.push_back(scene);
        SceneTable[scene]();
    }
    scenes.push_back(GameStateGetScene());
    EXPECT_EQ(scenes, (std::vector<uint32_t>{SCENE_TOWN, SCENE_CASTLE, SCENE_COUNCIL, SCENE_TOWN, SCENE_MAP}));
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_FALSE(NoticeSaid("此处尚未开放。"));
    // The late report cost its merit; the council's proposal menu was his.
    EXPECT_EQ(OfficerGetMerit(0), 2000u - 80u);
    bool proposed = false;
    for (const dialog_script::Question& q : dialog_script::Questions())
        proposed |= q.kind == dialog_script::QuestionKind::Menu && q.texts == std::vector<std::string>{"军备", "内政"};
    EXPECT_TRUE(proposed);
    // The council's mission, of its category, paid and dated.
    const uint32_t kind = OfficerGetMissionKind(0);
    ASSERT_LT(kind, 40u);
    EXPECT_EQ(MissionKindGetCategory(kind), uint32_t(Council.category));
    EXPECT_GT(OfficerGetMissionDaysLeft(0), 0u);
    EXPECT_TRUE(PersonIsOnMission(0));
    EXPECT_NE(GameStateGetDutyCountdown(), 0u);
}

INSTANTIATE_TEST_SUITE_P(BothModes, AudiencePlayTest, ::testing::Values(0u, 1u));

}  // namespace
