// The clan council (scene 0) on the generated world with the facility frame,
// played through the dialog script in both scenarios: the goal, the debate
// with its balloons, the tally and the announcement, a promotion, the
// missions with a clash over the player's pick, and the war orders sending
// army 6, or army 0 with the player to the map.
#include <gtest/gtest.h>

#include <algorithm>

#include "lord/council_debate.h"
#include "lord/council_missions.h"
#include "lord/council_promotions.h"
#include "lord/council_scene.h"
#include "lord/council_war.h"
#include "lord/council_windows.h"
#include "tests/town/town_fixture.h"
#include "world/army.h"
#include "world/clan.h"
#include "world/council_state.h"
#include "world/mission_kind.h"
#include "world/mission_kinds.h"
#include "world/player_state.h"
#include "world/travel_tables.h"

namespace {

using dialog_script::AnswerCancel;
using dialog_script::AnswerRow;
using dialog_script::AnswerYes;

constexpr uint32_t kHistoricalHead = 2;
constexpr uint32_t kFreeLord = 3;
constexpr uint32_t kFirst = 150;  // the attendees made for the council: 150-156
constexpr uint32_t kSeats = 7;
constexpr const char* kNotOpen = "此处尚未开放。";

class CouncilScene : public TownTest {
protected:
    void Seat(uint32_t mode, uint32_t lord) {
        GameStateSetMode(mode);
        lord_ = lord;
        clan_ = OfficerGetClan(lord);
        home_ = OfficerGetResidence(lord);
        ClanSetHead(clan_, lord);
        if (mode == 1) PersonSetRank(lord, RANK_DAIMYO);  // the free scenario's lord on the mode-0 tables
        HoldingSetLord(home_, lord);
        GameStateSetCurrentTown(home_);
        GameStateSetLastTown(home_);
        GameStateSetScene(0);
        GameStateSetDutyCountdown(1);
        GameStateSetGreetingOff(0);
        GameStateSetPromotionNewsPending(0);
        PlayerStateSetAide(PERSON_NONE);
        PlayerStateSetFamilyName("织田");
        PlayerStateSetGivenName("信长");
        for (uint32_t o = 1; o < OFFICER_COUNT; ++o)
            if (OfficerGetSuperior(o) == lord || OfficerGetSuperior(o) == kHistoricalHead)
                OfficerSetSuperior(o, PERSON_NONE);
        Member(0, RANK_FOOT_GENERAL, MISSION_DOMESTIC);
        for (uint32_t i = 0; i < kSeats; ++i)
            Member(kFirst + i, RANK_FOOT_CAPTAIN + i % 4, i < 2 ? MISSION_WAR : MISSION_DOMESTIC);
        // A faction under 150 with 151 and 152; 153 and 154 follow the player.
        OfficerSetFactionLeader(151, 150);
        OfficerSetFactionLeader(152, 150);
        OfficerSetFactionLeader(153, 0);
        OfficerSetFactionLeader(154, 0);
        HoldingSetSoldiers(home_, 3000);
        HoldingSetWarFunds(home_, 20000);
        HoldingSetArmyRice(home_, 20000);
        for (uint32_t a = 1; a < ARMY_COUNT; ++a) ArmyDisband(a);
        ClanSetStrategy(clan_, CLAN_DEVELOP_TERRITORY);
    }

    void Member(uint32_t o, uint32_t rank, uint32_t leaning) {
        PersonSetAppeared(o, 1);
        PersonSetDead(o, 0);
        PersonSetIll(o, 0);
        PersonSetInArmy(o, 0);
        PersonSetOnMission(o, 0);
        PersonSetEventHeld(o, 0);
        PersonSetRank(o, rank);
        PersonSetPolicyLeaning(o, leaning);
        OfficerSetClan(o, clan_);
        OfficerSetSuperior(o, GameStateIsFreeMode() ? lord_ : (o == 0 ? lord_ : kHistoricalHead));
        OfficerSetResidence(o, home_);
        OfficerSetMissionKind(o, 255);
        OfficerSetFactionLeader(o, 255);
        OfficerSetMerit(o, 100);
        SetAffinity(o, 1);
    }

    // Affinity 0 makes a rival of an attendee outside the player's faction.
    static void SetAffinity(uint32_t o, uint32_t affinity) {
        OfficerRecord(o)[17] = uint8_t((OfficerRecord(o)[17] & ~3u) | (affinity & 3));
    }

    // An enemy holding the home's army can reach and beat, made the clan's target.
    uint32_t MakeWarTarget() {
        Council.clan = clan_;
        Council.homeHolding = home_;
        ComputeHoldingReachability(home_);
        for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
            const uint32_t owner = HoldingGetOwnerClan(h);
            if (h == home_ || HoldingGetKind(h) == HOLDING_TOWN || !ClanIdValid(owner) || owner == clan_ ||
                !HoldingIsReachable(h) || HoldingIsEmptyCastle(h))
                continue;
            ClanSetRelation(owner, clan_, CLAN_RELATION_NONE);
            HoldingSetInBattle(h, 0);
            HoldingSetSoldiers(h, 10);
            ClanSetStrategy(clan_, CLAN_ATTACK_HOLDING);
            ClanSetStrategyTarget(clan_, h);
            return h;
        }
        return 255;
    }

    static bool SaidNumber(uint32_t n) {
        const auto& t = MessageTranscript();
        return std::any_of(t.begin(), t.end(),
                           [n](const MessageTranscriptEntry& e) { return e.number == n && e.section != 26; });
    }
    static void ExpectOpen() {
        for (const dialog_script::Question& q : dialog_script::Questions())
            for (const std::string& text : q.texts) EXPECT_EQ(text.find(kNotOpen), std::string::npos);
        for (const std::string& text : MessageTranscriptTexts()) EXPECT_EQ(text.find(kNotOpen), std::string::npos);
    }

    void SetUp() override {
        TownTest::SetUp();
        dialog_script::Start();
    }
    void TearDown() override {
        dialog_script::Stop();
        TownTest::TearDown();
    }

    uint32_t lord_ = 0, clan_ = 0, home_ = 0;
};

TEST_F(CouncilScene, HistoricalDebateChoosesDomesticAndHandsOutMissions) {
    Seat(0, kHistoricalHead);
    const uint32_t target = MakeWarTarget();
    ASSERT_NE(target, 255u);
    // 155 (rank 3, of the player's faction) has reached rank 3's promotion
    // mark, short of the vote-free one.
    OfficerSetMerit(155, 2000);
    OfficerSetFactionLeader(155, 0);
    const uint32_t meritBefore = OfficerGetMerit(0);
    AnswerRow(0);  // the player recommends 155
    AnswerYes();
    AnswerRow(MISSION_DOMESTIC);  // the player's proposal
    AnswerYes();
    for (int i = 0; i < 3; ++i) {  // his mission, and again after a lost dispute
        AnswerRow(0);
        AnswerYes();
    }
    SceneCouncil();
    ExpectOpen();
    // The goal, the proposal, the announcement with the proposer's merit.
    EXPECT_TRUE(SaidNumber(0));
    EXPECT_TRUE(SaidNumber(CLAN_ATTACK_HOLDING + 1));
    EXPECT_TRUE(SaidNumber(10));
    EXPECT_TRUE(SaidNumber(12));
    EXPECT_EQ(Council.category, MISSION_DOMESTIC);
    EXPECT_EQ(Council.proposers[MISSION_DOMESTIC], 0u);
    EXPECT_TRUE(SaidNumber(24));
    EXPECT_TRUE(SaidNumber(23));
    EXPECT_EQ(OfficerGetMerit(0), meritBefore + 100) << "50 x rank 3 - 50";
    EXPECT_EQ(CouncilWarTarget, target);
    // The recommendation: 155 stands at rank 4 with its stipend.
    EXPECT_TRUE(SaidNumber(45));
    EXPECT_TRUE(SaidNumber(49) || SaidNumber(50) || SaidNumber(51));
    if (SaidNumber(57)) {
        EXPECT_EQ(PersonGetRank(155), RANK_SAMURAI_GENERAL);
        EXPECT_EQ(OfficerGetStipend(155), 20u);
    } else {
        EXPECT_TRUE(SaidNumber(58));
    }
    // The missions: the player holds a domestic kind for 81 days, paid from home.
    const uint32_t kind = OfficerGetMissionKind(0);
    ASSERT_LT(kind, 40u);
    EXPECT_EQ(MissionKindGetCategory(kind), MISSION_DOMESTIC);
    EXPECT_EQ(OfficerGetMissionDaysLeft(0), 81u);
    EXPECT_TRUE(SaidNumber(27));
    EXPECT_TRUE(SaidNumber(43));
    EXPECT_TRUE(SaidNumber(44));
    // Every attendee's mission is of the chosen category.
    for (uint32_t o = kFirst; o < kFirst + kSeats; ++o)
        if (OfficerGetMissionKind(o) < 40) {
            EXPECT_EQ(MissionKindGetCategory(OfficerGetMissionKind(o)), MISSION_DOMESTIC);
        }
    if (SaidNumber(99)) {
        EXPECT_TRUE(SaidNumber(102));
    }
    // Back to the town: the lord of the town is not the player.
    EXPECT_EQ(GameStateGetScene(), SCENE_TOWN);
    EXPECT_EQ(Council.debateLayout, 0u);
}

// A kind of merit weight 2 or less that a holder never yields and that is
// no purchase: a clash over it goes to the vote.
uint32_t DisputedKind() {
    for (uint32_t k = 12; k < 40; ++k)
        if (MissionKindGetMeritWeight(k) >= 1 && MissionKindGetMeritWeight(k) <= 2 && k != 17) return k;
    return 255;
}

// With war funds under 6,000 a holder gives way over any clash but the rice
// sale, which is talked over as the purchase it is; with more every purchase is.
TEST_F(CouncilScene, LowWarFundsMakeAHolderGiveWayButOverTheRiceSale) {
    struct Case {
        uint32_t kind, funds;
        bool talked;
    };
    for (const Case& t : {Case{MISSION_SELL_RICE, 5999, true}, Case{MISSION_BUY_HORSES, 5999, false},
                          Case{MISSION_BUY_HORSES, 6000, true}}) {
        SCOPED_TRACE(testing::Message() << "kind " << t.kind << " funds " << t.funds);
        Seat(0, kHistoricalHead);
        CouncilSetUp();
        HoldingSetWarFunds(home_, t.funds);
        OfficerSetMissionKind(150, t.kind);
        ClearMessageTranscript();
        theMessageWindow.OpenDialogue();
        EXPECT_EQ(ResolveMissionCollision(t.kind), 1u);
        theMessageWindow.Close();
        EXPECT_EQ(Council.challenger, 150);
        EXPECT_EQ(SaidNumber(97) && SaidNumber(31), t.talked);
        EXPECT_EQ(SaidNumber(96), !t.talked);
        EXPECT_EQ(OfficerGetMissionKind(150), t.talked ? t.kind : 255u);
    }
}

// The free lord's standing order to take a province closes to stand-by once no
// castle, temple or manor of it is held by another clan.
TEST_F(CouncilScene, TheLordsProvinceOrderClosesWhenNoEnemyHoldingIsLeft) {
    Seat(1, kFreeLord);
    CouncilSetUp();
    const uint32_t province = HoldingGetProvince(home_);
    uint32_t enemy = 255;
    for (uint32_t h = 0; h < HOLDING_COUNT && enemy == 255; ++h)
        if (h != home_ && HoldingGetProvince(h) == province && HoldingGetKind(h) != HOLDING_TOWN) enemy = h;
    ASSERT_NE(enemy, 255u);
    for (const bool enemyLeft : {true, false}) {
        SCOPED_TRACE(enemyLeft ? "an enemy holding left" : "none left");
        for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
            if (HoldingGetProvince(h) == province) HoldingSetOwnerClan(h, clan_);
        if (enemyLeft) HoldingSetOwnerClan(enemy, (clan_ + 1) % 40);
        OfficerSetMissionKind(kFreeLord, ORDER_TAKE_PROVINCE);
        OfficerSetMissionTarget(kFreeLord, province);
        CouncilCloseLordOrder();
        EXPECT_EQ(OfficerGetMissionKind(kFreeLord),
                  enemyLeft ? uint32_t(ORDER_TAKE_PROVINCE) : uint32_t(ORDER_STAND_BY));
        EXPECT_EQ(OfficerGetMissionTarget(kFreeLord), enemyLeft ? province : home_);
    }
}

TEST_F(CouncilScene, ADisputeOverThePlayersMissionGoesToTheVote) {
    struct Case {
        const char* name;
        bool challengerStrong;
    };
    for (const Case& t : {Case{"the player's faction carries it", false}, Case{"the challenger's carries it", true}}) {
        SCOPED_TRACE(t.name);
        Seat(0, kHistoricalHead);
        if (t.challengerStrong) {
            OfficerSetFactionLeader(153, 150);
            OfficerSetFactionLeader(154, 150);
        }
        PersonSetIntimacy(156, 40);  // 156 takes no side unless the draw favours the player
        CouncilSetUp();
        theSceneFrame.Open();
        StopTextLog();
        StartTextLog();
        const uint32_t kind = DisputedKind();
        ASSERT_NE(kind, 255u);
        OfficerSetMissionKind(150, kind);
        OfficerSetMissionAmount(150, 0);
        ClearMessageTranscript();
        theMessageWindow.OpenDialogue();
        const uint32_t kept = ResolveMissionCollision(kind);
        EXPECT_EQ(Council.challenger, 150);
        EXPECT_TRUE(SaidNumber(99) && SaidNumber(100) && SaidNumber(101) && SaidNumber(102));
        // The speakers (members of a faction) vote in balloons of width 12.
        ASSERT_GE(Council.speakerCount, 4u);
        for (uint32_t i = 0; i < Council.speakerCount; ++i) {
            const SpeechBalloon& b = SpeechBalloons[i];
            EXPECT_EQ(b.y, int32_t(48 + 64 * (i / 2)));
            EXPECT_EQ(b.x, i % 2 == 1 ? 456 : 56);
            EXPECT_FALSE(std::string(b.text[0]).empty());
            EXPECT_EQ(TextAt(b.x + 16, b.y + 16), b.text[0]);
        }
        EXPECT_EQ(Council.debateLayout, 0u);
        EXPECT_FALSE(thePlayerSupportPanel.IsShown());
        const uint32_t player = thePlayerSupportPanel.Total(), challenger = theChallengerSupportPanel.Total();
        // The player's 9 and his faction's ranks squared (153: 25, 154: 4, 155: 9).
        EXPECT_GE(player, t.challengerStrong ? 9u + 9u : 9u + 25u + 4u + 9u);
        if (t.challengerStrong) {
            EXPECT_LT(player, challenger);
            EXPECT_EQ(kept, 0u);
            EXPECT_TRUE(SaidNumber(115));
            EXPECT_EQ(OfficerGetMissionKind(150), kind);
        } else {
            EXPECT_GE(player, challenger);
            EXPECT_EQ(kept, 1u);
            EXPECT_TRUE(SaidNumber(202));
            EXPECT_EQ(OfficerGetMissionKind(150), 255u);
        }
        theMessageWindow.Close();
        theSceneFrame.Close();
    }
}

TEST_F(CouncilScene, HistoricalWarSendsArmySixWithoutThePlayer) {
    Seat(0, kHistoricalHead);
    const uint32_t target = MakeWarTarget();
    ASSERT_NE(target, 255u);
    PersonSetRank(0, RANK_FOOT_CAPTAIN);  // below the commanders' ranks
    for (uint32_t o = kFirst; o < kFirst + kSeats; ++o) PersonSetPolicyLeaning(o, MISSION_WAR);
    PersonSetPolicyLeaning(kHistoricalHead, MISSION_WAR);
    SetAffinity(156, 0);  // the rival, who proposes armament against the player's war
    AnswerRow(MISSION_WAR);
    AnswerYes();
    SceneCouncil();
    ExpectOpen();
    EXPECT_TRUE(SaidNumber(19));
    EXPECT_EQ(Council.proposers[MISSION_ARMAMENT], 156u);
    EXPECT_EQ(Council.category, MISSION_WAR);
    EXPECT_TRUE(SaidNumber(26));
    EXPECT_TRUE(SaidNumber(203));
    EXPECT_TRUE(SaidNumber(204));
    ASSERT_TRUE(ArmyIsActive(COUNCIL_ARMY));
    EXPECT_EQ(ArmyGetCommander(COUNCIL_ARMY, 0), kHistoricalHead);
    EXPECT_EQ(ArmyGetTroops(COUNCIL_ARMY), 2000u);
    EXPECT_EQ(HoldingGetSoldiers(home_), 1000u);
    EXPECT_EQ(ArmyGetTargetHolding(COUNCIL_ARMY), target);
    EXPECT_EQ(ArmyGetOrderKind(COUNCIL_ARMY), ARMY_ORDER_ATTACK_HOLDING);
    for (uint32_t i = 1; i <= 4; ++i) {
        const uint32_t c = ArmyGetCommander(COUNCIL_ARMY, i);
        if (c != 255) {
            EXPECT_EQ(PersonIsInArmy(c), 1u);
            EXPECT_GE(PersonGetRank(c), RANK_FOOT_GENERAL);
        }
    }
    EXPECT_EQ(GameStateGetScene(), SCENE_TOWN);
}

TEST_F(CouncilScene, AnArmySixStillMarchingStaysAsItIs) {
    Seat(0, kHistoricalHead);
    ASSERT_NE(MakeWarTarget(), 255u);
    PersonSetRank(0, RANK_FOOT_CAPTAIN);
    for (uint32_t o = kFirst; o < kFirst + kSeats; ++o) PersonSetPolicyLeaning(o, MISSION_WAR);
    ArmySetOrderKind(COUNCIL_ARMY, ARMY_ORDER_MARCH);
    ArmySetTroops(COUNCIL_ARMY, 1234);
    ArmySetCommander(COUNCIL_ARMY, 0, 45);
    AnswerRow(MISSION_WAR);
    AnswerYes();
    SceneCouncil();
    EXPECT_EQ(Council.category, MISSION_WAR);
    EXPECT_FALSE(SaidNumber(204));
    EXPECT_EQ(ArmyGetTroops(COUNCIL_ARMY), 1234u);
    EXPECT_EQ(ArmyGetCommander(COUNCIL_ARMY, 0), 45u);
    EXPECT_EQ(HoldingGetSoldiers(home_), 3000u);
}

TEST_F(CouncilScene, FreeCouncilPromotesAndMarchesWithThePlayerToTheMap) {
    Seat(1, kFreeLord);
    const uint32_t superiorRank = PersonGetRank(kFreeLord);
    ASSERT_EQ(superiorRank, RANK_DAIMYO);
    const uint32_t target = MakeWarTarget();
    ASSERT_NE(target, 255u);
    OfficerSetMerit(152, PromotionMark(PersonGetRank(152)));
    const uint32_t rank152 = PersonGetRank(152);
    PersonSetPolicyLeaning(0, MISSION_WAR);
    for (uint32_t o = kFirst; o < kFirst + kSeats; ++o) PersonSetPolicyLeaning(o, MISSION_WAR);
    PersonSetPolicyLeaning(kFreeLord, MISSION_WAR);
    OfficerSetMilitary(0, 9);
    AnswerRow(MISSION_WAR);
    AnswerYes();
    SceneCouncil();
    ExpectOpen();
    EXPECT_EQ(MessageTranscript().front().section, 46u) << "the free-character council's section";
    EXPECT_TRUE(SaidNumber(205) || SaidNumber(206) || SaidNumber(207));
    EXPECT_EQ(PersonGetRank(152), rank152 + 1);
    EXPECT_EQ(OfficerGetStipend(152), PromotionStipend(rank152 + 1));
    EXPECT_EQ(Council.category, MISSION_WAR);
    bool playerCommands = false;
    for (uint32_t c : Council.commanders) playerCommands = playerCommands || c == 0;
    ASSERT_TRUE(playerCommands);
    EXPECT_EQ(ArmyGetCommander(PLAYER_ARMY, 0), kFreeLord);
    EXPECT_EQ(ArmyGetTargetHolding(PLAYER_ARMY), target);
    EXPECT_EQ(ArmyGetTroops(PLAYER_ARMY), 2000u);
    EXPECT_EQ(GameStateGetScene(), 22u);
    EXPECT_EQ(GameStateGetCurrentTown(), 255u);
}

TEST_F(CouncilScene, ALordPlayerPresidesOverHisOwnOrders) {
    Seat(1, kFreeLord);
    HoldingSetLord(home_, 0);
    OfficerSetResidence(0, home_);
    AnswerCancel();  // no order given
    SceneCouncil();
    EXPECT_EQ(Council.presidingPerson, 0u);
    EXPECT_TRUE(SaidNumber(123));
    EXPECT_EQ(GameStateGetScene(), 20u) << "back to his castle";
}

}  // namespace
