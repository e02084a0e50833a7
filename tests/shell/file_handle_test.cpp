/*
 * Checks FileHandle against real files on disk: name lookup, access modes, positioning, and how an
 * open file shuts out other handles. Tests put files in place with WriteFile, drive one or two
 * handles through Open or Create, and judge by the counts returned and by what the disk holds
 * afterwards. Open and Create answer 1 on success and 0 on refusal, while Seek answers the new
 * position or -1. An open handle refuses a second Open or Create, so a test that reuses one calls
 * Close in between.
 */
#include "engine/file_handle.h"

#include <unistd.h>

#include "tests/shell/shell_fixture.h"

using FileHandleTest = ShellTest;

TEST_F(FileHandleTest, FindsDataFilesWhateverTheCaseOnDisk) {
    WriteFile("r8sys.dat", {7, 1});
    // These two names differ only in case and hold different bytes, so the byte read below tells
    // which file Open picked.
    WriteFile("Data.DAT", {1});
    WriteFile("DATA.DAT", {2});

    FileHandle file;
    ASSERT_EQ(file.Open("R8SYS.DAT", FileHandle::READ), 1);
    uint8_t bytes[2] = {};
    EXPECT_EQ(file.Read(bytes, 2), 2);
    EXPECT_EQ(bytes[1], 1);
    file.Close();

    // The exact name wins over a case-insensitive match.
    ASSERT_EQ(file.Open("DATA.DAT", FileHandle::READ), 1);
    EXPECT_EQ(file.Read(bytes, 1), 1);
    EXPECT_EQ(bytes[0], 2);
    file.Close();

    // Create reuses the file that is there under another case.
    ASSERT_EQ(file.Create("R8SYS.DAT"), 1);
    file.Close();
    // An empty lower-case file shows that Create went to it and truncated it; the next check shows
    // that no second file appeared beside it.
    EXPECT_TRUE(ReadFile("r8sys.dat").empty());
    EXPECT_FALSE(std::filesystem::exists(dir_ / "R8SYS.DAT"));
}

TEST_F(FileHandleTest, NamesArePlainFileNamesOnly) {
    std::filesystem::create_directory("sub");
    // This file exists, so its refusal below comes from the path in the name and not from a failed
    // lookup.
    WriteFile("sub/X.DAT", {1});
    for (const char* name : {"sub/X.DAT", "../X.DAT", "sub\\X.DAT", "", ".", "..", "/tmp/X.DAT"}) {
        FileHandle file;
        EXPECT_EQ(file.Open(name, FileHandle::READ), 0) << name;
        EXPECT_EQ(file.Create(name), 0) << name;
        EXPECT_FALSE(file.IsOpen()) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(dir_.parent_path() / "X.DAT"));
}

TEST_F(FileHandleTest, OpenAndCreateOnAnOpenHandleChangeNothing) {
    WriteFile("A.DAT", {1, 2, 3});
    // Large enough that a refused Create which still truncated the file would show in the size
    // check below.
    WriteFile("B.DAT", std::vector<uint8_t>(1000, 9));
    FileHandle file;
    ASSERT_EQ(file.Open("A.DAT", FileHandle::READ), 1);
    EXPECT_EQ(file.Open("B.DAT", FileHandle::READ), 0);
    EXPECT_EQ(file.Create("B.DAT"), 0);
    uint8_t bytes[3] = {};
    EXPECT_EQ(file.Read(bytes, 3), 3);
    EXPECT_EQ(bytes[2], 3);
    EXPECT_EQ(ReadFile("B.DAT").size(), 1000u);
    file.Close();

    // Create on an existing file truncates it and leaves it open for writing.
    ASSERT_EQ(file.Create("B.DAT"), 1);
    EXPECT_EQ(file.Seek(0, FileHandle::FROM_END), 0);
    EXPECT_EQ(file.Write("xy", 2), 2);
    file.Close();
    EXPECT_EQ(ReadFile("B.DAT"), (std::vector<uint8_t>{'x', 'y'}));
}

TEST_F(FileHandleTest, ModesGrantOnlyTheirAccess) {
    WriteFile("M.DAT", {1, 2, 3, 4});
    struct Case {
        int mode;
        bool reads;
        bool writes;
    };
    for (Case c : {Case{0, false, true}, Case{1, true, false}, Case{2, true, true}, Case{5, false, false}}) {
        // No Close here: the file is held exclusively while open, so the next case's Open succeeds
        // only because this handle's destructor lets go of it.
        FileHandle file;
        ASSERT_EQ(file.Open("M.DAT", c.mode), 1) << c.mode;
        uint8_t byte = 0;
        EXPECT_EQ(file.Read(&byte, 1), c.reads ? 1 : 0) << c.mode;
        file.Seek(0, FileHandle::FROM_START);
        EXPECT_EQ(file.Write("\x01", 1), c.writes ? 1 : 0) << c.mode;
    }
    EXPECT_EQ(ReadFile("M.DAT").size(), 4u);  // no open truncated it
}

TEST_F(FileHandleTest, SeekReadAtAndClosedHandles) {
    WriteFile("S.DAT", {10, 11, 12, 13, 14});
    FileHandle file;
    ASSERT_EQ(file.Open("S.DAT", FileHandle::READ), 1);
    EXPECT_EQ(file.Seek(3, 7), 3);  // an unknown origin counts from the start
    EXPECT_EQ(file.Seek(1, FileHandle::FROM_CURRENT), 4);
    // The file is 5 bytes long, so two back from the end is 3.
    EXPECT_EQ(file.Seek(-2, FileHandle::FROM_END), 3);
    EXPECT_EQ(file.Seek(-10, FileHandle::FROM_START), -1);

    uint8_t bytes[8] = {};
    EXPECT_EQ(file.ReadAt(1, bytes, 2), 2);
    EXPECT_EQ(bytes[0], 11);
    EXPECT_EQ(file.ReadAt(3, bytes, 8), 2);  // short at the end
    EXPECT_EQ(file.ReadAt(5, bytes, 1), 0);
    // Past the end nothing is read, not even from where the file stood.
    for (uint32_t offset : {6u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        // Back to 0 first, so that a ReadAt whose inner seek failed would find a byte here and
        // return 1 instead of 0. The last two offsets turn negative if taken as signed 32-bit
        // values.
        ASSERT_EQ(file.Seek(0, FileHandle::FROM_START), 0);
        EXPECT_EQ(file.ReadAt(offset, bytes, 1), 0) << offset;
    }

    file.Close();
    file.Close();  // harmless
    EXPECT_EQ(file.Read(bytes, 1), 0);
    EXPECT_EQ(file.Write(bytes, 1), 0);
    EXPECT_EQ(file.ReadAt(0, bytes, 1), 0);
    EXPECT_EQ(file.Seek(0, FileHandle::FROM_START), -1);
}

TEST_F(FileHandleTest, AnOpenFileIsHeldExclusively) {
    WriteFile("H.DAT", {1});
    FileHandle first;
    ASSERT_EQ(first.Open("H.DAT", FileHandle::READ), 1);
    FileHandle second;
    EXPECT_EQ(second.Open("H.DAT", FileHandle::READ), 0);
    EXPECT_EQ(second.Create("H.DAT"), 0);
    EXPECT_EQ(ReadFile("H.DAT").size(), 1u);  // the refused create truncated nothing
    first.Close();
    EXPECT_EQ(second.Open("H.DAT", FileHandle::READ), 1);
}

// A descriptor of this process open on the file, or -1.
int DescriptorOf(const std::filesystem::path& file) {
    // The links under /proc/self/fd give resolved paths, so the file's own path must be resolved
    // too before the two can match.
    const std::filesystem::path target = std::filesystem::canonical(file);
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error) == target) return std::stoi(entry.path().filename());
    }
    return -1;
}

TEST_F(FileHandleTest, AClosedFileIsFreeAtOnceThoughAReferenceToItLingers) {
    // Another process reading this one's descriptors (/proc/PID/fd) holds the
    // open file a moment past the close; the copy here stands in for it.
    WriteFile("R8SYS.DAT", {7, 0});
    FileHandle file;
    ASSERT_EQ(file.Open("R8SYS.DAT", FileHandle::READ), 1);
    const int fd = DescriptorOf(dir_ / "R8SYS.DAT");
    ASSERT_GE(fd, 0);
    // A duplicate shares the open file description, and a lock tied to that description lasts
    // until its last descriptor closes. The reopen below therefore works only if Close gives up
    // the hold itself.
    const int lingering = ::dup(fd);
    ASSERT_GE(lingering, 0);
    file.Close();
    EXPECT_EQ(file.Open("R8SYS.DAT", FileHandle::READ_WRITE), 1);
    EXPECT_FALSE(DataFileFoundHeld("R8SYS.DAT"));
    ::close(lingering);
}

TEST_F(FileHandleTest, OpenOfAMissingFileStaysClosed) {
    FileHandle file;
    EXPECT_EQ(file.Open("NONE.DAT", FileHandle::READ), 0);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(std::filesystem::exists("NONE.DAT"));
}
