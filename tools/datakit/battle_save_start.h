// The start every battle save is built from: the player, a samurai general
// of his lord's clan, in the battle scene of a mode, with the helpers that
// march armies before a holding and put officers at their head.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/datakit/save_image.h"
#include "tools/datakit/table_image.h"
#include "tools/datakit/world_gen.h"

namespace datakit {

struct Cell {
    uint32_t x, y;
};

// The castle of another living clan nearest to `home`.
uint32_t NearestForeignCastle(const ScenarioWorld& w, uint32_t home, uint32_t clan);
Cell CellOf(const ScenarioWorld& w, uint32_t h);

struct BattleStart {
    StaticWorld world;
    ScenarioWorld w;
    uint32_t mode, lord, clan, home;
    TableImage armies = QuietArmies();
    TableImage player = SavePlayer();
    TableImage game;

    BattleStart(uint32_t mode, uint32_t seed);

    // n free officers of the clan living at holding h (fewer when the
    // country has not so many): those there, then the clan's from its other
    // holdings, then masterless ones taken into its service.
    std::vector<uint32_t> Retainers(uint32_t h, size_t n);
    // The player's army of kBattleSaveTroops before holding `target`.
    void MarchBefore(uint32_t target);
    // Officer o leads the army's unit `slot`.
    void Lead(uint32_t a, uint32_t slot, uint32_t o);
    // The army of another clan against the player's.
    void EnemyArmy(uint32_t enemyClan, uint32_t homeOf, uint32_t commander, uint32_t troops, Cell at);
    void Besieges(uint32_t target);
    void MeetsInField();
    std::vector<uint8_t> Save() const;
};

}  // namespace datakit
