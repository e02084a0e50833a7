/*
 * Keeps a bounded list of the messages said, oldest first, with the entry being filled at the
 * back.
 */
#include "shell/message_transcript.h"

namespace {

std::deque<MessageTranscriptEntry> transcript;

}  // namespace

const std::deque<MessageTranscriptEntry>& MessageTranscript() { return transcript; }

void ClearMessageTranscript() { transcript.clear(); }

std::vector<std::string> MessageTranscriptTexts() {
    std::vector<std::string> texts;
    for (const MessageTranscriptEntry& e : transcript) texts.push_back(e.text);
    return texts;
}

MessageTranscriptEntry& BeginMessageTranscriptEntry() {
    // Dropping the oldest leaves references to the other entries valid, so a returned entry can be
    // filled until 1,024 later ones have begun or the list is cleared.
    if (transcript.size() >= kMessageTranscriptLimit) transcript.pop_front();
    return transcript.emplace_back();
}

MessageTranscriptEntry* LatestMessageTranscriptEntry() { return transcript.empty() ? nullptr : &transcript.back(); }
