/*
 * Keeps the state of the 200 holdings as 57-byte records and answers the rules and searches built
 * on them. The accessors reach their bytes through HoldingRecord, and the setters clamp, replace
 * or ignore a value that does not fit its field. A town is set apart by its kind: the stance,
 * income, expense and upkeep rules test for it before anything else. Expense also needs a shared
 * running sum, which a query callback fills officer by officer. Names are handed out in rotating
 * buffers, so callers get copies and not the record's own bytes.
 */
#include "world/holding.h"

#include "engine/helpers.h"
#include "world/clan.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/province.h"
#include "world/queries.h"
#include "world/record.h"

namespace {

// Byte offsets within a stored record. The table is loaded and saved as raw bytes, so moving a
// field changes the data format too.
constexpr uint32_t OFF_TOWN_LAYOUT = 0;
constexpr uint32_t OFF_PROVINCE = 1;
constexpr uint32_t OFF_RICE_YIELD_MAX = 2;
constexpr uint32_t OFF_MINE_MAX = 3;
constexpr uint32_t OFF_OWNER = 4;
constexpr uint32_t OFF_LORD = 5;
constexpr uint32_t OFF_DEPUTY = 6;
constexpr uint32_t OFF_CANNONS = 7;
constexpr uint32_t OFF_MORALE = 8;
constexpr uint32_t OFF_TRAINING = 9;
constexpr uint32_t OFF_FATIGUE = 10;
constexpr uint32_t OFF_POPULATION = 11;
constexpr uint32_t OFF_DEFENCE = 12;
constexpr uint32_t OFF_RICE_YIELD = 13;
constexpr uint32_t OFF_COMMERCE = 14;
constexpr uint32_t OFF_MINE = 15;
constexpr uint32_t OFF_SUPPORT = 16;
constexpr uint32_t OFF_INTEL = 17;
constexpr uint32_t OFF_MAP_X = 18;
constexpr uint32_t OFF_MAP_Y = 19;
// Twelve one-byte slots, bytes 20 to 31, directly before the name.
constexpr uint32_t OFF_NEIGHBOURS = 20;
// Nine bytes, 32 to 40: up to 8 of text and the terminator.
constexpr uint32_t OFF_NAME = 32;
// From here on the fields are 2 or 4 bytes wide and start at odd offsets, so they go through the
// little-endian helpers and not through a cast pointer.
constexpr uint32_t OFF_SOLDIERS = 41;
constexpr uint32_t OFF_GUNS = 43;
constexpr uint32_t OFF_HORSES = 45;
constexpr uint32_t OFF_FLAGS = 47;
constexpr uint32_t OFF_ARMY_RICE = 49;
constexpr uint32_t OFF_WAR_FUNDS = 53;
// The last field starts at 53 and takes 4 bytes, 57 in all. This stops the build when the record
// size and the offsets no longer agree.
static_assert(OFF_WAR_FUNDS + 4 == HOLDING_RECORD_SIZE);

constexpr uint32_t NAME_LEN = 8;
// Leaves room for the kind's suffix after a full-length name. Buffer sizes add one more byte for
// the terminator.
constexpr uint32_t LABEL_LEN = NAME_LEN + 2;
constexpr uint32_t TOWN_LAYOUT_MAX = 20;
// Ceiling of cannons, morale, training and fatigue, and of support as well.
constexpr uint32_t GARRISON_MAX = 99;
// Stays under 255, so a clamped value fits its single byte.
constexpr uint32_t TOWN_VALUE_MAX = 250;
// Stays under 65535, the most a two-byte field can hold.
constexpr uint32_t TROOPS_MAX = 60000;
constexpr uint32_t STORES_MAX = 10000000;
constexpr uint32_t INTEL_TIMER_MAX = 3;

// Intelligence byte.
constexpr uint32_t IN_TIMER = 0x03;
// Each level has two bits and could hold 3, which is no IntelLevel; SetIntelLevel keeps that value
// out.
constexpr uint32_t IN_TOWN = 0x0C;
constexpr uint32_t IN_GARRISON = 0x30;
constexpr uint32_t IN_STORES = 0xC0;

// Flag word.
constexpr uint32_t FL_KIND = 0x0003;
// Together the masks take up all sixteen bits of the word, so a further flag would need a new
// place in the record.
constexpr uint32_t FL_SCALE = 0x000C;
constexpr uint32_t FL_IN_BATTLE = 1u << 4;
constexpr uint32_t FL_POLICY = 0x0060;
constexpr uint32_t FL_SURVEYED = 1u << 7;
constexpr uint32_t FL_BUILDING_BARRED = 1u << 8;
constexpr uint32_t FL_FARMING_BARRED = 1u << 9;
constexpr uint32_t FL_COMMERCE_BARRED = 1u << 10;
constexpr uint32_t FL_MINING_BARRED = 1u << 11;
constexpr uint32_t FL_POPULATION_FELL = 1u << 12;
constexpr uint32_t FL_VISITED = 1u << 13;
constexpr uint32_t FL_SPARED_BY_OTHERS = 1u << 14;
constexpr uint32_t FL_SPARED_BY_PLAYER_CLAN = 1u << 15;

// Built at compile time and handed to HoldingTable as its fallback record.
constexpr auto kFallback = [] {
    FallbackBuilder<HOLDING_RECORD_SIZE> fallback;
    // 21 lies just above TOWN_LAYOUT_MAX, so HoldingSetTownLayout cannot give a record this value.
    fallback.Byte(OFF_TOWN_LAYOUT, 21)
        .Byte(OFF_PROVINCE, 64)
        .Byte(OFF_OWNER, 255)
        .Byte(OFF_LORD, 255)
        .Byte(OFF_DEPUTY, 255)
        .Text(OFF_NAME, "错误");
    for (uint32_t i = 0; i < 4; ++i) fallback.Byte(OFF_NEIGHBOURS + i, HOLDING_NO_NEIGHBOUR);
    return fallback.Build();
}();

// With constinit the table is ready before any dynamic initialiser runs, so start-up order does
// not matter.
constinit RecordTable<HOLDING_COUNT, HOLDING_RECORD_SIZE> HoldingTable{kFallback};

// Indexed by HoldingKind, so the order must follow the enum. These texts are also the suffixes
// that CopyNameWithKind appends.
const char* const kKindNames[] = {"城", "寺", "镇", "馆"};
const char* const kScaleNames[] = {"碉堡", "小", "中", "大"};
// Three names for a two-bit field: a stored 3 is past the end and gives the empty text.
const char* const kPolicyNames[] = {"重视内政", "整顿军备", "准备战斗"};

// Separate rings, so fetching labels does not use up the buffers of plain names still on display.
// A returned pointer holds its text until the fifth later call that draws on the same ring.
NameRing<5, NAME_LEN> names;
NameRing<5, LABEL_LEN> labels;
NameRing<5, LABEL_LEN> namesWithKind;

// Lives outside the functions because the query callback receives only an officer id and has no
// other place to add to. It also means two expense calculations must not overlap.
uint32_t stipendSum = 0;

uint32_t Get8(uint32_t h, uint32_t offset) { return HoldingRecord(h)[offset]; }
// Keeps only the low 8 bits: 256 would be stored as 0. Range checks are therefore the callers'
// job.
void Set8(uint32_t h, uint32_t offset, uint32_t v) { HoldingRecord(h)[offset] = static_cast<uint8_t>(v); }

uint32_t GetIntel(uint32_t h, uint32_t mask) { return GetBits8(Get8(h, OFF_INTEL), mask); }
void SetIntel(uint32_t h, uint32_t mask, uint32_t v) { SetBits8(&HoldingRecord(h)[OFF_INTEL], v, mask); }
// A level of 3 or more is dropped and the old one stays; it is not clamped to INTEL_EXACT.
void SetIntelLevel(uint32_t h, uint32_t mask, uint32_t v) {
    if (v < 3) SetIntel(h, mask, v);
}

uint32_t GetFlag(uint32_t h, uint32_t mask) { return GetFieldBits16(&HoldingRecord(h)[OFF_FLAGS], mask); }
void SetFlag(uint32_t h, uint32_t mask, uint32_t v) { SetFieldBits16(&HoldingRecord(h)[OFF_FLAGS], v, mask); }
// Reduces any nonzero argument to 1, since a one-bit field cannot hold a value such as 2.
void SetFlagBit(uint32_t h, uint32_t bit, uint32_t on) { SetFlag(h, bit, on != 0); }

bool IsTown(uint32_t h) { return HoldingGetKind(h) == HOLDING_TOWN; }

// The stored name, with the kind's suffix when asked and the name is not empty.
char* CopyNameWithKind(char* buffer, uint32_t h, uint32_t withKind) {
    CopyNameField(buffer, &HoldingRecord(h)[OFF_NAME], NAME_LEN);
    // The size passed includes the terminator, so the buffer must come from a ring of LABEL_LEN
    // names.
    if (withKind != 0 && buffer[0] != '\0') StrAppend(buffer, LABEL_LEN + 1, HoldingKindName(HoldingGetKind(h)));
    return buffer;
}

// Friendliness of h's owner toward clan c: 0 same clan, 1 related, 2 not
// hostile, 3 hostile; 4 for a town or an empty castle, which are none of them.
uint32_t OwnerStance(uint32_t h, uint32_t c) {
    // This has to come first, or an empty castle would be compared by its CLAN_NONE owner and
    // could pass for a friend or an enemy.
    if (IsTown(h) || HoldingIsEmptyCastle(h)) return 4;
    const uint32_t owner = HoldingGetOwnerClan(h);
    // Tested before relations, so a clan's own holding gives 0 whatever the relation table says.
    // An ownerless temple or manor also gives 0 when c is CLAN_NONE.
    if (owner == c) return 0;
    if (ClanGetRelation(owner, c) != CLAN_RELATION_NONE) return 1;
    return ClanGetNonHostility(owner, c) != 0 ? 2 : 3;
}

// A little-endian field of 1, 2 or 4 bytes.
uint32_t GetField(uint32_t h, uint32_t offset, uint32_t bytes) {
    const uint8_t* field = &HoldingRecord(h)[offset];
    return bytes == 1 ? field[0] : bytes == 2 ? ReadU16LE(field) : ReadU32LE(field);
}
void SetField(uint32_t h, uint32_t offset, uint32_t bytes, uint32_t v) {
    uint8_t* field = &HoldingRecord(h)[offset];
    if (bytes == 1)
        field[0] = static_cast<uint8_t>(v);
    else if (bytes == 2)
        WriteU16LE(field, v);
    else
        WriteU32LE(field, v);
}

}  // namespace

// Getter, clamping setter, adder and subtractor of one field.
#define HOLDING_CLAMPED_FIELD(Name, offset, bytes, ceiling)                                            \
    uint32_t HoldingGet##Name(uint32_t h) { return GetField(h, offset, bytes); }                       \
    void HoldingSet##Name(uint32_t h, uint32_t v) { SetField(h, offset, bytes, ClampTo(v, ceiling)); } \
    uint32_t HoldingAdd##Name(uint32_t h, uint32_t n) {                                                \
        HoldingSet##Name(h, AddClamped(HoldingGet##Name(h), n, ceiling));                              \
        return HoldingGet##Name(h);                                                                    \
    }                                                                                                  \
    uint32_t HoldingSub##Name(uint32_t h, uint32_t n) {                                                \
        HoldingSet##Name(h, SubSaturated(HoldingGet##Name(h), n));                                     \
        return HoldingGet##Name(h);                                                                    \
    }

// Setters clamp to the ceiling, while getters return the stored value as it is, even one loaded
// above the ceiling. Add and Sub return the value read back after storing: 59900 soldiers plus 500
// gives 60000, and morale 30 less 50 gives 0.
HOLDING_CLAMPED_FIELD(Cannons, OFF_CANNONS, 1, GARRISON_MAX)
HOLDING_CLAMPED_FIELD(Morale, OFF_MORALE, 1, GARRISON_MAX)
HOLDING_CLAMPED_FIELD(Training, OFF_TRAINING, 1, GARRISON_MAX)
HOLDING_CLAMPED_FIELD(Fatigue, OFF_FATIGUE, 1, GARRISON_MAX)
HOLDING_CLAMPED_FIELD(Population, OFF_POPULATION, 1, TOWN_VALUE_MAX)
HOLDING_CLAMPED_FIELD(Defence, OFF_DEFENCE, 1, TOWN_VALUE_MAX)
HOLDING_CLAMPED_FIELD(RiceYield, OFF_RICE_YIELD, 1, TOWN_VALUE_MAX)
HOLDING_CLAMPED_FIELD(Commerce, OFF_COMMERCE, 1, TOWN_VALUE_MAX)
HOLDING_CLAMPED_FIELD(Support, OFF_SUPPORT, 1, GARRISON_MAX)
HOLDING_CLAMPED_FIELD(Soldiers, OFF_SOLDIERS, 2, TROOPS_MAX)
HOLDING_CLAMPED_FIELD(Guns, OFF_GUNS, 2, TROOPS_MAX)
HOLDING_CLAMPED_FIELD(Horses, OFF_HORSES, 2, TROOPS_MAX)
HOLDING_CLAMPED_FIELD(ArmyRice, OFF_ARMY_RICE, 4, STORES_MAX)
HOLDING_CLAMPED_FIELD(WarFunds, OFF_WAR_FUNDS, 4, STORES_MAX)

#undef HOLDING_CLAMPED_FIELD

const char* HoldingKindName(uint32_t kind) { return NameAt(kKindNames, kind); }
const char* HoldingScaleName(uint32_t scale) { return NameAt(kScaleNames, scale); }
const char* HoldingPolicyName(uint32_t policy) { return NameAt(kPolicyNames, policy); }

uint32_t HoldingIdValid(uint32_t h) { return HoldingTable.Valid(h); }
uint8_t* HoldingRecord(uint32_t h) { return HoldingTable.Record(h); }
// Writes through this span bypass every setter, so no value is clamped or checked on the way in.
std::span<uint8_t> HoldingTableBytes() { return HoldingTable.Bytes(); }

uint32_t HoldingGetTownLayout(uint32_t h) { return Get8(h, OFF_TOWN_LAYOUT); }
void HoldingSetTownLayout(uint32_t h, uint32_t v) {
    // Layouts 0 to 20 are stored; anything higher leaves the old one in place.
    if (v <= TOWN_LAYOUT_MAX) Set8(h, OFF_TOWN_LAYOUT, v);
}
uint32_t HoldingGetProvince(uint32_t h) { return Get8(h, OFF_PROVINCE); }
uint32_t HoldingGetRiceYieldMax(uint32_t h) { return Get8(h, OFF_RICE_YIELD_MAX); }
uint32_t HoldingGetRiceYieldMaxKoku(uint32_t h) { return HoldingGetRiceYieldMax(h) * 1000; }
uint32_t HoldingGetMineMax(uint32_t h) { return Get8(h, OFF_MINE_MAX); }

uint32_t HoldingGetOwnerClan(uint32_t h) { return Get8(h, OFF_OWNER); }
void HoldingSetOwnerClan(uint32_t h, uint32_t c) {
    // An id that is neither a clan nor CLAN_NONE is ignored and the old owner stays. The lord and
    // deputy setters differ: there a bad id clears the post.
    if (ClanIdValid(c) || c == CLAN_NONE) Set8(h, OFF_OWNER, c);
}
uint32_t HoldingGetOwnerHead(uint32_t h) { return ClanGetHead(HoldingGetOwnerClan(h)); }
uint32_t HoldingGetLord(uint32_t h) { return Get8(h, OFF_LORD); }
void HoldingSetLord(uint32_t h, uint32_t p) { Set8(h, OFF_LORD, PersonIdValid(p) ? p : NONE_ID8); }
uint32_t HoldingGetDeputy(uint32_t h) { return Get8(h, OFF_DEPUTY); }
void HoldingSetDeputy(uint32_t h, uint32_t p) { Set8(h, OFF_DEPUTY, PersonIdValid(p) ? p : NONE_ID8); }

uint32_t HoldingGetMoraleValue(uint32_t h) { return HoldingGetMorale(h); }
uint32_t HoldingGetTrainingValue(uint32_t h) { return HoldingGetTraining(h); }
uint32_t HoldingGetPopulationCount(uint32_t h) { return HoldingGetPopulation(h) * 1000; }
uint32_t HoldingGetRiceYieldKoku(uint32_t h) { return HoldingGetRiceYield(h) * 1000; }

uint32_t HoldingGetMine(uint32_t h) { return Get8(h, OFF_MINE); }
void HoldingSetMine(uint32_t h, uint32_t v) {
    // The ceiling is the holding's own maximum, which is why the mine is not one of the clamped
    // fields above. With a maximum of 40, adding 10 to 35 gives 40; with a maximum of 0 the mine
    // stays at 0.
    const uint32_t max = HoldingGetMineMax(h);
    Set8(h, OFF_MINE, v > max || v > TOWN_VALUE_MAX ? max : v);
}
uint32_t HoldingAddMine(uint32_t h, uint32_t n) {
    HoldingSetMine(h, AddClamped(HoldingGetMine(h), n, HoldingGetMineMax(h)));
    return HoldingGetMine(h);
}
uint32_t HoldingSubMine(uint32_t h, uint32_t n) {
    HoldingSetMine(h, SubSaturated(HoldingGetMine(h), n));
    return HoldingGetMine(h);
}

// Support is stored as 0 to 99 and shown as 1 to 100.
uint32_t HoldingGetSupportPercent(uint32_t h) { return HoldingGetSupport(h) + 1; }

uint32_t HoldingGetIntelTimer(uint32_t h) { return GetIntel(h, IN_TIMER); }
void HoldingSetIntelTimer(uint32_t h, uint32_t v) { SetIntel(h, IN_TIMER, ClampTo(v, INTEL_TIMER_MAX)); }
uint32_t HoldingSubIntelTimer(uint32_t h) {
    // Stops at 0 and changes the timer bits only; the three levels stay as they were, so
    // forgetting them when time runs out is up to the caller.
    HoldingSetIntelTimer(h, SubSaturated(HoldingGetIntelTimer(h), 1));
    return HoldingGetIntelTimer(h);
}
uint32_t HoldingGetIntelTown(uint32_t h) { return GetIntel(h, IN_TOWN); }
void HoldingSetIntelTown(uint32_t h, uint32_t v) { SetIntelLevel(h, IN_TOWN, v); }
uint32_t HoldingGetIntelGarrison(uint32_t h) { return GetIntel(h, IN_GARRISON); }
void HoldingSetIntelGarrison(uint32_t h, uint32_t v) { SetIntelLevel(h, IN_GARRISON, v); }
uint32_t HoldingGetIntelStores(uint32_t h) { return GetIntel(h, IN_STORES); }
void HoldingSetIntelStores(uint32_t h, uint32_t v) { SetIntelLevel(h, IN_STORES, v); }

void HoldingSetFullyKnown(uint32_t h) {
    // The four fields fill the whole byte, so nothing of the old state survives: 3 in the timer
    // and 2 in each level make 0xAB.
    HoldingSetIntelTimer(h, 3);
    HoldingSetIntelTown(h, INTEL_EXACT);
    HoldingSetIntelGarrison(h, INTEL_EXACT);
    HoldingSetIntelStores(h, INTEL_EXACT);
}

uint32_t HoldingGetMapX(uint32_t h) { return Get8(h, OFF_MAP_X); }
uint32_t HoldingGetMapY(uint32_t h) { return Get8(h, OFF_MAP_Y); }
uint32_t HoldingGetNeighbour(uint32_t h, uint32_t i) {
    // Without the bound, slot 12 would read byte 32, the first byte of the name.
    return i < HOLDING_NEIGHBOURS ? Get8(h, OFF_NEIGHBOURS + i) : HOLDING_NO_NEIGHBOUR;
}

const char* HoldingGetName(uint32_t h) { return CopyNameField(names.Next(), &HoldingRecord(h)[OFF_NAME], NAME_LEN); }
void HoldingSetName(uint32_t h, const char* text) { StoreNameField(&HoldingRecord(h)[OFF_NAME], NAME_LEN + 1, text); }
const char* HoldingGetLabel(uint32_t h, uint32_t withKind) {
    char* buffer = labels.Next();
    // An empty castle shows this fixed text even if a name is stored, and withKind has no effect
    // on it.
    if (HoldingIsEmptyCastle(h)) return StrCopy(buffer, LABEL_LEN + 1, "空城");
    return CopyNameWithKind(buffer, h, withKind);
}
const char* HoldingGetNameWithKind(uint32_t h, uint32_t withKind) {
    return CopyNameWithKind(namesWithKind.Next(), h, withKind);
}

void HoldingSetArmyRiceValue(uint32_t h, uint32_t v) { HoldingSetArmyRice(h, v); }
uint32_t HoldingGetArmyRiceValue(uint32_t h) { return HoldingGetArmyRice(h); }
void HoldingSetWarFundsValue(uint32_t h, uint32_t v) { HoldingSetWarFunds(h, v); }
uint32_t HoldingGetWarFundsValue(uint32_t h) { return HoldingGetWarFunds(h); }

uint32_t HoldingGetKind(uint32_t h) { return GetFlag(h, FL_KIND); }
void HoldingSetKind(uint32_t h, uint32_t kind) {
    // Changing the kind has wide effects: a holding turned into a town has no income or expense
    // and a stance of 4 toward every clan.
    if (kind < 4) SetFlag(h, FL_KIND, kind);
}
uint32_t HoldingGetScale(uint32_t h) { return GetFlag(h, FL_SCALE); }
void HoldingSetScale(uint32_t h, uint32_t scale) {
    if (scale <= SCALE_LARGE) SetFlag(h, FL_SCALE, scale);
}
uint32_t HoldingIsInBattle(uint32_t h) { return GetFlag(h, FL_IN_BATTLE); }
void HoldingSetInBattle(uint32_t h, uint32_t on) { SetFlagBit(h, FL_IN_BATTLE, on); }
uint32_t HoldingGetPolicy(uint32_t h) { return GetFlag(h, FL_POLICY); }
void HoldingSetPolicy(uint32_t h, uint32_t policy) {
    // 3 would fit the two bits but is no HoldingPolicy, so it is ignored.
    if (policy < 3) SetFlag(h, FL_POLICY, policy);
}
uint32_t HoldingIsSurveyed(uint32_t h) { return GetFlag(h, FL_SURVEYED); }
void HoldingSetSurveyed(uint32_t h, uint32_t on) { SetFlagBit(h, FL_SURVEYED, on); }
uint32_t HoldingIsBuildingBarred(uint32_t h) { return GetFlag(h, FL_BUILDING_BARRED); }
void HoldingSetBuildingBarred(uint32_t h, uint32_t on) { SetFlagBit(h, FL_BUILDING_BARRED, on); }
uint32_t HoldingIsFarmingBarred(uint32_t h) { return GetFlag(h, FL_FARMING_BARRED); }
uint32_t HoldingIsCommerceBarred(uint32_t h) { return GetFlag(h, FL_COMMERCE_BARRED); }
uint32_t HoldingIsMiningBarred(uint32_t h) { return GetFlag(h, FL_MINING_BARRED); }
void HoldingSetPopulationFell(uint32_t h, uint32_t on) { SetFlagBit(h, FL_POPULATION_FELL, on); }
uint32_t HoldingIsVisited(uint32_t h) { return GetFlag(h, FL_VISITED); }
void HoldingSetVisited(uint32_t h, uint32_t on) { SetFlagBit(h, FL_VISITED, on); }
uint32_t HoldingIsSparedByOthers(uint32_t h) { return GetFlag(h, FL_SPARED_BY_OTHERS); }
void HoldingSetSparedByOthers(uint32_t h, uint32_t on) { SetFlagBit(h, FL_SPARED_BY_OTHERS, on); }
uint32_t HoldingIsSparedByPlayerClan(uint32_t h) { return GetFlag(h, FL_SPARED_BY_PLAYER_CLAN); }
void HoldingSetSparedByPlayerClan(uint32_t h, uint32_t on) { SetFlagBit(h, FL_SPARED_BY_PLAYER_CLAN, on); }

uint32_t HoldingIsEmptyCastle(uint32_t h) {
    // Only castles can be empty. A temple or manor without an owner still counts as held.
    return HoldingGetKind(h) == HOLDING_CASTLE && HoldingGetOwnerClan(h) == CLAN_NONE;
}
uint32_t HoldingIsHeld(uint32_t h) { return HoldingIsEmptyCastle(h) ? 0 : 1; }
uint32_t HoldingIsPlayerCastle(uint32_t h) { return h == OfficerGetResidence(0) && HoldingGetLord(h) == 0; }
uint32_t HoldingIsFriendlyTo(uint32_t h, uint32_t c) { return OwnerStance(h, c) <= 1; }
// Stance 4 matches none of the three tests, so for a town or an empty castle "not friendly" does
// not imply hostile.
uint32_t HoldingIsHostileTo(uint32_t h, uint32_t c) { return OwnerStance(h, c) == 3; }
uint32_t HoldingIsNonHostileTo(uint32_t h, uint32_t c) { return OwnerStance(h, c) == 2; }
uint32_t HoldingIsSafe(uint32_t h) {
    const uint32_t owner = HoldingGetOwnerClan(h);
    for (uint32_t i = 0; i < HOLDING_NEIGHBOURS; ++i) {
        const uint32_t n = HoldingGetNeighbour(h, i);
        // Unused slots hold 200 and fail the id test, and towns are passed over. Any other
        // neighbour must be of the same or a related clan, so a merely non-hostile one (stance 2)
        // or an empty castle (stance 4) gives 0.
        if (HoldingIdValid(n) && !IsTown(n) && !HoldingIsFriendlyTo(n, owner)) return 0;
    }
    return 1;
}

uint32_t HoldingGetIncome(uint32_t h) {
    if (IsTown(h)) return 0;
    // Multiplies before dividing to keep precision. Population 100, commerce 80 and mine 21 give
    // 8000 / 200 + 10 = 50.
    const uint32_t base = HoldingGetPopulation(h) * HoldingGetCommerce(h) / 200 + HoldingGetMine(h) / 2;
    // Support 0 leaves the base unchanged, and each further 2 points add the base once more: a
    // base of 50 with support 58 gives 50 * 60 / 2 = 1500.
    return base * (HoldingGetSupport(h) + 2) / 2;
}

uint32_t HoldingSumStipend(uint32_t o) {
    const uint32_t rank = PersonGetRank(o);
    if (rank >= RANK_FOOT_SOLDIER && rank <= RANK_ELDER) stipendSum += OfficerGetStipend(o);
    return 1;
}

uint32_t HoldingGetExpense(uint32_t h) {
    if (IsTown(h)) return 0;
    // Must be cleared before the query, or the stipends of the last holding asked about would be
    // counted again.
    stipendSum = 0;
    // The query reads a holding id out of range as "any holding".
    if (HoldingIdValid(h)) QueryOfficersOfHolding(0, h, HoldingSumStipend, nullptr);
    // Stipends of 120, defence 50 at scale 1 and 1000 soldiers cost 120 + 50 * 2 + 125 = 345.
    return stipendSum + HoldingGetDefence(h) * (HoldingGetScale(h) + 1) + HoldingGetSoldiers(h) / 8;
}

uint32_t HoldingGetUpkeep(uint32_t h) {
    if (IsTown(h)) return 0;
    const uint32_t income = HoldingGetIncome(h);
    const uint32_t expense = HoldingGetExpense(h);
    // A tenth of any surplus counts as upkeep too: income 1500 and expense 345 give 345 + 115 =
    // 460. The comparison also keeps the unsigned subtraction from wrapping.
    return expense < income ? expense + (income - expense) / 10 : expense;
}

void HoldingMoveSoldiers(uint32_t from, uint32_t to, uint32_t n) {
    // The means need the head count from before the move, so both counts change last. 300 men of
    // morale 80 joining 100 of morale 40 make 400 of morale 70. n must not exceed the soldiers in
    // from: the subtraction stops at 0, but the addition would still add all of n.
    const uint32_t s = HoldingGetSoldiers(to);
    HoldingSetMorale(to, WeightedMean(HoldingGetMorale(from), n, HoldingGetMorale(to), s));
    HoldingSetTraining(to, WeightedMean(HoldingGetTraining(from), n, HoldingGetTraining(to), s));
    HoldingSetFatigue(to, WeightedMean(HoldingGetFatigue(from), n, HoldingGetFatigue(to), s));
    HoldingSubSoldiers(from, n);
    HoldingAddSoldiers(to, n);
}

uint32_t HoldingFindFreeOfficer(uint32_t h) {
    // One entry per officer, so the list has room even if all of them match.
    uint16_t found[OFFICER_COUNT];
    uint32_t count = 0;
    for (uint32_t o = 0; o < OFFICER_COUNT; ++o) {
        if (OfficerGetResidence(o) == h && OfficerIsAvailableMasterless(o)) found[count++] = static_cast<uint16_t>(o);
    }
    return PickRandomEntry(found, count);
}

uint32_t HoldingFindRandomInRegion(uint32_t region) {
    const uint32_t homeProvince = OfficerGetResidenceProvince(0);
    uint16_t found[HOLDING_COUNT];
    uint32_t count = 0;
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
        const uint32_t province = HoldingGetProvince(h);
        // Keeps castles, temples and manors that a clan owns. The province where officer 0 resides
        // is left out even when it lies in the region.
        if (ClanIdValid(HoldingGetOwnerClan(h)) && !IsTown(h) && ProvinceGetRegion(province) == region &&
            province != homeProvince)
            found[count++] = static_cast<uint16_t>(h);
    }
    return PickRandomEntry(found, count);
}

uint32_t HoldingCountOfClan(uint32_t c) {
    uint32_t count = 0;
    // Counts holdings of every kind. With CLAN_NONE it counts the ownerless ones.
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) count += HoldingGetOwnerClan(h) == c;
    return count;
}
