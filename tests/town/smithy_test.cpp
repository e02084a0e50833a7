/*
 * Checks the smith's prices, batch limits and refusals by direct calls, then plays whole visits to
 * the smithy through its scene handler. The price and batch tests pass every input as an argument,
 * while the SmithRules tests write commerce, owner, sentiment and intimacy into the world tables
 * and check what the rules read back. The scene tests queue the answers, run the handler and
 * compare the messages said, the mission's budget and result, and the smith's intimacy. This state
 * is global, so each fixture sets the values its expected numbers rest on.
 */
#include "town/smithy.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/world/map_fixture.h"
#include "world/game_state.h"
#include "world/player_state.h"

namespace {

constexpr uint32_t kTown = 40;
constexpr uint32_t kPlayerClan = 9;
// Must differ from the player's clan, because the player's own clan is exempt from the sentiment
// rule.
constexpr uint32_t kOtherClan = 7;

class SmithRules : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Clears the marks of worked towns too; one left over from another test would turn
        // SMITH_SELLS into SMITH_WORKED.
        std::memset(PlayerStateBytes().data(), 0, PlayerStateBytes().size());
        MakeOfficer(0, kPlayerClan, RANK_SAMURAI_GENERAL);
        // Both towns get the same commerce and no owner, so a price difference between them can
        // come only from the master's discount.
        for (uint32_t h : {kTown, MASTER_SMITH_TOWN}) {
            HoldingSetKind(h, HOLDING_TOWN);
            HoldingSetOwnerClan(h, CLAN_NONE);
            HoldingSetCommerce(h, 150);
        }
    }
};

// The rows fit 50 - commerce / 10 - 5 per plea for a gun, and 750 - commerce - 50 per plea for the
// other weapon. The master then takes off half the intimacy as a percentage: at commerce 200 and
// intimacy 60 a gun costs 30 * 70 / 100 = 21, the other weapon 550 * 70 / 100 = 385.
TEST(SmithPrices, ByCommercePleaAndMaster) {
    struct Case {
        uint32_t isGun, commerce, plea;
        bool master;
        uint32_t intimacy, price;
    } cases[] = {
        {1, 150, 0, false, 0, 35},   {1, 150, 1, false, 0, 30},  {1, 150, 2, false, 0, 25},  {1, 150, 3, false, 0, 20},
        {0, 150, 0, false, 0, 600},  {0, 150, 1, false, 0, 550}, {0, 150, 2, false, 0, 500}, {0, 150, 3, false, 0, 450},
        {1, 200, 0, true, 60, 21},   {0, 200, 0, true, 60, 385}, {1, 250, 3, false, 0, 10},  {1, 200, 0, true, 99, 15},
        {0, 100, 0, false, 99, 650},  // an ordinary smith gives no discount
    };
    for (const Case& c : cases)
        EXPECT_EQ(SmithUnitPrice(c.isGun, c.commerce, c.plea, c.master, c.intimacy), c.price)
            << c.isGun << " " << c.commerce << " plea " << c.plea << " master " << c.master;
}

// The master's 100 guns at commerce 200 is the batch sold in the scene test further down. Commerce
// 40 still allows 1, although a sale is refused below 100: the limit does not refuse by itself, so
// callers need SmithSaleRefusal as well.
TEST(SmithPrices, MostAtOnce) {
    EXPECT_EQ(SmithMostAtOnce(1, 150, false), 25u);
    EXPECT_EQ(SmithMostAtOnce(0, 150, false), 4u);
    EXPECT_EQ(SmithMostAtOnce(1, 200, true), 100u);
    EXPECT_EQ(SmithMostAtOnce(0, 200, true), 11u);
    EXPECT_EQ(SmithMostAtOnce(0, 40, false), 1u);
}

// The steps build on one another, each changing one condition while the others still permit a
// sale, so the refusal seen belongs to that condition.
TEST_F(SmithRules, RefusesLowCommerceResentingOwnersAndWorkedTowns) {
    EXPECT_EQ(SmithSaleRefusal(kTown), SMITH_SELLS);  // no owner counts as sentiment 2
    HoldingSetCommerce(kTown, 99);
    EXPECT_EQ(SmithSaleRefusal(kTown), SMITH_LOW_COMMERCE);
    // Exactly 100 is enough commerce, and it has to be restored here so that the refusals in the
    // loop come from the owner's sentiment.
    HoldingSetCommerce(kTown, 100);
    HoldingSetOwnerClan(kTown, kOtherClan);
    for (uint32_t sentiment : {0u, 1u, 2u, 3u}) {
        ClanSetSentiment(kOtherClan, kPlayerClan, sentiment);
        EXPECT_EQ(SmithSaleRefusal(kTown), sentiment <= 1 ? SMITH_HOSTILE_OWNER : SMITH_SELLS) << sentiment;
    }
    // The player's own clan is never refused for its feelings.
    HoldingSetOwnerClan(kTown, kPlayerClan);
    // Sentiment 0 would be refused from any other owner, as the loop above shows.
    ClanSetSentiment(kPlayerClan, kPlayerClan, 0);
    EXPECT_EQ(SmithSaleRefusal(kTown), SMITH_SELLS);
    PlayerStateSetHoldingWorked(kTown, 1);
    EXPECT_EQ(SmithSaleRefusal(kTown), SMITH_WORKED);
}

TEST_F(SmithRules, WeaponPriceDiscountsOnlyInTheMastersTown) {
    // Intimacy 60 makes the discount 30 percent, hence the factor 70 / 100 below.
    PersonSetIntimacy(MASTER_SMITH, 60);
    EXPECT_EQ(SmithWeaponPrice(1, kTown, false), 35u);
    EXPECT_EQ(SmithWeaponPrice(1, kTown, true), 35u);
    // The multiplication comes first and the division truncates: 2450 / 100 = 24. Written as 35u *
    // (70 / 100) it would be 0.
    EXPECT_EQ(SmithWeaponPrice(1, MASTER_SMITH_TOWN, true), 35u * 70 / 100);
    EXPECT_EQ(SmithWeaponPrice(0, MASTER_SMITH_TOWN, true), 600u * 70 / 100);
    HoldingSetCommerce(kTown, 99);
    // A refused sale comes back as the special value SMITH_NO_PRICE, which callers must test for
    // before using the result as a price.
    EXPECT_EQ(SmithWeaponPrice(1, kTown, true), SMITH_NO_PRICE);
    EXPECT_EQ(SmithOf(MASTER_SMITH_TOWN), MASTER_SMITH);
    EXPECT_EQ(SmithOf(kTown), TOWN_SMITH);
}

}  // namespace

// The smithy entered through its scene on the generated world.
#include "tests/town/town_fixture.h"
#include "town/facility_helpers.h"

namespace {

constexpr uint32_t kSmithySection = 12;

// The player arrives with a purchase mission and a budget of 3000, no guns delivered yet, and
// unknown to the master smith. Rank, skill and acquaintance are fixed because messages, the chance
// of a plea and intimacy depend on them.
class SmithyScene : public TownTest {
protected:
    void SetUp() override {
        TownTest::SetUp();
        GameStateSetScene(SCENE_SMITHY);
        PersonSetRank(0, RANK_SAMURAI_GENERAL);
        OfficerSetArithmeticSkill(0, 1);
        OfficerSetDevelopmentSkill(0, 0);
        PersonSetIll(0, 0);
        OfficerSetMissionKind(0, 10);
        OfficerSetMissionResult(0, 0);
        PlayerStateSetMissionValue(0, 3000);
        PlayerStateClearHoldingWorked();
        PlayerStateSetSkillProgress(0, 0);
        PersonSetAcquainted(MASTER_SMITH, 0);
        PersonSetIntimacy(MASTER_SMITH, 0);
        dialog_script::Start();
    }
    // Moves the fixture's own `town` together with the game's current and last town, so that all
    // three agree. Taking away the owner rules out a refusal by sentiment, which leaves commerce
    // to decide whether the smith sells.
    void EnterTown(uint32_t h, uint32_t commerce) {
        town = h;
        GameStateSetCurrentTown(h);
        GameStateSetLastTown(h);
        HoldingSetOwnerClan(h, CLAN_NONE);
        HoldingSetCommerce(h, commerce);
    }
    // Keeps order and repeats, so a test can compare the whole conversation and not just whether a
    // line occurred.
    static std::vector<uint32_t> SaidIn(uint32_t section) {
        std::vector<uint32_t> out;
        for (const auto& [s, n] : Said())
            if (s == section) out.push_back(n);
        return out;
    }
    // A seed under which the next RandomChance(p) comes out as wanted.
    static void SeedChance(uint32_t p, bool wanted) {
        // The trial uses up a draw, so the seed found is set again before returning. Call this
        // last before the scene, since any draw in between would shift the outcome. An outcome
        // that cannot occur for p would make the loop run forever.
        for (uint32_t seed = 1;; ++seed) {
            RandomSetSeedForTesting(seed);
            if (RandomChance(p) == wanted) {
                RandomSetSeedForTesting(seed);
                return;
            }
        }
    }
};

// A gun costs 50 - 200 / 10 = 30, so the budget of 3000 pays for exactly the 100 the master sells
// at once, and nothing is left over.
TEST_F(SmithyScene, TheMasterSmithMeetsThePlayerAndSellsGuns) {
    EnterTown(MASTER_SMITH_TOWN, 200);
    dialog_script::AnswerRow(0);  // the smith
    dialog_script::AnswerRow(0);  // "购买洋枪"
    dialog_script::AnswerRow(1);  // "成交" at the first price
    dialog_script::AnswerCancel();
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneSmithy();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));
    EXPECT_EQ(GameStateFindPresentPerson(0), MASTER_SMITH);
    // First meeting at tier 1; the menu; 30 a gun, 100 at once, a budget for
    // 100: the full batch, at rank 4 the master's polite form; the deal.
    EXPECT_EQ(SaidIn(kSmithySection), (std::vector<uint32_t>{0, 2, 4, 211, 71, 84, 86, 121, 211}));
    EXPECT_EQ(OfficerGetMissionResult(0), 100u);
    EXPECT_EQ(PlayerStateGetMissionValue(0), 0);
    // The mark makes SmithSaleRefusal answer SMITH_WORKED, so a second purchase in this town is
    // refused.
    EXPECT_EQ(PlayerStateIsHoldingWorked(MASTER_SMITH_TOWN), 1u);
    EXPECT_EQ(PersonIsAcquainted(MASTER_SMITH), 1u);
    // The first meeting gives 1, and the deal adds 1 for each 500 spent: 1 + 6 = 7.
    EXPECT_EQ(PersonGetIntimacy(MASTER_SMITH), 1u + 3000 / 500);
    EXPECT_EQ(PlayerStateGetSkillProgress(0), 5u);
}

// The script ends with the plea, because its failure puts the player out without a return to the
// menu. Budget, result and town mark stay as they were, so the mission can still be carried out
// here.
TEST_F(SmithyScene, AFailedPleaEndsTheVisitAndLeavesTheOrderOpen) {
    EnterTown(town, 150);
    dialog_script::AnswerRow(0);
    dialog_script::AnswerRow(0);  // "购买洋枪"
    dialog_script::AnswerRow(0);  // "杀价": plea 1 at arithmetic 1 succeeds with 70 %
    SeedChance(70, false);
    SceneSmithy();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));
    const uint32_t p = PolitenessLevel();
    EXPECT_EQ(SaidIn(kSmithySection), (std::vector<uint32_t>{12 + p, PoliteMessage(213, 210), 73 + p, 80, 88 + p,
                                                             102 + p}));  // 35 a gun, 25 at once
    EXPECT_EQ(OfficerGetMissionResult(0), 0u);
    EXPECT_EQ(PlayerStateGetMissionValue(0), 3000);
    EXPECT_EQ(PlayerStateIsHoldingWorked(town), 0u);
}

// Starts at intimacy 3 so that the loss of 5 would go below zero; the value is unsigned and would
// wrap to a huge number without the floor.
TEST_F(SmithyScene, AnOffendedMasterSmithStillKnowsThePlayer) {
    EnterTown(MASTER_SMITH_TOWN, 200);
    PersonSetAcquainted(MASTER_SMITH, 1);
    PersonSetIntimacy(MASTER_SMITH, 3);
    dialog_script::AnswerRow(0);
    dialog_script::AnswerRow(0);  // "购买洋枪"
    dialog_script::AnswerRow(0);  // "杀价"
    SeedChance(70, false);
    SceneSmithy();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(PersonGetIntimacy(MASTER_SMITH), 1u);  // 3 - 5 floored at 0, then 1
    // The master picks his parting line by the player's rank tier, whereas the ordinary smith
    // above goes by politeness.
    EXPECT_EQ(SaidIn(kSmithySection).back(), 99u + RankTier());
    EXPECT_EQ(PlayerStateIsHoldingWorked(MASTER_SMITH_TOWN), 0u);
}

// Commerce 99 is one short of the limit. Unlike a failed plea, a refusal leads back to the menu,
// so its message appears three times and the visit needs a cancel and the leave cell to end.
TEST_F(SmithyScene, RefusesInASmallTownAndTeachesNothingThere) {
    EnterTown(town, 99);
    dialog_script::AnswerRow(0);
    dialog_script::AnswerRow(0);  // "购买洋枪"
    dialog_script::AnswerRow(1);  // "学习洋枪"
    dialog_script::AnswerCancel();
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneSmithy();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    const uint32_t p = PolitenessLevel();
    const uint32_t menu = PoliteMessage(213, 210);
    EXPECT_EQ(SaidIn(kSmithySection), (std::vector<uint32_t>{12 + p, menu, 59 + p, menu, 128, 129 + p, menu}));
}

}  // namespace
