// The town and the lord's service include and link each other one way only:
// the lord stands above the town, and what both use lives in rooms below
// both (the world's tables and rules, the information room's lists), which
// include and link neither of them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// ORVANE3_SOURCE_DIR, else the source tree the test program was built from:
// the CMAKE_HOME_DIRECTORY of the first CMakeCache.txt above the program.
fs::path SourceRoot() {
    if (const char* root = std::getenv("ORVANE3_SOURCE_DIR")) return root;
    std::error_code error;
    for (fs::path dir = fs::read_symlink("/proc/self/exe", error).parent_path(); !error && !dir.empty();
         dir = dir.parent_path()) {
        std::ifstream cache(dir / "CMakeCache.txt");
        const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
        for (std::string line; std::getline(cache, line);)
            if (line.rfind(key, 0) == 0) return line.substr(key.size());
        if (dir == dir.root_path()) break;
    }
    return {};
}

// "file:line: #include ..." for every include of a header under one of the
// rooms in `above`, in the sources of `room`.
std::vector<std::string> UpwardIncludes(const fs::path& root, const std::string& room,
                                        const std::vector<std::string>& above) {
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(root / room)) {
        const fs::path& path = entry.path();
        if (path.extension() != ".cpp" && path.extension() != ".h") continue;
        std::ifstream in(path);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            if (line.rfind("#include \"", 0) != 0) continue;
            for (const std::string& up : above)
                if (line.compare(10, up.size() + 1, up + "/") == 0)
                    found.push_back(room + "/" + path.filename().string() + ":" + std::to_string(number) + ": " + line);
        }
    }
    return found;
}

// The libraries of `above` that the room's library line names.
std::vector<std::string> UpwardLinks(const fs::path& root, const std::string& room,
                                     const std::vector<std::string>& above) {
    std::ifstream in(root / room / "CMakeLists.txt");
    std::string line;
    while (std::getline(in, line) && line.rfind("orvane_library(", 0) != 0) {}
    std::vector<std::string> found;
    for (const std::string& up : above) {
        const std::string name = " orvane_" + up;
        for (size_t at = line.find(name); at != std::string::npos; at = line.find(name, at + 1)) {
            const size_t end = at + name.size();
            if (end == line.size() || line[end] == ' ' || line[end] == ')') found.push_back(up);
        }
    }
    return found;
}

struct RoomCase {
    std::string room;
    std::vector<std::string> above;
};
const RoomCase kRooms[] = {
    {"town", {"lord"}},
    {"info", {"town", "lord"}},
    {"world", {"shell", "simulation", "town", "lord", "battle", "info"}},
};

std::string Lines(const std::vector<std::string>& found) {
    std::string list;
    for (const std::string& f : found) list += "\n  " + f;
    return list;
}

TEST(RoomIncludes, TheTownAndWhatItSharesWithTheLordIncludeNothingAboveThem) {
    const fs::path root = SourceRoot();
    ASSERT_TRUE(fs::is_directory(root / "town")) << "no source tree found: " << root;
    for (const RoomCase& c : kRooms) {
        const std::vector<std::string> found = UpwardIncludes(root, c.room, c.above);
        EXPECT_TRUE(found.empty()) << c.room << " includes a room above it:" << Lines(found);
    }
}

TEST(RoomIncludes, TheirLibrariesLinkNothingAboveThem) {
    const fs::path root = SourceRoot();
    ASSERT_TRUE(fs::is_regular_file(root / "town" / "CMakeLists.txt")) << "no source tree found: " << root;
    for (const RoomCase& c : kRooms) {
        const std::vector<std::string> found = UpwardLinks(root, c.room, c.above);
        EXPECT_TRUE(found.empty()) << c.room << " links a library above it:" << Lines(found);
    }
}

}  // namespace
