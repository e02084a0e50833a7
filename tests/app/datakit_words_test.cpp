// The data kit's words are content a writer edits (tools/datakit/content/):
// its C++ outside the tests' fixtures holds next to no Chinese text, the
// little left the kit's own (a picture's caption, a format's marks).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// The CJK characters (ideographs, their punctuation and full-width forms) of
// a UTF-8 text.
size_t ChineseCharacters(const std::string& utf8) {
    size_t n = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const uint8_t b = uint8_t(utf8[i]);
        if ((b & 0xF0) != 0xE0 || i + 2 >= utf8.size()) continue;
        const uint32_t c = (b & 0x0Fu) << 12 | (uint8_t(utf8[i + 1]) & 0x3Fu) << 6 | (uint8_t(utf8[i + 2]) & 0x3Fu);
        if ((c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x3000 && c <= 0x303F) ||
            (c >= 0xFF00 && c <= 0xFFEF))
            ++n;
        i += 2;
    }
    return n;
}

TEST(DatakitWords, TheKitsCodeLeavesTheNamesAndTextsToItsContent) {
    const fs::path kit = fs::path(ORVANE3_SOURCE_DIR) / "tools" / "datakit";
    ASSERT_TRUE(fs::is_directory(kit / "content")) << kit;
    size_t total = 0;
    std::string files;
    for (const fs::directory_entry& e : fs::directory_iterator(kit)) {
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(e.path(), std::ios::binary);
        const size_t n = ChineseCharacters(std::string(std::istreambuf_iterator<char>(in), {}));
        if (n != 0) files += "\n  " + e.path().filename().string() + ": " + std::to_string(n);
        total += n;
    }
    EXPECT_LE(total, 300u) << "Chinese characters in tools/datakit's C++:" << files;
}

}  // namespace
