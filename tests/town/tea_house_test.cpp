/*
 * Plays whole visits to the tea house and checks what they leave in the world. Each test sets up
 * the master's acquaintance and intimacy, queues the player's answers, then calls SceneTeaHouse,
 * which takes the answers in order as its menus and lists come up. So the queue has to be complete
 * before the call and match the questions one for one. Afterwards the tests compare message
 * numbers, money, intimacy, item records and the next scene. A second visit inside a test needs
 * Enter again, because the first one ends with the scene set to the town.
 */
#include "town/tea_house.h"

#include <gtest/gtest.h>

#include "engine/random.h"
#include "shell/dialog_script.h"
#include "tests/town/market_fixture.h"
#include "town/items.h"
#include "town/scene_frame.h"
#include "town/trade_rules.h"
#include "world/item.h"
#include "world/player_state.h"

namespace {

constexpr uint32_t kCheapUtensil = 30;   // worth 0, the shop's
constexpr uint32_t kPlayerUtensil = 40;  // worth 3, the player's
constexpr uint32_t kArtGoods = 45;       // the player's, unappraised
constexpr uint32_t kArtTreasure = 50;    // the player's, unappraised

// Starts every test from an acquainted master at intimacy 50, with tea skill 0 and arithmetic 1,
// so prices and the number of pleas are known. Enter comes last; a test that changes these values
// does so before it calls SceneTeaHouse.
class TeaHouse : public MarketTest {
protected:
    void SetUp() override {
        MarketTest::SetUp();
        PersonSetRank(0, RANK_FOOT_GENERAL);  // tea-house rank level 1
        PersonSetAcquainted(TEA_MASTER, 1);
        PersonSetIntimacy(TEA_MASTER, 50);
        OfficerSetArithmeticSkill(0, 1);
        OfficerSetTeaCeremonySkill(0, 0);
        Enter(SCENE_TEA_HOUSE);
    }
};

// Undoes the fixture's acquaintance. The whole message list is compared, so an extra or reordered
// line fails too, and the introduction alone lifts intimacy from 0 to 1.
TEST_F(TeaHouse, FirstVisitIntroducesTheMaster) {
    PersonSetAcquainted(TEA_MASTER, 0);
    PersonSetIntimacy(TEA_MASTER, 0);
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneTeaHouse();
    EXPECT_EQ(Lines(), (std::vector<uint32_t>{0, 1, 5, 6, 7, 14}));  // 3r + 2.. at level 1
    EXPECT_TRUE(PersonIsAcquainted(TEA_MASTER));
    EXPECT_EQ(PersonGetIntimacy(TEA_MASTER), 1u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));
}

// Buys two of the cheapest utensil with one plea, then sells one back.
TEST_F(TeaHouse, BuyWithAPleaAndSellBack) {
    const uint32_t unit = TeaHouseBuyPrice(kCheapUtensil);
    ASSERT_EQ(unit, ItemGetPrice(kCheapUtensil) * 2);  // intimacy 50: 200 %
    // A plea succeeds by chance, so the generator is seeded for a success here; the failing test
    // below passes false for the opposite outcome.
    SeedFirstChance(70, true);
    dialog_script::AnswerRow(0);                  // the master
    dialog_script::AnswerRow(0);                  // "购买茶具"
    dialog_script::AnswerControl(kItemListOkId);  // the cheapest
    dialog_script::AnswerNumber(2);
    dialog_script::AnswerRow(0);                  // "杀价": one plea at arithmetic 1
    dialog_script::AnswerRow(0);                  // the last offer: "成交"
    dialog_script::AnswerCancel();                // no further purchase
    dialog_script::AnswerRow(1);                  // "卖出茶具"
    dialog_script::AnswerControl(kItemListOkId);  // the cheapest to sell: the new one
    dialog_script::AnswerNumber(1);
    dialog_script::AnswerRow(1);    // "成交" at once
    dialog_script::AnswerCancel();  // no further sale
    dialog_script::AnswerCancel();  // the menu
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneTeaHouse();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    // The plea takes a tenth off the total, not off each unit. At a unit price of 120, two cost
    // 240 and 240 * 9 / 10 = 216 is paid; multiplying first keeps the integer division from losing
    // more than the last fraction.
    const uint32_t paid = unit * 2 * 9 / 10;
    const uint32_t got = TeaHouseSellPrice(kCheapUtensil);
    EXPECT_EQ(PlayerStateGetMoney(), 10000 - paid + got);
    // Two bought and one sold leave one. The mask keeps only the count bits of the value, and the
    // owner stays 255, nobody, because such goods are held by count.
    EXPECT_EQ(ItemGetCount(kCheapUtensil) & ITEM_MASK_COUNT, 1u);
    EXPECT_EQ(ItemGetOwner(kCheapUtensil), 255u);
    EXPECT_EQ(PlayerStateGetSkillProgress(SKILL_TEA_CEREMONY), 2u);
    // v = paid / 10 = 21: + 1; the sale's v = 6: + 0 or 1.
    EXPECT_GE(PersonGetIntimacy(TEA_MASTER), 51u);
    EXPECT_LE(PersonGetIntimacy(TEA_MASTER), 52u);
    for (uint32_t n : {35u, 106u, 107u, 38u, 108u, 39u, 42u, 47u, 111u, 48u}) EXPECT_TRUE(WasSaid(n)) << n;
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));
}

TEST_F(TeaHouse, AFailedPleaOffendsTheMasterAndEndsTheVisit) {
    // Close enough to the floor that the full loss would pass it, so the test sees the floor and
    // not just the subtraction.
    PersonSetIntimacy(TEA_MASTER, 7);
    SeedFirstChance(70, false);
    dialog_script::AnswerRow(0);
    dialog_script::AnswerRow(0);
    dialog_script::AnswerControl(kItemListOkId);
    dialog_script::AnswerNumber(1);
    // No leave answer follows: the offended master ends the visit himself, and the scene must
    // reach the town without asking anything more.
    dialog_script::AnswerRow(0);  // "杀价" fails
    SceneTeaHouse();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_TRUE(WasSaid(110));
    EXPECT_EQ(PersonGetIntimacy(TEA_MASTER), 5u);  // 7 - 5 is raised to 5
    EXPECT_EQ(PlayerStateGetMoney(), 10000u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));
}

TEST_F(TeaHouse, AppraisalIsFreeFromNinetyAndStillRaisesIntimacy) {
    PersonSetIntimacy(TEA_MASTER, 90);
    ASSERT_FALSE(ItemIsAppraised(kArtGoods));
    ASSERT_FALSE(ItemIsAppraised(kArtTreasure));
    dialog_script::AnswerRow(0);
    dialog_script::AnswerRow(2);  // "鉴定艺术品"
    dialog_script::AnswerControl(kItemListOkId);
    dialog_script::AnswerNo();
    dialog_script::AnswerCancel();
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneTeaHouse();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    // The test does not assume which item the list puts first, only that exactly one of them was
    // appraised. The second visit then takes the other, which is why both are appraised at the
    // end.
    EXPECT_NE(ItemIsAppraised(kArtGoods), ItemIsAppraised(kArtTreasure));  // one of the two
    EXPECT_EQ(PlayerStateGetMoney(), 10000u);
    EXPECT_EQ(PersonGetIntimacy(TEA_MASTER), 92u);
    EXPECT_TRUE(WasSaid(50));
    EXPECT_TRUE(WasSaid(63));

    // Paid below 90: 100 units.
    PersonSetIntimacy(TEA_MASTER, 40);
    Enter(SCENE_TEA_HOUSE);
    dialog_script::AnswerRow(0);
    dialog_script::AnswerRow(2);
    dialog_script::AnswerControl(kItemListOkId);
    dialog_script::AnswerNo();
    dialog_script::AnswerCancel();
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneTeaHouse();
    EXPECT_TRUE(ItemIsAppraised(kArtGoods) && ItemIsAppraised(kArtTreasure));
    EXPECT_EQ(PlayerStateGetMoney(), 9900u);
    EXPECT_EQ(PersonGetIntimacy(TEA_MASTER), 42u);
    EXPECT_TRUE(WasSaid(52));
}

// The lesson runs until the skill rises from 0 to 1, which puts its progress back to 0. Intimacy
// gains 10 on the fixture's 50.
TEST_F(TeaHouse, ALessonUntilLearntWithTheUtensilBrought) {
    OfficerSetDiplomacy(0, 9);
    dialog_script::AnswerRow(0);
    dialog_script::AnswerRow(3);  // "学习茶道"
    dialog_script::AnswerRow(1);  // "直到学会技能为止"
    dialog_script::AnswerYes();
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneTeaHouse();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(OfficerGetTeaCeremonySkill(0), 1u);
    EXPECT_EQ(PlayerStateGetSkillProgress(SKILL_TEA_CEREMONY), 0u);
    EXPECT_EQ(PlayerStateGetLessonSkill(), 255u);
    EXPECT_EQ(GameStateGetWorkPhase(), uint32_t(WORK_PHASE_NONE));
    EXPECT_EQ(PersonGetIntimacy(TEA_MASTER), 60u);
    // The length of the lesson varies, so only a bound is checked: 11 days leave 9989 and 15 leave
    // 9985, both under 9990.
    EXPECT_LT(PlayerStateGetMoney(), 10000u - 10);   // a day's fee of 1, 11-15 days
    EXPECT_EQ(PlayerItemCount(kPlayerUtensil), 1u);  // the utensil is kept
    for (uint32_t n : {65u, 112u, 75u, 81u, 82u, 86u, 85u, 24u}) EXPECT_TRUE(WasSaid(n)) << n;
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));
}

}  // namespace
