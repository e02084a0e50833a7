// The pace each story tells: the date each chapter begins on, the band of
// days around it in which a diligent player's career turns the chapter, and
// the career played from the title at each turn (the README's timeline),
// with the band a story save of that chapter keeps to.
// Dates are the game's own: years from 1560, months and days from 0.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace story_pace {

struct Date {
    uint32_t year = 0;   // from 1560
    uint32_t month = 0;  // 0..11
    uint32_t day = 0;    // 0..29
};

// Days from 1560/1/1 on the game's calendar of twelve 30-day months.
constexpr int64_t DayNumber(Date d) { return (int64_t{d.year} * 12 + d.month) * 30 + d.day; }

// "1561/2/1", as the game shows a date.
inline std::string Text(Date d) {
    char s[24];
    std::snprintf(s, sizeof s, "%u/%u/%u", 1560 + d.year, d.month + 1, d.day + 1);
    return s;
}

// A chapter turns no earlier than a month before its story date and no later
// than four months after it.
constexpr int64_t kEarlyDays = 30;
constexpr int64_t kLateDays = 120;

// A career's figures: the rank, the merit, the purse (in units of 100 文)
// and the soldiers of the holdings he is lord of.
struct Career {
    uint32_t rank = 0;
    uint32_t merit = 0;
    uint32_t money = 0;
    uint32_t army = 0;
};

struct Chapter {
    uint32_t number = 0;
    Date begins;
    Career career;  // the career from the title when the chapter turned
};

// The historical story (mode 0): the new game, then chapters 1 to 6.
constexpr Career kHistoricalNewGame = {1, 342, 10, 0};
constexpr Chapter kHistorical[] = {{1, {1, 1, 0}, {2, 572, 10, 0}},      {2, {2, 1, 0}, {3, 1346, 310, 0}},
                                   {3, {3, 2, 0}, {5, 1993, 310, 0}},    {4, {4, 0, 0}, {6, 1993, 310, 4632}},
                                   {5, {5, 0, 0}, {7, 1993, 310, 8216}}, {6, {6, 0, 0}, {8, 3993, 310, 11527}}};
// The free story (mode 1): the new game, then chapters 1 to 6.
constexpr Career kFreeNewGame = {0, 27, 10, 0};
constexpr Chapter kFree[] = {{1, {16, 11, 21}, {1, 27, 8, 0}},      {2, {17, 5, 1}, {3, 1147, 8, 0}},
                             {3, {18, 0, 2}, {4, 2219, 8, 0}},      {4, {18, 2, 1}, {4, 2879, 776, 0}},
                             {5, {20, 0, 2}, {7, 4149, 312, 1966}}, {6, {21, 0, 1}, {7, 4149, 310, 2158}}};

constexpr std::span<const Chapter> Chapters(uint32_t mode) {
    return mode == 0 ? std::span<const Chapter>(kHistorical) : std::span<const Chapter>(kFree);
}

// The career from the title at the start of `chapter` (0: the new game).
// The ways of a chapter beside its first that the career from the title
// played too, from the eve of their choice: the free story's chapter 5 with
// the grandson as the heir.
struct Way {
    uint32_t chapter = 0;
    uint32_t sub = 0;
    Career career;
};
constexpr Way kFreeWays[] = {{5, 1, {8, 4149, 312, 3799}}};

// The career from the title at the start of `chapter` (0: the new game) on
// way `sub`; a way it did not play keeps to its chapter's first.
constexpr Career CareerAt(uint32_t mode, uint32_t chapter, uint32_t sub = 0) {
    if (chapter == 0) return mode == 0 ? kHistoricalNewGame : kFreeNewGame;
    if (mode == 1)
        for (const Way& w : kFreeWays)
            if (w.chapter == chapter && w.sub == sub) return w.career;
    for (const Chapter& c : Chapters(mode))
        if (c.number == chapter) return c.career;
    return {};
}

// A career keeps to the band of the one played from the title when its rank
// is within one of it, its merit within a quarter (at least 150), its purse
// from half to twice it (with 2 贯 to spare either way) and its army within
// a third (at least 1000 men). The first figure out of its band, or "".
inline std::string OutOfBand(const Career& got, const Career& played) {
    const auto near = [](uint32_t value, uint32_t around, uint32_t by) {
        return value + by >= around && value <= around + by;
    };
    const auto describe = [](const char* what, uint32_t value, uint32_t low, uint32_t high) {
        return std::string(what) + " " + std::to_string(value) + " not in " + std::to_string(low) + ".." +
               std::to_string(high);
    };
    const auto low = [](uint32_t around, uint32_t by) { return around > by ? around - by : 0; };
    if (!near(got.rank, played.rank, 1)) return describe("rank", got.rank, low(played.rank, 1), played.rank + 1);
    const uint32_t merit = std::max<uint32_t>(150, played.merit / 4);
    if (!near(got.merit, played.merit, merit))
        return describe("merit", got.merit, low(played.merit, merit), played.merit + merit);
    const uint32_t poorest = low(played.money / 2, 20), richest = played.money * 2 + 20;
    if (got.money < poorest || got.money > richest) return describe("money", got.money, poorest, richest);
    const uint32_t army = std::max<uint32_t>(1000, played.army / 3);
    if (!near(got.army, played.army, army))
        return describe("army", got.army, low(played.army, army), played.army + army);
    return "";
}

// Whether a chapter that turned on `turned` kept its story's pace.
constexpr bool InBand(const Chapter& c, Date turned) {
    const int64_t d = DayNumber(turned) - DayNumber(c.begins);
    return d >= -kEarlyDays && d <= kLateDays;
}

// "chapter 2 turned 1562/3/4 (band 1562/1/2 .. 1562/6/1)"
inline std::string Describe(const Chapter& c, Date turned) {
    const auto at = [](int64_t n) {
        return Text(
            Date{static_cast<uint32_t>(n / 360), static_cast<uint32_t>(n / 30 % 12), static_cast<uint32_t>(n % 30)});
    };
    const int64_t begins = DayNumber(c.begins);
    return "chapter " + std::to_string(c.number) + " turned " + Text(turned) + " (band " + at(begins - kEarlyDays) +
           " .. " + at(begins + kLateDays) + ")";
}

}  // namespace story_pace
