/*
 * Checks the clan rules that span several world tables: how two clans stand to one another, the
 * texts built from clan data, the share of holdings, and the removal of a clan. The short tests
 * plant just the fields they need. The removal tests start from one common scene in which clan 1
 * still owns a castle and a manor, then call ClanDestroy or ClanHandOver and read back holdings,
 * officers and armies. Removal uses up that scene, so the tests that loop over cases call SetUp
 * again before each one.
 */
#include <string>

#include "tests/world/map_fixture.h"
#include "world/game_state.h"
#include "world/queries.h"

namespace {

using ClanTest = WorldFixture;

// Relation outranks non-hostility: once clan 4 submits to 5, the stance turns from non-hostile to
// related although the 3 is still stored. Both are kept on one side, so clan 5, which stored
// nothing, still sees 4 as hostile. A bad target id reads as relation 0, sentiment 3 and
// non-hostility 255.
TEST_F(ClanTest, StanceFollowsRelationThenNonHostility) {
    EXPECT_EQ(ClanGetStance(4, 4), static_cast<uint32_t>(STANCE_SAME_CLAN));
    ClanSetNonHostility(4, 5, 3);
    EXPECT_EQ(ClanGetStance(4, 5), static_cast<uint32_t>(STANCE_NON_HOSTILE));
    ClanSetRelation(4, 5, CLAN_RELATION_SUBMITS);
    EXPECT_EQ(ClanGetStance(4, 5), static_cast<uint32_t>(STANCE_RELATED));
    EXPECT_EQ(ClanGetStance(5, 4), static_cast<uint32_t>(STANCE_HOSTILE));
    EXPECT_EQ(ClanGetRelation(4, 60), 0u);
    EXPECT_EQ(ClanGetSentiment(4, 60), 3u);
    EXPECT_EQ(ClanGetNonHostility(4, 60), 255u);
}

TEST_F(ClanTest, BreakingOffClearsBothSidesButNeverSelf) {
    ClanSetSentiment(1, 2, 5);
    ClanSetNonHostility(1, 2, 4);
    ClanSetRelation(1, 2, 1);
    ClanSetSentiment(2, 1, 6);
    ClanSetNonHostility(2, 1, 2);
    ClanSetSentiment(3, 3, 4);
    ClanBreakOffRelations(1, 2);
    ClanBreakOffRelations(3, 3);
    EXPECT_EQ(ClanGetSentiment(1, 2), 0u);
    EXPECT_EQ(ClanGetNonHostility(1, 2), 0u);
    EXPECT_EQ(ClanGetSentiment(2, 1), 0u);
    EXPECT_EQ(ClanGetNonHostility(2, 1), 0u);
    EXPECT_EQ(ClanGetRelation(1, 2), 1u);
    EXPECT_EQ(ClanGetSentiment(3, 3), 4u);
}

TEST_F(ClanTest, NameIsHeadsFamilyOrDestroyed) {
    MakeClan(6, 40);
    std::memcpy(PersonRecord(40) + 2, "ABCDEFGH", 8);  // a full 8-byte family name
    EXPECT_STREQ(ClanGetName(6), "ABCDEFGH家");
    EXPECT_STREQ(ClanGetName(7), "灭亡");
    EXPECT_STREQ(ClanGetName(50), "灭亡");
    // The returned pointer aims into one of three buffers used in turn. Two more calls leave it
    // intact and the third reuses its buffer, so a caller must copy a name it needs for longer.
    const char* first = ClanGetName(6);
    ClanGetName(7);
    ClanGetName(7);
    EXPECT_STREQ(first, "ABCDEFGH家");  // three buffers
    ClanGetName(7);
    EXPECT_STREQ(first, "灭亡");
}

TEST_F(ClanTest, StrategyTextNamesTheTarget) {
    ProvinceRecord(2)[5] = 'Q';
    // The strategy decides what the target number means: for 4 and 5 it is a province, for 6 and 7
    // a region, for 3 a clan, and the texts of 0, 1 and 8 have no target. Clan 9 has no head here,
    // hence the name 灭亡 in the last case.
    struct Case {
        uint32_t strategy, target;
        const char* text;
    } cases[] = {
        {0, 0, "发展领土"}, {1, 0, "守卫领土"},     {8, 0, "统一天下"},     {4, 2, "统一Q"},
        {5, 2, "守备Q"},    {6, 1, "统一北陆地区"}, {7, 7, "守备九州地区"}, {3, 9, "攻击灭亡"},
    };
    for (const Case& c : cases) {
        ClanSetStrategy(1, c.strategy);
        ClanSetStrategyTarget(1, c.target);
        EXPECT_STREQ(ClanGetStrategyText(1), c.text) << c.strategy;
    }
    ClanRecord(1)[2] = 9;
    EXPECT_STREQ(ClanGetStrategyText(1), "");
}

TEST_F(ClanTest, HoldingShareCountsOwnedOfAllButEmptyCastles) {
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) HoldingSetKind(h, HOLDING_CASTLE);
    EXPECT_EQ(ClanGetHoldingSharePercent(1), 0xFFFFFFFFu);  // only empty castles
    // Sixteen castles get owners, 4 of them clan 1, so the share is 4 * 100 / 16 = 25; the unowned
    // rest stay out of the divisor. With no castle owned there is nothing to divide by, and
    // 0xFFFFFFFF stands for that.
    for (uint32_t h = 0; h < 16; ++h) HoldingSetOwnerClan(h, h < 4 ? 1 : 2);
    EXPECT_EQ(ClanGetHoldingSharePercent(1), 25u);
}

// Clan 1 falls: its castle at (5, 5) is nearest to clan 3's castle at (3, 3),
// its manor at (14, 5) to clan 2's castle at (15, 5); a town of clan 2 right
// beside (6, 5) does not count.
class ClanRemoval : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Sea();
        Land(0, 0, 20, 10, 1);
        MakeClan(1, 10);
        MakeClan(2, 20);
        MakeClan(3, 30);
        MakeClan(4, 40);
        PlaceHolding(0, 5, 5, HOLDING_CASTLE, 1);
        PlaceHolding(1, 14, 5, HOLDING_MANOR, 1);
        PlaceHolding(2, 15, 5, HOLDING_CASTLE, 2);
        PlaceHolding(3, 3, 3, HOLDING_CASTLE, 3);
        PlaceHolding(4, 6, 5, HOLDING_TOWN, 2);
        HoldingSetSupport(0, 80);
        HoldingSetSupport(1, 10);
        // The officers differ in what removal must respect: 11 carries merit, loyalty, a superior
        // and a scouted mark to be wiped, 12 has not appeared yet but is still released, 13 is
        // dead, and 0 is the player.
        MakeOfficer(0, 1);  // the player
        MakeOfficer(11, 1);
        OfficerSetMerit(11, 500);
        OfficerSetLoyalty(11, 70);
        OfficerSetSuperior(11, 10);
        PersonSetScouted(11, 1);
        MakeOfficer(12, 1);
        PersonSetAppeared(12, 0);
        MakeOfficer(13, 1);
        PersonSetDead(13, 1);
        // Army 1 besieges the manor, army 2 fights army 3 of clan 2 in the field.
        MakeArmy(1, 1, 13, 5, 100, 11);
        ArmySetPhase(1, 2);
        ArmySetTargetHolding(1, 1);
        HoldingSetInBattle(1, 1);
        MakeArmy(2, 1, 8, 8, 100);
        ArmySetPhase(2, 1);
        ArmySetTargetHolding(2, 3);
        MakeArmy(3, 2, 8, 9, 100);
        ArmySetPhase(3, 1);
    }
};

TEST_F(ClanRemoval, DestroyHandsHoldingsToTheNearestClans) {
    // The drop is drawn once here and the seed is then reset, so ClanDestroy draws the same
    // number, between 20 and 29. The match holds as long as no other random draw comes before the
    // support drop in ClanDestroy.
    RandomSetSeedForTesting(kRandomStartSeed);
    uint32_t drop = Random(10) + 20;
    RandomSetSeedForTesting(kRandomStartSeed);
    ClanDestroy(1);

    EXPECT_EQ(ClanIsDestroyed(1), 1u);
    EXPECT_EQ(HoldingGetOwnerClan(0), 3u);
    EXPECT_EQ(HoldingGetLord(0), 30u);
    EXPECT_EQ(HoldingGetSupport(0), 80u - drop);
    EXPECT_EQ(HoldingGetOwnerClan(1), 2u);
    EXPECT_EQ(HoldingGetSupport(1), 10u);
    EXPECT_EQ(HoldingIsInBattle(1), 0u);

    EXPECT_EQ(OfficerGetClan(0), 1u);   // the player stays
    EXPECT_EQ(OfficerGetClan(13), 1u);  // the dead are skipped
    for (uint32_t o : {11u, 12u}) {
        EXPECT_EQ(OfficerGetClan(o), CLAN_NONE) << o;
        EXPECT_EQ(PersonGetRank(o), static_cast<uint32_t>(RANK_RONIN)) << o;
    }
    EXPECT_EQ(OfficerGetMerit(11), 0u);
    EXPECT_EQ(OfficerGetLoyalty(11), 0u);
    EXPECT_EQ(OfficerGetSuperior(11), OFFICER_NONE);
    EXPECT_EQ(PersonIsScouted(11), 0u);
    EXPECT_EQ(PersonIsInArmy(11), 0u);

    EXPECT_EQ(ArmyIsActive(1), 0u);
    EXPECT_EQ(ArmyIsActive(2), 0u);
    EXPECT_EQ(ArmyGridGet(13, 5), 255u);
    EXPECT_EQ(ArmyGetOrderKind(3), 11u);  // the opponent turns back
    EXPECT_EQ(ArmyGetPhase(3), 0u);
    EXPECT_EQ(ArmyGetDayAction(3), 2u);
    uint16_t list[HOLDING_COUNT + 1];
    EXPECT_EQ(ListHoldingsOfClan(HQ_ALLOW_EMPTY_CASTLE, 1, list), 0u);
}

// Two castles at the same distance: the first in holding id order takes the
// fallen castle, whichever clan owns it.
TEST_F(ClanRemoval, NearestClanTiesGoToTheFirstHoldingInIdOrder) {
    // The second case swaps the owners but not the holdings. A tie decided by the lower clan id
    // would give clan 3 both times; deciding by holding id gives 3, then 4.
    const struct { uint32_t owner_of_3, owner_of_6, taker; } cases[] = {{3, 4, 3}, {4, 3, 4}};
    for (const auto& c : cases) {
        SetUp();
        PlaceHolding(3, 3, 5, HOLDING_CASTLE, c.owner_of_3);  // two steps west of (5, 5)
        PlaceHolding(6, 7, 5, HOLDING_CASTLE, c.owner_of_6);  // two steps east, beyond the town
        ClanDestroy(1);
        EXPECT_EQ(HoldingGetOwnerClan(0), c.taker) << "holding 3 of clan " << c.owner_of_3;
    }
}

TEST_F(ClanRemoval, HoldingWithoutAnyOtherClanIsLeftOwnerless) {
    // Clan 2 still owns the town in holding 4, but a town does not make its clan a taker, so
    // nobody is left to receive anything.
    for (uint32_t h : {2u, 3u}) HoldingSetOwnerClan(h, 1);
    ClanDestroy(1);
    for (uint32_t h : {0u, 1u, 2u, 3u}) {
        EXPECT_EQ(HoldingGetOwnerClan(h), CLAN_NONE) << h;
        EXPECT_EQ(HoldingGetLord(h), PERSON_NONE) << h;
    }
}

TEST_F(ClanRemoval, HandOverGivesEverythingToOneClan) {
    OfficerSetClan(0, 4);  // the player serves the receiving clan
    HoldingSetInBattle(0, 1);
    MakeArmy(0, 4, 5, 6, 50);
    ArmySetPhase(0, 2);
    ArmySetTargetHolding(0, 0);
    ClanHandOver(1, 4);
    for (uint32_t h : {0u, 1u}) {
        EXPECT_EQ(HoldingGetOwnerClan(h), 4u);
        EXPECT_EQ(HoldingGetLord(h), 40u);
        EXPECT_EQ(HoldingGetIntelTimer(h), 3u);
        EXPECT_EQ(HoldingGetIntelTown(h), 2u);
        EXPECT_EQ(HoldingGetIntelGarrison(h), 2u);
        EXPECT_EQ(HoldingGetIntelStores(h), 2u);
    }
    EXPECT_EQ(HoldingIsInBattle(0), 0u);
    EXPECT_EQ(ArmyGetOrderKind(0), 11u);  // the player's siege is called off
    EXPECT_EQ(ArmyGetPhase(0), 0u);
    EXPECT_EQ(ClanIsDestroyed(1), 1u);
    EXPECT_EQ(OfficerGetClan(11), CLAN_NONE);
}

// A siege by the removed clan is called off at clan 3's castle, except where
// that castle is the player's own residence, he is its lord and he is there.
TEST_F(ClanRemoval, SiegeOfThePlayersOwnTownStaysOnWhileHeIsThere) {
    const struct {
        uint32_t lord;
        uint32_t town;
        uint32_t inBattle;
    } cases[] = {{0, 3, 1}, {0, 2, 0}, {30, 3, 0}};
    const uint32_t townBefore = GameStateGetCurrentTown();
    for (const auto& c : cases) {
        SetUp();
        // Residence is the same in every case, so only the lord and the current town decide; the
        // battle flag survives only when both match.
        OfficerSetResidence(0, 3);
        HoldingSetLord(3, c.lord);
        GameStateSetCurrentTown(c.town);
        ArmySetTargetHolding(1, 3);
        HoldingSetInBattle(3, 1);
        ClanDestroy(1);
        EXPECT_EQ(HoldingIsInBattle(3), c.inBattle) << c.lord << " " << c.town;
        EXPECT_EQ(HoldingGetOwnerClan(3), 3u);
    }
    GameStateSetCurrentTown(townBefore);
}

TEST_F(ClanRemoval, InvalidClanIsNotRemoved) {
    ClanDestroy(50);
    ClanHandOver(77, 2);
    EXPECT_EQ(OfficerGetClan(11), 1u);
    EXPECT_EQ(HoldingGetOwnerClan(0), 1u);
    EXPECT_EQ(ArmyIsActive(1), 1u);
}

}  // namespace
