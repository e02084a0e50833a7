// The court, the ninja's hut and the player's home played on the generated
// world through the dialog script: what was said, and the money, items,
// titles, intelligence and retainers the visits leave behind.
#include <gtest/gtest.h>

#include "engine/random.h"
#include "shell/work_buffers.h"
#include "tests/town/town_fixture.h"
#include "town/castle_picker.h"
#include "town/court.h"
#include "town/hideout.h"
#include "town/items.h"
#include "town/own_residence.h"
#include "world/clan.h"
#include "world/court_title.h"
#include "world/item.h"
#include "world/player_state.h"
#include "world/province.h"
#include "world/queries.h"

namespace {

using dialog_script::AnswerCancel;
using dialog_script::AnswerControl;
using dialog_script::AnswerNo;
using dialog_script::AnswerNumber;
using dialog_script::AnswerRow;
using dialog_script::AnswerYes;

// Give overwrites the class and worth of these two items, so what the generated world put there
// does not matter to the tests.
constexpr uint32_t kGift = 150;
constexpr uint32_t kUtensil = 151;

// Person 0 is the player. The fixture takes the world from TownTest, strips the player of goods,
// sets his money to 50000 units and keeps the dialog script running for the length of a test. clan
// and head are read once in SetUp, so a later ClanSetHead in a test does not change head.
class CourtScene : public TownTest {
protected:
    void SetUp() override {
        TownTest::SetUp();
        clan = OfficerGetClan(0);
        ASSERT_TRUE(ClanIdValid(clan));
        head = ClanGetHead(clan);
        ASSERT_TRUE(PersonIdValid(head));
        // Counts and ownership are both cleared, because Give hands over an item of worth 5 or
        // more by owner and a cheaper one by count. A leftover item could shift the rows the tests
        // click or be picked as the best tea utensil.
        for (uint32_t i = 0; i < ITEM_COUNT; ++i) {
            ItemSetCount(i, 0);
            if (ItemGetOwner(i) == 0) ItemSetOwner(i, PERSON_NONE);
        }
        PlayerStateSetMoney(50000);
        GameStateSetDutyCountdown(255);
        dialog_script::Start();
    }
    void TearDown() override {
        dialog_script::Stop();
        TownTest::TearDown();
    }

    // An appraised item of the player's.
    static void Give(uint32_t item, uint32_t cls, uint32_t sub, uint32_t worth) {
        // Worth takes bits 0-2, sub bits 3-4 and the class bits 5-7, so worth must stay below 8
        // and sub below 4, or they spill into the next field. Worth 2 with sub 2 gives 2 | 16 = 18
        // before the class is added.
        ItemRecord(item)[ITEM_OFF_BITS] = uint8_t(worth | sub << 3 | cls << 5);
        ItemSetAppraised(item, 1);
        if (worth >= 5)
            ItemSetOwner(item, 0);
        else
            ItemSetCount(item, 1);
    }

    // Runs a facility with the keeper clicked, the answers given, then the
    // leave cell.
    static void Visit(uint32_t scene, void (*handler)(), std::initializer_list<void (*)()> answers) {
        GameStateSetScene(scene);
        // The answers are queued before the handler runs, because it asks its questions within the
        // one call. They are used in order, so the keeper's row goes in first and the leave cell
        // last.
        AnswerRow(0);
        for (auto a : answers) a();
        AnswerRow(FRAME_LEAVE_CELL);
        handler();
        // An answer left over means the visit ended early or skipped a question the test expected.
        EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    }

    // A seed whose first draw of Random(n) is above `below`.
    static void SeedFirstDrawAbove(uint32_t n, uint32_t below) {
        // The trial draw uses up the first number, so the seed is set again before returning. The
        // search has no upper end: `below` must be less than the largest value Random(n) can give.
        for (uint32_t seed = 1;; ++seed) {
            RandomSetSeedForTesting(seed);
            if (Random(n) > below) {
                RandomSetSeedForTesting(seed);
                return;
            }
        }
    }

    uint32_t clan = 0;
    uint32_t head = 0;
};

TEST_F(CourtScene, TheNobleTakesAGiftAndHoldsATeaParty) {
    Give(kGift, ITEM_FOREIGN, 0, 6);
    PersonSetAcquainted(kCourtNoble, 1);
    PersonSetIntimacy(kCourtNoble, 20);
    OfficerSetCharm(0, 5);
    Visit(SCENE_NOBLE_RESIDENCE, SceneNobleResidence,
          {
              [] { AnswerRow(0); },  // 送礼
              [] { AnswerRow(0); },
              [] { AnswerControl(kItemListOkId); },
              [] { AnswerYes(); },
              [] { AnswerCancel(); },
          });
    EXPECT_EQ(ItemGetOwner(kGift), kCourtNoble);
    // The start of 20 plus the gift's gain: charm 5, three times worth 6, and 20 for a foreign
    // item, 63 in total. The tea party below starts from this 63.
    EXPECT_EQ(PersonGetIntimacy(kCourtNoble), 20u + 5 + 18 + 20);
    EXPECT_TRUE(PersonIsGiftGiven(kCourtNoble));
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));

    // Next month: a tea party with the best utensil, which stays the player's.
    PersonSetGiftGiven(kCourtNoble, 0);
    // Worth 4 is below 5, so Give records this item by count, and the check after the party looks
    // at the count.
    Give(kUtensil, ITEM_ART, 0, 4);
    OfficerSetTeaCeremonySkill(0, 1);
    PlayerStateSetSkillProgress(SKILL_TEA_CEREMONY, 10);
    ClearMessageTranscript();
    // With charm 5, tea skill 1 and a utensil of worth 4, the gain at intimacy 63 is (5 + 2 × 1 ×
    // (4 − 2)) / 3 = 3, which brings the noble to 66.
    Visit(SCENE_NOBLE_RESIDENCE, SceneNobleResidence, {[] { AnswerRow(1); }, [] { AnswerCancel(); }});
    EXPECT_EQ(PlayerStateGetSkillProgress(SKILL_TEA_CEREMONY), 13u);
    EXPECT_TRUE(PersonIsTeaPartyHeld(kCourtNoble));
    EXPECT_EQ(ItemGetCount(kUtensil), 1u);
    EXPECT_EQ(PersonGetIntimacy(kCourtNoble), 63u + (5 + 2 * 1 * 2) / 3);
}

TEST_F(CourtScene, AGoodWordSpendsTheOrdersBudgetAndMayBringATitle) {
    PersonSetRank(0, RANK_SAMURAI_GENERAL);
    // Each of these skills would add to X in CourtContributionGain, so they are set to zero to
    // leave the budget and the noble's intimacy as its sources.
    for (uint32_t s : {SKILL_ELOQUENCE, SKILL_ETIQUETTE, SKILL_TEA_CEREMONY}) OfficerSetSkill(0, s, 0);
    OfficerSetMissionKind(0, 24);
    PlayerStateSetMissionValue(0, 3000);
    OfficerSetMissionResult(0, 0);
    PersonSetAcquainted(kCourtNoble, 1);
    PersonSetIntimacy(kCourtNoble, 99);
    PersonSetIntimacy(kCourtNobleFriend, 0);
    ClanSetCourtContribution(clan, 100);
    // The head is stripped of his titles first, so that one found on him after the visit must have
    // come from it.
    for (uint32_t n = 0; n < COURT_TITLE_COUNT; ++n)
        if (CourtTitleGetHolder(n) == head) CourtTitleSetHolder(n, PERSON_NONE);
    // The holder byte 255 marks title 4 as free. At level 2 it needs (2 + 1)² = 9 to be below the
    // clan's contribution, which 100 satisfies.
    CourtTitleRecord(4)[COURT_TITLE_OFF_HOLDER] = 255;
    CourtTitleRecord(4)[COURT_TITLE_OFF_RANK] = 2;
    ASSERT_NE(FreeCourtTitleFor(), 255u);
    // The title depends on chance. The seed is set as the last step before the visit, since a draw
    // in between would shift the sequence.
    SeedFirstDrawAbove(99, 30);
    Visit(SCENE_NOBLE_RESIDENCE, SceneNobleResidence, {[] { AnswerRow(1); }, [] { AnswerCancel(); }});  // 美言
    // X = 3000 + 20 × 99 = 4980: 4 below the ceiling of 150 − 100.
    EXPECT_EQ(ClanGetCourtContribution(clan), 104u);
    // The order's result is the contribution gained, 104 − 100, while the whole budget of 3000 is
    // used up.
    EXPECT_EQ(OfficerGetMissionResult(0), 4u);
    EXPECT_EQ(PlayerStateGetMissionValue(0), 0);
    // Through the noble, his friend gains one point for 200 spent: 3000 / 200 = 15.
    EXPECT_EQ(PersonGetIntimacy(kCourtNobleFriend), 15u);
    EXPECT_NE(CourtTitleFindHighestOf(head), 255u);
    EXPECT_EQ(GameStateGetPlace(), uint32_t(SCENE_NOBLE_RESIDENCE));  // back from the palace
}

TEST_F(CourtScene, ADaimyoDonatesAtThePalace) {
    PersonSetRank(0, RANK_DAIMYO);
    ClanSetHead(clan, 0);
    PlayerStateSetMoney(25000);  // 2500 贯: at most 2000
    ClanSetCourtContribution(clan, 10);
    for (uint32_t n = 0; n < COURT_TITLE_COUNT; ++n)
        if (CourtTitleGetHolder(n) == 0) CourtTitleSetHolder(n, PERSON_NONE);
    // Title 3 is made free at level 0, which needs a contribution above 1, so the clan's 10 is
    // enough even before the donation.
    CourtTitleRecord(3)[COURT_TITLE_OFF_HOLDER] = 255;
    CourtTitleRecord(3)[COURT_TITLE_OFF_RANK] = 0;
    Visit(SCENE_PALACE, ScenePalace, {[] { AnswerYes(); }, [] { AnswerNumber(2000); }});
    // Question 0 is the keeper's row, 1 the yes or no, 2 the amount. The index holds because this
    // is the first visit since the script was started.
    const dialog_script::Question& entry = dialog_script::Questions()[2];
    EXPECT_EQ(entry.maximum, 2000);
    // Ten units make one 贯, so 2000 贯 cost 20000 of the 25000 units.
    EXPECT_EQ(PlayerStateGetMoney(), 5000u);
    // Just the rise is checked, since the skills that feed the gain stay as the world generated
    // them.
    EXPECT_GT(ClanGetCourtContribution(clan), 10u);
    EXPECT_NE(CourtTitleFindHighestOf(0), 255u);
}

TEST_F(CourtScene, GivingUpAtThePalaceCostsTheNoblesFriendTen) {
    PersonSetRank(0, RANK_DAIMYO);
    ClanSetHead(clan, 0);
    PlayerStateSetMoney(25000);
    PersonSetIntimacy(kCourtNoble, 50);
    PersonSetIntimacy(kCourtNobleFriend, 50);
    // Yes to donating, cancel at the amount, then yes to giving up.
    Visit(SCENE_PALACE, ScenePalace, {[] { AnswerYes(); }, [] { AnswerCancel(); }, [] { AnswerYes(); }});
    EXPECT_EQ(PersonGetIntimacy(kCourtNobleFriend), 40u);
    EXPECT_EQ(PersonGetIntimacy(kCourtNoble), 50u);
    EXPECT_EQ(PlayerStateGetMoney(), 25000u);
}

TEST_F(CourtScene, APalaceTurnsAwayADaimyoWithoutAThousandKan) {
    PersonSetRank(0, RANK_DAIMYO);
    // 1000 贯 are 10000 units, so this is one unit short. The empty answer list shows that he is
    // asked nothing before he leaves.
    PlayerStateSetMoney(9999);
    Visit(SCENE_PALACE, ScenePalace, {});
    EXPECT_EQ(PlayerStateGetMoney(), 9999u);
    EXPECT_EQ(Said().back(), (std::pair<uint32_t, uint32_t>{17, 4}));
}

TEST_F(CourtScene, TheNinjaSellsIntelligenceThroughThePicker) {
    PersonSetRank(0, RANK_FOOT_GENERAL);
    PersonSetAcquainted(kNinjaMaster, 1);
    PersonSetIntimacy(kNinjaMaster, 30);
    uint16_t* all = ScratchIdBuffer();
    const uint32_t n = ListAllHoldings(HQ_CASTLE | HQ_TEMPLE | HQ_MANOR, all);
    // The row found here is also the row clicked in the picker, so the kinds asked for must match
    // the ninja's full list in content and order.
    uint32_t row = 0;
    while (row < n && HoldingGetOwnerClan(all[row]) == clan) ++row;
    ASSERT_LT(row, n);
    // Visit takes plain function pointers, so the lambdas cannot capture. A static local can be
    // used without a capture.
    static uint32_t pickedRow;
    pickedRow = row;
    // Copied out before the visit, so that the checks do not rely on the scratch buffer keeping
    // its contents.
    const uint32_t target = all[row];
    HoldingSetIntelTimer(target, 0);
    // The town's level starts above the 1 that this grade gives and the other two below it, so one
    // purchase shows both the raise and the level that is kept.
    HoldingSetIntelTown(target, 2);
    HoldingSetIntelGarrison(target, 0);
    HoldingSetIntelStores(target, 0);
    Visit(SCENE_HIDEOUT, SceneHideout,
          {
              [] { AnswerRow(0); },  // 情报收集
              [] { AnswerRow(2); },  // 所有的城
              [] { AnswerRow(int(pickedRow)); },
              [] { AnswerControl(kPickerConfirm); },
              [] { AnswerRow(2); },  // 梅
              [] { AnswerYes(); },
              [] { AnswerNo(); },  // no other holding
              [] { AnswerCancel(); },
          });
    EXPECT_EQ(HoldingGetIntelTimer(target), 3u);
    EXPECT_EQ(HoldingGetIntelTown(target), 2u);  // never lowered
    EXPECT_EQ(HoldingGetIntelGarrison(target), 1u);
    EXPECT_EQ(HoldingGetIntelStores(target), 1u);
    EXPECT_EQ(PlayerStateGetMoney(), 50000u - 30);
    EXPECT_EQ(PersonGetIntimacy(kNinjaMaster), 31u);
}

TEST_F(CourtScene, TheNinjaSellsNothingOnThePlayersOwnClan) {
    PersonSetRank(0, RANK_FOOT_GENERAL);
    PersonSetAcquainted(kNinjaMaster, 1);
    PersonSetIntimacy(kNinjaMaster, 30);
    uint16_t* all = ScratchIdBuffer();
    const uint32_t n = ListAllHoldings(HQ_CASTLE | HQ_TEMPLE | HQ_MANOR, all);
    uint32_t row = 0;
    while (row < n && HoldingGetOwnerClan(all[row]) != clan) ++row;
    ASSERT_LT(row, n);
    static uint32_t pickedRow;
    pickedRow = row;
    const uint32_t own = all[row];
    HoldingSetIntelTimer(own, 0);
    // The questions pile up over a test, so the scan at the end starts from the number asked
    // before the visit.
    const size_t asked = dialog_script::Questions().size();
    Visit(SCENE_HIDEOUT, SceneHideout,
          {
              [] { AnswerRow(0); },  // 情报收集
              [] { AnswerRow(2); },  // 所有的城
              [] { AnswerRow(int(pickedRow)); },
              [] { AnswerControl(kPickerConfirm); },
              [] { AnswerCancel(); },  // told it is his own: the choice of holdings again
              [] { AnswerCancel(); },
          });
    EXPECT_EQ(PlayerStateGetMoney(), 50000u);
    EXPECT_EQ(HoldingGetIntelTimer(own), 0u);
    EXPECT_EQ(PersonGetIntimacy(kNinjaMaster), 30u);
    for (size_t i = asked; i < dialog_script::Questions().size(); ++i) {
        const dialog_script::Question& q = dialog_script::Questions()[i];
        EXPECT_TRUE(q.texts.empty() || q.texts.front() != IntelGrades[0].label) << "a grade was offered";
    }
}

TEST_F(CourtScene, TheNinjaTeachesForTheDaysAgreed) {
    PersonSetRank(0, RANK_FOOT_GENERAL);
    OfficerSetMilitary(0, 9);  // may learn any level
    PersonSetAcquainted(kNinjaMaster, 1);
    OfficerSetNinjutsuSkill(0, 0);
    PlayerStateSetSkillProgress(SKILL_NINJUTSU, 0);
    const uint32_t day = GameStateGetDay();
    Visit(SCENE_HIDEOUT, SceneHideout,
          {
              [] { AnswerRow(1); },  // 学习忍术
              [] { AnswerRow(0); },  // 指定天数
              [] { AnswerNumber(2); },
              [] { AnswerYes(); },
          });
    EXPECT_EQ(PlayerStateGetMoney(), 50000u - 2);  // two days at 1 unit
    EXPECT_GE(PlayerStateGetSkillProgress(SKILL_NINJUTSU), 14u);
    EXPECT_EQ(GameStateGetWorkPhase(), uint32_t(WORK_PHASE_NONE));
    // Compared for change and not for order, so the check also holds if the day number starts
    // over.
    EXPECT_NE(GameStateGetDay(), day);
}

TEST_F(CourtScene, ThePickerConfirmsTheFirstAtOnceAndCancelsToNone) {
    uint16_t ids[HOLDING_COUNT + 1];
    const uint32_t n = ListAllHoldings(HQ_CASTLE, ids);
    ASSERT_GT(n, 10u);
    // HOLDING_COUNT ends an id list. Writing it at index 11 cuts the list to eleven entries, which
    // the check above guarantees to exist.
    ids[11] = uint16_t(HOLDING_COUNT);
    AnswerControl(kPickerConfirm);
    EXPECT_EQ(CastlePicker(11, ids), int32_t(ids[0]));
    AnswerRow(3);
    AnswerRow(5);  // the preview follows the last row clicked
    AnswerControl(kPickerConfirm);
    EXPECT_EQ(CastlePicker(11, ids), int32_t(ids[5]));
    // A row is clicked before the cancel to show that the selection is dropped and not returned.
    AnswerRow(2);
    AnswerCancel();
    EXPECT_EQ(CastlePicker(11, ids), -1);
    // An empty list gives back its terminator without a preview.
    AnswerControl(kPickerConfirm);
    EXPECT_EQ(CastlePicker(0, ids + 11), int32_t(HOLDING_COUNT));
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_FALSE(theCastlePickerWindow.IsShown());
}

}  // namespace
