/*
 * Turns the state held by the battle records into losses of soldiers, morale and fatigue, status
 * changes and merit, and writes the results straight back through the unit and side setters,
 * keeping no state of its own. A fight runs in steps: a power for each unit, percentage modifiers,
 * soldiers lost, morale and fatigue, then UnitSettleStatus, and merit last. Later steps read what
 * earlier ones wrote, so their order is part of the result. Field battles and sieges share the
 * functions and branch on BattleIsField or BattleIsSiege; in a siege side 1 holds the castle. The
 * daily functions apply one drain per side first and then adjust it unit by unit.
 */
#include "battle/battle_formulas.h"

#include <algorithm>
#include <cstdlib>

#include "battle/battle_grid.h"
#include "battle/battle_map.h"
#include "battle/battle_records.h"
#include "engine/helpers.h"
#include "engine/random.h"
#include "world/game_state.h"
#include "world/officer.h"

namespace {

constexpr uint32_t kTerrainKeep = 6;
constexpr uint32_t kObjectWatchtower = 11;
constexpr uint32_t kPolicyBreakThrough = 1;

// Signed on purpose: the draws go into sums that may drop below zero, where an unsigned result
// would wrap around.
int32_t R(uint32_t n) { return int32_t(Random(n)); }
int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return std::min(hi, std::max(lo, v)); }

bool HasGeneral(uint32_t unit) { return BattleUnitOfficer(unit) != BATTLE_NO_ID; }

int32_t Morale(uint32_t u) { return int32_t(BattleUnitGetMorale(u)); }
int32_t Fatigue(uint32_t u) { return int32_t(BattleUnitGetFatigue(u)); }
int32_t Training(uint32_t u) { return int32_t(BattleSideGetTraining(BattleUnitSide(u))); }
// Callers may pass results below 0 or above 99; the clamp happens while the value is still signed,
// before the cast to unsigned.
void SetMorale(uint32_t u, int32_t v) { BattleUnitSetMorale(u, uint32_t(Clamp(v, 0, 99))); }
void SetFatigue(uint32_t u, int32_t v) { BattleUnitSetFatigue(u, uint32_t(Clamp(v, 0, 99))); }
// The computed loss may exceed the soldiers left, so the subtraction must stop at zero.
void LoseSoldiers(uint32_t u, uint32_t n) { BattleUnitSetSoldiers(u, SubSaturated(BattleUnitGetSoldiers(u), n)); }

// The merit of beating unit loser: the winner gains, the loser loses.
void AwardDefeat(uint32_t winner, uint32_t loser, bool field) {
    // A beaten command unit is worth 180-200 in the field and 100-120 in a siege, another unit
    // 100-120 and 50-55. Both merit calls run, but they change only units of the player's side, so
    // with opponents from the two sides just one of them has an effect.
    if (BattleUnitIsCommand(loser))
        UnitGainMerit(winner, 100 + Random(21) + (field ? 80 : 0));
    else
        UnitGainMerit(winner, field ? 100 + Random(21) : 50 + Random(6));
    UnitLoseMerit(loser, 70 + Random(21));
}

uint32_t SideSoldiers(uint32_t side) { return BattleSumActiveUnits(side, BattleUnitGetSoldiers); }

// The besieged side's extra loss while encircled; second is the draw of the
// A >= 2D case.
int32_t EncircledLoss(int32_t c, uint32_t second) {
    // Castle defence softens the loss by one point per 50, at least 1, except where the besiegers
    // are fewer than the defenders. With c = 0, defence 200 (x = 4), 3000 besiegers and 1000
    // defenders, the first case gives 0 + 0..2 - 4 + 7 = 3..5. The cases run from the largest
    // superiority down, since 3 to 1 also satisfies 2 to 1.
    const int32_t x = std::max<int32_t>(1, int32_t(BattleGetCastleDefence()) / 50);
    const uint32_t a = SideSoldiers(0);
    const uint32_t d = SideSoldiers(1);
    if (a >= 3 * d) return c + R(3) - x + 7;
    if (a >= 2 * d) return std::max(1, c + R(second) - x + 5);
    if (a < d) return c + R(2);
    return std::max(1, c + R(2) - x + 4);
}

bool OnKeepOrTower(uint32_t u) {
    const BattleCell cell = BattleUnitGetCell(u);
    return BattleCellTerrain(cell) == kTerrainKeep || BattleCellObject(cell) == kObjectWatchtower;
}

}  // namespace

uint32_t BattleUnitOfficer(uint32_t unit) {
    const uint32_t g = BattleUnitGetGeneral(unit);
    return OfficerIdValid(g) ? g : BATTLE_NO_ID;
}

uint32_t UnitTypeSkill(uint32_t unit) {
    // May be BATTLE_NO_ID, which goes to the skill getter as it is; the callers here test
    // HasGeneral first.
    const uint32_t g = BattleUnitOfficer(unit);
    switch (BattleUnitGetType(unit)) {
    case UNIT_FOOT:
        return OfficerGetMartialArtsSkill(g);
    case UNIT_CAVALRY:
        return OfficerGetHorsemanshipSkill(g);
    default:
        return OfficerGetMusketrySkill(g);
    }
}

void UnitSettleStatus(uint32_t u) {
    // Soldiers are tested first, so a unit with neither men nor morale counts as wiped out, not
    // routed. With both above zero the status is left as it was, which means a unit is not brought
    // back here.
    if (BattleUnitGetSoldiers(u) == 0)
        BattleUnitSetStatus(u, UNIT_WIPED_OUT);
    else if (BattleUnitGetMorale(u) == 0)
        BattleUnitSetStatus(u, UNIT_ROUTED);
}

int32_t BattleUnitStrength(uint32_t unit) {
    if (!BattleUnitIsActive(unit)) return 0;
    // The mask keeps the index inside the four-entry table. Foot with morale 80, fatigue 20 and
    // 1000 soldiers: 80 * 150 / 100 = 120, 120 - 20 + 99 = 199, and 199 * 1000 / 100 = 1990.
    const int32_t f = int32_t(UnitTypeFactors[BattleUnitGetType(unit) & 3]);
    return (Morale(unit) * f / 100 - Fatigue(unit) + 99) * int32_t(BattleUnitGetSoldiers(unit)) / 100;
}

uint32_t UnitInitiative(uint32_t unit) {
    if (!BattleUnitIsActive(unit)) return 0;
    // Training 60, fatigue 20 and morale 70 give 210 / 30 = 7, a draw of 0..6. The closing + 1
    // keeps an active unit at 1 or more, so 0 is left to inactive units.
    const uint32_t base = Random(uint32_t(Training(unit) + 100 - Fatigue(unit) + Morale(unit)) / 30);
    const uint32_t skill = HasGeneral(unit) ? OfficerGetMartialArtsSkill(BattleUnitOfficer(unit)) : Random(2);
    return base + (BattleUnitTypeIs(unit, UNIT_CAVALRY) ? 1 : 0) + skill + 1;
}

uint32_t UnitMoveAllowance(uint32_t unit) {
    if (!BattleUnitIsActive(unit)) return 0;
    const bool cavalry = BattleUnitTypeIs(unit, UNIT_CAVALRY);
    const bool guns = BattleUnitGetType(unit) >= UNIT_MUSKET;
    const uint32_t side = BattleUnitSide(unit);
    int32_t m = 0;
    int32_t lo = 0;
    int32_t hi = 0;
    // Formation and terrain count only in the field; in a siege, night and heavy fatigue slow the
    // unit instead. The fatigue limit is itself drawn between 75 and 80.
    if (BattleIsField()) {
        m = cavalry ? 6 : guns ? 4 : 5;
        const uint32_t formation = BattleSideGetFormation(side);
        if (formation == 5 || formation == 6) m += 2;
        const uint32_t terrain = BattleSideGetTerrain(side);
        if (terrain == 0 && cavalry)
            m += 1;
        else if (terrain == 1 && (cavalry || guns))
            m -= 1;
    } else {
        const bool night = BattleIsNight();
        m = (cavalry ? 5 : 4) - (night ? 1 : 0);
        if (Fatigue(unit) >= R(6) + 75) m -= 1;
    }
    // The average of morale and training shifts the allowance by one step. Below 35 the unit is
    // sure to lose a point and from 70 on it is sure to gain one; the bands 35-39 and 65-69 depend
    // on the draw. The second draw is taken only when the first test fails.
    const int32_t k = (Morale(unit) + Training(unit)) / 2;
    if (k < R(6) + 35)
        m -= 1;
    else if (k >= R(6) + 65)
        m += 1;
    if (HasGeneral(unit) && UnitTypeSkill(unit) >= 2) m += 1;
    if (BattleIsField()) {
        lo = cavalry ? 4 : guns ? 3 : 4;
        hi = cavalry ? 7 : 5;
    } else {
        lo = cavalry ? (BattleIsNight() ? 3 : 4) : 3;
        hi = cavalry ? 6 : 5;
    }
    // The limits matter as much as the bonuses: field foot starts at 5, and with +1 for an average
    // of 75 and +1 for a skilled general it reaches 7, yet it still gets 5.
    return uint32_t(Clamp(m, lo, hi));
}

uint32_t UnitMeleePower(uint32_t unit) {
    // A unit without a general leads with a flat 50. For foot, martial arts counts twice, once as
    // the type skill and once by itself, so a point there is worth 20.
    uint32_t c = 50;
    if (HasGeneral(unit)) {
        const uint32_t g = BattleUnitOfficer(unit);
        c = std::min<uint32_t>(
            100, UnitTypeSkill(unit) * 5 + OfficerGetMartialArtsSkill(g) * 15 + OfficerGetMilitary(g) * 2 + 22);
    }
    // Morale weighs in full, rest and training by half. Morale 80, fatigue 19, training 69 and no
    // general give 80 + 40 + 35 + 50 + 1 = 206; with 1000 soldiers that is the root of 2060, or
    // 45. Because of the root, four times the men only double the power. The floor of 10 lets even
    // a tiny unit do harm.
    const uint32_t sum = uint32_t(Morale(unit) + (99 - Fatigue(unit)) / 2 + (Training(unit) + 1) / 2) + c + 1;
    return std::max<uint32_t>(10, IntSqrt(BattleUnitGetSoldiers(unit) * sum / 100));
}

uint32_t ResolveMelee(uint32_t a, uint32_t d) {
    const bool field = BattleIsField();
    const uint32_t sa = BattleUnitSide(a);
    const uint32_t sd = BattleUnitSide(d);
    int32_t p = int32_t(UnitMeleePower(a));
    int32_t q = int32_t(UnitMeleePower(d));
    // Percentage bonuses of the attacker and the defender. They are only summed up here and
    // applied once to p and q below, so the order of the modifiers does not matter, but the draws
    // among them do.
    int32_t ab = 0;
    int32_t db = 0;
    if (field) {
        const uint32_t ta = BattleSideGetTerrain(sa);
        const uint32_t td = BattleSideGetTerrain(sd);
        if (ta == 1 && td == 0)
            ab += 10;
        else if (ta == 0 && td == 1)
            db += 10;
        switch (BattleSideGetFormation(sa)) {
        case 2:
            ab += 5;
            break;
        case 6:
        case 7:
            ab += 10;
            break;
        case 8:
            ab += 20;
            break;
        default:
            break;
        }
        // The defender reads its formation from a different table than the attacker: formation 6
        // is worth +10 when attacking and -5 when defending, while 7 gives +10 either way.
        switch (BattleSideGetFormation(sd)) {
        case 3:
        case 6:
            db -= 5;
            break;
        case 4:
        case 8:
            db += 5;
            break;
        case 7:
            db += 10;
            break;
        default:
            break;
        }
    } else {
        // Each step of height shifts both sides: an attacker two steps above the defender gets +20
        // and the defender -20.
        const int32_t rise =
            int32_t(BattleCellHeight(BattleUnitGetCell(a))) - int32_t(BattleCellHeight(BattleUnitGetCell(d)));
        ab += 10 * rise;
        db -= 10 * rise;
    }
    const uint32_t typeA = BattleUnitGetType(a) & 3;
    const uint32_t typeD = BattleUnitGetType(d) & 3;
    ab += UnitMatchupTable[typeA][typeD];
    db += UnitMatchupTable[typeD][typeA];
    // With a null list the call is used for its count alone. Each unit of the attacker's side next
    // to the defender adds 10 percent, and the same holds the other way round, so surrounding an
    // enemy pays.
    ab += 10 * int32_t(ListAdjacentUnits(BattleUnitGetCell(d), sa, nullptr));
    db += 10 * int32_t(ListAdjacentUnits(BattleUnitGetCell(a), sd, nullptr));

    uint32_t burst = 0;
    if (field && HasGeneral(a)) {
        const uint32_t g = BattleUnitOfficer(a);
        if (typeA == UNIT_CAVALRY) {
            // A cavalry general with skill 2 charges with chance 1/2 * 1/3 = 1/6, with skill 3 it
            // is 2/3 * 1/3 = 2/9. A skill below 2 stops before any draw. The defender gains 10 as
            // well, so the charge raises the losses on both sides.
            const uint32_t h = OfficerGetHorsemanshipSkill(g);
            if (h >= 2 && Random(h) != 0 && Random(3) == 0) ab += 40, db += 10, burst = 1;
        } else if (typeA == UNIT_FOOT && BattleSideGetPolicy(sa) == kPolicyBreakThrough) {
            const uint32_t m = OfficerGetMartialArtsSkill(g);
            if (m >= 2 && Random(m) != 0 && Random(4) == 0) ab += 20, db += 10, burst = 1;
        }
    }
    if (field) {
        // A balance of 100 is neutral. At 110 a unit of the player's side that attacks gets +10
        // and its enemy -10; when the enemy attacks, the signs turn round.
        const int32_t shift = int32_t(BattleGetBalance()) - 100;
        const int32_t toA = BattleUnitOnPlayerSide(a) ? shift : -shift;
        ab += toA;
        db -= toA;
    }
    // The clamp holds the result between 30 and 250 percent of the base power, so no pile of
    // penalties can make a loss negative. Power 45 with +30 becomes 45 + 13 = 58.
    p += p * Clamp(ab, -70, 150) / 100;
    q += q * Clamp(db, -70, 150) / 100;

    // The stronger unit deals its full power and the weaker one a reduced share. With p = 58 and q
    // = 40 the defender loses 58 and the attacker 28..30. A tie counts for the defender: the
    // attacker takes q in full.
    const int32_t toD = p > q ? p : p * (R(6) + (field ? 70 : 75)) / 100;
    LoseSoldiers(d, uint32_t(toD));
    const int32_t toA = p > q ? q * (R(6) + 70) / 100 : q;
    LoseSoldiers(a, uint32_t(toA));

    // The unit that lost more men gets the larger weight 5 for morale and fatigue, the other 3;
    // equal losses put the 5 on the defender. The foe's strength used below is what it has left
    // after the losses.
    const int32_t ea = toD < toA ? 5 : 3;
    const int32_t ed = toD < toA ? 3 : 5;
    const int32_t leftA = int32_t(BattleUnitGetSoldiers(a));
    const int32_t leftD = int32_t(BattleUnitGetSoldiers(d));
    auto moraleLoss = [](uint32_t u, int32_t foe, int32_t e) {
        // The base is 70 less the present morale, at least 1, so shaky units lose more. Morale 40
        // against 3000 foes with weight 5 gives 30 * (2 + 0..1 + 5) / 100 = 2. High morale still
        // costs the minimum of 1.
        const int32_t base = int32_t(SubFloored(100, BattleUnitGetMorale(u) + 30, 1));
        SetMorale(u, Morale(u) - std::max(1, base * (foe / 1500 + R(2) + e) / 100));
    };
    auto fatigueGain = [](uint32_t u, int32_t foe, int32_t e) {
        // Grows with the fatigue above 20, so a tired unit tires faster; the gain is at least 1.
        const int32_t base = int32_t(SubFloored(BattleUnitGetFatigue(u), 20, 1));
        SetFatigue(u, Fatigue(u) + std::max(1, base * (foe / 1200 + R(2) + e) / 100));
    };
    moraleLoss(a, leftD, ea);
    moraleLoss(d, leftA, ed);
    fatigueGain(a, leftD, ea);
    fatigueGain(d, leftA, ed);

    auto spent = [](uint32_t u) { return BattleUnitGetSoldiers(u) == 0 || BattleUnitGetMorale(u) == 0; };
    // A melee must leave someone standing. When both units are finished, a draw picks one and
    // lifts its soldiers and morale to at least 1. This has to come before UnitSettleStatus, which
    // would otherwise mark both as lost.
    if (spent(a) && spent(d)) {
        const uint32_t survivor = Random(2) != 0 ? a : d;
        if (BattleUnitGetSoldiers(survivor) == 0) BattleUnitSetSoldiers(survivor, 1);
        if (BattleUnitGetMorale(survivor) == 0) BattleUnitSetMorale(survivor, 1);
    }
    UnitSettleStatus(a);
    UnitSettleStatus(d);
    // Runs after the statuses are settled, because the shock goes to the units still listed as
    // active. A siege has no such shock.
    if (field) {
        if (!BattleUnitIsActive(a)) UnitLossShock(sa);
        if (!BattleUnitIsActive(d)) UnitLossShock(sd);
    }

    // The attacker earns a little for the attack itself, whatever the outcome. If it falls, it
    // pays 70-90 and the defender is rewarded on the same scale that AwardDefeat uses for a beaten
    // defender.
    UnitGainMerit(a, field ? 15 + Random(3) : 10 + Random(6));
    if (!BattleUnitIsActive(a)) {
        UnitLoseMerit(a, 70 + Random(21));
        if (BattleUnitIsCommand(a))
            UnitGainMerit(d, field ? 180 + Random(21) : 100 + Random(21));
        else
            UnitGainMerit(d, field ? 100 + Random(21) : 50 + Random(6));
    }
    if (!BattleUnitIsActive(d)) AwardDefeat(a, d, field);
    return burst;
}

uint32_t ResolveFire(uint32_t a, uint32_t t) {
    const bool field = BattleIsField();
    uint32_t c = 40;
    if (HasGeneral(a)) {
        const uint32_t g = BattleUnitOfficer(a);
        c = std::min<uint32_t>(100, OfficerGetMusketrySkill(g) * 15 + OfficerGetMilitary(g) * 4 + 19);
    }
    // Weighs the reverse of UnitMeleePower: here training counts in full and morale by half. The
    // flat value for a unit without a general is 40.
    const uint32_t sum = uint32_t(Training(a) + (Morale(a) + 1) / 2 + (99 - Fatigue(a)) / 2) + c + 1;
    int32_t f = int32_t(std::max<uint32_t>(10, IntSqrt(BattleUnitGetSoldiers(a) * sum / 100)));

    const bool cavalry = BattleUnitTypeIs(t, UNIT_CAVALRY);
    int32_t o = cavalry ? 30 : 0;
    uint32_t volley = 0;
    if (HasGeneral(a)) {
        const uint32_t r = OfficerGetMusketrySkill(BattleUnitOfficer(a));
        // With skill 0 or 1 the volley comes once in 12 or 11 shots, with skill 2 once in 6, with
        // skill 3 once in 5. Its bonus replaces the 30 against cavalry rather than adding to it.
        // It applies in a siege too, but only a field volley is reported to the caller.
        if ((r < 2 ? Random(12 - r) : Random(8 - r)) == 0) {
            o = cavalry ? 80 : 50;
            volley = field ? 1 : 0;
        }
    }
    f += f * o / 100;
    // The target resists with its melee power. Fire from the keep is halved, or quartered if the
    // target is at least as strong, and halved again against a watchtower: 60 against 50 gives 30,
    // on a tower 15. Elsewhere an equal or stronger target cuts the fire to 75-80 percent.
    const int32_t resist = int32_t(UnitMeleePower(t));
    const bool fromKeep = BattleIsSiege() && BattleUnitAtKeep(a);
    if (fromKeep) {
        f = resist < f ? f / 2 : f / 4;
        if (BattleCellObject(BattleUnitGetCell(t)) == kObjectWatchtower) f /= 2;
    } else if (resist >= f) {
        f = f * (R(6) + 75) / 100;
    }

    const uint32_t before = BattleUnitGetSoldiers(t);
    const uint32_t loss = uint32_t(std::max(1, f));
    LoseSoldiers(t, loss);
    // Measured against the strength before the shot: out of 1000 men a loss of 49 is light and 50
    // is not. Integer division makes the limit 0 or 1 for a target below 40 men, so there a hit
    // always counts as heavy.
    const bool light = loss < before * 5 / 100;

    const int32_t mt = Morale(t);
    // Low morale widens the draw: at 20 it runs over 0..3, above 60 it is always 0. The max keeps
    // the range passed to the draw from becoming zero.
    auto heavyDrop = [mt] { return R(uint32_t(std::max(1, (100 - mt) / 20))); };
    int32_t drop = 0;
    if (fromKeep)
        drop = light ? R(2) : heavyDrop() + 1;
    else
        drop = light ? R(2) + 1 : heavyDrop() + 2;
    SetMorale(t, mt - drop);

    // Shooting from the keep tires by at most 1. Elsewhere it costs 4-5 percent of the fatigue
    // already there, at least 1, so fatigue 80 rises by 3 or 4.
    SetFatigue(a, Fatigue(a) + (fromKeep ? R(2) : std::max(1, Fatigue(a) * (R(2) + 4) / 100)));
    int32_t tired = 0;
    if (!light)
        tired = R(uint32_t(std::max(1, (Fatigue(t) + 1) / 20))) + 2;
    else if (!field)
        tired = fromKeep ? 1 : R(2) + 1;
    else
        tired = R(2) + 1;
    SetFatigue(t, Fatigue(t) + tired);
    // Only the target can have lost men or morale, so the shooter needs no settling.
    UnitSettleStatus(t);

    UnitGainMerit(a, field ? 15 + Random(3) : 7 + Random(5));
    if (!BattleUnitIsActive(t)) AwardDefeat(a, t, field);
    return volley;
}

void ResolveWithdrawal(uint32_t u) {
    const uint32_t n = BattleUnitGetSoldiers(u);
    const uint32_t m = BattleUnitGetMorale(u);
    // The chance of losses on the way out is 1 in k, so small units are hit more often. With 300
    // men, a command unit or one of the player's has 1 in 11, another 1 in 7.
    const uint32_t k = BattleUnitIsCommand(u) || BattleUnitIsPlayers(u) ? n / 30 + 1 : n / 50 + 1;
    const uint32_t side = BattleUnitSide(u);
    BattleUnitSetStatus(u, UNIT_WITHDRAWN);
    if (Random(k) == 0) {
        const uint32_t own = SideSoldiers(side);
        const uint32_t foe = SideSoldiers(BattleOtherSide(side));
        // The percentage of men lost starts at p and adds 0..4, and p rises with the enemy's
        // superiority. At p = 11 the unit loses 11-15 percent of its men and 5-9 percent of its
        // morale, at least 1 point. The enemy tests go from the largest ratio down, as each one
        // includes the next.
        uint32_t p = 7;
        if (foe >= 3 * own)
            p = 19;
        else if (foe >= 2 * own)
            p = 15;
        else if (foe >= own)
            p = 11;
        else if (foe < own / 2)
            p = 3;
        LoseSoldiers(u, n * (p + Random(5)) / 100);
        BattleUnitSetMorale(u, SubSaturated(m, std::max<uint32_t>(1, m * (Random(5) + p / 2) / 100)));
    }
    // In the field a withdrawal cheers the enemy: each of its active units gains 3-5 morale.
    if (BattleIsField()) ShiftSideMorale(BattleOtherSide(side), 3, 3, 0);
    UnitLoseMerit(u, BattleIsField() ? 40 + Random(11) : 80 + Random(21));
}

uint32_t ResolveEncourage(uint32_t u) {
    if (!BattleUnitIsActive(u)) return 0;
    const uint32_t morale = BattleUnitGetMorale(u);
    uint32_t k = 0;
    uint32_t b = 0;
    const bool led = HasGeneral(u);
    if (led) {
        const uint32_t g = OfficerGetMartialArtsSkill(BattleUnitOfficer(u));
        const uint32_t e = OfficerGetEloquenceSkill(BattleUnitOfficer(u));
        // With g + e = 5 the speech fails in 2/5 * 5/6 = 1/3 of the cases.
        if (Random(g + e) <= 1 && Random(6) != 0) return 0;
        // Eloquence counts double. With g = 2, e = 3 and morale 50, k is 10 and b is 30, so the
        // gain is 30 * 10 / 100 + 10 = 13.
        k = g + 2 * e + 2;
        b = SubFloored(100, morale + 20, 1);
    } else {
        // Without a general the men rally one time in five and gain little: at morale 50, 1 or 2
        // points.
        if (Random(5) != 0) return 0;
        k = 2 + Random(4);
        b = SubSaturated(100, morale);
    }
    BattleUnitSetMorale(u, AddCapped(morale, std::max<uint32_t>(1, b * k / 100 + (led ? k : 0)), 99));
    return 1;
}

uint32_t ResolveTaunt(uint32_t a, uint32_t t) {
    if (!HasGeneral(a)) return 0;
    const uint32_t e = OfficerGetEloquenceSkill(BattleUnitOfficer(a));
    const uint32_t s = OfficerGetSchemingSkill(BattleUnitOfficer(a));
    const uint32_t w = HasGeneral(t) && OfficerGetTemper(BattleUnitOfficer(t)) == 0 ? 2 : 3;
    if (Random(e + s) < w || Random(7) == 0) {
        const uint32_t mt = BattleUnitGetMorale(t);
        // Takes 1 to 3 points, more from high morale: e + s = 5 against morale 80 gives 6 * 50 /
        // 100 = 3. The floor of 1 on the next line means a taunt alone cannot rout the target.
        const uint32_t cut = std::min<uint32_t>(3, std::max<uint32_t>(1, (e + s + 1) * SubFloored(mt, 30, 1) / 100));
        BattleUnitSetMorale(t, SubFloored(mt, cut, 1));
        return 1;
    }
    // A failed taunt falls back on the speaker, who loses 3-5 percent of its own morale, at least
    // 1 point, but keeps at least 1.
    const uint32_t ma = BattleUnitGetMorale(a);
    BattleUnitSetMorale(a, SubFloored(ma, std::max<uint32_t>(1, ma * (Random(3) + 3) / 100), 1));
    return 0;
}

void UnitGainMerit(uint32_t unit, uint32_t n) {
    // Callers pass units of either side and leave the choice to this test. The amount is drawn
    // before the call, so the draw is spent even when nothing is credited.
    if (BattleUnitOnPlayerSide(unit) && !BattleUnitIsCommand(unit)) BattleUnitAddMerit(unit, n);
}

void UnitLoseMerit(uint32_t unit, uint32_t n) {
    if (BattleUnitOnPlayerSide(unit) && !BattleUnitIsCommand(unit)) BattleUnitSubMerit(unit, n);
}

void UnitLossShock(uint32_t side) {
    // The floor of 1 stops a loss from pulling the rest of the side down to morale 0, the value
    // UnitSettleStatus takes as routed.
    ShiftSideMorale(side, -12, 6, 1);
    ShiftSideMorale(BattleOtherSide(side), 10, 6, 0);
}

void ShiftSideMorale(uint32_t side, int32_t base, uint32_t spread, int32_t lo) {
    uint32_t list[BATTLE_SIDE_UNITS];
    const uint32_t n = BattleListActiveUnits(side, list);
    // The draw is made anew for each unit, so units of one side drift apart. The sign comes from
    // base and the draw adds to its size, so -12 with spread 6 gives -12 to -17.
    for (uint32_t i = 0; i < n; ++i)
        SetMorale(list[i], std::max(lo, Morale(list[i]) + (base < 0 ? -1 : 1) * (std::abs(base) + R(spread))));
}

FieldSideRatings FieldSideRating(uint32_t side) {
    FieldSideRatings r;
    const uint32_t command = BattleCommandUnitOf(side);
    const uint32_t c = BattleUnitGetSoldiers(command);
    const uint32_t m = BattleUnitGetMorale(command);
    // Both limits are drawn once per call: 100-150 men and morale 15-20. The same side can
    // therefore rate differently from one call to the next.
    const uint32_t threshold = Random(51) + 100;
    const bool shaken = m < uint32_t(Random(6)) + 15;
    r.commander = shaken ? (c >= threshold ? 3 : 5) : (c >= threshold ? 2 : 3);
    const uint32_t morale = BattleAverageActiveUnits(side, BattleUnitGetMorale);
    r.morale = morale < 20 ? 5 : morale < 40 ? 4 : morale < 60 ? 3 : morale < 80 ? 2 : 1;
    const uint32_t fatigue = BattleAverageActiveUnits(side, BattleUnitGetFatigue);
    r.fatigue = fatigue >= 60 ? 3 : fatigue >= 40 ? 2 : 1;
    const uint32_t own = SideSoldiers(side);
    const uint32_t foe = SideSoldiers(BattleOtherSide(side));
    // The order of the tests matters, because 5 to 1 also satisfies 3 to 1. Near-equal strength
    // rates 2 from either side, and a side facing no enemy soldiers gets 0.
    if (own >= 3 * foe)
        r.ratio = 0;
    else if (own >= 2 * foe)
        r.ratio = 1;
    else if (own > foe)
        r.ratio = 2;
    else if (foe >= 5 * own)
        r.ratio = 5;
    else if (foe >= 3 * own)
        r.ratio = 4;
    else if (foe >= 2 * own)
        r.ratio = 3;
    else
        r.ratio = 2;
    // The sum runs from 4 to 18, and the band turns the scale round: a low sum gives a high band.
    // Ratings 2 + 2 + 2 + 2 = 8 give band 3, 12 to 14 give band 1, and 15 or more gives 0.
    const uint32_t u = r.commander + r.morale + r.fatigue + r.ratio;
    r.band = u > 14 ? 0 : u >= 12 ? 1 : u >= 9 ? 2 : 3;
    return r;
}

uint32_t UnitSituation(uint32_t u) {
    const uint32_t side = BattleUnitSide(u);
    const uint32_t foeSide = BattleOtherSide(side);
    uint32_t foes[4];
    const uint32_t n = ListAdjacentUnits(BattleUnitGetCell(u), foeSide, foes);
    int32_t e = 0;
    // In contact, x adds up the adjacent enemies and y the units of the own side around those
    // enemies. A friend may touch several enemies, so counted makes sure its men enter y once.
    // Foes of 3000 against 800 friends pass 3 to 1 and give 4.
    if (n != 0) {
        uint32_t x = 0;
        bool counted[BATTLE_UNIT_COUNT] = {};
        uint32_t y = 0;
        for (uint32_t i = 0; i < n; ++i) {
            x += BattleUnitGetSoldiers(foes[i]);
            uint32_t friends[4];
            const uint32_t f = ListAdjacentUnits(BattleUnitGetCell(foes[i]), side, friends);
            for (uint32_t j = 0; j < f; ++j)
                if (!counted[friends[j]]) {
                    counted[friends[j]] = true;
                    y += BattleUnitGetSoldiers(friends[j]);
                }
        }
        e = x >= 5 * y ? 5 : x >= 3 * y ? 4 : x < y ? 1 : 2;
    } else {
        // Out of contact the unit is measured against the average active enemy unit instead.
        const uint32_t avg = BattleAverageActiveUnits(foeSide, BattleUnitGetSoldiers);
        const uint32_t h = BattleUnitGetSoldiers(u);
        e = avg >= 5 * h ? 4 : avg >= 3 * h ? 3 : avg < h ? 1 : 2;
    }
    const uint32_t morale = BattleUnitGetMorale(u);
    e += morale < 20 ? 5 : morale < 40 ? 4 : morale < 60 ? 2 : 1;
    // The limit is drawn from 6 to 8, so 8 or more is always desperate and 5 or less never. The 4
    // from the example above plus 4 for morale 30 makes 8.
    if (e >= R(3) + 6) return 0;
    return e < 5 ? 2 : 1;
}

void BattleDailyRice() {
    for (uint32_t side = 0; side < BATTLE_SIDE_COUNT; ++side) {
        const uint32_t s = SideSoldiers(side);
        // A side of 4000 eats 20 a day. The castle side, once no longer open, eats at double the
        // rate, 40; when flooded it also loses 10-12 percent of its stock, so from 1000 rice
        // another 100-120 go.
        uint32_t eaten = std::max<uint32_t>(1, s / 200);
        const uint32_t state = BattleIsSiege() && side == 1 ? SiegeEncirclementState() : SIEGE_OPEN;
        if (state != SIEGE_OPEN) eaten = std::max<uint32_t>(1, s / 100);
        if (state == SIEGE_FLOODED) eaten += BattleSideGetRice(side) * (Random(3) + 10) / 100;
        BattleSideSpendRice(side, eaten);
    }
}

void BattleDailyMorale() {
    for (uint32_t side = 0; side < BATTLE_SIDE_COUNT; ++side) {
        const bool rice = BattleSideGetRice(side) != 0;
        int32_t c = 0;
        if (BattleIsField()) {
            // Training holds the field drain down: 59 gives 6 - 3 = 3 and 99 gives 1. Lack of rice
            // adds 3-6.
            c = std::max(0, 6 - int32_t(BattleSideGetTraining(side) + 1) / 20);
            if (!rice) c += 3 + R(4);
            uint32_t first = 0;
            uint32_t last = 0;
            BattleSideUnitRange(side, &first, &last);
            // The range includes last. The first unit found with a status from 2 to 5 adds 2-4 and
            // ends the search, so several such units cost no more than one.
            for (uint32_t u = first; u <= last; ++u) {
                const uint32_t status = BattleUnitGetStatus(u);
                if (status >= 2 && status <= 5) {
                    c += 2 + R(3);
                    break;
                }
            }
        } else {
            c = rice ? 0 : 6 + R(5);
            const uint32_t state = side == 1 ? SiegeEncirclementState() : SIEGE_OPEN;
            if (state == SIEGE_ENCIRCLED)
                c = EncircledLoss(c, 2);
            else if (state == SIEGE_FLOODED)
                c += R(3) + 8;
        }
        uint32_t list[BATTLE_SIDE_UNITS];
        const uint32_t n = BattleListActiveUnits(side, list);
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t u = list[i];
            // Each unit adds its own part: fatigue 60 costs 2 or 3 more, a general may save a
            // point, and in a siege a place off the keep and the watchtowers may cost one.
            int32_t e = c + Fatigue(u) / (R(5) + 20);
            if (HasGeneral(u)) e = std::max(0, e - R(2));
            if (BattleIsSiege() && !OnKeepOrTower(u)) e += R(2);
            // Stops at 1 and not at 0 as SetMorale would, so the daily drain wears a unit down
            // without routing it.
            BattleUnitSetMorale(u, uint32_t(std::min(99, std::max(1, Morale(u) - e))));
        }
    }
}

void BattleDailyFatigue() {
    const bool field = BattleIsField();
    const bool fightOn = BattleIsFightOn();
    for (uint32_t side = 0; side < BATTLE_SIDE_COUNT; ++side) {
        const bool rice = BattleSideGetRice(side) != 0;
        int32_t c = 0;
        if (field) {
            c = rice ? 1 : 6 + R(6);
            const uint32_t weather = GameStateGetWeather();
            if (weather == 2 || weather == 3) c += 1 + R(2);
            if (fightOn) c += 4 + R(4);
        } else {
            c = rice ? 0 : 6 + R(5);
            const uint32_t state = side == 1 ? SiegeEncirclementState() : SIEGE_OPEN;
            if (state == SIEGE_ENCIRCLED)
                c = EncircledLoss(c, 3);
            else if (state == SIEGE_FLOODED)
                c += R(6) + 5;
        }
        uint32_t list[BATTLE_SIDE_UNITS];
        const uint32_t n = BattleListActiveUnits(side, list);
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t u = list[i];
            int32_t d = c;
            if (field) {
                // High morale absorbs fatigue: at 90 the quotient is 4 to 6, so the unit takes c
                // to c + 2, while at morale 0 it takes c + 6.
                d = std::max(0, c - Morale(u) / (R(5) + 15) + 6);
                // The order a unit carries counts only on a day when no fight is on; orders 12 to
                // 14 tire it further and 15 takes off 5-7.
                if (!fightOn) {
                    switch (BattleUnitGetOrder(u)) {
                    case 12:
                        d += 3 + R(4);
                        break;
                    case 13:
                        d += 2 + R(3);
                        break;
                    case 14:
                        d += 2 + R(2);
                        break;
                    case 15:
                        d -= 5 + R(3);
                        break;
                    default:
                        break;
                    }
                }
            } else if (!OnKeepOrTower(u)) {
                d += R(2);
            }
            // The relief from order 15 can push d below zero. The floor turns that into no gain,
            // so fatigue does not fall here.
            SetFatigue(u, Fatigue(u) + std::max(0, d));
        }
    }
}

void ShuffleList(uint32_t n, uint8_t* list) {
    // An empty list skips the loop, so the draw is not asked for a range of zero. Drawing the same
    // entry twice leaves the list as it is.
    for (uint32_t i = 0; i < 2 * n; ++i) {
        const uint32_t x = Random(n);
        const uint32_t y = Random(n);
        std::swap(list[x], list[y]);
    }
}

uint32_t RandomPick(uint32_t n, const uint8_t* list) { return n == 0 ? BATTLE_NO_ID : list[Random(n)]; }

// The product must fit in 32 bits before the division, otherwise it wraps.
uint32_t PercentOf(uint32_t a, uint32_t b) { return a * b / 100; }
