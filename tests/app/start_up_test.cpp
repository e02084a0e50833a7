// The program's start-up fills every call the lower rooms declare.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/start_up.h"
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

using Call = void (*)();

// The entries of a table made only of function pointers that are still empty.
template <typename Table>
int EmptyEntries(const Table& table) {
    static_assert(sizeof(Table) % sizeof(Call) == 0);
    int empty = 0;
    for (size_t at = 0; at < sizeof(Table); at += sizeof(Call)) {
        Call entry;
        std::memcpy(&entry, reinterpret_cast<const char*>(&table) + at, sizeof entry);
        if (entry == nullptr) ++empty;
    }
    return empty;
}

TEST(StartUp, FillsEveryDeclaredCall) {
    EXPECT_EQ(InstallRoomCalls(), "");
    EXPECT_EQ(EmptyEntries(theShellHooks), 0);
    EXPECT_EQ(EmptyEntries(theWorldHooks), 0);
    EXPECT_EQ(EmptyEntries(GetPlaceRedrawHooks()), 0);
    EXPECT_EQ(EmptyEntries(theLordCalls), 0);
    EXPECT_NE(MapStatusBarPainter, nullptr);
}

// Each room's installer left out in turn: the check names the tables it fills.
TEST(StartUp, AnInstallerLeftOutFailsTheCheck) {
    struct Case {
        RoomInstaller installer;
        const char* empty;
    };
    const Case cases[] = {
        {InstallEventHooks, "WorldHooks"},
        {InstallMapHooks, "WorldHooks PlaceRedrawHooks"},
        {InstallTownHooks, "WorldHooks PlaceRedrawHooks MapStatusBarPainter"},
        {InstallLordHooks, "ShellHooks LordCalls"},
        {InstallInfoHooks, "ShellHooks"},
        {InstallBattleScreen, ""},  // a presenter, no table
        {InstallBattleHooks, "ShellHooks PlaceRedrawHooks"},
    };
    const std::span<const RoomInstaller> all = RoomInstallers();
    ASSERT_EQ(all.size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.empty);
        std::vector<RoomInstaller> some(all.begin(), all.end());
        std::erase(some, c.installer);
        ASSERT_EQ(some.size(), all.size() - 1);
        EXPECT_EQ(InstallRoomCalls(some), c.empty);
    }
    EXPECT_EQ(InstallRoomCalls(), "");
}

}  // namespace
