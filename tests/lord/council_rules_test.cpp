// The council's rules without a screen: the tally, the leanings, the clan's
// goal, the promotion marks and votes, the rewards of a recommendation, who
// may take a mission, the sides of a dispute, the army raised for war, the
// proposer's merit and the attendees' order.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/helpers.h"
#include "engine/random.h"
#include "lord/council_debate.h"
#include "lord/council_missions.h"
#include "lord/council_promotions.h"
#include "lord/council_war.h"
#include "lord/mission_rules.h"
#include "tests/lord/council_fixture.h"
#include "world/army.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/mission_kind.h"
#include "world/player_state.h"
#include "world/province.h"

namespace {

// Sets up a small world by hand and calls the council's rules on it directly. The fixture gives
// the council's clan an enemy castle to attack; the tests seat retainers, set the fields that a
// rule reads and call it. Results come back as return values or are read from the global Council
// record and the person, officer, holding and army tables, which the rules also write to. The
// tests built on a case table run all their rows in one world, so a row must set again whatever an
// earlier row or the rule itself has changed.
constexpr uint32_t kEnemyClan = 2;
constexpr uint32_t kEnemyHead = 20;
constexpr uint32_t kEnemyCastle = 5;

class CouncilRules : public CouncilFixture {
protected:
    // The goal and the enemy are laid over what the base set-up leaves, so the base runs first.
    // The strategy target is a holding id here because the strategy is CLAN_ATTACK_HOLDING; under
    // other strategies the same field holds a clan, province or region id.
    void SetUp() override {
        CouncilFixture::SetUp();
        ClanSetStrategy(kClan, CLAN_ATTACK_HOLDING);
        ClanSetStrategyTarget(kClan, kEnemyCastle);
        MakeClan(kEnemyClan, kEnemyHead);
        Castle(kEnemyCastle, 25, 5, kEnemyClan, kEnemyHead);
    }

    // Ranks 5, 4 and 3 with the given leanings, the head presiding with his.
    void ThreeAttendees(uint32_t a, uint32_t b, uint32_t c, uint32_t presiding) {
        // A vote weighs the rank squared, so these three bring 25, 16 and 9, while the presiding
        // head adds a flat 20 whatever his own rank.
        Retainer(10, RANK_ELDER, a);
        Retainer(11, RANK_SAMURAI_GENERAL, b);
        Retainer(12, RANK_FOOT_GENERAL, c);
        PersonSetPolicyLeaning(kHead, presiding);
        Seat({10, 11, 12});
    }

    // Two ronin nobody knows: a talent search has a target (kind 3).
    static void TwoUnknownRonin() {
        for (uint32_t p : {40u, 41u}) {
            PersonSetAppeared(p, 1);
            PersonSetRank(p, RANK_RONIN);
        }
    }
};

// A leaning without a target loses its votes in the tally, except that the presiding lord's war
// vote moves to armament. The highest sum names the category, and a tie goes to the lower category
// number.
TEST_F(CouncilRules, TallyWeighsRanksSquaredAndThePresidingLord) {
    struct Case {
        const char* name;
        uint32_t a, b, c, presiding;
        bool warTarget;
        bool ronin;
        uint32_t war, armament, stratagem, domestic, category;
    };
    // In the first row the elder's 25 and the lord's 20 make 45 for war against 16 + 9 = 25 for
    // armament. Without a war target the elder's 25 are lost, and armament gets 16 + 9 + 20 = 45.
    // When all sums are 0, war wins if it has a target and armament if it has none.
    const Case cases[] = {
        {"war beats armament", 0, 1, 1, 0, true, false, 45, 25, 0, 0, MISSION_WAR},
        {"no target: war counts nothing, the lord's 20 go to armament", 0, 1, 1, 0, false, false, 0, 45, 0, 0,
         MISSION_ARMAMENT},
        {"no target for kinds 3 and 4: stratagem 0", 2, 2, 2, 2, true, false, 0, 0, 0, 0, MISSION_WAR},
        {"a target for kind 3: stratagem counts", 2, 2, 2, 2, true, true, 0, 0, 70, 0, MISSION_STRATAGEM},
        {"all 0 without a war target: armament", 2, 2, 2, 2, false, false, 0, 0, 0, 0, MISSION_ARMAMENT},
        {"tie war and armament: war", 0, 1, 1, 3, true, false, 25, 25, 0, 20, MISSION_WAR},
        {"tie armament and stratagem: armament", 1, 2, 2, 3, true, true, 0, 25, 25, 20, MISSION_ARMAMENT},
        {"tie stratagem and domestic: stratagem", 2, 3, 3, 0, false, true, 0, 20, 25, 25, MISSION_STRATAGEM},
        {"tie war and domestic: war", 0, 3, 3, 1, true, false, 25, 20, 0, 25, MISSION_WAR},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        ThreeAttendees(t.a, t.b, t.c, t.presiding);
        // Ronin from an earlier row would still be a stratagem target, so they are hidden before
        // the row decides whether it wants them.
        for (uint32_t p = 40; p < 42; ++p) PersonSetAppeared(p, 0);
        if (t.ronin) TwoUnknownRonin();
        // A castle at war is no survey's target (kind 4): the ronin decide kind 3.
        HoldingSetInBattle(kEnemyCastle, 1);
        // 255 stands for no war target.
        CouncilWarTarget = t.warTarget ? kEnemyCastle : 255;
        CouncilTally();
        EXPECT_EQ(Council.support[0], t.war);
        EXPECT_EQ(Council.support[1], t.armament);
        EXPECT_EQ(Council.support[2], t.stratagem);
        EXPECT_EQ(Council.support[3], t.domestic);
        EXPECT_EQ(Council.category, t.category);
    }
}

// AttendeeLeaning stores the turned leaning, and the tally then reads it as armament: 25 + 16 + 9
// + 20 = 70. Without that call the elder's 25 would drop out, as in the tally's second case.
TEST_F(CouncilRules, ALeaningTurnedByTheDebateCountsForArmament) {
    ThreeAttendees(0, 1, 1, 0);
    CouncilWarTarget = 255;
    EXPECT_EQ(AttendeeLeaning(10), MISSION_ARMAMENT);
    CouncilTally();
    EXPECT_EQ(Council.support[1], 70u);
    EXPECT_EQ(Council.category, MISSION_ARMAMENT);
}

// War needs a war agenda, a target and no army at home, or it turns to armament. Stratagem turns
// to domestic when the clan has no war agenda; a domestic leaning stays.
TEST_F(CouncilRules, AttendeeLeaningFollowsTheAgendaTheTargetAndArmiesAtHome) {
    struct Case {
        const char* name;
        uint32_t strategy, leaning;
        bool warTarget, armyAtHome;
        uint32_t expected;
    };
    const Case cases[] = {
        {"war with a target", CLAN_ATTACK_HOLDING, 0, true, false, 0},
        {"war without a target", CLAN_ATTACK_HOLDING, 0, false, false, 1},
        {"war with an army at home", CLAN_ATTACK_HOLDING, 0, true, true, 1},
        {"stratagem with a war agenda", CLAN_ATTACK_HOLDING, 2, false, false, 2},
        {"war without a war agenda", CLAN_GUARD_TERRITORY, 0, true, false, 1},
        {"stratagem without a war agenda", CLAN_GUARD_PROVINCE, 2, true, false, 3},
        {"domestic stays", CLAN_GUARD_REGION, 3, true, false, 3},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        ClanSetStrategy(kClan, t.strategy);
        Retainer(10, RANK_ELDER, t.leaning);
        Retainer(11, RANK_FOOT_CAPTAIN, 3);
        OfficerSetFactionLeader(11, 10);
        Seat({10, 11});
        CouncilWarTarget = t.warTarget ? kEnemyCastle : 255;
        // An army made for one row would still stand at home in the next, so the slots from 16 up
        // are emptied first.
        for (uint32_t a = 16; a < ARMY_COUNT; ++a) ArmyDisband(a);
        if (t.armyAtHome) MakeArmy(16, kEnemyClan, 0, 0, 100);
        EXPECT_EQ(AttendeeLeaning(10), t.expected);
        // Asking for the leaning also writes it, to the attendee and to his faction's members, so
        // these reads must follow the call above.
        EXPECT_EQ(PersonGetPolicyLeaning(10), t.expected);
        EXPECT_EQ(PersonGetPolicyLeaning(11), t.expected) << "his faction follows him";
    }
}

// A reached attack goal turns into guarding, and a guard goal turns back to unifying when an enemy
// holds a castle in the area.
TEST_F(CouncilRules, TheClanGoalAdvancesOnceReached) {
    // Province 1 holds the enemy castle; province 0 (region of province 0) holds none.
    const uint32_t region0 = ProvinceGetRegion(0);
    const uint32_t region1 = ProvinceGetRegion(1);
    struct Case {
        const char* name;
        uint32_t strategy, target;
        bool castleTaken;
        uint32_t expected;
    };
    const Case cases[] = {
        {"holding still enemy", CLAN_ATTACK_HOLDING, kEnemyCastle, false, CLAN_ATTACK_HOLDING},
        {"holding taken", CLAN_ATTACK_HOLDING, kEnemyCastle, true, CLAN_GUARD_TERRITORY},
        {"clan head alive", CLAN_ATTACK_CLAN, kEnemyClan, false, CLAN_ATTACK_CLAN},
        {"clan gone", CLAN_ATTACK_CLAN, 49, false, CLAN_GUARD_TERRITORY},
        {"province with an enemy", CLAN_GUARD_PROVINCE, 1, false, CLAN_UNIFY_PROVINCE},
        {"province unified", CLAN_UNIFY_PROVINCE, 1, true, CLAN_GUARD_PROVINCE},
        {"region unified", CLAN_UNIFY_REGION, region1, true, CLAN_GUARD_REGION},
        {"develop unchanged", CLAN_DEVELOP_TERRITORY, 0, false, CLAN_DEVELOP_TERRITORY},
        {"country unchanged", CLAN_UNIFY_COUNTRY, 0, true, CLAN_UNIFY_COUNTRY},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        // The owner is set in both directions, since a castle taken in one row would otherwise
        // stay taken in the next.
        HoldingSetOwnerClan(kEnemyCastle, t.castleTaken ? kClan : kEnemyClan);
        ClanSetStrategy(kClan, t.strategy);
        ClanSetStrategyTarget(kClan, t.target);
        CouncilRefreshClanGoal();
        EXPECT_EQ(ClanGetStrategy(kClan), t.expected);
    }
    if (region0 != region1) {
        // The last row left the castle with the council's clan; it goes back to the enemy so that
        // the guarded region has something to unify again.
        HoldingSetOwnerClan(kEnemyCastle, kEnemyClan);
        ClanSetStrategy(kClan, CLAN_GUARD_REGION);
        ClanSetStrategyTarget(kClan, region1);
        CouncilRefreshClanGoal();
        EXPECT_EQ(ClanGetStrategy(kClan), CLAN_UNIFY_REGION);
    }
}

// At rank 3 a merit of 2000 makes a candidate and 4000 passes without a vote. The later checks
// keep 4000, so a refusal there comes from the condition just changed and not from merit.
TEST_F(CouncilRules, PromotionMarksAndTheVoteFreeMark) {
    Retainer(10, RANK_FOOT_GENERAL);
    OfficerSetMerit(10, 1999);
    EXPECT_EQ(IsPromotionCandidate(10), 0u);
    OfficerSetMerit(10, 2000);
    EXPECT_EQ(IsPromotionCandidate(10), 1u);
    OfficerSetMerit(10, 4000);
    EXPECT_EQ(PromotionApproved(10, COUNCIL_NO_OFFICER), 1u) << "the recommendation mark needs no vote";
    // A superior only one rank above bars the promotion.
    Retainer(11, RANK_SAMURAI_GENERAL);
    OfficerSetSuperior(10, 11);
    EXPECT_EQ(IsPromotionCandidate(10), 0u);
    // Promotion takes officer 10 from rank 3 to 4, level with a superior of rank 4; a superior of
    // rank 5 still stands above him.
    Retainer(11, RANK_ELDER);
    EXPECT_EQ(IsPromotionCandidate(10), 1u);
    // Elsewhere, on a mission, or at rank 5: no candidate.
    OfficerSetResidence(10, 7);
    EXPECT_EQ(IsPromotionCandidate(10), 0u);
    OfficerSetResidence(10, kHome);
    OfficerSetMissionKind(10, 4);
    EXPECT_EQ(IsPromotionCandidate(10), 0u);
    OfficerSetMissionKind(10, 255);
    Retainer(12, RANK_ELDER);
    OfficerSetMerit(12, 60000);
    EXPECT_EQ(IsPromotionCandidate(12), 0u);
}

TEST_F(CouncilRules, PromotionSupportAgainstTheClanStrength) {
    // The first argument is the candidate's present rank. At rank 5 the support needed is 0, but
    // IsPromotionCandidate already turns that rank away.
    EXPECT_EQ(PromotionSupportNeeded(1, 150), 1u);
    EXPECT_EQ(PromotionSupportNeeded(2, 150), 6u);
    EXPECT_EQ(PromotionSupportNeeded(3, 150), 15u);
    EXPECT_EQ(PromotionSupportNeeded(4, 150), 36u);
    EXPECT_EQ(PromotionSupportNeeded(5, 150), 0u);
    // Clan strength 150: the player 16, the candidate 4 with two followers of
    // rank 1, five elders and three more of rank 1 (the head, rank 8, counts not).
    Retainer(30, RANK_FOOT_CAPTAIN);
    // Exactly the candidate's mark: enough to be considered, yet still short of the vote-free
    // mark, so support decides below.
    OfficerSetMerit(30, PromotionMark(RANK_FOOT_CAPTAIN));
    for (uint32_t o : {31u, 32u}) {
        Retainer(o, RANK_FOOT_SOLDIER);
        OfficerSetFactionLeader(o, 30);
    }
    for (uint32_t o = 40; o < 45; ++o) Retainer(o, RANK_ELDER);
    for (uint32_t o = 45; o < 48; ++o) Retainer(o, RANK_FOOT_SOLDIER);
    // The sum is 16 + 4 + 2 + 5 × 25 + 3 = 150, of which his own faction holds 4 + 1 + 1 = 6, just
    // the 6 needed at rank 2. Changing a rank above shifts both sides of the vote.
    ASSERT_EQ(ClanStrength(), 150u);
    ASSERT_EQ(FactionStrength(30), 6u);
    EXPECT_EQ(PromotionApproved(30, COUNCIL_NO_OFFICER), 1u);
    OfficerSetFactionLeader(32, 255);
    EXPECT_EQ(PromotionApproved(30, COUNCIL_NO_OFFICER), 0u) << "5 of 6";
    // As the player's choice he has 5 + 16 = 21 against the 6 needed.
    EXPECT_EQ(PromotionApproved(30, 30), 1u) << "the player's faction adds his 16";
    OfficerSetFactionLeader(30, 0);
    EXPECT_EQ(PromotionApproved(30, COUNCIL_NO_OFFICER), 0u) << "the player's follower, not chosen: no support";
}

TEST_F(CouncilRules, PromotionSetsRankAndStipend) {
    // Indexed by the new rank. Rank 6 brings no stipend, so a promotion to it must clear the 40 of
    // rank 5.
    const uint32_t stipends[] = {0, 0, 5, 10, 20, 40, 0};
    for (uint32_t rank = 1; rank <= 6; ++rank) {
        Retainer(10, rank - 1);
        PromoteTo(10, rank);
        EXPECT_EQ(PersonGetRank(10), rank);
        EXPECT_EQ(OfficerGetStipend(10), stipends[rank]) << rank;
    }
    // Officer 0 is the player, whose promotion also raises his residence: grade 2 at rank 4, grade
    // 3 at rank 5. The start at 1 makes the first step visible.
    PlayerStateSetResidenceGrade(1);
    PromoteTo(0, RANK_SAMURAI_GENERAL);
    EXPECT_EQ(PlayerStateGetResidenceGrade(), 2u);
    EXPECT_EQ(GameStateIsPromotionNewsPending(), 1u);
    PromoteTo(0, RANK_ELDER);
    EXPECT_EQ(PlayerStateGetResidenceGrade(), 3u);
}

TEST_F(CouncilRules, RecommendationRewards) {
    struct Case {
        const char* name;
        uint32_t approved, loyalty, intimacy;
    };
    // A refusal still earns half, rounded down: 3 loyalty for 6 and 4 intimacy for 9.
    for (const Case& t : {Case{"approved", 1, 6, 9}, Case{"refused", 0, 3, 4}}) {
        SCOPED_TRACE(t.name);
        Retainer(10, RANK_FOOT_CAPTAIN);
        OfficerSetSuperior(10, 0);
        SetTraits(10, {.affinity = 2, .righteousness = 1});
        // Both values are set back in each row, because the gains add to what is stored.
        OfficerSetLoyalty(10, 50);
        PersonSetIntimacy(10, 20);
        RecommendationRewards(10, 10, 3, t.approved);
        EXPECT_EQ(OfficerGetLoyalty(10), 50 + t.loyalty);
        EXPECT_EQ(PersonGetIntimacy(10), 20 + t.intimacy);
        RecommendationRewards(10, COUNCIL_NO_OFFICER, 3, t.approved);
        EXPECT_EQ(PersonGetIntimacy(10), 20 + t.intimacy) << "only the player's own choice is rewarded";
    }
    // Another's retainer in a faction: the leader gains (N × his affinity) / 4.
    Retainer(10, RANK_FOOT_CAPTAIN);
    Retainer(11, RANK_ELDER);
    OfficerSetFactionLeader(10, 11);
    SetTraits(11, {.affinity = 3});
    SetTraits(10, {.affinity = 1});
    PersonSetIntimacy(10, 0);
    PersonSetIntimacy(11, 98);
    // The leader would gain 4 × 3 / 4 = 3, and 98 + 3 = 101 is held at 99.
    RecommendationRewards(10, 10, 4, 1);
    EXPECT_EQ(PersonGetIntimacy(11), 99u) << "capped at 99";
    EXPECT_EQ(PersonGetIntimacy(10), 4u);
}

TEST_F(CouncilRules, CanTakeMission) {
    // Kind 1's merit weight and a kind of weight 2 or less, from the table.
    uint32_t light = 255, heavy = 255;
    // The kinds are looked up by weight rather than named, so the test follows the mission table;
    // 255 means that none was found yet.
    for (uint32_t k = 0; k < 40; ++k) {
        const uint32_t w = MissionKindGetMeritWeight(k);
        if (w >= 1 && w <= 2 && light == 255) light = k;
        if (w == 3 && heavy == 255) heavy = k;
    }
    ASSERT_NE(light, 255u);
    ASSERT_NE(heavy, 255u);
    const uint32_t lw = MissionKindGetMeritWeight(light);
    struct Case {
        const char* name;
        uint32_t officer, rank, kind, playerKind, leader, mission;
        uint32_t expected;
    };
    // The weight is the lowest rank that may take the kind: weight 3 admits rank 3 and refuses
    // rank 2. Weights 1 and 2 are also closed to rank 5. The player's own kind is closed to his
    // followers but open to other factions.
    const Case cases[] = {
        {"a fit attendee", 10, RANK_FOOT_GENERAL, heavy, 255, 255, 255, 1},
        {"the player", 0, RANK_FOOT_GENERAL, heavy, 255, 255, 255, 0},
        {"the player's kind, of his faction", 10, RANK_FOOT_GENERAL, heavy, heavy, 0, 255, 0},
        {"the player's kind, another faction", 10, RANK_FOOT_GENERAL, heavy, heavy, 255, 255, 1},
        {"a castle lord", 10, RANK_CASTLE_LORD, heavy, 255, 255, 255, 0},
        {"already on a mission", 10, RANK_FOOT_GENERAL, heavy, 255, 255, 12, 0},
        {"rank below the weight", 10, RANK_FOOT_CAPTAIN, heavy, 255, 255, 255, 0},
        {"a light kind below rank 5", 10, lw < 4 ? 4u : lw, light, 255, 255, 255, 1},
        {"a light kind at rank 5", 10, RANK_ELDER, light, 255, 255, 255, 0},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        Retainer(t.officer, t.rank);
        OfficerSetFactionLeader(t.officer, t.leader);
        OfficerSetMissionKind(t.officer, t.mission);
        EXPECT_EQ(CanTakeMission(t.officer, t.kind, t.playerKind), t.expected);
    }
}

TEST_F(CouncilRules, DisputeSideByFactionIntimacyAndSeed) {
    Retainer(10, RANK_ELDER);  // the challenger
    Council.challenger = 10;
    Retainer(11, RANK_FOOT_GENERAL);
    OfficerSetFactionLeader(11, 10);
    EXPECT_EQ(DisputeSide(11), 10u) << "the challenger's faction";
    OfficerSetFactionLeader(11, 0);
    EXPECT_EQ(DisputeSide(11), 0u) << "the player's faction";
    OfficerSetFactionLeader(11, 255);
    // Affinity 1: the player at i >= Random(60) or i >= 53; the challenger at i <= 20.
    SetTraits(11, {.affinity = 1});
    // From 53 up he joins the player whatever is drawn, so no seed is needed here.
    PersonSetIntimacy(11, 53);
    EXPECT_EQ(DisputeSide(11), 0u);
    for (uint32_t seed : {1u, 7u, 1234u}) {
        SCOPED_TRACE(seed);
        for (uint32_t i : {10u, 20u, 21u, 40u}) {
            PersonSetIntimacy(11, i);
            // Seeding twice with the same value lets the test see the number that DisputeSide is
            // about to draw.
            RandomSetSeedForTesting(seed);
            const uint32_t drawn = Random(60);
            RandomSetSeedForTesting(seed);
            const uint32_t side = DisputeSide(11);
            const uint32_t next = Random(1000);
            // The player's test comes first: at intimacy 20 a draw of 15 gives the player, and a
            // draw of 30 gives the challenger. At 21 a draw of 30 leaves him with no side.
            const uint32_t expected = i >= drawn ? 0 : i <= 20 ? 10 : DISPUTE_NO_SIDE;
            EXPECT_EQ(side, expected) << "intimacy " << i << ", drawn " << drawn;
            RandomSetSeedForTesting(seed);
            // One draw is thrown away to stand for the one in DisputeSide; if that function drew
            // twice or not at all, the numbers that follow would differ.
            Random(60);
            EXPECT_EQ(next, Random(1000)) << "one draw, made before the second test";
        }
    }
}

TEST_F(CouncilRules, TheArmyTakesTwoThirdsOfTheHomeAndWhatItGave) {
    struct Case {
        const char* name;
        uint32_t soldiers, rice, funds, guns, horses, cannons;
        uint32_t troops, armyRice, armyFunds, armyGuns, armyHorses, armyCannons;
    };
    // Of 300 soldiers 200 march. Rice and funds are given as far as the home has them, so 100 rice
    // is handed over where 120 is wanted. Guns, horses and cannons go in full or not at all: 39
    // guns yield 0 where 40 are wanted.
    const Case cases[] = {
        {"plenty", 300, 5000, 9000, 40, 40, 5, 200, 120, 1040, 40, 40, 5},
        {"short of guns and horses, 4 cannons", 300, 5000, 9000, 39, 10, 4, 200, 120, 1040, 0, 0, 0},
        {"100 rice at home", 300, 100, 500, 0, 0, 0, 200, 100, 500, 0, 0, 0},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        HoldingSetSoldiers(kHome, t.soldiers);
        HoldingSetArmyRice(kHome, t.rice);
        HoldingSetWarFunds(kHome, t.funds);
        HoldingSetGuns(kHome, t.guns);
        HoldingSetHorses(kHome, t.horses);
        HoldingSetCannons(kHome, t.cannons);
        // The army is not disbanded between rows, so its stores must be replaced and not added to;
        // the 40 guns of the first row have to be 0 after the second.
        EquipArmyFromHome(COUNCIL_ARMY);
        EXPECT_EQ(ArmyGetTroops(COUNCIL_ARMY), t.troops);
        EXPECT_EQ(ArmyGetRice(COUNCIL_ARMY), t.armyRice);
        EXPECT_EQ(ArmyGetFunds(COUNCIL_ARMY), t.armyFunds);
        EXPECT_EQ(ArmyGetGuns(COUNCIL_ARMY), t.armyGuns);
        EXPECT_EQ(ArmyGetHorses(COUNCIL_ARMY), t.armyHorses);
        EXPECT_EQ(ArmyGetCannons(COUNCIL_ARMY), t.armyCannons);
        // What the army holds must have left the home: 300 - 200 leaves 100 soldiers.
        EXPECT_EQ(HoldingGetSoldiers(kHome), t.soldiers - t.troops);
        EXPECT_EQ(HoldingGetArmyRice(kHome), t.rice - t.armyRice);
        EXPECT_EQ(HoldingGetWarFunds(kHome), t.funds - t.armyFunds);
        EXPECT_EQ(HoldingGetGuns(kHome), t.guns - t.armyGuns);
        EXPECT_EQ(HoldingGetCannons(kHome), t.cannons - t.armyCannons);
    }
}

TEST_F(CouncilRules, ACouncilArmyStillMarchingIsNotOverwritten) {
    CouncilWarTarget = kEnemyCastle;
    Council.presidingPerson = kHead;
    // The slot is already taken by an army of 777 under commander 44, numbers that a launch would
    // visibly replace.
    MakeArmy(COUNCIL_ARMY, kClan, 10, 5, 777, 44);
    Retainer(10, RANK_FOOT_GENERAL);
    OfficerSetMissionKind(10, 12);
    Seat({10});
    HoldingSetSoldiers(kHome, 3000);
    // A refused launch returns 0 before it touches anything: army, home soldiers and missions all
    // stay as they were.
    EXPECT_EQ(LaunchCouncilArmy(COUNCIL_ARMY), 0u);
    EXPECT_EQ(ArmyGetTroops(COUNCIL_ARMY), 777u);
    EXPECT_EQ(ArmyGetCommander(COUNCIL_ARMY, 0), 44u);
    EXPECT_EQ(HoldingGetSoldiers(kHome), 3000u);
    EXPECT_EQ(OfficerGetMissionKind(10), 12u) << "missions kept";
    ArmyDisband(COUNCIL_ARMY);
    // With the slot free the same call succeeds: two thirds of 3000 is 2000, the presiding head
    // commands, and the attendee loses his mission.
    EXPECT_EQ(LaunchCouncilArmy(COUNCIL_ARMY), 1u);
    EXPECT_EQ(ArmyGetTroops(COUNCIL_ARMY), 2000u);
    EXPECT_EQ(ArmyGetCommander(COUNCIL_ARMY, 0), kHead);
    EXPECT_EQ(ArmyGetOrderKind(COUNCIL_ARMY), ARMY_ORDER_ATTACK_HOLDING);
    EXPECT_EQ(ArmyGetTargetHolding(COUNCIL_ARMY), kEnemyCastle);
    EXPECT_EQ(ArmyGetTargetX(COUNCIL_ARMY), 25u);
    EXPECT_EQ(ArmyGetClan(COUNCIL_ARMY), kClan);
    EXPECT_EQ(PersonIsInArmy(kHead), 1u);
    EXPECT_EQ(OfficerGetMissionKind(10), 255u) << "missions cleared";
}

// A row can be taken when it holds a kind and its mark is 0. With no such row the function must
// return NO_MISSION_PICKED by itself, as no click is supplied here.
TEST_F(CouncilRules, NoMissionIsPickedFromAListWithNoRowToTake) {
    uint8_t list[COUNCIL_KINDS];
    uint32_t marks[COUNCIL_KINDS] = {};
    for (uint8_t& k : list) k = COUNCIL_EMPTY;
    EXPECT_EQ(PlayerPickMission(list, marks), NO_MISSION_PICKED) << "an empty list";
    list[0] = 12;
    list[1] = 13;
    marks[0] = marks[1] = 1;
    EXPECT_EQ(PlayerPickMission(list, marks), NO_MISSION_PICKED) << "every row locked";
}

TEST_F(CouncilRules, CommanderCandidatesStopAtTheirListsEnd) {
    // All attendees lean to war at the same rank, so there are more willing officers than the four
    // candidate places.
    for (uint32_t o = 0; o < COUNCIL_ATTENDEES; ++o) Retainer(o, RANK_FOOT_GENERAL, MISSION_WAR);
    Council.attendeeCount = COUNCIL_ATTENDEES;
    for (uint32_t i = 0; i < COUNCIL_ATTENDEES; ++i) Council.attendees[i] = uint8_t(i);
    // A write past the last candidate would change this 7.
    Council.debateLayout = 7;  // the field after the candidates
    ChooseWarCommanders();
    EXPECT_EQ(Council.debateLayout, 7u);
    EXPECT_EQ(CouncilCommanderCount, 4u);
    // Officer ids equal seat numbers here, so a valid entry is below COUNCIL_ATTENDEES, and an
    // unfilled place holding a larger marker would show.
    for (uint32_t c : Council.commanders) EXPECT_LT(c, COUNCIL_ATTENDEES);
}

TEST_F(CouncilRules, TheProposersMeritByRank) {
    // The values rise by 50 for each rank above 1: rank 4 gives 3 × 50 = 150. Rank 0 would fall
    // below zero and is held at 0.
    EXPECT_EQ(ProposalMerit(0), 0u) << "not below 0";
    EXPECT_EQ(ProposalMerit(1), 0u);
    EXPECT_EQ(ProposalMerit(4), 150u);
    EXPECT_EQ(ProposalMerit(6), 250u);
}

TEST_F(CouncilRules, AttendeesSortByRankThenMeritThenId) {
    Retainer(10, RANK_FOOT_CAPTAIN);
    Retainer(11, RANK_ELDER);
    Retainer(12, RANK_FOOT_CAPTAIN);
    Retainer(13, RANK_FOOT_CAPTAIN);
    OfficerSetMerit(10, 100);
    OfficerSetMerit(12, 300);
    OfficerSetMerit(13, 100);
    // Officer 13 is seated before 10 with equal rank and merit, so keeping the seating order would
    // fail; the lower id has to decide.
    Seat({13, 10, 12, 11});
    SortAttendees();
    EXPECT_EQ(Council.attendees[0], 11);
    EXPECT_EQ(Council.attendees[1], 12);
    EXPECT_EQ(Council.attendees[2], 10);
    EXPECT_EQ(Council.attendees[3], 13);
}

TEST_F(CouncilRules, JoinedNamesStopAtTheLastThatFits) {
    // A given name of three characters (bytes 11-16 of the person record).
    const char kName[] = "信長丸";
    std::memcpy(PersonRecord(10) + 11, kName, 6);
    char names[kJoinedNamesBytes] = {};
    uint32_t joined = 0;
    // The limit of 40 ends the loop even if AppendJoinedName never refuses; the buffer should fill
    // long before.
    for (uint32_t p = 0; p < 40 && AppendJoinedName(names, 10); ++p) ++joined;
    const size_t name = StrLength(PersonGetGivenName(10));
    ASSERT_GT(name, 0u);
    EXPECT_LT(StrLength(names), kJoinedNamesBytes);
    ASSERT_EQ(name, 6u);
    EXPECT_EQ(joined, 12u) << "12 names and 11 separators take 94 bytes; a 13th would need 102";
    // 12 × 6 + 11 × 2 = 94. A name cut short, or a separator left behind by the refused 13th,
    // would break this sum.
    EXPECT_EQ(StrLength(names), joined * name + (joined - 1) * 2) << "whole names and separators only";
}

}  // namespace
