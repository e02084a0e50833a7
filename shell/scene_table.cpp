/*
 * Ties scene numbers to their handlers and passes the table to RunScenes, the program's main loop.
 */
#include "shell/scene_table.h"

// The position is the scene number, so the order has to follow the SCENE_ constants; a moved entry
// would run another scene's handler.
const SceneHandler SceneTable[kSceneCount] = {
    SceneCouncil,       SceneRiceShop,      SceneHorseMarket,      SceneTavern,        SceneInn,
    SceneCommonerHouse, SceneSamuraiResidence, SceneMerchant,      ScenePhysician,     SceneTeaHouse,
    SceneTemple,        SceneMartialHall,   SceneSmithy,           SceneHideout,       SceneMissionChurch,
    SceneTradingHouse,  SceneNobleResidence, ScenePalace,          SceneGambling,      SceneOwnResidence,
    SceneCastle,        SceneTown,          SceneMap,              SceneBattle,        SceneTitle,
    SceneGameMenu,      SceneWorldStep,     SceneDayBegin,         SceneDayEnd,
};

void MainLoop() { RunScenes(SceneTable, kSceneCount); }
