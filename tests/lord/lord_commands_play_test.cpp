// The lord's menu at the player's own castle, played as clan head through
// the scene table with scripted answers on the generated world: his own
// council, promotions and the five posts, exchanging castles, sending
// retainers out and taking them back, transports, gathering and
// distributing, renaming a holding, moving his base and standing orders.
#include <algorithm>
#include <cstring>
#include <set>

#include "info/lord_lists.h"
#include "lord/castle_scene.h"
#include "lord/lord_windows.h"
#include "lord/transport_commands.h"
#include "simulation/army_clash.h"
#include "tests/town/hub_fixture.h"
#include "town/castle_picker.h"
#include "town/scene_frame.h"
#include "world/clan.h"
#include "world/player_state.h"

namespace {

using dialog_script::AnswerCancel;
using dialog_script::AnswerControl;
using dialog_script::AnswerNo;
using dialog_script::AnswerNumber;
using dialog_script::AnswerRow;
using dialog_script::AnswerText;
using dialog_script::AnswerYes;

constexpr uint32_t kAudienceSection = 20;
constexpr int kCompanion = 1;
constexpr int kAllCastles = 1;

class LordCommandsPlayTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        clan = OfficerGetClan(0);
        ASSERT_TRUE(ClanIdValid(clan));
        ASSERT_EQ(HoldingGetOwnerClan(kTown), clan);
        const uint32_t oldHead = ClanGetHead(clan);
        former = HoldingGetLord(kTown);
        ASSERT_TRUE(OfficerIdValid(former));
        ClanSetHead(clan, 0);
        PersonSetRank(0, RANK_DAIMYO);
        OfficerSetSuperior(0, PERSON_NONE);
        HoldingSetLord(kTown, 0);
        HoldingSetDeputy(kTown, PERSON_NONE);
        OfficerSetResidence(0, kTown);
        PlayerStateSetAide(PERSON_NONE);
        if (OfficerIdValid(oldHead) && oldHead != 0) PersonSetRank(oldHead, RANK_PROVINCE_LORD);
        for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
            if (HoldingGetOwnerClan(h) != clan || h == kTown) continue;
            others.push_back(h);
            OfficerSetSuperior(HoldingGetLord(h), 0);
            HoldingSetDeputy(h, PERSON_NONE);
            HoldingSetInBattle(h, 0);
        }
        ASSERT_GE(others.size(), 4u);
        for (uint32_t o = 0; o < OFFICER_COUNT; ++o)
            if (OfficerGetClan(o) == clan) Idle(o);
        // The town's former lord is the first of the retainers; three more
        // from the masterless officers.
        Retainer(former, RANK_ELDER, 90);
        OfficerSetMilitary(former, 10);
        for (uint32_t o = 30; o < OFFICER_COUNT && fresh.size() < 3; ++o)
            if (PersonGetRank(o) == RANK_RONIN && !PersonIsDead(o) && PersonHasAppeared(o) && !IsLord(o) &&
                o != datakit::kHostMode0 && !OfficerIdValid(ClanGetHead(o)))
                fresh.push_back(o);
        ASSERT_EQ(fresh.size(), 3u);
        climber = fresh[0], stayer = fresh[1], page = fresh[2];
        Retainer(climber, RANK_FOOT_CAPTAIN, 60);
        OfficerSetMerit(climber, 1001);
        Retainer(stayer, RANK_FOOT_CAPTAIN, 55);
        OfficerSetMerit(stayer, 1000);
        Retainer(page, RANK_FOOT_SOLDIER, 50);
        OfficerSetMerit(page, 0);
        for (uint32_t o : fresh) OfficerSetMilitary(o, 3);
        GameStateSetMonth(0);
        GameStateSetDay(10);
        GameStateSetDutyCountdown(40);
        GameStateSetGreetingOff(0);
        GameStateSetKeeperMenuOff(0);
        slot = SlotOf(FACILITY_CASTLE);
        ASSERT_GE(slot, 0);
    }

    static bool IsLord(uint32_t o) {
        for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
            if (HoldingGetLord(h) == o) return true;
        return false;
    }
    static void Idle(uint32_t o) {
        OfficerSetMissionKind(o, 255);
        OfficerSetMissionDaysLeft(o, 0);
        PersonSetOnMission(o, 0);
        PersonSetInArmy(o, 0);
        PersonSetEventHeld(o, 0);
        PersonSetIll(o, 0);
    }
    void Retainer(uint32_t o, uint32_t rank, uint32_t loyalty) {
        OfficerSetClan(o, clan);
        PersonSetRank(o, rank);
        OfficerSetResidence(o, kTown);
        OfficerSetSuperior(o, 0);
        OfficerSetLoyalty(o, loyalty);
        Idle(o);
    }

    // Into the castle: the answers queued next follow.
    void Enter() const { AnswerRow(slot); }
    // Out by the leave cell and out of the town (unless a command left the
    // castle already); the scene table is set to start in the town.
    static void Leave(bool byTheCastle = true) {
        if (byTheCastle) AnswerRow(FRAME_LEAVE_CELL);
        AnswerRow(TOWN_VIEW_LEAVE_BUTTON);
        Start();
    }
    static void Start() {
        ClearMessageTranscript();
        GameStateSetScene(SCENE_TOWN);
        GameStateSetCurrentTown(kTown);
        GameStateSetLastTown(kTown);
    }
    // The visit played from the town to the map, every answer taken.
    static void PlayToTheMap() {
        EXPECT_EQ(PlayTownAndCastle(), (std::vector<uint32_t>{SCENE_TOWN, SCENE_CASTLE, SCENE_TOWN, SCENE_MAP}));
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
    static void Picker(int row) {
        AnswerRow(row);
        AnswerControl(kPickerConfirm);
    }
    static std::set<uint32_t> Residents(uint32_t h) {
        std::set<uint32_t> out;
        for (uint32_t o = 0; o < OFFICER_COUNT; ++o)
            if (OfficerGetResidence(o) == h) out.insert(o);
        return out;
    }

    // The lord of a holding of the player's own made an elder of his, the
    // holding left without a lord.
    uint32_t ElderFromHolding(uint32_t h) {
        const uint32_t elder = HoldingGetLord(h);
        HoldingSetLord(h, 0);
        HoldingSetScale(h, SCALE_MEDIUM);
        Retainer(elder, RANK_ELDER, 80);
        return elder;
    }
    // From the personnel menu: the posts, a castle lord for his only
    // lordless holding, the second elder, yes.
    static void SecondElderCastleLord() {
        AnswerRow(1);
        AnswerRow(1);
        AnswerRow(kAllCastles);
        AnswerControl(kPickerConfirm);
        AnswerRow(1);
        AnswerYes();
    }

    static inline uint32_t clan = 0, former = 0, climber = 0, stayer = 0, page = 0;
    std::vector<uint32_t> others, fresh;
    int slot = -1;
};

TEST_F(LordCommandsPlayTest, HisCouncilPromotionsAndTheFivePosts) {
    // The council: his retainers at hand attend it.
    Enter();
    AnswerRow(kCompanion);
    AnswerRow(LORD_COUNCIL);
    Start();
    EXPECT_EQ(PlayTownAndCastle(), (std::vector<uint32_t>{SCENE_TOWN, SCENE_CASTLE, SCENE_COUNCIL}));
    EXPECT_TRUE(Said(1116));

    // A holding of his own for a castle lord, whose lord joins the elders.
    const uint32_t direct = others[3], ruled = others[1];
    const uint32_t elder = ElderFromHolding(direct), ruledLord = HoldingGetLord(ruled);
    ASSERT_EQ(OfficerGetResidence(ruledLord), ruled);
    OfficerSetLoyalty(ruledLord, 75);
    OfficerSetMilitary(ruledLord, 9);
    Enter();
    AnswerRow(kCompanion);
    AnswerRow(LORD_PERSONNEL);
    // Promotion: everyone offered, confirmed, the new ranks seen.
    AnswerRow(0);
    AnswerControl(kEveryoneButtonId);
    AnswerControl(kConfirmButtonId);
    AnswerCancel();
    // The posts. A castle lord for his holding: the second elder.
    SecondElderCastleLord();
    // Direct rule of the second holding, whose lord lives there; then no more.
    AnswerRow(4);
    AnswerRow(kAllCastles);
    Picker(1);
    AnswerYes();
    AnswerCancel();
    // That holding to the new castle lord as province lord.
    AnswerRow(0);
    AnswerRow(int(elder));
    AnswerRow(kAllCastles);
    AnswerControl(kPickerConfirm);
    // The former lord of the second holding as deputy, the companion as strategist.
    AnswerRow(2);
    AnswerRow(1);
    AnswerYes();
    AnswerRow(3);
    AnswerRow(0);
    AnswerYes();
    AnswerCancel();
    AnswerCancel();
    AnswerCancel();
    Leave();
    PlayToTheMap();
    EXPECT_EQ(PersonGetRank(climber), uint32_t(RANK_FOOT_GENERAL));
    EXPECT_EQ(OfficerGetStipend(climber), 10u);
    EXPECT_EQ(PersonGetRank(stayer), uint32_t(RANK_FOOT_CAPTAIN)) << "1,000 merit is not above the mark";
    EXPECT_TRUE(Said(1198));
    // The castle lord, made province lord of the holding taken under direct rule.
    EXPECT_EQ(HoldingGetLord(direct), elder);
    EXPECT_EQ(OfficerGetResidence(elder), direct);
    EXPECT_EQ(HoldingGetLord(ruled), elder);
    EXPECT_EQ(PersonGetRank(elder), uint32_t(RANK_PROVINCE_LORD));
    EXPECT_EQ(OfficerGetMissionKind(elder), uint32_t(ORDER_STAND_BY));
    EXPECT_EQ(OfficerGetMissionTarget(elder), direct);
    // The lord of the ruled holding is an elder at the player's castle, its deputy.
    EXPECT_EQ(OfficerGetResidence(ruledLord), kTown);
    EXPECT_EQ(PersonGetRank(ruledLord), uint32_t(RANK_ELDER));
    EXPECT_EQ(OfficerGetStipendValue(ruledLord), 40u);
    EXPECT_EQ(OfficerGetSuperior(ruledLord), 0u);
    EXPECT_EQ(HoldingGetDeputy(kTown), ruledLord);
    EXPECT_EQ(PlayerStateGetAide(), former);
    EXPECT_TRUE(Said(1480)) << "the companion asked about himself";
}

// An elder appointed castle lord of a holding of the player's own: his rank,
// no stipend, his residence there, and the holding names him.
TEST_F(LordCommandsPlayTest, AnElderAppointedCastleLordTakesTheCastle) {
    const uint32_t direct = others[3];
    const uint32_t elder = ElderFromHolding(direct);
    OfficerSetStipendValue(elder, 40);
    Enter();
    AnswerRow(kCompanion);
    AnswerRow(LORD_PERSONNEL);
    SecondElderCastleLord();
    AnswerCancel();
    AnswerCancel();
    AnswerCancel();
    Leave();
    PlayToTheMap();
    EXPECT_TRUE(Said(1217));
    EXPECT_EQ(PersonGetRank(elder), uint32_t(RANK_CASTLE_LORD));
    EXPECT_EQ(OfficerGetStipendValue(elder), 0u);
    EXPECT_EQ(OfficerGetResidence(elder), direct);
    EXPECT_EQ(HoldingGetLord(direct), elder);
}

TEST_F(LordCommandsPlayTest, CastlesExchangedAndARetainerSentOutAndTakenBack) {
    const uint32_t a = others[0], b = others[2];
    const uint32_t lordA = HoldingGetLord(a), lordB = HoldingGetLord(b);
    const std::set<uint32_t> inA = Residents(a), inB = Residents(b);
    Enter();
    AnswerRow(kCompanion);
    AnswerRow(LORD_PERSONNEL);
    // The first and the third castle exchange lords; no goods.
    AnswerRow(2);
    AnswerRow(kAllCastles);
    AnswerControl(kPickerConfirm);
    AnswerRow(kAllCastles);
    Picker(1);
    AnswerNo();
    // The page sent to the first castle, then taken back.
    AnswerRow(3);
    AnswerRow(0);
    AnswerRow(kAllCastles);
    AnswerControl(kPickerConfirm);
    AnswerRow(3);
    AnswerYes();
    AnswerCancel();
    AnswerCancel();
    AnswerCancel();
    AnswerRow(1);
    AnswerRow(kAllCastles);
    AnswerControl(kPickerConfirm);
    AnswerRow(0);
    AnswerYes();
    AnswerCancel();
    AnswerCancel();
    AnswerCancel();
    Leave();
    PlayToTheMap();
    EXPECT_EQ(HoldingGetLord(a), lordB);
    EXPECT_EQ(HoldingGetLord(b), lordA);
    std::set<uint32_t> nowA = Residents(a);
    EXPECT_EQ(nowA, inB);
    EXPECT_EQ(Residents(b), inA);
    const std::vector<uint32_t> lines = Lines();
    const auto sent = std::find(lines.begin(), lines.end(), 1300u);
    ASSERT_NE(sent, lines.end());
    EXPECT_EQ(*(sent + 1), 1217u) << "the page went";
    EXPECT_TRUE(Said(1317));
    EXPECT_EQ(OfficerGetResidence(page), kTown);
    EXPECT_EQ(OfficerGetSuperior(page), 0u);
}

TEST_F(LordCommandsPlayTest, GoodsTransportedGatheredFromTheRearAndDistributedToTheFrontier) {
    uint32_t rear = HOLDING_COUNT, frontier = HOLDING_COUNT;
    for (uint32_t h : others) {
        if (IsRearHolding(h) && rear == HOLDING_COUNT) rear = h;
        if (!IsRearHolding(h)) frontier = h;
    }
    ASSERT_LT(rear, HOLDING_COUNT) << "the generated clan has a castle in the rear";
    ASSERT_LT(frontier, HOLDING_COUNT);
    ASSERT_EQ(IsRearHolding(kTown), 0u) << "the player's castle is on the frontier";
    const uint32_t first = others[0];
    ASSERT_NE(first, rear);
    HoldingSetLord(rear, 0);
    HoldingSetLord(frontier, 0);
    struct Stock {
        uint32_t h, soldiers, rice, funds, guns, horses, cannons;
    };
    for (const Stock& s :
         {Stock{kTown, 20000, 100000, 100000, 5000, 5000, 0}, Stock{rear, 5000, 30000, 20000, 3000, 3000, 5},
          Stock{frontier, 1000, 500, 1000, 10, 10, 0}}) {
        HoldingSetSoldiers(s.h, s.soldiers);
        HoldingSetArmyRice(s.h, s.rice);
        HoldingSetWarFunds(s.h, s.funds);
        HoldingSetGuns(s.h, s.guns);
        HoldingSetHorses(s.h, s.horses);
        HoldingSetCannons(s.h, s.cannons);
    }
    const uint32_t firstSoldiers = HoldingGetSoldiers(first);
    const uint32_t before[2] = {HoldingGetSoldiers(kTown) + HoldingGetSoldiers(rear),
                                HoldingGetWarFunds(kTown) + HoldingGetWarFunds(rear)};
    // His castle's row among the clan's holdings, in id order.
    const int base = int(std::count_if(others.begin(), others.end(), [](uint32_t h) { return h < kTown; }));
    Enter();
    AnswerRow(kCompanion);
    AnswerRow(LORD_TRANSPORT);
    // 500 soldiers from his castle to the clan's first holding.
    AnswerRow(0);
    AnswerRow(kAllCastles);
    Picker(base);
    AnswerRow(kAllCastles);
    AnswerControl(kPickerConfirm);
    AnswerControl(kFirstGoodsButtonId);
    AnswerNumber(500);
    AnswerControl(kConfirmButtonId);
    // Gathering from the rear ends the menus.
    AnswerRow(1);
    AnswerYes();
    // Distributing to the frontier, from the menu again.
    AnswerRow(kCompanion);
    AnswerRow(LORD_TRANSPORT);
    AnswerRow(2);
    AnswerYes();
    Leave();
    PlayToTheMap();
    EXPECT_TRUE(Said(1409));
    EXPECT_EQ(HoldingGetSoldiers(first), firstSoldiers + 500);
    // The rear castle keeps its floors: 1,000-1,499 soldiers, 4,000-6,999
    // funds, two koku of rice and a gun and a horse per four soldiers.
    const uint32_t m = HoldingGetSoldiers(rear);
    EXPECT_GE(m, 1000u);
    EXPECT_LE(m, 1499u);
    EXPECT_GE(HoldingGetWarFunds(rear), 4000u);
    EXPECT_LE(HoldingGetWarFunds(rear), 6999u);
    EXPECT_EQ(HoldingGetArmyRice(rear), 2 * m);
    EXPECT_EQ(HoldingGetGuns(rear), m / 4);
    EXPECT_EQ(HoldingGetHorses(rear), m / 4);
    EXPECT_EQ(HoldingGetCannons(rear), 0u);
    // The frontier castle got one share of the player's soldiers and its stores.
    const uint32_t f = HoldingGetSoldiers(frontier);
    EXPECT_GE(HoldingGetSoldiers(kTown), 10000u);
    EXPECT_LE(HoldingGetSoldiers(kTown), 10999u);
    EXPECT_EQ(HoldingGetSoldiers(kTown) + f + HoldingGetSoldiers(rear), before[0] - 500 + 1000);
    EXPECT_EQ(HoldingGetArmyRice(frontier), 2 * f);
    EXPECT_EQ(HoldingGetWarFunds(frontier), 7000u);
    EXPECT_EQ(HoldingGetGuns(frontier), f / 4);
    EXPECT_EQ(HoldingGetHorses(frontier), f / 4);
    EXPECT_EQ(HoldingGetWarFunds(kTown) + HoldingGetWarFunds(rear) + 6000, before[1]);
}

TEST_F(LordCommandsPlayTest, AHoldingRenamedAndTheBaseMoved) {
    const uint32_t first = std::min(others[0], kTown);
    char taken[16];
    std::snprintf(taken, sizeof taken, "%s", HoldingGetName(kTown));
    HoldingSetKind(first, HOLDING_CASTLE);
    uint32_t to = HOLDING_COUNT;
    for (uint32_t h : others)
        if (PersonGetRank(HoldingGetLord(h)) != RANK_PROVINCE_LORD && to == HOLDING_COUNT) to = h;
    ASSERT_LT(to, HOLDING_COUNT);
    const uint32_t e = HoldingGetLord(to);
    const std::set<uint32_t> household = Residents(kTown), theirs = Residents(to);
    HoldingSetSoldiers(kTown, std::min(HoldingGetSoldiers(kTown), 20000u));
    HoldingSetSoldiers(to, std::min(HoldingGetSoldiers(to), 20000u));
    const uint32_t both = HoldingGetSoldiers(kTown) + HoldingGetSoldiers(to);
    Enter();
    AnswerRow(kCompanion);
    AnswerRow(LORD_RENAME);
    // The first holding named as his castle is refused, then named anew.
    AnswerRow(kAllCastles);
    AnswerControl(kPickerConfirm);
    AnswerText(taken);
    AnswerControl(kConfirmButtonId);
    AnswerText("新府");
    AnswerControl(kConfirmButtonId);
    AnswerYes();
    AnswerCancel();
    // The base moved to a castle lord's castle, with all the goods.
    AnswerRow(LORD_MOVE_BASE);
    AnswerRow(kAllCastles);
    AnswerControl(kPickerConfirm);
    AnswerYes();
    AnswerControl(kMaximumButtonId);
    AnswerControl(kConfirmButtonId);
    Leave(false);
    PlayToTheMap();
    EXPECT_TRUE(Said(1470)) << "a name and kind already used";
    EXPECT_STREQ(HoldingGetName(first), "新府");
    EXPECT_EQ(HoldingGetKind(first), uint32_t(HOLDING_CASTLE));
    EXPECT_EQ(HoldingGetLord(to), 0u);
    EXPECT_EQ(HoldingGetLord(kTown), e);
    EXPECT_EQ(OfficerGetResidence(0), to);
    EXPECT_EQ(Residents(to), household);
    EXPECT_EQ(Residents(kTown), theirs);
    EXPECT_EQ(HoldingGetSoldiers(to), both);
    EXPECT_EQ(HoldingGetSoldiers(kTown), 0u);
    EXPECT_TRUE(Said(1123));
}

TEST_F(LordCommandsPlayTest, StandingOrdersForTwoLords) {
    const uint32_t h = others[0], g = others[1];
    const uint32_t lordH = HoldingGetLord(h), lordG = HoldingGetLord(g);
    ASSERT_EQ(OfficerGetResidence(lordH), h);
    ASSERT_EQ(OfficerGetResidence(lordG), g);
    const uint32_t policy = HoldingGetPolicy(h);
    Enter();
    AnswerRow(kCompanion);
    AnswerRow(LORD_POLICY);
    // The first holding's lord, standing by, takes the first target.
    AnswerRow(kAllCastles);
    AnswerControl(kPickerConfirm);
    AnswerYes();
    AnswerRow(1);
    AnswerYes();
    AnswerRow(kAllCastles);
    AnswerControl(kPickerConfirm);
    AnswerYes();
    // The second's lord is to destroy the first clan of the list.
    AnswerRow(LORD_POLICY);
    AnswerRow(kAllCastles);
    Picker(1);
    AnswerYes();
    AnswerRow(4);
    AnswerYes();
    AnswerRow(0);
    AnswerYes();
    AnswerCancel();
    Leave();
    PlayToTheMap();
    EXPECT_TRUE(Said(1421)) << "the first lord was standing by";
    EXPECT_EQ(OfficerGetMissionKind(lordH), uint32_t(ORDER_TAKE_HOLDING));
    const uint32_t target = OfficerGetMissionTarget(lordH);
    const uint32_t owner = HoldingGetOwnerClan(target);
    EXPECT_TRUE(ClanIdValid(owner));
    EXPECT_NE(owner, clan);
    EXPECT_EQ(ClanGetRelation(owner, clan), 0u);
    EXPECT_EQ(OfficerGetMissionDaysLeft(lordH), 0xFFFFu);
    EXPECT_EQ(HoldingGetPolicy(h), policy) << "a holding order leaves the policy";
    EXPECT_EQ(OfficerGetMissionKind(lordG), uint32_t(ORDER_DESTROY_CLAN));
    const uint32_t enemy = OfficerGetMissionTarget(lordG);
    EXPECT_TRUE(ClanIdValid(enemy));
    EXPECT_NE(enemy, clan);
    EXPECT_EQ(OfficerGetMissionDaysLeft(lordG), 0xFFFFu);
    EXPECT_EQ(HoldingGetPolicy(g), uint32_t(POLICY_WAR));
}

}  // namespace
