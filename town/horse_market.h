// The horse market (scene 2): the dealer's cheap riding horse, the
// country's horse prices, horsemanship lessons and, on a lord's order, war
// horses in batches of ten.
#pragma once

#include <cstdint>

#include "town/facility_scene.h"

constexpr uint32_t HORSE_DEALER = 252;

FacilityStep HorseMarketGreeting();
FacilityStep HorseMarketMenu(uint32_t cell);

void SceneHorseMarket();
