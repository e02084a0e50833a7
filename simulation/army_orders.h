// The daily march of the armies: each order kind has a start handler that
// checks the goal and plans the path, a step handler that walks it and an
// arrive handler that settles what the step reached.
#pragma once

#include <cstdint>

using ArmyOrderHandler = uint32_t (*)(uint32_t army);
using ArmyArriveHandler = void (*)(uint32_t army);
constexpr uint32_t ARMY_ORDER_KINDS = 12;
extern const ArmyOrderHandler ArmyOrderStartHandlers[ARMY_ORDER_KINDS];
extern const ArmyOrderHandler ArmyOrderStepHandlers[ARMY_ORDER_KINDS];
extern const ArmyArriveHandler ArmyOrderArriveHandlers[ARMY_ORDER_KINDS];

// Every army once, in index order, unless the map scene animates them.
void ArmiesDailyStep();
// One army's day; 1 when it acted.
uint32_t ArmyDailyStep(uint32_t army);

// The entries of the army's order kind; 0 (nothing) for a free record.
uint32_t ArmyRunOrderStart(uint32_t army);
uint32_t ArmyRunOrderStep(uint32_t army);
void ArmyRunOrderArrive(uint32_t army);

// The lowest-numbered army next to `army` with troops, phase 0 and no
// engagement; 255 when none.
uint32_t ArmyFindAdjacentFoe(uint32_t army);
