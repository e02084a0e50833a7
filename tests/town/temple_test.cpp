/*
 * Plays visits to the temple, where the priest appraises books and teaches etiquette, and checks
 * the fees, the skill progress and the lines said. Answers are queued first and SceneTemple then
 * takes them in order; an empty queue afterwards shows that it asked exactly the expected
 * questions. Many lines are numbered from the politeness level, so the tests add p to a base
 * number.
 */
#include "town/temple.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/town/market_fixture.h"
#include "town/facility_helpers.h"
#include "town/items.h"
#include "town/scene_frame.h"
#include "town/trade_rules.h"
#include "world/item.h"

namespace {

constexpr uint32_t kBookTreasure = 68;  // the player's, unappraised
constexpr uint32_t kBookGoods = 73;     // the player's, unappraised
constexpr uint32_t kTextbook = 84;      // the player's general book, worth 2

class Temple : public MarketTest {
protected:
    void SetUp() override {
        MarketTest::SetUp();
        OfficerSetEtiquetteSkill(0, 0);
        OfficerSetDiplomacy(0, 9);
        Enter(SCENE_TEMPLE);
        p = PolitenessLevel();
    }
    // Read once, after Enter. The last test changes the etiquette skill between visits and goes on
    // using this value, so its message checks need the level to stay the same.
    uint32_t p = 0;
};

TEST_F(Temple, EachAppraisalCostsOneHundredAndACancelStillAsksToGoOn) {
    ASSERT_FALSE(ItemIsAppraised(kBookTreasure));
    ASSERT_FALSE(ItemIsAppraised(kBookGoods));
    dialog_script::AnswerRow(0);                  // the priest
    dialog_script::AnswerRow(0);                  // "鉴定书籍"
    dialog_script::AnswerControl(kItemListOkId);  // one of the two
    dialog_script::AnswerYes();                   // another
    dialog_script::AnswerCancel();                // the picker: nothing charged
    dialog_script::AnswerNo();                    // still asked; no
    dialog_script::AnswerCancel();                // the menu
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneTemple();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_NE(ItemIsAppraised(kBookTreasure), ItemIsAppraised(kBookGoods));
    EXPECT_EQ(PlayerStateGetMoney(), 9900u);
    const std::vector<uint32_t> lines = Lines();
    // Counted, since WasSaid would be content with one: the line is due after the appraisal and
    // again after the cancelled pick.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), p + 65), 2);
    EXPECT_TRUE(WasSaid(p + 34));
    EXPECT_TRUE(WasSaid(p + 69));
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));
}

TEST_F(Temple, AnEtiquetteLessonOfThreeDaysKeepsTheTextbook) {
    dialog_script::AnswerRow(0);
    dialog_script::AnswerRow(1);  // "学习礼法"
    dialog_script::AnswerRow(0);  // "指定天数"
    dialog_script::AnswerNumber(3);
    dialog_script::AnswerYes();
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneTemple();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(PlayerStateGetMoney(), 9997u);  // three days at 1
    EXPECT_EQ(OfficerGetEtiquetteSkill(0), 0u);
    // Three days at the lowest gain make 3 * 7 = 21, and at most 27; that is not enough to raise
    // the skill, which stays at 0.
    EXPECT_GE(PlayerStateGetSkillProgress(SKILL_ETIQUETTE), 21u);  // 7-9 a day
    EXPECT_EQ(PlayerItemCount(kTextbook), 1u);
    EXPECT_EQ(GameStateGetWorkPhase(), uint32_t(WORK_PHASE_NONE));
    EXPECT_EQ(PlayerStateGetLessonSkill(), 255u);
    for (uint32_t n : {143u, 144u, p + 80, p + 84, p + 88, p + 92, p + 69, p + 4}) EXPECT_TRUE(WasSaid(n)) << n;
}

// Three visits with no book, a good enough one and one too poor. The worth needed is one above the
// skill level: at level 1 the textbook's 2 is enough, at level 2 it falls short of 3. Money stays
// at 10000 throughout.
TEST_F(Temple, NoLessonWithoutAGeneralBookWhateverTheMoney) {
    ItemSetCount(kTextbook, 0);
    ItemSetAppraised(kTextbook, 1);
    dialog_script::AnswerRow(0);
    dialog_script::AnswerRow(1);
    dialog_script::AnswerCancel();
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneTemple();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_TRUE(WasSaid(p + 127));
    EXPECT_TRUE(WasSaid(131));
    EXPECT_EQ(PlayerStateGetMoney(), 10000u);

    // At level 1 the book must be worth 2 or more: the worth-2 textbook will do.
    OfficerSetEtiquetteSkill(0, 1);
    ItemSetCount(kTextbook, 1);
    ItemSetAppraised(kTextbook, 1);
    Enter(SCENE_TEMPLE);
    dialog_script::AnswerRow(0);
    dialog_script::AnswerRow(1);
    // This visit takes one cancel more than the others, because an accepted book opens the lesson
    // menu on top of the priest's own.
    dialog_script::AnswerCancel();  // the lesson menu
    dialog_script::AnswerCancel();
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneTemple();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_TRUE(WasSaid(p + 80));
    EXPECT_FALSE(WasSaid(p + 132));

    // At level 2 it must be worth 3 or more: the textbook is refused.
    OfficerSetEtiquetteSkill(0, 2);
    Enter(SCENE_TEMPLE);
    dialog_script::AnswerRow(0);
    dialog_script::AnswerRow(1);
    dialog_script::AnswerCancel();
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneTemple();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_TRUE(WasSaid(p + 137));
    EXPECT_TRUE(WasSaid(141));
    // The visit before did say this line, so the check relies on the messages starting afresh for
    // the third visit.
    EXPECT_FALSE(WasSaid(p + 80));
    EXPECT_EQ(PlayerStateGetMoney(), 10000u);
}

}  // namespace
