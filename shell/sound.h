// The sound service: music as audio tracks of the game disc, sound effects
// and ambient loops from WAVE.DAT, cached in memory and played on at most six
// channels at a time.
//
// Sounds are named by their WAVE.DAT entry: 0-7 ambient loops, 8-47 effects
// (8 confirms, 9 cancels). Music n (0-20) is disc track n + 2; the number
// chosen is also recorded in the game state, and so in a save.
#pragma once

#include <cstdint>

inline constexpr int kWaveEntryCount = 48;
inline constexpr int kSoundChannelCount = 6;
inline constexpr int kEffectCacheSlots = 6;
inline constexpr uint32_t kMusicCount = 21;
inline constexpr const char* kDiscVolumeName = "ORVANE3";

// SoundFlags bits.
inline constexpr uint32_t SOUND_CD_STARTED = 1u << 0;      // CD audio started and the disc opened
inline constexpr uint32_t SOUND_DEVICE_STARTED = 1u << 1;  // the sound device started

// Starts both libraries: 1 when the disc was found, else 0 (no music and no
// effects). A CD-audio service that fails to start is reported.
int SoundInit();
// Reads the WAVE.DAT directory (start-up). An entry that does not lie
// within the file is left empty and never plays. A missing or short file is
// reported when effects could play.
void ReadWaveDirectory();
// Stops the music and every effect and ends both libraries.
void SoundShutdown();

// Plays entry n once or, with `loop` 1, again and again. The channel's sound
// handle, or 0 when nothing plays (effects off, n beyond the directory, a bad
// entry, or six sounds already playing).
int32_t PlayEffect(int n, int loop = 0);
// The channel groups: ambient loops 0-7, effects 8 and up, and every channel.
void StopAmbientEffects();
void StopSoundEffects();
void StopAllEffects();

// Plays music n (disc track n + 2), with `loop` 1 until stopped. The music
// that already plays goes on untouched. With the music setting off it only
// stops what plays and records n; so it does without a disc (n 0-20).
void PlayCdTrack(uint32_t n, int loop);
// Stops the music and records none (255).
void StopCdTrack();
// Stops the music and keeps the recorded number (music switched off).
void HaltCdTrack();

// The scene's music, always looped: the event's music while one is set,
// else by the scene, the place and the player's army or mission.
void PlaySceneMusic();
// The scene's ambient loop: by the scene, else by the month; an event's
// ambience only stops the effects.
void PlaySceneAmbience();

// The service's state, read by tests and the movie calls.
uint32_t GetSoundFlags();
uint32_t GetCdTrackCount();
int32_t GetCdHandle();
uint16_t GetCurrentMusic();          // 0xFFFF: none
uint8_t ChannelEffect(int channel);  // 255: free
int32_t ChannelHandle(int channel);
uint8_t CacheSlotEffect(int slot);  // 255: empty
uint32_t WaveEntrySize(int n);      // 0 for an entry that cannot play
