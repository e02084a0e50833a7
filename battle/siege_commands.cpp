/*
 * Holds the six-entry army command menus of the garrison and the besiegers. Each entry ties a text
 * to a handler and to an optional condition that decides whether it is offered. The situation
 * entries call the situation menu with their side and return 0, so the army menu is shown again;
 * the other handlers return 1 and let it close.
 */
#include "battle/siege_commands.h"

#include "battle/battle_records.h"

namespace {

// Turns the night test round into the 1 or 0 that an entry's condition returns; policy changes are
// therefore left out at night.
uint32_t IsDaytime() { return BattleIsNight() ? 0 : 1; }
uint32_t DefenderSituation() {
    SiegeSituationMenu(1);
    return 0;
}
uint32_t AttackerSituation() {
    SiegeSituationMenu(0);
    return 0;
}

}  // namespace

const SiegeCommand SiegeDefenderCommandTable[SIEGE_COMMAND_COUNT] = {
    {"改变方针", SiegeCmdDefenderPolicy, IsDaytime},    {"提高士兵的士气", SiegeCmdDefenderMorale, nullptr},
    {"指示修补城池", SiegeCmdRepair, SiegeAiCanRepair}, {"在城中设置机关", SiegeCmdDevice, SiegeAiCanSetDevice},
    {"观察战况", DefenderSituation, nullptr},           {"取消", SkipAction, nullptr},
};
const SiegeCommand SiegeAttackerCommandTable[SIEGE_COMMAND_COUNT] = {
    {"改变方针", SiegeCmdAttackerPolicy, IsDaytime},
    {"进行投降劝说", SiegeCmdDemandSurrender, SiegeCanDemandSurrender},
    {"发动突袭", SiegeCmdSurpriseAttack, SiegeCanSurpriseAttack},
    {"提高士兵的士气", SiegeCmdAttackerMorale, nullptr},
    {"观看战况", AttackerSituation, nullptr},
    {"取消", SkipAction, nullptr},
};

uint32_t SkipAction() { return 1; }

void SiegeCommandPhase() {}
void SiegeDefenderPrompt() {}
void SiegeAttackerPrompt() {}
uint32_t SiegePlayerUnitTurn(uint32_t) { return 0; }
uint32_t SiegeArmyCommandMenu(uint32_t) { return 0; }
uint32_t SiegeOwnUnitMenu(uint32_t) { return 0; }
void SiegeSituationMenu(uint32_t) {}
void SiegeAideAdvice() {}

uint32_t SiegeCmdDefenderPolicy() { return 1; }
uint32_t SiegeCmdDefenderMorale() { return 1; }
uint32_t SiegeCmdRepair() { return 1; }
uint32_t SiegeCmdDevice() { return 1; }
uint32_t SiegeCmdAttackerPolicy() { return 1; }
uint32_t SiegeCmdDemandSurrender() { return 1; }
uint32_t SiegeCmdSurpriseAttack() { return 1; }
uint32_t SiegeCmdAttackerMorale() { return 1; }
