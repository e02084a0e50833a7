// What the rest of the game opens in the information screens. Every Show
// call takes no arguments and runs its window modally until the player
// closes it; each sets the help sub-context of its window while it runs and
// 5001 afterwards, except the special work (5041) and the subordinates
// (5040), whose sub-context stays.
#pragma once

#include <cstdint>

// Rice or horse market window over every province (the horse market's at
// (88, 32)); sub-context 5033.
void ShowRiceMarket();
void ShowHorseMarket();
// The carried-items window; 5034.
void ShowCarriedItems();
// The rumours window; 5035.
void ShowRumours();
// The special-work window; 5041, which stays.
void ShowSpecialWork();
// The mission progress window of the player's current order at (184, 128),
// or message 504 when he has none; 5036.
void ShowMissionProgress();
// The power map; 5037.
void ShowPowerMap();
// The daimyo information window; 5038.
void ShowDaimyoInfo();
// The person list and detail windows; 5031.
void ShowPersonInfo();
// The faction window; 5032.
void ShowFactionInfo();
// The subordinates window; 5040, which stays.
void ShowSubordinateInfo();
// A menu of castle lists run until cancelled; 5039.
void CastleInfoMenu();
// A menu of power information windows run until cancelled.
void PowerMenu();
// A menu leading to the rice and horse market windows, run until cancelled.
void MarketMenu();
