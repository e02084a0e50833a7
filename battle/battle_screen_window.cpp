/*
 * Hosts the battle picture and lets the player inspect units. Run keeps the current mode on a
 * small stack, enters a modal loop in the new one and restores the old mode afterwards. The
 * handlers share hovered_, the cell whose tooltip DrawBody shows: pointer moves and clicks set or
 * clear it, and the next repaint makes that visible. In passive mode a left click or a pointer
 * move ends the loop; in inspect mode a left click on a unit opens its commander's status, while a
 * click on empty ground or a right click ends it.
 */
#include "battle/battle_screen_window.h"

#include <cstdio>
#include <cstring>

#include "battle/battle_map.h"
#include "battle/battle_menus.h"
#include "battle/battle_panel.h"
#include "battle/battle_presenter.h"
#include "battle/battle_sprites.h"
#include "engine/application.h"
#include "engine/host_window.h"
#include "engine/input.h"
#include "engine/palette.h"
#include "shell/modal_loop.h"

BattleScreenWindow theBattleScreenWindow;

int BattleScreenWindow::Open() {
    if (IsOpen()) return 1;
    const platform::WindowHandle window = platform::GetMainWindow();
    savedPaletteSource_ = PaletteGetSource(window);
    if (savedPaletteSource_ != nullptr) std::memcpy(savedColours_, savedPaletteSource_, sizeof savedColours_);
    // No tooltip from an earlier use may appear in the newly opened window.
    hovered_ = BATTLE_NO_CELL;
    Create(window, 0, 0, 0, 640, 480, 1);
    return WidgetWindow::Open();
}

void BattleScreenWindow::Close() {
    if (!IsOpen()) return;
    WidgetWindow::Close();
    PaletteSetSource(savedPaletteSource_, platform::GetMainWindow());
}

void BattleScreenWindow::PushMode() {
    if (depth_ < kModeDepth) modeStack_[depth_++] = mode_;
}

void BattleScreenWindow::PopMode() {
    if (depth_ > 0) mode_ = modeStack_[--depth_];
}

void BattleScreenWindow::Run(int32_t mode) {
    PushMode();
    SetMode(mode);
    // The pointer may already rest on a unit, so the hover is found now rather than at the first
    // move.
    if (mode == BATTLE_SCREEN_INSPECT) TrackHover();
    RunModal(GetWindowHandle());
    PopMode();
    InputWaitRelease(GetWindowHandle());
}

void BattleScreenWindow::TrackHover() {
    HostWindow* host = GetHost();
    hovered_ = BATTLE_NO_CELL;
    if (host == nullptr) return;
    const Point p = host->GetRelativeCursor();
    // The pointer gives a cell of the visible screen, which is converted to a map cell before
    // units are looked up.
    const BattleCell cell = BattleScreenToCell(BattleCellAt(p.x, p.y));
    if (BattleCellValid(cell) && BattleUnitAtCell(cell) >= 0) hovered_ = cell;
}

void BattleScreenWindow::DrawBody() {
    BattleShowCellTooltip(hovered_);
    BattleRepaintScene();
}

void BattleScreenWindow::Repaint() {
    if (IsOpen()) DrawBody();
}

void BattleScreenWindow::OnEvent(EngineEvent&) {}

void BattleScreenWindow::EndLoop() { ModalResult = 0; }

void BattleScreenWindow::OnTick(EngineEvent& event) {
    // Under a window opened over it (a unit's status) the scene keeps still
    // and does not paint over that window.
    if (HostWindow* host = GetHost(); host != nullptr && host->GetTopPanel() != this) return;
    if (event.point.x < 0 || event.point.y < 0 || event.point.x >= 640 || event.point.y >= 480)
        hovered_ = BATTLE_NO_CELL;
    // On a tick units are animated in inspect mode alone; passive mode just repaints.
    if (mode_ == BATTLE_SCREEN_INSPECT) BattleAnimateUnits(0);
    Repaint();
}

// Returns -1 both for an empty cell and for a dismissed menu; the flag tells them apart, because
// the first ends inspection and the second does not.
int32_t BattleScreenWindow::PickHoveredUnit(bool* cancelled) {
    *cancelled = false;
    uint32_t units[BATTLE_UNIT_COUNT];
    const uint32_t n = BattleCellValid(hovered_) ? BattleUnitsAtCell(hovered_, units) : 0;
    if (n == 0) return -1;
    if (n == 1) return int32_t(units[0]);
    // Several on one cell (the keep): a menu of their generals' names.
    char names[BATTLE_UNIT_COUNT][24];
    const char* labels[BATTLE_UNIT_COUNT + 1];
    for (uint32_t i = 0; i < n; ++i) {
        std::snprintf(names[i], sizeof names[i], "%s", BattleUnitName(units[i], 3));
        labels[i] = names[i];
    }
    // The cancel entry takes row n, just after the units: with two units, rows 0 and 1 pick one
    // and row 2 cancels.
    labels[n] = "取消";
    // The menu's position is taken before the hover is cleared, as clearing it removes the cell it
    // is computed from.
    const BattleCell at = BattleCellToScreen(hovered_);
    hovered_ = BATTLE_NO_CELL;
    Repaint();
    const int row = BattlePopupMenu(at.x, at.y, n + 1, labels, 1, 1, GetWindowHandle());
    if (row >= 0 && uint32_t(row) < n) return int32_t(units[row]);
    *cancelled = true;
    return -1;
}

int BattleScreenWindow::OnLeftButton(EngineEvent& event) {
    if (!WidgetWindow::OnLeftButton(event)) return 0;
    if (mode_ == BATTLE_SCREEN_PASSIVE) {
        EndLoop();
        return 1;
    }
    HostWindow* host = GetHost();
    // While the button is held the hover follows the pointer; pumping messages in the loop lets
    // the release be seen, and the wait spaces the repaints about 16 ms apart.
    while (host != nullptr && host->Mouse().left) {
        TrackHover();
        BattleAnimateUnits(1);
        Repaint();
        platform::WaitMessageUntil(platform::GetTickCount() + 16);
        theApplication.PumpMessage();
    }
    // The cell under the pointer at release counts, not the one first pressed.
    TrackHover();
    if (!BattleCellValid(hovered_)) {
        EndLoop();
        SetMode(BATTLE_SCREEN_PASSIVE);
        return 1;
    }
    bool cancelled = false;
    const int32_t unit = PickHoveredUnit(&cancelled);
    if (unit < 0 && !cancelled) {
        hovered_ = BATTLE_NO_CELL;
        EndLoop();
        SetMode(BATTLE_SCREEN_PASSIVE);
    } else if (unit < 0) {
        TrackHover();
    } else {
        hovered_ = BATTLE_NO_CELL;
        // The repaint takes the tooltip away before the status is shown.
        Repaint();
        BattleGetPresenter().ShowCommanderStatus(uint32_t(unit));
        TrackHover();
    }
    Repaint();
    return 1;
}

int BattleScreenWindow::OnRightButton(EngineEvent& event) {
    if (!WidgetWindow::OnRightButton(event)) return 0;
    hovered_ = BATTLE_NO_CELL;
    Repaint();
    EndLoop();
    SetMode(BATTLE_SCREEN_PASSIVE);
    Repaint();
    return 1;
}

int BattleScreenWindow::OnMouseMove(EngineEvent& event) {
    if (!WidgetWindow::OnMouseMove(event)) {
        hovered_ = BATTLE_NO_CELL;
        return 0;
    }
    if (mode_ == BATTLE_SCREEN_PASSIVE)
        EndLoop();
    else
        TrackHover();
    return 1;
}

void InspectBattlefield() { theBattleScreenWindow.Run(BATTLE_SCREEN_INSPECT); }
