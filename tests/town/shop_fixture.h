// A facility's tests: the message window on a headless main window, a
// cleared world with the player in a town of a province, scripted dialogs,
// and the messages said in the place's section.
#pragma once

#include <vector>

#include "engine/random.h"
#include "shell/dialog_script.h"
#include "shell/message_transcript.h"
#include "tests/town/items_fixture.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"

class ShopTest : public ItemTest {
protected:
    static constexpr uint32_t kTown = 3;
    static constexpr uint32_t kProvince = 5;

    void SetUpPlace(uint32_t scene) {
        HoldingRecord(kTown)[1] = kProvince;
        GameStateSetCurrentTown(kTown);
        GameStateSetPlace(scene);
        theMessageWindow.LoadPlaceSection();
        PersonSetAppeared(0, 1);
        OfficerSetMissionKind(0, 255);
        ClearMessageTranscript();
        dialog_script::Start();
    }

    // The numbers said in `section`, in order.
    static std::vector<uint32_t> Said(uint32_t section) {
        std::vector<uint32_t> out;
        for (const MessageTranscriptEntry& e : MessageTranscript())
            if (e.section == section) out.push_back(e.number);
        return out;
    }
    static bool WasSaid(uint32_t section, uint32_t number) {
        for (uint32_t n : Said(section))
            if (n == number) return true;
        return false;
    }
    static const MessageTranscriptEntry* Entry(uint32_t section, uint32_t number) {
        for (const MessageTranscriptEntry& e : MessageTranscript())
            if (e.section == section && e.number == number) return &e;
        return nullptr;
    }

    // A seed under which the next RandomChance(p) comes out as wanted.
    static void SeedChance(uint32_t p, bool wanted) {
        for (uint32_t seed = 1;; ++seed) {
            RandomSetSeedForTesting(seed);
            if (RandomChance(p) == wanted) {
                RandomSetSeedForTesting(seed);
                return;
            }
        }
    }
};
