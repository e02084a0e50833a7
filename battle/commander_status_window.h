// The status window of one unit: with a general, his portrait, the unit's
// state with gauges, his abilities as a diamond and his skills; without
// one, the unit's state alone. The state rows show only while the unit is
// on the field.
#pragma once

#include <cstdint>

#include "battle/battle_closable_window.h"
#include "battle/battle_records.h"

class TextView;

// A gauge: its frame at (x, y) and min(100, value) columns inside it.
void BattleDrawGauge(TextView& view, int x, int y, uint32_t value);
// The soldiers' gauge: a percentage of the start soldiers, 0 for a start of 0.
uint32_t BattleSoldiersPercent(uint32_t unit);

class CommanderStatusWindow : public BattleClosableWindow {
public:
    void Open(uint32_t unit);
    void DrawBody() override;

private:
    void DrawGeneral(uint32_t general);
    void DrawUnitless();
    // The state rows: labels at lx from y0, 20 apart; values at vx, gauges at gx.
    void DrawState(int lx, int y0, int typeX, int vx, int gx);

    uint32_t unit_ = BATTLE_NO_ID;
};

// The window of a unit, run until closed; nothing for an invalid unit.
void ShowCommanderStatus(uint32_t unit);
