// The information screens' fixture over a loaded world: every case their
// pages and lists draw differently, made from the generated scenario.
#pragma once

#include <cstdint>

namespace datakit {

// What ApplyInfoFixture made, for the tests to look at.
struct InfoFixture {
    uint32_t emptyCastle;    // a castle without an owner
    uint32_t orphanHolding;  // a holding of a clan without a head
    uint32_t orphanClan;
    uint32_t mainCastle;    // where a clan head lives, not his first castle
    uint32_t directCastle;  // another castle he holds himself
    uint32_t bigClan;       // owns twelve holdings or more
    uint32_t roughLow;      // garrison known roughly: 3,999 soldiers, morale 38, training 79
    uint32_t roughHigh;     // 4,000 soldiers, morale 39, training 80
    uint32_t exact;         // every value known exactly, surveyed
    uint32_t inBattle;      // a battle is fought there
    uint32_t visitedTown;   // visited, ten facilities
    uint32_t medicine;      // a carried medicine (class 6), the first carried item
};

// Changes the loaded tables through their accessors; the start town is the
// town the player stands in.
InfoFixture ApplyInfoFixture(uint32_t startTown);

}  // namespace datakit
