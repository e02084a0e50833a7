// Controls of the headless backend, for tests and scripted runs.
//
// The headless backend has no display. Its clock is virtual: it stands
// still while the program computes and moves only while the program waits
// (an empty PeekMessage moves it 1 ms, WaitMessageUntil and Sleep jump to
// their deadline or to the next scripted input, whichever comes first).
// Input comes from a script of timed steps; message boxes are recorded and
// answered from the script; frames can be captured.
//
// Script text, one step a line ('#' starts a comment):
//   at MS                      following steps happen at virtual time MS or later
//   wait MS                    following steps happen MS later than the previous one
//   key VK [shift] [ctrl] [alt]    key down and up (VK decimal or 0xNN)
//   char BYTE...               WM_CHAR bytes (decimal or 0xNN)
//   text UTF-8 TEXT            typed text, queued as GBK WM_CHAR bytes
//   move X Y                   cursor to client point
//   click X Y [right]          move, press, release
//   press X Y [right] / release [right]
//   leave                      cursor leaves the window
//   close                      the window's close button (WM_CLOSE)
//   command ID                 WM_COMMAND ID to the main window
//   minimize / restore         minimise and restore the main window
//   answer yes|no|ok           answer of the next message box
//   capture FILE               write the main window's client picture (PNG)
// A script is read from the file named by ORVANE3_SCRIPT when the backend starts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform::headless {

// Puts the backend back to its start state: no windows, empty queue, clock
// at 0, no script, empty transcript, default memory, display 1024×768×32.
void Reset();

// Appends script steps (the text form above); false and a reason on error.
bool LoadScript(const std::string& text, std::string* error = nullptr);

// The scripted steps not yet delivered.
size_t PendingSteps();

// Answers queued for the next message boxes (IDYES, IDNO, IDOK).
void QueueMessageBoxAnswer(int answer);

struct MessageBoxRecord {
    std::string text;     // GBK, as passed
    std::string caption;  // GBK
    unsigned flags = 0;
    int answer = 0;
};
const std::vector<MessageBoxRecord>& MessageBoxes();

// Sets what the display reports and offers.
void SetDesktopMode(const DisplayMode& mode);
void SetFreePageFileBytes(uint64_t bytes);
// Makes AcquireInstanceLock fail as if another copy were running.
void SetInstanceLockHeld(bool held);

// Moves the virtual clock by hand.
void AdvanceClock(uint32_t milliseconds);

// The last picture presented to the main window, as 8-bit indexes and the
// colour table it went through. Empty before the first present.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // top row first
    ColorEntry table[256];
};
const Frame& LastFrame();

// Writes a PNG of an 8-bit picture through its colour table; false on error.
bool WritePng(const std::string& path, const Frame& frame);

}  // namespace platform::headless
