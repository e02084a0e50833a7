/*
 * Carries out the two ways of pleasing a host, a gift and a tea party. Both first check the host's
 * monthly bits, then list the player's items that meet a minimum worth set by the host's rank, and
 * end by raising intimacy, setting their own bit and letting the host react. A gift changes hands
 * and may move loyalty, while a tea party leaves the utensil with the player and gives him skill
 * progress. The reaction reads the stored intimacy, so it has to come after the gain is added.
 */
#include "town/residence_gifts.h"

#include "platform/platform.h"
#include "shell/message_window.h"
#include "town/items.h"
#include "town/lessons.h"
#include "town/place_menu.h"
#include "town/residence_rules.h"
#include "town/samurai_residence.h"
#include "world/game_state.h"
#include "world/item.h"
#include "world/officer.h"
#include "world/person.h"

namespace {

constexpr uint32_t kIntimacyMost = 99;

// The minimum-worth lines quote the number only where it holds: ranks 3-5.
bool RankHasMinimum(uint32_t host) {
    const uint32_t rank = PersonGetRank(host);
    return rank >= 3 && rank <= 5;
}

void SetMinimumSlots(uint32_t host, uint32_t worth) {
    SetHonorificSlot(host);
    theMessageWindow.SetNumberSlot(0, static_cast<int32_t>(worth));
}

// A gift or tea party already had this month: the refusal and the closing
// lines.
bool RefusedThisMonth(uint32_t host, uint32_t giftLine, uint32_t teaLine) {
    // Either bit blocks both commands. The caller passes the opening line for each case, so the
    // wording can fit what was had before and what is offered now; a gift is tested first and wins
    // when both bits are set.
    uint32_t line = 0;
    if (PersonIsGiftGiven(host))
        line = giftLine;
    else if (PersonIsTeaPartyHeld(host))
        line = teaLine;
    else
        return false;
    SayDialogueLine(line);
    if (HostIsOtherClan(host))
        SayDialogueLine(TemperMessage(host, 111));
    else if (HostIsSecondCharacter(host))
        SayDialogueLine(270);
    else
        SayDialogueLine(PoliteOrFamiliar(host, 111, 113));
    SayDialogueLine(PoliteOrFamiliar(host, 114, 115));
    return true;
}

void GiftClosing(uint32_t host) {
    SayDialogueLine(HostIsOtherClan(host) ? TemperMessage(host, 205) : PoliteOrFamiliar(host, 205, 207));
}

// The host's words before a gift is settled.
void GiftWords(uint32_t host, GiftLiking liking, const GiftItem& item) {
    // Worth 7 has lines of its own, but only for an item that is both liked and appraised. The
    // second character has special words for that case and for an item not liked; at worth 6 he
    // gets the ordinary pair 126 and 128.
    const bool other = HostIsOtherClan(host);
    if (liking == GIFT_LIKED && item.appraised) {
        if (other)
            ShowMessage(host, TemperMessage(host, item.worth == 7 ? 123 : 126));
        else if (item.worth != 7)
            SayDialogueLine(PoliteOrFamiliar(host, 126, 128));
        else if (HostIsSecondCharacter(host))
            ShowMessage(host, 272);
        else
            SayDialogueLine(PoliteOrFamiliar(host, 123, 125));
    } else if (liking == GIFT_LIKED) {
        if (other)
            ShowMessage(host, TemperMessage(host, 120));
        else
            SayDialogueLine(PoliteOrFamiliar(host, 120, 122));
    } else if (other) {
        ShowMessage(host, TemperMessage(host, 132));
    } else if (HostIsSecondCharacter(host)) {
        ShowMessage(host, 273);
    } else {
        SayDialogueLine(PoliteOrFamiliar(host, 132, 134));
    }
}

// Terms and taste are read once and feed the words, the gain and the loyalty change, so the three
// agree. The host speaks before the item moves, and reacts only after GiftSettle has stored the
// new intimacy.
void SettleGift(uint32_t host, uint32_t item) {
    const GiftItem terms = ItemGiftTerms(item);
    const GiftTaste taste = OfficerGiftTaste(host);
    const GiftLiking liking = GiftLikingOf(terms, taste, kResidenceGift);
    GiftWords(host, liking, terms);
    const uint32_t gain = GiftIntimacyGain(liking, terms, taste, kResidenceGift);
    const uint32_t loyalty = GiftLoyaltyChange(liking, terms, taste, kResidenceGift);
    GiftSettle(host, item, gain, loyalty);
    GiftReaction(host, gain);
}

}  // namespace

// Intimacy is tested before the gain, so a close host's words ignore the size of the gift:
// intimacy 85 with gain 50 gives 284, while intimacy 79 with the same gain gives 1439.
uint32_t GiftReactionMessage(uint32_t intimacy, uint32_t gain) {
    if (intimacy >= kIntimacyMost) return 279;
    if (intimacy >= 80) return 284;
    if (gain >= 50) return 1439;
    if (gain >= 30) return 1440;
    if (gain >= 15) return 294;
    if (gain >= 5) return 295;
    return 296;
}

void GiftSettle(uint32_t host, uint32_t item, uint32_t intimacyGain, uint32_t loyaltyChange) {
    PersonAddIntimacy(host, intimacyGain);
    ItemTransferOne(item, host);
    // This bit makes RefusedThisMonth turn down further gifts and tea parties.
    PersonSetGiftGiven(host, 1);
    if (HostIsOtherClan(host)) {
        // A host of another clan with righteousness 3 keeps his loyalty whatever he is given. In
        // the player's clan only a host whose superior is 0 gains any; the others change in
        // intimacy alone.
        if (OfficerGetRighteousness(host) != 3) OfficerSubLoyalty(host, loyaltyChange);
    } else if (OfficerGetSuperior(host) == 0) {
        OfficerAddLoyalty(host, loyaltyChange);
    }
}

void GiftReaction(uint32_t host, uint32_t gain) { SayDialogueLine(GiftReactionMessage(PersonGetIntimacy(host), gain)); }

void GiveGiftToSamurai(uint32_t host) {
    if (RefusedThisMonth(host, 110, 1441)) return;
    SayDialogueLine(HostIsOtherClan(host) ? TemperMessage(host, 98) : PoliteOrFamiliar(host, 101, 102));
    const uint32_t minimum = GiftMinimumWorth(PersonGetRank(host));
    if (RankHasMinimum(host)) {
        SetMinimumSlots(host, minimum);
        SayDialogueLine(150);
    }
    uint16_t ids[ITEM_COUNT];
    PlayerItemFilter gifts;
    gifts.notMedicine = true;
    gifts.appraisedOnly = true;
    gifts.minimumWorth = minimum;
    const uint32_t count = ListPlayerItems(gifts, ids);
    if (count == 0) {
        // The wider list, with unappraised and lesser items, is made only to choose the words: 218
        // when the player owns something that falls short, 104 otherwise. It overwrites ids, which
        // is harmless because this branch returns.
        PlayerItemFilter anything;
        anything.notMedicine = true;
        if (RankHasMinimum(host) && ListPlayerItems(anything, ids) != 0) {
            SetMinimumSlots(host, minimum);
            SayDialogueLine(218);
        } else {
            SayDialogueLine(104);
        }
        GiftClosing(host);
        return;
    }
    // The host's tastes are hinted at only once his character is known.
    if (PersonIsCharacterKnown(host)) {
        theMessageWindow.SetTextSlot(0, OfficerGetGiftClassName(OfficerGetPreferredGift(host)));
        theMessageWindow.SetTextSlot(1, ShortDrinkingText(OfficerGetDrinking(host)));
        SayDialogueLine(116);
    }
    // Declining the question returns to the same list. Nothing changes hands and no bit is set
    // until SettleGift, so cancelling leaves the month's gift still open.
    for (;;) {
        SayDialogueLine(117);
        const int32_t pick = ItemPicker(count, ids, 3);
        if (pick < 0) {
            SayDialogueLine(118);
            GiftClosing(host);
            return;
        }
        const uint32_t item = ids[pick];
        theMessageWindow.SetTextSlot(0, ItemDisplayName(item));
        SayDialogueLine(119);
        if (AskPlaceYesNo() == 1) {
            SettleGift(host, item);
            return;
        }
    }
}

// Takes the current host from the game state, unlike GiveGiftToSamurai, which is handed one. When
// no utensil qualifies, it returns before the monthly bit is set.
void HoldTeaParty() {
    const uint32_t host = GameStateGetHost();
    if (RefusedThisMonth(host, 1442, 149)) return;
    const uint32_t minimum = TeaUtensilMinimumWorth(PersonGetRank(host));
    uint16_t ids[ITEM_COUNT];
    PlayerItemFilter utensils;
    utensils.onlyKind = KIND_TEA_UTENSIL;
    utensils.appraisedOnly = true;
    utensils.minimumWorth = minimum;
    const uint32_t count = ListPlayerItems(utensils, ids);
    if (count == 0) {
        // As with gifts, a second and wider list only decides whether to quote the minimum.
        PlayerItemFilter anyUtensil;
        anyUtensil.onlyKind = KIND_TEA_UTENSIL;
        if (RankHasMinimum(host) && ListPlayerItems(anyUtensil, ids) != 0) {
            SetMinimumSlots(host, minimum);
            SayDialogueLine(286);
        } else {
            SayDialogueLine(169);
        }
        if (HostIsOtherClan(host))
            SayDialogueLine(TemperMessage(host, 111));
        else if (HostIsLower(host))
            SayDialogueLine(HostIsSecondCharacter(host) ? 270 : 113);
        else
            SayDialogueLine(111);
        SayDialogueLine(PoliteOrFamiliar(host, 114, 115));
        return;
    }
    if (RankHasMinimum(host)) {
        SetMinimumSlots(host, minimum);
        SayDialogueLine(150);
    }
    // The player isn't asked which utensil to use: the one of highest worth is taken. The strict
    // comparison keeps the earlier of equals, so worths 3, 5, 5 give the second entry.
    uint32_t best = ids[0];
    for (uint32_t i = 1; i < count; ++i)
        if (ItemGetWorth(ids[i]) > ItemGetWorth(best)) best = ids[i];
    theMessageWindow.SetTextSlot(0, ItemDisplayName(best));
    SayDialogueLine(count == 1 ? 287 : 289);
    ShowMessage(kNarrationSpeaker, 290);
    if (HostIsOtherClan(host))
        SayDialogueLine(TemperMessage(host, 291));
    else if (HostIsSage(host) || !HostIsLower(host))
        SayDialogueLine(291);
    else if (HostIsSecondCharacter(host))
        SayDialogueLine(292);
    else
        SayDialogueLine(293);
    // The gain weighs the host's greed, tea skill and affinity against the utensil's worth and the
    // player's own tea skill and charm.
    const uint32_t gain = TeaPartyGain(OfficerGetGreed(host), OfficerGetTeaCeremonySkill(host), ItemGetWorth(best),
                                       OfficerGetTeaCeremonySkill(0), OfficerGetCharm(0), OfficerGetAffinity(host));
    PersonAddIntimacy(host, gain);
    AddSkillProgressCapped(SKILL_TEA_CEREMONY, 1);
    PersonSetTeaPartyHeld(host, 1);
    GiftReaction(host, gain);
}
