// The formation of one side before a battle, over theSideMuster: what is
// left of its soldiers and equipment, the player's commands on the unit
// formation screen, and the screen's two runs (the player commanding his
// side, or serving in it and only viewing it). Every question and message
// goes through the battle's presenter.
#pragma once

#include <cstdint>
#include <functional>

#include "battle/battle_records.h"
#include "engine/widget_geometry.h"

// The unit panels of the five slots, 240 × 112 each.
inline constexpr Point UnitPanelOrigins[BATTLE_SIDE_UNITS] = {{32, 184}, {368, 4}, {368, 124}, {368, 244}, {368, 364}};
inline constexpr int kUnitPanelWidth = 240, kUnitPanelHeight = 112;
inline constexpr uint32_t kNoPanel = 255;

// The screen's commands: a unit panel clicked, its buttons, and the type and
// soldiers buttons of each slot (plus the slot).
enum FormationCommand : uint32_t {
    FORMATION_INSPECT = 1,
    FORMATION_CONFIRM = 2,
    FORMATION_AUTO = 3,
    FORMATION_TYPE = 16,
    FORMATION_SOLDIERS = 32,
};

inline constexpr const char* kUnitTypeNames[4] = {"步兵", "骑兵", "洋枪", "大炮"};

// What is left over the muster's slots.
uint32_t FormationUnassigned();
uint32_t FormationHorsesLeft();
uint32_t FormationGunsLeft();
uint32_t FormationCannonsLeft();

// The panel holding a point, or kNoPanel.
uint32_t FormationPanelAt(Point point);

// Slots 1-4 get their percent of the total (at least 1 soldier), slot 0 the rest.
void FormationSplit(const uint32_t (&percent)[BATTLE_SIDE_UNITS]);
// After a new split: in slot order, a cavalry slot the free horses cannot
// mount and a musket or cannon slot the free guns cannot arm become foot.
void FormationRecheckTypes();
// Gives the slot a type: 0, or the message that refuses it (14 no horses,
// 15 or 17 no guns, 16 no cannon); the slot then keeps its type.
uint32_t FormationSetType(uint32_t slot, uint32_t type);
// The most soldiers the slot can take.
uint32_t FormationSoldierMaximum(uint32_t slot);
// 0 when the formation can be confirmed, else the message that refuses it
// (1 soldiers unassigned, 2 a slot without soldiers).
uint32_t FormationConfirmRefusal();

// Runs one command of the screen of a side; panel: the unit panel under the
// pointer. cover is told while the confirmation question covers the screen.
// True when the command ends the screen's run.
bool FormationRunCommand(uint32_t side, uint32_t editable, uint32_t command, uint32_t panel,
                         const std::function<void(bool)>& cover = {});

// The view-mode run for a side the player serves in, after its organisation.
void RunViewOrganizeScreen(uint32_t side);
