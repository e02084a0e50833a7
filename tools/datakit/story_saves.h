// Games saved at the start of each chapter and sub-chapter of a scenario's
// story, to play a chapter from its beginning or look at it in a window:
// the world as the story has made it by then, the chapter just turned and
// its opening still to come (at the next day begin; the first chapter's in
// the town). Each mode's slots are a table in a file of its own.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tools/datakit/table_image.h"
#include "tools/datakit/world_gen.h"

namespace datakit {

// What a slot's shaping step changes: the scenario's tables, the game state
// and the player block of the save.
struct StoryStart {
    ScenarioWorld w;
    TableImage game{kGameStateKind};
    TableImage player{kPlayerKind};

    void SetStoryValue(uint32_t v, uint32_t value);
    void SetDate(uint32_t year, uint32_t month, uint32_t day);
    // Rank and the stipend that goes with it.
    void SetRank(uint32_t p, uint32_t rank);
    void SetPersonBit(uint32_t p, uint32_t bit, bool on);
    void SetRelation(uint32_t a, uint32_t b, uint32_t relation, uint32_t sentiment, uint32_t nonHostility);
};

struct StorySlot {
    uint32_t chapter, sub;
    // The story up to this chapter, told to the tables.
    void (*shape)(StoryStart&);
};

// The historical story: chapters 0-4, the four sub-chapters of chapter 5, chapter 6.
std::span<const StorySlot> HistoricalStorySlots();
// The free story: chapters 0-3, the two sub-chapters of chapters 4 and 5, chapter 6.
std::span<const StorySlot> FreeStorySlots();

// The whole save file of a slot of the mode's story.
std::vector<uint8_t> StorySaveImage(uint32_t mode, const StorySlot& slot, uint32_t seed = kDefaultSeed);

}  // namespace datakit
