// The battle graphics: WGRP.DAT's layout, the graphics block that holds
// what one battle draws (theBattleGraphics, from battle start to battle
// end), its loader, and the lookups that turn a kind and a frame into a
// place in the block.
//
// WGRP.DAT keeps its palettes red, green, blue; the block keeps them in the
// engine's blue, red, green order, ready to be a window's palette source.
// Every lookup answers null while the block is empty.
#pragma once

#include <cstdint>

#include "engine/heap_buffer.h"

// WGRP.DAT.
inline constexpr const char* kBattleGraphicsFileName = "WGRP.DAT";
namespace wgrp {
inline constexpr uint32_t kFileBytes = 20833798;
inline constexpr uint32_t kPaletteBytes = 768;
inline constexpr uint32_t kScreenBytes = 640 * 480;
inline constexpr uint32_t kSlotBytes = kPaletteBytes + kScreenBytes;  // 307,968
inline constexpr uint32_t kBasePalette = 0;
inline constexpr uint32_t kPreparation = 768;  // 4 slots
inline constexpr uint32_t kPreparationCount = 4;
inline constexpr uint32_t kOverview = 1232640;
inline constexpr uint32_t kOverviewWidth = 2048;
inline constexpr uint32_t kMapSlots = 3329792;  // 44 slots
inline constexpr uint32_t kMapSlotCount = 44;
inline constexpr uint32_t kCastleBase = 16737024;  // slot n at kCastleBase + n × kCastleBytes, n from 4
inline constexpr uint32_t kSprites = 18313984;
inline constexpr uint32_t kBanners = 18805504;
inline constexpr uint32_t kMarkers = 19558144;
inline constexpr uint32_t kEffects = 19581360;
inline constexpr uint32_t kDigits = 20771608;
inline constexpr uint32_t kPanel = 20774488;
}  // namespace wgrp

// Sizes of the pieces, in the file and in the block alike.
inline constexpr uint32_t kBattleCastleBytes = 224 * 160;
inline constexpr uint32_t kBattleSpriteBytes = 80 * 64;
inline constexpr uint32_t kBattleSpriteAreaBytes = 491520;
inline constexpr uint32_t kBattleBannerBytes = 56 * 56;
inline constexpr uint32_t kBattleBannerSetBytes = 37632;
inline constexpr uint32_t kBattleMarkerBytes = 23216;
inline constexpr uint32_t kBattleEffectBytes = 1190248;
inline constexpr uint32_t kBattleDigitBytes = 2880;
inline constexpr uint32_t kBattlePanelBytes = 59310;

// The graphics block.
namespace battle_block {
inline constexpr uint32_t kDayPalette = 0;
inline constexpr uint32_t kNightPalette = 768;
inline constexpr uint32_t kOverview = 1536;
inline constexpr uint32_t kMapPicture = 308736;
inline constexpr uint32_t kCastle = 615936;
inline constexpr uint32_t kSprites = 651776;
inline constexpr uint32_t kBanners = 1143296;  // 8 slots
inline constexpr uint32_t kMarkers = 1444352;
inline constexpr uint32_t kEffects = 1467568;
inline constexpr uint32_t kDigits = 2657816;
inline constexpr uint32_t kPanel = 2660696;
inline constexpr uint32_t kTopBoxSave = 2720006;     // 168 × 56
inline constexpr uint32_t kPlayerBoxSave = 2729414;  // up to 160 × 156
inline constexpr uint32_t kOtherBoxSave = 2754374;   // up to 160 × 156
inline constexpr uint32_t kTooltipSave = 2779334;    // up to 144 × 176
inline constexpr uint32_t kScreenSave = 2804678;     // 640 × 480
inline constexpr uint32_t kBytes = 3111878;
}  // namespace battle_block

extern HeapBuffer theBattleGraphics;

// An effect kind: its frames, their size and where they start in the effect
// area.
struct BattleEffectKind {
    uint32_t offset;
    uint16_t frames, width, height;
};
inline constexpr uint32_t kBattleEffectKinds = 25;
const BattleEffectKind& BattleEffectKindOf(uint32_t kind);

// What the loader needs of the battle, taken from the records by
// BattleLoadGraphics.
struct BattleGraphicsPlan {
    uint32_t mapX = 0, mapY = 0;  // the strategic-map cell the overview centres on
    uint32_t slot = 0;            // map slot: map set, plus the stage in a siege
    bool siege = false;
    uint32_t bannerSet[2] = {0, 1};  // the file's banner sets of the two sides
};

// The overview window's first map cell for a centre cell.
uint32_t BattleOverviewFirstX(uint32_t x);
uint32_t BattleOverviewFirstY(uint32_t y);

// Fills the block for a plan. The block is cleared first, so that what the
// file cannot give draws as nothing; a palette the file cannot give is the
// main window's palette source as it stands. 1 when the file gave every
// byte asked of it.
int BattleLoadGraphicsFor(const BattleGraphicsPlan& plan);
// Step 2 of the loading again: the map slot's palettes, picture and castle.
int BattleReloadMapGraphicsFor(const BattleGraphicsPlan& plan);

// Preparation picture n (0-3: the field and the two siege formation
// screens, the sortie backdrop) into out, one slot of kSlotBytes: its
// palette in the engine's order with the first entries the file's base
// palette, then its pixels. Pixels the file cannot give are 0; a palette it
// cannot give is the main window's palette source. 1 when the file gave all.
inline constexpr uint32_t kBattlePreparationBaseEntries = 128;
int BattleReadPreparationPicture(uint32_t n, uint8_t* out);

// The same for the battle in the records.
BattleGraphicsPlan BattleGraphicsPlanFromRecords();
void BattleLoadGraphics();
void BattleReloadMapGraphics();

// The night palette: the day palette with entries 160-245 halved.
void BattleMakeNightPalette(const uint8_t* day, uint8_t* night);
// The overlay rule: every colour-0 pixel of the map takes the overview's pixel.
void BattleOverlayMap(uint8_t* map, const uint8_t* overview);

// Lookups. Facing above 3: the unit's own facing; step: frame {0, 1, 2, 1}[step
// mod 4].
const uint8_t* BattleUnitSprite(uint32_t unit, uint32_t step, uint32_t facing);
const uint8_t* BattleBannerSprite(uint32_t unit, uint32_t step, uint32_t facing);
// Kind 0 a fence segment (n odd: damaged), 1 the watchtower, 2 camp frame n
// mod 3.
const uint8_t* BattleMarkerSprite(uint32_t kind, uint32_t n);
const uint8_t* BattleEffectFrame(uint32_t kind, uint32_t n);
const uint8_t* BattlePanelPiece(uint32_t kind, uint32_t n);
const uint8_t* BattleDigit(uint32_t style, uint32_t n);
// The block's regions by offset; null while the block is empty.
const uint8_t* BattleBlockAt(uint32_t offset);
uint8_t* BattleBlockMutable(uint32_t offset);

// The file's banner set of a side's clan.
uint32_t BattleClanBannerSet(uint32_t side);
uint32_t BattleBannerSetOfClan(uint32_t clan, uint32_t side, uint32_t freeMode);
// The banner slot of the block a unit flies (0-7).
uint32_t BattleBannerSlot(uint32_t unit);

// Offsets within the block's areas, for the lookups and their tests.
uint32_t BattleUnitSpriteOffset(uint32_t type, uint32_t command, uint32_t facing, uint32_t frame);
uint32_t BattleStepFrame(uint32_t step);
