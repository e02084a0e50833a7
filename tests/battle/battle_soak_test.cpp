// The battle soak: on the generated world of each mode and three seeds of
// the generator, a battle of every map set, field battles between armies
// raised by two clans and sieges of a castle, AI against AI through the
// phase machine; the world stays whole after each, and a seed run twice
// gives one transcript.
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "battle/battle_settlement.h"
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

// The headless presenter that also checks, at every step and turn of the
// daytime, that no two active units share a cell.
class SoakPresenter : public HeadlessPresenter {
public:
    void AnimStep(uint32_t unit, BattleCell from, BattleCell to, uint32_t frames) override {
        HeadlessPresenter::AnimStep(unit, from, to, frames);
        CheckCells();
    }
    void RefreshPanel() override {
        HeadlessPresenter::RefreshPanel();
        CheckCells();
    }
    uint32_t shared = 0;

private:
    void CheckCells() {
        if (!BattlePhaseIs(BATTLE_PHASE_DAY) || BattleGetDayPart() > DAY_PART_THIRD) return;
        for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u)
            for (uint32_t v = u + 1; v < BATTLE_UNIT_COUNT; ++v)
                if (BattleUnitIsActive(u) && BattleUnitIsActive(v) && BattleUnitGetCell(u) == BattleUnitGetCell(v))
                    ++shared;
    }
};

class BattleSoakTest : public BattleTest, public ::testing::WithParamInterface<std::tuple<uint32_t, uint32_t>> {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        BattleSetPresenter(&soak_);
    }

    // A field battle of armies a and d raised by two clans, on the map set of
    // the two field kinds; the world whole and the marks those of the result
    // after it. The result.
    uint32_t Field(uint32_t set, std::vector<std::string>& lines, bool headGone = false) {
        const uint32_t a = 1, d = 2;
        const uint32_t ca = bh::ArmedClans().front(), cd = OtherClan(ca);
        if (!bh::Raise(a, ca, bh::SeatOf(cd)) || !bh::Raise(d, cd, bh::SeatOf(ca))) {
            ADD_FAILURE() << "field set " << set << ": no armies";
            return BATTLE_RUNNING;
        }
        EXPECT_TRUE(bh::MoveToFieldKind(a, set / 2) && bh::MoveToFieldKind(d, set % 2)) << "set " << set;
        bh::Clash(a, d);
        soak_.shared = 0;
        const uint32_t head = ClanGetHead(cd);
        if (headGone) ClanSetHead(cd, BATTLE_NO_ID);
        bh::Run(BATTLE_MODE_FIELD, a, d);
        ClanSetHead(cd, head);
        const uint32_t result = BattleGetResult();
        EXPECT_EQ(BattleMapGetSet(), set);
        EXPECT_TRUE(result == BATTLE_FIELD_TIMEOUT || (result >= 4 && result <= 9) || result >= 12)
            << "set " << set << " result " << result;
        EXPECT_EQ(soak_.shared, 0u) << "set " << set << ": units sharing a cell by day";
        // The loser 3 and the winner 1, or both undecided (a time-out, or a
        // beaten army that still stands).
        const uint32_t loser = BattleLoserSide();
        const uint32_t marks = ArmyGetEngagement(a) * 10 + ArmyGetEngagement(d);
        EXPECT_TRUE(marks == 22 || (loser == 0 && marks == 31) || (loser == 1 && marks == 13))
            << "set " << set << " result " << result << " marks " << marks;
        lines.push_back(bh::Summary(a, d));
        Check("field set " + std::to_string(set));
        CheckStands(a, "field set " + std::to_string(set));
        CheckStands(d, "field set " + std::to_string(set));
        EndBattle(a, d, false);
        return result;
    }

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

    // An army the battle leaves standing holds at least 20 soldiers.
    static void CheckStands(uint32_t army, const std::string& what) {
        if (ArmyHasTroops(army)) {
            EXPECT_GE(ArmyGetTroops(army), 20u) << what << ": army " << army;
        }
    }

    SoakPresenter soak_;
    std::set<uint32_t> codes_;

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
        soak_.ClearTranscript();
        std::vector<std::string> lines;
        const std::vector<uint32_t> clans = bh::ArmedClans();
        if (clans.size() < 2) {
            ADD_FAILURE() << "fewer than two armed clans";
            return lines;
        }
        for (uint32_t set = 0; set < 4; ++set) codes_.insert(Field(set, lines));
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
            bh::Run(BATTLE_MODE_SIEGE, a, h);
            EXPECT_EQ(BattleMapGetSet(), set);
            const uint32_t result = BattleGetResult();
            codes_.insert(result);
            EXPECT_TRUE(result == BATTLE_SIEGE_TIMEOUT || (result >= 4 && result <= 7) || result >= 11)
                << "siege set " << set << " result " << result;
            if (ArmyHasTroops(a)) {
                EXPECT_EQ(ArmyGetEngagement(a), BattleLoserSide() == 1 ? 1u : 3u) << "set " << set;
            }
            lines.push_back(bh::Summary(a, h));
            Check("siege set " + std::to_string(set));
            CheckStands(a, "siege set " + std::to_string(set));
            EXPECT_GE(HoldingGetSoldiers(h), 20u) << "siege set " << set << ": the garrison";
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

// AI against AI, field battles end by every check there is: the time limit,
// a chief withdrawn or lost, a breakthrough, and a clan head gone.
using FieldSoakTest = BattleSoakTest;

TEST_F(FieldSoakTest, FieldBattlesEndByEveryCheck) {
    std::vector<std::string> lines;
    for (uint32_t mode : {0u, 1u})
        for (uint32_t seed : {kRandomStartSeed, 1u, 0x2468ACEu, 5u, 99u, 1234u}) {
            LoadWorld(mode);
            RandomSetSeedForTesting(seed);
            for (uint32_t set = 0; set < 4; ++set) codes_.insert(Field(set, lines));
        }
    codes_.insert(Field(0, lines, true));
    std::string seen;
    for (uint32_t c : codes_) seen += " " + std::to_string(c);
    for (uint32_t code : {2u, 4u, 5u, 6u, 7u, 8u, 9u}) EXPECT_TRUE(codes_.count(code)) << code << " among" << seen;
    EXPECT_TRUE(codes_.count(12) || codes_.count(13)) << seen;
}

using BattleReplayTest = BattleSoakTest;

TEST_F(BattleReplayTest, ASeedRunTwiceGivesOneTranscript) {
    std::vector<std::string> first = RunAll(1, 77, true);
    first.insert(first.end(), soak_.Transcript().begin(), soak_.Transcript().end());
    const std::vector<uint8_t> world(ArmyTableBytes().begin(), ArmyTableBytes().end());
    std::vector<std::string> second = RunAll(1, 77, true);
    second.insert(second.end(), soak_.Transcript().begin(), soak_.Transcript().end());
    EXPECT_EQ(first, second);
    EXPECT_TRUE(std::equal(world.begin(), world.end(), ArmyTableBytes().begin()));
    EXPECT_GT(first.size(), 4u * 10);
}

}  // namespace
