// The mission church: for a fee the missionary advises on the player's
// order (where to find what it asks, how well the target is known, who is
// weakest), sends him home when the order leaves no time for a detour, and
// teaches development. In the two foreign-trade towns he introduces a
// visitor who reveals a work technique.
#pragma once

#include <cstdint>

constexpr uint32_t MISSIONARY = 264;
constexpr uint32_t FOREIGN_VISITOR = 239;
constexpr uint32_t ADVICE_FEE = 50;

// What the days left of the order (D) and the days home (J, 0xFFFF no
// path) leave time for.
enum ChurchTimeVerdict : uint32_t {
    CHURCH_ADVISES = 0,
    CHURCH_REPORT_NOW = 1,  // D = 0: the order waits for its report
    CHURCH_TOO_LATE = 2,    // 0 < D < J
    CHURCH_GO_HOME = 3,     // J <= D < J + 5
};
ChurchTimeVerdict ChurchTimeCheck(uint32_t daysLeft, uint32_t daysHome);

// Days an army led by the player needs from the town's cell to his
// residence's; 0xFFFF with no path or no valid residence. Army 0 serves as
// the probe and is put back as it was.
uint32_t DaysHomeFrom(uint32_t town);

// The regions the missionary of `town` knows for an order of `kind`.
bool IsInAdviceArea(uint32_t region, uint32_t town, uint32_t kind);

// The cheapest of the offers in order: the first strictly below all before
// it; refusing sellers (price SMITH_NO_PRICE or the great merchants' 255)
// drop out. -1 when every seller refuses.
int32_t CheapestOffer(const uint32_t* prices, uint32_t count);

// The advice line on what is known of one holding (town, garrison and
// stores levels 0-2): 30 all exact, 31 two exact, 32 anything known, 33
// nothing.
uint32_t HoldingKnowledgeAdvice(uint32_t town, uint32_t garrison, uint32_t stores);
// The line on a clan's `count` holdings whose knowledge levels sum to `sum`.
uint32_t ClanKnowledgeAdvice(uint32_t count, uint32_t sum);
// The line comparing the target's soldiers with the residence's.
uint32_t SoldierComparisonAdvice(uint32_t target, uint32_t residence);

void SceneMissionChurch();
