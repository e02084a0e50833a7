/*
 * Turns assigned officers' skills into work points, and the points into changes of a town. A
 * technique row gives points from skill levels and one draw; their sum goes with the days worked
 * to WorkResultOf, which caps the gain, writes it into the given WorkTown and picks the message,
 * number slots and result. Merit and conscription are separate formulas on plain numbers. The
 * tables share one category and row index, so a change to a row has to be carried through each of
 * them.
 */
#include "lord/work_rules.h"

#include <algorithm>

#include "world/game_state.h"

namespace {

// One past the last skill, so Level gives 0 for it and the requirement test skips it.
constexpr uint32_t kNone = SKILL_COUNT;
constexpr uint32_t A = SKILL_ARITHMETIC;     // 算
constexpr uint32_t F = SKILL_FORTIFICATION;  // 筑
constexpr uint32_t D = SKILL_DEVELOPMENT;    // 开
constexpr uint32_t E = SKILL_ELOQUENCE;      // 口
constexpr uint32_t M = SKILL_MARTIAL_ARTS;   // 武
constexpr uint32_t H = SKILL_HORSEMANSHIP;   // 马
constexpr uint32_t G = SKILL_MUSKETRY;       // 枪
constexpr uint32_t N = SKILL_NINJUTSU;       // 忍
constexpr uint32_t S = SKILL_SCHEMING;       // 计
constexpr uint32_t T = SKILL_TACTICS;        // 战

// A row's tested requirement (two skills at least at a level), the skills
// its points add, base + Random(spread), divisor and unlocking story value.
struct Technique {
    uint8_t need[2];
    uint8_t level[2];
    // Their levels are summed, so the order of the two has no effect on the points.
    uint8_t skills[2];
    uint16_t base;
    uint16_t spread;
    uint16_t divisor;
    uint8_t unlock;
};

// clang-format off
constexpr Technique kTechniques[WORK_CATEGORIES][WORK_MAX_ROWS] = {
    {   // farming
        {{kNone, kNone}, {0, 0}, {D, kNone}, 700, 101, 50, 0},
        {{kNone, kNone}, {0, 0}, {D, kNone}, 700, 101, 50, 0},
        {{D, kNone}, {1, 0}, {D, kNone}, 750, 101, 50, 0},
        {{D, F}, {1, 1}, {F, D}, 900, 101, 100, 0},
        {{D, F}, {2, 1}, {F, D}, 1800, 201, 200, 0},
        {{D, A}, {1, 1}, {A, D}, 900, 201, 50, 100},
        {{D, A}, {1, 1}, {A, D}, 900, 201, 50, 101},
        {{D, A}, {2, 1}, {A, D}, 1000, 201, 50, 102},
    },
    {   // town development
        {{kNone, kNone}, {0, 0}, {A, kNone}, 220, 51, 15, 0},
        {{A, M}, {1, 1}, {A, M}, 150, 51, 15, 0},
        {{A, F}, {1, 1}, {F, A}, 300, 101, 30, 0},
        {{A, D}, {1, 1}, {D, A}, 300, 101, 30, 0},
        {{A, D}, {1, 1}, {D, A}, 300, 201, 30, 0},
        {{A, E}, {2, 1}, {E, A}, 200, 41, 15, 0},
        {{A, D}, {2, 1}, {D, A}, 400, 201, 15, 103},
        {{A, E}, {2, 2}, {E, A}, 450, 121, 15, 104},
    },
    {   // mining
        {{kNone, kNone}, {0, 0}, {D, kNone}, 500, 101, 30, 0},
        {{D, E}, {1, 1}, {E, D}, 350, 51, 30, 0},
        {{D, F}, {1, 1}, {F, D}, 350, 101, 30, 0},
        {{D, kNone}, {2, 0}, {D, kNone}, 1500, 201, 30, 105},
        {{D, kNone}, {3, 0}, {D, kNone}, 1800, 201, 30, 106},
    },
    {   // castle building
        {{kNone, kNone}, {0, 0}, {F, kNone}, 220, 51, 15, 0},
        {{F, D}, {1, 1}, {D, F}, 150, 51, 15, 0},
        {{F, A}, {1, 1}, {A, F}, 300, 101, 30, 0},
        {{F, A}, {1, 1}, {A, F}, 300, 101, 30, 0},
        {{F, kNone}, {2, 0}, {F, kNone}, 300, 201, 30, 0},
        {{F, kNone}, {2, 0}, {F, kNone}, 300, 101, 15, 0},
        {{F, E}, {1, 1}, {E, F}, 400, 201, 15, 107},
        {{F, kNone}, {2, 0}, {F, kNone}, 450, 121, 15, 108},
    },
    {   // public order
        {{kNone, kNone}, {0, 0}, {E, kNone}, 220, 51, 15, 0},
        {{M, kNone}, {1, 0}, {M, kNone}, 500, 101, 30, 0},
        {{A, kNone}, {1, 0}, {A, kNone}, 1000, 201, 60, 0},
        {{M, E}, {1, 1}, {E, M}, 160, 41, 15, 0},
        {{A, E}, {1, 1}, {A, E}, 500, 101, 15, 109},
        {{M, E}, {2, 1}, {E, M}, 1200, 201, 30, 110},
    },
    {   // land survey
        {{kNone, kNone}, {0, 0}, {A, kNone}, 500, 101, 50, 0},
        {{A, D}, {1, 1}, {A, D}, 500, 101, 50, 0},
        {{A, D}, {1, 1}, {A, D}, 500, 101, 50, 0},
        {{A, D}, {1, 1}, {A, D}, 500, 101, 50, 0},
        {{A, D}, {1, 1}, {A, D}, 500, 101, 50, 0},
        {{A, kNone}, {2, 0}, {A, kNone}, 2000, 501, 50, 111},
        {{A, kNone}, {2, 0}, {A, kNone}, 2000, 501, 50, 112},
    },
    {   // sabotage
        {{kNone, kNone}, {0, 0}, {N, kNone}, 220, 51, 15, 0},
        {{N, kNone}, {1, 0}, {N, kNone}, 250, 51, 15, 0},
        {{N, kNone}, {1, 0}, {N, kNone}, 250, 51, 15, 0},
        {{N, kNone}, {1, 0}, {N, kNone}, 250, 51, 15, 0},
        {{N, kNone}, {1, 0}, {N, kNone}, 500, 101, 30, 0},
        {{N, kNone}, {2, 0}, {N, kNone}, 1800, 201, 60, 113},
    },
    {   // training
        {{kNone, kNone}, {0, 0}, {M, kNone}, 250, 51, 15, 0},
        {{M, kNone}, {1, 0}, {M, kNone}, 300, 51, 15, 0},
        {{H, kNone}, {1, 0}, {H, kNone}, 300, 51, 15, 0},
        {{G, kNone}, {1, 0}, {G, kNone}, 300, 51, 15, 0},
        {{S, kNone}, {1, 0}, {S, kNone}, 300, 51, 15, 0},
        {{T, kNone}, {1, 0}, {T, kNone}, 300, 51, 15, 0},
    },
};
// clang-format on

constexpr Technique kNoTechnique{{kNone, kNone}, {0, 0}, {kNone, kNone}, 0, 1, 1, 0};

// Rows beyond a category's count are zero-filled in kTechniques, with divisor 0 and spread 0. They
// get kNoTechnique instead, whose 1s keep a caller's division and draw valid; mining row 5 is such
// a row.
const Technique& TechniqueOf(uint32_t c, uint32_t r) {
    return c < WORK_CATEGORIES && r < WorkRowCounts[c] ? kTechniques[c][r] : kNoTechnique;
}

uint32_t Level(const SkillLevels& levels, uint32_t skill) { return skill < SKILL_COUNT ? levels[skill] : 0; }

// The capped effect: m, or what is left below the cap.
uint32_t UpTo(uint32_t m, uint32_t current, uint32_t cap) {
    // With 240 of 250 reached, a gain of 20 becomes 10. A value already above the cap gives 0,
    // which keeps the subtraction from wrapping and leaves the value as it is.
    return current + m > cap ? (cap > current ? cap - current : 0) : m;
}

constexpr uint32_t kFirstMessage = 70;
constexpr uint32_t kTopLevel = 4;
constexpr uint32_t kCommerceCap = 250;
constexpr uint32_t kSurveyCap = 250;
constexpr uint32_t kShownSupportCap = 99;
constexpr uint32_t kTrainingCap = 99;
constexpr uint32_t kSoldiersPerLevel = 60000;
constexpr uint64_t kSabotagePerRow[4] = {2000, 10000, 20000, 150000};  // rice, horses, guns, defence

}  // namespace

// The bound for the tables here. It has to match the rows filled in below and in kTechniques: too
// high a count would let zero rows and null texts through.
const uint32_t WorkRowCounts[WORK_CATEGORIES] = {8, 8, 5, 8, 6, 7, 6, 6};

// Entries past a category's row count are null pointers, so check the row against WorkRowCount
// before using a name.
const char* const WorkTechniqueNames[WORK_CATEGORIES][WORK_MAX_ROWS] = {
    {"耕作", "整地", "砍伐", "灌溉", "治水", "使用牛马", "改进农具", "改良品种"},
    {"扩建城池", "废除关卡", "开设旅馆", "修整街道", "疏导河道", "工匠教育", "特产品", "自由市集"},
    {"雇用矿工", "雇用山师", "采掘技术", "吹灰法", "南蛮绞"},
    {"修筑角楼", "修护城河", "筹备木材", "筹备石材", "修筑城内", "修筑石墙", "分段承包", "石匠筑墙"},
    {"视察领地", "强化治安", "施舍金钱", "严明法纪", "德政令", "收缴武器"},
    {"交出", "测量东部", "测量西部", "测量南部", "测量北部", "测量土地", "标准量具"},
    {"警戒", "粮仓", "马厩", "武器库", "城内", "爆破石墙"},
    {"基础训练", "枪术训练", "骑马训练", "射击训练", "工作训练", "阵形训练"},
};

const uint16_t WorkTechniqueCosts[WORK_CATEGORIES][WORK_MAX_ROWS] = {
    {500, 500, 500, 1000, 2000, 500, 500, 500},
    {500, 500, 500, 1000, 1000, 1000, 500, 500},
    {1000, 1000, 1000, 1000, 1000},
    {500, 500, 1000, 1000, 500, 500, 500, 500},
    {500, 1000, 2000, 500, 500, 1000},
    {500, 500, 500, 500, 500, 500, 500},
    {500, 500, 500, 500, 1000, 2000},
    {500, 500, 500, 500, 500, 500},
};

// Shown text that no rule here reads. WorkTechniqueMet tests the levels in kTechniques, so
// changing a requirement means editing both.
const char* const WorkTechniqueSkills[WORK_CATEGORIES][WORK_MAX_ROWS] = {
    {"无", "无", "开1", "开1筑1", "开2筑1", "开1算1", "开1算1", "开2算2"},
    {"无", "算1武1", "算1筑1", "算1开1", "算1开1", "算2口1", "算2开1", "算2口2"},
    {"无", "开1口1", "开1筑1", "开2", "开3"},
    {"无", "筑1开1", "筑1算1", "筑1算1", "筑2", "筑2", "筑1口1", "筑2"},
    {"无", "武1", "算1", "武1口1", "算1口1", "武2口1"},
    {"无", "算1开1", "算1开1", "算1开1", "算1开1", "算2", "算2"},
    {"无", "忍1", "忍1", "忍1", "忍1", "忍2"},
    {"无", "武1", "马1", "枪1", "计1", "战1"},
};

const char* const WorkTechniqueDescriptions[WORK_CATEGORIES][WORK_MAX_ROWS] = {
    {"开荒", "平整地面", "砍伐树木", "从湖、川引水，灌溉农田", "修筑堤防，防备河水泛滥", "引进牛马，提高工作效率",
     "改良锄和锹，提高工作效率", "改良米的品种，使其增加产量"},
    {"扩张城镇的土地", "废除神社等擅自建造的关卡", "沿路设置旅客住宿的场所", "建设便于贸易的街道",
     "挖深河底，使船便于航行", "增加工匠的人口", "奖励附加价值高的特产品", "保证自由买卖交易"},
    {"雇用工人进行采掘工作", "雇用工匠探查地下水脉", "提高采掘技术", "普及新精炼技术“吹灰法”",
     "普及新精炼技术“南蛮绞”"},
    {"扩张城市的规模", "修筑护城河", "准备修筑城池所需要的木材", "准备修筑石墙所需要的石材", "修筑城内的仓库、天守阁等",
     "修筑石墙", "分担职权范围，使其竞争", "让石匠修筑石墙"},
    {"倾听领民的疾苦", "消灭领地的盗贼", "向领民施舍金钱", "严惩未缴纳年贡者", "发出无偿取回卖出土地的政令",
     "禁止百姓拥有武器，将其没收"},
    {"让所有领民自己申报", "测量领地的东部", "测量领地的西部", "测量领地的南部", "测量领地的北部",
     "用量地尺统一土地面积的测量标准", "用标准量具京升器统一年贡的测量标准"},
    {"在各要路设置警戒", "在粮仓放火，减少军粮", "在马厩放火，减少军马", "在武器库放火，减少洋枪",
     "在城内放火，降低防御度", "爆破石墙，降低防御度"},
    {"进行保持基础体力的训练", "进行射击训练", "进行马术训练", "进行洋枪射击训练", "进行建造拒马栅栏的训练",
     "重整阵形进行训练"},
};

uint32_t WorkRowCount(uint32_t category) { return category < WORK_CATEGORIES ? WorkRowCounts[category] : 0; }

uint32_t WorkTechniqueCost(uint32_t category, uint32_t row) {
    // A category above 7 has 0 rows, so this one test keeps both indexes in range.
    return row < WorkRowCount(category) ? WorkTechniqueCosts[category][row] : 0;
}

uint32_t WorkTechniqueUnlock(uint32_t category, uint32_t row) { return TechniqueOf(category, row).unlock; }

bool WorkRowUnlocked(uint32_t category, uint32_t row) {
    const uint32_t value = WorkTechniqueUnlock(category, row);
    // A row out of range has unlock 0 and so counts as offered; callers have to bound the row
    // themselves.
    return value == 0 || GameStateGetStoryValue(value) != 0;
}

bool WorkTechniqueMet(uint32_t category, uint32_t row, const SkillLevels& levels) {
    const Technique& t = TechniqueOf(category, row);
    // Farming row 4 asks development 2 and fortification 1, so levels 2 and 0 fail. Out of range,
    // both needs are kNone and the answer is true.
    for (int i = 0; i < 2; ++i)
        if (t.need[i] != kNone && Level(levels, t.need[i]) < t.level[i]) return false;
    return true;
}

uint32_t WorkTechniqueSpread(uint32_t category, uint32_t row) { return TechniqueOf(category, row).spread; }

uint32_t WorkTechniquePoints(uint32_t category, uint32_t row, const SkillLevels& levels, uint32_t draw) {
    const Technique& t = TechniqueOf(category, row);
    if (t.base == 0) return 0;
    const uint32_t skills = Level(levels, t.skills[0]) + Level(levels, t.skills[1]) + 1;
    // Farming row 3 with fortification 2, development 1 and draw 40 gives 4 × (900 + 40) = 3760;
    // without either skill the factor is still 1. A draw beyond the spread is held at spread − 1,
    // here 100.
    return skills * (t.base + std::min<uint32_t>(draw, t.spread - 1u));
}

uint32_t WorkTechniqueDivisor(uint32_t category, uint32_t row) { return TechniqueOf(category, row).divisor; }

SkillLevels OfficerSkillLevels(uint32_t officer) {
    SkillLevels levels{};
    for (uint32_t s = 0; s < SKILL_COUNT; ++s) levels[s] = OfficerGetSkill(officer, s);
    return levels;
}

SkillLevels OfficerEffectiveSkillLevels(uint32_t officer) {
    SkillLevels levels{};
    for (uint32_t s = 0; s < SKILL_COUNT; ++s) levels[s] = OfficerGetSkillEffective(officer, s);
    return levels;
}

WorkOutcome WorkResultOf(uint32_t category, WorkTown& town, uint32_t points, uint32_t days, const uint32_t rows[6]) {
    WorkOutcome out;
    // Widened to 64 bits so the products below are formed in full before the divisions.
    const uint64_t a = points, d = days;
    // Runs from 1 to 4; a scale above 3 counts as 3. It divides the effect of castle building and
    // sabotage, so larger towns change more slowly.
    const uint32_t k = std::min(town.scale, 3u) + 1;
    // An alias: each case stores its capped effect in the outcome by assigning m.
    uint32_t& m = out.effect;
    switch (category) {
    case WORK_FARMING:
        // 24000 points over 30 days give 720000 / 30000 = 24; with a yield of 90 and a maximum of
        // 100, 10 remain. The level comes from the capped 10, so it is 2 and the message 72.
        m = UpTo(uint32_t(a * d / 30000), town.riceYield, town.riceYieldMax);
        town.riceYield += m;
        out.level = m / 4;
        break;
    case WORK_TOWN:
        m = UpTo(uint32_t(a * d / 30000), town.commerce, kCommerceCap);
        town.commerce += m;
        out.level = m / 2;
        break;
    case WORK_MINING:
        m = UpTo(uint32_t(a * d / 30000), town.mine, town.mineMax);
        town.mine += m;
        out.level = m / 2;
        break;
    case WORK_CASTLE_BUILDING:
        // 18000 points in 30 days at scale 1 (k = 2) give 36. The cap there is 100, so a defence
        // of 80 gains 20, and the level is 20 × 2 / 6 = 6.
        m = UpTo(uint32_t(a * d / 30 / k / 250), town.defence, k * 50);
        town.defence += m;
        out.level = m * k / 6;
        break;
    case WORK_PUBLIC_ORDER:
        // The support shown (stored + 1) stays at 99 at most.
        m = UpTo(uint32_t(a * d / 30000), town.support, kShownSupportCap - 1);
        town.support += m;
        out.level = m / 2;
        break;
    case WORK_LAND_SURVEY:
        // Raises the same rice yield as farming at twice the rate per point, but against the fixed
        // 250 instead of the town's own maximum.
        m = UpTo(uint32_t(a * d / 15000), town.riceYield, kSurveyCap);
        town.riceYield += m;
        out.level = m / 8;
        break;
    case WORK_SABOTAGE: {
        const uint32_t none[6] = {};
        // Sabotage works from the points of each row and leaves the sum in points unused. Without
        // rows all are 0 and nothing is taken.
        const uint32_t* v = rows != nullptr ? rows : none;
        // Row 0 multiplies the other rows instead of taking a stock: 450 points make 1950, 1.3
        // times the 1500 that apply when nobody is on it.
        const uint64_t e = uint64_t(v[0]) + 1500;
        auto taken = [&](uint64_t value, uint32_t per, uint32_t stock) {
            // 600 points on row 1 over 30 days, with e = 1500 and k = 1, take 27000000 / 30 / 2000
            // = 450 rice, or the whole stock if that is smaller. This limit keeps the subtractions
            // below from going under 0.
            return uint32_t(std::min<uint64_t>(value * d * e / 30 / k / per, stock));
        };
        out.rice = taken(v[1], uint32_t(kSabotagePerRow[0]), town.armyRice);
        out.horses = taken(v[2], uint32_t(kSabotagePerRow[1]), town.horses);
        out.guns = taken(v[3], uint32_t(kSabotagePerRow[2]), town.guns);
        out.defence = taken(uint64_t(v[4]) + v[5], uint32_t(kSabotagePerRow[3]), town.defence);
        town.armyRice -= out.rice;
        town.horses -= out.horses;
        town.guns -= out.guns;
        town.defence -= out.defence;
        m = out.rice + 10 * out.guns + 75 * out.defence + 5 * out.horses;
        out.value = m * k;
        out.level = m / 1500;
        break;
    }
    case WORK_TRAINING:
        // The effect is spread over the men: 12000 points in 30 days give 480000, which is 30 for
        // 16000 soldiers. No soldiers would mean a division by 0, so the effect is then 0.
        m = town.soldiers == 0 ? 0 : UpTo(uint32_t(a * d * 40 / 30 / town.soldiers), town.training, kTrainingCap);
        town.training += m;
        out.level = uint32_t(uint64_t(m) * town.soldiers / kSoldiersPerLevel);
        break;
    default:
        break;
    }
    out.message = kFirstMessage + std::min(out.level, kTopLevel);
    // At least 1 even when the cap left no gain, so the shown number can exceed what the town
    // received.
    out.result = std::max(m, 1u);
    if (category == WORK_SABOTAGE) {
        out.slots[0] = int32_t(out.rice);
        out.slots[1] = int32_t(out.horses);
        out.slots[2] = int32_t(out.guns);
        out.slots[3] = int32_t(out.defence);
    } else if (category == WORK_FARMING || category == WORK_LAND_SURVEY) {
        out.slots[0] = int32_t(out.result * 1000);
    } else {
        out.slots[0] = int32_t(out.result);
    }
    return out;
}

uint32_t WorkMeritGain(uint32_t weight, uint32_t result, uint32_t days) {
    // Weight 0 needs its own case because weight − 1 would wrap; weight 1 gives 0 by the formula.
    // Weight 3, result 37 and 30 days give 2 × 37 × 30 / 60 = 37.
    return weight == 0 ? 0 : uint32_t(uint64_t(weight - 1) * result * days / 60);
}

uint32_t ConscriptedSoldiers(uint32_t commerce, uint32_t population, uint32_t eloquence) {
    return uint32_t(uint64_t(commerce) * population * (eloquence + 1) / 500);
}

uint32_t ConscriptedTraining(uint32_t recruits, uint32_t quality, uint32_t training, uint32_t soldiers) {
    const uint64_t all = uint64_t(recruits) + soldiers;
    if (all == 0) return 0;
    // An average weighted by head count: 1000 recruits of quality 2 count 66 each, and with 3000
    // soldiers at 50 the castle gets 216000 / 4000 = 54.
    return uint32_t((uint64_t(recruits) * quality * 33 + uint64_t(training) * soldiers) / all);
}
