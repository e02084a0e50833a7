/*
 * Fills one memory block with the pictures, sprites and palettes of a battle and hands out
 * pointers into it. BattleGraphicsPlanFromRecords decides from the battle records which map,
 * castle and banners are needed; the load functions read them from the graphics file to fixed
 * offsets, and the sprite functions later only compute addresses. The block must be allocated
 * elsewhere before a load, and a full load must come before a map reload, which relies on the
 * overview already in the block. Reading goes on after a failed part, and the result is 1 only if
 * all parts arrived.
 */
#include "battle/battle_graphics.h"

#include <algorithm>
#include <cstring>

#include "battle/battle_map.h"
#include "battle/battle_records.h"
#include "engine/file_handle.h"
#include "engine/palette.h"
#include "platform/platform.h"
#include "world/army.h"
#include "world/game_state.h"
#include "world/holding.h"

// Shared by the loaders and the sprite functions. Pointers handed out point straight into it, so
// they hold only as long as the buffer stays where it is, and a new load changes what they show.
HeapBuffer theBattleGraphics;

namespace {

// Offset in the effect area, frames, width and height, at one byte a pixel. The first entry takes
// 10 * 112 * 88 = 98560 bytes, so the second starts at 525112 + 98560 = 623672. A changed size or
// frame count must keep matching the data.
constexpr BattleEffectKind kEffectKinds[kBattleEffectKinds] = {
    {525112, 10, 112, 88}, {623672, 10, 112, 96}, {861752, 8, 64, 64},  {910904, 4, 48, 48},  {894520, 4, 64, 64},
    {1151784, 6, 48, 48},  {1094328, 19, 72, 42}, {223072, 42, 56, 72}, {0, 7, 88, 48},       {392416, 10, 88, 88},
    {1085112, 9, 32, 32},  {731192, 24, 48, 48},  {786488, 24, 56, 56}, {518392, 3, 56, 40},  {920120, 18, 56, 48},
    {978744, 6, 32, 64},   {968504, 5, 2048, 1},  {991032, 40, 56, 42}, {486392, 5, 80, 80},  {469856, 6, 53, 52},
    {29568, 24, 48, 56},   {94080, 7, 64, 64},    {122752, 48, 36, 40}, {191872, 13, 48, 50}, {1165608, 7, 80, 44},
};

// Panel piece kinds: offset in the panel area, pieces, bytes a piece.
struct PanelKind {
    uint32_t offset, pieces, bytes;
};
// The pieces of a kind lie back to back, but the kinds are not in offset order: kind 3 ends at
// 13312 + 4 * 1024 = 17408, where kind 2 begins.
constexpr PanelKind kPanelKinds[9] = {
    {0, 8, 1024},      {8192, 5, 1024},  {17408, 1, 3840}, {13312, 4, 1024}, {21248, 2, 32},
    {21312, 1, 15872}, {37184, 1, 1632}, {38816, 1, 14},   {38830, 4, 5120},
};

// Clans with a banner of their own, and the banner sets they fly.
constexpr struct {
    uint8_t clan, set;
} kClanBanners[] = {{0, 2},  {1, 13}, {2, 15},  {3, 17}, {4, 16}, {5, 6},  {6, 7}, {7, 9},
                    {8, 11}, {9, 12}, {10, 10}, {11, 8}, {12, 5}, {13, 4}, {20, 3}};

// Generals with a personal banner, and the block's banner slot they fly.
constexpr struct { uint8_t person, slot; } kPersonalBanners[] = {{3, 3}, {4, 5}, {5, 4}, {6, 6}, {7, 7}};

// Checks only that the buffer exists, not that the offset lies inside it.
uint8_t* Block(uint32_t offset) { return theBattleGraphics.Data() ? theBattleGraphics.Data() + offset : nullptr; }

// One checked read from the file into the block; what the file does not
// give stays zero.
bool ReadInto(FileHandle& file, uint32_t fileOffset, uint8_t* out, uint32_t n) {
    // A short read counts as a failure, yet the bytes that did arrive stay in the output.
    const int got = file.ReadAt(fileOffset, out, n);
    return got == int(n);
}

// A file palette (red, green, blue) into the engine's order (blue, red, green).
void ConvertPalette(const uint8_t* rgb, uint8_t* out, uint32_t entries) {
    // The file entry 10, 20, 30 becomes 30, 10, 20. Input and output must not overlap, since the
    // first byte is overwritten before it is read for the second.
    for (uint32_t i = 0; i < entries; ++i) {
        out[i * 3] = rgb[i * 3 + 2];
        out[i * 3 + 1] = rgb[i * 3];
        out[i * 3 + 2] = rgb[i * 3 + 1];
    }
}

bool LoadMap(FileHandle& file, const BattleGraphicsPlan& plan) {
    using namespace battle_block;
    uint8_t* day = Block(kDayPalette);
    // A palette the file cannot give stays the one on the screen.
    if (const uint8_t* current = PaletteGetSource(platform::GetMainWindow()); current && current != day)
        std::memcpy(day, current, wgrp::kPaletteBytes);
    // Both areas are cleared first, because a reload would otherwise leave the previous map or
    // castle wherever a read falls short. A map that stays zero is then filled wholly by the
    // overview.
    std::memset(Block(kMapPicture), 0, wgrp::kScreenBytes);
    std::memset(Block(kCastle), 0, kBattleCastleBytes);
    bool whole = plan.slot < wgrp::kMapSlotCount;
    if (whole) {
        const uint32_t at = wgrp::kMapSlots + plan.slot * wgrp::kSlotBytes;
        uint8_t rgb[wgrp::kPaletteBytes];
        if (ReadInto(file, at, rgb, sizeof rgb)) {
            // The slot's palette sets all 256 entries, then the shared base palette replaces the
            // first 160 (480 bytes). Swapping the two steps would lose the base colours.
            ConvertPalette(rgb, day, 256);
            if (ReadInto(file, wgrp::kBasePalette, rgb, 480))
                ConvertPalette(rgb, day, 160);
            else
                whole = false;
        } else {
            whole = false;
        }
        // The read stands before the && so that it runs even when something has already failed;
        // the other reads are written the same way.
        whole = ReadInto(file, at + wgrp::kPaletteBytes, Block(kMapPicture), wgrp::kScreenBytes) && whole;
    }
    // Needs the finished day palette, so it comes after both palette reads.
    BattleMakeNightPalette(day, Block(kNightPalette));
    BattleOverlayMap(Block(kMapPicture), Block(kOverview));
    // Only sieges with a slot from 4 up have a castle picture; for other maps the castle area
    // stays zero, and that does not count as a failure.
    if (plan.siege && plan.slot >= 4 && plan.slot < wgrp::kMapSlotCount)
        whole =
            ReadInto(file, wgrp::kCastleBase + plan.slot * kBattleCastleBytes, Block(kCastle), kBattleCastleBytes) &&
            whole;
    return whole;
}

}  // namespace

const BattleEffectKind& BattleEffectKindOf(uint32_t kind) {
    // A kind beyond the table gets the last entry, so the reference is always valid.
    return kEffectKinds[std::min(kind, kBattleEffectKinds - 1)];
}

// Puts cell x in the middle of a window 40 cells wide (640 pixels at 16 a cell) and stops at the
// edges: 10 gives 0, 60 gives 40, 120 gives 88. Testing before subtracting avoids an unsigned
// wrap.
uint32_t BattleOverviewFirstX(uint32_t x) { return std::min(x > 20 ? x - 20 : 0, 88u); }
uint32_t BattleOverviewFirstY(uint32_t y) { return std::min(y > 15 ? y - 15 : 0, 34u); }

void BattleMakeNightPalette(const uint8_t* day, uint8_t* night) {
    std::memcpy(night, day, wgrp::kPaletteBytes);
    // Halves entries 160 to 245. The 160 base colours and the last ten entries look the same by
    // night as by day.
    for (uint32_t i = 160 * 3; i < 246 * 3; ++i) night[i] = uint8_t(day[i] >> 1);
}

void BattleOverlayMap(uint8_t* map, const uint8_t* overview) {
    // Colour 0 in the map is transparent and lets the overview show. The result is written into
    // the map itself, so another overview needs a freshly read map.
    for (uint32_t i = 0; i < wgrp::kScreenBytes; ++i)
        if (map[i] == 0) map[i] = overview[i];
}

int BattleLoadGraphicsFor(const BattleGraphicsPlan& plan) {
    using namespace battle_block;
    if (theBattleGraphics.Data() == nullptr || theBattleGraphics.Size() < kBytes) return 0;
    // Keep the palette on the screen for what the file cannot give.
    uint8_t current[wgrp::kPaletteBytes] = {};
    // The screen's palette may lie inside the block itself, so it is copied out before the block
    // is cleared. It is put back before the file is opened, which leaves usable palettes even if
    // the open fails.
    const uint8_t* source = PaletteGetSource(platform::GetMainWindow());
    if (source) std::memcpy(current, source, sizeof current);
    std::memset(theBattleGraphics.Data(), 0, kBytes);
    std::memcpy(Block(kDayPalette), current, sizeof current);
    BattleMakeNightPalette(current, Block(kNightPalette));
    FileHandle file;
    if (!file.Open(kBattleGraphicsFileName, FileHandle::READ)) return 0;
    bool whole = true;
    const uint32_t cx = BattleOverviewFirstX(plan.mapX), cy = BattleOverviewFirstY(plan.mapY);
    // Cuts a 640 by 480 window out of the wider overview row by row. It has to be in place before
    // LoadMap, which lays it under the map.
    for (uint32_t r = 0; r < 480; ++r)
        whole = ReadInto(file, wgrp::kOverview + (cy * 16 + r) * wgrp::kOverviewWidth + cx * 16,
                         Block(kOverview + r * 640), 640) &&
                whole;
    whole = LoadMap(file, plan) && whole;
    whole = ReadInto(file, wgrp::kSprites, Block(kSprites), kBattleSpriteAreaBytes) && whole;
    // Slots 0 and 1 hold the banners of the two sides. A set number of 20 or more skips the read,
    // leaves the slot zero and makes the load incomplete.
    for (uint32_t s = 0; s < 2; ++s)
        whole = plan.bannerSet[s] < 20 &&
                ReadInto(file, wgrp::kBanners + plan.bannerSet[s] * kBattleBannerSetBytes,
                         Block(kBanners + s * kBattleBannerSetBytes), kBattleBannerSetBytes) &&
                whole;
    // File sets 14 to 19 land in slots 2 to 7, the ones BattleBannerSlot picks for special units;
    // slot 3, for instance, holds set 15.
    whole = ReadInto(file, wgrp::kBanners + 14 * kBattleBannerSetBytes, Block(kBanners + 2 * kBattleBannerSetBytes),
                     6 * kBattleBannerSetBytes) &&
            whole;
    whole = ReadInto(file, wgrp::kMarkers, Block(kMarkers), kBattleMarkerBytes) && whole;
    whole = ReadInto(file, wgrp::kEffects, Block(kEffects), kBattleEffectBytes) && whole;
    whole = ReadInto(file, wgrp::kDigits, Block(kDigits), kBattleDigitBytes) && whole;
    whole = ReadInto(file, wgrp::kPanel, Block(kPanel), kBattlePanelBytes) && whole;
    return whole ? 1 : 0;
}

int BattleReloadMapGraphicsFor(const BattleGraphicsPlan& plan) {
    if (theBattleGraphics.Data() == nullptr || theBattleGraphics.Size() < battle_block::kBytes) return 0;
    FileHandle file;
    if (!file.Open(kBattleGraphicsFileName, FileHandle::READ)) return 0;
    // Replaces the palettes, the map picture and the castle; sprites, banners and panels stay as
    // loaded.
    return LoadMap(file, plan) ? 1 : 0;
}

int BattleReadPreparationPicture(uint32_t n, uint8_t* out) {
    // The caller's buffer must hold the palette followed by a full screen of pixels.
    uint8_t* palette = out;
    uint8_t* pixels = out + wgrp::kPaletteBytes;
    // If the screen already uses this very buffer as its palette, neither branch runs and the
    // colours stay in place.
    if (const uint8_t* current = PaletteGetSource(platform::GetMainWindow()); current && current != palette)
        std::memcpy(palette, current, wgrp::kPaletteBytes);
    else if (current == nullptr)
        std::memset(palette, 0, wgrp::kPaletteBytes);
    FileHandle file;
    // An index out of range keeps the file closed, and the offset computed below is then not used
    // for a read.
    bool whole = n < wgrp::kPreparationCount && file.Open(kBattleGraphicsFileName, FileHandle::READ);
    const uint32_t at = wgrp::kPreparation + n * wgrp::kSlotBytes;
    uint8_t rgb[wgrp::kPaletteBytes];
    if (whole && ReadInto(file, at, rgb, sizeof rgb)) {
        ConvertPalette(rgb, palette, 256);
        if (ReadInto(file, wgrp::kBasePalette, rgb, kBattlePreparationBaseEntries * 3))
            ConvertPalette(rgb, palette, kBattlePreparationBaseEntries);
        else
            whole = false;
    } else {
        whole = false;
    }
    // On failure the pixels are cleared rather than left half filled, while the palette keeps
    // whatever it has by then.
    if (!whole || !ReadInto(file, at + wgrp::kPaletteBytes, pixels, wgrp::kScreenBytes)) {
        std::memset(pixels, 0, wgrp::kScreenBytes);
        whole = false;
    }
    return whole ? 1 : 0;
}

BattleGraphicsPlan BattleGraphicsPlanFromRecords() {
    BattleGraphicsPlan plan;
    plan.siege = BattleIsSiege() != 0;
    const int32_t attacker = BattleGetSideArmy(0);
    // In a siege side 1's army number is a holding, and the map is centred there. With attacker 0,
    // or in the field, the position of army 0 is used.
    if (plan.siege && attacker != 0) {
        const uint32_t h = uint32_t(BattleGetSideArmy(1));
        plan.mapX = HoldingGetMapX(h);
        plan.mapY = HoldingGetMapY(h);
    } else {
        plan.mapX = ArmyGetX(0);
        plan.mapY = ArmyGetY(0);
    }
    // A siege adds the stage to the map set, so the same castle moves on to another slot as the
    // siege advances.
    plan.slot = BattleMapGetSet() + (plan.siege ? BattleMapGetStage() : 0);
    plan.bannerSet[0] = BattleClanBannerSet(0);
    plan.bannerSet[1] = BattleClanBannerSet(1);
    return plan;
}

void BattleLoadGraphics() { BattleLoadGraphicsFor(BattleGraphicsPlanFromRecords()); }

void BattleReloadMapGraphics() { BattleReloadMapGraphicsFor(BattleGraphicsPlanFromRecords()); }

uint32_t BattleBannerSetOfClan(uint32_t clan, uint32_t side, uint32_t freeMode) {
    // Clan 2 loses its own set in free mode and then falls through, like an unlisted clan, to set
    // 0 or 1 by side.
    for (const auto& b : kClanBanners)
        if (b.clan == clan && !(clan == 2 && freeMode)) return b.set;
    return side == 1 ? 1 : 0;
}

uint32_t BattleClanBannerSet(uint32_t side) {
    // The besieged side is a holding, so its clan comes from the owner instead of an army.
    const uint32_t clan = BattleIsSiege() && side == 1 ? HoldingGetOwnerClan(uint32_t(BattleGetSideArmy(1)))
                                                       : ArmyGetClan(uint32_t(BattleGetSideArmy(side)));
    return BattleBannerSetOfClan(clan, side, GameStateIsFreeMode());
}

uint32_t BattleBannerSlot(uint32_t unit) {
    const uint32_t general = BattleUnitGetGeneral(unit);
    // A unit whose general is 0 gets a slot of its own, chosen by the game mode, before the
    // personal banners and the side are looked at.
    if (general == 0) return GameStateIsFreeMode() ? 3 : 2;
    for (const auto& b : kPersonalBanners)
        if (b.person == general) return b.slot;
    return BattleUnitSide(unit) == 1 ? 1 : 0;
}

uint32_t BattleStepFrame(uint32_t step) {
    // Three frames make a four-step cycle, passing through the middle one on the way back: 0, 1,
    // 2, 1.
    constexpr uint32_t kFrames[4] = {0, 1, 2, 1};
    return kFrames[step % 4];
}

uint32_t BattleUnitSpriteOffset(uint32_t type, uint32_t command, uint32_t facing, uint32_t frame) {
    // Within a type the command unit's sprites come first and the others 61440 bytes later, four
    // facings of 15360 each. Type 1, not command, facing 2, frame 0 is 122880 + 61440 + 30720 =
    // 215040.
    return type * 122880 + (command ? 0 : 61440) + facing * 15360 + frame * kBattleSpriteBytes;
}

namespace {

uint32_t OwnFacing(uint32_t unit, uint32_t facing) {
    // A facing above 3 asks for the unit's own. If that is above 3 as well, 0 keeps the offset
    // inside the sprites.
    if (facing <= 3) return facing;
    const uint32_t own = BattleUnitGetFacing(unit);
    return own <= 3 ? own : 0;
}

}  // namespace

const uint8_t* BattleUnitSprite(uint32_t unit, uint32_t step, uint32_t facing) {
    // An invalid unit or a missing buffer gives null, which the caller has to expect. The type is
    // capped at 3 below, the last one with sprites.
    if (!BattleUnitValid(unit) || Block(0) == nullptr) return nullptr;
    const uint32_t type = std::min(BattleUnitGetType(unit), 3u);
    return Block(battle_block::kSprites + BattleUnitSpriteOffset(type, BattleUnitIsCommand(unit),
                                                                 OwnFacing(unit, facing), BattleStepFrame(step)));
}

const uint8_t* BattleBannerSprite(uint32_t unit, uint32_t step, uint32_t facing) {
    if (!BattleUnitValid(unit) || Block(0) == nullptr) return nullptr;
    // A banner set holds three frames for each facing, one facing after another.
    return Block(battle_block::kBanners + BattleBannerSlot(unit) * kBattleBannerSetBytes +
                 OwnFacing(unit, facing) * 3 * kBattleBannerBytes + BattleStepFrame(step) * kBattleBannerBytes);
}

const uint8_t* BattleMarkerSprite(uint32_t kind, uint32_t n) {
    if (Block(0) == nullptr) return nullptr;
    switch (kind) {
    case 0:
        // Kind 0 alternates between two pictures and kind 2 cycles through three, so n can be a
        // counter that keeps running. An unknown kind gets the first marker.
        return Block(battle_block::kMarkers + (n % 2 ? 1368 : 0));
    case 1:
        return Block(battle_block::kMarkers + 18096);
    case 2:
        return Block(battle_block::kMarkers + 2736 + n % 3 * kBattleSpriteBytes);
    default:
        return Block(battle_block::kMarkers);
    }
}

const uint8_t* BattleEffectFrame(uint32_t kind, uint32_t n) {
    if (Block(0) == nullptr) return nullptr;
    if (kind >= kBattleEffectKinds) return Block(battle_block::kEffects);
    const BattleEffectKind& k = kEffectKinds[kind];
    // The frame number wraps: kind 3 has 4 frames, so n = 5 shows frame 1, at 910904 + 48 * 48 =
    // 913208.
    return Block(battle_block::kEffects + k.offset + n % k.frames * uint32_t(k.width) * k.height);
}

const uint8_t* BattlePanelPiece(uint32_t kind, uint32_t n) {
    if (Block(0) == nullptr) return nullptr;
    if (kind >= 9) return Block(battle_block::kPanel);
    const PanelKind& k = kPanelKinds[kind];
    // n wraps over the pieces of its kind; a kind outside the table has already returned the start
    // of the panel.
    return Block(battle_block::kPanel + k.offset + n % k.pieces * k.bytes);
}

const uint8_t* BattleDigit(uint32_t style, uint32_t n) {
    if (Block(0) == nullptr) return nullptr;
    if (style > 2) return Block(battle_block::kDigits);
    // A style has ten digits of 96 bytes, and n is cut to its last digit: style 1 with n = 13 lies
    // at 960 + 288 = 1248.
    return Block(battle_block::kDigits + style * 960 + n % 10 * 96);
}

// Checks only where the access starts, so the caller must keep its own length within the block.
const uint8_t* BattleBlockAt(uint32_t offset) { return offset < battle_block::kBytes ? Block(offset) : nullptr; }
uint8_t* BattleBlockMutable(uint32_t offset) { return offset < battle_block::kBytes ? Block(offset) : nullptr; }
