// The game's messages name the warrior ranks as the rank table does: none
// uses another word for a rank that the table names.
#include <gtest/gtest.h>

#include <string>

#include "tools/datakit/message_file.h"
#include "world/person.h"

namespace {

TEST(RankWords, EveryMessageNamesARankAsTheRankTableDoes) {
    // Other words for the ranks 1-3, each with the table's rank it stands for.
    struct Word {
        const char* word;
        uint32_t rank;
    };
    const Word others[] = {{"足轻大将", RANK_FOOT_GENERAL},
                           {"足轻组头", RANK_FOOT_CAPTAIN},
                           {"组头", RANK_FOOT_CAPTAIN},
                           {"足轻的长屋", RANK_FOOT_SOLDIER}};
    for (const auto& table : datakit::MessageTables())
        for (const datakit::MessageText& m : table)
            for (const Word& w : others)
                EXPECT_EQ(std::string(m.text).find(w.word), std::string::npos)
                    << "section " << m.section << " message " << m.number << " says " << w.word << " for "
                    << RankNames[w.rank];
}

}  // namespace
