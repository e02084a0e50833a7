// The daytime of a field battle day: three passes, in each of which every
// active unit gets an order from the unit AI (the player may give his own
// unit one), then the units act one by one in a turn order that mixes the
// two sides, the end checks running after every turn.
#pragma once

#include <cstdint>

// Remembers both sides' dawn soldiers, then the three passes.
void FieldDaytime();
// Three passes; also the night's when the sides fight on. A pass raises the
// day part unless it decided the battle.
void FieldRunPasses();
void FieldPreparePass();
// Each active unit's move points become its allowance.
void FieldGiveMovePoints();
void FieldRunPass();
// The unit AI: writes the unit's order by its side's policy.
void FieldChooseUnitOrder(uint32_t unit);
// The player's chance, while his unit blinks, to give it an order.
void FieldPlayerUnitTurn(uint32_t unit);
// Carries out the unit's order (nothing without move points).
void FieldExecuteUnitOrder(uint32_t unit);

// The soldiers of the active units of the player's side (0) and of the
// other side (1) taken at dawn; 0 for a bad index.
uint32_t FieldDawnSoldiers(uint32_t which);
