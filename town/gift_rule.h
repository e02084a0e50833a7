// The rule behind every gift in the castle town: how an item's class meets a
// person's tastes, the intimacy it wins and the loyalty it moves. The places
// differ in three cells only, which the callers choose as parameters.
#pragma once

#include <cstdint>

enum GiftLiking : uint32_t {
    GIFT_LIKED = 0,
    GIFT_NEUTRAL = 1,
    GIFT_DISLIKED = 2,
};

// What a place's rule makes of a gift.
struct GiftVariant {
    // Arms, art, books and foreign goods of another class than the preferred
    // one: neutral at a residence, disliked at a commoner's house.
    GiftLiking otherClass = GIFT_NEUTRAL;
    // Neutral, unappraised, greed 2: c' + Random(3) + f + 1 at a residence;
    // c' + f + 2 + Random(3) at a commoner's house and for a retainer.
    bool selflessNeutralPlusOne = false;
    // The loyalty table of a retainer's reward instead of a host's gift.
    bool retainerLoyalty = false;
};

inline constexpr GiftVariant kResidenceGift{};
inline constexpr GiftVariant kCommonerGift{GIFT_DISLIKED, true, false};
inline constexpr GiftVariant kRetainerReward{GIFT_NEUTRAL, true, true};

// The person's traits a gift meets, and the giver's charm.
struct GiftTaste {
    uint32_t preferredClass;  // 0-3
    uint32_t greed;           // 0 greedy .. 2 selfless
    uint32_t drinking;        // 0 none .. 2 heavy
    uint32_t righteousness;   // 0-3
    uint32_t affinity;        // 0-3
    uint32_t charm;           // the player's
};

struct GiftItem {
    uint32_t itemClass;  // ItemClass
    uint32_t worth;      // 0-7
    bool appraised;
};

// The taste of officer `person` for a gift from the player.
GiftTaste OfficerGiftTaste(uint32_t person);
GiftItem ItemGiftTerms(uint32_t item);

GiftLiking GiftLikingOf(const GiftItem& item, const GiftTaste& taste, const GiftVariant& variant);
// The intimacy gain; an unappraised item draws from Random.
uint32_t GiftIntimacyGain(GiftLiking liking, const GiftItem& item, const GiftTaste& taste, const GiftVariant& variant);
// The loyalty moved (the caller decides the direction and whether it
// applies); an unappraised item draws from Random.
uint32_t GiftLoyaltyChange(GiftLiking liking, const GiftItem& item, const GiftTaste& taste, const GiftVariant& variant);

// A tea party's intimacy gain: never 0.
uint32_t TeaPartyGain(uint32_t hostGreed, uint32_t hostTea, uint32_t worth, uint32_t playerTea, uint32_t charm,
                      uint32_t hostAffinity);
