// The castle gate and the colleagues' meetings, until they are built: the
// gate admits the player to the town's lord, and nobody meets him.
#include "town/town_hub.h"
#include "world/game_state.h"
#include "world/holding.h"

uint32_t EnterCastleGate() {
    GameStateSetHost(HoldingGetLord(GameStateGetCurrentTown()));
    return 1;
}

void ColleagueEncounter() {}
