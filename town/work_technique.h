// A teacher reveals a special work technique: his lines, the effect, the
// narration, and the story value that remembers it.
#pragma once

#include <cstdint>

// His two lines in the open message window, which is open again after.
void RevealTechnique(uint32_t first, uint32_t second, uint32_t narration, uint32_t storyValue);
// The effect, the narration and the story value, the message window closed.
void RevealTechniqueNarration(uint32_t narration, uint32_t storyValue);

// The day's fee quoted in text slot 0 by line `quote`; with less money than
// that, lines `poor` and `poorToo` (LESSON_LINE_NONE: unsaid) and false.
bool QuoteLessonFee(uint32_t fee, uint32_t quote, uint32_t poor, uint32_t poorToo);
