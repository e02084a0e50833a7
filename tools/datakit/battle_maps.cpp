#include "tools/datakit/battle_maps.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace datakit {
namespace {

constexpr int kFieldWidth = 5, kFieldHeight = 11;
constexpr int kSiegeSize = 7, kCentre = 3;
constexpr uint8_t kNone = 255;

enum Terrain : uint8_t { kOpen = 0, kRock = 5, kKeep = 6, kCastle = 7, kWall = 8, kMoat = 9 };
enum Table { kEncircle, kDefender, kAttacker, kPost, kFlood };
enum Facing : uint8_t { kNorth = 0, kEast = 1, kSouth = 2, kWest = 3 };

struct Point {
    uint8_t x, y, facing;
};

struct Record {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kBattleMapRecordSize, 0);

    Record() { std::fill(bytes.begin() + kBattleMapPointsAt, bytes.end(), kNone); }
    void Cell(int width, int x, int y, uint8_t terrain, uint8_t height) {
        bytes[kBattleMapTerrainAt + y * width + x] = terrain;
        bytes[kBattleMapHeightsAt + y * width + x] = height;
    }
    void Set(Table t, int i, Point p) {
        uint8_t* at = &bytes[kBattleMapPointsAt + t * 15 + i * 3];
        at[0] = p.x, at[1] = p.y, at[2] = p.facing;
    }
};

// Open ground with a ridge whose place and height change with the set.
Record FieldRecord(uint32_t set) {
    Record r;
    for (int y = 0; y < kFieldHeight; ++y)
        for (int x = 0; x < kFieldWidth; ++x) {
            const int ridge = std::abs(y - int(3 + 2 * set)) <= 1 ? int(set % 3) + 1 : 0;
            const int height = std::min(3, ridge + ((x + y + int(set)) % 5 == 0 ? 1 : 0));
            r.Cell(kFieldWidth, x, y, uint8_t((x * 3 + y + set) % 5), uint8_t(height));
        }
    return r;
}

// The castle: the keep in the centre, castle ground around it, a ring of
// walls with a gate on one side, open land along the border and in the
// corners of the walls (moats, water or rock by the set, where the corners
// are walled).
Record SiegeRecord(uint32_t set) {
    Record r;
    const int gate = int(set % 4);  // the side of the gate: north, east, south, west
    static constexpr int kGateX[4] = {kCentre, kCentre + 2, kCentre, kCentre - 2};
    static constexpr int kGateY[4] = {kCentre - 2, kCentre, kCentre + 2, kCentre};
    const bool outerCorners =
        std::find(std::begin(kWalledCornerSets), std::end(kWalledCornerSets), set) == std::end(kWalledCornerSets);
    for (int y = 0; y < kSiegeSize; ++y)
        for (int x = 0; x < kSiegeSize; ++x) {
            const int ring = std::max(std::abs(x - kCentre), std::abs(y - kCentre));
            const bool corner = std::abs(x - kCentre) == 2 && std::abs(y - kCentre) == 2;
            if (ring == 0)
                r.Cell(kSiegeSize, x, y, kKeep, 3);
            else if (ring == 1)
                r.Cell(kSiegeSize, x, y, kCastle, 2);
            else if (ring == 2 && x == kGateX[gate] && y == kGateY[gate])
                r.Cell(kSiegeSize, x, y, kCastle, 1);
            else if (ring == 2 && corner && !outerCorners)
                r.Cell(kSiegeSize, x, y, (x + y + int(set)) % 2 == 0 ? kMoat : kRock, 0);
            else if (ring == 2 && corner)
                r.Cell(kSiegeSize, x, y, uint8_t((x + y + set) % 5), 0);
            else if (ring == 2)
                r.Cell(kSiegeSize, x, y, kWall, 2);
            else
                r.Cell(kSiegeSize, x, y, uint8_t((x + y + set) % 5), uint8_t((x * y + set) % 2));
        }
    // Defenders: the keep's four sides, then the keep itself (where they start).
    r.Set(kDefender, 0, {kCentre, kCentre - 1, kNorth});
    r.Set(kDefender, 1, {kCentre + 1, kCentre, kEast});
    r.Set(kDefender, 2, {kCentre, kCentre + 1, kSouth});
    r.Set(kDefender, 3, {kCentre - 1, kCentre, kWest});
    r.Set(kDefender, 4, {kCentre, kCentre, static_cast<uint8_t>((gate + 0) % 4)});
    // A weak fort caught unready: its garrison starts in the yard, off the keep.
    if (set == kYardStartSet) r.Set(kDefender, 4, {kCentre - 1, kCentre - 1, uint8_t(gate)});
    if (set == kAbsentDefenderPostSet) r.Set(kDefender, kAbsentDefenderPost, {kNone, kNone, kNone});
    // Cells in the gate's frame: u along the border clockwise, v outward
    // toward the gate; the border is the ring |u| = 3 or |v| = 3.
    static constexpr int kOutX[4] = {0, 1, 0, -1}, kOutY[4] = {-1, 0, 1, 0};
    const int nx = kOutX[gate], ny = kOutY[gate], rx = -ny, ry = nx;
    const uint8_t in = uint8_t((gate + 2) % 4), out = uint8_t(gate);
    const auto at = [&](int u, int v, uint8_t facing) {
        return Point{uint8_t(kCentre + u * rx + v * nx), uint8_t(kCentre + u * ry + v * ny), facing};
    };
    // The besiegers arrive before the gate: unit 1 in front of it, the
    // commander's unit 0 on its right, 2 beyond him, 4 and 3 on its left,
    // each on the side of the post it takes, so that no unit has to pass
    // another on the way.
    const Point starts[5] = {at(1, 3, in), at(0, 3, in), at(2, 3, in), at(-2, 3, in), at(-1, 3, in)};
    for (int i = 0; i < 5; ++i) r.Set(kAttacker, i, starts[i]);
    // Siege posts, taken by the besiegers 1, 2, 3, 4 and 0 in that order:
    // before the gate (where they climb), then beyond the commander on the
    // right, on the far left, on the near left, and the commander's own on
    // the right of the gate. With open corners the posts lie in the corners
    // of the walls, off the border, where a unit at its post blocks no one,
    // and the first four encircle the castle. With walled corners the border
    // is one lane round the walls: the posts lie on it, beyond their units'
    // ways, and the gate and the far corners encircle the castle (a unit
    // that stood on a point of the encirclement on its way would keep it).
    const Point posts[5] = {
        at(0, 3, in),
        outerCorners ? at(2, -2, out) : at(3, -3, out),
        outerCorners ? at(-2, -2, out) : at(-3, -3, out),
        outerCorners ? at(-2, 2, in) : at(-3, 0, uint8_t((gate + 1) % 4)),
        outerCorners ? at(2, 2, in) : starts[0],
    };
    for (int i = 0; i < 5; ++i) r.Set(kPost, i, posts[i]);
    for (int i = 0; i < (outerCorners ? 4 : 3); ++i) r.Set(kEncircle, i, posts[i]);
    return r;
}

// A flood set's stage: its works points on the border's corners, and from
// stage 1 on one more cell of the open land outside the walls under water
// with each stage; the cells of the points stay dry.
Record FloodedRecord(uint32_t set, uint32_t stage) {
    Record r = SiegeRecord(set);
    static constexpr Point kWorks[5] = {{0, 0, kEast}, {6, 0, kSouth}, {6, 6, kWest}, {0, 6, kNorth}, {0, 1, kEast}};
    for (int i = 0; i < 5; ++i) r.Set(kFlood, i, kWorks[i]);
    auto isPoint = [&r](int x, int y) {
        for (int i = kBattleMapPointsAt; i < int(kBattleMapRecordSize); i += 3)
            if (r.bytes[i] == x && r.bytes[i + 1] == y) return true;
        return false;
    };
    int flooded = 0;
    const int wanted = int(stage);
    for (int y = 0; y < kSiegeSize && flooded < wanted; ++y)
        for (int x = 0; x < kSiegeSize && flooded < wanted; ++x) {
            const bool border = x == 0 || y == 0 || x == kSiegeSize - 1 || y == kSiegeSize - 1;
            if (!border || isPoint(x, y)) continue;
            r.Cell(kSiegeSize, x, y, kMoat, 0);
            ++flooded;
        }
    return r;
}

}  // namespace

std::vector<uint8_t> BattleMapRecord(uint32_t n) {
    if (n < 4) return FieldRecord(n).bytes;
    for (uint32_t set : kFloodSets)
        if (n >= set && n <= set + 5) return FloodedRecord(set, n - set).bytes;
    return SiegeRecord(n).bytes;
}

std::vector<uint8_t> BuildBattleMapFile() {
    std::vector<uint8_t> file;
    for (uint32_t n = 0; n < kBattleMapRecordCount; ++n) {
        const std::vector<uint8_t> r = BattleMapRecord(n);
        file.insert(file.end(), r.begin(), r.end());
    }
    return file;
}

}  // namespace datakit
