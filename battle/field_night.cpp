/*
 * Closes a field battle day. FieldNight first settles whether the sides fight on: if so the
 * daytime passes run again and the night actions are dropped, otherwise each side carries out one
 * night action. In both cases the units return to camp and the losses since dawn are counted,
 * which must happen before night actions cost more soldiers. The plan of each side, an action and
 * a unit, is written by the player's menus or the AI, may have its unit replaced when the player
 * volunteers, and is read by FieldResolveNight, whose helper Resolve plays out the pair of actions
 * and applies losses, morale, merit and balance.
 */
#include "battle/field_night.h"

#include <algorithm>

#include <iterator>

#include "battle/battle_end_checks.h"
#include "battle/battle_formulas.h"
#include "battle/battle_grid.h"
#include "battle/battle_menus.h"
#include "battle/battle_moves.h"
#include "battle/battle_presenter.h"
#include "battle/battle_result_window.h"
#include "battle/battle_system_menu.h"
#include "battle/field_daytime.h"
#include "battle/field_morning.h"
#include "battle/unit_actions.h"
#include "battle/unit_lists.h"
#include "battle/unit_orders.h"
#include "engine/helpers.h"
#include "engine/random.h"
#include "world/officer.h"
#include "world/person.h"

namespace {

constexpr uint32_t kPlayer = 0, kSoldiersVoice = 268;
constexpr uint32_t kMoraleCap = 99, kFatigueCap = 99;

// Messages of the battle section.
constexpr uint32_t kAttitudeQuestion = 600, kFightOnAnnounce = 613, kFenceGone = 825;
constexpr uint32_t kNightPrompt = 617, kNoNinja = 621;
constexpr uint32_t kActionConfirm[NIGHT_ACTION_COUNT] = {620, 622, 619, 618};
// Like kActionConfirm and kActionNames this is indexed by the action number, so the entries must
// follow the order of the NIGHT_ actions.
constexpr uint32_t kActionAnnounce[NIGHT_ACTION_COUNT] = {641, 648, 634, 625};
// By action (raid, rumour, guard): the roster prompt, its confirmation, the
// general's answer as command unit and as another unit.
constexpr uint32_t kPickPrompt[3] = {642, 649, 635}, kPickConfirm[3] = {643, 650, 636};
constexpr uint32_t kPickCommandAnswer[3] = {644, 651, 637}, kPickOtherAnswer[3] = {645, 652, 638};
// The commander naming the night unit, and the player's answer when it is his.
constexpr uint32_t kNameCommand[3] = {660, 663, 657}, kNameOther[3] = {661, 664, 658};
constexpr uint32_t kPlayerAnswer[3] = {668, 669, 667};

// The player's pick is used directly as the action number, so the first four entries must keep the
// order of the NIGHT_ actions, and kNightMenuWatch must stay the position of the last.
constexpr const char* kNightMenu[] = {"夜袭", "谣言", "警戒", "休息", "观察战况"};
constexpr int kNightMenuWatch = 4;
constexpr const char* kVolunteerMenu[] = {"志愿", "沉默"};
constexpr const char* kRaidMenu[] = {"强行", "取消"};
constexpr const char* kActionNames[NIGHT_ACTION_COUNT] = {"夜袭", "谣言", "警戒", "休息"};

BattlePresenter& P() { return BattleGetPresenter(); }

bool Hits(uint32_t n) { return Random(n) != 0; }

uint32_t AddCapped(uint32_t value, uint32_t n, uint32_t cap) { return std::min(cap, value + n); }
// value − n, never below 1 (a value already below 1 stays).
uint32_t SubToOne(uint32_t value, uint32_t n) { return value <= 1 ? value : value - std::min(n, value - 1); }

// A place and not a side number: 0 for the player's side, whichever number it has.
uint32_t CampIndex(uint32_t side) { return BattleIsPlayerSide(side) ? 0 : 1; }
BattleCell CampOf(uint32_t side) { return SideCampCells[CampIndex(side)]; }

bool ValidOfficer(uint32_t officer) { return OfficerIdValid(officer) != 0; }

void Say(uint32_t person, uint32_t message) { BattlePresentSpeech(person, message, 0); }

uint32_t ActiveSoldiers(uint32_t side) { return BattleSumActiveUnits(side, BattleUnitGetSoldiers); }

// The units a side may send out at night: its own clan's or those without a general.
uint32_t Candidates(uint32_t side, uint32_t* list) {
    uint32_t units[BATTLE_UNIT_COUNT];
    const uint32_t n = BattleListActiveUnits(side, units);
    const uint32_t clan = BattleSideGetClan(side);
    uint32_t count = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t g = BattleUnitGetGeneral(units[i]);
        // A unit led by another clan's general is left out, although it is active in the battle.
        // The order of the active list is kept.
        if (!ValidOfficer(g) || OfficerGetClan(g) == clan) list[count++] = units[i];
    }
    return count;
}

bool HasGeneral(uint32_t unit) { return ValidOfficer(BattleUnitGetGeneral(unit)); }

uint32_t NinjaCandidates(uint32_t side, uint32_t* list) {
    uint32_t all[BATTLE_UNIT_COUNT];
    const uint32_t n = Candidates(side, all);
    return SelectUnits(n, all, list, [](uint32_t u) {
        // HasGeneral is tested first, so the skill is read only for a valid general. An empty
        // result rules out the rumour for the player and for the AI.
        return HasGeneral(u) && OfficerGetNinjutsuSkill(BattleUnitGetGeneral(u)) >= 1;
    });
}

void SetFatigueText(uint32_t side) {
    const uint32_t f = BattleAverageActiveUnits(side, BattleUnitGetFatigue);
    // The limits belong to the lower text: 30 gives the first, 31 to 60 the second, 61 and more
    // the third.
    P().SetTextSlot(0, f <= 30 ? "士兵休息够了" : f <= 60 ? "士兵有点疲劳" : "士兵很疲劳");
}

// The attitude of a side toward fighting on: 0-3 wish it, 4-5 do not.
uint32_t RuleW(uint32_t c, uint32_t f) {
    if (c == 0) return Hits(2) ? 5 : 1;
    if (c <= 2) {
        // The limit is drawn from 60 to 65, so fatigue 59 never reaches it and 65 always does.
        if (f >= 60u + Random(6)) return 4;
        return Hits(3) ? 5 : 2;
    }
    return 5;
}

// Here d is the day number plus one. Days up to 3 mostly end with the day, days 4 to 6 depend more
// on strength, and later days go further still. The strength class c runs from 0, the strongest,
// to 4.
uint32_t Attitude(uint32_t side, uint32_t d) {
    // A side that withdraws wants to go on whatever its strength or fatigue.
    if (BattleSideGetPolicy(side) == POLICY_WITHDRAW) return 3;
    const uint32_t c = SideStrengthClass(side);
    const uint32_t f = BattleAverageActiveUnits(side, BattleUnitGetFatigue);
    uint32_t beyond[BATTLE_UNIT_COUNT];
    const uint32_t n = ListUnitsBehindLines(BattleOtherSide(side), beyond);
    // Looks only at the first listed unit. If it is a command unit the side wants to fight on,
    // except that one draw in three stops it once fatigue reaches a limit between 70 and 75.
    if (n != 0 && BattleUnitIsCommand(beyond[0])) return f >= 70u + Random(6) && Random(3) == 0 ? 4 : 0;
    if (n != 0) {
        if (d <= 3) return c == 0 && Random(3) == 0 ? 1 : 5;
        if (d <= 6) return RuleW(c, f);
        if (c == 0) return 2;
        if (c <= 2) {
            if (f >= 70u + Random(6)) return 4;
            return Hits(3) ? 2 : 5;
        }
        return 5;
    }
    if (d <= 3) return 5;
    // With d = 5 a side of class 0 wishes to go on in 2 of 3 cases; weaker classes always stop.
    if (d <= 6) return c == 0 && Hits(3) ? 1 : 5;
    return RuleW(c, f);
}

// The day's losses of the player's side (a) and the other side (b) move the
// day balance; the day result window shows them.
void SettleTheDay() {
    // Has to come first: it sets units that broke through back to ready, and the active soldiers
    // are summed after it.
    FieldReturnToCamp();
    const uint32_t own = BattlePlayerSide();
    const uint32_t nowOwn = ActiveSoldiers(own), nowOther = ActiveSoldiers(BattleOtherSide(own));
    // The comparison guards the unsigned subtraction: a side with more soldiers than at dawn
    // counts as having lost 0.
    const uint32_t a = FieldDawnSoldiers(0) > nowOwn ? FieldDawnSoldiers(0) - nowOwn : 0;
    const uint32_t b = FieldDawnSoldiers(1) > nowOther ? FieldDawnSoldiers(1) - nowOther : 0;
    BattleShiftDayBalance(FieldLossBalanceStep(a, b));
    BattleShowResult(RESULT_DAY, a, b);
}

// The player's pick of his night unit among units; BATTLE_NO_ID for none.
uint32_t PickNightUnit(uint32_t kind, uint32_t count, const uint32_t* units, uint32_t columns) {
    // No unit to offer; FieldPlayerNightAction turns this into a night of rest.
    if (count == 0) return BATTLE_NO_ID;
    for (;;) {
        P().NarrationOpen();
        P().NarrationSay(kPickPrompt[kind]);
        // A returned number that is not in the list falls back to the first unit, so the result is
        // always one of the offered units. The loop repeats until the player confirms.
        const int picked = P().PickUnit(count, units, columns, 0, int(units[0]));
        const uint32_t unit =
            std::find(units, units + count, uint32_t(picked)) != units + count ? uint32_t(picked) : units[0];
        P().SetTextSlot(0, BattleUnitName(unit, 0));
        P().NarrationSay(kPickConfirm[kind]);
        const int yes = P().AskYesNo(1);
        P().NarrationClose();
        if (yes != 1) continue;
        const uint32_t g = BattleUnitGetGeneral(unit);
        if (ValidOfficer(g)) Say(g, BattleUnitIsCommand(unit) ? kPickCommandAnswer[kind] : kPickOtherAnswer[kind]);
        return unit;
    }
}

// The player's night of rest: a banquet when he pays for it.
void RestAndFeast(uint32_t side) {
    P().NarrationOpen();
    P().NarrationSay(626);
    if (P().AskYesNo(1) != 1) {
        P().NarrationClose();
        return;
    }
    // One for every 40 soldiers but at least 100: up to 4000 soldiers cost 100, 6000 cost 150.
    const uint32_t cost = std::max(100u, ActiveSoldiers(side) / 40);
    if (BattleSideGetFunds(side) < cost) {
        P().NarrationSay(627);
        P().NarrationClose();
        return;
    }
    P().SetNumberSlot(0, int32_t(cost));
    P().NarrationSay(628);
    const int yes = P().AskYesNo(1);
    P().NarrationClose();
    if (yes != 1) return;
    // The funds are spent only after the second yes. Refusing, or having too little, leaves funds
    // and morale as they were, and the night is still one of rest.
    BattleSideSpendFunds(side, cost);
    P().SpeakerOpen(kPlayer, 0);
    P().SpeakerSayAs(kPlayer, 629);
    P().SpeakerSayAs(kSoldiersVoice, 630);
    P().SpeakerClose();
    P().AnimCampBanquet(CampOf(side), 4);
    uint32_t units[BATTLE_UNIT_COUNT];
    const uint32_t n = BattleListActiveUnits(side, units);
    for (uint32_t i = 0; i < n; ++i)
        BattleUnitSetMorale(units[i], AddCapped(BattleUnitGetMorale(units[i]), 2 + Random(2), kMoraleCap));
    P().RefreshPanel();
    BattlePresentNarration(631);
}

uint32_t AiNightActionFor(uint32_t side) {
    uint32_t ninja[BATTLE_UNIT_COUNT];
    const bool hasNinja = NinjaCandidates(side, ninja) != 0;
    const uint32_t f = BattleAverageActiveUnits(side, BattleUnitGetFatigue);
    // Up to day 4 a side that is not tired leans to raiding, later to resting. Rumour is returned
    // only when a ninja candidate exists, so AiNightUnitFor has a unit to pick for it.
    if (BattleGetDay() <= 4) {
        // The limit is drawn from 50 to 55. With even draws a tired side raids in 1 of 4 cases,
        // guards in 1 of 2 and rests in 1 of 4.
        if (f >= 50u + Random(6)) {
            if (Random(4) == 0) return NIGHT_RAID;
            return Hits(3) ? NIGHT_GUARD : NIGHT_REST;
        }
        if (hasNinja && Random(3) == 0) return Hits(3) ? NIGHT_RUMOUR : NIGHT_RAID;
        return Hits(3) ? NIGHT_RAID : NIGHT_REST;
    }
    // The later limit is 60 to 65, and a tired side now rests in 8 of 15 cases, guards in 4 and
    // raids in 3.
    if (f >= 60u + Random(6)) {
        if (Random(5) == 0) return NIGHT_RAID;
        return Hits(3) ? NIGHT_REST : NIGHT_GUARD;
    }
    if (hasNinja && Random(3) == 0) return Hits(3) ? NIGHT_RUMOUR : NIGHT_RAID;
    return Hits(3) ? NIGHT_REST : NIGHT_GUARD;
}

uint32_t AiNightUnitFor(uint32_t side, uint32_t action) {
    uint32_t all[BATTLE_UNIT_COUNT], led[BATTLE_UNIT_COUNT], ninja[BATTLE_UNIT_COUNT];
    const uint32_t n = Candidates(side, all);
    const uint32_t nLed = SelectUnits(n, all, led, HasGeneral);
    const uint32_t nNinja = NinjaCandidates(side, ninja);
    // When the player's unit could be chosen, the picks below keep to units with a general: those
    // with ninjutsu for a raid if there are any, and the least tired for the guard.
    const bool playerAmong = std::any_of(all, all + n, [](uint32_t u) { return BattleUnitIsPlayers(u) != 0; });
    switch (action) {
    case NIGHT_RAID:
        if (nLed == 0) return PickUnitOf(n, all);
        if (playerAmong) return nNinja != 0 ? PickUnitOf(nNinja, ninja) : PickUnitOf(nLed, led);
        return Hits(3) ? PickUnitOf(nLed, led) : PickUnitOf(n, all);
    case NIGHT_RUMOUR:
        return PickUnitOf(nNinja, ninja);
    case NIGHT_GUARD: {
        if (nLed == 0) return PickUnitOf(n, all);
        if (playerAmong) {
            // Starting at the fatigue cap, the loop finds the lowest value among the led units.
            // All units that share it go into rested, and one of them is picked.
            uint32_t lowest = kFatigueCap;
            for (uint32_t i = 0; i < nLed; ++i) lowest = std::min(lowest, BattleUnitGetFatigue(led[i]));
            uint32_t rested[BATTLE_UNIT_COUNT];
            const uint32_t m =
                SelectUnits(nLed, led, rested, [lowest](uint32_t u) { return BattleUnitGetFatigue(u) == lowest; });
            return m != 0 ? PickUnitOf(m, rested) : PickUnitOf(n, all);
        }
        return Hits(3) ? PickUnitOf(nLed, led) : PickUnitOf(n, all);
    }
    default:
        return BATTLE_NO_ID;
    }
}

// k and fit of the raid's clash.
uint32_t Craft(uint32_t unit) {
    const uint32_t g = BattleUnitGetGeneral(unit);
    if (!ValidOfficer(g)) return 50;
    // Skills of 1 in all three give (1 + 1 + 3 + 5) × 5 = 50, the same as a unit without a
    // general. A general with none of them gives 25, so he is worse than no general.
    return std::min(
        100u, (OfficerGetSchemingSkill(g) + OfficerGetMartialArtsSkill(g) + 3 * OfficerGetNinjutsuSkill(g) + 5) * 5);
}

// The base of 100 keeps the unsigned subtraction from wrapping: fatigue of at most 99 takes away
// at most 25. Morale 20, training 0 and fatigue 99 give 10 + 0 + 100 - 25 = 85, and good morale
// soon reaches the cap of 100.
uint32_t Fitness(uint32_t unit) {
    const uint32_t up =
        (BattleUnitGetMorale(unit) + 1) / 2 + (BattleSideGetTraining(BattleUnitSide(unit)) + 1) / 4 + 100;
    const uint32_t down = (BattleUnitGetFatigue(unit) + 1) / 4;
    return std::min(100u, up - down);
}

// Stops at 1 soldier: a unit of 50 that should lose 80 keeps 1, so the losses applied through here
// never wipe a unit out.
void LoseSoldiers(uint32_t unit, uint32_t n) { BattleUnitSetSoldiers(unit, SubToOne(BattleUnitGetSoldiers(unit), n)); }
void LoseMorale(uint32_t unit, uint32_t n) { BattleUnitSetMorale(unit, SubToOne(BattleUnitGetMorale(unit), n)); }
void GainMorale(uint32_t unit, uint32_t n) {
    BattleUnitSetMorale(unit, AddCapped(BattleUnitGetMorale(unit), n, kMoraleCap));
}
void GainFatigue(uint32_t unit, uint32_t n) {
    BattleUnitSetFatigue(unit, AddCapped(BattleUnitGetFatigue(unit), n, kFatigueCap));
}

// A raider slips away: by its general's ninjutsu, or 1 in 3 without one.
bool Escapes(uint32_t unit) {
    const uint32_t g = BattleUnitGetGeneral(unit);
    // Ninjutsu 0 means an even chance and ninjutsu 3 gives 4 in 5, so even an unskilled general
    // does better than none.
    if (ValidOfficer(g)) return Hits(OfficerGetNinjutsuSkill(g) + 2);
    return Random(3) == 0;
}

// A rumour spreader is caught.
bool Caught(uint32_t unit) {
    const uint32_t g = BattleUnitGetGeneral(unit);
    // With the two skills adding up to 2 or less the first test always holds, which leaves 5 in 6.
    // A sum of 6 gives 1/3 × 5/6, or 5 in 18. Units sent to spread rumours have a general with
    // ninjutsu of at least 1, so the range drawn from is not 0.
    if (ValidOfficer(g)) return Random(OfficerGetEloquenceSkill(g) + OfficerGetNinjutsuSkill(g)) < 2 && Hits(6);
    return Hits(6);
}

// The dialogue of the player and the soldiers' voice, alternating, `first` first.
void Dialogue(std::initializer_list<uint32_t> messages, uint32_t first = kPlayer) {
    const uint32_t second = first == kPlayer ? kSoldiersVoice : kPlayer;
    P().SpeakerOpen(first, 0);
    uint32_t i = 0;
    // Even positions go to the first speaker and odd ones to the second, so the order of the
    // message numbers is the order of the talk.
    for (uint32_t m : messages) P().SpeakerSayAs(i++ % 2 == 0 ? first : second, m);
    P().SpeakerClose();
}

void ToCamp(uint32_t unit, uint32_t frames) {
    // Does nothing for a unit that is no longer active, so callers need no test of their own after
    // a fight.
    if (BattleUnitIsActive(unit)) NightMarchUnit(unit, BattleUnitGetCell(unit), CampOf(BattleUnitSide(unit)), frames);
}

// The unit placed on a cell of the other side's approach, facing south.
void PlaceFacingSouth(uint32_t unit, BattleCell cell) {
    // Facing 2 is down the grid, as in NightMarchUnit, toward the player's side.
    BattleUnitSetFacing(unit, 2);
    BattleUnitSetCell(unit, cell);
    P().RefreshUnitSprites(unit);
}

// Takes cells and no unit, so the walker's record keeps the cell it had. Later uses of
// BattleUnitGetCell still give the place from which it set out.
void Sneak(BattleCell from, BattleCell to, bool toUnit) { P().AnimNightMarch(from, to, toUnit ? 1 : 0); }
void AlarmOn(uint32_t guards) { P().AnimGuards(guards, 4, 0); }
void AlarmOff(uint32_t guards) { P().AnimGuards(guards, 0, 1); }
void RumourAt(BattleCell camp) { P().AnimRumour(camp, Random(6)); }
void Narrate(bool player, uint32_t own, uint32_t other) { BattlePresentNarration(player ? own : other); }

constexpr BattleCell At(int x, int y) { return BattleCellAt(x, y); }

// The other side's raider v, come near the player's side's camp, slips away
// (narrated as escaped) or clashes with u. True for the clash.
bool RaidOnTheWatch(uint32_t v, uint32_t u, uint32_t escaped) {
    // An escape costs and gains nothing here: no losses and no shift of the balance.
    if (Escapes(v)) {
        ToCamp(v, 4);
        BattlePresentNarration(escaped);
        return false;
    }
    NightMarchUnit(v, BattleUnitGetCell(v), At(2, 8), 6);
    // The losses are applied before the fight is shown; the message number is held back until the
    // animation is over.
    const uint32_t message = NightRaidClash(v, u);
    P().AnimMelee(v, u, 0);
    BattlePresentNarration(message);
    BattleShiftDayBalance(3);
    ToCamp(v, 4);
    return true;
}

// The night of the two plans. False when a fight decided the battle.
bool Resolve(uint32_t p, uint32_t e, uint32_t u, uint32_t v) {
    // Here p and u belong to the player's side, e and v to the other, and l tells whether the
    // player leads u himself, which chooses between dialogue and plain narration. A resting side
    // has no unit, so v may be moved or harmed only in branches where e is not rest. Positive
    // balance shifts favour the player's side.
    const bool l = BattleUnitIsPlayers(u) != 0;
    const BattleCell ownCamp = SideCampCells[0], otherCamp = SideCampCells[1];
    switch (p) {
    case NIGHT_RAID:
        NightMarchUnit(u, BattleUnitGetCell(u), At(2, 9), 8);
        if (l) Say(kPlayer, 698);
        if (e == NIGHT_RAID) {
            NightMarchUnit(u, BattleUnitGetCell(u), At(2, 6), 6);
            // NightMarchUnit sets the unit on its first cell, so v appears at (2, 4) without being
            // shown walking there from its camp. The raiders end on neighbouring cells.
            NightMarchUnit(v, At(2, 4), At(2, 5), 6);
            if (l) {
                P().AnimPause(30);
                Say(kPlayer, 699);
            }
            UnitMelee(u, v);
            // Two raids that meet lead to an ordinary melee, the one outcome in this function that
            // can decide the battle. False then tells FieldResolveNight to skip its own end check
            // and redraw.
            BattleCheckEnd();
            if (BattleIsDecided()) return false;
            if (l) Say(kPlayer, 700);
            ToCamp(u, 4);
            ToCamp(v, 4);
            Narrate(l, 701, 762);
        } else if (e == NIGHT_RUMOUR || e == NIGHT_GUARD) {
            // Any awake unit of the other side, whether guarding or out with rumours, stands watch
            // at (2, 1) and stops the raid short of the camp.
            NightMarchUnit(u, BattleUnitGetCell(u), At(2, 3), 6);
            PlaceFacingSouth(v, At(2, 1));
            AlarmOn(1);
            bool goOn = true;
            if (l) {
                P().SpeakerOpen(kSoldiersVoice, 0);
                P().SpeakerSay(702);
                P().SpeakerSayAs(kPlayer, 703);
                // Only entry 1, the withdrawal, turns the player back; other results press on.
                goOn = P().PopupMenu(BATTLE_AT_POINTER, BATTLE_AT_POINTER, 2, kRaidMenu, 1, 0, 0) != 1;
                P().SpeakerSayAs(kPlayer, goOn ? 704 : 705);
                P().SpeakerClose();
            } else {
                // A unit not led by the player turns back when its escape draw succeeds.
                goOn = !Escapes(u);
            }
            if (goOn) {
                NightMarchUnit(u, BattleUnitGetCell(u), At(2, 2), 6);
                const uint32_t message = NightRaidClash(u, v);
                P().AnimMelee(u, v, 0);
                BattlePresentNarration(message);
                // Pressing on against the watch earns 3 to 5 merit and costs 3 balance. Turning
                // back earns 5 to 7 and leaves the balance alone.
                UnitGainMerit(u, 3 + Random(3));
                BattleShiftDayBalance(-3);
                ToCamp(u, 4);
            } else {
                ToCamp(u, 4);
                Narrate(l, 706, 763);
                UnitGainMerit(u, 5 + Random(3));
            }
            ToCamp(v, 4);
            AlarmOff(1);
        } else {
            NightMarchUnit(u, BattleUnitGetCell(u), At(2, 1), 6);
            P().AnimCampAsleep(otherCamp, 1);
            if (l) {
                Say(kPlayer, 707);
                Say(kSoldiersVoice, 708);
            }
            P().AnimRaidStrike(BattleUnitGetCell(u), otherCamp);
            // BATTLE_NO_ID as the target makes the clash strike the whole resting camp, the most
            // rewarding raid: 30 to 35 merit and 10 balance.
            BattlePresentNarration(NightRaidClash(u, BATTLE_NO_ID));
            UnitGainMerit(u, 30 + Random(6));
            BattleShiftDayBalance(10);
            ToCamp(u, 4);
        }
        break;
    case NIGHT_RUMOUR:
        NightMarchUnit(u, BattleUnitGetCell(u), At(2, 9), 8);
        if (l) Say(kPlayer, 723);
        if (e == NIGHT_RAID) {
            // The rumour is given up when the raider is met: no morale is lowered. The raider is
            // followed back toward the player's camp, and merit comes only from a clash.
            Sneak(BattleUnitGetCell(u), At(2, 5), false);
            NightMarchUnit(v, At(2, 3), At(2, 4), 6);
            if (l) {
                P().AnimPause(30);
                Say(kPlayer, 724);
            }
            Sneak(At(2, 5), BattleUnitGetCell(u), true);
            NightMarchUnit(v, BattleUnitGetCell(v), At(2, 7), 6);
            if (RaidOnTheWatch(v, u, 764)) UnitGainMerit(u, 10 + Random(6));
            ToCamp(u, 4);
        } else if (e == NIGHT_RUMOUR || e == NIGHT_GUARD) {
            Sneak(BattleUnitGetCell(u), At(2, 3), false);
            PlaceFacingSouth(v, At(2, 1));
            AlarmOn(1);
            P().AnimNightClash(At(2, 3), At(2, 2));
            // Drawn once and kept, because the outcome is used twice: for the dialogue and effects
            // here, and for the rumour shown in the camp after the watch has gone home.
            const bool caught = Caught(u);
            if (caught) {
                if (l) Dialogue({727, 733, 734, 735, 736});
                Narrate(l, 737, 767);
                UnitLoseMerit(u, 3 + Random(3));
            } else {
                if (l) Dialogue({727, 728, 729, 730, 731});
                RumourLowerMorale(u);
                UnitGainMerit(u, 20 + Random(6));
                BattleShiftDayBalance(5);
            }
            Sneak(BattleUnitGetCell(v), BattleUnitGetCell(u), true);
            ToCamp(v, 8);
            AlarmOff(1);
            if (!caught) {
                RumourAt(otherCamp);
                Narrate(l, 732, 765);
            }
            ToCamp(u, 8);
            // The other side's rumour is resolved by its own draw, after the player's side is
            // done. Both may succeed, and then the shifts of 5 and -5 cancel while both sides lose
            // morale.
            if (e == NIGHT_RUMOUR && !Caught(v)) {
                Sneak(BattleUnitGetCell(u), BattleUnitGetCell(v), true);
                RumourLowerMorale(v);
                RumourAt(ownCamp);
                Narrate(l, 725, 766);
                BattleShiftDayBalance(-5);
            }
        } else {
            // A rumour against a resting camp only earns 3 to 5 merit; morale and balance do not
            // change.
            Sneak(BattleUnitGetCell(u), At(2, 2), false);
            P().AnimNightClash(At(2, 2), At(2, 1));
            P().AnimCampAsleep(otherCamp, 1);
            if (l) {
                Say(kPlayer, 738);
                BattlePresentNarration(739);
            } else {
                BattlePresentNarration(769);
            }
            Sneak(otherCamp, BattleUnitGetCell(u), true);
            UnitGainMerit(u, 3 + Random(3));
            ToCamp(u, 8);
        }
        break;
    case NIGHT_GUARD:
        NightMarchUnit(u, BattleUnitGetCell(u), At(2, 9), 8);
        if (l) Say(kPlayer, 747);
        // The guards shown here are taken down by AlarmOff(0), so each way out of this case needs
        // that call.
        P().AnimGuards(0, 10, 0);
        if (e == NIGHT_RAID) {
            if (l) Say(kPlayer, BattleUnitIsCommand(u) ? 744 : 745);
            NightMarchUnit(v, At(2, 6), At(2, 7), 6);
            if (l) Say(kPlayer, 746);
            RaidOnTheWatch(v, u, 770);
            // The watch earns this whether the raider clashed or slipped away.
            UnitGainMerit(u, 10 + Random(6));
            ToCamp(u, 8);
        } else if (e == NIGHT_RUMOUR) {
            if (!Caught(v)) {
                if (l) {
                    Say(kSoldiersVoice, 748);
                    Say(kPlayer, 749);
                }
                Sneak(BattleUnitGetCell(u), BattleUnitGetCell(v), true);
                // This path returns early and skips the shared end of the case, so it sends the
                // unit home and clears the guards itself.
                ToCamp(u, 8);
                AlarmOff(0);
                RumourLowerMorale(v);
                RumourAt(ownCamp);
                Narrate(l, 750, 771);
                UnitLoseMerit(u, 5 + Random(3));
                BattleShiftDayBalance(-5);
                return true;
            }
            // A caught spreader has no effect on morale, and the balance stays as it is; only the
            // watch gains merit.
            if (l) Dialogue({748, 751, 752, 753}, kSoldiersVoice);
            Sneak(BattleUnitGetCell(u), BattleUnitGetCell(v), true);
            Narrate(l, 754, 772);
            UnitGainMerit(u, 7 + Random(4));
            ToCamp(u, 8);
        } else {
            if (l)
                Say(kPlayer, BattleUnitIsCommand(u) ? 755 : 756);
            else
                BattlePresentNarration(773);
            UnitGainMerit(u, 5 + Random(6));
            ToCamp(u, 8);
        }
        AlarmOff(0);
        break;
    default:
        P().AnimCampAsleep(ownCamp, 2);
        // The mirror of a raid on the other side's sleeping camp, with -10 instead of 10. Any
        // other plan of the other side, a rumour included, ends in the quiet narration without
        // effect.
        if (e == NIGHT_RAID) {
            NightMarchUnit(v, At(2, 8), At(2, 9), 6);
            Say(kSoldiersVoice, 708);
            P().AnimRaidStrike(BattleUnitGetCell(v), ownCamp);
            BattlePresentNarration(NightRaidClash(v, BATTLE_NO_ID));
            BattleShiftDayBalance(-10);
            ToCamp(v, 4);
        } else {
            BattlePresentNarration(773);
        }
        break;
    }
    return true;
}

}  // namespace

void FieldNight() {
    FieldFightOnDecision();
    if (BattleIsFightOn()) {
        FieldRunPasses();
        // A battle decided in the extra passes is not settled: no return to camp and no day
        // result.
        if (BattleIsDecided()) return;
        const uint32_t commander = BattleSideCommander(BattlePlayerSide());
        if (ValidOfficer(commander)) Say(commander, kFightOnAnnounce);
        SettleTheDay();
        return;
    }
    // A decision to fight on uses up the night, so only this path reaches the night actions and
    // the night result.
    SettleTheDay();
    FieldNightActions();
    if (BattleIsDecided()) return;
    BattleShowResult(RESULT_NIGHT, 0, 0);
}

void FieldFightOnDecision() {
    const uint32_t own = BattlePlayerSide();
    const uint32_t commander = BattleSideCommander(own);
    if (BattleHasFlags(BATTLE_FLAG_FENCE)) {
        if (ValidOfficer(commander)) Say(commander, kFenceGone);
        // The fence lasts until its first evening. With the flag cleared and the objects of row 5
        // removed, the next morning takes the normal route with plans and formations.
        BattleSetFlagBits(BATTLE_FLAG_FENCE, 0);
        for (int x = 0; x < 5; ++x) BattleCellSetObject(At(x, 5), 0);
        P().RebuildScene();
        BattleSetFightOn(0);
        return;
    }
    // The attitude rules count from 1 while the day number starts at 0. The decision must run
    // before FieldReturnToCamp, which wipes the policies that are read here.
    const uint32_t d = BattleGetDay() + 1;
    uint32_t attitude[BATTLE_SIDE_COUNT];
    for (uint32_t side = 0; side < BATTLE_SIDE_COUNT; ++side) attitude[side] = Attitude(side, d);
    bool wish[BATTLE_SIDE_COUNT];
    for (uint32_t side = 0; side < BATTLE_SIDE_COUNT; ++side) {
        const uint32_t a = attitude[side];
        if (side == own && BattleUnitIsPlayers(BattleCommandUnitOf(side))) {
            P().NarrationOpen();
            P().NarrationSay(kAttitudeQuestion + a);
            const int yes = P().AskYesNo(1);
            P().NarrationClose();
            // The question depends on the attitude, so yes changes its meaning: for 0 to 3 it
            // agrees to fight on, for 4 and 5 it agrees to stop. With attitude 5 a no is therefore
            // a wish to fight.
            wish[side] = a <= 3 ? yes == 1 : yes != 1;
        } else {
            wish[side] = a <= 3;
        }
    }
    const uint32_t other = BattleOtherSide(own);
    // The wish of one side is enough; the other cannot refuse.
    const bool fightOn = wish[own] || wish[other];
    if (wish[own]) {
        const uint32_t a = attitude[own], p = BattleSideGetPolicy(own);
        // This value stays for attitude 3, the withdrawing side. Attitudes 4 and 5 get here only
        // when the player overruled them.
        uint32_t remark = 610;
        if (a <= 2)
            remark = p == POLICY_MEET || p == POLICY_WITHDRAW ? 609 : 608;
        else if (a >= 4)
            remark = p == POLICY_MEET ? 615 : 614;
        if (ValidOfficer(commander)) BattlePresentSpeech(commander, remark, 1);
    } else if (wish[other]) {
        BattlePresentNarration(611);
    } else if (ValidOfficer(commander)) {
        BattlePresentSpeech(commander, 612, 1);
    }
    BattleSetFightOn(fightOn ? 1 : 0);
}

// Here a is the loss of the player's side and b that of the other, so a negative step is bad for
// the player. The larger factor is tested first: 500 against 200 misses 600 but reaches 400, which
// gives -10.
int32_t FieldLossBalanceStep(uint32_t a, uint32_t b) {
    if (a >= 3 * b) return -20;
    if (a >= 2 * b) return -10;
    if (b >= 3 * a) return 20;
    if (b >= 2 * a) return 10;
    return 0;
}

uint32_t SideStrengthClass(uint32_t side) {
    const uint32_t own = ActiveSoldiers(side), other = ActiveSoldiers(BattleOtherSide(side));
    // With 1000 soldiers a side is class 0 against 200, 1 against 300, 2 against 1000, 3 against
    // 3000 and 4 against 3003, where a third is 1001.
    if (own >= 5 * other) return 0;
    if (own >= 3 * other) return 1;
    if (own >= other) return 2;
    if (own < other / 3) return 4;
    return 3;
}

void FieldReturnToCamp() {
    if (BattleIsDecided()) return;
    // Old plans are dropped along with policy and formation, so nothing of this day carries over
    // into the next.
    NightPlansClear();
    for (uint32_t side = 0; side < BATTLE_SIDE_COUNT; ++side) {
        BattleSideSetPolicy(side, POLICY_NONE);
        BattleSideSetFormation(side, FORMATION_NONE);
        uint32_t first = 0, last = 0;
        BattleSideUnitRange(side, &first, &last);
        for (uint32_t u = first; u <= last; ++u) {
            // The range includes last. These units are put back among the ready ones at their own
            // camp before the march below gathers the active units.
            if (BattleUnitGetStatus(u) != UNIT_BROKE_THROUGH) continue;
            BattleUnitSetStatus(u, UNIT_READY);
            BattleUnitSetCell(u, CampOf(side));
            BattleUnitSetFacing(u, SideForwardFacing(side));
        }
    }
    BattleMoveListClear();
    for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u) {
        if (!BattleUnitIsActive(u)) continue;
        const uint32_t side = BattleUnitSide(u);
        BattleMoveListAdd(u, BattleUnitGetCell(u), CampOf(side));
        // All active units of a side share the one camp cell through the night;
        // FieldRedeployAtDawn spreads them out again.
        BattleUnitSetCell(u, CampOf(side));
        BattleUnitSetFacing(u, SideForwardFacing(side));
    }
    BattleAnimGroupMove(24);
    // The camps appear only once the units have arrived. Dawn removes them.
    for (const BattleCell camp : SideCampCells) BattleCellSetObject(camp, 1);
    P().RebuildScene();
}

void FieldNightActions() {
    for (uint32_t side = 0; side < BATTLE_SIDE_COUNT; ++side) {
        if (BattleSideCommander(side) == kPlayer)
            FieldPlayerNightAction(side);
        else
            FieldAiNightAction(side);
        // A side with no one to send rests.
        if (NightGetAction(side) != NIGHT_REST && !BattleUnitIsActive(NightGetUnit(side))) {
            NightSetAction(side, NIGHT_REST);
            NightSetUnit(side, BATTLE_NO_ID);
        }
    }
    // All active units get the plain night order first, and the chosen ones are overwritten
    // afterwards, so the two loops must stay in this order.
    for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u)
        if (BattleUnitIsActive(u)) BattleUnitSetOrder(u, UNIT_ORDER_NIGHT);
    for (uint32_t side = 0; side < BATTLE_SIDE_COUNT; ++side) {
        const uint32_t action = NightGetAction(side);
        // Relies on the night orders following UNIT_ORDER_NIGHT_RAID in the order of the action
        // numbers. The check above made sure that the unit of any other action than rest is
        // active.
        if (action != NIGHT_REST) BattleUnitSetOrder(NightGetUnit(side), UNIT_ORDER_NIGHT_RAID + action);
    }
    FieldResolveNight();
}

void FieldPlayerNightAction(uint32_t side) {
    uint32_t candidates[BATTLE_UNIT_COUNT], ninja[BATTLE_UNIT_COUNT];
    const uint32_t n = Candidates(side, candidates);
    const uint32_t nNinja = NinjaCandidates(side, ninja);
    SetFatigueText(side);
    P().NarrationOpen();
    uint32_t action = NIGHT_RAID;
    for (;;) {
        P().NarrationOpen();
        P().NarrationSay(kNightPrompt);
        const int c = P().PopupMenu(BATTLE_AT_POINTER, BATTLE_AT_POINTER, std::size(kNightMenu), kNightMenu, 1, 0, 0);
        if (c == kNightMenuWatch) {
            BattleSituationMenu();
            // Set again because the prompt needs this text whatever the situation screens wrote to
            // slot 0.
            SetFatigueText(side);
            continue;
        }
        // A result outside the four actions, such as a cancelled menu, counts as a raid, which the
        // player can still refuse at the confirmation.
        action = c > 0 && c < int(NIGHT_ACTION_COUNT) ? uint32_t(c) : NIGHT_RAID;
        if (action == NIGHT_RUMOUR && nNinja == 0) {
            P().NarrationSay(kNoNinja);
            continue;
        }
        P().NarrationSay(kActionConfirm[action]);
        if (P().AskYesNo(1) == 1) break;
    }
    P().NarrationClose();
    Say(kPlayer, kActionAnnounce[action]);
    // Bit masks of roster columns: raid and rumour show soldiers and one skill column, the guard
    // shows soldiers and fatigue.
    constexpr uint32_t kSoldiers = ROSTER_SOLDIERS, kNinjutsu = 1u << (ROSTER_SKILL_FIRST + 9);
    uint32_t unit = BATTLE_NO_ID;
    switch (action) {
    case NIGHT_RAID:
        unit = PickNightUnit(0, n, candidates, kSoldiers | kNinjutsu);
        break;
    case NIGHT_RUMOUR:
        unit = PickNightUnit(1, nNinja, ninja, kSoldiers | kNinjutsu);
        break;
    case NIGHT_GUARD:
        unit = PickNightUnit(2, n, candidates, kSoldiers | ROSTER_FATIGUE);
        break;
    default:
        RestAndFeast(side);
        break;
    }
    // Without a candidate the announced action becomes rest. This comes after the switch, so no
    // banquet is offered in that case.
    if (action != NIGHT_REST && unit == BATTLE_NO_ID) action = NIGHT_REST;
    NightSetAction(side, action);
    NightSetUnit(side, unit);
}

void FieldAiNightAction(uint32_t side) {
    uint32_t action = AiNightActionFor(side);
    const uint32_t unit = AiNightUnitFor(side, action);
    if (unit == BATTLE_NO_ID) action = NIGHT_REST;
    // Stored before the talk, because FieldVolunteerForNight reads the chosen unit and may replace
    // it.
    NightSetAction(side, action);
    NightSetUnit(side, unit);
    const uint32_t commander = BattleSideCommander(side);
    // The plan is spoken only when the player serves on this side under a valid commander.
    if (BattlePlayerRole(side) != 1 || !ValidOfficer(commander)) return;
    P().SpeakerOpen(commander, 0);
    P().SpeakerSay(kActionAnnounce[action]);
    // Must return here: the naming and answer tables below have three entries and none for rest.
    if (action == NIGHT_REST) {
        P().SpeakerClose();
        return;
    }
    if (BattleUnitIsCommand(unit)) {
        P().SpeakerSay(kNameCommand[action]);
    } else {
        P().SetTextSlot(0, BattleUnitName(unit, 4));
        P().SpeakerSay(kNameOther[action]);
    }
    if (BattleUnitIsPlayers(unit)) {
        P().SpeakerSayAs(kPlayer, kPlayerAnswer[action]);
        P().SpeakerClose();
        return;
    }
    P().SpeakerClose();
    FieldVolunteerForNight(action);
}

void FieldVolunteerForNight(uint32_t action) {
    const uint32_t mine = BattlePlayersUnit();
    if (!BattleUnitIsActive(mine) || action >= NIGHT_REST) return;
    const uint32_t side = BattleUnitSide(mine);
    const uint32_t commander = BattleSideCommander(side);
    P().SetTextSlot(0, kActionNames[action]);
    P().SpeakerOpen(kPlayer, 0);
    P().SpeakerSay(666);
    // Only the first entry volunteers; silence or any other result leaves the plan as it is.
    if (P().PopupMenu(BATTLE_AT_POINTER, BATTLE_AT_POINTER, 2, kVolunteerMenu, 1, 1, 1) != 0) {
        P().SpeakerClose();
        return;
    }
    P().SpeakerSay(670);
    const char* givenName = PersonGetGivenName(kPlayer);
    const char* who = BattleUnitIsCommand(NightGetUnit(side)) ? "我" : "其他人";
    const uint32_t f = BattleUnitGetFatigue(mine);
    auto commanderSays = [commander](uint32_t m) { P().SpeakerSayAs(commander, m); };
    auto playerSays = [](uint32_t m) { P().SpeakerSayAs(kPlayer, m); };
    bool accepted = false;
    // Refused without a draw, so a rumour never goes to a player without ninjutsu. Caught depends
    // on that for its range.
    if (action == NIGHT_RUMOUR && OfficerGetNinjutsuSkill(kPlayer) == 0) {
        commanderSays(687);
        playerSays(688);
    } else if (f >= 55u + Random(6)) {
        accepted = Random(4) == 0;
        if (accepted) {
            P().SetTextSlot(0, givenName);
            commanderSays(action == NIGHT_RAID ? 683 : 675);
            commanderSays(action == NIGHT_GUARD ? 676 : 684);
            playerSays(action == NIGHT_RAID ? 685 : action == NIGHT_RUMOUR ? 692 : 677);
        } else {
            P().SetTextSlot(0, who);
            commanderSays(action == NIGHT_RAID ? 686 : 678);
            playerSays(674);
        }
    } else {
        accepted = Random(3) == 0;
        if (accepted) {
            P().SetTextSlot(0, givenName);
            if (action != NIGHT_GUARD) P().SetTextSlot(1, givenName);
            commanderSays(action == NIGHT_RAID ? 679 : action == NIGHT_RUMOUR ? 689 : 671);
            playerSays(action == NIGHT_RAID ? 680 : action == NIGHT_RUMOUR ? 690 : 672);
        } else {
            if (action != NIGHT_RAID) P().SetTextSlot(0, who);
            commanderSays(action == NIGHT_RAID ? 681 : action == NIGHT_RUMOUR ? 691 : 673);
            playerSays(action == NIGHT_RAID ? 682 : 674);
        }
    }
    P().SpeakerClose();
    // Only the unit changes; the action stays the commander's choice.
    if (accepted) NightSetUnit(side, mine);
}

void FieldResolveNight() {
    const uint32_t own = BattlePlayerSide(), other = BattleOtherSide(own);
    const uint32_t p = NightGetAction(own), e = NightGetAction(other);
    if (!Resolve(p, e, NightGetUnit(own), NightGetUnit(other))) return;
    // The melee of two raids has made this check already; the other outcomes get it here, after
    // all their losses are in.
    BattleCheckEnd();
    P().RefreshPanel();
    for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u) P().RefreshUnitSprites(u);
}

void NightMarchUnit(uint32_t unit, BattleCell from, BattleCell to, uint32_t frames) {
    if (!BattleUnitValid(unit)) return;
    // The unit is put on the start cell whatever its record said, so callers may begin a march
    // anywhere. If both cells are equal it is shown there and takes no step.
    BattleUnitSetCell(unit, from);
    BattleShowUnitSprites(unit, 1, 0);
    for (BattleCell at = from; !(at == to);) {
        // Each step moves by at most one cell on both axes, so a march goes diagonally until one
        // coordinate matches. From (0, 0) to (2, 3) it passes (1, 1) and (2, 2). On diagonal steps
        // the unit faces up or down.
        const int dx = (to.x > at.x) - (to.x < at.x), dy = (to.y > at.y) - (to.y < at.y);
        const BattleCell next = BattleCellAt(at.x + dx, at.y + dy);
        BattleUnitSetFacing(unit, dy < 0 ? 0 : dy > 0 ? 2 : dx > 0 ? 1 : 3);
        BattleUnitSetCell(unit, next);
        P().AnimStep(unit, at, next, frames);
        at = next;
    }
    // A unit that reaches its own camp disappears from the map until it marches again.
    if (to == CampOf(BattleUnitSide(unit))) {
        BattleShowUnitSprites(unit, 0, 0);
        P().RepaintScene();
    }
}

// Applies the losses at once and returns the number of the narration. With a unit b the two fight;
// with BATTLE_NO_ID raider a strikes the whole camp of the other side.
uint32_t NightRaidClash(uint32_t a, uint32_t b) {
    const uint32_t ownSide = BattlePlayerSide();
    const bool raiderOwn = BattleUnitSide(a) == ownSide;
    const uint32_t kfA = Craft(a) + Fitness(a);
    if (b != BATTLE_NO_ID) {
        // Craft and Fitness add up to at most 200 and act as a percentage of the soldiers. 2500
        // soldiers at 144 give the root of 3600, so b loses 60; the floor is 10.
        uint32_t v = std::max(10u, IntSqrt(BattleUnitGetSoldiers(a) * kfA / 100));
        // The defender's soldiers count half as much again: 2400 at 100 percent become 3600, which
        // also gives 60.
        uint32_t w = IntSqrt((Craft(b) + Fitness(b)) * (BattleUnitGetSoldiers(b) * 150 / 100) / 100);
        // Keeps the full value, because v may be reduced before w is compared with it. The weaker
        // blow is cut to 75 to 80 percent, and a tie cuts both: 60 against 60 become 45 to 48
        // each.
        const uint32_t v1 = v;
        if (v <= w) v = v * (75 + Random(6)) / 100;
        LoseSoldiers(b, v);
        // One to three points, but no more than a tenth of the morale: at morale 15 the loss is 1.
        LoseMorale(b, std::min<uint32_t>(1 + Random(3), std::max(1u, BattleUnitGetMorale(b) * 10 / 100)));
        uint32_t units[BATTLE_UNIT_COUNT];
        const uint32_t n = BattleListActiveUnits(BattleUnitSide(b), units);
        // The alarm tires every active unit of the defending side, not just b.
        for (uint32_t i = 0; i < n; ++i) GainFatigue(units[i], 2 + Random(3));
        if (w <= v1) w = w * (75 + Random(6)) / 100;
        LoseSoldiers(a, w);
        LoseMorale(a, 4 + Random(3));
        GainFatigue(a, 7 + Random(4));
        if (raiderOwn) return 715;
        const bool mine = BattleUnitIsPlayers(b) != 0;
        // The raider is from the other side here, so b is the player's side's unit, and that
        // side's own action picks the wording: on guard or met on the way.
        if (NightGetAction(ownSide) == NIGHT_GUARD) return mine ? 716 : 717;
        return mine ? 718 : 719;
    }
    const uint32_t o = BattleOtherSide(BattleUnitSide(a));
    uint32_t units[BATTLE_UNIT_COUNT];
    const uint32_t n = BattleListActiveUnits(o, units);
    // High fatigue and low morale make a sleeping camp easier to hurt: averages 60 and 65 give
    // 144. The sum is signed and is clamped to 0 before it multiplies the soldiers.
    const int32_t mood = int32_t(BattleAverageActiveUnits(o, BattleUnitGetFatigue)) -
                         int32_t(BattleAverageActiveUnits(o, BattleUnitGetMorale)) + 149;
    // 10000 soldiers at 144 percent give a root of 120; a raider with 150 turns that into 180 lost
    // soldiers.
    uint32_t r = std::max(10u, IntSqrt(ActiveSoldiers(o) * uint32_t(std::max(0, mood)) / 100) * kfA / 100);
    // Caps the damage just under 500, with a draw so that big raids do not all end on the same
    // number.
    if (r > 499) r = 490 + Random(10);
    // A camp without anyone in it loses nothing.
    for (uint32_t i = 0; i < n; ++i) {
        // The damage is shared evenly: 180 among five units is 36 each, and the remainder is
        // dropped. With no active unit the loop does not run, so there is no division by zero.
        LoseSoldiers(units[i], r / n);
        // 180 allows up to 7 points, but morale 60 limits the loss to 6. Damage below 25 costs no
        // morale.
        LoseMorale(units[i], std::min(r / 25, std::max(1u, BattleUnitGetMorale(units[i]) * 10 / 100)));
        GainFatigue(units[i], 4 + Random(3));
    }
    const uint32_t byRaid = std::max(1u, r * (2 + Random(2)) / 100);
    const uint32_t bySize = std::max(1u, BattleUnitGetSoldiers(a) * (2 + Random(2)) / 100);
    // The raider pays the smaller of 2 or 3 percent of the damage and the same of its own size:
    // 180 damage costs 3 or 5 soldiers, where 2500 men would have cost at least 50.
    LoseSoldiers(a, std::min(byRaid, bySize));
    GainMorale(a, 2 + Random(4));
    GainFatigue(a, 5 + Random(3));
    // Changes only the narration, not the losses.
    const bool heavy = r >= 100u + Random(21);
    if (raiderOwn) return heavy ? 711 : 712;
    return heavy ? 713 : 714;
}

void RumourLowerMorale(uint32_t unit) {
    const uint32_t g = BattleUnitGetGeneral(unit);
    const uint32_t c = ValidOfficer(g) ? OfficerGetEloquenceSkill(g) + OfficerGetNinjutsuSkill(g) + 1 : 1;
    // Eloquence 2 and ninjutsu 3 make c = 6, so the loss is 3 to 8. Without a general c is 1 and
    // the loss is 1. One value is drawn for all units, and LoseMorale stops at 1.
    const uint32_t d = std::max(1u, Random(c) + c / 2);
    uint32_t units[BATTLE_UNIT_COUNT];
    const uint32_t n = BattleListActiveUnits(BattleOtherSide(BattleUnitSide(unit)), units);
    for (uint32_t i = 0; i < n; ++i) LoseMorale(units[i], d);
}
