/*
 * Keeps the armies as fixed-size byte records in one table and gives the rest of the program
 * access by army id. Small values are held to 99, two-byte stores to 60000, and several small
 * fields share one state word that is read and written through masks. A change of position goes
 * through MoveTo, which takes the army off its old grid cell before marking the new one, so record
 * and grid stay in step. Disbanding and joining a holding are built from these accessors, and the
 * searches at the end go through the ids in rising order.
 */
#include "world/army.h"

#include "engine/helpers.h"
#include "world/army_grid.h"
#include "world/clan.h"
#include "world/holding.h"
#include "world/map_grid.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/record.h"

namespace {

// The record behind a bad army id. The 255 in the order byte makes such an id read as an inactive
// army.
constexpr std::array<uint8_t, ARMY_RECORD_SIZE> MakeFallback() {
    FallbackBuilder<ARMY_RECORD_SIZE> b;
    b.Byte(ARMY_OFF_ORDER, 255).Byte(ARMY_OFF_HOME, 255).Byte(ARMY_OFF_CLAN, 255);
    for (uint32_t i = 0; i < ARMY_COMMANDER_SLOTS; ++i) b.Byte(ARMY_OFF_COMMANDERS + i, 255);
    return b.Build();
}
RecordTable<ARMY_COUNT, ARMY_RECORD_SIZE> ArmyTable(MakeFallback());

constexpr uint32_t kStatCeiling = 99;
// Below 65535, so a store at its ceiling still fits the two bytes it is kept in.
constexpr uint32_t kStoreCeiling = 60000;
constexpr uint32_t kNoLeaderTrait = 3;

// The one way from id and offset to the data. Writing through the pointer skips the ceilings and
// the grid, so the setters below take care of those.
uint8_t* Byte(uint32_t a, uint32_t offset) { return ArmyRecord(a) + offset; }

void SetStat(uint32_t a, uint32_t offset, uint32_t v) {
    *Byte(a, offset) = static_cast<uint8_t>(ClampTo(v, kStatCeiling));
}
// Returns the new value, not the amount that fitted: 95 plus 10 stores and returns 99.
uint32_t AddStat(uint32_t a, uint32_t offset, uint32_t n) {
    SetStat(a, offset, AddClamped(*Byte(a, offset), n, kStatCeiling));
    return *Byte(a, offset);
}
// Stops at 0: taking 8 from 5 leaves and returns 0.
uint32_t SubStat(uint32_t a, uint32_t offset, uint32_t n) {
    SetStat(a, offset, SubSaturated(*Byte(a, offset), n));
    return *Byte(a, offset);
}

// A store takes the byte at its offset and the next one, low byte first.
uint32_t GetStore(uint32_t a, uint32_t offset) { return ReadU16LE(Byte(a, offset)); }
void SetStore(uint32_t a, uint32_t offset, uint32_t v) { WriteU16LE(Byte(a, offset), ClampTo(v, kStoreCeiling)); }
// 59900 plus 500 stores and returns 60000.
uint32_t AddStore(uint32_t a, uint32_t offset, uint32_t n) {
    SetStore(a, offset, AddClamped(GetStore(a, offset), n, kStoreCeiling));
    return GetStore(a, offset);
}
uint32_t SubStore(uint32_t a, uint32_t offset, uint32_t n) {
    SetStore(a, offset, SubSaturated(GetStore(a, offset), n));
    return GetStore(a, offset);
}

// Callers work with plain field values, not with shifted bits: day action 1 is passed as 1
// although its mask is 0x0060.
uint32_t GetState(uint32_t a, uint16_t mask) { return GetFieldBits16(Byte(a, ARMY_OFF_STATE), mask); }
void SetState(uint32_t a, uint32_t v, uint16_t mask) { SetFieldBits16(Byte(a, ARMY_OFF_STATE), v, mask); }

// Leaves the army's cell on the grid. A cell that shows another army (one
// that arrived on top of this one) keeps showing it; the hold that remembers
// this army there is dropped rather than bringing back the army that left.
void LeaveCell(uint32_t a) {
    uint32_t x = ArmyGetX(a);
    uint32_t y = ArmyGetY(a);
    // 255 marks a cell as showing no army.
    if (ArmyGridGet(x, y) == a) {
        ArmyGridPlace(x, y, 255);
    } else if (ArmyGridHeldArmyAt(x, y) == a) {
        ArmyGridForgetHeldCell();
    }
}

// Stores a coordinate and marks the army on its new cell. A bad army id only
// writes the fallback record: its cells are not on the grid. Only a cell that
// shows an army is held: holding an empty one would only make the grid forget
// an army covered elsewhere.
uint32_t MoveTo(uint32_t a, uint32_t offset, uint32_t value) {
    if (!ArmyIdValid(a)) {
        *Byte(a, offset) = static_cast<uint8_t>(value);
        // Returning here keeps a bad id from ever being placed on the grid.
        return 0;
    }
    // Must run before the write, because it finds the old cell from the coordinates still in the
    // record.
    LeaveCell(a);
    *Byte(a, offset) = static_cast<uint8_t>(value);
    // Only one coordinate is new at this point. Going from (10, 20) to (12, 22) with ArmySetX and
    // then ArmySetY marks the army at (12, 20) in between.
    uint32_t x = ArmyGetX(a);
    uint32_t y = ArmyGetY(a);
    if (value != ARMY_OFF_THE_MAP && ArmyGridGet(x, y) != 255) ArmyGridHoldCell(x, y);
    return ArmyGridPlace(x, y, a);
}

}  // namespace

uint32_t ArmyIdValid(uint32_t a) { return a < ARMY_COUNT; }
uint8_t* ArmyRecord(uint32_t a) { return ArmyTable.Record(a); }
// Raw bytes of the whole table. Writing positions through this span does not update the army grid.
std::span<uint8_t> ArmyTableBytes() { return ArmyTable.Bytes(); }
uint32_t IsPlayerIndex(uint32_t i) { return i == 0; }

uint32_t ArmyGetOrderKind(uint32_t a) { return *Byte(a, ARMY_OFF_ORDER); }
// Looks at the order byte alone; an active army may have no troops.
uint32_t ArmyIsActive(uint32_t a) { return ArmyGetOrderKind(a) != ARMY_ORDER_NONE; }
void ArmySetOrderKind(uint32_t a, uint32_t k) {
    // Any kind above 11, such as 12 or 255, takes the army off the map and is stored as 255.
    // Troops and commanders stay in the record; ArmyDisband is the call that clears them.
    if (k > ARMY_ORDER_RETURN_HOME) {
        ArmySetX(a, ARMY_OFF_THE_MAP);
        ArmySetY(a, ARMY_OFF_THE_MAP);
        k = ARMY_ORDER_NONE;
    }
    *Byte(a, ARMY_OFF_ORDER) = static_cast<uint8_t>(k);
}

uint32_t ArmyGetHomeHolding(uint32_t a) { return *Byte(a, ARMY_OFF_HOME); }
void ArmySetHomeHolding(uint32_t a, uint32_t h) { *Byte(a, ARMY_OFF_HOME) = static_cast<uint8_t>(h); }
uint32_t ArmyGetClan(uint32_t a) { return *Byte(a, ARMY_OFF_CLAN); }
// An invalid clan is ignored and the old one stays.
void ArmySetClan(uint32_t a, uint32_t c) {
    if (ClanIdValid(c)) *Byte(a, ARMY_OFF_CLAN) = static_cast<uint8_t>(c);
}

uint32_t ArmyGetCannons(uint32_t a) { return *Byte(a, ARMY_OFF_CANNONS); }
void ArmySetCannons(uint32_t a, uint32_t v) { SetStat(a, ARMY_OFF_CANNONS, v); }
uint32_t ArmyAddCannons(uint32_t a, uint32_t n) { return AddStat(a, ARMY_OFF_CANNONS, n); }
uint32_t ArmySubCannons(uint32_t a, uint32_t n) { return SubStat(a, ARMY_OFF_CANNONS, n); }
uint32_t ArmyGetMorale(uint32_t a) { return *Byte(a, ARMY_OFF_MORALE); }
void ArmySetMorale(uint32_t a, uint32_t v) { SetStat(a, ARMY_OFF_MORALE, v); }
uint32_t ArmyAddMorale(uint32_t a, uint32_t n) { return AddStat(a, ARMY_OFF_MORALE, n); }
uint32_t ArmySubMorale(uint32_t a, uint32_t n) { return SubStat(a, ARMY_OFF_MORALE, n); }
uint32_t ArmyGetFatigue(uint32_t a) { return *Byte(a, ARMY_OFF_FATIGUE); }
void ArmySetFatigue(uint32_t a, uint32_t v) { SetStat(a, ARMY_OFF_FATIGUE, v); }
uint32_t ArmyAddFatigue(uint32_t a, uint32_t n) { return AddStat(a, ARMY_OFF_FATIGUE, n); }
uint32_t ArmySubFatigue(uint32_t a, uint32_t n) { return SubStat(a, ARMY_OFF_FATIGUE, n); }
uint32_t ArmyGetTraining(uint32_t a) { return *Byte(a, ARMY_OFF_TRAINING); }
void ArmySetTraining(uint32_t a, uint32_t v) { SetStat(a, ARMY_OFF_TRAINING, v); }

uint32_t ArmyGetTargetHolding(uint32_t a) { return *Byte(a, ARMY_OFF_TARGET); }
// An invalid holding leaves the old target in place, so a target cannot be cleared through this
// call.
void ArmySetTargetHolding(uint32_t a, uint32_t h) {
    if (HoldingIdValid(h)) *Byte(a, ARMY_OFF_TARGET) = static_cast<uint8_t>(h);
}

// A slot number past the end reads like an empty slot.
uint32_t ArmyGetCommander(uint32_t a, uint32_t i) {
    return i < ARMY_COMMANDER_SLOTS ? *Byte(a, ARMY_OFF_COMMANDERS + i) : OFFICER_NONE;
}
// Passing any invalid officer empties the slot; the others do not move up. The officer's in-army
// mark is not touched here, though ArmyDisband clears it.
void ArmySetCommander(uint32_t a, uint32_t i, uint32_t o) {
    if (i >= ARMY_COMMANDER_SLOTS) return;
    *Byte(a, ARMY_OFF_COMMANDERS + i) = static_cast<uint8_t>(OfficerIdValid(o) ? o : OFFICER_NONE);
}
// Asks whether officer 0 is in the leading slot, whatever the army's own id is.
uint32_t ArmyIsLedByPlayer(uint32_t a) { return ArmyGetCommander(a, 0) == 0; }
// The value is the leader's charm, or 3 when slot 0 holds no valid officer.
uint32_t ArmyGetLeaderTrait(uint32_t a) {
    uint32_t leader = ArmyGetCommander(a, 0);
    return OfficerIdValid(leader) ? OfficerGetCharm(leader) : kNoLeaderTrait;
}

uint32_t ArmyGetTargetX(uint32_t a) { return *Byte(a, ARMY_OFF_TARGET_X); }
uint32_t ArmyGetTargetY(uint32_t a) { return *Byte(a, ARMY_OFF_TARGET_Y); }
// The target is only data in the record; unlike the position it leaves the grid alone.
void ArmySetTargetX(uint32_t a, uint32_t x) {
    if (MapGridXValid(x)) *Byte(a, ARMY_OFF_TARGET_X) = static_cast<uint8_t>(x);
}
void ArmySetTargetY(uint32_t a, uint32_t y) {
    if (y < MAP_HEIGHT) *Byte(a, ARMY_OFF_TARGET_Y) = static_cast<uint8_t>(y);
}

uint32_t ArmyGetX(uint32_t a) { return *Byte(a, ARMY_OFF_X); }
uint32_t ArmyGetY(uint32_t a) { return *Byte(a, ARMY_OFF_Y); }
void ArmyGetPosition(uint32_t a, int* out) {
    out[0] = static_cast<int>(ArmyGetX(a));
    out[1] = static_cast<int>(ArmyGetY(a));
}
uint32_t ArmySetX(uint32_t a, uint32_t x) {
    // ARMY_OFF_THE_MAP is let through although it is no real column; any other value outside the
    // map changes nothing.
    if (x >= MAP_WIDTH && x != ARMY_OFF_THE_MAP) return 0;
    return MoveTo(a, ARMY_OFF_X, x);
}
uint32_t ArmySetY(uint32_t a, uint32_t y) {
    if (y >= MAP_HEIGHT && y != ARMY_OFF_THE_MAP) return 0;
    return MoveTo(a, ARMY_OFF_Y, y);
}

uint32_t ArmyGetTroops(uint32_t a) { return GetStore(a, ARMY_OFF_TROOPS); }
uint32_t ArmyHasTroops(uint32_t a) { return ArmyGetTroops(a) != 0; }
void ArmySetTroops(uint32_t a, uint32_t v) { SetStore(a, ARMY_OFF_TROOPS, v); }
uint32_t ArmySubTroops(uint32_t a, uint32_t n) { return SubStore(a, ARMY_OFF_TROOPS, n); }

uint32_t ArmyGetRice(uint32_t a) { return GetStore(a, ARMY_OFF_RICE); }
// The second names for rice and funds forward to the first ones, so the ceiling of 60000 holds for
// them as well.
uint32_t ArmyRice(uint32_t a) { return ArmyGetRice(a); }
void ArmySetRice(uint32_t a, uint32_t v) { SetStore(a, ARMY_OFF_RICE, v); }
void ArmyStoreRice(uint32_t a, uint32_t v) { ArmySetRice(a, v); }
uint32_t ArmySubRice(uint32_t a, uint32_t n) { return SubStore(a, ARMY_OFF_RICE, n); }
uint32_t ArmyGetFunds(uint32_t a) { return GetStore(a, ARMY_OFF_FUNDS); }
uint32_t ArmyFunds(uint32_t a) { return ArmyGetFunds(a); }
void ArmySetFunds(uint32_t a, uint32_t v) { SetStore(a, ARMY_OFF_FUNDS, v); }
void ArmyStoreFunds(uint32_t a, uint32_t v) { ArmySetFunds(a, v); }
uint32_t ArmySubFunds(uint32_t a, uint32_t n) { return SubStore(a, ARMY_OFF_FUNDS, n); }

uint32_t ArmyGetGuns(uint32_t a) { return GetStore(a, ARMY_OFF_GUNS); }
void ArmySetGuns(uint32_t a, uint32_t v) { SetStore(a, ARMY_OFF_GUNS, v); }
uint32_t ArmyAddGuns(uint32_t a, uint32_t n) { return AddStore(a, ARMY_OFF_GUNS, n); }
uint32_t ArmySubGuns(uint32_t a, uint32_t n) { return SubStore(a, ARMY_OFF_GUNS, n); }
uint32_t ArmyGetHorses(uint32_t a) { return GetStore(a, ARMY_OFF_HORSES); }
void ArmySetHorses(uint32_t a, uint32_t v) { SetStore(a, ARMY_OFF_HORSES, v); }
uint32_t ArmyAddHorses(uint32_t a, uint32_t n) { return AddStore(a, ARMY_OFF_HORSES, n); }
uint32_t ArmySubHorses(uint32_t a, uint32_t n) { return SubStore(a, ARMY_OFF_HORSES, n); }

uint32_t ArmyGetState(uint32_t a) { return ReadU16LE(Byte(a, ARMY_OFF_STATE)); }
// Without troops the phase reads as 0, but the stored bits remain and show again if the army gets
// troops.
uint32_t ArmyGetPhase(uint32_t a) { return ArmyHasTroops(a) ? GetState(a, ARMY_STATE_PHASE) : 0; }
void ArmySetPhase(uint32_t a, uint32_t p) {
    // A phase above 3 is dropped, whereas ArmySetEngagement below turns a too large value into 3.
    if (p <= 3) SetState(a, p, ARMY_STATE_PHASE);
}
uint32_t ArmyIsArrivalReported(uint32_t a) { return GetState(a, ARMY_STATE_ARRIVAL_REPORTED); }
// Any nonzero value becomes 1, as the field has a single bit.
void ArmySetArrivalReported(uint32_t a, uint32_t on) { SetState(a, on ? 1 : 0, ARMY_STATE_ARRIVAL_REPORTED); }
uint32_t ArmyGetStanceToPlayer(uint32_t a) { return GetState(a, ARMY_STATE_STANCE); }
void ArmySetStanceToPlayer(uint32_t a, uint32_t s) {
    if (s <= STANCE_HOSTILE) SetState(a, s, ARMY_STATE_STANCE);
}
uint32_t ArmyGetDayAction(uint32_t a) { return GetState(a, ARMY_STATE_DAY_ACTION); }
void ArmySetDayAction(uint32_t a, uint32_t v) { SetState(a, v, ARMY_STATE_DAY_ACTION); }
uint32_t ArmyGetEngagement(uint32_t a) { return GetState(a, ARMY_STATE_ENGAGEMENT); }
void ArmySetEngagement(uint32_t a, uint32_t v) { SetState(a, ClampTo(v, 3), ARMY_STATE_ENGAGEMENT); }
uint32_t ArmyIsChasingArmy(uint32_t a) { return GetState(a, ARMY_STATE_CHASING); }
void ArmySetChasingArmy(uint32_t a, uint32_t on) { SetState(a, on ? 1 : 0, ARMY_STATE_CHASING); }
// Looked up from the two clans at each call, while the stance to the player is a value stored in
// the state word.
uint32_t ArmyGetStanceTo(uint32_t a, uint32_t b) { return ClanGetStance(ArmyGetClan(a), ArmyGetClan(b)); }

// Frees the record. Clan, home, rice, funds, guns, horses and the small stats are left as they
// were, so whoever fills the record again has to set them.
void ArmyDisband(uint32_t a) {
    for (uint32_t i = 0; i < ARMY_COMMANDER_SLOTS; ++i) {
        uint32_t o = ArmyGetCommander(a, i);
        // Done before the slot is overwritten, since the slot is the only place here that names
        // the officer.
        if (OfficerIdValid(o)) PersonSetInArmy(o, 0);
        *Byte(a, ARMY_OFF_COMMANDERS + i) = OFFICER_NONE;
    }
    ArmySetTroops(a, 0);
    // Goes through the setters so that the grid gives up the army's cell.
    ArmySetX(a, ARMY_OFF_THE_MAP);
    ArmySetY(a, ARMY_OFF_THE_MAP);
    *Byte(a, ARMY_OFF_ORDER) = ARMY_ORDER_NONE;
}

void ArmyAbsorbIntoHolding(uint32_t a, uint32_t h) {
    uint32_t r = ArmyGetTroops(a);
    uint32_t s = HoldingGetSoldiers(h);
    // Each mean is weighted by head count: 100 men with morale 80 joining 200 with morale 50 give
    // (8000 + 10000) / 300 = 60. The garrison is counted before the newcomers are added, or they
    // would weigh twice.
    HoldingSetMorale(h, WeightedMean(ArmyGetMorale(a), r, HoldingGetMorale(h), s));
    HoldingSetTraining(h, WeightedMean(ArmyGetTraining(a), r, HoldingGetTraining(h), s));
    HoldingSetFatigue(h, WeightedMean(ArmyGetFatigue(a), r, HoldingGetFatigue(h), s));
    HoldingAddSoldiers(h, r);
    HoldingAddArmyRice(h, ArmyGetRice(a));
    HoldingAddWarFunds(h, ArmyGetFunds(a));
    HoldingAddGuns(h, ArmyGetGuns(a));
    HoldingAddHorses(h, ArmyGetHorses(a));
    HoldingAddCannons(h, ArmyGetCannons(a));
    // Last, because it sets the troops to 0. The commanders are only released from the army;
    // nothing here assigns them to the holding.
    ArmyDisband(a);
}

uint32_t ArmyGetMarkerPicture(uint32_t a) {
    // Army 0 is settled before the switch, so its own stance field plays no part in its marker.
    if (a == 0) return ArmyHasTroops(0) ? 168 : 165;
    switch (ArmyGetStanceToPlayer(a)) {
    case STANCE_SAME_CLAN:
        return 168;
    case STANCE_RELATED:
        return 171;
    case STANCE_HOSTILE:
        return 177;
    default:
        return 174;
    }
}

// Finds the lowest id with day action 1. Armies without troops drop out because their phase reads
// as 0. The same army is found again until its action or phase changes.
uint32_t ArmyFindPendingAction() {
    for (uint32_t a = 0; a < ARMY_COUNT; ++a)
        if (ArmyGetDayAction(a) == 1 && ArmyGetPhase(a) != 0) return a;
    // No valid id, so the caller can tell that nothing was found.
    return 0xFFFF;
}

uint32_t ArmyFindInPhase3() {
    for (uint32_t a = 0; a < ARMY_COUNT; ++a)
        if (ArmyIsActive(a) && ArmyHasTroops(a) && ArmyGetPhase(a) == 3) return a;
    return 0xFFFF;
}

uint32_t ArmyListNeighbours(uint32_t a, int32_t* out, uint32_t mask) {
    // One entry for each value the two-bit stance field can hold. Stance 3 answers to bit 4 or bit
    // 8: mask 4 lists stances 2 and 3, mask 8 only stance 3.
    static constexpr uint32_t kStanceBits[4] = {1, 2, 4, 12};
    if (!ArmyIdValid(a) || !ArmyIsActive(a)) return 0;
    uint32_t count = 0;
    for (uint32_t d = DIR_NORTH; d <= DIR_EAST; ++d) {
        // Read again for each direction, because MapStepDirection changes x and y in place.
        uint32_t x = ArmyGetX(a);
        uint32_t y = ArmyGetY(a);
        MapStepDirection(&x, &y, d);
        // The grid shows one army per cell, so an army covered by another is not listed. An empty
        // cell gives 255, which fails the id check below.
        uint32_t b = ArmyGridGet(x, y);
        if (!ArmyIdValid(b) || !MapGridCanExit(x, y, d)) continue;
        if (mask & kStanceBits[ArmyGetStanceToPlayer(b)]) out[count++] = static_cast<int32_t>(b);
    }
    return count;
}
