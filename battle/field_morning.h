// The morning of a field battle day: each side gets a policy and a
// formation (the player's menus for the side he commands, the field AI for
// every other), the commanders announce them, a war council may follow
// where the player serves, the units are laid out in the formation's shape
// and the two formations are compared, which moves the day's balance.
//
// The player's side (the side he commands or serves in; side 0 when he is
// in neither) stands in rows 6-10 and faces north; the other side stands in
// rows 0-4 and faces south. Row 5 is empty at dawn.
#pragma once

#include <cstdint>

#include "battle/battle_records.h"

enum FieldPolicy : uint32_t {
    POLICY_ATTACK = 0,         // 普通攻击
    POLICY_BREAK_THROUGH = 1,  // 突破
    POLICY_MEET = 2,           // 迎击
    POLICY_WITHDRAW = 3,       // 撤退
    POLICY_WATCH = 4,          // 观看战况: the situation menu, never stored
    POLICY_NONE = 15,
};

// Names by number (GBK).
inline constexpr const char* FieldPolicyNames[4] = {"普通攻击", "突破", "迎击", "撤退"};
inline constexpr const char* FormationNames[FORMATION_COUNT] = {"无",   "一字", "鱼鳞", "鹤翼", "方圆",
                                                                "雁行", "锋矢", "偃月", "车悬"};

// Start cells by [0 the player's side, 1 the other side][unit number mod 5].
inline constexpr BattleCell FieldStartCells[2][BATTLE_SIDE_UNITS] = {
    {{2, 10}, {1, 10}, {3, 10}, {0, 10}, {4, 10}},
    {{2, 0}, {3, 0}, {1, 0}, {4, 0}, {0, 0}},
};
// The camp cells of the player's side and of the other side.
inline constexpr BattleCell SideCampCells[2] = {{2, 10}, {2, 0}};

// Slots A-E of each layout in a 5 × 5 frame whose row 0 is the front row:
// rows 0-3 the layouts without formation for 1-4 units, then formations
// 1-8 at row formation + 3. Unused slots are the invalid cell.
inline constexpr uint32_t kFormationLayouts = 12;
inline constexpr BattleCell FormationSlotTable[kFormationLayouts][BATTLE_SIDE_UNITS] = {
    {{2, 2}, BATTLE_NO_CELL, BATTLE_NO_CELL, BATTLE_NO_CELL, BATTLE_NO_CELL},
    {{1, 2}, {3, 2}, BATTLE_NO_CELL, BATTLE_NO_CELL, BATTLE_NO_CELL},
    {{2, 2}, {0, 2}, {4, 2}, BATTLE_NO_CELL, BATTLE_NO_CELL},
    {{1, 2}, {3, 2}, {0, 2}, {4, 2}, BATTLE_NO_CELL},
    {{2, 2}, {1, 2}, {3, 2}, {0, 2}, {4, 2}},  // 一字
    {{2, 1}, {1, 2}, {3, 2}, {0, 3}, {4, 3}},  // 鱼鳞
    {{0, 1}, {1, 2}, {2, 3}, {3, 2}, {4, 1}},  // 鹤翼
    {{2, 0}, {0, 1}, {4, 1}, {1, 3}, {3, 3}},  // 方圆
    {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}},  // 雁行
    {{2, 0}, {1, 1}, {3, 1}, {0, 3}, {4, 3}},  // 锋矢
    {{4, 0}, {2, 1}, {0, 2}, {1, 3}, {3, 4}},  // 偃月
    {{1, 0}, {2, 2}, {0, 3}, {4, 1}, {3, 4}},  // 车悬
};

// The balance step of [formation of the player's side][formation of the other side].
inline constexpr int32_t FormationMatchupTable[FORMATION_COUNT][FORMATION_COUNT] = {
    {0, -2, -3, -2, -3, -3, -3, -3, -3},  // 无
    {2, 0, -3, -1, -2, 0, -3, -3, 0},     // 一字
    {3, 3, 0, -3, 3, -1, -2, -3, -3},     // 鱼鳞
    {2, 1, 3, 0, -1, 0, -3, -2, -3},      // 鹤翼
    {3, 2, -3, 1, 0, 3, 0, -1, -3},       // 方圆
    {3, 0, 1, 0, -3, 0, -1, 3, -2},       // 雁行
    {3, 3, 2, 3, 0, 1, 0, -3, -1},        // 锋矢
    {3, 3, 3, 2, 1, -3, 3, 0, 0},         // 偃月
    {3, 0, 3, 3, 3, 2, 1, 0, 0},          // 车悬
};

// A local slot cell of a side's frame on the grid.
BattleCell FormationSlotCell(uint32_t side, BattleCell local);
// The start cell of a unit, by its side's place and its number mod 5.
BattleCell FieldStartCellOf(uint32_t unit);

void FieldMorning();
void FieldRedeployAtDawn();
// The field AI: writes the side's policy and formation.
void FieldPlanSide(uint32_t side);
// The player's menus for the side he commands.
void FieldPlayerPlan(uint32_t side);
// The war council with the player where he serves under another commander.
void FieldWarCouncil(uint32_t side);
// 1 when 车悬 may be offered to the player: mode 1 with story value 32 set.
uint32_t WheelFormationUnlocked();
// The situation submenu: the army summary, the inspection of the field.
void BattleSituationMenu();
// The player's menu prompt from the two sides' strengths, 0-3.
uint32_t FieldStrengthPrompt(uint32_t side);
void FieldDeployFormation(uint32_t side);
// The picks of a layout over count listed units: each marks the unit it
// returns as placed. BATTLE_NO_ID when none is left (for the strongest: none
// with a strength above 0).
uint32_t PickStrongestUnit(uint32_t count, const uint32_t* units, const int32_t* strengths, bool* placed);
uint32_t PickFirstUnit(uint32_t count, const uint32_t* units, bool* placed);
void FieldCompareFormations();
