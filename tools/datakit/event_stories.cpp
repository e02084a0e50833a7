// The stories of both modes: content/stories/*.txt in the assembler's text
// form, with the names of content/names.txt and of the message files.
#include <cstdio>
#include <cstdlib>

#include "tools/datakit/event_assembler.h"
#include "tools/datakit/message_content.h"

namespace datakit {

const char* EventStoryFile(uint32_t mode) { return mode == 0 ? "stories/historical.txt" : "stories/free.txt"; }

bool LoadEventStory(uint32_t mode, const MessageContent* messages, EventStory* out, ContentError* error,
                    const std::string& dir) {
    std::vector<ContentLine> lines;
    if (!ReadContentFile(kNamesFile, &lines, error, dir)) return false;
    std::vector<std::string> names;
    for (const ContentLine& l : lines) names.push_back(l.text);
    out->names = ContentNames();
    if (messages)
        for (const auto& [name, message] : messages->names)
            out->names.Add(name, Named{NameKind::kMessage, message.number});
    LineError bad;
    if (!ReadContentNames(names, mode, &out->names, &bad)) {
        *error = {kNamesFile, bad.line, bad.what};
        return false;
    }
    const std::string file = EventStoryFile(mode);
    if (!ReadContentFile(file, &lines, error, dir)) return false;
    out->text.clear();
    for (const ContentLine& l : lines) out->text += l.text + "\n";
    if (!AssembleEvents(out->text, &out->names, &out->bytes, &bad)) {
        *error = {file, bad.line, bad.what};
        return false;
    }
    return true;
}

namespace {

// The story of a mode from the content folder, read once; a broken file
// stops the program with its error on stderr.
const EventStory& Story(uint32_t mode) {
    static const auto load = [](uint32_t m) {
        EventStory s;
        ContentError error;
        if (!LoadEventStory(m, &Messages(), &s, &error)) {
            std::fprintf(stderr, "datakit: %s\n", FormatContentError(error).c_str());
            std::exit(1);
        }
        return s;
    };
    static const EventStory stories[2] = {load(0), load(1)};
    return stories[mode == 0 ? 0 : 1];
}

}  // namespace

const std::string& EventStoryText(uint32_t mode) { return Story(mode).text; }

const ContentNames& EventStoryNames(uint32_t mode) { return Story(mode).names; }

std::vector<uint8_t> BuildEventFile(uint32_t mode) { return Story(mode).bytes; }

}  // namespace datakit
