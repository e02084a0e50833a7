// The lords' duties: the player's expedition report and order, the lords'
// quarterly schedule, pooling by rank and the expedition's start rules.
#include <gtest/gtest.h>

#include <string>

#include "simulation/army_clash.h"
#include "simulation/lord_duties.h"
#include "tests/simulation/armies_fixture.h"
#include "world/army.h"
#include "world/clan.h"
#include "world/holding.h"
#include "world/mission_kind.h"
#include "world/officer.h"
#include "world/person.h"

namespace {

// Puts lords, holdings and the player's order into the shared world state, runs one duty, and
// reads back the officers, holdings, armies and report transcript. One helper builds a lord in his
// own castle, the other gives officer 0 an order with a chosen result. An order's result stays on
// the officer until the player's report turns it into messages and clears the order. Tests that
// loop over cases rebuild their lords, castles or orders on each pass, because the duty under test
// changes them.
class LordDutiesTest : public ArmiesTest {
protected:
    void SetUp() override {
        ArmiesTest::SetUp();
        ClanWithSeat(1, 20, 0, 2, 5);
        ClanWithSeat(2, 30, 1, 30, 15);
        // Scale feeds the merit for a conquest: holding 1 at scale 2 is reported with 600, while
        // the capture test sets holding 2 to scale 1 and expects 400.
        HoldingSetScale(1, 2);
        HoldingSetName(1, "大垣");
    }
    // Officer o of clan 1 with `rank`, living in a castle h of his own.
    static void Lord(uint32_t o, uint32_t rank, uint32_t h, uint32_t x, uint32_t y, uint32_t soldiers) {
        MakeOfficer(o, 1, rank);
        Castle(h, x, y, 1, soldiers);
        // The holding's lord and the officer's residence are separate fields, so both are set to
        // tie the man to his castle.
        HoldingSetLord(h, o);
        OfficerSetResidence(o, h);
        OfficerSetSuperior(o, 20);
    }
    // Remakes officer 0, the player, so a test can call it again to arm a new order after a report
    // has cleared the last one. The result is stored as given, which lets a test pass values that
    // are neither success nor failure.
    static void PlayerOrder(uint32_t kind, uint32_t target, uint32_t result) {
        MakeOfficer(0, 1, RANK_CASTLE_LORD);
        OfficerSetMissionKind(0, kind);
        OfficerSetMissionTarget(0, target);
        OfficerSetMissionResult(0, result);
        PersonSetOnMission(0, 1);
    }
};

TEST_F(LordDutiesTest, TheEndOfThePlayersOrderIsReportedOnceAndClearsIt) {
    // Result 1 is neither success nor failure, so the report must stay silent and leave the order
    // in place.
    PlayerOrder(ORDER_TAKE_HOLDING, 1, 1);
    ReportPlayerExpedition();
    EXPECT_TRUE(ReportTranscript().empty());
    EXPECT_EQ(OfficerGetMissionKind(0), uint32_t{ORDER_TAKE_HOLDING});

    PlayerOrder(ORDER_TAKE_HOLDING, 1, MISSION_RESULT_SUCCESS);
    // Read after the order is set up, so that the gain of 600 is measured from the merit the
    // report starts with.
    const uint32_t merit = OfficerGetMerit(0);
    ReportPlayerExpedition();
    ASSERT_EQ(SaidMessages(), (std::vector<uint32_t>{56, 57, 58}));
    const ReportLine& last = ReportTranscript().back();
    EXPECT_EQ(last.speaker, SPEAKER_NARRATION);
    EXPECT_EQ(last.number, 600);
    EXPECT_EQ(last.texts[1], HoldingGetLabel(1, 1));
    EXPECT_EQ(last.texts[0], PersonGetFullName(20));
    EXPECT_EQ(ReportTranscript()[0].speaker, SPEAKER_NINJA);
    EXPECT_EQ(OfficerGetMerit(0), merit + 600);
    EXPECT_EQ(OfficerGetMissionKind(0), uint32_t{ORDER_NONE});
    EXPECT_FALSE(PersonIsOnMission(0));
    // The first report set the kind to ORDER_NONE, so a second call finds nothing to tell and the
    // transcript stays at three lines.
    ReportPlayerExpedition();
    EXPECT_EQ(ReportTranscript().size(), 3u);

    // The transcript keeps growing across reports; without clearing it, the next check would also
    // see 56, 57 and 58.
    ReportClearTranscript();
    PlayerOrder(ORDER_TAKE_HOLDING, 1, MISSION_RESULT_FAILURE);
    ReportPlayerExpedition();
    EXPECT_EQ(SaidMessages(), (std::vector<uint32_t>{59}));

    ReportClearTranscript();
    // A successful result is not enough for a report: with 116 as the target nothing is said.
    PlayerOrder(ORDER_TAKE_HOLDING, 116, MISSION_RESULT_SUCCESS);
    ReportPlayerExpedition();
    EXPECT_TRUE(ReportTranscript().empty());
}

TEST_F(LordDutiesTest, TakingTheOrdersHoldingWithThePlayerInCommandIsReportedASuccess) {
    // The kind of target sits in the first byte of the record from bit 3 upwards; this assignment
    // also zeroes the three bits below it.
    MissionKindRecord(ORDER_TAKE_HOLDING)[0] = MISSION_TARGET_HOLDING << 3;
    // The same capture runs twice, led first by the player and then by officer 21 of his clan, so
    // the commander is what decides the result.
    for (uint32_t leader : {0u, 21u}) {
        ReportClearTranscript();
        // Rebuilt on each pass, because the capture in the first one hands holding 2 to clan 1.
        Castle(2, 20, 10, 2, 3000);
        HoldingSetScale(2, 1);
        HoldingSetLord(2, 30);
        PlayerOrder(ORDER_TAKE_HOLDING, 2, 0);
        MakeOfficer(21, 1);
        MakeArmy(7, 1, 19, 10, 5000, leader);
        ArmySetHomeHolding(7, 0);
        ArmyCaptureHolding(7, 2);
        EXPECT_EQ(HoldingGetOwnerClan(2), 1u);
        // The clan gains the holding in both passes, yet the player's order counts as failed when
        // another officer took it.
        EXPECT_EQ(OfficerGetMissionResult(0), leader == 0 ? MISSION_RESULT_SUCCESS : MISSION_RESULT_FAILURE);
        ReportPlayerExpedition();
        const std::vector<uint32_t> said = leader == 0 ? std::vector<uint32_t>{56, 57, 58} : std::vector<uint32_t>{59};
        EXPECT_EQ(SaidMessages(), said);
        if (leader == 0) {
            EXPECT_EQ(ReportTranscript().back().number, 400);
        }
        // Frees army 7 for the next pass, which makes it again under the other leader.
        ArmyDisband(7);
    }
}

TEST_F(LordDutiesTest, ThePlayerAsALordGetsHisOrderOnDay4OnlyWhenHisClanAttacks) {
    PlayerOrder(ORDER_STAND_BY, 0, 0);
    OfficerSetResidence(0, 0);
    ClanSetStrategy(1, CLAN_ATTACK_HOLDING);
    ClanSetStrategyTarget(1, 1);
    GameStateSetDay(3);
    // The strategy is already an attack here, so day 3 alone holds the order back. The next call
    // has the right day and the wrong strategy, which tests each condition by itself.
    GivePlayerLordOrder();
    EXPECT_EQ(OfficerGetMissionKind(0), uint32_t{ORDER_STAND_BY});
    GameStateSetDay(4);
    ClanSetStrategy(1, CLAN_GUARD_TERRITORY);
    GivePlayerLordOrder();
    EXPECT_EQ(OfficerGetMissionKind(0), uint32_t{ORDER_STAND_BY});
    ClanSetStrategy(1, CLAN_ATTACK_HOLDING);
    GivePlayerLordOrder();
    EXPECT_EQ(OfficerGetMissionKind(0), uint32_t{ORDER_TAKE_HOLDING});
    // The order's target is the clan's strategy target, holding 1.
    EXPECT_EQ(OfficerGetMissionTarget(0), 1u);
    EXPECT_EQ(OfficerGetMissionResult(0), 0u);
    EXPECT_TRUE(PersonIsOnMission(0));
    EXPECT_EQ(SaidMessages(), (std::vector<uint32_t>{56, 60}));
}

TEST_F(LordDutiesTest, ALordOfIndex37ActsOnDay7OfTheQuartersLastMonths) {
    struct Case {
        uint32_t month, day, acts;
    };
    // 3/7 and 1/7 have the right day in a wrong month, 2/8 the wrong day in a right month.
    for (Case c : {Case{2, 7, 1}, Case{5, 7, 1}, Case{11, 7, 1}, Case{3, 7, 0}, Case{2, 8, 0}, Case{1, 7, 0}}) {
        Lord(37, RANK_CASTLE_LORD, 3, 10, 10, 3000);
        // The old order is the marker: a lord who acts drops the order on his own clan's holding 3
        // and stands by, while one who does not act keeps it.
        OfficerSetMissionKind(37, ORDER_TAKE_HOLDING);
        OfficerSetMissionTarget(37, 3);
        GameStateSetMonth(c.month);
        GameStateSetDay(c.day);
        AiLordsQuarterlyDuties();
        EXPECT_EQ(OfficerGetMissionKind(37), c.acts ? uint32_t{ORDER_STAND_BY} : uint32_t{ORDER_TAKE_HOLDING})
            << c.month << "/" << c.day;
    }
}

TEST_F(LordDutiesTest, OnlyAProvinceLordPoolsSoldiersAndStores) {
    for (uint32_t rank : {RANK_CASTLE_LORD, RANK_PROVINCE_LORD}) {
        // The residence, holding 3, starts with 3000 soldiers, and the second castle, holding 4,
        // with 8000. Pooling draws soldiers out of holding 4 and moves its five cannons to the
        // residence.
        Lord(37, rank, 3, 10, 10, 3000);
        Castle(4, 12, 10, 1, 8000);
        HoldingSetLord(4, 37);
        HoldingSetCannons(4, 5);
        LordPoolSoldiers(37);
        LordPoolStores(37);
        const bool pools = rank == RANK_PROVINCE_LORD;
        EXPECT_EQ(HoldingGetSoldiers(4) < 8000, pools) << "rank " << rank;
        EXPECT_EQ(HoldingGetCannons(3), pools ? 5u : 0u) << "rank " << rank;
        // Pooling moves soldiers and must not create or lose them: 3000 + 8000 = 11000 for either
        // rank.
        EXPECT_EQ(HoldingGetSoldiers(3) + HoldingGetSoldiers(4), 11000u);
    }
}

TEST_F(LordDutiesTest, AStandingLordWithNoExposedHoldingSpreadsNothing) {
    Lord(37, RANK_PROVINCE_LORD, 3, 10, 10, 15000);
    OfficerSetMissionKind(37, ORDER_STAND_BY);
    const uint32_t seed = RandomGetSeed();
    LordPoolSoldiers(37);
    EXPECT_EQ(HoldingGetSoldiers(3), 15000u);
    // An unchanged seed shows that the duty ended before any random draw, not merely that the
    // soldiers came out the same.
    EXPECT_EQ(RandomGetSeed(), seed);
}

// The threshold is tested on both sides, 10000 and 9999, for each branch of the draw. A work that
// costs 3000 leaves 7000, below the threshold, so a second one cannot follow.
TEST_F(LordDutiesTest, ALordSpendsOnOneWorkPerOfficerWhileTheResidenceHoldsTenThousand) {
    struct Case {
        bool domestic;
        uint32_t funds;
        bool works;
    } cases[] = {{false, 10000, true}, {true, 10000, true}, {false, 9999, false}, {true, 9999, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "domestic " << c.domestic << " funds " << c.funds);
        Lord(37, RANK_PROVINCE_LORD, 3, 10, 10, 3000);
        OfficerSetDomestic(37, 6);
        OfficerSetMerit(37, 0);
        HoldingSetArmyRice(3, 6000);  // no surplus to sell
        HoldingSetWarFunds(3, c.funds);
        HoldingSetSupport(3, 10);
        HoldingSetSoldiers(3, 3000);
        uint32_t seed = 1;
        for (;; ++seed) {  // a seed whose branch draw picks the case's branch
            RandomSetSeedForTesting(seed);
            if (RandomChance(50) == c.domestic) break;
        }
        // The search has already consumed the draw, so the seed is set again to let LordSpendFunds
        // meet the same one. This relies on the branch draw being its first.
        RandomSetSeedForTesting(seed);
        LordSpendFunds(37);
        const uint32_t merit = OfficerGetMerit(37);
        if (!c.works) {
            EXPECT_EQ(HoldingGetWarFunds(3), c.funds);
            EXPECT_EQ(merit, 0u);
            continue;
        }
        EXPECT_LT(HoldingGetWarFunds(3), c.funds);
        if (!c.domestic) {
            EXPECT_EQ(HoldingGetWarFunds(3), 7000u);
        }
        // The merit range holds in both branches; the exact cost is checked just for the
        // non-domestic one.
        EXPECT_GE(merit, 105u);
        EXPECT_LE(merit, 140u);
    }
}

TEST_F(LordDutiesTest, AnExpeditionNeverStartsFromThePlayersTownOrUnderAnArmy) {
    // Blocker 0 is the free case, 1 makes the lord's castle the player's current town, and 2 puts
    // army 9 on the castle's cell (10, 10).
    for (uint32_t blocker : {0u, 1u, 2u}) {
        bool raised = false;
        // A single call need not raise an army, so the free case gets up to ten tries, while a
        // blocked case must fail in all ten.
        for (int i = 0; i < 10 && !raised; ++i) {
            Lord(37, RANK_PROVINCE_LORD, 3, 10, 10, 20000);
            // A raise in an earlier pass can leave the lord marked as being in an army, so the
            // mark is cleared before each try.
            PersonSetInArmy(37, 0);
            OfficerSetMissionKind(37, ORDER_TAKE_HOLDING);
            OfficerSetMissionTarget(37, 1);
            GameStateSetCurrentTown(blocker == 1 ? 3 : 255);
            if (blocker == 2) MakeArmy(9, 1, 10, 10, 100);
            StartExpedition(37);
            // Army 9 is skipped because it is the blocker and not an expedition.
            for (uint32_t a = 7; a < ARMY_COUNT; ++a)
                if (a != 9 && ArmyIsActive(a)) {
                    raised = true;
                    EXPECT_EQ(ArmyGetCommander(a, 0), 37u);
                    EXPECT_EQ(ArmyGetTargetHolding(a), 1u);
                    EXPECT_EQ(ArmyGetHomeHolding(a), 3u);
                    ArmyDisband(a);
                }
            ArmyDisband(9);
        }
        EXPECT_EQ(raised, blocker == 0) << "blocker " << blocker;
    }
}

}  // namespace
