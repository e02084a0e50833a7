// The battle grid: the map file WATR.DAT (one 185-byte record per map set and
// siege stage), the choice of a battle's map set, and the geometry every
// battle rule and drawing shares: validity, neighbours, directions,
// distances, who stands where, and the isometric mapping to the screen.
#pragma once

#include <cstdint>

#include "battle/battle_records.h"

constexpr uint32_t BATTLE_MAP_RECORD_SIZE = 185;
constexpr uint32_t BATTLE_MAP_RECORDS = 44;
constexpr uint32_t BATTLE_MAP_POINTS_OFFSET = 110;

// Terrain codes: 0-4 open ground (outside the castle in a siege).
enum BattleTerrain : uint32_t {
    TERRAIN_IMPASSABLE = 5,
    TERRAIN_KEEP = 6,
    TERRAIN_CASTLE = 7,
    TERRAIN_WALL = 8,
    TERRAIN_MOAT = 9,
    TERRAIN_OFF_MAP = 10,
};

// The point tables of a record.
enum BattlePointTable : uint32_t {
    POINTS_ENCIRCLE = 0,
    POINTS_DEFENDER = 1,
    POINTS_ATTACKER = 2,
    POINTS_SIEGE_POST = 3,
    POINTS_FLOOD = 4,
};

// Map set of a field battle from the two sides' terrain classes.
uint32_t BattleChooseFieldMapSet();
// Map set of a siege of the holding.
uint32_t BattleChooseSiegeMapSet(uint32_t holding);
// Reads record set + stage into the terrain, heights and point tables; the
// objects stay. A missing file, a record past the last or a short read keeps
// the map as it was. 1 when read.
uint32_t BattleLoadMapRecord();

uint32_t BattleCellValid(BattleCell cell);

BattleCell BattleMapEnclosePoint(uint32_t i);
BattleCell BattleMapDefenderPoint(uint32_t i);
uint32_t BattleMapDefenderFacing(uint32_t i);
BattleCell BattleMapAttackerPoint(uint32_t i);
uint32_t BattleMapAttackerFacing(uint32_t i);
BattleCell BattleMapSiegePostPoint(uint32_t i);
uint32_t BattleMapSiegePostFacing(uint32_t i);
BattleCell BattleMapFloodPoint(uint32_t i);
uint32_t BattleMapFloodFacing(uint32_t i);
// The map has flood-works points and the five stage records after its set.
uint32_t BattleHasFloodPoints();

// Siege: the first keep cell by rows; else the invalid cell.
BattleCell BattleKeepCell();
// Field battle: (2, 10) for the player's side, (2, 0) for the other.
BattleCell BattleSideCampCell(uint32_t side);
// The lowest active unit on the cell, -1 when none.
int32_t BattleUnitAtCell(BattleCell cell);
uint32_t BattleUnitsAtCell(BattleCell cell, uint32_t* list);
uint32_t BattleUnitAtKeep(uint32_t unit);
uint32_t BattleListUnitsAtKeep(uint32_t* list);
uint32_t BattleDefendersAllAtKeep();
uint32_t BattleCellIsCastle(BattleCell cell);
uint32_t BattleUnitCanEnter(uint32_t unit, BattleCell cell);

// One step in a facing (0 y-1, 1 x+1, 2 y+1, 3 x-1); off the map: invalid.
BattleCell BattleStepCell(BattleCell cell, uint32_t facing);
// The facing from one cell toward another; 4 for the same or an invalid cell.
uint32_t BattleDirectionTo(BattleCell from, BattleCell to);
uint32_t BattleCellDistance(BattleCell a, BattleCell b);

// Screen points are packed as cells.
BattleCell BattleCellToScreen(BattleCell cell);
BattleCell BattleScreenToCell(BattleCell point);
// Top-left corner of an 80 x 64 unit sprite on the cell.
BattleCell BattleCellSpriteOrigin(BattleCell cell);
