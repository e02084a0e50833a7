// The stand-in event files: a 160-byte header whose chunks lie inside the
// file, within the sizes the event reader takes, and hold no events.
#include <gtest/gtest.h>

#include "tools/datakit/event_files.h"

namespace {

uint32_t U32BE(const std::vector<uint8_t>& f, uint32_t at) {
    return uint32_t(f[at]) << 24 | uint32_t(f[at + 1]) << 16 | uint32_t(f[at + 2]) << 8 | f[at + 3];
}

TEST(DatakitEventFiles, EveryChunkIsInsideTheFileAndEmpty) {
    const std::vector<uint8_t> file = datakit::BuildEmptyEventFile();
    ASSERT_GE(file.size(), 160u);
    for (uint32_t c = 0; c < 10; ++c) {
        const uint32_t index = U32BE(file, 8 * c), script = U32BE(file, 8 * c + 4);
        const uint32_t indexSize = U32BE(file, 80 + 8 * c), scriptSize = U32BE(file, 84 + 8 * c);
        EXPECT_GE(index, 160u);
        EXPECT_LE(indexSize, 32768u);
        EXPECT_LE(scriptSize, 40960u);
        ASSERT_LE(index + indexSize, file.size()) << c;
        EXPECT_LE(script + scriptSize, file.size()) << c;
        ASSERT_GE(indexSize, 2u);
        EXPECT_EQ(file[index] | file[index + 1] << 8, 0) << "chunk " << c << " holds events";
    }
}

}  // namespace
