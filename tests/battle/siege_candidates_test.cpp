// When the siege commands are offered and which units each may send: the
// seven candidate lists and the conditions of the two command tables.
#include <vector>

#include "battle/battle_grid.h"
#include "battle/siege_commands.h"
#include "tests/battle/siege_command_fixture.h"
#include "world/player_state.h"

namespace {

using List = uint32_t (*)(uint32_t*);

// Calls the list twice, once into a buffer and once with nullptr, so each expectation in this file
// also proves that counting without writing gives the same number as filling. The result keeps the
// order in which the list wrote the units.
std::vector<uint32_t> Units(List list) {
    uint32_t out[BATTLE_UNIT_COUNT];
    const uint32_t n = list(out);
    EXPECT_EQ(n, list(nullptr));
    return {out, out + n};
}

class SiegeCandidatesTest : public SiegeCommandTest {};

TEST_F(SiegeCandidatesTest, TheGarrisonsListsHoldKeepUnitsByFortificationAndScheming) {
    for (uint32_t u : {5u, 6u, 7u, 8u}) ToKeep(u);
    OfficerSetFortificationSkill(General(5), 1);
    OfficerSetFortificationSkill(General(6), 1);
    OfficerSetSchemingSkill(General(6), 1);
    OfficerSetFortificationSkill(General(7), 2);
    OfficerSetSchemingSkill(General(7), 2);
    OfficerSetSchemingSkill(General(8), 3);  // no fortification
    OfficerSetFortificationSkill(General(9), 3);
    OfficerSetSchemingSkill(General(9), 3);  // off the keep
    // Taken away after the skills are set. Officer 48 keeps scheming 3, but unit 8 no longer has
    // him, and without fortification he would not have qualified anyway.
    BattleUnitSetGeneral(8, BATTLE_NO_ID);

    // Each list narrows the one before: repairs take fortification 1 (5, 6, 7), devices also want
    // scheming 1 (6, 7), and traps want scheming 2 (7). Unit 9 has both skills at 3 and is missing
    // because it stands outside the keep.
    EXPECT_EQ(Units(SiegeRepairUnits), (std::vector<uint32_t>{5, 6, 7}));
    EXPECT_EQ(Units(SiegeDeviceUnits), (std::vector<uint32_t>{6, 7}));
    EXPECT_EQ(Units(SiegeTrapUnits), (std::vector<uint32_t>{7}));

    // Unit 6 still has its cell and its general's skills, so its status alone takes it off the
    // list.
    BattleUnitSetStatus(6, UNIT_WITHDRAWN);
    EXPECT_EQ(Units(SiegeDeviceUnits), (std::vector<uint32_t>{7}));
}

TEST_F(SiegeCandidatesTest, TheBesiegersListsFollowTheirGeneralsSkills) {
    OfficerSetEtiquetteSkill(General(1), 1);
    OfficerSetEloquenceSkill(General(2), 2);
    OfficerSetNinjutsuSkill(General(3), 1);
    OfficerSetNinjutsuSkill(General(4), 2);
    OfficerSetSchemingSkill(General(4), 1);
    OfficerSetSchemingSkill(General(0), 3);  // scheming without ninjutsu

    EXPECT_EQ(Units(SiegeEnvoyUnits), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(Units(SiegeNinjaUnits), (std::vector<uint32_t>{3, 4}));
    EXPECT_EQ(Units(SiegeArsonUnits), (std::vector<uint32_t>{4}));
    EXPECT_TRUE(Units(SiegeRaidUnits).empty()) << "no raid while the castle is open";

    // Moves units 1-4 onto the points. Unit 0 stays at (0, 0), which is why the raid list below
    // leaves it out.
    Encircle();
    ASSERT_EQ(SiegeEncirclementState(), SIEGE_ENCIRCLED);
    BattleUnitSetGeneral(2, BATTLE_NO_ID);  // raiders need no general
    EXPECT_EQ(Units(SiegeRaidUnits), (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(Units(SiegeEnvoyUnits), (std::vector<uint32_t>{1}));
}

TEST_F(SiegeCandidatesTest, RepairsNeedFundsRoomUnderTheCapAndARepairer) {
    ToKeep(5);
    EXPECT_FALSE(SiegeAiCanRepair()) << "no repairer";
    OfficerSetFortificationSkill(General(5), 1);
    EXPECT_TRUE(SiegeAiCanRepair());
    // A repair needs 300: 299 is refused, and at 300 the defence is the one thing left that can
    // refuse.
    BattleSideSetFunds(1, 299);
    EXPECT_FALSE(SiegeAiCanRepair());
    BattleSideSetFunds(1, 300);
    // The cap is the 100 the fixture gives the castle's holding, so a current defence of 100
    // leaves no room.
    BattleSetCastleDefence(100);
    EXPECT_FALSE(SiegeAiCanRepair()) << "the defence at its cap";
}

TEST_F(SiegeCandidatesTest, DevicesExcludeEachOtherButTheWatchGoesWithEither) {
    ToKeep(5);
    OfficerSetFortificationSkill(General(5), 1);
    OfficerSetSchemingSkill(General(5), 2);
    struct Case {
        uint32_t flags, funds;
        bool rocks, sneak, trap, any;
    };
    // Rockfall and trap block each other as well as themselves, while sneaking back is blocked by
    // its own flag alone. The last row shows that funds count only for the AI: at 99 the three
    // single conditions still hold, but the AI sets no device.
    const Case cases[] = {
        {0, 100, true, true, true, true},
        {BATTLE_FLAG_SNEAK_BACK, 100, true, false, true, true},
        {BATTLE_FLAG_ROCKFALL, 100, false, true, false, true},
        {BATTLE_FLAG_TRAP, 100, false, true, false, true},
        {BATTLE_FLAG_SNEAK_BACK | BATTLE_FLAG_ROCKFALL, 100, false, false, false, false},
        {BATTLE_FLAG_SNEAK_BACK | BATTLE_FLAG_TRAP, 100, false, false, false, false},
        {0, 99, true, true, true, false},
    };
    for (const Case& c : cases) {
        BattleSetFlags(c.flags);
        BattleSideSetFunds(1, c.funds);
        EXPECT_EQ(SiegeCanDropRocks() != 0, c.rocks) << c.flags;
        EXPECT_EQ(SiegeCanSneakBack() != 0, c.sneak) << c.flags;
        EXPECT_EQ(SiegeCanSetTrap() != 0, c.trap) << c.flags;
        EXPECT_EQ(SiegeAiCanSetDevice() != 0, c.any) << c.flags << " funds " << c.funds;
    }
    // With no flag set, the drop to scheming 1 is the only thing that can refuse the trap.
    BattleSetFlags(0);
    OfficerSetSchemingSkill(General(5), 1);
    EXPECT_FALSE(SiegeCanSetTrap()) << "a trap needs scheming 2";
    EXPECT_TRUE(SiegeCanDropRocks());
}

TEST_F(SiegeCandidatesTest, ASurrenderDemandNeedsDaylightAClosedRingAndAnEnvoy) {
    OfficerSetEloquenceSkill(General(0), 1);
    EXPECT_FALSE(SiegeCanDemandSurrender()) << "open castle";
    Encircle();
    EXPECT_TRUE(SiegeCanDemandSurrender());
    Night();
    EXPECT_FALSE(SiegeCanDemandSurrender());
    BattleSetDayPart(DAY_PART_FIRST);
    // Stage 5 is the flooded state, in which the demand is open just as it is with a closed ring.
    BattleMapSetStage(5);
    EXPECT_TRUE(SiegeCanDemandSurrender()) << "flooded";
    OfficerSetEloquenceSkill(General(0), 0);
    EXPECT_FALSE(SiegeCanDemandSurrender());
}

TEST_F(SiegeCandidatesTest, ASurpriseAttackNeedsTheNightTheGarrisonInTheKeepAndASchemingLeader) {
    OfficerSetSchemingSkill(General(0), 1);
    Night();
    EXPECT_FALSE(SiegeCanSurpriseAttack()) << "garrison outside";
    AllToKeep();
    EXPECT_TRUE(SiegeCanSurpriseAttack());
    BattleSetDayPart(DAY_PART_FIRST);
    EXPECT_FALSE(SiegeCanSurpriseAttack());

    // The player commands without scheming: his aide leading a unit judges.
    Night();
    LedByPlayer(0);
    // The player's skills come from the loaded world, since the fixture clears officers 40-49
    // only. Without this line he might qualify by himself and the aide would not be tested.
    OfficerSetSchemingSkill(kPlayer, 0);
    EXPECT_FALSE(SiegeCanSurpriseAttack());
    PlayerStateSetAide(General(2));
    OfficerSetSchemingSkill(General(2), 1);
    EXPECT_TRUE(SiegeCanSurpriseAttack());
    BattleUnitSetStatus(2, UNIT_WITHDRAWN);
    EXPECT_FALSE(SiegeCanSurpriseAttack()) << "the aide's unit left";
}

TEST_F(SiegeCandidatesTest, AWatchtowerOncePaidStaysOffered) {
    EXPECT_FALSE(SiegeCanBuildWatchtower()) << "stage 0";
    BattleMapSetStage(3);
    // Five ready besieger units at 100 each make 500, so 499 is one short.
    BattleSideSetFunds(0, 500);
    EXPECT_TRUE(SiegeCanBuildWatchtower()) << "100 for each of five units";
    BattleSideSetFunds(0, 499);
    EXPECT_FALSE(SiegeCanBuildWatchtower());
    // Once the flag is set, neither the 499 funds nor stage 0 withdraws the offer.
    BattleSetFlags(BATTLE_FLAG_WATCHTOWER);
    BattleMapSetStage(0);
    EXPECT_TRUE(SiegeCanBuildWatchtower());
}

}  // namespace
