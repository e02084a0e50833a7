// The siege commands' tests: a siege of castle 10 on an open 7 × 7 map with
// its keep at (3, 3) and four encirclement points, five besieger units
// (0-4) and five garrison units (5-9) led by officers 40-49 with no skills,
// every unit at 1,000 soldiers, morale 50 and fatigue 20 on its own cell
// outside the keep. Day 1, daytime, stage 0, castle defence 50 of 100.
#pragma once

#include "battle/battle_map.h"
#include "battle/battle_records.h"
#include "tests/battle/battle_fixture.h"
#include "world/holding.h"
#include "world/officer.h"

class SiegeCommandTest : public BattleTest {
protected:
    static constexpr uint32_t kCastle = 10;
    static constexpr uint32_t kFirstGeneral = 40;
    static constexpr uint32_t kPlayer = 0;
    static constexpr BattleCell kKeep = BattleCellAt(3, 3);
    static constexpr BattleCell kEncircle[4] = {{1, 1}, {5, 1}, {1, 5}, {5, 5}};

    void SetUp() override {
        BattleTest::SetUp();
        LoadWorld(0);
        Reset();
    }

    // The siege as described above, afresh.
    static void Reset() {
        BattleClearRecords();
        OpenMap(BATTLE_MODE_SIEGE);
        theBattleMap.terrain[3 * 7 + 3] = TERRAIN_KEEP;
        for (uint32_t i = 0; i < 4; ++i) {
            theBattleMap.points[POINTS_ENCIRCLE][i].x = uint8_t(kEncircle[i].x);
            theBattleMap.points[POINTS_ENCIRCLE][i].y = uint8_t(kEncircle[i].y);
        }
        BattleMapSetStage(0);
        BattleSetDay(1);
        BattleSetDayLimit(BATTLE_SIEGE_DAYS - 1);
        BattleSetDayPart(DAY_PART_FIRST);
        HoldingSetDefence(kCastle, 100);
        BattleSetSideArmy(1, kCastle);
        BattleSetCastleDefence(50);
        for (uint32_t side = 0; side < 2; ++side) {
            BattleSideSetTraining(side, 40);
            BattleSideSetRice(side, 5000);
            BattleSideSetFunds(side, 5000);
            BattleSideSetPolicy(side, 15);
        }
        for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u) {
            const uint32_t g = kFirstGeneral + u;
            for (uint32_t s = 0; s < SKILL_COUNT; ++s) OfficerSetSkill(g, s, 0);
            BattleUnitSetGeneral(u, g);
            BattleUnitSetType(u, UNIT_FOOT);
            BattleUnitSetCell(u, BattleCellAt(int(u % 5), u < 5 ? 0 : 6));
            BattleUnitSetStartSoldiers(u, 1000);
            BattleUnitSetSoldiers(u, 1000);
            BattleUnitSetMorale(u, 50);
            BattleUnitSetFatigue(u, 20);
            BattleUnitSetStatus(u, UNIT_READY);
        }
    }

    static uint32_t General(uint32_t unit) { return kFirstGeneral + unit; }
    static void ToKeep(uint32_t unit) { BattleUnitSetCell(unit, kKeep); }
    static void AllToKeep() {
        for (uint32_t u = 5; u < BATTLE_UNIT_COUNT; ++u) ToKeep(u);
    }
    // Besiegers 1-4 on the four encirclement points.
    static void Encircle() {
        for (uint32_t i = 0; i < 4; ++i) BattleUnitSetCell(i + 1, kEncircle[i]);
    }
    static void Night() { BattleSetDayPart(DAY_PART_NIGHT); }
    static void LedByPlayer(uint32_t unit) { BattleUnitSetGeneral(unit, kPlayer); }
};
