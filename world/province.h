// Provinces with their rice and horse markets, and the regions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Province ids run from 0 to 63; as a filter in the holding queries, 64 or more means any
// province.
constexpr uint32_t PROVINCE_COUNT = 64;
// One record is packed: five single bytes, the 5-byte name at offset 5 and the last byte at offset
// 10, so 5 + 5 + 1 = 11. Moving or widening a field means changing this size and the later offsets
// together.
constexpr uint32_t PROVINCE_RECORD_SIZE = 11;
// Equal to PROVINCE_COUNT, so it is the first id past the table, and also the value that ends a
// province list from the query layer.
constexpr uint32_t PROVINCE_NONE = 64;
constexpr uint32_t REGION_COUNT = 8;

constexpr uint32_t PROVINCE_OFF_BITS = 0;
constexpr uint32_t PROVINCE_OFF_RICE_PRICE = 1;
constexpr uint32_t PROVINCE_OFF_RICE_SUPPLY = 2;
constexpr uint32_t PROVINCE_OFF_HORSE_PRICE = 3;
constexpr uint32_t PROVINCE_OFF_HORSE_STOCK = 4;
constexpr uint32_t PROVINCE_OFF_NAME = 5;
// By the name field convention one byte is kept for the NUL, which leaves 4 bytes of text, or two
// two-byte characters.
constexpr uint32_t PROVINCE_NAME_SIZE = 5;
constexpr uint32_t PROVINCE_OFF_INTEL = 10;

// The numbering is also a bit order: ProvincePassesQuery tests flag bit 31 minus the region, so
// region 0 answers to bit 31 and region 7 to bit 24. Renumbering the regions would change what
// existing query flags select.
enum Region : uint32_t {
    REGION_TOHOKU = 0,
    REGION_HOKURIKU = 1,
    REGION_KANTO = 2,
    REGION_CHUBU = 3,
    REGION_KINKI = 4,
    REGION_CHUGOKU = 5,
    REGION_SHIKOKU = 6,
    REGION_KYUSHU = 7,
};

uint32_t ProvinceIdValid(uint32_t p);
uint8_t* ProvinceRecord(uint32_t p);
std::span<uint8_t> ProvinceTableBytes();
uint32_t ProvinceIsHorseBreeding(uint32_t p);

const char* ProvinceGetName(uint32_t p);
uint32_t ProvinceGetSoldierQuality(uint32_t p);
uint32_t ProvinceGetRegion(uint32_t p);

uint32_t ProvinceGetRicePrice(uint32_t p);
uint32_t ProvinceGetRicePricePerThousand(uint32_t p);
void ProvinceSetRicePrice(uint32_t p, uint32_t v);
void ProvinceRollRicePrice(uint32_t p);
uint32_t ProvinceGetRiceSupply(uint32_t p);
void ProvinceSetRiceSupply(uint32_t p, uint32_t v);
uint32_t ProvinceAddRiceSupply(uint32_t p, uint32_t n);
uint32_t ProvinceSubRiceSupply(uint32_t p, uint32_t n);

uint32_t ProvinceGetHorsePrice(uint32_t p);
uint32_t ProvinceGetHorsePriceValue(uint32_t p);
void ProvinceSetHorsePrice(uint32_t p, uint32_t v);
void ProvinceRollHorsePrice(uint32_t p);
uint32_t ProvinceGetHorseStock(uint32_t p);
uint32_t ProvinceGetHorseCount(uint32_t p);
void ProvinceSetHorseStock(uint32_t p, uint32_t v);
uint32_t ProvinceSubHorseStock(uint32_t p, uint32_t n);

uint32_t ProvinceGetRicePriceIntel(uint32_t p);
uint32_t ProvinceGetHorsePriceIntel(uint32_t p);
void ProvinceSetRicePriceIntel(uint32_t p, uint32_t v);
void ProvinceSetHorsePriceIntel(uint32_t p, uint32_t v);
uint32_t ProvinceSubRicePriceIntel(uint32_t p);
uint32_t ProvinceSubHorsePriceIntel(uint32_t p);
uint32_t ProvinceIsRiceTraded(uint32_t p);
void ProvinceSetRiceTraded(uint32_t p, uint32_t on);

// Region name ("东北"); empty text for a region of 8 or more.
const char* ProvinceGetRegionName(uint32_t r);
// Region name followed by "地区", in a rotating buffer.
const char* ProvinceGetRegionLabel(uint32_t r);

uint32_t ProvinceFindCheapestRice();
uint32_t ProvinceFindCheapestHorses();
