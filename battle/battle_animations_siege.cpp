// The animations of a siege: the castle's devices and works, the fire in
// the castle, the infiltrators, the assaults on the keep, the rallies of a
// whole side and the guns turned on the keep.
#include <algorithm>

#include "battle/battle_anim_parts.h"
#include "battle/battle_animations.h"
#include "battle/battle_grid.h"

using namespace battle_anim;

namespace {

// Asks for the map's set on each call, so the choices below follow the map in use at that moment.
bool SetIn(std::initializer_list<uint32_t> sets) {
    const uint32_t set = BattleMapGetSet();
    return std::find(sets.begin(), sets.end(), set) != sets.end();
}

// How high above the keep's anchor the castle's works stand.
int WorksHeight() {
    // The two lists share no set, so the order of the tests does not matter; a set in neither
    // takes 57.
    if (SetIn({7, 20, 22, 29})) return 72;
    if (SetIn({36, 37, 38, 39, 40, 43})) return 87;
    return 57;
}

// The castle's style picks the fire's rows of fourteen frames.
uint32_t FireRow() {
    // Within the fourteen frames of a row, 0 to 5 are the start, 6 to 9 the burning and 9 to 13
    // the dying down. The three fire animations add this base to those numbers, so set 22 burns
    // with frames 34 to 37.
    if (SetIn({6, 14, 21, 29, 35, 36, 38, 41, 42, 43})) return 14;
    if (SetIn({7, 22, 37, 39, 40})) return 28;
    return 0;
}

// The works' frames: 0 to 6, then 1 to 6.
uint32_t WorksFrame(uint32_t i) { return i < 7 ? i : i - 6; }

// Shared by the castle's works, the flood works and the watchtower. A stepper of 0 or more is a
// unit that marks time, its step counting with the frames, and is settled afterwards; -1 means no
// unit, which is why the parameter is signed.
void Works(uint32_t ms, Point at, int stepper, uint32_t kind = 8, uint16_t layer = LAYER_OVERLAY) {
    PlaySound(32);
    Frames(13, ms, [&](uint32_t i) {
        if (stepper >= 0) PlaceAt(uint32_t(stepper), {}, i);
        Effect(EffectId(0), kind, WorksFrame(i), at, layer);
    });
    RemoveEffect(EffectId(0));
    if (stepper >= 0) Settle(uint32_t(stepper));
    BattleRepaintScene();
}

// The distinct cells of the units, at most ten, and their average morale.
struct Cells {
    BattleCell cell[10];
    uint32_t morale[10] = {}, count = 0;
};

// Groups the units by cell, in order of first appearance. Units on A, B and A with morale 50, 70
// and 61 give A (50 + 61) / 2 = 55, rounded down, and B 70. Invalid units are skipped, and a null
// list gives count 0.
Cells DistinctCells(uint32_t n, const uint32_t* units) {
    Cells c;
    uint32_t sum[10] = {}, members[10] = {};
    for (uint32_t k = 0; k < n && units != nullptr; ++k) {
        if (!BattleUnitValid(units[k])) continue;
        const BattleCell cell = BattleUnitGetCell(units[k]);
        uint32_t j = 0;
        while (j < c.count && !(c.cell[j] == cell)) ++j;
        if (j == c.count) {
            // Once ten cells are listed a unit on a new cell is left out, but the loop goes on,
            // since later units may still belong to a listed cell.
            if (c.count == 10) continue;
            c.cell[c.count++] = cell;
        }
        sum[j] += BattleUnitGetMorale(units[k]);
        ++members[j];
    }
    // A cell is listed only together with its first member, so the divisor is at least 1.
    for (uint32_t j = 0; j < c.count; ++j) c.morale[j] = sum[j] / members[j];
    return c;
}

void PopCellMorale(const Cells& c) {
    uint32_t values[10], styles[10];
    for (uint32_t j = 0; j < c.count; ++j) {
        // The number shown is one above the average: 55 pops up as 56.
        values[j] = c.morale[j] + 1;
        styles[j] = POP_MORALE;
    }
    BattleGetPresenter().AnimPopNumbers(c.count, values, styles, c.cell);
}

// A side-wide cheer: one effect on each cell, then the cells' morale.
template <typename Place>
void Cheer(uint32_t n, const uint32_t* units, uint32_t kind, uint32_t sound, uint32_t frames, uint32_t ms,
           const uint8_t* sequence, Place place) {
    // With no valid unit nothing is played, not even the sound. The sequence must hold at least as
    // many entries as frames, as it is read by frame number. Cell j owns effect slot j, so the
    // limit of ten cells also bounds the slots.
    const Cells c = DistinctCells(n, units);
    if (c.count == 0) return;
    PlaySound(sound);
    Frames(frames, ms, [&](uint32_t i) {
        for (uint32_t j = 0; j < c.count; ++j) Effect(EffectId(j), kind, sequence[i], place(c.cell[j]));
    });
    for (uint32_t j = 0; j < c.count; ++j) RemoveEffect(EffectId(j));
    PopCellMorale(c);
    BattleRepaintScene();
}

// The cannon's muzzle from its cell's anchor, by facing, and its recoil.
constexpr Point kCannonMuzzle[4] = {{4, -62}, {6, -38}, {-54, -38}, {-52, -62}};
// Sixteen entries each, one per frame of a shot or blast; 255 means nothing is shown in that
// frame.
constexpr uint8_t kMuzzleFrames[16] = {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 5, 255, 255};
// Tenths of the full recoil: the gun jumps back within three frames, stays there briefly, then
// rolls home to 0.
constexpr uint8_t kRecoil[16] = {3, 6, 10, 10, 10, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
constexpr uint8_t kBlastFrames[16] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 255, 255};

void ShowOrHide(int16_t id, uint32_t kind, uint8_t frame, Point at) {
    if (frame == 255) {
        if (BattleSprite* s = BattleSpriteGet(id)) s->kind &= uint16_t(~SPRITE_SHOWN);
        // Clearing the flag is a plain write to the sprite, so the redraw is asked for here.
        BattleMarkSceneDirty();
    } else {
        Effect(id, kind, frame, at);
    }
}

// The unit must be valid; both callers check it first. The recoil runs against the facing, while
// the flash stays where the muzzle was at the start. The scene is left for the caller to repaint.
void CannonShot(uint32_t unit) {
    const uint32_t facing = FacingOf(unit);
    const Point back = Part(LungeOffset(facing), -1, 1);
    const Point muzzle = Anchor(BattleUnitGetCell(unit)) + kCannonMuzzle[facing];
    PlaySound(44);
    Frames(16, 60, [&](uint32_t i) {
        PlaceAt(unit, Part(back, kRecoil[i], 10), 0);
        // The 255 is tested before the facing's six frames are added. Otherwise, with facing 1,
        // 255 + 6 would wrap in eight bits to 5 and show a picture instead of hiding it. Entry 3
        // with facing 2 gives frame 15.
        ShowOrHide(EffectId(0), 20, uint8_t(kMuzzleFrames[i] == 255 ? 255 : kMuzzleFrames[i] + 6 * facing), muzzle);
    });
    RemoveEffect(EffectId(0));
    Settle(unit);
}

}  // namespace

void BattleAnimatingPresenter::AnimRockfall(uint32_t unit) {
    if (!BattleUnitValid(unit)) return;
    const Point at = Anchor(BattleUnitGetCell(unit)) - Point{44, 64};
    PlaySound(29);
    Frames(17, 150, [&](uint32_t i) {
        // The unit marks time for 12 frames only, then holds still while the rocks, which reach
        // their last picture at frame 9, stay to the end.
        if (i < 12) PlaceAt(unit, {}, i);
        Effect(EffectId(0), 9, std::min(i, 9u), at, LAYER_SCENE);
    });
    RemoveEffect(EffectId(0));
    Settle(unit);
    PopSoldiers(1, &unit);
}

void BattleAnimatingPresenter::AnimTrap(uint32_t unit) {
    static constexpr uint8_t kSnap[7] = {0, 1, 2, 3, 4, 3, 4};
    if (!BattleUnitValid(unit)) return;
    const Point at = Anchor(BattleUnitGetCell(unit)) - Point{40, 52};
    PlaySound(41);
    Frames(7, 150, [&](uint32_t i) {
        PlaceAt(unit, {}, i);
        Effect(EffectId(0), 18, kSnap[i], at, LAYER_BACKGROUND);
    });
    Frame(150, [&] { Effect(EffectId(0), 18, 2, at, LAYER_BACKGROUND); });
    // After the trap has snapped, the unit jerks up two pixels, then sinks two below its place and
    // is held there for about a second; Settle brings it back.
    Frame(150, [&] { PlaceAt(unit, {0, -2}, 0); });
    Frame(1050, [&] { PlaceAt(unit, {0, 2}, 0); });
    RemoveEffect(EffectId(0));
    Settle(unit);
    PopSoldiers(1, &unit);
}

void BattleAnimatingPresenter::AnimCastleWorks() {
    // No unit takes part, hence the stepper of -1.
    Works(200, Anchor(BattleKeepCell()) - Point{45, WorksHeight()}, -1);
}

void BattleAnimatingPresenter::AnimFireStart() {
    const uint32_t row = FireRow();
    const Point at = Anchor(BattleKeepCell()) - Point{25, 72};
    Frames(6, 200, [&](uint32_t i) { Effect(EffectId(0), 7, row + i, at); });
    RemoveEffect(EffectId(0));
    BattleRepaintScene();
}

void BattleAnimatingPresenter::AnimFireBurn() {
    const uint32_t row = FireRow();
    const Point at = Anchor(BattleKeepCell()) - Point{25, 72};
    PlaySound(37);
    Frames(25, 150, [&](uint32_t i) { Effect(EffectId(0), 7, row + 6 + i % 4, at); });
    RemoveEffect(EffectId(0));
    BattleRepaintScene();
}

void BattleAnimatingPresenter::AnimFireOut() {
    // Starts at 9, the last frame of the burning loop, so the fire dies down from a picture
    // already seen.
    static constexpr uint8_t kDying[9] = {9, 10, 10, 11, 11, 12, 12, 13, 13};
    const uint32_t row = FireRow();
    const Point at = Anchor(BattleKeepCell()) - Point{25, 72};
    PlaySound(38);
    Frames(9, 160, [&](uint32_t i) { Effect(EffectId(0), 7, row + kDying[i], at); });
    RemoveEffect(EffectId(0));
    BattleRepaintScene();
}

void BattleAnimatingPresenter::AnimFloodWorks(uint32_t unit, uint32_t facing) {
    if (!BattleUnitValid(unit)) return;
    // A facing above 3 means the unit's own. When the cell ahead is off the map, the works are
    // drawn on the unit's own cell instead.
    const BattleCell ahead = BattleCellStep(BattleUnitGetCell(unit), facing <= 3 ? facing : FacingOf(unit));
    Works(150, Anchor(BattleCellValid(ahead) ? ahead : BattleUnitGetCell(unit)) - Point{40, 38}, int(unit), 24,
          LAYER_SCENE);
}

// Kind 0 plays beside the unit; 1 and every other kind play at the keep and never use the unit, so
// only kind 0 checks it.
void BattleAnimatingPresenter::AnimNinja(uint32_t unit, uint32_t kind) {
    static constexpr Point kBeside[4] = {{2, -52}, {2, -28}, {-38, -28}, {-38, -52}};
    const BattleCell keep = BattleKeepCell();
    if (kind == 0) {
        if (!BattleUnitValid(unit)) return;
        uint32_t d = BattleDirectionTo(BattleUnitGetCell(unit), keep);
        // The direction indexes four offsets and picks a strip of twelve frames, so a result above
        // 3 is replaced by the unit's facing.
        if (d > 3) d = FacingOf(unit);
        const Point at = Anchor(BattleUnitGetCell(unit)) + kBeside[d];
        PlaySound(39);
        Frames(17, 150, [&](uint32_t i) {
            PlaceAt(unit, {}, 0, d);
            // Frame 11 is held once reached: direction 2 at i = 14 shows 11 + 24 = 35.
            Effect(EffectId(0), 22, std::min(i, 11u) + 12 * d, at);
        });
        RemoveEffect(EffectId(0));
        Settle(unit);
    } else if (kind == 1) {
        const Point at = Anchor(keep) - Point{18, 58};
        PlaySound(39);
        // Frames 0 to 12, then 4 to 12 once more: i = 13 goes back to 4 and i = 21 ends on 12.
        Frames(22, 150, [&](uint32_t i) { Effect(EffectId(0), 23, i < 13 ? i : i - 9, at); });
        RemoveEffect(EffectId(0));
    } else {
        const Point at = Anchor(keep) - Point{20, 58};
        PlaySound(40);
        Frames(23, 150, [&](uint32_t i) { Effect(EffectId(0), 19, i % 6, at); });
        RemoveEffect(EffectId(0));
    }
    BattleRepaintScene();
}

void BattleAnimatingPresenter::AnimAssaultKeep(uint32_t unit, BattleCell wall) {
    if (!BattleUnitValid(unit)) return;
    Charge(unit, Origin(wall), SPRITE_ID_CASTLE, 23);
    BattleRepaintScene();
}

void BattleAnimatingPresenter::AnimGroupMorale(uint32_t count, const uint32_t* units) {
    static constexpr uint8_t kRally[16] = {0, 0, 1, 1, 2, 2, 3, 3, 3, 3, 3, 3, 3, 2, 1, 0};
    Cheer(count, units, 3, 33, 16, 60, kRally, [](BattleCell c) { return Origin(c) + Point{16, -12}; });
}

void BattleAnimatingPresenter::AnimGroupBanquet(uint32_t count, const uint32_t* units) {
    static constexpr uint8_t kFeast[12] = {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2};
    Cheer(count, units, 13, 35, 12, 200, kFeast, [](BattleCell c) { return Anchor(c) - Point{28, 68}; });
}

void BattleAnimatingPresenter::AnimNightRaidLunge(uint32_t count, const uint32_t* units) {
    // Each unit lunges with effect slot j, and there are ten slots, so further units stay still.
    count = std::min(count, 10u);
    if (units == nullptr || count == 0) return;
    PlaySound(23);
    Frames(16, 60, [&](uint32_t i) {
        for (uint32_t j = 0; j < count; ++j) {
            const uint32_t u = units[j];
            // The cell ahead lies four lunges away on the screen.
            if (BattleUnitValid(u)) LungeFrame(u, UnitOrigin(u) + Part(LungeOffset(FacingOf(u)), 4, 1), i, j);
        }
    });
    for (uint32_t j = 0; j < count; ++j) {
        // The slot is cleared even for an invalid unit; only the settling needs a valid one.
        RemoveEffect(EffectId(j));
        if (BattleUnitValid(units[j])) Settle(units[j]);
    }
    BattleRepaintScene();
}

void BattleAnimatingPresenter::AnimBombard(uint32_t unit, BattleCell keep) {
    if (!BattleUnitValid(unit)) return;
    // The shot plays out and gives up effect slot 0 before the blast at the keep takes it over.
    CannonShot(unit);
    const Point at = Anchor(BattleCellValid(keep) ? keep : BattleKeepCell()) - Point{32, 56};
    Shaker castle(SPRITE_ID_CASTLE);
    PlaySound(45);
    Frames(16, 60, [&](uint32_t i) {
        ShowOrHide(EffectId(0), 21, kBlastFrames[i], at);
        castle.Shake(i);
    });
    RemoveEffect(EffectId(0));
    BattleRepaintScene();
}

void BattleAnimatingPresenter::AnimCannonFire(uint32_t unit) {
    if (!BattleUnitValid(unit)) return;
    CannonShot(unit);
    BattleRepaintScene();
}

void BattleAnimatingPresenter::AnimVolleyAtKeep(uint32_t unit, BattleCell keep) {
    if (!BattleUnitValid(unit)) return;
    // The fallback comes before the direction is worked out, because an invalid cell would always
    // give sector 0.
    if (!BattleCellValid(keep)) keep = BattleKeepCell();
    const uint32_t s = BattleShotDirection(BattleUnitGetCell(unit), keep);
    PlaySound(21);
    FireVolley(unit, s, 12, 50, kShotFlash, kShotRecoil);
    PlaySound(24);
    const Point hit = Anchor(keep) - Point{28, 48};
    Frames(12, 60, [&](uint32_t i) {
        // Values above 2 mean no flash. Each of the eight sectors has three frames, so flash 2 in
        // sector 5 is frame 17, shifted along the shot by quarters of its step.
        if (kHitFlash[i] > 2)
            RemoveEffect(EffectId(0));
        else
            Effect(EffectId(0), 12, kHitFlash[i] + 3 * s, hit + Part(kShot[s], int(kHitShake[i]), 4));
    });
    RemoveEffect(EffectId(0));
    BattleRepaintScene();
}

void BattleAnimatingPresenter::AnimWatchtower(uint32_t unit) {
    if (!BattleUnitValid(unit)) return;
    Works(160, Anchor(BattleUnitGetCell(unit)) - Point{45, 57}, int(unit));
}
