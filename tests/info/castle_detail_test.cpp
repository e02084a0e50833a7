// The castle page: what it prints and where for castles and towns at each
// intelligence level, and the castle menu entries that drive it.
#include <vector>

#include "info/info_menus.h"
#include "info/info_services.h"
#include "info/work_lists.h"
#include "shell/main_window.h"
#include "tests/info/info_fixture.h"
#include "world/army_grid.h"
#include "world/queries.h"
#include "world/town_layout.h"

namespace {

// Each test sets fields of a holding, opens the page on it and reads the printed text back by
// position. Positions are relative to the window, not the screen. Castles 30 and 31 both belong to
// clan 2 under officer 20; 30 shows as the main castle, 31 as a directly held one with officer 21
// as deputy.
class CastleDetailTest : public InfoTest {
protected:
    void SetUp() override {
        InfoTest::SetUp();
        Officer(20, 2, 30, 8);
        // A clan without a head counts as destroyed and its castles show no owner, so the owner
        // lines need this call.
        ClanSetHead(2, 20);
        Castle(30, 2, 20);
        Castle(31, 2, 20);
        HoldingSetDeputy(31, 21);
    }

    // The page stays open afterwards, so a test that shows it twice closes it in between.
    void Show(uint32_t h) {
        theCastleDetailWindow.Open(272, 84, h);
        Repaint(theCastleDetailWindow);
    }
};

TEST_F(CastleDetailTest, RoughGarrisonWordsChangeAtTheirThresholds) {
    HoldingSetIntelGarrison(30, 1);
    struct Case {
        uint32_t soldiers, morale, training;
        const char *soldierWord, *moraleWord, *trainingWord;
    };
    // Each value is graded on its own scale: 39 is already middling for morale but still low for
    // training. The soldier words carry leading blanks that line them up on the right; the other
    // two words have none.
    const Case cases[] = {
        {999, 38, 39, "    少", "低", "低"},
        {3999, 39, 79, "  普通", "普通", "普通"},
        {4000, 60, 80, "    多", "高", "高"},
    };
    for (const Case& c : cases) {
        HoldingSetSoldiers(30, c.soldiers);
        HoldingSetMorale(30, c.morale);
        HoldingSetTraining(30, c.training);
        Show(30);
        EXPECT_EQ(TextAt(120, 128), c.soldierWord) << c.soldiers;
        EXPECT_EQ(TextAt(136, 148), c.moraleWord) << c.morale;
        EXPECT_EQ(TextAt(136, 168), c.trainingWord) << c.training;
        theCastleDetailWindow.Close();
    }
}

TEST_F(CastleDetailTest, RoughWarFundsAreFewBelow3000AndManyFrom10000) {
    // War funds follow the stores level, which is separate from the garrison level that governs
    // soldiers, morale and training.
    HoldingSetIntelStores(30, 1);
    struct Case {
        uint32_t funds;
        const char* word;
    };
    for (const Case& c : {Case{2999, "    少"}, Case{3000, "  普通"}, Case{9999, "  普通"}, Case{10000, "    多"}}) {
        HoldingSetWarFunds(30, c.funds);
        Show(30);
        EXPECT_EQ(TextAt(296, 248), c.word) << c.funds;
        theCastleDetailWindow.Close();
    }
    HoldingSetIntelStores(30, 2);
    Show(30);
    // The loop's last value, 10000, is still set. At level 2 the exact figure is printed and
    // starts further left, at x 264, than the rough word at 296.
    EXPECT_EQ(TextAt(264, 248), "   10000贯");
}

TEST_F(CastleDetailTest, EachLevelShowsUnknownWordsOrNumbers) {
    HoldingSetSoldiers(30, 1234);
    HoldingSetMorale(30, 49);
    // Level 1, the rough words, has its own test above. Each level prints at its own x, so the
    // checks also make sure the other level's place stays blank.
    for (uint32_t level : {0u, 2u}) {
        HoldingSetIntelGarrison(30, level);
        Show(30);
        EXPECT_EQ(TextAt(136, 128), level == 0 ? "不明" : "") << level;
        EXPECT_EQ(TextAt(112, 128), level == 2 ? " 1234人" : "") << level;
        // The stored morale of 49 is shown as 50, so the printed number is not the raw field.
        EXPECT_EQ(TextAt(144, 148), level == 2 ? " 50" : "") << level;
        theCastleDetailWindow.Close();
    }
}

TEST_F(CastleDetailTest, ATownShowsNoSizeAndDashesForWhatItDoesNotKeep) {
    HoldingSetKind(40, HOLDING_TOWN);
    HoldingSetIntelTown(40, 2);
    // The garrison is at level 1 and the stores at level 0, which for a castle would print rough
    // words and "不明". A town shows dashes for both, so its kind outranks the level.
    HoldingSetIntelGarrison(40, 1);
    HoldingSetIntelStores(40, 0);
    Show(40);
    EXPECT_FALSE(Printed("城市的规模 "));
    EXPECT_EQ(TextAt(280, 148), "————");
    for (int y = 128; y <= 268; y += 20) EXPECT_EQ(TextAt(104, y), "————") << y;
    for (int y = 228; y <= 268; y += 20) EXPECT_EQ(TextAt(280, y), "————") << y;
    EXPECT_EQ(TextAt(136, 128), "");
    // The town's own values still show by the town level.
    EXPECT_FALSE(TextAt(280, 128).empty());
    // The value takes the first three characters, and skipping them leaves only the maximum to
    // compare.
    EXPECT_EQ(TextAt(280, 168).substr(3), "／250");
}

TEST_F(CastleDetailTest, TheOwnerLordAndDeputyAndTheMarkers) {
    HoldingSetSurveyed(30, 1);
    HoldingSetScale(30, SCALE_MEDIUM);
    // Only 31 is in battle, so the same spot must be blank on the page for 30.
    HoldingSetInBattle(31, 1);
    Show(30);
    EXPECT_EQ(TextAt(104, 8), "所属");
    EXPECT_EQ(TextAt(144, 8), ClanGetName(2));
    EXPECT_EQ(TextAt(72, 84), PersonGetFullName(20));
    EXPECT_EQ(TextAt(232, 8), "本城");
    EXPECT_EQ(ColourAt(232, 8), 11);
    EXPECT_EQ(TextAt(296, 28), "完成测量");
    EXPECT_EQ(TextAt(296, 8), "");
    EXPECT_EQ(TextAt(192, 28), "中");  // scale 2 right after "城市的规模 "
    theCastleDetailWindow.Close();
    Show(31);
    EXPECT_EQ(TextAt(232, 8), "直辖城市");
    EXPECT_EQ(ColourAt(232, 8), 10);
    EXPECT_EQ(TextAt(256, 64), "代城主");
    EXPECT_EQ(TextAt(256, 84), PersonGetFullName(21));
    EXPECT_EQ(TextAt(296, 8), "战斗中");
}

TEST_F(CastleDetailTest, AHoldingWithoutAnOwnerShowsOnlyTheBattle) {
    Castle(50, 7, 22);  // clan 7 has no head: destroyed
    // Both flags are set, so the missing survey mark comes from the lack of an owner and not from
    // the flag.
    HoldingSetSurveyed(50, 1);
    HoldingSetInBattle(50, 1);
    Show(50);
    EXPECT_FALSE(Printed("所属"));
    EXPECT_FALSE(Printed("城主"));
    EXPECT_FALSE(Printed("完成测量"));
    EXPECT_EQ(TextAt(296, 8), "战斗中");
}

TEST_F(CastleDetailTest, AVisitedTownListsItsFacilitiesFiveToARow) {
    HoldingSetTownLayout(30, 3);
    // The first ten slots hold facilities 0 to 9 and the rest are empty. Facility i is printed at
    // column i % 5, 64 apart, and row i / 5, 20 apart: 9 lands at x 16 + 64 * 4 and y 336.
    for (uint32_t i = 0; i < TOWN_LAYOUT_SLOTS; ++i)
        TownLayoutRecord(3)[TOWN_LAYOUT_OFF_FACILITIES + i] = uint8_t(i < 10 ? i : FACILITY_NONE);
    Show(30);
    EXPECT_EQ(TextAt(16, 320), "不明");
    theCastleDetailWindow.Close();
    HoldingSetVisited(30, 1);
    Show(30);
    EXPECT_EQ(TextAt(16, 316), FacilityGetName(0));
    EXPECT_EQ(TextAt(16 + 64 * 4, 316), FacilityGetName(4));
    EXPECT_EQ(TextAt(16, 336), FacilityGetName(5));
    EXPECT_EQ(TextAt(16 + 64 * 4, 336), FacilityGetName(9));
    // The "不明" of an unvisited town sits at y 320, between the two rows, so it has to be checked
    // for separately.
    EXPECT_EQ(TextAt(16, 320), "");
}

TEST_F(CastleDetailTest, TheCastleListMarksTheMainCastleAndOrphans) {
    Castle(50, 7, 22);
    // The rows keep the order given, 20 apart from y 28, so main castle 30 is in the second row at
    // y 48 and ownerless 50 in the third at y 68.
    uint16_t ids[] = {31, 30, 50};
    theCastleListWindow.Open(8, 144, 3, ids);
    Repaint(theCastleListWindow);
    EXPECT_EQ(ColourAt(8, 28), 10);
    EXPECT_EQ(ColourAt(8, 48), 11);
    EXPECT_EQ(TextAt(96, 48), ClanGetName(2));
    EXPECT_EQ(TextAt(96, 68), "无所属");
    EXPECT_EQ(ColourAt(96, 68), 10);
}

TEST_F(CastleDetailTest, TheCurrentCastleOnTheMapIsMessage501) {
    dialog_script::Start();
    theMessageWindow.LoadSection(24);
    ShowCurrentCastle();
    // This has to stop the test when it fails, because back() on an empty transcript is undefined.
    ASSERT_FALSE(MessageTranscript().empty());
    EXPECT_EQ(MessageTranscript().back().section, 24u);
    EXPECT_EQ(MessageTranscript().back().number, 501u);
    EXPECT_FALSE(theCastleDetailWindow.IsShown());
}

TEST_F(CastleDetailTest, TheDetailFollowsEachPickUntilCancelled) {
    dialog_script::Start();
    // The loop asks its questions before it returns, so the answers are queued in advance. Row 1
    // picks holding 31, and the cancel ends the loop.
    dialog_script::AnswerRow(1);
    dialog_script::AnswerCancel();
    // The 200 is HOLDING_COUNT, the end marker, and is not counted in the 2 passed below.
    uint16_t ids[] = {30, 31, 200};
    StartTextLog();
    RunCastleLoop(2, ids);
    EXPECT_EQ(theCastleDetailWindow.GetHolding(), 31u);
    EXPECT_FALSE(theCastleDetailWindow.IsShown());
    EXPECT_FALSE(theCastleListWindow.IsShown());
    EXPECT_EQ(theCastleListWindow.GetCancelButton(), nullptr);
}

TEST_F(CastleDetailTest, AClanOfAllTwoHundredHoldingsKeepsItsClanList) {
    // With every holding in one clan the castle list has its greatest length, 200 ids and the end
    // marker. Had it run over the clan list, the later pick of row 1 would not find clan 5.
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) Castle(h, 2, 20);
    Officer(23, 5, 0, 8);
    ClanSetHead(5, 23);
    dialog_script::Start();
    dialog_script::AnswerRow(0);    // the first clan, 2
    dialog_script::AnswerCancel();  // the castle list
    dialog_script::AnswerRow(1);    // the clan list again: clan 5
    dialog_script::AnswerCancel();
    dialog_script::AnswerCancel();
    ShowCastlesByClan();
    EXPECT_EQ(SideListArea()[0], 2u);
    EXPECT_EQ(SideListArea()[1], 5u);
    // Clan 5 has no holdings: its castle list was the end marker alone.
    EXPECT_EQ(HoldingListArea()[0], HOLDING_COUNT);
    // No answer may be left over: one would mean that a list was asked for fewer times than
    // expected.
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
}

TEST_F(CastleDetailTest, TheCastleMenuRunsItsEntriesUntilCancelled) {
    GameStateSetCurrentTown(30);
    dialog_script::Start();
    dialog_script::AnswerRow(3);    // "所在的城"
    dialog_script::AnswerCancel();  // its castle list
    dialog_script::AnswerRow(2);    // "所有的城"
    dialog_script::AnswerRow(31);
    dialog_script::AnswerCancel();
    dialog_script::AnswerCancel();  // the menu
    SetHelpSubContext(5001);
    CastleInfoMenu();
    uint16_t all[HOLDING_COUNT + 1];
    // The list is built again to learn which holding stands in row 31, so the check does not
    // assume that row and id agree.
    ListAllHoldings(0, all);
    EXPECT_EQ(theCastleDetailWindow.GetHolding(), all[31]);
    EXPECT_EQ(GetHelpSubContext(), 5001u);
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    size_t menus = 0;
    for (const dialog_script::Question& q : dialog_script::Questions())
        if (q.kind == dialog_script::QuestionKind::Menu) {
            ++menus;
            EXPECT_EQ(q.x, 160);
            EXPECT_EQ(q.y, 48);
        }
    // The menu is asked once for each of the two entries and once more for the cancel, in the same
    // place each time.
    EXPECT_EQ(menus, 3u);
}

TEST_F(CastleDetailTest, ThePowerMenuComesBackAfterEachEntry) {
    dialog_script::Start();
    dialog_script::AnswerRow(2);    // "城情报"
    dialog_script::AnswerCancel();  // the castle menu
    dialog_script::AnswerCancel();  // the power menu
    PowerMenu();
    const auto& questions = dialog_script::Questions();
    ASSERT_EQ(questions.size(), 3u);
    EXPECT_EQ(questions[0].texts, (std::vector<std::string>{"势力图", "大名情报", "城情报", "取消"}));
    EXPECT_EQ(questions[1].texts, (std::vector<std::string>{"国别", "大名别", "所有的城", "所在的城", "取消"}));
    EXPECT_EQ(questions[2].texts, questions[0].texts);
    // A new start drops the questions recorded so far, so the count below covers the market menu
    // alone.
    dialog_script::Start();
    dialog_script::AnswerCancel();
    MarketMenu();
    ASSERT_EQ(dialog_script::Questions().size(), 1u);
    EXPECT_EQ(dialog_script::Questions()[0].texts, (std::vector<std::string>{"米市行情", "马市行情", "取消"}));
}

TEST_F(CastleDetailTest, FloodsIntoTheWorkBufferLeaveTheOpenListsIntact) {
    SetWorldScratch(WorkBuffer.Data(), WorkBuffer.Size());
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) Castle(h, 2, 20);
    const uint32_t holdings = ListHoldingsOfClan(0, 2, HoldingListArea());
    const uint32_t clans = ListAllClans(0, SideListArea());
    uint16_t* shared = ScratchIdBuffer();
    // Each slot holds its own index, so a stray write shows up unless it happens to store that
    // very number.
    for (uint32_t i = 0; i < kScratchIdCapacity; ++i) shared[i] = uint16_t(i);
    ASSERT_EQ(holdings, HOLDING_COUNT);
    // The copies take one entry more than the count, so that the end marker is compared too.
    const std::vector<uint16_t> heldIds(HoldingListArea(), HoldingListArea() + holdings + 1);
    const std::vector<uint16_t> clanIds(SideListArea(), SideListArea() + clans + 1);
    // Steps of 9 spread the starting points over the whole map without flooding from every cell.
    for (uint32_t y = 0; y < MAP_HEIGHT; y += 9) {
        for (uint32_t x = 0; x < MAP_WIDTH; x += 9) {
            MapFloodDistances(x, y, WorldScratchDistances(), 255);
            MapFloodReachable(x, y, 2, WorldScratchReach());
            MapIsReachable(x, y, 0, 0, 2);
        }
    }
    EXPECT_EQ(std::vector<uint16_t>(HoldingListArea(), HoldingListArea() + holdings + 1), heldIds);
    EXPECT_EQ(std::vector<uint16_t>(SideListArea(), SideListArea() + clans + 1), clanIds);
    uint32_t sharedChanged = 0;
    // Changes are added up and checked once, so an overwritten buffer gives one failure and not
    // one per slot.
    for (uint32_t i = 0; i < kScratchIdCapacity; ++i) sharedChanged += shared[i] != uint16_t(i);
    EXPECT_EQ(sharedChanged, 0u);
    // The scratch setting is not part of the fixture's own members, so the test withdraws the
    // buffer itself.
    SetWorldScratch(nullptr, 0);
}

}  // namespace
