// The pieces every battle animation is built from: the frame, the screen
// points of cells and units, effect sprites, shaking pictures, the lunge
// offsets and the pop-ups of units. Shared by the animation files only.
#pragma once

#include <cstdint>

#include "battle/battle_anim_clock.h"
#include "battle/battle_lerp.h"
#include "battle/battle_map.h"
#include "battle/battle_presenter.h"
#include "battle/battle_records.h"
#include "battle/battle_sprites.h"

namespace battle_anim {

// One frame: the deadline, the changes, the repaint, the wait.
template <typename Change>
void Frame(uint32_t ms, Change change) {
    BattleAnimSetDeadline(ms);
    change();
    BattleMarkSceneDirty();
    BattleRepaintScene();
    BattleAnimWaitDeadline();
}

// n frames of ms each; change(i) for frame i.
template <typename Change>
void Frames(uint32_t n, uint32_t ms, Change change) {
    for (uint32_t i = 0; i < n; ++i) Frame(ms, [&] { change(i); });
}

struct Point {
    int x = 0, y = 0;
    friend constexpr Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
};

inline Point FromCell(BattleCell c) { return {c.x, c.y}; }
// The screen anchor of a cell, and the origin of a unit sprite standing on it.
inline Point Anchor(BattleCell cell) { return FromCell(BattleCellToScreen(cell)); }
inline Point Origin(BattleCell cell) { return FromCell(BattleCellSpriteOrigin(cell)); }
inline Point UnitOrigin(uint32_t unit) { return Origin(BattleUnitGetCell(unit)); }
// tenths (or another fraction) of an offset.
inline Point Part(Point offset, int n, int d) { return {offset.x * n / d, offset.y * n / d}; }
inline Point Lerp(Point a, Point b, int i, int n) { return {BattleLerp(a.x, b.x, i, n), BattleLerp(a.y, b.y, i, n)}; }

// A facing (0-3; another the unit's own) and the lunge of a facing.
uint32_t FacingOf(uint32_t unit);
Point LungeOffset(uint32_t facing, bool decisive = false);

// The lunge of one unit at a fence, a wall or the cell ahead: tenths of
// its facing's offset, and the clash frames between.
inline constexpr uint8_t kLungeReach[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 8, 6, 4, 2, 0};
inline constexpr uint8_t kLungeClash[16] = {0, 1, 1, 2, 2, 3, 3, 2, 2, 3, 3, 4, 4, 5, 5, 5};
// The screen direction of each shot sector, four quarters long.
inline constexpr Point kShot[8] = {{0, -8}, {7, -4}, {8, 0}, {7, 4}, {0, 8}, {-7, 4}, {-8, 0}, {-7, -4}};

// A volley of twelve frames: the muzzle flash and the recoil, then the
// impact flash and the shaking of what was hit (above 2: gone).
inline constexpr uint8_t kShotFlash[12] = {0, 0, 0, 1, 1, 2, 2, 1, 1, 2, 2, 3};
inline constexpr uint8_t kShotRecoil[12] = {0, 2, 4, 4, 4, 3, 3, 2, 2, 1, 1, 0};
inline constexpr uint8_t kHitFlash[12] = {0, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 3};
inline constexpr uint8_t kHitShake[12] = {0, 1, 2, 3, 4, 4, 3, 4, 3, 2, 1, 0};

// Frame i of the lunge of a unit in its facing at the unit origin target,
// the clash between them in effect slot.
void LungeFrame(uint32_t unit, Point target, uint32_t i, uint32_t slot);
// The whole lunge at target, 16 frames of 70 ms, the picture shaken shaking.
void Charge(uint32_t unit, Point target, int16_t shaken, uint32_t sound);

// The shooter's half of a volley in sector s: frames of ms, the muzzle
// flash's frames (above 2: gone) and the recoil in quarters of the shot.
void FireVolley(uint32_t unit, uint32_t s, uint32_t frames, uint32_t ms, const uint8_t* flash, const uint8_t* recoil);

void PlaySound(uint32_t effect);

// Effect sprite id with frame n of an effect kind at top-left p: added when
// missing (shown, keys at its centre), else moved and given the frame.
BattleSprite* Effect(int16_t id, uint32_t kind, uint32_t n, Point p, uint16_t layer = LAYER_OVERLAY);
void RemoveEffect(int16_t id);
inline constexpr int16_t EffectId(uint32_t slot) { return int16_t(SPRITE_ID_EFFECT + slot); }

// A picture that shakes about where it stood; back in place when done.
class Shaker {
public:
    explicit Shaker(int16_t id);
    ~Shaker();
    // Frame i of the shake.
    void Shake(uint32_t i);

private:
    int16_t id_;
    bool present_ = false;
    int16_t x_ = 0, y_ = 0;
};

// The unit back at its cell's origin, step 0, its own facing.
void Settle(uint32_t unit);
// The unit at its cell's origin moved by offset, with a step.
void PlaceAt(uint32_t unit, Point offset, uint32_t step, uint32_t facing = 4);

// Pop-ups of units: their soldiers in their side's style, or their morale + 1.
void PopSoldiers(uint32_t count, const uint32_t* units);
void PopMorale(uint32_t unit);

}  // namespace battle_anim
