/*
 * Covers what an item costs and how the player picks one from a list. Prices depend on the place,
 * the current town, the merchant's intimacy and whether the item is appraised. The picker sorts
 * the caller's ids by those prices, shows them in the list and detail windows, and returns an
 * index into the caller's own array. The tests drive it by scripted answers or real mouse input,
 * and also open the two windows directly to read the printed text.
 */
#include "town/items.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/dialog_script.h"
#include "tests/town/items_fixture.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/person.h"
#include "world/player_state.h"

namespace {

constexpr uint32_t kPlainTown = 3;
constexpr uint32_t kMerchantTown = 185;

// The shared start is a merchant's shop in an ordinary town, with item 1 appraised, of worth 3 and
// base price 100. Tests that want bare base prices move the place to the inn.
class ItemPrices : public ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        GameStateSetCurrentTown(kPlainTown);
        GameStateSetPlace(SCENE_MERCHANT);
        HoldingSetCommerce(kPlainTown, 100);
        HoldingSetCommerce(kMerchantTown, 100);
        MakeItem(1, "名刀", ITEM_ARMS, 3, 100);
    }
};

TEST_F(ItemPrices, MerchantSellPriceByTownAndAppraisal) {
    struct Case {
        uint32_t town, intimacy;
        // The −33 % row is 260 × 67 / 100 = 174.2, cut to 174. The unappraised price stays at 220
        // in both towns, even with intimacy 99.
        bool appraised;
        uint32_t price;
    } cases[] = {
        {kPlainTown, 99, true, 260},      // commerce 100: 100 × 650 / 250
        {kMerchantTown, 0, true, 260},    // a merchant town with a stranger
        {kMerchantTown, 99, true, 174},   // −33 %
        {kPlainTown, 0, false, 220},      // unappraised worth 3: × 22 / 10
        {kMerchantTown, 99, false, 220},  // whatever the town
    };
    for (const Case& c : cases) {
        GameStateSetCurrentTown(c.town);
        // Intimacy is set for the merchant town's own merchant even when the player is elsewhere,
        // so the first row shows that it gives no discount in the ordinary town.
        PersonSetIntimacy(MerchantOfHolding(kMerchantTown), c.intimacy);
        ItemSetAppraised(1, c.appraised);
        EXPECT_EQ(MerchantSellPrice(1), c.price) << c.town << " " << c.intimacy << " " << c.appraised;
        EXPECT_EQ(ItemTradePrice(1, ITEM_LIST_SELLING), c.price);
        // The merchant buys at half the base price, 100 / 2 = 50, whatever the town, intimacy or
        // appraisal.
        EXPECT_EQ(ItemTradePrice(1, ITEM_LIST_BUYING), 50u);
    }
    // Away from the merchant both directions trade at the base price. The sorting and picker tests
    // rely on this to know their order.
    GameStateSetPlace(SCENE_INN);
    EXPECT_EQ(ItemTradePrice(1, ITEM_LIST_SELLING), 100u);
    EXPECT_EQ(ItemTradePrice(1, ITEM_LIST_BUYING), 100u);
}

TEST_F(ItemPrices, MerchantsOfTheTwoTowns) {
    EXPECT_EQ(MerchantOfHolding(128), 247u);
    EXPECT_EQ(MerchantOfHolding(185), 248u);
    // Holdings 128 and 185 have merchants of their own; the ordinary town gets person 259.
    EXPECT_EQ(MerchantOfHolding(kPlainTown), 259u);
    EXPECT_EQ(IsMerchantTown(), 0u);
    PersonSetIntimacy(259, 10);
    AddMerchantIntimacy(5);
    EXPECT_EQ(PersonGetIntimacy(259), 10u);  // elsewhere nothing
    GameStateSetCurrentTown(128);
    EXPECT_EQ(IsMerchantTown(), 1u);
    PersonSetIntimacy(247, 95);
    AddMerchantIntimacy(9);
    // Intimacy stops at 99: 95 + 9 would be 104.
    EXPECT_EQ(PersonGetIntimacy(247), 99u);
}

TEST_F(ItemPrices, WeaponPrices) {
    PersonSetIntimacy(248, 50);
    // The town is an argument here, so the merchant town's price is found while the player still
    // stands in the ordinary one.
    EXPECT_EQ(MerchantWeaponPrice(1, kMerchantTown), 50u);
    EXPECT_EQ(MerchantWeaponPrice(0, kMerchantTown), 800u);
    PersonSetIntimacy(259, 0);
    EXPECT_EQ(MerchantWeaponPrice(1, kPlainTown), 55u);
    EXPECT_EQ(MerchantWeaponPrice(0, kPlainTown), 850u);
    PlayerStateSetHoldingWorked(kMerchantTown, 1);
    // Once the player has worked for the holding, both weapon kinds give 255 in place of their
    // separate prices.
    EXPECT_EQ(MerchantWeaponPrice(1, kMerchantTown), 255u);
    EXPECT_EQ(MerchantWeaponPrice(0, kMerchantTown), 255u);
}

TEST_F(ItemPrices, SellableAndDisplayName) {
    MakeItem(2, "清酒", ITEM_DRINK, 1, 5);
    MakeItem(3, "刀", ITEM_ARMS, 1, 5, false);
    // Being sellable takes both a suitable class and an appraisal: the drink fails although
    // appraised, and the second blade fails although it is arms.
    EXPECT_EQ(IsSellableItem(1), 1u);
    EXPECT_EQ(IsSellableItem(2), 0u);
    EXPECT_EQ(IsSellableItem(3), 0u);
    EXPECT_STREQ(ItemDisplayName(1), "名刀");
    // An unappraised item shows its class behind a question mark, so its real name stays hidden.
    EXPECT_STREQ(ItemDisplayName(3), "？武具");
}

TEST_F(ItemPrices, PickerSortIsNotStable) {
    GameStateSetPlace(SCENE_INN);
    MakeItem(10, "甲", ITEM_ART, 1, 5);
    MakeItem(11, "乙", ITEM_ART, 1, 5);
    MakeItem(12, "丙", ITEM_ART, 1, 3);
    uint16_t ids[] = {10, 11, 12};
    uint8_t order[] = {0, 1, 2};
    SortItemsForPicker(3, ids, order, ITEM_LIST_SELLING);
    // Exchanging the cheapest item, 12, with item 10 at the front leaves 12, 11, 10. A stable sort
    // would keep 10 before 11, as they cost the same. The order array moves in step and so
    // remembers the original indices.
    EXPECT_EQ((std::vector<uint16_t>{ids, ids + 3}), (std::vector<uint16_t>{12, 11, 10}));
    EXPECT_EQ((std::vector<uint8_t>{order, order + 3}), (std::vector<uint8_t>{2, 1, 0}));
    uint16_t dear[] = {12, 10, 11};
    uint8_t dearOrder[] = {0, 1, 2};
    SortItemsForPicker(3, dear, dearOrder, ITEM_LIST_COUNTS);
    // The counts mode sorts the dearest first, the opposite direction to selling.
    EXPECT_EQ((std::vector<uint16_t>{dear, dear + 3}), (std::vector<uint16_t>{10, 11, 12}));
}

class Picker : public ItemPrices {
protected:
    void SetUp() override {
        ItemPrices::SetUp();
        GameStateSetPlace(SCENE_INN);
        // Prices fall from 30 to 20 as the ids rise, so the cheapest-first list is the array
        // reversed: row r on screen is index 10 − r in ids.
        for (uint32_t i = 0; i < 11; ++i) MakeItem(20 + i, "茶碗", ITEM_ART, 1, 30 - i);
        dialog_script::Start();
    }
    uint16_t ids[11] = {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
};

TEST_F(Picker, ChoosesByRowAndRestoresTheList) {
    dialog_script::AnswerRow(1);  // the second cheapest: item 29, index 9
    dialog_script::AnswerControl(kItemListOkId);
    // The result is neither the row nor the item's id: row 1 gives 10 − 1 = 9. The array is sorted
    // for display and put back before returning, so that this index fits the caller's order.
    EXPECT_EQ(ItemPicker(11, ids, ITEM_LIST_SELLING), 9);
    EXPECT_EQ(ids[0], 20);
    EXPECT_EQ(ids[10], 30);
    EXPECT_FALSE(theItemListWindow.IsShown());
    EXPECT_FALSE(theItemInfoWindow.IsShown());
}

TEST_F(Picker, OkWithoutARowTakesTheFirstOfTheSortedList) {
    dialog_script::AnswerControl(kItemListOkId);
    EXPECT_EQ(ItemPicker(11, ids, ITEM_LIST_SELLING), 10);  // price 20
    dialog_script::AnswerControl(kItemListOkId);
    EXPECT_EQ(ItemPicker(11, ids, ITEM_LIST_COUNTS_ALIAS), 0);  // dearest first
}

TEST_F(Picker, CancelAndEmptyListGiveNone) {
    dialog_script::AnswerRow(3);
    dialog_script::AnswerCancel();
    // Cancelling discards the row already chosen, and the array is still restored.
    EXPECT_EQ(ItemPicker(11, ids, ITEM_LIST_SELLING), -1);
    EXPECT_EQ(ids[3], 23);
    // An empty list returns −1 without asking for an answer; none is queued at this point.
    EXPECT_EQ(ItemPicker(0, ids, ITEM_LIST_SELLING), -1);
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
}

TEST_F(Picker, AtMost200AreShown) {
    uint16_t many[250];
    // The ids run 49 to 0 and then 199 to 0, so the first fifty repeat at the end. The final loop
    // checks that entries beyond the 200 shown also come back unchanged.
    for (uint32_t i = 0; i < 250; ++i) many[i] = uint16_t(249 - i) % 200;
    dialog_script::AnswerControl(kItemListOkId);
    const int32_t chosen = ItemPicker(250, many, ITEM_LIST_SELLING);
    EXPECT_GE(chosen, 0);
    EXPECT_LT(chosen, 200);
    for (uint32_t i = 0; i < 250; ++i) ASSERT_EQ(many[i], uint16_t(249 - i) % 200) << i;
}

TEST_F(Picker, ClicksOutsideTheRowsChooseNothing) {
    dialog_script::AnswerRow(0xF000);  // the detail window's body
    dialog_script::AnswerRow(11);      // past the list
    dialog_script::AnswerRow(4);
    dialog_script::AnswerControl(kItemListOkId);
    // The two bad rows are ignored without closing the picker, and the later click on row 4 gives
    // index 10 − 4 = 6.
    EXPECT_EQ(ItemPicker(11, ids, ITEM_LIST_SELLING), 6);  // price 24
}

TEST_F(ItemPrices, PickerTakesRealClicks) {
    // Scripted answers are stopped so that the picker takes its input from the mouse script below.
    dialog_script::Stop();
    GameStateSetPlace(SCENE_INN);
    MakeItem(4, "茶碗", ITEM_ART, 2, 6);
    MakeItem(5, "卷轴", ITEM_ART, 2, 4);
    uint16_t ids[3] = {1, 4, 5};  // sorted: 5 (4), 4 (6), 1 (100)
    // The second row of the list at (16, 80), a look at the detail, then
    // "确定" at (80, 232) in the list.
    Script(
        "wait 50\nmove 74 136\nwait 50\nclick 74 136\nwait 50\nmove 400 200\nwait 50\nmove 128 324\nwait 50\nclick 128 "
        "324\n");
    // The click at y 136 is 56 below the list's top. Rows begin at 28 and are 20 high, so it hits
    // row 1, item 4, which is index 1 in ids.
    EXPECT_EQ(ItemPicker(3, ids, ITEM_LIST_SELLING), 1);
    EXPECT_EQ(theItemInfoWindow.GetItem(), 4u);
    EXPECT_EQ(ids[0], 1);
}

class ItemWindows : public ItemPrices {};

TEST_F(ItemWindows, RowsStopAtTheCount) {
    MakeItem(4, "茶碗", ITEM_ART, 2, 6);
    MakeItem(5, "卷轴", ITEM_ART, 2, 4);
    uint16_t ids[3] = {1, 4, 5};
    GameStateSetPlace(SCENE_INN);
    PlayerStateSetMoney(5);
    SetPriceWarning(true);
    // Opened directly, the window keeps the given order without sorting: items 1, 4 and 5 at y 28,
    // 48 and 68.
    theItemListWindow.Open(16, 80, 3, ids, ITEM_LIST_SELLING);
    Repaint(theItemListWindow);
    int rows = 0;
    for (const PrintedText& t : TextLog())
        if (t.y >= 28 && t.x == 8) ++rows;
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(theItemListWindow.GetScrollBar(), nullptr);
    // With the warning on, colour 12 marks a price above the player's money and 10 one he can pay.
    EXPECT_EQ(ColourAt(8, 28), 12);  // 100 > 5
    EXPECT_EQ(ColourAt(8, 48), 12);  // 6 > 5
    EXPECT_EQ(ColourAt(8, 68), 10);
    // The list prints a price with two zeros added, so 4 reads as 400文.
    EXPECT_EQ(TextAt(8, 68), std::string("卷轴") + std::string(8 + 1 + 8, ' ') + "400文");
    SetPriceWarning(false);
    // The new setting shows after a repaint: item 4 at price 6 loses its warning colour though the
    // money is still 5.
    Repaint(theItemListWindow);
    EXPECT_EQ(ColourAt(8, 48), 10);
}

TEST_F(ItemWindows, CountsModeAndScrollBar) {
    uint16_t ids[11];
    for (uint32_t i = 0; i < 11; ++i) {
        MakeItem(40 + i, "药", ITEM_MEDICINE, 0, 1);
        ItemSetCount(40 + i, i + 1);
        ids[i] = uint16_t(40 + i);
    }
    theItemListWindow.Open(64, 80, 11, ids, ITEM_LIST_COUNTS_ALIAS);
    Repaint(theItemListWindow);
    // Eleven items bring a scroll bar, where three had none.
    ASSERT_NE(theItemListWindow.GetScrollBar(), nullptr);
    EXPECT_EQ(TextAt(8, 28), std::string("药") + std::string(10, ' ') + "      1");
    // The alias is stored as the plain counts mode, so both values behave alike in the window.
    EXPECT_EQ(theItemListWindow.GetMode(), ITEM_LIST_COUNTS);
}

TEST_F(ItemWindows, DetailOfAnUnappraisedItem) {
    ItemSetAppraised(1, 0);
    theItemInfoWindow.Open(288, 112, 1);
    Repaint(theItemInfoWindow);
    EXPECT_EQ(TextAt(80, 8), "？武具");
    EXPECT_EQ(TextAt(80, 28), "分类 武具（？）");
    EXPECT_EQ(TextAt(80, 48), "价值 ？");
    EXPECT_EQ(TextAt(8, 80), "详细不明");
    ItemSetAppraised(1, 1);
    // The window looks the item up again when it paints, so an appraisal made while it is open
    // appears without reopening it.
    Repaint(theItemInfoWindow);
    EXPECT_EQ(TextAt(80, 48), "价值  3");
    EXPECT_EQ(TextAt(8, 80), "");
}

}  // namespace
