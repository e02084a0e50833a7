// The rules of the lord's commands on the generated world, called alone:
// promotions, gathering and distributing goods, the households of an
// exchange and of a base move, fulfilled standing orders, the order
// targets and holding names.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "engine/random.h"
#include "lord/castle_scene.h"
#include "lord/personnel_commands.h"
#include "lord/standing_orders.h"
#include "lord/transport_commands.h"
#include "shell/dialog_script.h"
#include "shell/work_buffers.h"
#include "simulation/army_clash.h"
#include "tests/town/town_fixture.h"
#include "world/clan.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/province.h"
#include "world/travel_tables.h"

namespace {

// The tests change the generated world through its setters, call one command or rule and read the
// result back from the same holdings and officers. SetUp makes officer 0 head of his clan and lord
// of its first castle, and theAudience names that castle, which the goods and base commands take
// as the home side. Where a command draws at random, a test sets the seed, repeats the draw
// itself, sets the seed again and then calls the command. Where a command asks a question, the
// answer has to be queued before the call.
class LordCommandsTest : public TownTest {
protected:
    // The base fixture runs first because everything below reads or changes the world. A failed
    // ASSERT here makes gtest skip the test body, so tests may rely on a valid clan and on
    // castles[0] to castles[2].
    void SetUp() override {
        TownTest::SetUp();
        dialog_script::Start();
        clan = OfficerGetClan(0);
        ASSERT_TRUE(ClanIdValid(clan));
        ClanSetHead(clan, 0);
        PersonSetRank(0, RANK_DAIMYO);
        // Holdings are visited in id order, so castles is ascending and holds castles only, not
        // the clan's manors or towns.
        for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
            if (HoldingGetOwnerClan(h) == clan && HoldingGetKind(h) == HOLDING_CASTLE) castles.push_back(h);
        ASSERT_GE(castles.size(), 3u);
        base = castles[0];
        HoldingSetLord(base, 0);
        HoldingSetDeputy(base, PERSON_NONE);
        OfficerSetResidence(0, base);
        // Commands such as GatherSoldiersFrom and MoveBaseTo get only the other castle as
        // argument; their home side comes from here. A test that plays from another castle must
        // change this field, not just base.
        theAudience.holding = uint8_t(base);
        theAudience.companion = 275;
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the script stops before the base fixture is taken
        // down.
        dialog_script::Stop();
        TownTest::TearDown();
    }

    // An officer of the clan living in h under the superior.
    void Officer(uint32_t o, uint32_t rank, uint32_t h, uint32_t superior) {
        // Dead and appeared are written too, because the officer may come from the generated world
        // in either state. Merit, stipend and mission keep their old values, so a test that
        // depends on them sets them itself.
        OfficerSetClan(o, clan);
        PersonSetRank(o, rank);
        OfficerSetResidence(o, h);
        OfficerSetSuperior(o, superior);
        PersonSetDead(o, 0);
        PersonSetAppeared(o, 1);
    }

    // Only the residence is compared, not clan or rank. As a set, a household noted before a move
    // can be compared directly with the residents of another holding afterwards.
    static std::set<uint32_t> Residents(uint32_t h) {
        std::set<uint32_t> out;
        for (uint32_t o = 0; o < OFFICER_COUNT; ++o)
            if (OfficerGetResidence(o) == h) out.insert(o);
        return out;
    }

    // The next officer who is no lord, to be placed by the test.
    uint32_t Free() {
        while (next < OFFICER_COUNT && IsLord(next)) ++next;
        EXPECT_LT(next, OFFICER_COUNT);
        // The cursor moves past the officer returned, so repeated calls give different officers.
        // Only lordship is checked: his clan, rank and residence are still the generated ones
        // until Officer() sets them.
        return next++;
    }
    static bool IsLord(uint32_t o) {
        for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
            if (HoldingGetLord(h) == o) return true;
        // Officer 0 counts as a lord whatever the holdings say, so he is not taken for a free
        // officer.
        return o == 0;
    }

    // next is the cursor of Free(). gtest builds a new fixture for each test, so it starts from 40
    // again every time.
    uint32_t clan = 0, base = 0, next = 40;
    std::vector<uint32_t> castles;
};

// Ranks 1 to 4 are each tried exactly at the mark and one above it: at rank 2, 1,000 merit fails
// and 1,001 gives rank 3 with a stipend of 10. Ranks 0 and 5 are refused even with high merit.
TEST_F(LordCommandsTest, ARetainerIsPromotedOnlyAboveHisRanksMarkWithTheNewRanksStipend) {
    struct Case {
        uint32_t rank, merit;
        bool promotable;
        uint32_t stipend;  // after the promotion
    } cases[] = {
        {1, 500, false, 0},  {1, 501, true, 5},   {2, 1000, false, 0}, {2, 1001, true, 10},  {3, 2000, false, 0},
        {3, 2001, true, 20}, {4, 4000, false, 0}, {4, 4001, true, 40}, {5, 60000, false, 0}, {0, 9000, false, 0},
    };
    const uint32_t o = Free();
    for (const Case& c : cases) {
        // The rank is set anew for each case because a promotion in the case before has raised it.
        Officer(o, c.rank, base, 0);
        OfficerSetMerit(o, c.merit);
        EXPECT_EQ(IsRetainerPromotable(o), c.promotable) << c.rank << " " << c.merit;
        if (!c.promotable) continue;
        PromoteRetainer(o);
        EXPECT_EQ(PersonGetRank(o), c.rank + 1);
        EXPECT_EQ(OfficerGetStipend(o), c.stipend) << c.rank;
    }
}

TEST_F(LordCommandsTest, GatheringLeavesTheSourceItsFloorsOfSoldiersAndFunds) {
    const uint32_t s = castles[1];
    struct Case {
        uint32_t baseSoldiers, soldiers;
        int32_t moved;  // -1: soldiers − 1,000 − Random(500)
    } cases[] = {
        {10000, 1499, 0},
        {10000, 1500, -1},
        {59000, 5000, 1000},  // room for less than it can spare
        {60000, 5000, 0},
    };
    for (const Case& c : cases) {
        HoldingSetSoldiers(base, c.baseSoldiers);
        HoldingSetSoldiers(s, c.soldiers);
        // The same seed is set twice: once for the expected amount, once so that the command draws
        // the same number. This holds only while Random(500) is the first draw GatherSoldiersFrom
        // makes.
        RandomSetSeedForTesting(77);
        const uint32_t expected = c.moved >= 0 ? uint32_t(c.moved) : c.soldiers - 1000 - Random(500);
        RandomSetSeedForTesting(77);
        GatherSoldiersFrom(s);
        // The base fills up to 60,000: from 59,000 it takes 1,000 of the source's 5,000, and at
        // 60,000 nothing. A source of 1,499 gives nothing either, although it is above the 1,000
        // floor, since giving starts at 1,500.
        EXPECT_EQ(HoldingGetSoldiers(base), c.baseSoldiers + expected) << c.soldiers;
        EXPECT_EQ(HoldingGetSoldiers(s), c.soldiers - expected) << c.soldiers;
    }
    // Funds: all the room at B, or what leaves 4,000-6,999 behind.
    HoldingSetSoldiers(s, 800);
    // Many seeds are tried because the funds left behind are drawn, while the rice is fixed: 800
    // soldiers keep 1,600 and the other 3,400 go to the base. The stocks are refilled on each pass
    // because the call before moved them.
    for (uint32_t seed = 1; seed < 40; ++seed) {
        HoldingSetWarFunds(base, 1000);
        HoldingSetWarFunds(s, 20000);
        HoldingSetArmyRice(s, 5000);
        HoldingSetArmyRice(base, 0);
        RandomSetSeedForTesting(seed);
        GatherStoresFrom(s);
        EXPECT_GE(HoldingGetWarFunds(s), 4000u);
        EXPECT_LE(HoldingGetWarFunds(s), 6999u);
        EXPECT_EQ(HoldingGetWarFunds(base) + HoldingGetWarFunds(s), 21000u);
        EXPECT_EQ(HoldingGetArmyRice(s), 1600u) << "two koku a soldier stay";
    }
    // The base has room for only 1,000 before 10,000,000. That is less than the source could spare
    // under any draw, so the result needs no seed.
    HoldingSetWarFunds(base, 9999000);
    HoldingSetWarFunds(s, 20000);
    GatherStoresFrom(s);
    EXPECT_EQ(HoldingGetWarFunds(base), 10000000u);
    EXPECT_EQ(HoldingGetWarFunds(s), 19000u);
    HoldingSetWarFunds(base, 0);
    HoldingSetWarFunds(s, 7000);
    GatherStoresFrom(s);
    EXPECT_EQ(HoldingGetWarFunds(s), 7000u) << "7,000 is not more than 7,000";
}

TEST_F(LordCommandsTest, AFrontierCastleSharesOneDrawAmongItsWeakTargets) {
    uint32_t frontier = HOLDING_COUNT;
    for (uint32_t h : castles)
        if (IsRearHolding(h) == 0) frontier = h;
    ASSERT_LT(frontier, HOLDING_COUNT) << "the generated clan has a frontier castle";
    // The sharing castle must be a frontier one, which base need not be, so the audience is moved
    // there.
    theAudience.holding = uint8_t(frontier);
    std::vector<uint32_t> others;
    for (uint32_t h : castles)
        if (h != frontier) others.push_back(h);
    uint16_t targets[3] = {uint16_t(others[0]), uint16_t(others[1]), uint16_t(HOLDING_COUNT)};
    // Each target already has the rice, guns and horses it needs even with its new soldiers: at
    // most 2,000 men, needing 4,000 rice and 500 guns and horses. With the sharing castle's stores
    // at zero, only soldiers can move.
    for (uint32_t t : others) {
        HoldingSetSoldiers(t, 1000);
        HoldingSetArmyRice(t, 5000);
        HoldingSetWarFunds(t, 5000);
        HoldingSetGuns(t, 500);
        HoldingSetHorses(t, 500);
    }
    HoldingSetWarFunds(others[0], 6000);  // the second sorts first
    HoldingSetSoldiers(frontier, 12000);
    HoldingSetArmyRice(frontier, 0);
    HoldingSetWarFunds(frontier, 0);
    HoldingSetGuns(frontier, 0);
    HoldingSetHorses(frontier, 0);
    RandomSetSeedForTesting(5);
    // What lies above 10,000 soldiers, less one draw, is split evenly between the two targets. A
    // draw of 301 leaves 1,699, so each gets 849 and the odd soldier stays, leaving 10,302 at the
    // castle.
    const uint32_t share = (2000 - Random(1000)) / 2;
    RandomSetSeedForTesting(5);
    DistributeSupplies(targets, 2);
    EXPECT_EQ(HoldingGetSoldiers(others[0]), 1000 + share);
    EXPECT_EQ(HoldingGetSoldiers(others[1]), 1000 + share);
    EXPECT_EQ(HoldingGetSoldiers(frontier), 12000 - 2 * share);
    EXPECT_EQ(targets[0], others[1]) << "sorted by war funds";

    // Stores from a castle with plenty: rice to two koku a soldier, funds to
    // 7,000, guns and horses to a quarter of the soldiers.
    HoldingSetSoldiers(frontier, 5000);
    HoldingSetArmyRice(frontier, 100000);
    HoldingSetWarFunds(frontier, 100000);
    HoldingSetGuns(frontier, 10000);
    HoldingSetHorses(frontier, 10000);
    // DistributeSupplies has sorted the array in place, so this is others[1], the poorer of the
    // two, and a count of 1 supplies it alone.
    const uint32_t t = targets[0];
    HoldingSetSoldiers(t, 2000);
    HoldingSetArmyRice(t, 1500);
    HoldingSetWarFunds(t, 2500);
    HoldingSetGuns(t, 300);
    HoldingSetHorses(t, 450);
    DistributeSupplies(targets, 1);
    EXPECT_EQ(HoldingGetSoldiers(t), 2000u) << "the castle has too few soldiers to share";
    EXPECT_EQ(HoldingGetArmyRice(t), 4000u);
    EXPECT_EQ(HoldingGetWarFunds(t), 7000u);
    // A quarter of 2,000 soldiers is 500, so 300 guns are topped up to that. The 450 horses are
    // short of 500 too, but not below 400, a fifth, and so stay as they are.
    EXPECT_EQ(HoldingGetGuns(t), 500u);
    EXPECT_EQ(HoldingGetHorses(t), 450u) << "not below a fifth of the soldiers";
}

TEST_F(LordCommandsTest, AnExchangeAndABaseMoveKeepEachHouseholdWhole) {
    const uint32_t a = castles[1], b = castles[2];
    const uint32_t c = Free(), d = Free(), x = Free(), y = Free(), z = Free();
    // The castle lord answers to officer 0 and his men answer to him, as in a real household; the
    // next line builds the second one the same way.
    for (uint32_t o : {c, x}) Officer(o, o == c ? RANK_CASTLE_LORD : RANK_FOOT_SOLDIER, a, o == c ? 0 : c);
    for (uint32_t o : {d, y, z}) Officer(o, o == d ? RANK_CASTLE_LORD : RANK_FOOT_CAPTAIN, b, o == d ? 0 : d);
    HoldingSetLord(a, c);
    HoldingSetLord(b, d);
    // Both policies start as something other than domestic, so that the reset made by the exchange
    // shows.
    HoldingSetPolicy(a, POLICY_WAR);
    HoldingSetPolicy(b, POLICY_ARMAMENT);
    // Noted after the new officers are placed, so the sets hold them together with the generated
    // residents of both castles.
    const std::set<uint32_t> inA = Residents(a), inB = Residents(b);
    dialog_script::AnswerNo();  // no goods
    EXPECT_EQ(ExchangeLords(a, b), 5);
    EXPECT_EQ(HoldingGetLord(a), d);
    EXPECT_EQ(HoldingGetLord(b), c);
    EXPECT_EQ(Residents(a), inB);
    EXPECT_EQ(Residents(b), inA);
    EXPECT_EQ(HoldingGetPolicy(a), uint32_t(POLICY_DOMESTIC));
    EXPECT_EQ(HoldingGetPolicy(b), uint32_t(POLICY_DOMESTIC));
    struct Order {
        uint32_t lord, target;
    };
    for (const Order& o : {Order{c, a}, Order{d, b}}) {
        EXPECT_EQ(OfficerGetMissionKind(o.lord), uint32_t(ORDER_STAND_BY));
        EXPECT_EQ(OfficerGetMissionTarget(o.lord), o.target) << "at the castle he left";
        EXPECT_EQ(OfficerGetMissionDaysLeft(o.lord), 0xFFFFu);
    }

    // The base moved to a: the player's household there, d's at the old base.
    const uint32_t r = Free();
    Officer(r, RANK_ELDER, base, 0);
    // After the exchange castle a belongs to d, so inNew is his household, which must end up at
    // the old base.
    const std::set<uint32_t> inBase = Residents(base), inNew = Residents(a);
    dialog_script::AnswerNo();
    EXPECT_EQ(MoveBaseTo(a), 3);
    EXPECT_EQ(HoldingGetLord(a), 0u);
    EXPECT_EQ(HoldingGetLord(base), d);
    EXPECT_EQ(Residents(a), inBase);
    EXPECT_EQ(Residents(base), inNew);
    EXPECT_EQ(OfficerGetResidence(0), a);
    // Both queued refusals were used, so the goods question was really asked and answered.
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
}

TEST_F(LordCommandsTest, AFulfilledOrderTurnsToStandingByPerKind) {
    const uint32_t lord = Free();
    Officer(lord, RANK_CASTLE_LORD, castles[1], 0);
    uint32_t other = CLAN_COUNT, foreign = HOLDING_COUNT;
    // Towns are passed over because they do not count when a province is judged taken; a foreign
    // town would leave nothing to conquer.
    for (uint32_t h = 0; h < HOLDING_COUNT && foreign == HOLDING_COUNT; ++h) {
        const uint32_t owner = HoldingGetOwnerClan(h);
        if (ClanIdValid(owner) && owner != clan && HoldingGetKind(h) != HOLDING_TOWN) {
            foreign = h;
            other = owner;
        }
    }
    ASSERT_LT(foreign, HOLDING_COUNT);
    const uint32_t province = HoldingGetProvince(foreign);
    const uint32_t region = ProvinceGetRegion(province);
    // Gives the matching castles and manors to one owner. Towns and ownerless holdings are left as
    // they are.
    auto area = [&](bool (*in)(uint32_t, uint32_t), uint32_t key, uint32_t owner) {
        for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
            if (in(h, key) && HoldingGetKind(h) != HOLDING_TOWN && ClanIdValid(HoldingGetOwnerClan(h)))
                HoldingSetOwnerClan(h, owner);
    };
    auto inProvince = [](uint32_t h, uint32_t p) { return HoldingGetProvince(h) == p; };
    auto inRegion = [](uint32_t h, uint32_t r) { return ProvinceGetRegion(HoldingGetProvince(h)) == r; };
    // The cases share one world and their changes add up, so their order matters. The ownerless
    // case, for instance, clears only one holding because the case before gave the clan the rest
    // of the province, and the region case after it hands that holding back to the other clan.
    struct Case {
        const char* what;
        uint32_t kind, target;
        std::function<void()> world;
        bool fulfilled;
    } cases[] = {
        {"a holding still foreign", ORDER_TAKE_HOLDING, foreign, [] {}, false},
        {"a holding taken", ORDER_TAKE_HOLDING, foreign, [&] { HoldingSetOwnerClan(foreign, clan); }, true},
        {"a clan with a head", ORDER_DESTROY_CLAN, other, [] {}, false},
        {"a clan without head", ORDER_DESTROY_CLAN, other, [&] { ClanClearHead(other); }, true},
        {"a province still held", ORDER_TAKE_PROVINCE, province, [&] { HoldingSetOwnerClan(foreign, other); }, false},
        {"a province taken", ORDER_TAKE_PROVINCE, province, [&] { area(inProvince, province, clan); }, true},
        {"a province with an ownerless castle", ORDER_TAKE_PROVINCE, province,
         [&] { HoldingSetOwnerClan(foreign, 255); }, true},
        {"a region still held", ORDER_TAKE_REGION, region, [&] { HoldingSetOwnerClan(foreign, other); }, false},
        {"a region taken", ORDER_TAKE_REGION, region, [&] { area(inRegion, region, clan); }, true},
    };
    for (const Case& c : cases) {
        c.world();
        // The whole order is written again for each case, since a fulfilled one has been replaced
        // by standing by with the lord's own castle as target.
        OfficerSetMissionKind(lord, c.kind);
        OfficerSetMissionTarget(lord, c.target);
        OfficerSetMissionDaysLeft(lord, 0xFFFF);
        ResetFulfilledOrder(lord);
        EXPECT_EQ(OfficerGetMissionKind(lord), c.fulfilled ? uint32_t(ORDER_STAND_BY) : c.kind) << c.what;
        EXPECT_EQ(OfficerGetMissionTarget(lord), c.fulfilled ? castles[1] : c.target) << c.what;
    }
    // A province whose only foreign holding is a town counts as taken.
    uint32_t town = HOLDING_COUNT;
    for (uint32_t h = 0; h < HOLDING_COUNT && town == HOLDING_COUNT; ++h)
        if (HoldingGetKind(h) == HOLDING_TOWN) town = h;
    ASSERT_LT(town, HOLDING_COUNT);
    area(inProvince, HoldingGetProvince(town), clan);
    HoldingSetOwnerClan(town, other == CLAN_COUNT ? 0 : other);
    OfficerSetMissionKind(lord, ORDER_TAKE_PROVINCE);
    OfficerSetMissionTarget(lord, HoldingGetProvince(town));
    ResetFulfilledOrder(lord);
    EXPECT_EQ(OfficerGetMissionKind(lord), uint32_t(ORDER_STAND_BY));
}

TEST_F(LordCommandsTest, AnAlliedClansHoldingsAreNeverOrderTargets) {
    uint16_t* list = WorkListArea(kOrderTargetListOffset);
    ASSERT_NE(list, nullptr);
    const uint32_t n = ListPolicyTargets(base, list);
    ASSERT_GT(n, 0u) << "the generated world has foreign holdings in reach";
    // The owner of the first target is made the ally, so at least one entry must drop out and the
    // second list is surely shorter.
    const uint32_t ally = HoldingGetOwnerClan(list[0]);
    for (uint32_t i = 0; i < n; ++i) {
        EXPECT_NE(HoldingGetOwnerClan(list[i]), clan);
        EXPECT_EQ(ClanGetRelation(HoldingGetOwnerClan(list[i]), clan), 0u);
    }
    EXPECT_EQ(list[n], HOLDING_COUNT);
    ClanSetRelation(ally, clan, 1);
    const uint32_t m = ListPolicyTargets(base, list);
    EXPECT_LT(m, n);
    for (uint32_t i = 0; i < m; ++i) EXPECT_NE(HoldingGetOwnerClan(list[i]), ally);
    // The flood and the clan menu's list leave the target list alone.
    const std::vector<uint16_t> kept(list, list + m + 1);
    uint8_t marks[HOLDING_COUNT];
    // The result goes into the local marks array; the check is that the search does not use the
    // shared work area of the list as scratch space.
    MarkReachableHoldings(clan, castles[1], marks);
    EXPECT_EQ(std::vector<uint16_t>(list, list + m + 1), kept);
}

TEST_F(LordCommandsTest, StoredNamesAreComparedOverEightBytesAndTheKind) {
    const uint32_t h = castles[1];
    HoldingSetName(h, "安土城下");  // eight bytes, no room for the terminator in the record
    HoldingSetKind(h, HOLDING_CASTLE);
    struct Case {
        const char* name;
        uint32_t kind;
        bool taken;
    } cases[] = {
        {"安土城下", HOLDING_CASTLE, true},
        {"安土城下", HOLDING_MANOR, false},
        {"安土", HOLDING_CASTLE, false},
        {"安土城", HOLDING_CASTLE, false},
    };
    // The two shorter names are beginnings of the stored one and must not match, so comparing only
    // the length of the name asked for would fail here. The same name with another kind is free.
    for (const Case& c : cases) EXPECT_EQ(HoldingNameTaken(c.name, c.kind), c.taken) << c.name << " " << c.kind;
    // The name fills its field, so the getter has to end the string itself and not run on into the
    // bytes that follow.
    EXPECT_STREQ(HoldingGetName(h), "安土城下");
}

}  // namespace
