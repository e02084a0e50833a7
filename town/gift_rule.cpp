/*
 * Works out how welcome a gift is and what it yields in intimacy and loyalty. OfficerGiftTaste and
 * ItemGiftTerms collect the inputs, GiftLikingOf sorts the gift into liked, neutral or disliked,
 * and the intimacy and loyalty functions use that verdict to pick a formula. Appraised items give
 * a fixed result that depends on their worth, while unappraised ones ignore worth and add a roll.
 * TeaPartyGain stands apart with a formula of its own.
 */
#include "town/gift_rule.h"

#include "engine/random.h"
#include "world/item.h"
#include "world/officer.h"

GiftTaste OfficerGiftTaste(uint32_t person) {
    return {OfficerGetPreferredGift(person), OfficerGetGreed(person),    OfficerGetDrinking(person),
            OfficerGetRighteousness(person), OfficerGetAffinity(person), OfficerGetCharm(0)};
}

GiftItem ItemGiftTerms(uint32_t item) { return {ItemGetClass(item), ItemGetWorth(item), ItemIsAppraised(item) != 0}; }

GiftLiking GiftLikingOf(const GiftItem& item, const GiftTaste& taste, const GiftVariant& variant) {
    // Traits above 2 count as 2, so a greed of 5 reads the last cell and a treasure is disliked.
    static constexpr GiftLiking kByGreed[3] = {GIFT_LIKED, GIFT_NEUTRAL, GIFT_DISLIKED};
    static constexpr GiftLiking kByDrinking[3] = {GIFT_DISLIKED, GIFT_NEUTRAL, GIFT_LIKED};
    switch (item.itemClass) {
    case ITEM_TREASURE:
        return kByGreed[taste.greed < 3 ? taste.greed : 2];
    case ITEM_DRINK:
        return kByDrinking[taste.drinking < 3 ? taste.drinking : 2];
    default:
        return item.itemClass == taste.preferredClass ? GIFT_LIKED : variant.otherClass;
    }
}

namespace {

// Liked items of worth 4 and more: w², w(w − 1), w(w − 2), w(w − 3).
uint32_t LikedHighWorth(uint32_t w, uint32_t k) { return w * (w - k); }

}  // namespace

uint32_t GiftIntimacyGain(GiftLiking liking, const GiftItem& item, const GiftTaste& taste, const GiftVariant& variant) {
    const uint32_t c = taste.charm;
    // Charm counts in full for liked gifts, but only its part above 5 for neutral ones: 8 gives 3,
    // and 5 or less gives 0. Disliked gifts ignore it.
    const uint32_t cc = c > 5 ? c - 5 : 0;
    const uint32_t f = taste.affinity;
    const uint32_t w = item.worth;
    const uint32_t g = taste.greed < 3 ? taste.greed : 2;
    switch (liking) {
    case GIFT_LIKED:
        if (!item.appraised) {
            static constexpr uint32_t kPer[3] = {4, 2, 1};
            return c + Random(5) + kPer[g] * (f + 1);
        } else {
            static constexpr uint32_t kLow[3] = {3, 2, 1};
            static constexpr uint32_t kAff[3] = {5, 3, 1};
            static constexpr uint32_t kBase[3] = {5, 3, 1};
            // Worth counts linearly up to 3 and as w(w - g) from 4 on. At greed 0, worth 3 gives 9
            // and worth 4 gives 16; at greed 2 they give 3 and 8.
            const uint32_t byWorth = w <= 3 ? kLow[g] * w : LikedHighWorth(w, g);
            return c + byWorth + kAff[g] * f + kBase[g];
        }
    case GIFT_NEUTRAL:
        if (!item.appraised) {
            if (g == 2 && variant.selflessNeutralPlusOne) return cc + f + 2 + Random(3);
            static constexpr uint32_t kPer[3] = {3, 2, 1};
            return cc + Random(3) + kPer[g] * (f + 1);
        } else {
            static constexpr uint32_t kW[3] = {2, 1, 1};
            static constexpr uint32_t kAff[3] = {3, 2, 1};
            static constexpr uint32_t kBase[3] = {5, 3, 1};
            return cc + kW[g] * w + kAff[g] * f + kBase[g];
        }
    case GIFT_DISLIKED:
    default:
        if (!item.appraised) {
            static constexpr uint32_t kRange[3] = {3, 2, 0};
            return f + 1 + Random(kRange[g]);
        } else {
            static constexpr uint32_t kBase[3] = {4, 2, 1};
            return f + w + kBase[g];
        }
    }
}

uint32_t GiftLoyaltyChange(GiftLiking liking, const GiftItem& item, const GiftTaste& taste,
                           const GiftVariant& variant) {
    // Keeps 3 apart from 2 because the retainer rule tests for it; the tables have three cells and
    // must be indexed with r2.
    const uint32_t r = taste.righteousness < 4 ? taste.righteousness : 3;
    const uint32_t w = item.worth;
    const uint32_t r2 = r < 2 ? r : 2;  // rows 2 and 3 share their cells
    switch (liking) {
    case GIFT_LIKED:
        if (!item.appraised) {
            static constexpr uint32_t kRange[3] = {4, 5, 5};
            static constexpr uint32_t kBase[3] = {4, 2, 0};
            return Random(variant.retainerLoyalty && r == 0 ? 5 : kRange[r2]) + kBase[r2];
        }
        // Must come before the general cases, which treat righteousness 3 like 2. Worth 5 gives 5
        // * 2 = 10 here, against 5 * 3 = 15 for a host, and worth 3 gives 0 instead of 5.
        if (variant.retainerLoyalty && r == 3) return w <= 3 ? 0 : LikedHighWorth(w, 3);
        if (w <= 3) {
            static constexpr uint32_t kW[3] = {3, 2, 1};
            static constexpr uint32_t kBase[3] = {5, 4, 2};
            return kW[r2] * w + kBase[r2];
        }
        return LikedHighWorth(w, r2);
    case GIFT_NEUTRAL:
        if (!item.appraised) {
            static constexpr uint32_t kRange[3] = {4, 4, 3};
            static constexpr uint32_t kBase[3] = {3, 1, 0};
            return Random(kRange[r2]) + kBase[r2];
        } else {
            static constexpr uint32_t kW[3] = {2, 2, 1};
            static constexpr uint32_t kBase[3] = {4, 2, 1};
            return kW[r2] * w + kBase[r2];
        }
    case GIFT_DISLIKED:
    default:
        if (!item.appraised) {
            static constexpr uint32_t kBase[3] = {3, 2, 0};
            return Random(3) + kBase[r2];
        } else {
            static constexpr uint32_t kBase[3] = {3, 1, 0};
            return w + kBase[r2];
        }
    }
}

uint32_t TeaPartyGain(uint32_t hostGreed, uint32_t hostTea, uint32_t worth, uint32_t playerTea, uint32_t charm,
                      uint32_t hostAffinity) {
    // Host greed 1, host tea 2, worth 5, player tea 3 and charm 7 sum to 4 + 15 + 7 = 26; at
    // affinity 2 that is 26 / 4 = 6 after rounding down, plus 2 and 1, so 9. The closing 1 keeps
    // the gain above 0 when the quotient is 0.
    static constexpr uint32_t kDivisor[4] = {10, 7, 4, 2};
    const uint32_t f = hostAffinity < 4 ? hostAffinity : 3;
    return ((hostGreed + 1) * hostTea + worth * playerTea + charm) / kDivisor[f] + f + 1;
}
