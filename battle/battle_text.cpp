/*
 * Prints battle texts and, while logging is on, records them with their screen position. Centred
 * texts go through the same function and so reach the log too. The log is one shared list:
 * stopping keeps its entries readable until the next start clears them.
 */
#include "battle/battle_text.h"

#include <cstring>

#include "engine/surface.h"
#include "engine/text_view.h"
#include "engine/widget.h"

namespace {

bool logging = false;
std::vector<BattlePrinted> logged;

}  // namespace

void BattlePrintText(TextView& view, int x, int y, int colour, const char* text) {
    if (text == nullptr) return;
    if (logging) {
        const WidgetWindow* owner = view.GetOwnerWindow();
        const Point at = owner ? owner->GetPosition() : Point{0, 0};
        logged.push_back({x + at.x, y + at.y, colour, text});
    }
    view.SetStyle(RASTER_TRANSPARENT, colour, 17);
    view.PrintAt(x, y, text, int(std::strlen(text)));
}

void BattlePrintCentred(TextView& view, int x, int y, int width, const char* text, int colour) {
    if (text == nullptr || *text == '\0') return;
    const int length = int(std::strlen(text));
    // Each byte counts as 8 pixels: in a width of 100, 6 bytes take 48 and start at x + 26, while
    // 13 bytes need 104 and are not printed.
    if (8 * length > width) return;
    BattlePrintText(view, x + (width - 8 * length) / 2, y + 4, colour, text);
}

void BattleStartTextLog() {
    logged.clear();
    logging = true;
}

void BattleStopTextLog() { logging = false; }

const std::vector<BattlePrinted>& BattleTextLog() { return logged; }
