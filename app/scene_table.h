// The scene handlers of the main loop, indexed by scene number. Each
// handler lives with its place and returns once the current scene is no
// longer its own.
#pragma once

#include "shell/program.h"

inline constexpr int kSceneCount = 29;
extern const SceneHandler SceneTable[kSceneCount];

void SceneCouncil();
void SceneRiceShop();
void SceneHorseMarket();
void SceneTavern();
void SceneInn();
void SceneCommonerHouse();
void SceneSamuraiResidence();
void SceneMerchant();
void ScenePhysician();
void SceneTeaHouse();
void SceneTemple();
void SceneMartialHall();
void SceneSmithy();
void SceneHideout();
void SceneMissionChurch();
void SceneTradingHouse();
void SceneNobleResidence();
void ScenePalace();
void SceneGambling();
void SceneOwnResidence();
void SceneCastle();
void SceneTown();
void SceneMap();
void SceneBattle();
void SceneTitle();
void SceneGameMenu();
void SceneWorldStep();
void SceneDayBegin();
void SceneDayEnd();
