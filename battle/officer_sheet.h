// What the commander panel and the commander status window both draw of an
// officer: his portrait on the sheet's ground, his four abilities as a
// diamond and his twelve skills with their level icons. The sheet is 512
// wide; the diamond's centre sits at (400, cy).
#pragma once

#include <cstdint>

class TextView;

// Picture 226 at (0, 0) and the officer's large face at (8, 32).
void BattleDrawSheetGround(TextView& view, uint32_t officer);
// The labels and values (each + 1) around the diamond, the axes and the four
// corners 4 pixels per point out from the centre.
void BattleDrawAbilityDiamond(TextView& view, uint32_t officer, int cy);
// Skill i at (40 + 112 × (i / 3), 288 + 20 × (i % 3)): its name, then an
// icon per level.
void BattleDrawSkills(TextView& view, uint32_t officer);
