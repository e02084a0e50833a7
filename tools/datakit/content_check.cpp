/*
 * Runs the loaders of the messages, the names and both stories into one error list, going on after
 * a failure so that a single pass gathers the mistakes of all.
 */
#include "tools/datakit/content_check.h"

#include <vector>

#include "tools/datakit/content_names.h"
#include "tools/datakit/event_assembler.h"
#include "tools/datakit/message_content.h"

namespace datakit {

bool CheckContent(ContentErrors* errors, const std::string& dir) {
    // The list may already hold errors: only growth means failure.
    const size_t before = errors->Count();
    MessageContent messages;
    LoadGameMessages(&messages, errors, dir);
    // The names file once, every line of both stories' sections.
    std::vector<ContentLine> lines;
    ContentNames names;
    ReadContentFile(kNamesFile, &lines, errors, dir);
    ReadStoryNames(lines, kNamesFile, 0, &messages, &names, errors);
    for (uint32_t mode : {0u, 1u}) {
        EventStory story;
        LoadEventStory(mode, &messages, &story, errors, dir);
    }
    errors->Sort(before);
    return errors->Count() == before;
}

}  // namespace datakit
