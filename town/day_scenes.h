// The small scene a stay shows each day in the middle of the screen: the
// traveller resting, or the lesson of a skill with its closing scene.
#pragma once

#include <cstdint>

// Where every day scene is drawn, 160 x 160.
constexpr int DAY_SCENE_X = 240;
constexpr int DAY_SCENE_Y = 160;
constexpr int DAY_SCENE_SIZE = 160;

// The pictures and the cycle of a lesson's day scene (0 for the tea
// ceremony, which does not wrap).
struct LessonScene {
    uint32_t background;
    uint32_t frame;
    uint32_t cycle;
};
// Lesson skills 0-11, and 12-15 for teaching the host.
LessonScene LessonSceneOf(uint32_t lesson);

// A new stay starts its scenes from frame 0.
void ResetDayScenes();
// One frame of the resting traveller (one a day).
void StepWaitingScene();
// One day of a lesson: three frames.
void StepLessonDay(uint32_t lesson);
// Runs frames until the lesson's cycle is complete, then its closing
// scene: `learnt` a level, or an unfinished lesson.
void PlayLessonClosing(uint32_t lesson, bool learnt);
// The frame counter, for tests.
uint32_t DaySceneFrame();
