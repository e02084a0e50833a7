// Pictures of the tavern's dice table.
#include "tools/datakit/pictures_tavern.h"

#include <algorithm>
#include <cstdlib>

#include "tools/datakit/palette_file.h"

namespace datakit {
namespace {

constexpr uint8_t kClear = 0;  // transparent in blit mode 4
constexpr int kDie = 32;

struct Image {
    Picture p;
    Image(int w, int h, uint8_t c) : p{uint32_t(w), uint32_t(h), std::vector<uint8_t>(size_t(w) * size_t(h), c)} {}
    void Put(int x, int y, uint8_t c) {
        if (x >= 0 && y >= 0 && x < int(p.width) && y < int(p.height)) p.pixels[size_t(y) * p.width + size_t(x)] = c;
    }
    void Fill(int x, int y, int w, int h, uint8_t c) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) Put(i, j, c);
    }
    void Frame(int x, int y, int w, int h, uint8_t c) {
        Fill(x, y, w, 1, c);
        Fill(x, y + h - 1, w, 1, c);
        Fill(x, y, 1, h, c);
        Fill(x + w - 1, y, 1, h, c);
    }
    void Disc(int cx, int cy, int r, uint8_t c) {
        for (int j = -r; j <= r; ++j)
            for (int i = -r; i <= r; ++i)
                if (i * i + j * j <= r * r) Put(cx + i, cy + j, c);
    }
};

// Scenery shade s (0 dark .. 181 light) of the room's palette.
uint8_t Shade(int s) { return uint8_t(colour::kSceneryFirst + std::min(std::max(s, 0), 181)); }

Picture Room() {
    Image room(640, 480, Shade(40));
    // Board floor: planks of slowly changing shade with dark seams.
    for (int y = 96; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const int plank = y / 24;
            room.Put(x, y, y % 24 == 0 ? Shade(20) : Shade(60 + (plank * 37 + x / 160 * 11) % 30));
        }
    // The back wall with its beams and a noren over the door.
    room.Fill(0, 0, 640, 96, Shade(110));
    for (int x = 0; x < 640; x += 80) room.Fill(x, 0, 8, 96, Shade(30));
    room.Fill(0, 88, 640, 8, Shade(30));
    room.Fill(272, 0, 96, 40, colour::kDarkBlue);
    for (int x = 296; x < 368; x += 24) room.Fill(x, 0, 2, 40, Shade(110));
    // Two paper lanterns.
    for (int cx : {120, 520}) {
        room.Fill(cx - 1, 0, 2, 40, Shade(20));
        room.Disc(cx, 56, 18, colour::kRed);
        room.Disc(cx, 56, 14, colour::kOrange);
        room.Fill(cx - 12, 38, 24, 3, Shade(20));
        room.Fill(cx - 12, 72, 24, 3, Shade(20));
    }
    // The gaming mat in the middle, where the dice fall.
    room.Fill(168, 112, 304, 224, Shade(20));
    room.Fill(172, 116, 296, 216, colour::kWhite);
    room.Fill(180, 124, 280, 200, Shade(150));
    room.Frame(180, 124, 280, 200, Shade(90));
    // The cup the dice are thrown from.
    room.Disc(214, 104, 20, Shade(10));
    room.Disc(214, 104, 16, Shade(45));
    // Cushions at the five seats.
    const int cushions[5][2] = {{280, 440}, {96, 400}, {96, 232}, {544, 232}, {544, 400}};
    for (const auto& c : cushions) room.Fill(c[0] - 32, c[1] - 12, 64, 24, colour::kDarkRed);
    return room.p;
}

Picture SeatPanel(int height) {
    Image panel(144, height, colour::kWhite);
    panel.Frame(0, 0, 144, height, colour::kBrown);
    panel.Frame(2, 2, 140, height - 4, colour::kBrown);
    for (int y = 28; y < height - 4; y += 24) panel.Fill(6, y, 132, 1, colour::kGrey);
    return panel.p;
}

// The pips of face f (0-5, faces 1-6) on a die of `size` at (x, y).
void Pips(Image& die, int x, int y, int size, int f) {
    const int a = x + size / 4, b = x + size / 2, c = x + 3 * size / 4;
    const int d = y + size / 4, e = y + size / 2, g = y + 3 * size / 4;
    const uint8_t ink = (f == 0 || f == 3) ? colour::kRed : colour::kBlack;
    const int r = f == 0 ? 3 : 2;
    auto pip = [&](int px, int py) { die.Disc(px, py, r, ink); };
    if (f % 2 == 0) pip(b, e);
    if (f >= 1) {
        pip(a, d);
        pip(c, g);
    }
    if (f >= 3) {
        pip(c, d);
        pip(a, g);
    }
    if (f == 5) {
        pip(a, e);
        pip(c, e);
    }
}

Picture Face(int die, int f) {
    Image img(kDie, kDie, kClear);
    const uint8_t body = die == 0 ? colour::kWhite : die == 1 ? colour::kCream : colour::kGrey;
    img.Fill(2, 3, 28, 28, colour::kDarkGrey);  // shadow
    img.Fill(1, 1, 28, 28, body);
    img.Frame(1, 1, 28, 28, colour::kBlack);
    Pips(img, 1, 1, 28, f);
    return img.p;
}

// A die in mid-air: a diamond turned by phase k with a blur of its pips.
Picture Tumbling(int k) {
    Image img(kDie, kDie, kClear);
    const int half = 12 + k;
    for (int j = -half; j <= half; ++j)
        for (int i = -half; i <= half; ++i)
            if (std::abs(i) + std::abs(j) * (k + 1) / 2 <= half) img.Put(16 + i, 16 + j, colour::kWhite);
    img.Disc(16, 16, 2, colour::kRed);
    img.Disc(16 - 6 + 2 * k, 16 - 4, 1, colour::kBlack);
    img.Disc(16 + 6 - 2 * k, 16 + 4, 1, colour::kBlack);
    return img.p;
}

}  // namespace

bool TavernPicture(int id, Picture* out) {
    if (id == 810)
        *out = Room();
    else if (id == 215 || id == 229)
        *out = SeatPanel(id == 215 ? 80 : 104);
    else if (id >= 641 && id <= 643)
        *out = Tumbling(id - 641);
    else if (id >= 644 && id <= 661)
        *out = Face((id - 644) / 6, (id - 644) % 6);
    else
        return false;
    return true;
}

}  // namespace datakit
