/*
 * Builds the council's list windows and total panels, and paints the attendees' speech balloons.
 * Opening a list or panel resets its state before the window is created and shown; painting then
 * reads only that state and the world tables. The two lists report by setting ModalResult in their
 * left-button handlers, while the panels add to a total and repaint at once. Balloons are not
 * windows: they are painted straight into theSceneFrame and leave their layout in SpeechBalloons.
 */
#include "lord/council_windows.h"

#include "engine/format.h"
#include "engine/helpers.h"
#include "engine/input.h"
#include "engine/text_view.h"
#include "info/info_text.h"
#include "lord/mission_rules.h"
#include "platform/platform.h"
#include "shell/modal_loop.h"
#include "shell/picture_store.h"
#include "shell/shell_helpers.h"
#include "shell/skin_painters.h"
#include "town/scene_frame.h"
#include "world/council_state.h"
#include "world/mission_kind.h"
#include "world/officer.h"
#include "world/person.h"

CouncilMissionListWindow theCouncilMissionListWindow;
CouncilAssigneeListWindow theCouncilAssigneeListWindow;
SupportPanel thePlayerSupportPanel;
SupportPanel theChallengerSupportPanel;
OpinionPanel theOpinionPanel;
SpeechBalloon SpeechBalloons[kBalloonSlots];

namespace {

// Passed both as the text style's mode and as the draw mode of the balloon's border tiles.
constexpr int kDrawMode = 4;
constexpr int kRowColour = 10;
constexpr int kLockedColour = 12;
constexpr int kHeadColour = 100;
constexpr int kBackColour = 17;
constexpr int kRowsTop = 36;
constexpr int kRowPitch = 20;
constexpr int kRowsLeft = 32;
constexpr int kRowsRight = 384;
// The inset frame around the rows and the hover bar, their borders clear of
// the rows' first and last glyphs.
constexpr int kFrameLeft = 28;
constexpr int kFrameRight = 388;
constexpr int kPanelWidth = 80;
constexpr int kPanelHeight = 64;
constexpr int kPanelY = 48;
constexpr int kOpinionPanelX = 280;
constexpr int kOpinionPicture = 216;
constexpr int kBalloonFrames = 5;
constexpr int kTile = 16;
constexpr uint8_t kEscape = 0x1B;
constexpr const char* kBlank = "\xA1\xA1";

// The balloon frame's tiles.
enum BalloonTile : int {
    // These are picture numbers in thePictureStore.
    TILE_TOP_LEFT = 99,
    TILE_TOP = 100,
    TILE_TOP_RIGHT = 101,
    TILE_LEFT = 102,
    TILE_INSIDE = 103,
    TILE_RIGHT = 104,
    TILE_BOTTOM_LEFT = 105,
    TILE_BOTTOM = 106,
    TILE_BOTTOM_RIGHT = 107,
    TILE_TAIL_LEFT = 108,
    TILE_TAIL_RIGHT = 110,
};

void RowStyle(TextView& view, int colour) { view.SetStyle(kDrawMode, colour, kBackColour); }

template <typename... Args>
void Print(TextView& view, int x, int y, const char* format, const Args&... args) {
    char line[128];
    FormatText(line, format, args...);
    PrintText(view, x, y, line);
}

void CreateShown(PopupWindow& w, int x, int y, int width, int height) {
    w.Create(platform::GetMainWindow(), 0, x, y, width, height, 1);
    w.Show();
}

// A hidden window is skipped, so a total may change while its panel is not on screen; the next
// paint picks it up.
void Redraw(PopupWindow& w) {
    if (!w.IsShown()) return;
    w.BeginUpdate();
    w.Paint();
    w.EndUpdate();
}

// The byte length of the character at s: an ESC "C" colour code and a
// two-byte character are one character each; 0 when the text's end cuts it.
size_t CharacterBytes(const char* s) {
    // Plain char may be signed, so the byte is made unsigned before it is tested as a lead byte.
    const auto b = static_cast<unsigned char>(s[0]);
    size_t n = 1;
    if (b == kEscape && s[1] == 'C')
        n = 3;
    else if (IsLeadByte(b))
        n = 2;
    // Checking from the front stops at the terminator, so nothing behind it is read. ESC, "C" and
    // then the end gives 0, not 3.
    for (size_t i = 1; i < n; ++i)
        if (s[i] == '\0') return 0;
    return n;
}

}  // namespace

void RepaintCouncilFrame() { PaintSceneFrame(); }

// The mission list.

void CouncilMissionListWindow::Open(int x, int y, const uint8_t* kinds, const uint32_t* marks) {
    // Both arrays must hold kMissionListRows entries, and the filled kinds must stand at the
    // front: rows_ is only a count, and drawing and hit testing use indexes 0 to rows_ - 1.
    rows_ = 0;
    for (uint32_t i = 0; i < kMissionListRows; ++i) {
        kinds_[i] = kinds[i];
        marks_[i] = marks[i];
        if (kinds[i] != COUNCIL_EMPTY) ++rows_;
    }
    height_ = 256;
    // An index past the last row means that no row is highlighted.
    hover_ = kMissionListRows;
    CreateShown(*this, x, y, 416, int(height_));
}

// Points above the rows are turned away first, since a negative difference would wrap to a huge
// unsigned row. At y = 77 the row is (77 - 36) / 20 = 2, which counts only if the list has at
// least three rows.
uint32_t CouncilMissionListWindow::RowAt(Point p) const {
    if (p.x < kRowsLeft || p.x >= kRowsRight || p.y < kRowsTop) return kMissionListRows;
    const uint32_t row = uint32_t(p.y - kRowsTop) / kRowPitch;
    return row < rows_ ? row : kMissionListRows;
}

void CouncilMissionListWindow::DrawBody() {
    DrawPanel(*this, 0, 0, 416, int(height_));
    DrawInsetFrame(*this, kFrameLeft, 34, kFrameRight - kFrameLeft, kRowPitch * int(rows_));
    RowStyle(*this, kRowColour);
    Print(*this, 28, 16, "%s任务", kBlank);
    Print(*this, 124, 16, "任务预算");
    Print(*this, 228, 16, "%s对象", kBlank);
    Print(*this, 324, 16, "最低身份");
    for (uint32_t i = 0; i < rows_; ++i) {
        const int y = kRowsTop + kRowPitch * int(i);
        // The bar starts two pixels above the glyphs, as the inset frame does: row 0 has its text
        // at 36 and its bar at 34.
        if (i == hover_) DrawHighlightBar(*this, kFrameLeft, y - 2, kFrameRight - kFrameLeft);
        // The mark changes only the colour. A marked row is still highlighted and returned by a
        // click, so whoever opens the list has to deal with that choice.
        SetStyle(kDrawMode, marks_[i] == 1 ? kLockedColour : kRowColour, kRowColour);
        const uint32_t kind = kinds_[i];
        // One buffer serves both columns, so the budget must be printed before the target
        // overwrites it.
        char text[64];
        Print(*this, 32, y, "%s", MissionKindGetName(kind));
        MissionBudgetText(kind, text, sizeof text);
        PrintText(*this, 128, y, text);
        MissionTargetText(kind, text, sizeof text);
        PrintText(*this, 228, y, text);
        Print(*this, 320, y, "%s", GetRankName(MissionKindGetMinimumRank(kind)));
    }
    SetStyle(kDrawMode, kBackColour, kRowColour);
}

int CouncilMissionListWindow::OnMouseMove(EngineEvent& event) {
    if (!WidgetWindow::OnMouseMove(event)) return 0;
    const uint32_t row = RowAt(event.point);
    // Repainting only when the row changes spares a full redraw for each movement inside the same
    // row.
    if (row != hover_) {
        hover_ = row;
        Redraw(*this);
    }
    return 1;
}

int CouncilMissionListWindow::OnLeftButton(EngineEvent& event) {
    if (!WidgetWindow::OnLeftButton(event)) return 0;
    // The choice is the row highlighted by the last mouse move, not one worked out from the
    // click's own point. With no row highlighted, the press drags the window instead.
    if (hover_ < rows_)
        ModalResult = int32_t(hover_);
    else
        Drag();
    return 1;
}

int CouncilMissionListWindow::OnRightButton(EngineEvent& event) { return WidgetWindow::OnRightButton(event); }
// Keys are swallowed without reaching the base class or setting ModalResult, so none of them can
// end the choice.
int CouncilMissionListWindow::OnKey(EngineEvent&) { return 1; }

// The assignee list.

void CouncilAssigneeListWindow::Open(int x, int y) {
    rows_ = 0;
    // The count is capped at the attendee array's size so that the scan cannot run past it.
    const uint32_t n = Council.attendeeCount < COUNCIL_ATTENDEES ? Council.attendeeCount : COUNCIL_ATTENDEES;
    // Scanning all attendees once per kind groups the rows by kind and keeps council order inside
    // a group. Both loops test rows_, so a full list stops the scan before the row arrays
    // overflow.
    for (uint32_t kind = 0; kind < COUNCIL_KINDS && rows_ < kMissionListRows; ++kind)
        for (uint32_t i = 0; i < n && rows_ < kMissionListRows; ++i) {
            const uint32_t o = Council.attendees[i];
            // The id is checked first, so an invalid one is never used to look up a mission.
            if (!OfficerIdValid(o) || OfficerGetMissionKind(o) != kind) continue;
            kinds_[rows_] = uint8_t(kind);
            officers_[rows_++] = uint8_t(o);
        }
    height_ = 272;
    CreateShown(*this, x, y, 256, int(height_));
}

void CouncilAssigneeListWindow::DrawBody() {
    DrawPanel(*this, 0, 0, 256, int(height_));
    RowStyle(*this, kRowColour);
    Print(*this, 32, 16, "%s任务", kBlank);
    Print(*this, 128, 16, "担任武将");
    for (uint32_t i = 0; i < rows_; ++i) {
        const int y = kRowsTop + kRowPitch * int(i);
        Print(*this, 32, y, "%s", MissionKindGetName(kinds_[i]));
        Print(*this, 128, y, "%s", PersonGetFullName(officers_[i]));
    }
}

int CouncilAssigneeListWindow::OnLeftButton(EngineEvent& event) {
    if (!WidgetWindow::OnLeftButton(event)) return 0;
    ModalResult = 0;
    return 1;
}

// The support and opinion panels.

void SupportPanel::Open(int x, uint32_t person) {
    person_ = person;
    const uint32_t rank = PersonGetRank(person);
    // A person of rank 5 starts at 25; Add(3) then brings the panel to 28.
    total_ = rank * rank;
    CreateShown(*this, x, kPanelY, kPanelWidth, kPanelHeight);
}

void SupportPanel::Add(uint32_t n) {
    total_ += n;
    Redraw(*this);
}

void SupportPanel::DrawBody() {
    DrawPanel(*this, 0, 0, kPanelWidth, kPanelHeight);
    RowStyle(*this, kRowColour);
    Print(*this, 8, 8, "%s", PersonGetGivenName(person_));
    Print(*this, 40, 32, "%4d", total_);
}

// Takes no position, unlike SupportPanel, because it overrides the base window's own Open; its
// place is fixed by constants.
int OpinionPanel::Open() {
    total_ = 0;
    CreateShown(*this, kOpinionPanelX, kPanelY, kPanelWidth, kPanelHeight);
    return 1;
}

// The repaint goes to theOpinionPanel by name, so this relies on being called on that object.
void OpinionPanel::Add(uint32_t n) {
    total_ += n;
    RefreshOpinionPanel();
}

void OpinionPanel::DrawBody() {
    thePictureStore.Draw(kOpinionPicture, 0, 0, 0, *this);
    RowStyle(*this, kHeadColour);
    PrintText(*this, 8, 8, "意见支持");
    RowStyle(*this, kRowColour);
    Print(*this, 40, 32, "%4d", total_);
}

void RefreshOpinionPanel() { Redraw(theOpinionPanel); }

// Balloons.

void SplitBalloonText(const char* text, char (&lines)[2][kBalloonLineBytes]) {
    // Both lines are emptied first because the function may return before it reaches the second.
    lines[0][0] = lines[1][0] = '\0';
    const char* s = text;
    for (char* line : lines) {
        size_t used = 0;
        // "n" is tested only where a character starts, so the same byte inside a two-byte
        // character or a colour code does not break the line. "ABnCD" gives "AB" and "CD".
        for (uint32_t chars = 0; chars < kBalloonLineCharacters && *s != '\0' && *s != 'n'; ++chars) {
            const size_t n = CharacterBytes(s);
            // A cut character ends the whole text, not just this line; what was copied before it
            // is kept.
            if (n == 0) {
                line[used] = '\0';
                return;
            }
            for (size_t i = 0; i < n; ++i) line[used++] = s[i];
            s += n;
        }
        line[used] = '\0';
        if (*s == '\0') return;
        // This also drops an "n" that follows a line filled to its 43 characters, which would
        // otherwise leave the second line empty. Text beyond the second line is ignored.
        if (*s == 'n') ++s;
    }
}

void ShowBalloon(uint32_t slot, const char* text, uint32_t width, uint32_t colour) {
    if (slot >= kBalloonSlots) return;
    SpeechBalloon& b = SpeechBalloons[slot];
    // Even slots stand on the left and odd ones on the right, two to a level: slot 5 is at x =
    // 440, y = 48 + 64 * 2 = 176.
    b.x = slot % 2 == 1 ? 440 : 56;
    b.y = 48 + 64 * int32_t(slot / 2);
    b.lines = 2;
    b.width = int32_t(width);
    SplitBalloonText(text, b.text);
    const bool left = b.x < 320;
    // A right-hand balloon of width 12 moves one tile further right, to 456.
    if (!left && width == 12) b.x += kTile;
    TextView* view = &theSceneFrame;
    // With the frame hidden nothing is painted, but the slot's record is still filled and the wait
    // below still runs.
    if (theSceneFrame.IsShown()) {
        view->BeginUpdate();
        // Width counts half-tiles, so 12 gives six middle tiles between the two side tiles.
        const int across = int(width / 2);
        // Each middle tile steps x before it is drawn. With x = 56 and six middle tiles, the first
        // tile is at 56, the middle ones at 72 to 152 and the last at 168.
        auto row = [&](int y, int first, int middle, int last) {
            int x = b.x;
            thePictureStore.Draw(first, x, y, kDrawMode, *view);
            for (int i = 0; i < across; ++i)
                thePictureStore.Draw(middle, x += kTile, y, middle == TILE_INSIDE ? 0 : kDrawMode, *view);
            thePictureStore.Draw(last, x + kTile, y, kDrawMode, *view);
        };
        row(b.y, TILE_TOP_LEFT, TILE_TOP, TILE_TOP_RIGHT);
        row(b.y + kTile, TILE_LEFT, TILE_INSIDE, TILE_RIGHT);
        row(b.y + 2 * kTile, TILE_LEFT, TILE_INSIDE, TILE_RIGHT);
        // The bottom row: the tail under the speaker's side.
        const int y = b.y + 3 * kTile;
        int x = b.x;
        thePictureStore.Draw(TILE_BOTTOM_LEFT, x, y, kDrawMode, *view);
        // The tail replaces the first middle tile on the left side and the last one on the right.
        // With six middle tiles the row is this one, four plain ones and the one after the loop.
        thePictureStore.Draw(left ? TILE_TAIL_LEFT : TILE_BOTTOM, x += kTile, y, kDrawMode, *view);
        for (int i = 1; i + 1 < across; ++i) thePictureStore.Draw(TILE_BOTTOM, x += kTile, y, kDrawMode, *view);
        // With a single middle tile the place is already taken, so a second one would push the
        // corner out of line with the rows above.
        if (across > 1) thePictureStore.Draw(left ? TILE_BOTTOM : TILE_TAIL_RIGHT, x += kTile, y, kDrawMode, *view);
        thePictureStore.Draw(TILE_BOTTOM_RIGHT, x + kTile, y, kDrawMode, *view);
        view->SetStyle(kDrawMode, int(colour), kBackColour);
        // The text starts one tile in from the corner, so its two lines fall on the two inside
        // rows.
        PrintText(*view, b.x + kTile, b.y + kTile, b.text[0]);
        PrintText(*view, b.x + kTile, b.y + 2 * kTile, b.text[1]);
        view->EndUpdate();
    }
    WaitFrames(kBalloonFrames);
}
