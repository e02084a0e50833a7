// The holding status panels: the garrison of the town the player was last
// in and the stores of a holding, with the owner line.
#include <gtest/gtest.h>

#include "tests/town/town_fixture.h"
#include "town/status_panels.h"
#include "world/clan.h"

namespace {

class StatusPanelTest : public TownTest {
protected:
    void SetUp() override {
        TownTest::SetUp();
        HoldingSetOwnerClan(town, CLAN_NONE);
        HoldingSetSoldiers(town, 1200);
        HoldingSetMorale(town, 5);
        HoldingSetTraining(town, 0);
        HoldingSetFatigue(town, 7);
        HoldingSetDefence(town, 40);
    }
    // Paints the window with a fresh log.
    static void Repaint(WidgetWindow& w) {
        StartTextLog();
        w.BeginUpdate();
        w.Paint();
        w.EndUpdate();
    }
    static bool Printed(const std::string& text) {
        for (const PrintedText& t : TextLog())
            if (t.text == text) return true;
        return false;
    }
    // A clan of its own owning the town, its head as the town's lord.
    uint32_t OwnTown(uint32_t headHome) {
        const uint32_t head = ClanGetHead(kClan);
        HoldingSetOwnerClan(town, kClan);
        HoldingSetLord(town, head);
        OfficerSetResidence(head, headHome);
        return head;
    }
    static constexpr uint32_t kClan = 3;
};

TEST_F(StatusPanelTest, GarrisonShowsMoraleAndTrainingOneHigher) {
    theCastleStatusPanel.Show();
    Repaint(theCastleStatusPanel);
    EXPECT_EQ(TextAt(104, 48), "    1200");
    EXPECT_EQ(TextAt(104, 68), "       6");
    EXPECT_EQ(TextAt(104, 88), "       1");
    EXPECT_EQ(TextAt(104, 108), "       7");
    EXPECT_EQ(TextAt(104, 128), "      40");
    EXPECT_EQ(LoggedTextAt(32, 68)->colour, 100);
    EXPECT_EQ(TextAt(96, 8), HoldingGetLabel(town, 1));
    // No owner: no owner line at all.
    EXPECT_FALSE(Printed("所属"));
    EXPECT_EQ(TextAt(48, 28), "");
    EXPECT_EQ(TextAt(120, 28), "");
    ClosePlainWindow(theCastleStatusPanel);
    EXPECT_FALSE(theCastleStatusPanel.IsShown());
}

TEST_F(StatusPanelTest, OwnerLineMarksTheHeadsOwnHoldings) {
    const uint32_t head = OwnTown(town);
    ASSERT_TRUE(OfficerIdValid(head));
    theCastleStatusPanel.Show();
    Repaint(theCastleStatusPanel);
    EXPECT_TRUE(Printed("所属"));
    char clan[16];
    std::snprintf(clan, sizeof clan, "%4s", ClanGetName(kClan));
    EXPECT_EQ(TextAt(48, 28), clan);
    EXPECT_EQ(TextAt(120, 28), "本城");
    OfficerSetResidence(head, town + 1);
    Repaint(theCastleStatusPanel);
    EXPECT_EQ(TextAt(120, 28), "直辖城市");
    HoldingSetLord(town, head + 1);  // a lord who is not the head: no mark
    Repaint(theCastleStatusPanel);
    EXPECT_EQ(TextAt(120, 28), "");
    ClosePlainWindow(theCastleStatusPanel);
}

TEST_F(StatusPanelTest, StoresOfAHolding) {
    HoldingSetHorses(town, 30);
    HoldingSetGuns(town, 12);
    HoldingSetCannons(town, 2);
    HoldingSetArmyRice(town, 54321);
    HoldingSetWarFunds(town, 9876);
    OwnTown(town + 1);
    CastleInfoWindow::Open(136, 64, town);
    Repaint(theCastleInfoWindow);
    EXPECT_EQ(theCastleInfoWindow.GetPosition().x, 136);
    EXPECT_EQ(TextAt(128, 52), "   30");
    EXPECT_EQ(TextAt(128, 72), "   12");
    EXPECT_EQ(TextAt(144, 92), "  2");
    EXPECT_EQ(TextAt(104, 112), "   54321");
    EXPECT_EQ(TextAt(104, 132), "    9876");
    EXPECT_EQ(TextAt(48, 28), ClanGetName(kClan));
    EXPECT_EQ(TextAt(128, 28), "直辖城");
    ClosePlainWindow(theCastleInfoWindow);
    EXPECT_FALSE(theCastleInfoWindow.IsShown());
}

TEST_F(StatusPanelTest, TheWaitedPanelClosesOnAKey) {
    const std::vector<uint8_t> before = Screen();
    Script("wait 100\nkey 13\n");
    ShowCastleStatusPanel();
    EXPECT_FALSE(theCastleStatusPanel.IsShown());
    EXPECT_EQ(Screen(), before);
}

}  // namespace
