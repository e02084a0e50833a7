// The reckoning of the audience commands: what a gift gains and costs,
// whom the player faces, the diplomacy score and roll and the winning over
// of another clan's lord. Plain functions over plain values.
#pragma once

#include <cstdint>

// How the lord takes a gift.
enum class GiftEffect { Liked, Ordinary, Disliked };

// The labels of the audience's menus.
enum DiplomacyApproach : uint32_t {
    APPROACH_PROFIT = 0,
    APPROACH_FIRMNESS = 1,
    APPROACH_VALOUR = 2,
    APPROACH_IDEALS = 3,
    APPROACH_REALITY = 4,
    APPROACH_COUNT = 5,
};
extern const char* const DiplomacyApproachLabels[APPROACH_COUNT];
extern const char* const DrinkingLabels[3];  // the lord's drinking 0-2
extern const char* const RestChoiceLabels[3];
extern const char* const TreasuryChoiceLabels[2];

// A drink is weighed by the lord's drinking, a treasure by his greed, any
// other class against the class he prefers.
GiftEffect GiftEffectFor(uint32_t itemClass, uint32_t preferredClass, uint32_t greed, uint32_t drinking);
// The lord's first words on a gift, by relation class (0-8) and worth.
uint32_t GiftEffectLine(GiftEffect effect, uint32_t relationClass, uint32_t worth);
// His words on the gift received, by his intimacy after the gain and the gain.
uint32_t GiftReactionLine(uint32_t intimacy, uint32_t gain);

// The lord's traits a gift is weighed by (each 0-3; greed 0 is greedy).
struct GiftTraits {
    uint32_t affinity;
    uint32_t greed;
    uint32_t righteousness;
};

// The intimacy a gift of worth w (0-7) gains with the player's charm.
uint32_t GiftIntimacyGain(GiftEffect effect, const GiftTraits& lord, uint32_t worth, uint32_t charm);

// Whose loyalty a gift moves: another clan's lord loses, the player's
// retainer gains, any other lord of the player's clan keeps it.
enum class GiftLoyaltyKind { OtherClan, Retainer, Unmoved };
// The signed change of the lord's loyalty.
int32_t GiftLoyaltyChange(GiftEffect effect, const GiftTraits& lord, uint32_t worth, GiftLoyaltyKind kind);

// The fall of the own lord's displeasure.
uint32_t GiftDispleasureLoss(GiftEffect effect, uint32_t worth);

// Who the audience lord is to the player, the key of the gift messages.
struct AudienceRelation {
    bool lord_is_head;      // of the player's clan
    bool same_clan;         // the visited clan is the player's
    bool lord_is_retainer;  // his superior is the player
    uint32_t lord_rank;
    uint32_t player_rank;
    uint32_t lord_intimacy;
};
// 0-8: the first condition that holds.
uint32_t AudienceRelationClass(const AudienceRelation& relation);

// The diplomacy score: 5 × (D + 2 × (eloquence + etiquette) + tea) +
// affinity × diplomacy + the holdings the player's clan holds beyond the
// other's + intimacy / 2, D the titles' distance (titles indexed 0-99,
// 255 for none; never below 0).
struct DiplomacyFacts {
    uint32_t head_title;  // of the player's clan's head
    uint32_t lord_title;
    uint32_t eloquence, etiquette, tea;
    uint32_t affinity;  // the lord's
    uint32_t diplomacy;
    uint32_t own_holdings, other_holdings;
    uint32_t intimacy;  // the lord's, after the approach's change
};
uint32_t DiplomacyScore(const DiplomacyFacts& facts);
// How an approach meets the lord's traits: 0 good, 1 neutral, else bad.
int32_t DiplomacyMatch(uint32_t approach, uint32_t greed, uint32_t boldness, uint32_t idealism);
// Whether a draw of Random(score) wins at the approach's step k (5 for a
// good match, 10 for a neutral one) and the clan's sentiment s (0-6).
bool DiplomacyRollWins(uint32_t score, uint32_t step, uint32_t sentiment, uint32_t draw);

// Winning over: loyalty + 10 r − 5 a + 15 < 10 × eloquence + 5 ×
// etiquette + intimacy.
struct WinOverFacts {
    uint32_t loyalty, righteousness, affinity;  // the lord's
    uint32_t eloquence, etiquette;
    uint32_t intimacy;  // the lord's
};
bool WinOverSucceeds(const WinOverFacts& facts);
