/*
 * Settles what each side will do in the day's field battle and sets the units out for it.
 * FieldMorning drives the steps: units go back to their start cells, both sides are planned, the
 * council and the announcements follow, both layouts are queued in one move list and played
 * together, and the two shapes are compared last. The side records carry the plan between steps:
 * the planners write policy and formation, the council may overwrite the formation, and
 * announcement, layout and comparison read them. Several choices depend on random draws, so
 * planning a side twice may give different results.
 */
#include "battle/field_morning.h"

#include <algorithm>

#include "battle/battle_formulas.h"
#include "battle/battle_grid.h"
#include "battle/battle_map.h"
#include "battle/battle_moves.h"
#include "battle/battle_presenter.h"
#include "battle/battle_result_window.h"
#include "battle/battle_system_menu.h"
#include "engine/random.h"
#include "world/game_state.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"

namespace {

// Messages of the battle section.
constexpr uint32_t kPromptMessage = 500;       // + prompt index 0-3
constexpr uint32_t kPolicyAskMessage = 506;    // + policy
constexpr uint32_t kNoFormationMessage = 512;  // fewer than five units
constexpr uint32_t kLineOnlyMessage = 513;     // no skill: 一字 it is
constexpr uint32_t kFormationAskMessage = 514;
constexpr uint32_t kFormationConfirmMessage = 515;
constexpr uint32_t kAnnounceMessage = 518;  // + 2 × policy, + 1 without formation
constexpr uint32_t kRemarkMessage = 813;    // + remark 0-8
constexpr uint32_t kFenceMorningMessage = 824;
constexpr uint32_t kSituationMessage = 835;
constexpr uint32_t kCouncilOpenMessage = 840;
constexpr uint32_t kCouncilAddressMessage = 841;
constexpr uint32_t kCouncilAskMessage = 842;
constexpr uint32_t kCouncilConfirmMessage = 843;
constexpr uint32_t kCouncilProposalMessage = 844;
constexpr uint32_t kCouncilAnswerMessage = 845;  // + answer 0-6

constexpr uint32_t kPlayer = 0;
constexpr uint32_t kWheelMaster = 118;
constexpr uint32_t kWheelStoryValue = 32;
constexpr uint32_t kMoveFrames = 24;
constexpr uint32_t kArmySummaryLayout = 3;

// Indexed by policy number in FieldPlayerPlan, so the entries must keep the order of FieldPolicy.
constexpr const char* kPolicyMenu[5] = {"普通攻击", "突破", "迎击", "撤退", "观看战况"};
constexpr const char* kSituationMenu[3] = {"军队情报", "部队情报", "取\xA1\x40消"};
// Indexed by the result of IsOffensive: 0 for the defensive kind, 1 for the offensive kind.
constexpr const char* kCouncilKinds[2] = {"守备型", "攻击型"};

BattlePresenter& P() { return BattleGetPresenter(); }

// R(n) hits when the draw is not 0; one of {a, b} is a on a draw of 0.
uint32_t R(uint32_t n) { return uint32_t(Random(n)); }
// Hits(3) is true on draws 1 and 2 and OneIn(3) on draw 0 alone, so the one favours its true
// branch and the other its false branch.
bool Hits(uint32_t n) { return Random(n) != 0; }
bool OneIn(uint32_t n) { return Random(n) == 0; }
uint32_t OneOf(uint32_t a, uint32_t b) { return Random(2) == 0 ? a : b; }

// The first index into FieldStartCells. It is a place and not a side number: side 1 gets 0 when
// the player belongs to it.
uint32_t PlayerSideIndex(uint32_t side) { return BattleIsPlayerSide(side) ? 0 : 1; }

// The null list asks for the count alone.
uint32_t ActiveUnits(uint32_t side) { return BattleListActiveUnits(side, nullptr); }

uint32_t SideSoldiers(uint32_t side) { return BattleSumActiveUnits(side, BattleUnitGetSoldiers); }

// NONE and LINE count as defensive, like every formation outside these four. The council uses the
// result both to compare two formations and as an index.
bool IsOffensive(uint32_t formation) {
    return formation == FORMATION_SCALES || formation == FORMATION_GEESE || formation == FORMATION_ARROW ||
           formation == FORMATION_WHEEL;
}

// The player's tactics skill, raised to his aide's when the aide leads an
// active unit of the battle.
uint32_t PlayerTactics() {
    uint32_t s = OfficerGetTacticsSkill(kPlayer);
    const uint32_t aide = PlayerStateGetAide();
    // The validity test comes first, so the unit lookup is not made for an invalid aide. A player
    // of skill 1 with an aide of skill 3 in the field counts as 3; the aide can never lower the
    // value.
    if (OfficerIdValid(aide) && BattleUnitIsActive(BattleUnitOfGeneral(aide)))
        s = std::max(s, OfficerGetTacticsSkill(aide));
    return s;
}

// The formations the menu offers for a skill: 一字 always (and 鱼鳞, 鹤翼
// when firstThree), two more at each skill level, 车悬 when unlocked.
uint32_t FormationChoices(uint32_t skill, bool firstThree, uint32_t* out) {
    // The levels add up: skill 2 without the wheel gives five entries, and the longest list is 1 +
    // 2 + 2 + 2 + 1 = 8, so an array of FORMATION_COUNT entries has room. LINE always stands
    // first, which makes it the fallback in ChooseFormation.
    uint32_t n = 0;
    out[n++] = FORMATION_LINE;
    if (firstThree || skill >= 1) out[n++] = FORMATION_SCALES, out[n++] = FORMATION_CRANE;
    if (skill >= 2) out[n++] = FORMATION_SQUARE, out[n++] = FORMATION_GEESE;
    if (skill >= 3) out[n++] = FORMATION_ARROW, out[n++] = FORMATION_CRESCENT;
    if (WheelFormationUnlocked()) out[n++] = FORMATION_WHEEL;
    return n;
}

// The menu of the offered formations, at the pointer and without cancel: the
// chosen formation.
uint32_t ChooseFormation(uint32_t count, const uint32_t* formations) {
    const char* labels[FORMATION_COUNT];
    for (uint32_t i = 0; i < count; ++i) labels[i] = FormationNames[formations[i]];
    // The pick is a position in the offered list and not a formation number. A result outside the
    // list falls back to entry 0.
    const int pick = P().PopupMenu(BATTLE_AT_POINTER, BATTLE_AT_POINTER, count, labels, 1, 0, 0);
    return formations[pick >= 0 && uint32_t(pick) < count ? pick : 0];
}

// Asks with the message just said; a scripted player says yes.
bool Confirmed() { return P().AskYesNo(1) != 0; }

// Bands 0 and 1 weigh standing against withdrawing, band 2 goes by the command unit and its
// general, and higher bands by the unit types present. Withdrawal can come only from the two
// lowest bands.
uint32_t PolicyFor(uint32_t side, const FieldSideRatings& r) {
    const bool mayWithdraw = BattleSideCanWithdraw(side) != 0;
    // A side that may not withdraw meets the enemy instead, so this function never returns a
    // withdrawal the side cannot make.
    const uint32_t fallBack = mayWithdraw ? POLICY_WITHDRAW : POLICY_MEET;
    auto meetOrAttack = [] { return Hits(3) ? POLICY_MEET : POLICY_ATTACK; };
    auto breakOrAttack = [](bool breaks) { return breaks ? POLICY_BREAK_THROUGH : POLICY_ATTACK; };
    switch (r.band) {
    case 0:
        return r.morale < 3 && r.ratio < 3 ? meetOrAttack() : fallBack;
    case 1:
        // Each draw moves its own limit by 0 or 1. With ratio 2 and morale 3 the side stands if
        // either draw is 1 and falls back only when both are 0. The second draw is not made when
        // the ratio test already holds.
        if (r.ratio < 2 + R(2) || r.morale < 3 + R(2)) return meetOrAttack();
        return fallBack;
    case 2: {
        const uint32_t command = BattleCommandUnitOf(side), general = BattleSideCommander(side);
        const uint32_t type = BattleUnitGetType(command);
        if (type == UNIT_CAVALRY) {
            // Cavalry that passes both limits breaks through without a draw; otherwise it does so
            // on one draw in four and attacks on the rest.
            if (r.ratio <= 2 && r.fatigue <= 2) return POLICY_BREAK_THROUGH;
            return breakOrAttack(OneIn(4));
        }
        if (!OfficerIdValid(general)) {
            // With even draws muskets without a general meet in 2 of 3 cases, break through in 1
            // of 12 and attack in 1 of 4.
            if (type == UNIT_MUSKET) return Hits(3) ? POLICY_MEET : breakOrAttack(OneIn(4));
            return r.morale <= 3 ? breakOrAttack(OneIn(3)) : POLICY_MEET;
        }
        if (type == UNIT_MUSKET) {
            if (!OneIn(3)) return POLICY_MEET;
            // A general of any boldness other than 2 never breaks through here; the draw is then
            // skipped and the side attacks.
            return breakOrAttack(OfficerGetBoldness(general) == 2 && Hits(3));
        }
        // With morale 2 the draw decides: 2 + 1 gives an attack, 2 + 0 gives a meeting. Such a
        // general never breaks through.
        if (OfficerGetMartialArtsSkill(general) < 2) return r.morale < 2 + R(2) ? POLICY_ATTACK : POLICY_MEET;
        return r.morale <= 3 ? breakOrAttack(OneIn(3)) : POLICY_MEET;
    }
    default: {
        uint32_t units[BATTLE_SIDE_UNITS];
        const uint32_t n = BattleListActiveUnits(side, units);
        auto has = [&](uint32_t type) {
            return std::any_of(units, units + n, [type](uint32_t u) { return BattleUnitTypeIs(u, type) != 0; });
        };
        // Cavalry is asked first, so a side with both types breaks through on a hit and otherwise
        // follows the musket rule. With cavalry and no muskets a miss gets a second chance two
        // lines down: 2/3 + 1/3 × 2/3 = 8 in 9. A side with no active units also ends at that last
        // line.
        if (has(UNIT_CAVALRY) && Hits(3)) return POLICY_BREAK_THROUGH;
        if (has(UNIT_MUSKET)) return OneIn(4) ? POLICY_MEET : POLICY_ATTACK;
        return breakOrAttack(Hits(3));
    }
    }
}

// Shapes need a full side, so with fewer than BATTLE_SIDE_UNITS active units the result is NONE,
// which matches what FieldDeployFormation does with such a side.
uint32_t FormationFor(uint32_t side, uint32_t policy, const FieldSideRatings& r) {
    if (ActiveUnits(side) != BATTLE_SIDE_UNITS) return FORMATION_NONE;
    const uint32_t general = BattleSideCommander(side);
    const bool valid = OfficerIdValid(general) != 0;
    // Skill above 3 counts as 3. Without a valid commander the level is drawn as 1 or 2, so such a
    // side never gets the level 3 choices.
    const uint32_t k = valid ? std::min<uint32_t>(OfficerGetTacticsSkill(general), 3) : 1 + R(2);
    const bool sound = r.band >= 2;
    const bool attacking = policy == POLICY_ATTACK || policy == POLICY_BREAK_THROUGH;
    // This is the only way the field AI arrives at FORMATION_WHEEL, and only when attacking or
    // breaking through. Every policy returns inside this block, so this general never reaches the
    // switch below.
    if (k == 3 && valid && general == kWheelMaster) {
        if (attacking) return Hits(2) ? FORMATION_WHEEL : OneOf(FORMATION_ARROW, FORMATION_GEESE);
        if (policy == POLICY_MEET) {
            if (!sound) return FORMATION_CRESCENT;
            return r.ratio > 1 ? OneOf(FORMATION_ARROW, FORMATION_GEESE) : OneOf(FORMATION_CRANE, FORMATION_SQUARE);
        }
        return Hits(3) ? FORMATION_GEESE : FORMATION_CRESCENT;
    }
    switch (k) {
    case 0:
        return FORMATION_LINE;
    case 1:
        if (policy == POLICY_ATTACK) return Hits(3) ? FORMATION_CRANE : FORMATION_LINE;
        if (policy == POLICY_BREAK_THROUGH) return Hits(2) ? FORMATION_SCALES : FORMATION_LINE;
        return FORMATION_LINE;
    case 2:
        switch (policy) {
        case POLICY_ATTACK:
            // The two ratio tests exclude each other, and a ratio of exactly 2 passes neither, so
            // it goes straight to the last line. A failed draw ends there too.
            if (r.ratio <= 1 && OneIn(3)) return OneOf(FORMATION_CRANE, FORMATION_SQUARE);
            if (r.ratio > 2 && Hits(3)) return OneOf(FORMATION_SQUARE, FORMATION_GEESE);
            return OneOf(FORMATION_SCALES, FORMATION_GEESE);
        case POLICY_BREAK_THROUGH:
            if (sound) return Hits(3) ? FORMATION_GEESE : FORMATION_SCALES;
            return OneOf(FORMATION_SQUARE, FORMATION_GEESE);
        case POLICY_MEET:
            return sound && Hits(3) ? FORMATION_CRANE : FORMATION_SQUARE;
        default:
            return Hits(3) ? FORMATION_GEESE : FORMATION_SQUARE;
        }
    default:
        switch (policy) {
        case POLICY_ATTACK:
            // Same scheme as level 2, but with ARROW as the certain result when neither test hits.
            if (r.ratio <= 1 && OneIn(3)) return OneOf(FORMATION_GEESE, FORMATION_ARROW);
            if (r.ratio > 2 && Hits(3)) return FORMATION_CRESCENT;
            return FORMATION_ARROW;
        case POLICY_BREAK_THROUGH:
            if (!sound) return OneOf(FORMATION_CRESCENT, FORMATION_ARROW);
            return Hits(3) ? OneOf(FORMATION_ARROW, FORMATION_GEESE) : FORMATION_SCALES;
        case POLICY_MEET:
            if (!sound) return Hits(3) ? FORMATION_CRESCENT : FORMATION_SQUARE;
            // For a sound side that meets, even draws give GEESE or ARROW in 6 of 9 cases,
            // CRESCENT in 2 and SQUARE in 1.
            if (Hits(3)) return OneOf(FORMATION_GEESE, FORMATION_ARROW);
            return Hits(3) ? FORMATION_CRESCENT : FORMATION_SQUARE;
        default:
            return Hits(3) ? FORMATION_GEESE : FORMATION_CRESCENT;
        }
    }
}

// The commander's announcement of his side's plan.
void Announce(uint32_t side) {
    const uint32_t policy = BattleSideGetPolicy(side), formation = BattleSideGetFormation(side);
    // Keeps POLICY_WATCH and POLICY_NONE from producing a message number beyond the announcements.
    if (policy > POLICY_WITHDRAW) return;
    // Policy 2 gives 518 + 4 = 522 with a formation and 523 without one.
    uint32_t message = kAnnounceMessage + 2 * policy;
    if (formation != FORMATION_NONE) {
        P().SetTextSlot(0, FormationNames[formation]);
        P().SetTextSlot(1, formation == FORMATION_LINE ? "" : "阵");
    } else {
        ++message;
    }
    BattlePresentSpeech(BattleSideCommander(side), message, 1);
}

// One side's layout being filled: the listed units, their strengths, which
// are placed, and the unit of each slot A-E.
enum Slot : uint32_t { A, B, C, D, E };

// The first three arrays run parallel: index i is the same unit in each. Every pick marks its unit
// in placed, so the order of the calls decides who stands where, and a slot that finds no unit
// left holds BATTLE_NO_ID.
struct Layout {
    uint32_t units[BATTLE_SIDE_UNITS] = {};
    int32_t strengths[BATTLE_SIDE_UNITS] = {};
    bool placed[BATTLE_SIDE_UNITS] = {};
    uint32_t count = 0;
    uint32_t slots[BATTLE_SIDE_UNITS] = {BATTLE_NO_ID, BATTLE_NO_ID, BATTLE_NO_ID, BATTLE_NO_ID, BATTLE_NO_ID};

    void First(Slot s) { slots[s] = PickFirstUnit(count, units, placed); }
    // With no strength above 0 left the earliest unplaced unit takes the
    // slot, so that no unit keeps an old cell that may be another's slot.
    void Strongest(Slot s) {
        const uint32_t u = PickStrongestUnit(count, units, strengths, placed);
        slots[s] = u != BATTLE_NO_ID ? u : PickFirstUnit(count, units, placed);
    }
    void InOrder() {
        for (uint32_t s = A; s <= E; ++s) First(Slot(s));
    }
    // Tells whether a Strongest pick has already taken the first listed unit. Several shapes
    // reserve a sheltered or central slot for that unit only if it is still free.
    bool FirstPlaced() const { return count > 0 && placed[0]; }
};

// The order of picks inside a line is the rule itself. A First before the Strongest calls reserves
// the slot for the first listed unit even when that unit is the strongest; a First after them
// takes what is left.
void FillSlots(uint32_t side, uint32_t formation, uint32_t policy, Layout& l) {
    const uint32_t own = SideSoldiers(side), other = SideSoldiers(BattleOtherSide(side));
    switch (formation) {
    case FORMATION_SCALES: {
        const uint32_t general = BattleSideCommander(side);
        // With a cavalry command unit or a skilled general the first listed unit takes slot A at
        // the front; otherwise the two strongest take A and B.
        if (OfficerIdValid(general) &&
            (BattleUnitTypeIs(BattleCommandUnitOf(side), UNIT_CAVALRY) || OfficerGetMartialArtsSkill(general) >= 2)) {
            l.InOrder();
            return;
        }
        l.Strongest(A), l.Strongest(B), l.First(C), l.First(D), l.First(E);
        return;
    }
    case FORMATION_CRANE:
        // Below twice the enemy's soldiers the strongest two take the wings A and E first, and the
        // first listed unit gets C, the rearmost cell, if it is still free. From twice the
        // soldiers on it gets C in any case.
        if (own < 2 * other) {
            l.Strongest(A), l.Strongest(E);
            if (l.FirstPlaced())
                l.First(B), l.First(C);
            else
                l.First(C), l.First(B);
        } else {
            l.First(C), l.Strongest(A), l.Strongest(E), l.First(B);
        }
        l.First(D);
        return;
    case FORMATION_SQUARE:
        l.Strongest(A);
        // If the strongest pick left the first listed unit free, it goes to D in the rear row of
        // the shape.
        if (l.FirstPlaced())
            l.First(B), l.First(C), l.First(D);
        else
            l.First(D), l.First(B), l.First(C);
        l.First(E);
        return;
    case FORMATION_GEESE:
        // When meeting or withdrawing, the first listed unit is kept at E, the cell farthest back,
        // before the strongest are chosen. With twice the soldiers it stands at C in the centre
        // instead.
        if (policy == POLICY_MEET || policy == POLICY_WITHDRAW) {
            l.First(E), l.Strongest(A), l.Strongest(C), l.First(B), l.First(D);
        } else if (own >= 2 * other) {
            l.First(C), l.Strongest(A), l.First(B), l.First(D), l.First(E);
        } else {
            l.Strongest(A), l.Strongest(C);
            if (!l.FirstPlaced())
                l.First(E), l.First(B), l.First(D);
            else
                l.First(B), l.First(D), l.First(E);
        }
        return;
    case FORMATION_ARROW:
        // A side with more soldiers keeps its first listed unit at D in the rear; otherwise both
        // strongest units go to A and B before anything is reserved.
        if (other < own) {
            l.First(D), l.Strongest(A), l.First(B), l.First(C), l.First(E);
        } else {
            l.Strongest(A), l.Strongest(B);
            if (!l.FirstPlaced())
                l.First(E), l.First(C), l.First(D);
            else
                l.First(C), l.First(D), l.First(E);
        }
        return;
    case FORMATION_CRESCENT:
        // All three orders fill A, B and D, so C and E are left for the shared line after them.
        // They differ in which of the three the first listed unit gets and in whether the
        // strongest or the second strongest takes A.
        if (policy == POLICY_WITHDRAW)
            l.First(D), l.Strongest(B), l.Strongest(A);
        else if (policy == POLICY_MEET)
            l.Strongest(B), l.Strongest(A), l.First(D);
        else
            l.First(B), l.Strongest(A), l.Strongest(D);
        l.First(C), l.First(E);
        return;
    case FORMATION_WHEEL:
        l.First(B), l.Strongest(A), l.First(C), l.First(D), l.First(E);
        return;
    default:  // no formation, and 一字
        l.InOrder();
        return;
    }
}

// Each listed unit turns and walks to its new cell, then faces forward.
void MoveUnitTo(uint32_t unit, BattleCell to, uint32_t forward) {
    const BattleCell from = BattleUnitGetCell(unit);
    // Without a change of cell there is no direction to compute, so the test is needed.
    if (from != to) BattleUnitSetFacing(unit, BattleDirectionTo(from, to));
    BattleMoveListAdd(unit, from, to);
    // The record moves at once, while the walk is only queued. Callers clear the move list before
    // the first unit and start the animation after the last one.
    BattleUnitSetCell(unit, to);
    BattleUnitSetFacing(unit, forward);
}

}  // namespace

// The player's frame is shifted down six rows, the other is turned by half a circle. Local (2, 0)
// becomes (2, 6) or (2, 4), so the front rows face each other across row 5; local (0, 3) becomes
// (0, 9) or (4, 1). The unused-slot cell must be filtered out before the call.
BattleCell FormationSlotCell(uint32_t side, BattleCell local) {
    if (BattleIsPlayerSide(side)) return BattleCellAt(local.x, local.y + 6);
    return BattleCellAt(4 - local.x, 4 - local.y);
}

BattleCell FieldStartCellOf(uint32_t unit) {
    if (!BattleUnitValid(unit)) return BATTLE_NO_CELL;
    // Unit 7 has remainder 2 and starts at (3, 10) on the player's side or at (1, 0) on the other.
    return FieldStartCells[PlayerSideIndex(BattleUnitSide(unit))][unit % BATTLE_SIDE_UNITS];
}

uint32_t WheelFormationUnlocked() { return GameStateGetMode() == 1 && GameStateGetStoryValue(kWheelStoryValue) != 0; }

void FieldMorning() {
    BattlePollSystemKeys();
    // Tested after the key poll, so a battle decided during the poll gets no morning.
    if (BattleIsDecided() || BattleIsSiege()) return;
    const uint32_t own = BattlePlayerSide(), other = BattleOtherSide(own);
    // With the fence both plans are fixed, and the early return skips redeployment, layout and
    // comparison: the units stay where they are and the day's balance is not moved here.
    if (BattleHasFlags(BATTLE_FLAG_FENCE)) {
        BattleSideSetPolicy(own, POLICY_ATTACK);
        BattleSideSetPolicy(other, POLICY_BREAK_THROUGH);
        BattleSideSetFormation(own, FORMATION_LINE);
        BattleSideSetFormation(other, FORMATION_LINE);
        P().RebuildScene();
        const uint32_t commander = BattleSideCommander(own);
        if (OfficerIdValid(commander)) BattlePresentSpeech(commander, kFenceMorningMessage, 1);
        return;
    }
    FieldRedeployAtDawn();
    for (uint32_t side = 0; side < BATTLE_SIDE_COUNT; ++side) {
        if (BattlePlayerRole(side) == 0)
            FieldPlayerPlan(side);
        else
            FieldPlanSide(side);
    }
    // A second loop, so both plans are stored before anyone speaks. The council comes before
    // Announce because it may change the formation that is announced.
    for (uint32_t side = 0; side < BATTLE_SIDE_COUNT; ++side) {
        const uint32_t role = BattlePlayerRole(side);
        if (role == 2 || !OfficerIdValid(BattleSideCommander(side))) continue;
        if (role == 1) FieldWarCouncil(side);
        Announce(side);
    }
    // Drops the dawn moves already played. Both deployments then add to the same list, so the two
    // sides walk together.
    BattleMoveListClear();
    FieldDeployFormation(0);
    FieldDeployFormation(1);
    BattleAnimGroupMove(kMoveFrames);
    FieldCompareFormations();
}

void FieldRedeployAtDawn() {
    if (BattleGetDay() == 0 || BattleIsDecided()) return;
    // FieldReturnToCamp set these camp objects at night. They must go because the camp cells are
    // also start cells.
    for (BattleCell camp : SideCampCells) BattleCellSetObject(camp, 0);
    P().RebuildScene();
    BattleMoveListClear();
    for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u)
        if (BattleUnitIsActive(u)) MoveUnitTo(u, FieldStartCellOf(u), SideForwardFacing(BattleUnitSide(u)));
    BattleAnimGroupMove(kMoveFrames);
}

void FieldPlanSide(uint32_t side) {
    if (!BattleSideValid(side)) return;
    // One rating serves both choices, so the formation is picked for the same situation as the
    // policy.
    const FieldSideRatings r = FieldSideRating(side);
    const uint32_t policy = PolicyFor(side, r);
    BattleSideSetPolicy(side, policy);
    BattleSideSetFormation(side, FormationFor(side, policy, r));
}

uint32_t FieldStrengthPrompt(uint32_t side) {
    auto strength = [](uint32_t s) -> uint32_t {
        // Morale minus fatigue plus 101, at least 50, is a percentage of the soldiers: averages 70
        // and 30 give 141, so 2000 soldiers count as 2820. The signed casts matter because fatigue
        // may exceed morale, and the floor of 1 keeps a strength from being 0.
        const int32_t spirit = int32_t(BattleAverageActiveUnits(s, BattleUnitGetMorale)) -
                               int32_t(BattleAverageActiveUnits(s, BattleUnitGetFatigue)) + 101;
        return std::max<uint32_t>(1, uint32_t(std::max(50, spirit)) * SideSoldiers(s) / 100);
    };
    const uint32_t own = strength(side), other = strength(BattleOtherSide(side));
    if (own >= 2 * other) return 3;
    if (own >= other) return 2;
    // Whole-number division: against 300 a strength of 100 gives prompt 1 and 99 gives 0.
    if (own >= other / 3) return 1;
    return 0;
}

void FieldPlayerPlan(uint32_t side) {
    if (!BattleSideValid(side)) return;
    const uint32_t prompt = FieldStrengthPrompt(side);
    const bool mayWithdraw = BattleSideCanWithdraw(side) != 0;
    const char* labels[5];
    uint32_t values[5], count = 0;
    // The menu may lack the withdrawal entry, so values maps positions back to policies: without
    // it position 3 is POLICY_WATCH.
    for (uint32_t p = POLICY_ATTACK; p <= POLICY_WATCH; ++p) {
        if (p == POLICY_WITHDRAW && !mayWithdraw) continue;
        labels[count] = kPolicyMenu[p];
        values[count++] = p;
    }
    uint32_t policy = POLICY_ATTACK;
    for (;;) {
        P().NarrationOpen();
        P().NarrationSay(kPromptMessage + prompt);
        const int pick = P().PopupMenu(BATTLE_AT_POINTER, BATTLE_AT_POINTER, count, labels, 1, 0, 0);
        policy = values[pick >= 0 && uint32_t(pick) < count ? pick : 0];
        // Watching loops back to the prompt, so it can never become the stored policy.
        if (policy == POLICY_WATCH) {
            BattleSituationMenu();
            continue;
        }
        P().NarrationSay(kPolicyAskMessage + policy);
        if (Confirmed()) break;
    }

    uint32_t formation = FORMATION_NONE;
    if (ActiveUnits(side) != BATTLE_SIDE_UNITS) {
        P().NarrationSay(kNoFormationMessage);
    } else {
        const uint32_t skill = PlayerTactics();
        // With only LINE on offer the player is told and not asked. Skill 0 with the wheel
        // unlocked still gets a menu of two.
        if (skill == 0 && !WheelFormationUnlocked()) {
            formation = FORMATION_LINE;
            P().ShowFormationInfo(formation);
            P().NarrationSay(kLineOnlyMessage);
        } else {
            uint32_t offered[FORMATION_COUNT];
            const uint32_t n = FormationChoices(skill, false, offered);
            for (;;) {
                P().NarrationSay(kFormationAskMessage);
                formation = ChooseFormation(n, offered);
                P().ShowFormationInfo(formation);
                P().WaitPage();
                P().SetTextSlot(0, FormationNames[formation]);
                P().NarrationSay(kFormationConfirmMessage);
                if (Confirmed()) break;
                P().HideFormationInfo();
            }
        }
        P().HideFormationInfo();
    }
    P().NarrationClose();
    // Written only after both choices are confirmed, so the side's record keeps its old values
    // while the menus run.
    BattleSideSetPolicy(side, policy);
    BattleSideSetFormation(side, formation);
}

void BattleSituationMenu() {
    // Remembered so that the caller gets the narration window back as it left it; the loop itself
    // closes and reopens it around the views.
    const bool wasOpen = P().NarrationIsOpen();
    for (;;) {
        P().NarrationOpen();
        P().NarrationSay(kSituationMessage);
        const int pick = P().PopupMenu(BATTLE_AT_POINTER, BATTLE_AT_POINTER, 3, kSituationMenu, 1, 1, 2);
        if (pick == 0) {
            P().NarrationClose();
            P().SetPanelLayout(kArmySummaryLayout, 1);
            P().ShowArmySummary(BattlePlayerSide());
            P().SetPanelLayout(0, 1);
        } else if (pick == 1) {
            P().NarrationClose();
            P().InspectBattlefield();
        } else {
            break;
        }
    }
    if (!wasOpen) P().NarrationClose();
}

void FieldWarCouncil(uint32_t side) {
    if (!BattleSideValid(side)) return;
    const uint32_t policy = BattleSideGetPolicy(side), own = BattleSideGetFormation(side);
    const uint32_t commander = BattleSideCommander(side);
    // Policies above POLICY_WITHDRAW have no entry in FieldPolicyNames, so they must not get past
    // this line.
    if (policy == POLICY_WITHDRAW || policy > POLICY_WITHDRAW || own == FORMATION_NONE) return;
    if (!OfficerIdValid(commander) || commander == kPlayer || ActiveUnits(side) < BATTLE_SIDE_UNITS) return;
    const uint32_t advice = PlayerTactics();
    if (advice == 0) return;
    const uint32_t c = OfficerGetTacticsSkill(commander);
    // The weaker the commander is beside the player's advice, the likelier the council: with even
    // draws 2 in 3 below it, 1 in 3 when equal, 1 in 6 above it.
    const bool held = c < advice ? Hits(3) : c == advice ? OneIn(3) : OneIn(6);
    if (!held) return;

    P().SpeakerOpen(commander, 1);
    P().SetTextSlot(0, FieldPolicyNames[policy]);
    P().SpeakerSay(kCouncilOpenMessage);
    P().SetTextSlot(0, PersonGetGivenName(kPlayer));
    P().SpeakerSay(kCouncilAddressMessage);
    P().SpeakerClose();

    uint32_t offered[FORMATION_COUNT];
    const uint32_t n = FormationChoices(advice, true, offered);
    uint32_t proposal = FORMATION_LINE;
    P().NarrationOpen();
    for (;;) {
        P().SetTextSlot(0, FieldPolicyNames[policy]);
        P().NarrationSay(kCouncilAskMessage);
        proposal = ChooseFormation(n, offered);
        P().ShowFormationInfo(proposal);
        P().WaitPage();
        P().SetTextSlot(1, kCouncilKinds[IsOffensive(proposal)]);
        P().SetTextSlot(2, FormationNames[proposal]);
        P().NarrationSay(kCouncilConfirmMessage);
        if (Confirmed()) break;
        P().HideFormationInfo();
    }
    P().HideFormationInfo();
    P().NarrationClose();

    uint32_t answer = 0;
    // Only answers 1 and 3 adopt the proposal. Within one kind a higher numbered proposal succeeds
    // in 4 of 5 cases (own 2, proposal 6) and a lower one in 1 of 4. Across kinds a defensive
    // shape for meeting and an offensive one for breaking through are always kept, and other cases
    // are an even draw.
    if (proposal == own) {
        answer = 0;
    } else if (IsOffensive(own) == IsOffensive(proposal)) {
        if (own > proposal)
            answer = OneIn(4) ? 3 : 4;
        else
            answer = Hits(5) ? 1 : 2;
    } else if (!IsOffensive(own)) {
        answer = policy == POLICY_MEET ? 5 : OneIn(2) ? 1 : 2;
    } else {
        answer = policy == POLICY_BREAK_THROUGH ? 6 : OneIn(2) ? 1 : 2;
    }
    P().SpeakerOpen(kPlayer, 0);
    P().SetTextSlot(0, FormationNames[proposal]);
    P().SpeakerSay(kCouncilProposalMessage);
    P().SetTextSlot(0, FormationNames[own]);
    P().SetTextSlot(1, FormationNames[proposal]);
    P().SpeakerSayAs(commander, kCouncilAnswerMessage + answer);
    P().SpeakerClose();
    if (answer == 1 || answer == 3) BattleSideSetFormation(side, proposal);
}

uint32_t PickStrongestUnit(uint32_t count, const uint32_t* units, const int32_t* strengths, bool* placed) {
    // The value count stands for no unit found. The strict comparison lets the earlier unit win a
    // tie: strengths 40, 70, 70 return the second, third and first unit in successive calls.
    uint32_t best = count;
    for (uint32_t i = 0; i < count; ++i)
        if (!placed[i] && strengths[i] > 0 && (best == count || strengths[i] > strengths[best])) best = i;
    if (best == count) return BATTLE_NO_ID;
    placed[best] = true;
    return units[best];
}

uint32_t PickFirstUnit(uint32_t count, const uint32_t* units, bool* placed) {
    for (uint32_t i = 0; i < count; ++i)
        if (!placed[i]) {
            placed[i] = true;
            return units[i];
        }
    return BATTLE_NO_ID;
}

void FieldDeployFormation(uint32_t side) {
    if (!BattleSideValid(side)) return;
    Layout l;
    l.count = BattleListActiveUnits(side, l.units);
    // Must come before the row is computed, since l.count - 1 would wrap for an empty side.
    if (l.count == 0) return;
    for (uint32_t i = 0; i < l.count; ++i) l.strengths[i] = BattleUnitStrength(l.units[i]);
    uint32_t formation = BattleSideGetFormation(side);
    // A stored formation is ignored below five units, and a full side without one is laid out as
    // LINE. Only the local value changes, so FieldCompareFormations still judges the stored one.
    if (l.count < BATTLE_SIDE_UNITS) formation = FORMATION_NONE;
    if (formation == FORMATION_NONE && l.count == BATTLE_SIDE_UNITS) formation = FORMATION_LINE;
    FillSlots(side, formation, BattleSideGetPolicy(side), l);
    // Three units use row 2 and LINE, number 1, uses row 4; formation 8 uses row 11, the last.
    const uint32_t layout = formation == FORMATION_NONE ? l.count - 1 : formation + 3;
    const uint32_t forward = SideForwardFacing(side);
    for (uint32_t s = A; s <= E; ++s) {
        const uint32_t unit = l.slots[s];
        const BattleCell local = FormationSlotTable[layout][s];
        if (unit == BATTLE_NO_ID || local == BATTLE_NO_CELL) continue;
        MoveUnitTo(unit, FormationSlotCell(side, local), forward);
    }
}

void FieldCompareFormations() {
    const uint32_t own = BattleSideGetFormation(BattlePlayerSide()), other = BattleSideGetFormation(BattleEnemySide());
    // Positive favours the player's side. LINE against formation 2 gives -3, which means remark 3
    // and a balance shift of -30.
    const int32_t step = FormationMatchupTable[own][other];
    uint32_t remark = 0;
    if (own == FORMATION_NONE) {
        remark = other != FORMATION_NONE ? 1 : 0;
    } else if (other == FORMATION_NONE) {
        remark = 2;
    } else {
        P().SetTextSlot(0, FormationNames[other]);
        if (step == 0)
            remark = own == other ? 5 : 6;
        else if (step == 1 || step == 2)
            remark = 7;
        else if (step == 3)
            remark = 8;
        else if (step == -3)
            remark = 3;
        else {
            // Steps -1 and -2 end here. This is the only remark that also names the player's own
            // formation.
            remark = 4;
            P().SetTextSlot(1, FormationNames[own]);
        }
    }
    const uint32_t commander = BattleSideCommander(BattlePlayerSide());
    if (OfficerIdValid(commander)) BattlePresentSpeech(commander, kRemarkMessage + remark, 1);
    BattleShiftDayBalance(10 * step);
    BattleShowResult(RESULT_FORMATIONS, own, other);
}
