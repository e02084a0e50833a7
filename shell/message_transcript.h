// What the message window showed, one entry per message said, for tests and
// scripted runs. Only the latest kMessageTranscriptLimit entries are kept.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

inline constexpr size_t kMessageTranscriptLimit = 1024;

struct MessageTranscriptEntry {
    uint32_t section = 0;  // 26 for the common section
    uint32_t number = 0;   // the message said
    int style = 0;         // 1 dialogue, 2 narration, 0 closed
    // The text as printed (GBK): names, numbers and slot texts in place,
    // markup taken out, a line break as '\n'; continued messages follow on.
    std::string text;
    uint32_t speaker = 0xFFFF;        // person of the first speaker plate, 0xFFFF none
    uint32_t face = 0xFFFF;           // large face shown when the message ended
    std::vector<uint32_t> continued;  // messages reached by continuation and yes/no, in order
    std::vector<int> answers;         // yes/no answers, 1 yes, 0 no
    std::vector<int> waits;           // 'g' page waits, 'v' report waits, 'w' pauses, in order
    uint32_t personSlots[5] = {};
    int32_t numberSlots[5] = {};
    std::string textSlots[5];
};

const std::deque<MessageTranscriptEntry>& MessageTranscript();
void ClearMessageTranscript();
// The texts of the entries, in order (a shorthand for tests).
std::vector<std::string> MessageTranscriptTexts();

// The message window's side: starts an entry and returns it for filling.
MessageTranscriptEntry& BeginMessageTranscriptEntry();
// The entry being filled or last filled; null when there is none.
MessageTranscriptEntry* LatestMessageTranscriptEntry();
