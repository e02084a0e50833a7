/*
 * Ties every scene number to the function that plays it and gives the whole table to the loop that
 * runs the scenes. The table is the one place where number and handler meet.
 */
#include "app/scene_table.h"

#include "battle/battle_services.h"
#include "lord/castle_scene.h"
#include "lord/council_scene.h"
#include "shell/command_menus.h"
#include "shell/title_scene.h"
#include "simulation/day_pass.h"
#include "simulation/map_screen.h"
#include "town/commoner_house.h"
#include "town/court.h"
#include "town/dice_game.h"
#include "town/hideout.h"
#include "town/horse_market.h"
#include "town/inn.h"
#include "town/martial_hall.h"
#include "town/merchant.h"
#include "town/mission_church.h"
#include "town/own_residence.h"
#include "town/physician.h"
#include "town/rice_shop.h"
#include "town/samurai_residence.h"
#include "town/smithy.h"
#include "town/tavern.h"
#include "town/tea_house.h"
#include "town/temple.h"
#include "town/town_hub.h"
#include "town/trading_house.h"

// The position of an entry is its scene number: the council is 0, the day's end 28. Inserting or
// swapping entries therefore sends other numbers to other handlers. Too many entries fail to
// compile, but too few leave null handlers at the end.
const SceneHandler SceneTable[kSceneCount] = {
    SceneCouncil,
    SceneRiceShop,
    SceneHorseMarket,
    SceneTavern,
    SceneInn,
    SceneCommonerHouse,
    SceneSamuraiResidence,
    SceneMerchant,
    ScenePhysician,
    SceneTeaHouse,
    SceneTemple,
    SceneMartialHall,
    SceneSmithy,
    SceneHideout,
    SceneMissionChurch,
    SceneTradingHouse,
    SceneNobleResidence,
    ScenePalace,
    SceneGambling,
    SceneOwnResidence,
    SceneCastle,
    SceneTown,
    SceneMap,
    SceneBattle,
    SceneTitle,
    SceneGameMenu,
    SceneWorldStep,
    SceneDayBegin,
    SceneDayEnd,
};

void MainLoop() { RunScenes(SceneTable, kSceneCount); }
