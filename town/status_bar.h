// The bar at the top of every town screen, the map and the dice table:
// date, health, place, money and the player's mission with its days left.
#pragma once

#include <cstdint>

class PictureButton;
class TextView;
class WidgetWindow;

// Health 0-200 as a bar of up to 104 pixels.
constexpr uint32_t HealthBarLength(uint32_t health) { return 104 * (health * 100 / 200) / 100; }

// Draws the bar for `holding` (the map scene shows the province under the
// player's army instead) into `view`, inside one update bracket.
void DrawStatusBar(TextView& view, uint32_t holding);

// The mission box of the bar, outside the map: x 544-639, y 48-103.
bool InMissionBox(int32_t x, int32_t y);

// The four system buttons beside the bar (system, world, people and castle
// information), 24 × 24 at x 304-351, y 0-47: added to `window` with the
// ids first_id .. first_id + 3, into `buttons`.
void AddSystemButtons(WidgetWindow& window, uint16_t firstId, PictureButton* buttons[4]);
