// The message files' reader: the input is one message file (UTF-8 text with
// its declarations, messages and markup). A file that reads is also built
// into MESSAGE.DAT's sections, as the data kit would.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "tools/datakit/content_file.h"
#include "tools/datakit/message_content.h"
#include "tools/datakit/message_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    datakit::MessageFileContent file;
    datakit::ContentError error;
    const auto persons = [](std::string_view kind, std::string_view name, uint32_t* id) {
        *id = uint32_t(name.size() + kind.size());
        return name.size() % 2 == 0;
    };
    if (!datakit::ParseMessageFile(bytes, "messages/fuzz.txt", &file, &error, persons)) {
        fuzz::Check(!datakit::FormatContentError(error).empty(), "an error without words");
        return 0;
    }
    std::vector<datakit::MessageText> texts;
    for (const datakit::MessageBlock& b : file.blocks)
        for (uint16_t s : b.sections) texts.push_back({s, b.number, b.text.c_str()});
    const std::span<const datakit::MessageText> table(texts);
    std::vector<uint8_t> out;
    std::string why;
    datakit::BuildMessageFile(std::span(&table, 1), &out, &why);
    return 0;
}
