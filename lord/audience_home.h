// At the player's own castle his wife offers rest and the treasury. The
// commands RestAtCastle and UseTreasury are in lord/audience_commands.h.
#pragma once

// After a rest: the player's health, and at his own castle the reports of
// his retainers.
void ReportRestHealth();
