/*
 * Moves the officers on by one day: illness first, then missions that come due, then factions and
 * opinions, then merit for other clans. A due mission is sent through a table indexed by its kind;
 * the handler works out a gain from skills, the mission amount and a random roll, changes the
 * world and leaves a result. Officers who serve the player keep mission and result, while for the
 * others the mission is cleared and merit granted at once. Queries hand back their choice in the
 * shared QueryPicks, so it is read straight after each query. Slow changes are spread over the
 * month by taking every thirtieth officer, starting from the day number.
 */
#include "simulation/persons_step.h"

#include "engine/helpers.h"
#include "engine/random.h"
#include "simulation/world_reports.h"
#include "world/clan.h"
#include "world/court_title.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/mission_kind.h"
#include "world/mission_kinds.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/queries.h"

namespace {

// Id 0 is the player in officer and person calls alike, which is why several loops start at
// kPlayer + 1 to pass him by.
constexpr uint32_t kPlayer = 0;
// Marks a mission that found nobody. MissionsDailyStep drops the mission of any officer not
// serving the player as soon as it sees this value, without running the handler.
constexpr uint32_t kResultNone = 0xFFFF;
constexpr uint32_t kSeatKinds = HQ_CASTLE | HQ_TEMPLE | HQ_MANOR;
// The daily draw for a new illness stops only when the count is above this number, so with exactly
// two ill in the player's clan it still takes place.
constexpr uint32_t kMostIllInClan = 2;

uint32_t PlayerClan() { return OfficerGetClan(kPlayer); }
bool ServesPlayer(uint32_t o) { return OfficerGetSuperior(o) == kPlayer; }
uint32_t Skill(uint32_t o, uint32_t s) { return OfficerGetSkill(o, s); }
bool HasRank1To7(uint32_t o) {
    // The range test relies on the rank constants running in order from foot soldier to province
    // lord; a rank inserted between them would be let in here.
    const uint32_t rank = PersonGetRank(o);
    return rank >= RANK_FOOT_SOLDIER && rank <= RANK_PROVINCE_LORD;
}
bool HasFactionLeader(uint32_t o) { return OfficerIdValid(OfficerGetFactionLeader(o)) != 0; }

// a / b, and whether b was not 0 (a merit formula with a zero divisor gives no merit).
void GrantMerit(uint32_t o, uint32_t numerator, uint32_t divisor) {
    // The player's own men gain no merit through this path. Divisors do reach 0: MissionAddFunds
    // passes amount * 4 / 10, which is 0 for amounts below 3.
    if (ServesPlayer(o) || divisor == 0) return;
    OfficerAddMerit(o, numerator / divisor);
}

// Chance by how near the officer is to the year of his death.
uint32_t ByDeathYear(uint32_t o, uint32_t reached, uint32_t near, uint32_t far) {
    const uint32_t year = GameStateGetYearIndex();
    const uint32_t death = OfficerGetDeathYear(o);
    // Tested first because the subtraction below is unsigned. In year 30, a death year of 30 or
    // earlier gives reached, 31 to 35 gives near, and 36 or later gives far.
    if (year >= death) return reached;
    return death - year <= 5 ? near : far;
}

// ---- mission handlers -------------------------------------------------------

struct MissionContext {
    uint32_t officer;
    uint32_t amount;  // A
    // Holds a holding id or a clan id depending on the mission kind, so a handler must check it
    // with the matching validity test before using it.
    uint32_t target;  // g
    uint32_t merit;   // M
    uint32_t roll;    // R
    bool forPlayer;
};

// Copies the mission fields once, so a handler works on fixed values. The merit weight is looked
// up from the mission kind, so this must run before ClearMission wipes it.
MissionContext Begin(uint32_t o, uint32_t roll) {
    return {o, OfficerGetMissionAmount(o), OfficerGetMissionTarget(o), MissionMeritWeight(o), roll, ServesPlayer(o)};
}

uint32_t Residence(const MissionContext& m) { return OfficerGetResidence(m.officer); }
void Result(const MissionContext& m, uint32_t v) { OfficerSetMissionResult(m.officer, v); }

// A value already at or above its ceiling leaves room 0, so a gain capped by it becomes 0 instead
// of a huge wrapped number.
uint32_t RoomBelow(uint32_t value, uint32_t ceiling) { return SubSaturated(ceiling, value); }

// Fills the table places of kinds that do nothing on their last day; the caller still clears the
// mission of an officer not serving the player.
void EmptyHandler(uint32_t, uint32_t) {}

// Kinds whose gain goes to a store of the officer's residence.
void StoreGain(const MissionContext& m, uint32_t gain, uint32_t (*add)(uint32_t, uint32_t)) {
    Result(m, gain);
    const uint32_t home = Residence(m);
    // For a man of the player the gain stays in the mission result and no store changes here. For
    // the others it goes straight into the residence, or is lost if that is not a valid holding.
    if (!m.forPlayer && HoldingIdValid(home)) add(home, gain);
}

void MissionNinjaReport(uint32_t o, uint32_t result) {
    if (ServesPlayer(o)) OfficerSetMissionResult(o, result);
}

// A fresh random score for each ronin turns the pick of the highest into a random draw. The + 1
// keeps every ronin above the 0 given to all other ranks.
uint32_t ScoreRandomRonin(uint32_t p) { return PersonGetRank(p) == RANK_RONIN ? Random(60000) + 1 : 0; }
uint32_t ScoreOne(uint32_t) { return 1; }
uint32_t ScoreRonin(uint32_t p) { return PersonGetRank(p) == RANK_RONIN ? 1 : 0; }

void MissionFindRonin(uint32_t o, uint32_t) {
    const uint32_t n = Skill(o, SKILL_NINJUTSU);
    if (ServesPlayer(o)) {
        uint32_t result = kResultNone;
        // Succeeds in 2n of 2n + 1 cases: never with ninjutsu 0, 2 in 3 with 1, 6 in 7 with 3.
        // Merit below does not depend on success.
        if (Random(2 * n + 1) < 2 * n) {
            QueryPersons(PQ_NOT_ACQUAINTED | PQ_NOT_STORY_PROTECTED | QUERY_PICK_HIGHEST, ScoreRandomRonin, nullptr);
            if (QueryPicks.persons.highest < PERSON_COUNT) result = QueryPicks.persons.highest;
        }
        OfficerSetMissionResult(o, result);
    }
    GrantMerit(o, (n + 1) * MissionMeritWeight(o) / 2, 1);
}

void MissionGradeByNinjutsu(uint32_t o, uint32_t) {
    const uint32_t n = Skill(o, SKILL_NINJUTSU);
    // Any ninjutsu at all gives grade 6; without the skill the grade is 3, 4 or 5 by chance.
    if (ServesPlayer(o)) MissionNinjaReport(o, n > 0 ? 6 : 3 + Random(3));
    GrantMerit(o, (n + 1) * MissionMeritWeight(o) / 2, 1);
}

uint32_t PickRandomSeatOfClan(uint32_t clan) {
    // HOLDING_COUNT stands for no seat, which is what the caller tests for.
    if (!ClanIdValid(clan)) return HOLDING_COUNT;
    // All seats score the same, so which one is returned rests on how the query settles ties.
    QueryHoldingsOfClan(kSeatKinds | QUERY_PICK_HIGHEST, clan, ScoreOne, nullptr);
    return QueryPicks.holdings.highest;
}

void MissionLurePeople(uint32_t o, uint32_t roll) {
    const MissionContext m = Begin(o, roll);
    const uint32_t h = PickRandomSeatOfClan(m.target);
    if (h >= HOLDING_COUNT) {
        if (!m.forPlayer) ClearMission(o);
        return;
    }
    const uint32_t elo = Skill(o, SKILL_ELOQUENCE);
    const uint32_t shown = HoldingGetSupport(h) + 1;
    uint32_t loss = 0;
    // Support + 1 falls into three bands. Above 50 people leave and support drops, from 21 to 50
    // only support drops, and at 20 or below nothing happens. With population 4000 and scheming 1,
    // 4000 * 2 / 100 = 80 people go; eloquence 2 then costs 4 to 8 support.
    if (shown > 50) {
        const uint32_t people = HoldingGetPopulation(h) * (Skill(o, SKILL_SCHEMING) + 1) / 100;
        HoldingSubPopulation(h, people);
        // The people have already left the seat, so without a valid residence they go nowhere.
        // Unlike the store missions, this move also happens for the player's men.
        if (HoldingIdValid(Residence(m))) HoldingAddPopulation(Residence(m), people);
        loss = Random(elo + 3) + 2 * elo;
    } else if (shown > 20) {
        loss = elo + 1;
    }
    HoldingSubSupport(h, loss);
    Result(m, loss);
    GrantMerit(o, loss * m.merit / 2, 1);
}

uint32_t SupplyBase(const MissionContext& m) {
    // With roll 50, arithmetic 1 and amount 100 this is (50 + 2 * 2 * 100) / 3 = 150. Rice then
    // gains 150 * 10 / 4 = 375 and funds 150 * 4 / 10 = 60. The merit formulas undo these factors,
    // so both come to one and a half times the merit weight.
    return (m.roll + 2 * (Skill(m.officer, SKILL_ARITHMETIC) + 1) * m.amount) / 3;
}

void MissionAddRice(uint32_t o, uint32_t roll) {
    const MissionContext m = Begin(o, roll);
    const uint32_t gain = SupplyBase(m) * 10 / 4;
    StoreGain(m, gain, HoldingAddArmyRice);
    GrantMerit(o, gain * m.merit * 4 / 10, m.amount);
}

void MissionAddFunds(uint32_t o, uint32_t roll) {
    const MissionContext m = Begin(o, roll);
    const uint32_t gain = SupplyBase(m) * 4 / 10;
    StoreGain(m, gain, HoldingAddWarFunds);
    GrantMerit(o, gain * m.merit, m.amount * 4 / 10);
}

// Horses, guns and cannons: (R + (ari + 2) × A) / per, merit × worth / A.
void ArmsGain(uint32_t o, uint32_t roll, uint32_t per, uint32_t worth, uint32_t (*add)(uint32_t, uint32_t)) {
    const MissionContext m = Begin(o, roll);
    // With roll 50, arithmetic 1 and amount 100 the top is 350: 4 horses at 75 each, 2 guns at
    // 120, and no cannon at 2100. The remainder is dropped, so small amounts can yield nothing.
    const uint32_t gain = (m.roll + (Skill(o, SKILL_ARITHMETIC) + 2) * m.amount) / per;
    StoreGain(m, gain, add);
    GrantMerit(o, gain * m.merit * worth, m.amount);
}
void MissionAddHorses(uint32_t o, uint32_t roll) { ArmsGain(o, roll, 75, 15, HoldingAddHorses); }
void MissionAddGuns(uint32_t o, uint32_t roll) { ArmsGain(o, roll, 120, 45, HoldingAddGuns); }
void MissionAddCannons(uint32_t o, uint32_t roll) { ArmsGain(o, roll, 2100, 700, HoldingAddCannons); }

// Kinds that raise a value of the target holding; the gain is kept as the result.
void TargetGain(const MissionContext& m, uint32_t gain, uint32_t (*add)(uint32_t, uint32_t), uint32_t worth) {
    // The holding is changed whoever the officer serves, unlike in StoreGain. Callers cap the gain
    // to the room left beforehand, since no ceiling is applied here.
    if (HoldingIdValid(m.target)) add(m.target, gain);
    Result(m, gain);
    GrantMerit(m.officer, gain * m.merit * worth, m.amount);
}

void MissionRaiseRiceYield(uint32_t o, uint32_t roll) {
    const MissionContext m = Begin(o, roll);
    const uint32_t skill =
        (Skill(o, SKILL_FORTIFICATION) + Skill(o, SKILL_ARITHMETIC)) / 2 + Skill(o, SKILL_DEVELOPMENT) + 2;
    // An invalid target gives room 0, so the gain, the result and the merit all come out 0 and the
    // getters are not called with a bad id.
    const uint32_t room =
        HoldingIdValid(m.target) ? RoomBelow(HoldingGetRiceYield(m.target), HoldingGetRiceYieldMax(m.target)) : 0;
    TargetGain(m, MinUint((m.roll + skill * m.amount) / 1140, room), HoldingAddRiceYield, 380);
}

void MissionRaiseCommerce(uint32_t o, uint32_t roll) {
    const MissionContext m = Begin(o, roll);
    const uint32_t skill =
        (Skill(o, SKILL_DEVELOPMENT) + Skill(o, SKILL_ELOQUENCE)) / 2 + Skill(o, SKILL_ARITHMETIC) + 2;
    const uint32_t room = HoldingIdValid(m.target) ? RoomBelow(HoldingGetCommerce(m.target), 250) : 0;
    TargetGain(m, MinUint((m.roll + skill * m.amount) / 3000, room), HoldingAddCommerce, 1000);
}

void MissionRaiseMine(uint32_t o, uint32_t roll) {
    const MissionContext m = Begin(o, roll);
    const uint32_t room =
        HoldingIdValid(m.target) ? RoomBelow(HoldingGetMine(m.target), HoldingGetMineMax(m.target)) : 0;
    const uint32_t gain = (m.roll + (Skill(o, SKILL_DEVELOPMENT) + 1) * m.amount * 2) / 3000;
    TargetGain(m, MinUint(gain, room), HoldingAddMine, 1000);
}

void MissionRaiseDefence(uint32_t o, uint32_t roll) {
    const MissionContext m = Begin(o, roll);
    // Leaves before the scale is read, since both the cost of a point and the ceiling depend on
    // it; the result is still set to 0.
    if (!HoldingIdValid(m.target)) return TargetGain(m, 0, HoldingAddDefence, 0);
    const uint32_t scale = HoldingGetScale(m.target);
    // Each point costs more in a larger holding. With scale 1, fortification 2, amount 500 and
    // roll 0: 3 * 500 * 2 / 3 = 1000, divided by 500, gives 2 points. The ceiling is 50 at scale 0
    // and 100 at scale 1.
    const uint32_t gain = (m.roll + (Skill(o, SKILL_FORTIFICATION) + 1) * m.amount * 2) / 3 / ((scale + 1) * 250);
    const uint32_t room = RoomBelow(HoldingGetDefence(m.target), 50 * scale + 50);
    TargetGain(m, MinUint(gain, room), HoldingAddDefence, (scale + 1) * 250);
}

void MissionRaiseSupport(uint32_t o, uint32_t roll) {
    const MissionContext m = Begin(o, roll);
    const uint32_t skill =
        2 * (Skill(o, SKILL_MARTIAL_ARTS) + Skill(o, SKILL_ELOQUENCE) + Skill(o, SKILL_ARITHMETIC)) / 3 + 2;
    // Support is compared as value + 1, as in MissionLurePeople, so the stored value stops at 98
    // here.
    const uint32_t room = HoldingIdValid(m.target) ? RoomBelow(HoldingGetSupport(m.target) + 1, 99) : 0;
    TargetGain(m, MinUint((m.roll + skill * m.amount) / 3000, room), HoldingAddSupport, 1000);
}

void MissionSurveyLand(uint32_t o, uint32_t roll) {
    const MissionContext m = Begin(o, roll);
    const uint32_t skill = 2 * (Skill(o, SKILL_DEVELOPMENT) + 2 * Skill(o, SKILL_ARITHMETIC)) / 3 + 2;
    const uint32_t room = HoldingIdValid(m.target) ? RoomBelow(HoldingGetRiceYield(m.target), 250) : 0;
    // The holding counts as surveyed even when there is no room for a gain. The ceiling used here
    // is a flat 250, not the holding's own maximum that MissionRaiseRiceYield respects.
    if (HoldingIdValid(m.target)) HoldingSetSurveyed(m.target, 1);
    TargetGain(m, MinUint((m.roll + skill * m.amount) / 570, room), HoldingAddRiceYield, 380);
}

void MissionSabotageDefence(uint32_t o, uint32_t roll) {
    const MissionContext m = Begin(o, roll);
    if (!HoldingIdValid(m.target)) return Result(m, 0);
    const uint32_t scale = HoldingGetScale(m.target);
    // Sabotage cannot push defence below 10. At scale 1 a point costs 150, so a computed 6 against
    // defence 14 is cut to 4, and the result is stored as 4 * 150 = 600 rather than as points.
    const uint32_t gain = MinUint((m.roll + (Skill(o, SKILL_NINJUTSU) + 1) * m.amount * 2) / 3 / (75 * scale + 75),
                                  SubSaturated(HoldingGetDefence(m.target), 10));
    HoldingSubDefence(m.target, gain);
    Result(m, gain * (scale + 1) * 75);
    GrantMerit(o, gain * (scale + 1) * m.merit * 75, m.amount);
}

void MissionCountHoldings(uint32_t o, uint32_t) {
    const uint32_t n = Skill(o, SKILL_NINJUTSU);
    if (ServesPlayer(o)) {
        const uint32_t g = OfficerGetMissionTarget(o);
        const uint32_t seats = ClanIdValid(g) ? ListHoldingsOfClan(kSeatKinds, g, nullptr) : 0;
        // The skill limits how much of the true figure comes through. For 4 seats the full value
        // is 24: without ninjutsu the guess of 3 to 5 is reported, while with skill 2 the guess is
        // 27 to 29 and the full 24 is given.
        const uint32_t guess = Random(3) + 12 * n + 3;
        OfficerSetMissionResult(o, MinUint(6 * seats, guess));
    }
    GrantMerit(o, (n + 1) * MissionMeritWeight(o) / 2, 1);
}

uint32_t HeadTitleLevel(uint32_t clan) {
    const uint32_t title = CourtTitleFindHighestOf(ClanGetHead(clan));
    // A result of 0 can mean no title or a title of level 0; MissionCourtStanding needs to tell
    // these apart and therefore works with level + 1.
    return CourtTitleIdValid(title) ? CourtTitleGetRankLevel(title) : 0;
}

void MissionImproveRelations(uint32_t o, uint32_t roll) {
    const MissionContext m = Begin(o, roll);
    const uint32_t c = OfficerGetClan(o);
    const uint32_t g = m.target;
    if (!ClanIdValid(c) || !ClanIdValid(g)) return Result(m, 0);
    // With title level 2, tea ceremony 1, etiquette 2, eloquence 1 and 4 seats this is (2 + 1 + 2
    // * 3) * 5 + 4 = 49. Against a clan with 6 seats and title level 1 the other side scores 11 to
    // 60, and a tie counts as success.
    const uint32_t own = (HeadTitleLevel(c) + Skill(o, SKILL_TEA_CEREMONY) +
                          2 * (Skill(o, SKILL_ETIQUETTE) + Skill(o, SKILL_ELOQUENCE))) *
                             5 +
                         ListHoldingsOfClan(kSeatKinds, c, nullptr);
    const uint32_t theirs = ListHoldingsOfClan(kSeatKinds, g, nullptr) + Random(50) + 5 * HeadTitleLevel(g);
    if (own < theirs) {
        if (m.forPlayer) Result(m, 0);
        return;
    }
    // Read in one direction only but written in both, so the two clans end with the same
    // sentiment, whatever the other direction held before. It rises by one and stops at
    // SENTIMENT_ALLIED.
    const uint32_t v = MinUint(ClanGetSentiment(g, c) + 1, SENTIMENT_ALLIED);
    ClanSetSentiment(c, g, v);
    ClanSetSentiment(g, c, v);
    Result(m, 2);
    GrantMerit(o, 2 * m.merit, 1);
}

// The score callback receives nothing but a title number, so MissionCourtStanding passes its
// limits through these two globals and must set both right before the query. A floor of 0 means
// that no title is held.
uint32_t gTitleFloor = 0;         // titles must rank above this level (+1)
uint32_t gTitleContribution = 0;  // the clan's court contribution
uint32_t ScoreGrantableTitle(uint32_t n) {
    const uint32_t level = CourtTitleGetRankLevel(n);
    // A title needs contribution of at least (level + 1) squared. With contribution 30 and a held
    // title of level 2 (floor 3), levels 3 and 4 qualify: 16 and 25 fit, while level 5 would need
    // 36.
    return level <= 13 && (level + 1) * (level + 1) <= gTitleContribution && level + 1 > gTitleFloor ? 1 : 0;
}

void MissionCourtStanding(uint32_t o, uint32_t roll) {
    const MissionContext m = Begin(o, roll);
    const uint32_t clan = OfficerGetClan(o);
    if (!ClanIdValid(clan)) return Result(m, 0);
    // With tea ceremony 2, etiquette 2, eloquence 1 and amount 200: (800 + 1600 + 500 + 200) /
    // 1000 = 3. The clan's total is held to 255.
    const uint32_t gain = MinUint((400 * Skill(o, SKILL_TEA_CEREMONY) + 800 * Skill(o, SKILL_ETIQUETTE) +
                                   500 * Skill(o, SKILL_ELOQUENCE) + m.amount) /
                                      1000,
                                  RoomBelow(ClanGetCourtContribution(clan), 255));
    ClanAddCourtContribution(clan, gain);
    const uint32_t head = ClanGetHead(clan);
    if (OfficerIdValid(head)) {
        const uint32_t held = CourtTitleFindHighestOf(head);
        gTitleFloor = CourtTitleIdValid(held) ? CourtTitleGetRankLevel(held) + 1 : 0;
        // Read after the gain was added, so today's work can already earn the title.
        gTitleContribution = ClanGetCourtContribution(clan);
        QueryAllCourtTitles(TQ_UNHELD_ONLY | QUERY_PICK_HIGHEST, ScoreGrantableTitle, nullptr);
        const uint32_t title = QueryPicks.courtTitles.highest;
        if (title < COURT_TITLE_COUNT) {
            // The head gives up his highest title before he takes the new one; otherwise he would
            // hold both.
            if (CourtTitleIdValid(held)) CourtTitleSetHolder(held, PERSON_NONE);
            CourtTitleSetHolder(title, head);
            ReportSetText(0, PersonGetFullName(head));
            ReportSetText(1, CourtTitleGetRankName(title));
            ReportSetText(2, CourtTitleGetName(title));
            ReportSetText(3, PersonGetFullName(o));
            const uint32_t message = clan != PlayerClan() ? 40 : head == kPlayer ? 61 : 62;
            ReportSay(SPEAKER_NINJA, message);
        }
    }
    Result(m, gain);
    GrantMerit(o, gain * m.merit * 1000, m.amount);
}

// Joins the player's clan as his man.
void JoinPlayerClan(uint32_t p, uint32_t factionLeader) {
    // Residence, rank, merit and stipend are left alone; a caller that wants them changed sets
    // them itself.
    OfficerSetClan(p, PlayerClan());
    OfficerSetSuperior(p, kPlayer);
    OfficerSetFactionLeader(p, factionLeader);
    OfficerSetLoyalty(p, 49);
    PersonSetAcquainted(p, 1);
}

// A result of 0 is success, so the chance is 1 in 11 - charm: 1 in 10 with charm 1, certain with
// charm 10. Charm must stay at 10 or below for the subtraction to hold.
uint32_t CharmRoll(uint32_t o) { return Random(11 - OfficerGetCharm(o)); }

void MissionRecruitRonin(uint32_t o, uint32_t) {
    if (!ServesPlayer(o)) return;
    QueryAllOfficers(
        PQ_NOT_EVENT_HELD | PQ_NOT_STORY_PROTECTED | PQ_NOT_IN_ARMY | PQ_NOT_ON_MISSION | QUERY_PICK_HIGHEST,
        ScoreRonin, nullptr);
    const uint32_t recruit = QueryPicks.officers.highest;
    // Finding no ronin and failing the charm roll end alike. The roll is drawn only when there is
    // a candidate, as the second test is skipped otherwise.
    if (recruit >= OFFICER_COUNT || CharmRoll(o) != 0) {
        OfficerSetMissionResult(o, kResultNone);
        return;
    }
    ReportSetText(0, PersonGetFullName(o));
    ReportSetText(1, PersonGetFullName(recruit));
    OfficerSetMissionResult(o, recruit);
    JoinPlayerClan(recruit, kPlayer);
    OfficerSetResidence(recruit, OfficerGetResidence(kPlayer));
    PersonSetRank(recruit, RANK_FOOT_CAPTAIN);
    OfficerSetMerit(recruit, 500);
    OfficerSetStipend(recruit, 5);
}

bool CanBeWonOver(uint32_t g) {
    if (!OfficerIdValid(g)) return false;
    const uint32_t rank = PersonGetRank(g);
    if (rank != RANK_CASTLE_LORD && rank != RANK_PROVINCE_LORD) return false;
    // A lord with righteousness 3 can never be won over, however high the charm. Lords tied up by
    // events, story, army or a mission are passed over too.
    return OfficerGetClan(g) != PlayerClan() && OfficerGetRighteousness(g) != 3 && !PersonIsEventHeld(g) &&
           !PersonIsStoryProtected(g) && !PersonIsInArmy(g) && !PersonIsOnMission(g);
}

uint32_t WonOverFactionLeader(uint32_t p) {
    // While the player is not a daimyo, newcomers join his own faction. Once he is, they follow
    // officer 1 or 33 according to their preferred gift.
    if (PersonGetRank(kPlayer) != RANK_DAIMYO) return kPlayer;
    return OfficerGetPreferredGift(p) != 0 ? 1 : 33;
}

void MissionWinOverLord(uint32_t o, uint32_t) {
    if (!ServesPlayer(o)) return;
    const uint32_t g = OfficerGetMissionTarget(o);
    if (!CanBeWonOver(g) || CharmRoll(o) != 0) {
        OfficerSetMissionResult(o, kResultNone);
        return;
    }
    const uint32_t home = OfficerGetResidence(g);
    ReportSetText(0, PersonGetFullName(o));
    ReportSetText(1, HoldingIdValid(home) ? HoldingGetLabel(home, 1) : "");
    ReportSetText(2, PersonGetFullName(g));
    ReportSay(SPEAKER_NINJA, 89);
    OfficerSetMissionResult(o, 5);
    JoinPlayerClan(g, WonOverFactionLeader(g));
    OfficerSetMerit(g, 8000);
    // Those who serve the won lord come over with him. They keep him as superior and change only
    // clan, faction leader and loyalty; the faction leader is worked out for each man separately.
    for (uint32_t m = 0; m < OFFICER_COUNT; ++m) {
        if (m == g || OfficerGetSuperior(m) != g) continue;
        OfficerSetClan(m, PlayerClan());
        OfficerSetFactionLeader(m, WonOverFactionLeader(m));
        OfficerSetLoyalty(m, 49);
    }
    auto passOver = [](uint32_t h) {
        HoldingSetOwnerClan(h, PlayerClan());
        HoldingSetFullyKnown(h);
    };
    // The residence is handled first and then skipped in the loop. Holdings are found by their
    // lord, and towns keep their owner clan even when he is their lord.
    if (HoldingIdValid(home) && HoldingGetLord(home) == g && HoldingGetKind(home) != HOLDING_TOWN) passOver(home);
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
        if (h != home && HoldingGetLord(h) == g && HoldingGetKind(h) != HOLDING_TOWN) passOver(h);
}

void MissionRecruitSoldiers(uint32_t o, uint32_t roll) {
    const MissionContext m = Begin(o, roll);
    // With roll 50, eloquence 1 and amount 100: (50 + 400) / 30 = 15 soldiers.
    const uint32_t gain = (m.roll + (Skill(o, SKILL_ELOQUENCE) + 1) * m.amount * 2) / 30;
    StoreGain(m, gain, HoldingAddSoldiers);
    GrantMerit(o, gain * m.merit, m.amount / 10);
}

void MissionTrainSoldiers(uint32_t o, uint32_t roll) {
    const MissionContext m = Begin(o, roll);
    if (!HoldingIdValid(m.target)) return Result(m, 0);
    const uint32_t soldiers = HoldingGetSoldiers(m.target);
    const uint32_t skill = (Skill(o, SKILL_TACTICS) + Skill(o, SKILL_SCHEMING) + Skill(o, SKILL_MUSKETRY) +
                            Skill(o, SKILL_HORSEMANSHIP) + 2 * Skill(o, SKILL_MARTIAL_ARTS)) /
                               3 +
                           2;
    // A larger garrison learns more slowly, and the + 1 avoids dividing by zero when it is empty.
    // With skill 6, amount 500, roll 0 and 999 soldiers: 3000 * 40 / 3 / 1000 = 40. Training is
    // held to 99, and merit multiplies the soldiers back in.
    const uint32_t gain =
        MinUint((m.roll + skill * m.amount) * 40 / 3 / (soldiers + 1), RoomBelow(HoldingGetTraining(m.target), 99));
    HoldingAddTraining(m.target, gain);
    Result(m, gain);
    GrantMerit(o, (soldiers + 1) * m.merit * gain / 40, m.amount);
}

// ---- factions ----------------------------------------------------------------

uint32_t RankSquared(uint32_t o) { return PersonGetRank(o) * PersonGetRank(o); }

// Whether anything was picked is told by the id, not the score: some searches look for the lowest
// score, where the starting 0 would beat every candidate.
struct Pick {
    uint32_t id = OFFICER_NONE;
    uint32_t score = 0;
};

}  // namespace

// The position is the mission kind, so MissionFindRonin must stay at 3 and MissionWinOverLord at
// 33. Moving an entry gives its effect to another kind.
const MissionHandler MissionDailyHandlers[MISSION_HANDLER_COUNT] = {
    EmptyHandler,           EmptyHandler,
    EmptyHandler,           MissionFindRonin,
    MissionGradeByNinjutsu, MissionLurePeople,
    EmptyHandler,           MissionAddRice,
    MissionAddFunds,        MissionAddHorses,
    MissionAddGuns,         MissionAddCannons,
    MissionRaiseRiceYield,  MissionRaiseCommerce,
    MissionRaiseMine,       MissionRaiseDefence,
    EmptyHandler,           MissionRaiseSupport,
    MissionSurveyLand,      MissionSabotageDefence,
    MissionCountHoldings,   MissionImproveRelations,
    EmptyHandler,           EmptyHandler,
    MissionCourtStanding,   MissionRecruitRonin,
    MissionRecruitSoldiers, MissionTrainSoldiers,
    EmptyHandler,           EmptyHandler,
    EmptyHandler,           EmptyHandler,
    EmptyHandler,           MissionWinOverLord,
    EmptyHandler,           EmptyHandler,
    EmptyHandler,           EmptyHandler,
    EmptyHandler,           EmptyHandler,
};

// Indexed by trait, trait value 0 to 2, and leaning 0 to 3. WeightedLeaning adds one row from each
// trait: temper 0, boldness 2 and outlook 0 give 27, 19, 3 and 3, which strongly favours leaning
// 0.
const uint8_t OpinionWeights[3][3][4] = {
    {{9, 5, 1, 1}, {5, 5, 5, 5}, {1, 5, 1, 9}},  // temper
    {{1, 5, 9, 9}, {5, 5, 5, 5}, {9, 5, 1, 1}},  // boldness
    {{9, 9, 1, 1}, {5, 5, 5, 5}, {1, 1, 5, 9}},  // outlook
};

uint32_t MissionMeritWeight(uint32_t o) { return 15 * MissionKindGetMeritWeight(OfficerGetMissionKind(o)); }

void ClearMission(uint32_t o) {
    PersonSetOnMission(o, 0);
    PersonSetWorkDone(o, 0);
    OfficerSetMissionKind(o, kNoMissionKind);
    // Cleared to 255 rather than 0, because 0 is a real id: clan 0 is read in
    // OpinionsQuarterlyStep.
    OfficerSetMissionTarget(o, 255);
    OfficerSetMissionAmount(o, 0);
    OfficerSetMissionResult(o, 0);
    OfficerSetMissionDaysLeft(o, 0);
    if (o != kPlayer) return;
    PlayerStateSetMissionValue(0, 0);
    PlayerStateSetMissionValue(1, 0);
    PlayerStateClearHoldingWorked();
}

void IllnessDailyStep() {
    uint32_t illInClan = 0;
    const uint32_t playerClan = PlayerClan();
    for (uint32_t o = kPlayer + 1; o < OFFICER_COUNT; ++o) {
        if (!PersonIsIll(o) || !PersonIsInWorld(o)) continue;
        // Treatment cures for certain on the next daily pass and is used up by it. Without it, the
        // chance to recover falls as the death year comes near.
        if (PersonIsTreated(o)) {
            PersonSetTreated(o, 0);
            PersonSetIll(o, 0);
            continue;
        }
        if (RandomChance(ByDeathYear(o, 1, 5, 20))) {
            PersonSetIll(o, 0);
            continue;
        }
        if (ClanIdValid(playerClan) && OfficerGetClan(o) == playerClan) ++illInClan;
    }
    // Only those of the player's clan still ill after the recoveries above are counted, yet
    // reaching the limit stops new illness for everyone, in any clan.
    if (illInClan > kMostIllInClan) return;
    uint16_t candidates[OFFICER_COUNT + 1];
    uint32_t count = 0;
    // Runs after the recoveries, so an officer cured today can be drawn again. One candidate at
    // most falls ill per day, and those close to death are the likeliest to do so once drawn.
    for (uint32_t o = kPlayer + 1; o < OFFICER_COUNT; ++o)
        if (!PersonIsIll(o) && !PersonIsInArmy(o) && !PersonIsOnMission(o) && !PersonIsEventHeld(o) &&
            PersonIsInWorld(o) && GameStateGetHost() != o)
            candidates[count++] = uint16_t(o);
    if (count == 0) return;
    const uint32_t o = candidates[Random(count)];
    if (RandomChance(ByDeathYear(o, 90, 50, 20))) PersonSetIll(o, 1);
}

void MissionsDailyStep() {
    for (uint32_t o = kPlayer + 1; o < OFFICER_COUNT; ++o) {
        if (!OfficerHasMission(o) || !PersonIsInWorld(o)) continue;
        const bool forPlayer = ServesPlayer(o);
        if (!forPlayer && OfficerGetMissionResult(o) == kResultNone) {
            ClearMission(o);
            continue;
        }
        // The handler runs on the last day only. The days left are read here but not lowered.
        if (OfficerGetMissionDaysLeft(o) != 1) continue;
        // Drawn before the dispatch for every kind, even one with an empty handler, so skipping it
        // there would shift all later random numbers.
        const uint32_t roll = Random(OfficerGetMissionAmount(o));
        MissionDailyHandlers[OfficerGetMissionKind(o)](o, roll);
        // Must follow the handler, which reads kind, target and amount. The player's men keep
        // theirs, so that the result stays on the officer.
        if (!forPlayer) ClearMission(o);
    }
}

void AssignFactionLeader(uint32_t q, const uint16_t* leaders, uint32_t count) {
    if (count == 0) return;
    uint32_t choice = OFFICER_NONE;
    const uint32_t affinity = OfficerGetAffinity(q);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t l = leaders[i];
        if (l == kPlayer || OfficerGetAffinity(l) != affinity) continue;
        // The first leader of like affinity is taken and each later one replaces him half the
        // time, so later ones are favoured: three matches end with chances of 25, 25 and 50
        // percent.
        if (choice == OFFICER_NONE || RandomChance(50)) choice = l;
    }
    if (choice == OFFICER_NONE) {
        // Draws from all but the last leader and lets the last stand in for the player. With
        // leaders 0, 5 and 9, a draw of 0 becomes 9 and a draw of 1 gives 5, so both are equally
        // likely.
        choice = leaders[Random(count - 1)];
        if (choice == kPlayer) choice = leaders[count - 1];
    }
    OfficerSetFactionLeader(q, choice);
}

void IntimacyDecayStep() {
    const uint32_t day = GameStateGetDay();
    // Each officer is reached on one day in thirty: day 4 handles 4, 34, 64 and so on.
    for (uint32_t o = day; o < OFFICER_COUNT; o += 30) {
        if (o == kPlayer || !PersonIsInWorld(o)) continue;
        const uint32_t f = OfficerGetAffinity(o);
        const uint32_t intimacy = PersonGetIntimacy(o);
        // Higher affinity means slower decay and a higher floor. With affinity 1 this is 4: at
        // intimacy 50 the loss is 0 to 9, at 95 it is 0 to 4, and at 20 or below nothing is lost.
        // With affinity 3 and intimacy 90 or more the loss is always 0.
        uint32_t c = (3 - MinUint(f, 3)) * (3 - MinUint(f, 3));
        if (intimacy < 90) {
            if (intimacy <= 10 * f + 10) continue;
            c = 2 * c + 2;
        } else {
            c = c + 1;
        }
        PersonSubIntimacy(o, Random(c));
    }
}

namespace {

// The player's faction and the clan's leaders, and who moves between them.
void FactionShift() {
    const uint32_t clan = PlayerClan();
    if (!ClanIdValid(clan)) return;
    uint16_t leaders[OFFICER_COUNT];
    uint32_t count = 0;
    Pick leaver, joiner;
    uint32_t playerWeight = RankSquared(kPlayer);
    uint32_t clanWeight = 0;
    for (uint32_t o = 0; o < OFFICER_COUNT; ++o) {
        if (OfficerGetClan(o) != clan || !PersonIsInWorld(o)) continue;
        if (PersonGetRank(o) != RANK_DAIMYO) clanWeight += RankSquared(o);
        const uint32_t leader = OfficerGetFactionLeader(o);
        if (!OfficerIdValid(leader)) {
            // A member without a faction leader leads a faction himself. Only ranks 1 to 7 are
            // listed as choices for AssignFactionLeader, so a daimyo is not among them.
            if (HasRank1To7(o)) leaders[count++] = uint16_t(o);
            continue;
        }
        if (o == kPlayer) continue;
        const uint32_t intimacy = PersonGetIntimacy(o);
        const uint32_t righteous = 10 * OfficerGetRighteousness(o);
        if (leader == kPlayer) playerWeight += RankSquared(o);
        // Men serving the player directly add to his weight but never change faction.
        if (ServesPlayer(o)) continue;
        if (leader == kPlayer && intimacy + righteous <= 40) {
            // With righteousness 2 and intimacy 15 the score is 41 - 20 - 15 = 6. The lowest score
            // is kept, meaning the one whose sum lies nearest to 40. The test above keeps the
            // subtraction at 1 or more.
            const uint32_t score = 41 - righteous - intimacy;
            if (leaver.id == OFFICER_NONE || score < leaver.score) leaver = {o, score};
        } else if (leader != kPlayer && intimacy >= righteous + 50) {
            const uint32_t score = intimacy - righteous - 49;
            if (joiner.id == OFFICER_NONE || score > joiner.score) joiner = {o, score};
        }
    }
    if (leaver.id != OFFICER_NONE) {
        AssignFactionLeader(leaver.id, leaders, count);
        // When the player is the only leader, the leaver can end up with him again, so his weight
        // is taken off only if he really went.
        if (OfficerGetFactionLeader(leaver.id) != kPlayer) playerWeight -= RankSquared(leaver.id);
    }
    if (joiner.id == OFFICER_NONE || clanWeight == 0) return;
    // Up to half of the clan's weight, the joiner simply comes in. Beyond that he needs a place:
    // the follower with the least intimacy is sent away for him, and only if he is less close than
    // the joiner.
    if (playerWeight * 100 / clanWeight <= 50) {
        OfficerSetFactionLeader(joiner.id, kPlayer);
        return;
    }
    Pick least;
    for (uint32_t o = 1; o < OFFICER_COUNT; ++o) {
        if (OfficerGetClan(o) != clan || !PersonIsInWorld(o)) continue;
        if (OfficerGetFactionLeader(o) != kPlayer || ServesPlayer(o)) continue;
        const uint32_t score = PersonGetIntimacy(o) + 1;
        if (least.id == OFFICER_NONE || score < least.score) least = {o, score};
    }
    if (least.id == OFFICER_NONE || PersonGetIntimacy(least.id) >= PersonGetIntimacy(joiner.id)) return;
    OfficerSetFactionLeader(joiner.id, kPlayer);
    AssignFactionLeader(least.id, leaders, count);
}

uint32_t OneOrThree() { return Random(2) * 2 + 1; }
uint32_t AnyLeaning() {
    // Gives leaning 0 in 5 of 8 cases and 1, 2 or 3 in 1 of 8 each. Both draws are always made.
    const uint32_t a = Random(2);
    return a * Random(4);
}

uint32_t WeightedLeaning(uint32_t o, bool onlyOneOrThree) {
    const uint32_t traits[3] = {OfficerGetTemper(o), OfficerGetBoldness(o), OfficerGetIdealism(o)};
    uint32_t w[4];
    for (uint32_t i = 0; i < 4; ++i) {
        uint32_t sum = 0;
        for (uint32_t t = 0; t < 3; ++t) sum += OpinionWeights[t][MinUint(traits[t], 2)][i];
        w[i] = Random(sum);
    }
    // A tie goes to 1 here; in the full comparison below it goes to the lowest leaning.
    if (onlyOneOrThree) return w[1] < w[3] ? 3 : 1;
    uint32_t best = 0;
    for (uint32_t i = 1; i < 4; ++i)
        if (w[i] > w[best]) best = i;
    return best;
}

bool IsCalmStrategy(uint32_t s) {
    return s == CLAN_GUARD_TERRITORY || s == CLAN_GUARD_PROVINCE || s == CLAN_GUARD_REGION;
}

}  // namespace

void OpinionsQuarterlyStep() {
    if (GameStateGetDay() != 5 || GameStateGetMonth() % 3 != 0) return;
    const uint32_t s = OfficerGetSuperior(kPlayer);
    if (!OfficerIdValid(s) || !GameStateHasFactions()) return;
    const uint32_t sRank = PersonGetRank(s);
    // Decides whose situation sets the opinions: the clan's strategy when the superior is alive
    // and of fitting rank and the player is no daimyo, otherwise the superior's own mission.
    const bool byClan =
        !PersonIsDead(s) && (sRank <= RANK_ELDER || sRank == RANK_DAIMYO) && PersonGetRank(kPlayer) != RANK_DAIMYO;
    const uint32_t mission = OfficerGetMissionKind(s);
    const bool sMissionOpen = OfficerHasMission(s) && mission != ORDER_STAND_BY;
    auto strategyOf = [](uint32_t o) {
        const uint32_t c = OfficerGetClan(o);
        return ClanIdValid(c) ? ClanGetStrategy(c) : CLAN_DEVELOP_TERRITORY;
    };
    if (byClan) {
        const uint32_t strategy = strategyOf(s);
        PersonSetPolicyLeaning(s, strategy == CLAN_DEVELOP_TERRITORY ? 3
                                  : IsCalmStrategy(strategy)         ? OneOrThree()
                                                                     : AnyLeaning());
    } else {
        PersonSetPolicyLeaning(s, sMissionOpen ? AnyLeaning() : OneOrThree());
    }
    uint16_t members[OFFICER_COUNT];
    uint32_t count = 0;
    const uint32_t clan = PlayerClan();
    for (uint32_t o = 0; o < OFFICER_COUNT; ++o) {
        if (!PersonIsInWorld(o) || !HasRank1To7(o)) continue;
        // By clan, these are the clan members who follow no faction leader; otherwise, all who
        // share the player's superior. The player himself can be among them.
        if (byClan ? (ClanIdValid(clan) && OfficerGetClan(o) == clan && !HasFactionLeader(o))
                   : OfficerGetSuperior(o) == s)
            members[count++] = uint16_t(o);
    }
    const uint32_t clanZeroStrategy = ClanGetStrategy(0);
    if (GameStateIsHistoricalMode() && GameStateGetChapter() == 3 && clanZeroStrategy >= CLAN_ATTACK_HOLDING &&
        clanZeroStrategy <= CLAN_UNIFY_PROVINCE) {
        const uint32_t r = Random(100);
        // One shared roll sways everyone: below 20 all lean to 0, from 20 to 24 all lean to 2, and
        // from 25 on each member decides for himself below.
        if (r < 25) {
            for (uint32_t i = 0; i < count; ++i) PersonSetPolicyLeaning(members[i], r < 20 ? 0 : 2);
            return;
        }
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t h = members[i];
        uint32_t leaning;
        if (byClan) {
            // Every member draws his four weights, even where the strategy decides.
            const uint32_t strategy = strategyOf(h);
            leaning = WeightedLeaning(h, IsCalmStrategy(strategy));
            if (strategy == CLAN_DEVELOP_TERRITORY) leaning = 3;
        } else {
            leaning = WeightedLeaning(h, !sMissionOpen);
        }
        PersonSetPolicyLeaning(h, leaning);
    }
}

void FactionsDailyStep() {
    OpinionsQuarterlyStep();
    if (GameStateGetDay() == 0) {
        for (uint32_t p = 0; p < PERSON_COUNT; ++p) {
            PersonSetGiftGiven(p, 0);
            PersonSetTeaPartyHeld(p, 0);
        }
    }
    IntimacyDecayStep();
    // Factions shift only while the player follows nobody, that is, while he can lead a faction
    // himself.
    if (GameStateHasFactions() && !HasFactionLeader(kPlayer)) FactionShift();
}

void QuarterlyMeritStep() {
    if (GameStateGetMonth() % 3 != 2) return;
    const uint32_t clan = PlayerClan();
    for (uint32_t o = GameStateGetDay(); o < OFFICER_COUNT; o += 30) {
        if (o == kPlayer || !PersonIsInWorld(o) || !HasRank1To7(o)) continue;
        if (ClanIdValid(clan) && OfficerGetClan(o) == clan) continue;
        // Comes to each officer once in months 2, 5, 8 and 11, since the loop strides by 30 from
        // the day. Rank 4 gains 0 to 36; the player's clan is left out.
        OfficerAddMerit(o, PersonGetRank(o) * Random(10));
    }
}

void PersonsDailyStep() {
    // Runs before the missions, and officers on a mission cannot fall ill, so a man whose mission
    // is cleared today can be drawn from tomorrow at the earliest.
    IllnessDailyStep();
    MissionsDailyStep();
    FactionsDailyStep();
    QuarterlyMeritStep();
}
