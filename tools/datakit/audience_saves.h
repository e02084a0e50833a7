// Games saved in the lord's castle town, one step from the castle audience:
// the player's mission in each state the lord hears of it, a displeasure at
// its limit, and a castle lord whose retainers' missions are due.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/datakit/world_gen.h"

namespace datakit {

enum class ReportCase : uint32_t {
    kFinished = 0,    // the yield raised beyond the plan, days to spare
    kLate = 1,        // done, but the days ran out
    kFailed = 2,      // failed, nothing to report
    kUnfinished = 3,  // days left, nothing done yet
    kNoMission = 4,   // no mission and the duty due
};
inline constexpr uint32_t kReportCaseCount = 5;

enum class ServiceSave : uint32_t {
    kDispleasureAtLimit = 0,  // a late mission told to a lord at displeasure 99
    kRetainersDue = 1,        // the player, castle lord, with three retainers' missions due
    kRetainersDueFree = 2,    // the same in the free scenario
    kLaterChapterTown = 3,    // chapter 4 of the historical game, the lord away touring his lands
};
inline constexpr uint32_t kServiceSaveCount = 4;
inline constexpr uint32_t kLaterChapter = 4;

// The mission of the report saves: farming (kind 12) in the lord's castle
// town, 2,000 貫 for a plan of 5 steps of yield.
inline constexpr uint32_t kReportMissionKind = 12;
inline constexpr uint32_t kReportMissionAmount = 2000;
inline constexpr uint32_t kReportMissionResult = 6;
inline constexpr uint32_t kDueRetainers = 3;

// The whole save file of a report case in mode 0 or 1.
std::vector<uint8_t> ReportSaveImage(uint32_t mode, ReportCase which, uint32_t seed = kDefaultSeed);
std::vector<uint8_t> ServiceSaveImage(ServiceSave which, uint32_t seed = kDefaultSeed);
// The retainers of the castle lord saves, in order.
std::vector<uint32_t> DueRetainers(uint32_t mode, uint32_t seed = kDefaultSeed);

}  // namespace datakit
