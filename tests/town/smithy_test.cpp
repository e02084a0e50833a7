#include "town/smithy.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/world/map_fixture.h"
#include "world/game_state.h"
#include "world/player_state.h"

namespace {

constexpr uint32_t kTown = 40;
constexpr uint32_t kPlayerClan = 9;
constexpr uint32_t kOtherClan = 7;

class SmithRules : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        std::memset(PlayerStateBytes().data(), 0, PlayerStateBytes().size());
        MakeOfficer(0, kPlayerClan, RANK_SAMURAI_GENERAL);
        for (uint32_t h : {kTown, MASTER_SMITH_TOWN}) {
            HoldingSetKind(h, HOLDING_TOWN);
            HoldingSetOwnerClan(h, CLAN_NONE);
            HoldingSetCommerce(h, 150);
        }
    }
};

TEST(SmithPrices, ByCommercePleaAndMaster) {
    struct Case {
        uint32_t isGun, commerce, plea;
        bool master;
        uint32_t intimacy, price;
    } cases[] = {
        {1, 150, 0, false, 0, 35},   {1, 150, 1, false, 0, 30},  {1, 150, 2, false, 0, 25},  {1, 150, 3, false, 0, 20},
        {0, 150, 0, false, 0, 600},  {0, 150, 1, false, 0, 550}, {0, 150, 2, false, 0, 500}, {0, 150, 3, false, 0, 450},
        {1, 200, 0, true, 60, 21},   {0, 200, 0, true, 60, 385}, {1, 250, 3, false, 0, 10},  {1, 200, 0, true, 99, 15},
        {0, 100, 0, false, 99, 650},  // an ordinary smith gives no discount
    };
    for (const Case& c : cases)
        EXPECT_EQ(SmithUnitPrice(c.isGun, c.commerce, c.plea, c.master, c.intimacy), c.price)
            << c.isGun << " " << c.commerce << " plea " << c.plea << " master " << c.master;
}

TEST(SmithPrices, MostAtOnce) {
    EXPECT_EQ(SmithMostAtOnce(1, 150, false), 25u);
    EXPECT_EQ(SmithMostAtOnce(0, 150, false), 4u);
    EXPECT_EQ(SmithMostAtOnce(1, 200, true), 100u);
    EXPECT_EQ(SmithMostAtOnce(0, 200, true), 11u);
    EXPECT_EQ(SmithMostAtOnce(0, 40, false), 1u);
}

TEST_F(SmithRules, RefusesLowCommerceResentingOwnersAndWorkedTowns) {
    EXPECT_EQ(SmithSaleRefusal(kTown), SMITH_SELLS);  // no owner counts as sentiment 2
    HoldingSetCommerce(kTown, 99);
    EXPECT_EQ(SmithSaleRefusal(kTown), SMITH_LOW_COMMERCE);
    HoldingSetCommerce(kTown, 100);
    HoldingSetOwnerClan(kTown, kOtherClan);
    for (uint32_t sentiment : {0u, 1u, 2u, 3u}) {
        ClanSetSentiment(kOtherClan, kPlayerClan, sentiment);
        EXPECT_EQ(SmithSaleRefusal(kTown), sentiment <= 1 ? SMITH_HOSTILE_OWNER : SMITH_SELLS) << sentiment;
    }
    // The player's own clan is never refused for its feelings.
    HoldingSetOwnerClan(kTown, kPlayerClan);
    ClanSetSentiment(kPlayerClan, kPlayerClan, 0);
    EXPECT_EQ(SmithSaleRefusal(kTown), SMITH_SELLS);
    PlayerStateSetHoldingWorked(kTown, 1);
    EXPECT_EQ(SmithSaleRefusal(kTown), SMITH_WORKED);
}

TEST_F(SmithRules, WeaponPriceDiscountsOnlyInTheMastersTown) {
    PersonSetIntimacy(MASTER_SMITH, 60);
    EXPECT_EQ(SmithWeaponPrice(1, kTown, false), 35u);
    EXPECT_EQ(SmithWeaponPrice(1, kTown, true), 35u);
    EXPECT_EQ(SmithWeaponPrice(1, MASTER_SMITH_TOWN, true), 35u * 70 / 100);
    EXPECT_EQ(SmithWeaponPrice(0, MASTER_SMITH_TOWN, true), 600u * 70 / 100);
    HoldingSetCommerce(kTown, 99);
    EXPECT_EQ(SmithWeaponPrice(1, kTown, true), SMITH_NO_PRICE);
    EXPECT_EQ(SmithOf(MASTER_SMITH_TOWN), MASTER_SMITH);
    EXPECT_EQ(SmithOf(kTown), TOWN_SMITH);
}

}  // namespace
