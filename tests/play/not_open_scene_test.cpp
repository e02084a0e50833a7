// The scene of a place not built yet, as a player meets it by loading a game
// saved at the castle audience: the place picture, the ninja's face above the
// message window, a yes/no question, and back to the title.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "tests/play/capture_png.h"
#include "tests/play/play_session.h"
#include "tools/datakit/face_file.h"
#include "tools/datakit/palette_file.h"

TEST(PlaySession, APlaceNotOpenYetIsToldByTheNinja) {
    PlaySession session;
    // A game saved at the castle audience (scene 20): the tag and a zeroed world.
    std::vector<char> save(32398, 0);
    std::memcpy(save.data(), "R8SAVE_PASSWORD", 15);
    save[15 + 11] = 20;
    std::ofstream(session.Dir() / "R8SAVE_0.DAT", std::ios::binary).write(save.data(), std::streamsize(save.size()));
    // The opening movie skipped, the title, the game menu's "读取进度", the
    // first slot and yes (Return); the place's question (Return answers yes),
    // the page wait; the title again and "结束游戏". The pointer waits in a
    // corner, where the yes/no boxes then appear.
    PlayResult run = session.Run(
        "wait 1000\nkey 0x20\nwait 1500\nkey 0x0D\nwait 1500\nkey 0x28\nkey 0x0D\nwait 800\n"
        "move 160 140\nwait 300\npress 160 140\nwait 50\nrelease\nwait 300\nmove 630 10\nwait 300\nkey 0x0D\n"
        "wait 2500\ncapture asked.png\nkey 0x0D\nwait 800\ncapture answered.png\nkey 0x0D\nwait 1500\n"
        "key 0x20\nwait 1500\nkey 0x0D\nwait 1500\nkey 0x28\nkey 0x28\nkey 0x28\nkey 0x0D\n");
    EXPECT_EQ(run.exitCode, 0) << run.transcript;
    const Rgb asked = ReadPng(session.Dir() / "asked.png");
    const Rgb answered = ReadPng(session.Dir() / "answered.png");
    ASSERT_EQ(asked.width, 640) << run.transcript;
    ASSERT_EQ(answered.width, 640) << run.transcript;

    // The lower half of the ninja's large face (267) above the frame, through
    // the place's palette 0.
    const std::vector<uint8_t> face = datakit::FacePixels(267, 280, 248);
    const std::array<uint8_t, 768> palette = datakit::PaletteTable(0);
    std::vector<uint8_t> expected;
    for (int y = 124; y < 248; ++y)
        for (int x = 0; x < 280; ++x) {
            const uint8_t p = face[y * 280 + x];
            expected.insert(expected.end(), {palette[p * 3 + 1], palette[p * 3 + 2], palette[p * 3]});
        }
    EXPECT_EQ(asked.Area(180, 244, 280, 124), expected);
    EXPECT_EQ(answered.Area(180, 244, 280, 124), expected);
    // The answer went on in the text box below the speaker's plate.
    EXPECT_EQ(asked.Area(160, 376, 320, 20), answered.Area(160, 376, 320, 20));  // the same plate
    EXPECT_NE(asked.Area(160, 396, 320, 40), answered.Area(160, 396, 320, 40));
}
