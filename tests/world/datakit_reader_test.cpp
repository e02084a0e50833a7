// The world data-file readers: the generated files load back byte for byte,
// names are found whatever their case, and a missing, short or long file is
// refused with the game's notice while every table stays as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "datakit_fixture.h"
#include "tools/datakit/data_set.h"
#include "world/data_files.h"
#include "world/game_state.h"

namespace {

using datakit_test::kScenarioTables;
using datakit_test::kStaticTables;
using datakit_test::ScenarioName;

// Each test writes a generated set into the current folder, floods the tables in memory with one
// known byte and then runs the loaders. Three tests compare the result with what BuildDataFile
// gives for the same file name; the last compares it with a copy taken before the load. The tables
// are shared state, so the fill must come before the load it is meant to check.
class DatakitReader : public datakit_test::DatakitTest {
protected:
    void WriteGenerated() {
        std::string error;
        ASSERT_TRUE(datakit::WriteWorldFiles(".", &error)) << error;
    }
    static void Fill(uint8_t value) {
        for (std::span<uint8_t> t : datakit_test::AllTables()) std::memset(t.data(), value, t.size());
    }
    // Copies the bytes out of the live tables, so a later load cannot alter a snapshot already
    // taken.
    static std::vector<std::vector<uint8_t>> Tables() {
        std::vector<std::vector<uint8_t>> out;
        for (std::span<uint8_t> t : datakit_test::AllTables()) out.emplace_back(t.begin(), t.end());
        return out;
    }
};

TEST_F(DatakitReader, GeneratedWorldsLoadBackByteForByte) {
    WriteGenerated();
    for (uint32_t mode = 0; mode < 2; ++mode) {
        // Refilled for each mode: in the second round the static tables would otherwise still hold
        // the right bytes from the first, and a loader that did nothing would pass.
        Fill(0xA5);
        ASSERT_TRUE(LoadStaticWorldFiles().ok());
        ASSERT_TRUE(LoadScenarioWorldFiles(mode).ok()) << "mode " << mode;
        for (const auto& t : kStaticTables) {
            std::span<uint8_t> table = t.bytes();
            EXPECT_EQ(std::vector<uint8_t>(table.begin(), table.end()), datakit::BuildDataFile(t.file)) << t.file;
        }
        for (const auto& t : kScenarioTables) {
            std::string name = ScenarioName(t.file, mode);
            std::span<uint8_t> table = t.bytes();
            EXPECT_EQ(std::vector<uint8_t>(table.begin(), table.end()), datakit::BuildDataFile(name)) << name;
        }
    }
}

TEST_F(DatakitReader, ScenarioFilesFollowTheGameStateMode) {
    WriteGenerated();
    Fill(0);
    // The loader gets no mode argument below, so the game state is its only hint that mode 1's
    // officer file is wanted.
    GameStateSetMode(1);
    EXPECT_TRUE(LoadScenarioWorldFiles().ok());
    std::span<uint8_t> officers = OfficerTableBytes();
    EXPECT_EQ(std::vector<uint8_t>(officers.begin(), officers.end()), datakit::BuildDataFile("FBUDATA.DAT"));
}

TEST_F(DatakitReader, NamesAreFoundWhateverTheirCase) {
    WriteGenerated();
    std::filesystem::rename("CODATA.DAT", "codata.dat");
    std::filesystem::rename("MAP.DAT", "Map.Dat");
    Fill(0);
    EXPECT_TRUE(LoadStaticWorldFiles().ok());
    std::span<uint8_t> provinces = ProvinceTableBytes();
    EXPECT_EQ(std::vector<uint8_t>(provinces.begin(), provinces.end()), datakit::BuildDataFile("CODATA.DAT"));
}

TEST_F(DatakitReader, BadFileIsRefusedAndNothingChanges) {
    enum Spoil { kDelete, kShort, kLong, kEmpty };
    struct Set {
        const char* file;
        bool scenario;
    };
    std::vector<Set> files;
    for (const auto& t : kStaticTables) files.push_back({t.file, false});
    for (const auto& t : kScenarioTables) files.push_back({t.file, true});

    for (const Set& f : files) {
        for (Spoil spoil : {kDelete, kShort, kLong, kEmpty}) {
            // Writing the set anew undoes the damage of the round before, so just one file is bad
            // at a time.
            WriteGenerated();
            std::string name = f.scenario ? ScenarioName(f.file, 1) : f.file;
            uintmax_t size = std::filesystem::file_size(name);
            if (spoil == kDelete) std::filesystem::remove(name);
            if (spoil == kShort) std::filesystem::resize_file(name, size - 1);
            // One byte too many or too few is the narrowest miss: a file of 100 bytes is tried at
            // 101 and at 99.
            if (spoil == kLong) std::filesystem::resize_file(name, size + 1);
            if (spoil == kEmpty) std::filesystem::resize_file(name, 0);

            Fill(0x5A);
            // Taken after the fill, when each byte is 0x5A. A table filled from a good file before
            // the bad one was met would show up as a difference.
            const std::vector<std::vector<uint8_t>> before = Tables();
            WorldFileResult result = f.scenario ? LoadScenarioWorldFiles(1) : LoadStaticWorldFiles();
            EXPECT_FALSE(result.ok()) << name << " spoil " << spoil;
            // Only a deleted file counts as missing; an empty one exists and so has the wrong
            // size.
            EXPECT_EQ(result.status, spoil == kDelete ? WorldFileStatus::kMissing : WorldFileStatus::kWrongSize)
                << name << " spoil " << spoil;
            ASSERT_NE(result.file, nullptr);
            EXPECT_STREQ(result.file, name.c_str());
            EXPECT_TRUE(Tables() == before) << name << " spoil " << spoil << ": a table changed";
        }
    }
}

}  // namespace
