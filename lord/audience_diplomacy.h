// Diplomacy with another clan's head by one of five approaches, which may
// make his clan submit to the player's, and the winning over of another
// clan's lord with the holdings he lords. The commands NegotiateDiplomacy
// and RecruitLord are in lord/audience_commands.h.
#pragma once

#include <cstdint>

// The lord's answer to an approach of match m (0 good, 1 neutral, else
// bad): 2 a success of a good match, 1 of a neutral one, 0 a failure. His
// intimacy moves first.
uint32_t RollDiplomacy(int32_t match);
// 1 when the visited clan may be asked to submit.
uint32_t CanOfferSubmission();
// The visited clan joins the player's: its holdings, its officers, its
// head's loyalty; the clan itself is gone.
void SubmitVisitedClan();
// 1 when the lord is won over.
uint32_t RollWinOver();
