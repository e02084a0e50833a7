// The wait for a key a facility makes before a refusal or over a window:
// a dialog script answers it at once, as the player would.
#pragma once

void WaitForPlayerKey();
