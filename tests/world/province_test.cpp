/*
 * These tests cover province markets and names, then the map grid and the search for a holding at
 * a cell. Price rolls and tied searches draw from one shared random stream, so a test that
 * predicts a result sets the seed, repeats the draw itself, sets the seed again and only then
 * calls the code. An added, dropped or reordered draw therefore changes the outcome.
 */
#include "tests/world/map_fixture.h"
#include "world/queries.h"

namespace {

using ProvinceTest = WorldFixture;

TEST_F(ProvinceTest, RicePriceRollFollowsTheSupplyBand) {
    // The supplies sit on both sides of the band edges: 0 and 19 share a price range, 20 starts
    // the next, and 240 starts the last.
    const struct {
        uint32_t supply, low, high;
    } bands[] = {{0, 144, 163}, {19, 144, 163}, {20, 126, 143}, {239, 39, 42}, {240, 35, 38}, {255, 35, 38}};
    for (const auto& b : bands) {
        ProvinceRecord(1)[2] = static_cast<uint8_t>(b.supply);
        for (int i = 0; i < 40; ++i) {
            ProvinceRollRicePrice(1);
            EXPECT_GE(ProvinceGetRicePrice(1), b.low) << b.supply;
            EXPECT_LE(ProvinceGetRicePrice(1), b.high) << b.supply;
        }
    }
    RandomSetSeedForTesting(kRandomStartSeed);
    // The lowest band spans 144 to 163, which is 144 plus a draw of 0 to 19. Comparing the exact
    // value also fixes the order of the draws, which the range checks above cannot do.
    uint32_t expected = 144 + Random(20);
    RandomSetSeedForTesting(kRandomStartSeed);
    ProvinceSetRiceSupply(1, 0);
    ProvinceRollRicePrice(1);
    EXPECT_EQ(ProvinceGetRicePrice(1), expected);
}

TEST_F(ProvinceTest, HorsePriceRollByProvince) {
    const struct { uint32_t province, low, high; } cases[] = {{0, 15, 22}, {6, 15, 28}, {7, 20, 40}, {63, 20, 40}};
    for (const auto& c : cases) {
        uint32_t seen_low = 999, seen_high = 0;
        // The extremes seen must equal the limits exactly, so there have to be enough rolls to hit
        // both ends. The widest range, 20 to 40, has 21 values.
        for (int i = 0; i < 300; ++i) {
            ProvinceRollHorsePrice(c.province);
            seen_low = std::min(seen_low, ProvinceGetHorsePrice(c.province));
            seen_high = std::max(seen_high, ProvinceGetHorsePrice(c.province));
        }
        EXPECT_EQ(seen_low, c.low) << c.province;
        EXPECT_EQ(seen_high, c.high) << c.province;
    }
    EXPECT_EQ(ProvinceIsHorseBreeding(6), 1u);
    EXPECT_EQ(ProvinceIsHorseBreeding(7), 0u);
}

TEST_F(ProvinceTest, CheapestMarketIsTheFirstOnTies) {
    // With every rice and horse price at 255 all provinces tie, and the search must answer 0.
    // Below, 9 and 3 tie at 40 and the lower id wins, although 9 was set first.
    for (uint32_t p = 0; p < PROVINCE_COUNT; ++p) {
        ProvinceRecord(p)[1] = 255;
        ProvinceRecord(p)[3] = 255;
    }
    EXPECT_EQ(ProvinceFindCheapestRice(), 0u);
    ProvinceSetRicePrice(9, 40);
    ProvinceSetRicePrice(3, 40);
    ProvinceSetRicePrice(12, 41);
    ProvinceSetHorsePrice(20, 30);
    EXPECT_EQ(ProvinceFindCheapestRice(), 3u);
    EXPECT_EQ(ProvinceFindCheapestHorses(), 20u);
}

TEST_F(ProvinceTest, NamesAndLabels) {
    std::memcpy(ProvinceRecord(4) + 5, "AB", 2);
    EXPECT_STREQ(ProvinceGetName(4), "AB");
    EXPECT_STREQ(ProvinceGetRegionName(REGION_KINKI), "近畿");
    EXPECT_STREQ(ProvinceGetRegionLabel(REGION_TOHOKU), "东北地区");
    const char* first = ProvinceGetName(4);
    // Three more calls fill the other buffers and leave the first result intact; the fourth comes
    // round to it and overwrites it.
    for (int i = 0; i < 3; ++i) ProvinceGetName(5);
    EXPECT_STREQ(first, "AB");  // four buffers
    ProvinceGetName(5);
    EXPECT_STREQ(first, "");
    ProvinceSetRicePrice(4, 25);
    EXPECT_EQ(ProvinceGetRicePricePerThousand(4), 250u);
    ProvinceSetHorseStock(4, 7);
    EXPECT_EQ(ProvinceGetHorseCount(4), 70u);
}

using MapGridTest = WorldFixture;

TEST_F(MapGridTest, CellsOutsideTheGridHaveDefaults) {
    Land(0, 0, 127, 63, 5);
    // The field kind bit is added to the existing cell value, so the province stored in the same
    // cell survives.
    MapGridSetCell(5, 5, MapGridCell(5, 5) | MAP_CELL_FIELD_KIND);
    EXPECT_EQ(MapGridGetProvince(128, 0), 64u);
    // Outside the grid the field kind is 64, the same answer as for the province, and not one of
    // the 0 and 1 seen inside.
    EXPECT_EQ(MapGridGetFieldKind(0, 64), 64u);
    EXPECT_EQ(MapGridGetFieldKind(5, 5), 1u);
    EXPECT_EQ(MapGridGetFieldKind(5, 6), 0u);
    EXPECT_EQ(MapGridGetProvince(5, 6), 5u);
    EXPECT_EQ(MapGridCanExitNorth(0, 64), 0u);
    EXPECT_EQ(MapGridCanExit(5, 5, 4), 0u);
    EXPECT_EQ(MapGridCanExit(5, 5, DIR_EAST), 1u);
}

TEST_F(MapGridTest, StepReadsTheFirstCellsExitOnly) {
    Sea();
    MapGridSetCell(5, 5, MAP_CELL_EXIT_NORTH | MAP_CELL_EXIT_EAST);
    MapGridSetCell(5, 4, MAP_CELL_EXIT_SOUTH);
    const struct {
        uint32_t x2, y2, can;
    } cases[] = {{5, 4, 1}, {5, 6, 0}, {6, 5, 1}, {4, 5, 0}, {6, 6, 0}, {5, 5, 0}, {5, 3, 0}};
    // The step east to (6,5) succeeds though that cell has no exits. Diagonal steps, staying put
    // and moving two cells are refused.
    for (const auto& c : cases) EXPECT_EQ(MapGridCanStep(5, 5, c.x2, c.y2), c.can) << c.x2 << "," << c.y2;
    EXPECT_EQ(MapGridCanStep(5, 4, 5, 5), 1u);
    EXPECT_EQ(MapGridCanStep(127, 0, 128, 0), 0u);
}

TEST_F(MapGridTest, HoldingAtCellBreaksTiesByDraw) {
    Land(0, 0, 10, 10, 1);
    PlaceHolding(4, 3, 3, HOLDING_CASTLE, 1);
    PlaceHolding(9, 3, 3, HOLDING_MANOR, 1);
    PlaceHolding(12, 3, 3, HOLDING_TOWN, 1);
    PlaceHolding(15, 4, 3, HOLDING_CASTLE, CLAN_NONE);  // empty castle
    EXPECT_EQ(HoldingFindAtMapCell(4, 3, HQ_CASTLE), 255u);
    EXPECT_EQ(HoldingFindAtMapCell(4, 3, HQ_ALLOW_EMPTY_CASTLE), 15u);
    EXPECT_EQ(HoldingFindAtMapCell(3, 3, HQ_TOWN), 12u);
    EXPECT_EQ(RandomGetSeed(), kRandomStartSeed);  // a single match draws nothing
    RandomSetSeedForTesting(kRandomStartSeed);
    // The second match, 9, replaces 4 when the draw succeeds. The search uses the highest pick of
    // the shared query results, so that pick must hold the same id afterwards.
    uint32_t expected = RandomChance(50) ? 9 : 4;
    RandomSetSeedForTesting(kRandomStartSeed);
    EXPECT_EQ(HoldingFindAtMapCell(3, 3, HQ_CASTLE | HQ_MANOR), expected);
    EXPECT_EQ(QueryPicks.holdings.highest, expected);
}

}  // namespace
