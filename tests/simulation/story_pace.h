// The pace each story tells, as the content declares it
// (tools/datakit/content/stories/pace.txt): the date each chapter begins
// on, the band of days around it in which a career turns the chapter, and
// where the story expects a diligent player to stand by then.
// Dates are the game's own: years from 1560, months and days from 0.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/datakit/story_pace.h"

namespace story_pace {

using Date = datakit::PaceDate;
using Chapter = datakit::ChapterPace;

// Days from 1560/1/1 on the game's calendar of twelve 30-day months.
constexpr int64_t DayNumber(Date d) { return (int64_t{d.year} * 12 + d.month) * 30 + d.day; }
inline Date FromDayNumber(int64_t n) { return {uint32_t(n / 360), uint32_t(n / 30 % 12), uint32_t(n % 30)}; }

// "1561/2/1", as the game shows a date.
inline std::string Text(Date d) {
    char s[24];
    std::snprintf(s, sizeof s, "%u/%u/%u", 1560 + d.year, d.month + 1, d.day + 1);
    return s;
}

// The content's pace, read once; a broken pace file stops the tests with its FILE:LINE.
inline const datakit::StoryPace& Pace() {
    static const datakit::StoryPace pace = [] {
        datakit::StoryPace read;
        datakit::ContentError error;
        if (!datakit::ReadStoryPace(&read, &error)) {
            std::fprintf(stderr, "%s\n", datakit::FormatContentError(error).c_str());
            std::exit(2);
        }
        return read;
    }();
    return pace;
}

// Chapter `chapter` of the mode's story on way `way` (0: the new game).
inline const Chapter& At(uint32_t mode, uint32_t chapter, uint32_t way = 0) {
    const Chapter* c = Pace().Find(mode, chapter, way);
    if (c == nullptr) {
        std::fprintf(stderr, "%s: the %s story declares no chapter %u\n", datakit::kStoryPaceFile,
                     mode == 0 ? "historical" : "free", chapter);
        std::exit(2);
    }
    return *c;
}

// Whether a chapter that turned on `turned` kept its story's pace.
inline bool InBand(const Chapter& c, Date turned) {
    const int64_t d = DayNumber(turned) - DayNumber(c.begins);
    return d >= -int64_t{Pace().earlyDays} && d <= int64_t{Pace().lateDays};
}

// "chapter 2 turned 1562/3/4 (band 1562/1/2 .. 1562/6/1)"
inline std::string Describe(const Chapter& c, Date turned) {
    const int64_t begins = DayNumber(c.begins);
    return "chapter " + std::to_string(c.chapter) + " turned " + Text(turned) + " (band " +
           Text(FromDayNumber(begins - Pace().earlyDays)) + " .. " + Text(FromDayNumber(begins + Pace().lateDays)) +
           ")";
}

// A career's figures: the rank, the merit, the purse (in units of 100 文)
// and the soldiers of the holdings he is lord of.
struct Career {
    uint32_t rank = 0;
    uint32_t merit = 0;
    uint32_t money = 0;
    uint32_t army = 0;
};

// The first figure of the career outside what the chapter's pace expects
// ("merit 5000 not in 1000..4000"), or "": his rank the chapter's or one
// below it, his merit, purse and army within their bands.
inline std::string OutOfPace(const Career& got, const Chapter& c) {
    const auto describe = [](const char* what, uint32_t value, uint32_t low, uint32_t high) {
        return std::string(what) + " " + std::to_string(value) + " not in " + std::to_string(low) + ".." +
               std::to_string(high);
    };
    const uint32_t lowest = c.rank > 0 ? c.rank - 1 : 0;
    if (got.rank < lowest || got.rank > c.rank) return describe("rank", got.rank, lowest, c.rank);
    if (!c.merit.Holds(got.merit)) return describe("merit", got.merit, c.merit.low, c.merit.high);
    if (!c.money.Holds(got.money)) return describe("money", got.money, c.money.low, c.money.high);
    if (!c.army.Holds(got.army)) return describe("army", got.army, c.army.low, c.army.high);
    return "";
}

}  // namespace story_pace
