/*
 * Runs a visit to the merchant: a greeting, then a menu that repeats until the player leaves it,
 * the merchant takes offence or a lesson has been held. Each service lists the items that pass a
 * filter, has the player pick one, lets pleas move the price, and only then moves money and goods.
 * Message slots are filled before the line that shows them, so the order of those calls matters.
 * The services report back to the menu through two file-level flags rather than return values.
 * Weapons bought for a lord's order are paid from the mission's funds, not the player's purse.
 */
#include "town/merchant.h"

#include <algorithm>

#include "engine/random.h"
#include "platform/platform.h"
#include "shell/message_window.h"
#include "shell/number_entry.h"
#include "shell/selection_menu.h"
#include "shell/sound.h"
#include "shell/yes_no_box.h"
#include "town/facility_helpers.h"
#include "town/haggling.h"
#include "town/items.h"
#include "town/key_wait.h"
#include "town/lesson_days.h"
#include "town/lessons.h"
#include "town/merchant_rules.h"
#include "town/trade_rules.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/item.h"
#include "world/mission_kinds.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"

namespace {

constexpr uint32_t kPlayer = 0;
// The owner given to goods that are sold; MerchantOffers asks for this same owner before it puts a
// treasure on sale.
constexpr uint32_t kNobody = 255;
constexpr uint32_t kAppraisalFee = 50;
constexpr uint32_t kReferralFee = 20;
constexpr uint32_t kWestEventValue = 103;
constexpr uint32_t kEastEventValue = 111;
constexpr uint32_t kOffenceLoss = 5;
constexpr uint32_t kWeaponOffenceLoss = 10;
// Indexed by the level just learnt: 10 for the first, 15 for the second, 20 for the third.
constexpr uint32_t kLessonGain[4] = {0, 10, 15, 20};
constexpr int kMenuX = 16;
constexpr int kMenuY = 128;
constexpr int kAtPointer = -3;
constexpr int kMenuRows = 10;
constexpr int kEffectDiscovery = 13;
constexpr uint32_t kPurseFull = 333;  // a sale the purse cannot hold

// Raised by an offended merchant or a lesson stay that CloseLessonStay reports as ended. It stops
// the menu loop and the buying loop.
bool endVisit = false;
// Stops the menu loop as well, but by itself it leaves the player in the facility.
bool lessonDone = false;

platform::WindowHandle Main() { return platform::GetMainWindow(); }
void Say(uint32_t id) { theMessageWindow.Say(id); }
bool Great() { return IsMerchantTown() != 0; }
uint32_t Tier() { return RankTier(); }
uint32_t Town() { return GameStateGetCurrentTown(); }

// A line of the polite set: by rank at a great merchant, else by politeness.
uint32_t M(uint32_t a, uint32_t b) { return Great() ? a + Tier() : PoliteMessage(b, a); }
// Like M, except that the second argument of PoliteMessage is a separate line c, where M reuses
// the great merchant's base a.
uint32_t M3(uint32_t a, uint32_t b, uint32_t c) { return Great() ? a + Tier() : PoliteMessage(b, c); }

// The merchant is put in the person slot again at each opening, so callers need not know what the
// slot held before.
void OpenWindow() {
    theMessageWindow.SetPersonSlot(0, TownMerchant());
    theMessageWindow.OpenDialogue();
}

// Ends the visit after a failed plea. Only a great merchant holds a grudge in intimacy; an
// ordinary one just speaks his line.
void Offended() {
    OpenWindow();
    if (Great()) {
        Say(103 + Tier());
        Say(106 + Tier());
        PersonSubIntimacy(TownMerchant(), kOffenceLoss);
    } else {
        Say(109 + PolitenessLevel());
    }
    theMessageWindow.Close();
    endVisit = true;
}

// Carries the deal through the untyped context of RunPleas. It lives on HaggleGoods' stack, so it
// must not be kept after that call.
struct PleaContext {
    bool purchase;
    uint32_t full;
    // Points at the caller's price, which each granted plea overwrites.
    uint32_t* price;
};

// Called for each granted plea. The price is worked out from the full price and not from the last
// one, so the steps don't compound: 1000 buying becomes 900, then 800, then 700.
void GoodsPleaGranted(uint32_t plea, void* context) {
    const PleaContext& deal = *static_cast<PleaContext*>(context);
    *deal.price = MerchantPleaPrice(deal.purchase, plea, deal.full);
    // The slot must hold the new price before the lines below are said.
    SetMoneyTextSlot(*deal.price, 0);
    if (plea == 1) {
        Say(M(77, 80));
    } else if (plea == 2) {
        Say(M(81, 84));
    } else if (deal.purchase) {
        Say(M3(85, 88, 84));
    } else {
        // A third plea when selling normally takes two lines; 145 stands alone, so the second is
        // skipped after it.
        const uint32_t first = M3(139, 145, 139);
        Say(first);
        if (first != 145) Say(M(142, 145));
    }
}

// Haggling over goods: the price reached, or false when declined or the
// merchant took offence.
bool HaggleGoods(bool purchase, uint32_t full, uint32_t* price) {
    *price = full;
    // The price starts at full, so a deal struck without any plea still returns a valid figure.
    // After a false result it may hold a lowered or raised price and must be ignored.
    PleaContext context{purchase, full, price};
    switch (RunPleas({!purchase, GoodsPleaGranted, &context})) {
    case PLEA_DEAL:
        return true;
    case PLEA_CANCELLED:
        Say(M(99, 102));
        return false;
    default:
        Offended();
        return false;
    }
}

// ListItemsWhere passes only the item, so town and month are read from the game state at each
// test.
bool OnSale(uint32_t item) { return MerchantOffers(item, Town(), GameStateGetMonth()); }

// Unappraised goods can't be sold, which keeps this list and the appraisal list from sharing an
// item.
bool Sellable(uint32_t item) {
    const uint32_t cls = ItemGetClass(item);
    return ItemIsAppraised(item) && cls != ITEM_DRINK && cls != ITEM_MEDICINE && PlayerItemCount(item) > 0;
}

bool Unappraised(uint32_t item) { return !ItemIsAppraised(item) && PlayerItemCount(item) > 0; }

// A skill slot of 255 means none; the range test drops it before it can be used as a skill index.
void LearnFromPurchase(uint32_t item) {
    const MerchantLearning learning = MerchantPurchaseLearning(item);
    for (uint32_t skill : learning.skills)
        if (skill < SKILL_COUNT && learning.gain > 0) AddSkillProgressCapped(skill, learning.gain);
}

// One purchase from price to transfer. Treasures are sold singly and skip the count; other goods
// are counted first and then haggled over as one sum, so 3 at 100 open at 300 and a first plea
// gives 270.
void BuyOne(uint32_t item) {
    const uint32_t unit = MerchantSellPrice(item);
    SetMoneyTextSlot(unit, 0);
    uint32_t n = 1;
    if (!IsTreasureItem(item)) {
        Say(M(73, 76));
        // Tested before the count limit is worked out, so the number prompt appears only when at
        // least one unit can be paid for at full price.
        if (PlayerStateGetMoney() < unit) {
            WaitForPlayerKey();
            Say(89);
            return;
        }
        const uint32_t most = PurchaseCountLimit(PlayerStateGetMoney(), unit, PlayerItemCount(item));
        const int asked = AskNumber(kAtPointer, kAtPointer, "几个？", "个", 1, int32_t(most), 1, Main());
        // Cancelling here leaves money, goods and skills as they were.
        if (asked <= 0) return;
        n = uint32_t(asked);
        SetMoneyTextSlot(unit * n, 0);
        Say(M(329, 332));
    } else {
        Say(M(69, 72));
    }
    uint32_t price = 0;
    // False means declined or offended; the caller tells the two apart by endVisit.
    if (!HaggleGoods(true, unit * n, &price)) return;
    // The haggled price is what counts. A treasure priced at 100 can thus be bought with 75 after
    // three pleas bring it to 70.
    if (PlayerStateGetMoney() < price) {
        Say(89);
        return;
    }
    Say(90);
    Say(M(91, 94));
    AddSkillProgressCapped(SKILL_ARITHMETIC, 1);  // 97: a purchase never finishes a lesson
    TradeFavour(true, item, price, n);
    LearnFromPurchase(item);
    PlayerStateSubMoney(price);
    RedrawFacilityStatusBar();
    ItemTransfer(item, kPlayer, n);
}

// One sale; false when the player cancelled.
bool SellOne(uint16_t* ids, uint32_t count) {
    // A refused price, an offence or a full purse also returns false, and MerchantSellGoods then
    // stops selling.
    Say(M(113, 116));
    const int32_t chosen = ItemPicker(count, ids, 1);
    if (chosen < 0) return false;
    const uint32_t item = ids[chosen];
    const uint32_t unit = MerchantBuyPrice(item);
    SetMoneyTextSlot(unit, 0);
    const uint32_t held = PlayerItemCount(item);
    uint32_t n = 1;
    // With a single piece there is nothing to count, so the number prompt is skipped.
    if (held < 2) {
        Say(M(127, 130));
    } else {
        Say(M(131, 134));
        // The prompt starts at the whole stock, which is also its upper limit.
        const int asked = AskNumber(kAtPointer, kAtPointer, "几个？", "个", 1, int32_t(held), int32_t(held), Main());
        if (asked <= 0) return false;
        n = uint32_t(asked);
        SetMoneyTextSlot(unit * n, 0);
        Say(M(135, 138));
    }
    uint32_t price = 0;
    if (!HaggleGoods(false, unit * n, &price)) return false;
    // A purse at its ceiling would lose the excess and the goods with it.
    if (price > PLAYER_MONEY_MAX - PlayerStateGetMoney()) {
        // Nothing has been handed over yet, so the player keeps the goods. The test subtracts from
        // the ceiling instead of adding to the purse, so a large price can't wrap the sum.
        Say(kPurseFull);
        return false;
    }
    Say(146);
    Say(M(91, 94));
    AddSkillProgressCapped(SKILL_ARITHMETIC, 1);
    TradeFavour(false, item, price, n);
    PlayerStateAddMoney(price);
    RedrawFacilityStatusBar();
    ItemTransfer(item, kNobody, n);
    return true;
}

const char* ReferralPraise(uint32_t cls) { return cls == ITEM_ARMS || cls == ITEM_ART ? "很棒的" : "价值很高的"; }

// Treasures don't reach this choice, because AppraiseOne judges them itself; the default serves
// the classes that have no expert of their own.
const char* Expert(uint32_t cls) {
    switch (cls) {
    case ITEM_ARMS:
        return "武术师";
    case ITEM_ART:
        return "茅月庵";
    case ITEM_BOOK:
        return "和尚";
    default:
        return "南蛮商人";
    }
}

// Treasures of any grade and other items below grade 5 are judged on the spot. An item of another
// class from grade 5 up is referred and stays unappraised, so it remains in the list. The caller
// must have checked that the purse holds the full fee.
void AppraiseOne(uint32_t item) {
    const uint32_t cls = ItemGetClass(item);
    const uint32_t grade = ItemGetWorth(item);
    if (cls == ITEM_TREASURE || grade < 5) {
        theMessageWindow.SetTextSlot(0, ItemGetName(item));
        OpenWindow();
        theMessageWindow.ShowFace(TownMerchant());
        ItemSetAppraised(item, 1);
        ShowItemInfo(item);
        // Grades 7 and 6 get here only as treasures, since other classes are let in below grade 5.
        Say(grade == 7 ? M(186, 189) : grade == 6 ? M(190, 193) : M(194, 197));
        CloseItemInfo();
        PlayerStateSubMoney(kAppraisalFee);
        RedrawFacilityStatusBar();
        theMessageWindow.Close();
        return;
    }
    // A unique work he cannot judge: he names the expert who can.
    OpenWindow();
    theMessageWindow.SetTextSlot(0, ReferralPraise(cls));
    theMessageWindow.SetTextSlot(1, ItemGetKindName(item));
    Say(M(169, 178));
    theMessageWindow.SetTextSlot(0, Expert(cls));
    Say(M3(172, 179, 172));
    // The line chosen also settles the charge: 179 costs the full 50, while any other is spoken
    // and costs 20.
    const uint32_t line = M(175, 179);
    if (line == 179) {
        PlayerStateSubMoney(kAppraisalFee);
    } else {
        Say(line);
        PlayerStateSubMoney(kReferralFee);
    }
    RedrawFacilityStatusBar();
    Say(180);
    Say(M(181, 184));
    Say(185);
    // A referral earns a point of intimacy; judging the item himself does not.
    AddMerchantIntimacy(1);
    theMessageWindow.Close();
}

// Handed to CloseLessonStay as the talk for a level learnt. The top level is tested first, then
// whether the player can be taught further, and only then the plain lines for levels 1 and 2.
void LearntTalk(uint32_t level) {
    if (level == 3) {
        Say(25 + Tier());
        if (Tier() == 1) Say(28);
        if (Tier() == 2) Say(29);
    } else if (!CanTeach(kPlayer, SKILL_ARITHMETIC)) {
        Say(303 + Tier());
        if (Tier() == 2) Say(306);
    } else {
        Say((level == 1 ? 19 : 22) + Tier());
    }
    AddMerchantIntimacy(kLessonGain[std::min(level, 3u)]);
}

// The weapon's words and the most sold at once.
struct WeaponTerms {
    const char* name;
    const char* unit;
    uint32_t most;
};

// Whole pieces the budget buys, rounded down: 20000 at 55 gives 363, and 30000 would give 545 but
// is held to 500 guns. The price must not be zero, which MerchantWeaponPleaPrice ensures with its
// floor of 1.
uint32_t WeaponAmount(const WeaponTerms& terms, uint32_t budget, uint32_t price) {
    return std::min(terms.most, budget / price);
}

// Both pointers refer to locals of MerchantBuyWeapons, which outlive the RunPleas call that uses
// them.
struct WeaponDeal {
    bool guns;
    const WeaponTerms* terms;
    uint32_t intimacy, commerce, budget;
    uint32_t* price;
};

// A lower price also changes the number bought, so both are worked out again: 10000 buys 181 guns
// at 55 but 200 at 50. Number slot 0 shows the total cost, slot 1 the count.
void WeaponPleaGranted(uint32_t plea, void* context) {
    const WeaponDeal& deal = *static_cast<WeaponDeal*>(context);
    *deal.price = MerchantWeaponPleaPrice(deal.guns, plea, deal.intimacy, deal.commerce);
    const uint32_t n = WeaponAmount(*deal.terms, deal.budget, *deal.price);
    theMessageWindow.SetNumberSlot(0, int32_t(*deal.price * n));
    theMessageWindow.SetNumberSlot(1, int32_t(n));
    theMessageWindow.SetTextSlot(0, deal.terms->unit);
    Say(213 + Tier());
}

}  // namespace

// An ordinary merchant only gives a line by politeness. A great one remembers the player, so
// acquaintance and intimacy choose the words, and a story scene may follow.
FacilityStep MerchantGreeting() {
    const uint32_t merchant = TownMerchant();
    OpenWindow();
    if (!Great()) {
        Say(12 + PolitenessLevel());
        theMessageWindow.Close();
        return FACILITY_STAY;
    }
    const uint32_t rank = PersonGetRank(kPlayer);
    if (PersonIsAcquainted(merchant)) {
        if (PersonGetIntimacy(merchant) >= 70) {
            theMessageWindow.SetTextSlot(0, ClanHeadFamilyName(kPlayer));
            Say(9 + Tier());
        } else {
            Say(6 + Tier());
        }
    } else {
        Say(0);
        if (rank == RANK_DAIMYO) {
            Say(2);
            Say(5);
        } else {
            theMessageWindow.SetTextSlot(0, PersonGetRankName(kPlayer));
            Say(2);
            Say(rank >= RANK_ELDER ? 4 : 3);
        }
        // Intimacy is set to 1 here, below the 10 the story scene asks for, so that scene can't
        // follow a first meeting.
        PersonSetAcquainted(merchant, 1);
        PersonSetIntimacy(merchant, 1);
    }
    // Both houses ask for intimacy 10, arithmetic 2 and a rank from foot captain to elder. The
    // western one also wants development 1.
    if (PersonGetIntimacy(merchant) >= 10 && rank >= RANK_FOOT_CAPTAIN && rank <= RANK_ELDER &&
        OfficerGetArithmeticSkill(kPlayer) >= 2) {
        const bool west = Town() == MERCHANT_TOWN_WEST;
        const uint32_t value = west ? kWestEventValue : kEastEventValue;
        if (GameStateGetStoryValue(value) == 0 && (!west || OfficerGetDevelopmentSkill(kPlayer) >= 1)) {
            // Three consecutive lines: two spoken and one narrated, 319 to 321 in the west and 322
            // to 324 in the east.
            const uint32_t first = west ? 319 : 322;
            Say(first);
            Say(first + 1);
            theMessageWindow.Close();
            PlayEffect(kEffectDiscovery);
            theMessageWindow.OpenNarration();
            Say(first + 2);
            // Marks the scene as seen; the test for 0 above then keeps it from playing again.
            GameStateSetStoryValue(value, 1);
        }
    }
    theMessageWindow.Close();
    return FACILITY_STAY;
}

FacilityStep MerchantMenu(uint32_t /*cell*/) {
    // Rows shift when a weapon row is present, so the chosen row is looked up in services and not
    // used as a fixed number.
    enum Service { BUY, SELL, APPRAISE, GUNS, CANNONS, LESSON };
    do {
        // Five is the exact maximum: four standing rows and one weapon row, as an order has a
        // single kind and can match only one of the two.
        const char* texts[5];
        Service services[5];
        int count = 0;
        auto add = [&](const char* text, Service service) {
            texts[count] = text;
            services[count++] = service;
        };
        add("购买物品", BUY);
        add("卖出物品", SELL);
        add("鉴定", APPRAISE);
        const uint32_t order = OfficerGetMissionKind(kPlayer);
        if (Great() && order == MISSION_BUY_GUNS) add("购买洋枪", GUNS);
        if (Great() && order == MISSION_BUY_CANNONS) add("购买大炮", CANNONS);
        add("学习算术", LESSON);
        OpenWindow();
        Say(M(283, 286));
        const int row = RunSelectionMenu(kMenuX, kMenuY, count, texts, nullptr, nullptr, 1, Main(), 0, kMenuRows);
        if (row < 0) {
            theMessageWindow.Close();
            break;
        }
        // Cleared before the service runs, so the loop condition sees only what this service
        // raised.
        endVisit = false;
        lessonDone = false;
        switch (services[row]) {
        case BUY:
            MerchantBuyGoods();
            break;
        case SELL:
            MerchantSellGoods();
            break;
        case APPRAISE:
            MerchantAppraise();
            break;
        case GUNS:
            MerchantBuyWeapons(true);
            break;
        case CANNONS:
            MerchantBuyWeapons(false);
            break;
        case LESSON:
            MerchantArithmeticLesson();
            break;
        }
        theMessageWindow.Close();
    } while (!endVisit && !lessonDone);
    // A finished lesson without endVisit leaves the menu but not the facility.
    if (!endVisit) return FACILITY_STAY;
    // A stay broken off has chosen the next scene already.
    return SceneStayFlag() != 0 ? FACILITY_END : FACILITY_END_AFTER_LEAVING;
}

// The list is rebuilt after each round, because a treasure may have gone to the player or a stock
// may have reached the limit for being offered.
void MerchantBuyGoods() {
    uint16_t ids[ITEM_COUNT];
    uint32_t count = ListItemsWhere(ids, OnSale);
    if (count == 0) {
        Say(M(61, 64));
        return;
    }
    while (count > 0) {
        Say(M(65, 68));
        const int32_t chosen = ItemPicker(count, ids, 0);
        if (chosen < 0) return;
        BuyOne(ids[chosen]);
        // The offended merchant has already closed his window, so this must come before the window
        // is opened again.
        if (endVisit) return;
        OpenWindow();
        count = ListItemsWhere(ids, OnSale);
    }
}

void MerchantSellGoods() {
    uint16_t ids[ITEM_COUNT];
    uint32_t count = ListItemsWhere(ids, Sellable);
    if (count == 0) {
        WaitForPlayerKey();
        Say(117);
        Say(M(118, 121));
        Say(122);
        Say(M(123, 126));
        return;
    }
    // The stock is listed again only after a completed sale; any other result goes back to the
    // menu.
    while (SellOne(ids, count)) {
        count = ListItemsWhere(ids, Sellable);
        if (count == 0) {
            Say(M(147, 150));
            return;
        }
    }
}

// Repeats until the player cancels, runs short of the fee or has nothing left to appraise. The fee
// is tested afresh for each item.
void MerchantAppraise() {
    Say(M(155, 158));
    for (;;) {
        uint16_t ids[ITEM_COUNT];
        const uint32_t count = ListItemsWhere(ids, Unappraised);
        if (count == 0) {
            Say(159);
            Say(M(118, 121));
            Say(160);
            Say(M(161, 164));
            return;
        }
        if (PlayerStateGetMoney() < kAppraisalFee) {
            Say(89);
            Say(M(165, 168));
            return;
        }
        // The window is shut while the picker is up, and each way out of the picker opens it again
        // for the lines that follow.
        theMessageWindow.Close();
        const int32_t chosen = ItemPicker(count, ids, 2);
        if (chosen < 0) {
            OpenWindow();
            return;
        }
        AppraiseOne(ids[chosen]);
        OpenWindow();
        if (ListItemsWhere(ids, Unappraised) == 0) {
            Say(M(198, 201));
            return;
        }
    }
}

// Refusals come first: a blocked long stay, full skill, a player who can't be taught, the last
// level at an ordinary merchant, and too little money.
void MerchantArithmeticLesson() {
    if (GameStateIsLongStayBlocked()) {
        Say(228);
        return;
    }
    Say(229);
    const uint32_t level = OfficerGetArithmeticSkill(kPlayer);
    if (level >= 3) {
        Say(M(230, 233));
        Say(234);
        return;
    }
    if (!CanTeach(kPlayer, SKILL_ARITHMETIC)) {
        const uint32_t line = M3(294, 299, 300);
        Say(line);
        // Some of these refusals run to two lines; 296 is the great merchant's line for tier 2.
        if (line == 296) Say(297);
        if (line == 301) Say(302);
        return;
    }
    if (level == 2 && !Great()) {
        Say(235 + PolitenessLevel());
        Say(239 + PolitenessLevel());
        return;
    }
    const uint32_t fee = LessonFee(level);
    SetMoneyTextSlot(fee, 0);
    Say(M(243, 246));
    if (PlayerStateGetMoney() < fee) {
        Say(M3(267, 270, 271));
        Say(274);
        return;
    }
    // Indexed by the current level and naming the next one: level 0 shows the first name. The
    // refusal at level 3 above keeps the index in range.
    static const char* const kLevelNames[] = {"算术1", "算术2", "算术3"};
    theMessageWindow.SetTextSlot(0, kLevelNames[level]);
    const uint32_t days =
        ChooseLessonDays(fee, {M(247, 250), M(251, 254), M(255, 258), M(263, 266), LESSON_LINE_NONE, "几天？", 0});
    if (days == 0) return;
    Say(M(259, 262));
    theMessageWindow.Close();
    bool brokenOff = false;
    const uint32_t phase = RunLessonStay(SKILL_ARITHMETIC, fee, days, &brokenOff);
    OpenWindow();
    if (CloseLessonStay(phase, brokenOff,
                        {SKILL_ARITHMETIC, M3(16, 37, 38), 287 + Tier(), 34 + Tier(), 31 + Tier(), LearntTalk}))
        endVisit = true;
    // Set whether or not the stay was broken off, so the menu doesn't open again after a lesson.
    lessonDone = true;
}

// One deal per town: a purchase or an offence marks the holding as worked, while cancelling or
// lacking funds leaves it open for another try.
void MerchantBuyWeapons(bool guns) {
    const uint32_t town = Town();
    if (PlayerStateIsHoldingWorked(town)) {
        Say(308 + Tier());
        return;
    }
    const WeaponTerms terms =
        guns ? WeaponTerms{"洋枪", "支", MERCHANT_GUNS_AT_ONCE} : WeaponTerms{"大炮", "门", MERCHANT_CANNONS_AT_ONCE};
    const uint32_t intimacy = PersonGetIntimacy(TownMerchant());
    const uint32_t commerce = HoldingGetCommerce(town);
    // A negative mission value is raised to 0 first; cast directly it would become a huge budget.
    const uint32_t budget = uint32_t(std::max(PlayerStateGetMissionValue(0), 0));
    uint32_t price = MerchantWeaponPleaPrice(guns, 0, intimacy, commerce);
    theMessageWindow.SetTextSlot(0, terms.name);
    theMessageWindow.SetTextSlot(1, terms.unit);
    theMessageWindow.SetNumberSlot(0, int32_t(price));
    theMessageWindow.SetNumberSlot(1, int32_t(terms.most));
    Say(206 + Tier());
    if (budget < price) {
        Say(209);
        Say(99 + Tier());
        return;
    }
    theMessageWindow.SetNumberSlot(0, int32_t(budget));
    theMessageWindow.SetNumberSlot(1, int32_t(WeaponAmount(terms, budget, price)));
    theMessageWindow.SetTextSlot(0, terms.unit);
    // Chooses among 221 to 224: one more for a rank above 4, two more when the budget covers the
    // most sold at once. Rank 5 with 30000 at 55 gives 224.
    Say(221 + (PersonGetRank(kPlayer) > 4 ? 1 : 0) + (budget / price >= terms.most ? 2 : 0));
    Say(210 + Tier());
    WeaponDeal deal{guns, &terms, intimacy, commerce, budget, &price};
    const PleaOutcome outcome = RunPleas({false, WeaponPleaGranted, &deal});
    if (outcome == PLEA_CANCELLED) {
        Say(99 + Tier());
        return;
    }
    if (outcome == PLEA_OFFENDED) {
        const bool high = PersonGetRank(kPlayer) > 3;
        Say(high ? 217 : 216);
        Say(high ? 220 : 219);
        theMessageWindow.Close();
        // Costs 10 intimacy, twice the loss for an offence over goods.
        PersonSubIntimacy(TownMerchant(), kWeaponOffenceLoss);
        PlayerStateSetHoldingWorked(town, 1);
        endVisit = true;
        return;
    }
    // Uses the price the pleas reached, so the count matches the one last quoted.
    const uint32_t n = WeaponAmount(terms, budget, price);
    Say(225 + Tier());
    PlayerStateSetHoldingWorked(town, 1);
    OfficerAddMissionResult(kPlayer, n);
    PlayerStateSubMissionValue(0, price * n);
    // One point for the deal and one for each full 300 spent: 200 guns at 50 cost 10000 and bring
    // 34.
    AddMerchantIntimacy(price * n / 300 + 1);
}

namespace {

const FacilityDefinition kMerchantPlace{SCENE_MERCHANT, nullptr, &MerchantGreeting, &MerchantMenu};

}  // namespace

void SceneMerchant() { RunFacilityScene(kMerchantPlace); }
