/*
 * Shows the lord's four modal dialogs and words the mission results listed in one of them. A
 * caller opens a window, runs the modal loop and closes it again; in between, events change the
 * caller's data through the pointers kept from Open, or end the loop through ModalResult or the
 * cancel flag. Name, kind, amounts, officer ids and merits stay the caller's property and must
 * outlive the open window. The name and transport windows create their buttons on the heap in Open
 * and delete them in Close, while the two lists take frame and scrolling from ListWindow. Report
 * rows read the officers' missions afresh at each paint.
 */
#include "lord/lord_windows.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/format.h"
#include "engine/input.h"
#include "info/info_text.h"
#include "info/lord_lists.h"
#include "shell/cancel_handlers.h"
#include "shell/game_buttons.h"
#include "shell/modal_loop.h"
#include "shell/name_dialog.h"
#include "shell/skin_painters.h"
#include "shell/text_entry.h"
#include "world/clan.h"
#include "world/holding.h"
#include "world/mission_kind.h"
#include "world/mission_kinds.h"
#include "world/officer.h"
#include "world/person.h"

HoldingNameWindow theHoldingNameWindow;
MissionReportWindow theMissionReportWindow;
NewRankWindow theNewRankWindow;
TransportWindow theTransportWindow;

namespace {

constexpr int kDrawMode = 4;
constexpr int kTextColour = 10;
constexpr int kHeadColour = 100;
constexpr int kBackColour = 17;
constexpr int kButtonWidth = 64;
constexpr int kButtonHeight = 24;
constexpr int kAccentedStyle = 1;
// A mission result of this value marks failure. Where the result is a person id, it must be tested
// before a name is looked up.
constexpr uint32_t kFailed = 0xFFFF;

void TextStyle(TextView& view) { view.SetStyle(kDrawMode, kTextColour, kBackColour); }
void HeadStyle(TextView& view) { view.SetStyle(kDrawMode, kHeadColour, kBackColour); }

// The formatted text must fit 128 bytes with its terminator, since the line is built on the stack.
template <typename... Args>
void PrintGame(TextView& view, int x, int y, const char* format, const Args&... args) {
    char line[128];
    FormatText(line, format, args...);
    PrintText(view, x, y, line);
}

// Taking the array by reference lets N follow from its type, so the name window's four and the
// transport window's nine buttons share this code. On a first Open the entries are still null,
// because Open calls Close before it creates them.
template <size_t N>
void DeleteButtons(WidgetWindow& window, GameButton* (&buttons)[N]) {
    for (GameButton*& b : buttons) DeleteChild(window, b);
}

// A command runs with the input method closed; it opens again after.
class ImePause {
public:
    // The member is initialised before the body runs, so wasOpen_ holds the state from before the
    // input method is closed.
    ImePause() : wasOpen_(IsImeOpen(platform::GetMainWindow())) { SetImeOpen(platform::GetMainWindow(), 0, 1); }
    // Reopens it just when it was open before, so a player who types without it is not given one.
    // As a destructor it covers each return of the event switch.
    ~ImePause() {
        if (wasOpen_) SetImeOpen(platform::GetMainWindow(), 1, 1);
    }
    // A copy would run the destructor a second time and reopen the input method too early.
    ImePause(const ImePause&) = delete;
    ImePause& operator=(const ImePause&) = delete;

private:
    int wasOpen_;
};

// Holding-name window.
constexpr int kNameWidth = 208;
constexpr int kNameHeight = 72;
constexpr Rect kNameBox{{6, 26}, {68, 20}};
// Two pixels inside the box on both axes. The text entry field gets the same offset, so typed text
// and painted name fall on the same spot.
constexpr Point kNameText{8, 28};
constexpr Rect kKindBox{{88, 26}, {32, 20}};
constexpr Point kKindText{96, 28};
constexpr uint16_t kKindButtonFill = 50;
constexpr uint16_t kKindButtonColours = 17;

// Report lists.
constexpr ListLayout kReportList{608, 288, 10, 36, 560, {{576, 32}, {16, 200}}, {496, 248}};
// Ten rows share the 200 pixels of height, 20 each; the rank list's frame is 120 high for its six.
// Both frames start at 34, two pixels above the first row at 36.
constexpr Rect kReportFrame{{16, 34}, {544, 200}};
constexpr ListLayout kRankList{608, 288, 6, 36, 528, {{576, 32}, {16, 144}}, {464, 168}};
constexpr Rect kRankFrame{{8, 34}, {520, 120}};
constexpr Point kRankPanel{576, 208};
constexpr int kHeadY = 16;

// Transport window.
constexpr int kTransportWidth = 384;
constexpr int kTransportHeight = 200;
// Indexed by TransportGood: goods 0-2 stand in the left column, 3-5 in the right. Amount
// positions, labels and ceilings use the same index, so a change of order must be made in all four
// tables and in the enum.
constexpr Point kGoodsButtons[TRANSPORT_GOODS] = {{32, 64}, {32, 88}, {32, 112}, {208, 64}, {208, 88}, {208, 112}};
constexpr Point kGoodsAmounts[TRANSPORT_GOODS] = {{112, 64}, {112, 88}, {112, 112}, {288, 64}, {288, 88}, {288, 112}};
constexpr const char* kGoodsLabels[TRANSPORT_GOODS] = {"士兵数", "军费", "军马", "军粮", "洋枪", "大炮"};
constexpr uint32_t kGoodsCeilings[TRANSPORT_GOODS] = {60000, 10000000, 60000, 10000000, 60000, 99};

}  // namespace

// Holding-name window.

uint32_t NextHoldingKind(uint32_t kind, bool up) {
    // Neither table contains 2, so a step cannot land on that kind, though one that starts there
    // leads to 1 (up) or 3 (down). The mask keeps the index within the four entries: 7 is read as
    // 3.
    static constexpr uint8_t kUp[4] = {3, 0, 1, 1};
    static constexpr uint8_t kDown[4] = {1, 3, 3, 0};
    return (up ? kUp : kDown)[kind & 3];
}

const char* HoldingKindSuffix(uint32_t kind) {
    static constexpr const char* kSuffixes[4] = {"城", "寺", "镇", "馆"};
    return kind < 4 ? kSuffixes[kind] : "";
}

HoldingNameWindow::~HoldingNameWindow() { DeleteButtons(*this, buttons_); }

// Closes first, so the buttons of an earlier opening are deleted before their pointers are
// overwritten. Choices are written straight into the caller's variables; a null kind counts as
// kind 0 and a null name is not drawn.
void HoldingNameWindow::Open(int x, int y, char* name, uint32_t* kind) {
    Close();
    kind_ = kind;
    name_ = name;
    if (kind_ != nullptr) *kind_ = 0;
    if (name_ != nullptr) name_[0] = 0;
    Create(platform::GetMainWindow(), 0, x, y, kNameWidth, kNameHeight, 1);
    buttons_[0] =
        new (std::nothrow) FramedTextButton(kKindUpButtonId, 88, 8, 32, 16, " ∧ ", kKindButtonFill, kKindButtonColours);
    buttons_[1] = new (std::nothrow)
        FramedTextButton(kKindDownButtonId, 88, 48, 32, 16, " ∨ ", kKindButtonFill, kKindButtonColours);
    buttons_[2] = new (std::nothrow) TextBarButton(kConfirmButtonId, 136, 8, kButtonWidth, kButtonHeight, "确定");
    buttons_[3] = new (std::nothrow)
        TextBarButton(uint16_t(kCancelButtonId), 136, 40, kButtonWidth, kButtonHeight, "取消", kAccentedStyle);
    for (GameButton* b : buttons_) AddChild(b);
    Show();
    // The field takes its origin as window position plus text offset, so it has to be set again
    // whenever the window moves; AfterDrag does that.
    theTextEntryField.SetOrigin(x + kNameText.x, y + kNameText.y);
}

void HoldingNameWindow::Close() {
    Hide();
    DeleteButtons(*this, buttons_);
}

// Shared by the full paint and the partial repaint, so a change of layout here reaches both.
void HoldingNameWindow::DrawFieldBoxes() {
    DrawInsetFrame(*this, kNameBox.origin.x, kNameBox.origin.y, kNameBox.size.x, kNameBox.size.y);
    DrawInsetFrame(*this, kKindBox.origin.x, kKindBox.origin.y, kKindBox.size.x, kKindBox.size.y);
    TextStyle(*this);
    if (name_ != nullptr) PrintText(*this, kNameText.x, kNameText.y, name_);
    PrintText(*this, kKindText.x, kKindText.y, HoldingKindSuffix(GetKind()));
}

// Static, so the text entry field can call it without holding a window; it therefore works on the
// one global instance. When that window is not shown it does nothing, and typing for another
// dialog draws no boxes.
void HoldingNameWindow::DrawFields() {
    HoldingNameWindow& w = theHoldingNameWindow;
    if (!w.IsShown()) return;
    w.BeginUpdate();
    w.DrawFieldBoxes();
    w.EndUpdate();
}

void HoldingNameWindow::DrawBody() {
    DrawPanel(*this, 0, 0, Width(), Height());
    DrawFieldBoxes();
}

int HoldingNameWindow::CheckName() const { return CheckNameText(name_, "不能使用半角文字。"); }

// Typing is suspended while the check may put up its notice and resumed whatever the outcome, so a
// refused name can be edited further. The redraw shows the name as it will be judged.
int HoldingNameWindow::Confirm() {
    platform::WindowHandle window = platform::GetMainWindow();
    platform::HideCaret(window);
    TextEntryActive = 0;
    DrawFields();
    const int valid = CheckName();
    TextEntryActive = 1;
    platform::ShowCaret(window);
    return valid;
}

// The whole panel is repainted, not just the suffix box. With a null kind nothing is stepped, but
// the repaint still happens.
void HoldingNameWindow::StepKind(bool up) {
    if (kind_ != nullptr) *kind_ = NextHoldingKind(*kind_, up);
    BeginUpdate();
    Paint();
    EndUpdate();
}

// Moves the text field along with the window; without this, text and caret would stay at the old
// place. A window dropped at (100, 50) puts the field at (108, 78). It also ends the suspension of
// typing that OnEvent began before the drag.
void HoldingNameWindow::AfterDrag() {
    platform::WindowHandle window = platform::GetMainWindow();
    const Point at = GetPosition();
    theTextEntryField.SetOrigin(at.x + kNameText.x, at.y + kNameText.y);
    TextEntryActive = 1;
    platform::ShowCaret(window);
    theTextEntryField.UpdateCaret(window);
}

void HoldingNameWindow::OnEvent(EngineEvent& event) {
    if (event.type == EVENT_KEY || event.type == EVENT_TICK) {
        // The flag is polled on keys and on ticks alike. Clearing it even after a refusal keeps
        // the next tick from checking the same name and showing the notice again.
        if (TextEntryDone && Confirm()) ModalResult = 0;
        TextEntryDone = 0;
        return;
    }
    if (event.type != EVENT_LEFT_BUTTON) return;
    // Covers the whole switch below, including the drag; the input method comes back when the
    // function returns.
    ImePause pause;
    switch (event.code) {
    case kCancelButtonId:
        theModalState.cancel = 1;
        return;
    case kConfirmButtonId:
        if (Confirm()) ModalResult = 0;
        return;
    case kKindUpButtonId:
        StepKind(true);
        return;
    case kKindDownButtonId:
        StepKind(false);
        return;
    default:
        // A click that hits none of the buttons drags the window. Typing stops and the caret is
        // hidden before the move, because both still belong to the old position; AfterDrag
        // restores them at the new one.
        TextEntryActive = 0;
        platform::HideCaret(platform::GetMainWindow());
        DrawFields();
        Drag();
        AfterDrag();
        return;
    }
}

int HoldingNameWindow::OnRightButton(EngineEvent& event) { return RightClickCancels(*this, event); }

// Every key is the text entry field's.
int HoldingNameWindow::OnKey(EngineEvent&) { return 1; }

// Mission report window.

void MissionReportWindow::Open(int x, int y, uint32_t count, const uint16_t* officers, const uint16_t* merits) {
    // Runs parallel to the officers: entry i is the merit of officer i. It is set before Show
    // because painting reads it; a null array prints 0 in the merit column.
    merits_ = merits;
    // The frame keeps the ids to read them only.
    OpenFrame(x, y, count, const_cast<uint16_t*>(officers), kReportList);
    Show();
}

// Calls the WidgetWindow handler directly and so passes over the list window's own, which keeps a
// click from choosing a row. The mouse-move handler below does the same.
int MissionReportWindow::OnLeftButton(EngineEvent& event) { return WidgetWindow::OnLeftButton(event); }
int MissionReportWindow::OnMouseMove(EngineEvent& event) { return WidgetWindow::OnMouseMove(event); }

void MissionReportWindow::DrawBody() {
    DrawPanel(*this, 0, 0, kReportList.width, kReportList.height);
    DrawInsetFrame(*this, kReportFrame.origin.x, kReportFrame.origin.y, kReportFrame.size.x, kReportFrame.size.y);
    HeadStyle(*this);
    static constexpr PlacedText kHeads[] = {
        {24, kHeadY, "武将名"}, {144, kHeadY, "任务"},   {241, kHeadY, "任务对象"},
        {390, kHeadY, "成果"},  {512, kHeadY, "功勋值"},
    };
    for (const PlacedText& h : kHeads) PrintText(*this, h.x, h.y, h.text);
    TextStyle(*this);
    // Row i is counted from the scroll position. IdAt takes the visible row, while the merit array
    // needs top_ added: with top_ at 10, the third visible row (i = 2) prints merits_[12].
    for (int i = 0, n = VisibleRows(); i < n; ++i) {
        const int y = kReportList.rowsTop + kListRowPitch * i;
        const uint32_t o = IdAt(i);
        const uint32_t kind = OfficerGetMissionKind(o);
        const uint32_t target = OfficerGetMissionTarget(o);
        PrintText(*this, 16, y, PersonGetFullName(o));
        PrintText(*this, 136, y, MissionKindGetName(kind));
        PrintText(*this, 232, y, MissionKindGetTargetName(kind, target));
        PrintGame(*this, 366, y, "%-24s", MissionResultText(o, kind, target));
        PrintGame(*this, 512, y, "%6d", merits_ != nullptr ? merits_[top_ + uint32_t(i)] : 0);
    }
}

// Blocks until the player dismisses the list, and drops the loop's value since nothing is chosen.
// The caller may clear the missions once this returns, not earlier.
void ShowMissionReports(int x, int y, uint32_t count, const uint16_t* officers, const uint16_t* merits) {
    theMissionReportWindow.Open(x, y, count, officers, merits);
    RunModal(platform::GetMainWindow());
    theMissionReportWindow.Close();
}

// New-rank window.

void NewRankWindow::Open(int x, int y, uint32_t count, const uint16_t* officers) {
    OpenFrame(x, y, count, const_cast<uint16_t*>(officers), kRankList);
    Show();
}

// As in the report list, the list window's own mouse handling is passed over, so rows cannot be
// chosen.
int NewRankWindow::OnLeftButton(EngineEvent& event) { return WidgetWindow::OnLeftButton(event); }
int NewRankWindow::OnMouseMove(EngineEvent& event) { return WidgetWindow::OnMouseMove(event); }

void NewRankWindow::DrawBody() {
    DrawPanel(*this, 0, 0, kRankPanel.x, kRankPanel.y);
    DrawInsetFrame(*this, kRankFrame.origin.x, kRankFrame.origin.y, kRankFrame.size.x, kRankFrame.size.y);
    DrawOfficerHeads(*this, "新身份");
    for (int i = 0, n = VisibleRows(); i < n; ++i)
        DrawOfficerRow(*this, kRankList.rowsTop + kListRowPitch * i, IdAt(i));
}

// Transport window.

uint32_t TransportStock(uint32_t h, uint32_t good) {
    // An unknown good counts as an empty stock, so nothing of it could be moved.
    switch (good) {
    case TRANSPORT_SOLDIERS:
        return HoldingGetSoldiers(h);
    case TRANSPORT_WAR_FUNDS:
        return HoldingGetWarFunds(h);
    case TRANSPORT_HORSES:
        return HoldingGetHorses(h);
    case TRANSPORT_ARMY_RICE:
        return HoldingGetArmyRice(h);
    case TRANSPORT_GUNS:
        return HoldingGetGuns(h);
    case TRANSPORT_CANNONS:
        return HoldingGetCannons(h);
    default:
        return 0;
    }
}

// The range check keeps an index of 6 or more from reading past the table.
uint32_t TransportCeiling(uint32_t good) { return good < TRANSPORT_GOODS ? kGoodsCeilings[good] : 0; }

// Overwrites all six amounts, including those already entered. With 50000 soldiers at the source
// and 45000 at the destination, the room is 60000 - 45000 = 15000, and 15000 are moved.
void TransportMaximum(uint32_t source, uint32_t destination, TransportAmounts& amounts) {
    for (uint32_t g = 0; g < TRANSPORT_GOODS; ++g) {
        const uint32_t held = TransportStock(destination, g);
        // Compared before subtracting, since the values are unsigned: a destination above its
        // ceiling would otherwise wrap round to an enormous room.
        const uint32_t room = held < kGoodsCeilings[g] ? kGoodsCeilings[g] - held : 0;
        amounts.amounts[g] = std::min(TransportStock(source, g), room);
    }
}

TransportWindow::~TransportWindow() { DeleteButtons(*this, buttons_); }

// Unlike the name window, this leaves the caller's values alone: the amounts appear as they stand,
// and a reopened window still shows what was set before.
void TransportWindow::Open(int x, int y, uint32_t source, uint32_t destination, TransportAmounts* amounts) {
    Close();
    source_ = source;
    destination_ = destination;
    amounts_ = amounts;
    Create(platform::GetMainWindow(), 0, x, y, kTransportWidth, kTransportHeight, 1);
    // The button ids run on from the first in the order of the goods, so good 3, the army rice,
    // gets 3849. OnEvent turns the id back into the good by subtraction and depends on this.
    for (uint32_t g = 0; g < TRANSPORT_GOODS; ++g)
        buttons_[g] =
            new (std::nothrow) TextBarButton(uint16_t(kFirstGoodsButtonId + g), kGoodsButtons[g].x, kGoodsButtons[g].y,
                                             kButtonWidth, kButtonHeight, kGoodsLabels[g]);
    buttons_[6] = new (std::nothrow) TextBarButton(kMaximumButtonId, 136, 152, kButtonWidth, kButtonHeight, "最大");
    buttons_[7] = new (std::nothrow) TextBarButton(kConfirmButtonId, 216, 152, kButtonWidth, kButtonHeight, "确定");
    buttons_[8] = new (std::nothrow)
        TextBarButton(uint16_t(kCancelButtonId), 296, 152, kButtonWidth, kButtonHeight, "取消", kAccentedStyle);
    for (GameButton* b : buttons_) AddChild(b);
    Show();
}

void TransportWindow::Close() {
    Hide();
    DeleteButtons(*this, buttons_);
}

void TransportWindow::DrawBody() {
    DrawPanel(*this, 0, 0, kTransportWidth, kTransportHeight);
    HeadStyle(*this);
    PrintText(*this, 32, 24, "输送源");
    PrintText(*this, 208, 24, "输送到");
    TextStyle(*this);
    PrintText(*this, 112, 24, HoldingGetLabel(source_, 1));
    PrintText(*this, 288, 24, HoldingGetLabel(destination_, 1));
    // Read through the pointer at each paint, so a repaint is enough after an amount has changed.
    for (uint32_t g = 0; g < TRANSPORT_GOODS; ++g)
        PrintGame(*this, kGoodsAmounts[g].x, kGoodsAmounts[g].y, "%8d", amounts_ != nullptr ? amounts_->amounts[g] : 0);
}

void TransportWindow::Repaint() {
    BeginUpdate();
    Paint();
    EndUpdate();
}

void TransportWindow::OnEvent(EngineEvent& event) {
    if (event.type != EVENT_LEFT_BUTTON) return;
    if (event.code == kCancelButtonId) {
        theModalState.cancel = 1;
    } else if (event.code == kConfirmButtonId) {
        // Confirming just ends the loop; no stock is moved here. Moving the goods is left to the
        // caller, who holds the amounts.
        ModalResult = 0;
    } else if (event.code >= kFirstGoodsButtonId && event.code < kFirstGoodsButtonId + TRANSPORT_GOODS) {
        // One is added because 0 already means confirmed: button 3849 gives 4 for good 3. A caller
        // must subtract one again to get the good. The window itself stays open.
        ModalResult = int32_t(event.code - kFirstGoodsButtonId + 1);
    } else if (event.code == kMaximumButtonId) {
        // Writes into the caller's amounts and lets the loop go on. Cancelling afterwards does not
        // bring the former values back.
        if (amounts_ != nullptr) TransportMaximum(source_, destination_, *amounts_);
        Repaint();
        InputWaitIdle(platform::GetMainWindow());
    }
}

int TransportWindow::OnRightButton(EngineEvent& event) { return RightClickCancels(*this, event); }

// Result texts.

namespace {

constexpr const char* kImpossible = "不可能完成";

// 0 up to `low`, 1 up to `middle`, 2 above.
int Grade(uint32_t r, uint32_t low, uint32_t middle) { return r <= low ? 0 : r <= middle ? 1 : 2; }

}  // namespace

// The meaning of the result depends on the kind: an amount, a grade, a person id or a plain
// success flag. The target is likewise a holding for some kinds and a clan for others, so `ours`
// has meaning for holding missions and `headless` for clan missions. Ownership is that of the
// moment of painting, not of the mission's start.
const char* MissionResultText(uint32_t o, uint32_t kind, uint32_t t) {
    static char text[64];
    const uint32_t r = OfficerGetMissionResult(o);
    const uint32_t n = OfficerGetMissionAmount(o);
    const bool failed = r == kFailed;
    const uint32_t c = OfficerGetClan(0);
    const bool ours = HoldingGetOwnerClan(t) == c;
    const bool headless = ClanIsDestroyed(t) != 0;
    // Fixed texts are copied as well, so callers get the same static buffer in all cases and must
    // use one text before asking for the next.
    auto put = [](const char* s) -> const char* {
        FormatText(text, "%s", s);
        return text;
    };
    auto number = [](const char* format, uint32_t v) -> const char* {
        FormatText(text, format, v);
        return text;
    };
    switch (kind) {
    case MISSION_SURVEY_RICE:
    case MISSION_SURVEY_HORSES:
        return put("调查完毕");
    case MISSION_FIND_TALENT:
        if (failed) return put("失败");
        // The result is the id of the person found, shown with the holding where he lives.
        FormatText(text, "%s·%s", PersonGetFullName(r), HoldingGetLabel(OfficerGetResidence(r), 1));
        return text;
    case MISSION_SCOUT_HOLDING: {
        if (ours || failed) return put(kImpossible);
        static constexpr const char* kLevels[3] = {"得到极少情报", "得到一些情报", "得到详细情报"};
        // Results 0-2 give the lowest level, 3-5 the middle one and 6 or more the highest.
        return put(kLevels[Grade(r, 2, 5)]);
    }
    case MISSION_LURE_PEOPLE:
        if (headless || failed) return put(kImpossible);
        if (r == 0) return put("失败");
        return put(r <= 3 ? "轻微打击" : r <= 6 ? "稍有打击" : "极大打击");
    case MISSION_STUDY:
        if (r == 0) return put("没有效果");
        // The amount serves as the index of the trained skill here, so it is checked before
        // SkillNames is read.
        if (n >= SKILL_COUNT) return put("无");
        FormatText(text, "%s技能上升", SkillNames[n]);
        return text;
    case MISSION_BUY_RICE:
        return number("%u石", r);
    case MISSION_SELL_RICE:
        return number("%d贯", r);
    case MISSION_BUY_HORSES:
        return number("%d匹", r);
    case MISSION_BUY_GUNS:
        return number("%d支", r);
    case MISSION_BUY_CANNONS:
        return number("%d门", r);
    case MISSION_FARMING:
    case MISSION_COMMERCE:
    case MISSION_MINING:
    case MISSION_WALLS:
    case MISSION_PUBLIC_ORDER: {
        // These works count in the player's own holdings. One that has changed hands since reads
        // as impossible, even if a result was recorded.
        if (!ours || failed) return put(kImpossible);
        if (r == 0) return put("没有成果");
        // The last branch needs no test: the case labels admit five kinds, and public order is the
        // one left over.
        const char* format = kind == MISSION_FARMING    ? "上升%d千石"
                             : kind == MISSION_COMMERCE ? "商业%d上升"
                             : kind == MISSION_MINING   ? "矿山%d上升"
                             : kind == MISSION_WALLS    ? "防御度%d上升"
                                                        : "民众支持率上升%d";
        return number(format, r);
    }
    case MISSION_LAND_SURVEY:
        if (!ours || failed) return put(kImpossible);
        // The result is in thousands and the unit in the text says so, hence no multiplication;
        // the spoken report multiplies by 1000 instead.
        return r == 0 ? put("失败") : number("%d千石", r);
    case MISSION_SABOTAGE:
        if (ours || failed) return put(kImpossible);
        if (r == 0) return put("失败");
        // 2499 is still light, 2500 to 5000 middling, 5001 and more heavy. DamageWord in the
        // spoken report draws the same borders, so change both together.
        return put(r <= 2499 ? "轻微打击" : r <= 5000 ? "稍有打击" : "极大打击");
    case MISSION_SURVEY_CLAN: {
        if (headless || failed) return put(kImpossible);
        static constexpr const char* kLevels[3] = {"得到极少情报", "得到一些情报", "得到详细情报"};
        // Borders at 7 and 16: a result of 7 is the lowest level, 8 the middle one, 17 the
        // highest.
        return put(kLevels[Grade(r, 7, 16)]);
    }
    case MISSION_DIPLOMACY:
        if (headless || failed) return put(kImpossible);
        return put(r != 0 ? "成功" : "失败");
    case MISSION_COURT_WORK:
        return number("贡献度%d上升", r);
    case MISSION_WIN_OFFICERS:
        return failed ? put("失败") : put(PersonGetFullName(r));
    case MISSION_CONSCRIPTION:
        return r == 0 ? put("没有成果") : number("%d人", r);
    case MISSION_TRAINING:
        if (!ours || failed) return put(kImpossible);
        return number("训练度%d上升", r);
    case MISSION_WIN_LORD:
        // Success is told before ownership is looked at, so a holding that has since become the
        // player's is not called impossible. Among the failures, a holding whose lord is himself
        // the head of its clan gets its own text.
        if (!failed) return put("成功");
        if (ours) return put(kImpossible);
        if (HoldingGetLord(t) == ClanGetHead(HoldingGetOwnerClan(t))) return put("城主不在");
        return put("失败");
    default:
        return put("无");
    }
}
