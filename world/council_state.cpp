#include "world/council_state.h"

CouncilState Council = {};
uint32_t CouncilWarTarget = 255;
uint32_t CouncilCommanderCount = 0;

const char* const MissionCategoryNames[4] = {"战争", "军备", "谋略", "内政"};

const uint8_t OfferableMissionKinds[OFFERABLE_KIND_COUNT] = {1,  2,  3,  4,  5,  6,  8,  20, 21, 25, 33, 7, 9,
                                                             10, 27, 11, 15, 26, 19, 24, 17, 12, 13, 14, 18};

uint32_t OfferableMissionKind(uint32_t i) { return i < OFFERABLE_KIND_COUNT ? OfferableMissionKinds[i] : 255; }

uint32_t PlayerPresides() { return Council.presidingPerson == 0 ? 1 : 0; }
