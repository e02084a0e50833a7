// Games saved at the clan council (scene 0) with the duty due, for the play
// tests and for a look at the council in a window: the generated world with
// a council seated in the presiding lord's castle.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/datakit/world_gen.h"

namespace datakit {

enum class CouncilSave : uint32_t {
    kHistoricalWar = 0,    // officer 2 presides; the clan marches on a weak castle nearby
    kHistoricalGuard = 1,  // the clan guards its land: no war on the agenda
    kArmySixMarching = 2,  // as the first, with army 6 still out
    kFreeWar = 3,          // officer 3 presides over the free character's council
    kFreeLordPlayer = 4,   // the free character is lord of the town: his own orders
    // The player is lord of officer 2's castle under an order to take the
    // weak castle nearby: his own orders, with the seats as his idle retainers.
    kHistoricalLordPlayer = 5,
};
inline constexpr uint32_t kCouncilSaveCount = 6;

// The officers seated at the council besides the player: ten of the
// generated world's masterless officers, made retainers of the presiding
// lord. Ranks, factions, leanings, a rival (affinity 0) and two promotion
// candidates (one at the promotion mark, one at the vote-free mark).
inline constexpr uint32_t kCouncilSeats = 10;
std::vector<uint32_t> CouncilSeatOfficers(uint32_t mode, uint32_t seed = kDefaultSeed);

// The whole save file (32398 bytes).
std::vector<uint8_t> CouncilSaveImage(CouncilSave which, uint32_t seed = kDefaultSeed);

// The same with the presiding lord's castle holding these soldiers and army
// rice (3,000 and 20,000 above).
struct HomeStores {
    uint32_t soldiers;
    uint32_t rice;
};
std::vector<uint8_t> CouncilSaveImage(CouncilSave which, HomeStores stores, uint32_t seed = kDefaultSeed);
// The home's least stores for an army to leave, and the saves either side
// of them: the player lord at his own council (499 / 300, 500 / 299,
// 500 / 300).
inline constexpr HomeStores kLimitSaveStores[3] = {{499, 300}, {500, 299}, {500, 300}};

}  // namespace datakit
