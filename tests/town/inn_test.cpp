/*
 * Runs the inn's visit piece by piece: waking after a stay, the greeting, who is present, the
 * traveller's news and talk with the townsperson. The tests steer it through the work phase, the
 * day, skills and a seeded random draw, then read the message numbers said and the state left
 * behind. InnPeople has to run before TownspersonTalk, since it decides which townsperson is
 * there.
 */
#include "town/inn.h"

#include <gtest/gtest.h>

#include "tests/town/shop_fixture.h"
#include "town/facility_helpers.h"
#include "world/province.h"

namespace {

constexpr uint32_t kSection = 4;

TEST(InnRules, NightsAndTheTownspersonLeaving) {
    EXPECT_EQ(InnMaxNights(3), 1u);
    EXPECT_EQ(InnMaxNights(250), 100u);
    EXPECT_EQ(InnMaxNights(1), 0u);
    // The chance falls by 20 for each level of eloquence, 60 − 20 × 3 = 0, so at level 3 the
    // townsperson stays.
    EXPECT_EQ(TownspersonLeaveChance(0), 60u);
    EXPECT_EQ(TownspersonLeaveChance(1), 40u);
    EXPECT_EQ(TownspersonLeaveChance(3), 0u);
}

class Inn : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        SetUpPlace(SCENE_INN);
        GameStateClearPresentSlots();
    }
    // The visit's townsperson: the hint-giver or the plain one.
    void Townsperson(bool hints) {
        // A successful 50 % draw brings the plain townsperson, hence the negation. The seed has to
        // be set right before InnPeople, or another draw would use it up. A failed ASSERT here
        // leaves this helper but not the calling test.
        SeedChance(50, !hints);
        InnPeople();
        ASSERT_EQ(InnTownsperson(), hints ? INN_HINT_TOWNSPERSON : INN_TOWNSPERSON);
    }
};

TEST_F(Inn, WakeUpByPhaseAndHealth) {
    struct Case {
        uint32_t phase, health, line, phaseAfter;
    } cases[] = {
        {WORK_PHASE_ENDED, 100, 4, 0},         {WORK_PHASE_ENDED, 150, 5, 0},        {WORK_PHASE_STOPPED, 190, 6, 0},
        {WORK_PHASE_HOSTILE_ARMY, 190, 50, 0}, {WORK_PHASE_RUNNING, 100, 0xFFFF, 1}, {WORK_PHASE_NONE, 100, 0xFFFF, 0},
    };
    for (const Case& c : cases) {
        ClearMessageTranscript();
        GameStateSetWorkPhase(c.phase);
        PlayerStateSetHealth(c.health);
        SayInnWakeUp();
        EXPECT_EQ(Said(kSection), c.line == 0xFFFF ? std::vector<uint32_t>{} : std::vector<uint32_t>{c.line})
            << c.phase << " " << c.health;
        EXPECT_EQ(GameStateGetWorkPhase(), c.phaseAfter);
    }
}

TEST_F(Inn, EnteringAfterABrokenOffStayResetsThePhase) {
    GameStateSetWorkPhase(WORK_PHASE_HOSTILE_ARMY);
    InnGreeting();
    EXPECT_EQ(Said(kSection), (std::vector<uint32_t>{50}));
    EXPECT_EQ(GameStateGetWorkPhase(), 0u);
    ClearMessageTranscript();
    // The first greeting used up the broken-off phase, so the second falls back to the ordinary
    // line for the player's politeness.
    InnGreeting();
    EXPECT_EQ(Said(kSection), (std::vector<uint32_t>{PolitenessLevel()}));
}

TEST_F(Inn, PeopleOfTheVisit) {
    Townsperson(false);
    EXPECT_EQ(GameStateGetPresentSlot(0), INN_LANDLADY);
    EXPECT_EQ(GameStateGetPresentSlot(1), INN_TRAVELLER);
    EXPECT_EQ(GameStateGetPresentSlot(2), INN_TOWNSPERSON);
    EXPECT_EQ(theMessageWindow.GetPersonSlot(0), INN_TOWNSPERSON);
    EXPECT_TRUE(InnTownspersonPresent());
}

TEST_F(Inn, TravellerWithoutAHoldingInTheRegionSaysAPlainLine) {
    GameStateSetDay(0);  // castle news of region 0, where nothing is owned
    TravellerNews();
    EXPECT_EQ(Said(kSection), (std::vector<uint32_t>{17, 19}));
}

TEST_F(Inn, TravellerBringsCastleNews) {
    GameStateSetDay(4);                             // region 1
    // The region sits above the two lowest bits, so 1 << 2 puts province 9 in region 1. Byte 1 of
    // the holding's record then places holding 7 in that province.
    ProvinceRecord(9)[PROVINCE_OFF_BITS] = 1 << 2;  // region 1
    HoldingRecord(7)[1] = 9;
    Castle(7, 2, 30);
    ClanSetHead(2, 30);
    GameStateSetDay(4);
    TravellerNews();
    EXPECT_EQ(Said(kSection), (std::vector<uint32_t>{17, 20, 21}));
    // Telling the news also records what the player now knows of the castle, with a timer of 3.
    EXPECT_EQ(HoldingGetIntelStores(7), 2u);
    EXPECT_EQ(HoldingGetIntelTown(7), 1u);
    EXPECT_EQ(HoldingGetIntelGarrison(7), 1u);
    EXPECT_EQ(HoldingGetIntelTimer(7), 3u);
}

TEST_F(Inn, TravellerStoryHint) {
    GameStateSetDay(2);
    TravellerNews();
    const std::vector<uint32_t> said = Said(kSection);
    ASSERT_EQ(said.size(), 3u);
    ASSERT_GE(said[1], 55u);
    ASSERT_LE(said[1], 62u);
    EXPECT_EQ(said[2], 24u);
    EXPECT_EQ(GameStateGetStoryFlag(22 + said[1] - 55), 1u);
}

TEST_F(Inn, TheHintGiverNeverWalksAway) {
    Townsperson(true);
    OfficerSetEloquenceSkill(0, 0);
    // At eloquence 0 a plain townsperson leaves with a 60 % chance per talk, so five talks would
    // lose him about 99 times in 100.
    for (int visit = 0; visit < 5; ++visit) TownspersonTalk();
    EXPECT_TRUE(InnTownspersonPresent());
    EXPECT_FALSE(WasSaid(kSection, 37));
    EXPECT_TRUE(WasSaid(kSection, 70) || WasSaid(kSection, 71) || WasSaid(kSection, 73) || WasSaid(kSection, 75) ||
                WasSaid(kSection, 77) || WasSaid(kSection, 79) || WasSaid(kSection, 80) || WasSaid(kSection, 81) ||
                WasSaid(kSection, 82) || WasSaid(kSection, 83));
}

TEST_F(Inn, TheTownspersonWalksAway) {
    Townsperson(false);
    OfficerSetEloquenceSkill(0, 0);
    ClearMessageTranscript();
    // The seed is fitted to the 60 % chance of eloquence 0 and must come directly before the talk
    // that draws it.
    SeedChance(60, true);
    TownspersonTalk();
    EXPECT_EQ(Said(kSection), (std::vector<uint32_t>{28, 37}));
    EXPECT_FALSE(InnTownspersonPresent());
    for (uint32_t i = 0; i < GAME_STATE_PRESENT_SLOTS; ++i) EXPECT_NE(GameStateGetPresentSlot(i), INN_TOWNSPERSON);
}

TEST_F(Inn, AnEloquentPlayerHearsTheGossip) {
    Townsperson(false);
    OfficerSetEloquenceSkill(0, 3);
    PlayerStateSetSkillProgress(SKILL_ELOQUENCE, 96);
    HoldingSetKind(kTown, HOLDING_TOWN);
    for (int visit = 0; visit < 3; ++visit) TownspersonTalk();
    EXPECT_TRUE(InnTownspersonPresent());
    EXPECT_EQ(Said(kSection).back(), 36u);
    // Three talks add one point of progress in total, not one each.
    EXPECT_EQ(PlayerStateGetSkillProgress(SKILL_ELOQUENCE), 97u);
}

}  // namespace
