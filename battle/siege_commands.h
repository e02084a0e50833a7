// What the player does in a siege: the command phase that opens every
// daytime pass and night (the side he commands is prompted, any other side
// is run by the siege AI), his unit's turn with the army command menu of his
// side and the orders to his own unit, the situation menu and the aide's
// advice. Also the conditions and candidate lists the siege AI reads.
//
// Side 0 besieges, side 1 holds the castle. A handler of a command table
// returns 1 when the menu is to close, 0 when it is to be shown again.
#pragma once

#include <cstdint>

// One entry of an army command table: its menu text, its handler and when
// it is offered (null: always).
struct SiegeCommand {
    const char* text;
    uint32_t (*handler)();
    uint32_t (*offered)();
};

constexpr uint32_t SIEGE_COMMAND_COUNT = 6;
// The garrison's and the besiegers' army commands, in menu order.
extern const SiegeCommand SiegeDefenderCommandTable[SIEGE_COMMAND_COUNT];
extern const SiegeCommand SiegeAttackerCommandTable[SIEGE_COMMAND_COUNT];

// The command tables' last entry: closes the menu without a command.
uint32_t SkipAction();

// Both sides' commands of a daytime pass or a night: the garrison, then,
// unless the battle is decided, the besiegers.
void SiegeCommandPhase();
// The prompts of a side the player commands, when its situation calls for
// a new policy.
void SiegeDefenderPrompt();
void SiegeAttackerPrompt();

// The turn of the unit the player leads: 1 when he used it, 0 when the unit
// follows its order.
uint32_t SiegePlayerUnitTurn(uint32_t unit);
// 1 when an army command was given.
uint32_t SiegeArmyCommandMenu(uint32_t unit);
// 1 when the player used the unit's turn.
uint32_t SiegeOwnUnitMenu(uint32_t unit);
// "军队情报" and "部队情报" for a side, until cancelled.
void SiegeSituationMenu(uint32_t side);
// In mode 0, a word from the player's aide on the siege.
void SiegeAideAdvice();

// The garrison's commands.
uint32_t SiegeCmdDefenderPolicy();
uint32_t SiegeCmdDefenderMorale();
uint32_t SiegeCmdRepair();
uint32_t SiegeCmdDevice();
// The besiegers' commands.
uint32_t SiegeCmdAttackerPolicy();
uint32_t SiegeCmdDemandSurrender();
uint32_t SiegeCmdSurpriseAttack();
uint32_t SiegeCmdAttackerMorale();

// When the commands are offered.
uint32_t SiegeCanDemandSurrender();
uint32_t SiegeCanSurpriseAttack();
uint32_t SiegeAiCanRepair();
uint32_t SiegeAiCanSetDevice();
uint32_t SiegeCanDropRocks();
uint32_t SiegeCanSneakBack();
uint32_t SiegeCanSetTrap();
uint32_t SiegeCanBuildWatchtower();

// The candidate lists: active units of the side, in unit order, into out
// (room for BATTLE_UNIT_COUNT; may be null); their count. All but the raid
// units are led by a valid officer.
// The garrison: on the keep with fortification 1 (repair), and scheming 1
// (device) or 2 (trap).
uint32_t SiegeRepairUnits(uint32_t* out);
uint32_t SiegeDeviceUnits(uint32_t* out);
uint32_t SiegeTrapUnits(uint32_t* out);
// The besiegers: etiquette or eloquence (envoys), on an encirclement point
// while the castle is encircled (raid), ninjutsu (ninja), ninjutsu and
// scheming (arson).
uint32_t SiegeEnvoyUnits(uint32_t* out);
uint32_t SiegeRaidUnits(uint32_t* out);
uint32_t SiegeNinjaUnits(uint32_t* out);
uint32_t SiegeArsonUnits(uint32_t* out);
