// The castle-town scenes, until they are built: each tells the player the place
// is not open yet and goes back to the title; the samurai residence, where the
// historical game starts, shows the date and place and opens the general menu.
#include "shell/placeholder_screens.h"
#include "shell/scene_table.h"
#include "world/game_state.h"

void SceneRiceShop() { ShowPlaceNotOpen(); }
void SceneHorseMarket() { ShowPlaceNotOpen(); }
void SceneTavern() { ShowPlaceNotOpen(); }
void SceneInn() { ShowPlaceNotOpen(); }
void SceneCommonerHouse() { ShowPlaceNotOpen(); }
void SceneSamuraiResidence() { RunStartScenePlaceholder(SCENE_SAMURAI_RESIDENCE); }
void SceneMerchant() { ShowPlaceNotOpen(); }
void ScenePhysician() { ShowPlaceNotOpen(); }
void SceneTeaHouse() { ShowPlaceNotOpen(); }
void SceneTemple() { ShowPlaceNotOpen(); }
void SceneMartialHall() { ShowPlaceNotOpen(); }
void SceneSmithy() { ShowPlaceNotOpen(); }
void SceneMissionChurch() { ShowPlaceNotOpen(); }
void SceneTradingHouse() { ShowPlaceNotOpen(); }
void SceneGambling() { ShowPlaceNotOpen(); }
void SceneTown() { ShowPlaceNotOpen(); }
