/*
 * Carries out what the two sides of a siege do besides plain fighting: measures that lift morale,
 * the garrison's repairs and devices, the besiegers' rumours and fires, and the night raid. An
 * action typically spends, draws its outcome, changes the unit records through the capped helpers,
 * then animates, refreshes the panel and tells the player. The records hold all lasting state, and
 * everything seen or heard goes through P(). Skills come from the side's commander or the unit's
 * general, and a random draw or a fixed value stands in when there is no valid one. Reordering the
 * draws changes how a seeded siege plays out.
 */
#include "battle/siege_actions.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "battle/battle_end_checks.h"
#include "battle/battle_formulas.h"
#include "battle/battle_grid.h"
#include "battle/battle_map.h"
#include "battle/battle_presenter.h"
#include "battle/battle_records.h"
#include "battle/keep_formulas.h"
#include "battle/unit_actions.h"
#include "engine/helpers.h"
#include "engine/random.h"
#include "world/holding.h"
#include "world/officer.h"

namespace {

// Both are person ids for speech. kPlayer also serves as an officer id where the player's own
// skills are read.
constexpr uint32_t kPlayer = 0, kSoldiersVoice = 268;
// The ceiling of morale and fatigue alike.
constexpr uint32_t kCap = 99;
constexpr uint32_t kAttackers = 0, kGarrison = 1;

BattlePresenter& P() { return BattleGetPresenter(); }

// False only on a draw of 0: with Random(n) running from 0 to n − 1, Hits(5) is true four times in
// five. It is used to confirm a failure already rolled, so n sets how often luck still turns it
// into a success.
bool Hits(uint32_t n) { return Random(n) != 0; }
bool ValidOfficer(uint32_t officer) { return OfficerIdValid(officer) != 0; }

uint32_t Eloquence(uint32_t o) { return OfficerGetEloquenceSkill(o); }
uint32_t Charm(uint32_t o) { return OfficerGetCharm(o); }
uint32_t Fortification(uint32_t o) { return OfficerGetFortificationSkill(o); }
uint32_t Scheming(uint32_t o) { return OfficerGetSchemingSkill(o); }
uint32_t Ninjutsu(uint32_t o) { return OfficerGetNinjutsuSkill(o); }

uint32_t Soldiers(uint32_t side) { return BattleSumActiveUnits(side, BattleUnitGetSoldiers); }

void AddMorale(uint32_t unit, uint32_t n) { BattleUnitSetMorale(unit, AddCapped(BattleUnitGetMorale(unit), n, kCap)); }
void AddFatigue(uint32_t unit, uint32_t n) {
    BattleUnitSetFatigue(unit, AddCapped(BattleUnitGetFatigue(unit), n, kCap));
}
void SubFatigue(uint32_t unit, uint32_t n) { BattleUnitSetFatigue(unit, SubSaturated(BattleUnitGetFatigue(unit), n)); }
void SubMorale(uint32_t unit, uint32_t n) { BattleUnitSetMorale(unit, SubSaturated(BattleUnitGetMorale(unit), n)); }
// value − n, never below 1 (a value already below 1 stays).
uint32_t SubToOne(uint32_t value, uint32_t n) { return value <= 1 ? value : value - std::min(n, value - 1); }
void SubMoraleToOne(uint32_t unit, uint32_t n) { BattleUnitSetMorale(unit, SubToOne(BattleUnitGetMorale(unit), n)); }

// The side's commander when he is a valid officer, else BATTLE_NO_ID.
uint32_t Commander(uint32_t side) {
    const uint32_t c = BattleSideCommander(side);
    return ValidOfficer(c) ? c : BATTLE_NO_ID;
}
// Role 0 is the player in command. This is narrower than BattleIsPlayerSide, which also holds when
// he serves under another commander.
bool PlayerCommands(uint32_t side) { return BattlePlayerRole(side) == 0; }

// The unit's general when he is a valid officer, else BATTLE_NO_ID.
uint32_t General(uint32_t unit) {
    const uint32_t g = BattleUnitGetGeneral(unit);
    return ValidOfficer(g) ? g : BATTLE_NO_ID;
}

void Narrate(uint32_t message) { BattlePresentNarration(message); }
// Fills text slot 0, so it has to run before the narration that names the unit.
void SlotFullName(uint32_t unit) { P().SetTextSlot(0, BattleUnitName(unit, 3)); }

// A dialogue: the first speaker opens it (his unit called out when marked),
// every line is said by its own speaker.
struct Line {
    uint32_t person;
    uint32_t message;
};
void Dialogue(std::initializer_list<Line> lines, bool mark) {
    // The opening speaker is read from the first line, which an empty list does not have.
    if (lines.size() == 0) return;
    P().SpeakerOpen(lines.begin()->person, mark ? 1 : 0);
    for (const Line& line : lines) P().SpeakerSayAs(line.person, line.message);
    P().SpeakerClose();
}
void Say(uint32_t person, uint32_t message, bool mark) { Dialogue({{person, message}}, mark); }

// A snapshot of unit ids, of which only the first count entries are set; begin and end keep a loop
// within them. Units that fall later stay in the list, so code that changes units in between must
// test them again.
struct Units {
    uint32_t list[BATTLE_UNIT_COUNT];
    uint32_t count = 0;
    const uint32_t* begin() const { return list; }
    const uint32_t* end() const { return list + count; }
};
Units ActiveUnits(uint32_t side) {
    Units u;
    u.count = BattleListActiveUnits(side, u.list);
    return u;
}
Units KeepUnits() {
    Units u;
    u.count = BattleListUnitsAtKeep(u.list);
    return u;
}

// 0 when d is 0 becomes 1 + R(2).
uint32_t AtLeastOne(int32_t d) { return d > 0 ? uint32_t(d) : 1 + Random(2); }

// d += R(d + 1), then less the malus (not below 0), then at least 1.
uint32_t SpreadGain(int32_t d, int32_t malus) {
    // With d = 4 and malus 3 the draw gives 4 to 8, and 1 to 5 remain. With d = 2 and malus 5
    // nothing remains of 2 to 4, and AtLeastOne makes it 1 or 2, so a measure that was paid for
    // never yields a gain of 0.
    d = std::max(0, d);
    d += Random(uint32_t(d) + 1);
    return AtLeastOne(std::max(0, d - malus));
}

// The measure's speech on the player's side, by a valid commander.
bool SpeechShown(uint32_t side) { return BattleIsPlayerSide(side) && Commander(side) != BATTLE_NO_ID; }

// The measure's gain d for every active unit (and a fatigue relief), its
// animation and the commander's narration.
void Hearten(uint32_t side, uint32_t d, uint32_t fatigueBase, uint32_t fatigueSpread, bool banquet,
             uint32_t narration) {
    const Units units = ActiveUnits(side);
    for (uint32_t u : units) {
        AddMorale(u, d);
        // A base of 0 means no relief and takes no draw either; rewards and prize money pass it.
        if (fatigueBase != 0) SubFatigue(u, fatigueBase + Random(fatigueSpread));
    }
    if (banquet)
        P().AnimGroupBanquet(units.count, units.list);
    else
        P().AnimGroupMorale(units.count, units.list);
    P().RefreshPanel();
    // A player who merely serves on the side sees the animation but not this text, which is meant
    // for the one who gave the order.
    if (PlayerCommands(side)) Narrate(narration);
}

// Speech of a measure: the commander, then the soldiers' voice.
void MeasureSpeech(uint32_t side, uint32_t commanderLine, uint32_t soldiersLine) {
    if (SpeechShown(side)) Dialogue({{Commander(side), commanderLine}, {kSoldiersVoice, soldiersLine}}, false);
}

}  // namespace

// The four costs are the larger of a floor and a share of the soldiers now active: 6,000 defenders
// cost 6000 / 40 = 150 here, and below 2,000 the floor of 50 holds. The price moves with the
// losses, so ask for it again each turn.
uint32_t SiegeRationsCost() { return std::max(50u, Soldiers(kGarrison) / 40); }
uint32_t SiegeFeastCost(uint32_t side) { return std::max(100u, Soldiers(side) / 40); }
uint32_t SiegeRewardsCost() { return std::max(100u, Soldiers(kAttackers) / 30); }
uint32_t SiegePrizeMoneyCost() { return std::max(200u, Soldiers(kAttackers) / 50); }

void SideRaiseMorale(uint32_t side) {
    if (!BattleSideValid(side)) return;
    const uint32_t c = Commander(side);
    const bool led = c != BATTLE_NO_ID;
    const int32_t cls = int32_t(BattleForceClass());
    const int32_t enc = int32_t(SiegeEncirclementState());
    // The 1 keeps the range of the draw above 0 for a commander who has neither skill.
    const uint32_t s = led ? OfficerGetMartialArtsSkill(c) + Eloquence(c) + 1 : 2 + Random(3);
    // A higher class makes failure rarer for the attackers and more frequent for the garrison,
    // whose chances also depend on the encirclement.
    const int32_t p = side == kGarrison ? cls + enc : 6 - cls;
    // With skills 2 and 3, s is 6; if p is 3, the draws 0 to 3 fail, and one in five of these is
    // waived, which leaves 4/6 × 4/5 = 8/15. A negative p cannot fail.
    const bool failed = p >= int32_t(Random(s)) && Hits(5);
    // A failed attempt is voiced only when the player commands; if he serves under the commander,
    // he hears the speech of a success alone.
    if (BattleIsPlayerSide(side) && led && (!failed || PlayerCommands(side)))
        Say(c, (side == kAttackers ? 1111 : 1114) + Random(3), true);
    if (!failed) {
        // Without a commander this is a new draw, not the one in s, so the chance and the size of
        // the gain are independent.
        const int32_t e = led ? int32_t(OfficerGetMartialArtsSkill(c) + Eloquence(c) + 1) : int32_t(2 + Random(3));
        // f is what the situation takes off the gain. For a garrison at class 2 with e = 6,
        // encirclement makes f 5 and leaves 1; flooding makes it 8, and AtLeastOne then gives 1 or
        // 2.
        const int32_t f = side == kAttackers       ? 7 - cls
                          : enc == SIEGE_ENCIRCLED ? cls + 3
                          : enc == SIEGE_FLOODED   ? cls + 6
                                                   : cls + 1;
        const uint32_t d = AtLeastOne(std::max(0, e - f));
        const Units units = ActiveUnits(side);
        for (uint32_t u : units) AddMorale(u, d);
        P().AnimGroupMorale(units.count, units.list);
    }
    const uint32_t command = BattleCommandUnitOf(side);
    // The command unit tires whether the attempt worked or not: the player's own by 1 or 2,
    // another by 0 or 1.
    AddFatigue(command, BattleUnitIsPlayers(command) ? 1 + Random(2) : Random(2));
    P().RefreshPanel();
    if (PlayerCommands(side)) Narrate(failed ? 1118 : 1117);
}

void DistributeRations() {
    BattleSideSpendRice(kGarrison, SiegeRationsCost());
    MeasureSpeech(kGarrison, 1120, 1121);
    const uint32_t c = Commander(kGarrison);
    const int32_t b = c != BATTLE_NO_ID ? int32_t(Eloquence(c) + Charm(c)) / 2 : int32_t(Random(4));
    // With eloquence 3 and charm 7, b is 5; at class 2 and a draw of 1, d is (5 + 1 − 2 + 6) / 2 =
    // 5. SpreadGain widens that to 5 to 10, and an encirclement leaves 2 to 7.
    const int32_t d = (b + int32_t(Random(2)) - int32_t(BattleForceClass()) + 6) / 2;
    const uint32_t enc = SiegeEncirclementState();
    const int32_t malus = enc == SIEGE_ENCIRCLED ? 3 : enc == SIEGE_FLOODED ? 5 : 0;
    Hearten(kGarrison, SpreadGain(d, malus), 2, 2, false, 1122);
}

void HoldFeast(uint32_t side) {
    if (!BattleSideValid(side)) return;
    BattleSideSpendFunds(side, SiegeFeastCost(side));
    MeasureSpeech(side, 1124, 1125);
    const uint32_t c = Commander(side);
    const int32_t e = c != BATTLE_NO_ID ? int32_t(Charm(c) + Eloquence(c)) / 2 : int32_t(Random(4));
    const int32_t cls = int32_t(BattleForceClass());
    const uint32_t enc = SiegeEncirclementState();
    int32_t g = 0, malus = 0;
    // The sides mirror each other: the class lowers the garrison's gain and raises the attackers',
    // and a closed siege costs the garrison what an open one costs the attackers.
    if (side == kGarrison) {
        g = e + int32_t(Random(2)) - cls + 7;
        malus = enc == SIEGE_ENCIRCLED ? 3 : enc == SIEGE_FLOODED ? 5 : 0;
    } else {
        g = int32_t(Random(2)) + e + cls + 1;
        malus = enc == SIEGE_OPEN ? 3 : 0;
    }
    // The floor of 2 keeps h / 2 at 1 or more: h = 2 gives a gain of 1 or 2, h = 9 one of 4 to 8.
    const int32_t h = std::max(2, std::max(1, g) - malus);
    const uint32_t d = uint32_t(h / 2) + Random(uint32_t(h / 2) + 1);
    Hearten(side, d, 1, 2, true, 1126);
}

void GiveRewards() {
    BattleSideSpendFunds(kAttackers, SiegeRewardsCost());
    const uint32_t c = Commander(kAttackers);
    if (SpeechShown(kAttackers)) {
        if (PlayerCommands(kAttackers))
            Dialogue({{c, 1128}, {kSoldiersVoice, 1129}}, false);
        else
            Say(c, 1131, false);
    }
    const int32_t b = c != BATTLE_NO_ID ? int32_t(Charm(c) + Eloquence(c) + 1) / 2 + 1 : int32_t(2 + Random(4));
    // Charm 6 and eloquence 2 make b = 9 / 2 + 1 = 5; at class 3 and a draw of 0, d is 4. That
    // spreads to 4 to 8, of which an open siege leaves 1 to 5.
    const int32_t d = (b + int32_t(BattleForceClass()) + int32_t(Random(2))) / 2;
    Hearten(kAttackers, SpreadGain(d, SiegeEncirclementIs(SIEGE_OPEN) ? 3 : 0), 0, 0, false, 1130);
}

void OfferPrizeMoney() {
    BattleSideSpendFunds(kAttackers, SiegePrizeMoneyCost());
    MeasureSpeech(kAttackers, 1138, 1139);
    const uint32_t c = Commander(kAttackers);
    const int32_t b = c != BATTLE_NO_ID ? int32_t(Eloquence(c) + Charm(c) + 1) / 3 : int32_t(1 + Random(6)) / 3;
    const int32_t d = (b + int32_t(BattleForceClass()) / 2 + int32_t(Random(2))) / 2;
    // Drawn ahead of the siege progress; moving the call into Hearten's arguments would swap the
    // two draws.
    const uint32_t gain = SpreadGain(d, 0);
    // Prize money is the one measure here that also advances the siege itself, by 5 to 7.
    BattleAddSiegeProgress(5 + Random(3));
    Hearten(kAttackers, gain, 0, 0, false, 1140);
}

// ---- castle work -----------------------------------------------------------

namespace {

bool GarrisonUnit(uint32_t unit) { return BattleUnitIsActive(unit) && BattleUnitIsDefender(unit); }

uint32_t CastleScale() {
    // A negative id means that there is no holding to ask, which counts as scale 0. The cap at 3
    // bounds the divisor in RepairCastle.
    const int32_t h = BattleGetSideArmy(kGarrison);
    return h >= 0 ? std::min<uint32_t>(HoldingGetScale(uint32_t(h)), 3) : 0;
}

// Silent unless the player is on the garrison's side and both commander and general are valid. If
// he commands, the working unit alone speaks, he himself when it is his. If he serves, the
// commander gives the order first.
void RepairSpeech(uint32_t unit) {
    const uint32_t c = Commander(kGarrison), g = General(unit);
    if (!BattleIsPlayerSide(kGarrison) || c == BATTLE_NO_ID || g == BATTLE_NO_ID) return;
    if (PlayerCommands(kGarrison)) {
        if (BattleUnitIsPlayers(unit))
            Say(kPlayer, 1151, false);
        else
            Say(g, 1152, true);
        return;
    }
    P().SpeakerOpen(c, 0);
    P().SpeakerSay(1149);
    // When the commander's own unit does the work he has nobody to order, so he says the worker's
    // line himself.
    if (BattleUnitIsCommand(unit)) {
        P().SpeakerSay(1151);
    } else {
        P().SetTextSlot(0, BattleUnitName(unit, 2));
        P().SpeakerSay(1150);
        P().SpeakerSayAs(g, 1152);
    }
    P().SpeakerClose();
}

// What a garrison unit's work tells the player's side: his own unit speaks,
// else the narration names the unit.
void ReportWork(uint32_t unit, uint32_t own, uint32_t byPlayer, uint32_t other) {
    if (!BattleIsPlayerSide(kGarrison)) return;
    SlotFullName(unit);
    if (BattleUnitIsPlayers(unit))
        Say(kPlayer, own, false);
    else
        Narrate(PlayerCommands(kGarrison) ? byPlayer : other);
}

// One castle device: its flag, its price, what it costs the unit in fatigue, and three messages
// for ReportWork, spoken by the player for his own unit, or narrated for another unit when he
// commands or when he serves.
struct Device {
    uint32_t flag;
    uint32_t cost, perSkill;  // cost − perSkill × (scheming + fortification)
    uint32_t bareCost;        // without a general: bareCost − R(3)
    uint32_t fatigue, fatigueSpread;
    uint32_t own, byPlayer, other;
};
// With scheming 3 and fortification 2 the rocks cost 80 − 3 × 5 = 65; without a general they cost
// 77 to 79.
constexpr Device kRocks{BATTLE_FLAG_ROCKFALL, 80, 3, 79, 3, 3, 1178, 1179, 1180};
constexpr Device kSneak{BATTLE_FLAG_SNEAK_BACK, 50, 2, 50, 2, 2, 1182, 1183, 1184};
constexpr Device kTrap{BATTLE_FLAG_TRAP, 100, 4, 99, 3, 3, 1186, 1187, 1188};

void SetDevice(uint32_t unit, const Device& device) {
    if (!GarrisonUnit(unit)) return;
    const uint32_t g = General(unit);
    const uint32_t cost = g != BATTLE_NO_ID
                              ? SubSaturated(device.cost, device.perSkill * (Scheming(g) + Fortification(g)))
                              : device.bareCost - Random(3);
    BattleSideSpendFunds(kGarrison, cost);
    // The device is one flag of the battle and not a property of the unit, so it outlasts the
    // turn. The watch's flag is lowered again by CaughtByWatch.
    BattleSetFlagBits(device.flag, 1);
    AddFatigue(unit, device.fatigue + Random(device.fatigueSpread));
    UnitGainMerit(unit, 20 + Random(6));
    P().AnimCastleWorks();
    P().RefreshPanel();
    ReportWork(unit, device.own, device.byPlayer, device.other);
}

}  // namespace

void RepairCastle(uint32_t unit) {
    if (!GarrisonUnit(unit)) return;
    RepairSpeech(unit);
    const uint32_t g = General(unit);
    const uint32_t scale = CastleScale();
    const uint32_t skill = g != BATTLE_NO_ID ? Fortification(g) : Random(3);
    // Large castles gain less: at scale 0 a skill of 3 repairs 9 + 3 = 12, while at scale 3 a
    // skill of 2 repairs 9 / 4 = 2 and the skill adds nothing, being below the scale.
    const uint32_t r = std::max(1u, 9 / (scale + 1) + SubSaturated(skill, scale));
    const uint32_t before = BattleGetCastleDefence();
    // Taken as the difference the call made, not as r, because this is the number the player is
    // told.
    const uint32_t gained = BattleAddCastleDefence(r) - before;
    uint32_t a = 0, b = 0;
    if (g != BATTLE_NO_ID) {
        a = Fortification(g);
        b = 6 + Random(5);
    } else {
        a = 6 + Random(5);
        b = Random(3);
    }
    BattleSideSpendFunds(kGarrison, SubSaturated(300 - a * b, Random(4)));
    AddFatigue(unit, 3 + Random(3));
    UnitGainMerit(unit, 20 + Random(6));
    P().AnimCastleWorks();
    P().RefreshPanel();
    // The slot must be filled before ReportWork shows the line that may quote it.
    if (BattleIsPlayerSide(kGarrison)) P().SetNumberSlot(0, int32_t(gained));
    ReportWork(unit, 1153, 1154, 1155);
}

void SiegeDeviceRocks(uint32_t unit) { SetDevice(unit, kRocks); }
void SiegeDeviceSneak(uint32_t unit) { SetDevice(unit, kSneak); }
void SiegeDeviceTrap(uint32_t unit) { SetDevice(unit, kTrap); }

// ---- covert actions --------------------------------------------------------

namespace {

// The values index kCovert, so its rows must keep this order.
enum Covert : uint32_t { COVERT_RUMOUR = 0, COVERT_FIRE = 1 };

// By covert action: the player's opening line, the watch's narration for his
// own unit and another, the failed entry's narration for his and another.
struct CovertLines {
    uint32_t opening, caughtOwn, caughtOther, outOwn, outOther;
};
constexpr CovertLines kCovert[2] = {{1219, 1221, 1222, 1226, 1227}, {1282, 1283, 1284, 1285, 1286}};

void AllKeepUnits(void (*change)(uint32_t unit, uint32_t n), uint32_t base, uint32_t spread) {
    for (uint32_t u : KeepUnits()) change(u, base + Random(spread));
}

// The garrison's rice burnt or spoilt: max(1, soldiers / per) × k.
void SpoilRice(uint32_t per, uint32_t k) {
    // The division comes before the factor: 5,900 soldiers at 300 each count as 19, and k = 6
    // burns 114. Fewer than 300 still count as 1.
    BattleSideSpendRice(kGarrison, std::max(1u, Soldiers(kGarrison) / per) * k);
}

// Narration of the outcome: one text for a garrison the player is in,
// another naming the unit.
void NarrateCovert(uint32_t unit, uint32_t defended, uint32_t named) {
    if (BattleIsPlayerSide(kGarrison)) {
        Narrate(defended);
        return;
    }
    SlotFullName(unit);
    Narrate(named);
}

// The 潜回 watch catches the infiltrator: the action ends.
bool CaughtByWatch(uint32_t unit, uint32_t kind, uint32_t n, bool own) {
    // Without a watch the flag test ends this and no draw is taken. With one the chance is 2 in n
    // + 3: two in three at ninjutsu 0, one in three at 3.
    if (!BattleHasFlags(BATTLE_FLAG_SNEAK_BACK) || Random(n + 3) >= 2) return false;
    BattleUnitSetSoldiers(unit, SubSaturated(BattleUnitGetSoldiers(unit), 20 + Random(11)));
    SubMoraleToOne(unit, 3 + Random(3));
    AddFatigue(unit, 2 + Random(3));
    UnitGainMerit(unit, 3 + Random(3));
    AllKeepUnits(AddMorale, 2, 2);
    // A catch uses the watch up; an infiltrator who slips past leaves it standing for the next.
    BattleSetFlagBits(BATTLE_FLAG_SNEAK_BACK, 0);
    if (own) Say(kPlayer, 1220, false);
    P().AnimNinja(unit, 2);
    P().RefreshPanel();
    if (own && !BattleIsPlayerSide(kGarrison))
        Narrate(kCovert[kind].caughtOwn);
    else
        NarrateCovert(unit, 1223, kCovert[kind].caughtOther);
    return true;
}

// The infiltrator does not get in: the action ends.
bool KeptOut(uint32_t unit, uint32_t kind, uint32_t n, bool own) {
    // The same odds as the watch, drawn separately. At ninjutsu 1 half get through here, and only
    // a quarter when a watch stands as well. Being kept out costs the unit nothing and still earns
    // a little merit.
    if (Random(n + 3) >= 2) return false;
    if (own) {
        Dialogue({{kSoldiersVoice, 1224}, {kPlayer, 1225}}, false);
        Narrate(kCovert[kind].outOwn);
    } else {
        NarrateCovert(unit, 1228, kCovert[kind].outOther);
    }
    UnitGainMerit(unit, 3 + Random(3));
    return true;
}

// The rumour of a unit that is not the player's: there is no choice of kind, and a success lowers
// morale and raises fatigue at the keep together.
void AiRumour(uint32_t unit, bool success) {
    if (success) {
        P().AnimRumour(BattleKeepCell(), Random(6));
        AddMorale(unit, 1 + Random(3));
        UnitGainMerit(unit, 15 + Random(6));
        for (uint32_t u : KeepUnits()) {
            SubMoraleToOne(u, 3 + Random(3));
            AddFatigue(u, 3 + Random(3));
        }
        P().RefreshPanel();
        NarrateCovert(unit, 1278, 1277);
        return;
    }
    SubMoraleToOne(unit, 1 + Random(2));
    AddFatigue(unit, 1 + Random(3));
    UnitGainMerit(unit, 3 + Random(3));
    // A failure may even hearten the keep: each unit there draws 0 or 1.
    AllKeepUnits(AddMorale, 0, 2);
    P().RefreshPanel();
    NarrateCovert(unit, 1280, 1279);
}

void AiFire(uint32_t unit, bool success, uint32_t g) {
    // Shown before the outcome, so a failed fire also starts and is then put out.
    P().AnimFireStart();
    if (success) {
        P().AnimFireBurn();
        AddMorale(unit, 1 + Random(3));
        UnitGainMerit(unit, 15 + Random(6));
        for (uint32_t u : KeepUnits()) {
            SubMoraleToOne(u, 2 + Random(3));
            AddFatigue(u, 2 + Random(3));
        }
        // The factor is made as in PlayerFire, scheming + ninjutsu + 1; without a general it is 4
        // or 5, that of a fairly skilled one.
        SpoilRice(300, g != BATTLE_NO_ID ? Scheming(g) + Ninjutsu(g) + 1 : 4 + Random(2));
        P().RefreshPanel();
        NarrateCovert(unit, 1312, 1311);
        return;
    }
    P().AnimFireOut();
    SubMoraleToOne(unit, 1);
    AddFatigue(unit, 1 + Random(2));
    UnitGainMerit(unit, 3 + Random(3));
    AllKeepUnits(AddMorale, 0, 2);
    P().RefreshPanel();
    NarrateCovert(unit, 1280, 1313);
}

// The player's choice among labels (kinds[i] the kind of row i): he asks,
// picks without cancel and confirms; the speech stays open.
uint32_t ChooseKind(uint32_t count, const char* const* labels, const uint32_t* kinds, uint32_t prompt,
                    uint32_t confirm) {
    // The only way out is a yes. The fallbacks passed below are row 0 and yes, so a presenter that
    // merely returns them leaves in the first round.
    for (;;) {
        P().SpeakerSay(prompt);
        const int row = P().PopupMenu(BATTLE_AT_POINTER, BATTLE_AT_POINTER, count, labels, 1, 0, 0);
        // Rows that are not offered are missing from the menu, so kinds turns the row back into a
        // kind. A row out of range, such as a negative one, counts as the first.
        const uint32_t kind = kinds[row >= 0 && uint32_t(row) < count ? uint32_t(row) : 0];
        // The confirming messages are consecutive, one for each kind in order.
        P().SpeakerSay(confirm + kind);
        if (P().AskYesNo(1) == 1) return kind;
    }
}

// A step of the player's dialogue with his men: a line, the pause, the rumour.
constexpr uint32_t kPause = 0xFFFF, kRumourAnim = 0xFFFE;
constexpr uint32_t kP = kPlayer, kV = kSoldiersVoice;

void Play(std::initializer_list<Line> steps) {
    bool open = false;
    for (const Line& step : steps) {
        if (step.person == kPause || step.person == kRumourAnim) {
            // The speech has to be closed before a pause or an animation, and the next spoken line
            // opens it again. open keeps two markers in a row, or one at the end, from closing it
            // twice.
            if (open) P().SpeakerClose();
            open = false;
            if (step.person == kPause)
                P().AnimPause(30);
            else
                P().AnimRumour(BattleKeepCell(), Random(6));
            continue;
        }
        if (!open) P().SpeakerOpen(step.person, 0);
        open = true;
        P().SpeakerSayAs(step.person, step.message);
    }
    if (open) P().SpeakerClose();
}
constexpr Line kPauseStep{kPause, 0}, kRumourStep{kRumourAnim, 0};

// The position is the kind: the cases in PlayerRumour and the confirming messages depend on this
// order.
constexpr const char* kRumourLabels[] = {"降低士气", "增加疲劳度", "减少士兵数", "减少军粮"};
// In the order of kFireTargets; kWall and kGranary are positions in both.
constexpr const char* kFireLabels[] = {"城内", "城墙", "粮仓"};

// The player's unit after a failure; a rumour also tires it.
void CovertFailed(uint32_t unit, bool tired) {
    SubMoraleToOne(unit, 1 + Random(2));
    if (tired) AddFatigue(unit, 1 + Random(2));
    UnitGainMerit(unit, 3 + Random(3));
    P().RefreshPanel();
}

void PlayerRumour(uint32_t unit) {
    const uint32_t scheming = Scheming(kPlayer);
    const char* labels[4];
    uint32_t kinds[4];
    uint32_t count = 0;
    for (uint32_t k = 0; k < 4; ++k) {
        // Kinds 0 and 1 are always offered, so the menu is never empty. The soldiers need scheming
        // 2, the rice scheming 3 and some rice left to spoil.
        const bool offered =
            k < 2 || (k == 2 && scheming >= 2) || (k == 3 && scheming == 3 && BattleSideGetRice(kGarrison) > 0);
        // The comma works from left to right: the label is stored before count moves on, so a
        // label and its kind share one index.
        if (offered) labels[count] = kRumourLabels[k], kinds[count++] = k;
    }
    P().SpeakerOpen(kPlayer, 0);
    P().SpeakerSay(1229);
    const uint32_t kind = ChooseKind(count, labels, kinds, 1230, 1231);
    P().SpeakerClose();
    P().AnimPause(30);
    // Eloquence counts double: ninjutsu 2 and eloquence 3 draw from 0 to 8. v is drawn once, and
    // each kind sets its own threshold against it.
    const uint32_t v = Random(Ninjutsu(kPlayer) + 2 * Eloquence(kPlayer) + 1);
    bool failed = false;
    switch (kind) {
    case 0:
        // The threshold is 1 to 3, so a v of 0 or 1 always falls short and one above 3 never does.
        // Of those that fall short, one in six still succeeds through Hits.
        failed = v <= 1u + Random(3) && Hits(6);
        if (failed) {
            Play({{kP, 1235}, {kV, 1241}, {kP, 1242}});
            Narrate(1243);
            break;
        }
        Play({{kP, 1235}, {kV, 1236}, {kP, 1237}, {kV, 1238}, kPauseStep, {kP, 1239}, kRumourStep});
        AddMorale(unit, 2 + Random(2));
        UnitGainMerit(unit, 15 + Random(6));
        // Each unit loses 6 to 10, down to 0 if need be, whereas AiRumour stops at 1.
        AllKeepUnits(SubMorale, 6, 5);
        P().RefreshPanel();
        Narrate(1240);
        break;
    case 1:
        // This rumour is seen spreading before its outcome is drawn, and a second time when it
        // works; the other kinds show it on success alone.
        Play({{kP, 1244}, kRumourStep});
        failed = v <= 1u + Random(2) && Hits(5);
        if (failed) {
            Play({{kV, 1250}, {kP, 1251}, {kV, 1252}, {kP, 1253}});
            Narrate(1254);
            break;
        }
        Play({{kV, 1245}, {kP, 1246}, {kV, 1247}, kPauseStep, {kP, 1248}, kRumourStep});
        AddMorale(unit, 2 + Random(2));
        UnitGainMerit(unit, 15 + Random(6));
        AllKeepUnits(AddFatigue, 6, 5);
        P().RefreshPanel();
        Narrate(1249);
        break;
    case 2:
        failed = v <= 2u + Random(2) && Hits(7);
        if (failed) {
            Play({{kP, 1255}, {kV, 1256}, {kP, 1257}, {kP, 1258}, {kV, 1262}, {kV, 1263}, {kP, 1264}});
            Narrate(1265);
            break;
        }
        Play({{kP, 1255}, {kV, 1256}, {kP, 1257}, {kP, 1258}, {kV, 1259}, kPauseStep, {kP, 1260}, kRumourStep});
        AddMorale(unit, 2 + Random(2));
        UnitGainMerit(unit, 25 + Random(6));
        for (uint32_t u : KeepUnits()) {
            SubMorale(u, 1 + Random(2));
            // Each unit loses 30 to 50 soldiers but keeps at least one: a unit of 20 drops to 1,
            // so desertion alone empties none.
            BattleUnitSetSoldiers(u, SubToOne(BattleUnitGetSoldiers(u), 30 + Random(21)));
        }
        P().RefreshPanel();
        Narrate(1261);
        break;
    default:
        failed = v <= 2u + Random(2) && Hits(6);
        if (failed) {
            Play({{kP, 1266}, {kV, 1272}, {kP, 1273}, {kV, 1274}, {kP, 1275}});
            Narrate(1276);
            break;
        }
        Play({{kP, 1266}, {kV, 1267}, {kP, 1268}, {kV, 1269}, kPauseStep, {kP, 1270}, kRumourStep});
        AddMorale(unit, 2 + Random(2));
        UnitGainMerit(unit, 25 + Random(6));
        AllKeepUnits(SubMorale, 1, 2);
        // The factor is a plain draw of 3 to 5; the player's skills count only in the chance of
        // success.
        SpoilRice(200, 3 + Random(3));
        P().RefreshPanel();
        Narrate(1271);
        break;
    }
    // Each case has already told its own failure; the losses they share are taken here.
    if (failed) CovertFailed(unit, true);
}

// By fire target: the thresholds of v (1 + R(spread) + base) and the long
// shot, the gains and losses, and the lines.
struct FireTarget {
    uint32_t base, spread, longShot;
    uint32_t merit, meritSpread;
    uint32_t keepLoss, keepFatigue;  // plus R(3) each, except at the granary
    uint32_t soldiersSays, playerSays, narration, failSoldiers, failPlayer, failNarration;
};
constexpr FireTarget kFireTargets[3] = {
    {1, 2, 5, 15, 5, 4, 4, 1294, 1295, 1296, 1297, 1298, 1299},
    {2, 2, 7, 20, 6, 3, 3, 1300, 1295, 1301, 1302, 1303, 1304},
    {1, 3, 6, 15, 5, 1, 1, 1305, 1306, 1307, 1308, 1309, 1310},
};
constexpr uint32_t kGranary = 2, kWall = 1;

void PlayerFire(uint32_t unit) {
    const char* labels[3];
    uint32_t targets[3];
    uint32_t count = 0;
    for (uint32_t t = 0; t < 3; ++t) {
        // Target 0 is always offered, so the menu has a first row. The wall needs some defence
        // left to damage, and the granary some rice to burn.
        const bool offered = t == 0 || (t == kWall && BattleGetCastleDefence() > 0) ||
                             (t == kGranary && BattleSideGetRice(kGarrison) > 0);
        if (offered) labels[count] = kFireLabels[t], targets[count++] = t;
    }
    P().SpeakerOpen(kPlayer, 0);
    P().SpeakerSay(1229);
    const uint32_t target = ChooseKind(count, labels, targets, 1287, 1288);
    P().SpeakerSay(1291 + target);
    P().SpeakerClose();
    const FireTarget& t = kFireTargets[target];
    // k is at least 1. It sets the range of v and is also the factor for the rice burnt at the
    // granary.
    const uint32_t k = Scheming(kPlayer) + Ninjutsu(kPlayer) + 1;
    const uint32_t v = Random(k);
    P().AnimFireStart();
    // At the wall the threshold is 2 or 3. With k = 5, v runs from 0 to 4: a 4 always succeeds, a
    // 3 only against a threshold of 2. A miss takes one more draw and succeeds one time in seven.
    const bool success = v > t.base + Random(t.spread) || Random(t.longShot) == 0;
    if (!success) {
        Say(kSoldiersVoice, t.failSoldiers, false);
        P().AnimFireOut();
        Say(kPlayer, t.failPlayer, false);
        Narrate(t.failNarration);
        CovertFailed(unit, false);
        return;
    }
    Say(kSoldiersVoice, t.soldiersSays, false);
    AddMorale(unit, 1 + Random(3));
    UnitGainMerit(unit, t.merit + Random(t.meritSpread));
    for (uint32_t u : KeepUnits()) {
        // The granary costs each unit a flat 1 and takes no draw, for its damage is the rice
        // below.
        SubMorale(u, target == kGranary ? t.keepLoss : t.keepLoss + Random(3));
        AddFatigue(u, target == kGranary ? t.keepFatigue : t.keepFatigue + Random(3));
    }
    if (target == kWall) BattleSubCastleDefence(3 + Random(3));
    // 6,000 soldiers and k = 5 burn 6000 / 200 × 5 = 150.
    if (target == kGranary) SpoilRice(200, k);
    P().AnimFireBurn();
    P().RefreshPanel();
    Say(kPlayer, t.playerSays, false);
    Narrate(t.narration);
}

// The common path of both covert actions: the watch, then the entry, then the deed itself, by menu
// for the player's own unit and by a single draw for any other.
void Covert(uint32_t unit, uint32_t kind) {
    if (!BattleUnitIsActive(unit) || !BattleUnitIsAttacker(unit)) return;
    const uint32_t g = General(unit);
    // A unit without a general sneaks as if its ninjutsu were 1.
    const uint32_t n = g != BATTLE_NO_ID ? Ninjutsu(g) : 1;
    const bool own = BattleUnitIsPlayers(unit) != 0;
    if (own) {
        Say(kPlayer, kCovert[kind].opening, true);
        P().AnimNinja(unit, 0);
    }
    P().AnimNinja(unit, 1);
    // The entry is tried only when the watch has not caught the unit. Whichever check stops it has
    // already applied the results and told the player.
    if (CaughtByWatch(unit, kind, n, own) || KeptOut(unit, kind, n, own)) return;
    if (own) {
        if (kind == COVERT_RUMOUR)
            PlayerRumour(unit);
        else
            PlayerFire(unit);
        return;
    }
    const uint32_t t = g != BATTLE_NO_ID ? Scheming(g) + Ninjutsu(g) + 1 : 1 + Random(4);
    // The draw must beat 1 to 3. With scheming 3 and ninjutsu 3, t is 7 and the draws 4 to 6
    // always succeed; with t at 2 or less none can.
    const bool success = Random(t) > 1 + Random(3);
    if (kind == COVERT_RUMOUR)
        AiRumour(unit, success);
    else
        AiFire(unit, success, g);
}

}  // namespace

void SiegeRumour(uint32_t unit) { Covert(unit, COVERT_RUMOUR); }
void SiegeSetFire(uint32_t unit) { Covert(unit, COVERT_FIRE); }

// ---- night raid ------------------------------------------------------------

void SiegeNightRaid(uint32_t count, const uint32_t* units) {
    if (count == 0 || units == nullptr) return;
    // The arrays below hold one entry for each raider and one for the keep, so a larger count
    // would write past them.
    count = std::min(count, BATTLE_SIDE_UNITS);
    const uint32_t command = BattleCommandUnitOf(kAttackers);
    const bool commandRaids = std::find(units, units + count, command) != units + count;
    const uint32_t c = Commander(kAttackers);
    if (BattleIsPlayerSide(kAttackers) && c != BATTLE_NO_ID) Say(c, commandRaids ? 1315 : 1316, true);
    // Listed before the assault, so that units it knocks out are still reported on at the end.
    const Units keep = KeepUnits();
    const BattleCell keepCell = BattleKeepCell();
    for (uint32_t i = 0; i < count; ++i)
        BattleUnitSetFacing(units[i], BattleDirectionTo(BattleUnitGetCell(units[i]), keepCell));
    // The outcome is settled before anything is shown; the lunge and the numbers after it present
    // a result already in the records.
    const bool surprise = ResolveSurpriseAssault(count, units) == 1;
    P().AnimNightRaidLunge(count, units);
    uint32_t values[BATTLE_SIDE_UNITS + 1], styles[BATTLE_SIDE_UNITS + 1];
    BattleCell cells[BATTLE_SIDE_UNITS + 1];
    for (uint32_t i = 0; i < count; ++i) {
        // The numbers are the soldiers left after the assault, not the losses.
        values[i] = BattleUnitGetSoldiers(units[i]);
        styles[i] = BattleIsPlayerSide(kAttackers) ? 0 : 1;
        cells[i] = BattleUnitGetCell(units[i]);
    }
    uint32_t held = 0;
    for (uint32_t u : keep)
        if (BattleUnitIsActive(u)) held += BattleUnitGetSoldiers(u);
    // The last entry stands for the whole keep: the soldiers of its units that are still active,
    // added up.
    values[count] = held;
    styles[count] = BattleIsPlayerSide(kGarrison) ? 0 : 1;
    cells[count] = keepCell;
    P().AnimPopNumbers(count + 1, values, styles, cells);
    BattleCheckEnd();
    // A decided battle skips the speeches and the narration. Only a command unit that is no longer
    // active is reported.
    if (BattleIsDecided()) {
        P().RefreshPanel();
        for (uint32_t side : {kAttackers, kGarrison}) {
            const uint32_t u = BattleCommandUnitOf(side);
            if (!BattleUnitIsActive(u)) ReportUnitStatus(u);
        }
        return;
    }
    uint32_t speaker = BATTLE_NO_ID;
    bool speakerCommands = false;
    for (uint32_t u : keep)
        if (BattleUnitIsCommand(u) && BattleUnitIsDefender(u) && General(u) != BATTLE_NO_ID) {
            speaker = General(u), speakerCommands = true;
            break;
        }
    // Without a commanding general at the keep, the general of its first unit speaks. An empty
    // keep has no first entry to read, and if that general is invalid too, nobody speaks.
    if (speaker == BATTLE_NO_ID && keep.count != 0) speaker = General(keep.list[0]);
    if (speaker != BATTLE_NO_ID)
        Say(speaker, surprise ? (speakerCommands ? 1317 : 1318) : (speakerCommands ? 1319 : 1320), false);
    P().RefreshPanel();
    for (uint32_t i = 0; i < count; ++i) ReportUnitStatus(units[i]);
    for (uint32_t u : keep) ReportUnitStatus(u);
    if (BattleIsPlayerSide(kAttackers))
        Narrate(surprise ? 1321 : 1322);
    else
        Narrate(surprise ? 1323 : 1324);
}
