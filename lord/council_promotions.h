// Promotions at the start of a council: retainers of the home holding whose
// merit has reached their rank's mark go up one rank, in the historical
// scenario on a recommendation that the clan supports.
#pragma once

#include <cstdint>

// Merit a candidate of this rank needs (ranks 1-4; 0 for no mark).
uint32_t PromotionMark(uint32_t rank);
// Merit with which a candidate needs no vote (ranks 1-4; 0 for no mark).
uint32_t RecommendationMark(uint32_t rank);
// The stipend of a new rank: 2 → 5, 3 → 10, 4 → 20, 5 → 40, else 0.
uint32_t PromotionStipend(uint32_t rank);
uint32_t ClanStrength();
// The support a recommendation of a candidate of this rank needs against a
// clan strength s: s / 100, 4s / 100, 10s / 100, 24s / 100 for ranks 1-4.
uint32_t PromotionSupportNeeded(uint32_t rank, uint32_t s);

void CouncilPromotions();
void CouncilFreePromotions();
uint32_t IsPromotionCandidate(uint32_t p);
void PromoteTo(uint32_t p, uint32_t rank);

// The remaining candidates of one rank level.
void PromoteCandidates(const uint32_t* list, uint32_t n, bool playerRemains);
// The candidate the player recommends; 0xFFFF for none.
uint32_t PlayerRecommends(const uint32_t* list, uint32_t n);
uint32_t ChooseRecommender(uint32_t v, uint32_t choice);
uint32_t MostIntimateAttendee();
void RecommendationSpeech(uint32_t v, uint32_t b, uint32_t choice);
uint32_t FirstSeniorOpponent();
uint32_t PromotionApproved(uint32_t v, uint32_t choice);
void RecommendationRewards(uint32_t v, uint32_t choice, uint32_t newRank, uint32_t approved);
