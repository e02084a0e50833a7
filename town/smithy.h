// The smithy: the smith sells guns and cannons to a player sent to buy them
// and teaches musketry. The master smith of the gun-making town remembers
// the player, lowers his prices with intimacy and alone teaches the last
// level.
#pragma once

#include <cstdint>

constexpr uint32_t MASTER_SMITH_TOWN = 87;
constexpr uint32_t MASTER_SMITH = 246;
constexpr uint32_t TOWN_SMITH = 263;

// What the smith sells at a holding: guns (isGun 1) or cannons (0).
enum SmithRefusal : uint32_t {
    SMITH_SELLS = 0,
    SMITH_LOW_COMMERCE = 1,   // commerce below 100
    SMITH_HOSTILE_OWNER = 2,  // the owner clan resents the player's clan
    SMITH_WORKED = 3,         // the order was already worked here
};
SmithRefusal SmithSaleRefusal(uint32_t holding);

// The smith of a town.
uint32_t SmithOf(uint32_t town);

// Unit price after `plea` successful pleas (0-3): guns 50, 45, 40, 35 less a
// tenth of the commerce, cannons 750, 700, 650, 600 less the commerce; the
// master smith takes (100 - intimacy / 2) per cent of it.
uint32_t SmithUnitPrice(uint32_t isGun, uint32_t commerce, uint32_t plea, bool master, uint32_t intimacy);
// The most he sells at once.
uint32_t SmithMostAtOnce(uint32_t isGun, uint32_t commerce, bool master);

constexpr uint32_t SMITH_NO_PRICE = 0xFFFF;
// The first price a smith at `holding` asks, on that holding's commerce,
// owner and worked mark; the master smith's (`master`) with his intimacy
// discount only when the holding is his own town. SMITH_NO_PRICE when he
// would refuse.
uint32_t SmithWeaponPrice(uint32_t isGun, uint32_t holding, bool master);

void SceneSmithy();
