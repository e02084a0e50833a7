/*
 * Carries a gift from the opening words to its effects on the lord. The player picks and confirms
 * an item, the lord's tastes sort it into liked, ordinary or disliked, and one shared routine
 * applies intimacy, loyalty and displeasure for all three. Cancelling before the confirmation
 * changes nothing and leaves the gift still to be given. After a completed gift the lord is marked
 * as having received one, and a technique may be unlocked. The command returns 0 on every path, so
 * the menu stays open.
 */
#include "lord/audience_gifts.h"

#include "lord/audience_commands.h"
#include "lord/audience_speech.h"
#include "lord/castle_scene.h"
#include "shell/message_window.h"
#include "shell/sound.h"
#include "shell/work_buffers.h"
#include "town/items.h"
#include "world/game_state.h"
#include "world/item.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/queries.h"

namespace {

constexpr uint32_t kPlayer = 0;
constexpr uint32_t kPickerCounts = 3;
constexpr uint32_t kUnlockEffect = 13;
constexpr uint32_t kFirstTechnique = 109;   // story value of the first technique
constexpr uint32_t kSecondTechnique = 104;  // and of the one that follows it
constexpr const char* kThem = "对方";
constexpr const char* kSir = "大人";

uint32_t Lord() { return AudienceLord(); }
uint32_t Rank(uint32_t p) { return PersonGetRank(p); }
bool OtherClan() { return AudienceClan() != AudiencePlayerClan(); }

// The lord declines: he has had a gift, or nothing fits.
uint32_t DeclineLine() {
    if (OtherClan()) return 191;
    // An equal rank gets the same line as a higher one.
    return Rank(Lord()) < Rank(kPlayer) ? 189 : 187;
}

void SayOpening() {
    static constexpr uint32_t kLines[9] = {61, 196, 196, 199, 194, 201, 203, 205, 207};
    const uint32_t k = AudienceRelationClass();
    if (k == 1 || k == 2 || k == 6) AudienceSlot(0, PersonGetFullName(Lord()));
    AudienceSay(kLines[k]);
    if (k == 1 || k == 2) AudienceSay(k == 1 ? 197 : 198);
}

// "对方" and the least worth a lord takes, for the lines that quote it.
void SlotLeastWorth() {
    AudienceSlot(0, kThem);
    // These numbers must agree with the worth filters in ChooseGiftItem: above 3 means at least 4
    // for a daimyo, above 2 means at least 3 for others.
    theMessageWindow.SetNumberSlot(0, Rank(Lord()) == RANK_DAIMYO ? 4 : 3);
}

GiftTraits TraitsOf(uint32_t o) { return {OfficerGetAffinity(o), OfficerGetGreed(o), OfficerGetRighteousness(o)}; }

// The clan is tested first, so the retainer rule applies only within the player's clan. Everyone
// else there, the player's own lord included, is Unmoved.
GiftLoyaltyKind LoyaltyKind() {
    if (OtherClan()) return GiftLoyaltyKind::OtherClan;
    return LordIsPlayersRetainer() ? GiftLoyaltyKind::Retainer : GiftLoyaltyKind::Unmoved;
}

// Says the lord's line, then applies the changes, and returns the intimacy gain so that the caller
// can choose the closing reaction.
uint32_t ApplyEffect(GiftEffect effect, uint32_t item) {
    const uint32_t lord = Lord();
    const uint32_t worth = ItemGetWorth(item);
    // Read before intimacy moves: the class depends on intimacy, so reading it after the gain
    // could choose a line for the new relation.
    const uint32_t k = AudienceRelationClass();
    const uint32_t line = GiftEffectLine(effect, k, worth);
    if (line == 71) AudienceSlot(0, PersonGetFullName(lord));
    AudienceSay(line);
    const GiftTraits traits = TraitsOf(lord);
    const uint32_t gain = GiftIntimacyGain(effect, traits, worth, OfficerGetCharm(kPlayer));
    PersonAddIntimacy(lord, gain);
    const int32_t loyalty = GiftLoyaltyChange(effect, traits, worth, LoyaltyKind());
    // The change is signed but the setters take unsigned amounts, so a change of -3 becomes a
    // subtraction of 3, and 0 calls neither.
    if (loyalty > 0) OfficerAddLoyalty(lord, uint32_t(loyalty));
    if (loyalty < 0) OfficerSubLoyalty(lord, uint32_t(-loyalty));
    if (IsOwnLordAudience()) PlayerStateSubLordDispleasure(GiftDispleasureLoss(effect, worth));
    return gain;
}

}  // namespace

uint32_t AudienceRelationClass() {
    const uint32_t lord = Lord();
    AudienceRelation relation{};
    relation.lord_is_head = lord == AudiencePlayerClanHead();
    relation.same_clan = !OtherClan();
    relation.lord_is_retainer = LordIsPlayersRetainer();
    relation.lord_rank = Rank(lord);
    relation.player_rank = Rank(kPlayer);
    relation.lord_intimacy = PersonGetIntimacy(lord);
    return AudienceRelationClass(relation);
}

// The mark tested here is set by ApplyGiftEffect, so a cancelled choice does not use up the gift.
int GiveGift() {
    if (PersonIsGiftGiven(Lord())) {
        AudienceSay(60);
        AudienceSay(DeclineLine());
        return 0;
    }
    SayOpening();
    const uint32_t item = ChooseGiftItem();
    if (item != ITEM_NONE) {
        ApplyGiftEffect(item);
        CheckGiftStoryUnlock();
    }
    return 0;
}

// Returns a confirmed item without handing it over. A retainer may be offered goods of any worth;
// for others, items below the least worth never reach the list.
uint32_t ChooseGiftItem() {
    const uint32_t lord = Lord();
    const bool retainer = LordIsPlayersRetainer();
    const bool daimyo = Rank(lord) == RANK_DAIMYO;
    uint32_t flags = IQ_IN_USE | IQ_NOT_KIND6 | IQ_APPRAISED;
    if (!retainer) flags |= daimyo ? IQ_WORTH_ABOVE_3 : IQ_WORTH_ABOVE_2;
    // The list stays in a shared scratch buffer for the whole loop, so a call added there must not
    // refill it before items[k] is read.
    uint16_t* items = ScratchIdBuffer();
    const uint32_t count = ListItemsOfOwner(flags, 0, items);
    if (count == 0) {
        if (retainer) {
            AudienceSay(63);
        } else {
            SlotLeastWorth();
            AudienceSay(64);
        }
        AudienceSay(DeclineLine());
        return ITEM_NONE;
    }
    HintLordTastes();
    // Refusing the confirmation returns to the picker with the same list; only a confirmed item or
    // a cancelled picker ends the loop.
    for (;;) {
        if (Rank(lord) >= RANK_FOOT_GENERAL && !retainer) {
            SlotLeastWorth();
            AudienceSay(65);
        }
        AudienceSay(67);
        const int32_t k = ItemPicker(count, items, kPickerCounts);
        // The sign is tested before the cast, and an index past the list counts as a cancel too.
        if (k < 0 || uint32_t(k) >= count) {
            AudienceSay(68);
            return ITEM_NONE;
        }
        const uint32_t item = items[k];
        AudienceSlot(0, ItemGetName(item));
        AudienceSay(69);
        if (AudienceAsk()) return item;
    }
}

void HintLordTastes() {
    const uint32_t lord = Lord();
    if (!PersonIsCharacterKnown(lord)) return;
    AudienceSlot(2, OfficerGetTraitWord(0, OfficerGetPreferredGift(lord)));
    // The remainder keeps the index within the first three labels.
    AudienceSlot(3, DrinkingLabels[OfficerGetDrinking(lord) % 3]);
    if (lord == AudiencePlayerClanHead()) {
        AudienceSay(66);
        return;
    }
    AudienceSlot(0, PersonGetFullName(lord));
    AudienceSlot(1, LordIsPlayersRetainer() ? "" : kSir);
    AudienceSay(217);
}

void ApplyGiftEffect(uint32_t item) {
    const uint32_t lord = Lord();
    uint32_t gain = 0;
    switch (GiftEffectFor(ItemGetClass(item), OfficerGetPreferredGift(lord), OfficerGetGreed(lord),
                          OfficerGetDrinking(lord))) {
    case GiftEffect::Liked:
        gain = GiftEffectLiked(item);
        break;
    case GiftEffect::Ordinary:
        gain = GiftEffectOrdinary(item);
        break;
    case GiftEffect::Disliked:
        gain = GiftEffectDisliked(item);
        break;
    }
    // Intimacy is read again here, so the reaction reflects the new value as well as the gain.
    AudienceSay(GiftReactionLine(PersonGetIntimacy(lord), gain));
    PersonSetGiftGiven(lord, 1);
    // The item changes hands last, after its class and worth have been used.
    ItemTransferOne(item, lord);
}

uint32_t GiftEffectLiked(uint32_t item) { return ApplyEffect(GiftEffect::Liked, item); }
uint32_t GiftEffectOrdinary(uint32_t item) { return ApplyEffect(GiftEffect::Ordinary, item); }
uint32_t GiftEffectDisliked(uint32_t item) { return ApplyEffect(GiftEffect::Disliked, item); }

// Applies only to a player ranked from foot captain to elder whose gift went to his direct
// superior.
void CheckGiftStoryUnlock() {
    const uint32_t rank = Rank(kPlayer);
    if (rank < RANK_FOOT_CAPTAIN || rank > RANK_ELDER || Lord() != OfficerGetSuperior(kPlayer)) return;
    const uint32_t arithmetic = OfficerGetArithmeticSkill(kPlayer);
    const uint32_t eloquence = OfficerGetEloquenceSkill(kPlayer);
    auto unlock = [](uint32_t said, uint32_t narrated, uint32_t value) {
        AudienceSay(said);
        theMessageWindow.OpenNarration();
        PlayEffect(kUnlockEffect);
        AudienceSay(narrated);
        GameStateSetStoryValue(value, 1);
        theMessageWindow.OpenDialogue();
    };
    // One gift unlocks at most one technique. With both skills at 2 and neither technique known,
    // this gift sets 109 and a later one can set 104, which also needs mode 0.
    if (GameStateGetStoryValue(kFirstTechnique) == 0 && arithmetic >= 1 && eloquence >= 1)
        unlock(1139, 1141, kFirstTechnique);
    else if (GameStateGetStoryValue(kSecondTechnique) == 0 && GameStateGetStoryValue(kFirstTechnique) == 1 &&
             arithmetic >= 2 && eloquence >= 2 && GameStateGetMode() == 0)
        unlock(1136, 1138, kSecondTechnique);
}
