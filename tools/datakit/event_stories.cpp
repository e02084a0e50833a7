// The generated stories of both modes, in the assembler's text form.
#include "tools/datakit/event_assembler.h"

namespace datakit {
namespace {

const char kHistoricalStory[] =
#include "tools/datakit/stories/mevent.inc"
    ;

const char kFreeStory[] =
#include "tools/datakit/stories/fevent.inc"
    ;

}  // namespace

const std::string& EventStoryText(uint32_t mode) {
    static const std::string stories[2] = {kHistoricalStory, kFreeStory};
    return stories[mode == 0 ? 0 : 1];
}

std::vector<uint8_t> BuildEventFile(uint32_t mode) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!AssembleEventFile(EventStoryText(mode), &bytes, &error)) return {};
    return bytes;
}

}  // namespace datakit
