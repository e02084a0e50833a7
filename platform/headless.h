// Controls of the headless backend, for tests and scripted runs.
//
// The headless backend has no display. Its clock is virtual: it stands
// still while the program computes and moves only while the program waits
// (an empty PeekMessage moves it 1 ms, WaitMessageUntil jumps to its
// deadline or to the next scripted input, whichever comes first, and Sleep
// moves it by the whole time, delivering the steps that fall due on the way).
// Input comes from a script of timed steps; message boxes are recorded and
// answered from the script; frames can be captured.
//
// Script text, one step a line ('#' starts a comment):
//   at MS                      following steps happen at virtual time MS or later
//   wait MS                    following steps happen MS later than the previous one
//                              (times stay within 0..2147483647)
//   key VK [shift] [ctrl] [alt]    key down and up (VK decimal or 0xNN)
//   char BYTE...               WM_CHAR bytes (decimal or 0xNN)
//   text UTF-8 TEXT            typed text, queued as GBK WM_CHAR bytes
//   move X Y                   cursor to client point
//   click X Y [right]          move, press and release at once
//   press X Y [right] / release [right]
//   click [right] / press [right]  the same at the cursor's place
//   wheel N                    the wheel turned N notches (-100..100, not 0) at the
//                              cursor's place: up, away from the user, when positive
//   leave                      cursor leaves the window
//   close                      the window's close button (WM_CLOSE)
//   command ID                 WM_COMMAND ID to the main window
//   minimize / restore         minimise and restore the main window
//   answer yes|no|ok           answer of the next message box
//   capture FILE.png           write the main window's client picture (PNG)
//                              into $ORVANE3_CAPTURE_DIR (made when missing), or the current
//                              folder when it is not set (FILE is relative
//                              and has no "..")
//   await MS [in X Y W H] "TEXT"   waits until TEXT is drawn in the main window
//                              (its top-left corner inside the rectangle), at
//                              most MS ms
//   aim MS [in X Y W H] "TEXT"     the same, then the cursor moves to the
//                              middle of the text
//   seek VK MS N [in X Y W H] "TEXT"   until TEXT is drawn: key VK, then MS ms;
//                              at most N keys
//   seek click [X Y] MS N [in X Y W H] "TEXT"   the same with a click at (X, Y),
//                              or at the cursor's place
// "text" takes the rest of its line as it stands ('#' included); it must be
// UTF-8 with a GBK form for every character. So must the TEXT of the waits,
// which is what lies between the line's first and last double quote. A text
// is drawn when its glyphs stand in the picture in one colour, as the game
// draws them (see headless/drawn_text.h). The picture is looked at when a
// wait starts and after every present; the steps after a wait keep their
// times from the moment it ends. A wait that runs out ends the run with
// code 4 and a line on stderr naming the text.
// A message box takes the oldest delivered answer when it fits the box (yes
// or no for a yes/no box, ok for an OK box); with none delivered, it takes
// the next step when that is a fitting answer, the clock moving to that
// step's time as if the person took that long; else IDNO or IDOK. Every box
// is also written to stderr as one UTF-8 line.
// A script is read from the file named by ORVANE3_SCRIPT when the backend
// starts; a bad one ends the run at once with code 2. A scripted run that is
// stuck ends with code 3: GetMessage with the script used up, nothing queued
// and no timer, or ten minutes of virtual time without input after the
// script's last step.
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
// Presents that drew into the main window's picture since the reset.
size_t PresentCount();

// The caret as the program left it; `window` is null when there is none.
// Captures and LastFrame never show it.
struct CaretState {
    WindowHandle window = nullptr;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool shown = false;  // made and not hidden
};
CaretState Caret();

// Writes a PNG of an 8-bit picture through its colour table; false on error.
bool WritePng(const std::string& path, const Frame& frame);

}  // namespace platform::headless
