// Sieges played by a scripted player commanding army 0, headless, from the
// generated saves: the weak fort whose garrison is caught in its yard,
// attacked from the map, stormed at its gate and encircled, the map then
// giving the fort to his clan; and the floodable castle drowned by his
// flood works.
// What he was shown is read from the transcript, what the world became
// through the accessors.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "battle/battle_end_checks.h"
#include "battle/battle_grid.h"
#include "battle/battle_map.h"
#include "battle/battle_prepare.h"
#include "battle/battle_records.h"
#include "battle/battle_scene.h"
#include "battle/battle_services.h"
#include "battle/battle_settlement.h"
#include "battle/battle_speaker.h"
#include "battle/headless_presenter.h"
#include "battle/screen_presenter.h"
#include "battle/siege_day.h"
#include "battle/siege_orders.h"
#include "engine/random.h"
#include "platform/headless.h"
#include "shell/dialog_script.h"
#include "shell/message_transcript.h"
#include "simulation/map_machine.h"
#include "simulation/map_screen.h"
#include "tests/battle/battle_fixture.h"
#include "tests/battle/battle_screen_fixture.h"
#include "tests/shell/message_fixture.h"
#include "tests/simulation/generated_world.h"
#include "tests/world/generated_saves.h"
#include "tools/datakit/battle_maps.h"
#include "tools/datakit/fixtures/battle_saves.h"
#include "tools/datakit/fixtures/keep_saves.h"
#include "world/army.h"
#include "world/clan.h"
#include "world/holding.h"
#include "world/officer.h"

namespace {

// The player as the tests script him: in every menu the first of the rows
// he was told to choose that it offers, yes to every question, and his unit
// left to follow its order, but for one daytime turn from commandDay on when
// he clicks it. At his unit's first turn the cells of the units are noted;
// at each change of the castle's stage what it became.
class SiegePlayer : public HeadlessPresenter {
public:
    explicit SiegePlayer(std::vector<std::string> choices, uint32_t commandDay = kNotYet)
        : choices_(std::move(choices)), commandDay_(commandDay) {}

    int PopupMenu(int x, int y, uint32_t count, const char* const* labels, uint32_t framed, uint32_t lastIsCancel,
                  int fallback) override {
        int answer = fallback;
        for (auto c = choices_.rbegin(); c != choices_.rend(); ++c)
            if (const int row = MenuRowOf(count, labels, *c); row >= 0) answer = row;
        return HeadlessPresenter::PopupMenu(x, y, count, labels, framed, lastIsCancel, answer);
    }
    int AskYesNo(int fallback) override { return HeadlessPresenter::AskYesNo(fallback == 0 ? 1 : fallback); }
    int BlinkTurn(uint32_t unit, int fallback) override {
        if (turns.empty())
            for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u) firstTurnCells.push_back(BattleUnitGetCell(u));
        turns.push_back(unit);
        if (BattleGetDay() >= commandDay_ && !BattleIsNight()) {
            commandDay_ = kNotYet;
            fallback = 1;
        }
        return HeadlessPresenter::BlinkTurn(unit, fallback);
    }

    // A stage change: the stage's map record and picture are loaded.
    void ReloadMapGraphics() override {
        HeadlessPresenter::ReloadMapGraphics();
        stages.push_back({BattleMapGetStage(), BattleSideGetFunds(0), BattleGetSiegeProgress(),
                          theBattleMap.terrain[0] == TERRAIN_MOAT ? 1u : 0u, Transcript().size()});
    }
    void RebuildScene() override {
        HeadlessPresenter::RebuildScene();
        if (!stages.empty() && stages.back().encirclement == kNotYet)
            stages.back().encirclement = SiegeEncirclementState();
    }

    static constexpr uint32_t kNotYet = 255;
    struct Stage {
        uint32_t stage, funds, progress, cornerFlooded;
        size_t line;  // of the transcript, when it changed
        uint32_t encirclement = kNotYet;
    };
    std::vector<uint32_t> turns;
    std::vector<BattleCell> firstTurnCells;
    std::vector<Stage> stages;

private:
    std::vector<std::string> choices_;
    uint32_t commandDay_;
};

// The index of the first transcript line that starts with prefix; npos when none.
size_t Find(const std::vector<std::string>& t, const std::string& prefix, size_t from = 0) {
    for (size_t i = from; i < t.size(); ++i)
        if (t[i].rfind(prefix, 0) == 0) return i;
    return std::string::npos;
}

// The message window up for the map's questions (scripted answers), the
// generated battle map file, the world put back after the test.
class SiegePlayTest : public MessageTest {
protected:
    void SetUp() override {
        for (const generated_world::Table& t : generated_world::kTables)
            saved_.emplace_back(t.bytes().begin(), t.bytes().end());
        savedGame_.assign(GameStateBytes().begin(), GameStateBytes().end());
        MessageTest::SetUp();
        WriteFile("WATR.DAT", datakit::BuildBattleMapFile());
        theMessageWindow.LoadSection(22);
        dialog_script::Start();
        BattleClearRecords();
        savedPass_ = GetMapDayPass();
        SetMapDayPass({nullptr, nullptr, nullptr, nullptr, nullptr});
    }
    void TearDown() override {
        SetMapDayPass(savedPass_);
        theMapState = MapState{};
        MapClearSavedMode();
        BattleSetPresenter(nullptr);
        BattleClearRecords();
        MessageTest::TearDown();
        for (size_t i = 0; i < std::size(generated_world::kTables); ++i)
            std::memcpy(generated_world::kTables[i].bytes().data(), saved_[i].data(), saved_[i].size());
        std::memcpy(GameStateBytes().data(), savedGame_.data(), savedGame_.size());
    }

    // The battle scene run to its end with the player's script.
    static void RunBattle(HeadlessPresenter& player) {
        BattleSetPresenter(&player);
        SceneBattle();
    }

    // The map's pop-up over a holding's cell.
    static std::string Hover(uint32_t h) {
        char text[256];
        const uint32_t x = HoldingGetMapX(h), y = HoldingGetMapY(h);
        MapHoverText(x, y, h, kMapNone, 0, text, sizeof text);  // no army there
        return text;
    }

    MapDayPass savedPass_{};
    std::vector<std::vector<uint8_t>> saved_;
    std::vector<uint8_t> savedGame_;
};

// The player on the map beside the weak fort he is ordered to take, 3,000
// men against its 350: he attacks it, the map hands the siege to the
// battle, he chooses "重点攻击城" and his army takes its posts, the vanguard
// climbing at the gate; on the fourth day he clicks his unit and changes
// the policy to "包围，进行持久战", and his army encircles the fort. The fort
// falls long before the time-out, and back on the map it is his clan's.
TEST_F(SiegePlayTest, ArmyZeroBesiegesTheWeakFortAndTheMapGivesItTheFort) {
    const uint32_t fort = datakit::kKeepSaveFort;
    ASSERT_TRUE(generated_world::Load(0));  // the country's map under the save
    InstallSaveImage(datakit::KeepSaveImage(datakit::KeepSave::kMap));
    const uint32_t clan = OfficerGetClan(0), owner = HoldingGetOwnerClan(fort);
    ASSERT_NE(owner, clan);
    ASSERT_EQ(GameStateGetScene(), uint32_t(SCENE_MAP));
    ASSERT_EQ(OfficerGetMissionTarget(0), fort) << "his order names the fort";
    EXPECT_NE(Hover(fort).find(std::string("（") + ClanGetName(owner) + "）"), std::string::npos);

    // The map: his attack on the fort, the blink, the hand-over to the battle.
    theMapState = MapState{};
    MapClearSavedMode();
    ClearMessageTranscript();
    dialog_script::AnswerYes();
    MapHoldingAction(fort);
    ASSERT_EQ(MessageTranscript().size(), 1u);
    EXPECT_EQ(MessageTranscript()[0].number, 30u) << "his lord's order: attack it?";
    for (int i = 0; i < 20 && GameStateGetScene() == SCENE_MAP; ++i) MapMachineTick();
    ASSERT_EQ(GameStateGetScene(), uint32_t(SCENE_BATTLE));
    ASSERT_EQ(SavedMapMode, uint32_t(MAP_SIEGE_DONE));
    EXPECT_EQ(HoldingIsInBattle(fort), 1u);

    constexpr uint32_t kCommandDay = 3;
    SiegePlayer player({"重点攻击城", "对军队的命令", "包围，进行持久战", "改变方针"}, kCommandDay);
    RunBattle(player);
    ASSERT_TRUE(BattleIsSiege());
    EXPECT_EQ(BattleMapGetSet(), datakit::kYardStartSet);
    EXPECT_EQ(BattlePlayerRole(0), 0u);
    const std::vector<std::string>& t = player.Transcript();
    // The first morning: the garrison is not all on its keep, so the
    // besiegers' menu offers the fight outside and the focused attack.
    const size_t menu = Find(t, "menu 进行城外战 重点攻击城 撤退 观察战况 -> 1");
    ASSERT_NE(menu, std::string::npos);
    EXPECT_EQ(t[menu - 1], "narrate 1031");
    EXPECT_EQ(t[menu + 1], "narrate 1033");
    EXPECT_EQ(t[menu + 2], "yes/no -> 1");
    EXPECT_NE(Find(t, "say 1036", menu), std::string::npos);
    // The garrison started in the yard, off the keep.
    ASSERT_FALSE(player.firstTurnCells.empty());
    EXPECT_TRUE(BattleCellIsCastle(player.firstTurnCells[BATTLE_SIDE_UNITS]));
    // The vanguard climbs at the gate from the first day.
    const size_t climb = Find(t, "anim assault 1 ");
    ASSERT_NE(climb, std::string::npos) << "no climb at the gate";
    // His click on the fourth day: the policy changed by his word (1629),
    // the castle encircled (1358: his army the stronger).
    const size_t changed = Find(t, "say 1629", climb);
    ASSERT_NE(changed, std::string::npos);
    EXPECT_NE(Find(t, "narrate 1358", changed), std::string::npos);
    EXPECT_EQ(BattleSideGetPolicy(0), uint32_t(SIEGE_POLICY_ENCIRCLE));
    // Every besieger but the vanguard before the gate and his commander
    // beside it left its start for its post; the encirclement's points held.
    for (uint32_t u = 2; u < BATTLE_SIDE_UNITS; ++u) {
        EXPECT_FALSE(BattleUnitGetCell(u) == BattleMapAttackerPoint(u)) << "unit " << u << " stood still";
    }
    for (uint32_t p = 0; p < BATTLE_POINTS; ++p)
        if (BattleCellValid(BattleMapEnclosePoint(p))) {
            EXPECT_GE(BattleUnitAtCell(BattleMapEnclosePoint(p)), 0) << "point " << p;
        }

    // The fort fell: its commander lost with the gate stormed and the fort encircled.
    const uint32_t result = BattleGetResult();
    EXPECT_TRUE(result == BATTLE_DEFENDER_CHIEF_LOST || result == BATTLE_KEEP_TAKEN) << result;
    EXPECT_LT(BattleGetDay(), 60u);
    EXPECT_EQ(BattleWinnerSide(), 0u);
    EXPECT_EQ(ArmyGetEngagement(0), 1u);
    EXPECT_LT(HoldingGetSoldiers(fort), datakit::kKeepSaveGarrison);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_MAP));

    // Back on the map: the siege settled, the fort his clan's.
    MapRestoreSavedMode();
    MapMachineTick();
    EXPECT_EQ(HoldingGetOwnerClan(fort), clan);
    EXPECT_EQ(HoldingIsInBattle(fort), 0u);
    EXPECT_EQ(ArmyGetPhase(0), 0u);
    EXPECT_EQ(HoldingGetIntelTimer(fort), 3u);
    // The map's pop-up over the fort names his clan, the battle over.
    const std::string shown = Hover(fort);
    EXPECT_NE(shown.find(std::string("（") + ClanGetName(clan) + "）"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("战斗中"), std::string::npos) << shown;
}

// The player besieges the floodable castle, its garrison keeping to its
// keep: he chooses "进行水攻" (5,000 of the war funds) and directs the works
// himself; they advance three stages with his words, the water rises by the
// weather to the fifth, and the castle is flooded.
TEST_F(SiegePlayTest, TheFloodWorksDrownTheCastleStageByStage) {
    ASSERT_TRUE(generated_world::Load(0));
    InstallSaveImage(datakit::KeepSaveImage(datakit::KeepSave::kFlood));
    const uint32_t funds = ArmyGetFunds(0);
    ASSERT_GE(funds, 5000u);
    SiegePlayer player({"进行水攻", "在城的周围观察"});
    RunBattle(player);
    const std::vector<std::string>& t = player.Transcript();
    const uint32_t set = BattleMapGetSet();
    EXPECT_NE(std::find(std::begin(datakit::kFloodSets), std::end(datakit::kFloodSets), set),
              std::end(datakit::kFloodSets));
    // The first morning: every garrison unit on its keep, the player ready
    // to direct the works (1038), the works chosen and paid once.
    const size_t menu = Find(t, "menu 全力攻城 包围，进行持久战 进行水攻 观察战况 -> 2");
    ASSERT_NE(menu, std::string::npos);
    const size_t ready = Find(t, "say 1038");
    ASSERT_NE(ready, std::string::npos);
    EXPECT_EQ(t[ready - 1].rfind("speaker 0 ", 0), 0u) << "the player speaks";
    EXPECT_LT(ready, menu);
    EXPECT_EQ(t[menu + 1], "narrate 1043");
    EXPECT_NE(Find(t, "say 1048", menu), std::string::npos);
    EXPECT_TRUE(BattleHasFlags(BATTLE_FLAG_FLOOD_WORKS));
    // Stage by stage, each change loading its record and picture.
    ASSERT_GE(player.stages.size(), 5u) << "the castle never flooded; result " << BattleGetResult();
    for (uint32_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const SiegePlayer::Stage& s = player.stages[i];
        EXPECT_EQ(s.stage, i + 1);
        EXPECT_EQ(s.progress, 1u) << "the progress starts again";
        EXPECT_EQ(t[s.line - 1], "graphics map " + std::to_string(set + i + 1));
        EXPECT_EQ(s.funds + 5000, funds) << "the works paid for once, on the first morning";
    }
    // The works' three stages, each told by the besiegers' general in chief.
    for (uint32_t i = 0; i < 3; ++i) {
        const size_t said = Find(t, "say " + std::to_string(1454 + i), player.stages[i].line);
        EXPECT_NE(said, std::string::npos) << 1454 + i;
        EXPECT_LT(said, player.stages[i + 1].line);
    }
    // The water risen (1352), the castle flooded (1353 by its commander, 1354 by the besiegers').
    const size_t risen = Find(t, "say 1352", player.stages[3].line);
    const size_t drowned = Find(t, "say 1353", player.stages[4].line);
    ASSERT_NE(risen, std::string::npos);
    ASSERT_NE(drowned, std::string::npos);
    EXPECT_LT(risen, player.stages[4].line);
    EXPECT_NE(Find(t, "say 1354", drowned), std::string::npos);
    EXPECT_EQ(player.stages[4].encirclement, uint32_t(SIEGE_FLOODED));
    EXPECT_EQ(player.stages[2].encirclement, uint32_t(SIEGE_OPEN)) << "the flood begun, the castle open";
    // The war funds in the world after the siege: the works' cost gone.
    EXPECT_EQ(ArmyGetFunds(0), funds - 5000);
}

// The flood works' stage change on the battle screen: the stage's picture
// replaces the castle's, the works standing at their points, and the
// general's words are shown.
class SiegeScreenPlayTest : public BattleScreenTest {
protected:
    void SetUp() override {
        BattleScreenTest::SetUp();
        InitMessages();
        BattleStartTextLog();
        ClearMessageTranscript();
    }
    void TearDown() override {
        BattleNarrationClose();
        BattleSetPresenter(nullptr);
        BattleScreenTest::TearDown();
    }
    // The captured picture over a box.
    static std::vector<uint8_t> Shown(int x, int y, int w, int h) {
        const platform::headless::Frame& f = platform::headless::LastFrame();
        std::vector<uint8_t> out;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) out.push_back(f.pixels[size_t(j) * size_t(f.width) + size_t(i)]);
        return out;
    }
    // The same box of a map picture of the battle graphics file.
    static std::vector<uint8_t> Picture(uint32_t slot, int x, int y, int w, int h) {
        constexpr size_t kSlotBytes = 768 + 640 * 480, kMapSlotsAt = 3329792;
        const uint8_t* pixels = GraphicsFile().data() + kMapSlotsAt + slot * kSlotBytes + 768;
        std::vector<uint8_t> out;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) out.push_back(pixels[size_t(j) * 640 + size_t(i)]);
        return out;
    }
};

TEST_F(SiegeScreenPlayTest, TheWorksFirstStageBringsItsPictureAndTheGeneralsWords) {
    LoadWorld(0);
    InstallSaveImage(datakit::KeepSaveImage(datakit::KeepSave::kFlood));
    // The siege prepared, the works chosen; unit 1 at the first works point
    // with one point of progress to go.
    HeadlessPresenter quiet;
    BattleSetPresenter(&quiet);
    BattleClearRecords();
    BattleSetUp();
    BattlePrepare();
    const uint32_t set = BattleMapGetSet();
    ASSERT_EQ(set, 8u);
    SiegeApplyAttackerPolicy(SIEGE_POLICY_FLOOD, 0);
    const uint32_t unit = 1;
    BattleUnitSetCell(unit, BattleMapFloodPoint(0));
    BattleSetSiegeProgress(99);
    theScreenPresenter.LoadGraphics();
    InstallBattleScreen();
    BattleGetPresenter().OpenScreenWindow();
    BattleGetPresenter().RebuildScene();
    Drain();
    // Around the second works point, (6, 0), drawn about (560, 216): the
    // pixels where the first stage's picture differs from the castle's.
    const int x = 536, y = 200, w = 48, h = 22;
    const std::vector<uint8_t> castle = Picture(set, x, y, w, h), works = Picture(set + 1, x, y, w, h);
    // Of those pixels, how many the captured picture shows as in `picture`.
    auto shownAs = [&](const std::vector<uint8_t>& picture) {
        const std::vector<uint8_t> shown = Shown(x, y, w, h);
        size_t differ = 0, same = 0;
        for (size_t i = 0; i < shown.size(); ++i)
            if (castle[i] != works[i]) {
                ++differ;
                same += shown[i] == picture[i];
            }
        return differ == 0 ? 0.0 : double(same) / double(differ);
    };
    ASSERT_GT(
        std::count_if(castle.begin(), castle.end(), [&, i = size_t(0)](uint8_t c) mutable { return c != works[i++]; }),
        100);
    EXPECT_GT(shownAs(castle), 0.9) << "the castle before the works";
    Script("wait 3000\nkey 13\nwait 1500\nkey 13\nwait 1500\nkey 13\n");
    SiegeFloodWorkStep(unit);
    Drain();
    EXPECT_EQ(BattleMapGetStage(), 1u);
    EXPECT_EQ(BattleGetSiegeProgress(), 1u);
    EXPECT_GT(shownAs(works), 0.9) << "the first stage's picture, the works standing";
    std::vector<uint32_t> said;
    for (const MessageTranscriptEntry& e : MessageTranscript()) said.push_back(e.number);
    EXPECT_NE(std::find(said.begin(), said.end(), 1454u), said.end());
}

// The weak fort on the battle screen after its besiegers encircled it:
// the units drawn at the posts they walked to, the cells they started on
// showing the bare map.
TEST_F(SiegeScreenPlayTest, TheBesiegersAreSeenAtTheirPostsAroundTheFort) {
    LoadWorld(0);
    InstallSaveImage(datakit::KeepSaveImage(datakit::KeepSave::kSiege));
    HeadlessPresenter quiet;
    BattleSetPresenter(&quiet);
    BattleClearRecords();
    BattleSetUp();
    BattlePrepare();
    const uint32_t set = BattleMapGetSet();
    ASSERT_EQ(set, datakit::kYardStartSet);
    SiegeGarrisonAi();
    SiegeApplyAttackerPolicy(SIEGE_POLICY_ENCIRCLE, 0);
    BattleSetPhase(BATTLE_PHASE_DAY);
    for (uint32_t day = 0; day < 30 && !BattleIsDecided() && !SiegeEncirclementIs(SIEGE_ENCIRCLED); ++day) {
        SiegeMorning();
        BattleSetDayPart(DAY_PART_FIRST);
        SiegeDaytime();
    }
    ASSERT_FALSE(BattleIsDecided()) << BattleGetResult();
    ASSERT_TRUE(SiegeEncirclementIs(SIEGE_ENCIRCLED)) << "never encircled";
    theScreenPresenter.LoadGraphics();
    InstallBattleScreen();
    BattleGetPresenter().OpenScreenWindow();
    BattleGetPresenter().RebuildScene();
    Drain();
    // The share of a cell's pixels, about its point, that the capture shows
    // otherwise than the map's picture.
    auto covered = [&](BattleCell cell) {
        const BattleCell p = BattleCellToScreen(cell);
        const int x = p.x - 8, y = p.y - 16, w = 16, h = 16;
        const std::vector<uint8_t> shown = Shown(x, y, w, h), bare = Picture(set, x, y, w, h);
        size_t differ = 0;
        for (size_t i = 0; i < shown.size(); ++i) differ += shown[i] != bare[i];
        return double(differ) / double(shown.size());
    };
    // Units 2 and 3 hold the far corners of the walled fort, drawn there;
    // where unit 2 started, and the far side between them, the bare map.
    for (uint32_t u : {2u, 3u}) {
        SCOPED_TRACE(u);
        EXPECT_EQ(BattleUnitGetCell(u), BattleUnitGetTarget(u)) << "at its post";
        EXPECT_EQ(BattleUnitGetCell(u), BattleMapEnclosePoint(u - 1));
        EXPECT_GT(covered(BattleUnitGetCell(u)), 0.4) << "drawn at its post";
    }
    EXPECT_LT(covered(BattleMapAttackerPoint(2)), 0.05) << "its start left bare";
    EXPECT_LT(covered(BattleCellAt(3, 6)), 0.05);
}

}  // namespace
