/*
 * Two floods over the map grid, both starting at one origin holding, fill Council.reachable and
 * Council.travelDays. The queries and nearest-holding picks only read those tables, so the
 * matching Compute call must come first, and a later call for another origin replaces the answers.
 */
#include "world/travel_tables.h"

#include "engine/random.h"
#include "world/army.h"
#include "world/army_grid.h"
#include "world/army_probe.h"
#include "world/council_state.h"
#include "world/holding.h"
#include "world/map_grid.h"
#include "world/person.h"

namespace {

constexpr uint8_t kProbeOrder = 6;

template <typename Id>
uint32_t PickNearest(const Id* ids, uint32_t n) {
    if (n == 0) return HOLDING_NONE;
    uint32_t best = TRAVEL_UNREACHABLE;
    uint32_t choice = ids[0];
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t d = HoldingTravelDays(ids[i]);
        if (d < best) {
            best = d;
            choice = ids[i];
        } else if (d == best && Random(2) != 0) {
            choice = ids[i];
        }
    }
    return best == TRAVEL_UNREACHABLE ? HOLDING_NONE : choice;
}

}  // namespace

void MarkReachableHoldings(uint32_t clan, uint32_t h, uint8_t* marks) {
    uint8_t* reach = WorldScratchReach();
    MapFloodReachable(HoldingGetMapX(h), HoldingGetMapY(h), clan, reach);
    for (uint32_t i = 0; i < HOLDING_COUNT; ++i) {
        uint32_t x = HoldingGetMapX(i);
        uint32_t y = HoldingGetMapY(i);
        // The validity test must stay first, since it keeps a holding without a valid cell from
        // indexing the field.
        marks[i] = MapGridCellValid(x, y) && reach[MapCellIndex(x, y)] != REACH_UNREACHED ? 1 : 0;
    }
}

void ComputeHoldingReachability(uint32_t h) {
    uint8_t marks[HOLDING_COUNT];
    MarkReachableHoldings(Council.clan, h, marks);
    for (uint32_t i = 0; i < HOLDING_COUNT; ++i) Council.reachable[i] = marks[i];
}

uint32_t HoldingIsReachable(uint32_t i) { return HoldingIdValid(i) && Council.reachable[i] != 0 ? 1 : 0; }

uint32_t DistanceToDays(uint32_t distance, uint32_t speed) {
    if (distance >= DIST_UNREACHED) return TRAVEL_UNREACHABLE;
    if (speed == 0) speed = 1;
    // Rounds up, so a part day counts whole: distance 10 at speed 4 gives 13 / 4 = 3.
    return (distance + speed - 1) / speed;
}

void ComputeHoldingTravelDays(uint32_t h) {
    // Must precede the writes to army 0, whose record is put back afterwards.
    ArmyProbeGuard guard;
    uint8_t* probe = ArmyRecord(0);
    probe[ARMY_OFF_TROOPS] = probe[ARMY_OFF_TROOPS + 1] = 0;
    probe[ARMY_OFF_COMMANDERS] = 0;
    probe[ARMY_OFF_X] = static_cast<uint8_t>(HoldingGetMapX(h));
    probe[ARMY_OFF_Y] = static_cast<uint8_t>(HoldingGetMapY(h));
    probe[ARMY_OFF_ORDER] = kProbeOrder;
    probe[ARMY_OFF_HOME] = static_cast<uint8_t>(h);
    PersonSetIll(0, 0);

    uint16_t* grid = WorldScratchDistances();
    // Starts from the position just written to the probe.
    MapFloodDistances(ArmyGetX(0), ArmyGetY(0), grid, 0);
    uint32_t speed = ArmyGetMarchSpeed(0);
    for (uint32_t i = 0; i < HOLDING_COUNT; ++i) {
        uint32_t x = HoldingGetMapX(i);
        uint32_t y = HoldingGetMapY(i);
        Council.travelDays[i] =
            MapGridCellValid(x, y) ? DistanceToDays(grid[MapCellIndex(x, y)], speed) : TRAVEL_UNREACHABLE;
    }
}

uint32_t HoldingTravelDays(uint32_t i) { return HoldingIdValid(i) ? Council.travelDays[i] : TRAVEL_UNREACHABLE; }

// An unreachable holding counts as 0xFFFF days, so it fails any smaller limit.
uint32_t HoldingWithinDays(uint32_t i, uint32_t days) { return HoldingTravelDays(i) <= days ? 1 : 0; }

uint32_t PickNearestHoldingOf(const uint32_t* ids, uint32_t n) { return PickNearest(ids, n); }
uint32_t PickNearestHoldingOf(const uint16_t* ids, uint32_t n) { return PickNearest(ids, n); }

uint32_t PickNearestHolding(uint32_t n) {
    if (n > COUNCIL_HOLDINGS) n = COUNCIL_HOLDINGS;
    return PickNearest(Council.candidates, n);
}
