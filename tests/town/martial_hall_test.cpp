/*
 * Checks how arms are appraised in the martial hall, from the choice of the spoken line to a whole
 * visit. HallScene puts the player in the great master's town with one sword and one horse, both
 * unappraised, and queues the dialog answers before the scene runs. The visit is then judged by
 * the money, the appraised items, the intimacy and the lines said in the hall's section.
 */
#include "town/martial_hall.h"

#include <gtest/gtest.h>

#include "tests/town/town_fixture.h"
#include "town/facility_helpers.h"
#include "town/items.h"
#include "world/item.h"
#include "world/player_state.h"

namespace {

constexpr uint32_t kHallSection = 11;
constexpr uint32_t kSword = 3;
constexpr uint32_t kHorse = 26;

class HallScene : public TownTest {
protected:
    void SetUp() override {
        TownTest::SetUp();
        GameStateSetScene(SCENE_MARTIAL_HALL);
        PersonSetRank(0, RANK_FOOT_GENERAL);
        GameStateSetCurrentTown(GREAT_MASTER_TOWN);
        GameStateSetLastTown(GREAT_MASTER_TOWN);
        PersonSetAcquainted(GREAT_MASTER, 0);
        PersonSetIntimacy(GREAT_MASTER, 5);
        // Every item of the arms class is first taken out of play, so the sword and the horse
        // below are the only unappraised arms the list can find.
        for (uint32_t i = 0; i < ITEM_COUNT; ++i)
            if (ItemGetClass(i) == ITEM_ARMS) {
                ItemSetOwner(i, 255);
                ItemSetCount(i, 0);
            }
        // An unappraised sword and an unappraised horse the player carries.
        for (uint32_t i : {kSword, kHorse}) {
            ItemSetCount(i, 1);
            ItemSetAppraised(i, 0);
        }
        dialog_script::Start();
    }
    static std::vector<uint32_t> SaidIn(uint32_t section) {
        std::vector<uint32_t> out;
        for (const auto& [s, n] : Said())
            if (s == section) out.push_back(n);
        return out;
    }
};

TEST(HallRules, AppraisalLineByWorth) {
    // Worth 7 gets the first line, 6 the second and 5 or less the third.
    EXPECT_EQ(AppraisalLine(7, 1, 2, 3), 1u);
    EXPECT_EQ(AppraisalLine(6, 1, 2, 3), 2u);
    EXPECT_EQ(AppraisalLine(5, 1, 2, 3), 3u);
    EXPECT_EQ(AppraisalLine(0, 1, 2, 3), 3u);
    EXPECT_EQ(HallMasterOf(GREAT_MASTER_TOWN), GREAT_MASTER);
    EXPECT_EQ(HallMasterOf(3), HALL_MASTER);
}

TEST_F(HallScene, HorsesCountAsArms) {
    ASSERT_EQ(ItemGetKind(kHorse), KIND_HORSE);
    uint16_t ids[ITEM_COUNT];
    ASSERT_EQ(ListUnappraisedArms(ids), 2u);
    // The list comes in order of item number, so the sword, 3, stands before the horse, 26.
    EXPECT_EQ(ids[0], kSword);
    EXPECT_EQ(ids[1], kHorse);
}

TEST_F(HallScene, TheGreatMasterAppraisesForAFeeAndRemembersThePlayer) {
    // Enough for one appraisal at 100 but not for two, so the second request has to fail for lack
    // of money.
    PlayerStateSetMoney(150);
    dialog_script::AnswerRow(0);                  // the master
    dialog_script::AnswerRow(0);                  // "鉴定武具"
    dialog_script::AnswerControl(kItemListOkId);  // the picker's first item
    dialog_script::AnswerYes();                   // another
    dialog_script::AnswerCancel();
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneMartialHall();
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));
    EXPECT_EQ(PlayerStateGetMoney(), 50u);
    // The sum is checked because it does not matter which of the two items the picker lists first.
    EXPECT_EQ(ItemIsAppraised(kSword) + ItemIsAppraised(kHorse), 1u);
    EXPECT_EQ(PersonIsAcquainted(GREAT_MASTER), 1u);
    EXPECT_EQ(PersonGetIntimacy(GREAT_MASTER), 5u + 2);  // the first meeting leaves it, the appraisal adds 2
    const std::vector<uint32_t> said = SaidIn(kHallSection);
    // Makes sure the ranges of five lines from the front and four from the back exist before they
    // are copied.
    ASSERT_GE(said.size(), 7u);
    EXPECT_EQ(std::vector<uint32_t>(said.begin(), said.begin() + 5), (std::vector<uint32_t>{0, 2, 3, 210, 71}));
    // The second pass: one left but 50 units, below the fee of 100.
    EXPECT_EQ(std::vector<uint32_t>(said.end() - 4, said.end()), (std::vector<uint32_t>{71, 94, 95, 210}));
}

}  // namespace
