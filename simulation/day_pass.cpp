/*
 * Moves the game world through one day. RunDayPass runs the armies' step, the day end, the day
 * begin and the world step in that order, comparing the scene with the one it started in after
 * each. The day end advances the date and the counters first, so the reminders, weather, drifts,
 * prices and health of the day begin work on the new date. Nothing is kept here between calls: all
 * state sits behind the world getters and setters, and the order of the calls carries the logic.
 */
#include "simulation/day_pass.h"

#include "engine/random.h"
#include "simulation/army_orders.h"
#include "simulation/clan_turn.h"
#include "simulation/endings.h"
#include "simulation/events.h"
#include "simulation/monthly_pass.h"
#include "simulation/persons_step.h"
#include "simulation/world_reports.h"
#include "world/army.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/province.h"
#include "world/queries.h"

namespace {

constexpr uint32_t kPlayer = 0;
constexpr uint32_t kPlayerArmy = 0;
constexpr uint32_t kLastYearIndex = 38;
constexpr uint32_t kNewYearWarningFrom = 35;
constexpr uint32_t kTriggerDayBegin = 20;
constexpr uint32_t kTriggerDayEnd = 21;
constexpr uint32_t kDutyCountdownMax = 250;

// Common messages of the day.
constexpr uint32_t kMsgNewYearNearEnd = 70;
constexpr uint32_t kMsgArmyMarchesOnHolding = 9;
constexpr uint32_t kMsgFallIll = 10;
constexpr uint32_t kMsgFallIllNarration = 11;
constexpr uint32_t kMsgDutyDue = 4;
constexpr uint32_t kMsgDutyFiveDays = 0;
constexpr uint32_t kMsgDutyMovedForMission = 54;

// The range test needs the rank constants to stay in order from foot captain up to elder; both
// ends count.
bool PlayerIsDutyRank() {
    const uint32_t rank = PersonGetRank(kPlayer);
    return rank >= RANK_FOOT_CAPTAIN && rank <= RANK_ELDER;
}

bool PlayerInArmy() { return PersonIsInArmy(kPlayer) != 0; }

void SayPlayerName(uint32_t message) {
    ReportSetText(0, PlayerStateGetFullName());
    ReportSay(SPEAKER_NINJA, message);
}

// Mission reminders by the days left: 31, 16, 6 and (once) 0.
struct Reminder {
    uint32_t days;
    uint32_t message;
};
constexpr Reminder kMissionReminders[] = {{31, 5}, {16, 6}, {6, 7}};
constexpr uint32_t kMissionDueMessage = 8;
// Duty reminders while the player has no mission.
constexpr Reminder kDutyReminders[] = {{35, 1}, {20, 2}, {10, 3}};

// The three early reminders have no flag. They match an exact number of days left, so they stay
// single only while this runs once for each lowering of the count.
void MissionReminder() {
    if (!PersonIsOnMission(kPlayer) || PlayerInArmy()) return;
    const uint32_t days = OfficerGetMissionDaysLeft(kPlayer);
    for (const Reminder& r : kMissionReminders)
        if (days == r.days) SayPlayerName(r.message);
    // The count can stand at 0 for several days, so this message needs the flag that DayReminders
    // clears once the count is above 0.
    if (days == 0 && !GameStateIsMissionReminded()) {
        SayPlayerName(kMissionDueMessage);
        GameStateSetMissionReminded(1);
    }
}

// With the army, the player hears nothing, and a duty 5 or fewer days off moves to the next
// quarter. On a mission the early reminders are dropped, and the fifth day decides whether the
// duty is moved.
void DutyReminder() {
    if (!PlayerIsDutyRank()) return;
    const uint32_t countdown = GameStateGetDutyCountdown();
    if (PlayerInArmy()) {
        if (countdown <= 5) GameStateSetDutyToNextQuarter();
        return;
    }
    const bool onMission = PersonIsOnMission(kPlayer) != 0;
    if (!onMission)
        for (const Reminder& r : kDutyReminders)
            if (countdown == r.days) SayPlayerName(r.message);
    if (countdown == 5) {
        // A mission with no days left does not move the duty; the player then gets the ordinary
        // five-day message.
        if (onMission && OfficerGetMissionDaysLeft(kPlayer) != 0) {
            SayPlayerName(kMsgDutyMovedForMission);
            GameStateSetDutyToNextQuarter();
        } else {
            SayPlayerName(kMsgDutyFiveDays);
        }
    } else if (countdown == 0 && !GameStateIsDutyReminded()) {
        SayPlayerName(kMsgDutyDue);
        GameStateSetDutyReminded(1);
    }
}

// Pulls morale towards 50 with uneven steps: 51 falls to 49, then climbs to 50 and rests there.
void HoldingDrift(uint32_t h) {
    HoldingSubFatigue(h, 5);
    const uint32_t morale = HoldingGetMorale(h);
    if (morale > 50)
        HoldingSubMorale(h, 2);
    else if (morale < 50)
        HoldingAddMorale(h, 1);
}

// Rice decides the direction. With rice, fatigue falls and morale settles at 50 (49 goes to 51,
// then 50); without it, fatigue grows and morale drops from whatever level it has.
void ArmyDrift(uint32_t a) {
    if (ArmyGetRice(a) != 0) {
        ArmySubFatigue(a, 1);
        const uint32_t morale = ArmyGetMorale(a);
        if (morale > 50)
            ArmySubMorale(a, 1);
        else if (morale < 50)
            ArmyAddMorale(a, 2);
        // Daily rice is half a percent of the troops, rounded down: 3000 troops eat 15, fewer than
        // 200 eat nothing. Multiplying first keeps the fraction from being lost.
        ArmySubRice(a, ArmyGetTroops(a) * 50 / 10000);
    } else {
        ArmyAddFatigue(a, 1);
        ArmySubMorale(a, 2);
    }
}

}  // namespace

// In the first row a roll of 39 gives weather 0, 40 gives 1 and 90 gives 2. Only the last season
// has third thresholds below 100, so with rolls under 100 weather 3 comes up only there.
const uint8_t WeatherTable[4][4][4] = {
    {{40, 90, 100, 100}, {30, 80, 100, 100}, {10, 70, 100, 100}, {10, 70, 100, 100}},
    {{20, 90, 100, 100}, {30, 70, 100, 100}, {10, 30, 100, 100}, {10, 30, 100, 100}},
    {{20, 80, 100, 100}, {40, 60, 100, 100}, {20, 80, 100, 100}, {20, 80, 100, 100}},
    {{40, 80, 90, 100}, {30, 60, 80, 100}, {10, 60, 80, 100}, {10, 60, 80, 100}},
};

// Months count from 0, so 11, 0 and 1 are the turn of the year.
uint32_t WeatherSeason(uint32_t month) {
    if (month == 5) return 1;
    if (month == 6 || month == 7) return 2;
    if (month == 11 || month <= 1) return 3;
    return 0;
}

void WeatherStep() {
    const uint32_t r = Random(100);
    const uint8_t* row = WeatherTable[WeatherSeason(GameStateGetMonth())][GameStateGetWeather() & 3];
    // The search stops at 3 by itself, so the last column is never read.
    uint32_t next = 0;
    while (next < 3 && r >= row[next]) ++next;
    GameStateSetWeather(next);
}

// The flags are cleared before the reminders run, so a new mission or duty gets its own due
// message later.
void DayReminders() {
    if (GameStateGetDutyCountdown() != 0) GameStateSetDutyReminded(0);
    if (OfficerGetMissionDaysLeft(kPlayer) != 0) GameStateSetMissionReminded(0);
    MissionReminder();
    DutyReminder();
}

void HoldingsArmiesDailyDrift() {
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
        if (HoldingIsHeld(h) && !HoldingIsInBattle(h)) HoldingDrift(h);
    for (uint32_t a = 0; a < ARMY_COUNT; ++a)
        if (ArmyIsActive(a) && ArmyGetPhase(a) == 0) ArmyDrift(a);
}

// The trade mark is cleared with the roll, so a province gets one new price however many trades
// marked it, and untouched provinces keep theirs.
void DailyRicePriceRoll() {
    for (uint32_t p = 0; p < PROVINCE_COUNT; ++p) {
        if (!ProvinceIsRiceTraded(p)) continue;
        ProvinceSetRiceTraded(p, 0);
        ProvinceRollRicePrice(p);
    }
}

// Only for a player ranked above elder. The search starts behind the player's own army, and the
// mark set after the message keeps a march from being announced again the next day.
void ReportArmiesOnPlayerHoldings() {
    if (PersonGetRank(kPlayer) <= RANK_ELDER) return;
    const uint32_t playerClan = OfficerGetClan(kPlayer);
    for (uint32_t a = kPlayerArmy + 1; a < ARMY_COUNT; ++a) {
        if (ArmyGetOrderKind(a) != ARMY_ORDER_ATTACK_HOLDING || ArmyIsArrivalReported(a)) continue;
        const uint32_t target = ArmyGetTargetHolding(a);
        if (!HoldingIdValid(target) || HoldingGetLord(target) != kPlayer) continue;
        if (ArmyGetClan(a) == playerClan) continue;
        ReportSetText(0, ClanGetName(ArmyGetClan(a)));
        ReportSetText(1, HoldingGetLabel(target, 1));
        ReportSay(SPEAKER_NINJA, kMsgArmyMarchesOnHolding);
        ArmySetArrivalReported(a, 1);
    }
}

// The place decides, not the scene, because the scene may be a day step at this point. Away from
// the inn, residence, castle and battle, health falls by 1 unless the player's army is active with
// troops.
void PlayerHealthStep() {
    switch (GameStateGetPlace()) {
    case SCENE_INN:
        PlayerStateAddHealth(4);
        break;
    case SCENE_OWN_RESIDENCE:
    case SCENE_CASTLE:
        PlayerStateAddHealth(6);
        break;
    case SCENE_BATTLE:
        break;
    default: {
        if (ArmyIsActive(kPlayerArmy) && ArmyHasTroops(kPlayerArmy)) break;
        const uint32_t health = PlayerStateSubHealth(1);
        // The roll is bounded by health, so the risk grows as health falls: 5 values of 49 hit at
        // health 49, 5 of 10 at health 10.
        if (health <= 49 && Random(health) <= 4 && !PersonIsIll(kPlayer) && !PlayerInArmy()) {
            PersonSetIll(kPlayer, 1);
            ReportSay(kPlayer, kMsgFallIll);
            ReportSay(SPEAKER_NARRATION, kMsgFallIllNarration);
        }
        break;
    }
    }
    // Illness starts at 49 or less but ends only at 150, so a small recovery does not cure it.
    if (PersonIsIll(kPlayer) && PlayerStateGetHealth() >= 150) PersonSetIll(kPlayer, 0);
    PersonSetTreated(kPlayer, 0);
}

void DayEndAdvance() {
    for (uint32_t a = 0; a < ARMY_COUNT; ++a) {
        if (!ArmyIsActive(a)) continue;
        if (ArmyGetOrderKind(a) == ARMY_ORDER_DISBAND) ArmyDisband(a);
        ArmySetEngagement(a, 0);
        ArmySetDayAction(a, 0);
    }
    for (uint32_t o = 0; o < OFFICER_COUNT; ++o)
        if (PersonIsOnMission(o) && PersonIsInWorld(o)) OfficerSubMissionDaysLeft(o);
    const uint32_t countdown = GameStateGetDutyCountdown();
    // The lower bound keeps a countdown of 0 from being lowered further; values above the maximum
    // stand still.
    if (PlayerIsDutyRank() && countdown >= 1 && countdown <= kDutyCountdownMax) {
        GameStateSubDutyCountdown();
        GameStateSetDutyReminded(0);
    }
    GameStateSubWorkDaysLeft();
    GameStateAddEventDays(1);
    // A result of 0 is taken as a wrap, so the month moves only when the day wraps, and the year
    // only when both do.
    if (GameStateAddDay() == 0 && GameStateAddMonth() == 0) GameStateAddYear();
}

void SceneDayEnd() {
    const uint32_t scene = GameStateGetScene();
    RunEvents(kTriggerDayEnd);
    // An event that switched the scene holds the date back; the time limit below is checked either
    // way.
    if (GameStateGetScene() == scene) DayEndAdvance();
    if (GameStateGetYearIndex() >= kLastYearIndex && GameStateGetPlace() != SCENE_BATTLE) {
        TimeLimitEnding();
    } else if (!PlayerInArmy() && GameStateGetYearIndex() >= kNewYearWarningFrom && GameStateGetMonth() == 0 &&
               GameStateGetDay() == 0) {
        ReportSay(kPlayer, kMsgNewYearNearEnd);
    }
}

void SceneDayBegin() {
    const uint32_t scene = GameStateGetScene();
    RunEvents(kTriggerDayBegin);
    if (GameStateGetScene() != scene) return;
    DayReminders();
    WeatherStep();
    HoldingsArmiesDailyDrift();
    DailyRicePriceRoll();
    ReportArmiesOnPlayerHoldings();
    PlayerHealthStep();
    if (GameStateGetDay() == 0) MonthlyWorldPass();
}

void SceneWorldStep() {
    ClanDailyTurn();
    PersonsDailyStep();
    // Entered as a scene of its own, the world step raises no event that could
    // leave it: one step, then back to the place.
    if (GameStateGetScene() == SCENE_WORLD_STEP) GameStateSetScene(GameStateGetPlace());
}

uint32_t RunDayPass() {
    const uint32_t scene = GameStateGetScene();
    ArmiesDailyStep();
    if (GameStateGetScene() != scene) return 0;
    SceneDayEnd();
    if (GameStateGetScene() != scene) return 0;
    SceneDayBegin();
    if (GameStateGetScene() != scene) return 0;
    SceneWorldStep();
    return GameStateGetScene() == scene;
}
