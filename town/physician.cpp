/*
 * Runs the physician's scene: a two-row menu leads to a cure or to a loop of medicine purchases,
 * and comes back until the player cancels or is cured. The cure path works out a fee, settles it
 * against the purse and then clears the illness; the purchase path lists the stock, checks the
 * price and hands the medicine over. The politeness level picks the wording as an offset into runs
 * of message numbers.
 */
#include "town/physician.h"

#include <algorithm>
#include <iterator>

#include "engine/palette.h"
#include "shell/message_window.h"
#include "shell/number_entry.h"
#include "shell/place_redraw.h"
#include "shell/work_buffers.h"
#include "town/facility_helpers.h"
#include "town/haggling.h"
#include "town/items.h"
#include "town/place_menu.h"
#include "world/game_state.h"
#include "world/item.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/queries.h"

const FacilityDefinition kPhysician{SCENE_PHYSICIAN, nullptr, &SayPoliteGreeting, &PhysicianMenu};

void ScenePhysician() { RunFacilityScene(kPhysician); }

namespace {

// Indexed by rank together with kBaseFee. CureFee takes its bound from kBaseFee alone, so both
// tables need the same length, and no divisor may be 0.
constexpr uint32_t kDivisor[] = {10, 10, 8, 6, 5, 4, 3, 2, 1};
constexpr uint32_t kBaseFee[] = {10, 20, 35, 55, 80, 110, 145, 185, 0};
constexpr uint32_t kFullHealth = 200;
constexpr uint32_t kCuredHealth = 50;
constexpr uint32_t kHeldCeiling = 99;
constexpr uint32_t kUniqueWorth = 5;

void Say(uint32_t id) { theMessageWindow.Say(id); }
uint32_t P() { return PolitenessLevel(); }

bool Ask() { return AskPlaceYesNo() == 1; }

// The physician shakes his head at a refused fee.
void SayRefused() {
    Say(50 + 2 * P());
    Say(51 + 2 * P());
}

// The fee must be settled before this call. Illness and health change while the screen is dark,
// and the frame is redrawn before the fade in. Health is only ever raised: 30 becomes 50, 120
// stays 120.
void Cure() {
    const uint32_t p = P();
    Say(46 + p);
    theMessageWindow.Close();
    const platform::WindowHandle window = platform::GetMainWindow();
    PaletteFadeOut(window);
    PersonSetIll(0, 0);
    if (PlayerStateGetHealth() < kCuredHealth) PlayerStateSetHealth(kCuredHealth);
    RedrawFacilityFrame();
    PaletteFadeIn(window);
    theMessageWindow.OpenDialogue();
    Say(4 + p);
    Say(8);
    Say(9 + p);
    theMessageWindow.Close();
}

uint32_t IsMedicineToSell(uint32_t item) {
    return ItemGetClass(item) == ITEM_MEDICINE && ItemGetCount(item) < kHeldCeiling ? 1 : 0;
}

// One purchase; true when one was made and the next pass begins.
bool BuyOneMedicine(bool first) {
    const uint32_t p = P();
    uint16_t* list = ScratchIdBuffer();
    const uint32_t count = QueryAllItems(0, &IsMedicineToSell, list);
    if (count == 0) {
        // An empty list draws words only on the first pass; after a purchase the loop ends
        // silently.
        if (first) {
            Say(58 + p);
            Say(62);
        }
        return false;
    }
    const uint32_t purse = PlayerStateGetMoney();
    const bool affordable = std::any_of(list, list + count, [&](uint16_t m) { return ItemGetPrice(m) <= purse; });
    Say(63 + p);
    SetPriceWarning(true);
    const int32_t picked = ItemPicker(count, list, ITEM_LIST_SELLING);
    SetPriceWarning(false);
    // With nothing affordable the list is still shown, but the pick is ignored and buying ends. A
    // single item that is too dear returns true below, so the list opens again.
    if (!affordable) {
        Say(67);
        Say(68 + p);
        return false;
    }
    if (picked < 0) return false;
    const uint32_t m = list[picked];
    const uint32_t c = ItemGetPrice(m);
    if (purse < c) {
        Say(72 + p);
        Say(76);
        return true;
    }
    Say(77 + p);
    const int n =
        AskNumber(-1, -1, "几个？", "个", 1, int32_t(MedicineCountLimit(m, purse)), 1, platform::GetMainWindow());
    if (n < 1) return false;
    SetMoneyTextSlot(c * uint32_t(n), 0);
    Say(81 + p);
    if (!Ask()) return false;
    Say(85 + p);
    PlayerStateSubMoney(c * uint32_t(n));
    RedrawFacilityStatusBar();
    ItemTransfer(m, 0, uint32_t(n));
    return true;
}

}  // namespace

// Rank 2 with health 125 pays 35 + 75 / 8 = 44, rounded down. Capping health at 200 keeps the
// subtraction from wrapping.
uint32_t CureFee(uint32_t rank, uint32_t health) {
    const uint32_t r = std::min<uint32_t>(rank, std::size(kBaseFee) - 1);
    return kBaseFee[r] + (kFullHealth - std::min(health, kFullHealth)) / kDivisor[r];
}

// A worth of 5 or more gives 1 without looking at the purse, so the caller must check the price
// first, as BuyOneMedicine does.
uint32_t MedicineCountLimit(uint32_t item, uint32_t purse) {
    if (ItemGetWorth(item) >= kUniqueWorth) return 1;
    return PurchaseCountLimit(purse, ItemGetPrice(item), ItemGetCount(item));
}

bool OfferCure() {
    const uint32_t p = P();
    if (!PersonIsIll(0)) {
        Say(13 + p);
        Say(17);
        Say(18 + 2 * p);
        Say(19 + 2 * p);
        return false;
    }
    const uint32_t fee = CureFee(PersonGetRank(0), PlayerStateGetHealth());
    SetMoneyTextSlot(fee, 0);
    Say(27 + p);
    const uint32_t purse = PlayerStateGetMoney();
    if (purse == 0) {
        Say(31 + p);
        Say(42 + p);
        Cure();
        return true;
    }
    // Too little money costs the whole purse: 12 units against a fee of 44 still buy the cure. The
    // empty purse was handled above, cured without a question.
    if (purse < fee) {
        static constexpr uint32_t kOffer[4][2] = {{35, 36}, {37, 36}, {39, 38}, {40, 38}};
        Say(kOffer[p][0]);
        Say(kOffer[p][1]);
        if (!Ask()) {
            SayRefused();
            return false;
        }
        Say(42 + p);
        PlayerStateSetMoney(0);
        RedrawFacilityStatusBar();
        Cure();
        return true;
    }
    Say(p < 2 ? 36 : 38);
    if (!Ask()) {
        SayRefused();
        return false;
    }
    PlayerStateSubMoney(fee);
    RedrawFacilityStatusBar();
    Cure();
    return true;
}

void BuyMedicine() {
    for (bool first = true; BuyOneMedicine(first); first = false) {}
}

FacilityStep PhysicianMenu(uint32_t) {
    theMessageWindow.SetPersonSlot(0, PHYSICIAN);
    static const char* const kRows[] = {"治病", "买药"};
    for (;;) {
        theMessageWindow.OpenDialogue();
        Say(98 + P());
        const int row = RunPlaceMenu(kRows, 2);
        if (row < 0) break;
        if (row == 0) {
            // Cure has already closed the window, so this exit skips Close; a refused cure goes
            // back to the menu.
            if (OfferCure()) return FACILITY_STAY;
        } else {
            BuyMedicine();
        }
    }
    theMessageWindow.Close();
    return FACILITY_STAY;
}
