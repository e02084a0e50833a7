/*
 * Plays decoded wave sounds through the platform audio streams, addressed by integer handles. One
 * process-wide device holds a context, which is 0 until initialisation succeeds, and a map that
 * owns the sounds. Opening a sound needs that context and only decodes the data; a stream is made
 * on the first play and kept for later plays. Volume, pan and rate live in the sound, so they can
 * be set before a stream exists. Calls given an unknown handle return 0.
 */
#include "platform/dsound.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/audio.h"
#include "platform/sound_file.h"

namespace {

constexpr uint32_t kMaxRate = 192000;

struct Sound {
    int32_t context = 0;
    platform::PcmSound pcm;  // the caller's file decoded: our own copy
    // Rate wanted for the next play; it may differ from `streamRate`, the rate the current stream
    // was opened with.
    uint32_t rate = 0;
    int32_t volume = 0;
    int32_t pan = 0;
    platform::AudioStream stream = nullptr;
    int streamRate = 0;
};

struct Device {
    int32_t context = 0;  // 0 while not started
    int32_t nextHandle = 1;
    std::map<int32_t, std::unique_ptr<Sound>> sounds;
};

Device& TheDevice() {
    static Device* device = new Device;  // lives to the end of the process
    return *device;
}

Sound* Find(int32_t handle) {
    Device& d = TheDevice();
    auto it = d.sounds.find(handle);
    return it == d.sounds.end() ? nullptr : it->second.get();
}

// Gain 0..256 of an attenuation in hundredths of a decibel (0 = none).
int GainOf(int32_t attenuation) {
    // Whole decibels only: 650 counts as 6 dB, which gives a gain of 128. Input below 0 becomes 0,
    // or full gain.
    int32_t decibels = std::clamp(attenuation, 0, 10000) / 100;
    if (decibels >= 100) return 0;
    uint64_t gain = uint64_t(256) << 16;
    for (int32_t i = 0; i < decibels; ++i) gain = gain * 58409 >> 16;  // 10^(-1/20) in 16.16
    return int((gain + (1u << 15)) >> 16);
}

void ApplyLevels(Sound* s) {
    if (!s->stream) return;
    platform::SetAudioVolume(s->stream, GainOf(-s->volume));
    // Pan attenuates the far side: right pan quiets the left channel.
    int far = 256 - GainOf(s->pan < 0 ? -s->pan : s->pan);
    // The sign picks the side and the size is the gain lost: 600 gives 256 - 128 = 128, and -600
    // gives -128.
    platform::SetAudioPan(s->stream, s->pan < 0 ? -far : far);
}

void StopSound(Sound* s) {
    if (!s->stream) return;
    platform::SetAudioLoop(s->stream, nullptr, 0);
    platform::ClearAudio(s->stream);
}

void CloseSound(Sound* s) {
    StopSound(s);
    platform::CloseAudioStream(s->stream);
    s->stream = nullptr;
}

}  // namespace

int32_t DSoundInitialize(platform::WindowHandle, int32_t) {
    Device& d = TheDevice();
    // Repeated calls share one context and are not counted, so a single DSoundTerminate ends it
    // for every caller.
    if (d.context != 0) return d.context;
    // A stream that opens shows there is an output device.
    platform::AudioStream probe = platform::OpenAudioStream(22050, 1);
    if (!probe) return 0;
    platform::CloseAudioStream(probe);
    d.context = 1;
    return d.context;
}

int32_t DSoundOpenMem(int32_t context, const void* data, uint32_t size) {
    Device& d = TheDevice();
    if (context == 0 || context != d.context) return 0;
    auto sound = std::make_unique<Sound>();
    if (!platform::DecodeWave(static_cast<const uint8_t*>(data), size, &sound->pcm)) return 0;
    sound->context = context;
    sound->rate = uint32_t(sound->pcm.rate);
    int32_t handle = d.nextHandle;
    // Wraps to 1, not 0, because 0 is what a failed open returns.
    d.nextHandle = d.nextHandle == INT32_MAX ? 1 : d.nextHandle + 1;
    d.sounds[handle] = std::move(sound);
    return handle;
}

int DSoundPlay(int32_t handle, int loop) {
    Sound* s = Find(handle);
    if (!s) return 0;
    // DSoundSetFrequency only stores the new rate, so a stream opened at the old one is replaced
    // here.
    if (s->stream && s->streamRate != int(s->rate)) CloseSound(s);
    if (!s->stream) {
        s->stream = platform::OpenAudioStream(int(s->rate), s->pcm.channels);
        s->streamRate = int(s->rate);
        if (!s->stream) return 0;
    }
    // Drops what is still queued, so playing again restarts the sound instead of adding a second
    // copy behind the first.
    StopSound(s);
    ApplyLevels(s);
    const size_t bytes = s->pcm.samples.size() * sizeof(int16_t);
    if (loop) {
        platform::SetAudioLoop(s->stream, s->pcm.samples.data(), bytes);
        return 1;
    }
    return platform::QueueAudio(s->stream, s->pcm.samples.data(), bytes) ? 1 : 0;
}

int DSoundStop(int32_t handle, int32_t) {
    Sound* s = Find(handle);
    if (!s) return 0;
    StopSound(s);
    return 1;
}

int DSoundIsPlaying(int32_t handle) {
    Sound* s = Find(handle);
    return s && s->stream && platform::QueuedAudioBytes(s->stream) > 0 ? 1 : 0;
}

int DSoundSetVolume(int32_t handle, int32_t volume) {
    Sound* s = Find(handle);
    if (!s) return 0;
    // The top of the range is 0, so a sound can be attenuated but not amplified.
    s->volume = std::clamp(volume, DSOUND_VOLUME_SILENT, 0);
    ApplyLevels(s);
    return 1;
}

int DSoundSetPan(int32_t handle, int32_t pan) {
    Sound* s = Find(handle);
    if (!s) return 0;
    s->pan = std::clamp(pan, -DSOUND_PAN_RIGHT, DSOUND_PAN_RIGHT);
    ApplyLevels(s);
    return 1;
}

int DSoundSetFrequency(int32_t handle, uint32_t hz) {
    Sound* s = Find(handle);
    // A refused rate leaves the old one in place. An accepted one is not heard until the next
    // DSoundPlay.
    if (!s || hz == 0 || hz > kMaxRate) return 0;
    s->rate = hz;
    return 1;
}

int DSoundClose(int32_t handle) {
    Device& d = TheDevice();
    auto it = d.sounds.find(handle);
    if (it == d.sounds.end()) return 0;
    CloseSound(it->second.get());
    d.sounds.erase(it);
    return 1;
}

int DSoundTerminate(int32_t context) {
    Device& d = TheDevice();
    if (context == 0 || context != d.context) return 0;
    // Streams are closed before the map frees the samples. `nextHandle` is kept, so old handles
    // don't at once name new sounds after a restart.
    for (auto& [handle, sound] : d.sounds) CloseSound(sound.get());
    d.sounds.clear();
    d.context = 0;
    return 1;
}
