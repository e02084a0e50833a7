// Handing out the missions of the chosen category: the player picks one,
// the other attendees receive the rest, a clash over the player's kind is
// settled by talk, by yielding or by a vote, and the castle lords of the
// free-character scenario report their standing orders.
#pragma once

#include <cstdint>

// What DisputeSide returns when the attendee takes no side.
constexpr uint32_t DISPUTE_NO_SIDE = 255;
// What PlayerPickMission returns when no row can be taken.
constexpr uint32_t NO_MISSION_PICKED = 255;

void CouncilAssignMissions();
// The kind the player takes, with the dialogue open; NO_MISSION_PICKED
// when the list has no row he may take.
uint32_t PlayerPickMission(const uint8_t* list, const uint32_t* marks);
void AssignOtherMissions(const uint8_t* list, uint32_t n, uint32_t playerKind);
uint32_t CanTakeMission(uint32_t s, uint32_t kind, uint32_t playerKind);
// 1 when the player keeps the kind, 0 when he lost a dispute over it.
uint32_t ResolveMissionCollision(uint32_t kind);
void PurchaseCollisionTalk(uint32_t kind);
uint32_t MissionDispute(uint32_t kind);
// side 0: the player's panel; another: the challenger's; DISPUTE_NO_SIDE: none.
void AddDisputeSupport(uint32_t side, uint32_t voter);
// 0 (the player), the challenger, or DISPUTE_NO_SIDE.
uint32_t DisputeSide(uint32_t a);
void DisputeVotes();
void SpeakerVote(uint32_t slot, uint32_t speaker);
void DisputeVotesFree();
void CastleLordReports();
