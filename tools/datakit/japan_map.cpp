/*
 * Paints the whole map into one flat picture in memory, then cuts it into tiles, so the drawing
 * code can work in plain x and y. Each grid cell becomes a square of kMapCellPixels, painted from
 * the country's land, province, strait, mountain and exit data. Later strokes overwrite earlier
 * ones: ground first, then the edge lines, then the holdings.
 */
#include "tools/datakit/japan_map.h"

#include "tools/datakit/country.h"

namespace datakit {
namespace {

// The land shade of a province: two neighbouring bands of the scenery ramp
// per region, so provinces and regions read apart.
uint8_t LandShade(const Country& country, uint32_t province) {
    // The result runs from 150 to 210: region 3 with province 7 gives 150 + 24 + 4 = 178. Regions
    // eight apart share a shade.
    return static_cast<uint8_t>(150 + 8 * (country.region[province] % 8) + (province % 2 ? 4 : 0));
}

}  // namespace

std::vector<uint8_t> BuildJapanMap(const Country& country) {
    // The row length comes from the tiles, so kGridWidth * kMapCellPixels must not exceed it, or
    // put would run on into the next row.
    constexpr uint32_t width = kMapTileColumns * kMapTileSide;  // 2,048
    std::vector<uint8_t> picture(static_cast<size_t>(width) * kGridHeight * kMapCellPixels, kMapSea);
    auto put = [&](uint32_t x, uint32_t y, uint8_t c) { picture[static_cast<size_t>(y) * width + x] = c; };
    // Takes signed coordinates: cx - 1 at column 0 wraps as unsigned and arrives here as -1, which
    // counts as no land.
    auto land = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < int(kGridWidth) && y < int(kGridHeight) && country.Land(GridIndex(x, y));
    };
    for (uint32_t cy = 0; cy < kGridHeight; ++cy) {
        for (uint32_t cx = 0; cx < kGridWidth; ++cx) {
            const uint32_t cell = GridIndex(cx, cy);
            const uint32_t px = cx * kMapCellPixels, py = cy * kMapCellPixels;
            if (!country.Land(cell)) {
                // Shallows along a coast.
                bool coast = land(cx - 1, cy) || land(cx + 1, cy) || land(cx, cy - 1) || land(cx, cy + 1);
                if (coast)
                    for (uint32_t y = 0; y < kMapCellPixels; ++y)
                        for (uint32_t x = 0; x < kMapCellPixels; ++x)
                            if ((x + y) % 4 == 0) put(px + x, py + y, kMapShallows);
                continue;
            }
            const uint32_t p = country.province[cell];
            uint8_t shade = LandShade(country, p);
            // A strait cell counts as land here, but loses its province shade; a mountain would
            // still cover it below.
            if (country.strait[cell]) shade = kMapCauseway;
            for (uint32_t y = 0; y < kMapCellPixels; ++y)
                for (uint32_t x = 0; x < kMapCellPixels; ++x) {
                    uint8_t c = shade;
                    if (country.mountain[cell]) c = ((x + 2 * y) % 6 < 3) ? kMapRidge : uint8_t(kMapRidge + 12);
                    put(px + x, py + y, c);
                }
            // East and south edges: a province border, or a closed way between two land cells.
            const struct {
                uint32_t nx, ny;
                uint8_t bit;
                bool vertical;
            } sides[2] = {{cx + 1, cy, kExitEast, true}, {cx, cy + 1, kExitSouth, false}};
            // Looking only east and south meets each pair of neighbours once. The line lies in
            // this cell's own last column or row, so painting the next cell does not cover it. A
            // closed way wins over a border; beside a mountain only the border can show.
            for (const auto& side : sides) {
                if (!land(side.nx, side.ny)) continue;
                const uint32_t n = GridIndex(side.nx, side.ny);
                uint8_t c = 0;
                if (!(country.exits[cell] & side.bit) && !country.mountain[cell] && !country.mountain[n])
                    c = kMapClosed;
                else if (country.province[n] != p)
                    c = kMapBorder;
                if (c == 0) continue;
                for (uint32_t i = 0; i < kMapCellPixels; ++i)
                    side.vertical ? put(px + kMapCellPixels - 1, py + i, c) : put(px + i, py + kMapCellPixels - 1, c);
            }
        }
    }
    // The grounds of the holdings (their markers are drawn over them).
    for (uint32_t h = 0; h < kCountryHoldings; ++h) {
        const uint32_t px = country.holding_x[h] * kMapCellPixels, py = country.holding_y[h] * kMapCellPixels;
        // The margin of two pixels keeps the edge lines of the cell visible.
        for (uint32_t y = 2; y < kMapCellPixels - 2; ++y)
            for (uint32_t x = 2; x < kMapCellPixels - 2; ++x) put(px + x, py + y, kMapHoldingGround);
    }
    // Cut the picture into tiles.
    std::vector<uint8_t> file(static_cast<size_t>(kMapTileCount) * kMapTileBytes);
    for (uint32_t t = 0; t < kMapTileCount; ++t) {
        // Tile 17, for example, is column 1 of row 1 and starts at pixel (128, 128).
        const uint32_t tx = (t % kMapTileColumns) * kMapTileSide, ty = (t / kMapTileColumns) * kMapTileSide;
        for (uint32_t y = 0; y < kMapTileSide; ++y)
            for (uint32_t x = 0; x < kMapTileSide; ++x)
                file[static_cast<size_t>(t) * kMapTileBytes + y * kMapTileSide + x] =
                    picture[static_cast<size_t>(ty + y) * width + tx + x];
    }
    return file;
}

}  // namespace datakit
