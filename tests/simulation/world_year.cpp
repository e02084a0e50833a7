/*
 * Builds a small world of twelve clans in the global tables and plays it day by day, counting what
 * the armies do. BuildTwelveClans lays the land first, since each holding reads its province from
 * the map cell under it. RunYear starts from whatever the tables hold, so the world must be built
 * before it. It repeats RunDay, checks the invariants after each day and stops at the first break.
 */
#include "tests/simulation/world_year.h"

#include "tests/world/world_tables.h"

#include <cstring>
#include <string>
#include <vector>

#include "simulation/army_orders.h"
#include "simulation/clan_turn.h"
#include "world/army.h"
#include "world/army_grid.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/invariants.h"
#include "world/map_grid.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"

namespace world_year {
namespace {

constexpr uint32_t kClans = 12;

void Officer(uint32_t o, uint32_t clan, uint32_t rank, uint32_t home) {
    PersonSetAppeared(o, 1);
    PersonSetRank(o, rank);
    OfficerSetClan(o, clan);
    OfficerSetResidence(o, home);
    OfficerSetMilitary(o, 5 + o % 10);
    OfficerSetCharm(o, 4 + o % 8);
    OfficerSetDomestic(o, 3 + o % 10);
    OfficerSetMissionKind(o, 28);
    OfficerSetMissionTarget(o, home);
}

void Holding(uint32_t h, uint32_t x, uint32_t y, uint32_t kind, uint32_t clan, uint32_t lord, uint32_t soldiers) {
    uint8_t* r = HoldingRecord(h);
    r[1] = static_cast<uint8_t>(MapGridGetProvince(x, y));
    r[18] = static_cast<uint8_t>(x);
    r[19] = static_cast<uint8_t>(y);
    HoldingSetKind(h, kind);
    HoldingSetOwnerClan(h, clan);
    HoldingSetLord(h, lord);
    HoldingSetScale(h, h % 4);
    HoldingSetSoldiers(h, soldiers);
    HoldingSetArmyRice(h, soldiers * 3);
    HoldingSetWarFunds(h, 20000 + 1000 * h);
    HoldingSetMorale(h, 70);
    HoldingSetTraining(h, 40);
    HoldingSetDefence(h, 40);
    HoldingSetPopulation(h, 20);
    HoldingSetCommerce(h, 100);
}

}  // namespace

void BuildTwelveClans() {
    ResetWorldTables();
    std::memset(GameStateBytes().data(), 0, GameStateBytes().size());
    std::memset(PlayerStateBytes().data(), 0, PlayerStateBytes().size());
    GameStateSetScene(SCENE_WORLD_STEP);
    GameStateSetCurrentTown(255);
    for (uint32_t o = 0; o < OFFICER_COUNT; ++o) {
        OfficerSetResidence(o, HOLDING_NONE);
        OfficerSetMissionKind(o, 255);
    }
    PersonSetAppeared(0, 1);
    for (uint32_t y = 0; y < MAP_HEIGHT; ++y)
        for (uint32_t x = 0; x < MAP_WIDTH; ++x) MapGridSetCell(x, y, 64);
    // Each cell is laid as a rectangle of its own, its province taken from the quarter it lies in:
    // (25, 12) gives 1 + 2 x 1 = 3.
    for (uint32_t y = 0; y < 20; ++y)
        for (uint32_t x = 0; x < 40; ++x) LandRect(x, y, x, y, (x / 20) + 2 * (y / 10));
    // A ridge with two passes between the north and the south.
    for (uint32_t x = 0; x < 40; ++x) {
        if (x == 9 || x == 30) continue;
        // The border is closed from both sides, row 9 southward and row 10 northward; clearing one
        // bit alone would leave the other cell's exit set.
        MapGridSetCell(x, 9, MapGridCell(x, 9) & ~MAP_CELL_EXIT_SOUTH);
        MapGridSetCell(x, 10, MapGridCell(x, 10) & ~MAP_CELL_EXIT_NORTH);
    }
    static const uint32_t kStrategies[kClans] = {8, 8, 8, 3, 1, 0, 8, 5, 8, 8, 3, 7};
    for (uint32_t c = 0; c < kClans; ++c) {
        // Heads take ids 10-21, lords 40-51 and the other officers 60-95, so the ranges do not
        // meet; clan c holds 3c to 3c + 2.
        const uint32_t head = 10 + c;
        const uint32_t lord = 40 + c;
        const uint32_t x = 3 + (c % 4) * 10;
        const uint32_t y = 2 + (c / 4) * 7;
        const uint32_t seat = 3 * c;
        Officer(head, c, RANK_DAIMYO, seat);
        ClanSetHead(c, head);
        ClanSetStrategy(c, kStrategies[c]);
        // Strategy 3 is given a clan as its target, the next one round (clan 3 aims at 4); the
        // others get the province of their own seat.
        ClanSetStrategyTarget(c, kStrategies[c] == 3 ? (c + 1) % kClans : MapGridGetProvince(x, y));
        Holding(seat, x, y, HOLDING_CASTLE, c, head, 12000 + 500 * c);
        Holding(seat + 1, x + 3, y + 1, HOLDING_MANOR, c, head, 2500);
        Holding(seat + 2, x + 1, y + 3, HOLDING_CASTLE, c, lord, 9000);
        Officer(lord, c, RANK_PROVINCE_LORD, seat + 2);
        OfficerSetSuperior(lord, head);
        // Replaces the mission 28 that Officer() set, so it has to come after that call. The
        // target lies twelve columns east, or west where that would leave the land: x = 33 looks
        // at 21.
        OfficerSetMissionKind(lord, 30);
        OfficerSetMissionTarget(lord, MapGridGetProvince(x + 12 < 40 ? x + 12 : x - 12, y));
        for (uint32_t i = 0; i < 3; ++i) {
            const uint32_t o = 60 + 3 * c + i;
            Officer(o, c, RANK_SAMURAI_GENERAL, i == 2 ? seat + 2 : seat);
            OfficerSetSuperior(o, i == 2 ? lord : head);
        }
    }
    // The other holdings are ownerless towns along the south.
    for (uint32_t h = 3 * kClans; h < HOLDING_COUNT; ++h) {
        const uint32_t i = h - 3 * kClans;
        Holding(h, i % 40, 19 - i / 40, HOLDING_TOWN, 255, 255, 0);
    }
    // Neighbours: every holding sees the holdings of the next clans.
    for (uint32_t h = 0; h < 3 * kClans; ++h)
        for (uint32_t i = 0; i < 4; ++i)
            HoldingRecord(h)[20 + i] = static_cast<uint8_t>((h + 3 * (i + 1)) % (3 * kClans));
    ArmyGridRebuild();
}

void RunDay(uint32_t day) {
    GameStateSetMonth(day / 30);
    GameStateSetDay(day % 30);
    ArmiesDailyStep();
    ClanDailyTurn();
    // Done after both turns, so that they can still read the day's marks and the next day starts
    // with them at 0.
    for (uint32_t a = 0; a < ARMY_COUNT; ++a) {
        ArmySetDayAction(a, 0);
        ArmySetEngagement(a, 0);
        if (ArmyGetOrderKind(a) == ARMY_ORDER_DISBAND) ArmyDisband(a);
    }
}

YearTally RunYear() {
    YearTally tally;
    uint32_t owners[HOLDING_COUNT];
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) owners[h] = HoldingGetOwnerClan(h);
    for (uint32_t day = 0; day < 360 && tally.broken.empty(); ++day) {
        RunDay(day);
        for (uint32_t a = 1; a < ARMY_COUNT; ++a) {
            tally.armyDays += ArmyIsActive(a);
            tally.siegeDays += ArmyIsActive(a) && ArmyGetPhase(a) == 2;
        }
        const std::vector<std::string> broken = CheckWorldInvariants();
        // Only the first break is kept; a filled text also ends the loop.
        if (!broken.empty()) tally.broken = "day " + std::to_string(day) + ": " + broken[0];
    }
    // Compares the first owners with the last ones: a holding lost and won back counts 0, one that
    // changed hands twice and ended with a third clan counts 1.
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) tally.taken += HoldingGetOwnerClan(h) != owners[h];
    return tally;
}

}  // namespace world_year
