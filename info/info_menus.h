// The small menus of the information screens: the power, market and castle
// information menus, each run at (160, 48) until cancelled.
#pragma once

#include <cstdint>

struct InfoMenuEntry {
    const char* text;
    void (*run)();
};
struct InfoMenuTable {
    const InfoMenuEntry* entries;
    int count;
};

extern const InfoMenuTable PowerMenuTable;
extern const InfoMenuTable CastleInfoMenuTable;
extern const InfoMenuTable MarketMenuTable;

// Shows the menu, runs the chosen entry and shows it again, until the cancel
// row, Esc or a right click.
void RunInfoMenuTable(const InfoMenuTable& table);
