// The window every dialog of the game is: a panel that keeps a copy of the
// screen under itself while it is shown, so that hiding it puts the screen
// back without redrawing what lies beneath, and that can be dragged by its
// body.
#pragma once

#include <cstdint>

#include "engine/heap_buffer.h"
#include "engine/widget.h"

// A dialog's place inside a host of `limit` pixels: −1 centres it; then a
// negative position gives 0 and one that would pass the end gives
// limit − size.
int ClampPosition(int position, int size, int limit);

// The host's client size; 640 × 480 for a window without a host.
Point HostSize(platform::WindowHandle host);

// The host's client point under the pointer, (−1, −1) outside it.
Point PointerInHost(platform::WindowHandle host);

// A dialog's requested place from the pointer: −3 the pointer moved back by
// `back` (not below 0; centred when the pointer is outside the host), −2
// `last`, other values as they are.
int DialogPosition(int requested, int pointer, int back, int last);

// Detaches a child control from its window and deletes it; the pointer is
// cleared. Nothing when it is null.
template <typename Child>
void DeleteChild(WidgetWindow& window, Child*& child) {
    if (child == nullptr) return;
    window.RemoveChild(child);
    delete child;
    child = nullptr;
}

// The flags of every dialog: no raise on click, modal, no repaint of what it uncovers.
inline constexpr uint16_t kPopupFlags = PANEL_FLAGS_SYSTEM;

class PopupWindow : public WidgetWindow {
public:
    PopupWindow();
    ~PopupWindow() override;

    // The panel with id 0xF000 | (id & 0xFFF) on the host, not shown yet.
    void Create(platform::WindowHandle host, uint16_t id, int x, int y, int width, int height, int draggable);
    // Saves the screen under the window (once) and opens it on the host.
    virtual void Show();
    // Closes the window and puts the saved screen back; nothing when hidden.
    virtual void Hide();
    // New placement, then Show.
    virtual void Move(int x, int y, int width, int height);

    // Follows the mouse while the left button is held, kept inside the host.
    // Nothing when the window is not draggable. 0.
    int Drag();
    // One step of a drag: the window's image moves to the origin, the
    // screen under its old place comes back.
    void MoveStep(Point origin);

    // A status panel for one record: unless shown, stores the record and the
    // id, creates a draggable window and shows it.
    void OpenForRecord(int x, int y, int width, int height, int32_t record, uint16_t id, platform::WindowHandle host);

    bool IsShown() const { return background_.Data() != nullptr; }
    bool IsDraggable() const { return draggable_ != 0; }
    int32_t GetRecord() const { return record_; }
    uint16_t GetRecordId() const { return recordId_; }

protected:
    int Width() const { return bounds.size.x; }
    int Height() const { return bounds.size.y; }
    // Puts the saved screen back under a body drawn without a ground of its
    // own; nothing when hidden.
    void DrawSavedScreen();

private:
    HeapBuffer background_;
    int32_t draggable_ = 0;
    int32_t record_ = 0;
    uint16_t recordId_ = 0;
};
