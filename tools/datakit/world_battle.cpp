#include "tools/datakit/world_battle.h"

#include "tools/datakit/layouts.h"

namespace datakit {
namespace {

constexpr uint32_t kTacticsShift = 2 * 11;  // skill 11 of the skill word

}  // namespace

void AddBattleVariety(ScenarioWorld& w) {
    const uint32_t skills = w.officers.Get(kTacticianOfficer, officer::kSkills);
    w.officers.Put(kTacticianOfficer, officer::kSkills, skills | 3u << kTacticsShift);
}

}  // namespace datakit
