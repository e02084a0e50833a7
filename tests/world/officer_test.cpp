/*
 * Checks the officer record's setters and getters, the rules for merit and for learning skills,
 * and the searches over the officer table. Most tests write levels, ranks or flags through the
 * setters and compare the result with a table of cases, while a few look at the record's bytes to
 * fix the layout. Officers are kept in shared tables, so within a test later cases overwrite the
 * same officer. Ids from 230 up share a single fallback record.
 */
#include <gtest/gtest.h>

#include "engine/random.h"
#include "tests/world/record_fixture.h"
#include "world/officer.h"
#include "world/person.h"

namespace {

using OfficerTest = CleanWorldTest;

// Fills consecutive skills from the given first one, so three levels starting at SKILL_ELOQUENCE
// land in skills 3, 4 and 5.
void SetLevels(uint32_t o, std::initializer_list<uint32_t> levels, uint32_t first = 0) {
    uint32_t s = first;
    for (uint32_t level : levels) OfficerSetSkill(o, s++, level);
}

TEST_F(OfficerTest, MeritFloorByRank) {
    struct Case {
        uint32_t rank, merit, n, expected;
    };
    // A loss stops at the rank's floor: at rank 4, 2050 - 100 = 1950 becomes 2000, and a merit of
    // 1500 already below the floor is raised to it. The row with 0xFFFFFFFF guards against
    // wrapping, where 300 minus that value would come out as 301.
    const Case cases[] = {
        {4, 2050, 100, 2000}, {4, 1500, 100, 2000}, {4, 5000, 100, 4900},     {2, 600, 100, 500},
        {2, 601, 100, 501},   {0, 50, 100, 0},      {1, 300, 0xFFFFFFFFu, 0}, {8, 40000, 10000, 32000},
        {9, 100, 1, 60000},  // from rank 9 the floor is above the ceiling
    };
    for (const Case& c : cases) {
        PersonSetRank(6, c.rank);
        OfficerSetMerit(6, c.merit);
        EXPECT_EQ(OfficerSubMerit(6, c.n), c.expected) << "rank " << c.rank << " merit " << c.merit;
    }
    // Gains stop at the ceiling: 59990 + 100 becomes 60000.
    OfficerSetMerit(6, 59990);
    EXPECT_EQ(OfficerAddMerit(6, 100), 60000u);
}

TEST_F(OfficerTest, SpecialValueRules) {
    // A stipend above 200 is stored as the special value 255.
    OfficerSetStipend(3, 201);
    EXPECT_EQ(OfficerGetStipend(3), 255u);
    OfficerSetStipendValue(3, 200);
    EXPECT_EQ(OfficerGetStipendValue(3), 200u);

    // 0xFFFF is kept as a special value, but other results above 60000 are cut to 60000.
    OfficerSetMissionResult(3, 0xFFFF);
    EXPECT_EQ(OfficerGetMissionResult(3), 0xFFFFu);
    OfficerSetMissionResult(3, 65000);
    EXPECT_EQ(OfficerGetMissionResult(3), 60000u);
    OfficerSetMissionResult(3, 59000);
    EXPECT_EQ(OfficerAddMissionResult(3, 5000), 60000u);

    // One more than 16 bits can hold; it must become 0xFFFF and not wrap to 0.
    OfficerSetMissionDaysLeft(3, 65536);
    EXPECT_EQ(OfficerGetMissionDaysLeft(3), 0xFFFFu);
    OfficerSetMissionDaysLeft(3, 1);
    EXPECT_EQ(OfficerSubMissionDaysLeft(3), 0u);
    EXPECT_EQ(OfficerSubMissionDaysLeft(3), 0u);

    OfficerSetMissionKind(3, 39);
    EXPECT_EQ(OfficerHasMission(3), 1u);
    // Kind 39 is the last one accepted, and 40 turns into 255, which means no mission.
    OfficerSetMissionKind(3, 40);
    EXPECT_EQ(OfficerGetMissionKind(3), 255u);
    EXPECT_EQ(OfficerHasMission(3), 0u);
    OfficerSetMissionTarget(3, 256);
    EXPECT_EQ(OfficerGetMissionTarget(3), 255u);
}

TEST_F(OfficerTest, SkillsThroughTheTables) {
    // Levels stop at 3, both when set to 9 and when raised from 3. Skill 12 is past the last one,
    // so writes to it must change nothing, as the loop over skills 0 to 10 confirms.
    OfficerSetSkill(2, 11, 9);
    EXPECT_EQ(OfficerGetTacticsSkill(2), 3u);
    EXPECT_EQ(OfficerAddSkill(2, 11), 3u);
    EXPECT_EQ(OfficerGetSkill(2, 12), 0u);
    OfficerSetSkill(2, 12, 3);
    EXPECT_EQ(OfficerAddSkill(2, 12), 0u);
    for (uint32_t s = 0; s < 11; ++s) EXPECT_EQ(OfficerGetSkill(2, s), 0u) << s;
    EXPECT_EQ(OfficerAddEloquenceSkill(2), 1u);
    EXPECT_EQ(OfficerGetSkill(2, SKILL_ELOQUENCE), 1u);
    EXPECT_STREQ(SkillNames[SKILL_NINJUTSU], "忍术");
}

TEST_F(OfficerTest, IllnessLowersTheEffectiveLevel) {
    OfficerSetArithmeticSkill(4, 2);
    EXPECT_EQ(OfficerGetArithmeticSkillEffective(4), 2u);
    PersonSetIll(4, 1);
    EXPECT_EQ(OfficerGetArithmeticSkillEffective(4), 1u);
    // Illness takes off one level, but a level of 0 stays 0.
    EXPECT_EQ(OfficerGetSkillEffective(4, SKILL_TACTICS), 0u);
}

TEST_F(OfficerTest, DomesticAndDiplomacyRules) {
    struct Case {
        uint32_t ability;
        uint32_t d0, d1, d2;
        uint32_t learnable;  // of skill 0 (domestic) / skill 4 mirrored below
    };
    // Abilities 9, 7 and 5 allow levels up to 3, 2 and 1 whatever the other two skills are.
    // Abilities 8, 6 and 4 have the same limits, but only one of the three skills may stand at the
    // top level: with 8, levels 2, 3, 0 refuse a rise to 3, while 2, 2, 2 allow it.
    const Case cases[] = {
        {9, 3, 0, 0, 0}, {9, 2, 3, 3, 1}, {8, 1, 3, 0, 1}, {8, 2, 3, 0, 0}, {8, 2, 2, 2, 1},
        {7, 1, 3, 3, 1}, {7, 2, 0, 0, 0}, {6, 1, 1, 2, 0}, {6, 0, 1, 2, 1}, {6, 1, 1, 1, 1},
        {5, 0, 3, 3, 1}, {5, 1, 0, 0, 0}, {4, 0, 0, 0, 1}, {4, 0, 0, 1, 0}, {0, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        OfficerSetDomestic(8, c.ability);
        SetLevels(8, {c.d0, c.d1, c.d2});
        EXPECT_EQ(OfficerIsSkillLearnable(8, SKILL_ARITHMETIC), c.learnable)
            << "domestic " << c.ability << ": " << c.d0 << c.d1 << c.d2;
        // The same rule for diplomacy, over skills 3 to 5, for skill 4.
        OfficerSetDiplomacy(9, c.ability);
        // Levels d0 and d1 swap places so that skill 4, the one asked about, gets the level skill
        // 0 had above.
        SetLevels(9, {c.d1, c.d0, c.d2}, SKILL_ELOQUENCE);
        EXPECT_EQ(OfficerIsSkillLearnable(9, SKILL_ETIQUETTE), c.learnable)
            << "diplomacy " << c.ability << ": " << c.d1 << c.d0 << c.d2;
    }
}

TEST_F(OfficerTest, WarRule) {
    struct Case {
        uint32_t military;
        uint32_t levels[6];  // skills 6 to 11; skill 6 is the one asked
        uint32_t learnable;
    };
    // The limits match the domestic rule, but two of the six war skills may reach the top level
    // for 8, 6 and 4. With 8, one other skill at 3 still allows a rise from 2, and two others at 3
    // refuse it.
    const Case cases[] = {
        {9, {2, 3, 3, 3, 3, 3}, 1}, {9, {3, 0, 0, 0, 0, 0}, 0}, {8, {2, 3, 3, 0, 0, 0}, 0}, {8, {2, 3, 0, 0, 0, 0}, 1},
        {7, {1, 0, 0, 0, 0, 0}, 1}, {7, {2, 0, 0, 0, 0, 0}, 0}, {6, {1, 2, 2, 0, 0, 0}, 0}, {6, {1, 2, 0, 0, 0, 0}, 1},
        {6, {0, 2, 2, 0, 0, 0}, 1}, {5, {0, 3, 3, 3, 3, 3}, 1}, {5, {1, 0, 0, 0, 0, 0}, 0}, {4, {0, 1, 1, 0, 0, 0}, 0},
        {4, {0, 1, 0, 0, 0, 0}, 1}, {4, {0, 0, 0, 0, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        OfficerSetMilitary(12, c.military);
        for (uint32_t i = 0; i < 6; ++i) OfficerSetSkill(12, SKILL_MARTIAL_ARTS + i, c.levels[i]);
        // Several rows share a military value, so the message also gives the row's index.
        EXPECT_EQ(OfficerIsSkillLearnable(12, SKILL_MARTIAL_ARTS), c.learnable)
            << "military " << c.military << " case " << (&c - cases);
    }
}

TEST_F(OfficerTest, WarSkillCounts) {
    for (uint32_t s = SKILL_MARTIAL_ARTS; s < SKILL_COUNT; ++s) OfficerSetSkill(5, s, 3);
    EXPECT_EQ(OfficerHasAllWarSkillsMastered(5), 1u);
    OfficerSetSkill(5, SKILL_TACTICS, 2);
    EXPECT_EQ(OfficerHasAllWarSkillsMastered(5), 0u);
    EXPECT_EQ(OfficerHasAllWarSkillsMastered(230), 0u);

    // The level comes first and the officer second. A single war skill at the level is not enough:
    // scheming 1 fails, and adding musketry 2 passes for level 1 but not for level 2.
    EXPECT_EQ(OfficerHasWarSkillsAtLevel(1, 6), 0u);
    OfficerSetSkill(6, SKILL_SCHEMING, 1);
    OfficerSetSkill(6, SKILL_ARITHMETIC, 3);  // not a war skill
    EXPECT_EQ(OfficerHasWarSkillsAtLevel(1, 6), 0u);
    OfficerSetSkill(6, SKILL_MUSKETRY, 2);
    EXPECT_EQ(OfficerHasWarSkillsAtLevel(1, 6), 1u);
    EXPECT_EQ(OfficerHasWarSkillsAtLevel(2, 6), 0u);
}

TEST_F(OfficerTest, AbilitiesAndTraitsKeepTheirNeighbours) {
    // Abilities are four bits wide and packed side by side, so 0xFF must become 15 without leaking
    // into domestic or military.
    OfficerSetDiplomacy(7, 0xFF);  // cut to 4 bits
    EXPECT_EQ(OfficerGetDiplomacy(7), 15u);
    EXPECT_EQ(OfficerGetDomestic(7), 0u);
    EXPECT_EQ(OfficerGetMilitary(7), 0u);
    OfficerSetCharm(7, 15);
    OfficerSetDiplomacy(7, 0);
    EXPECT_EQ(OfficerGetCharmValue(7), 15u);
    EXPECT_EQ(OfficerGetMilitary(7), 0u);

    // Trait word 0b10'01'00'11'10'01'00'11: affinity 3, gift 0, greed 1, ...
    uint8_t* record = OfficerRecord(7);
    const uint32_t traits = 17;
    // Each byte holds the four pairs 3, 0, 1, 2 from the low bits up, so a getter that reads the
    // wrong pair within its byte gets a wrong number.
    record[traits] = 0x93;
    record[traits + 1] = 0x93;
    EXPECT_EQ(OfficerGetAffinity(7), 3u);
    EXPECT_EQ(OfficerGetPreferredGift(7), 0u);
    EXPECT_EQ(OfficerGetGreed(7), 1u);
    EXPECT_EQ(OfficerGetDrinking(7), 2u);
    EXPECT_EQ(OfficerGetTemper(7), 3u);
    EXPECT_EQ(OfficerGetIdealism(7), 2u);
    EXPECT_STREQ(OfficerGetGiftClassName(3), "南蛮物品");
    EXPECT_STREQ(OfficerGetGiftClassName(4), "");
    // The arguments are trait and value. Value 3 has a word for trait 4 but none for trait 1, and
    // a missing word is an empty string.
    EXPECT_STREQ(OfficerGetTraitWord(1, 0), "贫婪");
    EXPECT_STREQ(OfficerGetTraitWord(4, 3), "不能使计谋");
    EXPECT_STREQ(OfficerGetTraitWord(1, 3), "");
    EXPECT_STREQ(OfficerGetTraitWord(7, 0), "");
}

TEST_F(OfficerTest, FieldsLandAtTheirBytes) {
    // Nine single bytes, then 16-bit days, result, amount, merit, traits,
    // abilities, and the 32-bit skill word.
    const uint32_t days = 9, merit = days + 2 * 3, abilities = merit + 2 * 2, skills = abilities + 2;
    ASSERT_EQ(skills + 4, 25u);
    uint8_t* record = OfficerRecord(11);
    OfficerSetMissionDaysLeft(11, 0x0304);
    // The low byte comes first in the 16-bit fields.
    EXPECT_EQ(record[days], 0x04);
    EXPECT_EQ(record[days + 1], 0x03);
    OfficerSetMerit(11, 0x1122);
    EXPECT_EQ(record[merit], 0x22);
    EXPECT_EQ(record[merit + 1], 0x11);
    OfficerSetMilitary(11, 0xA);
    EXPECT_EQ(record[abilities + 1], 0x0A);
    OfficerSetSkill(11, SKILL_TACTICS, 3);  // bits 22-23
    // Skill 11 starts at bit 22, the top pair of the third byte, so level 3 gives 3 << 6 = 0xC0.
    EXPECT_EQ(record[skills + 2], 0xC0);
    OfficerSetLoyalty(11, 77);
    EXPECT_EQ(record[6], 77);
    EXPECT_EQ(OfficerTableBytes().size(), 230u * 25u);
}

TEST_F(OfficerTest, FallbackRecord) {
    EXPECT_EQ(OfficerGetFactionLeader(230), 250u);
    EXPECT_EQ(OfficerGetSuperior(230), 255u);
    EXPECT_EQ(OfficerGetClan(230), 200u);
    EXPECT_EQ(OfficerGetMissionTarget(230), 3u);
    // Written through id 500 and read through 231, to show that outside ids share one record.
    OfficerSetLoyalty(500, 42);
    EXPECT_EQ(OfficerGetLoyalty(231), 42u);
    // Keeps the 42 from staying in the shared record after the test.
    OfficerSetLoyalty(230, 0);
}

// A masterless officer who has appeared, living in holding `home`.
void MakeFree(uint32_t o, uint32_t home) {
    PersonSetRank(o, RANK_RONIN);
    PersonSetAppeared(o, 1);
    OfficerSetResidence(o, home);
}

TEST_F(OfficerTest, FindFreeOutsideProvince) {
    // Holding 1 lies in province 5, holding 2 in province 6.
    HoldingRecord(1)[1] = 5;
    HoldingRecord(2)[1] = 6;
    // Gives all officers a rank that does not count as free, so only those made free below can be
    // found.
    for (uint32_t o = 0; o < OFFICER_COUNT; ++o) PersonSetRank(o, RANK_FOOT_SOLDIER);
    EXPECT_EQ(OfficerFindFreeOutsideProvince(5), 0xFFFFu);

    // Officer 20 lives in province 5 and the rest in province 6. Officers 22 to 24 each fail one
    // condition (dead, held by an event, not appeared), which leaves 21 as the only match outside
    // province 5.
    MakeFree(20, 1);
    MakeFree(21, 2);
    MakeFree(22, 2);
    PersonSetDead(22, 1);
    MakeFree(23, 2);
    PersonSetEventHeld(23, 1);
    MakeFree(24, 2);
    PersonSetAppeared(24, 0);
    EXPECT_EQ(OfficerFindFreeOutsideProvince(5), 21u);
    EXPECT_EQ(OfficerFindFreeOutsideProvince(6), 20u);
}

TEST_F(OfficerTest, PlayerSubordinatesByRankLoyaltyAndId) {
    OfficerSetClan(0, 4);
    OfficerSetResidence(0, 9);
    OfficerSetSuperior(0, 100);
    struct Sub {
        uint32_t id, rank, loyalty;
    };
    // The order is higher rank, then higher loyalty, then lower id. So 31 and 34 of rank 3 come
    // first despite loyalty 10, then 33 with 70, then the tied 30 and 32.
    const Sub subs[] = {{30, 2, 50}, {31, 3, 10}, {32, 2, 50}, {33, 2, 70}, {34, 3, 10}};
    for (const Sub& s : subs) {
        OfficerSetClan(s.id, 4);
        OfficerSetResidence(s.id, 9);
        OfficerSetSuperior(s.id, 0);
        PersonSetRank(s.id, s.rank);
        OfficerSetLoyalty(s.id, s.loyalty);
        PersonSetAppeared(s.id, 1);
    }
    // Left out: in an army; elsewhere; of another clan.
    OfficerSetClan(35, 4);
    OfficerSetResidence(35, 9);
    OfficerSetSuperior(35, 0);
    PersonSetAppeared(35, 1);
    PersonSetInArmy(35, 1);
    OfficerSetClan(36, 4);
    OfficerSetResidence(36, 8);
    OfficerSetSuperior(36, 0);
    PersonSetAppeared(36, 1);
    OfficerSetClan(37, 5);
    OfficerSetResidence(37, 9);
    OfficerSetSuperior(37, 0);
    PersonSetAppeared(37, 1);

    // The function is given no length, so the buffer has room for every officer.
    uint16_t list[OFFICER_COUNT];
    // A wrong count stops the test before it reads entries that were never written.
    ASSERT_EQ(OfficerListPlayerSubordinates(list), 5u);
    const uint16_t expected[] = {31, 34, 33, 30, 32};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(list[i], expected[i]) << i;
}

}  // namespace
