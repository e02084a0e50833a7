/*
 * Keeps the state of one battle in four global records and answers questions worked out from them.
 * Most accessors check the side, unit or cell index before touching a table, and the queries
 * further down build on those accessors rather than on raw fields. Side and unit numbers are tied
 * together: units 0-4 fight for side 0, units 5-9 for side 1, and the first unit of each five is
 * the command unit. Mode and sideArmy[1] steer the siege rules, so they must be set before castle
 * defence is stored or a siege withdrawal is judged. BattleClearRecords overwrites all four
 * records, so it belongs before any setup.
 */
#include "battle/battle_records.h"

#include <cstdlib>

#include "battle/battle_map.h"
#include "battle/battle_services.h"
#include "engine/format.h"
#include "engine/helpers.h"
#include "world/army.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"

BattleHeader theBattleHeader;
BattleSide BattleSideTable[BATTLE_SIDE_COUNT];
// The index carries the side: 0-4 are side 0 and 5-9 side 1. Moving a unit to another slot
// therefore changes its side, and slots 0 and 5 also make it the command unit.
BattleUnit BattleUnitTable[BATTLE_UNIT_COUNT];
BattleMap theBattleMap;

namespace {

constexpr uint32_t kMaxBalance = 200;
constexpr uint32_t kMaxProgress = 100;
constexpr uint32_t kMaxStock = 10000000;
constexpr uint32_t kMaxMerit = 500;
// The kNo... values for policy, type and status sit just past the last storable value, so each
// serves both as the setter's exclusive limit and as the getter's answer for a bad index.
constexpr uint32_t kNoPolicy = 16;
constexpr uint32_t kNoType = 4;
constexpr uint32_t kNoStatus = 8;
constexpr uint32_t kNoOrder = 31;
constexpr uint32_t kOffMapTerrain = 10;

// Indexes are unsigned, so a negative number passed in becomes huge and fails the same single test
// as one that is too large.
BattleSide* Side(uint32_t side) { return BattleSideValid(side) ? &BattleSideTable[side] : nullptr; }
BattleUnit* Unit(uint32_t unit) { return BattleUnitValid(unit) ? &BattleUnitTable[unit] : nullptr; }

// Five texts stay valid at once; the sixth reuses the first buffer.
template <size_t N>
char* NextName(char (&buffers)[5][N], uint32_t& counter) {
    // The counter rests at 5 after the fifth name and is reset only on the next call. A caller
    // that needs a text beyond four further calls must copy it.
    if (counter >= 5) counter = 0;
    return buffers[counter++];
}

}  // namespace

// Header.

void BattleSetPhase(uint32_t n) {
    if (n < 4) theBattleHeader.phase = uint8_t(n);
}
uint32_t BattlePhaseIs(uint32_t n) { return theBattleHeader.phase == uint8_t(n); }
void BattleSetMode(uint32_t n) {
    if (n < 2) theBattleHeader.mode = uint8_t(n);
}
uint32_t BattleIsField() { return theBattleHeader.mode == BATTLE_MODE_FIELD; }
uint32_t BattleIsSiege() { return theBattleHeader.mode == BATTLE_MODE_SIEGE; }
int BattleSceneIsSiege() { return theBattleHeader.mode == BATTLE_MODE_SIEGE ? 1 : 0; }
void BattleSetFightOn(uint32_t n) { theBattleHeader.fightOn = uint8_t(n); }
uint32_t BattleIsFightOn() { return theBattleHeader.fightOn; }
void BattleSetDay(uint32_t n) { theBattleHeader.day = uint8_t(n); }
uint32_t BattleGetDay() { return theBattleHeader.day; }

// Days count from 0, so with a limit of 10 the last day is 9: at day 8, 9 < 10 moves on to day 9,
// while at day 9, 10 < 10 fails and the time-out result is set. The day itself then stays at 9.
void BattleAdvanceDay() {
    if (BattleIsDecided()) return;
    if (int32_t(theBattleHeader.day) + 1 < int32_t(theBattleHeader.dayLimit))
        ++theBattleHeader.day;
    else
        BattleSetResult(BattleIsSiege() ? BATTLE_SIEGE_TIMEOUT : BATTLE_FIELD_TIMEOUT);
}

void BattleSetDayLimit(uint32_t n) { theBattleHeader.dayLimit = uint8_t(n); }
uint32_t BattleGetDayLimit() { return theBattleHeader.dayLimit; }
void BattleSetDayPart(uint32_t n) { theBattleHeader.dayPart = uint8_t(n); }
uint32_t BattleGetDayPart() { return theBattleHeader.dayPart; }
// Neither wraps after the night part nor advances the day; the caller resets the part with
// BattleSetDayPart.
void BattleNextDayPart() { ++theBattleHeader.dayPart; }
uint32_t BattleIsNight() { return theBattleHeader.dayPart > DAY_PART_THIRD; }
// Storing any code but 0 makes BattleIsDecided true, which in turn stops BattleAdvanceDay. Codes
// from 14 up are ignored.
void BattleSetResult(uint32_t n) {
    if (n < BATTLE_RESULT_COUNT) theBattleHeader.result = uint8_t(n);
}
uint32_t BattleGetResult() { return theBattleHeader.result; }
uint32_t BattleIsDecided() { return theBattleHeader.result != BATTLE_RUNNING; }
void BattleSetSideArmy(uint32_t side, uint32_t id) {
    if (BattleSideValid(side)) theBattleHeader.sideArmy[side] = uint8_t(id);
}
// The result is signed so that -1 can mark a bad side, as 0-255 are all storable ids.
int32_t BattleGetSideArmy(uint32_t side) { return BattleSideValid(side) ? theBattleHeader.sideArmy[side] : -1; }
// Only side 1 of a siege has a holding id in sideArmy; callers must ask this before choosing which
// table to look the id up in.
uint32_t BattleSideIsHolding(uint32_t side) { return BattleIsSiege() && side == 1; }
void BattleSetBalance(uint32_t n) {
    if (n <= kMaxBalance) theBattleHeader.balance = uint8_t(n);
}
uint32_t BattleGetBalance() { return theBattleHeader.balance; }
void BattleSetDayBalance(uint32_t n) {
    if (n <= kMaxBalance) theBattleHeader.dayBalance = uint8_t(n);
}
uint32_t BattleGetDayBalance() { return theBattleHeader.dayBalance; }

uint32_t BattleShiftDayBalance(int32_t n) {
    // The sum is taken in signed 32 bits so it can leave the byte's range before clamping: 190 +
    // 20 gives 210 and stores 200, 10 - 30 gives -20 and stores 0.
    const int32_t v = int32_t(theBattleHeader.dayBalance) + n;
    theBattleHeader.dayBalance = uint8_t(v < 0 ? 0 : v > int32_t(kMaxBalance) ? kMaxBalance : v);
    return theBattleHeader.dayBalance;
}

// Reads the holding's current defence on each call, so the cap follows the holding. In a field
// battle it is 0, which leaves 0 as the only value BattleSetCastleDefence accepts.
uint32_t BattleCastleDefenceCap() { return BattleIsSiege() ? HoldingGetDefence(theBattleHeader.sideArmy[1]) : 0; }
uint32_t BattleSetCastleDefence(uint32_t n) {
    const uint32_t cap = BattleCastleDefenceCap();
    if (n <= cap) theBattleHeader.castleDefence = uint8_t(n);
    // This is the cap, not the stored value; a caller whose n was refused can use it to pick one
    // that fits.
    return cap;
}
uint32_t BattleGetCastleDefence() { return theBattleHeader.castleDefence; }
uint32_t BattleAddCastleDefence(uint32_t n) {
    theBattleHeader.castleDefence = uint8_t(AddCapped(theBattleHeader.castleDefence, n, BattleCastleDefenceCap()));
    return theBattleHeader.castleDefence;
}
uint32_t BattleSubCastleDefence(uint32_t n) {
    theBattleHeader.castleDefence = uint8_t(SubSaturated(theBattleHeader.castleDefence, n));
    return theBattleHeader.castleDefence;
}
void BattleSetFlags(uint32_t bits) { theBattleHeader.flags = uint8_t(bits); }
void BattleSetFlagBits(uint32_t bits, uint32_t on) {
    // With flags at 5, switching bit 4 off leaves 1 and switching bit 8 on gives 13; the other
    // bits are kept, unlike in BattleSetFlags.
    theBattleHeader.flags = uint8_t(on ? theBattleHeader.flags | bits : theBattleHeader.flags & ~bits);
}
uint32_t BattleGetFlags() { return theBattleHeader.flags; }
// All the given bits must be set, not just one: flags 5 satisfy 1, 4 and 5 but not 6. An empty
// mask is true.
uint32_t BattleHasFlags(uint32_t bits) { return (theBattleHeader.flags & bits) == bits; }
void BattleSetSiegeProgress(uint32_t n) {
    if (n <= kMaxProgress) theBattleHeader.siegeProgress = uint8_t(n);
}
uint32_t BattleGetSiegeProgress() { return theBattleHeader.siegeProgress; }
uint32_t BattleAddSiegeProgress(uint32_t n) {
    theBattleHeader.siegeProgress = uint8_t(AddCapped(theBattleHeader.siegeProgress, n, kMaxProgress));
    return theBattleHeader.siegeProgress;
}

// Sides.

uint32_t BattleSideValid(uint32_t side) { return side < BATTLE_SIDE_COUNT; }

// Generates a setter and getter pair per field. The stored argument is pasted in as text and
// refers to the setter's parameter n, so renaming that parameter breaks the conditions in the uses
// below.
#define BATTLE_SIDE_FIELD(Name, field, stored, fallback)                        \
    void BattleSideSet##Name(uint32_t side, uint32_t n) {                       \
        if (BattleSide* s = Side(side); s != nullptr && (stored)) s->field = n; \
    }                                                                           \
    uint32_t BattleSideGet##Name(uint32_t side) {                               \
        const BattleSide* s = Side(side);                                       \
        return s != nullptr ? s->field : (fallback);                            \
    }

// Clan accepts 255 explicitly, so a side can be made clanless. Policy and formation answer a bad
// side with a value that cannot be stored, whereas for the fields falling back to 0 a bad side
// looks the same as a real zero.
BATTLE_SIDE_FIELD(Clan, clan, ClanIdValid(n) || n == BATTLE_NO_ID, BATTLE_NO_ID)
BATTLE_SIDE_FIELD(Head, head, OfficerIdValid(n), BATTLE_NO_ID)
BATTLE_SIDE_FIELD(Policy, policy, n < kNoPolicy, kNoPolicy)
BATTLE_SIDE_FIELD(Formation, formation, n < FORMATION_COUNT, uint32_t(FORMATION_COUNT))
BATTLE_SIDE_FIELD(Rice, rice, n <= kMaxStock, 0)
BATTLE_SIDE_FIELD(Funds, funds, n <= kMaxStock, 0)
BATTLE_SIDE_FIELD(Training, training, n <= 99, 0)
BATTLE_SIDE_FIELD(Cannons, cannons, n <= 99, 0)
BATTLE_SIDE_FIELD(Terrain, terrain, n <= 2, 0)

#undef BATTLE_SIDE_FIELD

void BattleSideSpendRice(uint32_t side, uint32_t n) {
    // Comparing before subtracting keeps the unsigned stock from wrapping: spending 80 out of 50
    // leaves 0.
    if (BattleSide* s = Side(side)) s->rice = n < s->rice ? s->rice - n : 0;
}
void BattleSideSpendFunds(uint32_t side, uint32_t n) {
    if (BattleSide* s = Side(side)) s->funds = n < s->funds ? s->funds - n : 0;
}
// A bad side gives 2, itself a bad side, so the result can be passed on and still meets the
// accessors' checks.
uint32_t BattleOtherSide(uint32_t side) { return side == 0 ? 1 : side == 1 ? 0 : 2; }

// Units.

uint32_t BattleUnitValid(uint32_t unit) { return unit < BATTLE_UNIT_COUNT; }

// Same scheme as for the sides. Where the condition is plain true, the assignment alone narrows n
// to the field's width: 8 bits for general and moves, 16 for the soldier counts and merit.
#define BATTLE_UNIT_FIELD(Name, field, stored, fallback)                        \
    void BattleUnitSet##Name(uint32_t unit, uint32_t n) {                       \
        if (BattleUnit* u = Unit(unit); u != nullptr && (stored)) u->field = n; \
    }                                                                           \
    uint32_t BattleUnitGet##Name(uint32_t unit) {                               \
        const BattleUnit* u = Unit(unit);                                       \
        return u != nullptr ? u->field : (fallback);                            \
    }

// Order differs from type, facing and status: its limit is kNoOrder + 1, so 31 can be stored to
// mean no order. Reading 31 thus means either that or a bad unit.
BATTLE_UNIT_FIELD(Type, type, n < kNoType, kNoType)
BATTLE_UNIT_FIELD(General, general, true, BATTLE_NO_ID)
BATTLE_UNIT_FIELD(Facing, facing, n < BATTLE_NO_FACING, BATTLE_NO_FACING)
BATTLE_UNIT_FIELD(StartSoldiers, startSoldiers, true, 0)
BATTLE_UNIT_FIELD(Soldiers, soldiers, true, 0)
BATTLE_UNIT_FIELD(Morale, morale, n < 100, 0)
BATTLE_UNIT_FIELD(Fatigue, fatigue, n < 100, 0)
BATTLE_UNIT_FIELD(Status, status, n < kNoStatus, kNoStatus)
BATTLE_UNIT_FIELD(Order, order, n < kNoOrder + 1, kNoOrder)
BATTLE_UNIT_FIELD(Moves, moves, true, 0)
BATTLE_UNIT_FIELD(Merit, merit, true, 0)

#undef BATTLE_UNIT_FIELD

uint32_t BattleUnitTypeIs(uint32_t unit, uint32_t type) {
    return BattleUnitValid(unit) && BattleUnitTable[unit].type == type;
}
void BattleUnitSetCell(uint32_t unit, BattleCell cell) {
    if (BattleUnit* u = Unit(unit)) u->cell = cell;
}
BattleCell BattleUnitGetCell(uint32_t unit) {
    return BattleUnitValid(unit) ? BattleUnitTable[unit].cell : BATTLE_NO_CELL;
}
void BattleUnitSetTarget(uint32_t unit, BattleCell cell) {
    if (BattleUnit* u = Unit(unit)) u->target = cell;
}
BattleCell BattleUnitGetTarget(uint32_t unit) {
    return BattleUnitValid(unit) ? BattleUnitTable[unit].target : BATTLE_NO_CELL;
}
uint32_t BattleUnitAddMerit(uint32_t unit, uint32_t n) {
    BattleUnit* u = Unit(unit);
    if (u == nullptr) return 0;
    u->merit = uint16_t(AddCapped(u->merit, n, kMaxMerit));
    return u->merit;
}
uint32_t BattleUnitSubMerit(uint32_t unit, uint32_t n) {
    BattleUnit* u = Unit(unit);
    if (u == nullptr) return 0;
    u->merit = uint16_t(SubSaturated(u->merit, n));
    return u->merit;
}
// Statuses 0 and 1 count as active; withdrawn, wiped out, routed, broken through and not deployed
// are all 2 or more. A new status must be placed on the right side of that line.
uint32_t BattleUnitIsActive(uint32_t unit) { return BattleUnitValid(unit) && BattleUnitTable[unit].status < 2; }
uint32_t BattleUnitIsAttacker(uint32_t unit) { return unit < BATTLE_SIDE_UNITS; }
uint32_t BattleUnitIsDefender(uint32_t unit) { return unit >= BATTLE_SIDE_UNITS && unit < BATTLE_UNIT_COUNT; }
uint32_t BattleUnitSide(uint32_t unit) { return BattleUnitIsAttacker(unit) ? 0 : BattleUnitIsDefender(unit) ? 1 : 2; }

// Map.

void BattleMapSetSet(uint32_t n) { theBattleMap.set = uint8_t(n); }
uint32_t BattleMapGetSet() { return theBattleMap.set; }
void BattleMapSetStage(uint32_t n) { theBattleMap.stage = uint8_t(n); }
uint32_t BattleMapGetStage() { return theBattleMap.stage; }
void BattleMapSetWidth(int32_t n) { theBattleMap.width = int16_t(n); }
int32_t BattleMapGetWidth() { return theBattleMap.width; }
void BattleMapSetHeight(int32_t n) { theBattleMap.height = int16_t(n); }
int32_t BattleMapGetHeight() { return theBattleMap.height; }

uint32_t BattleCellTerrain(BattleCell cell) {
    // Validity is tested first because CellIndex answers 0 for an invalid cell, which would
    // otherwise read the terrain of the first cell.
    return BattleCellValid(cell) ? theBattleMap.terrain[theBattleMap.CellIndex(cell)] : kOffMapTerrain;
}
uint32_t BattleCellHeight(BattleCell cell) {
    return BattleCellValid(cell) ? theBattleMap.heights[theBattleMap.CellIndex(cell)] : 0;
}
uint32_t BattleCellObject(BattleCell cell) {
    return BattleCellValid(cell) ? theBattleMap.objects[theBattleMap.CellIndex(cell)] : 0;
}
void BattleCellSetObject(BattleCell cell, uint32_t value) {
    // Without the test, a write to an invalid cell would land on index 0 and change a real cell's
    // object.
    if (BattleCellValid(cell)) theBattleMap.objects[theBattleMap.CellIndex(cell)] = uint8_t(value);
}

// Shared queries.

uint32_t BattleCommandUnitOf(uint32_t side) {
    // A bad side gives 10, which is no valid unit, so BattleSideCommander then answers
    // BATTLE_NO_ID through the getter's fallback.
    return side == 0 ? 0 : side == 1 ? BATTLE_SIDE_UNITS : BATTLE_UNIT_COUNT;
}
uint32_t BattleUnitIsCommand(uint32_t unit) {
    // The validity test is needed: unit 10 has side 2, whose command unit is also 10, so the
    // comparison alone would be true.
    return BattleUnitValid(unit) && unit == BattleCommandUnitOf(BattleUnitSide(unit));
}
uint32_t BattleSideCommander(uint32_t side) { return BattleUnitGetGeneral(BattleCommandUnitOf(side)); }

// Both ends are inclusive. The default range has first above last, so a loop running while u <=
// last does nothing.
void BattleSideUnitRange(uint32_t selector, uint32_t* first, uint32_t* last) {
    switch (selector) {
    case 0:
        *first = 0, *last = BATTLE_SIDE_UNITS - 1;
        break;
    case 1:
        *first = BATTLE_SIDE_UNITS, *last = BATTLE_UNIT_COUNT - 1;
        break;
    case 2:
        *first = 0, *last = BATTLE_UNIT_COUNT - 1;
        break;
    default:
        *first = BATTLE_UNIT_COUNT, *last = 0;
        break;
    }
}

// The list needs room for as many units as the selector spans, up to 10. Only the returned count
// of entries is written.
uint32_t BattleListActiveUnits(uint32_t selector, uint32_t* list) {
    uint32_t first = 0, last = 0, count = 0;
    BattleSideUnitRange(selector, &first, &last);
    for (uint32_t u = first; u <= last; ++u) {
        if (!BattleUnitIsActive(u)) continue;
        if (list != nullptr) list[count] = u;
        ++count;
    }
    return count;
}

uint32_t BattleSumActiveUnits(uint32_t selector, BattleUnitGetter getter) {
    uint32_t units[BATTLE_UNIT_COUNT];
    const uint32_t n = BattleListActiveUnits(selector, units);
    uint32_t sum = 0;
    for (uint32_t i = 0; i < n; ++i) sum += getter(units[i]);
    return sum;
}

uint32_t BattleAverageActiveUnits(uint32_t selector, BattleUnitGetter getter) {
    // Counting first guards the division. The quotient drops its remainder: values 70 and 75 sum
    // to 145 and average 72.
    const uint32_t n = BattleListActiveUnits(selector, nullptr);
    return n == 0 ? 0 : BattleSumActiveUnits(selector, getter) / n;
}

uint32_t BattleUnitIsPlayers(uint32_t unit) {
    return BattleUnitValid(unit) && IsPlayerIndex(BattleUnitTable[unit].general);
}
// Status is not considered, so the player's unit is still found after it withdraws or is wiped
// out, and the side queries below keep their answer. Without such a unit the result is 10.
uint32_t BattlePlayersUnit() {
    for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u)
        if (BattleUnitIsPlayers(u)) return u;
    return BATTLE_UNIT_COUNT;
}
uint32_t BattlePlayerRole(uint32_t side) {
    const uint32_t u = BattlePlayersUnit();
    // With no player unit, u is 10 and its side is 2; the validity test keeps a query for side 2
    // from matching it. With the player in unit 7, side 0 gives 2 and side 1 gives 1, as the
    // command unit there is 5.
    if (!BattleUnitValid(u) || BattleUnitSide(u) != side) return 2;
    return BattleUnitIsCommand(u) ? 0 : 1;
}
// Gives 0 also when the player leads no unit at all, so the answer is always a valid side and
// BattleEnemySide is then 1.
uint32_t BattlePlayerSide() { return BattlePlayerRole(1) != 2 ? 1 : 0; }
uint32_t BattleEnemySide() { return BattleOtherSide(BattlePlayerSide()); }
uint32_t BattleIsPlayerSide(uint32_t side) { return side == BattlePlayerSide(); }
uint32_t BattleUnitOnPlayerSide(uint32_t unit) { return BattleUnitSide(unit) == BattlePlayerSide(); }
// A miss gives 255, not 10 as in BattlePlayersUnit; both fail BattleUnitValid. Units are searched
// whatever their status.
uint32_t BattleUnitOfGeneral(uint32_t officer) {
    for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u)
        if (BattleUnitTable[u].general == officer) return u;
    return BATTLE_NO_ID;
}

uint32_t BattleSideCanWithdraw(uint32_t side) {
    // When defeat would be fatal, the player's side may not withdraw in either mode; the other
    // side is not bound by this.
    const uint32_t fatal = BattleIsPlayerSide(side) && GameStateIsDefeatFatal();
    if (BattleIsField()) return fatal ? 0 : 1;
    if (fatal) return 0;
    // From here on only the holding's defenders are left, and they need somewhere to go: a
    // neighbouring holding owned by their own clan.
    if (side != 1) return 1;
    const uint32_t h = theBattleHeader.sideArmy[1], c = BattleSideGetClan(1);
    if (!HoldingIdValid(h) || !ClanIdValid(c)) return 0;
    for (uint32_t i = 0; i < 12; ++i) {
        const uint32_t n = HoldingGetNeighbour(h, i);
        // An invalid neighbour slot is skipped rather than ending the search, so gaps among the 12
        // do no harm.
        if (HoldingIdValid(n) && HoldingGetOwnerClan(n) == c) return 1;
    }
    return 0;
}

const char* BattleArmyName(uint32_t side) {
    static char buffers[5][11];
    // Buffers and counter belong to this function alone, so unit names never push out army names.
    static uint32_t counter = 0;
    char* out = NextName(buffers, counter);
    const uint32_t head = BattleSideGetHead(side);
    if (OfficerIdValid(head))
        FormatText(out, sizeof buffers[0], "%s军", PersonGetFamilyName(head));
    else
        FormatText(out, sizeof buffers[0], "%s", "无所属军");
    return out;
}

const char* BattleUnitName(uint32_t unit, uint32_t style) {
    static char buffers[5][21];
    static uint32_t counter = 0;
    char* out = NextName(buffers, counter);
    constexpr size_t n = sizeof buffers[0];
    const uint32_t g = BattleUnitGetGeneral(unit);
    // A bad unit must be caught first: its general reads as 255, and the next branch could give it
    // an ordinary number, 12 % 5 + 1 = 3. Numbers run 1-5 within a side, so units 2 and 7 are both
    // 3. A unit without a valid general gets its number whatever the style.
    if (!BattleUnitValid(unit))
        FormatText(out, n, "%s", "错误部队");
    else if (style == 0 || !OfficerIdValid(g))
        FormatText(out, n, "第%y部队", unit % BATTLE_SIDE_UNITS + 1);
    else if (style == 1)
        FormatText(out, n, "%s", PersonGetFamilyName(g));
    else if (style == 2)
        FormatText(out, n, "%s", PersonGetGivenName(g));
    else if (style == 3)
        FormatText(out, n, "%s", PersonGetFullName(g));
    else
        FormatText(out, n, "%s的部队", PersonGetGivenName(g));
    return out;
}

// Cleared is not the same as empty: all ten units have status 0 and so count as active, with
// general 0, until setup says otherwise. The day limit is 0 too, so BattleAdvanceDay would time
// out at once if no limit were set.
void BattleClearRecords() {
    theBattleHeader = BattleHeader{};
    for (BattleSide& s : BattleSideTable) s = BattleSide{};
    for (BattleUnit& u : BattleUnitTable) u = BattleUnit{};
    theBattleMap = BattleMap{};
}
