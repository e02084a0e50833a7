// The data set has a readable text at every common message the armies, the
// clans and the lords say, and its message file still builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/simulation/generated_world.h"
#include "tools/datakit/message_file.h"
#include "world/clan.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"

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

// Every line of a report fits the text box (20 characters) with the
// longest names the generated worlds give its slots: no word, and no lone
// full stop, is wrapped onto a line of its own.
TEST(ArmyMessages, EachReportLineFitsTheBoxWithTheLongestNames) {
    std::vector<std::vector<uint8_t>> saved;
    for (const generated_world::Table& t : generated_world::kTables)
        saved.emplace_back(t.bytes().begin(), t.bytes().end());
    // The slots' widths in bytes: 0 and 2 a clan head's family name, 1 a
    // holding's label, 3 an officer's full name.
    size_t width[4] = {};
    for (uint32_t mode : {0u, 1u}) {
        ASSERT_TRUE(generated_world::Load(mode));
        for (uint32_t c = 0; c < CLAN_COUNT; ++c)
            if (OfficerIdValid(ClanGetHead(c)))
                width[0] = std::max(width[0], std::strlen(PersonGetFamilyName(ClanGetHead(c))));
        for (uint32_t h = 0; h < HOLDING_COUNT; ++h) width[1] = std::max(width[1], std::strlen(HoldingGetLabel(h, 1)));
        for (uint32_t o = 0; o < OFFICER_COUNT; ++o)
            if (OfficerIdValid(o)) width[3] = std::max(width[3], std::strlen(PersonGetFullName(o)));
    }
    width[2] = width[0];
    for (size_t i = 0; i < std::size(generated_world::kTables); ++i)
        std::memcpy(generated_world::kTables[i].bytes().data(), saved[i].data(), saved[i].size());
    ASSERT_GT(width[1], 0u);

    const uint32_t reports[] = {41, 42, 49, 50, 51, 55, 83, 84, 86, 87, 88};
    for (std::span<const datakit::MessageText> table : datakit::MessageTables())
        for (const datakit::MessageText& m : table) {
            if (m.section != datakit::kCommonSection ||
                std::find(std::begin(reports), std::end(reports), m.number) == std::end(reports))
                continue;
            size_t line = 0;
            for (const char* c = m.text; *c != 0; ++c) {
                if (*c == '{') {
                    const char* end = std::strchr(c, '}');
                    ASSERT_NE(end, nullptr) << m.number;
                    if (c[1] == 'p') line += width[c[3] - '0'];
                    c = end;
                } else if (*c == '\n') {
                    line = 0;
                    continue;
                } else {
                    ++line;
                }
                EXPECT_LE(line, 40u) << "common message " << m.number << ": " << m.text;
                if (line > 40) break;
            }
        }
}

}  // namespace
