// How the battle's windows print: every text goes through BattlePrintText,
// transparent, in a colour. Tests can keep a log of what was printed, where
// on the screen and in which colour.
#pragma once

#include <string>
#include <vector>

class TextView;

void BattlePrintText(TextView& view, int x, int y, int colour, const char* text);
// Centred in a 24-high bar of the width (nothing when it does not fit).
void BattlePrintCentred(TextView& view, int x, int y, int width, const char* text, int colour);

struct BattlePrinted {
    int x, y;  // on the screen
    int colour;
    std::string text;
};
// The log: off until started; starting clears it.
void BattleStartTextLog();
void BattleStopTextLog();
const std::vector<BattlePrinted>& BattleTextLog();
