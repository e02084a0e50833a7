// The battle soak: on the generated world of each mode and three seeds of
// the generator, a battle of every map set, field battles between armies
// raised by two clans and sieges of a castle, AI against AI through the
// phase machine; each is prepared and written back (survivors, stores and
// equipment back, nobody left marked in an army without one), the world
// stays whole after each, and a seed run twice gives one transcript.
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "simulation/world_reports.h"
#include "tests/battle/battle_fixture.h"
#include "tests/battle/battle_harness.h"
#include "world/invariants.h"

namespace {

namespace bh = battle_harness;

constexpr uint32_t kSiegeSets[] = {4, 5, 6, 7, 8, 14, 20, 21, 22, 23, 29, 35, 36, 37, 38, 39, 40, 41, 42, 43};

// The holding besieged for a siege set, with the town layout it needs
// (255: keep its own); the sets of the plain castles go by layout.
struct SiegeSite {
    uint32_t holding, layout;
};
SiegeSite SiteFor(uint32_t set) {
    switch (set) {
    case 8:
        return {62, 255};
    case 14:
        return {41, 255};
    case 23:
        return {48, 255};
    case 29:
        return {29, 255};
    case 35:
        return {127, 7};
    case 36:
        return {95, 255};
    case 37:
        return {90, 12};
    case 38:
        return {87, 255};
    case 39:
        return {155, 255};
    case 40:
        return {127, 8};
    case 41:
        return {86, 255};
    case 42:
        return {80, 255};
    case 43:
        return {81, 255};
    default: {
        static const uint32_t kLayout[] = {0,   1,   2,   3,   255, 255, 255, 255, 255, 255,
                                           255, 255, 255, 255, 255, 255, 4,   5,   6};
        return {10, kLayout[set - 4]};
    }
    }
}

class BattleSoakTest : public BattleTest, public ::testing::WithParamInterface<std::tuple<uint32_t, uint32_t>> {
protected:
    // The attacking clan for a defender: the first armed clan that is another.
    static uint32_t OtherClan(uint32_t clan) {
        for (uint32_t c : bh::ArmedClans())
            if (c != clan) return c;
        return CLAN_COUNT;
    }

    static void Check(const std::string& what) {
        const std::vector<std::string> broken = CheckWorldInvariants();
        EXPECT_TRUE(broken.empty()) << what << ": " << broken.front();
    }

    // What the settlement must give back: the army's or the castle's
    // equipment, and its soldiers as the units' survivors (at least 20).
    struct Stores {
        uint32_t guns, horses, cannons, rice;
    };
    static Stores ArmyStores(uint32_t a) { return {ArmyGetGuns(a), ArmyGetHorses(a), ArmyGetCannons(a), ArmyRice(a)}; }
    static uint32_t Survivors(uint32_t side) {
        uint32_t n = 0;
        for (uint32_t u = side * 5; u < side * 5 + 5; ++u) n += BattleUnitGetSoldiers(u);
        return n;
    }
    // The soldiers of the side's units of the types that did not come back.
    static uint32_t Fallen(uint32_t side, std::initializer_list<uint32_t> types) {
        uint32_t n = 0;
        for (uint32_t u = side * 5; u < side * 5 + 5; ++u)
            if (std::find(types.begin(), types.end(), BattleUnitGetType(u)) != types.end())
                n += BattleUnitGetStartSoldiers(u) - BattleUnitGetSoldiers(u);
        return n;
    }
    static void CheckArmyWrittenBack(uint32_t side, const Stores& before, const std::string& what) {
        const uint32_t a = uint32_t(BattleGetSideArmy(side));
        EXPECT_GE(ArmyGetTroops(a), 20u) << what;
        if (Survivors(side) >= 20) {
            EXPECT_EQ(ArmyGetTroops(a), Survivors(side)) << what;
        }
        const Stores after = ArmyStores(a);
        EXPECT_EQ(after.guns, before.guns - Fallen(side, {UNIT_MUSKET, UNIT_CANNON})) << what << ": guns back";
        EXPECT_EQ(after.horses, before.horses - Fallen(side, {UNIT_CAVALRY})) << what << ": horses back";
        EXPECT_EQ(after.cannons, before.cannons) << what << ": cannons back";
        EXPECT_LT(after.rice, before.rice) << what << ": rice eaten";
        EXPECT_EQ(after.rice, BattleSideGetRice(side)) << what;
    }

    static void EndBattle(uint32_t a, uint32_t d, bool siege) {
        if (siege) HoldingSetInBattle(d, 0);
        ArmyDisband(a);
        if (!siege) ArmyDisband(d);
    }

    // Every battle of the mode with the seed; one line per battle and the
    // presenter's transcript.
    std::vector<std::string> RunAll(uint32_t mode, uint32_t seed, bool fieldOnly = false) {
        LoadWorld(mode);
        RandomSetSeedForTesting(seed);
        presenter_.ClearTranscript();
        std::vector<std::string> lines;
        const std::vector<uint32_t> clans = bh::ArmedClans();
        if (clans.size() < 2) {
            ADD_FAILURE() << "fewer than two armed clans";
            return lines;
        }
        for (uint32_t set = 0; set < 4; ++set) {
            const uint32_t a = 1, d = 2;
            const uint32_t ca = bh::ArmedClans().front(), cd = OtherClan(ca);
            if (!bh::Raise(a, ca, bh::SeatOf(cd)) || !bh::Raise(d, cd, bh::SeatOf(ca))) {
                ADD_FAILURE() << "field set " << set << ": no armies";
                continue;
            }
            EXPECT_TRUE(bh::MoveToFieldKind(a, set / 2) && bh::MoveToFieldKind(d, set % 2)) << "set " << set;
            bh::Clash(a, d);
            const Stores before[2] = {ArmyStores(a), ArmyStores(d)};
            bh::Run(BATTLE_MODE_FIELD, a, d);
            for (uint32_t side = 0; side < 2; ++side)
                CheckArmyWrittenBack(side, before[side], "field set " + std::to_string(set));
            EXPECT_EQ(BattleMapGetSet(), set);
            EXPECT_EQ(BattleGetResult(), uint32_t(BATTLE_FIELD_TIMEOUT)) << "set " << set;
            EXPECT_EQ(ArmyGetEngagement(a), 2u);
            EXPECT_EQ(ArmyGetEngagement(d), 2u);
            lines.push_back(bh::Summary(a, d));
            Check("field set " + std::to_string(set));
            EndBattle(a, d, false);
        }
        if (fieldOnly) return lines;
        for (uint32_t set : kSiegeSets) {
            const SiegeSite site = SiteFor(set);
            const uint32_t h = site.holding, layout = HoldingGetTownLayout(h);
            if (site.layout != 255) HoldingSetTownLayout(h, site.layout);
            const uint32_t attacker = OtherClan(HoldingGetOwnerClan(h));
            const uint32_t a = 1;
            if (!bh::Raise(a, attacker, h)) {
                ADD_FAILURE() << "siege set " << set << ": no army";
                continue;
            }
            bh::Besiege(a, h);
            const Stores before = ArmyStores(a);
            const uint32_t guns = HoldingGetGuns(h), horses = HoldingGetHorses(h);
            bh::Run(BATTLE_MODE_SIEGE, a, h);
            const std::string what = "siege set " + std::to_string(set);
            CheckArmyWrittenBack(0, before, what);
            EXPECT_EQ(HoldingGetSoldiers(h), Survivors(1)) << what;
            // The castle's own stores may grow over the siege's months.
            EXPECT_GE(HoldingGetGuns(h), guns - Fallen(1, {UNIT_MUSKET, UNIT_CANNON})) << what;
            EXPECT_GE(HoldingGetHorses(h), horses - Fallen(1, {UNIT_CAVALRY})) << what;
            EXPECT_EQ(HoldingGetArmyRiceValue(h), BattleSideGetRice(1)) << what;
            EXPECT_EQ(HoldingGetDefence(h), BattleGetCastleDefence()) << what;
            EXPECT_GE(HoldingGetMoraleValue(h), 10u) << what;
            EXPECT_EQ(BattleMapGetSet(), set);
            EXPECT_EQ(BattleGetResult(), uint32_t(BATTLE_SIEGE_TIMEOUT)) << "set " << set;
            EXPECT_EQ(ArmyGetEngagement(a), 3u);
            lines.push_back(bh::Summary(a, h));
            Check("siege set " + std::to_string(set));
            EndBattle(a, h, true);
            HoldingSetTownLayout(h, layout);
        }
        return lines;
    }
};

TEST_P(BattleSoakTest, EveryMapSetKeepsTheWorldWhole) {
    const auto [mode, seed] = GetParam();
    const std::vector<std::string> lines = RunAll(mode, seed);
    EXPECT_EQ(lines.size(), 4u + std::size(kSiegeSets));
    for (const std::string& l : lines) RecordProperty("battle", l);
}

INSTANTIATE_TEST_SUITE_P(ModesAndSeeds, BattleSoakTest,
                         ::testing::Combine(::testing::Values(0u, 1u),
                                            ::testing::Values(kRandomStartSeed, 1u, 0x2468ACEu)));

using BattleReplayTest = BattleSoakTest;

TEST_F(BattleReplayTest, ASeedRunTwiceGivesOneTranscript) {
    std::vector<std::string> first = RunAll(1, 77, true);
    first.insert(first.end(), presenter_.Transcript().begin(), presenter_.Transcript().end());
    const std::vector<uint8_t> world(ArmyTableBytes().begin(), ArmyTableBytes().end());
    std::vector<std::string> second = RunAll(1, 77, true);
    second.insert(second.end(), presenter_.Transcript().begin(), presenter_.Transcript().end());
    EXPECT_EQ(first, second);
    EXPECT_TRUE(std::equal(world.begin(), world.end(), ArmyTableBytes().begin()));
    EXPECT_GT(first.size(), 4u * 10);
}

}  // namespace
