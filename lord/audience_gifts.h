// Gifts in the audience: a gift to another clan's lord, a tribute to the
// own lord, a reward to the player's retainer. The item is chosen from what
// the player carries, the lord takes it by his tastes, and his intimacy,
// loyalty and the own lord's displeasure move by the rules of
// lord/audience_rules.h. The command GiveGift is in lord/audience_commands.h.
#pragma once

#include <cstdint>

#include "lord/audience_rules.h"

// The key of the gift messages (0-8) for the audience's lord.
uint32_t AudienceRelationClass();
// The item chosen, or 0xFFFF when there is none or the player cancelled.
uint32_t ChooseGiftItem();
// The lord's preferred gift class and drinking, when his character is known.
void HintLordTastes();
void ApplyGiftEffect(uint32_t item);
// Each says the lord's first words, applies the gift's intimacy, loyalty
// and displeasure and returns the intimacy gain.
uint32_t GiftEffectLiked(uint32_t item);
uint32_t GiftEffectOrdinary(uint32_t item);
uint32_t GiftEffectDisliked(uint32_t item);
// The special work techniques a gift to the player's superior may unlock.
void CheckGiftStoryUnlock();
