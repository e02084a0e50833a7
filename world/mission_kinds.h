// The forty mission kinds by name, and the traits the rules give each kind.
// The data file gives a kind its text name, minimum rank, target kind,
// category, offer class and report flag (world/mission_kind.h); the traits
// here are the rules' own and hold whatever the data file says.
#pragma once

#include <cstdint>

#include "world/mission_kind.h"

enum MissionKindId : uint32_t {
    MISSION_BUILD_SUNOMATA = 0,  // "墨俣筑城"
    MISSION_SURVEY_RICE = 1,     // "调查米价"
    MISSION_SURVEY_HORSES = 2,   // "调查马价"
    MISSION_FIND_TALENT = 3,     // "寻访人才"
    MISSION_SCOUT_HOLDING = 4,   // "侦察敌城"
    MISSION_LURE_PEOPLE = 5,     // "引诱民众"
    MISSION_STUDY = 6,           // "武将修习"
    MISSION_BUY_RICE = 7,        // "购买军粮"
    MISSION_SELL_RICE = 8,       // "出售军粮"
    MISSION_BUY_HORSES = 9,      // "购买军马"
    MISSION_BUY_GUNS = 10,       // "购买洋枪"
    MISSION_BUY_CANNONS = 11,    // "购买大炮"
    MISSION_FARMING = 12,        // "开垦农田"
    MISSION_COMMERCE = 13,       // "振兴商业"
    MISSION_MINING = 14,         // "开发矿山"
    MISSION_WALLS = 15,          // "修筑城墙"
    MISSION_GUARD_DUTY = 16,     // "护卫任务"
    MISSION_PUBLIC_ORDER = 17,   // "维持治安"
    MISSION_LAND_SURVEY = 18,    // "测量土地"
    MISSION_SABOTAGE = 19,       // "破坏工作"
    MISSION_SURVEY_CLAN = 20,    // "调查大名家"
    MISSION_DIPLOMACY = 21,      // "外交交涉"
    MISSION_COURT_GIFT = 22,     // "朝廷献金"
    MISSION_ESCORT_ENVOY = 23,   // "护送使者"
    MISSION_COURT_WORK = 24,     // "朝廷工作"
    MISSION_WIN_OFFICERS = 25,   // "拉拢武将"
    MISSION_CONSCRIPTION = 26,   // "征募士兵"
    MISSION_TRAINING = 27,       // "训练士兵"
    ORDER_STAND_BY = 28,         // "待命"
    ORDER_TAKE_HOLDING = 29,     // "攻略城池"
    ORDER_TAKE_PROVINCE = 30,    // "统一国内"
    ORDER_TAKE_REGION = 31,      // "统一地区"
    MISSION_GUARD_HOLDING = 32,  // "守备城池"
    MISSION_WIN_LORD = 33,       // "招降城主"
    MISSION_RAISE_FUNDS = 34,    // "筹措军费"
    MISSION_TOUR_DOMAIN = 35,    // "巡视领地"
    ORDER_DESTROY_CLAN = 36,     // "攻打大名"
    MISSION_TAKE_FIELD = 37,     // "出阵"
    MISSION_TEA_GATHERING = 38,  // "参加茶会"
    MISSION_REST = 39,           // "休养"
    ORDER_NONE = 255,            // no mission and no order
};

// The traits of a kind, as bits.
enum MissionTrait : uint32_t {
    // A short errand (30 days): always offered to a presiding player.
    MT_ERRAND = 1u << 0,
    // Carries the council's budget in war funds.
    MT_BUDGET = 1u << 1,
    // Buying or selling stores: many may hold it at once, and a partner on
    // the same purchase reports with the player.
    MT_PURCHASE = 1u << 2,
    // Work in the target town, idle while nothing was spent nor done.
    MT_TOWN_WORK = 1u << 3,
    // The report measures the result against what was planned.
    MT_MEASURED = 1u << 4,
    // The council has a finder for it and the presiding player a target check.
    MT_TARGET_CHECK = 1u << 5,
    // An attendee who holds it gives it up to the player.
    MT_YIELDED = 1u << 6,
    // Colleagues on it may come up to the player in town.
    MT_COLLEAGUE_MEETS = 1u << 7,
    // A lord's war order: a holding, a province, a region or a clan to take.
    MT_WAR_ORDER = 1u << 8,
    // The player's retainer picks its target from a list.
    MT_TARGET_LIST = 1u << 9,
};

// What the council names as the target of a kind.
enum MissionCouncilTarget : uint8_t {
    COUNCIL_TARGET_NONE = 0,
    COUNCIL_TARGET_HOLDING = 1,
    COUNCIL_TARGET_CLAN = 2,
};

inline constexpr uint8_t MISSION_NO_WORK_CATEGORY = 255;

struct MissionKindTraits {
    uint32_t traits;
    MissionCouncilTarget councilTarget;
    // The town work the kind starts (0 to 7), or MISSION_NO_WORK_CATEGORY.
    uint8_t workCategory;
};

// Kind k's row; a row without traits for a kind out of range.
const MissionKindTraits& MissionKindTraitsOf(uint32_t k);
bool MissionKindHas(uint32_t k, MissionTrait trait);
MissionCouncilTarget MissionKindCouncilTarget(uint32_t k);
uint32_t MissionKindWorkCategory(uint32_t k);

// 1 when officer o's war order names holding h: the holding itself, or a
// holding of the province, the region or the clan it names.
uint32_t WarOrderNamesHolding(uint32_t o, uint32_t h);
