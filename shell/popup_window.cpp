/*
 * Shows panels that save the pixels beneath them and put them back on closing, and works out where
 * a dialog goes. The saved copy doubles as the state: IsShown is true exactly while background_
 * holds data, so Show saves only when it is empty and Hide frees it last. Dragging keeps the copy
 * in step by exchanging it with the screen.
 */
#include "shell/popup_window.h"

#include <algorithm>

#include "engine/application.h"
#include "engine/host_window.h"
#include "engine/input.h"
#include "shell/message_boxes.h"

// With a limit of 640 and a size of 200, -1 gives 220 and 500 gives 440.
int ClampPosition(int position, int size, int limit) {
    if (position == -1) position = (limit - size) / 2;
    if (position < 0) return 0;
    if (position + size > limit) return limit - size;
    return position;
}

Point HostSize(platform::WindowHandle window) {
    HostWindow* host = theApplication.GetHostWindow(window);
    return host != nullptr ? Point{host->GetWidth(), host->GetHeight()} : Point{640, 480};
}

Point PointerInHost(platform::WindowHandle window) {
    HostWindow* host = theApplication.GetHostWindow(window);
    if (host == nullptr) return Point{-1, -1};
    return host->Mouse().GetPos(window, host->GetWidth(), host->GetHeight());
}

int DialogPosition(int requested, int pointer, int back, int last) {
    // A pointer outside the host yields -1, which ClampPosition then turns into the centre. A
    // pointer at 5 with back 20 gives 0.
    if (requested == -3) return pointer < 0 ? -1 : std::max(pointer - back, 0);
    if (requested == -2) return last;
    return requested;
}

PopupWindow::PopupWindow() = default;

PopupWindow::~PopupWindow() {
    // A window destroyed while shown leaves the stack first (WidgetWindow);
    // its saved screen goes with it.
    background_.Free();
}

void PopupWindow::Create(platform::WindowHandle host, uint16_t id, int x, int y, int width, int height, int draggable) {
    WidgetWindow::Create(uint16_t(id & WIDGET_CONTROL_ID_MASK), host, kPopupFlags, x, y, width, height);
    draggable_ = draggable;
}

void PopupWindow::Show() {
    // Saving again while shown would copy the window's own image into the background.
    if (!IsShown()) {
        uint32_t bytes = uint32_t(std::max(Width(), 0)) * uint32_t(std::max(Height(), 0));
        if (background_.Alloc(bytes) == 0) ReportOutOfMemory();
        if (background_.Data() != nullptr) CopyOut(0, 0, Width(), Height(), background_.Data());
    }
    BeginUpdate();
    WidgetWindow::Open();
    EndUpdate();
}

void PopupWindow::Hide() {
    if (!IsShown()) return;
    WidgetWindow::Close();
    // The saved pixels must be drawn before Free, which also makes IsShown false.
    Blit(0, 0, Width(), Height(), 0, background_.Data());
    background_.Free();
}

void PopupWindow::DrawSavedScreen() {
    if (IsShown()) Blit(0, 0, Width(), Height(), 0, background_.Data());
}

void PopupWindow::Move(int x, int y, int width, int height) {
    SetPlacement(x, y, width, height);
    Show();
}

int PopupWindow::Drag() {
    HostWindow* host = GetHost();
    if (!IsDraggable() || host == nullptr || !IsShown()) return 0;
    platform::WindowHandle window = GetWindowHandle();
    MouseState& mouse = host->Mouse();
    // The pointer's offset inside the window stays fixed for the whole drag. Grabbed at 150 with
    // the window at 100, it is 50; a pointer at 600 then asks for 550, which a 200-wide window in
    // a 640 host has cut to 440.
    Point grab = PointSub(mouse.GetPos(window, host->GetWidth(), host->GetHeight()), GetPosition());
    // A window larger than its host stays at 0.
    const int maxX = std::max(host->GetWidth() - Width(), 0);
    const int maxY = std::max(host->GetHeight() - Height(), 0);
    while (mouse.LeftDown(window, host->GetWidth(), host->GetHeight())) {
        Point pointer = mouse.GetPos(window, host->GetWidth(), host->GetHeight());
        Point origin{std::clamp(pointer.x - grab.x, 0, maxX), std::clamp(pointer.y - grab.y, 0, maxY)};
        if (!PointEquals(origin, GetPosition())) MoveStep(origin);
        WaitFrames(1);
    }
    return 0;
}

void PopupWindow::MoveStep(Point origin) {
    if (!IsShown()) return;
    BeginUpdate();
    // The first swap puts the covered screen back and takes the window's image into the buffer.
    // The second, at the new place, draws that image and keeps the screen it covers, so no second
    // buffer is needed.
    SwapRegion(0, 0, Width(), Height(), background_.Data());
    SetPlacement(origin.x, origin.y, Width(), Height());
    SwapRegion(0, 0, Width(), Height(), background_.Data());
    EndUpdate();
}

void PopupWindow::OpenForRecord(int x, int y, int width, int height, int32_t record, uint16_t id,
                                platform::WindowHandle host) {
    if (IsShown()) return;
    // Stored before Show, so the record is already set when the window opens and paints.
    record_ = record;
    recordId_ = id;
    Create(host, id, x, y, width, height, 1);
    Show();
}
