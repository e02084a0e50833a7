// The last steps of a lesson at a trading place: the choice between a
// number of days and "until learnt", and the stay itself.
#pragma once

#include <cstdint>

constexpr uint32_t LESSON_LINE_NONE = 0xFFFF;
constexpr uint32_t LESSON_DAYS_MAX = 250;

// Lines of the place's section said while the days are chosen (in the open
// message window); LESSON_LINE_NONE where the place says nothing.
struct LessonDayLines {
    uint32_t prompt;       // before the menu
    uint32_t askDays;      // "指定天数" chosen
    uint32_t daysChosen;   // the days in number slot 0
    uint32_t untilLearnt;  // "直到学会技能为止" chosen
    uint32_t agreed;       // after the yes
    const char* title;     // the number entry's title
    int32_t start;         // its start value
};

// The days agreed (1 .. min(money / fee, 250), or 250 until learnt); 0
// when the player cancelled the menu.
uint32_t ChooseLessonDays(uint32_t fee, const LessonDayLines& lines);

// Runs the stay in `skill` at `fee` a day for `days`. Returns the work
// phase it ended with; *brokenOff is set when the loop was broken off (a
// siege or another scene). The caller says its closing lines, then calls
// EndLessonStay.
uint32_t RunLessonStay(uint32_t skill, uint32_t fee, uint32_t days, bool* brokenOff);
void EndLessonStay();

// The place's closing lines by the phase a lesson in `skill` ended with.
struct LessonClosingLines {
    uint32_t skill;
    uint32_t ended;      // the days ran out
    uint32_t stopped;    // the player stopped
    uint32_t noMoney;    // the money ran out
    uint32_t brokenOff;  // a hostile army came
    void (*learnt)(uint32_t level);
};
// Says the closing line in the open window (the learnt talk with the new
// level), ends the stay, and sets the place's stay flag when the loop was
// broken off. True when the visit ends with it.
bool CloseLessonStay(uint32_t phase, bool brokenOff, const LessonClosingLines& lines);

// The item the player brings to a lesson among several: line `prompt`, the
// picker, the item's details and line `confirm` with a yes/no, until he
// says yes. ITEM_NONE when he cancelled the picker.
uint32_t PickItemToBring(uint16_t* ids, uint32_t count, uint32_t prompt, uint32_t confirm);
