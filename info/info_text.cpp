/*
 * Prints texts through the view and, while logging is on, records each one first with its place
 * and current colour.
 */
#include "info/info_text.h"

#include <cstring>

#include "engine/text_view.h"

namespace {

bool logging = false;
std::vector<PrintedText> logged;

}  // namespace

void PrintText(TextView& view, int x, int y, const char* text) {
    if (logging) logged.push_back({x, y, view.GetForeground(), text});
    view.PrintAt(x, y, text, int(std::strlen(text)));
}

void StartTextLog() {
    logged.clear();
    logging = true;
}

void StopTextLog() { logging = false; }

const std::vector<PrintedText>& TextLog() { return logged; }

// The pointer leads into the log itself, so further logged printing or a new start may invalidate
// it.
const PrintedText* LoggedTextAt(int x, int y) {
    for (const PrintedText& t : logged)
        if (t.x == x && t.y == y) return &t;
    return nullptr;
}
