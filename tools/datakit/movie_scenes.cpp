/*
 * Films a movie's shots into paletted frames and a sound track. ShootMovie takes the shots in
 * order: a ShotPainter picks the shot's palette and paints the indexes of its frames from the map,
 * a town view, faces or text, and the fade at both ends dims the palette, not the pixels.
 * SoundTrack then loops the music to the content's length. The map shots share one picture of the
 * map, which WholeMap keeps until the data set's seed changes.
 */
#include "tools/datakit/movie_scenes.h"

#include <algorithm>
#include <cmath>

#include "tools/datakit/canvas.h"
#include "tools/datakit/country.h"
#include "tools/datakit/data_set.h"
#include "tools/datakit/face_file.h"
#include "tools/datakit/japan_map.h"
#include "tools/datakit/layouts.h"
#include "tools/datakit/palette_file.h"
#include "tools/datakit/pictures.h"
#include "tools/datakit/sounds.h"
#include "tools/datakit/world_gen.h"

namespace datakit {
namespace {

constexpr uint32_t kMapPalette = 53;        // the strategic map's
constexpr uint32_t kTownPaletteFirst = 32;  // a town view's: 32 + its layout
constexpr int kTownViewFirst = 771;
constexpr int kMapWidth = int(kMapTileSide * kMapTileColumns);
constexpr int kMapHeight = int(kMapTileSide * (kMapTileCount / kMapTileColumns));
constexpr int kMarkerSide = 24;
constexpr uint8_t kBlackOfTheScreen = 0;  // the display's own black, as the window around the picture

MoviePalette PaletteColours(uint32_t n) {
    const std::array<uint8_t, kPaletteBytes> table = PaletteTable(n);  // blue, red, green
    MoviePalette colours{};
    // Reorders the bytes to 0x00RRGGBB: an entry stored as hex 10 20 30 becomes 0x203010.
    for (size_t i = 0; i < 256; ++i)
        colours[i] = uint32_t(table[i * 3 + 1]) << 16 | uint32_t(table[i * 3 + 2]) << 8 | table[i * 3];
    return colours;
}

// Scales each channel by level / of, multiplying first because the division is an integer one: 200
// at level 1 of 4 gives 50. The indexes stay as they are, so a still picture fades without a
// changed block in the encoded stream.
MoviePalette Dimmed(const MoviePalette& full, int level, int of) {
    MoviePalette dim{};
    for (size_t i = 0; i < 256; ++i) {
        const uint32_t c = full[i];
        dim[i] = ((c >> 16 & 255) * uint32_t(level) / uint32_t(of)) << 16 |
                 ((c >> 8 & 255) * uint32_t(level) / uint32_t(of)) << 8 | (c & 255) * uint32_t(level) / uint32_t(of);
    }
    return dim;
}

// Eases a shot's progress, slow at its ends.
double Ease(double t) { return (1 - std::cos(M_PI * std::clamp(t, 0.0, 1.0))) / 2; }

// The strategic map as one picture, rows top to bottom.
const std::vector<uint8_t>& WholeMap() {
    // Starts as the complement of the seed so that the first call builds the map. A later change
    // of seed rebuilds it in place, and references handed out before then show the new map.
    static uint32_t seed = ~DataSetSeed();
    static std::vector<uint8_t> map;
    if (seed != DataSetSeed() || map.empty()) {
        seed = DataSetSeed();
        const std::vector<uint8_t> tiles = BuildJapanMap(CountryOf(seed));
        map.assign(size_t(kMapWidth) * kMapHeight, kMapSea);
        for (uint32_t t = 0; t < kMapTileCount; ++t)
            for (uint32_t y = 0; y < kMapTileSide; ++y) {
                const uint8_t* row = &tiles[t * kMapTileBytes + y * kMapTileSide];
                const size_t at =
                    (t / kMapTileColumns * kMapTileSide + y) * kMapWidth + t % kMapTileColumns * kMapTileSide;
                std::copy(row, row + kMapTileSide, map.begin() + ptrdiff_t(at));
            }
    }
    return map;
}

struct Point {
    double x, y;
};
Point HoldingPoint(int holding) {
    const Country& country = CountryOf(DataSetSeed());
    return {double(country.holding_x[size_t(holding)] * kMapCellPixels + kMapCellPixels / 2),
            double(country.holding_y[size_t(holding)] * kMapCellPixels + kMapCellPixels / 2)};
}

// Draws the map around `centre`, `scale` map pixels to a movie pixel.
void DrawMap(PictureCanvas& c, Point centre, double scale) {
    const std::vector<uint8_t>& map = WholeMap();
    const double halfW = kMovieWidth * scale / 2, halfH = kMovieHeight * scale / 2;
    // Keeps the view inside the map. Where the view is larger than the map both bounds fall on the
    // middle, which also keeps clamp's lower bound from passing its upper one.
    centre.x = std::clamp(centre.x, std::min(halfW, kMapWidth / 2.0), std::max(kMapWidth - halfW, kMapWidth / 2.0));
    centre.y = std::clamp(centre.y, std::min(halfH, kMapHeight / 2.0), std::max(kMapHeight - halfH, kMapHeight / 2.0));
    const int left = int(std::lround(centre.x - halfW)), top = int(std::lround(centre.y - halfH));
    for (int y = 0; y < kMovieHeight; ++y)
        for (int x = 0; x < kMovieWidth; ++x) {
            // At scale 1 the corner is rounded once, so a pan moves by whole pixels; other scales
            // take the map pixel under each point, without blending.
            const int mx = scale == 1 ? left + x : int(std::floor(centre.x + (x - kMovieWidth / 2) * scale));
            const int my = scale == 1 ? top + y : int(std::floor(centre.y + (y - kMovieHeight / 2) * scale));
            c.Put(x, y,
                  mx >= 0 && my >= 0 && mx < kMapWidth && my < kMapHeight ? map[size_t(my) * kMapWidth + size_t(mx)]
                                                                          : kMapSea);
        }
}

// A ring around a holding of the map drawn at scale 1 about `centre`.
void MarkHolding(PictureCanvas& c, Point centre, int holding) {
    const double halfW = kMovieWidth / 2.0, halfH = kMovieHeight / 2.0;
    // The same limits as DrawMap's at scale 1. They must stay alike, or the ring would leave its
    // holding when the view stops at the map's edge.
    centre.x = std::clamp(centre.x, halfW, kMapWidth - halfW);
    centre.y = std::clamp(centre.y, halfH, kMapHeight - halfH);
    const Point p = HoldingPoint(holding);
    const int x = int(std::lround(p.x - centre.x + halfW)) - kMarkerSide / 2;
    const int y = int(std::lround(p.y - centre.y + halfH)) - kMarkerSide / 2;
    c.Frame(x, y, kMarkerSide, kMarkerSide, colour::kGold);
    c.Frame(x + 1, y + 1, kMarkerSide - 2, kMarkerSide - 2, colour::kGold);
}

void DrawFace(PictureCanvas& c, int face, int x, int y, int w, int h) {
    const std::vector<uint8_t> pixels = FacePixels(uint32_t(face), uint32_t(w), uint32_t(h));
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) c.Put(x + i, y + j, pixels[size_t(j) * size_t(w) + size_t(i)]);
}

void DrawCard(PictureCanvas& c, const MovieShot& shot) {
    const int titleHeight = 32, lineHeight = 16, gap = 10;
    // The lines are measured before they are drawn so that they can be centred: a title and two
    // lines make 32 + 26 + 26 = 84.
    int height = titleHeight;
    for (size_t i = 1; i < shot.lines.size(); ++i) height += gap + lineHeight;
    int y = (kMovieHeight - height) / 2;
    for (size_t i = 0; i < shot.lines.size(); ++i) {
        const int scale = i == 0 ? 2 : 1;
        // Counts two bytes and 16 pixels to a glyph, doubled for the title: eight bytes are 64
        // wide, or 128 as a title.
        const int width = int(shot.lines[i].size() / 2) * 16 * scale;
        c.Text(shot.lines[i].c_str(), (kMovieWidth - width) / 2, y, scale, i == 0 ? colour::kGold : colour::kCream);
        y += (i == 0 ? titleHeight : lineHeight) + gap;
    }
}

// A castle town seen from above and the palette it is shown with.
struct TownView {
    Picture picture;
    uint32_t palette;
};
TownView TownViewOf(int holding) {
    // The remainder picks one of 21 views, and picture and palette go by the same number: a layout
    // of 23 becomes 2, picture 773 and palette 34.
    const uint32_t layout = DataSetScenario(0).holdings.Get(uint32_t(holding), holding::kTownLayout) % 21;
    return {CachedPicture(kTownViewFirst + int(layout)), kTownPaletteFirst + layout};
}

// Draws frame `f` of `shot` into `c`; the palette it is shown with.
class ShotPainter {
public:
    // Keeps a reference, so the shot must outlive the painter. The town's picture is fetched here
    // once and not for each frame.
    explicit ShotPainter(const MovieShot& shot) : shot_(shot) {
        if (shot.kind == ShotKind::kCastle) town_ = TownViewOf(shot.first);
    }
    uint32_t Palette() const { return shot_.kind == ShotKind::kCastle ? town_.palette : kMapPalette; }

    void Paint(PictureCanvas& c, int f) const {
        // Runs from 0 on the first frame to 1 on the last, f going up to tenths - 1; a shot of one
        // frame stays at 0.
        const double t = shot_.tenths > 1 ? double(f) / (shot_.tenths - 1) : 0;
        switch (shot_.kind) {
        case ShotKind::kCard:
            DrawCard(c, shot_);
            break;
        case ShotKind::kRealm: {
            const double whole = double(kMapWidth) / kMovieWidth;
            // The scale eases from whole, the map's full width in view, to whole / 2, half of it.
            DrawMap(c, {kMapWidth / 2.0, kMapHeight / 2.0}, whole - Ease(t) * whole / 2);
            break;
        }
        case ShotKind::kMap: {
            // Both must be holdings here, as HoldingPoint indexes with them directly; the same one
            // twice gives a still view with one ring.
            const Point a = HoldingPoint(shot_.first), b = HoldingPoint(shot_.second);
            const double e = Ease(t);
            const Point centre{a.x + (b.x - a.x) * e, a.y + (b.y - a.y) * e};
            DrawMap(c, centre, 1);
            MarkHolding(c, centre, shot_.first);
            if (shot_.second != shot_.first) MarkHolding(c, centre, shot_.second);
            break;
        }
        case ShotKind::kCastle: {
            const Picture& p = town_.picture;
            // The picture must be at least as large as the movie's, or the spans turn negative.
            // With 100 pixels to spare each way, left goes from 0 to 100 and top from 25 to 75.
            const int spanX = int(p.width) - kMovieWidth, spanY = int(p.height) - kMovieHeight;
            const int left = int(std::lround(spanX * Ease(t))), top = int(std::lround(spanY * (0.25 + 0.5 * Ease(t))));
            for (int y = 0; y < kMovieHeight; ++y)
                for (int x = 0; x < kMovieWidth; ++x)
                    c.Put(x, y, p.pixels[size_t(top + y) * p.width + size_t(left + x)]);
            break;
        }
        case ShotKind::kFace:
            if (shot_.second < 0) {
                DrawFace(c, shot_.first, (kMovieWidth - int(kLargeFaceWidth)) / 2,
                         (kMovieHeight - int(kLargeFaceHeight)) / 2, int(kLargeFaceWidth), int(kLargeFaceHeight));
            } else {
                const int w = int(kLargeFaceWidth) / 2, h = int(kLargeFaceHeight) / 2;
                DrawFace(c, shot_.first, kMovieWidth / 2 - w - 6, (kMovieHeight - h) / 2, w, h);
                DrawFace(c, shot_.second, kMovieWidth / 2 + 6, (kMovieHeight - h) / 2, w, h);
            }
            break;
        }
    }

private:
    const MovieShot& shot_;
    TownView town_;
};

// The disc's music `n`, looped to `samples`, faded in and out.
std::vector<int16_t> SoundTrack(int n, size_t samples) {
    const std::vector<uint8_t> wave = MusicTrack(n);
    constexpr size_t kWaveHeader = 44;  // the PCM data of WaveFile's files starts here
    std::vector<int16_t> tune;
    // Joins two bytes, low first; an odd last byte is left out.
    for (size_t at = kWaveHeader; at + 1 < wave.size(); at += 2) tune.push_back(int16_t(wave[at] | wave[at + 1] << 8));
    std::vector<int16_t> out(samples);
    if (tune.empty()) return out;
    const size_t fadeIn = kMusicRate / 5, fadeOut = kMusicRate;
    for (size_t i = 0; i < samples; ++i) {
        // Silence on the first sample, full level after a fifth of a second, and a fall over the
        // last second; where the two fades overlap the lower level wins.
        double level = std::min({1.0, double(i) / fadeIn, double(samples - i) / fadeOut});
        out[i] = int16_t(std::lround(tune[i % tune.size()] * level));
    }
    return out;
}

}  // namespace

PalettedMovie ShootMovie(const MovieContent& content) {
    PalettedMovie movie;
    movie.width = kMovieWidth;
    movie.height = kMovieHeight;
    movie.framesPerSecond = kMovieFramesPerSecond;
    movie.sampleRate = kMusicRate;
    for (const MovieShot& shot : content.shots) {
        const ShotPainter painter(shot);
        const MoviePalette full = PaletteColours(painter.Palette());
        for (int f = 0; f < shot.tenths; ++f) {
            PictureCanvas c(kMovieWidth, kMovieHeight, kBlackOfTheScreen);
            painter.Paint(c, f);
            // Counts from the nearer end: in a shot of 80 frames, 0 and 79 get level 1, 1 and 78
            // level 2, capped at kFadeFrames, where the full palette is used.
            const int level = std::min({kFadeFrames, f + 1, shot.tenths - f});
            movie.frames.push_back({std::move(c.px), level < kFadeFrames ? Dimmed(full, level, kFadeFrames) : full});
        }
    }
    movie.samples = SoundTrack(content.music, size_t(content.Tenths()) * kMusicRate / kMovieFramesPerSecond);
    return movie;
}

}  // namespace datakit
