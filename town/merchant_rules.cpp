/*
 * Works out what the merchant sells, what pleas do to his prices and what a purchase teaches. The
 * functions keep no state: they read the item and player records and return a value, so the same
 * inputs and records give the same answer. An item must pass the general exclusions, the town's
 * assortment and the player's own standing before it is offered.
 */
#include "town/merchant_rules.h"

#include <algorithm>

#include "town/trade_rules.h"
#include "world/item.h"
#include "world/officer.h"
#include "world/person.h"

namespace {

constexpr uint32_t kPlayer = 0;
constexpr uint32_t kNobody = 255;
constexpr uint32_t kNoSkill = 255;
// An ordinary item is no longer offered once the player holds this many.
constexpr uint32_t kMostHeld = 99;

constexpr uint32_t kPurchaseTenths[] = {9, 8, 7};
constexpr uint32_t kSaleTenths[] = {11, 12, 13};

// Gains by grade group (up to 3, 4-5, 6, 7).
constexpr uint32_t kArmsArtGain[] = {1, 3, 7, 15};
constexpr uint32_t kWarBookGain[] = {1, 2, 4, 8};
constexpr uint32_t kOtherBookGain[] = {0, 1, 3, 3};

uint32_t GradeGroup(uint32_t grade) { return grade <= 3 ? 0 : grade <= 5 ? 1 : grade == 6 ? 2 : 3; }

// Maps pleas 1 to 3 to table indexes 0 to 2; higher counts stay on the last step.
uint32_t PleaStep(uint32_t plea) { return std::clamp(plea, 1u, 3u) - 1; }

// The class sold in every grade: an ordinary merchant's by the town (arms,
// art, books), a great merchant's by the month (books, arms, art).
uint32_t FeaturedClass(uint32_t town, uint32_t month) {
    constexpr uint32_t ordinary[] = {ITEM_ARMS, ITEM_ART, ITEM_BOOK};
    constexpr uint32_t great[] = {ITEM_BOOK, ITEM_ARMS, ITEM_ART};
    // The two houses are two steps apart in a cycle of three, so they never feature the same class
    // in one month: in month 1 the west has art and the east arms.
    if (town == MERCHANT_TOWN_WEST) return great[(month + 1) % 3];
    if (town == MERCHANT_TOWN_EAST) return great[(month + 3) % 3];
    return ordinary[town % 3];
}

// Grades up to 2 are sold everywhere. Above that only treasures and the featured class remain, and
// an ordinary merchant stops at grade 6.
bool InAssortment(uint32_t item, uint32_t town, uint32_t month) {
    const uint32_t grade = ItemGetWorth(item);
    const uint32_t cls = ItemGetClass(item);
    if (grade <= 2) return true;
    const bool great = town == MERCHANT_TOWN_WEST || town == MERCHANT_TOWN_EAST;
    if (!great) return grade <= 6 && (cls == ITEM_TREASURE || cls == FeaturedClass(town, month));
    // The two houses share out grade 7 by item number, even in the west and odd in the east.
    if (grade == 7 && item % 2 != (town == MERCHANT_TOWN_WEST ? 0u : 1u)) return false;
    return cls == ITEM_TREASURE || cls == FeaturedClass(town, month);
}

bool PlayerMayBuy(uint32_t item) {
    const uint32_t grade = ItemGetWorth(item);
    uint32_t skill = kNoSkill;
    switch (ItemGetKind(item)) {
    case KIND_WAR_BOOK:
        skill = SKILL_TACTICS;
        break;
    case KIND_HISTORY_BOOK:
        skill = SKILL_SCHEMING;
        break;
    case KIND_BOOK:
        skill = SKILL_ETIQUETTE;
        break;
    default:
        break;
    }
    if (skill != kNoSkill) {
        // Books go by their own skill: grade 7 needs level 2, grades 5 and 6 need level 1, lower
        // ones none.
        const uint32_t needed = grade > 6 ? 2 : grade > 4 ? 1 : 0;
        return OfficerGetSkill(kPlayer, skill) >= needed;
    }
    // Other goods go by skill and rank together: arithmetic 1 with rank 2 reaches grade 5.
    return OfficerGetArithmeticSkill(kPlayer) + PersonGetRank(kPlayer) + 2 >= grade;
}

}  // namespace

bool MerchantOffers(uint32_t item, uint32_t town, uint32_t month) {
    if (!ItemIsAppraised(item)) return false;
    const uint32_t cls = ItemGetClass(item);
    if (cls == ITEM_FOREIGN || cls == ITEM_DRINK || cls == ITEM_MEDICINE) return false;
    const uint32_t kind = ItemGetKind(item);
    if (kind == KIND_HORSE || kind == KIND_TEA_UTENSIL) return false;
    // A treasure must be without an owner; other goods are limited only by how many the player
    // has.
    if (IsTreasureItem(item) ? ItemGetOwner(item) != kNobody : PlayerItemCount(item) >= kMostHeld) return false;
    return InAssortment(item, town, month) && PlayerMayBuy(item);
}

uint32_t MerchantPleaPrice(bool purchase, uint32_t plea, uint32_t full) {
    if (plea == 0) return full;
    const uint32_t step = PleaStep(plea);
    // Multiplies before dividing, so only the final result is rounded down: 55 after one plea is
    // 49.
    return full * (purchase ? kPurchaseTenths[step] : kSaleTenths[step]) / 10;
}

MerchantLearning MerchantPurchaseLearning(uint32_t item) {
    const uint32_t group = GradeGroup(ItemGetWorth(item));
    switch (ItemGetClass(item)) {
    case ITEM_ARMS:
        return {{SKILL_ARITHMETIC, kNoSkill}, kArmsArtGain[group]};
    case ITEM_ART:
        return {{SKILL_TEA_CEREMONY, kNoSkill}, kArmsArtGain[group]};
    case ITEM_BOOK: {
        const uint32_t kind = ItemGetKind(item);
        if (kind == KIND_WAR_BOOK || kind == KIND_HISTORY_BOOK)
            return {{SKILL_TACTICS, SKILL_SCHEMING}, kWarBookGain[group]};
        return {{SKILL_ETIQUETTE, SKILL_ELOQUENCE}, kOtherBookGain[group]};
    }
    default:
        return {{kNoSkill, kNoSkill}, 0};
    }
}

namespace {

int32_t WeaponOffer(bool gun, uint32_t plea, int32_t intimacy, int32_t commerce) {
    if (gun) {
        constexpr int32_t base[] = {55, 50, 45, 40};
        return plea == 0 ? base[0] - intimacy / 10 : base[std::min(plea, 3u)] - (intimacy + 1) / 10;
    }
    // A cannon's early offers fall with intimacy, the later ones with the town's commerce.
    if (plea == 0) return 850 - intimacy;
    if (plea == 1) return 800 - intimacy;
    return (plea == 2 ? 750 : 700) - commerce;
}

}  // namespace

uint32_t MerchantWeaponPleaPrice(bool gun, uint32_t plea, uint32_t intimacy, uint32_t commerce) {
    // A granted plea never raises the price: each offer is at most the one before.
    int32_t price = WeaponOffer(gun, 0, int32_t(intimacy), int32_t(commerce));
    // With intimacy 80 and commerce 20 the second cannon plea would give 730 after a first of 720;
    // the minimum keeps 720.
    for (uint32_t k = 1; k <= std::min(plea, 3u); ++k)
        price = std::min(price, WeaponOffer(gun, k, int32_t(intimacy), int32_t(commerce)));
    return uint32_t(std::max(price, 1));
}
