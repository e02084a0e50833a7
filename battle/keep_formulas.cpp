/*
 * Works out the fighting at a castle's keep: assault, cannon and musket fire, and the surprise
 * attack. Each resolver first turns skills, training, morale, fatigue and, except for guns,
 * soldiers into power numbers, then applies losses to the castle's defence, the garrison and, in
 * the assaults, the attackers. Status is settled after a unit's losses, and merit for felled
 * garrison units is given once the whole garrison has been struck. Results are written straight to
 * the battle records, and the order of the random draws is part of the outcome.
 */
#include "battle/keep_formulas.h"

#include <algorithm>

#include "battle/battle_formulas.h"
#include "battle/battle_grid.h"
#include "battle/battle_map.h"
#include "battle/battle_records.h"
#include "engine/helpers.h"
#include "engine/random.h"
#include "world/holding.h"
#include "world/officer.h"

namespace {

// Indexed by castle scale: soldiers above the cap add nothing to the defence, though they still
// take losses.
constexpr uint32_t kGarrisonCaps[4] = {2000, 4000, 6000, 10000};
constexpr uint32_t kSurpriseCap = 189;

int32_t R(uint32_t n) { return int32_t(Random(n)); }

bool Led(uint32_t unit) { return BattleUnitOfficer(unit) != BATTLE_NO_ID; }

int32_t Morale(uint32_t u) { return int32_t(BattleUnitGetMorale(u)); }
int32_t Fatigue(uint32_t u) { return int32_t(BattleUnitGetFatigue(u)); }
// The sum is made in signed numbers, so a loss greater than the morale left stops at 0 instead of
// wrapping round.
void AddMorale(uint32_t u, int32_t n) { BattleUnitSetMorale(u, uint32_t(std::clamp(Morale(u) + n, 0, 99))); }
void AddFatigue(uint32_t u, int32_t n) { BattleUnitSetFatigue(u, uint32_t(std::clamp(Fatigue(u) + n, 0, 99))); }
void LoseSoldiers(uint32_t u, uint32_t n) { BattleUnitSetSoldiers(u, SubSaturated(BattleUnitGetSoldiers(u), n)); }

// The besieged castle's scale, 0 (fort) to 3 (great castle).
uint32_t Scale() {
    // A negative army number means no holding and counts as scale 0. The limit of 3 keeps the cap
    // table in range and 5 - s at 2 or more in the draws below.
    const int32_t h = BattleGetSideArmy(1);
    return h >= 0 ? std::min<uint32_t>(HoldingGetScale(uint32_t(h)), 3) : 0;
}

// Who of the garrison fell in one blow.
struct Fallen {
    bool any = false;
    bool command = false;

    // Reads the active state, so it must follow UnitSettleStatus for the same unit.
    void Note(uint32_t u) {
        if (BattleUnitIsActive(u)) return;
        any = true;
        command = command || BattleUnitIsCommand(u);
    }
};

// The merit of a blow that felled garrison units.
void AwardFallen(uint32_t unit, const Fallen& fallen) {
    if (fallen.any) UnitGainMerit(unit, fallen.command ? 100 + Random(21) : 50 + Random(6));
}

// A gun's blow on every garrison unit: soldiers, then the morale and fatigue
// draws of the gun, then the merit a fallen unit loses.
template <typename Shaken>
Fallen StrikeGarrison(uint32_t soldiers, uint32_t meritLoss, Shaken shaken) {
    // The list is taken once before the blow, so units that fall during the loop don't shift it.
    const KeepGarrison g = KeepListGarrison();
    Fallen fallen;
    for (uint32_t i = 0; i < g.count; ++i) {
        const uint32_t u = g.units[i];
        LoseSoldiers(u, soldiers);
        shaken(u);
        UnitSettleStatus(u);
        if (!BattleUnitIsActive(u)) UnitLoseMerit(u, meritLoss + Random(21));
        fallen.Note(u);
    }
    return fallen;
}

// The gunner's own fatigue and merit after a shot at the keep.
void GunnerAfterShot(uint32_t unit, const Fallen& fallen) {
    AddFatigue(unit, 1);
    UnitGainMerit(unit, 7 + Random(5));
    AwardFallen(unit, fallen);
}

}  // namespace

KeepGarrison KeepListGarrison() {
    KeepGarrison g;
    g.count = BattleListUnitsAtKeep(g.units);
    return g;
}

uint32_t KeepGarrisonSoldiers() {
    const KeepGarrison g = KeepListGarrison();
    uint32_t soldiers = 0;
    for (uint32_t i = 0; i < g.count; ++i) soldiers += BattleUnitGetSoldiers(g.units[i]);
    return std::min(soldiers, kGarrisonCaps[Scale()]);
}

// Leader rating plus garrison condition, scaled by the counted soldiers. With tactics skill 2 and
// military 8, c = 30 + 32 + 19 = 81; with average morale 58, training 50 and fatigue 20, q = 29 +
// 50 + 39 + 1 = 119. For 5000 counted soldiers that is the root of 200 * 5000 / 100, or 100. An
// empty garrison still gives 10.
uint32_t KeepDefencePower() {
    const KeepGarrison g = KeepListGarrison();
    uint32_t c = 50;
    for (uint32_t i = 0; i < g.count; ++i) {
        const uint32_t u = g.units[i];
        // Only the first unit that is a command or has an officer decides c; a command without an
        // officer ends the search with c at 50.
        if (!BattleUnitIsCommand(u) && !Led(u)) continue;
        if (Led(u))
            c = std::min<uint32_t>(100, OfficerGetTacticsSkill(BattleUnitOfficer(u)) * 15 +
                                            OfficerGetMilitary(BattleUnitOfficer(u)) * 4 + 19);
        break;
    }
    uint32_t morale = 0;
    uint32_t fatigue = 0;
    for (uint32_t i = 0; i < g.count; ++i) {
        morale += BattleUnitGetMorale(g.units[i]);
        fatigue += BattleUnitGetFatigue(g.units[i]);
    }
    const uint32_t m = g.count ? morale / g.count : 0;
    const uint32_t f = g.count ? fatigue / g.count : 0;
    const uint32_t q = std::min<uint32_t>(200, (m + 1) / 2 + BattleSideGetTraining(1) + (99 - f) / 2 + 1);
    return std::max<uint32_t>(10, IntSqrt((q + c) * KeepGarrisonSoldiers() / 100));
}

// A unit without an officer has c = 50. With training 40, morale 49 and fatigue 40, q = 20 + 49 -
// 20 + 101 = 150, so 1250 soldiers give the root of 2500, or 50. Fatigue up to 99 takes off at
// most 50, so q stays positive for the cast.
uint32_t UnitAssaultPower(uint32_t unit) {
    uint32_t c = 50;
    if (Led(unit)) {
        const uint32_t g = BattleUnitOfficer(unit);
        c = std::min<uint32_t>(
            100, OfficerGetMartialArtsSkill(g) * 15 + OfficerGetMilitary(g) * 2 + UnitTypeSkill(unit) * 5 + 22);
    }
    const int32_t training = int32_t(BattleSideGetTraining(BattleUnitSide(unit)));
    const int32_t q = std::min(200, (training + 1) / 2 + Morale(unit) - (Fatigue(unit) + 1) / 2 + 101);
    return std::max<uint32_t>(10, IntSqrt(BattleUnitGetSoldiers(unit) * (c + uint32_t(q)) / 100));
}

// Both powers are fixed before anyone loses soldiers, so the two sides strike at once. Does
// nothing for an invalid unit.
void ResolveKeepAssault(uint32_t a) {
    if (!BattleUnitValid(a)) return;
    const uint32_t s = Scale();
    const uint32_t p = UnitAssaultPower(a);
    const uint32_t k = KeepDefencePower();
    uint32_t m = 100;
    if (SiegeEncirclementState() == SIEGE_ENCIRCLED) m = BattleForceClass() * 10 + 100;
    if (BattleUnitTypeIs(a, UNIT_CAVALRY)) m += 20;
    const uint32_t pa = p * m / 100;
    const uint32_t k2 = (BattleGetCastleDefence() / 3 + 100) * k;
    const uint32_t ka = k2 / 100;
    const bool overran = pa > ka;
    // Winning means full damage dealt and half taken. With p 100, k 80, defence 60 and m 140, pa
    // is 140 and ka is 120 * 80 / 100 = 96: the garrison loses 140 and the attacker 48. With pa 90
    // and a draw of 4 it deals 90 * 74 / 100 = 66 and takes 96.
    const uint32_t d = overran ? pa : pa * (Random(6) + 70) / 100;
    const uint32_t share = overran ? k2 / 200 : ka;
    if (overran ? Random(5 - s) != 0 : Random(s + 2) == 0) BattleSubCastleDefence(1);

    LoseSoldiers(a, share);
    if (d < share) {
        const uint32_t spread = std::min<uint32_t>(10, std::max<uint32_t>(1, BattleGetCastleDefence() / 20));
        // Low morale makes the loss worse: morale 40 gives a base of 30, morale 60 only 10. The
        // loss is at least 1.
        const uint32_t base = SubFloored(100, BattleUnitGetMorale(a) + 30, 1);
        AddMorale(a, -std::max(1, int32_t(base * (Random(spread) + 4) / 100)));
        AddFatigue(a, R(3) + 1);
    } else {
        AddMorale(a, -R(2));
        AddFatigue(a, R(2) + 1);
    }
    UnitSettleStatus(a);

    const KeepGarrison g = KeepListGarrison();
    const uint32_t c = d >= share ? 3 : 2;
    Fallen fallen;
    for (uint32_t i = 0; i < g.count; ++i) {
        const uint32_t u = g.units[i];
        // The damage is shared out evenly and the remainder dropped: 140 over three units is 46
        // each. With no garrison the loop doesn't run, so there is no division by 0.
        LoseSoldiers(u, d / g.count);
        AddMorale(u, -R(c));
        AddFatigue(u, R(c));
        UnitSettleStatus(u);
        if (!BattleUnitIsActive(u)) UnitLoseMerit(u, 70 + Random(21));
        fallen.Note(u);
    }
    UnitGainMerit(a, 8 + Random(3));
    AwardFallen(a, fallen);
    if (!BattleUnitIsActive(a)) UnitLoseMerit(a, 70 + Random(21));
}

// Soldiers don't count here. State is capped at 100, so it drops below that only when the fatigue
// quarter outweighs half the training plus a quarter of the morale: training 10, morale 19 and
// fatigue 79 give 5 + 5 - 20 + 100 = 90.
uint32_t UnitGunPower(uint32_t unit) {
    uint32_t c = 40;
    if (Led(unit)) {
        const uint32_t g = BattleUnitOfficer(unit);
        c = std::min<uint32_t>(100, OfficerGetMusketrySkill(g) * 15 + OfficerGetMilitary(g) * 4 + 19);
    }
    const int32_t training = int32_t(BattleSideGetTraining(BattleUnitSide(unit)));
    const int32_t state = std::min(100, (training + 1) / 2 + (Morale(unit) + 1) / 4 - (Fatigue(unit) + 1) / 4 + 100);
    return std::max<uint32_t>(10, std::min<uint32_t>(200, c + uint32_t(state)));
}

// Skill widens the draw: 30 without an officer, 90 at musketry skill 2, and only a 0 is a mishap.
// Morale stops at 1 here, not at 0 as in AddMorale. Returns 1 for a mishap.
uint32_t CannonMishap(uint32_t unit) {
    if (!BattleUnitValid(unit)) return 0;
    const uint32_t k = Led(unit) ? OfficerGetMusketrySkill(BattleUnitOfficer(unit)) * 30 + 30 : 30;
    if (Random(k) != 0) return 0;
    BattleUnitSetMorale(unit, SubFloored(BattleUnitGetMorale(unit), Random(2) + 2, 1));
    BattleUnitSetFatigue(unit, AddCapped(BattleUnitGetFatigue(unit), Random(2) + 2, 99));
    return 1;
}

void ResolveCannonFire(uint32_t a) {
    if (!BattleUnitValid(a)) return;
    const uint32_t s = Scale();
    const uint32_t p = UnitGunPower(a);
    const uint32_t d = BattleGetCastleDefence();
    // The test d < p also keeps the unsigned difference from wrapping. Power 144 against defence
    // 44 takes off 10 at scale 0 and 5 at scale 3.
    BattleSubCastleDefence(d < p ? IntSqrt(std::max<uint32_t>(1, (p - d) / (s + 1))) : Random(5 - s));
    // The loss is per unit and not shared: power 144 costs every garrison unit the root of 576, or
    // 24 soldiers.
    const Fallen fallen = StrikeGarrison(IntSqrt(4 * p), 80, [](uint32_t u) {
        AddMorale(u, -R(2));
        AddFatigue(u, R(2));
    });
    GunnerAfterShot(a, fallen);
}

// Lighter than a cannon: the walls suffer only on a lucky draw, whatever their defence, and power
// 128 costs each garrison unit 16 soldiers.
void ResolveMusketFireOnKeep(uint32_t a) {
    if (!BattleUnitValid(a)) return;
    const uint32_t s = Scale();
    const uint32_t p = UnitGunPower(a);
    if (Random(s + 3) == 0) BattleSubCastleDefence(Random(3 - s) + 1);
    const Fallen fallen = StrikeGarrison(IntSqrt(2 * p), 70, [](uint32_t u) {
        if (Random(3) == 0) AddMorale(u, -1);
        AddFatigue(u, R(2));
    });
    GunnerAfterShot(a, fallen);
}

// Returns whether the garrison was surprised. One invalid unit calls off the whole attack before
// anything has changed, and that also returns 0.
uint32_t ResolveSurpriseAssault(uint32_t n, const uint32_t* list) {
    if (n == 0 || list == nullptr) return 0;
    for (uint32_t i = 0; i < n; ++i)
        if (!BattleUnitValid(list[i])) return 0;
    uint32_t soldiers = 0;
    uint32_t morale = 0;
    uint32_t fatigue = 0;
    for (uint32_t i = 0; i < n; ++i) {
        soldiers += BattleUnitGetSoldiers(list[i]);
        morale += BattleUnitGetMorale(list[i]);
        fatigue += BattleUnitGetFatigue(list[i]);
    }
    const int32_t m = int32_t(morale / n);
    const int32_t f = int32_t(fatigue / n);

    // The leader: a command unit with a general, else the best schemer.
    uint32_t leader = BATTLE_NO_ID;
    auto cunning = [](uint32_t u) {
        return OfficerGetNinjutsuSkill(BattleUnitOfficer(u)) + OfficerGetSchemingSkill(BattleUnitOfficer(u));
    };
    // The first command unit with an officer leads; failing that, the highest sum of ninjutsu and
    // scheming, where a tie keeps the earlier unit. Led is tested before cunning, which needs an
    // officer to look up.
    for (uint32_t i = 0; i < n && leader == BATTLE_NO_ID; ++i)
        if (BattleUnitIsCommand(list[i]) && Led(list[i])) leader = list[i];
    if (leader == BATTLE_NO_ID)
        for (uint32_t i = 0; i < n; ++i)
            if (Led(list[i]) && (leader == BATTLE_NO_ID || cunning(list[i]) > cunning(leader))) leader = list[i];
    const uint32_t lg = leader == BATTLE_NO_ID ? BATTLE_NO_ID : BattleUnitOfficer(leader);
    uint32_t c = 50;
    uint32_t l = 6;
    if (lg != BATTLE_NO_ID) {
        const uint32_t ninjutsu = OfficerGetNinjutsuSkill(lg);
        const uint32_t scheming = OfficerGetSchemingSkill(lg);
        const uint32_t military = OfficerGetMilitary(lg);
        c = std::min<uint32_t>(100, ninjutsu * 15 + scheming * 5 + military * 2 + 22);
        l = military + ninjutsu + scheming;
    }
    const int32_t training = int32_t(BattleSideGetTraining(0));
    const uint32_t q = uint32_t(std::min(200, (training + 1) / 2 + m - (f + 1) / 2 + 101));
    // Uses the average soldiers per unit, so more units of the same size add no power. The cap
    // comes before the surprise bonus, which can lift 189 to 283.
    uint32_t g = std::min(kSurpriseCap, std::max<uint32_t>(10, IntSqrt((c + q) * (soldiers / n) / 100)));
    uint32_t h = KeepDefencePower();

    bool surprised = false;
    // Two hurdles: the leader's draw must exceed 3, then the garrison's must stay below 3, and a 0
    // from Random(6) rescues either one. Average morale 60, training 50 and fatigue 40 give the
    // garrison a draw of 11 - 2 = 9.
    if (!(Random(l) <= 3 && Random(6) != 0)) {
        const uint32_t spirit = (BattleAverageActiveUnits(1, BattleUnitGetMorale) + BattleSideGetTraining(1)) / 10;
        const uint32_t r = Random(SubFloored(spirit, BattleAverageActiveUnits(1, BattleUnitGetFatigue) / 20, 1));
        surprised = !(r >= 3 && Random(6) != 0);
    }
    if (surprised) {
        h = std::max<uint32_t>(10, h / 2);
        g = g * 150 / 100;
    }

    const bool weak = h < g;
    // With h 80 and g 120, the attack deals 120 and, on a draw of 3, takes 80 * 53 / 100 = 42.
    // With g 70 it deals 51 and takes the full 80.
    const uint32_t d = weak ? g : g * (Random(6) + 70) / 100;
    const uint32_t e = weak ? h * (Random(6) + 50) / 100 : h;
    if (h < g / 2 ? Random(3) == 0 : Random(6) == 0) BattleSubCastleDefence(1);

    const KeepGarrison keep = KeepListGarrison();
    Fallen fallen;
    // The garrison goes first because the attackers' merit below depends on who fell.
    for (uint32_t i = 0; i < keep.count; ++i) {
        const uint32_t u = keep.units[i];
        LoseSoldiers(u, d / keep.count);
        if (surprised) {
            AddMorale(u, d < e ? -R(3) : -(R(3) + 3));
            AddFatigue(u, R(2) + 2);
        } else {
            // Beating off an unsurprising attack raises the garrison's morale by 1.
            AddMorale(u, d < e ? 1 : -2);
            AddFatigue(u, R(2));
        }
        UnitSettleStatus(u);
        fallen.Note(u);
    }
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t u = list[i];
        LoseSoldiers(u, e / n);
        uint32_t base = 0;
        if (surprised) {
            if (d < e) {
                AddMorale(u, -R(2));
                AddFatigue(u, R(2) + 1);
            } else {
                AddMorale(u, R(2) + 1);
                AddFatigue(u, R(2));
            }
            base = u == leader ? 15 : 10;
        } else {
            if (d < e) {
                AddMorale(u, -1);
                AddFatigue(u, R(2) + 2);
            } else {
                AddFatigue(u, R(2));
            }
            base = u == leader ? 7 : 5;
        }
        UnitGainMerit(u, Random(6) + base);
        // Each attacking unit gets this bonus, also one that has just lost its last soldiers, as
        // its status is settled only afterwards.
        if (fallen.any) UnitGainMerit(u, fallen.command ? 30 + Random(11) : 10 + Random(6));
        UnitSettleStatus(u);
    }
    return surprised;
}
