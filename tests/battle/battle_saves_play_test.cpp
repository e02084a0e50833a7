// The generated battle saves, loaded and their battles set up and prepared
// as the battle scene does: the battle each names, the player's side and
// role, and the people, castle and stores its screens are there to show.
#include <algorithm>
#include <functional>
#include <set>

#include "battle/battle_prepare.h"
#include "battle/battle_scene.h"
#include "battle/field_morning.h"
#include "battle/siege_day.h"
#include "tests/battle/battle_fixture.h"
#include "tests/world/generated_saves.h"
#include "tools/datakit/fixtures/battle_saves.h"

namespace {

using datakit::BattleSave;

constexpr uint32_t kPlayerCommands = 0, kPlayerServes = 1;
constexpr uint32_t kEnemyArmy = datakit::kBattleSaveEnemyArmy;

class BattleSavesPlayTest : public BattleTest {
protected:
    // The save in the tables, its battle set up and prepared.
    void Load(BattleSave which) {
        InstallSaveImage(datakit::BattleSaveImage(which));
        BattleClearRecords();
        BattleSetUp();
        BattlePrepare();
    }
    // The units of a side led by a general with the skills `fits` asks for.
    static std::vector<uint32_t> UnitsOf(uint32_t side, const std::function<bool(uint32_t)>& fits) {
        std::vector<uint32_t> units;
        for (uint32_t u = side * 5; u < side * 5 + 5; ++u)
            if (OfficerIdValid(BattleUnitGetGeneral(u)) && fits(BattleUnitGetGeneral(u))) units.push_back(u);
        return units;
    }
    bool Logged(const std::string& prefix) const {
        const auto& t = presenter_.Transcript();
        return std::any_of(t.begin(), t.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
};

struct SaveCase {
    BattleSave which;
    uint32_t mode;
    bool siege;
    int32_t attacker;     // side 0's army
    uint32_t playerSide;  // the side the player fights in
    uint32_t role;        // his role there
    uint32_t playerUnit;  // the unit he leads
};

const SaveCase kCases[] = {
    {BattleSave::kSiege, 0, true, 0, 0, kPlayerCommands, 0},
    {BattleSave::kField, 0, false, 0, 0, kPlayerCommands, 0},
    {BattleSave::kSiegeFree, 1, true, 0, 0, kPlayerCommands, 0},
    {BattleSave::kDefend, 0, true, kEnemyArmy, 1, kPlayerCommands, 5},
    {BattleSave::kDefendServe, 0, true, kEnemyArmy, 1, kPlayerServes, 6},
    {BattleSave::kFieldServe, 0, false, 0, 0, kPlayerServes, 1},
    {BattleSave::kFieldWheel, 1, false, 0, 0, kPlayerCommands, 0},
    {BattleSave::kSiegeFlood, 0, true, 0, 0, kPlayerCommands, 0},
    {BattleSave::kSiegeStubborn, 0, true, 0, 0, kPlayerCommands, 0},
    {BattleSave::kSiegeStubbornFree, 1, true, 0, 0, kPlayerCommands, 0},
};

TEST_F(BattleSavesPlayTest, EachSaveSetsUpItsBattleWithThePlayerInHisPlace) {
    static_assert(std::size(kCases) == datakit::kBattleSaveCount);
    for (const SaveCase& c : kCases) {
        SCOPED_TRACE(uint32_t(c.which));
        presenter_.ClearTranscript();
        Load(c.which);
        EXPECT_EQ(GameStateGetMode(), c.mode);
        EXPECT_EQ(BattleIsSiege(), c.siege ? 1u : 0u);
        EXPECT_EQ(BattleGetSideArmy(0), c.attacker);
        EXPECT_EQ(BattlePlayerSide(), c.playerSide);
        EXPECT_EQ(BattlePlayerRole(c.playerSide), c.role);
        EXPECT_EQ(BattlePlayersUnit(), c.playerUnit);
        EXPECT_NE(BattleSideGetClan(0), BattleSideGetClan(1));
        EXPECT_EQ(BattleSideGetClan(c.playerSide), OfficerGetClan(0));
        // Every unit has soldiers to fight with.
        for (uint32_t u = 0; u < 10; ++u) EXPECT_GT(BattleUnitGetSoldiers(u), 0u) << "unit " << u;
        // The player commanding a garrison chooses its generals; organising
        // his own side is his own screen, a side he serves in is shown him.
        EXPECT_EQ(Logged("sortie"), c.siege && c.playerSide == 1 && c.role == kPlayerCommands);
        EXPECT_EQ(Logged("organize " + std::to_string(c.playerSide) + " 1"), c.role == kPlayerCommands);
    }
}

TEST_F(BattleSavesPlayTest, TheDefendedCastleIsThePlayersWithARepairerAndATrapSetter) {
    for (BattleSave which : {BattleSave::kDefend, BattleSave::kDefendServe}) {
        SCOPED_TRACE(uint32_t(which));
        presenter_.ClearTranscript();
        Load(which);
        const uint32_t castle = uint32_t(BattleGetSideArmy(1));
        ASSERT_TRUE(BattleSideIsHolding(1));
        EXPECT_EQ(HoldingGetOwnerClan(castle), OfficerGetClan(0));
        EXPECT_EQ(OfficerGetResidence(0), castle);
        EXPECT_EQ(GameStateGetCurrentTown(), castle);
        EXPECT_EQ(GameStateGetPlace(), uint32_t(SCENE_TOWN));
        EXPECT_EQ(HoldingIsInBattle(castle), 1u);
        EXPECT_EQ(ArmyGetTargetHolding(kEnemyArmy), castle);
        // The garrison's candidates, whom the player chooses from or who are chosen.
        std::vector<uint32_t> garrison;
        if (which == BattleSave::kDefend) {
            EXPECT_TRUE(HoldingGetLord(castle) == 0 || HoldingGetDeputy(castle) == 0) << "he holds the castle";
            for (uint32_t o = 1; o < OFFICER_COUNT; ++o)
                if (SortieCandidateScore(o) && OfficerGetClan(o) == OfficerGetClan(0) &&
                    OfficerGetResidence(o) == castle)
                    garrison.push_back(o);
        } else {
            EXPECT_EQ(BattleUnitGetGeneral(5), ClanGetHead(OfficerGetClan(0)));
            for (uint32_t u = 5; u < 10; ++u) garrison.push_back(BattleUnitGetGeneral(u));
        }
        auto has = [&](auto fits) { return std::any_of(garrison.begin(), garrison.end(), fits); };
        EXPECT_TRUE(has([](uint32_t o) { return OfficerIdValid(o) && OfficerGetFortificationSkill(o) >= 1; }));
        EXPECT_TRUE(has([](uint32_t o) {
            return OfficerIdValid(o) && OfficerGetFortificationSkill(o) >= 1 && OfficerGetSchemingSkill(o) >= 2;
        }));
    }
}

TEST_F(BattleSavesPlayTest, TheFieldEnemyIsLedByTheTacticianOfAnotherClan) {
    for (BattleSave which : {BattleSave::kFieldServe, BattleSave::kFieldWheel}) {
        SCOPED_TRACE(uint32_t(which));
        Load(which);
        const uint32_t tactician = datakit::kBattleSaveTacticianGeneral;
        EXPECT_EQ(BattleSideCommander(1), tactician);
        EXPECT_EQ(OfficerGetTacticsSkill(tactician), 3u);
        EXPECT_NE(OfficerGetClan(tactician), BattleSideGetClan(1)) << "a general of another clan";
        EXPECT_EQ(BattleListActiveUnits(1, nullptr), 5u) << "five units: the formations are open to him";
        EXPECT_EQ(WheelFormationUnlocked(), which == BattleSave::kFieldWheel ? 1u : 0u);
        EXPECT_EQ(OfficerGetBoldness(tactician), 2u) << "brave";
        EXPECT_GE(OfficerGetTacticsSkill(0), 2u) << "the player has formations to offer";
        // His aide leads a unit of his side, a master of tactics with ninjutsu.
        const uint32_t aide = PlayerStateGetAide();
        ASSERT_TRUE(OfficerIdValid(aide));
        EXPECT_LT(BattleUnitOfGeneral(aide), 5u);
        EXPECT_NE(BattleUnitOfGeneral(aide), BattlePlayersUnit());
        EXPECT_EQ(OfficerGetTacticsSkill(aide), 3u);
        EXPECT_GE(OfficerGetNinjutsuSkill(aide), 1u);
    }
    // Serving, he counsels his clan's general.
    Load(BattleSave::kFieldServe);
    const uint32_t general = BattleSideCommander(0);
    EXPECT_NE(general, 0u);
    EXPECT_EQ(OfficerGetClan(general), OfficerGetClan(0));
}

TEST_F(BattleSavesPlayTest, TheFloodSiegeHasItsWorksItsGeneralsAndTheAide) {
    Load(BattleSave::kSiegeFlood);
    const std::set<uint32_t> floodSets = {8, 14, 23, 29};
    EXPECT_TRUE(floodSets.count(BattleMapGetSet())) << "set " << BattleMapGetSet();
    EXPECT_GE(BattleSideGetFunds(0), 5000u) << "the works' cost";
    auto flood = [](uint32_t o) {
        return OfficerGetSchemingSkill(o) >= 2 && OfficerGetFortificationSkill(o) >= 1 &&
               OfficerGetDevelopmentSkill(o) >= 1;
    };
    auto envoy = [](uint32_t o) { return OfficerGetEtiquetteSkill(o) >= 1 || OfficerGetEloquenceSkill(o) >= 1; };
    auto ninja = [](uint32_t o) { return OfficerGetNinjutsuSkill(o) >= 1; };
    auto arson = [](uint32_t o) { return OfficerGetNinjutsuSkill(o) >= 1 && OfficerGetSchemingSkill(o) >= 1; };
    EXPECT_FALSE(UnitsOf(0, flood).empty());
    EXPECT_FALSE(UnitsOf(0, envoy).empty());
    EXPECT_FALSE(UnitsOf(0, ninja).empty());
    EXPECT_FALSE(UnitsOf(0, arson).empty());
    // The aide leads a unit of the player's side.
    const uint32_t aide = PlayerStateGetAide();
    ASSERT_TRUE(OfficerIdValid(aide));
    const uint32_t unit = BattleUnitOfGeneral(aide);
    EXPECT_LT(unit, 5u);
    EXPECT_NE(unit, BattlePlayersUnit());
    EXPECT_EQ(OfficerGetMusketrySkill(aide), 3u);
    EXPECT_EQ(BattleSideGetCannons(0), datakit::kBattleSaveFloodCannons);
    // The player cannot direct the works himself: his aide is the flood general.
    uint32_t general = 0;
    EXPECT_TRUE(SiegeFloodGeneral(&general));
    EXPECT_EQ(general, aide);
}

TEST_F(BattleSavesPlayTest, TheStubbornGarrisonsCommandersNeverSurrender) {
    const std::set<uint32_t> historical = {2, 3, 5, 63, 139, 167};
    Load(BattleSave::kSiegeStubborn);
    EXPECT_TRUE(historical.count(BattleSideCommander(1))) << BattleSideCommander(1);
    // Short of everything: the rice and funds of a few days.
    EXPECT_EQ(BattleSideGetRice(1), datakit::kBattleSaveShortRice);
    EXPECT_EQ(BattleSideGetFunds(1), datakit::kBattleSaveShortFunds);
    EXPECT_LT(BattleSideGetFunds(1), 100u) << "below the cheapest feast";
    EXPECT_GE(OfficerGetEtiquetteSkill(0) + OfficerGetEloquenceSkill(0), 2u) << "the player can be the envoy";
    Load(BattleSave::kSiegeStubbornFree);
    EXPECT_EQ(BattleSideCommander(1), 14u);
}

}  // namespace
