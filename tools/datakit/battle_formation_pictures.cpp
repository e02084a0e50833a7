/*
 * Draws the fixed parts of the formation screen over a finished backdrop: boxes, labels and five
 * unit panels. The pixels are copied into a canvas, drawn on and copied back, so the caller's
 * buffer must hold 640 × 480 bytes and whatever lies between the boxes stays as it was.
 */
#include "tools/datakit/battle_formation_pictures.h"

#include <cstring>

#include "tools/datakit/battle_graphics_file.h"
#include "tools/datakit/canvas.h"

namespace datakit {
namespace {

namespace bc = battle_colour;

constexpr int kWidth = 640, kHeight = 480;
constexpr int kLabel = 59;  // the light green of the battle windows' labels

struct Layout : PictureCanvas {
    explicit Layout(const uint8_t* pixels) : PictureCanvas(kWidth, kHeight, 0) {
        std::memcpy(px.data(), pixels, px.size());
    }
    // Dark lacquer in a light rim, as the battle's panels.
    void Box(int x, int y, int w, int h) {
        Fill(x, y, w, h, bc::kPanelDark);
        Frame(x, y, w, h, bc::kOutline);
        Frame(x + 1, y + 1, w - 2, h - 2, bc::kPanelLight);
        // The far studs start 6 pixels in from the edge: 3 for the stud and 3 for the same margin
        // as the near side.
        for (int cx : {x + 3, x + w - 6})
            for (int cy : {y + 3, y + h - 6}) Fill(cx, cy, 3, 3, bc::kGold);
    }
};

// Where the screen's unit panels stand.
constexpr struct { int x, y; } kPanels[5] = {{32, 184}, {368, 4}, {368, 124}, {368, 244}, {368, 364}};

}  // namespace

void DrawFormationLayout(uint8_t* pixels) {
    Layout a(pixels);
    a.Box(24, 10, 328, 28);
    // Starts at row 34 while the box above runs to row 37, so the later box covers those four rows
    // where they overlap.
    a.Box(24, 34, 208, 132);
    const char* const values[6] = {"兵粮", "军资金", "士气", "训练度", "疲劳度", "大炮"};
    for (int i = 0; i < 6; ++i) a.Text(values[i], 40, 40 + 20 * i, 1, kLabel);
    a.Box(24, 330, 232, 68);
    const char* const rest[3] = {"士兵", "洋枪", "军马"};
    for (int i = 0; i < 3; ++i) a.Text(rest[i], 40, 336 + 20 * i, 1, kLabel);
    for (const auto& p : kPanels) {
        a.Box(p.x, p.y, 240, 112);
        a.Fill(p.x + 7, p.y + 7, 58, 58, bc::kOutline);
        a.Frame(p.x + 6, p.y + 6, 60, 60, bc::kPanelLight);
        a.Fill(p.x + 72, p.y + 21, 160, 1, bc::kPanel);
    }
    std::memcpy(pixels, a.px.data(), a.px.size());
}

}  // namespace datakit
