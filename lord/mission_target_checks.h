// The targets of the missions the player may hand out as lord: his own
// holdings, the foreign holdings his clan can reach, the clans around it,
// and whether his home holding can pay; and the holdings he may attack.
// The checks fill the council's candidates.
#pragma once

#include <cstdint>

// What a per-kind check returns when the kind cannot be given.
constexpr uint32_t TARGET_CHECK_IMPOSSIBLE = 255;

// The per-kind check: the number of candidates listed, 0 for a kind possible
// without a target list, TARGET_CHECK_IMPOSSIBLE otherwise (an empty list
// included). Kinds without a check give 0.
uint32_t MissionTargetCandidates(uint32_t kind);
// 1 when the kind has a check and it did not find the kind impossible.
uint32_t MissionTargetCheck(uint32_t kind);

// The holdings the player may attack, into the candidates and the shared id
// list; their number.
uint32_t ListWarTargetHoldings();

// Sets the council clan to the player's clan; 1 when h belongs to another
// clan, is not in battle and (needReach set) was reached by the last flood.
uint32_t IsForeignHolding(uint32_t h, uint32_t needReach);
// Some officer of the council clan already holds this kind against target.
uint32_t MissionTargetTaken(uint32_t kind, uint32_t target);
// h's lord is a person, not story-protected, not a daimyo, living in h.
uint32_t IsLordResidentHolding(uint32_t h);
