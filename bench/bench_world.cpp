// World queries and map fields on a full synthetic world.
#include <benchmark/benchmark.h>

#include "engine/random.h"
#include "world/army.h"
#include "world/army_grid.h"
#include "world/clan.h"
#include "world/holding.h"
#include "world/map_grid.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/queries.h"

namespace {

// All land with open exits, 16 x 16 provinces, 200 holdings of 20 clans
// spread over the map, 230 officers, 32 armies.
void BuildWorld() {
    // The three benchmarks share one world and each calls this before its timed loop, so only the
    // first call does the work.
    static bool built = false;
    if (built) return;
    built = true;
    for (uint32_t y = 0; y < MAP_HEIGHT; ++y)
        for (uint32_t x = 0; x < MAP_WIDTH; ++x) {
            // Provinces are numbered eight to a row: cell (40, 20) gets 2 + 8 * 1 = 10. The exit
            // bits are then ORed in, leaving out those that would lead off the map.
            uint32_t cell = (x / 16) + 8 * (y / 16);
            if (y > 0) cell |= MAP_CELL_EXIT_NORTH;
            if (y < MAP_HEIGHT - 1) cell |= MAP_CELL_EXIT_SOUTH;
            if (x > 0) cell |= MAP_CELL_EXIT_WEST;
            if (x < MAP_WIDTH - 1) cell |= MAP_CELL_EXIT_EAST;
            MapGridSetCell(x, y, cell);
        }
    for (uint32_t p = 0; p < OFFICER_COUNT; ++p) {
        PersonSetAppeared(p, 1);
        PersonSetRank(p, p % 9);
        // These remainders agree with the loops below: the head of clan c serves clan c, and the
        // lord of holding h lives there and serves its owner.
        OfficerSetClan(p, p % 20);
        OfficerSetResidence(p, p % HOLDING_COUNT);
    }
    for (uint32_t c = 0; c < 20; ++c) ClanSetHead(c, c);
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
        // The strides 37 and 11 scatter the holdings: holding 1 stands at (37, 11), in province 2.
        // The province is read back from the map, so the cells must be set before this loop.
        uint32_t x = (h * 37) % MAP_WIDTH;
        uint32_t y = (h * 11) % MAP_HEIGHT;
        HoldingRecord(h)[1] = static_cast<uint8_t>(MapGridGetProvince(x, y));
        HoldingRecord(h)[18] = static_cast<uint8_t>(x);
        HoldingRecord(h)[19] = static_cast<uint8_t>(y);
        HoldingSetKind(h, h % 4);
        HoldingSetOwnerClan(h, h % 20);
        HoldingSetLord(h, h % OFFICER_COUNT);
    }
    ArmyGridClear();
    for (uint32_t a = 0; a < ARMY_COUNT; ++a) {
        ArmySetOrderKind(a, a < 24 ? 0 : 255);
        ArmySetClan(a, a % 20);
        ArmySetTroops(a, 1000);
        ArmySetX(a, (a * 13) % MAP_WIDTH);
        ArmySetY(a, (a * 7) % MAP_HEIGHT);
    }
}

// Scores run from 1 to 7, never 0; ids 2 and 9 both score 3, so ties are common.
uint32_t Score(uint32_t id) { return id % 7 + 1; }

// One iteration runs all twelve queries, so the time shown is for the whole set. They share one
// list buffer, and summing their results keeps the calls from being optimized away.
void BM_DayOfQueries(benchmark::State& state) {
    BuildWorld();
    uint16_t list[PERSON_COUNT + 1];
    for (auto _ : state) {
        uint32_t total = 0;
        total += QueryPersons(3, Score, list);
        total += ListPersons(PQ_NOT_PLAYER | PQ_NOT_ILL, list);
        total += QueryAllOfficers(OQ_HAS_RANK | 2, Score, list);
        total += QueryOfficersOfClan(0, 3, nullptr, list);
        total += QueryOfficersOfHolding(0, 17, nullptr, list);
        total += QueryAllHoldings(HQ_CASTLE | 3, Score, list);
        total += QueryHoldingsOfClan(0, 4, nullptr, list);
        total += QueryHoldingsInProvince(0, 9, nullptr, list);
        total += QueryHoldingsInRegion(HQ_NOT_FLAG4, 3, nullptr, list);
        total += QueryAllArmies(AQ_NOT_PLAYER | 2, Score, list);
        total += QueryArmiesOfClan(0, 5, nullptr, list);
        total += QueryArmiesOfHolding(AQ_ALLOW_INACTIVE, 200, nullptr, list);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_DayOfQueries);

void BM_FullMapDistanceField(benchmark::State& state) {
    BuildWorld();
    // The buffer is fetched once, outside the timed loop, and reused by each flood.
    uint16_t* field = WorldScratchDistances();
    for (auto _ : state) {
        MapFloodDistances(64, 32, field, 1);  // army 1 has troops: holdings are looked up
        benchmark::DoNotOptimize(field[0]);
    }
}
BENCHMARK(BM_FullMapDistanceField);

void BM_ReachabilityFlood(benchmark::State& state) {
    BuildWorld();
    uint8_t* reach = WorldScratchReach();
    for (auto _ : state) {
        MapFloodReachable(64, 32, 1, reach);
        benchmark::DoNotOptimize(reach[0]);
    }
}
BENCHMARK(BM_ReachabilityFlood);

}  // namespace
