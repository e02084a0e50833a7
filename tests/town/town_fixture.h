// The town's scene tests: the message window's services on a headless main
// window, the generated world loaded, a small story of the test's own, the
// player standing in a town, and the log of the texts drawn.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "info/info_text.h"
#include "lord/lord_hooks.h"
#include "shell/dialog_script.h"
#include "shell/message_transcript.h"
#include "simulation/event_file.h"
#include "simulation/events.h"
#include "tests/shell/message_fixture.h"
#include "tests/simulation/event_fixture.h"
#include "tests/simulation/story_world_fixture.h"
#include "tests/world/datakit_fixture.h"
#include "tools/datakit/data_set.h"
#include "town/scene_frame.h"
#include "town/town_hooks.h"
#include "world/council_state.h"
#include "world/data_files.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"

class TownTest : public StoryWorldTest {
protected:
    void SetUp() override {
        StoryWorldTest::SetUp();
        if (HasFatalFailure()) return;
        UseStory("chunk 0\nevent\nheader all 99\nstep 0\nclause 0 all 2\nblock 0\nCmdNextStep\nend 0\n");
        for (town = 0; town < HOLDING_COUNT && HoldingGetKind(town) != HOLDING_TOWN; ++town) {}
        ASSERT_LT(town, uint32_t(HOLDING_COUNT));
        GameStateSetCurrentTown(town);
        GameStateSetLastTown(town);
        GameStateSetScene(SCENE_TOWN);
        OfficerSetMissionKind(0, 255);
        Council = {};
        InstallTownHooks();
        InstallLordHooks();
        StartTextLog();
    }

    void TearDown() override {
        StopTextLog();
        theSceneFrame.Close();
        Council = {};
        StoryWorldTest::TearDown();
    }

    // The story of the test: its events replace the generated ones.
    static void UseStory(const std::string& text) { event_test::UseStory(text); }

    // People present, in slot order; 0xFFFF leaves a slot empty.
    static void Present(std::initializer_list<uint32_t> slots) {
        GameStateClearPresentSlots();
        uint32_t i = 0;
        for (uint32_t p : slots) GameStateSetPresentSlot(i++, p);
    }

    static std::string TextAt(int x, int y) {
        const PrintedText* t = LoggedTextAt(x, y);
        return t != nullptr ? t->text : std::string();
    }

    // The messages said, as (section, number).
    static std::vector<std::pair<uint32_t, uint32_t>> Said() {
        std::vector<std::pair<uint32_t, uint32_t>> out;
        for (const MessageTranscriptEntry& e : MessageTranscript()) out.emplace_back(e.section, e.number);
        return out;
    }

    uint32_t town = 0;
};
