// The merchant (scene 7): goods bought and sold with haggling, appraisal,
// arithmetic lessons, and at the two great merchant houses guns and
// cannons for a lord's order.
#pragma once

#include <cstdint>

#include "town/facility_scene.h"

FacilityStep MerchantGreeting();
FacilityStep MerchantMenu(uint32_t cell);
void MerchantBuyGoods();
void MerchantSellGoods();
void MerchantAppraise();
void MerchantArithmeticLesson();
void MerchantBuyWeapons(bool guns);

void SceneMerchant();
