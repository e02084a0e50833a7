// What story commands show and play: the message window, the toolkit
// dialogs, music, sound effects, movies and screen redraws. Each call goes
// to the shell service that draws it; until that service is in, the call
// here does the least and changes no world field.
#pragma once

#include <cstdint>

// Message window, in the current section.
void EventOpenDialogue();
void EventOpenNarration();
void EventCloseMessage();
void EventPrintMessage(uint32_t n);
void EventSetTextSlot(uint32_t slot, const char* text);
void EventShowCommonMessage(uint32_t n);
// Text of message n of the current section; null when there is none.
const char* EventMessageText(uint32_t n);
// Text of message n of the common section as MESSAGE.DAT holds it, with the
// screen on or off; null when there is none.
const char* EventCommonMessageText(uint32_t n);

// Toolkit: yes/no at the pointer (0 yes, 1 no); a centred menu of `count`
// rows without a cancel row (the chosen row).
uint32_t EventAskYesNo();
uint32_t EventRunMenu(const char* const* rows, uint32_t count);

// Sound: CD music (looped), the scene's music and ambience, effects.
void EventPlayMusic(uint32_t track);
void EventPlaySceneMusic();
void EventStartSceneAmbience();
void EventPlayEffect(uint32_t n, uint32_t loop);
// 0: effects above 7; 1: the ambient channels 0-7; other: all.
void EventStopEffects(uint32_t which);

// Waits up to `frames` frames or until a key or click.
void EventWaitFrames(uint32_t frames);
// Event movie n with its fades; for the closing movies the closing picture
// follows and the game menu.
void EventPlayMovie(uint32_t n);
// Picture n at (x, y) on the screen, copy mode.
void EventShowPicture(uint32_t n, uint32_t x, uint32_t y);
// Fade out, wait up to `frames` frames or input, fade in.
void EventBlackPause(uint32_t frames);

// Repaints of the current place.
void EventRedrawPlace();
void EventRedrawFacilityFrame();
void EventRedrawCurrentScreen();

// While off, the calls above show, play and ask nothing, as in a run
// without a game window: a yes/no is yes, and a menu's rows are no text,
// so a choice leaves its story value as the caller set it. The story's
// events run on the world alone.
void SetEventScreenOff(bool off);

// One day end (the day pass's own step, SceneDayEnd); tests put their own.
extern void (*EventRunDayEnd)();
