/*
 * Works out whether a smith sells weapons, at what price and how many, and plays the visit in
 * which the player buys them or takes musketry lessons. SceneSmithy hands the kSmithy table to
 * RunFacilityScene, whose greeting and menu handlers are defined here. The menu sends each choice
 * to the sale or the lesson, and both report back through the file-wide visit flags. The sale uses
 * the same refusal, price and quantity functions that other code can call without a visit. Spoken
 * lines are message numbers, chosen by whether the town is the master smith's and by the player's
 * rank or politeness.
 */
#include "town/smithy.h"

#include "shell/message_window.h"
#include "town/facility_helpers.h"
#include "town/facility_scene.h"
#include "town/haggling.h"
#include "town/lesson_days.h"
#include "town/lessons.h"
#include "town/place_menu.h"
#include "town/trade_rules.h"
#include "town/work_technique.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/mission_kinds.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/town_layout.h"

namespace {

constexpr uint32_t kPlayer = 0;
constexpr uint32_t kLeastCommerce = 100;

}  // namespace

// The order of the tests decides which refusal is reported when several apply: commerce first,
// then the owner, then the worked mark.
SmithRefusal SmithSaleRefusal(uint32_t holding) {
    if (HoldingGetCommerce(holding) < kLeastCommerce) return SMITH_LOW_COMMERCE;
    const uint32_t clan = OfficerGetClan(kPlayer);
    const uint32_t owner = HoldingGetOwnerClan(holding);
    // An ownerless holding counts as sentiment 2, just above the hostile limit of 1, so it does
    // not refuse. The player's own clan passes whatever its sentiment.
    const uint32_t sentiment = owner == CLAN_NONE ? 2 : ClanGetSentiment(owner, clan);
    if (owner != clan && sentiment <= 1) return SMITH_HOSTILE_OWNER;
    if (PlayerStateIsHoldingWorked(holding)) return SMITH_WORKED;
    return SMITH_SELLS;
}

uint32_t SmithOf(uint32_t town) { return town == MASTER_SMITH_TOWN ? MASTER_SMITH : TOWN_SMITH; }

// For example, a gun at commerce 200 after one plea costs 50 - 5 - 20 = 25. A master smith with
// intimacy 50 takes 75 per cent of that, 18 after the integer division. Pleas beyond the third
// bring no further cut.
uint32_t SmithUnitPrice(uint32_t isGun, uint32_t commerce, uint32_t plea, bool master, uint32_t intimacy) {
    if (plea > 3) plea = 3;
    const uint32_t price = isGun ? 50 - 5 * plea - commerce / 10 : 750 - 50 * plea - commerce;
    return master ? price * (100 - intimacy / 2) / 100 : price;
}

// At commerce 200 the master smith sells up to 100 guns or 11 cannons, another smith 33 guns or 5
// cannons. The added 1 keeps the cannon limit from falling to zero at low commerce.
uint32_t SmithMostAtOnce(uint32_t isGun, uint32_t commerce, bool master) {
    if (isGun) return master ? commerce / 2 : commerce / 6;
    return master ? commerce / 20 + 1 : commerce / 50 + 1;
}

// Quotes the price before any plea. With `master` set for some other holding the intimacy is taken
// as 0, which leaves the full price.
uint32_t SmithWeaponPrice(uint32_t isGun, uint32_t holding, bool master) {
    if (SmithSaleRefusal(holding) != SMITH_SELLS) return SMITH_NO_PRICE;
    const uint32_t intimacy = master && holding == MASTER_SMITH_TOWN ? PersonGetIntimacy(MASTER_SMITH) : 0;
    return SmithUnitPrice(isGun, HoldingGetCommerce(holding), 0, master, intimacy);
}

namespace {

constexpr uint32_t kTechniqueStory = 101;
constexpr uint32_t kTechniqueIntimacy = 10;
constexpr uint32_t kMusketry = 8;
constexpr uint32_t kArithmetic = 0;
constexpr uint32_t kDealProgress = 5;
constexpr uint32_t kOffendedLoss = 5;

// What a menu choice tells SmithyMenu: endVisit makes the whole facility visit end, lessonDone
// only closes the menu. SmithyMenu clears both on entry, so nothing carries over from an earlier
// visit.
struct Visit {
    bool endVisit;
    bool lessonDone;
};
Visit visit;

bool AtMaster() { return GameStateGetCurrentTown() == MASTER_SMITH_TOWN; }
uint32_t Rank() { return PersonGetRank(kPlayer); }

// S(a, b): a + tier at the master smith, else b + politeness.
uint32_t S(uint32_t a, uint32_t b) { return MasterLine(AtMaster(), a, b); }
uint32_t S3(uint32_t a, uint32_t b, uint32_t c) { return MasterLine(AtMaster(), a, b, c); }

void Say(uint32_t line) { theMessageWindow.Say(line); }

void TechniqueCheck() {
    const uint32_t rank = Rank();
    if (rank < 2 || rank > 5 || OfficerGetDevelopmentSkill(kPlayer) < 1 || OfficerGetArithmeticSkill(kPlayer) < 1 ||
        PersonGetIntimacy(MASTER_SMITH) < kTechniqueIntimacy || GameStateGetStoryValue(kTechniqueStory) != 0)
        return;
    RevealTechnique(rank > 3 ? 243 : 241, rank > 3 ? 244 : 242, 245, kTechniqueStory);
}

FacilityStep SmithyGreeting() {
    SayMasterGreeting({SmithOf(GameStateGetCurrentTown()), AtMaster(), MASTER_SMITH, &TechniqueCheck, true, true});
    return FACILITY_STAY;
}

// The terms of one sale, shared between SellWeapons and the plea callback. Only `unit` changes
// during the haggling; the budget and the limit stay as first set.
struct Offer {
    uint32_t isGun;
    uint32_t commerce;
    bool master;
    uint32_t intimacy;
    uint32_t budget;
    uint32_t most;
    uint32_t unit;
    const char* unitWord;
};

// The smaller of what the budget pays for and what the smith sells at once. With budget 600, unit
// price 30 and a limit of 33 it is 20; one plea lowers the price to 25 and raises the count to 24.
uint32_t OfferCount(const Offer& o) { return o.budget / o.unit < o.most ? o.budget / o.unit : o.most; }

void PleaGranted(uint32_t plea, void* context) {
    Offer& o = *static_cast<Offer*>(context);
    // The price is worked out afresh from the plea count, not from the last price, so cuts do not
    // compound. Storing it in the offer is what lets SellWeapons charge the haggled price
    // afterwards.
    o.unit = SmithUnitPrice(o.isGun, o.commerce, plea, o.master, o.intimacy);
    const uint32_t n = OfferCount(o);
    theMessageWindow.SetNumberSlot(0, static_cast<int32_t>(o.unit * n));
    theMessageWindow.SetNumberSlot(1, static_cast<int32_t>(n));
    theMessageWindow.SetTextSlot(0, o.unitWord);
    Say(S(92, 95));
}

void SellWeapons(uint32_t isGun) {
    const uint32_t town = GameStateGetCurrentTown();
    const char* weapon = isGun ? "洋枪" : "大炮";
    theMessageWindow.SetTextSlot(0, weapon);
    switch (SmithSaleRefusal(town)) {
    case SMITH_LOW_COMMERCE:
        Say(59 + PolitenessLevel());
        return;
    case SMITH_HOSTILE_OWNER:
        theMessageWindow.SetTextSlot(1, ClanGetName(OfficerGetClan(kPlayer)));
        Say(S(63, 66));
        return;
    case SMITH_WORKED:
        Say(S(214, 217));
        return;
    case SMITH_SELLS:
        break;
    }
    Offer o{isGun, HoldingGetCommerce(town), AtMaster(), 0, 0, 0, 0, isGun ? "支" : "门"};
    o.intimacy = o.master ? PersonGetIntimacy(MASTER_SMITH) : 0;
    o.unit = SmithUnitPrice(isGun, o.commerce, 0, o.master, o.intimacy);
    o.most = SmithMostAtOnce(isGun, o.commerce, o.master);
    theMessageWindow.SetTextSlot(0, weapon);
    theMessageWindow.SetTextSlot(1, o.unitWord);
    theMessageWindow.SetTextSlot(2, o.unitWord);
    theMessageWindow.SetNumberSlot(0, static_cast<int32_t>(o.unit));
    theMessageWindow.SetNumberSlot(1, static_cast<int32_t>(o.most));
    Say(S(70, 73));
    const int32_t budget = PlayerStateGetMissionValue(0);
    // A negative mission value becomes 0 before the conversion, since as an unsigned number it
    // would look like a huge budget.
    o.budget = budget > 0 ? static_cast<uint32_t>(budget) : 0;
    const uint32_t rank = Rank();
    // Stops here when the money does not cover a single piece, so the haggling starts with a count
    // of at least one.
    if (o.budget < o.unit) {
        Say(77);
        if (o.master)
            Say(rank < 4 ? 78 : 79);
        else
            Say(rank < 3 ? 81 : rank <= 4 ? 82 : 83);
        return;
    }
    theMessageWindow.SetNumberSlot(0, static_cast<int32_t>(o.budget));
    theMessageWindow.SetNumberSlot(1, static_cast<int32_t>(OfferCount(o)));
    theMessageWindow.SetTextSlot(0, o.unitWord);
    Say((o.budget / o.unit < o.most ? 72 : 80) + (rank > (o.master ? 3u : 4u) ? 4 : 0));
    Say(S(85, 88));

    switch (RunPleas({false, &PleaGranted, &o})) {
    case PLEA_CANCELLED:
        Say(S(106, 109));
        return;
    case PLEA_OFFENDED:
        Say(S(99, 102));
        theMessageWindow.Close();
        if (o.master) {
            // Never below 1: the master smith still knows the player.
            PersonSubIntimacy(MASTER_SMITH, kOffendedLoss);
            if (PersonGetIntimacy(MASTER_SMITH) == 0) PersonSetIntimacy(MASTER_SMITH, 1);
        }
        visit.endVisit = true;
        return;
    case PLEA_DEAL:
        break;
    }
    // Counted again because granted pleas have lowered o.unit since the first offer.
    const uint32_t n = OfferCount(o);
    Say(S(120, 123));
    // The mark makes SmithSaleRefusal answer SMITH_WORKED from now on, so the order cannot be
    // repeated in this town.
    PlayerStateSetHoldingWorked(town, 1);
    OfficerAddMissionResult(kPlayer, n);
    PlayerStateSubMissionValue(0, o.unit * n);
    // One point for each full 500 spent: 24 guns at 25 come to 600 and add 1, while a deal below
    // 500 adds nothing.
    if (o.master) PersonAddIntimacy(MASTER_SMITH, o.unit * n / 500);
    AddSkillProgressCapped(kArithmetic, kDealProgress);
}

// `level` is the level just reached. The first branch comes before the master smith's, so a player
// below level 3 whom CanTeach turns down gains no intimacy even there. Otherwise the master smith
// adds 10, 15 or 20 points for levels 1 to 3. Another smith, after level 2, names the master
// smith's town, where the last level is taught.
void SayLearned(uint32_t level) {
    if (level < 3 && !CanTeach(kPlayer, kMusketry)) {
        Say(S3(237, 240, 237));
    } else if (AtMaster()) {
        Say(17 + 3 * level + RankTier());
        PersonAddIntimacy(MASTER_SMITH, 5 + 5 * level);
    } else if (level == 1) {
        Say(39 + PolitenessLevel());
    } else {
        Say(43 + PolitenessLevel());
        theMessageWindow.SetTextSlot(0, HoldingGetLabel(MASTER_SMITH_TOWN, 0));
        Say(47 + PolitenessLevel());
    }
}

void MusketryLessons() {
    const uint32_t level = OfficerGetMusketrySkill(kPlayer);
    if (GameStateIsLongStayBlocked()) {
        Say(127);
        return;
    }
    Say(128);
    if (HoldingGetCommerce(GameStateGetCurrentTown()) < 100) {
        Say(129 + PolitenessLevel());
        return;
    }
    // Besides ending the talk, this keeps the index into kLevelNames below within its three
    // entries.
    if (level >= 3) {
        Say(S(133, 137));
        Say(AtMaster() ? 136 : 141);
        return;
    }
    if (!CanTeach(kPlayer, kMusketry)) {
        Say(S(228, 232));
        return;
    }
    if (level == 2 && !AtMaster()) {
        theMessageWindow.SetTextSlot(0, HoldingGetLabel(MASTER_SMITH_TOWN, 0));
        Say(142 + PolitenessLevel());
        return;
    }
    static const char* const kLevelNames[] = {"洋枪1", "洋枪2", "洋枪3"};
    const uint32_t fee = LessonFee(level);
    if (!QuoteLessonFee(fee, S(146, 149), S(195, 197), 202)) return;
    theMessageWindow.SetTextSlot(0, kLevelNames[level]);
    const LessonDayLines dayLines{S(153, 156), S(160, 163), S(167, 170), S(181, 184), S(188, 191), "多少天？", 0};
    const uint32_t days = ChooseLessonDays(fee, dayLines);
    // Without a chosen day lessonDone stays false, so the menu comes up again.
    if (days == 0) return;
    theMessageWindow.Close();
    bool brokenOff = false;
    const uint32_t phase = RunLessonStay(kMusketry, fee, days, &brokenOff);
    static constexpr auto learnt = [](uint32_t newLevel) { SayLearned(newLevel); };
    const LessonClosingLines closing{kMusketry, S(17, 35), S(221, 224), S(32, 55), S(29, 51), learnt};
    theMessageWindow.OpenDialogue();
    if (CloseLessonStay(phase, brokenOff, closing)) visit.endVisit = true;
    theMessageWindow.Close();
    visit.lessonDone = true;
}

FacilityStep SmithyMenu(uint32_t) {
    visit = {};
    const uint32_t kind = OfficerGetMissionKind(kPlayer);
    const char* rows[2];
    int count = 0;
    const bool weapons = kind == MISSION_BUY_GUNS || kind == MISSION_BUY_CANNONS;
    if (weapons) rows[count++] = kind == MISSION_BUY_GUNS ? "购买洋枪" : "购买大炮";
    // The lesson's row number depends on whether a weapon row stands before it: 1 during a buying
    // mission, otherwise 0.
    const int lessonRow = count;
    rows[count++] = "学习洋枪";
    do {
        // Opened anew in each round, because a choice may have closed the window.
        theMessageWindow.OpenDialogue();
        Say(S3(210, 213, 210));
        const int row = RunPlaceMenu(rows, count);
        if (row < 0) break;
        if (row != lessonRow) {
            SellWeapons(kind == MISSION_BUY_GUNS ? 1 : 0);
            // In a do-while loop this jumps to the condition, so an offended smith, who sets
            // endVisit, ends the loop, while other outcomes bring the menu back.
            continue;
        }
        visit.lessonDone = false;
        MusketryLessons();
        if (visit.lessonDone || visit.endVisit) break;
    } while (!visit.endVisit);
    theMessageWindow.Close();
    return visit.endVisit ? FACILITY_END : FACILITY_STAY;
}

void AddSmith() { GameStateAddPresentPerson(SmithOf(GameStateGetCurrentTown())); }

const FacilityDefinition kSmithy{FACILITY_SMITHY, &AddSmith, &SmithyGreeting, &SmithyMenu};

}  // namespace

void SceneSmithy() { RunFacilityScene(kSmithy); }
