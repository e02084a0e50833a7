// Games saved in a castle town of the generated world for the audience's
// commands (enter the castle from the town): before the own lord with
// gifts to give, as a daimyo in the seat of a clan that may submit, and at
// the player's own castle; the save set "commands", slots 0-2.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/datakit/world_gen.h"

namespace datakit {

enum class CommandSave : uint32_t {
    kBeforeLord = 0,    // a foot general in his head's castle town, with an aide to ask for
    kDaimyoAbroad = 1,  // the head of a clan of twenty holdings in the seat of a clan of sentiment 5
    kOwnCastle = 2,     // a castle lord at home with his retainers, a comrade and a treasury
};
inline constexpr uint32_t kCommandSaveCount = 3;

// The items the player carries in each: appraised, of every class and of
// worths 0-7 (the medicine of class 6 is never offered as a gift).
struct AudienceGift {
    uint32_t item_class, worth;
};
inline constexpr AudienceGift kAudienceGifts[] = {{0, 0}, {0, 4}, {1, 5}, {2, 6}, {3, 3},
                                                  {4, 7}, {5, 2}, {5, 1}, {6, 1}};

// The whole save file (32398 bytes).
std::vector<uint8_t> CommandSaveImage(CommandSave which, uint32_t seed = kDefaultSeed);

}  // namespace datakit
