// Holdings: castles, temples, towns and manors, with their garrison, town
// economy, intelligence, map position, neighbours and stores (save block 5).
#pragma once

#include <cstdint>
#include <span>

// Ids run from 0 to 199, so HOLDING_NO_NEIGHBOUR and HOLDING_NONE both lie outside the range.
constexpr uint32_t HOLDING_COUNT = 200;
// Must equal the end of the last field; holding.cpp asserts this at compile time.
constexpr uint32_t HOLDING_RECORD_SIZE = 57;
constexpr uint32_t HOLDING_NONE = 255;
// The none value of a neighbour slot.
constexpr uint32_t HOLDING_NO_NEIGHBOUR = 200;
constexpr uint32_t HOLDING_NEIGHBOURS = 12;
// The result of a search that found nothing. It differs from HOLDING_NONE, so a search result must
// be compared with this value and not with 255.
constexpr uint32_t HOLDING_FIND_NONE = 0xFFFF;

// Stored in the lowest two bits of the flag word and used as the index of the kind names, so the
// values must not be renumbered.
enum HoldingKind : uint32_t {
    HOLDING_CASTLE = 0,
    HOLDING_TEMPLE = 1,
    HOLDING_TOWN = 2,
    HOLDING_MANOR = 3,
};

// Also a factor in the expense: defence costs scale + 1 per point, from 1 for a fort to 4 for a
// large holding.
enum HoldingScale : uint32_t {
    SCALE_FORT = 0,
    SCALE_SMALL = 1,
    SCALE_MEDIUM = 2,
    SCALE_LARGE = 3,
};

enum HoldingPolicy : uint32_t {
    POLICY_DOMESTIC = 0,
    POLICY_ARMAMENT = 1,
    POLICY_WAR = 2,
};

// How much is known of one side of a holding: its town, its garrison or its stores, each with a
// level of its own.
enum IntelLevel : uint32_t {
    INTEL_NONE = 0,
    INTEL_ROUGH = 1,
    INTEL_EXACT = 2,
};

// Name lookups by stored value; an empty text when out of range.
const char* HoldingKindName(uint32_t kind);
const char* HoldingScaleName(uint32_t scale);
const char* HoldingPolicyName(uint32_t policy);

uint32_t HoldingIdValid(uint32_t h);
// Points at the live bytes, so a write through it skips the setters' range checks.
uint8_t* HoldingRecord(uint32_t h);
// The whole table as stored in data files and saves.
std::span<uint8_t> HoldingTableBytes();

uint32_t HoldingGetTownLayout(uint32_t h);
// Ignores a layout above 20.
void HoldingSetTownLayout(uint32_t h, uint32_t v);
uint32_t HoldingGetProvince(uint32_t h);
uint32_t HoldingGetRiceYieldMax(uint32_t h);
uint32_t HoldingGetRiceYieldMaxKoku(uint32_t h);
// Fixed by the data as far as these functions go: it has a getter but no setter, and it limits
// HoldingSetMine.
uint32_t HoldingGetMineMax(uint32_t h);

uint32_t HoldingGetOwnerClan(uint32_t h);
// Accepts a valid clan or CLAN_NONE and ignores anything else. Lord, deputy and garrison are left
// alone, so a change of hands must update them separately.
void HoldingSetOwnerClan(uint32_t h, uint32_t c);
uint32_t HoldingGetOwnerHead(uint32_t h);
uint32_t HoldingGetLord(uint32_t h);
// Any id that is not a person clears the post.
void HoldingSetLord(uint32_t h, uint32_t p);
uint32_t HoldingGetDeputy(uint32_t h);
void HoldingSetDeputy(uint32_t h, uint32_t p);

uint32_t HoldingGetCannons(uint32_t h);
// Here and for the other garrison, town and store values, Set clamps to the ceiling, and Add and
// Sub return the value now stored. A caller that must know how much was really added has to
// compare it with the value before.
void HoldingSetCannons(uint32_t h, uint32_t v);
uint32_t HoldingAddCannons(uint32_t h, uint32_t n);
uint32_t HoldingSubCannons(uint32_t h, uint32_t n);
uint32_t HoldingGetMorale(uint32_t h);
// Same number as HoldingGetMorale.
uint32_t HoldingGetMoraleValue(uint32_t h);
void HoldingSetMorale(uint32_t h, uint32_t v);
uint32_t HoldingAddMorale(uint32_t h, uint32_t n);
uint32_t HoldingSubMorale(uint32_t h, uint32_t n);
uint32_t HoldingGetTraining(uint32_t h);
uint32_t HoldingGetTrainingValue(uint32_t h);
void HoldingSetTraining(uint32_t h, uint32_t v);
uint32_t HoldingAddTraining(uint32_t h, uint32_t n);
uint32_t HoldingSubTraining(uint32_t h, uint32_t n);
uint32_t HoldingGetFatigue(uint32_t h);
void HoldingSetFatigue(uint32_t h, uint32_t v);
uint32_t HoldingAddFatigue(uint32_t h, uint32_t n);
uint32_t HoldingSubFatigue(uint32_t h, uint32_t n);

uint32_t HoldingGetPopulation(uint32_t h);
// The stored value times 1000: 37 stands for 37000 people. The setter, adder and subtractor take
// the stored unit, so a head count must not be passed to them.
uint32_t HoldingGetPopulationCount(uint32_t h);
void HoldingSetPopulation(uint32_t h, uint32_t v);
uint32_t HoldingAddPopulation(uint32_t h, uint32_t n);
uint32_t HoldingSubPopulation(uint32_t h, uint32_t n);
uint32_t HoldingGetDefence(uint32_t h);
void HoldingSetDefence(uint32_t h, uint32_t v);
uint32_t HoldingAddDefence(uint32_t h, uint32_t n);
uint32_t HoldingSubDefence(uint32_t h, uint32_t n);
uint32_t HoldingGetRiceYield(uint32_t h);
// In koku, a thousand for each stored unit.
uint32_t HoldingGetRiceYieldKoku(uint32_t h);
void HoldingSetRiceYield(uint32_t h, uint32_t v);
uint32_t HoldingAddRiceYield(uint32_t h, uint32_t n);
uint32_t HoldingSubRiceYield(uint32_t h, uint32_t n);
uint32_t HoldingGetCommerce(uint32_t h);
void HoldingSetCommerce(uint32_t h, uint32_t v);
uint32_t HoldingAddCommerce(uint32_t h, uint32_t n);
uint32_t HoldingSubCommerce(uint32_t h, uint32_t n);
uint32_t HoldingGetMine(uint32_t h);
// Limited by HoldingGetMineMax of the same holding, not by a common ceiling.
void HoldingSetMine(uint32_t h, uint32_t v);
uint32_t HoldingAddMine(uint32_t h, uint32_t n);
uint32_t HoldingSubMine(uint32_t h, uint32_t n);
uint32_t HoldingGetSupport(uint32_t h);
// Support plus 1, so it never shows 0.
uint32_t HoldingGetSupportPercent(uint32_t h);
void HoldingSetSupport(uint32_t h, uint32_t v);
uint32_t HoldingAddSupport(uint32_t h, uint32_t n);
uint32_t HoldingSubSupport(uint32_t h, uint32_t n);

// Intelligence: timer 0 to 3, three IntelLevel values.
uint32_t HoldingGetIntelTimer(uint32_t h);
void HoldingSetIntelTimer(uint32_t h, uint32_t v);
// Lowers the timer by 1, but not below 0, and returns what is left.
uint32_t HoldingSubIntelTimer(uint32_t h);
uint32_t HoldingGetIntelTown(uint32_t h);
void HoldingSetIntelTown(uint32_t h, uint32_t v);
uint32_t HoldingGetIntelGarrison(uint32_t h);
void HoldingSetIntelGarrison(uint32_t h, uint32_t v);
uint32_t HoldingGetIntelStores(uint32_t h);
void HoldingSetIntelStores(uint32_t h, uint32_t v);

// Timer 3 and all three levels exact (a holding of the player's clan).
void HoldingSetFullyKnown(uint32_t h);
uint32_t HoldingGetMapX(uint32_t h);
uint32_t HoldingGetMapY(uint32_t h);
// Neighbour i; 200 for i of 12 or more.
uint32_t HoldingGetNeighbour(uint32_t h, uint32_t i);

// The stored name (at most 8 bytes) in the next of 5 rotating buffers.
const char* HoldingGetName(uint32_t h);
// Longer text does not fit the 8-byte field, so names must be kept short.
void HoldingSetName(uint32_t h, const char* text);
// Name with the kind's suffix when withKind is nonzero; "空城" for an empty
// castle (label only). Each in the next of 5 rotating buffers.
const char* HoldingGetLabel(uint32_t h, uint32_t withKind);
// Unlike the label, this gives an empty castle its stored name.
const char* HoldingGetNameWithKind(uint32_t h, uint32_t withKind);

uint32_t HoldingGetSoldiers(uint32_t h);
// At most 60000, as for guns and horses.
void HoldingSetSoldiers(uint32_t h, uint32_t v);
uint32_t HoldingAddSoldiers(uint32_t h, uint32_t n);
uint32_t HoldingSubSoldiers(uint32_t h, uint32_t n);
uint32_t HoldingGetGuns(uint32_t h);
void HoldingSetGuns(uint32_t h, uint32_t v);
uint32_t HoldingAddGuns(uint32_t h, uint32_t n);
uint32_t HoldingSubGuns(uint32_t h, uint32_t n);
uint32_t HoldingGetHorses(uint32_t h);
void HoldingSetHorses(uint32_t h, uint32_t v);
uint32_t HoldingAddHorses(uint32_t h, uint32_t n);
uint32_t HoldingSubHorses(uint32_t h, uint32_t n);

uint32_t HoldingGetArmyRice(uint32_t h);
uint32_t HoldingGetArmyRiceValue(uint32_t h);
// At most 10000000, as for war funds.
void HoldingSetArmyRice(uint32_t h, uint32_t v);
void HoldingSetArmyRiceValue(uint32_t h, uint32_t v);
uint32_t HoldingAddArmyRice(uint32_t h, uint32_t n);
uint32_t HoldingSubArmyRice(uint32_t h, uint32_t n);
uint32_t HoldingGetWarFunds(uint32_t h);
uint32_t HoldingGetWarFundsValue(uint32_t h);
void HoldingSetWarFunds(uint32_t h, uint32_t v);
void HoldingSetWarFundsValue(uint32_t h, uint32_t v);
uint32_t HoldingAddWarFunds(uint32_t h, uint32_t n);
uint32_t HoldingSubWarFunds(uint32_t h, uint32_t n);

// Flag word.
uint32_t HoldingGetKind(uint32_t h);
// Takes 0 to 3 and ignores the rest.
void HoldingSetKind(uint32_t h, uint32_t kind);
uint32_t HoldingGetScale(uint32_t h);
void HoldingSetScale(uint32_t h, uint32_t scale);
uint32_t HoldingIsInBattle(uint32_t h);
// Set for a besieged holding: the world check reports an army in phase 2 whose target lacks this
// flag.
void HoldingSetInBattle(uint32_t h, uint32_t on);
uint32_t HoldingGetPolicy(uint32_t h);
void HoldingSetPolicy(uint32_t h, uint32_t policy);
uint32_t HoldingIsSurveyed(uint32_t h);
void HoldingSetSurveyed(uint32_t h, uint32_t on);
uint32_t HoldingIsBuildingBarred(uint32_t h);
void HoldingSetBuildingBarred(uint32_t h, uint32_t on);
uint32_t HoldingIsFarmingBarred(uint32_t h);
uint32_t HoldingIsCommerceBarred(uint32_t h);
uint32_t HoldingIsMiningBarred(uint32_t h);
void HoldingSetPopulationFell(uint32_t h, uint32_t on);
uint32_t HoldingIsVisited(uint32_t h);
void HoldingSetVisited(uint32_t h, uint32_t on);
uint32_t HoldingIsSparedByOthers(uint32_t h);
void HoldingSetSparedByOthers(uint32_t h, uint32_t on);
uint32_t HoldingIsSparedByPlayerClan(uint32_t h);
void HoldingSetSparedByPlayerClan(uint32_t h, uint32_t on);

// Rules.
uint32_t HoldingIsEmptyCastle(uint32_t h);
// Not an empty castle: what the holding queries keep by default.
uint32_t HoldingIsHeld(uint32_t h);
// True when officer 0 both resides here and is the lord; residence alone is not enough.
uint32_t HoldingIsPlayerCastle(uint32_t h);
// Friendly covers the same clan and related clans. Towns and empty castles are neither friendly,
// hostile nor non-hostile.
uint32_t HoldingIsFriendlyTo(uint32_t h, uint32_t c);
uint32_t HoldingIsHostileTo(uint32_t h, uint32_t c);
uint32_t HoldingIsNonHostileTo(uint32_t h, uint32_t c);
// Looks at direct neighbours only, and returns 1 when there are none to object to.
uint32_t HoldingIsSafe(uint32_t h);

// Monthly economy.
uint32_t HoldingGetIncome(uint32_t h);
// Sum of officers' stipends, defence times scale + 1, and an eighth of the soldiers. It resets the
// sum that HoldingSumStipend adds to, so it must not be called from inside that query.
uint32_t HoldingGetExpense(uint32_t h);
// The expense plus a tenth of whatever income is left over; 0 for a town.
uint32_t HoldingGetUpkeep(uint32_t h);
// Query callback of the expense: adds officer o's stipend (ranks 1 to 5) to
// the running sum; returns 1.
uint32_t HoldingSumStipend(uint32_t o);

// Blends morale, training and fatigue by head count. Guns, horses and stores stay behind.
void HoldingMoveSoldiers(uint32_t from, uint32_t to, uint32_t n);

// Searches: 0xFFFF when none.
uint32_t HoldingFindFreeOfficer(uint32_t h);
// Picks among clan-owned holdings of the region other than towns, leaving out the province where
// officer 0 resides.
uint32_t HoldingFindRandomInRegion(uint32_t region);
uint32_t HoldingCountOfClan(uint32_t c);
