// A headless game window with the message services up, the world tables
// cleared, the generated mission kinds, the player (officer 0) in clan 1
// standing in town 20 (layout 0, province 2, owned by clan 1) with the town
// section loaded and the dialogs scripted.
#pragma once

#include <cstring>
#include <vector>

#include "shell/dialog_script.h"
#include "shell/message_transcript.h"
#include "tests/shell/message_fixture.h"
#include "tests/world/world_tables.h"
#include "tools/datakit/world_gen.h"
#include "world/game_state.h"
#include "world/player_state.h"

class TownSceneTest : public MessageTest {
protected:
    static constexpr uint32_t kTown = 20;
    static constexpr uint32_t kProvince = 2;
    static constexpr uint32_t kClan = 1;
    static constexpr uint32_t kTownSection = 21;

    void SetUp() override {
        MessageTest::SetUp();
        ResetWorldTables();
        std::memset(GameStateBytes().data(), 0, GameStateBytes().size());
        std::memset(PlayerStateBytes().data(), 0, PlayerStateBytes().size());
        static const std::vector<uint8_t> kinds = datakit::GenerateStaticWorld().mission_kinds.bytes();
        std::memcpy(MissionKindTableBytes().data(), kinds.data(), MissionKindTableBytes().size());
        for (uint32_t o = 0; o < OFFICER_COUNT; ++o) OfficerSetMissionKind(o, 255);
        for (uint32_t h = 0; h < HOLDING_COUNT; ++h) HoldingSetOwnerClan(h, CLAN_NONE);
        PlayerStateSetFamilyName("木下");
        Officer(0, kClan, RANK_FOOT_GENERAL);
        HoldingRecord(kTown)[1] = kProvince;
        HoldingSetKind(kTown, HOLDING_CASTLE);
        HoldingSetOwnerClan(kTown, kClan);
        GameStateSetCurrentTown(kTown);
        GameStateSetLastTown(kTown);
        GameStateSetScene(SCENE_TOWN);
        theMessageWindow.LoadSection(kTownSection);
        dialog_script::Start();
        ClearMessageTranscript();
    }

    static void Officer(uint32_t o, uint32_t clan, uint32_t rank) {
        PersonSetAppeared(o, 1);
        PersonSetRank(o, rank);
        OfficerSetClan(o, clan);
    }

    // The numbers said in the town section, in order, continuations included.
    static std::vector<uint32_t> Said() {
        std::vector<uint32_t> out;
        for (const MessageTranscriptEntry& e : MessageTranscript()) {
            if (e.section != kTownSection) continue;
            out.push_back(e.number);
        }
        return out;
    }
    static std::vector<uint32_t> SaidCommon() {
        std::vector<uint32_t> out;
        for (const MessageTranscriptEntry& e : MessageTranscript())
            if (e.section == 26) out.push_back(e.number);
        return out;
    }
};
