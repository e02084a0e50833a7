// The full-screen window every facility of a castle town is shown in, and
// the council and the audience: the place picture, the status bar, the
// faces of the persons present, the leave mark and four system buttons.
#pragma once

#include <cstdint>

#include "engine/heap_buffer.h"
#include "shell/popup_window.h"
#include "town/facility_helpers.h"

class PictureButton;

// RunModal's results while the frame is the open window, besides 0..8 (the
// n-th person present) and -1 (a right click).
enum FrameResult : int {
    FRAME_SYSTEM_BUTTON = 249,
    FRAME_WORLD_INFO_BUTTON = 250,
    FRAME_PEOPLE_INFO_BUTTON = 251,
    FRAME_CASTLE_INFO_BUTTON = 252,
    FRAME_LEAVE_CELL = 253,
};

class SceneFrame : public PopupWindow {
public:
    // Screen-out, the window over the whole main window with its buttons,
    // painted, screen-in. 1.
    int Open() override;
    void Show() override { Open(); }
    void Close() override;
    void DrawBody() override;
    void OnEvent(EngineEvent& event) override;
    int OnLeftButton(EngineEvent& event) override;
    int OnRightButton(EngineEvent& event) override;
    int OnMouseMove(EngineEvent& event) override;

    static CellPoint CellPosition(uint32_t n);
    // The cell 0..leave cell under the point, else FRAME_CELL_NONE.
    uint32_t CellAt(int32_t x, int32_t y) const;
    void ShowNameLabel(uint32_t n);
    // Every facility loop calls it before acting on a face click.
    void HideNameLabel();

    uint32_t LeaveCell() const { return leaveCell_; }
    uint32_t HoveredCell() const { return hovered_; }

private:
    // The label of the cell under a window point, or none off every cell.
    void FollowPointer(Point p);

    HeapBuffer saveUnder_;
    uint8_t hovered_ = 255;
    uint8_t leaveCell_ = 0;
    PictureButton* buttons_[4] = {};
};

extern SceneFrame theSceneFrame;

// The frame painted again (the widget's paint), e.g. after a dialog.
void PaintSceneFrame();
