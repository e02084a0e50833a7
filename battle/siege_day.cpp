/*
 * Runs a siege through its mornings, the first day's policy choice, the daytime pass and the
 * night. A policy is stored for a side and turned at once into orders and targets for its active
 * units. Daytime and night both run the command phase, then fill BattleTurnOrder, hand out moves
 * and let the units act in that order. The garrison chooses before the besiegers, whose menu and
 * AI depend on what it did. Losses can decide the battle midway, so the day parts test for that
 * between steps and stop early.
 */
#include "battle/siege_day.h"

#include <algorithm>
#include <iterator>

#include "battle/battle_end_checks.h"
#include "battle/battle_formulas.h"
#include "battle/battle_grid.h"
#include "battle/battle_map.h"
#include "battle/battle_presenter.h"
#include "battle/battle_records.h"
#include "battle/battle_system_menu.h"
#include "battle/siege_commands.h"
#include "battle/siege_orders.h"
#include "battle/unit_actions.h"
#include "battle/unit_orders.h"
#include "engine/helpers.h"
#include "engine/random.h"
#include "world/game_state.h"
#include "world/officer.h"
#include "world/player_state.h"

namespace {

// Messages of the battle section.
constexpr uint32_t kGarrisonPrompt = 1001;    // + strength band + rice band
constexpr uint32_t kGarrisonAsk = 1013;       // + full-list row
constexpr uint32_t kGarrisonAnnounce = 1018;  // 7, 8, 6, 10 in this order
constexpr uint32_t kBesiegerPrompt = 1031;
constexpr uint32_t kBesiegerAsk = 1032;      // + full-list row
constexpr uint32_t kBesiegerConfirm = 1035;  // + row
constexpr uint32_t kFloodReadyPlayer = 1038, kFloodReadyGeneral = 1039;
constexpr uint32_t kKeepPrompt = 1040;
constexpr uint32_t kKeepAsk = 1041;  // + full-list row
constexpr uint32_t kKeepAssault = 1045, kKeepEncircle = 1046, kKeepFlood = 1048;
constexpr uint32_t kAnnounceAssault = 1049, kAnnounceFieldAfterWithdraw = 1050, kAnnounceField = 1051;
constexpr uint32_t kAnnounceEncircle = 1052;
constexpr uint32_t kWaterRisen = 1352, kFloodedGarrison = 1353, kFloodedBesiegers = 1354;
constexpr uint32_t kEncircledGarrison = 1357, kEncircledStrong = 1358, kEncircledWeak = 1359;

constexpr uint32_t kPlayer = 0;
// The garrison's first unit: side 0 has the numbers below BATTLE_SIDE_UNITS, side 1 those from
// there on.
constexpr uint32_t kGarrisonCommandUnit = BATTLE_SIDE_UNITS;
// The water rises in stages 3 and 4 only; reaching 5 ends the rise.
constexpr uint32_t kFloodStart = 3, kFlooded = 5;
constexpr uint32_t kFullProgress = 100;
constexpr uint32_t kSoldiersPerRice = 200;

constexpr const char* kGarrisonMenu[] = {"在城外迎击", "在城外加强防守", "守城迎击", "撤退", "观察战况"};
// Indexed by full-list row. The watch row needs no entry because ChooseRow never returns it.
constexpr uint32_t kGarrisonPolicies[] = {SIEGE_POLICY_SALLY, SIEGE_POLICY_HOLD_OUTWORKS, SIEGE_POLICY_HOLD_CASTLE,
                                          SIEGE_POLICY_WITHDRAW};
constexpr const char* kBesiegerMenu[] = {"进行城外战", "重点攻击城", "撤退", "观察战况"};
constexpr const char* kKeepMenu[] = {"全力攻城", "包围，进行持久战", "进行水攻", "观察战况"};
constexpr uint32_t kWatchRow = 3, kGarrisonWatchRow = 4, kWithdrawRow = 3;

BattlePresenter& P() { return BattleGetPresenter(); }

// True unless the draw is 0, so a larger n makes success likelier, the reverse of OneIn.
bool Hits(uint32_t n) { return Random(n) != 0; }
bool OneIn(uint32_t n) { return Random(n) == 0; }

void Speak(uint32_t person, uint32_t message) {
    if (OfficerIdValid(person)) BattlePresentSpeech(person, message, 1);
}

// The menu rows that are offered, as their numbers in the full list.
struct MenuRows {
    // Five entries fit the longest list, the garrison's menu. Add relies on this, so a longer menu
    // needs larger arrays.
    const char* labels[5] = {};
    uint32_t rows[5] = {};
    uint32_t count = 0;

    // Label and row share one index because count grows only after both are stored. With the
    // garrison's withdrawal left out, position 3 holds row 4.
    void Add(const char* label, uint32_t row) { labels[count] = label, rows[count++] = row; }
};

// The side's framed, uncancellable menu at the centre after a narrated
// prompt, until a row other than watchRow (the situation menu) is confirmed:
// its number in the full list.
uint32_t ChooseRow(uint32_t side, uint32_t prompt, const MenuRows& menu, uint32_t watchRow, uint32_t askBase) {
    for (;;) {
        P().NarrationOpen();
        P().NarrationSay(prompt);
        const int pick = P().PopupMenu(-1, -1, menu.count, menu.labels, 1, 0, 0);
        // The pick is a position among the offered entries and must be translated to its full-list
        // row. A pick outside the menu counts as the first entry.
        const uint32_t row = menu.rows[pick >= 0 && uint32_t(pick) < menu.count ? pick : 0];
        if (row == watchRow) {
            SiegeSituationMenu(side);
            continue;
        }
        // The questions are numbered by full-list row, so leaving out an entry does not shift
        // them: garrison row 2 asks 1013 + 2 = 1015.
        P().NarrationSay(askBase + row);
        if (P().AskYesNo(1) != 0) {
            P().NarrationClose();
            return row;
        }
    }
}

// The multiplier for the square root of a unit's soldiers in SiegeDesertion; 0 means nobody
// leaves. Morale of 9 or less starts desertion, but a garrison without rice already loses men at
// 29 or less. Fatigue of 90 and up raises the factor on both sides.
uint32_t DesertionFactor(uint32_t side, uint32_t rice, uint32_t unit) {
    const bool tired = BattleUnitGetFatigue(unit) >= 90;
    const uint32_t threshold = side == 1 && rice == 0 ? 29 : 9;
    if (BattleUnitGetMorale(unit) > threshold) return 0;
    if (side == 0) return rice > 0 ? (tired ? 6 : 4) : (tired ? 8 : 6);
    // Indexed by no rice, tired, and the encirclement state capped at 2. A tired garrison unit
    // without rice in state 2 or higher gets 16.
    static constexpr uint32_t kGarrison[2][2][3] = {{{1, 2, 4}, {2, 4, 6}}, {{6, 10, 12}, {8, 12, 16}}};
    return kGarrison[rice == 0][tired][std::min<uint32_t>(SiegeEncirclementState(), 2)];
}

// Progress gained in one morning. Weather 2 and 3 give the largest rise, weather 1 a middle one.
// The least possible rise is 8, in stage 4, and at that pace going from 1 to 100 takes 13
// mornings.
uint32_t WaterRise(uint32_t stage, uint32_t weather) {
    const bool wet = weather == 2 || weather == 3;
    if (stage == kFloodStart) return weather == 1 ? 15 + Random(6) : wet ? 20 + Random(6) : 10 + Random(3);
    return weather == 1 ? 13 + Random(5) : wet ? 25 + Random(6) : 8 + Random(5);
}

void AnnounceStage(uint32_t stage) {
    if (stage == kFloodStart + 1) Speak(BattleSideCommander(0), kWaterRisen);
    if (stage == kFlooded) {
        Speak(BattleSideCommander(1), kFloodedGarrison);
        Speak(BattleSideCommander(0), kFloodedBesiegers);
    }
}

// A besieger that may no longer stand on its cell: the first enterable
// neighbour, else the first enterable siege post, else off the field.
void RedeployBesieger(uint32_t unit) {
    const BattleCell at = BattleUnitGetCell(unit);
    for (uint32_t f = 0; f < BATTLE_NO_FACING; ++f) {
        const BattleCell c = BattleStepCell(at, f);
        if (BattleCellValid(c) && BattleUnitCanEnter(unit, c)) {
            BattleUnitSetCell(unit, c);
            // The unit ends up facing the way it stepped.
            BattleUnitSetFacing(unit, f);
            return;
        }
    }
    for (uint32_t i = 0; i < BATTLE_POINTS; ++i) {
        const BattleCell c = BattleMapSiegePostPoint(i);
        if (BattleCellValid(c) && BattleUnitCanEnter(unit, c)) {
            BattleUnitSetCell(unit, c);
            BattleUnitSetFacing(unit, BattleMapSiegePostFacing(i));
            return;
        }
    }
    // Withdrawn, not wiped out: the soldiers are left as they were.
    BattleUnitSetStatus(unit, UNIT_WITHDRAWN);
}

void SetOrder(uint32_t unit, uint32_t order, BattleCell target) {
    BattleUnitSetOrder(unit, order);
    BattleUnitSetTarget(unit, target);
}

uint32_t CapableOfFlood(uint32_t officer) {
    return OfficerIdValid(officer) && OfficerGetSchemingSkill(officer) >= 2 &&
           OfficerGetFortificationSkill(officer) >= 1 && OfficerGetDevelopmentSkill(officer) >= 1;
}

void ApplyGarrisonRow(uint32_t row) {
    const uint32_t policy = kGarrisonPolicies[row];
    const bool keyed = policy == SIEGE_POLICY_SALLY || policy == SIEGE_POLICY_HOLD_OUTWORKS;
    SiegeApplyDefenderPolicy(policy, keyed ? kGarrisonCommandUnit : BATTLE_NO_ID, 1);
}

// Reads the policy back from the side, so it serves the menu and the AI alike. A policy outside
// the four garrison codes is passed over in silence.
void AnnounceGarrisonPolicy() {
    uint32_t message = 0;
    switch (BattleSideGetPolicy(1)) {
    case SIEGE_POLICY_SALLY:
        message = kGarrisonAnnounce;
        break;
    case SIEGE_POLICY_HOLD_OUTWORKS:
        message = kGarrisonAnnounce + 1;
        break;
    case SIEGE_POLICY_HOLD_CASTLE:
        message = kGarrisonAnnounce + 2;
        break;
    case SIEGE_POLICY_WITHDRAW:
        message = kGarrisonAnnounce + 3;
        break;
    default:
        return;
    }
    Speak(BattleSideCommander(1), message);
}

// The garrison's policy matters only for a field fight, where a garrison that is leaving calls for
// a different line.
void AnnounceBesiegerPolicy(uint32_t garrisonPolicy, bool allAtKeep) {
    uint32_t message = 0;
    switch (BattleSideGetPolicy(0)) {
    case SIEGE_POLICY_ASSAULT:
        message = allAtKeep ? kKeepAssault : kAnnounceAssault;
        break;
    case SIEGE_POLICY_ENCIRCLE:
        message = kAnnounceEncircle;
        break;
    case SIEGE_POLICY_FIELD_FIGHT:
        message = garrisonPolicy == SIEGE_POLICY_WITHDRAW ? kAnnounceFieldAfterWithdraw : kAnnounceField;
        break;
    default:
        return;
    }
    Speak(BattleSideCommander(0), message);
}

// The command phase of both sides and a panel refresh; false when the
// battle was decided.
bool CommandPhases() {
    SiegeCommandPhase();
    P().RefreshPanel();
    return !BattleIsDecided();
}

void UnitsAct() {
    // The order of steps matters: SiegeRunUnitTurns walks the list filled here, and the moves must
    // be set before the first unit acts. Both are renewed for each daytime pass and each night.
    SiegeTurnOrder();
    for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u)
        if (BattleUnitIsActive(u)) BattleUnitSetMoves(u, UnitMoveAllowance(u));
    SiegeRunUnitTurns();
    BattleCheckEnd();
}

}  // namespace

void SiegeMorning() {
    if (BattleIsDecided() || !BattleIsSiege()) return;
    SiegeDesertion();
    // Desertion can wipe out units and so end the battle; the water must not rise after that.
    if (BattleIsDecided()) return;
    if (SiegeRisingWater()) AnnounceStage(BattleMapGetStage());
}

void SiegeDesertion() {
    for (uint32_t side = 0; side < BATTLE_SIDE_COUNT; ++side) {
        const uint32_t rice = BattleSideGetRice(side);
        uint32_t first = 0, last = 0;
        BattleSideUnitRange(side, &first, &last);
        for (uint32_t u = first; u <= last; ++u) {
            if (!BattleUnitIsActive(u)) continue;
            const uint32_t n = BattleUnitGetSoldiers(u);
            // A unit of 2,500 with factor 16 loses 50 * 16 = 800. Small units can lose more than
            // they have: 100 soldiers would lose 160, so the result is held at 0 and the unit
            // counts as wiped out.
            const uint32_t loss = IntSqrt(n) * DesertionFactor(side, rice, u);
            BattleUnitSetSoldiers(u, n > loss ? n - loss : 0);
            if (BattleUnitGetSoldiers(u) == 0) {
                BattleUnitSetStatus(u, UNIT_WIPED_OUT);
                ReportUnitStatus(u);
            }
            // Checked after each unit, so once the battle is decided the units still to come lose
            // nobody. The besiegers are handled first.
            BattleCheckEnd();
            if (BattleIsDecided()) return;
        }
    }
}

uint32_t SiegeRisingWater() {
    const uint32_t stage = BattleMapGetStage();
    if (stage != kFloodStart && stage != kFloodStart + 1) return 0;
    // Below 100 the progress is kept for the next morning; at 100 the stage goes up by one and
    // SiegeAdvanceStage restarts the count at 1, dropping the excess.
    if (BattleAddSiegeProgress(WaterRise(stage, GameStateGetWeather())) < kFullProgress) return 0;
    SiegeAdvanceStage(stage + 1);
    return 1;
}

void SiegeAdvanceStage(uint32_t stage) {
    // The new stage is set and its map record loaded before the units are tested, so that their
    // cells are judged by the new map. The scene is rebuilt last, when everyone has been moved.
    BattleMapSetStage(stage);
    BattleSetSiegeProgress(1);
    BattleLoadMapRecord();
    P().ReloadMapGraphics();
    for (uint32_t u = 0; u < BATTLE_SIDE_UNITS; ++u)
        if (BattleUnitIsActive(u) && !BattleUnitCanEnter(u, BattleUnitGetCell(u))) RedeployBesieger(u);
    // A garrison unit that has lost its cell goes straight to the keep, without the search for a
    // neighbour that a besieger gets.
    for (uint32_t u = BATTLE_SIDE_UNITS; u < BATTLE_UNIT_COUNT; ++u)
        if (BattleUnitIsActive(u) && !BattleUnitCanEnter(u, BattleUnitGetCell(u)))
            BattleUnitSetCell(u, BattleKeepCell());
    P().RebuildScene();
    P().ShowStagePalette();
}

uint32_t SiegeRiceClass() {
    // One unit of rice feeds 200 soldiers a day here. At least 1 is needed, since a garrison below
    // 200 would otherwise make the division below fail.
    const uint32_t need = std::max<uint32_t>(1, BattleSumActiveUnits(1, BattleUnitGetSoldiers) / kSoldiersPerRice);
    const int32_t left = int32_t(BattleGetDayLimit()) - int32_t(BattleGetDay());
    // Days the rice lasts minus days left, signed because it is often negative. With 4,000
    // soldiers the need is 20, so 500 rice lasts 25 days; with 20 days left d is 5, which is class
    // 2.
    const int32_t d = int32_t(BattleSideGetRice(1) / need) - left;
    if (d < -30) return 5;
    if (d < -10) return 4;
    if (d < 0) return 3;
    if (d < 15) return 2;
    return 1;
}

uint32_t SiegeShouldWithdraw(uint32_t side) {
    if (!BattleSideValid(side) || !BattleSideCanWithdraw(side)) return 0;
    const uint32_t f = BattleForceClass(), c = SiegeRiceClass();
    // The besiegers' answer uses no random draw: force class 1, rice class 1 or 2 for the
    // garrison, and a stage before the flood.
    if (side == 0) return f == 1 && c < 3 && BattleMapGetStage() < kFloodStart ? 1 : 0;
    // In a flooded castle the garrison may leave only when all of it is at the keep. After that it
    // needs force class 4 or 5 and rice class 4 or 5, and then still has to win a draw.
    if (SiegeEncirclementIs(SIEGE_FLOODED) && !BattleDefendersAllAtKeep()) return 0;
    if (f == 4) return c >= 4 && OneIn(5) ? 1 : 0;
    if (f == 5) return c >= 4 && Hits(3) ? 1 : 0;
    return 0;
}

void SiegeApplyDefenderPolicy(uint32_t policy, uint32_t keyUnit, uint32_t placeUnits) {
    BattleSideSetPolicy(1, policy);
    uint32_t units[BATTLE_SIDE_UNITS];
    const uint32_t n = BattleListActiveUnits(1, units);
    const bool flooding = BattleMapGetStage() >= kFloodStart;
    const BattleCell keep = BattleKeepCell();
    // Counts only units sent to a post, so those kept in the keep leave no gap. With units 5 to 7
    // active and 5 as keyUnit, 6 takes post 0 and 7 takes post 1.
    uint32_t post = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t u = units[i];
        // From stage 3 on, whoever is already at the keep stays there and keyUnit no longer
        // matters; before that keyUnit alone decides.
        const bool onKeep = flooding && BattleUnitAtKeep(u);
        switch (policy) {
        case SIEGE_POLICY_HOLD_CASTLE:
            SetOrder(u, UNIT_ORDER_HOLD_POST, keep);
            break;
        case SIEGE_POLICY_SALLY:
            if (flooding ? onKeep : u == keyUnit) {
                SetOrder(u, UNIT_ORDER_HOLD_POST, keep);
                break;
            }
            SetOrder(u, UNIT_ORDER_SALLY, BATTLE_NO_CELL);
            if (!flooding && placeUnits) {
                const uint32_t p = post++;
                // An absent post leaves the unit where it stands.
                if (BattleCellValid(BattleMapDefenderPoint(p))) {
                    BattleUnitSetCell(u, BattleMapDefenderPoint(p));
                    BattleUnitSetFacing(u, BattleMapDefenderFacing(p));
                }
            }
            break;
        case SIEGE_POLICY_HOLD_OUTWORKS:
            if (flooding ? onKeep : u == keyUnit) {
                SetOrder(u, UNIT_ORDER_HOLD_POST, keep);
            } else if (flooding) {
                // During the flood the siege posts replace the defender points, and units get them
                // as targets only; placeUnits has no effect.
                SetOrder(u, UNIT_ORDER_HOLD_POST, BattleMapSiegePostPoint(post++));
            } else {
                const uint32_t p = post++;
                const BattleCell cell = BattleMapDefenderPoint(p);
                if (!BattleCellValid(cell)) {
                    // Without a valid post the unit is told to hold with no target and is not
                    // moved. The post number is used up all the same.
                    SetOrder(u, UNIT_ORDER_HOLD_POST, BATTLE_NO_CELL);
                    break;
                }
                SetOrder(u, UNIT_ORDER_HOLD_POST, cell);
                if (placeUnits) {
                    BattleUnitSetCell(u, cell);
                    BattleUnitSetFacing(u, BattleMapDefenderFacing(p));
                }
            }
            break;
        case SIEGE_POLICY_WITHDRAW:
            SetOrder(u, UNIT_ORDER_LEAVE_FIELD, BATTLE_NO_CELL);
            break;
        default:
            return;
        }
    }
}

void SiegeApplyAttackerPolicy(uint32_t policy, uint32_t keyUnit) {
    BattleSideSetPolicy(0, policy);
    uint32_t units[BATTLE_SIDE_UNITS];
    const uint32_t n = BattleListActiveUnits(0, units);
    // The flag records the payment, so choosing the same policy again costs nothing, even if the
    // number of units has changed since.
    auto payOnce = [](uint32_t flag, uint32_t cost) {
        if (BattleHasFlags(flag)) return;
        BattleSideSpendFunds(0, cost);
        BattleSetFlagBits(flag, 1);
        P().RefreshPanel();
    };
    // Units other than keyUnit take the points 0, 1, 2 ...; keyUnit the last.
    auto toPoints = [&](uint32_t order, BattleCell (*point)(uint32_t)) {
        uint32_t next = 0;
        // With units 0, 1 and 2 and keyUnit 0, unit 1 gets point 0, unit 2 point 1 and unit 0
        // point 2. If keyUnit is not among the active units, they take the points in list order.
        for (uint32_t i = 0; i < n; ++i) SetOrder(units[i], order, point(units[i] == keyUnit ? n - 1 : next++));
    };
    auto everyUnit = [&](uint32_t order) {
        for (uint32_t i = 0; i < n; ++i) SetOrder(units[i], order, BATTLE_NO_CELL);
    };
    switch (policy) {
    case SIEGE_POLICY_FLOOD:
        payOnce(BATTLE_FLAG_FLOOD_WORKS, SIEGE_FLOOD_WORKS_COST);
        toPoints(UNIT_ORDER_FLOOD_WORKS, BattleMapFloodPoint);
        break;
    case SIEGE_POLICY_ASSAULT:
        everyUnit(UNIT_ORDER_ASSAULT);
        // Must come after the policy is stored, which SiegeAssignPosts reads back, and after
        // everyUnit, which clears the targets. keyUnit plays no part here; SiegeAssignPosts has
        // its own order.
        SiegeAssignPosts();
        break;
    case SIEGE_POLICY_ENCIRCLE:
        everyUnit(UNIT_ORDER_ENCIRCLE);
        SiegeAssignPosts();
        break;
    case SIEGE_POLICY_WATCHTOWER:
        payOnce(BATTLE_FLAG_WATCHTOWER, SIEGE_WATCHTOWER_COST_PER_UNIT * n);
        toPoints(UNIT_ORDER_BUILD_TOWER, BattleMapSiegePostPoint);
        break;
    case SIEGE_POLICY_FIELD_FIGHT:
        everyUnit(UNIT_ORDER_SALLY);
        break;
    case SIEGE_POLICY_WITHDRAW:
        everyUnit(UNIT_ORDER_LEAVE_FIELD);
        break;
    default:
        break;
    }
}

void SiegeAssignPosts() {
    const uint32_t policy = BattleSideGetPolicy(0);
    if (policy != SIEGE_POLICY_ASSAULT && policy != SIEGE_POLICY_ENCIRCLE) return;
    // Unit 0 comes last, so the others choose their posts before it.
    static constexpr uint32_t kOrder[BATTLE_SIDE_UNITS] = {1, 2, 3, 4, 0};
    uint32_t units[BATTLE_SIDE_UNITS], n = 0;
    for (uint32_t u : kOrder)
        if (BattleUnitIsActive(u)) {
            units[n++] = u;
            BattleUnitSetTarget(u, BATTLE_NO_CELL);
        }
    // Working copy of the posts; a taken one is blanked, so that no two units are given the same
    // cell from this list.
    BattleCell free[BATTLE_POINTS];
    for (uint32_t i = 0; i < BATTLE_POINTS; ++i) free[i] = BattleMapSiegePostPoint(i);
    auto strike = [&free](BattleCell c) {
        for (BattleCell& f : free)
            if (f == c) {
                f = BATTLE_NO_CELL;
                return;
            }
    };
    if (n > 1)
        for (uint32_t i = 0; i + 1 < n; ++i) {
            const BattleCell at = BattleUnitGetCell(units[i]);
            for (uint32_t p = 0; p < BATTLE_POINTS; ++p)
                if (BattleCellValid(BattleMapEnclosePoint(p)) && BattleMapEnclosePoint(p) == at) {
                    BattleUnitSetTarget(units[i], at);
                    strike(at);
                    break;
                }
        }
    // The second pass gives each unit still without a target the first free post. When the posts
    // run out, the remaining units keep BATTLE_NO_CELL.
    for (uint32_t i = 0; i < n; ++i) {
        if (BattleCellValid(BattleUnitGetTarget(units[i]))) continue;
        for (BattleCell& f : free)
            if (BattleCellValid(f)) {
                BattleUnitSetTarget(units[i], f);
                f = BATTLE_NO_CELL;
                break;
            }
    }
}

void SiegeFirstDayPolicies() {
    BattlePollSystemKeys();
    if (BattleIsDecided()) return;
    // Both policies are cleared first, so that neither side's choice starts from an old one.
    BattleSideSetPolicy(0, SIEGE_POLICY_NONE);
    BattleSideSetPolicy(1, SIEGE_POLICY_NONE);
    // Role 0 gets the menu, other roles the AI. The garrison has to go first: the besiegers' AI
    // reads its policy, and both their menu and AI ask whether it is all at the keep.
    if (BattlePlayerRole(1) == 0)
        SiegeGarrisonMenu();
    else
        SiegeGarrisonAi();
    if (BattlePlayerRole(1) != 2) AnnounceGarrisonPolicy();
    // The garrison's policy may have moved units to their posts, which must show before the
    // besiegers choose.
    P().RebuildScene();
    if (BattlePlayerRole(0) == 0)
        SiegeBesiegerMenu();
    else
        SiegeBesiegerAi();
    P().RefreshPanel();
}

void SiegeGarrisonMenu() {
    const uint32_t f = BattleForceClass(), c = SiegeRiceClass();
    // Each band covers three messages, one for each rice level. Force class 4 with rice class 3
    // gives 1001 + 3 + 1 = 1005; the twelve prompts end at 1012, just before the questions.
    const uint32_t band = f == 5 ? 0 : f == 4 ? 3 : f == 1 ? 9 : 6;
    const uint32_t rice = c >= 4 ? 0 : c == 3 ? 1 : 2;
    MenuRows menu;
    for (uint32_t row = 0; row < std::size(kGarrisonMenu); ++row)
        if (row != kWithdrawRow || BattleSideCanWithdraw(1)) menu.Add(kGarrisonMenu[row], row);
    ApplyGarrisonRow(ChooseRow(1, kGarrisonPrompt + band + rice, menu, kGarrisonWatchRow, kGarrisonAsk));
}

void SiegeGarrisonAi() {
    const uint32_t f = BattleForceClass(), c = SiegeRiceClass();
    auto sallyOrHold = [] { return Hits(3) ? SIEGE_POLICY_SALLY : SIEGE_POLICY_HOLD_OUTWORKS; };
    // Holding the castle is the fallback, and so what force classes 4 and 5 get when they do not
    // withdraw.
    uint32_t policy = SIEGE_POLICY_HOLD_CASTLE;
    if (SiegeShouldWithdraw(1)) {
        policy = SIEGE_POLICY_WITHDRAW;
    } else if (f == 1) {
        policy = sallyOrHold();
    } else if (f == 2) {
        // The draw for the castle is made only with rice class 1 or 2; with scarcer rice force
        // class 2 always fights outside.
        policy = c < 3 && OneIn(5) ? uint32_t(SIEGE_POLICY_HOLD_CASTLE) : sallyOrHold();
    } else if (f == 3) {
        if (c >= 3)
            policy = SIEGE_POLICY_HOLD_OUTWORKS;
        else if (OneIn(4))
            policy = SIEGE_POLICY_HOLD_CASTLE;
        else
            policy = Hits(3) ? SIEGE_POLICY_HOLD_OUTWORKS : SIEGE_POLICY_SALLY;
    }
    const bool keyed = policy == SIEGE_POLICY_SALLY || policy == SIEGE_POLICY_HOLD_OUTWORKS;
    SiegeApplyDefenderPolicy(policy, keyed ? kGarrisonCommandUnit : BATTLE_NO_ID, 1);
}

void SiegeBesiegerMenu() {
    MenuRows menu;
    if (!BattleDefendersAllAtKeep()) {
        for (uint32_t row = 0; row < std::size(kBesiegerMenu); ++row)
            if (row != 2 || BattleSideCanWithdraw(0)) menu.Add(kBesiegerMenu[row], row);
        const uint32_t row = ChooseRow(0, kBesiegerPrompt, menu, kWatchRow, kBesiegerAsk);
        // Indexed by full-list row, so a hidden withdrawal does not shift the others. The
        // confirmation below follows the same numbering: row 2 speaks 1035 + 2 = 1037.
        static constexpr uint32_t kPolicies[] = {SIEGE_POLICY_FIELD_FIGHT, SIEGE_POLICY_ASSAULT, SIEGE_POLICY_WITHDRAW};
        SiegeApplyAttackerPolicy(kPolicies[row], row == 1 ? 0 : BATTLE_NO_ID);
        Speak(kPlayer, kBesiegerConfirm + row);
        return;
    }
    uint32_t general = BATTLE_NO_ID;
    // The keep menu offers the flood only with a general able to direct it, who speaks up before
    // the menu opens.
    const bool flood = SiegeFloodGeneral(&general) && OfficerIdValid(general);
    if (flood) Speak(general, general == kPlayer ? kFloodReadyPlayer : kFloodReadyGeneral);
    menu.Add(kKeepMenu[0], 0);
    if (SiegeCanEncircle()) menu.Add(kKeepMenu[1], 1);
    if (flood) menu.Add(kKeepMenu[2], 2);
    menu.Add(kKeepMenu[3], kWatchRow);
    switch (ChooseRow(0, kKeepPrompt, menu, kWatchRow, kKeepAsk)) {
    case 0:
        SiegeApplyAttackerPolicy(SIEGE_POLICY_ASSAULT, 0);
        Speak(kPlayer, kKeepAssault);
        break;
    case 1:
        SiegeApplyAttackerPolicy(SIEGE_POLICY_ENCIRCLE, 0);
        Speak(kPlayer, kKeepEncircle);
        break;
    default:
        // Only row 2 gets here, and it is offered only when flood is true, so general is valid. As
        // keyUnit, the general's unit takes the last flood point.
        SiegeApplyAttackerPolicy(SIEGE_POLICY_FLOOD, BattleUnitOfGeneral(general));
        Speak(kPlayer, kKeepFlood);
        break;
    }
}

void SiegeBesiegerAi() {
    const uint32_t p = BattleSideGetPolicy(1), f = BattleForceClass();
    const bool allAtKeep = BattleDefendersAllAtKeep() != 0;
    if (allAtKeep)
        SiegeApplyAttackerPolicy(SIEGE_POLICY_ENCIRCLE, 0);
    else if (p == SIEGE_POLICY_SALLY && f >= 4)
        SiegeApplyAttackerPolicy(SIEGE_POLICY_ASSAULT, BATTLE_NO_ID);
    else if (p == SIEGE_POLICY_SALLY && Hits(4))
        SiegeApplyAttackerPolicy(SIEGE_POLICY_FIELD_FIGHT, BATTLE_NO_ID);
    else if (p == SIEGE_POLICY_HOLD_OUTWORKS)
        SiegeApplyAttackerPolicy(SIEGE_POLICY_FIELD_FIGHT, BATTLE_NO_ID);
    else if (p == SIEGE_POLICY_WITHDRAW && Hits(2))
        SiegeApplyAttackerPolicy(SIEGE_POLICY_FIELD_FIGHT, BATTLE_NO_ID);
    else
        SiegeApplyAttackerPolicy(SIEGE_POLICY_ASSAULT, 0);
    if (BattlePlayerRole(0) == 1) AnnounceBesiegerPolicy(p, allAtKeep);
}

uint32_t SiegeFloodGeneral(uint32_t* general) {
    if (general) *general = BATTLE_NO_ID;
    // Works already paid for waive the need for funds.
    if (!BattleHasFlags(BATTLE_FLAG_FLOOD_WORKS) && BattleSideGetFunds(0) < SIEGE_FLOOD_WORKS_COST) return 0;
    if (!BattleHasFloodPoints()) return 0;
    uint32_t candidate = BattleSideCommander(0);
    // The aide is considered only when the commander is officer 0 and lacks the skills, and only
    // if he leads a unit in this battle. He must then pass the same skill test.
    if (candidate == kPlayer && !CapableOfFlood(candidate)) {
        const uint32_t aide = PlayerStateGetAide();
        if (OfficerIdValid(aide) && BattleUnitOfGeneral(aide) < BATTLE_UNIT_COUNT) candidate = aide;
    }
    if (!CapableOfFlood(candidate)) return 0;
    if (general) *general = candidate;
    return 1;
}

uint32_t SiegeCanEncircle() {
    uint32_t points = 0;
    // Invalid points add nothing: with four valid ones, four active besiegers are enough.
    for (uint32_t i = 0; i < BATTLE_POINTS; ++i) points += BattleCellValid(BattleMapEnclosePoint(i));
    return BattleListActiveUnits(0, nullptr) >= points ? 1 : 0;
}

void SiegeDaytime() {
    BattlePollSystemKeys();
    if (BattleIsDecided()) return;
    // Taken before the commands and turns, so that the news is given only on the pass that closes
    // the ring, not on every later one.
    const bool wasEncircled = SiegeEncirclementIs(SIEGE_ENCIRCLED) != 0;
    if (!CommandPhases()) return;
    // Follows the commands, which may have changed the policy, and comes before the turns, so that
    // units act on targets fitting where everyone now stands.
    SiegeAssignPosts();
    UnitsAct();
    if (BattleIsDecided() || wasEncircled || !SiegeEncirclementIs(SIEGE_ENCIRCLED)) return;
    if (BattlePlayerSide() == 1)
        BattlePresentNarration(kEncircledGarrison);
    else
        BattlePresentNarration(BattleForceClass() >= 3 ? kEncircledStrong : kEncircledWeak);
}

void SiegeNight() {
    BattlePollSystemKeys();
    if (BattleIsDecided()) return;
    if (!CommandPhases()) return;
    UnitsAct();
}

void SiegeTurnOrder() {
    // Slots left at BATTLE_NO_ID fail the range check in SiegeRunUnitTurns, so a short list needs
    // no separate length.
    std::fill(std::begin(BattleTurnOrder), std::end(BattleTurnOrder), uint8_t(BATTLE_NO_ID));
    uint32_t units[BATTLE_SIDE_COUNT][BATTLE_SIDE_UNITS], initiative[BATTLE_SIDE_COUNT][BATTLE_SIDE_UNITS];
    uint32_t count[BATTLE_SIDE_COUNT];
    for (uint32_t side = 0; side < BATTLE_SIDE_COUNT; ++side) {
        count[side] = BattleListActiveUnits(side, units[side]);
        for (uint32_t j = 0; j < count[side]; ++j) initiative[side][j] = UnitInitiative(units[side][j]);
    }
    uint32_t slot = 0;
    auto append = [&slot](uint32_t unit) { BattleTurnOrder[slot++] = uint8_t(unit); };
    // The j-th active units of the two sides are paired and drawn against each other. With three
    // against one, the first pair is drawn and the larger side's other two follow in list order.
    for (uint32_t j = 0; j < BATTLE_SIDE_UNITS; ++j) {
        const bool a0 = j < count[0], a1 = j < count[1];
        if (a0 && a1) {
            // The higher draw goes first, so greater initiative improves the chance without
            // guaranteeing it. A tie is broken by adding 1 to one of the two at random.
            uint32_t a = Random(initiative[0][j]), b = Random(initiative[1][j]);
            if (a == b) (Hits(2) ? a : b) += 1;
            const bool first0 = a > b;
            append(units[first0 ? 0 : 1][j]);
            append(units[first0 ? 1 : 0][j]);
        } else if (a0) {
            append(units[0][j]);
        } else if (a1) {
            append(units[1][j]);
        }
    }
}

void SiegeRunUnitTurns() {
    if (BattleIsDecided()) return;
    for (uint8_t u : BattleTurnOrder) {
        // Activity is tested again at the unit's slot, since an earlier turn in the same pass may
        // have put it out of action.
        if (u < BATTLE_UNIT_COUNT && BattleUnitIsActive(u)) SiegeUnitTurn(u);
        if (BattleIsDecided()) return;
        SiegeClearUnmannedTowers();
    }
}
