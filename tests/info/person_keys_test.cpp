// The homes, factions and sort keys of persons, and the days-left words:
// pure functions of the world tables.
#include <vector>

#include "tests/info/info_fixture.h"
#include "world/record.h"

namespace {

using PersonKeysTest = InfoTest;

// Two kinds of home are checked: an officer's own residence, as for 7, and the place the chapter
// gives to persons from 230 on, who have no residence set here.
TEST_F(PersonKeysTest, TheStoryPersonsLiveWhereTheChapterPutsThem) {
    // The residences differ from one another so that a borrowed home can be recognised. The 42 of
    // officer 0 comes back for 230, the 60 of officer 2 for 240 and the 61 of officer 19 for 241.
    OfficerSetResidence(0, 42);
    OfficerSetResidence(2, 60);
    OfficerSetResidence(19, 61);
    OfficerSetResidence(7, 33);
    struct Row {
        uint32_t person;
        uint32_t chapter4;
        uint32_t chapter5;
    };
    const Row rows[] = {
        {7, 33, 33},     {230, 42, 42},   {231, 101, 42},  {232, 101, 200}, {233, 101, 42},  {234, 101, 42},
        {235, 200, 200}, {236, 128, 128}, {237, 115, 115}, {238, 115, 115}, {239, 200, 200}, {240, 60, 60},
        {241, 61, 61},   {242, 200, 200}, {243, 200, 200}, {244, 107, 107}, {245, 107, 107}, {246, 87, 87},
        {247, 128, 128}, {248, 185, 185}, {249, 200, 200}, {250, 200, 200},
    };
    // The chapter is global state read at the call, so the whole table is asked once in each. The
    // columns differ for 231 to 234 alone: 231 moves from 101 to 42, 232 from 101 to 200.
    for (uint32_t chapter : {4u, 5u}) {
        GameStateSetChapter(chapter);
        for (const Row& r : rows)
            EXPECT_EQ(PersonHomeHolding(r.person), chapter == 4 ? r.chapter4 : r.chapter5)
                << r.person << " in chapter " << chapter;
    }
    // Death goes before both rules, the chapter's place for 231 and the residence for 7. It comes
    // after the loop because both persons are also rows of the table.
    PersonSetDead(231, 1);
    PersonSetDead(7, 1);
    EXPECT_EQ(PersonHomeHolding(231), kDeadHome);
    EXPECT_EQ(PersonHomeHolding(7), kDeadHome);
}

TEST_F(PersonKeysTest, OnlyRankedOfficersOfThePlayersClanHaveAFaction) {
    GameStateSetMode(0);
    // The arguments are person, clan, residence and rank. Persons 5, 6 and 9 share rank 4, so rank
    // cannot explain why their answers differ.
    Officer(0, 3, 10, 4);
    Officer(5, 3, 10, 4);
    Officer(6, 3, 10, 4);
    Officer(7, 3, 10, 0);
    Officer(8, 3, 10, 8);
    Officer(9, 4, 11, 4);
    // Officer 9 names the same leader as 5 but serves clan 4, so his 255 has to come from the clan
    // check and not from a missing leader.
    OfficerSetFactionLeader(5, 6);
    OfficerSetFactionLeader(9, 6);
    struct Case {
        uint32_t person;
        uint32_t leader;
    };
    const Case cases[] = {
        {5, 6},    // led by another
        {6, 6},    // no leader named: leads himself
        {7, 255},  // a ronin
        {8, 255},  // a daimyo
        {9, 255},  // another clan, even with a leader named
        {231, 255},
    };
    // Without factions the answer is 255 for everyone, and the last four rows would then pass
    // without testing their own reason.
    ASSERT_TRUE(GameStateHasFactions());
    for (const Case& c : cases) EXPECT_EQ(FactionLeaderOf(c.person), c.leader) << c.person;
    // Mode 1 with person 3 a daimyo has no factions.
    GameStateSetMode(1);
    // Persons 5 and 6 keep the leader, clan and rank they had above, so their change to 255
    // follows from the mode and the new daimyo alone.
    PersonSetRank(3, 8);
    ASSERT_FALSE(GameStateHasFactions());
    EXPECT_EQ(FactionLeaderOf(5), 255u);
    EXPECT_EQ(FactionLeaderOf(6), 255u);
}

TEST_F(PersonKeysTest, KeysOfOfficersAndOtherPersons) {
    Officer(0, 3, 10, 4);
    Officer(5, 3, 10, 2);
    // A retainer of person 0 gets the subordinate key 2, other officers 1 and non-officers 0.
    OfficerSetSuperior(5, 0);
    PersonSetGiftGiven(5, 1);
    PersonSetTeaPartyHeld(5, 1);
    // The player carries both flags as 5 does, yet his row expects gift 0 and tea 1 where 5 has 2
    // and 2: his own flags do not count.
    PersonSetGiftGiven(0, 1);
    PersonSetTeaPartyHeld(0, 1);
    // An officer without a clan gets clan key 50, after the clans 0 to 49 and before the 51 shared
    // by non-officers.
    Officer(6, CLAN_NONE, 10, 0);
    Officer(7, 3, 10, 8);
    PersonSetRank(240, 17);
    // Death replaces the rank in the key: 241 would give 9 alive and gives 30 dead, while the
    // living 240 keeps his 17.
    PersonSetRank(241, 9);
    PersonSetDead(241, 1);
    struct Row {
        uint32_t person;
        uint32_t clan, subordinate, gift, tea, rank;
    };
    const Row rows[] = {
        {0, 3, 1, 0, 1, 4}, {5, 3, 2, 2, 2, 6},     {6, 50, 1, 1, 1, 8},
        {7, 3, 1, 1, 1, 0}, {240, 51, 0, 0, 0, 17}, {241, 51, 0, 0, 0, 30},
    };
    // An officer's rank key is 8 minus the rank, so ascending order puts the highest first: rank 2
    // gives 6, rank 8 gives 0, rank 0 gives 8.
    for (const Row& r : rows) {
        EXPECT_EQ(PersonClanSortKey(r.person), r.clan) << r.person;
        EXPECT_EQ(SubordinateSortKey(r.person), r.subordinate) << r.person;
        EXPECT_EQ(GiftSortKey(r.person), r.gift) << r.person;
        EXPECT_EQ(TeaPartySortKey(r.person), r.tea) << r.person;
        EXPECT_EQ(CompareRankKey(r.person), r.rank) << r.person;
    }
}

TEST_F(PersonKeysTest, TheVisitKeyPutsTheErrandsDestinationFirst) {
    GameStateSetCurrentTown(10);
    Officer(5, 3, 10, 2);
    Officer(6, 3, 10, 2);
    Officer(7, 3, 10, 2);
    PersonSetAcquainted(6, 1);
    GameStateSetDestinationKind(0);
    // Person 5 is left unacquainted, so once the errand no longer applies he falls to 3, the key
    // of a stranger like 7, and the lost first place is visible.
    GameStateSetDestinationPerson(5);
    EXPECT_EQ(VisitSortKey(5), 0u);
    EXPECT_EQ(VisitSortKey(0), 1u);
    EXPECT_EQ(VisitSortKey(6), 2u);
    EXPECT_EQ(VisitSortKey(7), 3u);
    EXPECT_EQ(VisitSortKey(240), 4u);
    // Not a visit, or the destination lives elsewhere.
    GameStateSetDestinationKind(1);
    // The destination person is still 5, but kind 1 does not make him the goal of a visit.
    EXPECT_EQ(VisitSortKey(5), 3u);
    GameStateSetDestinationKind(0);
    // The residence 11 no longer matches the current town 10, which takes the errand's 0 from him
    // although kind and person fit again.
    OfficerSetResidence(5, 11);
    EXPECT_EQ(VisitSortKey(5), 3u);
}

TEST_F(PersonKeysTest, DaysLeftWords) {
    char line[32];
    // The four counts stand at the edges of the wording: 0 and 1 have phrases of their own, 13679
    // is still printed as a number and 13680 is already without limit.
    EXPECT_STREQ(MissionDaysText(0, line, sizeof line), "等待报告");
    EXPECT_STREQ(MissionDaysText(1, line, sizeof line), "期限最终日");
    EXPECT_STREQ(MissionDaysText(13679, line, sizeof line),
                 "\xA1\x40\xA1\x40"
                 "13679天");
    EXPECT_STREQ(MissionDaysText(13680, line, sizeof line), "无期限");
}

// The person list's ids after sorting by the buttons pressed, in order.
class PersonSortTest : public InfoTest {
protected:
    void SetUp() override {
        InfoTest::SetUp();
        Officer(0, 3, 10, 4);
        // Clan 3: ranks 2, 6, 4; clan 1: rank 5; clanless; a non-officer.
        Officer(5, 3, 10, 2);
        Officer(6, 1, 10, 5);
        Officer(7, 3, 10, 6);
        Officer(8, CLAN_NONE, 10, 0);
        Officer(9, 3, 10, 4);
        // Officers 9 and 5 are the player's retainers; 6, 7 and 8 are not, which gives the
        // subordinate column two groups of officers to separate.
        OfficerSetSuperior(9, 0);
        OfficerSetSuperior(5, 0);
        PersonSetRank(240, 17);
    }

    // The window sorts the array it is handed, so ids itself changes and a second call starts from
    // the order the first one left. Tests that need a fresh start assign ids again. A press is
    // delivered as an event whose code is 256 plus the column.
    std::vector<uint16_t> Sorted(std::vector<uint32_t> presses) {
        thePersonListWindow.Open(32, 80, uint32_t(ids.size()), ids.data());
        for (uint32_t key : presses) {
            EngineEvent press;
            press.type = EVENT_LEFT_BUTTON;
            press.code = key;
            thePersonListWindow.DeliverEvent(press);
        }
        return ids;
    }

    std::vector<uint16_t> ids{5, 6, 7, 8, 9, 240};
};

TEST_F(PersonSortTest, TheListOpensByClanAndAFirstPressOfTheClanKeyDescends) {
    // Opening already sorts by clan: 6 of clan 1, then 5, 7 and 9 of clan 3 in their old order,
    // then the clanless 8 and the non-officer 240.
    EXPECT_EQ(Sorted({}), (std::vector<uint16_t>{6, 5, 7, 9, 8, 240}));
    EXPECT_EQ(thePersonListWindow.GetActiveKey(), 256u);
    // Clan is the active key from the opening, so its first press flips the direction. The equal
    // keys 5, 7, 9 keep their order and are not reversed.
    EXPECT_EQ(Sorted({256}), (std::vector<uint16_t>{240, 8, 5, 7, 9, 6}));
}

TEST_F(PersonSortTest, SubordinatesComeFirstThenNonOfficers) {
    // This column starts out descending, so the key 2 of the retainers 5 and 9 comes first. The
    // second press below turns it to ascending, with 240 and its 0 in front.
    EXPECT_EQ(Sorted({258}), (std::vector<uint16_t>{5, 9, 6, 7, 8, 240}));
    ids = {5, 6, 7, 8, 9, 240};
    EXPECT_EQ(Sorted({258, 258}), (std::vector<uint16_t>{240, 6, 7, 8, 5, 9}));
}

TEST_F(PersonSortTest, RankThenClanKeepsRankOrderWithinAClan) {
    EXPECT_EQ(Sorted({262}), (std::vector<uint16_t>{7, 6, 9, 5, 8, 240}));
    ids = {5, 6, 7, 8, 9, 240};
    // Clan is no longer the active key after the rank press, so pressing it sorts ascending
    // without a flip. Within clan 3 the stable sort leaves 7, 9, 5 as the rank press put them.
    EXPECT_EQ(Sorted({262, 256}), (std::vector<uint16_t>{6, 7, 9, 5, 8, 240}));
}

TEST_F(PersonSortTest, EachKeyRemembersItsDirectionWhileOpen) {
    // Rank descending, then home, then rank again: still descending.
    const std::vector<uint16_t> once = Sorted({262, 262});
    EXPECT_EQ(once, (std::vector<uint16_t>{240, 8, 5, 9, 6, 7}));
    EXPECT_EQ(thePersonListWindow.IsDescending(6), 1u);
    thePersonListWindow.CloseWithButtons();
    ids = {5, 6, 7, 8, 9, 240};
    // The press of 257 makes another column active; coming back to 262 then reuses the remembered
    // descending direction instead of flipping it, so the order equals that of two presses.
    EXPECT_EQ(Sorted({262, 262, 257, 262}), once);
    // Reopening starts over from the defaults.
    thePersonListWindow.CloseWithButtons();
    ids = {5, 6, 7, 8, 9, 240};
    Sorted({});
    EXPECT_EQ(thePersonListWindow.IsDescending(6), 0u);
    EXPECT_EQ(thePersonListWindow.IsDescending(2), 1u);
    EXPECT_EQ(thePersonListWindow.GetTop(), 0u);
    EXPECT_EQ(thePersonListWindow.GetHover(), 10u);
}

}  // namespace
