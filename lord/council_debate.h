// The clan council's meeting rules and talk: who attends and speaks, the
// clan's goal and its statement, the war target, the debate over the four
// categories, its tally and the announcement of the outcome.
#pragma once

#include <cstdint>

// The attendees, in list order (at most 230).
uint32_t CouncilAttendeeCount();
uint32_t CouncilAttendee(uint32_t i);

void GatherAttendees();
uint32_t IsCouncilMember(uint32_t officer);
// Rank descending, then loyalty (the player presiding) or merit descending,
// then id ascending.
void SortAttendees();
// The speakers: the attendees in list order other than the excluded one
// (flag 1: the challenger, 0: the rival) and the player whose faction
// leader is valid, ten at most.
void CollectSpeakers(uint32_t challengerExcluded);
// The first attendee of affinity 0 who is not of the player's faction;
// 0xFFFF when none.
uint32_t FindRivalAttendee();

void CouncilRefreshClanGoal();
// A clan's strategy once its aim is reached: a holding taken or a clan
// destroyed → guard the territory; a province or region unified or not.
void RefreshClanStrategy(uint32_t clan);
// 1 when the clan strategy is not to develop its territory.
uint32_t CouncilStatementOfGoal();
void CouncilCloseLordOrder();
void CouncilLordOrderStatement();
// The target of an officer's standing order (29, 30, 31, 36) by name, the
// holding without its kind; null for any other mission.
const char* StandingOrderTargetName(uint32_t officer);
// The first holding fit to attack under the current goal; 255 none.
uint32_t CouncilChooseWarTarget();

void CouncilDebate();
void CouncilDebateFree();
uint32_t CouncilPlayerProposal();
uint32_t CouncilRivalCategory(uint32_t p, uint32_t rival);
void CouncilRivalProposal(uint32_t r, uint32_t rival);
// The attendee's leaning as the council weighs it, stored back.
uint32_t AttendeeLeaning(uint32_t s);
void SetCouncilLeaning(uint32_t p, uint32_t c, uint32_t flag);
void DebateReactions(uint32_t proposer, uint32_t c);
void CouncilTally();
void CouncilAnnounce();
// The merit the proposer of the chosen category earns: 50 × rank − 50.
uint32_t ProposalMerit(uint32_t rank);

// Text slot 0 := the person's full name (form 0) or family name (form 1),
// text slot 1 := Honorific(person, listener).
void SetPersonAndHonorific(uint32_t person, uint32_t listener, uint32_t form);
const char* Honorific(uint32_t person, uint32_t listener);

// The council's message for a balloon of message `id` (slots as they stand)
// in speaker slot i.
void SayBalloon(uint32_t slot, uint32_t id, uint32_t width, uint32_t colour);
// Waits for a key or a click (a dialog script answers it at once).
void WaitCouncilKey();
