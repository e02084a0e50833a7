/*
 * Holds the council's working state as plain globals, next to two fixed lists. The block starts
 * zeroed while the war target starts at 255, its mark for none.
 */
#include "world/council_state.h"

#include "world/mission_kinds.h"

CouncilState Council = {};
uint32_t CouncilWarTarget = 255;
uint32_t CouncilCommanderCount = 0;

const char* const MissionCategoryNames[4] = {"战争", "军备", "谋略", "内政"};

const uint8_t OfferableMissionKinds[OFFERABLE_KIND_COUNT] = {
    MISSION_SURVEY_RICE,  MISSION_SURVEY_HORSES, MISSION_FIND_TALENT,  MISSION_SCOUT_HOLDING, MISSION_LURE_PEOPLE,
    MISSION_STUDY,        MISSION_SELL_RICE,     MISSION_SURVEY_CLAN,  MISSION_DIPLOMACY,     MISSION_WIN_OFFICERS,
    MISSION_WIN_LORD,     MISSION_BUY_RICE,      MISSION_BUY_HORSES,   MISSION_BUY_GUNS,      MISSION_TRAINING,
    MISSION_BUY_CANNONS,  MISSION_WALLS,         MISSION_CONSCRIPTION, MISSION_SABOTAGE,      MISSION_COURT_WORK,
    MISSION_PUBLIC_ORDER, MISSION_FARMING,       MISSION_COMMERCE,     MISSION_MINING,        MISSION_LAND_SURVEY,
};

uint32_t OfferableMissionKind(uint32_t i) { return i < OFFERABLE_KIND_COUNT ? OfferableMissionKinds[i] : 255; }

// Person 0 is the player, so a zeroed Council block already answers 1; presidingPerson has to be
// filled in before the answer means anything.
uint32_t PlayerPresides() { return Council.presidingPerson == 0 ? 1 : 0; }
