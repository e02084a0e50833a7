#include "town/trading_house.h"

#include <gtest/gtest.h>

#include <cstring>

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
