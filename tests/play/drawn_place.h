// Where the game drew a text in a captured picture, so that a scripted click
// lands on what the player would aim at.
#pragma once

#include <optional>
#include <string>

#include "tests/play/drawn_text.h"
#include "tests/play/free_game_script.h"

struct DrawnPlace {
    int x = 0, y = 0, width = 0;  // the top-left corner and the width of the line
    int CentreX() const { return x + width / 2; }
    int CentreY() const { return y + 8; }
};

// The first place, row by row, where the text is drawn with its top-left
// corner inside the rectangle (x, y, w, h); none when it is not there.
inline std::optional<DrawnPlace> FindDrawn(const Rgb& shot, const std::string& gbk, int x, int y, int w, int h) {
    const InkMask mask = InkOf(GlyphsOf(gbk));
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (TextDrawnAt(shot, mask, i, j)) return DrawnPlace{i, j, mask.width};
    return std::nullopt;
}

// A left click on the middle of a text found drawn.
inline std::string ClickOn(const DrawnPlace& place, int after = 800) {
    return free_game::Click(place.CentreX(), place.CentreY(), false, after);
}
