// The siege AI's choices: the garrison's policy and its action of the day
// (never encouraging at full morale, never a free ration or a feast below
// its price), the besiegers' policy, the opinion the commander asks of the
// player and the player volunteering for an arson.
#include "battle/siege_ai.h"

#include <algorithm>
#include <string>

#include "battle/battle_map.h"
#include "battle/siege_actions.h"
#include "battle/siege_day.h"
#include "engine/random.h"
#include "tests/battle/battle_fixture.h"
#include "world/holding.h"
#include "world/officer.h"

namespace {

constexpr uint32_t kCastle = 10;
constexpr uint32_t kPlayer = 0;
constexpr uint32_t kBesieger = 40, kKeeper = 41, kWorker = 42, kNinja = 43;
const BattleCell kKeep = BattleCellAt(3, 3);

class SiegeAiTest : public BattleTest {
protected:
    // A siege of kCastle on day 5 by day, not encircled: the besiegers'
    // units 0 (kBesieger) and 1 (kNinja) at the walls with 3,000 soldiers,
    // the garrison's units 5 (kKeeper) and 6 (kWorker) on the keep with
    // 1,000, both holding the castle; the player outside the battle.
    void SetUp() override {
        BattleTest::SetUp();
        LoadWorld(0);
        BattleClearRecords();
        OpenMap(BATTLE_MODE_SIEGE);
        theBattleMap.terrain[3 * 7 + 3] = TERRAIN_KEEP;
        BattleMapSetStage(3);
        HoldingSetScale(kCastle, 1);
        HoldingSetDefence(kCastle, 100);
        BattleSetSideArmy(1, kCastle);
        BattleSetCastleDefence(100);
        BattleSetDay(5);
        BattleSetDayLimit(89);
        BattleSetDayPart(DAY_PART_FIRST);
        for (uint32_t side : {0u, 1u}) {
            BattleSideSetTraining(side, 40);
            BattleSideSetFunds(side, 5000);
            BattleSideSetRice(side, 50000);
        }
        BattleSideSetPolicy(0, SIEGE_POLICY_ASSAULT);
        BattleSideSetPolicy(1, SIEGE_POLICY_HOLD_CASTLE);
        for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u) {
            BattleUnitSetGeneral(u, BATTLE_NO_ID);
            BattleUnitSetStatus(u, UNIT_NOT_DEPLOYED);
        }
        Place(0, kBesieger, BattleCellAt(3, 6), 3000);
        Place(1, kNinja, BattleCellAt(2, 6), 3000);
        Place(5, kKeeper, kKeep, 1000);
        Place(6, kWorker, kKeep, 1000);
        presenter_.ClearTranscript();
    }

    static void Place(uint32_t u, uint32_t general, BattleCell cell, uint32_t soldiers) {
        BattleUnitSetGeneral(u, general);
        BattleUnitSetType(u, UNIT_FOOT);
        BattleUnitSetCell(u, cell);
        BattleUnitSetStartSoldiers(u, soldiers);
        BattleUnitSetSoldiers(u, soldiers);
        BattleUnitSetMorale(u, 50);
        BattleUnitSetFatigue(u, 30);
        BattleUnitSetStatus(u, UNIT_READY);
    }

    bool Said(const std::string& line) const {
        const auto& t = presenter_.Transcript();
        return std::find(t.begin(), t.end(), line) != t.end();
    }
    uint32_t Lines(const std::string& prefix) const { return presenter_.Count(prefix); }
};

TEST_F(SiegeAiTest, AGarrisonAtFullMoraleNeverEncourages) {
    for (uint32_t o : {kKeeper, kWorker}) OfficerSetFortificationSkill(o, 0);
    for (uint32_t seed = 1; seed < 40; ++seed) {
        RandomSetSeedForTesting(seed);
        for (uint32_t u : {5u, 6u}) BattleUnitSetMorale(u, 99), BattleUnitSetFatigue(u, 30);
        const uint32_t rice = BattleSideGetRice(1), funds = BattleSideGetFunds(1);
        SiegeAiDefenderDay();
        EXPECT_EQ(BattleSideGetPolicy(1), uint32_t(SIEGE_POLICY_HOLD_CASTLE));
        EXPECT_EQ(BattleSideGetRice(1), rice) << seed;
        EXPECT_EQ(Lines("anim group"), 0u) << seed;
        // Only castle work spends: nobody here can do it.
        EXPECT_EQ(BattleSideGetFunds(1), funds) << seed;
    }
}

TEST_F(SiegeAiTest, ARicelessGarrisonEncouragesInsteadOfAFreeRation) {
    // The last ten days without rice: rice class 3. Even forces and a
    // commander who can encourage.
    BattleSideSetRice(1, 0);
    for (uint32_t u : {0u, 1u}) BattleUnitSetSoldiers(u, 1000);
    OfficerSetMartialArtsSkill(kKeeper, 3);
    OfficerSetEloquenceSkill(kKeeper, 3);
    BattleSetDay(82);
    ASSERT_EQ(SiegeRiceClass(), 3u);
    uint32_t acted = 0;
    for (uint32_t seed = 1; seed < 30; ++seed) {
        RandomSetSeedForTesting(seed);
        BattleSideSetPolicy(1, SIEGE_POLICY_HOLD_CASTLE);
        presenter_.ClearTranscript();
        SiegeAiDefenderDay();
        if (BattleSideGetPolicy(1) != SIEGE_POLICY_HOLD_CASTLE) continue;
        EXPECT_EQ(Lines("anim group banquet"), 0u);
        // Encouragement only: the fatigue of the command unit may rise, never fall.
        EXPECT_GE(BattleUnitGetFatigue(6), 30u);
        acted += Lines("anim group morale");
    }
    EXPECT_GT(acted, 0u);
}

TEST_F(SiegeAiTest, AGarrisonFeastsOnlyOnFundsAboveThePrice) {
    // Rice class 5, at night: a feast when (S / 40) × (3 + R(3)) is below
    // the funds, but never below its price of 100.
    BattleSideSetRice(1, 0);
    BattleSetDayPart(DAY_PART_NIGHT);
    for (uint32_t u : {5u, 6u}) BattleUnitSetSoldiers(u, 100);
    BattleSideSetFunds(1, 99);
    for (uint32_t seed = 1; seed < 30; ++seed) {
        RandomSetSeedForTesting(seed);
        for (uint32_t u : {5u, 6u}) BattleUnitSetMorale(u, 20);
        presenter_.ClearTranscript();
        SiegeAiDefenderDay();
        EXPECT_EQ(Lines("anim group banquet"), 0u) << seed;
        EXPECT_EQ(BattleSideGetFunds(1), 99u) << seed;
    }
    BattleSideSetFunds(1, 5000);
    uint32_t feasts = 0;
    for (uint32_t seed = 1; seed < 30; ++seed) {
        RandomSetSeedForTesting(seed);
        for (uint32_t u : {5u, 6u}) BattleUnitSetMorale(u, 20);
        presenter_.ClearTranscript();
        SiegeAiDefenderDay();
        feasts += Lines("anim group banquet");
    }
    EXPECT_GT(feasts, 0u);
}

TEST_F(SiegeAiTest, AFloodedGarrisonOnTheKeepHoldsTheCastleAlsoAtNight) {
    BattleMapSetStage(5);
    BattleSetDayPart(DAY_PART_NIGHT);
    BattleSideSetPolicy(1, SIEGE_POLICY_SALLY);
    SiegeAiDefenderDay();
    EXPECT_EQ(BattleSideGetPolicy(1), uint32_t(SIEGE_POLICY_HOLD_CASTLE));
}

TEST_F(SiegeAiTest, BesiegersEncircleOnceTheGarrisonIsOnTheKeepAndShortOfRice) {
    BattleSideSetRice(1, 0);
    ASSERT_GE(SiegeRiceClass(), 4u);
    for (uint32_t part : {DAY_PART_FIRST, DAY_PART_NIGHT}) {
        BattleSetDayPart(part);
        BattleSideSetPolicy(0, SIEGE_POLICY_FIELD_FIGHT);
        SiegeAiAttackerDay();
        EXPECT_EQ(BattleSideGetPolicy(0), uint32_t(SIEGE_POLICY_ENCIRCLE)) << part;
    }
}

TEST_F(SiegeAiTest, TheCommanderAsksThePlayerOnlyAfterDayZero) {
    BattleUnitSetGeneral(1, kPlayer);
    BattleSetDay(0);
    EXPECT_EQ(SiegeAskPlayerOpinion(1), 0u);
    EXPECT_EQ(Lines("speaker"), 0u);
    BattleSetDay(1);
    presenter_.Script({1, 0});  // yes, "正面攻城"
    EXPECT_EQ(SiegeAskPlayerOpinion(1), 1u);
    EXPECT_TRUE(Said("say 1390"));
    EXPECT_TRUE(Said("menu 正面攻城 包围，进行持久战 撤退 不说意见 -> 0"));
    // The policy is the assault: he agrees, and the player earns merit.
    EXPECT_TRUE(Said("say 1398 as 0"));
    EXPECT_TRUE(Said("say 1399 as 40"));
    EXPECT_EQ(BattleUnitGetMerit(1), 20u);
    // Proposing the field fight against it: no merit.
    presenter_.ClearTranscript();
    presenter_.Script({1, 1});  // yes, "包围，进行持久战"
    SiegeAskPlayerOpinion(1);
    EXPECT_TRUE(Said("say 1407 as 40"));
    EXPECT_EQ(BattleUnitGetMerit(1), 20u);
}

TEST_F(SiegeAiTest, AnArsonVolunteerWithoutSchemingIsRefused) {
    BattleUnitSetGeneral(0, kBesieger);
    Place(2, kPlayer, BattleCellAt(4, 6), 1000);
    OfficerSetNinjutsuSkill(kPlayer, 2);
    OfficerSetSchemingSkill(kPlayer, 0);
    presenter_.Script({0});  // 志愿
    EXPECT_EQ(SiegePlayerVolunteers(1, 1), 1u);
    EXPECT_TRUE(Said("say 1216 as 40"));
    EXPECT_TRUE(Said("say 688 as 0"));
    // Silence leaves the unit as it was, without a word from the commander.
    presenter_.ClearTranscript();
    presenter_.Script({1});
    EXPECT_EQ(SiegePlayerVolunteers(1, 1), 1u);
    EXPECT_EQ(Lines("say 670"), 0u);
}

TEST_F(SiegeAiTest, OnlyAnActiveUnitLedByAnOfficerCounts) {
    EXPECT_EQ(SideHasOfficerUnit(1), 1u);
    BattleUnitSetGeneral(5, BATTLE_NO_ID);
    BattleUnitSetStatus(6, UNIT_ROUTED);
    EXPECT_EQ(SideHasOfficerUnit(1), 0u);
}

}  // namespace
