/*
 * Runs the game's text menus from tables that pair a label with a function. A facility command
 * picks a table, the menu is shown over and over, and the chosen row's function runs each time.
 * Its result steers the flow: 0 brings the menu back, anything else means that the scene is over
 * and is handed up through nested menus. The game menu at the start has its own loop, which also
 * watches the current scene.
 */
#include "shell/command_menus.h"

#include "engine/palette.h"
#include "shell/main_window.h"
#include "shell/message_window.h"
#include "shell/modal_loop.h"
#include "shell/music_room.h"
#include "shell/new_game_dialogs.h"
#include "shell/palette_bank.h"
#include "shell/picture_store.h"
#include "shell/program.h"
#include "shell/save_game.h"
#include "shell/screen_window.h"
#include "shell/selection_menu.h"
#include "shell/settings_window.h"
#include "shell/shell_helpers.h"
#include "shell/shell_hooks.h"
#include "shell/sound.h"
#include "shell/work_buffers.h"
#include "shell/yes_no_box.h"
#include "world/army_grid.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/new_game.h"

namespace {

constexpr int kMenuX = 160;
constexpr int kMenuY = 48;
constexpr int kVisibleRows = 10;
constexpr uint32_t kMenuSection = 24;
constexpr uint32_t kMenuSubContext = 5001;
constexpr uint32_t kNoSubContext = 0xFFFF;
constexpr uint32_t kSettingsSubContext = 5002;
constexpr uint32_t kGameMenuContext = 5000;
constexpr uint32_t kGameMenuPalette = 55;
constexpr int kGameMenuPicture = 770;
constexpr uint32_t kQuitQuestion = 511;

// The information windows run for their effect; the menus go on after them.
template <void (*ShellHooks::*Show)()>
uint32_t Window() {
    if (theShellHooks.*Show != nullptr) (theShellHooks.*Show)();
    return 0;
}

// Gives 0 whether or not a game was started; RunGameMenu learns that from the scene.
uint32_t NewGameRow() {
    RunNewGame();
    return 0;
}
uint32_t LoadRow() {
    RunLoadGameFromMenu();
    ArmyGridRebuild();
    return 0;
}
uint32_t MusicRoomRow() {
    OpenMusicRoom();
    return 0;
}
// The 1 is needed as well as the flag: the scene is still the game menu here, so RunGameMenu would
// otherwise ask again.
uint32_t EndProgramRow() {
    RunningFlag = 0;
    return 1;
}

constexpr MenuRow kSystemRows[] = {
    {"保存", RunSaveGame},
    {"读取", RunLoadGame},
    {"设定", OpenSettings},
    {"结束", QuitToGameMenu},
};
constexpr MenuRow kWorldInfoRows[] = {
    {"米价", Window<&ShellHooks::showRiceMarket>},           {"马价", Window<&ShellHooks::showHorseMarket>},
    {"随身物品情报", Window<&ShellHooks::showCarriedItems>}, {"传闻", Window<&ShellHooks::showRumours>},
    {"特殊工作", Window<&ShellHooks::showSpecialWork>},      {"任务", Window<&ShellHooks::showMissionProgress>},
    {"势力图", Window<&ShellHooks::showPowerMap>},           {"大名情报", Window<&ShellHooks::showDaimyoInfo>},
};
constexpr MenuRow kPeopleInfoRows[] = {
    {"人物情报", Window<&ShellHooks::showPersonInfo>},
    {"派系情报", Window<&ShellHooks::showFactionInfo>},
    {"属下情报", Window<&ShellHooks::showSubordinateInfo>},
};
// The first two rows open menus of their own. Cancelling one of those returns 0 and so leads back
// to this menu.
constexpr MenuRow kGeneralRows[] = {
    {"情报", RunInfoMenu},
    {"记录", RunRecordMenu},
    {"设定", OpenSettings},
    {"结束", QuitToGameMenu},
};
constexpr MenuRow kInfoRows[] = {
    {"势力情报", Window<&ShellHooks::powerMenu>},
    {"物价情报", Window<&ShellHooks::marketMenu>},
    {"人物情报", Window<&ShellHooks::showPersonInfo>},
    {"派系情报", Window<&ShellHooks::showFactionInfo>},
    {"属下情报", Window<&ShellHooks::showSubordinateInfo>},
    {"随身物品情报", Window<&ShellHooks::showCarriedItems>},
    {"传闻", Window<&ShellHooks::showRumours>},
    {"任务", Window<&ShellHooks::showMissionProgress>},
    {"特殊工作", Window<&ShellHooks::showSpecialWork>},
};
constexpr MenuRow kRecordRows[] = {
    {"保存", RunSaveGame},
    {"读取", RunLoadGame},
};
constexpr MenuRow kGameRows[] = {
    {"新游戏", NewGameRow},
    {"读取进度", LoadRow},
    {"欣赏音乐", MusicRoomRow},
    {"结束游戏", EndProgramRow},
};

const char* RowLabel(const MenuTable& table, int row) { return table.rows[row].text; }

// The facility menus: at (160, 48) with the cancel row. The chosen row, or -1.
int AskFacilityMenu(const MenuTable& table) {
    // A facility table may have at most 16 rows; the longest here has 9.
    const char* texts[16];
    for (int r = 0; r < table.count; ++r) texts[r] = RowLabel(table, r);
    return RunSelectionMenu(kMenuX, kMenuY, table.count, texts, nullptr, nullptr, 1, platform::GetMainWindow(), 0,
                            kVisibleRows);
}

// Shows the menu until it is cancelled or a row ends the scene; 1 then.
uint32_t RepeatMenu(const MenuTable& table) {
    for (;;) {
        const int row = AskFacilityMenu(table);
        if (row < 0) return 0;
        // A non-zero result must leave at once, or the menu would come up again over a scene that
        // has ended.
        if (table.rows[row].run() != 0) return 1;
    }
}

// The frame of the facility menus: sub-context 5001 and the menus' message
// section; a menu that ended the scene leaves both as they are.
uint32_t RunFramedMenu(const MenuTable& table) {
    SetHelpSubContext(kMenuSubContext);
    theMessageWindow.LoadSection(kMenuSection);
    if (RepeatMenu(table) != 0) return 1;
    theMessageWindow.LoadPlaceSection();
    SetHelpSubContext(kNoSubContext);
    return 0;
}

}  // namespace

// The counts are taken from the arrays, so a row added above needs no change here.
const MenuTable kSystemMenu{kSystemRows, int(std::size(kSystemRows))};
const MenuTable kWorldInfoMenu{kWorldInfoRows, int(std::size(kWorldInfoRows))};
const MenuTable kPeopleInfoMenu{kPeopleInfoRows, int(std::size(kPeopleInfoRows))};
const MenuTable kGeneralMenu{kGeneralRows, int(std::size(kGeneralRows))};
const MenuTable kInfoMenu{kInfoRows, int(std::size(kInfoRows))};
const MenuTable kRecordMenu{kRecordRows, int(std::size(kRecordRows))};
const MenuTable kGameMenu{kGameRows, int(std::size(kGameRows))};

uint32_t RunFacilityCommand(int32_t command) {
    switch (command) {
    case kCommandSystemMenu:
        return RunSystemMenu();
    case kCommandWorldInfo:
        return RunWorldInfoMenu();
    case kCommandPeopleInfo:
        return RunPeopleInfoMenu();
    case kCommandCastleInfo:
        return RunCastleInfoMenu();
    case kCommandGeneralMenu:
        return RunGeneralMenu();
    default:
        return 0;
    }
}

uint32_t RunSystemMenu() { return RunFramedMenu(kSystemMenu); }

uint32_t RunWorldInfoMenu() {
    // The result can be dropped: the rows of this table all give 0, so the menu ends only by being
    // cancelled.
    RunFramedMenu(kWorldInfoMenu);
    return 0;
}

uint32_t RunPeopleInfoMenu() {
    RunFramedMenu(kPeopleInfoMenu);
    return 0;
}

// Same frame as RunFramedMenu, but the menu itself comes from a hook; without one only the context
// and the message section change and change back.
uint32_t RunCastleInfoMenu() {
    SetHelpSubContext(kMenuSubContext);
    theMessageWindow.LoadSection(kMenuSection);
    if (theShellHooks.castleInfoMenu != nullptr) theShellHooks.castleInfoMenu();
    theMessageWindow.LoadPlaceSection();
    SetHelpSubContext(kNoSubContext);
    return 0;
}

uint32_t RunGeneralMenu() {
    SetHelpSubContext(kMenuSubContext);
    theMessageWindow.LoadSection(kMenuSection);
    // Unlike RunFramedMenu, this resets the help sub-context even when the scene has ended; the
    // place's message section is left unloaded in that case.
    if (RepeatMenu(kGeneralMenu) != 0) {
        SetHelpSubContext(kNoSubContext);
        return 1;
    }
    theMessageWindow.LoadPlaceSection();
    SetHelpSubContext(kNoSubContext);
    return 0;
}

uint32_t RunInfoMenu() {
    RepeatMenu(kInfoMenu);
    return 0;
}

// Passes the row's result on, so that a row which ends the scene also ends the general menu around
// this one.
uint32_t RunRecordMenu() { return RepeatMenu(kRecordMenu); }

uint32_t QuitToGameMenu() {
    // A refusal gives 0, which returns the player to the menu the question came from.
    if (!AskMessage(0xFFFF, kQuitQuestion)) return 0;
    GameStateSetScene(SCENE_GAME_MENU);
    return 1;
}

uint32_t OpenSettings() {
    SettingsWindow window;
    SetHelpSubContext(kSettingsSubContext);
    window.Open(200, 128);
    RunModal(platform::GetMainWindow());
    window.Close();
    // Back to the menus' sub-context and not to none, because the settings are opened from a menu
    // row and that menu is shown next.
    SetHelpSubContext(kMenuSubContext);
    return 0;
}

const char* GetClanLabel(int row) {
    const uint16_t* ids = WorkListArea(kSideListOffset);
    // Row r takes bytes 2r and 2r + 1, so row 3 needs an area of at least 8 bytes.
    if (ids == nullptr || row < 0 || uint32_t(row) * 2 + 2 > kWorkListBytes) return "无";
    const uint32_t clan = ids[row];
    return ClanIdValid(clan) ? ClanGetName(clan) : "无";
}

void SceneGameMenu() {
    SetHelpContext(kGameMenuContext);
    // The world is reset before the menu runs; done afterwards it would wipe the game that a row
    // has just started or loaded.
    ResetWorldState(0);
    RunGameMenu();
    StartPlayClock();
}

void RunGameMenu() {
    platform::WindowHandle window = platform::GetMainWindow();
    // The palette and the picture change between the two fades, so the old picture is not seen in
    // the new colours.
    PaletteFadeOut(window);
    thePaletteBank.Apply(kGameMenuPalette);
    thePictureStore.Draw(kGameMenuPicture, 0, 0, 0, theScreenWindow);
    PaletteFadeIn(window);
    PlaySceneMusic();
    while (GameStateGetScene() == SCENE_GAME_MENU) {
        const char* texts[std::size(kGameRows)];
        for (size_t r = 0; r < std::size(kGameRows); ++r) texts[r] = kGameRows[r].text;
        const int row =
            RunSelectionMenu(-1, -1, int(std::size(kGameRows)), texts, nullptr, nullptr, 0, window, 0, kVisibleRows);
        // This menu is asked with 0 where the facility menus pass 1 for their cancel row, and a
        // negative result simply asks again.
        if (row < 0) continue;
        if (kGameRows[row].run() != 0) break;
        // The row may have moved on to another scene, and the menu's picture must not be drawn
        // over that.
        if (GameStateGetScene() == SCENE_GAME_MENU) {
            // Back from a dialog: the menu's picture again.
            thePictureStore.Draw(kGameMenuPicture, 0, 0, 0, theScreenWindow);
        }
    }
}
