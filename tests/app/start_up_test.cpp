// The program's start-up fills every call the lower rooms declare.
#include <gtest/gtest.h>

#include <cstring>

#include "app/start_up.h"
#include "shell/place_redraw.h"
#include "shell/shell_hooks.h"
#include "simulation/map_screen.h"
#include "town/lord_calls.h"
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
    EXPECT_GT(EmptyEntries(theShellHooks), 0);
    InstallRoomCalls();
    EXPECT_EQ(EmptyEntries(theShellHooks), 0);
    EXPECT_EQ(EmptyEntries(theWorldHooks), 0);
    EXPECT_EQ(EmptyEntries(GetPlaceRedrawHooks()), 0);
    EXPECT_EQ(EmptyEntries(theLordCalls), 0);
    EXPECT_NE(MapStatusBarPainter, nullptr);
}

}  // namespace
