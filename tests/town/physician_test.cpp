/*
 * Checks the physician's fee and purchase limits as plain sums, then the cure, the menu and the
 * sale with scripted answers. The fixture puts a player of rank 1 and health 100 in the
 * physician's scene, and the tests add illness, purse and medicines as they need them. Answers are
 * queued before the call; afterwards the purse, the counts and the messages of section 8 are
 * compared. In the sales the second recorded question asks for the amount, and its maximum shows
 * the purchase limit at work.
 */
#include "town/physician.h"

#include <gtest/gtest.h>

#include "tests/town/shop_fixture.h"
#include "town/facility_helpers.h"

namespace {

constexpr uint32_t kSection = 8;

// The rows fit a base by rank plus a tenth of the health missing from 200, rounded down: rank 1 at
// 100 pays 20 + 10, and at health 199 the one missing point adds nothing. Health above 200 must
// not be subtracted as it is, or the unsigned result would wrap.
TEST(PhysicianRules, FeeByRankAndHealth) {
    struct Case {
        uint32_t rank, health, fee;
    } cases[] = {
        {1, 100, 30}, {8, 100, 100}, {4, 0, 120},
        {0, 200, 10}, {7, 199, 185}, {12, 100, 100},  // past the table: the last entry
        {3, 250, 55},                                 // health above the scale counts as full
    };
    for (const Case& c : cases) EXPECT_EQ(CureFee(c.rank, c.health), c.fee) << c.rank << " " << c.health;
}

class Physician : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        SetUpPlace(SCENE_PHYSICIAN);
        PersonSetRank(0, 1);
        PlayerStateSetHealth(100);
    }
};

// The smaller of two limits holds: what the purse pays for, 12 / 5 = 2, and the room up to 99,
// which is 1 at a count of 98. A price of 0 must skip the division.
TEST_F(Physician, MedicineCountLimits) {
    MakeItem(1, "药", ITEM_MEDICINE, 1, 5);
    ItemSetCount(1, 0);
    EXPECT_EQ(MedicineCountLimit(1, 12), 2u);
    ItemSetCount(1, 98);
    EXPECT_EQ(MedicineCountLimit(1, 12), 1u);
    MakeItem(2, "草药", ITEM_MEDICINE, 1, 0);
    ItemSetCount(2, 90);
    EXPECT_EQ(MedicineCountLimit(2, 0), 9u);  // free: the count alone
    MakeItem(3, "仙丹", ITEM_MEDICINE, 5, 2);
    EXPECT_EQ(MedicineCountLimit(3, 100), 1u);  // unique
}

TEST_F(Physician, CureCases) {
    struct Case {
        uint32_t purse, health;
        bool yes;
        bool cured;
        uint32_t pursAfter, healthAfter;
    } cases[] = {
        {100, 70, true, true, 100 - 33, 70},                                 // fee 20 + 130 / 10
        {100, 10, true, true, 100 - 39, 50}, {10, 100, true, true, 0, 100},  // below the fee: the whole purse
        {10, 100, false, false, 10, 100},    {0, 100, true, true, 0, 100},   // an empty purse: free, no question
        {100, 100, false, false, 100, 100},
    };
    for (const Case& c : cases) {
        ClearMessageTranscript();
        // A cure clears the illness, so each row has to set it again.
        PersonSetIll(0, 1);
        PlayerStateSetMoney(c.purse);
        PlayerStateSetHealth(c.health);
        // With an empty purse no question is asked, and an answer queued for it would be left over
        // for the next row. In the second row health 10 rises to 50, while 70 in the first row
        // stays as it is.
        if (c.purse != 0) c.yes ? dialog_script::AnswerYes() : dialog_script::AnswerNo();
        EXPECT_EQ(OfferCure(), c.cured) << c.purse << " " << c.health;
        EXPECT_EQ(PersonIsIll(0), c.cured ? 0u : 1u);
        EXPECT_EQ(PlayerStateGetMoney(), c.pursAfter);
        EXPECT_EQ(PlayerStateGetHealth(), c.healthAfter);
        EXPECT_EQ(WasSaid(kSection, 46), c.cured);
        if (!c.cured) EXPECT_TRUE(WasSaid(kSection, 50));
    }
}

TEST_F(Physician, NotIllIsSentAway) {
    dialog_script::AnswerRow(0);  // "治病"
    dialog_script::AnswerCancel();
    PhysicianMenu(0);
    EXPECT_EQ(Said(kSection), (std::vector<uint32_t>{98, 13, 17, 18, 19, 98}));
}

TEST_F(Physician, BuysMedicine) {
    MakeItem(1, "药", ITEM_MEDICINE, 1, 5);
    ItemSetCount(1, 3);
    PlayerStateSetMoney(12);
    dialog_script::AnswerControl(kItemListOkId);  // the only one
    dialog_script::AnswerNumber(2);
    dialog_script::AnswerYes();
    dialog_script::AnswerCancel();  // the second pass
    BuyMedicine();
    EXPECT_EQ(ItemGetCount(1), 5u);
    EXPECT_EQ(PlayerStateGetMoney(), 2u);
    EXPECT_EQ(Said(kSection), (std::vector<uint32_t>{63, 77, 81, 85, 63, 67, 68}));  // then 2 left: nothing affordable
    // The purse sets this limit: 12 buys two at 5, though the count of 3 leaves room for 96.
    EXPECT_EQ(dialog_script::Questions()[1].maximum, 2);
    EXPECT_FALSE(PriceWarning());
}

TEST_F(Physician, AFreeMedicineIsLimitedByTheCountAlone) {
    MakeItem(1, "草药", ITEM_MEDICINE, 1, 0);
    ItemSetCount(1, 90);
    PlayerStateSetMoney(0);
    dialog_script::AnswerControl(kItemListOkId);
    dialog_script::AnswerNumber(9);
    dialog_script::AnswerYes();
    dialog_script::AnswerCancel();
    BuyMedicine();
    EXPECT_EQ(ItemGetCount(1), 99u);
    EXPECT_EQ(dialog_script::Questions()[1].maximum, 9);
}

// Worth 5 makes the item unique, so the limit is 1 although 100 would pay for ten. The purchase
// shows in the owner, 0 for the player.
TEST_F(Physician, AUniqueMedicineIsBoughtOnce) {
    MakeItem(1, "仙丹", ITEM_MEDICINE, 5, 10);
    ItemSetCount(1, 0);
    PlayerStateSetMoney(100);
    dialog_script::AnswerControl(kItemListOkId);
    dialog_script::AnswerNumber(1);
    dialog_script::AnswerYes();
    dialog_script::AnswerCancel();
    BuyMedicine();
    EXPECT_EQ(dialog_script::Questions()[1].maximum, 1);
    EXPECT_EQ(PlayerStateGetMoney(), 90u);
    EXPECT_EQ(ItemGetOwner(1), 0u);
}

// With 99 held nothing is offered and no answer is used. With 4 against a price of 5 the list does
// open, but the choice ends before an amount is asked.
TEST_F(Physician, NothingForSaleAndNothingAffordable) {
    MakeItem(1, "药", ITEM_MEDICINE, 1, 5);
    ItemSetCount(1, 99);
    BuyMedicine();
    EXPECT_EQ(Said(kSection), (std::vector<uint32_t>{58, 62}));
    ClearMessageTranscript();
    ItemSetCount(1, 0);
    PlayerStateSetMoney(4);
    dialog_script::AnswerControl(kItemListOkId);
    BuyMedicine();
    EXPECT_EQ(Said(kSection), (std::vector<uint32_t>{63, 67, 68}));
    EXPECT_EQ(ItemGetCount(1), 0u);
}

}  // namespace
