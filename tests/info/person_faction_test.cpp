// The person page: its two pages, the ability diamond, the court title
// picked without a draw, dead, foreign and story persons; the faction
// screen's slot leaders, pie weights and wedge masks, its hover and clicks,
// and the member list.
#include <algorithm>

#include "engine/random.h"
#include "info/faction_chart.h"
#include "info/info_services.h"
#include "info/person_detail.h"
#include "info/work_lists.h"
#include "tests/info/info_fixture.h"
#include "world/court_title.h"

namespace {

class PersonDetailTest : public InfoTest {
protected:
    void TearDown() override {
        thePersonDetailWindow.Close();
        theFactionChartWindow.Close();
        InfoTest::TearDown();
    }
    void Show(uint32_t p) {
        thePersonDetailWindow.Open(64, 80, p);
        Repaint(thePersonDetailWindow);
    }
};

TEST_F(PersonDetailTest, TheDiamondThroughTheFourAbilities) {
    const AbilityDiamond a = AbilityDiamondOf(11, 0, 5, 2);
    EXPECT_EQ(std::make_pair(a.top.x, a.top.y), std::make_pair(400, 168));
    EXPECT_EQ(std::make_pair(a.left.x, a.left.y), std::make_pair(376, 216));
    EXPECT_EQ(std::make_pair(a.right.x, a.right.y), std::make_pair(412, 216));
    EXPECT_EQ(std::make_pair(a.bottom.x, a.bottom.y), std::make_pair(400, 220));
    Officer(20, 1, 5, 3);
    OfficerSetDomestic(20, 11);
    OfficerSetMilitary(20, 0);
    OfficerSetDiplomacy(20, 5);
    OfficerSetCharm(20, 2);
    OfficerSetSkill(20, 4, 2);
    Show(20);
    EXPECT_EQ(TextAt(432, 152), "12");
    EXPECT_EQ(TextAt(432, 264), "1");
    EXPECT_EQ(TextAt(320, 228), " 6");
    EXPECT_EQ(TextAt(464, 228), " 3");
    EXPECT_EQ(TextAt(40 + 112, 288 + 20), "礼法");
    EXPECT_EQ(ColourAt(40 + 112, 288 + 20), 100);
}

TEST_F(PersonDetailTest, AnOfficerOpensOnHisAbilitiesAndSwitchesPages) {
    Officer(0, 1, 5, 3);
    Officer(20, 1, 5, 2);
    Officer(21, 1, 5, 4);
    OfficerSetSuperior(20, 21);
    ClanSetHead(1, 22);
    Officer(22, 1, 5, 8);
    Show(20);
    EXPECT_TRUE(thePersonDetailWindow.HasPageButtons());
    EXPECT_EQ(thePersonDetailWindow.GetPage(), 1u);
    EXPECT_EQ(TextAt(408, 32), ClanGetName(1));
    EXPECT_EQ(TextAt(336, 52), "居城");
    EXPECT_EQ(TextAt(408, 72), PersonGetFullName(21));
    EXPECT_EQ(TextAt(408, 130), std::to_string(OfficerGetStipendValue(20)));
    // An officer of another clan: his head is his superior, no faction.
    Officer(30, 2, 6, 3);
    Officer(31, 2, 6, 8);
    ClanSetHead(2, 31);
    thePersonDetailWindow.Close();
    Show(30);
    EXPECT_EQ(TextAt(408, 72), PersonGetFullName(31));
    EXPECT_EQ(TextAt(408, 92), "无");
    // The person page: the biography in section 25, no abilities.
    theMessageWindow.LoadSection(24);
    dialog_script::Start();
    dialog_script::AnswerControl(257);
    dialog_script::AnswerCancel();
    StartTextLog();
    RunModal(window);
    EXPECT_EQ(thePersonDetailWindow.GetPage(), 0u);
    EXPECT_FALSE(Printed("内政力"));
    ASSERT_FALSE(MessageTranscript().empty());
    EXPECT_EQ(MessageTranscript().back().section, 25u);
    EXPECT_EQ(MessageTranscript().back().number, 4u * 30);
    EXPECT_EQ(theMessageWindow.CurrentSection(), 24u);
}

TEST_F(PersonDetailTest, StoryPersonsAndTheDeadShowWhatTheyHave) {
    Show(235);
    EXPECT_FALSE(thePersonDetailWindow.HasPageButtons());
    EXPECT_EQ(thePersonDetailWindow.GetPage(), 0u);
    EXPECT_FALSE(Printed("内政力"));
    EXPECT_EQ(MessageTranscript().back().number, 4u * 235);
    thePersonDetailWindow.Close();
    // The free scenario's own three.
    GameStateSetMode(1);
    for (uint32_t p : {0u, 14u, 230u}) EXPECT_EQ(BiographyMessage(p), p == 0 ? 1000u : p == 14 ? 1008u : 1004u);
    EXPECT_EQ(BiographyMessage(15), 60u);
    GameStateSetMode(0);
    EXPECT_EQ(BiographyMessage(0), 0u);
    Officer(20, 1, 5, 3);
    PersonSetDead(20, 1);
    Show(20);
    EXPECT_EQ(TextAt(136, 8), "死亡");
    EXPECT_EQ(ColourAt(136, 8), 12);
    EXPECT_FALSE(Printed("所属大名家"));
    EXPECT_FALSE(Printed("官位"));
    EXPECT_TRUE(Printed("内政力"));
    EXPECT_TRUE(Printed("算术"));
}

TEST_F(PersonDetailTest, TheTitleIsTheFirstHeldAndLookingDrawsNothing) {
    Officer(20, 1, 5, 3);
    CourtTitleSetHolder(7, 20);
    CourtTitleSetHolder(3, 20);
    const uint32_t seed = RandomGetSeed();
    Show(20);
    const std::string title = std::string(CourtTitleGetRankName(3)) + CourtTitleGetName(3);
    EXPECT_EQ(TextAt(320, 8), title);
    Repaint(thePersonDetailWindow);
    EXPECT_EQ(TextAt(320, 8), title);
    EXPECT_EQ(RandomGetSeed(), seed);
}

// The faction screen in the historical scenario: the player's clan 1 with
// faction heads 3 and 4.
class FactionTest : public PersonDetailTest {
protected:
    void SetUp() override {
        PersonDetailTest::SetUp();
        GameStateSetChapter(1);
        Officer(9, 1, 5, 8);
        ClanSetHead(1, 9);
        for (uint32_t o : {0u, 3u, 4u, 5u, 8u, 23u, 40u, 41u, 42u}) {
            Officer(o, 1, 5, 3);
            PersonSetAcquainted(o, 1);
            OfficerSetFactionLeader(o, OFFICER_NONE);
            PersonSetAppeared(o, 1);
        }
        PersonSetRank(0, 5);
        PersonSetRank(3, 5);
        OfficerSetFactionLeader(40, 3);
        OfficerSetFactionLeader(41, 3);
        PersonSetRank(41, 4);
        OfficerSetFactionLeader(42, 3);
        PersonSetRank(42, 0);  // a ronin follows no faction
        for (uint32_t o : {5u, 8u, 23u}) OfficerSetFactionLeader(o, 4);
    }
};

TEST_F(FactionTest, ALeaderOfRankFiveAndTwoFollowersOfRankThreeWeigh43) {
    PersonSetRank(41, 3);
    uint32_t weights[kFactionSlots];
    const uint32_t total = FactionPieWeights(weights);
    EXPECT_EQ(weights[0], 43u);
    EXPECT_EQ(weights[1], 4u * 9);  // 4 with 5, 8 and 23
    EXPECT_EQ(weights[5], 25u);     // the player himself
    EXPECT_EQ(total, 43u + 36 + 25);
    PersonSetRank(41, 7);  // a province lord weighs 49
    FactionPieWeights(weights);
    EXPECT_EQ(weights[0], 25u + 49 + 9);
}

TEST_F(FactionTest, WedgePointsLieOnTheCircleOfTheSquare) {
    struct Case {
        uint32_t c, w;
        int x, y;
    };
    for (const Case& k : {Case{1, 4, 181, 0}, Case{1, 2, 0, 181}, Case{1, 3, 156, 90}, Case{5, 5, 0, -181}}) {
        const Point p = WedgePoint(k.c, k.w);
        EXPECT_EQ(p.x, k.x) << k.c << "/" << k.w;
        EXPECT_EQ(p.y, k.y) << k.c << "/" << k.w;
    }
}

TEST_F(FactionTest, WedgeMasks) {
    std::vector<uint8_t> mask(kPieBytes + 64, 0xAB);
    const auto open = [&](int x, int y) { return mask[size_t(y) * kPieSide + size_t(x)] == 0xFF; };
    // A lone slot among 1 to 4: both rays at (0, −181), no wedge.
    for (uint32_t s = 1; s <= 4; ++s) {
        uint32_t w[kFactionSlots] = {};
        w[s] = 7;
        BuildWedgeMask(s, w, 7, mask.data());
        EXPECT_EQ(std::count(mask.begin(), mask.begin() + kPieBytes, 0xFF), 0) << s;
    }
    // Slot 0 or 5 alone: the whole square.
    for (uint32_t s : {0u, 5u}) {
        uint32_t w[kFactionSlots] = {};
        w[s] = 7;
        BuildWedgeMask(s, w, 7, mask.data());
        EXPECT_EQ(std::count(mask.begin(), mask.begin() + kPieBytes, 0xFF), int(kPieBytes)) << s;
    }
    // A quarter from 12 o'clock: the top-right quadrant, its rays included.
    const uint32_t quarter[kFactionSlots] = {1, 3, 0, 0, 0, 0};
    BuildWedgeMask(0, quarter, 4, mask.data());
    EXPECT_EQ(std::count(mask.begin(), mask.begin() + kPieBytes, 0xFF), 128 * 128);
    EXPECT_TRUE(open(128, 0));
    EXPECT_TRUE(open(255, 127));
    EXPECT_TRUE(open(128, 127));
    EXPECT_FALSE(open(127, 0));
    EXPECT_FALSE(open(255, 128));
    // The rest from 3 o'clock round to 12: the other three quadrants.
    BuildWedgeMask(1, quarter, 4, mask.data());
    EXPECT_EQ(std::count(mask.begin(), mask.begin() + kPieBytes, 0xFF), 3 * 128 * 128);
    EXPECT_FALSE(open(200, 50));
    EXPECT_TRUE(open(200, 200));
    EXPECT_TRUE(open(50, 50));
    // Nothing past the mask.
    EXPECT_EQ(std::count(mask.begin() + kPieBytes, mask.end(), 0xAB), 64);
}

TEST_F(FactionTest, SlotLeadersHoverBoxesAndClicks) {
    theFactionChartWindow.Open(0, 0);
    // Historical, player below daimyo: 0, 23, 8, 3, 4, 5; only 0, 3 and 4 head factions.
    const uint32_t expected[kFactionSlots] = {0, kNoSlotLeader, kNoSlotLeader, 3, 4, kNoSlotLeader};
    for (int i = 0; i < kFactionSlots; ++i) EXPECT_EQ(theFactionChartWindow.GetSlotLeader(i), expected[i]) << i;
    EXPECT_EQ(theFactionChartWindow.SlotAt({20, 20}), 0u);
    EXPECT_EQ(theFactionChartWindow.SlotAt({20, 170}), kNoFactionSlot);  // slots 1, 2 have no box
    EXPECT_EQ(theFactionChartWindow.SlotAt({470, 20}), 3u);
    EXPECT_EQ(theFactionChartWindow.SlotAt({470, 170}), 4u);
    EXPECT_EQ(theFactionChartWindow.SlotAt({470, 330}), kNoFactionSlot);
    // A click before any move opens nothing; the hover is none at each Open.
    EXPECT_EQ(theFactionChartWindow.GetHoveredSlot(), kNoFactionSlot);
    dialog_script::Start();  // a list opened would ask for an answer there is none of
    EngineEvent click;
    click.type = EVENT_LEFT_BUTTON;
    click.point = {20, 20};
    EXPECT_EQ(theFactionChartWindow.OnLeftButton(click), 1);
    EXPECT_EQ(dialog_script::Questions().size(), 0u);
    dialog_script::Stop();
    EngineEvent move;
    move.type = EVENT_MOUSE_MOVE;
    move.point = {470, 170};
    EXPECT_EQ(theFactionChartWindow.OnMouseMove(move), 1);
    EXPECT_EQ(theFactionChartWindow.GetHoveredSlot(), 4u);
    // Its box is outlined: (464, 168) less three pixels in colour 10.
    EXPECT_EQ(Pixel(464 - 3, 168 - 3), 10);
    EXPECT_EQ(Pixel(464 - 1, 168 - 1), 17);
}

TEST_F(FactionTest, AFactionOpensItsMembersLeaderFirstAndEachRowItsPage) {
    // 41 of rank 4, then a province lord (rank 7): a member either way.
    for (uint32_t rank : {4u, 7u}) {
        PersonSetRank(41, rank);
        dialog_script::Start();
        dialog_script::AnswerRow(3);  // the chart's slot 3: person 3
        dialog_script::AnswerRow(2);  // the third member
        dialog_script::AnswerCancel();
        dialog_script::AnswerCancel();
        dialog_script::AnswerCancel();
        ShowFactionInfo();
        EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
        const uint16_t* ids = HoldingListArea();
        // 3, then 41 before 40 (rank 3); the ronin 42 is no follower.
        EXPECT_EQ(std::vector<uint16_t>(ids, ids + 3), (std::vector<uint16_t>{3, 41, 40})) << rank;
        EXPECT_EQ(thePersonDetailWindow.GetPerson(), 40u);
        EXPECT_FALSE(theFactionChartWindow.IsShown());
    }
    // Without factions: message 503.
    GameStateSetMode(1);
    PersonSetRank(3, RANK_DAIMYO);
    ShowFactionInfo();
    EXPECT_EQ(MessageTranscript().back().number, 503u);
}

}  // namespace
