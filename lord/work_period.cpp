/*
 * Runs a period of town work from the assignment to its reports, and the raising of soldiers from
 * a town. RunWorkCategory takes the assignees from RunWorkAssignment, has StartWorkRows turn their
 * skills into points and charge the budget, and lets WorkPeriod pass the days. ApplyWorkResults
 * then changes the town and pays out merit, unless a hostile army broke the period off, in which
 * case ReleaseAssignees runs instead. The steps share the player's mission values (budget and
 * points), the officers' mission results, and the days left and work phase of the game state, so
 * their order matters.
 */
#include "lord/work_period.h"

#include <algorithm>

#include "engine/application.h"
#include "engine/host_window.h"
#include "engine/input.h"
#include "engine/random.h"
#include "lord/work_assign_window.h"
#include "shell/message_transcript.h"
#include "shell/message_window.h"
#include "shell/sound.h"
#include "shell/yes_no_box.h"
#include "simulation/army_orders.h"
#include "simulation/day_pass.h"
#include "town/lessons.h"
#include "town/town_view.h"
#include "world/army.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/mission_kind.h"
#include "world/mission_kinds.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/province.h"

namespace {

constexpr uint32_t kPlayer = 0;
constexpr uint32_t kNoArmy = 255;
constexpr uint32_t kDaysBefore = 255;
constexpr uint32_t kWorkMusic = 7;
constexpr uint32_t kWatchman = 267;
constexpr uint32_t kGatekeeper = 250;
constexpr uint32_t kBudget = 0;
constexpr uint32_t kPoints = 1;
constexpr uint32_t kConscriptionCost = 500;
constexpr uint32_t kSoldiersMax = 60000;

// Messages of the town section.
enum WorkMessage : uint32_t {
    MSG_STOP_WORK = 76,
    MSG_STOP_WORK_SURE = 77,
    MSG_MERIT = 83,
    MSG_FIRST_REPORT = 84,  // + category
    MSG_WORK_DONE = 93,
    MSG_ALREADY_CONSCRIPTED = 94,
    MSG_CONSCRIPT = 95,
    MSG_CONSCRIPTED = 96,
    MSG_BUDGET_LEFT = 97,
    MSG_BUDGET_SPENT = 98,
    MSG_CONSCRIPTION_CALL = 169,
    MSG_HOSTILE_TOWN = 170,
};
// Common messages of the siege.
constexpr uint32_t kMsgArmyAtTown = 30;
constexpr uint32_t kMsgTownSurrounded = 31;
constexpr uint32_t kMsgToArms = 32;
constexpr uint32_t kMsgAtOnce = 33;

bool InTown() { return GameStateGetScene() == SCENE_TOWN; }

uint32_t CurrentTown() { return GameStateGetCurrentTown(); }

void FlushInput() {
    if (HostWindow* host = theApplication.GetHostWindow(platform::GetMainWindow())) {
        host->FlushInput();
        host->ClearMouse();
    }
}

// Needs the message window open already. The answer goes to the newest transcript entry, hence the
// message is said first.
int AskInOpenWindow(uint32_t message) {
    theMessageWindow.Say(message);
    const int yes = AskYesNo(-3, -3, platform::GetMainWindow());
    if (MessageTranscriptEntry* entry = LatestMessageTranscriptEntry()) entry->answers.push_back(yes);
    return yes;
}

// A key or the held left button asks twice whether to stop; true for yes
// twice.
bool PlayerStopsWork() {
    const platform::WindowHandle window = platform::GetMainWindow();
    if (!InputKeyOrLeftHeld(window)) return false;
    // Clears the key or button that brought up the question, so that it does not also answer it.
    FlushInput();
    theMessageWindow.OpenNarration();
    // The second question comes only after a yes to the first; any other answer lets the work go
    // on.
    const bool stop = AskInOpenWindow(MSG_STOP_WORK) == 1 && AskInOpenWindow(MSG_STOP_WORK_SURE) == 1;
    theMessageWindow.Close();
    return stop;
}

// The vignette's steps of one day.
void AdvanceVignette(uint32_t category) {
    // Mining and farming both take 30 frames a day (6 steps of 5 and 3 steps of 10), the other
    // categories 15.
    const int steps = category == WORK_MINING ? 6 : 3;
    const int frames = category == WORK_FARMING ? 10 : 5;
    for (int i = 0; i < steps; ++i) {
        TownViewRedraw();
        TownViewStepWorkAnimation();
        WaitFrames(frames);
    }
}

// One day of the period; false once a step left the town.
bool PassWorkDay() {
    // Each of these steps can change the scene, so it is checked after each one before the next
    // step touches the town again.
    ArmiesDailyStep();
    if (!InTown()) return false;
    SceneDayEnd();
    if (!InTown()) return false;
    // On the last day the vignette is taken away before the redraw, so that the town already
    // appears without it.
    if (GameStateGetWorkDaysLeft() == 0) TownViewSetWorkAnimation(WORK_VIGNETTE_NONE);
    TownViewRedraw();
    SceneDayBegin();
    if (!InTown()) return false;
    SceneWorldStep();
    return InTown();
}

bool Valid(int32_t officer) { return officer >= 0 && OfficerIdValid(uint32_t(officer)); }

uint32_t DaysWorked() {
    const uint32_t left = GameStateGetWorkDaysLeft();
    // A count at or above the period, such as the 255 mark, gives 0 days instead of wrapping round
    // below zero.
    return left < WORK_PERIOD_DAYS ? WORK_PERIOD_DAYS - left : 0;
}

// A copy for WorkResultOf to calculate on; the holding itself stays unchanged until WriteTown.
WorkTown ReadTown(uint32_t h) {
    WorkTown t;
    t.scale = HoldingGetScale(h);
    t.riceYield = HoldingGetRiceYield(h);
    t.riceYieldMax = HoldingGetRiceYieldMax(h);
    t.commerce = HoldingGetCommerce(h);
    t.mine = HoldingGetMine(h);
    t.mineMax = HoldingGetMineMax(h);
    t.defence = HoldingGetDefence(h);
    t.support = HoldingGetSupport(h);
    t.soldiers = HoldingGetSoldiers(h);
    t.training = HoldingGetTraining(h);
    t.armyRice = HoldingGetArmyRice(h);
    t.horses = HoldingGetHorses(h);
    t.guns = HoldingGetGuns(h);
    return t;
}

// The town's changed values back into its record.
void WriteTown(uint32_t h, uint32_t category, const WorkTown& t) {
    // Only the values belonging to the category are stored. A rule that starts to change another
    // value needs it added here, or the change is lost with the copy.
    switch (category) {
    case WORK_FARMING:
    case WORK_LAND_SURVEY:
        HoldingSetRiceYield(h, t.riceYield);
        if (category == WORK_LAND_SURVEY) HoldingSetSurveyed(h, 1);
        break;
    case WORK_TOWN:
        HoldingSetCommerce(h, t.commerce);
        break;
    case WORK_MINING:
        HoldingSetMine(h, t.mine);
        break;
    case WORK_CASTLE_BUILDING:
        HoldingSetDefence(h, t.defence);
        break;
    case WORK_PUBLIC_ORDER:
        HoldingSetSupport(h, t.support);
        break;
    case WORK_SABOTAGE:
        HoldingSetArmyRice(h, t.armyRice);
        HoldingSetHorses(h, t.horses);
        HoldingSetGuns(h, t.guns);
        HoldingSetDefence(h, t.defence);
        break;
    case WORK_TRAINING:
        HoldingSetTraining(h, t.training);
        break;
    default:
        break;
    }
}

// A siege broke the period off: the assignees go free with no result, the
// player's result is what it was before the work.
void ReleaseAssignees(uint32_t category, const int32_t assignees[WORK_MAX_ROWS], uint32_t playerResult,
                      uint32_t playerOnMission) {
    for (uint32_t r = 0; r < WorkRowCount(category); ++r) {
        // The player is left out because his values are restored below from what RunWorkCategory
        // saved, not cleared.
        if (!Valid(assignees[r]) || assignees[r] == int32_t(kPlayer)) continue;
        OfficerSetMissionResult(uint32_t(assignees[r]), 0);
        PersonSetOnMission(uint32_t(assignees[r]), 0);
    }
    OfficerSetMissionResult(kPlayer, playerResult);
    PersonSetOnMission(kPlayer, playerOnMission);
}

}  // namespace

const WorkExecutor WorkCategoryHandlers[kWorkCategoryCount] = {
    WorkFarming,     WorkTownDevelopment, WorkMining,   WorkCastleBuilding,
    WorkPublicOrder, WorkLandSurvey,      WorkSabotage, WorkTraining,
};

// The handlers in the table take no argument, so each of these binds its category for
// RunWorkCategory.
void WorkFarming() { RunWorkCategory(WORK_FARMING); }
void WorkTownDevelopment() { RunWorkCategory(WORK_TOWN); }
void WorkMining() { RunWorkCategory(WORK_MINING); }
void WorkCastleBuilding() { RunWorkCategory(WORK_CASTLE_BUILDING); }
void WorkPublicOrder() { RunWorkCategory(WORK_PUBLIC_ORDER); }
void WorkLandSurvey() { RunWorkCategory(WORK_LAND_SURVEY); }
void WorkSabotage() { RunWorkCategory(WORK_SABOTAGE); }
void WorkTraining() { RunWorkCategory(WORK_TRAINING); }

void RunWorkCategory(uint32_t category) {
    int32_t assignees[WORK_MAX_ROWS];
    if (!RunWorkAssignment(category, assignees)) return;
    // 255 marks a period not yet begun, which gets its full length; another count is kept as it
    // stands.
    if (GameStateGetWorkDaysLeft() == kDaysBefore) GameStateSetWorkDaysLeft(WORK_PERIOD_DAYS);
    // Saved before StartWorkRows, which overwrites both values when the player is one of the
    // assignees.
    const uint32_t playerResult = OfficerGetMissionResult(kPlayer);
    const uint32_t playerOnMission = PersonIsOnMission(kPlayer);
    PlayerStateSetMissionValue(kPoints, int32_t(StartWorkRows(category, assignees)));
    WorkPeriod(category);
    // The work phase tells a siege from the other endings. A period the player stopped early still
    // goes to ApplyWorkResults, with the days worked so far.
    if (GameStateGetWorkPhase() == WORK_PHASE_HOSTILE_ARMY)
        ReleaseAssignees(category, assignees, playerResult, playerOnMission);
    else
        ApplyWorkResults(category, assignees);
}

// Gives each assignee his points, marks him as on a mission and charges his row's cost. The sum
// returned is of the undivided points, while the officer's own result is normally divided by the
// row's divisor: 120 points with a divisor of 4 add 120 to the sum and store 30.
uint32_t StartWorkRows(uint32_t category, const int32_t assignees[WORK_MAX_ROWS]) {
    uint32_t sum = 0;
    for (uint32_t r = 0; r < WorkRowCount(category); ++r) {
        if (!Valid(assignees[r])) continue;
        const uint32_t o = uint32_t(assignees[r]);
        const uint32_t draw = Random(WorkTechniqueSpread(category, r));
        const uint32_t p = WorkTechniquePoints(category, r, OfficerEffectiveSkillLevels(o), draw);
        // Sabotage keeps the full points for now, because ApplyWorkResults needs them row by row
        // and divides them there.
        OfficerSetMissionResult(o, category == WORK_SABOTAGE ? p : p / WorkTechniqueDivisor(category, r));
        PersonSetOnMission(o, 1);
        PlayerStateSubMissionValue(kBudget, WorkTechniqueCost(category, r));
        sum += p;
    }
    return sum;
}

void WorkPeriod(uint32_t category) {
    TownViewSetWorkAnimation(category);
    PlayCdTrack(kWorkMusic, 1);
    FlushInput();
    // The loop does not count the days itself; it relies on the day steps in PassWorkDay to bring
    // the number down to 0.
    while (GameStateGetWorkDaysLeft() != 0) {
        // Checked before the player's wish to stop and before the day passes, so an army already
        // at the town interrupts at once.
        if (WorkSiegeCheck()) break;
        if (PlayerStopsWork()) break;
        AdvanceVignette(category);
        if (!PassWorkDay()) break;
    }
    // Reached by all the endings, so the vignette and the work music do not outlast the period,
    // even when the town was left.
    TownViewSetWorkAnimation(WORK_VIGNETTE_NONE);
    PlaySceneMusic();
    TownViewRedraw();
}

uint32_t WorkSiegeCheck() {
    const uint32_t army = FindHostileArmyAtTown();
    if (army == kNoArmy) return 0;
    // The slots are filled before the messages that follow, and before the siege begins.
    theMessageWindow.SetTextSlot(0, HoldingGetLabel(CurrentTown(), 1));
    theMessageWindow.SetTextSlot(1, ClanGetName(ArmyGetClan(army)));
    ShowCommonMessage(kWatchman, kMsgArmyAtTown);
    ShowCommonMessage(kWatchman, kMsgTownSurrounded);
    ShowCommonMessage(kPlayer, kMsgToArms);
    ShowCommonMessage(kWatchman, kMsgAtOnce);
    StartTownSiege(army);
    return 1;
}

void ApplyWorkResults(uint32_t category, const int32_t assignees[WORK_MAX_ROWS]) {
    // Read at the start, because the days left are set to 0 at the end of this function.
    const uint32_t days = DaysWorked();
    const uint32_t h = CurrentTown();
    const uint32_t rows = WorkRowCount(category);
    // Stays all zero for categories other than sabotage; the loop is bounded by the array's size
    // as well as by the rows.
    uint32_t full[6] = {};
    if (category == WORK_SABOTAGE) {
        for (uint32_t r = 0; r < rows && r < 6; ++r) {
            if (!Valid(assignees[r])) continue;
            const uint32_t o = uint32_t(assignees[r]);
            // The full points are taken out before the divided result replaces them in the
            // officer's record; the merit below is reckoned from the divided one.
            full[r] = OfficerGetMissionResult(o);
            OfficerSetMissionResult(o, full[r] / WorkTechniqueDivisor(category, r));
        }
    }
    WorkTown town = ReadTown(h);
    // A negative stored value would become a huge number when made unsigned, so it is raised to 0
    // first.
    const uint32_t points = uint32_t(std::max(PlayerStateGetMissionValue(kPoints), 0));
    const WorkOutcome out = WorkResultOf(category, town, points, days, full);
    WriteTown(h, category, town);
    // For sabotage the outcome's value replaces the sum that StartWorkRows left in the points.
    if (category == WORK_SABOTAGE) PlayerStateSetMissionValue(kPoints, int32_t(out.value));

    for (int i = 0; i < 4; ++i) theMessageWindow.SetNumberSlot(i, out.slots[i]);
    // If the player worked on a row himself, this replaces his row's result by that of the whole
    // work.
    OfficerSetMissionResult(kPlayer, out.result);
    ShowMessage(kPlayer, out.message);

    theMessageWindow.SetTextSlot(0, HoldingGetLabel(h, 1));
    theMessageWindow.OpenNarration();
    // The reports follow one another by category, so category 3 reads message 87. It is said
    // before the loop puts the officers' names into text slot 0 over the town's label.
    theMessageWindow.Say(MSG_FIRST_REPORT + category);
    // The weight of the farming mission is used for the merit of all the categories.
    const uint32_t weight = MissionKindGetMeritWeight(MISSION_FARMING);
    for (uint32_t r = 0; r < rows; ++r) {
        // The player gets no merit here, and his mission flag is not cleared with the others.
        if (!Valid(assignees[r]) || assignees[r] == int32_t(kPlayer)) continue;
        const uint32_t o = uint32_t(assignees[r]);
        const uint32_t gain = WorkMeritGain(weight, OfficerGetMissionResult(o), days);
        OfficerAddMerit(o, gain);
        PersonSetOnMission(o, 0);
        theMessageWindow.SetTextSlot(0, PersonGetFullName(o));
        theMessageWindow.SetNumberSlot(0, int32_t(gain));
        theMessageWindow.Say(MSG_MERIT);
    }
    theMessageWindow.Close();
    ShowMessage(kPlayer, MSG_WORK_DONE);
    GameStateSetWorkDaysLeft(0);
    GameStateSetWorkPhase(WORK_PHASE_NONE);
}

// Spends 500 of the budget to raise soldiers from the current town, once per holding. The refusals
// (too little budget, a holding already worked, a no, a hostile town) all return before anything
// is charged or marked, so a hostile town can be tried again.
void WorkConscriptSoldiers() {
    const int32_t budget = PlayerStateGetMissionValue(kBudget);
    if (budget < int32_t(kConscriptionCost)) return;
    const uint32_t h = CurrentTown();
    theMessageWindow.SetTextSlot(0, HoldingGetLabel(h, 1));
    if (PlayerStateIsHoldingWorked(h)) {
        ShowMessage(kNarrationSpeaker, MSG_ALREADY_CONSCRIPTED);
        return;
    }
    theMessageWindow.SetNumberSlot(0, budget);
    if (!AskMessage(kNarrationSpeaker, MSG_CONSCRIPT)) return;
    const uint32_t clan = OfficerGetClan(kPlayer);
    theMessageWindow.SetTextSlot(0, ClanGetName(clan));
    ShowMessage(kPlayer, MSG_CONSCRIPTION_CALL);
    if (HoldingIsHostileTo(h, clan)) {
        ShowMessage(kGatekeeper, MSG_HOSTILE_TOWN);
        return;
    }
    const uint32_t n =
        ConscriptedSoldiers(HoldingGetCommerce(h), HoldingGetPopulation(h), OfficerGetSkill(kPlayer, SKILL_ELOQUENCE));
    // The recruits join the castle where the clan's head resides, not the town they come from.
    const uint32_t home = OfficerGetResidence(ClanGetHead(clan));
    const uint32_t soldiers = HoldingGetSoldiers(home);
    // The training is mixed using the garrison's size before the recruits arrive, which is why
    // soldiers was read beforehand.
    HoldingSetTraining(home, ConscriptedTraining(n, ProvinceGetSoldierQuality(HoldingGetProvince(h)),
                                                 HoldingGetTraining(home), soldiers));
    // The garrison stops at 60,000: 59,800 soldiers and 400 recruits give 60,000.
    HoldingSetSoldiers(home, std::min(soldiers + n, kSoldiersMax));
    OfficerAddMissionResult(kPlayer, n);
    PlayerStateSubMissionValue(kBudget, kConscriptionCost);
    PlayerStateSetHoldingWorked(h, 1);
    theMessageWindow.SetNumberSlot(0, int32_t(n));
    ShowMessage(kNarrationSpeaker, MSG_CONSCRIPTED);
    // Read again after the charge. With 500 or more left another town can still be worked, and the
    // message names the sum; below that the budget counts as spent.
    const int32_t left = PlayerStateGetMissionValue(kBudget);
    if (left >= int32_t(kConscriptionCost)) {
        theMessageWindow.SetNumberSlot(0, left);
        ShowMessage(kPlayer, MSG_BUDGET_LEFT);
    } else {
        ShowMessage(kPlayer, MSG_BUDGET_SPENT);
    }
}
