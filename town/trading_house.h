// The foreign trading house: the foreign merchant sells foreign goods and
// wine, buys any item back and appraises foreign goods; buying foreign goods
// teaches development and fortification.
#pragma once

#include <cstdint>

constexpr uint32_t FOREIGN_MERCHANT = 265;
constexpr uint32_t FOREIGN_APPRAISAL_FEE = 100;

// What the house asks for an item of base price `price` and worth `worth`
// at commerce `commerce`: appraised (600 - commerce) x price / 250, else
// (25 - worth) x price / 10.
uint32_t TradingHouseAsks(uint32_t price, uint32_t worth, bool appraised, uint32_t commerce);
// What it pays: a quarter of the price for foreign goods and wine, two
// thirds for anything else.
uint32_t TradingHousePays(uint32_t price, uint32_t itemClass, uint32_t kind);

// Development and fortification progress for buying foreign goods of a
// worth grade.
uint32_t ForeignGoodsProgress(uint32_t worth);

// On sale to the player at his arithmetic level and rank: appraised foreign
// goods or wine, goods while he holds fewer than 99, a unique item while
// nobody owns it, of a grade his standing reaches.
bool IsTradingHouseGood(uint32_t item, uint32_t arithmetic, uint32_t rank);

void SceneTradingHouse();
