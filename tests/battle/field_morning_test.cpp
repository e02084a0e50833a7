// A field battle's morning: the formation tables and their layout on the
// grid, the comparison and the day balance, the AI's plans by band and
// tactics, the player's menus and the war council through the presenter,
// the dawn's return to the start cells, the fence-line morning, the move
// list and the result window's balance.
#include "battle/field_morning.h"

#include <algorithm>
#include <set>
#include <string>

#include "battle/battle_formulas.h"
#include "battle/battle_grid.h"
#include "battle/battle_moves.h"
#include "battle/battle_result_window.h"
#include "battle/battle_system_menu.h"
#include "engine/random.h"
#include "tests/battle/battle_fixture.h"
#include "world/game_state.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"

namespace {

constexpr uint32_t kCommander = 40;  // an officer who is not the player
constexpr uint32_t kOtherCommander = 41;
constexpr uint32_t kWheelMaster = 118;

class FieldMorningTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        LoadWorld(0);
        OpenMap(BATTLE_MODE_FIELD);
        for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u) {
            BattleUnitSetStatus(u, UNIT_NOT_DEPLOYED);
            BattleUnitSetGeneral(u, BATTLE_NO_ID);
        }
        BattleSetBalance(100);
        BattleSetDayBalance(100);
        BattleSetDay(0);
        BattleSideSetTraining(0, 40);
        BattleSideSetTraining(1, 40);
        GameStateSetDefeatFatal(0);
        PlayerStateSetAide(255);
    }

    // n active foot units of the side on its start cells, with no general.
    static void Side(uint32_t side, uint32_t n, uint32_t soldiers = 500, uint32_t morale = 60, uint32_t fatigue = 20) {
        for (uint32_t i = 0; i < BATTLE_SIDE_UNITS; ++i) {
            const uint32_t u = side * BATTLE_SIDE_UNITS + i;
            BattleUnitSetStatus(u, i < n ? UNIT_READY : UNIT_NOT_DEPLOYED);
            BattleUnitSetType(u, UNIT_FOOT);
            BattleUnitSetGeneral(u, BATTLE_NO_ID);
            BattleUnitSetStartSoldiers(u, soldiers);
            BattleUnitSetSoldiers(u, soldiers);
            BattleUnitSetMorale(u, morale);
            BattleUnitSetFatigue(u, fatigue);
            BattleUnitSetCell(u, FieldStartCellOf(u));
            BattleUnitSetFacing(u, SideForwardFacing(side));
        }
    }

    // The player commands side 0 with five units; side 1 is led by kCommander.
    void PlayerCommands(uint32_t tactics) {
        Side(0, 5);
        Side(1, 5);
        BattleUnitSetGeneral(0, 0);
        BattleUnitSetGeneral(5, kCommander);
        OfficerSetTacticsSkill(0, tactics);
    }

    bool Said(const std::string& line) const {
        const auto& t = presenter_.Transcript();
        return std::find(t.begin(), t.end(), line) != t.end();
    }
};

TEST_F(FieldMorningTest, LocalSlotsTurnIntoEachSidesHalf) {
    // (0, 1) of 鹤翼, slot A.
    const BattleCell crane = FormationSlotTable[FORMATION_CRANE + 3][0];
    EXPECT_EQ(crane, BattleCellAt(0, 1));
    EXPECT_EQ(FormationSlotCell(0, crane), BattleCellAt(0, 7));
    EXPECT_EQ(FormationSlotCell(1, crane), BattleCellAt(4, 3));
    // Every slot of every layout lands on its own side's rows, one unit a cell.
    for (uint32_t layout = 0; layout < kFormationLayouts; ++layout)
        for (uint32_t side = 0; side < 2; ++side) {
            std::set<std::pair<int, int>> cells;
            for (BattleCell local : FormationSlotTable[layout]) {
                if (local == BATTLE_NO_CELL) continue;
                const BattleCell c = FormationSlotCell(side, local);
                EXPECT_TRUE(side == 0 ? c.y >= 6 && c.y <= 10 : c.y >= 0 && c.y <= 4) << layout;
                cells.insert({c.x, c.y});
            }
            EXPECT_EQ(cells.size(), std::min<size_t>(layout + 1, 5)) << layout;
        }
    // With the player on side 1, side 1 stands below.
    Side(1, 5);
    BattleUnitSetGeneral(6, 0);
    EXPECT_EQ(FormationSlotCell(1, crane), BattleCellAt(0, 7));
    EXPECT_EQ(FieldStartCellOf(5), BattleCellAt(2, 10));
    EXPECT_EQ(FieldStartCellOf(1), BattleCellAt(3, 0));
    EXPECT_EQ(SideForwardFacing(1), 0u);
}

TEST_F(FieldMorningTest, TheComparisonRemarksAndMovesTheDayBalance) {
    struct Case {
        uint32_t own, other;
        uint32_t remark;
        uint32_t dayBalance;
        const char* slot0;
    } cases[] = {
        {FORMATION_SCALES, FORMATION_LINE, 8, 130, "鱼鳞 → 一字"}, {FORMATION_NONE, FORMATION_NONE, 0, 100, nullptr},
        {FORMATION_NONE, FORMATION_CRANE, 1, 80, nullptr},         {FORMATION_ARROW, FORMATION_NONE, 2, 130, nullptr},
        {FORMATION_LINE, FORMATION_SCALES, 3, 70, "鱼鳞"},         {FORMATION_LINE, FORMATION_SQUARE, 4, 80, "方圆"},
        {FORMATION_GEESE, FORMATION_GEESE, 5, 100, "雁行"},        {FORMATION_LINE, FORMATION_GEESE, 6, 100, "雁行"},
        {FORMATION_CRANE, FORMATION_LINE, 7, 110, "一字"},
    };
    Side(0, 5);
    Side(1, 5);
    BattleUnitSetGeneral(0, kCommander);
    for (const Case& c : cases) {
        presenter_.ClearTranscript();
        BattleSetBalance(100);
        BattleSetDayBalance(100);
        BattleSideSetFormation(0, c.own);
        BattleSideSetFormation(1, c.other);
        FieldCompareFormations();
        EXPECT_TRUE(Said("say " + std::to_string(813 + c.remark))) << c.own << " against " << c.other;
        EXPECT_EQ(BattleGetDayBalance(), c.dayBalance) << c.own << " against " << c.other;
        EXPECT_EQ(BattleGetBalance(), c.dayBalance) << "the balance takes the day balance";
        EXPECT_TRUE(Said("result 0 100 " + std::to_string(c.own) + " " + std::to_string(c.other)));
        EXPECT_TRUE(Said("result balance " + std::to_string(c.dayBalance)));
        if (c.remark >= 3) {
            EXPECT_TRUE(Said(std::string("slot 0 ") + FormationNames[c.other])) << c.remark;
        }
        if (c.remark == 4) {
            EXPECT_TRUE(Said(std::string("slot 1 ") + FormationNames[c.own]));
        }
    }
    // The balance stays within 0-200.
    BattleSetDayBalance(190);
    BattleSideSetFormation(0, FORMATION_SCALES);
    BattleSideSetFormation(1, FORMATION_LINE);
    FieldCompareFormations();
    EXPECT_EQ(BattleGetDayBalance(), 200u);
    // Without a valid commander on the player's side nobody remarks.
    BattleUnitSetGeneral(0, BATTLE_NO_ID);
    presenter_.ClearTranscript();
    FieldCompareFormations();
    EXPECT_EQ(presenter_.Count("speaker"), 0u);
}

TEST_F(FieldMorningTest, TheMatchupTableIsTheFormationsOwn) {
    EXPECT_EQ(FormationMatchupTable[FORMATION_SCALES][FORMATION_LINE], 3);
    EXPECT_EQ(FormationMatchupTable[FORMATION_WHEEL][FORMATION_SCALES], 3);
    EXPECT_EQ(FormationMatchupTable[FORMATION_CRESCENT][FORMATION_GEESE], -3);
    // Nothing beats 无, and 无 beats nothing.
    for (uint32_t f = 1; f < FORMATION_COUNT; ++f) {
        EXPECT_GT(FormationMatchupTable[f][0], 0) << f;
        EXPECT_LT(FormationMatchupTable[0][f], 0) << f;
        EXPECT_EQ(FormationMatchupTable[f][f], 0) << f;
    }
}

TEST_F(FieldMorningTest, ThePlayersPromptComparesTheTwoStrengths) {
    struct Case {
        uint32_t ownSoldiers, otherSoldiers, otherMorale, otherFatigue, prompt;
    } cases[] = {
        // 1,000 at morale 60, fatigue 20: e 1,410, twice e 700 and not twice e 706.
        {1000, 700, 50, 51, 3},
        {1000, 706, 50, 51, 2},
        {1000, 1000, 60, 20, 2},
        {1000, 1500, 60, 20, 1},
        {1000, 4300, 60, 20, 0},
        // A broken spirit counts as 50: 1,400 at morale 1, fatigue 99 is e 700.
        {1000, 1400, 1, 99, 3},
        {1, 1, 60, 20, 2},
    };
    for (const Case& c : cases) {
        Side(0, 1, c.ownSoldiers);
        Side(1, 1, c.otherSoldiers, c.otherMorale, c.otherFatigue);
        EXPECT_EQ(FieldStrengthPrompt(0), c.prompt) << c.ownSoldiers << " against " << c.otherSoldiers;
    }
}

// The policies and formations an AI side chooses over many mornings.
struct Plans {
    std::set<uint32_t> policies, formations;
};

uint32_t OfficerWithBoldness(uint32_t boldness) {
    for (uint32_t o = 1; o < OFFICER_COUNT; ++o)
        if (OfficerGetBoldness(o) == boldness) return o;
    return BATTLE_NO_ID;
}

Plans PlanMany(uint32_t side, uint32_t runs = 400) {
    Plans p;
    for (uint32_t i = 0; i < runs; ++i) {
        RandomSetSeedForTesting(1000 + i);
        FieldPlanSide(side);
        p.policies.insert(BattleSideGetPolicy(side));
        p.formations.insert(BattleSideGetFormation(side));
    }
    return p;
}

TEST_F(FieldMorningTest, TheAiChoosesItsPolicyByItsBand) {
    using S = std::set<uint32_t>;
    // Band 0: a beaten side withdraws, or meets the enemy when it may not.
    Side(0, 1, 50, 10, 80);
    Side(1, 5, 1000, 90, 0);
    EXPECT_EQ(FieldSideRating(0).band, 0u);
    EXPECT_EQ(PlanMany(0).policies, S{POLICY_WITHDRAW});
    GameStateSetDefeatFatal(1);
    EXPECT_EQ(PlanMany(0).policies, S{POLICY_MEET}) << "the player's side may not withdraw";
    GameStateSetDefeatFatal(0);

    // Band 3 without cavalry or muskets: break through or attack, never meet.
    Side(0, 5, 1000, 90, 0);
    Side(1, 1, 100, 60, 20);
    EXPECT_EQ(FieldSideRating(0).band, 3u);
    EXPECT_EQ(PlanMany(0).policies, (S{POLICY_ATTACK, POLICY_BREAK_THROUGH}));
    // With muskets and no cavalry: meet or attack.
    for (uint32_t u = 0; u < 5; ++u) BattleUnitSetType(u, UNIT_MUSKET);
    EXPECT_EQ(PlanMany(0).policies, (S{POLICY_ATTACK, POLICY_MEET}));

    // Band 2, a cavalry command unit of a side in good shape always breaks through.
    Side(0, 5, 600, 50, 45);
    Side(1, 5, 500, 60, 20);
    BattleUnitSetType(0, UNIT_CAVALRY);
    EXPECT_EQ(FieldSideRating(0).band, 2u);
    EXPECT_EQ(PlanMany(0).policies, S{POLICY_BREAK_THROUGH});
    // A musket command unit under a general who is not brave: meets or
    // attacks, never breaks through; a brave one may.
    BattleUnitSetType(0, UNIT_MUSKET);
    const uint32_t timid = OfficerWithBoldness(0), brave = OfficerWithBoldness(2);
    ASSERT_TRUE(OfficerIdValid(timid) && OfficerIdValid(brave));
    BattleUnitSetGeneral(0, timid);
    EXPECT_EQ(PlanMany(0).policies, (S{POLICY_ATTACK, POLICY_MEET}));
    BattleUnitSetGeneral(0, brave);
    EXPECT_EQ(PlanMany(0).policies, (S{POLICY_ATTACK, POLICY_BREAK_THROUGH, POLICY_MEET}));
}

TEST_F(FieldMorningTest, TheAiFormationFollowsItsCommandersTactics) {
    using S = std::set<uint32_t>;
    Side(0, 5, 1000, 90, 0);
    Side(1, 5, 300, 60, 20);
    BattleUnitSetGeneral(0, kCommander);
    OfficerSetMartialArtsSkill(kCommander, 1);
    struct Case {
        uint32_t general, tactics;
        S formations;
    } cases[] = {
        {kCommander, 0, S{FORMATION_LINE}},
        {kCommander, 1, S{FORMATION_LINE, FORMATION_CRANE, FORMATION_SCALES}},
        {kCommander, 2, S{FORMATION_SCALES, FORMATION_CRANE, FORMATION_SQUARE, FORMATION_GEESE}},
        {kCommander, 3, S{FORMATION_SCALES, FORMATION_GEESE, FORMATION_ARROW}},
        {kWheelMaster, 3, S{FORMATION_WHEEL, FORMATION_ARROW, FORMATION_GEESE}},
        {BATTLE_NO_ID, 0, S{FORMATION_LINE, FORMATION_CRANE, FORMATION_SCALES, FORMATION_SQUARE, FORMATION_GEESE}},
    };
    for (const Case& c : cases) {
        BattleUnitSetGeneral(0, c.general);
        if (c.general != BATTLE_NO_ID) {
            OfficerSetTacticsSkill(c.general, c.tactics);
            OfficerSetMartialArtsSkill(c.general, 1);
        }
        const Plans p = PlanMany(0);
        EXPECT_EQ(p.formations, c.formations) << "officer " << c.general << " tactics " << c.tactics;
        if (c.general != kWheelMaster) {
            EXPECT_FALSE(p.formations.count(FORMATION_WHEEL));
        }
    }
    // Four units: no formation.
    BattleUnitSetStatus(4, UNIT_WIPED_OUT);
    EXPECT_EQ(PlanMany(0, 50).formations, S{FORMATION_NONE});
}

TEST_F(FieldMorningTest, ThePlayerPlansThroughHisMenus) {
    PlayerCommands(1);
    presenter_.Script({0, 1, 1, 1});  // 普通攻击, yes; 鱼鳞, yes
    FieldPlayerPlan(0);
    EXPECT_EQ(BattleSideGetPolicy(0), uint32_t(POLICY_ATTACK));
    EXPECT_EQ(BattleSideGetFormation(0), uint32_t(FORMATION_SCALES));
    EXPECT_TRUE(Said("narrate 502")) << "2,000 soldiers a side";
    EXPECT_TRUE(Said("menu 普通攻击 突破 迎击 撤退 观看战况 -> 0"));
    EXPECT_TRUE(Said("narrate 506"));
    EXPECT_TRUE(Said("menu 一字 鱼鳞 鹤翼 -> 1"));
    EXPECT_TRUE(Said("formation info 2"));
    EXPECT_TRUE(Said("slot 0 鱼鳞"));
    EXPECT_TRUE(Said("narrate 515"));
    EXPECT_EQ(presenter_.Transcript().back(), "narration close");

    // A no goes back to the menu; the situation menu comes and goes.
    presenter_.ClearTranscript();
    OfficerSetTacticsSkill(0, 3);
    presenter_.Script({4, 0, 1, 2, 2, 0, 2, 1, 3, 0, 6, 1});
    FieldPlayerPlan(0);
    EXPECT_EQ(BattleSideGetPolicy(0), uint32_t(POLICY_MEET));
    EXPECT_EQ(BattleSideGetFormation(0), uint32_t(FORMATION_CRESCENT));
    EXPECT_EQ(presenter_.Count("narrate 835"), 3u);
    EXPECT_TRUE(Said("summary 0"));
    EXPECT_TRUE(Said("inspect"));
    EXPECT_TRUE(Said("menu 一字 鱼鳞 鹤翼 方圆 雁行 锋矢 偃月 -> 3"));
    EXPECT_TRUE(Said("formation info hide"));

    // Without a script every menu takes its first entry and every question yes.
    presenter_.ClearTranscript();
    FieldPlayerPlan(0);
    EXPECT_EQ(BattleSideGetPolicy(0), uint32_t(POLICY_ATTACK));
    EXPECT_EQ(BattleSideGetFormation(0), uint32_t(FORMATION_LINE));
}

TEST_F(FieldMorningTest, ThePlayersMenusKnowHisSkillAndHisSide) {
    // Tactics 0, no aide, 车悬 locked: 一字 is shown and taken, no menu.
    PlayerCommands(0);
    FieldPlayerPlan(0);
    EXPECT_EQ(BattleSideGetFormation(0), uint32_t(FORMATION_LINE));
    EXPECT_TRUE(Said("narrate 513"));
    EXPECT_TRUE(Said("formation info 1"));
    EXPECT_EQ(presenter_.Count("menu 一字"), 0u);

    // An aide who leads an active unit lends his skill.
    presenter_.ClearTranscript();
    PlayerStateSetAide(kOtherCommander);
    BattleUnitSetGeneral(1, kOtherCommander);
    OfficerSetTacticsSkill(kOtherCommander, 2);
    FieldPlayerPlan(0);
    EXPECT_TRUE(Said("menu 一字 鱼鳞 鹤翼 方圆 雁行 -> 0"));
    BattleUnitSetStatus(1, UNIT_ROUTED);
    presenter_.ClearTranscript();
    FieldPlayerPlan(0);
    EXPECT_EQ(presenter_.Count("menu 一字"), 0u) << "no menu when the aide's unit is gone, and four units";
    EXPECT_TRUE(Said("narrate 512"));
    EXPECT_EQ(BattleSideGetFormation(0), uint32_t(FORMATION_NONE));
    BattleUnitSetStatus(1, UNIT_READY);

    // 车悬 in mode 1 with story value 32.
    presenter_.ClearTranscript();
    GameStateSetMode(1);
    GameStateSetStoryValue(32, 1);
    EXPECT_EQ(WheelFormationUnlocked(), 1u);
    OfficerSetTacticsSkill(kOtherCommander, 0);
    FieldPlayerPlan(0);
    EXPECT_TRUE(Said("menu 一字 车悬 -> 0"));

    // No 撤退 when a lost battle ends the game.
    presenter_.ClearTranscript();
    GameStateSetDefeatFatal(1);
    FieldPlayerPlan(0);
    EXPECT_TRUE(Said("menu 普通攻击 突破 迎击 观看战况 -> 0"));
    presenter_.ClearTranscript();
    presenter_.Script({3, 2, 2, 1});  // the fourth entry is 观看战况 now
    FieldPlayerPlan(0);
    EXPECT_TRUE(Said("narrate 835"));
    EXPECT_EQ(BattleSideGetPolicy(0), uint32_t(POLICY_MEET));
}

TEST_F(FieldMorningTest, TheWarCouncilIsHeldByTheSkillsOdds) {
    // The player serves in side 0 under kCommander, with five units and 鹤翼.
    Side(0, 5);
    Side(1, 5);
    BattleUnitSetGeneral(0, kCommander);
    BattleUnitSetGeneral(2, 0);
    OfficerSetTacticsSkill(0, 2);
    struct Case {
        uint32_t commanderTactics;
        uint32_t low, high;  // councils of 600
    } cases[] = {{1, 360, 440}, {2, 165, 235}, {3, 70, 130}};
    for (const Case& c : cases) {
        OfficerSetTacticsSkill(kCommander, c.commanderTactics);
        uint32_t held = 0;
        for (uint32_t i = 0; i < 600; ++i) {
            BattleSideSetPolicy(0, POLICY_ATTACK);
            BattleSideSetFormation(0, FORMATION_CRANE);
            presenter_.ClearTranscript();
            FieldWarCouncil(0);
            held += presenter_.Count("say 840");
        }
        EXPECT_GE(held, c.low) << c.commanderTactics;
        EXPECT_LE(held, c.high) << c.commanderTactics;
    }
    // No council: 撤退, no formation, four units, the player without tactics.
    OfficerSetTacticsSkill(kCommander, 0);
    auto never = [&](const char* what) {
        uint32_t held = 0;
        for (uint32_t i = 0; i < 50; ++i) {
            presenter_.ClearTranscript();
            FieldWarCouncil(0);
            held += presenter_.Count("say 840");
        }
        EXPECT_EQ(held, 0u) << what;
    };
    BattleSideSetPolicy(0, POLICY_WITHDRAW);
    never("撤退");
    BattleSideSetPolicy(0, POLICY_ATTACK);
    BattleSideSetFormation(0, FORMATION_NONE);
    never("no formation");
    BattleSideSetFormation(0, FORMATION_CRANE);
    BattleUnitSetStatus(4, UNIT_WIPED_OUT);
    never("four units");
    BattleUnitSetStatus(4, UNIT_READY);
    OfficerSetTacticsSkill(0, 0);
    never("no advice");
}

TEST_F(FieldMorningTest, TheCommanderAnswersTheProposal) {
    Side(0, 5);
    Side(1, 5);
    BattleUnitSetGeneral(0, kCommander);
    BattleUnitSetGeneral(2, 0);
    OfficerSetTacticsSkill(0, 3);
    OfficerSetTacticsSkill(kCommander, 0);  // held 2 in 3
    struct Case {
        uint32_t policy, own, proposal;  // proposal: the entry of the menu of skill 3
        std::set<uint32_t> answers;
    } cases[] = {
        {POLICY_ATTACK, FORMATION_CRANE, 2, {0}},          // 鹤翼 itself
        {POLICY_MEET, FORMATION_CRANE, 1, {5}},            // defensive to 鱼鳞 while meeting
        {POLICY_BREAK_THROUGH, FORMATION_SCALES, 0, {6}},  // offensive to 一字 while breaking through
        {POLICY_ATTACK, FORMATION_LINE, 3, {1, 2}},        // 一字 up to 方圆
        {POLICY_ATTACK, FORMATION_CRESCENT, 0, {3, 4}},    // 偃月 down to 一字
        {POLICY_ATTACK, FORMATION_CRANE, 1, {1, 2}},       // defensive to offensive
    };
    const uint32_t menu[] = {FORMATION_LINE,  FORMATION_SCALES, FORMATION_CRANE,   FORMATION_SQUARE,
                             FORMATION_GEESE, FORMATION_ARROW,  FORMATION_CRESCENT};
    for (const Case& c : cases) {
        std::set<uint32_t> answers;
        for (uint32_t i = 0; i < 200; ++i) {
            BattleSideSetPolicy(0, c.policy);
            BattleSideSetFormation(0, c.own);
            presenter_.ClearTranscript();
            presenter_.Script({int(c.proposal)});
            FieldWarCouncil(0);
            if (presenter_.Count("say 840") == 0) {
                presenter_.ClearScript();
                continue;
            }
            for (uint32_t r = 0; r <= 6; ++r)
                if (Said("say " + std::to_string(845 + r) + " as " + std::to_string(kCommander))) {
                    answers.insert(r);
                    const bool accepted = r == 1 || r == 3;
                    EXPECT_EQ(BattleSideGetFormation(0), accepted ? menu[c.proposal] : c.own) << r;
                }
            EXPECT_TRUE(Said("say 844"));
        }
        EXPECT_EQ(answers, c.answers) << c.own << " to " << menu[c.proposal];
    }
}

TEST_F(FieldMorningTest, TheLayoutPlacesEveryActiveUnitOnItsSlot) {
    // 一字 with five units in list order; the other side mirrored.
    Side(0, 5);
    Side(1, 5);
    BattleSideSetFormation(0, FORMATION_LINE);
    BattleSideSetFormation(1, FORMATION_NONE);  // five units without formation stand as 一字
    BattleMoveListClear();
    FieldDeployFormation(0);
    FieldDeployFormation(1);
    const BattleCell own[5] = {{2, 8}, {1, 8}, {3, 8}, {0, 8}, {4, 8}};
    const BattleCell other[5] = {{2, 2}, {3, 2}, {1, 2}, {4, 2}, {0, 2}};
    for (uint32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(BattleUnitGetCell(i), own[i]) << i;
        EXPECT_EQ(BattleUnitGetCell(5 + i), other[i]) << i;
        EXPECT_EQ(BattleUnitGetFacing(i), 0u);
        EXPECT_EQ(BattleUnitGetFacing(5 + i), 2u);
    }
    EXPECT_EQ(BattleMoveListCount(), 10u);
    EXPECT_EQ(BattleMoveListAt(0).from, BattleCellAt(2, 10));
    EXPECT_EQ(BattleMoveListAt(0).to, BattleCellAt(2, 8));

    // 方圆: the strongest in front, the command unit at the back when not the strongest.
    Side(0, 5);
    BattleUnitSetSoldiers(3, 900);
    BattleSideSetFormation(0, FORMATION_SQUARE);
    FieldDeployFormation(0);
    EXPECT_EQ(BattleUnitGetCell(3), FormationSlotCell(0, {2, 0})) << "A";
    EXPECT_EQ(BattleUnitGetCell(0), FormationSlotCell(0, {1, 3})) << "D";
    EXPECT_EQ(BattleUnitGetCell(1), FormationSlotCell(0, {0, 1})) << "B";
    EXPECT_EQ(BattleUnitGetCell(2), FormationSlotCell(0, {4, 1})) << "C";
    EXPECT_EQ(BattleUnitGetCell(4), FormationSlotCell(0, {3, 3})) << "E";

    // Four units with a formation: the four-unit layout, the formation kept.
    Side(0, 4);
    BattleSideSetFormation(0, FORMATION_SCALES);
    FieldDeployFormation(0);
    const BattleCell four[4] = {{1, 8}, {3, 8}, {0, 8}, {4, 8}};
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(BattleUnitGetCell(i), four[i]) << i;
    EXPECT_EQ(BattleSideGetFormation(0), uint32_t(FORMATION_SCALES));
}

TEST_F(FieldMorningTest, UnitsWithoutStrengthStillTakeASlotOfTheirOwn) {
    // A handful of soldiers is strength 0: the strongest picks find nobody.
    Side(0, 5, 1, 1, 99);
    Side(1, 5);
    for (uint32_t u = 0; u < 5; ++u) EXPECT_EQ(BattleUnitStrength(u), 0);
    for (uint32_t f = FORMATION_LINE; f < FORMATION_COUNT; ++f) {
        for (uint32_t u = 0; u < 5; ++u) BattleUnitSetCell(u, FieldStartCellOf(u));
        BattleSideSetFormation(0, f);
        BattleSideSetPolicy(0, POLICY_ATTACK);
        FieldDeployFormation(0);
        std::set<std::pair<int, int>> cells;
        for (uint32_t u = 0; u < 5; ++u) cells.insert({BattleUnitGetCell(u).x, BattleUnitGetCell(u).y});
        std::set<std::pair<int, int>> slots;
        for (BattleCell local : FormationSlotTable[f + 3]) {
            const BattleCell c = FormationSlotCell(0, local);
            slots.insert({c.x, c.y});
        }
        EXPECT_EQ(cells, slots) << "formation " << f;
    }
    bool placed[3] = {false, false, false};
    const uint32_t units[3] = {4, 2, 3};
    const int32_t strengths[3] = {0, 7, 7};
    EXPECT_EQ(PickStrongestUnit(3, units, strengths, placed), 2u);
    EXPECT_EQ(PickStrongestUnit(3, units, strengths, placed), 3u);
    EXPECT_EQ(PickStrongestUnit(3, units, strengths, placed), BATTLE_NO_ID);
    EXPECT_EQ(PickFirstUnit(3, units, placed), 4u);
    EXPECT_EQ(PickFirstUnit(3, units, placed), BATTLE_NO_ID);
}

TEST_F(FieldMorningTest, TheMorningRunsWholeAiAgainstAi) {
    Side(0, 5, 800);
    Side(1, 4, 600);
    BattleUnitSetGeneral(0, kCommander);
    BattleUnitSetGeneral(5, kOtherCommander);
    FieldMorning();
    // Both sides planned and announced; day 0 leaves the start cells alone.
    EXPECT_NE(BattleSideGetPolicy(0), uint32_t(POLICY_NONE));
    EXPECT_NE(BattleSideGetPolicy(1), uint32_t(POLICY_NONE));
    EXPECT_EQ(BattleSideGetFormation(1), uint32_t(FORMATION_NONE));
    // Nobody announces where the player is absent; the remark is the lower side's.
    EXPECT_EQ(presenter_.Count("speaker 40 1"), 1u);
    EXPECT_TRUE(Said("say " + std::to_string(813 + 2)) || Said("say 813")) << "own formation against none";
    EXPECT_EQ(presenter_.Count("speaker 41"), 0u);
    EXPECT_EQ(presenter_.Count("anim group 24"), 1u);
    EXPECT_EQ(presenter_.Count("result 0"), 1u);
    EXPECT_EQ(presenter_.Count("menu"), 0u);
    for (uint32_t u = 0; u < 9; ++u) {
        const BattleCell c = BattleUnitGetCell(u);
        EXPECT_TRUE(u < 5 ? c.y >= 6 : c.y <= 4) << u;
    }

    // The second morning: the camps are struck and every unit walks home first.
    presenter_.ClearTranscript();
    BattleSetDay(1);
    BattleCellSetObject(BattleCellAt(2, 10), 1);
    BattleCellSetObject(BattleCellAt(2, 0), 1);
    for (uint32_t u = 0; u < 9; ++u) BattleUnitSetCell(u, u < 5 ? BattleCellAt(2, 10) : BattleCellAt(2, 0));
    FieldMorning();
    EXPECT_EQ(BattleCellObject(BattleCellAt(2, 10)), 0u);
    EXPECT_EQ(BattleCellObject(BattleCellAt(2, 0)), 0u);
    EXPECT_EQ(presenter_.Count("anim group 24"), 2u);
    const auto& t = presenter_.Transcript();
    const auto home =
        std::find_if(t.begin(), t.end(), [](const std::string& l) { return l.rfind("anim group", 0) == 0; });
    ASSERT_NE(home, t.end());
    EXPECT_NE(home->find(" 1(2,10)(1,10)"), std::string::npos) << *home;
    EXPECT_NE(home->find(" 8(2,0)(4,0)"), std::string::npos) << *home;

    // A decided battle has no morning; a quit from the system keys decides it.
    presenter_.ClearTranscript();
    presenter_.QuitAtNextPoll();
    FieldMorning();
    EXPECT_EQ(BattleGetResult(), uint32_t(BATTLE_ABORTED));
    EXPECT_EQ(presenter_.Count("anim group"), 0u);
}

TEST_F(FieldMorningTest, TheFenceLineMorningHasNoPlans) {
    PlayerCommands(2);
    BattleSetFlagBits(BATTLE_FLAG_FENCE, 1);
    BattleSetDay(1);
    FieldMorning();
    EXPECT_EQ(BattleSideGetPolicy(0), uint32_t(POLICY_ATTACK));
    EXPECT_EQ(BattleSideGetPolicy(1), uint32_t(POLICY_BREAK_THROUGH));
    EXPECT_EQ(BattleSideGetFormation(0), uint32_t(FORMATION_LINE));
    EXPECT_EQ(BattleSideGetFormation(1), uint32_t(FORMATION_LINE));
    EXPECT_TRUE(Said("say 824"));
    EXPECT_EQ(presenter_.Count("menu"), 0u);
    EXPECT_EQ(presenter_.Count("result"), 0u);
    EXPECT_EQ(presenter_.Count("anim group"), 0u);
    EXPECT_EQ(BattleGetDayBalance(), 100u);
}

TEST_F(FieldMorningTest, ThePlayerCommandsArmyZerosMorning) {
    PlayerCommands(1);
    OfficerSetMartialArtsSkill(0, 0);
    BattleUnitSetSoldiers(1, 900);
    presenter_.Script({0, 1, 1, 1});
    FieldMorning();
    EXPECT_EQ(BattleSideGetPolicy(0), uint32_t(POLICY_ATTACK));
    EXPECT_EQ(BattleSideGetFormation(0), uint32_t(FORMATION_SCALES));
    // The player announces his own plan: 鱼鳞 阵, 普通攻击.
    EXPECT_TRUE(Said("speaker 0 1"));
    EXPECT_TRUE(Said("slot 1 阵"));
    EXPECT_TRUE(Said("say 518"));
    // 鱼鳞 without a cavalry command unit or a skilled fighter: the strongest leads.
    EXPECT_EQ(BattleUnitGetCell(1), FormationSlotCell(0, {2, 1}));
    const int32_t step = FormationMatchupTable[FORMATION_SCALES][BattleSideGetFormation(1)];
    EXPECT_EQ(BattleGetBalance(), uint32_t(100 + 10 * step));
}

TEST_F(FieldMorningTest, TheMoveListHoldsTenMoves) {
    BattleMoveListClear();
    for (uint32_t i = 0; i < 11; ++i) BattleMoveListAdd(i % 10, BattleCellAt(0, 0), BattleCellAt(0, int(i)));
    EXPECT_EQ(BattleMoveListCount(), 10u);
    EXPECT_EQ(BattleMoveListAt(9).to, BattleCellAt(0, 9));
    EXPECT_EQ(BattleMoveListAt(10).unit, BATTLE_NO_ID);
    BattleAnimGroupMove(24);
    EXPECT_EQ(presenter_.Count("anim group 24 0(0,0)(0,0) 1(0,0)(0,1)"), 1u);
    BattleMoveListClear();
    EXPECT_EQ(BattleMoveListCount(), 0u);
    EXPECT_EQ(BattleMoveListAt(0).from, BATTLE_NO_CELL);
    presenter_.ClearTranscript();
    BattleAnimGroupMove(24);
    EXPECT_EQ(presenter_.Count("anim group"), 0u) << "an empty list plays nothing";
    BattleShowUnitSprites(3, 0, 1);
    BattleShowUnitSprites(10, 1, 1);
    EXPECT_EQ(presenter_.Transcript(), std::vector<std::string>{"sprites show 3 0 1"});
}

TEST_F(FieldMorningTest, TheResultWindowRunsInEachMode) {
    BattleSetBalance(100);
    BattleSetDayBalance(120);
    BattleShowResult(RESULT_DAY, 300, 100);
    EXPECT_EQ(presenter_.Transcript(),
              (std::vector<std::string>{"result 1 100 300 100", "result balance 120", "result run", "result close"}));
    EXPECT_EQ(BattleGetBalance(), 120u);
    presenter_.ClearTranscript();
    BattleSetDayBalance(60);
    BattleShowResult(RESULT_NIGHT, 0, 0);
    EXPECT_EQ(presenter_.Transcript().front(), "result 2 120 0 0");
    EXPECT_EQ(BattleGetBalance(), 60u);
}

}  // namespace
