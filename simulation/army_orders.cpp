/*
 * Carries out an army's standing order for one day of the campaign map. ArmyDailyStep first
 * settles a running clash or siege; otherwise it runs three handlers picked by order kind: start
 * checks the goal and plans the path, step walks it, and arrive acts on where the army ended. A 0
 * from start or step ends the chain for that day. The path lives in a grid shared by all armies,
 * so an army's step has to follow its own start before another army plans. Handlers often just
 * change the order kind, and the new order is then picked up by the next lookup.
 */
#include "simulation/army_orders.h"

#include "simulation/army_clash.h"
#include "simulation/events.h"
#include "simulation/world_reports.h"
#include "world/army.h"
#include "world/army_grid.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/map_grid.h"
#include "world/queries.h"

namespace {

// As a start handler this ends the day before any step; SkipAction instead lets the step run
// without planning a path, which suits an order that stays in place.
uint32_t FalseHandler(uint32_t) { return 0; }
uint32_t SkipAction(uint32_t) { return 1; }
void EmptyHandler(uint32_t) {}

bool At(uint32_t a, uint32_t x, uint32_t y) { return ArmyGetX(a) == x && ArmyGetY(a) == y; }
bool AtHolding(uint32_t a, uint32_t h) { return At(a, HoldingGetMapX(h), HoldingGetMapY(h)); }
bool AtArmy(uint32_t a, uint32_t o) { return At(a, ArmyGetX(o), ArmyGetY(o)); }

bool ReachableFor(uint32_t a, uint32_t x, uint32_t y) {
    return MapIsReachable(ArmyGetX(a), ArmyGetY(a), x, y, ArmyGetClan(a)) != 0;
}
// Plans the path to (x, y) into the distance grid when the cell is reachable.
bool PathTo(uint32_t a, uint32_t x, uint32_t y) {
    if (!ReachableFor(a, x, y)) return false;
    MapFindPath(ArmyGetX(a), ArmyGetY(a), x, y, a);
    return true;
}
bool PathToHolding(uint32_t a, uint32_t h) { return PathTo(a, HoldingGetMapX(h), HoldingGetMapY(h)); }

// Only swaps the order. The 0 it returns stops the day's chain, so the march home is planned when
// the army next runs its start handler.
uint32_t ReturnHome(uint32_t a) {
    ArmySetOrderKind(a, ARMY_ORDER_RETURN_HOME);
    return 0;
}

bool NoDirection(uint32_t a) { return MapBestDirection(ArmyGetX(a), ArmyGetY(a)) == NO_DIRECTION; }

// Whether the next step of the march from the army's own cell is (x, y).
bool NextStepIs(uint32_t a, uint32_t x, uint32_t y) {
    // Works on copies, so the army itself does not move; the answer depends on the grid filled by
    // the last path planned.
    uint32_t nx = ArmyGetX(a);
    uint32_t ny = ArmyGetY(a);
    MapStepToward(&nx, &ny);
    return nx == x && ny == y;
}

// One move of the working position; the army is set there when it may stop.
bool MoveOnce(uint32_t a, uint32_t* x, uint32_t* y) {
    // The working position advances even when the army may not stop there, which lets a march pass
    // over a cell it cannot end on.
    MapStepToward(x, y);
    if (!ArmyCanStopAt(*x, *y, a)) return false;
    ArmySetX(a, *x);
    ArmySetY(a, *y);
    return true;
}

// True means a clash was started and the caller must end the day's walk.
bool EngageAdjacentFoe(uint32_t a) {
    uint32_t foe = ArmyFindAdjacentFoe(a);
    if (!ArmyIdValid(foe)) return false;
    ArmyEngage(a, foe);
    return true;
}

// Any non-zero phase counts as busy, so an army in a siege is refused as well as one in a clash.
bool InClashOrEngaged(uint32_t o) { return ArmyGetPhase(o) != 0 || ArmyGetEngagement(o) != 0; }

// The player's army comes home: the town scene of the holding opens.
void ShowPlayerArrival(uint32_t a, uint32_t h) {
    // Army 0 is the player's; other armies come home without a scene change. Callers run this
    // before ArmyAbsorbIntoHolding, since the report reads army 0's commander.
    if (a != 0) return;
    ReportSay(ArmyGetCommander(0, 0), 53);
    GameStateSetPlace(SCENE_TOWN);
    GameStateSetScene(SCENE_TOWN);
    GameStateSetCurrentTown(h);
    GameStateSetLastTown(h);
}

// Standing on the target already turns the march into orderAtTarget and ends the day; with no path
// to it, the army is sent home.
uint32_t MarchStartTo(uint32_t a, uint32_t orderAtTarget) {
    uint32_t tx = ArmyGetTargetX(a);
    uint32_t ty = ArmyGetTargetY(a);
    if (At(a, tx, ty)) {
        ArmySetOrderKind(a, orderAtTarget);
        return 0;
    }
    return PathTo(a, tx, ty) ? 1 : ReturnHome(a);
}
uint32_t OrderMarchStart(uint32_t a) { return MarchStartTo(a, ARMY_ORDER_WAIT); }
uint32_t OrderMarchEngageStart(uint32_t a) { return MarchStartTo(a, ARMY_ORDER_HOLD); }

uint32_t OrderEnterHoldingStart(uint32_t a) {
    uint32_t h = ArmyGetTargetHolding(a);
    // Ownership is tested again at each start, so a holding that changes hands during the march
    // turns the army back.
    if (HoldingIdValid(h) && HoldingGetOwnerClan(h) == ArmyGetClan(a)) {
        if (AtHolding(a, h)) {
            if (HoldingIsInBattle(h))
                ArmyDisband(a);
            else
                ArmyAbsorbIntoHolding(a, h);
            return 0;
        }
        if (PathToHolding(a, h)) return 1;
    }
    return ReturnHome(a);
}

uint32_t OrderAttackHoldingStart(uint32_t a) {
    uint32_t h = ArmyGetTargetHolding(a);
    if (!HoldingIdValid(h) || HoldingIsFriendlyTo(h, ArmyGetClan(a)) || AtHolding(a, h)) return ReturnHome(a);
    return PathToHolding(a, h) ? 1 : ReturnHome(a);
}

uint32_t OrderJoinStart(uint32_t a) {
    // The target holding field carries an army's number for the join and pursue orders, and
    // ArmyDailyStep reads it as the opponent during a clash.
    uint32_t o = ArmyGetTargetHolding(a);
    if (ArmyIdValid(o) && ArmyIsActive(o)) {
        if (AtArmy(a, o)) {
            ArmyDisband(a);
            return 0;
        }
        if (PathTo(a, ArmyGetX(o), ArmyGetY(o))) return 1;
    }
    return ReturnHome(a);
}

uint32_t OrderPursueStart(uint32_t a) {
    uint32_t o = ArmyGetTargetHolding(a);
    if (ArmyIdValid(o) && ArmyIsActive(o) && ArmyHasTroops(o) && ArmyGetStanceTo(o, a) == STANCE_HOSTILE &&
        !AtArmy(a, o) && PathTo(a, ArmyGetX(o), ArmyGetY(o)))
        return 1;
    return ReturnHome(a);
}

// The army that is seeking, kept here because the query callbacks receive only a candidate's
// number. It must be set, and the scratch grids flooded from that army, before the query runs.
uint32_t gSeeker = 0;

uint32_t SeekArmyScore(uint32_t o) {
    const uint32_t a = gSeeker;
    // 0 marks a rejected candidate, so a match scores o + 1 to keep army 0 distinct from it. Among
    // hostile, idle armies within distance 10 the lowest number wins, not the nearest: army 2 at
    // distance 9 scores 3 and beats army 5 at distance 1, which scores 6.
    if (o == a || !ArmyHasTroops(o) || ArmyGetStanceTo(o, a) != STANCE_HOSTILE || ArmyGetPhase(o) != 0 ||
        ArmyGetEngagement(o) != 0)
        return 0;
    if (!MapGridCellValid(ArmyGetX(o), ArmyGetY(o))) return 0;
    return WorldScratchDistances()[MapCellIndex(ArmyGetX(o), ArmyGetY(o))] <= 10 ? o + 1 : 0;
}

uint32_t OrderSeekArmyStart(uint32_t a) {
    MapFloodDistances(ArmyGetX(a), ArmyGetY(a), WorldScratchDistances(), a);
    gSeeker = a;
    QueryAllArmies(QUERY_PICK_LOWEST, SeekArmyScore, nullptr);
    uint32_t pick = QueryPicks.armies.lowest;
    if (ArmyIdValid(pick)) {
        ArmySetTargetHolding(a, pick);
        ArmySetOrderKind(a, ARMY_ORDER_PURSUE);
    }
    // ArmyRunOrderStep looks the order kind up again, so after a pick the pursue step runs on the
    // same day. Without a pick the seek order's own step returns 0 and the army stays put.
    return 1;
}

uint32_t SeekHoldingScore(uint32_t h) {
    const uint32_t clan = ArmyGetClan(gSeeker);
    if (HoldingIsFriendlyTo(h, clan) || HoldingIsInBattle(h) || HoldingIsSparedByOthers(h)) return 0;
    uint32_t x = HoldingGetMapX(h);
    uint32_t y = HoldingGetMapY(h);
    if (!MapGridCellValid(x, y)) return 0;
    uint32_t d = WorldScratchDistances()[MapCellIndex(x, y)];
    // The distance flood alone does not settle whether the clan can get there, so the cell must
    // also be marked in the reach grid.
    if (d > 10 || WorldScratchReach()[MapCellIndex(x, y)] == REACH_UNREACHED) return 0;
    // As d is at most 10, the holding's number outweighs distance: holding 3 at distance 10 scores
    // 610 and comes before holding 4 at distance 1 with 801.
    return d + 200 * h;
}

uint32_t OrderSeekHoldingStart(uint32_t a) {
    MapFloodDistances(ArmyGetX(a), ArmyGetY(a), WorldScratchDistances(), a);
    MapFloodReachable(ArmyGetX(a), ArmyGetY(a), ArmyGetClan(a), WorldScratchReach());
    gSeeker = a;
    QueryAllHoldings(HQ_CASTLE | HQ_TEMPLE | HQ_MANOR | QUERY_PICK_LOWEST, SeekHoldingScore, nullptr);
    uint32_t pick = QueryPicks.holdings.lowest;
    if (HoldingIdValid(pick)) {
        ArmySetTargetHolding(a, pick);
        ArmySetOrderKind(a, ARMY_ORDER_ATTACK_HOLDING);
    } else {
        ArmySetOrderKind(a, ARMY_ORDER_RETURN_HOME);
    }
    return 0;
}

uint32_t OrderReturnHomeStart(uint32_t a) {
    uint32_t h = ArmyGetHomeHolding(a);
    if (HoldingIdValid(h) && HoldingGetOwnerClan(h) == ArmyGetClan(a)) {
        if (!AtHolding(a, h)) {
            if (PathToHolding(a, h)) return 1;
            // Home still belongs to the clan but no path leads there, so the troops are returned
            // without a march. The merge comes before the disbanding because it needs the army's
            // troops.
            ArmyMergeIntoHolding(a);
            ArmyDisband(a);
            return 0;
        }
        if (!HoldingIsInBattle(h)) {
            ShowPlayerArrival(a, h);
            ArmyAbsorbIntoHolding(a, h);
            return 0;
        }
    }
    // Reached when home is invalid, lost to another clan, or being fought over while the army
    // stands on it; the army is dissolved without being absorbed.
    ArmyDisband(a);
    return 0;
}

// Up to the march speed of moves; after each move that placed the army,
// `afterPlaced` may end the walk with its own result (-1 walks on). Else
// whether the army was placed anywhere.
template <typename AfterPlaced>
uint32_t Walk(uint32_t a, AfterPlaced afterPlaced) {
    uint32_t x = ArmyGetX(a);
    uint32_t y = ArmyGetY(a);
    bool placed = false;
    for (uint32_t i = ArmyGetMarchSpeed(a); i > 0; --i) {
        // A cell where the army may not stop still uses up a move. With speed 3 and only the
        // second cell blocked, the army is placed on the first and third; with only the third
        // blocked, it ends the day on the second.
        if (!MoveOnce(a, &x, &y)) continue;
        placed = true;
        const int32_t r = afterPlaced();
        if (r >= 0) return static_cast<uint32_t>(r);
    }
    return placed;
}

bool CannotWalk(uint32_t a) { return NoDirection(a) || ArmyGetMarchSpeed(a) == 0; }

uint32_t OrderMarchStep(uint32_t a) {
    if (NoDirection(a)) return 0;
    return Walk(a, [] { return -1; });
}

uint32_t OrderMarchEngageStep(uint32_t a) {
    if (EngageAdjacentFoe(a) || CannotWalk(a)) return 0;
    // Foes are looked for after each placement, so a fast army cannot march past one; the 0 also
    // keeps the arrive handler from running.
    return Walk(a, [a] { return EngageAdjacentFoe(a) ? 0 : -1; });
}

// The attacker reaches the holding's neighbour: the siege begins unless an
// army stands on the holding.
uint32_t GoToSiege(uint32_t a, uint32_t h) {
    // When the siege cannot begin the result is still 0: the army keeps its order beside the
    // holding and tries again on a later day.
    if (!ArmyIdValid(ArmyGridGet(HoldingGetMapX(h), HoldingGetMapY(h))) && !HoldingIsInBattle(h)) ArmyBeginSiege(a, h);
    return 0;
}

uint32_t OrderAttackHoldingStep(uint32_t a) {
    const uint32_t h = ArmyGetTargetHolding(a);
    const uint32_t hx = HoldingGetMapX(h);
    const uint32_t hy = HoldingGetMapY(h);
    if (EngageAdjacentFoe(a)) return 0;
    if (NextStepIs(a, hx, hy)) return GoToSiege(a, h);
    if (CannotWalk(a)) return 0;
    return Walk(a, [=] {
        if (EngageAdjacentFoe(a)) return 0;
        return NextStepIs(a, hx, hy) ? static_cast<int32_t>(GoToSiege(a, h)) : -1;
    });
}

uint32_t OrderJoinStep(uint32_t a) {
    const uint32_t o = ArmyGetTargetHolding(a);
    const uint32_t ox = ArmyGetX(o);
    const uint32_t oy = ArmyGetY(o);
    if (NextStepIs(a, ox, oy) || NoDirection(a)) return 0;
    // Stops beside the other army, whose cell is read once before the walk; the 1 lets the arrive
    // handler fire its events.
    return Walk(a, [=] { return NextStepIs(a, ox, oy) ? 1 : -1; });
}

// Next to the pursued army: the clash begins unless it is already fighting.
int32_t CatchUp(uint32_t a, uint32_t o, int32_t whenBusy) {
    // whenBusy is 0 if the army has not moved today and 1 after a walk, so that arrival events run
    // only when it was placed somewhere.
    if (InClashOrEngaged(o)) return whenBusy;
    ArmyEngage(a, o);
    return 0;
}

uint32_t OrderPursueStep(uint32_t a) {
    const uint32_t o = ArmyGetTargetHolding(a);
    const uint32_t ox = ArmyGetX(o);
    const uint32_t oy = ArmyGetY(o);
    if (NextStepIs(a, ox, oy)) return static_cast<uint32_t>(CatchUp(a, o, 0));
    if (CannotWalk(a)) return 0;
    return Walk(a, [=] { return NextStepIs(a, ox, oy) ? CatchUp(a, o, 1) : -1; });
}

uint32_t OrderHoldStep(uint32_t a) {
    EngageAdjacentFoe(a);
    return 0;
}

void ArriveAtTarget(uint32_t a, uint32_t orderAtTarget) {
    // A walk that placed the army anywhere leads here, so the target may still be days away and
    // the order then stays. The events run after the order change and see the new kind.
    if (At(a, ArmyGetTargetX(a), ArmyGetTargetY(a))) ArmySetOrderKind(a, orderAtTarget);
    RunEvents(TRIGGER_ARMY_ARRIVED);
}
void OrderMarchArrive(uint32_t a) { ArriveAtTarget(a, ARMY_ORDER_WAIT); }
void OrderMarchEngageArrive(uint32_t a) { ArriveAtTarget(a, ARMY_ORDER_HOLD); }

// The army on holding h's cell goes in, or is disbanded while h is fought over.
void EnterIfThere(uint32_t a, uint32_t h, bool showArrival) {
    if (!HoldingIdValid(h) || !AtHolding(a, h)) return;
    if (HoldingIsInBattle(h)) {
        ArmyDisband(a);
        return;
    }
    if (showArrival) ShowPlayerArrival(a, h);
    ArmyAbsorbIntoHolding(a, h);
}

void OrderEnterHoldingArrive(uint32_t a) {
    EnterIfThere(a, ArmyGetTargetHolding(a), false);
    RunEvents(TRIGGER_ARMY_ARRIVED);
}

void OrderAttackHoldingArrive(uint32_t a) {
    uint32_t h = ArmyGetTargetHolding(a);
    // The army already stands on the holding's cell, so there is nothing left to besiege and it
    // turns home.
    if (HoldingIdValid(h) && AtHolding(a, h)) ArmySetOrderKind(a, ARMY_ORDER_RETURN_HOME);
    RunEvents(TRIGGER_ARMY_ARRIVED);
}

void OrderGoalArrive(uint32_t) { RunEvents(TRIGGER_ARMY_ARRIVED); }

// Settles on the holding of byte 7, as the march home always has.
void OrderReturnHomeArrive(uint32_t a) {
    EnterIfThere(a, ArmyGetTargetHolding(a), true);
    RunEvents(TRIGGER_ARMY_ARRIVED);
}

}  // namespace

// The three tables are indexed by order kind and must keep the same row order; a new kind needs an
// entry in each.
const ArmyOrderHandler ArmyOrderStartHandlers[ARMY_ORDER_KINDS] = {
    OrderMarchStart,    OrderMarchEngageStart, OrderEnterHoldingStart, OrderAttackHoldingStart,
    OrderJoinStart,     OrderPursueStart,      FalseHandler,           SkipAction,
    OrderSeekArmyStart, OrderSeekHoldingStart, FalseHandler,           OrderReturnHomeStart,
};
const ArmyOrderHandler ArmyOrderStepHandlers[ARMY_ORDER_KINDS] = {
    OrderMarchStep, OrderMarchEngageStep, OrderMarchStep, OrderAttackHoldingStep, OrderJoinStep, OrderPursueStep,
    FalseHandler,   OrderHoldStep,        FalseHandler,   FalseHandler,           FalseHandler,  OrderMarchStep,
};
const ArmyArriveHandler ArmyOrderArriveHandlers[ARMY_ORDER_KINDS] = {
    OrderMarchArrive,
    OrderMarchEngageArrive,
    OrderEnterHoldingArrive,
    OrderAttackHoldingArrive,
    OrderGoalArrive,
    OrderGoalArrive,
    EmptyHandler,
    EmptyHandler,
    EmptyHandler,
    EmptyHandler,
    EmptyHandler,
    OrderReturnHomeArrive,
};

uint32_t ArmyRunOrderStart(uint32_t army) {
    uint32_t k = ArmyGetOrderKind(army);
    return k < ARMY_ORDER_KINDS ? ArmyOrderStartHandlers[k](army) : 0;
}
uint32_t ArmyRunOrderStep(uint32_t army) {
    uint32_t k = ArmyGetOrderKind(army);
    return k < ARMY_ORDER_KINDS ? ArmyOrderStepHandlers[k](army) : 0;
}
void ArmyRunOrderArrive(uint32_t army) {
    uint32_t k = ArmyGetOrderKind(army);
    if (k < ARMY_ORDER_KINDS) ArmyOrderArriveHandlers[k](army);
}

uint32_t ArmyFindAdjacentFoe(uint32_t army) {
    int32_t near[4];
    uint32_t n = ArmyListNeighbours(army, near, 12);
    // 255 stands for no foe found; callers test the result with ArmyIdValid. Armies without troops
    // or already fighting are passed over, and of several the lowest number is taken, so
    // neighbours 7 and 3 give 3.
    uint32_t best = 255;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t o = static_cast<uint32_t>(near[i]);
        if (o < best && ArmyHasTroops(o) && ArmyGetPhase(o) == 0 && ArmyGetEngagement(o) == 0) best = o;
    }
    return best;
}

uint32_t ArmyDailyStep(uint32_t army) {
    // A day action other than 0 means the army has had its turn, so a second call before it is
    // reset does nothing.
    if (ArmyGetOrderKind(army) == ARMY_ORDER_NONE || !ArmyHasTroops(army) || ArmyGetDayAction(army) != 0 ||
        ArmyGetEngagement(army) != 0 || ArmyIsChasingArmy(army))
        return 0;
    ArmySetDayAction(army, 1);
    const uint32_t other = ArmyGetTargetHolding(army);
    // Phase 1 is a clash and phase 2 a siege, and either takes up the whole day without touching
    // the order. Phase 3 is cleared and the army goes on to its order at once.
    switch (ArmyGetPhase(army)) {
    case 1:
        if (ArmyClashStillHostile(army, other)) ArmyClash(army, other);
        ArmySetDayAction(army, 2);
        return 1;
    case 2:
        if (ArmySiegeStillHostile(army, other)) ArmySiegeDay(army, other);
        ArmySetDayAction(army, 2);
        return 1;
    case 3:
        ArmySetPhase(army, 0);
        break;
    default:
        break;
    }
    // Rice below a tenth of the troops forces the army home: 1000 men with 99 rice turn back, with
    // 100 they carry on. The division rounds down, so fewer than 10 men never trigger it. It comes
    // before the start handler, which therefore already plans the way home.
    if (ArmyGetRice(army) < ArmyGetTroops(army) / 10) ArmySetOrderKind(army, ARMY_ORDER_RETURN_HOME);
    RunEvents(TRIGGER_ARMY_STEP);
    if (ArmyRunOrderStart(army) && ArmyRunOrderStep(army)) ArmyRunOrderArrive(army);
    ArmySetDayAction(army, 2);
    return 1;
}

void ArmiesDailyStep() {
    if (GameStateGetScene() == SCENE_MAP) return;
    QueryAllArmies(0, ArmyDailyStep, nullptr);
}
