// "指示方针": a standing order for the lord of one of the clan's holdings
// (stand by, take a holding, a province or a region, destroy a clan), set
// after his current order is shown. The world simulation carries the orders
// out; ResetFulfilledOrder puts a lord whose order is already fulfilled back
// to standing by.
#pragma once

#include <cstdint>

// 0xFFFF: no kind chosen, the command ends.
inline constexpr uint32_t kNoStandingOrder = 0xFFFF;

// The lord's menu's "指示方针". 0.
int IssuePolicyOrder();
// The clan's holdings not in battle whose lord lives there and is not the
// player, into list (room for 201 ids); their number.
uint32_t ListPolicyHoldings(uint16_t* list);
// The holdings of clans other than the player's, with no relation toward
// it, that are reachable from h, into list (room for 201 ids); their number.
uint32_t ListPolicyTargets(uint32_t h, uint16_t* list);
// The kind menu: 29, 30, 31 or 36 chosen; kNoStandingOrder when cancelled
// or when standing by was chosen and set for the lord at h.
uint32_t ChooseStandingOrder(uint32_t h, uint32_t lord);
// The target steps of the kinds: 1 when the order was given, 0 back to the
// kind menu.
uint32_t OrderTakeHolding(uint32_t lord, uint32_t count, const uint16_t* targets);
uint32_t OrderTakeProvince(uint32_t lord, uint32_t count, const uint16_t* targets);
uint32_t OrderTakeRegion(uint32_t lord, uint32_t count, const uint16_t* targets, uint32_t h);
uint32_t OrderDestroyClan(uint32_t lord, uint32_t count, const uint16_t* targets, uint32_t h);
// A lord whose order is fulfilled stands by at his residence: a holding
// the player's clan owns, a clan without head, a province or region where
// no holding but a town belongs to another clan.
void ResetFulfilledOrder(uint32_t lord);
// Order 28 at h, with no end.
void StandByAt(uint32_t lord, uint32_t h);
