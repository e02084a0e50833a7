// The rooms (the source folders) include and link only the rooms below them:
//   platform <- engine, movie <- world <- shell <- simulation, town, lord, battle, info <- app
// (the data kit over the world and the movie library; its tests' fixtures,
// which run the story, over every room but app). The rooms of the
// scenes' floor include and link each other one way only, in no circle, and
// no CMakeLists.txt links inside a link group: every library links in order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kFloor = {"simulation", "town", "lord", "battle", "info"};

// Each room and the rooms it may include and link.
std::map<std::string, std::set<std::string>> RoomsBelow() {
    const std::set<std::string> underFloor = {"platform", "engine", "movie", "world", "shell"};
    std::map<std::string, std::set<std::string>> below = {
        {"platform", {}},
        {"engine", {"platform"}},
        {"movie", {"platform"}},
        {"world", {"platform", "engine"}},
        {"tools/datakit", {"platform", "engine", "movie", "world"}},
        {"shell", {"platform", "engine", "movie", "world"}},
        {"app", underFloor},
        {"tools/datakit/fixtures", underFloor},
    };
    below["tools/datakit/fixtures"].insert("tools/datakit");
    for (const std::string& room : kFloor) {
        below[room] = underFloor;
        below[room].insert(kFloor.begin(), kFloor.end());
        below["app"].insert(room);
        below["tools/datakit/fixtures"].insert(room);
    }
    return below;
}

// The room of a path below the root: the longest room that holds it, or "".
std::string RoomOf(const std::string& path, const std::map<std::string, std::set<std::string>>& rooms) {
    std::string found;
    for (const auto& [room, below] : rooms)
        if (path.rfind(room + "/", 0) == 0 && room.size() > found.size()) found = room;
    return found;
}

// The room a quoted include names ("tools/datakit" for the kit), or "".
std::string IncludedRoom(const std::string& line, const std::map<std::string, std::set<std::string>>& rooms) {
    if (line.rfind("#include \"", 0) != 0) return "";
    return RoomOf(line.substr(10), rooms);
}

// One include or link of a room into another, where it is written.
struct Arrow {
    std::string from, to, where;
};

std::vector<Arrow> Includes(const fs::path& root, const std::map<std::string, std::set<std::string>>& rooms) {
    std::vector<Arrow> arrows;
    for (const auto& [room, below] : rooms) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / room)) {
            const fs::path& path = entry.path();
            if (path.extension() != ".cpp" && path.extension() != ".h") continue;
            if (RoomOf(fs::relative(path, root).string(), rooms) != room) continue;  // a room inside this one
            std::ifstream in(path);
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                const std::string to = IncludedRoom(line, rooms);
                if (!to.empty() && to != room)
                    arrows.push_back(
                        {room, to, fs::relative(path, root).string() + ":" + std::to_string(number) + ": " + line});
            }
        }
    }
    return arrows;
}

// The orvane_ libraries each room's library line names.
std::vector<Arrow> Links(const fs::path& root, const std::map<std::string, std::set<std::string>>& rooms) {
    std::vector<Arrow> arrows;
    for (const auto& [room, below] : rooms) {
        std::ifstream in(root / room / "CMakeLists.txt");
        std::string line;
        while (std::getline(in, line) && line.rfind("orvane_library(", 0) != 0) {}
        for (const auto& [to, unused] : rooms) {
            const std::string name = " orvane_" + to;
            for (size_t at = line.find(name); at != std::string::npos; at = line.find(name, at + 1)) {
                const size_t end = at + name.size();
                if (to != room && (end == line.size() || line[end] == ' ' || line[end] == ')'))
                    arrows.push_back({room, to, room + "/CMakeLists.txt: " + line});
            }
        }
    }
    return arrows;
}

std::string Lines(const std::vector<Arrow>& arrows) {
    std::string list;
    for (const Arrow& a : arrows) list += "\n  " + a.from + " -> " + a.to + ": " + a.where;
    return list;
}

// The arrows among the floor's rooms that lie on a circle: a room that
// reaches no other room left, or that none reaches, is taken off until none is.
std::vector<Arrow> FloorCircle(const std::vector<Arrow>& arrows) {
    std::set<std::string> left(kFloor.begin(), kFloor.end());
    for (bool taken = true; taken;) {
        taken = false;
        for (const std::string& room : std::set<std::string>(left)) {
            bool reaches = false, reached = false;
            for (const Arrow& a : arrows) {
                if (!left.count(a.from) || !left.count(a.to)) continue;
                reaches = reaches || a.from == room;
                reached = reached || a.to == room;
            }
            if (!reaches || !reached) left.erase(room), taken = true;
        }
    }
    std::vector<Arrow> circle;
    std::set<std::pair<std::string, std::string>> named;
    for (const Arrow& a : arrows)
        if (left.count(a.from) && left.count(a.to) && named.insert({a.from, a.to}).second) circle.push_back(a);
    return circle;
}

class RoomsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::is_regular_file(root_ / "app" / "CMakeLists.txt")) << "no source tree at " << root_;
    }
    const fs::path root_ = ORVANE3_SOURCE_DIR;
    const std::map<std::string, std::set<std::string>> rooms_ = RoomsBelow();
};

TEST_F(RoomsTest, EachIncludesAndLinksOnlyTheRoomsBelowIt) {
    for (const std::vector<Arrow>& arrows : {Includes(root_, rooms_), Links(root_, rooms_)}) {
        std::vector<Arrow> up;
        for (const Arrow& a : arrows)
            if (!rooms_.at(a.from).count(a.to)) up.push_back(a);
        EXPECT_TRUE(up.empty()) << "a room reaches a room above it:" << Lines(up);
    }
}

TEST_F(RoomsTest, TheScenesFloorRunsOneWay) {
    for (const std::vector<Arrow>& arrows : {Includes(root_, rooms_), Links(root_, rooms_)}) {
        const std::vector<Arrow> circle = FloorCircle(arrows);
        EXPECT_TRUE(circle.empty()) << "these rooms reach each other in a circle:" << Lines(circle);
    }
}

TEST_F(RoomsTest, NoTargetLinksInALinkGroup) {
    std::vector<std::string> found;
    for (auto it = fs::recursive_directory_iterator(root_); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && (name == "build" || name.front() == '.')) {
            it.disable_recursion_pending();
            continue;
        }
        if (name != "CMakeLists.txt") continue;
        std::ifstream in(it->path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
            if (line.find("--start-group") != std::string::npos)
                found.push_back(fs::relative(it->path(), root_).string() + ":" + std::to_string(number));
    }
    std::string list;
    for (const std::string& f : found) list += "\n  " + f;
    EXPECT_TRUE(found.empty()) << "a target links in a link group:" << list;
}

}  // namespace
