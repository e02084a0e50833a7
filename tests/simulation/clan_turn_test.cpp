// The clan of the day: the date rule, the war thresholds, development,
// rice sales, court titles, pooling, the raised army and the turn's cached
// reach field against a flood per candidate.
#include <gtest/gtest.h>

#include "simulation/clan_turn.h"
#include "tests/simulation/armies_fixture.h"
#include "world/army.h"
#include "world/army_grid.h"
#include "world/clan.h"
#include "world/court_title.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/province.h"
#include "world/queries.h"

namespace {

// The seat starts exactly at the limits that allow a war: 4,500 soldiers, 4,800 rice, 1,600 funds,
// morale 31 and fatigue 29. Where chance matters, tests read the coming draws with PeekDraws or
// compare seeds.
class ClanTurnTest : public ArmiesTest {
protected:
    void SetUp() override {
        ArmiesTest::SetUp();
        ClanWithSeat(1, 20, 0, 2, 5, 4500);
        ClanWithSeat(2, 30, 1, 30, 15, 2000);
        HoldingSetArmyRice(0, 4800);
        HoldingSetWarFunds(0, 1600);
        HoldingSetMorale(0, 31);
        HoldingSetFatigue(0, 29);
        ProvinceSetRicePrice(0, 10);
    }
};

TEST_F(ClanTurnTest, TheClanOfTheDayFollowsTheDateAndNoClanActsOn50To89) {
    struct Case {
        uint32_t month, day, clan;
    };
    // The cases fit day + 30 × (month mod 3), both counted from 0: month 4, day 5 gives 30 + 5 =
    // 35, and month 11, day 20 gives 60 + 20 = 80.
    for (Case c : {Case{0, 0, 0}, Case{2, 29, 89}, Case{4, 5, 35}, Case{3, 19, 19}, Case{11, 20, 80}}) {
        GameStateSetMonth(c.month);
        GameStateSetDay(c.day);
        EXPECT_EQ(ClanOfTheDay(), c.clan) << c.month << "/" << c.day;
    }
    GameStateSetMonth(2);
    GameStateSetDay(29);
    // An unchanged seed shows that the turn on day 89 of the cycle made no draw.
    const uint32_t seed = RandomGetSeed();
    ClanDailyTurn();
    EXPECT_EQ(RandomGetSeed(), seed);
}

TEST_F(ClanTurnTest, WarNeedsTheSeatsSoldiersRiceFundsAndSpirit) {
    struct Case {
        uint32_t soldiers, rice, funds, fatigue, morale, can;
    };
    // The first row meets each limit exactly; the others miss a single limit by one, so a wrong
    // result points to one rule.
    const Case cases[] = {
        {4500, 4800, 1600, 29, 31, 1}, {4499, 4800, 1600, 29, 31, 0}, {4500, 4799, 1600, 29, 31, 0},
        {4500, 4800, 1599, 29, 31, 0}, {4500, 4800, 1600, 30, 31, 0}, {4500, 4800, 1600, 29, 30, 0},
    };
    for (const Case& c : cases) {
        HoldingSetSoldiers(0, c.soldiers);
        HoldingSetArmyRice(0, c.rice);
        HoldingSetWarFunds(0, c.funds);
        HoldingSetFatigue(0, c.fatigue);
        HoldingSetMorale(0, c.morale);
        EXPECT_EQ(CanMarchFrom(20, 0), c.can) << c.soldiers << " " << c.rice << " " << c.funds;
    }
    GameStateSetCurrentTown(0);
    EXPECT_EQ(CanMarchFrom(20, 0), 0u);
    GameStateSetCurrentTown(255);
    MakeArmy(9, 1, 2, 5, 100);
    EXPECT_EQ(CanMarchFrom(20, 0), 0u);
}

TEST_F(ClanTurnTest, AWarTurnRaisesAnArmyAtTheSeatTowardTheWeakestReachableTarget) {
    ClanSetStrategy(1, CLAN_UNIFY_COUNTRY);
    MakeOfficer(21, 1, RANK_SAMURAI_GENERAL);
    OfficerSetResidence(21, 0);
    MakeOfficer(22, 1, RANK_SAMURAI_GENERAL);
    OfficerSetResidence(22, 0);
    OfficerSetSuperior(22, 0);  // the player's man stays home
    HoldingSetGuns(0, 600);
    HoldingSetCannons(0, 9);
    uint32_t action = 0;
    // The choice varies with the draws, so it is asked up to 50 times until it gives 3, the war
    // action.
    for (int i = 0; i < 50 && action != 3; ++i) action = ClanChooseAction(1);
    ASSERT_EQ(action, 3u);
    ClanRaiseArmy(1);
    uint32_t a = ARMY_COUNT;
    for (uint32_t i = 7; i < ARMY_COUNT; ++i)
        if (ArmyIsActive(i)) a = i;
    ASSERT_LT(a, ARMY_COUNT);
    // Two thirds of the 4,500 soldiers march and 1,500 stay. The rice is 0.6 a man, 3,000 × 0.6 =
    // 1,800, and the war funds go whole. The nine cannons are not taken.
    EXPECT_EQ(ArmyGetTroops(a), 3000u);
    EXPECT_EQ(HoldingGetSoldiers(0), 1500u);
    EXPECT_EQ(ArmyGetRice(a), 1800u);
    EXPECT_EQ(ArmyGetFunds(a), 1600u);
    EXPECT_EQ(HoldingGetWarFunds(0), 0u);
    EXPECT_EQ(ArmyGetGuns(a), 600u);
    EXPECT_EQ(ArmyGetHorses(a), 0u);
    EXPECT_EQ(ArmyGetCannons(a), 0u);
    EXPECT_EQ(ArmyGetOrderKind(a), ARMY_ORDER_ATTACK_HOLDING);
    EXPECT_EQ(ArmyGetTargetHolding(a), 1u);
    EXPECT_EQ(ArmyGetTargetX(a), 30u);
    EXPECT_EQ(ArmyGetHomeHolding(a), 0u);
    EXPECT_EQ(ArmyGridGet(2, 5), a);
    EXPECT_EQ(ArmyGetCommander(a, 0), 20u);
    EXPECT_EQ(ArmyGetCommander(a, 1), 21u);
    // Officer 22 matches 21 but for his superior, officer 0, so the third command stays at 255, an
    // empty place.
    EXPECT_EQ(ArmyGetCommander(a, 2), 255u);
    EXPECT_TRUE(PersonIsInArmy(21));
    EXPECT_FALSE(PersonIsInArmy(22));
    EXPECT_EQ(ArmyGetStanceToPlayer(a), STANCE_HOSTILE);
}

TEST_F(ClanTurnTest, DevelopingWithMoreThan599999KanResetsTheFundsFromTheSeed) {
    HoldingSetWarFunds(0, 700000);
    HoldingSetArmyRice(0, 0);
    ClanDevelop(1);
    EXPECT_GE(HoldingGetWarFunds(0), 400000u);
    EXPECT_LT(HoldingGetWarFunds(0), 600000u);
    // The seed is read after the turn, so this holds only while no draw follows the reset. A seed
    // of 450,000 would give 400,000 + 50,000 = 450,000 kan.
    EXPECT_EQ(HoldingGetWarFunds(0), 400000 + RandomGetSeed() % 200000);
}

TEST_F(ClanTurnTest, ASurplusSaleStopsAtTheFundsCeiling) {
    HoldingSetSoldiers(0, 1000);
    HoldingSetWarFunds(0, 9999000);
    HoldingSetArmyRice(0, 1000000);
    SellSurplusRice(0);
    // Sold at 80 kan per 1,000 koku: the 1,000 kan of room take 12,500 koku.
    ASSERT_EQ(ProvinceGetRicePricePerThousand(0), 100u);
    EXPECT_EQ(HoldingGetWarFunds(0), 10000000u);
    EXPECT_EQ(HoldingGetArmyRice(0), 1000000u - 12500);
    // With room for the whole sale, the stock sets the limit: 2,000 koku are kept for the 1,000
    // soldiers, and the other 985,500 bring 985,500 × 80 / 1,000 = 78,840 kan.
    HoldingSetWarFunds(0, 0);
    SellSurplusRice(0);
    EXPECT_EQ(HoldingGetWarFunds(0), (987500u - 2000) * 80 / 1000);
    EXPECT_EQ(HoldingGetArmyRice(0), 2000u);
}

// A payer below the budget's margin buys nothing: the budget stops at 0
// rather than wrapping round to a fortune.
TEST_F(ClanTurnTest, APayerShortOfTheMarginBuysNothing) {
    Castle(3, 8, 5, 1, 4000);
    HoldingSetArmyRice(3, 0);
    HoldingSetHorses(3, 0);
    HoldingSetGuns(3, 0);
    HoldingSetDefence(3, 0);
    HoldingSetWarFunds(0, 1000);
    // Holding 3 buys and holding 0 pays. Holding 3 has none of the four goods, so a refusal cannot
    // be mistaken for a purchase it did not need.
    for (void (*buy)(uint32_t, uint32_t) : {BuyRice, BuyHorses, BuyGuns, BuildDefence}) buy(3, 0);
    EXPECT_EQ(HoldingGetWarFunds(0), 1000u);
    EXPECT_EQ(HoldingGetArmyRice(3), 0u);
    EXPECT_EQ(HoldingGetHorses(3), 0u);
    EXPECT_EQ(HoldingGetGuns(3), 0u);
    EXPECT_EQ(HoldingGetDefence(3), 0u);
}

// Funds sent to a seat near the ceiling stop at the room left, so none are
// lost above 10,000,000 kan.
TEST_F(ClanTurnTest, FundsPooledAtAFullSeatStayWithTheSender) {
    Castle(3, 8, 5, 1, 100);
    HoldingSetArmyRice(3, 0);
    // The seat has room for 1,000 kan, so 1,000 of these 7,500 leave and 6,500 stay.
    HoldingSetWarFunds(3, 7500);
    HoldingSetWarFunds(0, 9999000);
    ClanPoolStores(1);
    EXPECT_EQ(HoldingGetWarFunds(0), 10000000u);
    EXPECT_EQ(HoldingGetWarFunds(3), 6500u);
}

TEST_F(ClanTurnTest, ContributionNineEarnsATitleOfLevelThreeButNotFour) {
    // Title 0 has level 4, title 1 level 3; every other title is held.
    for (uint32_t t = 0; t < COURT_TITLE_COUNT; ++t) {
        uint8_t* r = CourtTitleRecord(t);
        r[COURT_TITLE_OFF_HOLDER] = static_cast<uint8_t>(t < 2 ? 255 : 100);
        // The byte holds the level less one: 3 for level 4, 2 for level 3.
        r[COURT_TITLE_OFF_RANK] = static_cast<uint8_t>(t == 0 ? 3 : 2);
    }
    for (uint32_t h = 5; h < 15; ++h) Castle(h, 4 + h, 8, 1, 100);
    HoldingSetWarFunds(0, 20000);
    ClanSetCourtContribution(1, 7);
    // Peeked before the purchase takes the same draw. With k from 1 to 3, the contribution rises
    // from 7 to 9, 11 or 13, below the 16 that level 4 needs, so title 1 goes to officer 20 and
    // title 0 stays vacant.
    const uint32_t k = 1 + PeekDraws({3})[0];
    ClanBuyCourtTitle(1);
    EXPECT_EQ(ClanGetCourtContribution(1), 7 + 2 * k);
    EXPECT_EQ(HoldingGetWarFunds(0), 20000 - 2000 * k);
    const uint32_t level4 = 7 + 2 * k >= 16 ? 20u : 255u;
    EXPECT_EQ(CourtTitleGetHolder(1), level4 == 20u ? 255u : 20u);
    EXPECT_EQ(CourtTitleGetHolder(0), level4);
    // With the contribution at the clan's eleven holdings nothing is bought.
    ClanSetCourtContribution(1, 11);
    ClanBuyCourtTitle(1);
    EXPECT_EQ(ClanGetCourtContribution(1), 11u);
}

TEST_F(ClanTurnTest, ThePlayersClanDoesNothingWhileHeServesOnAMission) {
    MakeOfficer(0, 1, RANK_ELDER);
    OfficerSetMissionKind(0, 3);
    ClanSetStrategy(1, CLAN_DEVELOP_TERRITORY);
    // Above the 599,999 kan at which development resets the funds, so a clan that acts shows it
    // here as well as in the seed.
    HoldingSetWarFunds(0, 700000);
    const uint32_t seed = RandomGetSeed();
    ClanDecide(1);
    EXPECT_EQ(RandomGetSeed(), seed);
    EXPECT_EQ(HoldingGetWarFunds(0), 700000u);
    OfficerSetMissionKind(0, 28);
    ClanDecide(1);
    EXPECT_LT(HoldingGetWarFunds(0), 600000u);
}

TEST_F(ClanTurnTest, PoolingGathersSafeGarrisonsAndSpreadsToExposedOnes) {
    Castle(3, 5, 5, 1, 8000);   // safe: no neighbours
    Castle(4, 20, 5, 1, 1000);  // exposed: next to clan 2's seat
    HoldingRecord(4)[20] = 1;
    HoldingSetSoldiers(0, 10000);
    ClanSetStrategy(1, CLAN_GUARD_TERRITORY);
    // The limits stand in the order in which the pooling draws. The second must stay in the list,
    // though its result is not used below, because the third draw comes after it.
    const auto draws = PeekDraws({500, 1000, 2000});
    ClanPoolSoldiers(1);
    // 7,000 − 1,000 − r go to the seat; the share passes 7,000, so the exposed
    // holding is topped up to 7,000 less a random margin.
    EXPECT_EQ(HoldingGetSoldiers(3), 1000 + draws[0]);
    EXPECT_EQ(HoldingGetSoldiers(4), 7000 - draws[2]);
    // Soldiers only move: holding 3 gives up 7,000 − draws[0], holding 4 gains 6,000 − draws[2],
    // and the seat takes the difference.
    EXPECT_EQ(HoldingGetSoldiers(0) + HoldingGetSoldiers(3) + HoldingGetSoldiers(4), 19000u);
}

// The target score with a reach flood from the seat for every candidate.
uint32_t ScoreByFloodPerCandidate(uint32_t h) {
    const uint32_t c = ClanOfTheDay();
    const uint32_t seat = OfficerGetResidence(ClanGetHead(c));
    const uint32_t spared = c == OfficerGetClan(0) ? HoldingIsSparedByPlayerClan(h) : HoldingIsSparedByOthers(h);
    if (spared || HoldingIsFriendlyTo(h, c)) return 0;
    if (!MapIsReachable(HoldingGetMapX(seat), HoldingGetMapY(seat), HoldingGetMapX(h), HoldingGetMapY(h), c)) return 0;
    // Weighs the holding against two thirds of the seat's soldiers plus one: 4,500 give 3,001.
    // Skipped candidates have returned 0 before this, so any draw made in the score is made only
    // for reachable targets.
    return TargetStrengthScore(h, HoldingGetSoldiers(seat) * 2 / 3 + 1);
}

// Each world is scored twice from one seed, first through the field prepared once, then by a flood
// per candidate. The same pick and the same final seed show that the cache changes neither the
// choice nor the random sequence.
TEST_F(ClanTurnTest, TheTurnsReachFieldPicksAsAFloodPerCandidateWithTheSameDraws) {
    for (uint32_t world = 0; world < 40; ++world) {
        RandomSetSeedForTesting(1000 + world);
        Sea();
        Land(0, 0, 39, 19, 0);
        for (int i = 0; i < 60; ++i) {
            const uint32_t x = Random(40);
            const uint32_t y = Random(20);
            ClearExit(x, y, static_cast<uint16_t>(MAP_CELL_EXIT_EAST << Random(1)));
            if (Random(4) == 0) MapGridSetCell(x, y, PROVINCE_NONE);
        }
        // 7 and 40 share no factor, so the columns of holdings 2 to 39 all differ. Columns 2 and
        // 30 fall to holdings 6 and 10, in rows 18 and 10, clear of both seats.
        for (uint32_t h = 2; h < 40; ++h) {
            // One holding a cell, each of a random clan 0-5.
            const uint32_t x = (h * 7) % 40;
            const uint32_t y = (h * 3) % 20;
            if (MapGridGetProvince(x, y) >= PROVINCE_NONE) Land(x, y, x, y, 0);
            Castle(h, x, y, Random(6), Random(4000));
            HoldingSetScale(h, Random(4));
            HoldingSetSparedByOthers(h, Random(10) == 0);
        }
        for (uint32_t c = 3; c < 6; ++c) MakeClan(c, 40 + c);
        ClanSetRelation(1, 3, CLAN_RELATION_ALLIANCE);
        HoldingSetSoldiers(0, 2000 + Random(20000));
        // Month 0, day 1 makes clan 1 the clan of the day, which the reference score reads through
        // ClanOfTheDay.
        GameStateSetDay(1);
        GameStateSetMonth(0);
        const uint32_t seed = RandomGetSeed();
        ClanPrepareTargetField(1);
        QueryAllHoldings(HQ_CASTLE | HQ_TEMPLE | HQ_MANOR | QUERY_PICK_HIGHEST, ClanTargetScore, nullptr);
        // Kept aside because the second query writes its pick to the same place.
        const uint32_t cached = QueryPicks.holdings.highest;
        const uint32_t after = RandomGetSeed();
        RandomSetSeedForTesting(seed);
        QueryAllHoldings(HQ_CASTLE | HQ_TEMPLE | HQ_MANOR | QUERY_PICK_HIGHEST, ScoreByFloodPerCandidate, nullptr);
        EXPECT_EQ(cached, QueryPicks.holdings.highest) << "world " << world;
        EXPECT_EQ(after, RandomGetSeed()) << "world " << world;
    }
}

}  // namespace
