// Army occupancy grid, distance and reachability fields over the map grid,
// travel days and the next step of a march.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint16_t DIST_UNREACHED = 0xFFFE;
constexpr uint16_t DIST_BLOCKED = 0xFFFF;
constexpr uint8_t REACH_UNREACHED = 255;
constexpr uint8_t REACH_REACHED = 1;
constexpr uint8_t REACH_BARRIER = 2;
constexpr uint32_t NO_DIRECTION = 0xFFFF;

// The shared scratch block that distance fields borrow (64 KB): a distance
// field at offset 0, a reachability field at 0x4000, the field of
// MapIsReachable at 0xE000. The world has a block of its own; start-up may
// point it at the shell's work buffer instead (size at least 64 KB).
constexpr size_t WORLD_SCRATCH_SIZE = 0x10000;
constexpr size_t WORLD_SCRATCH_DISTANCE = 0x0000;
constexpr size_t WORLD_SCRATCH_REACH = 0x4000;
constexpr size_t WORLD_SCRATCH_IS_REACHABLE = 0xE000;
uint8_t* WorldScratch();
// A null block gives the world its own block back; a block smaller than
// WORLD_SCRATCH_SIZE is ignored.
void SetWorldScratch(uint8_t* data, size_t size);
// The distance field at offset 0 of the scratch block.
uint16_t* WorldScratchDistances();
// The reachability field at offset 0x4000 of the scratch block.
uint8_t* WorldScratchReach();

constexpr uint32_t MapCellIndex(uint32_t x, uint32_t y) { return x + 128 * y; }

// Army grid.
void ArmyGridClear();
void ArmyGridHoldCell(uint32_t x, uint32_t y);
uint32_t ArmyGridHeldArmyAt(uint32_t x, uint32_t y);
uint32_t ArmyGridPlace(uint32_t x, uint32_t y, uint32_t army);
uint32_t ArmyGridGet(uint32_t x, uint32_t y);
void ArmyGridRebuild();
// The 8,192 cells, for the checker and tests.
const uint8_t* ArmyGridCells();
// The held cell index (0xFFFF none) and the army remembered for it.
uint32_t ArmyGridHeldCell();
uint32_t ArmyGridHeldArmy();
// Drops the held cell without writing the grid (an army that was covered left it).
void ArmyGridForgetHeldCell();

// Fields of the last MapFindPath and of MapTravelDays.
uint16_t* DistanceGrid();
uint16_t* TravelDaysGrid();

uint32_t MapBestDirection(uint32_t x, uint32_t y);
void MapStepDirection(uint32_t* x, uint32_t* y, uint32_t d);
void MapStepToward(uint32_t* x, uint32_t* y);
uint32_t ArmyGetMarchSpeed(uint32_t army);
uint32_t ArmyTravelDays(uint32_t x, uint32_t y, uint32_t army);

uint32_t MapPathCellPassable(uint32_t x, uint32_t y, uint32_t army);
uint32_t MapReachCellKind(uint32_t x, uint32_t y, uint32_t clan);

uint32_t MapFindPath(uint32_t sx, uint32_t sy, uint32_t tx, uint32_t ty, uint32_t army);
// grid: 8,192 cells.
void MapFloodDistances(uint32_t x, uint32_t y, uint16_t* grid, uint32_t army);
// buffer: 8,192 bytes.
void MapFloodReachable(uint32_t x, uint32_t y, uint32_t clan, uint8_t* buffer);
uint32_t MapIsReachable(uint32_t sx, uint32_t sy, uint32_t tx, uint32_t ty, uint32_t clan);
uint32_t ArmyCanStopAt(uint32_t x, uint32_t y, uint32_t army);
void MapTravelDays();
