#include "town/merchant.h"

#include <gtest/gtest.h>

#include "tests/town/market_fixture.h"
#include "town/facility_helpers.h"
#include "town/items.h"
#include "town/merchant_rules.h"
#include "town/scene_frame.h"
#include "town/trade_rules.h"
#include "world/item.h"

namespace {

class Merchant : public MarketTest {
protected:
    void SetUp() override {
        MarketTest::SetUp();
        PersonSetRank(0, RANK_FOOT_GENERAL);
        OfficerSetArithmeticSkill(0, 0);
        Enter(SCENE_MERCHANT);
    }
    // What the player holds of every item.
    static std::vector<uint32_t> Holdings() {
        std::vector<uint32_t> held;
        for (uint32_t i = 0; i < ITEM_COUNT; ++i) held.push_back(PlayerItemCount(i));
        return held;
    }
};

// Arithmetic 0: the last offer alone. Buys one of the cheapest goods, then
// sells it back when it is all he has to sell.
TEST_F(Merchant, BuyAtTheFirstPriceAndSellBack) {
    ASSERT_EQ(IsMerchantTown(), 0u);
    for (uint32_t i = 0; i < ITEM_COUNT; ++i)
        if (PlayerItemCount(i) > 0 && ItemIsAppraised(i)) ItemSetCount(i, 0);
    const std::vector<uint32_t> before = Holdings();
    PlayerStateSetSkillProgress(SKILL_ARITHMETIC, 96);
    dialog_script::AnswerRow(0);                  // the merchant
    dialog_script::AnswerRow(0);                  // "购买物品"
    dialog_script::AnswerControl(kItemListOkId);  // the cheapest
    dialog_script::AnswerNumber(1);
    dialog_script::AnswerRow(0);                  // "成交"
    dialog_script::AnswerCancel();                // nothing more
    dialog_script::AnswerRow(1);                  // "卖出物品"
    dialog_script::AnswerControl(kItemListOkId);  // the one thing he has
    dialog_script::AnswerRow(0);                  // "成交"
    dialog_script::AnswerCancel();                // the menu
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneMerchant();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(Holdings(), before);
    // The transcript names the unit price quoted; the purse moved by it and back by half the base.
    const MessageTranscriptEntry* quote = nullptr;
    for (const MessageTranscriptEntry& e : MessageTranscript())
        if (e.section == SCENE_MERCHANT && e.number == PoliteMessage(76, 73)) quote = &e;
    ASSERT_NE(quote, nullptr);
    EXPECT_EQ(quote->speaker, 259u);  // the town's merchant
    uint32_t bought = ITEM_NONE;
    for (uint32_t i = 0; i < ITEM_COUNT && bought == ITEM_NONE; ++i) {
        char money[24];
        FormatMoney(MerchantSellPrice(i), money);
        if (MerchantOffers(i, GameStateGetCurrentTown(), GameStateGetMonth()) &&
            PlayerStateGetMoney() == 10000 - MerchantSellPrice(i) + MerchantBuyPrice(i) &&
            quote->text.find(money) != std::string::npos)
            bought = i;
    }
    ASSERT_NE(bought, ITEM_NONE) << quote->text;
    // + 1 bought, + 1 sold: neither passes 97, so no trade finishes a lesson.
    EXPECT_EQ(PlayerStateGetSkillProgress(SKILL_ARITHMETIC), 97u);
    const uint32_t p = PolitenessLevel();
    EXPECT_TRUE(WasSaid(PoliteMessage(68, 65)));
    EXPECT_TRUE(WasSaid(PoliteMessage(76, 73)));
    EXPECT_TRUE(WasSaid(90));
    EXPECT_TRUE(WasSaid(12 + p));
    EXPECT_TRUE(WasSaid(146));
    EXPECT_TRUE(WasSaid(PoliteMessage(150, 147)));  // nothing more to sell
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));
}

TEST_F(Merchant, ASaleThatWouldPassTheMoneyCeilingIsRefused) {
    for (uint32_t i = 0; i < ITEM_COUNT; ++i)
        if (PlayerItemCount(i) > 0) ItemSetCount(i, 0);
    uint32_t item = 0;
    while (ItemGetClass(item) == ITEM_DRINK || ItemGetClass(item) == ITEM_MEDICINE || MerchantBuyPrice(item) < 2)
        ++item;
    ItemTransfer(item, 0, 1);
    ItemSetAppraised(item, 1);
    const uint32_t money = PLAYER_MONEY_MAX - MerchantBuyPrice(item) + 1;
    PlayerStateSetMoney(money);
    dialog_script::AnswerRow(0);                  // the merchant
    dialog_script::AnswerRow(1);                  // "卖出物品"
    dialog_script::AnswerControl(kItemListOkId);  // the one thing he has
    dialog_script::AnswerRow(0);                  // "成交": one kan too many for the purse
    dialog_script::AnswerCancel();                // the menu
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneMerchant();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(PlayerStateGetMoney(), money);
    EXPECT_EQ(PlayerItemCount(item), 1u);
    EXPECT_TRUE(WasSaid(333));
    EXPECT_FALSE(WasSaid(146));
}

TEST_F(Merchant, AnOrdinaryMerchantDoesNotTeachTheThirdLevel) {
    OfficerSetArithmeticSkill(0, 2);
    OfficerSetDomestic(0, 9);
    dialog_script::AnswerRow(0);
    dialog_script::AnswerRow(3);  // "学习算术"
    dialog_script::AnswerCancel();
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneMerchant();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    const uint32_t p = PolitenessLevel();
    EXPECT_TRUE(WasSaid(229));
    EXPECT_TRUE(WasSaid(235 + p));
    EXPECT_TRUE(WasSaid(239 + p));
    EXPECT_EQ(PlayerStateGetMoney(), 10000u);
    EXPECT_EQ(OfficerGetArithmeticSkill(0), 2u);
}

// At a great merchant with intimacy 99 guns cost 46; a budget of 4,600 buys
// 100 at the first price, and a second visit on the same order is refused.
TEST_F(Merchant, GunsAtAGreatMerchantOncePerOrder) {
    GameStateSetCurrentTown(MERCHANT_TOWN_WEST);
    ASSERT_EQ(TownMerchant(), 247u);
    PersonSetAcquainted(247, 1);
    PersonSetIntimacy(247, 99);
    OfficerSetMissionKind(0, 10);
    OfficerSetMissionResult(0, 0);
    PlayerStateSetMissionValue(0, 4600);
    PlayerStateClearHoldingWorked();
    dialog_script::AnswerRow(0);
    dialog_script::AnswerRow(3);  // "购买洋枪"
    dialog_script::AnswerRow(0);  // the last offer: "成交"
    dialog_script::AnswerCancel();
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneMerchant();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(OfficerGetMissionResult(0), 100u);
    EXPECT_EQ(PlayerStateGetMissionValue(0), 0);
    EXPECT_TRUE(PlayerStateIsHoldingWorked(MERCHANT_TOWN_WEST));
    EXPECT_EQ(PersonGetIntimacy(247), 99u);
    const uint32_t tier = RankTier();
    EXPECT_TRUE(WasSaid(206 + tier));
    EXPECT_TRUE(WasSaid(225 + tier));

    Enter(SCENE_MERCHANT);
    PlayerStateSetMissionValue(0, 4600);
    dialog_script::AnswerRow(0);
    dialog_script::AnswerRow(3);
    dialog_script::AnswerCancel();
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneMerchant();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_TRUE(WasSaid(308 + tier));
    EXPECT_FALSE(WasSaid(206 + tier));
    EXPECT_EQ(OfficerGetMissionResult(0), 100u);
}

}  // namespace
