/*
 * Turns plain numbers into the audience's outcomes without reading or changing game state.
 * GiftEffectFor sorts a gift into one of three effects, and that effect then selects the formula
 * for intimacy, loyalty and displeasure and the lord's first words. The relation class picks the
 * row in the line tables. Diplomacy and winning over are judged separately, from facts the caller
 * gathers. Values used as table indices are capped first, so large input falls on the last entry.
 */
#include "lord/audience_rules.h"

#include <algorithm>

namespace {

// Indexed by righteousness 0-3: the more righteous the lord, the less a liked gift of small worth
// moves him.
constexpr uint32_t kLikedLoyaltyBase[4] = {5, 4, 2, 0};
constexpr uint32_t kLikedDispleasureLoss[8] = {1, 2, 4, 7, 11, 16, 22, 29};
constexpr uint32_t kOrdinaryDispleasureLoss[8] = {1, 2, 3, 5, 7, 10, 13, 17};
// Three entries are enough here and in the two tables below it: righteousness 3 is turned away
// before they are read.
constexpr uint32_t kOrdinaryLoyaltyScale[3] = {2, 2, 1};
constexpr uint32_t kOrdinaryLoyaltyBase[3] = {4, 2, 1};
constexpr uint32_t kDislikedLossBase[3] = {3, 1, 0};
constexpr uint32_t kDislikedGainBase[4] = {0, 2, 0, 0};  // righteousness 1-3

constexpr uint32_t kNoTitle = 255;

// The cap at 7 keeps the worth inside the eight-entry displeasure tables.
uint32_t Worth(uint32_t worth) { return std::min(worth, 7u); }

// The first words by relation class: a liked gift of worth 7, one below,
// and any other gift.
constexpr uint32_t kLikedTopLines[9] = {71, 226, 227, 229, 228, 230, 231, 232, 233};
constexpr uint32_t kLikedLines[9] = {72, 234, 235, 237, 236, 238, 238, 240, 241};
constexpr uint32_t kOtherLines[9] = {74, 74, 74, 239, 239, 238, 74, 240, 241};

}  // namespace

// The order must follow DiplomacyApproach, whose values index these labels.
const char* const DiplomacyApproachLabels[APPROACH_COUNT] = {"诱之以利", "口气强硬", "赞扬勇敢", "畅谈理想",
                                                             "摆明现实"};
const char* const DrinkingLabels[3] = {"不能喝酒", "不讨厌酒", "喜欢酒"};
const char* const RestChoiceLabels[3] = {"只一个晚上", "体力恢复", "指定天数"};
const char* const TreasuryChoiceLabels[2] = {"支出", "存入"};

GiftEffect GiftEffectFor(uint32_t itemClass, uint32_t preferredClass, uint32_t greed, uint32_t drinking) {
    // Only the ends of the scale count: 0 gives the low effect, 2 the high one, and any other
    // value is Ordinary.
    auto byScale = [](uint32_t v, GiftEffect low, GiftEffect high) {
        return v == 0 ? low : v == 2 ? high : GiftEffect::Ordinary;
    };
    switch (itemClass) {
    case 5:  // drink
        return byScale(drinking, GiftEffect::Disliked, GiftEffect::Liked);
    case 4:  // treasure: the greedy like it, the selfless do not
        return byScale(greed, GiftEffect::Liked, GiftEffect::Disliked);
    default:
        return itemClass == preferredClass ? GiftEffect::Liked : GiftEffect::Ordinary;
    }
}

uint32_t GiftEffectLine(GiftEffect effect, uint32_t relationClass, uint32_t worth) {
    const uint32_t k = std::min(relationClass, 8u);
    if (effect != GiftEffect::Liked) return kOtherLines[k];
    return Worth(worth) == 7 ? kLikedTopLines[k] : kLikedLines[k];
}

uint32_t GiftReactionLine(uint32_t intimacy, uint32_t gain) {
    if (intimacy >= 99) return 209;
    if (intimacy >= 80) return 210;
    if (gain >= 50) return 214;
    if (gain >= 30) return 215;
    if (gain >= 15) return 211;
    if (gain >= 5) return 212;
    return 213;
}

uint32_t GiftIntimacyGain(GiftEffect effect, const GiftTraits& lord, uint32_t worth, uint32_t charm) {
    const uint32_t a = lord.affinity, g = std::min(lord.greed, 2u), w = Worth(worth);
    switch (effect) {
    case GiftEffect::Liked:
        // Worth above 3 switches to a steeper term. With affinity 2, greed 0 and charm 4, worth 3
        // gives 15 + 4 + 9 = 28 and worth 4 gives 15 + 4 + 16 = 35. Greed capped at 2 keeps every
        // unsigned difference here above zero.
        return (a + 1) * (5 - 2 * g) + charm + (w <= 3 ? (3 - g) * w : (w - g) * w);
    case GiftEffect::Ordinary: {
        const uint32_t part = g == 0 ? 3 * a + 2 * w + 5 : g == 1 ? 2 * a + w + 3 : a + w + 1;
        // Charm helps an ordinary gift only by what exceeds 5; the test prevents unsigned wrap
        // below that.
        return (charm > 5 ? charm - 5 : 0) + part;
    }
    case GiftEffect::Disliked:
        return a + w + (g == 0 ? 4 : g == 1 ? 2 : 1);
    }
    return 0;
}

int32_t GiftLoyaltyChange(GiftEffect effect, const GiftTraits& lord, uint32_t worth, GiftLoyaltyKind kind) {
    if (kind == GiftLoyaltyKind::Unmoved) return 0;
    const bool other = kind == GiftLoyaltyKind::OtherClan;
    const int32_t r = int32_t(std::min(lord.righteousness, 3u)), w = int32_t(Worth(worth));
    switch (effect) {
    case GiftEffect::Liked:
        // Here w is at least 4 and r at most 3, so the change is never zero: r 1 and w 5 move
        // loyalty by 20, up for a retainer, down for another clan's lord. A foreign lord of
        // righteousness 3 thus loses nothing at worth 3 but 4 at worth 4.
        if (w > 3) return other ? -(w - r) * w : (w - r) * w;
        if (other) return r <= 2 ? -(int32_t(kLikedLoyaltyBase[r]) + (3 - r) * w) : 0;
        return int32_t(kLikedLoyaltyBase[r]) + (3 - r) * w;
    case GiftEffect::Ordinary:
        if (other) return r <= 2 ? -(int32_t(kOrdinaryLoyaltyScale[r]) * w + int32_t(kOrdinaryLoyaltyBase[r])) : 0;
        // For a retainer of righteousness 1, worth 2 gives 4 - 1 + 4 = 7. At righteousness 3 the
        // worth drops out and the gain is 1.
        return (3 - r) * w - r + 4;
    case GiftEffect::Disliked:
        if (other) return r <= 2 ? -(int32_t(kDislikedLossBase[r]) + w) : 0;
        // Even a disliked gift raises a retainer's loyalty: worth 2 gives 8, 5 or 3 at
        // righteousness 0, 1 or 2.
        return r == 0 ? 2 * w + 4 : int32_t(kDislikedGainBase[r]) + w + 1;
    }
    return 0;
}

uint32_t GiftDispleasureLoss(GiftEffect effect, uint32_t worth) {
    const uint32_t w = Worth(worth);
    switch (effect) {
    case GiftEffect::Liked:
        return kLikedDispleasureLoss[w];
    case GiftEffect::Ordinary:
        return kOrdinaryDispleasureLoss[w];
    case GiftEffect::Disliked:
        return w;
    }
    return 0;
}

uint32_t AudienceRelationClass(const AudienceRelation& rel) {
    // The order of the tests decides: the clan's head is class 0 whatever else holds, and a
    // retainer is class 4 before ranks are compared. In another clan, rank 8 on both sides gives
    // 5, on the lord's alone 6, on the player's alone 7, on neither 8.
    if (rel.lord_is_head) return 0;
    if (rel.same_clan) {
        if (rel.lord_is_retainer) return 4;
        if (rel.lord_rank < rel.player_rank) return 3;
        return rel.lord_intimacy < 30 ? 1 : 2;
    }
    if (rel.lord_rank == 8) return rel.player_rank == 8 ? 5 : 6;
    return rel.player_rank == 8 ? 7 : 8;
}

uint32_t DiplomacyScore(const DiplomacyFacts& f) {
    // Titles rank from 0 (highest); an untitled head stands at 255, so he
    // still outranks no one: the distance is never negative.
    const uint32_t head = std::min(f.head_title, kNoTitle), lord = std::min(f.lord_title, kNoTitle);
    const uint32_t distance = head > lord ? head - lord : 0;
    const uint32_t lead = f.own_holdings > f.other_holdings ? f.own_holdings - f.other_holdings : 0;
    // With no title distance, eloquence 3, etiquette 2, tea 1, affinity 2, diplomacy 4, ten
    // holdings against six and intimacy 41, the score is 55 + 8 + 4 + 20 = 87. Having fewer
    // holdings takes nothing off.
    return 5 * (distance + 2 * (f.eloquence + f.etiquette) + f.tea) + f.affinity * f.diplomacy + lead + f.intimacy / 2;
}

int32_t DiplomacyMatch(uint32_t approach, uint32_t greed, uint32_t boldness, uint32_t idealism) {
    // Firmness and valour mirror each other around boldness, ideals and reality around idealism,
    // so a trait of 1 is neutral to both of a pair. The result is signed because a trait of 3
    // gives -1, which counts as bad.
    switch (approach) {
    case APPROACH_PROFIT:
        return int32_t(greed);
    case APPROACH_FIRMNESS:
        return int32_t(boldness);
    case APPROACH_VALOUR:
        return 2 - int32_t(boldness);
    case APPROACH_IDEALS:
        return 2 - int32_t(idealism);
    default:
        return int32_t(idealism);
    }
}

bool DiplomacyRollWins(uint32_t score, uint32_t step, uint32_t sentiment, uint32_t draw) {
    // Step 10 and sentiment 3 set the bar at 80, so the draw must be 81 or more; as draws stay
    // below the score, a score of 82 is the least that can win.
    return score >= 50 && draw > step * sentiment + 50;
}

bool WinOverSucceeds(const WinOverFacts& f) {
    const int32_t resist = int32_t(f.loyalty) + 10 * int32_t(f.righteousness) - 5 * int32_t(f.affinity) + 15;
    // A tie fails. Loyalty 60, righteousness 2 and affinity 1 resist with 90; eloquence 3,
    // etiquette 2 and intimacy 50 pull with exactly 90, so intimacy must reach 51.
    const int32_t pull = 10 * int32_t(f.eloquence) + 5 * int32_t(f.etiquette) + int32_t(f.intimacy);
    return resist < pull;
}
