/*
 * Checks which targets a lord may choose for a mission kind. MissionTargetCandidates fills
 * Council.candidates with the fitting holdings or clans and returns their count, or
 * TARGET_CHECK_IMPOSSIBLE when nothing fits, while MissionTargetCheck answers the same question
 * with 1 or 0. The fixture lays out two clans and works out the reachability and travel tables
 * from home. Each test then changes ranks, owners, orders or battle flags and asks again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "lord/mission_rules.h"
#include "lord/mission_target_checks.h"
#include "tests/lord/lord_fixture.h"
#include "world/travel_tables.h"

namespace {

// Nothing checks n against the list, so it must be the count that the call just before returned;
// entries past it mean nothing.
std::vector<uint32_t> Candidates(uint32_t n) {
    return std::vector<uint32_t>(Council.candidates, Council.candidates + n);
}

// The player, a daimyo presiding over clan 1, is lord of home holding 0 and
// of holding 1; clan 2 owns castles 5, 6 and 7 east of them.
class TargetCheckTest : public LordFixture {
protected:
    void SetUp() override {
        LordFixture::SetUp();
        PersonSetRank(0, RANK_DAIMYO);
        ClanSetHead(kClan, 0);
        Council.presidingPerson = 0;
        HoldingSetLord(kHome, 0);
        Castle(1, 2, 0, kClan, 0);
        MakeClan(2, 20);
        for (uint32_t h : {5u, 6u, 7u}) {
            Castle(h, 3 + h, 0, 2, 20);
            HoldingSetIntelTimer(h, 2);
        }
        HoldingRecord(kHome)[2] = HoldingRecord(1)[2] = 50;
        HoldingSetRiceYield(kHome, 50);  // home is farmed out, holding 1 is not
        HoldingSetArmyRice(kHome, 5000);
        // Both tables are derived from the holdings on the map, so they are computed after the
        // castles are placed.
        ComputeHoldingReachability(kHome);
        ComputeHoldingTravelDays(kHome);
    }
};

TEST_F(TargetCheckTest, PaidKindsNeed3000AtHome) {
    struct Case {
        uint32_t kind;
        bool paid;
    } cases[] = {{7, true},  {9, true},  {10, true}, {12, true}, {13, true},  {14, true},  {15, true}, {17, true},
                 {18, true}, {26, true}, {27, true}, {8, false}, {20, false}, {21, false}, {3, false}, {25, false}};
    // The mine and the garrison on holding 1 leave the war funds as the only difference between
    // the two loops: 2999 fails the paid kinds, 3000 passes them.
    HoldingRecord(1)[3] = 10;  // a mine to dig
    HoldingSetSoldiers(1, 100);
    HoldingSetWarFunds(kHome, 2999);
    for (const Case& c : cases) EXPECT_EQ(MissionTargetCheck(c.kind), c.paid ? 0u : 1u) << c.kind;
    HoldingSetWarFunds(kHome, 3000);
    for (const Case& c : cases) EXPECT_EQ(MissionTargetCheck(c.kind), 1u) << c.kind;
    // Kinds without a check and the always-offered ones give 0 here.
    for (uint32_t k : {1u, 2u, 6u, 16u, 29u, 39u}) EXPECT_EQ(MissionTargetCheck(k), 0u) << k;
}

TEST_F(TargetCheckTest, OwnHoldingsAlreadyTargetedAreNotListedAgain) {
    HoldingSetWarFunds(kHome, 3000);
    EXPECT_EQ(MissionTargetCandidates(12), 1u);
    EXPECT_EQ(Candidates(1), std::vector<uint32_t>{1});
    MakeOfficer(21, kClan);
    // Home is already out of the list for kind 12 because its yield stands at 50, so this officer
    // takes the last candidate.
    OfficerSetMissionKind(21, 12);
    OfficerSetMissionTarget(21, 1);
    EXPECT_EQ(MissionTargetTaken(12, 1), 1u);
    EXPECT_EQ(MissionTargetCandidates(12), TARGET_CHECK_IMPOSSIBLE);
    EXPECT_EQ(MissionTargetCandidates(13), 2u);  // another kind still lists both
}

TEST_F(TargetCheckTest, ClanSurveyNeedsThreeHoldings) {
    EXPECT_EQ(MissionTargetCandidates(20), 1u);
    // For kind 20 the candidate is a clan number, not a holding. Clan 2 qualifies with exactly
    // three holdings, so losing holding 7 or having them all in battle rules it out.
    EXPECT_EQ(Council.candidates[0], 2u);
    HoldingSetOwnerClan(7, kClan);
    EXPECT_EQ(MissionTargetCandidates(20), TARGET_CHECK_IMPOSSIBLE);
    HoldingSetOwnerClan(7, 2);
    for (uint32_t h : {5u, 6u, 7u}) HoldingSetInBattle(h, 1);
    EXPECT_EQ(MissionTargetCandidates(20), TARGET_CHECK_IMPOSSIBLE);
}

TEST_F(TargetCheckTest, LuringAClanAsDaimyoOrByStandingOrder) {
    EXPECT_EQ(MissionTargetCandidates(5), 1u);
    EXPECT_EQ(Council.candidates[0], 2u);
    PersonSetRank(0, RANK_CASTLE_LORD);
    EXPECT_EQ(MissionTargetCheck(5), 0u);  // no order 36
    OfficerSetMissionKind(0, 36);
    // Below daimyo the player may lure only the clan his order 36 names. A clan officer already on
    // kind 5 against that clan closes it again.
    OfficerSetMissionTarget(0, 2);
    EXPECT_EQ(MissionTargetCandidates(5), 1u);
    MakeOfficer(21, kClan);
    OfficerSetMissionKind(21, 5);
    OfficerSetMissionTarget(21, 2);
    EXPECT_EQ(MissionTargetCheck(5), 0u);
}

TEST_F(TargetCheckTest, ScoutingListsReachableForeignHoldingsWithoutIntelligence) {
    // The fixture gave all three castles a running timer. Clearing 6 and 7 opens both, and the
    // battle shuts 7 again, which leaves 6.
    HoldingSetIntelTimer(6, 0);
    HoldingSetIntelTimer(7, 0);
    HoldingSetInBattle(7, 1);
    EXPECT_EQ(MissionTargetCandidates(4), 1u);
    EXPECT_EQ(Council.candidates[0], 6u);
    Council.reachable[6] = 0;
    EXPECT_EQ(MissionTargetCheck(4), 0u);
}

TEST_F(TargetCheckTest, WinningOverResidentLords) {
    MakeOfficer(22, 2, RANK_CASTLE_LORD);
    HoldingSetLord(6, 22);
    OfficerSetResidence(22, 6);
    EXPECT_EQ(IsLordResidentHolding(6), 1u);
    EXPECT_EQ(IsLordResidentHolding(5), 0u);  // lord 20 is the daimyo
    EXPECT_EQ(MissionTargetCandidates(33), 1u);
    EXPECT_EQ(Council.candidates[0], 6u);
    PersonSetStoryProtected(22, 1);
    EXPECT_EQ(MissionTargetCheck(33), 0u);
}

TEST_F(TargetCheckTest, WarTargetsByStandingOrder) {
    HoldingSetSoldiers(kHome, 9000);
    for (uint32_t h : {5u, 6u, 7u}) HoldingSetSoldiers(h, 100);
    EXPECT_EQ(ListWarTargetHoldings(), 3u);
    EXPECT_EQ(Candidates(3), (std::vector<uint32_t>{5, 6, 7}));
    PersonSetRank(0, RANK_ELDER);
    EXPECT_EQ(ListWarTargetHoldings(), 0u);  // no standing order
    OfficerSetMissionKind(0, 29);
    // Order 29 names a holding and so allows one target, while order 36 names a clan and opens all
    // its castles. Target 255 is no clan and gives none.
    OfficerSetMissionTarget(0, 6);
    EXPECT_EQ(ListWarTargetHoldings(), 1u);
    EXPECT_EQ(Council.candidates[0], 6u);
    OfficerSetMissionKind(0, 36);
    OfficerSetMissionTarget(0, 2);
    EXPECT_EQ(ListWarTargetHoldings(), 3u);
    OfficerSetMissionTarget(0, 255);
    EXPECT_EQ(ListWarTargetHoldings(), 0u);
}

}  // namespace
