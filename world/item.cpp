/*
 * Gives access to a table of 200 fixed-size item records whose fields are packed into bytes.
 * Getters and setters find their byte through ItemRecord and the Byte helper, then mask out the
 * bits they need; ItemTransfer is built on those setters. Worth decides how an item is held: a
 * treasure has one owner, while other goods are tracked by a count. Name getters write into
 * rotating buffers, so a returned pointer is for short use and must not be stored.
 */
#include "world/item.h"

#include "engine/helpers.h"
#include "world/person.h"
#include "world/record.h"

namespace {

constexpr auto kFallback =
    FallbackBuilder<ITEM_RECORD_SIZE>().Byte(ITEM_OFF_OWNER, 255).Text(ITEM_OFF_NAME, "错误").Build();
RecordTable<ITEM_COUNT, ITEM_RECORD_SIZE> ItemTable(kFallback);

// Stays below 127, the most the seven count bits can hold, so a clamped count cannot reach the
// appraised bit in the same byte.
constexpr uint32_t kCountCeiling = 99;
// Worth is a three-bit field, so 5, 6 and 7 mark treasures and 0 to 4 mark goods held by count.
constexpr uint32_t kFirstTreasureWorth = 5;
constexpr uint32_t kTopWorth = 7;

const char* const ItemClassNames[7] = {
    "武具", "艺术品", "书籍", "南蛮物品", "财宝", "酒", "药",
};

const char* const ItemKindNames[16] = {
    "武器",     "铠甲",     "马",   "茶具",     "字画", "屏风", "兵书",   "史书",
    "一般和书", "南蛮物品", "财宝", "便宜的酒", "铭酒", "洋酒", "感冒药", "强壮剂",
};

NameRing<3, 12> gNameRing;
NameRing<3, 6> gShownRing;
NameRing<3, 10> gListRing;

uint8_t* Byte(uint32_t i, uint32_t offset) { return ItemRecord(i) + offset; }

}  // namespace

// Class x 4 + sub-kind; 16 is no kind. Class 7 does not occur in the data.
const uint8_t ItemKindMap[32] = {
    0,  1,  2,  16, 3,  4,  5,  16, 6,  7,  8,  16, 9,  16, 16, 16,
    10, 16, 16, 16, 11, 12, 13, 16, 14, 15, 16, 16, 16, 16, 16, 16,
};

uint32_t ItemIdValid(uint32_t i) { return i < ITEM_COUNT; }
uint8_t* ItemRecord(uint32_t i) { return ItemTable.Record(i); }
std::span<uint8_t> ItemTableBytes() { return ItemTable.Bytes(); }

uint32_t ItemGetOwner(uint32_t i) { return *Byte(i, ITEM_OFF_OWNER); }
// The id is checked before it is narrowed, since the cast alone would turn 300 into 44 and name
// someone else.
void ItemSetOwner(uint32_t i, uint32_t p) {
    *Byte(i, ITEM_OFF_OWNER) = static_cast<uint8_t>(PersonIdValid(p) ? p : PERSON_NONE);
}
uint32_t ItemGetPicture(uint32_t i) { return *Byte(i, ITEM_OFF_PICTURE); }
uint32_t ItemGetWorth(uint32_t i) { return GetBits8(*Byte(i, ITEM_OFF_BITS), ITEM_MASK_WORTH); }
uint32_t ItemGetSubKind(uint32_t i) { return GetBits8(*Byte(i, ITEM_OFF_BITS), ITEM_MASK_SUB_KIND); }
uint32_t ItemGetClass(uint32_t i) { return GetBits8(*Byte(i, ITEM_OFF_BITS), ITEM_MASK_CLASS); }
// Class 5 with sub-kind 2 reads entry 22, which is kind 13. The largest index is 7 * 4 + 3 = 31,
// so the lookup stays inside the table.
uint32_t ItemGetKind(uint32_t i) { return ItemKindMap[ItemGetClass(i) * 4 + ItemGetSubKind(i)]; }
const char* ItemGetKindName(uint32_t i) { return NameAt(ItemKindNames, ItemGetKind(i)); }
const char* ItemGetClassName(uint32_t c) { return NameAt(ItemClassNames, c); }

uint32_t ItemGetCount(uint32_t i) { return GetBits8(*Byte(i, ITEM_OFF_COUNT), ITEM_MASK_COUNT); }
void ItemSetCount(uint32_t i, uint32_t n) {
    SetBits8(Byte(i, ITEM_OFF_COUNT), ClampTo(n, kCountCeiling), ITEM_MASK_COUNT);
}
// Returns the count as stored, so adding 10 to 95 gives 99.
uint32_t ItemAddCount(uint32_t i, uint32_t n) {
    ItemSetCount(i, AddClamped(ItemGetCount(i), n, kCountCeiling));
    return ItemGetCount(i);
}
// Saturation matters: 3 minus 5 would wrap to a huge unsigned number, which the clamp in
// ItemSetCount would then store as 99.
uint32_t ItemSubCount(uint32_t i, uint32_t n) {
    ItemSetCount(i, SubSaturated(ItemGetCount(i), n));
    return ItemGetCount(i);
}
uint32_t ItemIsAppraised(uint32_t i) { return GetBits8(*Byte(i, ITEM_OFF_COUNT), ITEM_MASK_APPRAISED); }
void ItemSetAppraised(uint32_t i, uint32_t on) { SetBits8(Byte(i, ITEM_OFF_COUNT), on ? 1 : 0, ITEM_MASK_APPRAISED); }

const char* ItemGetName(uint32_t i) {
    return CopyNameField(gNameRing.Next(), Byte(i, ITEM_OFF_NAME), ITEM_NAME_SIZE - 1);
}

const char* ItemGetShownName(uint32_t i) {
    if (ItemIsAppraised(i)) return ItemGetName(i);
    char* buffer = gShownRing.Next();
    StrCopy(buffer, 7, "？？？");
    return buffer;
}

// An unappraised item shows only its class: class 5 gives "？酒".
const char* ItemGetListName(uint32_t i) {
    if (ItemIsAppraised(i)) return ItemGetName(i);
    char* buffer = gListRing.Next();
    StrCopy(buffer, 11, "？");
    StrAppend(buffer, 11, ItemGetClassName(ItemGetClass(i)));
    return buffer;
}

uint32_t ItemGetPrice(uint32_t i) { return ReadU16LE(Byte(i, ITEM_OFF_PRICE)); }
// The product fits easily: 65535 * 100 is 6,553,500.
uint32_t ItemGetPriceScaled(uint32_t i) { return ItemGetPrice(i) * 100; }

// Candidates are gathered first so that one pick covers them all; the array has room for every
// item.
uint32_t ItemFindUnownedTopTreasure() {
    uint16_t found[ITEM_COUNT];
    uint32_t count = 0;
    for (uint32_t i = 0; i < ITEM_COUNT; ++i)
        if (ItemGetWorth(i) == kTopWorth && ItemGetOwner(i) == PERSON_NONE) found[count++] = static_cast<uint16_t>(i);
    return PickRandomEntry(found, count);
}

// The count byte tracks what person 0 holds. Goods given to anyone else just lower it, and the
// receiver is not recorded: with 10 held, passing 3 to person 7 leaves 7. For treasures n is
// ignored, and the count is 1 with person 0 and 0 otherwise.
void ItemTransfer(uint32_t i, uint32_t p, uint32_t n) {
    bool treasure = ItemGetWorth(i) >= kFirstTreasureWorth;
    if (p == 0) {
        if (treasure) {
            ItemSetOwner(i, 0);
            ItemSetCount(i, 1);
        } else {
            ItemAddCount(i, n);
        }
    } else if (treasure) {
        // An invalid p is stored as PERSON_NONE, which leaves the treasure unowned.
        ItemSetOwner(i, p);
        ItemSetCount(i, 0);
    } else {
        ItemSubCount(i, n);
    }
}

void ItemTransferOne(uint32_t i, uint32_t p) { ItemTransfer(i, p, 1); }
