// Sound output: streams of 16-bit PCM mixed into one output device.
// Headless: streams accept data and drain at their real rate of the virtual clock.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

struct AudioStreamRecord;
using AudioStream = AudioStreamRecord*;

// A stream of signed 16-bit interleaved samples; null when no audio device.
AudioStream OpenAudioStream(int sampleRate, int channels);
void CloseAudioStream(AudioStream stream);
// Appends samples (bytes = frames × channels × 2).
bool QueueAudio(AudioStream stream, const void* samples, size_t bytes);
// Bytes still waiting to be played.
size_t QueuedAudioBytes(AudioStream stream);
void ClearAudio(AudioStream stream);
void PauseAudio(AudioStream stream, bool paused);
// 0..256 linear volume, −256..256 pan.
void SetAudioVolume(AudioStream stream, int volume);
void SetAudioPan(AudioStream stream, int pan);
// Plays `bytes` of samples again and again after what is queued, until it is
// called with null; the samples must stay valid until then or the close.
void SetAudioLoop(AudioStream stream, const void* samples, size_t bytes);

// Headless runs drain streams on the virtual clock without a device; with
// this on, streams opened afterwards play through SDL's audio device all the
// same (tests listen to the device through SDL's disk driver). Also on when
// ORVANE3_HEADLESS_AUDIO is "sdl".
void UseAudioDeviceWhenHeadless(bool on);

}  // namespace platform
