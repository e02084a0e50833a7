/*
 * Checks what a merchant offers, what he asks or pays, and what a purchase teaches. The world
 * tests write an item's record directly with MakeItem and then ask about it for a town and a
 * month, changing rank, skills, owner or count between questions. The price tests need no world,
 * as their functions work on the arguments alone.
 */
#include "town/merchant_rules.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/world/map_fixture.h"

namespace {

constexpr uint32_t kOrdinaryTown = 31;  // 31 mod 3 = 1: art in every grade up to 6
// One even and one odd number, because the two great merchants divide the items of grade 7 by
// whether the item number is even.
constexpr uint32_t kEvenItem = 40;
constexpr uint32_t kOddItem = 41;

// Class, sub and worth share one byte: worth in bits 0 to 2, sub in bits 3 and 4, class above
// them. Sub 1 with worth 6 gives 8 + 6 = 14 below the class bits. Worth must stay within 7 and sub
// within 3, or they spill into the next field. By default the item has no owner, and its count is
// 0.
void MakeItem(uint32_t id, uint32_t cls, uint32_t sub, uint32_t worth, uint32_t owner = 255) {
    uint8_t* r = ItemRecord(id);
    r[ITEM_OFF_OWNER] = uint8_t(owner);
    r[ITEM_OFF_BITS] = uint8_t(cls << 5 | sub << 3 | worth);
    r[ITEM_OFF_COUNT] = 0;
    ItemSetAppraised(id, 1);
}

class MerchantRules : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        MakeOfficer(0, 4, RANK_DAIMYO);  // rank 8: standing allows every grade of arms and art
        OfficerSetArithmeticSkill(0, 0);
    }
};

TEST_F(MerchantRules, OrdinaryAssortment) {
    struct Case {
        uint32_t cls, sub, worth;
        bool offered;
    } cases[] = {
        {ITEM_ARMS, 0, 2, true},       // grades 0-2 of every class
        {ITEM_ARMS, 0, 3, false},      // arms are not this town's class
        {ITEM_ART, 1, 6, true},        // the town's class up to 6
        {ITEM_ART, 1, 7, false},       // never grade 7
        {ITEM_TREASURE, 0, 6, true},   // treasures up to 6
        {ITEM_TREASURE, 0, 7, false},  //
        {ITEM_ARMS, 2, 1, false},      // a horse
        {ITEM_ART, 0, 1, false},       // a tea utensil
        {ITEM_FOREIGN, 0, 1, false},   //
        {ITEM_DRINK, 0, 1, false},     //
        {ITEM_MEDICINE, 0, 1, false},  //
    };
    // The same item is written anew for each row, so class, sub and worth are all that changes
    // between the answers.
    for (const Case& c : cases) {
        MakeItem(kEvenItem, c.cls, c.sub, c.worth);
        EXPECT_EQ(MerchantOffers(kEvenItem, kOrdinaryTown, 0), c.offered)
            << "class " << c.cls << " sub " << c.sub << " worth " << c.worth;
    }
    MakeItem(kEvenItem, ITEM_ART, 1, 2);
    // This town would offer art of grade 2, so the missing appraisal is the only reason for the
    // refusal.
    ItemSetAppraised(kEvenItem, 0);
    EXPECT_FALSE(MerchantOffers(kEvenItem, kOrdinaryTown, 0));
}

TEST_F(MerchantRules, GreatMerchantsSplitTheGradeSevens) {
    // Month 0: town 128 features arms ((0 + 1) mod 3 = 1), town 185 books (3 mod 3 = 0).
    MakeItem(kEvenItem, ITEM_ARMS, 0, 7);
    // Same class and grade as the even item, so the number alone decides: the western merchant
    // takes the even one and turns the odd one down.
    MakeItem(kOddItem, ITEM_ARMS, 0, 7);
    EXPECT_TRUE(MerchantOffers(kEvenItem, MERCHANT_TOWN_WEST, 0));
    EXPECT_FALSE(MerchantOffers(kOddItem, MERCHANT_TOWN_WEST, 0));
    EXPECT_FALSE(MerchantOffers(kOddItem, MERCHANT_TOWN_EAST, 0));  // arms not featured there
    MakeItem(kOddItem, ITEM_TREASURE, 0, 7);
    EXPECT_TRUE(MerchantOffers(kOddItem, MERCHANT_TOWN_EAST, 0));
    EXPECT_FALSE(MerchantOffers(kOddItem, MERCHANT_TOWN_WEST, 0));
    // Grade 5 is too high for a class that is not featured. In month 1 the sum is (1 + 1) mod 3 =
    // 2, which makes art the featured class. The remainders stand for other classes than in an
    // ordinary town, where 1 means art.
    MakeItem(kEvenItem, ITEM_ART, 1, 5);
    EXPECT_FALSE(MerchantOffers(kEvenItem, MERCHANT_TOWN_WEST, 0));
    EXPECT_TRUE(MerchantOffers(kEvenItem, MERCHANT_TOWN_WEST, 1));  // month 1: art
}

TEST_F(MerchantRules, UniqueItemsAndGoodsByWhatThePlayerHolds) {
    // A treasure is a single piece, so ownership rules it out. Arms are held by count, and the
    // limit is 99: at 98 one more can still be bought.
    MakeItem(kEvenItem, ITEM_TREASURE, 0, 5, 0);  // the player owns it already
    EXPECT_FALSE(MerchantOffers(kEvenItem, kOrdinaryTown, 0));
    MakeItem(kEvenItem, ITEM_ARMS, 0, 1);
    ItemSetCount(kEvenItem, 98);
    EXPECT_TRUE(MerchantOffers(kEvenItem, kOrdinaryTown, 0));
    ItemSetCount(kEvenItem, 99);
    EXPECT_FALSE(MerchantOffers(kEvenItem, kOrdinaryTown, 0));
}

TEST_F(MerchantRules, StandingByRankAndSkills) {
    PersonSetRank(0, RANK_FOOT_SOLDIER);
    OfficerSetArithmeticSkill(0, 1);
    MakeItem(kEvenItem, ITEM_TREASURE, 0, 4);  // 1 + 1 + 2 = 4: allowed
    EXPECT_TRUE(MerchantOffers(kEvenItem, kOrdinaryTown, 0));
    MakeItem(kEvenItem, ITEM_TREASURE, 0, 5);
    EXPECT_FALSE(MerchantOffers(kEvenItem, kOrdinaryTown, 0));
    // Books need their skill: grade above 4 level 1, above 6 level 2.
    const uint32_t town = 32;              // 32 mod 3 = 2: books
    MakeItem(kEvenItem, ITEM_BOOK, 2, 5);  // a general book: etiquette
    EXPECT_FALSE(MerchantOffers(kEvenItem, town, 0));
    // Standing is still 4, as rank and arithmetic have not changed, and a treasure of grade 5 was
    // just refused. The book gets through by the etiquette skill, not by standing.
    OfficerSetEtiquetteSkill(0, 1);
    EXPECT_TRUE(MerchantOffers(kEvenItem, town, 0));
    MakeItem(kEvenItem, ITEM_BOOK, 0, 6);  // a war book: tactics
    // Etiquette 1 is of no help with a war book, which asks for tactics.
    EXPECT_FALSE(MerchantOffers(kEvenItem, town, 0));
    OfficerSetTacticsSkill(0, 1);
    EXPECT_TRUE(MerchantOffers(kEvenItem, town, 0));
}

TEST(MerchantRulesPure, PleaPrices) {
    const uint32_t bought[] = {1000, 900, 800, 700};
    const uint32_t sold[] = {1000, 1100, 1200, 1300};
    // Each plea moves the price by a tenth of the starting price: down when the first argument is
    // true, up when it is false. The steps do not compound, so the third gives 700 and not 729.
    for (uint32_t k = 0; k <= 3; ++k) {
        EXPECT_EQ(MerchantPleaPrice(true, k, 1000), bought[k]);
        EXPECT_EQ(MerchantPleaPrice(false, k, 1000), sold[k]);
    }
}

TEST(MerchantRulesPure, WeaponPrices) {
    EXPECT_EQ(MerchantWeaponPleaPrice(true, 0, 99, 0), 46u);
    EXPECT_EQ(MerchantWeaponPleaPrice(true, 1, 99, 0), 40u);
    EXPECT_EQ(MerchantWeaponPleaPrice(true, 3, 99, 0), 30u);
    // With the third argument at 50 instead of 99 the price is 50 instead of 46, so closeness to
    // the merchant lowers it before any plea.
    EXPECT_EQ(MerchantWeaponPleaPrice(true, 0, 50, 0), 50u);
    EXPECT_EQ(MerchantWeaponPleaPrice(false, 0, 50, 0), 800u);
    EXPECT_EQ(MerchantWeaponPleaPrice(false, 1, 50, 120), 750u);
    EXPECT_EQ(MerchantWeaponPleaPrice(false, 2, 50, 120), 630u);
    EXPECT_EQ(MerchantWeaponPleaPrice(false, 3, 50, 120), 580u);
    // Close to the merchant in a poor town: 751, 701, then not back up to 740.
    EXPECT_EQ(MerchantWeaponPleaPrice(false, 0, 99, 10), 751u);
    EXPECT_EQ(MerchantWeaponPleaPrice(false, 1, 99, 10), 701u);
    EXPECT_EQ(MerchantWeaponPleaPrice(false, 2, 99, 10), 701u);
    // The price stays at 701 for the second plea and falls again with the third: a further plea
    // may gain nothing, but it does not make the price worse.
    EXPECT_EQ(MerchantWeaponPleaPrice(false, 3, 99, 10), 690u);
    // A budget of 30,000 buys the most at once at 46; 4,600 buys 100.
    EXPECT_EQ(std::min(MERCHANT_GUNS_AT_ONCE, 30000 / MerchantWeaponPleaPrice(true, 0, 99, 0)), 500u);
    // Only whole guns count: 30000 / 46 is 652, cut to the limit of 500, while 4600 / 46 is
    // exactly 100 and stays below it.
    EXPECT_EQ(std::min(MERCHANT_GUNS_AT_ONCE, 4600 / MerchantWeaponPleaPrice(true, 0, 99, 0)), 100u);
}

// 255 in a skill field means no skill. A book names two skills and brings less than goods with one
// skill at the same grade: 8 against 15 at grade 7, and 3 against 7 at grade 6. A treasure teaches
// nothing even at grade 7.
TEST_F(MerchantRules, PurchaseLearningByClassAndGrade) {
    struct Case {
        uint32_t cls, sub, worth, first, second, gain;
    } cases[] = {
        {ITEM_ARMS, 0, 3, SKILL_ARITHMETIC, 255, 1},
        {ITEM_ARMS, 0, 7, SKILL_ARITHMETIC, 255, 15},
        {ITEM_ART, 1, 6, SKILL_TEA_CEREMONY, 255, 7},
        {ITEM_BOOK, 0, 5, SKILL_TACTICS, SKILL_SCHEMING, 2},
        {ITEM_BOOK, 1, 7, SKILL_TACTICS, SKILL_SCHEMING, 8},
        {ITEM_BOOK, 2, 2, SKILL_ETIQUETTE, SKILL_ELOQUENCE, 0},
        {ITEM_BOOK, 2, 6, SKILL_ETIQUETTE, SKILL_ELOQUENCE, 3},
        {ITEM_TREASURE, 0, 7, 255, 255, 0},
    };
    for (const Case& c : cases) {
        MakeItem(kEvenItem, c.cls, c.sub, c.worth);
        const MerchantLearning learning = MerchantPurchaseLearning(kEvenItem);
        EXPECT_EQ(learning.skills[0], c.first) << "class " << c.cls << " worth " << c.worth;
        EXPECT_EQ(learning.skills[1], c.second);
        EXPECT_EQ(learning.gain, c.gain);
    }
}

}  // namespace
