// The story content reader: a names file and a story file, read as the data
// kit reads them (UTF-8 to GBK lines, the names, the lines said here, the
// assembler). The first
// input byte picks the story (bit 0); the rest is the names file's bytes, a
// zero byte and the story file's bytes. The messages' names are the content
// folder's; the holdings' cells those of the default seed's country.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "tools/datakit/content_file.h"
#include "tools/datakit/content_names.h"
#include "tools/datakit/event_assembler.h"
#include "tools/datakit/message_content.h"

namespace {

datakit::ContentNames messages;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    for (const auto& [name, message] : datakit::Messages().names)
        messages.Add(name, {datakit::NameKind::kMessage, message.number});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint32_t mode = data[0] & 1;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t split = rest.find('\0');
    const std::string_view names_bytes = rest.substr(0, split);
    const std::string_view story_bytes = split == std::string_view::npos ? std::string_view() : rest.substr(split + 1);

    std::vector<datakit::ContentLine> lines;
    datakit::ContentError error;
    datakit::ContentNames names = messages;
    if (datakit::ParseContentLines(names_bytes, "names.txt", &lines, &error)) {
        std::vector<std::string> texts;
        for (const datakit::ContentLine& l : lines) texts.push_back(l.text);
        datakit::LineError bad;
        if (!datakit::ReadContentNames(texts, mode, &names, &bad)) return 0;
    }
    if (!datakit::ParseContentLines(story_bytes, "story.txt", &lines, &error)) return 0;
    std::string text;
    datakit::ContentErrors errors;
    (void)datakit::ReadEventStoryText(lines, "story.txt", nullptr, &text, &errors);
    std::vector<uint8_t> bytes;
    datakit::LineError bad;
    (void)datakit::AssembleEvents(text, &names, &bytes, &bad, &datakit::CountryOf(datakit::kDefaultSeed));
    return 0;
}
