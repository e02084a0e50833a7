// The targets of a retainer's mission in the lord's orders: a market's
// province, a clan, or a holding narrowed by province, by clan or chosen
// among all the candidates the player's checks list. The ninja hideout's
// own holding choice (town/hideout.h) is another operation.
#pragma once

#include <cstdint>

// Kinds 1 and 2: the province whose rice or horse market r surveys.
uint32_t PickMarketProvince(uint32_t r, uint32_t k);
// Kinds 5, 20, 21: the clan r's mission goes against.
uint32_t ChooseTargetClan(uint32_t r, uint32_t k);
// Kinds 4, 12-15, 17-19, 27, 33: the holding r's mission goes to.
uint32_t ChooseTargetHolding(uint32_t r, uint32_t k);

// One of the c holdings, through the provinces (or the clans) that hold
// them; -1 when the player cancels that list.
int32_t PickHoldingByProvince(uint32_t c, const uint16_t* holdings);
int32_t PickHoldingByClan(uint32_t c, const uint16_t* holdings);
