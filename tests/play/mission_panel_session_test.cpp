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
#include "tests/play/saved_game_script.h"
#include "tools/datakit/fixtures/audience_saves.h"
#include "tools/datakit/fixtures/save_image.h"
#include "tools/datakit/layouts.h"
#include "world/save_file.h"

namespace {

using namespace free_game;
using namespace saved_game;

constexpr int kFinishedSlot = 0, kUnfinishedSlot = 3, kNoMissionSlot = 4;  // the historical report saves
constexpr const char* kFarming = "开垦农田";                               // their mission
constexpr int kPages = 8;

// The screen captured as PREFIX0, then after each of n - 1 Returns as PREFIX1, ...
std::string CapturedPages(const std::string& prefix, int n) {
    std::string s = "capture " + prefix + "0.png\n";
    for (int i = 1; i < n; ++i) s += Key("0x0D", 1500) + "capture " + prefix + std::to_string(i) + ".png\n";
    return s;
}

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

// Before the lord: the slot's mission asked after (`asked`), the answer yes
// (Return on the box), the lord's words to the last (`last`, the merit lost or
// won); the window closed, the castle with an empty panel, the mission gone
// from the world and the merit moved by `sign`.
struct AudienceCase {
    const char* what;
    int slot;
    const char* asked;
    const char* last;
    int sign;
};
const AudienceCase kAudiences[] = {
    {"abandoned", kUnfinishedSlot, "要放弃这个任务吗？", "失去了100点功勋。", -1},
    {"reported", kFinishedSlot, "关于「开垦农田」的任务，", "点功勋。", +1},
};

TEST_F(MissionPanelSession, TheMissionLeavesThePanelWhenTheAudienceThatEndsItIsOver) {
    for (const AudienceCase& c : kAudiences) {
        SCOPED_TRACE(c.what);
        const uint32_t merit = MeritIn(c.slot);
        const std::optional<datakit::SaveTables> save =
            PlayAndSave(session_, BeforeTheLord(c.slot) + CapturedPages("p", kPages));
        ASSERT_TRUE(save);
        EXPECT_EQ(save->officers.Get(0, datakit::officer::kMissionKind), 255u);
        const uint32_t now = save->officers.Get(0, datakit::officer::kMerit);
        EXPECT_TRUE(c.sign < 0 ? now < merit : now > merit) << merit << " -> " << now;

        const int asked = PageSaying(session_, "p", kPages, c.asked);
        ASSERT_GE(asked, 0) << "the lord does not ask";
        EXPECT_TRUE(PanelShows(Shot(session_, "p" + std::to_string(asked)), kFarming));
        const int last = PageSaying(session_, "p", kPages, c.last);
        ASSERT_GE(last, 0) << "the merit is not told";
        ASSERT_LT(last + 1, kPages);
        const Rgb after = Shot(session_, "p" + std::to_string(last + 1));
        EXPECT_FALSE(InMessageBox(after, c.last));
        EXPECT_FALSE(PanelShows(after, kFarming));
        EXPECT_FALSE(PanelShows(after, "剩余"));
    }
}

// The historical story's first chapter from its save: out of the host's house
// into the town, where the story opens, and back to the host, 景定, found by
// his house's name in the list of the samurai residences. He hands the foot
// soldier the town's work; the narration that says so shows it in the panel.
TEST(MissionPanelStorySession, TheWorkTheStoryHandsOutShowsInThePanelAsItIsSaid) {
    PlaySession session;
    ASSERT_TRUE(WriteSaves(session, "story"));
    // The host's first greeting, out by the leave mark; the story's movie and its pages.
    const std::string toTown = LoadSlot(0) + PagesUntil("原来如此，以后同为一家，请多关照。") + BackToTown(88, 20) +
                               AwaitText("第一章", kMessageWindow) + PastPage("把本阵从银川城移到花原城");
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
