/*
 * Carries out blows at the besieged keep and the harm done by falling rocks and traps. An assault
 * or a shot turns the unit toward its target, lists the garrison, resolves the blow and animates
 * it; AfterKeepBlow then shows the soldiers left, runs the end checks and reports on the units, in
 * that order. Cannon fire first tests for a mishap, which takes the place of the shot. Both
 * devices go through MeetDevice, which handles speech, animation and reports and calls back a
 * lambda holding the device's own loss formula.
 */
#include "battle/siege_keep_attacks.h"

#include <algorithm>

#include "battle/battle_end_checks.h"
#include "battle/battle_formulas.h"
#include "battle/battle_map.h"
#include "battle/battle_presenter.h"
#include "battle/keep_formulas.h"
#include "battle/unit_actions.h"
#include "engine/helpers.h"
#include "engine/random.h"

namespace {

// Messages of the battle section: a device seen through, a device sprung.
struct Device {
    // The general and voice ids each start a pair, because MeetDevice asks for two messages: 1327
    // means 1327 and 1328, 1329 means 1329 and 1330. The own and command ids are single
    // narrations.
    uint32_t seenGeneral, seenVoice, seenOwn, seenCommand;
    uint32_t sprungGeneral, sprungVoice, sprungOwn;
    void (BattlePresenter::*animate)(uint32_t unit);
};
constexpr Device kRocks = {1327, 1329, 1331, 1332, 1333, 1335, 1337, &BattlePresenter::AnimRockfall};
constexpr Device kTrap = {1339, 1341, 1343, 1344, 1345, 1347, 1349, &BattlePresenter::AnimTrap};
constexpr uint32_t kSayBurst = 1486, kVoiceBurst = 1487, kNarrateBurst = 1488;
constexpr uint32_t kSoldiersVoice = 268;

BattlePresenter& P() { return BattleGetPresenter(); }

void Face(uint32_t unit, BattleCell cell) {
    const uint32_t facing = BattleDirectionTo(BattleUnitGetCell(unit), cell);
    // Without a usable direction the unit keeps the facing it has.
    if (facing < BATTLE_NO_FACING) BattleUnitSetFacing(unit, facing);
}

// The unit's general says the messages (his unit called out first); without
// a general the unit is called out and the soldiers' voice says them.
void SpeakForUnit(uint32_t unit, uint32_t general, uint32_t voice, uint32_t count) {
    const uint32_t g = BattleUnitOfficer(unit);
    if (g != BATTLE_NO_ID) {
        P().SpeakerOpen(g, 1);
    } else {
        P().ZoomSpeakerToMessage(unit);
        P().SpeakerOpen(kSoldiersVoice, 0);
    }
    // Messages are addressed as first + i, so the lines of one speech need consecutive ids.
    const uint32_t first = g != BATTLE_NO_ID ? general : voice;
    for (uint32_t i = 0; i < count; ++i) P().SpeakerSay(first + i);
    P().SpeakerClose();
}

void Narrate(uint32_t message) {
    P().NarrationOpen();
    P().NarrationSay(message);
    P().NarrationClose();
}

uint32_t SideStyle(uint32_t side) { return BattleIsPlayerSide(side) ? 0 : 1; }

// After a blow at the keep: who fell is reported. A decided battle reports
// only a command unit: the garrison's while the besiegers' stands, else the
// besiegers'.
void ReportKeepBlow(uint32_t unit, const KeepGarrison& keep) {
    // This branch depends on BattleCheckEnd having run already, so that a blow that decides the
    // battle is seen here.
    if (BattleIsDecided()) {
        const uint32_t attacker = BattleCommandUnitOf(0);
        ReportUnitStatus(BattleUnitIsActive(attacker) ? BattleCommandUnitOf(1) : attacker);
        return;
    }
    ReportUnitStatus(unit);
    for (uint32_t i = 0; i < keep.count; ++i) ReportUnitStatus(keep.units[i]);
}

// The display, the end checks and the reports that follow a blow at the
// keep; the striker's number is shown unless only the keep's is.
void AfterKeepBlow(uint32_t unit, const KeepGarrison& keep, bool showStriker) {
    const uint32_t striker = showStriker ? 1 : 0;
    // With a striker count of 0 the unit pointer is passed but not read, and the keep's number
    // stands alone.
    SiegeShowKeepLosses(striker, &unit, keep.count, keep.units);
    BattleCheckEnd();
    ReportKeepBlow(unit, keep);
}

void Shake(uint32_t unit, uint32_t morale, uint32_t fatigue) {
    BattleUnitSetMorale(unit, SubSaturated(BattleUnitGetMorale(unit), morale));
    BattleUnitSetFatigue(unit, AddCapped(BattleUnitGetFatigue(unit), fatigue, 99));
}

// A device met: seen through it costs nothing; sprung, harm takes the
// unit's losses from g = the square root of four times its soldiers.
template <typename Harm>
void MeetDevice(uint32_t unit, uint32_t seenThrough, const Device& t, Harm harm) {
    if (!BattleUnitValid(unit)) return;
    // Ownership is read before the harm is done, so the closing narration does not depend on what
    // the losses did to the unit.
    const bool own = BattleUnitIsPlayers(unit);
    if (seenThrough) {
        SpeakForUnit(unit, t.seenGeneral, t.seenVoice, 2);
        if (own)
            Narrate(t.seenOwn);
        else if (BattleIsPlayerSide(1) && BattleUnitIsPlayers(BattleCommandUnitOf(1)))
            Narrate(t.seenCommand);
        return;
    }
    SpeakForUnit(unit, t.sprungGeneral, t.sprungVoice, 2);
    // The root softens the effect of size: 100 soldiers give g = 20, while 400 give 40. The second
    // argument tells the formula whether a general leads the unit.
    harm(IntSqrt(4 * BattleUnitGetSoldiers(unit)), BattleUnitOfficer(unit) != BATTLE_NO_ID);
    UnitSettleStatus(unit);
    (P().*t.animate)(unit);
    P().RefreshPanel();
    if (own) Narrate(t.sprungOwn);
    ReportUnitStatus(unit);
}

void LoseSoldiers(uint32_t unit, uint32_t n) {
    BattleUnitSetSoldiers(unit, SubSaturated(BattleUnitGetSoldiers(unit), n));
}

// A shot at the keep: the resolution, its animation, then as a blow.
template <typename Resolve, typename Animate>
void FireAtKeep(uint32_t unit, BattleCell target, Resolve resolve, Animate animate) {
    // The garrison is listed before the shot is resolved, so the same units are counted and
    // reported afterwards, including one the shot put out of action.
    const KeepGarrison keep = KeepListGarrison();
    resolve(unit);
    animate(unit, target);
    AfterKeepBlow(unit, keep, false);
}

bool MayAttackKeep(uint32_t unit) { return BattleIsSiege() && BattleUnitValid(unit); }

}  // namespace

void SiegeShowKeepLosses(uint32_t count, const uint32_t* units, uint32_t keepCount, const uint32_t* keepUnits) {
    // The extra slot is for the keep's own entry; the loop below stops at BATTLE_UNIT_COUNT and so
    // leaves it free.
    uint32_t values[BATTLE_UNIT_COUNT + 1];
    uint32_t styles[BATTLE_UNIT_COUNT + 1];
    BattleCell cells[BATTLE_UNIT_COUNT + 1];
    uint32_t n = 0;
    for (uint32_t i = 0; i < count && n < BATTLE_UNIT_COUNT; ++i, ++n) {
        values[n] = BattleUnitGetSoldiers(units[i]);
        styles[n] = SideStyle(BattleUnitSide(units[i]));
        cells[n] = BattleUnitGetCell(units[i]);
    }
    uint32_t held = 0;
    // A garrison unit that has fallen adds nothing: units of 40 and 30 soldiers with the second
    // inactive show 40.
    for (uint32_t i = 0; i < keepCount; ++i)
        if (BattleUnitIsActive(keepUnits[i])) held += BattleUnitGetSoldiers(keepUnits[i]);
    values[n] = held;
    styles[n] = SideStyle(1);
    cells[n] = BattleKeepCell();
    P().AnimPopNumbers(n + 1, values, styles, cells);
}

void SiegeAssaultKeep(uint32_t unit, BattleCell target) {
    if (!MayAttackKeep(unit)) return;
    Face(unit, target);
    // Taken before the resolution for the same reason as in FireAtKeep. The assault shows the
    // striker's number too, as it passes true below.
    const KeepGarrison keep = KeepListGarrison();
    ResolveKeepAssault(unit);
    P().AnimAssaultKeep(unit, target);
    AfterKeepBlow(unit, keep, true);
}

void SiegeCannonFire(uint32_t unit, BattleCell target) {
    if (!MayAttackKeep(unit)) return;
    Face(unit, target);
    // A burst ends the action here: the garrison is not touched, and neither the end checks nor
    // the reports run. The type changes before the sprites are refreshed so that they are drawn
    // for a musket unit.
    if (CannonMishap(unit)) {
        P().AnimCannonFire(unit);
        SpeakForUnit(unit, kSayBurst, kVoiceBurst, 1);
        BattleUnitSetType(unit, UNIT_MUSKET);
        P().RefreshUnitSprites(unit);
        P().RefreshPanel();
        P().SetTextSlot(0, BattleUnitName(unit, 0));
        Narrate(kNarrateBurst);
        return;
    }
    FireAtKeep(unit, target, ResolveCannonFire, [](uint32_t u, BattleCell c) { P().AnimBombard(u, c); });
}

void SiegeMusketFire(uint32_t unit, BattleCell target) {
    if (!MayAttackKeep(unit)) return;
    Face(unit, target);
    FireAtKeep(unit, target, ResolveMusketFireOnKeep, [](uint32_t u, BattleCell c) { P().AnimVolleyAtKeep(u, c); });
}

void SpringFallingRocks(uint32_t unit, uint32_t seenThrough) {
    MeetDevice(unit, seenThrough, kRocks, [unit](uint32_t g, bool led) {
        const uint32_t k = led ? 1 : 2;
        // Morale and training reduce the loss by a percentage of at least 1. With g = 20, morale
        // 60 and training 40, spirit is 10 and the loss is 20 - 2 = 18. Spirit must not exceed
        // 100, or the unsigned subtraction would wrap.
        const uint32_t spirit = std::max<uint32_t>(1, (BattleUnitGetMorale(unit) + BattleSideGetTraining(0)) / 10);
        LoseSoldiers(unit, g - g * spirit / 100);
        // The morale draw gets its own statement because C++ leaves the evaluation order of
        // arguments open, and two draws in one call could swap. Morale falls by 1 to 3 under a
        // general and 2 to 4 without; fatigue rises by 1 to 2 or 2 to 3.
        const uint32_t morale = Random(3) + k;
        Shake(unit, morale, Random(2) + k);
    });
}

void SpringTrap(uint32_t unit, uint32_t seenThrough) {
    MeetDevice(unit, seenThrough, kTrap, [unit](uint32_t g, bool led) {
        // Training below 100 adds to the loss: with g = 20 and training 40, it is 20 + 60 * 20 /
        // 100 = 32. At 100 or more the loss is g itself, and at 0 it is twice g.
        LoseSoldiers(unit, g + SubSaturated(100, BattleSideGetTraining(0)) * g / 100);
        // Morale and fatigue each shift by 2 to 3 under a general and by 2 to 4 without one. The
        // draws are kept in order as for the rocks.
        const uint32_t spread = led ? 2 : 3;
        const uint32_t morale = 2 + Random(spread);
        Shake(unit, morale, 2 + Random(spread));
    });
}
