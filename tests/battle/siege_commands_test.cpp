// The siege commands through the headless presenter: the army command menus
// of both sides by day and by night, the garrison's policy menu when its
// units are all in the keep, the measures' prices, the own unit's rest, the
// demand for surrender, and a player's scripted commands.
#include "battle/siege_commands.h"

#include <string>

#include "battle/battle_end_checks.h"
#include "battle/battle_grid.h"
#include "battle/battle_menus.h"
#include "battle/siege_day.h"
#include "engine/random.h"
#include "tests/battle/siege_command_fixture.h"
#include "world/game_state.h"
#include "world/player_state.h"

namespace {

// The tests script answers for the presenter, run a menu or command, and then read what was shown
// from the transcript. Menu lines have the form "menu <rows> -> <answer>", with the rows parted by
// spaces.
class SiegeCommandsTest : public SiegeCommandTest {
protected:
    // The labels of the last menu shown, from its transcript line.
    std::string LastMenu() const {
        const auto& lines = presenter_.Transcript();
        // Searches from the end, so a submenu hides the menu that led to it. For "menu A B -> 1"
        // it cuts the five characters of "menu " and stops at " -> ", giving "A B".
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (it->compare(0, 5, "menu ") == 0) return it->substr(5, it->find(" -> ") - 5);
        return "";
    }
    // Every menu shown, in order.
    std::vector<std::string> Menus() const {
        std::vector<std::string> menus;
        for (const std::string& l : presenter_.Transcript())
            if (l.compare(0, 5, "menu ") == 0) menus.push_back(l.substr(5, l.find(" -> ") - 5));
        return menus;
    }
    bool Said(const std::string& line) const {
        // Compares whole lines, so "say 137" does not match "say 1374".
        for (const std::string& l : presenter_.Transcript())
            if (l == line) return true;
        return false;
    }
    // The player commands side (its command unit).
    static void PlayerCommands(uint32_t side) { LedByPlayer(BattleCommandUnitOf(side)); }
    // A garrison five times weaker whose morale has broken: force class 5.
    static void BrokenGarrison() {
        // Leaves the garrison 5 x 100 = 500 soldiers against the besiegers' 5,000, with morale 5.
        // The start strength stays at 1,000.
        for (uint32_t u = 5; u < BATTLE_UNIT_COUNT; ++u) {
            BattleUnitSetSoldiers(u, 100);
            BattleUnitSetMorale(u, 5);
        }
    }
};

TEST_F(SiegeCommandsTest, TheArmyMenusOfferWhatTheSituationAllows) {
    // The flags switch on one condition each, and the menu is compared as a whole, so a row too
    // many fails as surely as a missing one.
    struct Case {
        const char* what;
        uint32_t side;
        bool night, encircled, allOnKeep, repairer, deviceSetter, envoy, schemer;
        const char* menu;
    };
    const Case cases[] = {
        {"garrison by day", 1, false, false, false, false, false, false, false,
         "改变方针 提高士兵的士气 观察战况 取消"},
        {"garrison at night", 1, true, false, false, false, false, false, false, "提高士兵的士气 观察战况 取消"},
        {"garrison with a repairer", 1, false, false, true, true, false, false, false,
         "改变方针 提高士兵的士气 指示修补城池 观察战况 取消"},
        {"garrison with a device setter", 1, false, false, true, true, true, false, false,
         "改变方针 提高士兵的士气 指示修补城池 在城中设置机关 观察战况 取消"},
        {"besiegers by day", 0, false, false, false, false, false, true, true, "改变方针 提高士兵的士气 观看战况 取消"},
        {"besiegers round the castle", 0, false, true, false, false, false, true, true,
         "改变方针 进行投降劝说 提高士兵的士气 观看战况 取消"},
        {"besiegers at night", 0, true, true, true, false, false, true, true, "发动突袭 提高士兵的士气 观看战况 取消"},
        {"besiegers at night, garrison outside", 0, true, true, false, false, false, true, true,
         "提高士兵的士气 观看战况 取消"},
        {"besiegers without a schemer", 0, true, true, true, false, false, true, false, "提高士兵的士气 观看战况 取消"},
    };
    for (const Case& c : cases) {
        // Encircling and moving to the keep change cells that the next row would inherit, so each
        // row starts from a fresh siege.
        Reset();
        BattleSetDayPart(c.night ? DAY_PART_NIGHT : DAY_PART_FIRST);
        if (c.encircled) Encircle();
        if (c.allOnKeep) AllToKeep();
        // Unit 6 is both repairer and device setter. A device needs fortification as well as
        // scheming, so the device row also has the repairer and shows both commands.
        OfficerSetFortificationSkill(General(6), c.repairer ? 1 : 0);
        OfficerSetSchemingSkill(General(6), c.deviceSetter ? 1 : 0);
        OfficerSetEloquenceSkill(General(2), c.envoy ? 1 : 0);
        OfficerSetSchemingSkill(General(0), c.schemer ? 1 : 0);
        presenter_.ClearTranscript();
        // No answers are scripted, so the menu falls back to giving no command and returns 0. That
        // also keeps the army menu the last one shown.
        EXPECT_EQ(SiegeArmyCommandMenu(BattleCommandUnitOf(c.side)), 0u) << c.what;
        EXPECT_EQ(LastMenu(), c.menu) << c.what;
    }
}

TEST_F(SiegeCommandsTest, TheRepairAndDeviceCommandsLeaveTheMenuWhenNothingIsLeftToDo) {
    AllToKeep();
    OfficerSetFortificationSkill(General(6), 1);
    OfficerSetSchemingSkill(General(6), 2);
    // Skill is not what hides the rows here: unit 6 could repair and set a trap. The defence
    // stands at its cap of 100, and sneak-back together with the trap leaves no device to add.
    BattleSetCastleDefence(100);
    BattleSetFlags(BATTLE_FLAG_SNEAK_BACK | BATTLE_FLAG_TRAP);
    SiegeArmyCommandMenu(5);
    EXPECT_EQ(LastMenu(), "改变方针 提高士兵的士气 观察战况 取消");
}

TEST_F(SiegeCommandsTest, AnEncircledGarrisonAllInTheKeepMayOnlyHoldTheCastle) {
    Encircle();
    AllToKeep();
    ASSERT_EQ(SiegeEncirclementState(), SIEGE_ENCIRCLED);
    EXPECT_EQ(SiegeCmdDefenderPolicy(), 0u);
    EXPECT_EQ(LastMenu(), "守城迎击 改变方针");
    // One unit off the keep is enough to bring the sally back, although the ring is still closed.
    BattleUnitSetCell(7, BattleCellAt(3, 5));
    SiegeCmdDefenderPolicy();
    EXPECT_EQ(LastMenu(), "在城外迎击 守城迎击 改变方针");
    BattleMapSetStage(3);  // open again
    SiegeCmdDefenderPolicy();
    // The withdrawal row depends on whether the loaded world gives castle 10 a way out, so the
    // expected text asks the same function instead of assuming an answer.
    EXPECT_EQ(LastMenu(), BattleSideCanWithdraw(1) ? "在城外迎击 在城外加强防守 守城迎击 撤退 改变方针"
                                                   : "在城外迎击 在城外加强防守 守城迎击 改变方针");
}

TEST_F(SiegeCommandsTest, RestIsRefusedToAFreshUnitAndLowersFatigueByOneToFour) {
    PlayerCommands(1);
    BattleSideSetTraining(1, 59);
    // Fatigue 0 leaves nothing to recover, so rest is refused with a message and the unit's menu
    // is shown again for the second answer.
    BattleUnitSetFatigue(5, 0);
    presenter_.Script({0, -1});  // rest, then follow the army's policy
    EXPECT_EQ(SiegeOwnUnitMenu(5), 0u);
    EXPECT_TRUE(Said("narrate 1462"));
    EXPECT_EQ(Menus().size(), 2u) << "the menu came back";

    // Counts each drop by its size. Index 0 stays unused, because a drop of 0 fails the check
    // before it is counted.
    uint32_t seen[5] = {};
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        RandomSetSeedForTesting(seed);
        BattleUnitSetFatigue(5, 30);
        presenter_.Script({0, 1});
        ASSERT_EQ(SiegeOwnUnitMenu(5), 1u);
        // Starting from 30, a drop of 4 cannot run into the floor of 0 and look smaller than it
        // was. Were fatigue to rise, the unsigned difference would wrap to a huge number and fail
        // the upper bound.
        const uint32_t drop = 30 - BattleUnitGetFatigue(5);
        ASSERT_GE(drop, 1u);
        ASSERT_LE(drop, 4u);
        ++seen[drop];
    }
    for (uint32_t d = 1; d <= 4; ++d) EXPECT_GT(seen[d], 0u) << d;
}

TEST_F(SiegeCommandsTest, RestIsRefusedBesideAnEnemyOutsideTheKeep) {
    PlayerCommands(1);
    // The two units stand on touching cells, (2, 2) and (2, 1). The fixture's fatigue of 20 rules
    // out the refusal for a fresh unit.
    BattleUnitSetCell(5, BattleCellAt(2, 2));
    BattleUnitSetCell(0, BattleCellAt(2, 1));
    presenter_.Script({0, -1});
    SiegeOwnUnitMenu(5);
    EXPECT_TRUE(Said("narrate 1463"));
    presenter_.ClearTranscript();
    ToKeep(5);
    // The enemy is next to the unit again, at (3, 2) beside the keep at (3, 3), so the keep is
    // what makes the difference.
    BattleUnitSetCell(0, BattleCellAt(3, 2));
    presenter_.Script({0, 1});
    EXPECT_EQ(SiegeOwnUnitMenu(5), 1u) << "no enemy counts beside the keep";
}

TEST_F(SiegeCommandsTest, TheMeasuresShowTheirPricesAndNeedTheirStocks) {
    // 5 × 1,000 soldiers: rations and the feast max(50 or 100, 5,000 / 40).
    BattleSideSetRice(1, 124);
    Night();
    presenter_.Script({1});  // "举行酒宴"
    presenter_.Script({0});  // no
    EXPECT_EQ(SiegeCmdDefenderMorale(), 0u);
    const std::vector<std::string> menus = Menus();
    ASSERT_GE(menus.size(), 2u);
    EXPECT_EQ(menus[0], "激励士兵 举行酒宴 取\xA1\x40消") << "rice below 125";
    EXPECT_TRUE(Said("slot 0 125"));
    EXPECT_TRUE(Said("narrate 1104"));

    presenter_.ClearTranscript();
    // Exactly 125 is enough for the rations. By day the feast row goes, whatever the stocks.
    BattleSideSetRice(1, 125);
    BattleSetDayPart(DAY_PART_FIRST);
    SiegeCmdDefenderMorale();
    EXPECT_EQ(LastMenu(), "激励士兵 分发军粮 取\xA1\x40消");

    // The besiegers: rewards max(100, S / 30), the feast max(100, S / 40);
    // prize money only for the flood works by day.
    presenter_.ClearTranscript();
    // 5,000 / 30 rounds down to 166, so 165 is one short of the rewards.
    BattleSideSetFunds(0, 165);
    SiegeCmdAttackerMorale();
    EXPECT_EQ(LastMenu(), "激励士兵 取消") << "rewards cost 166";
    presenter_.ClearTranscript();
    BattleSideSetFunds(0, 5000);
    // The prize money row is set up with the flood policy and a leader who has both eloquence and
    // fortification. When night falls below, nothing else changes, and the feast takes that row's
    // place.
    BattleSideSetPolicy(0, SIEGE_POLICY_FLOOD);
    OfficerSetEloquenceSkill(General(0), 1);
    OfficerSetFortificationSkill(General(0), 1);
    SiegeCmdAttackerMorale();
    EXPECT_EQ(LastMenu(), "激励士兵 奖赏 拿出奖金鼓励竞争 取消");
    Night();
    SiegeCmdAttackerMorale();
    EXPECT_EQ(LastMenu(), "激励士兵 奖赏 召开酒宴 取消");
}

// The player commands the garrison: his unit's turn by day, where the
// clicks would come, orders a repair by unit 6; at night a feast.
TEST_F(SiegeCommandsTest, ThePlayerRepairsByDayAndFeastsByNight) {
    PlayerCommands(1);
    ToKeep(6);
    OfficerSetFortificationSkill(General(6), 2);
    presenter_.Script({1, 0, 2, 1, 6, 1, -1});  // take the turn, army, repair, yes, unit 6, yes, follow
    EXPECT_EQ(SiegePlayerUnitTurn(5), 0u) << "an army command leaves the unit to its order";
    EXPECT_EQ(Menus().front(), "对军队的命令 对自部队命令 观察战况 取消");
    EXPECT_TRUE(Said("menu 改变方针 提高士兵的士气 指示修补城池 观察战况 取消 -> 2"));
    EXPECT_TRUE(Said("narrate 1148"));
    // Only the direction of the repair and its cost is checked here, not the amounts.
    EXPECT_GT(BattleGetCastleDefence(), 50u);
    EXPECT_LT(BattleSideGetFunds(1), 5000u);
    EXPECT_EQ(LastMenu(), "让士兵休息 提高士兵士气 待命 观察战况 遵照军队方针") << "his own unit's orders follow";

    Night();
    presenter_.ClearTranscript();
    const uint32_t funds = BattleSideGetFunds(1);
    // The answers are row numbers of the menu as shown. At night the policy row is gone, so morale
    // is row 0, where by day it was row 1.
    presenter_.Script({1, 0, 2, 1});  // take the turn, morale, feast, yes
    EXPECT_EQ(SiegePlayerUnitTurn(5), 0u);
    // At night the turn opens straight on the army menu, without the day's choice between army and
    // own unit.
    EXPECT_EQ(Menus().front(), "提高士兵的士气 指示修补城池 观察战况 取消");
    EXPECT_EQ(Menus()[1], "激励士兵 分发军粮 举行酒宴 取\xA1\x40消");
    EXPECT_EQ(BattleSideGetFunds(1), funds - 125) << "max(100, 5,000 / 40)";
    EXPECT_EQ(Menus().size(), 2u) << "a command ends the night's turn";

    // Another unit of the garrison has no turn at night.
    presenter_.ClearTranscript();
    // Gives unit 5 its own general back first; otherwise the player would lead two units, one of
    // them the command unit.
    BattleUnitSetGeneral(5, General(5));
    LedByPlayer(7);
    EXPECT_EQ(SiegePlayerUnitTurn(7), 0u);
    EXPECT_TRUE(presenter_.Transcript().empty());
}

// The aide's word after the army's summary, by the garrison's morale while
// encircled (one less for an army not three times the besiegers'), only in
// mode 0.
TEST_F(SiegeCommandsTest, TheAideAdvisesTheGarrisonByItsMoraleInModeZero) {
    struct Case {
        bool encircled;
        uint32_t morale, message;
    };
    // The rows step down through the morale bands, and each lower band moves the message on by 2,
    // from 1521 to 1529. The last row is the garrison that is not encircled, which gets its own
    // message.
    const Case cases[] = {{true, 85, 1521}, {true, 65, 1523}, {true, 45, 1525},
                          {true, 25, 1527}, {true, 10, 1529}, {false, 50, 1517}};
    for (const Case& c : cases) {
        Reset();
        PlayerCommands(1);
        PlayerStateSetAide(General(6));
        if (c.encircled) Encircle();
        for (uint32_t u = 5; u < BATTLE_UNIT_COUNT; ++u) BattleUnitSetMorale(u, c.morale);
        // The advice also depends on the ratio of forces, so this pins the weaker case the
        // expected messages are meant for.
        ASSERT_LT(BattleForceClass(), 4u);
        presenter_.ClearTranscript();
        presenter_.Script({0, -1});  // 军队情报, then done
        SiegeSituationMenu(1);
        EXPECT_TRUE(Said("summary 1"));
        EXPECT_TRUE(Said("speaker " + std::to_string(General(6)) + " 1")) << c.morale;
        EXPECT_TRUE(Said("say " + std::to_string(c.message))) << c.morale;
    }
    // The siege of the last row still stands and the same menu is answered the same way, so only
    // the mode can silence the aide.
    GameStateSetMode(1);
    presenter_.ClearTranscript();
    presenter_.Script({0, -1});
    SiegeSituationMenu(1);
    EXPECT_EQ(presenter_.Count("say "), 0u) << "no advice in mode 1";
}

// Envoy unit 1 with etiquette + eloquence t; the player commands the
// besiegers, so the envoy's merit counts.
class SurrenderTest : public SiegeCommandsTest {
protected:
    void SetUp() override {
        SiegeCommandsTest::SetUp();
        PlayerCommands(0);
        // The player's skills come from the loaded world. With both at 0 he is no envoy himself,
        // which leaves unit 1, with one skill point, as the only candidate.
        OfficerSetEtiquetteSkill(kPlayer, 0);
        OfficerSetEloquenceSkill(kPlayer, 0);
        Encircle();
        OfficerSetEtiquetteSkill(General(1), 1);
    }
    // Runs the demand with the headless defaults (yes, the first envoy).
    bool Demand(uint32_t seed) {
        // Result and merit outlive a demand, so both are cleared for each run; a surrender from an
        // earlier seed would otherwise count again. The command returns 1 whether or not the
        // garrison yields, so success is read from the battle's result.
        BattleSetResult(0);
        BattleUnitSetMerit(1, 0);
        RandomSetSeedForTesting(seed);
        presenter_.Script({1, 1, 1});  // ask, roster: unit 1, confirm
        EXPECT_EQ(SiegeCmdDemandSurrender(), 1u);
        return BattleGetResult() == BATTLE_SURRENDERED;
    }
};

TEST_F(SurrenderTest, AnEnvoyOfOneSkillPointSucceedsOneTimeInFourAfterTheFixedConditions) {
    BrokenGarrison();
    ASSERT_GE(BattleForceClass(), 4u);
    uint32_t won = 0;
    for (uint32_t seed = 1; seed <= 400; ++seed)
        if (Demand(seed)) {
            // The envoy earns 100 to 120 merit for a surrender and 7 to 10 for a refusal. The
            // ranges can be exact because the demand starts from merit 0.
            ++won;
            EXPECT_GE(BattleUnitGetMerit(1), 100u);
            EXPECT_LE(BattleUnitGetMerit(1), 120u);
        } else {
            EXPECT_GE(BattleUnitGetMerit(1), 7u);
            EXPECT_LE(BattleUnitGetMerit(1), 10u);
        }
    // One in four of 400 is 100. The standard deviation is about 8.7, so the bounds of 60 and 140
    // lie more than four deviations away and still exclude chances such as one in ten or one in
    // two.
    EXPECT_GT(won, 60u);
    EXPECT_LT(won, 140u);
    EXPECT_TRUE(Said("fade 30"));
}

TEST_F(SurrenderTest, AGarrisonThatIsNotBrokenNeverYieldsToAWeakArmy) {
    ASSERT_LT(BattleForceClass(), 4u);
    for (uint32_t seed = 1; seed <= 50; ++seed) EXPECT_FALSE(Demand(seed)) << seed;
    EXPECT_TRUE(Said("say 1374"));
}

TEST_F(SurrenderTest, SomeCommandersNeverSurrender) {
    BrokenGarrison();
    // Six skill points in all and a broken garrison, so that a refusal can be laid to the
    // commander alone.
    OfficerSetEloquenceSkill(General(1), 3);
    OfficerSetEtiquetteSkill(General(1), 3);
    for (uint32_t steadfast : {139u, 2u, 167u}) {
        ASSERT_TRUE(OfficerIdValid(steadfast)) << steadfast;
        BattleUnitSetGeneral(5, steadfast);
        for (uint32_t seed = 1; seed <= 30; ++seed) EXPECT_FALSE(Demand(seed)) << steadfast << " seed " << seed;
    }
    // Person 14 only in mode 1.
    BattleUnitSetGeneral(5, 14);
    ASSERT_TRUE(OfficerIdValid(14));
    // The same officer and the same 30 seeds run in both modes. At least one success in mode 0
    // proves that the envoy can win here, which gives the refusals in mode 1 their meaning.
    uint32_t won = 0;
    for (uint32_t seed = 1; seed <= 30; ++seed) won += Demand(seed);
    EXPECT_GT(won, 0u) << "mode 0";
    GameStateSetMode(1);
    for (uint32_t seed = 1; seed <= 30; ++seed) EXPECT_FALSE(Demand(seed)) << "mode 1 seed " << seed;
}

TEST_F(SurrenderTest, TheEnvoyIsPickedFromTheRosterAndTheSurrenderEndsTheBattle) {
    BrokenGarrison();
    OfficerSetEloquenceSkill(General(3), 3);
    OfficerSetEtiquetteSkill(General(3), 3);
    // The first draw of seed 1 decides; find a seed where unit 3 succeeds.
    uint32_t seed = 1;
    // Result and transcript are cleared at each try, so the checks after the loop see only the
    // successful demand. The roster answer is 3, which picks unit 3 although unit 1 comes first.
    for (; seed < 100; ++seed) {
        BattleSetResult(0);
        RandomSetSeedForTesting(seed);
        presenter_.ClearTranscript();
        presenter_.Script({1, 3, 1});
        SiegeCmdDemandSurrender();
        if (BattleGetResult() == BATTLE_SURRENDERED) break;
    }
    // A seed of 100 means the loop ran out without a surrender.
    ASSERT_LT(seed, 100u);
    // The roster lists units 1 and 3, the two whose generals have an envoy's skill, and ends with
    // the chosen unit number.
    EXPECT_TRUE(Said("roster 1 3 columns " + std::to_string(ROSTER_NAMES_ONLY | ROSTER_FATIGUE | 1u << 8 | 1u << 9) +
                     " cancel 1 -> 3"));
    EXPECT_TRUE(Said("narrate 1367"));
    EXPECT_TRUE(Said("say 1377"));
    // Merit is not cleared between the tries, so points from refused demands may be included and
    // only the lower bound can be checked.
    EXPECT_GE(BattleUnitGetMerit(3), 100u);
}

}  // namespace
