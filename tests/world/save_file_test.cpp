// Save files: the byte layout, the round trip, the checked read and the
// write that never loses the old slot.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/file_handle.h"
#include "tests/world/datakit_fixture.h"
#include "tools/datakit/data_set.h"
#include "world/army.h"
#include "world/game_state.h"
#include "world/mission_kind.h"
#include "world/new_game.h"
#include "world/player_state.h"
#include "world/save_file.h"

namespace {

// Reads the whole file unformatted. A file that cannot be opened gives an empty vector, so
// comparing it with a saved copy fails instead of throwing.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Truncation matters for the shortened cases, which would otherwise keep the tail of the earlier
// file; the temporary stream closes at the end of the statement, so the bytes are there for the
// next read.
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Deep copies of the tables in AllTables order. AllTables itself hands out views, so tests compare
// entry i of a later call with entry i of a copy taken earlier.
std::vector<std::vector<uint8_t>> Snapshot() {
    std::vector<std::vector<uint8_t>> out;
    for (std::span<uint8_t> t : datakit_test::AllTables()) out.emplace_back(t.begin(), t.end());
    return out;
}

class SaveFileTest : public datakit_test::DatakitTest {
protected:
    void SetUp() override {
        DatakitTest::SetUp();
        std::string error;
        ASSERT_TRUE(datakit::WriteWorldFiles(dir().string(), &error)) << error;
        ASSERT_TRUE(LoadScenarioWorld(1).ok());
        SetStartDateAndPlace();
        // The slot header test expects these values back; they are not zero, so a field left out
        // of the save or the header shows.
        GameStateSetChapter(4);
        GameStateSetSubChapter(1);
        GameStateSetPlayMinutes(125);
    }
};

TEST_F(SaveFileTest, SlotNames) {
    EXPECT_STREQ(SaveFileName(0), "R8SAVE_0.DAT");
    EXPECT_STREQ(SaveFileName(9), "R8SAVE_9.DAT");
    EXPECT_EQ(SaveFileName(10), nullptr);
    EXPECT_EQ(WriteSaveFile(10), SaveStatus::kCannotOpen);
}

TEST_F(SaveFileTest, TheFileIsTheTagAndTheTenBlocksAtTheirOffsets) {
    ASSERT_EQ(WriteSaveFile(3), SaveStatus::kOk);
    std::vector<uint8_t> file = ReadBytes("R8SAVE_3.DAT");
    ASSERT_EQ(file.size(), 32398u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 15), "R8SAVE_PASSWORD");
    struct Block {
        uint32_t offset;
        std::span<uint8_t> bytes;
    };
    const Block blocks[] = {
        {15, GameStateBytes()},      {222, PlayerStateBytes()},    {316, ProvinceTableBytes()},
        {1020, ClanTableBytes()},    {3720, HoldingTableBytes()},  {15120, ArmyTableBytes()},
        {16048, PersonTableBytes()}, {21548, OfficerTableBytes()}, {27298, CourtTitleTableBytes()},
        {28598, ItemTableBytes()},
    };
    uint32_t end = 15;
    for (const Block& b : blocks) {
        // Each block has to begin where the last one ended: the state block at 15 is 207 bytes
        // long, so the player block starts at 222. Together with the final end of 32398 this rules
        // out gaps and overlaps.
        EXPECT_EQ(b.offset, end);
        EXPECT_EQ(std::memcmp(file.data() + b.offset, b.bytes.data(), b.bytes.size()), 0) << b.offset;
        end = b.offset + uint32_t(b.bytes.size());
    }
    EXPECT_EQ(end, 32398u);
    // The write goes through a .NEW file, which must be gone once the slot is in place.
    EXPECT_FALSE(std::filesystem::exists("R8SAVE_3.DAT.NEW"));
    EXPECT_EQ(SaveFileIsValid(3), 1u);
    EXPECT_EQ(SaveFileIsValid(4), 0u);
}

TEST_F(SaveFileTest, RoundTripRestoresEveryBlockAndReadsTheStaticTablesAgain) {
    ArmySetTroops(0, 321);
    PlayerStateSetMoney(4567);
    ASSERT_EQ(WriteSaveFile(0), SaveStatus::kOk);
    std::vector<std::vector<uint8_t>> saved = Snapshot();

    // Change the world everywhere, the mission kinds included.
    LoadScenarioWorld(0);
    SetStartDateAndPlace();
    // This table is not one of the ten blocks, so the slot cannot give it back; the read has to
    // load it from its data file.
    std::span<uint8_t> kinds = MissionKindTableBytes();
    std::fill(kinds.begin(), kinds.end(), 0xAB);

    ASSERT_EQ(ReadSaveFile(0), SaveStatus::kOk);
    std::vector<std::span<uint8_t>> now = datakit_test::AllTables();
    for (size_t i = 0; i < now.size(); ++i)
        EXPECT_EQ(std::memcmp(now[i].data(), saved[i].data(), now[i].size()), 0) << "table " << i;
    EXPECT_EQ(ArmyGetTroops(0), 321u);
    EXPECT_EQ(PlayerStateGetMoney(), 4567u);
    EXPECT_EQ(GameStateGetMode(), 1u);
}

TEST_F(SaveFileTest, SlotHeaderShowsTheStoryPositionDateNameAndTime) {
    ASSERT_EQ(WriteSaveFile(2), SaveStatus::kOk);
    SaveSlotSummary s = ReadSlotHeader(2);
    EXPECT_EQ(s.used, 1);
    EXPECT_EQ(s.damaged, 0);
    EXPECT_EQ(s.mode, 1);
    EXPECT_EQ(s.chapter, 4);
    EXPECT_EQ(s.subChapter, 1);
    EXPECT_EQ(s.yearIndex, 16);
    EXPECT_EQ(s.month, 11);
    EXPECT_EQ(s.day, 19);
    EXPECT_EQ(s.playMinutes, 125);
    EXPECT_STREQ(s.name, "雁部昌武");
    EXPECT_STREQ(SubChapterTitle(s.mode, s.chapter, s.subChapter), "召集清洲会议");
    EXPECT_EQ(ReadSlotHeader(5).used, 0);
}

TEST(SubChapterTitles, IndexedByModeChapterAndSubChapter) {
    EXPECT_STREQ(SubChapterTitle(0, 0, 0), "步兵苇之助");
    EXPECT_STREQ(SubChapterTitle(0, 5, 3), "岚丸谋反");
    EXPECT_STREQ(SubChapterTitle(0, 6, 0), "成为天下人之路");
    EXPECT_STREQ(SubChapterTitle(1, 0, 0), "相遇");
    EXPECT_STREQ(SubChapterTitle(1, 5, 1), "继承人·鹤寿丸");
    EXPECT_STREQ(SubChapterTitle(1, 6, 0), "");
    // One past each range, mode 2, chapter 7 and sub-chapter 4, gives null, so callers have to
    // test the pointer before using it.
    EXPECT_EQ(SubChapterTitle(2, 0, 0), nullptr);
    EXPECT_EQ(SubChapterTitle(0, 7, 0), nullptr);
    EXPECT_EQ(SubChapterTitle(0, 0, 4), nullptr);
}

// Each damage is refused before any table changes, and the slot row shows
// the file as damaged.
TEST_F(SaveFileTest, DamagedSavesChangeNothing) {
    ASSERT_EQ(WriteSaveFile(1), SaveStatus::kOk);
    const std::vector<uint8_t> good = ReadBytes("R8SAVE_1.DAT");
    struct Case {
        const char* what;
        void (*damage)(std::vector<uint8_t>&);
    };
    // Offsets are block start plus field: 15 + 15 is the mode inside the state block. In the
    // tables a record is added, so item 199 starts at 28598 + 19 * 199 = 32379, its name 4 further
    // on. The name cases fill the whole field and leave no terminator. The half-off army has only
    // y at 255; an army with both coordinates off the map is sound, as a later test shows.
    const Case cases[] = {
        {"truncated", [](std::vector<uint8_t>& f) { f.resize(20000); }},
        {"tag only", [](std::vector<uint8_t>& f) { f.resize(15); }},
        {"oversized", [](std::vector<uint8_t>& f) { f.push_back(0); }},
        {"mode 2", [](std::vector<uint8_t>& f) { f[15 + 15] = 2; }},
        {"scene 29", [](std::vector<uint8_t>& f) { f[15 + 11] = 29; }},
        {"place 24", [](std::vector<uint8_t>& f) { f[15 + 7] = 24; }},
        {"chapter 7", [](std::vector<uint8_t>& f) { f[15 + 8] = 7; }},
        {"sub-chapter 4", [](std::vector<uint8_t>& f) { f[15 + 9] = 4; }},
        {"year 39", [](std::vector<uint8_t>& f) { f[15 + 0] = 39; }},
        {"month 12", [](std::vector<uint8_t>& f) { f[15 + 1] = 12; }},
        {"day 30", [](std::vector<uint8_t>& f) { f[15 + 2] = 30; }},
        {"army off the grid", [](std::vector<uint8_t>& f) { f[15120 + ARMY_OFF_X] = 128; }},
        {"army half off", [](std::vector<uint8_t>& f) { f[15120 + ARMY_OFF_Y] = 255; }},
        {"player name unended", [](std::vector<uint8_t>& f) { std::memset(&f[222 + 28], 'A', 9); }},
        {"person name unended", [](std::vector<uint8_t>& f) { std::memset(&f[16048 + 22 * 7 + 11], 'B', 7); }},
        {"item name unended", [](std::vector<uint8_t>& f) { std::memset(&f[28598 + 19 * 199 + 4], 'C', 13); }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = good;
        c.damage(file);
        WriteBytes("R8SAVE_1.DAT", file);
        // Differs from the 125 minutes in the file, so a read that applied the state block before
        // refusing would show in the comparison.
        GameStateSetPlayMinutes(7);
        std::vector<std::vector<uint8_t>> before = Snapshot();
        EXPECT_EQ(ReadSaveFile(1), SaveStatus::kDamaged) << c.what;
        std::vector<std::span<uint8_t>> now = datakit_test::AllTables();
        for (size_t i = 0; i < now.size(); ++i)
            EXPECT_EQ(std::memcmp(now[i].data(), before[i].data(), now[i].size()), 0) << c.what << " table " << i;
        SaveSlotSummary s = ReadSlotHeader(1);
        // The tag alone makes a slot used: all the cases keep its 15 bytes, even the one cut down
        // to them, and so show as damaged rather than empty.
        EXPECT_EQ(s.used, 1) << c.what;
        EXPECT_EQ(s.damaged, 1) << c.what;
    }
    // Without the tag the slot is simply empty.
    std::vector<uint8_t> file = good;
    file[0] = 'X';
    WriteBytes("R8SAVE_1.DAT", file);
    EXPECT_EQ(SaveFileIsValid(1), 0u);
    EXPECT_EQ(ReadSlotHeader(1).used, 0);
    // The file is there and opens, so the read says damaged although the list shows the slot
    // empty; slot 6 was never written and cannot be opened.
    EXPECT_EQ(ReadSaveFile(1), SaveStatus::kDamaged);
    EXPECT_EQ(ReadSaveFile(6), SaveStatus::kCannotOpen);
}

TEST_F(SaveFileTest, AnOffTheMapArmyIsSound) {
    ArmySetX(0, ARMY_OFF_THE_MAP);
    ArmySetY(0, ARMY_OFF_THE_MAP);
    ASSERT_EQ(WriteSaveFile(0), SaveStatus::kOk);
    EXPECT_EQ(ReadSaveFile(0), SaveStatus::kOk);
}

TEST_F(SaveFileTest, AMissingStaticDataFileAbandonsTheLoad) {
    ASSERT_EQ(WriteSaveFile(0), SaveStatus::kOk);
    // The slot itself is sound. What fails is the read's reloading of the static tables, and that
    // has to come out before the saved blocks replace anything.
    std::filesystem::remove("JODATA.DAT");
    GameStateSetPlayMinutes(9);
    std::vector<std::vector<uint8_t>> before = Snapshot();
    EXPECT_EQ(ReadSaveFile(0), SaveStatus::kDataFile);
    std::vector<std::span<uint8_t>> now = datakit_test::AllTables();
    for (size_t i = 0; i < now.size(); ++i) EXPECT_EQ(std::memcmp(now[i].data(), before[i].data(), now[i].size()), 0);
}

TEST_F(SaveFileTest, AFailedWriteLeavesTheOldSlot) {
    ASSERT_EQ(WriteSaveFile(4), SaveStatus::kOk);
    const std::vector<uint8_t> old = ReadBytes("R8SAVE_4.DAT");
    // Makes the state differ from the slot, so a write that got through would change the bytes.
    GameStateSetPlayMinutes(999);

    // The new file cannot be created: its name is taken by a folder.
    std::filesystem::create_directory("R8SAVE_4.DAT.NEW");
    EXPECT_EQ(WriteSaveFile(4), SaveStatus::kCannotOpen);
    EXPECT_EQ(ReadBytes("R8SAVE_4.DAT"), old);
    std::filesystem::remove("R8SAVE_4.DAT.NEW");

    // A full disk: no file may grow past a few kilobytes.
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    // Passing the limit raises SIGXFSZ, which ends the process by default; ignored, it lets the
    // write call fail with an error instead. The save is 32398 bytes, well over the 4096 allowed.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The status is kept and tested only after the limit and the handler are back, as both hold
    // for the whole process, test output to a file included.
    const SaveStatus status = WriteSaveFile(4);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(status, SaveStatus::kWriteFailed);
    EXPECT_EQ(ReadBytes("R8SAVE_4.DAT"), old);
    EXPECT_FALSE(std::filesystem::exists("R8SAVE_4.DAT.NEW"));
}

TEST_F(SaveFileTest, ASlotThatCannotBeWrittenStaysAsItWas) {
    ASSERT_EQ(WriteSaveFile(5), SaveStatus::kOk);
    const std::vector<uint8_t> old = ReadBytes("R8SAVE_5.DAT");
    GameStateSetPlayMinutes(999);
    {
        // Held open by another copy of the game.
        FileHandle held;
        ASSERT_EQ(held.Open("R8SAVE_5.DAT", FileHandle::READ), 1);
        EXPECT_EQ(WriteSaveFile(5), SaveStatus::kCannotOpen);
    }
    EXPECT_EQ(ReadBytes("R8SAVE_5.DAT"), old);
    EXPECT_FALSE(std::filesystem::exists("R8SAVE_5.DAT.NEW"));
    if (geteuid() != 0) {  // the owner of every file may write to it
        // Renaming a new file over a read-only one needs write access to the folder only, so the
        // refusal has to come from looking at the slot itself.
        std::filesystem::permissions("R8SAVE_5.DAT", std::filesystem::perms::owner_read);
        EXPECT_EQ(WriteSaveFile(5), SaveStatus::kCannotOpen);
        EXPECT_EQ(ReadBytes("R8SAVE_5.DAT"), old);
        EXPECT_EQ(std::filesystem::status("R8SAVE_5.DAT").permissions(), std::filesystem::perms::owner_read);
        std::filesystem::permissions("R8SAVE_5.DAT", std::filesystem::perms::owner_all);
    }
    EXPECT_EQ(WriteSaveFile(5), SaveStatus::kOk);
    // The 999 minutes make the new file differ, which shows that the equalities above were not
    // just two identical saves.
    EXPECT_NE(ReadBytes("R8SAVE_5.DAT"), old);
}

TEST_F(SaveFileTest, ALowerCaseSlotOnDiskIsReplacedNotDoubled) {
    ASSERT_EQ(WriteSaveFile(7), SaveStatus::kOk);
    // The write has to find the slot whatever the case of its name and replace that file; a second
    // one in capitals would leave two files for slot 7.
    std::filesystem::rename("R8SAVE_7.DAT", "r8save_7.dat");
    GameStateSetPlayMinutes(42);
    ASSERT_EQ(WriteSaveFile(7), SaveStatus::kOk);
    EXPECT_FALSE(std::filesystem::exists("R8SAVE_7.DAT"));
    EXPECT_EQ(ReadSlotHeader(7).playMinutes, 42);
}

}  // namespace
