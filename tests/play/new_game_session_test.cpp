// Whole games from the title, headless on the generated data set: a new game
// of each scenario with its names and character type, the start scene, a
// save, a load from the game menu, the quit to the game menu and out. What
// the world became is read from the save files the sessions leave.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/play/free_game_script.h"

namespace {

using namespace free_game;

// Save file layout: the player block at 222.
constexpr size_t kPlayer = 222;

std::string Text(const std::vector<uint8_t>& file, size_t at) {
    return std::string(reinterpret_cast<const char*>(&file[at]));
}

TEST(NewGameSession, HistoricalGameIsSavedLoadedAndEnded) {
    PlaySession session;
    // The first scenario, yes; the third type "迷糊型", yes; the start scene.
    const std::string start = kToNewGame + ChooseScenario(0) + ChooseType("迷糊型");
    // The host's first greeting, its pages ended by Return to his welcome;
    // loaded again, he knows the player.
    const std::string greeting = PastPage("原来如此，以后同为一家，请多关照。");
    const std::string again = PastPage("哦，是你啊，进来吧。");
    PlayResult run = session.Run(start + greeting + SaveTo(0) + kQuitToGameMenu + LoadRow("第１章步兵苇之助") + again +
                                 SaveTo(1) + kQuitToGameMenu + kEndProgram);
    EXPECT_EQ(run.exitCode, 0) << run.Stops() << run.transcript;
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
    // the given name "信长" typed, "决　定", yes; "英雄型", yes; the story's opening.
    PlayResult run = session.Run(StartFreeGame() + SaveTo(2) + kQuitToGameMenu + kEndProgram);
    EXPECT_EQ(run.exitCode, 0) << run.Stops() << run.transcript;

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
