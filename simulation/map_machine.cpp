/*
 * Runs the strategic map as a state machine that MapMachineTick advances one frame at a time, with
 * theMapState as the shared state. A tick moves the marching army, counts down the blink of an
 * encounter, settles it, and then may end the turn. Ending a turn hands control to the next army
 * that has not acted; when none is left the day passes and army 0 gets its turn through
 * MapArmyTurn. Battles of army 0 leave the map for the battle scene, and MapSaveMode and
 * MapRestoreSavedMode carry the turn across so the result can be settled afterwards. Events may
 * change the scene at many points, so code that runs them must stop once the mode is MAP_LEAVE.
 */
#include "simulation/map_machine.h"

#include <algorithm>
#include <cstdlib>

#include "shell/message_window.h"
#include "simulation/army_clash.h"
#include "simulation/army_orders.h"
#include "simulation/day_pass.h"
#include "simulation/events.h"
#include "world/army.h"
#include "world/army_grid.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/map_grid.h"
#include "world/mission_kinds.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/province.h"

MapState theMapState;
uint32_t SavedMapMode = kMapNone;
MapSavedState theMapSavedState;

namespace {

constexpr uint32_t kNarration = 0xFFFF;
constexpr uint32_t kFieldWorkDays = 10;
constexpr uint32_t kSiegeWorkDays = 90;

// The repaint hook starts out null; StartNextArmyOrDay tests each pointer before calling it, so a
// replacement may leave hooks empty too.
MapDayPass gDayPass = {ArmiesDailyStep, SceneDayEnd, SceneDayBegin, SceneWorldStep, nullptr};

MapState& S() { return theMapState; }

uint32_t OnMap() { return GameStateGetScene() == SCENE_MAP; }

uint32_t PlayerRank() { return PersonGetRank(0); }
uint32_t PlayerClan() { return OfficerGetClan(0); }

uint32_t PlayerLed(uint32_t a) { return ArmyIsLedByPlayer(a); }

// The id is an army or a holding depending on the mode set next to it; SettleBlink reads it back
// from other.
void SetCandidate(uint32_t id) {
    S().candidates[0] = id;
    S().candidateCount = 1;
    S().other = id;
}

// The cell next to (x, y) in direction d; 0 when off the map.
uint32_t Neighbour(uint32_t x, uint32_t y, uint32_t d, uint32_t* nx, uint32_t* ny) {
    *nx = x;
    *ny = y;
    MapStepDirection(nx, ny, d);
    // A step that leaves the coordinates unchanged counts as off the map as well, otherwise a cell
    // could be its own neighbour.
    return MapGridCellValid(*nx, *ny) && (*nx != x || *ny != y);
}

// The cell of the army's next step toward its target along the distance field.
void NextStep(uint32_t a, uint32_t* x, uint32_t* y) {
    *x = ArmyGetX(a);
    *y = ArmyGetY(a);
    MapStepToward(x, y);
}

// Relies on the current distance field, so it must have been built for this army's target; an army
// that cannot move gets its own cell back.
uint32_t NextStepIs(uint32_t a, uint32_t tx, uint32_t ty) {
    uint32_t x, y;
    NextStep(a, &x, &y);
    return x == tx && y == ty;
}

void EndArmyTurnAt(uint32_t a) {
    // Day action 2 marks the army as done, and StartNextArmyOrDay picks armies whose action is 0.
    ArmySetDayAction(a, 2);
    S().mode = MAP_NEXT_ARMY;
}

// --- step and arrive entries -------------------------------------------

void MapArmyMarch(uint32_t a) {
    const uint32_t n = MapCountSteps(a, ArmyGetMarchSpeed(a));
    // No cell within reach allows a stop, so the army gives up its turn instead of starting an
    // empty march.
    if (n == 0) {
        S().mode = MAP_NEXT_ARMY;
        return;
    }
    if (MapRunEventsStay(12)) MapAnimate(a, n);
}

void NextArmyStep(uint32_t) { S().mode = MAP_NEXT_ARMY; }
void NoArrive(uint32_t) {}

// Returns 1 when a clash was begun; the caller must then leave the mode alone, since MAP_AI_CLASH
// is already set.
uint32_t TryFoe(uint32_t a) {
    const uint32_t foe = ArmyFindAdjacentFoe(a);
    if (foe == 255) return 0;
    MapAiClashStart(a, foe);
    return 1;
}

void StepMarchEngage(uint32_t a) {
    if (!TryFoe(a)) MapArmyMarch(a);
}

uint32_t HoldingFree(uint32_t h) {
    return ArmyGridGet(HoldingGetMapX(h), HoldingGetMapY(h)) == ARMY_OFF_THE_MAP && !HoldingIsInBattle(h);
}

// An adjacent foe comes before the siege, and the siege before marching. If the holding's cell is
// occupied or it is already in battle, the army waits beside it and tries again on a later turn.
void StepAttackHolding(uint32_t a) {
    if (TryFoe(a)) return;
    const uint32_t h = ArmyGetTargetHolding(a);
    if (HoldingIdValid(h) && NextStepIs(a, HoldingGetMapX(h), HoldingGetMapY(h))) {
        if (HoldingFree(h))
            MapAiSiegeStart(a, h);
        else
            S().mode = MAP_NEXT_ARMY;
        return;
    }
    MapArmyMarch(a);
}

void StepJoin(uint32_t a) {
    // For joining and pursuing, the target holding field carries an army id, hence the check with
    // ArmyIdValid.
    const uint32_t b = ArmyGetTargetHolding(a);
    if (ArmyIdValid(b) && NextStepIs(a, ArmyGetX(b), ArmyGetY(b)))
        S().mode = MAP_NEXT_ARMY;
    else
        MapArmyMarch(a);
}

// The pursuer's choice when the next step is the target army's cell; 0 when it is not.
uint32_t PursueChoice(uint32_t a) {
    const uint32_t b = ArmyGetTargetHolding(a);
    if (!ArmyIdValid(b) || !NextStepIs(a, ArmyGetX(b), ArmyGetY(b))) return 0;
    // A target already tied up in a battle cannot be drawn into a second one, so the pursuer
    // passes its turn next to it.
    if (ArmyGetPhase(b) != 0 || ArmyGetEngagement(b) != 0)
        S().mode = MAP_NEXT_ARMY;
    else
        MapAiClashStart(a, b);
    return 1;
}

void StepPursue(uint32_t a) {
    if (!PursueChoice(a)) MapArmyMarch(a);
}

void StepHold(uint32_t a) {
    if (!TryFoe(a)) S().mode = MAP_NEXT_ARMY;
}

void StepReturnHome(uint32_t a) {
    const uint32_t h = ArmyGetHomeHolding(a);
    if (HoldingIdValid(h) &&
        MapIsReachable(ArmyGetX(a), ArmyGetY(a), HoldingGetMapX(h), HoldingGetMapY(h), ArmyGetClan(a))) {
        MapArmyMarch(a);
        return;
    }
    // With no valid or reachable home the army is dissolved: once the blink has run, SettleBlink
    // merges and disbands it.
    S().mode = MAP_ARMY_END;
    S().endingArmy = a;
    // MapStartMarker blinks with kind 0, so adding one keeps stance 0 distinct from an encounter
    // marker.
    S().blinkKind = ArmyGetStanceToPlayer(a) + 1;
    S().blinkCounter = 0;
    S().blinkOn = 1;
    S().blinkDone = 0;
}

uint32_t MayStop(uint32_t a) { return ArmyCanStopAt(ArmyGetX(a), ArmyGetY(a), a); }

void ArriveMarchEngage(uint32_t a) {
    if (MayStop(a)) TryFoe(a);
}

// Unlike the step handler, this leaves the mode untouched when the holding is not free, so the
// remaining cells are still marched.
void ArriveAttackHolding(uint32_t a) {
    if (!MayStop(a) || TryFoe(a)) return;
    const uint32_t h = ArmyGetTargetHolding(a);
    if (HoldingIdValid(h) && NextStepIs(a, HoldingGetMapX(h), HoldingGetMapY(h)) && HoldingFree(h))
        MapAiSiegeStart(a, h);
}

void ArrivePursue(uint32_t a) {
    // PursueChoice may set MAP_NEXT_ARMY here, which makes FinishedCell cut the rest of the march.
    if (MayStop(a)) PursueChoice(a);
}

// --- the end of a turn and the day ------------------------------------

void StartNextArmyOrDay();

void EndTurn() {
    MapState& s = S();
    // The order's arrival code runs before the scene check because it may itself lead away from
    // the map.
    if (s.mode == MAP_AUTO && ArmyIdValid(s.current)) ArmyRunOrderArrive(s.current);
    if (s.mode == MAP_LEAVE || !OnMap()) {
        s.mode = MAP_LEAVE;
        return;
    }
    // A stop request is held until the turn ends, so the army halts on a whole cell. It is cleared
    // whatever the answer, and a refusal lets the march or the wait go on.
    if (s.stopRequest) {
        if (s.mode == MAP_PLAYER_MARCH || s.mode == MAP_WAIT_DAYS) {
            if (AskMessage(kNarration, s.mode == MAP_PLAYER_MARCH ? 1 : 2)) {
                s.mode = MAP_IDLE;
                ArmySetOrderKind(0, ARMY_ORDER_WAIT);
                MapTravelDays();
            }
        }
        s.stopRequest = 0;
    }
    if (ArmyIdValid(s.current)) ArmySetDayAction(s.current, 2);
    // The player's mode is remembered before the other armies overwrite it with MAP_AUTO, so a
    // march or wait over several days resumes once they have acted.
    if (s.current == 0 && MapPlayerMeetsEncounters()) s.returnMode = s.mode;
    StartNextArmyOrDay();
}

// Each call scans again from army 1; progress depends on EndTurn having marked the previous army
// as done. Army 0 is not part of the scan and moves after the day has passed.
void StartNextArmyOrDay() {
    MapState& s = S();
    for (uint32_t a = 1; a < ARMY_COUNT; ++a) {
        // Besides armies that have acted, this skips engaged ones and those with the chasing flag,
        // which SettleBlink sets on the attacked side so that the attacker alone carries the clash
        // on.
        if (!ArmyIsActive(a) || ArmyGetDayAction(a) != 0 || ArmyGetEngagement(a) != 0 || ArmyIsChasingArmy(a)) continue;
        s.current = a;
        const uint32_t phase = ArmyGetPhase(a);
        const uint32_t b = ArmyGetTargetHolding(a);
        // Phase 1 is an open field clash and phase 2 an open siege, both against the stored
        // target. If the sides are no longer hostile, MAP_NEXT_ARMY lets the next tick mark this
        // army as done and move on.
        if (phase == 1 || phase == 2) {
            const uint32_t hostile = phase == 1 ? ArmyClashStillHostile(a, b) : ArmySiegeStillHostile(a, b);
            if (!hostile) {
                s.mode = MAP_NEXT_ARMY;
                return;
            }
            ArmySetPhase(a, 0);
            if (phase == 1)
                MapAiClashStart(a, b);
            else
                MapAiSiegeStart(a, b);
            return;
        }
        ArmySetPhase(a, 0);
        // The mode must be set before MapArmyTurn, which ignores modes outside MAP_AUTO to
        // MAP_NEXT_ARMY.
        s.mode = MAP_AUTO;
        ArmySetDayAction(a, 1);
        MapArmyTurn(a);
        return;
    }
    // Every army has acted: the day passes.
    s.current = 0;
    // The order of the hooks is fixed, and the scene is checked after each one, because a daily
    // step can take the player off the map and the later ones must then not run.
    void (*const steps[])() = {gDayPass.armiesDailyStep, gDayPass.dayEnd, gDayPass.dayBegin, gDayPass.worldStep};
    for (uint32_t i = 0; i < 4; ++i) {
        if (steps[i]) steps[i]();
        if (!OnMap()) {
            s.mode = MAP_LEAVE;
            return;
        }
        if (i == 1 && gDayPass.repaint) gDayPass.repaint();
    }
    // Gives the player back the mode saved by EndTurn, for example MAP_PLAYER_MARCH, which
    // MapArmyTurn needs to continue his march.
    if (s.mode >= MAP_AUTO && s.mode <= MAP_NEXT_ARMY) s.mode = s.returnMode;
    if (!ArmyIsActive(0)) {
        s.mode = MAP_LEAVE;
        return;
    }
    ArmySetDayAction(0, 1);
    // With encounters switched off, army 0 is driven by its order like the others; otherwise an
    // army led by the player waits for input.
    if (GameStateIsArmyEncounterOff())
        s.mode = MAP_AUTO;
    else if (s.mode == MAP_NEXT_ARMY && PlayerLed(0))
        s.mode = MAP_IDLE;
    MapArmyTurn(0);
}

// The tick flips blinkOn at counts 0, 3 and 6, so starting from 1 the marker goes off, on and off,
// and the blink is done on the seventh tick.
void BeginBlink(uint32_t kind) {
    S().blinkKind = kind;
    S().blinkCounter = 0;
    S().blinkOn = 1;
    S().blinkDone = 0;
}

// The event trigger is stored rather than run, so that its events come after the army has blinked
// out and been removed.
void StartEnding(uint32_t a, uint32_t trigger) {
    MapState& s = S();
    s.endingArmy = a;
    s.storedTrigger = trigger;
    s.mode = a == 0 ? MAP_PLAYER_ARMY_END : MAP_ARMY_END;
    BeginBlink(ArmyGetStanceToPlayer(a) + 1);
}

void FinishTurnOf(uint32_t a) {
    if (!ArmyIdValid(a)) return;
    ArmySetDayAction(a, 2);
    ArmySetPhase(a, 0);
    ArmySetChasingArmy(a, 0);
}

void RunStoredTrigger() {
    const uint32_t t = S().storedTrigger;
    // Cleared before the events run, so the trigger fires once and one stored during those events
    // is not lost.
    S().storedTrigger = kMapNone;
    if (t != kMapNone) MapRunEventsStay(t);
}

// Step 4: the blink is done. 1 when the turn ends here.
uint32_t SettleBlink() {
    MapState& s = S();
    // Both ids are copied up front because events and scene changes below may alter the state.
    const uint32_t c = s.current, o = s.other;
    switch (s.mode) {
    case MAP_CLASH_START:
    case MAP_AI_CLASH:
        ArmySetPhase(c, 1);
        ArmySetTargetHolding(c, o);
        ArmySetChasingArmy(c, 0);
        ArmySetPhase(o, 1);
        ArmySetTargetHolding(o, c);
        // The defender gets the chasing flag and the attacker loses it, so just one of the two
        // restarts the clash on later days.
        ArmySetChasingArmy(o, 1);
        // A clash with army 0 is fought in the battle scene. The mode becomes MAP_LEAVE first, and
        // the resume mode is saved only if the events of trigger 14 kept the player on the map.
        // Returning 0 keeps the turn open until SettleClashDone.
        if (c == 0 || o == 0) {
            s.mode = MAP_LEAVE;
            ClanBreakOffRelations(ArmyGetClan(c), ArmyGetClan(o));
            GameStateSetWorkDaysLeft(kFieldWorkDays);
            if (PlayerLed(c)) ArmySetOrderKind(c, ARMY_ORDER_WAIT);
            RunEvents(14);
            if (OnMap()) {
                MapSaveMode(MAP_CLASH_DONE);
                GameStateSetScene(SCENE_BATTLE);
            }
            return 0;
        }
        ArmyEngage(c, o);
        s.mode = MAP_NEXT_ARMY;
        return 1;
    case MAP_SIEGE_START:
    case MAP_AI_SIEGE:
        ArmySetPhase(c, 2);
        ArmySetTargetHolding(c, o);
        ArmySetChasingArmy(c, 0);
        HoldingSetInBattle(o, 1);
        // Same course as a clash with army 0, but the saved mode leads to SettleSiegeDone when the
        // map resumes.
        if (c == 0) {
            s.mode = MAP_LEAVE;
            ClanBreakOffRelations(ArmyGetClan(c), HoldingGetOwnerClan(o));
            GameStateSetWorkDaysLeft(kSiegeWorkDays);
            if (PlayerLed(c)) ArmySetOrderKind(c, ARMY_ORDER_WAIT);
            RunEvents(16);
            if (OnMap()) {
                MapSaveMode(MAP_SIEGE_DONE);
                GameStateSetScene(SCENE_BATTLE);
            }
            return 0;
        }
        ArmyBeginSiege(c, o);
        s.mode = MAP_NEXT_ARMY;
        return 1;
    case MAP_PLAYER_ARMY_END: {
        const uint32_t e = s.endingArmy;
        // Army 0 is emptied instead of disbanded: the merge comes before its slots and troops are
        // wiped, then person 0 is put back as commander of an army without troops.
        ArmyMergeIntoHolding(e);
        for (uint32_t i = 0; i < ARMY_COMMANDER_SLOTS; ++i) {
            const uint32_t p = ArmyGetCommander(e, i);
            if (p != kMapNone) PersonSetInArmy(p, 0);
            ArmySetCommander(e, i, kMapNone);
        }
        ArmySetCommander(e, 0, 0);
        ArmySetTroops(e, 0);
        ArmySetOrderKind(e, ARMY_ORDER_WAIT);
        s.mode = MAP_IDLE;
        MapTravelDays();
        RunStoredTrigger();
        return 1;
    }
    case MAP_ARMY_END:
        ArmyMergeIntoHolding(s.endingArmy);
        ArmyDisband(s.endingArmy);
        // If the ending came from army 0's own turn, control returns to the player or passes on;
        // for other armies the returned 1 leads to EndTurn.
        if (c == 0) s.mode = PlayerLed(0) ? MAP_IDLE : MAP_NEXT_ARMY;
        RunStoredTrigger();
        return 1;
    default:
        return 0;
    }
}

// Back from a field battle.
void SettleClashDone() {
    MapState& s = S();
    const uint32_t c = s.current, o = s.other;
    // Engagement 3 marks the beaten side. The validity check keeps a bad opponent id from being
    // read, and it then counts as not beaten.
    const uint32_t ce = ArmyGetEngagement(c), oe = ArmyIdValid(o) ? ArmyGetEngagement(o) : 0;
    if (ce != 3 && oe != 3) {
        // No loser (undecided, or a result the battle did not write): both stay.
        s.mode = (c == 0 && PlayerLed(0)) ? MAP_IDLE : MAP_AUTO;
        FinishTurnOf(c);
        FinishTurnOf(o);
        MapTravelDays();
        MapRunEventsStay(15);
        return;
    }
    uint32_t loser;
    if (ce == 3) {
        loser = c;
        if (!PlayerLed(o)) ArmySetOrderKind(o, ARMY_ORDER_RETURN_HOME);
    } else {
        loser = o;
        // The winner goes home unless it is army 0 under the player's own control, whose orders
        // are left to him.
        if (!(c == 0 && PlayerLed(0) && !GameStateIsArmyEncounterOff())) ArmySetOrderKind(c, ARMY_ORDER_RETURN_HOME);
    }
    // The loser is removed when its blink ends, and trigger 15 waits until then; with no loser it
    // runs at once above.
    StartEnding(loser, 15);
    FinishTurnOf(c);
    FinishTurnOf(o);
    MapTravelDays();
}

// Back from a siege.
void SettleSiegeDone() {
    MapState& s = S();
    const uint32_t c = s.current, h = s.other;
    // Engagement 3 means the besieger lost and 1 that the holding fell; other values count as
    // undecided and just release both sides.
    const uint32_t ce = ArmyGetEngagement(c);
    if (ce == 3) {
        StartEnding(c, 17);
    } else if (ce != 1) {
        s.mode = (c == 0 && PlayerLed(0)) ? MAP_IDLE : MAP_AUTO;
        FinishTurnOf(c);
        if (HoldingIdValid(h)) HoldingSetInBattle(h, 0);
        MapTravelDays();
        MapRunEventsStay(17);
        return;
    } else {
        ArmyCaptureHolding(c, h);
        if (!MapRunEventsStay(17)) return;
        MarkOrderDoneAfterSiege(ArmyGetCommander(c, 0), h);
        // Trigger 17 runs a second time because the mission result may have changed in between,
        // and events that depend on it would miss it in the first run.
        if (!MapRunEventsStay(17)) return;
        if (c == 0 && !GameStateIsArmyEncounterOff() && PlayerLed(0)) {
            s.mode = MAP_IDLE;
        } else {
            // The army is sent home only if its order still names this holding, so an order
            // changed by the events is kept.
            if (ArmyGetOrderKind(c) == ARMY_ORDER_ATTACK_HOLDING && ArmyGetTargetHolding(c) == h)
                ArmySetOrderKind(c, ARMY_ORDER_RETURN_HOME);
            s.mode = MAP_NEXT_ARMY;
        }
        if (ArmyGetClan(c) == PlayerClan()) {
            HoldingSetIntelTimer(h, 3);
            HoldingSetIntelTown(h, 2);
            HoldingSetIntelGarrison(h, 2);
            HoldingSetIntelStores(h, 2);
        }
    }
    FinishTurnOf(c);
    if (HoldingIdValid(h)) HoldingSetInBattle(h, 0);
    MapTravelDays();
}

void FollowWithView(uint32_t d) {
    MapState& s = S();
    const int ax = int(ArmyGetX(0)), ay = int(ArmyGetY(0));
    const int vx = int(s.viewX), vy = int(s.viewY);
    // Moves the view once the army comes near an edge. Going north with the army in row 10 and the
    // view at 5, the gap of 5 shifts the view to 4, which leaves 6 rows above the army.
    if (d == DIR_NORTH && ay - vy <= 5 && vy > 0) s.viewY = uint32_t(std::max(ay - 6, 0));
    if (d == DIR_SOUTH && ay - vy > 23 && vy < 34) s.viewY = uint32_t(std::min(ay - 23, 34));
    if (d == DIR_WEST && ax - vx <= 7 && vx > 0) s.viewX = uint32_t(std::max(ax - 8, 0));
    if (d == DIR_EAST && ax - vx > 31 && vx < 88) s.viewX = uint32_t(std::min(ax - 31, 88));
    // If the army is still outside the view, for instance after the player scrolled away, the view
    // is centred on it.
    if (ax < int(s.viewX) || ax >= int(s.viewX + kMapViewColumns) || ay < int(s.viewY) ||
        ay >= int(s.viewY + kMapViewRows))
        MapCentreViewOn(uint32_t(ax), uint32_t(ay));
}

// Whether army 0 moving in d drags the whole map with it.
uint32_t ViewScrollsWith(uint32_t d) {
    // The limits are one cell wider than in FollowWithView because the army has not moved yet: 8
    // columns before a step west are 7 after it, so the sliding map and the final shift agree.
    const int ax = int(ArmyGetX(0)) - int(S().viewX), ay = int(ArmyGetY(0)) - int(S().viewY);
    switch (d) {
    case DIR_WEST:
        return S().viewX > 0 && ax <= 8;
    case DIR_EAST:
        return S().viewX != 88 && ax > 30;
    case DIR_NORTH:
        return S().viewY > 0 && ay <= 6;
    default:
        return S().viewY != 34 && ay > 22;
    }
}

// Step 1; 1 when a cell was finished.
uint32_t Animate(uint32_t* marchOver) {
    MapState& s = S();
    *marchOver = 0;
    if (!ArmyIdValid(s.current) || s.cellsLeft == 0) return 0;
    const uint32_t a = s.current;
    const uint32_t d = MapBestDirection(ArmyGetX(a), ArmyGetY(a));
    // No way forward ends the march early; marchOver reports it, since no cell was finished.
    if (d == NO_DIRECTION) {
        s.cellsLeft = 0;
        s.offsetX = s.offsetY = s.scrollX = s.scrollY = 0;
        *marchOver = 1;
        return 0;
    }
    s.direction = d;
    // A cell is 16 pixels, so an army in MAP_AUTO crosses it in 2 ticks and other marches take 4.
    const int step = s.mode == MAP_AUTO ? 8 : 4;
    const int dx = d == DIR_EAST ? step : d == DIR_WEST ? -step : 0;
    const int dy = d == DIR_SOUTH ? step : d == DIR_NORTH ? -step : 0;
    s.offsetX += dx;
    s.offsetY += dy;
    s.repaint = 1;
    if (a == 0 && ViewScrollsWith(d)) {
        // The map slides against the movement, which keeps the army in place on the screen.
        s.scrollX = -s.offsetX;
        s.scrollY = -s.offsetY;
    } else {
        s.scrollX = s.scrollY = 0;
    }
    if (std::abs(s.offsetX) < 16 && std::abs(s.offsetY) < 16) return 0;
    uint32_t x = ArmyGetX(a), y = ArmyGetY(a);
    MapStepDirection(&x, &y, d);
    // The army changes cell only after the full 16 pixels, and the offsets are zeroed in the same
    // tick so the picture does not jump.
    ArmySetX(a, x);
    ArmySetY(a, y);
    s.offsetX = s.offsetY = s.scrollX = s.scrollY = 0;
    --s.cellsLeft;
    if (a == 0) FollowWithView(d);
    if (s.cellsLeft == 0) *marchOver = 1;
    return 1;
}

// Step 9: what a finished cell leads to.
void FinishedCell() {
    MapState& s = S();
    const uint32_t a = s.current;
    // An army without troops cannot fight, so army 0 can meet a peddler here and nothing else
    // happens.
    if (!ArmyHasTroops(a)) {
        if (a == 0) MapPeddlerEncounter();
        return;
    }
    if (!PlayerLed(a) || GameStateIsArmyEncounterOff()) {
        const uint32_t kind = ArmyGetOrderKind(a);
        if (kind < 12) MapArmyArriveHandlers[kind](a);
        // A handler that changed the mode has started an encounter or ended the turn, so the cells
        // left are dropped.
        if (s.mode != MAP_AUTO) s.cellsLeft = 0;
        return;
    }
    if (a != 0) return;
    // Holdings are checked only if no army encounter came about, so one cell leads to at most one
    // encounter.
    if (MapCheckArmyEncounter(a) || MapCheckHoldingEncounter(a)) {
        if (s.mode == MAP_PICK_ARMY || s.mode == MAP_PICK_HOLDING || s.mode == MAP_LEAVE) return;
        s.cellsLeft = 0;
    }
}

}  // namespace

void SetMapDayPass(const MapDayPass& pass) { gDayPass = pass; }
const MapDayPass& GetMapDayPass() { return gDayPass; }

void MapClearSavedMode() { SavedMapMode = kMapNone; }

// Stores the mode to resume in, not the current one: SettleBlink passes MAP_CLASH_DONE, so the
// first tick after the battle goes to SettleClashDone.
void MapSaveMode(uint32_t mode) {
    const MapState& s = S();
    theMapSavedState.current = s.current;
    for (uint32_t i = 0; i < kMapCandidates; ++i) theMapSavedState.candidates[i] = s.candidates[i];
    theMapSavedState.candidateCount = s.candidateCount;
    theMapSavedState.waitDays = s.waitDays;
    theMapSavedState.returnMode = s.returnMode;
    theMapSavedState.other = s.other;
    SavedMapMode = mode;
}

void MapRestoreSavedMode() {
    // Call this only while a mode is saved, since SavedMapMode is copied unchecked. Clearing it at
    // the end means a saved turn is resumed once; view, march and blink are not part of it.
    MapState& s = S();
    s.mode = SavedMapMode;
    s.current = theMapSavedState.current;
    for (uint32_t i = 0; i < kMapCandidates; ++i) s.candidates[i] = theMapSavedState.candidates[i];
    s.candidateCount = theMapSavedState.candidateCount;
    s.waitDays = theMapSavedState.waitDays;
    s.returnMode = theMapSavedState.returnMode;
    s.other = theMapSavedState.other;
    SavedMapMode = kMapNone;
}

// Returns 0 when the events left the map, with MAP_LEAVE already set; callers must then return
// without setting another mode.
uint32_t MapRunEventsStay(uint32_t trigger) {
    RunEvents(trigger);
    if (OnMap()) return 1;
    S().mode = MAP_LEAVE;
    return 0;
}

void MapRunEvents(uint32_t trigger) { RunEvents(trigger); }

uint32_t MapPlayerMeetsEncounters() { return PlayerLed(0) && !GameStateIsArmyEncounterOff(); }

void MapCentreViewOn(uint32_t x, uint32_t y) {
    // The comparison comes before the subtraction because the coordinates are unsigned: x 30 gives
    // 10, while x 5 gives 0 instead of wrapping round.
    S().viewX = std::min(x > 20 ? x - 20 : 0, kMapViewMaxX);
    S().viewY = std::min(y > 15 ? y - 15 : 0, kMapViewMaxY);
}

// Indexed by order kind, so the entries must stay in the order of those constants and callers must
// check that the kind is below 12. These handlers open a turn; the arrive table below is used
// after each finished cell.
const MapArmyHandler MapArmyStepHandlers[12] = {
    MapArmyMarch, StepMarchEngage, MapArmyMarch, StepAttackHolding, StepJoin,     StepPursue,
    NextArmyStep, StepHold,        NextArmyStep, NextArmyStep,      NextArmyStep, StepReturnHome,
};
const MapArmyHandler MapArmyArriveHandlers[12] = {
    NoArrive,     ArriveMarchEngage, NoArrive,     ArriveAttackHolding, NoArrive,     ArrivePursue,
    NextArmyStep, NextArmyStep,      NextArmyStep, NextArmyStep,        NextArmyStep, NoArrive,
};

// Returns the last step on which the army may stop, not the number of passable cells. With speed 5
// and stops allowed at steps 1, 2 and 4, the result is 4: step 3 is passed through and step 5 is
// not entered.
uint32_t MapCountSteps(uint32_t a, uint32_t speed) {
    uint32_t x = ArmyGetX(a), y = ArmyGetY(a);
    uint32_t last = 0;
    for (uint32_t i = 1; i <= speed; ++i) {
        const uint32_t d = MapBestDirection(x, y);
        if (d == NO_DIRECTION) break;
        MapStepDirection(&x, &y, d);
        if (ArmyCanStopAt(x, y, a)) last = i;
    }
    return last;
}

void MapAnimate(uint32_t army, uint32_t cells) {
    S().current = army;
    S().cellsLeft = cells;
    // A request made before this march must not halt it.
    S().stopRequest = 0;
}

void MapStartMarker(uint32_t army, uint32_t direction) {
    MapState& s = S();
    // The marker is placed in pixels relative to the view and pushed half a cell toward the
    // opponent: column 12 with the view at 2 gives 160, and 168 when facing east.
    s.markerX = (int(ArmyGetX(army)) - int(s.viewX)) * 16;
    s.markerY = (int(ArmyGetY(army)) - int(s.viewY)) * 16;
    if (direction == DIR_NORTH) s.markerY -= 8;
    if (direction == DIR_SOUTH) s.markerY += 8;
    if (direction == DIR_WEST) s.markerX -= 8;
    if (direction == DIR_EAST) s.markerX += 8;
    BeginBlink(0);
}

namespace {
uint32_t DirectionBetween(uint32_t ax, uint32_t ay, uint32_t bx, uint32_t by) {
    // Made for neighbouring cells, where one coordinate differs; if both differ, the horizontal
    // direction wins.
    if (ax != bx) return ax < bx ? DIR_EAST : DIR_WEST;
    return ay < by ? DIR_SOUTH : DIR_NORTH;
}
}  // namespace

uint32_t MapDirectionToArmy(uint32_t a, uint32_t b) {
    return DirectionBetween(ArmyGetX(a), ArmyGetY(a), ArmyGetX(b), ArmyGetY(b));
}
uint32_t MapDirectionToHolding(uint32_t a, uint32_t h) {
    return DirectionBetween(ArmyGetX(a), ArmyGetY(a), HoldingGetMapX(h), HoldingGetMapY(h));
}

uint32_t MapCellVisible(uint32_t x, uint32_t y) {
    const MapState& s = S();
    // Counts whole cells within 39 by 29, then leaves out two areas along the top edge. With the
    // view at (0, 0), cell (7, 4) lies at (112, 64) and is rejected, while (8, 4) at (128, 64)
    // passes.
    if (x < s.viewX || y < s.viewY || x >= s.viewX + 39 || y >= s.viewY + 29) return 0;
    const uint32_t px = (x - s.viewX) * 16, py = (y - s.viewY) * 16;
    if (px < 128 && py < 80) return 0;
    if (px >= 336 && px < 624 && py < 64) return 0;
    return 1;
}

// Skips the blink when neither side can be seen: blinkDone is set directly, so the next tick
// settles the clash at once. That flag also keeps the current tick from ending the turn too early.
void MapAiClashStart(uint32_t a, uint32_t b) {
    SetCandidate(b);
    if (!MapCellVisible(ArmyGetX(a), ArmyGetY(a)) && !MapCellVisible(ArmyGetX(b), ArmyGetY(b))) {
        S().blinkKind = kMapBlinkNone;
        S().blinkDone = 1;
    } else {
        MapStartMarker(a, MapDirectionToArmy(a, b));
    }
    S().mode = MAP_AI_CLASH;
}

void MapAiSiegeStart(uint32_t a, uint32_t h) {
    SetCandidate(h);
    if (!MapCellVisible(ArmyGetX(a), ArmyGetY(a)) && !MapCellVisible(HoldingGetMapX(h), HoldingGetMapY(h))) {
        S().blinkKind = kMapBlinkNone;
        S().blinkDone = 1;
    } else {
        MapStartMarker(a, MapDirectionToHolding(a, h));
    }
    S().mode = MAP_AI_SIEGE;
}

uint32_t ConfirmArmyEncounter(uint32_t b, uint32_t single) {
    if (GameStateIsArmyEncounterOff()) return 0;
    theMessageWindow.SetTextSlot(0, ClanGetName(ArmyGetClan(b)));
    // The hostility flag is added to the message number: a single foe gives 74, or 75 if hostile.
    const uint32_t hostile = ArmyGetStanceToPlayer(b) >= STANCE_HOSTILE;
    return AskMessage(kNarration, (single ? 74 : 78) + hostile) != 0;
}

uint32_t ConfirmHoldingEncounter(uint32_t h, uint32_t single) {
    theMessageWindow.SetTextSlot(0, HoldingGetLabel(h, 1));
    uint32_t id = 82;
    if (PlayerRank() >= RANK_DAIMYO) id = 80 + HoldingIsHostileTo(h, PlayerClan());
    if (!single) id += 5;
    return AskMessage(kNarration, id) != 0;
}

void MarkOrderDoneAfterSiege(uint32_t officer, uint32_t h) {
    // Also turns away an empty commander slot, whose id lies outside the officers.
    if (officer >= OFFICER_COUNT) return;
    const uint32_t kind = OfficerGetMissionKind(officer), target = OfficerGetMissionTarget(officer);
    if (kind == ORDER_TAKE_HOLDING) {
        if (target == h) OfficerSetMissionResult(officer, MISSION_RESULT_SUCCESS);
        return;
    }
    if (kind != ORDER_TAKE_PROVINCE && kind != ORDER_TAKE_REGION) return;
    const uint32_t clan = OfficerGetClan(officer);
    for (uint32_t g = 0; g < HOLDING_COUNT; ++g) {
        const uint32_t p = HoldingGetProvince(g);
        const uint32_t inside = kind == ORDER_TAKE_PROVINCE ? p == target : ProvinceGetRegion(p) == target;
        const uint32_t k = HoldingGetKind(g);
        if (!inside || k == HOLDING_TOWN) continue;
        const uint32_t owner = HoldingGetOwnerClan(g);
        // One holding in the area with a foreign, unfriendly owner leaves the order open; towns
        // and ownerless holdings do not count against it.
        if (ClanIdValid(owner) && owner != clan && !HoldingIsFriendlyTo(g, clan)) return;
    }
    OfficerSetMissionResult(officer, MISSION_RESULT_SUCCESS);
}

namespace {
// The foes next to the player's army through its exits; up to four.
uint32_t ArmyCandidates(uint32_t a, uint32_t* out) {
    uint32_t n = 0;
    // Below daimyo only hostile armies qualify; from that rank on, the lower limit lets
    // non-hostile ones in too.
    const uint32_t need = PlayerRank() >= RANK_DAIMYO ? STANCE_NON_HOSTILE : STANCE_HOSTILE;
    for (uint32_t d = 0; d < 4 && n < kMapCandidates; ++d) {
        uint32_t x, y;
        if (!MapGridCanExit(ArmyGetX(a), ArmyGetY(a), d) || !Neighbour(ArmyGetX(a), ArmyGetY(a), d, &x, &y)) continue;
        const uint32_t b = ArmyGridGet(x, y);
        if (!ArmyIdValid(b) || b == a || !ArmyIsActive(b) || ArmyGetPhase(b) != 0) continue;
        if (ArmyGetStanceTo(a, b) >= need) out[n++] = b;
    }
    return n;
}

// The castles, temples and manors next to the player's army he may attack;
// up to four (holdings sharing a neighbour cell may be more: the rest are left).
uint32_t HoldingCandidates(uint32_t a, uint32_t* out) {
    uint32_t n = 0;
    const uint32_t clan = PlayerClan();
    for (uint32_t d = 0; d < 4; ++d) {
        uint32_t x, y;
        if (!MapGridCanExit(ArmyGetX(a), ArmyGetY(a), d) || !Neighbour(ArmyGetX(a), ArmyGetY(a), d, &x, &y)) continue;
        // A cell with an army on it is left to ArmyCandidates, since that army has to be met
        // first.
        if (ArmyGridGet(x, y) != ARMY_OFF_THE_MAP) continue;
        for (uint32_t h = 0; h < HOLDING_COUNT && n < kMapCandidates; ++h) {
            if (HoldingGetMapX(h) != x || HoldingGetMapY(h) != y || HoldingGetKind(h) == HOLDING_TOWN) continue;
            if (!ClanIdValid(HoldingGetOwnerClan(h)) || HoldingIsInBattle(h) || HoldingIsFriendlyTo(h, clan)) continue;
            // A daimyo may attack holdings on his own decision, while lower ranks need a war order
            // that names the holding.
            const uint32_t ok = PlayerRank() >= RANK_DAIMYO
                                    ? HoldingIsHostileTo(h, clan) || HoldingIsNonHostileTo(h, clan)
                                    : WarOrderNamesHolding(0, h);
            if (ok) out[n++] = h;
        }
    }
    return n;
}

// Returns 1 when the encounter has taken over the turn, which includes events leaving the map, and
// 0 when there is none or the player declined. One candidate is confirmed and begun directly;
// several switch to a picking mode. For armies askMore is 76, so 76 asks and 77 follows.
uint32_t StoreOrConfirm(uint32_t n, const uint32_t* ids, uint32_t (*confirm)(uint32_t, uint32_t), uint32_t trigger,
                        uint32_t askMore, uint32_t pickMode) {
    MapState& s = S();
    if (n == 0) return 0;
    if (n == 1) {
        if (!confirm(ids[0], 1)) return 0;
        ArmySetTargetHolding(0, ids[0]);
        SetCandidate(ids[0]);
        if (!MapRunEventsStay(trigger)) return 1;
        s.mode = pickMode == MAP_PICK_ARMY ? MAP_CLASH_START : MAP_SIEGE_START;
        if (pickMode == MAP_PICK_ARMY)
            MapStartMarker(0, MapDirectionToArmy(0, ids[0]));
        else
            MapStartMarker(0, MapDirectionToHolding(0, ids[0]));
        return 1;
    }
    if (!AskMessage(kNarration, askMore)) return 0;
    ShowMessage(kNarration, askMore + 1);
    for (uint32_t i = 0; i < kMapCandidates; ++i) s.candidates[i] = i < n ? ids[i] : kMapNone;
    s.candidateCount = n;
    s.mode = pickMode;
    return 1;
}
}  // namespace

uint32_t MapCheckArmyEncounter(uint32_t a) {
    if (!ArmyCanStopAt(ArmyGetX(a), ArmyGetY(a), a)) return 0;
    uint32_t ids[kMapCandidates];
    const uint32_t n = ArmyCandidates(a, ids);
    return StoreOrConfirm(n, ids, ConfirmArmyEncounter, 14, 76, MAP_PICK_ARMY);
}

uint32_t MapCheckHoldingEncounter(uint32_t a) {
    if (!MapPlayerMeetsEncounters() || !ArmyCanStopAt(ArmyGetX(a), ArmyGetY(a), a)) return 0;
    uint32_t ids[kMapCandidates];
    const uint32_t n = HoldingCandidates(a, ids);
    return StoreOrConfirm(n, ids, ConfirmHoldingEncounter, 16, 83, MAP_PICK_HOLDING);
}

void MapArmyTurn(uint32_t a) {
    MapState& s = S();
    if (s.mode == MAP_PLAYER_MARCH && PlayerLed(a)) {
        // The path is computed anew each day, so a route closed since yesterday is noticed and the
        // march is called off.
        if (MapFindPath(ArmyGetX(a), ArmyGetY(a), ArmyGetTargetX(a), ArmyGetTargetY(a), a)) {
            MapPlayerMarchDay();
        } else {
            ShowMessage(kNarration, 0);
            ArmySetOrderKind(a, ARMY_ORDER_WAIT);
            s.mode = MAP_IDLE;
            MapTravelDays();
        }
        return;
    }
    if (s.mode < MAP_AUTO || s.mode > MAP_NEXT_ARMY) return;
    s.current = a;
    // The army turns back when its rice is below a tenth of its troops: 1,000 men need 100, so 99
    // sends them home. This precedes reading the kind below, so the new order applies on the same
    // turn.
    if (ArmyGetRice(a) < ArmyGetTroops(a) / 10) ArmySetOrderKind(a, ARMY_ORDER_RETURN_HOME);
    if (!MapRunEventsStay(12)) return;
    const uint32_t kind = ArmyGetOrderKind(a);
    if (ArmyIsActive(a) && kind < 12 && ArmyRunOrderStart(a) != 0) {
        MapArmyStepHandlers[kind](a);
        return;
    }
    EndArmyTurnAt(a);
}

// Needs the distance field that MapArmyTurn has just built. It either starts today's march,
// handles arrival, or finds no cell to stop on, in which case the next cell decides between an
// encounter and calling the march off.
void MapPlayerMarchDay() {
    MapState& s = S();
    const uint32_t n = MapCountSteps(0, ArmyGetMarchSpeed(0));
    if (n > 0) {
        if (MapRunEventsStay(12)) MapAnimate(0, n);
        return;
    }
    if (ArmyGetX(0) == ArmyGetTargetX(0) && ArmyGetY(0) == ArmyGetTargetY(0)) {
        if (!MapRunEventsStay(13)) return;
        s.mode = MAP_IDLE;
        MapTravelDays();
        // The kind is read before the order is reset to waiting, as it decides whether the holding
        // is entered.
        const uint32_t kind = ArmyGetOrderKind(0);
        if (kind == ARMY_ORDER_ENTER_HOLDING || kind == ARMY_ORDER_RETURN_HOME)
            MapEnterHolding(ArmyGetTargetHolding(0));
        // Entering a holding can end the army's active state, so the order is reset only if it
        // still exists.
        if (ArmyIsActive(0)) ArmySetOrderKind(0, ARMY_ORDER_WAIT);
        return;
    }
    const uint32_t kind = ArmyGetOrderKind(0);
    uint32_t nx, ny;
    NextStep(0, &nx, &ny);
    if (nx == ArmyGetTargetX(0) && ny == ArmyGetTargetY(0)) {
        if (kind == ARMY_ORDER_ATTACK_HOLDING) {
            MapPlayerReachedHolding();
            return;
        }
        if (kind == ARMY_ORDER_PURSUE) {
            MapPlayerReachedArmy();
            return;
        }
    } else {
        // The target is further off than the next cell, yet no stop lies within one day's march;
        // the message names the speed that was not enough.
        theMessageWindow.SetNumberSlot(0, int32_t(ArmyGetMarchSpeed(0)));
        ShowMessage(kNarration, 73);
    }
    s.mode = MAP_IDLE;
    ArmySetOrderKind(0, ARMY_ORDER_WAIT);
    MapTravelDays();
}

void MapPlayerReachedHolding() {
    MapState& s = S();
    uint32_t x, y;
    NextStep(0, &x, &y);
    const uint32_t b = ArmyGridGet(x, y);
    // An army standing on the holding's cell has to be dealt with first. A free hostile one is
    // fought without asking, and any other ends the march.
    if (ArmyIdValid(b) && b != 0) {
        if (ArmyGetStanceToPlayer(b) >= STANCE_HOSTILE && ArmyGetPhase(b) == 0 && ArmyGetEngagement(b) == 0) {
            SetCandidate(b);
            MapStartMarker(0, MapDirectionToArmy(0, b));
            s.mode = MAP_CLASH_START;
            return;
        }
        if (ArmyGetStanceToPlayer(b) >= STANCE_HOSTILE) ShowMessage(kNarration, 89);
        s.mode = MAP_IDLE;
        return;
    }
    const uint32_t h = ArmyGetTargetHolding(0);
    // Idle is the fallback for every exit below; only a confirmed siege replaces it.
    s.mode = MAP_IDLE;
    if (!HoldingIdValid(h) || HoldingGetMapX(h) != x || HoldingGetMapY(h) != y) return;
    if (HoldingIsInBattle(h)) {
        ShowMessage(kNarration, 90);
        return;
    }
    theMessageWindow.SetTextSlot(0, HoldingGetLabel(h, 1));
    if (!AskMessage(kNarration, 82)) return;
    SetCandidate(h);
    MapStartMarker(0, MapDirectionToHolding(0, h));
    s.mode = MAP_SIEGE_START;
}

void MapPlayerReachedArmy() {
    MapState& s = S();
    const uint32_t b = ArmyGetTargetHolding(0);
    s.mode = MAP_IDLE;
    // The target may have moved since the path was made, so its cell is checked again before the
    // clash.
    if (!ArmyIdValid(b) || !NextStepIs(0, ArmyGetX(b), ArmyGetY(b))) return;
    if (ArmyGetPhase(b) != 0 || ArmyGetEngagement(b) != 0) {
        ShowMessage(kNarration, 89);
        return;
    }
    SetCandidate(b);
    MapStartMarker(0, MapDirectionToArmy(0, b));
    s.mode = MAP_CLASH_START;
}

void MapMachineTick() {
    MapState& s = S();
    if (s.mode == MAP_LEAVE) return;
    uint32_t endTurn = 0;
    // 1. The march.
    uint32_t marchOver = 0;
    const uint32_t finished = Animate(&marchOver);
    // 2. Frames.
    if (++s.frameTicks >= 4) {
        s.frameTicks = 0;
        s.armyFrame = (s.armyFrame + 1) % 3;
        s.partyFrame = (s.partyFrame + 1) % 4;
        s.repaint = 1;
    }
    // 3. Blink.
    if (s.blinkKind != kMapBlinkNone) {
        if (s.blinkCounter == 0 || s.blinkCounter == 3 || s.blinkCounter == 6) s.blinkOn ^= 1;
        if (s.blinkCounter >= 6) {
            s.blinkDone = 1;
            s.blinkKind = kMapBlinkNone;
        } else {
            ++s.blinkCounter;
        }
        s.repaint = 1;
    }
    // 4. Settled encounters and endings.
    if (s.blinkDone) {
        // Cleared before settling, so that one blink is settled once.
        s.blinkDone = 0;
        if (SettleBlink()) endTurn = 1;
        if (s.mode == MAP_LEAVE) return;
    }
    // 5. Waiting.
    if (s.mode == MAP_WAIT_DAYS && s.cellsLeft == 0 && s.blinkKind == kMapBlinkNone) {
        // One waiting day passes per turn. With 3 days left, the third pass reaches 0 and sets the
        // mode to idle, but endTurn is still set, so that last day is played out too.
        if (s.waitDays > 0) --s.waitDays;
        if (s.waitDays == 0) {
            s.mode = MAP_IDLE;
            ArmySetOrderKind(0, ARMY_ORDER_WAIT);
            MapTravelDays();
        }
        endTurn = 1;
    }
    // 6, 7. Back from the battle scene.
    if (s.mode == MAP_CLASH_DONE) {
        SettleClashDone();
        if (s.mode == MAP_LEAVE) return;
        // If the result started an army's blink, the turn stays open and SettleBlink ends it
        // later.
        if (s.blinkKind == kMapBlinkNone) endTurn = 1;
    } else if (s.mode == MAP_SIEGE_DONE) {
        SettleSiegeDone();
        if (s.mode == MAP_LEAVE) return;
        if (s.blinkKind == kMapBlinkNone) endTurn = 1;
    }
    // 9. A finished cell.
    if (finished) {
        FinishedCell();
        if (s.mode == MAP_LEAVE) return;
        // An encounter may have cut the march short after Animate reported, so the end is worked
        // out again here.
        if (s.cellsLeft == 0 && s.mode != MAP_PICK_ARMY && s.mode != MAP_PICK_HOLDING) marchOver = 1;
    }
    // 10. The end of the turn.
    const uint32_t picking = s.mode == MAP_PICK_ARMY || s.mode == MAP_PICK_HOLDING;
    // A pending blink or settlement must finish first, or EndTurn would move current to another
    // army before SettleBlink has used it.
    const uint32_t settling = s.blinkKind != kMapBlinkNone || s.blinkDone;
    if (!settling && !picking &&
        (endTurn || s.mode == MAP_NEXT_ARMY ||
         (marchOver && s.mode != MAP_IDLE && s.mode != MAP_CLASH_START && s.mode != MAP_SIEGE_START)))
        EndTurn();
}
