// The gate of the town's castle: who gets in (by rank and post, as an
// envoy, as a friend, or past the gatekeeper), and the deputy who meets the
// player when his lord is away, hears his mission report or lets him give
// the mission up. EnterCastleGate is declared with the hub (town/town_hub.h).
#pragma once

#include <cstdint>

#include "town/mission_report.h"

// Past the gatekeeper of a foreign castle: bribe, disguise or distraction.
uint32_t GatekeeperTest(uint32_t holding);

void DeputyAudience(uint32_t lord);
void DeputyMissionTalk(uint32_t kind);
void ReportMissionToDeputy(uint32_t kind);
