// The shell's message boxes and the out-of-memory report.
#pragma once

// Task-modal warning box captioned "OrvaneⅢ" over the main window; the text
// is formatted printf-style into 512 bytes.
void WarningBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same captioned "OrvaneⅢ执行错误。", formatted into 128 bytes.
void ErrorBox(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Stored by Application::Init and never called by the game: shows
// "<text>错误！" with the request to report it, then posts WM_CLOSE to the
// main window (which asks the quit question).
void FatalErrorCallback(const char* text);

// Called right after a HeapBuffer::Alloc returned 0. Kind 0 (block given,
// memory low): warns and returns. Kind 1 (no block): tells the player and
// shuts the program down.
void ReportOutOfMemory();
