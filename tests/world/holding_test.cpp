/*
 * Checks the holding accessors, the money formulas, the garrison mixing, the names and the stance
 * queries against worked numbers. Holdings, officers, persons and clans live in global tables
 * linked by id, so a test often has to neutralise the other officers or holdings before a count or
 * search gives a predictable result. Raw record writes set up fields directly or create states
 * that a setter would refuse. Ids from 200 up share one fallback record, which several tests use
 * to check that bad ids stay harmless.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/world/record_fixture.h"
#include "world/clan.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/province.h"

namespace {

using HoldingTest = CleanWorldTest;

// The name field starts at byte 32 (9 bytes).
void WriteName(uint32_t h, const char* name) {
    // Clearing first ends a short name with NUL and removes the rest of a longer old one. The name
    // may have at most 9 bytes, since byte 41 starts the soldier count.
    std::memset(HoldingRecord(h) + 32, 0, 9);
    std::memcpy(HoldingRecord(h) + 32, name, std::strlen(name));
}

TEST_F(HoldingTest, IncomeOfTheExample) {
    HoldingSetPopulation(3, 100);
    HoldingSetCommerce(3, 100);
    // The maximum has to be in place first, because the mine setter caps its value at it.
    HoldingRecord(3)[3] = 30;  // mine maximum
    HoldingSetMine(3, 10);
    HoldingSetSupport(3, 48);
    // Population and commerce give 100 × 100 / 200 = 50 and the mine adds 5; 55 × (48 + 2) / 2 =
    // 1375.
    EXPECT_EQ(HoldingGetIncome(3), 1375u);
    // A town has no income, expense or upkeep, whatever its other fields hold.
    HoldingSetKind(3, HOLDING_TOWN);
    EXPECT_EQ(HoldingGetIncome(3), 0u);
    EXPECT_EQ(HoldingGetExpense(3), 0u);
    EXPECT_EQ(HoldingGetUpkeep(3), 0u);
}

TEST_F(HoldingTest, ExpenseAndUpkeep) {
    // Income 300: (200 × 30 / 200 + 0) × (18 + 2) / 2.
    HoldingSetPopulation(4, 200);
    HoldingSetCommerce(4, 30);
    HoldingSetSupport(4, 18);
    ASSERT_EQ(HoldingGetIncome(4), 300u);

    // Stipends of the officers who live here with ranks 1 to 5.
    const struct {
        uint32_t id, rank, stipend;
        bool appeared;
    } officers[] = {{10, 1, 20, true}, {11, 5, 30, true}, {12, 6, 99, true}, {13, 0, 99, true}, {14, 3, 99, false}};
    // Officers 10 and 11 are the ones who count. The three others fail on rank 6, rank 0 or not
    // having appeared, and their 99 would show up clearly in the sum.
    for (const auto& o : officers) {
        OfficerSetResidence(o.id, 4);
        PersonSetRank(o.id, o.rank);
        OfficerSetStipend(o.id, o.stipend);
        PersonSetAppeared(o.id, o.appeared);
    }
    // Moves the remaining officers elsewhere so that no stray stipend reaches holding 4.
    for (uint32_t o = 0; o < OFFICER_COUNT; ++o)
        if (o < 10 || o > 14) OfficerSetResidence(o, 199);
    // 50 of stipends, defence 10 at scale 2 (× 3), 80 soldiers / 8.
    HoldingSetDefence(4, 10);
    HoldingSetScale(4, SCALE_MEDIUM);
    // The division rounds down, so 87 soldiers cost 10, the same as 80.
    HoldingSetSoldiers(4, 87);
    EXPECT_EQ(HoldingGetExpense(4), 50u + 30u + 10u);
    // Expense 90 below income 300: 90 + 210 / 10.
    EXPECT_EQ(HoldingGetUpkeep(4), 111u);

    // A dead officer draws nothing even though his residence and stipend stay in his record: 11's
    // 30 drops out.
    PersonSetDead(11, 1);
    EXPECT_EQ(HoldingGetExpense(4), 20u + 30u + 10u);

    // When expense exceeds income, upkeep is the expense itself, with no tenth of a surplus added.
    HoldingSetDefence(4, 100);  // expense 20 + 300 + 10 = 330 above income
    EXPECT_EQ(HoldingGetUpkeep(4), 330u);

    // A bad id is the fallback castle, where nobody draws a stipend.
    EXPECT_EQ(HoldingGetExpense(200), 0u);
    // Officer 10 still has rank 1 and a stipend of 20, so comparing residences with the raw id 255
    // would give 20. The id must be mapped to the fallback before the search.
    OfficerSetResidence(10, 255);
    EXPECT_EQ(HoldingGetExpense(255), 0u);
}

TEST_F(HoldingTest, UpkeepOfTheExamples) {
    // Expense 100 against income 300 and the other way round, without officers.
    for (uint32_t o = 0; o < OFFICER_COUNT; ++o) OfficerSetResidence(o, 199);
    HoldingSetPopulation(5, 200);
    HoldingSetCommerce(5, 30);
    HoldingSetSupport(5, 18);
    // 800 / 8 = 100 is the whole expense. Income is 300, so upkeep is 100 + 200 / 10 = 120.
    HoldingSetSoldiers(5, 800);
    EXPECT_EQ(HoldingGetExpense(5), 100u);
    EXPECT_EQ(HoldingGetUpkeep(5), 120u);
    HoldingSetCommerce(5, 10);
    // Now 2400 / 8 = 300 stands against an income of 10 × 20 / 2 = 100, and upkeep equals the
    // expense.
    HoldingSetSoldiers(5, 2400);
    EXPECT_EQ(HoldingGetIncome(5), 100u);
    EXPECT_EQ(HoldingGetUpkeep(5), 300u);
}

TEST_F(HoldingTest, MoveSoldiersMixesTheGarrisonState) {
    HoldingSetSoldiers(1, 150);
    HoldingSetMorale(1, 80);
    HoldingSetTraining(1, 20);
    HoldingSetFatigue(1, 0);
    HoldingSetSoldiers(2, 300);
    HoldingSetMorale(2, 40);
    HoldingSetTraining(2, 60);
    HoldingSetFatigue(2, 90);
    // The target's values become means weighted by head count. Morale is (100 × 80 + 300 × 40) /
    // 400 = 50 and training is (100 × 20 + 300 × 60) / 400 = 50. The source loses men but keeps
    // its own morale.
    HoldingMoveSoldiers(1, 2, 100);
    EXPECT_EQ(HoldingGetSoldiers(2), 400u);
    EXPECT_EQ(HoldingGetMorale(2), 50u);
    EXPECT_EQ(HoldingGetTraining(2), 50u);
    EXPECT_EQ(HoldingGetFatigue(2), 67u);  // 27000 / 400, rounded down
    EXPECT_EQ(HoldingGetSoldiers(1), 50u);
    EXPECT_EQ(HoldingGetMorale(1), 80u);

    // Into an empty holding, more than the source has.
    HoldingMoveSoldiers(1, 3, 70);
    EXPECT_EQ(HoldingGetSoldiers(1), 0u);
    EXPECT_EQ(HoldingGetSoldiers(3), 70u);
    EXPECT_EQ(HoldingGetMorale(3), 80u);
    // Nothing moved into nothing: the mean of no soldiers is 0.
    HoldingMoveSoldiers(4, 5, 0);
    EXPECT_EQ(HoldingGetMorale(5), 0u);
}

TEST_F(HoldingTest, LabelsAndNames) {
    WriteName(6, "清洲");
    HoldingSetOwnerClan(6, 255);
    HoldingSetKind(6, HOLDING_CASTLE);
    // A castle without an owner is labelled as an empty castle in place of its name; the
    // name-with-kind lookup ignores the owner.
    EXPECT_STREQ(HoldingGetLabel(6, 1), "空城");
    EXPECT_STREQ(HoldingGetNameWithKind(6, 1), "清洲城");
    HoldingSetOwnerClan(6, 3);
    EXPECT_STREQ(HoldingGetLabel(6, 1), "清洲城");
    EXPECT_STREQ(HoldingGetLabel(6, 0), "清洲");
    HoldingSetKind(6, HOLDING_MANOR);
    EXPECT_STREQ(HoldingGetNameWithKind(6, 1), "清洲馆");
    WriteName(6, "");
    // An empty name gets no kind suffix, so the result stays empty.
    EXPECT_STREQ(HoldingGetNameWithKind(6, 1), "");

    // Ten letters are cut to eight, which leaves the ninth byte of the field for the NUL.
    HoldingSetName(7, "ABCDEFGHIJ");
    EXPECT_STREQ(HoldingGetName(7), "ABCDEFGH");
    // A full name field without NUL, followed by the soldier count.
    std::memset(HoldingRecord(7) + 32, 'N', 9);
    // 0x4141 puts the letter A in both bytes after the name, so a read running past the field
    // would show up in the string.
    HoldingSetSoldiers(7, 0x4141);
    HoldingSetKind(7, HOLDING_TEMPLE);
    HoldingSetOwnerClan(7, 1);
    EXPECT_STREQ(HoldingGetName(7), "NNNNNNNN");
    EXPECT_STREQ(HoldingGetLabel(7, 1), "NNNNNNNN寺");
}

TEST_F(HoldingTest, NameLookupsAreBounded) {
    EXPECT_STREQ(HoldingPolicyName(POLICY_WAR), "准备战斗");
    // A value without a name gives an empty string, not a null pointer; EXPECT_STREQ tells the two
    // apart.
    EXPECT_STREQ(HoldingPolicyName(3), "");
    EXPECT_STREQ(HoldingKindName(HOLDING_TOWN), "镇");
    EXPECT_STREQ(HoldingKindName(4), "");
    EXPECT_STREQ(HoldingScaleName(SCALE_FORT), "碉堡");
    EXPECT_STREQ(HoldingScaleName(9), "");
}

TEST_F(HoldingTest, MineFollowsItsMaximum) {
    // The maximum is written straight into byte 3 of the record. Setting 40 and adding 10 to 25
    // both stop at 30, and subtracting too much stops at 0.
    HoldingRecord(8)[3] = 30;
    HoldingSetMine(8, 40);
    EXPECT_EQ(HoldingGetMine(8), 30u);
    HoldingSetMine(8, 25);
    EXPECT_EQ(HoldingAddMine(8, 10), 30u);
    EXPECT_EQ(HoldingSubMine(8, 100), 0u);
    HoldingRecord(8)[3] = 255;
    HoldingSetMine(8, 251);
    EXPECT_EQ(HoldingGetMine(8), 255u);  // above 250: the maximum
}

TEST_F(HoldingTest, IntelligenceAndNeighbours) {
    HoldingSetIntelGarrison(9, 2);
    // A garrison level of 3 is ignored and leaves 2 in place, while the timer clamps 5 to 3.
    HoldingSetIntelGarrison(9, 3);
    EXPECT_EQ(HoldingGetIntelGarrison(9), 2u);
    HoldingSetIntelTimer(9, 5);
    EXPECT_EQ(HoldingGetIntelTimer(9), 3u);
    EXPECT_EQ(HoldingSubIntelTimer(9), 2u);
    HoldingSetIntelStores(9, 1);
    EXPECT_EQ(HoldingGetIntelTown(9), 0u);
    EXPECT_EQ(HoldingGetIntelGarrison(9), 2u);
    EXPECT_EQ(HoldingGetIntelStores(9), 1u);
    HoldingSetIntelTimer(9, 0);
    EXPECT_EQ(HoldingSubIntelTimer(9), 0u);

    HoldingRecord(9)[20 + 11] = 17;
    EXPECT_EQ(HoldingGetNeighbour(9, 11), 17u);
    // There are twelve neighbour slots from byte 20 on. Slot 12 would run into the name, so it
    // reads as 200, one past the last holding id.
    EXPECT_EQ(HoldingGetNeighbour(9, 12), 200u);
}

TEST_F(HoldingTest, FlagWordFieldsAreIsolated) {
    HoldingSetKind(10, HOLDING_MANOR);
    HoldingSetScale(10, SCALE_LARGE);
    HoldingSetPolicy(10, POLICY_WAR);
    HoldingSetSparedByPlayerClan(10, 1);
    // 4 would need a third bit and could spill into the next field of the flag word, so the old
    // value must survive.
    HoldingSetKind(10, 4);    // ignored
    HoldingSetScale(10, 4);   // ignored
    HoldingSetPolicy(10, 3);  // ignored
    EXPECT_EQ(HoldingGetKind(10), uint32_t{HOLDING_MANOR});
    EXPECT_EQ(HoldingGetScale(10), uint32_t{SCALE_LARGE});
    EXPECT_EQ(HoldingGetPolicy(10), uint32_t{POLICY_WAR});
    EXPECT_EQ(HoldingIsInBattle(10), 0u);
    EXPECT_EQ(HoldingIsSurveyed(10), 0u);
    HoldingSetInBattle(10, 1);
    HoldingSetPolicy(10, POLICY_DOMESTIC);
    EXPECT_EQ(HoldingIsInBattle(10), 1u);
    EXPECT_EQ(HoldingIsSparedByPlayerClan(10), 1u);
    EXPECT_EQ(HoldingIsSparedByOthers(10), 0u);
    EXPECT_EQ(HoldingGetScale(10), uint32_t{SCALE_LARGE});
}

TEST_F(HoldingTest, FieldsLandAtTheirBytes) {
    // 20 single bytes, 12 neighbours, a 9-byte name, three 16-bit troop counts,
    // the flag word, then army rice and war funds.
    const uint32_t soldiers = 20 + 12 + 9;
    // The step of 4 skips the soldiers and one further 16-bit count.
    const uint32_t horses = soldiers + 4;
    const uint32_t flags = horses + 2;
    const uint32_t rice = flags + 2;
    const uint32_t funds = rice + 4;
    ASSERT_EQ(funds + 4, 57u);
    uint8_t* record = HoldingRecord(11);
    HoldingSetSoldiers(11, 0x1234);
    EXPECT_EQ(record[soldiers], 0x34);
    EXPECT_EQ(record[soldiers + 1], 0x12);
    HoldingSetHorses(11, 0x0201);
    EXPECT_EQ(record[horses], 0x01);
    HoldingSetVisited(11, 1);  // bit 13
    // Bit 13 of the little-endian word is bit 5 of its second byte, hence 0x20.
    EXPECT_EQ(record[flags + 1], 0x20);
    HoldingSetArmyRice(11, 0x00987654);
    EXPECT_EQ(record[rice], 0x54);
    EXPECT_EQ(record[rice + 2], 0x98);
    HoldingSetWarFunds(11, 0x00010203);
    EXPECT_EQ(record[funds], 0x03);
    EXPECT_EQ(record[funds + 2], 0x01);
    HoldingSetSupport(11, 55);
    EXPECT_EQ(record[16], 55);
    EXPECT_EQ(HoldingTableBytes().size(), 200u * 57u);
}

TEST_F(HoldingTest, FallbackRecord) {
    EXPECT_EQ(HoldingGetTownLayout(200), 21u);
    EXPECT_EQ(HoldingGetProvince(200), 64u);
    EXPECT_EQ(HoldingGetOwnerClan(200), 255u);
    EXPECT_EQ(HoldingGetLord(200), 255u);
    EXPECT_EQ(HoldingGetDeputy(200), 255u);
    EXPECT_EQ(HoldingGetNeighbour(200, 3), 200u);
    EXPECT_EQ(HoldingGetNeighbour(200, 4), 0u);
    EXPECT_STREQ(HoldingGetName(200), "错误");
    EXPECT_STREQ(HoldingGetNameWithKind(255, 1), "错误城");
    HoldingSetSoldiers(300, 1234);
    // Written through 300 and read through 201: bad ids lead to the same record.
    EXPECT_EQ(HoldingGetSoldiers(201), 1234u);
    // Takes the 1234 back, since the shared fallback record could carry it into later checks.
    HoldingSetSoldiers(200, 0);
}

TEST_F(HoldingTest, TownsAreNeverFriendlyOrHostile) {
    HoldingSetKind(12, HOLDING_TOWN);
    HoldingSetOwnerClan(12, 2);
    // The owner matches, yet a town answers no to each of the three stance queries.
    EXPECT_EQ(HoldingIsFriendlyTo(12, 2), 0u);
    EXPECT_EQ(HoldingIsHostileTo(12, 3), 0u);
    EXPECT_EQ(HoldingIsNonHostileTo(12, 3), 0u);

    HoldingSetKind(12, HOLDING_CASTLE);
    EXPECT_EQ(HoldingIsFriendlyTo(12, 2), 1u);
    HoldingSetOwnerClan(12, 255);
    EXPECT_EQ(HoldingIsFriendlyTo(12, 2), 0u);
    EXPECT_EQ(HoldingIsHostileTo(12, 2), 0u);
}

TEST_F(HoldingTest, SearchesAndCounts) {
    HoldingSetOwnerClan(13, 7);
    HoldingSetOwnerClan(14, 7);
    HoldingSetOwnerClan(15, 8);
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
        if (h < 13 || h > 15) HoldingSetOwnerClan(h, 255);
    EXPECT_EQ(HoldingCountOfClan(7), 2u);
    // Clan 255 is counted like a clan and gives the holdings without an owner: 200 - 3 = 197.
    EXPECT_EQ(HoldingCountOfClan(255), 197u);

    // Gives everyone a rank that does not qualify, so officer 40 is the sole candidate once he is
    // set up.
    for (uint32_t o = 0; o < OFFICER_COUNT; ++o) PersonSetRank(o, RANK_FOOT_SOLDIER);
    EXPECT_EQ(HoldingFindFreeOfficer(13), 0xFFFFu);
    OfficerSetResidence(40, 13);
    PersonSetRank(40, RANK_RONIN);
    PersonSetAppeared(40, 1);
    EXPECT_EQ(HoldingFindFreeOfficer(13), 40u);
    // Being held by an event takes an officer out of the search, although his rank and residence
    // still fit.
    PersonSetEventHeld(40, 1);
    EXPECT_EQ(HoldingFindFreeOfficer(13), 0xFFFFu);
}

// Holdings and clans for the stance tests: castles 20 (clan 1), 21 (clan 2)
// and 22 (clan 3), a town 23 of clan 2; 20's neighbours are 21, 23 and none.
class HoldingStanceTest : public CleanWorldTest {
protected:
    // Clears the clan and province tables here and again in TearDown, so relations and regions set
    // by one stance test do not reach another.
    void SetUp() override {
        CleanWorldTest::SetUp();
        ZeroBytes(ClanTableBytes());
        ZeroBytes(ProvinceTableBytes());
        const uint32_t owners[] = {1, 2, 3, 2};
        for (uint32_t i = 0; i < 4; ++i) HoldingSetOwnerClan(20 + i, owners[i]);
        HoldingSetKind(23, HOLDING_TOWN);
        uint8_t* neighbours = HoldingRecord(20) + 20;
        // The slots must be filled with the no-neighbour mark first, because a slot left at 0
        // would name holding 0.
        std::fill(neighbours, neighbours + 12, HOLDING_NO_NEIGHBOUR);
        neighbours[0] = 21;
        neighbours[1] = 23;
    }
    void TearDown() override {
        ZeroBytes(ClanTableBytes());
        ZeroBytes(ProvinceTableBytes());
        CleanWorldTest::TearDown();
    }
};

TEST_F(HoldingStanceTest, FriendlyHostileAndNonHostile) {
    // Clan 2 has no relation and no non-hostility toward clan 1.
    EXPECT_EQ(HoldingIsHostileTo(21, 1), 1u);
    EXPECT_EQ(HoldingIsFriendlyTo(21, 1), 0u);
    EXPECT_EQ(HoldingIsNonHostileTo(21, 1), 0u);
    EXPECT_EQ(HoldingIsSafe(20), 0u);

    ClanSetNonHostility(2, 1, 3);
    EXPECT_EQ(HoldingIsHostileTo(21, 1), 0u);
    EXPECT_EQ(HoldingIsNonHostileTo(21, 1), 1u);
    EXPECT_EQ(HoldingIsSafe(20), 0u);  // not hostile is not friendly

    ClanSetRelation(2, 1, CLAN_RELATION_ALLIANCE);
    EXPECT_EQ(HoldingIsFriendlyTo(21, 1), 1u);
    // The non-hostility of 3 is still set, but the alliance takes precedence: a holding is
    // reported as friendly or as non-hostile, not both.
    EXPECT_EQ(HoldingIsNonHostileTo(21, 1), 0u);
    // The town next door never counts, friendly or not.
    EXPECT_EQ(HoldingIsSafe(20), 1u);

    // The byte is one-sided: clan 1's stance toward clan 2 is its own.
    EXPECT_EQ(HoldingIsHostileTo(20, 2), 1u);
    // A clan is friendly to its own holdings without any relation being set.
    EXPECT_EQ(HoldingIsFriendlyTo(20, 1), 1u);
    EXPECT_EQ(HoldingIsHostileTo(20, 1), 0u);
}

TEST_F(HoldingStanceTest, RandomHoldingInARegion) {
    // Provinces 1 and 2 in region 3 (bits 2-4 of the first byte), province 4
    // elsewhere; the player lives in province 1.
    ProvinceRecord(1)[0] = 3 << 2;
    ProvinceRecord(2)[0] = 3 << 2;
    ProvinceRecord(4)[0] = 5 << 2;
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
        if (h < 20 || h > 23) HoldingSetOwnerClan(h, 255);
    HoldingRecord(20)[1] = 1;  // the player's province
    HoldingRecord(21)[1] = 2;
    HoldingRecord(22)[1] = 4;
    HoldingRecord(23)[1] = 2;  // a town
    OfficerSetResidence(0, 20);
    // One candidate remains per region, so the random draw cannot change the result. In region 3,
    // holding 20 drops out with the player's province and 23 as a town, which leaves 21.
    EXPECT_EQ(HoldingFindRandomInRegion(3), 21u);
    EXPECT_EQ(HoldingFindRandomInRegion(5), 22u);
    // The holdings left in region 0 have no owner, so none is picked.
    EXPECT_EQ(HoldingFindRandomInRegion(0), 0xFFFFu);
}

TEST_F(HoldingTest, PlayerCastle) {
    OfficerSetResidence(0, 16);
    // Officer 0 is the player. He must both live in the castle and be its lord; 16 loses the
    // second condition below, and 17 lacks the first.
    HoldingSetLord(16, 0);
    EXPECT_EQ(HoldingIsPlayerCastle(16), 1u);
    HoldingSetLord(16, 5);
    EXPECT_EQ(HoldingIsPlayerCastle(16), 0u);
    HoldingSetLord(17, 0);
    EXPECT_EQ(HoldingIsPlayerCastle(17), 0u);
}

}  // namespace
