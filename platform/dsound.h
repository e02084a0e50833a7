// The sound-effect library the game was written against, as our own
// stand-in: sounds are whole RIFF/WAVE PCM files handed over in memory and
// played on the platform's audio output, once or looping, with volume, pan
// and rate. Contexts and handles are 32-bit values; 0 is none. Every call
// tolerates a handle or context that was never opened or is already closed.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Volume and pan in hundredths of a decibel: volume 0 is full, -10000
// silent; pan -10000 is the left side only, 10000 the right, 0 the middle.
inline constexpr int32_t DSOUND_VOLUME_SILENT = -10000;
inline constexpr int32_t DSOUND_PAN_RIGHT = 10000;

// The sound device for `window`; 0 when there is none.
int32_t DSoundInitialize(platform::WindowHandle window, int32_t flags);
// A playable sound from a whole RIFF/WAVE file of `size` bytes at `data`,
// which is copied: the caller's memory may go at once. 0 for a file that is
// not 8- or 16-bit PCM on one or two channels, or for a dead context.
int32_t DSoundOpenMem(int32_t context, const void* data, uint32_t size);
// Starts from the beginning; `loop` 1 repeats until stopped. 1 done.
int DSoundPlay(int32_t handle, int loop);
// Stops at once (`fade` is accepted and not used). 1 done.
int DSoundStop(int32_t handle, int32_t fade);
// 1 while playing; a sound played once stops being played at its end.
int DSoundIsPlaying(int32_t handle);
int DSoundSetVolume(int32_t handle, int32_t volume);
int DSoundSetPan(int32_t handle, int32_t pan);
// Sample frames per second for the next DSoundPlay (the file's own rate
// until set).
int DSoundSetFrequency(int32_t handle, uint32_t hz);
int DSoundClose(int32_t handle);
// Closes every sound of the context and the context itself.
int DSoundTerminate(int32_t context);
