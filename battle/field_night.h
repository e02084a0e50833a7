// The night of a field battle day: the two sides decide whether to fight on
// into the dark (three more passes); otherwise the units go back to their
// camps, the day's losses move the balance, and each side takes one night
// action (raid, rumour, guard or rest) that is resolved against the
// other's. The player's side camps on (2, 10), the other side on (2, 0).
#pragma once

#include <cstdint>

#include "battle/battle_records.h"

void FieldNight();
// Sets the header's fight-on flag from both sides' attitudes; the night of
// the fence line only clears the fence.
void FieldFightOnDecision();
// The side's soldiers against the other's: 0 five times or more, 1 three
// times, 2 at least even, 4 below a third, else 3.
uint32_t SideStrengthClass(uint32_t side);
// The day balance's step for the losses of the player's side (a) and of
// the other side (b): -20, -10, +20, +10 or 0, the first rule that holds (a
// day without losses counts as a >= 3b).
int32_t FieldLossBalanceStep(uint32_t a, uint32_t b);
// The night plans cleared, the policies and formations reset, the units
// back at their camps (nothing once decided).
void FieldReturnToCamp();
// Both sides choose, the night orders are set, the night is resolved.
void FieldNightActions();
// The player's night menu for the side he commands.
void FieldPlayerNightAction(uint32_t side);
// The night AI of a side; where the player serves, the commander announces
// the plan and the player may volunteer.
void FieldAiNightAction(uint32_t side);
void FieldVolunteerForNight(uint32_t action);
void FieldResolveNight();

// Marches the unit from one cell to another a cell (possibly diagonal) at a
// time, frames per step; at its own camp its sprites are hidden.
void NightMarchUnit(uint32_t unit, BattleCell from, BattleCell to, uint32_t frames);
// A raid of A on B's unit, or with B 255 on B's sleeping camp; both sides'
// losses. The message to narrate.
uint32_t NightRaidClash(uint32_t raider, uint32_t defender);
// The rumour of U's side: every active unit of the other side loses morale.
void RumourLowerMorale(uint32_t unit);
