// The handlers of the two army command tables.
#include <iterator>

#include "battle/battle_end_checks.h"
#include "battle/battle_formulas.h"
#include "battle/battle_grid.h"
#include "battle/battle_map.h"
#include "battle/battle_menus.h"
#include "battle/battle_presenter.h"
#include "battle/battle_records.h"
#include "battle/siege_actions.h"
#include "battle/siege_choices.h"
#include "battle/siege_commands.h"
#include "battle/siege_day.h"
#include "engine/helpers.h"
#include "engine/random.h"
#include "world/game_state.h"
#include "world/officer.h"

namespace {

constexpr uint32_t kPlayer = 0;
constexpr uint32_t kNoUnit = BATTLE_NO_ID;
// Goes to SiegeApplyDefenderPolicy with the two policies that fight outside the castle; the other
// two pass kNoUnit.
constexpr uint32_t kGarrisonCommandUnit = 5;
constexpr uint32_t kFloodStage = 3;
constexpr uint32_t kStatCap = 99;
// This officer refuses every demand for surrender, but in free mode only.
constexpr uint32_t kFreeModeSteadfast = 14;

// The roster's skill columns.
constexpr uint32_t kFortification = 1u << 6, kEloquence = 1u << 8, kEtiquette = 1u << 9;
constexpr uint32_t kNinjutsu = 1u << 14, kScheming = 1u << 15;

BattlePresenter& P() { return BattleGetPresenter(); }

bool Encircled() { return SiegeEncirclementState() == SIEGE_ENCIRCLED; }
bool AllOnKeep() { return BattleDefendersAllAtKeep() != 0; }
bool Night() { return BattleIsNight() != 0; }

// A command's menu: the offered entries with their confirmations; the
// entry confirmed, or last when the menu was cancelled or closed by it.
template <typename Before, typename ConfirmOf>
int ChooseCommand(uint32_t prompt, uint32_t count, const char* const* labels, const bool* offered, Before before,
                  ConfirmOf confirm) {
    // Declining a confirmation leads back to the prompt and menu. Leaving by the last entry asks
    // nothing, so every label list must end with its cancel entry and keep it offered.
    for (;;) {
        SiegeNarrate(prompt);
        const int c = SiegeChoose(count, labels, offered, true);
        if (c < 0 || uint32_t(c) == count - 1) return int(count) - 1;
        // Runs before the question is narrated, so that the number slot already holds the chosen
        // entry's price.
        before(c);
        if (SiegeConfirm(confirm(c))) return c;
    }
}

void NoSlot(int) {}

// --- The garrison's commands ---

constexpr uint32_t kDefenderPolicyPrompt = 1601;
constexpr const char* kDefenderPolicies[] = {"在城外迎击", "在城外加强防守", "守城迎击", "撤退", "改变方针"};

const char* DefenderPolicyText(uint32_t policy) {
    switch (policy) {
    case SIEGE_POLICY_HOLD_CASTLE:
        return "守城迎击";
    case SIEGE_POLICY_HOLD_OUTWORKS:
        return "在城外加强防守";
    case SIEGE_POLICY_WITHDRAW:
        return "撤退";
    default:
        return "在城外迎击";
    }
}

constexpr uint32_t kDefenderMoralePrompt = 1101, kDefenderMoraleConfirm = 1102;
constexpr const char* kDefenderMeasures[] = {"激励士兵", "分发军粮", "举行酒宴", "取\xA1\x40消"};

constexpr uint32_t kNoRepairer = 1144, kRepairAsk = 1145;
constexpr SiegeUnitPick kRepairPick = {1146, 1147, 1148, ROSTER_FATIGUE | kFortification, false};

constexpr uint32_t kNoDeviceSetter = 1159, kDeviceAsk = 1160;
// own is 0 because ownAtOnce returns the player's unit before any confirmation is narrated.
constexpr SiegeUnitPick kDevicePick = {1161, 0, 1163, ROSTER_FATIGUE | kFortification | kScheming, true};
constexpr uint32_t kDevicePromptOwn = 1164, kDevicePrompt = 1165, kDeviceConfirm = 1166, kDeviceSaid = 1169;
constexpr const char* kDevices[] = {"落石", "潜回", "陷阱", "取消"};

// --- The besiegers' commands ---

constexpr uint32_t kAttackerPolicyPrompt = 1615, kAttackerPolicyConfirm = 1616, kAttackerPolicySaid = 1625;
// The order must match AttackerEntry and the offered and policies arrays in
// SiegeCmdAttackerPolicy, which are all indexed by the same entry number.
constexpr const char* kAttackerPolicies[] = {"城外战",       "正面攻城",     "进行水攻", "包围，进行持久战",
                                             "在城周围观察", "建了望台观察", "撤退",     "改变方针"};
enum AttackerEntry { A_FIELD, A_ASSAULT, A_FLOOD, A_ENCIRCLE, A_WATCH, A_TOWER, A_WITHDRAW, A_KEEP };

const char* AttackerPolicyText(uint32_t policy) {
    switch (policy) {
    case SIEGE_POLICY_FLOOD:
        return "进行水攻";
    case SIEGE_POLICY_ASSAULT:
        return "正面攻城";
    case SIEGE_POLICY_ENCIRCLE:
        // Two menu entries share this policy, so the stage decides which of their labels describes
        // it.
        return BattleMapGetStage() < kFloodStage ? "包围，进行持久战" : "在城周围观察";
    case SIEGE_POLICY_WATCHTOWER:
        return "建了望台观察";
    case SIEGE_POLICY_FIELD_FIGHT:
        return "城外战";
    default:
        return "撤退";
    }
}

constexpr uint32_t kNoEnvoy = 1362, kEnvoyAsk = 1363;
constexpr SiegeUnitPick kEnvoyPick = {1364, 1366, 1367, ROSTER_NAMES_ONLY | ROSTER_FATIGUE | kEloquence | kEtiquette,
                                      false};
constexpr uint32_t kEnvoyGoesOwn = 1368, kEnvoyGoes = 1369, kEnvoyOwnDemand = 1370;
constexpr uint32_t kSurrenderAgreed = 1375, kSurrenderThanks = 1376, kSurrenderReport = 1377;
constexpr uint32_t kRefusedByLord = 1371, kRefused = 1372, kRefusedOwn = 1373, kRefusedReport = 1374;
constexpr uint32_t kSurrenderFadeFrames = 30, kRefusalPauseFrames = 20;

constexpr uint32_t kSurpriseAsk = 1194, kSurprisePrompt = 1195, kRaidConfirm = 1196;
constexpr const char* kSurprises[] = {"夜袭", "谣言", "放火", "取消"};
constexpr SiegeUnitPick kRumourPick = {1197, 1198, 1199, ROSTER_FATIGUE | kNinjutsu | kScheming, false};
constexpr SiegeUnitPick kArsonPick = {1202, 1203, 1204, ROSTER_FATIGUE | kNinjutsu | kScheming, false};
constexpr uint32_t kRumourSaid = 1200, kArsonSaid = 1205;

constexpr uint32_t kAttackerMoralePrompt = 1380, kAttackerMoraleConfirm = 1381;
constexpr const char* kAttackerMeasures[] = {"激励士兵", "奖赏", "拿出奖金鼓励竞争", "召开酒宴", "取消"};

// The general of a picked unit speaks the first message when he is the
// player, the second otherwise.
void GeneralSays(uint32_t unit, uint32_t ownMessage) {
    const uint32_t g = BattleUnitGetGeneral(unit);
    if (OfficerIdValid(g)) SiegeSpeak(g, g == kPlayer ? ownMessage : ownMessage + 1);
}

// A ninja of the list picked for a rumour or an arson; −1 when cancelled.
int PickNinja(uint32_t (*list)(uint32_t*), const SiegeUnitPick& pick) {
    uint32_t units[BATTLE_UNIT_COUNT];
    const uint32_t n = list(units);
    return SiegePickUnit(n, units, pick);
}

bool Steadfast(uint32_t person) {
    return SiegeSteadfast(person) || (person == kFreeModeSteadfast && GameStateIsFreeMode());
}

// Compound chances run left to right: a draw is taken only when its test is
// reached.
bool DemandPasses(uint32_t commander, uint32_t t) {
    if (Steadfast(commander)) return false;
    const uint32_t f = BattleForceClass(), c = SiegeRiceClass();
    const uint32_t g = BattleAverageActiveUnits(1, BattleUnitGetMorale);
    // Force class 4 or more passes when the garrison's average morale is 9 or less. Class 5 also
    // passes with morale below 15 or a rice class of at least 4, and failing those gets one draw
    // on the envoy's skills. Class 4 with morale 10 therefore fails without a draw, while class 5
    // with morale 20 and rice class 2 rests on Random(t).
    return (f >= 4 && g <= 9) || (f == 5 && (c >= 4 || g < 15)) || (f == 5 && Random(t) >= 2);
}

}  // namespace

// Returns 1 once a policy has been applied and 0 when the player keeps the present one. The other
// handlers follow the same convention: 0 means he backed out, or had nobody to send, before any
// order was carried out.
uint32_t SiegeCmdDefenderPolicy() {
    SiegeNarrationScope narration;
    P().SetTextSlot(0, DefenderPolicyText(BattleSideGetPolicy(1)));
    const bool encircled = Encircled();
    bool offered[] = {true, true, true, BattleSideCanWithdraw(1) != 0, true};
    // Encirclement rules out the outworks and withdrawal, and leaves the sally open only while
    // some defender is off the keep.
    if (encircled) offered[0] = !AllOnKeep(), offered[1] = offered[3] = false;
    // The questions for entries 1 to 3 are 1605, 1607 and 1609, each followed by its spoken line
    // in said. Entry 0 has two questions, one of them for an encircled castle.
    const int c = ChooseCommand(
        kDefenderPolicyPrompt, std::size(kDefenderPolicies), kDefenderPolicies, offered, NoSlot,
        [encircled](int e) { return e == 0 ? (encircled ? 1602u : 1603u) : 1605u + 2 * uint32_t(e - 1); });
    if (c == int(std::size(kDefenderPolicies)) - 1) return 0;
    P().NarrationClose();
    constexpr uint32_t said[] = {1604, 1606, 1608, 1610};
    constexpr uint32_t policies[] = {SIEGE_POLICY_SALLY, SIEGE_POLICY_HOLD_OUTWORKS, SIEGE_POLICY_HOLD_CASTLE,
                                     SIEGE_POLICY_WITHDRAW};
    SiegeSpeak(kPlayer, said[c]);
    SiegeApplyDefenderPolicy(policies[c], c <= 1 ? kGarrisonCommandUnit : kNoUnit, 0);
    return 1;
}

uint32_t SiegeCmdDefenderMorale() {
    SiegeNarrationScope narration;
    const uint32_t rations = SiegeRationsCost(), feast = SiegeFeastCost(1);
    // Rations are paid in rice at any hour, a feast in funds and only at night. Holding exactly
    // the cost is enough.
    const bool offered[] = {true, BattleSideGetRice(1) >= rations, Night() && BattleSideGetFunds(1) >= feast, true};
    const int c = ChooseCommand(
        kDefenderMoralePrompt, std::size(kDefenderMeasures), kDefenderMeasures, offered,
        [&](int e) {
            P().SetNumberSlot(0, int32_t(e == 1 ? rations : e == 2 ? feast : 0));
        },
        [](int e) { return kDefenderMoraleConfirm + uint32_t(e); });
    P().NarrationClose();
    switch (c) {
    case 0:
        SideRaiseMorale(1);
        return 1;
    case 1:
        DistributeRations();
        return 1;
    case 2:
        HoldFeast(1);
        return 1;
    default:
        return 0;
    }
}

uint32_t SiegeCmdRepair() {
    SiegeNarrationScope narration;
    uint32_t units[BATTLE_UNIT_COUNT];
    const uint32_t n = SiegeRepairUnits(units);
    // Tested before the question, so that the player is not asked about a repair nobody can carry
    // out.
    if (n == 0) {
        SiegeNarrate(kNoRepairer);
        return 0;
    }
    if (!SiegeConfirm(kRepairAsk)) return 0;
    const int unit = SiegePickUnit(n, units, kRepairPick);
    if (unit < 0) return 0;
    P().NarrationClose();
    RepairCastle(uint32_t(unit));
    return 1;
}

uint32_t SiegeCmdDevice() {
    SiegeNarrationScope narration;
    uint32_t units[BATTLE_UNIT_COUNT];
    const uint32_t n = SiegeDeviceUnits(units);
    if (n == 0) {
        SiegeNarrate(kNoDeviceSetter);
        return 0;
    }
    if (!SiegeConfirm(kDeviceAsk)) return 0;
    const int unit = SiegePickUnit(n, units, kDevicePick);
    if (unit < 0) return 0;
    const uint32_t d = BattleUnitGetGeneral(uint32_t(unit));
    const uint32_t other = d == kPlayer ? 0 : 1;
    // SiegeCanSetTrap only shows that some unit can set a trap. The general picked may have
    // scheming 1, enough for the other devices, so his own skill is tested for this one.
    const bool offered[] = {SiegeCanDropRocks() != 0, SiegeCanSneakBack() != 0,
                            SiegeCanSetTrap() && OfficerGetSchemingSkill(d) >= 2, true};
    int c = 0;
    for (;;) {
        P().SpeakerOpen(d, 0);
        P().SpeakerSay(other ? kDevicePrompt : kDevicePromptOwn);
        c = SiegeChoose(std::size(kDevices), kDevices, offered, true);
        // Closed before the answer is examined, so the speaker window stays open neither on
        // leaving nor while the confirmation is asked.
        P().SpeakerClose();
        if (c == int(std::size(kDevices)) - 1) return 0;
        if (SiegeConfirm(kDeviceConfirm + uint32_t(c))) break;
    }
    P().NarrationClose();
    // Each device has two lines, the player's first and another general's second: a trap (2) set
    // by another general gives 1169 + 4 + 1 = 1174.
    SiegeSpeak(d, kDeviceSaid + 2 * uint32_t(c) + other);
    if (c == 0) SiegeDeviceRocks(uint32_t(unit));
    if (c == 1) SiegeDeviceSneak(uint32_t(unit));
    if (c == 2) SiegeDeviceTrap(uint32_t(unit));
    return 1;
}

uint32_t SiegeCmdAttackerPolicy() {
    SiegeNarrationScope narration;
    P().SetTextSlot(0, AttackerPolicyText(BattleSideGetPolicy(0)));
    const bool early = BattleMapGetStage() < kFloodStage, all = AllOnKeep();
    uint32_t floodGeneral = BATTLE_NO_ID;
    const bool canFlood = SiegeFloodGeneral(&floodGeneral) != 0;
    // Below stage 3 the assault, flood and encirclement can be offered, from stage 3 on the two
    // ways of watching. All of these but the assault need every defender on the keep, while the
    // field battle needs at least one off it.
    const bool offered[] = {!all,
                            early,
                            early && all && canFlood,
                            early && all && SiegeCanEncircle(),
                            !early && all,
                            !early && all && SiegeCanBuildWatchtower(),
                            BattleSideCanWithdraw(0) != 0,
                            true};
    const int c = ChooseCommand(kAttackerPolicyPrompt, std::size(kAttackerPolicies), kAttackerPolicies, offered, NoSlot,
                                [](int e) {
                                    // Flood works or a watchtower already there change the
                                    // question. 1623 and 1624 follow the regular questions, 1616
                                    // to 1622.
                                    if (e == A_FLOOD && BattleHasFlags(BATTLE_FLAG_FLOOD_WORKS)) return 1623u;
                                    if (e == A_TOWER && BattleHasFlags(BATTLE_FLAG_WATCHTOWER)) return 1624u;
                                    return kAttackerPolicyConfirm + uint32_t(e);
                                });
    if (c == A_KEEP) return 0;
    P().NarrationClose();
    constexpr uint32_t policies[] = {SIEGE_POLICY_FIELD_FIGHT, SIEGE_POLICY_ASSAULT,  SIEGE_POLICY_FLOOD,
                                     SIEGE_POLICY_ENCIRCLE,    SIEGE_POLICY_ENCIRCLE, SIEGE_POLICY_WATCHTOWER,
                                     SIEGE_POLICY_WITHDRAW};
    // Flooding has two lines, 1627 for starting the works and 1628 once they exist, so the entries
    // after it shift by one: encirclement (3) speaks 1625 + 3 + 1 = 1629.
    uint32_t said = kAttackerPolicySaid + uint32_t(c) + (c >= A_FLOOD ? 1 : 0);
    // The key is the flood general's unit for flooding, kNoUnit for the field battle and
    // withdrawal, and 0 for the rest.
    uint32_t key = 0;
    if (c == A_FLOOD) {
        if (!BattleHasFlags(BATTLE_FLAG_FLOOD_WORKS)) said -= 1;
        key = BattleUnitOfGeneral(floodGeneral);
    }
    if (c == A_FIELD || c == A_WITHDRAW) key = kNoUnit;
    SiegeSpeak(kPlayer, said);
    SiegeApplyAttackerPolicy(policies[c], key);
    return 1;
}

uint32_t SiegeCmdDemandSurrender() {
    SiegeNarrationScope narration;
    uint32_t units[BATTLE_UNIT_COUNT];
    const uint32_t n = SiegeEnvoyUnits(units);
    if (n == 0) {
        SiegeNarrate(kNoEnvoy);
        return 0;
    }
    if (!SiegeConfirm(kEnvoyAsk)) return 0;
    const int picked = SiegePickUnit(n, units, kEnvoyPick);
    if (picked < 0) return 0;
    const uint32_t unit = uint32_t(picked), envoy = BattleUnitGetGeneral(unit);
    const uint32_t e = SiegeGarrisonCommander();
    // At least 1, since SiegeEnvoyUnits admits only generals with one of the two skills, so
    // Random(t) is not called with 0.
    const uint32_t t = OfficerGetEtiquetteSkill(envoy) + OfficerGetEloquenceSkill(envoy);
    // The outcome is settled before any dialogue plays. A demand that passes still fails when
    // Random(t) gives 0, unless Random(4) then gives 0 as well. The number of draws depends on
    // which tests are reached, so reordering them changes the random sequence for everything
    // after.
    const bool success = DemandPasses(e, t) && (Random(t) != 0 || Random(4) == 0);
    P().NarrationClose();

    const bool own = envoy == kPlayer;
    SiegeSpeak(envoy, own ? kEnvoyGoesOwn : kEnvoyGoes);
    P().FadePause(kSurrenderFadeFrames);
    if (success) {
        if (own) {
            SiegeSpeak(kPlayer, kEnvoyOwnDemand);
            SiegeSpeak(e, kSurrenderAgreed);
            SiegeSpeak(kPlayer, kSurrenderThanks);
        } else {
            SiegeSpeak(envoy, kSurrenderReport);
        }
        UnitGainMerit(unit, 100 + Random(21));
        BattleSetResult(BATTLE_SURRENDERED);
        return 1;
    }
    if (own) {
        SiegeSpeak(kPlayer, kEnvoyOwnDemand);
        // Persons 2 and 3 are on the steadfast list, so they refuse every time, in words of their
        // own.
        SiegeSpeak(e, e == 2 || e == 3 ? kRefusedByLord : kRefused);
        P().AnimPause(kRefusalPauseFrames);
        SiegeSpeak(kPlayer, kRefusedOwn);
    } else {
        SiegeSpeak(envoy, kRefusedReport);
    }
    // A refusal costs the envoy's unit a point of morale and adds a point of fatigue, capped at
    // 99, yet still earns a little merit and returns 1 like a success.
    BattleUnitSetMorale(unit, SubFloored(BattleUnitGetMorale(unit), 1, 1));
    BattleUnitSetFatigue(unit, AddCapped(BattleUnitGetFatigue(unit), 1, kStatCap));
    UnitGainMerit(unit, 7 + Random(4));
    // When this draw gives 0, every active garrison unit loses morale too, which can bring a later
    // demand under the morale limits in DemandPasses.
    if (Random(3) == 0) {
        uint32_t garrison[BATTLE_UNIT_COUNT];
        const uint32_t m = BattleListActiveUnits(1, garrison);
        for (uint32_t i = 0; i < m; ++i)
            BattleUnitSetMorale(garrison[i], SubFloored(BattleUnitGetMorale(garrison[i]), 1, 1));
    }
    P().RefreshPanel();
    return 1;
}

uint32_t SiegeCmdSurpriseAttack() {
    SiegeNarrationScope narration;
    if (!SiegeConfirm(kSurpriseAsk)) return 0;
    uint32_t raiders[BATTLE_UNIT_COUNT];
    // The same count offers the raid entry and goes to SiegeNightRaid, so a raid is not started
    // with an empty list.
    const uint32_t r = SiegeRaidUnits(raiders);
    const bool offered[] = {r != 0, SiegeNinjaUnits(nullptr) != 0, SiegeArsonUnits(nullptr) != 0, true};
    for (;;) {
        SiegeNarrate(kSurprisePrompt);
        const int c = SiegeChoose(std::size(kSurprises), kSurprises, offered, true);
        if (c == 0) {
            // Declining the raid, like cancelling a roster below, returns to this menu; only the
            // last entry leaves the command.
            if (!SiegeConfirm(kRaidConfirm)) continue;
            P().NarrationClose();
            SiegeNightRaid(r, raiders);
            return 1;
        }
        if (c == 1 || c == 2) {
            const int unit = c == 1 ? PickNinja(SiegeNinjaUnits, kRumourPick) : PickNinja(SiegeArsonUnits, kArsonPick);
            if (unit < 0) continue;
            P().NarrationClose();
            GeneralSays(uint32_t(unit), c == 1 ? kRumourSaid : kArsonSaid);
            if (c == 1)
                SiegeRumour(uint32_t(unit));
            else
                SiegeSetFire(uint32_t(unit));
            return 1;
        }
        return 0;
    }
}

uint32_t SiegeCmdAttackerMorale() {
    SiegeNarrationScope narration;
    const uint32_t funds = BattleSideGetFunds(0);
    const uint32_t rewards = SiegeRewardsCost(), prize = SiegePrizeMoneyCost(), feast = SiegeFeastCost(0);
    const uint32_t chief = BattleSideCommander(0);
    // Offering prize money takes a valid commander in chief with both skills. Validity comes first
    // so that no skill is looked up for an invalid id.
    const bool able =
        OfficerIdValid(chief) && OfficerGetEloquenceSkill(chief) >= 1 && OfficerGetFortificationSkill(chief) >= 1;
    // Prize money needs daytime and the flood policy, the feast needs night, so the two are never
    // offered together.
    const bool offered[] = {true, funds >= rewards,
                            funds >= prize && BattleSideGetPolicy(0) == SIEGE_POLICY_FLOOD && able && !Night(),
                            Night() && funds >= feast, true};
    // Indexed by menu entry. The last 0 only keeps the lengths equal, as ChooseCommand returns on
    // the cancel entry before it asks for a price.
    const uint32_t prices[] = {0, rewards, prize, feast, 0};
    const int c = ChooseCommand(
        kAttackerMoralePrompt, std::size(kAttackerMeasures), kAttackerMeasures, offered,
        [&](int e) { P().SetNumberSlot(0, int32_t(prices[e])); },
        [](int e) { return kAttackerMoraleConfirm + uint32_t(e); });
    P().NarrationClose();
    switch (c) {
    case 0:
        SideRaiseMorale(0);
        return 1;
    case 1:
        GiveRewards();
        return 1;
    case 2:
        OfferPrizeMoney();
        return 1;
    case 3:
        HoldFeast(0);
        return 1;
    default:
        return 0;
    }
}
