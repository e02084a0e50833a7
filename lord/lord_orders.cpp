/*
 * Runs the session in which the player, at his home holding, gives his retainers work or leads out
 * an army. LordOrders greets, clears the attendees' missions and loops over WorkOrderMenu; a work
 * category goes on to AssignRetainerMissions, while war goes through WarDecision, PrepareArmy and
 * LaunchPlayerArmy. The steps share the Council record and army 0, which is the player's own army.
 * Goods stay in the holding until the launch, so a dropped expedition only needs army 0's record
 * put back.
 */
#include "lord/lord_orders.h"

#include <cstring>

#include "lord/army_dialog.h"
#include "lord/council_debate.h"
#include "lord/council_scene.h"
#include "lord/mission_rules.h"
#include "lord/mission_target_checks.h"
#include "lord/retainer_missions.h"
#include "shell/message_window.h"
#include "shell/selection_menu.h"
#include "shell/yes_no_box.h"
#include "world/army.h"
#include "world/council_state.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/mission_kinds.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"

namespace {

constexpr uint32_t kNone = 255;
constexpr uint32_t kMapScene = 22;
constexpr uint32_t kCommanders = 4;
constexpr uint32_t kStoryOrdersClosed = 73;
constexpr int kMenuX = 16;
constexpr int kMenuY = 128;
constexpr int kMenuRows = 10;
// The standing orders of an expedition: take a holding, a province, a
// region, destroy a clan; their greetings are messages 119-122.
constexpr uint32_t kExpeditionOrders[4] = {ORDER_TAKE_HOLDING, ORDER_TAKE_PROVINCE, ORDER_TAKE_REGION,
                                           ORDER_DESTROY_CLAN};
constexpr uint32_t kFirstExpeditionGreeting = 119;

uint32_t Home() { return Council.homeHolding; }
bool PlayerIsDaimyo() { return PersonGetRank(0) == RANK_DAIMYO; }

// The index of the player's own expedition order, 4 for none.
uint32_t ExpeditionOrder() {
    const uint32_t kind = OfficerGetMissionKind(0);
    uint32_t i = 0;
    while (i < 4 && kExpeditionOrders[i] != kind) ++i;
    return i;
}

void Greeting() {
    theMessageWindow.OpenDialogue();
    // A daimyo has no order from above to be reminded of, so the window opens without a line.
    if (PlayerIsDaimyo()) return;
    const uint32_t order = ExpeditionOrder();
    if (order == 4) {
        theMessageWindow.Say(118);
        return;
    }
    // The holding is named with its kind; the others as the council names them.
    const uint32_t target = OfficerGetMissionTarget(0);
    theMessageWindow.SetTextSlot(0, order == 0 ? HoldingGetLabel(target, 1) : StandingOrderTargetName(0));
    // The order's place in kExpeditionOrders picks the message: ORDER_TAKE_REGION has index 2 and
    // gives 121.
    theMessageWindow.Say(kFirstExpeditionGreeting + order);
}

bool SomeAttendeeOnMission() {
    for (uint32_t i = 0; i < CouncilAttendeeCount(); ++i)
        if (OfficerGetMissionKind(CouncilAttendee(i)) != kNone) return true;
    return false;
}

void ClosingWords() {
    // LordOrders cleared the attendees' missions beforehand, so one found here was given during
    // this session.
    theMessageWindow.Say(SomeAttendeeOnMission() ? 149 : 124);
    theMessageWindow.Close();
}

// Army 0's record as it stood before the orders touched it, put back when
// no army leaves.
class PlayerArmyKeeper {
public:
    // The copy is taken on construction, so the object must exist before the first change to army
    // 0.
    PlayerArmyKeeper() { std::memcpy(record_, ArmyRecord(0), ARMY_RECORD_SIZE); }
    void Restore() const { std::memcpy(ArmyRecord(0), record_, ARMY_RECORD_SIZE); }

private:
    uint8_t record_[ARMY_RECORD_SIZE];
};

// Rounds down: 1999 becomes 1900.
uint32_t RoundedToHundreds(uint32_t n) { return n / 100 * 100; }

// How one kind of good is read and moved: home reads the holding's stock and take reduces it,
// while army reads the army's amount and set overwrites it.
struct GoodAccess {
    uint32_t (*home)(uint32_t);
    uint32_t (*take)(uint32_t, uint32_t);
    uint32_t (*army)(uint32_t);
    void (*set)(uint32_t, uint32_t);
};
// A row's position is the good's number, so reordering the rows changes what each number means.
constexpr GoodAccess kGoods[ARMY_GOOD_COUNT] = {
    {HoldingGetSoldiers, HoldingSubSoldiers, ArmyGetTroops, ArmySetTroops},
    {HoldingGetArmyRice, HoldingSubArmyRice, ArmyGetRice, ArmySetRice},
    {HoldingGetWarFunds, HoldingSubWarFunds, ArmyGetFunds, ArmySetFunds},
    {HoldingGetGuns, HoldingSubGuns, ArmyGetGuns, ArmySetGuns},
    {HoldingGetHorses, HoldingSubHorses, ArmyGetHorses, ArmySetHorses},
    {HoldingGetCannons, HoldingSubCannons, ArmyGetCannons, ArmySetCannons},
};

}  // namespace

uint32_t ArmyGoodAtHome(uint32_t good) { return good < ARMY_GOOD_COUNT ? kGoods[good].home(Home()) : 0; }
uint32_t ArmyGoodInArmy(uint32_t good) { return good < ARMY_GOOD_COUNT ? kGoods[good].army(0) : 0; }
void SetArmyGood(uint32_t good, uint32_t amount) {
    if (good < ARMY_GOOD_COUNT) kGoods[good].set(0, amount);
}

// The aide speaks only if he is among the attendees; otherwise the first attendee does, or
// LORD_ATTENDANT when nobody attends.
uint32_t LordOrdersAdviser() {
    if (CouncilAttendeeCount() == 0) return LORD_ATTENDANT;
    if (PlayerStateHasAide())
        for (uint32_t i = 0; i < CouncilAttendeeCount(); ++i)
            if (CouncilAttendee(i) == PlayerStateGetAide()) return PlayerStateGetAide();
    return CouncilAttendee(0);
}

// With a null array this only counts. The cap keeps the ids within an array of COUNCIL_HOLDINGS
// entries, the size ArmyCommanderCandidates passes.
uint32_t IdleAttendees(uint16_t* ids) {
    uint32_t n = 0;
    for (uint32_t i = 0; i < CouncilAttendeeCount() && n < COUNCIL_HOLDINGS; ++i) {
        const uint32_t a = CouncilAttendee(i);
        if (OfficerGetMissionKind(a) != kNone) continue;
        if (ids != nullptr) ids[n] = uint16_t(a);
        ++n;
    }
    return n;
}

void LordOrders() {
    // LaunchPlayerArmy later gives this clan to the army, so it has to be set before the menu
    // runs.
    Council.clan = OfficerGetClan(0);
    theMessageWindow.SetPersonSlot(0, LordOrdersAdviser());
    if (!GameStateIsFreeMode() && GameStateGetStoryValue(kStoryOrdersClosed) == 1) {
        theMessageWindow.OpenDialogue();
        theMessageWindow.Say(224);
        theMessageWindow.Close();
        return;
    }
    Greeting();
    // Clearing the missions makes all attendees idle again, and so available as commanders or for
    // new work.
    for (uint32_t i = 0; i < CouncilAttendeeCount(); ++i) OfficerSetMissionKind(CouncilAttendee(i), kNone);
    theMessageWindow.OpenDialogue();
    // A departing army ends the session without closing words. Cancelling, or a nonzero result
    // from AssignRetainerMissions, ends it with them; zero brings the menu back.
    for (uint32_t c = WorkOrderMenu();; c = WorkOrderMenu()) {
        if (c == ORDERS_ARMY_LEFT) return;
        if (c == ORDERS_CANCELLED) break;
        Council.category = uint8_t(c);
        if (AssignRetainerMissions()) break;
        theMessageWindow.OpenDialogue();
    }
    ClosingWords();
}

uint32_t WorkOrderMenu() {
    const uint32_t w = WarPossible();
    // When war is not possible the menu leaves out its entry by starting further along the name
    // table, and adding first to the row undoes the shift. With first at 1, three rows appear and
    // row 2 is category 3.
    const uint32_t first = w == 1 ? MISSION_WAR : MISSION_ARMAMENT;
    for (;;) {
        theMessageWindow.OpenDialogue();
        theMessageWindow.Say(123);
        const int row = RunSelectionMenu(kMenuX, kMenuY, int(4 - first), MissionCategoryNames + first, nullptr, nullptr,
                                         1, platform::GetMainWindow(), 0, kMenuRows);
        if (row < 0) return ORDERS_CANCELLED;
        const uint32_t category = first + uint32_t(row);
        if (category == MISSION_WAR) {
            if (WarDecision()) return ORDERS_ARMY_LEFT;
            continue;
        }
        theMessageWindow.SetTextSlot(0, MissionCategoryNames[category]);
        theMessageWindow.Say(126);
        if (AskYesAtPointer()) return category;
    }
}

uint32_t WarPossible() {
    // Without an expedition order, anyone below daimyo is turned down silently; the later refusals
    // are explained, but only with the first reason that applies.
    if (!PlayerIsDaimyo() && ExpeditionOrder() == 4) return 0;
    uint32_t why = 0;
    if (ArmyAtHomeHolding())
        why = 221;
    else if (HoldingGetSoldiers(Home()) + ArmyGetTroops(0) < ARMY_LEAST_TROOPS)
        why = 150;
    else if (HoldingGetArmyRice(Home()) < ARMY_LEAST_RICE)
        why = 151;
    if (why == 0) return 1;
    theMessageWindow.Say(why);
    return 0;
}

uint32_t WarDecision() {
    if (ListWarTargetHoldings() == 0) {
        theMessageWindow.Say(152);
        return 0;
    }
    theMessageWindow.Say(153);
    if (!AskYesAtPointer()) return 0;
    // This must come before the home holding is set, or Restore would bring back the changed
    // record.
    const PlayerArmyKeeper kept;
    ArmySetHomeHolding(0, Home());
    if (PrepareArmy()) return 1;
    kept.Restore();
    return 0;
}

uint32_t ArmyCommanderCandidates() {
    uint16_t idle[COUNCIL_HOLDINGS];
    const uint32_t n = IdleAttendees(idle);
    for (uint32_t i = 0; i < n; ++i) Council.candidates[i] = idle[i];
    // PrepareArmy proposes the first candidates of the sorted list, so this order decides who gets
    // a place.
    SortCommanderCandidates(n);
    return n;
}

uint32_t PrepareArmy() {
    const uint32_t n = ArmyCommanderCandidates();
    // At most four are proposed; with two idle attendees the last two places hold
    // COUNCIL_NO_OFFICER.
    CouncilCommanderCount = n < kCommanders ? n : kCommanders;
    for (uint32_t i = 0; i < kCommanders; ++i)
        Council.commanders[i] = i < CouncilCommanderCount ? Council.candidates[i] : COUNCIL_NO_OFFICER;
    ArmyDefaults();
    // Any result but 1 leaves the holding's stock untouched, and WarDecision then restores army 0.
    if (RunArmyDialog() != 1) return 0;
    LaunchPlayerArmy(CouncilCommanderCount);
    return 1;
}

// Proposes amounts from the home stock without taking anything. With 2000 soldiers, two thirds is
// 1333, rounded down to 1300 troops.
void ArmyDefaults() {
    const uint32_t soldiers = HoldingGetSoldiers(Home());
    const uint32_t s = soldiers < 750 ? ARMY_LEAST_TROOPS : RoundedToHundreds(soldiers * 2 / 3);
    ArmySetTroops(0, s);

    // For 1300 troops this is 780, rounded down to 700. The army gets that only if the holding has
    // more than 1400; otherwise it gets about six tenths of the stock, but no less than
    // ARMY_LEAST_RICE.
    const uint32_t r = RoundedToHundreds(s * 6 / 10);
    const uint32_t rice = HoldingGetArmyRice(Home());
    if (rice > 2 * r) {
        ArmySetRice(0, r);
    } else {
        const uint32_t six = RoundedToHundreds(rice * 6 / 10);
        ArmySetRice(0, six > ARMY_LEAST_RICE ? six : ARMY_LEAST_RICE);
    }

    const uint32_t f = s / 5;
    const uint32_t funds = HoldingGetWarFunds(Home());
    // With 1300 troops f is 260: funds below 1000 give nothing, 1200 gives half, 600, and from
    // 1260 on the army gets 1260.
    ArmySetFunds(0, funds < 1000 ? 0 : funds < f + 1000 ? funds / 2 : f + 1000);
    // Guns and horses are all or nothing: a stock smaller than f gives none.
    ArmySetGuns(0, HoldingGetGuns(Home()) >= f ? f : 0);
    ArmySetHorses(0, HoldingGetHorses(Home()) >= f ? f : 0);
    ArmySetCannons(0, HoldingGetCannons(Home()) >= 1 ? 1 : 0);
}

void LaunchPlayerArmy(uint32_t n) {
    // The army carries what the home holding has of each amount, no more.
    for (const GoodAccess& g : kGoods) {
        const uint32_t wanted = g.army(0), have = g.home(Home());
        // Taking the smaller amount keeps the subtraction from going below zero and makes the army
        // gain exactly what the holding loses.
        const uint32_t given = wanted < have ? wanted : have;
        g.take(Home(), given);
        g.set(0, given);
    }
    ArmySetMorale(0, HoldingGetMorale(Home()));
    ArmySetTraining(0, HoldingGetTraining(Home()));
    ArmySetFatigue(0, HoldingGetFatigue(Home()));
    // Army 0's record is reused, so the marching state of an earlier expedition is cleared here.
    ArmySetPhase(0, 0);
    ArmySetArrivalReported(0, 0);
    ArmySetDayAction(0, 0);
    ArmySetEngagement(0, 0);
    ArmySetStanceToPlayer(0, 0);
    ArmySetOrderKind(0, ARMY_ORDER_WAIT);
    ArmySetX(0, HoldingGetMapX(Home()));
    ArmySetY(0, HoldingGetMapY(Home()));
    ArmySetClan(0, Council.clan);
    // Place 0 belongs to the player, so the chosen commanders go to places 1 to 4.
    ArmySetCommander(0, 0, 0);
    PersonSetInArmy(0, 1);
    for (uint32_t i = 0; i < kCommanders; ++i) {
        const uint32_t c = i < n ? Council.commanders[i] : COUNCIL_NO_OFFICER;
        const bool valid = OfficerIdValid(c) != 0;
        // Places past n or without a valid officer are written as 255, so no commander of an
        // earlier army stays in the record.
        ArmySetCommander(0, i + 1, valid ? c : kNone);
        if (valid) PersonSetInArmy(c, 1);
    }
    // Place and scene both move to the map and the current town is cleared, since the player
    // leaves with the army.
    GameStateSetPlace(kMapScene);
    GameStateSetScene(kMapScene);
    GameStateSetCurrentTown(kNone);
}
