// Every mission the clan council hands the player that starts in a town
// (the town work, troop training, sabotage and conscription) is started
// where the council named it: the historical world with the head holding
// his court in the player's castle town, the player a foot general, the
// missions of each category listed, targeted and assigned by the council's
// own code; then the arrival in the target town as the town hub does it,
// the player alone at the first technique, and the period worked through.
#include <algorithm>
#include <set>
#include <span>
#include <vector>

#include "lord/council_scene.h"
#include "lord/mission_rules.h"
#include "tests/lord/work_fixture.h"
#include "world/council_state.h"
#include "world/mission_kinds.h"
#include "world/travel_tables.h"

namespace {

constexpr uint32_t kHead = 2;
constexpr uint32_t kFirstReport = 84, kWorkDone = 93;

class CouncilMissionStart : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        // The head keeps his court in the start town, as the story has it.
        OfficerSetResidence(kHead, kTown);
        HoldingSetLord(kTown, kHead);
        for (uint32_t o = 1; o < OFFICER_COUNT; ++o)
            if (OfficerGetSuperior(o) == 0) OfficerSetSuperior(o, 255);
        OfficerSetSuperior(0, kHead);
        PersonSetRank(0, RANK_FOOT_GENERAL);
        PersonSetOnMission(0, 0);
        PersonSetInArmy(0, 0);
        PersonSetEventHeld(0, 0);
        PersonSetIll(0, 0);
        GameStateSetMonth(3);
        GameStateSetDay(1);
    }

    // The council seated in the start town with the category chosen: the
    // kinds it lists and their targets.
    static uint32_t SeatCouncil(uint32_t category) {
        Council.clan = OfficerGetClan(0);
        Council.presidingPerson = CouncilPresidingPerson();
        Council.homeHolding = OfficerGetResidence(Council.presidingPerson);
        HoldingSetWarFunds(Council.homeHolding, 30000);
        ComputeHoldingReachability(Council.homeHolding);
        ComputeHoldingTravelDays(Council.homeHolding);
        Council.category = uint8_t(category);
        const uint32_t n = BuildOfferedMissions();
        FindCouncilTargets();
        return n;
    }

    // The world as the council first finds it, put back before each mission.
    void Keep() {
        kept_.clear();
        for (std::span<uint8_t> t : datakit_test::AllTables()) kept_.emplace_back(t.begin(), t.end());
    }
    void PutBack() const {
        const std::vector<std::span<uint8_t>> tables = datakit_test::AllTables();
        for (size_t i = 0; i < tables.size(); ++i) std::copy(kept_[i].begin(), kept_[i].end(), tables[i].begin());
    }

    static bool StartsInTown(uint32_t kind) {
        return WorkCategoryOfMission(kind) != WORK_CATEGORY_NONE || kind == MISSION_CONSCRIPTION;
    }

    static uint32_t Date() { return GameStateGetMonth() * 30 + GameStateGetDay(); }

    // The offer taken: himself at the first technique, decided with budget left.
    static void TakeTheWork(uint32_t kind) {
        dialog_script::AnswerYes();
        if (kind == MISSION_CONSCRIPTION) return;
        dialog_script::AnswerRow(0);
        dialog_script::AnswerRow(0);
        dialog_script::AnswerControl(kWorkDecideButtonId);
        dialog_script::AnswerYes();
    }

    static const MessageTranscriptEntry* Said(uint32_t number) {
        for (const MessageTranscriptEntry& e : MessageTranscript())
            if (e.section == TOWN_MESSAGE_SECTION && e.number == number) return &e;
        return nullptr;
    }

    std::vector<std::vector<uint8_t>> kept_;
};

TEST_F(CouncilMissionStart, EveryTownMissionTheCouncilHandsOutStartsWhereItNamed) {
    const uint32_t from = OfficerGetResidence(0);
    GameStateSetCurrentTown(from);
    Keep();
    std::set<uint32_t> started;
    for (uint32_t category = MISSION_ARMAMENT; category <= MISSION_DOMESTIC; ++category) {
        const uint32_t n = SeatCouncil(category);
        std::vector<uint32_t> kinds;
        for (uint32_t i = 0; i < n; ++i)
            if (StartsInTown(Council.offered[i]) && Council.lockMarks[i] == 0) kinds.push_back(Council.offered[i]);
        for (const uint32_t kind : kinds) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " " << MissionKindGetName(kind));
            // As the council gives it, from where he sits.
            PutBack();
            SeatCouncil(category);
            AssignMission(0, kind);
            const uint32_t target = kind == MISSION_CONSCRIPTION ? from : OfficerGetMissionTarget(0);
            ASSERT_TRUE(HoldingIdValid(target));
            ComputeHoldingTravelDays(from);
            EXPECT_LE(HoldingTravelDays(target), TARGET_DAYS_LIMIT);

            // He comes to the target town.
            GameStateSetCurrentTown(target);
            GameStateSetLastTown(target);
            GameStateSetScene(SCENE_TOWN);
            GameStateSetWorkPhase(WORK_PHASE_NONE);
            ClearMessageTranscript();
            const uint32_t date = Date();
            TakeTheWork(kind);
            TownArrival();
            ASSERT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));
            EXPECT_EQ(OfferWorkPeriod(), 1u);
            EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
            if (kind == MISSION_CONSCRIPTION) {
                EXPECT_NE(Said(96), nullptr);  // the soldiers raised
            } else {
                const MessageTranscriptEntry* offer = Said(0);
                ASSERT_NE(offer, nullptr);
                EXPECT_EQ(offer->textSlots[0], MissionKindGetName(kind));
                EXPECT_EQ(Date(), date + WORK_PERIOD_DAYS);
                EXPECT_NE(Said(kFirstReport + WorkCategoryOfMission(kind)), nullptr);
                EXPECT_NE(Said(kWorkDone), nullptr);
            }
            EXPECT_GE(OfficerGetMissionResult(0), 1u);
            started.insert(kind);
        }
    }
    // The castle wall among them.
    EXPECT_TRUE(started.count(MISSION_WALLS)) << started.size();
}

}  // namespace
