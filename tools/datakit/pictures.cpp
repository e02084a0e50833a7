#include "tools/datakit/pictures.h"

#include <algorithm>
#include <cstdlib>

#include "tools/datakit/data_set.h"
#include "tools/datakit/map_markers.h"
#include "tools/datakit/pictures_battle.h"
#include "tools/datakit/pictures_council.h"
#include "tools/datakit/pictures_info.h"
#include "tools/datakit/pictures_items.h"
#include "tools/datakit/pictures_lessons.h"
#include "tools/datakit/pictures_scenario.h"
#include "tools/datakit/pictures_scenes.h"
#include "tools/datakit/pictures_tavern.h"
#include "tools/datakit/pictures_town.h"
#include "tools/datakit/pictures_town_views.h"

namespace datakit {
namespace {

// Colours of the stand-in pictures: the greys of the stand-in palette, and
// its dark ground (10) and light text colour (17).
constexpr uint8_t kClear = 0;  // transparent in blit mode 4
constexpr uint8_t kGround = 10;
constexpr uint8_t kWhite = 17;
constexpr uint8_t kLight = 216;
constexpr uint8_t kFace = 150;
constexpr uint8_t kShade = 88;
constexpr uint8_t kInset = 190;  // light enough for black (10) text
constexpr uint8_t kDark = 44;
constexpr uint8_t kPressedFace = 112;

constexpr int kFirstCached = 202;
constexpr int kLastPicture = 842;

// 3 × 5 digits, one row a byte, bit 2 leftmost.
const uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

struct Canvas {
    int w;
    int h;
    std::vector<uint8_t> px;

    Canvas(int width, int height, uint8_t colour) : w(width), h(height), px(size_t(width) * size_t(height), colour) {}

    void Put(int x, int y, uint8_t c) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[size_t(y) * size_t(w) + size_t(x)] = c;
    }
    void Fill(int x, int y, int fw, int fh, uint8_t c) {
        for (int j = y; j < y + fh; ++j)
            for (int i = x; i < x + fw; ++i) Put(i, j, c);
    }
    // A raised (or, swapping the colours, sunken) edge of one pixel.
    void Bevel(int x, int y, int bw, int bh, uint8_t light, uint8_t dark) {
        Fill(x, y, bw, 1, light);
        Fill(x, y, 1, bh, light);
        Fill(x, y + bh - 1, bw, 1, dark);
        Fill(x + bw - 1, y, 1, bh, dark);
    }
    void Outline(int x, int y, int bw, int bh, uint8_t c) { Bevel(x, y, bw, bh, c, c); }
    // The number's digits, `scale` pixels a dot, centred on (cx, cy).
    void Number(int n, int cx, int cy, int scale, uint8_t c) {
        std::string text = std::to_string(n);
        int tw = int(text.size()) * 4 * scale - scale;
        int x0 = cx - tw / 2;
        int y0 = cy - 5 * scale / 2;
        for (size_t k = 0; k < text.size(); ++k)
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (kDigits[text[k] - '0'][row] & (4 >> col))
                        Fill(x0 + int(k) * 4 * scale + col * scale, y0 + row * scale, scale, scale, c);
    }
    // A triangle pointing in direction d (0 up, 1 down, 2 left, 3 right).
    void Arrow(int cx, int cy, int size, int d, uint8_t c) {
        for (int i = 0; i < size; ++i)
            for (int j = -i; j <= i; ++j) {
                int a = (d == 1 || d == 3) ? size - 1 - i : i;
                int u = d < 2 ? cx + j : cx - size / 2 + a;
                int v = d < 2 ? cy - size / 2 + a : cy + j;
                Put(u, v, c);
            }
    }
    Picture Cut(int x, int y, int cw, int ch) const {
        Picture p{uint32_t(cw), uint32_t(ch), {}};
        p.pixels.reserve(size_t(cw) * size_t(ch));
        for (int j = y; j < y + ch; ++j)
            for (int i = x; i < x + cw; ++i) p.pixels.push_back(px[size_t(j) * size_t(w) + size_t(i)]);
        return p;
    }
    Picture Whole() const { return Picture{uint32_t(w), uint32_t(h), px}; }
};

// A raised panel with a dark outline, a light inner edge and a face.
Canvas Panel(int w, int h, uint8_t face, bool sunken) {
    Canvas c(w, h, face);
    c.Outline(0, 0, w, h, kDark);
    if (sunken)
        c.Bevel(1, 1, w - 2, h - 2, kShade, kLight);
    else
        c.Bevel(1, 1, w - 2, h - 2, kLight, kShade);
    return c;
}

// The nine tiles of a frame (left to right, top to bottom).
void NineSlice(std::vector<Picture>& out, const Canvas& frame, int tw, int th) {
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) out.push_back(frame.Cut(col * tw, row * th, tw, th));
}

// Left cap, middle and right cap of a bar, 8 pixels each.
void BarPieces(std::vector<Picture>& out, const Canvas& bar) {
    for (int piece = 0; piece < 3; ++piece) out.push_back(bar.Cut(piece * 8, 0, 8, bar.h));
}

Canvas Bar(int h, uint8_t face, bool pressed, bool rounded) {
    Canvas c = Panel(24, h, pressed ? kPressedFace : face, pressed);
    if (rounded) {
        for (int y : {0, h - 1}) {
            c.Put(0, y, kClear);
            c.Put(23, y, kClear);
        }
    }
    return c;
}

Canvas Button(int w, int h, bool pressed) { return Panel(w, h, pressed ? kPressedFace : kFace, pressed); }

Canvas ArrowButton(int d, bool pressed) {
    Canvas c = Button(16, 16, pressed);
    c.Arrow(8 + (pressed ? 1 : 0), 8 + (pressed ? 1 : 0), 5, d, kDark);
    return c;
}

Canvas Numbered(int w, int h, int id, uint8_t face) {
    Canvas c = Panel(w, h, face, false);
    int scale = std::max(1, std::min(w / 16, h / 8));
    c.Number(id, w / 2, h / 2, scale, kWhite);
    return c;
}

// A yes (ring) or no (cross) button, 32 × 32.
Canvas YesNoButton(bool yes, bool pressed) {
    Canvas c = Button(32, 32, pressed);
    int o = pressed ? 1 : 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            int dx = x - 16 - o;
            int dy = y - 16 - o;
            bool on = yes ? std::abs(dx * dx + dy * dy - 81) <= 18
                          : (std::abs(dx - dy) <= 1 || std::abs(dx + dy) <= 1) && std::abs(dx) <= 8;
            if (on) c.Put(x, y, yes ? kWhite : kDark);
        }
    return c;
}

Canvas DigitButton(int d, bool pressed) {
    Canvas c = Button(24, 24, pressed);
    c.Number(d, 12 + (pressed ? 1 : 0), 12 + (pressed ? 1 : 0), 3, pressed ? kWhite : kDark);
    return c;
}

// Sizes of the cached pictures the screens draw full screen; the rest are
// small numbered cards.
bool IsFullScreen(int id) {
    static const int kFull[] = {217, 221, 222, 223, 226, 769, 770, 835};
    if (std::find(std::begin(kFull), std::end(kFull), id) != std::end(kFull)) return true;
    return (id >= 771 && id <= 788) || id >= 792;
}

}  // namespace

Picture SolidPicture(uint32_t width, uint32_t height, uint8_t colour) {
    return Picture{width, height, std::vector<uint8_t>(size_t(width) * height, colour)};
}

std::vector<uint8_t> BuildPictureArchive(const std::vector<Picture>& pictures) {
    std::vector<uint8_t> out;
    auto put = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    put(uint32_t(pictures.size()));
    uint32_t offset = 0;
    for (const Picture& p : pictures) {
        put(offset);
        put(uint32_t(p.pixels.size()));
        put(p.width);
        put(p.height);
        offset += uint32_t(p.pixels.size());
    }
    for (const Picture& p : pictures) out.insert(out.end(), p.pixels.begin(), p.pixels.end());
    return out;
}

std::vector<Picture> ResidentPictures() {
    std::vector<Picture> out;
    NineSlice(out, Panel(24, 24, kFace, false), 8, 8);  // 0-8 panel
    for (int kind = 0; kind < 3; ++kind)                // 9-26 skinned buttons, kinds 0, 2, 3
        for (int piece = 0; piece < 3; ++piece)
            for (bool pressed : {false, true})
                out.push_back(Bar(24, uint8_t(kFace - 20 * kind), pressed, kind == 2).Cut(piece * 8, 0, 8, 24));
    for (int d : {2, 3, 0, 1})  // 27-34 arrows: left, right, up, down; released, pressed
        for (bool pressed : {false, true}) out.push_back(ArrowButton(d, pressed).Whole());
    Canvas hThumb = Button(24, 16, false);  // 35-37 horizontal thumb
    BarPieces(out, hThumb);
    Canvas vThumb = Button(16, 24, false);  // 38-40 vertical thumb
    for (int piece = 0; piece < 3; ++piece) out.push_back(vThumb.Cut(0, piece * 8, 16, 8));
    Canvas track(16, 16, kShade);  // 41 horizontal, 42 vertical track tiles
    for (int i = 0; i < 16; ++i) track.Put(i, i, kDark);
    out.push_back(track.Cut(0, 0, 8, 16));
    out.push_back(track.Cut(0, 0, 16, 8));
    out.push_back(Panel(80, 56, kFace, false).Whole());  // 43 yes/no body
    for (bool yes : {true, false})                       // 44-47 yes and no
        for (bool pressed : {false, true}) out.push_back(YesNoButton(yes, pressed).Whole());
    NineSlice(out, Panel(24, 60, kInset, true), 8, 20);  // 48-56 inset frame
    BarPieces(out, Bar(20, kLight, false, true));        // 57-59 highlight bar
    for (uint8_t face : {kFace, uint8_t(kShade + 20)})   // 60-71 text bars, two styles
        for (bool pressed : {false, true}) BarPieces(out, Bar(24, face, pressed, true));
    Canvas entry = Panel(240, 160, kFace, false);  // 72 number entry body
    entry.Fill(8, 48, 144, 16, kGround);
    out.push_back(entry.Whole());
    for (int piece = 0; piece < 3; ++piece)  // 73-78 skinned button kind 1
        for (bool pressed : {false, true}) out.push_back(Bar(24, kLight, pressed, true).Cut(piece * 8, 0, 8, 24));
    for (bool pressed : {false, true})  // 79-98 digit keys
        for (int d = 0; d < 10; ++d) out.push_back(DigitButton(d, pressed).Whole());
    AddBalloonTiles(out);  // 99-110 speech balloon tiles
    out.push_back(Numbered(16, 16, 111, kFace).Whole());
    out.push_back(Panel(512, 96, kGround, false).Whole());  // 112 narration frame
    out.push_back(Panel(512, 96, kGround, true).Whole());   // 113 dialogue frame
    for (int i = 0; i < 9; ++i) {                           // 114-122 page cursor
        Canvas c(32, 48, kClear);
        c.Arrow(16, 12 + (i % 5) * 4, 7, 1, uint8_t(kLight - i * 8));
        out.push_back(c.Whole());
    }
    for (int id = 123; id <= 126; ++id)
        out.push_back(IsMapMarker(id) ? MapMarker(id) : Numbered(56, 56, id, kFace).Whole());
    out.push_back(TownFramePicture(127));  // the leave mark
    // 128-163: the skill and formation icons, drawn 16 pixels apart.
    for (int id = 128; id <= 179; ++id)
        out.push_back(IsMapMarker(id) ? MapMarker(id)
                      : id <= 163     ? SkillMarkPicture(id)
                                      : Numbered(24, 16, id, kFace).Whole());
    for (int id = 180; id <= 189; ++id) out.push_back(TownFramePicture(id));  // status bar, system buttons
    for (int id = 190; id <= 201; ++id) out.push_back(FactionPiePicture(id));
    return out;
}

Picture CachedPicture(int id) {
    if (Picture item; ItemPicture(id, &item)) return item;
    if (Picture town; TownViewPicture(id, &town)) return town;
    if (Picture p; LessonPicture(id, &p)) return p;
    if (Picture p; TavernPicture(id, &p)) return p;
    if (Picture p; CouncilPicture(id, &p)) return p;
    if (Picture p; ScenarioPicture(id, &p)) return p;
    if (Picture p; BattlePanelPicture(id, &p)) return p;
    // The bodies of the settings window (240 x 232) and of the music room
    // (392 x 232), plain panels under their texts.
    if (id == 203 || id == 204) return Panel(id == 203 ? 240 : 392, 232, kFace, false).Whole();
    if (id == 206) return CastlePagePicture();
    if (Picture p; InfoPicture(id, &p)) return p;
    if (id == 769) return TitlePicture();
    if (id == 770) return GameMenuPicture();
    if (id == 835) return ClosingPicture();
    if (Picture town; TownPicture(id, &town)) return town;
    if (!IsFullScreen(id)) return Numbered(96, 64, id, uint8_t(90 + id % 7 * 12)).Whole();
    Canvas c(640, 480, kGround);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) c.Put(x, y, uint8_t(24 + (x / 40 + y / 40 + id) % 6 * 8));
    c.Fill(192, 176, 256, 128, kShade);
    c.Outline(192, 176, 256, 128, kLight);
    c.Number(id, 320, 240, 12, kWhite);
    return c.Whole();
}

// The file has its fixed size: the bytes no picture takes are left at its end.
std::vector<uint8_t> BuildKeepPictureFile() {
    std::vector<uint8_t> bytes = BuildPictureArchive(ResidentPictures());
    bytes.resize(4 + 16 * 202 + kKeepPixelBytes, 0);
    return bytes;
}

std::vector<uint8_t> BuildCachedPictureFile() {
    std::vector<Picture> pictures;
    for (int id = kFirstCached; id <= kLastPicture; ++id) pictures.push_back(CachedPicture(id));
    return BuildPictureArchive(pictures);
}

bool WritePictureArchives(const std::string& dir, std::string* error) {
    return WriteFileBytes(dir, "KEEPGRP.DAT", BuildKeepPictureFile(), error) &&
           WriteFileBytes(dir, "RGRP.DAT", BuildCachedPictureFile(), error);
}

}  // namespace datakit
