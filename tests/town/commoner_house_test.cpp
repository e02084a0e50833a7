/*
 * Covers what can happen in a commoner's house: recruiting a lodger, giving him a gift, guessing
 * his character, dealing with a farmer, and the family events. The fixture sets the place and
 * loads its message section, which the SaidIn checks read. Some tests call one action directly,
 * while others set host, chapter and scene and run the whole scene on queued answers. Where a draw
 * decides the result, SeedFor fixes it just before the call.
 */
#include "town/commoner_house.h"

#include <gtest/gtest.h>

#include "tests/town/residence_fixture.h"
#include "town/samurai_residence.h"

namespace {

constexpr uint32_t kSection = 5;
constexpr uint32_t kLodger = 122;

class CommonerHouse : public ResidenceTest {
protected:
    void SetUp() override {
        ResidenceTest::SetUp();
        GameStateSetPlace(SCENE_COMMONER_HOUSE);
        theMessageWindow.LoadPlaceSection();
    }

    // A masterless officer lodging in the house.
    void MakeLodger(const Traits& t = {}) {
        MakeHost(kLodger, CLAN_NONE, RANK_RONIN, t);
        // These three follow MakeHost so that they override whatever it gave him. With stipend and
        // merit at 0, the values found after recruitment must come from the recruitment itself.
        OfficerSetSuperior(kLodger, 255);
        OfficerSetStipend(kLodger, 0);
        OfficerSetMerit(kLodger, 0);
    }
};

TEST_F(CommonerHouse, AMasterlessOfficerIsWonOverAsTheLordsRetainer) {
    MakeLodger({.affinity = 3});
    PersonSetAcquainted(kLodger, 1);
    PersonSetIntimacy(kLodger, 99);
    // With this rank the recruit becomes the player's own retainer, with superior 0; the next test
    // leaves the rank alone and the clan head gets him.
    PersonSetRank(0, RANK_CASTLE_LORD);
    OfficerSetEloquenceSkill(0, 3);
    OfficerSetEtiquetteSkill(0, 3);
    // The lowest accepted draw, 20, gives 20 + 15 + 6 = 41, one above the 40 to beat; 19 would
    // only equal it.
    SeedFor(99, [](uint32_t r) { return r > 19; });  // 10 + 30 < r + 15 + 6
    WinOverCommoner(kLodger);
    EXPECT_EQ(OfficerGetClan(kLodger), playerClan);
    EXPECT_EQ(OfficerGetSuperior(kLodger), 0u);
    EXPECT_EQ(OfficerGetResidence(kLodger), OfficerGetResidence(0));
    EXPECT_EQ(PersonGetRank(kLodger), uint32_t(RANK_FOOT_CAPTAIN));
    EXPECT_EQ(OfficerGetStipend(kLodger), 5u);
    EXPECT_EQ(OfficerGetMerit(kLodger), 500u);
    EXPECT_EQ(OfficerGetLoyalty(kLodger), 49u);
    EXPECT_EQ(SaidIn(kSection), (std::vector<uint32_t>{27, 29, 30}));
    ExpectNoFiller();
}

TEST_F(CommonerHouse, ARecruitForTheOrderServesTheClanHead) {
    MakeLodger({.affinity = 3});
    PersonSetIntimacy(kLodger, 1);  // no draw: 0 + 15 + 6 against 40 fails
    OfficerSetEloquenceSkill(0, 3);
    OfficerSetEtiquetteSkill(0, 3);
    WinOverCommoner(kLodger);
    EXPECT_EQ(OfficerGetClan(kLodger), uint32_t(CLAN_NONE));
    EXPECT_EQ(SaidIn(kSection), (std::vector<uint32_t>{28, 33, 34, 35}));

    // Cleared so that the second check sees only the second attempt's messages.
    ClearMessageTranscript();
    OfficerSetMissionKind(0, 25);
    OfficerSetMissionResult(0, 0);
    // Four different values let the mission result show that each ability counts by its square: 4
    // + 9 + 16 + 25 = 54, on a result reset to 0. Leaving one out would change the sum.
    OfficerSetDomestic(kLodger, 2);
    OfficerSetDiplomacy(kLodger, 3);
    OfficerSetCharm(kLodger, 4);
    OfficerSetMilitary(kLodger, 5);
    PersonSetIntimacy(kLodger, 99);
    SeedFor(99, [](uint32_t r) { return r > 19; });
    WinOverCommoner(kLodger);
    const uint32_t head = ClanGetHead(playerClan);
    EXPECT_EQ(OfficerGetSuperior(kLodger), head);
    EXPECT_EQ(OfficerGetResidence(kLodger), OfficerGetResidence(head));
    EXPECT_EQ(OfficerGetMissionResult(0), 4u + 9 + 16 + 25);
    // Mission value 1 records which person was recruited.
    EXPECT_EQ(PlayerStateGetMissionValue(1), int32_t(kLodger));
    EXPECT_EQ(SaidIn(kSection), (std::vector<uint32_t>{28, 31, 32, 70}));
}

TEST_F(CommonerHouse, AnotherClassThanTheFavouriteIsDislikedHere) {
    MakeLodger({.affinity = 2, .preferred = 0, .greed = 1});
    PersonSetIntimacy(kLodger, 10);
    GiveItem(5, ITEM_ART, 3);
    // Answers are used in the order queued: first the OK button of the item list, then the
    // confirmation.
    dialog_script::AnswerControl(kItemListOkId);
    dialog_script::AnswerYes();
    GiveGiftToCommoner(kLodger);
    // 10 + 2 + 3 + 2 = 17, where the first 2 equals his affinity and the 3 equals the last
    // argument of GiveItem.
    EXPECT_EQ(PersonGetIntimacy(kLodger), 10u + 2 + 3 + 2);  // f + w + 2
    EXPECT_EQ(OfficerGetLoyalty(kLodger), 60u);              // no loyalty here
    EXPECT_TRUE(PersonIsGiftGiven(kLodger));
    EXPECT_EQ(ItemGetCount(5), 0u);
    EXPECT_EQ(SaidIn(kSection), (std::vector<uint32_t>{36, 37, 41, 43, 47, 79}));
    ClearMessageTranscript();
    // No answers are queued for this second gift; it ends in messages of its own.
    GiveGiftToCommoner(kLodger);
    EXPECT_EQ(SaidIn(kSection), (std::vector<uint32_t>{74, 76, 77}));
}

TEST_F(CommonerHouse, TheCharacterQuizGivesTenForARightGuess) {
    MakeLodger({.preferred = 2, .drinking = 2});
    PersonSetIntimacy(kLodger, 95);
    // The row matches the preferred value 2, so the guess is right, and 95 + 10 stops at 99.
    dialog_script::AnswerRow(2);
    TalkWithCommoner(kLodger);
    EXPECT_EQ(PersonGetIntimacy(kLodger), 99u);  // capped
    EXPECT_TRUE(PersonIsCharacterKnown(kLodger));
    EXPECT_EQ(SaidIn(kSection), (std::vector<uint32_t>{49, 52, 81}));
    // The quiz offers no way to back out, so a row has to be chosen.
    EXPECT_FALSE(dialog_script::Questions()[0].cancelRow);

    MakeLodger({.preferred = 1, .drinking = 0});
    PersonSetIntimacy(kLodger, 20);
    ClearMessageTranscript();
    // Row 0 against the preferred value 1 is a wrong guess: it earns nothing, but costs nothing
    // either.
    dialog_script::AnswerRow(0);
    TalkWithCommoner(kLodger);
    EXPECT_EQ(PersonGetIntimacy(kLodger), 20u);
    EXPECT_EQ(SaidIn(kSection), (std::vector<uint32_t>{49, 54, 83}));
}

TEST_F(CommonerHouse, AFarmerTellsOfTheLandAndSpreadsRumours) {
    const uint32_t h = town;
    const uint32_t owner = otherClan;
    HoldingSetOwnerClan(h, owner);
    HoldingSetSupport(h, 3);
    HoldingSetCommerce(h, 250);
    HoldingSetPopulation(h, 200);
    // The people who leave the town move to the player's residence, so the two must be different
    // holdings, or loss and gain would fall on the same figure. The modulo wraps the last holding
    // round to 0.
    const uint32_t home = OfficerGetResidence(0) == h ? (h + 1) % HOLDING_COUNT : OfficerGetResidence(0);
    OfficerSetResidence(0, home);
    // Two below the cap of 250, so that the eight arrivals overrun it.
    HoldingSetPopulation(home, 248);
    HoldingSetIntelTown(h, 0);
    OfficerSetEloquenceSkill(0, 3);
    PersonSetIll(0, 0);
    const uint32_t progress = PlayerStateGetSkillProgress(SKILL_ELOQUENCE);

    // Land information: the strength window until a click.
    dialog_script::AnswerRow(0);
    dialog_script::AnswerCancel();
    FarmerMenu();
    // Only two rows without the order; the third row checked further down appears once the mission
    // against the owner is set.
    EXPECT_EQ(dialog_script::Questions()[0].texts, (std::vector<std::string>{"打听土地情报", "取消"}));
    EXPECT_EQ(HoldingGetIntelTown(h), 2u);
    EXPECT_EQ(SaidIn(kSection), (std::vector<uint32_t>{6, 7, 8}));
    EXPECT_EQ(TextAt(32, 48), "人口");
    // Population is stored in thousands: 200 is shown as 200000.
    EXPECT_EQ(TextAt(104, 48), "  200000");
    EXPECT_EQ(TextAt(104, 68), "     ---");  // a town shows no support
    EXPECT_EQ(TextAt(104, 88), "     250");

    // Rumours against the owner of the town, on the order against him.
    OfficerSetMissionKind(0, 5);
    OfficerSetMissionTarget(0, owner);
    OfficerSetMissionResult(0, 0);
    // The mark has to be clear, because a holding already worked yields nothing more, as the last
    // part of this test shows.
    PlayerStateSetHoldingWorked(h, 0);
    ClearMessageTranscript();
    dialog_script::AnswerRow(1);
    FarmerMenu();
    EXPECT_EQ(dialog_script::Questions().back().texts.size(), 3u);
    EXPECT_EQ(HoldingGetSupport(h), 0u);  // 3 − (7 to 9), not below 0
    // Eight leave: 200 - 8 = 192. At home 248 + 8 would be 256, so six of them are lost to the
    // cap, yet the mission result still gets 8.
    EXPECT_EQ(HoldingGetPopulation(h), 192u);
    EXPECT_EQ(HoldingGetPopulation(home), 250u);  // capped, while the order counts all 8
    EXPECT_EQ(OfficerGetMissionResult(0), 8u);
    EXPECT_TRUE(PlayerStateIsHoldingWorked(h));
    // Success adds 2 to the eloquence progress, with 97 as the limit.
    EXPECT_EQ(PlayerStateGetSkillProgress(SKILL_ELOQUENCE), std::min(progress + 2, 97u));
    EXPECT_EQ(SaidIn(kSection), (std::vector<uint32_t>{9, 11, 67}));
    ExpectNoFiller();

    // Once worked, nothing more moves.
    ClearMessageTranscript();
    SpreadRumours();
    EXPECT_EQ(SaidIn(kSection), (std::vector<uint32_t>{9, 66}));
    EXPECT_EQ(HoldingGetPopulation(h), 192u);
}

TEST_F(CommonerHouse, AFallAtHomeNeverLeavesTheHealthAtZero) {
    GameStateSetChapter(1);
    GameStateSetHost(232);
    // Low enough for the fall to use it all up, which brings out the floor of 1.
    PlayerStateSetHealth(15);
    // Set to the house first, so that finding the town afterwards proves the scene was left.
    GameStateSetScene(SCENE_COMMONER_HOUSE);
    SceneCommonerHouse();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(CommonerHousePerson(), 232u);
    EXPECT_EQ(PlayerStateGetHealth(), 1u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));
    EXPECT_EQ(SaidIn(kSection), (std::vector<uint32_t>{86, 87, 88, 89}));
}

TEST_F(CommonerHouse, AFarmersHouseWithoutAHost) {
    GameStateSetHost(255);
    GameStateSetScene(SCENE_COMMONER_HOUSE);
    dialog_script::AnswerRow(0);  // the farmer
    dialog_script::AnswerCancel();
    // After the farmer's menu is cancelled, control returns to the frame, where this answer leaves
    // the house.
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneCommonerHouse();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    const uint32_t p = CommonerHousePerson();
    // Either number stands for a farmer here, so the test accepts both.
    EXPECT_TRUE(p == 255 || p == 256) << p;
    EXPECT_EQ(dialog_script::Questions()[1].texts, (std::vector<std::string>{"打听土地情报", "取消"}));
    EXPECT_EQ(SaidIn(kSection), (std::vector<uint32_t>{0, 1}));
}

TEST_F(CommonerHouse, InTheFirstChapterTheFamilyOnlyGreets) {
    GameStateSetChapter(0);
    GameStateSetHost(232);
    GameStateSetScene(SCENE_COMMONER_HOUSE);
    dialog_script::AnswerRow(0);  // a click on her face: no menu is hers
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneCommonerHouse();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    // Both questions come from the frame, one for each queued answer; a menu for her would have
    // made a third.
    EXPECT_EQ(dialog_script::Questions().size(), 2u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));
    EXPECT_EQ(SaidIn(kSection), (std::vector<uint32_t>{13, 14}));
}

TEST_F(CommonerHouse, TheFamilyMemberOfTheLaterChapters) {
    GameStateSetChapter(1);
    GameStateSetHost(231);
    PlayerStateSetMoney(0);
    GameStateSetScene(SCENE_COMMONER_HOUSE);
    // A draw from 65 to 74 leads to the event told by messages 95 and 96. The person met is then
    // 233, although the host was set to 231.
    SeedFor(100, [](uint32_t r) { return r >= 65 && r < 75; });
    SceneCommonerHouse();
    EXPECT_EQ(CommonerHousePerson(), 233u);
    EXPECT_EQ(SaidIn(kSection), (std::vector<uint32_t>{86, 95, 96}));
}

TEST_F(CommonerHouse, TheMoneyRequestTakesAtMostFortyKan) {
    for (uint32_t i = 0; i < ITEM_COUNT; ++i) ItemSetCount(i, 99);  // nothing the family could give
    GameStateSetChapter(1);
    struct Case {
        uint32_t money, after;
    } cases[] = {{499, 499}, {500, 500 - 150}, {5000, 5000 - 400}};
    // Below 500 nothing is taken. At 500 the request takes 150, which is 30 %; that share of 5000
    // would be 1500, so the limit of 400 applies.
    for (const Case& c : cases) {
        PlayerStateSetMoney(c.money);
        // Host and scene are set anew each round, so no round depends on what the previous visit
        // left behind.
        GameStateSetHost(234);
        GameStateSetScene(SCENE_COMMONER_HOUSE);
        ClearMessageTranscript();
        SceneCommonerHouse();
        EXPECT_EQ(PlayerStateGetMoney(), c.after) << c.money;
    }
}

}  // namespace
