// What the audience's commands share: who faces whom in the audience, and
// the lines said in the dialogue window the command menu keeps open.
#pragma once

#include <cstdint>

inline constexpr uint32_t kAudienceNone = 0xFFFF;

// The lord received (L), the visited clan (V) and the player's clan (P).
uint32_t AudienceLord();
uint32_t AudienceClan();
uint32_t AudiencePlayerClan();
// The head of the player's clan.
uint32_t AudiencePlayerClanHead();
bool PlayerIsDaimyo();
// L's superior is the player.
bool LordIsPlayersRetainer();

// Message n of the audience's section in the open window.
void AudienceSay(uint32_t n);
// Yes or no asked at the cursor.
bool AudienceAsk();
// Text slot i (0-4) from a copy of the text, which stays valid while
// later names are made.
void AudienceSlot(int i, const char* text);
