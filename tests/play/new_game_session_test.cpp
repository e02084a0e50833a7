// Whole games from the title, headless on the generated data set: a new game
// of each scenario with its names and character type, the start scene, a
// save, a load from the game menu, the quit to the game menu and out. What
// the world became is read from the save files the sessions leave.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/play/play_session.h"

namespace {

// Save file layout: the tag, then the game state at 15, the player block at
// 222 and the armies at 15120.
constexpr size_t kSaveSize = 32398;
constexpr size_t kGameState = 15;
constexpr size_t kPlayer = 222;
constexpr size_t kArmies = 15120;

std::vector<uint8_t> ReadSave(const PlaySession& session, int slot) {
    std::ifstream in(session.Dir() / ("R8SAVE_" + std::to_string(slot) + ".DAT"), std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Text(const std::vector<uint8_t>& file, size_t at) {
    return std::string(reinterpret_cast<const char*>(&file[at]));
}

// Script pieces: the opening movie skipped, the title left, "新游戏" chosen.
const std::string kToNewGame = "wait 1000\nkey 0x20\nwait 1500\nkey 0x0D\nwait 1500\nkey 0x0D\nwait 1500\n";

std::string Click(int x, int y, bool right = false) {
    const std::string r = right ? " right" : "";
    return "move " + std::to_string(x) + " " + std::to_string(y) + "\nwait 300\npress " + std::to_string(x) + " " +
           std::to_string(y) + r + "\nwait 50\nrelease" + r + "\nwait 800\n";
}
std::string Key(const char* code, int wait = 500) {
    return std::string("key ") + code + "\nwait " + std::to_string(wait) + "\n";
}
const std::string kYes = Key("0x0D", 1500);  // Return answers yes and ends a page
const std::string kDown = "key 0x28\nwait 100\n";

// From a start scene: the right button's general menu, "记录", "保存", the
// slot's row, yes, past "存档完毕", then back out of the slot window and the
// two menus.
std::string SaveTo(int slot) {
    return Click(300, 300, true) + kDown + Key("0x0D") + Key("0x0D", 800) + Click(160, 140 + 20 * slot) + kYes +
           Key("0x0D", 800) + Click(300, 300, true) + Key("0x1B") + Key("0x1B", 1500);
}
// From a start scene: "结束" and yes, back in the game menu.
const std::string kQuitToGameMenu =
    Click(300, 300, true) + kDown + kDown + kDown + Key("0x0D", 800) + Key("0x0D", 2500);
// From the game menu: "读取进度", the slot's row, yes.
std::string LoadFrom(int slot) { return kDown + Key("0x0D", 800) + Click(160, 140 + 20 * slot) + Key("0x0D", 2500); }
// From the game menu: "结束游戏".
const std::string kEndProgram = kDown + kDown + kDown + Key("0x0D", 1000);

TEST(NewGameSession, HistoricalGameIsSavedLoadedAndEnded) {
    PlaySession session;
    // The first scenario, yes; the third type "迷糊型", yes; the start scene.
    const std::string start = Click(170, 200) + kYes + kDown + kDown + Key("0x0D", 800) + Key("0x0D", 2500);
    // The host's greeting: a few pages, each ended by Return.
    const std::string greeting = kYes + kYes + kYes + kYes;
    PlayResult run = session.Run(kToNewGame + start + greeting + SaveTo(0) + kQuitToGameMenu + LoadFrom(0) + greeting +
                                 SaveTo(1) + kQuitToGameMenu + kEndProgram);
    EXPECT_EQ(run.exitCode, 0) << run.transcript;
    EXPECT_EQ(run.CountOf("message box"), 0) << run.transcript;

    const std::vector<uint8_t> first = ReadSave(session, 0);
    ASSERT_EQ(first.size(), kSaveSize);
    EXPECT_EQ(std::string(first.begin(), first.begin() + 15), "R8SAVE_PASSWORD");
    EXPECT_EQ(first[kGameState + 15], 0);                              // mode
    EXPECT_EQ(first[kGameState + 11], 6);                              // scene: the samurai residence
    EXPECT_EQ(first[kGameState + 7], 6);                               // place
    EXPECT_EQ(first[kGameState + 0], 0);                               // 1560
    EXPECT_EQ(first[kGameState + 1], 7);                               // the eighth month
    EXPECT_EQ(first[kGameState + 6], 101);                             // the start town
    EXPECT_EQ(Text(first, kPlayer + 21), "\xCE\xAD\xD6\xAE\xD6\xFA");  // 苇之助
    EXPECT_EQ(Text(first, kPlayer + 28), "");
    EXPECT_EQ(first[kGameState + 20] & 0x1F, 0x1F);  // the title switched every setting on
    EXPECT_EQ(first[kArmies + 0], 255);              // the player's party is not on the map

    // The game loaded from the game menu is the game saved: the second save
    // differs from the first only in the play minutes.
    const std::vector<uint8_t> second = ReadSave(session, 1);
    ASSERT_EQ(second.size(), kSaveSize);
    for (size_t i = 0; i < kSaveSize; ++i) {
        if (i == kGameState + 121 || i == kGameState + 122) continue;
        ASSERT_EQ(first[i], second[i]) << "byte " << i;
    }
    EXPECT_GE(second[kGameState + 121] | second[kGameState + 122] << 8,
              first[kGameState + 121] | first[kGameState + 122] << 8);
}

TEST(NewGameSession, FreeGameStartsOnTheMapWithTheCharacterAsNamed) {
    PlaySession session;
    // The second scenario, yes; in the name window the family name "织田" and
    // the given name "信长" typed, "决定", yes; "英雄型", yes.
    const std::string names = Click(240, 292) + reinterpret_cast<const char*>(u8"text 织田\n") + Key("0x0D", 800) +
                              Click(352, 292) + reinterpret_cast<const char*>(u8"text 信长\n") + Key("0x0D", 800);
    const std::string start = Click(470, 200) + kYes + names + Click(352, 328) + kYes + kDown + Key("0x0D", 800) +
                              Key("0x0D", 2500) + "wait 3000\n" + kYes + kYes + kYes +
                              kYes;  // the story's opening: its movie and four pages
    PlayResult run = session.Run(kToNewGame + start + SaveTo(2) + kQuitToGameMenu + kEndProgram);
    EXPECT_EQ(run.exitCode, 0) << run.transcript;

    const std::vector<uint8_t> save = ReadSave(session, 2);
    ASSERT_EQ(save.size(), kSaveSize);
    EXPECT_EQ(save[kGameState + 15], 1);   // mode
    EXPECT_EQ(save[kGameState + 11], 22);  // scene: the map
    EXPECT_EQ(save[kGameState + 0], 16);   // 1576
    EXPECT_EQ(save[kGameState + 1], 11);
    EXPECT_EQ(save[kGameState + 2], 19);
    EXPECT_EQ(save[kGameState + 6], 255);                     // in no town
    EXPECT_EQ(Text(save, kPlayer + 28), "\xD6\xAF\xCC\xEF");  // 织田
    EXPECT_EQ(Text(save, kPlayer + 21), "\xD0\xC5\xB3\xA4");  // 信长
    EXPECT_EQ(save[kArmies + 0], 6);                          // army 0 waits
    EXPECT_EQ(save[kArmies + 8], 0);                          // led by the player
    EXPECT_EQ(save[kArmies + 15], 66);
    EXPECT_EQ(save[kArmies + 16], 40);
    EXPECT_FALSE(ReadSave(session, 0).size() == kSaveSize);  // nothing else was saved
}

}  // namespace
