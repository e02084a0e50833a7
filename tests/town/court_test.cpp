/*
 * Checks the rules behind the court scenes one at a time: contribution gained by a donation, the
 * next free title, the value of gifts and tea parties, the noble's reactions, lost intimacy and
 * the player's court level. The fixture sets up one clan with the player as officer 0 and fills
 * the title table, and a test then frees or reassigns single titles. Contribution, intimacy,
 * skills and title holders live in shared world records, so a test sets what its rule reads before
 * the call.
 */
#include "town/court.h"

#include <gtest/gtest.h>

#include "tests/world/map_fixture.h"
#include "world/clan.h"
#include "world/court_title.h"
#include "world/item.h"
#include "world/officer.h"
#include "world/person.h"

namespace {

// The holder is neither the player nor the clan's head, so a full title table raises neither of
// them.
constexpr uint32_t kClan = 4;
constexpr uint32_t kHead = 20;
constexpr uint32_t kHolder = 40;

class Court : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        MakeClan(kClan, kHead);
        MakeOfficer(0, kClan);
        MakeOfficer(kHolder, kClan);
        // Every title held, each of level n / 7.
        for (uint32_t n = 0; n < COURT_TITLE_COUNT; ++n) {
            CourtTitleRecord(n)[COURT_TITLE_OFF_HOLDER] = kHolder;
            CourtTitleRecord(n)[COURT_TITLE_OFF_RANK] = uint8_t(n / 7);
        }
    }
    // Writes the raw byte, which lets a test store the marks 255 (free) and 254 (reserved) that
    // are not persons.
    static void Unhold(uint32_t n, uint32_t holder = 255) {
        CourtTitleRecord(n)[COURT_TITLE_OFF_HOLDER] = uint8_t(holder);
    }
    static void Skills(uint32_t eloquence, uint32_t etiquette, uint32_t tea) {
        OfficerSetSkill(0, SKILL_ELOQUENCE, eloquence);
        OfficerSetSkill(0, SKILL_ETIQUETTE, etiquette);
        OfficerSetSkill(0, SKILL_TEA_CEREMONY, tea);
    }
};

// The gain is X / 1000 rounded down, capped at 150 − C while C is below 140: at 139 the last row
// is cut from 200 to 11. The friend gains amount / 200 through the noble (2000 gives 10) and
// amount / 500 directly (2000 gives 4), and stops at 99.
TEST_F(Court, ContributionGainBelowTheCeiling) {
    struct Case {
        bool byNoble;
        uint32_t amount, noble, friendOf, eloquence, etiquette, tea, contribution, gain, friendAfter;
    } cases[] = {
        // X = 2000 + 20 × (50 + 20) = 3400.
        {true, 2000, 20, 50, 0, 0, 0, 0, 3, 60},
        {false, 2000, 20, 50, 0, 0, 0, 0, 2, 54},
        // X = 1000 + 400 + 500 + 800 = 2700, then at most 150 − C.
        {false, 1000, 0, 0, 1, 1, 1, 0, 2, 2},
        {false, 10000, 0, 0, 0, 0, 0, 135, 10, 20},
        {false, 200000, 0, 0, 0, 0, 0, 139, 11, 99},
    };
    for (const Case& c : cases) {
        // The call raises the friend's intimacy, so every input is set anew for each case.
        ClanSetCourtContribution(kClan, c.contribution);
        PersonSetIntimacy(kCourtNoble, c.noble);
        PersonSetIntimacy(kCourtNobleFriend, c.friendOf);
        Skills(c.eloquence, c.etiquette, c.tea);
        EXPECT_EQ(CourtContributionGain(c.byNoble, c.amount), c.gain) << c.amount << " at " << c.contribution;
        EXPECT_EQ(PersonGetIntimacy(kCourtNobleFriend), c.friendAfter);
    }
}

TEST_F(Court, ContributionGainAboveTheCeilingIsByChance) {
    ClanSetCourtContribution(kClan, 140);
    // This amount leaves no room for chance and is checked once. The larger one is random, so its
    // range is checked over 50 draws.
    EXPECT_EQ(CourtContributionGain(false, 3999), 1u);
    for (int i = 0; i < 50; ++i) {
        const uint32_t gain = CourtContributionGain(false, 10000);  // Random(5) + 1
        EXPECT_GE(gain, 1u);
        EXPECT_LE(gain, 5u);
    }
}

// The steps build on one another: a title freed early stays free, and the later ones narrow the
// choice by raising the head's own level. 255 means that no title fits.
TEST_F(Court, FreeTitleIsUnheldAffordableAndAboveTheHeads) {
    ClanSetCourtContribution(kClan, 10);  // levels 0-2: (d + 1)² < 10
    EXPECT_EQ(FreeCourtTitleFor(), 255u);
    Unhold(15, 254);  // level 2, reserved: counts as unheld
    EXPECT_EQ(FreeCourtTitleFor(), 15u);
    Unhold(3);  // level 0 comes first
    EXPECT_EQ(FreeCourtTitleFor(), 3u);
    Unhold(21);                     // level 3: (3 + 1)² = 16 is not below 10
    CourtTitleSetHolder(2, kHead);  // the head holds level 0: only 15 lies above it
    EXPECT_EQ(FreeCourtTitleFor(), 15u);
    CourtTitleSetHolder(16, kHead);  // now level 2: nothing above within reach
    EXPECT_EQ(FreeCourtTitleFor(), 255u);
}

TEST_F(Court, TheLastTitleIsNeverGiven) {
    // Title 99 has level 14 and needs (14 + 1)² = 225 to be below 255, so it is affordable and is
    // refused purely for being the last.
    ClanSetCourtContribution(kClan, 255);
    Unhold(99);
    EXPECT_EQ(FreeCourtTitleFor(), 255u);
}

void MakeItem(uint32_t i, uint32_t cls, uint32_t sub, uint32_t worth) {
    ItemRecord(i)[ITEM_OFF_BITS] = uint8_t(worth | sub << 3 | cls << 5);
    ItemSetAppraised(i, 1);
}

// The foreign and treasure rows follow charm + 3 × worth + 20, as in 10 + 21 + 20 = 51. Art adds 4
// instead of 20 (3 + 21 + 4 = 28) and books 5. The two drink rows differ in sub alone, 21 against
// 9.
TEST_F(Court, GiftValueByClassAndWorth) {
    struct Case {
        uint32_t cls, sub, worth, charm, gain, message;
    } cases[] = {
        {ITEM_FOREIGN, 0, 7, 10, 51, 43}, {ITEM_TREASURE, 0, 6, 10, 48, 46}, {ITEM_FOREIGN, 0, 3, 0, 29, 49},
        {ITEM_ART, 0, 7, 3, 28, 52},      {ITEM_BOOK, 0, 4, 9, 26, 55},      {ITEM_DRINK, 2, 2, 8, 21, 55},
        {ITEM_DRINK, 0, 2, 8, 9, 61},     {ITEM_ARMS, 0, 7, 15, 14, 58},     {ITEM_ARMS, 1, 3, 15, 10, 61},
    };
    for (const Case& c : cases) {
        MakeItem(1, c.cls, c.sub, c.worth);
        const NobleGiftValue value = ValueNobleGift(1, c.charm);
        EXPECT_EQ(value.gain, c.gain) << c.cls << "/" << c.worth;
        EXPECT_EQ(value.message, c.message) << c.cls << "/" << c.worth;
    }
}

// The arguments are intimacy, worth, tea skill and charm. The divisor falls from 4 to 3 to 2 as
// intimacy grows, but the worth that counts falls too: 2 is taken off in the middle band and 5 in
// the top one. A utensil below that adds nothing, leaving 4 / 3 = 1 and 5 / 2 = 2.
TEST(NobleTea, GainByIntimacyBand) {
    EXPECT_EQ(NobleTeaGain(10, 7, 2, 4), (4u + 28) / 4);
    EXPECT_EQ(NobleTeaGain(50, 7, 2, 4), (4u + 2 * 2 * 5) / 3);
    EXPECT_EQ(NobleTeaGain(50, 1, 3, 4), 4u / 3);
    EXPECT_EQ(NobleTeaGain(80, 7, 2, 4), (4u + 3 * 2 * 2) / 2);
    EXPECT_EQ(NobleTeaGain(90, 4, 3, 5), 5u / 2);
}

// Intimacy is looked at first: at 80 even a gain of 60 gives 113, while 79 leaves the choice to
// the gain.
TEST(NobleTea, ReactionByIntimacyThenGain) {
    struct Case {
        uint32_t gain, intimacy, message;
    } cases[] = {{1, 99, 112}, {60, 80, 113}, {50, 79, 114}, {30, 40, 115}, {10, 40, 106}, {5, 40, 107}, {4, 40, 108}};
    for (const Case& c : cases) EXPECT_EQ(NobleReaction(c.gain, c.intimacy), c.message) << c.gain;
}

TEST_F(Court, IntimacyLossNeverEndsTheAcquaintance) {
    PersonSetIntimacy(kCourtNoble, 5);
    LowerCourtIntimacy(kCourtNoble, 0);  // charm above 10: nothing is lost
    EXPECT_EQ(PersonGetIntimacy(kCourtNoble), 5u);
    PersonSetIntimacy(kCourtNoble, 3);
    LowerCourtIntimacy(kCourtNoble, 6);
    EXPECT_EQ(PersonGetIntimacy(kCourtNoble), 1u);
    // Even an intimacy of 0 is lifted to 1, so the lower limit applies when nothing is taken off.
    PersonSetIntimacy(kCourtNoble, 0);
    LowerCourtIntimacy(kCourtNoble, 0);
    EXPECT_EQ(PersonGetIntimacy(kCourtNoble), 1u);
}

// Titles 11 and 12 both carry level 11 / 7 = 12 / 7 = 1 in their records, yet the results are 1
// and 2, so the index decides and not the stored level.
TEST_F(Court, LevelFollowsTheHighestTitleIndex) {
    EXPECT_EQ(CourtLevel(), 0u);
    CourtTitleSetHolder(11, 0);
    EXPECT_EQ(CourtLevel(), 1u);
    CourtTitleSetHolder(12, 0);
    EXPECT_EQ(CourtLevel(), 2u);
}

}  // namespace
