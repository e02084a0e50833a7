// The map picture JAPAN.DAT on an arbitrary file: every view's window of
// tiles loads, a slot that could not be filled stays empty, and only whole
// tiles are recorded.
#include "fuzz/fuzz_support.h"
#include "shell/work_buffers.h"
#include "simulation/map_tile_cache.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::EnterScratchFolder();
    MapImageBuffer.Alloc(kMapTileSlots * kMapTileBytes);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzz::WriteFile(kMapPictureFile, data, size)) return 0;
    MapTileCacheReset();
    const uint32_t whole = uint32_t(size / kMapTileBytes);
    for (uint32_t y : {0u, 17u, 34u})
        for (uint32_t x : {0u, 45u, 88u}) {
            MapLoadVisibleTiles(x, y);
            for (uint32_t s = 0; s < kMapTileSlots; ++s) {
                const uint32_t t = MapTileSlotTile(s);
                fuzz::Check(t == kMapTileEmpty || t < whole, "a tile recorded that the file does not hold");
            }
        }
    return 0;
}
