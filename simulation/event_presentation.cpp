// The presentation calls of story commands, until the message window, the
// toolkit, the sound and movie service and the day pass are in: each does
// the least a headless run needs.
#include "simulation/event_presentation.h"

#include "shell/scene_table.h"

void EventOpenDialogue() {}
void EventOpenNarration() {}
void EventCloseMessage() {}
void EventPrintMessage(uint32_t) {}
void EventSetTextSlot(uint32_t, const char*) {}
void EventShowCommonMessage(uint32_t) {}
const char* EventMessageText(uint32_t) { return nullptr; }

uint32_t EventAskYesNo() { return 0; }
uint32_t EventRunMenu(const char* const*, uint32_t) { return 0; }

void EventPlayMusic(uint32_t) {}
void EventPlaySceneMusic() {}
void EventStartSceneAmbience() {}
void EventPlayEffect(uint32_t, uint32_t) {}
void EventStopEffects(uint32_t) {}

void EventWaitFrames(uint32_t) {}
void EventPlayMovie(uint32_t) {}
void EventShowPicture(uint32_t, uint32_t, uint32_t) {}
void EventBlackPause(uint32_t) {}

void EventRedrawPlace() {}
void EventRedrawFacilityFrame() {}
void EventRedrawCurrentScreen() {}

void (*EventRunDayEnd)() = SceneDayEnd;
