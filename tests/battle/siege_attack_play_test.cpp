// Sieges played by a scripted player from the generated battle saves,
// headless: commanding the besiegers he floods the castle, sends his own
// unit in with a rumour and a fire and wins the castle by a demand to
// surrender; his aide advises him. What he was shown is read from the
// transcript and the data set's texts of its messages, what the battle and
// the world became through the accessors.
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "battle/battle_end_checks.h"
#include "battle/battle_grid.h"
#include "battle/battle_map.h"
#include "battle/battle_menus.h"
#include "battle/battle_scene.h"
#include "battle/battle_services.h"
#include "battle/siege_commands.h"
#include "simulation/map_machine.h"
#include "tests/battle/battle_fixture.h"
#include "tests/world/generated_saves.h"
#include "tools/datakit/fixtures/battle_saves.h"
#include "tools/datakit/fixtures/siege_serve_saves.h"
#include "tools/datakit/message_content.h"
#include "world/army.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/player_state.h"

namespace {

using datakit::BattleSave;

constexpr uint32_t kBattleSection = 23;

// The data set's text of a battle message, "" when it has none.
std::string BattleText(uint32_t number) {
    for (const char* file : {"siege_actions", "siege_commands", "battle_rules", "siege_day"})
        for (const datakit::MessageText& m : datakit::Messages().FileTexts(file))
            if (m.section == kBattleSection && m.number == number) return m.text;
    return "";
}

// The garrison units on the keep and a stat of each.
struct KeepStats {
    std::vector<uint32_t> units, morale, fatigue;
    uint32_t defence = 0;
    static KeepStats Now() {
        KeepStats k;
        for (uint32_t u = BATTLE_SIDE_UNITS; u < BATTLE_UNIT_COUNT; ++u)
            if (BattleUnitIsActive(u) && BattleUnitAtKeep(u)) {
                k.units.push_back(u);
                k.morale.push_back(BattleUnitGetMorale(u));
                k.fatigue.push_back(BattleUnitGetFatigue(u));
            }
        k.defence = BattleGetCastleDefence();
        return k;
    }
};

// The player commanding the besiegers, as a player would: on the first day
// he floods the castle; each turn he opens the army menu once, demands the
// surrender through his best envoy whenever it is offered, and by night
// sends his own unit in, spreading a rumour against the garrison's morale
// until one works, then setting fire to the walls until one burns; else he
// ends the turn. Every question he answers yes.
class BesiegerPlayer : public HeadlessPresenter {
public:
    KeepStats beforeRumour, afterRumour, beforeFire, afterFire;
    bool rumourWorked = false, fireBurnt = false;
    uint32_t envoyUnit = BATTLE_NO_ID, envoyMerit = 0;

    int BlinkTurn(uint32_t unit, int fallback) override {
        HeadlessPresenter::BlinkTurn(unit, fallback);
        lookedAtArmy_ = false;
        return 1;
    }
    int PopupMenu(int x, int y, uint32_t count, const char* const* labels, uint32_t framed, uint32_t lastIsCancel,
                  int fallback) override {
        const std::string first = labels[0];
        int answer = fallback;
        auto pick = [&](const char* label) {
            const int i = MenuRowOf(count, labels, label);
            if (i >= 0) answer = i;
            return i >= 0;
        };
        if (first == "全力攻城") pick("进行水攻");
        // The day menu: the army's commands once a turn, then the turn's end.
        if (first == "对军队的命令") answer = lookedAtArmy_ ? int(count) - 1 : 0;
        if (MenuRowOf(count, labels, "观看战况") >= 0) {
            lookedAtArmy_ = true;
            answer = int(count) - 1;
            if (!pick("进行投降劝说") && !fireBurnt) pick("发动突袭");
        }
        if (MenuRowOf(count, labels, "谣言") >= 0) pick(rumourWorked ? "放火" : "谣言");
        if (first == "降低士气") {
            answer = 0;
            beforeRumour = KeepStats::Now();
        }
        if (first == "城内") {
            pick("城墙");
            beforeFire = KeepStats::Now();
        }
        HeadlessPresenter::PopupMenu(x, y, count, labels, framed, lastIsCancel, answer);
        return answer;
    }
    // His own unit goes into the castle; the envoy is the listed general of
    // most etiquette and eloquence.
    int PickUnit(uint32_t count, const uint32_t* units, uint32_t columns, uint32_t cancellable, int fallback) override {
        int answer = fallback;
        uint32_t best = 0;
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t g = BattleUnitGetGeneral(units[i]);
            const uint32_t skill = OfficerGetEtiquetteSkill(g) + OfficerGetEloquenceSkill(g);
            if ((columns & ROSTER_NAMES_ONLY) ? skill > best : BattleUnitIsPlayers(units[i]) != 0) {
                answer = int(units[i]);
                best = skill;
            }
        }
        if (columns & ROSTER_NAMES_ONLY) envoyUnit = uint32_t(answer);
        HeadlessPresenter::PickUnit(count, units, columns, cancellable, answer);
        return answer;
    }
    int AskYesNo(int) override { return HeadlessPresenter::AskYesNo(1); }
    void NarrationSay(uint32_t message) override {
        HeadlessPresenter::NarrationSay(message);
        if (message == kRumourWorked) {
            rumourWorked = true;
            afterRumour = KeepStats::Now();
        }
        if (message == kWallBurnt) {
            fireBurnt = true;
            afterFire = KeepStats::Now();
        }
        if (message == kCastleSurrendered && envoyUnit < BATTLE_UNIT_COUNT) envoyMerit = BattleUnitGetMerit(envoyUnit);
    }

    static constexpr uint32_t kRumourWorked = 1240, kWallBurnt = 1301, kCastleSurrendered = 214;

private:
    bool lookedAtArmy_ = false;
};

// The player looking at the situation on the first day: "观察战况" in the
// first day's menu, "军队情报" once, then he leaves the battle.
class WatchingPlayer : public HeadlessPresenter {
public:
    uint32_t forceClass = 0;  // when he looked
    int PopupMenu(int x, int y, uint32_t count, const char* const* labels, uint32_t framed, uint32_t lastIsCancel,
                  int fallback) override {
        const std::string first = labels[0];
        int answer = fallback;
        if ((first == "全力攻城" || first == "进行城外战") && !looked_) answer = MenuRowOf(count, labels, "观察战况");
        if (first == "军队情报") {
            if (!looked_) forceClass = BattleForceClass();
            answer = looked_ ? int(count) - 1 : 0;
            if (looked_) QuitAtNextPoll();
            looked_ = true;
        }
        HeadlessPresenter::PopupMenu(x, y, count, labels, framed, lastIsCancel, answer);
        return answer;
    }

private:
    bool looked_ = false;
};

// The player serving under the besiegers' commander: asked for his
// opinion he gives the first one offered; he volunteers whenever the
// commander sends someone into the castle, sets a fire inside the castle
// or spreads a rumour against the morale when let go himself, and
// answers yes. What came of his volunteering for fires is counted.
class ServingPlayer : public HeadlessPresenter {
public:
    uint32_t fireVolunteers = 0, fireRefusals = 0, firesSent = 0, ownFireTargets = 0;

    int PopupMenu(int x, int y, uint32_t count, const char* const* labels, uint32_t framed, uint32_t lastIsCancel,
                  int fallback) override {
        const std::string first = labels[0];
        int answer = fallback;
        if (labels[count - 1] == std::string("不说意见") || first == "志愿" || first == "城内" || first == "降低士气")
            answer = 0;
        if (first == "志愿" && fire_) ++fireVolunteers;
        if (first == "城内") ++ownFireTargets;
        HeadlessPresenter::PopupMenu(x, y, count, labels, framed, lastIsCancel, answer);
        return answer;
    }
    int AskYesNo(int) override { return HeadlessPresenter::AskYesNo(1); }
    void SpeakerSay(uint32_t message) override {
        HeadlessPresenter::SpeakerSay(message);
        if (message == kFireOrder) fire_ = true;
        if (message == kRumourOrder) fire_ = false;
    }
    void SpeakerSayAs(uint32_t person, uint32_t message) override {
        HeadlessPresenter::SpeakerSayAs(person, message);
        if (!fire_) return;
        if (message == kNoScheming) ++fireRefusals;
        if (person == 0 && (message == kGoesNow || message == kGoesRested)) ++firesSent;
    }

    static constexpr uint32_t kFireOrder = 1208, kRumourOrder = 1212, kNoScheming = 1216;
    static constexpr uint32_t kGoesNow = 1217, kGoesRested = 692;

private:
    bool fire_ = false;
};

class SiegeAttackPlayTest : public BattleTest {
protected:
    void TearDown() override {
        theMapState = MapState{};
        MapClearSavedMode();
        BattleTest::TearDown();
    }

    // The save's siege begun the way the map begins it, its castle's
    // garrison cut to `soldiers`.
    static uint32_t BeginSiege(BattleSave which, uint32_t soldiers) {
        InstallSaveImage(datakit::BattleSaveImage(which));
        const uint32_t castle = ArmyGetTargetHolding(0);
        HoldingSetSoldiers(castle, soldiers);
        BeginSiegeFromTheMap(castle);
        return castle;
    }
    static void BeginSiegeFromTheMap(uint32_t castle) {
        GameStateSetPlace(SCENE_MAP);
        GameStateSetScene(SCENE_MAP);
        theMapState = MapState{};
        MapClearSavedMode();
        theMapState.mode = MAP_SIEGE_START;
        theMapState.current = 0;
        theMapState.other = castle;
        MapStartMarker(0, MapDirectionToHolding(0, castle));
        for (int i = 0; i < 12 && GameStateGetScene() == SCENE_MAP; ++i) MapMachineTick();
    }
};

// A weak garrison in the floodable castle; the player knows ninjutsu and
// scheming and can direct the flood works himself.
TEST_F(SiegeAttackPlayTest, CommandingTheBesiegersHeFloodsSpreadsARumourSetsAFireAndTakesTheCastleBySurrender) {
    BesiegerPlayer player;
    BattleSetPresenter(&player);
    const uint32_t castle = BeginSiege(BattleSave::kSiegeFlood, 300);
    OfficerSetNinjutsuSkill(0, 3);
    OfficerSetSchemingSkill(0, 3);
    OfficerSetFortificationSkill(0, 1);
    OfficerSetDevelopmentSkill(0, 1);
    const uint32_t clan = OfficerGetClan(0), enemy = HoldingGetOwnerClan(castle);
    ASSERT_NE(enemy, clan);
    ASSERT_EQ(GameStateGetScene(), uint32_t(SCENE_BATTLE)) << "the map hands the siege over";
    SceneBattle();
    ASSERT_EQ(BattlePlayerRole(0), 0u) << "he commands the besiegers";
    const auto count = [&](const std::string& prefix) { return player.Count(prefix); };

    // The first day: the flood.
    EXPECT_EQ(count("menu 全力攻城 包围，进行持久战 进行水攻 观察战况 -> 2"), 1u);
    EXPECT_TRUE(BattleHasFlags(BATTLE_FLAG_FLOOD_WORKS));

    // The rumour: his own unit, the kind chosen among all four, the keep's
    // morale down by 6 to 10 a unit.
    ASSERT_TRUE(player.rumourWorked);
    EXPECT_GE(count("menu 降低士气 增加疲劳度 减少士兵数 减少军粮 -> 0"), 1u);
    EXPECT_NE(BattleText(BesiegerPlayer::kRumourWorked).find("士气下降"), std::string::npos);
    const KeepStats& r0 = player.beforeRumour;
    const KeepStats& r1 = player.afterRumour;
    ASSERT_FALSE(r0.units.empty());
    ASSERT_EQ(r1.units, r0.units);
    for (size_t i = 0; i < r0.units.size(); ++i) {
        ASSERT_GE(r0.morale[i], 11u);
        EXPECT_GE(r0.morale[i] - r1.morale[i], 6u) << "unit " << r0.units[i];
        EXPECT_LE(r0.morale[i] - r1.morale[i], 10u) << "unit " << r0.units[i];
    }

    // The fire: on the walls, whose defence falls by 3 to 5; the keep loses
    // 3 to 5 morale and tires by as much.
    ASSERT_TRUE(player.fireBurnt);
    EXPECT_GE(count("menu 城内 城墙 粮仓 -> 1"), 1u);
    const KeepStats& f0 = player.beforeFire;
    const KeepStats& f1 = player.afterFire;
    EXPECT_GE(f0.defence - f1.defence, 3u);
    EXPECT_LE(f0.defence - f1.defence, 5u);
    ASSERT_EQ(f1.units, f0.units);
    for (size_t i = 0; i < f0.units.size(); ++i) {
        EXPECT_GE(f0.morale[i] - f1.morale[i], 3u) << "unit " << f0.units[i];
        EXPECT_LE(f0.morale[i] - f1.morale[i], 5u) << "unit " << f0.units[i];
        EXPECT_GE(f1.fatigue[i] - f0.fatigue[i], 3u) << "unit " << f0.units[i];
        EXPECT_LE(f1.fatigue[i] - f0.fatigue[i], 5u) << "unit " << f0.units[i];
    }
    EXPECT_LE(count("narrate 1301"), 1u) << "no fire after the walls burnt";

    // The surrender: the envoy from the names-only roster, the visit, his
    // report, 100-120 merit; result 10 and mark 1.
    ASSERT_LT(player.envoyUnit, BATTLE_SIDE_UNITS);
    const uint32_t envoy = BattleUnitGetGeneral(player.envoyUnit);
    EXPECT_NE(envoy, 0u);
    EXPECT_GE(OfficerGetEtiquetteSkill(envoy) + OfficerGetEloquenceSkill(envoy), 2u);
    EXPECT_GE(count("roster "), 1u);
    EXPECT_EQ(count("say 1377"), 1u) << "one demand succeeded";
    EXPECT_GE(count("fade 30"), count("say 1377") + count("say 1374"));
    EXPECT_GE(player.envoyMerit, 100u);
    EXPECT_EQ(BattleGetResult(), uint32_t(BATTLE_SURRENDERED));
    EXPECT_EQ(ArmyGetEngagement(0), 1u);
    EXPECT_EQ(count("narrate 214"), 1u);
    EXPECT_NE(BattleText(BesiegerPlayer::kCastleSurrendered).find("投降"), std::string::npos);
    EXPECT_NE(BattleText(1377).find("投降"), std::string::npos);

    // Back on the map, the castle is his clan's.
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_MAP));
    EXPECT_EQ(HoldingGetOwnerClan(castle), enemy) << "until the map takes it";
    MapRestoreSavedMode();
    MapMachineTick();
    EXPECT_EQ(HoldingGetOwnerClan(castle), clan);
    EXPECT_EQ(HoldingIsInBattle(castle), 0u);
}

// In the historical scenario the aide, leading a unit of the player's army,
// follows the army's summary with his word on the siege: by the odds.
TEST_F(SiegeAttackPlayTest, TheAideAdvisesThePlayerAfterTheArmysSummary) {
    struct Case {
        uint32_t soldiers, forceClass, message;
        const char* says;
    } cases[] = {
        {1500, 3, 1513, "双方兵力相差不多"},
        {300, 5, 1511, "我军兵力远超守军"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soldiers);
        WatchingPlayer player;
        BattleSetPresenter(&player);
        BeginSiege(BattleSave::kSiegeFlood, c.soldiers);
        ASSERT_EQ(GameStateGetMode(), 0u);
        const uint32_t aide = PlayerStateGetAide();
        ASSERT_TRUE(OfficerIdValid(aide));
        SceneBattle();
        EXPECT_EQ(BattleGetResult(), uint32_t(BATTLE_ABORTED)) << "he left after looking";
        EXPECT_EQ(player.forceClass, c.forceClass);
        const std::vector<std::string>& t = player.Transcript();
        const auto summary = std::find(t.begin(), t.end(), "summary 0");
        ASSERT_NE(summary, t.end());
        const auto speaker = std::find(summary, t.end(), "speaker " + std::to_string(aide) + " 1");
        ASSERT_NE(speaker, t.end()) << "the aide speaks, his unit marked";
        ASSERT_LT(speaker + 1, t.end());
        EXPECT_EQ(*(speaker + 1), "say " + std::to_string(c.message));
        EXPECT_NE(BattleText(c.message).find(c.says), std::string::npos);
        EXPECT_EQ(player.Count("say 15"), 1u) << "one word of advice";
    }
}

// Serving under the flood save's envoy: the commander asks the player's
// opinion and hears it; the player volunteers for the fires the commander
// orders and is sent himself, except without scheming.
TEST_F(SiegeAttackPlayTest, ServingUnderTheCommanderHeGivesHisOpinionAndVolunteersForAnArson) {
    struct Case {
        uint32_t scheming;
        bool sent;
    } cases[] = {{1, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scheming);
        ServingPlayer player;
        BattleSetPresenter(&player);
        InstallSaveImage(datakit::SiegeServeSaveImage(datakit::SiegeServeSave::kServe));
        const uint32_t castle = ArmyGetTargetHolding(0);
        ASSERT_EQ(HoldingGetSoldiers(castle), datakit::kSiegeServeGarrison);
        OfficerSetSchemingSkill(0, c.scheming);
        BeginSiegeFromTheMap(castle);
        SceneBattle();
        ASSERT_EQ(BattlePlayerRole(0), 1u) << "he serves among the besiegers";
        const uint32_t h = BattleSideCommander(0);
        ASSERT_NE(h, 0u);
        const std::string byH = " as " + std::to_string(h), byHim = " as 0";
        // Asked, never on the first day, he gives an opinion and the
        // commander answers it.
        EXPECT_GE(player.Count("say 1390"), 1u);
        EXPECT_EQ(player.Count("narrate 1391"), player.Count("say 1390"));
        const std::vector<std::string>& t = player.Transcript();
        const auto asked = std::find(t.begin(), t.end(), "narrate 1392");
        ASSERT_NE(asked, t.end()) << "he has an opinion";
        const auto menu = std::find_if(asked, t.end(), [](const std::string& l) { return l.rfind("menu ", 0) == 0; });
        ASSERT_NE(menu, t.end());
        EXPECT_NE(menu->find("不说意见 -> 0"), std::string::npos) << *menu;
        const auto answer =
            std::find_if(menu, t.end(), [&](const std::string& l) { return l.rfind(byH) == l.size() - byH.size(); });
        EXPECT_NE(answer, t.end()) << "the commander answers him";
        // He volunteered for the commander's fires: sent himself, choosing
        // the target, or refused for want of scheming.
        EXPECT_GE(player.Count("say 1208"), 1u) << "the commander sends someone to set a fire";
        ASSERT_GE(player.fireVolunteers, 1u);
        EXPECT_EQ(player.Count("say 670"), player.Count("menu 志愿 沉默 -> 0"));
        if (c.sent) {
            EXPECT_EQ(player.fireRefusals, 0u);
            EXPECT_GE(player.firesSent, 1u);
            EXPECT_GE(player.ownFireTargets, 1u) << "his own fire: he chose the target";
        } else {
            EXPECT_EQ(player.fireRefusals, player.fireVolunteers) << "refused without scheming";
            EXPECT_EQ(player.firesSent, 0u);
            EXPECT_EQ(player.ownFireTargets, 0u);
        }
        theMapState = MapState{};
        MapClearSavedMode();
    }
}

}  // namespace
