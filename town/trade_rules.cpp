#include "town/trade_rules.h"

#include "engine/random.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/item.h"
#include "world/officer.h"
#include "world/person.h"

namespace {

constexpr uint32_t kPlayer = 0;
constexpr uint32_t kTeaMaster = 236;
// The great merchant houses and their merchants.
constexpr uint32_t kMerchantTownWest = 128;
constexpr uint32_t kMerchantTownEast = 185;
constexpr uint32_t kMerchantWest = 247;
constexpr uint32_t kMerchantEast = 248;

struct FavourStep {
    uint32_t from;
    uint32_t gain;
};
constexpr FavourStep kFavourSteps[] = {{400, 35}, {200, 31}, {100, 15}, {50, 7}, {25, 3}, {10, 1}};

uint32_t GreatMerchantHere() {
    switch (GameStateGetCurrentTown()) {
    case kMerchantTownWest:
        return kMerchantWest;
    case kMerchantTownEast:
        return kMerchantEast;
    default:
        return PERSON_NONE;
    }
}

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

void TradeFavour(bool purchase, uint32_t item, uint32_t price, uint32_t count) {
    const uint32_t value = purchase ? price / 10 : ItemGetPrice(item) * count / 10;
    uint32_t trader = PERSON_NONE;
    switch (GameStateGetScene()) {
    case SCENE_MERCHANT:
        trader = GreatMerchantHere();
        break;
    case SCENE_TEA_HOUSE:
        trader = kTeaMaster;
        break;
    default:
        break;
    }
    if (trader == PERSON_NONE) return;
    PersonAddIntimacy(trader, TradeFavourGain(value));
}

const char* ClanHeadFamilyName(uint32_t person) {
    const uint32_t clan = OfficerGetClan(person);
    if (clan >= CLAN_COUNT) return "";
    const uint32_t head = ClanGetHead(clan);
    return OfficerIdValid(head) ? PersonGetFamilyName(head) : "";
}
