// A small world for the army, clash and clan tests: the tables of the world
// fixture, a cleared game state and player block, a land of 40 × 20 cells
// and helpers for clans with a seat, holdings and a peek at the next draws.
#pragma once

#include <cstring>
#include <initializer_list>
#include <vector>

#include "engine/random.h"
#include "simulation/world_reports.h"
#include "tests/world/map_fixture.h"
#include "world/game_state.h"
#include "world/player_state.h"

class ArmiesTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        std::memset(GameStateBytes().data(), 0, GameStateBytes().size());
        std::memset(PlayerStateBytes().data(), 0, PlayerStateBytes().size());
        GameStateSetScene(SCENE_WORLD_STEP);
        GameStateSetCurrentTown(255);
        Sea();
        Land(0, 0, 39, 19, 0);
        for (uint32_t o = 0; o < OFFICER_COUNT; ++o) {
            OfficerSetResidence(o, HOLDING_NONE);
            OfficerSetMissionKind(o, 255);
        }
        // The player: a masterless officer far from everything.
        MakeOfficer(0, CLAN_NONE, RANK_RONIN);
        ReportClearTranscript();
        SetReportServices({nullptr, nullptr});
    }
    void TearDown() override { SetReportServices(ShellReportServices()); }

    // A castle of `clan` at (x, y) with a garrison and stores.
    static void Castle(uint32_t h, uint32_t x, uint32_t y, uint32_t clan, uint32_t soldiers = 5000,
                       uint32_t kind = HOLDING_CASTLE) {
        PlaceHolding(h, x, y, kind, clan);
        HoldingSetSoldiers(h, soldiers);
        HoldingSetArmyRice(h, 100000);
        HoldingSetWarFunds(h, 50000);
        HoldingSetMorale(h, 80);
        HoldingSetTraining(h, 50);
        HoldingSetFatigue(h, 0);
        HoldingSetDefence(h, 50);
        HoldingSetLord(h, ClanGetHead(clan));
    }

    // Clan c headed by officer `head` living in its seat, holding `seat`.
    static void ClanWithSeat(uint32_t c, uint32_t head, uint32_t seat, uint32_t x, uint32_t y,
                             uint32_t soldiers = 5000) {
        MakeClan(c, head);
        OfficerSetResidence(head, seat);
        Castle(seat, x, y, c, soldiers);
    }

    // The values the next Random(n) calls will return; the generator is left as it was.
    static std::vector<uint32_t> PeekDraws(std::initializer_list<uint32_t> ns) {
        const uint32_t seed = RandomGetSeed();
        std::vector<uint32_t> out;
        for (uint32_t n : ns) out.push_back(Random(n));
        RandomSetSeedForTesting(seed);
        return out;
    }

    static std::vector<uint32_t> SaidMessages() {
        std::vector<uint32_t> out;
        for (const ReportLine& line : ReportTranscript()) out.push_back(line.message);
        return out;
    }
};
