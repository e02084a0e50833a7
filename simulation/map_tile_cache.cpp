/*
 * Holds the 30 map tiles around the view in memory and draws them. MapDrawTiles turns the view's
 * cell and pixel offset into a window origin, has MapLoadVisibleTiles make that window resident,
 * then blits it entry by entry. gSlotTile tells which tile a slot holds and gWindowSlot which slot
 * a window entry uses, so tiles still in view after a scroll are not read again.
 */
#include "simulation/map_tile_cache.h"

#include <algorithm>

#include "engine/file_handle.h"
#include "engine/surface.h"
#include "shell/work_buffers.h"

namespace {

constexpr uint32_t kWindowEntries = kMapTileWindowColumns * kMapTileWindowRows;
constexpr uint32_t kLastColumn = 10;  // 16 columns - 6
constexpr uint32_t kLastRow = 3;      // 8 rows - 5

uint8_t gSlotTile[kMapTileSlots] = {
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
};
uint8_t gWindowSlot[kWindowEntries] = {};
uint32_t gReads = 0;

uint8_t* SlotPixels(uint32_t slot) {
    // Null until the buffer has room for all 30 slots; loading then fails and drawing skips the
    // entry.
    if (slot >= kMapTileSlots || MapImageBuffer.Size() < kMapTileSlots * kMapTileBytes) return nullptr;
    return MapImageBuffer.At(slot * kMapTileBytes);
}

}  // namespace

void MapTileCacheReset() {
    std::fill(std::begin(gSlotTile), std::end(gSlotTile), kMapTileEmpty);
    std::fill(std::begin(gWindowSlot), std::end(gWindowSlot), 0);
}

// Clamped so that the window fits in the 16 x 8 tile picture: cell (100, 40) gives column 10, row
// 3, tile 58, and the last tile is 58 + 5 + 64 = 127.
uint32_t MapTileFirstOfWindow(uint32_t x, uint32_t y) {
    return std::min(x / 8, kLastColumn) + 16 * std::min(y / 8, kLastRow);
}

uint32_t MapLoadTile(uint32_t n, uint32_t slot) {
    uint8_t* pixels = SlotPixels(slot);
    if (pixels == nullptr || n >= 128) return 0;
    FileHandle file;
    if (!file.Open(kMapPictureFile, FileHandle::READ)) return 0;
    const int read = file.ReadAt(n * kMapTileBytes, pixels, kMapTileBytes);
    file.Close();
    ++gReads;
    return read == static_cast<int>(kMapTileBytes) ? 1 : 0;
}

void MapLoadVisibleTiles(uint32_t x, uint32_t y) {
    const uint32_t first = MapTileFirstOfWindow(x, y);
    bool used[kMapTileSlots] = {};
    bool missing[kWindowEntries] = {};
    uint32_t tiles[kWindowEntries];
    for (uint32_t e = 0; e < kWindowEntries; ++e) {
        tiles[e] = first + e % kMapTileWindowColumns + 16 * (e / kMapTileWindowColumns);
        missing[e] = true;
        for (uint32_t s = 0; s < kMapTileSlots; ++s)
            if (gSlotTile[s] == tiles[e]) {
                gWindowSlot[e] = static_cast<uint8_t>(s);
                missing[e] = false;
            }
        // Resident tiles are claimed before any slot is refilled; loading in this pass could
        // overwrite a tile that a later entry needs.
        if (!missing[e]) used[gWindowSlot[e]] = true;
    }
    // Free slots are taken in turn, the search going on from where it last
    // stopped; it never wraps onto the slots it has passed, which the window
    // holds (30 entries, 30 slots: a free one is always ahead).
    uint32_t next = 0;
    for (uint32_t e = 0; e < kWindowEntries; ++e) {
        if (!missing[e]) continue;
        while (next < kMapTileSlots && used[next]) ++next;
        if (next >= kMapTileSlots) break;
        used[next] = true;
        gWindowSlot[e] = static_cast<uint8_t>(next);
        // A failed read leaves the slot marked empty, so the next call tries the tile again.
        gSlotTile[next] = MapLoadTile(tiles[e], next) ? static_cast<uint8_t>(tiles[e]) : kMapTileEmpty;
    }
}

MapTileOrigin MapTileOriginFor(uint32_t x, uint32_t y, int ox, int oy) {
    MapTileOrigin o{x, y, -16 * static_cast<int>(x % 8) + ox, -16 * static_cast<int>(y % 8) + oy};
    // Past the clamp the window starts one tile before the view's own. At x = 90 it starts at cell
    // 80, so px is -32 - 128 = -160. One shift covers x up to 95 and y up to 39.
    if (x >= 88) o.px -= 128;
    if (y >= 32) o.py -= 128;
    // An offset that would open a gap at the left edge moves the window one tile back: x = 16 with
    // ox = 5 becomes x = 8 and px = -123.
    if (o.px > 0) {
        o.x = x >= 8 ? x - 8 : 0;
        o.px -= 128;
    }
    if (o.py > 0) {
        o.y = y >= 8 ? y - 8 : 0;
        o.py -= 128;
    }
    return o;
}

void MapDrawTiles(Surface& surface, uint32_t x, uint32_t y, int ox, int oy) {
    const MapTileOrigin o = MapTileOriginFor(x, y, ox, oy);
    MapLoadVisibleTiles(o.x, o.y);
    for (uint32_t e = 0; e < kWindowEntries; ++e) {
        const uint8_t* pixels = SlotPixels(gWindowSlot[e]);
        if (pixels == nullptr) continue;
        surface.Blit(o.px + 128 * static_cast<int>(e % kMapTileWindowColumns),
                     o.py + 128 * static_cast<int>(e / kMapTileWindowColumns), 128, 128, pixels);
    }
}

uint32_t MapTileSlotTile(uint32_t slot) { return slot < kMapTileSlots ? gSlotTile[slot] : kMapTileEmpty; }
uint32_t MapTileWindowSlot(uint32_t entry) { return entry < kWindowEntries ? gWindowSlot[entry] : 0; }
const uint8_t* MapTileSlotPixels(uint32_t slot) { return SlotPixels(slot); }
uint32_t MapTileReads() { return gReads; }
