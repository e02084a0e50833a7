// The screen-in and screen-out transitions of the "刷新" setting. A screen
// that opens runs a screen-out effect, draws itself with the palette black,
// then runs a screen-in effect, which shows the palette; a screen-out effect
// ends with the palette black. With the setting off, screen-in shows the
// palette and screen-out blacks it, at once.
//
// Effect numbers: 0 rows (facility window), 1 columns (town view),
// 2 mosaic (strategic map), 3 dissolve in and fade out (battle).
#pragma once

inline constexpr int kScreenEffectCount = 4;

void RunScreenInEffect(int n);
void RunScreenOutEffect(int n);

void ScreenInSplitRows();
void ScreenInSplitColumns();
void ScreenInMosaic();
void ScreenInDissolve();
void ScreenOutCloseRows();
void ScreenOutCloseColumns();
void ScreenOutMosaic();
void ScreenOutFade();
