// The rice dealer of a castle town: anybody surveys the rice market; a
// player on a rice order trades the order's army rice or money here,
// haggling as far as his arithmetic allows, once a day per province.
#pragma once

#include <cstdint>

#include "town/facility_scene.h"

constexpr uint32_t RICE_DEALER = 251;
constexpr uint32_t RICE_DEAL_LIMIT = 99999;
constexpr uint32_t RICE_VALUE_CEILING = 100000;
constexpr uint32_t RICE_NO_COMMENT = 0xFFFF;

// The dealer's offer per 100 rice at haggling step 0-3: selling at
// 70 + 3·step per cent of the price, buying at 100 − 3·step.
uint32_t RiceSellingOffer(uint32_t price, uint32_t step);
uint32_t RiceBuyingOffer(uint32_t price, uint32_t step);

// Per cent chance that the dealer gives way at haggling step 0-2.
uint32_t RiceHaggleChance(uint32_t level, uint32_t step);

// The player's own judgement of offer q against the price b of his last
// deal for the order at effective arithmetic level A; RICE_NO_COMMENT when
// A or b is 0.
uint32_t RiceAppraisalComment(bool selling, uint32_t level, uint32_t q, uint32_t b);

enum RiceHaggleResult : uint32_t {
    RICE_OVER_LIMIT = 0,  // the deal would pass the limit at this offer
    RICE_OFFERED = 1,     // only the offer made stands
    RICE_DEAL = 2,
    RICE_DECLINED = 3,
    RICE_BROKEN_OFF = 4,  // a haggle refused
    RICE_NO_DEAL = 5,     // the offer came to nothing per 100 rice
};

// The haggle over the order's rice (selling) or money (buying) in province
// d; the offer it ends on is RiceCurrentOffer().
uint32_t HaggleRicePrice(uint32_t d, bool selling);
uint32_t RiceCurrentOffer();

// The dealer's services; true while the keeper menu goes on.
bool SurveyRiceMarket(uint32_t d);
bool SellArmyRice(uint32_t d);
bool BuyArmyRice(uint32_t d);

FacilityStep RiceShopGreeting();
FacilityStep RiceShopMenu(uint32_t cell);

extern const FacilityDefinition kRiceShop;

void SceneRiceShop();
