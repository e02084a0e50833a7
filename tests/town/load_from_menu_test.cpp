// A load from the in-game menu with the program's hooks installed: what the
// load derives again instead of keeping it from the game it replaces.
#include <gtest/gtest.h>

#include "shell/command_menus.h"
#include "simulation/event_hooks.h"
#include "simulation/map_hooks.h"
#include "simulation/map_machine.h"
#include "tests/town/town_fixture.h"
#include "town/town_hub.h"
#include "world/army.h"
#include "world/army_grid.h"
#include "world/save_file.h"
#include "world/world_hooks.h"

namespace {

constexpr uint32_t kSlot = 2;
constexpr uint32_t kArmy = 3;

class LoadFromMenuTest : public TownTest {
protected:
    void SetUp() override {
        TownTest::SetUp();
        savedHooks_ = theWorldHooks;
        InstallEventHooks();
        InstallMapHooks();
        InstallTownHooks();
        dialog_script::Start();
    }
    void TearDown() override {
        dialog_script::Stop();
        MapClearSavedMode();
        ClearPendingArmy();
        theWorldHooks = savedHooks_;
        TownTest::TearDown();
    }
    WorldHooks savedHooks_;
};

TEST_F(LoadFromMenuTest, ALoadRebuildsTheArmyGridForgetsTheChunkAndHoldsBackTheEvents) {
    ArmySetClan(kArmy, OfficerGetClan(0));
    ArmySetTroops(kArmy, 1200);
    ArmySetX(kArmy, 20);
    ArmySetY(kArmy, 12);
    ASSERT_EQ(WriteSaveFile(kSlot), SaveStatus::kOk);

    // The game goes on: the army leaves the map, the grid is cleared, a
    // chunk is held, the map keeps a saved mode and the town a pending army.
    ArmyDisband(kArmy);
    ArmyGridClear();
    ASSERT_EQ(EventCount(), 1u);
    EventSuppressFlag = 0;
    SavedMapMode = MAP_SIEGE_DONE;
    SetPendingArmy(kArmy);

    dialog_script::AnswerRow(1);  // "读取"
    dialog_script::AnswerRow(int(kSlot));
    dialog_script::AnswerYes();  // message 509
    EXPECT_EQ(RunSystemMenu(), 1u);
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(ArmyGetTroops(kArmy), 1200u);
    EXPECT_EQ(ArmyGridGet(20, 12), kArmy) << "the grid is rebuilt from the loaded armies";
    EXPECT_EQ(EventCount(), 0u) << "the cached chunk is forgotten";
    EXPECT_EQ(EventSuppressFlag, 1u);
    EXPECT_EQ(SavedMapMode, kMapNone);
    EXPECT_EQ(PendingArmySlot, PENDING_ARMY_NONE);
}

}  // namespace
