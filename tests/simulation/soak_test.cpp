// The generated world of each mode runs from its own start date to the time
// limit: every day the full day pass, and after each day the world invariant
// checker. The armies march, the clans act, the old die and the young come
// of age; the realm at the end still has its officers, lords and clans.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "simulation/day_pass.h"
#include "tests/simulation/generated_world_fixture.h"
#include "world/army.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/invariants.h"
#include "world/new_game.h"
#include "world/officer.h"
#include "world/person.h"

namespace {

using SoakTest = generated_world::GeneratedWorldTest;

uint32_t ActiveArmies() {
    uint32_t n = 0;
    for (uint32_t a = 1; a < ARMY_COUNT; ++a) n += ArmyIsActive(a) ? 1 : 0;
    return n;
}

// The realm as a player counts it: officers alive beside the player, those
// of the lords' ranks, and the clans that still stand.
struct Realm {
    uint32_t officers = 0, castleLords = 0, provinceLords = 0, clans = 0;
};

Realm CountRealm() {
    Realm r;
    for (uint32_t o = 1; o < OFFICER_COUNT; ++o) {
        if (!PersonIsInWorld(o)) continue;
        ++r.officers;
        r.castleLords += PersonGetRank(o) == RANK_CASTLE_LORD;
        r.provinceLords += PersonGetRank(o) == RANK_PROVINCE_LORD;
    }
    for (uint32_t c = 0; c < CLAN_COUNT; ++c) r.clans += !ClanIsDestroyed(c);
    return r;
}

std::string Line(const Realm& r) {
    char text[96];
    std::snprintf(text, sizeof text, "officers %u, castle lords %u, province lords %u, clans %u", r.officers,
                  r.castleLords, r.provinceLords, r.clans);
    return text;
}

// What the run settles, per mode: the officers alive on every day, and at
// the end the clans that stand, the heirs who became daimyo on the way and
// the holdings of another owner.
struct Band {
    uint32_t lo, hi;
};
struct SoakBands {
    Band officers, clans, heirs, changedOwners;
};
const SoakBands kBands[2] = {
    {{90, 200}, {12, 46}, {10, 50}, {30, 150}},
    {{150, 210}, {15, 36}, {5, 40}, {20, 150}},
};

bool Within(uint32_t v, Band b) { return v >= b.lo && v <= b.hi; }

TEST_P(SoakTest, FromItsStartToTheTimeLimitTheWorldStaysWholeAndTheRealmLives) {
    const uint32_t mode = GetParam();
    LoadWorld(mode);
    const GameDate start = ScenarioStartDate(mode);
    GameStateSetYearIndex(start.yearIndex);
    GameStateSetMonth(start.month);
    GameStateSetDay(start.day);
    const uint32_t daysToLimit = (38 - start.yearIndex) * 360 - start.month * 30 - start.day;

    std::vector<uint32_t> owners(HOLDING_COUNT), ranks(OFFICER_COUNT);
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) owners[h] = HoldingGetOwnerClan(h);
    for (uint32_t o = 0; o < OFFICER_COUNT; ++o) ranks[o] = PersonGetRank(o);
    const Realm first = CountRealm();
    std::array<uint32_t, RANK_DAIMYO + 1> rises{};
    uint32_t days = 0, armyDays = 0, fewest = first.officers, most = first.officers, cameOfAge = 0;
    while (GameStateGetScene() == SCENE_TOWN && days < daysToLimit + 1) {
        std::vector<bool> appeared(OFFICER_COUNT);
        for (uint32_t o = 0; o < OFFICER_COUNT; ++o) appeared[o] = PersonHasAppeared(o);
        RunDayPass();
        ++days;
        armyDays += ActiveArmies() != 0;
        const std::vector<std::string> broken = CheckWorldInvariants();
        ASSERT_TRUE(broken.empty()) << "day " << days << ": " << broken.front();
        for (uint32_t o = 1; o < OFFICER_COUNT; ++o) {
            const uint32_t rank = PersonGetRank(o);
            if (rank <= RANK_DAIMYO && rank > ranks[o] && appeared[o]) ++rises[rank];
            ranks[o] = rank;
            cameOfAge += !appeared[o] && PersonHasAppeared(o);
        }
        const Realm now = CountRealm();
        fewest = std::min(fewest, now.officers);
        most = std::max(most, now.officers);
    }
    uint32_t changedOwners = 0;
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) changedOwners += owners[h] != HoldingGetOwnerClan(h);
    const Realm end = CountRealm();

    std::string promotions;
    for (uint32_t r = RANK_FOOT_SOLDIER; r <= RANK_DAIMYO; ++r)
        promotions += (r > RANK_FOOT_SOLDIER ? " " : "") + std::to_string(rises[r]);
    std::printf(
        "mode %u, %u days from year index %u:\n  start: %s\n  end:   %s\n"
        "  officers alive between %u and %u, %u came of age; promotions to ranks 1-8: %s; "
        "holdings changed owner %u\n",
        mode, days, start.yearIndex, Line(first).c_str(), Line(end).c_str(), fewest, most, cameOfAge,
        promotions.c_str(), changedOwners);

    EXPECT_EQ(days, daysToLimit);
    EXPECT_EQ(GameStateGetYearIndex(), 38u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_GAME_MENU));
    EXPECT_GT(armyDays, 0u) << "no army marched";
    EXPECT_GT(cameOfAge, 0u) << "nobody came of age";
    const SoakBands& band = kBands[mode];
    EXPECT_TRUE(Within(fewest, band.officers) && Within(most, band.officers)) << fewest << "-" << most;
    EXPECT_TRUE(Within(end.clans, band.clans)) << end.clans;
    EXPECT_TRUE(Within(rises[RANK_DAIMYO], band.heirs)) << rises[RANK_DAIMYO];
    EXPECT_TRUE(Within(changedOwners, band.changedOwners)) << changedOwners;
    // Below daimyo the world's own days promote nobody and give no one a
    // lord's rank: lords only fall or die.
    for (uint32_t r = RANK_FOOT_SOLDIER; r < RANK_DAIMYO; ++r) EXPECT_EQ(rises[r], 0u) << "rises to rank " << r;
    EXPECT_LE(end.castleLords + end.provinceLords, first.castleLords + first.provinceLords);
}

INSTANTIATE_TEST_SUITE_P(BothModes, SoakTest, ::testing::Values(0u, 1u));

}  // namespace
