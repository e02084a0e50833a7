/*
 * Embeds one coverage story per mode as text at build time and assembles it into event file bytes
 * on request.
 */
#include "tests/simulation/coverage_stories.h"

#include "tools/datakit/event_assembler.h"

namespace event_test {
namespace {

const char kModeZero[] =
#include "tests/simulation/stories/coverage_mode0.inc"
    ;

const char kModeOne[] =
#include "tests/simulation/stories/coverage_mode1.inc"
    ;

}  // namespace

const std::string& CoverageStoryText(uint32_t mode) {
    static const std::string stories[2] = {kModeZero, kModeOne};
    return stories[mode == 0 ? 0 : 1];
}

std::vector<uint8_t> BuildCoverageEventFile(uint32_t mode) {
    std::vector<uint8_t> bytes;
    std::string error;
    // A story that fails to assemble gives an empty vector, and the error text is dropped, so
    // callers must check for emptiness.
    if (!datakit::AssembleEventFile(CoverageStoryText(mode), &bytes, &error)) return {};
    return bytes;
}

}  // namespace event_test
