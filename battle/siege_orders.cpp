/*
 * Plays one unit's turn in a siege. SiegeUnitTurn hands the unit to the handler of its order,
 * which usually tries a rally first, then acts if the unit stands on its target, and otherwise
 * walks there; when a walk gets nowhere, several handlers fall back on a sally, and a sally falls
 * back on waiting. Movement rests on one shared grid of path costs that FloodFrom overwrites, so
 * distances must be read before the next flood. Most helpers return nonzero when they used up the
 * action, and callers stop at the first that does.
 */
#include "battle/siege_orders.h"

#include <algorithm>
#include <span>

#include "battle/battle_end_checks.h"
#include "battle/battle_formulas.h"
#include "battle/battle_map.h"
#include "battle/battle_paths.h"
#include "battle/battle_presenter.h"
#include "battle/battle_system_menu.h"
#include "battle/siege_commands.h"
#include "battle/siege_day.h"
#include "battle/siege_keep_attacks.h"
#include "battle/unit_actions.h"
#include "battle/unit_orders.h"
#include "engine/random.h"
#include "world/officer.h"

namespace {

constexpr uint32_t kRallyMorale = 29;
// A watchtower under construction is stored as the object of its cell, counting up from 8 to 11,
// where 11 is the finished tower.
constexpr uint32_t kTowerFirst = 8, kTowerDone = 11;
constexpr uint32_t kLastWorksStage = 2;
constexpr uint32_t kWorksDone = 100;
// The besiegers' commander on the works reaching stages 1, 2 and 3.
constexpr uint32_t kSayWorksStage = 1454;
constexpr uint32_t kMaxExitTerrain = 4;

BattlePresenter& P() { return BattleGetPresenter(); }

// The path costs from cell to every cell; 254 or more: not reached or blocked.
void FloodFrom(BattleCell cell) { GridFindPath(cell, BATTLE_NO_CELL); }
uint32_t Distance(BattleCell cell) { return GridCellCost(cell); }
bool Reached(uint32_t distance) { return distance < PATH_OPEN; }

// The facings 0-3 in a random order.
struct Facings {
    uint8_t f[BATTLE_NO_FACING] = {0, 1, 2, 3};
    Facings() { ShuffleList(BATTLE_NO_FACING, f); }
};

// Of cells, the one with the least distance below 254, the first on ties;
// the invalid cell when none is reached.
template <typename Cells>
BattleCell Nearest(const Cells& cells) {
    BattleCell best = BATTLE_NO_CELL;
    // Starting at PATH_OPEN shuts out unreached cells without a separate test, and the strict
    // comparison below keeps the first of equal cells.
    uint32_t least = PATH_OPEN;
    for (BattleCell c : cells) {
        const uint32_t d = BattleCellValid(c) ? Distance(c) : PATH_BLOCKED;
        if (d < least) {
            least = d;
            best = c;
        }
    }
    return best;
}

struct Neighbours {
    BattleCell cells[BATTLE_NO_FACING];
    explicit Neighbours(BattleCell c) {
        // Cells are stored unchecked, even beside the map's border; Nearest tests their validity.
        for (uint32_t f = 0; f < BATTLE_NO_FACING; ++f) cells[f] = BattleStepCell(c, f);
    }
    const BattleCell* begin() const { return cells; }
    const BattleCell* end() const { return cells + BATTLE_NO_FACING; }
};

// The walk toward the unit's target, or toward its nearest reachable
// neighbour when the target itself cannot be reached. 1 when it moved;
// direct: the walk aimed at the target itself.
uint32_t Approach(uint32_t unit, bool* direct = nullptr) {
    const BattleCell target = BattleUnitGetTarget(unit);
    FloodFrom(BattleUnitGetCell(unit));
    // Reachability is settled here, while the grid still holds costs from the unit's own cell; the
    // walk below floods again from its aim.
    const bool reached = Reached(Distance(target));
    if (direct) *direct = reached;
    const BattleCell aim = reached ? target : Nearest(Neighbours(target));
    return BattleCellValid(aim) ? SiegeMoveToward(unit, aim) : 0;
}

// Orders 19, 20 and 25 away from their target: approach, face the post once
// there, and sally when nothing moved.
void ApproachPost(uint32_t unit) {
    bool direct = false;
    if (Approach(unit, &direct)) {
        // SiegeFacePost does nothing unless the unit now stands on its target, so a walk that ends
        // partway leaves the facing alone.
        if (direct) SiegeFacePost(unit);
        return;
    }
    SiegeOrderSally(unit);
}

// A gun at the keep: the first offset of the unit's row that, turned to a
// facing 0-3, lands on the keep cell.
template <size_t N, typename Fire>
uint32_t GunAtKeep(uint32_t unit, const GunRangeOffset (&table)[GUN_RANGE_CLASSES][N], Fire fire) {
    if (!BattleUnitIsAttacker(unit) || !UnitCanFire(unit)) return 0;
    const BattleCell from = BattleUnitGetCell(unit);
    const BattleCell keep = BattleKeepCell();
    if (!BattleCellValid(keep)) return 0;
    // The facings are tried as geometry and the unit is not turned here; the fire function turns
    // it toward the keep once a match is found.
    for (uint32_t f = 0; f < BATTLE_NO_FACING; ++f)
        for (const GunRangeOffset& o : table[GunRangeClass(unit)]) {
            // Zero offsets are filler in the shorter rows.
            if (o.dx == 0 && o.dy == 0) continue;
            if (GunRangeCell(from, f, o) == keep) {
                fire(unit, keep);
                return 1;
            }
        }
    return 0;
}

// A device at the wall: the climber is hit when Random(e) <= 2 and
// Random(chance) hits; the device is used up either way.
template <typename Spring>
uint32_t TriggerDevice(uint32_t unit, uint32_t chance, uint32_t flag, Spring spring) {
    if (!BattleUnitValid(unit)) return 0;
    const uint32_t g = BattleUnitOfficer(unit);
    // A higher e makes a hit less likely. Skills of 2 and 3 give e = 6, so the first draw passes
    // in 3 of 6 cases; with the rocks' chance of 6 the second passes in 5 of 6, making 5/12
    // overall. An e of 3 or less always passes the first draw, and a unit without a general gets 2
    // to 4.
    const uint32_t e = g != BATTLE_NO_ID ? OfficerGetTacticsSkill(g) + OfficerGetSchemingSkill(g) + 1 : 2 + Random(3);
    const bool hit = Random(e) <= 2 && Random(chance) != 0;
    // The argument is seenThrough, the reverse of hit. The flag is cleared afterwards whatever the
    // outcome, so a device meets one climber.
    spring(unit, hit ? 0 : 1);
    BattleSetFlagBits(flag, 0);
    return 1;
}

// The flood-works point the unit stands on, else BATTLE_POINTS.
uint32_t FloodPointOf(uint32_t unit) {
    const BattleCell cell = BattleUnitGetCell(unit);
    for (uint32_t i = 0; i < BATTLE_POINTS; ++i)
        if (BattleCellValid(BattleMapFloodPoint(i)) && BattleMapFloodPoint(i) == cell) return i;
    // BATTLE_POINTS is one past the last index and means that the unit stands on no point; callers
    // test for it before using the result.
    return BATTLE_POINTS;
}

void FaceFloodPoint(uint32_t unit, uint32_t point) {
    const uint32_t facing = BattleMapFloodFacing(point);
    if (facing >= BATTLE_NO_FACING) return;
    BattleUnitSetFacing(unit, facing);
    P().RefreshUnitSprites(unit);
}

void RunOrder(uint32_t unit) {
    switch (BattleUnitGetOrder(unit)) {
    case UNIT_ORDER_SALLY:
        SiegeOrderSally(unit);
        break;
    case UNIT_ORDER_ASSAULT:
        SiegeOrderAssault(unit);
        break;
    case UNIT_ORDER_HOLD_POST:
        SiegeOrderHold(unit);
        break;
    case UNIT_ORDER_ENCIRCLE:
        SiegeOrderEncircle(unit);
        break;
    case UNIT_ORDER_BUILD_TOWER:
        SiegeOrderWatchtower(unit);
        break;
    case UNIT_ORDER_FLOOD_WORKS:
        SiegeOrderFloodWorks(unit);
        break;
    case UNIT_ORDER_LEAVE_FIELD:
        SiegeOrderLeaveField(unit);
        break;
    default:
        // A unit with another order does nothing here, not even a hold.
        break;
    }
}

}  // namespace

void SiegeUnitTurn(uint32_t unit) {
    if (!BattleUnitIsActive(unit)) return;
    BattlePollSystemKeys();
    // Tested after the key poll so that no order is carried out once the battle is decided.
    if (BattleIsDecided()) return;
    // When the player's menu has taken the turn, the order, the panel refresh and the end check
    // below are skipped.
    if (BattleUnitIsPlayers(unit) && SiegePlayerUnitTurn(unit)) return;
    // By night the order rests, but the end check still runs.
    if (!BattleIsNight()) {
        RunOrder(unit);
        P().RefreshPanel();
    }
    BattleCheckEnd();
}

uint32_t SiegeMaybeRally(uint32_t unit) {
    if (!BattleUnitIsActive(unit) || !BattleUnitIsAttacker(unit) || BattleUnitIsPlayers(unit)) return 0;
    // A rally needs morale of 29 or less and then comes in one of three draws. The draw is made
    // after the morale test, so steady units use no random number.
    if (BattleUnitGetMorale(unit) > kRallyMorale || Random(3) != 0) return 0;
    UnitEncourage(unit);
    return 1;
}

void SiegeUnitWait(uint32_t unit) {
    // Handlers that rolled for a rally at their start roll again here. A shaken besieger that then
    // waits on its target has thus rallied with a chance of 1 - 2/3 * 2/3 = 5/9.
    if (!SiegeMaybeRally(unit)) UnitHold(unit);
}

uint32_t BattleUnitAtTarget(uint32_t unit) {
    const BattleCell target = BattleUnitGetTarget(unit);
    return BattleUnitValid(unit) && BattleCellValid(target) && BattleUnitGetCell(unit) == target;
}

uint32_t SiegeKeepOpenTo(uint32_t side) {
    const int32_t first = BattleUnitAtCell(BattleKeepCell());
    return first < 0 || BattleUnitSide(uint32_t(first)) == side;
}

uint32_t SiegeCanStepInto(uint32_t unit, BattleCell cell) {
    if (!BattleUnitValid(unit) || !BattleCellValid(cell)) return 0;
    if (cell == BattleUnitGetCell(unit)) return 1;
    switch (BattleCellTerrain(cell)) {
    case TERRAIN_KEEP:
    case TERRAIN_CASTLE:
        // The keep's holder decides for castle ground as a whole, and units of one side may share
        // it, so the cell's own occupant is not looked at.
        return SiegeKeepOpenTo(BattleUnitSide(unit));
    case TERRAIN_IMPASSABLE:
    case TERRAIN_WALL:
    case TERRAIN_MOAT:
        return 0;
    default:
        break;
    }
    const int32_t there = BattleUnitAtCell(cell);
    if (there < 0) return 1;
    // A finished tower is the one open cell that may be entered while a comrade stands on it.
    return BattleCellObject(cell) == kTowerDone && BattleUnitSide(uint32_t(there)) == BattleUnitSide(unit);
}

uint32_t SiegeMoveToward(uint32_t unit, BattleCell cell) {
    if (!BattleUnitIsActive(unit) || !BattleCellValid(cell)) return 0;
    BattleCell aim = cell;
    const int32_t holder = BattleUnitAtCell(cell);
    // The aim moves when a comrade blocks the cell, not when an enemy does. If no neighbour can be
    // entered, the original cell remains the aim.
    if (!BattleUnitCanEnter(unit, cell) && holder >= 0 && BattleUnitSide(uint32_t(holder)) == BattleUnitSide(unit)) {
        const Facings order;
        for (uint8_t f : order.f) {
            const BattleCell next = BattleStepCell(cell, f);
            if (BattleUnitCanEnter(unit, next)) {
                aim = next;
                break;
            }
        }
    }
    // Flooding from the aim gives each cell its cost to the goal, so stepping to lower numbers
    // leads there.
    FloodFrom(aim);

    uint32_t counted = 0;
    bool moved = false;
    // Steps and turns in the open are counted and limited to two. Those on castle ground are not,
    // so the walk bound is what guarantees that the loop ends.
    for (uint32_t walk = 0; walk < SIEGE_WALK_BOUND && counted < 2; ++walk) {
        const BattleCell here = BattleUnitGetCell(unit);
        if (BattleUnitGetMoves(unit) == 0 || here == aim) break;
        const uint32_t facing = BattleUnitGetFacing(unit);
        uint32_t best = Distance(here);
        uint8_t candidates[BATTLE_NO_FACING];
        uint32_t n = 0;
        bool facingBest = false;
        // Gathers the neighbours with the least cost, none dearer than the present cell. With 5
        // here and 6, 4, 5, 4 around, facing 1 resets the list and facing 3 joins it, leaving {1,
        // 3}. A neighbour equal to the present cost counts if no cheaper one exists.
        for (uint32_t f = 0; f < BATTLE_NO_FACING; ++f) {
            const uint32_t d = Distance(BattleStepCell(here, f));
            if (d < best) {
                best = d;
                n = 0;
                facingBest = false;
            }
            if (d == best) {
                candidates[n++] = uint8_t(f);
                facingBest = facingBest || f == facing;
            }
        }
        if (n == 0) break;
        // Going straight on wins over an equally good turn, which would use one of the two counted
        // actions.
        if (facingBest) {
            candidates[0] = uint8_t(facing);
            n = 1;
        }
        const uint32_t pick = RandomPick(n, candidates);
        if (pick == facing) {
            const BattleCell ahead = BattleStepCell(here, facing);
            // A step needs more than 2 move points. If the cell ahead is closed, the walk ends
            // instead of trying another candidate.
            if (BattleUnitGetMoves(unit) <= 2 || !SiegeCanStepInto(unit, ahead)) break;
            // Entering castle ground places the unit directly, without UnitStepForward and without
            // counting the step.
            if (BattleCellIsCastle(ahead)) {
                BattleUnitSetCell(unit, ahead);
                P().RefreshUnitSprites(unit);
            } else {
                UnitStepForward(unit);
                ++counted;
            }
        } else if (BattleCellIsCastle(here)) {
            BattleUnitSetFacing(unit, pick);
            P().RefreshUnitSprites(unit);
        } else {
            UnitTurn(unit, pick);
            ++counted;
        }
        moved = true;
        // Checked after each move, since a step can decide the battle; the walk must not continue
        // past that.
        BattleCheckEnd();
        if (BattleIsDecided()) break;
    }
    // A unit that ends on castle ground is gathered onto the keep cell, where the garrison is
    // looked up. This happens even if the loop made no move, and it does not change the result.
    if (BattleUnitIsActive(unit) && BattleCellIsCastle(BattleUnitGetCell(unit)) &&
        !(BattleUnitGetCell(unit) == BattleKeepCell())) {
        BattleUnitSetCell(unit, BattleKeepCell());
        P().RefreshUnitSprites(unit);
    }
    return moved;
}

uint32_t SiegeListAdjacentEnemies(uint32_t unit, uint32_t* list) {
    if (!BattleUnitIsActive(unit) || BattleUnitAtKeep(unit)) return 0;
    uint32_t near[BATTLE_UNIT_COUNT];
    const uint32_t n = ListAdjacentUnits(BattleUnitGetCell(unit), BattleOtherSide(BattleUnitSide(unit)), near);
    uint32_t count = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (BattleUnitAtKeep(near[i])) continue;
        if (list) list[count] = near[i];
        ++count;
    }
    return count;
}

uint32_t SiegeAttackNearby(uint32_t unit) {
    if (!BattleUnitIsActive(unit)) return 0;
    uint32_t targets[BATTLE_UNIT_COUNT];
    if (BattleUnitTypeIs(unit, UNIT_MUSKET) && BattleUnitAtKeep(unit)) {
        // While the encirclement state is flooded, musketeers on the keep do not fire.
        if (SiegeEncirclementState() == SIEGE_FLOODED) return 0;
        const Facings order;
        for (uint8_t f : order.f) {
            // ListGunTargets is given just the unit, so the facing has to be set before each
            // query. The first facing with a target is used; when none has one, the unit keeps the
            // last facing tried and its sprites are refreshed to match.
            BattleUnitSetFacing(unit, f);
            const uint32_t n = ListGunTargets(unit, targets);
            if (n != 0) {
                UnitFire(unit, targets[Random(n)]);
                return 1;
            }
        }
        P().RefreshUnitSprites(unit);
        return 0;
    }
    // Away from the keep the unit is not turned to find a target; if its present facing offers
    // none, it goes on to melee.
    if (UnitCanFire(unit)) {
        const uint32_t n = ListGunTargets(unit, targets);
        if (n != 0) {
            UnitFire(unit, targets[Random(n)]);
            return 1;
        }
    }
    const uint32_t n = SiegeListAdjacentEnemies(unit, targets);
    if (n == 0) return 0;
    uint32_t foe = targets[0];
    if (n > 1) {
        // Among several foes a command unit is taken first, and a random one if there is none. A
        // single foe needs no draw.
        const uint32_t* command = std::find_if(targets, targets + n, BattleUnitIsCommand);
        foe = command != targets + n ? *command : targets[Random(n)];
    }
    UnitMelee(unit, foe);
    return 1;
}

void SiegeOrderSally(uint32_t unit) {
    if (SiegeMaybeRally(unit) || SiegeAttackNearby(unit)) return;
    FloodFrom(BattleUnitGetCell(unit));
    BattleCell near[BATTLE_SIDE_UNITS * BATTLE_NO_FACING];
    uint32_t n = 0;
    uint32_t first = 0, last = 0;
    BattleSideUnitRange(BattleOtherSide(BattleUnitSide(unit)), &first, &last);
    // The enemies' neighbours are collected rather than their own cells, which are occupied. The
    // array has room for four cells around each unit of a side.
    for (uint32_t e = first; e <= last && e < BATTLE_UNIT_COUNT; ++e)
        if (BattleUnitIsActive(e))
            for (BattleCell c : Neighbours(BattleUnitGetCell(e))) near[n++] = c;
    const BattleCell aim = Nearest(std::span<const BattleCell>(near, n));
    if (!BattleCellValid(aim) || !SiegeMoveToward(unit, aim)) SiegeUnitWait(unit);
}

void SiegeOrderAssault(uint32_t unit) {
    if (SiegeMaybeRally(unit)) return;
    // Guns fire from wherever the keep is in reach, before the target is considered, so an
    // assaulting gun walks on when it has no shot.
    if (BattleUnitTypeIs(unit, UNIT_CANNON) && SiegeCannonAtKeep(unit)) return;
    if (BattleUnitTypeIs(unit, UNIT_MUSKET) && SiegeMusketAtKeep(unit)) return;
    if (BattleUnitAtTarget(unit)) {
        if (!SiegeClimbWall(unit)) SiegeUnitWait(unit);
        return;
    }
    if (!Approach(unit)) SiegeOrderSally(unit);
}

void SiegeOrderHold(uint32_t unit) {
    if (SiegeMaybeRally(unit)) return;
    if (BattleUnitAtTarget(unit)) {
        // Unlike in an assault, the guns wait until the unit is on its post, and foes close by
        // come before the keep.
        if (SiegeAttackNearby(unit)) return;
        if (BattleUnitTypeIs(unit, UNIT_CANNON) && SiegeCannonAtKeep(unit)) return;
        if (BattleUnitTypeIs(unit, UNIT_MUSKET) && SiegeMusketAtKeep(unit)) return;
        SiegeUnitWait(unit);
        return;
    }
    if (!Approach(unit)) SiegeOrderSally(unit);
}

void SiegeOrderEncircle(uint32_t unit) {
    if (SiegeMaybeRally(unit)) return;
    if (BattleUnitAtTarget(unit)) {
        // On its post the unit turns or waits and does not attack. A unit already facing the right
        // way gets 0 from SiegeFacePost and so waits.
        if (!SiegeFacePost(unit)) SiegeUnitWait(unit);
        return;
    }
    ApproachPost(unit);
}

void SiegeOrderWatchtower(uint32_t unit) {
    if (SiegeMaybeRally(unit)) return;
    if (!BattleUnitAtTarget(unit)) {
        ApproachPost(unit);
        return;
    }
    const BattleCell cell = BattleUnitGetCell(unit);
    const uint32_t o = BattleCellObject(cell);
    if (o == kTowerDone) {
        SiegeUnitWait(unit);
        return;
    }
    const uint32_t g = BattleUnitOfficer(unit);
    // A general of skill 3 succeeds in 3 of 4 draws, and the second draw rescues a third of the
    // failures: 3/4 + 1/4 * 1/3 = 5/6. Without a general the chance is 1/3.
    const bool advances = (g != BATTLE_NO_ID && Random(OfficerGetFortificationSkill(g) + 1) != 0) || Random(3) == 0;
    // From an empty cell the work runs 8, 9, 10, 11, so a tower takes four successful turns. A
    // failed turn keeps the object but is still animated.
    const uint32_t work = advances ? (o == 0 ? kTowerFirst : o + 1) : o;
    if (advances) BattleCellSetObject(cell, work);
    P().AnimWatchtower(unit);
    if (advances && work == kTowerDone) P().RebuildScene();
}

void SiegeOrderFloodWorks(uint32_t unit) {
    if (SiegeMaybeRally(unit)) return;
    if (!BattleUnitAtTarget(unit)) {
        ApproachPost(unit);
        return;
    }
    // With no enemy adjacent the unit digs without a draw. Otherwise it digs in two of three cases
    // and fights in the third.
    if (SiegeListAdjacentEnemies(unit, nullptr) == 0 || Random(3) != 0) {
        const uint32_t point = FloodPointOf(unit);
        if (point == BATTLE_POINTS) return;
        FaceFloodPoint(unit, point);
        SiegeFloodWorkStep(unit);
        return;
    }
    SiegeAttackNearby(unit);
}

void SiegeOrderLeaveField(uint32_t unit) {
    if (!BattleUnitIsActive(unit)) return;
    BattleCell exits[SIEGE_EXIT_CELLS];
    const uint32_t n = SiegeListExitCells(exits);
    const BattleCell here = BattleUnitGetCell(unit);
    // Withdrawal needs a turn that begins on an exit cell; a unit that walks onto one leaves on a
    // later turn.
    if (std::find(exits, exits + n, here) != exits + n) {
        UnitWithdraw(unit);
        return;
    }
    FloodFrom(here);
    const BattleCell aim = Nearest(std::span<const BattleCell>(exits, n));
    // With no exit in reach the turn passes without an action.
    if (BattleCellValid(aim)) SiegeMoveToward(unit, aim);
}

uint32_t SiegeCannonAtKeep(uint32_t unit) {
    if (!BattleUnitTypeIs(unit, UNIT_CANNON)) return 0;
    return GunAtKeep(unit, KeepCannonRangeTable, SiegeCannonFire);
}

// Makes no type check of its own; both order handlers test for a musket unit before calling.
uint32_t SiegeMusketAtKeep(uint32_t unit) { return GunAtKeep(unit, GunRangeTable, SiegeMusketFire); }

uint32_t SiegeClimbWall(uint32_t unit) {
    if (!BattleUnitIsActive(unit) || !BattleUnitIsAttacker(unit)) return 0;
    const Neighbours around(BattleUnitGetCell(unit));
    const BattleCell* wall = std::find_if(around.begin(), around.end(), [](BattleCell c) {
        const uint32_t t = BattleCellTerrain(c);
        return t == TERRAIN_KEEP || t == TERRAIN_CASTLE;
    });
    if (wall == around.end()) return 0;
    // A waiting device takes the place of the assault, rocks before the trap. With both set, the
    // first climb meets the rocks, the second the trap, and the third storms the keep. All three
    // count as an action.
    if (BattleHasFlags(BATTLE_FLAG_ROCKFALL))
        SiegeTriggerRocks(unit);
    else if (BattleHasFlags(BATTLE_FLAG_TRAP))
        SiegeTriggerTrap(unit);
    else
        SiegeAssaultKeep(unit, *wall);
    return 1;
}

// The chance of 6 makes the second draw of TriggerDevice hit in 5 of 6 cases; the trap's 7 makes
// it 6 of 7.
uint32_t SiegeTriggerRocks(uint32_t unit) { return TriggerDevice(unit, 6, BATTLE_FLAG_ROCKFALL, SpringFallingRocks); }

uint32_t SiegeTriggerTrap(uint32_t unit) { return TriggerDevice(unit, 7, BATTLE_FLAG_TRAP, SpringTrap); }

uint32_t SiegeFacePost(uint32_t unit) {
    if (!BattleUnitIsActive(unit) || !BattleUnitAtTarget(unit)) return 0;
    const BattleCell cell = BattleUnitGetCell(unit);
    for (uint32_t i = 0; i < BATTLE_POINTS; ++i) {
        if (!(BattleMapSiegePostPoint(i) == cell)) continue;
        const uint32_t facing = BattleMapSiegePostFacing(i);
        if (facing >= BATTLE_NO_FACING || facing == BattleUnitGetFacing(unit)) return 0;
        UnitTurn(unit, facing);
        return 1;
    }
    return 0;
}

void SiegeFloodWorkStep(uint32_t unit) {
    const uint32_t stage = BattleMapGetStage();
    if (!BattleUnitIsActive(unit) || stage > kLastWorksStage) return;
    const uint32_t point = FloodPointOf(unit);
    if (point < BATTLE_POINTS) FaceFloodPoint(unit, point);
    P().AnimFloodWorks(unit, BattleUnitGetFacing(unit));
    UnitGainMerit(unit, 25 + Random(6));
    const uint32_t g = BattleUnitOfficer(unit);
    const uint32_t e = g != BATTLE_NO_ID
                           ? OfficerGetFortificationSkill(g) + OfficerGetDevelopmentSkill(g) + 1 + Random(4)
                           : 2 + Random(4);
    // With skills of 3 and 2 and a draw of 1, e is 7; morale 59 adds 60 / 20 = 3 to the range, so
    // the day brings 7 + Random(10), that is 7 to 16.
    BattleAddSiegeProgress(std::max<uint32_t>(1, e + Random(e + (BattleUnitGetMorale(unit) + 1) / 20)));
    if (BattleGetSiegeProgress() < kWorksDone) return;
    SiegeAdvanceStage(stage + 1);
    const uint32_t commander = BattleSideCommander(0);
    // The stage read at the start is still the old one, so reaching stage 1 speaks message 1454
    // and reaching stage 3 speaks 1456.
    if (OfficerIdValid(commander)) BattlePresentSpeech(commander, kSayWorksStage + stage, 0);
}

void SiegeClearUnmannedTowers() {
    bool cleared = false;
    for (int y = 0; y < BattleMapGetHeight(); ++y)
        for (int x = 0; x < BattleMapGetWidth(); ++x) {
            const BattleCell cell = BattleCellAt(x, y);
            const uint32_t o = BattleCellObject(cell);
            // Finished towers go as well as half-built ones, and a unit of either side standing
            // there preserves them. The scene is rebuilt once after the scan, not per cell.
            if (o < kTowerFirst || o > kTowerDone || BattleUnitAtCell(cell) >= 0) continue;
            BattleCellSetObject(cell, 0);
            cleared = true;
        }
    if (cleared) P().RebuildScene();
}

uint32_t SiegeListExitCells(BattleCell* cells) {
    const int w = BattleMapGetWidth(), h = BattleMapGetHeight();
    uint32_t n = 0;
    auto add = [&](int x, int y) {
        const BattleCell c = BattleCellAt(x, y);
        if (n < SIEGE_EXIT_CELLS && BattleCellValid(c) && BattleCellTerrain(c) <= kMaxExitTerrain) cells[n++] = c;
    };
    for (int x = 0; x < w; ++x) add(x, 0);
    // The side columns leave out the first and last rows, so corners are listed once: a 7 by 7 map
    // gives 7 + 10 + 7 = 24 cells. The order matters to SiegeOrderLeaveField, where the first of
    // equally near exits wins.
    for (int y = 1; y < h - 1; ++y) {
        add(0, y);
        add(w - 1, y);
    }
    for (int x = 0; x < w; ++x) add(x, h - 1);
    return n;
}
