/*
 * Paints four pick lists that differ in their layout, their headings and the world data printed
 * beside each id. Open passes the caller's ids and a fixed layout to OpenFrame and then shows the
 * window; DrawBody draws the frame first and the rows over it. The carried-items list may add a
 * button in slot 0 and answers its click itself, before the base class sees it. Castle rows and
 * the two ownership tests are free functions, so a castle row can be drawn into another TextView.
 */
#include "info/pick_lists.h"

#include "info/info_text.h"
#include "shell/modal_loop.h"
#include "world/clan.h"
#include "world/holding.h"
#include "world/item.h"
#include "world/officer.h"
#include "world/province.h"
#include "world/queries.h"

ClanPickWindow theClanPickWindow;
CastleListWindow theCastleListWindow;
ProvincePickWindow theProvincePickWindow;
CarriedItemsWindow theCarriedItemsWindow;

namespace {

// Width, height and row count come first: 192, 184 and 6 here. The x positions in the DrawBody
// methods are chosen for these widths, so a narrower list needs its columns moved too.
constexpr ListLayout kClanPick{192, 184, 6, kListRowsTop, 160, {{168, 28}, {16, 116}}, {96, 152}};
constexpr ListLayout kCastleList{248, 260, 10, kListRowsTop, 216, {{224, 28}, {16, 192}}, {152, 228}};
constexpr ListLayout kProvincePick{128, 264, 10, kListRowsTop, 96, {{104, 28}, {16, 196}}, {32, 232}};
constexpr ListLayout kCarriedItems{216, 264, 10, kListRowsTop, 184, {{192, 28}, {16, 192}}, {120, 232}};
constexpr Point kUseButton{40, 232};

}  // namespace

// The range check comes first, so an owner value that is no clan id never reaches ClanIsDestroyed.
bool ClanExists(uint32_t c) { return ClanIdValid(c) && !ClanIsDestroyed(c); }

// Follows the head's present residence, so the answer changes when the head moves or is replaced.
// An ownerless holding fails ClanExists before ClanGetHead is asked.
bool IsMainCastle(uint32_t h) {
    const uint32_t owner = HoldingGetOwnerClan(h);
    return ClanExists(owner) && OfficerGetResidence(ClanGetHead(owner)) == h;
}

// The colour covers the whole row, then goes back to 10 for the next text. The name at x 8 and the
// province at x 184 are fixed, so clanX has to lie between them.
void DrawCastleRow(TextView& view, int y, uint32_t h, int clanX) {
    view.SetStyle(4, IsMainCastle(h) ? 11 : 10, 17);
    const uint32_t owner = HoldingGetOwnerClan(h);
    PrintText(view, 8, y, HoldingGetLabel(h, 1));
    PrintText(view, clanX, y, ClanExists(owner) ? ClanGetName(owner) : "无所属");
    PrintText(view, 184, y, ProvinceGetName(HoldingGetProvince(h)));
    view.SetStyle(4, 10, 17);
}

void ClanPickWindow::Open(int x, int y, uint32_t count, uint16_t* ids) {
    OpenFrame(x, y, count, ids, kClanPick);
    Show();
}

void ClanPickWindow::DrawBody() {
    DrawFrame();
    PrintText(*this, 32, 8, "大名家");
    PrintText(*this, 112, 8, "支配率");
    for (int i = 0, n = VisibleRows(); i < n; ++i) {
        const int y = BeginRow(i);
        const uint32_t c = IdAt(i);
        PrintText(*this, 8, y, ClanGetName(c));
        PrintFormat(*this, 128, y, "%3d", int(ClanGetHoldingSharePercent(c)));
    }
}

void CastleListWindow::Open(int x, int y, uint32_t count, uint16_t* ids) {
    OpenFrame(x, y, count, ids, kCastleList);
    Show();
}

void CastleListWindow::DrawBody() {
    DrawFrame();
    PrintText(*this, 32, 8, "姓名");
    PrintText(*this, 96, 8, "所属大名家");
    PrintText(*this, 192, 8, "国");
    for (int i = 0, n = VisibleRows(); i < n; ++i) {
        const int y = BeginRow(i);
        DrawCastleRow(*this, y, IdAt(i), 96);
    }
}

void ProvincePickWindow::Open(int x, int y, uint32_t count, uint16_t* ids) {
    OpenFrame(x, y, count, ids, kProvincePick);
    Show();
}

void ProvincePickWindow::DrawBody() {
    DrawFrame();
    PrintText(*this, 8, 8, "国名");
    PrintText(*this, 48, 8, "\xA1\x40城数");
    for (int i = 0, n = VisibleRows(); i < n; ++i) {
        const int y = BeginRow(i);
        const uint32_t p = IdAt(i);
        PrintText(*this, 8, y, ProvinceGetName(p));
        PrintFormat(*this, 72, y, "%3u", unsigned(ListHoldingsInProvince(0, p, nullptr)));
    }
    SetStyle(4, 10, 17);
}

void CarriedItemsWindow::Open(int x, int y, uint32_t count, uint16_t* ids, int withUseButton) {
    OpenFrame(x, y, count, ids, kCarriedItems);
    if (withUseButton != 0) AddButton(0, kUseButtonId, kUseButton.x, kUseButton.y, "喝");
    Show();
}

// Slot 0 itself records whether the button exists, so repeating a call neither adds a second
// button nor deletes a missing one.
void CarriedItemsWindow::SetUseButton(int on) {
    if (on != 0 && !HasUseButton())
        AddButton(0, kUseButtonId, kUseButton.x, kUseButton.y, "喝");
    else if (on == 0 && HasUseButton())
        DeleteButton(0);
    Repaint();
}

void CarriedItemsWindow::OnEvent(EngineEvent& event) {
    // Ends the modal loop with 256 as its result. The early return keeps the base class from
    // handling the same click as well.
    if (event.type == EVENT_LEFT_BUTTON && event.code == uint32_t(kUseButtonId)) {
        ModalResult = kUseButtonId;
        return;
    }
    ListWindow::OnEvent(event);
}

void CarriedItemsWindow::DrawBody() {
    DrawFrame();
    PrintText(*this, 32, 8, "姓名");
    PrintText(*this, 112, 8, "个数");
    PrintText(*this, 152, 8, "鉴定");
    for (int i = 0, n = VisibleRows(); i < n; ++i) {
        const int y = BeginRow(i);
        const uint32_t m = IdAt(i);
        PrintText(*this, 8, y, ItemGetListName(m));
        PrintFormat(*this, 128, y, "%2u", unsigned(ItemGetCount(m)));
        PrintText(*this, 168, y, ItemIsAppraised(m) ? "○" : "╳");
    }
    SetStyle(4, 10, 17);
}
