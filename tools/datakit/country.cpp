/*
 * Draws the country's map for a seed: the province of each cell, mountains, straits, broken
 * ground, open sides, and the places and neighbours of the holdings. CountryOf builds a map on
 * first request and keeps it; Builder::Build runs the steps, each working on what the earlier ones
 * left in the Country. Fixed tables give the shapes in longitude and latitude, Project puts them
 * on the grid, and seeded noise and dice vary the details. A cell's province also decides its
 * island and whether it is land. The exits follow from provinces, mountains and straits, so they
 * must be worked out again when one of these changes.
 */
#include "tools/datakit/country.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "tools/datakit/dice.h"

namespace datakit {
namespace {

// ---- projection ------------------------------------------------------------
//
// Places are given in hundredths of a degree of longitude and latitude. The
// country is turned 25 degrees clockwise so that the long arc from Kyushu to
// Tsugaru fills the wide grid, at about 12 km a cell, and the land around the
// capital, where the provinces are small, is drawn larger. Positions are kept
// in sixteenths of a cell.

struct Point {
    // x grows to the east side of the grid and y downward, as its rows do; x = 40 lies in column
    // 2.
    int x, y;  // sixteenths of a cell
};

constexpr int kLens = 16 * 16;  // radius of the enlarged land around the capital, in sixteenths

// The integer square root, rounded down.
uint32_t ISqrt(uint64_t n) {
    // Finds the root one binary digit at a time, bit being a power of four. For n = 10 it starts
    // at bit 4: r becomes 4 and n 6; at bit 1, 6 >= 5 gives r = 3, the result. For n = 0 bit runs
    // down to 0 and the result is 0.
    uint64_t r = 0, bit = uint64_t{1} << 62;
    while (bit > n) bit >>= 2;
    while (bit != 0) {
        if (n >= r + bit) {
            n -= r + bit;
            r = (r >> 1) + bit;
        } else {
            r >>= 1;
        }
        bit >>= 2;
    }
    return static_cast<uint32_t>(r);
}

// The flat position before the capital's land is enlarged, relative to the capital.
Point Flat(int lon, int lat) {
    // 906 and 423 thousandths are the cosine and sine of 25 degrees, and 120 tenths of a km make a
    // cell of 16 units. One degree east of 135.5, 36.0 gives u = 910 and v = 0, so x = 109 and y =
    // 51: nearly seven cells right and three down. The minus sign puts north at the top.
    auto turn = [](int lo, int la) {
        const int u = (lo - 13550) * 91 / 10;  // tenths of a km east of 135.5
        const int v = (la - 3600) * 111 / 10;  // tenths of a km north of 36.0
        return Point{(u * 906 + v * 423) / 1000 * 16 / 120, -(-u * 423 + v * 906) / 1000 * 16 / 120};
    };
    Point p = turn(lon, lat), capital = turn(13575, 3500);
    return {p.x - capital.x, p.y - capital.y};
}

// How much larger the land is drawn at a flat position, in 256ths.
int Magnification(Point flat) {
    // The scale is 384 (one and a half times) at the capital, 320 at a distance of kLens, and
    // sinks towards 256 far away. The squares are taken in 64 bits.
    const int64_t r2 = int64_t{flat.x} * flat.x + int64_t{flat.y} * flat.y;
    const int64_t s2 = int64_t{kLens} * kLens;
    return 256 + static_cast<int>(128 * s2 / (s2 + r2));
}

// Stretches the flat position away from the capital. A place 256 units to its right has scale 320
// and lands at 960 + 320 = 1280, column 80, where without the lens it would be column 76. The
// result may lie off the grid; CellOf clamps it.
Point Project(int lon, int lat) {
    Point f = Flat(lon, lat);
    int m = Magnification(f);
    return {60 * 16 + f.x * m / 256, 42 * 16 + f.y * m / 256};  // the capital at (60, 42)
}

// Discs are drawn larger than the provinces are, so that they meet and close
// the land; the coast and the channels between the islands trim them back.
int DiscRadius(int km, int lon, int lat) { return km * 17 * 16 / 120 * Magnification(Flat(lon, lat)) / 256; }

// The clamp gives a position beyond the edge the nearest border cell, so the result is a valid
// index for the grid's arrays.
uint32_t CellOf(Point p) {
    int x = std::clamp(p.x / 16, 0, static_cast<int>(kGridWidth) - 1);
    int y = std::clamp(p.y / 16, 0, static_cast<int>(kGridHeight) - 1);
    return GridIndex(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
}

// ---- the provinces ---------------------------------------------------------

// A province is the union of one to three discs; a cell goes to the province
// whose nearest disc is nearest in units of its radius.
struct Disc {
    uint8_t province;
    int lon, lat, km;
};

// Coordinates are hundredths of a degree, so 14140, 3940 is 141.40 east, 39.40 north. Each
// province from 0 to 63 needs at least one disc, as it gets its land from nowhere else. When two
// discs are equally near to a cell, the earlier row wins it.
const Disc kDiscs[] = {
    // Tohoku
    {0, 14140, 3940, 45},
    {0, 14160, 3990, 32},
    {1, 14010, 3840, 40},
    {2, 14040, 4080, 38},
    {3, 14120, 4040, 38},
    {4, 13970, 3750, 38},
    {5, 14070, 3720, 38},
    {6, 14100, 3850, 38},
    {7, 14020, 3960, 42},
    // Hokuriku
    {8, 13940, 3800, 30},
    {8, 13890, 3750, 32},
    {8, 13830, 3710, 28},
    {8, 13785, 3700, 20},
    {9, 13840, 3805, 20},
    {10, 13720, 3665, 30},
    {11, 13690, 3715, 22},
    {11, 13710, 3740, 16},
    {12, 13650, 3635, 24},
    {13, 13620, 3595, 28},
    {14, 13580, 3550, 20},
    {15, 13510, 3560, 22},
    // Kanto
    {16, 13890, 3650, 32},
    {17, 13980, 3665, 32},
    {18, 14035, 3640, 32},
    {19, 14020, 3580, 26},
    {20, 14015, 3540, 22},
    {21, 13995, 3505, 18},
    {22, 13945, 3595, 30},
    {23, 13930, 3540, 22},
    // Chubu
    {24, 13860, 3560, 28},
    {25, 13810, 3620, 45},
    {26, 13895, 3485, 20},
    {27, 13690, 3560, 34},
    {28, 13690, 3515, 22},
    {29, 13735, 3490, 24},
    {30, 13785, 3480, 24},
    {31, 13840, 3510, 24},
    // Kinki
    {32, 13610, 3525, 28},
    {33, 13585, 3440, 24},
    {34, 13560, 3465, 20},
    {35, 13540, 3440, 18},
    {36, 13540, 3480, 20},
    {37, 13650, 3470, 26},
    {38, 13575, 3500, 20},
    {39, 13560, 3390, 34},
    {39, 13590, 3360, 22},
    // Chugoku
    {40, 13475, 3545, 24},
    {41, 13470, 3495, 26},
    {42, 13420, 3540, 24},
    {43, 13280, 3525, 34},
    {43, 13220, 3490, 28},
    {44, 13400, 3480, 24},
    {45, 13355, 3480, 26},
    {45, 13360, 3515, 22},
    {46, 13250, 3445, 30},
    {47, 13130, 3420, 30},
    {47, 13170, 3405, 22},
    // Shikoku and the provinces between
    {48, 13430, 3395, 26},
    {49, 13400, 3425, 20},
    {50, 13285, 3370, 32},
    {51, 13340, 3340, 32},
    {51, 13290, 3305, 20},
    {52, 13485, 3430, 20},
    {53, 13615, 3475, 20},
    {54, 13685, 3435, 20},
    {55, 13530, 3520, 24},
    // Kyushu
    {56, 13050, 3360, 24},
    {57, 13060, 3325, 20},
    {58, 13100, 3365, 22},
    {59, 13155, 3310, 28},
    {60, 12990, 3325, 28},
    {61, 13080, 3260, 30},
    {62, 13130, 3220, 32},
    {63, 13040, 3165, 28},
    {63, 13090, 3140, 22},
};

// The regions as the provinces lie; the provinces of Iga, Shima, Tamba and
// Awaji belong to the capital's region.
constexpr uint8_t kRegionOf[kCountryProvinces] = {
    0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3,
    4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 4, 4, 4, 4, 7, 7, 7, 7, 7, 7, 7, 7,
};

constexpr uint8_t kSadoProvinces[] = {9};
constexpr uint8_t kAwajiProvinces[] = {52};
constexpr uint8_t kShikokuProvinces[] = {48, 49, 50, 51};
constexpr uint8_t kKyushuProvinces[] = {56, 57, 58, 59, 60, 61, 62, 63};
// The order matters. The first island has no list because IslandOfProvince answers 0 for a
// province that no list names, and CutChannels takes land from the island with the higher index
// where two come too close.
const Island kIslands[] = {
    {"Honshu", {}},
    {"Sado", kSadoProvinces},
    {"Awaji", kAwajiProvinces},
    {"Shikoku", kShikokuProvinces},
    {"Kyushu", kKyushuProvinces},
};

struct StraitPlan {
    const char* name;
    // The causeway is built from the first and becomes part of it. The second names the region and
    // island to reach, and the landing may be in another province of that region.
    uint8_t island_province, far_province;
    int lon, lat;  // near where the crossing lies
};
const StraitPlan kStraits[] = {
    {"Kanmon", 58, 47, 13095, 3395}, {"Akashi", 52, 36, 13500, 3460}, {"Naruto", 52, 48, 13465, 3423},
    {"Bisan", 49, 44, 13385, 3442},  {"Hoyo", 50, 59, 13220, 3330},   {"Sado", 9, 8, 13860, 3790},
};

// Mountain ranges: a line of ridge cells with no exits, broken at the passes.
struct RangePlan {
    const char* name;
    std::vector<std::pair<int, int>> line;
    // A pass need not lie on the line: RaiseRanges takes the ridge cell nearest to it.
    std::vector<std::pair<int, int>> passes;
};
const std::vector<RangePlan>& Ranges() {
    static const std::vector<RangePlan> ranges = {
        {"Ou range",
         {{14075, 4095}, {14085, 3990}, {14075, 3900}, {14045, 3820}, {14025, 3735}, {14015, 3690}},
         {{14085, 3970}, {14050, 3830}}},
        {"Mikuni range", {{13960, 3750}, {13910, 3700}, {13860, 3680}, {13820, 3655}}, {{13885, 3690}}},
        {"Hida range", {{13765, 3700}, {13760, 3630}, {13775, 3570}, {13795, 3515}}, {{13762, 3610}, {13785, 3545}}},
        {"Kanto mountains",
         {{13860, 3675}, {13872, 3630}, {13885, 3585}, {13905, 3555}},
         {{13872, 3630}, {13895, 3570}}},
        {"Hakone", {{13900, 3545}, {13905, 3510}}, {{13902, 3525}}},
        {"Suzuka range", {{13645, 3550}, {13640, 3500}, {13630, 3475}}, {{13642, 3535}, {13638, 3492}}},
        {"Chugoku mountains",
         {{13500, 3528}, {13430, 3520}, {13360, 3505}, {13280, 3485}, {13200, 3450}},
         {{13450, 3522}, {13330, 3498}, {13230, 3465}}},
        {"Shikoku mountains", {{13270, 3355}, {13340, 3375}, {13420, 3380}}, {{13300, 3365}, {13380, 3378}}},
        {"Kyushu mountains",
         {{13095, 3335}, {13115, 3290}, {13105, 3240}, {13085, 3200}},
         {{13110, 3310}, {13110, 3250}}},
        {"Kii mountains", {{13550, 3415}, {13610, 3410}}, {{13580, 3413}}},
    };
    return ranges;
}

// ---- noise -----------------------------------------------------------------

// Smooth noise in -512..512: a lattice of hashed values every `step` cells,
// blended between the four corners.
int Noise(uint32_t seed, uint32_t salt, int x, int y, int step) {
    // The salt sets the layers apart, so that coasts, borders and hills do not repeat one pattern.
    // With step 4, x = 5 gives gx = 1 and fx = 64: three quarters of lattice column 1 and one
    // quarter of column 2. x and y must not be negative.
    int gx = x / step, gy = y / step;
    int fx = (x % step) * 256 / step, fy = (y % step) * 256 / step;
    auto at = [&](int i, int j) {
        return static_cast<int>(Hash3(seed, salt * 1315423911u + static_cast<uint32_t>(i), static_cast<uint32_t>(j)) %
                                1025) -
               512;
    };
    int top = at(gx, gy) * (256 - fx) + at(gx + 1, gy) * fx;
    int bottom = at(gx, gy + 1) * (256 - fx) + at(gx + 1, gy + 1) * fx;
    // The weights add up to 256 in both directions, hence the division by 256 * 256.
    return (top * (256 - fy) + bottom * fy) / 65536;
}

// ---- building ----------------------------------------------------------------

constexpr int kDx[4] = {0, 0, -1, 1};
// kDx, kDy and kExitOf share one index: 0 north, 1 south, 2 west, 3 east. A change to the order
// must be made in all three.
constexpr int kDy[4] = {-1, 1, 0, 0};
constexpr uint8_t kExitOf[4] = {kExitNorth, kExitSouth, kExitWest, kExitEast};

// The neighbour of a cell in direction d; kGridCells off the grid.
uint32_t Step(uint32_t cell, int d) {
    int x = static_cast<int>(cell % kGridWidth) + kDx[d];
    int y = static_cast<int>(cell / kGridWidth) + kDy[d];
    // Callers must compare the result with kGridCells before using it as an index, unless they
    // have seen the exit bit for that direction, which Open refuses at the grid's edge.
    if (x < 0 || y < 0 || x >= static_cast<int>(kGridWidth) || y >= static_cast<int>(kGridHeight)) return kGridCells;
    return GridIndex(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
}

// Counts moves across cell sides: from (2, 3) to (5, 1) it is 3 + 2 = 5.
uint32_t Distance(uint32_t a, uint32_t b) {
    int dx = static_cast<int>(a % kGridWidth) - static_cast<int>(b % kGridWidth);
    int dy = static_cast<int>(a / kGridWidth) - static_cast<int>(b / kGridWidth);
    return static_cast<uint32_t>(std::abs(dx) + std::abs(dy));
}

// The larger of the two offsets, so cells that touch at a corner are 1 apart where Distance says
// 2. From (2, 3) to (5, 1) it is 3.
uint32_t Chebyshev(uint32_t a, uint32_t b) {
    int dx = static_cast<int>(a % kGridWidth) - static_cast<int>(b % kGridWidth);
    int dy = static_cast<int>(a / kGridWidth) - static_cast<int>(b / kGridWidth);
    return static_cast<uint32_t>(std::max(std::abs(dx), std::abs(dy)));
}

// Fills one Country, which it holds by reference and which must outlive it. The Country must start
// cleared, because the steps that lay straits and mountains set marks but do not remove any.
class Builder {
public:
    Builder(Country& c, uint32_t seed) : c_(c), seed_(seed), dice_{seed * 2654435761u + 0x5EED0001u} {}

    // Cutting a channel can split an island or a province, and joining pieces lays new land, so
    // the two steps alternate and the clean-up comes last. The straits must follow, or CutChannels
    // would sink the causeways where they meet the far coast. OpenExits needs both straits and
    // mountains, and the holdings are placed and linked by the exits.
    void Build() {
        LayLand();
        for (int pass = 0; pass < 3; ++pass) {
            KeepLargestPieces();
            CutChannels();
        }
        KeepLargestPieces();
        LayStraits();
        RaiseRanges();
        OpenExits();
        CloseUnreachedLand();
        LayFields();
        PlaceHoldings();
        LinkNeighbours();
    }

private:
    // Ask this of land cells: the answer 0 also stands for any province number that no island
    // lists.
    uint32_t IslandOfCell(uint32_t cell) const { return IslandOfProvince(c_.province[cell]); }

    // Land and provinces from the discs, with ragged coasts and borders.
    void LayLand() {
        for (uint32_t p = 0; p < kCountryProvinces; ++p) c_.region[p] = kRegionOf[p];
        std::vector<std::pair<Point, int>> discs;  // centre and radius on the grid
        // Row k here belongs to row k of kDiscs; the loop below reads both by the same index.
        for (const Disc& d : kDiscs) discs.push_back({Project(d.lon, d.lat), DiscRadius(d.km, d.lon, d.lat)});
        for (uint32_t y = 0; y < kGridHeight; ++y) {
            for (uint32_t x = 0; x < kGridWidth; ++x) {
                const int px = static_cast<int>(x) * 16 + 8, py = static_cast<int>(y) * 16 + 8;
                int best = 1 << 30;
                uint32_t best_p = kSea;
                int best_raw = 1 << 30;
                for (size_t k = 0; k < discs.size(); ++k) {
                    const Disc& d = kDiscs[k];
                    const auto& [centre, radius] = discs[k];
                    int64_t dx = px - centre.x, dy = py - centre.y;
                    // The distance in 1024ths of the disc's radius, so the rim is at 1024: 24
                    // units from the centre of a disc of radius 32 gives 768.
                    int q = static_cast<int>(ISqrt(static_cast<uint64_t>(dx * dx + dy * dy)) * 1024 / radius);
                    // Shifts the contest between provinces by up to 128 either way. best_raw
                    // leaves this out, so ragged borders do not move the coast.
                    int border = Noise(seed_, 100 + d.province, static_cast<int>(x), static_cast<int>(y), 4) / 4;
                    if (q + border < best) {
                        best = q + border;
                        best_p = d.province;
                    }
                    best_raw = std::min(best_raw, q);
                }
                // Bays and capes at three sizes.
                int coast = Noise(seed_, 1, static_cast<int>(x), static_cast<int>(y), 3) / 3 +
                            Noise(seed_, 2, static_cast<int>(x), static_cast<int>(y), 7) / 3 +
                            Noise(seed_, 4, static_cast<int>(x), static_cast<int>(y), 2) / 4;
                // Without noise the land reaches 1100 / 1024 of the radius, about 7 percent past
                // the rim. A positive coast value cuts a bay, a negative one pushes out a cape.
                c_.province[GridIndex(x, y)] = static_cast<uint8_t>(best_raw + coast < 1100 ? best_p : kSea);
            }
        }
        // Off the edge of the grid is sea.
        for (uint32_t x = 0; x < kGridWidth; ++x)
            c_.province[GridIndex(x, 0)] = c_.province[GridIndex(x, kGridHeight - 1)] = kSea;
        for (uint32_t y = 0; y < kGridHeight; ++y)
            c_.province[GridIndex(0, y)] = c_.province[GridIndex(kGridWidth - 1, y)] = kSea;
        // Each province keeps the cell at its first disc's centre.
        for (const Disc& d : kDiscs) {
            // A disc's centre that the noise or the grid's edge turned into sea is made land
            // again, for KeepLargestPieces looks for these cells. A centre that another province
            // has won stays with it.
            uint32_t cell = CellOf(Project(d.lon, d.lat));
            if (!c_.Land(cell) || c_.province[cell] == d.province) c_.province[cell] = d.province;
        }
    }

    // 4-connected pieces of the cells that pass `same`.
    template <typename Same>
    std::vector<std::vector<uint32_t>> Pieces(const std::vector<uint32_t>& cells, Same same) const {
        // `same` is also asked about neighbours outside `cells`, so it must itself refuse cells
        // that do not belong. With a symmetric test each start cell ends up in exactly one piece.
        std::vector<uint8_t> seen(kGridCells, 0);
        std::vector<std::vector<uint32_t>> pieces;
        for (uint32_t start : cells) {
            if (seen[start]) continue;
            std::vector<uint32_t> piece{start};
            seen[start] = 1;
            // The piece is its own queue: cells added at the end are visited later by this loop.
            // It goes by index because push_back may move the vector's storage.
            for (size_t i = 0; i < piece.size(); ++i) {
                for (int d = 0; d < 4; ++d) {
                    uint32_t n = Step(piece[i], d);
                    if (n < kGridCells && !seen[n] && same(piece[i], n)) {
                        seen[n] = 1;
                        piece.push_back(n);
                    }
                }
            }
            pieces.push_back(std::move(piece));
        }
        return pieces;
    }

    // Every land mass keeps its largest piece and every province its largest
    // piece; stray cells of a province go to the neighbour that surrounds them.
    void KeepLargestPieces() {
        // Sinking, joining or handing over cells can break up another piece, so the work repeats
        // until a round changes nothing, eight rounds at most.
        for (int round = 0; round < 8; ++round) {
            bool changed = false;
            std::vector<uint32_t> land;
            for (uint32_t i = 0; i < kGridCells; ++i)
                if (c_.Land(i)) land.push_back(i);
            // Land masses.
            auto masses =
                Pieces(land, [&](uint32_t a, uint32_t b) { return c_.Land(b) && IslandOfCell(a) == IslandOfCell(b); });
            std::vector<size_t> biggest(Islands().size(), 0);
            for (const auto& m : masses) {
                uint32_t island = IslandOfCell(m[0]);
                biggest[island] = std::max(biggest[island], m.size());
            }
            // Pieces that tie for the largest size of their island all count as main pieces and
            // stay.
            std::vector<uint8_t> main_piece(kGridCells, 0);
            for (const auto& m : masses)
                if (m.size() == biggest[IslandOfCell(m[0])])
                    for (uint32_t cell : m) main_piece[cell] = 1;
            for (const auto& m : masses) {
                if (main_piece[m[0]]) continue;
                // A piece with a province's heart is joined to its island; other pieces sink.
                bool heart = false;
                for (const Disc& d : kDiscs)
                    heart = heart || std::find(m.begin(), m.end(), CellOf(Project(d.lon, d.lat))) != m.end();
                // JoinPiece is tried only for a piece that holds a disc's centre. When it finds no
                // way, that piece sinks like the rest.
                if (!heart || !JoinPiece(m, main_piece))
                    for (uint32_t cell : m) c_.province[cell] = kSea;
                changed = true;
            }
            // Provinces.
            land.clear();
            // The list is made anew, since the step above has sunk some land and laid other.
            for (uint32_t i = 0; i < kGridCells; ++i)
                if (c_.Land(i)) land.push_back(i);
            auto parts = Pieces(land, [&](uint32_t a, uint32_t b) { return c_.province[a] == c_.province[b]; });
            std::vector<size_t> largest(kCountryProvinces, 0);
            for (const auto& part : parts)
                largest[c_.province[part[0]]] = std::max(largest[c_.province[part[0]]], part.size());
            for (const auto& part : parts) {
                uint8_t p = c_.province[part[0]];
                if (part.size() == largest[p]) continue;
                // The most common other province of the same mass around the part.
                uint32_t count[kCountryProvinces] = {};
                for (uint32_t cell : part)
                    for (int d = 0; d < 4; ++d) {
                        uint32_t n = Step(cell, d);
                        if (n < kGridCells && c_.Land(n) && c_.province[n] != p &&
                            IslandOfCell(n) == IslandOfProvince(p))
                            ++count[c_.province[n]];
                    }
                // Among equal counts the lowest province number wins. When no other province of
                // the island touches the part, best stays kSea and the part sinks.
                uint32_t best = kSea;
                for (uint32_t q = 0; q < kCountryProvinces; ++q)
                    if (count[q] > 0 && (best == kSea || count[q] > count[best])) best = q;
                for (uint32_t cell : part) c_.province[cell] = static_cast<uint8_t>(best);
                changed = true;
            }
            if (!changed) return;
        }
    }

    // Fills the shortest way over the sea from a stray piece of an island to
    // its main piece with land of the piece's provinces, keeping clear of the
    // other islands' coasts. False when there is no such way.
    bool JoinPiece(const std::vector<uint32_t>& piece, const std::vector<uint8_t>& main_piece) {
        const uint32_t island = IslandOfCell(piece[0]);
        // A cell on the grid's border fails too, since some of its eight neighbours lie outside.
        auto clear = [&](uint32_t cell) {
            int x = static_cast<int>(cell % kGridWidth), y = static_cast<int>(cell / kGridWidth);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= static_cast<int>(kGridWidth) || ny >= static_cast<int>(kGridHeight))
                        return false;
                    uint32_t n = GridIndex(static_cast<uint32_t>(nx), static_cast<uint32_t>(ny));
                    if (c_.Land(n) && IslandOfCell(n) != island) return false;
                }
            return true;
        };
        constexpr uint32_t kUnseen = kGridCells;
        std::vector<uint32_t> from(kGridCells, kUnseen), wave;
        for (uint32_t cell : piece) {
            // The search starts from all cells of the piece at once, so the first contact with the
            // main piece ends a shortest way. Pointing a start cell at itself marks it as seen.
            from[cell] = cell;
            wave.push_back(cell);
        }
        for (size_t k = 0; k < wave.size(); ++k)
            for (int d = 0; d < 4; ++d) {
                uint32_t n = Step(wave[k], d);
                if (n >= kGridCells || from[n] != kUnseen) continue;
                if (main_piece[n] && IslandOfCell(n) == island) {
                    // Walk back, giving each sea cell the province of the land it came from.
                    std::vector<uint32_t> way;
                    uint32_t w = wave[k];
                    // The wave spreads over sea alone, so the first land met on the way back is a
                    // cell of the piece. Its province is given to the whole way.
                    for (; !c_.Land(w); w = from[w]) way.push_back(w);
                    for (uint32_t cell : way) c_.province[cell] = c_.province[w];
                    return true;
                }
                // Land met here is not the main piece, so the way may not run through it, even if
                // it belongs to the same island.
                if (c_.Land(n) || !clear(n)) continue;
                from[n] = wave[k];
                wave.push_back(n);
            }
        return false;
    }

    // A channel of sea at least one cell wide between two land masses: the cell
    // of the smaller island gives way.
    void CutChannels() {
        // The cells are gathered first and sunk afterwards, so that the result does not depend on
        // the order of the scan. Corners count as contact too. Where Honshu (0) and Kyushu (4)
        // meet, the cell of Kyushu goes; a cell listed twice is simply set to sea twice.
        std::vector<uint32_t> cut;
        for (uint32_t i = 0; i < kGridCells; ++i) {
            if (!c_.Land(i)) continue;
            int x = static_cast<int>(i % kGridWidth), y = static_cast<int>(i / kGridWidth);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= static_cast<int>(kGridWidth) || ny >= static_cast<int>(kGridHeight))
                        continue;
                    uint32_t n = GridIndex(static_cast<uint32_t>(nx), static_cast<uint32_t>(ny));
                    if (c_.Land(n) && IslandOfCell(n) < IslandOfCell(i)) cut.push_back(i);
                }
        }
        for (uint32_t cell : cut) c_.province[cell] = kSea;
    }

    // Each strait: the shortest causeway over the sea from the island
    // province's coast to the far province (or another of its region),
    // sought near the planned place first. Only its last cell touches land of
    // another island, the far coast only, and its one open exit leads there.
    void LayStraits() {
        for (const StraitPlan& plan : kStraits) {
            const uint32_t near = CellOf(Project(plan.lon, plan.lat));
            const uint32_t island = IslandOfProvince(plan.island_province);
            // The land cells of other islands beside a sea cell: how many, how
            // many of them are the far coast, and the far coast's first cell.
            auto far_coast = [&](uint32_t cell) {
                // The region alone would not do, as one region can spread over several islands;
                // Awaji and the land around the capital share one.
                return c_.region[c_.province[cell]] == c_.region[plan.far_province] &&
                       IslandOfCell(cell) == IslandOfProvince(plan.far_province);
            };
            auto foreign = [&](uint32_t cell, uint32_t* coast_cells, uint32_t* first) {
                uint32_t count = 0;
                *coast_cells = 0;
                for (int d = 0; d < 4; ++d) {
                    uint32_t n = Step(cell, d);
                    if (n >= kGridCells || !c_.Land(n) || IslandOfCell(n) == island) continue;
                    ++count;
                    // The count is raised after the comparison with 0, so *first is written for
                    // the first far cell alone. It stays untouched when there is none.
                    if (far_coast(n) && (*coast_cells)++ == 0) *first = n;
                }
                return count;
            };
            Strait found{plan.name, plan.island_province, plan.far_province, {}, 0};
            // The causeway may begin within 6 cells of the planned place, then within 12, then
            // almost anywhere, and the wave may run 4 cells further out. A wider search is made
            // only when the narrower one found nothing.
            for (uint32_t reach : {6u, 12u, 200u}) {
                // Both values lie outside the grid's indexes. kStart marks a cell on the island's
                // own coast and ends the walk back; kUnseen marks a cell not reached yet.
                constexpr uint32_t kUnseen = kGridCells, kStart = kGridCells + 1;
                std::vector<uint32_t> from(kGridCells, kUnseen);
                std::vector<uint32_t> wave, length(kGridCells, 0);
                for (uint32_t i = 0; i < kGridCells; ++i) {
                    if (c_.Land(i) || Distance(i, near) > reach) continue;
                    bool coast = false;
                    for (int d = 0; d < 4; ++d) {
                        uint32_t n = Step(i, d);
                        coast = coast || (n < kGridCells && c_.province[n] == plan.island_province);
                    }
                    if (!coast) continue;
                    from[i] = kStart;
                    wave.push_back(i);
                }
                for (size_t k = 0; k < wave.size() && found.cells.empty(); ++k) {
                    uint32_t cell = wave[k], coast_cells = 0, last = 0;
                    uint32_t touching = foreign(cell, &coast_cells, &last);
                    // The end is accepted when all foreign land beside it is far coast, so that
                    // the causeway does not touch a third island or another region.
                    if (touching > 0 && touching == coast_cells) {
                        // Walking back and inserting at the front puts the cells in order from the
                        // island to the far coast. Crossing relies on this, taking the last cell
                        // as the one with the crossing.
                        for (uint32_t w = cell; w != kStart; w = from[w]) found.cells.insert(found.cells.begin(), w);
                        found.far_cell = last;
                        found.far_province = c_.province[last];
                        break;
                    }
                    // A cell beside foreign land is not extended, so no middle cell of a causeway
                    // touches another island. Lengths count from 0, so a causeway has at most 11
                    // cells.
                    if (touching > 0 || length[cell] >= 10) continue;
                    for (int d = 0; d < 4; ++d) {
                        uint32_t n = Step(cell, d);
                        if (n >= kGridCells || c_.Land(n) || from[n] != kUnseen || Distance(n, near) > reach + 4)
                            continue;
                        from[n] = cell;
                        length[n] = length[cell] + 1;
                        wave.push_back(n);
                    }
                }
                if (!found.cells.empty()) break;
            }
            for (uint32_t w : found.cells) {
                // With the island's province the causeway counts as part of the island, and Open
                // joins it to its own coast. The strait mark keeps ridges and holdings off it.
                c_.province[w] = plan.island_province;
                c_.strait[w] = 1;
            }
            // When no way was found the strait is not recorded, and no crossing opens there.
            if (!found.cells.empty()) c_.straits.push_back(std::move(found));
        }
    }

    // Ridge cells along each range; a pass is a gap of one to three cells, its
    // place moved a little by the seed.
    void RaiseRanges() {
        for (const RangePlan& range : Ranges()) {
            std::vector<uint32_t> ridge;
            for (size_t k = 0; k + 1 < range.line.size(); ++k) {
                Point a = Project(range.line[k].first, range.line[k].second);
                Point b = Project(range.line[k + 1].first, range.line[k + 1].second);
                int x0 = a.x / 16, y0 = a.y / 16, x1 = b.x / 16, y1 = b.y / 16;
                // Walks the straight line from cell to cell, err telling whether the next step
                // goes sideways, up or down, or both. A diagonal step leaves two ridge cells
                // touching at a corner; they still block the way, since exits lead across sides
                // alone.
                int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
                int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
                for (;;) {
                    uint32_t cell = GridIndex(static_cast<uint32_t>(x0), static_cast<uint32_t>(y0));
                    // The end of one stretch is the start of the next, and this keeps the shared
                    // cell from being listed twice.
                    if (ridge.empty() || ridge.back() != cell) ridge.push_back(cell);
                    if (x0 == x1 && y0 == y1) break;
                    int e2 = 2 * err;
                    if (e2 >= dy) {
                        err += dy;
                        x0 += sx;
                    }
                    if (e2 <= dx) {
                        err += dx;
                        y0 += sy;
                    }
                }
            }
            std::vector<uint8_t> gap(ridge.size(), 0);
            for (const auto& pass : range.passes) {
                uint32_t at = CellOf(Project(pass.first, pass.second));
                size_t k = 0;
                for (size_t i = 0; i < ridge.size(); ++i)
                    if (Distance(ridge[i], at) < Distance(ridge[k], at)) k = i;
                // Two draws are made for each pass, so adding or moving a pass in the table
                // changes the gaps of those after it for the same seed.
                int shift = static_cast<int>(dice_.Next(3)) - 1;
                size_t centre =
                    static_cast<size_t>(std::clamp(static_cast<int>(k) + shift, 0, static_cast<int>(ridge.size()) - 1));
                size_t width = dice_.Next(2);
                // With the nearest cell at 5, a shift of 1 and a width of 1, cells 5 to 7 are
                // opened. Near the start of the ridge the loop begins at 0, as the unsigned
                // subtraction would wrap.
                for (size_t i = centre >= width ? centre - width : 0; i <= centre + width && i < ridge.size(); ++i)
                    gap[i] = 1;
            }
            for (size_t i = 0; i < ridge.size(); ++i)
                if (!gap[i] && c_.Land(ridge[i]) && !c_.strait[ridge[i]]) c_.mountain[ridge[i]] = 1;
        }
    }

    // Matches the last causeway cell and its landing in either order, so the crossing is open both
    // ways.
    bool Crossing(uint32_t a, uint32_t b) const {
        for (const Strait& s : c_.straits)
            if ((s.cells.back() == a && s.far_cell == b) || (s.cells.back() == b && s.far_cell == a)) return true;
        return false;
    }

    // The test for the grid's edge must come first, since b may be kGridCells. Cells of different
    // islands that lie side by side stay closed unless a strait joins exactly these two. The
    // answer is the same for (a, b) and (b, a), so an exit has its return.
    bool Open(uint32_t a, uint32_t b) const {
        if (b >= kGridCells || !c_.Land(a) || !c_.Land(b) || c_.mountain[a] || c_.mountain[b]) return false;
        return IslandOfCell(a) == IslandOfCell(b) || Crossing(a, b);
    }

    void OpenExits() {
        for (uint32_t i = 0; i < kGridCells; ++i) {
            // Cleared first, so that a second run after new mountains also closes exits.
            c_.exits[i] = 0;
            for (int d = 0; d < 4; ++d)
                if (Open(i, Step(i, d))) c_.exits[i] |= kExitOf[d];
        }
    }

    // Land that no march reaches from the capital becomes highland with no exits.
    void CloseUnreachedLand() {
        std::vector<uint8_t> reached(kGridCells, 0);
        uint32_t start = CellOf(Project(13575, 3500));
        std::vector<uint32_t> wave{start};
        reached[start] = 1;
        for (size_t i = 0; i < wave.size(); ++i)
            for (int d = 0; d < 4; ++d) {
                uint32_t n = Step(wave[i], d);
                // An exit bit means that n lies on the grid, so reached[n] needs no test of its
                // own.
                if ((c_.exits[wave[i]] & kExitOf[d]) && !reached[n]) {
                    reached[n] = 1;
                    wave.push_back(n);
                }
            }
        for (uint32_t i = 0; i < kGridCells; ++i)
            if (c_.Land(i) && !reached[i]) c_.mountain[i] = 1;
        // The new highland must lose its exits, so they are worked out again. After this, cells
        // with exits are those a march from the capital can reach.
        OpenExits();
    }

    // Broken ground (field kind 1) near the ridges and in hilly patches.
    void LayFields() {
        for (uint32_t i = 0; i < kGridCells; ++i) {
            if (!c_.Land(i)) continue;
            bool near_ridge = false;
            for (int d = 0; d < 4; ++d) {
                uint32_t n = Step(i, d);
                near_ridge = near_ridge || (n < kGridCells && c_.mountain[n]);
            }
            int hills = Noise(seed_, 3, static_cast<int>(i % kGridWidth), static_cast<int>(i / kGridWidth), 3);
            // The noise runs from -512 to 512, so above 200 only the higher patches count as
            // hills.
            c_.field[i] = near_ridge || c_.mountain[i] || hills > 200 ? 1 : 0;
        }
    }

    // ---- holdings ----

    uint32_t OpenExitCount(uint32_t cell) const {
        uint32_t n = 0;
        for (int d = 0; d < 4; ++d) n += (c_.exits[cell] & kExitOf[d]) ? 1 : 0;
        return n;
    }

    // How much open country lies within three steps: few cells mark a pass, a
    // neck of land or a coast.
    uint32_t Openness(uint32_t cell) const {
        // Spreads through open exits, depth[i] being the steps to wave[i]. The count includes the
        // cell itself and runs from 1 for a closed cell to 1 + 4 + 8 + 12 = 25 in open country.
        std::vector<uint32_t> wave{cell};
        std::vector<uint8_t> depth{0};
        for (size_t i = 0; i < wave.size(); ++i) {
            if (depth[i] == 3) continue;
            for (int d = 0; d < 4; ++d) {
                if (!(c_.exits[wave[i]] & kExitOf[d])) continue;
                uint32_t n = Step(wave[i], d);
                if (std::find(wave.begin(), wave.end(), n) != wave.end()) continue;
                wave.push_back(n);
                depth.push_back(static_cast<uint8_t>(depth[i] + 1));
            }
        }
        return static_cast<uint32_t>(wave.size());
    }

    bool Coastal(uint32_t cell) const {
        for (int d = 0; d < 4; ++d) {
            uint32_t n = Step(cell, d);
            if (n < kGridCells && !c_.Land(n)) return true;
        }
        return false;
    }

    void PlaceHoldings() {
        // Cells with fewer than two exits are left out, so a holding chosen from these lists does
        // not stand at a dead end.
        std::vector<std::vector<uint32_t>> cells(kCountryProvinces);
        for (uint32_t i = 0; i < kGridCells; ++i)
            if (c_.Land(i) && !c_.mountain[i] && !c_.strait[i] && OpenExitCount(i) >= 2)
                cells[c_.province[i]].push_back(i);
        std::vector<uint32_t> centre(kCountryProvinces, 0);
        for (uint32_t p = 0; p < kCountryProvinces; ++p) {
            uint64_t sx = 0, sy = 0;
            for (uint32_t cell : cells[p]) sx += cell % kGridWidth, sy += cell / kGridWidth;
            // At least 1, so that a province without a usable cell does not divide by zero.
            size_t n = std::max<size_t>(cells[p].size(), 1);
            centre[p] = GridIndex(static_cast<uint32_t>(sx / n), static_cast<uint32_t>(sy / n));
        }
        // Main castles first, then the extra castles, the towns and the rest.
        std::vector<uint32_t> order;
        // A holding placed earlier has the first choice, and later ones must keep their distance
        // from it. Within a slot the holdings go by number.
        for (uint32_t slot : {0u, 3u, 1u, 2u})
            for (uint32_t h = 0; h < kCountryHoldings; ++h)
                if (PlanOfHolding(h).slot == slot) order.push_back(h);
        std::vector<uint32_t> openness(kGridCells, 0);
        for (const auto& list : cells)
            for (uint32_t cell : list) openness[cell] = Openness(cell);
        std::vector<uint32_t> placed;
        const uint32_t start = GridIndex(66, 40);  // where the second scenario's party stands
        for (uint32_t h : order) {
            HoldingPlan plan = PlanOfHolding(h);
            uint32_t best = kGridCells;
            int best_score = 0;
            // Asks for three cells between holdings first, then two; at 1 it only forbids sharing
            // a cell. Holdings of other provinces count as well.
            for (uint32_t spacing : {3u, 2u, 1u}) {
                for (uint32_t cell : cells[plan.province]) {
                    uint32_t nearest = 99;
                    for (uint32_t other : placed) nearest = std::min(nearest, Chebyshev(cell, other));
                    if (nearest < spacing || cell == start) continue;
                    // Hashed from seed, holding and cell instead of drawn from the dice, so it
                    // does not depend on how many cells were tried before.
                    int jitter = static_cast<int>(Hash3(seed_, h, cell) % 9);
                    int away = static_cast<int>(std::min(nearest, 8u));
                    int from_centre = static_cast<int>(Distance(cell, centre[plan.province]));
                    // The lowest score wins. For a main castle, openness 10, two steps from the
                    // centre and jitter 4 give 30 + 4 + 4 = 38, which beats openness 15 at the
                    // centre with 45. The other slots subtract `away`, which draws them apart from
                    // what stands already; for a town a coast is worth 16, as much as eight steps
                    // from the centre.
                    int score;
                    if (plan.slot == 0)
                        score = static_cast<int>(openness[cell]) * 3 + from_centre * 2 + jitter;
                    else if (plan.slot == 3)
                        score = static_cast<int>(openness[cell]) * 3 - away * 3 + jitter;
                    else if (plan.kind == kTown)
                        score = (Coastal(cell) ? 0 : 16) + from_centre * 2 - away * 2 + jitter;
                    else
                        score = from_centre - away * 4 + jitter * 2;
                    // In the province of the starting cell the main castle is drawn towards that
                    // cell instead. A step costs 8 and the jitter is at most 8, so a cell one step
                    // further can at best draw level.
                    if (plan.slot == 0 && c_.province[start] == plan.province)
                        score = static_cast<int>(Distance(cell, start)) * 8 + jitter;
                    if (best == kGridCells || score < best_score) {
                        best = cell;
                        best_score = score;
                    }
                }
                if (best != kGridCells) break;
            }
            if (best == kGridCells) best = centre[plan.province];  // a province too small: the checks report it
            placed.push_back(best);
            c_.holding_x[h] = static_cast<uint8_t>(best % kGridWidth);
            c_.holding_y[h] = static_cast<uint8_t>(best / kGridWidth);
        }
    }

    // Holdings are neighbours when the land nearest to each touches across an
    // open exit; the nearest pairs come first, up to twelve for each holding.
    void LinkNeighbours() {
        // Shares out the land by marching distance: all holdings spread at once through the open
        // exits, and a cell goes to the one that reaches it first. depth holds the steps from
        // there.
        std::vector<uint32_t> owner(kGridCells, kCountryHoldings), depth(kGridCells, 0), wave;
        for (uint32_t h = 0; h < kCountryHoldings; ++h) {
            uint32_t cell = GridIndex(c_.holding_x[h], c_.holding_y[h]);
            // When two holdings stand on one cell, the lower number keeps it and the other gets no
            // land, hence no neighbours.
            if (owner[cell] != kCountryHoldings) continue;
            owner[cell] = h;
            wave.push_back(cell);
        }
        for (size_t i = 0; i < wave.size(); ++i)
            for (int d = 0; d < 4; ++d) {
                uint32_t n = Step(wave[i], d);
                if ((c_.exits[wave[i]] & kExitOf[d]) && owner[n] == kCountryHoldings) {
                    owner[n] = owner[wave[i]];
                    depth[n] = depth[wave[i]] + 1;
                    wave.push_back(n);
                }
            }
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> pairs;
        for (uint32_t i = 0; i < kGridCells; ++i)
            for (int d = 0; d < 4; ++d) {
                uint32_t n = Step(i, d);
                if (!(c_.exits[i] & kExitOf[d]) || owner[i] == owner[n] || owner[i] == kCountryHoldings ||
                    owner[n] == kCountryHoldings)
                    continue;
                // The smaller number comes first, so both sides of a border lead to one entry.
                auto key = std::minmax(owner[i], owner[n]);
                // The march between the two holdings through this border: 2 steps on one side, 3
                // on the other and 1 across make 6. The shortest over the whole border is kept.
                uint32_t length = depth[i] + depth[n] + 1;
                auto it = pairs.find(key);
                if (it == pairs.end() || length < it->second) pairs[key] = length;
            }
        std::vector<std::pair<uint32_t, std::pair<uint32_t, uint32_t>>> sorted;
        for (const auto& [key, length] : pairs) sorted.push_back({length, key});
        // Pairs of equal length fall into order by holding number, which settles who gets the last
        // free places.
        std::sort(sorted.begin(), sorted.end());
        std::vector<uint32_t> count(kCountryHoldings, 0);
        for (auto& row : c_.neighbours) row.fill(kNoHoldingNeighbour);
        for (const auto& [length, key] : sorted) {
            auto [a, b] = key;
            // A pair is dropped when either side is full, so that neighbours always name each
            // other.
            if (count[a] >= 12 || count[b] >= 12) continue;
            c_.neighbours[a][count[a]++] = static_cast<uint8_t>(b);
            c_.neighbours[b][count[b]++] = static_cast<uint8_t>(a);
        }
    }

    Country& c_;
    uint32_t seed_;
    Dice dice_;
};

}  // namespace

// Holdings below 192 go three to a province, the rest one to each eighth province: 195 is slot 3
// of province 24. Number 107 is slot 2 of province 35, where 35 % 3 = 2 would make it a manor, but
// it is one of the two exceptions and becomes a castle.
HoldingPlan PlanOfHolding(uint32_t h) {
    constexpr uint32_t kMasterTown = 107, kMerchantCastleTown = 185;  // castle towns the rules name
    HoldingPlan plan;
    if (h < 192) {
        plan.province = h / 3;
        plan.slot = h % 3;
    } else {
        plan.province = (h - 192) * 8;
        plan.slot = 3;
    }
    bool special = h == kMasterTown || h == kMerchantCastleTown;
    if (plan.slot == 0 || plan.slot == 3 || special)
        plan.kind = kCastle;
    else if (plan.slot == 1)
        plan.kind = kTown;
    else
        plan.kind = std::array<uint32_t, 3>{kCastle, kTemple, kManor}[plan.province % 3];
    return plan;
}

std::span<const Island> Islands() { return kIslands; }

uint32_t IslandOfProvince(uint32_t p) {
    // Starts at 1, as the first island has no list and is the answer when no other island matches.
    for (uint32_t i = 1; i < std::size(kIslands); ++i)
        for (uint8_t q : kIslands[i].provinces)
            if (q == p) return i;
    return 0;
}

// Packs the province into the low bits, broken ground into bit 7 and the exits into the top four.
// Province 35 on broken ground with exits 5 gives 0x5000 + 0x80 + 0x23 = 0x50A3.
uint16_t Country::GridCell(uint32_t cell) const {
    uint16_t value = province[cell];
    if (field[cell]) value |= 0x0080;
    value |= static_cast<uint16_t>(exits[cell]) << 12;
    return value;
}

// Returns the lowest number when several holdings share the cell, and kCountryHoldings when none
// stands there.
uint32_t Country::HoldingAt(uint32_t x, uint32_t y) const {
    for (uint32_t h = 0; h < kCountryHoldings; ++h)
        if (holding_x[h] == x && holding_y[h] == y) return h;
    return kCountryHoldings;
}

const Country& CountryOf(uint32_t seed) {
    static std::mutex lock;
    static std::map<uint32_t, std::unique_ptr<Country>> built;
    // Held while the map is built, so that two threads asking for the same seed build it once.
    // Entries are not removed and each Country has its own allocation, so a returned reference
    // stays valid as more seeds are added.
    std::lock_guard<std::mutex> guard(lock);
    auto& slot = built[seed];
    if (!slot) {
        slot = std::make_unique<Country>();
        Builder(*slot, seed).Build();
    }
    return *slot;
}

}  // namespace datakit
