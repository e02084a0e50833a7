/*
 * Drives the castle town scene from arrival until the player goes elsewhere. SceneTown has
 * TownArrival settle a pending siege and open the view, then offers the work of a town mission and
 * runs the command loop. The scene number in the game state steers all of this: events may change
 * it, so the steps ask InTown again after running them, and a command leaves the town by setting
 * another scene. PendingArmySlot carries a besieging army over to the next arrival.
 */
#include "town/town_hub.h"

#include <cstdio>

#include "info/person_lists.h"
#include "shell/command_menus.h"
#include "shell/main_window.h"
#include "shell/message_window.h"
#include "shell/modal_loop.h"
#include "shell/selection_menu.h"
#include "shell/sound.h"
#include "shell/work_buffers.h"
#include "simulation/army_clash.h"
#include "simulation/events.h"
#include "town/lord_calls.h"
#include "town/town_view.h"
#include "world/army.h"
#include "world/army_grid.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/mission_kind.h"
#include "world/mission_kinds.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/queries.h"

uint8_t PendingArmySlot = PENDING_ARMY_NONE;

namespace {

// Indexed by the result of WorkCategoryOfMission; an entry may be null, and OfferWorkPeriod then
// skips the call.
const WorkExecutor* gWorkExecutors = theLordCalls.workCategories;

constexpr uint32_t kDialogue = 0;
constexpr uint32_t kIntelTimerOnArrival = 3;
constexpr uint32_t kHistoricalHomeTown = 101;
constexpr uint32_t kHomeTownMaxRank = 5;
constexpr uint32_t kLessonNone = 255;
constexpr uint32_t kFirstGuardedArmy = 6;
// The pending army's engagement of the day.
enum Engagement : uint32_t {
    ENGAGEMENT_WINNER = 1,
    ENGAGEMENT_UNDECIDED = 2,
    ENGAGEMENT_LOSER = 3
};  // armies from here on go home after an undecided siege

// Messages of the town section.
enum TownMessage : uint32_t {
    MSG_OFFER_WORK = 0,
    MSG_PLACE_CLOSED = 8,
    MSG_NOBODY_TO_VISIT = 9,
    MSG_OWN_RESIDENCE_CLOSED = 10,
    MSG_MAP_CLOSED = 16,
    MSG_PERSON_BUSY = 67,
    MSG_TOWN_SCOUTED = 68,
    MSG_ARMY_ON_TOWN = 69,
    MSG_PALACE_REFUSED = 99,
};

bool InTown() { return GameStateGetScene() == SCENE_TOWN; }

bool IsBusy(uint32_t p) { return PersonIsEventHeld(p) || PersonIsInArmy(p) || PersonIsOnMission(p); }

// The player alone on foot at holding h's cell, ready to travel the map.
void PutPlayerOnFootAt(uint32_t h) {
    // Army 0 is the player's own record. Its home is set to his residence, not to h, which gives
    // only the position.
    ArmySetCommander(0, 0, 0);
    ArmySetTroops(0, 0);
    ArmySetX(0, HoldingGetMapX(h));
    ArmySetY(0, HoldingGetMapY(h));
    ArmySetOrderKind(0, ARMY_ORDER_WAIT);
    ArmySetHomeHolding(0, OfficerGetResidence(0));
    ArmySetPhase(0, 0);
}

// The town button events; false when the command is not to be done (an
// event changed the scene).
bool EventsAllowCommand() {
    // The command is dropped if either the result flag or the scene itself shows that an event led
    // away from the town.
    const uint32_t r = RunEvents(TRIGGER_TOWN_BUTTON);
    return (r & EVENT_RESULT_SCENE) == 0 && InTown();
}

uint32_t MasterlessScore(uint32_t o) { return PersonGetRank(o) == RANK_RONIN ? 1 : 0; }

constexpr uint32_t kNoErrand = 0xFFFF;
// Kept outside VisitResidenceMenu because the score function receives nothing but an officer id.
uint32_t gErrandPerson = kNoErrand;

uint32_t ResidenceVisitScore(uint32_t o) {
    const uint32_t rank = PersonGetRank(o);
    // The errand person scores 0 because VisitResidenceMenu has already put him at the head of the
    // list and he must not appear twice.
    return o != gErrandPerson && o != HoldingGetLord(GameStateGetCurrentTown()) && rank >= 1 && rank <= 5 ? 1 : 0;
}

// The house menu's labels.
constexpr int kHouseLabelBytes = 24;
constexpr int kHouseMenuRows = 10;
// Room for all officers plus the family home and the farmhouse.
constexpr int kMaxHouseRows = OFFICER_COUNT + 2;
char gHouseLabels[kMaxHouseRows][kHouseLabelBytes];
const char* gHouseLabelTexts[kMaxHouseRows];

uint32_t CastleSceneAfterGate() {
    const uint32_t superior = OfficerGetSuperior(0);
    // The council needs duty to be near and the superior to live in this town. A mission whose
    // days have run down to 0 leads to the ordinary castle scene instead, while having no mission
    // does not stand in the way.
    const bool council = GameStateIsDutySoon() && OfficerIdValid(superior) &&
                         OfficerGetResidence(superior) == GameStateGetCurrentTown() &&
                         (!OfficerHasMission(0) || OfficerGetMissionDaysLeft(0) != 0);
    return council ? SCENE_COUNCIL : SCENE_CASTLE;
}

// One command of the loop; true when the loop ends.
bool RunTownCommand(uint32_t c) {
    // A false result does not ensure that the town goes on: TownCommandLoop reads the scene again,
    // so a change made by an event ends the loop as well.
    switch (c) {
    case FACILITY_CASTLE:
        if (!EventsAllowCommand() || !EnterCastleGate()) return false;
        GameStateSetScene(CastleSceneAfterGate());
        return true;
    case FACILITY_COMMONER_HOUSE: {
        const int32_t chosen = CommonerHouseMenu();
        if (chosen < 0) return false;
        // The menu returns 0 for the family home, which would mean the player himself as a person
        // id, so it is replaced by 231 before events and the visit check see it.
        const uint32_t p = chosen == 0 ? FAMILY_HOME_PERSON : uint32_t(chosen);
        // Set before the events run, so that they can go by the house chosen.
        SetEventChoice(p);
        if (!EventsAllowCommand()) return false;
        // The farmhouse value is let through without having to pass as a person.
        if (!((PersonIdValid(p) && MayVisitPerson(p)) || p == FARMER_HOUSE)) return false;
        GameStateSetHost(p);
        GameStateSetScene(SCENE_COMMONER_HOUSE);
        return true;
    }
    case FACILITY_SAMURAI_RESIDENCE: {
        const int32_t chosen = VisitResidenceMenu();
        if (chosen < 0) return false;
        const uint32_t p = uint32_t(chosen);
        SetEventChoice(p);
        if (!EventsAllowCommand() || !PersonIdValid(p) || !MayVisitPerson(p)) return false;
        // Id 0 is the player, whose own residence has its own scene and needs no host.
        if (p == 0) {
            GameStateSetScene(SCENE_OWN_RESIDENCE);
        } else {
            GameStateSetHost(p);
            GameStateSetScene(SCENE_SAMURAI_RESIDENCE);
        }
        return true;
    }
    case FACILITY_PALACE:
        if (!EventsAllowCommand()) return false;
        // Rank and mission are tested before the closed state, so a player without access meets
        // the gatekeeper even when the palace is shut.
        if (PersonGetRank(0) == RANK_DAIMYO || OfficerGetMissionKind(0) == MISSION_COURT_WORK) {
            if (!IsPlaceOpen(SCENE_PALACE)) return false;
            GameStateSetScene(SCENE_PALACE);
            return true;
        }
        ShowMessage(PALACE_GATEKEEPER, MSG_PALACE_REFUSED);
        return false;
    case TOWN_COMMAND_LEAVE:
        if (!MayLeaveTown()) return false;
        RunEvents(TRIGGER_TOWN_LEFT);
        // If the events chose another scene, that scene stands and nothing is set here; the loop
        // ends either way.
        if (InTown()) {
            GameStateSetScene(SCENE_MAP);
            // Must come before the current town is cleared, since the position is taken from it.
            PlacePlayerArmyAtTown();
            GameStateSetCurrentTown(HOLDING_NONE);
        }
        return true;
    case TOWN_COMMAND_RIGHT_CLICK:
        return RunGeneralMenu() != 0;
    case TOWN_COMMAND_SYSTEM:
        return RunSystemMenu() != 0;
    case TOWN_COMMAND_WORLD_INFO:
        RunWorldInfoMenu();
        return false;
    case TOWN_COMMAND_PEOPLE_INFO:
        RunPeopleInfoMenu();
        return false;
    case TOWN_COMMAND_CASTLE_INFO:
        RunCastleInfoMenu();
        return false;
    default:
        // For the remaining places the command number is also the scene number. Anything above
        // FACILITY_PALACE is ignored before any event runs.
        if (c > FACILITY_PALACE || !EventsAllowCommand() || !IsPlaceOpen(c)) return false;
        GameStateSetScene(c);
        return true;
    }
}

}  // namespace

void ClearPendingArmy() { PendingArmySlot = PENDING_ARMY_NONE; }

void SetPendingArmy(uint32_t army) {
    // The range is checked before narrowing to eight bits, where 256 would otherwise turn into
    // army 0.
    PendingArmySlot = uint8_t(army < ARMY_COUNT ? army : PENDING_ARMY_NONE);
    GameStateSetPlace(SCENE_TOWN);
}

uint32_t ResolvePendingArmy() {
    // Copied because the slot is cleared before the outcome is applied; the slot itself stays set
    // while the events run.
    const uint32_t a = PendingArmySlot;
    if (!ArmyIdValid(a)) {
        ClearPendingArmy();
        return 0;
    }
    const uint32_t h = ArmyGetTargetHolding(a);
    if (!HoldingIdValid(h)) {
        // Nothing to settle at a town that is not there.
        ClearPendingArmy();
        return 0;
    }
    const uint32_t r = RunEvents(TRIGGER_HOLDING_TAKEN);
    ClearPendingArmy();
    // The broken-off stay has been reported by the battle: it is over.
    if (GameStateGetWorkPhase() == WORK_PHASE_HOSTILE_ARMY) GameStateSetWorkPhase(WORK_PHASE_NONE);
    switch (ArmyGetEngagement(a)) {
    case ENGAGEMENT_WINNER:
        ArmyCaptureHolding(a, h);
        // If the capture led to the game menu, the map scene must not overwrite it, so the rest of
        // the settlement is left out.
        if (GameStateGetScene() == SCENE_GAME_MENU) break;
        // The victor's case puts the player on the map at h, so TownArrival stops after this call.
        // The other two outcomes set no scene here.
        PutPlayerOnFootAt(h);
        GameStateSetScene(SCENE_MAP);
        GameStateSetCurrentTown(HOLDING_NONE);
        ArmySetDayAction(a, 2);
        ArmySetPhase(a, 0);
        ArmySetChasingArmy(a, 0);
        HoldingSetInBattle(h, 0);
        ArmySetOrderKind(a, ARMY_ORDER_RETURN_HOME);
        break;
    case ENGAGEMENT_UNDECIDED:
        // Armies 0 to 5 keep the order they have; from 6 on they are sent home.
        if (a >= kFirstGuardedArmy) ArmySetOrderKind(a, ARMY_ORDER_RETURN_HOME);
        ArmySetPhase(a, 0);
        ArmySetDayAction(a, 2);
        ArmyDisband(0);
        HoldingSetInBattle(h, 0);
        break;
    case ENGAGEMENT_LOSER:
        ArmyAbandonSiege(a, h);
        ArmyDisband(0);
        HoldingSetInBattle(h, 0);
        break;
    default:
        break;
    }
    return r;
}

void SetWorkExecutorsForTesting(const WorkExecutor* table) {
    gWorkExecutors = table != nullptr ? table : theLordCalls.workCategories;
}

uint32_t WorkCategoryOfMission(uint32_t kind) {
    const uint32_t category = MissionKindWorkCategory(kind);
    // Every category out of range becomes 255, so any other result is a valid index into the
    // executor table.
    return category < uint32_t(kWorkCategoryCount) ? category : WORK_CATEGORY_NONE;
}

void MarkTownKnown() {
    const uint32_t h = GameStateGetCurrentTown();
    if (!HoldingIdValid(h)) return;
    // The timer restarts on every arrival, whereas the intelligence levels below are only raised
    // from 0 to 1 and higher ones are kept.
    HoldingSetIntelTimer(h, kIntelTimerOnArrival);
    bool rose = false;
    if (HoldingGetIntelTown(h) == 0) HoldingSetIntelTown(h, 1), rose = true;
    if (HoldingGetIntelGarrison(h) == 0) HoldingSetIntelGarrison(h, 1), rose = true;
    if (HoldingGetIntelStores(h) == 0) HoldingSetIntelStores(h, 1), rose = true;
    // The scouting report needs something newly learnt: a return with all three levels already
    // above 0 says nothing.
    if (!rose) return;
    const uint32_t kind = OfficerGetMissionKind(0), target = OfficerGetMissionTarget(0);
    // A scouting mission names the holding itself; a survey names a clan, so any town of that clan
    // fits.
    if ((kind == MISSION_SCOUT_HOLDING && target == h) ||
        (kind == MISSION_SURVEY_CLAN && target == HoldingGetOwnerClan(h)))
        ShowMessage(kDialogue, MSG_TOWN_SCOUTED);
}

namespace {

// After a load, which keeps no hand-over from the town to the battle, the
// army whose siege of the town a battle has just settled: the one army 0's
// record names as besieging it, marked with the battle's outcome.
uint32_t SettledBesiegerAfterLoad() {
    // The target field of army 0 is read here as the number of the besieging army, not as a
    // holding.
    const uint32_t town = GameStateGetCurrentTown(), a = ArmyGetTargetHolding(0);
    // Army 0 must be without troops and the town still marked as in battle. A value of 0 is
    // refused, as it would name the player's own record as the besieger.
    if (ArmyHasTroops(0) || !HoldingIdValid(town) || !HoldingIsInBattle(town) || a == 0 || !ArmyIdValid(a))
        return PENDING_ARMY_NONE;
    // The army found must itself be targeting this town and carry an outcome, or there is nothing
    // to settle.
    if (ArmyGetTargetHolding(a) != town || ArmyGetEngagement(a) == 0) return PENDING_ARMY_NONE;
    return a;
}

}  // namespace

uint32_t TownArrival() {
    if (!ArmyIdValid(PendingArmySlot) && InTown()) PendingArmySlot = uint8_t(SettledBesiegerAfterLoad());
    // Noted before ResolvePendingArmy, which clears the slot.
    const bool besieged = ArmyIdValid(PendingArmySlot) != 0;
    uint32_t r = ResolvePendingArmy();
    if (!InTown()) return r;
    // Back from the siege of the town: the battle covered its picture, which
    // is drawn whole again before anything is said over it.
    if (besieged) TownViewReopen(GameStateGetLastTown());
    GameStateSetPlace(SCENE_TOWN);
    theMessageWindow.LoadSection(TOWN_MESSAGE_SECTION);
    // Arrival events run before the view is opened, so one that leads elsewhere keeps the town
    // from being opened here. Those for the drawn town follow once it is visible.
    r = RunEvents(TRIGGER_TOWN_ARRIVAL);
    if (!InTown()) return r;
    PlaySceneMusic();
    TownViewOpen(GameStateGetLastTown());
    HoldingSetVisited(GameStateGetCurrentTown(), 1);
    r = RunEvents(TRIGGER_TOWN_DRAWN);
    if (InTown()) MarkTownKnown();
    // This is the result of the last events only; those of the siege and the arrival have been
    // overwritten. SceneTown uses it to decide on the encounter.
    return r;
}

uint32_t OfferWorkPeriod() {
    const uint32_t kind = OfficerGetMissionKind(0);
    // Conscription is handled first: it asks no question and always goes on to the command loop.
    if (kind == MISSION_CONSCRIPTION) {
        if (theLordCalls.conscriptSoldiers != nullptr) theLordCalls.conscriptSoldiers();
        return 1;
    }
    const uint32_t category = WorkCategoryOfMission(kind);
    // Work is offered only for a town mission aimed at this town that has no result yet and has a
    // work category.
    if (!MissionKindIdValid(kind) || !MissionKindIsTownMission(kind) ||
        OfficerGetMissionTarget(0) != GameStateGetCurrentTown() || OfficerGetMissionResult(0) != 0 ||
        category == WORK_CATEGORY_NONE)
        return 1;
    theMessageWindow.SetTextSlot(0, MissionKindGetName(kind));
    if (!AskMessage(kNarrationSpeaker, MSG_OFFER_WORK)) return 1;
    GameStateSetWorkDaysLeft(255);
    GameStateSetWorkPhase(WORK_PHASE_RUNNING);
    if (gWorkExecutors[category] != nullptr) gWorkExecutors[category]();
    // The executor has reported by phase: the period is over whatever it was.
    const uint32_t phase = GameStateGetWorkPhase();
    GameStateSetWorkPhase(WORK_PHASE_NONE);
    return phase != WORK_PHASE_HOSTILE_ARMY && InTown() ? 1 : 0;
}

uint32_t TownCommandLoop(uint32_t skipEncounter) {
    if (!skipEncounter) ColleagueEncounter();
    // Read after the encounter, so that a change of scene there keeps the loop from starting.
    uint32_t scene = GameStateGetScene();
    while (scene == SCENE_TOWN) {
        const uint32_t c = TownViewRunCommand();
        SetEventParameter(c);
        const bool ended = RunTownCommand(c);
        scene = GameStateGetScene();
        if (ended) break;
    }
    return scene;
}

uint32_t IsPlaceOpen(uint32_t place) {
    if (!GameStateIsPlaceClosed(place)) return 1;
    ShowMessage(kDialogue, MSG_PLACE_CLOSED);
    return 0;
}

uint32_t MayVisitPerson(uint32_t person) {
    // The player's own home depends on whether it is closed, not on whether he is busy.
    if (person == 0) {
        if (!GameStateIsPlaceClosed(SCENE_OWN_RESIDENCE)) return 1;
        ShowMessage(kDialogue, MSG_OWN_RESIDENCE_CLOSED);
        return 0;
    }
    if (!IsBusy(person)) return 1;
    ShowMessage(kDialogue, MSG_PERSON_BUSY);
    return 0;
}

uint32_t MayLeaveTown() {
    if (GameStateIsPlaceClosed(SCENE_MAP)) {
        ShowMessage(kDialogue, MSG_MAP_CLOSED);
        return 0;
    }
    const uint32_t h = GameStateGetCurrentTown();
    // Leaving puts army 0 on the town's cell, so any army already standing there blocks the way
    // out.
    if (!ArmyIdValid(ArmyGridGet(HoldingGetMapX(h), HoldingGetMapY(h)))) return 1;
    theMessageWindow.SetTextSlot(0, HoldingGetName(h));
    ShowMessage(kNarrationSpeaker, MSG_ARMY_ON_TOWN);
    return 0;
}

void PlacePlayerArmyAtTown() { PutPlayerOnFootAt(GameStateGetCurrentTown()); }

int32_t CommonerHouseMenu() {
    uint16_t* list = ScratchIdBuffer();
    if (!IsPlaceOpen(SCENE_COMMONER_HOUSE) || list == nullptr) return -1;
    const uint32_t town = GameStateGetCurrentTown();
    uint32_t n = 0;
    // In historical mode, a player of rank 5 or lower in town 101 gets his family home as the
    // first row, entered as 0.
    if (GameStateIsHistoricalMode() && town == kHistoricalHomeTown && PersonGetRank(0) <= kHomeTownMaxRank)
        list[n++] = 0;
    n += QueryOfficersOfHolding(PQ_NOT_PLAYER, town, MasterlessScore, list + n);
    // Keeps one row free for the farmhouse: the list is cut to OFFICER_COUNT + 1 entries, and the
    // farmhouse makes OFFICER_COUNT + 2.
    if (n > uint32_t(kMaxHouseRows - 1)) n = kMaxHouseRows - 1;
    list[n++] = uint16_t(FARMER_HOUSE);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t p = list[i];
        if (p == 0)
            std::snprintf(gHouseLabels[i], kHouseLabelBytes, "%s", "老家");
        else if (p == FARMER_HOUSE)
            std::snprintf(gHouseLabels[i], kHouseLabelBytes, "%s", "农家");
        else
            std::snprintf(gHouseLabels[i], kHouseLabelBytes, "%s家", PersonGetFullName(p));
        gHouseLabelTexts[i] = gHouseLabels[i];
    }
    for (;;) {
        const int row = RunSelectionMenu(160, 48, int(n), gHouseLabelTexts, nullptr, nullptr, 1,
                                         platform::GetMainWindow(), 0, kHouseMenuRows);
        if (row < 0 || row >= int(n)) return -1;
        const uint32_t p = list[row];
        // The busy test needs the family's person id, but the menu still returns 0 and
        // RunTownCommand makes the same replacement.
        const uint32_t person = p == 0 ? FAMILY_HOME_PERSON : p;
        if (PersonIdValid(person) && IsBusy(person)) {
            ShowMessage(kNarrationSpeaker, MSG_PERSON_BUSY);
            continue;
        }
        return int32_t(p);
    }
}

int32_t VisitResidenceMenu() {
    uint16_t* list = ScratchIdBuffer();
    if (!IsPlaceOpen(SCENE_SAMURAI_RESIDENCE) || list == nullptr) return -1;
    const uint32_t town = GameStateGetCurrentTown();
    uint32_t n = 0;
    // Cleared first, or the person from an earlier errand would still be left out by the score
    // function.
    gErrandPerson = kNoErrand;
    const uint32_t errand = GameStateGetDestinationPerson();
    // The person the player was sent to heads the list if he lives in this town, whatever his
    // rank, which the score function would limit to 1 to 5.
    if (GameStateGetDestinationKind() == 0 && OfficerIdValid(errand) && OfficerGetResidence(errand) == town) {
        list[n++] = uint16_t(errand);
        gErrandPerson = errand;
    }
    n += QueryOfficersOfHolding(0, town, ResidenceVisitScore, list + n);
    if (n == 0) {
        ShowMessage(kNarrationSpeaker, MSG_NOBODY_TO_VISIT);
        return -1;
    }
    theVisitListWindow.Open(100, 88, n, list);
    int32_t chosen = -1;
    for (;;) {
        const int row = RunModal(platform::GetMainWindow());
        if (row < 0 || row >= int(n)) break;
        const uint32_t p = list[row];
        // The player's own entry skips the busy test; MayVisitPerson later checks whether his home
        // is closed.
        if (p != 0 && IsBusy(p)) {
            ShowMessage(kNarrationSpeaker, MSG_PERSON_BUSY);
            theVisitListWindow.Refresh();
            continue;
        }
        chosen = int32_t(p);
        break;
    }
    theVisitListWindow.Close();
    return chosen;
}

void SceneTown() {
    SetHelpContext(TOWN_HELP_CONTEXT);
    const uint32_t f = TownArrival();
    if (InTown()) {
        if (GameStateGetWorkPhase() == WORK_PHASE_RUNNING) {
            // A stay an event broke off before it could report: it is over.
            GameStateSetWorkPhase(WORK_PHASE_NONE);
            GameStateSetWorkDaysLeft(0);
            PlayerStateSetLessonSkill(kLessonNone);
        } else if (GameStateGetWorkPhase() == WORK_PHASE_NONE && !OfferWorkPeriod()) {
            return;  // a hostile army broke the work off: the battle follows
        }
        PlaySceneMusic();
        // A message already shown by the events of the drawn town suppresses the meeting with
        // colleagues.
        TownCommandLoop(f & EVENT_RESULT_MESSAGE);
    }
    // Also reached when arrival itself led away from the town.
    TownViewClose(0);
}
