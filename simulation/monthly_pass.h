// The monthly world pass, run on day 0 of every month: knowledge fades,
// markets move, holdings balance their books and recruit, the player draws
// his stipend, the old and ill die and clans pass to heirs, the autumn
// harvest fills the stores, and at the new year holdings grow or shrink and
// the young come of age.
#pragma once

#include <cstdint>

void MonthlyWorldPass();

void IntelDecayStep();
void ProvinceMarketMonthly(uint32_t p);
void HoldingFinanceMonthly(uint32_t h);
void HoldingRecruitMonthly(uint32_t h);
void PlayerStipendMonthly();
void DeathsMonthlyStep();
// Rank of an officer as a clan's heir (unsigned: a negative score wraps and
// ranks first, as stored games expect).
uint32_t HeirScore(uint32_t o);
// The living officer of clan c with the highest heir score (persons of rank 8
// are never chosen); OFFICER_NONE when there is none.
uint32_t ChooseHeir(uint32_t c);
void HarvestMonthly();
void YearlyHoldingRolls();
