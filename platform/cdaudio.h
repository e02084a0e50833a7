// The CD-audio library the game was written against, as our own stand-in.
//
// A disc is a folder of the current directory named by its volume name (any
// case), e.g. ORVANE3/, holding the disc's audio tracks as files named
// "track" and two digits, ending in ".wav" (RIFF/WAVE PCM) or ".ogg" (Ogg
// Vorbis), any case: track02.wav, TRACK03.OGG, track04.cdda.wav. Track 1 is
// the disc's data track and never plays; the disc reports as many tracks as
// the highest track number found (at least 1). No folder means no disc.
// Every call tolerates a handle that was never opened or is already closed.
#pragma once

#include <cstdint>

// 1: the service is ready.
int CDAudioInitialize();
// A handle for the disc of that volume name; negative when there is none.
int32_t CDAudioOpen(const char* volume);
uint32_t CDAudioGetNumTracks(int32_t handle);
// 1 while the disc's folder is there.
int CDAudioIsInserted(int32_t handle);
// 1 while a track plays (a looping track plays until stopped).
int CDAudioIsPlaying(int32_t handle);
// Plays track `track` (2 and up) once or, with `loop` 1, again and again,
// stopping what played before. 1 done; 0 for the data track, a missing or
// unreadable track file, or a bad handle.
int CDAudioPlayTrack(int32_t handle, uint32_t track, int loop);
int CDAudioStop(int32_t handle, int32_t flags);
// Stops and releases the disc.
int CDAudioClose(int32_t handle);
void CDAudioTerminate();
// The disc's drive: '.', the current directory, where the movie files lie.
char CDAudioGetDriveLetter(int32_t handle);
