// The battle records: their accessors' range checks and defaults, the day
// advance, the balance, the player's side and role, withdrawal and the name
// texts.
#include <cstring>
#include <string>

#include "tests/battle/battle_fixture.h"
#include "world/clan.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"

namespace {

using BattleRecordsTest = BattleTest;

// Calls the battle records' accessors directly and checks the rules that other battle code relies
// on. Setters drop a value out of range without a word, getters answer a bad id with a default,
// and the add and subtract calls stop at their limits instead. A RangeCase pairs a setter and
// getter with a value that is kept, one that is refused and the answer for a bad id. The later
// tests cover what is derived from the records, such as the player's role or a unit's name; only
// those that read holdings or officers load the world first.
struct RangeCase {
    const char* field;
    void (*set)(uint32_t, uint32_t);
    uint32_t (*get)(uint32_t);
    uint32_t stored, refused, fallback;
};

TEST_F(BattleRecordsTest, SideAndUnitSettersRefuseOutOfRangeValuesAndBadIdsGiveDefaults) {
    // A default need not be a storable value: policy takes up to 15 and answers 16 for a bad side.
    // Clan does store 255, its value for none, although CLAN_COUNT is refused.
    const RangeCase sides[] = {
        {"policy", BattleSideSetPolicy, BattleSideGetPolicy, 15, 16, 16},
        {"formation", BattleSideSetFormation, BattleSideGetFormation, 8, 9, 9},
        {"rice", BattleSideSetRice, BattleSideGetRice, 10000000, 10000001, 0},
        {"funds", BattleSideSetFunds, BattleSideGetFunds, 10000000, 10000001, 0},
        {"training", BattleSideSetTraining, BattleSideGetTraining, 99, 100, 0},
        {"cannons", BattleSideSetCannons, BattleSideGetCannons, 99, 100, 0},
        {"terrain", BattleSideSetTerrain, BattleSideGetTerrain, 2, 3, 0},
        {"clan", BattleSideSetClan, BattleSideGetClan, 255, CLAN_COUNT, 255},
        {"head", BattleSideSetHead, BattleSideGetHead, 7, OFFICER_COUNT, 255},
    };
    for (const RangeCase& c : sides) {
        c.set(1, c.stored);
        // The refused value is set second, so reading the first one back shows that the setter
        // left the record alone.
        c.set(1, c.refused);
        EXPECT_EQ(c.get(1), c.stored) << c.field;
        // Side 2 is the first id past the end; the write must have no effect and the read gives
        // the default.
        c.set(2, c.stored);
        EXPECT_EQ(c.get(2), c.fallback) << c.field << " of side 2";
    }
    const RangeCase units[] = {
        {"type", BattleUnitSetType, BattleUnitGetType, 3, 4, 4},
        {"facing", BattleUnitSetFacing, BattleUnitGetFacing, 3, 4, 4},
        {"morale", BattleUnitSetMorale, BattleUnitGetMorale, 99, 100, 0},
        {"fatigue", BattleUnitSetFatigue, BattleUnitGetFatigue, 99, 100, 0},
        {"status", BattleUnitSetStatus, BattleUnitGetStatus, 7, 8, 8},
        {"order", BattleUnitSetOrder, BattleUnitGetOrder, 31, 32, 31},
    };
    for (const RangeCase& c : units) {
        c.set(9, c.stored);
        c.set(9, c.refused);
        EXPECT_EQ(c.get(9), c.stored) << c.field;
        c.set(10, c.stored);
        EXPECT_EQ(c.get(10), c.fallback) << c.field << " of unit 10";
    }
    EXPECT_EQ(BattleUnitGetGeneral(10), 255u);
    EXPECT_EQ(BattleUnitGetCell(10), BATTLE_NO_CELL);
    EXPECT_EQ(BattleUnitGetTarget(12), BATTLE_NO_CELL);
    EXPECT_EQ(BattleGetSideArmy(2), -1);
    EXPECT_EQ(BattleOtherSide(0), 1u);
    EXPECT_EQ(BattleOtherSide(1), 0u);
    // A bad side has no opposite, and the answer 2 is itself no valid side.
    EXPECT_EQ(BattleOtherSide(7), 2u);
}

TEST_F(BattleRecordsTest, HeaderRangesShiftsAndCaps) {
    BattleSetPhase(3);
    BattleSetPhase(4);
    EXPECT_TRUE(BattlePhaseIs(3));
    // 0x103 & 0xFF is 3, so the higher bits of the argument do not count.
    EXPECT_TRUE(BattlePhaseIs(0x103)) << "the phase compares the low 8 bits";
    BattleSetResult(13);
    BattleSetResult(14);
    EXPECT_EQ(BattleGetResult(), 13u);
    BattleSetDayBalance(100);
    // The balance is held between 0 and 200 and the new value is returned: 100 − 300 stops at 0,
    // +300 then stops at 200, and −15 gives 185.
    EXPECT_EQ(BattleShiftDayBalance(-300), 0u);
    EXPECT_EQ(BattleShiftDayBalance(+300), 200u);
    EXPECT_EQ(BattleShiftDayBalance(-15), 185u);
    BattleSetSiegeProgress(101);
    // The setter refuses 101 outright and progress stays 0, while the add call below cuts 95 + 10
    // to 100.
    EXPECT_EQ(BattleGetSiegeProgress(), 0u);
    BattleSetSiegeProgress(95);
    EXPECT_EQ(BattleAddSiegeProgress(10), 100u);
    BattleSetFlagBits(BATTLE_FLAG_TRAP | BATTLE_FLAG_ROCKFALL, 1);
    BattleSetFlagBits(BATTLE_FLAG_ROCKFALL, 0);
    EXPECT_TRUE(BattleHasFlags(BATTLE_FLAG_TRAP));
    // BattleHasFlags wants all the bits asked for; the trap alone is not enough once the rockfall
    // bit is cleared.
    EXPECT_FALSE(BattleHasFlags(BATTLE_FLAG_TRAP | BATTLE_FLAG_ROCKFALL));
    BattleSideSetRice(0, 50);
    BattleSideSpendRice(0, 20);
    EXPECT_EQ(BattleSideGetRice(0), 30u);
    BattleSideSpendRice(0, 30);
    EXPECT_EQ(BattleSideGetRice(0), 0u);
}

TEST_F(BattleRecordsTest, CastleDefenceNeverExceedsTheHoldingsDefence) {
    LoadWorld(0);
    const uint32_t h = 5;
    HoldingSetDefence(h, 60);
    // The cap is the defence of the holding on side 1 and exists only in siege mode; in the field
    // it is 0, as the end of the test shows.
    BattleSetMode(BATTLE_MODE_SIEGE);
    BattleSetSideArmy(1, h);
    // Refusing 61 returns the cap of 60 but stores nothing, so the return value is not proof that
    // the defence was set.
    EXPECT_EQ(BattleSetCastleDefence(61), 60u);
    EXPECT_EQ(BattleGetCastleDefence(), 0u);
    BattleSetCastleDefence(50);
    EXPECT_EQ(BattleAddCastleDefence(30), 60u);
    EXPECT_EQ(BattleSubCastleDefence(70), 0u);
    BattleSetMode(BATTLE_MODE_FIELD);
    EXPECT_EQ(BattleCastleDefenceCap(), 0u);
}

TEST_F(BattleRecordsTest, TheLastDayTimesOutAndADecidedBattleStays) {
    struct Case {
        uint32_t mode, day, limit, day2, result;
    } cases[] = {
        {BATTLE_MODE_FIELD, 8, 10, 9, 0},
        {BATTLE_MODE_FIELD, 9, 10, 9, BATTLE_FIELD_TIMEOUT},
        {BATTLE_MODE_SIEGE, 88, 90, 89, 0},
        {BATTLE_MODE_SIEGE, 89, 90, 89, BATTLE_SIEGE_TIMEOUT},
    };
    for (const Case& c : cases) {
        // Without clearing, the result of the timed-out case would stay, and a decided battle no
        // longer advances.
        BattleClearRecords();
        BattleSetMode(c.mode);
        BattleSetDay(c.day);
        BattleSetDayLimit(c.limit);
        // Days count from 0, so with a limit of 10 day 9 is the last: day 8 moves on to 9, while
        // day 9 stays and sets the timeout.
        BattleAdvanceDay();
        EXPECT_EQ(BattleGetDay(), c.day2) << c.day << " of " << c.limit;
        EXPECT_EQ(BattleGetResult(), c.result) << c.day << " of " << c.limit;
    }
    BattleSetResult(5);
    // The last case left day 89 with a timeout; with result 5 in its place, neither the day nor
    // the result moves.
    BattleAdvanceDay();
    EXPECT_EQ(BattleGetResult(), 5u);
    EXPECT_EQ(BattleGetDay(), 89u);
}

TEST_F(BattleRecordsTest, ActiveUnitSumsAveragesAndMerit) {
    EXPECT_EQ(BattleAverageActiveUnits(1, BattleUnitGetSoldiers), 0u);
    for (uint32_t u = 5; u < 10; ++u) {
        BattleUnitSetSoldiers(u, u * 100);
        BattleUnitSetStatus(u, u == 8 ? UNIT_WIPED_OUT : UNIT_READY);
    }
    BattleUnitSetStatus(9, 1);  // below 2: still active
    uint32_t list[10];
    EXPECT_EQ(BattleListActiveUnits(1, list), 4u);
    EXPECT_EQ(list[3], 9u);
    EXPECT_EQ(BattleSumActiveUnits(1, BattleUnitGetSoldiers), 500u + 600 + 700 + 900);
    // The wiped-out unit 8 counts neither in the sum nor in the divisor: 2700 / 4 = 675.
    EXPECT_EQ(BattleAverageActiveUnits(1, BattleUnitGetSoldiers), 675u);
    // A bad side returns 0 before the list is touched, so the null pointer does no harm here.
    EXPECT_EQ(BattleListActiveUnits(3, nullptr), 0u);
    BattleUnitSetMerit(2, 450);
    // Merit stays between 0 and 500: 450 + 100 stops at 500, and taking 600 from that stops at 0.
    EXPECT_EQ(BattleUnitAddMerit(2, 100), 500u);
    EXPECT_EQ(BattleUnitSubMerit(2, 600), 0u);
}

TEST_F(BattleRecordsTest, PlayersSideAndRoleFollowTheUnitHeLeads) {
    // Nobody here is officer 0, so the player leads no unit: he is counted on side 0, has role 2
    // on both sides, and his unit is 10, one past the last.
    for (uint32_t u = 0; u < 10; ++u) BattleUnitSetGeneral(u, 20 + u);
    EXPECT_EQ(BattlePlayerSide(), 0u);
    EXPECT_EQ(BattlePlayerRole(0), 2u);
    EXPECT_EQ(BattlePlayerRole(1), 2u);
    EXPECT_EQ(BattlePlayersUnit(), 10u);
    BattleUnitSetGeneral(5, 0);
    EXPECT_EQ(BattlePlayerSide(), 1u);
    // Unit 5 is the first slot of side 1, and leading it makes him commander, role 0; in unit 7 he
    // is a subordinate, role 1.
    EXPECT_EQ(BattlePlayerRole(1), 0u);
    EXPECT_EQ(BattleEnemySide(), 0u);
    EXPECT_TRUE(BattleUnitOnPlayerSide(9));
    // The old general returns first, so that officer 0 leads one unit at a time.
    BattleUnitSetGeneral(5, 25);
    BattleUnitSetGeneral(7, 0);
    EXPECT_EQ(BattlePlayerRole(1), 1u);
    EXPECT_EQ(BattleUnitOfGeneral(0), 7u);
    // A general without a unit gives 255 here, unlike BattlePlayersUnit, whose answer for none is
    // 10.
    EXPECT_EQ(BattleUnitOfGeneral(99), 255u);
    BattleUnitSetGeneral(7, 27);
    BattleUnitSetGeneral(0, 0);
    EXPECT_EQ(BattlePlayerRole(0), 0u);
    EXPECT_EQ(BattlePlayerSide(), 0u);
    EXPECT_EQ(BattleSideCommander(1), 25u);
    EXPECT_EQ(BattleSideCommander(2), 255u);
}

TEST_F(BattleRecordsTest, WithdrawalInASiegeNeedsAFriendlyNeighbourAndNeverWhenLosingIsFatal) {
    LoadWorld(0);
    // Looks for a holding whose neighbour 0 exists, because that neighbour is given back to the
    // clan below.
    uint32_t h = 0;
    while (h < HOLDING_COUNT && !HoldingIdValid(HoldingGetNeighbour(h, 0))) ++h;
    ASSERT_LT(h, HOLDING_COUNT);
    const uint32_t clan = HoldingGetOwnerClan(h);
    BattleSetMode(BATTLE_MODE_SIEGE);
    BattleSetSideArmy(1, h);
    BattleSideSetClan(1, clan);
    // Takes the neighbours away from the clan, so the besieged side has no friendly place to go;
    // the attacker on side 0 does not need one.
    for (uint32_t i = 0; i < 12; ++i)
        if (HoldingIdValid(HoldingGetNeighbour(h, i))) HoldingSetOwnerClan(HoldingGetNeighbour(h, i), 255);
    EXPECT_EQ(BattleSideCanWithdraw(1), 0u);
    EXPECT_EQ(BattleSideCanWithdraw(0), 1u);
    HoldingSetOwnerClan(HoldingGetNeighbour(h, 0), clan);
    EXPECT_EQ(BattleSideCanWithdraw(1), 1u);
    GameStateSetDefeatFatal(1);
    EXPECT_EQ(BattleSideCanWithdraw(0), 0u) << "side 0 is the player's when he leads no unit";
    EXPECT_EQ(BattleSideCanWithdraw(1), 1u);
    BattleSetMode(BATTLE_MODE_FIELD);
    EXPECT_EQ(BattleSideCanWithdraw(0), 0u);
    EXPECT_EQ(BattleSideCanWithdraw(1), 1u);
}

TEST_F(BattleRecordsTest, ArmyAndUnitNames) {
    LoadWorld(0);
    // Starts after the player and passes over officers with an empty family name, which would make
    // the name checks say little.
    uint32_t officer = 1;
    while (!OfficerIdValid(officer) || std::strlen(PersonGetFamilyName(officer)) == 0) ++officer;
    const std::string family = PersonGetFamilyName(officer), given = PersonGetGivenName(officer);
    BattleSideSetHead(0, officer);
    EXPECT_EQ(std::string(BattleArmyName(0)), family + "军");
    EXPECT_EQ(std::string(BattleArmyName(1)), "无所属军");
    BattleUnitSetGeneral(7, 255);
    // Without a general the form asked for does not matter: unit 7 is slot 2 of its side and is
    // called the 3rd.
    EXPECT_EQ(std::string(BattleUnitName(7, 3)), "第３部队");
    EXPECT_EQ(std::string(BattleUnitName(12, 0)), "错误部队");
    BattleUnitSetGeneral(2, officer);
    EXPECT_EQ(std::string(BattleUnitName(2, 0)), "第３部队");
    EXPECT_EQ(std::string(BattleUnitName(2, 1)), family);
    EXPECT_EQ(std::string(BattleUnitName(2, 2)), given);
    EXPECT_EQ(std::string(BattleUnitName(2, 3)), PersonGetFullName(officer));
    // Forms 1 to 3 give the family, given and full name; another number such as 9 gives the given
    // name with 的部队.
    EXPECT_EQ(std::string(BattleUnitName(2, 9)), given + "的部队");
    // Five names stay valid at once; the sixth reuses the first buffer.
    const char* names[6];
    for (uint32_t i = 0; i < 6; ++i) names[i] = BattleUnitName(i, 0);
    // The names share a ring of five buffers, so a caller who keeps one across five more calls
    // must copy it. Here names[0] now holds unit 5's text, which reads the same as unit 0's
    // because both are first slots.
    EXPECT_EQ(names[5], names[0]);
    EXPECT_EQ(std::string(names[0]), "第１部队");
    EXPECT_EQ(std::string(names[4]), "第５部队");
    for (uint32_t i = 1; i < 5; ++i) EXPECT_NE(names[i], names[0]);
}

TEST_F(BattleRecordsTest, ClearedRecordsAndTheClearedMapsValidCells) {
    BattleUnitSetGeneral(3, 9);
    BattleSideSetPolicy(0, 4);
    BattleClearRecords();
    // A cleared unit names officer 0, the player, and not 255, so code that wants no general has
    // to set that itself.
    EXPECT_EQ(BattleUnitGetGeneral(3), 0u);
    EXPECT_EQ(BattleSideGetPolicy(0), 0u);
    EXPECT_EQ(BattleSideGetClan(1), 255u);
    EXPECT_EQ(BattleMapGetWidth(), 0x7FFF);
    EXPECT_EQ(BattleMapEnclosePoint(0), BattleCellAt(255, 255));
    EXPECT_EQ(BattleMapDefenderFacing(4), 255u);
    // Post 5 does not exist and gives 4, no valid facing; post 4 exists but is cleared, hence 255
    // above.
    EXPECT_EQ(BattleMapDefenderFacing(5), 4u);
    EXPECT_EQ(BattleMapAttackerPoint(5), BATTLE_NO_CELL);
    // The cleared map is 0x7FFF square, but its layers hold only 55 cells.
    EXPECT_TRUE(BattleCellValid(BattleCellAt(3, 0)));
    // Row 20 of a map this wide lies far beyond 55 cells, so a cell must fit the layers as well as
    // the width and height.
    EXPECT_FALSE(BattleCellValid(BattleCellAt(3, 20)));
    // A write to an invalid cell is dropped; reading it gives object 0 and terrain 10.
    BattleCellSetObject(BattleCellAt(3, 20), 11);
    EXPECT_EQ(BattleCellObject(BattleCellAt(3, 20)), 0u);
    EXPECT_EQ(BattleCellTerrain(BattleCellAt(3, 20)), 10u);
}

}  // namespace
