// The siege's actions once a menu, a unit's order or the siege AI chose
// them: the measures that raise a side's morale, the garrison's castle
// repairs and devices, and the besiegers' covert actions and night raid.
// Side 0 is the besiegers, side 1 the garrison; the keep units are the
// active units on the keep cell. The callers check the costs (the prices
// below) and the candidates; an action on a bad or inactive unit does
// nothing. Speech, narration and animations go through the presenter.
#pragma once

#include <cstdint>

// The prices of the morale measures, by the side's active soldiers now.
uint32_t SiegeRationsCost();
uint32_t SiegeFeastCost(uint32_t side);
uint32_t SiegeRewardsCost();
uint32_t SiegePrizeMoneyCost();

// The commander encourages the side; it may fail.
void SideRaiseMorale(uint32_t side);
// The garrison's rice, a side's funds, the besiegers' funds: every active
// unit of the side gains morale.
void DistributeRations();
void HoldFeast(uint32_t side);
void GiveRewards();
// Also moves the siege on.
void OfferPrizeMoney();

// A garrison unit mends the castle defence (up to its cap) for war funds.
void RepairCastle(uint32_t unit);
// A garrison unit prepares a device: falling rocks, the 潜回 watch, a trap.
void SiegeDeviceRocks(uint32_t unit);
void SiegeDeviceSneak(uint32_t unit);
void SiegeDeviceTrap(uint32_t unit);

// A besieger unit slips into the castle to spread a rumour or set a fire;
// the player's own unit chooses the kind or the target.
void SiegeRumour(uint32_t unit);
void SiegeSetFire(uint32_t unit);
// The count units of list strike the keep by night.
void SiegeNightRaid(uint32_t count, const uint32_t* units);
