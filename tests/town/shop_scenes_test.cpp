// The rice shop and the physician entered through their scene handlers on
// the generated world, with scripted answers.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/town/town_fixture.h"
#include "town/facility_helpers.h"
#include "town/inn.h"
#include "town/items.h"
#include "town/physician.h"
#include "town/rice_shop.h"
#include "town/town_hub.h"
#include "world/army.h"
#include "world/clan.h"
#include "world/item.h"
#include "world/player_state.h"
#include "world/province.h"

namespace {

// Each test queues all its answers before calling the scene handler, which takes them in the order
// they were queued. PendingAnswers() being 0 afterwards shows that the handler asked for every one
// of them. A new question anywhere in a scene shifts all later answers, so the script must change
// with it.
class ShopScenes : public TownTest {
protected:
    void SetUp() override {
        TownTest::SetUp();
        dialog_script::Start();
        // Clearing comes last, so messages said while the world was being set up cannot satisfy a
        // later check.
        ClearMessageTranscript();
    }
    // Both section and number are compared, because the same number can be said in more than one
    // section. Order and repetition do not count here.
    static bool SaidIn(uint32_t section, uint32_t number) {
        const auto said = Said();
        return std::find(said.begin(), said.end(), std::make_pair(section, number)) != said.end();
    }
};

// Each keeper greets the player under the plate of his own name.
TEST_F(ShopScenes, EachKeeperSpeaksUnderHisPlate) {
    // The handler is a plain function pointer, so one loop can run all three scenes with the same
    // one-answer visit.
    struct Case {
        uint32_t scene;
        void (*run)();
        uint32_t keeper;
    };
    for (const Case& c : {Case{SCENE_RICE_SHOP, SceneRiceShop, 251}, Case{SCENE_INN, SceneInn, 254},
                          Case{SCENE_PHYSICIAN, ScenePhysician, PHYSICIAN}}) {
        SCOPED_TRACE(c.scene);
        ClearMessageTranscript();
        GameStateSetScene(c.scene);
        // Leaving at once keeps the conversation down to the greeting, which is then at the front
        // of the transcript.
        dialog_script::AnswerRow(FRAME_LEAVE_CELL);
        c.run();
        EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
        // This must be an ASSERT: calling front() on an empty transcript would be undefined, so
        // the test has to stop here.
        ASSERT_FALSE(MessageTranscript().empty());
        const MessageTranscriptEntry& greeting = MessageTranscript().front();
        // The greeting's number is the politeness level itself, so the greetings take the first
        // numbers of each keeper's section.
        EXPECT_EQ(greeting.number, PolitenessLevel());
        EXPECT_EQ(greeting.speaker, c.keeper);
    }
}

// Sells the whole army stock in one deal. Mission value 1 is the rice, falling from 1000 to 0, and
// mission value 0 is the money, rising from 0 to 700 at a rice price of 100 and arithmetic skill
// 0. Changing the price or the skill in the set-up may change the 700.
TEST_F(ShopScenes, SellingArmyRiceAtTheRiceShop) {
    const uint32_t d = HoldingGetProvince(town);
    ProvinceSetRicePrice(d, 100);
    ProvinceSetRiceTraded(d, 0);
    // Read before the scene runs, because the sale itself raises the supply.
    const uint32_t supply = ProvinceGetRiceSupply(d);
    OfficerSetMissionKind(0, 8);
    OfficerSetArithmeticSkill(0, 0);
    PlayerStateSetMissionValue(0, 0);
    PlayerStateSetMissionValue(1, 1000);
    GameStateSetStoryValue(102, 1);
    GameStateSetScene(SCENE_RICE_SHOP);
    dialog_script::AnswerRow(0);  // the dealer
    dialog_script::AnswerRow(0);  // "卖出军粮"
    dialog_script::AnswerRow(0);  // "成交"
    // The menu comes back after the deal, so it takes a cancel to close it and then the leave cell
    // to go out to the town.
    dialog_script::AnswerCancel();
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneRiceShop();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_TRUE(SaidIn(1, PolitenessLevel()));
    EXPECT_TRUE(SaidIn(1, 7));
    EXPECT_TRUE(SaidIn(1, 27));
    EXPECT_EQ(PlayerStateGetMissionValue(0), 700);
    EXPECT_EQ(PlayerStateGetMissionValue(1), 0);
    // One sale raises the supply by 1, capped at 250: 120 becomes 121, while 250 stays 250.
    EXPECT_EQ(ProvinceGetRiceSupply(d), std::min(supply + 1, 250u));
    EXPECT_EQ(ProvinceIsRiceTraded(d), 1u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));
}

// One visit covers the cure and a purchase. The cure costs 30, so the purse goes from 100 to 70,
// and two units of the free medicine add nothing to the bill.
TEST_F(ShopScenes, CuredAndBuyingMedicineAtThePhysician) {
    constexpr uint32_t kFree = 181;  // "施药", priced 0
    // The final purse of 70 rests on this price. With any other price the purchase would change
    // the sum too, so the test stops here.
    ASSERT_EQ(ItemGetPrice(kFree), 0u);
    const uint32_t held = ItemGetCount(kFree);
    PersonSetRank(0, 1);
    PersonSetIll(0, 1);
    PlayerStateSetHealth(100);
    PlayerStateSetMoney(100);
    GameStateSetScene(SCENE_PHYSICIAN);
    dialog_script::AnswerRow(0);  // the physician
    dialog_script::AnswerRow(0);  // "治病"
    dialog_script::AnswerYes();   // 30 units
    dialog_script::AnswerRow(0);
    dialog_script::AnswerRow(1);                  // "买药"
    dialog_script::AnswerControl(kItemListOkId);  // the first, the cheapest
    dialog_script::AnswerNumber(2);
    dialog_script::AnswerYes();
    dialog_script::AnswerCancel();  // the picker again
    dialog_script::AnswerCancel();  // the menu
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    ScenePhysician();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(PersonIsIll(0), 0u);
    EXPECT_EQ(PlayerStateGetMoney(), 70u);
    EXPECT_EQ(ItemGetCount(kFree), held + 2);
    EXPECT_TRUE(SaidIn(8, 46));
    EXPECT_TRUE(SaidIn(8, 85));
    EXPECT_FALSE(PriceWarning());
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));
}

}  // namespace

namespace {

class InnScene : public ShopScenes {
protected:
    // Counts days in 30-day months, so a stay over a month's end still differs by the number of
    // nights: month 3, day 29 is 119 and the next day, month 4, day 0, is 120. The year is left
    // out, so the two dates compared must lie in the same year.
    static uint32_t Date() { return GameStateGetMonth() * 30 + GameStateGetDay(); }
};

// A night costs 2, so three nights take 6 of the 10 and leave 4. The same price gives the upper
// limit of the number question, 10 / 2 = 5.
TEST_F(InnScene, ThreeNightsAtTheInn) {
    PlayerStateSetMoney(10);
    PlayerStateSetHealth(100);
    GameStateSetDay(3);
    const uint32_t date = Date();
    GameStateSetScene(SCENE_INN);
    dialog_script::AnswerRow(0);  // the landlady
    dialog_script::AnswerNumber(3);
    dialog_script::AnswerYes();
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneInn();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(Date(), date + 3);
    EXPECT_EQ(PlayerStateGetMoney(), 4u);
    // Question 0 was the choice of the landlady, so index 1 is the number of nights.
    EXPECT_EQ(dialog_script::Questions()[1].maximum, 5);  // 10 units: five nights at most
    const uint32_t health = PlayerStateGetHealth();
    // The morning message follows the health after the stay: 4 below 120, 5 from 120 to 179, 6
    // from 180 up. That is why health is read after the scene.
    EXPECT_TRUE(SaidIn(4, health < 120 ? 4 : health < 180 ? 5 : 6));
    EXPECT_EQ(GameStateGetWorkPhase(), 0u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));
}

// A purse of 1 is below the price of a night, so no number of nights is asked for: a single yes
// follows the landlady, and exactly one night passes.
TEST_F(InnScene, ANightOnTheFloorCostsHealthNotMoney) {
    PlayerStateSetMoney(1);
    PlayerStateSetHealth(100);
    GameStateSetScene(SCENE_INN);
    const uint32_t date = Date();
    dialog_script::AnswerRow(0);
    dialog_script::AnswerYes();
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneInn();
    EXPECT_EQ(PlayerStateGetMoney(), 1u);
    EXPECT_TRUE(SaidIn(4, 54));
    EXPECT_EQ(Date(), date + 1);
}

// A hostile army one square from the town, with an attack order and 800 troops, ends the stay. The
// script has no leave answer, because the scene goes to the battle by itself.
TEST_F(InnScene, AStayBrokenOffBySiegeLeavesForTheBattle) {
    constexpr uint32_t a = 20;
    const uint32_t owner = HoldingGetOwnerClan(town);
    // The loop takes the lowest clan that is not the owner and has relation 0 with it. ClanIdValid
    // is tested first, so no relation is looked up for a town without a valid owner.
    uint32_t enemy = 0;
    while (enemy == owner || (ClanIdValid(owner) && ClanGetRelation(enemy, owner) != 0)) ++enemy;
    ArmySetOrderKind(a, ARMY_ORDER_ATTACK_HOLDING);
    ArmySetClan(a, enemy);
    ArmySetTroops(a, 800);
    ArmySetX(a, HoldingGetMapX(town) + 1);
    ArmySetY(a, HoldingGetMapY(town) + 1);
    ArmySetPhase(a, 3);
    PlayerStateSetMoney(10);
    GameStateSetScene(SCENE_INN);
    dialog_script::AnswerRow(0);
    dialog_script::AnswerNumber(3);
    dialog_script::AnswerYes();
    SceneInn();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_BATTLE));
    EXPECT_EQ(GameStateGetWorkPhase(), uint32_t(WORK_PHASE_HOSTILE_ARMY));
    EXPECT_EQ(PendingArmySlot, a);
    EXPECT_FALSE(SaidIn(4, 4) || SaidIn(4, 5) || SaidIn(4, 6) || SaidIn(4, 50));
    // Back at the inn with the phase still set: the war line, and the phase is reset.
    ClearPendingArmy();
    // Without troops and away from the town, the army cannot break off the second visit as well.
    ArmySetTroops(a, 0);
    ArmySetX(a, 0);
    ArmySetY(a, 0);
    ClearMessageTranscript();
    GameStateSetScene(SCENE_INN);
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneInn();
    EXPECT_TRUE(SaidIn(4, 50));
    EXPECT_EQ(GameStateGetWorkPhase(), 0u);
}

}  // namespace
