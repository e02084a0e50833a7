// The siege AI: in the command phase of every siege daytime pass and night,
// the side the player does not command may change its policy and otherwise
// takes one action of the day. A besiegers' commander may ask the player
// serving under him for his opinion and let him volunteer for a rumour or
// an arson. Stateless: everything is read from the battle records.
#pragma once

#include <cstdint>

void SiegeAiDefenderDay();
void SiegeAiAttackerDay();
// The AI's forms of those actions.
void SiegeAiSurpriseAttack();
void SiegeAiRepair();
void SiegeAiSetDevice();
// The unit that carries out a rumour (kind 0) or an arson (kind 1) the
// commander gave unit: the player's own unit when he volunteers and is let.
uint32_t SiegePlayerVolunteers(uint32_t unit, uint32_t kind);
// 1 when the besiegers' commander spoke with the player about the policy.
uint32_t SiegeAskPlayerOpinion(uint32_t forced);
// 1 when an active unit of side is led by a valid officer.
uint32_t SideHasOfficerUnit(uint32_t side);
