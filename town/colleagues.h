// Colleagues of the player's clan whose missions lie in this town meet him
// on his way: a greeting by rank and, from a friendly one, a request for
// advice that depends on the colleague's mission. ColleagueEncounter is
// declared with the hub (town/town_hub.h).
#pragma once

#include <cstdint>

// The colleague who comes up to the player here, OFFICER_NONE for nobody.
uint32_t PickColleague();
// Whether colleague `person`'s mission brings him to the player here.
bool ColleagueMeetsHere(uint32_t person);

void MeetColleague(uint32_t person);
void CompareWithColleague(uint32_t person, uint32_t mine, uint32_t his);
void AdviseOnTalentSearch(uint32_t person);
void AdviseOnRicePrices(uint32_t person);
void AdviseOnHorsePrices(uint32_t person);
void AdviseOnSmithyTowns(uint32_t person);

// The colleague thanks the player: intimacy + amount (up to 99) and merit
// + 30 x his mission's merit weight.
void ThankPlayer(uint32_t person, uint32_t amount);
// The thanks by the colleague's affinity f (0-3).
constexpr uint32_t ComparisonThanks(uint32_t f) { return 8 - f; }
constexpr uint32_t TalentThanks(uint32_t f) { return 24 - 3 * f; }
constexpr uint32_t PriceThanks(uint32_t f) { return 16 - 2 * f; }
// Advice the colleague did not need costs 4 - f intimacy, not below 0.
void ColleagueDispleased(uint32_t person);
