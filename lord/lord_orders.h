// The lord's orders: the council of a player who presides. He picks a
// category; for war he checks that an attack is possible, composes army 0
// in the army dialog and leads it onto the map; for the other categories he
// gives missions to his idle retainers. LordOrders itself is declared in
// lord/council_scene.h.
#pragma once

#include <cstdint>

// What WorkOrderMenu returns besides a category 1-3.
constexpr uint32_t ORDERS_ARMY_LEFT = 0;
constexpr uint32_t ORDERS_CANCELLED = 255;

// The generic attendant who advises a lord without retainers present.
constexpr uint32_t LORD_ATTENDANT = 275;
// The least troops an army leaves with, and the least army rice.
constexpr uint32_t ARMY_LEAST_TROOPS = 500;
constexpr uint32_t ARMY_LEAST_RICE = 300;

// Who speaks for the retainers: the attendant when nobody attends, else the
// player's aide when he attends, else the first attendee.
uint32_t LordOrdersAdviser();
// The attendees without a mission, in list order (at most 200), into ids
// when given; their number.
uint32_t IdleAttendees(uint16_t* ids);

// A category 1-3 to give missions in, ORDERS_ARMY_LEFT or ORDERS_CANCELLED.
uint32_t WorkOrderMenu();
// 1 when the player may go to war now; else 0, with the reason said when he
// is a daimyo or under an expedition order.
uint32_t WarPossible();
// 1 when an army left; army 0 is as it was whenever none does.
uint32_t WarDecision();
// Composes army 0 and launches it; 1 when it left.
uint32_t PrepareArmy();
// The idle attendees sorted as commanders into the council's candidates;
// their number.
uint32_t ArmyCommanderCandidates();
// Army 0's proposed troops and supplies from the home holding's stores.
void ArmyDefaults();
// Sends army 0 with the player and the first n commanders onto the map.
void LaunchPlayerArmy(uint32_t n);

// The six goods army 0 takes from the home holding, in the order of the
// dialog's buttons 102-107.
enum ArmyGood : uint32_t {
    ARMY_GOOD_TROOPS = 0,
    ARMY_GOOD_RICE = 1,
    ARMY_GOOD_FUNDS = 2,
    ARMY_GOOD_GUNS = 3,
    ARMY_GOOD_HORSES = 4,
    ARMY_GOOD_CANNONS = 5,
    ARMY_GOOD_COUNT = 6,
};
uint32_t ArmyGoodAtHome(uint32_t good);
uint32_t ArmyGoodInArmy(uint32_t good);
void SetArmyGood(uint32_t good, uint32_t amount);
