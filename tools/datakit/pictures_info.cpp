// Pictures of the information screens.
#include "tools/datakit/pictures_info.h"

#include "tools/datakit/palette_file.h"

namespace datakit {
namespace {

void Fill(Picture& p, int x, int y, int w, int h, uint8_t c) {
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col) p.pixels[size_t(row) * p.width + size_t(col)] = c;
}

void Frame(Picture& p, int x, int y, int w, int h, uint8_t c) {
    Fill(p, x, y, w, 1, c);
    Fill(p, x, y + h - 1, w, 1, c);
    Fill(p, x, y, 1, h, c);
    Fill(p, x + w - 1, y, 1, h, c);
}

}  // namespace

Picture CastlePagePicture() {
    constexpr int kSize = 360;
    Picture p{kSize, kSize, std::vector<uint8_t>(size_t(kSize) * kSize, colour::kWhite)};
    Frame(p, 0, 0, kSize, kSize, colour::kBrown);
    Frame(p, 2, 2, kSize - 4, kSize - 4, colour::kBrown);
    // The header, the lord and deputy, the values in two columns, the places.
    Fill(p, 4, 46, kSize - 8, 1, colour::kGrey);
    Fill(p, 4, 122, kSize - 8, 1, colour::kGrey);
    Fill(p, 4, 290, kSize - 8, 1, colour::kGrey);
    Fill(p, 184, 124, 1, 164, colour::kGrey);
    Frame(p, 8, 48, 64, 72, colour::kDarkGrey);
    Frame(p, 192, 48, 64, 72, colour::kDarkGrey);
    for (int row = 0; row < 8; ++row) Fill(p, 8, 143 + 20 * row, kSize - 16, 1, colour::kGrey);
    return p;
}

}  // namespace datakit
