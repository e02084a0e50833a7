// The unit formation screen in a headless window with its clock running:
// the player organises his side with the mouse and the keys (重视武将, a
// cavalry unit refused for want of horses, the confirmation), what the
// screen printed and where, the inspect click, and the picture and palette
// it takes from WGRP.DAT, a missing or short file included.
#include "battle/unit_formation_screen.h"

#include <filesystem>
#include <string>
#include <vector>

#include "battle/battle_prepare.h"
#include "battle/battle_speaker.h"
#include "engine/palette.h"
#include "shell/message_transcript.h"
#include "shell/message_window.h"
#include "tests/battle/battle_screen_fixture.h"
#include "tests/shell/data_files_fixture.h"
#include "world/person.h"

namespace {

class UnitFormationScreenTest : public BattleScreenTest {
protected:
    void SetUp() override {
        BattleScreenTest::SetUp();
        LoadWorld(0);
        InstallBattleScreen();
        OpenBattle(BATTLE_MODE_FIELD);
        BattleSideSetHead(0, 0);
        BattleSideSetHead(1, 1);
        for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u) BattleUnitSetGeneral(u, BATTLE_NO_ID);
        BattleUnitSetGeneral(0, 0);
        BattleUnitSetGeneral(1, 12);
        BattleStartTextLog();
    }
    void TearDown() override {
        BattleNarrationClose();
        BattleSetPresenter(nullptr);
        BattleScreenTest::TearDown();
    }

    void InitMessages() {
        WriteBytes("MESSAGE.DAT", ShellDataBytes("MESSAGE.DAT").data(), ShellDataBytes("MESSAGE.DAT").size());
        ASSERT_EQ(CommonMessageBuffer.Alloc(40000), 1);
        ASSERT_EQ(MessageSectionBuffer.Alloc(65540), 1);
        ASSERT_EQ(theMessageWindow.Init(), 1);
    }

    static void Muster(uint32_t total, uint32_t guns, uint32_t horses) {
        theSideMuster = SideMuster{};
        theSideMuster.total = total;
        theSideMuster.guns = guns;
        theSideMuster.horses = horses;
        theSideMuster.morale = 59;
        theSideMuster.fatigue = 7;
    }

    // The last text printed at a screen point, or "" when none.
    static std::string At(int x, int y) {
        const std::vector<BattlePrinted>& log = BattleTextLog();
        for (auto p = log.rbegin(); p != log.rend(); ++p)
            if (p->x == x && p->y == y) return p->text;
        return "";
    }
    static uint32_t Times(const std::string& text) {
        uint32_t n = 0;
        for (const BattlePrinted& p : BattleTextLog()) n += p.text == text;
        return n;
    }
    static std::vector<uint32_t> Said() {
        std::vector<uint32_t> out;
        for (const MessageTranscriptEntry& e : MessageTranscript()) out.push_back(e.number);
        return out;
    }
    static std::string Centre(int x, int y, int w, int h) { return Click(x + w / 2, y + h / 2); }
};

TEST_F(UnitFormationScreenTest, ThePlayerOrganisesHisSideOnTheScreen) {
    InitMessages();
    ClearMessageTranscript();
    Muster(1000, 0, 100);
    const uint8_t* before = PaletteGetSource(window);
    // The opening word; 士兵的自动分配 and 重视武将; 骑兵 for the second unit,
    // refused for want of horses; 确定编组 and yes; his orders to the army.
    Script("wait 300\nkey 13\nwait 300\n" + Centre(48, 416, 128, 24) +
           "wait 300\nkey 40\nwait 50\nkey 40\nwait 50\nkey 13\n" + "wait 300\n" + Centre(368 + 88, 4 + 48, 64, 24) +
           "wait 300\nkey 40\nwait 50\nkey 13\nwait 300\nkey 13\n" + "wait 300\n" + Centre(192, 416, 80, 24) +
           "wait 300\nkey 13\nwait 300\nkey 13\nwait 300\nkey 13\n");
    OrganizeSide(0);
    EXPECT_EQ(std::vector<uint32_t>(std::begin(theSideMuster.soldiers), std::end(theSideMuster.soldiers)),
              (std::vector<uint32_t>{220, 220, 200, 180, 180}));
    for (uint32_t s = 0; s < BATTLE_SIDE_UNITS; ++s) EXPECT_EQ(theSideMuster.types[s], uint32_t(UNIT_FOOT)) << s;
    EXPECT_EQ(Said(), (std::vector<uint32_t>{0, 14, 3, 4}));
    EXPECT_EQ(PaletteGetSource(window), before) << "the palette comes back";

    // What the screen showed last: the army, the five panels, the muster.
    EXPECT_EQ(At(32, 16), std::string(BattleArmyName(0)) + "团（" + PersonGetFullName(0) + "）");
    EXPECT_EQ(At(128, 80), "      60");
    EXPECT_EQ(At(128, 120), "       7");
    EXPECT_EQ(At(32 + 72, 184 + 4), "第一部队\xA1\x40主帅");
    EXPECT_EQ(At(32 + 72, 184 + 24), PersonGetFullName(0));
    EXPECT_EQ(At(32 + 160, 184 + 84), "220");
    EXPECT_EQ(At(368 + 72, 4 + 4), "第２部队");
    EXPECT_EQ(At(368 + 72, 4 + 24), PersonGetFullName(12));
    EXPECT_EQ(At(368 + 160, 4 + 52), "步兵");
    EXPECT_EQ(At(368 + 160, 4 + 84), "220");
    EXPECT_EQ(At(368 + 72, 364 + 24), "┅┅");
    EXPECT_EQ(At(368 + 160, 364 + 84), "180");
    EXPECT_EQ(At(128, 336), "     0／  1000");
    EXPECT_EQ(At(128, 356), "     0／     0");
    EXPECT_EQ(At(128, 376), "   100／   100");
    EXPECT_EQ(Times("兵种∶"), 0u) << "the edit mode has buttons there";
}

TEST_F(UnitFormationScreenTest, ViewModeLabelsTheUnitsAndAClickOnAPanelShowsItsGeneral) {
    Muster(1000, 0, 0);
    for (uint32_t s = 0; s < BATTLE_SIDE_UNITS; ++s) theSideMuster.soldiers[s] = 200;
    theSideMuster.types[1] = UNIT_CAVALRY;
    UnitFormationScreen screen;
    screen.Open(0, 0);
    EXPECT_EQ(At(368 + 88, 4 + 52), "兵种∶");
    EXPECT_EQ(At(368 + 88, 4 + 84), "士兵数∶");
    EXPECT_EQ(At(368 + 160, 4 + 52), "骑兵");
    // A click on the second panel: his status window, with no state rows
    // before the units are on the field; a right click closes it. Then
    // 确定编组 leaves.
    BattleStartTextLog();
    Script("wait 100\nmove 400 60\nwait 100\n" + Click(400, 60) + "wait 300\n" + Click(320, 240, true) + "wait 300\n" +
           Centre(120, 416, 80, 24));
    screen.Run();
    EXPECT_EQ(At(64 + 184, 64 + 10), PersonGetFullName(12)) << "his status window";
    EXPECT_EQ(At(64 + 376, 64 + 256), "军事力");
    EXPECT_EQ(Times("训练度"), 0u);
    screen.Close();
}

TEST_F(UnitFormationScreenTest, ThePictureAndItsPaletteComeFromTheGraphicsFile) {
    Muster(100, 0, 0);
    const std::vector<uint8_t>& file = GraphicsFile();
    const uint8_t* current = PaletteGetSource(window);
    const std::vector<uint8_t> shown(current, current + 768);
    {
        UnitFormationScreen screen;
        screen.Open(0, 1);
        const uint8_t* p = screen.Picture();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(PaletteGetSource(window), p);
        // Blue, red, green from the file's red, green, blue; the first 128
        // entries from the base palette.
        for (uint32_t i : {0u, 17u, 127u, 128u, 200u, 255u}) {
            const uint32_t at = (i < 128 ? 0 : 768) + i * 3;
            EXPECT_EQ(p[i * 3], file[at + 2]) << i;
            EXPECT_EQ(p[i * 3 + 1], file[at]) << i;
            EXPECT_EQ(p[i * 3 + 2], file[at + 1]) << i;
        }
        EXPECT_EQ(p[768 + 640 * 300 + 5], file[1536 + 640 * 300 + 5]);
    }
    EXPECT_EQ(std::vector<uint8_t>(PaletteGetSource(window), PaletteGetSource(window) + 768), shown);
    // A window with no palette table gets none back, never the freed picture's.
    PaletteSetSource(nullptr, window);
    {
        UnitFormationScreen screen;
        screen.Open(0, 1);
    }
    EXPECT_EQ(PaletteGetSource(window), nullptr);
    PaletteSetSource(current, window);

    // Without the file, or with the picture cut short: black, in the palette on the screen.
    for (size_t size : {size_t(0), size_t(768 + 768 + 1000)}) {
        std::filesystem::remove("WGRP.DAT");
        if (size != 0) WriteFile("WGRP.DAT", std::vector<uint8_t>(file.begin(), file.begin() + std::ptrdiff_t(size)));
        UnitFormationScreen screen;
        screen.Open(1, 1);
        const uint8_t* p = screen.Picture();
        ASSERT_NE(p, nullptr);
        bool black = true;
        for (uint32_t i = 0; i < 640 * 480; ++i) black = black && p[768 + i] == 0;
        EXPECT_TRUE(black) << size;
        if (size == 0) {
            EXPECT_EQ(std::vector<uint8_t>(p, p + 768), shown);
        } else {
            EXPECT_EQ(p[200 * 3], file[768 + 200 * 3 + 2]) << "the palette the file gave";
        }
    }
}

}  // namespace
