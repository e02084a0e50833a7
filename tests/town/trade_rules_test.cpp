#include "town/trade_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/random.h"
#include "tests/world/map_fixture.h"
#include "town/items.h"
#include "world/game_state.h"
#include "world/player_state.h"

namespace {

constexpr uint32_t kTeaMaster = 236;
constexpr uint32_t kItem = 12;

class TradeRules : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        std::memset(GameStateBytes().data(), 0, GameStateBytes().size());
        MakeOfficer(0, 4, RANK_FOOT_GENERAL);
    }
};

TEST(TradeRulesPure, TeaHouseRankLevel) {
    const uint32_t levels[] = {0, 0, 0, 1, 1, 2, 2, 2, 3, 0, 0, 0};
    for (uint32_t rank = 0; rank < std::size(levels); ++rank)
        EXPECT_EQ(TeaHouseRankLevel(rank), levels[rank]) << "rank " << rank;
}

TEST(TradeRulesPure, TradeFavourGainByValue) {
    struct Case {
        uint32_t value, gain;
    } cases[] = {{10, 1},   {24, 1},   {25, 3},   {49, 3},   {50, 7},   {99, 7},
                 {100, 15}, {199, 15}, {200, 31}, {399, 31}, {400, 35}, {9999, 35}};
    for (const Case& c : cases) EXPECT_EQ(TradeFavourGain(c.value), c.gain) << "value " << c.value;
    bool seen[2] = {};
    for (int i = 0; i < 64; ++i) {
        const uint32_t gain = TradeFavourGain(9);
        ASSERT_LE(gain, 1u);
        seen[gain] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(TradeRules, ArithmeticChanceUsesEffectiveLevel) {
    // A chance of 100 at the player's level and 0 elsewhere shows which entry is read.
    struct Case {
        uint32_t level;
        bool ill;
        uint32_t entry;
    } cases[] = {{0, false, 0}, {1, false, 1}, {2, false, 2}, {3, false, 3}, {0, true, 0}, {1, true, 0}, {3, true, 2}};
    for (const Case& c : cases) {
        OfficerSetArithmeticSkill(0, c.level);
        PersonSetIll(0, c.ill);
        uint32_t chances[4] = {};
        chances[c.entry] = 100;
        EXPECT_TRUE(ArithmeticLevelChance(chances[0], chances[1], chances[2], chances[3]));
        for (uint32_t other = 0; other < 4; ++other) {
            if (other == c.entry) continue;
            uint32_t wrong[4] = {100, 100, 100, 100};
            wrong[c.entry] = 0;
            EXPECT_FALSE(ArithmeticLevelChance(wrong[0], wrong[1], wrong[2], wrong[3]))
                << "level " << c.level << " ill " << c.ill;
        }
    }
}

TEST_F(TradeRules, FavourGoesToTheTraderOfTheScene) {
    ItemRecord(kItem)[ITEM_OFF_PRICE] = 200;  // base price 200
    PersonSetIntimacy(kTeaMaster, 10);
    PersonSetIntimacy(247, 10);
    PersonSetIntimacy(248, 10);

    GameStateSetScene(SCENE_TEA_HOUSE);
    TradeFavour(true, kItem, 1000, 1);  // v = 100
    EXPECT_EQ(PersonGetIntimacy(kTeaMaster), 25u);
    TradeFavour(false, kItem, 1, 2);  // v = 200 x 2 / 10 = 40, whatever the price
    EXPECT_EQ(PersonGetIntimacy(kTeaMaster), 28u);

    GameStateSetScene(SCENE_MERCHANT);
    GameStateSetCurrentTown(185);
    TradeFavour(true, kItem, 500, 1);  // v = 50
    EXPECT_EQ(PersonGetIntimacy(248), 17u);
    GameStateSetCurrentTown(3);  // an ordinary merchant keeps no intimacy
    TradeFavour(true, kItem, 5000, 1);
    EXPECT_EQ(PersonGetIntimacy(247), 10u);
    EXPECT_EQ(PersonGetIntimacy(248), 17u);

    GameStateSetScene(SCENE_SMITHY);
    TradeFavour(true, kItem, 5000, 1);
    EXPECT_EQ(PersonGetIntimacy(kTeaMaster), 28u);
}

TEST_F(TradeRules, ClanHeadFamilyName) {
    MakeClan(4, 30);
    std::memcpy(PersonRecord(30) + 2, "ODA", 4);
    const std::string head = ClanHeadFamilyName(0);
    EXPECT_EQ(head, "ODA");
    OfficerSetClan(0, CLAN_NONE);
    EXPECT_STREQ(ClanHeadFamilyName(0), "");
    OfficerSetClan(0, 5);  // a clan without a head
    ClanClearHead(5);
    EXPECT_STREQ(ClanHeadFamilyName(0), "");
}

TEST(TradeRulesPure, OffendedTeaMasterNeverBelowFive) {
    struct Case {
        uint32_t before, after;
    } cases[] = {{0, 5}, {3, 5}, {5, 5}, {7, 5}, {10, 5}, {12, 7}, {99, 94}};
    for (const Case& c : cases) EXPECT_EQ(OffendedTeaMasterIntimacy(c.before), c.after) << "intimacy " << c.before;
}

TEST(TradeRulesPure, TeaHousePleaPrices) {
    EXPECT_EQ(TeaHousePleaPrice(true, 0, 1000), 1000u);
    EXPECT_EQ(TeaHousePleaPrice(true, 1, 1000), 900u);
    EXPECT_EQ(TeaHousePleaPrice(true, 2, 1000), 800u);
    EXPECT_EQ(TeaHousePleaPrice(true, 3, 1000), 700u);
    EXPECT_EQ(TeaHousePleaPrice(false, 1, 500), 600u);
    EXPECT_EQ(TeaHousePleaPrice(false, 2, 500), 750u);
    EXPECT_EQ(TeaHousePleaPrice(false, 3, 500), 1000u);
    EXPECT_EQ(TeaHousePleaPrice(true, 1, 7), 6u);  // integer arithmetic
}

TEST_F(TradeRules, TeaHousePricesFollowTheMastersIntimacy) {
    ItemRecord(kItem)[ITEM_OFF_PRICE] = 100;
    PersonSetIntimacy(kTeaMaster, 99);
    EXPECT_EQ(TeaHouseBuyPrice(kItem), 151u);
    PersonSetIntimacy(kTeaMaster, 0);
    EXPECT_EQ(TeaHouseBuyPrice(kItem), 250u);
    ItemRecord(kItem)[ITEM_OFF_PRICE] = 7;
    EXPECT_EQ(TeaHouseBuyPrice(kItem), 17u);
    EXPECT_EQ(TeaHouseSellPrice(kItem), 3u);
}

TEST_F(TradeRules, PlayerItemCountByWorth) {
    ItemRecord(kItem)[ITEM_OFF_BITS] = 4;  // goods: held by count
    ItemSetOwner(kItem, 255);
    ItemSetCount(kItem, 3);
    EXPECT_FALSE(IsTreasureItem(kItem));
    EXPECT_EQ(PlayerItemCount(kItem), 3u);
    ItemRecord(kItem)[ITEM_OFF_BITS] = 5;  // a treasure: held by its owner
    EXPECT_TRUE(IsTreasureItem(kItem));
    EXPECT_EQ(PlayerItemCount(kItem), 0u);
    ItemSetOwner(kItem, 0);
    EXPECT_EQ(PlayerItemCount(kItem), 1u);
}

}  // namespace
