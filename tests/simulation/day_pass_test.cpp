// The day pass, the monthly pass, persons' day and the endings on a small world.
#include <gtest/gtest.h>

#include "simulation/day_pass.h"
#include "simulation/endings.h"
#include "simulation/monthly_pass.h"
#include "simulation/persons_step.h"
#include "tests/simulation/armies_fixture.h"
#include "world/court_title.h"
#include "world/mission_kind.h"

namespace {

// Runs single steps of the simulation, and a whole day pass, over global game state: a test writes
// the state through setters, calls a step, and reads the result back through getters and the list
// of message numbers said. The base fixture puts the player, who is officer 0, in a town in full
// health; the monthly and mission fixtures build on it and add clan 1, with officer 10 as its head
// and holding 20 as its seat. Where chance matters, a test picks a seed, peeks at the next draw or
// replays the draws from the same seed, so the number and order of draws in a step are part of
// what is checked.
class DayPassTest : public ArmiesTest {
protected:
    // The base set-up goes first so that the values here stand whatever it wrote. A duty countdown
    // of 255 matches none of the reminder days, so a test starts with no duty message due.
    void SetUp() override {
        ArmiesTest::SetUp();
        GameStateSetPlace(SCENE_TOWN);
        GameStateSetScene(SCENE_TOWN);
        GameStateSetHost(255);
        GameStateSetDutyCountdown(255);
        GameStateSetWorkDaysLeft(255);
        PlayerStateSetHealth(100);
    }
    // A seed whose next Random(n) is `value`.
    static void SeedFor(uint32_t n, uint32_t value) {
        // Tries seeds from 1 upward and sets the match a second time, because testing it used up
        // the draw. The loop has no other exit: `value` must be one that Random(n) can return, so
        // below n.
        for (uint32_t seed = 1;; ++seed) {
            RandomSetSeedForTesting(seed);
            if (Random(n) == value) {
                RandomSetSeedForTesting(seed);
                return;
            }
        }
    }
    // The year index is kept in one byte, so values above 255 would be cut to their low eight
    // bits.
    static void SetDeathYear(uint32_t o, uint32_t year) { OfficerRecord(o)[0] = uint8_t(year); }
    // The offset counts from 1490: 40 stands for a birth in 1530.
    static void SetBirthOffset(uint32_t p, uint32_t offset) { PersonRecord(p)[0] = uint8_t(offset); }
};

// ---- day end and the time limit ---------------------------------------------

TEST_F(DayPassTest, TheLastDayOfYear37WrapsToYear38AndEndsTheGame) {
    for (uint32_t mode : {0u, 1u}) {
        ReportClearTranscript();
        GameStateSetMode(mode);
        GameStateSetScene(SCENE_TOWN);
        // Year, month and day count from zero, so 37, 11 and 29 are the last day of the 38th year.
        // One more day carries through all three fields to 38, 0, 0, and year index 38 is where
        // the time limit takes effect.
        GameStateSetYearIndex(37);
        GameStateSetMonth(11);
        GameStateSetDay(29);
        SceneDayEnd();
        EXPECT_EQ(GameStateGetYearIndex(), 38u);
        EXPECT_EQ(GameStateGetMonth(), 0u);
        EXPECT_EQ(GameStateGetDay(), 0u);
        EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_GAME_MENU));
        // Both modes open with 19 and 76; mode 0 then closes with 79 and 26, mode 1 with 81 alone.
        // The order of the messages is compared too.
        const std::vector<uint32_t> expected =
            mode == 0 ? std::vector<uint32_t>{19, 76, 79, 26} : std::vector<uint32_t>{19, 76, 81};
        EXPECT_EQ(SaidMessages(), expected) << "mode " << mode;
    }
}

TEST_F(DayPassTest, TheTimeLimitWaitsForTheEndOfABattle) {
    GameStateSetYearIndex(38);
    GameStateSetPlace(SCENE_BATTLE);
    GameStateSetScene(SCENE_BATTLE);
    SceneDayEnd();
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_BATTLE));
    // Only the place differs from the first call. The year is already past the limit, so the first
    // day end outside a battle brings the ending.
    GameStateSetPlace(SCENE_MAP);
    SceneDayEnd();
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_GAME_MENU));
}

TEST_F(DayPassTest, DayEndCountsDownMissionsDutyAndWork) {
    MakeOfficer(5, 1);
    PersonSetOnMission(5, 1);
    OfficerSetMissionKind(5, 7);
    OfficerSetMissionDaysLeft(5, 3);
    PersonSetRank(0, RANK_FOOT_CAPTAIN);
    GameStateSetDutyCountdown(7);
    GameStateSetDutyReminded(1);
    GameStateSetWorkDaysLeft(2);
    GameStateSetEventDays(10);
    GameStateSetDay(4);
    // Calls the counting part of the day end directly, without the scene change. Mission, duty and
    // work days go down by one, while the event days and the date go up.
    DayEndAdvance();
    EXPECT_EQ(OfficerGetMissionDaysLeft(5), 2u);
    EXPECT_EQ(GameStateGetDutyCountdown(), 6u);
    EXPECT_FALSE(GameStateIsDutyReminded());
    EXPECT_EQ(GameStateGetWorkDaysLeft(), 1u);
    EXPECT_EQ(GameStateGetEventDays(), 11u);
    EXPECT_EQ(GameStateGetDay(), 5u);
}

TEST_F(DayPassTest, TheNewYearNearTheEndIsAnnounced) {
    GameStateSetYearIndex(35);
    GameStateSetMonth(11);
    GameStateSetDay(29);
    SceneDayEnd();
    EXPECT_EQ(SaidMessages(), std::vector<uint32_t>{70});
    // The last year begun in a battle: no ending yet, but the announcement.
    ReportClearTranscript();
    // The date rolls over to year index 38, which would end the game in town. In a battle the
    // ending is put off, so the usual new year message 70 is said instead.
    GameStateSetYearIndex(37);
    GameStateSetMonth(11);
    GameStateSetDay(29);
    GameStateSetPlace(SCENE_BATTLE);
    GameStateSetScene(SCENE_BATTLE);
    SceneDayEnd();
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_BATTLE));
    EXPECT_EQ(SaidMessages(), std::vector<uint32_t>{70});
}

// ---- day begin -----------------------------------------------------------------

TEST_F(DayPassTest, WeatherFollowsTheThresholdsOfItsSeasonAndCurrentWeather) {
    // The rolls sit on both sides of a threshold: in month 3 from weather 0, 39 keeps 0 and 40
    // gives 1, then 89 gives 1 and 90 gives 2. The weather of the day before shifts the
    // thresholds, as in month 5 from weather 2, where anything from 30 up stays at 2.
    struct Case {
        uint32_t month, weather, roll, expected;
    } cases[] = {
        {3, 0, 39, 0}, {3, 0, 40, 1}, {3, 0, 89, 1},      {3, 0, 90, 2}, {3, 0, 99, 2},  // season 0 never snows
        {5, 2, 29, 1}, {5, 2, 30, 2}, {7, 1, 59, 1},      {7, 1, 60, 2}, {0, 3, 9, 0},
        {0, 3, 79, 2}, {0, 3, 80, 3}, {12 - 1, 0, 90, 3},
    };
    for (const Case& c : cases) {
        GameStateSetMonth(c.month);
        GameStateSetWeather(c.weather);
        // Fixes the roll only as long as WeatherStep takes Random(100) as its first draw; an
        // earlier draw in the step would make these cases fail.
        SeedFor(100, c.roll);
        WeatherStep();
        EXPECT_EQ(GameStateGetWeather(), c.expected) << "month " << c.month << " from " << c.weather << " r " << c.roll;
    }
}

TEST_F(DayPassTest, HealthByPlace) {
    // Starting from 100, a day adds 4 at the inn and 6 at home or in a castle, changes nothing in
    // battle and costs 1 on the map. The inn and castle results also show that health may rise
    // above 100.
    struct Case {
        uint32_t place, expected;
    } cases[] = {
        {SCENE_INN, 104}, {SCENE_OWN_RESIDENCE, 106}, {SCENE_CASTLE, 106}, {SCENE_BATTLE, 100}, {SCENE_MAP, 99}};
    for (const Case& c : cases) {
        PlayerStateSetHealth(100);
        GameStateSetPlace(c.place);
        PlayerHealthStep();
        EXPECT_EQ(PlayerStateGetHealth(), c.expected) << "place " << c.place;
    }
    // The place is still the map from the last case, where a day cost 1 health. With 300 troops in
    // army 0 the same step leaves health at 100.
    MakeArmy(0, CLAN_NONE, 5, 5, 300);
    PlayerStateSetHealth(100);
    PlayerHealthStep();
    EXPECT_EQ(PlayerStateGetHealth(), 100u) << "the player's army has troops";
}

TEST_F(DayPassTest, IllnessStrikesOnlyOnceHealthIsLowAndTheDrawIsSmall) {
    GameStateSetPlace(SCENE_MAP);
    // A day on the map takes 1, so the check sees 50. The seed stays the same, which shows that
    // the draw begins below 50 and not at it.
    PlayerStateSetHealth(51);
    const uint32_t seed = RandomGetSeed();
    PlayerHealthStep();
    EXPECT_EQ(RandomGetSeed(), seed) << "no draw at health 50";
    EXPECT_FALSE(PersonIsIll(0));

    SeedFor(49, 4);
    PlayerHealthStep();  // 50 -> 49, Random(49) = 4
    EXPECT_TRUE(PersonIsIll(0));
    EXPECT_EQ(SaidMessages(), (std::vector<uint32_t>{10, 11}));

    PersonSetIll(0, 0);
    // Health falls to 1 and the bound of the draw is the health itself, so the result is 0 and
    // illness is certain without choosing a seed.
    PlayerStateSetHealth(2);
    PlayerHealthStep();  // 1: Random(1) is always 0
    EXPECT_TRUE(PersonIsIll(0));

    GameStateSetPlace(SCENE_CASTLE);
    // A castle day adds 6, and 144 + 6 reaches 150 exactly. The cure clears the treated mark
    // together with the illness.
    PlayerStateSetHealth(144);
    PersonSetTreated(0, 1);
    PlayerHealthStep();
    EXPECT_FALSE(PersonIsIll(0)) << "cured at 150";
    EXPECT_FALSE(PersonIsTreated(0));
}

TEST_F(DayPassTest, MissionAndDutyRemindersByCountdown) {
    // Mission days 31, 16, 6 and 0 each have their own message, as do duty days 35, 10, 5 and 0;
    // days between them, such as 12, say nothing. A running mission silences the duty reminder at
    // 35, but at duty 5 it brings message 54 instead.
    struct Case {
        bool mission;
        uint32_t missionDays, duty;
        std::vector<uint32_t> said;
    } cases[] = {
        {true, 31, 255, {5}}, {true, 16, 255, {6}}, {true, 6, 255, {7}}, {true, 0, 255, {8}},
        {true, 12, 255, {}},  {false, 0, 35, {1}},  {false, 0, 10, {3}}, {false, 0, 5, {0}},
        {false, 0, 0, {4}},   {true, 12, 35, {}},   {true, 12, 5, {54}},
    };
    PersonSetRank(0, RANK_FOOT_GENERAL);
    for (const Case& c : cases) {
        ReportClearTranscript();
        // The flags keep a reminder from being repeated, so they are cleared for each case;
        // otherwise an earlier case could silence a later one.
        GameStateSetMissionReminded(0);
        GameStateSetDutyReminded(0);
        PersonSetOnMission(0, c.mission);
        OfficerSetMissionDaysLeft(0, c.missionDays);
        GameStateSetDutyCountdown(c.duty);
        DayReminders();
        EXPECT_EQ(SaidMessages(), c.said) << "mission " << c.missionDays << " duty " << c.duty;
    }
    ReportClearTranscript();
    DayReminders();  // duty 5 with a mission moved the duty to the next quarter
    EXPECT_GT(GameStateGetDutyCountdown(), 5u);
    PersonSetOnMission(0, 1);
    OfficerSetMissionDaysLeft(0, 0);
    GameStateSetDutyCountdown(255);
    DayReminders();
    // The second call finds the mission already reminded. Since the transcript was last cleared
    // before the duty check above, the single 8 also shows that the call there said nothing.
    DayReminders();
    EXPECT_EQ(SaidMessages(), std::vector<uint32_t>{8}) << "the due mission is told once";
}

TEST_F(DayPassTest, DriftSparesHoldingsInBattleAndArmiesInASiege) {
    ClanWithSeat(1, 10, 20, 5, 5);
    Castle(21, 8, 5, 1);
    // Holding 21 differs from the seat by its battle mark and keeps its fatigue of 12, while the
    // seat recovers from 12 to 7.
    HoldingSetInBattle(21, 1);
    HoldingSetFatigue(20, 12);
    HoldingSetFatigue(21, 12);
    MakeArmy(3, 1, 10, 10, 2000);
    MakeArmy(4, 1, 12, 10, 2000);
    // Phase 2 is a siege. Army 4 has the same troops and rice as army 3, yet its rice stays at 100
    // while army 3 eats 10 and loses 1 morale.
    ArmySetPhase(4, 2);
    for (uint32_t a : {3u, 4u}) {
        ArmySetRice(a, 100);
        ArmySetMorale(a, 80);
    }
    HoldingsArmiesDailyDrift();
    EXPECT_EQ(HoldingGetFatigue(20), 7u);
    EXPECT_EQ(HoldingGetMorale(20), 78u);
    EXPECT_EQ(HoldingGetFatigue(21), 12u);
    EXPECT_EQ(ArmyGetRice(3), 90u);
    EXPECT_EQ(ArmyGetMorale(3), 79u);
    EXPECT_EQ(ArmyGetRice(4), 100u);
}

// ---- monthly pass ----------------------------------------------------------------

class MonthlyTest : public DayPassTest {
protected:
    void SetUp() override {
        DayPassTest::SetUp();
        ClanWithSeat(1, 10, 20, 5, 5);
    }
    // War funds and rice of the seat with a deficit of `deficit` (income - expense < 0).
    uint32_t Deficit() const { return HoldingGetExpense(20) - HoldingGetIncome(20); }
};

TEST_F(MonthlyTest, ADeficitIsPaidFromFundsThenFromTwoAndAHalfTimesItsRice) {
    // With no people, commerce or mine the income is brought down, so that the expense exceeds it
    // and a deficit is left to pay.
    HoldingSetPopulation(20, 0);
    HoldingSetCommerce(20, 0);
    HoldingSetMine(20, 0);
    const uint32_t d = Deficit();
    ASSERT_GT(d, 0u);
    // One short of the deficit. The funds go to 0, and the rice then pays for the whole deficit
    // and not for the missing 1: a deficit of 101 costs 50 + 202 = 252 rice.
    HoldingSetWarFunds(20, d - 1);
    HoldingSetArmyRice(20, 100000);
    HoldingFinanceMonthly(20);
    EXPECT_EQ(HoldingGetWarFunds(20), 0u);
    EXPECT_EQ(HoldingGetArmyRice(20), 100000u - (d / 2 + 2 * d));

    // One unit of rice cannot pay, so the rice ends at 0, morale drops from 70 to 50 and defence
    // loses 10 with 20 as the lowest result: 31 gives 21, 25 gives 20, and 15 also comes out as
    // 20.
    struct Case {
        uint32_t defence, expected;
    } cases[] = {{25, 20}, {15, 20}, {100, 90}, {31, 21}};
    for (const Case& c : cases) {
        HoldingSetWarFunds(20, 0);
        HoldingSetArmyRice(20, 1);
        HoldingSetMorale(20, 70);
        HoldingSetDefence(20, c.defence);
        const uint32_t dd = Deficit();
        HoldingFinanceMonthly(20);
        EXPECT_EQ(HoldingGetArmyRice(20), 0u);
        EXPECT_EQ(HoldingGetMorale(20), 50u);
        EXPECT_EQ(HoldingGetDefence(20), c.expected) << "defence " << c.defence << " deficit " << dd;
    }
}

TEST_F(MonthlyTest, ASurplusGoesToTheWarFundsAndAHundredthToThePlayersTreasury) {
    HoldingSetPopulation(20, 250);
    HoldingSetCommerce(20, 250);
    HoldingSetSupport(20, 99);
    HoldingSetSoldiers(20, 0);
    HoldingSetDefence(20, 0);
    const uint32_t surplus = HoldingGetIncome(20) - HoldingGetExpense(20);
    // Below 100 the hundredth would truncate to 0 and the test would not see the player's share.
    ASSERT_GE(surplus, 100u);
    HoldingSetWarFunds(20, 0);
    HoldingSetLord(20, 0);
    PlayerStateSetTreasury(0);
    HoldingFinanceMonthly(20);
    // The player is lord of the seat. A surplus of 250 gives a share of 250 / 100 = 2: the war
    // funds gain 248 and the treasury 20, ten for each unit taken out.
    EXPECT_EQ(HoldingGetWarFunds(20), surplus - surplus / 100);
    EXPECT_EQ(PlayerStateGetTreasury(), 10 * (surplus / 100));
}

TEST_F(MonthlyTest, KnowledgeFadesOnlyInMonthsZeroFourAndEight) {
    for (uint32_t month = 0; month < 12; ++month) {
        GameStateSetMonth(month);
        // Set afresh each month, since a fade in month 0 would otherwise carry into the following
        // months. A timer of 1 runs out on the first fade, which drops the town knowledge from
        // exact to none in one step.
        ProvinceSetRicePriceIntel(3, 2);
        HoldingSetIntelTimer(30, 1);
        HoldingSetIntelTown(30, INTEL_EXACT);
        IntelDecayStep();
        const bool fades = month % 4 == 0;
        EXPECT_EQ(ProvinceGetRicePriceIntel(3), fades ? 1u : 2u) << month;
        EXPECT_EQ(HoldingGetIntelTown(30), fades ? uint32_t(INTEL_NONE) : uint32_t(INTEL_EXACT)) << month;
    }
}

TEST_F(MonthlyTest, AClanHeadsDeathPassesTheClanToTheBestHeirOrEndsIt) {
    GameStateSetYearIndex(10);
    MakeOfficer(11, 1, RANK_SAMURAI_GENERAL);
    MakeOfficer(12, 1, RANK_PROVINCE_LORD);
    // Officer 12 has both the higher rank and the later birth. The score comparison comes first so
    // that a failed succession can be told apart from a changed scoring rule.
    SetBirthOffset(11, 40);
    SetBirthOffset(12, 50);
    EXPECT_GT(HeirScore(12), HeirScore(11));
    for (uint32_t o : {11u, 12u}) OfficerSetResidence(o, 20);
    PersonSetIll(10, 1);
    // Officer 10 is ill and year index 10 is past his death year of 5. The step then hands over
    // the headship, the rank of daimyo and the lordship of the seat together.
    SetDeathYear(10, 5);
    DeathsMonthlyStep();
    EXPECT_TRUE(PersonIsDead(10));
    EXPECT_EQ(ClanGetHead(1), 12u);
    EXPECT_EQ(PersonGetRank(12), uint32_t(RANK_DAIMYO));
    EXPECT_EQ(HoldingGetLord(20), 12u);
    EXPECT_EQ(SaidMessages(), (std::vector<uint32_t>{13, 14}));

    // A head with no one left: the clan is destroyed.
    ClanWithSeat(2, 40, 40, 30, 10);
    PersonSetIll(40, 1);
    SetDeathYear(40, 0);
    ReportClearTranscript();
    DeathsMonthlyStep();
    EXPECT_TRUE(ClanIsDestroyed(2));
    // Message 13 opens both outcomes; 14 follows when an heir takes over, 16 when the clan ends.
    EXPECT_EQ(SaidMessages(), (std::vector<uint32_t>{13, 16}));
}

TEST_F(MonthlyTest, NoOneDiesWhileThePlayerIsAtHome) {
    PersonSetIll(10, 1);
    SetDeathYear(10, 0);
    GameStateSetPlace(SCENE_OWN_RESIDENCE);
    DeathsMonthlyStep();
    EXPECT_FALSE(PersonIsDead(10));
    // Between the two calls the test changes only the place, so the first one left officer 10
    // alive because the player was at home.
    GameStateSetPlace(SCENE_TOWN);
    DeathsMonthlyStep();
    EXPECT_TRUE(PersonIsDead(10));
}

// ---- persons' day ---------------------------------------------------------------

class MissionTest : public DayPassTest {
protected:
    // Officer 11 serves the clan head and not the player, which makes him a computer officer.
    // Tests of the player's own man change his superior to 0.
    void SetUp() override {
        DayPassTest::SetUp();
        ClanWithSeat(1, 10, 20, 5, 5);
        MakeOfficer(11, 1);
        OfficerSetSuperior(11, 10);
        OfficerSetResidence(11, 20);
        for (uint32_t k = 0; k < MISSION_KIND_COUNT; ++k) MissionKindRecord(k)[0] = 2;  // merit weight 2: M = 30
    }
    // One day left makes the mission due on the next daily step, and the result is cleared so that
    // an old one cannot be mistaken for the new.
    static void Give(uint32_t o, uint32_t kind, uint32_t amount, uint32_t target = 20) {
        PersonSetOnMission(o, 1);
        OfficerSetMissionKind(o, kind);
        OfficerSetMissionAmount(o, amount);
        OfficerSetMissionTarget(o, target);
        OfficerSetMissionDaysLeft(o, 1);
        OfficerSetMissionResult(o, 0);
    }
};

TEST_F(MissionTest, ComputerOfficersGainTheirStoresAndMerit) {
    // Each formula repeats the divisions in the order the step uses, since each one truncates.
    // Kind 7 with amount 1000 and r = 0: 4000 / 3 = 1333, times 10 / 4 gives 3332 rice, and the
    // merit is 3332 * 30 * 4 / 10 / 1000 = 39.
    struct Case {
        uint32_t kind, skill, skillLevel, amount;
        uint32_t (*store)(uint32_t);
        uint32_t (*gain)(uint32_t r, uint32_t a);
        uint32_t (*merit)(uint32_t g, uint32_t a);
    } cases[] = {
        {7, SKILL_ARITHMETIC, 1, 1000, HoldingGetArmyRice,
         [](uint32_t r, uint32_t a) { return (r + 4 * a) / 3 * 10 / 4; },
         [](uint32_t g, uint32_t a) { return g * 30 * 4 / 10 / a; }},
        {8, SKILL_ARITHMETIC, 0, 1000, HoldingGetWarFunds,
         [](uint32_t r, uint32_t a) { return (r + 2 * a) / 3 * 4 / 10; },
         [](uint32_t g, uint32_t a) { return g * 30 / (a * 4 / 10); }},
        {9, SKILL_ARITHMETIC, 2, 3000, HoldingGetHorses, [](uint32_t r, uint32_t a) { return (r + 4 * a) / 75; },
         [](uint32_t g, uint32_t a) { return g * 30 * 15 / a; }},
        {26, SKILL_ELOQUENCE, 3, 600, HoldingGetSoldiers, [](uint32_t r, uint32_t a) { return (r + 4 * a * 2) / 30; },
         [](uint32_t g, uint32_t a) { return g * 30 / (a / 10); }},
        // Amount 0: no draw, no gain and (a zero divisor) no merit.
        {7, SKILL_ARITHMETIC, 3, 0, HoldingGetArmyRice, [](uint32_t, uint32_t) { return 0u; },
         [](uint32_t, uint32_t) { return 0u; }},
        {26, SKILL_ELOQUENCE, 3, 9, HoldingGetSoldiers, [](uint32_t r, uint32_t a) { return (r + 4 * a * 2) / 30; },
         [](uint32_t, uint32_t) { return 0u; }},
    };
    for (const Case& c : cases) {
        OfficerSetSkill(11, c.skill, c.skillLevel);
        OfficerSetMerit(11, 100);
        Give(11, c.kind, c.amount);
        const uint32_t before = c.store(20);
        // Looks at the value the step is about to draw. It has to stay directly before the step: a
        // draw in between would give the step another r.
        const uint32_t r = PeekDraws({c.amount})[0];
        MissionsDailyStep();
        // Kind 26 with amount 9 gains (r + 72) / 30 = 2 soldiers for r from 0 to 8, but 9 / 10 is
        // a zero divisor in the merit, so the merit stays at 100.
        const uint32_t g = c.gain(r, c.amount);
        EXPECT_EQ(c.store(20), before + g) << "kind " << c.kind << " amount " << c.amount;
        EXPECT_EQ(OfficerGetMerit(11), 100 + c.merit(g, c.amount)) << "kind " << c.kind << " amount " << c.amount;
        EXPECT_FALSE(OfficerHasMission(11));
        EXPECT_FALSE(PersonIsOnMission(11));
        OfficerSetSkill(11, c.skill, 0);
    }
}

TEST_F(MissionTest, ComputerOfficersRaiseTheirTargetHoldingAndEarnMerit) {
    // Skills all 1: (fort + ari) / 2 + dev + 2 = 4 and so on.
    struct Case {
        // `lowers` marks the one kind that takes away from its target. Kind 12 with amount 6000
        // and r = 0 raises the yield by 24000 / 1140 = 21, for a merit of 21 * 30 * 380 / 6000 =
        // 39.
        uint32_t kind, amount;
        uint32_t (*value)(uint32_t);
        bool lowers;
        uint32_t (*gain)(uint32_t r, uint32_t a);
        uint32_t (*merit)(uint32_t g, uint32_t a);
    } cases[] = {
        {10, 3000, HoldingGetGuns, false, [](uint32_t r, uint32_t a) { return (r + 3 * a) / 120; },
         [](uint32_t g, uint32_t a) { return g * 30 * 45 / a; }},
        {11, 30000, HoldingGetCannons, false, [](uint32_t r, uint32_t a) { return (r + 3 * a) / 2100; },
         [](uint32_t g, uint32_t a) { return g * 30 * 700 / a; }},
        {12, 6000, HoldingGetRiceYield, false, [](uint32_t r, uint32_t a) { return (r + 4 * a) / 1140; },
         [](uint32_t g, uint32_t a) { return g * 30 * 380 / a; }},
        {13, 9000, HoldingGetCommerce, false, [](uint32_t r, uint32_t a) { return (r + 4 * a) / 3000; },
         [](uint32_t g, uint32_t a) { return g * 30 * 1000 / a; }},
        {14, 9000, HoldingGetMine, false, [](uint32_t r, uint32_t a) { return (r + 2 * a * 2) / 3000; },
         [](uint32_t g, uint32_t a) { return g * 30 * 1000 / a; }},
        {15, 9000, HoldingGetDefence, false, [](uint32_t r, uint32_t a) { return (r + 2 * a * 2) / 3 / 750; },
         [](uint32_t g, uint32_t a) { return 3 * 30 * g * 250 / a; }},
        {17, 9000, HoldingGetSupport, false, [](uint32_t r, uint32_t a) { return (r + 4 * a) / 3000; },
         [](uint32_t g, uint32_t a) { return g * 30 * 1000 / a; }},
        {18, 6000, HoldingGetRiceYield, false, [](uint32_t r, uint32_t a) { return (r + 4 * a) / 570; },
         [](uint32_t g, uint32_t a) { return g * 30 * 380 / a; }},
        {19, 6000, HoldingGetDefence, true, [](uint32_t r, uint32_t a) { return (r + 2 * a * 2) / 3 / 225; },
         [](uint32_t g, uint32_t a) { return g * 3 * 30 * 75 / a; }},
        {27, 1000, HoldingGetTraining, false, [](uint32_t r, uint32_t a) { return (r + 4 * a) * 40 / 3 / 1001; },
         [](uint32_t g, uint32_t a) { return 1001 * 30 * g / 40 / a; }},
    };
    for (uint32_t s = 0; s < SKILL_COUNT; ++s) OfficerSetSkill(11, s, 1);
    for (const Case& c : cases) {
        HoldingSetScale(20, SCALE_MEDIUM);
        // High enough that the maximum does not cut a gain: the largest rise in yield is 52, from
        // kind 18, on top of 50.
        HoldingRecord(20)[2] = 250;  // rice yield maximum
        HoldingRecord(20)[3] = 250;  // mine maximum
        HoldingSetRiceYield(20, 50);
        HoldingSetCommerce(20, 50);
        HoldingSetMine(20, 50);
        // Kind 19 takes 35 to 44 away, so 60 leaves room and the unsigned difference stays above
        // zero.
        HoldingSetDefence(20, 60);
        HoldingSetSupport(20, 20);
        HoldingSetTraining(20, 20);
        // The 1001 in the formulas of kind 27 is one more than this number; change them together.
        HoldingSetSoldiers(20, 1000);
        OfficerSetMerit(11, 100);
        Give(11, c.kind, c.amount);
        const uint32_t before = c.value(20);
        const uint32_t r = PeekDraws({c.amount})[0];
        MissionsDailyStep();
        const uint32_t g = c.gain(r, c.amount);
        // A gain of zero would let the two checks below pass without the mission having done
        // anything.
        ASSERT_GT(g, 0u) << "kind " << c.kind;
        EXPECT_EQ(c.value(20), c.lowers ? before - g : before + g) << "kind " << c.kind;
        EXPECT_EQ(OfficerGetMerit(11), 100 + c.merit(g, c.amount)) << "kind " << c.kind;
    }
}

TEST_F(MissionTest, EveryDueMissionDrawsItsRollBeforeItsHandler) {
    // The player's man: kinds without a gain still draw R = Random(A) first.
    OfficerSetSuperior(11, 0);
    struct Case {
        uint32_t kind, amount, ninjutsu;
    } cases[] = {{0, 9, 0}, {4, 9, 3}, {6, 9, 0}, {16, 9, 0}, {22, 9, 0}, {39, 9, 0}};
    for (const Case& c : cases) {
        OfficerSetSkill(11, SKILL_NINJUTSU, c.ninjutsu);
        Give(11, c.kind, c.amount);
        // Makes the one expected draw by hand, notes the seed, then rewinds and lets the step run.
        // Equal seeds mean that the step drew once with the same bound; a second draw would move
        // the seed on.
        RandomSetSeedForTesting(6543210);
        Random(c.amount);
        const uint32_t after = RandomGetSeed();
        RandomSetSeedForTesting(6543210);
        MissionsDailyStep();
        EXPECT_EQ(RandomGetSeed(), after) << "kind " << c.kind;
    }
    // Kind 20 counts two seats: min(12, Random(3) + 3) drawn after R.
    OfficerSetSkill(11, SKILL_NINJUTSU, 0);
    Castle(21, 8, 8, 1);
    Give(11, 20, 10, 1);
    RandomSetSeedForTesting(6543210);
    MissionsDailyStep();
    // Random(3) + 3 lies between 3 and 5, so the limit of 12 does not bite. With this seed the
    // draw after R is 0, which gives 3.
    EXPECT_EQ(OfficerGetMissionResult(11), 3u);
}

TEST_F(MissionTest, AMissionRunsOnlyOnItsLastDay) {
    Give(11, 7, 1000);
    // Must follow Give, which sets one day left. The daily step does not count the days down
    // itself; that belongs to the day end.
    OfficerSetMissionDaysLeft(11, 5);
    const uint32_t rice = HoldingGetArmyRice(20);
    MissionsDailyStep();
    EXPECT_EQ(HoldingGetArmyRice(20), rice);
    EXPECT_TRUE(OfficerHasMission(11));
}

TEST_F(MissionTest, ThePlayersManRaisesTheHoldingAndKeepsTheGainAsHisResult) {
    OfficerSetSuperior(11, 0);
    OfficerSetSkill(11, SKILL_DEVELOPMENT, 3);
    HoldingSetRiceYield(20, 10);
    HoldingRecord(20)[2] = 200;  // rice yield maximum
    Give(11, 12, 6000);
    MissionsDailyStep();
    // No seed is fixed here, so the gain is measured from the starting yield of 10 and compared
    // with the result the officer keeps.
    const uint32_t gain = HoldingGetRiceYield(20) - 10;
    EXPECT_GT(gain, 0u);
    EXPECT_EQ(OfficerGetMissionResult(11), gain);
    EXPECT_TRUE(OfficerHasMission(11)) << "the player's man keeps his mission for the report";
}

TEST_F(MissionTest, FullSupportAndLowDefenceAreLeftAlone) {
    HoldingSetSupport(20, 99);
    Give(11, 17, 6000);
    MissionsDailyStep();
    EXPECT_EQ(HoldingGetSupport(20), 99u);
    HoldingSetDefence(20, 8);
    Give(11, 19, 6000);
    MissionsDailyStep();
    EXPECT_EQ(HoldingGetDefence(20), 8u);
}

TEST_F(MissionTest, IntimacyFadesByAffinityAndLevel) {
    // Byte 17 of the officer record holds the affinity. In both cases the intimacy stays as it
    // was.
    OfficerRecord(11)[17] = 1;  // affinity 1
    PersonSetIntimacy(11, 20);
    GameStateSetDay(11);
    IntimacyDecayStep();
    EXPECT_EQ(PersonGetIntimacy(11), 20u);
    OfficerRecord(11)[17] = 3;
    PersonSetIntimacy(11, 95);
    const uint32_t seed = RandomGetSeed();
    IntimacyDecayStep();
    EXPECT_EQ(PersonGetIntimacy(11), 95u);
    EXPECT_EQ(RandomGetSeed(), seed) << "Random(1) draws nothing";
}

TEST_F(MissionTest, NoOneFallsIllWhenThreeOfThePlayersClanAreIllOrNoOneCan) {
    // Joining clan 1 makes officers 11 to 13 the player's clansmen, and three ill among them are
    // enough to keep the head from falling ill.
    OfficerSetClan(0, 1);
    for (uint32_t o : {11u, 12u, 13u}) {
        MakeOfficer(o, 1);
        PersonSetIll(o, 1);
        SetDeathYear(o, 0);  // recovery 1 %
    }
    RandomSetSeedForTesting(7);
    const uint32_t ill = PersonIsIll(10);
    IllnessDailyStep();
    EXPECT_EQ(PersonIsIll(10), ill);

    // Everyone ill or away: no candidate, no draw.
    for (uint32_t o = 1; o < OFFICER_COUNT; ++o) PersonSetAppeared(o, 0);
    // The loop above leaves out the player, so this also shows that he is not a candidate. An
    // unchanged seed rules out recovery rolls that would move it, too.
    const uint32_t seed = RandomGetSeed();
    IllnessDailyStep();
    EXPECT_EQ(RandomGetSeed(), seed);
}

TEST_F(MissionTest, AFactionLeaderDrawnFromAnEmptyListLeavesTheFaction) {
    OfficerSetFactionLeader(11, 0);
    AssignFactionLeader(11, nullptr, 0);
    EXPECT_EQ(OfficerGetFactionLeader(11), 0u);
    // No leader of the same affinity: a draw among the first count - 1, the
    // player replaced by the last entry.
    OfficerRecord(11)[17] = 2;
    // The draw is among 2 - 1 = 1 entries, so it picks entry 0 without needing a seed. That entry
    // is the player, and the last one, 12, takes its place.
    const uint16_t list[] = {0, 12};
    AssignFactionLeader(11, list, 2);
    EXPECT_EQ(OfficerGetFactionLeader(11), 12u);
}

TEST_F(MissionTest, NoOneJoinsThePlayersFactionWhenOnlyTheHeadHasARank) {
    OfficerSetClan(0, 1);
    PersonSetRank(0, RANK_RONIN);
    OfficerSetFactionLeader(0, 255);
    PersonSetRank(11, RANK_RONIN);
    MakeOfficer(12, 1, RANK_RONIN);
    // Officer 12 starts in the head's faction with intimacy 99 towards the player. Before the
    // second run the test changes only two ranks, and that is enough to bring him over.
    OfficerSetFactionLeader(12, 10);
    PersonSetIntimacy(12, 99);
    FactionsDailyStep();
    EXPECT_EQ(OfficerGetFactionLeader(12), 10u);
    // With ranks the player's small faction takes him in.
    PersonSetRank(0, RANK_FOOT_CAPTAIN);
    PersonSetRank(12, RANK_SAMURAI_GENERAL);
    FactionsDailyStep();
    EXPECT_EQ(OfficerGetFactionLeader(12), 0u);
}

TEST_F(MissionTest, MembersOfADevelopingClanDrawTheirWeightsAndLean3) {
    // The player serves the clan head 10; he and officer 11 are re-drawn.
    OfficerSetClan(0, 1);
    PersonSetRank(0, RANK_FOOT_CAPTAIN);
    OfficerSetSuperior(0, 10);
    for (uint32_t o : {0u, 11u}) {
        OfficerSetFactionLeader(o, OFFICER_NONE);
        OfficerRecord(o)[18] = 0x55;  // temper, righteousness, boldness and outlook ordinary
        PersonSetPolicyLeaning(o, 0);
    }
    ClanSetStrategy(1, CLAN_DEVELOP_TERRITORY);
    GameStateSetMonth(3);
    GameStateSetDay(5);
    RandomSetSeedForTesting(6543210);
    for (int i = 0; i < 8; ++i) Random(15);  // four weights of 5 + 5 + 5 per member
    const uint32_t after = RandomGetSeed();
    RandomSetSeedForTesting(6543210);
    OpinionsQuarterlyStep();
    EXPECT_EQ(RandomGetSeed(), after);
    EXPECT_EQ(PersonGetPolicyLeaning(0), 3u);
    EXPECT_EQ(PersonGetPolicyLeaning(11), 3u);
    // The head also leans to 3, but without drawing: a ninth draw would have broken the seed
    // comparison above.
    EXPECT_EQ(PersonGetPolicyLeaning(10), 3u);
}

// ---- endings and the scenes -------------------------------------------------------

TEST_F(DayPassTest, TheFallOfTheHouseTellsAHeadHisAgeAndOthersTheirFate) {
    FallEnding();
    EXPECT_EQ(SaidMessages(), (std::vector<uint32_t>{46, 47, 48}));
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_GAME_MENU));

    ReportClearTranscript();
    PersonSetRank(0, RANK_DAIMYO);
    SetBirthOffset(0, 40);      // born 1530
    GameStateSetYearIndex(20);  // 1580
    FallEnding();
    ASSERT_EQ(SaidMessages(), (std::vector<uint32_t>{44, 45}));
    // The age is the second message's number: year index 20 is 1580, and 1580 - 1530 = 50.
    EXPECT_EQ(ReportTranscript()[1].number, 50);
}

TEST_F(DayPassTest, TheWorldStepSceneRunsOnceAndReturnsToThePlace) {
    GameStateSetScene(SCENE_WORLD_STEP);
    SceneWorldStep();
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));
}

TEST_F(DayPassTest, ADayPassMovesTheDateAndKeepsTheScene) {
    GameStateSetDay(3);
    // Goes through the whole pass instead of one step; the 1 it returns goes with a day that ended
    // without leaving the town.
    EXPECT_EQ(RunDayPass(), 1u);
    EXPECT_EQ(GameStateGetDay(), 4u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));
}

}  // namespace
