#include "town/horse_market.h"

#include <gtest/gtest.h>

#include "shell/message_transcript.h"
#include "tests/town/market_fixture.h"
#include "town/facility_helpers.h"
#include "town/horse_market_rules.h"
#include "town/scene_frame.h"
#include "world/clan.h"
#include "world/holding.h"
#include "world/province.h"

namespace {

constexpr uint32_t kOrderWarHorses = 9;

class HorseMarket : public MarketTest {
protected:
    void SetUp() override {
        MarketTest::SetUp();
        province = HoldingGetProvince(town);
        OfficerSetArithmeticSkill(0, 0);
        Enter(SCENE_HORSE_MARKET);
        PersonSetIll(0, 1);  // no cheap horse is offered to an ill player
    }
    uint32_t province = 0;
};

// The dealer greets the player by his clan's name, which ends in 家 itself.
TEST_F(HorseMarket, TheGreetingNamesTheClanOnce) {
    const std::string clan = ClanGetName(OfficerGetClan(0));
    ASSERT_EQ(clan.substr(clan.size() - 2), "家");
    theMessageWindow.LoadSection(2);
    ClearMessageTranscript();
    HorseMarketGreeting();
    ASSERT_FALSE(MessageTranscript().empty());
    const std::string said = MessageTranscript().front().text;
    EXPECT_NE(said.find(clan + "的"), std::string::npos) << said;
    EXPECT_EQ(said.find("家家"), std::string::npos) << said;
}

// A scene the story runs as the player enters has received him: the dealer's
// greeting does not follow it; an entry that says nothing leaves the greeting.
TEST_F(HorseMarket, AnEntrySceneThatSpeaksStandsInForTheGreeting) {
    struct Case {
        const char* block;
        std::vector<uint32_t> lines;
    };
    for (const Case& c : {Case{"CmdSayDialogue w:13", {13}}, Case{"CmdNextStep", {PolitenessLevel()}}}) {
        SCOPED_TRACE(c.block);
        UseStory(std::string("chunk 0\nevent\nheader all 2\nstep 0\nclause 0 all 2\nblock 0\n") + c.block +
                 "\nend 0\n");
        Enter(SCENE_HORSE_MARKET);
        dialog_script::AnswerRow(FRAME_LEAVE_CELL);
        SceneHorseMarket();
        EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
        EXPECT_EQ(Lines(), c.lines);
    }
}

TEST_F(HorseMarket, ASurveyLearnsThePrice) {
    ProvinceSetHorsePriceIntel(province, 0);
    dialog_script::AnswerRow(0);    // the dealer
    dialog_script::AnswerRow(0);    // "调查马市" (no war-horse order)
    dialog_script::AnswerCancel();  // the horse market's table
    dialog_script::AnswerCancel();
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneHorseMarket();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(ProvinceGetHorsePriceIntel(province), 3u);
    EXPECT_EQ(Lines(), (std::vector<uint32_t>{PolitenessLevel(), 49, 46, 49}));
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));
}

// A budget of 999 with a batch price of 500 buys one batch of a larger stock
// at the first price and keeps 499.
TEST_F(HorseMarket, WarHorsesInBatchesOfTen) {
    OfficerSetMissionKind(0, kOrderWarHorses);
    OfficerSetMissionResult(0, 0);
    PlayerStateSetMissionValue(0, 999);
    ProvinceSetHorsePrice(province, 50);
    ASSERT_EQ(ProvinceGetHorsePrice(province), 50u);
    ProvinceSetHorseStock(province, 3);
    dialog_script::AnswerRow(0);
    dialog_script::AnswerRow(0);  // "购买军马"
    dialog_script::AnswerRow(0);  // the last offer: "成交" (arithmetic 0)
    dialog_script::AnswerCancel();
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneHorseMarket();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(PlayerStateGetMissionValue(0), 499);
    EXPECT_EQ(OfficerGetMissionResult(0), 10u);
    EXPECT_EQ(ProvinceGetHorseStock(province), 2u);
    EXPECT_EQ(ProvinceGetHorsePriceIntel(province), 3u);
    for (uint32_t n : {23u, 26u, 28u, 18u}) EXPECT_TRUE(WasSaid(n)) << n;
}

TEST_F(HorseMarket, AFailedPleaEndsTheVisitAtOnce) {
    OfficerSetMissionKind(0, kOrderWarHorses);
    PlayerStateSetMissionValue(0, 5000);
    ProvinceSetHorsePrice(province, 50);
    ProvinceSetHorseStock(province, 3);
    OfficerSetArithmeticSkill(0, 2);  // 1 while ill
    SeedFirstChance(70, false);       // 60 + 10 x 1
    dialog_script::AnswerRow(0);
    dialog_script::AnswerRow(0);
    dialog_script::AnswerRow(0);  // "杀价" fails
    SceneHorseMarket();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_TRUE(WasSaid(34));
    EXPECT_EQ(PlayerStateGetMissionValue(0), 5000);
    EXPECT_EQ(ProvinceGetHorseStock(province), 3u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));
}

// Through the scene, and through the dealer's menu alone, which sends the
// player back to the town itself.
TEST_F(HorseMarket, AFailedPleaOverTheCheapHorseEndsTheVisit) {
    for (const bool alone : {false, true}) {
        SCOPED_TRACE(alone ? "the dealer's menu" : "the scene");
        Enter(SCENE_HORSE_MARKET);
        OfficerSetArithmeticSkill(0, 1);  // one plea before the last offer
        OfficerSetHorsemanshipSkill(0, 3);
        ProvinceSetHorseStock(province, 3);
        uint32_t horse = ITEM_COUNT;
        for (uint32_t i = 0; i < ITEM_COUNT && horse == ITEM_COUNT; ++i)
            if (ItemGetKind(i) == KIND_HORSE && ItemGetOwner(i) == 255 && ItemGetPrice(i) <= PlayerStateGetMoney())
                horse = i;
        ASSERT_LT(horse, uint32_t(ITEM_COUNT)) << "no horse for sale";
        // The dealer offers a horse (the first draw is within the horsemanship)
        // and the plea fails (the second).
        const uint32_t offerDraw = 2 * ProvinceGetRegion(province) + 6;
        for (uint32_t seed = 1;; ++seed) {
            RandomSetSeedForTesting(seed);
            if (Random(offerDraw) <= 3 && !RandomChance(HorsePleaChance(1, 0))) {
                RandomSetSeedForTesting(seed);
                break;
            }
        }
        if (alone) {
            theMessageWindow.LoadSection(SCENE_HORSE_MARKET);
            dialog_script::AnswerRow(0);  // "杀价" fails
            EXPECT_EQ(HorseMarketMenu(0), FACILITY_END);
        } else {
            dialog_script::AnswerRow(0);  // the dealer
            dialog_script::AnswerRow(0);  // "杀价" fails
            SceneHorseMarket();
        }
        EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
        EXPECT_TRUE(WasSaid(64));
        EXPECT_FALSE(WasSaid(18));
        EXPECT_EQ(PlayerStateGetMoney(), 10000u);
        EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));
    }
}

TEST_F(HorseMarket, LessonsRefusedByAbilityAndNothingLeftAtThree) {
    OfficerSetMilitary(0, 4);
    OfficerSetMartialArtsSkill(0, 1);
    OfficerSetMusketrySkill(0, 1);  // two war skills at 1: w(1)
    OfficerSetHorsemanshipSkill(0, 0);
    dialog_script::AnswerRow(0);
    dialog_script::AnswerRow(1);  // "学习马术"
    dialog_script::AnswerCancel();
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneHorseMarket();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_TRUE(WasSaid(36));
    EXPECT_TRUE(WasSaid(54));

    OfficerSetHorsemanshipSkill(0, 3);
    Enter(SCENE_HORSE_MARKET);
    PersonSetIll(0, 1);
    dialog_script::AnswerRow(0);
    dialog_script::AnswerRow(1);
    dialog_script::AnswerCancel();
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneHorseMarket();
    EXPECT_EQ(Lines(), (std::vector<uint32_t>{PolitenessLevel(), 49, 36, 37, 49}));
}

}  // namespace
