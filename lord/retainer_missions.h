// The lord's orders in a peaceful category: the player gives his idle
// retainers missions of that category, one by one, with the kind's target,
// the rice to sell or the budget to spend.
#pragma once

#include <cstdint>

// What MissionTargetCount gives for a kind that needs no target.
constexpr uint32_t NO_TARGET_NEEDED = 255;

// 1 when the loop ended with every idle retainer served, 0 when the player
// cancelled the retainer list.
uint32_t AssignRetainerMissions();
// 1 when retainer r was given one of the n offered kinds.
uint32_t ChooseMissionForRetainer(uint32_t r, uint32_t n);
// For the kinds with a target list (4, 5, 12-15, 17-21, 27, 33) the number of
// candidates the player's check lists, 0 when the kind is impossible;
// NO_TARGET_NEEDED for every other kind.
uint32_t MissionTargetCount(uint32_t officer, uint32_t kind);
// 1 when retainer r took mission kind k.
uint32_t AssignRetainerMission(uint32_t r, uint32_t k);
// The days a mission of this kind is given: 30 for the market surveys and
// study, 80 otherwise.
uint32_t RetainerMissionDays(uint32_t kind);

// The army rice r takes to sell from the home holding; 0 when the player
// gives up the sale.
uint32_t RiceSaleAmount(uint32_t r);
// The budget of r's mission of kind k, paid from the home holding's war
// funds; 0 when the player gives up the mission.
uint32_t AskMissionBudget(uint32_t r, uint32_t k);
