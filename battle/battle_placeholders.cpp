// The battle scene, until it is built: it tells the player that battles are
// not open yet, lets the battle's first day pass with both sides held in
// battle, writes a plain outcome by strength (the side with at least twice
// the other's men wins; else undecided) and goes back to the place it came
// from.
#include "battle/battle_records.h"
#include "battle/battle_services.h"
#include "shell/placeholder_screens.h"
#include "shell/scene_table.h"
#include "world/army.h"
#include "world/game_state.h"
#include "world/holding.h"

namespace {

constexpr uint32_t kWinner = 1, kUndecided = 2, kLoser = 3;

// The attacker: an army in phase 2 on a holding in battle, or in phase 1
// against an army with bit 9; 255 when none.
uint32_t FindAttacker(int* siege) {
    for (uint32_t a = 0; a < ARMY_COUNT; ++a) {
        if (!ArmyIsActive(a) || ArmyIsChasingArmy(a)) continue;
        const uint32_t t = ArmyGetTargetHolding(a);
        if (ArmyGetPhase(a) == 2 && HoldingIdValid(t) && HoldingIsInBattle(t) && ArmyGetEngagement(a) == 0) {
            *siege = 1;
            return a;
        }
        if (ArmyGetPhase(a) == 1 && ArmyIdValid(t) && ArmyIsChasingArmy(t) && ArmyGetTargetHolding(t) == a &&
            ArmyGetEngagement(a) == 0) {
            *siege = 0;
            return a;
        }
    }
    return 255;
}

void MarkEngaged(uint32_t a, uint32_t d, int siege) {
    ArmySetEngagement(a, kUndecided);
    if (!siege) ArmySetEngagement(d, kUndecided);
}

}  // namespace

void SceneBattle() {
    const uint32_t back = GameStateGetPlace() == SCENE_TOWN ? SCENE_TOWN : SCENE_MAP;
    int siege = 0;
    const uint32_t a = FindAttacker(&siege);
    BattleSetMode(siege);
    const char* const lines[] = {siege ? "攻城战" : "野战", "合战尚未开放。"};
    DrawPlaceholderScreen(lines, 2);
    WaitPlaceholderInput();
    if (a == 255) {
        GameStateSetScene(back);
        return;
    }
    const uint32_t d = ArmyGetTargetHolding(a);
    MarkEngaged(a, d, siege);
    SceneDayEnd();
    if (GameStateGetScene() != SCENE_BATTLE) return;
    SceneDayBegin();
    if (GameStateGetScene() != SCENE_BATTLE) return;
    SceneWorldStep();
    if (GameStateGetScene() != SCENE_BATTLE) return;
    const uint32_t mine = ArmyGetTroops(a);
    const uint32_t theirs = siege ? HoldingGetSoldiers(d) : ArmyGetTroops(d);
    uint32_t result = kUndecided;
    if (mine >= 2 * theirs) result = kWinner;
    if (theirs >= 2 * mine) result = kLoser;
    ArmySetEngagement(a, result);
    if (!siege) ArmySetEngagement(d, result == kUndecided ? kUndecided : 4 - result);
    GameStateSetPlace(back);
    GameStateSetScene(back);
}

void BattleRestoreScreen() {}
