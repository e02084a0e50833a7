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
#include "tools/datakit/battle_saves.h"
#include "tools/datakit/message_texts.h"
#include "world/army.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/player_state.h"

namespace {

using datakit::BattleSave;

constexpr uint32_t kBattleSection = 23;

// The data set's text of a battle message, "" when it has none.
std::string BattleText(uint32_t number) {
    const std::span<const datakit::MessageText> tables[] = {
        datakit::SiegeActionMessageTexts(), datakit::SiegeCommandMessageTexts(), datakit::BattleRulesMessageTexts(),
        datakit::SiegeDayMessageTexts()};
    for (const auto& table : tables)
        for (const datakit::MessageText& m : table)
            if (m.section == kBattleSection && m.number == number) return m.text;
    return "";
}

int IndexOf(uint32_t count, const char* const* labels, const std::string& label) {
    for (uint32_t i = 0; i < count; ++i)
        if (label == labels[i]) return int(i);
    return -1;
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
            const int i = IndexOf(count, labels, label);
            if (i >= 0) answer = i;
            return i >= 0;
        };
        if (first == "全力攻城") pick("进行水攻");
        // The day menu: the army's commands once a turn, then the turn's end.
        if (first == "对军队的命令") answer = lookedAtArmy_ ? int(count) - 1 : 0;
        if (IndexOf(count, labels, "观看战况") >= 0) {
            lookedAtArmy_ = true;
            answer = int(count) - 1;
            if (!pick("进行投降劝说") && !fireBurnt) pick("发动突袭");
        }
        if (IndexOf(count, labels, "谣言") >= 0) pick(rumourWorked ? "放火" : "谣言");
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
        GameStateSetPlace(SCENE_MAP);
        GameStateSetScene(SCENE_MAP);
        theMapState = MapState{};
        MapClearSavedMode();
        theMapState.mode = MAP_SIEGE_START;
        theMapState.current = 0;
        theMapState.other = castle;
        MapStartMarker(0, MapDirectionToHolding(0, castle));
        for (int i = 0; i < 12 && GameStateGetScene() == SCENE_MAP; ++i) MapMachineTick();
        return castle;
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

}  // namespace
