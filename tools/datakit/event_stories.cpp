// The stories of both modes: content/stories/*.txt in the assembler's text
// form, with the names of content/names.txt and of the message files.
#include <cstdio>
#include <cstdlib>

#include "tools/datakit/event_assembler.h"
#include "tools/datakit/message_content.h"

namespace datakit {

const char* EventStoryFile(uint32_t mode) { return mode == 0 ? "stories/historical.txt" : "stories/free.txt"; }

bool LoadEventStory(uint32_t mode, const MessageContent* messages, EventStory* out, ContentError* error,
                    const std::string& dir, uint32_t seed) {
    std::vector<ContentLine> lines;
    if (!ReadContentFile(kNamesFile, &lines, error, dir)) return false;
    ContentErrors errors;
    if (!ReadStoryNames(lines, kNamesFile, mode, messages, &out->names, &errors)) {
        *error = errors.All().front();
        return false;
    }
    LineError bad;
    const std::string file = EventStoryFile(mode);
    if (!ReadContentFile(file, &lines, error, dir)) return false;
    out->text.clear();
    for (const ContentLine& l : lines) out->text += l.text + "\n";
    if (!AssembleEvents(out->text, &out->names, &out->bytes, &bad, &CountryOf(seed))) {
        *error = {file, bad.line, bad.what};
        return false;
    }
    return true;
}

namespace {

[[noreturn]] void Stop(const ContentError& error) {
    std::fprintf(stderr, "datakit: %s\n", FormatContentError(error).c_str());
    std::exit(1);
}

// The story of a mode from the content folder, read once on the default
// seed's country; a broken file stops the program with its error on stderr.
const EventStory& Story(uint32_t mode) {
    static const auto load = [](uint32_t m) {
        EventStory s;
        ContentError error;
        if (!LoadEventStory(m, &Messages(), &s, &error)) Stop(error);
        return s;
    };
    static const EventStory stories[2] = {load(0), load(1)};
    return stories[mode == 0 ? 0 : 1];
}

}  // namespace

const std::string& EventStoryText(uint32_t mode) { return Story(mode).text; }

const ContentNames& EventStoryNames(uint32_t mode) { return Story(mode).names; }

// Another seed moves only the holdings' cells: the same text assembled on
// that seed's country.
std::vector<uint8_t> BuildEventFile(uint32_t mode, uint32_t seed) {
    const EventStory& story = Story(mode);
    if (seed == kDefaultSeed) return story.bytes;
    std::vector<uint8_t> bytes;
    LineError bad;
    if (!AssembleEvents(story.text, &story.names, &bytes, &bad, &CountryOf(seed)))
        Stop({EventStoryFile(mode), bad.line, bad.what});
    return bytes;
}

}  // namespace datakit
