/*
 * Opens the castle status panel and the castle stores window on a prepared castle and reads the
 * text they drew back by its pixel position. The fixture fills in the garrison and stores but no
 * owner; a test that needs one calls Owned before showing the window. The checks run after the
 * show call has returned, so they rely on the log of drawn text and not on an open window.
 */
#include "town/status_panels.h"

#include <gtest/gtest.h>

#include "tests/town/shop_fixture.h"
#include "world/clan.h"

namespace {

class StatusPanels : public ShopTest {
protected:
    static constexpr uint32_t kCastle = 7;
    static constexpr uint32_t kClan = 4;
    static constexpr uint32_t kLord = 20;

    void SetUp() override {
        ShopTest::SetUp();
        dialog_script::Start();
        // ShowCastleStatusPanel takes no castle, so the last town tells it which one to show.
        GameStateSetLastTown(kCastle);
        HoldingSetSoldiers(kCastle, 1200);
        HoldingSetMorale(kCastle, 40);
        HoldingSetTraining(kCastle, 50);
        HoldingSetFatigue(kCastle, 7);
        HoldingSetDefence(kCastle, 80);
        HoldingSetHorses(kCastle, 300);
        HoldingSetCannons(kCastle, 4);
    }
    // Without lordIsHead the clan's head becomes person 21 instead of 20. The residence is set for
    // the lord in either case, so headLivesHere matters only when the lord is the head.
    void Owned(bool lordIsHead, bool headLivesHere) {
        Castle(kCastle, kClan, kLord);
        ClanSetHead(kClan, lordIsHead ? kLord : kLord + 1);
        OfficerSetResidence(kLord, headLivesHere ? kCastle : kCastle + 1);
    }
};

// Morale 40 and training 50 appear as 41 and 51, while soldiers, fatigue and defence appear as
// stored.
TEST_F(StatusPanels, StatusShowsMoraleAndTrainingOneHigher) {
    Owned(true, true);
    ShowCastleStatusPanel();
    EXPECT_EQ(TextAt(104, 48), "    1200");
    EXPECT_EQ(TextAt(104, 68), "      41");
    EXPECT_EQ(TextAt(104, 88), "      51");
    EXPECT_EQ(TextAt(104, 108), "       7");
    EXPECT_EQ(TextAt(104, 128), "      80");
    EXPECT_EQ(TextAt(8, 28), "所属");
    EXPECT_EQ(ColourAt(8, 28), 100);
    EXPECT_EQ(TextAt(120, 28), "本城");
    EXPECT_FALSE(theCastleStatusPanel.IsShown());
}

TEST_F(StatusPanels, MarksByOwnerAndHead) {
    struct Case {
        bool owned, lordIsHead, headLivesHere;
        const char* mark;
    } cases[] = {
        {false, false, false, ""},
        {true, false, false, ""},
        {true, true, false, "直辖城"},
        {true, true, true, "本城"},
    };
    for (const Case& c : cases) {
        // The reset also wipes the values from SetUp, so no owner, head or residence carries over
        // from the case before. The marks depend on those three alone.
        ClearedWorld().Reset();
        if (c.owned) Owned(c.lordIsHead, c.headLivesHere);
        StartTextLog();
        ShowCastleStores(kCastle);
        EXPECT_EQ(TextAt(128, 28), c.mark);
        EXPECT_EQ(TextAt(8, 28), c.owned ? "所属" : "");
    }
}

// No owner is set here, which shows that the stores are drawn for an ownerless castle too.
TEST_F(StatusPanels, StoresValues) {
    StartTextLog();
    ShowCastleStores(kCastle);
    EXPECT_EQ(TextAt(128, 52), "  300");
    EXPECT_EQ(TextAt(144, 92), "  4");
    EXPECT_EQ(TextAt(16, 152), "维持费");
    EXPECT_FALSE(theCastleInfoWindow.IsShown());
}

}  // namespace
