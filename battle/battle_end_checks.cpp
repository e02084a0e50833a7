/*
 * Looks for the events that end a battle early and records the first one found as its result. Each
 * check returns at once when a result is already set, so an earlier result is not overwritten.
 * Side 0 is the attacker and side 1 the defender throughout.
 */
#include "battle/battle_end_checks.h"

#include "battle/battle_map.h"
#include "battle/battle_presenter.h"
#include "battle/battle_records.h"
#include "world/clan.h"
#include "world/person.h"

namespace {

constexpr uint32_t kMsgHeadGoneSiegeAttacker = 800;
constexpr uint32_t kMsgHeadGone = 801;
constexpr int kFarRowPlayer = 0;
constexpr int kFarRowOther = 10;

// Returns 1 so that a check can set its code and report it in one statement.
uint32_t Decide(uint32_t code) {
    BattleSetResult(code);
    return 1;
}

}  // namespace

uint32_t CheckClanHeadGone(uint32_t side) {
    const uint32_t clan = BattleSideGetClan(side);
    if (BattleIsDecided() || side > 1 || !ClanIdValid(clan) || PersonIdValid(ClanGetHead(clan))) return 0;
    BattlePresenter& p = BattleGetPresenter();
    p.NarrationOpen();
    p.NarrationSay(BattleIsSiege() && BattlePlayerSide() == 0 ? kMsgHeadGoneSiegeAttacker : kMsgHeadGone);
    p.NarrationClose();
    return Decide(side == 0 ? BATTLE_ATTACKER_HEAD_GONE : BATTLE_DEFENDER_HEAD_GONE);
}

uint32_t CheckCommandUnitOut(uint32_t side) {
    const uint32_t unit = BattleCommandUnitOf(side);
    if (BattleIsDecided() || side > 1 || BattleUnitIsActive(unit)) return 0;
    // An inactive command unit that did not withdraw counts as lost, whatever its other status.
    if (BattleUnitGetStatus(unit) == UNIT_WITHDRAWN)
        return Decide(side == 0 ? BATTLE_ATTACKER_CHIEF_WITHDREW : BATTLE_DEFENDER_CHIEF_WITHDREW);
    return Decide(side == 0 ? BATTLE_ATTACKER_CHIEF_LOST : BATTLE_DEFENDER_CHIEF_LOST);
}

uint32_t CheckBrokeThrough(uint32_t side) {
    const uint32_t unit = BattleCommandUnitOf(side);
    if (BattleIsDecided() || !BattleIsField() || side > 1 || !BattleUnitIsActive(unit)) return 0;
    // The goal row depends on who plays, the code on the side: a defending player reaching row 0
    // sets the defender's code.
    const int farRow = BattleIsPlayerSide(side) ? kFarRowPlayer : kFarRowOther;
    if (BattleUnitGetCell(unit).y != farRow) return 0;
    return Decide(side == 0 ? BATTLE_ATTACKER_BROKE_THROUGH : BATTLE_DEFENDER_BROKE_THROUGH);
}

uint32_t CheckKeepTaken() {
    if (BattleIsDecided() || !BattleIsSiege()) return 0;
    uint32_t list[BATTLE_SIDE_UNITS];
    // Only the attacker's active units can take the keep.
    const uint32_t n = BattleListActiveUnits(0, list);
    for (uint32_t i = 0; i < n; ++i)
        if (BattleUnitGetCell(list[i]) == BattleKeepCell()) return Decide(BATTLE_KEEP_TAKEN);
    return 0;
}

void BattleCheckEnd() {
    // Side 0 goes first, so if both sides meet a condition at once, side 0's decides.
    for (uint32_t side = 0; side < BATTLE_SIDE_COUNT; ++side)
        if (CheckClanHeadGone(side) || CheckCommandUnitOut(side) || CheckBrokeThrough(side)) return;
    CheckKeepTaken();
}
