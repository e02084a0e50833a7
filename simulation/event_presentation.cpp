// The presentation calls of story commands. Those whose service is not in
// yet (the message window, the toolkit dialogs, movies, the day pass) do
// the least a headless run needs.
#include "simulation/event_presentation.h"

#include "shell/place_redraw.h"
#include "shell/scene_table.h"
#include "shell/sound.h"
#include "world/game_state.h"

void EventOpenDialogue() {}
void EventOpenNarration() {}
void EventCloseMessage() {}
void EventPrintMessage(uint32_t) {}
void EventSetTextSlot(uint32_t, const char*) {}
void EventShowCommonMessage(uint32_t) {}
const char* EventMessageText(uint32_t) { return nullptr; }

uint32_t EventAskYesNo() { return 0; }
uint32_t EventRunMenu(const char* const*, uint32_t) { return 0; }

void EventPlayMusic(uint32_t track) { PlayCdTrack(track, 1); }
void EventPlaySceneMusic() { PlaySceneMusic(); }
void EventStartSceneAmbience() { PlaySceneAmbience(); }
void EventPlayEffect(uint32_t n, uint32_t loop) { PlayEffect(static_cast<int>(n), static_cast<int>(loop)); }
void EventStopEffects(uint32_t which) {
    if (which == 0) {
        StopSoundEffects();
    } else if (which == 1) {
        if (GameStateIsSoundOn()) StopAmbientEffects();
    } else {
        StopAllEffects();
    }
}

void EventWaitFrames(uint32_t) {}
void EventPlayMovie(uint32_t) {}
void EventShowPicture(uint32_t, uint32_t, uint32_t) {}
void EventBlackPause(uint32_t) {}

void EventRedrawPlace() { RedrawPlaceView(); }
void EventRedrawFacilityFrame() { RedrawFacilityFrame(); }
void EventRedrawCurrentScreen() { RedrawCurrentScreen(); }

void (*EventRunDayEnd)() = SceneDayEnd;
