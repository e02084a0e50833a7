// Gifts and tea parties at a residence: the host's refusal in a month he
// already had one, the items he accepts by his rank, the words, and what a
// gift or a tea party does to his intimacy and loyalty.
#pragma once

#include <cstdint>

#include "town/gift_rule.h"

// The command "赠送礼物".
void GiveGiftToSamurai(uint32_t host);
// The command "茶会" for the current host.
void HoldTeaParty();
// Applies a gift: intimacy, the item to the host, the monthly bit, loyalty
// (down for another clan's host, up for the player's own subordinate).
void GiftSettle(uint32_t host, uint32_t item, uint32_t intimacyGain, uint32_t loyaltyChange);
// The host's words on his new intimacy and the gain.
void GiftReaction(uint32_t host, uint32_t gain);
// The message GiftReaction says.
uint32_t GiftReactionMessage(uint32_t intimacy, uint32_t gain);
