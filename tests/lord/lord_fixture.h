// A small country for the mission rules: a strip of open land 40 cells long
// (province 0 on x 0-19, province 1 on x 20-39), the player (officer 0) in
// clan 1 under his head officer 3, home holding 0 at the strip's west end,
// the council block cleared, the historical scenario.
#pragma once

#include <cstring>
#include <vector>

#include "tests/world/map_fixture.h"
#include "tools/datakit/world_gen.h"
#include "world/council_state.h"
#include "world/game_state.h"
#include "world/player_state.h"

class LordFixture : public WorldFixture {
protected:
    static constexpr uint32_t kHome = 0;
    static constexpr uint32_t kClan = 1;
    static constexpr uint32_t kHead = 3;

    void SetUp() override {
        WorldFixture::SetUp();
        std::memset(GameStateBytes().data(), 0, GameStateBytes().size());
        std::memset(PlayerStateBytes().data(), 0, PlayerStateBytes().size());
        GameStateSetMode(0);
        static const std::vector<uint8_t> kinds = datakit::GenerateStaticWorld().mission_kinds.bytes();
        std::memcpy(MissionKindTableBytes().data(), kinds.data(), MissionKindTableBytes().size());
        Council = {};
        for (uint32_t k = 0; k < COUNCIL_KINDS; ++k) Council.targets[k] = COUNCIL_EMPTY;
        Sea();
        Land(0, 0, 19, 9, 0);
        Land(20, 0, 39, 9, 1);
        for (uint32_t o = 0; o < OFFICER_COUNT; ++o) OfficerSetMissionKind(o, 255);
        MakeClan(kClan, kHead);
        MakeOfficer(0, kClan, RANK_SAMURAI_GENERAL);
        OfficerSetSuperior(0, kHead);
        PlaceHolding(kHome, 0, 0, HOLDING_CASTLE, kClan);
        HoldingSetLord(kHome, kHead);
        OfficerSetResidence(kHead, kHome);
        OfficerSetResidence(0, kHome);
        Council.clan = kClan;
        Council.homeHolding = kHome;
        Council.presidingPerson = kHead;
    }

    // A castle of clan c at (x, y) with its lord.
    static void Castle(uint32_t h, uint32_t x, uint32_t y, uint32_t c, uint32_t lord) {
        PlaceHolding(h, x, y, HOLDING_CASTLE, c);
        HoldingSetLord(h, lord);
    }

    // A horse of the given worth owned by person p as item i.
    static void Horse(uint32_t i, uint32_t worth, uint32_t p) {
        ItemRecord(i)[2] = static_cast<uint8_t>(worth | (KIND_HORSE << 3));
        ItemSetOwner(i, p);
    }
};
