// The generated games saved in the lord's castle town: sound saves standing
// one step from the audience, the player's mission as each case names it, a
// displeasure at its limit, a castle lord whose retainers' missions are due.
#include <gtest/gtest.h>

#include "tests/world/generated_saves.h"
#include "tools/datakit/fixtures/audience_saves.h"
#include "tools/datakit/fixtures/save_sets.h"

namespace {

using datakit::ReportCase;
using datakit::ServiceSave;

constexpr uint32_t kSceneTown = 21;
constexpr uint32_t kFailed = 0xFFFF;

// Installs the image into the live game state after checking it, so the getters a test calls
// afterwards read this save until the next install.
void ExpectSound(const std::vector<uint8_t>& image) {
    ASSERT_EQ(image.size(), SAVE_FILE_SIZE);
    EXPECT_EQ(CheckSaveImage(image.data(), uint32_t(image.size())), SaveStatus::kOk);
    InstallSaveImage(image);
    EXPECT_EQ(GameStateGetScene(), kSceneTown);
}

TEST(ReportSaves, EachStandsInTheLordsTownWithItsMission) {
    struct Case {
        ReportCase which;
        // Expected values for officer 0, the player, as read back once the image is installed.
        uint32_t kind, days, result, countdown;
    };
    // The late and failed cases both have 0 days left and differ only in the result, which is
    // 0xFFFF for a failure; the unfinished one has 20 days left and result 0. Kind 255 means no
    // mission, and its countdown is 0 where the others have 30.
    const Case cases[] = {
        {ReportCase::kFinished, datakit::kReportMissionKind, 12, datakit::kReportMissionResult, 30},
        {ReportCase::kLate, datakit::kReportMissionKind, 0, datakit::kReportMissionResult, 30},
        {ReportCase::kFailed, datakit::kReportMissionKind, 0, kFailed, 30},
        {ReportCase::kUnfinished, datakit::kReportMissionKind, 20, 0, 30},
        {ReportCase::kNoMission, 255, 0, 0, 0},
    };
    for (uint32_t mode = 0; mode < 2; ++mode)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " case " << uint32_t(c.which));
            ExpectSound(datakit::ReportSaveImage(mode, c.which));
            // The lord depends on the mode: officer 2 in mode 0, kLordMode1 in mode 1. The checks
            // below tie him to the town, the player and the clan through several getters, so a
            // save that sets only one of these links fails here.
            const uint32_t lord = mode == 0 ? 2 : datakit::kLordMode1;
            const uint32_t town = GameStateGetCurrentTown();
            EXPECT_EQ(GameStateGetMode(), mode);
            EXPECT_EQ(HoldingGetLord(town), lord);
            EXPECT_EQ(OfficerGetSuperior(0), lord);
            EXPECT_EQ(OfficerGetClan(0), OfficerGetClan(lord));
            EXPECT_EQ(ClanGetHead(OfficerGetClan(0)), lord);
            EXPECT_EQ(OfficerGetResidence(0), town);
            EXPECT_EQ(PersonGetRank(0), uint32_t(RANK_FOOT_CAPTAIN));
            EXPECT_EQ(OfficerGetMissionKind(0), c.kind);
            EXPECT_EQ(OfficerGetMissionDaysLeft(0), c.days);
            EXPECT_EQ(OfficerGetMissionResult(0), c.result);
            EXPECT_EQ(GameStateGetDutyCountdown(), c.countdown);
            // Without a mission the target has no expected value, so it is left unchecked.
            if (c.kind != 255) {
                EXPECT_EQ(OfficerGetMissionTarget(0), town);
            }
            EXPECT_EQ(PlayerStateGetLordDispleasure(), 10u);
        }
}

TEST(ReportSaves, TheServiceSavesHoldTheLimitAndTheDueRetainers) {
    ExpectSound(datakit::ServiceSaveImage(ServiceSave::kDispleasureAtLimit));
    // The displeasure is 99 here, against the 10 the report saves carry; the mission is as in the
    // late case, no days left and the result at kReportMissionResult.
    EXPECT_EQ(PlayerStateGetLordDispleasure(), 99u);
    EXPECT_EQ(OfficerGetMissionDaysLeft(0), 0u);
    EXPECT_EQ(OfficerGetMissionResult(0), datakit::kReportMissionResult);

    for (ServiceSave which : {ServiceSave::kRetainersDue, ServiceSave::kRetainersDueFree}) {
        const uint32_t mode = which == ServiceSave::kRetainersDueFree ? 1 : 0;
        SCOPED_TRACE(mode);
        ExpectSound(datakit::ServiceSaveImage(which));
        const uint32_t town = GameStateGetCurrentTown();
        EXPECT_EQ(PersonGetRank(0), uint32_t(RANK_CASTLE_LORD));
        // Lord 0 is the player himself: he holds the town here and, further down, is the superior
        // of every due retainer.
        EXPECT_EQ(HoldingGetLord(town), 0u);
        EXPECT_EQ(OfficerGetResidence(0), town);
        EXPECT_EQ(HoldingGetOwnerClan(town), OfficerGetClan(0));
        const std::vector<uint32_t> due = datakit::DueRetainers(mode);
        // Stops on a wrong count, since a short or empty list would let the loop below pass with
        // too little checked.
        ASSERT_EQ(due.size(), datakit::kDueRetainers);
        for (uint32_t o : due) {
            EXPECT_EQ(OfficerGetSuperior(o), 0u);
            EXPECT_EQ(OfficerGetClan(o), OfficerGetClan(0));
            EXPECT_EQ(OfficerGetResidence(o), town);
            EXPECT_EQ(OfficerGetMissionKind(o), datakit::kReportMissionKind);
            EXPECT_EQ(OfficerGetMissionDaysLeft(o), 0u);
            EXPECT_EQ(OfficerGetMissionTarget(o), town);
        }
    }
}

TEST(ReportSaves, EverySetFitsTheTenSlots) {
    for (const datakit::SaveSet& s : datakit::SaveSets()) {
        SCOPED_TRACE(s.name);
        const auto images = s.images(datakit::kDefaultSeed);
        EXPECT_FALSE(images.empty());
        EXPECT_LE(images.size(), size_t(SAVE_SLOT_COUNT));
        // Compares addresses, so a lookup has to return the very entry of the list and not an
        // equal copy.
        EXPECT_EQ(datakit::FindSaveSet(s.name), &s);
    }
    EXPECT_EQ(datakit::FindSaveSet("none"), nullptr);
}

// The reports set: the historical scenario's cases in slots 0-4, the same
// cases of the free scenario in 5-9.
TEST(ReportSaves, TheSetListsTheHistoricalCasesThenTheFreeOnes) {
    const auto images = datakit::FindSaveSet("reports")->images(datakit::kDefaultSeed);
    // Guards the indexing below, which reaches kReportCaseCount + n; with five cases per scenario,
    // image 1 is paired with image 6.
    ASSERT_EQ(images.size(), 2 * size_t(datakit::kReportCaseCount));
    for (uint32_t n = 0; n < datakit::kReportCaseCount; ++n) {
        SCOPED_TRACE(n);
        InstallSaveImage(images[n]);
        EXPECT_EQ(GameStateGetMode(), 0u);
        // Taken before the second install, which replaces the state these getters read.
        const uint32_t result = OfficerGetMissionResult(0), daysLeft = OfficerGetMissionDaysLeft(0);
        InstallSaveImage(images[datakit::kReportCaseCount + n]);
        EXPECT_EQ(GameStateGetMode(), 1u);
        EXPECT_EQ(OfficerGetMissionResult(0), result);
        EXPECT_EQ(OfficerGetMissionDaysLeft(0), daysLeft);
    }
}

}  // namespace
