/*
 * Runs one small animated scene at a time, chosen by kind from a table that gives its background,
 * length, mask, walkers and patches. Start resets the actors and copies the screen beside the
 * scene, Advance moves the actors one step and counts it, and Draw paints the current state
 * without changing it. Most scenes are driven by the tables alone; farming and training move by
 * code of their own, and the sabotage figures are worked out from the step counter while drawing.
 * The copy beside the scene is taken only in Start, so Start has to run while the view still shows
 * what belongs there.
 */
#include "town/work_vignette.h"

#include <algorithm>
#include <cstring>

#include "engine/random.h"
#include "engine/text_view.h"
#include "shell/picture_store.h"

namespace {

constexpr int kBackgroundMode = 0;
// The mask is blitted in this mode too, which is why its opening is filled with colour 0: the
// scene shows through there.
constexpr int kSpriteMode = 4;

// Which saved part of the screen goes back over the scene: both sides, the right side only, or
// nothing for scenes whose figures stay inside.
enum class Mask : uint8_t { kNone, kWindow, kRightStrip };

// The window mask: 280 × 160 at (180, 160), the scene's columns 60-219 cleared.
constexpr int kWindowMaskX = 180, kWindowMaskWidth = 280, kWindowFirst = 60, kWindowLast = 219;
// The strip mask: 32 × 160 right of the scene.
constexpr int kStripMaskX = 400, kStripMaskWidth = 32;

// A figure that walks a fixed line and starts again where it began once it
// leaves [lo, hi] (on x, or on y for one that only climbs); it appears from
// step `from`. Frames 3 cycle 0, 1, 2, 1.
struct Walker {
    uint16_t first;
    // Must not be 0, since CycleFrame takes the step modulo this count.
    uint8_t frames;
    // Used twice: Start puts the walker here, and Advance brings it back here after it leaves its
    // range.
    int16_t x, y;
    int8_t dx, dy;
    // Both ends still belong to the range: with lo = -40 a walker at -40 stays and one at -44
    // starts again.
    int16_t lo, hi;
    // Before this step the walker is neither moved nor drawn, so it first shows exactly at its
    // starting point.
    uint8_t from;
};

// A picture laid on the background from a step on (scene coordinates).
struct Patch {
    uint16_t picture;
    int16_t x, y;
    // A patch stays once it has appeared, and later entries of a list are drawn over earlier ones.
    uint8_t from;
};

// One row per kind. The kind itself is the index, so the rows must keep the order of WorkCategory.
struct VignetteDef {
    uint16_t background;
    // The step counter stops here.
    uint16_t steps;
    Mask mask;
    const Walker* walkers;
    // At most WorkVignette::kActors, because walker i keeps its position in x_[i] and y_[i]; the
    // town and public order lists use all six.
    uint8_t walkerCount;
    const Patch* patches;
    uint8_t patchCount;
};

// Ranges of -40 to 195 fit the window mask: a figure 24 wide then covers screen columns 200 to
// 458, inside the saved 180 to 459.
constexpr Walker kTownWalkers[] = {
    {519, 3, 160, 100, -4, 0, -40, 195, 0},  {522, 3, -24, 118, 5, 0, -40, 195, 0},
    {525, 3, 170, 82, -6, 1, -40, 195, 12},  {528, 3, -30, 70, 3, 1, -40, 195, 24},
    {531, 3, 150, 126, -3, 0, -40, 195, 40}, {534, 3, -20, 92, 4, -1, -40, 195, 56},
};
// The street's first building stands from the first step; the others go up as the work goes on.
constexpr Patch kTownPatches[] = {
    {537, 12, 16, 0}, {538, 60, 12, 18}, {539, 108, 20, 34}, {540, 28, 44, 52}, {541, 92, 40, 70}, {542, 64, 132, 84},
};
// With dx = 0 the range is on y. The first walker goes from 40 to 160 in 40 moves, and the next
// one, to 163, sends it back to 40. A limit above 160 would give DrawFigure a negative row count.
constexpr Walker kMiningWalkers[] = {
    {544, 3, 20, 40, 0, 3, 40, 160, 0},
    {547, 3, 60, 60, 0, 2, 40, 160, 20},
    {550, 3, 100, 48, 0, 4, 40, 160, 50},
    {544, 3, 130, 70, 0, 3, 40, 160, 90},
};
// The second patch comes at step 120, which only a scene longer than 90 steps reaches.
constexpr Patch kMiningPatches[] = {{553, 8, 8, 0}, {554, 112, 8, 120}};
constexpr Walker kCastleWalkers[] = {
    {556, 3, 170, 110, -3, 0, -40, 195, 0},
    {559, 3, -30, 124, 4, 0, -40, 195, 8},
    {562, 3, 180, 96, -5, 1, -40, 195, 20},
};
// The wall's first course stands from the first step, one course higher each time after.
constexpr Patch kCastlePatches[] = {
    {565, 40, 16, 0}, {566, 40, 16, 28}, {567, 40, 16, 46}, {568, 40, 16, 64}, {569, 40, 16, 82},
};
// The range 0 to 136 keeps a figure 24 wide within the 160 columns of the scene, so this kind
// needs no mask.
constexpr Walker kOrderWalkers[] = {
    {571, 3, 8, 100, 3, 0, 0, 136, 0},    {574, 3, 130, 116, -4, 0, 0, 136, 0}, {577, 3, 20, 80, 2, 1, 0, 136, 10},
    {580, 3, 120, 64, -3, 1, 0, 136, 25}, {583, 3, 0, 120, 5, 0, 0, 136, 45},   {586, 3, 136, 90, -2, 0, 0, 136, 60},
};
constexpr Patch kOrderPatches[] = {{589, 8, 12, 0}, {590, 100, 12, 30}, {591, 56, 40, 60}, {592, 120, 44, 80}};
// These walkers only go right. At x = 166 a figure reaches 30 columns past the scene, which the
// strip of 32 covers; the left side needs no cover.
constexpr Walker kSurveyWalkers[] = {
    {594, 3, 0, 110, 3, 0, 0, 166, 0},
    {597, 3, 10, 84, 2, 0, 0, 166, 15},
    {600, 3, 4, 60, 4, 0, 0, 166, 35},
    {603, 3, 0, 124, 5, 0, 0, 166, 55},
};
constexpr Patch kSurveyPatches[] = {{606, 70, 20, 0}};
constexpr Patch kSabotagePatches[] = {
    {620, 16, 20, 30}, {621, 104, 28, 45}, {622, 60, 12, 60}, {623, 24, 60, 70}, {624, 112, 64, 80}, {625, 68, 48, 85},
};

// Farming and training have no lists because their actors are set up and moved by code; sabotage
// lists only its patches.
const VignetteDef kVignettes[WORK_VIGNETTE_COUNT] = {
    {487, 90, Mask::kWindow, nullptr, 0, nullptr, 0},
    {518, 90, Mask::kWindow, kTownWalkers, std::size(kTownWalkers), kTownPatches, std::size(kTownPatches)},
    {543, 180, Mask::kNone, kMiningWalkers, std::size(kMiningWalkers), kMiningPatches, std::size(kMiningPatches)},
    {555, 90, Mask::kWindow, kCastleWalkers, std::size(kCastleWalkers), kCastlePatches, std::size(kCastlePatches)},
    {570, 90, Mask::kNone, kOrderWalkers, std::size(kOrderWalkers), kOrderPatches, std::size(kOrderPatches)},
    {593, 90, Mask::kRightStrip, kSurveyWalkers, std::size(kSurveyWalkers), kSurveyPatches, std::size(kSurveyPatches)},
    {607, 90, Mask::kWindow, nullptr, 0, kSabotagePatches, std::size(kSabotagePatches)},
    {626, 90, Mask::kNone, nullptr, 0, nullptr, 0},
};

constexpr int kCycle[4] = {0, 1, 2, 1};

// Step 7 of a three-frame figure gives kCycle[3] = 1; any other frame count simply loops from the
// last frame to the first.
int CycleFrame(uint32_t step, uint32_t frames) { return frames == 3 ? kCycle[step % 4] : int(step % frames); }

// ---- farming ----
// Passers-by A, B, C are actors 0-2; the field workers 3-5.
constexpr int kFarmA = 0, kFarmB = 1, kFarmC = 2, kWorker1 = 3, kWorker2 = 4, kWorker3 = 5;
// Indexed by worker, then by phase from FarmPhase, then x and y within the scene.
constexpr int kWorkerAt[3][4][2] = {
    {{88, 34}, {56, 45}, {24, 54}, {48, 28}},
    {{96, 43}, {64, 54}, {32, 63}, {56, 37}},
    {{88, 52}, {56, 63}, {24, 72}, {48, 46}},
};
// The crops that grow on the field (screen coordinates).
constexpr Patch kCrops[] = {
    {506, 336, 225, 3},  {507, 336, 225, 8},  {508, 336, 225, 15}, {509, 304, 236, 20},
    {510, 304, 236, 26}, {511, 304, 236, 33}, {512, 272, 244, 41}, {513, 272, 244, 48},
    {514, 272, 244, 57}, {515, 296, 216, 67}, {516, 296, 216, 75}, {517, 296, 216, 85},
};

// Each phase spans the three crop pictures of one spot: the changes at 18, 37 and 63 fall between
// the crops of steps 15 and 20, 33 and 41, 57 and 67.
uint32_t FarmPhase(uint32_t step) { return step < 18 ? 0 : step < 37 ? 1 : step < 63 ? 2 : 3; }

// A worker that rests on its first picture and now and then swings through the others.
void StepSwinger(int32_t& picture, int32_t& flag, int32_t first) {
    // With first = 497 a swing runs 498, 499, 497 and the return to 497 ends it. The call that
    // sets the flag leaves the picture alone, so the swing begins on the next call.
    if (flag) {
        picture = picture >= first + 2 ? first : picture + 1;
        if (picture == first) flag = 0;
    } else if (Random(2) == 0) {
        flag = 1;
    }
}

// ---- sabotage: up to four figures slipping between hiding places ----
constexpr int kSabotageSpots[8][2] = {{12, 100},  {44, 84}, {80, 110}, {112, 90},
                                      {128, 120}, {96, 70}, {56, 124}, {20, 72}};
// Each figure has three pictures, from 608 + 3 * i, so the four of them use 608 to 619.
constexpr int kSabotageFigures = 4;

// ---- training: three drill groups ----
constexpr int kDrillGroups = 3;
constexpr int kDrillLength[kDrillGroups] = {10, 5, 6};
// Shortest and longest pause after a drill, in steps; the table below holds the same for the pause
// before the first drill.
constexpr int kDrillPause[kDrillGroups][2] = {{5, 19}, {10, 29}, {10, 24}};
constexpr int kFirstPause[kDrillGroups][2] = {{5, 14}, {10, 29}, {10, 29}};
constexpr int kDrillAt[kDrillGroups][2] = {{24, 64}, {68, 92}, {112, 64}};
constexpr int kDrillFirst = 627;  // group g: idle 627 + 4g, drill 628 + 4g .. 630 + 4g

// A figure at scene (x, y): only its rows above the scene's bottom edge.
void DrawFigure(TextView& view, int picture, int x, int y) {
    // A figure at y = 145 keeps 160 - 145 = 15 of its 32 rows. The sides are not cut here; the
    // mask covers what sticks out there.
    const int rows = std::min(WORK_SPRITE_HEIGHT, WORK_VIGNETTE_SIZE - y);
    thePictureStore.DrawSized(picture, WORK_VIGNETTE_X + x, WORK_VIGNETTE_Y + y, WORK_SPRITE_WIDTH, rows, kSpriteMode,
                              view);
}

// For {5, 19} this adds Random(15) to 5. The minus sign is what marks the counter as a pause in
// AdvanceDrill.
int32_t PauseOf(const int (&range)[2]) { return -int32_t(range[0] + Random(uint32_t(range[1] - range[0] + 1))); }

}  // namespace

// WORK_VIGNETTE_NONE and other unknown kinds give 0 instead of reading past the table.
uint32_t WorkVignetteSteps(uint32_t kind) { return kind < WORK_VIGNETTE_COUNT ? kVignettes[kind].steps : 0; }
uint32_t WorkVignetteBackground(uint32_t kind) { return kind < WORK_VIGNETTE_COUNT ? kVignettes[kind].background : 0; }

void WorkVignette::Start(uint32_t kind, TextView& view) {
    // Comes before the check so that an unknown kind leaves the scene off, and so that a kind
    // without a mask does not inherit the last one.
    Stop();
    if (kind >= WORK_VIGNETTE_COUNT) return;
    kind_ = kind;
    step_ = 0;
    const VignetteDef& def = kVignettes[kind];
    for (int i = 0; i < kActors; ++i) {
        x_[i] = y_[i] = picture_[i] = counter_[i] = flag_[i] = 0;
        if (i < def.walkerCount) {
            x_[i] = def.walkers[i].x;
            y_[i] = def.walkers[i].y;
        }
    }
    // The same points from which AdvanceFarming restarts the passers-by; change them in both
    // places.
    if (kind == WORK_FARMING) {
        x_[kFarmA] = 160, y_[kFarmA] = 136;
        x_[kFarmB] = -16, y_[kFarmB] = 128;
        x_[kFarmC] = 160, y_[kFarmC] = 97;
        // The workers need a picture from the start, because DrawFarming draws them without the
        // test for 0 that hides the passers-by before the first Advance.
        picture_[kWorker1] = 497, picture_[kWorker2] = 501, picture_[kWorker3] = 505;
    } else if (kind == WORK_TRAINING) {
        for (int g = 0; g < kDrillGroups; ++g) counter_[g] = PauseOf(kFirstPause[g]);
    }
    const int width = def.mask == Mask::kWindow       ? kWindowMaskWidth
                      : def.mask == Mask::kRightStrip ? kStripMaskWidth
                                                      : 0;
    // One byte per pixel, 280 * 160 = 44800 for the window. If the memory is not there the scene
    // still runs, as kind_ is already set, only without its mask.
    if (width == 0 || !mask_.Alloc(uint32_t(width * WORK_VIGNETTE_SIZE))) return;
    const int x = def.mask == Mask::kWindow ? kWindowMaskX : kStripMaskX;
    view.CopyOut(x, WORK_VIGNETTE_Y, width, WORK_VIGNETTE_SIZE, mask_.Data());
    // Clears 160 columns in each row, from 180 + 60 = 240, the scene's left edge. The strip lies
    // wholly beside the scene and needs no opening.
    if (def.mask == Mask::kWindow)
        for (int row = 0; row < WORK_VIGNETTE_SIZE; ++row)
            std::memset(mask_.Data() + row * width + kWindowFirst, 0, kWindowLast - kWindowFirst + 1);
}

// Nothing is repainted here; the view keeps the last drawn picture until someone draws over it.
void WorkVignette::Stop() {
    kind_ = WORK_VIGNETTE_NONE;
    step_ = 0;
    mask_.Free();
}

uint32_t WorkVignette::Advance() {
    if (!IsOn()) return step_;
    const VignetteDef& def = kVignettes[kind_];
    if (kind_ == WORK_FARMING) {
        AdvanceFarming();
    } else if (kind_ == WORK_TRAINING) {
        AdvanceDrill();
    } else {
        for (int i = 0; i < def.walkerCount; ++i) {
            const Walker& w = def.walkers[i];
            if (step_ < w.from) continue;
            x_[i] += w.dx;
            y_[i] += w.dy;
            // A walker that moves both ways is judged on x alone. The one from (170, 82) with step
            // (-6, 1) makes 35 moves to (-40, 117), and the 36th puts both coordinates back.
            const int32_t along = w.dx != 0 ? x_[i] : y_[i];
            if (along < w.lo || along > w.hi) x_[i] = w.x, y_[i] = w.y;
        }
    }
    // Counted after the moves, so those see the old step. At the end the counter stands still
    // while further calls keep moving the actors.
    if (step_ < def.steps) ++step_;
    return step_;
}

void WorkVignette::AdvanceFarming() {
    const int p = kCycle[step_ % 4];
    picture_[kFarmA] = 488 + p;
    // Below -39 the figure is no longer drawn but walks on to -80, which leaves a gap of 11 steps
    // before it comes in again.
    if ((x_[kFarmA] -= 4) < -80) x_[kFarmA] = 160;
    picture_[kFarmB] = 491 + p;
    x_[kFarmB] += 5;
    y_[kFarmB] -= 1;
    // After 46 moves it is at (214, 82), and the next move restarts it.
    if (x_[kFarmB] > 214) x_[kFarmB] = -16, y_[kFarmB] = 128;
    picture_[kFarmC] = 494 + p;
    x_[kFarmC] -= 10;
    y_[kFarmC] += 2;
    if (x_[kFarmC] < -120) x_[kFarmC] = 160, y_[kFarmC] = 97;
    StepSwinger(picture_[kWorker1], flag_[kWorker1], 497);
    // Loops through 500, 501, 502 without the rests of the other two workers.
    picture_[kWorker2] = picture_[kWorker2] >= 502 ? 500 : picture_[kWorker2] + 1;
    StepSwinger(picture_[kWorker3], flag_[kWorker3], 503);
}

void WorkVignette::AdvanceDrill() {
    for (int g = 0; g < kDrillGroups; ++g) {
        if (counter_[g] < 0) {
            // Neither branch leaves 0 behind: a finished pause becomes a drill length and a
            // finished drill a new pause, so the sign alone tells the two apart.
            if (++counter_[g] == 0) counter_[g] = kDrillLength[g];
        } else if (--counter_[g] == 0) {
            counter_[g] = PauseOf(kDrillPause[g]);
        }
        // Group 1 drills for 5 steps: counters 5, 4, 3, 2, 1 give pictures 634, 633, 632, 634,
        // 633, and the pause after them gives 631.
        picture_[g] = kDrillFirst + 4 * g + (counter_[g] > 0 ? 1 + counter_[g] % 3 : 0);
    }
}

void WorkVignette::Draw(TextView& view) const {
    if (!IsOn()) return;
    const VignetteDef& def = kVignettes[kind_];
    // Repainting the background wipes the figures of the last step; what they left beside the
    // scene is covered by the mask at the end.
    thePictureStore.Draw(def.background, WORK_VIGNETTE_X, WORK_VIGNETTE_Y, kBackgroundMode, view);
    if (kind_ == WORK_FARMING)
        DrawFarming(view);
    else
        DrawActors(view);
    // The frame goes over figures at the edge, and the mask must follow it to hide what still
    // sticks out.
    thePictureStore.Draw(int(WORK_VIGNETTE_FRAME_PICTURE), WORK_VIGNETTE_X, WORK_VIGNETTE_Y, kSpriteMode, view);
    DrawMask(view);
}

void WorkVignette::DrawFarming(TextView& view) const {
    for (const Patch& crop : kCrops)
        if (step_ >= crop.from) thePictureStore.Draw(crop.picture, crop.x, crop.y, kSpriteMode, view);
    const uint32_t phase = FarmPhase(step_);
    for (int w = 0; w < 3; ++w)
        DrawFigure(view, picture_[kWorker1 + w], kWorkerAt[w][phase][0], kWorkerAt[w][phase][1]);
    auto passer = [&](int a, bool shown) {
        if (shown && picture_[a] != 0) DrawFigure(view, picture_[a], x_[a], y_[a]);
    };
    // Drawn in this order so that A passes in front of B, and B in front of C. The limits only
    // hide a figure; its position goes on changing in AdvanceFarming.
    passer(kFarmC, x_[kFarmC] >= -19);
    passer(kFarmB, x_[kFarmB] < 160);
    passer(kFarmA, x_[kFarmA] >= -39);
}

void WorkVignette::DrawActors(TextView& view) const {
    const VignetteDef& def = kVignettes[kind_];
    // Patches go first so that the figures pass in front of them.
    for (int i = 0; i < def.patchCount; ++i) {
        const Patch& p = def.patches[i];
        if (step_ >= p.from)
            thePictureStore.Draw(p.picture, WORK_VIGNETTE_X + p.x, WORK_VIGNETTE_Y + p.y, kSpriteMode, view);
    }
    auto figure = [&](int picture, int x, int y) { DrawFigure(view, picture, x, y); };
    for (int i = 0; i < def.walkerCount; ++i) {
        const Walker& w = def.walkers[i];
        if (step_ >= w.from) figure(w.first + CycleFrame(step_, w.frames), x_[i], y_[i]);
    }
    if (kind_ == WORK_SABOTAGE) {
        for (int i = 0; i < kSabotageFigures; ++i) {
            if (step_ < uint32_t(10 * i)) continue;
            // A figure changes place every 6 steps. The offsets 0, 3, 6 and 9 % 8 = 1 differ, so
            // no two share a spot: at step 30 they are at spots 5, 0, 3 and 6.
            const int* spot = kSabotageSpots[(step_ / 6 + 3 * i) % 8];
            figure(608 + 3 * i + CycleFrame(step_, 3), spot[0], spot[1]);
        }
    } else if (kind_ == WORK_TRAINING) {
        for (int g = 0; g < kDrillGroups; ++g) figure(picture_[g], kDrillAt[g][0], kDrillAt[g][1]);
    }
}

void WorkVignette::DrawMask(TextView& view) const {
    // No data means that the kind has no mask or that Start could not get the memory.
    if (mask_.Data() == nullptr) return;
    const bool window = kVignettes[kind_].mask == Mask::kWindow;
    view.Blit(window ? kWindowMaskX : kStripMaskX, WORK_VIGNETTE_Y, window ? kWindowMaskWidth : kStripMaskWidth,
              WORK_VIGNETTE_SIZE, kSpriteMode, mask_.Data());
}
