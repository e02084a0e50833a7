// The tavern's rules: the words a drunk describes people by, when sake
// gets the better of the player, and the sake a town sells.
#pragma once

#include <cstdint>

// The traits a drunk describes people by.
enum TavernTrait : uint32_t {
    TAVERN_DRINKING = 0,
    TAVERN_TEMPER = 1,
    TAVERN_BOLDNESS = 2,
    TAVERN_RIGHTEOUSNESS = 3,
    TAVERN_GREED = 4,
    TAVERN_OUTLOOK = 5,
};
// "喜欢喝酒的人" and the like; an empty text for a value without one.
const char* TavernTraitText(uint32_t trait, uint32_t value);

// Whether a cup makes the player drunk at this health (each draws two
// Random); the second cup also when the purse cannot pay for a bottle.
bool FirstCupMakesDrunk(uint32_t health);
bool SecondCupMakesDrunk(uint32_t health, uint32_t purse);
// The soldier's stage 0 (A), 1 (B) or 2 (C) at sentiment s (a value above
// 6 counts as 6): whether the player passes out (draws Random).
bool SoldierRoundPassesOut(uint32_t stage, uint32_t health, uint32_t sentiment);
// The first stage the soldier's clan sentiment asks for.
uint32_t SoldierFirstStage(uint32_t sentiment);

// The town's own sake by its province and commerce; ITEM_COUNT for none.
uint32_t LocalSake(uint32_t province, uint32_t commerce);
// The most bottles the purse buys at `price` each with `held` in hand.
uint32_t SakeCountLimit(uint32_t purse, uint32_t price, uint32_t held);
