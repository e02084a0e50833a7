// The battle's status panel (the date box and the two sides' boxes), the
// unit tooltip of a cell and the announcement plate. The panel and the
// tooltip are drawn once into saves of the graphics block and then copied
// by the sprite list on every repaint, so a repaint never formats text.
#pragma once

#include <cstdint>

#include "battle/battle_records.h"

struct BattleSprite;

// Layout 0 shows the top box and both side boxes, 3 the top box only.
enum BattlePanelLayout : uint32_t { PANEL_ALL = 0, PANEL_TOP_ONLY = 3 };

void BattleDrawStatusPanel();
void BattleRefreshPanel();
void BattleSetPanelLayout(uint32_t layout, uint32_t redraw);
uint32_t BattleGetPanelLayout();
void BattlePaintPanel(const BattleSprite& entry);

// The box of a side: its place in layout 0 and its size.
struct BattlePanelBox {
    int x, y, w, h;
};
BattlePanelBox BattleSideBox(uint32_t side);

// The tooltip of the units on a cell, as sprite 1101 (nothing for a cell
// without a unit); the same cell again does nothing.
void BattleShowCellTooltip(BattleCell cell);
// Forgets the cell the tooltip shows (a new battle, a rebuilt scene).
void BattleForgetTooltip();
// The tooltip's face for a morale and a fatigue: 0 fresh, 1 steady, 3 worn.
uint32_t BattleConditionFace(uint32_t morale, uint32_t fatigue);
// The tooltip's box for a cell holding units: its place and size.
BattlePanelBox BattleTooltipBox(BattleCell cell);

// Removes sprite 1101 and, with show, puts announcement plate n there.
void BattleShowPlate(uint32_t show, uint32_t n);
