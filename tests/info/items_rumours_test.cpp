// The carried items: the detail, drinking medicine by worth and by the
// generator, the list after a last piece; the rumours by topic and page;
// the special work; the mission box's days and result lines.
#include <cstring>

#include "engine/random.h"
#include "info/info_services.h"
#include "info/item_detail.h"
#include "info/mission_progress.h"
#include "info/rumours.h"
#include "info/special_work.h"
#include "info/work_lists.h"
#include "tests/info/info_fixture.h"
#include "world/mission_kind.h"
#include "world/player_state.h"
#include "world/province.h"
#include "world/queries.h"
#include "world/record.h"

namespace {

// One fixture serves the item, rumour, special work and mission tests. The dialog script must be
// running before a test queues answers, because the modal calls take those answers in the order
// they were queued.
class CarriedItemsTest : public InfoTest {
protected:
    void SetUp() override {
        InfoTest::SetUp();
        theMessageWindow.LoadSection(24);
        dialog_script::Start();
    }
    void TearDown() override {
        // Some tests leave their window open on purpose or stop early at a failed ASSERT, so all
        // four are closed here, before the base class takes down the set-up they were painted on.
        theItemDetailWindow.Close();
        theRumourWindow.Close();
        theSpecialWorkWindow.Close();
        theMissionProgressWindow.Close();
        InfoTest::TearDown();
    }
    // A medicine of a worth grade.
    static void Medicine(uint32_t m, uint32_t worth) {
        // Class and worth share the byte at ITEM_OFF_BITS, so each is written under its own mask.
        // Owner and count stay as they were; a test that needs the item in the list sets them
        // itself.
        SetBits8(ItemRecord(m) + ITEM_OFF_BITS, kMedicineClass, ITEM_MASK_CLASS);
        SetBits8(ItemRecord(m) + ITEM_OFF_BITS, worth, ITEM_MASK_WORTH);
    }
    // The message numbers in the order they were said. A test that compares the whole list clears
    // the transcript first.
    std::vector<uint32_t> Said() const {
        std::vector<uint32_t> out;
        for (const MessageTranscriptEntry& e : MessageTranscript()) out.push_back(e.number);
        return out;
    }
};

// The expected outcome is worked out by making the same draws from the same seed as the drink
// will. It therefore pins the order of the draws as well as the amounts: an extra draw inside
// UseCarriedItem would shift the results.
TEST_F(CarriedItemsTest, ADrinkHealsByWorthAndCuresByTheGenerator) {
    struct Case {
        uint32_t worth, low, high;
    };
    // The base is the lowest gain and high is 4 above it, the room for the draw of 5 added below:
    // worth 2 heals 21 to 25.
    const Case cases[] = {{0, 1, 5}, {1, 6, 10}, {2, 21, 25}, {3, 46, 50}, {6, 181, 185}};
    for (const Case& c : cases) {
        EXPECT_EQ(MedicineHealthBase(c.worth), c.low) << c.worth;
        EXPECT_EQ(MedicineHealthBase(c.worth) + 4, c.high) << c.worth;
    }
    const uint32_t m = 165;
    // Ill at health 10: the gain, then the cure or not as the generator says.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        // Seeds 1 to 8 run twice through the worths 1, 2, 3, 0.
        const uint32_t w = seed % 4;
        Medicine(m, w);
        PlayerStateSetHealth(10);
        PersonSetIll(0, 1);
        // Cleared in each round because a drink sets it, and a player already treated gets no
        // second drink.
        PersonSetTreated(0, 0);
        RandomSetSeedForTesting(seed);
        const uint32_t gain = MedicineHealthBase(w) + Random(5);
        // Must follow the gain's draw. Worth 0 draws of 2 and worth 2 draws of 4, and only a 0
        // leaves the player ill; worth 3 skips the draw altogether.
        const bool cured = w > 2 || Random(w + 2) != 0;
        RandomSetSeedForTesting(seed);
        ClearMessageTranscript();
        dialog_script::AnswerYes();
        EXPECT_EQ(UseCarriedItem(m), 1u);
        // Health is capped at 200, though these cases stay below it: at most 10 + 50 = 60.
        EXPECT_EQ(PlayerStateGetHealth(), std::min(10 + gain, 200u)) << seed;
        EXPECT_EQ(PersonIsIll(0), cured ? 0u : 1u) << seed;
        EXPECT_EQ(PersonIsTreated(0), 1u);
        EXPECT_EQ(Said(), (std::vector<uint32_t>{512, 514, cured ? 516u : 515u})) << seed;
    }
    // Full health and well: 513, still treated; a no keeps everything.
    PlayerStateSetHealth(200);
    PersonSetIll(0, 0);
    PersonSetTreated(0, 0);
    ClearMessageTranscript();
    dialog_script::AnswerYes();
    // The result tells whether the medicine was taken, not whether it helped: 1 at full health, 0
    // after a no.
    EXPECT_EQ(UseCarriedItem(m), 1u);
    EXPECT_EQ(Said(), (std::vector<uint32_t>{512, 513}));
    EXPECT_EQ(PersonIsTreated(0), 1u);
    PersonSetTreated(0, 0);
    dialog_script::AnswerNo();
    EXPECT_EQ(UseCarriedItem(m), 0u);
    EXPECT_EQ(PersonIsTreated(0), 0u);
    EXPECT_EQ(MessageTranscript().back().textSlots[0], ItemGetName(m));
}

// Worth 3 cures for sure: even where the draw of 5 after the gain is 0.
TEST_F(CarriedItemsTest, AMedicineOfWorthThreeAlwaysCures) {
    const uint32_t m = 165;
    Medicine(m, 3);
    // Looks for a seed whose second draw is 0. By the rule for lower worths, a draw of w + 2 = 5,
    // that seed would leave the player ill, so only the exception for worth 3 can cure here.
    uint32_t seed = 1;
    for (; seed < 100; ++seed) {
        RandomSetSeedForTesting(seed);
        Random(5);  // the gain
        if (Random(5) == 0) break;
    }
    ASSERT_LT(seed, 100u);
    PlayerStateSetHealth(10);
    PersonSetIll(0, 1);
    // Seeded again, since the search has used up the draws.
    RandomSetSeedForTesting(seed);
    ClearMessageTranscript();
    dialog_script::AnswerYes();
    EXPECT_EQ(UseCarriedItem(m), 1u);
    EXPECT_EQ(PersonIsIll(0), 0u) << seed;
    EXPECT_EQ(Said(), (std::vector<uint32_t>{512, 514, 516})) << seed;
}

// RemoveListEntry closes the gap and returns the position to show next. Taking position 1 from 10,
// 11, 12 leaves 10, 12 and returns 1; taking position 2 returns 1 as well, as 2 is now past the
// end.
TEST_F(CarriedItemsTest, TheListAfterALastPiece) {
    struct Case {
        uint32_t count, at, next;
        std::vector<uint16_t> left;
    };
    const Case cases[] = {
        {3, 2, 1, {10, 11}},  // the last position: the new last item
        {3, 1, 1, {10, 12}},  // the middle: the next item takes its place
        {1, 0, 0, {}},
    };
    for (const Case& c : cases) {
        uint16_t ids[4] = {10, 11, 12, 0xFFFF};
        // Cuts the list to the case's length; with a count of 1 only item 10 is left before the
        // end mark.
        ids[c.count] = 0xFFFF;
        EXPECT_EQ(RemoveListEntry(ids, c.count, c.at), c.next) << c.count << " " << c.at;
        EXPECT_EQ(std::vector<uint16_t>(ids, ids + c.count - 1), c.left);
        // The end mark moves down with the items, also when the list becomes empty.
        EXPECT_EQ(ids[c.count - 1], 0xFFFF);
    }
}

TEST_F(CarriedItemsTest, TheDetailShowsTheAppraisedAndTheUnknown) {
    ItemSetAppraised(165, 1);
    theItemDetailWindow.Open(264, 176, 165);
    Repaint(theItemDetailWindow);
    EXPECT_EQ(TextAt(80, 8), ItemGetShownName(165));
    EXPECT_EQ(ColourAt(80, 28), 100);
    // The worth is padded to two columns, so a single digit gets a leading space.
    EXPECT_EQ(TextAt(120, 48), (ItemGetWorth(165) < 10 ? " " : "") + std::to_string(ItemGetWorth(165)));
    // An appraised item's description is the message at twice its id, here 330.
    EXPECT_EQ(MessageTranscript().back().number, 2u * 165);
    ItemSetAppraised(165, 0);
    Repaint(theItemDetailWindow);
    EXPECT_EQ(TextAt(120, 28), std::string(ItemGetClassName(ItemGetClass(165))) + "（？）");
    EXPECT_EQ(TextAt(120, 48), "？");
    EXPECT_EQ(TextAt(8, 80), "详细不明");
}

TEST_F(CarriedItemsTest, DrinkingTheLastOfTheLastItemEndsWith502) {
    ItemSetOwner(165, 0);
    ItemSetCount(165, 1);
    // Makes sure no other item is in use, so that drinking this one empties the list.
    ASSERT_EQ(ListAllItems(IQ_IN_USE, nullptr), 1u);
    PlayerStateSetHealth(100);
    // Only two answers are queued, with no cancel: the emptied list ends the call by itself.
    dialog_script::AnswerControl(256);
    dialog_script::AnswerYes();
    ShowCarriedItems();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(ItemGetCount(165), 0u);
    EXPECT_EQ(MessageTranscript().back().number, 502u);
    EXPECT_FALSE(theItemDetailWindow.IsShown());
    // Treated already: 517 from the player, nothing drunk.
    ItemSetCount(165, 2);
    // The treated mark comes from the drink above, so this half depends on the first.
    dialog_script::AnswerControl(256);
    dialog_script::AnswerCancel();
    ShowCarriedItems();
    EXPECT_EQ(ItemGetCount(165), 2u);
    EXPECT_NE(std::find(Said().begin(), Said().end(), 517u), Said().end());
}

// Pages count from 0 while the window prints them from 1, so page 1 of topic 0 reads 2／2. Topic 4
// has pages 0 to 7, and page 8 gives no entries instead of failing.
TEST_F(CarriedItemsTest, RumourPagesAndTheirFlags) {
    EXPECT_EQ(RumourEntriesOnPage(0, 1), 2u);
    EXPECT_EQ(RumourMessage(0, 1, 0), 528u);
    EXPECT_EQ(RumourMessage(0, 1, 1), 530u);
    EXPECT_EQ(RumourFlag(528), 4u);
    EXPECT_EQ(RumourFlag(530), 5u);
    EXPECT_EQ(RumourEntriesOnPage(4, 7), 4u);
    EXPECT_EQ(RumourEntriesOnPage(4, 8), 0u);
    // Opens the first rumour of that page only; flag 5 stays clear.
    GameStateSetStoryFlag(4, 1);
    theRumourWindow.Open(128, 16);
    dialog_script::AnswerControl(513);
    dialog_script::AnswerCancel();
    StartTextLog();
    ClearMessageTranscript();
    RunModal(window);
    EXPECT_EQ(TextAt(336, 16), "2／2");
    EXPECT_TRUE(theRumourWindow.HasPreviousButton());
    EXPECT_FALSE(theRumourWindow.HasNextButton());
    // Each entry says its even number, then the next odd one if its flag is set. 528 is followed
    // by 529, but 530 by a text without a number, logged as 0xFFFF.
    EXPECT_EQ(Said(), (std::vector<uint32_t>{528, 529, 530, 0xFFFF}));
    EXPECT_EQ(MessageTranscript().back().text, "没有得到情报");
    // "社会": one page, no page buttons; "任务": 1／8.
    dialog_script::AnswerControl(262);
    dialog_script::AnswerCancel();
    RunModal(window);
    EXPECT_FALSE(theRumourWindow.HasPreviousButton());
    EXPECT_FALSE(theRumourWindow.HasNextButton());
    dialog_script::AnswerControl(260);
    dialog_script::AnswerCancel();
    StartTextLog();
    RunModal(window);
    EXPECT_EQ(TextAt(336, 16), "1／8");
    EXPECT_EQ(TextAt(16, 72), "关于任务");
    EXPECT_TRUE(theRumourWindow.HasNextButton());
}

TEST_F(CarriedItemsTest, SpecialWorkShowsTheLearntTechniques) {
    // Story value 104 belongs to the second cell of the first row. The cells left at 0 print
    // question marks in colour 12, and the last row has no second cell at all.
    GameStateSetStoryValue(104, 1);
    theSpecialWorkWindow.Open(172, 152);
    Repaint(theSpecialWorkWindow);
    EXPECT_EQ(TextAt(8, 28), "发展商业");
    EXPECT_EQ(TextAt(80, 28), "？？？？");
    EXPECT_EQ(ColourAt(80, 28), 12);
    EXPECT_EQ(TextAt(152, 28), "自由市集");
    EXPECT_EQ(ColourAt(152, 28), 10);
    EXPECT_EQ(TextAt(80, 128), "？？？？");
    EXPECT_EQ(TextAt(152, 128), "");
}

TEST_F(CarriedItemsTest, TheMissionBoxDaysAndResults) {
    char line[96];
    struct Days {
        uint32_t d;
        const char* text;
    };
    // The stored count runs one ahead of the days shown: 2 prints 1 day, 1 is the last day and 0
    // is overdue. From 13680 on there is no limit.
    for (const Days& c :
         {Days{0, "期限超出"}, Days{1, "期限截止日"}, Days{2, "   1天"}, Days{13679, "13678天"}, Days{13680, "无期限"}})
        EXPECT_STREQ(MissionProgressDaysText(c.d, line, sizeof line), c.text) << c.d;
    // Kind 28: the days kept so far, also under a stand-by order's 0xFFFF days.
    PlayerStateSetMissionValue(0, 30);
    struct Guard {
        uint32_t d;
        const char* text;
    };
    // The days kept are the 30 ordered less those left: 30 - 12 = 18. 0xFFFF exceeds the 30, so it
    // has to read as just begun and not enter the subtraction.
    for (const Guard& c : {Guard{30, "开始守备城池。"}, Guard{12, "守了18天城池。"}, Guard{0, "被任命期间守住了。"},
                           Guard{0xFFFF, "开始守备城池。"}})
        EXPECT_STREQ(MissionResultText(28, 0, c.d, 0, line, sizeof line), c.text) << c.d;
    EXPECT_STREQ(MissionResultText(5, 0, 9, 11, line, sizeof line), "造成很大损失。");
    EXPECT_STREQ(MissionResultText(19, 0, 9, 1500, line, sizeof line), "造成了一点损失。");
    // The fourth argument is the mission's result so far, read by kind; here it counts thousands,
    // so 3 prints 3000.
    EXPECT_STREQ(MissionResultText(12, 0, 9, 3, line, sizeof line), "收成提高了3000石。");
    EXPECT_STREQ(MissionResultText(13, 0, 9, 0, line, sizeof line), "无成果");
    EXPECT_STREQ(MissionResultText(35, 0, 9, 2, line, sizeof line), "对苍岭三骑的２人使了计谋。");
    EXPECT_STREQ(MissionResultText(22, 0, 9, 2, line, sizeof line), "");
    EXPECT_STREQ(MissionResultText(39, 0, 9, 2, line, sizeof line), "无成果");
    // A clan without holdings.
    EXPECT_STREQ(MissionResultText(20, 7, 9, 0, line, sizeof line), "任务不可能完成。");
    ProvinceSetRicePriceIntel(3, 1);
    EXPECT_STREQ(MissionResultText(1, 3, 9, 0, line, sizeof line), "调查结束");
    // The box, and no mission: 504.
    OfficerSetMissionKind(0, 8);
    OfficerSetMissionDaysLeft(0, 5);
    PlayerStateSetMissionValue(0, 900);
    PlayerStateSetMissionValue(1, 1234);
    dialog_script::AnswerCancel();
    StartTextLog();
    ShowMissionProgress();
    EXPECT_EQ(TextAt(8, 28), MissionKindGetName(8));
    EXPECT_EQ(TextAt(104, 76), "   4天");
    EXPECT_EQ(TextAt(8, 124), "以900贯卖出。");
    EXPECT_FALSE(theMissionProgressWindow.HasButton());
    // 255 means no mission. No answer is queued, as only the message comes and no box waits.
    OfficerSetMissionKind(0, 255);
    ShowMissionProgress();
    EXPECT_EQ(MessageTranscript().back().number, 504u);
}

}  // namespace
