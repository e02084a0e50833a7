/*
 * Turns a council's decision for war into a marching army. CouncilWarOrders has the commanders
 * chosen and announced, then launches the player's army if he is among them, or the council's army
 * if that one is idle. LaunchCouncilArmy fills the army's places, takes its troops and supplies
 * out of the home holding and aims it at CouncilWarTarget, which must be chosen beforehand. The
 * commanders and candidates pass between the steps through the shared council state.
 */
#include "lord/council_war.h"

#include <cstring>

#include "engine/helpers.h"
#include "lord/council_debate.h"
#include "lord/mission_rules.h"
#include "shell/message_window.h"
#include "world/army.h"
#include "world/council_state.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"

namespace {

constexpr uint32_t kNoOfficer = COUNCIL_NO_OFFICER;
constexpr uint32_t kNone = 255;
constexpr uint32_t kMapScene = 22;
constexpr uint32_t kCommanders = 4;
constexpr uint32_t kCannonsGiven = 5;
constexpr const char* kSeparator = "、";

uint32_t Home() { return Council.homeHolding; }

bool Fielded(uint32_t o) {
    const uint32_t rank = PersonGetRank(o);
    return rank >= RANK_FOOT_GENERAL && rank <= RANK_ELDER;
}

// The part of `wanted` the home holding has, taken from it.
template <typename Get, typename Sub>
uint32_t TakeFromHome(uint32_t wanted, Get get, Sub sub) {
    // Capping the amount at the stock keeps the subtraction from going below zero; callers must
    // work with the returned amount, not the one they asked for.
    const uint32_t have = get(Home());
    const uint32_t given = wanted < have ? wanted : have;
    sub(Home(), given);
    return given;
}

}  // namespace

bool AppendJoinedName(char (&names)[kJoinedNamesBytes], uint32_t p) {
    const char* name = PersonGetGivenName(p);
    const size_t used = StrLength(names);
    const size_t more = (used != 0 ? StrLength(kSeparator) : 0) + StrLength(name);
    // Equality is refused too, since the terminating zero needs the last byte: after 90 bytes, a
    // further 10 fit and 11 do not.
    if (used + more >= kJoinedNamesBytes) return false;
    if (used != 0) StrAppend(names, kSeparator);
    StrAppend(names, name);
    return true;
}

void ChooseWarCommanders() {
    uint32_t n = 0;
    // The first pass takes attendees who lean towards war, the second all others, and only if
    // fewer than four were found. The second does not stop at four: three from the first pass and
    // five from the second all go to the sort, which decides who fills the four places.
    for (uint32_t pass = 0; pass < 2; ++pass) {
        if (pass == 1 && n >= kCommanders) break;
        for (uint32_t i = 0; i < CouncilAttendeeCount() && n < COUNCIL_HOLDINGS; ++i) {
            const uint32_t a = CouncilAttendee(i);
            const bool war = PersonGetPolicyLeaning(a) == MISSION_WAR;
            if (Fielded(a) && war == (pass == 0)) Council.candidates[n++] = a;
        }
    }
    SortCommanderCandidates(n);
    CouncilCommanderCount = n < kCommanders ? n : kCommanders;
    for (uint32_t i = 0; i < kCommanders; ++i) Council.commanders[i] = i < n ? Council.candidates[i] : kNoOfficer;
}

void CouncilWarOrders() {
    for (uint32_t& c : Council.commanders) c = kNoOfficer;
    ChooseWarCommanders();
    static char names[kJoinedNamesBytes];
    // The static buffer keeps its text between calls, so names of an earlier council would
    // otherwise head the list.
    names[0] = '\0';
    bool playerLeads = false;
    bool named = false;
    bool full = false;
    for (uint32_t i = 0; i < kCommanders; ++i) {
        const uint32_t c = Council.commanders[i];
        if (c == kNoOfficer) continue;
        named = true;
        // After the first name that does not fit, no later one is tried, even a shorter one. The
        // loop still runs on to find out whether the player is among the commanders.
        full = full || !AppendJoinedName(names, c);
        if (c == 0) playerLeads = true;
    }
    theMessageWindow.OpenDialogue();
    theMessageWindow.Say(26);
    if (named) {
        theMessageWindow.SetTextSlot(0, names);
        theMessageWindow.Say(203);
    }
    if (GameStateIsFreeMode()) CastleLordsJoinWar();
    if (playerLeads) {
        LaunchCouncilArmy(PLAYER_ARMY);
    } else if (!ArmyIsActive(COUNCIL_ARMY)) {
        theMessageWindow.Say(204);
        LaunchCouncilArmy(COUNCIL_ARMY);
    }
    theMessageWindow.Close();
}

uint32_t LaunchCouncilArmy(uint32_t a) {
    if (a != PLAYER_ARMY && ArmyIsActive(a)) return 0;
    const uint32_t presiding = Council.presidingPerson;
    ArmySetCommander(a, 0, presiding);
    PersonSetInArmy(presiding, 1);
    for (uint32_t i = 0; i < kCommanders; ++i) {
        const uint32_t c = Council.commanders[i];
        // The presiding person already holds place 0, so he is not entered twice. A skipped
        // commander leaves his place at 255; the others do not move up.
        const bool valid = c != presiding && OfficerIdValid(c);
        ArmySetCommander(a, i + 1, valid ? c : kNone);
        if (valid) PersonSetInArmy(c, 1);
    }
    ArmySetHomeHolding(a, Home());
    EquipArmyFromHome(a);
    ArmySetMorale(a, HoldingGetMorale(Home()));
    ArmySetTraining(a, HoldingGetTraining(Home()));
    ArmySetFatigue(a, HoldingGetFatigue(Home()));
    ArmySetPhase(a, 0);
    ArmySetArrivalReported(a, 0);
    ArmySetDayAction(a, 0);
    ArmySetEngagement(a, 0);
    ArmySetStanceToPlayer(a, 0);
    ArmySetOrderKind(a, ARMY_ORDER_ATTACK_HOLDING);
    ClearAttendeeMissions();
    const uint32_t target = CouncilWarTarget;
    ArmySetTargetHolding(a, target);
    ArmySetX(a, HoldingGetMapX(Home()));
    ArmySetY(a, HoldingGetMapY(Home()));
    ArmySetClan(a, Council.clan);
    // Without a valid target the army's target coordinates stay as they were.
    if (HoldingIdValid(target)) {
        ArmySetTargetX(a, HoldingGetMapX(target));
        ArmySetTargetY(a, HoldingGetMapY(target));
    }
    if (a == PLAYER_ARMY) {
        GameStateSetPlace(kMapScene);
        GameStateSetScene(kMapScene);
        GameStateSetCurrentTown(kNone);
    }
    return 1;
}

void EquipArmyFromHome(uint32_t a) {
    const uint32_t t = TakeFromHome(HomeSoldiersTwoThirds(), HoldingGetSoldiers, HoldingSubSoldiers);
    ArmySetTroops(a, t);
    // Rice and funds follow the troops actually taken: 3000 men ask for 1800 rice and 1600 funds,
    // and get less if the home holding has less.
    ArmySetRice(a, TakeFromHome(t * 6 / 10, HoldingGetArmyRice, HoldingSubArmyRice));
    ArmySetFunds(a, TakeFromHome(t / 5 + 1000, HoldingGetWarFunds, HoldingSubWarFunds));
    EquipArmyArms(a, t);
}

void EquipArmyArms(uint32_t a, uint32_t t) {
    const uint32_t n = t / 5;
    uint32_t guns = 0, horses = 0, cannons = 0;
    // Arms are all or nothing, unlike rice and funds: 3000 men need 600 guns, and a holding with
    // 599 gives none.
    if (HoldingGetGuns(Home()) >= n) guns = TakeFromHome(n, HoldingGetGuns, HoldingSubGuns);
    if (HoldingGetHorses(Home()) >= n) horses = TakeFromHome(n, HoldingGetHorses, HoldingSubHorses);
    if (HoldingGetCannons(Home()) >= kCannonsGiven)
        cannons = TakeFromHome(kCannonsGiven, HoldingGetCannons, HoldingSubCannons);
    ArmySetGuns(a, guns);
    ArmySetHorses(a, horses);
    ArmySetCannons(a, cannons);
}

// The castle lords are only named, and the first of them speaks; nothing here adds them to an
// army. The player's own superior is left out.
void CastleLordsJoinWar() {
    static char names[kJoinedNamesBytes];
    names[0] = '\0';
    uint32_t first = kNoOfficer;
    for (uint32_t i = 0; i < CouncilAttendeeCount(); ++i) {
        const uint32_t c = CouncilAttendee(i);
        if (c == 0 || PersonGetRank(c) != RANK_CASTLE_LORD || OfficerGetSuperior(0) == c) continue;
        if (first == kNoOfficer) first = c;
        if (!AppendJoinedName(names, c)) break;
    }
    if (first == kNoOfficer) return;
    theMessageWindow.SetTextSlot(0, names);
    theMessageWindow.Say(214);
    theMessageWindow.SetPersonSlot(1, first);
    theMessageWindow.Say(215);
}
