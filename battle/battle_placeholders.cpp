// The battle scene, until it is built: it tells the player that battles are
// not open yet and goes back to the title.
#include "battle/battle_services.h"
#include "shell/placeholder_screens.h"

void SceneBattle() { ShowPlaceNotOpen(); }

int BattleSceneIsSiege() { return 0; }

void BattleRestoreScreen() {}
