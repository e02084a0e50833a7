/*
 * Clears the function tables, runs the installers over them and names the tables that still have a
 * gap; main ends the game when that answer is not empty.
 */
#include "app/start_up.h"

#include <array>
#include <cstring>

#include "battle/battle_scene.h"
#include "battle/screen_presenter.h"
#include "info/info_hooks.h"
#include "lord/lord_hooks.h"
#include "shell/place_redraw.h"
#include "shell/shell_hooks.h"
#include "simulation/event_hooks.h"
#include "simulation/map_hooks.h"
#include "simulation/map_screen.h"
#include "town/lord_calls.h"
#include "town/town_hooks.h"
#include "world/world_hooks.h"

namespace {

constexpr std::array<RoomInstaller, 7> kInstallers = {
    InstallEventHooks, InstallMapHooks,     InstallTownHooks,   InstallLordHooks,
    InstallInfoHooks,  InstallBattleScreen, InstallBattleHooks,
};

// True when a table made only of function pointers has every entry filled.
template <typename Table>
bool Filled(const Table& table) {
    using Call = void (*)();
    // Catches a size that is no whole number of pointers. A field of another type that happens to
    // fit still passes, so tables must hold function pointers alone.
    static_assert(sizeof(Table) % sizeof(Call) == 0);
    // Reads the table's bytes one pointer at a time: with 8-byte pointers, three entries are read
    // at offsets 0, 8 and 16.
    for (size_t at = 0; at < sizeof(Table); at += sizeof(Call)) {
        Call entry;
        std::memcpy(&entry, reinterpret_cast<const char*>(&table) + at, sizeof entry);
        if (entry == nullptr) return false;
    }
    return true;
}

}  // namespace

std::span<const RoomInstaller> RoomInstallers() { return kInstallers; }

std::string InstallRoomCalls(std::span<const RoomInstaller> installers) {
    // Clearing first keeps an entry from an earlier call from hiding one that no installer fills
    // now.
    theWorldHooks = WorldHooks{};
    theShellHooks = ShellHooks{};
    SetPlaceRedrawHooks(PlaceRedrawHooks{});
    theLordCalls = LordCalls{};
    MapStatusBarPainter = nullptr;
    for (RoomInstaller install : installers) install();
    std::string empty;
    auto check = [&empty](bool filled, const char* name) {
        if (filled) return;
        // The blank goes in only before a further name, as in "WorldHooks LordCalls".
        if (!empty.empty()) empty += ' ';
        empty += name;
    };
    check(Filled(theWorldHooks), "WorldHooks");
    check(Filled(theShellHooks), "ShellHooks");
    check(Filled(GetPlaceRedrawHooks()), "PlaceRedrawHooks");
    check(Filled(theLordCalls), "LordCalls");
    check(MapStatusBarPainter != nullptr, "MapStatusBarPainter");
    return empty;
}
