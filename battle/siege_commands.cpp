#include "battle/siege_commands.h"

#include <algorithm>
#include <iterator>

#include "battle/battle_end_checks.h"
#include "battle/battle_grid.h"
#include "battle/battle_map.h"
#include "battle/battle_presenter.h"
#include "battle/battle_records.h"
#include "battle/siege_ai.h"
#include "battle/siege_choices.h"
#include "battle/siege_day.h"
#include "battle/unit_orders.h"
#include "engine/helpers.h"
#include "engine/random.h"
#include "world/game_state.h"
#include "world/officer.h"
#include "world/player_state.h"

namespace {

constexpr uint32_t kPlayer = 0;
constexpr uint32_t kNoUnit = BATTLE_NO_ID;
constexpr uint32_t kGarrisonCommandUnit = 5;
constexpr uint32_t kFloodStage = 3;
constexpr uint32_t kMoraleCap = 99;
constexpr uint32_t kArmySummaryLayout = 3;

// The garrison's prompt while encircled.
constexpr uint32_t kAllOnKeep = 1540, kUnitsOutside = 1541, kOutsideConfirm = 1542;
constexpr uint32_t kHoldCastleSaid = 1544, kSallySaid = 1545, kHoldSaid = 1546;
constexpr const char* kGarrisonPrompt[] = {"在城外迎击", "守城迎击"};

// The besiegers' three prompts.
constexpr uint32_t kFloodOnly = 1551, kFloodPrompt = 1552, kFloodConfirm = 1553, kFloodSaid = 1558;
constexpr const char* kFloodMenu[] = {"进行城外战", "在城的周围观察", "建了望台观察", "撤退"};
constexpr uint32_t kSallyPrompt = 1565, kSallyConfirm = 1566, kSallySaid0 = 1571;
constexpr const char* kSallyMenu[] = {"进行城外战", "正面攻城", "", "撤退"};
constexpr uint32_t kKeepPrompt = 1580, kKeepConfirm = 1581, kKeepSaid = 1589;
constexpr const char* kKeepMenu[] = {"正面攻城", "包围进行持久战", "进行水攻", "在城的周围观察", "建望楼观察", "撤退"};

// The player's unit turn.
constexpr uint32_t kNightEnd = 1479, kDayMenuPrompt = 1480, kDayEnd = 1481, kOwnEnd = 1482;
constexpr const char* kDayMenu[] = {"对军队的命令", "对自部队命令", "观察战况", "取消"};
enum DayEntry { DAY_ARMY, DAY_OWN, DAY_WATCH, DAY_CANCEL };
constexpr uint32_t kDefenderArmyPrompt = 1438, kAttackerArmyPrompt = 1442;

// The own-unit menu.
constexpr uint32_t kOwnPrompt = 1460, kRestLeaving = 1461, kRestFresh = 1462, kRestEngaged = 1463;
constexpr uint32_t kRestConfirm = 1464, kRestSaid = 1465;
constexpr uint32_t kMoraleFull = 1466, kMoraleConfirm = 1467, kAttackerCheer = 1468, kDefenderCheer = 1471;
constexpr uint32_t kMoraleRose = 1474, kMoraleSame = 1475, kWaitLeaving = 1476, kWaitConfirm = 1477;
constexpr const char* kOwnMenu[] = {"让士兵休息", "提高士兵士气", "待命", "观察战况", "遵照军队方针"};
enum OwnEntry { OWN_REST, OWN_MORALE, OWN_WAIT, OWN_WATCH, OWN_FOLLOW };

constexpr uint32_t kSituationPrompt = 835;
constexpr const char* kSituationMenu[] = {"军队情报", "部队情报", "取\xA1\x40消"};

BattlePresenter& P() { return BattleGetPresenter(); }

uint32_t IsDaytime() { return BattleIsNight() ? 0 : 1; }
uint32_t DefenderSituation() {
    SiegeSituationMenu(1);
    return 0;
}
uint32_t AttackerSituation() {
    SiegeSituationMenu(0);
    return 0;
}

uint32_t Policy(uint32_t side) { return BattleSideGetPolicy(side); }
uint32_t Stage() { return BattleMapGetStage(); }
bool Encircled() { return SiegeEncirclementState() == SIEGE_ENCIRCLED; }
bool AllOnKeep() { return BattleDefendersAllAtKeep() != 0; }
bool FloodWorksPaid() { return BattleHasFlags(BATTLE_FLAG_FLOOD_WORKS) != 0; }
bool WatchtowerPaid() { return BattleHasFlags(BATTLE_FLAG_WATCHTOWER) != 0; }
bool CanFlood() { return SiegeFloodGeneral(nullptr) != 0; }

// The besiegers' policy, by the player's word.
void AttackerPolicy(uint32_t message, uint32_t policy, uint32_t keyUnit) {
    SiegeSpeak(kPlayer, message);
    SiegeApplyAttackerPolicy(policy, keyUnit);
}

// Narrates prompt and shows the menu until an entry is confirmed with
// confirm(entry); the entry.
template <typename ConfirmOf>
int ChooseConfirmed(uint32_t prompt, uint32_t count, const char* const* labels, const bool* offered,
                    ConfirmOf confirm) {
    for (;;) {
        SiegeNarrate(prompt);
        const int c = SiegeChoose(count, labels, offered, false);
        if (c < 0 || SiegeConfirm(confirm(c))) return c;
    }
}

void FloodPrompt(bool all) {
    const bool offered[] = {!all, all, all && SiegeCanBuildWatchtower(), BattleSideCanWithdraw(0) != 0};
    int c = 0;
    if (std::count(std::begin(offered), std::end(offered), true) == 1 && offered[0]) {
        SiegeNarrate(kFloodOnly);
    } else {
        c = ChooseConfirmed(kFloodPrompt, std::size(kFloodMenu), kFloodMenu, offered,
                            [](int e) { return kFloodConfirm + uint32_t(e == 2 && WatchtowerPaid() ? 4 : e); });
    }
    P().NarrationClose();
    constexpr uint32_t policies[] = {SIEGE_POLICY_FIELD_FIGHT, SIEGE_POLICY_ENCIRCLE, SIEGE_POLICY_WATCHTOWER,
                                     SIEGE_POLICY_WITHDRAW};
    constexpr uint32_t keys[] = {kNoUnit, 0, 0, kNoUnit};
    AttackerPolicy(kFloodSaid + uint32_t(c), policies[c], keys[c]);
}

void SallyPrompt() {
    const bool offered[] = {true, Stage() < kFloodStage, false, BattleSideCanWithdraw(0) != 0};
    const int c = ChooseConfirmed(kSallyPrompt, std::size(kSallyMenu), kSallyMenu, offered,
                                  [](int e) { return kSallyConfirm + uint32_t(e); });
    P().NarrationClose();
    if (c == 0) AttackerPolicy(kSallySaid0, SIEGE_POLICY_FIELD_FIGHT, kNoUnit);
    if (c == 1) AttackerPolicy(kSallySaid0 + 1, SIEGE_POLICY_ASSAULT, 0);
    if (c == 3) AttackerPolicy(kSallySaid0 + 4, SIEGE_POLICY_WITHDRAW, kNoUnit);
}

void KeepPrompt() {
    const bool early = Stage() < kFloodStage;
    const bool offered[] = {early,  early && SiegeCanEncircle(),         early && CanFlood(),
                            !early, !early && SiegeCanBuildWatchtower(), BattleSideCanWithdraw(0) != 0};
    const int c = ChooseConfirmed(kKeepPrompt, std::size(kKeepMenu), kKeepMenu, offered, [](int e) {
        if (e == 2 && FloodWorksPaid()) return kKeepConfirm + 6;
        if (e == 4 && WatchtowerPaid()) return kKeepConfirm + 7;
        return kKeepConfirm + uint32_t(e);
    });
    P().NarrationClose();
    switch (c) {
    case 0:
        AttackerPolicy(kKeepSaid, SIEGE_POLICY_ASSAULT, 0);
        break;
    case 1:
        AttackerPolicy(kKeepSaid + 1, SIEGE_POLICY_ENCIRCLE, 0);
        break;
    case 2:
        AttackerPolicy(kKeepSaid + (FloodWorksPaid() ? 3 : 2), SIEGE_POLICY_FLOOD, 0);
        break;
    case 3:
        AttackerPolicy(kKeepSaid + 4, SIEGE_POLICY_ENCIRCLE, 0);
        break;
    case 4:
        AttackerPolicy(kKeepSaid + 5, SIEGE_POLICY_WATCHTOWER, 0);
        break;
    default:
        SiegeApplyAttackerPolicy(SIEGE_POLICY_WITHDRAW, kNoUnit);
        SiegeSpeak(kPlayer, kKeepSaid + 6);
        break;
    }
}

// h = the player's martial arts + 2 × eloquence + 1; the morale rises when
// Random(h) beats the side's odds, or by luck.
void CheerOwnUnit(uint32_t unit) {
    const uint32_t side = BattleUnitSide(unit);
    SiegeSpeak(kPlayer, (side == 0 ? kAttackerCheer : kDefenderCheer) + Random(3));
    const uint32_t h = OfficerGetMartialArtsSkill(kPlayer) + 2 * OfficerGetEloquenceSkill(kPlayer) + 1;
    const uint32_t f = BattleForceClass();
    const uint32_t odds = side == 0 ? 6 - f : f + SiegeEncirclementState();
    const bool rose = Random(h) > odds || Random(6) == 0;
    const uint32_t morale = BattleUnitGetMorale(unit);
    if (rose) BattleUnitSetMorale(unit, AddCapped(morale, std::max(1u, (kMoraleCap - morale) * h / 100), kMoraleCap));
    BattleUnitSetFatigue(unit, AddCapped(BattleUnitGetFatigue(unit), 1 + Random(2), kMoraleCap));
    P().AnimMorale(unit, rose ? 1 : 0);
    P().RefreshPanel();
    SiegeNarrate(rose ? kMoraleRose : kMoraleSame);
}

void RestOwnUnit(uint32_t unit) {
    SiegeSpeak(kPlayer, kRestSaid);
    const uint32_t training = BattleSideGetTraining(BattleUnitSide(unit));
    const uint32_t drop = 1 + Random((training + 1) / 20 + 1);
    BattleUnitSetFatigue(unit, SubSaturated(BattleUnitGetFatigue(unit), drop));
    if (Random(3) == 0) BattleUnitSetMorale(unit, SubFloored(BattleUnitGetMorale(unit), 1, 1));
    P().AnimMorale(unit, 0);
    P().RefreshPanel();
}

// An enemy off the keep beside a unit that is itself off the keep.
bool EngagedOutside(uint32_t unit) {
    if (BattleUnitAtKeep(unit)) return false;
    uint32_t near[BATTLE_UNIT_COUNT];
    const uint32_t n = ListAdjacentUnits(BattleUnitGetCell(unit), BattleOtherSide(BattleUnitSide(unit)), near);
    return std::any_of(near, near + n, [](uint32_t u) { return !BattleUnitAtKeep(u); });
}

bool Leaving(uint32_t unit) { return BattleUnitGetOrder(unit) == UNIT_ORDER_LEAVE_FIELD && !BattleUnitAtKeep(unit); }

// The aide's word for the player in the garrison.
uint32_t GarrisonAdvice(uint32_t f, uint32_t g) {
    const bool weak = f < 4;
    if (Encircled()) {
        const uint32_t m = g >= 80 ? 1522 : g >= 60 ? 1524 : g >= 40 ? 1526 : g < 20 ? 1530 : 1528;
        return weak ? m - 1 : m;
    }
    if (weak) return 1517;
    if (f == 4) return 1518;
    return f == 5 && BattleSideCanWithdraw(1) ? 1519 : 1520;
}

// The aide's word for the player with the besiegers.
uint32_t BesiegerAdvice(uint32_t f, uint32_t c, uint32_t g) {
    const bool weak = f < 4;
    if (SiegeCanDemandSurrender() && !SiegeSteadfast(SiegeGarrisonCommander()) &&
        ((!weak && g < 10) || (f == 5 && (c >= 4 || g < 15))))
        return 1500;
    if (SiegeEncirclementState() == SIEGE_FLOODED) return 1504;
    if (Stage() == 3 || Stage() == 4) return 1531;
    if (Policy(0) == SIEGE_POLICY_FLOOD) return 1532;
    if (g <= 10 && !weak) return 1501;
    if (c == 5) return BattleSideGetRice(1) == 0 ? 1502 : 1503;
    const uint32_t base = Encircled() ? 1505 : 1511;
    if (f >= 2) return base + (5 - std::min(f, 5u));
    return base + 4 + (BattleSideCanWithdraw(0) ? 0 : 1);
}

}  // namespace

const SiegeCommand SiegeDefenderCommandTable[SIEGE_COMMAND_COUNT] = {
    {"改变方针", SiegeCmdDefenderPolicy, IsDaytime},    {"提高士兵的士气", SiegeCmdDefenderMorale, nullptr},
    {"指示修补城池", SiegeCmdRepair, SiegeAiCanRepair}, {"在城中设置机关", SiegeCmdDevice, SiegeAiCanSetDevice},
    {"观察战况", DefenderSituation, nullptr},           {"取消", SkipAction, nullptr},
};
const SiegeCommand SiegeAttackerCommandTable[SIEGE_COMMAND_COUNT] = {
    {"改变方针", SiegeCmdAttackerPolicy, IsDaytime},
    {"进行投降劝说", SiegeCmdDemandSurrender, SiegeCanDemandSurrender},
    {"发动突袭", SiegeCmdSurpriseAttack, SiegeCanSurpriseAttack},
    {"提高士兵的士气", SiegeCmdAttackerMorale, nullptr},
    {"观看战况", AttackerSituation, nullptr},
    {"取消", SkipAction, nullptr},
};

uint32_t SkipAction() { return 1; }

void SiegeCommandPhase() {
    if (BattlePlayerRole(1) == 0)
        SiegeDefenderPrompt();
    else
        SiegeAiDefenderDay();
    P().RefreshPanel();
    if (BattleIsDecided()) return;
    if (BattlePlayerRole(0) == 0)
        SiegeAttackerPrompt();
    else
        SiegeAiAttackerDay();
    P().RefreshPanel();
}

void SiegeDefenderPrompt() {
    if (!Encircled()) return;
    const uint32_t p = Policy(1);
    const bool all = AllOnKeep();
    if (all && p != SIEGE_POLICY_HOLD_CASTLE) {
        SiegeNarrate(kAllOnKeep);
        P().NarrationClose();
        SiegeApplyDefenderPolicy(SIEGE_POLICY_HOLD_CASTLE, kNoUnit, 0);
        SiegeSpeak(kPlayer, kHoldCastleSaid);
        return;
    }
    if (all || p == SIEGE_POLICY_HOLD_CASTLE || p == SIEGE_POLICY_SALLY) return;
    const int c = ChooseConfirmed(kUnitsOutside, std::size(kGarrisonPrompt), kGarrisonPrompt, nullptr,
                                  [](int e) { return kOutsideConfirm + uint32_t(e); });
    P().NarrationClose();
    if (c == 0) {
        SiegeApplyDefenderPolicy(SIEGE_POLICY_SALLY, kGarrisonCommandUnit, 0);
        SiegeSpeak(kPlayer, kSallySaid);
    } else {
        SiegeApplyDefenderPolicy(SIEGE_POLICY_HOLD_CASTLE, kNoUnit, 0);
        SiegeSpeak(kPlayer, kHoldSaid);
    }
}

void SiegeAttackerPrompt() {
    const uint32_t p = Policy(0);
    const bool all = AllOnKeep();
    if (p == SIEGE_POLICY_FLOOD && Stage() >= kFloodStage)
        FloodPrompt(all);
    else if ((p == SIEGE_POLICY_ENCIRCLE || p == SIEGE_POLICY_WATCHTOWER) && !all)
        SallyPrompt();
    else if (p == SIEGE_POLICY_FIELD_FIGHT && all)
        KeepPrompt();
}

uint32_t SiegePlayerUnitTurn(uint32_t unit) {
    if (!BattleUnitIsActive(unit)) return 0;
    const bool night = BattleIsNight() != 0, command = BattleUnitIsCommand(unit) != 0;
    if (night && !command) return 0;
    if (P().BlinkTurn(unit, 0) != 1) return 0;
    SiegeNarrationScope narration;
    bool used = false;
    if (night) {
        while (!SiegeArmyCommandMenu(unit) && !SiegeConfirm(kNightEnd)) {}
        BattleCheckEnd();
        used = BattleIsDecided() != 0;
    } else if (command) {
        bool given = false;
        for (;;) {
            int c = DAY_OWN;
            if (!given) {
                SiegeNarrate(kDayMenuPrompt);
                c = SiegeChoose(std::size(kDayMenu), kDayMenu, nullptr, true);
            }
            if (c == DAY_ARMY) {
                given = SiegeArmyCommandMenu(unit) != 0;
                BattleCheckEnd();
                if (BattleIsDecided()) {
                    used = true;
                    break;
                }
            } else if (c == DAY_OWN) {
                used = SiegeOwnUnitMenu(unit) != 0;
                if (used || given) break;
            } else if (c == DAY_WATCH) {
                SiegeSituationMenu(BattleUnitSide(unit));
            } else if (SiegeConfirm(kDayEnd)) {
                break;
            }
        }
    } else {
        while (!(used = SiegeOwnUnitMenu(unit) != 0) && !SiegeConfirm(kOwnEnd)) {}
    }
    P().RefreshPanel();
    return used ? 1 : 0;
}

uint32_t SiegeArmyCommandMenu(uint32_t unit) {
    const uint32_t side = BattleUnitSide(unit);
    const SiegeCommand* table = side == 1 ? SiegeDefenderCommandTable : SiegeAttackerCommandTable;
    const uint32_t m = Policy(side) == SIEGE_POLICY_WITHDRAW ? 1 : Encircled() ? 2 : 0;
    const uint32_t prompt = (side == 1 ? kDefenderArmyPrompt : kAttackerArmyPrompt) + m;
    SiegeNarrationScope narration;
    for (;;) {
        const char* labels[SIEGE_COMMAND_COUNT];
        bool offered[SIEGE_COMMAND_COUNT];
        for (uint32_t i = 0; i < SIEGE_COMMAND_COUNT; ++i)
            labels[i] = table[i].text, offered[i] = table[i].offered == nullptr || table[i].offered() != 0;
        SiegeNarrate(prompt);
        const int c = SiegeChoose(SIEGE_COMMAND_COUNT, labels, offered, true);
        if (table[c].handler() != 0) return c == int(SIEGE_COMMAND_COUNT) - 1 ? 0 : 1;
    }
}

uint32_t SiegeOwnUnitMenu(uint32_t unit) {
    SiegeNarrationScope narration;
    for (;;) {
        SiegeNarrate(kOwnPrompt);
        switch (SiegeChoose(std::size(kOwnMenu), kOwnMenu, nullptr, true)) {
        case OWN_REST:
            if (Leaving(unit))
                SiegeNarrate(kRestLeaving);
            else if (BattleUnitGetFatigue(unit) == 0)
                SiegeNarrate(kRestFresh);
            else if (EngagedOutside(unit))
                SiegeNarrate(kRestEngaged);
            else if (SiegeConfirm(kRestConfirm)) {
                RestOwnUnit(unit);
                return 1;
            }
            break;
        case OWN_MORALE:
            if (BattleUnitGetMorale(unit) >= kMoraleCap)
                SiegeNarrate(kMoraleFull);
            else if (SiegeConfirm(kMoraleConfirm)) {
                CheerOwnUnit(unit);
                return 1;
            }
            break;
        case OWN_WAIT:
            if (Leaving(unit))
                SiegeNarrate(kWaitLeaving);
            else if (SiegeConfirm(kWaitConfirm))
                return 1;
            break;
        case OWN_WATCH:
            SiegeSituationMenu(BattleUnitSide(unit));
            break;
        default:
            return 0;
        }
    }
}

void SiegeSituationMenu(uint32_t side) {
    SiegeNarrationScope narration;
    for (;;) {
        SiegeNarrate(kSituationPrompt);
        const int c = SiegeChoose(std::size(kSituationMenu), kSituationMenu, nullptr, true);
        if (c == 0) {
            P().NarrationClose();
            P().SetPanelLayout(kArmySummaryLayout, 1);
            P().ShowArmySummary(side);
            P().SetPanelLayout(0, 1);
            SiegeAideAdvice();
        } else if (c == 1) {
            P().NarrationClose();
            P().InspectBattlefield();
        } else {
            return;
        }
    }
}

void SiegeAideAdvice() {
    if (!GameStateIsHistoricalMode()) return;
    const uint32_t own = BattlePlayersUnit();
    if (own >= BATTLE_UNIT_COUNT || !BattleUnitIsActive(own) || !BattleUnitIsCommand(own)) return;
    const uint32_t aide = PlayerStateGetAide();
    if (!OfficerIdValid(aide)) return;
    const uint32_t aideUnit = BattleUnitOfGeneral(aide);
    if (aideUnit >= BATTLE_UNIT_COUNT || !BattleUnitIsActive(aideUnit)) return;
    const uint32_t f = BattleForceClass(), g = BattleAverageActiveUnits(1, BattleUnitGetMorale);
    const uint32_t message = BattleUnitSide(own) == 1 ? GarrisonAdvice(f, g) : BesiegerAdvice(f, SiegeRiceClass(), g);
    BattlePresentSpeech(aide, message, 1);
}
