/*
 * These tests drive the player's single state block through its setters and getters, and sometimes
 * through its raw bytes. Setters clamp to a field's range or refuse a bad index, and many return
 * the value now stored, so one call shows both the write and its limit. Writing raw bytes puts in
 * values the setters would not store, such as a health above 200 or names with no NUL. The layout
 * test at the end ties the fields to byte offsets.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/world/record_fixture.h"
#include "world/player_state.h"

namespace {

using PlayerStateTest = CleanWorldTest;

// Amounts in mon are divided by 100 and the remainder is lost: 12345 is stored as 123 and reads
// back as 12300.
TEST_F(PlayerStateTest, MoneyInUnitsOfHundredMon) {
    PlayerStateSetMoneyInMon(12345);
    EXPECT_EQ(PlayerStateGetMoney(), 123u);
    EXPECT_EQ(PlayerStateGetMoneyInMon(), 12300u);

    PlayerStateSetMoney(999998);
    EXPECT_EQ(PlayerStateAddMoney(5), 1000000u);
    // The purse is already full here. A plain 32-bit sum of 1000000 and 0xFFFFFFFF would wrap to
    // 999999, so the expected cap shows that the addition cannot wrap.
    EXPECT_EQ(PlayerStateAddMoney(0xFFFFFFFFu), 1000000u);
    PlayerStateSetMoney(30);
    EXPECT_EQ(PlayerStateSubMoney(50), 0u);
    PlayerStateSetMoney(2000000);
    EXPECT_EQ(PlayerStateGetMoney(), 1000000u);

    EXPECT_EQ(PlayerStateSetTreasury(1000001), 1000000u);
    EXPECT_EQ(PlayerStateSetTreasuryInMon(199), 1u);
    EXPECT_EQ(PlayerStateAddTreasury(4), 5u);
    EXPECT_EQ(PlayerStateSubTreasury(9), 0u);
    EXPECT_EQ(PlayerStateGetMoney(), 1000000u);  // the purse is a field of its own

    // The fee is held in at most 255 units. 25599 mon divides to exactly 255, while 99999 gives
    // 999, which must be clamped rather than cut to its low byte, 231.
    PlayerStateSetLessonFeeInMon(25599);
    EXPECT_EQ(PlayerStateGetLessonFee(), 255u);
    PlayerStateSetLessonFeeInMon(99999);
    EXPECT_EQ(PlayerStateGetLessonFee(), 255u);
}

TEST_F(PlayerStateTest, HealthAndRest) {
    PlayerStateSetHealth(200);
    EXPECT_EQ(PlayerStateGetRestDaysNeeded(), 0u);
    PlayerStateSetHealth(0);
    EXPECT_EQ(PlayerStateGetRestDaysNeeded(), 34u);
    // The raw write gets past the setter's limit of 200. Rest days must then be 0, not the result
    // of an unsigned subtraction below zero, and the next addition brings the value back to 200.
    PlayerStateBytes()[3] = 255;  // a corrupt save's health byte
    EXPECT_EQ(PlayerStateGetRestDaysNeeded(), 0u);
    EXPECT_EQ(PlayerStateAddHealth(250), 200u);
    EXPECT_EQ(PlayerStateSubHealth(300), 0u);
}

// One past the end of each array is the index to watch, because the fields lie next to each other:
// a thirteenth progress byte would be the first byte of a name, and holding bit 200 would be the
// lowest bit of the money. A refused write returns 0 where it returns a value, and a refused read
// gives 0.
TEST_F(PlayerStateTest, IndexedFieldsIgnoreBadIndexes) {
    EXPECT_EQ(PlayerStateSetSkillProgress(11, 150), 99u);
    EXPECT_EQ(PlayerStateGetSkillProgress(11), 99u);
    EXPECT_EQ(PlayerStateSetSkillProgress(12, 5), 0u);
    EXPECT_EQ(PlayerStateGetSkillProgress(12), 0u);
    EXPECT_EQ(PlayerStateAddSkillProgress(12, 5), 0u);
    PlayerStateSetSkillProgress(3, 95);
    EXPECT_EQ(PlayerStateAddSkillProgress(3, 10), 99u);
    EXPECT_EQ(PlayerStateGetSkillProgress(2), 0u);
    EXPECT_EQ(PlayerStateGetSkillProgress(4), 0u);

    EXPECT_EQ(PlayerStateSetCounter(2, 300), 255u);
    EXPECT_EQ(PlayerStateSetCounter(3, 1), 0u);

    PlayerStateSetHoldingWorked(199, 1);
    PlayerStateSetHoldingWorked(200, 1);  // ignored
    EXPECT_EQ(PlayerStateIsHoldingWorked(199), 1u);
    EXPECT_EQ(PlayerStateIsHoldingWorked(198), 0u);
    EXPECT_EQ(PlayerStateIsHoldingWorked(200), 0u);
    PlayerStateClearHoldingWorked();
    EXPECT_EQ(PlayerStateIsHoldingWorked(199), 0u);

    PlayerStateSetMissionValue(1, -7);
    PlayerStateSetMissionValue(2, 5);  // ignored
    EXPECT_EQ(PlayerStateGetMissionValue(1), -7);
    EXPECT_EQ(PlayerStateGetMissionValue(2), 0);
}

TEST_F(PlayerStateTest, MissionBudgetNeverGoesNegative) {
    struct Case {
        int32_t budget;
        uint32_t spend;
        int32_t left;
    };
    // 0xFFFFFFFF read as a signed number is -1, so a careless subtraction would raise 100 to 101.
    // A budget that is already negative ends at 0 as well, not at -8.
    const Case cases[] = {{100, 30, 70}, {100, 100, 0}, {100, 0xFFFFFFFFu, 0}, {-5, 3, 0}, {0, 1, 0}};
    for (const Case& c : cases) {
        PlayerStateSetMissionValue(0, c.budget);
        EXPECT_EQ(PlayerStateSubMissionValue(0, c.spend), c.left) << c.budget << " - " << c.spend;
        EXPECT_EQ(PlayerStateGetMissionValue(0), c.left);
    }
}

TEST_F(PlayerStateTest, LessonSkillAndAide) {
    PlayerStateSetLessonSkill(15);
    EXPECT_EQ(PlayerStateGetLessonSkill(), 15u);
    PlayerStateSetLessonSkill(16);
    EXPECT_EQ(PlayerStateGetLessonSkill(), 255u);

    EXPECT_EQ(PlayerStateSetAide(229), 1u);
    EXPECT_EQ(PlayerStateHasAide(), 1u);
    // A refused id does not leave the former aide 229 in place: the field becomes 255, which means
    // no aide.
    EXPECT_EQ(PlayerStateSetAide(230), 0u);
    EXPECT_EQ(PlayerStateGetAide(), 255u);
    EXPECT_EQ(PlayerStateHasAide(), 0u);
}

TEST_F(PlayerStateTest, NamesAreCutOnCharacterBoundaries) {
    // The setter returns the length of the text it was given, 10, not the 8 bytes that fit in the
    // field.
    EXPECT_EQ(PlayerStateSetFamilyName("ABCDEFGHIJ"), 10u);
    EXPECT_STREQ(PlayerStateGetFamilyName(), "ABCDEFGH");
    // "长" is two bytes: after seven ASCII bytes it would be bytes 8 and 9.
    EXPECT_EQ(PlayerStateSetFamilyName("abcdefg长"), 9u);
    EXPECT_STREQ(PlayerStateGetFamilyName(), "abcdefg");

    PlayerStateSetFamilyName("雁部");
    PlayerStateSetGivenName("昌武");
    EXPECT_STREQ(PlayerStateGetFullName(), "雁部昌武");
    PlayerStateSetSecondFamilyName("");
    PlayerStateSetSecondGivenName("小梅");
    EXPECT_STREQ(PlayerStateGetSecondFullName(), "小梅");
    EXPECT_STREQ(PlayerStateGetSecondGivenName(), "小梅");
    EXPECT_STREQ(PlayerStateGetGivenName(), "昌武");
}

TEST_F(PlayerStateTest, FullLengthNamesWithoutNulStayInTheirFields) {
    // A save whose name fields hold no NUL at all.
    uint8_t* block = PlayerStateBytes().data();
    // The offsets follow from 9 single bytes plus 12 progress bytes, 21, and then a 7-byte given
    // name, 28. The fills cover each field to its last byte, yet the getters must return one
    // character less than the field's size.
    const uint32_t givenName = 21, familyName = 28;
    std::memset(block + givenName, 'g', 7);
    std::memset(block + familyName, 'f', 9);
    EXPECT_STREQ(PlayerStateGetGivenName(), "gggggg");
    EXPECT_STREQ(PlayerStateGetFamilyName(), "ffffffff");
    EXPECT_STREQ(PlayerStateGetFullName(), "ffffffffgggggg");
}

TEST_F(PlayerStateTest, FieldsLandAtTheirBytes) {
    const uint8_t* block = PlayerStateBytes().data();
    // 9 single bytes, 12 progress bytes, names 7 + 9 + 7 + 9, 25 bytes of bits.
    const uint32_t progress = 9;
    const uint32_t names = progress + 12;
    const uint32_t worked = names + 7 + 9 + 7 + 9;
    const uint32_t money = worked + 25;
    const uint32_t treasury = money + 4;
    const uint32_t values = treasury + 4;
    ASSERT_EQ(values + 8, 94u);

    PlayerStateSetMoney(0x0A0B0C);
    EXPECT_EQ(block[money], 0x0C);
    EXPECT_EQ(block[money + 1], 0x0B);
    EXPECT_EQ(block[money + 2], 0x0A);
    PlayerStateSetTreasury(0x0102);
    EXPECT_EQ(block[treasury], 0x02);
    EXPECT_EQ(block[treasury + 1], 0x01);
    PlayerStateSetMissionValue(1, -2);
    // -2 is 0xFFFFFFFE, stored lowest byte first, so FE comes first and FF last.
    EXPECT_EQ(block[values + 4], 0xFE);
    EXPECT_EQ(block[values + 7], 0xFF);
    PlayerStateSetHoldingWorked(17, 1);
    // Holding 17 is bit 1 of byte 2, since 17 = 2 * 8 + 1.
    EXPECT_EQ(block[worked + 2], 0x02);
    PlayerStateSetSkillProgress(11, 42);
    EXPECT_EQ(block[progress + 11], 42);
    PlayerStateSetLordTrust(33);
    EXPECT_EQ(block[1], 33);
    EXPECT_EQ(PlayerStateGetLordDispleasure(), 33u) << "displeasure is the same byte, unconverted";
}

}  // namespace
