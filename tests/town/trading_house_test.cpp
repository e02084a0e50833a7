#include "town/trading_house.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/world/map_fixture.h"
#include "town/items.h"
#include "world/game_state.h"

namespace {

// Item i of a class, sub-kind, worth and price, appraised or not, unowned.
void MakeItem(uint32_t i, uint32_t itemClass, uint32_t subKind, uint32_t worth, uint32_t price, bool appraised) {
    uint8_t* r = ItemRecord(i);
    r[ITEM_OFF_OWNER] = PERSON_NONE;
    r[ITEM_OFF_BITS] = static_cast<uint8_t>(worth | subKind << 3 | itemClass << 5);
    r[ITEM_OFF_COUNT] = appraised ? ITEM_MASK_APPRAISED : 0;
    r[ITEM_OFF_PRICE] = static_cast<uint8_t>(price);
    r[ITEM_OFF_PRICE + 1] = static_cast<uint8_t>(price >> 8);
}

using TradingHouseRules = WorldFixture;

TEST(TradingHousePrices, AskedAndPaid) {
    EXPECT_EQ(TradingHouseAsks(100, 3, true, 100), 200u);
    EXPECT_EQ(TradingHouseAsks(100, 2, false, 100), 230u);
    EXPECT_EQ(TradingHouseAsks(100, 2, false, 250), 230u);  // unappraised: the commerce does not count
    EXPECT_EQ(TradingHouseAsks(100, 0, true, 250), 140u);
    EXPECT_EQ(TradingHousePays(100, ITEM_FOREIGN, KIND_FOREIGN_GOODS), 25u);
    EXPECT_EQ(TradingHousePays(100, ITEM_DRINK, KIND_WINE), 25u);
    EXPECT_EQ(TradingHousePays(100, ITEM_DRINK, KIND_FINE_SAKE), 66u);
    EXPECT_EQ(TradingHousePays(100, ITEM_ARMS, KIND_WEAPON), 66u);
    const uint32_t gains[8] = {1, 1, 1, 1, 3, 3, 7, 15};
    for (uint32_t w = 0; w < 8; ++w) EXPECT_EQ(ForeignGoodsProgress(w), gains[w]) << w;
}

TEST_F(TradingHouseRules, PricesOfAnItemAtTheCurrentTown) {
    GameStateSetCurrentTown(5);
    HoldingSetCommerce(5, 100);
    MakeItem(1, ITEM_FOREIGN, 0, 2, 100, true);
    MakeItem(2, ITEM_FOREIGN, 0, 2, 100, false);
    EXPECT_EQ(TradingHouseBuyPrice(1), 200u);
    EXPECT_EQ(TradingHouseBuyPrice(2), 230u);
    EXPECT_EQ(TradingHouseSellPrice(1), 25u);
}

TEST_F(TradingHouseRules, GoodsOnSaleByClassStockAndStanding) {
    MakeItem(1, ITEM_FOREIGN, 0, 0, 50, true);
    MakeItem(2, ITEM_FOREIGN, 0, 1, 50, true);
    MakeItem(3, ITEM_FOREIGN, 0, 2, 50, true);
    MakeItem(4, ITEM_FOREIGN, 0, 1, 50, false);  // not appraised
    MakeItem(5, ITEM_ARMS, 0, 0, 50, true);      // a sword
    MakeItem(6, ITEM_DRINK, 2, 1, 50, true);     // wine (drink, sub-kind 2)
    MakeItem(7, ITEM_DRINK, 1, 1, 50, true);     // fine sake
    MakeItem(8, ITEM_FOREIGN, 0, 6, 50, true);   // unique
    ASSERT_EQ(ItemGetKind(6), KIND_WINE);
    ASSERT_NE(ItemGetKind(7), KIND_WINE);
    // Arithmetic 0 and rank 1: grades 0 and 1 only.
    EXPECT_TRUE(IsTradingHouseGood(1, 0, 1));
    EXPECT_TRUE(IsTradingHouseGood(2, 0, 1));
    EXPECT_FALSE(IsTradingHouseGood(3, 0, 1));
    EXPECT_TRUE(IsTradingHouseGood(3, 1, 1));
    EXPECT_FALSE(IsTradingHouseGood(4, 3, 8));
    EXPECT_FALSE(IsTradingHouseGood(5, 3, 8));
    EXPECT_TRUE(IsTradingHouseGood(6, 3, 8));
    EXPECT_FALSE(IsTradingHouseGood(7, 3, 8));
    EXPECT_TRUE(IsTradingHouseGood(8, 3, 8));
    ItemSetOwner(8, 40);
    EXPECT_FALSE(IsTradingHouseGood(8, 3, 8));
    ItemSetCount(1, 98);
    EXPECT_TRUE(IsTradingHouseGood(1, 0, 1));
    ItemSetCount(1, 99);
    EXPECT_FALSE(IsTradingHouseGood(1, 0, 1));
}

}  // namespace

// The trading house entered through its scene on the generated world.
#include "tests/town/town_fixture.h"
#include "town/facility_helpers.h"
#include "town/smithy.h"
#include "world/player_state.h"

namespace {

constexpr uint32_t kTradingSection = 15;
constexpr uint32_t kGood = 95;  // a foreign good

class TradingHouseScene : public TownTest {
protected:
    void SetUp() override {
        TownTest::SetUp();
        GameStateSetScene(SCENE_TRADING_HOUSE);
        PersonSetRank(0, RANK_FOOT_GENERAL);
        OfficerSetArithmeticSkill(0, 0);
        PersonSetIll(0, 0);
        HoldingSetCommerce(town, 100);
        for (uint32_t s : {0u, 1u, 2u}) PlayerStateSetSkillProgress(s, 0);
        for (uint32_t i = 0; i < ITEM_COUNT; ++i) {
            ItemSetOwner(i, 255);
            ItemSetCount(i, 0);
            ItemSetAppraised(i, 0);
        }
        MakeItem(kGood, ITEM_FOREIGN, 0, 2, 100, true);
        dialog_script::Start();
    }
    static std::vector<uint32_t> SaidIn(uint32_t section) {
        std::vector<uint32_t> out;
        for (const auto& [s, n] : Said())
            if (s == section) out.push_back(n);
        return out;
    }
};

using GeneratedTradeWorld = TownTest;

TEST_F(GeneratedTradeWorld, ForeignGoodsOfEveryGradeAndThingsToAppraise) {
    bool grades[8] = {};
    bool foreignToAppraise = false, armsToAppraise = false;
    for (uint32_t i = 0; i < ITEM_COUNT; ++i) {
        if (ItemGetClass(i) == ITEM_FOREIGN && ItemIsAppraised(i)) grades[ItemGetWorth(i)] = true;
        const bool held = ItemGetWorth(i) >= 5 ? ItemGetOwner(i) == 0 : ItemGetCount(i) != 0;
        if (held && !ItemIsAppraised(i)) {
            foreignToAppraise |= ItemGetClass(i) == ITEM_FOREIGN;
            armsToAppraise |= ItemGetClass(i) == ITEM_ARMS;
        }
    }
    for (uint32_t g = 0; g < 8; ++g) EXPECT_TRUE(grades[g]) << g;
    EXPECT_TRUE(foreignToAppraise);
    EXPECT_TRUE(armsToAppraise);
    EXPECT_GE(HoldingGetCommerce(MASTER_SMITH_TOWN), 100u);
}

TEST_F(TradingHouseScene, BuysForeignGoodsAndLearnsFromThem) {
    PlayerStateSetMoney(1000);
    dialog_script::AnswerRow(0);                  // the foreign merchant
    dialog_script::AnswerRow(0);                  // "购买物品"
    dialog_script::AnswerControl(kItemListOkId);  // the only good: 200 each
    dialog_script::AnswerNumber(2);
    dialog_script::AnswerRow(0);    // "成交": arithmetic 0 has no plea
    dialog_script::AnswerCancel();  // the picker, the next time round
    dialog_script::AnswerCancel();  // the menu
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneTradingHouse();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(PlayerStateGetMoney(), 600u);
    EXPECT_EQ(ItemGetCount(kGood), 2u);
    EXPECT_EQ(PlayerStateGetSkillProgress(0), 2u);
    EXPECT_EQ(PlayerStateGetSkillProgress(1), 1u);  // fortification, grade 2
    EXPECT_EQ(PlayerStateGetSkillProgress(2), 1u);  // development
    EXPECT_EQ(SaidIn(kTradingSection), (std::vector<uint32_t>{0, 4, 10, 16, 19, 32, 33, 10, 4}));
}

TEST_F(TradingHouseScene, ASaleThatWouldPassTheMoneyCeilingIsRefused) {
    ItemSetCount(kGood, 3);
    PlayerStateSetMoney(PLAYER_MONEY_MAX - 60);
    dialog_script::AnswerRow(0);
    dialog_script::AnswerRow(1);                  // "卖出物品"
    dialog_script::AnswerControl(kItemListOkId);  // 25 each
    dialog_script::AnswerNumber(3);
    dialog_script::AnswerRow(0);  // "成交": 75 would pass the ceiling
    dialog_script::AnswerCancel();
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneTradingHouse();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(PlayerStateGetMoney(), PLAYER_MONEY_MAX - 60);
    EXPECT_EQ(ItemGetCount(kGood), 3u);
    EXPECT_EQ(SaidIn(kTradingSection), (std::vector<uint32_t>{0, 4, 86, 92, 95, 107, 4}));
}

TEST_F(TradingHouseScene, AppraisalWithExactlyTheFeeWorksOnce) {
    constexpr uint32_t kOther = 97;
    MakeItem(kGood, ITEM_FOREIGN, 0, 2, 100, false);
    MakeItem(kOther, ITEM_FOREIGN, 0, 1, 100, false);
    ItemSetCount(kGood, 1);
    ItemSetCount(kOther, 1);
    PlayerStateSetMoney(FOREIGN_APPRAISAL_FEE);
    dialog_script::AnswerRow(0);
    dialog_script::AnswerRow(2);                  // "鉴定南蛮物品"
    dialog_script::AnswerControl(kItemListOkId);  // the first of the two
    dialog_script::AnswerYes();                   // another
    dialog_script::AnswerCancel();
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneTradingHouse();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(PlayerStateGetMoney(), 0u);
    EXPECT_EQ(ItemIsAppraised(kGood) + ItemIsAppraised(kOther), 1u);
    const std::vector<uint32_t> said = SaidIn(kTradingSection);
    EXPECT_EQ(std::vector<uint32_t>(said.end() - 4, said.end()), (std::vector<uint32_t>{51, 31, 62, 4}));
}

TEST_F(TradingHouseScene, APleaTakesATenthOff) {
    OfficerSetArithmeticSkill(0, 1);
    PlayerStateSetMoney(1000);
    dialog_script::AnswerRow(0);
    dialog_script::AnswerRow(0);                  // "购买物品"
    dialog_script::AnswerControl(kItemListOkId);  // 200 each
    dialog_script::AnswerNumber(1);
    dialog_script::AnswerRow(0);  // "杀价": 180
    dialog_script::AnswerRow(0);  // "成交", the last offer
    dialog_script::AnswerCancel();
    dialog_script::AnswerCancel();
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    for (uint32_t seed = 1;; ++seed) {
        RandomSetSeedForTesting(seed);
        if (RandomChance(70)) {
            RandomSetSeedForTesting(seed);
            break;
        }
    }
    SceneTradingHouse();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(PlayerStateGetMoney(), 1000u - 180);
    EXPECT_EQ(ItemGetCount(kGood), 1u);
    EXPECT_EQ(SaidIn(kTradingSection), (std::vector<uint32_t>{0, 4, 10, 16, 19, 22, 32, 33, 10, 4}));
}

TEST_F(TradingHouseScene, AFailedPleaEndsTheVisitThroughTheLeaveEvents) {
    // The leave events mark their run in story value 5.
    UseStory("chunk 0\nevent\nheader all " + std::to_string(SCENE_TRADING_HOUSE) +
             "\nstep 0\nclause 0 all 4\nblock 0\nCmdSetStoryValue 5 1\nend 0\n");
    OfficerSetArithmeticSkill(0, 1);
    ItemSetCount(kGood, 1);
    PlayerStateSetMoney(0);
    dialog_script::AnswerRow(0);
    dialog_script::AnswerRow(1);                  // "卖出物品"
    dialog_script::AnswerControl(kItemListOkId);  // one held: 25
    dialog_script::AnswerRow(0);                  // "杀价"
    for (uint32_t seed = 1;; ++seed) {
        RandomSetSeedForTesting(seed);
        if (!RandomChance(70)) {
            RandomSetSeedForTesting(seed);
            break;
        }
    }
    SceneTradingHouse();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));
    EXPECT_EQ(ItemGetCount(kGood), 1u);
    EXPECT_EQ(SaidIn(kTradingSection), (std::vector<uint32_t>{0, 4, 86, 89, 45, 46}));
    EXPECT_EQ(GameStateGetStoryValue(5), 1u);
}

}  // namespace
