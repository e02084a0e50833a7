/*
 * Runs the battle's two modal choosers, a list menu and a table of units. BattlePopupMenu and
 * PickBattleUnit each open a window on the stack, wait in RunModal while the input handlers move
 * the highlight, then hide the window and range-check the answer. A handler ends the wait by
 * storing a row in ModalResult, or, in the roster, by raising the modal state's cancel flag. Both
 * windows keep the caller's label or unit array by pointer, so it has to stay valid and unchanged
 * until the call returns.
 */
#include "battle/battle_menus.h"

#include <algorithm>
#include <cstring>

#include "battle/battle_records.h"
#include "battle/battle_text.h"
#include "engine/application.h"
#include "engine/format.h"
#include "engine/host_window.h"
#include "engine/surface.h"
#include "shell/game_buttons.h"
#include "shell/modal_loop.h"
#include "shell/picture_store.h"
#include "shell/skin_painters.h"
#include "world/officer.h"
#include "world/person.h"

namespace {

constexpr int kRowHeight = 24;
constexpr uint16_t kMenuId = 256;
constexpr uint16_t kRosterId = 1;
// OpenRoster gives this id to the cancel button and OnEvent recognises the button by it, so it
// must differ from kRosterId.
constexpr uint16_t kCancelId = 512;
constexpr int kRosterRow = 20;
constexpr int kRosterTop = 28;

// Follows a held left button, calling step with the pointer in window
// coordinates, until it is released.
template <typename Step>
void TrackPress(HostWindow* host, Step step) {
    // The step runs only while the button is down, so the last position seen before release
    // decides. If the button is already up, or there is no host, step is never called and the
    // caller's starting state stands.
    while (host != nullptr && host->Mouse().left) {
        step(host->GetRelativeCursor());
        platform::WaitMessageUntil(platform::GetTickCount() + 16);
        // Messages are pumped inside the loop because the caller's handler does not return until
        // release; without this the application would stop handling input for the whole press.
        theApplication.PumpMessage();
    }
}

// Up and Down move a highlighted row within 0..count - 1; true when it moved.
template <typename Row>
bool MoveHighlight(uint32_t key, Row* row, uint32_t count) {
    if (key == platform::VK_UP && *row > 0) {
        --*row;
        return true;
    }
    // Row is unsigned in the menu and signed in the roster. The widening to int64_t lets one test
    // reject a negative row before the unsigned comparison. There is no wrap-around: Down on the
    // last row changes nothing.
    if (key == platform::VK_DOWN && int64_t(*row) >= 0 && uint32_t(*row) + 1 < count) {
        ++*row;
        return true;
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// The popup menu.

int BattleMenuWidth(uint32_t count, const char* const* labels, uint32_t framed) {
    size_t longest = 0;
    for (uint32_t i = 0; i < count; ++i) longest = std::max(longest, labels[i] ? std::strlen(labels[i]) : 0);
    // Each byte of the longest label takes 8 pixels, and a null label counts as empty. A longest
    // label of 8 bytes gives 96 framed and 80 unframed; the frame's two 8-pixel borders make the
    // difference, so the row bars are 80 wide either way.
    return 8 * int(longest) + 32 - (framed ? 0 : 16);
}

int BattleMenuHeight(uint32_t count, uint32_t framed) { return kRowHeight * int(count) + (framed ? 16 : 0); }

void BattleMenuWindow::OpenMenu(int x, int y, uint32_t count, const char* const* labels, uint32_t framed,
                                uint32_t lastIsCancel, platform::WindowHandle host) {
    count_ = count;
    labels_ = labels;
    framed_ = framed;
    lastIsCancel_ = lastIsCancel;
    const int w = BattleMenuWidth(count, labels, framed), h = BattleMenuHeight(count, framed);
    const Point size = HostSize(host);
    Create(host, kMenuId, ClampPosition(x, w, size.x), ClampPosition(y, h, size.y), w, h, framed ? 1 : 0);
    highlighted_ = 0;
    // A pressed_ equal to count means that no row is drawn pressed, the same value RowAt returns
    // for a miss.
    pressed_ = count;
    Show();
}

void BattleMenuWindow::Hide() { PopupWindow::Hide(); }

uint32_t BattleMenuWindow::RowAt(Point p) const {
    // Points above the first row must be rejected before the division, which rounds toward zero
    // and would turn y = RowY() - 1 into row 0.
    if (p.x < RowX() || p.x >= RowX() + RowWidth() || p.y < RowY()) return count_;
    // In a framed menu y = 55 gives (55 - 8) / 24 = row 1.
    const uint32_t row = uint32_t((p.y - RowY()) / kRowHeight);
    return row < count_ ? row : count_;
}

void BattleMenuWindow::DrawBody() {
    BeginUpdate();
    if (framed_) DrawPanel(*this, 0, 0, Width(), Height());
    for (uint32_t r = 0; r < count_; ++r) {
        const int y = RowY() + int(r) * kRowHeight;
        const int style = lastIsCancel_ && r + 1 == count_ ? 1 : 0;
        DrawBar(*this, RowX(), y, RowWidth(), style, r == pressed_ ? 1 : 0);
        BattlePrintCentred(*this, RowX(), y, RowWidth(), labels_[r], 10);
        if (r == highlighted_) DrawRect(RowX(), y, RowWidth(), kRowHeight, BOX_OUTLINE, RASTER_COPY, 17);
    }
    EndUpdate();
}

void BattleMenuWindow::Redraw() {
    if (IsOpen()) DrawBody();
}

int BattleMenuWindow::OnMouseMove(EngineEvent& event) {
    if (!WidgetWindow::OnMouseMove(event)) return 0;
    const uint32_t row = RowAt(event.point);
    HostWindow* host = GetHost();
    // Leaving the rows keeps the last highlight, so Return still has a row to choose, while the
    // pressed look goes away at once.
    const uint32_t highlighted = row < count_ ? row : highlighted_;
    const uint32_t pressed = row < count_ && host && host->Mouse().left ? row : count_;
    if (highlighted != highlighted_ || pressed != pressed_) {
        highlighted_ = highlighted;
        pressed_ = pressed;
        Redraw();
    }
    return 1;
}

// Choosing happens on release, not on press: the row under the pointer is followed while the
// button is held, and dragging off the rows before letting go leaves the menu open without a
// result.
int BattleMenuWindow::OnLeftButton(EngineEvent& event) {
    if (!WidgetWindow::OnLeftButton(event)) return 0;
    uint32_t row = RowAt(event.point);
    if (row >= count_) return 1;
    highlighted_ = pressed_ = row;
    Redraw();
    TrackPress(GetHost(), [&](Point p) {
        row = RowAt(p);
        const uint32_t pressed = row;
        // The highlight follows only real rows, while pressed_ also takes the miss value, so the
        // bar pops up when the pointer leaves it.
        if (row < count_ && row != highlighted_) highlighted_ = row;
        if (pressed != pressed_) {
            pressed_ = pressed;
            Redraw();
        }
    });
    pressed_ = count_;
    Redraw();
    if (row < count_) {
        highlighted_ = row;
        ModalResult = int32_t(row);
    }
    return 1;
}

int BattleMenuWindow::OnRightButton(EngineEvent& event) {
    if (!WidgetWindow::OnRightButton(event)) return 0;
    // Cancelling reports the last row, exactly as if it had been clicked. Without lastIsCancel_ a
    // right click is consumed and does nothing.
    if (lastIsCancel_ && count_ > 0) ModalResult = int32_t(count_ - 1);
    return 1;
}

int BattleMenuWindow::OnKey(EngineEvent& event) {
    switch (event.code) {
    case platform::VK_RETURN:
        if (highlighted_ < count_) ModalResult = int32_t(highlighted_);
        return 1;
    case platform::VK_ESCAPE:
        if (lastIsCancel_ && count_ > 0) ModalResult = int32_t(count_ - 1);
        return 1;
    case platform::VK_UP:
    case platform::VK_DOWN:
        if (MoveHighlight(event.code, &highlighted_, count_)) Redraw();
        return 1;
    default:
        return 0;
    }
}

// Choosing a cancel row returns count - 1, not -1, so callers that pass lastIsCancel must test for
// that row as well as for -1.
int BattlePopupMenu(int x, int y, uint32_t count, const char* const* labels, uint32_t framed, uint32_t lastIsCancel,
                    platform::WindowHandle host) {
    if (count == 0 || labels == nullptr) return -1;
    BattleMenuWindow menu;
    menu.OpenMenu(x, y, count, labels, framed, lastIsCancel, host);
    const int result = RunModal(host);
    menu.Hide();
    return result >= 0 && uint32_t(result) < count ? result : -1;
}

// ---------------------------------------------------------------------------
// The unit roster.

namespace {

struct Column {
    const char* header;
    int width;
};
// The index is the column's bit number, so the order must match RosterColumn and the size must
// stay ROSTER_SKILL_LAST + 1.
constexpr Column kColumns[17] = {
    {"\xA1\x40\xA1\x40兵种", 56},
    {" 士兵数", 56},
    {" 训练", 40},
    {" 士气", 40},
    {" 疲劳", 40},
    {"   算术", 56},
    {"   筑城", 56},
    {"   开发", 56},
    {"   口才", 56},
    {"   礼法", 56},
    {"   茶道", 56},
    {"   武术", 56},
    {"   马术", 56},
    {"   洋枪", 56},
    {" 忍术", 56},
    {"   计谋", 56},
    {"   战术", 56},
};
const char* const kTypeNames[4] = {"步兵", "骑兵", "洋枪", "大炮"};

bool NamesOnly(uint32_t columns) { return (columns & ROSTER_NAMES_ONLY) != 0; }

// One row's text in a column.
void ColumnText(uint32_t bit, uint32_t unit, char* out, size_t size) {
    switch (bit) {
    case 0:
        // The clamp keeps an unexpected type inside the four-entry name table.
        FormatText(out, size, " %s队", kTypeNames[std::min(BattleUnitGetType(unit), 3u)]);
        break;
    case 1:
        FormatText(out, size, " %6u", BattleUnitGetSoldiers(unit));
        break;
    case 2:
        FormatText(out, size, " %4u", BattleSideGetTraining(BattleUnitSide(unit)));
        break;
    case 3:
        FormatText(out, size, " %4u", BattleUnitGetMorale(unit));
        break;
    case 4:
        FormatText(out, size, " %4u", BattleUnitGetFatigue(unit));
        break;
    // Skill columns never reach this point from DrawBody, which draws them as pictures instead.
    default:
        out[0] = '\0';
        break;
    }
}

// The printed number restarts every five units, so units 5 to 9 read as 1 to 5. A unit without a
// valid officer still gets its number, or dashes in names-only mode.
void NameText(uint32_t unit, bool namesOnly, char* out, size_t size) {
    const uint32_t general = BattleUnitGetGeneral(unit);
    const bool valid = OfficerIdValid(general) != 0;
    if (namesOnly)
        FormatText(out, size, "%s", valid ? PersonGetFullName(general) : "——————");
    else if (valid)
        FormatText(out, size, "第%y部队（%s）", unit % 5 + 1, PersonGetFullName(general));
    else
        FormatText(out, size, "第%y部队", unit % 5 + 1);
}

}  // namespace

int BattleRosterWidth(uint32_t columns) {
    // The base width already contains the 56 pixels of the type column, which is why the loop
    // starts at bit 1. Type and soldiers together give 280 + 56 = 336. These figures must agree
    // with the starting x of the columns in DrawBody, including the 96 pixels dropped for names
    // only.
    int w = (columns & ROSTER_TYPE) ? 280 : 224;
    if (NamesOnly(columns)) w -= 96;
    for (uint32_t bit = 1; bit <= ROSTER_SKILL_LAST; ++bit)
        if (columns & (1u << bit)) w += kColumns[bit].width;
    return w;
}

UnitRosterWindow::~UnitRosterWindow() { Hide(); }

void UnitRosterWindow::OpenRoster(uint32_t count, const uint32_t* units, uint32_t columns, uint32_t cancellable) {
    count_ = count;
    units_ = units;
    columns_ = columns;
    cancellable_ = cancellable;
    highlighted_ = 0;
    const int w = BattleRosterWidth(columns);
    // The 36 pixels are the 28 above the rows and 8 below; a cancel button needs 32 more. Five
    // rows with cancel make 100 + 68 = 168.
    const int h = kRosterRow * int(count) + (cancellable ? 68 : 36);
    Create(platform::GetMainWindow(), kRosterId, (640 - w) / 2, (384 - h) / 2, w, h, 0);
    if (cancellable) {
        cancelButton_ = new TextBarButton(kCancelId, w - 72, h - 32, 64, 24, "取\xA1\x40消", 1);
        AddChild(cancelButton_);
    }
    Show();
}

// PickBattleUnit hides the roster and the destructor then hides it again, so this has to work when
// repeated and when no cancel button was made.
void UnitRosterWindow::Hide() {
    PopupWindow::Hide();
    DeleteChild(*this, cancelButton_);
}

int32_t UnitRosterWindow::RowAt(Point p) const {
    // The height test comes before the division for the same reason as in the menu, but a miss
    // here is -1 instead of the count.
    if (p.x < 8 || p.x >= Width() - 8 || p.y < kRosterTop || p.y >= kRosterTop + kRosterRow * int(count_)) return -1;
    return (p.y - kRosterTop) / kRosterRow;
}

void UnitRosterWindow::DrawBody() {
    BeginUpdate();
    DrawPanel(*this, 0, 0, Width(), Height());
    DrawInsetFrame(*this, 8, kRosterTop, Width() - 16, kRosterRow * int(count_));
    // The bar is drawn before any text so that the row's writing stays on top of it.
    if (highlighted_ >= 0 && uint32_t(highlighted_) < count_)
        DrawHighlightBar(*this, 8, kRosterTop + kRosterRow * highlighted_, Width() - 16);
    const bool namesOnly = NamesOnly(columns_);
    BattlePrintText(*this, 16, 10, 100, namesOnly ? "武将名" : "部队（指挥武将）");
    // These starts are 96 apart, matching the width taken off by BattleRosterWidth.
    int x = namesOnly ? 112 : 208;
    char text[64];
    for (uint32_t bit = 0; bit <= ROSTER_SKILL_LAST; ++bit) {
        if (!(columns_ & (1u << bit))) continue;
        BattlePrintText(*this, x, 10, 100, kColumns[bit].header);
        for (uint32_t row = 0; row < count_; ++row) {
            const uint32_t unit = units_[row];
            const int y = 30 + kRosterRow * int(row);
            if (bit >= ROSTER_SKILL_FIRST) {
                const uint32_t general = BattleUnitGetGeneral(unit);
                if (!OfficerIdValid(general)) continue;
                const uint32_t skill = bit - ROSTER_SKILL_FIRST;
                // Capping the level at 3 keeps the picture number within the three reserved for
                // each skill.
                const int level = int(std::min(OfficerGetSkill(general, skill), 3u));
                // The pictures are right-aligned in the 56-pixel column: level 2 draws at x + 24
                // and x + 40. Skill 4 uses pictures 140 and 141 for this.
                for (int k = 0; k < level; ++k)
                    thePictureStore.Draw(int(128 + 3 * skill) + k, x + 56 - 16 * level + 16 * k, y, RASTER_TRANSPARENT,
                                         *this);
                continue;
            }
            ColumnText(bit, unit, text, sizeof text);
            BattlePrintText(*this, x, y, 10, text);
        }
        x += kColumns[bit].width;
    }
    for (uint32_t row = 0; row < count_; ++row) {
        NameText(units_[row], namesOnly, text, sizeof text);
        BattlePrintText(*this, 16, 30 + kRosterRow * int(row), 10, text);
    }
    // The panel drawn above has covered the button's area, so the button is painted again last.
    if (cancelButton_) cancelButton_->Paint();
    EndUpdate();
}

void UnitRosterWindow::Redraw() {
    if (IsOpen()) DrawBody();
}

// Every way of finishing goes through here. Cancelling handlers set highlighted_ to -1 first,
// which selects the cancel flag instead of a row.
void UnitRosterWindow::Pick() {
    if (highlighted_ >= 0)
        ModalResult = highlighted_;
    else
        theModalState.cancel = 1;
}

void UnitRosterWindow::OnEvent(EngineEvent& event) {
    if (event.type == EVENT_LEFT_BUTTON && event.code == kCancelId && cancellable_) {
        highlighted_ = -1;
        Pick();
    }
}

// Unlike the menu, the roster chooses at the press itself, without waiting for release.
int UnitRosterWindow::OnLeftButton(EngineEvent& event) {
    if (!WidgetWindow::OnLeftButton(event)) return 0;
    if (event.code != GetId()) return 1;  // a child (the cancel button) took it
    const int32_t row = RowAt(event.point);
    if (row >= 0) {
        highlighted_ = row;
        Redraw();
        Pick();
    }
    return 1;
}

int UnitRosterWindow::OnRightButton(EngineEvent& event) {
    if (!WidgetWindow::OnRightButton(event)) return 0;
    if (cancellable_) {
        highlighted_ = -1;
        Pick();
    }
    return 1;
}

int UnitRosterWindow::OnKey(EngineEvent& event) {
    switch (event.code) {
    case platform::VK_RETURN:
        if (highlighted_ >= 0) Pick();
        return 1;
    case platform::VK_ESCAPE:
        if (cancellable_) {
            highlighted_ = -1;
            Pick();
        }
        return 1;
    case platform::VK_UP:
    case platform::VK_DOWN:
        if (MoveHighlight(event.code, &highlighted_, count_)) Redraw();
        return 1;
    default:
        return 0;
    }
}

int UnitRosterWindow::OnMouseMove(EngineEvent& event) {
    if (!WidgetWindow::OnMouseMove(event)) return 0;
    const int32_t row = RowAt(event.point);
    // Moving off the rows keeps the last highlight, so Return can still pick it.
    if (row >= 0 && row != highlighted_) {
        highlighted_ = row;
        Redraw();
    }
    return 1;
}

int PickBattleUnit(uint32_t count, const uint32_t* units, uint32_t columns, uint32_t cancellable) {
    if (count == 0 || units == nullptr) return -1;
    UnitRosterWindow roster;
    roster.OpenRoster(count, units, columns, cancellable);
    const int row = RunModal(platform::GetMainWindow());
    roster.Hide();
    // The modal result is a row index; it is translated to the unit number only after the range
    // check.
    return row >= 0 && uint32_t(row) < count ? int(units[row]) : -1;
}
