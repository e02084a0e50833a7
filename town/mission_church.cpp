#include "town/mission_church.h"

#include "lord/army_probe.h"
#include "town/smithy.h"
#include "world/army.h"
#include "world/army_grid.h"
#include "world/holding.h"
#include "world/officer.h"

namespace {

constexpr uint32_t kPlayer = 0;
constexpr uint32_t kProbeOrder = 6;
constexpr uint32_t kNoDays = 0xFFFF;
constexpr uint32_t kMerchantRefuses = 255;
constexpr uint32_t kWesternTradeTown = 128;
constexpr uint32_t kOrderFindCastleToBuild = 26;
constexpr uint32_t kTightMargin = 5;

}  // namespace

ChurchTimeVerdict ChurchTimeCheck(uint32_t daysLeft, uint32_t daysHome) {
    if (daysHome == kNoDays) return CHURCH_ADVISES;
    if (daysLeft == 0) return CHURCH_REPORT_NOW;
    if (daysLeft < daysHome) return CHURCH_TOO_LATE;
    if (daysLeft < daysHome + kTightMargin) return CHURCH_GO_HOME;
    return CHURCH_ADVISES;
}

uint32_t DaysHomeFrom(uint32_t town) {
    const uint32_t home = OfficerGetResidence(kPlayer);
    if (!HoldingIdValid(home) || !HoldingIdValid(town)) return kNoDays;
    ArmyProbeGuard guard;
    uint8_t* probe = ArmyRecord(0);
    probe[ARMY_OFF_COMMANDERS] = kPlayer;
    probe[ARMY_OFF_X] = static_cast<uint8_t>(HoldingGetMapX(town));
    probe[ARMY_OFF_Y] = static_cast<uint8_t>(HoldingGetMapY(town));
    probe[ARMY_OFF_ORDER] = kProbeOrder;
    const uint32_t x = HoldingGetMapX(town);
    const uint32_t y = HoldingGetMapY(town);
    if (!MapFindPath(x, y, HoldingGetMapX(home), HoldingGetMapY(home), 0)) return kNoDays;
    const uint32_t days = ArmyTravelDays(x, y, 0);
    return days >= DIST_BLOCKED ? kNoDays : days;
}

bool IsInAdviceArea(uint32_t region, uint32_t town, uint32_t kind) {
    if (town == kWesternTradeTown) return region >= 3 && region <= (kind == kOrderFindCastleToBuild ? 4u : 5u);
    return region >= 5 && region <= 7;
}

int32_t CheapestOffer(const uint32_t* prices, uint32_t count) {
    int32_t best = -1;
    for (uint32_t i = 0; i < count; ++i) {
        if (prices[i] == SMITH_NO_PRICE || prices[i] == kMerchantRefuses) continue;
        if (best < 0 || prices[i] < prices[best]) best = static_cast<int32_t>(i);
    }
    return best;
}

uint32_t HoldingKnowledgeAdvice(uint32_t town, uint32_t garrison, uint32_t stores) {
    const uint32_t exact = (town == INTEL_EXACT) + (garrison == INTEL_EXACT) + (stores == INTEL_EXACT);
    if (exact == 3) return 30;
    if (exact == 2) return 31;
    if (town + garrison + stores != 0) return 32;
    return 33;
}

uint32_t ClanKnowledgeAdvice(uint32_t count, uint32_t sum) {
    if (count == 0 || sum == 0) return 83;
    if (sum == 6 * count) return 30;
    if (sum > 4 * count) return 31;
    if (sum > 2 * count) return 32;
    return 82;
}

uint32_t SoldierComparisonAdvice(uint32_t target, uint32_t residence) {
    const uint32_t soldiers = HoldingGetSoldiers(target);
    const uint32_t own = HoldingGetSoldiers(residence);
    if (soldiers * 3 < own) return 86;
    if (soldiers < own) return 87;
    return 88;
}
