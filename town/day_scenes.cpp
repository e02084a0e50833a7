/*
 * Animates the small scene of a stay one frame at a time: background, then figures, then the frame
 * picture, then a short wait. Lesson frames and the resting traveller share one frame counter, and
 * the ride adds a second counter that does not wrap with the cycle. Call ResetDayScenes before a
 * stay, step the scene once per day, and end a lesson with PlayLessonClosing, which first plays
 * out the cycle under way. The table of lesson scenes decides the pictures and the cycle length.
 */
#include "town/day_scenes.h"

#include <algorithm>

#include "engine/input.h"
#include "shell/picture_store.h"
#include "shell/screen_window.h"
#include "shell/sound.h"
#include "shell/work_buffers.h"
#include "town/lessons.h"
#include "world/officer.h"

namespace {

constexpr int kBlitOpaque = 0;
constexpr int kBlitMasked = 4;
constexpr int kFrameWait = 5;
constexpr uint32_t kFramesPerLessonDay = 3;

constexpr int kEffectLearnt = 12;
constexpr int kEffectUnfinished = 14;

// The resting traveller.
constexpr uint32_t kWaitBackground = 238;
constexpr uint32_t kWaitFrame = 237;
constexpr uint32_t kWaitFigure = 239;
// Indexed by the frame counter divided by 3, so each pose holds three frames and pictures 239,
// 240, 241, 240 fill the cycle of 12.
constexpr uint32_t kWaitFigureSteps[4] = {0, 1, 2, 1};
constexpr uint32_t kWaitCycle = 12;
constexpr int kWaitFigureX = 264;
constexpr int kWaitFigureY = 252;

// The arithmetic lesson: the pupil and the teacher.
constexpr uint32_t kArithmeticBackground = 295;
constexpr int kPupilX = 272;
constexpr int kPupilY = 198;
constexpr int kTeacherX = 320;
constexpr int kTeacherY = 160;
constexpr uint32_t kPupilA = 296;
constexpr uint32_t kPupilB = 297;
constexpr uint32_t kPupilWriting = 298;
constexpr uint32_t kPupilShowing = 299;
constexpr uint32_t kPupilPraised = 300;
constexpr uint32_t kPupilScolded = 301;
constexpr uint32_t kLeadInFrames = 61;
// Together with kLeadInFrames this fixes the length of kTeacherLeadIn: 61 - 23 = 38 entries.
// Changing one of the three alone makes ArithmeticClosing read past the table or cut the walk
// short.
constexpr uint32_t kTeacherFrom = 23;
// The teacher walks over (302-306), looks (307-310) and reads (311, 312).
constexpr uint8_t kTeacherLeadIn[] = {0, 0, 1, 1, 2, 2,  3,  3,  4,  4, 5, 6,  7,  8, 7, 6,  5,  6, 7,
                                      8, 9, 9, 9, 9, 10, 10, 10, 10, 9, 9, 10, 10, 9, 9, 10, 10, 9, 9};
constexpr uint32_t kTeacherLeadInBase = 302;
constexpr uint32_t kTeacherPraiseBase = 313;  // 313-319
constexpr uint32_t kPraiseFrames = 17;
constexpr uint32_t kTeacherScoldBase = 320;  // 320-324
constexpr uint32_t kScoldFrames = 15;

// Other lessons close with the pupil's answer alone.
constexpr uint32_t kClosingFrames = 12;

// Horsemanship rides across a landscape wider than the scene.
constexpr uint32_t kRideLandscape = 380;
// Pixels the landscape moves per lesson frame.
constexpr uint32_t kRideStep = 8;

// Tea ceremony: the counter runs on; a cycle ends on an odd frame after 10.
constexpr uint32_t kTeaCycleFrom = 10;

constexpr LessonScene kLessonScenes[SKILL_COUNT] = {
    {295, 233, 15},  // arithmetic
    {242, 231, 32},  // fortification
    {464, 233, 26},  // development
    {242, 231, 32},  // eloquence
    {325, 234, 36},  // etiquette
    {350, 235, 0},   // tea ceremony
    {370, 236, 10},  // martial arts
    {380, 231, 20},  // horsemanship
    {408, 231, 19},  // musketry
    {431, 237, 18},  // ninjutsu
    {242, 231, 32},  // scheming
    {242, 231, 32},  // tactics
};
constexpr LessonScene kHostLessonScene = {264, 232, 16};

// The next frame to show within the cycle. The waiting scene and the lessons share it, and their
// cycles differ in length, hence the reset between stays.
uint32_t frameCounter = 0;
// Lesson frames since the reset. It does not wrap with the cycle, so the ride does not jump back
// when a cycle of 20 ends. Closing frames leave it alone, and the landscape stands still then.
uint32_t secondCounter = 0;

void Draw(uint32_t picture, int x, int y, int mode) { thePictureStore.Draw(int(picture), x, y, mode, theScreenWindow); }

// The landscape's 160-pixel window at the ride's offset.
void DrawRide() {
    uint32_t width = 0;
    uint32_t height = 0;
    thePictureStore.GetEntryInfo(int(kRideLandscape), &width, &height);
    uint8_t* buffer = ScreenWorkBuffer.Data();
    // The size test also protects the modulo below: a width under 160 would wrap the unsigned
    // subtraction. On failure no landscape is drawn, but ShowFrame still adds the frame picture.
    if (buffer == nullptr || width < DAY_SCENE_SIZE || height < DAY_SCENE_SIZE ||
        !thePictureStore.ReadPictureInto(int(kRideLandscape), buffer, ScreenWorkBuffer.Size()))
        return;
    static uint8_t view[DAY_SCENE_SIZE * DAY_SCENE_SIZE];
    // The last offset is width - 160, so the window stays inside the picture. With a width of 480,
    // frame 41 gives 328 % 321 = 7.
    const uint32_t offset = (secondCounter * kRideStep) % (width - DAY_SCENE_SIZE + 1);
    // Source rows are `width` bytes apart, the view's rows 160, so the window has to be copied row
    // by row.
    for (int row = 0; row < DAY_SCENE_SIZE; ++row)
        std::copy_n(buffer + row * width + offset, DAY_SCENE_SIZE, view + row * DAY_SCENE_SIZE);
    PictureStore::DrawPixels(view, DAY_SCENE_X, DAY_SCENE_Y, DAY_SCENE_SIZE, DAY_SCENE_SIZE, kBlitOpaque,
                             theScreenWindow);
}

// Over the cycle of 15 the pupil alternates for ten frames and writes for the last five.
uint32_t ArithmeticPupil(uint32_t frame) {
    if (frame < 10) return frame % 2 == 0 ? kPupilA : kPupilB;
    return kPupilWriting;
}

// One frame of the scene: background, actors, frame picture; then the wait.
void ShowFrame(const LessonScene& scene, uint32_t pupil, uint32_t teacher) {
    theScreenWindow.BeginUpdate();
    if (scene.background == kRideLandscape)
        DrawRide();
    else
        Draw(scene.background, DAY_SCENE_X, DAY_SCENE_Y, kBlitOpaque);
    // Picture 0 means there is no such actor in this frame.
    if (pupil != 0) Draw(pupil, kPupilX, kPupilY, kBlitMasked);
    if (teacher != 0) Draw(teacher, kTeacherX, kTeacherY, kBlitMasked);
    Draw(scene.frame, DAY_SCENE_X, DAY_SCENE_Y, kBlitMasked);
    theScreenWindow.EndUpdate();
    WaitFrames(kFrameWait);
}

// Values from SKILL_COUNT up all take the host's row, so the table is not read out of range.
LessonScene RowOf(uint32_t lesson) { return lesson < SKILL_COUNT ? kLessonScenes[lesson] : kHostLessonScene; }

// The ride is seen from the saddle: the landscape alone.
uint32_t OtherPupil(uint32_t lesson, uint32_t frame) {
    if (lesson == SKILL_HORSEMANSHIP) return 0;
    return (frame / 2) % 2 == 0 ? kPupilA : kPupilB;
}

// One frame of the lesson's day scene; true when the frame ended a cycle.
bool LessonFrame(uint32_t lesson) {
    const LessonScene scene = RowOf(lesson);
    // Kept because the counter moves on before the tea ceremony's end is judged by the frame just
    // shown.
    const uint32_t frame = frameCounter;
    ShowFrame(scene, lesson == SKILL_ARITHMETIC ? ArithmeticPupil(frame) : OtherPupil(lesson, frame), 0);
    ++secondCounter;
    if (scene.cycle == 0) {
        // Stopping at 255 keeps the tea ceremony ending: 255 is odd and past 10, so each further
        // frame reports a complete cycle.
        frameCounter = std::min(frameCounter + 1, 255u);
        return frame > kTeaCycleFrom && frame % 2 == 1;
    }
    frameCounter = (frameCounter + 1) % scene.cycle;
    return frameCounter == 0;
}

// The pupil alternates until frame 9, waits until 14, writes until 50 and then shows his work. The
// teacher enters at frame 23, and the verdict follows with its sound.
void ArithmeticClosing(bool learnt) {
    const LessonScene scene = RowOf(SKILL_ARITHMETIC);
    for (uint32_t f = 0; f < kLeadInFrames; ++f) {
        uint32_t pupil = kPupilShowing;
        if (f < 10)
            pupil = f % 2 == 0 ? kPupilA : kPupilB;
        else if (f < 15)
            pupil = kPupilB;
        else if (f < 51)
            pupil = kPupilWriting;
        // Frame 23 reads entry 0 and shows 302; frame 33 reads entry 10, which is 5, and shows
        // 307.
        const uint32_t teacher = f < kTeacherFrom ? 0 : kTeacherLeadInBase + kTeacherLeadIn[f - kTeacherFrom];
        ShowFrame(scene, pupil, teacher);
    }
    PlayEffect(learnt ? kEffectLearnt : kEffectUnfinished);
    const uint32_t frames = learnt ? kPraiseFrames : kScoldFrames;
    const uint32_t base = learnt ? kTeacherPraiseBase : kTeacherScoldBase;
    // Each pose holds three frames, so the 15 scolding frames run once through 320 to 324.
    const uint32_t poses = learnt ? 7 : 5;
    for (uint32_t f = 0; f < frames; ++f)
        ShowFrame(scene, learnt ? kPupilPraised : kPupilScolded, base + (f / 3) % poses);
}

}  // namespace

LessonScene LessonSceneOf(uint32_t lesson) { return RowOf(lesson); }

void ResetDayScenes() {
    frameCounter = 0;
    secondCounter = 0;
}

uint32_t DaySceneFrame() { return frameCounter; }

void StepWaitingScene() {
    const LessonScene scene = {kWaitBackground, kWaitFrame, kWaitCycle};
    theScreenWindow.BeginUpdate();
    Draw(scene.background, DAY_SCENE_X, DAY_SCENE_Y, kBlitOpaque);
    // The counter must be below 12 here, or the step index leaves the four entries.
    Draw(kWaitFigure + kWaitFigureSteps[frameCounter / 3], kWaitFigureX, kWaitFigureY, kBlitMasked);
    Draw(scene.frame, DAY_SCENE_X, DAY_SCENE_Y, kBlitMasked);
    theScreenWindow.EndUpdate();
    WaitFrames(kFrameWait);
    frameCounter = (frameCounter + 1) % kWaitCycle;
}

void StepLessonDay(uint32_t lesson) {
    // The end of a cycle is ignored here, so cycles run on across days: arithmetic's 15 frames
    // take five days.
    for (uint32_t i = 0; i < kFramesPerLessonDay; ++i) LessonFrame(lesson);
}

void PlayLessonClosing(uint32_t lesson, bool learnt) {
    const LessonScene scene = RowOf(lesson);
    // Finish the cycle under way (the tea ceremony: up to an odd frame past 10).
    if (scene.cycle != 0 ? frameCounter != 0 : !(frameCounter > kTeaCycleFrom && frameCounter % 2 == 0)) {
        // The counter names the next frame. Arithmetic at 6 plays 6 to 14; the tea ceremony at 9
        // plays 9, 10 and 11. A counter of 0 in a wrapping lesson means nothing is left to finish.
        while (!LessonFrame(lesson)) {}
    }
    if (lesson == SKILL_ARITHMETIC) {
        ArithmeticClosing(learnt);
        return;
    }
    PlayEffect(learnt ? kEffectLearnt : kEffectUnfinished);
    const uint32_t pupil = lesson == SKILL_HORSEMANSHIP ? 0 : learnt ? kPupilPraised : kPupilScolded;
    for (uint32_t f = 0; f < kClosingFrames; ++f) ShowFrame(scene, pupil, 0);
}
