// Items: goods held by count and treasures held by one owner.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

constexpr uint32_t ITEM_COUNT = 200;
// Four single bytes, a 13-byte name and a 2-byte price add up to 19. The offsets below describe
// stored data, so size and offsets must change together.
constexpr uint32_t ITEM_RECORD_SIZE = 19;
// Lies outside the id range, so ItemIdValid rejects it.
constexpr uint32_t ITEM_NONE = 0xFFFF;

constexpr uint32_t ITEM_OFF_OWNER = 0;
constexpr uint32_t ITEM_OFF_PICTURE = 1;
constexpr uint32_t ITEM_OFF_BITS = 2;
constexpr uint32_t ITEM_OFF_COUNT = 3;
constexpr uint32_t ITEM_OFF_NAME = 4;
constexpr uint32_t ITEM_NAME_SIZE = 13;
constexpr uint32_t ITEM_OFF_PRICE = 17;

// Worth, sub-kind and class share one byte. For example, 0xB5 holds worth 5, sub-kind 2 and class
// 5.
constexpr uint8_t ITEM_MASK_WORTH = 0x07;
constexpr uint8_t ITEM_MASK_SUB_KIND = 0x18;
constexpr uint8_t ITEM_MASK_CLASS = 0xE0;
// Count and appraised flag share the byte at ITEM_OFF_COUNT, so each must be written through its
// own mask.
constexpr uint8_t ITEM_MASK_COUNT = 0x7F;
constexpr uint8_t ITEM_MASK_APPRAISED = 0x80;

// The values index the class name table and form the upper part of the ItemKindMap index, so their
// order is fixed.
enum ItemClass : uint32_t {
    ITEM_ARMS = 0,
    ITEM_ART = 1,
    ITEM_BOOK = 2,
    ITEM_FOREIGN = 3,
    ITEM_TREASURE = 4,
    ITEM_DRINK = 5,
    ITEM_MEDICINE = 6,
};

// These are the results stored in ItemKindMap and the indexes of the kind names. KIND_NONE is one
// past the last name.
enum ItemKind : uint32_t {
    KIND_WEAPON = 0,
    KIND_ARMOUR = 1,
    KIND_HORSE = 2,
    KIND_TEA_UTENSIL = 3,
    KIND_SCROLL = 4,
    KIND_SCREEN = 5,
    KIND_WAR_BOOK = 6,
    KIND_HISTORY_BOOK = 7,
    KIND_BOOK = 8,
    KIND_FOREIGN_GOODS = 9,
    KIND_TREASURE = 10,
    KIND_CHEAP_SAKE = 11,
    KIND_FINE_SAKE = 12,
    KIND_WINE = 13,
    KIND_COLD_MEDICINE = 14,
    KIND_TONIC = 15,
    KIND_NONE = 16,
};

extern const uint8_t ItemKindMap[32];

uint32_t ItemIdValid(uint32_t i);
uint8_t* ItemRecord(uint32_t i);
std::span<uint8_t> ItemTableBytes();

uint32_t ItemGetOwner(uint32_t i);
void ItemSetOwner(uint32_t i, uint32_t p);
uint32_t ItemGetPicture(uint32_t i);
uint32_t ItemGetWorth(uint32_t i);
uint32_t ItemGetSubKind(uint32_t i);
uint32_t ItemGetClass(uint32_t i);
uint32_t ItemGetKind(uint32_t i);
// Kind name; empty text for kind 16 (none).
const char* ItemGetKindName(uint32_t i);
// Class name; empty text for a class of 7.
const char* ItemGetClassName(uint32_t c);

uint32_t ItemGetCount(uint32_t i);
void ItemSetCount(uint32_t i, uint32_t n);
uint32_t ItemAddCount(uint32_t i, uint32_t n);
uint32_t ItemSubCount(uint32_t i, uint32_t n);
uint32_t ItemIsAppraised(uint32_t i);
void ItemSetAppraised(uint32_t i, uint32_t on);

const char* ItemGetName(uint32_t i);
// The real name shows only once the item is appraised; until then a fixed placeholder is returned.
const char* ItemGetShownName(uint32_t i);
const char* ItemGetListName(uint32_t i);
uint32_t ItemGetPrice(uint32_t i);
uint32_t ItemGetPriceScaled(uint32_t i);

uint32_t ItemFindUnownedTopTreasure();
// n matters only for goods; a treasure moves whole.
void ItemTransfer(uint32_t i, uint32_t p, uint32_t n);
void ItemTransferOne(uint32_t i, uint32_t p);
