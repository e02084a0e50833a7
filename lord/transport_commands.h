// The lord's "输送" (one transport between two holdings, gathering from the
// rear into his castle, distributing from it to the frontier), "移动据点"
// (moving his base) and "改变城名" (a holding's new name and kind).
// RunTransport, MoveBase and RenameHolding are declared with the lord's menu
// (lord/audience_commands.h); B is the audience's holding, the player's own
// castle.
#pragma once

#include <cstdint>

#include "lord/lord_windows.h"

int TransportIndividual();
int GatherGoods();
int DistributeGoods();

// The transport dialogue from s to d: 1 when goods were moved, 0 cancelled.
int TransportGoods(uint32_t source, uint32_t destination);
// Moves n of a good from s to d (soldiers mix their morale, training and
// fatigue into d's).
void MoveGood(uint32_t source, uint32_t destination, uint32_t good, uint32_t n);

// B's soldiers, then its stores, from one rear holding.
void GatherSoldiersFrom(uint32_t source);
void GatherStoresFrom(uint32_t source);
// B's soldiers shared among the weak targets (below 3,000 soldiers), then
// rice, funds, guns and horses for each target in order of its war funds;
// the targets are sorted in place.
void DistributeSupplies(uint16_t* targets, uint32_t count);

// The player's base moved to holding a, the households of the two holdings
// trading places when a had another lord; then the offer to move goods. 3.
int MoveBaseTo(uint32_t a);
// 2: try again on the same holding; 3: done.
int NameHoldingDialogue(uint32_t h);

// No neighbour belongs to another clan without relation to the owner.
uint32_t IsRearHolding(uint32_t h);
// A frontier holding not full of soldiers, army rice and war funds.
uint32_t IsSupplyTarget(uint32_t h);
// The player is clan head or the holding's lord.
uint32_t IsRenamable(uint32_t h);
// Some holding (h included) has the stored name and the kind: names are
// compared over their eight stored bytes.
bool HoldingNameTaken(const char* name, uint32_t kind);
