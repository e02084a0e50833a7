// What the person, visit, subordinate, province and item lists print in
// their rows, and where.
#include "info/person_detail.h"
#include "info/work_lists.h"
#include "tests/info/info_fixture.h"
#include "world/mission_kind.h"
#include "world/player_state.h"
#include "world/province.h"
#include "world/queries.h"

namespace {

// Checks the text and colours that the list windows print, by opening each with a small id list,
// repainting it and looking up what was drawn at fixed window points. SetUp builds a small cast
// around clan 3 and holding 10: the player 0, the clan head 4, the officer 5 who follows the
// player's faction, the dead officer 6 and the ordinary person 236. The windows may reorder the
// ids they are given, so the expected rows follow the sorted order, 20 pixels apart, and not the
// order in the array.
class ListRowsTest : public InfoTest {
protected:
    void SetUp() override {
        InfoTest::SetUp();
        GameStateSetMode(0);
        Officer(0, 3, 10, 4);
        ClanSetHead(3, 4);
        Officer(4, 3, 10, 8);
        Castle(10, 3, 4);
        Officer(5, 3, 10, 2);
        OfficerSetSuperior(5, 0);
        PersonSetGiftGiven(5, 1);
        OfficerSetFactionLeader(5, 0);
        // The faction label is this family name with 派 added, so person 5, whose faction leader is
        // person 0, shows 木下派.
        PlayerStateSetFamilyName("木下");
        Officer(6, 3, 10, 3);
        // He stays an officer of clan 3, which lets the tests show that death takes precedence
        // over the clan name in his row.
        PersonSetDead(6, 1);
        PersonSetRank(236, 17);
    }
};

TEST_F(ListRowsTest, ThePersonListRowsOfAnOfficerTheDeadAndAnOrdinaryPerson) {
    uint16_t ids[] = {5, 6, 236};
    thePersonListWindow.Open(32, 80, 3, ids);
    Repaint(thePersonListWindow);
    // Clan order: 5 and 6 of clan 3, then the person who is no officer.
    EXPECT_EQ(TextAt(8, 60), PersonGetFullName(5));
    EXPECT_EQ(TextAt(112, 60), ClanGetName(3));
    EXPECT_EQ(TextAt(200, 60), HoldingGetLabel(10, 1));
    EXPECT_EQ(TextAt(296, 60), "○   ○   ╳");
    EXPECT_EQ(TextAt(408, 60), "木下派");
    EXPECT_EQ(TextAt(480, 60), RankNames[2]);
    // The second row, y 80, is person 6: the clan column says he is dead and the residence column
    // holds only dashes, each in its own colour.
    EXPECT_EQ(TextAt(112, 80), "死亡");
    EXPECT_EQ(ColourAt(112, 80), 12);
    EXPECT_EQ(TextAt(200, 80), "—————");
    EXPECT_EQ(ColourAt(200, 80), 10);
    EXPECT_EQ(TextAt(112, 100), "一般人");
    EXPECT_EQ(TextAt(200, 100), HoldingGetLabel(128, 1));
    EXPECT_EQ(TextAt(408, 100), "————");
}

// A faction whose leader has no family name yet (the historical foot soldier
// before his promotion) is shown as none, as the free scenario shows it.
TEST_F(ListRowsTest, AFactionLeaderWithoutAFamilyNameShowsNoFaction) {
    // The list and the person page word a missing faction differently, dashes against 无, so each
    // case carries both expected texts.
    struct Case {
        uint32_t mode;
        const char* family;
        const char* list;
        const char* page;
    };
    // Kept in a named string because the cases store only its c_str() pointer, which must stay
    // valid through the loop.
    const std::string named = std::string("木下") + "派";
    for (const Case& c :
         {Case{0, "木下", named.c_str(), named.c_str()}, Case{0, "", "————", "无"}, Case{1, "", "————", "无"}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " family \"" << c.family << "\"");
        GameStateSetMode(c.mode);
        PersonSetRank(3, RANK_DAIMYO);
        PlayerStateSetFamilyName(c.family);
        uint16_t ids[] = {5};
        thePersonListWindow.Open(32, 80, 1, ids);
        Repaint(thePersonListWindow);
        EXPECT_EQ(TextAt(408, 60), c.list);
        thePersonListWindow.Close();
        thePersonDetailWindow.Open(64, 80, 5);
        Repaint(thePersonDetailWindow);
        EXPECT_EQ(TextAt(408, 92), c.page);
        thePersonDetailWindow.Close();
    }
}

TEST_F(ListRowsTest, TheVisitListMarksTheDestinationAndTheDeadInTheRankColumn) {
    GameStateSetCurrentTown(10);
    GameStateSetDestinationKind(0);
    GameStateSetDestinationPerson(5);
    PersonSetAcquainted(5, 1);
    // The ids go in as 0, 6, 5 and the rows come out as 5, 0, 6.
    uint16_t ids[] = {0, 6, 5};
    theVisitListWindow.Open(100, 88, 3, ids);
    Repaint(theVisitListWindow);
    // The destination first, then the player, then the others.
    EXPECT_EQ(TextAt(12, 60), std::string(PersonGetFullName(5)) + "宅");
    EXPECT_EQ(ColourAt(12, 60), 11);
    EXPECT_EQ(TextAt(136, 60), "○   ○   ╳");
    EXPECT_EQ(TextAt(12, 80), "自宅");
    EXPECT_EQ(ColourAt(12, 80), 10);
    // The player's own row has dashes in place of the three marks.
    EXPECT_EQ(TextAt(136, 80), "—   —   —");
    EXPECT_EQ(TextAt(336, 100), "死亡");
    EXPECT_EQ(ColourAt(336, 100), 12);
    // A refused pick clears the hover only.
    theVisitListWindow.SetHover(1);
    theVisitListWindow.Refresh();
    // Ten is this window's value for no row, and the sort key is still 1 after the refresh.
    EXPECT_EQ(theVisitListWindow.GetHover(), 10u);
    EXPECT_EQ(theVisitListWindow.GetActiveKey(), 1u);
}

TEST_F(ListRowsTest, TheSubordinateListShowsMissionsInRankOrder) {
    OfficerSetMissionKind(5, 1);
    // With one day left the deadline column prints the last-day text instead of a number of days.
    OfficerSetMissionDaysLeft(5, 1);
    Officer(7, 3, 10, 5);
    // The count is one past the last mission kind and stands for no mission, which prints as 无
    // with a dashed target.
    OfficerSetMissionKind(7, MISSION_KIND_COUNT);
    uint16_t ids[] = {5, 7};
    theSubordinateMissionWindow.Open(80, 104, 2, ids);
    Repaint(theSubordinateMissionWindow);
    EXPECT_EQ(ids[0], 7u);  // rank 5 before rank 2
    EXPECT_EQ(TextAt(112, 28), "无");
    EXPECT_EQ(TextAt(200, 28), "－－－－－");
    EXPECT_EQ(TextAt(112, 48), MissionKindGetName(1));
    EXPECT_EQ(TextAt(288, 48), "期限最终日");
    EXPECT_EQ(TextAt(376, 48), RankNames[2]);
}

TEST_F(ListRowsTest, TheProvincePickCountsHoldingsAndTheItemListItsAppraisal) {
    HoldingSetKind(11, HOLDING_CASTLE);  // an ownerless castle is not counted
    uint16_t provinces[PROVINCE_COUNT + 1];
    const uint32_t n = ListAllProvinces(0, provinces);
    ASSERT_EQ(n, PROVINCE_COUNT);
    theProvincePickWindow.Open(16, 144, n, provinces);
    EXPECT_NE(theProvincePickWindow.GetScrollBar(), nullptr);
    Repaint(theProvincePickWindow);
    EXPECT_EQ(TextAt(48, 8), "\xA1\x40城数");
    char expected[8];
    // The count is right-aligned in three places. Passing a null list asks for the number alone.
    std::snprintf(expected, sizeof expected, "%3u", unsigned(ListHoldingsInProvince(0, 0, nullptr)));
    EXPECT_EQ(TextAt(72, 28), expected);
    // In this setup every holding lies in province 0, so the ownerless castle 11 accounts for the
    // one that is missing.
    EXPECT_EQ(ListHoldingsInProvince(0, 0, nullptr), HOLDING_COUNT - 1);
    theProvincePickWindow.ClosePickList();

    // Item 8 has a count but no appraisal and item 9 is appraised, so the two rows show the two
    // different marks.
    ItemSetCount(8, 2);
    ItemSetAppraised(9, 1);
    uint16_t items[] = {8, 9};
    theCarriedItemsWindow.Open(8, 144, 2, items, 1);
    Repaint(theCarriedItemsWindow);
    EXPECT_EQ(TextAt(8, 28), ItemGetListName(8));
    // Two bytes make up one full-width character here: an item that is not appraised has a
    // question mark at the front of its name.
    EXPECT_EQ(TextAt(8, 28).substr(0, 2), "？");
    EXPECT_EQ(TextAt(128, 28), " 2");
    EXPECT_EQ(TextAt(168, 28), "╳");
    EXPECT_EQ(TextAt(168, 48), "○");
}

}  // namespace
