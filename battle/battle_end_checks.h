// The checks that decide a battle before its time runs out, and the result
// codes they set beside the core's own.
#pragma once

#include <cstdint>

enum BattleEndCode : uint32_t {
    BATTLE_DEFENDER_CHIEF_WITHDREW = 4,
    BATTLE_ATTACKER_CHIEF_WITHDREW = 5,
    BATTLE_DEFENDER_CHIEF_LOST = 6,
    BATTLE_ATTACKER_CHIEF_LOST = 7,
    BATTLE_ATTACKER_BROKE_THROUGH = 8,
    BATTLE_DEFENDER_BROKE_THROUGH = 9,
    BATTLE_SURRENDERED = 10,
    BATTLE_KEEP_TAKEN = 11,
    BATTLE_DEFENDER_HEAD_GONE = 12,
    BATTLE_ATTACKER_HEAD_GONE = 13,
};

// Side 0, then side 1: the clan head, the command unit, the far row; then in
// a siege the keep. Stops at the first code set; nothing once decided.
void BattleCheckEnd();
// Each: 1 when it set a code; nothing once the battle is decided.
uint32_t CheckClanHeadGone(uint32_t side);
uint32_t CheckCommandUnitOut(uint32_t side);
uint32_t CheckBrokeThrough(uint32_t side);
uint32_t CheckKeepTaken();
