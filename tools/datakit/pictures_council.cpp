// Pictures of the clan council.
#include "tools/datakit/pictures_council.h"

#include "tools/datakit/canvas.h"

namespace datakit {
namespace {

constexpr uint8_t kClear = 0;  // transparent in blit mode 4
constexpr uint8_t kInk = 10;
constexpr uint8_t kPaper = 17;
constexpr uint8_t kEdge = 44;
constexpr uint8_t kFace = 150;
constexpr uint8_t kLight = 216;
constexpr int kTile = 16;
constexpr int kOpinionPicture = 216;

// The tile's piece of a balloon frame: col 0-2 (left, inside, right), row
// 0-3 (top, two text rows, bottom); the frame runs 3 pixels in from the
// tile's outer sides.
PictureCanvas FrameTile(int col, int row) {
    PictureCanvas c(kTile, kTile, kPaper);
    const bool left = col == 0, right = col == 2, top = row == 0, bottom = row == 3;
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            const bool outX = (left && x < 3) || (right && x > 12);
            const bool outY = (top && y < 3) || (bottom && y > 12);
            if (outX || outY) c.Put(x, y, kClear);
        }
    if (left) c.Fill(3, top ? 3 : 0, 1, kTile, kEdge);
    if (right) c.Fill(12, top ? 3 : 0, 1, kTile, kEdge);
    if (top) c.Fill(left ? 3 : 0, 3, right ? 13 : kTile, 1, kEdge);
    if (bottom) c.Fill(left ? 3 : 0, 12, right ? 13 : kTile, 1, kEdge);
    // Rounded corners.
    if ((left || right) && (top || bottom)) {
        const int cx = left ? 3 : 12, cy = top ? 3 : 12;
        c.Put(cx, cy, kClear);
        c.Put(cx + (left ? 1 : -1), cy + (top ? 1 : -1), kEdge);
    }
    return c;
}

// A bottom tile with the tail under the frame, slanting toward the speaker
// on the left or the right.
PictureCanvas TailTile(bool towardLeft) {
    PictureCanvas c = FrameTile(1, 3);
    auto put = [&](int x, int y, uint8_t colour) { c.Put(towardLeft ? x : kTile - 1 - x, y, colour); };
    for (int x = 5; x <= 9; ++x) put(x, 12, kPaper);
    for (int d = 1; d <= 3; ++d) {
        const int from = 4 - d, to = 10 - 3 * d;
        for (int x = from; x <= to; ++x) put(x, 12 + d, kPaper);
        put(from, 12 + d, kEdge);
        put(to, 12 + d, kEdge);
    }
    return c;
}

}  // namespace

void AddBalloonTiles(std::vector<Picture>& out) {
    // 99-101 top, 102-104 text row, 105-107 bottom, 108 left tail, 109 a
    // text row again, 110 right tail.
    for (int row : {0, 1, 3})
        for (int col = 0; col < 3; ++col) out.push_back(FrameTile(col, row).Done());
    out.push_back(TailTile(true).Done());
    out.push_back(FrameTile(1, 1).Done());
    out.push_back(TailTile(false).Done());
}

bool CouncilPicture(int id, Picture* out) {
    if (id != kOpinionPicture) return false;
    PictureCanvas c(80, 64, kFace);
    c.Frame(0, 0, 80, 64, kEdge);
    c.Frame(1, 1, 78, 62, kLight);
    c.Fill(4, 4, 72, 20, kPaper);
    c.Frame(4, 4, 72, 20, kEdge);
    c.Fill(32, 28, 44, 24, kPaper);
    c.Frame(32, 28, 44, 24, kEdge);
    // A small scroll beside the total.
    c.Fill(8, 30, 16, 20, kPaper);
    for (int y = 34; y < 48; y += 4) c.Fill(11, y, 10, 1, kInk);
    *out = c.Done();
    return true;
}

}  // namespace datakit
