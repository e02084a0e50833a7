/*
 * Runs the foreign merchant's visit: a menu leads to buying, selling or appraising, each repeated
 * until the player backs out or nothing more can be done. Buying and selling share one path: a
 * filter lists the items, the picker chooses one, a Bargain carries the total through Haggle, and
 * only then do money and goods change hands. An offended merchant sets visit.endVisit, which ends
 * the trading loop and the menu loop in turn. Spoken lines are a base number plus the player's
 * rank tier.
 */
#include "town/trading_house.h"

#include "platform/platform.h"
#include "shell/message_window.h"
#include "shell/number_entry.h"
#include "town/facility_helpers.h"
#include "town/facility_scene.h"
#include "town/haggling.h"
#include "town/items.h"
#include "town/lessons.h"
#include "town/place_menu.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/item.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/queries.h"
#include "world/town_layout.h"

namespace {

constexpr uint32_t kMostHeld = 99;
constexpr uint32_t kFirstUniqueWorth = 5;
constexpr uint8_t kForeignProgress[8] = {1, 1, 1, 1, 3, 3, 7, 15};

bool IsForeignWine(uint32_t itemClass, uint32_t kind) { return itemClass == ITEM_DRINK && kind == KIND_WINE; }

}  // namespace

// Commerce lowers the price: at 100, an appraised item of price 200 costs 500 x 200 / 250 = 400.
// Unappraised at worth 3 it costs 22 x 200 / 10 = 440. Commerce must not pass 600, or the unsigned
// difference wraps.
uint32_t TradingHouseAsks(uint32_t price, uint32_t worth, bool appraised, uint32_t commerce) {
    if (appraised) return (600 - commerce) * price / 250;
    return (25 - (worth & 7)) * price / 10;
}

// Fractions are dropped: a price of 100 pays 66, or 25 for foreign goods.
uint32_t TradingHousePays(uint32_t price, uint32_t itemClass, uint32_t kind) {
    if (itemClass == ITEM_FOREIGN || IsForeignWine(itemClass, kind)) return price / 4;
    return 2 * price / 3;
}

// The mask keeps the index inside the eight entries. Worth 5 gives 3, worth 6 gives 7, worth 7
// gives 15.
uint32_t ForeignGoodsProgress(uint32_t worth) { return kForeignProgress[worth & 7]; }

// For a unique item the owner decides, for common goods the count held. Skill and rank are added,
// so one makes up for the other: arithmetic 2 and rank 3 reach worth 5 but not 6.
bool IsTradingHouseGood(uint32_t item, uint32_t arithmetic, uint32_t rank) {
    if (!ItemIsAppraised(item)) return false;
    const uint32_t itemClass = ItemGetClass(item);
    if (itemClass != ITEM_FOREIGN && !IsForeignWine(itemClass, ItemGetKind(item))) return false;
    const uint32_t worth = ItemGetWorth(item);
    if (worth >= kFirstUniqueWorth) {
        if (ItemGetOwner(item) != PERSON_NONE) return false;
    } else if (ItemGetCount(item) >= kMostHeld) {
        return false;
    }
    return arithmetic + rank >= worth;
}

// Uses the commerce of the current town, so the same item can cost more elsewhere.
uint32_t TradingHouseBuyPrice(uint32_t item) {
    return TradingHouseAsks(ItemGetPrice(item), ItemGetWorth(item), ItemIsAppraised(item) != 0,
                            HoldingGetCommerce(GameStateGetCurrentTown()));
}

uint32_t TradingHouseSellPrice(uint32_t item) {
    return TradingHousePays(ItemGetPrice(item), ItemGetClass(item), ItemGetKind(item));
}

namespace {

constexpr uint32_t kPlayer = 0;
constexpr uint32_t kNobody = 255;
constexpr uint32_t kArithmetic = 0;
constexpr uint32_t kFortification = 1;
constexpr uint32_t kDevelopment = 2;
constexpr uint32_t kSortCheapest = 0;
constexpr uint32_t kSortByPayment = 1;
constexpr uint32_t kSortByCount = 2;
constexpr int kAtPointer = -3;

// Set by Haggle on an offence; Buy, Sell and the menu loop test it to stop.
struct Visit {
    bool endVisit;
};
Visit visit;

uint32_t Tier() { return RankTier(); }
void Say(uint32_t line) { theMessageWindow.Say(line); }

// An owned unique item counts as 1, so SellOnce asks for no number.
uint32_t HeldCount(uint32_t item) {
    if (ItemGetWorth(item) >= kFirstUniqueWorth) return ItemGetOwner(item) == kPlayer ? 1 : 0;
    return ItemGetCount(item);
}

uint32_t IsGoodOnSale(uint32_t item) {
    return IsTradingHouseGood(item, OfficerGetArithmeticSkill(kPlayer), PersonGetRank(kPlayer)) ? 1 : 0;
}
uint32_t IsSellable(uint32_t item) {
    const uint32_t itemClass = ItemGetClass(item);
    return ItemIsAppraised(item) && itemClass != ITEM_DRINK && itemClass != ITEM_MEDICINE ? 1 : 0;
}
uint32_t IsUnappraisedForeign(uint32_t item) {
    return ItemGetClass(item) == ITEM_FOREIGN && !ItemIsAppraised(item) ? 1 : 0;
}

// base stays fixed while price follows the last plea granted. Both start as the total for all
// pieces, so rounding happens once: 3 pieces at 35 start from 105, and a first plea when buying
// gives 94, not 3 x 31 = 93.
struct Bargain {
    uint32_t base;
    uint32_t price;
    bool selling;
};

// Each plea is reckoned from base, so the steps don't compound: 300 goes to 270, 240, 210 when
// buying and 330, 360, 390 when selling. plea has to be 1-3, as it indexes the line tables.
void PleaGranted(uint32_t plea, void* context) {
    Bargain& b = *static_cast<Bargain*>(context);
    b.price = b.selling ? b.base * (10 + plea) / 10 : b.base * (10 - plea) / 10;
    SetMoneyTextSlot(b.price, 0);
    static const uint32_t kBuyLines[3] = {22, 25, 28};
    static const uint32_t kSellLines[3] = {22, 25, 100};
    Say((b.selling ? kSellLines : kBuyLines)[plea - 1] + Tier());
}

// The haggling over a bargain; false when it fell through (the visit may end).
bool Haggle(Bargain& bargain) {
    // PleaGranted gets the bargain as its context, so the caller's price is already up to date
    // when RunPleas returns.
    switch (RunPleas({bargain.selling, &PleaGranted, &bargain})) {
    case PLEA_DEAL:
        return true;
    case PLEA_CANCELLED:
        Say(42 + Tier());
        return false;
    case PLEA_OFFENDED:
        // Two lines for each tier, hence the doubled step: tier 1 speaks 47 and 48.
        Say(45 + 2 * Tier());
        Say(46 + 2 * Tier());
        theMessageWindow.Close();
        visit.endVisit = true;
        return false;
    }
    return false;
}

// One purchase; true when the purse changed.
bool BuyOnce() {
    uint16_t ids[ITEM_COUNT];
    // Listed anew for each purchase, because the last one may have raised the arithmetic skill,
    // brought a count to 99 or given a unique item an owner.
    const uint32_t count = QueryAllItems(0, &IsGoodOnSale, ids);
    if (count == 0) {
        Say(7 + Tier());
        return false;
    }
    Say(10 + Tier());
    // The picker answers with a position in ids, not an item id; a negative one means nothing was
    // chosen.
    const int32_t chosen = ItemPicker(count, ids, kSortCheapest);
    if (chosen < 0) return false;
    const uint32_t item = ids[chosen];
    const uint32_t unit = TradingHouseBuyPrice(item);
    SetMoneyTextSlot(unit, 0);
    uint32_t n = 1;
    // Common goods are bought in numbers and need money for at least one piece at the full price.
    // A unique item keeps n = 1 and meets its first money check after the haggling.
    if (ItemGetWorth(item) < kFirstUniqueWorth) {
        Say(16 + Tier());
        if (PlayerStateGetMoney() < unit) {
            theMessageWindow.WaitPage();
            Say(31);
            return false;
        }
        const uint32_t most = PurchaseCountLimit(PlayerStateGetMoney(), unit, ItemGetCount(item));
        const int answer = AskNumber(kAtPointer, kAtPointer, "多少个？", "个", 1, static_cast<int32_t>(most), 1,
                                     platform::GetMainWindow());
        if (answer < 1) return false;
        n = static_cast<uint32_t>(answer);
        SetMoneyTextSlot(unit * n, 0);
        Say(19);
    } else {
        Say(13 + Tier());
    }
    Bargain bargain{unit * n, unit * n, false};
    if (!Haggle(bargain)) return false;
    // Tested against the haggled price, since a plea may have brought a unique item within the
    // purse.
    if (PlayerStateGetMoney() < bargain.price) {
        Say(31);
        return false;
    }
    Say(32);
    Say(33 + Tier());
    AddSkillProgressCapped(kArithmetic, 2);
    if (ItemGetClass(item) == ITEM_FOREIGN) {
        AddSkillProgressCapped(kDevelopment, ForeignGoodsProgress(ItemGetWorth(item)));
        AddSkillProgressCapped(kFortification, ForeignGoodsProgress(ItemGetWorth(item)));
    }
    PlayerStateSubMoney(bargain.price);
    RedrawFacilityStatusBar();
    ItemTransfer(item, kPlayer, n);
    // A price of 0 counts as no change and ends the buying loop.
    return bargain.price != 0;
}

void Buy() {
    while (!visit.endVisit && BuyOnce()) {}
}

// One sale; true when the purse grew.
bool SellOnce() {
    uint16_t ids[ITEM_COUNT];
    const uint32_t count = QueryItems(IQ_IN_USE, kPlayer, &IsSellable, ids);
    Say(86 + Tier());
    if (count == 0) {
        Say(98);
        Say(55 + Tier());
        Say(99);
        Say(59 + Tier());
        return false;
    }
    const int32_t chosen = ItemPicker(count, ids, kSortByPayment);
    if (chosen < 0) return false;
    const uint32_t item = ids[chosen];
    const uint32_t unit = TradingHouseSellPrice(item);
    const uint32_t held = HeldCount(item);
    SetMoneyTextSlot(unit, 0);
    uint32_t n = 1;
    // With a single piece there is no number to ask for, so n stays 1.
    if (held < 2) {
        Say(89 + Tier());
    } else {
        Say(92 + Tier());
        const int answer = AskNumber(kAtPointer, kAtPointer, "多少个？", "个", 1, static_cast<int32_t>(held),
                                     static_cast<int32_t>(held), platform::GetMainWindow());
        if (answer < 1) return false;
        n = static_cast<uint32_t>(answer);
        SetMoneyTextSlot(unit * n, 0);
        Say(95 + Tier());
    }
    Bargain bargain{unit * n, unit * n, true};
    if (!Haggle(bargain)) return false;
    // A purse at its ceiling would lose the excess and the goods with it.
    if (bargain.price > PLAYER_MONEY_MAX - PlayerStateGetMoney()) {
        Say(107);
        return false;
    }
    Say(103);
    Say(33 + Tier());
    AddSkillProgressCapped(kArithmetic, 1);
    PlayerStateAddMoney(bargain.price);
    RedrawFacilityStatusBar();
    ItemTransfer(item, kNobody, n);
    // Without a list the query only counts. When the last sellable item is gone, selling ends here
    // instead of opening an empty picker.
    if (QueryItems(IQ_IN_USE, kPlayer, &IsSellable, nullptr) == 0) {
        Say(104 + Tier());
        return false;
    }
    return bargain.price != 0;
}

void Sell() {
    while (!visit.endVisit && SellOnce()) {}
}

uint32_t CountUnappraisedForeign(uint16_t* ids) { return QueryItems(IQ_IN_USE, kPlayer, &IsUnappraisedForeign, ids); }

// Each round starts with at least one unappraised piece: the check before the loop ensures it for
// the first round, the count after payment for the later ones.
void AppraiseForeignGoods() {
    Say(51 + Tier());
    if (CountUnappraisedForeign(nullptr) == 0) {
        Say(54);
        Say(55 + Tier());
        Say(58);
        Say(59 + Tier());
        return;
    }
    for (;;) {
        // The fee is checked before the picker opens but taken only once a piece is chosen, so
        // backing out costs nothing.
        if (PlayerStateGetMoney() < FOREIGN_APPRAISAL_FEE) {
            Say(31);
            Say(62 + Tier());
            return;
        }
        theMessageWindow.Close();
        uint16_t ids[ITEM_COUNT];
        const uint32_t count = CountUnappraisedForeign(ids);
        const int32_t chosen = ItemPicker(count, ids, kSortByCount);
        if (chosen < 0) return;
        const uint32_t item = ids[chosen];
        theMessageWindow.SetTextSlot(0, ItemGetName(item));
        theMessageWindow.OpenDialogue();
        theMessageWindow.ShowFace(FOREIGN_MERCHANT);
        // Marking the piece takes it out of the count below and off the next round's list.
        ItemSetAppraised(item, 1);
        ShowItemInfo(item);
        const uint32_t worth = ItemGetWorth(item);
        Say((worth == 7 ? 65 : worth == 6 ? 68 : 71) + Tier());
        CloseItemInfo();
        PlayerStateSubMoney(FOREIGN_APPRAISAL_FEE);
        RedrawFacilityStatusBar();
        if (CountUnappraisedForeign(nullptr) == 0) {
            Say(74 + Tier());
            return;
        }
        Say(77 + Tier());
        if (AskPlaceYesNo() != 1) {
            Say(80 + Tier());
            return;
        }
        Say(51 + Tier());
    }
}

FacilityStep TradingHouseGreeting() {
    theMessageWindow.SetPersonSlot(0, FOREIGN_MERCHANT);
    ShowMessage(FOREIGN_MERCHANT, Tier());
    return FACILITY_STAY;
}

FacilityStep TradingHouseMenu(uint32_t) {
    static const char* const kRows[] = {"购买物品", "卖出物品", "鉴定南蛮物品"};
    visit = {};
    // The menu comes back after each activity. Backing out leaves endVisit false and the player in
    // the facility; an offence gives FACILITY_END_AFTER_LEAVING instead.
    do {
        theMessageWindow.OpenDialogue();
        Say(4 + Tier());
        const int row = RunPlaceMenu(kRows, 3);
        visit.endVisit = false;
        if (row < 0) break;
        if (row == 0) Buy();
        if (row == 1) Sell();
        if (row == 2) AppraiseForeignGoods();
    } while (!visit.endVisit);
    theMessageWindow.Close();
    return visit.endVisit ? FACILITY_END_AFTER_LEAVING : FACILITY_STAY;
}

const FacilityDefinition kTradingHouse{FACILITY_TRADING_HOUSE, nullptr, &TradingHouseGreeting, &TradingHouseMenu};

}  // namespace

void SceneTradingHouse() { RunFacilityScene(kTradingHouse); }
