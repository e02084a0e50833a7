/*
 * Plays a visit to one house, where the person met decides what can happen. AddCommonerPerson
 * stores that person in theCommonerVisit, CommonerGreeting addresses him as family, farmer or
 * officer, and CommonerKeeperMenu then offers the matching commands. kCommonerHouse hands these
 * three steps to RunFacilityScene, and the person has to be picked before the other two read him.
 * An officer can be won over, given a gift or talked to; a farmer shows the land's figures or
 * spreads rumours for a mission. Spoken lines are chosen by number, and their text and number
 * slots are filled beforehand.
 */
#include "town/commoner_house.h"

#include "engine/random.h"
#include "info/info_text.h"
#include "info/list_window.h"
#include "platform/platform.h"
#include "shell/message_window.h"
#include "shell/modal_loop.h"
#include "shell/picture_store.h"
#include "shell/selection_menu.h"
#include "shell/sound.h"
#include "town/facility_helpers.h"
#include "town/gift_rule.h"
#include "town/items.h"
#include "town/lessons.h"
#include "town/place_menu.h"
#include "town/residence_rules.h"
#include "town/samurai_residence.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/item.h"
#include "world/mission_kinds.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/province.h"

ProvinceInfoWindow theProvinceInfoWindow;

namespace {

constexpr uint32_t kSecondCharacter = 1;
constexpr uint32_t kMother = 231;  // the family member at home; 232-234 the others
constexpr uint32_t kFamilyLast = 234;
constexpr uint32_t kFarmers[2] = {255, 256};
// Everyone from this id up counts as generic, and that range also takes in the family ids 231-234.
// Code that tells the groups apart must therefore test for family before it tests for generic.
constexpr uint32_t kFirstGeneric = 230;
constexpr uint32_t kCastleBuildingTown = 92;
constexpr uint32_t kCastleBuildingValue = 108;
constexpr uint32_t kRecruitRank = 2;
constexpr uint32_t kRecruitStipend = 5;
constexpr uint32_t kRecruitMerit = 500;
constexpr uint32_t kQuizGain = 10;
constexpr uint32_t kHealthLoss = 20;
// The purse is held in units of a tenth of a 贯, so 500 units are 50 贯. kRequestFloor below is in
// whole 贯 and is compared after dividing by 10.
constexpr uint32_t kRichPurse = 500;    // units: the family gives medicine from 50 贯
constexpr uint32_t kRequestFloor = 50;  // 贯
constexpr int kMenuX = 16;
constexpr int kMenuY = 128;
constexpr int kMenuRows = 10;
constexpr int kEffectCastleBuilding = 13;
constexpr int kEffectFirstHearing = 15;
constexpr int kEffectFall = 18;

// A row's index is compared directly with OfficerGetPreferredGift in TalkWithCommoner, so the
// order of these rows must follow the numbering of the gift classes.
const char* const kGiftClassRows[4] = {"武具", "艺术品", "书籍", "南蛮物品"};

// State of the current visit. `ends` is set once the officer has joined the clan; it stops the
// CommonerMenu loop and makes CommonerKeeperMenu return FACILITY_END.
struct CommonerVisit {
    uint32_t person = PERSON_NONE;
    bool ends = false;
};
CommonerVisit theCommonerVisit;

void Narrate(uint32_t n) {
    CloseDialogue();
    ShowMessage(kNarrationSpeaker, n);
}

// In historical mode the second character counts as family too, although his id lies far from the
// 231-234 block. In any other mode nobody does, and ids 231-234 are then treated as generic.
bool IsFamily(uint32_t p) {
    return GameStateIsHistoricalMode() && (p == kSecondCharacter || (p >= kMother && p <= kFamilyLast));
}
bool IsGeneric(uint32_t p) { return p >= kFirstGeneric; }

uint32_t PlayerClanHead() { return ClanGetHead(OfficerGetClan(0)); }

bool SecondCharacterFree() {
    return !PersonIsIll(kSecondCharacter) && !PersonIsInArmy(kSecondCharacter) && !OfficerHasMission(kSecondCharacter);
}

void AddCommonerPerson() {
    // The host set in the game state comes first; without one, either farmer is taken with equal
    // chance. From chapter 1 of the historical mode a host of 231 stands for the whole family, and
    // a draw of 0-99 decides which member is met. The second character's availability goes into
    // that draw, since he may be ill, with an army or on a mission.
    uint32_t p = GameStateGetHost();
    if (p == PERSON_NONE) p = kFarmers[Random(2)];
    if (GameStateIsHistoricalMode() && GameStateGetChapter() >= 1 && p == kMother)
        p = FamilyMemberForDraw(Random(100), SecondCharacterFree());
    // Replacing the whole record also clears `ends`, so a recruitment on an earlier visit can't
    // cut this one short.
    theCommonerVisit = CommonerVisit{p, false};
    GameStateAddPresentPerson(p);
}

// An item the family hands over: one more of it in the player's stock, shown.
void ReceiveItem(uint32_t item) {
    // The dialogue is closed before the item window opens, and the item is named while its picture
    // is still up. The stock grows last, so callers must have checked that it has room for one
    // more.
    CloseDialogue();
    ShowItemInfo(item);
    theMessageWindow.SetTextSlot(0, ItemGetName(item));
    ShowMessage(kNarrationSpeaker, 93);
    CloseItemInfo();
    ItemAddCount(item, 1);
}

// The items of class `a` or `b` below the worth limit whose stock can take one
// more; a random one, ITEM_NONE when none.
uint32_t RandomFamilyItem(uint32_t a, uint32_t b, uint32_t worthBelow, uint32_t countBelow, bool appraisedOnly) {
    // Sized for every item id, so the collection can't overrun even if all of them match. Passing
    // the same class as `a` and `b` searches that class alone, as MedicineGift does.
    uint16_t ids[ITEM_COUNT];
    uint32_t count = 0;
    for (uint32_t i = 0; i < ITEM_COUNT; ++i) {
        const uint32_t c = ItemGetClass(i);
        // Both limits are exclusive: with 3 and 99, an item of worth 2 and a stock of 98 still
        // qualifies, while worth 3 or a stock of 99 is passed over.
        if ((c != a && c != b) || ItemGetWorth(i) >= worthBelow || ItemGetCount(i) >= countBelow) continue;
        if (appraisedOnly && !ItemIsAppraised(i)) continue;
        ids[count++] = static_cast<uint16_t>(i);
    }
    return count == 0 ? ITEM_NONE : ids[Random(count)];
}

void MedicineGift() {
    SayDialogueLine(90);
    SayDialogueLine(91);
    // Medicine comes on half the visits made with 50 贯 or more. If no medicine of worth 0-2 has
    // room in the stock, the gift is silently dropped and the closing line follows as usual.
    if (PlayerStateGetMoney() >= kRichPurse && Random(2) == 1) {
        const uint32_t item = RandomFamilyItem(ITEM_MEDICINE, ITEM_MEDICINE, 3, 99, false);
        if (item != ITEM_NONE) {
            SayDialogueLine(92);
            ReceiveItem(item);
        }
    }
    SayDialogueLine(94);
}

void MoneyRequest() {
    // Rounds down to whole 贯: 499 units give 49 贯, which is below the floor and ends the talk
    // without a request.
    const uint32_t kan = PlayerStateGetMoney() / 10;
    if (kan < kRequestFloor) {
        SayDialogueLine(97);
        return;
    }
    // Half the time the family gives something instead of asking: an appraised piece of arms or
    // art of worth 0-2. When none qualifies, the code falls through to the money request, so a
    // lucky draw can still cost money.
    if (Random(2) == 1) {
        const uint32_t item = RandomFamilyItem(ITEM_ARMS, ITEM_ART, 3, 99, true);
        if (item != ITEM_NONE) {
            SayDialogueLine(98);
            SayDialogueLine(99);
            ReceiveItem(item);
            SayDialogueLine(100);
            return;
        }
    }
    // The amount is worked out from the purse in 贯 and turned back into purse units when it is
    // taken: a request for 12 贯 removes 120 units. The status bar is redrawn straight after so
    // that it shows the new sum.
    const uint32_t c = FamilyMoneyRequest(kan);
    for (uint32_t n : {98u, 101u, 102u, 103u, 104u}) SayDialogueLine(n);
    PlayerStateSubMoney(10 * c);
    RedrawFacilityStatusBar();
    CloseDialogue();
    theMessageWindow.SetNumberSlot(0, static_cast<int32_t>(c));
    ShowMessage(kNarrationSpeaker, 105);
    SayDialogueLine(106);
    SayDialogueLine(100);
}

// Plays the scene of the member met. The last of the family ids, 234, has no case of its own and
// reaches the money request through the default.
void FamilyVisit(uint32_t p) {
    SayDialogueLine(86);
    switch (p) {
    case kSecondCharacter:
        for (uint32_t n = 107; n <= 111; ++n) SayDialogueLine(n);
        theMessageWindow.SetTextSlot(0, PersonGetGivenName(kSecondCharacter));
        for (uint32_t n = 112; n <= 114; ++n) SayDialogueLine(n);
        break;
    case kMother:
        MedicineGift();
        break;
    case kMother + 1:
        PlayEffect(kEffectFall);
        Narrate(87);
        PlayerStateSetHealth(SubtractAtLeastOne(PlayerStateGetHealth(), kHealthLoss));
        RedrawFacilityStatusBar();
        SayDialogueLine(88);
        SayDialogueLine(89);
        break;
    case kMother + 2:
        SayDialogueLine(95);
        SayDialogueLine(96);
        break;
    default:
        MoneyRequest();
        break;
    }
}

void CastleBuildingEvent() {
    const uint32_t rank = PersonGetRank(0);
    // Open to ranks 2-5 with a fortification skill of at least 2, and then just in one town. The
    // story value is set to 1 at the end, so the event doesn't play again while that value stands.
    if (rank < 2 || rank > 5 || OfficerGetFortificationSkill(0) < 2) return;
    if (GameStateGetCurrentTown() != kCastleBuildingTown || GameStateGetStoryValue(kCastleBuildingValue) != 0) return;
    SayDialogueLine(71);
    SayDialogueLine(72);
    PlayEffect(kEffectCastleBuilding);
    Narrate(73);
    GameStateSetStoryValue(kCastleBuildingValue, 1);
}

void OfficerGreeting(uint32_t p) {
    if (PersonIsAcquainted(p)) {
        const uint32_t intimacy = PersonGetIntimacy(p);
        SayDialogueLine(intimacy < 30 ? 24 : intimacy < 70 ? 25 : 26);
        return;
    }
    theMessageWindow.SetTextSlot(0, PersonGetFamilyName(PlayerClanHead()));
    theMessageWindow.SetTextSlot(1, PersonGetFullName(0));
    for (uint32_t n = 16; n <= 19; ++n) SayDialogueLine(n);
    // From the next visit on he takes the short branch above, so the introduction and the
    // talent-search credit below belong to the first meeting.
    PersonSetAcquainted(p, 1);
    PersonAddIntimacy(p, 1);
    if (OfficerGetMissionKind(0) != MISSION_FIND_TALENT) return;
    // An officer already scouted earns no credit, which keeps one man from being counted twice for
    // the mission.
    if (PersonIsScouted(p)) {
        SayDialogueLine(68);
        return;
    }
    if (PlayerStateGetMissionValue(1) == 0)
        for (uint32_t n = 20; n <= 23; ++n) SayDialogueLine(n);
    PlayerStateSetMissionValue(1, PlayerStateGetMissionValue(1) + 1);
    OfficerAddMissionResult(0, RecruitWorth(p));
    PersonSetScouted(p, 1);
}

// The clan a rumour mission works against in the last town, CLAN_NONE when
// the player has none there.
bool RumourTargetHere() {
    // Decides whether the farmer's menu gets its rumour row. The town's owner must be the
    // mission's target, must exist and must not be the player's own clan, so SpreadRumours can
    // rely on there being a clan head to talk about.
    const uint32_t owner = HoldingGetOwnerClan(GameStateGetLastTown());
    return OfficerGetMissionKind(0) == MISSION_LURE_PEOPLE && OfficerGetMissionTarget(0) == owner &&
           owner != CLAN_NONE && owner != OfficerGetClan(0);
}

FacilityStep CommonerKeeperMenu(uint32_t) {
    const uint32_t p = theCommonerVisit.person;
    // These family members offer no commands, and without this test their ids would pass IsGeneric
    // and bring up the farmer's menu.
    if (GameStateIsHistoricalMode() && p >= kMother && p <= kFamilyLast) return FACILITY_STAY;
    if (IsGeneric(p))
        FarmerMenu();
    else
        CommonerMenu(p);
    CloseDialogue();
    return theCommonerVisit.ends ? FACILITY_END : FACILITY_STAY;
}

const FacilityDefinition kCommonerHouse{SCENE_COMMONER_HOUSE, &AddCommonerPerson, &CommonerGreeting,
                                        &CommonerKeeperMenu};

}  // namespace

uint32_t CommonerHousePerson() { return theCommonerVisit.person; }

uint32_t CommonerGiftReaction(uint32_t gain) {
    if (gain >= 50) return 84;
    if (gain >= 30) return 85;
    if (gain >= 15) return 78;
    if (gain >= 5) return 79;
    return 80;
}

FacilityStep CommonerGreeting() {
    const uint32_t p = theCommonerVisit.person;
    // Filled before the early return, so the person slot is set even when the keeper menu is off
    // and no greeting is spoken.
    theMessageWindow.SetPersonSlot(0, p);
    if (GameStateIsKeeperMenuOff()) return FACILITY_STAY;
    theMessageWindow.OpenDialogue();
    FacilityStep step = FACILITY_STAY;
    // Family has to be tested before generic because the id ranges overlap. In chapter 0 the
    // family says two lines and the visit goes on; from chapter 1 the member's scene is the whole
    // visit and ends it.
    if (IsFamily(p)) {
        if (GameStateGetChapter() == 0) {
            SayDialogueLine(13);
            SayDialogueLine(14);
        } else {
            FamilyVisit(p);
            step = FACILITY_END_AFTER_LEAVING;
        }
    } else if (IsGeneric(p)) {
        SayDialogueLine(0);
        SayDialogueLine(1);
        CastleBuildingEvent();
    } else {
        OfficerGreeting(p);
    }
    CloseDialogue();
    return step;
}

// Runs commands until the player cancels, the officer joins the clan, or the scene is no longer
// this house.
void CommonerMenu(uint32_t p) {
    for (;;) {
        SayDialogueLine(15);
        const char* rows[3];
        enum { WIN_OVER, GIFT, TALK };
        // The first row may be missing, so a row number doesn't identify a command. This array
        // maps it: without 拉拢, row 0 is GIFT and row 1 is TALK.
        int commands[3];
        int count = 0;
        // Winning over is open to ranks above 5 without a mission. Below that it takes the mission
        // with its result still 0; WinOverCommoner stores the recruit's worth there.
        if (PersonGetRank(0) > 5 ||
            (OfficerGetMissionKind(0) == MISSION_WIN_OFFICERS && OfficerGetMissionResult(0) == 0)) {
            rows[count] = "拉拢";
            commands[count++] = WIN_OVER;
        }
        rows[count] = "送礼";
        commands[count++] = GIFT;
        rows[count] = "交谈";
        commands[count++] = TALK;
        const int chosen = RunPlaceMenu(rows, count);
        if (chosen < 0 || chosen >= count) return;
        switch (commands[chosen]) {
        case WIN_OVER:
            WinOverCommoner(p);
            break;
        case GIFT:
            GiveGiftToCommoner(p);
            break;
        default:
            TalkWithCommoner(p);
            break;
        }
        if (theCommonerVisit.ends || GameStateGetScene() != SCENE_COMMONER_HOUSE) return;
    }
}

void WinOverCommoner(uint32_t p) {
    const uint32_t rank = PersonGetRank(0);
    const uint32_t head = PlayerClanHead();
    if (rank < RANK_CASTLE_LORD) {
        theMessageWindow.SetTextSlot(0, PersonGetGivenName(head));
        theMessageWindow.SetTextSlot(1, PersonGetFamilyName(head));
        SayDialogueLine(28);
    } else {
        SayDialogueLine(27);
    }
    // The roll's range grows with intimacy, and the rule weighs it together with the player's
    // eloquence and etiquette and the officer's affinity. A failure changes nothing, so the player
    // may ask again.
    if (!CommonerWinOverSucceeds(Random(PersonGetIntimacy(p)), OfficerGetEloquenceSkill(0), OfficerGetEtiquetteSkill(0),
                                 OfficerGetAffinity(p))) {
        SayDialogueLine(33);
        SayDialogueLine(34);
        SayDialogueLine(35);
        return;
    }
    // From castle lord upwards the recruit serves the player, person 0. Below that he goes to the
    // clan head, or in free mode to the player's own superior.
    uint32_t superior = 0;
    if (rank < RANK_CASTLE_LORD) {
        superior = GameStateIsFreeMode() ? OfficerGetSuperior(0) : head;
        if (!OfficerIdValid(superior)) superior = 0;  // no one above the player: he takes the man himself
    }
    const uint32_t home = OfficerGetResidence(superior);
    if (rank < RANK_CASTLE_LORD) {
        theMessageWindow.SetTextSlot(0, PersonGetFamilyName(head));
        SayDialogueLine(31);
        theMessageWindow.SetTextSlot(0, HoldingGetLabel(home, 1));
        SayDialogueLine(32);
        theMessageWindow.SetTextSlot(0, PersonGetGivenName(superior));
        SayDialogueLine(70);
        OfficerSetMissionResult(0, RecruitWorth(p));
        // Records who was won, while the mission result holds what he is worth.
        PlayerStateSetMissionValue(1, static_cast<int32_t>(p));
    } else {
        SayDialogueLine(29);
        theMessageWindow.SetTextSlot(0, HoldingGetLabel(home, 1));
        SayDialogueLine(30);
    }
    // Superior, home and clan first: joining the clan takes them as given.
    OfficerSetSuperior(p, superior);
    OfficerSetResidence(p, home);
    OfficerSetClan(p, OfficerGetClan(0));
    JoinPlayerClan(p);
    // Rank, stipend and merit are set after joining, so these starting values are the ones that
    // remain.
    PersonSetRank(p, kRecruitRank);
    OfficerSetStipend(p, kRecruitStipend);
    OfficerSetMerit(p, kRecruitMerit);
    theCommonerVisit.ends = true;
}

void GiveGiftToCommoner(uint32_t p) {
    // One accepted gift closes this command for as long as the flag stays set. Leaving the item
    // list or having nothing to give does not set it.
    if (PersonIsGiftGiven(p)) {
        SayDialogueLine(74);
        SayDialogueLine(76);
        SayDialogueLine(77);
        return;
    }
    SayDialogueLine(36);
    SayDialogueLine(37);
    uint16_t ids[ITEM_COUNT];
    PlayerItemFilter gifts;
    gifts.notMedicine = true;
    gifts.appraisedOnly = true;
    const uint32_t count = ListPlayerItems(gifts, ids);
    if (count == 0) {
        SayDialogueLine(38);
        SayDialogueLine(42);
        return;
    }
    // The hint about preferred gift and drinking appears once the officer's character is known,
    // which TalkWithCommoner brings about.
    if (PersonIsCharacterKnown(p)) {
        theMessageWindow.SetTextSlot(0, OfficerGetGiftClassName(OfficerGetPreferredGift(p)));
        theMessageWindow.SetTextSlot(1, ShortDrinkingText(OfficerGetDrinking(p)));
        SayDialogueLine(40);
    }
    uint32_t item = ITEM_NONE;
    // Answering no to the confirmation returns to the list, and cancelling the list leaves without
    // a gift.
    while (item == ITEM_NONE) {
        SayDialogueLine(41);
        const int32_t pick = ItemPicker(count, ids, 3);
        if (pick < 0) {
            SayDialogueLine(42);
            return;
        }
        theMessageWindow.SetTextSlot(0, ItemDisplayName(ids[pick]));
        SayDialogueLine(43);
        if (AskPlaceYesNo() == 1) item = ids[pick];
    }
    // Worth and appraisal are read while the item is still the player's. The same terms and taste
    // feed both the spoken judgement and the intimacy gain, so the two can't disagree.
    const GiftItem terms = ItemGiftTerms(item);
    const GiftTaste taste = OfficerGiftTaste(p);
    const GiftLiking liking = GiftLikingOf(terms, taste, kCommonerGift);
    if (liking == GIFT_LIKED)
        SayDialogueLine(!terms.appraised ? 44 : terms.worth == 7 ? 45 : 46);
    else
        SayDialogueLine(liking == GIFT_NEUTRAL ? 48 : 47);
    const uint32_t gain = GiftIntimacyGain(liking, terms, taste, kCommonerGift);
    PersonAddIntimacy(p, gain);
    ItemTransferOne(item, p);
    SayDialogueLine(CommonerGiftReaction(gain));
    PersonSetGiftGiven(p, 1);
}

void TalkWithCommoner(uint32_t p) {
    if (PersonIsCharacterKnown(p)) {
        SayDialogueLine(55);
        const uint32_t b = Random(6);
        if (!GameStateGetStoryFlag(b)) {
            GameStateSetStoryFlag(b, 1);
            PlayEffect(kEffectFirstHearing);
        }
        if (b == 4) {
            SayDialogueLine(60);
            theMessageWindow.SetTextSlot(0, GameStateGetChapter() >= 4 ? "城主的房间" : "自家");
            SayDialogueLine(61);
        } else {
            SayDialogueLine(b == 5 ? 62 : 56 + b);
        }
        SayDialogueLine(65);
        return;
    }
    SayDialogueLine(49);
    const int guess = RunSelectionMenu(kMenuX, kMenuY, 4, kGiftClassRows, nullptr, nullptr, 0,
                                       platform::GetMainWindow(), 0, kMenuRows);
    const uint32_t right = OfficerGetPreferredGift(p);
    // A cancelled menu gives a negative number and counts as a wrong guess; testing it first keeps
    // the cast from turning it into a large row number.
    if (guess >= 0 && static_cast<uint32_t>(guess) == right) {
        SayDialogueLine(50 + right);
        PersonAddIntimacy(p, kQuizGain);
    } else {
        theMessageWindow.SetTextSlot(0, OfficerGetGiftClassName(right));
        SayDialogueLine(54);
    }
    // Right or wrong, the answer has now been told, so the quiz isn't repeated and later talks go
    // to the topics above.
    PersonSetCharacterKnown(p, 1);
    SayDialogueLine(83 - OfficerGetDrinking(p) % 3);
}

void FarmerMenu() {
    const char* rows[2] = {"打听土地情报", "散布谣言"};
    const int count = RumourTargetHere() ? 2 : 1;
    const int chosen = RunPlaceMenu(rows, count);
    if (chosen == 0)
        LandInformation();
    else if (chosen == 1)
        SpreadRumours();
}

void LandInformation() {
    const uint32_t h = GameStateGetLastTown();
    // The lord of the town needs no report on his own land, so he gets a greeting and no window,
    // intelligence or skill progress.
    if (HoldingGetOwnerClan(h) == OfficerGetClan(0) && HoldingGetLord(h) == 0) {
        theMessageWindow.SetTextSlot(0, PersonGetFullName(0));
        SayDialogueLine(3);
        theMessageWindow.SetTextSlot(0, PersonGetFamilyName(0));
        SayDialogueLine(4);
        SayDialogueLine(5);
        return;
    }
    SayDialogueLine(6);
    SayDialogueLine(7);
    CloseDialogue();
    theProvinceInfoWindow.OpenForLastTown();
    // Blocks until the window is clicked. The result isn't used, so a left and a right click lead
    // to the same steps after it.
    RunModal(platform::GetMainWindow());
    theProvinceInfoWindow.Close();
    HoldingSetIntelTown(h, INTEL_EXACT);
    AddSkillProgressCapped(SKILL_ELOQUENCE, 1);
    ShowMessage(0, 8);
}

void SpreadRumours() {
    const uint32_t h = GameStateGetLastTown();
    const uint32_t head = ClanGetHead(HoldingGetOwnerClan(h));
    theMessageWindow.SetTextSlot(0, PersonGetFullName(head));
    theMessageWindow.SetTextSlot(
        1, RumourCharacterWord(OfficerGetGreed(head), OfficerGetBoldness(head), OfficerGetRighteousness(head),
                               OfficerGetIdealism(head), OfficerGetTemper(head)));
    SayDialogueLine(9);
    if (PlayerStateIsHoldingWorked(h)) {
        SayDialogueLine(66);
        return;
    }
    // Marked before the roll, so a failed attempt uses up this town as well.
    PlayerStateSetHoldingWorked(h, 1);
    const uint32_t skill = OfficerGetEloquenceSkill(0);
    // Higher skill narrows the roll and busier commerce helps: skill 3 rolls 0-39, so commerce of
    // 39 or more can't fail, while skill 0 rolls 0-99. A town with no support left to lose fails
    // outright.
    if (HoldingGetSupport(h) == 0 || Random(100 - 20 * skill) > HoldingGetCommerce(h)) {
        SayDialogueLine(10);
        return;
    }
    SayDialogueLine(11);
    CloseDialogue();
    // Illness weakens the effect by one skill level but not the roll above. Skill 0 is left alone,
    // since subtracting from it would wrap round to a huge unsigned number.
    const uint32_t e = PersonIsIll(0) && skill > 0 ? skill - 1 : skill;
    const uint32_t loss = RumourSupportLoss(e);
    HoldingSubSupport(h, loss);
    theMessageWindow.SetTextSlot(0, HoldingGetLabel(h, 1));
    theMessageWindow.SetNumberSlot(0, static_cast<int32_t>(loss));
    ShowMessage(kNarrationSpeaker, 67);
    // The people who leave this town settle at the player's residence, and the same figure is
    // credited to the mission.
    const uint32_t moved = RumourPopulationMoved(HoldingGetPopulation(h), e);
    HoldingSubPopulation(h, moved);
    HoldingAddPopulation(OfficerGetResidence(0), moved);
    OfficerAddMissionResult(0, moved);
    AddSkillProgressCapped(SKILL_ELOQUENCE, 1);
}

void SceneCommonerHouse() { RunFacilityScene(kCommonerHouse); }

void ProvinceInfoWindow::OpenForLastTown() {
    constexpr int kX = 224, kY = 160, kWidth = 184, kHeight = 160;
    Create(platform::GetMainWindow(), 0, kX, kY, kWidth, kHeight, 0);
    Show();
}

void ProvinceInfoWindow::Close() { ClosePlainWindow(*this); }

void ProvinceInfoWindow::DrawBody() {
    constexpr uint32_t kPicture = 207;
    constexpr int kValue = 10, kLabel = 100, kGround = 17, kValueX = 104;
    const uint32_t h = GameStateGetLastTown();
    thePictureStore.Draw(kPicture, 0, 0, 0, *this);
    SetStyle(4, kValue, kGround);
    PrintFormat(*this, 8, 8, "%s国", ProvinceGetName(HoldingGetProvince(h)));
    PrintText(*this, 96, 8, HoldingGetLabel(h, 1));
    const uint32_t owner = HoldingGetOwnerClan(h);
    // An unowned town skips the whole owner row, as there is no clan name or head to look up.
    if (owner != CLAN_NONE) {
        SetStyle(4, kLabel, kGround);
        PrintText(*this, 8, 28, "所属");
        SetStyle(4, kValue, kGround);
        PrintFormat(*this, 48, 28, "%4s", ClanGetName(owner));
        const uint32_t head = ClanGetHead(owner);
        // The note appears where the clan head is lord himself: 本城 for the town he lives in, 直辖城
        // for others he holds directly.
        if (head == HoldingGetLord(h)) PrintText(*this, 128, 28, OfficerGetResidence(head) == h ? "本城" : "直辖城");
    }
    SetStyle(4, kLabel, kGround);
    PrintText(*this, 32, 48, "人口");
    PrintText(*this, 16, 68, "民众支持率");
    PrintText(*this, 32, 88, "商业");
    PrintText(*this, 32, 108, "矿山");
    PrintText(*this, 32, 128, "俸禄");
    SetStyle(4, kValue, kGround);
    PrintFormat(*this, kValueX, 48, "%8u", HoldingGetPopulationCount(h));
    // Towns of this kind show dashes instead of a support figure.
    if (HoldingGetKind(h) == HOLDING_TOWN)
        PrintText(*this, kValueX, 68, "     ---");
    else
        PrintFormat(*this, kValueX, 68, "%8u", HoldingGetSupportPercent(h));
    PrintFormat(*this, kValueX, 88, "%8u", HoldingGetCommerce(h));
    PrintFormat(*this, kValueX, 108, "%8u", HoldingGetMine(h));
    PrintFormat(*this, kValueX, 128, "%8u", HoldingGetRiceYieldKoku(h));
}

int ProvinceInfoWindow::OnLeftButton(EngineEvent&) {
    ModalResult = 0;
    return 1;
}

int ProvinceInfoWindow::OnRightButton(EngineEvent&) {
    theModalState.cancel = 1;
    return 1;
}
