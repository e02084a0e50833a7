/*
 * Runs the rice dealer: a greeting, then a menu that loops while its services return true. A sale
 * or purchase checks whether trading is allowed, computes the first offer, haggles step by step,
 * and hands the result to Settle, which alone changes the order's rice and money, the province's
 * supply and the traded mark. The order's money is mission value 0 and its rice mission value 1; a
 * deal empties one and fills the other. The current offer travels in gOffer, which must be set
 * before Settle runs.
 */
#include "town/rice_shop.h"

#include <algorithm>

#include "engine/helpers.h"
#include "engine/palette.h"
#include "engine/random.h"
#include "info/info_services.h"
#include "shell/main_window.h"
#include "shell/message_window.h"
#include "shell/place_redraw.h"
#include "shell/selection_menu.h"
#include "shell/sound.h"
#include "town/facility_helpers.h"
#include "town/place_menu.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/mission_kinds.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/province.h"

const FacilityDefinition kRiceShop{SCENE_RICE_SHOP, nullptr, &RiceShopGreeting, &RiceShopMenu};

void SceneRiceShop() { RunFacilityScene(kRiceShop); }

namespace {

constexpr uint32_t kHelpContext = 5007;
constexpr uint32_t kTechniqueValue = 102;
constexpr uint32_t kTechniqueEffect = 13;
constexpr uint32_t kFullIntel = 3;
constexpr uint32_t kSupplyCeiling = 250;
constexpr uint32_t kProgressCeiling = 97;
constexpr uint32_t kMaxSteps = 4;

// Lines of section 1.
enum : uint32_t {
    kSellIntro = 4,
    kTradedToday = 5,
    kSellOffer = 7,
    kSellFurther = 22,
    kSold = 27,
    kSellOrderFull = 28,
    kSellDeclined = 29,
    kBrokenOff = 30,
    kBuyIntro = 31,
    kBuyOffer = 32,
    kBought = 44,
    kBuyOrderFull = 45,
    kBuyDeclined = 46,
    kSurveyed = 47,
    kSurveyOrderLine = 48,
    kOrderDone = 50,
    kSellOverLimit = 51,
    kBuyOverLimit = 52,
    kMenuPrompt = 53,
    kFirstOffer = 54,
    kPoorMarket = 55,
    kTechniqueLine = 56,
    kTechniqueNarration = 58,
};

// One line per haggling step; both tables must cover the kMaxSteps rounds of HaggleRicePrice.
constexpr uint32_t kSellingSteps[kMaxSteps] = {kFirstOffer, 21, 23, 20};
constexpr uint32_t kBuyingSteps[kMaxSteps] = {kFirstOffer, 42, 42, 39};

constexpr int kDealMenuX = 264;
constexpr int kDealMenuY = 192;

// Offer per 100 rice last computed by a trade or haggle. Settle takes the deal's price from here,
// not from an argument.
uint32_t gOffer = 0;

// Negative stored values count as 0, since the cast would otherwise turn them into huge amounts.
uint32_t Value(uint32_t i) { return uint32_t(std::max(PlayerStateGetMissionValue(i), 0)); }
uint32_t OrderKind() { return OfficerGetMissionKind(0); }
bool OnRiceOrder() { return OrderKind() == MISSION_BUY_RICE || OrderKind() == MISSION_SELL_RICE; }
uint32_t Arithmetic() { return OfficerGetArithmeticSkillEffective(0); }

void Say(uint32_t id) { theMessageWindow.Say(id); }

// Compares q with the mission result, where Settle stores the offer of the last deal; before a
// first deal that is 0 and nothing is said.
void SayComment(bool selling, uint32_t q) {
    const uint32_t comment = RiceAppraisalComment(selling, Arithmetic(), q, OfficerGetMissionResult(0));
    if (comment != RICE_NO_COMMENT) Say(comment);
}

int Menu(int x, int y, int count, const char* const* rows) {
    return RunSelectionMenu(x, y, count, rows, nullptr, nullptr, 1, platform::GetMainWindow(), 0, count + 1);
}

// "成交" or walk away.
uint32_t DealOrDecline() {
    static const char* const kRows[] = {"成交"};
    return Menu(kDealMenuX, kDealMenuY, 1, kRows) == 0 ? RICE_DEAL : RICE_DECLINED;
}

// The money a sale brings or the rice a purchase buys at offer q.
uint32_t DealAmount(bool selling, uint32_t q) { return selling ? MulDiv(Value(1), q, 100) : MulDiv(Value(0), 100, q); }

// Adds one point per deal and stops once progress has reached 97.
void GainArithmeticProgress() {
    if (PlayerStateGetSkillProgress(SKILL_ARITHMETIC) < kProgressCeiling)
        PlayerStateAddSkillProgress(SKILL_ARITHMETIC, 1);
}

// The end of a trade once the haggle has a result; true while the menu
// goes on.
bool Settle(uint32_t d, bool selling, uint32_t r) {
    if (r == RICE_NO_DEAL) {
        Say(kPoorMarket);
        return true;
    }
    // Too large an amount does not end the trade: the player hears the limit line and may still
    // accept the offer, with the amount cut to RICE_VALUE_CEILING below.
    if (r == RICE_OVER_LIMIT) {
        Say(selling ? kSellOverLimit : kBuyOverLimit);
        r = RICE_OFFERED;
    }
    if (r == RICE_OFFERED) r = DealOrDecline();
    const uint32_t q = gOffer;
    switch (r) {
    case RICE_DEAL: {
        Say(selling ? kSold : kBought);
        theMessageWindow.Close();
        GainArithmeticProgress();
        // Computed before the mission values are overwritten, because DealAmount reads them.
        const uint32_t amount = std::min(DealAmount(selling, q), RICE_VALUE_CEILING);
        if (selling) {
            // Each started thousand of rice adds one unit of supply, so 2500 adds 3, up to
            // kSupplyCeiling. Value(1) must be read here, before it is zeroed.
            ProvinceSetRiceSupply(d, std::min(ProvinceGetRiceSupply(d) + (Value(1) + 999) / 1000, kSupplyCeiling));
            PlayerStateSetMissionValue(0, int32_t(amount));
            PlayerStateSetMissionValue(1, 0);
        } else {
            // Supply falls by one for each started thousand of money spent, not of rice received.
            const uint32_t fall = (Value(0) + 999) / 1000;
            const uint32_t supply = ProvinceGetRiceSupply(d);
            // Supply is unsigned, so a fall larger than what is left goes to 0 instead of
            // wrapping.
            ProvinceSetRiceSupply(d, supply > fall ? supply - fall : 0);
            PlayerStateSetMissionValue(1, int32_t(amount));
            PlayerStateSetMissionValue(0, 0);
        }
        RedrawFacilityFrame();
        PaletteShow(platform::GetMainWindow());
        // Kept as the yardstick for SayComment at the next trade.
        OfficerSetMissionResult(0, q);
        theMessageWindow.OpenDialogue();
        // These read the values just written, so the line comes only when the deal reached the
        // ceiling and was the kind the order asks for.
        if (selling && OrderKind() == MISSION_SELL_RICE && Value(0) == RICE_VALUE_CEILING) Say(kSellOrderFull);
        if (!selling && OrderKind() == MISSION_BUY_RICE && Value(1) == RICE_VALUE_CEILING) Say(kBuyOrderFull);
        ProvinceSetRiceTraded(d, 1);
        return true;
    }
    // Declining leaves the province unmarked, so the player may try again the same day.
    case RICE_DECLINED:
        Say(selling ? kSellDeclined : kBuyDeclined);
        return true;
    // A failed haggle uses up the day's trade like a deal does, and false closes the dealer's
    // menu.
    default:
        Say(kBrokenOff);
        ProvinceSetRiceTraded(d, 1);
        return false;
    }
}

// The checks before a trade: traded today, or the order already holds the
// most it can. True when the trade may go on.
bool MayTrade(uint32_t d, uint32_t fullKind, uint32_t fullValue) {
    if (ProvinceIsRiceTraded(d)) {
        Say(kTradedToday);
        return false;
    }
    // fullValue is the slot this trade fills: money for selling, rice for buying. Only an order of
    // the matching kind counts as done, from 100000 up.
    if (OrderKind() == fullKind && Value(fullValue) > RICE_DEAL_LIMIT) {
        Say(kOrderDone);
        return false;
    }
    return true;
}

}  // namespace

// Rounds down: price 50 at step 2 gives 50 * 76 / 100 = 38. A price of 1 gives 0, which callers
// treat as no deal.
uint32_t RiceSellingOffer(uint32_t price, uint32_t step) { return price * (70 + 3 * step) / 100; }
// Each step is 3 per cent cheaper, rounded down: price 50 at step 1 gives 48.
uint32_t RiceBuyingOffer(uint32_t price, uint32_t step) { return price * (100 - 3 * step) / 100; }

// Level 2 has 80 per cent at step 0 and 70 at step 1. The sum stays positive for the steps
// allowed; a step above level + 6 would wrap.
uint32_t RiceHaggleChance(uint32_t level, uint32_t step) { return 10 * level + 60 - 10 * step; }

// Higher levels tell finer grades apart. The tests run from the best offer for the player to the
// worst, so their order matters: high is good when selling, low when buying.
uint32_t RiceAppraisalComment(bool selling, uint32_t level, uint32_t q, uint32_t b) {
    if (level == 0 || b == 0) return RICE_NO_COMMENT;
    if (selling) {
        switch (level) {
        case 1:
            return q > b ? 8 : 9;
        case 2:
            return 2 * q > 3 * b ? 10 : q > b ? 11 : q == b ? 12 : 13;
        default:
            // Ratios are cross-multiplied to avoid fractions. With b = 30 and q = 38, 76 > 90
            // fails but 190 > 180 holds, giving 16.
            return q > 2 * b ? 14 : 2 * q > 3 * b ? 15 : 5 * q > 6 * b ? 16 : q > b ? 17 : q == b ? 18 : 19;
        }
    }
    switch (level) {
    case 1:
        return q >= b ? 9 : 8;
    case 2:
        return q < 7 * b / 10 ? 33 : q < b ? 34 : q == b ? 9 : 13;
    default:
        return q < 4 * b / 10 ? 35 : q < 6 * b / 10 ? 36 : q < 8 * b / 10 ? 37 : q < b ? 38 : q == b ? 18 : 19;
    }
}

uint32_t RiceCurrentOffer() { return gOffer; }

// Arithmetic level sets how many times the player can haggle: level 0 hears one offer, level 2 can
// reach steps 1 and 2. Each success moves to the next, better offer; a failure breaks off the
// trade.
uint32_t HaggleRicePrice(uint32_t d, bool selling) {
    const uint32_t level = Arithmetic();
    const uint32_t price = ProvinceGetRicePrice(d);
    for (uint32_t i = 0; i < kMaxSteps; ++i) {
        const uint32_t q = selling ? RiceSellingOffer(price, i) : RiceBuyingOffer(price, i);
        // Nothing per 100 rice: no deal to be had at any amount.
        if (q == 0) return RICE_NO_DEAL;
        // Stored before the limit test, so that Settle uses this offer even when the haggle stops
        // here.
        gOffer = q;
        const uint32_t amount = DealAmount(selling, q);
        // A better offer raises the amount in both directions, so a trade within the limit at step
        // 0 can pass it at a later step.
        if (amount > RICE_DEAL_LIMIT) return RICE_OVER_LIMIT;
        theMessageWindow.SetNumberSlot(0, int32_t(amount));
        Say(selling ? kSellingSteps[i] : kBuyingSteps[i]);
        if (i > 0) {
            SayComment(selling, q);
            Say(kSellFurther);
        }
        // At the player's level no further haggling is offered, just the deal or leaving.
        if (i == level) return DealOrDecline();
        static const char* const kRows[] = {"杀价", "成交"};
        const int row = Menu(kDealMenuX, kDealMenuY, 2, kRows);
        if (row < 0) return RICE_DECLINED;
        if (row == 1) return RICE_DEAL;
        // Row 0 lands here. The chance is rolled for the current step, and success lets the loop
        // go on.
        if (!RandomChance(RiceHaggleChance(level, i))) return RICE_BROKEN_OFF;
    }
    // Reached when the haggle at the last step succeeds, which takes a level above 3. Settle then
    // asks once more for the deal.
    return RICE_OFFERED;
}

bool SurveyRiceMarket(uint32_t d) {
    theMessageWindow.SetNumberSlot(0, int32_t(ProvinceGetRicePrice(d)));
    Say(kSurveyed);
    // Read before the next line overwrites it; otherwise it would be 3 and the order's line could
    // not appear. It is said just when the target province had no price intel yet.
    const uint32_t before = ProvinceGetRicePriceIntel(d);
    ProvinceSetRicePriceIntel(d, kFullIntel);
    ShowRiceMarket();
    SetHelpContext(kHelpContext);
    if (OrderKind() == MISSION_SURVEY_RICE && OfficerGetMissionTarget(0) == d && before == 0) Say(kSurveyOrderLine);
    return true;
}

bool SellArmyRice(uint32_t d) {
    Say(kSellIntro);
    if (!MayTrade(d, MISSION_SELL_RICE, 0)) return true;
    ProvinceSetRicePriceIntel(d, kFullIntel);
    const uint32_t q = RiceSellingOffer(ProvinceGetRicePrice(d), 0);
    // Set here as well as in the haggle, because Settle also runs when the haggle is skipped.
    gOffer = q;
    if (q == 0) return Settle(d, true, RICE_NO_DEAL);
    const uint32_t m = DealAmount(true, q);
    // Stands if the first offer already reaches the ceiling; Settle then goes straight to the
    // limit line and the deal prompt.
    uint32_t r = RICE_OVER_LIMIT;
    if (m < RICE_VALUE_CEILING) {
        theMessageWindow.SetNumberSlot(0, int32_t(Value(1)));
        theMessageWindow.SetNumberSlot(1, int32_t(m));
        theMessageWindow.SetNumberSlot(2, int32_t(q));
        Say(kSellOffer);
        SayComment(true, q);
        r = HaggleRicePrice(d, true);
    }
    return Settle(d, true, r);
}

bool BuyArmyRice(uint32_t d) {
    Say(kBuyIntro);
    if (ProvinceGetRiceSupply(d) == 0) Say(kPoorMarket);
    if (!MayTrade(d, MISSION_BUY_RICE, 1)) return true;
    ProvinceSetRicePriceIntel(d, kFullIntel);
    const uint32_t q = RiceBuyingOffer(ProvinceGetRicePrice(d), 0);
    gOffer = q;
    // Must precede DealAmount, which divides by q when buying.
    if (q == 0) return Settle(d, false, RICE_NO_DEAL);
    const uint32_t n = DealAmount(false, q);
    uint32_t r = RICE_OVER_LIMIT;
    if (n <= RICE_DEAL_LIMIT) {
        theMessageWindow.SetNumberSlot(0, int32_t(Value(0)));
        theMessageWindow.SetNumberSlot(1, int32_t(n));
        theMessageWindow.SetNumberSlot(2, int32_t(q));
        Say(kBuyOffer);
        SayComment(false, q);
        r = HaggleRicePrice(d, false);
    }
    return Settle(d, false, r);
}

FacilityStep RiceShopGreeting() {
    theMessageWindow.OpenDialogue();
    // The politeness level itself serves as the message id.
    Say(PolitenessLevel());
    const uint32_t rank = PersonGetRank(0);
    // The story value makes this a single event: it is set to 1 after the narration and blocks
    // later visits.
    if (rank >= 2 && rank <= 5 && OfficerGetDevelopmentSkill(0) > 1 && OfficerGetArithmeticSkill(0) != 0 &&
        GameStateGetStoryValue(kTechniqueValue) == 0) {
        Say(kTechniqueLine);
        theMessageWindow.OpenNarration();
        PlayEffect(kTechniqueEffect);
        Say(kTechniqueNarration);
        GameStateSetStoryValue(kTechniqueValue, 1);
    }
    theMessageWindow.Close();
    return FACILITY_STAY;
}

FacilityStep RiceShopMenu(uint32_t) {
    theMessageWindow.OpenDialogue();
    const uint32_t d = HoldingGetProvince(GameStateGetCurrentTown());
    for (bool again = true; again;) {
        Say(kMenuPrompt);
        const bool order = OnRiceOrder();
        // Rebuilt on each pass because a deal swaps money and rice: with money the order can buy,
        // without it sell.
        const char* rows[2] = {Value(0) != 0 ? "购买军粮" : "卖出军粮", "调查米市"};
        // Without a rice order the list starts at the second row, so row 0 then means the survey;
        // the test below therefore checks order as well as row.
        const int row = order ? RunPlaceMenu(rows, 2) : RunPlaceMenu(rows + 1, 1);
        if (row < 0) break;
        if (order && row == 0)
            again = Value(0) != 0 ? BuyArmyRice(d) : SellArmyRice(d);
        else
            again = SurveyRiceMarket(d);
    }
    theMessageWindow.Close();
    return FACILITY_STAY;
}
