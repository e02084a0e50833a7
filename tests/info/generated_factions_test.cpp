// The generated world's factions of the player's clan, in both scenarios
// and the "lords" saves: the chart's fixed leaders head them and every
// other retainer follows one of them, so the faction screen draws the
// leaders' portraits, the wedges of their factions and their member lists
// as the person lists name them.
#include <string>
#include <vector>

#include "info/faction_chart.h"
#include "info/info_services.h"
#include "info/person_detail.h"
#include "info/work_lists.h"
#include "tests/info/info_fixture.h"
#include "tests/lord/generated_world.h"
#include "tools/datakit/data_set.h"
#include "tools/datakit/fixtures/save_image.h"
#include "tools/datakit/fixtures/save_sets.h"
#include "tools/datakit/pictures_info.h"
#include "world/save_file.h"

namespace {

constexpr uint32_t N = kNoSlotLeader;

enum class World { kHistorical, kFree, kFreeHeirChapter, kLord, kProvinceLord, kDaimyo };

struct Portrait {
    int x, y, picture;
};

struct Case {
    const char* name;
    World world;
    uint32_t leaders[kFactionSlots];  // the chart's slot leaders
    std::vector<Portrait> portraits;  // where the chart draws them
    std::vector<int> wedges;          // the pie's slots shown
    uint32_t alone;                   // a retainer who follows nobody
};

class GeneratedFactions : public InfoTest {
protected:
    void TearDown() override {
        theFactionChartWindow.Close();
        thePersonDetailWindow.Close();
        InfoTest::TearDown();
    }

    void Install(World world) {
        if (world >= World::kLord) {
            std::string error;
            ASSERT_TRUE(datakit::WriteWorldFiles(".", &error)) << error;
            ASSERT_TRUE(
                datakit::WriteSaveSlots(".", datakit::FindSaveSet("lords")->images(datakit::kDefaultSeed), &error))
                << error;
            ASSERT_EQ(ReadSaveFile(uint32_t(world) - uint32_t(World::kLord)), SaveStatus::kOk);
            return;
        }
        InstallGeneratedWorld(world == World::kHistorical ? 0 : 1);
        GameStateSetChapter(0);
        if (world != World::kFreeHeirChapter) return;
        // The free story's heir chapter: the player a province lord of the
        // house, the lord stood down for his son.
        const uint32_t clan = OfficerGetClan(datakit::kLordMode1);
        GameStateSetChapter(5);
        OfficerSetClan(0, clan);
        PersonSetRank(0, 7);
        PersonSetRank(datakit::kLordMode1, RANK_ELDER);
        ClanSetHead(clan, datakit::kHeirMode1);
        PersonSetRank(datakit::kHeirMode1, RANK_DAIMYO);
    }

    // The pie's slots whose leader's picture shows in the pie: pixels that
    // are that picture's and neither another's nor the ground's.
    std::vector<int> WedgesShown() const {
        const int first = PersonGetRank(0) == RANK_DAIMYO ? 196 : 190;
        std::vector<datakit::Picture> pies;
        for (int s = 0; s < kFactionSlots; ++s) pies.push_back(datakit::FactionPiePicture(first + s));
        datakit::Picture ground;
        datakit::InfoPicture(681, &ground);
        std::vector<int> shown;
        for (int s = 0; s < kFactionSlots; ++s) {
            int own = 0;
            for (int y = 0; y < kPieSide; y += 2)
                for (int x = 0; x < kPieSide; x += 2) {
                    const auto at = [&](const datakit::Picture& p) { return p.pixels[size_t(y * kPieSide + x)]; };
                    const uint8_t p = at(pies[size_t(s)]);
                    bool mine =
                        p != 0 && Pixel(192 + x, 112 + y) == p && ground.pixels[size_t((112 + y) * 640 + 192 + x)] != p;
                    for (int t = 0; t < kFactionSlots && mine; ++t) mine = t == s || at(pies[size_t(t)]) != p;
                    own += mine;
                }
            if (own > 0) shown.push_back(s);
        }
        return shown;
    }
};

TEST_F(GeneratedFactions, TheChartsLeadersHeadTheClansFactionsAndAreDrawn) {
    const Case cases[] = {
        // The player, a foot soldier, leads a faction but is not drawn in
        // the first chapter; 23 serves another house.
        {"historical",
         World::kHistorical,
         {0, N, 8, 3, 4, 5},
         {{16, 16, 665}, {464, 16, 662}, {464, 168, 663}, {464, 320, 664}},
         {0, 1, 2, 3, 5},
         datakit::kHostMode0},
        // No factions while the lord heads his house.
        {"free", World::kFree, {N, N, N, N, N, N}, {}, {}, N},
        // 14 commands a castle of another clan; the player follows his lord.
        {"free, the heir's chapter",
         World::kFreeHeirChapter,
         {N, 23, 8, 3, 4, 5},
         {{16, 16, 666}, {16, 168, 665}, {464, 16, 662}, {464, 168, 663}, {464, 320, 664}},
         {0, 1, 2, 3, 4},
         N},
        // A lord above rank 5 has the risen portrait.
        {"lords 0",
         World::kLord,
         {0, N, 8, 3, 4, 5},
         {{16, 16, 670}, {16, 168, 665}, {464, 16, 662}, {464, 168, 663}, {464, 320, 664}},
         {0, 1, 2, 3, 5},
         N},
        {"lords 1",
         World::kProvinceLord,
         {0, N, 8, 3, 4, 5},
         {{16, 16, 670}, {16, 168, 665}, {464, 16, 662}, {464, 168, 663}, {464, 320, 664}},
         {0, 1, 2, 3, 5},
         N},
        // The daimyo's chart: 1 is no officer, 33 leads the clan.
        {"lords 2", World::kDaimyo, {N, N, N, 33, N, N}, {{464, 16, 667}}, {0}, N},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearedWorld().Reset();
        Install(c.world);
        theFactionChartWindow.Open(0, 0);
        std::vector<uint32_t> leaders;
        for (int i = 0; i < kFactionSlots; ++i) leaders.push_back(theFactionChartWindow.GetSlotLeader(i));
        EXPECT_EQ(leaders, std::vector<uint32_t>(c.leaders, c.leaders + kFactionSlots));
        // The person lists name no faction the chart leaves out.
        const uint32_t clan = OfficerGetClan(0);
        for (uint32_t o = 0; o < OFFICER_COUNT; ++o) {
            if (OfficerGetClan(o) != clan || o == c.alone || PersonGetRank(o) == 0 || PersonGetRank(o) > 7) continue;
            const uint32_t leader = FactionLeaderOf(o);
            bool charted = false;
            for (uint32_t l : leaders) charted = charted || l == leader;
            EXPECT_TRUE(charted) << o << " follows " << leader;
        }
        // The portraits, below their plates, pixel for pixel.
        Repaint(theFactionChartWindow);
        for (const Portrait& p : c.portraits) {
            datakit::Picture picture;
            ASSERT_TRUE(datakit::InfoPicture(p.picture, &picture));
            EXPECT_EQ(Area(p.x, p.y + 80, 160, 64),
                      std::vector<uint8_t>(picture.pixels.begin() + 80 * 160, picture.pixels.end()))
                << p.picture;
        }
        EXPECT_EQ(WedgesShown(), c.wedges);
        theFactionChartWindow.Close();
    }
}

// A click on the daimyo's one faction lists its leader first and every
// retainer of the clan after him, by rank.
TEST_F(GeneratedFactions, TheDaimyosFactionListsTheWholeClan) {
    Install(World::kDaimyo);
    dialog_script::Start();
    dialog_script::AnswerRow(3);  // 33's slot
    dialog_script::AnswerCancel();
    dialog_script::AnswerCancel();
    ShowFactionInfo();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    uint32_t retainers = 0;
    for (uint32_t o = 1; o < OFFICER_COUNT; ++o) {
        const uint32_t rank = PersonGetRank(o);
        retainers += OfficerGetClan(o) == OfficerGetClan(0) && rank >= 1 && rank <= 7 && o != 33;
    }
    const uint16_t* ids = HoldingListArea();
    EXPECT_EQ(ids[0], 33u);
    EXPECT_EQ(LoggedTextAt(8, 28)->text, PersonGetFullName(33));
    for (uint32_t i = 1; i < 10 && i <= retainers; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(OfficerGetFactionLeader(ids[i]), 33u);
        if (i > 1) EXPECT_GE(PersonGetRank(ids[i - 1]), PersonGetRank(ids[i]));
        ASSERT_NE(LoggedTextAt(8, 28 + 20 * int(i)), nullptr);
        EXPECT_EQ(LoggedTextAt(8, 28 + 20 * int(i))->text, PersonGetFullName(ids[i]));
    }
    EXPECT_GE(retainers, 10u);
}

}  // namespace
