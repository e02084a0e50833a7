// The council's war orders: up to four commanders among the attendees, an
// army raised from the home holding and sent against the war target, the
// player's own (army 0, to the map) when he is among them, else army 6.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t COUNCIL_ARMY = 6;
constexpr uint32_t PLAYER_ARMY = 0;
// Names joined for one text slot, as the message window prints them.
constexpr size_t kJoinedNamesBytes = 101;

void CouncilWarOrders();
void ChooseWarCommanders();
// 0 when the army slot still marches: then nobody leaves and nothing is taken.
uint32_t LaunchCouncilArmy(uint32_t army);
void EquipArmyFromHome(uint32_t army);
void EquipArmyArms(uint32_t army, uint32_t troops);
void CastleLordsJoinWar();

// Appends the given name of person p to names, after "、" when names is not
// empty, only when both fit whole; false when they do not.
bool AppendJoinedName(char (&names)[kJoinedNamesBytes], uint32_t p);
