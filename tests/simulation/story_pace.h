// The pace each story tells: the date each chapter begins on, and the band
// of days around it in which a diligent player's career turns the chapter.
// Dates are the game's own: years from 1560, months and days from 0.
#pragma once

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

struct Chapter {
    uint32_t number = 0;
    Date begins;
};

// The historical story (mode 0): chapters 1 to 6.
constexpr Chapter kHistorical[] = {{1, {1, 1, 0}}, {2, {2, 1, 0}}, {3, {3, 2, 0}},
                                   {4, {4, 0, 0}}, {5, {5, 0, 0}}, {6, {6, 0, 0}}};
// The free story (mode 1): chapters 1 to 6.
constexpr Chapter kFree[] = {{1, {16, 11, 21}}, {2, {17, 5, 1}}, {3, {18, 0, 2}},
                             {4, {18, 2, 1}},   {5, {20, 0, 2}}, {6, {21, 0, 1}}};

constexpr std::span<const Chapter> Chapters(uint32_t mode) {
    return mode == 0 ? std::span<const Chapter>(kHistorical) : std::span<const Chapter>(kFree);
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
