/*
 * Tests the army records: the setters and their bounds, disbanding, absorption into a holding,
 * marker pictures and the searches over armies. Several cases also read the army grid, because
 * changing an army's position or order has to keep the grid in step with its record.
 */
#include "tests/world/map_fixture.h"

namespace {

using ArmyTest = WorldFixture;

TEST_F(ArmyTest, OrderAboveElevenTakesTheArmyOffTheMap) {
    Land(0, 0, 10, 10, 1);
    MakeArmy(4, 1, 3, 3, 100);
    ASSERT_EQ(ArmyGridGet(3, 3), 4u);
    ArmySetOrderKind(4, 12);
    EXPECT_EQ(ArmyGetOrderKind(4), 255u);
    EXPECT_EQ(ArmyGetX(4), 255u);
    EXPECT_EQ(ArmyGetY(4), 255u);
    EXPECT_EQ(ArmyGridGet(3, 3), 255u);
}

TEST_F(ArmyTest, BadCoordinateChangesNothing) {
    MakeArmy(4, 1, 3, 3, 100);
    // x ends at 127 and y at 63. A refused move returns 0, while an accepted one returns the new
    // cell's index, here 3 * 128 + 5 = 389.
    EXPECT_EQ(ArmySetX(4, 200), 0u);
    EXPECT_EQ(ArmySetY(4, 64), 0u);
    EXPECT_EQ(ArmyGetX(4), 3u);
    EXPECT_EQ(ArmyGridGet(3, 3), 4u);
    EXPECT_EQ(ArmySetX(4, 5), MapCellIndex(5, 3));
}

TEST_F(ArmyTest, PhaseReadsZeroWithoutTroops) {
    MakeArmy(2, 1, 1, 1, 10);
    ArmySetPhase(2, 2);
    EXPECT_EQ(ArmyGetPhase(2), 2u);
    // Losing the troops only hides the phase: the stored 2 reads as 0 and shows again once troops
    // return.
    ArmySetTroops(2, 0);
    EXPECT_EQ(ArmyGetPhase(2), 0u);
    ArmySetTroops(2, 5);
    EXPECT_EQ(ArmyGetPhase(2), 2u);
}

TEST_F(ArmyTest, CommanderSlotsBeyondFiveAreIgnored) {
    ArmySetCommander(1, 4, 9);
    ArmySetCommander(1, 5, 8);
    EXPECT_EQ(ArmyGetCommander(1, 4), 9u);
    EXPECT_EQ(ArmyGetCommander(1, 5), 255u);
    // Officer 9 sits in slot 4 by now, but the trait comes from slot 0 alone, so the value for no
    // leader, 3, is returned.
    EXPECT_EQ(ArmyGetLeaderTrait(1), 3u);  // no leader in slot 0
    OfficerSetCharm(9, 11);
    ArmySetCommander(1, 0, 9);
    EXPECT_EQ(ArmyGetLeaderTrait(1), 11u);
}

TEST_F(ArmyTest, DisbandFreesCommandersAndTheCell) {
    MakeOfficer(0, 1);
    MakeOfficer(5, 1);
    MakeArmy(0, 1, 2, 2, 300, 0);
    ArmySetCommander(0, 3, 5);
    PersonSetInArmy(5, 1);
    ArmyDisband(0);
    EXPECT_EQ(PersonIsInArmy(0), 0u);
    EXPECT_EQ(PersonIsInArmy(5), 0u);
    for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(ArmyGetCommander(0, i), 255u);
    EXPECT_EQ(ArmyGetTroops(0), 0u);
    EXPECT_EQ(ArmyIsActive(0), 0u);
    EXPECT_EQ(ArmyGridGet(2, 2), 255u);
}

TEST_F(ArmyTest, AbsorbMixesStateByHeadcountAndAddsStores) {
    MakeArmy(3, 1, 2, 2, 100, 7);
    ArmySetMorale(3, 80);
    ArmySetTraining(3, 60);
    ArmySetFatigue(3, 10);
    ArmySetRice(3, 500);
    ArmySetFunds(3, 40);
    ArmySetGuns(3, 60000);
    ArmySetCannons(3, 50);
    HoldingSetSoldiers(9, 300);
    HoldingSetMorale(9, 40);
    HoldingSetTraining(9, 20);
    HoldingSetFatigue(9, 50);
    HoldingSetGuns(9, 10);
    HoldingSetCannons(9, 60);
    // Each state is weighted by heads: morale is (100 * 80 + 300 * 40) / 400 = 50. Stores are
    // added and capped: 60000 + 10 guns stay at 60000, and 50 + 60 cannons become 99.
    ArmyAbsorbIntoHolding(3, 9);
    EXPECT_EQ(HoldingGetSoldiers(9), 400u);
    EXPECT_EQ(HoldingGetMorale(9), 50u);
    EXPECT_EQ(HoldingGetTraining(9), 30u);
    EXPECT_EQ(HoldingGetFatigue(9), 40u);
    EXPECT_EQ(HoldingGetArmyRice(9), 500u);
    EXPECT_EQ(HoldingGetWarFunds(9), 40u);
    EXPECT_EQ(HoldingGetGuns(9), 60000u);
    EXPECT_EQ(HoldingGetCannons(9), 99u);
    EXPECT_EQ(PersonIsInArmy(7), 0u);
    EXPECT_EQ(ArmyIsActive(3), 0u);

    MakeArmy(4, 1, 3, 3, 0);
    HoldingSetSoldiers(8, 0);
    HoldingSetMorale(8, 70);
    HoldingSetTraining(8, 70);
    HoldingSetFatigue(8, 70);
    // With no men on either side there is nothing to weight by, and the result is 0 rather than
    // the holding's old 70.
    ArmyAbsorbIntoHolding(4, 8);
    EXPECT_EQ(HoldingGetMorale(8), 0u);
    EXPECT_EQ(HoldingGetTraining(8), 0u);
    EXPECT_EQ(HoldingGetFatigue(8), 0u);
}

TEST_F(ArmyTest, MarkerPictureByTroopsAndStance) {
    EXPECT_EQ(ArmyGetMarkerPicture(0), 165u);
    ArmySetTroops(0, 1);
    EXPECT_EQ(ArmyGetMarkerPicture(0), 168u);
    const uint32_t pictures[4] = {168, 171, 174, 177};
    // The picture is 168 + 3 * stance, so stance 2 gives 174.
    for (uint32_t s = 0; s < 4; ++s) {
        ArmySetStanceToPlayer(5, s);
        EXPECT_EQ(ArmyGetMarkerPicture(5), pictures[s]) << s;
    }
}

TEST_F(ArmyTest, SearchesFindTheFirstMatchingArmy) {
    EXPECT_EQ(ArmyFindPendingAction(), 0xFFFFu);
    EXPECT_EQ(ArmyFindInPhase3(), 0xFFFFu);
    MakeArmy(6, 1, 1, 1, 10);
    MakeArmy(9, 1, 2, 2, 10);
    ArmySetDayAction(6, 1);  // phase 0: not pending
    ArmySetDayAction(9, 1);
    ArmySetPhase(9, 1);
    EXPECT_EQ(ArmyFindPendingAction(), 9u);
    ArmySetPhase(6, 3);
    EXPECT_EQ(ArmyFindInPhase3(), 6u);
    // Without troops the phase reads 0, so the stored 3 no longer matches.
    ArmySetTroops(6, 0);
    EXPECT_EQ(ArmyFindInPhase3(), 0xFFFFu);
}

// Army 1 at (5, 5) with armies on all four sides; north (5, 4) of stance 3,
// south of stance 0, west of stance 2, east of stance 1 with no east exit.
TEST_F(ArmyTest, NeighboursNeedTheExitAndTheStanceMask) {
    Land(0, 0, 10, 10, 1);
    MakeArmy(1, 1, 5, 5, 10);
    const struct { uint32_t army, x, y, stance; } around[] = {{2, 5, 4, 3}, {3, 5, 6, 0}, {4, 4, 5, 2}, {5, 6, 5, 1}};
    for (const auto& n : around) {
        MakeArmy(n.army, 2, n.x, n.y, 10);
        ArmySetStanceToPlayer(n.army, n.stance);
    }
    // The bit cleared is on (6, 5), where army 5 stands, not on army 1's own cell.
    ClearExit(6, 5, MAP_CELL_EXIT_EAST);
    int32_t out[4];
    // Mask bit n selects stance n, so 0xF takes all four. The results come in the order north,
    // south, west, east, whatever the army ids.
    ASSERT_EQ(ArmyListNeighbours(1, out, 0xF), 3u);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[1], 3);
    EXPECT_EQ(out[2], 4);
    ASSERT_EQ(ArmyListNeighbours(1, out, 4), 2u);  // 4 also lists the hostile
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[1], 4);
    EXPECT_EQ(ArmyListNeighbours(1, out, 1), 1u);
    EXPECT_EQ(out[0], 3);
    // An inactive army has no neighbours, even with every stance allowed.
    ArmySetOrderKind(1, 255);
    EXPECT_EQ(ArmyListNeighbours(1, out, 0xF), 0u);
}

}  // namespace
