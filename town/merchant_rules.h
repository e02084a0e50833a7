// The merchant's rules: what he has on sale, the chance a plea offends him,
// the prices pleas reach and what a purchase teaches.
#pragma once

#include <cstdint>

constexpr uint32_t MERCHANT_TOWN_WEST = 128;
constexpr uint32_t MERCHANT_TOWN_EAST = 185;
constexpr uint32_t MERCHANT_GUNS_AT_ONCE = 500;
constexpr uint32_t MERCHANT_CANNONS_AT_ONCE = 5;

// Whether the merchant of `town` offers the item in `month` to the player
// as he stands (skills, rank, what he holds).
bool MerchantOffers(uint32_t item, uint32_t town, uint32_t month);

// The price after k successful pleas over the full price b: 9/10, 8/10,
// 7/10 buying, 11/10, 12/10, 13/10 selling.
uint32_t MerchantPleaPrice(bool purchase, uint32_t plea, uint32_t full);

// The skill progress buying an item brings, by its class and grade.
struct MerchantLearning {
    uint32_t skills[2];  // 255 none
    uint32_t gain;
};
MerchantLearning MerchantPurchaseLearning(uint32_t item);

// The unit price of a gun or cannon after k pleas (0 the first offer), by
// the merchant's intimacy and the town's commerce; never below 1.
uint32_t MerchantWeaponPleaPrice(bool gun, uint32_t plea, uint32_t intimacy, uint32_t commerce);
