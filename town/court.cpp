/*
 * Handles dealings with the court in two places: a noble's residence, where the player builds
 * intimacy with gifts and tea parties and can ask for a good word, and the palace, where he
 * donates directly. Both routes end in CourtDonation, which pays, raises the clan's contribution
 * and trains skills; FreeCourtTitleFor then looks for a title that the raised contribution has
 * earned the clan head. A daimyo pays from his purse, anyone else from the budget in mission value
 * 0. CourtLevel runs through nearly all the noble's talk, as an offset that picks the wording for
 * the player's standing.
 */
#include "town/court.h"

#include <algorithm>

#include "engine/input.h"
#include "engine/random.h"
#include "shell/message_window.h"
#include "shell/number_entry.h"
#include "shell/work_buffers.h"
#include "town/facility_scene.h"
#include "town/items.h"
#include "town/lessons.h"
#include "town/place_menu.h"
#include "town/scene_frame.h"
#include "world/clan.h"
#include "world/court_title.h"
#include "world/game_state.h"
#include "world/item.h"
#include "world/mission_kinds.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/queries.h"

namespace {

constexpr uint32_t kTitleNone = 255;
constexpr uint32_t kLastGrantedTitle = 98;  // the last title is never given
constexpr uint32_t kLowTitleLast = 11;      // titles 0-11 are court level 1
constexpr uint32_t kDaimyoRank = 8;
constexpr int32_t kLeastDonation = 1000;  // 贯
constexpr uint32_t kGiveUpIntimacy = 10;

bool IsDaimyo() { return PersonGetRank(0) >= kDaimyoRank; }
uint32_t ClanHead() { return ClanGetHead(OfficerGetClan(0)); }
uint32_t PurseInKan() { return PlayerStateGetMoney() / 10; }

void Noble(uint32_t id) { ShowMessage(kCourtNoble, id); }
void Official(uint32_t id) { ShowMessage(kPalaceKeeper, id); }

// Asks an amount in 贯 from 1000 to the purse rounded down to a thousand;
// 0 when the player cancelled or gave 0.
uint32_t AskDonation() {
    // Rounds down to full thousands: a purse of 34567 units is 3456 贯, so at most 3000 can be
    // offered. Callers first make sure the purse holds 1000 贯, or the upper limit would fall below
    // the least donation.
    const int32_t most = int32_t(PurseInKan() / 1000 * 1000);
    const int value =
        AskNumber(-1, -1, "多少贯？", "贯", kLeastDonation, most, kLeastDonation, platform::GetMainWindow());
    return value > 0 ? uint32_t(value) : 0;
}

// The player's appraised goods and treasures with a worth, medicine aside.
uint32_t ListGiftItems(uint16_t* list) {
    uint32_t n = ListItemsOfOwner(IQ_IN_USE | IQ_APPRAISED | IQ_NOT_KIND6, 0, list);
    // Filters the list in place. `kept` can't run ahead of `i`, so no entry is overwritten before
    // it has been read.
    uint32_t kept = 0;
    for (uint32_t i = 0; i < n; ++i)
        if (ItemGetWorth(list[i]) != 0) list[kept++] = list[i];
    return kept;
}

// The player's appraised tea utensil of highest worth (the first among
// equals), ITEM_NONE when he has none; `count` the utensils he has.
uint32_t BestTeaUtensil(uint32_t* count) {
    uint16_t* list = ScratchIdBuffer();
    const uint32_t n = ListItemsOfOwner(IQ_IN_USE | IQ_APPRAISED, 0, list);
    uint32_t best = ITEM_NONE;
    *count = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (ItemGetKind(list[i]) != KIND_TEA_UTENSIL) continue;
        ++*count;
        // The strict comparison keeps the earlier utensil when worths are equal.
        if (best == ITEM_NONE || ItemGetWorth(list[i]) > ItemGetWorth(best)) best = list[i];
    }
    return best;
}

// The refusal when the noble was given a gift or a tea party this month.
bool RefusedThisMonth(uint32_t afterGift, uint32_t afterTea) {
    // A gift and a tea party block each other: either flag refuses both commands. If both are set,
    // the line about the gift is spoken.
    const bool gift = PersonIsGiftGiven(kCourtNoble) != 0;
    if (!gift && !PersonIsTeaPartyHeld(kCourtNoble)) return false;
    Noble(gift ? afterGift : afterTea);
    Noble(CourtLevel() + 18);
    Noble(21);
    return true;
}

// The noble turns cold: the visit ends.
void ColdLeave() {
    const uint32_t level = CourtLevel();
    Noble(level + 27);
    if (level == 2) Noble(30);
    // Charm softens the loss: charm 7 costs 3 intimacy, and charm 10 or more costs none. The
    // subtraction is done in signed numbers so that high charm gives 0 instead of wrapping.
    LowerCourtIntimacy(kCourtNoble, uint32_t(std::max(0, 10 - int32_t(OfficerGetCharm(0)))));
}

void ApplyNobleGain(uint32_t gain) {
    // The reaction is judged on the intimacy after the gain, so the gift that lifts it to 80
    // already earns the warmer line.
    const uint32_t now = PersonAddIntimacy(kCourtNoble, gain);
    Noble(NobleReaction(gain, now));
}

// The title goes to the clan head, who keeps no other.
void GrantTitle(uint32_t title, uint32_t head) { CourtTitleSetHolder(title, head); }

// Shared between the actions and NobleMenu, because the actions return nothing. NobleMenu clears
// it before each action, so an earlier visit can't end this one.
bool visitEnds = false;  // set by the cold leave

FacilityStep NobleGreetingStep() {
    NobleGreeting();
    return FACILITY_STAY;
}

// Builds the rows and their actions side by side, so the chosen row indexes the right function
// even when optional rows are missing. The tea party needs a tea skill of at least 1; the good
// word needs daimyo rank or a court mission.
FacilityStep NobleMenu(uint32_t) {
    for (;;) {
        const char* rows[3];
        void (*actions[3])();
        int count = 0;
        rows[count] = "送礼";
        actions[count++] = &GiveGiftToNoble;
        if (OfficerGetTeaCeremonySkill(0) >= 1) {
            rows[count] = "茶会";
            actions[count++] = &NobleTeaParty;
        }
        if (IsDaimyo() || OfficerGetMissionKind(0) == MISSION_COURT_WORK) {
            rows[count] = "美言";
            actions[count++] = &NobleGoodWord;
        }
        Noble(CourtLevel() + 14);
        const int row = RunPlaceMenu(rows, count);
        if (row < 0 || row >= count) {
            theMessageWindow.Close();
            return FACILITY_STAY;
        }
        visitEnds = false;
        actions[row]();
        theMessageWindow.Close();
        if (visitEnds) return FACILITY_END_AFTER_LEAVING;
        // NobleGoodWord moves to the palace and back within one action, so the scene is checked
        // after the action has finished and not during it.
        if (GameStateGetScene() != SCENE_NOBLE_RESIDENCE) return FACILITY_END;
    }
}

FacilityStep PalaceGreetingStep() {
    const bool daimyo = IsDaimyo();
    // A daimyo is greeted by his own title, anyone else by that of his clan head, for whom he is
    // acting.
    const uint32_t holder = daimyo ? 0 : ClanHead();
    if (CourtTitleFindHighestOf(holder) == kTitleNone) {
        Official(2);
    } else if (daimyo) {
        Official(0);
    } else {
        theMessageWindow.SetTextSlot(0, PersonGetFamilyName(ClanHead()));
        Official(1);
    }
    return FACILITY_STAY;
}

FacilityStep PalaceMenu(uint32_t) {
    PalaceDonation();
    theMessageWindow.Close();
    return GameStateGetScene() == SCENE_PALACE ? FACILITY_STAY : FACILITY_END;
}

const FacilityDefinition kNobleResidence{SCENE_NOBLE_RESIDENCE, nullptr, &NobleGreetingStep, &NobleMenu};
const FacilityDefinition kPalace{SCENE_PALACE, nullptr, &PalaceGreetingStep, &PalaceMenu};

}  // namespace

// Gives 0 without a title, 1 for titles 0-11 and 2 above that. Callers add it to a base line
// number, so each base needs three consecutive lines.
uint32_t CourtLevel() {
    const uint32_t title = CourtTitleFindHighestOf(0);
    if (title == kTitleNone) return 0;
    return title <= kLowTitleLast ? 1 : 2;
}

// Keeps the intimacy at 1 or more, so a penalty can't take it back to nothing.
void LowerCourtIntimacy(uint32_t person, uint32_t n) {
    const uint32_t left = PersonSubIntimacy(person, n);
    if (left == 0) PersonSetIntimacy(person, 1);
}

// Returns the intimacy gain and the base line for the reply; the caller adds the court level to
// that base. Foreign goods and treasures gain most: worth 7 with charm 6 gives 6 + 21 + 20 = 47.
// Art, books and wine count just the charm above 5: worth 5 with charm 8 gives 3 + 10 + 14 = 27.
// Other appraised goods ignore charm, so worth 7 gives 14.
NobleGiftValue ValueNobleGift(uint32_t item, uint32_t charm) {
    const uint32_t worth = ItemGetWorth(item);
    const bool appraised = ItemIsAppraised(item) != 0;
    const uint32_t cls = ItemGetClass(item);
    const uint32_t mild = charm > 5 ? charm - 5 : 0;
    if (cls == ITEM_FOREIGN || cls == ITEM_TREASURE) {
        if (!appraised) return {charm + Random(5) + 12, 34};
        return {charm + 3 * worth + 20, worth == 7 ? 43u : worth == 6 ? 46u : 49u};
    }
    if (cls == ITEM_ART || cls == ITEM_BOOK || ItemGetKind(item) == KIND_WINE) {
        if (!appraised) return {mild + Random(3) + 12, 37};
        return {mild + 2 * worth + 14, worth == 7 ? 52u : 55u};
    }
    if (!appraised) return {charm + Random(3), 40};
    return {worth + 7, worth == 7 ? 58u : 61u};
}

uint32_t NobleTeaGain(uint32_t intimacy, uint32_t worth, uint32_t teaLevel, uint32_t charm) {
    // The closer the noble, the finer the utensil must be, as worth up to 2 and then up to 5 stops
    // counting. With worth 6, tea level 3 and charm 6, intimacy 20 gains 42 / 4 = 10, intimacy 50
    // gains 30 / 3 = 10, and intimacy 85 gains 15 / 2 = 7.
    if (intimacy < 30) return (charm + 2 * worth * teaLevel) / 4;
    if (intimacy >= 80) return (charm + 3 * teaLevel * (worth > 5 ? worth - 5 : 0)) / 2;
    return (charm + 2 * teaLevel * (worth > 2 ? worth - 2 : 0)) / 3;
}

uint32_t NobleReaction(uint32_t gain, uint32_t intimacy) {
    // High intimacy is tested first and hides the size of the gain; below 80 the gain alone
    // decides.
    if (intimacy >= 99) return 112;
    if (intimacy >= 80) return 113;
    if (gain >= 50) return 114;
    if (gain >= 30) return 115;
    if (gain >= 10) return 106;
    if (gain >= 5) return 107;
    return 108;
}

// Besides returning the gain, this raises the intimacy of kCourtNobleFriend, so it must run once
// per donation and can't serve as a preview. The noble's support more than doubles that rise: 2000
// 贯 adds 10 through him and 4 without him.
uint32_t CourtContributionGain(bool byNoble, uint32_t amount) {
    const uint32_t contribution = ClanGetCourtContribution(OfficerGetClan(0));
    uint32_t bonus = 0;
    if (byNoble) {
        bonus = 20 * (PersonGetIntimacy(kCourtNobleFriend) + PersonGetIntimacy(kCourtNoble));
        PersonAddIntimacy(kCourtNobleFriend, amount / 200);
    } else {
        PersonAddIntimacy(kCourtNobleFriend, amount / 500);
    }
    // Example through the noble: 2000 贯, tea 1, eloquence 2, etiquette 1 and intimacies adding up
    // to 75 give 2000 + 400 + 1500 + 1000 + 800 = 5700, a gain of 5.
    const uint32_t x = amount + 400 * OfficerGetTeaCeremonySkill(0) + bonus + 500 * OfficerGetEloquenceSkill(0) +
                       800 * OfficerGetEtiquetteSkill(0);
    // From 140 on, progress becomes slow and partly random: x = 10000 gives 1-5 where it would
    // have given 10. Below that, the gain is cut so that the total stops at 150.
    if (contribution > 139) return x < 4000 ? 1 : Random(x / 2000) + 1u;
    return std::min(x / 1000, 150 - contribution);
}

void CourtDonation(bool byNoble, uint32_t amount) {
    const uint32_t gain = CourtContributionGain(byNoble, amount);
    // A daimyo's amount is in 贯 and is multiplied by 10 for the purse. For others the whole
    // mission budget is spent at once, so a second donation finds it empty.
    if (IsDaimyo()) {
        PlayerStateSubMoney(10 * amount);
        RedrawFacilityStatusBar();
    } else {
        PlayerStateSetMissionValue(0, 0);
    }
    ClanAddCourtContribution(OfficerGetClan(0), gain);
    OfficerAddMissionResult(0, gain);
    AddSkillProgressCapped(SKILL_ETIQUETTE, byNoble ? 6 : 4);
    AddSkillProgressCapped(SKILL_ELOQUENCE, byNoble ? 3 : 2);
    AddSkillProgressCapped(SKILL_TEA_CEREMONY, byNoble ? 3 : 2);
}

uint32_t FreeCourtTitleFor() {
    const uint32_t contribution = ClanGetCourtContribution(OfficerGetClan(0));
    const uint32_t held = CourtTitleFindHighestOf(ClanHead());
    for (uint32_t n = 0; n <= kLastGrantedTitle; ++n) {
        if (PersonIdValid(CourtTitleGetHolder(n))) continue;
        const uint32_t level = CourtTitleGetRankLevel(n);
        // The contribution must exceed the square of the level plus one: a title of level 3 needs
        // more than 16, so 17 at least.
        if ((level + 1) * (level + 1) >= contribution) continue;
        // The head is offered only a step up, so free titles at or below the level he holds are
        // skipped. The search goes by title number and takes the first that passes.
        if (held != kTitleNone && level <= CourtTitleGetRankLevel(held)) continue;
        return n;
    }
    return kTitleNone;
}

// The frame is closed under the old place and opened again once the new one is set.
void MoveToPlace(uint32_t place) {
    theMessageWindow.Close();
    theSceneFrame.Close();
    GameStateSetPlace(place);
    theSceneFrame.Open();
}

void NobleGreeting() {
    const uint32_t level = CourtLevel();
    const uint32_t intimacy = PersonGetIntimacy(kCourtNoble);
    if (PersonIsAcquainted(kCourtNoble)) {
        if (level == 0)
            Noble(intimacy < 30 ? 6 : intimacy < 70 ? 7 : 8);
        else
            Noble((level == 1 ? 9 : 11) + (intimacy >= 70 ? 1 : 0));
        return;
    }
    Noble(0);
    const uint32_t title = CourtTitleFindHighestOf(0);
    if (title == kTitleNone) {
        theMessageWindow.SetTextSlot(0, PersonGetFamilyName(ClanHead()));
        Noble(1);
        Noble(3);
    } else {
        theMessageWindow.SetTextSlot(0, CourtTitleGetName(title));
        Noble(2);
        Noble(title <= kLowTitleLast ? 4 : 5);
    }
    PersonSetAcquainted(kCourtNoble, 1);
    // Sets the starting intimacy instead of adding to it, and comes after the introduction has
    // been spoken.
    PersonSetIntimacy(kCourtNoble, 1);
}

void GiveGiftToNoble() {
    if (RefusedThisMonth(17, 109)) return;
    const uint32_t level = CourtLevel();
    Noble(level + 22);
    uint16_t* list = ScratchIdBuffer();
    const uint32_t count = ListGiftItems(list);
    // Coming to give with nothing to offer is an insult, as is backing out of the list below: both
    // cost intimacy and end the visit.
    if (count == 0) {
        Noble(25);
        theMessageWindow.WaitPage();
        Noble(26);
        ColdLeave();
        visitEnds = true;
        return;
    }
    uint32_t item = ITEM_NONE;
    for (;;) {
        Noble(31);
        const int32_t chosen = ItemPicker(count, list, 3);
        if (chosen < 0) {
            Noble(32);
            ColdLeave();
            visitEnds = true;
            return;
        }
        item = list[chosen];
        theMessageWindow.SetTextSlot(0, ItemDisplayName(item));
        // Declining returns to the list, so a wrong pick does no harm.
        if (AskMessage(kCourtNoble, 33)) break;
    }
    const NobleGiftValue value = ValueNobleGift(item, OfficerGetCharm(0));
    Noble(level + value.message);
    ApplyNobleGain(value.gain);
    ItemTransferOne(item, kCourtNoble);
    // Set once the item has changed hands; it blocks further gifts and also tea parties.
    PersonSetGiftGiven(kCourtNoble, 1);
}

void NobleTeaParty() {
    if (RefusedThisMonth(110, 111)) return;
    uint32_t count = 0;
    const uint32_t utensil = BestTeaUtensil(&count);
    // Lacking a utensil merely ends the attempt: no intimacy is lost, no flag is set, and the menu
    // comes back.
    if (utensil == ITEM_NONE) {
        Noble(64);
        Noble(CourtLevel() + 18);
        Noble(21);
        return;
    }
    theMessageWindow.SetTextSlot(0, ItemDisplayName(utensil));
    Noble(count == 1 ? 65 : 67);
    Noble(68);
    const uint32_t title = CourtTitleFindHighestOf(0);
    Noble(title == kTitleNone || title < kLowTitleLast ? 116 : 69);
    // The utensil is used but not given away, so the player keeps it, unlike a gift.
    const uint32_t gain = NobleTeaGain(PersonGetIntimacy(kCourtNoble), ItemGetWorth(utensil),
                                       OfficerGetTeaCeremonySkill(0), OfficerGetCharm(0));
    ApplyNobleGain(gain);
    AddSkillProgressCapped(SKILL_TEA_CEREMONY, 3);
    PersonSetTeaPartyHeld(kCourtNoble, 1);
}

void NobleGoodWord() {
    const bool daimyo = IsDaimyo();
    uint32_t amount = 0;
    if (daimyo) {
        if (PurseInKan() < uint32_t(kLeastDonation)) {
            Noble(70);
            return;
        }
        for (;;) {
            Noble(101);
            amount = AskDonation();
            if (amount != 0) break;
            // Giving no amount leads to a question: yes abandons the plea and costs 10 intimacy,
            // no asks for the amount again.
            if (AskMessage(kCourtNoble, 102)) {
                Noble(103);
                Noble(104);
                Noble(105);
                LowerCourtIntimacy(kCourtNoble, kGiveUpIntimacy);
                return;
            }
        }
    } else {
        // A negative mission value is treated as an empty budget, which keeps the cast from
        // producing a huge amount.
        amount = uint32_t(std::max<int32_t>(PlayerStateGetMissionValue(0), 0));
        if (amount == 0) {
            Noble(70);
            return;
        }
    }
    theMessageWindow.SetNumberSlot(0, int32_t(amount));
    Noble(71);
    Noble(72);
    const uint32_t level = CourtLevel();
    const uint32_t intimacy = PersonGetIntimacy(kCourtNoble);
    // Intimacy up to 31 can't succeed, as the roll then stays within 0-30; at 62 half the rolls
    // pass. A refusal comes before any payment, so the money is kept.
    if (Random(intimacy) <= 30) {
        Noble(level + (intimacy < 30 ? 79 : intimacy < 70 ? 82 : 85));
        return;
    }
    Noble(level + (intimacy < 70 ? 73 : 76));
    MoveToPlace(SCENE_PALACE);
    const uint32_t head = ClanHead();
    Official(88);
    theMessageWindow.SetTextSlot(0, PersonGetFamilyName(head));
    theMessageWindow.SetNumberSlot(0, int32_t(amount));
    Official(89);
    Official(90);
    Official(91);
    CourtDonation(true, amount);
    // Looked up after CourtDonation so that this donation's gain counts towards the title.
    const uint32_t title = FreeCourtTitleFor();
    if (title != kTitleNone) {
        theMessageWindow.SetTextSlot(0, daimyo ? "你" : PersonGetFullName(head));
        theMessageWindow.SetTextSlot(1, CourtTitleGetRankName(title));
        theMessageWindow.SetTextSlot(2, CourtTitleGetName(title));
        Official(92);
        GrantTitle(title, head);
    }
    // The level is read afresh, because a daimyo who has just received a title may now be
    // addressed differently.
    Noble(CourtLevel() + 95);
    MoveToPlace(SCENE_NOBLE_RESIDENCE);
}

// The direct route has no roll that could refuse the donation, but it earns less contribution and
// skill than going through the noble.
void PalaceDonation() {
    const bool daimyo = IsDaimyo();
    const uint32_t head = ClanHead();
    const bool titled = CourtTitleFindHighestOf(daimyo ? 0 : head) != kTitleNone;
    const int32_t budget = PlayerStateGetMissionValue(0);
    // The daimyo needs 1000 贯 in his purse; anyone else just needs some mission budget left,
    // whatever its size.
    if (daimyo ? PurseInKan() < uint32_t(kLeastDonation) : budget <= 0) {
        ShowMessage(0, 4);
        return;
    }
    if (!AskMessage(kPalaceKeeper, titled ? 5 : 6)) return;
    uint32_t amount = 0;
    if (daimyo) {
        for (;;) {
            Official(13);
            amount = AskDonation();
            if (amount != 0) break;
            if (AskMessage(kPalaceKeeper, 14)) {
                Official(15);
                Official(16);
                Official(17);
                theMessageWindow.Close();
                // Giving up here lowers the intimacy of kCourtNobleFriend, the same person whose
                // intimacy a palace donation raises.
                LowerCourtIntimacy(kCourtNobleFriend, kGiveUpIntimacy);
                return;
            }
        }
    } else {
        // The test at the top has already turned away a budget of 0 or less, so the cast is sound.
        amount = uint32_t(budget);
        theMessageWindow.SetNumberSlot(0, budget);
        Official(7);
    }
    theMessageWindow.SetTextSlot(0, PersonGetFamilyName(head));
    Official(titled ? 8 : 9);
    CourtDonation(false, amount);
    const uint32_t title = FreeCourtTitleFor();
    if (title == kTitleNone) return;
    theMessageWindow.SetTextSlot(0, PersonGetFullName(0));
    theMessageWindow.SetTextSlot(1, CourtTitleGetRankName(title));
    theMessageWindow.SetTextSlot(2, CourtTitleGetName(title));
    Official(10);
    Official(11);
    theMessageWindow.Close();
    WaitFrames(10);
    Official(12);
    // The title goes to the clan head even when someone else made the donation.
    GrantTitle(title, head);
}

void SceneNobleResidence() { RunFacilityScene(kNobleResidence); }
void ScenePalace() { RunFacilityScene(kPalace); }
