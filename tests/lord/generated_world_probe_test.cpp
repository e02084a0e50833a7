// Travel probes from every castle of both generated worlds leave the world as
// it was, byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "lord/mission_rules.h"
#include "tests/lord/generated_world.h"
#include "tests/world/map_fixture.h"
#include "tools/datakit/world_gen.h"
#include "world/council_state.h"
#include "world/game_state.h"
#include "world/player_state.h"
#include "world/travel_tables.h"

namespace {

// Runs travel, target and mission rules on the generated worlds of modes 0 and 1. The first test
// computes travel from the castles in turn and compares the whole world before and after, for
// which this function joins the tables and the army grid into one run of bytes. The second checks
// that the generated data offers the strategies, relations, factions and horses that the rules
// depend on. The third seats a council, lists its missions, then assigns and cancels one. The
// tests install a world first, since the rest reads from its tables.
std::vector<uint8_t> Snapshot() {
    std::vector<uint8_t> out;
    for (std::span<uint8_t> t : {ArmyTableBytes(), PersonTableBytes(), OfficerTableBytes(), HoldingTableBytes(),
                                 ClanTableBytes(), ItemTableBytes(), GameStateBytes(), PlayerStateBytes()})
        out.insert(out.end(), t.begin(), t.end());
    out.insert(out.end(), ArmyGridCells(), ArmyGridCells() + MAP_CELLS);
    return out;
}

// The parameter is the game mode passed to InstallGeneratedWorld.
class GeneratedWorldProbe : public WorldFixture, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(GeneratedWorldProbe, EveryCastleProbeLeavesTheWorldAsItWas) {
    const uint32_t mode = GetParam();
    InstallGeneratedWorld(mode);
    // Army 0 out on the march with the player ill; two armies share a cell.
    uint32_t x = HoldingGetMapX(datakit::kCourtSeat);
    uint32_t y = HoldingGetMapY(datakit::kCourtSeat);
    MakeArmy(0, OfficerGetClan(0), x, y, 800, 0);
    MakeArmy(20, 1, x, y, 500);
    PersonSetIll(0, 1);
    Council.clan = OfficerGetClan(0);

    // Taken after the armies and the illness are in place, so that a later difference can come
    // only from the probes.
    const std::vector<uint8_t> before = Snapshot();
    uint32_t held = ArmyGridHeldCell();
    uint32_t reachedSomewhere = 0;
    uint32_t courtNear = 0;
    uint32_t courtFar = 0;
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
        if (HoldingGetKind(h) != HOLDING_CASTLE) continue;
        // Both results are kept in shared storage for the last holding computed, so they must be
        // read before the next castle's turn.
        ComputeHoldingTravelDays(h);
        ComputeHoldingReachability(h);
        EXPECT_EQ(HoldingTravelDays(h), 0u) << h;
        for (uint32_t i = 0; i < HOLDING_COUNT; ++i)
            if (i != h && HoldingTravelDays(i) != TRAVEL_UNREACHABLE) ++reachedSomewhere;
        (HoldingWithinDays(COURT_HOLDING, COURT_DAYS_LIMIT) ? courtNear : courtFar)++;
        // Stops at the first castle that changes a byte; later castles would repeat the same
        // failure.
        ASSERT_TRUE(Snapshot() == before) << "castle " << h;
        ASSERT_EQ(ArmyGridHeldCell(), held);
    }
    EXPECT_GT(reachedSomewhere, 0u);
    // The court is within reach of some castles only.
    EXPECT_GT(courtNear, 0u);
    EXPECT_GT(courtFar, 0u);
}

// What the council's rules meet in the generated world.
TEST_P(GeneratedWorldProbe, ClansOfEveryStrategyAndRelationFactionsAndBestHorses) {
    InstallGeneratedWorld(GetParam());
    bool strategy[9] = {}, relation[4] = {};
    for (uint32_t c = 0; c < CLAN_COUNT; ++c) {
        if (!OfficerIdValid(ClanGetHead(c))) continue;
        uint32_t s = ClanGetStrategy(c);
        // Checked with ASSERT because s indexes the nine flags on the next line.
        ASSERT_LT(s, 9u);
        strategy[s] = true;
        uint32_t t = ClanGetStrategyTarget(c);
        if (s == CLAN_ATTACK_HOLDING) {
            EXPECT_NE(HoldingGetOwnerClan(t), c);
        }
        if (s == CLAN_ATTACK_CLAN) {
            // The target is a clan id under this strategy, and a clan may not be set against
            // itself.
            EXPECT_TRUE(ClanIdValid(t) && t != c);
        }
        for (uint32_t d = 0; d < CLAN_COUNT; ++d)
            if (d != c && OfficerIdValid(ClanGetHead(d))) relation[ClanGetRelation(c, d)] = true;
    }
    for (uint32_t s = 0; s < 9; ++s) EXPECT_TRUE(strategy[s]) << "strategy " << s;
    for (uint32_t r = 0; r < 4; ++r) EXPECT_TRUE(relation[r]) << "relation " << r;
    uint32_t followers = 0;
    for (uint32_t o = 0; o < OFFICER_COUNT; ++o) followers += OfficerIdValid(OfficerGetFactionLeader(o));
    EXPECT_GT(followers, 10u);
    bool worth[8] = {};
    for (uint32_t i = 0; i < ITEM_COUNT; ++i)
        if (ItemGetKind(i) == KIND_HORSE) worth[ItemGetWorth(i)] = true;
    EXPECT_TRUE(worth[6]);
    EXPECT_TRUE(worth[7]);
}

// A council of the player's clan led by its head hands out missions and takes
// them back; the officers and the home holding show it.
TEST_P(GeneratedWorldProbe, CouncilMissionsAssignedAndCancelled) {
    InstallGeneratedWorld(GetParam());
    // The free character starts masterless: the clan of the castle he lodges at.
    uint32_t clan = OfficerGetClan(0);
    // An officer's clan can be an invalid id, so the holding's owner stands in for it.
    if (!ClanIdValid(clan)) clan = HoldingGetOwnerClan(OfficerGetResidence(0));
    ASSERT_TRUE(ClanIdValid(clan));
    Council = {};
    Council.clan = clan;
    Council.presidingPerson = ClanGetHead(clan);
    Council.homeHolding = OfficerGetResidence(Council.presidingPerson);
    const uint32_t home = Council.homeHolding;
    HoldingSetWarFunds(home, 20000);
    // Travel is worked out from the council's home before the targets are sought, replacing
    // whatever holding was computed last.
    ComputeHoldingTravelDays(home);
    ComputeHoldingReachability(home);
    for (uint32_t o = 0; o < OFFICER_COUNT && Council.attendeeCount < COUNCIL_ATTENDEES; ++o)
        if (OfficerGetClan(o) == clan) Council.attendees[Council.attendeeCount++] = uint8_t(o);
    FindCouncilTargets();
    uint32_t listed = 0;
    for (uint32_t category = 0; category < 4; ++category) {
        Council.category = uint8_t(category);
        uint32_t n = BuildOfferedMissions();
        EXPECT_LE(n, 11u);
        for (uint32_t i = 0; i < n; ++i) EXPECT_EQ(MissionKindGetCategory(Council.offered[i]), category);
        // A single category may be empty; the four together must offer something.
        listed += n;
    }
    EXPECT_GT(listed, 0u);
    Council.category = MISSION_ARMAMENT;
    ASSERT_GT(BuildOfferedMissions(), 0u);
    const uint32_t kind = Council.offered[0];
    const uint32_t officer = Council.attendees[1];
    // Read before the assignment, which takes its cost from the home at once.
    const uint32_t funds = HoldingGetWarFunds(home);
    const uint32_t rice = HoldingGetArmyRice(home);
    AssignMission(officer, kind);
    EXPECT_EQ(OfficerGetMissionKind(officer), kind);
    EXPECT_EQ(PersonIsOnMission(officer), 1u);
    EXPECT_EQ(HoldingGetWarFunds(home), funds - MissionBudget(kind));
    // Kind 8 also costs 3000 army rice; the other kinds must leave the rice alone.
    EXPECT_EQ(HoldingGetArmyRice(home), kind == 8 ? rice - 3000 : rice);
    CancelMission(officer);
    EXPECT_EQ(OfficerGetMissionKind(officer), 255u);
    EXPECT_EQ(PersonIsOnMission(officer), 0u);
    // The cancelled mission's budget is paid back in full.
    EXPECT_EQ(HoldingGetWarFunds(home), funds);
}

INSTANTIATE_TEST_SUITE_P(BothModes, GeneratedWorldProbe, ::testing::Values(0u, 1u));

}  // namespace
