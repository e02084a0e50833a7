// The engine's top object: knows the program instance and the main window,
// owns one HostWindow per window the engine draws into, pumps window messages
// one at a time and turns the window procedure's messages into engine state
// (keys into the key ring, mouse messages into mouse flags; paint, palette,
// size and close messages into calls on the right HostWindow).
#pragma once

#include <cstdint>
#include <functional>

#include "platform/platform.h"

class HostWindow;
class WidgetWindow;
struct Point;
struct Rect;
struct SavedDrawState;

using InstanceHandle = void*;
using FatalErrorCallbackFn = void (*)(const char* text);
using CloseCallbackFn = void (*)();

class Application {
public:
    // 1 when the instance and the window are there and the main window's
    // HostWindow (width × height client, centred) was added; 0 otherwise.
    int Init(InstanceHandle instance, platform::WindowHandle mainWindow, int width, int height,
             FatalErrorCallbackFn fatalErrorCallback, const void* acceleratorTable);

    void AddWindow(platform::WindowHandle window, int width, int height, int placement);
    // The main window: every HostWindow goes, 1. Another window: its
    // HostWindow goes, 1; 0 when it has none.
    int RemoveWindow(platform::WindowHandle window);
    HostWindow* GetHostWindow(platform::WindowHandle window) const;

    // Dispatches at most one queued message; 0 when the queue was empty,
    // else the window procedure's result.
    intptr_t PumpMessage();
    // Pumps until frames × 50 / 3 ms have passed; between messages it waits
    // for the next message or the deadline instead of spinning.
    void BusyWait(uint32_t frames);
    // Pumps the same way until the tick count reaches the deadline, or until
    // `stop` (asked before each turn) says so.
    void PumpUntil(uint32_t deadline, const std::function<bool()>& stop = nullptr);

    // Once per process: removes every HostWindow, destroys the main window
    // and ends the process with the code. A second call returns at once.
    void Exit(int code);

    intptr_t HandleMessage(platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    void RouteInput(platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    // The virtual key plus 0x100 (shift), 0x200 (control), 0x400 (alt) held.
    static uint16_t AddKeyModifiers(int virtualKey);

    // Forwarding to the window's HostWindow; nothing (0 or null) without one.
    void PushPanel(platform::WindowHandle window, WidgetWindow* panel);
    void RemovePanel(platform::WindowHandle window, WidgetWindow* panel);
    void RaisePanel(platform::WindowHandle window, WidgetWindow* panel);
    SavedDrawState* SaveState(platform::WindowHandle window);
    int RestoreState(platform::WindowHandle window, SavedDrawState* state);
    void BeginUpdate(platform::WindowHandle window);
    void EndUpdate(platform::WindowHandle window);
    void SetClip(platform::WindowHandle window, const Rect& clip);
    void SetMouseOrigin(platform::WindowHandle window, const Point& origin);

    void SetCloseCallback(CloseCallbackFn callback) { closeCallback_ = callback; }
    CloseCallbackFn GetCloseCallback() const { return closeCallback_; }
    FatalErrorCallbackFn GetFatalErrorCallback() const { return fatalErrorCallback_; }
    InstanceHandle GetInstance() const { return instance_; }
    platform::WindowHandle GetMainWindow() const { return mainWindow_; }
    int GetHostWindowCount() const { return hostWindowCount_; }
    bool IsExiting() const { return exiting_ != 0; }

private:
    int32_t exiting_ = 0;
    const void* acceleratorTable_ = nullptr;  // kept; accelerators are the platform menu's
    FatalErrorCallbackFn fatalErrorCallback_ = nullptr;
    int32_t hostWindowCount_ = 0;
    HostWindow* firstHostWindow_ = nullptr;
    CloseCallbackFn closeCallback_ = nullptr;
    InstanceHandle instance_ = nullptr;
    platform::WindowHandle mainWindow_ = nullptr;

    friend void ResetApplicationForTests();
};

extern Application theApplication;

// Shows the window when it has a HostWindow.
void ShowHostWindow(platform::WindowHandle window);

// Back to the state before Init, freeing every HostWindow (tests only).
void ResetApplicationForTests();
