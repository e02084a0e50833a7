/*
 * Plays one turn for each siege side: the garrison through SiegeAiDefenderDay, the besiegers
 * through SiegeAiAttackerDay. Each reads its side's policy, whether the defenders are all at the
 * keep, the force class and the rice class, then looks for a change of policy; with no change, it
 * acts on morale and fatigue draws instead. For the besiegers a new policy is applied first, then
 * the player may be asked for his opinion, then the policy is announced, because the later steps
 * read the policy back from the battle state. Lists of candidate units are built afresh for each
 * decision, and the deeds themselves are carried out by the siege actions.
 */
#include "battle/siege_ai.h"

#include "battle/battle_formulas.h"
#include "battle/battle_grid.h"
#include "battle/battle_map.h"
#include "battle/battle_presenter.h"
#include "battle/battle_records.h"
#include "battle/siege_actions.h"
#include "battle/siege_commands.h"
#include "battle/siege_day.h"
#include "battle/unit_lists.h"
#include "engine/helpers.h"
#include "engine/random.h"
#include "world/officer.h"
#include "world/person.h"

namespace {

// One id serves for the player as speaker, as person and as officer in the skill lookups.
constexpr uint32_t kPlayer = 0;
constexpr uint32_t kAttackers = 0, kGarrison = 1;

BattlePresenter& P() { return BattleGetPresenter(); }

// True in n-1 of n cases: Hits(2) is an even chance, Hits(3) two in three. With n of 0 or 1 it is
// false, since the draw is then 0.
bool Hits(uint32_t n) { return Random(n) != 0; }
bool ValidOfficer(uint32_t officer) { return OfficerIdValid(officer) != 0; }

// An invalid id is turned into BATTLE_NO_ID here and in General, so callers need only that one
// test before they let someone speak or look up his skill.
uint32_t Commander(uint32_t side) {
    const uint32_t c = BattleSideCommander(side);
    return ValidOfficer(c) ? c : BATTLE_NO_ID;
}
uint32_t General(uint32_t unit) {
    const uint32_t g = BattleUnitGetGeneral(unit);
    return ValidOfficer(g) ? g : BATTLE_NO_ID;
}

uint32_t AverageMorale(uint32_t side) { return BattleAverageActiveUnits(side, BattleUnitGetMorale); }

// R(n) for a signed n: 0 at n of 1 or below, as the generator gives for 0 and 1.
uint32_t RandomOf(int32_t n) { return n > 1 ? Random(uint32_t(n)) : 0; }

bool Flooded() { return SiegeEncirclementIs(SIEGE_FLOODED) != 0; }
bool Encircled() { return SiegeEncirclementIs(SIEGE_ENCIRCLED) != 0; }

// A feast or a reward the side can afford several times over.
bool Affords(uint32_t side, uint32_t cost) { return cost * (3 + Random(3)) < BattleSideGetFunds(side); }

void Say(uint32_t person, uint32_t message, uint32_t mark) {
    P().SpeakerOpen(person, mark);
    P().SpeakerSay(message);
    P().SpeakerClose();
}

// ---- the garrison ----------------------------------------------------------

// The garrison's new policy, or SIEGE_POLICY_NONE for none.
uint32_t DefenderPolicy(uint32_t p, bool k, uint32_t f, uint32_t c) {
    // Being out means the garrison fights beyond the castle; both such policies are treated alike
    // below.
    const bool out = p == SIEGE_POLICY_SALLY || p == SIEGE_POLICY_HOLD_OUTWORKS;
    // This comes before the night test, so a flood with all defenders at the keep calls off a
    // sally, an outworks defence or a withdrawal even at night.
    if ((out || p == SIEGE_POLICY_WITHDRAW) && k && Flooded()) return SIEGE_POLICY_HOLD_CASTLE;
    // A withdrawal under way is final apart from the flood case above; all the remaining changes
    // are made by day.
    if (BattleIsNight() || p == SIEGE_POLICY_WITHDRAW) return SIEGE_POLICY_NONE;
    if (SiegeShouldWithdraw(kGarrison)) return SIEGE_POLICY_WITHDRAW;
    // The flood settles the matter here, so the rice and force rules below apply only on dry
    // ground.
    if (Flooded()) return p == SIEGE_POLICY_HOLD_CASTLE && !k ? SIEGE_POLICY_SALLY : SIEGE_POLICY_NONE;
    if (p == SIEGE_POLICY_HOLD_CASTLE) {
        // With a rice class of 3 or more the garrison leaves the castle one day in three; the
        // force class picks where to, so 4 gives the outworks and 3 a sally.
        if (c >= 3 && Random(3) == 0) return f > 3 ? SIEGE_POLICY_HOLD_OUTWORKS : SIEGE_POLICY_SALLY;
        return SIEGE_POLICY_NONE;
    }
    if (out) {
        // Force class 4 with rice class 3 goes back to the castle at once, while force class 3
        // goes back one day in four whatever the rice. Force class 4 with rice class 4 stays out.
        if (f >= 4 && c <= 3) return SIEGE_POLICY_HOLD_CASTLE;
        if (f == 3 && Random(4) == 0) return SIEGE_POLICY_HOLD_CASTLE;
    }
    return SIEGE_POLICY_NONE;
}

// Rice when the garrison has enough for a ration, else encouragement.
void RationsOrEncourage() {
    if (BattleSideGetRice(kGarrison) >= SiegeRationsCost())
        DistributeRations();
    else
        SideRaiseMorale(kGarrison);
}

// The castle work of a quiet day: a device while the castle stands nearly
// whole, else a repair.
void CastleWork() {
    // The limit is drawn from 15 to 25: damage of 14 always leads to the device branch, 25 or more
    // always to repair, and 20 to the device in 5 of 11 draws. If the chosen work is not possible
    // the day passes without the other being tried.
    const uint32_t damage = SubSaturated(BattleCastleDefenceCap(), BattleGetCastleDefence());
    if (damage < 15u + Random(11)) {
        if (SiegeAiCanSetDevice()) SiegeAiSetDevice();
    } else if (SiegeAiCanRepair()) {
        SiegeAiRepair();
    }
}

void DefenderAction(uint32_t p, bool k, uint32_t c) {
    const int32_t g = int32_t(AverageMorale(kGarrison));
    // Average morale of 69 or more is always quiet, as the draw then cannot pass 30. At morale 40
    // the draw runs from 0 to 59 and 31 of the 60 values are quiet.
    const bool quiet = RandomOf(100 - g) <= 30;
    if (p == SIEGE_POLICY_HOLD_CASTLE && k) {
        if (quiet) {
            // Castle work needs average morale of at least 42, because a draw over 40 is
            // impossible below that; higher morale makes work more likely.
            if (RandomOf(g) > 40 && SideHasOfficerUnit(kGarrison)) CastleWork();
        } else if (c <= 3) {
            RationsOrEncourage();
        } else if (BattleIsNight() && Affords(kGarrison, SiegeFeastCost(kGarrison))) {
            HoldFeast(kGarrison);
        } else {
            SideRaiseMorale(kGarrison);
        }
        return;
    }
    // Away from the keep, or under another policy, a quiet turn is left unused: castle work and
    // feasts belong to the branch above.
    if (quiet) return;
    if (c <= 3)
        RationsOrEncourage();
    else
        SideRaiseMorale(kGarrison);
}

// ---- the besiegers ---------------------------------------------------------

struct Change {
    // SIEGE_POLICY_NONE marks that nothing changes; keyUnit is then not read.
    uint32_t policy = SIEGE_POLICY_NONE;
    uint32_t keyUnit = 0;
};
Change To(uint32_t policy) {
    // A field fight or a withdrawal is passed on with BATTLE_NO_ID as its key unit, the other
    // policies with 0.
    const bool open = policy == SIEGE_POLICY_FIELD_FIGHT || policy == SIEGE_POLICY_WITHDRAW;
    return Change{policy, open ? BATTLE_NO_ID : 0};
}

Change AttackerPolicyAnyTime(uint32_t p, bool k, uint32_t f, uint32_t c) {
    // The field fight has lost its opponents once all defenders are at the keep, so this branch
    // always returns a new policy, by night as well.
    if (p == SIEGE_POLICY_FIELD_FIGHT && k) {
        if (SiegeShouldWithdraw(kAttackers)) return To(SIEGE_POLICY_WITHDRAW);
        // The order of tests matters: rice class 4 encircles whatever the day. Below that, day 19
        // can still give an encirclement and day 20 gives an assault; an encirclement already
        // closed with force class 4 also turns to assault.
        if (c >= 4) return To(SIEGE_POLICY_ENCIRCLE);
        if (SiegeCanEncircle() && BattleGetDay() < 20)
            return To(Encircled() && f >= 4 ? SIEGE_POLICY_ASSAULT : SIEGE_POLICY_ENCIRCLE);
        return To(SIEGE_POLICY_ASSAULT);
    }
    // Defenders outside the keep break the premise of an encirclement, so this too always yields a
    // change.
    if (p == SIEGE_POLICY_ENCIRCLE && !k) {
        if (SiegeShouldWithdraw(kAttackers)) return To(SIEGE_POLICY_WITHDRAW);
        return To(Hits(2) ? SIEGE_POLICY_FIELD_FIGHT : SIEGE_POLICY_ASSAULT);
    }
    return {};
}

Change AttackerPolicyByDay(uint32_t p, bool k, uint32_t f, uint32_t c) {
    if (SiegeShouldWithdraw(kAttackers)) return To(SIEGE_POLICY_WITHDRAW);
    // An encirclement with defenders outside does not reach this point, because
    // AttackerPolicyAnyTime has already replaced it and the caller then skips this function.
    if (!k) {
        // Force class 4 or more leaves the assault for the field at once, a lower one does so one
        // day in four. The next line goes the other way only below class 3, so class 3 does not
        // swing straight back.
        if (p == SIEGE_POLICY_ASSAULT) return f >= 4 || Random(4) == 0 ? To(SIEGE_POLICY_FIELD_FIGHT) : Change{};
        return f < 3 ? To(SIEGE_POLICY_ASSAULT) : Change{};
    }
    // An encirclement is given up when it can no longer be kept, or when rice class is below 4 and
    // either day 20 has come or the ring is closed with force class 4 or more. With rice class 4
    // only the first reason counts.
    if (p == SIEGE_POLICY_ENCIRCLE &&
        (!SiegeCanEncircle() || (c < 4 && (BattleGetDay() >= 20 || (Encircled() && f >= 4)))))
        return Change{SIEGE_POLICY_ASSAULT, BATTLE_NO_ID};
    return {};
}

// The besiegers' commander tells the player serving under him the policy.
void AnnouncePolicy(uint32_t policy, bool k) {
    const uint32_t h = Commander(kAttackers);
    if (BattlePlayerRole(kAttackers) != 1 || h == BATTLE_NO_ID) return;
    uint32_t l = 0;
    // The number chosen is an offset from message 1429: an assault on a keep holding all
    // defenders, with garrison morale 14, gives 2 and so message 1431. A policy outside the four
    // is passed over in silence.
    switch (policy) {
    case SIEGE_POLICY_ASSAULT:
        l = !k ? 0 : AverageMorale(kGarrison) < 15 ? 2 : 1;
        break;
    case SIEGE_POLICY_ENCIRCLE:
        l = Encircled() ? 4 : 3;
        break;
    case SIEGE_POLICY_FIELD_FIGHT:
        l = 5;
        break;
    case SIEGE_POLICY_WITHDRAW:
        l = 6;
        break;
    default:
        return;
    }
    Say(h, 1429 + l, 1);
}

// A feast or a reward when the besiegers can afford it several times over,
// else encouragement.
void HeartenBesiegers(bool night) {
    // By night the cost tested is the feast's, by day the rewards', to match what is then given;
    // only one of the two is drawn for.
    if (night ? Affords(kAttackers, SiegeFeastCost(kAttackers)) : Affords(kAttackers, SiegeRewardsCost())) {
        if (night)
            HoldFeast(kAttackers);
        else
            GiveRewards();
        return;
    }
    SideRaiseMorale(kAttackers);
}

uint32_t ShakenUnits() {
    uint32_t units[BATTLE_UNIT_COUNT];
    const uint32_t n = BattleListActiveUnits(kAttackers, units);
    // The list is filtered in place, so the same array is source and result; only the count is
    // kept.
    return SelectUnits(n, units, units, [](uint32_t u) { return BattleUnitGetMorale(u) < 20; });
}

void AttackerAction(bool k) {
    const int32_t g = int32_t(AverageMorale(kAttackers));
    const bool night = BattleIsNight() != 0;
    // A single unit with morale under 20 is enough to spend the turn on morale, however high the
    // average. Otherwise the draw is the garrison's: an average of 69 or more never triggers it.
    if (RandomOf(100 - g) > 30 || ShakenUnits() > 0) {
        HeartenBesiegers(night);
        return;
    }
    // Covert work needs night, all defenders at the keep and an average morale above a limit drawn
    // from 30 to 40.
    if (g <= int32_t(30 + Random(11)) || !night || !k) return;
    const int32_t t = int32_t(BattleAverageActiveUnits(kAttackers, BattleUnitGetFatigue));
    // Tired troops feast instead of raiding, and the turn ends even when the feast is too dear. An
    // average fatigue of 41 or less never stops here, since the draw stays at 40 or below.
    if (RandomOf(t) > 40) {
        if (Affords(kAttackers, SiegeFeastCost(kAttackers))) HoldFeast(kAttackers);
        return;
    }
    // A fresh draw, which can only matter from fatigue 62 up; even then one time in three the
    // attack goes ahead.
    if (RandomOf(t) > 60 && Hits(3)) return;
    SiegeAiSurpriseAttack();
}

// ---- the player under the besiegers' commander ------------------------------

// Rumour (0) and arson (1): the commander's order, naming the command unit
// or another, and the named general's answer.
struct CovertOrder {
    uint32_t order, toCommand, toOther;
};
constexpr CovertOrder kCovertOrders[2] = {{1212, 1213, 1214}, {1208, 1209, 1210}};
constexpr uint32_t kGeneralAnswers = 1211;

void OrderCovert(uint32_t count, const uint32_t* units, uint32_t kind) {
    const uint32_t u = PickUnitOf(count, units);
    // The rumour path hands over its list without checking the count, so a pick that yields no
    // unit has to end the order here.
    if (u == BATTLE_NO_ID) return;
    const uint32_t h = Commander(kAttackers);
    if (BattleIsPlayerSide(kAttackers) && h != BATTLE_NO_ID) {
        const CovertOrder& o = kCovertOrders[kind];
        P().SpeakerOpen(h, 1);
        P().SpeakerSay(o.order);
        // The slot is filled before the line that names the unit is spoken.
        P().SetTextSlot(0, BattleUnitName(u, 2));
        const bool command = BattleUnitIsCommand(u) != 0;
        P().SpeakerSay(command ? o.toCommand : o.toOther);
        if (!command && General(u) != BATTLE_NO_ID) P().SpeakerSayAs(General(u), kGeneralAnswers);
        P().SpeakerClose();
    }
    // The talk above is closed first, as this call opens a speaker of its own. It returns either u
    // or the player's unit, and that unit carries out the deed.
    const uint32_t doer = SiegePlayerVolunteers(u, kind);
    if (kind == 0)
        SiegeRumour(doer);
    else
        SiegeSetFire(doer);
}

constexpr const char* kVolunteerMenu[] = {"志愿", "沉默"};

// The opinions the player may give, by the situation.
struct Proposal {
    const char* label;
    // The policy is what the opinion is compared with. An agreeAnswer of 0 means the player adds
    // nothing; retreat has no disagree lines because Propose chooses its refusals itself.
    uint32_t says, policy, agree, agreeAnswer, merit, disagree, disagreeAnswer;
    bool namesPlayer;
};
constexpr Proposal kFieldFight{"进行城外战", 1393, SIEGE_POLICY_FIELD_FIGHT, 1394, 1395, 10, 1396, 1397, false};
constexpr Proposal kAssault{"正面攻城", 1398, SIEGE_POLICY_ASSAULT, 1399, 1400, 20, 1401, 1402, true};
constexpr Proposal kEncircle{"包围，进行持久战", 1403, SIEGE_POLICY_ENCIRCLE, 1405, 1406, 20, 1407, 1408, false};
constexpr Proposal kSiegeOut{"进行持久战", 1404, SIEGE_POLICY_ENCIRCLE, 1405, 1406, 20, 1407, 1408, false};
constexpr Proposal kRetreat{"撤退", 1409, SIEGE_POLICY_WITHDRAW, 1410, 0, 30, 0, 0, true};
constexpr const char* kNoOpinion = "不说意见";

// The proposals offered, without the closing "不说意见".
uint32_t Proposals(const Proposal** out) {
    // At most four entries are written, when defenders are outside and the castle is encircled.
    // The caller's array of 5, and its 6 labels with the closing one, depend on that.
    const bool enc = Encircled(), k = BattleDefendersAllAtKeep() != 0;
    uint32_t n = 0;
    if (!k) out[n++] = &kFieldFight;
    out[n++] = &kAssault;
    if (k && !enc) out[n++] = &kEncircle;
    if (enc) out[n++] = &kSiegeOut;
    out[n++] = &kRetreat;
    return n;
}

void Propose(const Proposal& proposal, uint32_t h, uint32_t policy, uint32_t mine) {
    auto hSays = [h](uint32_t m) { P().SpeakerSayAs(h, m); };
    auto playerSays = [](uint32_t m) { P().SpeakerSayAs(kPlayer, m); };
    P().SpeakerOpen(kPlayer, 0);
    playerSays(proposal.says);
    // The opinion is judged against the policy in force and never changes it: only the merit and
    // the replies differ.
    if (proposal.policy == policy) {
        if (proposal.namesPlayer) P().SetTextSlot(0, PersonGetGivenName(kPlayer));
        hSays(proposal.agree);
        if (proposal.agreeAnswer != 0) playerSays(proposal.agreeAnswer);
        UnitGainMerit(mine, proposal.merit);
    } else if (proposal.policy != SIEGE_POLICY_WITHDRAW) {
        hSays(proposal.disagree);
        playerSays(proposal.disagreeAnswer);
    } else if (!BattleSideCanWithdraw(kAttackers)) {
        hSays(1411);
        playerSays(1412);
    } else if (BattleForceClass() >= 3) {
        hSays(1413);
        playerSays(1414);
    } else {
        hSays(1415);
        playerSays(1416);
        UnitGainMerit(mine, 10);
    }
    P().SpeakerClose();
}

// Without the player's opinion, another subordinate may give his.
void OthersSpeak(uint32_t h, uint32_t policy) {
    uint32_t units[BATTLE_UNIT_COUNT];
    const uint32_t all = BattleListActiveUnits(kAttackers, units);
    // Candidates are led by a valid general and are neither the command unit nor the player's; the
    // filter again works in place.
    const uint32_t n = SelectUnits(all, units, units, [](uint32_t u) {
        return !BattleUnitIsCommand(u) && !BattleUnitIsPlayers(u) && General(u) != BATTLE_NO_ID;
    });
    if (n == 0) {
        Say(h, 1427, 0);
        return;
    }
    const uint32_t u = PickUnitOf(n, units);
    const uint32_t m = General(u);
    // Tactics skill 0 gives sound advice two times in three, skill 3 five times in six. Sound
    // advice names the policy already in force and earns the unit 30 merit.
    if (Hits(OfficerGetTacticsSkill(m) + 3)) {
        const uint32_t line = policy == SIEGE_POLICY_FIELD_FIGHT ? 1417
                              : policy == SIEGE_POLICY_ASSAULT   ? 1418
                              : policy == SIEGE_POLICY_ENCIRCLE  ? 1419
                              : policy == SIEGE_POLICY_WITHDRAW  ? 1420
                                                                 : 0;
        if (line != 0) Say(m, line, 0);
        P().SetTextSlot(0, PersonGetGivenName(m));
        Say(h, 1421, 0);
        UnitGainMerit(u, 30);
        return;
    }
    P().SetTextSlot(0, PersonGetGivenName(m));
    P().SpeakerOpen(h, 0);
    P().SpeakerSay(1422);
    // The rebuffed general answers with one of three lines, 1423 to 1425.
    P().SpeakerSayAs(m, 1423 + Random(3));
    P().SpeakerSayAs(h, 1426);
    P().SpeakerClose();
}

}  // namespace

void SiegeAiDefenderDay() {
    const uint32_t p = BattleSideGetPolicy(kGarrison);
    const bool k = BattleDefendersAllAtKeep() != 0;
    const uint32_t f = BattleForceClass(), c = SiegeRiceClass();
    const uint32_t policy = DefenderPolicy(p, k, f, c);
    // A change of policy uses up the garrison's turn; DefenderAction runs only when the policy
    // stands.
    if (policy != SIEGE_POLICY_NONE) {
        const bool out = policy == SIEGE_POLICY_SALLY || policy == SIEGE_POLICY_HOLD_OUTWORKS;
        SiegeApplyDefenderPolicy(policy, out ? BATTLE_SIDE_UNITS : BATTLE_NO_ID, 0);
        return;
    }
    DefenderAction(p, k, c);
}

void SiegeAiAttackerDay() {
    const uint32_t p = BattleSideGetPolicy(kAttackers);
    const bool k = BattleDefendersAllAtKeep() != 0;
    const uint32_t f = BattleForceClass(), c = SiegeRiceClass();
    const bool night = BattleIsNight() != 0;
    Change change = AttackerPolicyAnyTime(p, k, f, c);
    // The daytime rules are tried only when the rules for any time found nothing, and a withdrawal
    // is not reconsidered.
    if (change.policy == SIEGE_POLICY_NONE && !night && p != SIEGE_POLICY_WITHDRAW)
        change = AttackerPolicyByDay(p, k, f, c);
    const bool changed = change.policy != SIEGE_POLICY_NONE;
    // Must precede the opinion and the announcement, which both read the side's policy and would
    // otherwise speak of the old one.
    if (changed) SiegeApplyAttackerPolicy(change.policy, change.keyUnit);
    // A change by day forces the question; without one it is left to chance. At night the player
    // is not asked, though a change is still announced.
    const bool asked = !night && SiegeAskPlayerOpinion(changed ? 1 : 0) != 0;
    if (changed || asked) AnnouncePolicy(BattleSideGetPolicy(kAttackers), k);
    // Being asked for an opinion does not use up the turn, whereas a change of policy does.
    if (!changed) AttackerAction(k);
}

void SiegeAiSurpriseAttack() {
    uint32_t raid[BATTLE_UNIT_COUNT], ninja[BATTLE_UNIT_COUNT], arson[BATTLE_UNIT_COUNT];
    const uint32_t r = SiegeRaidUnits(raid);
    // With raiders and arsonists both at hand the odds are one half for the raid, one third for
    // arson and one sixth for a rumour. Without arsonists a rumour takes the whole remainder.
    if (r != 0 && Random(2) == 0) {
        SiegeNightRaid(r, raid);
        return;
    }
    const uint32_t a = SiegeArsonUnits(arson);
    if (a == 0 || Random(3) == 0) {
        OrderCovert(SiegeNinjaUnits(ninja), ninja, 0);
        return;
    }
    OrderCovert(a, arson, 1);
}

void SiegeAiRepair() {
    uint32_t units[BATTLE_UNIT_COUNT];
    const uint32_t n = SiegeRepairUnits(units);
    // The count is tested first because the draw indexes the list, which holds nothing usable at
    // 0.
    if (n != 0) RepairCastle(units[Random(n)]);
}

void SiegeAiSetDevice() {
    uint32_t units[BATTLE_UNIT_COUNT];
    const uint32_t n = SiegeDeviceUnits(units);
    // At least 100 in war funds must be at hand before a device is considered.
    if (n == 0 || BattleSideGetFunds(kGarrison) < 100) return;
    const uint32_t u = PickUnitOf(n, units);
    const uint32_t d = General(u);
    if (!BattleUnitIsActive(u) || d == BATTLE_NO_ID) return;
    // 0 falling rocks, 1 the watch, 2 the trap.
    auto rocksOrTrap = [d] { return Hits(3) && OfficerGetSchemingSkill(d) >= 2 ? 2u : 0u; };
    uint32_t device = 0;
    // Rocks or a trap already set call for the watch, a watch already set calls for one of the
    // others. With none set, a general of scheming 2 ends with the watch in half the cases, the
    // trap in a third and rocks in a sixth.
    if (BattleHasFlags(BATTLE_FLAG_ROCKFALL) || BattleHasFlags(BATTLE_FLAG_TRAP))
        device = 1;
    else if (BattleHasFlags(BATTLE_FLAG_SNEAK_BACK))
        device = rocksOrTrap();
    else
        device = Hits(2) ? 1 : rocksOrTrap();
    static constexpr const char* kDeviceNames[3] = {"落石", "潜回", "陷阱"};
    const uint32_t h = Commander(kGarrison);
    if (BattleIsPlayerSide(kGarrison) && h != BATTLE_NO_ID) {
        P().SpeakerOpen(h, 1);
        P().SpeakerSay(1175);
        // A commander who does the work himself speaks for it, with no order given. The lines come
        // in pairs by device: for the trap, 1173 is the commander's and 1174 the other general's.
        if (d == h) {
            P().SpeakerSay(1169 + 2 * device);
        } else {
            P().SetTextSlot(0, BattleUnitName(u, 2));
            P().SetTextSlot(1, kDeviceNames[device]);
            P().SpeakerSay(1176);
            P().SpeakerSayAs(d, 1170 + 2 * device);
        }
        P().SpeakerClose();
    }
    if (device == 0)
        SiegeDeviceRocks(u);
    else if (device == 1)
        SiegeDeviceSneak(u);
    else
        SiegeDeviceTrap(u);
}

uint32_t SiegePlayerVolunteers(uint32_t unit, uint32_t kind) {
    const uint32_t h = Commander(kAttackers);
    const uint32_t mine = BattlePlayersUnit();
    // The offer is made only when another general's unit was picked and the player has an active
    // unit to send; otherwise the picked unit is handed back with no talk.
    if (!BattleIsPlayerSide(kAttackers) || h == BATTLE_NO_ID || BattleUnitIsCommand(unit) ||
        BattleUnitIsPlayers(unit) || !BattleUnitIsActive(mine))
        return unit;
    auto hSays = [h](uint32_t m) { P().SpeakerSayAs(h, m); };
    auto playerSays = [](uint32_t m) { P().SpeakerSayAs(kPlayer, m); };
    P().SpeakerOpen(kPlayer, 0);
    P().SpeakerSay(1215);
    // Any result but the first entry, volunteering, leaves the task with the picked unit.
    if (P().PopupMenu(BATTLE_AT_POINTER, BATTLE_AT_POINTER, 2, kVolunteerMenu, 1, 1, 1) != 0) {
        P().SpeakerClose();
        return unit;
    }
    P().SpeakerSay(670);
    const uint32_t j = OfficerGetNinjutsuSkill(kPlayer), s = OfficerGetSchemingSkill(kPlayer);
    const uint32_t q = BattleUnitGetFatigue(mine);
    // Stays with the picked unit unless one of the two acceptances below replaces it.
    uint32_t doer = unit;
    // A rumour needs some ninjutsu, arson both ninjutsu and scheming; lacking them the player is
    // turned down without a draw.
    if (kind == 0 && j == 0) {
        hSays(687);
        playerSays(688);
    } else if (kind == 1 && (j == 0 || s == 0)) {
        hSays(1216);
        playerSays(688);
    } else if (q < 55u + Random(6)) {
        if (Random(3) == 0) {
            P().SetTextSlot(0, PersonGetGivenName(kPlayer));
            hSays(689);
            playerSays(1217);
            doer = mine;
        } else {
            P().SetTextSlot(0, "其他人");
            hSays(691);
            playerSays(674);
        }
    } else if (Random(4) == 0) {
        P().SetTextSlot(0, PersonGetGivenName(kPlayer));
        hSays(675);
        hSays(684);
        playerSays(692);
        doer = mine;
    } else {
        P().SetTextSlot(0, "其他人");
        hSays(678);
        playerSays(674);
    }
    P().SpeakerClose();
    return doer;
}

uint32_t SiegeAskPlayerOpinion(uint32_t forced) {
    if (BattleGetDay() == 0) return 0;
    const uint32_t h = Commander(kAttackers);
    const uint32_t mine = BattlePlayersUnit();
    if (BattlePlayerRole(kAttackers) != 1 || h == BATTLE_NO_ID || !BattleUnitIsActive(mine)) return 0;
    // An unforced question comes one day in 5 for a commander of tactics skill 0 and one in 20 for
    // skill 3.
    if (!forced && Random(5 * (OfficerGetTacticsSkill(h) + 1)) != 0) return 0;
    const uint32_t policy = BattleSideGetPolicy(kAttackers);
    const Proposal* proposals[5];
    const uint32_t n = Proposals(proposals);
    Say(h, 1390, 0);
    P().NarrationOpen();
    P().NarrationSay(1391);
    // Stays at -1 if the player declines to speak, which is then handled like the closing entry.
    int chosen = -1;
    if (P().AskYesNo(1) == 1) {
        P().NarrationSay(1392);
        const char* labels[6];
        for (uint32_t i = 0; i < n; ++i) labels[i] = proposals[i]->label;
        // The closing label sits at index n, just past the proposals, so with three proposals a
        // choice of 3 means no opinion.
        labels[n] = kNoOpinion;
        chosen = P().PopupMenu(BATTLE_AT_POINTER, BATTLE_AT_POINTER, n + 1, labels, 1, 1, int(n));
    }
    P().NarrationClose();
    // Both bounds are needed: the first keeps -1 from being used as an index, the second keeps out
    // the closing entry, which has no proposal behind it.
    if (chosen >= 0 && uint32_t(chosen) < n)
        Propose(*proposals[chosen], h, policy, mine);
    else
        OthersSpeak(h, policy);
    // Tells the caller that the council was held, even if the player kept silent, so that the
    // policy is announced afterwards.
    return 1;
}

uint32_t SideHasOfficerUnit(uint32_t side) {
    uint32_t units[BATTLE_UNIT_COUNT];
    // Only active units are looked at, so a side with none gives 0; the first one with a valid
    // general settles the answer.
    const uint32_t n = BattleListActiveUnits(side, units);
    for (uint32_t i = 0; i < n; ++i)
        if (General(units[i]) != BATTLE_NO_ID) return 1;
    return 0;
}
