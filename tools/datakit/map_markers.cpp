#include "tools/datakit/map_markers.h"

#include <cstdlib>

namespace datakit {
namespace {

constexpr uint8_t kClear = 0;
constexpr uint8_t kInk = 10;  // black
// Holdings: own clan, another clan, hostile, town.
constexpr uint8_t kHoldingColours[4] = {16, 17, 14, 21};
// Armies: the party, same clan, related, non-hostile, hostile.
constexpr uint8_t kArmyColours[5] = {43, 16, 15, 17, 14};

Picture Make(int w, int h, const auto& paint) {
    Picture p{uint32_t(w), uint32_t(h), std::vector<uint8_t>(size_t(w) * size_t(h), kClear)};
    auto put = [&](int x, int y, uint8_t c) {
        if (x >= 0 && y >= 0 && x < w && y < h) p.pixels[size_t(y) * size_t(w) + size_t(x)] = c;
    };
    paint(put);
    return p;
}

// A small keep: an 8 x 8 square with a black rim.
Picture HoldingMarker(uint8_t colour) {
    return Make(8, 8, [&](auto put) {
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) put(x, y, (x == 0 || y == 0 || x == 7 || y == 7) ? kInk : colour);
    });
}

// Two crossed blades.
Picture ClashMarker() {
    return Make(8, 8, [](auto put) {
        for (int i = 0; i < 8; ++i) {
            put(i, i, 14);
            put(7 - i, i, 14);
        }
    });
}

// A banner on a pole, waving with the frame; the party a walking figure.
Picture ArmyMarker(int kind, int frame) {
    const uint8_t colour = kArmyColours[kind];
    if (kind == 0)
        return Make(24, 24, [&](auto put) {
            for (int y = 6; y < 10; ++y)
                for (int x = 10; x < 14; ++x) put(x, y, 33);  // head
            for (int y = 10; y < 17; ++y)
                for (int x = 9; x < 15; ++x) put(x, y, colour);
            const int step = frame - 1;  // legs apart, together, apart
            for (int y = 17; y < 21; ++y) {
                put(10 - step * (y - 17) / 2, y, kInk);
                put(13 + step * (y - 17) / 2, y, kInk);
            }
        });
    return Make(24, 24, [&](auto put) {
        for (int y = 3; y < 21; ++y) put(6, y, kInk);  // pole
        for (int y = 4; y < 12; ++y)
            for (int x = 7; x < 18; ++x) {
                const int wave = ((x + frame * 3) / 4) % 2;
                put(x, y + wave, (y == 4 || y == 11 || x == 17) ? kInk : colour);
            }
        for (int x = 4; x < 9; ++x) put(x, 21, kInk);
    });
}

}  // namespace

bool IsMapMarker(int id) {
    return (id >= kFirstHoldingMarker && id <= kLastHoldingMarker) || id == kClashMarker ||
           (id >= kFirstArmyMarker && id <= kLastArmyMarker);
}

Picture MapMarker(int id) {
    if (id >= kFirstHoldingMarker && id <= kLastHoldingMarker) {
        // 123 own clan, 124 other, 125 hostile, 126 town.
        return HoldingMarker(kHoldingColours[id - kFirstHoldingMarker]);
    }
    if (id == kClashMarker) return ClashMarker();
    const int n = id - kFirstArmyMarker;
    return ArmyMarker(n / 3, n % 3);
}

}  // namespace datakit
