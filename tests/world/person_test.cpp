#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "tests/world/record_fixture.h"
#include "world/game_state.h"
#include "world/person.h"
#include "world/player_state.h"

namespace {

using PersonTest = CleanWorldTest;

// Family name at byte 2 (9 bytes), given name at byte 11 (7 bytes).
void WriteNames(uint32_t p, const char* family, const char* given) {
    uint8_t* record = PersonRecord(p);
    std::memset(record + 2, 0, 16);
    std::memcpy(record + 2, family, std::strlen(family));
    std::memcpy(record + 11, given, std::strlen(given));
}

TEST_F(PersonTest, PlayerNamesComeFromThePlayerBlock) {
    PlayerStateSetFamilyName("雁部");
    PlayerStateSetGivenName("昌武");
    PlayerStateSetSecondGivenName("小梅");
    WriteNames(0, "AA", "BB");
    WriteNames(1, "CC", "DD");

    for (uint32_t mode : {0u, 1u}) {
        GameStateSetMode(mode);
        EXPECT_STREQ(PersonGetFullName(0), "雁部昌武");
        EXPECT_STREQ(PersonGetFamilyName(0), "雁部");
    }
    GameStateSetMode(0);
    EXPECT_STREQ(PersonGetFullName(1), "小梅");
    EXPECT_STREQ(PersonGetGivenName(1), "小梅");
    GameStateSetMode(1);
    EXPECT_STREQ(PersonGetFullName(1), "CCDD");
    EXPECT_STREQ(PersonGetGivenName(1), "DD");
}

TEST_F(PersonTest, GenericRolesHaveFixedNames) {
    EXPECT_STREQ(PersonGetFullName(250), "城门守卫");
    EXPECT_STREQ(PersonGetFullName(255), "农民");
    EXPECT_STREQ(PersonGetFullName(272), "奇怪的女孩");
    EXPECT_STREQ(PersonGetFullName(275), "侍从");
    // Past the roles the fallback record answers.
    EXPECT_STREQ(PersonGetFullName(276), "姓错误名错误");
}

TEST_F(PersonTest, FullNameOfFullLengthFields) {
    // An 8-byte family name and a 6-byte given name, with no NUL at all: the
    // reader must stop at each field's end.
    uint8_t* record = PersonRecord(5);
    std::memset(record + 2, 'F', 9);
    std::memset(record + 11, 'G', 7);
    record[18] = 'X';
    EXPECT_STREQ(PersonGetFamilyName(5), "FFFFFFFF");
    EXPECT_STREQ(PersonGetGivenName(5), "GGGGGG");
    EXPECT_EQ(std::string(PersonGetFullName(5)), "FFFFFFFFGGGGGG");
}

TEST_F(PersonTest, GarbageInTheLastRecordStaysInsideTheTable) {
    // A corrupt save: the last record is all lead bytes, so no name ends and
    // the rank is 16 (a valid one) with every flag set.
    std::span<uint8_t> table = PersonTableBytes();
    std::fill(table.end() - 22, table.end(), 0xB0);
    EXPECT_EQ(std::strlen(PersonGetFamilyName(249)), 8u);
    EXPECT_EQ(std::strlen(PersonGetGivenName(249)), 6u);
    EXPECT_EQ(std::strlen(PersonGetFullName(249)), 14u);
    EXPECT_STREQ(PersonGetRankName(249), "茶道大师");
    table.back() = 0xFF;
    table[table.size() - 4] = 0xFF;  // rank 31
    EXPECT_STREQ(PersonGetRankName(249), "");
}

TEST_F(PersonTest, FormattersRotateFiveBuffers) {
    const char* names[] = {"A", "B", "C", "D", "E", "F"};
    const char* results[6];
    for (uint32_t i = 0; i < 6; ++i) {
        WriteNames(10 + i, names[i], "x");
        results[i] = PersonGetFullName(10 + i);
    }
    EXPECT_STREQ(results[1], "Bx");
    EXPECT_STREQ(results[4], "Ex");
    EXPECT_EQ(results[0], results[5]);  // the sixth call reused the first buffer
    EXPECT_STREQ(results[0], "Fx");
}

TEST_F(PersonTest, RankAndRankName) {
    PersonSetRank(4, RANK_DAIMYO);
    EXPECT_STREQ(PersonGetRankName(4), "大名");
    PersonSetRank(4, 30);
    EXPECT_EQ(PersonGetRank(4), uint32_t{RANK_DAIMYO});
    // A stored rank beyond the names (only a file or the fallback can hold it).
    PersonRecord(4)[18] = 31;
    EXPECT_STREQ(PersonGetRankName(4), "");
    PersonRecord(4)[18] = 29;
    EXPECT_STREQ(PersonGetRankName(4), "女");
}

TEST_F(PersonTest, AgeAndBirthYear) {
    GameStateSetYearIndex(10);  // 1570
    PersonRecord(7)[0] = 60;    // born 1550
    EXPECT_EQ(PersonGetBirthYear(7), 1550u);
    EXPECT_EQ(PersonGetAge(7), 20u);
    PersonRecord(7)[0] = 80;
    EXPECT_EQ(PersonGetAge(7), 0u);
    PersonRecord(7)[0] = 90;
    EXPECT_EQ(PersonGetAge(7), 0u);
}

TEST_F(PersonTest, StatusBitsAreIsolated) {
    PersonSetPolicyLeaning(9, 3);
    PersonSetPolicyLeaning(9, 4);  // ignored
    EXPECT_EQ(PersonGetPolicyLeaning(9), 3u);
    EXPECT_EQ(PersonIsScouted(9), 0u);
    EXPECT_EQ(PersonIsResidenceEventDone(9), 0u);
    PersonSetScouted(9, 1);
    PersonSetResidenceEventDone(9, 7);
    PersonSetPolicyLeaning(9, 0);
    EXPECT_EQ(PersonIsScouted(9), 1u);
    EXPECT_EQ(PersonIsResidenceEventDone(9), 1u);

    PersonSetRank(9, 29);
    PersonSetTeaPartyHeld(9, 1);
    PersonSetIll(9, 1);
    PersonSetRank(9, 0);
    EXPECT_EQ(PersonIsIll(9), 1u);
    EXPECT_EQ(PersonIsTeaPartyHeld(9), 1u);
    PersonSetIll(9, 0);
    EXPECT_EQ(PersonIsDead(9), 0u);
    EXPECT_EQ(PersonGetRank(9), 0u);
}

TEST_F(PersonTest, StatusWordLandsAtItsBytes) {
    // birth year, intimacy, 9-byte family name, 7-byte given name, status word.
    const uint32_t status = 1 + 1 + 9 + 7;
    uint8_t* record = PersonRecord(3);
    PersonSetTeaPartyHeld(3, 1);  // bit 22
    EXPECT_EQ(record[status + 2], 0x40);
    PersonSetAppeared(3, 1);  // bit 10
    EXPECT_EQ(record[status + 1], 0x04);
    PersonSetIntimacy(3, 150);
    EXPECT_EQ(record[1], 99);
    EXPECT_EQ(PersonTableBytes().size(), 250u * 22u);
    EXPECT_EQ(PersonTableBytes().data() + 3 * 22, record);
}

TEST_F(PersonTest, BadIdsReadAndWriteTheFallback) {
    EXPECT_EQ(PersonIsIll(250), 0u);
    EXPECT_STREQ(PersonGetFamilyName(250), "姓错误");
    EXPECT_STREQ(PersonGetGivenName(999), "名错误");
    PersonSetIll(250, 1);
    EXPECT_EQ(PersonIsIll(0xFFFFFFFFu), 1u);
    EXPECT_EQ(PersonIsIll(249), 0u);
    PersonSetIll(251, 0);
    EXPECT_EQ(PersonIsIll(250), 0u);
}

}  // namespace
