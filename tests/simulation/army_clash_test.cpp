// Clashes and sieges: the fitness and fall boundaries, the strike and siege
// formulas, seat captures with and without a fallback, the player's town.
#include <gtest/gtest.h>

#include "simulation/army_clash.h"
#include "simulation/army_orders.h"
#include "tests/simulation/armies_fixture.h"
#include "world/army.h"
#include "world/army_grid.h"
#include "world/clan.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"

namespace {

// Gives each test two clans at opposite ends of the land: clan 1 under officer 20 with seat 0 at
// (2, 5), and clan 2 under officer 30 with seat 1 at (30, 15). Tests add armies and further
// holdings, then call one step of the fighting directly.
class ArmyClashTest : public ArmiesTest {
protected:
    void SetUp() override {
        ArmiesTest::SetUp();
        ClanWithSeat(1, 20, 0, 2, 5);
        ClanWithSeat(2, 30, 1, 30, 15);
    }
    // Places an army on row 10 with its clan's seat as home. Training 0 keeps the strike formula
    // at troops × 50 / 5000, and ample rice avoids the heavier losses of a hungry army.
    static void Fighter(uint32_t a, uint32_t clan, uint32_t x, uint32_t troops, uint32_t fatigue, uint32_t morale) {
        MakeArmy(a, clan, x, 10, troops);
        ArmySetOrderKind(a, ARMY_ORDER_ATTACK_HOLDING);
        ArmySetHomeHolding(a, clan == 1 ? 0 : 1);
        ArmySetRice(a, 5000);
        ArmySetFunds(a, 5000);
        ArmySetTraining(a, 0);
        ArmySetFatigue(a, fatigue);
        ArmySetMorale(a, morale);
    }
};

// Army 7 (1,000 troops, training 0) strikes army 8: 10 troops lost, morale
// −9; the draws decide the fatigue, set so that it ends at 90 exactly.
TEST_F(ArmyClashTest, AStruckArmyOf500TroopsFatigue90AndMorale1StrikesBack) {
    for (uint32_t troops : {510u, 509u}) {
        // The strike draws Random(100) and then Random(11), and the second draw adds to a fatigue
        // rise of 5. Peeking in the same order gives the rise in advance, so nothing between here
        // and ArmyEngage may draw.
        const uint32_t rise = 5 + PeekDraws({100, 11})[1];
        Fighter(7, 1, 10, 1000, 0, 100);
        Fighter(8, 2, 11, troops, 90 - rise, 10);
        ArmyEngage(7, 8);
        EXPECT_EQ(ClanGetStance(1, 2), STANCE_HOSTILE);
        // The strike costs 1000 × 50 / 5000 = 10 troops. Of 510, 500 remain and the army strikes
        // back; of 509, 499 remain and it breaks up, so the boundary itself still counts as fit.
        if (troops == 510) {
            EXPECT_EQ(ArmyGetTroops(8), 500u);
            EXPECT_EQ(ArmyGetFatigue(8), 90u);
            EXPECT_EQ(ArmyGetMorale(8), 1u);
            EXPECT_EQ(ArmyGetTroops(7), 995u);  // struck back by 500
            EXPECT_EQ(ArmyGetDayAction(7), 2u);
            EXPECT_EQ(ArmyGetDayAction(8), 2u);
            EXPECT_EQ(ArmyGetPhase(7), 1u);
            EXPECT_EQ(ArmyIsChasingArmy(8), 1u);
            EXPECT_EQ(ArmyGetEngagement(7), 0u);
        } else {
            EXPECT_FALSE(ArmyIsActive(8));
            EXPECT_EQ(ArmyGetEngagement(7), 1u);
            EXPECT_EQ(ArmyGetEngagement(8), 3u);
            EXPECT_EQ(ArmyGetTroops(7), 1000u);
            EXPECT_EQ(ArmyGetOrderKind(7), ARMY_ORDER_RETURN_HOME);
            EXPECT_EQ(ArmyGetPhase(7), 0u);
        }
        ArmyDisband(7);
        ArmyDisband(8);
        // The state bytes are zeroed as well, so that the second pass starts from the same records
        // as the first.
        for (uint32_t a : {7u, 8u}) ArmyRecord(a)[ARMY_OFF_STATE] = ArmyRecord(a)[ARMY_OFF_STATE + 1] = 0;
    }
}

TEST_F(ArmyClashTest, TheLosersTroopsGoHomeByItsLeadersCharm) {
    Fighter(7, 1, 10, 20000, 0, 100);
    Fighter(8, 2, 11, 600, 0, 100);
    HoldingSetSoldiers(1, 1000);
    const uint32_t before = HoldingGetSoldiers(1);
    ArmyClash(7, 8);
    // 600 − 20000 × 50 / 5000 = 400 left, charm 3 without a leader: 120 go home.
    EXPECT_FALSE(ArmyIsActive(8));
    // 400 is under the 500 an army needs to stand, so it breaks up. Charm 3 saves three tenths,
    // 400 × 3 / 10 = 120, and they join holding 1, the home set by Fighter.
    EXPECT_EQ(HoldingGetSoldiers(1), before + 120);
}

TEST_F(ArmyClashTest, TheStrikeWithoutRiceCostsTenfoldMoraleAndMoreFatigue) {
    Fighter(8, 2, 11, 1000, 0, 90);
    ArmySetRice(8, 0);
    const auto draws = PeekDraws({100, 21});
    ArmyStrike(8, 2000, 50);
    EXPECT_EQ(ArmyGetTroops(8), 960u);
    // The divisor is the 960 troops left plus one: 2000 × 10 / 961 = 20 in whole numbers, so
    // morale falls to 70.
    EXPECT_EQ(ArmyGetMorale(8), 90u - 2000 * 10 / 961);
    // Without rice the rise is 10 plus a draw of up to 20, against 5 plus up to 10 for a fed army.
    EXPECT_EQ(ArmyGetFatigue(8), 10 + draws[1]);
    EXPECT_EQ(ArmyGetFunds(8), 5000 - 50 - draws[0]);
}

TEST_F(ArmyClashTest, SiegeAttackCountsTheSubCommandersMilitary) {
    MakeArmy(7, 1, 5, 5, 1000, 40);
    const uint32_t subs[] = {41, 42, 43, 44};
    OfficerSetMilitary(40, 10);
    uint32_t m = 1;
    for (uint32_t o : subs) {
        MakeOfficer(o, 1);
        OfficerSetMilitary(o, m++);
    }
    ArmySetTraining(7, 20);
    // Slot 0 is the leader, officer 40, so the sub-commanders take slots 1 to 4.
    for (uint32_t i = 0; i < 4; ++i) ArmySetCommander(7, i + 1, subs[i]);
    // k = (6 × 10 + 1 + 2 + 3 + 4) / 10 + 1 = 8.
    EXPECT_EQ(ArmySiegeAttack(7), (1000u / 100 + 1) * 120 * 8 / 100 + 1);
    ArmySetCommander(7, 0, 255);
    // Without a leader k is 3, not the 2 that the sub-commanders' sum of 10 would give by the
    // formula above. The attack drops from 11 × 120 × 8 / 100 + 1 = 106 to 11 × 120 × 3 / 100 + 1
    // = 40.
    EXPECT_EQ(ArmySiegeAttack(7), (1000u / 100 + 1) * 120 * 3 / 100 + 1);
}

// A besieger of 99 troops (attack 4: one soldier a day) against a holding of
// clan 2 that is not its seat.
TEST_F(ArmyClashTest, AHoldingBelow100SoldiersFallsAndOneAt100Fatigue90Morale5Holds) {
    // The day costs one soldier, so 100 becomes 99 and the holding falls, while 101 becomes 100
    // and it holds. Morale 6 drops to 5 and fatigue rises to 90, which puts the second case on all
    // three boundaries at once.
    for (uint32_t soldiers : {100u, 101u}) {
        Castle(2, 10, 10, 2, soldiers);
        HoldingSetLord(2, 30);
        HoldingSetMorale(2, 6);
        const uint32_t r = PeekDraws({100, 5})[1];
        HoldingSetFatigue(2, 90 - r);
        Fighter(7, 1, 9, 99, 0, 100);
        ArmySetTargetHolding(7, 2);
        // ArmySiegeDay is called without ArmyBeginSiege, so the flag is set by hand; the later
        // checks for 0 then show that the end of the siege cleared it.
        HoldingSetInBattle(2, 1);
        ArmySiegeDay(7, 2);
        if (soldiers == 100) {
            EXPECT_EQ(HoldingGetOwnerClan(2), 1u);
            EXPECT_EQ(HoldingGetLord(2), 20u);
            EXPECT_EQ(HoldingIsInBattle(2), 0u);
            EXPECT_EQ(ArmyGetOrderKind(7), ARMY_ORDER_RETURN_HOME);
        } else {
            EXPECT_EQ(HoldingGetSoldiers(2), 100u);
            EXPECT_EQ(HoldingGetFatigue(2), 90u);
            EXPECT_EQ(HoldingGetOwnerClan(2), 2u);
            // Struck back: 99 troops are too few to stay; the siege is given up.
            EXPECT_FALSE(ArmyIsActive(7));
            EXPECT_EQ(HoldingIsInBattle(2), 0u);
            // Morale was 5 after the day's loss, so the end of the siege gives back 30.
            EXPECT_EQ(HoldingGetMorale(2), 35u);
        }
        ArmyDisband(7);
    }
}

TEST_F(ArmyClashTest, AFallTakenByThePlayersClanIsReportedWithItsLeadersMerit) {
    // Officer 0 is the player; membership of clan 1 makes this fall one for the player's clan to
    // hear of.
    MakeOfficer(0, 1, RANK_ELDER);
    Castle(2, 10, 10, 2, 50);
    HoldingSetScale(2, 2);
    HoldingSetLord(2, 30);
    Fighter(7, 1, 9, 5000, 0, 50);
    MakeOfficer(21, 1);
    MakeOfficer(22, 1);
    ArmySetCommander(7, 0, 21);
    ArmySetCommander(7, 1, 22);
    PersonSetInArmy(21, 1);
    PersonSetInArmy(22, 1);
    OfficerSetMissionKind(21, ORDER_TAKE_HOLDING);
    OfficerSetSuperior(21, 0);
    HoldingSetInBattle(2, 1);
    HoldingFalls(7, 2);
    // The order matters: message 83, which names the leader, comes first, and 82 closes with the
    // number 600, equal to the leader's merit.
    EXPECT_EQ(SaidMessages(), (std::vector<uint32_t>{83, 82}));
    EXPECT_EQ(ReportTranscript().back().number, 600);
    EXPECT_EQ(ReportTranscript()[0].texts[3], PersonGetFullName(21));
    EXPECT_EQ(OfficerGetMerit(21), 600u);
    EXPECT_EQ(OfficerGetMerit(22), 90u);
    EXPECT_EQ(HoldingGetOwnerClan(2), 1u);
    EXPECT_EQ(HoldingGetIntelTimer(2), 3u);
    // The victory adds 30 to the army's morale of 50.
    EXPECT_EQ(ArmyGetMorale(7), 80u);
    EXPECT_EQ(ArmyGetOrderKind(7), ARMY_ORDER_RETURN_HOME);
}

TEST_F(ArmyClashTest, TakingASeatMovesTheClanToItsNearestReachableHolding) {
    Castle(2, 20, 5, 1, 3000);
    Castle(3, 8, 5, 1, 3000);
    MakeOfficer(21, 1, RANK_CASTLE_LORD);
    HoldingSetLord(3, 21);
    OfficerSetResidence(21, 3);
    MakeOfficer(22, 1, RANK_FOOT_GENERAL);
    OfficerSetSuperior(22, 21);
    MakeOfficer(23, 1, RANK_SAMURAI_GENERAL);
    OfficerSetResidence(23, 0);
    Fighter(7, 2, 3, 5000, 0, 100);
    // From the seat at (2, 5), holding 3 is 6 cells away and holding 2 is 18, so the head moves to
    // 3 and takes it over. Its lord, officer 21, becomes an elder and his follower 22 passes to
    // the head. Officer 23, who lived in the seat, moves along.
    ArmyCaptureHolding(7, 0);
    EXPECT_EQ(HoldingGetOwnerClan(0), 2u);
    EXPECT_EQ(HoldingGetLord(0), 30u);
    EXPECT_EQ(OfficerGetResidence(20), 3u);
    EXPECT_EQ(OfficerGetResidence(23), 3u);
    EXPECT_EQ(HoldingGetLord(3), 20u);
    EXPECT_EQ(PersonGetRank(21), RANK_ELDER);
    EXPECT_EQ(OfficerGetSuperior(22), 20u);
    EXPECT_FALSE(ClanIsDestroyed(1));
    EXPECT_EQ(HoldingGetOwnerClan(2), 1u);
}

TEST_F(ArmyClashTest, TakingTheLastReachableSeatDestroysTheClan) {
    // Holding 2 of clan 1 lies on an island no march reaches.
    Land(0, 30, 5, 35, 1);
    Castle(2, 2, 32, 1, 3000);
    GameStateSetNinjaReportDetailed(1);
    ReportSetText(0, "");
    Fighter(7, 2, 3, 5000, 0, 100);
    // Clan 1 still owns holding 2, but an island cannot serve as its new seat. The clan ends, its
    // head dies, and the island holding passes to the captor too.
    ArmyCaptureHolding(7, 0);
    EXPECT_TRUE(ClanIsDestroyed(1));
    EXPECT_TRUE(PersonIsDead(20));
    EXPECT_EQ(OfficerGetClan(20), CLAN_NONE);
    EXPECT_EQ(HoldingGetOwnerClan(0), 2u);
    EXPECT_EQ(HoldingGetOwnerClan(2), 2u);
    ASSERT_FALSE(ReportTranscript().empty());
    EXPECT_EQ(ReportTranscript().back().message, 51u);
    EXPECT_EQ(ReportTranscript().back().speaker, SPEAKER_NINJA);
}

TEST_F(ArmyClashTest, AnEnemyBeforeThePlayersTownWaitsInPhase3) {
    MakeOfficer(0, 2, RANK_CASTLE_LORD);
    Castle(2, 10, 10, 2, 3000);
    HoldingSetLord(2, 0);
    OfficerSetResidence(0, 2);
    // The player must be in the town itself: this makes holding 2 the current town, besides being
    // the player's residence.
    GameStateSetCurrentTown(2);
    Fighter(7, 1, 9, 5000, 0, 100);
    ArmySetTargetHolding(7, 2);
    ArmyBeginSiege(7, 2);
    // The army waits in phase 3 instead of opening the siege, so the town is not yet in battle and
    // keeps its 3,000 soldiers.
    EXPECT_EQ(ArmyGetPhase(7), 3u);
    EXPECT_EQ(HoldingIsInBattle(2), 0u);
    EXPECT_EQ(HoldingGetSoldiers(2), 3000u);
    // A second army before the same town does not wait as well.
    Fighter(8, 1, 11, 5000, 0, 100);
    ArmySetTargetHolding(8, 2);
    ArmyBeginSiege(8, 2);
    // One army at a time waits before the town; the later one stays in phase 0.
    EXPECT_EQ(ArmyGetPhase(8), 0u);
}

TEST_F(ArmyClashTest, TheFallOfThePlayersLastHoldingEndsTheGame) {
    MakeOfficer(0, 2, RANK_CASTLE_LORD);
    Castle(2, 10, 10, 2, 3000);
    // The player is only the deputy here, with officer 30 as lord, and clan 2 still owns its seat,
    // holding 1. The game ends all the same.
    HoldingSetDeputy(2, 0);
    HoldingSetLord(2, 30);
    Fighter(7, 1, 9, 5000, 0, 100);
    ArmyCaptureHolding(7, 2);
    EXPECT_EQ(GameStateGetScene(), SCENE_GAME_MENU);
    // The capture stops before the holding changes hands, so clan 2 still owns it when the scene
    // goes to the menu.
    EXPECT_EQ(HoldingGetOwnerClan(2), 2u);
    EXPECT_EQ(ArmyGetDayAction(7), 2u);
}

}  // namespace
