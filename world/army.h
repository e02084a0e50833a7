// Armies on the strategic map; army 0 is the player's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Ids run from 0 to 31, so 255 for an empty cell and 0xFFFF for a failed search can never be an
// army.
constexpr uint32_t ARMY_COUNT = 32;
// The last field, the state word, starts at byte 27 and takes two bytes: 27 + 2 = 29. A new field
// needs a larger record.
constexpr uint32_t ARMY_RECORD_SIZE = 29;
// Slot 0 is the leader. The slots fill bytes 8 to 12, right up to the target at 13, so there is no
// room for a sixth.
constexpr uint32_t ARMY_COMMANDER_SLOTS = 5;
// Taking an army off the map means storing this in both coordinates.
constexpr uint32_t ARMY_OFF_THE_MAP = 255;

// Order kind (byte 0); 255: the record is free.
enum ArmyOrderKind : uint32_t {
    ARMY_ORDER_MARCH = 0,
    ARMY_ORDER_MARCH_ENGAGE = 1,
    ARMY_ORDER_ENTER_HOLDING = 2,
    ARMY_ORDER_ATTACK_HOLDING = 3,
    ARMY_ORDER_JOIN = 4,
    ARMY_ORDER_PURSUE = 5,
    ARMY_ORDER_WAIT = 6,
    ARMY_ORDER_HOLD = 7,
    ARMY_ORDER_SEEK_ARMY = 8,
    ARMY_ORDER_SEEK_HOLDING = 9,
    ARMY_ORDER_DISBAND = 10,
    // Must stay the highest real order: ArmySetOrderKind treats every larger value as a request to
    // free the record.
    ARMY_ORDER_RETURN_HOME = 11,
    ARMY_ORDER_NONE = 255,
};

// Byte offsets of an army record.
constexpr uint32_t ARMY_OFF_ORDER = 0;
constexpr uint32_t ARMY_OFF_HOME = 1;
constexpr uint32_t ARMY_OFF_CLAN = 2;
// From here to the fatigue at byte 6 come the four stats whose setters hold them to 99.
constexpr uint32_t ARMY_OFF_CANNONS = 3;
constexpr uint32_t ARMY_OFF_MORALE = 4;
constexpr uint32_t ARMY_OFF_TRAINING = 5;
constexpr uint32_t ARMY_OFF_FATIGUE = 6;
constexpr uint32_t ARMY_OFF_TARGET = 7;
constexpr uint32_t ARMY_OFF_COMMANDERS = 8;
constexpr uint32_t ARMY_OFF_TARGET_X = 13;
constexpr uint32_t ARMY_OFF_TARGET_Y = 14;
// Change the position with ArmySetX and ArmySetY; a direct write would leave the army on its old
// grid cell.
constexpr uint32_t ARMY_OFF_X = 15;
constexpr uint32_t ARMY_OFF_Y = 16;
// From here on each field is two bytes wide and starts at an odd offset, so it is read byte by
// byte rather than through a 16-bit pointer.
constexpr uint32_t ARMY_OFF_TROOPS = 17;
constexpr uint32_t ARMY_OFF_RICE = 19;
constexpr uint32_t ARMY_OFF_FUNDS = 21;
constexpr uint32_t ARMY_OFF_GUNS = 23;
constexpr uint32_t ARMY_OFF_HORSES = 25;
constexpr uint32_t ARMY_OFF_STATE = 27;

// Masks of the state word.
constexpr uint16_t ARMY_STATE_PHASE = 0x0003;
// The masks must not overlap, since one word carries all the fields. Together they use bits 0 to
// 9.
constexpr uint16_t ARMY_STATE_ARRIVAL_REPORTED = 0x0004;
constexpr uint16_t ARMY_STATE_STANCE = 0x0018;
// Two bits, so 0 to 3; ArmyFindPendingAction looks for the value 1.
constexpr uint16_t ARMY_STATE_DAY_ACTION = 0x0060;
constexpr uint16_t ARMY_STATE_ENGAGEMENT = 0x0180;
constexpr uint16_t ARMY_STATE_CHASING = 0x0200;

uint32_t ArmyIdValid(uint32_t a);
// Points into the table itself, so writes take effect at once; a bad id gets the fallback record.
uint8_t* ArmyRecord(uint32_t a);
std::span<uint8_t> ArmyTableBytes();
uint32_t IsPlayerIndex(uint32_t i);

uint32_t ArmyGetOrderKind(uint32_t a);
uint32_t ArmyIsActive(uint32_t a);
void ArmySetOrderKind(uint32_t a, uint32_t k);

uint32_t ArmyGetHomeHolding(uint32_t a);
void ArmySetHomeHolding(uint32_t a, uint32_t h);
uint32_t ArmyGetClan(uint32_t a);
void ArmySetClan(uint32_t a, uint32_t c);

uint32_t ArmyGetCannons(uint32_t a);
void ArmySetCannons(uint32_t a, uint32_t v);
// The Add and Sub calls here and below return the value after the change. To learn how much really
// fitted, read the old value first.
uint32_t ArmyAddCannons(uint32_t a, uint32_t n);
uint32_t ArmySubCannons(uint32_t a, uint32_t n);
uint32_t ArmyGetMorale(uint32_t a);
void ArmySetMorale(uint32_t a, uint32_t v);
uint32_t ArmyAddMorale(uint32_t a, uint32_t n);
uint32_t ArmySubMorale(uint32_t a, uint32_t n);
uint32_t ArmyGetFatigue(uint32_t a);
void ArmySetFatigue(uint32_t a, uint32_t v);
uint32_t ArmyAddFatigue(uint32_t a, uint32_t n);
uint32_t ArmySubFatigue(uint32_t a, uint32_t n);
uint32_t ArmyGetTraining(uint32_t a);
void ArmySetTraining(uint32_t a, uint32_t v);

uint32_t ArmyGetTargetHolding(uint32_t a);
void ArmySetTargetHolding(uint32_t a, uint32_t h);

uint32_t ArmyGetCommander(uint32_t a, uint32_t i);
void ArmySetCommander(uint32_t a, uint32_t i, uint32_t o);
uint32_t ArmyIsLedByPlayer(uint32_t a);
uint32_t ArmyGetLeaderTrait(uint32_t a);

uint32_t ArmyGetTargetX(uint32_t a);
uint32_t ArmyGetTargetY(uint32_t a);
void ArmySetTargetX(uint32_t a, uint32_t x);
void ArmySetTargetY(uint32_t a, uint32_t y);

uint32_t ArmyGetX(uint32_t a);
uint32_t ArmyGetY(uint32_t a);
// out[0] = x, out[1] = y.
void ArmyGetPosition(uint32_t a, int* out);
// Move the army and keep the army grid in step; 0 for a bad coordinate.
uint32_t ArmySetX(uint32_t a, uint32_t x);
uint32_t ArmySetY(uint32_t a, uint32_t y);

uint32_t ArmyGetTroops(uint32_t a);
uint32_t ArmyHasTroops(uint32_t a);
void ArmySetTroops(uint32_t a, uint32_t v);
// There is no matching Add for troops; to raise them, read the count and set the sum.
uint32_t ArmySubTroops(uint32_t a, uint32_t n);

uint32_t ArmyGetRice(uint32_t a);
uint32_t ArmyRice(uint32_t a);
void ArmySetRice(uint32_t a, uint32_t v);
void ArmyStoreRice(uint32_t a, uint32_t v);
uint32_t ArmySubRice(uint32_t a, uint32_t n);
uint32_t ArmyGetFunds(uint32_t a);
uint32_t ArmyFunds(uint32_t a);
void ArmySetFunds(uint32_t a, uint32_t v);
void ArmyStoreFunds(uint32_t a, uint32_t v);
uint32_t ArmySubFunds(uint32_t a, uint32_t n);

uint32_t ArmyGetGuns(uint32_t a);
void ArmySetGuns(uint32_t a, uint32_t v);
uint32_t ArmyAddGuns(uint32_t a, uint32_t n);
uint32_t ArmySubGuns(uint32_t a, uint32_t n);
uint32_t ArmyGetHorses(uint32_t a);
void ArmySetHorses(uint32_t a, uint32_t v);
uint32_t ArmyAddHorses(uint32_t a, uint32_t n);
uint32_t ArmySubHorses(uint32_t a, uint32_t n);

// State word.
uint32_t ArmyGetState(uint32_t a);
uint32_t ArmyGetPhase(uint32_t a);
// Can be set while the army has no troops, but ArmyGetPhase then still answers 0.
void ArmySetPhase(uint32_t a, uint32_t p);
uint32_t ArmyIsArrivalReported(uint32_t a);
void ArmySetArrivalReported(uint32_t a, uint32_t on);
uint32_t ArmyGetStanceToPlayer(uint32_t a);
void ArmySetStanceToPlayer(uint32_t a, uint32_t s);
uint32_t ArmyGetDayAction(uint32_t a);
void ArmySetDayAction(uint32_t a, uint32_t v);
uint32_t ArmyGetEngagement(uint32_t a);
void ArmySetEngagement(uint32_t a, uint32_t v);
uint32_t ArmyIsChasingArmy(uint32_t a);
void ArmySetChasingArmy(uint32_t a, uint32_t on);
uint32_t ArmyGetStanceTo(uint32_t a, uint32_t b);

void ArmyDisband(uint32_t a);
// Hands over troops, supplies and weapons, then disbands the army, so its id no longer stands for
// an active army afterwards.
void ArmyAbsorbIntoHolding(uint32_t a, uint32_t h);
uint32_t ArmyGetMarkerPicture(uint32_t a);
// Check the result with ArmyIdValid before using it as an army; the search for phase 3 answers in
// the same way.
uint32_t ArmyFindPendingAction();
uint32_t ArmyFindInPhase3();
// Armies next to army a whose stance bits meet mask; ids into out (up to 4).
uint32_t ArmyListNeighbours(uint32_t a, int32_t* out, uint32_t mask);
