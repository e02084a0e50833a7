// Talking with the wife at the player's own castle: by the day, of a
// comrade living with the player, of lore that may be new to him, or
// gossip. The command TalkWithWife is in lord/audience_commands.h.
#pragma once

#include <cstdint>

void TalkAboutComrade();
void TalkLore();
void TalkGossip();
// An officer of the player's clan at his residence to talk of, chosen at
// random; 0xFFFF when none.
uint32_t PickComrade();
