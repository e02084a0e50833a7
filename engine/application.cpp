/*
 * Keeps the HostWindows in a singly linked list and finds them by window handle for each message
 * or call. The pump functions hand queued messages to the platform's dispatch; a window procedure
 * passes them on to HandleMessage, which deals with the window's life, painting and palette and
 * leaves input, size and display changes to RouteInput. Calls for a window without a host do
 * nothing. Exit tears down in a fixed order, hosts first and then the main window, and relies on
 * its flag being set before either.
 */
#include "engine/application.h"

#include "engine/host_window.h"

Application theApplication;

int Application::Init(InstanceHandle instance, platform::WindowHandle mainWindow, int width, int height,
                      FatalErrorCallbackFn fatalErrorCallback, const void* acceleratorTable) {
    // The flag and both pointers are stored before the checks, so they stay set even when Init
    // returns 0.
    exiting_ = 0;
    fatalErrorCallback_ = fatalErrorCallback;
    acceleratorTable_ = acceleratorTable;
    if (instance == nullptr) return 0;
    instance_ = instance;
    if (mainWindow == nullptr) return 0;
    mainWindow_ = mainWindow;
    AddWindow(mainWindow, width, height, 1);
    return 1;
}

// Add a window only once: lookups stop at the first match, so a second host for the same handle
// would never be reached.
void Application::AddWindow(platform::WindowHandle window, int width, int height, int placement) {
    HostWindow* host = new HostWindow(window, width, height, placement);
    // Walking the links rather than the nodes lets an empty list and a filled one take the same
    // path; new hosts go to the end.
    HostWindow** link = &firstHostWindow_;
    while (*link != nullptr) link = &(*link)->next;
    *link = host;
    ++hostWindowCount_;
}

int Application::RemoveWindow(platform::WindowHandle window) {
    // The null test keeps a null handle from matching a main window that was never set, which
    // would clear the whole list.
    if (window != nullptr && window == mainWindow_) {
        HostWindow* first = firstHostWindow_;
        // The list is emptied before anything is deleted, so a lookup made meanwhile finds no
        // half-destroyed host. The first host is deleted last. mainWindow_ stays set, as Exit
        // still needs it.
        firstHostWindow_ = nullptr;
        hostWindowCount_ = 0;
        if (first != nullptr) {
            HostWindow* rest = first->next;
            while (rest != nullptr) {
                HostWindow* next = rest->next;
                delete rest;
                rest = next;
            }
            delete first;
        }
        return 1;
    }
    for (HostWindow** link = &firstHostWindow_; *link != nullptr; link = &(*link)->next) {
        if ((*link)->GetWindow() == window) {
            HostWindow* host = *link;
            *link = host->next;
            --hostWindowCount_;
            delete host;
            return 1;
        }
    }
    return 0;
}

HostWindow* Application::GetHostWindow(platform::WindowHandle window) const {
    for (HostWindow* host = firstHostWindow_; host != nullptr; host = host->next)
        if (host->GetWindow() == window) return host;
    return nullptr;
}

// A dispatched message may also return 0, so a 0 does not prove that the queue was empty.
intptr_t Application::PumpMessage() {
    platform::Message message;
    if (!platform::PeekMessage(&message)) return 0;
    platform::TranslateMessage(message);
    return platform::DispatchMessage(message);
}

// Multiplying before dividing keeps the fraction: 3 frames give 150 / 3 = 50 ms, where 50 / 3
// first would give 48. With 0 frames the deadline is now, and no message is pumped.
void Application::BusyWait(uint32_t frames) { PumpUntil(platform::GetTickCount() + frames * 50 / 3); }

void Application::PumpUntil(uint32_t deadline, const std::function<bool()>& stop) {
    // Each turn handles one message at most, so the deadline and `stop` are looked at again
    // between messages. An empty `stop` is not called.
    while (platform::GetTickCount() < deadline && !(stop && stop())) {
        platform::Message message;
        if (platform::PeekMessage(&message)) {
            platform::TranslateMessage(message);
            platform::DispatchMessage(message);
        } else {
            platform::WaitMessageUntil(deadline);
        }
    }
}

void Application::Exit(int code) {
    if (exiting_) return;
    // Set before the teardown, because destroying the main window can bring WM_DESTROY back into
    // HandleMessage, which calls Exit(1); that nested call returns at once and the first code
    // stands.
    exiting_ = 1;
    RemoveWindow(mainWindow_);
    closeCallback_ = nullptr;
    if (mainWindow_ != nullptr) platform::DestroyWindow(mainWindow_);
    platform::ExitProcess(code);
}

intptr_t Application::HandleMessage(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                                    intptr_t lParam) {
    HostWindow* host = GetHostWindow(window);
    switch (message) {
    case platform::WM_DESTROY:
        if (window == mainWindow_)
            Exit(1);
        else
            RemoveWindow(window);
        return 0;
    case platform::WM_SETFOCUS:
        platform::InvalidateWindow(window);
        return 0;
    case platform::WM_PAINT:
        return host != nullptr ? host->Paint() : 0;
    case platform::WM_CLOSE:
        if (CloseCallbackFn callback = closeCallback_) {
            // The callback is taken out while it runs, so another WM_CLOSE arriving while it pumps
            // messages does not start it again. It is put back afterwards, over any callback set
            // in the meantime. The default handling is skipped, so closing is the callback's
            // decision.
            closeCallback_ = nullptr;
            callback();
            closeCallback_ = callback;
        }
        return 0;
    case platform::WM_ERASEBKGND:
        return 0;
    case platform::WM_QUERYNEWPALETTE:
    case platform::WM_PALETTECHANGED:
        return host != nullptr ? host->RealizePalette() : 0;
    default:
        // Input goes to the host first, and the platform's default handling still follows.
        RouteInput(window, message, wParam, lParam);
        return platform::DefWindowProc(window, message, wParam, lParam);
    }
}

void Application::RouteInput(platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t) {
    HostWindow* host = GetHostWindow(window);
    switch (message) {
    case platform::WM_SIZE:
        if (host != nullptr) host->OnSize(wParam);
        break;
    case platform::WM_DISPLAYCHANGE:
        if (host != nullptr) host->RebuildPalette();
        break;
    case platform::WM_KEYDOWN:
    case platform::WM_SYSKEYDOWN: {
        int key = int(wParam & 0xFF);
        // A modifier pressed alone is not pushed; it only shows as a bit on the next ordinary key.
        if (key == platform::VK_SHIFT || key == platform::VK_CONTROL || key == platform::VK_MENU) break;
        if (host != nullptr) host->PushKey(AddKeyModifiers(key));
        break;
    }
    case platform::WM_CHAR:
        if (host != nullptr) host->PushChar(uint8_t(wParam & 0xFF));
        break;
    case platform::WM_MOUSEWHEEL:
        if (host != nullptr) host->OnWheel(platform::WheelTravel(wParam));
        break;
    case platform::WM_MOUSEMOVE:
    case platform::WM_LBUTTONDOWN:
    case platform::WM_LBUTTONUP:
    case platform::WM_RBUTTONDOWN:
    case platform::WM_RBUTTONUP:
        // Only the window that got the message keeps mouse state. If it has no host, all hosts are
        // cleared.
        for (HostWindow* each = firstHostWindow_; each != nullptr; each = each->next) {
            if (each == host)
                each->OnMouseMessage(message);
            else
                each->ClearMouse();
        }
        break;
    default:
        break;
    }
}

uint16_t Application::AddKeyModifiers(int virtualKey) {
    uint16_t code = uint16_t(virtualKey);
    // The high byte tells whether the key is down now, when the message is handled; the low byte
    // is ignored. Key 0x41 with shift and alt held gives 0x541.
    if (platform::GetAsyncKeyState(platform::VK_SHIFT) & 0xFF00) code |= KEY_SHIFT;
    if (platform::GetAsyncKeyState(platform::VK_CONTROL) & 0xFF00) code |= KEY_CONTROL;
    if (platform::GetAsyncKeyState(platform::VK_MENU) & 0xFF00) code |= KEY_ALT;
    return code;
}

void Application::PushPanel(platform::WindowHandle window, WidgetWindow* panel) {
    if (HostWindow* host = GetHostWindow(window)) host->PushPanel(panel);
}

void Application::RemovePanel(platform::WindowHandle window, WidgetWindow* panel) {
    if (HostWindow* host = GetHostWindow(window)) host->RemovePanel(panel);
}

void Application::RaisePanel(platform::WindowHandle window, WidgetWindow* panel) {
    if (HostWindow* host = GetHostWindow(window)) host->RaisePanel(panel);
}

SavedDrawState* Application::SaveState(platform::WindowHandle window) {
    HostWindow* host = GetHostWindow(window);
    return host != nullptr ? host->SaveState() : nullptr;
}

int Application::RestoreState(platform::WindowHandle window, SavedDrawState* state) {
    HostWindow* host = GetHostWindow(window);
    return host != nullptr ? host->RestoreState(state) : 0;
}

void Application::BeginUpdate(platform::WindowHandle window) {
    if (HostWindow* host = GetHostWindow(window)) host->BeginUpdate();
}

void Application::EndUpdate(platform::WindowHandle window) {
    if (HostWindow* host = GetHostWindow(window)) host->EndUpdate();
}

void Application::SetClip(platform::WindowHandle window, const Rect& clip) {
    if (HostWindow* host = GetHostWindow(window)) host->SetClip(clip);
}

void Application::SetMouseOrigin(platform::WindowHandle window, const Point& origin) {
    if (HostWindow* host = GetHostWindow(window)) host->SetMouseOrigin(origin);
}

void ShowHostWindow(platform::WindowHandle window) {
    if (theApplication.GetHostWindow(window) != nullptr) platform::ShowWindow(window, platform::SW_SHOW);
}

void ResetApplicationForTests() {
    Application& app = theApplication;
    if (app.mainWindow_ != nullptr) {
        app.RemoveWindow(app.mainWindow_);
    } else {
        while (app.firstHostWindow_ != nullptr) app.RemoveWindow(app.firstHostWindow_->GetWindow());
    }
    // Must come after the hosts are freed, since the assignment overwrites the list head. It also
    // clears the exit flag and the callbacks.
    app = Application();
}
