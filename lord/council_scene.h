// The clan council (scene 0), held in the presiding lord's castle: set-up,
// the meeting, and the scene that follows.
#pragma once

#include <cstdint>

inline constexpr uint32_t kCouncilScene = 0;
inline constexpr uint32_t kCouncilHelpContext = 5006;

void CouncilSetUp();
void CouncilRun();
// War funds below 10,000 and army rice below 5000 of the home holding are
// raised to 10,000 + Random(2000) and 5000 + Random(500).
void CouncilTopUpHome();
// The person who presides: the player when he is lord of the current town;
// else officer 3 in the free-character scenario, the clan head in the
// historical one.
uint32_t CouncilPresidingPerson();

// The lord's orders, the council of a player who presides.
void LordOrders();

void SceneCouncil();
