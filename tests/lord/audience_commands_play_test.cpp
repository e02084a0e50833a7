// The audience's commands played from the start town on the generated
// data set, through the scene table and the castle gate with scripted
// answers: a tribute, an aide and leave before the own lord; diplomacy that
// makes a clan submit and a lord won over at other clans' castles; rest,
// the treasury and talk with the wife at the player's own castle.
#include <algorithm>

#include "app/scene_table.h"
#include "engine/random.h"
#include "lord/audience_rules.h"
#include "lord/castle_scene.h"
#include "simulation/army_clash.h"
#include "tests/town/hub_fixture.h"
#include "town/items.h"
#include "town/scene_frame.h"
#include "world/clan.h"
#include "world/court_title.h"
#include "world/item.h"
#include "world/player_state.h"

namespace {

using dialog_script::AnswerCancel;
using dialog_script::AnswerControl;
using dialog_script::AnswerNumber;
using dialog_script::AnswerRow;
using dialog_script::AnswerYes;

constexpr uint32_t kAudienceSection = 20;
constexpr uint32_t kTreasure = 121;

class AudienceCommandsPlayTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        clan = OfficerGetClan(0);
        ASSERT_TRUE(ClanIdValid(clan));
        head = ClanGetHead(clan);
        ASSERT_TRUE(OfficerIdValid(head));
        ASSERT_NE(head, 0u);
        PersonSetRank(0, RANK_FOOT_GENERAL);
        OfficerSetMissionKind(0, 255);
        PersonSetOnMission(0, 0);
        PlayerStateSetLordTrust(40);
        GameStateSetMonth(0);
        GameStateSetDay(10);
        GameStateSetDutyCountdown(40);
        GameStateSetGreetingOff(0);
        GameStateSetKeeperMenuOff(0);
        for (uint32_t i = 0; i < ITEM_COUNT; ++i) {
            ItemSetCount(i, 0);
            if (ItemGetOwner(i) == 0) ItemSetOwner(i, 255);
        }
        slot = SlotOf(FACILITY_CASTLE);
        ASSERT_GE(slot, 0);
        RandomSetSeedForTesting(11);
    }

    // The town's castle in the hands of `owner`, received by `lord` living there.
    void CastleOf(uint32_t owner, uint32_t lord) {
        HoldingSetOwnerClan(kTown, owner);
        HoldingSetLord(kTown, lord);
        HoldingSetDeputy(kTown, 0xFF);
        if (lord == 0) return;
        OfficerSetClan(lord, owner);
        OfficerSetResidence(lord, kTown);
        PersonSetOnMission(lord, 0);
        PersonSetInArmy(lord, 0);
        PersonSetEventHeld(lord, 0);
        PersonSetStoryProtected(lord, 0);
        PersonSetAcquainted(lord, 1);
        PersonSetGiftGiven(lord, 0);
    }

    // From the town into the castle, the answers, and for a visit that ends
    // by the leave cell that too; then out of the town.
    void Visit(const std::vector<void (*)()>& answers, bool byLeaveCell = true) {
        dialog_script::Start();
        AnswerRow(slot);
        for (auto answer : answers) answer();
        if (byLeaveCell) AnswerRow(FRAME_LEAVE_CELL);
        AnswerRow(TOWN_VIEW_LEAVE_BUTTON);
        ClearMessageTranscript();
        GameStateSetScene(SCENE_TOWN);
        GameStateSetCurrentTown(kTown);
        GameStateSetLastTown(kTown);
        ArmyDisband(0);
        ArmyGridRebuild();
        std::vector<uint32_t> scenes;
        for (int guard = 0; guard < 16; ++guard) {
            const uint32_t scene = GameStateGetScene();
            if (scene != SCENE_TOWN && scene != SCENE_CASTLE) break;
            scenes.push_back(scene);
            SceneTable[scene]();
        }
        EXPECT_EQ(scenes, (std::vector<uint32_t>{SCENE_TOWN, SCENE_CASTLE, SCENE_TOWN}));
        EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_MAP));
        EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    }

    static std::vector<uint32_t> Lines() {
        std::vector<uint32_t> out;
        for (const MessageTranscriptEntry& e : MessageTranscript())
            if (e.section == kAudienceSection) out.push_back(e.number);
        return out;
    }
    static bool Said(uint32_t n) {
        const std::vector<uint32_t> lines = Lines();
        return std::find(lines.begin(), lines.end(), n) != lines.end();
    }

    // The rows of the menus asked, in order, without their cancel rows.
    static std::vector<std::vector<std::string>> Menus() {
        std::vector<std::vector<std::string>> out;
        for (const dialog_script::Question& q : dialog_script::Questions())
            if (q.kind == dialog_script::QuestionKind::Menu) {
                out.push_back(q.texts);
                if (q.cancelRow && !out.back().empty()) out.back().pop_back();
            }
        return out;
    }

    // An appraised treasure of the player's.
    static void Treasure(uint32_t i, uint32_t itemClass, uint32_t worth) {
        ItemRecord(i)[ITEM_OFF_BITS] = uint8_t(itemClass << 5 | worth);
        ItemSetAppraised(i, 1);
        ItemSetOwner(i, 0);
        ItemSetCount(i, 1);
    }

    // A free officer of clan c living in the town.
    void Officer(uint32_t o, uint32_t c, uint32_t rank, uint32_t superior) {
        PersonSetDead(o, 0);
        PersonSetAppeared(o, 1);
        PersonSetIll(o, 0);
        PersonSetOnMission(o, 0);
        PersonSetInArmy(o, 0);
        PersonSetEventHeld(o, 0);
        PersonSetStoryProtected(o, 0);
        PersonSetRank(o, rank);
        OfficerSetClan(o, c);
        OfficerSetSuperior(o, superior);
        OfficerSetResidence(o, kTown);
        OfficerSetMissionKind(o, 255);
    }

    // Another clan with a head of its own, and that head.
    uint32_t OtherClan() const {
        for (uint32_t c = 0; c < CLAN_COUNT; ++c) {
            const uint32_t h = ClanGetHead(c);
            if (c != clan && OfficerIdValid(h) && h != 0 && !PersonIsDead(h)) return c;
        }
        return CLAN_COUNT;
    }

    uint32_t clan = 0, head = 0;
    int slot = -1;
};

TEST_F(AudienceCommandsPlayTest, BeforeHisLordThePlayerGivesATributeGetsAnAideAndLeave) {
    CastleOf(clan, head);
    OfficerSetSuperior(0, head);
    OfficerSetResidence(0, kTown);
    OfficerSetCharm(0, 6);
    Treasure(kTreasure, ITEM_TREASURE, 6);
    const uint32_t aide = 40;
    Officer(aide, clan, RANK_FOOT_CAPTAIN, head);
    OfficerSetFactionLeader(aide, 0);
    PersonSetIntimacy(head, 20);
    OfficerRecord(head)[17] = 1;  // affinity 1, greedy: a treasure is liked
    OfficerRecord(head)[18] = 0;
    const uint32_t loyalty = OfficerGetLoyalty(head);
    Visit({
        [] { AnswerRow(0); },  // the lord
        [] { AnswerRow(0); },  // 进贡
        [] { AnswerControl(kItemListOkId); },
        [] { AnswerYes(); },
        [] { AnswerRow(1); },  // 请求助手
        [] { AnswerRow(0); },
        [] { AnswerYes(); },
        [] { AnswerRow(3); },  // 请求休假
        [] { AnswerYes(); },
        [] { AnswerYes(); },
        [] { AnswerCancel(); },
    });
    const std::vector<std::vector<std::string>> menus = Menus();
    ASSERT_FALSE(menus.empty());
    EXPECT_EQ(menus[0], (std::vector<std::string>{"进贡", "请求助手", "打听战略", "请求休假"}));
    // The tribute: the treasure is the lord's, his intimacy and the
    // displeasure moved by the gift's rule, the gift-given flag set.
    EXPECT_EQ(ItemGetOwner(kTreasure), head);
    EXPECT_TRUE(PersonIsGiftGiven(head));
    EXPECT_EQ(PersonGetIntimacy(head), 20u + 2 * 5 + 6 + 6 * 6);
    EXPECT_EQ(PlayerStateGetLordDispleasure(), 40u - 22);
    EXPECT_EQ(OfficerGetLoyalty(head), loyalty) << "the own head's loyalty is not the player's to move";
    // The aide and the leave.
    EXPECT_EQ(OfficerGetSuperior(aide), 0u);
    EXPECT_EQ(OfficerGetResidence(aide), kTown);
    EXPECT_EQ(GameStateGetDutyCountdown(), 130u);
    EXPECT_TRUE(Said(285));
    EXPECT_TRUE(Said(269));
}

TEST_F(AudienceCommandsPlayTest, AsDaimyoHeMakesAClanSubmitAndWinsALordOver) {
    const uint32_t other = OtherClan();
    ASSERT_LT(other, uint32_t(CLAN_COUNT));
    const uint32_t daimyo = ClanGetHead(other);
    PersonSetRank(0, RANK_DAIMYO);
    ClanSetHead(clan, 0);
    OfficerSetSuperior(0, 255);
    OfficerSetCharm(0, 15);
    OfficerSetEloquenceSkill(0, 3);
    OfficerSetEtiquetteSkill(0, 3);
    // Twenty holdings to the player's clan, the town alone to the other.
    uint32_t given = 0;
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
        if (h == kTown || HoldingGetKind(h) == HOLDING_TOWN) continue;
        if (HoldingGetOwnerClan(h) == other) HoldingSetOwnerClan(h, 255);
        if (given < 20) HoldingSetOwnerClan(h, clan), ++given;
    }
    CastleOf(other, daimyo);
    PersonSetRank(daimyo, RANK_DAIMYO);
    ClanSetSentiment(other, clan, 5);
    ClanSetSentiment(clan, other, 5);
    ClanSetRelation(other, clan, 1);  // allies: the gate lets the player in
    ClanSetRelation(clan, other, 1);
    PersonSetIntimacy(daimyo, 90);
    // An untitled head faces a titled daimyo: the titles' distance 255 − t
    // weighs in the player's favour.
    for (uint32_t t = 0; t < COURT_TITLE_COUNT; ++t)
        if (CourtTitleGetHolder(t) == 0 || CourtTitleGetHolder(t) == daimyo) CourtTitleSetHolder(t, 255);
    CourtTitleSetHolder(60, daimyo);
    for (uint32_t a = 0; a < ARMY_COUNT; ++a)
        if (ArmyGetClan(a) == other) ArmySetOrderKind(a, ARMY_ORDER_NONE);
    // "诱之以利" is a good match for a greedy lord only: pick the approach
    // that matches his traits.
    const uint32_t greed = OfficerGetGreed(daimyo), boldness = OfficerGetBoldness(daimyo),
                   idealism = OfficerGetIdealism(daimyo);
    static int approach = 0;
    for (approach = 0; approach < int(APPROACH_COUNT); ++approach)
        if (DiplomacyMatch(uint32_t(approach), greed, boldness, idealism) == 0) break;
    ASSERT_LT(approach, int(APPROACH_COUNT));
    Visit({
              [] { AnswerRow(0); },                              // the lord
              [] { AnswerRow(1); },                              // 外交
              [] { AnswerRow(approach); }, [] { AnswerYes(); },  // the submission offered
          },
          false);
    EXPECT_EQ(Menus()[0], (std::vector<std::string>{"礼物", "外交"}));
    EXPECT_TRUE(Said(1023) && Said(1026));
    EXPECT_EQ(HoldingGetOwnerClan(kTown), clan) << "V joins P";
    EXPECT_EQ(OfficerGetClan(daimyo), clan);
    EXPECT_EQ(OfficerGetSuperior(daimyo), 0u);
    EXPECT_EQ(OfficerGetLoyalty(daimyo), 80u);
    EXPECT_FALSE(OfficerIdValid(ClanGetHead(other)));

    // A castle lord of a third clan won over.
    const uint32_t third = OtherClan();
    ASSERT_LT(third, uint32_t(CLAN_COUNT));
    const uint32_t lord = 41;
    CastleOf(third, lord);
    ClanSetRelation(third, clan, 1);
    ClanSetRelation(clan, third, 1);
    Officer(lord, third, RANK_CASTLE_LORD, ClanGetHead(third));
    OfficerRecord(lord)[17] = 0;  // affinity 0, righteousness 0
    OfficerRecord(lord)[18] = 0;
    OfficerSetLoyalty(lord, 40);
    PersonSetIntimacy(lord, 60);
    Visit({
              [] { AnswerRow(0); }, [] { AnswerRow(1); },  // 拉拢
          },
          false);
    EXPECT_EQ(Menus()[0], (std::vector<std::string>{"礼物", "拉拢"}));
    EXPECT_EQ(OfficerGetClan(lord), clan);
    EXPECT_EQ(OfficerGetSuperior(lord), 0u);
    EXPECT_EQ(OfficerGetMissionKind(lord), uint32_t(ORDER_STAND_BY));
    EXPECT_EQ(HoldingGetOwnerClan(kTown), clan);
    EXPECT_EQ(PlayerStateGetMissionValue(1), int32_t(lord));
}

TEST_F(AudienceCommandsPlayTest, AtHisOwnCastleHeUsesTheTreasuryTalksAndRests) {
    PersonSetRank(0, RANK_CASTLE_LORD);
    CastleOf(clan, 0);
    OfficerSetResidence(0, kTown);
    PlayerStateSetMoney(999985);
    PlayerStateSetTreasury(500);
    PlayerStateSetHealth(150);
    const uint32_t day = GameStateGetDay();
    Visit({
        [] { AnswerRow(0); },                           // the wife
        [] { AnswerRow(1); },                           // 金库
        [] { AnswerRow(0); },                           // 支出
        [] { AnswerNumber(1); }, [] { AnswerRow(2); },  // the talk
        [] { AnswerRow(0); },                           // 休息
        [] { AnswerRow(0); },                           // 只一个晚上
    });
    const std::vector<std::vector<std::string>> menus = Menus();
    ASSERT_GE(menus.size(), 3u);
    EXPECT_EQ(menus[0][0], "休息");
    EXPECT_EQ(menus[0][1], "金库");
    EXPECT_EQ(menus[1], (std::vector<std::string>{"支出", "存入"}));
    EXPECT_EQ(PlayerStateGetMoney(), 999995u) << "at most 1 贯 to the cap";
    EXPECT_EQ(PlayerStateGetTreasury(), 490u);
    EXPECT_EQ(GameStateGetDay(), day + 1) << "one night";
    EXPECT_TRUE(Said(1015));
    EXPECT_TRUE(Said(291));
    const std::vector<uint32_t> lines = Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](uint32_t n) { return n >= 1076 && n <= 1114; }))
        << "the wife talked";
    EXPECT_TRUE(Said(154) || Said(155) || Said(156));
}

}  // namespace
