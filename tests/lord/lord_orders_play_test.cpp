// The lord's orders played through the scene table on the generated world:
// a presiding player-lord gives a retainer a farming mission through the
// pickers, then at the next council leads an army out to the map.
#include "app/scene_table.h"
#include "lord/army_dialog.h"
#include "lord/lord_orders.h"
#include "lord/mission_rules.h"
#include "tests/lord/lord_orders_fixture.h"
#include "town/castle_picker.h"
#include "world/mission_kind.h"

namespace {

using dialog_script::AnswerCancel;
using dialog_script::AnswerControl;
using dialog_script::AnswerNumber;
using dialog_script::AnswerRow;
using dialog_script::AnswerYes;
using dialog_script::QuestionKind;

constexpr uint32_t kFarming = 12;

class LordOrdersPlay : public LordOrdersTest {
protected:
    // Of his holdings only the rice fields have work left.
    static void OnlyFarmingLeft(uint32_t h) {
        HoldingSetRiceYield(h, HoldingGetRiceYieldMax(h) - 5);
        HoldingSetCommerce(h, 250);
        HoldingSetMine(h, HoldingGetMineMax(h));
        HoldingSetDefence(h, DefenceCeiling(HoldingGetScale(h)));
        HoldingSetSupport(h, 98);
        HoldingSetSurveyed(h, 1);
        HoldingSetInBattle(h, 0);
    }

    static std::vector<std::string> MenuRows(size_t i) {
        const std::vector<dialog_script::Question> menus = Asked(QuestionKind::Menu);
        return i < menus.size() ? menus[i].texts : std::vector<std::string>{};
    }
};

TEST_F(LordOrdersPlay, AFarmingMissionThroughThePickersThenAnArmyToTheMap) {
    const uint32_t enemy = OrderToTakeACastle();
    ASSERT_NE(enemy, 255u);
    // A second castle of his, given to the clan.
    uint32_t second = 0;
    while (second < HOLDING_COUNT && (second == home_ || second == enemy || HoldingGetKind(second) != HOLDING_CASTLE ||
                                      HoldingGetRiceYieldMax(second) < 5))
        ++second;
    ASSERT_LT(second, uint32_t(HOLDING_COUNT));
    HoldingSetOwnerClan(second, clan_);
    HoldingSetLord(second, 0);
    for (uint32_t h : {home_, second}) {
        ASSERT_FALSE(HoldingIsFarmingBarred(h));
        ASSERT_GE(HoldingGetRiceYieldMax(h), 5u);
        OnlyFarmingLeft(h);
    }
    // The province list starts with the lower province; its first castle.
    const uint32_t p1 = HoldingGetProvince(home_), p2 = HoldingGetProvince(second);
    const uint32_t target = p1 < p2 ? home_ : p2 < p1 ? second : std::min(home_, second);

    AnswerRow(MISSION_DOMESTIC);
    AnswerYes();
    AnswerRow(0);  // the first retainer
    AnswerRow(2);  // farming
    AnswerYes();
    AnswerRow(0);  // by province
    AnswerRow(0);
    AnswerControl(kPickerConfirm);
    AnswerYes();
    AnswerNumber(4000);
    AnswerCancel();  // nobody else
    AnswerCancel();  // no more orders
    SceneTable[SCENE_COUNCIL]();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    ExpectOpen();
    EXPECT_EQ(MenuRows(0), (std::vector<std::string>{"战争", "军备", "谋略", "内政", "取消"}));
    EXPECT_EQ(MenuRows(1), (std::vector<std::string>{"调查米价", "调查马价", "开垦农田", "武将修习", "取消"}));
    EXPECT_EQ(MenuRows(2), (std::vector<std::string>{"国\xA1\x40别", "所有对象", "取消"}));
    const std::vector<uint32_t> lines = Lines();
    for (uint32_t n : {119u, 123u, 126u, 127u, 134u, 137u, 195u, 198u, 199u, 138u, 139u, 149u})
        EXPECT_TRUE(Said(n)) << n;
    EXPECT_EQ(lines.back(), 149u);

    const uint32_t r = Council.attendees[0];
    ASSERT_GE(r, kFirst);
    ASSERT_LT(r, kFirst + kRetainers);
    EXPECT_EQ(OfficerGetMissionKind(r), kFarming);
    EXPECT_EQ(OfficerGetMissionTarget(r), target);
    EXPECT_EQ(OfficerGetMissionDaysLeft(r), 80u);
    EXPECT_EQ(OfficerGetMissionAmount(r), 4000u);
    EXPECT_EQ(PersonIsOnMission(r), 1u);
    EXPECT_EQ(HoldingGetWarFunds(home_), 16000u);
    for (uint32_t o = kFirst; o < kFirst + kRetainers; ++o)
        if (o != r) {
            EXPECT_EQ(OfficerGetMissionKind(o), 255u) << o;
        }
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_CASTLE)) << "back to his castle";

    // The next council: war, with more funds than proposed.
    GameStateSetScene(SCENE_COUNCIL);
    dialog_script::Start();
    ClearMessageTranscript();
    AnswerRow(MISSION_WAR);
    AnswerYes();
    AnswerControl(kArmyFirstGoodButton + ARMY_GOOD_FUNDS);
    AnswerNumber(2500);
    AnswerControl(kArmyConfirmButton);
    SceneTable[SCENE_COUNCIL]();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    ExpectOpen();
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_MAP));
    EXPECT_EQ(GameStateGetCurrentTown(), 255u);
    EXPECT_EQ(OfficerGetMissionKind(r), kFarming) << "a retainer away is no attendee";
    // Home less army 0's amounts: two thirds of 3000, its rice, the funds asked.
    EXPECT_EQ(ArmyGetTroops(0), 2000u);
    EXPECT_EQ(HoldingGetSoldiers(home_), 1000u);
    EXPECT_EQ(ArmyGetRice(0), 1200u);
    EXPECT_EQ(HoldingGetArmyRice(home_), 18800u);
    EXPECT_EQ(ArmyGetFunds(0), 2500u);
    EXPECT_EQ(HoldingGetWarFunds(home_), 13500u);
    EXPECT_EQ(ArmyGetGuns(0), 400u);
    EXPECT_EQ(HoldingGetGuns(home_), 400u);
    EXPECT_EQ(ArmyGetHorses(0), 400u);
    EXPECT_EQ(HoldingGetHorses(home_), 300u);
    EXPECT_EQ(ArmyGetCannons(0), 1u);
    EXPECT_EQ(HoldingGetCannons(home_), 2u);
    EXPECT_EQ(ArmyGetCommander(0, 0), 0u);
    for (uint32_t i = 1; i <= 3; ++i) {
        const uint32_t c = ArmyGetCommander(0, i);
        EXPECT_TRUE(c >= kFirst && c < kFirst + kRetainers && c != r) << c;
        EXPECT_EQ(PersonIsInArmy(c), 1u);
    }
    EXPECT_EQ(ArmyGetCommander(0, 4), 255u);
}

}  // namespace
