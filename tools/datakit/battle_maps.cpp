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
    // Attackers start on the border before the gate's side and its corners.
    static constexpr Point kStarts[4][5] = {
        {{3, 0, kSouth}, {2, 0, kSouth}, {4, 0, kSouth}, {1, 0, kSouth}, {5, 0, kSouth}},
        {{6, 3, kWest}, {6, 2, kWest}, {6, 4, kWest}, {6, 1, kWest}, {6, 5, kWest}},
        {{3, 6, kNorth}, {2, 6, kNorth}, {4, 6, kNorth}, {1, 6, kNorth}, {5, 6, kNorth}},
        {{0, 3, kEast}, {0, 2, kEast}, {0, 4, kEast}, {0, 1, kEast}, {0, 5, kEast}},
    };
    for (int i = 0; i < 5; ++i) r.Set(kAttacker, i, kStarts[gate][i]);
    // Before one castle's gate the vanguard stands, its commander beside it.
    if (set == kVanguardAtGateSet) {
        r.Set(kAttacker, 0, kStarts[gate][2]);
        r.Set(kAttacker, 2, kStarts[gate][0]);
    }
    // Siege posts, taken by the besiegers 1, 2, 3, 4 and 0 in that order:
    // before the gate, then the corners of the walls, off the border so that
    // a unit at its post blocks no one. Units 2 and 4 start toward the end
    // (+d) of the gate's side and go on to the far corners beyond it, 3 and
    // the commander take the near corners on their own sides: no unit has to
    // pass another. The gate and the corners of 2, 3 and 4 encircle the castle.
    static constexpr int kOutX[4] = {0, 1, 0, -1}, kOutY[4] = {-1, 0, 1, 0};
    const int nx = kOutX[gate], ny = kOutY[gate], dx = ny == 0 ? 0 : 1, dy = nx == 0 ? 0 : 1;  // out, and d
    const auto at = [](int x, int y, uint8_t facing) { return Point{uint8_t(x), uint8_t(y), facing}; };
    const Point posts[5] = {
        at(kCentre + 3 * nx, kCentre + 3 * ny, uint8_t((gate + 2) % 4)),
        at(kCentre - 2 * nx + 2 * dx, kCentre - 2 * ny + 2 * dy, uint8_t(gate)),
        at(kCentre + 2 * nx - 2 * dx, kCentre + 2 * ny - 2 * dy, uint8_t((gate + 2) % 4)),
        at(kCentre - 2 * nx - 2 * dx, kCentre - 2 * ny - 2 * dy, uint8_t(gate)),
        at(kCentre + 2 * nx + 2 * dx, kCentre + 2 * ny + 2 * dy, uint8_t((gate + 2) % 4)),
    };
    if (outerCorners) {
        for (int i = 0; i < 5; ++i) r.Set(kPost, i, posts[i]);
        for (int i = 0; i < 4; ++i) r.Set(kEncircle, i, posts[i]);
        return r;
    }
    r.Set(kEncircle, 0, {kCentre, 0, kSouth});
    r.Set(kEncircle, 1, {6, kCentre, kWest});
    r.Set(kEncircle, 2, {kCentre, 6, kNorth});
    r.Set(kEncircle, 3, {0, kCentre, kEast});
    r.Set(kPost, 0, posts[0]);
    int post = 1;
    for (int side = 0; side < 4 && post < 5; ++side)
        if (side != gate) r.Set(kPost, post++, kStarts[side][1]);
    r.Set(kPost, 4, kStarts[(gate + 2) % 4][2]);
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
