// A session on the generated world: the facility buttons 250-252 and the
// right-click menu's "情报", the four castle entries with the page
// following each pick, "所在的城" on the map, and the person, visit,
// subordinate, province and item lists opened, sorted and scrolled the way
// their callers will. The world tables are the same bytes afterwards.
#include <span>
#include <vector>

#include "info/clan_info.h"
#include "info/info_hooks.h"
#include "info/info_services.h"
#include "info/market_windows.h"
#include "info/power_map.h"
#include "info/work_lists.h"
#include "shell/command_menus.h"
#include "shell/scroll_bar.h"
#include "tests/info/info_fixture.h"
#include "tools/datakit/data_set.h"
#include "tools/datakit/fixtures/info_fixture.h"
#include "tools/datakit/world_gen.h"
#include "town/rice_shop.h"
#include "world/new_game.h"
#include "world/player_state.h"
#include "world/province.h"
#include "world/queries.h"
#include "world/town_layout.h"

namespace {

using dialog_script::AnswerCancel;
using dialog_script::AnswerControl;
using dialog_script::AnswerRow;
using dialog_script::AnswerYes;
using dialog_script::QuestionKind;

std::vector<uint8_t> WorldBytes() {
    std::vector<uint8_t> all;
    for (std::span<uint8_t> t :
         {ClanTableBytes(), HoldingTableBytes(), PersonTableBytes(), OfficerTableBytes(), ItemTableBytes(),
          ProvinceTableBytes(), CourtTitleTableBytes(), ArmyTableBytes(), MapGridBytes(), TownLayoutTableBytes(),
          MissionKindTableBytes(), PlayerStateBytes(), GameStateBytes()})
        all.insert(all.end(), t.begin(), t.end());
    return all;
}

uint32_t IsPlayersSubordinate(uint32_t o) { return o != 0 && OfficerGetSuperior(o) == 0 ? 1 : 0; }

class InfoPlayTest : public InfoTest {
protected:
    void SetUp() override {
        InfoTest::SetUp();
        InstallInfoHooks();
        std::string error;
        ASSERT_TRUE(datakit::WriteWorldFiles(".", &error)) << error;
        ASSERT_TRUE(LoadScenarioWorld(0).ok());
        SetStartDateAndPlace();
        GameStateSetCurrentTown(kStartTown);
        fixture = datakit::ApplyInfoFixture(kStartTown);
        dialog_script::Start();
        before = WorldBytes();
    }

    size_t Count(QuestionKind kind) const {
        size_t n = 0;
        for (const dialog_script::Question& q : dialog_script::Questions()) n += q.kind == kind;
        return n;
    }

    static constexpr uint32_t kStartTown = datakit::kStartTownMode0;
    std::vector<uint8_t> before;
    datakit::InfoFixture fixture{};
};

TEST_F(InfoPlayTest, TheGeneratedCasesReadAsThePlayerKnowsThem) {
    uint16_t* all = HoldingListArea();
    const uint32_t n = ListAllHoldings(0, all);
    for (uint32_t i = 0; i < n; ++i) EXPECT_NE(all[i], fixture.emptyCastle);
    EXPECT_GE(ListHoldingsOfClan(0, fixture.bigClan, nullptr), 11u);
    theCastleListWindow.Open(8, 144, n, all);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t h = all[i];
        if (h != fixture.orphanHolding && h != fixture.mainCastle && h != fixture.directCastle) continue;
        theCastleListWindow.GetScrollBar()->position = int32_t(i);
        EngineEvent scrolled;
        scrolled.type = EVENT_LEFT_BUTTON;
        scrolled.code = SCROLL_THUMB_VERTICAL;
        theCastleListWindow.DeliverEvent(scrolled);
        Repaint(theCastleListWindow);
        if (h == fixture.orphanHolding) {
            EXPECT_EQ(TextAt(96, 28), "无所属");
        }
        EXPECT_EQ(ColourAt(8, 28), h == fixture.mainCastle ? 11 : 10) << h;
    }
    theCastleListWindow.ClosePickList();
    struct Page {
        uint32_t holding;
        int x, y;
        std::string text;  // a copy: the world's name buffers rotate
    };
    const Page pages[] = {
        {fixture.roughLow, 120, 128, "  普通"},
        {fixture.roughLow, 136, 148, "低"},
        {fixture.roughLow, 136, 168, "普通"},
        {fixture.roughHigh, 120, 128, "    多"},
        {fixture.roughHigh, 136, 148, "普通"},
        {fixture.roughHigh, 136, 168, "高"},
        {fixture.mainCastle, 232, 8, "本城"},
        {fixture.directCastle, 232, 8, "直辖城市"},
        {fixture.exact, 296, 28, ""},
        {fixture.inBattle, 296, 8, "战斗中"},
        {fixture.visitedTown, 16 + 64 * 4, 336,
         FacilityGetName(TownLayoutGetFacility(HoldingGetTownLayout(fixture.visitedTown), 9))},
    };
    for (const Page& p : pages) {
        theCastleDetailWindow.Open(272, 84, p.holding);
        Repaint(theCastleDetailWindow);
        EXPECT_EQ(TextAt(p.x, p.y), p.text) << p.holding << " at " << p.x << ", " << p.y;
        theCastleDetailWindow.Close();
    }
    EXPECT_EQ(WorldBytes(), before);
}

TEST_F(InfoPlayTest, TheCastleEntriesFollowEachPickWithThePage) {
    uint16_t provinces[PROVINCE_COUNT + 1];
    ListAllProvinces(0, provinces);
    uint16_t clans[CLAN_COUNT + 1];
    ASSERT_GT(ListAllClans(0, clans), 1u);
    uint16_t all[HOLDING_COUNT + 1];
    const uint32_t holdings = ListAllHoldings(0, all);
    ASSERT_GT(holdings, 11u);
    const uint32_t province = HoldingGetProvince(kStartTown);
    uint32_t provinceRow = 0;
    while (provinces[provinceRow] != province) ++provinceRow;
    uint16_t inProvince[HOLDING_COUNT + 1];
    ASSERT_GT(ListHoldingsInProvince(0, province, inProvince), 0u);
    uint16_t ofClan[HOLDING_COUNT + 1];
    ASSERT_GT(ListHoldingsOfClan(0, clans[1], ofClan), 0u);

    AnswerRow(0);  // "国别"
    AnswerRow(int(provinceRow));
    AnswerRow(0);  // the province's first holding
    AnswerCancel();
    AnswerCancel();  // the province list
    AnswerRow(1);    // "大名别"
    AnswerRow(1);
    AnswerRow(0);
    AnswerCancel();
    AnswerCancel();
    AnswerRow(2);  // "所有的城"
    AnswerRow(11);
    AnswerCancel();
    AnswerRow(3);  // "所在的城"
    AnswerCancel();
    AnswerCancel();  // the castle menu
    std::vector<uint32_t> shown;
    StartTextLog();
    EXPECT_EQ(RunFacilityCommand(252), 0u);
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(Count(QuestionKind::Menu), 5u);
    EXPECT_EQ(Count(QuestionKind::Notice), 0u);
    // Every page named its holding at (16, 28): the picks in order.
    std::vector<std::string> labels;
    for (const PrintedText& t : TextLog())
        if (t.x == 16 && t.y == 28 && (labels.empty() || labels.back() != t.text)) labels.push_back(t.text);
    const std::vector<std::string> expected = {
        HoldingGetLabel(inProvince[0], 1), HoldingGetLabel(ofClan[0], 1),  HoldingGetLabel(all[0], 1),
        HoldingGetLabel(all[11], 1),       HoldingGetLabel(kStartTown, 1),
    };
    EXPECT_EQ(labels, expected);
    EXPECT_FALSE(theCastleDetailWindow.IsShown());
    EXPECT_EQ(WorldBytes(), before);
}

TEST_F(InfoPlayTest, TheButtonsAndTheRightClickMenuReachTheCastleMenu) {
    // 250: the world information menu; 251: the people's; both cancelled.
    AnswerCancel();
    AnswerCancel();
    EXPECT_EQ(RunFacilityCommand(250), 0u);
    EXPECT_EQ(RunFacilityCommand(251), 0u);
    // The right-click menu: "情报", "势力情报", "城情报", "所有的城", out.
    AnswerRow(0);
    AnswerRow(0);
    AnswerRow(2);
    AnswerRow(2);
    AnswerRow(1);
    AnswerCancel();
    AnswerCancel();
    AnswerCancel();
    AnswerCancel();
    AnswerCancel();
    EXPECT_EQ(RunFacilityCommand(kCommandGeneralMenu), 0u);
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    uint16_t all[HOLDING_COUNT + 1];
    ListAllHoldings(0, all);
    EXPECT_EQ(theCastleDetailWindow.GetHolding(), all[1]);
    const auto& q = dialog_script::Questions();
    ASSERT_GE(q.size(), 4u);
    EXPECT_EQ(q[0].texts.size(), kWorldInfoMenu.count + 1u);
    EXPECT_EQ(q[1].texts.size(), kPeopleInfoMenu.count + 1u);
    EXPECT_EQ(q[4].texts[2], "城情报");
    EXPECT_EQ(WorldBytes(), before);
}

TEST_F(InfoPlayTest, TheCurrentCastleOnTheMapIsMessage501) {
    theMessageWindow.LoadSection(24);
    GameStateSetCurrentTown(255);
    AnswerRow(3);
    AnswerCancel();
    CastleInfoMenu();
    ASSERT_FALSE(MessageTranscript().empty());
    EXPECT_EQ(MessageTranscript().back().number, 501u);
    EXPECT_EQ(MessageTranscript().back().section, 24u);
    GameStateSetCurrentTown(kStartTown);
    EXPECT_EQ(WorldBytes(), before);
}

TEST_F(InfoPlayTest, ThePersonListsOpenSortAndScroll) {
    uint16_t* ids = HoldingListArea();
    // The person list over the acquainted, the dead included: sorted by
    // rank, then scrolled a page, a row picked.
    const uint32_t known = ListPersons(PQ_ACQUAINTED | PQ_ALLOW_DEAD, ids);
    ASSERT_GT(known, 10u);
    thePersonListWindow.Open(32, 80, known, ids);
    AnswerControl(262);
    AnswerRow(12);
    EXPECT_EQ(RunModal(window), 12);
    for (uint32_t i = 1; i < known; ++i) EXPECT_LE(CompareRankKey(ids[i - 1]), CompareRankKey(ids[i])) << i;
    thePersonListWindow.GetScrollBar()->position = 10;
    EngineEvent page;
    page.type = EVENT_LEFT_BUTTON;
    page.code = SCROLL_PAGE_DOWN;
    thePersonListWindow.DeliverEvent(page);
    Repaint(thePersonListWindow);
    EXPECT_EQ(TextAt(8, 60), PersonGetFullName(ids[10]));
    thePersonListWindow.Close();

    // The visit list over the residents of the start town.
    const uint32_t residents = QueryOfficersOfHolding(0, kStartTown, nullptr, ids);
    ASSERT_GT(residents, 0u);
    theVisitListWindow.Open(100, 88, residents, ids);
    AnswerControl(261);
    AnswerControl(261);
    AnswerRow(0);
    EXPECT_EQ(RunModal(window), 0);
    EXPECT_EQ(theVisitListWindow.IsDescending(4), 1u);
    theVisitListWindow.Refresh();
    theVisitListWindow.Close();

    // The subordinates, and the province and item lists.
    const uint32_t subordinates = QueryAllOfficers(0, IsPlayersSubordinate, ids);
    theSubordinateMissionWindow.Open(80, 104, subordinates, ids);
    AnswerCancel();
    EXPECT_EQ(RunModal(window), -1);
    theSubordinateMissionWindow.ClosePickList();
    const uint32_t provinces = ListAllProvinces(0, ids);
    theProvincePickWindow.Open(16, 144, provinces, ids);
    AnswerRow(63);
    EXPECT_EQ(RunModal(window), 63);
    theProvincePickWindow.ClosePickList();
    const uint32_t items = ListAllItems(IQ_IN_USE, ids);
    ASSERT_GT(items, 0u);
    theCarriedItemsWindow.Open(8, 144, items, ids, ItemGetClass(ids[0]) == 6);
    EXPECT_FALSE(theCarriedItemsWindow.HasUseButton());
    AnswerRow(int(items - 1));
    const int picked = RunModal(window);
    ASSERT_EQ(ids[picked], fixture.medicine);
    theCarriedItemsWindow.SetUseButton(ItemGetClass(ids[picked]) == 6);
    AnswerControl(kUseButtonId);
    EXPECT_EQ(RunModal(window), kUseButtonId);
    theCarriedItemsWindow.Close();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(WorldBytes(), before);
}

TEST_F(InfoPlayTest, ThePowerMapFollowsEachPickAndTheDaimyoPageEachClick) {
    uint16_t clans[CLAN_COUNT + 1];
    const uint32_t n = ListAllClans(0, clans);
    ASSERT_GE(n, 10u);
    // The map of Japan with the dots of the player's clan, then of the
    // second clan of the list.
    const uint32_t own = OfficerGetClan(0);
    uint32_t mine = HOLDING_COUNT;
    for (uint32_t h = 0; h < HOLDING_COUNT && mine == HOLDING_COUNT; ++h)
        if (HoldingGetOwnerClan(h) == own && HoldingGetKind(h) != HOLDING_TOWN) mine = h;
    ASSERT_LT(mine, HOLDING_COUNT);
    const int x = 64 + 4 * int(HoldingGetMapX(mine)) + 1;
    const int y = 208 + 4 * int(HoldingGetMapY(mine)) + 1;
    const uint32_t other = clans[0] != own ? clans[0] : clans[1];
    const int otherRow = clans[0] != own ? 0 : 1;
    AnswerRow(otherRow);
    AnswerCancel();
    thePowerMapWindow.Open(64, 208, own);
    thePowerMapWindow.Repaint();
    EXPECT_EQ(Pixel(x, y), StanceColours[STANCE_SAME_CLAN]);
    thePowerMapWindow.Close();
    ShowPowerMap();
    EXPECT_EQ(thePowerMapWindow.GetClan(), other);
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);

    // The daimyo list: the first clan's page, then a click on the third row,
    // a scroll of its page and a right click on the page.
    dialog_script::Stop();
    Script(Click(16 + 40, 96 + 28 + 20 * 2 + 2) + Click(16 + 192 + 224, 96 + 132 + 150) +
           Click(16 + 300, 96 + 300, true));
    StartTextLog();
    ShowDaimyoInfo();
    EXPECT_EQ(theClanInfoWindow.GetClan(), uint32_t(SideListArea()[2]));
    std::vector<std::string> heads;
    for (const PrintedText& t : TextLog())
        if (t.x == 8 && t.y == 8) heads.push_back(t.text);
    ASSERT_GE(heads.size(), 2u);
    EXPECT_EQ(heads.back(), ClanGetName(SideListArea()[2]));
    EXPECT_FALSE(theDaimyoListWindow.IsShown());
    EXPECT_EQ(WorldBytes(), before);
}

// Every other entry from the two information menus on the generated world,
// the rice market's table from the rice shop too, and a medicine drunk:
// only the drink changes the world.
TEST_F(InfoPlayTest, EveryEntryShowsTheWorldAndOnlyTheDrinkChangesIt) {
    // What the generated world lacks for these screens, made first: a known
    // price, a heard rumour, a learnt technique, person 3 heading a faction of
    // the player's clan with a follower, the player a subordinate and an
    // order to stand by.
    const uint32_t clan = OfficerGetClan(0);
    const uint32_t province = HoldingGetProvince(kStartTown);
    ProvinceSetRicePriceIntel(province, 3);
    GameStateSetStoryFlag(0, 1);
    GameStateSetStoryValue(103, 1);
    for (uint32_t o : {3u, 40u}) {
        OfficerSetClan(o, clan);
        PersonSetRank(o, o == 3 ? 5 : 3);
        PersonSetAppeared(o, 1);
        PersonSetDead(o, 0);
        OfficerSetFactionLeader(o, o == 3 ? OFFICER_NONE : 3);
        OfficerSetSuperior(o, 0);
    }
    OfficerSetMissionKind(0, 28);
    OfficerSetMissionDaysLeft(0, 0xFFFF);
    PlayerStateSetMissionValue(0, 20);
    PlayerStateSetHealth(120);
    PersonSetIll(0, 1);
    PersonSetTreated(0, 0);
    GameStateSetChapter(1);
    const std::vector<uint8_t> start = WorldBytes();
    theMessageWindow.LoadSection(24);

    // The world menu: rice, horses, rumours, special work, the mission.
    AnswerRow(0);
    AnswerControl(257);
    AnswerControl(258);
    AnswerControl(256);
    AnswerCancel();
    AnswerRow(1);
    AnswerControl(257);
    AnswerCancel();
    AnswerRow(3);
    AnswerControl(513);
    AnswerControl(260);
    AnswerControl(513);
    AnswerCancel();
    AnswerRow(4);
    AnswerCancel();
    AnswerRow(5);
    AnswerCancel();
    AnswerCancel();
    StartTextLog();
    EXPECT_EQ(RunFacilityCommand(250), 0u);
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    char line[64];
    std::snprintf(line, sizeof line, "%4s %4u %4u", ProvinceGetName(province),
                  unsigned(RiceBuyingPrice(ProvinceGetRicePricePerThousand(province))),
                  unsigned(RiceSellingPrice(ProvinceGetRicePricePerThousand(province))));
    EXPECT_TRUE(Printed(line)) << line;
    EXPECT_TRUE(Printed("国名  行情"));
    EXPECT_TRUE(Printed("2／8"));
    EXPECT_TRUE(Printed("特产品"));
    EXPECT_TRUE(Printed("开始守备城池。"));
    EXPECT_TRUE(Printed("无期限"));
    EXPECT_EQ(WorldBytes(), start);

    // The people's menu: a person's page, the chart with faction 3's members
    // and a member's page, a subordinate's page.
    uint16_t known[PERSON_COUNT + 1];
    const uint32_t n = ListPersons(PQ_ACQUAINTED | PQ_ALLOW_DEAD, known);
    ASSERT_GT(n, 1u);
    AnswerRow(0);
    AnswerRow(0);
    AnswerControl(257);
    AnswerCancel();
    AnswerCancel();
    AnswerRow(1);
    AnswerRow(3);  // the display slot of person 3
    AnswerRow(1);  // his follower 40
    AnswerCancel();
    AnswerCancel();
    AnswerCancel();
    AnswerRow(2);
    AnswerRow(0);
    AnswerCancel();
    AnswerCancel();
    AnswerCancel();
    ClearMessageTranscript();
    StartTextLog();
    EXPECT_EQ(RunFacilityCommand(251), 0u);
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_TRUE(Printed("属下武将名"));
    EXPECT_TRUE(Printed(PersonGetFullName(40)));
    bool biography = false;
    for (const MessageTranscriptEntry& e : MessageTranscript()) biography |= e.section == 25;
    EXPECT_TRUE(biography);
    EXPECT_EQ(WorldBytes(), start);

    // The rice shop's survey opens the table (the price known already).
    AnswerCancel();
    StartTextLog();
    EXPECT_TRUE(SurveyRiceMarket(province));
    EXPECT_TRUE(Printed("行情表示买卖100石需要多少贯。"));
    EXPECT_EQ(WorldBytes(), start);

    // A medicine drunk from the carried items.
    uint16_t items[ITEM_COUNT + 1];
    const uint32_t carried = ListAllItems(IQ_IN_USE, items);
    uint32_t row = 0;
    while (row < carried && items[row] != fixture.medicine) ++row;
    ASSERT_LT(row, carried);
    const uint32_t count = ItemGetCount(fixture.medicine);
    const std::vector<uint8_t> beforeDrink = WorldBytes();
    AnswerRow(int(row));
    AnswerControl(kUseButtonId);
    AnswerYes();
    AnswerCancel();
    ShowCarriedItems();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_GT(PlayerStateGetHealth(), 120u);
    EXPECT_EQ(PersonIsTreated(0), 1u);
    EXPECT_EQ(ItemGetCount(fixture.medicine), count - 1);
    // Nothing else moved.
    PlayerStateSetHealth(120);
    PersonSetIll(0, 1);
    PersonSetTreated(0, 0);
    ItemSetCount(fixture.medicine, count);
    EXPECT_EQ(WorldBytes(), beforeDrink);
}

// Before any fixture: the generated worlds of both modes hold a castle that
// no clan owns, and a clan head who holds a castle besides his main one.
TEST_F(InfoTest, TheGeneratedWorldsHoldAnOwnerlessCastleAndACastleHeldByAHead) {
    std::string error;
    ASSERT_TRUE(datakit::WriteWorldFiles(".", &error)) << error;
    for (uint32_t mode = 0; mode < 2; ++mode) {
        ASSERT_TRUE(LoadScenarioWorld(mode).ok());
        uint32_t ownerless = 0;
        uint32_t heldByAHead = 0;
        for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
            if (HoldingGetKind(h) != HOLDING_CASTLE) continue;
            const uint32_t clan = HoldingGetOwnerClan(h);
            ownerless += clan == CLAN_NONE;
            if (clan == CLAN_NONE) {
                EXPECT_EQ(HoldingGetLord(h), PERSON_NONE) << h;
                continue;
            }
            const uint32_t head = ClanGetHead(clan);
            heldByAHead += HoldingGetLord(h) == head && OfficerGetResidence(head) != h;
        }
        EXPECT_GE(ownerless, 1u) << "mode " << mode;
        EXPECT_GE(heldByAHead, 1u) << "mode " << mode;
    }
}

}  // namespace
