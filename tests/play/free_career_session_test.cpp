// The free story's career, headless on the generated data set, from the
// name entry: the masterless warrior named by the player walks into the
// castle town next to his start, is drawn into the fight, accepts the lord's
// son's invitation and takes service at the audience; the next day, waiting
// on the map, the second chapter begins. A later leg starts from the story's
// own save of a chapter. The saves taken on the way tell what the world
// became and what the save list shows of him.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/play/free_game_script.h"
#include "world/save_file.h"

namespace {

using namespace free_game;

constexpr uint32_t kPersonSize = 22, kOfficerSize = 25;
constexpr uint32_t kRyuzaki = 96;  // the lord's castle town, one cell south of the start

std::string Text(const std::vector<uint8_t>& file, size_t at) { return reinterpret_cast<const char*>(&file[at]); }
uint32_t RankOf(const std::vector<uint8_t>& save, uint32_t p) {
    return save[SAVE_OFF_PERSONS + kPersonSize * p + 18] & 0x1F;
}
uint32_t ClanOf(const std::vector<uint8_t>& save, uint32_t o) { return save[SAVE_OFF_OFFICERS + kOfficerSize * o + 4]; }
// What the save list reads of a slot: chapter, sub-chapter and the name.
void ExpectSlot(const std::vector<uint8_t>& save, uint32_t chapter) {
    const uint8_t* game = &save[SAVE_OFF_GAME_STATE];
    EXPECT_EQ(game[15], 1);  // the free scenario
    EXPECT_EQ(game[8], chapter);
    EXPECT_EQ(game[9], 0);
    EXPECT_EQ(Text(save, SAVE_OFF_PLAYER_STATE + 28), "\xD6\xAF\xCC\xEF");  // 织田
    EXPECT_EQ(Text(save, SAVE_OFF_PLAYER_STATE + 21), "\xD0\xC5\xB3\xA4");  // 信长
}

TEST(FreeCareerSession, TheNamedRoninTakesServiceAndTheSecondChapterBegins) {
    const datakit::Country& country = datakit::CountryOf(datakit::kDefaultSeed);
    const int tx = country.holding_x[kRyuzaki], ty = country.holding_y[kRyuzaki];
    ASSERT_EQ(tx, kStartX);
    ASSERT_EQ(ty, kStartY + 1);
    const datakit::StaticWorld world = datakit::GenerateStaticWorld();
    const datakit::ScenarioWorld free = datakit::GenerateScenario(1);
    const uint32_t layout = free.holdings.Get(kRyuzaki, datakit::holding::kTownLayout);
    int buttons = 0;
    for (uint32_t i = 0; i < 10; ++i)
        buttons += world.town_layouts.GetByte(layout, datakit::town_layout::kFacilities, i) < 18;
    const uint32_t lordsClan = free.officers.Get(datakit::kLordMode1, datakit::officer::kClan);

    PlaySession session;
    // To the castle town and in: the march question, the day, "要进入…吗？" yes.
    const std::string toTown = Click(PixelX(tx), PixelY(ty)) + kYes + "wait 12000\n" + kYes + "wait 3000\n";
    // The fight in the castle town: eight pages, the son's invitation (yes),
    // the audience: six pages.
    std::string scenes;
    for (int page = 0; page < 8; ++page) scenes += kYes;
    scenes += kYes;
    for (int page = 0; page < 6; ++page) scenes += kYes;
    // Out by "出城", then "在那里待命": its question's page, the days the number
    // box offers: the next day begins, and the new chapter's title is a page of its own.
    const std::string leave = Click(44, 24 * buttons + 12, false, 3000);
    const std::string wait = Click(60, 36) + kYes + kYes + "wait 5000\n" + kYes + "wait 3000\n";
    PlayResult run = session.Run(StartFreeGame() + SaveTo(0) + toTown + scenes + SaveTo(1, 620, 460) + leave + wait +
                                 SaveTo(2) + kQuitToGameMenu + kEndProgram);
    EXPECT_EQ(run.exitCode, 0) << run.transcript;

    // At the start he is his own man: nobody's retainer, his own name.
    const std::vector<uint8_t> start = ReadSave(session, 0);
    ASSERT_EQ(start.size(), SAVE_FILE_SIZE) << run.transcript;
    ExpectSlot(start, 0);
    EXPECT_EQ(RankOf(start, 0), 0u);
    EXPECT_EQ(ClanOf(start, 0), 255u);

    // In the castle town after the audience: a foot soldier of the lord's clan.
    const std::vector<uint8_t> served = ReadSave(session, 1);
    ASSERT_EQ(served.size(), SAVE_FILE_SIZE) << run.transcript;
    ExpectSlot(served, 0);
    EXPECT_EQ(served[SAVE_OFF_GAME_STATE + 11], 21);  // the castle town
    EXPECT_EQ(served[SAVE_OFF_GAME_STATE + 6], kRyuzaki);
    EXPECT_EQ(RankOf(served, 0), 1u);
    EXPECT_EQ(ClanOf(served, 0), lordsClan);
    EXPECT_EQ(served[SAVE_OFF_ARMIES + 2], lordsClan);  // his party goes as his lord's

    // The next day the second chapter, "霞谷家的人们", has begun.
    const std::vector<uint8_t> next = ReadSave(session, 2);
    ASSERT_EQ(next.size(), SAVE_FILE_SIZE) << run.transcript;
    ExpectSlot(next, 1);
    EXPECT_EQ(next[SAVE_OFF_GAME_STATE + 11], 22);  // the map
    EXPECT_EQ(RankOf(next, 0), 1u);
}

// A later leg from the story's own saves: the game menu loads the save at
// the start of chapter 4 (the lord saved in time); out on the map and into
// the castle town again, the triumphant return is played and rewards him.
TEST(FreeCareerSession, TheTriumphantReturnPlaysFromItsStorySave) {
    const datakit::StaticWorld world = datakit::GenerateStaticWorld();
    const datakit::ScenarioWorld free = datakit::GenerateScenario(1);
    const uint32_t layout = free.holdings.Get(kRyuzaki, datakit::holding::kTownLayout);
    int buttons = 0;
    for (uint32_t i = 0; i < 10; ++i)
        buttons += world.town_layouts.GetByte(layout, datakit::town_layout::kFacilities, i) < 18;

    PlaySession session;
    const std::string saves = std::string(DATAKIT_PROGRAM) + " saves '" + session.Dir().string() + "' free_story";
    ASSERT_EQ(std::system((saves + " >/dev/null").c_str()), 0);
    constexpr int kTriumph = 4;
    const std::vector<uint8_t> before = ReadSave(session, kTriumph);
    ASSERT_EQ(before.size(), SAVE_FILE_SIZE);
    // The title, the game menu's "读取进度", the slot, yes; out by "出城";
    // the party's cell, "要进入…吗？" yes; the scene's three pages.
    const std::string toMenu = "wait 1000\nkey 0x20\nwait 1500\nkey 0x0D\nwait 1500\n";
    const std::string load = kDown + Key("0x0D", 800) + Click(160, 140 + 20 * kTriumph) + Key("0x0D", 2500);
    const std::string back = Click(44, 24 * buttons + 12, false, 3000) + Click(328, 248) + kYes + "wait 3000\n";
    const std::string scene = kYes + kYes + kYes;
    PlayResult run = session.Run(toMenu + load + back + scene + SaveTo(0, 620, 460) + kQuitToGameMenu + kEndProgram);
    EXPECT_EQ(run.exitCode, 0) << run.transcript;

    const std::vector<uint8_t> after = ReadSave(session, 0);
    ASSERT_EQ(after.size(), SAVE_FILE_SIZE) << run.transcript;
    const uint8_t* game = &after[SAVE_OFF_GAME_STATE];
    EXPECT_EQ(game[8], 4);  // still the chapter "凯旋～清洲会议"
    EXPECT_EQ(game[9], 0);
    EXPECT_EQ(game[11], 21);
    EXPECT_EQ(game[6], kRyuzaki);
    // Story value 80 (two bits, sixteen a word): the return is played.
    constexpr uint32_t kValue = 80, kStoryValues = 167;
    EXPECT_EQ(game[kStoryValues + kValue / 16 * 4 + kValue % 16 / 4] >> 2 * (kValue % 4) & 3, 1);
    auto merit = [](const std::vector<uint8_t>& save) {
        const size_t at = SAVE_OFF_OFFICERS + 15;
        return save[at] | save[at + 1] << 8;
    };
    EXPECT_EQ(merit(after), merit(before) + 300);
    EXPECT_EQ(RankOf(after, 0), 4u);
}

}  // namespace
