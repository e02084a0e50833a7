// A small siege for the rules of a siege day: the generated world, a 7 x 7
// castle map drawn from rows of terrain digits, every unit off the field
// until a test places it, and the two command units (0 and 5) standing
// apart so that the end checks leave the battle running.
#pragma once

#include <initializer_list>
#include <string>

#include "battle/battle_map.h"
#include "battle/battle_records.h"
#include "tests/battle/battle_fixture.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/officer.h"

class SiegeTest : public BattleTest {
protected:
    static constexpr uint32_t kCastle = 10;
    // Walls round the castle ground and the keep at (3, 3); a gate of
    // castle ground at (3, 5).
    static constexpr const char* kWalledCastle[7] = {
        "0000000", "0988890", "0877780", "0876780", "0877780", "0987890", "0000000",
    };

    static BattleCell At(int x, int y) { return BattleCellAt(x, y); }
    static BattleCell Keep() { return BattleCellAt(3, 3); }
    static uint32_t General(uint32_t u) { return 20 + u; }

    // The siege of kCastle (scale 1, defence 100, stage 0) on the map, both
    // sides' training 40, day weather 0; the command units stand in the
    // corners (0 at (0, 6), 5 at (6, 0)).
    void Open(const char* const (&rows)[7] = kWalledCastle) {
        if (!loaded_) LoadWorld(0);
        loaded_ = true;
        BattleClearRecords();
        OpenMap(BATTLE_MODE_SIEGE);
        Draw(rows);
        BattleSetSideArmy(1, kCastle);
        HoldingSetScale(kCastle, 1);
        HoldingSetDefence(kCastle, 250);
        BattleSetCastleDefence(100);
        BattleSideSetTraining(0, 40);
        BattleSideSetTraining(1, 40);
        BattleSetDayPart(DAY_PART_FIRST);
        GameStateSetWeather(0);
        for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u) {
            BattleUnitSetGeneral(u, General(u));
            BattleUnitSetStatus(u, UNIT_NOT_DEPLOYED);
        }
        BattleSideSetHead(0, General(0));
        BattleSideSetHead(1, General(5));
        Place(0, At(0, 6), 0);
        Place(5, At(6, 0), 2);
        presenter_.ClearTranscript();
    }

    static void Draw(const char* const (&rows)[7]) {
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 7; ++x) theBattleMap.terrain[y * 7 + x] = uint8_t(rows[y][x] - '0');
    }

    // A ready foot unit of 900 soldiers, morale 60, fatigue 20, 9 move
    // points, with no order and no target.
    static void Place(uint32_t u, BattleCell cell, uint32_t facing, uint32_t type = UNIT_FOOT) {
        BattleUnitSetType(u, type);
        BattleUnitSetCell(u, cell);
        BattleUnitSetFacing(u, facing);
        BattleUnitSetStartSoldiers(u, 900);
        BattleUnitSetSoldiers(u, 900);
        BattleUnitSetMorale(u, 60);
        BattleUnitSetFatigue(u, 20);
        BattleUnitSetMoves(u, 9);
        BattleUnitSetOrder(u, 31);
        BattleUnitSetTarget(u, BATTLE_NO_CELL);
        BattleUnitSetStatus(u, UNIT_READY);
    }

    static void Point(uint32_t table, uint32_t i, BattleCell cell, uint32_t facing) {
        theBattleMap.points[table][i] = {uint8_t(cell.x), uint8_t(cell.y), uint8_t(facing)};
    }

    uint32_t Lines(const std::string& prefix) const { return presenter_.Count(prefix); }
    bool Said(uint32_t message) const { return Lines("say " + std::to_string(message)) != 0; }
    bool Narrated(uint32_t message) const { return Lines("narrate " + std::to_string(message)) != 0; }

    bool loaded_ = false;
};
