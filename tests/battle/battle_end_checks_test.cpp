// The end checks: their order between the sides, the far row, the keep and
// the clan head's death with its narration.
#include "battle/battle_end_checks.h"

#include "battle/battle_map.h"
#include "tests/battle/battle_fixture.h"
#include "world/clan.h"

namespace {

using BattleEndChecksTest = BattleTest;

// Both command units ready mid-field; every other unit off the field.
void MidField(uint32_t mode) {
    for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u) {
        // Units 0 to 4 are side 0 and 5 to 9 side 1, so u % 5 == 0 picks units 0 and 5, the two
        // command units.
        BattleUnitSetStatus(u, u % 5 == 0 ? UNIT_READY : UNIT_NOT_DEPLOYED);
        // Undeployed units get soldiers too, so a test can bring one into play by changing its
        // status alone, as the siege test does with unit 2.
        BattleUnitSetSoldiers(u, 500);
        // Units 0 and 5 share cell (0, 5) at first. Row 5 is neither row 0 nor row 10, so the
        // start position decides nothing.
        BattleUnitSetCell(u, BattleCellAt(int(u % 5), 5));
    }
    BattleSetMode(mode);
}

// Where both sides meet an end condition, the expected code is the attacker's, and a withdrawn
// attacker outranks a defender already on row 10.
TEST_F(BattleEndChecksTest, TheSidesAreCheckedInOrderAndTheFirstCodeStands) {
    struct Case {
        const char* what;
        uint32_t status0, status5;
        int row0, row5;
        uint32_t result;
    } cases[] = {
        {"nothing yet", UNIT_READY, UNIT_READY, 5, 5, BATTLE_RUNNING},
        {"both chiefs withdrawn", UNIT_WITHDRAWN, UNIT_WITHDRAWN, 5, 5, BATTLE_ATTACKER_CHIEF_WITHDREW},
        {"both chiefs lost", UNIT_WIPED_OUT, UNIT_ROUTED, 5, 5, BATTLE_ATTACKER_CHIEF_LOST},
        {"defender withdrawn", UNIT_READY, UNIT_WITHDRAWN, 5, 5, BATTLE_DEFENDER_CHIEF_WITHDREW},
        {"defender routed", UNIT_READY, UNIT_ROUTED, 5, 5, BATTLE_DEFENDER_CHIEF_LOST},
        {"withdrawn beside a breakthrough", UNIT_WITHDRAWN, UNIT_READY, 5, 10, BATTLE_ATTACKER_CHIEF_WITHDREW},
        {"attacker on row 0", UNIT_READY, UNIT_READY, 0, 10, BATTLE_ATTACKER_BROKE_THROUGH},
        {"defender on row 10", UNIT_READY, UNIT_READY, 5, 10, BATTLE_DEFENDER_BROKE_THROUGH},
        {"rows the wrong way", UNIT_READY, UNIT_READY, 10, 0, BATTLE_RUNNING},
    };
    for (const Case& c : cases) {
        // A decided result stands, so without clearing the records each case would see the code of
        // the one before it.
        BattleClearRecords();
        MidField(BATTLE_MODE_FIELD);
        BattleUnitSetStatus(0, c.status0);
        BattleUnitSetStatus(5, c.status5);
        BattleUnitSetCell(0, BattleCellAt(0, c.row0));
        BattleUnitSetCell(5, BattleCellAt(0, c.row5));
        BattleCheckEnd();
        EXPECT_EQ(BattleGetResult(), c.result) << c.what;
    }
}

TEST_F(BattleEndChecksTest, ASiegeEndsOnTheKeepButNeverOnAFarRow) {
    BattleClearRecords();
    MidField(BATTLE_MODE_SIEGE);
    // In field mode the same position gives BATTLE_ATTACKER_BROKE_THROUGH.
    BattleUnitSetCell(0, BattleCellAt(0, 0));
    BattleCheckEnd();
    EXPECT_EQ(BattleGetResult(), uint32_t(BATTLE_RUNNING));
    // Unit 2 is an ordinary unit, so taking the keep does not depend on the attacker's command
    // unit.
    BattleUnitSetStatus(2, UNIT_READY);
    BattleUnitSetCell(2, BattleKeepCell());
    BattleUnitSetCell(5, BattleKeepCell());
    BattleCheckEnd();
    EXPECT_EQ(BattleGetResult(), uint32_t(BATTLE_KEEP_TAKEN));
    // Decided: nothing changes it any more.
    BattleUnitSetStatus(0, UNIT_ROUTED);
    // In an undecided battle this rout would give BATTLE_ATTACKER_CHIEF_LOST.
    BattleCheckEnd();
    EXPECT_EQ(BattleGetResult(), uint32_t(BATTLE_KEEP_TAKEN));
}

TEST_F(BattleEndChecksTest, AClanHeadsDeathEndsTheBattleWithItsNarration) {
    LoadWorld(0);
    // Each case kills the head of a clan of its own.
    struct Case {
        uint32_t mode, side, clan, result, message;
    } cases[] = {
        {BATTLE_MODE_SIEGE, 0, 3, BATTLE_ATTACKER_HEAD_GONE, 800},
        {BATTLE_MODE_FIELD, 1, 4, BATTLE_DEFENDER_HEAD_GONE, 801},
    };
    for (const Case& c : cases) {
        BattleClearRecords();
        // The count at the end expects exactly one narration, so lines left from the previous case
        // must go.
        presenter_.ClearTranscript();
        MidField(c.mode);
        // The other side gets 255 in place of a clan number, which leaves one clan whose head
        // matters.
        BattleSideSetClan(BattleOtherSide(c.side), 255);
        BattleSideSetClan(c.side, c.clan);
        ASSERT_TRUE(ClanIdValid(c.clan));
        // A control check: the same position with a living head must leave the battle running, so
        // the later result can come only from the head's removal.
        BattleCheckEnd();
        ASSERT_EQ(BattleGetResult(), uint32_t(BATTLE_RUNNING)) << "the head of clan " << c.clan << " lives";
        ClanSetHead(c.clan, 255);
        BattleCheckEnd();
        EXPECT_EQ(BattleGetResult(), c.result);
        EXPECT_EQ(presenter_.Count("narrate " + std::to_string(c.message)), 1u);
    }
}

}  // namespace
