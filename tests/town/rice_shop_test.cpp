/*
 * Checks the rice market in two layers: first the offer, haggle and appraisal rules by number,
 * then whole dialogues against the province, the player's order and the message log. A dialogue
 * test sets the order and the price, queues its answers, and only then calls the menu or the
 * trade, which takes the answers in that sequence. Order kind 8 sells rice and kind 7 buys it.
 * Mission value 0 holds the money and value 1 the rice, so a trade turns one into the other.
 */
#include "town/rice_shop.h"

#include <gtest/gtest.h>

#include "engine/helpers.h"
#include "tests/town/shop_fixture.h"
#include "town/facility_helpers.h"
#include "world/province.h"

namespace {

constexpr uint32_t kSection = 1;

// A sale starts at 70 percent of the price and gains 3 points with each haggle step; a purchase
// starts at the full price and loses 3. Offers are per 100 rice and the divisions round down:
// buying at 50 after one step gives 48, and 5000 money then gets 10416 rice. At a price of 1 the
// same rounding makes the offer 0.
TEST(RiceRules, OffersAndAmounts) {
    EXPECT_EQ(RiceSellingOffer(100, 0), 70u);
    EXPECT_EQ(MulDiv(1000, RiceSellingOffer(100, 0), 100), 700u);
    EXPECT_EQ(RiceSellingOffer(100, 1), 73u);
    EXPECT_EQ(MulDiv(1000, RiceSellingOffer(100, 1), 100), 730u);
    EXPECT_EQ(RiceSellingOffer(100, 3), 79u);
    EXPECT_EQ(RiceBuyingOffer(50, 0), 50u);
    EXPECT_EQ(MulDiv(5000, 100, RiceBuyingOffer(50, 0)), 10000u);
    EXPECT_EQ(RiceBuyingOffer(50, 1), 48u);
    EXPECT_EQ(MulDiv(5000, 100, RiceBuyingOffer(50, 1)), 10416u);
    EXPECT_EQ(RiceBuyingOffer(100, 3), 91u);
    EXPECT_EQ(RiceSellingOffer(1, 0), 0u);
    EXPECT_EQ(RiceBuyingOffer(1, 1), 0u);
}

// The chance is 60 plus 10 for each skill level, less 10 for each step already won. The last step
// open to a level therefore stands at 70: level 3 goes 90, 80, 70.
TEST(RiceRules, HaggleChances) {
    EXPECT_EQ(RiceHaggleChance(1, 0), 70u);
    EXPECT_EQ(RiceHaggleChance(2, 0), 80u);
    EXPECT_EQ(RiceHaggleChance(2, 1), 70u);
    EXPECT_EQ(RiceHaggleChance(3, 0), 90u);
    EXPECT_EQ(RiceHaggleChance(3, 1), 80u);
    EXPECT_EQ(RiceHaggleChance(3, 2), 70u);
}

// Cases sit on both sides of the limits. When selling, the limit itself falls on the lower side:
// at level 3 with b 50, 101 gives 14 and 100 gives 15. When buying, the scale is turned round and
// a low q gets the first comment.
TEST(RiceRules, AppraisalComment) {
    struct Case {
        bool selling;
        uint32_t level, q, b, message;
    } cases[] = {
        {true, 0, 90, 50, RICE_NO_COMMENT},
        {true, 2, 90, 0, RICE_NO_COMMENT},
        {true, 1, 51, 50, 8},
        {true, 1, 50, 50, 9},
        {true, 2, 76, 50, 10},
        {true, 2, 75, 50, 11},
        {true, 2, 50, 50, 12},
        {true, 2, 49, 50, 13},
        {true, 3, 101, 50, 14},
        {true, 3, 100, 50, 15},
        {true, 3, 75, 50, 16},
        {true, 3, 60, 50, 17},
        {true, 3, 50, 50, 18},
        {true, 3, 49, 50, 19},
        {false, 1, 50, 50, 9},
        {false, 1, 49, 50, 8},
        {false, 2, 34, 50, 33},
        {false, 2, 35, 50, 34},
        {false, 2, 50, 50, 9},
        {false, 2, 51, 50, 13},
        {false, 3, 19, 50, 35},
        {false, 3, 20, 50, 36},
        {false, 3, 39, 50, 37},
        {false, 3, 40, 50, 38},
        {false, 3, 50, 50, 18},
        {false, 3, 51, 50, 19},
        // The thresholds are whole: 8 × 3 / 10 = 2 and 7 × 3 / 10 = 2.
        {false, 3, 1, 3, 37},
        {false, 2, 2, 3, 34},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RiceAppraisalComment(c.selling, c.level, c.q, c.b), c.message)
            << c.selling << " A " << c.level << " q " << c.q << " b " << c.b;
}

class RiceShop : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        SetUpPlace(SCENE_RICE_SHOP);
        ProvinceSetRiceSupply(kProvince, 100);
        ProvinceSetRicePriceIntel(kProvince, 0);
    }
    // Overwrites all five values, so a loop can call it again for each case. It leaves the day's
    // traded mark alone.
    static void Order(uint32_t kind, int32_t money, int32_t rice, uint32_t arithmetic, uint32_t price) {
        OfficerSetMissionKind(0, kind);
        PlayerStateSetMissionValue(0, money);
        PlayerStateSetMissionValue(1, rice);
        OfficerSetArithmeticSkill(0, arithmetic);
        ProvinceSetRicePrice(kProvince, price);
    }
};

// At skill 0 the offer stays at 70 percent, so 1000 rice at 100 brings 700, and the mission result
// keeps the rate of 70. The sale also adds one to the supply and one to the arithmetic progress.
// The second 53 is the menu coming back, which the last answer cancels.
TEST_F(RiceShop, SellsTheOrdersRiceAtTheFirstOffer) {
    Order(8, 0, 1000, 0, 100);
    PlayerStateSetSkillProgress(SKILL_ARITHMETIC, 96);
    dialog_script::AnswerRow(0);  // "卖出军粮"
    dialog_script::AnswerRow(0);  // "成交": level 0 cannot haggle
    dialog_script::AnswerCancel();
    RiceShopMenu(0);
    EXPECT_EQ(Said(kSection), (std::vector<uint32_t>{53, 4, 7, 54, 27, 53}));
    EXPECT_EQ(Entry(kSection, 7)->numberSlots[1], 700);
    EXPECT_EQ(PlayerStateGetMissionValue(0), 700);
    EXPECT_EQ(PlayerStateGetMissionValue(1), 0);
    EXPECT_EQ(ProvinceGetRiceSupply(kProvince), 101u);
    EXPECT_EQ(ProvinceIsRiceTraded(kProvince), 1u);
    EXPECT_EQ(ProvinceGetRicePriceIntel(kProvince), 3u);
    EXPECT_EQ(OfficerGetMissionResult(0), 70u);
    EXPECT_EQ(PlayerStateGetSkillProgress(SKILL_ARITHMETIC), 97u);
    // The same day: refused, nothing changes.
    ClearMessageTranscript();
    // With 500 rice in hand again, only the day's traded mark stands in the way of a sale.
    PlayerStateSetMissionValue(0, 0);
    PlayerStateSetMissionValue(1, 500);
    dialog_script::AnswerRow(0);
    dialog_script::AnswerCancel();
    RiceShopMenu(0);
    EXPECT_EQ(Said(kSection), (std::vector<uint32_t>{53, 4, 5, 53}));
    EXPECT_EQ(PlayerStateGetMissionValue(1), 500);
}

TEST_F(RiceShop, AHaggleRaisesTheOffer) {
    Order(8, 0, 1000, 1, 100);
    // A result of 70 is already there; the closing rate of 73 has to replace it.
    OfficerSetMissionResult(0, 70);
    // The percentage must be the one the haggle rolls against, here level 1 at step 0. After the
    // win row 0 changes from haggling to closing, so the same answer means two things.
    SeedChance(70, true);
    dialog_script::AnswerRow(0);  // "杀价"
    dialog_script::AnswerRow(0);  // "成交" at step 1, the last
    EXPECT_TRUE(SellArmyRice(kProvince));
    EXPECT_EQ(Said(kSection), (std::vector<uint32_t>{4, 7, 9, 54, 21, 8, 22, 27}));
    EXPECT_EQ(Entry(kSection, 21)->numberSlots[0], 730);
    EXPECT_EQ(PlayerStateGetMissionValue(0), 730);
    EXPECT_EQ(OfficerGetMissionResult(0), 73u);
}

// A lost haggle returns false and leaves the money untouched, yet it uses up the day just as a
// finished deal does.
TEST_F(RiceShop, ARefusedHaggleEndsTradingForTheDay) {
    Order(7, 5000, 0, 2, 50);
    SeedChance(80, false);
    dialog_script::AnswerRow(0);  // "杀价"
    EXPECT_FALSE(BuyArmyRice(kProvince));
    EXPECT_EQ(Said(kSection), (std::vector<uint32_t>{31, 32, 54, 30}));
    EXPECT_EQ(Entry(kSection, 32)->numberSlots[1], 10000);
    EXPECT_EQ(PlayerStateGetMissionValue(0), 5000);
    EXPECT_EQ(ProvinceIsRiceTraded(kProvince), 1u);
}

// The purchase stops at 100,000 rice while the whole 5000 is paid, and the supply ends at 0.
// Message 52 takes the place of the usual 32, and row 0 closes the deal at once in spite of skill
// level 3.
TEST_F(RiceShop, BuyingPastTheLimitIsCapped) {
    Order(7, 5000, 0, 3, 1);  // 500,000 rice at 1 per 100
    ProvinceSetRiceSupply(kProvince, 3);
    dialog_script::AnswerRow(0);  // "成交"
    EXPECT_TRUE(BuyArmyRice(kProvince));
    EXPECT_EQ(Said(kSection), (std::vector<uint32_t>{31, 52, 44, 45}));
    EXPECT_EQ(PlayerStateGetMissionValue(1), 100000);
    EXPECT_EQ(PlayerStateGetMissionValue(0), 0);
    EXPECT_EQ(ProvinceGetRiceSupply(kProvince), 0u);
}

// An offer of 0 would divide by zero when buying and give the rice away when selling, so the trade
// ends with message 55. Unlike a lost haggle it returns true and does not use up the day.
TEST_F(RiceShop, AZeroOfferIsNoDeal) {
    struct Case {
        uint32_t kind;
        int32_t money, rice;
        uint32_t price;
        bool haggle;
    } cases[] = {
        {7, 500, 0, 0, false},  // buying at 0
        {7, 500, 0, 1, true},   // buying at 1, haggled to 0
        {8, 0, 500, 1, false},  // selling at 1: 70 % is 0
    };
    for (const Case& c : cases) {
        ClearMessageTranscript();
        ProvinceSetRiceTraded(kProvince, 0);
        Order(c.kind, c.money, c.rice, 1, c.price);
        if (c.haggle) {
            SeedChance(70, true);
            dialog_script::AnswerRow(0);  // "杀价"
        }
        EXPECT_TRUE(c.kind == 7 ? BuyArmyRice(kProvince) : SellArmyRice(kProvince));
        EXPECT_TRUE(WasSaid(kSection, 55)) << c.price;
        EXPECT_FALSE(WasSaid(kSection, 44) || WasSaid(kSection, 27));
        EXPECT_EQ(PlayerStateGetMissionValue(0), c.money);
        EXPECT_EQ(PlayerStateGetMissionValue(1), c.rice);
        EXPECT_EQ(ProvinceIsRiceTraded(kProvince), 0u);
        EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    }
}

// Message 48 follows 47 only on the first survey, while the intelligence is 0. That survey raises
// it to 3, so the second one goes without it.
TEST_F(RiceShop, SurveyWithoutAnOrder) {
    ProvinceSetRicePrice(kProvince, 80);
    OfficerSetMissionKind(0, 1);
    OfficerSetMissionTarget(0, kProvince);
    dialog_script::AnswerRow(0);    // "调查米市", the only entry
    dialog_script::AnswerCancel();  // the rice market's table
    dialog_script::AnswerRow(0);    // again: the intelligence is no longer 0
    dialog_script::AnswerCancel();
    dialog_script::AnswerCancel();
    RiceShopMenu(0);
    EXPECT_EQ(Said(kSection), (std::vector<uint32_t>{53, 47, 48, 53, 47, 53}));
    EXPECT_EQ(Entry(kSection, 47)->numberSlots[0], 80);
    EXPECT_EQ(ProvinceGetRicePriceIntel(kProvince), 3u);
}

// The first greeting adds 56 and 58 and leaves story value 102 at 1; with the same rank and skills
// the second is the plain greeting again.
TEST_F(RiceShop, TheTechniqueIsShownOnce) {
    PersonSetRank(0, 3);
    OfficerSetDevelopmentSkill(0, 2);
    OfficerSetArithmeticSkill(0, 1);
    RiceShopGreeting();
    RiceShopGreeting();
    EXPECT_EQ(Said(kSection), (std::vector<uint32_t>{PolitenessLevel(), 56, 58, PolitenessLevel()}));
    EXPECT_EQ(GameStateGetStoryValue(102), 1u);
}

}  // namespace
