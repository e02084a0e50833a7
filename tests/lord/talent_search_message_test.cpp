// A talent search handed to the player says message 201 of the council's
// section before the ronin he knows are counted.
#include <gtest/gtest.h>

#include <cstring>

#include "lord/mission_rules.h"
#include "tests/shell/message_fixture.h"
#include "world/council_state.h"
#include "world/officer.h"
#include "world/player_state.h"

namespace {

using TalentSearchMessage = MessageTest;

TEST_F(TalentSearchMessage, Message201BeforeTheKnownRoninAreCounted) {
    // With both tables zeroed, persons 40 and 41 are the only ronin the player can know, which
    // fixes the count at 2 below.
    std::memset(PersonTableBytes().data(), 0, PersonTableBytes().size());
    std::memset(OfficerTableBytes().data(), 0, OfficerTableBytes().size());
    Council = {};
    for (uint32_t p : {40u, 41u}) {
        PersonSetAppeared(p, 1);
        PersonSetRank(p, RANK_RONIN);
        PersonSetAcquainted(p, 1);
    }
    theMessageWindow.LoadSection(0);
    theMessageWindow.OpenDialogue();
    // Cleared after the window is opened, so the single entry expected later can only come from
    // AssignMission.
    ClearMessageTranscript();
    dialog_script::Start();
    AssignMission(0, 3);
    dialog_script::Stop();
    ASSERT_EQ(MessageTranscript().size(), 1u);
    EXPECT_EQ(MessageTranscript()[0].number, 201u);
    EXPECT_EQ(MessageTranscript()[0].section, 0u);
    EXPECT_FALSE(MessageTranscript()[0].text.empty());
    // Mission value 1 receives the number of ronin who have appeared and are acquainted with the
    // player.
    EXPECT_EQ(PlayerStateGetMissionValue(1), 2);
    theMessageWindow.Close();
}

}  // namespace
