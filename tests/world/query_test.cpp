/*
 * These tests cover the filtered queries over the world's tables. A query walks a table, drops
 * records by flags and by owner or place, and passes the rest to an optional score function, where
 * 0 rejects and other values rank. It returns the count, can write the ids to a list closed by the
 * table's size, and leaves the lowest and highest scored ids in the shared QueryPicks. Equal
 * scores are settled by random draws, so several tests also compare the seed afterwards.
 */
#include <vector>

#include "tests/world/map_fixture.h"
#include "world/queries.h"

namespace {

using QueryTest = WorldFixture;

std::vector<uint16_t> Listed(const uint16_t* list, uint32_t count) { return std::vector<uint16_t>(list, list + count); }

// Flags and the ids the list form must give for them.
struct FlagCase {
    uint32_t flags;
    std::vector<uint16_t> ids;
};

template <size_t N, typename ListFn>
void ExpectListed(const FlagCase (&cases)[N], uint32_t tableSize, ListFn listFn) {
    // The buffer fits the person table and its end mark. A table with more records than that
    // cannot be checked with this helper.
    uint16_t list[PERSON_COUNT + 1];
    for (const FlagCase& c : cases) {
        uint32_t n = listFn(c.flags, list);
        EXPECT_EQ(Listed(list, n), c.ids) << std::hex << c.flags;
        // The end mark is the table's size, a value no record id can take.
        EXPECT_EQ(list[n], tableSize);
    }
}

// The score function receives only a record id, so the holding to accept is handed over through
// this global, which must be set before the query runs.
uint32_t gOnlyHolding = 0;
uint32_t OnlyOneHolding(uint32_t h) { return h == gOnlyHolding; }
uint32_t Nothing(uint32_t) { return 0; }
// The added 1 keeps clans 0, 3, 6 and so on from scoring 0, which would reject them instead of
// ranking them lowest.
uint32_t ScoreByClanMod3(uint32_t c) { return c % 3 + 1; }

TEST_F(QueryTest, NothingPassingWritesOnlyTheEndAndNoPick) {
    uint16_t list[ARMY_COUNT + 1];
    // Old values go into the list and the pick first, so the checks show that an empty result
    // overwrites both.
    list[0] = 7;
    QueryPicks.armies.highest = 3;
    EXPECT_EQ(QueryAllArmies(QUERY_PICK_HIGHEST, nullptr, list), 0u);
    EXPECT_EQ(list[0], ARMY_COUNT);
    EXPECT_EQ(QueryPicks.armies.highest, ARMY_COUNT);

    QueryPicks.persons.lowest = 5;
    // Both allow flags let dead and unappeared persons through, so it is the score function that
    // rejects them here.
    EXPECT_EQ(QueryPersons(QUERY_PICK_LOWEST | PQ_ALLOW_DEAD | PQ_ALLOW_UNAPPEARED, Nothing, nullptr), 0u);
    EXPECT_EQ(QueryPicks.persons.lowest, PERSON_COUNT);
    EXPECT_EQ(RandomGetSeed(), kRandomStartSeed);
}

TEST_F(QueryTest, SinglePassingRecordIsPickedWithoutDraw) {
    gOnlyHolding = 77;
    EXPECT_EQ(QueryAllHoldings(QUERY_PICK_HIGHEST, OnlyOneHolding, nullptr), 1u);
    EXPECT_EQ(QueryPicks.holdings.highest, 77u);
    EXPECT_EQ(RandomGetSeed(), kRandomStartSeed);
}

// Clans 0..49 without heads pass with bit 31; scores 1, 2, 3, 1, 2, 3, ...
// Each equal score costs one draw per pick flag, lowest first.
TEST_F(QueryTest, TiesAreBrokenByOneDrawPerPickFlag) {
    uint32_t lowest = CLAN_COUNT, highest = CLAN_COUNT, low = 0xFFFF, high = 0;
    // This loop is a model of the query and uses the same random stream. Clan 0 sets both picks
    // without a draw, clans 1 and 2 raise the highest, clan 3 ties the lowest and costs the first
    // draw, and clan 5 ties the highest and costs the second. The short-circuit conditions keep
    // other records from drawing, and testing the lowest before the highest fixes the order.
    for (uint32_t c = 0; c < CLAN_COUNT; ++c) {
        uint32_t s = ScoreByClanMod3(c);
        if (lowest == CLAN_COUNT || s < low || (s == low && RandomChance(50))) {
            lowest = c;
            low = s;
        }
        if (highest == CLAN_COUNT || s > high || (s == high && RandomChance(50))) {
            highest = c;
            high = s;
        }
    }
    // The seed is saved after the model's last draw. The query must end on the same seed, which
    // shows that it made as many draws as the model.
    uint32_t after = RandomGetSeed();
    RandomSetSeedForTesting(kRandomStartSeed);
    uint16_t list[CLAN_COUNT + 1];
    EXPECT_EQ(QueryAllClans(CQ_ALLOW_DESTROYED | 3, ScoreByClanMod3, list), CLAN_COUNT);
    EXPECT_EQ(QueryPicks.clans.lowest, lowest);
    EXPECT_EQ(QueryPicks.clans.highest, highest);
    EXPECT_EQ(RandomGetSeed(), after);
    EXPECT_EQ(list[CLAN_COUNT], CLAN_COUNT);
    EXPECT_EQ(lowest % 3, 0u);
    EXPECT_EQ(highest % 3, 2u);
}

TEST_F(QueryTest, PersonFlags) {
    for (uint32_t p = 0; p < 10; ++p) PersonSetAppeared(p, 1);
    PersonSetDead(2, 1);
    PersonSetAppeared(3, 0);
    PersonSetIll(4, 1);
    PersonSetInArmy(5, 1);
    PersonSetAcquainted(6, 1);
    PersonSetOnMission(7, 1);
    PersonSetEventHeld(8, 1);
    PersonSetStoryProtected(9, 1);
    uint16_t list[PERSON_COUNT + 1];
    // Without flags, dead person 2 and unappeared person 3 are left out. Person 0 is the player,
    // so PQ_NOT_PLAYER removes him. PQ_ALLOW_DEAD only lifts the default exclusion: person 2 still
    // has to pass the mission flag and does not.
    const FlagCase cases[] = {
        {0, {0, 1, 4, 5, 6, 7, 8, 9}},
        {PQ_NOT_PLAYER | PQ_NOT_ILL, {1, 5, 6, 7, 8, 9}},
        {PQ_ILL, {4}},
        {PQ_IN_ARMY, {5}},
        {PQ_NOT_IN_ARMY | PQ_NOT_ON_MISSION | PQ_NOT_EVENT_HELD | PQ_NOT_STORY_PROTECTED | PQ_NOT_ACQUAINTED,
         {0, 1, 4}},
        {PQ_ACQUAINTED, {6}},
        {PQ_ON_MISSION, {7}},
        {PQ_EVENT_HELD, {8}},
        {PQ_STORY_PROTECTED, {9}},
        {PQ_ALLOW_DEAD | PQ_ON_MISSION, {7}},
        {PQ_PREFERRED_HEIR, {}},
    };
    ExpectListed(cases, PERSON_COUNT, ListPersons);
    EXPECT_EQ(ListPersons(PQ_ALLOW_DEAD | PQ_ALLOW_UNAPPEARED, list), PERSON_COUNT);
}

TEST_F(QueryTest, OfficerFiltersAndRank) {
    // The ronin belongs to clan 4 and is listed by default, but OQ_HAS_RANK drops him.
    MakeOfficer(3, 4, RANK_RONIN);
    MakeOfficer(5, 4);
    MakeOfficer(6, 2);
    OfficerSetResidence(5, 17);
    OfficerSetResidence(6, 17);
    uint16_t list[OFFICER_COUNT + 1];
    uint32_t n = ListOfficersOfClan(0, 4, list);
    EXPECT_EQ(Listed(list, n), (std::vector<uint16_t>{3, 5}));
    n = ListOfficersOfClan(OQ_HAS_RANK, 4, list);
    EXPECT_EQ(Listed(list, n), (std::vector<uint16_t>{5}));
    n = QueryOfficersOfHolding(0, 17, nullptr, list);
    EXPECT_EQ(Listed(list, n), (std::vector<uint16_t>{5, 6}));
    // Clan and residence must both match: 5 and 6 live in holding 17, but only 6 is in clan 2.
    EXPECT_EQ(QueryOfficers(0, 2, 17, nullptr, list), 1u);
    EXPECT_EQ(list[1], OFFICER_COUNT);
    EXPECT_EQ(QueryAllOfficers(0, nullptr, nullptr), 3u);
}

TEST_F(QueryTest, HoldingFlagsAndAreas) {
    Land(0, 0, 20, 20, 2);
    ProvinceRecord(2)[0] = 5 << 2;  // region 5
    MakeOfficer(0, 1, RANK_DAIMYO);
    MakeOfficer(21, 1, RANK_PROVINCE_LORD);
    MakeOfficer(22, 1);
    OfficerSetSuperior(22, 0);
    OfficerSetResidence(22, 3);
    OfficerSetResidence(0, 4);
    // This writes every holding record, so it has to run before the placements below.
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) HoldingRecord(h)[1] = 9;  // elsewhere
    PlaceHolding(0, 1, 1, HOLDING_CASTLE, CLAN_NONE);
    PlaceHolding(1, 2, 1, HOLDING_TEMPLE, 1);
    PlaceHolding(2, 3, 1, HOLDING_CASTLE, 1);
    PlaceHolding(3, 4, 1, HOLDING_MANOR, 1);
    PlaceHolding(4, 5, 1, HOLDING_CASTLE, 1);
    HoldingSetLord(2, 21);
    HoldingSetLord(3, 22);
    HoldingSetLord(4, 0);
    HoldingSetDeputy(1, 0);
    HoldingSetInBattle(2, 1);
    uint16_t list[HOLDING_COUNT + 1];
    // Each placed holding differs in one way or more: 0 is an empty castle, 2 is in battle under
    // lord 21, 3 has a lord who lives there and serves the player, and 4 is the player's own home.
    // Holding 0 appears only when empty castles are allowed and the other flags do not need a
    // lord.
    const FlagCase cases[] = {
        {HQ_CASTLE | HQ_ALLOW_EMPTY_CASTLE, {0, 2, 4}},
        {HQ_CASTLE, {2, 4}},
        {HQ_TEMPLE | HQ_MANOR, {1, 3}},
        {HQ_SECOND_PERSON_IS_PLAYER, {1}},
        {HQ_FLAG4, {2}},
        {HQ_PLAYER_LORD, {4}},
        {HQ_NOT_PLAYER_LORD | HQ_NOT_FLAG4 | HQ_NOT_PLAYER_HOME, {1, 3}},
        {HQ_LORD_NOT_RANK7 | HQ_NOT_FLAG4, {1, 3, 4}},
        {HQ_LORD_LIVES_HERE, {3, 4}},
        {HQ_LORD_LIVES_HERE | HQ_ALLOW_EMPTY_CASTLE, {3, 4}},  // no lord: no residence read
        {HQ_LORD_UNDER_PLAYER, {3}},
        {HQ_PLAYER_DAIMYO_OR_LORD, {1, 2, 3, 4}},
    };
    // The lambda fixes the province at 2, so the call takes the flags and list that the helper
    // passes.
    ExpectListed(cases, HOLDING_COUNT, [](uint32_t flags, uint16_t* l) { return ListHoldingsInProvince(flags, 2, l); });
    EXPECT_EQ(ListHoldingsInRegion(0, 5, list), 4u);
    EXPECT_EQ(ListHoldingsOfClan(0, 1, list), 4u);
    EXPECT_EQ(QueryHoldings(0, 1, 2, 5, nullptr, list), 4u);
    // The clan and province still match, but region 4 does not, so nothing is left: the filters
    // are combined, not alternatives.
    EXPECT_EQ(QueryHoldings(0, 1, 2, 4, nullptr, list), 0u);
}

TEST_F(QueryTest, ArmyPhaseAndSlotFlags) {
    Land(0, 0, 20, 20, 1);
    for (uint32_t a = 0; a < 8; ++a) {
        MakeArmy(a, 1, a, 0, 10);
        ArmySetPhase(a, a % 4);
    }
    uint16_t list[ARMY_COUNT + 1];
    // AQ_PHASE3 alone removes nothing here, but next to AQ_PHASE1 it selects phases 1 and 3.
    // AQ_INACTIVE_ONLY alone finds nothing, because inactive armies are dropped unless
    // AQ_ALLOW_INACTIVE is given too.
    const FlagCase cases[] = {
        {AQ_PHASE3, {0, 1, 2, 3, 4, 5, 6, 7}},
        {AQ_PHASE1 | AQ_PHASE3, {1, 3, 5, 7}},
        {AQ_PHASE0, {0, 4}},
        {AQ_PLAYER_ONLY, {0}},
        {AQ_NOT_PLAYER | AQ_NOT_1_TO_5 | AQ_NOT_6, {7}},
        {AQ_INACTIVE_ONLY, {}},
    };
    ExpectListed(cases, ARMY_COUNT, ListAllArmies);
    EXPECT_EQ(ListAllArmies(AQ_INACTIVE_ONLY | AQ_ALLOW_INACTIVE, list), ARMY_COUNT - 8);
    // Slots 0 to 7 are active, so the first inactive one is 8.
    EXPECT_EQ(list[0], 8u);
    ArmySetHomeHolding(5, 40);
    EXPECT_EQ(QueryArmiesOfHolding(0, 40, nullptr, list), 1u);
    EXPECT_EQ(QueryArmiesOfClan(0, 1, nullptr, list), 8u);
    EXPECT_EQ(QueryArmiesOfClan(0, 2, nullptr, list), 0u);
}

TEST_F(QueryTest, ProvinceClanTitleAndItemFlags) {
    // The region sits above the two lowest bits of byte 0. Spreading ids by remainder puts 0, 8,
    // 16 and so on in region 0.
    for (uint32_t p = 0; p < PROVINCE_COUNT; ++p) ProvinceRecord(p)[0] = static_cast<uint8_t>((p % 8) << 2);
    uint16_t list[PROVINCE_COUNT + 1];
    // Region 8 is past the last region, 7, and leaves the choice to the flags. Bit 31 selects
    // region 0 and bit 24 region 7, and with no such bit set every region passes.
    uint32_t n = QueryProvinces(0x80000000, 8, nullptr, list);
    ASSERT_EQ(n, 8u);
    EXPECT_EQ(list[1], 8u);
    EXPECT_EQ(QueryProvinces(0x81000000, 8, nullptr, list), 16u);  // regions 0 and 7
    EXPECT_EQ(ListAllProvinces(0, list), PROVINCE_COUNT);
    EXPECT_EQ(QueryAllProvinces(0, nullptr, nullptr), PROVINCE_COUNT);
    EXPECT_EQ(QueryProvinces(0, 3, nullptr, list), 8u);

    MakeClan(4, 14);
    EXPECT_EQ(ListAllClans(0, list), 1u);
    EXPECT_EQ(list[0], 4u);
    EXPECT_EQ(ListAllClans(CQ_ALLOW_DESTROYED, list), CLAN_COUNT);

    CourtTitleSetHolder(6, 33);
    // Holder 254 counts as unheld, so only title 6 is missing from the count below.
    CourtTitleSetHolder(7, 254);
    EXPECT_EQ(ListCourtTitlesOfHolder(0, 33, list), 1u);
    EXPECT_EQ(QueryAllCourtTitles(TQ_UNHELD_ONLY, nullptr, nullptr), COURT_TITLE_COUNT - 1);

    uint16_t items[ITEM_COUNT + 1];
    // Byte 2 holds the worth in its low five bits and the kind above them.
    ItemRecord(1)[2] = 6;  // treasure of worth 6 owned by the player
    ItemSetOwner(1, 0);
    ItemRecord(2)[2] = 6;  // a treasure owned by a shopkeeper
    ItemSetOwner(2, 40);
    ItemRecord(3)[2] = 2 | (ITEM_MEDICINE << 5);
    ItemSetCount(3, 4);
    ItemRecord(4)[2] = 3;
    ItemSetAppraised(4, 1);
    n = ListItemsOfOwner(0, 40, items);
    EXPECT_EQ(Listed(items, n), (std::vector<uint16_t>{2, 3}));  // its own and every counted good
    // The shopkeeper's treasure, item 2, does not count as in use, while the medicine does through
    // its count of 4.
    n = ListAllItems(IQ_IN_USE, items);
    EXPECT_EQ(Listed(items, n), (std::vector<uint16_t>{1, 3}));
    n = ListAllItems(IQ_IN_USE | IQ_NOT_KIND6, items);
    EXPECT_EQ(Listed(items, n), (std::vector<uint16_t>{1}));
    EXPECT_EQ(ListAllItems(IQ_WORTH_ABOVE_3, items), 2u);
    // Items 1 and 2 have worth 6 and item 4 has 3, so lowering the limit from 3 to 2 adds just
    // item 4; the medicine's worth of 2 stays below both.
    EXPECT_EQ(ListAllItems(IQ_WORTH_ABOVE_2, items), 3u);
    EXPECT_EQ(ListAllItems(IQ_APPRAISED, items), 1u);
    // Owner 255 stands for any owner, so the whole table is listed.
    EXPECT_EQ(ListItemsOfOwner(0, 255, items), ITEM_COUNT);
}

}  // namespace
