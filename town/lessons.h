// Learning in the castle town: who may learn what, the stays that pass
// days in a place (waiting, lessons) with their day scenes, the hostile
// army that breaks a stay off, and the lesson offer every teacher makes.
#pragma once

#include <cstdint>

uint32_t CanTeach(uint32_t person, uint32_t skill);
// Skills 0-11: progress := min(progress + n, 97); the new progress, else 0.
uint32_t AddSkillProgressCapped(uint32_t skill, uint32_t n);
inline uint32_t AddSkillProgress(uint32_t skill, uint32_t n) { return AddSkillProgressCapped(skill, n); }

// The day's lesson fee at the player's level in a skill.
uint32_t LessonFee(uint32_t level);

// Stays: the caller sets the work days left and phase 1 (and for a lesson
// the lesson skill and fee). 0 when the stay ended, 1 when it was broken
// off (a siege began or the scene changed).
uint32_t WaitDaysLoop();
uint32_t TrainingLoop();

// The first hostile army next to the current town, 255 none; starting the
// siege against it.
uint32_t FindHostileArmyAtTown();
void StartTownSiege(uint32_t army);

// The lines a teacher says in the lesson offer, messages of the place's
// section; 0xFFFF a line the place does not say.
struct LessonLines {
    uint32_t speaker;
    uint32_t nothingLeft;  // level 3
    uint32_t refused;      // CanTeach says no
    uint32_t fee;          // quotes the fee, text slot 0
    uint32_t tooPoor;      // less money than one day's fee
    uint32_t confirm;      // the yes/no question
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
