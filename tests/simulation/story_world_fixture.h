// A test on the generated world with the story's engine at rest: the message
// window's services on a headless main window, the data set written and the
// scenario loaded, no event forced, every story value 0; the world's tables
// put back as they were afterwards.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "simulation/event_file.h"
#include "simulation/events.h"
#include "tests/shell/message_fixture.h"
#include "tests/world/datakit_fixture.h"
#include "tools/datakit/data_set.h"
#include "world/data_files.h"
#include "world/game_state.h"

class StoryWorldTest : public MessageTest {
protected:
    // The scenario's mode: 0 the historical career, 1 the free one.
    explicit StoryWorldTest(uint32_t mode = 0) : mode_(mode) {}

    void SetUp() override {
        for (std::span<uint8_t> t : datakit_test::AllTables()) saved_.emplace_back(t.begin(), t.end());
        MessageTest::SetUp();
        std::string error;
        ASSERT_TRUE(datakit::WriteWorldFiles(".", &error)) << error;
        ASSERT_TRUE(LoadStaticWorldFiles().ok());
        ASSERT_TRUE(LoadScenarioWorldFiles(mode_).ok());
        GameStateSetMode(mode_);
        GameStateClearEventStates();
        GameStateSetForcedEvent(255);
        for (uint32_t v = 0; v < GAME_STATE_STORY_VALUES; ++v) GameStateSetStoryValue(v, 0);
    }

    void TearDown() override {
        ForgetEventChunk();
        EventSuppressFlag = 0;
        MessageTest::TearDown();
        std::vector<std::span<uint8_t>> tables = datakit_test::AllTables();
        for (size_t i = 0; i < tables.size(); ++i) std::memcpy(tables[i].data(), saved_[i].data(), tables[i].size());
    }

private:
    uint32_t mode_;
    std::vector<std::vector<uint8_t>> saved_;
};
