// The data kit as a writer runs it on an edited copy of the content: a
// broken content prints every mistake, exits non-zero and writes nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/datakit/content_file.h"

#ifdef DATAKIT_PROGRAM
namespace {

namespace fs = std::filesystem;

// A u8 literal has its own character type in C++20; the cast keeps its UTF-8 bytes as they are, up
// to the first NUL.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

void Append(const fs::path& file, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the program starts.
    std::ofstream(file, std::ios::binary | std::ios::app) << bytes;
}

TEST(DatakitContent, ABrokenContentPrintsEveryMistakeAndWritesNothing) {
    // mkdtemp overwrites the six X's in place, so this must be a writable array.
    char pattern[] = "/tmp/orvane3-content-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern, content = dir / "content", data = dir / "data";
    fs::copy(datakit::ContentDir(), content, fs::copy_options::recursive);
    // Three mistakes in two files: one run names them all.
    std::ofstream(content / "messages" / "mistakes.txt", std::ios::binary)
        << Utf8(u8"@section 47\n@9000\n{a:999}\n9001\n");
    // The leading newline keeps the first declaration off an unterminated last line.
    Append(content / "names.txt", Utf8(u8"\nperson 试名 1\nperson 试名 2\n"));
    const std::string command = "ORVANE3_CONTENT='" + content.string() + "' " + DATAKIT_PROGRAM + " write '" +
                                data.string() + "' 2>'" + (dir / "stderr").string() + "' >/dev/null";
    // system returns a wait status, not the exit code, hence WIFEXITED before WEXITSTATUS below.
    const int status = std::system(command.c_str());
    std::ifstream in(dir / "stderr", std::ios::binary);
    std::ostringstream printed;
    printed << in.rdbuf();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string err = printed.str();
    // Position 0 means nothing is printed before these two: {a:999} is the third line written
    // above, 9001 the fourth.
    EXPECT_EQ(err.find("datakit: messages/mistakes.txt:3: the markup {a:999} names person 999, out of its range 0 to "
                       "275\n"
                       "datakit: messages/mistakes.txt:4: a line that is only a message number, \"9001\", in the text "
                       "of message 9000; write @9001 to start a message\n"),
              0u)
        << err;
    // The line numbers are left out, as they depend on the length of the copied names.txt.
    EXPECT_NE(err.find(Utf8(u8": 试名 is declared twice (first at names.txt:")), std::string::npos) << err;
    EXPECT_NE(err.find("datakit: 3 errors in the content\n"), std::string::npos) << err;
    // The test never creates this directory, so its existence would mean the program wrote
    // something.
    EXPECT_FALSE(fs::exists(data));
    fs::remove_all(dir);
}

}  // namespace
#endif
