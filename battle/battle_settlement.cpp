/*
 * Closes a finished battle: it works out what the fighting cost, writes the units back to the
 * world and tells the player how it went. BattleSettle runs the steps in a fixed order: the
 * winner's and loser's aftermath change the unit records, the survivors are summed into the armies
 * or the holding, and the outcome marks are then judged from those written totals. Announcement,
 * skill growth and merit awards follow, and last the settlement's story events. An aborted battle
 * and a defeat that ends the game leave early, before any of this is written back.
 */
#include "battle/battle_settlement.h"

#include <algorithm>

#include "battle/battle_end_checks.h"
#include "battle/battle_formulas.h"
#include "battle/battle_prepare.h"
#include "battle/battle_presenter.h"
#include "battle/battle_records.h"
#include "engine/random.h"
#include "simulation/endings.h"
#include "simulation/events.h"
#include "world/army.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"

namespace {

// Sides are 0 and 1, so 2 stands for no side and must not reach FirstUnit or the side records.
constexpr uint32_t kNone = 2;
constexpr uint32_t kWon = 1, kUndecided = 2, kLost = 3;
constexpr uint32_t kMinimumTroops = 20;
constexpr uint32_t kTriggerFieldSettled = 15, kTriggerSiegeSettled = 17;
constexpr uint32_t kEffectWon = 46, kEffectLost = 47;
constexpr uint32_t kDefeatMusic = 19;
constexpr uint32_t kMsgDefeatPlayer = 230, kMsgDefeatCommander = 231, kMsgFreeDefeatPlayer = 235,
                   kMsgFreeDefeatCommander = 236, kMsgGameOver = 240;
constexpr uint32_t kMsgHonour = 789, kMsgPlayerPraises = 790, kMsgThanksPlayer = 791, kMsgCommanderPraises = 792,
                   kMsgThanksCommander = 793, kMsgNoHonourPlayer = 794, kMsgNoHonourCommander = 795;
constexpr uint32_t kPanelTopBox = 3, kPanelAll = 0;
constexpr uint32_t kSkillMartialArts = 6, kSkillHorsemanship = 7, kSkillMusketry = 8, kSkillTactics = 11;

BattlePresenter& P() { return BattleGetPresenter(); }
uint32_t R(uint32_t n) { return Random(n); }
bool IsOfficer(uint32_t o) { return OfficerIdValid(o) != 0; }
uint32_t FirstUnit(uint32_t side) { return side * BATTLE_SIDE_UNITS; }
uint32_t Army(uint32_t side) { return uint32_t(BattleGetSideArmy(side)); }

// These units are no longer on the field; aftermath and awards treat them more harshly than those
// that held or broke through.
bool HasLeft(uint32_t status) { return status == UNIT_WITHDRAWN || status == UNIT_WIPED_OUT || status == UNIT_ROUTED; }

// Taking off at most v keeps the unsigned value from wrapping: 3 less 5 gives 0.
uint32_t Fall(uint32_t v, uint32_t by) { return v - std::min(v, by); }
// Morale and fatigue stop at 99 here, the same ceiling CountSurvivors applies to its averages.
uint32_t Rise(uint32_t v, uint32_t by) { return std::min(99u, v + by); }

void Speak(uint32_t person, uint32_t message) {
    P().SpeakerOpen(person, 0);
    P().SpeakerSay(message);
    P().SpeakerClose();
}

void Narrate(uint32_t message) {
    P().NarrationOpen();
    P().NarrationSay(message);
    P().NarrationClose();
}

// The castle's generals were marked in an army by the preparation.
void ReleaseCastleGenerals() {
    // Empty slots hold no valid officer and are passed over, so a castle with fewer than five
    // generals is fine.
    for (uint32_t u = FirstUnit(1); u < FirstUnit(1) + BATTLE_SIDE_UNITS; ++u) {
        const uint32_t g = BattleUnitGetGeneral(u);
        if (IsOfficer(g)) PersonSetInArmy(g, 0);
    }
}

// Units that left the field lose morale and gain fatigue even on the winning side; those still
// ready or broken through recover. Morale moves by a share of its distance from 100, so low morale
// changes more. For a unit that stayed, morale 60 with draws 2 and 3 rises by 2 + 13 × 40 / 100 +
// 2 = 9, to 69.
void WinnerAftermath(uint32_t side) {
    for (uint32_t u = FirstUnit(side); u < FirstUnit(side) + BATTLE_SIDE_UNITS; ++u) {
        const uint32_t status = BattleUnitGetStatus(u);
        const uint32_t m = BattleUnitGetMorale(u), f = BattleUnitGetFatigue(u);
        if (HasLeft(status)) {
            if (m > 0) {
                // The draw is named to fix its place in the random sequence: C++ does not say
                // which of two calls in one expression runs first. The other named draws in these
                // functions do the same.
                const uint32_t inner = R(6);
                BattleUnitSetMorale(u, Fall(m, R(6) + (inner + 10) * (100 - m) / 100 + 5));
            }
            if (BattleUnitGetSoldiers(u) != 0) {
                const uint32_t inner = R(6);
                BattleUnitSetFatigue(u, Rise(f, R(6) + f * (inner + 15) / 100 + 5));
            }
        } else if (status == UNIT_READY || status == UNIT_BROKE_THROUGH) {
            const uint32_t up = R(4);
            BattleUnitSetMorale(u, Rise(m, up + (R(6) + 10) * (100 - m) / 100 + 2));
            const uint32_t down = R(6);
            BattleUnitSetFatigue(u, Fall(f, down + f * (R(6) + 20) / 100 + 5));
        }
    }
}

// The divisor of a loser's losses by how far the winner outnumbers it:
// steps for W >= 3O, >= 2O, >= O, < O / 2, and between.
uint32_t DefeatWeight(uint32_t w, uint32_t o, const uint32_t (&steps)[5]) {
    // The tests run from the largest ratio down, so the first match decides. Against 300 active
    // soldiers, 900 give step 0, 200 give step 4 and 100 give step 3. With no active loser
    // soldiers the first test holds, whatever w is.
    if (w >= 3 * o) return steps[0];
    if (w >= 2 * o) return steps[1];
    if (w >= o) return steps[2];
    if (w < o / 2) return steps[3];
    return steps[4];
}

// (v × 100 / (g + Random(11))) / 100.
uint32_t Share(uint32_t v, uint32_t g) { return v * 100 / (g + R(11)) / 100; }

void LoserAftermath(uint32_t side) {
    static constexpr uint32_t kStanding[5] = {30, 20, 15, 8, 10}, kGone[5] = {24, 16, 12, 5, 8};
    // Both strengths are summed before the loop lowers any soldiers, so every unit is judged by
    // the same ratio.
    const uint32_t o = BattleSumActiveUnits(side, BattleUnitGetSoldiers);
    const uint32_t w = BattleSumActiveUnits(BattleOtherSide(side), BattleUnitGetSoldiers);
    for (uint32_t u = FirstUnit(side); u < FirstUnit(side) + BATTLE_SIDE_UNITS; ++u) {
        const uint32_t status = BattleUnitGetStatus(u);
        const uint32_t m = BattleUnitGetMorale(u), f = BattleUnitGetFatigue(u);
        if (status == UNIT_READY) {
            // The standing divisors exceed those for units that left, step by step, so holding the
            // field costs less. Soldiers, morale and fatigue each make their own draw inside
            // Share.
            const uint32_t g = DefeatWeight(w, o, kStanding);
            const uint32_t soldiers = BattleUnitGetSoldiers(u);
            BattleUnitSetSoldiers(u, soldiers - Share(soldiers, g));
            // Small values can give a share of 0; the minimum of 1 makes defeat felt, and Fall
            // still stops at zero.
            BattleUnitSetMorale(u, Fall(m, std::max(1u, Share(m, g))));
            BattleUnitSetFatigue(u, Rise(f, std::max(1u, Share(f, g))));
        } else if (status == UNIT_BROKE_THROUGH) {
            // Breaking through counts as a success even in a lost battle: morale rises and fatigue
            // falls, though by smaller amounts than on the winning side.
            const uint32_t up = R(4);
            BattleUnitSetMorale(u, Rise(m, up + (R(6) + 5) * (100 - m) / 100 + 2));
            const uint32_t down = R(3);
            BattleUnitSetFatigue(u, Fall(f, down + f * (R(6) + 10) / 100 + 3));
        } else if (HasLeft(status)) {
            const uint32_t g = DefeatWeight(w, o, kGone);
            const uint32_t soldiers = BattleUnitGetSoldiers(u);
            BattleUnitSetSoldiers(u, soldiers - Share(soldiers, g));
            if (m > 0) {
                const uint32_t outer = R(6);
                BattleUnitSetMorale(u, Fall(m, outer + (R(6) + 25) * (100 - m) / 100 + 10));
            }
            // The count is read again after the losses, so a unit with no soldiers left gains no
            // fatigue.
            if (BattleUnitGetSoldiers(u) != 0) {
                const uint32_t outer = R(6);
                BattleUnitSetFatigue(u, Rise(f, outer + f * (R(6) + 25) / 100 + 10));
            }
        }
    }
}

// What the side's five units bring back, whatever their status.
struct Survivors {
    // Guns and horses are counted in soldiers, one per man, while cannons are counted in units;
    // morale and fatigue are averages.
    uint32_t soldiers = 0, guns = 0, horses = 0, cannons = 0, morale = 0, fatigue = 0;
};
Survivors CountSurvivors(uint32_t side) {
    Survivors s;
    // The sums are 64-bit because soldiers times morale is added over all units. Weighting by
    // soldiers makes 300 men at 60 and 100 at 20 average (18000 + 2000) / 400 = 50.
    uint64_t morale = 0, fatigue = 0;
    for (uint32_t u = FirstUnit(side); u < FirstUnit(side) + BATTLE_SIDE_UNITS; ++u) {
        const uint32_t n = BattleUnitGetSoldiers(u);
        s.soldiers += n;
        morale += uint64_t(n) * BattleUnitGetMorale(u);
        fatigue += uint64_t(n) * BattleUnitGetFatigue(u);
        switch (BattleUnitGetType(u)) {
        case UNIT_CAVALRY:
            s.horses += n;
            break;
        case UNIT_CANNON:
            // A cannon unit brings back one cannon and also a gun for each of its soldiers,
            // through the case below.
            ++s.cannons;
            [[fallthrough]];
        case UNIT_MUSKET:
            s.guns += n;
            break;
        default:
            break;
        }
    }
    // Guards the division; a side without soldiers keeps morale and fatigue 0.
    if (s.soldiers != 0) {
        s.morale = std::min<uint32_t>(99, uint32_t(morale / s.soldiers));
        s.fatigue = std::min<uint32_t>(99, uint32_t(fatigue / s.soldiers));
    }
    // Even a side that perished keeps a remnant.
    if (s.soldiers < kMinimumTroops) s.soldiers = kMinimumTroops + R(4);
    return s;
}

void WriteBackArmy(uint32_t side) {
    const uint32_t a = Army(side);
    if (!ArmyHasTroops(a)) return;
    const Survivors s = CountSurvivors(side);
    ArmySetTroops(a, s.soldiers);
    ArmyStoreRice(a, BattleSideGetRice(side));
    ArmyStoreFunds(a, BattleSideGetFunds(side));
    // Troops and morale are replaced, but guns, horses and cannons are added, because the
    // preparation took them out of the army's stock for the units.
    ArmyAddGuns(a, s.guns);
    ArmyAddHorses(a, s.horses);
    ArmyAddCannons(a, s.cannons);
    ArmySetMorale(a, s.morale);
    ArmySetFatigue(a, s.fatigue);
}

// For a siege the second side's army number is a holding's index, so the results go to the
// holding's record instead.
void WriteBackHolding() {
    const uint32_t h = Army(1);
    ReleaseCastleGenerals();
    const Survivors s = CountSurvivors(1);
    HoldingSetSoldiers(h, s.soldiers);
    HoldingSetArmyRiceValue(h, BattleSideGetRice(1));
    HoldingSetWarFundsValue(h, BattleSideGetFunds(1));
    HoldingAddGuns(h, s.guns);
    HoldingAddHorses(h, s.horses);
    // A castle's garrison keeps a morale of at least 10, even when the battle left it with none.
    HoldingSetMorale(h, std::max(s.morale, 10u));
    HoldingSetFatigue(h, s.fatigue);
    HoldingSetDefence(h, BattleGetCastleDefence());
    if (IsPlayerIndex(Army(0))) {
        HoldingSetIntelTimer(h, 3);
        HoldingSetIntelTown(h, 2);
        HoldingSetIntelGarrison(h, 2);
        HoldingSetIntelStores(h, 2);
    }
}

void Mark(uint32_t army, uint32_t mark) { ArmySetEngagement(army, mark); }
// Used when a head is gone: the army itself may then have no troops, and an empty one is left
// unmarked.
void MarkWithTroops(uint32_t army, uint32_t mark) {
    if (ArmyHasTroops(army)) Mark(army, mark);
}
// A beaten army still in the field with 500 troops and some spirit.
bool StillStanding(uint32_t army) { return ArmyGetTroops(army) >= 500 && ArmyGetMorale(army) >= 8; }

void MarkOutcome() {
    const uint32_t a = Army(0), d = Army(1);
    const uint32_t result = BattleGetResult();
    // A siege marks just the attacker, since the defender's index names a holding. Results not
    // listed leave the mark as it was.
    if (BattleIsSiege()) {
        switch (result) {
        case BATTLE_DEFENDER_CHIEF_WITHDREW:
        case BATTLE_DEFENDER_CHIEF_LOST:
        case BATTLE_SURRENDERED:
        case BATTLE_KEEP_TAKEN:
            Mark(a, kWon);
            break;
        case BATTLE_DEFENDER_HEAD_GONE:
            MarkWithTroops(a, kWon);
            break;
        case BATTLE_SIEGE_TIMEOUT:
        case BATTLE_ATTACKER_CHIEF_WITHDREW:
        case BATTLE_ATTACKER_CHIEF_LOST:
            Mark(a, kLost);
            break;
        case BATTLE_ATTACKER_HEAD_GONE:
            MarkWithTroops(a, kLost);
            break;
        default:
            break;
        }
        return;
    }
    switch (result) {
    case BATTLE_DEFENDER_CHIEF_WITHDREW:
    case BATTLE_DEFENDER_CHIEF_LOST:
    case BATTLE_ATTACKER_BROKE_THROUGH: {
        // A beaten player's army that still stands turns the result into a draw for both armies,
        // unless its chief withdrew. With 600 troops and morale 10 the defending player is marked
        // undecided, not lost; with 400 troops the defeat stands.
        const bool held = result != BATTLE_DEFENDER_CHIEF_WITHDREW && BattlePlayerSide() == 1 && StillStanding(d);
        Mark(a, held ? kUndecided : kWon);
        Mark(d, held ? kUndecided : kLost);
        break;
    }
    case BATTLE_ATTACKER_CHIEF_WITHDREW:
    case BATTLE_ATTACKER_CHIEF_LOST:
    case BATTLE_DEFENDER_BROKE_THROUGH: {
        // The same rule as above with the sides exchanged: here the player must be the attacker.
        const bool held = result != BATTLE_ATTACKER_CHIEF_WITHDREW && BattlePlayerSide() == 0 && StillStanding(a);
        Mark(a, held ? kUndecided : kLost);
        Mark(d, held ? kUndecided : kWon);
        break;
    }
    case BATTLE_FIELD_TIMEOUT:
        Mark(a, kUndecided);
        Mark(d, kUndecided);
        break;
    case BATTLE_DEFENDER_HEAD_GONE:
        MarkWithTroops(a, kWon);
        MarkWithTroops(d, kLost);
        break;
    case BATTLE_ATTACKER_HEAD_GONE:
        MarkWithTroops(a, kLost);
        MarkWithTroops(d, kWon);
        break;
    default:
        break;
    }
}

// The narration of a result by the battle kind and the player's side:
// field p = 0, field p = 1, siege p = 0, siege p = 1; 0 for none.
constexpr uint16_t kAnnouncements[BATTLE_RESULT_COUNT][4] = {
    {0, 0, 0, 0},         {0, 0, 0, 0},         {207, 207, 0, 0},     {0, 0, 222, 223},     {201, 204, 212, 216},
    {204, 201, 220, 210}, {202, 205, 213, 217}, {205, 202, 221, 211}, {203, 206, 203, 206}, {206, 203, 206, 203},
    {0, 0, 214, 218},     {0, 0, 215, 219},     {0, 0, 0, 0},         {0, 0, 0, 0},
};

void Announce() {
    const uint32_t result = BattleGetResult(), p = BattlePlayerSide();
    if (result >= BATTLE_RESULT_COUNT) return;
    // The siege columns follow the two field columns, so a siege with the player on side 1 reads
    // column 3.
    const uint32_t message = kAnnouncements[result][(BattleIsSiege() ? 2 : 0) + p];
    if (message == 0) return;
    const uint32_t w = BattleWinnerSide();
    // Without a winner the music plays on and no effect sounds, but the message is still narrated.
    if (w != kNone) {
        P().StopMusic();
        P().PlayEffect(w == p ? kEffectWon : kEffectLost);
    }
    Narrate(message);
}

void GrowPlayerSkills() {
    const uint32_t u = BattlePlayersUnit();
    // If the player led no unit there is nothing to learn from, and the index must not reach the
    // unit records.
    if (u >= BATTLE_UNIT_COUNT) return;
    // Skills are capped at 3 so that the subtractions from 3 below cannot go below zero.
    const uint32_t m = std::min(3u, OfficerGetMartialArtsSkill(0)), r = std::min(3u, OfficerGetHorsemanshipSkill(0));
    const uint32_t k = std::min(3u, OfficerGetTacticsSkill(0)), g = std::min(3u, OfficerGetMusketrySkill(0));
    switch (BattleUnitGetType(u)) {
    case UNIT_FOOT: {
        // Progress shrinks as the skill grows: skill 1 with a draw of 2 gives 4, skill 3 with a
        // draw of 0 gives 0. The unsigned difference may wrap for a moment, and adding 3 brings it
        // back.
        const uint32_t arts = R(3) - m + 3;
        PlayerStateAddSkillProgress(kSkillMartialArts, arts);
        PlayerStateAddSkillProgress(kSkillTactics, R(3) - k + 3);
        break;
    }
    case UNIT_CAVALRY: {
        const uint32_t arts = R(3 - m), tactics = R(3 - k) + 1;
        PlayerStateAddSkillProgress(kSkillMartialArts, arts);
        PlayerStateAddSkillProgress(kSkillTactics, tactics);
        PlayerStateAddSkillProgress(kSkillHorsemanship, R(3) - r + 3);
        break;
    }
    // Musket and cannon units both come here and train musketry.
    default: {
        const uint32_t arts = R(3 - m) + 1, tactics = R(3 - k) + 1;
        PlayerStateAddSkillProgress(kSkillMartialArts, arts);
        PlayerStateAddSkillProgress(kSkillTactics, tactics);
        PlayerStateAddSkillProgress(kSkillMusketry, R(3) - g + 3);
        break;
    }
    }
}

void PraiseTheFirstHonour(uint32_t u, uint32_t k) {
    const bool player = IsPlayerIndex(k) != 0;
    // Without a best unit the commander k speaks alone and no officer is thanked.
    if (u >= BATTLE_UNIT_COUNT) {
        Speak(k, player ? kMsgNoHonourPlayer : kMsgNoHonourCommander);
        return;
    }
    const uint32_t h = BattleUnitGetGeneral(u);
    P().SpeakerOpen(h, 0);
    P().SpeakerSay(kMsgHonour);
    // The name must be in its slot before the praise that follows is shown.
    P().SetTextSlot(0, PersonGetGivenName(h));
    P().SpeakerSayAs(k, player ? kMsgPlayerPraises : kMsgCommanderPraises);
    P().SpeakerSayAs(h, player ? kMsgThanksPlayer : kMsgThanksCommander);
    P().SpeakerClose();
}

void AwardMerits() {
    const uint32_t s = BattlePlayerSide(), k = BattleSideCommander(s), c = BattleSideGetClan(s);
    // Merits are given for a victory of the player's side alone; with no winner the comparison
    // fails as well.
    if (BattleWinnerSide() != s || !IsOfficer(k)) return;
    const uint32_t best = BattleBestUnit();
    PraiseTheFirstHonour(best, k);
    // The best unit's award sets the ceiling for the rest: merit 300 gives 100 + 100 plus the
    // draw, capped at 250. Without a best unit the ceiling is 200 and nobody reaches it.
    const uint32_t top = best < BATTLE_UNIT_COUNT ? std::min(250u, R(6) + BattleUnitGetMerit(best) / 3 + 100) : 200;
    uint32_t officers[BATTLE_SIDE_UNITS], awards[BATTLE_SIDE_UNITS], n = 0;
    // The side's first unit is passed over, as in BattleBestUnit.
    for (uint32_t u = FirstUnit(s) + 1; u < FirstUnit(s) + BATTLE_SIDE_UNITS; ++u) {
        const uint32_t g = BattleUnitGetGeneral(u);
        if (!IsOfficer(g) || OfficerGetClan(g) != c) continue;
        const uint32_t merit = BattleUnitGetMerit(u);
        uint32_t award = top;
        if (u != best) {
            // Before the draw, merit 150 earns 150 / 3 + 80 = 130 for a unit that stayed and 150 /
            // 5 + 40 = 70 for one that left.
            award = HasLeft(BattleUnitGetStatus(u)) ? R(11) + merit / 5 + 40 : R(6) + merit / 3 + 80;
            // An award that reaches the top is pulled below it, so no other officer equals the one
            // honoured first.
            if (award >= top) award = top - R(10) - 1;
        }
        OfficerAddMerit(g, award);
        officers[n] = g;
        awards[n++] = award;
    }
    // Sorts the awards from high to low, swapping both arrays together so that officer and award
    // stay paired.
    for (uint32_t i = 0; i < n; ++i)
        for (uint32_t j = i + 1; j < n; ++j)
            if (awards[i] < awards[j]) {
                std::swap(awards[i], awards[j]);
                std::swap(officers[i], officers[j]);
            }
    if (n != 0) P().ShowMeritList(n, officers, awards);
}

void DefeatEndsTheGame(uint32_t loser) {
    P().DefeatScreen();
    P().PlayMusic(kDefeatMusic);
    const uint32_t m = BattleSideCommander(loser);
    // Without a valid commander the speech is skipped, but the closing narration and the end of
    // the game still follow.
    if (IsOfficer(m)) {
        const bool historical = GameStateIsHistoricalMode() != 0;
        if (IsPlayerIndex(m))
            Speak(m, historical ? kMsgDefeatPlayer : kMsgFreeDefeatPlayer);
        else
            Speak(m, historical ? kMsgDefeatCommander : kMsgFreeDefeatCommander);
    }
    // The slots are filled before the narration that uses them.
    P().SetNumberSlot(0, int32_t(PersonGetAge(0)));
    P().SetTextSlot(0, PersonGetFullName(0));
    Narrate(kMsgGameOver);
    EndGameToMenu();
}

}  // namespace

uint32_t BattleLoserSide() {
    // Running out of time in a siege counts against the attacker, while a field timeout, like an
    // abort, falls to the default and has no loser.
    switch (BattleGetResult()) {
    case BATTLE_SIEGE_TIMEOUT:
    case BATTLE_ATTACKER_CHIEF_WITHDREW:
    case BATTLE_ATTACKER_CHIEF_LOST:
    case BATTLE_DEFENDER_BROKE_THROUGH:
    case BATTLE_ATTACKER_HEAD_GONE:
        return 0;
    case BATTLE_DEFENDER_CHIEF_WITHDREW:
    case BATTLE_DEFENDER_CHIEF_LOST:
    case BATTLE_ATTACKER_BROKE_THROUGH:
    case BATTLE_SURRENDERED:
    case BATTLE_KEEP_TAKEN:
    case BATTLE_DEFENDER_HEAD_GONE:
        return 1;
    default:
        return kNone;
    }
}

// Callers compare the answer with kNone, so this depends on BattleOtherSide returning kNone for
// kNone.
uint32_t BattleWinnerSide() { return BattleOtherSide(BattleLoserSide()); }

uint32_t BattleBestUnit() {
    const uint32_t s = BattlePlayerSide(), c = BattleSideGetClan(s);
    // Without a valid commander, k becomes BATTLE_NO_ID, which a valid superior's id should not
    // match.
    const uint32_t k = IsOfficer(BattleSideCommander(s)) ? BattleSideCommander(s) : BATTLE_NO_ID;
    uint8_t best[BATTLE_SIDE_UNITS];
    // Merit starts at 100 as the least that can be honoured; a unit with 99 is never chosen.
    uint32_t n = 0, merit = 100;
    for (uint32_t u = FirstUnit(s) + 1; u < FirstUnit(s) + BATTLE_SIDE_UNITS; ++u) {
        const uint32_t g = BattleUnitGetGeneral(u), status = BattleUnitGetStatus(u);
        if (!IsOfficer(g) || (status != UNIT_READY && status != UNIT_BROKE_THROUGH)) continue;
        // An officer with no valid superior is taken to answer to the clan's head, so officers
        // directly under a commanding head qualify too.
        const uint32_t superior = IsOfficer(OfficerGetSuperior(g)) ? OfficerGetSuperior(g) : OfficerGetClanHead(g);
        if (superior != k || OfficerGetClan(g) != c || BattleUnitGetMerit(u) < merit) continue;
        // A higher merit empties the list and an equal one joins it: merits 120, 150, 150 leave
        // the two units with 150, and one is picked at random.
        if (BattleUnitGetMerit(u) > merit) n = 0;
        merit = BattleUnitGetMerit(u);
        best[n++] = uint8_t(u);
    }
    return RandomPick(n, best);
}

void BattleSettle() {
    const uint32_t result = BattleGetResult();
    if (result == BATTLE_ABORTED) {
        // An abort with the scene unchanged means the game is being left, so it goes to the menu
        // and nothing is given back.
        if (GameStateGetScene() == SCENE_BATTLE) GameStateSetScene(SCENE_GAME_MENU);
        // Left by a story or the day pass, the game goes on: the armies and
        // the castle get back what the preparation took from them.
        if (GameStateGetScene() != SCENE_GAME_MENU) {
            BattleGiveBackEquipment();
            if (BattleIsSiege()) ReleaseCastleGenerals();
        }
        return;
    }
    const uint32_t loser = BattleLoserSide(), winner = BattleWinnerSide();
    P().SetPanelLayout(kPanelTopBox, 1);
    // The beaten side's units are taken off the screen while the top box layout is set, before the
    // full panel returns.
    if (loser != kNone)
        for (uint32_t u = FirstUnit(loser); u < FirstUnit(loser) + BATTLE_SIDE_UNITS; ++u) P().AnimRemoveUnit(u);
    P().SetPanelLayout(kPanelAll, 0);

    // This stands before the write-back: when the game ends here, the armies and the holding are
    // not updated. With no loser the comparison fails, since the player's side is 0 or 1.
    if (GameStateIsDefeatFatal() && loser == BattlePlayerSide()) {
        DefeatEndsTheGame(loser);
        return;
    }

    // The aftermath changes the soldiers, morale and fatigue that CountSurvivors reads, so it must
    // precede the write-back.
    if (winner != kNone) WinnerAftermath(winner);
    if (loser != kNone) LoserAftermath(loser);
    WriteBackArmy(0);
    if (BattleIsSiege())
        WriteBackHolding();
    else
        WriteBackArmy(1);
    // Must follow the write-back, because StillStanding reads troops and morale from the army's
    // record.
    MarkOutcome();
    Announce();
    GrowPlayerSkills();
    AwardMerits();

    // If the scene has changed by now, the settlement's events are not run.
    if (GameStateGetScene() != SCENE_BATTLE) return;
    P().CopyScreenSave(1);
    const uint32_t trigger = BattleIsField() ? kTriggerFieldSettled : kTriggerSiegeSettled;
    RunEvents(trigger);
    P().EventsRan(trigger);
}
