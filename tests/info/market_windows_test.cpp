// The market tables: the price order with unknown prices sinking, the
// buying and selling prices, where each province stands, the three sort
// buttons and the right click that closes.
#include <numeric>

#include "info/info_services.h"
#include "info/market_windows.h"
#include "shell/main_window.h"
#include "tests/info/info_fixture.h"
#include "world/province.h"
#include "world/record.h"

namespace {

// Checks the rice and horse price tables: how prices compare and sort, where each province is
// printed, and which input sorts or closes a table. The fixture lists the provinces in number
// order, and the tables sort that array in place, so the tests read the result of a sort from ids.
// Answers from dialog_script or raw input from Script are queued before the modal loop runs. The
// loop goes on after a sort button and ends with -1 on a cancel.
class MarketTest : public InfoTest {
protected:
    void SetUp() override {
        InfoTest::SetUp();
        std::iota(ids, ids + PROVINCE_COUNT, uint16_t(0));
        // The slot after the last province holds the province count, a number that no province
        // has.
        ids[PROVINCE_COUNT] = PROVINCE_COUNT;
    }
    // A knowledge of 0 makes the price unknown; the nonzero values used here, 1 and 3, both let it
    // show.
    static void Rice(uint32_t p, uint32_t price, uint32_t known) {
        ProvinceSetRicePrice(p, price);
        ProvinceSetRicePriceIntel(p, known);
    }
    uint16_t ids[PROVINCE_COUNT + 1];
};

TEST_F(MarketTest, UnknownPricesSinkBothWaysAndTiesKeepTheirOrder) {
    // 0 unknown, 1 at 20, 2 unknown, 3 at 12, 4 at 20.
    const uint32_t prices[5] = {30, 20, 5, 12, 20};
    // The hidden prices are the extremes, 30 and 5. A sort that looked at them would put province
    // 0 first going down or province 2 first going up.
    for (uint32_t p = 0; p < 5; ++p) Rice(p, prices[p], p == 0 || p == 2 ? 0 : 1);
    uint16_t list[5] = {0, 1, 2, 3, 4};
    // The third argument 1 sorts from the highest price down: 20, 20, 12, then the unknown ones.
    // The ties 1, 4 and 0, 2 stay in list order.
    SortIndexList(5, list, 1, CompareRicePrice);
    EXPECT_EQ(std::vector<uint16_t>(list, list + 5), (std::vector<uint16_t>{1, 4, 3, 0, 2}));
    uint16_t up[5] = {0, 1, 2, 3, 4};
    SortIndexList(5, up, 0, CompareRicePrice);
    EXPECT_EQ(std::vector<uint16_t>(up, up + 5), (std::vector<uint16_t>{3, 1, 4, 0, 2}));
    // The horse market reads its own knowledge and price.
    ProvinceSetHorsePrice(0, 9);
    ProvinceSetHorsePriceIntel(0, 2);
    ProvinceSetHorsePrice(1, 40);
    // Province 1's rice price is known and province 0's is not, so a comparison that read the rice
    // data would give the opposite sign.
    EXPECT_LT(CompareHorsePrice(0, 1, 0), 0);
    ProvinceSetHorsePriceIntel(1, 1);
    // Both are known now and the order is descending, so 40 goes before 9 and province 0 comes
    // after province 1.
    EXPECT_GT(CompareHorsePrice(0, 1, 1), 0);
}

TEST_F(MarketTest, ThePricesOfAHundredKokuAndWhereEachProvinceStands) {
    EXPECT_EQ(RiceBuyingPrice(150), 15u);
    EXPECT_EQ(RiceSellingPrice(150), 10u);
    EXPECT_EQ(RiceBuyingPrice(100), 10u);
    EXPECT_EQ(RiceSellingPrice(100), 7u);
    Rice(0, 15, 1);
    Rice(63, 10, 3);
    RiceMarketWindow rice;
    rice.Open(40, 32, PROVINCE_COUNT, ids);
    Repaint(rice);
    char line[64];
    std::snprintf(line, sizeof line, "%4s %4u %4u", ProvinceGetName(0), 15u, 10u);
    EXPECT_EQ(TextAt(8, 60), line);
    // The table runs down columns of 16 rows, 20 pixels apart. Province 63 is 3 × 16 + 15, so it
    // stands in column 3 at y 60 + 15 × 20 = 360.
    std::snprintf(line, sizeof line, "%4s %4u %4u", ProvinceGetName(63), 10u, 7u);
    EXPECT_EQ(TextAt(8 + 144 * 3, 360), line);
    // Province 16 heads the second column, unknown: "不明 不明" in colour 12.
    std::snprintf(line, sizeof line, "%4s ", ProvinceGetName(16));
    EXPECT_EQ(TextAt(152, 60), line);
    // The unknown text is a separate print in its own colour, starting 8 pixels further right for
    // each byte of the name before it.
    const int after = 152 + 8 * int(std::strlen(line));
    EXPECT_EQ(TextAt(after, 60), "不明 不明");
    EXPECT_EQ(ColourAt(after, 60), 12);
    EXPECT_EQ(TextAt(8, 384), "行情表示买卖100石需要多少贯。");
    rice.Close();

    ProvinceSetHorsePrice(5, 77);
    ProvinceSetHorsePriceIntel(5, 1);
    HorseMarketWindow horse;
    horse.Open(88, 32, PROVINCE_COUNT, ids);
    Repaint(horse);
    std::snprintf(line, sizeof line, "%4s  %4u", ProvinceGetName(5), 77u);
    EXPECT_EQ(TextAt(8, 160), line);
    // The horse table's columns are 120 pixels wide instead of 144. Only the name is compared,
    // because this province's price has not been set.
    EXPECT_EQ(TextAt(8 + 120 * 3, 360).substr(0, std::strlen(ProvinceGetName(63))), ProvinceGetName(63));
}

TEST_F(MarketTest, TheSortButtonsOrderTheTableInTheirFixedDirections) {
    for (uint32_t p = 0; p < 4; ++p) Rice(p, 10 + p, 1);
    RiceMarketWindow rice;
    rice.Open(40, 32, PROVINCE_COUNT, ids);
    dialog_script::Start();
    // Pressing the same button twice shows that its direction is fixed: a button that toggled
    // would leave the prices ascending.
    dialog_script::AnswerControl(257);
    dialog_script::AnswerControl(257);
    dialog_script::AnswerCancel();
    EXPECT_EQ(RunModal(window), -1);
    // Prices 13, 12, 11 and 10 belong to provinces 3 to 0, and the unknown ones follow from 4 on.
    EXPECT_EQ(std::vector<uint16_t>(ids, ids + 5), (std::vector<uint16_t>{3, 2, 1, 0, 4}));
    dialog_script::AnswerControl(258);
    dialog_script::AnswerCancel();
    RunModal(window);
    EXPECT_EQ(std::vector<uint16_t>(ids, ids + 5), (std::vector<uint16_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(ids[63], 63u);
    dialog_script::AnswerControl(257);
    // Button 256 brings back the province order after a price sort.
    dialog_script::AnswerControl(256);
    dialog_script::AnswerCancel();
    RunModal(window);
    for (uint16_t i = 0; i < PROVINCE_COUNT; ++i) EXPECT_EQ(ids[i], i);
    rice.Close();
    // With no price known the price orders keep the province order.
    for (uint32_t p = 0; p < 4; ++p) ProvinceSetRicePriceIntel(p, 0);
    rice.Open(40, 32, PROVINCE_COUNT, ids);
    dialog_script::AnswerControl(257);
    dialog_script::AnswerControl(258);
    dialog_script::AnswerCancel();
    RunModal(window);
    for (uint16_t i = 0; i < PROVINCE_COUNT; ++i) EXPECT_EQ(ids[i], i);
}

TEST_F(MarketTest, ARightClickAnywhereClosesTheTable) {
    SetHelpSubContext(5001);
    Script(Click(88 + 200, 32 + 200, true));
    ShowHorseMarket();
    // ShowHorseMarket runs its own loop, so returning with no step left shows that the right click
    // was used and closed the table.
    EXPECT_EQ(platform::headless::PendingSteps(), 0u);
}

// A button of the table that keeps the keys offered to it.
class KeyWitness : public Widget {
public:
    KeyWitness() : Widget(300, 0, 0, 8, 8) {}
    int OnKey(EngineEvent& event) override {
        // Recording the code and returning 1 shows which keys the table passes on to its children.
        keys.push_back(event.code);
        return 1;
    }
    std::vector<uint32_t> keys;
};

TEST_F(MarketTest, EscClosesEitherTableAndOtherKeysReachItsButtons) {
    RiceMarketWindow rice;
    HorseMarketWindow horse;
    // A braced list in a range for needs one element type, so the horse table is cast to its base
    // class, the rice table.
    for (RiceMarketWindow* table : {&rice, static_cast<RiceMarketWindow*>(&horse)}) {
        SCOPED_TRACE(table == &rice ? "rice" : "horses");
        if (table == &rice)
            rice.Open(40, 32, PROVINCE_COUNT, ids);
        else
            horse.Open(88, 32, PROVINCE_COUNT, ids);
        KeyWitness witness;
        table->AddChild(&witness);
        Script("wait 50\nkey 0x41\nwait 50\nkey 0x0D\nwait 50\nkey 0x1B\n");
        EXPECT_EQ(RunModal(window), -1);
        // The witness sees 0x41 and 0x0D but not Esc, 0x1B, which the table takes for itself.
        EXPECT_EQ(witness.keys, (std::vector<uint32_t>{0x41, 0x0D}));
        EXPECT_EQ(platform::headless::PendingSteps(), 0u);
        // The witness lives only for this pass, so it is taken out of the table before it is
        // destroyed.
        table->RemoveChild(&witness);
        table->Close();
    }
}

}  // namespace
