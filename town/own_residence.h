// The player's home: his wife (person 230) offers rest, the treasury,
// orders to his retainers and talk; arriving home collects the reports of
// retainers whose errands ended and reminds him of the council. A foot
// soldier sleeps in the barracks instead.
#pragma once

#include <cstdint>

inline constexpr uint32_t kWife = 230;
inline constexpr uint32_t kMostMoney = 1000000;  // units, of purse and of treasury

// Greeting, promotion news, council reminder, ill retainers and errand
// reports; 0 when the visit must end at once.
uint32_t HomeArrival(bool greetingAllowed);
// After a rest; nonzero when the visit ends.
uint32_t WakeUp();
void ErrandReports();
void BarracksRest();

// The days of the rest menu's "到会议开始为止" at a duty countdown (255 no
// duty: 10); 0 when no rest fits before the council.
uint32_t RestDaysUntilCouncil(uint32_t countdown);
// The most the purse can give to the treasury (deposit) or take from it
// (withdraw), in units: the receiving side never passes 1,000,000 and
// whole 贯 are moved.
uint32_t DepositLimit(uint32_t purse, uint32_t treasury);
uint32_t WithdrawLimit(uint32_t purse, uint32_t treasury);

// Sorts retainers by rank, highest first, the way the reports do (not
// stable).
void SortByRankDescending(uint16_t* officers, uint32_t count);

void SceneOwnResidence();
