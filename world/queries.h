// The query layer: walks a world table in id order, keeps the records that
// pass the flag tests and filters, optionally scores them, lists their ids
// (ended by the table size) and picks the lowest and highest score, ties
// broken by a 50 % draw.
#pragma once

#include <cstdint>

// A score callback; 0 drops the record.
using QueryCallback = uint32_t (*)(uint32_t id);

// Flag bits common to every query.
constexpr uint32_t QUERY_PICK_LOWEST = 0x00000001;
// The pick bits sit at the bottom of the flags word, below the lowest table flag (0x00008000), so
// they can be combined with the flags of any table.
constexpr uint32_t QUERY_PICK_HIGHEST = 0x00000002;

// Persons and officers.
enum PersonQueryFlag : uint32_t {
    // Drops person 0.
    PQ_NOT_PLAYER = 0x80000000,
    // This flag and PQ_ALLOW_UNAPPEARED widen the result; the others in this enum narrow it.
    // Narrowing flags add up: a person must satisfy each one that is set.
    PQ_ALLOW_DEAD = 0x40000000,
    // The opposite of PQ_ILL; a query with both set finds nobody. The same goes for the other NOT
    // pairs.
    PQ_NOT_ILL = 0x20000000,
    PQ_PREFERRED_HEIR = 0x10000000,
    PQ_ALLOW_UNAPPEARED = 0x08000000,
    PQ_ACQUAINTED = 0x04000000,
    PQ_IN_ARMY = 0x02000000,
    PQ_ON_MISSION = 0x01000000,
    PQ_EVENT_HELD = 0x00800000,
    PQ_STORY_PROTECTED = 0x00400000,
    PQ_NOT_ACQUAINTED = 0x00200000,
    PQ_NOT_IN_ARMY = 0x00100000,
    PQ_NOT_ON_MISSION = 0x00080000,
    PQ_ILL = 0x00040000,
    PQ_NOT_EVENT_HELD = 0x00020000,
    PQ_NOT_STORY_PROTECTED = 0x00010000,
    // Shares the word with the person flags but is read only by OfficerPassesQuery; a person query
    // ignores it.
    OQ_HAS_RANK = 0x00008000,
};

// Holdings.
enum HoldingQueryFlag : uint32_t {
    // The second person tested here is the holding's deputy.
    HQ_SECOND_PERSON_IS_PLAYER = 0x80000000,
    // The four kind bits must stay adjacent and in this order, because the predicate reaches them
    // by shifting HQ_CASTLE right by the holding's kind.
    HQ_CASTLE = 0x40000000,
    HQ_TEMPLE = 0x20000000,
    HQ_TOWN = 0x10000000,
    HQ_MANOR = 0x08000000,
    // The tested state is whether the holding is in a battle.
    HQ_FLAG4 = 0x04000000,
    HQ_NOT_FLAG4 = 0x02000000,
    HQ_ALLOW_EMPTY_CASTLE = 0x01000000,
    HQ_PLAYER_LORD = 0x00800000,
    HQ_NOT_PLAYER_LORD = 0x00400000,
    HQ_NOT_PLAYER_HOME = 0x00200000,
    // Rejects holdings whose lord has the rank RANK_PROVINCE_LORD.
    HQ_LORD_NOT_RANK7 = 0x00100000,
    HQ_LORD_LIVES_HERE = 0x00080000,
    // Passes every holding while the player is daimyo, else only his own.
    HQ_PLAYER_DAIMYO_OR_LORD = 0x00040000,
    HQ_LORD_UNDER_PLAYER = 0x00020000,
};

// Armies.
enum ArmyQueryFlag : uint32_t {
    // The phase bits do not follow the phase numbers, so they are matched through a table and not
    // by a shift.
    AQ_PHASE1 = 0x80000000,
    AQ_PHASE2 = 0x40000000,
    AQ_PHASE0 = 0x20000000,
    AQ_PLAYER_ONLY = 0x10000000,
    AQ_NOT_PLAYER = 0x08000000,
    AQ_ALLOW_INACTIVE = 0x04000000,
    // Combine with AQ_ALLOW_INACTIVE, since inactive armies are otherwise rejected anyway.
    AQ_INACTIVE_ONLY = 0x02000000,
    AQ_NOT_1_TO_5 = 0x01000000,
    AQ_NOT_6 = 0x00800000,
    AQ_PHASE3 = 0x00400000,
};

// Items.
enum ItemQueryFlag : uint32_t {
    // What counts as use depends on worth: ownership by person 0 from 5 upward, a nonzero count
    // below that.
    IQ_IN_USE = 0x80000000,
    // The class left out is ITEM_MEDICINE.
    IQ_NOT_KIND6 = 0x40000000,
    IQ_WORTH_ABOVE_3 = 0x20000000,
    IQ_WORTH_ABOVE_2 = 0x10000000,
    IQ_APPRAISED = 0x08000000,
};

// Clans and court titles.
constexpr uint32_t CQ_ALLOW_DESTROYED = 0x80000000;
// Has the same value as CQ_ALLOW_DESTROYED, which is harmless because each is read only by its own
// table's predicate. Flags of one table must not be passed to a query of another.
constexpr uint32_t TQ_UNHELD_ONLY = 0x80000000;

// The lowest and highest pick of the last query of each table that asked for
// it; the table size when nothing passed.
struct QueryPickCell {
    uint32_t lowest;
    uint32_t highest;
};
// One cell per table, so an army query leaves the person picks alone, and officer queries do not
// touch the cell of the person queries. The convenience forms write to the same cells as the full
// queries.
struct QueryPickSet {
    QueryPickCell persons;
    QueryPickCell officers;
    QueryPickCell holdings;
    QueryPickCell armies;
    QueryPickCell provinces;
    QueryPickCell clans;
    QueryPickCell courtTitles;
    QueryPickCell items;
};
// Test a pick against the table size before using it as an id.
extern QueryPickSet QueryPicks;

// Predicates.
uint32_t PersonPassesQuery(uint32_t p, uint32_t flags);
// Applies the person flags too, so dead or unappeared officers need the same "allow" flags.
uint32_t OfficerPassesQuery(uint32_t o, uint32_t flags);
uint32_t HoldingPassesQuery(uint32_t h, uint32_t flags);
uint32_t ArmyPassesQuery(uint32_t a, uint32_t flags);
// Reads only the top eight bits, one for each region; with none of them set every province passes.
uint32_t ProvincePassesQuery(uint32_t p, uint32_t flags);
uint32_t ClanPassesQuery(uint32_t c, uint32_t flags);
uint32_t CourtTitlePassesQuery(uint32_t n, uint32_t flags);
uint32_t ItemPassesQuery(uint32_t i, uint32_t flags);

// The eight queries; list may be null, else it needs the table size + 1 entries.
uint32_t QueryPersons(uint32_t flags, QueryCallback callback, uint16_t* list);
// The return value is the number of records kept, without the end mark. A clan or holding filter
// at or above its table size means any.
uint32_t QueryOfficers(uint32_t flags, uint32_t clan, uint32_t holding, QueryCallback callback, uint16_t* list);
uint32_t QueryHoldings(uint32_t flags, uint32_t clan, uint32_t province, uint32_t region, QueryCallback callback,
                       uint16_t* list);
uint32_t QueryArmies(uint32_t flags, uint32_t clan, uint32_t holding, QueryCallback callback, uint16_t* list);
uint32_t QueryProvinces(uint32_t flags, uint32_t region, QueryCallback callback, uint16_t* list);
uint32_t QueryClans(uint32_t flags, QueryCallback callback, uint16_t* list);
uint32_t QueryCourtTitles(uint32_t flags, uint32_t holder, QueryCallback callback, uint16_t* list);
// The owner filter differs from the others: both 0 and 255 mean any.
uint32_t QueryItems(uint32_t flags, uint32_t owner, QueryCallback callback, uint16_t* list);

// Convenience forms.
uint32_t QueryPersonsScored(uint32_t flags, QueryCallback callback, uint16_t* list);
// The List forms score nothing, so a pick flag given to them makes a random choice among the
// records that pass.
uint32_t ListPersons(uint32_t flags, uint16_t* list);
uint32_t QueryAllOfficers(uint32_t flags, QueryCallback callback, uint16_t* list);
uint32_t QueryOfficersOfClan(uint32_t flags, uint32_t clan, QueryCallback callback, uint16_t* list);
uint32_t ListOfficersOfClan(uint32_t flags, uint32_t clan, uint16_t* list);
uint32_t QueryOfficersOfHolding(uint32_t flags, uint32_t holding, QueryCallback callback, uint16_t* list);
uint32_t QueryAllHoldings(uint32_t flags, QueryCallback callback, uint16_t* list);
uint32_t ListAllHoldings(uint32_t flags, uint16_t* list);
uint32_t QueryHoldingsOfClan(uint32_t flags, uint32_t clan, QueryCallback callback, uint16_t* list);
uint32_t ListHoldingsOfClan(uint32_t flags, uint32_t clan, uint16_t* list);
uint32_t QueryHoldingsInProvince(uint32_t flags, uint32_t province, QueryCallback callback, uint16_t* list);
uint32_t ListHoldingsInProvince(uint32_t flags, uint32_t province, uint16_t* list);
uint32_t QueryHoldingsInRegion(uint32_t flags, uint32_t region, QueryCallback callback, uint16_t* list);
uint32_t ListHoldingsInRegion(uint32_t flags, uint32_t region, uint16_t* list);
uint32_t QueryAllArmies(uint32_t flags, QueryCallback callback, uint16_t* list);
uint32_t ListAllArmies(uint32_t flags, uint16_t* list);
uint32_t QueryArmiesOfClan(uint32_t flags, uint32_t clan, QueryCallback callback, uint16_t* list);
uint32_t QueryArmiesOfHolding(uint32_t flags, uint32_t holding, QueryCallback callback, uint16_t* list);
uint32_t QueryAllProvinces(uint32_t flags, QueryCallback callback, uint16_t* list);
uint32_t ListAllProvinces(uint32_t flags, uint16_t* list);
uint32_t QueryAllClans(uint32_t flags, QueryCallback callback, uint16_t* list);
uint32_t ListAllClans(uint32_t flags, uint16_t* list);
uint32_t QueryAllCourtTitles(uint32_t flags, QueryCallback callback, uint16_t* list);
uint32_t ListCourtTitlesOfHolder(uint32_t flags, uint32_t holder, uint16_t* list);
uint32_t QueryAllItems(uint32_t flags, QueryCallback callback, uint16_t* list);
uint32_t ListAllItems(uint32_t flags, uint16_t* list);
uint32_t ListItemsOfOwner(uint32_t flags, uint32_t owner, uint16_t* list);
