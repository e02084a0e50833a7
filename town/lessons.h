// Learning in the castle town: who may learn what, the stays that pass
// days in a place (waiting, lessons) with their day scenes, the hostile
// army that breaks a stay off, and the lesson offer every teacher makes.
#pragma once

#include <cstdint>

#include "town/lesson_days.h"

// 1 when the person may learn the next level of the skill (0-11).
uint32_t CanTeach(uint32_t person, uint32_t skill);
// Skills 0-11: progress := min(progress + n, 97); the new progress, else 0.
uint32_t AddSkillProgressCapped(uint32_t skill, uint32_t n);
inline uint32_t AddSkillProgress(uint32_t skill, uint32_t n) { return AddSkillProgressCapped(skill, n); }

// The day's lesson fee at the player's level in a skill: 1, 5, 50 units.
uint32_t LessonFee(uint32_t level);
// A day's progress in a lesson at `level` before the cap: draw + 2^(3 - level) - 1,
// `draw` being Random(3).
uint32_t LessonDailyGain(uint32_t level, uint32_t draw);

// A host lesson is learnt only by chance in its last days: `draw` is Random(7).
constexpr bool HostLearnsToday(uint32_t daysLeft, uint32_t draw) { return daysLeft < 5 && draw == 3; }

// Host lessons (lesson skill 12-15) teach the host these skills.
constexpr uint32_t FIRST_HOST_LESSON = 12;
uint32_t HostLessonSkill(uint32_t lesson);

// Stays: the caller sets the work days left and phase 1 (and for a lesson
// the lesson skill and fee). 0 when the stay ended, 1 when it was broken
// off (a siege began or the scene changed). Work days 255 (off) count as 0.
uint32_t WaitDaysLoop();
uint32_t TrainingLoop();

// Whether army `army` threatens holding `town`: next to it (one cell in x
// and y) and of a clan with no relation toward the owner.
bool ArmyThreatensTown(uint32_t army, uint32_t town);
// The first hostile army next to the current town, 255 none; starting the
// siege against it (the scene becomes the battle).
uint32_t FindHostileArmyAtTown();
void StartTownSiege(uint32_t army);

// The lines a teacher says in the lesson offer, messages of the place's
// section in the open dialogue; LESSON_LINE_NONE a line the place does not
// say. Places whose lines run longer build on ChooseLessonDays,
// RunLessonStay and EndLessonStay (town/lesson_days.h) themselves.
struct LessonLines {
    uint32_t blocked;      // long stays barred by the story
    uint32_t nothingLeft;  // level 3
    uint32_t refused;      // CanTeach says no
    uint32_t fee;          // quotes the fee, text slot 0
    uint32_t tooPoor;      // less money than one day's fee
    LessonDayLines days;   // the choice of days
    uint32_t ended;        // phase 2
    uint32_t learned;      // phase 3
    uint32_t stopped;      // phase 4
    uint32_t noMoney;      // phase 5
    uint32_t brokenOff;    // phase 6
};
// The offer of a lesson in `skill`; the place's stay flag is set when the
// lesson was broken off. Returns the work phase the lesson ended with, 0
// when none was taken.
uint32_t OfferLesson(uint32_t skill, const LessonLines& lines);
