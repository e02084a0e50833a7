// The audience's commands on the generated world, called as the command
// menu calls them with the dialogue window open: gifts, diplomacy and
// submission, winning over, the requests to the own lord, rest, treasury
// and talk, by the lines said, the questions asked and the world they leave.
#include <algorithm>

#include "engine/random.h"
#include "lord/audience_commands.h"
#include "lord/audience_diplomacy.h"
#include "lord/audience_gifts.h"
#include "lord/audience_requests.h"
#include "lord/audience_talk.h"
#include "lord/castle_scene.h"
#include "shell/message_window.h"
#include "simulation/army_clash.h"
#include "tests/town/residence_fixture.h"
#include "town/scene_frame.h"
#include "world/army.h"
#include "world/court_title.h"
#include "world/holding.h"

namespace {

using dialog_script::AnswerCancel;
using dialog_script::AnswerControl;
using dialog_script::AnswerNo;
using dialog_script::AnswerNumber;
using dialog_script::AnswerRow;
using dialog_script::AnswerYes;

// Lines() keeps messages of this section alone, so lines from other sections do not disturb the
// exact lists the tests expect.
constexpr uint32_t kAudienceSection = 20;
constexpr uint32_t kGift = 120;  // any item id: its record is written for each case

// The fixture makes the player a retainer living in his clan head's castle, and finds a foreign
// castle whose lord is himself the head of his clan. Tests change the ranks and lords from there,
// then call Enter before a command.
class AudienceCommandTest : public ResidenceTest {
protected:
    void SetUp() override {
        ResidenceTest::SetUp();
        clan = OfficerGetClan(0);
        head = ClanGetHead(clan);
        ASSERT_TRUE(OfficerIdValid(head));
        castle = OfficerGetResidence(head);
        HoldingSetLord(castle, head);
        PersonSetRank(0, RANK_FOOT_GENERAL);
        OfficerSetSuperior(0, head);
        OfficerSetResidence(0, castle);
        // With both skills at 0 a gift to the superior teaches no technique, which would add lines
        // to the gift tests. The technique test raises them itself.
        OfficerSetArithmeticSkill(0, 0);
        OfficerSetEloquenceSkill(0, 0);
        // The value set here as trust is the one read back as displeasure, so gifts are expected
        // to lower it from 40.
        PlayerStateSetLordTrust(40);
        GameStateSetScene(SCENE_CASTLE);
        GameStateSetPlace(SCENE_CASTLE);
        // HOLDING_COUNT means not found, and the loop ends at the first match. Lord 0 is excluded
        // because that is the player.
        for (uint32_t h = 0; h < HOLDING_COUNT && foreign == HOLDING_COUNT; ++h) {
            const uint32_t owner = HoldingGetOwnerClan(h);
            const uint32_t lord = HoldingGetLord(h);
            if (HoldingGetKind(h) == HOLDING_CASTLE && ClanIdValid(owner) && owner != clan && OfficerIdValid(lord) &&
                lord != 0 && ClanGetHead(owner) == lord)
                foreign = h;
        }
        ASSERT_LT(foreign, HOLDING_COUNT);
        theirs = HoldingGetOwnerClan(foreign);
    }

    // The dialogue window is global and Enter leaves it open, so it is closed before the base
    // fixture tears down.
    void TearDown() override {
        theMessageWindow.Close();
        ResidenceTest::TearDown();
    }

    // The audience of holding h with the command menu's window open.
    void Enter(uint32_t h) {
        // CastleAudienceEnter takes no argument and finds the holding through the game state, so
        // the towns are set first. The transcript is cleared last, which keeps the lines of
        // entering out of the expected lists.
        GameStateSetLastTown(h);
        GameStateSetCurrentTown(h);
        CastleAudienceEnter();
        theMessageWindow.OpenDialogue();
        ClearMessageTranscript();
    }

    // The numbers are kept in the order said and repeats are not merged, so a question asked twice
    // appears twice.
    static std::vector<uint32_t> Lines() {
        std::vector<uint32_t> out;
        for (const auto& [section, number] : Said())
            if (section == kAudienceSection) out.push_back(number);
        return out;
    }
    static bool Said(uint32_t n) {
        const std::vector<uint32_t> lines = Lines();
        return std::find(lines.begin(), lines.end(), n) != lines.end();
    }
    using TownTest::Said;
    // Some message said so far printed the text.
    static bool SaidText(const char* text) {
        for (const MessageTranscriptEntry& e : MessageTranscript())
            if (e.text.find(text) != std::string::npos) return true;
        return false;
    }

    // The largest number the last number entry allowed.
    static int64_t LastNumberMaximum() {
        // The questions are searched from the newest back. Without a number entry the result is
        // -1, which the treasury cases use to prove a refusal came before the question.
        for (auto it = dialog_script::Questions().rbegin(); it != dialog_script::Questions().rend(); ++it)
            if (it->kind == dialog_script::QuestionKind::Number) return it->maximum;
        return -1;
    }

    // A lord free for the audience, of clan c, living in holding h.
    void Lord(uint32_t o, uint32_t c, uint32_t h, uint32_t rank, const Traits& t) {
        // The host is built first, then tied to the holding from both sides: his residence and the
        // holding's lord have to agree for the audience to be his.
        MakeHost(o, c, rank, t);
        OfficerSetResidence(o, h);
        HoldingSetLord(h, o);
        PersonSetAcquainted(o, 1);
        PersonSetCharacterKnown(o, 0);
        // A gift flag left from an earlier case would make the lord refuse the next gift at once.
        PersonSetGiftGiven(o, 0);
    }

    uint32_t clan = 0, head = 0, castle = 0, foreign = HOLDING_COUNT, theirs = 0;
};

TEST_F(AudienceCommandTest, AGiftMovesIntimacyLoyaltyAndDispleasureAsTheLordTakesIt) {
    // The first case adds 2 x 5 for affinity 1, the charm 10 and 7 x 7 for the worth, 69 in all.
    // The fourth is the same sum with affinity 0 and charm 0: 5 + 25. Ordinary and disliked gifts
    // gain far less, and a righteous foreign head loses 10 loyalty.
    struct Case {
        const char* what;
        bool own;  // to the own clan head, else to the foreign daimyo
        uint32_t itemClass, worth;
        Traits traits;
        uint32_t charm;
        uint32_t gain, displeasureLoss;
        int32_t loyalty;
        uint32_t line;
        uint32_t reaction;  // the lord's last line, by the intimacy reached and the gain
    } cases[] = {
        {"liked treasure of worth 7 to the own head",
         true,
         ITEM_TREASURE,
         7,
         {.affinity = 1, .greed = 0},
         10,
         69,
         29,
         0,
         71,
         210},
        {"ordinary arms of worth 4",
         true,
         ITEM_ARMS,
         4,
         {.affinity = 2, .preferred = 1, .greed = 1},
         7,
         13,
         7,
         0,
         74,
         212},
        {"disliked drink of worth 5",
         true,
         ITEM_DRINK,
         5,
         {.affinity = 0, .greed = 2, .drinking = 0},
         3,
         6,
         5,
         0,
         74,
         212},
        {"liked treasure to a righteous foreign head",
         false,
         ITEM_TREASURE,
         5,
         {.affinity = 0, .greed = 0, .righteousness = 3},
         0,
         5 + 25,
         0,
         -10,
         238,
         215},
        {"ordinary art to a foreign head of righteousness 3",
         false,
         ITEM_ART,
         4,
         {.affinity = 0, .preferred = 0, .greed = 1, .righteousness = 3},
         0,
         7,
         0,
         0,
         238,
         212},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The foreign head is visited by the player as a daimyo, his own head by a retainer; the
        // two situations have different first words, 238 against 71 or 74.
        PersonSetRank(0, c.own ? RANK_FOOT_GENERAL : RANK_DAIMYO);
        const uint32_t lord = c.own ? head : HoldingGetLord(foreign);
        Lord(lord, c.own ? clan : theirs, c.own ? castle : foreign, RANK_DAIMYO, c.traits);
        OfficerSetCharm(0, c.charm);
        // The previous case moved these values and may have used the same lord, so each case
        // starts again from intimacy 20, loyalty 50 and displeasure 40.
        PersonSetIntimacy(lord, 20);
        OfficerSetLoyalty(lord, 50);
        PlayerStateSetLordTrust(40);
        // The one item record is rewritten each time, which also takes it back from the lord who
        // received it in the case before.
        GiveItem(kGift, c.itemClass, c.worth);
        Enter(c.own ? castle : foreign);
        // The first answer confirms the item list, the second the question whether to give it.
        // Both have to be queued before GiveGift, which runs the dialogue to its end.
        AnswerControl(kItemListOkId);
        AnswerYes();
        EXPECT_EQ(GiveGift(), 0);
        EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
        // Intimacy stops at 99. The largest sum here is 20 + 69 = 89, so none of the cases reaches
        // the limit.
        EXPECT_EQ(PersonGetIntimacy(lord), std::min(20 + c.gain, 99u));
        EXPECT_EQ(PlayerStateGetLordDispleasure(), 40 - c.displeasureLoss);
        EXPECT_EQ(int32_t(OfficerGetLoyalty(lord)), 50 + c.loyalty);
        // The worth decides how an item is held, not its class: the drink of worth 5 gets a new
        // owner, while the arms and the art of worth 4 are goods whose count drops to 0.
        if (c.worth >= 5)
            EXPECT_EQ(ItemGetOwner(kGift), lord) << "a treasure changes hands";
        else
            EXPECT_EQ(ItemGetCount(kGift), 0u) << "one of the player's goods is given";
        EXPECT_TRUE(PersonIsGiftGiven(lord));
        EXPECT_TRUE(Said(c.line)) << "first words " << c.line;
        EXPECT_EQ(Lines().back(), c.reaction);
    }
}

TEST_F(AudienceCommandTest, AGiftIsRefusedOnceGivenOrWhenNothingFitsAndTheHintNamesTheTastes) {
    Lord(head, clan, castle, RANK_DAIMYO, {.preferred = 2, .drinking = 2});
    // No answers are queued: with the flag set the refusal has to come before the item list opens.
    PersonSetGiftGiven(head, 1);
    Enter(castle);
    EXPECT_EQ(GiveGift(), 0);
    EXPECT_EQ(Lines(), (std::vector<uint32_t>{60, 187}));

    // Worth 3 is too little for a daimyo: message 64 quotes "对方" and 4.
    PersonSetGiftGiven(head, 0);
    // One step below the 4 a daimyo accepts, so the command ends with the hint and again opens no
    // list.
    GiveItem(kGift, ITEM_BOOK, 3);
    ClearMessageTranscript();
    EXPECT_EQ(GiveGift(), 0);
    EXPECT_EQ(Lines(), (std::vector<uint32_t>{61, 64, 187}));
    EXPECT_TRUE(SaidText("对方")) << "slot 0 of message 64";
    // Goods below worth 5 are held by count and have no owner, so 255 is the state before the
    // refusal too.
    EXPECT_EQ(ItemGetOwner(kGift), 255u);

    // Known tastes; the picker cancelled: nothing changes.
    GiveItem(kGift, ITEM_BOOK, 4);
    // Once the lord's character is known the hint names his tastes, here books from the preferred
    // kind 2 and drink from drinking 2.
    PersonSetCharacterKnown(head, 1);
    ClearMessageTranscript();
    AnswerCancel();
    EXPECT_EQ(GiveGift(), 0);
    EXPECT_EQ(Lines(), (std::vector<uint32_t>{61, 66, 65, 67, 68}));
    EXPECT_TRUE(SaidText("书籍"));
    EXPECT_TRUE(SaidText("喜欢酒"));
    // Cancelling must not use up the gift; the flag would block a later one.
    EXPECT_FALSE(PersonIsGiftGiven(head));
}

TEST_F(AudienceCommandTest, AGiftToHisSuperiorTeachesThePlayerTheFirstTechniqueOnce) {
    Lord(head, clan, castle, RANK_DAIMYO, {.preferred = 0});
    // Both skills at 1 are enough for the first technique, recorded as story value 109, but not
    // for the second, recorded as 104.
    OfficerSetArithmeticSkill(0, 1);
    OfficerSetEloquenceSkill(0, 1);
    GiveItem(kGift, ITEM_ARMS, 4);
    Enter(castle);
    AnswerControl(kItemListOkId);
    AnswerYes();
    GiveGift();
    EXPECT_EQ(GameStateGetStoryValue(109), 1u);
    EXPECT_EQ(GameStateGetStoryValue(104), 0u);
    EXPECT_TRUE(Said(1139) && Said(1141));
    // The second needs both skills at 2.
    PersonSetGiftGiven(head, 0);
    // The goods went with the first gift and have to be supplied again, just as the gift flag had
    // to be cleared, or this call would end in a refusal and prove nothing about the second
    // technique.
    GiveItem(kGift, ITEM_ARMS, 4);
    ClearMessageTranscript();
    AnswerControl(kItemListOkId);
    AnswerYes();
    GiveGift();
    EXPECT_FALSE(Said(1136));
    EXPECT_EQ(GameStateGetStoryValue(104), 0u);
}

// Here the player is himself the head of a strong clan and the foreign lord is greedy, friendly
// and left with one holding, so an offer of profit has every advantage. Tests then take away
// single conditions.
class DiplomacyTest : public AudienceCommandTest {
protected:
    void SetUp() override {
        AudienceCommandTest::SetUp();
        lord = HoldingGetLord(foreign);
        // The player heads a clan of twenty holdings; the other holds one.
        PersonSetRank(0, RANK_DAIMYO);
        ClanSetHead(clan, 0);
        // 255 stands for no superior, as a head of a clan has none.
        OfficerSetSuperior(0, 255);
        uint32_t given = 0;
        for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
            // The foreign castle stays with its lord, and towns are not touched. His other
            // holdings are freed first and may then go to the player's clan. Holdings it already
            // had do not count towards the twenty.
            if (h == foreign || HoldingGetKind(h) == HOLDING_TOWN) continue;
            if (HoldingGetOwnerClan(h) == theirs) HoldingSetOwnerClan(h, 255);
            if (given < 20 && HoldingGetOwnerClan(h) != clan) HoldingSetOwnerClan(h, clan), ++given;
        }
        Lord(lord, theirs, foreign, RANK_DAIMYO, {.affinity = 3, .greed = 0});
        PersonSetIntimacy(lord, 90);
        OfficerSetCharm(0, 15);
        OfficerSetEloquenceSkill(0, 3);
        OfficerSetEtiquetteSkill(0, 3);
        for (uint32_t a = 0; a < ARMY_COUNT; ++a)
            if (ArmyGetClan(a) == theirs) ArmySetOrderKind(a, ARMY_ORDER_NONE);
        // A score of 50 or more draws a random number, so the seed is fixed to make the outcome
        // repeatable.
        RandomSetSeedForTesting(7);
    }
    // Sentiment is stored once for each direction; both are set so that neither side starts from
    // the generated world's value.
    void Sentiment(uint32_t s) {
        ClanSetSentiment(theirs, clan, s);
        ClanSetSentiment(clan, theirs, s);
    }
    uint32_t lord = 0;
};

TEST_F(DiplomacyTest, AGoodMatchMakesTheClanSubmitOrRaisesTheSentiment) {
    // Sentiment 3: no submission yet, sentiment + 1 on both sides.
    Sentiment(3);
    Enter(foreign);
    AnswerRow(APPROACH_PROFIT);
    EXPECT_EQ(NegotiateDiplomacy(), 0);
    EXPECT_EQ(Lines(), (std::vector<uint32_t>{158, 161, 162, 163, 173, 181}));
    EXPECT_EQ(ClanGetSentiment(theirs, clan), 4u);
    EXPECT_EQ(ClanGetSentiment(clan, theirs), 4u);
    EXPECT_EQ(OfficerGetMissionResult(0), MISSION_RESULT_SUCCESS);
    // The gain is 4 x 15 / 2 = 30 for affinity 3 and charm 15; 90 + 30 is held at 99.
    EXPECT_EQ(PersonGetIntimacy(lord), 99u) << "+ (a + 1) x C / 2";

    // Sentiment 4 and the offer declined: nothing changes.
    ClearMessageTranscript();
    // The first success left the sentiment at 4, and from there the same approach leads to the
    // offer of submission, which asks one more question.
    AnswerRow(APPROACH_PROFIT);
    AnswerNo();
    EXPECT_EQ(NegotiateDiplomacy(), 0);
    EXPECT_EQ(Lines().back(), 1028u);
    EXPECT_EQ(ClanGetHead(theirs), lord);
    EXPECT_EQ(HoldingGetOwnerClan(foreign), theirs);

    // Accepted: the clan joins the player's.
    uint32_t retainer = 0;
    // The search begins at 1 to leave out the player, and 0 means none found. A living officer
    // besides the lord is needed to show that the whole clan follows.
    for (uint32_t o = 1; o < OFFICER_COUNT && retainer == 0; ++o)
        if (o != lord && OfficerGetClan(o) == theirs && !PersonIsDead(o)) retainer = o;
    ASSERT_NE(retainer, 0u);
    // A rank above castle lord makes the demotion on joining visible.
    PersonSetRank(retainer, RANK_PROVINCE_LORD);
    ClearMessageTranscript();
    AnswerRow(APPROACH_PROFIT);
    AnswerYes();
    // The result 1 goes with the scene changing to 21: the audience is over. The raised sentiment
    // and the declined offer returned 0 and left the player before the lord.
    EXPECT_EQ(NegotiateDiplomacy(), 1);
    EXPECT_EQ(Lines().back(), 1026u);
    EXPECT_EQ(GameStateGetScene(), 21u);
    EXPECT_EQ(HoldingGetOwnerClan(foreign), clan);
    EXPECT_EQ(HoldingGetIntelTimer(foreign), 3u);
    EXPECT_EQ(HoldingGetLord(foreign), lord) << "he lives there";
    EXPECT_EQ(OfficerGetMissionKind(lord), uint32_t(ORDER_STAND_BY));
    EXPECT_EQ(OfficerGetMissionTarget(lord), foreign);
    // The largest 16-bit value marks an order without a term.
    EXPECT_EQ(OfficerGetMissionDaysLeft(lord), 0xFFFFu);
    EXPECT_EQ(OfficerGetMerit(lord), 8000u);
    EXPECT_EQ(OfficerGetLoyalty(lord), 80u);
    // The former head and his retainer are treated alike: the same new clan, rank and superior,
    // and a faction leader chosen by the preferred gift, 1 when it is not 0 and 33 when it is.
    for (uint32_t o : {lord, retainer}) {
        EXPECT_EQ(OfficerGetClan(o), clan);
        EXPECT_EQ(PersonGetRank(o), uint32_t(RANK_CASTLE_LORD));
        EXPECT_EQ(OfficerGetSuperior(o), 0u);
        EXPECT_EQ(OfficerGetFactionLeader(o), OfficerGetPreferredGift(o) != 0 ? 1u : 33u);
    }
    EXPECT_FALSE(OfficerIdValid(ClanGetHead(theirs)));
}

TEST_F(DiplomacyTest, ABadMatchOrTheBestSentimentSendsThePlayerAway) {
    // A protected lord's clan is never asked to submit: the success raises
    // the sentiment, which at 6 is a failure.
    PersonSetStoryProtected(lord, 1);
    // At 6 there is no higher sentiment for the success to reach, so the visit ends as a failure
    // although the approach suits the lord.
    Sentiment(6);
    Enter(foreign);
    AnswerRow(APPROACH_PROFIT);
    EXPECT_EQ(NegotiateDiplomacy(), 1) << "a success at sentiment 6 is a failure";
    EXPECT_EQ(Lines().back(), 183u);
    EXPECT_EQ(GameStateGetScene(), 21u);

    // Profit offered to a selfless lord: intimacy − (20 − (a + 1) × C / 4), no draw.
    GameStateSetScene(SCENE_CASTLE);
    // Affinity 0 and greed 2 turn the same offer into a bad match. The first part left the scene
    // at 21, which is why the castle was set again.
    Lord(lord, theirs, foreign, RANK_DAIMYO, {.affinity = 0, .greed = 2});
    PersonSetIntimacy(lord, 50);
    OfficerSetCharm(0, 8);
    Sentiment(0);
    ClearMessageTranscript();
    // The seed is noted after the set-up so that any draw inside the negotiation would show as a
    // difference.
    const uint32_t seed = RandomGetSeed();
    AnswerRow(APPROACH_PROFIT);
    EXPECT_EQ(NegotiateDiplomacy(), 1);
    // The loss is 20 - 1 x 8 / 4 = 18, so 50 falls to 32. A higher affinity or charm would soften
    // it.
    EXPECT_EQ(PersonGetIntimacy(lord), 50u - (20 - 8 / 4));
    EXPECT_EQ(RandomGetSeed(), seed);
    EXPECT_EQ(Lines(), (std::vector<uint32_t>{158, 161, 162, 163, 179, 183}));
    EXPECT_EQ(ClanGetSentiment(theirs, clan), 0u);
}

TEST_F(DiplomacyTest, TheScoreCountsAnUntitledHeadAt255AndNeverBelowZero) {
    // Both the player and the lord lose any title they hold, leaving no difference between them
    // for the score to count.
    for (uint32_t t = 0; t < COURT_TITLE_COUNT; ++t)
        if (CourtTitleGetHolder(t) == 0 || CourtTitleGetHolder(t) == lord) CourtTitleSetHolder(t, 255);
    // Both untitled: D = 0, and with no skill, charm or intimacy the score
    // stays below 50: never a draw.
    OfficerSetEloquenceSkill(0, 0);
    OfficerSetEtiquetteSkill(0, 0);
    OfficerSetTeaCeremonySkill(0, 0);
    OfficerSetCharm(0, 0);
    OfficerSetDiplomacy(0, 0);
    PersonSetIntimacy(lord, 0);
    // The twenty holdings of the fixture would lift the score through the clans' sizes, so the
    // player's clan gives them up.
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
        if (HoldingGetOwnerClan(h) == clan) HoldingSetOwnerClan(h, 255);
    Enter(foreign);
    // The seed is read after Enter, so entering the castle cannot be mistaken for a draw by the
    // roll.
    const uint32_t seed = RandomGetSeed();
    EXPECT_EQ(RollDiplomacy(0), 0u);
    EXPECT_EQ(RandomGetSeed(), seed) << "a score below 50 draws nothing";
    // The lord titled, the head not: D = 255 − t, a score far above 50.
    CourtTitleSetHolder(90, lord);
    // The title of the lord is number 90 and the untitled head counts as 255, so the distance is
    // 165 and its share of the score 5 x 165 = 825, well over the 50 from which a number is drawn.
    ClearMessageTranscript();
    EXPECT_NE(RollDiplomacy(0), 1u);
    EXPECT_NE(RandomGetSeed(), seed) << "a score of 5 x (255 - 90) draws";
}

TEST_F(AudienceCommandTest, WinningOverTakesTheLordAndHisHoldingsButNotHisRetainers) {
    const uint32_t lord = 40;
    // The lord to be won needs a castle apart from the one his clan's head lives in.
    uint32_t seat = HOLDING_COUNT;
    for (uint32_t h = 0; h < HOLDING_COUNT && seat == HOLDING_COUNT; ++h)
        if (h != foreign && HoldingGetKind(h) == HOLDING_CASTLE && HoldingGetOwnerClan(h) == theirs) seat = h;
    // If the generated world gives that clan no second castle, holding 0 or 1 is turned into one,
    // whichever is not the foreign castle.
    if (seat == HOLDING_COUNT) {
        seat = foreign == 0 ? 1 : 0;
        HoldingSetKind(seat, HOLDING_CASTLE);
        HoldingSetOwnerClan(seat, theirs);
    }
    Lord(lord, theirs, seat, RANK_CASTLE_LORD, {.affinity = 0, .righteousness = 0});
    const uint32_t under = 41;
    // This retainer of the lord shows what happens to those below him: he keeps his clan and gets
    // a new faction leader.
    MakeHost(under, theirs, RANK_SAMURAI_GENERAL);
    OfficerSetSuperior(under, lord);
    OfficerSetLoyalty(lord, 49);
    OfficerSetEloquenceSkill(0, 3);
    OfficerSetEtiquetteSkill(0, 2);
    PersonSetRank(0, RANK_DAIMYO);
    ClanSetHead(clan, 0);
    // Intimacy counts one for one, so 24 and 30 put the score at 64 and 70. The score has to
    // exceed 64; an equal one fails.
    struct Case {
        uint32_t intimacy;
        bool won;
    } cases[] = {{24, false}, {30, true}};  // 64 against 64, then 70
    for (const Case& c : cases) {
        PersonSetIntimacy(lord, c.intimacy);
        Enter(seat);
        EXPECT_EQ(RollWinOver(), c.won ? 1u : 0u) << c.intimacy;
    }
    // The loop ended at 30, so the failing value is set again to run the whole command and see
    // that a refusal changes nothing.
    PersonSetIntimacy(lord, 24);
    EXPECT_EQ(RecruitLord(), 0);
    EXPECT_EQ(Lines(), (std::vector<uint32_t>{252, 261}));
    EXPECT_EQ(OfficerGetClan(lord), theirs);

    // Nothing but the intimacy is raised from the refused attempt, so the success below is due to
    // those 6 points.
    PersonSetIntimacy(lord, 30);
    OfficerSetMissionKind(0, 255);
    ClearMessageTranscript();
    EXPECT_EQ(RecruitLord(), 1);
    EXPECT_EQ(Lines(), (std::vector<uint32_t>{252, 256, 1454}));
    EXPECT_EQ(GameStateGetScene(), 21u);
    EXPECT_EQ(OfficerGetClan(lord), clan);
    EXPECT_EQ(OfficerGetSuperior(lord), 0u) << "the head of the player's clan";
    // He keeps the loyalty he had, unlike a head whose clan submits and who gets 80. The merit of
    // 8000 is the same in both.
    EXPECT_EQ(OfficerGetLoyalty(lord), 49u);
    EXPECT_EQ(OfficerGetMerit(lord), 8000u);
    EXPECT_EQ(OfficerGetStipendValue(lord), 0u);
    EXPECT_EQ(OfficerGetMissionKind(lord), uint32_t(ORDER_STAND_BY));
    EXPECT_EQ(HoldingGetOwnerClan(seat), clan);
    // The player's mission value 1 records which lord was won.
    EXPECT_EQ(PlayerStateGetMissionValue(1), int32_t(lord));
    EXPECT_EQ(OfficerGetClan(under), theirs) << "his retainers keep their clan";
    EXPECT_EQ(OfficerGetFactionLeader(under), OfficerGetPreferredGift(under) != 0 ? 1u : 33u);
}

TEST_F(AudienceCommandTest, ARighteousOrProtectedLordIsNeverWonOver) {
    const uint32_t lord = HoldingGetLord(foreign);
    for (bool protectedLord : {false, true}) {
        // The two obstacles are tested one at a time: first righteousness 3 without protection,
        // then protection with righteousness 0.
        Lord(lord, theirs, foreign, RANK_CASTLE_LORD, {.righteousness = protectedLord ? 0u : 3u});
        PersonSetStoryProtected(lord, protectedLord ? 1 : 0);
        // The highest intimacy rules out a low score as the reason for the refusal.
        PersonSetIntimacy(lord, 99);
        Enter(foreign);
        EXPECT_EQ(RecruitLord(), 0);
        EXPECT_EQ(Lines().back(), 255u);
        EXPECT_EQ(OfficerGetClan(lord), theirs);
    }
}

TEST_F(AudienceCommandTest, TheOwnLordGivesAnAideAndLeave) {
    Lord(head, clan, castle, RANK_DAIMYO, {});
    // The player lives apart from the aide, who is in the lord's castle, so the aide's move to the
    // player's home can be seen.
    OfficerSetResidence(0, town);
    const uint32_t aide = 42;
    MakeHost(aide, clan, RANK_FOOT_CAPTAIN);
    OfficerSetResidence(aide, castle);
    OfficerSetSuperior(aide, head);
    // The candidate belongs to the player's own faction and is so far a direct retainer of the
    // head.
    OfficerSetFactionLeader(aide, 0);
    Enter(castle);
    AnswerRow(0);
    AnswerNo();  // not him: the line becomes 286
    AnswerRow(0);
    AnswerYes();
    EXPECT_EQ(AskForAide(), 0);
    // 277 opens the request and 284 asks about the chosen man. The no gives 286 and returns to the
    // choice, where 284 is asked again and the yes ends with 285.
    EXPECT_EQ(Lines(), (std::vector<uint32_t>{277, 284, 286, 284, 285}));
    EXPECT_EQ(OfficerGetSuperior(aide), 0u);
    EXPECT_EQ(OfficerGetResidence(aide), town);
    EXPECT_EQ(CountPlayerAides(), 1u);
    // Rank 3 holds six aides at most.
    for (uint32_t o = 43; o < 48; ++o) {
        // Officers 43 to 47 make five, and with the aide won above the six are complete.
        MakeHost(o, clan, RANK_FOOT_SOLDIER);
        OfficerSetResidence(o, town);
        OfficerSetSuperior(o, 0);
    }
    ClearMessageTranscript();
    // The full number is noticed before the choice is offered, so no answers are needed.
    EXPECT_EQ(AskForAide(), 1);
    EXPECT_EQ(Lines(), std::vector<uint32_t>{274});

    // A mission refuses with 264, and a countdown of 96 or more with 265, before anything is
    // asked; 95 still gets the question. Two questions have to be affirmed, and then 90 days are
    // added: 40 becomes 130. A no to either leaves the countdown alone.
    struct Case {
        bool onMission;
        uint32_t countdown;
        std::vector<void (*)()> answers;
        uint32_t line, after;
    } cases[] = {
        {true, 40, {}, 264, 40},
        {false, 96, {}, 265, 96},
        {false, 95, {[] { AnswerNo(); }}, 1455, 95},
        {false, 40, {[] { AnswerYes(); }, [] { AnswerNo(); }}, 271, 40},
        {false, 40, {[] { AnswerYes(); }, [] { AnswerYes(); }}, 269, 130},
        {false, 200, {}, 265, 200},
    };
    for (const Case& c : cases) {
        PersonSetOnMission(0, c.onMission ? 1 : 0);
        GameStateSetDutyCountdown(c.countdown);
        ClearMessageTranscript();
        for (auto answer : c.answers) answer();
        EXPECT_EQ(AskForLeave(), 0);
        EXPECT_EQ(Lines().back(), c.line) << c.countdown;
        EXPECT_EQ(GameStateGetDutyCountdown(), c.after);
    }
}

TEST_F(AudienceCommandTest, TheStrategyIsRefreshedBeforeItIsTold) {
    Lord(head, clan, castle, RANK_DAIMYO, {});
    ClanSetStrategy(clan, CLAN_ATTACK_HOLDING);
    // A strategy aimed at the clan's own castle is out of date, so asking for it has to replace it
    // with guarding the territory before the line is spoken.
    ClanSetStrategyTarget(clan, castle);  // already the clan's
    Enter(castle);
    EXPECT_EQ(AskClanStrategy(), 0);
    EXPECT_EQ(ClanGetStrategy(clan), uint32_t(CLAN_GUARD_TERRITORY));
    EXPECT_EQ(Lines(), std::vector<uint32_t>{75});
    EXPECT_TRUE(SaidText(ClanGetStrategyText(clan)));
}

// A castle is the player's own when his clan holds it and he is its lord and lives there. SetUp
// also enters it, so the tests can call the commands directly.
class OwnCastleTest : public AudienceCommandTest {
protected:
    void SetUp() override {
        AudienceCommandTest::SetUp();
        PersonSetRank(0, RANK_CASTLE_LORD);
        OfficerSetResidence(0, town);
        HoldingSetOwnerClan(town, clan);
        HoldingSetLord(town, 0);
        ASSERT_TRUE(HoldingIsPlayerCastle(town));
        Enter(town);
    }
};

TEST_F(OwnCastleTest, TheTreasuryNeverLetsPurseOrTreasuryPassTheCap) {
    // The number entered counts tens, and the limit is the smaller of what the source holds and
    // what the receiver can take up to 1000000. A purse of 999985 has room for 15, which is 1;
    // 999995 has room for 5, which is none. A treasury of 25 can give 2, a purse of 123 can give
    // 12.
    struct Case {
        uint32_t purse, treasury;
        int row;
        int64_t most;  // -1: refused before the number
        uint32_t line;
    } cases[] = {
        {999985, 500, 0, 1, 1015},  {999990, 500, 0, 1, 1015}, {999995, 500, 0, -1, 1011},
        {1000, 5, 0, -1, 1012},     {1000, 25, 0, 2, 1015},    {500, 999985, 1, 1, 1021},
        {500, 999995, 1, -1, 1019}, {5, 100, 1, -1, 1018},     {123, 400, 1, 12, 1021},
    };
    for (const Case& c : cases) {
        PlayerStateSetMoney(c.purse);
        PlayerStateSetTreasury(c.treasury);
        // Starting the script anew drops the questions of the case before, whose number entry
        // LastNumberMaximum would otherwise find.
        dialog_script::Start();
        ClearMessageTranscript();
        AnswerRow(c.row);
        // A refused case asks for no number; an answer queued for it would remain for the next
        // question.
        if (c.most > 0) AnswerNumber(uint32_t(c.most));
        EXPECT_EQ(UseTreasury(), 0);
        EXPECT_EQ(Lines().back(), c.line) << c.purse << " " << c.treasury;
        EXPECT_EQ(LastNumberMaximum(), c.most) << c.purse << " " << c.treasury;
        // Row 0 withdraws and adds to the purse, row 1 deposits and takes from it. The entry 12
        // moves 120: the purse goes from 123 to 3 and the treasury from 400 to 520.
        const int32_t moved = c.most > 0 ? int32_t(10 * c.most) * (c.row == 0 ? 1 : -1) : 0;
        EXPECT_EQ(PlayerStateGetMoney(), uint32_t(int32_t(c.purse) + moved));
        EXPECT_EQ(PlayerStateGetTreasury(), uint32_t(int32_t(c.treasury) - moved));
        EXPECT_LE(PlayerStateGetMoney(), 1000000u);
        EXPECT_LE(PlayerStateGetTreasury(), 1000000u);
    }
    ClearMessageTranscript();
    AnswerCancel();
    EXPECT_EQ(UseTreasury(), 0);
    EXPECT_EQ(Lines(), (std::vector<uint32_t>{1009, 1455}));
}

// Money moved at the treasury shows in the status bar by the time its line is
// said: nothing is left for a later paint to change.
TEST_F(OwnCastleTest, TheStatusBarShowsTheMoneyTheTreasuryMoved) {
    theSceneFrame.Open();
    for (int row : {0, 1}) {  // withdraw, deposit
        SCOPED_TRACE(row);
        PlayerStateSetMoney(5000);
        PlayerStateSetTreasury(5000);
        // The bar is painted with the starting 5000 first, so that the picture before the command
        // is known to be current.
        PaintSceneFrame();
        const std::vector<uint8_t> before = Area(352, 0, 288, 48);
        AnswerRow(row);
        AnswerNumber(100);
        EXPECT_EQ(UseTreasury(), 0);
        // The picture is taken before the frame is painted again. Equality with the later one
        // shows the command had already updated the bar, and the difference from the earlier one
        // shows that something changed at all.
        const std::vector<uint8_t> shown = Area(352, 0, 288, 48);
        PaintSceneFrame();
        EXPECT_EQ(shown, Area(352, 0, 288, 48));
        EXPECT_NE(shown, before);
    }
    theSceneFrame.Close();
}

TEST_F(OwnCastleTest, RestPassesTheDaysAndReportsTheHealth) {
    const uint32_t day = GameStateGetDay();
    PlayerStateSetHealth(100);
    AnswerRow(0);
    EXPECT_EQ(RestAtCastle(), 1) << "one night closes the menu";
    // Days are counted from 0 to 29, so the sum wraps at the end of a month.
    EXPECT_EQ(GameStateGetDay(), (day + 1) % 30);
    std::vector<uint32_t> lines = Lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(std::vector<uint32_t>(lines.begin(), lines.begin() + 2), (std::vector<uint32_t>{288, 291}));
    // The third line is one of three, so a range is checked instead of a number.
    EXPECT_GE(lines[2], 292u);
    EXPECT_LE(lines[2], 294u);
    EXPECT_EQ(GameStateGetWorkPhase(), uint32_t(WORK_PHASE_NONE));
    // The health is read after the rest because the report follows the new value: below 120 gives
    // 154, below 180 gives 155, and from there on 156.
    const uint32_t health = PlayerStateGetHealth();
    EXPECT_EQ(lines[3], health < 120 ? 154u : health < 180 ? 155u : 156u);

    // Full health refuses the recovery; a count of days asked and declined.
    PlayerStateSetHealth(200);
    // The single night ended the menu, so the dialogue window is opened again for the next
    // commands.
    theMessageWindow.OpenDialogue();
    ClearMessageTranscript();
    AnswerRow(1);
    EXPECT_EQ(RestAtCastle(), 0);
    EXPECT_EQ(Lines(), (std::vector<uint32_t>{288, 295}));
    ClearMessageTranscript();
    AnswerRow(2);
    // The number is asked for first and then confirmed; the no after it gives 1008 and lets no day
    // pass.
    AnswerNumber(3);
    AnswerNo();
    EXPECT_EQ(RestAtCastle(), 0);
    EXPECT_EQ(Lines(), (std::vector<uint32_t>{288, 1003, 1005, 1007, 1008}));
    EXPECT_EQ(LastNumberMaximum(), 250);

    // Three days taken.
    const uint32_t before = GameStateGetDay();
    ClearMessageTranscript();
    AnswerRow(2);
    AnswerNumber(3);
    AnswerYes();
    // A stay of several days returns 0 and leaves the menu open, unlike the single night.
    EXPECT_EQ(RestAtCastle(), 0);
    EXPECT_EQ(GameStateGetDay(), (before + 3) % 30);
    // The health was set to 200 above, so the report is the one for 180 and more.
    EXPECT_TRUE(Said(156));

    // With the block set, the command stops at 287 before offering its choices, so nothing is
    // queued.
    GameStateSetLongStayBlocked(1);
    ClearMessageTranscript();
    EXPECT_EQ(RestAtCastle(), 0);
    EXPECT_EQ(Lines(), std::vector<uint32_t>{287});
}

TEST_F(OwnCastleTest, TalkFollowsTheDay) {
    // Day 1: lore, a flag the first time and its effect.
    GameStateSetDay(0);
    for (uint32_t f = 8; f < 20; ++f) GameStateSetStoryFlag(f, 0);
    EXPECT_EQ(TalkWithWife(), 0);
    ASSERT_EQ(Lines().size(), 1u);
    const uint32_t lore = Lines()[0];
    ASSERT_GE(lore, 1085u);
    ASSERT_LE(lore, 1096u);
    EXPECT_TRUE(GameStateGetStoryFlag(8 + lore - 1085));
    // Day 2: gossip.
    GameStateSetDay(1);
    ClearMessageTranscript();
    TalkWithWife();
    ASSERT_EQ(Lines().size(), 1u);
    // The gossip is one of ten lines, so the range is tested and not the choice.
    EXPECT_GE(Lines()[0], 1105u);
    EXPECT_LE(Lines()[0], 1114u);
    // Day 3: a comrade living with the player, by intimacy and traits.
    for (uint32_t o = 1; o < OFFICER_COUNT; ++o)
        if (OfficerGetResidence(o) == town) OfficerSetResidence(o, 255);
    // Everyone else has been moved out of the town, so this officer is the one comrade who can be
    // picked and the lines depend on him alone.
    const uint32_t comrade = 44;
    MakeHost(comrade, clan, RANK_SAMURAI_GENERAL, {.affinity = 3, .greed = 2});
    OfficerSetResidence(comrade, town);
    PersonSetAcquainted(comrade, 1);
    GameStateSetDay(2);
    // High intimacy gives 1076 and middling 1079. At 5 the talk has three lines, 1080 and 1084
    // before the same 1079.
    struct Case {
        uint32_t intimacy;
        std::vector<uint32_t> lines;
    } cases[] = {{95, {1076}}, {50, {1079}}, {5, {1080, 1084, 1079}}};
    for (const Case& c : cases) {
        PersonSetIntimacy(comrade, c.intimacy);
        ClearMessageTranscript();
        TalkWithWife();
        EXPECT_EQ(Lines(), c.lines) << c.intimacy;
    }
    EXPECT_EQ(PickComrade(), comrade);
    // Nothing but his superior changes here, and PickComrade answers 0xFFFF, its value for nobody.
    OfficerSetSuperior(comrade, 0);
    EXPECT_EQ(PickComrade(), 0xFFFFu) << "the player's own retainer is no comrade";
}

}  // namespace
