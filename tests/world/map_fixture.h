// A small world for the clan, army, map and query tests: every table
// cleared to its reset state, the generator at a known seed.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "engine/random.h"
#include "tests/world/world_tables.h"
#include "world/army.h"
#include "world/army_grid.h"
#include "world/clan.h"
#include "world/court_title.h"
#include "world/holding.h"
#include "world/item.h"
#include "world/map_grid.h"
#include "world/mission_kind.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/province.h"
#include "world/town_layout.h"

class WorldFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWorldTables();
        RandomSetSeedForTesting(kRandomStartSeed);
    }

    // Every cell of the rectangle becomes land of the province.
    static void Land(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, uint32_t province) {
        LandRect(x0, y0, x1, y1, province);
    }
    static void Sea() {
        for (uint32_t y = 0; y < MAP_HEIGHT; ++y)
            for (uint32_t x = 0; x < MAP_WIDTH; ++x) MapGridSetCell(x, y, PROVINCE_NONE);
    }
    static void ClearExit(uint32_t x, uint32_t y, uint16_t bit) { MapGridSetCell(x, y, MapGridCell(x, y) & ~bit); }

    static void PlaceHolding(uint32_t h, uint32_t x, uint32_t y, uint32_t kind, uint32_t owner) {
        uint8_t* r = HoldingRecord(h);
        r[1] = static_cast<uint8_t>(MapGridGetProvince(x, y) < PROVINCE_NONE ? MapGridGetProvince(x, y) : 0);
        r[18] = static_cast<uint8_t>(x);
        r[19] = static_cast<uint8_t>(y);
        HoldingSetKind(h, kind);
        HoldingSetOwnerClan(h, owner);
    }

    static void MakeOfficer(uint32_t o, uint32_t clan, uint32_t rank = RANK_SAMURAI_GENERAL) {
        PersonSetAppeared(o, 1);
        PersonSetRank(o, rank);
        OfficerSetClan(o, clan);
    }

    static void MakeClan(uint32_t c, uint32_t head) {
        MakeOfficer(head, c, RANK_DAIMYO);
        ClanSetHead(c, head);
    }

    // An active army of the clan at (x, y) led by officer leader (255: none).
    static void MakeArmy(uint32_t a, uint32_t clan, uint32_t x, uint32_t y, uint32_t troops, uint32_t leader = 255) {
        ArmySetOrderKind(a, 0);
        ArmySetClan(a, clan);
        ArmySetTroops(a, troops);
        if (leader != 255) {
            ArmySetCommander(a, 0, leader);
            PersonSetInArmy(leader, 1);
        }
        ArmySetX(a, x);
        ArmySetY(a, y);
    }
};
