/*
 * Shows the rice and horse price tables of the provinces as modal windows. RunMarket lists the
 * provinces into the array from HoldingListArea, opens a window on it, runs the modal loop and
 * closes the window. The horse table shares the rice table's buttons, events and closing, and
 * brings its own comparator, size and drawing. A sort button reorders the array in place and the
 * table is painted from it, so nothing else may use that array while a table is open.
 */
#include "info/market_windows.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "info/info_services.h"
#include "info/info_text.h"
#include "info/list_window.h"
#include "info/work_lists.h"
#include "shell/cancel_handlers.h"
#include "shell/game_buttons.h"
#include "shell/main_window.h"
#include "shell/modal_loop.h"
#include "shell/picture_store.h"
#include "world/province.h"
#include "world/queries.h"
#include "world/record.h"

// Button k sends code 256 + k, so the order here must match OnEvent: 257 sorts with descending 1
// and 258 with 0.
const char* const MarketSortLabels[3] = {"国顺", "高顺", "低顺"};

namespace {

constexpr int kHeight = 416;
constexpr int kRiceWidth = 560;
constexpr int kHorseWidth = 464;
constexpr int kButtonWidth = 64;
constexpr int kButtonHeight = 24;
constexpr int kAccentedStyle = 1;
constexpr uint32_t kFirstSortButton = 256;
constexpr int kRowsTop = 60;
constexpr int kRowsBottom = 360;
constexpr int kRowPitch = 20;
constexpr int kUnknownColour = 12;
constexpr int kGlyphWidth = 8;  // of a one-byte character
constexpr uint32_t kSubContext = 5033;
constexpr uint32_t kMenuSubContext = 5001;

// The knowledge tests return before the sign is turned, so unknown prices go last in both
// directions and two unknown ones are equal. Known prices of 50 and 70 give -20, or 20 when
// descending, which puts 70 first.
int ComparePrices(uint32_t knownA, uint32_t knownB, uint32_t priceA, uint32_t priceB, uint32_t descending) {
    if (knownA == 0) return knownB != 0 ? 1 : 0;
    if (knownB == 0) return -1;
    const int d = int(priceA) - int(priceB);
    return descending != 0 ? -d : d;
}

// The class whose comparator the sort uses.
const RiceMarketWindow* sorting = nullptr;

// The text origin of the i-th province: sixteen to a column.
Point CellOf(uint32_t i, int pitch) {
    // (360 - 60) / 20 + 1 = 16, as both the first and the last y are used. With pitch 144, entry
    // 17 falls in column 1, row 1, at (152, 80).
    const int perColumn = (kRowsBottom - kRowsTop) / kRowPitch + 1;
    return {8 + pitch * int(i / uint32_t(perColumn)), kRowsTop + kRowPitch * int(i % uint32_t(perColumn))};
}

// The province's name as `format` pads it, then `unknown` in colour 12
// right after it.
void PrintUnknown(TextView& view, Point at, const char* format, const char* name, const char* unknown) {
    char line[32];
    std::snprintf(line, sizeof line, format, name);
    PrintText(view, at.x, at.y, line);
    view.SetStyle(4, kUnknownColour, 17);
    // The offset comes from the padded length in bytes: a four-byte name under "%4s " gives 5
    // bytes, so the text starts 40 pixels to the right.
    PrintText(view, at.x + kGlyphWidth * int(std::strlen(line)), at.y, unknown);
    view.SetStyle(4, 10, 17);
}

template <typename Window>
void RunMarket(int x, int y) {
    Window window;
    SetHelpSubContext(kSubContext);
    uint16_t* ids = HoldingListArea();
    if (ids != nullptr) {
        const uint32_t n = ListAllProvinces(0, ids);
        window.Open(x, y, n, ids);
        RunModal(platform::GetMainWindow());
        window.Close();
    }
    // Runs also when there was no array to fill, so the help context is put back on either path.
    SetHelpSubContext(kMenuSubContext);
}

}  // namespace

int CompareRicePrice(uint32_t a, uint32_t b, uint32_t descending) {
    return ComparePrices(ProvinceGetRicePriceIntel(a), ProvinceGetRicePriceIntel(b), ProvinceGetRicePrice(a),
                         ProvinceGetRicePrice(b), descending);
}

int CompareHorsePrice(uint32_t a, uint32_t b, uint32_t descending) {
    return ComparePrices(ProvinceGetHorsePriceIntel(a), ProvinceGetHorsePriceIntel(b), ProvinceGetHorsePrice(a),
                         ProvinceGetHorsePrice(b), descending);
}

// Multiplying first keeps the digits that an early division would lose. A price of 158 gives 15
// for buying and 11 for selling, both cut down to whole numbers.
uint32_t RiceBuyingPrice(uint32_t perThousand) { return perThousand * 100 / 1000; }
uint32_t RiceSellingPrice(uint32_t perThousand) { return perThousand * 700 / 10000; }

RiceMarketWindow::~RiceMarketWindow() { Close(); }

void RiceMarketWindow::OpenTable(int x, int y, uint32_t count, uint16_t* ids, int width, const char* cancel,
                                 int cancelX) {
    ids_ = ids;
    count_ = count;
    for (int k = 0; k < 3; ++k) {
        sort_[k] = new (std::nothrow) TextBarButton(uint16_t(kFirstSortButton + uint32_t(k)), 8 + 72 * k, 8,
                                                    kButtonWidth, kButtonHeight, MarketSortLabels[k]);
        AddChild(sort_[k]);
    }
    cancel_ = new (std::nothrow)
        TextBarButton(uint16_t(kCancelButtonId), cancelX, 384, kButtonWidth, kButtonHeight, cancel, kAccentedStyle);
    AddChild(cancel_);
    Create(platform::GetMainWindow(), 0, x, y, width, kHeight, 0);
    Show();
}

void RiceMarketWindow::Open(int x, int y, uint32_t count, uint16_t* ids) {
    // 560 - 64 - 8 = 488: the cancel button ends 8 pixels from the right edge, as 392 does in the
    // narrower horse table.
    OpenTable(x, y, count, ids, kRiceWidth, "取消", 488);
}

void HorseMarketWindow::Open(int x, int y, uint32_t count, uint16_t* ids) {
    OpenTable(x, y, count, ids, kHorseWidth, "取\xA1\x40消", 392);
}

void RiceMarketWindow::Close() {
    // RunMarket calls Close and the destructor calls it again, so it has to cope with a window
    // already hidden and buttons already deleted.
    Hide();
    for (GameButton*& b : sort_) DeleteChild(*this, b);
    DeleteChild(*this, cancel_);
}

int RiceMarketWindow::Compare(uint32_t a, uint32_t b, uint32_t descending) const {
    return CompareRicePrice(a, b, descending);
}

int HorseMarketWindow::Compare(uint32_t a, uint32_t b, uint32_t descending) const {
    return CompareHorsePrice(a, b, descending);
}

void RiceMarketWindow::OnEvent(EngineEvent& event) {
    if (event.type != EVENT_LEFT_BUTTON) return;
    if (event.code == kCancelButtonId) {
        theModalState.cancel = 1;
        return;
    }
    if (event.code < kFirstSortButton || event.code > kFirstSortButton + 2) return;
    BeginUpdate();
    if (event.code == kFirstSortButton) {
        SortIndexList(count_, ids_, 0, nullptr);
    } else {
        // The lambda is called with the ids alone and captures nothing, so the window reaches it
        // through this pointer, which must be set before each such sort.
        sorting = this;
        SortIndexList(count_, ids_, event.code == kFirstSortButton + 1 ? 1 : 0,
                      [](uint32_t a, uint32_t b, uint32_t descending) { return sorting->Compare(a, b, descending); });
    }
    EndUpdate();
    // Comes after EndUpdate because RepaintWindow opens an update bracket of its own.
    RepaintWindow(*this);
}

int RiceMarketWindow::OnRightButton(EngineEvent& event) { return RightClickCancels(*this, event); }

int RiceMarketWindow::OnKey(EngineEvent& event) {
    // Esc leaves the table as its cancel button does; other keys are the buttons'.
    if (event.code != platform::VK_ESCAPE) return PopupWindow::OnKey(event);
    theModalState.cancel = 1;
    return 1;
}

void RiceMarketWindow::DrawBody() {
    thePictureStore.Draw(209, 0, 0, 0, *this);
    SetStyle(4, 100, 17);
    for (int c = 0; c < 4; ++c) PrintText(*this, 8 + 144 * c, 40, "国名  买   卖");
    SetStyle(4, 10, 17);
    PrintText(*this, 8, 384, "行情表示买卖100石需要多少贯。");
    // The table does not scroll; the four headed columns hold 4 * 16 = 64 provinces.
    for (uint32_t i = 0; i < count_; ++i) {
        const uint32_t p = ids_[i];
        const Point at = CellOf(i, 144);
        if (ProvinceGetRicePriceIntel(p) != 0) {
            const uint32_t d = ProvinceGetRicePricePerThousand(p);
            PrintFormat(*this, at.x, at.y, "%4s %4u %4u", ProvinceGetName(p), unsigned(RiceBuyingPrice(d)),
                        unsigned(RiceSellingPrice(d)));
        } else {
            PrintUnknown(*this, at, "%4s ", ProvinceGetName(p), "不明 不明");
        }
    }
}

void HorseMarketWindow::DrawBody() {
    thePictureStore.Draw(210, 0, 0, 0, *this);
    SetStyle(4, 100, 17);
    for (int c = 0; c < 4; ++c) PrintText(*this, 8 + 120 * c, 40, "国名  行情");
    SetStyle(4, 10, 17);
    PrintText(*this, 8, 384, "行情显示买一匹需要多少贯。");
    for (uint32_t i = 0; i < count_; ++i) {
        const uint32_t p = ids_[i];
        const Point at = CellOf(i, 120);
        if (ProvinceGetHorsePriceIntel(p) != 0) {
            PrintFormat(*this, at.x, at.y, "%4s  %4u", ProvinceGetName(p), unsigned(ProvinceGetHorsePrice(p)));
        } else {
            PrintUnknown(*this, at, "%4s  ", ProvinceGetName(p), "不明");
        }
    }
}

// The origins centre the tables in a 640 by 480 area: (640 - 560) / 2 = 40 and (640 - 464) / 2 =
// 88.
void ShowRiceMarket() { RunMarket<RiceMarketWindow>(40, 32); }
void ShowHorseMarket() { RunMarket<HorseMarketWindow>(88, 32); }
