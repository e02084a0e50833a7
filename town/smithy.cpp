#include "town/smithy.h"

#include "world/clan.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"

namespace {

constexpr uint32_t kPlayer = 0;
constexpr uint32_t kLeastCommerce = 100;

}  // namespace

SmithRefusal SmithSaleRefusal(uint32_t holding) {
    if (HoldingGetCommerce(holding) < kLeastCommerce) return SMITH_LOW_COMMERCE;
    const uint32_t clan = OfficerGetClan(kPlayer);
    const uint32_t owner = HoldingGetOwnerClan(holding);
    const uint32_t sentiment = owner == CLAN_NONE ? 2 : ClanGetSentiment(owner, clan);
    if (owner != clan && sentiment <= 1) return SMITH_HOSTILE_OWNER;
    if (PlayerStateIsHoldingWorked(holding)) return SMITH_WORKED;
    return SMITH_SELLS;
}

uint32_t SmithOf(uint32_t town) { return town == MASTER_SMITH_TOWN ? MASTER_SMITH : TOWN_SMITH; }

uint32_t SmithUnitPrice(uint32_t isGun, uint32_t commerce, uint32_t plea, bool master, uint32_t intimacy) {
    if (plea > 3) plea = 3;
    const uint32_t price = isGun ? 50 - 5 * plea - commerce / 10 : 750 - 50 * plea - commerce;
    return master ? price * (100 - intimacy / 2) / 100 : price;
}

uint32_t SmithMostAtOnce(uint32_t isGun, uint32_t commerce, bool master) {
    if (isGun) return master ? commerce / 2 : commerce / 6;
    return master ? commerce / 20 + 1 : commerce / 50 + 1;
}

uint32_t SmithWeaponPrice(uint32_t isGun, uint32_t holding, bool master) {
    if (SmithSaleRefusal(holding) != SMITH_SELLS) return SMITH_NO_PRICE;
    const uint32_t intimacy = master && holding == MASTER_SMITH_TOWN ? PersonGetIntimacy(MASTER_SMITH) : 0;
    return SmithUnitPrice(isGun, HoldingGetCommerce(holding), 0, master, intimacy);
}
