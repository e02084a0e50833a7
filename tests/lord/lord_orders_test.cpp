// The lord's orders' rules and dialogs on the generated world: the army's
// proposal from the home stores, when war is possible, the army dialog given
// up or launched, the target counts of the kinds, the prompts of a rice sale
// and a budget at their limits.
#include <cstring>

#include "lord/army_dialog.h"
#include "lord/lord_orders.h"
#include "lord/retainer_missions.h"
#include "lord/target_pickers.h"
#include "platform/headless.h"
#include "shell/cancel_handlers.h"
#include "tests/lord/lord_orders_fixture.h"
#include "tests/world/generated_saves.h"
#include "tools/datakit/fixtures/council_saves.h"

namespace {

using dialog_script::AnswerCancel;
using dialog_script::AnswerControl;
using dialog_script::AnswerNumber;
using dialog_script::AnswerYes;
using dialog_script::QuestionKind;

class ArmyLaunch : public LordOrdersTest {};

TEST_F(ArmyLaunch, TheProposalFollowsTheHomeStores) {
    // The first six numbers are the stores put in the home holding, the last six what ArmyDefaults
    // must then give army 0.
    struct Case {
        const char* name;
        uint32_t soldiers, rice, funds, guns, horses, cannons;
        uint32_t troops, armyRice, armyFunds, armyGuns, armyHorses, armyCannons;
    };
    // The rows fit these rules. Troops are two thirds of the soldiers but at least 500: 749 gives
    // 499, raised to 500. Rice is six tenths of the troops, cut to hundreds, so 600 troops get 300
    // and not 360. Guns and horses are a fifth of the troops or none at all: 599 is one short of
    // 600 and gives 0. One cannon goes if there is one.
    const Case cases[] = {
        {"749 soldiers propose 500", 749, 10000, 0, 0, 0, 0, 500, 300, 0, 0, 0, 0},
        {"900 soldiers propose 600", 900, 10000, 999, 0, 0, 0, 600, 300, 0, 0, 0, 0},
        {"rice of more than twice the need", 4500, 10000, 20000, 600, 600, 1, 3000, 1800, 1600, 600, 600, 1},
        {"six tenths of 3000 rice", 4500, 3000, 1200, 599, 599, 0, 3000, 1800, 600, 0, 0, 0},
        {"at least 300 of 400 rice", 4500, 400, 1600, 0, 0, 5, 3000, 300, 1600, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stores(c.soldiers, c.rice, c.funds, c.guns, c.horses, c.cannons);
        ArmyDefaults();
        EXPECT_EQ(ArmyGetTroops(0), c.troops);
        EXPECT_EQ(ArmyGetRice(0), c.armyRice);
        EXPECT_EQ(ArmyGetFunds(0), c.armyFunds);
        EXPECT_EQ(ArmyGetGuns(0), c.armyGuns);
        EXPECT_EQ(ArmyGetHorses(0), c.armyHorses);
        EXPECT_EQ(ArmyGetCannons(0), c.armyCannons);
        EXPECT_EQ(HoldingGetSoldiers(home_), c.soldiers) << "a proposal takes nothing";
    }
}

// WarPossible returns 0 for each missing condition, with a message of its own except where the
// order is missing, which passes in silence.
TEST_F(ArmyLaunch, WarNeedsAnOrderSoldiersRiceAndNoEnemyAtTheGate) {
    struct Case {
        const char* name;
        bool order;
        uint32_t soldiers, partyTroops, rice;
        bool enemyAtGate;
        uint32_t possible, message;  // 0: nothing said
    };
    // The numbers sit on the limits. 499 soldiers fail and 500 pass, 299 rice fails and 300
    // passes. The party's troops count towards the 500, so 300 at home and 200 in army 0 are just
    // enough.
    const Case cases[] = {
        {"a retainer lord without an expedition order", false, 3000, 0, 3000, false, 0, 0},
        {"499 soldiers and an empty army", true, 499, 0, 3000, false, 0, 150},
        {"500 soldiers and 299 rice", true, 500, 0, 299, false, 0, 151},
        {"300 at home and 200 with the party", true, 300, 200, 300, false, 1, 0},
        {"an enemy army on the castle's cell", true, 3000, 0, 3000, true, 0, 221},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lines reads the whole transcript, so an earlier case's message would otherwise be
        // counted here.
        ClearMessageTranscript();
        OfficerSetMissionKind(0, c.order ? 29 : 255);
        Stores(c.soldiers, c.rice, 20000, 0, 0, 0);
        ArmySetTroops(0, c.partyTroops);
        // Army 20 plays the enemy. It is disbanded in every pass, so it stands at the gate only in
        // a case that asks for it.
        ArmyDisband(20);
        if (c.enemyAtGate) {
            ArmySetOrderKind(20, ARMY_ORDER_WAIT);
            ArmySetTroops(20, 500);
            ArmySetX(20, HoldingGetMapX(home_));
            ArmySetY(20, HoldingGetMapY(home_));
        }
        EXPECT_EQ(WarPossible(), c.possible);
        EXPECT_EQ(Lines(), c.message != 0 ? std::vector<uint32_t>{c.message} : std::vector<uint32_t>{});
    }
}

TEST_F(ArmyLaunch, TheLimitSavesStandEitherSideOfTheLeastStores) {
    // The generated saves at the player lord's own council: an army may leave
    // only from the last, with 500 soldiers and 300 rice at home.
    const uint32_t possible[3] = {0, 0, 1};
    for (uint32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The save replaces the world that SetUp prepared, so the clan and home held in Council
        // are read again from it before WarPossible is asked.
        InstallSaveImage(
            datakit::CouncilSaveImage(datakit::CouncilSave::kHistoricalLordPlayer, datakit::kLimitSaveStores[i]));
        Council.clan = OfficerGetClan(0);
        Council.homeHolding = GameStateGetCurrentTown();
        ASSERT_EQ(HoldingGetLord(Council.homeHolding), 0u);
        // Makes sure the save really holds the stores of this step, so that a wrong answer from
        // WarPossible is not due to the save.
        EXPECT_EQ(HoldingGetSoldiers(Council.homeHolding), datakit::kLimitSaveStores[i].soldiers);
        EXPECT_EQ(HoldingGetArmyRice(Council.homeHolding), datakit::kLimitSaveStores[i].rice);
        EXPECT_EQ(WarPossible(), possible[i]);
    }
}

// Giving up in the army dialog must undo everything done to army 0, since that record is also the
// player's travelling party.
TEST_F(ArmyLaunch, AnArmyGivenUpLeavesArmyZeroAndTheHomeAsTheyWere) {
    ASSERT_NE(OrderToTakeACastle(), 255u);
    // The player's party as it stands: a home elsewhere, old commanders.
    ArmySetHomeHolding(0, 77);
    // Values that a fresh proposal would hardly leave alone, so a record that is only partly
    // restored shows up.
    ArmySetCommander(0, 2, 45);
    ArmySetMorale(0, 12);
    uint8_t before[ARMY_RECORD_SIZE];
    // The whole record is kept as bytes, so the comparison at the end also covers fields that have
    // no check of their own.
    std::memcpy(before, ArmyRecord(0), sizeof before);
    // The answers are queued before WarDecision runs and are used up in this order: march, change
    // the first good to 800, cancel, confirm the cancel. The count of pending answers shows that
    // none was left over.
    AnswerYes();  // march
    AnswerControl(kArmyFirstGoodButton);
    AnswerNumber(800);
    AnswerControl(int(kCancelButtonId));
    AnswerYes();  // give it up
    EXPECT_EQ(WarDecision(), 0u);
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(Lines(), (std::vector<uint32_t>{153, 190, 167, 190, 191}));
    EXPECT_EQ(std::memcmp(before, ArmyRecord(0), sizeof before), 0) << "army 0 put back";
    EXPECT_EQ(HoldingGetSoldiers(home_), 3000u);
    EXPECT_EQ(HoldingGetWarFunds(home_), 20000u);
    EXPECT_EQ(HoldingGetCannons(home_), 3u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_COUNCIL));
    EXPECT_FALSE(theArmyDialog.IsShown());
    // The troops' prompt: 500 up to what the home has.
    const std::vector<dialog_script::Question> numbers = Asked(QuestionKind::Number);
    // An assertion, because the next lines read the first question.
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0].texts[0], "多少人？");
    EXPECT_EQ(numbers[0].minimum, 500);
    EXPECT_EQ(numbers[0].maximum, 3000);
}

TEST_F(ArmyLaunch, AnArmyCarriesOnlyWhatTheHomeGave) {
    ASSERT_NE(OrderToTakeACastle(), 255u);
    // 300 at home and 300 with the party: war is possible, the proposal is 500.
    Stores(300, 5000, 20000, 10, 0, 0);
    // War is possible because 300 + 300 reaches 500. The army then takes the 300 soldiers the home
    // has, neither the 500 proposed nor 600 with the party's own added.
    ArmySetTroops(0, 300);
    // Old commanders 101 to 104 fill the slots after the player's. They must not survive the
    // launch, even in slots that no retainer takes.
    for (uint32_t i = 1; i <= 4; ++i) ArmySetCommander(0, i, 100 + i);
    // A retainer with a mission is no candidate, which leaves 150 and 151 to go with the player.
    OfficerSetMissionKind(kFirst + 2, 9);  // two retainers are busy
    OfficerSetMissionKind(kFirst + 3, 9);
    AnswerYes();
    AnswerControl(kArmyConfirmButton);
    ASSERT_EQ(WarPossible(), 1u);
    ClearMessageTranscript();
    EXPECT_EQ(WarDecision(), 1u);
    EXPECT_EQ(ArmyGetTroops(0), 300u) << "not the 500 proposed";
    EXPECT_EQ(HoldingGetSoldiers(home_), 0u);
    EXPECT_EQ(ArmyGetRice(0), 300u);
    EXPECT_EQ(HoldingGetArmyRice(home_), 4700u);
    // The funds follow the 500 troops proposed and not the 300 that go: 1000 and a fifth of 500
    // make 1100, which leaves 18900 of the 20000 at home.
    EXPECT_EQ(ArmyGetFunds(0), 1100u);
    EXPECT_EQ(HoldingGetWarFunds(home_), 18900u);
    EXPECT_EQ(ArmyGetGuns(0), 0u) << "10 guns are short of the 100 the troops want";
    EXPECT_EQ(HoldingGetGuns(home_), 10u);
    EXPECT_EQ(ArmyGetOrderKind(0), ARMY_ORDER_WAIT);
    EXPECT_EQ(ArmyGetHomeHolding(0), home_);
    EXPECT_EQ(ArmyGetClan(0), clan_);
    EXPECT_EQ(ArmyGetX(0), HoldingGetMapX(home_));
    EXPECT_EQ(ArmyGetY(0), HoldingGetMapY(home_));
    // The player and his two idle retainers; the old commanders are gone.
    EXPECT_EQ(ArmyGetCommander(0, 0), 0u);
    EXPECT_EQ(PersonIsInArmy(0), 1u);
    for (uint32_t i = 1; i <= 2; ++i) {
        const uint32_t c = ArmyGetCommander(0, i);
        EXPECT_TRUE(c == kFirst || c == kFirst + 1) << c;
        EXPECT_EQ(PersonIsInArmy(c), 1u);
    }
    // Slots without a commander hold 255.
    EXPECT_EQ(ArmyGetCommander(0, 3), 255u);
    EXPECT_EQ(ArmyGetCommander(0, 4), 255u);
    EXPECT_EQ(GameStateGetScene(), 22u);
    EXPECT_EQ(GameStateGetPlace(), 22u);
    EXPECT_EQ(GameStateGetCurrentTown(), 255u);
}

TEST_F(ArmyLaunch, CommanderCandidatesAreTheFirstTwoHundredIdleAttendees) {
    // Every seat is taken, by officers numbered from 0 up. The candidate list is shorter than the
    // seats, so the search has to stop when the list is full.
    Council.attendeeCount = COUNCIL_ATTENDEES;
    for (uint32_t i = 0; i < COUNCIL_ATTENDEES; ++i) {
        Council.attendees[i] = uint8_t(i);
        OfficerSetMissionKind(i, 255);
    }
    // Officer 3 is busy and is passed over. The list still fills up, because a later attendee
    // takes the place.
    OfficerSetMissionKind(3, 7);
    EXPECT_EQ(ArmyCommanderCandidates(), COUNCIL_HOLDINGS);
    for (uint32_t i = 0; i < COUNCIL_HOLDINGS; ++i) EXPECT_NE(Council.candidates[i], 3u);
}

// The commander pick list marked by the mouse, the questions answered by keys.
class CommanderPick : public LordOrdersTest {
protected:
    static std::string Move(int x, int y) {
        return "move " + std::to_string(x) + " " + std::to_string(y) + "\nwait 20\n";
    }
    static std::string Click(int x, int y) {
        // The button is held for 50 before the release, and the wait of 100 after it leaves time
        // before the next step.
        return Move(x, y) + "press " + std::to_string(x) + " " + std::to_string(y) + "\nwait 50\nrelease\nwait 100\n";
    }
    // Row k of the list at (16, 80), and its "确定".
    static std::string Row(int k) { return Click(60, 80 + 36 + 20 * k + 4); }
    // The point is (464, 260) on the screen. The longer wait lets a question or a reopened list
    // appear before the next step.
    static std::string Confirm() { return Click(16 + 416 + 32, 80 + 168 + 12) + "wait 500\n"; }
    // Key 13 is Enter, which answers the open question with yes. The wait before it gives the
    // question time to come up.
    static std::string Yes() { return "wait 500\nkey 13\nwait 500\n"; }

    uint32_t Pick(const std::string& steps) {
        // SetUp has started the scripted dialog answers. They are stopped here so that the list
        // and the questions take the mouse and key steps loaded below.
        dialog_script::Stop();
        std::string error;
        EXPECT_TRUE(platform::headless::LoadScript("wait 500\n" + steps, &error)) << error;
        return PickCommanders();
    }
};

TEST_F(CommanderPick, FiveMarksAskAgainAndNoneNeedsAYes) {
    // A fifth idle retainer, 154, joins the four of the fixture, since the refusal needs five
    // marks.
    Ready(kFirst + kRetainers, RANK_FOOT_GENERAL);
    Council.attendees[kRetainers] = uint8_t(kFirst + kRetainers);
    Council.attendeeCount = kRetainers + 1;
    // Five marks are refused and the list comes back unmarked. Rows 1 and 3 are then marked afresh
    // and give 151 and 153; had the old marks stayed, the two clicks would have left 150, 152 and
    // 154.
    EXPECT_EQ(Pick(Row(0) + Row(1) + Row(2) + Row(3) + Row(4) + Confirm() + Row(1) + Row(3) + Confirm()), 1u);
    EXPECT_EQ(CouncilCommanderCount, 2u);
    EXPECT_EQ(Council.commanders[0], kFirst + 1);
    EXPECT_EQ(Council.commanders[1], kFirst + 3);
    // The entry after the last chosen commander is COUNCIL_NO_OFFICER.
    EXPECT_EQ(Council.commanders[2], COUNCIL_NO_OFFICER);
    EXPECT_EQ(Lines(), (std::vector<uint32_t>{164, 164}));
    ClearMessageTranscript();
    // Confirming without marks brings message 165 and a question. After the yes the result is
    // still 1, and the count falls from the earlier 2 to 0.
    EXPECT_EQ(Pick(Confirm() + Yes()), 1u);
    EXPECT_EQ(CouncilCommanderCount, 0u);
    EXPECT_EQ(Lines(), (std::vector<uint32_t>{164, 165}));
}

class RetainerMissions : public LordOrdersTest {};

TEST_F(RetainerMissions, TargetCountsFollowThePlayersChecks) {
    // His castle alone lacks rice yield; the other work is done there.
    HoldingSetRiceYield(home_, HoldingGetRiceYieldMax(home_) - 5);
    HoldingSetCommerce(home_, 250);
    ASSERT_FALSE(HoldingIsFarmingBarred(home_));
    struct Case {
        const char* name;
        uint32_t kind, funds, count;
    };
    // A 0 means that the mission has no target now, NO_TARGET_NEEDED that it can be given without
    // one. Funds of 2999 close farming, yet buying rice keeps its answer with the same funds.
    const Case cases[] = {
        {"farming in his one castle", 12, 20000, 1},
        {"farming without 3000 贯 at home", 12, 2999, 0},
        {"commerce at 250", 13, 20000, 0},
        {"luring a clan's people without order 36", 5, 20000, 0},
        {"buying rice needs no target", 7, 2999, NO_TARGET_NEEDED},
        {"selling rice needs no target", 8, 20000, NO_TARGET_NEEDED},
        {"a market survey needs no target", 1, 20000, NO_TARGET_NEEDED},
        {"conscription needs no target", 26, 20000, NO_TARGET_NEEDED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HoldingSetWarFunds(home_, c.funds);
        EXPECT_EQ(MissionTargetCount(kFirst, c.kind), c.count);
    }
    HoldingSetWarFunds(home_, 20000);
    // Training while his soldiers can still learn; winning over a lord only
    // with a war goal; scouting the foreign holdings his clan reaches.
    HoldingSetTraining(home_, 50);
    EXPECT_EQ(MissionTargetCount(kFirst, 27), 1u);
    HoldingSetTraining(home_, 99);
    EXPECT_EQ(MissionTargetCount(kFirst, 27), 0u);
    EXPECT_EQ(MissionTargetCount(kFirst, 33), 0u);
    // Which holdings can be reached is worked out first, because the scouting count below depends
    // on it.
    ComputeHoldingReachability(home_);
    const uint32_t scouted = MissionTargetCount(kFirst, 4);
    EXPECT_GT(scouted, 0u);
    // A real count must stay below NO_TARGET_NEEDED, or callers could not tell the two apart.
    EXPECT_LT(scouted, NO_TARGET_NEEDED);
    // A running farming mission on the castle takes it off the list.
    OfficerSetMissionKind(kFirst + 1, 12);
    // Another retainer already farms the castle, so the count for the first one drops from 1 to 0.
    OfficerSetMissionTarget(kFirst + 1, home_);
    EXPECT_EQ(MissionTargetCount(kFirst, 12), 0u);
}

TEST_F(RetainerMissions, ASaleAndABudgetAreAskedForFrom3100) {
    // A sale runs RiceSaleAmount on the home's rice, the other cases AskMissionBudget on its war
    // funds. After the call, given is the return value, amount what the retainer carries, left
    // what stays at home, and asked how many number prompts came up.
    struct Case {
        const char* name;
        bool sale;
        uint32_t stock, soldiers;
        std::vector<int64_t> answers;  // a number, or -1 a cancel, -2 a yes
        uint32_t given, amount, left, asked;
    };
    // Below 3100 no number is asked and 3000 is taken, so 3050 leaves 50. From 3100 the player
    // chooses. A sale also asks for a yes when no number was asked, when it leaves soldiers short
    // of rice, and when it is given up.
    const Case cases[] = {
        {"3050 rice: 3000 without a prompt", true, 3050, 0, {-2}, 1, 3000, 50, 0},
        {"3100 rice: asked, the soldiers fed", true, 3100, 0, {3100}, 1, 3100, 0, 1},
        {"3100 rice: asked, the soldiers short", true, 3100, 1000, {3100, -2}, 1, 3100, 0, 1},
        {"a sale given up", true, 5000, 0, {-1, -2}, 0, 0, 5000, 1},
        {"3050 贯: 3000 without a prompt", false, 3050, 0, {}, 1, 3000, 50, 0},
        {"3100 贯: asked", false, 3100, 0, {3100}, 1, 3100, 0, 1},
        {"2000 贯: all of it, the mission carries 3000", false, 2000, 0, {}, 1, 3000, 0, 0},
        {"a budget cancelled", false, 5000, 0, {-1}, 0, 0, 5000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the dialog script afresh, because the prompts counted below must be those of this
        // case alone.
        dialog_script::Start();
        ClearMessageTranscript();
        // Set to 0 first, so that a cancelled case shows that no amount was written.
        OfficerSetMissionAmount(kFirst, 0);
        // With no soldiers at home, selling all 3100 rice raises no question. With 1000 of them
        // the same sale needs one more yes.
        HoldingSetSoldiers(home_, c.soldiers);
        if (c.sale)
            HoldingSetArmyRice(home_, c.stock);
        else
            HoldingSetWarFunds(home_, c.stock);
        for (int64_t a : c.answers) {
            if (a == -1)
                AnswerCancel();
            else if (a == -2)
                AnswerYes();
            else
                AnswerNumber(uint32_t(a));
        }
        const uint32_t given = c.sale ? RiceSaleAmount(kFirst) : AskMissionBudget(kFirst, 13);
        EXPECT_EQ(given, c.given);
        // Every queued answer has to be used, so a question that fails to appear is caught here.
        EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
        EXPECT_EQ(OfficerGetMissionAmount(kFirst), c.amount);
        EXPECT_EQ(c.sale ? HoldingGetArmyRice(home_) : HoldingGetWarFunds(home_), c.left);
        const std::vector<dialog_script::Question> numbers = Asked(QuestionKind::Number);
        ASSERT_EQ(numbers.size(), c.asked);
        if (c.asked != 0) {
            // The prompt runs from 3000 up to the whole stock, so the player may empty the store
            // but not go below the least amount.
            EXPECT_EQ(numbers[0].minimum, 3000);
            EXPECT_EQ(numbers[0].maximum, int64_t(c.stock));
            EXPECT_TRUE(Said(c.sale ? 142 : 199));
        }
    }
}

TEST_F(RetainerMissions, ALoneRetainerAndALoneCastleNeedNoList) {
    // One candidate castle of a lord of one holding is the target at once.
    HoldingSetRiceYield(home_, HoldingGetRiceYieldMax(home_) - 5);
    // The only candidate is taken without a dialog: the call returns 1 and the target is already
    // written to the retainer.
    EXPECT_EQ(ChooseTargetHolding(kFirst, 12), 1u);
    EXPECT_EQ(OfficerGetMissionTarget(kFirst), home_);
    EXPECT_TRUE(dialog_script::Questions().empty());
    // One idle retainer is asked his mission without the retainer list.
    for (uint32_t o = kFirst + 1; o < kFirst + kRetainers; ++o) OfficerSetMissionKind(o, 9);
    Council.category = MISSION_DOMESTIC;
    // The one answer cancels the mission menu. If the retainer list came first, it would use up
    // this answer and the counts below would differ.
    AnswerCancel();
    EXPECT_EQ(AssignRetainerMissions(), 0u);
    EXPECT_EQ(Lines(), (std::vector<uint32_t>{134}));
    EXPECT_EQ(Asked(QuestionKind::Modal).size(), 0u);
    EXPECT_EQ(Asked(QuestionKind::Menu).size(), 1u);
}

TEST_F(RetainerMissions, MarketSurveysAndStudyLastThirtyDays) {
    // Runs through kinds 0 to 39 and prints the kind that fails. Kinds 1, 2 and 6 take 30 days and
    // the others 80, farming (12) among them.
    for (uint32_t k = 0; k < 40; ++k) EXPECT_EQ(RetainerMissionDays(k), k == 1 || k == 2 || k == 6 ? 30u : 80u) << k;
}

}  // namespace
