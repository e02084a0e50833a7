// A stay in the historical scenario's start town on the generated world, run
// through the places' own handlers with scripted answers: three nights at
// the inn, a night broken off by an enemy army, the castle gate by right and
// by a bribe, a report to the deputy, a cure and a medicine at the
// physician's, army rice sold with a haggle and bought the next day, a
// colleague's advice and a lesson learnt to the end.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/helpers.h"
#include "engine/random.h"
#include "simulation/day_pass.h"
#include "tests/town/hub_fixture.h"
#include "tools/datakit/world_stays.h"
#include "town/castle_gate.h"
#include "town/colleagues.h"
#include "town/inn.h"
#include "town/items.h"
#include "town/lessons.h"
#include "town/physician.h"
#include "town/rice_shop.h"
#include "town/scene_frame.h"
#include "town/town_hub.h"
#include "world/item.h"
#include "world/mission_kind.h"
#include "world/player_state.h"
#include "world/province.h"

namespace {

class TownStays : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        PersonSetRank(0, RANK_FOOT_GENERAL);
        PlayerStateSetMoney(200);
        PlayerStateSetHealth(160);
        GameStateSetMonth(4);
        GameStateSetDay(3);
        for (uint32_t a = 1; a < ARMY_COUNT; ++a)
            if (ArmyGetPhase(a) == 3) ArmySetPhase(a, 0);
    }
    static uint32_t Date() { return GameStateGetMonth() * 30 + GameStateGetDay(); }
    static bool WasSaid(uint32_t section, uint32_t number) {
        for (const MessageTranscriptEntry& e : MessageTranscript())
            if (e.section == section && e.number == number) return true;
        return false;
    }
    // The landlady's room for `nights`: the keeper, the nights, yes; then the
    // leave mark when the stay was not broken off.
    static void InnStay(uint32_t nights, bool leave) {
        dialog_script::AnswerRow(0);
        dialog_script::AnswerNumber(nights);
        dialog_script::AnswerYes();
        if (leave) dialog_script::AnswerRow(FRAME_LEAVE_CELL);
        GameStateSetScene(SCENE_INN);
        RunFacilityScene(kInn);
    }
    // The next RandomChance(p) comes out as wanted.
    static void SeedHaggle(uint32_t p, bool wanted) {
        for (uint32_t seed = 1;; ++seed) {
            RandomSetSeedForTesting(seed);
            if (RandomChance(p) == wanted) return RandomSetSeedForTesting(seed);
        }
    }
    static uint32_t MedicinesHeld() {
        uint32_t n = 0;
        for (uint32_t i = 0; i < ITEM_COUNT; ++i)
            if (ItemGetClass(i) == ITEM_MEDICINE) n += ItemGetCount(i);
        return n;
    }
    // The colleagues the data set sends to the start town.
    static std::vector<uint32_t> Colleagues() {
        std::vector<uint32_t> out;
        for (uint32_t o = 1; o < OFFICER_COUNT; ++o)
            if (PersonIsOnMission(o) && OfficerGetMissionTarget(o) == kTown &&
                std::find(std::begin(datakit::kColleagueKinds), std::end(datakit::kColleagueKinds),
                          OfficerGetMissionKind(o)) != std::end(datakit::kColleagueKinds))
                out.push_back(o);
        return out;
    }
};

TEST_F(TownStays, ADayInTheStartTown) {
    // Three nights at the inn: two units a night, woken by the player's health.
    uint32_t date = Date();
    InnStay(3, true);
    EXPECT_EQ(Date(), date + 3);
    EXPECT_EQ(PlayerStateGetMoney(), 194u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));
    EXPECT_TRUE(WasSaid(SCENE_INN, 13));  // the room shown
    const uint32_t health = PlayerStateGetHealth();
    EXPECT_TRUE(WasSaid(SCENE_INN, health < 120 ? 4 : health < 180 ? 5 : 6));  // woken by his health
    EXPECT_EQ(GameStateGetWorkPhase(), uint32_t(WORK_PHASE_NONE));

    // An enemy army next to the town breaks the next night off into a siege.
    const uint32_t owner = HoldingGetOwnerClan(kTown);
    uint32_t enemy = 0;
    while (enemy == owner || ClanGetRelation(enemy, owner) != 0) ++enemy;
    constexpr uint32_t kArmy = 21;
    ArmySetOrderKind(kArmy, ARMY_ORDER_ATTACK_HOLDING);
    ArmySetClan(kArmy, enemy);
    ArmySetTroops(kArmy, 900);
    ArmySetX(kArmy, HoldingGetMapX(kTown) - 1);
    ArmySetY(kArmy, HoldingGetMapY(kTown) + 1);
    ArmySetPhase(kArmy, 3);
    date = Date();
    InnStay(2, false);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_BATTLE));
    EXPECT_EQ(Date(), date);
    EXPECT_EQ(PendingArmySlot, kArmy);
    EXPECT_EQ(GameStateGetWorkPhase(), uint32_t(WORK_PHASE_HOSTILE_ARMY));
    EXPECT_TRUE(WasSaid(26, 30));
    // Back from the battle the hub settles the army.
    GameStateSetScene(SCENE_TOWN);
    ResolvePendingArmy();
    EXPECT_EQ(PendingArmySlot, 255u);
    ArmyDisband(kArmy);
    GameStateSetWorkPhase(WORK_PHASE_NONE);

    // The gate of the player's own clan's castle by right.
    ClearMessageTranscript();
    EXPECT_EQ(EnterCastleGate(), 1u);
    EXPECT_EQ(GameStateGetHost(), HoldingGetLord(kTown));

    // The lord away at war: his deputy hears the report of the mission.
    const uint32_t lord = HoldingGetLord(kTown);
    OfficerSetSuperior(0, lord);
    PersonSetInArmy(lord, 1);
    OfficerSetMissionKind(0, 5);
    OfficerSetMissionResult(0, 3);
    OfficerSetMissionDaysLeft(0, 12);
    PersonSetOnMission(0, 1);
    const uint32_t merit = OfficerGetMerit(0);
    const uint32_t gain = 3 * MissionKindGetMeritWeight(5) * 15 / 4;
    dialog_script::AnswerRow(0);  // 报告成果
    EXPECT_EQ(EnterCastleGate(), 0u);
    EXPECT_EQ(OfficerGetMerit(0), merit + gain);
    EXPECT_EQ(OfficerGetMissionKind(0), 255u);
    EXPECT_FALSE(PersonIsOnMission(0));
    PersonSetInArmy(lord, 0);

    // Another clan's castle: past the gatekeeper for 3 kan at arithmetic 2.
    uint32_t foreign = 0;
    for (; foreign < HOLDING_COUNT; ++foreign) {
        const uint32_t c = HoldingGetOwnerClan(foreign), l = HoldingGetLord(foreign);
        if (HoldingGetKind(foreign) == HOLDING_CASTLE && ClanIdValid(c) && c != OfficerGetClan(0) &&
            !HoldingIsFriendlyTo(foreign, OfficerGetClan(0)) && PersonIdValid(l) && OfficerGetResidence(l) == foreign &&
            !PersonIsInArmy(l) && !PersonIsOnMission(l) && !PersonIsEventHeld(l))
            break;
    }
    ASSERT_LT(foreign, uint32_t(HOLDING_COUNT));
    GameStateSetCurrentTown(foreign);
    OfficerSetArithmeticSkill(0, 2);
    const uint32_t purse = PlayerStateGetMoney();
    dialog_script::AnswerRow(0);  // 贿赂
    dialog_script::AnswerNumber(3);
    EXPECT_EQ(EnterCastleGate(), 1u);
    EXPECT_EQ(PlayerStateGetMoney(), purse - 30);
    EXPECT_EQ(GameStateGetHost(), HoldingGetLord(foreign));
    GameStateSetCurrentTown(kTown);

    // Ill, the physician cures him for his fee.
    PersonSetIll(0, 1);
    PlayerStateSetHealth(100);
    const uint32_t fee = CureFee(PersonGetRank(0), 100);
    const uint32_t before = PlayerStateGetMoney();
    ASSERT_GE(before, fee);
    const uint32_t medicines = MedicinesHeld();
    dialog_script::AnswerRow(0);  // the physician
    dialog_script::AnswerRow(0);  // 治病
    dialog_script::AnswerYes();
    dialog_script::AnswerRow(0);  // the physician again
    dialog_script::AnswerRow(1);  // 买药
    dialog_script::AnswerControl(kItemListOkId);
    dialog_script::AnswerNumber(1);
    dialog_script::AnswerYes();
    dialog_script::AnswerCancel();  // no second one
    dialog_script::AnswerCancel();  // the menu closed
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    GameStateSetScene(SCENE_PHYSICIAN);
    RunFacilityScene(kPhysician);
    EXPECT_FALSE(PersonIsIll(0));
    EXPECT_EQ(MedicinesHeld(), medicines + 1);
    EXPECT_LE(PlayerStateGetMoney(), before - fee);  // the cure paid, and the medicine (the first is free)
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));

    // An order of army rice: sold with a haggle, and the next day bought again.
    const uint32_t d = HoldingGetProvince(kTown);
    ProvinceSetRicePrice(d, 100);
    ProvinceSetRiceSupply(d, 100);
    ProvinceSetRiceTraded(d, 0);
    OfficerSetMissionKind(0, 8);
    PersonSetOnMission(0, 1);
    PlayerStateSetMissionValue(0, 0);
    PlayerStateSetMissionValue(1, 1000);
    OfficerSetArithmeticSkill(0, 1);
    dialog_script::AnswerRow(0);  // 卖出军粮
    dialog_script::AnswerRow(0);  // 杀价
    dialog_script::AnswerRow(0);  // 成交 at the last step
    dialog_script::AnswerCancel();
    SeedHaggle(70, true);
    RiceShopMenu(0);
    EXPECT_EQ(PlayerStateGetMissionValue(0), 730);
    EXPECT_EQ(PlayerStateGetMissionValue(1), 0);
    EXPECT_EQ(ProvinceGetRiceSupply(d), 101u);
    EXPECT_TRUE(ProvinceIsRiceTraded(d));
    ASSERT_EQ(RunDayPass(), 1u);
    EXPECT_FALSE(ProvinceIsRiceTraded(d));
    ProvinceSetRicePrice(d, 100);
    OfficerSetMissionKind(0, 7);
    OfficerSetArithmeticSkill(0, 0);
    dialog_script::AnswerRow(0);  // 购买军粮
    dialog_script::AnswerRow(0);  // 成交: no haggle at arithmetic 0
    dialog_script::AnswerCancel();
    RiceShopMenu(0);
    const uint32_t bought = MulDiv(730, 100, RiceBuyingOffer(100, 0));
    EXPECT_EQ(PlayerStateGetMissionValue(0), 0);
    EXPECT_EQ(PlayerStateGetMissionValue(1), int32_t(bought));
    EXPECT_EQ(ProvinceGetRiceSupply(d), 101 - (bought + 999) / 1000);
    EXPECT_TRUE(ProvinceIsRiceTraded(d));
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    OfficerSetMissionKind(0, 255);
    PersonSetOnMission(0, 0);

    // A colleague on his mission in the town asks the player's advice.
    const std::vector<uint32_t> colleagues = Colleagues();
    ASSERT_EQ(colleagues.size(), 2u);
    const uint32_t friendOf = colleagues[0];
    ASSERT_EQ(OfficerGetMissionKind(friendOf), datakit::kColleagueKinds[0]);
    PersonSetWorkDone(colleagues[1], 1);  // the other one was met before
    for (uint32_t k : datakit::kColleagueKinds) GameStateSetStoryFlag(130 + k, 1);
    OfficerSetArithmeticSkill(0, 3);
    const uint32_t intimacy = PersonGetIntimacy(friendOf);
    const uint32_t hisMerit = OfficerGetMerit(friendOf);
    dialog_script::AnswerRow(0);  // 建议
    for (int i = 0; i < 60 && !PersonIsWorkDone(friendOf); ++i) ColleagueEncounter();
    EXPECT_TRUE(PersonIsWorkDone(friendOf));
    EXPECT_EQ(PersonGetIntimacy(friendOf), std::min(intimacy + ComparisonThanks(OfficerGetAffinity(friendOf)), 99u));
    EXPECT_EQ(OfficerGetMerit(friendOf), hisMerit + 30 * MissionKindGetMeritWeight(datakit::kColleagueKinds[0]));

    // A lesson until learnt: the skill rises a level and its progress starts over.
    OfficerSetSkill(0, SKILL_MUSKETRY, 0);
    OfficerSetMilitary(0, 7);
    PlayerStateSetSkillProgress(SKILL_MUSKETRY, 0);
    PlayerStateSetMoney(100);
    GameStateSetScene(SCENE_INN);
    dialog_script::AnswerRow(1);  // 直到学会技能为止
    dialog_script::AnswerYes();
    const LessonLines lines{
        0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, "多少天？", 1},
        0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    EXPECT_EQ(OfferLesson(SKILL_MUSKETRY, lines), uint32_t(WORK_PHASE_LEVEL_LEARNT));
    EXPECT_EQ(OfficerGetSkill(0, SKILL_MUSKETRY), 1u);
    EXPECT_EQ(PlayerStateGetSkillProgress(SKILL_MUSKETRY), 0u);
    EXPECT_EQ(GameStateGetWorkPhase(), uint32_t(WORK_PHASE_NONE));
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
}

}  // namespace
