// Sieges played from the garrison's side by a scripted player on the
// generated data set, through the scene table: his castle besieged, he sets
// a trap that the first climber springs, feasts by night and repairs what
// the assaults broke; and an enemy army that turns a work period in his
// castle town into a siege, which he defends until the game is back in the
// town hub. What he saw is read from the battle's transcript and the texts
// drawn, what the world became from the tables.
#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/scene_table.h"
#include "battle/battle_prepare.h"
#include "battle/battle_settlement.h"
#include "battle/sortie_choice_window.h"
#include "engine/helpers.h"
#include "engine/palette.h"
#include "engine/surface.h"
#include "lord/work_assign_window.h"
#include "lord/work_rules.h"
#include "tests/battle/battle_fixture.h"
#include "tests/town/hub_fixture.h"
#include "tests/world/generated_saves.h"
#include "tools/datakit/fixtures/battle_saves.h"
#include "tools/datakit/fixtures/town_siege_saves.h"
#include "world/clan.h"
#include "world/mission_kind.h"
#include "world/queries.h"

namespace {

constexpr uint32_t kGarrison = 1;
constexpr uint32_t kTrapFlag = 8;

// The player commanding a garrison as the tests script him: the first-day
// policy by its text, the generals taken along in the sortie, and his army
// commands in order, each on his unit's first turn of its part of the day
// once it is due: the menu rows by their texts and the general picked. His
// other turns follow the unit's order; every question gets its yes.
class GarrisonPlayer : public HeadlessPresenter {
public:
    struct Command {
        bool night;
        std::vector<std::string> rows;
        uint32_t general;
        std::function<bool()> due;
    };
    // The state of the battle when a message was said.
    struct Moment {
        uint32_t message, day, defence, flags, funds, morale;
        int32_t number;
        uint32_t soldiers[BATTLE_UNIT_COUNT];
    };

    std::string policy = "守城迎击";
    std::vector<uint32_t> takeAlong;
    std::deque<Command> commands;
    std::vector<Moment> moments;
    uint32_t trapped = 0;  // the soldiers of the unit the trap caught, as it sprang

    // The first moment of a message, or null.
    const Moment* At(uint32_t message) const {
        for (const Moment& m : moments)
            if (m.message == message) return &m;
        return nullptr;
    }
    // The menus shown, their rows joined by blanks.
    std::vector<std::string> Menus() const {
        std::vector<std::string> out;
        for (const std::string& l : Transcript())
            if (l.rfind("menu ", 0) == 0) out.push_back(l.substr(5, l.rfind(" -> ") - 5));
        return out;
    }

    void ChooseSortie(uint32_t count, const uint32_t* candidates, uint32_t* chosen) override {
        std::deque<int> rows;
        for (uint32_t o : takeAlong)
            for (uint32_t r = 0; r < count; ++r)
                if (candidates[r] == o) rows.push_back(int(r));
        ChooseSortieByPicks(count, candidates, [&] {
            const int r = rows.empty() ? -1 : rows.front();
            if (!rows.empty()) rows.pop_front();
            return r;
        });
        std::copy(theSideMuster.sortie, theSideMuster.sortie + BATTLE_SIDE_UNITS, chosen);
    }
    int BlinkTurn(uint32_t unit, int) override {
        current_.reset();
        next_ = 0;
        missed_ = false;
        if (!commands.empty() && commands.front().night == (BattleIsNight() != 0) &&
            (!commands.front().due || commands.front().due())) {
            current_ = commands.front();
            commands.pop_front();
        }
        return HeadlessPresenter::BlinkTurn(unit, current_ ? 1 : 0);
    }
    int PopupMenu(int x, int y, uint32_t count, const char* const* labels, uint32_t framed, uint32_t lastIsCancel,
                  int fallback) override {
        auto row = [&](const std::string& text) { return MenuRowOf(count, labels, text); };
        const std::string first = labels[0];
        int answer = fallback;
        if (!chosePolicy_ && first == "在城外迎击") {
            chosePolicy_ = true;
            answer = row(policy);
        } else if (first == "对军队的命令") {
            answer = current_ && !missed_ ? 0 : 3;  // the army, or the turn ends
        } else if (current_ && next_ < current_->rows.size()) {
            const int r = row(current_->rows[next_]);
            missed_ = r < 0;
            if (r >= 0) answer = r, ++next_;
        }
        return HeadlessPresenter::PopupMenu(x, y, count, labels, framed, lastIsCancel, answer);
    }
    int PickUnit(uint32_t count, const uint32_t* units, uint32_t columns, uint32_t cancellable, int fallback) override {
        int answer = fallback;
        for (uint32_t i = 0; i < count && current_; ++i)
            if (BattleUnitGetGeneral(units[i]) == current_->general) answer = int(units[i]);
        return HeadlessPresenter::PickUnit(count, units, columns, cancellable, answer);
    }
    void SetNumberSlot(uint32_t slot, int32_t value) override {
        HeadlessPresenter::SetNumberSlot(slot, value);
        number_ = value;
    }
    void NarrationSay(uint32_t message) override {
        HeadlessPresenter::NarrationSay(message);
        Note(message);
    }
    void AnimTrap(uint32_t unit) override {
        HeadlessPresenter::AnimTrap(unit);
        trapped = BattleUnitGetSoldiers(unit);
    }
    void SpeakerSay(uint32_t message) override {
        HeadlessPresenter::SpeakerSay(message);
        Note(message);
    }
    void SpeakerSayAs(uint32_t person, uint32_t message) override {
        HeadlessPresenter::SpeakerSayAs(person, message);
        Note(message);
    }

private:
    void Note(uint32_t message) {
        Moment m{message,
                 BattleGetDay(),
                 BattleGetCastleDefence(),
                 BattleGetFlags(),
                 BattleSideGetFunds(kGarrison),
                 0,
                 number_,
                 {}};
        for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u) {
            m.soldiers[u] = BattleUnitGetSoldiers(u);
            if (u >= BATTLE_SIDE_UNITS && BattleUnitIsActive(u)) m.morale += BattleUnitGetMorale(u);
        }
        moments.push_back(m);
    }

    std::optional<Command> current_;
    size_t next_ = 0;
    bool missed_ = false, chosePolicy_ = false;
    int32_t number_ = 0;
};

bool DefenceBroken() { return BattleGetCastleDefence() < BattleCastleDefenceCap(); }

// The garrison's officers the player can take along: a repairer and a
// setter of traps (fortification 1 and scheming 2).
struct Generals {
    uint32_t repairer = BATTLE_NO_ID, setter = BATTLE_NO_ID;
};
Generals GarrisonGenerals(uint32_t castle) {
    uint16_t list[OFFICER_COUNT + 1];
    const uint32_t count =
        QueryOfficers(QUERY_PICK_HIGHEST, HoldingGetOwnerClan(castle), castle, SortieCandidateScore, list);
    Generals g;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t o = list[i];
        if (o == 0 || OfficerGetFortificationSkill(o) == 0) continue;
        if (OfficerGetSchemingSkill(o) >= 2 && g.setter == BATTLE_NO_ID)
            g.setter = o;
        else if (g.repairer == BATTLE_NO_ID)
            g.repairer = o;
    }
    return g;
}

class DefendedCastlePlayTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        BattleSetPresenter(&player_);
    }
    GarrisonPlayer player_;
};

// The player's castle besieged: 守城迎击 on the first morning, a trap set by
// its general that day, a feast that night, and a repair once the assaults
// at the gate have broken the walls; the first climber springs the trap, and
// the end is written back as the battle went.
TEST_F(DefendedCastlePlayTest, TheTrapCatchesTheFirstClimberAndTheRepairMendsTheWalls) {
    InstallSaveImage(datakit::BattleSaveImage(datakit::BattleSave::kDefend));
    const uint32_t castle = GameStateGetCurrentTown(), clan = OfficerGetClan(0);
    const Generals g = GarrisonGenerals(castle);
    ASSERT_NE(g.repairer, BATTLE_NO_ID);
    ASSERT_NE(g.setter, BATTLE_NO_ID);
    player_.takeAlong = {g.repairer, g.setter};
    player_.commands = {{false, {"在城中设置机关", "陷阱"}, g.setter, nullptr},
                        {true, {"提高士兵的士气", "举行酒宴"}, 0, nullptr},
                        {false, {"指示修补城池"}, g.repairer, DefenceBroken}};
    const uint32_t cap = HoldingGetDefence(castle);
    ASSERT_EQ(GameStateGetScene(), uint32_t(SCENE_BATTLE));
    SceneTable[SCENE_BATTLE]();
    EXPECT_TRUE(player_.commands.empty()) << "every command was given";
    const std::vector<std::string> menus = player_.Menus();
    ASSERT_FALSE(menus.empty());
    EXPECT_EQ(menus.front(), "在城外迎击 在城外加强防守 守城迎击 观察战况");
    const auto shown = [&](const std::string& menu) { return std::count(menus.begin(), menus.end(), menu); };

    // The trap: its general's word, the menu of devices, the funds it cost.
    EXPECT_EQ(shown("落石 潜回 陷阱 取消"), 1);
    const GarrisonPlayer::Moment* asked = player_.At(1168);
    const GarrisonPlayer::Moment* set = player_.At(1187);
    ASSERT_NE(asked, nullptr);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->day, 0u);
    EXPECT_EQ(asked->flags & kTrapFlag, 0u);
    EXPECT_EQ(set->flags & kTrapFlag, kTrapFlag);
    const uint32_t s = OfficerGetSchemingSkill(g.setter) + OfficerGetFortificationSkill(g.setter);
    EXPECT_EQ(asked->funds - set->funds, 100 - 4 * s);

    // The night's feast: max(100, soldiers / 40) out of the war funds, the
    // garrison's spirits up.
    const GarrisonPlayer::Moment* feast = player_.At(1104);
    const GarrisonPlayer::Moment* feasted = player_.At(1126);
    ASSERT_NE(feast, nullptr);
    ASSERT_NE(feasted, nullptr);
    EXPECT_EQ(feast->number, 100);
    EXPECT_EQ(feast->funds - feasted->funds, 100u);
    EXPECT_GT(feasted->morale, feast->morale);
    EXPECT_EQ(shown("激励士兵 分发军粮 举行酒宴 取\xA1\x40消"), 1);

    // The first climber at the gate springs the trap and loses
    // g + (100 − training) × g / 100 soldiers, g = √(4 × soldiers); the
    // next climbers find no trap and assault the keep.
    const auto& t = player_.Transcript();
    const auto trap =
        std::find_if(t.begin(), t.end(), [](const std::string& l) { return l.rfind("anim trap ", 0) == 0; });
    ASSERT_NE(trap, t.end());
    EXPECT_EQ(player_.Count("anim trap "), 1u);
    const uint32_t climber = uint32_t(std::stoul(trap->substr(10)));
    EXPECT_LT(climber, 5u);
    const auto assault =
        std::find_if(t.begin(), t.end(), [](const std::string& l) { return l.rfind("anim assault ", 0) == 0; });
    EXPECT_LT(trap, assault) << "the trap before any assault";
    const GarrisonPlayer::Moment* sprung = player_.At(1347);
    if (sprung == nullptr) sprung = player_.At(1345);
    ASSERT_NE(sprung, nullptr) << "not seen through";
    const GarrisonPlayer::Moment* after = nullptr;
    for (const GarrisonPlayer::Moment& m : player_.moments)
        if (&m > sprung && m.message != 1348 && m.message != 1346) {
            after = &m;
            break;
        }
    ASSERT_NE(after, nullptr);
    const uint32_t before = sprung->soldiers[climber], root = IntSqrt(4 * before);
    const uint32_t loss = root + (100 - BattleSideGetTraining(0)) * root / 100;
    EXPECT_EQ(player_.trapped, before - std::min(before, loss));
    EXPECT_EQ(after->flags & kTrapFlag, 0u) << "the trap is used up";

    // The repair once the walls were broken: defence + r (9 / (scale + 1) +
    // the general's fortification above the scale, at most the cap), the
    // gain shown, 300 − fortification × (6 to 10) − (0 to 3) kan.
    const GarrisonPlayer::Moment* repair = player_.At(1148);
    const GarrisonPlayer::Moment* repaired = player_.At(1154);
    ASSERT_NE(repair, nullptr);
    ASSERT_NE(repaired, nullptr);
    const uint32_t scale = HoldingGetScale(castle), skill = OfficerGetFortificationSkill(g.repairer);
    const uint32_t r = std::max(1u, 9 / (scale + 1) + (skill > scale ? skill - scale : 0));
    EXPECT_LT(repair->defence, cap);
    EXPECT_EQ(repaired->defence, std::min(repair->defence + r, cap));
    EXPECT_EQ(repaired->number, int32_t(repaired->defence - repair->defence));
    const uint32_t cost = repair->funds - repaired->funds;
    EXPECT_GE(cost, 300 - skill * 10 - 3);
    EXPECT_LE(cost, 300 - skill * 6);
    EXPECT_EQ(shown("改变方针 提高士兵的士气 指示修补城池 在城中设置机关 观察战况 取消"), 1);

    // The end as the settlement wrote it: the besiegers marked by the side
    // that lost, the castle the clan's while the garrison held.
    const uint32_t result = BattleGetResult();
    const bool held = BattleLoserSide() == 0;
    EXPECT_EQ(ArmyGetEngagement(datakit::kBattleSaveEnemyArmy), held ? 3u : 1u) << result;
    if (held) {
        EXPECT_EQ(HoldingGetOwnerClan(castle), clan);
    }
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));
}

class TownSiegePlayTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        BattleSetPresenter(&player_);
    }
    void TearDown() override {
        BattleSetPresenter(nullptr);
        BattleClearRecords();
        HubTest::TearDown();
    }
    // Yes to the work, the player and a retainer at it, decided.
    static void TakeTheWork() {
        dialog_script::AnswerYes();
        for (int r = 0; r < 2; ++r) {
            dialog_script::AnswerRow(r);
            dialog_script::AnswerRow(0);
        }
        dialog_script::AnswerControl(kWorkDecideButtonId);
        dialog_script::AnswerYes();
    }
    GarrisonPlayer player_;
};

// Farming in the castle town he keeps, the player hears of the enemy army
// at the gate; he commands the garrison: 守城迎击 on the first morning, his
// men encouraged on the first day and feasted that night, and the siege
// ends with the besiegers beaten. The game is back in the town hub, work
// offered again, the castle still his clan's, its soldiers what the siege
// left, the army gone from the map.
TEST_F(TownSiegePlayTest, ASiegeMetInTheTownIsDefendedAndEndsInTheTownHub) {
    InstallSaveImage(datakit::TownSiegeSaveImage(0));
    const uint32_t town = GameStateGetCurrentTown(), clan = OfficerGetClan(0);
    const uint32_t army = datakit::kTownSiegeArmySlot;
    ASSERT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));
    ASSERT_EQ(HoldingGetDeputy(town), 0u);
    player_.commands = {{false, {"提高士兵的士气", "激励士兵"}, 0, nullptr},
                        {true, {"提高士兵的士气", "举行酒宴"}, 0, nullptr}};
    // After the siege no to the work offered again, and out of the town.
    TakeTheWork();
    std::vector<uint32_t> scenes;
    for (int guard = 0; guard < 8 && GameStateGetScene() != SCENE_MAP; ++guard) {
        const uint32_t scene = GameStateGetScene();
        scenes.push_back(scene);
        if (scene == SCENE_TOWN && scenes.size() > 1) {
            // Back from the siege: the hub's picture from here on.
            StartTextLog();
            ClearMessageTranscript();
            dialog_script::AnswerNo();
            dialog_script::AnswerRow(TOWN_VIEW_LEAVE_BUTTON);
        }
        SceneTable[scene]();
    }
    scenes.push_back(GameStateGetScene());
    EXPECT_EQ(scenes, (std::vector<uint32_t>{SCENE_TOWN, SCENE_BATTLE, SCENE_TOWN, SCENE_MAP}));
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_TRUE(player_.commands.empty()) << "every command was given";

    // The garrison's menus were his: the first morning's, his day's and
    // the army's by day and by night.
    const std::vector<std::string> menus = player_.Menus();
    ASSERT_GE(menus.size(), 5u);
    // The head's seat has castles of the clan beside it to withdraw to.
    EXPECT_EQ(menus[0], "在城外迎击 在城外加强防守 守城迎击 撤退 观察战况");
    EXPECT_EQ(menus[1], "对军队的命令 对自部队命令 观察战况 取消");
    EXPECT_EQ(menus[2].rfind("改变方针 提高士兵的士气", 0), 0u) << menus[2];
    EXPECT_EQ(menus[3], "激励士兵 分发军粮 取\xA1\x40消");
    EXPECT_EQ(player_.Count("narrate 1020") + player_.Count("say 1020"), 1u) << "he announces 守城迎击";
    EXPECT_TRUE(player_.At(1117) != nullptr || player_.At(1118) != nullptr) << "his men encouraged, or not";
    EXPECT_NE(player_.At(1126), nullptr) << "the night's feast";

    // The besiegers beaten, the castle held.
    EXPECT_EQ(BattleLoserSide(), 0u) << BattleGetResult();
    EXPECT_EQ(HoldingGetOwnerClan(town), clan);
    EXPECT_FALSE(HoldingIsInBattle(town));
    uint32_t left = 0;
    for (uint32_t u = BATTLE_SIDE_UNITS; u < BATTLE_UNIT_COUNT; ++u)
        if (BattleUnitIsActive(u)) left += BattleUnitGetSoldiers(u);
    EXPECT_EQ(HoldingGetSoldiers(town), left);
    EXPECT_FALSE(ArmyIsActive(army)) << "the army is gone";
    EXPECT_EQ(GameStateGetWorkPhase(), uint32_t(WORK_PHASE_NONE));

    // The hub: the work offered again in its message window, the
    // mission's name in the text, answered no.
    const auto& said = MessageTranscript();
    const auto offer = std::find_if(said.begin(), said.end(), [](const MessageTranscriptEntry& e) {
        return e.section == TOWN_MESSAGE_SECTION && e.number == 0;
    });
    ASSERT_NE(offer, said.end());
    EXPECT_NE(offer->text.find(MissionKindGetName(OfficerGetMissionKind(0))), std::string::npos) << offer->text;
    EXPECT_EQ(offer->answers, std::vector<int>{0});
}

// Back in the town from the siege the player won, the town is drawn whole
// in its own colours before a word is said over it: the screen is what the
// view shows when it opens afresh, nothing of the battle left beside it. The
// work the siege broke off cost what its rows cost when the period began,
// and its assignees are free again.
TEST_F(TownSiegePlayTest, BackFromTheSiegeTheTownIsDrawnWholeAndTheWorkIsAsTheSiegeLeftIt) {
    InstallSaveImage(datakit::TownSiegeSaveImage(0));
    const uint32_t category = WorkCategoryOfMission(OfficerGetMissionKind(0));
    const int32_t budget = PlayerStateGetMissionValue(0);
    auto onMission = [] {
        std::vector<uint32_t> away;
        for (uint32_t o = 1; o < OFFICER_COUNT; ++o)
            if (PersonIsOnMission(o)) away.push_back(o);
        return away;
    };
    const std::vector<uint32_t> away = onMission();
    player_.commands = {{false, {"提高士兵的士气", "激励士兵"}, 0, nullptr}};
    TakeTheWork();
    SceneTable[SCENE_TOWN]();
    ASSERT_EQ(GameStateGetScene(), uint32_t(SCENE_BATTLE));
    EXPECT_EQ(onMission(), away) << "the assignees are free";
    EXPECT_EQ(PlayerStateGetMissionValue(0),
              std::max(0, budget - int32_t(WorkTechniqueCost(category, 0) + WorkTechniqueCost(category, 1))));
    SceneTable[SCENE_BATTLE]();
    ASSERT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));
    ASSERT_EQ(BattleLoserSide(), 0u);

    TownArrival();
    ASSERT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));
    Surface* surface = Surface::ForWindow(window);
    ASSERT_NE(surface, nullptr);
    const std::vector<uint8_t> shown = Area(0, 0, 640, 480);
    const std::vector<ColorQuad> colours(surface->GetColorTable(), surface->GetColorTable() + 256);
    TownViewClose(0);
    TownViewOpen(GameStateGetLastTown());
    EXPECT_TRUE(Area(0, 0, 640, 480) == shown) << "the town's picture, whole";
    for (int i = 0; i < 256; ++i) {
        const ColorQuad& a = colours[size_t(i)];
        const ColorQuad& b = surface->GetColorTable()[i];
        EXPECT_TRUE(a.red == b.red && a.green == b.green && a.blue == b.blue) << "colour " << i;
    }
    EXPECT_EQ(GameStateGetWorkPhase(), uint32_t(WORK_PHASE_NONE));
}

// A defence loaded in its battle (the battle save of the besieged castle,
// which keeps no hand-over from the town): once the battle is settled, back
// in the town the castle is out of battle and the besiegers are gone from
// it, as after a siege met in the town.
TEST_F(TownSiegePlayTest, ADefenceLoadedInItsBattleLeavesTheCastleOutOfBattle) {
    InstallSaveImage(datakit::BattleSaveImage(datakit::BattleSave::kDefend));
    const uint32_t castle = GameStateGetCurrentTown(), army = datakit::kBattleSaveEnemyArmy;
    ASSERT_EQ(HoldingIsInBattle(castle), 1u);
    ASSERT_EQ(GameStateGetScene(), uint32_t(SCENE_BATTLE));
    SceneTable[SCENE_BATTLE]();
    ASSERT_TRUE(BattleIsDecided());
    const uint32_t outcome = ArmyGetEngagement(army);
    EXPECT_NE(outcome, 0u) << "the settlement marked the besiegers";
    ASSERT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));
    TownArrival();
    EXPECT_EQ(HoldingIsInBattle(castle), 0u);
    EXPECT_EQ(ArmyGetTargetHolding(army) == castle && ArmyGetPhase(army) == 2, false) << "the siege is over";
}

}  // namespace
