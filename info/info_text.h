// How the information windows print: every text goes through PrintText, in
// the view's current style. Tests can keep a log of what was printed and
// where, in window coordinates.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

class TextView;

struct PrintedText {
    int x;
    int y;
    int colour;  // the text colour it was printed in
    std::string text;
};

void PrintText(TextView& view, int x, int y, const char* text);

// A fixed text of a window and where it goes.
struct PlacedText {
    int x;
    int y;
    const char* text;
};

// snprintf into a line of at most 127 bytes, then PrintText.
template <typename... Args>
void PrintFormat(TextView& view, int x, int y, const char* format, Args... args) {
    char line[128];
    std::snprintf(line, sizeof line, format, args...);
    PrintText(view, x, y, line);
}

// The log: off until started; starting clears it.
void StartTextLog();
void StopTextLog();
const std::vector<PrintedText>& TextLog();
// The first logged text at (x, y), or null.
const PrintedText* LoggedTextAt(int x, int y);
