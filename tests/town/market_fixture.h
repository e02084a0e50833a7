// The market places' scene tests: the generated world, the player in its
// first town with money, the lines said in the place's section.
#pragma once

#include <vector>

#include "engine/random.h"
#include "shell/dialog_script.h"
#include "tests/town/town_fixture.h"
#include "world/player_state.h"

class MarketTest : public TownTest {
protected:
    void Enter(uint32_t scene) {
        section_ = scene;
        GameStateSetScene(scene);
        PlayerStateSetMoney(10000);
        PersonSetIll(0, 0);
        ClearMessageTranscript();
        dialog_script::Start();
    }

    std::vector<uint32_t> Lines() const {
        std::vector<uint32_t> out;
        for (const auto& [section, number] : Said())
            if (section == section_) out.push_back(number);
        return out;
    }
    bool WasSaid(uint32_t n) const {
        for (uint32_t m : Lines())
            if (m == n) return true;
        return false;
    }
    // A seed under which the visit's first RandomChance(p) comes out as wanted.
    static void SeedFirstChance(uint32_t p, bool wanted) {
        for (uint32_t seed = 1;; ++seed) {
            RandomSetSeedForTesting(seed);
            if (RandomChance(p) == wanted) {
                RandomSetSeedForTesting(seed);
                return;
            }
        }
    }

private:
    uint32_t section_ = 0;
};
