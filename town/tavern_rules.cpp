/*
 * Makes the tavern's decisions: trait wording, the odds of passing out, the local sake and the
 * bottle limit. Apart from the draws taken from Random nothing is changed here; the scene applies
 * the results.
 */
#include "town/tavern_rules.h"

#include <algorithm>

#include "engine/random.h"
#include "world/clan.h"
#include "world/item.h"

namespace {

constexpr uint32_t kOrdinarySake = 184;
constexpr uint32_t kMostBottles = 99;
constexpr uint32_t kMaxHealth = 200;
constexpr uint32_t kHighCommerce = 90;

const char* const kTraitTexts[6][4] = {
    {"不喝酒的人", "喜欢喝酒的人", "非常喜欢喝酒的人", ""},
    {"急性子的人", "性子不特别急的人", "稳重的人", ""},
    {"有时候小心眼的人", "不会轻易屈服于威胁的人", "豪爽的人", ""},
    {"有点不合常理，不讲理的人", "不会轻易背叛的人", "正义之士", "不受拉拢的人"},
    {"贪婪的人", "虽不贪婪，却并非一点欲望没有的人", "无欲的人", ""},
    {"现实主义者", "现实和理想平衡的人", "理想主义者", ""},
};

}  // namespace

const char* TavernTraitText(uint32_t trait, uint32_t value) {
    return trait < 6 && value < 4 ? kTraitTexts[trait][value] : "";
}

// Health is capped at 200 first so the unsigned subtraction cannot wrap. At 200 the first draw can
// only be 0, so this cup never makes him drunk; at 100 the draws run over 101 and 100 values and
// the odds are nearly even.
bool FirstCupMakesDrunk(uint32_t health) {
    health = std::min(health, kMaxHealth);
    const uint32_t r1 = Random(kMaxHealth + 1 - health);
    const uint32_t r2 = Random(health);
    return r2 < r1;
}

bool SecondCupMakesDrunk(uint32_t health, uint32_t purse) {
    health = std::min(health, kMaxHealth);
    const uint32_t r1 = Random(250 - health);
    const uint32_t r2 = Random(health);
    return r2 < r1 || purse < ItemGetPrice(kOrdinarySake);
}

uint32_t SoldierFirstStage(uint32_t sentiment) {
    if (sentiment <= 1) return 0;
    if (sentiment <= 3) return 1;
    return 2;
}

bool SoldierRoundPassesOut(uint32_t stage, uint32_t health, uint32_t sentiment) {
    health = std::min(health, kMaxHealth);
    // A sentiment of 7 read from a saved relation counts as the friendliest.
    const uint32_t s = std::min<uint32_t>(sentiment, SENTIMENT_ALLIED);
    const uint32_t draw = Random(kMaxHealth + 1 - health);
    if (stage == 0) return draw > health / 8;
    // The cap at 6 keeps the divisor at 2 or more. With health 160 and sentiment 4, stage 2 passes
    // out when draw + 20 > 160 / 4, that is on a draw of 21 to 40.
    return draw + (stage == 1 ? 10 : 20) > health / (8 - s);
}

uint32_t LocalSake(uint32_t province, uint32_t commerce) {
    switch (province) {
    case 19:
        return 185;
    case 26:
        return 187;
    case 29:
        return 188;
    case 57:
        return 186;
    default:
        return commerce >= kHighCommerce ? 189 : ITEM_COUNT;
    }
}

uint32_t SakeCountLimit(uint32_t purse, uint32_t price, uint32_t held) {
    const uint32_t room = held < kMostBottles ? kMostBottles - held : 0;
    // Free sake is limited by the room left alone.
    return price == 0 ? room : std::min(purse / price, room);
}
