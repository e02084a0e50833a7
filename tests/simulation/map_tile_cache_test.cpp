// The map picture's tile cache: the window's tiles, reuse of resident
// tiles, the edges of the map, and a missing or short JAPAN.DAT.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "shell/work_buffers.h"
#include "simulation/map_tile_cache.h"
#include "tests/shell/data_files_fixture.h"
#include "tools/datakit/country.h"
#include "tools/datakit/data_set.h"
#include "tools/datakit/japan_map.h"

namespace {

// A JAPAN.DAT whose tile n is filled with n.
void WriteNumberedTiles(uint32_t tiles = 128) {
    std::vector<uint8_t> bytes(size_t(tiles) * kMapTileBytes);
    for (uint32_t t = 0; t < tiles; ++t) std::fill_n(bytes.begin() + size_t(t) * kMapTileBytes, kMapTileBytes, t);
    WriteBytes(kMapPictureFile, bytes.data(), bytes.size());
}

class MapTileCacheTest : public ::testing::Test {
protected:
    // Each test in a folder of its own: the tests write JAPAN.DAT of their own.
    void SetUp() override {
        char pattern[] = "/tmp/orvane3-tiles-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        home_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
        ASSERT_TRUE(MapImageBuffer.Alloc(kMapTileSlots * kMapTileBytes));
        MapTileCacheReset();
        WriteNumberedTiles();
    }
    void TearDown() override {
        MapImageBuffer.Free();
        std::filesystem::current_path(home_);
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path folder_, home_;
    // The tile shown by each window entry, read from its slot's pixels.
    static std::vector<uint32_t> WindowPixels() {
        std::vector<uint32_t> out;
        for (uint32_t e = 0; e < 30; ++e) out.push_back(MapTileSlotPixels(MapTileWindowSlot(e))[0]);
        return out;
    }
    static std::vector<uint32_t> ExpectedWindow(uint32_t first) {
        std::vector<uint32_t> out;
        for (uint32_t e = 0; e < 30; ++e) out.push_back(first + e % 6 + 16 * (e / 6));
        return out;
    }
};

TEST_F(MapTileCacheTest, WindowStartAtTheEdges) {
    struct Case {
        uint32_t x, y, first;
    } cases[] = {{0, 0, 0}, {7, 7, 0}, {8, 0, 1}, {80, 0, 10}, {88, 34, 10 + 48}, {87, 31, 10 + 48}, {0, 24, 48}};
    for (const Case& c : cases) EXPECT_EQ(MapTileFirstOfWindow(c.x, c.y), c.first) << c.x << "," << c.y;
}

TEST_F(MapTileCacheTest, OriginAtTheRightAndBottomEdgesAndWhileDragged) {
    struct Case {
        uint32_t x, y;
        int ox, oy;
        MapTileOrigin want;
    } cases[] = {
        {0, 0, 0, 0, {0, 0, 0, 0}},
        {3, 5, 0, 0, {3, 5, -48, -80}},
        {88, 34, 0, 0, {88, 34, -128, -32 - 128}},  // columns 10-15, the first 128 pixels left of the window
        {16, 8, 4, 0, {8, 8, 4 - 128, 0}},          // dragged right: one tile earlier
        {0, 0, 0, 8, {0, 0, 0, 8 - 128}},           // cannot start above row 0
        {16, 16, -4, -12, {16, 16, -4, -12}},
    };
    for (const Case& c : cases) {
        MapTileOrigin o = MapTileOriginFor(c.x, c.y, c.ox, c.oy);
        EXPECT_EQ(o.x, c.want.x) << c.x;
        EXPECT_EQ(o.y, c.want.y) << c.y;
        EXPECT_EQ(o.px, c.want.px) << c.x;
        EXPECT_EQ(o.py, c.want.py) << c.y;
    }
}

TEST_F(MapTileCacheTest, LoadsTheWindowAndReusesResidentTiles) {
    const uint32_t reads = MapTileReads();
    MapLoadVisibleTiles(0, 0);
    EXPECT_EQ(WindowPixels(), ExpectedWindow(0));
    EXPECT_EQ(MapTileReads() - reads, 30u);
    // One cell further and back: same window, nothing read.
    MapLoadVisibleTiles(1, 0);
    MapLoadVisibleTiles(0, 0);
    EXPECT_EQ(MapTileReads() - reads, 30u);
    // One tile column right: only the five tiles of the new column are read.
    MapLoadVisibleTiles(8, 0);
    EXPECT_EQ(WindowPixels(), ExpectedWindow(1));
    EXPECT_EQ(MapTileReads() - reads, 35u);
    // The right-bottom corner: every entry distinct and correct.
    MapLoadVisibleTiles(88, 34);
    EXPECT_EQ(WindowPixels(), ExpectedWindow(58));
    std::set<uint32_t> slots;
    for (uint32_t e = 0; e < 30; ++e) slots.insert(MapTileWindowSlot(e));
    EXPECT_EQ(slots.size(), 30u);
}

TEST_F(MapTileCacheTest, ATileThatFailedToLoadIsNotRecorded) {
    std::remove(kMapPictureFile);
    MapLoadVisibleTiles(0, 0);
    for (uint32_t s = 0; s < kMapTileSlots; ++s) EXPECT_EQ(MapTileSlotTile(s), kMapTileEmpty);
    // Once the file is back, the same view reads its tiles.
    WriteNumberedTiles();
    MapLoadVisibleTiles(0, 0);
    EXPECT_EQ(WindowPixels(), ExpectedWindow(0));
}

TEST_F(MapTileCacheTest, AShortFileLoadsOnlyTheTilesItHolds) {
    WriteNumberedTiles(17);  // tiles 0-16 whole
    MapLoadVisibleTiles(0, 0);
    EXPECT_EQ(MapTileSlotTile(MapTileWindowSlot(0)), 0u);
    EXPECT_EQ(MapTileSlotTile(MapTileWindowSlot(6)), 16u);
    EXPECT_EQ(MapTileSlotTile(MapTileWindowSlot(7)), kMapTileEmpty);
}

TEST(JapanMapFile, SizeAndPixelsFollowTheGrid) {
    const std::vector<uint8_t> bytes = datakit::BuildDataFile("JAPAN.DAT");
    ASSERT_EQ(bytes.size(), 2097152u);
    const datakit::Country& country = datakit::CountryOf(datakit::kDefaultSeed);
    // The centre pixel of every cell: sea where the grid has sea, land colours elsewhere.
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 128; ++x) {
            const uint32_t px = x * 16 + 8, py = y * 16 + 8;
            const uint32_t tile = px / 128 + 16 * (py / 128);
            const uint8_t pixel = bytes[tile * kMapTileBytes + (py % 128) * 128 + px % 128];
            const bool land = country.Land(datakit::GridIndex(x, y));
            if (land)
                EXPECT_NE(pixel, datakit::kMapSea) << x << "," << y;
            else
                EXPECT_TRUE(pixel == datakit::kMapSea || pixel == datakit::kMapShallows) << x << "," << y;
        }
}

}  // namespace
