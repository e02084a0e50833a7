// A stay in the start town of the historical game, played through the
// scene table with scripted answers: the arrival's events, every place of
// the town entered and left, a closed place refused, a house and a
// residence visited, a work period taken, the armies a siege left behind
// settled, and the road out to the map.
#include "app/scene_table.h"
#include "tests/town/hub_fixture.h"
#include "town/facility_scene.h"
#include "town/items.h"
#include "town/physician.h"
#include "town/scene_frame.h"
#include "world/item.h"
#include "world/player_state.h"

namespace {

// Each arrival's trigger leaves its mark: story value 1 for trigger 5 (before
// the town is drawn), value 2 for trigger 6 (after).
const char* const kArrivalStory =
    "chunk 0\nevent\nheader all 21\nstep 0\nclause before all 5\nclause after all 6\n"
    "block before\nCmdSetStoryValue 1 1\nend 0\nblock after\nCmdSetStoryValue 2 1\nend 0\n";

class TownPlayTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        UseStory(kArrivalStory);
    }

    // The scene table run from the town until the game leaves it for the
    // map (or for a place not built); after each place the person in its
    // first face cell.
    std::vector<std::pair<uint32_t, uint32_t>> Play() {
        std::vector<std::pair<uint32_t, uint32_t>> visits;
        for (int guard = 0; guard < 64; ++guard) {
            const uint32_t scene = GameStateGetScene();
            if (scene != SCENE_TOWN && !IsFacilityScene(scene)) break;
            if (scene == SCENE_PHYSICIAN && physician_ != nullptr)
                RunFacilityScene(*physician_);
            else
                SceneTable[scene]();
            if (scene != SCENE_TOWN) visits.emplace_back(scene, GameStateFindPresentPerson(0));
        }
        return visits;
    }

    static void Leave() { dialog_script::AnswerRow(FRAME_LEAVE_CELL); }

    // The physician with his own services, until the scene table runs them.
    const FacilityDefinition* physician_ = nullptr;
};

// The keeper each place of the town puts in cell 0.
uint32_t KeeperOf(uint32_t scene) {
    switch (scene) {
    case SCENE_RICE_SHOP:
        return 251;
    case SCENE_HORSE_MARKET:
        return 252;
    case SCENE_TAVERN:
        return 253;
    case SCENE_INN:
        return 254;
    case SCENE_MERCHANT:
        return 259;
    case SCENE_PHYSICIAN:
        return 260;
    case SCENE_TEA_HOUSE:
        return 236;
    case SCENE_TEMPLE:
        return 261;
    case SCENE_HIDEOUT:
        return 244;
    case SCENE_MISSION_CHURCH:
        return 264;
    case SCENE_TRADING_HOUSE:
        return 265;
    default:
        return 0xFFFF;
    }
}

TEST_F(TownPlayTest, EveryPlaceOfTheTownIsEnteredAndLeft) {
    const uint32_t layout = HoldingGetTownLayout(kTown);
    HoldingSetVisited(kTown, 0);
    HoldingSetIntelTimer(kTown, 0);
    // The physician's house is shut by the story; the keepers keep their
    // greetings to themselves, so that each visit is the keeper and the leave.
    GameStateSetPlaceClosed(SCENE_PHYSICIAN, 1);
    GameStateSetGreetingOff(1);
    // A foot general at home with no council ahead: the wife keeps the
    // house and nothing sends him away at once.
    PersonSetRank(0, RANK_FOOT_GENERAL);
    GameStateSetDutyCountdown(255);
    std::vector<uint32_t> entered;
    for (uint32_t i = 0; i < TOWN_LAYOUT_SLOTS; ++i) {
        const uint32_t kind = TownLayoutGetFacility(layout, i);
        if (kind == FACILITY_CASTLE || kind >= FACILITY_NONE) continue;
        dialog_script::AnswerRow(int(i));
        if (kind == FACILITY_PHYSICIAN) continue;  // refused: the view again
        if (kind == FACILITY_COMMONER_HOUSE || kind == FACILITY_SAMURAI_RESIDENCE) dialog_script::AnswerRow(0);
        Leave();
        entered.push_back(kind == FACILITY_SAMURAI_RESIDENCE ? 0 : kind);
    }
    dialog_script::AnswerRow(TOWN_VIEW_LEAVE_BUTTON);
    const std::vector<std::pair<uint32_t, uint32_t>> visits = Play();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);

    EXPECT_EQ(GameStateGetStoryValue(1), 1u);  // trigger 5 ran
    EXPECT_EQ(GameStateGetStoryValue(2), 1u);  // and trigger 6
    EXPECT_TRUE(HoldingIsVisited(kTown));
    EXPECT_EQ(HoldingGetIntelTimer(kTown), 3u);
    ASSERT_EQ(visits.size(), entered.size());
    for (size_t v = 0; v < visits.size(); ++v) {
        const auto [scene, keeper] = visits[v];
        if (entered[v] == 0) {  // the residence: the host's or the player's own
            EXPECT_TRUE(scene == SCENE_SAMURAI_RESIDENCE || scene == SCENE_OWN_RESIDENCE) << scene;
            continue;
        }
        EXPECT_EQ(scene, entered[v]);
        const uint32_t expected = scene == SCENE_COMMONER_HOUSE ? FAMILY_HOME_PERSON : KeeperOf(scene);
        if (expected != 0xFFFF) {
            EXPECT_EQ(keeper, expected) << scene;
        }
    }
    EXPECT_EQ(TownMessages(), std::vector<uint32_t>{8});
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_MAP));
    EXPECT_EQ(GameStateGetCurrentTown(), uint32_t(HOLDING_NONE));
    EXPECT_EQ(ArmyGetX(0), HoldingGetMapX(kTown));
    EXPECT_EQ(ArmyGetY(0), HoldingGetMapY(kTown));
}

TEST_F(TownPlayTest, AWorkPeriodIsTakenOnArrival) {
    OfficerSetMissionKind(0, 13);
    OfficerSetMissionTarget(0, kTown);
    OfficerSetMissionResult(0, 0);
    dialog_script::AnswerYes();
    dialog_script::AnswerCancel();  // the assignment of the work
    dialog_script::AnswerRow(TOWN_VIEW_LEAVE_BUTTON);
    Play();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    ASSERT_FALSE(TownMessages().empty());
    EXPECT_EQ(TownMessages().front(), 0u);
    // The executor ran (its assignment was cancelled) and the period's phase
    // was reset.
    ASSERT_GE(dialog_script::Questions().size(), 2u);
    EXPECT_EQ(dialog_script::Questions()[1].kind, dialog_script::QuestionKind::Modal);
    EXPECT_EQ(GameStateGetWorkPhase(), uint32_t(WORK_PHASE_NONE));
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_MAP));
}

TEST_F(TownPlayTest, TheArmiesASiegeLeftAreSettledOnTheNextArrival) {
    constexpr uint32_t kEnemy = 9;
    auto besiege = [&](uint32_t engagement) {
        ArmyAt(kEnemy, HoldingGetMapX(kTown) + 1, HoldingGetMapY(kTown) + 1, 3);
        ArmySetTargetHolding(kEnemy, kTown);
        ArmySetPhase(kEnemy, 2);
        ArmySetEngagement(kEnemy, engagement);
        ArmySetCommander(0, 0, 0);
        ArmySetTroops(0, 200);
        HoldingSetInBattle(kTown, 1);
        SetPendingArmy(kEnemy);
        GameStateSetScene(SCENE_TOWN);
        GameStateSetCurrentTown(kTown);
    };
    // The enemy took the town: the player is put out on the map at its cell.
    besiege(1);
    Play();
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_MAP));
    EXPECT_EQ(ArmyGetX(0), HoldingGetMapX(kTown));
    EXPECT_EQ(ArmyGetY(0), HoldingGetMapY(kTown));
    EXPECT_EQ(ArmyGetTroops(0), 0u);
    EXPECT_EQ(GameStateGetStoryValue(1), 0u);  // no town event ran
    // The enemy gave up: the player's army is disbanded and he stays in the town.
    besiege(3);
    dialog_script::AnswerRow(TOWN_VIEW_LEAVE_BUTTON);
    Play();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(GameStateGetStoryValue(1), 1u);
    EXPECT_FALSE(HoldingIsInBattle(kTown));
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_MAP));
    EXPECT_EQ(ArmyGetTroops(0), 0u);  // left on foot
}

TEST_F(TownPlayTest, AMedicineIsPickedAtThePhysician) {
    const int physician = SlotOf(FACILITY_PHYSICIAN);
    ASSERT_GE(physician, 0);
    PlayerStateSetMoney(1000);
    physician_ = &kPhysician;
    std::vector<uint32_t> counts;
    for (uint32_t i = 0; i < ITEM_COUNT; ++i) counts.push_back(ItemGetCount(i));
    dialog_script::AnswerRow(physician);
    dialog_script::AnswerRow(0);                  // the physician's face
    dialog_script::AnswerRow(1);                  // "买药"
    dialog_script::AnswerControl(kItemListOkId);  // the picker's first medicine
    dialog_script::AnswerNumber(1);               // one of it
    dialog_script::AnswerYes();                   // paid
    dialog_script::AnswerCancel();                // no more
    dialog_script::AnswerCancel();                // out of the menu
    Leave();
    dialog_script::AnswerRow(TOWN_VIEW_LEAVE_BUTTON);
    Play();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    uint32_t bought = 0, item = ITEM_NONE;
    for (uint32_t i = 0; i < ITEM_COUNT; ++i)
        if (ItemGetCount(i) == counts[i] + 1) ++bought, item = i;
    ASSERT_EQ(bought, 1u);
    // The cheapest comes first: the generated world's free medicine costs nothing.
    EXPECT_EQ(PlayerStateGetMoney(), ItemGetPrice(item) == 0 ? 1000u : 1000u - ItemGetPrice(item));
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_MAP));
}

}  // namespace
