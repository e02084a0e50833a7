// The stories' pace reader: the input is one pace file (UTF-8 text of its
// turn, sections and chapters). A file that reads finds each chapter it declares.
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "tools/datakit/story_pace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    datakit::StoryPace pace;
    datakit::ContentError error;
    if (!datakit::ParseStoryPace(bytes, datakit::kStoryPaceFile, &pace, &error)) {
        fuzz::Check(!datakit::FormatContentError(error).empty(), "an error without words");
        return 0;
    }
    for (const datakit::ChapterPace& c : pace.chapters)
        fuzz::Check(pace.Find(c.mode, c.chapter, c.way) == &c, "a declared chapter not found");
    return 0;
}
