/*
 * Checks how a council finds, offers, assigns and cancels missions, and how it picks war targets
 * and orders its commanders. The tests write straight into the shared Council, the holding and
 * officer records and the random seed, then call a rule and read back its result or the changed
 * records. Many set a value just below and then at a threshold. Travel days and reachability are
 * computed tables, so a test that adds a holding or changes the map computes the table it needs
 * again before asking for a target.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/random.h"
#include "lord/mission_rules.h"
#include "tests/lord/lord_fixture.h"
#include "world/travel_tables.h"

namespace {

// The argument is evaluated before the body reads Council.offered, so a call to
// BuildOfferedMissions can be passed in directly and its fresh list is copied.
std::vector<uint32_t> Offered(uint32_t n) { return std::vector<uint32_t>(Council.offered, Council.offered + n); }

class MissionRulesTest : public LordFixture {
protected:
    // Home is stocked high, and a test that wants a kind offered for a shortage lowers that stock
    // itself. The 9000 of war funds equal three mission budgets of 3000. The base SetUp must run
    // first, since the two tables are computed from the world it builds.
    void SetUp() override {
        LordFixture::SetUp();
        HoldingSetSoldiers(kHome, 60000);
        HoldingSetHorses(kHome, 60000);
        HoldingSetGuns(kHome, 60000);
        HoldingSetArmyRice(kHome, 50000);
        HoldingSetWarFunds(kHome, 9000);
        HoldingSetCannons(kHome, 99);
        ComputeHoldingTravelDays(kHome);
        ComputeHoldingReachability(kHome);
    }
};

TEST(MissionMarks, TrainingAndDefenceCeilings) {
    // The values follow 99 - 60000 / soldiers: 1500 soldiers give 99 - 40 = 59, and 60000 give 99
    // - 1 = 98. With no soldiers the result is 0 and there must be no division.
    EXPECT_EQ(TrainingCeiling(1500), 59u);
    EXPECT_EQ(TrainingCeiling(60000), 98u);
    EXPECT_EQ(TrainingCeiling(600), 0u);  // 99 - 100, floored
    EXPECT_EQ(TrainingCeiling(0), 0u);
    const uint32_t defence[] = {34, 92, 145, 196};
    for (uint32_t s = 0; s < 4; ++s) EXPECT_EQ(DefenceCeiling(s), defence[s]) << s;
}

TEST(MissionTexts, BudgetTexts) {
    char text[16];
    // Kind 8 shows an amount in rice although its MissionBudget below is 0: the budget counts war
    // funds alone, and a rice sale takes none.
    MissionBudgetText(8, text, sizeof text);
    EXPECT_STREQ(text, "3000石");
    MissionBudgetText(12, text, sizeof text);
    EXPECT_STREQ(text, "3000贯");
    MissionBudgetText(1, text, sizeof text);
    EXPECT_STREQ(text, "----");
    for (uint32_t k : {7u, 9u, 15u, 17u, 19u, 24u, 26u, 27u}) EXPECT_EQ(MissionBudget(k), 3000u) << k;
    for (uint32_t k : {1u, 3u, 8u, 16u, 20u, 25u, 33u, 39u, 40u}) EXPECT_EQ(MissionBudget(k), 0u) << k;
}

TEST_F(MissionRulesTest, TargetTextsNameTheHoldingOrTheClan) {
    // Targets are stored by mission kind. The kind also decides whether the number is read as a
    // holding, as for 12, or as a clan, as for 5.
    Council.targets[12] = kHome;
    Council.targets[5] = kClan;
    char text[32];
    MissionTargetText(12, text, sizeof text);
    EXPECT_EQ(std::string(text), HoldingGetLabel(kHome, 1));
    MissionTargetText(5, text, sizeof text);
    EXPECT_EQ(std::string(text), ClanGetName(kClan));
    MissionTargetText(3, text, sizeof text);
    EXPECT_STREQ(text, "----");
}

// A council of clan 1 led by its head picks armament with 9,000 贯 at home:
// rice sale (no budget) and two paid kinds fit, a third would leave 0.
TEST_F(MissionRulesTest, CouncilBudgetsLeaveAtLeast3000AtHome) {
    Council.category = MISSION_ARMAMENT;
    HoldingSetHorses(kHome, 100);
    HoldingSetGuns(kHome, 100);
    HoldingSetSoldiers(kHome, 100);
    uint32_t n = BuildOfferedMissions();
    // Listed 8, 7, 9; then ordered by minimum rank, highest first.
    EXPECT_EQ(Offered(n), (std::vector<uint32_t>{9, 7, 8}));
    // The list ends with COUNCIL_EMPTY right after the last offered kind.
    EXPECT_EQ(Council.offered[n], COUNCIL_EMPTY);
    EXPECT_EQ(Council.lockMarks[0], 0u);
    PersonSetRank(0, RANK_FOOT_SOLDIER);
    n = BuildOfferedMissions();
    // Lock marks run parallel to the offered list. Kind 9 stands first because it asks for the
    // highest rank, and it alone is locked for a foot soldier; 7 and 8 stay open to him.
    EXPECT_EQ((std::vector<uint32_t>(Council.lockMarks, Council.lockMarks + 4)), (std::vector<uint32_t>{1, 0, 0, 0}));
    // One paid kind would leave 5999 - 3000 = 2999 at home, just under the 3000 that must remain,
    // so the rice sale stands alone.
    HoldingSetWarFunds(kHome, 5999);
    EXPECT_EQ(Offered(BuildOfferedMissions()), (std::vector<uint32_t>{8}));
}

TEST_F(MissionRulesTest, ThePresidingPlayerAlwaysGetsSurveysAndStudy) {
    Council.category = MISSION_WAR;
    EXPECT_EQ(Offered(BuildOfferedMissions()), std::vector<uint32_t>{});
    // Nothing is found for war under the other presider. With person 0, the player, presiding, the
    // three kinds appear whatever the category.
    Council.presidingPerson = 0;
    EXPECT_EQ(Offered(BuildOfferedMissions()), (std::vector<uint32_t>{1, 2, 6}));
    Council.category = MISSION_DOMESTIC;
    Council.presidingPerson = kHead;
    for (uint32_t k : {1u, 2u, 6u}) EXPECT_EQ(FindMissionTarget(k), 0u) << k;
}

// Fourteen kinds of one category can be found: a council in a holding the
// player is not lord of stops at 11, in his own home holding lists them all.
TEST_F(MissionRulesTest, ElevenKindsAtMostUnlessTheHomeLordIsThePlayer) {
    for (uint32_t k = 0; k < MISSION_KIND_COUNT; ++k) {
        uint8_t* r = MissionKindRecord(k);
        // The category takes the top two bits of the record's first byte. The mask clears them and
        // keeps the other six bits of the kind.
        r[0] = static_cast<uint8_t>((r[0] & ~MISSION_BITS_CATEGORY) | MISSION_ARMAMENT << 6);
    }
    Council.category = MISSION_ARMAMENT;
    // Fourteen budgets of 3000 come to 42000, so funds cannot be what shortens the list.
    HoldingSetWarFunds(kHome, 9000000);
    HoldingSetHorses(kHome, 100);
    HoldingSetGuns(kHome, 100);
    HoldingSetSoldiers(kHome, 100);
    HoldingSetCannons(kHome, 0);
    GameStateSetStoryValue(10, 1);
    Castle(6, 2, 0, kClan, kHead);  // a work holding with everything to do
    HoldingRecord(6)[2] = 50;       // rice yield maximum
    HoldingRecord(6)[3] = 50;       // mine maximum
    ComputeHoldingTravelDays(kHome);
    for (uint32_t p : {40u, 41u}) {
        PersonSetAppeared(p, 1);
        PersonSetRank(p, RANK_RONIN);
    }
    const std::vector<uint32_t> findable = {3, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 25, 26};
    // Finding a target for all fourteen first shows that the 11 below comes from the limit on the
    // list and not from a kind without a target.
    for (uint32_t k : findable) EXPECT_EQ(FindMissionTarget(k), 1u) << k;
    EXPECT_EQ(BuildOfferedMissions(), 11u);
    HoldingSetLord(kHome, 0);
    EXPECT_EQ(BuildOfferedMissions(), findable.size());
}

TEST_F(MissionRulesTest, AttendeesHoldingAKindBlockItUnlessTheyYield) {
    Council.attendeeCount = 2;
    Council.attendees[0] = 0;
    Council.attendees[1] = 20;
    MakeOfficer(20, kClan, RANK_SAMURAI_GENERAL);
    OfficerSetMissionKind(0, 26);
    EXPECT_EQ(AttendeeOnMission(26), 255u);  // the player is not counted
    struct Case {
        // Officer 20 holds the very kind asked about in each row, so a 0 under blocked means that
        // the kind may be given out although it is held.
        uint32_t kind;
        uint32_t blocked;
    } cases[] = {{26, 1}, {25, 1}, {7, 0}, {11, 0}, {3, 0}, {4, 0}, {17, 0}, {12, 1}};
    for (const Case& c : cases) {
        OfficerSetMissionKind(20, c.kind);
        EXPECT_EQ(AttendeeOnMission(c.kind), 20u);
        EXPECT_EQ(MissionBlockedByHolder(c.kind), c.blocked) << c.kind;
    }
    // A holder of the player's faction gives up a kind of merit weight 3 or more.
    OfficerSetMissionKind(20, 25);
    // Person 0 becomes his faction leader, which frees kind 25 but not kind 12 below.
    OfficerSetFactionLeader(20, 0);
    EXPECT_EQ(MissionBlockedByHolder(25), 0u);
    OfficerSetMissionKind(20, 12);  // weight 1: still blocked
    EXPECT_EQ(MissionBlockedByHolder(12), 1u);
    // With the player presiding, even the kind of weight 1 is no longer blocked.
    Council.presidingPerson = 0;
    EXPECT_EQ(MissionBlockedByHolder(12), 0u);
}

TEST_F(MissionRulesTest, AssignAndCancelMoveFundsAndRice) {
    // AssignMission copies the target from here into the officer's record, so it has to be set
    // before the call.
    Council.targets[8] = 7;
    AssignMission(0, 8);
    EXPECT_EQ(OfficerGetMissionKind(0), 8u);
    EXPECT_EQ(OfficerGetMissionDaysLeft(0), 81u);
    EXPECT_EQ(OfficerGetMissionAmount(0), 3000u);
    EXPECT_EQ(OfficerGetMissionTarget(0), 7u);
    EXPECT_EQ(PersonIsOnMission(0), 1u);
    // The 3000 comes out of the army rice, 50000 - 3000, and the war funds stay as they were.
    EXPECT_EQ(HoldingGetArmyRice(kHome), 47000u);
    EXPECT_EQ(HoldingGetWarFunds(kHome), 9000u);
    EXPECT_EQ(PlayerStateGetMissionValue(0), 0);
    EXPECT_EQ(PlayerStateGetMissionValue(1), 3000);
    CancelMission(0);
    EXPECT_EQ(OfficerGetMissionKind(0), 255u);
    EXPECT_EQ(PersonIsOnMission(0), 0u);
    EXPECT_EQ(OfficerGetMissionAmount(0), 0u);
    EXPECT_EQ(HoldingGetWarFunds(kHome), 9000u);  // a rice sale refunds nothing
    EXPECT_EQ(HoldingGetArmyRice(kHome), 47000u);

    MakeOfficer(20, kClan);
    AssignMission(20, 26);
    // A paid kind takes its 3000 from the war funds at once: 9000 - 3000. Cancelling puts the same
    // sum back.
    EXPECT_EQ(HoldingGetWarFunds(kHome), 6000u);
    EXPECT_EQ(OfficerGetMissionAmount(20), 3000u);
    EXPECT_EQ(OfficerGetMissionTarget(20), 255u);  // kind 26 has no target
    CancelMission(20);
    EXPECT_EQ(HoldingGetWarFunds(kHome), 9000u);
}

TEST_F(MissionRulesTest, ClearingAttendeesSparesLordsAndRefundsNothing) {
    MakeOfficer(20, kClan, RANK_ELDER);
    MakeOfficer(21, kClan, RANK_CASTLE_LORD);
    Council.attendeeCount = 2;
    Council.attendees[0] = 20;
    Council.attendees[1] = 21;
    AssignMission(20, 7);
    AssignMission(21, 9);
    ClearAttendeeMissions();
    EXPECT_EQ(OfficerGetMissionKind(20), 255u);
    EXPECT_EQ(PersonIsOnMission(20), 0u);
    EXPECT_EQ(OfficerGetMissionKind(21), 9u);
    // Two paid missions took 9000 - 6000 = 3000, and the sum is the same after clearing.
    // CancelMission, by contrast, returns the money of a paid kind.
    EXPECT_EQ(HoldingGetWarFunds(kHome), 3000u);
}

TEST_F(MissionRulesTest, TalentSearchScoresKnownRonin) {
    for (uint32_t p : {40u, 41u, 42u}) {
        PersonSetAppeared(p, 1);
        PersonSetRank(p, RANK_RONIN);
        PersonSetAcquainted(p, 1);
        OfficerSetDomestic(p, 2);
        OfficerSetMilitary(p, 3);
    }
    // A scouted ronin no longer counts, so two of the three are left.
    PersonSetScouted(42, 1);
    AssignMission(0, 3);
    EXPECT_EQ(PlayerStateGetMissionValue(1), 2);
    // The score is fixed when the mission is assigned: the squares of four skills, summed over
    // both ronin. Domestic 2 and military 3 give 4 + 9 = 13 for one and 26 for two. Doubling
    // person 40's sum relies on 41 having the same diplomacy and charm, which are not set here.
    EXPECT_EQ(OfficerGetMissionResult(0),
              2 * (OfficerGetDomestic(40) * OfficerGetDomestic(40) + OfficerGetDiplomacy(40) * OfficerGetDiplomacy(40) +
                   OfficerGetMilitary(40) * OfficerGetMilitary(40) + OfficerGetCharm(40) * OfficerGetCharm(40)));
}

// Enemy castle 5 with 1,500 soldiers of scale 1 against 3,000 at home (two thirds 2,000).
TEST_F(MissionRulesTest, AttackableHoldingsDrawOnlyWhenTheRankTestFails) {
    Castle(5, 6, 0, 2, 20);
    MakeClan(2, 20);
    HoldingSetScale(5, 1);
    HoldingSetSoldiers(5, 1500);
    HoldingSetSoldiers(kHome, 3000);
    ComputeHoldingReachability(kHome);
    PersonSetRank(0, RANK_CASTLE_LORD);
    uint32_t seed = RandomGetSeed();
    EXPECT_EQ(IsAttackableHolding(5), 1u);
    // An unchanged seed proves that no random number was drawn: a castle lord passes on rank
    // alone.
    EXPECT_EQ(RandomGetSeed(), seed);
    PersonSetRank(0, RANK_ELDER);
    for (uint32_t s : {1u, 2u, 3u, 4u, 9u}) {
        RandomSetSeedForTesting(s);
        // The draw is looked at in advance, then the same seed is set again so that the rule meets
        // the same number. An elder may attack when it is 0.
        uint32_t r = Random(2);
        RandomSetSeedForTesting(s);
        EXPECT_EQ(IsAttackableHolding(5), r == 0 ? 1u : 0u) << s;
    }
    // An enemy that is not reachable or is spared is not drawn for at all.
    HoldingSetSparedByPlayerClan(5, 1);
    EXPECT_EQ(IsAttackableHolding(5), 0u);
    HoldingSetSparedByPlayerClan(5, 0);
    // This overwrites the computed reachability, so a later ComputeHoldingReachability would undo
    // it.
    Council.reachable[5] = 0;
    seed = RandomGetSeed();
    EXPECT_EQ(IsAttackableHolding(5), 0u);
    EXPECT_EQ(RandomGetSeed(), seed);
    EXPECT_EQ(IsEnemyHolding(kHome), 0u);
    // The holding still belongs to clan 2, but a town does not count as an enemy holding.
    HoldingSetKind(5, HOLDING_TOWN);
    EXPECT_EQ(IsEnemyHolding(5), 0u);
}

TEST_F(MissionRulesTest, WorkFindersSitEitherSideOfTheirThresholds) {
    HoldingRecord(kHome)[2] = 60;  // rice yield maximum
    HoldingRecord(kHome)[3] = 30;  // mine maximum
    struct Case {
        uint32_t kind;
        // Lambdas without captures convert to plain function pointers, which lets a row carry the
        // setter its kind depends on.
        void (*set)(uint32_t value);
        // Below is the last value at which the kind still finds home, and at is the first at which
        // it gives 255, no target. Kinds 12 and 18 read the same rice yield but stop at different
        // points, 50 and 53, under a maximum of 60.
        uint32_t below, at;
    } cases[] = {
        {12, [](uint32_t v) { HoldingSetRiceYield(kHome, v); }, 49, 50},
        {13, [](uint32_t v) { HoldingSetCommerce(kHome, v); }, 242, 243},
        {14, [](uint32_t v) { HoldingSetMine(kHome, v); }, 22, 23},
        {15, [](uint32_t v) { HoldingSetDefence(kHome, v); }, 33, 34},
        {17, [](uint32_t v) { HoldingSetSupport(kHome, v); }, 97, 98},
        {18, [](uint32_t v) { HoldingSetRiceYield(kHome, v); }, 52, 53},
    };
    for (const Case& c : cases) {
        c.set(c.below);
        EXPECT_EQ(FindCouncilTarget(c.kind), kHome) << c.kind;
        c.set(c.at);
        EXPECT_EQ(FindCouncilTarget(c.kind), 255u) << c.kind;
        c.set(c.below);
    }
    HoldingSetDeputy(kHome, 20);
    EXPECT_EQ(FindCouncilTarget(12), 255u);
}

TEST_F(MissionRulesTest, TrainingHoldingsAndKind27) {
    HoldingSetSoldiers(kHome, 1500);
    // With 1500 soldiers the ceiling is 59, so training 58 still leaves something to do and 59
    // does not.
    HoldingSetTraining(kHome, 58);
    EXPECT_EQ(IsTrainingHolding(kHome), 1u);
    EXPECT_EQ(FindCouncilTarget(27), kHome);
    HoldingSetTraining(kHome, 59);
    EXPECT_EQ(IsTrainingHolding(kHome), 0u);
    // One soldier under 1500 rules the holding out, even at training 0.
    HoldingSetSoldiers(kHome, 1499);
    HoldingSetTraining(kHome, 0);
    EXPECT_EQ(IsTrainingHolding(kHome), 0u);
    // Another training holding is the target when home trains no more.
    Castle(6, 3, 0, kClan, kHead);
    // 20000 soldiers give a ceiling of 99 - 3 = 96, well above the training of 80 set next.
    HoldingSetSoldiers(6, 20000);
    HoldingSetTraining(6, 80);
    ComputeHoldingTravelDays(kHome);
    EXPECT_EQ(FindCouncilTarget(27), 6u);
    // Fatigue of 30 takes holding 6 out as well, and with no training holding left the result is
    // 255.
    HoldingSetFatigue(6, 30);
    EXPECT_EQ(FindCouncilTarget(27), 255u);
}

// A home of many soldiers trains up to 70 before another holding is drawn.
TEST_F(MissionRulesTest, Kind27KeepsAHomeOfManySoldiersBelowTraining70) {
    Castle(6, 3, 0, kClan, kHead);
    HoldingSetSoldiers(6, 20000);
    ComputeHoldingTravelDays(kHome);
    ASSERT_EQ(IsTrainingHolding(6), 1u);
    // Home has 60000 soldiers and a ceiling of 98, so it counts as a training holding at all four
    // values. What changes at 70 is whether holding 6 may be chosen in its place.
    for (uint32_t training : {60u, 65u, 69u, 70u}) {
        HoldingSetTraining(kHome, training);
        ASSERT_EQ(IsTrainingHolding(kHome), 1u) << training;
        bool otherDrawn = false;
        // From 70 on the choice is random, so one seed would prove little. Below 70 all twenty
        // must give home; at 70 at least one must give holding 6.
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            RandomSetSeedForTesting(seed);
            const uint32_t target = FindCouncilTarget(27);
            if (training < 70) EXPECT_EQ(target, kHome) << training << " seed " << seed;
            otherDrawn |= target == 6;
        }
        EXPECT_EQ(otherDrawn, training >= 70) << training;
    }
}

TEST_F(MissionRulesTest, CourtWithin35Days) {
    HoldingSetWarFunds(kHome, 10000);
    PlaceHolding(COURT_HOLDING, 19, 9, HOLDING_TOWN, 255);
    // Two cells take a day, which is how 28 cells make 14 days.
    ComputeHoldingTravelDays(kHome);  // 28 cells: 14 days
    EXPECT_EQ(FindCouncilTarget(24), COURT_HOLDING);
    // With the court's own cell taken out of the provinces, the days computed next no longer make
    // it a target.
    MapGridSetCell(19, 9, PROVINCE_NONE);
    ComputeHoldingTravelDays(kHome);
    EXPECT_EQ(FindCouncilTarget(24), 255u);
}

TEST_F(MissionRulesTest, GoalsFromStrategyOrStandingOrder) {
    ClanSetStrategy(kClan, CLAN_GUARD_PROVINCE);
    EXPECT_EQ(CouncilHasNoWarAgenda(), 1u);
    EXPECT_EQ(CouncilHasWarGoal(), 0u);
    ClanSetStrategy(kClan, CLAN_UNIFY_PROVINCE);
    // For this strategy the target is a province, so castle 5 in province 1 qualifies and castle 6
    // in province 0 does not.
    ClanSetStrategyTarget(kClan, 1);
    EXPECT_EQ(CouncilHasWarGoal(), 1u);
    MakeClan(2, 20);
    Castle(5, 22, 0, 2, 20);  // province 1, 22 cells: 11 days
    Castle(6, 8, 0, 2, 20);   // province 0
    ComputeHoldingTravelDays(kHome);
    EXPECT_EQ(IsCouncilWarTarget(5), 1u);
    EXPECT_EQ(IsCouncilWarTarget(6), 0u);
    // An alliance with the owner spares a castle that the strategy would otherwise pick.
    ClanSetRelation(2, kClan, CLAN_RELATION_ALLIANCE);
    EXPECT_EQ(IsCouncilWarTarget(5), 0u);
    ClanSetRelation(2, kClan, CLAN_RELATION_NONE);
    // The player presiding follows his own standing order.
    Council.presidingPerson = 0;
    OfficerSetMissionKind(0, 29);
    // The target of order 29 is a single holding. It replaces the clan's strategy, so castle 5
    // drops out although it lies in the strategy's province.
    OfficerSetMissionTarget(0, 6);
    EXPECT_EQ(IsCouncilWarTarget(6), 1u);
    EXPECT_EQ(IsCouncilWarTarget(5), 0u);
    // Free character under a lord who is not a daimyo: his order, none gives nothing.
    GameStateSetMode(1);
    PersonSetRank(kHead, RANK_CASTLE_LORD);
    EXPECT_EQ(CouncilHasNoWarAgenda(), 1u);
    // The clan's strategy still names province 1, where castle 5 lies, yet it is not followed: the
    // lord's own order decides, and he has none so far.
    EXPECT_EQ(IsCouncilWarTarget(5), 0u);
    OfficerSetMissionKind(kHead, 36);
    // Order 36 names a clan and not a holding, so castle 5 is a target because clan 2 owns it.
    OfficerSetMissionTarget(kHead, 2);
    EXPECT_EQ(CouncilHasNoWarAgenda(), 0u);
    EXPECT_EQ(IsCouncilWarTarget(5), 1u);
}

TEST_F(MissionRulesTest, FactionsAndCommanderOrder) {
    for (uint32_t o : {20u, 21u, 22u, 23u, 24u}) MakeOfficer(o, kClan, RANK_FOOT_GENERAL);
    OfficerSetFactionLeader(21, 20);
    OfficerSetFactionLeader(22, 20);
    // Two members match through their common leader. The next two checks pair the leader with a
    // member, in both orders.
    EXPECT_EQ(SameFaction(21, 22), 1u);
    EXPECT_EQ(SameFaction(20, 21), 1u);
    EXPECT_EQ(SameFaction(21, 20), 1u);
    EXPECT_EQ(SameFaction(23, 24), 0u);   // no leader is no faction
    // Each of the three adds 9, the leader included.
    EXPECT_EQ(FactionStrength(20), 27u);  // three officers of rank 3
    GameStateSetMode(1);
    // Mode 1 switches factions off altogether: an officer does not even share one with himself.
    EXPECT_EQ(SameFaction(20, 20), 0u);
    EXPECT_EQ(FactionStrength(20), 0u);

    OfficerSetTacticsSkill(20, 1);
    OfficerSetTacticsSkill(21, 3);
    OfficerSetTacticsSkill(22, 2);
    PersonSetRank(23, RANK_ELDER);
    uint32_t ids[] = {20, 21, 22, 23, 24};
    for (uint32_t i = 0; i < 5; ++i) Council.candidates[i] = ids[i];
    // The second pass exchanges places and does not keep the order of equal ranks. Elder 23 swaps
    // with 21, who falls from first to fourth, while 22 and 20 stay put. A stable sort would give
    // 23, 21, 22, 20 and change who commands. Officer 24, in fifth place, is outside that pass.
    SortCommanderCandidates(5);
    // By score 21, 22, 20, 23, 24; then the first four by rank: the elder 23 first.
    EXPECT_EQ((std::vector<uint32_t>(Council.candidates, Council.candidates + 5)),
              (std::vector<uint32_t>{23, 22, 20, 21, 24}));
    EXPECT_EQ(MilitaryScore(21), 9u);
}

}  // namespace
