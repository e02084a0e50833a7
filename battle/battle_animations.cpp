/*
 * Plays the battle's animations by changing sprites in step with the frame clock. A typical
 * animation checks its units, plays a sound, runs Frames with a change that reads small per-frame
 * tables, then removes its effects, settles the units and pops up their new figures. Sprites are
 * found through ids made of a base plus a unit, slot or cell number. Lunges, recoils and shakes
 * are offsets from a fixed resting place, not from the frame before, so errors do not add up.
 */
#include "battle/battle_animations.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "battle/battle_anim_parts.h"
#include "battle/battle_graphics.h"

namespace battle_anim {

// A stored facing above 3 becomes 0, so the result can index the four-entry tables here.
uint32_t FacingOf(uint32_t unit) {
    const uint32_t f = BattleUnitGetFacing(unit);
    return f <= 3 ? f : 0;
}

// Each facing lunges along one diagonal of the isometric view. A decisive lunge is half as long
// again: (10, -6) becomes (15, -9).
Point LungeOffset(uint32_t facing, bool decisive) {
    static constexpr Point kLunge[4] = {{10, -6}, {10, 6}, {-10, 6}, {-10, -6}};
    const Point p = kLunge[facing <= 3 ? facing : 0];
    return decisive ? Part(p, 3, 2) : p;
}

void PlaySound(uint32_t effect) { BattleGetPresenter().PlayEffect(effect); }

// Size and layer are set only when the sprite is added, so a slot must be emptied with
// RemoveEffect before it takes another kind, as AnimTaunt does between kinds 2 and 4. The result
// is null when adding fails, and a caller that uses it must test for that.
BattleSprite* Effect(int16_t id, uint32_t kind, uint32_t n, Point p, uint16_t layer) {
    const BattleEffectKind& k = BattleEffectKindOf(kind);
    BattleSprite* s = BattleSpriteGet(id);
    if (s == nullptr) {
        BattleSprite e;
        e.kind = SPRITE_TRANSPARENT | SPRITE_SHOWN;
        e.id = id;
        e.w = k.width;
        e.h = k.height;
        e.layer = layer;
        if (BattleSpriteAdd(e) == 0) return nullptr;
        s = BattleSpriteGet(id);
    }
    s->kind = SPRITE_TRANSPARENT | SPRITE_SHOWN;
    s->x = int16_t(p.x);
    s->y = int16_t(p.y);
    s->pixels = BattleEffectFrame(kind, n);
    s->secondary = int16_t(p.x + k.width / 2);
    // The key is unsigned with 16 bits: a centre at -10 above the screen would turn into 65526, so
    // it is held at 0.
    s->primary = uint16_t(std::max(0, p.y + k.height / 2));
    BattleMarkSceneDirty();
    return s;
}

void RemoveEffect(int16_t id) {
    if (BattleSpriteRemoveId(id)) BattleMarkSceneDirty();
}

// Records the resting place, so a Shaker must be made before the first shake. If the sprite is
// missing now, the object does nothing for its whole life.
Shaker::Shaker(int16_t id) : id_(id) {
    if (const BattleSprite* s = BattleSpriteGet(id)) {
        present_ = true;
        x_ = s->x;
        y_ = s->y;
    }
}

Shaker::~Shaker() {
    if (!present_) return;
    // Looked up again because the sprite may have been removed while it shook.
    if (BattleSprite* s = BattleSpriteGet(id_)) {
        s->x = x_;
        s->y = y_;
        BattleMarkSceneDirty();
    }
}

void Shaker::Shake(uint32_t i) {
    static constexpr Point kShake[8] = {{0, 0}, {2, 1}, {-2, 0}, {3, -1}, {-3, 1}, {2, 0}, {-1, -1}, {1, 0}};
    BattleSprite* s = present_ ? BattleSpriteGet(id_) : nullptr;
    if (s == nullptr) return;
    // Counted from the recorded place, so the shake cannot drift. The offsets repeat after eight
    // frames: frame 9 uses (2, 1) as frame 1 does.
    const Point d = kShake[i % 8];
    s->x = int16_t(x_ + d.x);
    s->y = int16_t(y_ + d.y);
    BattleMarkSceneDirty();
}

void Settle(uint32_t unit) { PlaceAt(unit, {}, 0); }

void PlaceAt(uint32_t unit, Point offset, uint32_t step, uint32_t facing) {
    const Point p = UnitOrigin(unit) + offset;
    BattlePlaceUnitSprites(unit, p.x, p.y, step, facing);
}

// i must stay below 16, the length of the lunge tables. The walking step changes every second
// frame.
void LungeFrame(uint32_t unit, Point target, uint32_t i, uint32_t slot) {
    const uint32_t facing = FacingOf(unit);
    const Point d = Part(LungeOffset(facing), kLungeReach[i], 10);
    PlaceAt(unit, d, i / 2);
    // Midway between the moved unit and the target, then shifted into the picture. With the unit
    // at (100, 100), facing 0, the target at (140, 76) and i = 5, d is (5, -3), the middle (122,
    // 86) and the clash point (162, 110).
    const Point c = Part(UnitOrigin(unit) + d + target, 1, 2) + Point{40, 24};
    BattleAnimClash(i == 0, 0, facing, kLungeClash[i], c.x, c.y, slot);
}

void Charge(uint32_t unit, Point target, int16_t shaken, uint32_t sound) {
    // Its destructor puts the shaken picture back on return, after the clash is gone and the unit
    // has settled.
    Shaker shaker(shaken);
    PlaySound(sound);
    Frames(16, 70, [&](uint32_t i) {
        LungeFrame(unit, target, i, 0);
        shaker.Shake(i);
    });
    RemoveEffect(EffectId(0));
    Settle(unit);
}

// flash and recoil are read from 0 to frames - 1, so both arrays must be at least that long.
void FireVolley(uint32_t unit, uint32_t s, uint32_t frames, uint32_t ms, const uint8_t* flash, const uint8_t* recoil) {
    // Where the flash stands from the unit origin, by sector, and by the
    // facing the gun is held in.
    static constexpr Point kMuzzle[8] = {{16, -16}, {33, -6}, {36, 4}, {33, 14}, {16, 24}, {-1, 14}, {-4, 4}, {-1, -6}};
    static constexpr Point kGunHand[4] = {{4, -2}, {4, 2}, {-4, 2}, {-4, -2}};
    s %= 8;
    const Point muzzle = UnitOrigin(unit) + kMuzzle[s] + kGunHand[FacingOf(unit)];
    Frames(frames, ms, [&](uint32_t i) {
        // The minus sign sends the unit back against the shot: in sector 2, whose shot is (8, 0),
        // a recoil of 4 moves it 8 to the left and one of 2 moves it 4. The flash below gets the
        // same offset and stays at the gun.
        const Point d = Part(kShot[s], -int(recoil[i]), 4);
        PlaceAt(unit, d, 0);
        BattleAnimGunFlash(flash[i], s, muzzle.x + d.x, muzzle.y + d.y, 0);
    });
    RemoveEffect(EffectId(0));
    Settle(unit);
}

void PopSoldiers(uint32_t count, const uint32_t* units) {
    uint32_t values[2], styles[2];
    BattleCell cells[2];
    // The local arrays have room for two units; further ones are dropped.
    count = std::min(count, 2u);
    for (uint32_t j = 0; j < count; ++j) {
        values[j] = BattleUnitGetSoldiers(units[j]);
        styles[j] = BattleUnitOnPlayerSide(units[j]) ? POP_OWN_SOLDIERS : POP_OTHER_SOLDIERS;
        cells[j] = BattleUnitGetCell(units[j]);
    }
    BattleGetPresenter().AnimPopNumbers(count, values, styles, cells);
}

void PopMorale(uint32_t unit) {
    const uint32_t value = BattleUnitGetMorale(unit) + 1, style = POP_MORALE;
    const BattleCell cell = BattleUnitGetCell(unit);
    BattleGetPresenter().AnimPopNumbers(1, &value, &style, &cell);
}

}  // namespace battle_anim

using namespace battle_anim;

namespace {

int16_t UnitId(uint32_t unit) { return int16_t(SPRITE_ID_UNIT + unit); }
int16_t BannerId(uint32_t unit) { return int16_t(SPRITE_ID_BANNER + unit); }

// A pop-up prints its value (low 24 bits) in its style (high 8).
void PaintPopup(const BattleSprite& s) {
    // Undoes the packing in BattleAnimPopStep. The cast to unsigned comes before the shift so that
    // a style of 128 or more does not come out with its sign bit spread.
    BattleDrawNumber(s.x, s.y, uint32_t(s.value) & 0xFFFFFF, uint32_t(s.value) >> 24);
}

// The unit at the end of a move: at the new cell's origin, step 0, its own
// facing. Entering a cell where units are not drawn hides it; leaving one
// for open ground shows it, unless the caller had already shown it as it
// wished (a night march shows the men without their banner).
void EndMove(uint32_t unit, BattleCell from, BattleCell to, bool wasShown) {
    const Point p = Origin(to);
    BattlePlaceUnitSprites(unit, p.x, p.y, 0, 4);
    const bool hidden = BattleUnitsHiddenAt(to);
    if (hidden == BattleUnitsHiddenAt(from) || (!hidden && wasShown)) return;
    for (int16_t id : {UnitId(unit), BannerId(unit)})
        if (BattleSprite* s = BattleSpriteGet(id))
            s->kind = uint16_t(hidden ? s->kind & ~SPRITE_SHOWN : s->kind | SPRITE_SHOWN);
}

bool UnitShown(uint32_t unit) {
    const BattleSprite* s = BattleSpriteGet(UnitId(unit));
    return s != nullptr && (s->kind & SPRITE_SHOWN);
}

// Must come before UnitShown is asked, because a unit without a sprite counts as not shown.
void EnsureUnitSprites(uint32_t unit) {
    if (BattleSpriteGet(UnitId(unit)) == nullptr) BattleRefreshUnitSprites(unit);
}

// The lunge tenths and clash frames of a melee.
constexpr uint8_t kMeleeReach[20] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10, 10, 10, 8, 6, 4, 2, 0};
// Both melee tables need the 20 entries that PlayMelee plays. A 5 removes the clash, so it is gone
// from frame 14, just before the units start back at frame 15.
constexpr uint8_t kMeleeClash[20] = {0, 1, 1, 2, 2, 3, 3, 2, 2, 3, 3, 3, 4, 4, 5, 5, 5, 5, 5, 5};
// The 28 frames of a decisive melee. The push wavers between 10 and 9 tenths twice before the
// units start back at frame 23.
constexpr uint8_t kRoutReach[28] = {0,  1,  2, 3, 4,  5,  6,  7,  8,  9, 10, 10, 9, 9,
                                    10, 10, 9, 9, 10, 10, 10, 10, 10, 8, 6,  4,  2, 0};
constexpr uint8_t kRoutClash[28] = {0, 1, 2, 2, 2, 3, 3, 3, 2, 2, 2, 3, 3, 3, 2, 2, 2, 3, 3, 3, 4, 4, 5, 5, 5, 5, 5, 5};

// One half of a gunshot. Both arrays need frames entries; quarters is the recoil for the shooter's
// half and the shaking for the target's, in quarters of the sector's kShot offset.
struct Volley {
    uint32_t frames, ms;
    const uint8_t* flash;  // above 2: gone
    const uint8_t* quarters;
};
constexpr uint8_t kHeavyFlash[20] = {0, 0, 0, 1, 1, 2, 2, 1, 1, 2, 2, 1, 1, 2, 2, 1, 1, 2, 2, 3};
constexpr uint8_t kHeavyRecoil[20] = {0, 2, 4, 4, 4, 3, 4, 4, 3, 4, 4, 3, 4, 4, 3, 3, 2, 2, 1, 0};
constexpr uint8_t kLightHitFlash[7] = {0, 1, 2, 1, 2, 1, 3};
constexpr uint8_t kLightHitShake[7] = {0, 2, 4, 3, 2, 1, 0};

// Screen sector of a cell difference: the isometric screen vector
// ((dx - dy) × 40, (dx + dy) × 24) split into eight 45° sectors.
constexpr uint8_t Sector(int dx, int dy) {
    if (dx == 0 && dy == 0) return 0;
    // 40 and 24 divided by 8, which keeps the direction. One cell in x alone gives (5, 3), right
    // and down, and ends in sector 3.
    const int sx = (dx - dy) * 5, sy = (dx + dy) * 3;
    const int ax = sx < 0 ? -sx : sx, ay = sy < 0 ? -sy : sy;
    // tan 22.5° ≈ 0.4142
    if (ay * 10000 <= ax * 4142) return sx > 0 ? 2 : 6;
    // Within 22.5° of the vertical. Screen y grows downward, so a negative sy is up, sector 0.
    if (ax * 10000 <= ay * 4142) return sy < 0 ? 0 : 4;
    if (sx > 0) return sy < 0 ? 1 : 3;
    return sy > 0 ? 5 : 7;
}

// Row dx + 10, column 10 - dy.
constexpr std::array<std::array<uint8_t, 21>, 21> MakeShotTable() {
    std::array<std::array<uint8_t, 21>, 21> t{};
    for (int row = 0; row < 21; ++row)
        for (int col = 0; col < 21; ++col) t[size_t(row)][size_t(col)] = Sector(row - 10, 10 - col);
    return t;
}
constexpr std::array<std::array<uint8_t, 21>, 21> kShotTable = MakeShotTable();
// Checks the four straight cell directions at compile time. Row 10, column 0 is dx 0 and dy 10;
// its vector (-50, 30) points left and down, sector 5. Changing the row and column order or the
// sector numbers must be matched here and in kShot and kMuzzle.
static_assert(kShotTable[10][0] == 5 && kShotTable[10][20] == 1 && kShotTable[0][10] == 7 && kShotTable[20][10] == 3);

// A unit of both sides' lunge that both units take; the clash between them.
void PlayMelee(uint32_t a, uint32_t b, bool decisive) {
    // Facing and lunge come from a alone, and b is moved by the same offset, so the pair keeps its
    // distance while a pushes forward.
    const uint32_t facing = FacingOf(a);
    const Point lunge = LungeOffset(facing, decisive);
    const uint8_t* reach = decisive ? kRoutReach : kMeleeReach;
    const uint8_t* clash = decisive ? kRoutClash : kMeleeClash;
    const uint32_t kind = decisive ? 1 : 0;
    PlaySound(decisive ? 20 : 19);
    Frames(decisive ? 28 : 20, 70, [&](uint32_t i) {
        const Point d = Part(lunge, reach[i], 10);
        PlaceAt(a, d, i / 2);
        PlaceAt(b, d, i / 2);
        // d is added twice because both units have moved by it; half the sum is the middle of the
        // two where they now stand.
        const Point c = Part(UnitOrigin(a) + UnitOrigin(b) + d + d, 1, 2) + Point{40, 24};
        BattleAnimClash(i == 0, kind, facing, clash[i], c.x, c.y, 0);
    });
    RemoveEffect(EffectId(0));
    Settle(a);
    Settle(b);
}

}  // namespace

// Moves a unit and its banner together and gives both the picture for the step. Either sprite may
// be missing and is then skipped; none is created here.
void BattlePlaceUnitSprites(uint32_t unit, int x, int y, uint32_t step, uint32_t facing) {
    if (!BattleUnitValid(unit)) return;
    if (BattleSprite* s = BattleSpriteGet(UnitId(unit))) {
        s->x = int16_t(x);
        s->y = int16_t(y);
        s->pixels = BattleUnitSprite(unit, step, facing);
        s->secondary = int16_t(x + 40);
        s->primary = uint16_t(std::max(0, y + 36));
    }
    if (BattleSprite* s = BattleSpriteGet(BannerId(unit))) {
        s->x = int16_t(x + 13);
        s->y = int16_t(y - 4);
        s->pixels = BattleBannerSprite(unit, step, facing);
        s->secondary = int16_t(x + 40);
        // One more than the unit's own key at the same y, so the two differ unless both are held
        // at 0.
        s->primary = uint16_t(std::max(0, y + 37));
    }
    BattleMarkSceneDirty();
}

void BattleAnimatingPresenter::AnimBlinkUnit(uint32_t unit, uint32_t ms, uint32_t times) {
    if (!BattleUnitValid(unit)) return;
    BattleSprite* sprites[2] = {BattleSpriteGet(UnitId(unit)), BattleSpriteGet(BannerId(unit))};
    // Leaves out sprites that are not shown, since the blinking sets the shown bit and would
    // reveal them.
    for (BattleSprite*& s : sprites)
        if (s != nullptr && !(s->kind & SPRITE_SHOWN)) s = nullptr;
    // Even frames hide and odd frames show, so the even total of 2 × times always ends with the
    // sprites visible.
    Frames(2 * times, ms, [&](uint32_t i) {
        for (BattleSprite* s : sprites)
            if (s != nullptr) s->kind = uint16_t(i % 2 ? s->kind | SPRITE_SHOWN : s->kind & ~SPRITE_SHOWN);
    });
}

void BattleAnimatingPresenter::AnimRemoveUnit(uint32_t unit) {
    // A unit with no sprite on the field has nothing to blink.
    if (!BattleUnitValid(unit) || (!BattleSpriteGet(UnitId(unit)) && !BattleSpriteGet(BannerId(unit)))) return;
    // One blink at each length, so the unit flickers faster and faster. Each blink has two frames,
    // 160 + 120 + 80 + 40 = 400 ms together at normal speed.
    for (uint32_t ms : {80u, 60u, 40u, 20u}) AnimBlinkUnit(unit, ms, 1);
    BattleSpriteRemoveId(UnitId(unit));
    BattleSpriteRemoveId(BannerId(unit));
    BattleMarkSceneDirty();
    BattleRepaintScene();
}

// Frame 0 creates the number, frames up to 8 lift it by as much as 12 and bring it back, and a
// later frame removes it. A caller must therefore start at 0 and go on to 9, or the number never
// appears or stays on the field.
void BattleAnimPopStep(uint32_t style, uint32_t frame, int x, int y, uint32_t value, uint32_t slot) {
    static constexpr int kRise[9] = {0, -3, -6, -9, -12, -9, -6, -3, 0};
    const int16_t id = int16_t(SPRITE_ID_POPUP + slot);
    if (frame == 0) {
        // A number left over in this slot would otherwise share its id with the new one.
        BattleSpriteRemoveId(id);
        BattleSprite s;
        s.kind = SPRITE_PAINTER | SPRITE_SHOWN;
        s.id = id;
        s.x = int16_t(x);
        s.y = int16_t(y);
        s.painter = PaintPopup;
        s.layer = LAYER_OVERLAY;
        s.secondary = int16_t(x);
        s.primary = uint16_t(std::max(0, y));
        // The value stays below 2^24 and the style below 256, so they share 32 bits without
        // touching: 1250 in style 2 is 33554432 + 1250 = 33555682. A value of 100000 or more loses
        // its upper digits.
        s.value = int32_t(value % 100000 | std::min(style, 255u) << 24);
        BattleSpriteAdd(s);
    }
    if (frame <= 8) {
        if (BattleSprite* s = BattleSpriteGet(id)) {
            s->x = int16_t(x);
            s->y = int16_t(y + kRise[frame]);
        }
    } else {
        BattleSpriteRemoveId(id);
    }
    BattleMarkSceneDirty();
}

void BattleAnimatingPresenter::AnimPopNumbers(uint32_t count, const uint32_t* values, const uint32_t* styles,
                                              const BattleCell* cells) {
    if (count == 0 || values == nullptr || styles == nullptr || cells == nullptr) return;
    // At most ten numbers; each one's index is also its pop-up slot, so they do not replace one
    // another.
    count = std::min(count, 10u);
    for (uint32_t i = 0; i < 10; ++i) {
        // After frame 8 the numbers are back at their starting height; they stand still here to be
        // read before frame 9 removes them.
        if (i == 9) BattleAnimPause(30);
        Frame(40, [&] {
            for (uint32_t j = 0; j < count; ++j) {
                const Point p = Origin(cells[j]) + Point{20, 40};
                BattleAnimPopStep(styles[j], i, p.x, p.y, values[j], j);
            }
        });
    }
}

void BattleRemoveSprite(int16_t id) {
    if (BattleSpriteRemoveId(id)) BattleMarkSceneDirty();
    BattleRepaintScene();
}

uint32_t BattleShotDirection(BattleCell from, BattleCell to) {
    if (!BattleCellValid(from) || !BattleCellValid(to)) return 0;
    const int dx = to.x - from.x, dy = to.y - from.y;
    // The table reaches ten cells each way. Anything further, like an invalid cell, gives 0, which
    // is also the sector for straight up, so a caller cannot tell the two apart.
    if (dx < -10 || dx > 10 || dy < -10 || dy > 10) return 0;
    return kShotTable[size_t(dx + 10)][size_t(10 - dy)];
}

void BattleAnimatingPresenter::AnimStep(uint32_t unit, BattleCell from, BattleCell to, uint32_t frames) {
    if (!BattleUnitValid(unit)) return;
    EnsureUnitSprites(unit);
    // Noted before the unit moves, because EndMove needs to know whether the caller had it shown.
    const bool shown = UnitShown(unit);
    if (from == to) {
        EndMove(unit, from, to, shown);
        return;
    }
    const uint32_t d = BattleDirectionTo(from, to);
    const Point a = Origin(from), b = Origin(to);
    // Frame 0 would be the starting place and the last place is left to EndMove: with 4 frames the
    // unit is drawn at 1/4, 2/4 and 3/4 of the way. With 0 or 1 it jumps straight to the end.
    for (uint32_t i = 1; i < frames; ++i)
        Frame(60, [&] {
            const Point p = Lerp(a, b, int(i), int(frames));
            BattlePlaceUnitSprites(unit, p.x, p.y, i / 2, d);
        });
    EndMove(unit, from, to, shown);
    // EndMove changes the sprites outside any Frame, so the final place needs its own repaint.
    BattleRepaintScene();
}

void BattleAnimatingPresenter::AnimGroupMove(const BattleMove* moves, uint32_t count, uint32_t frames) {
    if (moves == nullptr || count == 0) return;
    // shown has room for ten; moves beyond the tenth are not played.
    count = std::min(count, 10u);
    bool shown[10];
    for (uint32_t k = 0; k < count; ++k) {
        EnsureUnitSprites(moves[k].unit);
        shown[k] = UnitShown(moves[k].unit);
    }
    for (uint32_t i = 1; i < frames; ++i)
        Frame(60, [&] {
            for (uint32_t k = 0; k < count; ++k) {
                const BattleMove& m = moves[k];
                const Point p = Lerp(Origin(m.from), Origin(m.to), int(i), int(frames));
                // All units move within the same frame. One that stays in its cell passes 4, which
                // keeps its own facing.
                BattlePlaceUnitSprites(m.unit, p.x, p.y, i, m.from == m.to ? 4 : BattleDirectionTo(m.from, m.to));
            }
        });
    for (uint32_t k = 0; k < count; ++k) EndMove(moves[k].unit, moves[k].from, moves[k].to, shown[k]);
    BattleRepaintScene();
}

void BattleAnimatingPresenter::AnimMelee(uint32_t attacker, uint32_t defender, uint32_t decisive) {
    if (!BattleUnitValid(attacker) || !BattleUnitValid(defender)) return;
    PlayMelee(attacker, defender, decisive != 0);
    const uint32_t both[2] = {attacker, defender};
    PopSoldiers(2, both);
}

void BattleAnimClash(uint32_t first, uint32_t kind, uint32_t facing, uint32_t e, int x, int y, uint32_t slot) {
    // Each kind has two runs of five frames and the facing picks the run. Kind 0 with facing 2 and
    // e = 3 gives frame 8.
    static constexpr uint32_t kRow[2][4] = {{5, 0, 5, 0}, {0, 5, 0, 5}};
    kind = kind ? 1 : 0;
    const int16_t id = EffectId(slot);
    if (e > 4) {
        RemoveEffect(id);
        return;
    }
    // Only the first frame may create the clash, so one that has been removed does not come back
    // in the middle of a lunge.
    if (!first && BattleSpriteGet(id) == nullptr) return;
    const Point at{x - 56, y - (kind ? 48 : 44)};
    if (BattleSprite* s = Effect(id, kind, e % 5 + kRow[kind][facing <= 3 ? facing : 0], at, LAYER_SCENE)) {
        // Replaces the centre keys set by Effect, so the clash is ordered by the point between the
        // units rather than by its picture.
        s->secondary = int16_t(x);
        s->primary = uint16_t(std::max(0, y + 16));
    }
}

void BattleAnimatingPresenter::AnimFenceAttack(uint32_t unit, BattleCell cell) {
    if (!BattleUnitValid(unit)) return;
    Charge(unit, Origin(cell), int16_t(SPRITE_ID_FENCE + theBattleMap.CellIndex(cell)), 19);
    // The fence follows the object layer.
    const int32_t w = std::min<int32_t>(BattleMapGetWidth(), 11), h = std::min<int32_t>(BattleMapGetHeight(), 11);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const BattleCell c = BattleCellAt(x, y);
            const int16_t id = int16_t(SPRITE_ID_FENCE + theBattleMap.CellIndex(c));
            BattleSprite* s = BattleSpriteGet(id);
            if (s == nullptr) continue;
            // Objects 2 to 6 keep their fence sprite, 5 and 6 with the second picture; with any
            // other object the sprite is removed. Every scanned cell is brought up to date, not
            // just the one attacked.
            const uint32_t o = BattleCellObject(c);
            if (o >= 2 && o <= 6)
                s->pixels = BattleMarkerSprite(0, o >= 5 ? 1 : 0);
            else
                BattleSpriteRemoveId(id);
        }
    BattleMarkSceneDirty();
    BattleRepaintScene();
}

// The pictures lie three to a sector: k = 1 in sector 6 is frame 19.
void BattleAnimGunFlash(uint32_t k, uint32_t s, int x, int y, uint32_t slot) {
    if (k > 2)
        RemoveEffect(EffectId(slot));
    else
        Effect(EffectId(slot), 11, k % 3 + 3 * (s % 8), {x, y});
}

void BattleAnimatingPresenter::AnimGunfire(uint32_t shooter, uint32_t target, uint32_t heavy) {
    if (!BattleUnitValid(shooter) || !BattleUnitValid(target)) return;
    const uint32_t s = BattleShotDirection(BattleUnitGetCell(shooter), BattleUnitGetCell(target));
    // The two halves play one after the other. At normal speed a light shot takes 12 × 50 = 600 ms
    // and its impact 7 × 90 = 630 ms; a heavy one takes 1000 and 720 ms.
    const Volley out = heavy ? Volley{20, 50, kHeavyFlash, kHeavyRecoil} : Volley{12, 50, kShotFlash, kShotRecoil};
    const Volley in = heavy ? Volley{12, 60, kHitFlash, kHitShake} : Volley{7, 90, kLightHitFlash, kLightHitShake};
    PlaySound(heavy ? 22 : 21);
    FireVolley(shooter, s, out.frames, out.ms, out.flash, out.quarters);
    PlaySound(24);
    // The effect's top-left corner, (12, -8) from the target's origin.
    const Point hit = UnitOrigin(target) + Point{40, 20} - Point{28, 28};
    Frames(in.frames, in.ms, [&](uint32_t i) {
        // Positive here, where FireVolley has a minus: the target is pushed along the shot.
        const Point d = Part(kShot[s], int(in.quarters[i]), 4);
        PlaceAt(target, d, 0);
        if (in.flash[i] > 2)
            RemoveEffect(EffectId(1));
        else
            Effect(EffectId(1), 12, in.flash[i] + 3 * s, hit + d);
    });
    RemoveEffect(EffectId(1));
    Settle(target);
    PopSoldiers(1, &target);
}

void BattleAnimatingPresenter::AnimMorale(uint32_t unit, uint32_t success) {
    static constexpr uint8_t kRally[16] = {0, 1, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 1, 0};
    if (!BattleUnitValid(unit)) return;
    PlaySound(33);
    Frames(16, 100, [&](uint32_t i) {
        PlaceAt(unit, {}, i / 2 + 1);
        Effect(EffectId(0), 3, kRally[i], UnitOrigin(unit) + Point{16, -12});
    });
    RemoveEffect(EffectId(0));
    Settle(unit);
    // A failed attempt looks the same up to this point; only success shows the morale.
    if (success) PopMorale(unit);
    BattleRepaintScene();
}

void BattleAnimatingPresenter::AnimTaunt(uint32_t unit, uint32_t target, uint32_t success) {
    static constexpr Point kMouth[4] = {{0, -64}, {0, -16}, {-64, -16}, {-64, -64}};
    static constexpr uint8_t kAnswer[8] = {0, 0, 1, 1, 2, 2, 3, 3};
    if (!BattleUnitValid(unit)) return;
    const uint32_t facing = FacingOf(unit);
    PlaySound(34);
    Frames(8, 200, [&](uint32_t i) {
        PlaceAt(unit, {}, i);
        // Two pictures alternate for each facing: facing 3 uses frames 6 and 7.
        Effect(EffectId(0), 2, i % 2 + 2 * facing, UnitOrigin(unit) + Point{40, 36} + kMouth[facing]);
    });
    RemoveEffect(EffectId(0));
    Settle(unit);
    // A failed taunt ends with the shouting. Otherwise the target answers, using effect slot 0
    // again, and its morale is shown as stored by then.
    if (success && BattleUnitValid(target)) {
        Frames(8, 80, [&](uint32_t i) {
            PlaceAt(target, {}, i / 2);
            Effect(EffectId(0), 4, kAnswer[i], UnitOrigin(target) + Point{8, -25});
        });
        RemoveEffect(EffectId(0));
        Settle(target);
        PopMorale(target);
    }
    BattleRepaintScene();
}

void BattleAnimatingPresenter::AnimWithdraw(uint32_t unit, uint32_t facing) {
    static constexpr Point kAway[4] = {{20, -12}, {20, 12}, {-20, 12}, {-20, -12}};
    if (!BattleUnitValid(unit)) return;
    // A facing of 4 or more skips the walk, and the unit blinks out in its cell. Otherwise it is
    // not settled afterwards, so it blinks out where the walk has taken it.
    if (facing < 4) Frames(16, 50, [&](uint32_t i) { PlaceAt(unit, Lerp({}, kAway[facing], int(i), 16), i, facing); });
    AnimRemoveUnit(unit);
}

void BattleAnimatingPresenter::RemoveSprite(uint32_t id) { BattleRemoveSprite(int16_t(id)); }
void BattleAnimatingPresenter::AnimPause(uint32_t frames) { BattleAnimPause(frames); }
