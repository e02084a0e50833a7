// The rules of domestic work: the techniques of the eight work categories
// (farming to troop training) with their costs, requirements, unlocks and
// points, what a period's accumulated points do to the town, and the
// soldiers a conscription raises. Pure functions of skill levels, draws,
// sums, days and a town's values; the executors (lord/work_period.h) read
// and write the world around them.
#pragma once

#include <array>
#include <cstdint>

#include "town/work_vignette.h"
#include "world/officer.h"

inline constexpr uint32_t WORK_CATEGORIES = 8;
inline constexpr uint32_t WORK_MAX_ROWS = 8;
inline constexpr uint32_t WORK_NOBODY = 255;
inline constexpr uint32_t WORK_PERIOD_DAYS = 30;

// Per category 0-7, per row: the name, the cost in kan, the requirement as
// shown ("开1筑1"), the description.
extern const uint32_t WorkRowCounts[WORK_CATEGORIES];
extern const char* const WorkTechniqueNames[WORK_CATEGORIES][WORK_MAX_ROWS];
extern const uint16_t WorkTechniqueCosts[WORK_CATEGORIES][WORK_MAX_ROWS];
extern const char* const WorkTechniqueSkills[WORK_CATEGORIES][WORK_MAX_ROWS];
extern const char* const WorkTechniqueDescriptions[WORK_CATEGORIES][WORK_MAX_ROWS];

using SkillLevels = std::array<uint32_t, SKILL_COUNT>;

// The rows a category has (0 for one above 7); a row out of range has no
// technique: cost 0, nothing needed, 0 points.
uint32_t WorkRowCount(uint32_t category);
uint32_t WorkTechniqueCost(uint32_t category, uint32_t row);
// The story value (100-113) that offers the row, 0 for a row always offered.
uint32_t WorkTechniqueUnlock(uint32_t category, uint32_t row);
// Whether the row is offered: always, or once its story value is nonzero.
bool WorkRowUnlocked(uint32_t category, uint32_t row);
// Whether levels meet the row's tested requirement (farming row 7 shows
// "开2算2" and asks arithmetic 1).
bool WorkTechniqueMet(uint32_t category, uint32_t row, const SkillLevels& levels);
// The n of the row's draw Random(n), and its points for a draw 0 … n − 1:
// (its skills + 1) × (base + draw).
uint32_t WorkTechniqueSpread(uint32_t category, uint32_t row);
uint32_t WorkTechniquePoints(uint32_t category, uint32_t row, const SkillLevels& levels, uint32_t draw);
// The officer's own result is the points over this divisor (sabotage keeps
// the points until the results divide them).
uint32_t WorkTechniqueDivisor(uint32_t category, uint32_t row);

// An officer's stored levels, and his effective ones (one lower while ill).
SkillLevels OfficerSkillLevels(uint32_t officer);
SkillLevels OfficerEffectiveSkillLevels(uint32_t officer);

// The town values the results read and change.
struct WorkTown {
    uint32_t scale = 0;  // 0-3
    uint32_t riceYield = 0, riceYieldMax = 0;
    uint32_t commerce = 0;
    uint32_t mine = 0, mineMax = 0;
    uint32_t defence = 0;
    uint32_t support = 0;  // stored; shown one higher
    uint32_t soldiers = 0, training = 0;
    uint32_t armyRice = 0, horses = 0, guns = 0;
};

// What a period did: the effect m (after its cap), the message level L,
// the player's message 70 + min(4, L) with its number slots, the player's
// result, and for sabotage the stocks taken and mission value [1].
struct WorkOutcome {
    uint32_t effect = 0;
    uint32_t level = 0;
    uint32_t message = 70;
    int32_t slots[4] = {};
    uint32_t result = 1;
    uint32_t rice = 0, horses = 0, guns = 0, defence = 0;  // taken by sabotage
    uint32_t value = 0;                                    // sabotage: m × (scale + 1)
};

// The outcome of category c with A points over d days worked; `rows` are
// sabotage's full points of rows 0-5 (0 without an assignee). `town`
// becomes the town after the work.
WorkOutcome WorkResultOf(uint32_t category, WorkTown& town, uint32_t points, uint32_t days,
                         const uint32_t rows[6] = nullptr);

// An assignee's merit for a period: (weight − 1) × result × days / 60, never
// below 0 (a weight of 0 gives nothing).
uint32_t WorkMeritGain(uint32_t weight, uint32_t result, uint32_t days);

// Conscription: the recruits of a town, commerce × population × (eloquence
// + 1) / 500; the training of the home castle they join, (n × quality × 33
// + training × soldiers) / (n + soldiers), 0 when both are none.
uint32_t ConscriptedSoldiers(uint32_t commerce, uint32_t population, uint32_t eloquence);
uint32_t ConscriptedTraining(uint32_t recruits, uint32_t quality, uint32_t training, uint32_t soldiers);
