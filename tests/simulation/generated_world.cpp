/*
 * Fills the world tables from data files built for a seed, then resets the game and player state
 * and clears the armies, so a test starts from a repeatable world.
 */
#include "tests/simulation/generated_world.h"

#include "tests/world/world_tables.h"

namespace generated_world {

bool Load(uint32_t mode, uint32_t seed) {
    ResetWorldTables();
    for (const Table& t : kTables) {
        std::string name = t.file;
        // Only names starting with Q depend on the mode: mode 1 reads the F file in its place.
        if (name[0] == 'Q') name[0] = mode == 0 ? 'Q' : 'F';
        const std::vector<uint8_t> bytes = datakit::BuildDataFile(name, seed);
        // A size mismatch stops here, with earlier tables already overwritten and the game state
        // untouched.
        if (bytes.size() != t.bytes().size()) return false;
        std::memcpy(t.bytes().data(), bytes.data(), bytes.size());
    }
    // Zeroing must precede the setters, or it would wipe their values.
    std::memset(GameStateBytes().data(), 0, GameStateBytes().size());
    std::memset(PlayerStateBytes().data(), 0, PlayerStateBytes().size());
    GameStateSetMode(mode);
    GameStateSetPlace(SCENE_TOWN);
    GameStateSetScene(SCENE_TOWN);
    GameStateSetCurrentTown(255);
    GameStateSetHost(255);
    GameStateSetDutyCountdown(255);
    GameStateSetWorkDaysLeft(255);
    PlayerStateSetHealth(200);
    // The free character starts masterless; these tests play him in the
    // service his story's first chapter gives him at the castle he lodges at.
    if (!ClanIdValid(OfficerGetClan(0))) {
        // Needs the tables loaded above, since his lodging's owner decides the clan.
        const uint32_t clan = HoldingGetOwnerClan(OfficerGetResidence(0));
        OfficerSetClan(0, clan);
        OfficerSetSuperior(0, ClanGetHead(clan));
        PersonSetRank(0, 1);
        OfficerSetStipend(0, 1);
    }
    ArmyGridClear();
    for (uint32_t a = 0; a < ARMY_COUNT; ++a) ArmyDisband(a);
    return true;
}

}  // namespace generated_world
