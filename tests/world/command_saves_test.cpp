// The generated games saved in castle towns for the audience's commands
// (save set "commands"):
// sound saves standing in the town, each with what its commands need.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/world/generated_saves.h"
#include "tools/datakit/fixtures/audience_command_saves.h"
#include "world/army.h"
#include "world/clan.h"
#include "world/court_title.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/item.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/queries.h"
#include "world/save_file.h"

namespace {

// Each image is checked as raw bytes before it is installed; from then on the accessors read the
// game it holds, so town, clan and lord must be fetched after InstallSaveImage. A wrong size ends
// the test before anything is installed. Checks common to the saves come first, then the switch
// adds what the commands of this one need.
TEST(CommandSaves, EachStandsInATownWithWhatItsCommandsNeed) {
    for (uint32_t n = 0; n < datakit::kCommandSaveCount; ++n) {
        SCOPED_TRACE(n);
        const auto which = datakit::CommandSave(n);
        const std::vector<uint8_t> image = datakit::CommandSaveImage(which);
        ASSERT_EQ(image.size(), SAVE_FILE_SIZE);
        EXPECT_EQ(CheckSaveImage(image.data(), uint32_t(image.size())), SaveStatus::kOk);
        InstallSaveImage(image);
        EXPECT_EQ(GameStateGetScene(), 21u);
        EXPECT_EQ(GameStateGetMode(), 0u);
        const uint32_t town = GameStateGetCurrentTown();
        const uint32_t ours = OfficerGetClan(0);
        const uint32_t lord = HoldingGetLord(town);
        // Appraised gifts of every class and of worths 0-7, carried.
        bool classes[7] = {}, worths[8] = {};
        // Class comes from three bits and could read 7, so the remainder keeps the index inside
        // the seven flags, counting it as 0. Worth is used as an index directly and therefore has
        // to stay within 0-7.
        for (uint32_t i = 0; i < ITEM_COUNT; ++i) {
            if (!ItemPassesQuery(i, IQ_IN_USE | IQ_APPRAISED)) continue;
            classes[ItemGetClass(i) % 7] = true;
            worths[ItemGetWorth(i)] = true;
        }
        for (bool c : classes) EXPECT_TRUE(c);
        for (bool w : worths) EXPECT_TRUE(w);
        switch (which) {
        case datakit::CommandSave::kBeforeLord: {
            EXPECT_EQ(lord, ClanGetHead(ours));
            EXPECT_EQ(OfficerGetSuperior(0), lord);
            EXPECT_EQ(OfficerGetResidence(lord), town);
            uint32_t candidates = 0;
            // The loop starts at 1 because officer 0 is the player. A candidate lives in this town
            // under the same lord, ranks above 0 and below the player, and has faction leader 0,
            // which is the player's own id.
            for (uint32_t o = 1; o < OFFICER_COUNT; ++o)
                candidates += OfficerGetResidence(o) == town && OfficerGetSuperior(o) == lord &&
                              OfficerGetFactionLeader(o) == 0 && PersonGetRank(o) > 0 &&
                              PersonGetRank(o) < PersonGetRank(0);
            EXPECT_GE(candidates, 1u) << "an aide to ask for";
            EXPECT_LT(GameStateGetDutyCountdown(), 96u) << "leave may be asked";
            break;
        }
        case datakit::CommandSave::kDaimyoAbroad: {
            const uint32_t theirs = HoldingGetOwnerClan(town);
            EXPECT_EQ(ClanGetHead(ours), 0u);
            EXPECT_EQ(PersonGetRank(0), uint32_t(RANK_DAIMYO));
            ASSERT_TRUE(ClanIdValid(theirs));
            EXPECT_NE(theirs, ours);
            EXPECT_EQ(lord, ClanGetHead(theirs));
            EXPECT_EQ(PersonGetRank(lord), uint32_t(RANK_DAIMYO));
            EXPECT_FALSE(PersonIsStoryProtected(lord));
            EXPECT_GE(HoldingCountOfClan(ours), 20u);
            // The two bounds work together: at the minimum of 20 holdings, the other clan may have
            // 5 at most.
            EXPECT_GE(HoldingCountOfClan(ours), 4 * HoldingCountOfClan(theirs));
            EXPECT_EQ(ClanGetSentiment(theirs, ours), 5u);
            EXPECT_TRUE(HoldingIsFriendlyTo(town, ours)) << "the gate lets him in";
            for (uint32_t a = 0; a < ARMY_COUNT; ++a) EXPECT_FALSE(ArmyGetClan(a) == theirs && ArmyIsActive(a));
            // 255 means that no title was found; the lord's highest is title 60.
            EXPECT_EQ(CourtTitleFindHighestOf(0), 255u) << "a head without a title";
            EXPECT_EQ(CourtTitleFindHighestOf(lord), 60u);
            EXPECT_EQ(OfficerGetGreed(lord), 0u) << "profit is the good approach";
            // The lord himself must not be story-protected, as checked above, while some other
            // officer of his clan must be, so that one save offers both kinds.
            bool guarded = false;
            for (uint32_t o = 1; o < OFFICER_COUNT; ++o)
                guarded |= OfficerGetClan(o) == theirs && PersonIsStoryProtected(o) != 0;
            EXPECT_TRUE(guarded) << "a lord who cannot be won over";
            break;
        }
        case datakit::CommandSave::kOwnCastle: {
            EXPECT_TRUE(HoldingIsPlayerCastle(town));
            EXPECT_EQ(HoldingGetOwnerClan(town), ours);
            EXPECT_NE(OfficerGetResidence(ClanGetHead(ours)), town) << "the head lives elsewhere";
            uint16_t list[OFFICER_COUNT];
            EXPECT_EQ(OfficerListPlayerSubordinates(list), 2u);
            EXPECT_GT(PlayerStateGetTreasury(), 0u);
            break;
        }
        }
    }
}

}  // namespace
