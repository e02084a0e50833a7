/*
 * Points entries of the shell's table at the information screens, so that callers can open them
 * through theShellHooks. InstallInfoHooks must run before such a call; entries it does not assign
 * keep what they held.
 */
#include "info/info_hooks.h"

#include "info/info_services.h"
#include "shell/shell_hooks.h"

void InstallInfoHooks() {
    ShellHooks& h = theShellHooks;
    h.showRiceMarket = ShowRiceMarket;
    h.showHorseMarket = ShowHorseMarket;
    h.showCarriedItems = ShowCarriedItems;
    h.showRumours = ShowRumours;
    h.showSpecialWork = ShowSpecialWork;
    h.showMissionProgress = ShowMissionProgress;
    h.showPowerMap = ShowPowerMap;
    h.showDaimyoInfo = ShowDaimyoInfo;
    h.showPersonInfo = ShowPersonInfo;
    h.showFactionInfo = ShowFactionInfo;
    h.showSubordinateInfo = ShowSubordinateInfo;
    h.castleInfoMenu = CastleInfoMenu;
    h.powerMenu = PowerMenu;
    h.marketMenu = MarketMenu;
}
