/*
 * Answers questions about castle-town layouts from a table of byte records, and gives the names of
 * facility kinds. A slot number picks one facility byte, one position pair and one size pair from
 * the same record. The button getters read their pairs through SlotByte and scale them by kUnit,
 * while the facility getters read the kind byte directly.
 */
#include "world/town_layout.h"

#include "engine/helpers.h"
#include "world/record.h"

namespace {

constexpr std::array<uint8_t, TOWN_LAYOUT_RECORD_SIZE> MakeFallback() {
    FallbackBuilder<TOWN_LAYOUT_RECORD_SIZE> b;
    // Slots are marked FACILITY_NONE explicitly because 0 would mean a castle. Using i as the
    // offset relies on the facility bytes starting the record.
    for (uint32_t i = 0; i < TOWN_LAYOUT_SLOTS; ++i) b.Byte(i, FACILITY_NONE);
    return b.Build();
}
RecordTable<TOWN_LAYOUT_COUNT, TOWN_LAYOUT_RECORD_SIZE> TownLayoutTable(MakeFallback());

// Positions and sizes are stored in steps of 8, so a byte of 20 means 160.
constexpr uint32_t kUnit = 8;

// Fixed 9-byte name fields.
const char FacilityNames[FACILITY_NONE][9] = {
    "城",   "米店", "马市",   "酒馆",   "旅馆",     "民宅",   "武家宅邸", "商家",     "医师宅",
    "茶馆", "寺院", "武术馆", "铁匠铺", "神秘小屋", "南蛮寺", "南蛮商馆", "公卿府邸", "御所",
};

NameRing<3, 8> gNameRing;

// Byte of slot i at base + 2i + second; 0 for a slot of 10 or more.
uint32_t SlotByte(uint32_t w, uint32_t i, uint32_t base, uint32_t second) {
    if (i >= TOWN_LAYOUT_SLOTS) return 0;
    // The Y of slot 3 is byte 10 + 6 + 1 = 17.
    return TownLayoutRecord(w)[base + 2 * i + second];
}

}  // namespace

uint32_t TownLayoutIdValid(uint32_t w) { return w < TOWN_LAYOUT_COUNT; }
uint8_t* TownLayoutRecord(uint32_t w) { return TownLayoutTable.Record(w); }
std::span<uint8_t> TownLayoutTableBytes() { return TownLayoutTable.Bytes(); }

uint32_t TownLayoutGetFacility(uint32_t w, uint32_t i) {
    if (i >= TOWN_LAYOUT_SLOTS) return FACILITY_NONE;
    return TownLayoutRecord(w)[TOWN_LAYOUT_OFF_FACILITIES + i];
}

uint32_t TownLayoutGetButtonX(uint32_t w, uint32_t i) { return SlotByte(w, i, TOWN_LAYOUT_OFF_POSITIONS, 0); }
uint32_t TownLayoutGetButtonY(uint32_t w, uint32_t i) { return SlotByte(w, i, TOWN_LAYOUT_OFF_POSITIONS, 1); }
uint32_t TownLayoutGetButtonLeft(uint32_t w, uint32_t i) { return TownLayoutGetButtonX(w, i) * kUnit; }
uint32_t TownLayoutGetButtonTop(uint32_t w, uint32_t i) { return TownLayoutGetButtonY(w, i) * kUnit; }
uint32_t TownLayoutGetButtonWidth(uint32_t w, uint32_t i) { return SlotByte(w, i, TOWN_LAYOUT_OFF_SIZES, 0) * kUnit; }
uint32_t TownLayoutGetButtonHeight(uint32_t w, uint32_t i) { return SlotByte(w, i, TOWN_LAYOUT_OFF_SIZES, 1) * kUnit; }

void TownLayoutGetButtonOrigin(uint32_t w, uint32_t i, int* x, int* y) {
    *x = static_cast<int>(TownLayoutGetButtonLeft(w, i));
    *y = static_cast<int>(TownLayoutGetButtonTop(w, i));
}

uint32_t TownLayoutHasFacility(uint32_t w, uint32_t k) {
    // Refuses FACILITY_NONE, which would otherwise match an empty slot.
    if (!FacilityKindValid(k)) return 0;
    for (uint32_t i = 0; i < TOWN_LAYOUT_SLOTS; ++i)
        if (TownLayoutGetFacility(w, i) == k) return 1;
    return 0;
}

uint32_t FacilityKindValid(uint32_t k) { return k < FACILITY_NONE; }

const char* FacilityNameText(uint32_t k) { return FacilityKindValid(k) ? FacilityNames[k] : "错误"; }

// Hands out a copy in a gNameRing buffer, whereas FacilityNameText points at the constant text
// itself.
const char* FacilityGetName(uint32_t k) { return StrCopyN(gNameRing.Next(), FacilityNameText(k), 8); }
