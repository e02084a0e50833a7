// What the player asks of his own lord: a retainer as aide, the clan's
// strategy, leave from the council. The commands AskForAide,
// AskClanStrategy and AskForLeave are in lord/audience_commands.h; the
// strategy's refresh is RefreshClanStrategy (lord/council_debate.h).
#pragma once

#include <cstdint>

// The officers of the visited clan under the player who live in his
// residence.
uint32_t CountPlayerAides();
