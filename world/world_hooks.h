// Calls the world makes into the subsystems above it. The program fills the
// table at start-up with the functions of the layers that supply them; an
// empty entry is a service that does not exist yet and is skipped.
#pragma once

#include <cstdint>

struct WorldHooks {
    // The map scene forgets its saved view.
    void (*mapClearSavedMode)() = nullptr;
    // The map's tile cache is emptied.
    void (*mapTileCacheReset)() = nullptr;
    // The town hub resolves an army it left pending (a reset outside the town
    // scene runs only this step of the arrival).
    void (*resolvePendingArmy)() = nullptr;
    // The town hub's pending army becomes none.
    void (*clearPendingArmy)() = nullptr;
    // Reads the event file's header of the current mode and forgets the
    // cached chunk; 1 when read.
    uint32_t (*loadEventFileHeader)() = nullptr;
    // No story event runs until a scene is entered again.
    void (*suppressEvents)() = nullptr;
};

extern WorldHooks theWorldHooks;
