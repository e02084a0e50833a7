/*
 * Prices items for the place the player is in and lets him choose one from a list with a detail
 * window beside it. ItemTradePrice picks the pricing rule by place and mode, and both the list and
 * the picker's sort use it, so the order agrees with the prices shown. ItemPicker sorts the
 * caller's array, opens both windows and loops on ModalResult, through which the windows report
 * clicks. It then restores the array and answers with an index into the original order. Item
 * descriptions need their own message section loaded while the detail is painted.
 */
#include "town/items.h"

#include <algorithm>
#include <cstring>

#include "engine/application.h"
#include "engine/host_window.h"
#include "engine/input.h"
#include "info/info_text.h"
#include "shell/cancel_handlers.h"
#include "shell/dialog_script.h"
#include "shell/message_window.h"
#include "shell/modal_loop.h"
#include "shell/picture_store.h"
#include "shell/skin_painters.h"
#include "town/facility_helpers.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/item.h"
#include "world/person.h"
#include "world/player_state.h"

ItemListWindow theItemListWindow;
ItemInfoWindow theItemInfoWindow;

namespace {

constexpr uint32_t kMerchantTownA = 128;
constexpr uint32_t kMerchantTownB = 185;
constexpr uint32_t kMerchantA = 247;
constexpr uint32_t kMerchantB = 248;
constexpr uint32_t kGenericMerchant = 259;
constexpr uint32_t kIntimacyCeiling = 99;
constexpr uint32_t kWorkedPrice = 255;

constexpr uint32_t kItemSection = 24;
constexpr int kItemPictureBase = 686;

constexpr int kTextColour = 10;
constexpr int kGroundColour = 17;
constexpr int kWarningColour = 12;

constexpr ListLayout kPriceList{248, 264, 10, kListRowsTop, 216, {{224, 28}, {16, 200}}, {152, 232}};
constexpr ListLayout kCountList{200, 264, 10, kListRowsTop, 168, {{176, 28}, {16, 200}}, {104, 232}};
constexpr Point kPriceListOk{80, 232};
constexpr Point kCountListOk{32, 232};

constexpr Point kListAtPrices{16, 80};
constexpr Point kListAtCounts{64, 80};
constexpr Point kInfoAt{288, 112};
constexpr int kInfoWidth = 336;
constexpr int kInfoHeight = 184;

// Read when the list is painted, so it has to be set before ItemPicker or Open is called.
bool gPriceWarning = false;

bool Costlier(uint32_t item) { return ItemGetPrice(item) > PlayerStateGetMoney(); }

}  // namespace

const char* ItemDisplayName(uint32_t item) { return ItemGetListName(item); }

// ITEM_LIST_BUYING takes the merchant's buy price but the sell price of the tea house and the
// trading house, whose functions are named the other way round. Any other place falls back to the
// plain item price.
uint32_t ItemTradePrice(uint32_t item, uint32_t mode) {
    const bool paying = mode == ITEM_LIST_BUYING;
    switch (GameStateGetPlace()) {
    case SCENE_MERCHANT:
        return paying ? MerchantBuyPrice(item) : MerchantSellPrice(item);
    case SCENE_TEA_HOUSE:
        return paying ? TeaHouseSellPrice(item) : TeaHouseBuyPrice(item);
    case SCENE_TRADING_HOUSE:
        return paying ? TradingHouseSellPrice(item) : TradingHouseBuyPrice(item);
    default:
        return ItemGetPrice(item);
    }
}

// An unappraised item costs 2.5 times its base less a tenth for each point of worth. An appraised
// one costs three times the base, falling to twice at commerce 250. In a merchant town a third of
// the intimacy comes off as per cent: base 100 at commerce 150 is 240, and at intimacy 60 it is
// 240 * 80 / 100 = 192.
uint32_t MerchantSellPrice(uint32_t item) {
    const uint32_t base = ItemGetPrice(item);
    if (!ItemIsAppraised(item)) return base * (25 - ItemGetWorth(item)) / 10;
    // The cap keeps the factor from dropping below two.
    const uint32_t commerce = std::min<uint32_t>(HoldingGetCommerce(GameStateGetCurrentTown()), 250);
    uint32_t price = base * (750 - commerce) / 250;
    if (IsMerchantTown()) price = price * (100 - PersonGetIntimacy(TownMerchant()) / 3) / 100;
    return price;
}

// Half the base price, rounded down: 75 gives 37.
uint32_t MerchantBuyPrice(uint32_t item) { return ItemGetPrice(item) / 2; }

uint32_t IsMerchantTown() {
    const uint32_t town = GameStateGetCurrentTown();
    return town == kMerchantTownA || town == kMerchantTownB ? 1 : 0;
}

uint32_t MerchantOfHolding(uint32_t holding) {
    if (holding == kMerchantTownA) return kMerchantA;
    if (holding == kMerchantTownB) return kMerchantB;
    return kGenericMerchant;
}

uint32_t TownMerchant() { return MerchantOfHolding(GameStateGetCurrentTown()); }

// Has no effect outside the two merchant towns, so the generic merchant gains nothing from it. In
// them 80 plus 30 stops at 99.
void AddMerchantIntimacy(uint32_t n) {
    if (!IsMerchantTown()) return;
    const uint32_t merchant = TownMerchant();
    const uint32_t now = PersonGetIntimacy(merchant);
    // n is capped before the addition too, so a huge value cannot wrap around to a small sum.
    PersonSetIntimacy(merchant, std::min(now + std::min(n, kIntimacyCeiling), kIntimacyCeiling));
}

// A worked holding has a fixed price, whatever the weapon and the intimacy. Otherwise intimacy 40
// makes a gun 55 - 4 = 51 and the other weapon 850 - 40 = 810.
uint32_t MerchantWeaponPrice(uint32_t isGun, uint32_t holding) {
    if (PlayerStateIsHoldingWorked(holding)) return kWorkedPrice;
    // Capped at 99 so that neither subtraction below can wrap.
    const uint32_t intimacy = std::min(PersonGetIntimacy(MerchantOfHolding(holding)), kIntimacyCeiling);
    return isGun != 0 ? 55 - intimacy / 10 : 850 - intimacy;
}

uint32_t IsSellableItem(uint32_t item) { return ItemIsAppraised(item) && ItemGetClass(item) != ITEM_DRINK ? 1 : 0; }

void SetPriceWarning(bool on) { gPriceWarning = on; }
bool PriceWarning() { return gPriceWarning; }

// ---------------------------------------------------------------------------
// The list

void ItemListWindow::Open(int x, int y, uint32_t count, uint16_t* ids, uint32_t mode) {
    // The alias is folded here, so the drawing code has a single value to test for the counts
    // layout.
    mode_ = mode == ITEM_LIST_COUNTS_ALIAS ? ITEM_LIST_COUNTS : mode;
    const bool counts = mode_ == ITEM_LIST_COUNTS;
    OpenFrame(x, y, count, ids, counts ? kCountList : kPriceList);
    const Point ok = counts ? kCountListOk : kPriceListOk;
    AddButton(0, uint16_t(kItemListOkId), ok.x, ok.y, "确定");
    Show();
}

void ItemListWindow::DrawBody() {
    DrawFrame();
    const bool counts = mode_ == ITEM_LIST_COUNTS;
    PrintText(*this, 32, 8,
              counts ? "名\xA1\x40字\xA1\x40\xA1\x40总\xA1\x40数" : "名\xA1\x40字     \xA1\x40\xA1\x40单\xA1\x40价");
    char money[32];
    for (int i = 0, n = VisibleRows(); i < n; ++i) {
        const int y = BeginRow(i);
        const uint32_t item = IdAt(i);
        const bool warn = gPriceWarning && Costlier(item);
        // Set anew for each row because a warned row changes the style; the call after the loop
        // restores it for later drawing.
        SetStyle(4, warn ? kWarningColour : kTextColour, warn ? kTextColour : kGroundColour);
        if (counts) {
            PrintFormat(*this, 8, y, "%-12s  %5u", ItemDisplayName(item), unsigned(ItemGetCount(item)));
        } else {
            FormatMoney(ItemTradePrice(item, mode_), money);
            PrintFormat(*this, 8, y, "%-12s %13s", ItemDisplayName(item), money);
        }
    }
    SetStyle(4, kTextColour, kGroundColour);
}

void ItemListWindow::OnEvent(EngineEvent& event) {
    // Only the OK button is handled here; row clicks and the rest go on to ListWindow.
    if (event.type == EVENT_LEFT_BUTTON && event.code == uint32_t(kItemListOkId)) {
        ModalResult = kItemListOkId;
        return;
    }
    ListWindow::OnEvent(event);
}

// ---------------------------------------------------------------------------
// The detail

void ItemInfoWindow::Open(int x, int y, uint32_t item) {
    item_ = item;
    Create(platform::GetMainWindow(), 0, x, y, kInfoWidth, kInfoHeight, 0);
    Show();
}

// Calls Paint itself, so the item's text is expanded while the section loaded by the caller is
// still in place.
void ItemInfoWindow::ShowItem(uint32_t item) {
    item_ = item;
    BeginUpdate();
    Paint();
    EndUpdate();
}

void ItemInfoWindow::DrawBody() {
    const uint32_t item = item_;
    DrawPanel(*this, 0, 0, kInfoWidth, kInfoHeight);
    SetStyle(4, kTextColour, kGroundColour);
    thePictureStore.Draw(kItemPictureBase + int(ItemGetPicture(item)), 8, 8, 0, *this);
    PrintText(*this, 80, 8, ItemDisplayName(item));
    const char* className = ItemGetClassName(ItemGetClass(item));
    // An unappraised item shows its name, picture and class only. Kind, worth and description stay
    // hidden, and the early return keeps the message lookup from running.
    if (!ItemIsAppraised(item)) {
        PrintFormat(*this, 80, 28, "分类 %s（？）", className);
        PrintText(*this, 80, 48, "价值 ？");
        PrintText(*this, 8, 80, "详细不明");
        return;
    }
    PrintFormat(*this, 80, 28, "分类 %s（%s）", className, ItemGetKindName(item));
    PrintFormat(*this, 80, 48, "价值 %2u", unsigned(ItemGetWorth(item)));
    char text[kMessageBytes];
    // The description of an item is message 2 * item of the loaded section: item 5 reads message
    // 10.
    theMessageWindow.ExpandMessage(text, sizeof text, 2 * item);
    SetTextBox(8, 80, 320, 96);
    SetLineHeight(16);
    MoveTo(8, 80);
    BeginUpdate();
    PutTextWrapped(text, std::strlen(text));
    EndUpdate();
}

void ItemInfoWindow::OnEvent(EngineEvent& event) {
    if (event.type == EVENT_LEFT_BUTTON) ModalResult = int32_t(event.code);
}

int ItemInfoWindow::OnRightButton(EngineEvent& event) { return RightClickCancels(*this, event); }

// The section is switched to the item texts before the window opens and back to the place's own
// after painting, so the place can go on speaking.
void ShowItemInfo(uint32_t item, Point at) {
    theMessageWindow.LoadSection(kItemSection);
    theItemInfoWindow.Open(at.x, at.y, item);
    theItemInfoWindow.ShowItem(item);
    theMessageWindow.LoadPlaceSection();
}

void CloseItemInfo() { theItemInfoWindow.Close(); }

// ---------------------------------------------------------------------------
// The picker

void SortItemsForPicker(uint32_t count, uint16_t* ids, uint8_t* order, uint32_t mode) {
    // The counts list shows no prices but is still ordered by them, dearest first; the price lists
    // put the cheapest first.
    const bool dearestFirst = mode == ITEM_LIST_COUNTS || mode == ITEM_LIST_COUNTS_ALIAS;
    // Written as p + 1 < count because count - 1 would wrap for an empty list.
    for (uint32_t p = 0; p + 1 < count; ++p) {
        for (uint32_t q = p + 1; q < count; ++q) {
            const uint32_t u = ItemTradePrice(ids[p], mode);
            const uint32_t v = ItemTradePrice(ids[q], mode);
            if (dearestFirst ? u < v : v < u) {
                // Both arrays are swapped together, so order[row] keeps naming the place the item
                // had before sorting.
                std::swap(ids[p], ids[q]);
                std::swap(order[p], order[q]);
            }
        }
    }
}

namespace {

// Raises the window under the pointer: the detail over its area, else the
// list. Remembers which one is up.
void RaiseUnderPointer(bool* detailUp) {
    const Point at = PointerInHost(platform::GetMainWindow());
    const bool overDetail =
        at.x >= kInfoAt.x && at.x < kInfoAt.x + kInfoWidth && at.y >= kInfoAt.y && at.y < kInfoAt.y + kInfoHeight;
    // Acts only when the pointer crosses the border; raising on each pass of the loop would keep
    // disturbing the windows.
    if (overDetail == *detailUp) return;
    *detailUp = overDetail;
    WidgetWindow& up = overDetail ? static_cast<WidgetWindow&>(theItemInfoWindow) : theItemListWindow;
    up.BringToFront();
    up.SetActive(true);
}

// Waits for the next result of the picker's windows: a row, a button or
// a cancel. False when the program is closing.
bool NextPickerStep(HostWindow* host, bool* detailUp) {
    // A running dialog script supplies the result through its own loop, so the pointer and message
    // handling below is skipped.
    if (dialog_script::IsActive()) {
        theItemListWindow.Raise();
        dialog_script::RunScriptedLoop(host);
        return true;
    }
    // A ModalResult of -1 means that nothing has been chosen yet.
    while (ModalResult == -1 && theModalState.cancel == 0) {
        if (theApplication.IsExiting()) return false;
        const bool pumped = theApplication.PumpMessage() != 0;
        EngineEvent event;
        const bool dispatched = host->DispatchEvent(&event) != 0;
        RaiseUnderPointer(detailUp);
        // Sleeps only when neither a message nor an event came and no result is pending; otherwise
        // a click just handled would wait for the next tick.
        if (!pumped && !dispatched && ModalResult == -1 && theModalState.cancel == 0)
            platform::WaitMessageUntil(host->GetNextTickTime());
    }
    // Also reached on a cancel, which the caller has to test for itself.
    return true;
}

}  // namespace

// Returns the position of the chosen item in the caller's array as passed in, or -1 when
// cancelled, closing or given nothing to show. Entries beyond ITEM_PICKER_MAX are left out.
int32_t ItemPicker(uint32_t count, uint16_t* ids, uint32_t mode) {
    count = std::min(count, ITEM_PICKER_MAX);
    if (count == 0 || ids == nullptr) return -1;
    HostWindow* host = theApplication.GetHostWindow(platform::GetMainWindow());
    if (host == nullptr) return -1;
    if (mode == ITEM_LIST_COUNTS_ALIAS) mode = ITEM_LIST_COUNTS;

    // The sort works on the caller's array, so a copy is kept to restore it at the end.
    uint16_t saved[ITEM_PICKER_MAX];
    uint8_t order[ITEM_PICKER_MAX];
    std::memcpy(saved, ids, count * sizeof ids[0]);
    // Starts as the identity. Prices 30, 10, 20 sorted upwards leave 1, 2, 0 here, so picking the
    // top row returns 1.
    for (uint32_t i = 0; i < count; ++i) order[i] = uint8_t(i);
    SortItemsForPicker(count, ids, order, mode);

    theMessageWindow.LoadSection(kItemSection);
    const Point listAt = mode == ITEM_LIST_COUNTS ? kListAtCounts : kListAtPrices;
    theItemListWindow.Open(listAt.x, listAt.y, count, ids, mode);
    theItemInfoWindow.Open(kInfoAt.x, kInfoAt.y, ids[0]);

    // The outer dialog's state is pushed before cancel and result are cleared, so that
    // PopModalState can bring it back.
    PushModalState();
    theModalState.cancel = 0;
    ModalResult = -1;
    // The detail opens on row 0, so pressing OK without clicking a row takes the first item of the
    // sorted list.
    uint32_t chosen = 0;
    bool cancelled = false;
    bool detailUp = false;
    theItemListWindow.Raise();
    for (;;) {
        if (!NextPickerStep(host, &detailUp) || theModalState.cancel != 0) {
            cancelled = true;
            break;
        }
        if (ModalResult == kItemListOkId) break;
        // A row shows its item; anything else (a click on the detail) is
        // dropped.
        if (ModalResult >= 0 && uint32_t(ModalResult) < count && uint32_t(ModalResult) != chosen) {
            chosen = uint32_t(ModalResult);
            theItemInfoWindow.ShowItem(ids[chosen]);
        }
        // Cleared so that the next step waits again; a leftover result would make it return at
        // once.
        ModalResult = -1;
    }
    PopModalState();

    theItemInfoWindow.Close();
    theItemListWindow.Close();
    theMessageWindow.LoadPlaceSection();
    InputWaitIdle(platform::GetMainWindow());
    // Put back on a cancel as well, so callers never see the sorted order.
    std::memcpy(ids, saved, count * sizeof ids[0]);
    return cancelled ? -1 : int32_t(order[chosen]);
}
