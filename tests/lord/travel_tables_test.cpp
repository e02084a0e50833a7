/*
 * Checks the two tables worked out from an origin holding: travel days for the player's party and
 * plain reachability. ComputeHoldingTravelDays and ComputeHoldingReachability each fill one, and
 * HoldingTravelDays, HoldingWithinDays, PickNearestHolding and HoldingIsReachable then read them.
 * The tables do not follow later changes, so the tests compute again after moving the origin,
 * changing horses or relations, or adding castles.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/random.h"
#include "tests/lord/lord_fixture.h"
#include "world/travel_tables.h"

namespace {

using TravelTest = LordFixture;

// Days are the distance divided by the speed, rounded up: 5 cells at 2 a day take 3 days. 0xFFFD
// is the last real distance, giving 0x7FFF at speed 2. 0xFFFE and 0xFFFF mean unreachable and come
// out as 0xFFFF whatever the speed.
TEST(DistanceToDays, RoundsUpAndKeepsUnreachable) {
    struct Case {
        uint32_t distance, speed, days;
    } cases[] = {{0, 2, 0}, {1, 2, 1},           {4, 2, 2},           {5, 2, 3},
                 {6, 5, 2}, {0xFFFD, 2, 0x7FFF}, {0xFFFE, 2, 0xFFFF}, {0xFFFF, 4, 0xFFFF}};
    for (const Case& c : cases) EXPECT_EQ(DistanceToDays(c.distance, c.speed), c.days) << c.distance;
}

// Holdings 1-3 at 1, 4 and 8 cells east of home; 4 across the sea; 5 off the map.
class TravelWorld : public TravelTest {
protected:
    void SetUp() override {
        TravelTest::SetUp();
        Castle(1, 1, 0, kClan, kHead);
        Castle(2, 4, 0, kClan, kHead);
        Castle(3, 8, 0, kClan, kHead);
        Land(60, 20, 62, 22, 2);
        Castle(4, 61, 21, 2, 255);
    }
};

// The rows imply 2 cells a day without a horse, 3 with worth 3, 4 with worth 6 and 5 with worth 7.
// Holding 3, at 8 cells, then takes 4, 3, 2 and 2 days.
TEST_F(TravelWorld, PartySpeedFollowsThePlayersBestHorse) {
    struct Case {
        int worth;  // -1: no horse
        uint32_t days1, days2, days3;
    } cases[] = {{-1, 1, 2, 4}, {3, 1, 2, 3}, {6, 1, 1, 2}, {7, 1, 1, 2}};
    for (const Case& c : cases) {
        // The best horse owned sets the speed, so a horse left from the case before would spoil
        // the next one.
        for (uint32_t i = 0; i < ITEM_COUNT; ++i) ItemSetOwner(i, PERSON_NONE);
        if (c.worth >= 0) Horse(0, static_cast<uint32_t>(c.worth), 0);
        ComputeHoldingTravelDays(kHome);
        EXPECT_EQ(HoldingTravelDays(kHome), 0u);
        EXPECT_EQ(HoldingTravelDays(1), c.days1) << c.worth;
        EXPECT_EQ(HoldingTravelDays(2), c.days2) << c.worth;
        EXPECT_EQ(HoldingTravelDays(3), c.days3) << c.worth;
    }
    // Worth 7 rides 5 cells a day: 8 cells take 2 days, worth 6 (4 a day) too; 9 cells tell them apart.
    Castle(6, 9, 0, kClan, kHead);
    Horse(0, 6, 0);
    ComputeHoldingTravelDays(kHome);
    EXPECT_EQ(HoldingTravelDays(6), 3u);
    Horse(0, 7, 0);
    ComputeHoldingTravelDays(kHome);
    EXPECT_EQ(HoldingTravelDays(6), 2u);
}

TEST_F(TravelWorld, UnreachedAndOffTheMapHoldingsAreUnreachable) {
    ComputeHoldingTravelDays(kHome);
    EXPECT_EQ(HoldingTravelDays(4), TRAVEL_UNREACHABLE);
    EXPECT_EQ(HoldingTravelDays(5), TRAVEL_UNREACHABLE);
    // HOLDING_COUNT is one past the last valid id and must be answered without a table entry.
    EXPECT_EQ(HoldingTravelDays(HOLDING_COUNT), TRAVEL_UNREACHABLE);
    // Even the widest limit below the unreachable mark must not let an unreachable holding
    // through.
    EXPECT_EQ(HoldingWithinDays(4, 0xFFFE), 0u);
    EXPECT_EQ(HoldingWithinDays(3, 4), 1u);
    EXPECT_EQ(HoldingWithinDays(3, 3), 0u);
    Council.candidates[0] = 4;
    Council.candidates[1] = 5;
    EXPECT_EQ(PickNearestHolding(2), HOLDING_NONE);
    // From a cell on the sea nothing is reached, not even the origin.
    ComputeHoldingTravelDays(5);
    EXPECT_EQ(HoldingTravelDays(kHome), TRAVEL_UNREACHABLE);
}

TEST_F(TravelWorld, AnIllPlayerStillTravelsAsAHealthyParty) {
    ComputeHoldingTravelDays(kHome);
    uint32_t healthy = HoldingTravelDays(3);
    PersonSetIll(0, 1);
    ComputeHoldingTravelDays(kHome);
    EXPECT_EQ(HoldingTravelDays(3), healthy);
    EXPECT_EQ(PersonIsIll(0), 1u);
}

TEST_F(TravelWorld, TheProbeLeavesArmyZeroTheGridAndThePlayerAsTheyWere) {
    // Army 0 marching with troops on another cell, an army covering it, and a held cell.
    MakeArmy(0, kClan, 10, 5, 1200, 0);
    ArmySetOrderKind(0, 2);
    ArmySetHomeHolding(0, 3);
    // Army 7 shares cell 10,5 with army 0, so putting the grid back has to restore who covers whom
    // and not just mark the cell as taken.
    MakeArmy(7, 2, 10, 5, 300, 20);
    MakeArmy(8, 2, 3, 0, 300, 21);
    PersonSetIll(0, 1);
    std::vector<uint8_t> army(ArmyTableBytes().begin(), ArmyTableBytes().end());
    std::vector<uint8_t> person(PersonTableBytes().begin(), PersonTableBytes().end());
    std::vector<uint8_t> grid(ArmyGridCells(), ArmyGridCells() + MAP_CELLS);
    uint32_t held = ArmyGridHeldCell();
    uint32_t heldArmy = ArmyGridHeldArmy();
    // Origins 4 and 5 lie across the sea and off the map, so the state must also come back when
    // little or nothing is reached.
    for (uint32_t h : {kHome, 1u, 2u, 3u, 4u, 5u}) {
        ComputeHoldingTravelDays(h);
        EXPECT_EQ(std::vector<uint8_t>(ArmyTableBytes().begin(), ArmyTableBytes().end()), army) << h;
        EXPECT_EQ(std::vector<uint8_t>(PersonTableBytes().begin(), PersonTableBytes().end()), person);
        EXPECT_EQ(std::vector<uint8_t>(ArmyGridCells(), ArmyGridCells() + MAP_CELLS), grid) << h;
        EXPECT_EQ(ArmyGridHeldCell(), held);
        EXPECT_EQ(ArmyGridHeldArmy(), heldArmy);
    }
    // The probe measured a party, not the army of 1,200: 8 cells at 2 a day.
    ComputeHoldingTravelDays(kHome);
    EXPECT_EQ(HoldingTravelDays(3), 4u);
}

TEST_F(TravelWorld, NearestHoldingTiesAreDrawnPerLaterCandidate) {
    ComputeHoldingTravelDays(kHome);
    Castle(7, 0, 4, kClan, kHead);  // 4 cells south: 2 days, as holding 2
    Castle(8, 2, 2, kClan, kHead);  // 4 cells away too
    Council.candidates[0] = 3;
    Council.candidates[1] = 2;
    Council.candidates[2] = 7;
    Council.candidates[3] = 8;
    // Castles 7 and 8 were added after the first computation, so their days are known only from
    // here on.
    ComputeHoldingTravelDays(kHome);
    for (uint32_t seed : {1u, 2u, 3u, 77u, 1234u}) {
        RandomSetSeedForTesting(seed);
        // Holding 2 replaces 3 without a draw because it is strictly nearer. 7 and then 8 tie with
        // it at 2 days, and each takes the place on a nonzero Random(2), so the order of
        // candidates decides which draw belongs to whom.
        uint32_t expect = 2;
        if (Random(2) != 0) expect = 7;
        if (Random(2) != 0) expect = 8;
        RandomSetSeedForTesting(seed);
        EXPECT_EQ(PickNearestHolding(4), expect) << seed;
    }
    // A strictly nearer holding wins without a draw.
    Council.candidates[4] = 1;
    RandomSetSeedForTesting(5);
    uint32_t seed = RandomGetSeed();
    EXPECT_EQ(PickNearestHoldingOf(&Council.candidates[4], 1), 1u);
    // An unchanged seed proves that no random number was used.
    EXPECT_EQ(RandomGetSeed(), seed);
}

TEST_F(TravelWorld, NoCandidatesGiveNoneWithoutReadingTheList) {
    Council.candidates[0] = kHome;  // reachable, but not among the 0 candidates
    ComputeHoldingTravelDays(kHome);
    EXPECT_EQ(PickNearestHolding(0), HOLDING_NONE);
    EXPECT_EQ(PickNearestHoldingOf(static_cast<const uint16_t*>(nullptr), 0), HOLDING_NONE);
    // Unreachable ids before and after the good one must be passed over.
    const uint16_t ids[] = {5, 1, 4};
    EXPECT_EQ(PickNearestHoldingOf(ids, 3), 1u);
}

TEST_F(TravelWorld, ReachabilityStopsAtUnrelatedHoldingsButMarksThem) {
    Castle(9, 12, 0, 2, 20);  // an unrelated castle across the strip's row 0
    // Closing column 12 in the rows below leaves the castle's own cell as the only way east.
    // Holding 9 is marked when the search meets it, but the search goes no further until its clan
    // is an ally.
    for (uint32_t y = 1; y < 10; ++y) MapGridSetCell(12, y, PROVINCE_NONE);
    Castle(10, 16, 0, kClan, kHead);  // behind it
    ComputeHoldingReachability(kHome);
    EXPECT_EQ(HoldingIsReachable(3), 1u);
    EXPECT_EQ(HoldingIsReachable(9), 1u);
    EXPECT_EQ(HoldingIsReachable(10), 0u);
    EXPECT_EQ(HoldingIsReachable(4), 0u);
    EXPECT_EQ(HoldingIsReachable(HOLDING_COUNT), 0u);
    ClanSetRelation(kClan, 2, CLAN_RELATION_ALLIANCE);
    ClanSetRelation(2, kClan, CLAN_RELATION_ALLIANCE);
    ComputeHoldingReachability(kHome);
    EXPECT_EQ(HoldingIsReachable(10), 1u);
}

}  // namespace
