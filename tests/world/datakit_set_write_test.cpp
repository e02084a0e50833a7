// The data set written whole or not at all: a failed write leaves the old
// set as it was, a rewrite keeps what the player put there, and the set's
// record tells whether it is still what the kit and the content would write.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "tools/datakit/content_file.h"
#include "tools/datakit/data_set.h"
#include "tools/datakit/set_record.h"

namespace {

namespace fs = std::filesystem;

using Snapshot = std::map<std::string, std::string>;  // path below the folder: bytes

// A file that cannot be opened reads as an empty string, because the iterator of a closed stream
// is already at its end. Binary mode keeps the bytes as they are, which the comparisons between
// snapshots rely on.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Keys are paths relative to the folder, with forward slashes, so two snapshots of one folder
// compare equal exactly when the same files hold the same bytes. Times and bare folders play no
// part.
Snapshot Take(const fs::path& dir) {
    Snapshot out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out[fs::relative(e.path(), dir).generic_string()] = Read(e.path());
    return out;
}

// A scratch folder with a copy of the content that ORVANE3_CONTENT names
// while the test runs.
class DataSetWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep runs side by side out of each other's folder.
        root_ = fs::temp_directory_path() / ("datakit_set_" + std::to_string(getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        content_ = root_ / "content";
        // The content is copied before the variable is pointed at the copy; the other way round,
        // the folder would be copied from itself.
        fs::copy(datakit::ContentDir(), content_, fs::copy_options::recursive);
        // Kept as a string of its own, since the pointer from getenv may not survive the setenv
        // that follows.
        if (const char* moved = std::getenv(datakit::kContentDirVariable)) saved_ = moved;
        setenv(datakit::kContentDirVariable, content_.c_str(), 1);
        // Only the path is set. The folder is not created, so a test starts with no set at all.
        set_ = root_ / "data";
    }
    // A variable that was not set before is removed again rather than left empty, so later tests
    // see the environment as it was.
    void TearDown() override {
        if (saved_)
            setenv(datakit::kContentDirVariable, saved_->c_str(), 1);
        else
            unsetenv(datakit::kContentDirVariable);
        fs::remove_all(root_);
    }
    // Edits the scratch copy of the content, never the folder it was copied from.
    void Append(const std::string& relative, const std::string& text) {
        std::ofstream(content_ / relative, std::ios::app | std::ios::binary) << text;
    }

    fs::path root_, content_, set_;
    std::optional<std::string> saved_;
};

TEST_F(DataSetWriteTest, AFailedWriteLeavesTheOldSetByteForByte) {
    std::string error;
    ASSERT_TRUE(datakit::WriteDataSet(set_.string(), &error, 2)) << error;
    // A file the kit knows nothing of joins the snapshot, so the failed write has to spare it as
    // well.
    std::ofstream(set_ / "SAVE1.DAT", std::ios::binary) << "the player's own";
    const Snapshot before = Take(set_);
    // Guards the comparison below: two nearly empty snapshots would also be equal and prove
    // nothing.
    ASSERT_GT(before.size(), 40u);

    // The world files are written before the movies, whose content is broken.
    Append("movies/MOVIE03.txt", "//> dolly 20\n");
    EXPECT_FALSE(datakit::WriteDataSet(set_.string(), &error));
    // The message has to name the content file at fault and, next, the word in it that was not
    // understood.
    EXPECT_NE(error.find("movies/MOVIE03.txt:"), std::string::npos) << error;
    EXPECT_NE(error.find("unknown shot \"dolly\""), std::string::npos) << error;
    EXPECT_EQ(Take(set_), before);
    // Looks one level up, where a half-written folder would remain if a failed write did not clear
    // up after itself.
    for (const auto& e : fs::directory_iterator(root_))
        EXPECT_TRUE(e.path() == set_ || e.path() == content_) << "left beside the set: " << e.path();
}

TEST_F(DataSetWriteTest, ARewriteKeepsThePlayersFilesAndRecordsWhatItWasWrittenFrom) {
    EXPECT_EQ(datakit::StateOfSet(set_.string(), 2), datakit::SetState::kStale) << "no set there yet";
    std::string error;
    ASSERT_TRUE(datakit::WriteDataSet(set_.string(), &error, 2)) << error;
    EXPECT_EQ(datakit::StateOfSet(set_.string(), 2), datakit::SetState::kCurrent);
    // Current is always meant for a given seed: the set written with seed 2 is stale when asked
    // about seed 3.
    EXPECT_EQ(datakit::StateOfSet(set_.string(), 3), datakit::SetState::kStale);
    datakit::SetRecord record;
    ASSERT_TRUE(datakit::ReadSetRecord(set_.string(), &record));
    EXPECT_EQ(record.seed, 2u);
    EXPECT_EQ(record.content, datakit::FolderDigest(content_.string()));
    for (const char* file : {"CODATA.DAT", "MOVIE00.AVI", "MOVIE08.QTS", "ORVANE3/TRACK02.WAV"})
        EXPECT_NE(std::find(record.files.begin(), record.files.end(), file), record.files.end()) << file;

    // An edit is seen by what the file holds, whatever its time says; undone, the set is current again.
    const fs::path town = content_ / "messages/town.txt";
    const std::string original = Read(town);
    // The old time is kept so that the edited file can be dated a day before it. A check that
    // looked only for newer files would then miss the edit.
    const fs::file_time_type time = fs::last_write_time(town);
    Append("messages/town.txt", "# a writer's note\n");
    fs::last_write_time(town, time - std::chrono::hours(24));
    EXPECT_EQ(datakit::StateOfSet(set_.string(), 2), datakit::SetState::kStale);
    // Puts the old bytes back but not the old time, so the set can be current again only by its
    // content.
    std::ofstream(town, std::ios::binary | std::ios::trunc) << original;
    EXPECT_EQ(datakit::StateOfSet(set_.string(), 2), datakit::SetState::kCurrent);
    // Seed and content still match the record here; the missing file alone makes the set stale.
    fs::remove(set_ / "MOVIE05.AVI");
    EXPECT_EQ(datakit::StateOfSet(set_.string(), 2), datakit::SetState::kStale) << "a file of the set is gone";

    // The player's saves and a folder of his stay through a rewrite; the kit's files are the new seed's.
    std::ofstream(set_ / "SAVE1.DAT", std::ios::binary) << "the player's own";
    fs::create_directories(set_ / "notes");
    std::ofstream(set_ / "notes/a.txt") << "kept";
    // Read before the rewrite, as the map of seed 2 is gone afterwards and the new one must differ
    // from it.
    const std::string oldMap = Read(set_ / "MAP.DAT");
    ASSERT_TRUE(datakit::WriteDataSet(set_.string(), &error, 3)) << error;
    EXPECT_EQ(Read(set_ / "SAVE1.DAT"), "the player's own");
    EXPECT_EQ(Read(set_ / "notes/a.txt"), "kept");
    // The movie removed above is back, so the rewrite restores files and does not just replace
    // those present.
    EXPECT_TRUE(fs::exists(set_ / "MOVIE05.AVI"));
    EXPECT_NE(Read(set_ / "MAP.DAT"), oldMap);
    EXPECT_EQ(datakit::StateOfSet(set_.string(), 3), datakit::SetState::kCurrent);
}

// The steps build on one another in the same folder: empty is stale, a data file with no record is
// foreign, a record that cannot be read changes nothing, and the old mark turns the folder stale.
TEST_F(DataSetWriteTest, AFolderTheKitDidNotWriteIsNoSetOfItsOwn) {
    fs::create_directories(set_);
    EXPECT_EQ(datakit::StateOfSet(set_.string(), 1), datakit::SetState::kStale) << "an empty folder";
    std::ofstream(set_ / "CODATA.DAT", std::ios::binary) << "a player's original data";
    EXPECT_EQ(datakit::StateOfSet(set_.string(), 1), datakit::SetState::kForeign);
    std::ofstream(set_ / datakit::kSetRecordName) << "datakit data set\nseed 1\n";  // broken: no digests
    EXPECT_EQ(datakit::StateOfSet(set_.string(), 1), datakit::SetState::kForeign);
    std::ofstream(set_ / datakit::kOldSetMark) << "";
    EXPECT_EQ(datakit::StateOfSet(set_.string(), 1), datakit::SetState::kStale) << "the play script's old mark";
}

// The largest seed is 4294967295, the top of 32 bits, and 4294967296 is the first too large.
// 9999999999 has ten digits like both of them, so counting digits would not be enough to refuse
// it.
TEST_F(DataSetWriteTest, ARecordReadsOnlyWithASeedTheSeedsHold) {
    const struct {
        const char* seed;
        bool reads;
    } cases[] = {{"4294967295", true}, {"4294967296", false}, {"9999999999", false}, {"-1", false}, {"", false}};
    fs::create_directories(set_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        // The other lines are complete in each case, so the seed alone decides whether the record
        // reads. Truncating drops the record of the previous case.
        std::ofstream(set_ / datakit::kSetRecordName, std::ios::trunc)
            << "datakit data set\nseed " << c.seed << "\ncontent c\nkit k\n";
        // A fresh record each time, so the seed of 0 expected after a refusal cannot be a leftover
        // of the case before.
        datakit::SetRecord record;
        EXPECT_EQ(datakit::ReadSetRecord(set_.string(), &record), c.reads);
        EXPECT_EQ(record.seed, c.reads ? 4294967295u : 0u);
    }
}

}  // namespace
