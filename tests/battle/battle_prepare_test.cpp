// The preparation: how a side's soldiers are split and typed, the besieged
// castle's generals, the fence line, the start cells, and whole preparations
// of a field battle and a siege on the generated world.
#include "battle/battle_prepare.h"

#include <numeric>
#include <string>

#include "battle/battle_map.h"
#include "tests/battle/battle_fixture.h"
#include "tests/battle/battle_harness.h"
#include "world/army.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"

namespace {

namespace bh = battle_harness;

// Drives the preparation first step by step and then as a whole. The early tests fill
// theSideMuster or a few records by hand, call one step and read back what it left; the last four
// raise armies on the generated world, fill the two sides and run BattlePrepare. The steps share
// global state: the world, the battle records, theSideMuster and the scripted presenter. Unit u
// belongs to side u / 5 and slot u % 5, so units 5 to 9 are side 1. Equipment is taken out of the
// army or castle, so its stock must be noted before the preparation runs.
class BattlePrepareTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        LoadWorld(0);
        BattleClearRecords();
        // Clearing the records leaves general 0 in the units, and officer 0 is the player; without
        // this loop he would seem to lead all ten.
        for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u) BattleUnitSetGeneral(u, BATTLE_NO_ID);
    }

    // Officer o as a plain general: no riding, no guns, middling abilities.
    static void PlainGeneral(uint32_t o) {
        // With both skills at 0 the first pass leaves his unit on foot, so its type depends on
        // what guns and horses remain for the second pass.
        OfficerSetHorsemanshipSkill(o, 0);
        OfficerSetMusketrySkill(o, 0);
        OfficerSetMilitary(o, 4);
        OfficerSetCharm(o, 4);
    }

    // Officer o free to sally out of his castle.
    static void Able(uint32_t o) {
        // Each of these five marks alone would bring SortieCandidateScore to 0. Rank is not
        // touched here, and rank 0 also scores 0, so a caller who needs a score sets the rank
        // himself.
        PersonSetDead(o, 0);
        PersonSetEventHeld(o, 0);
        PersonSetAppeared(o, 1);
        PersonSetInArmy(o, 0);
        PersonSetOnMission(o, 0);
    }

    static void Muster(uint32_t total, uint32_t guns, uint32_t horses) {
        // A fresh struct drops the soldiers and types of the split before, so a comparison sees
        // only the new one.
        theSideMuster = SideMuster{};
        theSideMuster.total = total;
        theSideMuster.guns = guns;
        theSideMuster.horses = horses;
    }

    static std::vector<uint32_t> Soldiers() {
        return std::vector<uint32_t>(std::begin(theSideMuster.soldiers), std::end(theSideMuster.soldiers));
    }
    static std::vector<uint32_t> Types() {
        return std::vector<uint32_t>(std::begin(theSideMuster.types), std::end(theSideMuster.types));
    }
    static uint32_t SideSum(uint32_t side) {
        uint32_t n = 0;
        // Sums the five units whatever their status.
        for (uint32_t s = 0; s < BATTLE_SIDE_UNITS; ++s) n += BattleUnitGetSoldiers(side * 5 + s);
        return n;
    }
    // One soldier uses one gun or one horse, so this sum is also the equipment that units of the
    // type have taken.
    static uint32_t SoldiersOfType(uint32_t side, uint32_t type) {
        uint32_t n = 0;
        for (uint32_t s = 0; s < BATTLE_SIDE_UNITS; ++s)
            if (BattleUnitGetType(side * 5 + s) == type) n += BattleUnitGetSoldiers(side * 5 + s);
        return n;
    }
};

TEST_F(BattlePrepareTest, TheAutomaticSplitGivesEverySlotItsShareAndSlotZeroTheRest) {
    struct Case {
        uint32_t total, pattern;
        std::vector<uint32_t> soldiers;
    } cases[] = {
        {20, 2, {4, 4, 4, 4, 4}},
        {999, 3, {203, 219, 219, 199, 159}},
        {1000, 1, {250, 200, 190, 180, 180}},
        {21, 4, {6, 4, 4, 4, 3}},
    };
    // Slots 1 to 4 get their share rounded down and slot 0 takes what is left. For 999 soldiers,
    // shares of 22, 22, 20 and 16 percent give 219, 219, 199 and 159, which leaves 203 for slot 0.
    for (const Case& c : cases) {
        Muster(c.total, 0, 0);
        AutoOrganizeSide(0, c.pattern);
        EXPECT_EQ(Soldiers(), c.soldiers) << c.total << " pattern " << c.pattern;
        EXPECT_EQ(Types(), std::vector<uint32_t>(5, UNIT_FOOT)) << "no guns, no horses: all foot";
    }
}

TEST_F(BattlePrepareTest, UnitTypesFollowTheGeneralsSkillsAndTheEquipment) {
    const uint32_t g[5] = {10, 11, 12, 13, 14};
    for (uint32_t s = 0; s < 5; ++s) {
        // Starting from equal, unskilled generals makes the later results depend only on the
        // skills set in this test.
        PlainGeneral(g[s]);
        BattleUnitSetGeneral(s, g[s]);
    }
    // 600 guns for five slots of 120: the first pass leaves them foot, the
    // second makes all five muskets.
    Muster(600, 600, 600);
    AutoOrganizeSide(0, 2);
    EXPECT_EQ(Soldiers(), std::vector<uint32_t>(5, 120));
    // The horses stay unused although there are 600 of them: guns are handed out first, and 5 ×
    // 120 uses up exactly 600.
    EXPECT_EQ(Types(), std::vector<uint32_t>(5, UNIT_MUSKET));

    // Skills choose in the first pass: riders ride while horses last, a
    // gunner takes guns first; the rest get what is left, guns before horses.
    OfficerSetHorsemanshipSkill(g[0], 2);
    OfficerSetMusketrySkill(g[1], 1);
    OfficerSetHorsemanshipSkill(g[2], 1);
    OfficerSetMusketrySkill(g[2], 1);  // equal: guns first
    Muster(600, 240, 240);
    AutoOrganizeSide(0, 2);
    // Slot 0 rides, leaving 120 horses; slots 1 and 2 take 120 guns each, leaving none. In the
    // second pass slot 3 finds no guns but 120 horses, and slot 4 finds nothing and stays on foot.
    EXPECT_EQ(Types(), (std::vector<uint32_t>{UNIT_CAVALRY, UNIT_MUSKET, UNIT_MUSKET, UNIT_CAVALRY, UNIT_FOOT}));

    // No general: guns first, then horses, in the first pass already.
    for (uint32_t s = 0; s < 5; ++s) BattleUnitSetGeneral(s, BATTLE_NO_ID);
    Muster(500, 100, 250);
    AutoOrganizeSide(0, 2);
    // A slot is equipped whole or not at all. With 100 soldiers each, slot 0 uses the 100 guns,
    // slots 1 and 2 take 200 horses, and the 50 horses left are too few for slot 3.
    EXPECT_EQ(Types(), (std::vector<uint32_t>{UNIT_MUSKET, UNIT_CAVALRY, UNIT_CAVALRY, UNIT_FOOT, UNIT_FOOT}));
}

TEST_F(BattlePrepareTest, PreparedUnitsTakeTheirEquipmentOutOfTheArmy) {
    const uint32_t a = 1;
    ArmySetOrderKind(a, 1);
    ArmySetTroops(a, 1000);
    ArmySetGuns(a, 250);
    ArmySetHorses(a, 200);
    ArmySetCannons(a, 3);
    ArmySetMorale(a, 60);
    ArmySetFatigue(a, 30);
    BattleSetSideArmy(0, a);
    for (uint32_t s = 0; s < 5; ++s) {
        PlainGeneral(20 + s);
        BattleUnitSetGeneral(s, 20 + s);
    }
    // Starts unit 0 in another status, so the UNIT_READY expected below must come from
    // PrepareSideUnits.
    BattleUnitSetStatus(0, UNIT_NOT_DEPLOYED);
    PrepareSideUnits(0);
    EXPECT_EQ(SideSum(0), 1000u);
    const uint32_t guns = SoldiersOfType(0, UNIT_MUSKET), horses = SoldiersOfType(0, UNIT_CAVALRY);
    EXPECT_GT(guns, 0u);
    EXPECT_GT(horses, 0u);
    // The test does not fix the split, so it checks the balance: what the musket units hold must
    // be missing from the army's 250 guns, and likewise for the horses.
    EXPECT_EQ(ArmyGetGuns(a), 250 - guns);
    EXPECT_EQ(ArmyGetHorses(a), 200 - horses);
    EXPECT_EQ(ArmyGetCannons(a), 3u) << "no cannon units";
    for (uint32_t u = 0; u < 5; ++u) {
        EXPECT_EQ(BattleUnitGetStatus(u), uint32_t(UNIT_READY));
        EXPECT_EQ(BattleUnitGetStartSoldiers(u), BattleUnitGetSoldiers(u));
        EXPECT_EQ(BattleUnitGetFatigue(u), 30u);
        // Military + charm 8: a bonus of 0 or 1.
        EXPECT_GE(BattleUnitGetMorale(u), 60u);
        EXPECT_LE(BattleUnitGetMorale(u), 61u);
    }
    // An army of 3 troops still forms a side of 20.
    ArmySetTroops(a, 3);
    // The total is read from the army again, and max(20, 3) gives the 20; the generals of the
    // first run still stand in the slots.
    PrepareSideUnits(0);
    EXPECT_EQ(SideSum(0), 20u);
}

TEST_F(BattlePrepareTest, TheCastlesCommanderAndTheGeneralsWithHim) {
    const uint32_t h = 10;
    HoldingSetSoldiers(h, 500);
    HoldingSetLord(h, 31);
    HoldingSetDeputy(h, 32);
    // Pairs of officer and rank. Officer 30 stands in the lists before 32 although his rank is
    // lower: ChooseSortieCommanders keeps the order it is given after the commander, and ranking
    // is left to SortSortieCandidates.
    const uint32_t ranks[][2] = {{30, 5}, {31, 6}, {32, 6}, {33, 4}, {34, 4}, {35, 3}, {0, 3}};
    for (const auto& r : ranks) PersonSetRank(r[0], r[1]);
    struct Case {
        const char* what;
        std::vector<uint16_t> list;
        std::vector<uint32_t> out;
    } cases[] = {
        {"the lord commands; the player replaces out[4]", {30, 31, 32, 33, 34, 35, 0}, {31, 30, 32, 33, 0}},
        {"the deputy without the lord", {30, 32, 33, 0}, {32, 30, 33, 0, 255}},
        {"the player taken in turn", {30, 0, 33}, {30, 0, 33, 255, 255}},
        {"neither: the first listed", {33, 34}, {33, 34, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        // The choice marks its officers as being in an army. Without this reset a mark left by an
        // earlier case could satisfy the check below.
        for (const auto& r : ranks) PersonSetInArmy(r[0], 0);
        uint32_t out[5];
        // In the first case the lord 31 goes to the front, then 30, 32 and 33 follow in list
        // order. Officer 34 would be fifth, but the player is in the list and not yet chosen, so
        // he gets that place.
        ChooseSortieCommanders(h, uint32_t(c.list.size()), c.list.data(), out);
        EXPECT_EQ(std::vector<uint32_t>(out, out + 5), c.out) << c.what;
        for (uint32_t o : c.out) {
            // 255 fills the places for which the list had no officer.
            if (o == 255) continue;
            EXPECT_EQ(PersonIsInArmy(o), 1u) << c.what << ": " << o << " marked";
        }
    }
    // A daimyo among them commands whatever the lord.
    PersonSetRank(35, 8);
    const uint16_t list[] = {30, 31, 35};
    uint32_t out[5];
    ChooseSortieCommanders(h, 3, list, out);
    // Officer 31 is the lord and is in the list too, but rank 8 goes before the lordship.
    EXPECT_EQ(out[0], 35u);

    // The candidates by rank, highest first.
    uint16_t sorted[] = {30, 31, 35, 33};
    // The choices above marked these officers as being in an army, which counts as a score of 0,
    // so they are made free again before sorting.
    for (uint32_t o : sorted) Able(o);
    SortSortieCandidates(4, sorted);
    // The ranks in this order are 8, 6, 5 and 4.
    EXPECT_EQ(std::vector<uint16_t>(sorted, sorted + 4), (std::vector<uint16_t>{35, 31, 30, 33}));
}

TEST_F(BattlePrepareTest, SortieCandidatesAreTheAbleOfficersAtHome) {
    const uint32_t o = 40;
    PersonSetRank(o, 4);
    struct Case {
        const char* what;
        void (*spoil)(uint32_t);
    } cases[] = {
        {"dead", [](uint32_t p) { PersonSetDead(p, 1); }},
        {"held by a story", [](uint32_t p) { PersonSetEventHeld(p, 1); }},
        {"not yet appeared", [](uint32_t p) { PersonSetAppeared(p, 0); }},
        {"in an army", [](uint32_t p) { PersonSetInArmy(p, 1); }},
        {"on a mission", [](uint32_t p) { PersonSetOnMission(p, 1); }},
        {"a ronin", [](uint32_t p) { PersonSetRank(p, 0); }},
    };
    for (const Case& c : cases) {
        // Every case starts from a free officer of rank 4, since the case before has spoiled him.
        // The score is checked before and after, so the drop from 4 to 0 comes from the one change
        // made between.
        Able(o);
        PersonSetRank(o, 4);
        EXPECT_EQ(SortieCandidateScore(o), 4u) << c.what;
        c.spoil(o);
        EXPECT_EQ(SortieCandidateScore(o), 0u) << c.what;
    }
    PersonSetOnMission(0, 1);
    // Takes the player out of any army, so that the mission is the only mark tested here.
    PersonSetInArmy(0, 0);
    EXPECT_GT(SortieCandidateScore(0), 0u) << "the player on a mission still sallies out";
    EXPECT_EQ(SortieCandidateScore(230), 0u);
}

TEST_F(BattlePrepareTest, TheFenceLineIsOfferedWhenItsCommanderCanBuildIt) {
    struct Case {
        const char* what;
        uint32_t commander, fatal, funds;
        int answer;  // -1: nobody is asked
        bool built;
        const char* line;
    } cases[] = {
        {"the player builds it", 0, 0, 1000, 1, true, "say 802"},
        {"the player declines", 0, 0, 1000, 0, false, "narrate 804"},
        {"a commander whose loss ends the game", 10, 1, 1000, -1, true, "say 805"},
        {"too little war funds", 10, 1, 299, -1, false, nullptr},
    };
    for (const Case& c : cases) {
        BattleClearRecords();
        presenter_.ClearTranscript();
        OpenMap(BATTLE_MODE_FIELD);
        GameStateSetDefeatFatal(c.fatal);
        GameStateSetWeather(c.fatal ? 2 : 0);  // a fatal battle's weather is cleared
        for (uint32_t u = 0; u < 10; ++u) {
            // The other units get officers 11 to 19, so commander 10 never appears twice.
            BattleUnitSetGeneral(u, u == 0 ? c.commander : 10 + u);
            BattleUnitSetStatus(u, UNIT_READY);
            // Side 0 has 3500 soldiers and side 1 has 4000. These numbers, the unit types and the
            // commander's skills are the same in each case, so the outcome turns on the commander,
            // the fatal flag, the funds and the answer.
            BattleUnitSetSoldiers(u, u < 5 ? 700 : 800);
            BattleUnitSetType(u, UNIT_FOOT);
        }
        BattleUnitSetType(1, UNIT_MUSKET);
        BattleUnitSetType(2, UNIT_MUSKET);
        BattleUnitSetType(6, UNIT_CAVALRY);
        OfficerSetMusketrySkill(c.commander, 2);
        OfficerSetFortificationSkill(c.commander, 1);
        OfficerSetTacticsSkill(c.commander, 2);
        BattleSideSetFunds(0, c.funds);
        // An answer is queued only where a question is expected.
        if (c.answer >= 0) presenter_.Script({c.answer});
        // The offer must come before the deployment, because BATTLE_FLAG_FENCE decides which start
        // rows DeployUnits uses.
        OfferFenceLine();
        DeployUnits();
        EXPECT_EQ(BattleHasFlags(BATTLE_FLAG_FENCE), c.built ? 1u : 0u) << c.what;
        // The fence costs 300 from the side's war funds: 1000 falls to 700, and 299 is one short,
        // so nothing is built or paid.
        EXPECT_EQ(BattleSideGetFunds(0), c.built ? c.funds - 300 : c.funds) << c.what;
        if (c.line != nullptr) {
            EXPECT_EQ(presenter_.Count(c.line), 1u) << c.what;
        }
        // The fence fills the five cells of row 5 with object 2, and the sides stand right against
        // it on rows 6 and 4; without a fence they keep to rows 10 and 0.
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(BattleCellObject(BattleCellAt(x, 5)), c.built ? 2u : 0u) << c.what;
            // The player's side (0 here) stands at the bottom and faces up.
            EXPECT_EQ(BattleUnitGetCell(uint32_t(x)).y, c.built ? 6 : 10) << c.what;
            EXPECT_EQ(BattleUnitGetCell(5 + uint32_t(x)).y, c.built ? 4 : 0) << c.what;
        }
        EXPECT_EQ(BattleUnitGetCell(0), BattleCellAt(2, c.built ? 6 : 10));
        EXPECT_EQ(BattleUnitGetCell(9), BattleCellAt(0, c.built ? 4 : 0));
        // Facing 0 is up the map and 2 is down, so the two sides look at each other.
        EXPECT_EQ(BattleUnitGetFacing(3), 0u);
        EXPECT_EQ(BattleUnitGetFacing(7), 2u);
    }
    // The last case ran with the flag set, so it is put back.
    GameStateSetDefeatFatal(0);
}

// Done when: a field battle on the generated world, prepared from its armies.
TEST_F(BattlePrepareTest, AFieldBattleIsPreparedFromItsArmies) {
    const std::vector<uint32_t> clans = bh::ArmedClans();
    ASSERT_GE(clans.size(), 2u);
    ASSERT_TRUE(bh::Raise(1, clans[0], bh::SeatOf(clans[1])));
    ASSERT_TRUE(bh::Raise(2, clans[1], bh::SeatOf(clans[0])));
    // Army 1 has only guns and army 2 only horses, so a musket unit on side 0 or a cavalry unit on
    // side 1 can be traced to its army's own stock.
    ArmySetGuns(1, ArmyGetTroops(1) / 3);
    ArmySetHorses(1, 0);
    ArmySetGuns(2, 0);
    ArmySetHorses(2, ArmyGetTroops(2) / 2);
    // Noted before BattlePrepare, which lowers the stocks of both armies.
    const uint32_t troops[2] = {ArmyGetTroops(1), ArmyGetTroops(2)};
    const uint32_t guns[2] = {ArmyGetGuns(1), ArmyGetGuns(2)}, horses[2] = {ArmyGetHorses(1), ArmyGetHorses(2)};
    BattleFillFieldSides(1, 2);
    BattlePrepare();
    // The first two rows of FieldDeployCells are the sides' places without a fence, the next two
    // those behind it, so side 1 with a fence uses row 3.
    const uint32_t fence = BattleHasFlags(BATTLE_FLAG_FENCE) ? 2 : 0;
    for (uint32_t side = 0; side < 2; ++side) {
        const uint32_t a = side + 1;
        EXPECT_EQ(SideSum(side), std::max(20u, troops[side])) << side;
        const uint32_t gunmen = SoldiersOfType(side, UNIT_MUSKET), riders = SoldiersOfType(side, UNIT_CAVALRY);
        EXPECT_EQ(ArmyGetGuns(a), guns[side] - gunmen) << side;
        EXPECT_EQ(ArmyGetHorses(a), horses[side] - riders) << side;
        for (uint32_t s = 0; s < 5; ++s) {
            const uint32_t u = side * 5 + s;
            EXPECT_EQ(BattleUnitGetStatus(u), uint32_t(UNIT_READY)) << u;
            EXPECT_GE(BattleUnitGetSoldiers(u), 1u) << u;
            // The player is in neither army: side 0 stands at the bottom.
            EXPECT_EQ(BattleUnitGetCell(u), FieldDeployCells[fence + side][s]) << u;
        }
    }
    EXPECT_GT(SoldiersOfType(0, UNIT_MUSKET), 0u) << "army 1 brought guns";
    EXPECT_GT(SoldiersOfType(1, UNIT_CAVALRY), 0u) << "army 2 brought horses";
}

// Done when: a siege on the generated world: the castle's own generals, the
// garrison split, every defender on post 4.
TEST_F(BattlePrepareTest, ASiegeIsPreparedFromTheArmyAndTheCastle) {
    const std::vector<uint32_t> clans = bh::ArmedClans();
    ASSERT_GE(clans.size(), 2u);
    const uint32_t h = bh::SeatOf(clans[1]);
    ASSERT_TRUE(bh::Raise(1, clans[0], h));
    // The garrison and its guns are noted first, because the defenders draw their equipment from
    // the castle.
    const uint32_t garrison = HoldingGetSoldiers(h), guns = HoldingGetGuns(h);
    BattleFillSiegeSides(1, h);
    BattlePrepare();
    EXPECT_EQ(SideSum(1), std::max(20u, garrison));
    EXPECT_EQ(HoldingGetGuns(h), guns - SoldiersOfType(1, UNIT_MUSKET));
    uint32_t generals = 0;
    for (uint32_t u = 5; u < 10; ++u) {
        const uint32_t g = BattleUnitGetGeneral(u);
        // All five defenders start on the same point, while each attacker below has a point of his
        // own.
        EXPECT_EQ(BattleUnitGetCell(u), BattleMapDefenderPoint(4)) << u;
        EXPECT_EQ(BattleUnitGetFacing(u), BattleMapDefenderFacing(4)) << u;
        if (g == 255) continue;
        ++generals;
        EXPECT_EQ(OfficerGetClan(g), HoldingGetOwnerClan(h)) << u;
        EXPECT_EQ(OfficerGetResidence(g), h) << u;
        EXPECT_EQ(PersonIsInArmy(g), 1u) << u;
    }
    // Units without a general are skipped above, so the loop alone would pass with none; this
    // makes sure that some officer was checked.
    EXPECT_GT(generals, 0u);
    for (uint32_t u = 0; u < 5; ++u) {
        EXPECT_EQ(BattleUnitGetCell(u), BattleMapAttackerPoint(u)) << u;
        // An attacker point that does not exist reads as BATTLE_NO_CELL, and two such values would
        // compare equal above.
        EXPECT_TRUE(BattleCellValid(BattleUnitGetCell(u))) << u;
    }
}

TEST_F(BattlePrepareTest, ACastleWithoutCandidatesFightsWithoutGenerals) {
    const std::vector<uint32_t> clans = bh::ArmedClans();
    const uint32_t h = bh::SeatOf(clans[1]);
    ASSERT_TRUE(bh::Raise(1, clans[0], h));
    // Moves everyone who lives in the castle to the other clan's seat, so no officer at home is
    // left to choose.
    for (uint32_t o = 0; o < OFFICER_COUNT; ++o)
        if (OfficerGetResidence(o) == h) OfficerSetResidence(o, bh::SeatOf(clans[0]));
    HoldingSetSoldiers(h, 12);
    BattleFillSiegeSides(1, h);
    BattlePrepare();
    for (uint32_t u = 5; u < 10; ++u) EXPECT_EQ(BattleUnitGetGeneral(u), 255u) << u;
    // Nobody refills the castle; the side still forms its 20.
    EXPECT_EQ(HoldingGetSoldiers(h), 12u);
    EXPECT_EQ(SideSum(1), 20u);
}

TEST_F(BattlePrepareTest, ThePlayerCommandingANearlyEmptyCastleRefillsItAndSalliesAlone) {
    const std::vector<uint32_t> clans = bh::ArmedClans();
    const uint32_t h = bh::SeatOf(clans[1]);
    ASSERT_TRUE(bh::Raise(1, clans[0], h));
    // The player has to belong to the castle's clan and live there to be one of its candidates.
    OfficerSetClan(0, HoldingGetOwnerClan(h));
    OfficerSetResidence(0, h);
    Able(0);
    PersonSetRank(0, 4);
    PersonSetEventHeld(ClanGetHead(clans[1]), 1);  // the daimyo would command
    // As lord he comes first, now that the daimyo is held back by a story and scores 0.
    HoldingSetLord(h, 0);
    HoldingSetSoldiers(h, 5);
    BattleFillSiegeSides(1, h);
    BattlePrepare();
    // The refill is only known to lie between 20 and 30, so the checks below read the castle's
    // number instead of a fixed one.
    EXPECT_GE(HoldingGetSoldiers(h), 20u);
    EXPECT_LE(HoldingGetSoldiers(h), 30u);
    EXPECT_EQ(presenter_.Count("sortie backdrop"), 1u);
    EXPECT_EQ(presenter_.Count("say 40"), 1u);
    EXPECT_EQ(presenter_.Count("say 41"), 1u);
    EXPECT_EQ(presenter_.Count("organize 1 1"), 1u) << "he organises his side";
    EXPECT_EQ(BattleUnitGetGeneral(5), 0u);
    for (uint32_t u = 6; u < 10; ++u) EXPECT_EQ(BattleUnitGetGeneral(u), 255u) << u;
    // His screen starts from the even split of foot.
    EXPECT_EQ(SideSum(1), HoldingGetSoldiers(h));
    // Unit 6 is slot 1 and gets the plain fifth; slot 0 holds the remainder. With 23 soldiers that
    // would be 4 here and 7 in unit 5.
    EXPECT_EQ(BattleUnitGetSoldiers(6), HoldingGetSoldiers(h) / 5);
    EXPECT_EQ(SoldiersOfType(1, UNIT_FOOT), SideSum(1));
}

}  // namespace
