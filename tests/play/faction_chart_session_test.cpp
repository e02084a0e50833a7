// The faction screen as a player reaches it from the town: the generated
// "lords" save of the clan head loaded, the people's information button,
// "派系情报"; the chart shows its one leader's portrait and pie, and a click
// on him lists him first and his followers after him, by name.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/play/drawn_text.h"
#include "tests/play/free_game_script.h"
#include "tests/play/saved_game_script.h"
#include "tools/datakit/fixtures/save_image.h"
#include "tools/datakit/layouts.h"

namespace {

using namespace free_game;
using saved_game::LoadSlot;

constexpr int kDaimyoSlot = 2;
constexpr int kLeader = 33;  // the daimyo's chart: his one slot, the fourth

// The colours of a rectangle of a capture.
size_t Colours(const Rgb& shot, int x, int y, int w, int h) {
    std::set<uint32_t> seen;
    const std::vector<uint8_t> area = shot.Area(x, y, w, h);
    for (size_t i = 0; i + 2 < area.size(); i += 3) seen.insert(area[i] << 16 | area[i + 1] << 8 | area[i + 2]);
    return seen.size();
}

// True when the capture shows the GBK text at (x, y) in the font's glyphs,
// `scale` pixels a dot: every dot in one colour, the space between in none
// of it.
bool LargeTextAt(const Rgb& shot, const std::string& gbk, int x, int y, int scale) {
    const uint8_t* ink = nullptr;
    for (const platform::Glyph& g : GlyphsOf(gbk)) {
        for (int row = 0; row < 16 * scale; ++row)
            for (int col = 0; col < g.width * scale; ++col) {
                const uint8_t* p = &shot.bytes[((y + row) * shot.width + x + col) * 3];
                const bool dot = (g.rows[row / scale] >> (15 - col / scale)) & 1;
                if (dot && ink == nullptr) ink = p;
                if (ink != nullptr && (p[0] == ink[0] && p[1] == ink[1] && p[2] == ink[2]) != dot) return false;
            }
        x += g.width * scale;
    }
    return ink != nullptr;
}

std::string FullName(const datakit::SaveTables& save, uint32_t p) {
    return save.persons.GetText(p, datakit::person::kFamilyName) + save.persons.GetText(p, datakit::person::kGivenName);
}

TEST(FactionChartSession, TheDaimyosChartShowsHisFactionAndItsMembers) {
    PlaySession session;
    const std::string saves = std::string(SAVEKIT_PROGRAM) + " '" + session.Dir().string() + "' lords >/dev/null";
    ASSERT_EQ(std::system(saves.c_str()), 0);
    const datakit::SaveTables save = datakit::SplitSave(ReadSave(session, kDaimyoSlot));
    // The people's information button, its second row; then a click on the
    // leader's box, the right column's first.
    const std::string chart = Click(316, 36) + kDown + Key("0x0D", 1500) + "capture chart.png\n";
    // Out by the list's cancel button, the chart's and the menu's Escape.
    const std::string members = Click(540, 80, false, 1500) + "capture members.png\n" + Click(360, 356, false, 1000) +
                                Click(318, 452, false, 1000) + Key("0x1B", 1000);
    PlayResult run = session.Run(LoadSlot(kDaimyoSlot) + chart + members + kQuitToGameMenu + kEndProgram);
    EXPECT_EQ(run.exitCode, 0) << run.transcript;

    const Rgb shot = ReadPng(session.Dir() / "chart.png");
    ASSERT_EQ(shot.width, 640) << run.transcript;
    // His portrait at (464, 16); the other five boxes show the ground only.
    EXPECT_GT(Colours(shot, 464, 96, 160, 64), 6u);
    for (const auto& [x, y] : {std::pair{16, 16}, {16, 168}, {16, 320}, {464, 168}, {464, 320}})
        EXPECT_LE(Colours(shot, x, y + 80, 160, 64), 4u) << x << ", " << y;
    // The pie at (192, 112) cut from his picture, whole.
    EXPECT_GT(Colours(shot, 256, 176, 128, 128), 6u);
    // The daimyo's heading over it.
    EXPECT_TRUE(LargeTextAt(shot, "大名派系", 256, 44, 2));
    EXPECT_FALSE(LargeTextAt(shot, "家中派系", 256, 44, 2));

    const Rgb list = ReadPng(session.Dir() / "members.png");
    ASSERT_EQ(list.width, 640);
    // The member list at (216, 112): he first, then the clan's highest, its
    // province lords.
    EXPECT_TRUE(TextDrawnIn(list, FullName(save, kLeader), 222, 138, 6, 6));
    int lords = 0;
    for (uint32_t o = 1; o < datakit::kWorldOfficers; ++o)
        lords += save.officers.Get(o, datakit::officer::kFaction) == kLeader &&
                 (save.persons.Get(o, datakit::person::kStatus) & 0x1F) == 7;
    ASSERT_GE(lords, 1);
    for (uint32_t o = 1; o < datakit::kWorldOfficers; ++o) {
        if (save.officers.Get(o, datakit::officer::kFaction) == kLeader &&
            (save.persons.Get(o, datakit::person::kStatus) & 0x1F) == 7) {
            EXPECT_TRUE(TextDrawnIn(list, FullName(save, o), 222, 158, 6, 20 * lords)) << o;
        }
    }
}

}  // namespace
