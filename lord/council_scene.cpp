/*
 * Runs the council scene from set-up to the choice of the next scene. CouncilSetUp fixes the clan,
 * the presiding person and the home holding, which the later steps read from the shared council
 * state. CouncilRun then lets a presiding player give orders, or holds the meeting of the current
 * scenario and turns the category it settles into missions or a war. An event or a departing army
 * may change the scene on the way, and SceneCouncil then keeps that scene.
 */
#include "lord/council_scene.h"

#include "engine/random.h"
#include "lord/council_debate.h"
#include "lord/council_missions.h"
#include "lord/council_promotions.h"
#include "lord/council_war.h"
#include "lord/council_windows.h"
#include "shell/main_window.h"
#include "shell/message_window.h"
#include "shell/sound.h"
#include "simulation/events.h"
#include "town/scene_frame.h"
#include "world/clan.h"
#include "world/council_state.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/travel_tables.h"

namespace {

constexpr uint32_t kCastleScene = 20;
constexpr uint32_t kTownScene = 21;
constexpr uint32_t kFundsFloor = 10000;
constexpr uint32_t kRiceFloor = 5000;

bool SceneLeft() { return GameStateGetScene() != kCouncilScene; }

void FreeModeMeeting() {
    CouncilFreePromotions();
    if (PersonGetRank(OfficerGetSuperior(0)) == RANK_DAIMYO) {
        CouncilRefreshClanGoal();
        CouncilStatementOfGoal();
    } else {
        CouncilCloseLordOrder();
        CouncilLordOrderStatement();
    }
    CouncilWarTarget = CouncilChooseWarTarget();
    CouncilDebateFree();
    CouncilTally();
    CouncilAnnounce();
}

void HistoricalMeeting() {
    CouncilPromotions();
    CouncilRefreshClanGoal();
    // Without a goal to debate the category is set to domestic here, so that CouncilRun still has
    // one to act on.
    if (CouncilStatementOfGoal() == 0) {
        Council.category = MISSION_DOMESTIC;
        return;
    }
    Council.debateLayout = 1;
    RepaintCouncilFrame();
    CouncilWarTarget = CouncilChooseWarTarget();
    CouncilDebate();
    CouncilTally();
    CouncilAnnounce();
}

}  // namespace

uint32_t CouncilPresidingPerson() {
    if (HoldingGetLord(GameStateGetCurrentTown()) == 0) return 0;
    if (GameStateIsFreeMode()) return FREE_MODE_LORD;
    return ClanGetHead(OfficerGetClan(0));
}

void CouncilSetUp() {
    Council.clan = OfficerGetClan(0);
    Council.presidingPerson = CouncilPresidingPerson();
    // Depends on the presiding person set just above: the home holding is his residence, not the
    // player's.
    Council.homeHolding = OfficerGetResidence(Council.presidingPerson);
    theMessageWindow.SetPersonSlot(0, Council.presidingPerson);
    GameStateClearPresentSlots();
    GatherAttendees();
    if (GameStateGetDutyCountdown() != 0) GameStateSetDutyToNextQuarter();
    const uint32_t r = RunEvents(TRIGGER_SCREEN_OPENED);
    if ((r & EVENT_RESULT_AMBIENCE) == 0) PlaySceneAmbience();
    if ((r & EVENT_RESULT_MUSIC) == 0) PlaySceneMusic();
    theMessageWindow.LoadSection(kCouncilScene);
}

void CouncilTopUpHome() {
    const uint32_t home = Council.homeHolding;
    if (HoldingGetWarFunds(home) < kFundsFloor) HoldingSetWarFunds(home, kFundsFloor + Random(2000));
    if (HoldingGetArmyRice(home) < kRiceFloor) HoldingSetArmyRice(home, kRiceFloor + Random(500));
    // The greeting setting silences only the line; the stores have been topped up by then.
    if (GameStateIsGreetingOff()) return;
    theMessageWindow.OpenDialogue();
    theMessageWindow.Say(0);
}

void CouncilRun() {
    RunEvents(TRIGGER_SCENE_ENTERED);
    // An entry event that moves the player elsewhere ends the council at once, without the leaving
    // events.
    if (SceneLeft()) return;
    GameStateClearPresentSlots();
    // Gathered a second time because the entry events have run since CouncilSetUp.
    GatherAttendees();
    RepaintCouncilFrame();
    ComputeHoldingReachability(Council.homeHolding);
    ComputeHoldingTravelDays(Council.homeHolding);
    if (PlayerPresides()) {
        LordOrders();
    } else {
        CouncilTopUpHome();
        if (GameStateIsFreeMode())
            FreeModeMeeting();
        else
            HistoricalMeeting();
        Council.debateLayout = 0;
        theMessageWindow.Close();
        RepaintCouncilFrame();
        if (Council.category != MISSION_WAR)
            CouncilAssignMissions();
        else
            CouncilWarOrders();
    }
    RunEvents(TRIGGER_SCENE_LEFT);
}

void SceneCouncil() {
    SetHelpContext(kCouncilHelpContext);
    GameStateSetPlace(kCouncilScene);
    CouncilSetUp();
    theSceneFrame.Open();
    CouncilRun();
    Council.debateLayout = 0;
    StopAllEffects();
    theSceneFrame.Close();
    // When the player marches with the army, LaunchCouncilArmy has already set the map scene,
    // which must not be overwritten with the castle or the town.
    if (SceneLeft()) return;
    GameStateSetScene(HoldingGetLord(GameStateGetCurrentTown()) == 0 ? kCastleScene : kTownScene);
}
