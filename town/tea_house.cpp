/*
 * Runs the tea house: TeaHouseGreeting receives the player, then TeaHouseMenu loops over buying,
 * selling, appraising and lessons. Buying and selling list the items again each round and settle
 * the price through Haggle. Two shared flags, visitEnds and lessonDone, carry the outcome back to
 * the menu, which clears them on entry and tests them after each choice. The master's intimacy
 * links the parts: it picks the greeting, makes appraisal free from 90 up, and changes with
 * offences, appraisals and lessons.
 */
#include "town/tea_house.h"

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
#include "town/trade_rules.h"
#include "world/game_state.h"
#include "world/item.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"

namespace {

constexpr uint32_t kPlayer = 0;
constexpr uint32_t kShop = 255;
constexpr uint32_t kMostHeld = 99;
constexpr uint32_t kAppraisalFee = 100;
constexpr uint32_t kFreeAppraisalIntimacy = 90;
constexpr uint32_t kAppraisalGain = 2;
constexpr uint32_t kArithmeticEventValue = 112;
constexpr int kMenuX = 16;
constexpr int kMenuY = 128;
constexpr int kAtPointer = -3;
constexpr int kMenuRows = 10;
constexpr int kEffectDiscovery = 13;
constexpr uint32_t kLessonGain[4] = {0, 10, 15, 20};

constexpr const char* kMenu[] = {"购买茶具", "卖出茶具", "鉴定艺术品", "学习茶道"};

// Set by a failed plea or a lesson broken off; the loop returns at once.
bool visitEnds = false;
// Ends the menu loop without ending the visit: TeaHouseMenu then returns FACILITY_STAY.
bool lessonDone = false;

platform::WindowHandle Main() { return platform::GetMainWindow(); }

uint32_t RankLevel() { return TeaHouseRankLevel(PersonGetRank(kPlayer)); }

void Say(uint32_t id) { theMessageWindow.Say(id); }

bool AskYes() { return AskYesNo(kAtPointer, kAtPointer, Main()) == 1; }

void OffendMaster() {
    Say(110);
    PersonSetIntimacy(TEA_MASTER, OffendedTeaMasterIntimacy(PersonGetIntimacy(TEA_MASTER)));
    visitEnds = true;
}

struct PleaContext {
    bool purchase;
    uint32_t full;
    uint32_t* price;
};

// Works from the full price each time, not from the last reduced one, so `full` must stay
// unchanged in the context. RunPleas calls this while Haggle is still on the stack, which keeps
// the context pointer valid.
void PleaGranted(uint32_t plea, void* context) {
    const PleaContext& deal = *static_cast<PleaContext*>(context);
    *deal.price = TeaHousePleaPrice(deal.purchase, plea, deal.full);
    SetMoneyTextSlot(*deal.price, 0);
    Say(plea == 3 ? 109 : 107);
    Say(108);
}

// Haggling over the full price `full`: as many pleas as the player's
// arithmetic level allows, the third one failing as often in a sale as in
// a purchase.
HaggleResult Haggle(bool purchase, uint32_t full, uint32_t* price) {
    *price = full;
    PleaContext context{purchase, full, price};
    // A cancelled haggle only declines the deal, while the default case offends the master and
    // sets visitEnds. In both, *price may already hold a reduced sum, so callers use it only after
    // HAGGLE_DEAL.
    switch (RunPleas({false, PleaGranted, &context})) {
    case PLEA_DEAL:
        return HAGGLE_DEAL;
    case PLEA_CANCELLED:
        Say(40);
        return HAGGLE_DECLINED;
    default:
        OffendMaster();
        return HAGGLE_OFFENDED;
    }
}

bool IsTeaUtensil(uint32_t item) { return ItemGetKind(item) == KIND_TEA_UTENSIL && ItemIsAppraised(item); }

// Leaves out goods the player already holds 99 of, so there is room for at least one more of
// whatever is listed. Tea skill 0 shows worth up to 5, skill 1 up to 6, and skill 2 or more has no
// limit on worth.
bool ShopOffers(uint32_t item) {
    if (!IsTeaUtensil(item) || ItemGetOwner(item) != kShop || PlayerItemCount(item) >= kMostHeld) return false;
    const uint32_t tea = OfficerGetSkillEffective(kPlayer, SKILL_TEA_CEREMONY);
    const uint32_t worth = ItemGetWorth(item);
    return tea >= 2 || worth <= 5 + tea;
}

bool PlayerTeaUtensil(uint32_t item) { return IsTeaUtensil(item) && PlayerItemCount(item) > 0; }

void PaySaid(uint32_t price) {
    Say(39);
    PlayerStateSubMoney(price);
    RedrawFacilityStatusBar();
}

// One purchase; false when the player cancelled the picker.
bool BuyOne(uint16_t* ids, uint32_t count) {
    Say(35);
    const int32_t chosen = ItemPicker(count, ids, 0);
    if (chosen < 0) return false;
    const uint32_t item = ids[chosen];
    const uint32_t unit = TeaHouseBuyPrice(item);
    SetMoneyTextSlot(unit, 0);
    uint32_t n = 1;
    uint32_t price = unit;
    // A treasure is sold singly and skips both the count and the early purse test.
    if (!IsTreasureItem(item)) {
        Say(106);
        if (PlayerStateGetMoney() < unit) {
            WaitForPlayerKey();
            Say(36);
            return true;
        }
        const uint32_t most = PurchaseCountLimit(PlayerStateGetMoney(), unit, PlayerItemCount(item));
        const int asked = AskNumber(kAtPointer, kAtPointer, "多少个？", "个", 1, int32_t(most), 1, Main());
        // True keeps BuyTeaUtensil going: the player backed out of this item, not out of buying.
        if (asked <= 0) return true;
        n = uint32_t(asked);
        price = unit * n;
        SetMoneyTextSlot(price, 0);
        Say(107);
    } else {
        Say(37);
    }
    Say(38);
    if (Haggle(true, unit * n, &price) != HAGGLE_DEAL) return true;
    // Tested against the agreed price, not the full one: a treasure at 500 can be had with 450 in
    // the purse if the pleas bring it down that far.
    if (PlayerStateGetMoney() < price) {
        Say(36);
        return true;
    }
    PaySaid(price);
    ItemTransfer(item, kPlayer, n);
    AddSkillProgress(SKILL_TEA_CEREMONY, 1);
    TradeFavour(true, item, price, n);
    return true;
}

// False only when the picker is cancelled. A refused count or price returns true and the list
// comes up again, unless the master was offended.
bool SellOne(uint16_t* ids, uint32_t count) {
    const int32_t chosen = ItemPicker(count, ids, 1);
    if (chosen < 0) return false;
    const uint32_t item = ids[chosen];
    const uint32_t unit = TeaHouseSellPrice(item);
    theMessageWindow.SetTextSlot(0, ItemGetName(item));
    SetMoneyTextSlot(unit, 1);
    Say(47);
    uint32_t n = 1;
    const uint32_t held = PlayerItemCount(item);
    if (!IsTreasureItem(item) && held >= 2) {
        Say(111);
        const int asked = AskNumber(kAtPointer, kAtPointer, "多少个？", "个", 1, int32_t(held), int32_t(held), Main());
        if (asked <= 0) return true;
        n = uint32_t(asked);
        SetMoneyTextSlot(unit * n, 0);
        Say(107);
    }
    Say(48);
    uint32_t price = 0;
    if (Haggle(false, unit * n, &price) != HAGGLE_DEAL) return true;
    Say(39);
    TradeFavour(false, item, price, n);
    AddSkillProgress(SKILL_TEA_CEREMONY, 1);
    PlayerStateAddMoney(price);
    RedrawFacilityStatusBar();
    ItemTransfer(item, kShop, n);
    return true;
}

// The master's remark on the utensil the player brings.
void UtensilRemark(uint32_t item, uint32_t level) {
    const uint32_t worth = ItemGetWorth(item);
    if (worth <= 5)
        Say(75);
    else if (worth == 6)
        Say(76);
    else
        Say(level == 0 ? 77 : level == 1 ? 79 : 80);
}

// The utensil the player brings to a lesson at `level`; false when he has
// none good enough or cancelled.
bool BringUtensil(uint32_t level) {
    // Level 0 takes any appraised tea utensil, level 1 asks for worth 3 and level 2 for worth 5.
    // Level 3 never gets here, since TeaLesson turns it away first.
    const uint32_t least = level == 1 ? 3 : level == 2 ? 5 : 0;
    uint16_t ids[ITEM_COUNT];
    const uint32_t count =
        ListItemsWhere(ids, [least](uint32_t i) { return PlayerTeaUtensil(i) && ItemGetWorth(i) >= least; });
    if (count == 0) {
        if (level == 0) {
            Say(68);
        } else if (level == 1) {
            Say(69);
        } else {
            Say(70);
            Say(71);
            Say(72);
        }
        return false;
    }
    uint32_t item = ids[0];
    // A single candidate is taken without asking; only the picker can be cancelled.
    if (count == 1) {
        theMessageWindow.SetTextSlot(0, ItemGetName(item));
        Say(112);
    } else {
        item = PickItemToBring(ids, count, 73, 74);
        if (item == ITEM_NONE) return false;
    }
    UtensilRemark(item, level);
    return true;
}

// Handed to CloseLessonStay as a callback. Below level 3, a player whom CanTeach rejects gets 101
// and 102 in place of the level's own lines. Intimacy is added either way: 10 at level 1, 15 at 2,
// 20 from 3 up, and 0 at level 0.
void LearntTalk(uint32_t level) {
    if (level != 3 && !CanTeach(kPlayer, SKILL_TEA_CEREMONY)) {
        Say(101);
        theMessageWindow.SetTextSlot(0, "大人");
        Say(102);
    } else if (level == 1) {
        Say(24);
    } else if (level == 2) {
        Say(25);
    } else {
        Say(26);
        Say(27);
        Say(28);
    }
    PersonAddIntimacy(TEA_MASTER, kLessonGain[std::min(level, 3u)]);
}

}  // namespace

FacilityStep TeaHouseGreeting() {
    const uint32_t r = RankLevel();
    theMessageWindow.OpenDialogue();
    if (PersonIsAcquainted(TEA_MASTER)) {
        // Messages are laid out by rank level: level 2 is greeted with 17 up to intimacy 69 and
        // with 21 above it, and at a first meeting gets 8, 9 and 10.
        Say(PersonGetIntimacy(TEA_MASTER) <= 69 ? r + 15 : r + 19);
        const uint32_t rank = PersonGetRank(kPlayer);
        // Happens once: the story value is tested here and set to 1 at the end. A first meeting
        // cannot trigger it, being in the other branch.
        if (rank >= RANK_FOOT_CAPTAIN && rank <= RANK_ELDER && OfficerGetArithmeticSkill(kPlayer) >= 2 &&
            PersonGetIntimacy(TEA_MASTER) >= 10 && GameStateGetStoryValue(kArithmeticEventValue) == 0) {
            Say(103);
            Say(104);
            theMessageWindow.Close();
            PlayEffect(kEffectDiscovery);
            theMessageWindow.OpenNarration();
            Say(105);
            GameStateSetStoryValue(kArithmeticEventValue, 1);
        }
    } else {
        Say(0);
        Say(1);
        theMessageWindow.SetTextSlot(0, ClanHeadFamilyName(kPlayer));
        Say(3 * r + 2);
        Say(3 * r + 3);
        Say(3 * r + 4);
        Say(14);
        // Without this the introduction would run again at the next greeting; intimacy starts at
        // 1.
        PersonSetAcquainted(TEA_MASTER, 1);
        PersonSetIntimacy(TEA_MASTER, 1);
    }
    theMessageWindow.Close();
    return FACILITY_STAY;
}

// The flags are cleared on entry because they outlive a call. An offence ends the visit, a
// finished lesson only this loop, and a cancelled menu leaves both flags false.
FacilityStep TeaHouseMenu(uint32_t /*cell*/) {
    visitEnds = false;
    lessonDone = false;
    while (!visitEnds && !lessonDone) {
        theMessageWindow.OpenDialogue();
        Say(RankLevel() + 91);
        const int row = RunSelectionMenu(kMenuX, kMenuY, 4, kMenu, nullptr, nullptr, 1, Main(), 0, kMenuRows);
        if (row < 0) {
            theMessageWindow.Close();
            break;
        }
        switch (row) {
        case 0:
            BuyTeaUtensil();
            break;
        case 1:
            SellTeaUtensil();
            break;
        case 2:
            AppraiseArt();
            break;
        default:
            TeaLesson();
            break;
        }
        theMessageWindow.Close();
    }
    return visitEnds ? FACILITY_END : FACILITY_STAY;
}

// The list is rebuilt each round because a purchase can change what ShopOffers accepts. The return
// value mirrors visitEnds, which the menu reads directly.
bool BuyTeaUtensil() {
    for (;;) {
        uint16_t ids[ITEM_COUNT];
        const uint32_t count = ListItemsWhere(ids, ShopOffers);
        if (count == 0) {
            Say(34);
            break;
        }
        if (!BuyOne(ids, count) || visitEnds) break;
    }
    return !visitEnds;
}

bool SellTeaUtensil() {
    for (bool first = true;; first = false) {
        uint16_t ids[ITEM_COUNT];
        const uint32_t count = ListItemsWhere(ids, PlayerTeaUtensil);
        Say(42);
        if (count == 0) {
            // Said only when he had nothing to sell from the start, not after he has sold his last
            // piece.
            if (first)
                for (uint32_t line = 43; line <= 46; ++line) Say(line);
            break;
        }
        if (!SellOne(ids, count) || visitEnds) break;
    }
    return !visitEnds;
}

bool AppraiseArt() {
    for (;;) {
        uint16_t ids[ITEM_COUNT];
        const uint32_t count = ListItemsWhere(ids, [](uint32_t i) {
            return ItemGetClass(i) == ITEM_ART && !ItemIsAppraised(i) && PlayerItemCount(i) > 0;
        });
        // Worked out again each round, since every appraisal adds 2 to the intimacy: at 88 the
        // first costs 100 and the next is free.
        const bool paid = PersonGetIntimacy(TEA_MASTER) < kFreeAppraisalIntimacy;
        if (paid) {
            Say(52);
        } else {
            Say(50);
            Say(51);
        }
        if (count == 0) {
            for (uint32_t line = 53; line <= 56; ++line) Say(line);
            break;
        }
        if (paid && PlayerStateGetMoney() < kAppraisalFee) {
            Say(57);
            Say(58);
            break;
        }
        const int32_t chosen = ItemPicker(count, ids, 2);
        if (chosen < 0) break;
        const uint32_t item = ids[chosen];
        ItemSetAppraised(item, 1);
        ShowItemInfo(item);
        theMessageWindow.SetTextSlot(0, ItemGetName(item));
        theMessageWindow.SetTextSlot(1, ItemGetKindName(item));
        const uint32_t worth = ItemGetWorth(item);
        Say(worth == 7 ? 59 : worth == 6 ? 60 : 61);
        CloseItemInfo();
        // Charged only after a piece was chosen, so leaving the picker costs nothing.
        if (paid) {
            PlayerStateSubMoney(kAppraisalFee);
            RedrawFacilityStatusBar();
        }
        PersonAddIntimacy(TEA_MASTER, kAppraisalGain);
        Say(62);
        if (!AskYes()) {
            Say(63);
            break;
        }
    }
    return true;
}

// Goes through its refusals in order: long stay blocked, level 3 already reached, CanTeach, no
// fitting utensil, too little money, no days chosen. Each returns true with lessonDone still
// false, so the menu comes up again.
bool TeaLesson() {
    if (GameStateIsLongStayBlocked()) {
        Say(64);
        return true;
    }
    Say(65);
    const uint32_t level = OfficerGetTeaCeremonySkill(kPlayer);
    if (level >= 3) {
        Say(66);
        Say(67);
        return true;
    }
    if (!CanTeach(kPlayer, SKILL_TEA_CEREMONY)) {
        Say(99);
        theMessageWindow.SetTextSlot(0, "大人");
        Say(100);
        return true;
    }
    if (!BringUtensil(level)) return true;
    const uint32_t fee = LessonFee(level);
    SetMoneyTextSlot(fee, 0);
    Say(81);
    if (PlayerStateGetMoney() < fee) {
        Say(87);
        Say(88);
        return true;
    }
    const uint32_t days = ChooseLessonDays(fee, {82, 83, 84, 86, LESSON_LINE_NONE, "多少天？", 1});
    if (days == 0) return true;
    Say(85);
    theMessageWindow.Close();
    bool brokenOff = false;
    const uint32_t phase = RunLessonStay(SKILL_TEA_CEREMONY, fee, days, &brokenOff);
    theMessageWindow.OpenDialogue();
    if (CloseLessonStay(phase, brokenOff, {SKILL_TEA_CEREMONY, 23, RankLevel() + 95, 33, RankLevel() + 29, LearntTalk}))
        visitEnds = true;
    // Set however the stay went, so the menu loop stops after one lesson.
    lessonDone = true;
    return !visitEnds;
}

namespace {

const FacilityDefinition kTeaHouse{SCENE_TEA_HOUSE, nullptr, &TeaHouseGreeting, &TeaHouseMenu};

}  // namespace

void SceneTeaHouse() { RunFacilityScene(kTeaHouse); }
