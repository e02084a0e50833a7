// The small animated scene of a work period in progress, 160 × 160 at
// (240, 160) over the town view: a background, sprites that wander, grow or
// drill step by step, and the scene's frame. Sprites that leave the scene
// are hidden by a mask of the screen around it, taken when the scene starts.
#pragma once

#include <cstdint>

#include "engine/heap_buffer.h"

class TextView;

inline constexpr uint32_t WORK_VIGNETTE_COUNT = 8;
inline constexpr uint32_t WORK_VIGNETTE_NONE = 255;
inline constexpr int WORK_VIGNETTE_X = 240;
inline constexpr int WORK_VIGNETTE_Y = 160;
inline constexpr int WORK_VIGNETTE_SIZE = 160;
inline constexpr uint32_t WORK_VIGNETTE_FRAME_PICTURE = 486;
// Every actor picture is a figure of this size (colour 0 transparent).
inline constexpr int WORK_SPRITE_WIDTH = 24;
inline constexpr int WORK_SPRITE_HEIGHT = 32;

// Where the player's work is shown, by work category 0-7.
enum WorkCategory : uint32_t {
    WORK_FARMING = 0,
    WORK_TOWN = 1,
    WORK_MINING = 2,
    WORK_CASTLE_BUILDING = 3,
    WORK_PUBLIC_ORDER = 4,
    WORK_LAND_SURVEY = 5,
    WORK_SABOTAGE = 6,
    WORK_TRAINING = 7,
};

// The steps a vignette counts: 90, the mine 180.
uint32_t WorkVignetteSteps(uint32_t kind);
// Its background picture; 0 for a kind above 7.
uint32_t WorkVignetteBackground(uint32_t kind);

class WorkVignette {
public:
    // Kind 0-7 starts from its first step, taking the mask from `view`;
    // any other kind switches the scene off.
    void Start(uint32_t kind, TextView& view);
    void Stop();
    bool IsOn() const { return kind_ < WORK_VIGNETTE_COUNT; }
    uint32_t Kind() const { return kind_; }
    uint32_t StepCount() const { return step_; }

    // One step of every actor, then the counter unless it reached the end.
    uint32_t Advance();
    void Draw(TextView& view) const;

    static constexpr int kActors = 6;

private:
    void DrawFarming(TextView& view) const;
    void DrawActors(TextView& view) const;
    void DrawMask(TextView& view) const;
    void AdvanceFarming();
    void AdvanceDrill();

    uint32_t kind_ = WORK_VIGNETTE_NONE;
    uint32_t step_ = 0;
    int32_t x_[kActors] = {};
    int32_t y_[kActors] = {};
    int32_t picture_[kActors] = {};
    int32_t counter_[kActors] = {};  // drill steps left, or the pause left when negative
    int32_t flag_[kActors] = {};
    HeapBuffer mask_;
};
