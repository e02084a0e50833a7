/*
 * Checks the meeting in town with a fellow officer who is away on a mission: whether he can be
 * picked, where he can be met, and how advice changes his intimacy and merit. The fixture puts
 * officer 40 on a mission aimed at this town, and each test then alters what it studies. For the
 * conversations, the player's answers are queued before MeetColleague runs, because it uses them
 * up as it asks. The path taken is then read from the message numbers Said() returns, with the
 * officer's record showing the outcome.
 */
#include "town/colleagues.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/random.h"
#include "tests/town/town_scene_fixture.h"
#include "world/mission_kind.h"
#include "world/province.h"

namespace {

using ::testing::ElementsAre;

constexpr uint32_t kColleague = 40;
constexpr uint32_t kStudyKind = 13;  // compares arithmetic; target kind 2 (this town)

class Colleagues : public TownSceneTest {
protected:
    void SetUp() override {
        TownSceneTest::SetUp();
        // The fixed seed makes the pick rolls repeat from run to run.
        RandomSetSeedForTesting(kRandomStartSeed);
        Officer(kColleague, kClan, RANK_FOOT_GENERAL);
        PersonSetAcquainted(kColleague, 1);
        OnMission(kColleague, kStudyKind, kTown);
    }
    // Affinity is the low two bits of the trait word (no setter: data sets write it).
    static void SetAffinity(uint32_t o, uint32_t f) {
        uint8_t* traits = &OfficerRecord(o)[17];
        // Only the low two bits may change, since the rest of the byte holds other traits: 0xB6
        // with f = 1 becomes 0xB5. f must stay within 0 to 3, or it would spill into those other
        // bits.
        traits[0] = uint8_t((traits[0] & ~3u) | f);
    }
    static void OnMission(uint32_t o, uint32_t kind, uint32_t target) {
        PersonSetOnMission(o, 1);
        OfficerSetMissionKind(o, kind);
        OfficerSetMissionTarget(o, target);
        OfficerSetMissionDaysLeft(o, 30);
        // The pick also depends on this flag, as the "flag off" case below shows; kind 13 raises
        // flag 143.
        GameStateSetStoryFlag(130 + kind, 1);
    }
    // Whether the colleague is ever picked in 40 tries (a 20 % roll each).
    static bool EverPicked() {
        // At 20 % a try, an eligible colleague is missed 40 times running with a chance of 0.8^40,
        // about 1 in 7,500, so a miss can be read as not eligible.
        for (int i = 0; i < 40; ++i)
            if (PickColleague() == kColleague) return true;
        return false;
    }
};

// Both ends of the affinity range fit 8 - affinity, taken once for a comparison, three times for
// talent and twice for prices: affinity 3 gives 5, 15 and 10.
TEST(ColleagueThanks, ByAffinity) {
    EXPECT_EQ(ComparisonThanks(0), 8u);
    EXPECT_EQ(TalentThanks(0), 24u);
    EXPECT_EQ(PriceThanks(0), 16u);
    EXPECT_EQ(ComparisonThanks(3), 5u);
    EXPECT_EQ(TalentThanks(3), 15u);
    EXPECT_EQ(PriceThanks(3), 10u);
}

TEST_F(Colleagues, ThankingAndDispleasure) {
    PersonSetIntimacy(kColleague, 10);
    OfficerSetMerit(kColleague, 100);
    ThankPlayer(kColleague, 8);
    EXPECT_EQ(PersonGetIntimacy(kColleague), 18u);
    EXPECT_EQ(OfficerGetMerit(kColleague), 100 + 30 * MissionKindGetMeritWeight(kStudyKind));
    // 95 + 8 would be 103, so this reaches the ceiling of 99.
    PersonSetIntimacy(kColleague, 95);
    ThankPlayer(kColleague, 8);
    EXPECT_EQ(PersonGetIntimacy(kColleague), 99u);
    PersonSetIntimacy(kColleague, 2);
    ColleagueDispleased(kColleague);  // affinity 0 costs 4: floored
    EXPECT_EQ(PersonGetIntimacy(kColleague), 0u);
}

TEST_F(Colleagues, WhoComesUp) {
    // The control for the cases below: without it they would also pass if nobody were ever picked.
    EXPECT_TRUE(EverPicked());
    struct Case {
        const char* what;
        void (*change)();
    } cases[] = {
        {"work done", [] { PersonSetWorkDone(kColleague, 1); }},
        {"flag off", [] { GameStateSetStoryFlag(130 + kStudyKind, 0); }},
        {"elsewhere", [] { OfficerSetMissionTarget(kColleague, kTown + 1); }},
        {"under the player", [] { OfficerSetSuperior(kColleague, 0); }},
        {"in an army", [] { PersonSetInArmy(kColleague, 1); }},
        {"person 16", [] {}},
        {"player too high", [] { PersonSetRank(0, RANK_CASTLE_LORD); }},
        {"the player's own mission",
         [] {
             OfficerSetMissionKind(0, kStudyKind);
             OfficerSetMissionDaysLeft(0, 30);
         }},
    };
    for (const Case& c : cases) {
        // Each case must start from the eligible colleague again, otherwise the earlier changes
        // would add up and hide which one excludes him.
        SetUp();
        uint32_t who = kColleague;
        if (std::string(c.what) == "person 16") {
            Officer(16, kClan, RANK_FOOT_GENERAL);
            PersonSetAcquainted(16, 1);
            OnMission(16, kStudyKind, kTown);
            // Takes officer 40 off his mission, leaving 16 with the same rank, clan and mission
            // that make 40 eligible.
            PersonSetOnMission(kColleague, 0);
            who = 16;
        }
        c.change();
        bool picked = false;
        for (int i = 0; i < 40; ++i) picked = picked || PickColleague() == who;
        EXPECT_FALSE(picked) << c.what;
    }
}

TEST_F(Colleagues, MeetsOnlyWhereHisWorkIs) {
    OfficerSetMissionKind(kColleague, 7);  // rice: needs a rice shop
    EXPECT_FALSE(ColleagueMeetsHere(kColleague));
    TownLayoutRecord(0)[0] = 1;  // facility 1 in the first slot
    EXPECT_EQ(TownLayoutHasFacility(0, 1), 1u);
    EXPECT_TRUE(ColleagueMeetsHere(kColleague));
    // The rice shop is still in the layout, so this shows that it does not serve kind 23.
    OfficerSetMissionKind(kColleague, 23);
    EXPECT_FALSE(ColleagueMeetsHere(kColleague));
    OfficerSetMissionKind(kColleague, 13);
    EXPECT_TRUE(ColleagueMeetsHere(kColleague));
}

TEST_F(Colleagues, AdviceThePlayerKnowsBetter) {
    SetAffinity(kColleague, 1);
    PersonSetIntimacy(kColleague, 20);
    OfficerSetArithmeticSkill(0, 2);
    OfficerSetArithmeticSkill(kColleague, 1);
    dialog_script::AnswerRow(0);  // 建议
    MeetColleague(kColleague);
    EXPECT_THAT(Said(), ElementsAre(107, 119, 120, 143, 144, 158));
    EXPECT_EQ(PersonGetIntimacy(kColleague), 20 + ComparisonThanks(1));
    // No merit is set beforehand, so the check relies on the fixture's officer starting at 0.
    EXPECT_EQ(OfficerGetMerit(kColleague), 30 * MissionKindGetMeritWeight(kStudyKind));
    EXPECT_TRUE(PersonIsWorkDone(kColleague));
}

TEST_F(Colleagues, AdviceFromOneWhoKnowsLess) {
    SetAffinity(kColleague, 1);
    PersonSetIntimacy(kColleague, 20);
    // The lower rank and the reversed skills both differ from the test before, and the transcript
    // now opens with 106 and 118 instead of 107 and 119.
    PersonSetRank(kColleague, RANK_FOOT_SOLDIER);
    OfficerSetArithmeticSkill(0, 1);
    OfficerSetArithmeticSkill(kColleague, 2);
    dialog_script::AnswerRow(0);
    MeetColleague(kColleague);
    EXPECT_THAT(Said(), ElementsAre(106, 118, 120, 142, 144, 145, 149, 150, 148));
    // Displeasure costs 3 at affinity 1, against the 4 it costs at affinity 0.
    EXPECT_EQ(PersonGetIntimacy(kColleague), 17u);
}

TEST_F(Colleagues, ACoolColleagueOnlyGreets) {
    // Affinity matters as well: 20 is enough for a question at affinity 1 in the tests above,
    // while here 49 is not.
    PersonSetIntimacy(kColleague, 49);
    MeetColleague(kColleague);
    EXPECT_THAT(Said(), ElementsAre(107, 115, 116, 117));
    EXPECT_TRUE(dialog_script::Questions().empty());
    EXPECT_TRUE(PersonIsWorkDone(kColleague));
}

TEST_F(Colleagues, TalentSearchNamesTheUnscouted) {
    // A second call replaces the kind and target from SetUp and raises flag 133; flag 143 stays
    // up.
    OnMission(kColleague, 3, 0);
    PersonSetIntimacy(kColleague, 60);
    // Acquainted, without a clan and not yet scouted, 70 is the one name the second answer can
    // choose.
    Officer(70, CLAN_NONE, RANK_RONIN);
    PersonSetAcquainted(70, 1);
    dialog_script::AnswerRow(0);  // 建议
    dialog_script::AnswerRow(0);  // the one candidate
    MeetColleague(kColleague);
    EXPECT_THAT(Said(), ElementsAre(107, 119, 120, 126, 139, 141));
    EXPECT_TRUE(PersonIsScouted(70));
    EXPECT_EQ(PersonGetIntimacy(kColleague), 60 + TalentThanks(0));
}

TEST_F(Colleagues, TalentSearchWithNobodyLeft) {
    OnMission(kColleague, 3, 0);
    PersonSetIntimacy(kColleague, 60);
    dialog_script::AnswerRow(0);
    // Making every holding a town leaves the random draws something to name, unlike the next test.
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) HoldingSetKind(h, HOLDING_TOWN);
    MeetColleague(kColleague);  // names two random holdings
    EXPECT_THAT(Said(), ElementsAre(107, 119, 120, 126, 127, 134, 135, 136));
    // The advice fails, so the affinity 0 displeasure applies: 60 - 4.
    EXPECT_EQ(PersonGetIntimacy(kColleague), 56u);
}

// With every holding an empty castle the draws give up and the arithmetic
// levels are compared instead.
TEST_F(Colleagues, TalentSearchWithNoPlaceToNameEnds) {
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
        HoldingSetKind(h, HOLDING_CASTLE);
        HoldingSetOwnerClan(h, CLAN_NONE);
    }
    OnMission(kColleague, 3, 0);
    PersonSetIntimacy(kColleague, 60);
    dialog_script::AnswerRow(0);
    MeetColleague(kColleague);
    EXPECT_THAT(Said(), ElementsAre(107, 119, 120, 126, 143, 144, 158));
}

TEST_F(Colleagues, RiceAdviceNamesCheapAndDear) {
    OnMission(kColleague, 7, 0);
    SetAffinity(kColleague, 2);
    OfficerSetArithmeticSkill(0, 1);
    for (uint32_t p = 0; p < 3; ++p) ProvinceSetRicePriceIntel(p, 3);
    ProvinceSetRicePrice(0, 50);   // 500 a thousand: the cheapest
    ProvinceSetRicePrice(1, 200);  // 2000 x 8 / 10 = 1600 >= 1500
    ProvinceSetRicePrice(2, 180);  // 1440: not dear enough
    dialog_script::AnswerRow(0);
    MeetColleague(kColleague);
    EXPECT_THAT(Said(), ElementsAre(107, 119, 120, 159, 162));
    const auto& t = MessageTranscript();
    // Starts false so that a missing message 159 fails too. Slot 0 must hold the cheap province
    // and slot 1 the dear one.
    bool named = false;
    for (const auto& e : t)
        if (e.number == 159) named = e.textSlots[0] == ProvinceGetName(0) && e.textSlots[1] == ProvinceGetName(1);
    EXPECT_TRUE(named);
    EXPECT_EQ(PersonGetIntimacy(kColleague), PriceThanks(2));
}

}  // namespace
