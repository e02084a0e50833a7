/*
 * Shows a list of clans with the page of one clan beside it. ShowDaimyoInfo fills the list and
 * opens the list window, which takes the page in as a child. A row click or a modal result goes
 * through ShowClanAt to SetClan, which rebuilds the other clans and the scroll bar, and the whole
 * window is then repainted. The page keeps a pointer to the caller's array of others, so that
 * array must stay in place while the page is open.
 */
#include "info/clan_info.h"

#include "info/info_services.h"
#include "info/info_text.h"
#include "info/work_lists.h"
#include "shell/cancel_handlers.h"
#include "shell/face_archive.h"
#include "shell/main_window.h"
#include "shell/modal_loop.h"
#include "shell/scroll_bar.h"
#include "shell/skin_painters.h"
#include "world/clan.h"
#include "world/person.h"
#include "world/queries.h"

ClanInfoWindow theClanInfoWindow;
DaimyoListWindow theDaimyoListWindow;

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 328;
constexpr int kRowsTop = 132;
// From 132 to 292 there is room for 160 / 20 = 8 rows, which has to agree with kRows.
constexpr int kRowsEnd = 292;
constexpr Rect kBar{{216, 132}, {16, 156}};
constexpr uint32_t kSubContext = 5038;
constexpr uint32_t kMenuSubContext = 5001;
// The list's 192 and the page's 240 add up to the window's width of 432.
constexpr int kClanPanelWidth = 192;
constexpr int kClanPanelHeight = 184;
constexpr ListLayout kDaimyoList{
    432, 328, 6, kListRowsTop, 160, {{168, 28}, {16, 116}}, {96, 152}, {kClanPanelWidth, kClanPanelHeight}};

// The clan the page shows, for the query callback.
uint32_t shownClan = 0;

}  // namespace

// The query passes only a candidate id, so the clan to leave out comes from shownClan, which must
// be set before the query runs.
uint32_t IsOtherClan(uint32_t c) { return c != shownClan ? 1 : 0; }

ClanInfoWindow::~ClanInfoWindow() { DeleteChildren(); }

void ClanInfoWindow::FillOthers() {
    shownClan = clan_;
    top_ = 0;
    // Without an array the count stays 0, which keeps DrawBody from reading a null pointer.
    otherCount_ = others_ != nullptr ? QueryAllClans(0, IsOtherClan, others_) : 0;
}

void ClanInfoWindow::Open(platform::WindowHandle host, uint16_t id, int x, int y, uint32_t clan, uint16_t* others) {
    // The page is a global that gets reopened, so a bar from an earlier opening has to go first.
    DeleteChildren();
    clan_ = clan;
    others_ = others;
    FillOthers();
    Create(host, id, x, y, kWidth, kHeight, 0);
    if (otherCount_ > uint32_t(kRows)) bar_ = AttachListScrollBar(*this, kBar, otherCount_, kRows);
}

void ClanInfoWindow::SetClan(uint32_t clan) {
    clan_ = clan;
    FillOthers();
    // Eight others or fewer need no bar. With more, an existing bar is reused: 12 others set its
    // maximum to 12 and its position to 0, matching the top_ that FillOthers has just reset.
    if (otherCount_ <= uint32_t(kRows)) {
        DeleteChild(*this, bar_);
    } else if (bar_ != nullptr) {
        bar_->maximum = int32_t(otherCount_);
        bar_->position = 0;
    } else {
        bar_ = AttachListScrollBar(*this, kBar, otherCount_, kRows);
    }
}

void ClanInfoWindow::DeleteChildren() { DeleteChild(*this, bar_); }

void ClanInfoWindow::OnEvent(EngineEvent& event) {
    if (event.type != EVENT_LEFT_BUTTON || !IsVerticalScrollCode(event.code)) return;
    // Repaints only if the bar really moved away from the first row shown.
    if (bar_ != nullptr && uint32_t(bar_->position) != top_) {
        top_ = uint32_t(bar_->position);
        RepaintWindow(*this);
    }
}

int ClanInfoWindow::OnRightButton(EngineEvent& event) { return RightClickCancels(*this, event); }

void ClanInfoWindow::DrawBody() {
    DrawPanel(*this, 0, 0, kWidth, kHeight);
    const uint32_t head = ClanGetHead(clan_);
    theFaceArchive.DrawSmall(head, 16, 32, *this);
    SetStyle(4, 10, 17);
    PrintText(*this, 8, 8, ClanGetName(clan_));
    PrintFormat(*this, 88, 36, "当主 %s", PersonGetFullName(head));
    PrintFormat(*this, 88, 56, "朝廷贡献度 %5u", unsigned(ClanGetCourtContribution(clan_)));
    PrintText(*this, 104, 76, "支配率");
    PrintFormat(*this, 200, 76, "%3u", unsigned(ClanGetHoldingSharePercent(clan_)));
    PrintText(*this, 16, 112, "对方大名家");
    PrintText(*this, 112, 112, "关系");
    PrintText(*this, 168, 112, "感情");
    for (uint32_t i = 0; i < otherCount_ && kRowsTop + 20 * int(i) < kRowsEnd; ++i) {
        // Scrolled near the end, fewer rows remain than fit: with 12 others and top_ at 8, the
        // loop stops at i = 4.
        if (top_ + i >= otherCount_) break;
        const uint32_t o = others_[top_ + i];
        const int y = kRowsTop + 20 * int(i);
        PrintText(*this, 16, y, ClanGetName(o));
        PrintText(*this, 112, y, ClanRelationName(ClanGetRelation(clan_, o)));
        PrintText(*this, 168, y, ClanSentimentName(ClanGetSentiment(clan_, o)));
    }
}

void DaimyoListWindow::Open(int x, int y, uint32_t count, uint16_t* ids, uint16_t* others) {
    OpenFrame(x, y, count, ids, kDaimyoList);
    // Takes ids[0], so the list must not be empty. The page joins the list before Show, so the
    // first paint can include it.
    theClanInfoWindow.Open(GetWindowHandle(), 1, kClanPanelWidth, 0, ids[0], others);
    AddChild(&theClanInfoWindow);
    Show();
}

int DaimyoListWindow::OnLeftButton(EngineEvent& event) {
    if (!WidgetWindow::OnLeftButton(event)) return 0;
    // hover_ counts from the first visible row: with top_ 3, row 2 is index 5. Blank rows below
    // the last clan are ignored.
    if (hover_ < uint32_t(Rows()) && top_ + hover_ < count_) ShowClanAt(top_ + hover_);
    return 1;
}

void DaimyoListWindow::ShowClanAt(uint32_t i) {
    if (i >= count_) return;
    theClanInfoWindow.SetClan(ids_[i]);
    // SetClan does not repaint, so the new page appears only through this.
    Repaint();
}

void DaimyoListWindow::Close() {
    Hide();
    // The page outlives the list window, so its bar is deleted and the page detached before the
    // list closes.
    theClanInfoWindow.DeleteChildren();
    RemoveChild(&theClanInfoWindow);
    ClosePickList();
}

void ShowDaimyoInfo() {
    uint16_t* clans = SideListArea();
    uint16_t* others = HoldingListArea();
    if (clans == nullptr) return;
    const uint32_t n = ListAllClans(0, clans);
    if (n == 0) return;
    // Set only after the early returns, so that each path from here on reaches the restoring call
    // at the end.
    SetHelpSubContext(kSubContext);
    theDaimyoListWindow.Open(16, 96, n, clans, others);
    // A click on a row shows its clan and ends no round; a scripted pick of a
    // row stands for that click.
    for (;;) {
        const int r = RunModal(platform::GetMainWindow());
        if (r < 0 || uint32_t(r) >= n) break;
        theDaimyoListWindow.ShowClanAt(uint32_t(r));
    }
    theDaimyoListWindow.Close();
    SetHelpSubContext(kMenuSubContext);
}
