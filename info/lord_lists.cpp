/*
 * Runs the popup lists that show provinces, persons and officers and let the player pick one row
 * or mark several. An Open passes a layout and an id array to OpenFrame before the window is
 * shown, and DrawBody then paints the heads and just the rows that VisibleRows reports. A click
 * becomes a list position and, by class, sets ModalResult or flips a mark. Borrowed id and mark
 * arrays are used in place, so they must stay valid until the window is closed.
 */
#include "info/lord_lists.h"

#include <initializer_list>

#include "engine/format.h"
#include "engine/input.h"
#include "info/info_text.h"
#include "shell/cancel_handlers.h"
#include "shell/game_buttons.h"
#include "shell/modal_loop.h"
#include "shell/scroll_bar.h"
#include "shell/skin_painters.h"
#include "world/council_state.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/province.h"
#include "world/queries.h"

MarketListWindow theMarketListWindow;
LordListWindow theLordListWindow;
ProvinceListWindow theProvinceListWindow;
OfficerListWindow theOfficerListWindow;
OfficerPickWindow theOfficerPickWindow;
CommanderPickWindow theCommanderPickWindow;
CouncilPersonListWindow theCouncilPersonListWindow;
TargetProvinceListWindow theTargetProvinceListWindow;

uint32_t TargetPickerSourceCount = 0;

namespace {

// The values follow ListLayout's member order, so reordering that struct would shift them. Here
// the last text line is at 28 + 9 * 20 = 208, above the cancel button at 232.
constexpr ListLayout kMarketList{128, 264, 10, 28, 96, {{104, 28}, {16, 200}}, {32, 232}};
constexpr ListLayout kLordList{264, 264, 10, 28, 240, {{240, 24}, {16, 200}}, {168, 232}};
constexpr ListLayout kProvinceList{128, 264, 10, 28, 96, {{104, 28}, {16, 200}}, {32, 232}};
constexpr ListLayout kOfficerList{576, 208, 6, 36, 528, {{544, 16}, {16, 144}}, {464, 168}};
constexpr ListLayout kOfficerPick{608, 208, 6, 36, 560, {{576, 16}, {16, 144}}, {496, 168}};
constexpr ListLayout kCouncilPersonList{352, 272, 10, 36, 296, {{320, 36}, {16, 200}}, {272, 240}};
constexpr ListLayout kTargetProvinceList{128, 264, 10, 28, 96, {{104, 28}, {16, 196}}, {32, 232}};

// The officer list's rows start 16 pixels in.
constexpr int kOfficerListLeft = 16;
// 16 + 512 = 528, the rowsRight of kOfficerList, so the frame, the highlight and the hover test
// end at the same x.
constexpr int kOfficerListWidth = 512;
constexpr Point kEveryoneButton{336, 168};
constexpr Point kConfirmButton{416, 168};
constexpr int kTenRowHeadY = 8;
constexpr int kSixRowHeadY = 16;
constexpr int kHeadColour = 100;
constexpr int kRowColour = 10;
constexpr int kMarkColour = 12;
constexpr int kBackColour = 17;
constexpr int kDrawMode = 4;
constexpr uint32_t kNinjaHut = 13;
constexpr const char* kSpacedCancel = "取\xA1\x40消";

// The order is that of the array built in DrawOfficerRow: four abilities, then the skills by
// index. A change in one needs the same change in the other.
const char* const kOfficerHeads[16] = {"内", "外", "军", "魅", "算", "筑", "开", "口",
                                       "礼", "茶", "武", "马", "枪", "忍", "计", "战"};

void HeadStyle(TextView& view) { view.SetStyle(kDrawMode, kHeadColour, kBackColour); }
void RowStyle(TextView& view) { view.SetStyle(kDrawMode, kRowColour, kBackColour); }

template <typename... Args>
void PrintGame(TextView& view, int x, int y, const char* format, const Args&... args) {
    char line[128];
    FormatText(line, format, args...);
    PrintText(view, x, y, line);
}

void WaitIdle() { InputWaitIdle(platform::GetMainWindow()); }

// The list position of the hovered row, -1 when no entry is hovered.
int32_t HoveredPosition(const ListWindow& w) {
    // A hover of Rows() means no row, and a short list has rows without an entry, so both are
    // tested. With six rows, top 3 and hover 5 of 9 entries give 8; top 0 and hover 5 of 4 entries
    // give -1.
    const uint32_t hover = w.GetHover();
    if (hover >= uint32_t(w.Rows()) || w.GetTop() + hover >= w.GetCount()) return -1;
    return int32_t(w.GetTop() + hover);
}

// Opens and shows a list whose cancel button reads "取　消".
void OpenWithSpacedCancel(ListWindow& w, int x, int y, uint32_t count, uint16_t* ids, const ListLayout& layout) {
    w.OpenFrame(x, y, count, ids, layout);
    if (GameButton* cancel = w.GetCancelButton()) cancel->SetText(kSpacedCancel);
    w.Show();
}

struct Head {
    int x;
    const char* text;
};
// Column heads of a ten-row list in the heading style; the row style after.
void DrawHeads(TextView& view, std::initializer_list<Head> heads) {
    HeadStyle(view);
    for (const Head& h : heads) PrintText(view, h.x, kTenRowHeadY, h.text);
    RowStyle(view);
}

}  // namespace

void DrawOfficerHeads(TextView& view, const char* rankHead) {
    HeadStyle(view);
    PrintText(view, 16, kSixRowHeadY, "武将名");
    PrintText(view, 136, kSixRowHeadY, rankHead);
    // The columns start at x 208, 228 and so on to 508; DrawOfficerRow uses the same formula,
    // which keeps the values under their heads.
    for (int k = 0; k < 16; ++k) PrintText(view, 208 + 20 * k, kSixRowHeadY, kOfficerHeads[k]);
    RowStyle(view);
}

void DrawOfficerRow(TextView& view, int y, uint32_t o) {
    // At 8 pixels a character the padded name and the space take 15 * 8 = 120 pixels, so the rank
    // starts at 136, under its head, and ends at 200, before the first value at 208.
    PrintGame(view, 16, y, "%-14s %-8s", PersonGetFullName(o), PersonGetRankName(o));
    const uint32_t values[16] = {OfficerGetDomestic(o) + 1, OfficerGetDiplomacy(o) + 1, OfficerGetMilitary(o) + 1,
                                 OfficerGetCharm(o) + 1};
    uint32_t all[16];
    for (int k = 0; k < 4; ++k) all[k] = values[k];
    // The array has 16 places and 4 are taken, so SKILL_COUNT may be at most 12.
    for (uint32_t s = 0; s < SKILL_COUNT; ++s) all[4 + s] = OfficerGetSkill(o, s);
    for (int k = 0; k < 16; ++k) PrintGame(view, 208 + 20 * k, y, "%y", all[k]);
}

uint32_t HoldingsOfProvince(uint32_t province, uint16_t* out) {
    // A larger source count is cut to COUNCIL_HOLDINGS before it bounds the index into
    // Council.candidates.
    uint32_t source = TargetPickerSourceCount < COUNCIL_HOLDINGS ? TargetPickerSourceCount : COUNCIL_HOLDINGS;
    uint32_t n = 0;
    for (uint32_t i = 0; i < source; ++i) {
        uint32_t h = Council.candidates[i];
        if (HoldingGetProvince(h) != province) continue;
        // The size of out is not passed in, so the caller's array must have room for every match;
        // a first call with null returns the number needed.
        if (out != nullptr) out[n] = static_cast<uint16_t>(h);
        ++n;
    }
    return n;
}

// Market list.

void MarketListWindow::Open(int x, int y, uint32_t count, uint16_t* provinces, int kind) {
    // DrawBody reads kind_ to choose the head and the knowledge it tests, so it is set before
    // Show.
    kind_ = kind;
    OpenFrame(x, y, count, provinces, kMarketList);
    Show();
}

void MarketListWindow::DrawBody() {
    DrawFrame();
    DrawHeads(*this, {{8, "国名"}, {48, kind_ == 0 ? "米市行情" : "马市行情"}});
    for (int i = 0, n = VisibleRows(); i < n; ++i) {
        const int y = BeginRow(i);
        const uint32_t p = IdAt(i);
        const uint32_t known = kind_ == 0 ? ProvinceGetRicePriceIntel(p) : ProvinceGetHorsePriceIntel(p);
        PrintText(*this, 8, y, ProvinceGetName(p));
        PrintText(*this, 48, y, known != 0 ? "查明" : "不明");
    }
}

// Lord list.

void LordListWindow::Open(int x, int y, uint32_t count, uint16_t* persons) {
    // castles_ has one counter per entry, so entries past 230 are dropped and cannot be picked
    // either.
    if (count > kLordListMaxEntries) count = kLordListMaxEntries;
    // CountCastles works from count_ and ids_, so both are set ahead of OpenFrame. The counts are
    // then ready before the first paint.
    count_ = count;
    ids_ = persons;
    CountCastles();
    OpenFrame(x, y, count, persons, kLordList);
    Show();
}

void LordListWindow::CountCastles() {
    for (uint8_t& c : castles_) c = 0;
    // The work is entries times HOLDING_COUNT, so it is done once in Open and not while painting.
    // A person listed twice gets the full number in both entries.
    for (uint32_t i = 0; i < count_ && i < kLordListMaxEntries; ++i)
        for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
            if (HoldingGetLord(h) == ids_[i]) ++castles_[i];
}

int LordListWindow::OnLeftButton(EngineEvent& event) {
    // WidgetWindow's handler is called directly, past ListWindow's, because this list answers with
    // the person id and not the list position. A click on no entry leaves ModalResult alone.
    if (!WidgetWindow::OnLeftButton(event)) return 0;
    if (int32_t p = HoveredPosition(*this); p >= 0) ModalResult = ids_[p];
    return 1;
}

void LordListWindow::DrawBody() {
    DrawFrame();
    DrawHeads(*this, {{40, "姓名"}, {136, "居城"}, {200, "城数"}});
    for (int i = 0, n = VisibleRows(); i < n; ++i) {
        const int y = BeginRow(i);
        const uint32_t p = IdAt(i);
        PrintGame(*this, 8, y, "%-12s", PersonGetFullName(p));
        PrintGame(*this, 120, y, "%-10s", HoldingGetLabel(OfficerGetResidence(p), 1));
        PrintGame(*this, 208, y, "%3d", CastleCount(top_ + uint32_t(i)));
    }
}

// Province list.

uint32_t ProvinceListWindow::GroupByProvince(uint32_t count, const uint16_t* holdings) {
    // Counting by province id merges and sorts at once: holdings in provinces 5, 2 and 5 give two
    // rows, province 2 with 1 and province 5 with 2. Ids of 64 and above are left out.
    uint32_t per[PROVINCE_ROWS] = {};
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t p = HoldingGetProvince(holdings[i]);
        if (p < PROVINCE_ROWS) ++per[p];
    }
    uint32_t rows = 0;
    for (uint32_t p = 0; p < PROVINCE_ROWS; ++p) {
        if (per[p] == 0) continue;
        provinces_[rows] = static_cast<uint16_t>(p);
        // counts_ holds bytes, so a larger number is shown as 255 and does not wrap.
        counts_[rows] = static_cast<uint8_t>(per[p] < 255 ? per[p] : 255);
        ++rows;
    }
    return rows;
}

void ProvinceListWindow::Open(int x, int y, uint32_t count, const uint16_t* holdings) {
    const uint32_t rows = GroupByProvince(count, holdings);
    // The bar follows the number of holdings handed in; its range is the rows.
    OpenFrame(x, y, count > uint32_t(kProvinceList.rows) ? count : rows, provinces_, kProvinceList);
    // OpenFrame may have been given the number of holdings. From here count_ must be the number of
    // grouped rows, since HoveredPosition takes it as the end of the list: 30 holdings in 12
    // provinces leave 12 entries.
    count_ = rows;
    if (ScrollBar* bar = GetScrollBar()) bar->maximum = int32_t(rows);
    Show();
}

int ProvinceListWindow::OnLeftButton(EngineEvent& event) {
    if (!WidgetWindow::OnLeftButton(event)) return 0;
    if (int32_t p = HoveredPosition(*this); p >= 0) ModalResult = provinces_[p];
    return 1;
}

void ProvinceListWindow::DrawBody() {
    DrawFrame();
    DrawHeads(*this, {{8, "国名"}, {48, "城数"}});
    for (int i = 0, n = VisibleRows(); i < n; ++i) {
        const int y = BeginRow(i);
        PrintGame(*this, 8, y, "%-4s", ProvinceGetName(IdAt(i)));
        PrintGame(*this, 72, y, "%3u", unsigned(counts_[top_ + uint32_t(i)]));
    }
}

// Officer list.

void OfficerListWindow::Open(int x, int y, uint32_t count, uint16_t* officers) {
    OpenFrame(x, y, count, officers, kOfficerList);
    Show();
}

int OfficerListWindow::OnMouseMove(EngineEvent& event) {
    if (!WidgetWindow::OnMouseMove(event)) return 0;
    uint32_t row = uint32_t(Rows());
    // RowAt judges x by its own hover band, so x is checked here against this list's wider frame,
    // and RowAt gets a fixed x and the real y.
    if (event.point.x >= kOfficerListLeft && event.point.x < kOfficerListLeft + kOfficerListWidth)
        row = uint32_t(RowAt(Point{kListLeft, event.point.y}));
    if (row != hover_) {
        hover_ = row;
        Repaint();
    }
    return 1;
}

void OfficerListWindow::DrawBody() {
    DrawPanel(*this, 0, 0, kOfficerList.width, kOfficerList.height);
    DrawInsetFrame(*this, kOfficerListLeft, kOfficerList.rowsTop - 2, kOfficerListWidth,
                   kListRowPitch * kOfficerList.rows);
    DrawOfficerHeads(*this, "身份");
    for (int i = 0, n = VisibleRows(); i < n; ++i) {
        const int y = kOfficerList.rowsTop + kListRowPitch * i;
        if (uint32_t(i) == hover_) DrawHighlightBar(*this, kOfficerListLeft, y - 2, kOfficerListWidth);
        DrawOfficerRow(*this, y, IdAt(i));
    }
}

// Officer and commander pick lists.

void OfficerPickWindow::OpenPick(int x, int y, uint32_t count, uint8_t* marks, uint16_t* officers) {
    // The marks stay the caller's and are shown as they come in, one byte per list position. The
    // window is not shown here, so that Open can attach its buttons first.
    marks_ = marks;
    OpenFrame(x, y, count, officers, kOfficerPick);
}

void OfficerPickWindow::Open(int x, int y, uint32_t count, uint8_t* marks, uint16_t* officers) {
    OpenPick(x, y, count, marks, officers);
    AddButton(0, kEveryoneButtonId, kEveryoneButton.x, kEveryoneButton.y, "全体人员");
    AddButton(1, kConfirmButtonId, kConfirmButton.x, kConfirmButton.y, "确定");
    Show();
}

void CommanderPickWindow::Open(int x, int y, uint32_t count, uint8_t* marks, uint16_t* officers) {
    OpenPick(x, y, count, marks, officers);
    AddButton(1, kConfirmButtonId, kConfirmButton.x, kConfirmButton.y, "确定");
    Show();
}

void OfficerPickWindow::SetAllMarks(uint8_t value) {
    if (marks_ == nullptr) return;
    for (uint32_t i = 0; i < count_; ++i) marks_[i] = value;
}

int OfficerPickWindow::OnLeftButton(EngineEvent& event) {
    if (!WidgetWindow::OnLeftButton(event)) return 0;
    if (int32_t p = HoveredPosition(*this); marks_ != nullptr && p >= 0) {
        // Flips between 0 and 1, so the caller's bytes must hold nothing else. ModalResult is left
        // alone and the list stays open for further marks.
        marks_[p] ^= 1;
        Repaint();
        WaitIdle();
    }
    return 1;
}

int OfficerPickWindow::OnRightButton(EngineEvent& event) {
    // The marks are cleared before the cancel, so the caller finds no officer chosen when the loop
    // ends.
    SetAllMarks(0);
    return RightClickCancels(*this, event);
}

void OfficerPickWindow::OnEvent(EngineEvent& event) {
    if (event.type != EVENT_LEFT_BUTTON) return;
    switch (event.code) {
    case kCancelButtonId:
        SetAllMarks(0);
        theModalState.cancel = 1;
        return;
    case kConfirmButtonId:
        // 0 only says that the choice was confirmed, even with no mark set; the chosen officers
        // are in the marks array.
        ModalResult = 0;
        return;
    case kEveryoneButtonId:
        SetAllMarks(1);
        Repaint();
        WaitIdle();
        return;
    default:
        // This handler stands in for ListWindow's, so scroll codes must be passed on here or top_
        // would not follow the bar.
        FollowScrollBar(event.code);
        return;
    }
}

void OfficerPickWindow::DrawBody() {
    DrawFrame();
    DrawOfficerHeads(*this, "身份");
    HeadStyle(*this);
    PrintText(*this, 528, kSixRowHeadY, "选择");
    RowStyle(*this);
    for (int i = 0, n = VisibleRows(); i < n; ++i) {
        const int y = BeginRow(i);
        DrawOfficerRow(*this, y, IdAt(i));
        SetStyle(kDrawMode, kMarkColour, kBackColour);
        const bool marked = marks_ != nullptr && marks_[top_ + uint32_t(i)] != 0;
        PrintText(*this, 536, y, marked ? "○" : "╳");
        // The next row's officer columns are printed in whatever style is current, so the mark
        // colour must not be left set.
        RowStyle(*this);
    }
}

// Council person list.

void CouncilPersonListWindow::Open(int x, int y, uint32_t count, uint16_t* persons) {
    OpenWithSpacedCancel(*this, x, y, count, persons, kCouncilPersonList);
}

void CouncilPersonListWindow::DrawBody() {
    DrawFrame();
    // DrawFrame leaves the heading style set; this list prints its heads in the row style instead.
    RowStyle(*this);
    PrintText(*this, 16, kSixRowHeadY, "\xA1\x40人物名");
    PrintText(*this, 128, kSixRowHeadY, "\xA1\x40身份");
    PrintText(*this, 208, kSixRowHeadY, "\xA1\x40支持武将");
    for (int i = 0, n = VisibleRows(); i < n; ++i) {
        const int y = BeginRow(i);
        const uint32_t p = IdAt(i);
        const uint32_t leader = OfficerGetFactionLeader(p);
        PrintText(*this, 16, y, PersonGetFullName(p));
        PrintText(*this, 128, y, PersonGetRankName(p));
        // An invalid leader id is not used to look up a name; the row shows dashes.
        PrintText(*this, 208, y, OfficerIdValid(leader) ? PersonGetFullName(leader) : "  --------");
    }
}

// Target province list.

void TargetProvinceListWindow::Open(int x, int y, uint32_t count, uint16_t* provinces) {
    OpenWithSpacedCancel(*this, x, y, count, provinces, kTargetProvinceList);
}

void TargetProvinceListWindow::DrawBody() {
    DrawFrame();
    RowStyle(*this);
    PrintText(*this, 8, kTenRowHeadY, "国名");
    PrintText(*this, 48, kTenRowHeadY, "城数");
    const bool hut = GameStateGetPlace() == kNinjaHut;
    for (int i = 0, n = VisibleRows(); i < n; ++i) {
        const int y = BeginRow(i);
        const uint32_t p = IdAt(i);
        // With place 13 the number covers holdings of three kinds in the province; elsewhere it
        // covers just the picker's candidates. Null is passed because no ids are wanted.
        const uint32_t holdings =
            hut ? ListHoldingsInProvince(HQ_CASTLE | HQ_TEMPLE | HQ_MANOR, p, nullptr) : HoldingsOfProvince(p, nullptr);
        PrintText(*this, 8, y, ProvinceGetName(p));
        PrintGame(*this, 72, y, "%3u", holdings);
    }
}
