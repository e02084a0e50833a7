// The siege actions' and the siege AI's tests: a siege of castle 10
// (scale 1, defence cap 100) with its keep at (3, 3), not encircled, both
// sides' training 40, funds 5,000 and rice 5,000; the besiegers' command
// unit 0 (kBesieger) and unit 1 (kNinja) at the walls, the garrison's
// command unit 5 (kKeeper) and unit 6 (kWorker) on the keep, 1,000 soldiers
// each at morale 50 and fatigue 50; the player outside the battle.
#pragma once

#include <algorithm>
#include <string>

#include "battle/battle_map.h"
#include "battle/battle_records.h"
#include "tests/battle/battle_fixture.h"
#include "world/holding.h"

class SiegeSidesTest : public BattleTest {
protected:
    static constexpr uint32_t kCastle = 10;
    static constexpr uint32_t kPlayer = 0;
    static constexpr uint32_t kBesieger = 40, kKeeper = 41, kWorker = 42, kNinja = 43;
    static constexpr BattleCell kKeep = BattleCellAt(3, 3);

    void SetUp() override {
        BattleTest::SetUp();
        LoadWorld(0);
        BattleClearRecords();
        OpenMap(BATTLE_MODE_SIEGE);
        theBattleMap.terrain[3 * 7 + 3] = TERRAIN_KEEP;
        BattleMapSetStage(3);
        HoldingSetScale(kCastle, 1);
        HoldingSetDefence(kCastle, 100);
        BattleSetSideArmy(1, kCastle);
        BattleSetCastleDefence(50);
        for (uint32_t side : {0u, 1u}) {
            BattleSideSetTraining(side, 40);
            BattleSideSetFunds(side, 5000);
            BattleSideSetRice(side, 5000);
        }
        for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u) {
            BattleUnitSetGeneral(u, BATTLE_NO_ID);
            BattleUnitSetStatus(u, UNIT_NOT_DEPLOYED);
        }
        Place(0, kBesieger, BattleCellAt(3, 6));
        Place(1, kNinja, BattleCellAt(2, 6));
        Place(5, kKeeper, kKeep);
        Place(6, kWorker, kKeep);
        presenter_.ClearTranscript();
    }

    static void Place(uint32_t u, uint32_t general, BattleCell cell, uint32_t soldiers = 1000) {
        BattleUnitSetGeneral(u, general);
        BattleUnitSetType(u, UNIT_FOOT);
        BattleUnitSetCell(u, cell);
        BattleUnitSetStartSoldiers(u, soldiers);
        BattleUnitSetSoldiers(u, soldiers);
        BattleUnitSetMorale(u, 50);
        BattleUnitSetFatigue(u, 50);
        BattleUnitSetStatus(u, UNIT_READY);
    }

    bool Said(const std::string& line) const {
        const auto& t = presenter_.Transcript();
        return std::find(t.begin(), t.end(), line) != t.end();
    }
    uint32_t Lines(const std::string& prefix) const { return presenter_.Count(prefix); }
};
