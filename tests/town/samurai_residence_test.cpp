/*
 * Plays visits to a samurai's house through scripted answers, then checks the message numbers said
 * in section 6 and what became of intimacy, loyalty, clan, skills and money. Some tests run the
 * whole scene, from choosing the host's face to the return to town; others call a single command
 * on a host directly. Either way the host must be made first and the answers queued in the order
 * in which the questions come. Person 0 is the player. Whether the visit is over is state kept
 * outside the host, which BeginResidenceVisit starts afresh.
 */
#include "town/samurai_residence.h"

#include <gtest/gtest.h>

#include "tests/town/residence_fixture.h"
#include "town/residence_gifts.h"
#include "town/residence_lessons.h"
#include "town/residence_rules.h"

namespace {

constexpr uint32_t kSection = 6;  // the residence's section in the first chapter
constexpr uint32_t kHost = 120;
constexpr uint32_t kLeader = 121;

// Commands called without the scene still need a place, its messages and a begun visit. The place
// comes first because LoadPlaceSection takes no argument and goes by the place that is set.
class Residence : public ResidenceTest {
protected:
    void SetUp() override {
        ResidenceTest::SetUp();
        GameStateSetPlace(SCENE_SAMURAI_RESIDENCE);
        theMessageWindow.LoadPlaceSection();
        BeginResidenceVisit();
    }
};

// The gift uses up the month: the tea party chosen after it is turned down, and the host is left
// marked for the gift alone. Tea skill 1 is needed for the party to be on the menu at all, at row
// 3. Closing the menu does not end the visit, so a further answer picks the leave cell of the
// frame.
TEST_F(Residence, AFirstVisitIntroducesThenAGiftAndNoTeaPartyInTheSameMonth) {
    MakeHost(kHost, playerClan, RANK_FOOT_GENERAL, {.affinity = 2, .preferred = 0, .greed = 0, .righteousness = 0});
    OfficerSetSuperior(kHost, 0);
    OfficerSetCharm(0, 6);
    OfficerSetTeaCeremonySkill(0, 1);
    GiveItem(5, ITEM_ARMS, 3);
    GameStateSetScene(SCENE_SAMURAI_RESIDENCE);
    dialog_script::AnswerRow(0);                  // the host's face
    dialog_script::AnswerRow(0);                  // "赠送礼物"
    dialog_script::AnswerControl(kItemListOkId);  // the only item
    dialog_script::AnswerYes();
    dialog_script::AnswerRow(3);    // "茶会"
    dialog_script::AnswerCancel();  // the menu
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneSamuraiResidence();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));

    // Question 0 was the choice of the host's face, so the menu is question 1.
    EXPECT_EQ(dialog_script::Questions()[1].texts,
              (std::vector<std::string>{"赠送礼物", "家中传闻", "武将心得", "茶会", "学习", "指南", "取消"}));
    EXPECT_TRUE(PersonIsAcquainted(kHost));
    // Intimacy 1 from the introduction, then liked, greed 0, worth 3, charm
    // 6, affinity 2: 30.
    EXPECT_EQ(PersonGetIntimacy(kHost), 31u);
    // With a gift of worth 3 the loyalty gain is 3 × 3 + 5 = 14.
    EXPECT_EQ(OfficerGetLoyalty(kHost), 60u + 14);  // his superior is the player: 3w + 5
    EXPECT_TRUE(PersonIsGiftGiven(kHost));
    EXPECT_FALSE(PersonIsTeaPartyHeld(kHost));
    EXPECT_EQ(ItemGetCount(5), 0u);
    const std::vector<uint32_t> said = SaidIn(kSection);
    const std::vector<uint32_t> expected = {34, 38, 47, 84, 101, 150, 117, 119, 126, 1440, 84, 1442, 111, 114, 84};
    EXPECT_EQ(said, expected);
    ExpectNoFiller();
}

// The player's side comes to 40 and the host's to 39, so he is won by a single point; loyalty is
// the last term of his sum. He then moves to the player's clan, under its head and into the head's
// residence, with his own mission cleared to 255. The scene returns to town with no leave answer
// scripted.
TEST_F(Residence, AnOtherClanHostIsWonOverForTheOrder) {
    MakeHost(kHost, otherClan, RANK_FOOT_GENERAL, {.affinity = 1, .temper = 2, .righteousness = 1});
    PersonSetAcquainted(kHost, 1);
    PersonSetIntimacy(kHost, 1);  // Random(1) draws nothing: 0 + 30 + 10 against 10 + 10 + 19
    OfficerSetLoyalty(kHost, 19);
    // Four different values, so that the sum of squares below shows each ability counted once.
    OfficerSetDomestic(kHost, 3);
    OfficerSetDiplomacy(kHost, 4);
    OfficerSetCharm(kHost, 5);
    OfficerSetMilitary(kHost, 6);
    OfficerSetEloquenceSkill(0, 3);
    OfficerSetEtiquetteSkill(0, 2);
    OfficerSetMissionKind(0, 25);
    OfficerSetMissionResult(0, 0);
    GameStateSetScene(SCENE_SAMURAI_RESIDENCE);
    dialog_script::AnswerRow(0);
    dialog_script::AnswerRow(0);  // "拉拢"
    SceneSamuraiResidence();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));

    const uint32_t head = ClanGetHead(playerClan);
    EXPECT_EQ(OfficerGetClan(kHost), playerClan);
    EXPECT_EQ(OfficerGetSuperior(kHost), head);
    EXPECT_EQ(OfficerGetResidence(kHost), OfficerGetResidence(head));
    EXPECT_EQ(OfficerGetLoyalty(kHost), 49u);
    EXPECT_EQ(OfficerGetMissionKind(kHost), 255u);
    // The order's result is the worth of the man won, the squares of his four abilities: 86.
    EXPECT_EQ(OfficerGetMissionResult(0), 9u + 16 + 25 + 36);
    EXPECT_EQ(PlayerStateGetMissionValue(1), int32_t(kHost));
    EXPECT_EQ(SaidIn(kSection), (std::vector<uint32_t>{51, 82 + 1, 87, 93, 94, 204}));
    ExpectNoFiller();
}

// The first case raises the loyalty of the successful visit from 19 to 20, which makes 40 against
// 40: a tie goes to the host. The others have loyalty 0 and would win on the sums, but are barred
// beforehand by righteousness 3, story protection or rank, and get a different reply. A refusal
// leaves the clan as it was and the visit open.
TEST_F(Residence, WinOverRefusals) {
    struct Case {
        uint32_t rank, righteousness, loyalty;
        bool storyProtected;
        uint32_t firstReply;  // after 87
    } cases[] = {
        {RANK_FOOT_GENERAL, 1, 20, false, 95},  // 40 against 40
        {RANK_FOOT_GENERAL, 3, 0, false, 89},   // never: 88 + temper
        {RANK_FOOT_GENERAL, 0, 0, true, 89},
        {RANK_CASTLE_LORD, 0, 0, false, 89},  // a holding's lord stays with his clan
        {RANK_DAIMYO, 0, 0, false, 89},       // so does a clan head
    };
    OfficerSetEloquenceSkill(0, 3);
    OfficerSetEtiquetteSkill(0, 2);
    for (const Case& c : cases) {
        MakeHost(kHost, otherClan, c.rank, {.affinity = 1, .righteousness = c.righteousness});
        PersonSetIntimacy(kHost, 1);
        OfficerSetLoyalty(kHost, c.loyalty);
        PersonSetStoryProtected(kHost, c.storyProtected ? 1 : 0);
        ClearMessageTranscript();
        WinOverSamurai(kHost);
        EXPECT_EQ(OfficerGetClan(kHost), otherClan) << c.rank;
        EXPECT_FALSE(ResidenceVisitEnds());
        // The reply is read at index 1, so the log must hold two messages before it is touched.
        ASSERT_GE(SaidIn(kSection).size(), 2u);
        EXPECT_EQ(SaidIn(kSection)[1], c.firstReply) << c.rank << " " << c.righteousness;
    }
}

// The scene opens with the question about medicine instead of the menu, and ends by itself once
// the medicine is given. Worth 2 adds 2 × 5 + 15 to intimacy, from 10 to 35, and 2 × 3 to loyalty,
// since the host is the player's own man.
TEST_F(Residence, MedicineToAnIllHostTreatsHimAndEndsTheVisit) {
    MakeHost(kHost, playerClan, RANK_FOOT_GENERAL, {.affinity = 1, .righteousness = 1});
    OfficerSetSuperior(kHost, 0);
    PersonSetAcquainted(kHost, 1);
    PersonSetIntimacy(kHost, 10);
    PersonSetIll(kHost, 1);
    GiveItem(7, ITEM_MEDICINE, 2);
    GameStateSetScene(SCENE_SAMURAI_RESIDENCE);
    dialog_script::AnswerYes();  // give medicine?
    dialog_script::AnswerControl(kItemListOkId);
    dialog_script::AnswerYes();
    SceneSamuraiResidence();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));
    EXPECT_TRUE(PersonIsTreated(kHost));
    EXPECT_EQ(PersonGetIntimacy(kHost), 10u + 2 * 5 + 15);
    EXPECT_EQ(OfficerGetLoyalty(kHost), 60u + 2 * 3);
    EXPECT_EQ(ItemGetCount(7), 0u);
    EXPECT_EQ(SaidIn(kSection), (std::vector<uint32_t>{6, 8, 9, 10, 12, 15, 18}));
}

// Medicine of worth 3 takes 15 from the loyalty of a host with righteousness 0, which goes from 60
// to 45, and nothing at righteousness 3. Intimacy rises for both, but less for the righteous one:
// 18 against 24.
TEST_F(Residence, MedicineCostsAnOtherClanHostLoyaltyButNeverARighteousOne) {
    for (uint32_t r : {0u, 3u}) {
        MakeHost(kHost, otherClan, RANK_FOOT_GENERAL, {.righteousness = r});
        PersonSetAcquainted(kHost, 1);
        PersonSetIll(kHost, 1);
        GiveItem(7, ITEM_MEDICINE, 3);
        dialog_script::AnswerYes();
        dialog_script::AnswerControl(kItemListOkId);
        dialog_script::AnswerYes();
        SickbedVisit(kHost);
        EXPECT_EQ(OfficerGetLoyalty(kHost), r == 0 ? 60u - 15 : 60u);
        EXPECT_EQ(PersonGetIntimacy(kHost), r == 0 ? 3u * 3 + 15 : 3u + 15);
    }
}

TEST_F(Residence, TheFactionLeaderDropsInAndNeverLeavesIntimacyAtZero) {
    MakeHost(kLeader, playerClan, RANK_SAMURAI_GENERAL, {.affinity = 2, .temper = 1});
    PersonSetIntimacy(kLeader, 50);
    MakeHost(kHost, playerClan, RANK_FOOT_GENERAL, {.affinity = 1});
    PersonSetAcquainted(kHost, 1);
    PersonSetIntimacy(kHost, 6);
    OfficerSetFactionLeader(kHost, kLeader);
    // The host must be alone in slot 0, so that the leader who drops in takes slot 1.
    GameStateClearPresentSlots();
    GameStateAddPresentPerson(kHost);
    GameStateSetPlace(SCENE_SAMURAI_RESIDENCE);
    theSceneFrame.Open();
    // Picks a seed whose roll stays within the chance; with another seed the leader might not come
    // and the test would depend on luck.
    SeedFor(46, [](uint32_t r) { return r <= 24; });  // 4 x (9 − 3) = 24
    ASSERT_TRUE(FactionLeaderDropIn(kHost));
    EXPECT_EQ(GameStateFindPresentPerson(1), kLeader);
    EXPECT_EQ(PersonGetIntimacy(kHost), 1u);  // 6 − (12 or 13), floored, then 1
    EXPECT_TRUE(PersonIsResidenceEventDone(kHost));
    EXPECT_EQ(SaidIn(kSection), (std::vector<uint32_t>{254 + 1, 170}));
    // Done once for good.
    EXPECT_FALSE(FactionLeaderDropIn(kHost));
}

// The menu is built from clan, rank, skill and calendar, and the returned count says how many
// entries of the array are filled. Tea skill 0 keeps the tea party out throughout, so the counts
// show the other rules alone.
TEST_F(Residence, TheMenuOffersEachCommandToItsHosts) {
    MakeHost(kHost, otherClan, RANK_FOOT_GENERAL);
    OfficerSetTeaCeremonySkill(0, 0);
    uint32_t commands[8];
    EXPECT_EQ(ResidenceMenuCommands(kHost, commands), 2u);  // gift, rumours
    // A castle lord may win men over without an order for it, and that command goes to the top of
    // the menu, pushing the others down.
    PersonSetRank(0, RANK_CASTLE_LORD);
    ASSERT_EQ(ResidenceMenuCommands(kHost, commands), 3u);
    EXPECT_EQ(commands[0], uint32_t(RESIDENCE_WIN_OVER));

    MakeHost(kHost, playerClan, RANK_FOOT_GENERAL);
    ASSERT_EQ(ResidenceMenuCommands(kHost, commands), 5u);  // no win-over to an own-clan host
    EXPECT_EQ(commands[4], uint32_t(RESIDENCE_GUIDE));
    // At this lower rank, with three days left, the policy question takes the place of both
    // learning and guiding, which brings five commands down to four.
    PersonSetRank(0, RANK_FOOT_CAPTAIN);
    GameStateSetDutyCountdown(3);
    ASSERT_TRUE(PolicyQuestionOpen(kHost));
    ASSERT_EQ(ResidenceMenuCommands(kHost, commands), 4u);  // policy instead of the lessons
    EXPECT_EQ(commands[3], uint32_t(RESIDENCE_POLICY));
    // Only in the five days before the council: not on its day (0).
    for (uint32_t countdown : {0u, 1u, 5u, 6u}) {
        GameStateSetDutyCountdown(countdown);
        EXPECT_EQ(PolicyQuestionOpen(kHost), countdown >= 1 && countdown <= 5) << "countdown " << countdown;
    }
}

// The same two-day lesson is played twice, and only the teacher's superior differs. The money must
// stay at 10000 exactly when that superior is the player.
TEST_F(Residence, LessonsFromThePlayersOwnMenAreFree) {
    const uint32_t skill = ResidenceLessonSkills[0];
    for (uint32_t superior : {0u, 16u}) {
        SCOPED_TRACE(superior == 0 ? "the player's man" : "another's man");
        MakeHost(kHost, playerClan, RANK_FOOT_GENERAL);
        OfficerSetSuperior(kHost, superior);
        OfficerSetSkill(kHost, skill, 3);
        // Reset on each pass, because a lesson may raise it and the second pass needs the same gap
        // to the host.
        OfficerSetSkill(0, skill, 0);
        OfficerSetMilitary(0, 9);
        PlayerStateSetMoney(10000);
        // Starts a new script, so no question or answer of the first pass reaches the second.
        dialog_script::Start();
        dialog_script::AnswerRow(0);  // the first skill the host knows better
        dialog_script::AnswerRow(0);  // "指定天数"
        dialog_script::AnswerNumber(2);
        dialog_script::AnswerYes();
        LearnFromSamurai(kHost);
        EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
        EXPECT_EQ(PlayerStateGetMoney() == 10000u, superior == 0) << PlayerStateGetMoney();
    }
}

// The hint is chosen at random, so 29 seeds are tried. Its message numbers go up by threes from
// 226, and the one left out is 232, the place of leaning 2.
TEST_F(Residence, ThePolicyHintNeverNamesTheHostsLeaning) {
    MakeHost(kHost, playerClan, RANK_FOOT_GENERAL, {.affinity = 1, .boldness = 1});
    PersonSetIntimacy(kHost, 50);  // 50 + 10 reaches 60, 50 + 15 stays below 90
    PersonSetPolicyLeaning(kHost, 2);
    for (uint32_t seed = 1; seed < 30; ++seed) {
        RandomSetSeedForTesting(seed);
        ClearMessageTranscript();
        AskPolicy(kHost);
        const std::vector<uint32_t> said = SaidIn(kSection);
        ASSERT_EQ(said.size(), 4u);
        EXPECT_TRUE(said[2] == 226 || said[2] == 229 || said[2] == 235) << said[2];
        EXPECT_EQ(said[3], 249u);
    }
    // One point less gives 49 + 10 = 59, under the 60 needed. The host then refuses, and the visit
    // is over.
    PersonSetIntimacy(kHost, 49);
    ClearMessageTranscript();
    AskPolicy(kHost);
    EXPECT_EQ(SaidIn(kSection), (std::vector<uint32_t>{221, 222, 223, 224}));
    EXPECT_TRUE(ResidenceVisitEnds());
}

// AskPolicy brings the clan's strategy up to date before it answers. An attack on a holding that
// the clan already owns turns into guarding the territory, so the host cannot speak of a finished
// goal.
TEST_F(Residence, AskingThePolicyFirstSettlesAGoalTheClanHasReached) {
    MakeHost(kHost, playerClan, RANK_FOOT_GENERAL);
    uint32_t own = 0;
    while (own < HOLDING_COUNT && HoldingGetOwnerClan(own) != playerClan) ++own;
    // The search stops at HOLDING_COUNT when the clan owns nothing; that is no valid holding and
    // must not become the target.
    ASSERT_LT(own, uint32_t(HOLDING_COUNT));
    Council.clan = playerClan;
    ClanSetStrategy(playerClan, CLAN_ATTACK_HOLDING);
    ClanSetStrategyTarget(playerClan, own);  // already the clan's: the attack is over
    AskPolicy(kHost);
    EXPECT_EQ(ClanGetStrategy(playerClan), uint32_t(CLAN_GUARD_TERRITORY));
}

// The talk about the order sets story flag 57 + 12 = 69, which marks the topic as heard. On the
// second call the flag is set and intimacy is down to 29, and the host gives only an opening and
// the short answer 160.
TEST_F(Residence, LoreOfTheOrderIsHeardOnce) {
    MakeHost(kHost, playerClan, RANK_FOOT_GENERAL);
    PersonSetIntimacy(kHost, 40);
    OfficerSetMissionKind(0, 3);  // a talent search: topic 12
    GameStateSetStoryFlag(57 + 12, 0);
    WarriorLore(kHost);
    EXPECT_EQ(SaidIn(kSection), (std::vector<uint32_t>{297, 1352, 1353}));
    EXPECT_TRUE(GameStateGetStoryFlag(57 + 12));
    ExpectNoFiller();
    PersonSetIntimacy(kHost, 29);
    ClearMessageTranscript();
    WarriorLore(kHost);
    EXPECT_EQ(SaidIn(kSection), (std::vector<uint32_t>{297 - 139, 160}));
}

TEST_F(Residence, HouseRumoursMakeAColleaguesCharacterKnown) {
    MakeHost(kHost, otherClan, RANK_FOOT_GENERAL, {.temper = 0});
    PersonSetIntimacy(kHost, 60);  // tastes, not a trait
    uint16_t ids[OFFICER_COUNT + 1];
    ASSERT_GE(ListOfficersOfClan(0, otherClan, ids), 3u);
    // The host is in his clan's list but is not offered as a subject, so row 0 is the first
    // officer other than him.
    uint32_t first = ids[0] == kHost ? ids[1] : ids[0];
    PersonSetCharacterKnown(first, 0);
    dialog_script::AnswerRow(0);
    dialog_script::AnswerCancel();
    HouseRumours(kHost);
    EXPECT_TRUE(PersonIsCharacterKnown(first));
    EXPECT_EQ(SaidIn(kSection), (std::vector<uint32_t>{136, 146, 155, 146}));
    const MessageTranscriptEntry& tastes = MessageTranscript().back();
    // The last message names the kind of gift this colleague prefers, the taste that intimacy 60
    // leads to.
    EXPECT_EQ(tastes.textSlots[2], OfficerGetGiftClassName(OfficerGetPreferredGift(first)));
}

// Seven officers are added so that the list holds at least seven names, and the last of the first
// seven is picked. The names shown must match the clan list in the same order, without the host
// and the player.
TEST_F(Residence, ARumourListOfSevenShowsSevenNamesAndTellsOfTheOnePicked) {
    MakeHost(kHost, otherClan, RANK_FOOT_GENERAL, {.temper = 0});
    PersonSetIntimacy(kHost, 60);
    for (uint32_t o = 130; o < 137; ++o) MakeHost(o, otherClan, RANK_FOOT_CAPTAIN);
    uint16_t ids[OFFICER_COUNT + 1];
    const uint32_t found = ListOfficersOfClan(0, otherClan, ids);
    std::vector<std::string> expected;
    std::vector<uint32_t> listed;
    for (uint32_t i = 0; i < found; ++i)
        if (ids[i] != kHost && ids[i] != 0) {
            expected.push_back(PersonGetFullName(ids[i]));
            listed.push_back(ids[i]);
        }
    ASSERT_GE(expected.size(), 7u);
    const uint32_t seventh = listed[6];
    PersonSetCharacterKnown(seventh, 0);
    dialog_script::AnswerRow(6);
    dialog_script::AnswerCancel();
    HouseRumours(kHost);
    // Keeps the last menu asked, passing over questions of other kinds.
    const dialog_script::Question* menu = nullptr;
    for (const dialog_script::Question& q : dialog_script::Questions())
        if (q.kind == dialog_script::QuestionKind::Menu) menu = &q;
    ASSERT_NE(menu, nullptr);
    // The cancel row is a text of the menu but not an officer, so it is dropped before the
    // comparison.
    std::vector<std::string> shown(menu->texts.begin(), menu->texts.end() - (menu->cancelRow ? 1 : 0));
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(PersonIsCharacterKnown(seventh));
}

// Without a clan there is nobody to list, so the host answers at once and no answer is scripted.
TEST_F(Residence, AMasterlessHostHasNoHouseToTellOf) {
    MakeHost(kHost, CLAN_NONE, RANK_RONIN, {.temper = 1});
    HouseRumours(kHost);
    EXPECT_EQ(SaidIn(kSection), (std::vector<uint32_t>{135, 138}));  // a lower host: the familiar opening
}

// The same bowl of worth 3 passes as a gift, where the minimum is 3, and fails as a tea utensil,
// where it is 4. The item of worth 2 is never offered.
TEST_F(Residence, ARankFiveHostRefusesGiftsBelowWorthThreeAndUtensilsBelowFour) {
    MakeHost(kHost, otherClan, RANK_ELDER);
    OfficerSetTeaCeremonySkill(0, 1);
    GiveItem(5, ITEM_ART, 2);
    GiveItem(6, ITEM_ART, 3, true, 0);  // a tea bowl of worth 3
    ASSERT_EQ(ItemGetKind(6), uint32_t(KIND_TEA_UTENSIL));
    dialog_script::AnswerControl(kItemListOkId);
    dialog_script::AnswerNo();
    dialog_script::AnswerCancel();
    GiveGiftToSamurai(kHost);  // only the bowl: it is offered
    EXPECT_EQ(dialog_script::Questions()[0].kind, dialog_script::QuestionKind::Modal);
    EXPECT_EQ(SaidIn(kSection), (std::vector<uint32_t>{99, 150, 117, 119, 117, 118, 206}));
    // Message 150 tells the player the minimum, so its number must be the gift limit of 3.
    EXPECT_EQ(MessageTranscript()[1].numberSlots[0], 3);

    ClearMessageTranscript();
    HoldTeaParty();
    EXPECT_EQ(SaidIn(kSection), (std::vector<uint32_t>{286, 112, 114}));
    EXPECT_FALSE(PersonIsTeaPartyHeld(kHost));

    // A host of rank 2 takes any worth and hears no minimum.
    MakeHost(kHost, otherClan, RANK_FOOT_CAPTAIN);
    ClearMessageTranscript();
    HoldTeaParty();
    EXPECT_FALSE(WasSaid(kSection, 150));
    EXPECT_TRUE(PersonIsTeaPartyHeld(kHost));
    EXPECT_EQ(ItemGetCount(6), 1u);  // the utensil stays the player's
}

// The last two arguments of GiftSettle are the intimacy and the loyalty at stake. Another clan's
// host loses the 25, from 60 to 35, unless his righteousness is 3. A host of the player's clan
// gains it only from his superior, while intimacy grows by 10 with either gift, hence 20 at the
// end.
TEST_F(Residence, GiftsToAnotherClansRighteousHostCostNoLoyalty) {
    for (uint32_t r : {0u, 3u}) {
        MakeHost(kHost, otherClan, RANK_FOOT_CAPTAIN, {.preferred = 1, .righteousness = r});
        GiftSettle(kHost, 5, 10, 25);
        EXPECT_EQ(OfficerGetLoyalty(kHost), r == 3 ? 60u : 35u);
    }
    // Own clan: only his own superior's gift raises it.
    MakeHost(kHost, playerClan, RANK_FOOT_CAPTAIN);
    GiftSettle(kHost, 5, 10, 25);
    EXPECT_EQ(OfficerGetLoyalty(kHost), 60u);
    OfficerSetSuperior(kHost, 0);
    GiftSettle(kHost, 5, 10, 25);
    EXPECT_EQ(OfficerGetLoyalty(kHost), 85u);
    EXPECT_EQ(PersonGetIntimacy(kHost), 20u);
}

// Each row holds intimacy, gain and the expected message. Intimacy picks the group first, so a
// gain of 1 at 99 and one of 60 at 80 are answered from the upper end.
TEST(GiftReactionTable, ByIntimacyThenGain) {
    const uint32_t cases[][3] = {{99, 1, 279},  {80, 60, 284}, {79, 50, 1439}, {60, 30, 1440},
                                 {40, 15, 294}, {20, 5, 295},  {10, 4, 296}};
    for (const auto& c : cases) EXPECT_EQ(GiftReactionMessage(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

// Fortification is the one skill open to teach, so no choice of skill is asked and the first
// answer already sets the length.
TEST_F(Residence, ALessonUntilLearntRaisesTheSkillAndPaysEachDay) {
    MakeHost(kHost, playerClan, RANK_FOOT_GENERAL);
    PersonSetIntimacy(kHost, 50);
    for (uint32_t s : {1u, 3u, 10u, 11u}) OfficerSetSkill(0, s, 0), OfficerSetSkill(kHost, s, 0);
    OfficerSetFortificationSkill(kHost, 2);
    OfficerSetDomestic(0, 9);
    PlayerStateSetMoney(100);
    GameStateSetPlace(SCENE_SAMURAI_RESIDENCE);
    GameStateSetScene(SCENE_SAMURAI_RESIDENCE);
    theSceneFrame.Open();
    dialog_script::AnswerRow(1);  // until learnt
    dialog_script::AnswerYes();
    LearnFromSamurai(kHost);
    EXPECT_EQ(OfficerGetFortificationSkill(0), 1u);
    EXPECT_EQ(PersonGetIntimacy(kHost), 60u);
    const uint32_t paid = 100 - PlayerStateGetMoney();
    // At 9 a day 99 takes 11 days and at 7 a day 15, which gives the two bounds on the price.
    EXPECT_GE(paid, 11u);  // 7-9 a day to 99, a unit each day
    EXPECT_LE(paid, 15u);
    EXPECT_EQ(GameStateGetWorkPhase(), 0u);
    EXPECT_EQ(PlayerStateGetLessonSkill(), 255u);
    const std::vector<uint32_t> said = SaidIn(kSection);
    // The number of days varies, so only the first five messages and the last one are compared.
    EXPECT_EQ(std::vector<uint32_t>(said.begin(), said.begin() + 5), (std::vector<uint32_t>{165, 172, 174, 182, 180}));
    EXPECT_EQ(said.back(), 68u);
    ExpectNoFiller();
}

// Three refusals: equal skills, too little money, and too few days before the duty. The third call
// still has the money of 4, yet only 189 is said, so the calendar is checked before the price.
TEST_F(Residence, LessonRefusals) {
    MakeHost(kHost, playerClan, RANK_FOOT_GENERAL);
    for (uint32_t s : {1u, 3u, 10u, 11u}) OfficerSetSkill(0, s, 1), OfficerSetSkill(kHost, s, 1);
    LearnFromSamurai(kHost);  // the host knows nothing better
    EXPECT_EQ(SaidIn(kSection), (std::vector<uint32_t>{163}));
    ClearMessageTranscript();
    OfficerSetTacticsSkill(kHost, 2);
    PlayerStateSetMoney(4);  // below 5 a day at level 1
    OfficerSetMilitary(0, 9);
    LearnFromSamurai(kHost);
    EXPECT_EQ(SaidIn(kSection), (std::vector<uint32_t>{165, 172, 184, 186}));
    ClearMessageTranscript();
    GameStateSetDutyCountdown(5);
    LearnFromSamurai(kHost);
    EXPECT_EQ(SaidIn(kSection), (std::vector<uint32_t>{189}));
}

// Equal levels leave nothing to teach. With scheming 2 against 1 there is a subject, but military
// 5 holds the host to a first level he already has; at 9 the guidance is offered, and the player
// declines it.
TEST_F(Residence, GuidanceOnlyWhereThePlayerKnowsMore) {
    MakeHost(kHost, playerClan, RANK_FOOT_GENERAL);
    for (uint32_t s : {1u, 3u, 10u, 11u}) OfficerSetSkill(0, s, 1), OfficerSetSkill(kHost, s, 1);
    GuideSamurai(kHost);
    EXPECT_EQ(SaidIn(kSection), (std::vector<uint32_t>{1308}));
    ClearMessageTranscript();
    OfficerSetSchemingSkill(0, 2);
    OfficerSetMilitary(kHost, 5);  // only a first level: scheming 1 is past it
    GuideSamurai(kHost);
    EXPECT_EQ(SaidIn(kSection), (std::vector<uint32_t>{1313, 1314}));
    ClearMessageTranscript();
    OfficerSetMilitary(kHost, 9);
    dialog_script::AnswerNo();
    GuideSamurai(kHost);
    EXPECT_EQ(SaidIn(kSection), (std::vector<uint32_t>{194, 1315, 1310}));
    EXPECT_EQ(MessageTranscript()[1].numberSlots[0], 20);  // the host's level 1: 20 days
}

// Phase and direction together choose the closing message: phase 2 gives 65 to a learner and 67 to
// a guide. Whatever the outcome, the work phase goes back to 0 and the lesson skill to 255, so a
// finished lesson cannot be taken up again. Phase 6 also ends the visit.
TEST_F(Residence, LessonOutcomeByPhase) {
    struct Case {
        uint32_t phase;
        bool guidance;
        uint32_t said;
        bool ends;
    } cases[] = {{2, false, 65, false}, {2, true, 67, false}, {4, false, 212, false}, {4, true, 1306, false},
                 {5, false, 80, false}, {6, false, 77, true}, {6, true, 1307, true}};
    MakeHost(kHost, playerClan, RANK_FOOT_GENERAL);
    for (const Case& c : cases) {
        ClearMessageTranscript();
        GameStateSetWorkPhase(c.phase);
        PlayerStateSetLessonSkill(1);
        // Started afresh for each case, so that the ending seen at phase 6 comes from this outcome
        // and not from the case before.
        BeginResidenceVisit();
        LessonOutcome(kHost, 1, c.guidance);
        EXPECT_EQ(SaidIn(kSection), (std::vector<uint32_t>{c.said})) << c.phase << " " << c.guidance;
        EXPECT_EQ(GameStateGetWorkPhase(), 0u);
        EXPECT_EQ(PlayerStateGetLessonSkill(), 255u);
        if (c.ends) {
            EXPECT_TRUE(ResidenceVisitEnds());
        }
    }
}

}  // namespace
