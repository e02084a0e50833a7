// Plain screens for the places that are not built yet: the game's name, a
// line or two of text on a dark screen, and a wait for the player.
#pragma once

#include <cstdint>

// The game's name for these screens, in full-width letters (a plain 'n' is
// a line break for the text writer).
inline constexpr const char* kPlaceholderGameName = "ＯｒｖａｎｅⅢ";

// Draws the game's name and below it the lines, each centred.
void DrawPlaceholderScreen(const char* const* lines, int count);
// Waits until a key is taken or a mouse button is clicked (and released).
void WaitPlaceholderInput();

// A start scene that is not built yet (the samurai residence, the map):
// shows the date and the place and opens the general menu on a right click,
// so that a game can be saved, loaded or ended there. Returns once the scene
// is no longer `scene` or the menu ended it (a load of the same scene
// included).
void RunStartScenePlaceholder(uint32_t scene);
