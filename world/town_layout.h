// Castle-town layouts and the fixed facility names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

constexpr uint32_t TOWN_LAYOUT_COUNT = 21;
// Ten facility bytes, ten position pairs and ten size pairs: 10 + 20 + 20 = 50. A change in the
// slot count moves the offsets below as well.
constexpr uint32_t TOWN_LAYOUT_RECORD_SIZE = 50;
constexpr uint32_t TOWN_LAYOUT_SLOTS = 10;
constexpr uint32_t TOWN_LAYOUT_OFF_FACILITIES = 0;
constexpr uint32_t TOWN_LAYOUT_OFF_POSITIONS = 10;
constexpr uint32_t TOWN_LAYOUT_OFF_SIZES = 30;

// The values are stored as bytes in the layout records and index FacilityNames, so renumbering a
// kind changes both what a record means and which name it gets.
enum FacilityKind : uint32_t {
    FACILITY_CASTLE = 0,
    FACILITY_RICE_SHOP = 1,
    FACILITY_HORSE_MARKET = 2,
    FACILITY_TAVERN = 3,
    FACILITY_INN = 4,
    FACILITY_COMMONER_HOUSE = 5,
    FACILITY_SAMURAI_RESIDENCE = 6,
    FACILITY_MERCHANT = 7,
    FACILITY_PHYSICIAN = 8,
    FACILITY_TEA_HOUSE = 9,
    FACILITY_TEMPLE = 10,
    FACILITY_MARTIAL_HALL = 11,
    FACILITY_SMITHY = 12,
    FACILITY_HIDEOUT = 13,
    FACILITY_MISSION_CHURCH = 14,
    FACILITY_TRADING_HOUSE = 15,
    FACILITY_NOBLE_RESIDENCE = 16,
    FACILITY_PALACE = 17,
    // Marks an empty slot and also counts the real kinds: it sizes FacilityNames and bounds
    // FacilityKindValid, so a new kind goes before it.
    FACILITY_NONE = 18,
};

// The getters below check the slot but not w, so test an uncertain w here first.
uint32_t TownLayoutIdValid(uint32_t w);
uint8_t* TownLayoutRecord(uint32_t w);
std::span<uint8_t> TownLayoutTableBytes();

uint32_t TownLayoutGetFacility(uint32_t w, uint32_t i);
uint32_t TownLayoutGetButtonX(uint32_t w, uint32_t i);
uint32_t TownLayoutGetButtonY(uint32_t w, uint32_t i);
uint32_t TownLayoutGetButtonLeft(uint32_t w, uint32_t i);
uint32_t TownLayoutGetButtonTop(uint32_t w, uint32_t i);
uint32_t TownLayoutGetButtonWidth(uint32_t w, uint32_t i);
uint32_t TownLayoutGetButtonHeight(uint32_t w, uint32_t i);
void TownLayoutGetButtonOrigin(uint32_t w, uint32_t i, int* x, int* y);
uint32_t TownLayoutHasFacility(uint32_t w, uint32_t k);

uint32_t FacilityKindValid(uint32_t k);
const char* FacilityNameText(uint32_t k);
const char* FacilityGetName(uint32_t k);
