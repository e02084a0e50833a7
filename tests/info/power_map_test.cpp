// The power map's dots by stance and pick, and the daimyo list with its clan
// page: relations and sentiments, its scroll bar, row clicks and the right
// click that ends it, and its lists in regions of their own.
#include "info/power_map.h"
#include "info/clan_info.h"
#include "info/info_services.h"
#include "info/work_lists.h"
#include "shell/main_window.h"
#include "shell/scroll_bar.h"
#include "tests/info/info_fixture.h"
#include "world/queries.h"

namespace {

class PowerMapTest : public InfoTest {
protected:
    void SetUp() override {
        InfoTest::SetUp();
        // Clan c is headed by officer 10 + c.
        for (uint32_t c : {1u, 2u, 3u, 4u}) Head(c);
        // The player belongs to clan 1, the clan whose stances and page the tests below start
        // from.
        OfficerSetClan(0, 1);
    }

    // The windows are global objects that outlive a test, so they are closed before the base
    // fixture takes its own state down.
    void TearDown() override {
        thePowerMapWindow.Close();
        theDaimyoListWindow.Close();
        InfoTest::TearDown();
    }

    // A clan enters ListAllClans once it has a head, so the number of calls decides how long the
    // lists get.
    static void Head(uint32_t c) {
        Officer(10 + c, c, 0, 8);
        ClanSetHead(c, 10 + c);
    }
    // Bytes 18 and 19 of the holding's record are its map position in cells. A cell is 4 pixels on
    // the screen.
    static void Place(uint32_t h, uint32_t kind, uint32_t clan, uint8_t x, uint8_t y) {
        HoldingSetKind(h, kind);
        HoldingSetOwnerClan(h, clan);
        HoldingRecord(h)[18] = x;
        HoldingRecord(h)[19] = y;
    }
    // The fill of holding h's dot on the map at (64, 208).
    uint8_t Dot(uint8_t x, uint8_t y) const { return Pixel(64 + 4 * x + 1, 208 + 4 * y + 1); }
    // The corner pixel belongs to the dot's border and the one a pixel further in to its fill:
    // cell (10, 10) has its corner at (104, 248) and its fill at (105, 249).
    uint8_t DotEdge(uint8_t x, uint8_t y) const { return Pixel(64 + 4 * x, 208 + 4 * y); }
};

TEST_F(PowerMapTest, EachOwnedHoldingIsADotInItsStanceColour) {
    // Clan 2 becomes an ally of the viewer and clan 3 gets a non-hostility term, while clan 4 is
    // left with neither. That yields 14, 16 and 12, beside 11 for the viewer's own castle.
    ClanSetRelation(1, 2, CLAN_RELATION_ALLIANCE);
    ClanSetNonHostility(1, 3, 2);
    Place(0, HOLDING_CASTLE, 1, 10, 10);
    Place(1, HOLDING_CASTLE, 2, 20, 10);
    Place(2, HOLDING_TEMPLE, 3, 30, 10);
    Place(3, HOLDING_MANOR, 4, 40, 10);
    Place(4, HOLDING_TEMPLE, CLAN_NONE, 50, 10);
    Place(5, HOLDING_CASTLE, CLAN_NONE, 60, 10);  // an empty castle: no dot
    Place(6, HOLDING_TOWN, 1, 70, 10);            // towns: no dot
    thePowerMapWindow.Open(64, 208, 1);
    // This is the very pixel that Dot(60, 10) reads, at (305, 249), kept so that the empty castle
    // can be compared with it after the repaint.
    const uint8_t ground = Pixel(64 + 4 * 60 + 1, 208 + 41);
    thePowerMapWindow.Repaint();
    EXPECT_EQ(Dot(10, 10), 11);
    EXPECT_EQ(Dot(20, 10), 14);
    EXPECT_EQ(Dot(30, 10), 16);
    EXPECT_EQ(Dot(40, 10), 12);
    EXPECT_EQ(Dot(50, 10), 16);
    EXPECT_EQ(DotEdge(10, 10), 10);
    EXPECT_EQ(Dot(60, 10), ground);
    // The town's cell is compared with the cell right below it, where nothing is placed.
    EXPECT_EQ(Dot(70, 10), Pixel(64 + 4 * 70 + 1, 208 + 4 * 11 + 1));
    // Seen from clan 4, the same castles.
    thePowerMapWindow.SetClan(4);
    thePowerMapWindow.Repaint();
    // The colours follow the viewer: clan 1's castle, 11 before, is now 12, and clan 4's manor
    // goes from 12 to 11.
    EXPECT_EQ(Dot(10, 10), 12);
    EXPECT_EQ(Dot(40, 10), 11);
}

TEST_F(PowerMapTest, APickRecoloursTheMapUntilCancelled) {
    Place(0, HOLDING_CASTLE, 2, 10, 10);
    // The answers are queued first because ShowPowerMap returns only after the pick list has been
    // cancelled.
    dialog_script::Start();
    dialog_script::AnswerRow(1);  // clan 2
    dialog_script::AnswerCancel();
    SetHelpSubContext(5001);
    ShowPowerMap();
    // The picked clan stays readable in the window after it has closed.
    EXPECT_EQ(thePowerMapWindow.GetClan(), 2u);
    EXPECT_FALSE(thePowerMapWindow.IsShown());
    EXPECT_FALSE(theClanPickWindow.IsShown());
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    // The player's clan first: with no clan (255) the map is seen by no clan.
    OfficerSetClan(0, CLAN_NONE);
    thePowerMapWindow.Open(64, 208, OfficerGetClan(0));
    thePowerMapWindow.Repaint();
    EXPECT_EQ(Dot(10, 10), 12);
}

TEST_F(PowerMapTest, TheClanPageListsEveryOtherClanWithRelationAndSentiment) {
    ClanSetRelation(1, 3, CLAN_RELATION_DOMINATES);
    ClanSetSentiment(1, 3, SENTIMENT_CLOSE);
    ClanSetSentiment(1, 4, SENTIMENT_BROKEN);
    // A sentiment of 7 read from data (the setter refuses it).
    ClanRecord(1)[CLAN_OFF_RELATIONS + 2] = uint8_t(7 << 2);
    uint16_t clans[CLAN_COUNT + 1];
    // The list gets one slot more than there are clans, room for the end mark behind a full list.
    const uint32_t n = ListAllClans(0, clans);
    ASSERT_EQ(n, 4u);
    theDaimyoListWindow.Open(16, 96, n, clans, HoldingListArea());
    Repaint(theDaimyoListWindow);
    // The first clan's page is shown on opening, without a click.
    EXPECT_EQ(theClanInfoWindow.GetClan(), 1u);
    EXPECT_EQ(theClanInfoWindow.GetOtherCount(), 3u);
    EXPECT_EQ(TextAt(8, 8), ClanGetName(1));
    EXPECT_EQ(TextAt(88, 36), std::string("当主 ") + PersonGetFullName(11));
    // The others stand 20 pixels apart from y 132: clan 2, clan 3 at 152, clan 4 at 172, with
    // relations at x 112 and sentiments at 168. Clan 1 is left out of its own page.
    EXPECT_EQ(TextAt(16, 132), ClanGetName(2));
    // The stored 7 has no word, so the cell stays empty.
    EXPECT_EQ(TextAt(168, 132), "");
    EXPECT_EQ(TextAt(112, 152), "支配");
    EXPECT_EQ(TextAt(168, 152), "亲密");
    EXPECT_EQ(TextAt(112, 172), "无");
    EXPECT_EQ(TextAt(168, 172), "绝交");
    EXPECT_EQ(theClanInfoWindow.GetScrollBar(), nullptr);
}

TEST_F(PowerMapTest, TenClansBringTheBarWhichStaysAcrossPicks) {
    // Together with the fixture's four this makes nine headed clans. A page then lists eight
    // others, which still fit without a bar; the tenth clan makes it nine.
    for (uint32_t c = 5; c < 10; ++c) Head(c);
    uint16_t clans[CLAN_COUNT + 1];
    const uint32_t n = ListAllClans(0, clans);
    ASSERT_EQ(n, 9u);
    theDaimyoListWindow.Open(16, 96, n, clans, HoldingListArea());
    EXPECT_EQ(theClanInfoWindow.GetScrollBar(), nullptr);
    theDaimyoListWindow.Close();
    Head(10);
    ASSERT_EQ(ListAllClans(0, clans), 10u);
    theDaimyoListWindow.Open(16, 96, 10, clans, HoldingListArea());
    ScrollBar* bar = theClanInfoWindow.GetScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->maximum, 9);
    // The handler takes the position as it stands and does not add a line of its own: with 1 the
    // first row is clan 3, the second of 2, 3, 4 and so on.
    bar->position = 1;
    EngineEvent scrolled;
    scrolled.type = EVENT_LEFT_BUTTON;
    scrolled.code = SCROLL_LINE_DOWN;
    theClanInfoWindow.DeliverEvent(scrolled);
    Repaint(theDaimyoListWindow);
    EXPECT_EQ(TextAt(16, 132), ClanGetName(3));
    // A click on the fourth row: clan 4's page, from the top, the bar kept.
    Script(Click(16 + 40, 96 + 28 + 20 * 3 + 2) + Click(16 + 300, 96 + 200, true));
    StartTextLog();
    // The second scripted click is the right button, which ends the modal loop with -1 after the
    // row click has been handled.
    EXPECT_EQ(RunModal(window), -1);
    EXPECT_EQ(theClanInfoWindow.GetClan(), 4u);
    // A pick keeps the same bar object and only returns its position to 0, so pointers to it
    // remain usable across pages.
    EXPECT_EQ(theClanInfoWindow.GetScrollBar(), bar);
    EXPECT_EQ(bar->position, 0);
    for (uint32_t i = 0; i < 9; ++i) EXPECT_NE(theClanInfoWindow.GetOthers()[i], 4u) << i;
    EXPECT_EQ(TextAt(8, 8), ClanGetName(4));
    EXPECT_EQ(TextAt(16, 132), ClanGetName(1));
}

TEST_F(PowerMapTest, WithAllFiftyClansHeadedTheClanListKeepsItsEnd) {
    // Officers 100 to 149 take over as heads, also for clans 1 to 4 which the fixture had given to
    // 11 to 14.
    for (uint32_t c = 0; c < CLAN_COUNT; ++c) {
        Officer(100 + c, c, 0, 8);
        ClanSetHead(c, 100 + c);
    }
    dialog_script::Start();
    dialog_script::AnswerRow(49);
    dialog_script::AnswerCancel();
    ShowDaimyoInfo();
    EXPECT_EQ(SideListArea()[49], 49u);
    // The end mark stands at index 50, behind the last clan at 49, so the region must hold
    // CLAN_COUNT + 1 entries.
    EXPECT_EQ(SideListArea()[50], CLAN_COUNT);
    EXPECT_EQ(theClanInfoWindow.GetClan(), 49u);
    EXPECT_EQ(theClanInfoWindow.GetOtherCount(), 49u);
    EXPECT_FALSE(theDaimyoListWindow.IsShown());
    // Closing also detaches the clan page, leaving no child behind.
    EXPECT_EQ(theDaimyoListWindow.GetFirstChild(), nullptr);
}

TEST_F(PowerMapTest, TheDaimyoWindowPaintsOnlyItsTwoPanels) {
    uint16_t clans[CLAN_COUNT + 1];
    const uint32_t n = ListAllClans(0, clans);
    PaintPattern();
    // The window is 328 pixels high but its left panel ends after 184, so the 192 by 144 pixels
    // beneath that panel must keep the pattern painted before.
    const std::vector<uint8_t> below = Area(16, 96 + 184, 192, 328 - 184);
    theDaimyoListWindow.Open(16, 96, n, clans, HoldingListArea());
    EXPECT_EQ(Area(16, 96 + 184, 192, 328 - 184), below);
    EXPECT_NE(Area(16 + 192, 96 + 184, 240, 20), std::vector<uint8_t>(240 * 20, Pixel(16 + 192, 96 + 184)));
}

}  // namespace
