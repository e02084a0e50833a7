// The battle sprite list: 256 entries from which alone the battle screen is
// drawn, sorted by layer, then by a primary and a secondary key, onto the
// full-screen view; the scene built from the battle records (map, castle,
// objects, units and their banners, the status panel); and the unit
// animation timer. Also the number and outlined-text drawing the battle's
// pictures share.
#pragma once

#include <cstdint>

#include "battle/battle_records.h"

struct BattleSprite;
using BattlePainter = void (*)(const BattleSprite& entry);

// Kind: bit 15 shown; low bits 1 picture with colour 0 transparent,
// 2 painter, 3 opaque picture; 0 an empty entry.
enum BattleSpriteKind : uint16_t {
    SPRITE_EMPTY = 0,
    SPRITE_TRANSPARENT = 1,
    SPRITE_PAINTER = 2,
    SPRITE_OPAQUE = 3,
    SPRITE_SHOWN = 0x8000,
};

enum BattleSpriteLayer : uint16_t { LAYER_BACKGROUND = 0, LAYER_SCENE = 1, LAYER_OVERLAY = 2 };

// Sprite ids.
enum BattleSpriteId : int16_t {
    SPRITE_ID_MAP = 100,
    SPRITE_ID_FENCE = 200,  // + cell index
    SPRITE_ID_CASTLE = 300,
    SPRITE_ID_CAMP = 400,        // + cell index
    SPRITE_ID_WATCHTOWER = 500,  // + cell index
    SPRITE_ID_UNIT = 600,        // + unit
    SPRITE_ID_BANNER = 700,      // + unit
    SPRITE_ID_POPUP = 800,       // + slot
    SPRITE_ID_EFFECT = 900,      // + slot
    SPRITE_ID_PANEL = 1100,
    SPRITE_ID_TOOLTIP = 1101,  // the tooltip, or the announcement plate
};

struct BattleSprite {
    uint16_t kind = SPRITE_EMPTY;
    int16_t id = 0;
    int16_t x = 0, y = 0;
    uint16_t w = 0, h = 0;
    const uint8_t* pixels = nullptr;
    BattlePainter painter = nullptr;
    uint16_t layer = LAYER_BACKGROUND;
    int16_t secondary = 0;  // as a rule the anchor's screen x
    uint16_t primary = 0;   // as a rule the anchor's screen y
    int32_t value = 0;      // what a painter draws (a pop-up's number and style)
};

inline constexpr uint32_t kBattleSpriteCapacity = 256;

struct BattleSpriteList {
    BattleSprite entries[kBattleSpriteCapacity];
    uint32_t count = 0;
    const BattleSprite* order[kBattleSpriteCapacity] = {};
    uint32_t orderCount = 0;
    bool dirty = false;
};
extern BattleSpriteList theBattleSprites;

// The new count, or 0 when all 256 are used.
uint32_t BattleSpriteAdd(const BattleSprite& entry);
// The first entry with the id; 256 / null when none.
uint32_t BattleSpriteFind(int16_t id);
BattleSprite* BattleSpriteGet(int16_t id);
// Removes the entry at index; an index at or past the count changes nothing.
// The new count.
uint32_t BattleSpriteRemoveAt(uint32_t index);
void BattleSpriteRead(uint32_t index, BattleSprite* out);
void BattleSpriteWrite(uint32_t index, const BattleSprite& entry);
void BattleSpriteClearAll();
// Removes the sprite with the id when present. 1 when one was removed.
uint32_t BattleSpriteRemoveId(int16_t id);

void BattleMarkSceneDirty();
bool BattleSceneIsDirty();
// Draws the list when the scene is dirty, inside one update bracket.
int BattleRepaintScene();
// Sorts the list by layer, primary and secondary key, and draws it.
void BattleDrawSprites();
// The draw order of the last BattleDrawSprites.
uint32_t BattleDrawOrderCount();
const BattleSprite* BattleDrawOrderAt(uint32_t i);

// The scene from the records.
void BattleBuildScene();
void BattleRebuildScene();
void BattleRefreshUnitSprites(uint32_t unit);
// Units on the keep, the castle ground, a camp or a watchtower are not drawn.
bool BattleUnitsHiddenAt(BattleCell cell);
// byTime 1: steps every 200 ms of the tick count; 0: on every fourth call.
void BattleAnimateUnits(uint32_t byTime);
// The unit animation's frame counter (for the tests).
uint32_t BattleAnimationFrame();
void BattleResetAnimation();

// Value mod 100,000 in 8 × 12 digits of a style, centred in a five-digit
// field at x; colour 0 transparent.
void BattleDrawNumber(int x, int y, uint32_t value, uint32_t style);
// The text in the outline colour at the eight neighbouring offsets, then in
// the colour at (x, y); draw mode 4.
void DrawOutlinedText(int x, int y, const char* text, int colour, int outline);
