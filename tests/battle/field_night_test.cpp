// The field night: the fence night, the wish to fight on, the day's losses
// on the balance, the raid's clash on a unit and on a sleeping camp, the
// rumour, and a side with no one to send out.
#include "battle/field_night.h"

#include <algorithm>
#include <string>
#include <vector>

#include "battle/field_morning.h"
#include "battle/unit_orders.h"
#include "engine/random.h"
#include "tests/battle/battle_fixture.h"
#include "world/clan.h"
#include "world/officer.h"

namespace {

using FieldNightTest = BattleTest;

constexpr uint32_t kNinja = 40, kOutsider = 41;

// Every unit off the field; the listed ones standing with soldiers, morale 60
// and fatigue 0, without generals.
void Stand(std::initializer_list<std::pair<uint32_t, uint32_t>> units) {
    for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u) {
        BattleUnitSetStatus(u, UNIT_NOT_DEPLOYED);
        BattleUnitSetGeneral(u, BATTLE_NO_ID);
    }
    for (const auto& [u, soldiers] : units) {
        BattleUnitSetStatus(u, UNIT_READY);
        BattleUnitSetCell(u, BattleCellAt(int(u % 5), u < 5 ? 8 : 2));
        BattleUnitSetSoldiers(u, soldiers);
        BattleUnitSetStartSoldiers(u, soldiers);
        BattleUnitSetMorale(u, 60);
        BattleUnitSetFatigue(u, 0);
    }
    BattleSideSetTraining(0, 50);
    BattleSideSetTraining(1, 50);
}

class FieldNightWorldTest : public FieldNightTest {
protected:
    void SetUp() override {
        FieldNightTest::SetUp();
        LoadWorld(0);
        OpenMap(BATTLE_MODE_FIELD);
        BattleSetPhase(BATTLE_PHASE_DAY);
        BattleSetDayPart(DAY_PART_NIGHT);
    }
};

TEST_F(FieldNightWorldTest, TheStrengthClassComparesTheSidesSoldiers) {
    struct Case {
        uint32_t own, other, cls;
    } cases[] = {{1000, 200, 0}, {999, 200, 1}, {600, 200, 1},  {599, 200, 2},
                 {200, 200, 2},  {199, 200, 3}, {300, 1000, 4}, {340, 1000, 3}};
    for (const Case& c : cases) {
        Stand({{0, c.own}, {5, c.other}});
        EXPECT_EQ(SideStrengthClass(0), c.cls) << c.own << " against " << c.other;
    }
}

TEST_F(FieldNightWorldTest, TheDaysLossesMoveTheBalance) {
    struct Case {
        uint32_t a, b;
        int32_t step;
    } cases[] = {{300, 100, -20}, {200, 100, -10}, {100, 250, 10}, {100, 300, 20},
                 {100, 100, 0},   {0, 0, -20},     {150, 100, 0}};
    for (const Case& c : cases) EXPECT_EQ(FieldLossBalanceStep(c.a, c.b), c.step) << c.a << "/" << c.b;
}

TEST_F(FieldNightWorldTest, TheFenceNightTakesTheFenceDownAndNobodyFightsOn) {
    Stand({{0, 500}, {5, 500}});
    BattleSetFlagBits(BATTLE_FLAG_FENCE, 1);
    for (int x = 0; x < 5; ++x) BattleCellSetObject(BattleCellAt(x, 5), 2 + uint32_t(x));
    BattleSetFightOn(1);
    const uint32_t seed = RandomGetSeed();
    FieldFightOnDecision();
    EXPECT_FALSE(BattleHasFlags(BATTLE_FLAG_FENCE));
    for (int x = 0; x < 5; ++x) EXPECT_EQ(BattleCellObject(BattleCellAt(x, 5)), 0u) << x;
    EXPECT_EQ(BattleIsFightOn(), 0u);
    EXPECT_EQ(RandomGetSeed(), seed) << "no attitude is drawn";
}

// The player commanding a side under 撤退 is asked question 603; a yes is
// his wish to fight on, whatever the other side wants.
TEST_F(FieldNightWorldTest, ARetreatingSideWishesToFightOn) {
    Stand({{0, 500}, {1, 500}, {5, 500}});
    BattleUnitSetGeneral(0, 0);
    BattleSideSetPolicy(0, POLICY_WITHDRAW);
    BattleSideSetPolicy(1, POLICY_MEET);
    for (int answer : {1, 0}) {
        presenter_.ClearTranscript();
        presenter_.Script({answer});
        FieldFightOnDecision();
        EXPECT_EQ(presenter_.Count("narrate 603"), 1u) << answer;
        if (answer == 1) {
            EXPECT_EQ(BattleIsFightOn(), 1u);
        }
    }
}

TEST_F(FieldNightWorldTest, ARaidOnAUnitCostsBothSides) {
    // k 55 = (2 + 1 + 3 × 1 + 5) × 5; fit 100 (morale 60, training 50, fatigue 0).
    Stand({{0, 1000}, {5, 100}});
    BattleUnitSetGeneral(0, kNinja);
    OfficerSetSchemingSkill(kNinja, 2);
    OfficerSetMartialArtsSkill(kNinja, 1);
    OfficerSetNinjutsuSkill(kNinja, 1);
    // v = √(1000 × 155 / 100) = 39 against w = √(150 × 150 / 100) = 15: the
    // defender loses v whole, the raider w cut to 75-80 %.
    EXPECT_EQ(NightRaidClash(0, 5), 715u);
    EXPECT_EQ(BattleUnitGetSoldiers(5), 100u - 39);
    EXPECT_GE(BattleUnitGetSoldiers(0), 1000u - 12);
    EXPECT_LE(BattleUnitGetSoldiers(0), 1000u - 11);
    EXPECT_GE(BattleUnitGetMorale(0), 60u - 6);
    EXPECT_GE(BattleUnitGetFatigue(5), 2u);
}

TEST_F(FieldNightWorldTest, ARaidOnASleepingCampSpreadsItsLossesAndSparesTheLastSoldier) {
    // O of 5 × 10,000 worn out: r = √(50,000 × 247 / 100) × 200 / 100 = 702,
    // above 499: 490-499, a fifth of it for each unit.
    Stand({{0, 1000}, {5, 10000}, {6, 10000}, {7, 10000}, {8, 10000}, {9, 10000}});
    BattleUnitSetGeneral(0, kNinja);
    OfficerSetSchemingSkill(kNinja, 3);
    OfficerSetMartialArtsSkill(kNinja, 3);
    OfficerSetNinjutsuSkill(kNinja, 3);
    for (uint32_t u = 5; u < 10; ++u) {
        BattleUnitSetFatigue(u, 99);
        BattleUnitSetMorale(u, 1);
    }
    EXPECT_EQ(NightRaidClash(0, BATTLE_NO_ID), 711u);
    for (uint32_t u = 5; u < 10; ++u) {
        EXPECT_GE(BattleUnitGetSoldiers(u), 10000u - 99) << u;
        EXPECT_LE(BattleUnitGetSoldiers(u), 10000u - 98) << u;
        EXPECT_EQ(BattleUnitGetMorale(u), 1u) << u;
    }
    // A camp of handfuls keeps one soldier in each unit; the raider never
    // drops below one either.
    Stand({{0, 1}, {5, 3}, {6, 2}});
    NightRaidClash(0, BATTLE_NO_ID);
    EXPECT_EQ(BattleUnitGetSoldiers(5), 1u);
    EXPECT_EQ(BattleUnitGetSoldiers(6), 1u);
    EXPECT_EQ(BattleUnitGetSoldiers(0), 1u);
    // An empty camp loses nothing, and the raid still ends.
    Stand({{0, 500}});
    EXPECT_EQ(NightRaidClash(0, BATTLE_NO_ID), 712u);
    EXPECT_LT(BattleUnitGetSoldiers(0), 500u);
}

TEST_F(FieldNightWorldTest, ARumourLowersTheOtherSidesMoraleButNotBelowOne) {
    Stand({{0, 500}, {5, 500}, {6, 500}});
    BattleUnitSetMorale(6, 2);
    BattleUnitSetGeneral(0, kNinja);
    OfficerSetEloquenceSkill(kNinja, 3);
    OfficerSetNinjutsuSkill(kNinja, 3);
    RumourLowerMorale(0);
    // c = 7: d = R(7) + 3, from 3 to 9.
    EXPECT_GE(BattleUnitGetMorale(5), 60u - 9);
    EXPECT_LE(BattleUnitGetMorale(5), 60u - 3);
    EXPECT_EQ(BattleUnitGetMorale(6), 1u);
    EXPECT_EQ(BattleUnitGetMorale(0), 60u);
}

// The player guards and the enemy's rumour-monger comes: after the player's
// order the soldiers' voice reports him first (748), then the dialogue goes
// on as he is caught or gets away.
TEST_F(FieldNightWorldTest, TheGuardsHearTheRumourBeforeTheyCatchItsMonger) {
    struct Case {
        const char* what;
        uint32_t outcome;  // the narration that tells which
        std::vector<std::string> lines;
    } cases[] = {
        {"caught", 754, {"say 748 as 268", "say 751 as 0", "say 752 as 268", "say 753 as 0"}},
        {"got away", 750, {"say 748", "say 749"}},
    };
    for (const Case& c : cases) {
        bool seen = false;
        for (uint32_t seed = 1; seed < 60 && !seen; ++seed) {
            Stand({{0, 500}, {5, 500}});
            BattleUnitSetGeneral(0, 0);
            BattleSideSetClan(0, OfficerGetClan(0));
            NightSetAction(0, NIGHT_GUARD);
            NightSetUnit(0, 0);
            NightSetAction(1, NIGHT_RUMOUR);
            NightSetUnit(1, 5);
            RandomSetSeedForTesting(seed);
            presenter_.ClearTranscript();
            FieldResolveNight();
            if (presenter_.Count("narrate " + std::to_string(c.outcome)) == 0) continue;
            seen = true;
            // What is said from the report of the rumour on.
            std::vector<std::string> said;
            for (const std::string& l : presenter_.Transcript())
                if (l.rfind("say ", 0) == 0 && (!said.empty() || l.rfind("say 748", 0) == 0)) said.push_back(l);
            ASSERT_GE(said.size(), c.lines.size()) << c.what;
            for (size_t i = 0; i < c.lines.size(); ++i)
                EXPECT_EQ(said[i].rfind(c.lines[i], 0), 0u) << c.what << " line " << i << ": " << said[i];
        }
        EXPECT_TRUE(seen) << c.what;
    }
}

// Every unit led by another clan's general: the side has no one to send
// out and rests, whether the AI or the player chooses.
TEST_F(FieldNightWorldTest, ASideWithoutCandidatesRests) {
    Stand({{0, 500}, {1, 500}, {5, 500}, {6, 500}});
    uint32_t clan = 0;
    while (clan == OfficerGetClan(0) || clan == OfficerGetClan(kOutsider)) ++clan;
    BattleSideSetClan(1, clan);
    for (uint32_t u : {5u, 6u}) BattleUnitSetGeneral(u, kOutsider);
    for (int i = 0; i < 20; ++i) {
        FieldAiNightAction(1);
        EXPECT_EQ(NightGetAction(1), uint32_t(NIGHT_REST));
        EXPECT_EQ(NightGetUnit(1), 255u);
    }
    // The player, of another clan too, commands side 1 and picks a raid: nobody to pick.
    BattleUnitSetGeneral(5, 0);
    presenter_.Script({0, 1});
    FieldPlayerNightAction(1);
    EXPECT_EQ(NightGetAction(1), uint32_t(NIGHT_REST));
    EXPECT_EQ(NightGetUnit(1), 255u);
    EXPECT_EQ(presenter_.Count("roster"), 0u);
}

// The player's rest: the banquet costs max(100, soldiers / 40) of the war
// funds and lifts every unit's morale by 2-3.
TEST_F(FieldNightWorldTest, ThePlayersRestPaysForTheBanquet) {
    Stand({{0, 6000}, {1, 2000}, {5, 500}});
    BattleUnitSetGeneral(0, 0);
    BattleSideSetClan(0, OfficerGetClan(0));
    BattleSideSetFunds(0, 1000);
    // 休息, yes; the banquet: yes, yes.
    presenter_.Script({3, 1, 1, 1});
    FieldPlayerNightAction(0);
    EXPECT_EQ(NightGetAction(0), uint32_t(NIGHT_REST));
    EXPECT_EQ(NightGetUnit(0), 255u);
    EXPECT_EQ(BattleSideGetFunds(0), 1000u - 200);
    for (uint32_t u : {0u, 1u}) {
        EXPECT_GE(BattleUnitGetMorale(u), 62u) << u;
        EXPECT_LE(BattleUnitGetMorale(u), 63u) << u;
    }
    EXPECT_EQ(BattleUnitGetMorale(5), 60u);
    EXPECT_EQ(presenter_.Count("anim camp banquet (2,10) 4"), 1u);
    // Without the funds: message 627, nothing spent.
    BattleSideSetFunds(0, 150);
    presenter_.Script({3, 1, 1});
    FieldPlayerNightAction(0);
    EXPECT_EQ(BattleSideGetFunds(0), 150u);
    EXPECT_EQ(presenter_.Count("narrate 627"), 1u);
}

}  // namespace
