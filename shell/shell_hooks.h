// Calls the shell makes into the rooms above it, and calls a room makes into
// one beside it against their order (the story's place test asks the battle).
// Each room that supplies a service fills its entries at start-up; an empty
// entry is a service that is not there and is skipped.
#pragma once

struct ShellHooks {
    // 1 while the battle under way is a siege; empty: none is.
    int (*battleIsSiege)() = nullptr;
    // Repaints the holding-name window's fields, the text entry's owner in
    // every mode but the name dialog's.
    void (*drawHoldingNameFields)() = nullptr;

    // The information windows and menus of the command menus: each runs
    // modally until the player closes it.
    void (*showRiceMarket)() = nullptr;
    void (*showHorseMarket)() = nullptr;
    void (*showCarriedItems)() = nullptr;
    void (*showRumours)() = nullptr;
    void (*showSpecialWork)() = nullptr;
    void (*showMissionProgress)() = nullptr;
    void (*showPowerMap)() = nullptr;
    void (*showDaimyoInfo)() = nullptr;
    void (*showPersonInfo)() = nullptr;
    void (*showFactionInfo)() = nullptr;
    void (*showSubordinateInfo)() = nullptr;
    void (*castleInfoMenu)() = nullptr;
    void (*powerMenu)() = nullptr;
    void (*marketMenu)() = nullptr;
};

extern ShellHooks theShellHooks;

// The battle's siege flag through the table: false when no battle supplies it.
inline bool BattleUnderWayIsSiege() {
    return theShellHooks.battleIsSiege != nullptr && theShellHooks.battleIsSiege() != 0;
}
