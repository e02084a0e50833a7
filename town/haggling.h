// Haggling at the merchant, the smithy and the trading house: as many pleas
// as the player has arithmetic levels, each of which may offend the seller;
// the price steps and lines are the place's.
#pragma once

#include <cstdint>

enum PleaOutcome : uint32_t {
    PLEA_DEAL = 0,       // "成交" at the last price offered
    PLEA_CANCELLED = 1,  // the player walked away from the offer
    PLEA_OFFENDED = 2,   // a plea failed
};

// Chance in per cent that plea k (1-3) succeeds at effective arithmetic
// level L: plea 1 70/80/90 at L 1/2/3, plea 2 70/80 at L 2/3, plea 3 70;
// the third plea of a sale never fails.
uint32_t PleaSuccessChance(uint32_t plea, uint32_t level, bool selling);

struct PleaTerms {
    bool selling;
    // Plea k succeeded: the place sets its new price and says it.
    void (*granted)(uint32_t plea, void* context);
    void* context;
};

// The haggling menu ("杀价", "成交") while pleas are left, then the last
// offer ("成交"); the number of pleas is the player's effective arithmetic.
PleaOutcome RunPleas(const PleaTerms& terms);

// The most the player can buy at a unit price: what the purse pays for and
// no more than 99 held; a free item is limited by the count alone.
uint32_t PurchaseCountLimit(uint32_t purse, uint32_t unit, uint32_t held);
