/*
 * Collects up to ten unit moves in one shared list and passes them to the presenter in a single
 * call, so they play together. Playing does not empty the list here; call BattleMoveListClear
 * before gathering the next group, or the old moves play again.
 */
#include "battle/battle_moves.h"

namespace {

struct MoveList {
    BattleMove entries[BATTLE_MOVE_LIST_SIZE];
    uint32_t count = 0;
};
MoveList gMoves;

}  // namespace

void BattleMoveListClear() { gMoves = MoveList{}; }

void BattleMoveListAdd(uint32_t unit, BattleCell from, BattleCell to) {
    if (gMoves.count >= BATTLE_MOVE_LIST_SIZE) return;
    gMoves.entries[gMoves.count++] = BattleMove{unit, from, to};
}

uint32_t BattleMoveListCount() { return gMoves.count; }

BattleMove BattleMoveListAt(uint32_t i) { return i < gMoves.count ? gMoves.entries[i] : BattleMove{}; }

void BattleAnimGroupMove(uint32_t frames) {
    if (gMoves.count == 0) return;
    BattleGetPresenter().AnimGroupMove(gMoves.entries, gMoves.count, frames);
}

void BattleShowUnitSprites(uint32_t unit, uint32_t showUnit, uint32_t showBanner) {
    if (!BattleUnitValid(unit)) return;
    BattleGetPresenter().ShowUnitSprites(unit, showUnit, showBanner);
}
