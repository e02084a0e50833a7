// The generated games saved at the clan council: sound saves the game takes,
// standing at the council with the duty due, the council seated as the
// council's rules will gather it.
#include <gtest/gtest.h>

#include "tests/world/generated_saves.h"
#include "tools/datakit/fixtures/council_saves.h"
#include "world/army.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/save_file.h"

namespace {

TEST(CouncilSaves, EachIsASoundSaveAtTheCouncilWithItsSeats) {
    for (uint32_t n = 0; n < datakit::kCouncilSaveCount; ++n) {
        SCOPED_TRACE(n);
        const auto which = datakit::CouncilSave(n);
        const std::vector<uint8_t> image = datakit::CouncilSaveImage(which);
        ASSERT_EQ(image.size(), SAVE_FILE_SIZE);
        EXPECT_EQ(CheckSaveImage(image.data(), uint32_t(image.size())), SaveStatus::kOk);
        InstallSaveImage(image);
        // Two of the saves are free games, mode 1; there officer 3 heads the clan, in the others
        // officer 2. playerLord marks the historical save in which the player is lord of the
        // castle but not head of the clan.
        const bool free = which == datakit::CouncilSave::kFreeWar || which == datakit::CouncilSave::kFreeLordPlayer;
        const bool playerLord = which == datakit::CouncilSave::kHistoricalLordPlayer;
        EXPECT_EQ(GameStateGetScene(), 0u);
        EXPECT_EQ(GameStateGetMode(), free ? 1u : 0u);
        EXPECT_NE(GameStateGetDutyCountdown(), 0u);
        const uint32_t lord = free ? 3 : 2;
        const uint32_t town = GameStateGetCurrentTown();
        EXPECT_EQ(OfficerGetClan(0), OfficerGetClan(lord));
        EXPECT_EQ(ClanGetHead(OfficerGetClan(0)), lord);
        // Here the player is the lord of the town while officer 3 is still the clan's head. The
        // checks on the head's residence and on the seats are skipped for this save.
        if (which == datakit::CouncilSave::kFreeLordPlayer) {
            EXPECT_EQ(HoldingGetLord(town), 0u);
            continue;
        }
        EXPECT_EQ(OfficerGetResidence(lord), town);
        EXPECT_EQ(HoldingGetLord(town), playerLord ? 0u : lord);
        // Ten seats of ranks 2-6 living in the castle, a rival among them,
        // and candidates at both marks.
        const std::vector<uint32_t> seats = datakit::CouncilSeatOfficers(free ? 1 : 0);
        ASSERT_EQ(seats.size(), datakit::kCouncilSeats);
        uint32_t rivals = 0, factions = 0;
        for (uint32_t o : seats) {
            EXPECT_EQ(OfficerGetClan(o), OfficerGetClan(lord));
            // Seats answer to whoever is lord at this council: the player when he holds the
            // castle, otherwise the head, 3 in free games and 2 in historical ones.
            EXPECT_EQ(OfficerGetSuperior(o), playerLord ? 0u : free ? 3u : 2u);
            EXPECT_EQ(OfficerGetResidence(o), town);
            EXPECT_GE(PersonGetRank(o), RANK_FOOT_CAPTAIN);
            EXPECT_LE(PersonGetRank(o), RANK_CASTLE_LORD);
            EXPECT_EQ(PersonHasAppeared(o), 1u);
            EXPECT_EQ(OfficerHasMission(o), 0u);
            rivals += OfficerGetAffinity(o) == 0;
            factions += OfficerGetFactionLeader(o) != 255;
        }
        EXPECT_GE(rivals, 1u);
        // A faction leader of 255 means none. Free games must have no faction member among the
        // seats, historical ones at least one.
        EXPECT_EQ(factions > 0, !free);
        const bool war = which != datakit::CouncilSave::kHistoricalGuard;
        EXPECT_EQ(ClanGetStrategy(OfficerGetClan(0)), war ? CLAN_ATTACK_HOLDING : CLAN_GUARD_TERRITORY);
        EXPECT_EQ(ArmyIsActive(6), which == datakit::CouncilSave::kArmySixMarching ? 1u : 0u);
        if (playerLord) {  // his own order to take the clan's target
            EXPECT_EQ(OfficerGetResidence(0), town);
            EXPECT_EQ(OfficerGetMissionKind(0), 29u);
            // The target is stored twice, in the player's mission and in the clan's record, and
            // the two must name the same holding.
            EXPECT_EQ(OfficerGetMissionTarget(0), ClanGetStrategyTarget(OfficerGetClan(0)));
        }
    }
}

}  // namespace
