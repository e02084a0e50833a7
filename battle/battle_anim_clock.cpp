/*
 * Paces frames with one shared deadline, set before a frame's work and waited for after it, so
 * that drawing time counts as part of the frame.
 */
#include "battle/battle_anim_clock.h"

#include "engine/application.h"
#include "engine/host_window.h"
#include "engine/input.h"
#include "platform/platform.h"
#include "world/game_state.h"

namespace {

uint32_t gDeadline = 0;

bool LeftHeld() {
    HostWindow* host = theApplication.GetHostWindow(platform::GetMainWindow());
    return host != nullptr && host->Mouse().left != 0;
}

}  // namespace

void BattleAnimSetDeadline(uint32_t ms) {
    gDeadline = platform::GetTickCount() + (GameStateIsBattleAnimNormal() ? ms : 0);
}

void BattleAnimWaitDeadline() {
    // Runs even when no wait follows, so messages are still handled at the fast setting.
    theApplication.PumpMessage();
    // The signed difference survives the wrap of the tick count: deadline 5 at tick 0xFFFFFFFB
    // leaves 10.
    if (int32_t(gDeadline - platform::GetTickCount()) <= 0 || LeftHeld()) return;
    theApplication.PumpUntil(gDeadline, LeftHeld);
}

void BattleAnimPause(uint32_t n) {
    if (!GameStateIsBattleAnimNormal()) return;
    for (uint32_t i = 0; i < n; ++i) {
        if (LeftHeld()) return;
        WaitFrames(1);
    }
}
