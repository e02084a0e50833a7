// Story-event tests: a scratch folder with the generated world loaded and an
// event file assembled from text for the test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulation/event_file.h"
#include "simulation/events.h"
#include "tests/world/datakit_fixture.h"
#include "tools/datakit/data_set.h"
#include "tools/datakit/event_assembler.h"
#include "tools/datakit/message_file.h"
#include "world/data_files.h"
#include "world/game_state.h"

namespace event_test {

// Makes `bytes` the current mode's event file and loads its directory and
// the chunk of the current chapter; UseStory assembles them from text first.
inline void UseFile(const std::vector<uint8_t>& bytes) {
    std::string error;
    ASSERT_TRUE(datakit::WriteFileBytes(".", EventFileName(), bytes, &error)) << error;
    ASSERT_EQ(LoadEventFileHeader(), 1u);
    LoadEventChunk();
}
inline void UseStory(const std::string& text) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(datakit::AssembleEventFile(text, &bytes, &error)) << error;
    UseFile(bytes);
}

class EventTest : public datakit_test::DatakitTest {
protected:
    void SetUp() override {
        DatakitTest::SetUp();
        std::string error;
        ASSERT_TRUE(datakit::WriteWorldFiles(".", &error)) << error;
        // The common messages hold the names the story gives.
        ASSERT_TRUE(datakit::WriteFileBytes(".", "MESSAGE.DAT", datakit::MessageFile(), &error)) << error;
        ASSERT_TRUE(LoadStaticWorldFiles().ok());
        ASSERT_TRUE(LoadScenarioWorldFiles(0).ok());
        ResetStory(0);
    }
    void TearDown() override {
        ForgetEventChunk();
        EventSuppressFlag = 0;
        DatakitTest::TearDown();
    }

    // A fresh story position: mode, chapter 0, every event at step 0.
    static void ResetStory(uint32_t mode) {
        GameStateSetMode(mode);
        GameStateSetChapter(0);
        GameStateSetSubChapter(0);
        GameStateClearEventStates();
        GameStateSetForcedEvent(255);
        GameStateSetScene(SCENE_TOWN);
        EventSuppressFlag = 0;
    }
};

}  // namespace event_test
