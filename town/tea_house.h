// The tea house (scene 9): the tea master sells and buys tea utensils with
// haggling, appraises works of art and teaches the tea ceremony.
#pragma once

#include <cstdint>

#include "town/facility_scene.h"

constexpr uint32_t TEA_MASTER = 236;

// The outcome of haggling over a deal.
enum HaggleResult : int { HAGGLE_DEAL = 0, HAGGLE_OFFENDED = 1, HAGGLE_DECLINED = 2 };

FacilityStep TeaHouseGreeting();
FacilityStep TeaHouseMenu(uint32_t cell);
// Each service returns whether the visit goes on.
bool BuyTeaUtensil();
bool SellTeaUtensil();
bool AppraiseArt();
// Also ends the menu (lesson taken or not the visit may go on).
bool TeaLesson();

void SceneTeaHouse();
