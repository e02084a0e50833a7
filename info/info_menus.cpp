/*
 * Runs the power, castle and market menus from constant tables that pair each row's text with the
 * function it opens. One shared loop does the work, and menus nest: the power menu's castle row
 * runs CastleInfoMenu, and cancelling that returns to the power menu.
 */
#include "info/info_menus.h"

#include <iterator>

#include "info/castle_detail.h"
#include "info/info_services.h"
#include "shell/main_window.h"
#include "shell/selection_menu.h"

namespace {

constexpr int kMenuX = 160;
constexpr int kMenuY = 48;
constexpr int kVisibleRows = 10;
constexpr int kMaxEntries = 8;
constexpr uint32_t kMenuSubContext = 5001;
constexpr uint32_t kCastleSubContext = 5039;

constexpr InfoMenuEntry kPowerEntries[] = {
    {"势力图", ShowPowerMap},
    {"大名情报", ShowDaimyoInfo},
    {"城情报", CastleInfoMenu},
};
constexpr InfoMenuEntry kCastleEntries[] = {
    {"国别", ShowCastlesByProvince},
    {"大名别", ShowCastlesByClan},
    {"所有的城", ShowAllCastles},
    {"所在的城", ShowCurrentCastle},
};
constexpr InfoMenuEntry kMarketEntries[] = {
    {"米市行情", ShowRiceMarket},
    {"马市行情", ShowHorseMarket},
};

}  // namespace

const InfoMenuTable PowerMenuTable{kPowerEntries, int(std::size(kPowerEntries))};
const InfoMenuTable CastleInfoMenuTable{kCastleEntries, int(std::size(kCastleEntries))};
const InfoMenuTable MarketMenuTable{kMarketEntries, int(std::size(kMarketEntries))};

void RunInfoMenuTable(const InfoMenuTable& table) {
    const char* texts[kMaxEntries];
    // Entries past the eighth would not be shown, so a longer table needs a larger kMaxEntries.
    const int count = table.count < kMaxEntries ? table.count : kMaxEntries;
    for (int i = 0; i < count; ++i) texts[i] = table.entries[i].text;
    for (;;) {
        const int row = RunSelectionMenu(kMenuX, kMenuY, count, texts, nullptr, nullptr, 1, platform::GetMainWindow(),
                                         0, kVisibleRows);
        // The row number is also the table index, so text and function cannot drift apart when
        // entries are reordered.
        if (row < 0 || row >= count) return;
        table.entries[row].run();
    }
}

void PowerMenu() { RunInfoMenuTable(PowerMenuTable); }

void MarketMenu() { RunInfoMenuTable(MarketMenuTable); }

void CastleInfoMenu() {
    SetHelpSubContext(kCastleSubContext);
    RunInfoMenuTable(CastleInfoMenuTable);
    SetHelpSubContext(kMenuSubContext);
}
