// The mission panel of the status bar, headless on the generated data set:
// it shows the mission the player holds at every moment. Before the lord the
// panel empties as soon as the audience that ends the mission is over, when
// he abandons it and when he reports it; in the host's house the panel shows
// the work the story hands him while its narration says so.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/play/drawn_place.h"
#include "tests/play/free_game_script.h"
#include "tools/datakit/audience_saves.h"
#include "tools/datakit/layouts.h"
#include "tools/datakit/save_image.h"
#include "world/save_file.h"

namespace {

using namespace free_game;

constexpr int kFinishedSlot = 0, kUnfinishedSlot = 3, kNoMissionSlot = 4;  // the historical report saves
constexpr const char* kFarming = "开垦农田";                               // their mission
constexpr int kPages = 8;

bool WriteSaves(const PlaySession& session, const char* set) {
    const std::string command = std::string(DATAKIT_PROGRAM) + " saves '" + session.Dir().string() + "' " + set;
    return std::system((command + " >/dev/null").c_str()) == 0;
}

// From the title: the game menu, "读取进度", the slot, yes.
std::string LoadSlot(int slot) {
    return "wait 1000\nkey 0x20\nwait 1500\nkey 0x0D\nwait 1500\n" + kDown + Key("0x0D", 800) +
           Click(160, 140 + 20 * slot) + Key("0x0D", 3000);
}

// The screen captured as PREFIX0, then after each of n - 1 Returns as PREFIX1, ...
std::string CapturedPages(const std::string& prefix, int n) {
    std::string s = "capture " + prefix + "0.png\n";
    for (int i = 1; i < n; ++i) s += Key("0x0D", 1500) + "capture " + prefix + std::to_string(i) + ".png\n";
    return s;
}

// The window's close button and yes to the question: the program ends where it stands.
const std::string kClose = "wait 500\nclose\nanswer yes\nwait 2000\n";

Rgb Shot(const PlaySession& session, const std::string& name) { return ReadPng(session.Dir() / (name + ".png")); }

// The mission box under the status bar.
bool PanelShows(const Rgb& shot, const std::string& text) { return TextDrawnIn(shot, text, 540, 50, 100, 30); }

// The first of the captures PREFIX0.. that says the text in the message box; -1 when none.
int PageSaying(const PlaySession& session, const std::string& prefix, int n, const std::string& text) {
    for (int i = 0; i < n; ++i)
        if (InMessageBox(Shot(session, prefix + std::to_string(i)), text)) return i;
    return -1;
}

// Plays the script, saves in slot 9 and quits: the save's tables, or none.
std::optional<datakit::SaveTables> PlayAndSave(const PlaySession& session, const std::string& script) {
    const PlayResult run = session.Run(script + SaveTo(9, 620, 460) + kQuitToGameMenu + kEndProgram);
    EXPECT_EQ(run.exitCode, 0) << run.transcript;
    const std::vector<uint8_t> image = ReadSave(session, 9);
    if (image.size() != SAVE_FILE_SIZE) {
        ADD_FAILURE() << "no save taken\n" << run.transcript;
        return std::nullopt;
    }
    return datakit::SplitSave(image);
}

class MissionPanelSession : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(WriteSaves(session_, "reports"));
        // The town of the report saves as the player sees it; its castle button.
        const PlayResult run = session_.Run(LoadSlot(kNoMissionSlot) + "capture town.png\n" + kClose);
        ASSERT_EQ(run.exitCode, 0) << run.transcript;
        const std::optional<DrawnPlace> castle = FindDrawn(Shot(session_, "town"), "城", 0, 0, 88, 24);
        ASSERT_TRUE(castle) << "no castle button drawn";
        toCastle_ = ClickOn(*castle, 3000);
    }

    // The slot loaded, the work offered in the town declined, to the castle.
    std::string BeforeTheLord(int slot) const { return LoadSlot(slot) + Key("0x1B", 1500) + toCastle_; }

    uint32_t MeritIn(int slot) const {
        return datakit::SplitSave(ReadSave(session_, slot)).officers.Get(0, datakit::officer::kMerit);
    }

    PlaySession session_;
    std::string toCastle_;
};

TEST_F(MissionPanelSession, TheAbandonedMissionLeavesThePanelWhenTheLordHasSpoken) {
    const uint32_t merit = MeritIn(kUnfinishedSlot);
    // The lord asks whether he gives the mission up; yes (Return on the box), and the lord's words.
    const std::optional<datakit::SaveTables> save =
        PlayAndSave(session_, BeforeTheLord(kUnfinishedSlot) + CapturedPages("p", kPages));
    ASSERT_TRUE(save);
    EXPECT_EQ(save->officers.Get(0, datakit::officer::kMissionKind), 255u);
    EXPECT_LT(save->officers.Get(0, datakit::officer::kMerit), merit);

    const int ask = PageSaying(session_, "p", kPages, "要放弃这个任务吗？");
    ASSERT_GE(ask, 0) << "the lord does not ask";
    EXPECT_TRUE(PanelShows(Shot(session_, "p" + std::to_string(ask)), kFarming));
    const int loss = PageSaying(session_, "p", kPages, "失去了100点功勋。");
    ASSERT_GE(loss, 0) << "the loss is not told";
    ASSERT_LT(loss + 1, kPages);
    // The window closed: the castle with an empty panel.
    const Rgb after = Shot(session_, "p" + std::to_string(loss + 1));
    EXPECT_FALSE(InMessageBox(after, "失去了100点功勋。"));
    EXPECT_FALSE(PanelShows(after, kFarming));
    EXPECT_FALSE(PanelShows(after, "剩余"));
}

TEST_F(MissionPanelSession, TheReportedMissionLeavesThePanelWhenTheReportIsOver) {
    const uint32_t merit = MeritIn(kFinishedSlot);
    // The offer to report, yes, the lord's verdict and the merit.
    const std::optional<datakit::SaveTables> save =
        PlayAndSave(session_, BeforeTheLord(kFinishedSlot) + CapturedPages("p", kPages));
    ASSERT_TRUE(save);
    EXPECT_EQ(save->officers.Get(0, datakit::officer::kMissionKind), 255u);
    EXPECT_GT(save->officers.Get(0, datakit::officer::kMerit), merit);

    const int offer = PageSaying(session_, "p", kPages, "关于「开垦农田」的任务，");
    ASSERT_GE(offer, 0) << "no report offered";
    EXPECT_TRUE(PanelShows(Shot(session_, "p" + std::to_string(offer)), kFarming));
    int merited = -1;
    for (int i = 0; i < kPages && merited < 0; ++i)
        if (TextDrawnIn(Shot(session_, "p" + std::to_string(i)), "点功勋。", 156, 372, 330, 90)) merited = i;
    ASSERT_GE(merited, 0) << "the merit is not told";
    ASSERT_LT(merited + 1, kPages);
    const Rgb after = Shot(session_, "p" + std::to_string(merited + 1));
    EXPECT_FALSE(PanelShows(after, kFarming));
    EXPECT_FALSE(PanelShows(after, "剩余"));
}

// The historical story's first chapter from its save: out of the host's house
// into the town, where the story opens, and back to the host, 景定, found by
// his house's name in the list of the samurai residences. He hands the foot
// soldier the town's work; the narration that says so shows it in the panel.
TEST(MissionPanelStorySession, TheWorkTheStoryHandsOutShowsInThePanelAsItIsSaid) {
    PlaySession session;
    ASSERT_TRUE(WriteSaves(session, "story"));
    const std::string toTown = LoadSlot(0) + Key("0x0D", 600) + Key("0x0D", 600) + Key("0x0D", 600) +
                               Click(88, 20, false, 2000) + "wait 20000\n" + Key("0x0D", 600) + Key("0x0D", 600) +
                               Key("0x0D", 600) + Key("0x0D", 600) + Key("0x0D", 600) + Key("0x0D", 600);
    PlayResult run = session.Run(toTown + "capture town.png\n" + kClose);
    ASSERT_EQ(run.exitCode, 0) << run.transcript;
    const std::optional<DrawnPlace> residences = FindDrawn(Shot(session, "town"), "武家宅邸", 0, 0, 88, 264);
    ASSERT_TRUE(residences) << "no button of the samurai residences drawn";

    run = session.Run(toTown + ClickOn(*residences, 1500) + "capture list.png\n" + kClose);
    ASSERT_EQ(run.exitCode, 0) << run.transcript;
    const std::optional<DrawnPlace> host = FindDrawn(Shot(session, "list"), "高木景定宅", 60, 80, 200, 300);
    ASSERT_TRUE(host) << "景定's house is not listed";

    const std::optional<datakit::SaveTables> save =
        PlayAndSave(session, toTown + ClickOn(*residences, 1500) + ClickOn(*host, 2000) + CapturedPages("p", 5));
    ASSERT_TRUE(save);
    EXPECT_EQ(save->officers.Get(0, datakit::officer::kMissionKind), 13u);

    EXPECT_FALSE(PanelShows(Shot(session, "p0"), "振兴商业"));
    const int handed = PageSaying(session, "p", 5, "接到了差事「振兴商业」。");
    ASSERT_GE(handed, 0) << "the work is not handed out";
    EXPECT_TRUE(PanelShows(Shot(session, "p" + std::to_string(handed)), "振兴商业"));
}

}  // namespace
