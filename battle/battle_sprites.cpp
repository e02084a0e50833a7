/*
 * Keeps the battle picture as a flat list of sprites, built from the map and unit records and
 * drawn in sorted order. Changes go into the list and set a dirty flag; BattleRepaintScene draws
 * only when that flag is set and then clears it. Sprites are found again by id, a base plus a unit
 * or cell number, which is how the animation swaps pictures and a moved unit is replaced. The
 * animation timer advances one frame counter, either by the clock or by counting calls.
 */
#include "battle/battle_sprites.h"

#include <cstdio>
#include <utility>

#include "battle/battle_graphics.h"
#include "battle/battle_map.h"
#include "battle/battle_panel.h"
#include "battle/battle_text.h"
#include "engine/surface.h"
#include "platform/platform.h"
#include "shell/screen_window.h"

BattleSpriteList theBattleSprites;

namespace {

// Where the castle picture of a map set stands.
struct CastlePlace {
    uint8_t set;
    int16_t x, y;
};
// A map set without a row here gets no castle picture.
constexpr CastlePlace kCastlePlaces[] = {
    {4, 176, 64},   {5, 192, 56},   {6, 104, 48},   {7, 248, 88},   {8, 112, 72},  {14, 176, 64},  {20, 192, 64},
    {21, 272, 112}, {22, 208, 120}, {23, 112, 64},  {29, 192, 112}, {35, 232, 72}, {36, 248, 80},  {37, 208, 56},
    {38, 248, 96},  {39, 248, 80},  {40, 184, 120}, {41, 184, 48},  {42, 232, 88}, {43, 208, 112},
};

// Exchange sort of one layer's entries: each compared with every later one.
bool SortsBefore(const BattleSprite& a, const BattleSprite& b) {
    // A smaller y is drawn first, so what stands lower on the screen covers what is behind it; x
    // only decides between equal y.
    if (a.primary != b.primary) return a.primary < b.primary;
    return a.secondary < b.secondary;
}

// The keys are separate from the drawing position, so a picture can be sorted by its cell's
// anchor. The primary key is stored unsigned: a keyY of -1 would become 65535 and sort last, so it
// must not be negative.
BattleSprite Picture(int16_t id, int x, int y, int w, int h, const uint8_t* pixels, uint16_t layer, int keyX, int keyY,
                     bool shown) {
    BattleSprite s;
    s.kind = uint16_t(SPRITE_TRANSPARENT | (shown ? SPRITE_SHOWN : 0));
    s.id = id;
    s.x = int16_t(x);
    s.y = int16_t(y);
    s.w = uint16_t(w);
    s.h = uint16_t(h);
    s.pixels = pixels;
    s.layer = layer;
    s.secondary = int16_t(keyX);
    s.primary = uint16_t(keyY);
    return s;
}

void AddUnitSprites(uint32_t u, bool shown) {
    const BattleCell a = BattleCellToScreen(BattleUnitGetCell(u));
    BattleSpriteAdd(Picture(int16_t(SPRITE_ID_UNIT + u), a.x - 40, a.y - 36, 80, 64, BattleUnitSprite(u, 0, 4),
                            LAYER_SCENE, a.x, a.y, shown));
    // The key one below the unit's puts the banner over its own unit: at anchor y 200 the unit
    // sorts at 200 and the banner at 201.
    BattleSpriteAdd(Picture(int16_t(SPRITE_ID_BANNER + u), a.x - 27, a.y - 40, 56, 56, BattleBannerSprite(u, 0, 4),
                            LAYER_SCENE, a.x, a.y + 1, shown));
}

void AddCell(BattleCell cell) {
    const uint32_t t = BattleCellTerrain(cell), o = BattleCellObject(cell);
    const BattleCell a = BattleCellToScreen(cell);
    const int i = int(theBattleMap.CellIndex(cell));
    // Only the keep's own cell adds the castle, so it enters the list once. Its position comes
    // from the table and only its sort key from the cell, one less than the anchor's y, which
    // draws it before a unit standing there.
    if (t == TERRAIN_KEEP && BattleIsSiege() && cell == BattleKeepCell()) {
        for (const CastlePlace& p : kCastlePlaces)
            if (p.set == BattleMapGetSet())
                BattleSpriteAdd(Picture(SPRITE_ID_CASTLE, p.x, p.y, 224, 160, BattleBlockAt(battle_block::kCastle),
                                        LAYER_SCENE, a.x, a.y - 1, true));
    }
    // Object 1 is a camp, 2 to 6 a fence (5 and 6 use the second picture) and 11 a watchtower. The
    // camp sorts 23 above its anchor, so at anchor y 200 its key is 177 and sprites with larger
    // keys cover it.
    if (o == 1)
        BattleSpriteAdd(Picture(int16_t(SPRITE_ID_CAMP + i), a.x - 40, a.y - 38, 80, 64, BattleMarkerSprite(2, 0),
                                LAYER_SCENE, a.x - 1, a.y - 23, true));
    else if (o >= 2 && o <= 6)
        BattleSpriteAdd(Picture(int16_t(SPRITE_ID_FENCE + i), a.x - 16, a.y - 26, 36, 38,
                                BattleMarkerSprite(0, o >= 5 ? 1 : 0), LAYER_SCENE, a.x, a.y, true));
    else if (o == 11)
        BattleSpriteAdd(Picture(int16_t(SPRITE_ID_WATCHTOWER + i), a.x - 40, a.y - 38, 80, 64, BattleMarkerSprite(1, 0),
                                LAYER_SCENE, a.x, a.y, true));
    // Hidden units still get their entries, without the shown bit, so they can be found by id and
    // keep animating.
    const bool shown = !BattleUnitsHiddenAt(cell);
    for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u)
        if (BattleUnitIsActive(u) && BattleUnitGetCell(u) == cell) AddUnitSprites(u, shown);
}

// The clock mode uses due and dueAt, the call-counting mode uses ticks, and both advance the same
// frame. Here due means that dueAt has been set.
struct AnimationTimer {
    bool due = false;
    uint32_t dueAt = 0;
    uint32_t ticks = 0;
    uint32_t frame = 0;
};
AnimationTimer gTimer;

void StepAnimation() {
    // The counter rises before use, so the first step shows frame 1; the scene was built with
    // frame 0. Units without an entry are skipped.
    const uint32_t f = ++gTimer.frame;
    for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u) {
        if (BattleSprite* s = BattleSpriteGet(int16_t(SPRITE_ID_UNIT + u))) s->pixels = BattleUnitSprite(u, f, 4);
        if (BattleSprite* s = BattleSpriteGet(int16_t(SPRITE_ID_BANNER + u))) s->pixels = BattleBannerSprite(u, f, 4);
    }
    // Only in a field battle, and only at cell indices 2 and 52, do camps change picture.
    if (BattleIsField())
        for (int16_t id : {int16_t(SPRITE_ID_CAMP + 2), int16_t(SPRITE_ID_CAMP + 52)})
            if (BattleSprite* s = BattleSpriteGet(id)) s->pixels = BattleMarkerSprite(2, f);
    BattleMarkSceneDirty();
}

}  // namespace

bool BattleUnitsHiddenAt(BattleCell cell) {
    const uint32_t t = BattleCellTerrain(cell), o = BattleCellObject(cell);
    return o == 1 || o == 11 || t == TERRAIN_KEEP || t == TERRAIN_CASTLE || t == TERRAIN_WALL;
}

// Copies the entry to the end of the list. Ids are not checked for duplicates, and a lookup finds
// the earlier one. The new entry's index is the result minus one.
uint32_t BattleSpriteAdd(const BattleSprite& entry) {
    BattleSpriteList& l = theBattleSprites;
    if (l.count >= kBattleSpriteCapacity) return 0;
    l.entries[l.count] = entry;
    return ++l.count;
}

uint32_t BattleSpriteFind(int16_t id) {
    const BattleSpriteList& l = theBattleSprites;
    for (uint32_t i = 0; i < l.count; ++i)
        if (l.entries[i].id == id) return i;
    return kBattleSpriteCapacity;
}

// The pointer leads into the list itself. Removing an entry shifts the later ones down, so it must
// not be kept across a removal.
BattleSprite* BattleSpriteGet(int16_t id) {
    const uint32_t i = BattleSpriteFind(id);
    return i < kBattleSpriteCapacity ? &theBattleSprites.entries[i] : nullptr;
}

uint32_t BattleSpriteRemoveAt(uint32_t index) {
    BattleSpriteList& l = theBattleSprites;
    if (index >= l.count) return l.count;
    // Closes the gap and keeps the others in order: removing index 1 of 4 moves 2 and 3 to 1 and
    // 2, and the freed last slot is emptied. The draw order is not rebuilt until the next
    // BattleDrawSprites.
    for (uint32_t i = index; i + 1 < l.count; ++i) l.entries[i] = l.entries[i + 1];
    l.entries[--l.count] = BattleSprite{};
    return l.count;
}

void BattleSpriteRead(uint32_t index, BattleSprite* out) {
    if (index < kBattleSpriteCapacity && out) *out = theBattleSprites.entries[index];
}

// The limit is the capacity, not the count, and the count does not change: an entry written past
// the count is stored but not drawn.
void BattleSpriteWrite(uint32_t index, const BattleSprite& entry) {
    if (index < kBattleSpriteCapacity) theBattleSprites.entries[index] = entry;
}

void BattleSpriteClearAll() {
    BattleSpriteList& l = theBattleSprites;
    for (BattleSprite& s : l.entries) s = BattleSprite{};
    l.count = 0;
    l.orderCount = 0;
}

uint32_t BattleSpriteRemoveId(int16_t id) {
    const uint32_t i = BattleSpriteFind(id);
    if (i >= kBattleSpriteCapacity) return 0;
    BattleSpriteRemoveAt(i);
    return 1;
}

void BattleMarkSceneDirty() { theBattleSprites.dirty = true; }
bool BattleSceneIsDirty() { return theBattleSprites.dirty; }

int BattleRepaintScene() {
    if (!theBattleSprites.dirty) return 0;
    theScreenWindow.BeginUpdate();
    BattleDrawSprites();
    theBattleSprites.dirty = false;
    Surface* s = theScreenWindow.GetSurface();
    return s ? s->Update(1) : 0;
}

// Each layer is gathered and sorted within its own stretch of the order array, so layers never
// mix. The sort is not stable: keys 2, 2, 1 come out with the two equal entries exchanged, so
// sprites whose overlap matters need different keys.
void BattleDrawSprites() {
    BattleSpriteList& l = theBattleSprites;
    l.orderCount = 0;
    for (uint16_t layer = LAYER_BACKGROUND; layer <= LAYER_OVERLAY; ++layer) {
        const uint32_t first = l.orderCount;
        for (uint32_t i = 0; i < l.count; ++i)
            if (l.entries[i].layer == layer) l.order[l.orderCount++] = &l.entries[i];
        for (uint32_t i = first; i < l.orderCount; ++i)
            for (uint32_t j = i + 1; j < l.orderCount; ++j)
                if (SortsBefore(*l.order[j], *l.order[i])) std::swap(l.order[i], l.order[j]);
    }
    for (uint32_t i = 0; i < l.orderCount; ++i) {
        const BattleSprite& s = *l.order[i];
        // A hidden entry still takes its place in the draw order and is only skipped here. The
        // mask below drops the shown bit, so 0x8001 is handled as kind 1.
        if (!(s.kind & SPRITE_SHOWN)) continue;
        switch (s.kind & 0xFF) {
        case SPRITE_TRANSPARENT:
            if (s.pixels) theScreenWindow.Blit(s.x, s.y, s.w, s.h, RASTER_TRANSPARENT, s.pixels);
            break;
        case SPRITE_OPAQUE:
            if (s.pixels) theScreenWindow.Blit(s.x, s.y, s.w, s.h, RASTER_COPY, s.pixels);
            break;
        case SPRITE_PAINTER:
            if (s.painter) s.painter(s);
            break;
        default:
            break;
        }
    }
}

uint32_t BattleDrawOrderCount() { return theBattleSprites.orderCount; }
const BattleSprite* BattleDrawOrderAt(uint32_t i) {
    return i < theBattleSprites.orderCount ? theBattleSprites.order[i] : nullptr;
}

// Starts from an empty list, so pop-ups, effects and a tooltip are dropped as well. It only marks
// the scene dirty; BattleRebuildScene also paints it.
void BattleBuildScene() {
    BattleSpriteClearAll();
    BattleSprite map;
    map.kind = SPRITE_OPAQUE | SPRITE_SHOWN;
    map.id = SPRITE_ID_MAP;
    map.w = 640;
    map.h = 480;
    map.pixels = BattleBlockAt(battle_block::kMapPicture);
    map.layer = LAYER_BACKGROUND;
    BattleSpriteAdd(map);
    const int32_t w = BattleMapGetWidth(), h = BattleMapGetHeight();
    for (int32_t y = 0; y < h && y < 11; ++y)
        for (int32_t x = 0; x < w && x < 11; ++x) AddCell(BattleCellAt(x, y));
    BattleDrawStatusPanel();
    BattleSprite panel;
    panel.kind = SPRITE_PAINTER | SPRITE_SHOWN;
    panel.id = SPRITE_ID_PANEL;
    // The panel has no pixels and is painted by this function at every draw. Its primary key stays
    // 0, so overlay entries with a larger one are drawn over it.
    panel.painter = BattlePaintPanel;
    panel.layer = LAYER_OVERLAY;
    BattleSpriteAdd(panel);
    BattleMarkSceneDirty();
}

void BattleRebuildScene() {
    BattleBuildScene();
    BattleRepaintScene();
}

// Position, sort keys and the shown bit all come from the unit's cell, so the two sprites are
// removed and made anew, back at frame 0. An inactive unit is just removed.
void BattleRefreshUnitSprites(uint32_t unit) {
    if (!BattleUnitValid(unit)) return;
    BattleSpriteRemoveId(int16_t(SPRITE_ID_UNIT + unit));
    BattleSpriteRemoveId(int16_t(SPRITE_ID_BANNER + unit));
    if (BattleUnitIsActive(unit)) AddUnitSprites(unit, !BattleUnitsHiddenAt(BattleUnitGetCell(unit)));
    BattleMarkSceneDirty();
    BattleRepaintScene();
}

void BattleAnimateUnits(uint32_t byTime) {
    if (byTime) {
        const uint32_t now = platform::GetTickCount();
        // The first timed call only starts the clock, and the first step comes 200 ms later at the
        // earliest.
        if (!gTimer.due) {
            gTimer.due = true;
            gTimer.frame = 0;
            gTimer.dueAt = now + 200;
            return;
        }
        // The signed difference stays right when the tick count wraps: with dueAt 0xFFFFFFFB and
        // now 5 it is 10, so the step is due.
        if (int32_t(now - gTimer.dueAt) < 0) return;
        // Counts on from the due time, not from now, so a late call loses no steps: due at 1200
        // and called at 1650, it steps once and sets 1400, and the next calls catch up one step
        // each.
        gTimer.dueAt += 200;
        StepAnimation();
        return;
    }
    // Makes the next timed call start its clock and frame again from 0.
    gTimer.due = false;
    if (++gTimer.ticks % 4 == 0) StepAnimation();
}

uint32_t BattleAnimationFrame() { return gTimer.frame; }
void BattleResetAnimation() { gTimer = AnimationTimer{}; }

void BattleDrawNumber(int x, int y, uint32_t value, uint32_t style) {
    value %= 100000;
    char digits[8];
    const int n = std::snprintf(digits, sizeof digits, "%u", value);
    // Each missing digit moves the start by half a digit: 123 has three, so it starts at x + 8 and
    // leaves 8 pixels free on both sides. The remainder above keeps it to five digits; 123456 is
    // drawn as 23456.
    const int left = x + (5 - n) * 4;
    for (int i = 0; i < n; ++i)
        if (const uint8_t* d = BattleDigit(style, uint32_t(digits[i] - '0')))
            theScreenWindow.Blit(left + i * 8, y, 8, 12, RASTER_TRANSPARENT, d);
}

void DrawOutlinedText(int x, int y, const char* text, int colour, int outline) {
    static constexpr int kAround[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    theScreenWindow.BeginUpdate();
    theScreenWindow.SetStyle(RASTER_TRANSPARENT, outline, 0);
    for (const auto& d : kAround) theScreenWindow.PrintAt(x + d[0], y + d[1], text, 0x7FFFFFFF);
    // Must come after the eight outline copies, which would otherwise cover the text.
    BattlePrintText(theScreenWindow, x, y, colour, text);
    theScreenWindow.EndUpdate();
}
