/*
 * Builds whole save images in which the player, officer 0, serves a lord in the lord's castle
 * town. Both image builders generate the world and scenario from one seed, call ServeTheLord, then
 * edit the scenario tables in place for the requested case and pass everything to AssembleSave.
 * ServeTheLord has to come before the case edits, because it clears the player's mission and
 * returns the home holding the case builds on. The game and player tables are separate from the
 * scenario, so a change of town has to be written to both sides.
 */
#include "tools/datakit/audience_saves.h"

#include "tools/datakit/council_saves.h"
#include "tools/datakit/layouts.h"
#include "tools/datakit/save_image.h"

namespace datakit {
namespace {

constexpr uint32_t kNone = 255;
constexpr uint32_t kHistoricalHead = 2;
constexpr uint32_t kCastle = 0;
constexpr uint32_t kSceneTown = 21;
constexpr uint32_t kFailedResult = 0xFFFF;
constexpr uint32_t kRankFootCaptain = 2;
constexpr uint32_t kRankCastleLord = 6;
// Status word bits of a person (rank in bits 0-4).
constexpr uint32_t kAppeared = 1u << 10;
constexpr uint32_t kAcquainted = 1u << 11;
constexpr uint32_t kOnMission = 1u << 13;
constexpr uint32_t kMissionTour = 35;  // 巡视领地
constexpr uint32_t kTourDays = 20;
// Years count from 1560: 1560 + 18 = 1578.
constexpr uint32_t kLaterChapterYear = 18;  // 1578

uint32_t LordOf(uint32_t mode) { return mode == 0 ? kHistoricalHead : kLordMode1; }

// Rank is ORed in unmasked, so it must fit bits 0-4. Status 0x2007 with rank 2 becomes 0x2C02: the
// old rank goes, bit 13 stays, bits 10 and 11 are set.
void SetRank(ScenarioWorld& w, uint32_t p, uint32_t rank) {
    const uint32_t status = w.persons.Get(p, person::kStatus);
    w.persons.Put(p, person::kStatus, (status & ~0x1Fu) | rank | kAppeared | kAcquainted);
}

// Writes all five mission fields together so that no generated value survives; the on-mission
// status bit is left alone.
void SetMission(ScenarioWorld& w, uint32_t o, uint32_t kind, uint32_t target, uint32_t days, uint32_t amount,
                uint32_t result) {
    w.officers.Put(o, officer::kMissionKind, kind);
    w.officers.Put(o, officer::kMissionTarget, target);
    w.officers.Put(o, officer::kMissionDays, days);
    w.officers.Put(o, officer::kMissionAmount, amount);
    w.officers.Put(o, officer::kMissionResult, result);
}

// The world with the player a foot captain of the lord's clan, living in the
// lord's castle; the castle's holding.
uint32_t ServeTheLord(ScenarioWorld& w, uint32_t mode) {
    const uint32_t lord = LordOf(mode);
    const uint32_t clan = w.officers.Get(lord, officer::kClan);
    const uint32_t home = w.officers.Get(lord, officer::kResidence);
    // Head, castle lord, superior and residence must agree, so the lord's own posts are written
    // too, whatever the generator put there.
    w.clans.Put(clan, clan::kHead, lord);
    w.holdings.Put(home, holding::kLord, lord);
    SetRank(w, 0, kRankFootCaptain);
    w.officers.Put(0, officer::kClan, clan);
    w.officers.Put(0, officer::kSuperior, lord);
    w.officers.Put(0, officer::kResidence, home);
    w.officers.Put(0, officer::kFaction, kNone);
    w.officers.Put(0, officer::kMerit, 600);
    SetMission(w, 0, kNone, kNone, 0, 0, 0);
    return home;
}

// The cases with a mission differ only in days and result: 12 and 6, 0 and 6, 0 and 0xFFFF, 20 and
// 0.
void SetReportCase(ScenarioWorld& w, uint32_t home, ReportCase which) {
    const uint32_t k = kReportMissionKind, a = kReportMissionAmount;
    switch (which) {
    case ReportCase::kFinished:
        SetMission(w, 0, k, home, 12, a, kReportMissionResult);
        break;
    case ReportCase::kLate:
        SetMission(w, 0, k, home, 0, a, kReportMissionResult);
        break;
    case ReportCase::kFailed:
        SetMission(w, 0, k, home, 0, a, kFailedResult);
        break;
    case ReportCase::kUnfinished:
        SetMission(w, 0, k, home, 20, a, 0);
        break;
    // Relies on the empty mission ServeTheLord has already written.
    case ReportCase::kNoMission:
        break;
    }
}

}  // namespace

std::vector<uint32_t> DueRetainers(uint32_t mode, uint32_t seed) {
    // The council's seated officers are masterless in the generated world.
    std::vector<uint32_t> seats = CouncilSeatOfficers(mode, seed);
    // Caps the list without padding it, so callers must loop over what they get and not assume
    // kDueRetainers entries.
    if (seats.size() > kDueRetainers) seats.resize(kDueRetainers);
    return seats;
}

std::vector<uint8_t> ReportSaveImage(uint32_t mode, ReportCase which, uint32_t seed) {
    const StaticWorld world = GenerateStaticWorld(seed);
    ScenarioWorld w = GenerateScenario(mode, seed);
    const uint32_t home = ServeTheLord(w, mode);
    SetReportCase(w, home, which);
    // Without a mission the countdown is zero, which makes the duty due at once.
    const uint32_t countdown = which == ReportCase::kNoMission ? 0 : 30;
    return AssembleSave(SaveGameState(mode, home, kSceneTown, countdown), SavePlayer(), world, w, QuietArmies());
}

std::vector<uint8_t> ServiceSaveImage(ServiceSave which, uint32_t seed) {
    const uint32_t mode = which == ServiceSave::kRetainersDueFree ? 1 : 0;
    const StaticWorld world = GenerateStaticWorld(seed);
    ScenarioWorld w = GenerateScenario(mode, seed);
    uint32_t town = ServeTheLord(w, mode);
    TableImage player = SavePlayer();
    TableImage game = SaveGameState(mode, town, kSceneTown, 30);
    if (which == ServiceSave::kDispleasureAtLimit) {
        SetReportCase(w, town, ReportCase::kLate);
        player.Put(0, player::kLordRegard, 99);
    } else if (which == ServiceSave::kLaterChapterTown) {
        const uint32_t lord = LordOf(mode);
        w.officers.Put(lord, officer::kMissionKind, kMissionTour);
        w.officers.Put(lord, officer::kMissionDays, kTourDays);
        w.persons.Put(lord, person::kStatus, w.persons.Get(lord, person::kStatus) | kOnMission);
        game.Put(0, game_state::kChapter, kLaterChapter);
        game.Put(0, game_state::kYear, kLaterChapterYear);
    } else {
        // Both retainer saves come here and differ only in mode. The clan is read back from the
        // player, as ServeTheLord set it.
        const uint32_t clan = w.officers.Get(0, officer::kClan);
        town = SecondCastleOf(w, clan, town);
        // The game table was built with the lord's town, so both town fields must follow the move
        // or they would disagree with the player's new residence.
        game.Put(0, game_state::kCurrentTown, town);
        game.Put(0, game_state::kLastTown, town);
        SetRank(w, 0, kRankCastleLord);
        w.officers.Put(0, officer::kResidence, town);
        w.officers.Put(0, officer::kMerit, 4000);
        w.holdings.Put(town, holding::kLord, 0);
        for (uint32_t o : DueRetainers(mode, seed)) {
            SetRank(w, o, kRankFootCaptain);
            w.officers.Put(o, officer::kClan, clan);
            w.officers.Put(o, officer::kSuperior, 0);
            w.officers.Put(o, officer::kResidence, town);
            w.officers.Put(o, officer::kLoyalty, 70);
            // Zero days with a full result is the same state as ReportCase::kLate.
            SetMission(w, o, kReportMissionKind, town, 0, kReportMissionAmount, kReportMissionResult);
        }
    }
    return AssembleSave(game, player, world, w, QuietArmies());
}

}  // namespace datakit
