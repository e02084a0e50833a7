/*
 * Keeps each province's market and intel data in packed records and rolls new prices from it.
 * Setters for prices, supply and stock share one clamp at 250, while quality, region, intel levels
 * and the traded flag are bit fields. A rice roll reads the stored supply, so supply changes must
 * be made before it to count; a horse roll depends only on the province id.
 */
#include "world/province.h"

#include "engine/helpers.h"
#include "engine/random.h"
#include "world/record.h"

namespace {

// The fallback record has prices of 1, so code that divides by a price taken from it does not
// divide by zero.
constexpr auto kFallback = FallbackBuilder<PROVINCE_RECORD_SIZE>()
                               .Byte(PROVINCE_OFF_RICE_PRICE, 1)
                               .Byte(PROVINCE_OFF_HORSE_PRICE, 1)
                               .Text(PROVINCE_OFF_NAME, "错误")
                               .Build();
RecordTable<PROVINCE_COUNT, PROVINCE_RECORD_SIZE> ProvinceTable(kFallback);

// Stays below 255, the starting price in FindCheapest, so any price stored through the setters can
// win that search.
constexpr uint32_t kMarketCeiling = 250;
constexpr uint8_t kMaskQuality = 0x03;
// Bits 2 to 4 hold 0 to 7, exactly the eight entries of kRegionNames. Quality shares the byte in
// bits 0 and 1.
constexpr uint8_t kMaskRegion = 0x1C;
constexpr uint8_t kMaskRiceIntel = 0x03;
constexpr uint8_t kMaskHorseIntel = 0x0C;
// Bit 6 of the intel byte, whose bits 0 to 3 hold the two intel levels.
constexpr uint8_t kMaskRiceTraded = 0x40;

const char* const kRegionNames[REGION_COUNT] = {
    "东北", "北陆", "关东", "中部", "近畿", "中国", "四国", "九州",
};

// Base prices and random ranges by the band min(supply / 20, 12).
constexpr struct {
    // Prices fall as supply grows: the base runs from 144 at a supply below 20 to 35 at 240 and
    // above.
    uint8_t base[13];
    uint8_t range[13];
} RicePriceBands = {
    {144, 126, 111, 98, 89, 77, 68, 60, 54, 48, 43, 39, 35},
    {20, 18, 15, 13, 12, 9, 9, 8, 6, 6, 5, 4, 4},
};

NameRing<4, 4> gNameRing;
NameRing<3, 8> gRegionRing;

uint8_t* Byte(uint32_t p, uint32_t offset) { return ProvinceRecord(p) + offset; }

void SetMarketByte(uint32_t p, uint32_t offset, uint32_t v) {
    *Byte(p, offset) = static_cast<uint8_t>(ClampTo(v, kMarketCeiling));
}

// The strict comparison keeps the first match, so on a tie the lowest province id wins.
uint32_t FindCheapest(uint32_t offset) {
    uint32_t best = 0;
    uint32_t bestPrice = 255;
    for (uint32_t p = 0; p < PROVINCE_COUNT; ++p) {
        uint32_t price = *Byte(p, offset);
        if (price < bestPrice) {
            best = p;
            bestPrice = price;
        }
    }
    return best;
}

}  // namespace

uint32_t ProvinceIdValid(uint32_t p) { return p < PROVINCE_COUNT; }
uint8_t* ProvinceRecord(uint32_t p) { return ProvinceTable.Record(p); }
std::span<uint8_t> ProvinceTableBytes() { return ProvinceTable.Bytes(); }
// Provinces 0 to 6, which places the breeding provinces first in the table.
uint32_t ProvinceIsHorseBreeding(uint32_t p) { return p < 7; }

const char* ProvinceGetName(uint32_t p) {
    // The length leaves out the last byte of the name field, which is reserved for the terminator.
    return CopyNameField(gNameRing.Next(), Byte(p, PROVINCE_OFF_NAME), PROVINCE_NAME_SIZE - 1);
}

uint32_t ProvinceGetSoldierQuality(uint32_t p) { return GetBits8(*Byte(p, PROVINCE_OFF_BITS), kMaskQuality); }
uint32_t ProvinceGetRegion(uint32_t p) { return GetBits8(*Byte(p, PROVINCE_OFF_BITS), kMaskRegion); }

uint32_t ProvinceGetRicePrice(uint32_t p) { return *Byte(p, PROVINCE_OFF_RICE_PRICE); }
uint32_t ProvinceGetRicePricePerThousand(uint32_t p) { return ProvinceGetRicePrice(p) * 10; }
void ProvinceSetRicePrice(uint32_t p, uint32_t v) { SetMarketByte(p, PROVINCE_OFF_RICE_PRICE, v); }
// A supply of 130 falls in band 6, so the price becomes 68 plus Random(9).
void ProvinceRollRicePrice(uint32_t p) {
    uint32_t band = MinUint(ProvinceGetRiceSupply(p) / 20, 12);
    ProvinceSetRicePrice(p, RicePriceBands.base[band] + Random(RicePriceBands.range[band]));
}

uint32_t ProvinceGetRiceSupply(uint32_t p) { return *Byte(p, PROVINCE_OFF_RICE_SUPPLY); }
void ProvinceSetRiceSupply(uint32_t p, uint32_t v) { SetMarketByte(p, PROVINCE_OFF_RICE_SUPPLY, v); }
// Supply stops at 250: 240 plus 20 gives 250, and the stored value is returned.
uint32_t ProvinceAddRiceSupply(uint32_t p, uint32_t n) {
    ProvinceSetRiceSupply(p, AddClamped(ProvinceGetRiceSupply(p), n, kMarketCeiling));
    return ProvinceGetRiceSupply(p);
}
uint32_t ProvinceSubRiceSupply(uint32_t p, uint32_t n) {
    ProvinceSetRiceSupply(p, SubSaturated(ProvinceGetRiceSupply(p), n));
    return ProvinceGetRiceSupply(p);
}

uint32_t ProvinceGetHorsePrice(uint32_t p) { return *Byte(p, PROVINCE_OFF_HORSE_PRICE); }
uint32_t ProvinceGetHorsePriceValue(uint32_t p) { return ProvinceGetHorsePrice(p); }
void ProvinceSetHorsePrice(uint32_t p, uint32_t v) { SetMarketByte(p, PROVINCE_OFF_HORSE_PRICE, v); }
void ProvinceRollHorsePrice(uint32_t p) {
    uint32_t price;
    // Must be tested before the breeding check, which province 0 also passes; otherwise it would
    // get the wider Random(14) spread.
    if (p == 0)
        price = 15 + Random(8);
    else if (ProvinceIsHorseBreeding(p))
        price = 15 + Random(14);
    else
        price = 20 + Random(21);
    ProvinceSetHorsePrice(p, price);
}

uint32_t ProvinceGetHorseStock(uint32_t p) { return *Byte(p, PROVINCE_OFF_HORSE_STOCK); }
// Stock counts tens of horses: 12 means 120.
uint32_t ProvinceGetHorseCount(uint32_t p) { return ProvinceGetHorseStock(p) * 10; }
void ProvinceSetHorseStock(uint32_t p, uint32_t v) { SetMarketByte(p, PROVINCE_OFF_HORSE_STOCK, v); }
// n is in the same units of ten, so 3 removes 30 horses.
uint32_t ProvinceSubHorseStock(uint32_t p, uint32_t n) {
    ProvinceSetHorseStock(p, SubSaturated(ProvinceGetHorseStock(p), n));
    return ProvinceGetHorseStock(p);
}

uint32_t ProvinceGetRicePriceIntel(uint32_t p) { return GetBits8(*Byte(p, PROVINCE_OFF_INTEL), kMaskRiceIntel); }
uint32_t ProvinceGetHorsePriceIntel(uint32_t p) { return GetBits8(*Byte(p, PROVINCE_OFF_INTEL), kMaskHorseIntel); }
void ProvinceSetRicePriceIntel(uint32_t p, uint32_t v) {
    // The level has two bits, so 4 would not fit; it is stored as 3.
    SetBits8(Byte(p, PROVINCE_OFF_INTEL), ClampTo(v, 3), kMaskRiceIntel);
}
void ProvinceSetHorsePriceIntel(uint32_t p, uint32_t v) {
    SetBits8(Byte(p, PROVINCE_OFF_INTEL), ClampTo(v, 3), kMaskHorseIntel);
}
// Lowers the level by one and rests at 0, so repeated calls let the knowledge run out without
// wrapping to 3.
uint32_t ProvinceSubRicePriceIntel(uint32_t p) {
    ProvinceSetRicePriceIntel(p, SubSaturated(ProvinceGetRicePriceIntel(p), 1));
    return ProvinceGetRicePriceIntel(p);
}
uint32_t ProvinceSubHorsePriceIntel(uint32_t p) {
    ProvinceSetHorsePriceIntel(p, SubSaturated(ProvinceGetHorsePriceIntel(p), 1));
    return ProvinceGetHorsePriceIntel(p);
}
uint32_t ProvinceIsRiceTraded(uint32_t p) { return GetBits8(*Byte(p, PROVINCE_OFF_INTEL), kMaskRiceTraded); }
void ProvinceSetRiceTraded(uint32_t p, uint32_t on) {
    // Any nonzero argument becomes 1, the only set value that a one-bit field can hold.
    SetBits8(Byte(p, PROVINCE_OFF_INTEL), on ? 1 : 0, kMaskRiceTraded);
}

const char* ProvinceGetRegionName(uint32_t r) { return NameAt(kRegionNames, r); }

const char* ProvinceGetRegionLabel(uint32_t r) {
    char* buffer = gRegionRing.Next();
    if (r < REGION_COUNT) {
        // The limit of 9 bytes fits a two-character region name plus 地区 at two bytes per
        // character, and the terminator.
        StrCopy(buffer, 9, kRegionNames[r]);
        StrAppend(buffer, 9, "地区");
    }
    return buffer;
}

// Compares the stored prices of all provinces, whether or not the player has intel on them.
uint32_t ProvinceFindCheapestRice() { return FindCheapest(PROVINCE_OFF_RICE_PRICE); }
uint32_t ProvinceFindCheapestHorses() { return FindCheapest(PROVINCE_OFF_HORSE_PRICE); }
