// The castle town's hub tests: the town fixture with the player in the
// historical scenario's start town, nobody's army on the map, and scripted
// dialogs.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scene_table.h"
#include "shell/dialog_script.h"
#include "tests/town/town_fixture.h"
#include "tools/datakit/data_set.h"
#include "tools/datakit/world_gen.h"
#include "town/town_hub.h"
#include "town/town_view.h"
#include "world/army.h"
#include "world/army_grid.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"

class HubTest : public TownTest {
protected:
    static constexpr uint32_t kTown = datakit::kStartTownMode0;

    void SetUp() override {
        TownTest::SetUp();
        GameStateSetScene(SCENE_TOWN);
        GameStateSetPlace(SCENE_TOWN);
        GameStateSetCurrentTown(kTown);
        GameStateSetLastTown(kTown);
        GameStateSetWorkPhase(WORK_PHASE_NONE);
        GameStateSetWorkDaysLeft(255);
        ArmyDisband(0);
        ArmyGridRebuild();
        ClearPendingArmy();
        theMessageWindow.LoadSection(TOWN_MESSAGE_SECTION);
        ClearMessageTranscript();
        dialog_script::Start();
    }

    void TearDown() override {
        dialog_script::Stop();
        theTownView.Close();
        ClearPendingArmy();
        TownTest::TearDown();
    }

    // The numbers said in the town's section, in order.
    static std::vector<uint32_t> TownMessages() {
        std::vector<uint32_t> numbers;
        for (const MessageTranscriptEntry& e : MessageTranscript())
            if (e.section == TOWN_MESSAGE_SECTION) numbers.push_back(e.number);
        return numbers;
    }

    // The layout slot of a facility kind in the town, or -1.
    static int SlotOf(uint32_t kind) {
        const uint32_t layout = HoldingGetTownLayout(kTown);
        for (uint32_t i = 0; i < TOWN_LAYOUT_SLOTS; ++i)
            if (TownLayoutGetFacility(layout, i) == kind) return int(i);
        return -1;
    }

    // The scene table from the town until the game leaves the town and the
    // castle; the scenes run, in order, and the scene it left for.
    static std::vector<uint32_t> PlayTownAndCastle() {
        std::vector<uint32_t> scenes;
        for (int guard = 0; guard < 16; ++guard) {
            const uint32_t scene = GameStateGetScene();
            if (scene != SCENE_TOWN && scene != SCENE_CASTLE) break;
            scenes.push_back(scene);
            SceneTable[scene]();
        }
        scenes.push_back(GameStateGetScene());
        return scenes;
    }

    // An army of another clan standing on a cell.
    static void ArmyAt(uint32_t a, uint32_t x, uint32_t y, uint32_t clan) {
        ArmySetOrderKind(a, ARMY_ORDER_WAIT);
        ArmySetClan(a, clan);
        ArmySetTroops(a, 500);
        ArmySetX(a, x);
        ArmySetY(a, y);
    }
};
