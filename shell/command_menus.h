// The command menus of every facility scene (the four system buttons and
// the right mouse button), their record and information sub-menus, the
// quit question, and the game menu between games (scene 25).
#pragma once

#include <cstdint>

// Ids a facility scene hands over: the four system buttons and the right
// mouse button.
inline constexpr int32_t kCommandSystemMenu = 249;
inline constexpr int32_t kCommandWorldInfo = 250;
inline constexpr int32_t kCommandPeopleInfo = 251;
inline constexpr int32_t kCommandCastleInfo = 252;
inline constexpr int32_t kCommandGeneralMenu = -1;

// One row of a menu: its text and what it runs (nonzero: the scene ended).
struct MenuRow {
    const char* text;
    uint32_t (*run)();
};
struct MenuTable {
    const MenuRow* rows;
    int count;
};

// The tables, for the scenes and tests.
extern const MenuTable kSystemMenu;
extern const MenuTable kWorldInfoMenu;
extern const MenuTable kPeopleInfoMenu;
extern const MenuTable kGeneralMenu;
extern const MenuTable kInfoMenu;
extern const MenuTable kRecordMenu;
extern const MenuTable kGameMenu;

// Runs the menu of a command id; 1 when the chosen action ended the scene
// (a game was loaded or the player quit to the game menu). Other ids: 0.
uint32_t RunFacilityCommand(int32_t command);

// 1 when the chosen action ended the current scene.
uint32_t RunSystemMenu();
uint32_t RunGeneralMenu();
uint32_t RunRecordMenu();
// 0.
uint32_t RunWorldInfoMenu();
uint32_t RunPeopleInfoMenu();
uint32_t RunCastleInfoMenu();
uint32_t RunInfoMenu();

// Message 511; yes: the game menu becomes the scene and 1.
uint32_t QuitToGameMenu();
// The settings window at (200, 128) under help sub-context 5002; 0.
uint32_t OpenSettings();

// Label of a selection menu over the clan ids of the work buffer's clan list
// (kSideListOffset): the clan's name, or "无" for an id that is not a clan.
const char* GetClanLabel(int row);

// Scene 25 and its menu.
void SceneGameMenu();
void RunGameMenu();
