/*
 * Paints a country into one flat buffer of pixels and can save it as a PNG. The buffer starts as
 * sea; each land cell then gets its square and the strips towards its east and south neighbours,
 * and the holdings come last so that they lie over the ground. WriteMapPicture builds the country
 * from the seed and passes MapPicture's buffer on with the width and height it was built for.
 */
#include "tools/datakit/map_picture.h"

#include "platform/headless/png_writer.h"
#include "tools/datakit/country.h"

namespace datakit {
namespace {

constexpr uint32_t kRegionColours[8] = {
    0x7FB069, 0x9CC5A1, 0xE6C86E, 0xD9A05B, 0xE07A5F, 0xB5838D, 0x81B29A, 0xC9ADA7,
};
constexpr uint32_t kSeaColour = 0x2E5C8A;
constexpr uint32_t kRidgeColour = 0x5B4636;
constexpr uint32_t kCausewayColour = 0xF2E8CF;
constexpr uint32_t kClosedExitColour = 0x1A1A1A;
constexpr uint32_t kBorderColour = 0x4A4A4A;
constexpr uint32_t kKindColours[4] = {0xC0392B, 0xF1C40F, 0xFFFFFF, 0x8E44AD};  // castle, temple, town, manor

uint32_t Shade(uint32_t rgb, int percent) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        // The division drops fractions: at 105 percent a channel of 0xE6 (230) becomes 241. A
        // result above 255 is capped, or it would spill into the next channel.
        int c = static_cast<int>((rgb >> shift) & 0xFF) * percent / 100;
        out |= static_cast<uint32_t>(c > 255 ? 255 : c) << shift;
    }
    return out;
}

}  // namespace

std::vector<uint32_t> MapPicture(const Country& country) {
    constexpr int s = kMapPictureScale;
    const int width = static_cast<int>(kGridWidth) * s;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * kGridHeight * s, kSeaColour);
    auto fill = [&](int x0, int y0, int w, int h, uint32_t colour) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) pixels[static_cast<size_t>(y) * width + x] = colour;
    };
    for (uint32_t y = 0; y < kGridHeight; ++y) {
        for (uint32_t x = 0; x < kGridWidth; ++x) {
            uint32_t cell = GridIndex(x, y);
            if (!country.Land(cell)) continue;
            uint32_t p = country.province[cell];
            uint32_t colour = Shade(kRegionColours[country.region[p]], p % 2 ? 85 : 105);
            if (country.mountain[cell]) colour = kRidgeColour;
            if (country.strait[cell]) colour = kCausewayColour;
            const int px = static_cast<int>(x) * s, py = static_cast<int>(y) * s;
            fill(px, py, s, s, colour);
            // Province borders, and closed exits between two land cells.
            const struct {
                uint32_t nx, ny;
                uint8_t bit;
                int ex, ey, ew, eh;
            } sides[2] = {{x + 1, y, kExitEast, px + s - 1, py, 1, s}, {x, y + 1, kExitSouth, px, py + s - 1, s, 1}};
            // Looking only east and south visits each shared edge once. The strip lies in this
            // cell's own square, so painting the neighbour later does not cover it.
            for (const auto& side : sides) {
                if (side.nx >= kGridWidth || side.ny >= kGridHeight) continue;
                uint32_t n = GridIndex(side.nx, side.ny);
                if (!country.Land(n)) continue;
                // A closed exit takes precedence over a province border. Beside a mountain cell no
                // closed exit is drawn, but a border still is where the provinces differ.
                if (!(country.exits[cell] & side.bit) && !country.mountain[cell] && !country.mountain[n])
                    fill(side.ex, side.ey, side.ew, side.eh, kClosedExitColour);
                else if (country.province[n] != p)
                    fill(side.ex, side.ey, side.ew, side.eh, kBorderColour);
            }
        }
    }
    for (uint32_t h = 0; h < kCountryHoldings; ++h) {
        const int px = country.holding_x[h] * s, py = country.holding_y[h] * s;
        // At 8 pixels a cell this is a black 6 x 6 square with a 4 x 4 centre, leaving a one-pixel
        // rim where ground and edge strips still show.
        fill(px + 1, py + 1, s - 2, s - 2, 0x000000);
        fill(px + 2, py + 2, s - 4, s - 4, kKindColours[PlanOfHolding(h).kind]);
    }
    return pixels;
}

bool WriteMapPicture(const std::string& path, uint32_t seed, std::string* error) {
    std::vector<uint32_t> pixels = MapPicture(CountryOf(seed));
    if (platform::detail::WriteRgbPng(path, static_cast<int>(kGridWidth) * kMapPictureScale,
                                      static_cast<int>(kGridHeight) * kMapPictureScale, pixels))
        return true;
    if (error) *error = "cannot write " + path;
    return false;
}

}  // namespace datakit
