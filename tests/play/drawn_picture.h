// Where the game drew one of its resident pictures (a yes/no box's marks) in
// a captured picture: every pixel of the picture in one colour per palette
// index, a different colour for each index, whatever the palette.
#pragma once

#include <optional>
#include <set>

#include "tests/play/drawn_place.h"
#include "tools/datakit/pictures.h"

// True when the picture stands with its top-left corner at (x, y).
inline bool PictureDrawnAt(const Rgb& shot, const datakit::Picture& picture, int x, int y) {
    const int w = int(picture.width), h = int(picture.height);
    if (x < 0 || y < 0 || x + w > shot.width || y + h > shot.height) return false;
    uint32_t colourOf[256];
    bool known[256] = {};
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const uint8_t index = picture.pixels[size_t(j) * size_t(w) + size_t(i)];
            const uint32_t colour = ColourAt(shot, x + i, y + j);
            if (!known[index]) {
                known[index] = true;
                colourOf[index] = colour;
            } else if (colourOf[index] != colour) {
                return false;
            }
        }
    std::set<uint32_t> colours;
    int indexes = 0;
    for (int index = 0; index < 256; ++index)
        if (known[index]) {
            ++indexes;
            colours.insert(colourOf[index]);
        }
    return int(colours.size()) == indexes;
}

// The first place, row by row, where the picture's top-left corner stands
// inside the rectangle (x, y, w, h); none when it is not drawn there.
inline std::optional<DrawnPlace> FindPicture(const Rgb& shot, const datakit::Picture& picture, int x, int y, int w,
                                             int h) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (PictureDrawnAt(shot, picture, i, j)) return DrawnPlace{i, j, int(picture.width)};
    return std::nullopt;
}

// The yes/no box by its yes mark (picture 44, at (8, 16) in the box): the
// box's top-left corner.
inline std::optional<DrawnPlace> FindYesNoBox(const Rgb& shot) {
    static const datakit::Picture yes = datakit::ResidentPictures()[44];
    std::optional<DrawnPlace> mark = FindPicture(shot, yes, 0, 0, shot.width, shot.height);
    if (!mark) return std::nullopt;
    return DrawnPlace{mark->x - 8, mark->y - 16, 80};
}
