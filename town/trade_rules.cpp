/*
 * Works out prices, intimacy gains and rank levels for the trading places. TradeFavour is the one
 * function that writes game data: it turns a deal into a value, looks up the gain and adds it to
 * the trader of the current scene. Divisions drop the fraction, so amounts are multiplied first.
 */
#include "town/trade_rules.h"

#include <algorithm>

#include "engine/random.h"
#include "town/items.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/item.h"
#include "world/officer.h"
#include "world/person.h"

namespace {

constexpr uint32_t kPlayer = 0;
constexpr uint32_t kTeaMaster = 236;

struct FavourStep {
    uint32_t from;
    uint32_t gain;
};
// Must stay in falling order, as the first step reached wins: 120 misses 400 and 200 and earns 15
// at 100.
constexpr FavourStep kFavourSteps[] = {{400, 35}, {200, 31}, {100, 15}, {50, 7}, {25, 3}, {10, 1}};

// Tenths of the full price after pleas 1-3.
constexpr uint32_t kTeaPurchasePlea[] = {9, 8, 7};
constexpr uint32_t kTeaSalePlea[] = {12, 15, 20};
constexpr uint32_t kFirstTreasureWorth = 5;
constexpr uint32_t kLeastOffendedIntimacy = 5;
constexpr uint32_t kOffenceLoss = 5;

}  // namespace

uint32_t TeaHouseRankLevel(uint32_t rank) {
    if (rank <= RANK_FOOT_CAPTAIN) return 0;
    if (rank <= RANK_SAMURAI_GENERAL) return 1;
    if (rank <= RANK_PROVINCE_LORD) return 2;
    return rank == RANK_DAIMYO ? 3 : 0;
}

bool ArithmeticLevelChance(uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3) {
    const uint32_t chances[] = {c0, c1, c2, c3};
    const uint32_t level = OfficerGetArithmeticSkillEffective(kPlayer);
    return RandomChance(chances[level < 3 ? level : 3]);
}

uint32_t TradeFavourGain(uint32_t value) {
    for (const FavourStep& step : kFavourSteps)
        if (value >= step.from) return step.gain;
    return Random(2);
}

// A sale ignores the haggled price: 3 items listed at 200 give 600 / 10 = 60, a gain of 7.
void TradeFavour(bool purchase, uint32_t item, uint32_t price, uint32_t count) {
    const uint32_t value = purchase ? price / 10 : ItemGetPrice(item) * count / 10;
    switch (GameStateGetScene()) {
    case SCENE_MERCHANT:
        AddMerchantIntimacy(TradeFavourGain(value));
        break;
    case SCENE_TEA_HOUSE:
        PersonAddIntimacy(kTeaMaster, TradeFavourGain(value));
        break;
    default:
        break;
    }
}

const char* ClanHeadFamilyName(uint32_t person) {
    const uint32_t clan = OfficerGetClan(person);
    if (clan >= CLAN_COUNT) return "";
    const uint32_t head = ClanGetHead(clan);
    return OfficerIdValid(head) ? PersonGetFamilyName(head) : "";
}

bool IsTreasureItem(uint32_t item) { return ItemGetWorth(item) >= kFirstTreasureWorth; }

uint32_t PlayerItemCount(uint32_t item) {
    if (IsTreasureItem(item)) return ItemGetOwner(item) == kPlayer ? 1 : 0;
    return ItemGetCount(item);
}

// Signed, because 3 - 5 would wrap to a huge unsigned number; as -2 it is lifted to 5.
uint32_t OffendedTeaMasterIntimacy(uint32_t intimacy) {
    const int32_t lowered = int32_t(intimacy) - int32_t(kOffenceLoss);
    return uint32_t(std::max(lowered, int32_t(kLeastOffendedIntimacy)));
}

// Pleas past the third keep its rate. A full price of 250 at plea 1 gives 225 for a purchase, 300
// for a sale.
uint32_t TeaHousePleaPrice(bool purchase, uint32_t plea, uint32_t full) {
    if (plea == 0) return full;
    const uint32_t step = plea < 3 ? plea - 1 : 2;
    const uint32_t tenths = purchase ? kTeaPurchasePlea[step] : kTeaSalePlea[step];
    return full * tenths / 10;
}

// Intimacy brings the price down from 250 percent at 0 to 151 percent at 99, where the cap holds
// it.
uint32_t TeaHouseBuyPrice(uint32_t item) {
    const uint32_t intimacy = std::min(PersonGetIntimacy(kTeaMaster), 99u);
    return ItemGetPrice(item) * (250 - intimacy) / 100;
}

uint32_t TeaHouseSellPrice(uint32_t item) { return ItemGetPrice(item) / 2; }
