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

// The greeting of a place whose master teaches a technique (the smithy, the
// martial-arts hall): the keeper's polite line 12 + politeness away from the
// master; at the master, 9 or 6 + tier by intimacy and the technique check
// once acquainted, else the first visit 0, 2, 3 + tier.
struct MasterGreeting {
    uint32_t keeper;  // person slot 0
    bool atMaster;    // the master keeps this place
    uint32_t master;  // his person id
    void (*technique)();
    bool namesOnFirstVisit;  // the first visit quotes the clan head and the rank
    bool firstIntimacy;      // the first visit sets his intimacy to 1
};
void SayMasterGreeting(const MasterGreeting& g);
