// The generated worlds give the battles the people and castles their rules
// are about: commanders of every tactics level and officer 118 a master of
// it, generals of every musketry level, ninja, brave men, flood engineers,
// holdings of every scale to besiege and the garrison commanders whom no
// demand to surrender moves.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "datakit_fixture.h"
#include "tools/datakit/data_set.h"
#include "tools/datakit/world_battle.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"

namespace {

namespace dk = datakit;

class BattleWorld : public datakit_test::DatakitTest, public ::testing::WithParamInterface<uint32_t> {
protected:
    void SetUp() override {
        DatakitTest::SetUp();
        GameStateSetMode(GetParam());
        for (const auto& t : datakit_test::kScenarioTables) {
            const std::vector<uint8_t> bytes = dk::BuildDataFile(datakit_test::ScenarioName(t.file, GetParam()));
            ASSERT_EQ(t.bytes().size(), bytes.size());
            std::memcpy(t.bytes().data(), bytes.data(), bytes.size());
        }
    }
    // The serving officers of the clans.
    static std::vector<uint32_t> Generals() {
        std::vector<uint32_t> out;
        for (uint32_t o = 1; o < OFFICER_COUNT; ++o)
            if (ClanIdValid(OfficerGetClan(o)) && PersonGetRank(o) >= 1 && PersonGetRank(o) <= 8) out.push_back(o);
        return out;
    }
    // Whether officer o commands the garrison of the holding he lives in:
    // the clan's head at home, or its lord with no head there.
    static bool CommandsAGarrison(uint32_t o) {
        const uint32_t h = OfficerGetResidence(o);
        if (!HoldingIdValid(h) || HoldingGetOwnerClan(h) != OfficerGetClan(o) || HoldingGetKind(h) == HOLDING_TOWN)
            return false;
        if (PersonGetRank(o) == 8) return true;
        for (uint32_t p = 0; p < OFFICER_COUNT; ++p)
            if (PersonGetRank(p) == 8 && OfficerGetClan(p) == OfficerGetClan(o) && OfficerGetResidence(p) == h)
                return false;
        return HoldingGetLord(h) == o;
    }
};

TEST_P(BattleWorld, CommandersOfEveryTacticsLevelAndTheMasterOfTactics) {
    EXPECT_EQ(OfficerGetTacticsSkill(dk::kTacticianOfficer), 3u);
    EXPECT_TRUE(ClanIdValid(OfficerGetClan(dk::kTacticianOfficer)));
    EXPECT_GE(PersonGetRank(dk::kTacticianOfficer), 5u) << "he leads a holding and its armies";
    std::set<uint32_t> levels;
    for (uint32_t o : Generals())
        if (PersonGetRank(o) >= 5) levels.insert(OfficerGetTacticsSkill(o));
    EXPECT_EQ(levels, (std::set<uint32_t>{0, 1, 2, 3})) << "among the heads and lords";
}

TEST_P(BattleWorld, GeneralsForEveryUnitAndEveryStratagem) {
    std::set<uint32_t> musketry, boldness;
    uint32_t ninja = 0, flood = 0, envoys = 0, arson = 0, repairers = 0, traps = 0;
    std::set<uint32_t> floodClans;
    for (uint32_t o : Generals()) {
        musketry.insert(OfficerGetMusketrySkill(o));
        boldness.insert(OfficerGetBoldness(o));
        ninja += OfficerGetNinjutsuSkill(o) >= 1;
        arson += OfficerGetNinjutsuSkill(o) >= 1 && OfficerGetSchemingSkill(o) >= 1;
        envoys += OfficerGetEtiquetteSkill(o) >= 1 || OfficerGetEloquenceSkill(o) >= 1;
        repairers += OfficerGetFortificationSkill(o) >= 1;
        traps += OfficerGetFortificationSkill(o) >= 1 && OfficerGetSchemingSkill(o) >= 2;
        if (OfficerGetSchemingSkill(o) >= 2 && OfficerGetFortificationSkill(o) >= 1 &&
            OfficerGetDevelopmentSkill(o) >= 1) {
            ++flood;
            floodClans.insert(OfficerGetClan(o));
        }
    }
    EXPECT_EQ(musketry, (std::set<uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(boldness, (std::set<uint32_t>{0, 1, 2})) << "brave generals (2) among them";
    EXPECT_GE(ninja, 10u);
    EXPECT_GE(arson, 5u);
    EXPECT_GE(envoys, 10u);
    EXPECT_GE(repairers, 10u);
    EXPECT_GE(traps, 5u);
    EXPECT_GE(floodClans.size(), 5u) << flood << " flood engineers";
}

TEST_P(BattleWorld, HoldingsOfEveryScaleToBesiege) {
    std::set<uint32_t> scales;
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
        if (HoldingGetKind(h) != HOLDING_TOWN && ClanIdValid(HoldingGetOwnerClan(h)) && HoldingGetSoldiers(h) > 0)
            scales.insert(HoldingGetScale(h));
    EXPECT_EQ(scales, (std::set<uint32_t>{0, 1, 2, 3}));
}

// Persons 2, 3, 5, 63, 139 and 167 never give a castle up, nor person 14 in
// the free scenario: some of them hold garrisons of their own.
TEST_P(BattleWorld, GarrisonsHeldByTheCommandersWhoNeverSurrender) {
    const std::vector<uint32_t> stubborn =
        GetParam() == 0 ? std::vector<uint32_t>{2, 3, 5, 63, 139, 167} : std::vector<uint32_t>{14};
    uint32_t holding = 0;
    for (uint32_t p : stubborn) holding += CommandsAGarrison(p);
    EXPECT_GE(holding, GetParam() == 0 ? 3u : 1u);
}

INSTANTIATE_TEST_SUITE_P(BothModes, BattleWorld, ::testing::Values(0u, 1u));

}  // namespace
