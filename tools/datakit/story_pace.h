// The pace each story keeps, declared beside the stories
// (content/stories/pace.txt, whose header describes its form): the day
// each chapter turns on in each scenario and way, the days around it a
// turn may come, and where the story expects a diligent player to stand by
// then. Dates are the game's own: years from 1560, months and days from 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/datakit/content_file.h"

namespace datakit {

inline constexpr const char* kStoryPaceFile = "stories/pace.txt";

struct PaceDate {
    uint32_t year = 0;   // from 1560
    uint32_t month = 0;  // 0..11
    uint32_t day = 0;    // 0..29
};

// A band of figures, both ends included.
struct PaceBand {
    uint32_t low = 0, high = 0;
    bool Holds(uint32_t value) const { return value >= low && value <= high; }
};

struct ChapterPace {
    uint32_t mode = 0;  // 0 historical, 1 free
    uint32_t chapter = 0, way = 0;
    PaceDate begins;
    uint32_t rank = 0;  // of a diligent player by the turn
    PaceBand merit, money, army;
    uint32_t line = 0;  // where the file declares it
};

struct StoryPace {
    uint32_t earlyDays = 0, lateDays = 0;  // a turn's band around its date
    std::vector<ChapterPace> chapters;     // in the order of the file
    // The chapter's way, or its first way when the file declares that way
    // no pace of its own; null when the story has no such chapter.
    const ChapterPace* Find(uint32_t mode, uint32_t chapter, uint32_t way = 0) const;
};

// The pace read from the bytes of a pace file, `file` naming it in errors.
bool ParseStoryPace(std::string_view bytes, const std::string& file, StoryPace* pace, ContentError* error);
// The pace file of the content folder `dir` (the content folder when empty).
bool ReadStoryPace(StoryPace* pace, ContentError* error, const std::string& dir = {});

}  // namespace datakit
