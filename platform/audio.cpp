/*
 * Plays streams of 16-bit PCM in one of two ways, chosen when a stream is opened. With a device,
 * an SDL audio stream converts the samples to 44100 Hz stereo, and one process-wide mixer sums the
 * open streams on SDL's audio callback thread. Without a device, only byte counts are kept, and
 * the clock decides how much of them has played. A null `sdl` pointer marks the second kind, and
 * the public functions branch on it. What the callback reads is changed under the device lock,
 * except volume and pan, which are atomic.
 */
#include "platform/audio.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core.h"

namespace platform {

struct AudioStreamRecord {
    int rate = 0;
    int channels = 0;
    std::atomic<int> volume = 256;  // read by the mixing thread
    std::atomic<int> pan = 0;
    // Not atomic: for a stream with a device it is written under the device lock, because Mix
    // reads it on the callback thread.
    bool paused = false;
    const uint8_t* loop = nullptr;  // repeated after the queue runs dry
    size_t loopBytes = 0;
    // Real backend.
    SDL_AudioStream* sdl = nullptr;
    // Headless backend: bytes waiting, drained at the stream's rate of the virtual clock.
    size_t queued = 0;
    uint32_t drainedUntil = 0;
    uint64_t partialFrames = 0;  // rate × ms not yet a whole frame, in thousandths
};

namespace {

constexpr int kDeviceRate = 44100;
constexpr int kDeviceChannels = 2;
constexpr int kDeviceFrameBytes = kDeviceChannels * 2;

class Mixer {
public:
    bool Open() {
        if (device_) return true;
        // A failure is remembered, so later opens return at once without another try or another
        // message.
        if (failed_) return false;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Fail();
        SDL_AudioSpec want{};
        want.freq = kDeviceRate;
        want.format = AUDIO_S16SYS;
        want.channels = kDeviceChannels;
        want.samples = 1024;
        want.callback = &Mixer::Callback;
        want.userdata = this;
        // No obtained spec is asked for, so SDL converts if the hardware differs, and Mix can rely
        // on the format wanted here.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (!device_) {
            bool failed = Fail();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);  // its device watch would wake the process ten times a second
            return failed;
        }
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    void Add(AudioStreamRecord* s) {
        SDL_LockAudioDevice(device_);
        streams_.push_back(s);
        SDL_UnlockAudioDevice(device_);
    }

    void Remove(AudioStreamRecord* s) {
        SDL_LockAudioDevice(device_);
        std::erase(streams_, s);
        SDL_UnlockAudioDevice(device_);
    }

    // Runs `f` while the callback cannot.
    template <typename F>
    auto Locked(F f) {
        // The result is stored so that the unlock comes before the return. `f` must therefore
        // return a value, which is why ClearAudio's lambda returns 0.
        SDL_LockAudioDevice(device_);
        auto result = f();
        SDL_UnlockAudioDevice(device_);
        return result;
    }

private:
    bool Fail() {
        std::fprintf(stderr, "Orvane3: no sound device: %s\n", SDL_GetError());
        failed_ = true;
        return false;
    }

    static void Callback(void* userdata, Uint8* out, int length) {
        static_cast<Mixer*>(userdata)->Mix(reinterpret_cast<int16_t*>(out), size_t(length) / 2);
    }

    void Mix(int16_t* out, size_t samples) {
        mix_.assign(samples, 0);
        chunk_.resize(samples);
        for (AudioStreamRecord* s : streams_) {
            if (s->paused) continue;
            // A looping stream is topped up until it can fill this buffer, so a loop shorter than
            // one callback is put in several times. If a put fails, what is there is still played.
            while (s->loopBytes && SDL_AudioStreamAvailable(s->sdl) < int(samples * 2))
                if (SDL_AudioStreamPut(s->sdl, s->loop, int(s->loopBytes)) != 0) break;
            int got = SDL_AudioStreamGet(s->sdl, chunk_.data(), int(samples * 2));
            if (got <= 0) continue;
            int volume = s->volume, pan = s->pan;
            // Pan lowers one side and leaves the other alone: volume 128 with pan 128 gives left
            // 128 × 128 / 256 = 64 and right 128.
            int left = volume * (pan > 0 ? 256 - pan : 256) / 256;
            int right = volume * (pan < 0 ? 256 + pan : 256) / 256;
            for (size_t i = 0; i < size_t(got) / 2; ++i) mix_[i] += chunk_[i] * (i % 2 ? right : left) / 256;
        }
        // Sums are kept in int and cut to range once here, so loud streams saturate instead of
        // wrapping around.
        for (size_t i = 0; i < samples; ++i) out[i] = int16_t(std::clamp(mix_[i], -32768, 32767));
    }

    SDL_AudioDeviceID device_ = 0;
    bool failed_ = false;
    std::vector<AudioStreamRecord*> streams_;
    std::vector<int> mix_;
    std::vector<int16_t> chunk_;
};

Mixer& TheMixer() {
    static Mixer* mixer = new Mixer;  // the device stays open to the end of the process
    return *mixer;
}

bool deviceWhenHeadless = false;

bool Headless() {
    if (!detail::HeadlessSelected() || deviceWhenHeadless) return false;
    const char* audio = std::getenv("ORVANE3_HEADLESS_AUDIO");
    return audio == nullptr || std::strcmp(audio, "sdl") != 0;
}

size_t FrameBytes(const AudioStreamRecord* s) { return size_t(s->channels) * 2; }

// Headless: lets the virtual time since the last look play out.
void Drain(AudioStreamRecord* s) {
    uint32_t now = GetTickCount();
    // Unsigned subtraction gives the right span even when the tick count has wrapped.
    uint32_t elapsed = now - s->drainedUntil;
    s->drainedUntil = now;
    if (s->paused || s->queued == 0) {
        s->partialFrames = 0;
        return;
    }
    // At 22050 Hz, 10 ms give 220500 thousandths: 220 frames play and 500 are carried over.
    // Without the carry, frequent calls would lose playing time.
    uint64_t thousandths = s->partialFrames + uint64_t(elapsed) * uint64_t(s->rate);
    uint64_t frames = thousandths / 1000;
    s->partialFrames = thousandths % 1000;
    uint64_t played = frames * FrameBytes(s);
    if (s->loopBytes && played >= s->queued) {
        // What played beyond the queue is taken round the loop. With 100 bytes queued, a 400-byte
        // loop and 600 played, 500 % 400 = 100 bytes of the loop are gone and 300 remain. The
        // result is at least 1, so a loop does not look finished.
        s->queued = s->loopBytes - size_t((played - s->queued) % s->loopBytes);
        return;
    }
    s->queued -= size_t(std::min<uint64_t>(s->queued, played));
}

}  // namespace

AudioStream OpenAudioStream(int sampleRate, int channels) {
    if (sampleRate <= 0 || channels < 1 || channels > 2) return nullptr;
    auto* s = new AudioStreamRecord;
    s->rate = sampleRate;
    s->channels = channels;
    s->drainedUntil = GetTickCount();
    if (Headless()) return s;
    if (!TheMixer().Open()) {
        delete s;
        return nullptr;
    }
    s->sdl = SDL_NewAudioStream(AUDIO_S16SYS, Uint8(channels), sampleRate, AUDIO_S16SYS, kDeviceChannels, kDeviceRate);
    if (!s->sdl) {
        delete s;
        return nullptr;
    }
    TheMixer().Add(s);
    return s;
}

void CloseAudioStream(AudioStream stream) {
    if (!stream) return;
    if (stream->sdl) {
        // Out of the mixer first, so that the callback cannot reach the stream when it is freed.
        TheMixer().Remove(stream);
        SDL_FreeAudioStream(stream->sdl);
    }
    delete stream;
}

bool QueueAudio(AudioStream stream, const void* samples, size_t bytes) {
    if (!stream || (!samples && bytes)) return false;
    // A trailing part of a frame is dropped, as it would shift the channels of what follows.
    bytes -= bytes % FrameBytes(stream);
    if (!stream->sdl) {
        // Time that passed before these bytes came must not be charged to them.
        Drain(stream);
        stream->queued += bytes;
        return true;
    }
    return TheMixer().Locked([&] { return SDL_AudioStreamPut(stream->sdl, samples, int(bytes)) == 0; });
}

size_t QueuedAudioBytes(AudioStream stream) {
    if (!stream) return 0;
    if (!stream->sdl) {
        Drain(stream);
        return stream->queued;
    }
    int available = TheMixer().Locked([&] { return SDL_AudioStreamAvailable(stream->sdl); });
    // SDL counts converted output, so it is scaled back. 17640 bytes are 4410 device frames, which
    // for a mono 22050 Hz stream are 2205 frames or 4410 bytes.
    uint64_t frames = uint64_t(available / kDeviceFrameBytes) * uint64_t(stream->rate) / kDeviceRate;
    return size_t(frames) * FrameBytes(stream);
}

void ClearAudio(AudioStream stream) {
    if (!stream) return;
    if (!stream->sdl) {
        stream->queued = 0;
        stream->partialFrames = 0;
        return;
    }
    TheMixer().Locked([&] {
        SDL_AudioStreamClear(stream->sdl);
        return 0;
    });
}

void PauseAudio(AudioStream stream, bool paused) {
    if (!stream) return;
    // Settles the time up to now under the old pause state before that changes.
    if (!stream->sdl) Drain(stream);
    if (stream->sdl) {
        TheMixer().Locked([&] { return stream->paused = paused; });
    } else {
        stream->paused = paused;
    }
}

void SetAudioVolume(AudioStream stream, int volume) {
    if (stream) stream->volume = std::clamp(volume, 0, 256);
}

void SetAudioPan(AudioStream stream, int pan) {
    if (stream) stream->pan = std::clamp(pan, -256, 256);
}

void SetAudioLoop(AudioStream stream, const void* samples, size_t bytes) {
    if (!stream) return;
    bytes -= bytes % FrameBytes(stream);
    if (!samples) bytes = 0;
    if (!stream->sdl) {
        Drain(stream);
        stream->loop = static_cast<const uint8_t*>(samples);
        stream->loopBytes = bytes;
        if (bytes && stream->queued == 0) stream->queued = bytes;
        return;
    }
    TheMixer().Locked([&] {
        stream->loop = static_cast<const uint8_t*>(samples);
        stream->loopBytes = bytes;
        return bytes && SDL_AudioStreamAvailable(stream->sdl) == 0 &&
               SDL_AudioStreamPut(stream->sdl, samples, int(bytes)) == 0;
    });
}

void UseAudioDeviceWhenHeadless(bool on) { deviceWhenHeadless = on; }

}  // namespace platform
