// A writer renames the free story's heir and its castle town in a copy of
// the content folder, one line each (cast.txt and places.txt), and the first
// of the names the story gives holdings: the data kit writes the data set
// from that copy, the tables hold the new names, and a new free game draws
// them where the story and the map say them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/play/free_game_script.h"
#include "tools/datakit/content_file.h"
#include "tools/datakit/layouts.h"
#include "tools/datakit/table_image.h"

namespace {

namespace fs = std::filesystem;
using namespace free_game;

std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// Replaces the line of the file that starts with `start` by `line` (UTF-8).
bool Replace(const fs::path& file, const std::string& start, const std::string& line) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    bool found = false;
    for (std::string l; std::getline(in, l);) {
        if (!found && l.starts_with(start)) l = line, found = true;
        lines.push_back(l);
    }
    std::ofstream out(file);
    for (const std::string& l : lines) out << l << "\n";
    return found;
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The content folder copied, with the names renamed.
class RenamedContent {
public:
    RenamedContent() : dir_(fs::temp_directory_path() / ("orvane3-content-" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        fs::copy(datakit::ContentDir(), dir_, fs::copy_options::recursive);
    }
    ~RenamedContent() { fs::remove_all(dir_); }
    const fs::path& Dir() const { return dir_; }

private:
    fs::path dir_;
};

TEST(RenamedContentSession, APersonAndAHoldingRenamedInOnePlaceAreRenamedInTheGameAndTheStory) {
    RenamedContent content;
    ASSERT_TRUE(Replace(content.Dir() / "cast.txt", "free_heir ", U8(u8"free_heir 竹弥")));
    ASSERT_TRUE(Replace(content.Dir() / "places.txt", "holding 96 ", U8(u8"holding 96 苍崎")));
    ASSERT_TRUE(
        Replace(content.Dir() / "places.txt", "story_holding ", U8(u8"story_holding 稻叶山 长滨 安土 大阪 京都二条")));
    setenv(datakit::kContentDirVariable, content.Dir().c_str(), 1);
    PlaySession session;  // its data set written by the data kit from the copy
    unsetenv(datakit::kContentDirVariable);

    // The tables: the heir and the castle town by their new names.
    datakit::TableImage persons(datakit::kPersonKind), holdings(datakit::kHoldingKind);
    const std::string people = Bytes(session.Dir() / "FPEDATA.DAT"), places = Bytes(session.Dir() / "FCADATA.DAT");
    persons.bytes().assign(people.begin(), people.end());
    holdings.bytes().assign(places.begin(), places.end());
    ASSERT_TRUE(persons.Ok() && holdings.Ok());
    EXPECT_EQ(persons.GetText(datakit::kHeirMode1, datakit::person::kGivenName), "竹弥");
    EXPECT_EQ(holdings.GetText(96, datakit::holding::kName), "苍崎");
    // The messages name them so; the old names are gone from every one, and
    // the names the story gives holdings begin with the new one.
    const std::string messages = Bytes(session.Dir() / "MESSAGE.DAT");
    EXPECT_NE(messages.find("苍崎城"), std::string::npos);
    EXPECT_NE(messages.find("霞谷竹弥"), std::string::npos);
    EXPECT_EQ(messages.find("龙崎"), std::string::npos);
    EXPECT_EQ(messages.find("松弥"), std::string::npos);
    EXPECT_NE(messages.find("稻叶山n长滨n"), std::string::npos);

    // Played: the opening's page names the castle town, the map's question
    // to enter it too, and the young samurai of the fight his house and name.
    const datakit::Country& country = datakit::CountryOf(datakit::kDefaultSeed);
    const int tx = country.holding_x[96], ty = country.holding_y[96];
    const std::string opening = kToNewGame + ChooseScenario(1) + EnterName(U8(u8"织田"), U8(u8"信长")) +
                                ChooseType("英雄型") + AwaitText("第一章", kMessageWindow) +
                                PagesUntil("南边不远就是苍崎城") + "capture opening.png\n" +
                                PastPage("（空有一身本事", 2500);
    const std::string toTown =
        Click(PixelX(tx), PixelY(ty)) + YesTo("要回城吗？") + PagesUntil("要进入苍崎", 30, 1500) + Key("0x0D", 3000);
    const std::string fight = PagesUntil("在下霞谷竹弥") + "capture fight.png\n";
    PlayResult run = session.Run(opening + toTown + fight + "close\nanswer yes\n");
    EXPECT_EQ(run.exitCode, 0) << run.Stops() << run.transcript;
    EXPECT_EQ(run.Stops(), "");
}

}  // namespace
