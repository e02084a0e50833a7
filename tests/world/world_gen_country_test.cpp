// The generated country as a player meets it, on both modes and a handful of
// seeds: people with names of their own who live past the start, regions of
// one piece of land, islands reached only at their straits, ranges with
// passes, every holding within a march of every other, clans whose relations
// follow their borders and whose strategies are of every kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "datakit_fixture.h"
#include "tools/datakit/country.h"
#include "tools/datakit/data_set.h"
#include "tools/datakit/map_picture.h"
#include "tools/datakit/world_gen.h"
#include "world/army_grid.h"
#include "world/invariants.h"

namespace {

namespace dk = datakit;
using datakit_test::ScenarioName;

constexpr int kDx[4] = {0, 0, -1, 1};
constexpr int kDy[4] = {-1, 1, 0, 0};

// The cell one step from (x, y) in direction d, or MAP_CELLS off the grid.
uint32_t Next(uint32_t x, uint32_t y, uint32_t d) {
    uint32_t nx = x + static_cast<uint32_t>(kDx[d]), ny = y + static_cast<uint32_t>(kDy[d]);
    return MapGridCellValid(nx, ny) ? MapCellIndex(nx, ny) : MAP_CELLS;
}

bool IsLand(uint32_t cell) { return MapGridGetProvince(cell % MAP_WIDTH, cell / MAP_WIDTH) < PROVINCE_COUNT; }

class CountryTest : public datakit_test::DatakitTest,
                    public ::testing::WithParamInterface<std::tuple<uint32_t, uint32_t>> {
protected:
    void SetUp() override {
        DatakitTest::SetUp();
        std::tie(mode_, seed_) = GetParam();
        GameStateSetMode(mode_);
        for (const auto& t : datakit_test::kStaticTables) Load(t.bytes(), dk::BuildDataFile(t.file, seed_));
        for (const auto& t : datakit_test::kScenarioTables)
            Load(t.bytes(), dk::BuildDataFile(ScenarioName(t.file, mode_), seed_));
    }
    static void Load(std::span<uint8_t> table, const std::vector<uint8_t>& bytes) {
        ASSERT_EQ(table.size(), bytes.size());
        std::memcpy(table.data(), bytes.data(), bytes.size());
    }
    uint32_t StartYear() const { return mode_ == 0 ? 0 : 16; }
    uint32_t ProvinceAt(uint32_t cell) const { return MapGridGetProvince(cell % MAP_WIDTH, cell / MAP_WIDTH); }
    uint32_t IslandAt(uint32_t cell) const { return dk::IslandOfProvince(ProvinceAt(cell)); }
    // Cells reached from cell by marching over open exits.
    static std::vector<uint8_t> Marches(uint32_t from) {
        std::vector<uint8_t> seen(MAP_CELLS, 0);
        std::vector<uint32_t> wave{from};
        seen[from] = 1;
        for (size_t i = 0; i < wave.size(); ++i) {
            uint32_t x = wave[i] % MAP_WIDTH, y = wave[i] / MAP_WIDTH;
            for (uint32_t d = 0; d < 4; ++d) {
                uint32_t n = Next(x, y, d);
                if (n < MAP_CELLS && MapGridCanExit(x, y, d) && !seen[n]) {
                    seen[n] = 1;
                    wave.push_back(n);
                }
            }
        }
        return seen;
    }
    uint32_t mode_ = 0, seed_ = 0;
};

TEST_P(CountryTest, EveryFullNameIsUnique) {
    std::map<std::string, uint32_t> seen;
    // The player's own names (and his wife's in the first scenario) come from the player block.
    for (uint32_t p = mode_ == 0 ? 2 : 1; p < PERSON_COUNT; ++p) {
        std::string name = PersonGetFullName(p);
        EXPECT_FALSE(name.empty()) << "person " << p;
        auto [it, fresh] = seen.emplace(name, p);
        EXPECT_TRUE(fresh) << "persons " << it->second << " and " << p << " share a name";
    }
}

// Nobody is due to die when the scenario starts, nobody is a child in
// service, and deaths fall over the years of play rather than all at once.
TEST_P(CountryTest, LivesAreSaneForTheStartYear) {
    GameStateSetYearIndex(StartYear());
    std::set<uint32_t> death_years;
    for (uint32_t o = 1; o < OFFICER_COUNT; ++o) {
        EXPECT_GT(OfficerGetDeathYear(o), StartYear() + 1) << "officer " << o;
        death_years.insert(OfficerGetDeathYear(o));
        if (OfficerGetClan(o) != CLAN_NONE && PersonHasAppeared(o)) {
            EXPECT_GE(PersonGetAge(o), 15u) << "officer " << o;
        }
        EXPECT_LE(PersonGetAge(o), 70u) << "officer " << o;
    }
    EXPECT_GE(death_years.size(), 15u);
    EXPECT_LE(*death_years.begin(), StartYear() + 8);
    for (uint32_t p = OFFICER_COUNT; p < PERSON_COUNT; ++p) {
        EXPECT_GE(PersonGetAge(p), 15u) << "person " << p;
    }
}

TEST_P(CountryTest, ProvincesAndRegionsAreEachOnePieceOfLand) {
    // Pieces of 4-connected land by a key of the cell: the province or its region.
    auto pieces = [&](auto key, uint32_t keys) {
        std::vector<uint32_t> count(keys, 0);
        std::vector<uint8_t> seen(MAP_CELLS, 0);
        for (uint32_t start = 0; start < MAP_CELLS; ++start) {
            if (!IsLand(start) || seen[start]) continue;
            ++count[key(start)];
            std::vector<uint32_t> wave{start};
            seen[start] = 1;
            for (size_t i = 0; i < wave.size(); ++i)
                for (uint32_t d = 0; d < 4; ++d) {
                    uint32_t n = Next(wave[i] % MAP_WIDTH, wave[i] / MAP_WIDTH, d);
                    if (n < MAP_CELLS && IsLand(n) && !seen[n] && key(n) == key(start)) {
                        seen[n] = 1;
                        wave.push_back(n);
                    }
                }
        }
        return count;
    };
    std::vector<uint32_t> provinces = pieces([&](uint32_t c) { return ProvinceAt(c); }, PROVINCE_COUNT);
    for (uint32_t p = 0; p < PROVINCE_COUNT; ++p) EXPECT_EQ(provinces[p], 1u) << "province " << p;
    std::vector<uint32_t> regions = pieces([&](uint32_t c) { return ProvinceGetRegion(ProvinceAt(c)); }, 8);
    for (uint32_t r = 0; r < 8; ++r) EXPECT_EQ(regions[r], 1u) << "region " << r;
    // Shikoku holds its four provinces; Iga, Shima, Tamba and Awaji lie in the capital's region.
    for (uint32_t p : {48u, 49u, 50u, 51u}) EXPECT_EQ(ProvinceGetRegion(p), 6u) << p;
    for (uint32_t p : {52u, 53u, 54u, 55u}) EXPECT_EQ(ProvinceGetRegion(p), 4u) << p;
    // Sizes differ.
    std::vector<uint32_t> size(PROVINCE_COUNT, 0);
    for (uint32_t c = 0; c < MAP_CELLS; ++c)
        if (IsLand(c)) ++size[ProvinceAt(c)];
    auto [small, large] = std::minmax_element(size.begin(), size.end());
    EXPECT_GE(*small, 12u);
    EXPECT_GE(*large, 3 * *small);
}

// Land cells of two islands meet only at the end of a strait's causeway, a
// march crosses from one island to another only from that end to the far
// coast, and every island can be reached over some strait.
TEST_P(CountryTest, IslandsAreReachedOnlyAtTheirStraits) {
    const dk::Country& country = dk::CountryOf(seed_);
    std::set<std::pair<uint32_t, uint32_t>> crossings;
    std::set<uint32_t> ends;
    for (const dk::Strait& s : country.straits) {
        ASSERT_FALSE(s.cells.empty()) << s.name;
        crossings.insert(std::minmax(s.cells.back(), s.far_cell));
        ends.insert(s.cells.back());
    }
    EXPECT_EQ(country.straits.size(), 6u);
    std::set<uint32_t> reached_islands;
    for (uint32_t c = 0; c < MAP_CELLS; ++c) {
        if (!IsLand(c)) continue;
        for (uint32_t d = 0; d < 4; ++d) {
            uint32_t n = Next(c % MAP_WIDTH, c / MAP_WIDTH, d);
            if (n >= MAP_CELLS || !IsLand(n) || IslandAt(n) == IslandAt(c)) continue;
            EXPECT_TRUE(ends.count(c) || ends.count(n)) << "islands " << IslandAt(c) << " and " << IslandAt(n)
                                                        << " touch at " << c % MAP_WIDTH << "," << c / MAP_WIDTH;
            bool crossing = crossings.count(std::minmax(c, n)) != 0;
            EXPECT_EQ(MapGridCanExit(c % MAP_WIDTH, c / MAP_WIDTH, d) != 0, crossing)
                << "exit between islands at " << c % MAP_WIDTH << "," << c / MAP_WIDTH;
            if (crossing) reached_islands.insert(IslandAt(c));
        }
    }
    EXPECT_EQ(reached_islands.size(), dk::Islands().size());
}

TEST_P(CountryTest, RangesCloseTheLandButLeavePasses) {
    uint32_t ridge = 0;
    for (uint32_t c = 0; c < MAP_CELLS; ++c) {
        uint32_t x = c % MAP_WIDTH, y = c / MAP_WIDTH;
        bool closed = true;
        for (uint32_t d = 0; d < 4; ++d) closed = closed && !MapGridCanExit(x, y, d);
        if (IsLand(c) && closed) ++ridge;
    }
    EXPECT_GE(ridge, 60u);
    // Every holding is within a march of every other: one field from the first reaches them all.
    std::vector<uint8_t> seen = Marches(MapCellIndex(HoldingGetMapX(0), HoldingGetMapY(0)));
    std::set<std::pair<uint32_t, uint32_t>> cells;
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
        uint32_t x = HoldingGetMapX(h), y = HoldingGetMapY(h);
        ASSERT_TRUE(MapGridCellValid(x, y)) << "holding " << h;
        EXPECT_TRUE(seen[MapCellIndex(x, y)]) << "holding " << h << " cannot be reached";
        EXPECT_TRUE(cells.insert({x, y}).second) << "holding " << h << " shares its cell";
    }
    // The second scenario's party starts on open land beside its lord's castle.
    if (mode_ == 1) {
        EXPECT_TRUE(seen[MapCellIndex(dk::kStartXMode1, dk::kStartYMode1)]);
        uint32_t home = OfficerGetResidence(0);
        uint32_t dx =
            std::max(HoldingGetMapX(home), dk::kStartXMode1) - std::min(HoldingGetMapX(home), dk::kStartXMode1);
        uint32_t dy =
            std::max(HoldingGetMapY(home), dk::kStartYMode1) - std::min(HoldingGetMapY(home), dk::kStartYMode1);
        EXPECT_LE(dx + dy, 3u);
    }
}

// Clans whose lands touch: a holding of one lists a holding of the other, or
// a town that lists one.
TEST_P(CountryTest, RelationsFollowTheBordersAndStrategiesAreOfEveryKind) {
    std::vector<std::vector<bool>> touch(CLAN_COUNT, std::vector<bool>(CLAN_COUNT, false));
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
        for (uint32_t i = 0; i < HOLDING_NEIGHBOURS; ++i) {
            uint32_t n = HoldingGetNeighbour(h, i);
            if (!HoldingIdValid(n)) continue;
            std::vector<uint32_t> far{n};
            if (HoldingGetKind(n) == HOLDING_TOWN)
                for (uint32_t j = 0; j < HOLDING_NEIGHBOURS; ++j) far.push_back(HoldingGetNeighbour(n, j));
            for (uint32_t g : far) {
                if (!HoldingIdValid(g)) continue;
                uint32_t a = HoldingGetOwnerClan(h), b = HoldingGetOwnerClan(g);
                if (ClanIdValid(a) && ClanIdValid(b)) touch[a][b] = touch[b][a] = true;
            }
        }
    std::set<uint32_t> kinds;
    std::vector<uint32_t> sizes;
    uint32_t hostile_neighbours = 0, friendly_neighbours = 0;
    for (uint32_t a = 0; a < CLAN_COUNT; ++a) {
        if (ClanIsDestroyed(a)) continue;
        sizes.push_back(HoldingCountOfClan(a));
        uint32_t strategy = ClanGetStrategy(a), target = ClanGetStrategyTarget(a);
        kinds.insert(strategy);
        switch (strategy) {
        case CLAN_ATTACK_HOLDING:
            ASSERT_TRUE(HoldingIdValid(target)) << "clan " << a;
            EXPECT_EQ(ClanGetStance(a, HoldingGetOwnerClan(target)), STANCE_HOSTILE) << "clan " << a;
            break;
        case CLAN_ATTACK_CLAN:
            EXPECT_FALSE(ClanIsDestroyed(target)) << "clan " << a;
            EXPECT_EQ(ClanGetStance(a, target), STANCE_HOSTILE) << "clan " << a;
            break;
        case CLAN_UNIFY_PROVINCE:
        case CLAN_GUARD_PROVINCE:
            EXPECT_TRUE(ProvinceIdValid(target)) << "clan " << a;
            break;
        case CLAN_UNIFY_REGION:
        case CLAN_GUARD_REGION:
            EXPECT_LT(target, 8u) << "clan " << a;
            break;
        default:
            break;
        }
        for (uint32_t b = 0; b < CLAN_COUNT; ++b) {
            if (b == a || ClanIsDestroyed(b)) continue;
            uint32_t r = ClanGetRelation(a, b), back = ClanGetRelation(b, a);
            EXPECT_EQ(r == CLAN_RELATION_NONE, back == CLAN_RELATION_NONE) << a << " and " << b;
            if (r == CLAN_RELATION_ALLIANCE) {
                EXPECT_EQ(back, r) << a << " and " << b;
            }
            if (r == CLAN_RELATION_SUBMITS) {
                EXPECT_EQ(back, CLAN_RELATION_DOMINATES) << a << " and " << b;
            }
            if (ClanGetStance(a, b) == STANCE_HOSTILE) {
                EXPECT_TRUE(touch[a][b]) << "clans " << a << " and " << b << " are foes without a border";
                ++hostile_neighbours;
            } else if (touch[a][b]) {
                ++friendly_neighbours;
            }
        }
    }
    for (uint32_t k = 0; k <= CLAN_UNIFY_COUNTRY; ++k) EXPECT_TRUE(kinds.count(k)) << "no clan has strategy " << k;
    EXPECT_GT(hostile_neighbours, 0u);
    EXPECT_GT(friendly_neighbours, 0u);
    auto [small, large] = std::minmax_element(sizes.begin(), sizes.end());
    EXPECT_GE(*small, 1u);
    EXPECT_GE(*large, 3 * *small);
}

// Heads rule their clans; the preferred heir, at most one, is a kinsman of the head.
TEST_P(CountryTest, HeirsAreKinOfTheirHeads) {
    std::vector<uint32_t> heirs(CLAN_COUNT, 0);
    for (uint32_t o = 1; o < OFFICER_COUNT; ++o) {
        if (!PersonIsPreferredHeir(o)) continue;
        uint32_t c = OfficerGetClan(o);
        ASSERT_FALSE(ClanIsDestroyed(c)) << "officer " << o;
        ++heirs[c];
        EXPECT_STREQ(PersonGetFamilyName(o), PersonGetFamilyName(ClanGetHead(c))) << "officer " << o;
    }
    for (uint32_t c = 0; c < CLAN_COUNT; ++c) EXPECT_LE(heirs[c], 1u) << "clan " << c;
}

TEST_P(CountryTest, PassesTheWorldInvariantChecker) {
    ArmyGridClear();
    for (uint32_t a = 0; a < ARMY_COUNT; ++a) ArmyDisband(a);
    for (const std::string& line : CheckWorldInvariants()) ADD_FAILURE() << line;
}

INSTANTIATE_TEST_SUITE_P(ModesAndSeeds, CountryTest,
                         ::testing::Combine(::testing::Values(0u, 1u),
                                            ::testing::Values(dk::kDefaultSeed, 2u, 77u, 4096u, 0xDEADBEEFu)),
                         [](const auto& info) {
                             return "Mode" + std::to_string(std::get<0>(info.param)) + "Seed" +
                                    std::to_string(std::get<1>(info.param));
                         });

// The same seed writes the same bytes; another seed another country; the
// default seed is the data set the game is played on.
TEST(CountrySeed, TheSeedDecidesTheBytes) {
    for (const dk::DataFile& f : dk::DataFiles()) {
        EXPECT_EQ(dk::BuildDataFile(f.name, 5), dk::BuildDataFile(f.name, 5)) << f.name;
        EXPECT_EQ(dk::BuildDataFile(f.name), dk::BuildDataFile(f.name, dk::kDefaultSeed)) << f.name;
    }
    EXPECT_NE(dk::BuildDataFile("MAP.DAT", 5), dk::BuildDataFile("MAP.DAT", 6));
    EXPECT_NE(dk::BuildDataFile("QPEDATA.DAT", 5), dk::BuildDataFile("QPEDATA.DAT", 6));
    EXPECT_EQ(dk::DataSetSeed(), dk::kDefaultSeed);  // a build leaves the seed as it was
}

// The map picture shows sea, land, ridges, causeways and holdings in their colours.
TEST(CountrySeed, TheMapPictureShowsTheCountry) {
    const dk::Country& country = dk::CountryOf(dk::kDefaultSeed);
    std::vector<uint32_t> pixels = dk::MapPicture(country);
    const int s = dk::kMapPictureScale, width = 128 * s;
    ASSERT_EQ(pixels.size(), static_cast<size_t>(width) * 64 * s);
    auto centre = [&](uint32_t cell) {
        return pixels[static_cast<size_t>(cell / 128 * s + s / 2) * width + cell % 128 * s + s / 2];
    };
    EXPECT_EQ(centre(0), 0x2E5C8Au);  // the sea in the corner
    std::set<uint32_t> ridge, causeway;
    for (uint32_t c = 0; c < dk::kGridCells; ++c) {
        if (country.mountain[c]) ridge.insert(centre(c));
        if (country.strait[c] && country.HoldingAt(c % 128, c / 128) == dk::kCountryHoldings)
            causeway.insert(centre(c));
    }
    EXPECT_EQ(ridge, std::set<uint32_t>{0x5B4636u});
    EXPECT_EQ(causeway, std::set<uint32_t>{0xF2E8CFu});
    EXPECT_EQ(centre(dk::GridIndex(country.holding_x[0], country.holding_y[0])), 0xC0392Bu);  // a castle
    EXPECT_EQ(centre(dk::GridIndex(country.holding_x[1], country.holding_y[1])), 0xFFFFFFu);  // a town
}

}  // namespace
