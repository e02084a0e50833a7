// The day parts of a siege: the morning (desertion, the rising water and
// the stage it reaches), the first day's policies of both sides, the daytime
// pass and the night, with the policies' orders, the siege posts, the rice
// class and the turn order the siege rules and the siege AI share. Side 0
// besieges, side 1 holds the castle.
#pragma once

#include <cstdint>

// A side's policy byte in a siege: side 0 the besiegers' codes, side 1 the
// garrison's; 10 either side.
enum SiegePolicy : uint32_t {
    SIEGE_POLICY_FLOOD = 0,          // "进行水攻"
    SIEGE_POLICY_ASSAULT = 1,        // "全力攻城", "重点攻击城", "正面攻城"
    SIEGE_POLICY_ENCIRCLE = 2,       // "包围，进行持久战"; from stage 3 "在城周围观察"
    SIEGE_POLICY_WATCHTOWER = 3,     // "建了望台观察", "建望楼观察"
    SIEGE_POLICY_FIELD_FIGHT = 4,    // "进行城外战", "城外战"
    SIEGE_POLICY_HOLD_CASTLE = 6,    // "守城迎击"
    SIEGE_POLICY_SALLY = 7,          // "在城外迎击"
    SIEGE_POLICY_HOLD_OUTWORKS = 8,  // "在城外加强防守"
    SIEGE_POLICY_WITHDRAW = 10,      // "撤退"
    SIEGE_POLICY_NONE = 15,
};

// The besiegers' one-time costs.
constexpr uint32_t SIEGE_FLOOD_WORKS_COST = 5000;
constexpr uint32_t SIEGE_WATCHTOWER_COST_PER_UNIT = 100;

// Every morning, day 0 included: desertion, the rising water, a stage
// change with its announcements. Ends at once when the battle is decided.
void SiegeMorning();
// The morning of day 0: both sides' policies, by the player's menus or the AI.
void SiegeFirstDayPolicies();
// The single daytime pass: both command phases, the siege posts, every
// unit's turn, the end checks, and the news of a castle just encircled.
void SiegeDaytime();
// The night: both command phases and the units' turns; nothing announced.
void SiegeNight();

// How long the garrison's rice lasts against the days left: 1 plenty ... 5
// desperate.
uint32_t SiegeRiceClass();
// 1 when the side's AI leaves the siege (may draw a random number).
uint32_t SiegeShouldWithdraw(uint32_t side);

// Sets side 1's policy and gives every active garrison unit its order and
// target; keyUnit (255 none) stays in the keep for policies 7 and 8, and
// placeUnits puts the garrison on its posts at once.
void SiegeApplyDefenderPolicy(uint32_t policy, uint32_t keyUnit, uint32_t placeUnits);
// Sets side 0's policy, pays its one-time cost (the flood works 5,000, the
// watchtowers 100 a unit) and gives every active besieger its order and
// target; keyUnit (255 none) takes the last point of policies 0 and 3.
void SiegeApplyAttackerPolicy(uint32_t policy, uint32_t keyUnit);
// While side 0's policy is 1 or 2: the besiegers re-targeted at the siege
// posts, a unit already on an encirclement point keeping its cell.
void SiegeAssignPosts();
// The map to the stage: its records and picture loaded, units that may no
// longer stand where they are moved, the screen redrawn.
void SiegeAdvanceStage(uint32_t stage);
// Fills BattleTurnOrder: the two sides' units rank by rank, drawn against
// each other by initiative.
void SiegeTurnOrder();
// Each unit of the turn order takes its turn while the battle is undecided;
// unmanned watchtower works are cleared after every slot.
void SiegeRunUnitTurns();

// 1 and the general who can direct the flood works (money, flood points and
// a general of scheming 2, fortification 1, development 1), else 0 and 255.
// general may be null.
uint32_t SiegeFloodGeneral(uint32_t* general);
// 1 when the besiegers have a unit for every valid encirclement point.
uint32_t SiegeCanEncircle();

// The steps of the morning and of the first day, each on its own.
void SiegeDesertion();
// 1 when the stage rose.
uint32_t SiegeRisingWater();
// The garrison's and the besiegers' first-day choice, by the player's menu
// or by the AI; each applies the policy it chose.
void SiegeGarrisonMenu();
void SiegeGarrisonAi();
void SiegeBesiegerMenu();
void SiegeBesiegerAi();
