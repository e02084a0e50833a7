// The event file: its directory, chunks and the checks on what it holds.
#include "simulation/event_commands.h"
#include "tests/simulation/event_fixture.h"

namespace event_test {
namespace {

// Chunk 0 holds one event: header "all, place 21, SkipAction"; step 0 one
// clause (label 0, all, trigger 2, SkipAction); block 0 "CmdNextStep, end 0".
// Computed by hand: the directory is big-endian, the index little-endian.
std::vector<uint8_t> GoldenFile() {
    std::vector<uint8_t> f(160, 0);
    const auto be32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) f[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
    };
    be32(0, 160);   // index part of chunk 0
    be32(4, 366);   // its script part: 160 + 2 + 2 + 202
    be32(80, 206);  // index size
    be32(84, 18);   // script size
    for (uint32_t c = 1; c < 10; ++c) {
        be32(8 * c, 384 + 2 * (c - 1));
        be32(4 + 8 * c, 386 + 2 * (c - 1));
        be32(80 + 8 * c, 2);
    }
    f.insert(f.end(), {1, 0, 0, 0, 6, 0, 10, 0});  // N, the unread word, header, step 0
    f.resize(160 + 4 + 2 * 21, 0);                 // steps 1-19 unused
    f.insert(f.end(), {16, 0});                    // label 0
    f.resize(366, 0);                              // labels 1-79 unused
    f.insert(f.end(), {0, 0, 0, 0, 0xFF, 0xFF,     // the shared unused block
                       0, 21, 0, 0xFF,             // header
                       0, 0, 2, 0, 0xFF, 0xFF,     // step 0
                       5, 0});                     // block 0
    for (uint32_t c = 1; c < 10; ++c) f.insert(f.end(), {0, 0});
    return f;
}

const char kGoldenText[] = "chunk 0\nevent\nheader all 21\nstep 0\nclause 0 all 2\nblock 0\nCmdNextStep\nend 0\n";

TEST_F(EventTest, TheAssemblerWritesTheHandComputedFileAndTheGameReadsIt) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(datakit::AssembleEventFile(kGoldenText, &bytes, &error)) << error;
    ASSERT_EQ(bytes, GoldenFile());

    UseFile(bytes);
    EXPECT_EQ(RunEvents(TRIGGER_SCENE_ENTERED), 0u);
    EXPECT_EQ(CachedEventChunk, 0u);
    EXPECT_EQ(EventCount(), 1u);
    EXPECT_EQ(GameStateGetEventState(0), 1u);  // the block ran once
    EXPECT_EQ(GetEventCommandBlock(0, 0), 16u);
    EXPECT_EQ(GetEventStep(0, 5), 0u);  // unused steps share the block at 0
}

// A directory or index that does not fit the file loads as an empty chunk,
// which is not cached.
struct Damage {
    const char* what;
    size_t at;
    uint8_t value;
};
const Damage kDamages[] = {
    {"index size past the buffer", 80 + 1, 0x80},  // 0x008000CE
    {"script size past the buffer", 84 + 1, 0xA1}, {"index offset past the file", 0, 0x10},
    {"event count past the index", 160, 2},        {"header offset past the script", 164, 40},
};

TEST_F(EventTest, ADamagedChunkRunsNothingAndIsNotCached) {
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.what);
        std::vector<uint8_t> f = GoldenFile();
        f[d.at] = d.value;
        UseFile(f);
        GameStateClearEventStates();
        RunEvents(TRIGGER_SCENE_ENTERED);
        EXPECT_EQ(GameStateGetEventState(0), 0u);
        if (d.at < 160 + 4) {
            EXPECT_EQ(CachedEventChunk, EVENT_CHUNK_NONE);
        }
    }
}

TEST_F(EventTest, TruncatedFilesRunNothing) {
    const std::vector<uint8_t> whole = GoldenFile();
    for (size_t size : {size_t{0}, size_t{100}, size_t{200}, size_t{370}}) {
        SCOPED_TRACE(size);
        std::vector<uint8_t> f(whole.begin(), whole.begin() + size);
        std::string error;
        ASSERT_TRUE(datakit::WriteFileBytes(".", EventFileName(), f, &error));
        EXPECT_EQ(LoadEventFileHeader(), size >= 160 ? 1u : 0u);
        GameStateClearEventStates();
        EXPECT_EQ(RunEvents(TRIGGER_SCENE_ENTERED), 0u);
        EXPECT_EQ(GameStateGetEventState(0), 0u);
        EXPECT_EQ(CachedEventChunk, EVENT_CHUNK_NONE);
    }
}

TEST_F(EventTest, AMissingFileRunsNothing) {
    std::filesystem::remove(EventFileName());
    EXPECT_EQ(LoadEventFileHeader(), 0u);
    EXPECT_EQ(RunEvents(TRIGGER_SCENE_ENTERED), 0u);
    EXPECT_EQ(EventCount(), 0u);
}

TEST_F(EventTest, ChunkNumbersFollowChapterSubChapterAndMode) {
    UseStory(
        "chunk 9\nevent\nheader all 21\nstep 0\nclause 0 all 2\nblock 0\nCmdNextStep\nend 0\n"
        "chunk 7\nevent\nheader all 21\nstep 0\nclause 0 all 2\nblock 0\nCmdGoToStep 7\nend 0\n");
    struct Case {
        uint32_t mode, chapter, sub, state;
    };
    const Case cases[] = {
        {0, 6, 0, 1},  // chunk 9
        {0, 6, 1, 0},  // chunk 10 lies past the directory: nothing runs
        {0, 4, 3, 7},  // chunk 7
        {0, 5, 2, 7},  // shared with (4, 3)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chapter << "/" << c.sub);
        GameStateSetChapter(c.chapter);
        GameStateSetSubChapter(c.sub);
        GameStateClearEventStates();
        RunEvents(TRIGGER_SCENE_ENTERED);
        EXPECT_EQ(GameStateGetEventState(0), c.state);
    }
    ResetStory(1);
    UseStory("chunk 7\nevent\nheader all 21\nstep 0\nclause 0 all 2\nblock 0\nCmdGoToStep 3\nend 0\n");
    GameStateSetChapter(5);  // mode 1: chapter 5 counts as 6
    GameStateSetSubChapter(1);
    RunEvents(TRIGGER_SCENE_ENTERED);
    EXPECT_EQ(GameStateGetEventState(0), 3u);
}

}  // namespace
}  // namespace event_test
