// What a battle knows about itself: the header, the two sides, the ten units
// and the grid. Rebuilt for every battle, never saved, and reached only
// through the accessors below: a setter ignores a value out of its field's
// range or a bad side or unit, and a getter answers a fixed default for a bad
// side or unit.
#pragma once

#include <cstdint>

// A grid cell (or a screen point), x and y signed 16-bit.
struct BattleCell {
    int16_t x = 0x7FFF;
    int16_t y = 0x7FFF;

    friend constexpr bool operator==(BattleCell, BattleCell) = default;
};
inline constexpr BattleCell BATTLE_NO_CELL{0x7FFF, 0x7FFF};
constexpr BattleCell BattleCellAt(int x, int y) { return BattleCell{int16_t(x), int16_t(y)}; }

enum BattlePhase : uint32_t {
    BATTLE_PHASE_NONE = 0,
    BATTLE_PHASE_START = 1,
    BATTLE_PHASE_DAY = 2,
    BATTLE_PHASE_END = 3
};
enum BattleMode : uint32_t { BATTLE_MODE_FIELD = 0, BATTLE_MODE_SIEGE = 1 };
enum DayPart : uint32_t { DAY_PART_FIRST = 0, DAY_PART_SECOND = 1, DAY_PART_THIRD = 2, DAY_PART_NIGHT = 3 };
enum BattleUnitType : uint32_t { UNIT_FOOT = 0, UNIT_CAVALRY = 1, UNIT_MUSKET = 2, UNIT_CANNON = 3 };
enum Formation : uint32_t {
    FORMATION_NONE = 0,
    FORMATION_LINE = 1,      // 一字
    FORMATION_SCALES = 2,    // 鱼鳞
    FORMATION_CRANE = 3,     // 鹤翼
    FORMATION_SQUARE = 4,    // 方圆
    FORMATION_GEESE = 5,     // 雁行
    FORMATION_ARROW = 6,     // 锋矢
    FORMATION_CRESCENT = 7,  // 偃月
    FORMATION_WHEEL = 8,     // 车悬
    FORMATION_COUNT = 9,
};
enum BattleUnitStatus : uint32_t {
    UNIT_READY = 0,
    UNIT_WITHDRAWN = 2,
    UNIT_WIPED_OUT = 4,
    UNIT_ROUTED = 5,
    UNIT_BROKE_THROUGH = 6,
    UNIT_NOT_DEPLOYED = 7,
};
enum BattleFlag : uint32_t {
    BATTLE_FLAG_FENCE = 1,
    BATTLE_FLAG_SNEAK_BACK = 2,
    BATTLE_FLAG_ROCKFALL = 4,
    BATTLE_FLAG_TRAP = 8,
    BATTLE_FLAG_FLOOD_WORKS = 16,
    BATTLE_FLAG_WATCHTOWER = 32,
};
// The result codes the battle core sets itself; the end checks add the rest.
enum BattleResult : uint32_t {
    BATTLE_RUNNING = 0,
    BATTLE_ABORTED = 1,
    BATTLE_FIELD_TIMEOUT = 2,
    BATTLE_SIEGE_TIMEOUT = 3,
    BATTLE_RESULT_COUNT = 14,
};

constexpr uint32_t BATTLE_SIDE_COUNT = 2;
constexpr uint32_t BATTLE_UNIT_COUNT = 10;
constexpr uint32_t BATTLE_SIDE_UNITS = 5;
constexpr uint32_t BATTLE_MAP_CELLS = 55;
constexpr uint32_t BATTLE_POINT_TABLES = 5;
constexpr uint32_t BATTLE_POINTS = 5;
constexpr uint32_t BATTLE_FIELD_DAYS = 10;
constexpr uint32_t BATTLE_SIEGE_DAYS = 90;
constexpr uint32_t BATTLE_NO_ID = 255;
constexpr uint32_t BATTLE_NO_FACING = 4;

struct BattleHeader {
    uint8_t phase = 0;
    uint8_t mode = 0;
    uint8_t fightOn = 0;
    uint8_t day = 0;
    uint8_t dayLimit = 0;
    uint8_t dayPart = 0;
    uint8_t result = 0;
    uint8_t sideArmy[BATTLE_SIDE_COUNT] = {0, 0};  // side 1: the holding in a siege
    uint8_t balance = 0;
    uint8_t dayBalance = 0;
    uint8_t castleDefence = 0;
    uint8_t flags = 0;
    uint8_t siegeProgress = 0;
};

struct BattleSide {
    uint8_t clan = 255;
    uint8_t head = 255;
    uint8_t policy = 0;
    uint8_t formation = 0;
    uint32_t rice = 0;
    uint32_t funds = 0;
    uint8_t training = 0;
    uint8_t cannons = 0;
    uint8_t terrain = 0;
};

struct BattleUnit {
    uint8_t type = 0;
    uint8_t general = 0;
    BattleCell cell = BATTLE_NO_CELL;
    uint8_t facing = 0;
    uint16_t startSoldiers = 0;
    uint16_t soldiers = 0;
    uint8_t morale = 0;
    uint8_t fatigue = 0;
    uint8_t status = 0;
    uint8_t order = 0;
    BattleCell target = BATTLE_NO_CELL;
    uint8_t moves = 0;
    uint16_t merit = 0;
};

struct BattlePoint {
    uint8_t x = 255, y = 255, facing = 255;
};

struct BattleMap {
    uint8_t set = 0;
    uint8_t stage = 0;
    int16_t width = 0x7FFF;
    int16_t height = 0x7FFF;
    uint8_t terrain[BATTLE_MAP_CELLS] = {};
    uint8_t heights[BATTLE_MAP_CELLS] = {};
    uint8_t objects[BATTLE_MAP_CELLS] = {};
    BattlePoint points[BATTLE_POINT_TABLES][BATTLE_POINTS] = {};

    // y * width + x for a valid cell, else 0.
    uint32_t CellIndex(BattleCell cell) const;
};

// The records themselves; everything outside the accessors goes through them.
extern BattleHeader theBattleHeader;
extern BattleSide BattleSideTable[BATTLE_SIDE_COUNT];
extern BattleUnit BattleUnitTable[BATTLE_UNIT_COUNT];
extern BattleMap theBattleMap;

// Header.
void BattleSetPhase(uint32_t n);
uint32_t BattlePhaseIs(uint32_t n);
void BattleSetMode(uint32_t n);
uint32_t BattleIsField();
uint32_t BattleIsSiege();
void BattleSetFightOn(uint32_t n);
uint32_t BattleIsFightOn();
void BattleSetDay(uint32_t n);
uint32_t BattleGetDay();
// The next day, or on the last day the time-out result; nothing once decided.
void BattleAdvanceDay();
void BattleSetDayLimit(uint32_t n);
uint32_t BattleGetDayLimit();
void BattleSetDayPart(uint32_t n);
uint32_t BattleGetDayPart();
void BattleNextDayPart();
uint32_t BattleIsNight();
void BattleSetResult(uint32_t n);
uint32_t BattleGetResult();
uint32_t BattleIsDecided();
void BattleSetSideArmy(uint32_t side, uint32_t id);
// -1 for a bad side.
int32_t BattleGetSideArmy(uint32_t side);
uint32_t BattleSideIsHolding(uint32_t side);
void BattleSetBalance(uint32_t n);
uint32_t BattleGetBalance();
void BattleSetDayBalance(uint32_t n);
uint32_t BattleGetDayBalance();
// Day balance + n, clamped to 0..200; stored and returned.
uint32_t BattleShiftDayBalance(int32_t n);
uint32_t BattleCastleDefenceCap();
// Ignored above the cap; returns the cap.
uint32_t BattleSetCastleDefence(uint32_t n);
uint32_t BattleGetCastleDefence();
uint32_t BattleAddCastleDefence(uint32_t n);
uint32_t BattleSubCastleDefence(uint32_t n);
void BattleSetFlags(uint32_t bits);
void BattleSetFlagBits(uint32_t bits, uint32_t on);
uint32_t BattleGetFlags();
uint32_t BattleHasFlags(uint32_t bits);
void BattleSetSiegeProgress(uint32_t n);
uint32_t BattleGetSiegeProgress();
uint32_t BattleAddSiegeProgress(uint32_t n);

// Sides.
uint32_t BattleSideValid(uint32_t side);
void BattleSideSetClan(uint32_t side, uint32_t clan);
uint32_t BattleSideGetClan(uint32_t side);
void BattleSideSetHead(uint32_t side, uint32_t officer);
uint32_t BattleSideGetHead(uint32_t side);
void BattleSideSetPolicy(uint32_t side, uint32_t n);
uint32_t BattleSideGetPolicy(uint32_t side);
void BattleSideSetFormation(uint32_t side, uint32_t n);
uint32_t BattleSideGetFormation(uint32_t side);
void BattleSideSetRice(uint32_t side, uint32_t n);
uint32_t BattleSideGetRice(uint32_t side);
void BattleSideSetFunds(uint32_t side, uint32_t n);
uint32_t BattleSideGetFunds(uint32_t side);
void BattleSideSetTraining(uint32_t side, uint32_t n);
uint32_t BattleSideGetTraining(uint32_t side);
void BattleSideSetCannons(uint32_t side, uint32_t n);
uint32_t BattleSideGetCannons(uint32_t side);
void BattleSideSetTerrain(uint32_t side, uint32_t n);
uint32_t BattleSideGetTerrain(uint32_t side);
void BattleSideSpendRice(uint32_t side, uint32_t n);
void BattleSideSpendFunds(uint32_t side, uint32_t n);
uint32_t BattleOtherSide(uint32_t side);

// Units.
uint32_t BattleUnitValid(uint32_t unit);
void BattleUnitSetType(uint32_t unit, uint32_t n);
uint32_t BattleUnitGetType(uint32_t unit);
uint32_t BattleUnitTypeIs(uint32_t unit, uint32_t type);
void BattleUnitSetGeneral(uint32_t unit, uint32_t officer);
uint32_t BattleUnitGetGeneral(uint32_t unit);
void BattleUnitSetCell(uint32_t unit, BattleCell cell);
BattleCell BattleUnitGetCell(uint32_t unit);
void BattleUnitSetFacing(uint32_t unit, uint32_t n);
uint32_t BattleUnitGetFacing(uint32_t unit);
void BattleUnitSetStartSoldiers(uint32_t unit, uint32_t n);
uint32_t BattleUnitGetStartSoldiers(uint32_t unit);
void BattleUnitSetSoldiers(uint32_t unit, uint32_t n);
uint32_t BattleUnitGetSoldiers(uint32_t unit);
void BattleUnitSetMorale(uint32_t unit, uint32_t n);
uint32_t BattleUnitGetMorale(uint32_t unit);
void BattleUnitSetFatigue(uint32_t unit, uint32_t n);
uint32_t BattleUnitGetFatigue(uint32_t unit);
void BattleUnitSetStatus(uint32_t unit, uint32_t n);
uint32_t BattleUnitGetStatus(uint32_t unit);
void BattleUnitSetOrder(uint32_t unit, uint32_t n);
uint32_t BattleUnitGetOrder(uint32_t unit);
void BattleUnitSetTarget(uint32_t unit, BattleCell cell);
BattleCell BattleUnitGetTarget(uint32_t unit);
void BattleUnitSetMoves(uint32_t unit, uint32_t n);
uint32_t BattleUnitGetMoves(uint32_t unit);
void BattleUnitSetMerit(uint32_t unit, uint32_t n);
uint32_t BattleUnitGetMerit(uint32_t unit);
uint32_t BattleUnitAddMerit(uint32_t unit, uint32_t n);
uint32_t BattleUnitSubMerit(uint32_t unit, uint32_t n);
uint32_t BattleUnitIsActive(uint32_t unit);
uint32_t BattleUnitIsAttacker(uint32_t unit);
uint32_t BattleUnitIsDefender(uint32_t unit);
uint32_t BattleUnitSide(uint32_t unit);

// Map fields, and the layers by cell (an invalid cell reads terrain 10,
// height 0, object 0 and takes no object).
void BattleMapSetSet(uint32_t n);
uint32_t BattleMapGetSet();
void BattleMapSetStage(uint32_t n);
uint32_t BattleMapGetStage();
void BattleMapSetWidth(int32_t n);
int32_t BattleMapGetWidth();
void BattleMapSetHeight(int32_t n);
int32_t BattleMapGetHeight();
uint32_t BattleCellTerrain(BattleCell cell);
uint32_t BattleCellHeight(BattleCell cell);
uint32_t BattleCellObject(BattleCell cell);
void BattleCellSetObject(BattleCell cell, uint32_t value);

// Shared queries.
uint32_t BattleCommandUnitOf(uint32_t side);
uint32_t BattleUnitIsCommand(uint32_t unit);
uint32_t BattleSideCommander(uint32_t side);
// Selector 0: units 0-4, 1: 5-9, 2: 0-9, else empty (first 10, last 0).
void BattleSideUnitRange(uint32_t selector, uint32_t* first, uint32_t* last);
// The active units of the range in order into list (optional); their count.
uint32_t BattleListActiveUnits(uint32_t selector, uint32_t* list);
using BattleUnitGetter = uint32_t (*)(uint32_t unit);
uint32_t BattleSumActiveUnits(uint32_t selector, BattleUnitGetter getter);
uint32_t BattleAverageActiveUnits(uint32_t selector, BattleUnitGetter getter);
uint32_t BattleUnitIsPlayers(uint32_t unit);
uint32_t BattlePlayersUnit();
// 0 the player commands the side, 1 he serves in it, 2 he leads none of it.
uint32_t BattlePlayerRole(uint32_t side);
uint32_t BattlePlayerSide();
uint32_t BattleEnemySide();
uint32_t BattleIsPlayerSide(uint32_t side);
uint32_t BattleUnitOnPlayerSide(uint32_t unit);
uint32_t BattleUnitOfGeneral(uint32_t officer);
uint32_t BattleSideCanWithdraw(uint32_t side);
// "%s军" or "无所属军", in the next of five rotating buffers.
const char* BattleArmyName(uint32_t side);
// Style 0 "第%y部队", 1 family name, 2 given name, 3 full name, else
// "%s的部队"; "错误部队" for a bad unit. In the next of five rotating buffers.
const char* BattleUnitName(uint32_t unit, uint32_t style);
// Every record to its constructed state.
void BattleClearRecords();
