// Lessons and guidance at a samurai residence: an own-clan host teaches the
// player building, eloquence, scheming or tactics, or is taught one by him,
// over the days of the training loop.
#pragma once

#include <cstdint>

// The command "学习".
void LearnFromSamurai(uint32_t host);
// The command "指南".
void GuideSamurai(uint32_t host);
// The host's words on the lesson's end by the work phase the loop left;
// then phase 0, no lesson skill, and the residence menu closes. `guidance`:
// the host was taught.
void LessonOutcome(uint32_t host, uint32_t skill, bool guidance);
// The player's rank is 2-5 and the duty countdown at most 5.
bool ResidenceDutyNear();
