// Scene 21, the castle town: arrival, the army left at the town, the town's
// intelligence, the work period of a town mission, and the command loop
// over the town view until the player goes elsewhere.
#pragma once

#include <cstdint>

#include "town/lord_calls.h"

inline constexpr uint32_t TOWN_MESSAGE_SECTION = 21;
inline constexpr uint32_t TOWN_HELP_CONTEXT = 5003;
inline constexpr uint32_t PENDING_ARMY_NONE = 255;
// The player's family home stands for his own entry among the houses.
inline constexpr uint32_t FAMILY_HOME_PERSON = 231;
inline constexpr uint32_t FARMER_HOUSE = 255;
inline constexpr uint32_t PALACE_GATEKEEPER = 250;
inline constexpr uint32_t WORK_CATEGORY_NONE = 255;

// The army that broke a stay off at the town, resolved on the next arrival;
// 255 none. Not saved: a load clears it.
extern uint8_t PendingArmySlot;
void ClearPendingArmy();
// Stores the army and sets place 21, so that the battle returns to the town.
void SetPendingArmy(uint32_t army);
// RunEvents(17) and the army's outcome at the town; 0 when none is pending.
uint32_t ResolvePendingArmy();

// The work executor of a mission kind (12-15, 17-19, 27 -> 0-7), else 255.
uint32_t WorkCategoryOfMission(uint32_t kind);
// For tests only: the eight executors the work period runs in place of the
// lord's; null puts the lord's back.
void SetWorkExecutorsForTesting(const WorkExecutor* table);

uint32_t TownArrival();
void MarkTownKnown();
// 1 to go on to the command loop, 0 when the scene must end.
uint32_t OfferWorkPeriod();
uint32_t TownCommandLoop(uint32_t skipEncounter);
uint32_t IsPlaceOpen(uint32_t place);
uint32_t MayVisitPerson(uint32_t person);
uint32_t MayLeaveTown();
void PlacePlayerArmyAtTown();
int32_t CommonerHouseMenu();
int32_t VisitResidenceMenu();

// The castle gate: 1 when the player may enter (the host is then set).
uint32_t EnterCastleGate();
// Colleagues of the player's clan on missions in this town meet him.
void ColleagueEncounter();

void SceneTown();
