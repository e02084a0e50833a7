/*
 * Lets the player give the lord of one of his holdings a standing order. IssuePolicyOrder picks
 * the holding, lists the enemy holdings within reach, settles the lord's present order and then
 * loops between the menu of kinds and the choice of a target. Each order is stored through
 * GiveOrder in the same officer fields that missions use. All four target choosers work from the
 * one list made at the start, and giving up a target returns to the kinds.
 */
#include "lord/standing_orders.h"

#include <algorithm>
#include <cstdio>

#include "info/lord_lists.h"
#include "lord/holding_choice.h"
#include "platform/platform.h"
#include "shell/command_menus.h"
#include "shell/message_window.h"
#include "shell/modal_loop.h"
#include "shell/selection_menu.h"
#include "shell/work_buffers.h"
#include "simulation/army_clash.h"
#include "world/clan.h"
#include "world/mission_kind.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/province.h"
#include "world/queries.h"
#include "world/travel_tables.h"

namespace {

constexpr int kMenuX = 16;
constexpr int kMenuY = 128;
constexpr int kMenuRows = 10;
// Stored as the days left. Being far from 0, it keeps a fresh order from looking like a mission
// whose time has run out.
constexpr uint32_t kOpenEnded = 0xFFFF;
constexpr uint32_t kRegions = 8;
// The order of the entries is the order of the menu rows, since ChooseStandingOrder uses the
// chosen row as an index here.
constexpr uint32_t kOrderKinds[] = {ORDER_STAND_BY, ORDER_TAKE_HOLDING, ORDER_TAKE_PROVINCE, ORDER_TAKE_REGION,
                                    ORDER_DESTROY_CLAN};

// The target is a bare number whose meaning depends on the kind: a holding, province, region or
// clan. Kind and target must therefore be written together.
void GiveOrder(uint32_t lord, uint32_t kind, uint32_t target) {
    OfficerSetMissionKind(lord, kind);
    OfficerSetMissionTarget(lord, target);
    OfficerSetMissionDaysLeft(lord, kOpenEnded);
}

const char* OrderTargetName(uint32_t kind, uint32_t target) {
    switch (kind) {
    case ORDER_TAKE_HOLDING:
        return HoldingLabel(target);
    case ORDER_TAKE_PROVINCE:
        return ProvinceGetName(target);
    case ORDER_TAKE_REGION:
        return ProvinceGetRegionName(target);
    case ORDER_DESTROY_CLAN:
        return ClanGetName(target);
    default:
        return MissionKindGetTargetName(kind, target);
    }
}

// No holding of the area other than a town belongs to a clan other than P.
template <typename InArea>
bool AreaHeld(uint32_t clan, InArea inArea) {
    // Holdings without a valid owner clan do not stand in the way, and an area where no holding
    // passes the filter counts as held.
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
        if (!inArea(h) || HoldingGetKind(h) == HOLDING_TOWN) continue;
        const uint32_t owner = HoldingGetOwnerClan(h);
        if (ClanIdValid(owner) && owner != clan) return false;
    }
    return true;
}

// A menu at the lord's place with a cancel row over texts or a label routine.
int OrderMenu(uint32_t count, const char* const* rows, MenuLabelFn label) {
    return RunSelectionMenu(kMenuX, kMenuY, int(count), rows, label, nullptr, 1, platform::GetMainWindow(), 0,
                            kMenuRows);
}

// Asks `question` about the target: yes gives the order (message 1432).
bool ConfirmOrder(uint32_t question, uint32_t lord, uint32_t kind, uint32_t target) {
    // A no leaves the lord's earlier order as it was, and the caller offers the targets again.
    if (!AskLine(question)) return false;
    SayLine(1432);
    GiveOrder(lord, kind, target);
    return true;
}

}  // namespace

void StandByAt(uint32_t lord, uint32_t h) { GiveOrder(lord, ORDER_STAND_BY, h); }

uint32_t ListPolicyHoldings(uint16_t* list) {
    return ListHoldingsOfClan(HQ_NOT_FLAG4 | HQ_LORD_LIVES_HERE | HQ_NOT_PLAYER_LORD, PlayerClan(), list);
}

uint32_t ListPolicyTargets(uint32_t h, uint16_t* list) {
    const uint32_t clan = PlayerClan();
    uint8_t reachable[HOLDING_COUNT];
    MarkReachableHoldings(clan, h, reachable);
    uint32_t n = 0;
    for (uint32_t i = 0; i < HOLDING_COUNT; ++i) {
        const uint32_t owner = HoldingGetOwnerClan(i);
        // The owner is checked for validity first, so the relation is looked up only for a real
        // clan. Only clans whose relation is exactly 0 qualify.
        if (ClanIdValid(owner) && owner != clan && ClanGetRelation(owner, clan) == 0 && reachable[i] != 0)
            list[n++] = uint16_t(i);
    }
    // The end mark is not counted in n, so the list needs room for one entry more than the
    // targets.
    list[n] = uint16_t(HOLDING_COUNT);
    return n;
}

// Reads the target according to the order's kind and puts the lord on stand-by once the aim is
// met. A target holding that fell to some third clan does not count, so that order stays.
void ResetFulfilledOrder(uint32_t lord) {
    const uint32_t clan = PlayerClan();
    const uint32_t t = OfficerGetMissionTarget(lord);
    bool done = false;
    switch (OfficerGetMissionKind(lord)) {
    case ORDER_TAKE_HOLDING:
        done = HoldingGetOwnerClan(t) == clan;
        break;
    case ORDER_DESTROY_CLAN:
        done = ClanIsDestroyed(t) != 0;
        break;
    case ORDER_TAKE_PROVINCE:
        done = AreaHeld(clan, [t](uint32_t h) { return HoldingGetProvince(h) == t; });
        break;
    case ORDER_TAKE_REGION:
        done = AreaHeld(clan, [t](uint32_t h) { return ProvinceGetRegion(HoldingGetProvince(h)) == t; });
        break;
    default:
        break;
    }
    if (done) OfficerStandBy(lord);
}

// Returns a kind that still needs a target. kNoStandingOrder covers both a cancelled menu and a
// stand-by order already given here, so the caller has nothing left to do in either case.
uint32_t ChooseStandingOrder(uint32_t h, uint32_t lord) {
    // The names come from a small ring of buffers: copies for the menu.
    char names[std::size(kOrderKinds)][16];
    const char* rows[std::size(kOrderKinds)];
    for (size_t i = 0; i < std::size(kOrderKinds); ++i) {
        // A name longer than 15 bytes is cut so that it fits with its end mark.
        std::snprintf(names[i], sizeof names[i], "%s", MissionKindGetName(kOrderKinds[i]));
        rows[i] = names[i];
    }
    for (;;) {
        SayLine(1422);
        const int row = OrderMenu(uint32_t(std::size(kOrderKinds)), rows, nullptr);
        if (row < 0) return kNoStandingOrder;
        const uint32_t kind = kOrderKinds[row];
        SetSlotText(0, HoldingLabel(h));
        SetSlotText(1, rows[row]);
        if (!AskLine(1428)) continue;
        SayLine(1425);
        if (kind != ORDER_STAND_BY) return kind;
        StandByAt(lord, h);
        return kNoStandingOrder;
    }
}

uint32_t OrderTakeHolding(uint32_t lord, uint32_t count, const uint16_t* targets) {
    const uint32_t clan = PlayerClan();
    // The chooser asks for its list through a callback, so the targets already found are copied in
    // rather than searched for again.
    HoldingChoice choice(1439, [count, targets](uint16_t* list) {
        std::copy(targets, targets + count, list);
        return count;
    });
    // A refused confirmation goes back to the same chooser through Resume; a negative value means
    // the player cancelled.
    for (int32_t t = choice.Run(); t >= 0; t = choice.Resume()) {
        SetSlotText(0, HoldingLabel(uint32_t(t)));
        // A non-hostility pact with the owner changes the question but does not forbid the order.
        const bool truce = ClanGetNonHostility(HoldingGetOwnerClan(uint32_t(t)), clan) != 0;
        if (ConfirmOrder(truce ? 51 : 1434, lord, ORDER_TAKE_HOLDING, uint32_t(t))) return 1;
    }
    return 0;
}

uint32_t OrderTakeProvince(uint32_t lord, uint32_t count, const uint16_t* targets) {
    for (;;) {
        const int32_t p = PickProvinceOfHoldings(count, targets);
        if (p < 0) return 0;
        SetSlotText(0, ProvinceGetName(uint32_t(p)));
        if (ConfirmOrder(1434, lord, ORDER_TAKE_PROVINCE, uint32_t(p))) return 1;
    }
}

uint32_t OrderTakeRegion(uint32_t lord, uint32_t count, const uint16_t* targets, uint32_t h) {
    bool present[kRegions] = {};
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t r = ProvinceGetRegion(HoldingGetProvince(targets[i]));
        // Region numbers from 8 upwards are ignored, which keeps the write inside the array.
        if (r < kRegions) present[r] = true;
    }
    uint32_t regions[kRegions];
    const char* rows[kRegions];
    uint32_t n = 0;
    for (uint32_t r = 0; r < kRegions; ++r)
        if (present[r]) {
            // regions and rows are filled side by side, so a menu row leads back to its region. If
            // only regions 2 and 5 hold targets, row 1 means region 5.
            regions[n] = r;
            rows[n++] = ProvinceGetRegionName(r);
        }
    for (;;) {
        const int row = OrderMenu(n, rows, nullptr);
        if (row < 0) return 0;
        SetSlotText(0, rows[row]);
        if (!AskLine(1431)) continue;
        SayLine(1432);
        // Region and clan orders also turn the policy of the lord's own holding h to war; holding
        // and province orders leave it alone.
        HoldingSetPolicy(h, POLICY_WAR);
        GiveOrder(lord, ORDER_TAKE_REGION, regions[row]);
        return 1;
    }
}

uint32_t OrderDestroyClan(uint32_t lord, uint32_t count, const uint16_t* targets, uint32_t h) {
    // Marking the owners first lists each clan once, however many of its holdings are among the
    // targets.
    bool present[CLAN_COUNT] = {};
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t c = HoldingGetOwnerClan(targets[i]);
        if (ClanIdValid(c)) present[c] = true;
    }
    const uint32_t clan = PlayerClan();
    for (;;) {
        // The label routine reads the clans from its own list; menus may
        // have changed it since the last round.
        uint16_t* clans = WorkListArea(kSideListOffset);
        if (clans == nullptr) return 0;
        uint32_t n = 0;
        for (uint32_t c = 0; c < CLAN_COUNT; ++c)
            if (present[c]) clans[n++] = uint16_t(c);
        clans[n] = uint16_t(CLAN_COUNT);
        const int row = OrderMenu(n, nullptr, GetClanLabel);
        if (row < 0) return 0;
        const uint32_t c = clans[row];
        SetSlotText(0, ClanGetName(c));
        // As with a single holding, a non-hostility pact only selects another question. A no
        // builds the list and the menu afresh.
        if (!AskLine(ClanGetNonHostility(c, clan) != 0 ? 52 : 1434)) continue;
        SayLine(1432);
        HoldingSetPolicy(h, POLICY_WAR);
        GiveOrder(lord, ORDER_DESTROY_CLAN, c);
        return 1;
    }
}

int IssuePolicyOrder() {
    HoldingChoice choice(1416, ListPolicyHoldings);
    const int32_t chosen = choice.RefuseArmyLords("指示方针", 53).RunUnlessEmpty(1410);
    // A negative result ends the command before anything about the lord has been changed.
    if (chosen < 0) return 0;
    const uint32_t h = uint32_t(chosen);
    const uint32_t lord = HoldingGetLord(h);
    // The list is used through all rounds of the loop below, so nothing called in between may
    // write over this area.
    uint16_t* targets = WorkListArea(kOrderTargetListOffset);
    if (targets == nullptr) return 0;
    const uint32_t count = ListPolicyTargets(h, targets);
    SetSlotText(0, HoldingLabel(h));
    if (count == 0) {
        SayLine(1451);
        // With nothing to attack the lord is put on stand-by, which replaces whatever order he
        // had.
        StandByAt(lord, h);
        return 0;
    }
    // A lord without an order first gets stand-by, and a fulfilled order is reset next. Only then
    // is the kind read, so the question below never quotes an order that is missing or already
    // met.
    if (OfficerGetMissionKind(lord) == ORDER_NONE) StandByAt(lord, h);
    ResetFulfilledOrder(lord);
    const uint32_t kind = OfficerGetMissionKind(lord);
    SetSlotText(0, HoldingLabel(h));
    if (kind != ORDER_STAND_BY) SetSlotText(1, OrderTargetName(kind, OfficerGetMissionTarget(lord)));
    // A lord on stand-by is asked about with 1421, one with an aim with 1427, which can use the
    // target name in slot 1. A no keeps the present order.
    if (!AskLine(kind == ORDER_STAND_BY ? 1421 : 1427)) {
        SetSlotText(0, HoldingLabel(h));
        SayLine(1426);
        return 0;
    }
    for (;;) {
        // A chooser that returns 0 falls out of the switch and the kinds are offered again. The
        // default case ends the command after a cancel or a stand-by order.
        switch (ChooseStandingOrder(h, lord)) {
        case ORDER_TAKE_HOLDING:
            if (OrderTakeHolding(lord, count, targets) != 0) return 0;
            break;
        case ORDER_TAKE_PROVINCE:
            if (OrderTakeProvince(lord, count, targets) != 0) return 0;
            break;
        case ORDER_TAKE_REGION:
            if (OrderTakeRegion(lord, count, targets, h) != 0) return 0;
            break;
        case ORDER_DESTROY_CLAN:
            if (OrderDestroyClan(lord, count, targets, h) != 0) return 0;
            break;
        default:
            return 0;
        }
    }
}
