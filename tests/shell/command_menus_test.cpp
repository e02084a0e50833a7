// The command menus, the game menu, the save and load commands and the
// new-game dialogue, answered through the dialog script on the generated
// data set.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "info/info_hooks.h"
#include "shell/command_menus.h"
#include "shell/dialog_script.h"
#include "shell/main_window.h"
#include "shell/message_transcript.h"
#include "shell/message_window.h"
#include "shell/new_game_dialogs.h"
#include "shell/program.h"
#include "shell/save_game.h"
#include "shell/shell_helpers.h"
#include "tests/shell/message_fixture.h"
#include "tools/datakit/data_set.h"
#include "tools/datakit/palette_file.h"
#include "tools/datakit/pictures.h"
#include "world/army.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/new_game.h"
#include "world/officer.h"
#include "world/player_state.h"
#include "world/save_file.h"

namespace {

using dialog_script::QuestionKind;

class CommandMenuTest : public MessageTest {
protected:
    void SetUp() override {
        MessageTest::SetUp();
        InstallInfoHooks();
        std::string error;
        ASSERT_TRUE(datakit::WriteWorldFiles(".", &error)) << error;
        ASSERT_TRUE(LoadScenarioWorld(0).ok());
        SetStartDateAndPlace();
        dialog_script::Start();
    }

    // The questions asked so far of a kind.
    static std::vector<dialog_script::Question> Asked(QuestionKind kind) {
        std::vector<dialog_script::Question> out;
        for (const auto& q : dialog_script::Questions())
            if (q.kind == kind) out.push_back(q);
        return out;
    }
    // The numbers of the messages said so far.
    static std::vector<uint32_t> Said() {
        std::vector<uint32_t> out;
        for (const MessageTranscriptEntry& e : MessageTranscript()) out.push_back(e.number);
        return out;
    }
};

std::vector<std::string> Rows(const MenuTable& table) {
    std::vector<std::string> out;
    for (int r = 0; r < table.count; ++r) out.push_back(table.rows[r].text);
    return out;
}

TEST(CommandMenuTables, RowsInTheirOrder) {
    struct Case {
        const MenuTable* table;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {&kSystemMenu, {"保存", "读取", "设定", "结束"}},
        {&kWorldInfoMenu, {"米价", "马价", "随身物品情报", "传闻", "特殊工作", "任务", "势力图", "大名情报"}},
        {&kPeopleInfoMenu, {"人物情报", "派系情报", "属下情报"}},
        {&kGeneralMenu, {"情报", "记录", "设定", "结束"}},
        {&kInfoMenu,
         {"势力情报", "物价情报", "人物情报", "派系情报", "属下情报", "随身物品情报", "传闻", "任务", "特殊工作"}},
        {&kRecordMenu, {"保存", "读取"}},
        {&kGameMenu, {"新游戏", "读取进度", "欣赏音乐", "结束游戏"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Rows(*c.table), c.rows);
    EXPECT_EQ(kSystemMenu.rows[0].run, RunSaveGame);
    EXPECT_EQ(kSystemMenu.rows[1].run, RunLoadGame);
    EXPECT_EQ(kSystemMenu.rows[2].run, OpenSettings);
    EXPECT_EQ(kSystemMenu.rows[3].run, QuitToGameMenu);
    EXPECT_EQ(kGeneralMenu.rows[0].run, RunInfoMenu);
    EXPECT_EQ(kGeneralMenu.rows[1].run, RunRecordMenu);
}

// Each command id opens its menu at (160, 48) with the cancel row; a cancel
// puts the place's section and the help sub-context back.
TEST_F(CommandMenuTest, CommandIdsOpenTheirMenus) {
    struct Case {
        int32_t id;
        const MenuTable* table;
    };
    const Case cases[] = {{249, &kSystemMenu}, {250, &kWorldInfoMenu}, {251, &kPeopleInfoMenu}, {-1, &kGeneralMenu}};
    for (const Case& c : cases) {
        dialog_script::Start();
        dialog_script::AnswerCancel();
        theMessageWindow.LoadSection(GameStateGetPlace());
        const uint32_t placeSection = theMessageWindow.CurrentSection();
        EXPECT_EQ(RunFacilityCommand(c.id), 0u) << c.id;
        const auto menus = Asked(QuestionKind::Menu);
        ASSERT_EQ(menus.size(), 1u) << c.id;
        std::vector<std::string> rows = Rows(*c.table);
        rows.push_back("取消");
        EXPECT_EQ(menus[0].texts, rows) << c.id;
        EXPECT_EQ(menus[0].x, 160);
        EXPECT_EQ(menus[0].y, 48);
        EXPECT_EQ(theMessageWindow.CurrentSection(), placeSection) << c.id;
        EXPECT_EQ(GetHelpSubContext(), 0xFFFFu) << c.id;
    }
    // The castle information runs its own menu; other ids do nothing.
    dialog_script::Start();
    dialog_script::AnswerCancel();
    EXPECT_EQ(RunFacilityCommand(252), 0u);
    const auto castleMenus = Asked(QuestionKind::Menu);
    ASSERT_EQ(castleMenus.size(), 1u);
    EXPECT_EQ(castleMenus[0].texts, (std::vector<std::string>{"国别", "大名别", "所有的城", "所在的城", "取消"}));
    EXPECT_EQ(GetHelpSubContext(), 0xFFFFu);
    dialog_script::Start();
    EXPECT_EQ(RunFacilityCommand(253), 0u);
    EXPECT_TRUE(dialog_script::Questions().empty());
}

TEST_F(CommandMenuTest, QuitAsksAndNoBringsTheMenuBack) {
    dialog_script::AnswerRow(3);  // "结束"
    dialog_script::AnswerNo();
    dialog_script::AnswerRow(3);
    dialog_script::AnswerYes();
    EXPECT_EQ(RunSystemMenu(), 1u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_GAME_MENU));
    EXPECT_EQ(Asked(QuestionKind::Menu).size(), 2u);
    EXPECT_EQ(Said(), (std::vector<uint32_t>{511, 511}));
    EXPECT_EQ(MessageTranscript().back().section, 24u);
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
}

TEST_F(CommandMenuTest, SaveThenLoadThroughTheMenus) {
    GameStateSetPlayMinutes(100);
    PlayClockStart = platform::GetTickCount() - 3 * 60000;  // three minutes played since
    dialog_script::AnswerRow(0);                            // "保存"
    dialog_script::AnswerRow(3);                            // slot 3
    dialog_script::AnswerYes();                             // message 507: save here?
    dialog_script::AnswerRow(3);                            // slot 3 again
    dialog_script::AnswerNo();                              // message 505: overwrite? no
    dialog_script::AnswerCancel();
    dialog_script::AnswerCancel();
    EXPECT_EQ(RunSystemMenu(), 0u);
    EXPECT_EQ(Said(), (std::vector<uint32_t>{507, 506, 505}));
    ASSERT_EQ(SaveFileIsValid(3), 1u);
    EXPECT_EQ(ReadSlotHeader(3).playMinutes, 103);

    // The game goes on; the load brings back the saved one and its scene.
    PlayerStateSetMoney(777);
    GameStateSetScene(SCENE_TOWN);
    dialog_script::Start();
    dialog_script::AnswerRow(1);  // "读取"
    dialog_script::AnswerRow(5);  // an empty slot is ignored
    dialog_script::AnswerRow(3);
    dialog_script::AnswerYes();  // message 509
    EXPECT_EQ(RunSystemMenu(), 1u);
    EXPECT_EQ(PlayerStateGetMoneyInMon(), 1000u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_SAMURAI_RESIDENCE));
    EXPECT_EQ(GameStateGetPlayMinutes(), 103u);
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
}

TEST_F(CommandMenuTest, PlayTimeIsAddedAndCapped) {
    GameStateSetPlayMinutes(59990);
    PlayClockStart = platform::GetTickCount() - 20 * 60000;
    ASSERT_EQ(SaveGameToSlot(8), 1u);
    EXPECT_EQ(ReadSlotHeader(8).playMinutes, 59999);
    EXPECT_EQ(Said(), (std::vector<uint32_t>{506}));
}

TEST_F(CommandMenuTest, AFailedSaveSaysSoAndKeepsTheSlot) {
    ASSERT_EQ(WriteSaveFile(4), SaveStatus::kOk);
    const std::vector<uint8_t> old = ReadFile("R8SAVE_4.DAT");
    std::filesystem::create_directory("R8SAVE_4.DAT.NEW");
    GameStateSetYearIndex(9);
    EXPECT_EQ(SaveGameToSlot(4), 0u);
    const auto notices = Asked(QuestionKind::Notice);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].texts[0], "R8SAVE_4.DAT\n错误∶无法打开档案。");
    EXPECT_EQ(ReadFile("R8SAVE_4.DAT"), old);

    // Failed saves add no play time: the next save counts the minutes since
    // the last one that was written.
    GameStateSetPlayMinutes(100);
    PlayClockStart = platform::GetTickCount() - (2 * 60000 + 1000);  // three started minutes
    for (int i = 0; i < 5; ++i) EXPECT_EQ(SaveGameToSlot(4), 0u);
    EXPECT_EQ(GameStateGetPlayMinutes(), 100u);
    std::filesystem::remove("R8SAVE_4.DAT.NEW");
    ASSERT_EQ(SaveGameToSlot(4), 1u);
    EXPECT_EQ(ReadSlotHeader(4).playMinutes, 103);
}

TEST_F(CommandMenuTest, SlotRowsShowStoryDateNameAndTime) {
    GameStateSetChapter(5);
    GameStateSetSubChapter(3);
    GameStateSetPlayMinutes(59999);
    ASSERT_EQ(WriteSaveFile(0), SaveStatus::kOk);
    std::vector<uint8_t> damaged = ReadFile("R8SAVE_0.DAT");
    damaged[15 + 8] = 9;  // chapter 10
    WriteFile("R8SAVE_1.DAT", damaged);
    SaveSlotWindow& w = theSaveSlotWindow;
    for (uint32_t slot = 0; slot < 3; ++slot) w.ReadSlotHeader(slot);
    SaveSlotWindow::RowTexts used = w.RowTextsOf(0);
    EXPECT_STREQ(used.story, "第６章岚丸谋反");
    EXPECT_STREQ(used.date, "1560年 8月 1日");
    EXPECT_STREQ(used.name, "苇之助");
    EXPECT_STREQ(used.time, "999小时59分");
    EXPECT_STREQ(w.RowTextsOf(1).story, "档案已损坏");
    EXPECT_STREQ(w.RowTextsOf(2).story, "———————————");
    EXPECT_STREQ(w.RowTextsOf(2).time, "—————");
}

TEST(SaveSlotRows, BandsAreSixteenPixelsWithGapsBetween) {
    EXPECT_EQ(SaveSlotWindow::RowAt({8, 28}), 0);
    EXPECT_EQ(SaveSlotWindow::RowAt({511, 43}), 0);
    EXPECT_EQ(SaveSlotWindow::RowAt({100, 44}), SaveSlotWindow::kNoRow);  // between bands
    EXPECT_EQ(SaveSlotWindow::RowAt({100, 48}), 1);
    EXPECT_EQ(SaveSlotWindow::RowAt({100, 28 + 20 * 9 + 15}), 9);
    EXPECT_EQ(SaveSlotWindow::RowAt({7, 30}), SaveSlotWindow::kNoRow);
    EXPECT_EQ(SaveSlotWindow::RowAt({512, 30}), SaveSlotWindow::kNoRow);
}

// The rows' text (colour 10) must read on the inset frame's face in the
// palettes of the game menu (55) and of the places the game is saved from.
TEST(SaveSlotRows, TextStandsOutFromTheInsetFrame) {
    const std::vector<datakit::Picture> pictures = datakit::ResidentPictures();
    const datakit::Picture& middle = pictures[52];  // the frame's middle piece
    const uint8_t face = middle.pixels[middle.pixels.size() / 2 + middle.width / 2];
    for (uint32_t n : {0u, 7u, 32u, 53u, 55u}) {
        const std::array<uint8_t, 768> palette = datakit::PaletteTable(n);
        // Stored blue, red, green; the sum of the three as brightness.
        auto brightness = [&palette](uint8_t c) { return palette[c * 3] + palette[c * 3 + 1] + palette[c * 3 + 2]; };
        EXPECT_GE(brightness(face) - brightness(10), 3 * 100) << "palette " << n;
    }
}

// The scenario pictures fill the hover outline (280 x 248 at y 80); the titles
// sit centred above them, between y 8 and the pictures.
TEST(ScenarioChooserPictures, FillTheirPlaces) {
    for (int i = 0; i < 2; ++i) {
        const datakit::Picture scenario = datakit::CachedPicture(682 + i);
        EXPECT_EQ(scenario.width, 280u);
        EXPECT_EQ(scenario.height, 248u);
        const datakit::Picture title = datakit::CachedPicture(684 + i);
        EXPECT_EQ(title.width, 278u - 2 * 43u);
        EXPECT_LE(title.height, 80u - 8u);
    }
}

// The chooser and the name window draw their pictures, names and buttons
// only: the screen under them shows between.
TEST_F(CommandMenuTest, TheChooserAndTheNameWindowShowTheScreenAroundTheirPictures) {
    PaintPattern();
    const std::vector<uint8_t> under = Screen();
    ScenarioChooser chooser;
    chooser.Open(window);
    EXPECT_EQ(Pixel(5, 5), under[5 * 640 + 5]);
    EXPECT_EQ(Pixel(320, 200), under[200 * 640 + 320]);  // between the two pictures
    EXPECT_NE(Pixel(100, 200), under[200 * 640 + 100]);  // the first scenario's picture
    chooser.Close();
    EXPECT_EQ(Screen(), under);

    NameEntryWindow names;
    names.Open(168, 16);
    EXPECT_EQ(Pixel(168 + 300, 16 + 200), under[216 * 640 + 468]);
    EXPECT_EQ(Pixel(168 + 4, 16 + 330), under[346 * 640 + 172]);
    names.Close();
    EXPECT_EQ(Screen(), under);
}

TEST_F(CommandMenuTest, HistoricalNewGameFromTheGameMenu) {
    GameStateSetScene(SCENE_GAME_MENU);
    RunningFlag = 1;
    dialog_script::AnswerRow(0);  // "新游戏"
    dialog_script::AnswerRow(0);  // the chooser: the historical scenario
    dialog_script::AnswerRow(2);  // "迷糊型"
    dialog_script::AnswerYes();
    RunGameMenu();
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_SAMURAI_RESIDENCE));
    EXPECT_EQ(GameStateGetMode(), 0u);
    EXPECT_EQ(OfficerGetMilitary(0), 5u);
    const auto menus = Asked(QuestionKind::Menu);
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0].texts, Rows(kGameMenu));  // no cancel row
    EXPECT_EQ(menus[1].texts, (std::vector<std::string>{"智将型", "英雄型", "迷糊型", "取消"}));
    EXPECT_EQ(Said(), (std::vector<uint32_t>{63, 66, 69}));
    EXPECT_EQ(RunningFlag, 1);
}

TEST_F(CommandMenuTest, FreeNewGameNamesTheCharacterAndStartsOnTheMap) {
    GameStateSetScene(SCENE_GAME_MENU);
    dialog_script::AnswerRow(0);
    dialog_script::AnswerRow(1);  // the free scenario
    dialog_script::AnswerControl(NameEntryWindow::kConfirmButton);
    dialog_script::AnswerYes();
    dialog_script::AnswerCancel();  // the type: back to the chooser
    dialog_script::AnswerRow(1);
    dialog_script::AnswerControl(NameEntryWindow::kConfirmButton);
    dialog_script::AnswerYes();
    dialog_script::AnswerRow(1);  // "英雄型"
    dialog_script::AnswerNo();
    dialog_script::AnswerRow(1);
    dialog_script::AnswerYes();
    RunGameMenu();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_MAP));
    EXPECT_STREQ(PlayerStateGetFullName(), "雁部昌武");
    EXPECT_EQ(OfficerGetCharm(0), 9u);
    EXPECT_EQ(ArmyGetX(0), 66u);
    const auto menus = Asked(QuestionKind::Menu);
    ASSERT_GE(menus.size(), 2u);
    EXPECT_EQ(menus[1].texts, (std::vector<std::string>{"智将型", "英雄型", "取消"}));
}

TEST_F(CommandMenuTest, CancelledNewGamesAndLoadsStayInTheGameMenuUntilTheEnd) {
    GameStateSetScene(SCENE_GAME_MENU);
    RunningFlag = 1;
    dialog_script::AnswerRow(0);  // "新游戏"
    dialog_script::AnswerRow(1);
    dialog_script::AnswerCancel();  // the name window
    dialog_script::AnswerCancel();  // the chooser
    dialog_script::AnswerRow(1);    // "读取进度"
    dialog_script::AnswerCancel();
    dialog_script::AnswerRow(3);  // "结束游戏"
    RunGameMenu();
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_GAME_MENU));
    EXPECT_EQ(RunningFlag, 0);
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
}

// A world file missing or of the wrong size: the notice names it, and the
// new game is abandoned with the world as it was.
TEST_F(CommandMenuTest, AMissingOrWrongSizedWorldFileIsNamedAndAbandonsTheNewGame) {
    struct Case {
        const char* file;
        int scenario;
        int64_t resize;  // -1 removes the file
    };
    for (const Case& c : {Case{"FPEDATA.DAT", 1, -1}, Case{"QCADATA.DAT", 0, 11399}, Case{"MAP.DAT", 1, 16385}}) {
        SCOPED_TRACE(c.file);
        const std::vector<uint8_t> whole = ReadFile(c.file);
        if (c.resize < 0) {
            std::filesystem::remove(c.file);
        } else {
            std::vector<uint8_t> bytes = whole;
            bytes.resize(size_t(c.resize));
            WriteFile(c.file, bytes);
        }
        GameStateSetScene(SCENE_GAME_MENU);
        PlayerStateSetGivenName("旧名");
        dialog_script::Start();
        dialog_script::AnswerRow(c.scenario);
        EXPECT_EQ(ChooseScenario(), 0u);
        EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_GAME_MENU));
        EXPECT_EQ(GameStateGetMode(), 0u);
        EXPECT_STREQ(PlayerStateGetGivenName(), "旧名");
        const auto notices = Asked(QuestionKind::Notice);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].texts[0], std::string(c.file) + "\n错误∶无法打开档案。");
        WriteFile(c.file, whole);
    }
}

// A load that fails names the slot's file, or the data file it needs.
TEST_F(CommandMenuTest, AFailedLoadNamesTheFileAtFault) {
    ASSERT_EQ(WriteSaveFile(2), SaveStatus::kOk);
    const std::vector<uint8_t> save = ReadFile("R8SAVE_2.DAT"), map = ReadFile("MAP.DAT");
    struct Case {
        const char* broken;  // cut to half its size
        const char* named;
    };
    for (const Case& c :
         {Case{"R8SAVE_2.DAT", "R8SAVE_2.DAT"}, Case{"MAP.DAT", "MAP.DAT"}, Case{nullptr, "R8SAVE_5.DAT"}}) {
        SCOPED_TRACE(c.named);
        if (c.broken != nullptr) {
            std::vector<uint8_t> bytes = ReadFile(c.broken);
            bytes.resize(bytes.size() / 2);
            WriteFile(c.broken, bytes);
        }
        PlayerStateSetMoney(777);
        dialog_script::Start();
        EXPECT_EQ(LoadGameFromSlot(c.broken != nullptr ? 2 : 5), 0u);
        EXPECT_EQ(PlayerStateGetMoney(), 777u);
        const auto notices = Asked(QuestionKind::Notice);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].texts[0], std::string(c.named) + "\n错误∶无法打开档案。");
        WriteFile("R8SAVE_2.DAT", save);
        WriteFile("MAP.DAT", map);
    }
}

TEST_F(CommandMenuTest, ClanLabelsFromTheWorkBuffer) {
    uint16_t* ids = WorkListArea(kSideListOffset);
    ids[0] = 1;
    ids[1] = 0xFFFF;
    EXPECT_STREQ(GetClanLabel(0), ClanGetName(1));
    EXPECT_STRNE(GetClanLabel(0), "无");
    EXPECT_STREQ(GetClanLabel(1), "无");
}

}  // namespace
