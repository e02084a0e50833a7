// The data set has a readable text at every common message the armies, the
// clans and the lords say, and its message file still builds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/datakit/message_file.h"

namespace {

TEST(ArmyMessages, EveryReportNumberHasATextInTheCommonSection) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(datakit::BuildMessageFile(datakit::MessageTables(), &bytes, &error)) << error;
    const uint32_t said[] = {40, 41, 42, 43, 49, 50, 51, 52, 53, 55, 56, 57, 58, 59, 60, 82, 83, 84, 85, 86, 87, 88};
    for (uint32_t n : said) {
        bool found = false;
        for (std::span<const datakit::MessageText> table : datakit::MessageTables())
            for (const datakit::MessageText& m : table)
                found |= m.section == datakit::kCommonSection && m.number == n && m.text[0] != 0;
        EXPECT_TRUE(found) << "common message " << n;
    }
}

}  // namespace
