// The siege actions on the battle records: the morale measures' prices and
// gains, the castle repair and the devices, the covert actions with the
// 潜回 watch and the player's fire targets, and the night raid.
#include "battle/siege_actions.h"

#include <algorithm>
#include <string>

#include "battle/battle_formulas.h"
#include "battle/battle_map.h"
#include "engine/random.h"
#include "tests/battle/siege_sides_fixture.h"
#include "world/officer.h"

namespace {

// Adds fixed skill levels to the shared siege fixture, so each test changes only the skill it is
// about. Units 0 and 1 besiege, units 5 and 6 defend. The tests also count on the fixture's
// starting values: morale and fatigue 50, and 5,000 funds and rice a side.
class SiegeActionsTest : public SiegeSidesTest {
protected:
    void SetUp() override {
        SiegeSidesTest::SetUp();
        // The player is not in this list: tests whose result depends on his skills call Skills for
        // him themselves.
        for (uint32_t o : {kBesieger, kKeeper, kWorker, kNinja}) Skills(o, 1, 1, 1, 1);
    }

    // Eloquence, fortification, scheming and ninjutsu; charm 0.
    static void Skills(uint32_t o, uint32_t eloquence, uint32_t fortification, uint32_t scheming, uint32_t ninjutsu) {
        OfficerSetEloquenceSkill(o, eloquence);
        OfficerSetFortificationSkill(o, fortification);
        OfficerSetSchemingSkill(o, scheming);
        OfficerSetNinjutsuSkill(o, ninjutsu);
        OfficerSetCharm(o, 0);
        // Martial arts goes back to 1 on each call, so a test that needs another level must set it
        // after Skills, not before.
        OfficerSetMartialArtsSkill(o, 1);
    }

    // The player leads unit u of the side (in place of its general).
    static void PlayerLeads(uint32_t u) { BattleUnitSetGeneral(u, kPlayer); }
};

TEST_F(SiegeActionsTest, ThePricesFollowTheSidesSoldiers) {
    struct Case {
        uint32_t soldiers, rations, feast, rewards, prize;
    };
    // Two units a side of soldiers / 2 each.
    for (const Case c :
         {Case{1000, 50, 100, 100, 200}, Case{4000, 100, 100, 133, 200}, Case{12000, 300, 300, 400, 240}}) {
        // Both sides get the same total, so one row can check the garrison's prices and the
        // besiegers'. The expected values fit a share of the soldiers with a floor: at 4,000 the
        // rations are 4,000 / 40 = 100 and the rewards 4,000 / 30 = 133, while at 1,000 the floors
        // of 50 and 100 hold.
        for (uint32_t u : {0u, 1u, 5u, 6u}) BattleUnitSetSoldiers(u, c.soldiers / 2);
        EXPECT_EQ(SiegeRationsCost(), c.rations) << c.soldiers;
        EXPECT_EQ(SiegeFeastCost(1), c.feast) << c.soldiers;
        EXPECT_EQ(SiegeRewardsCost(), c.rewards) << c.soldiers;
        EXPECT_EQ(SiegePrizeMoneyCost(), c.prize) << c.soldiers;
    }
}

TEST_F(SiegeActionsTest, EachMeasureRaisesEverySidesUnitByOneGainAndPaysItsPrice) {
    struct Case {
        const char* name;
        uint32_t side;
        void (*run)();
        bool rice;
        uint32_t price;
        uint32_t fatigueLo, fatigueHi;  // the relief
    };
    const Case cases[] = {
        {"rations", 1, [] { DistributeRations(); }, true, 50, 2, 3},
        {"garrison feast", 1, [] { HoldFeast(1); }, false, 100, 1, 2},
        {"besiegers' feast", 0, [] { HoldFeast(0); }, false, 100, 1, 2},
        {"rewards", 0, [] { GiveRewards(); }, false, 100, 0, 0},
        {"prize money", 0, [] { OfferPrizeMoney(); }, false, 200, 0, 0},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh battle, as the measures change morale, fatigue and stores.
        // The framework itself runs SetUp before the body and TearDown after it, so the loop's
        // last TearDown has to be followed by one more SetUp.
        SetUp();
        const uint32_t a = c.side == 0 ? 0 : 5, b = a + 1;
        c.run();
        const uint32_t da = BattleUnitGetMorale(a) - 50, db = BattleUnitGetMorale(b) - 50;
        EXPECT_GE(da, 1u) << c.name;
        // Equal gains show that the side shares one gain instead of each unit getting its own.
        EXPECT_EQ(da, db) << c.name;
        // Only the rations are paid in rice. The next check holds the other store at exactly
        // 5,000, so a measure that charged both would fail.
        EXPECT_EQ(c.rice ? BattleSideGetRice(c.side) : BattleSideGetFunds(c.side), 5000 - c.price) << c.name;
        EXPECT_EQ(c.rice ? BattleSideGetFunds(c.side) : BattleSideGetRice(c.side), 5000u) << c.name;
        for (uint32_t u : {a, b}) {
            EXPECT_GE(50 - BattleUnitGetFatigue(u), c.fatigueLo) << c.name;
            // The subtraction is unsigned, so a unit that grew more tired would wrap to a huge
            // number and fail here. With the bounds 0 and 0 the fatigue must stay at exactly 50.
            EXPECT_LE(50 - BattleUnitGetFatigue(u), c.fatigueHi) << c.name;
        }
        // The other side is untouched.
        EXPECT_EQ(BattleUnitGetMorale(c.side == 0 ? 5 : 0), 50u) << c.name;
        TearDown();
    }
    SetUp();
}

TEST_F(SiegeActionsTest, PrizeMoneyMovesTheSiegeOnEvenAtAMoraleGainOfOne) {
    // No commander's gifts and a weak besieger: d is 0 before its fallback.
    Skills(kBesieger, 0, 0, 0, 0);
    for (uint32_t u : {5u, 6u}) BattleUnitSetSoldiers(u, 9000);
    bool sawOne = false;
    // The gain is random, so seeds are tried until one gives exactly 1. Morale and progress are
    // reset each time, which keeps the differences those of a single call.
    for (uint32_t seed = 1; seed < 40 && !sawOne; ++seed) {
        RandomSetSeedForTesting(seed);
        BattleUnitSetMorale(0, 50);
        BattleSetSiegeProgress(10);
        OfferPrizeMoney();
        const uint32_t gain = BattleUnitGetMorale(0) - 50;
        EXPECT_LE(gain, 2u);
        // From 10, the siege moves on by 5 to 7 whatever the morale gain was.
        EXPECT_GE(BattleGetSiegeProgress(), 15u);
        EXPECT_LE(BattleGetSiegeProgress(), 17u);
        sawOne = gain == 1;
    }
    EXPECT_TRUE(sawOne);
    // Even the smallest step, 98 + 5 = 103, would pass the end, so this checks the cap at 100.
    BattleSetSiegeProgress(98);
    OfferPrizeMoney();
    EXPECT_EQ(BattleGetSiegeProgress(), 100u);
}

TEST_F(SiegeActionsTest, AFailedEncouragementByAnotherCommanderIsSilent) {
    // The player serves in the garrison; its command unit's general is kKeeper.
    PlayerLeads(6);
    Skills(kKeeper, 0, 0, 0, 0);
    // Must follow Skills, which has just set martial arts to 1.
    OfficerSetMartialArtsSkill(kKeeper, 0);
    uint32_t failures = 0, successes = 0;
    for (uint32_t seed = 1; seed < 60; ++seed) {
        RandomSetSeedForTesting(seed);
        for (uint32_t u : {5u, 6u}) BattleUnitSetMorale(u, 50);
        presenter_.ClearTranscript();
        SideRaiseMorale(1);
        // Failure is read from the morale: a success raises it, so an unchanged 50 means the
        // attempt failed.
        const bool failed = BattleUnitGetMorale(5) == 50;
        if (failed) {
            ++failures;
            EXPECT_EQ(Lines("speaker"), 0u) << seed;
        } else {
            ++successes;
            EXPECT_EQ(BattleUnitGetMorale(5), BattleUnitGetMorale(6));
            EXPECT_EQ(Lines("speaker 41 1"), 1u) << seed;
        }
        // The commander is not the player: no narration either way.
        EXPECT_EQ(Lines("narrate"), 0u) << seed;
    }
    // Both outcomes must turn up among the seeds, or one branch of checks above would never have
    // run.
    EXPECT_GT(failures, 0u);
    EXPECT_GT(successes, 0u);
}

TEST_F(SiegeActionsTest, TheRepairFollowsScaleAndSkillAndStopsAtTheCap) {
    struct Case {
        uint32_t scale, fortification, defence, cap, gain;
    };
    // The third row tests the cap: from 10 with a cap of 13 only 3 points can be added, and the
    // narrated gain must be that 3 too.
    for (const Case c : {Case{0, 3, 50, 250, 12}, Case{3, 1, 50, 250, 2}, Case{1, 2, 10, 13, 3}}) {
        HoldingSetScale(kCastle, c.scale);
        // The holding's own defence is the ceiling for the repair, while the battle keeps the
        // current value separately.
        HoldingSetDefence(kCastle, c.cap);
        BattleSetCastleDefence(c.defence);
        OfficerSetFortificationSkill(kWorker, c.fortification);
        BattleSideSetFunds(1, 5000);
        BattleUnitSetFatigue(6, 50);
        PlayerLeads(5);  // the player commands: the gain is narrated
        presenter_.ClearTranscript();
        RepairCastle(6);
        EXPECT_EQ(BattleGetCastleDefence(), c.defence + c.gain) << c.scale << " " << c.fortification;
        EXPECT_TRUE(Said("slot 0 " + std::to_string(c.gain)));
        EXPECT_TRUE(Said("narrate 1154"));
        // 300 − fortification × (6..10) − (0..3).
        const uint32_t spent = 5000 - BattleSideGetFunds(1);
        // With fortification 3 the cost lies between 300 - 30 - 3 = 267 and 300 - 18 = 282.
        EXPECT_LE(spent, 300 - c.fortification * 6);
        EXPECT_GE(spent, 300 - c.fortification * 10 - 3);
        EXPECT_GE(BattleUnitGetFatigue(6), 53u);
        EXPECT_LE(BattleUnitGetFatigue(6), 55u);
        // Gives the command unit back to its general, so the next row starts from the same
        // leaders.
        BattleUnitSetGeneral(5, kKeeper);
    }
}

TEST_F(SiegeActionsTest, TheDevicesSetTheirFlagsForTheirCost) {
    struct Case {
        void (*run)(uint32_t);
        uint32_t flag, cost;  // scheming 2 + fortification 1
    };
    Skills(kPlayer, 0, 1, 2, 0);
    PlayerLeads(6);
    // The discounts fit 3, 2 and 4 times the skill total of 3, giving 9, 6 and 12.
    for (const Case c :
         {Case{SiegeDeviceRocks, BATTLE_FLAG_ROCKFALL, 80 - 9}, Case{SiegeDeviceSneak, BATTLE_FLAG_SNEAK_BACK, 50 - 6},
          Case{SiegeDeviceTrap, BATTLE_FLAG_TRAP, 100 - 12}}) {
        // Starting from no flags, the equality below also proves that a device sets no flag but
        // its own.
        BattleSetFlags(0);
        BattleSideSetFunds(1, 1000);
        BattleUnitSetMerit(6, 0);
        c.run(6);
        EXPECT_EQ(BattleGetFlags(), c.flag);
        EXPECT_EQ(BattleSideGetFunds(1), 1000 - c.cost);
        EXPECT_GE(BattleUnitGetMerit(6), 20u);
        EXPECT_LE(BattleUnitGetMerit(6), 25u);
    }
    // A besieger or an inactive unit sets nothing.
    BattleSetFlags(0);
    SiegeDeviceTrap(0);
    BattleUnitSetStatus(6, UNIT_ROUTED);
    SiegeDeviceTrap(6);
    EXPECT_EQ(BattleGetFlags(), 0u);
}

TEST_F(SiegeActionsTest, TheWatchCatchesOneInfiltratorAndIsGone) {
    Skills(kNinja, 0, 0, 1, 0);
    uint32_t caught = 0;
    for (uint32_t seed = 1; seed < 30; ++seed) {
        RandomSetSeedForTesting(seed);
        BattleSetFlags(BATTLE_FLAG_SNEAK_BACK);
        // Puts the infiltrating unit back at full strength, as being caught costs it 20 to 30
        // soldiers and the loss is measured from 1,000.
        Place(1, kNinja, BattleCellAt(2, 6));
        for (uint32_t u : {5u, 6u}) BattleUnitSetMorale(u, 50);
        presenter_.ClearTranscript();
        SiegeRumour(1);
        // This animation marks a catch. Without it the watch must still be set, since only a catch
        // uses it up.
        if (!Said("anim ninja 1 2")) {
            EXPECT_TRUE(BattleHasFlags(BATTLE_FLAG_SNEAK_BACK));
            continue;
        }
        ++caught;
        EXPECT_FALSE(BattleHasFlags(BATTLE_FLAG_SNEAK_BACK));
        EXPECT_GE(1000 - BattleUnitGetSoldiers(1), 20u);
        EXPECT_LE(1000 - BattleUnitGetSoldiers(1), 30u);
        EXPECT_GE(BattleUnitGetMorale(5), 52u);
        // The next one is not caught.
        presenter_.ClearTranscript();
        SiegeSetFire(1);
        EXPECT_FALSE(Said("anim ninja 1 2"));
    }
    EXPECT_GT(caught, 0u);
}

TEST_F(SiegeActionsTest, AnInfiltratorsSuccessShakesTheKeep) {
    Skills(kNinja, 0, 0, 3, 3);
    uint32_t burnt = 0, spread = 0;
    for (uint32_t seed = 1; seed < 40; ++seed) {
        for (uint32_t kind : {0u, 1u}) {
            RandomSetSeedForTesting(seed);
            for (uint32_t u : {5u, 6u}) BattleUnitSetMorale(u, 50), BattleUnitSetFatigue(u, 50);
            BattleSideSetRice(1, 5000);
            presenter_.ClearTranscript();
            (kind == 0 ? SiegeRumour : SiegeSetFire)(1);
            // Success is known only by its narration, which has a different message for the rumour
            // and the fire. Failed attempts are skipped, so the counts after the loop make sure
            // both kinds worked at least once.
            const bool success = Said(kind == 0 ? "narrate 1277" : "narrate 1311");
            if (!success) continue;
            EXPECT_LT(BattleUnitGetMorale(5), 50u);
            EXPECT_GT(BattleUnitGetFatigue(6), 50u);
            // Fire: max(1, 2,000 / 300) × (3 + 3 + 1).
            if (kind == 1) {
                // 2,000 / 300 rounds down to 6, and 6 × 7 = 42, leaving 4,958 rice.
                EXPECT_EQ(BattleSideGetRice(1), 5000u - 6 * 7);
            }
            (kind == 0 ? spread : burnt)++;
        }
    }
    EXPECT_GT(burnt, 0u);
    EXPECT_GT(spread, 0u);
}

// The player's fires by the walls and the granary, his rumours by his
// scheming and the granary.
TEST_F(SiegeActionsTest, ThePlayersCovertMenusFollowHisSchemingTheWallsAndTheGranary) {
    PlayerLeads(1);
    struct Case {
        void (*action)(uint32_t);
        uint32_t scheming, defence, rice;
        const char* menu;
    };
    // The walls are offered only while they have defence left, and the granary only while there is
    // rice. Each level of scheming above 1 adds a kind of rumour, but the one against the rice
    // also needs rice in store.
    const Case cases[] = {
        {SiegeSetFire, 3, 50, 100, "menu 城内 城墙 粮仓"},
        {SiegeSetFire, 3, 0, 100, "menu 城内 粮仓"},
        {SiegeSetFire, 3, 50, 0, "menu 城内 城墙"},
        {SiegeSetFire, 3, 0, 0, "menu 城内"},
        {SiegeRumour, 1, 50, 100, "menu 降低士气 增加疲劳度"},
        {SiegeRumour, 2, 50, 100, "menu 降低士气 增加疲劳度 减少士兵数"},
        {SiegeRumour, 3, 50, 100, "menu 降低士气 增加疲劳度 减少士兵数 减少军粮"},
        {SiegeRumour, 3, 50, 0, "menu 降低士气 增加疲劳度 减少士兵数"},
    };
    for (const Case& c : cases) {
        Skills(kPlayer, 0, 0, c.scheming, 3);
        // Clears any watch, which could otherwise catch the infiltrator.
        BattleSetFlags(0);
        BattleSetCastleDefence(c.defence);
        BattleSideSetRice(1, c.rice);
        // Until the menu shows: a kept-out infiltrator never sees it.
        for (uint32_t seed = 1; seed < 20; ++seed) {
            RandomSetSeedForTesting(seed);
            presenter_.ClearTranscript();
            c.action(1);
            // Stopping here keeps this seed's transcript for the check after the loop. If no seed
            // shows the menu, that check fails.
            if (Lines("menu") != 0) break;
        }
        EXPECT_TRUE(Said(std::string(c.menu) + " -> 0")) << c.menu;
    }
}

TEST_F(SiegeActionsTest, ThePlayerBurnsTheWalls) {
    PlayerLeads(1);
    Skills(kPlayer, 0, 0, 3, 3);
    for (uint32_t seed = 1; seed < 40; ++seed) {
        RandomSetSeedForTesting(seed);
        // Restored for each seed: the loss is measured from 50, and the walls must stand for row 1
        // of the menu to be theirs.
        BattleSetCastleDefence(50);
        presenter_.ClearTranscript();
        presenter_.Script({1, 1});  // 城墙, yes
        SiegeSetFire(1);
        // An infiltrator who is kept out never uses his answers, and the leftovers must not reach
        // the next attempt.
        presenter_.ClearScript();
        if (!Said("narrate 1301")) continue;
        EXPECT_TRUE(Said("say 1292"));
        EXPECT_GE(50 - BattleGetCastleDefence(), 3u);
        EXPECT_LE(50 - BattleGetCastleDefence(), 5u);
        return;
    }
    // Reached only if no seed burnt the walls; one success returns from the test above.
    FAIL() << "the walls never burnt";
}

TEST_F(SiegeActionsTest, ANightRaidStrikesTheKeepAndShowsBothSidesLosses) {
    const uint32_t raiders[] = {0, 1};
    // The first argument is the length of the raiders array, so the two must be changed together.
    SiegeNightRaid(2, raiders);
    EXPECT_EQ(Lines("anim night raid 0 1"), 1u);
    EXPECT_EQ(Lines("anim numbers"), 1u);
    EXPECT_EQ(BattleUnitGetFacing(0), 0u);
    // Only the keep's total is checked, not how the loss is split between its two units.
    EXPECT_LT(BattleUnitGetSoldiers(5) + BattleUnitGetSoldiers(6), 2000u);
    // The keep's general speaks, the other side's narration follows.
    EXPECT_EQ(Lines("speaker 41"), 1u);
    EXPECT_EQ(Lines("narrate 132"), 1u);
}

}  // namespace
