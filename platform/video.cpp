// AVI playback on FFmpeg: demuxing and decoding as playback goes, paced by
// the tick count through a timer of the video's own child window. FFmpeg is
// loaded by name on a thread of its own once the driver opens, while the
// program goes on starting, and the first movie waits for it; without it
// every open gives VIDEO_ERROR_CANNOT_LOAD_DRIVER, and so does the driver
// open after that.
#include "platform/video.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libavutil/version.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <dlfcn.h>
#include <pthread.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/audio.h"

// The FFmpeg calls used here, by library.
#define ORVANE_FFMPEG_CALLS(X)                \
    X(avutil, av_frame_unref)                 \
    X(avutil, av_rescale_q)                   \
    X(avutil, av_rescale)                     \
    X(avutil, av_channel_layout_default)      \
    X(avutil, av_frame_free)                  \
    X(avutil, av_frame_alloc)                 \
    X(avutil, av_log_set_level)               \
    X(avcodec, avcodec_receive_frame)         \
    X(avcodec, avcodec_send_packet)           \
    X(avcodec, av_packet_unref)               \
    X(avcodec, avcodec_find_decoder)          \
    X(avcodec, avcodec_alloc_context3)        \
    X(avcodec, avcodec_parameters_to_context) \
    X(avcodec, avcodec_open2)                 \
    X(avcodec, avcodec_free_context)          \
    X(avcodec, av_packet_free)                \
    X(avcodec, av_packet_alloc)               \
    X(avformat, av_read_frame)                \
    X(avformat, avformat_close_input)         \
    X(avformat, av_find_input_format)         \
    X(avformat, avformat_open_input)          \
    X(avformat, avformat_find_stream_info)    \
    X(avformat, av_find_best_stream)          \
    X(swscale, sws_getCachedContext)          \
    X(swscale, sws_scale)                     \
    X(swscale, sws_freeContext)               \
    X(swresample, swr_get_out_samples)        \
    X(swresample, swr_convert)                \
    X(swresample, swr_alloc_set_opts2)        \
    X(swresample, swr_init)                   \
    X(swresample, swr_free)

namespace platform {

namespace {

constexpr const char* kVideoWindowClass = "VideoWindow";
constexpr uintptr_t kFrameTimerId = 1;
constexpr uint32_t kFrameTimerPeriod = 10;  // the shortest wait between two ticks
// Caps the wait, so a far-off frame is still looked at ten times a second.
constexpr int64_t kLongestFrameWait = 100;
constexpr int64_t kSoundFeedPeriod = 40;  // while sound is queued, it is looked at this often
constexpr uint32_t kDriverId = 1;

// FFmpeg is loaded when the driver opens, not with the program: its libraries
// and theirs are many, and binding them takes tens of milliseconds, which the
// loading thread spends while the program draws its first screens.
struct Ffmpeg {
// The pointer types come from FFmpeg's own declarations, so a call through ff is checked by the
// compiler like a direct one.
#define ORVANE_FFMPEG_MEMBER(lib, name) decltype(&::name) name = nullptr;
    ORVANE_FFMPEG_CALLS(ORVANE_FFMPEG_MEMBER)
#undef ORVANE_FFMPEG_MEMBER
};

// Set once by the load; read after it (through ffmpegLoad), or as a hint.
const Ffmpeg* ff = nullptr;
// Atomic because the loading thread may set it while OpenVideoDriver reads it without waiting for
// the load.
std::atomic<bool> ffmpegFailed = false;
std::once_flag ffmpegLoad;

// The major version is that of the headers compiled against, since structures such as AVFrame are
// read directly here and their layout may differ in another major version.
#define ORVANE_SONAME(lib, major) "lib" lib ".so." AV_STRINGIFY(major)

// Loads the libraries (each with what it needs) and finds every call; sets
// `ff`, or `ffmpegFailed` when one is missing.
void LoadLibraries() {
    struct Library {
        const char* name;
        const char* soname;
        void* handle;
    } libraries[] = {
        {"avutil", ORVANE_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR), nullptr},
        {"swresample", ORVANE_SONAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR), nullptr},
        {"swscale", ORVANE_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR), nullptr},
        {"avcodec", ORVANE_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR), nullptr},
        {"avformat", ORVANE_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR), nullptr},
    };
    // avutil comes first because the others build on it. RTLD_NOW resolves the symbols here, so
    // the cost falls on the loading thread and an unresolved one shows up now instead of in the
    // middle of a movie.
    for (Library& l : libraries) {
        l.handle = dlopen(l.soname, RTLD_NOW | RTLD_LOCAL);
        if (!l.handle) {
            ffmpegFailed = true;
            return;
        }
    }
    // A library name that is not in the table gives null, which counts as a missing call just like
    // a failed dlsym.
    auto find = [&](const char* lib, const char* name) -> void* {
        for (const Library& l : libraries)
            if (std::strcmp(l.name, lib) == 0) return dlsym(l.handle, name);
        return nullptr;
    };
    // Static because ff points at it for the rest of the run. ff is set last, so a table that is
    // only partly filled is never reachable through it.
    static Ffmpeg loaded;
    bool complete = true;
#define ORVANE_FFMPEG_FIND(lib, name)                                     \
    loaded.name = reinterpret_cast<decltype(&::name)>(find(#lib, #name)); \
    complete = complete && loaded.name != nullptr;
    ORVANE_FFMPEG_CALLS(ORVANE_FFMPEG_FIND)
#undef ORVANE_FFMPEG_FIND
    if (!complete || !loaded.av_find_input_format("avi")) {
        ffmpegFailed = true;  // the handles stay: unloading FFmpeg is not worth its risks
        return;
    }
    loaded.av_log_set_level(AV_LOG_QUIET);
    ff = &loaded;
}

// FFmpeg, loaded by this call or by the loading thread (waited for); false when it is missing.
bool LoadFfmpeg() {
    // A second caller blocks here until the first load has finished, and call_once makes its
    // writes visible, which is why ff itself can be a plain pointer.
    std::call_once(ffmpegLoad, LoadLibraries);
    return ff != nullptr;
}

// Starts loading FFmpeg on a thread of its own, once; where no thread can be
// made, the first movie loads it.
void StartLoadingFfmpeg() {
    // Opening the driver again after a close must not start another thread.
    static bool started = false;
    if (started) return;
    started = true;
    pthread_t loader;
    if (pthread_create(
            &loader, nullptr,
            [](void*) -> void* {
                LoadFfmpeg();
                return nullptr;
            },
            nullptr) == 0)
        pthread_detach(loader);
}

bool driverOpen = false;
// Movies are numbered from 2, so an id in a notification cannot be mistaken for the driver's own
// 1.
uint32_t nextVideoId = kDriverId + 1;

// One picture waiting for its time. dueMs counts milliseconds from the start of playback; the
// pixels are 4 bytes each, row after row without padding, in the movie's own size.
struct DecodedFrame {
    int64_t dueMs = 0;
    std::vector<uint32_t> pixels;
};

}  // namespace

// Everything that belongs to one open movie. The FFmpeg objects and the audio stream are released
// by Free, the child window by CloseVideo; the parent and notify windows are only referred to.
// Decoded pictures wait in frames, and the one last due moves to shown, where it stays for
// repainting.
struct VideoRecord {
    uint32_t id = 0;
    WindowHandle parent = nullptr;
    WindowHandle window = nullptr;
    WindowHandle notify = nullptr;

    AVFormatContext* format = nullptr;
    AVCodecContext* videoDecoder = nullptr;
    AVCodecContext* audioDecoder = nullptr;
    int videoStream = -1;
    int audioStream = -1;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;

    int width = 0;
    int height = 0;
    int placedWidth = 0;
    int placedHeight = 0;
    // Stays at 40, or 25 frames a second, when the file gives no usable average rate.
    int64_t frameMs = 40;  // length of one frame
    int64_t endMs = 0;     // where the last decoded frame ends
    int64_t framesDecoded = 0;

    AudioStream audio = nullptr;
    int audioRate = 0;
    int audioChannels = 0;

    std::deque<DecodedFrame> frames;
    std::vector<uint32_t> shown;
    bool playing = false;
    bool inputDone = false;
    bool notified = false;
    uint32_t startTick = 0;
    int framesShown = 0;
};

namespace {

std::vector<VideoRecord*>& LiveVideos() {
    static std::vector<VideoRecord*> videos;
    return videos;
}

// The window procedure gets only a handle, so the movie is looked up in the list. Null means that
// the movie has left the list or the window is not yet recorded; the message then takes the
// default path.
VideoRecord* VideoOfWindow(WindowHandle window) {
    for (VideoRecord* v : LiveVideos())
        if (v->window == window) return v;
    return nullptr;
}

void Present(VideoRecord* v) {
    // Nothing is drawn before the first frame has come due, as shown is still empty then.
    if (!v->window || v->shown.empty()) return;
    PresentRgb(v->window, v->shown.data(), v->width * 4, v->width, v->height, 0, 0, v->placedWidth, v->placedHeight);
}

void ConvertVideoFrame(VideoRecord* v) {
    AVFrame* f = v->frame;
    // The cached context is reused while the input stays the same and replaced when the frame size
    // or pixel format changes midway. The output keeps the size found at opening, so the buffers
    // below always fit.
    v->scaler = ff->sws_getCachedContext(v->scaler, f->width, f->height, AVPixelFormat(f->format), v->width, v->height,
                                         AV_PIX_FMT_BGR0, SWS_POINT, nullptr, nullptr, nullptr);
    if (!v->scaler) return;
    DecodedFrame out;
    out.pixels.assign(size_t(v->width) * size_t(v->height), 0);
    uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(out.pixels.data()), nullptr, nullptr, nullptr};
    int strides[4] = {v->width * 4, 0, 0, 0};
    ff->sws_scale(v->scaler, f->data, f->linesize, 0, f->height, planes, strides);
    int64_t pts = f->best_effort_timestamp;
    const AVRational base = v->format->streams[v->videoStream]->time_base;
    // Timestamps are turned from the stream's time base into milliseconds: 50 at a base of 1/25
    // gives 2000. A frame without one is placed by its number, so after 50 decoded frames of 40 ms
    // it is also due at 2000.
    out.dueMs =
        pts == AV_NOPTS_VALUE ? v->framesDecoded * v->frameMs : ff->av_rescale_q(pts, base, AVRational{1, 1000});
    ++v->framesDecoded;
    v->endMs = std::max(v->endMs, out.dueMs + v->frameMs);
    v->frames.push_back(std::move(out));
}

void ConvertAudioFrame(VideoRecord* v) {
    if (!v->audio || !v->resampler) return;
    AVFrame* f = v->frame;
    // An upper bound in samples per channel, which includes what the resampler still holds from
    // earlier frames; the buffer is sized by it and only the part really written is queued.
    const int capacity = ff->swr_get_out_samples(v->resampler, f->nb_samples);
    if (capacity <= 0) return;
    std::vector<int16_t> samples(size_t(capacity) * size_t(v->audioChannels));
    uint8_t* out[1] = {reinterpret_cast<uint8_t*>(samples.data())};
    const int got =
        ff->swr_convert(v->resampler, out, capacity, const_cast<const uint8_t**>(f->extended_data), f->nb_samples);
    // The count is per channel: 1024 samples in stereo are 1024 × 2 × 2 = 4096 bytes.
    if (got > 0) QueueAudio(v->audio, samples.data(), size_t(got) * size_t(v->audioChannels) * 2);
}

void Drain(VideoRecord* v, AVCodecContext* decoder, bool video) {
    // A packet may give no frame or several, so frames are taken until the decoder has none ready.
    // Video and sound share the one frame object, which is released before the next use.
    while (ff->avcodec_receive_frame(decoder, v->frame) == 0) {
        if (video)
            ConvertVideoFrame(v);
        else
            ConvertAudioFrame(v);
        ff->av_frame_unref(v->frame);
    }
}

// Reads and decodes one packet; at the end of the file flushes the decoders.
void ReadPacket(VideoRecord* v) {
    // A read error is treated like the end of the file. The null packet tells a decoder that no
    // more input comes, so it hands out the frames it was holding back; without it the last
    // pictures could be lost.
    if (ff->av_read_frame(v->format, v->packet) < 0) {
        for (AVCodecContext* decoder : {v->videoDecoder, v->audioDecoder}) {
            if (!decoder) continue;
            ff->avcodec_send_packet(decoder, nullptr);
            Drain(v, decoder, decoder == v->videoDecoder);
        }
        v->inputDone = true;
        return;
    }
    // Packets of other streams, or of a sound track without a decoder, get null here and are only
    // released.
    AVCodecContext* decoder = v->packet->stream_index == v->videoStream   ? v->videoDecoder
                              : v->packet->stream_index == v->audioStream ? v->audioDecoder
                                                                          : nullptr;
    if (decoder && ff->avcodec_send_packet(decoder, v->packet) == 0) Drain(v, decoder, decoder == v->videoDecoder);
    ff->av_packet_unref(v->packet);
}

// One step of playback: takes the frames that are due, decodes until a later one is waiting,
// presents the newest, then either reports the end or sets the timer for the next step. Called by
// the timer and once directly by PlayVideo.
void Tick(VideoRecord* v) {
    if (!v->playing) return;
    // Unsigned subtraction holds across the wrap of the tick count: a start at 0xFFFFFFF0 and a
    // tick of 0x10 give 32.
    const int64_t elapsed = int64_t(uint32_t(GetTickCount() - v->startTick));
    bool show = false;
    for (;;) {
        // Late frames are passed over. With frames due at 0, 40 and 80 and 90 ms elapsed, only the
        // one due at 80 is presented, and framesShown grows by one.
        while (!v->frames.empty() && v->frames.front().dueMs <= elapsed) {
            v->shown = std::move(v->frames.front().pixels);
            v->frames.pop_front();
            show = true;
        }
        // A frame left in the queue lies in the future, so decoding stops there. Sound packets met
        // on the way are queued as well, which is how the audio stream is fed.
        if (!v->frames.empty() || v->inputDone) break;
        ReadPacket(v);
    }
    if (show) {
        ++v->framesShown;
        Present(v);
    }
    const bool soundDone = !v->audio || QueuedAudioBytes(v->audio) == 0;
    // The end needs all of it: input read, no frame waiting, the last frame shown for its full
    // length, and the sound played out. Clearing playing makes a timer message still under way
    // harmless.
    if (v->inputDone && v->frames.empty() && elapsed >= v->endMs && soundDone && !v->notified) {
        v->notified = true;
        v->playing = false;
        if (v->window) KillTimer(v->window, kFrameTimerId);
        PostMessage(v->notify, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, intptr_t(v->id));
        return;
    }
    // The next tick when the next frame falls due (or the movie ends), and no later than the sound needs.
    const int64_t next = v->frames.empty() ? v->endMs : v->frames.front().dueMs;
    // With the next frame due at 120 and 90 ms elapsed the wait is 30. Once the picture is over
    // and only sound remains, the difference is zero or negative and the wait becomes the
    // shortest, 10.
    const int64_t wait = std::clamp<int64_t>(next - elapsed, kFrameTimerPeriod, kLongestFrameWait);
    if (v->window)
        SetTimer(v->window, kFrameTimerId, uint32_t(soundDone ? wait : std::min<int64_t>(wait, kSoundFeedPeriod)));
}

intptr_t VideoWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    VideoRecord* v = VideoOfWindow(window);
    if (v && message == WM_TIMER) {
        Tick(v);
        return 0;
    }
    if (v && message == WM_PAINT) {
        Present(v);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// Gives an opened decoder that the caller must free, or null when the codec is unknown or does not
// open; a half-made context is freed here.
AVCodecContext* OpenDecoder(AVFormatContext* format, int stream) {
    const AVCodecParameters* parameters = format->streams[stream]->codecpar;
    const AVCodec* codec = ff->avcodec_find_decoder(parameters->codec_id);
    if (!codec) return nullptr;
    AVCodecContext* decoder = ff->avcodec_alloc_context3(codec);
    if (!decoder) return nullptr;
    if (ff->avcodec_parameters_to_context(decoder, parameters) < 0 || ff->avcodec_open2(decoder, codec, nullptr) < 0) {
        ff->avcodec_free_context(&decoder);
        return nullptr;
    }
    return decoder;
}

// Sets up the way from decoded sound to the audio stream. A failure leaves v->audio null, and the
// movie then plays silently and ends by its pictures alone.
void OpenSound(VideoRecord* v) {
    AVCodecContext* d = v->audioDecoder;
    v->audioRate = d->sample_rate;
    // More than two channels are mixed down by the resampler: a track of six comes out as stereo.
    // The rate is kept.
    v->audioChannels = std::clamp(d->ch_layout.nb_channels, 1, 2);
    if (v->audioRate <= 0) return;
    AVChannelLayout outLayout;
    ff->av_channel_layout_default(&outLayout, v->audioChannels);
    if (ff->swr_alloc_set_opts2(&v->resampler, &outLayout, AV_SAMPLE_FMT_S16, v->audioRate, &d->ch_layout,
                                d->sample_fmt, d->sample_rate, 0, nullptr) < 0 ||
        ff->swr_init(v->resampler) < 0) {
        ff->swr_free(&v->resampler);
        return;
    }
    v->audio = OpenAudioStream(v->audioRate, v->audioChannels);
    // Held until PlayVideo releases it, so that the sound starts together with the tick count.
    if (v->audio) PauseAudio(v->audio, true);
}

// Also takes a record that OpenVideo has only half filled, since these FFmpeg calls accept objects
// that were never made. It goes through ff, so FFmpeg must have been loaded; the child window is
// not touched here.
void Free(VideoRecord* v) {
    if (v->audio) CloseAudioStream(v->audio);
    ff->swr_free(&v->resampler);
    ff->sws_freeContext(v->scaler);
    ff->avcodec_free_context(&v->videoDecoder);
    ff->avcodec_free_context(&v->audioDecoder);
    ff->av_packet_free(&v->packet);
    ff->av_frame_free(&v->frame);
    ff->avformat_close_input(&v->format);
    delete v;
}

}  // namespace

uint32_t OpenVideoDriver(uint32_t* id) {
    if (driverOpen) return VIDEO_ERROR_DEVICE_OPEN;
    if (ffmpegFailed) return VIDEO_ERROR_CANNOT_LOAD_DRIVER;  // tried with a movie before, and missing
    driverOpen = true;
    // Does not wait for the load, so success here does not yet mean that FFmpeg was found;
    // OpenVideo waits and reports it.
    StartLoadingFfmpeg();
    if (id) *id = kDriverId;
    return 0;
}

uint32_t CloseVideoDriver(uint32_t id) {
    if (!driverOpen || id != kDriverId) return VIDEO_ERROR_INVALID_DEVICE_ID;
    driverOpen = false;
    return 0;
}

uint32_t GetVideoDriverId() { return driverOpen ? kDriverId : 0; }

bool VideoErrorText(uint32_t code, char* buffer, size_t size) {
    const char* text = nullptr;
    switch (code) {
    case VIDEO_ERROR_INVALID_DEVICE_ID:
        text = "The video device id is not valid.";
        break;
    case VIDEO_ERROR_DEVICE_OPEN:
        text = "The video device is already open.";
        break;
    case VIDEO_ERROR_CANNOT_LOAD_DRIVER:
        text = "The video driver could not be loaded.";
        break;
    case VIDEO_ERROR_FILE_NOT_FOUND:
        text = "The movie file was not found.";
        break;
    case VIDEO_ERROR_INVALID_FILE:
        text = "The movie file cannot be played.";
        break;
    default:
        break;
    }
    // Emptied before the code is judged, so an unknown code leaves an empty string; with a size of
    // 0 the buffer is not touched.
    if (size) buffer[0] = 0;
    if (!text || !size) return false;
    std::strncpy(buffer, text, size - 1);
    // strncpy writes no zero when the text fills the space: a size of 5 keeps four characters and
    // needs this one.
    buffer[size - 1] = 0;
    return true;
}

uint32_t OpenVideo(const char* path, WindowHandle parent, Video* out) {
    *out = nullptr;
    struct stat info {};
    // Checked before FFmpeg, so a missing file gets its own code and does not wait for the load.
    if (!path || stat(path, &info) != 0) return VIDEO_ERROR_FILE_NOT_FOUND;
    if (!LoadFfmpeg()) return VIDEO_ERROR_CANNOT_LOAD_DRIVER;
    auto* v = new VideoRecord;
    v->parent = parent;
    v->packet = ff->av_packet_alloc();
    v->frame = ff->av_frame_alloc();
    if (!v->packet || !v->frame || ff->avformat_open_input(&v->format, path, nullptr, nullptr) < 0 ||
        ff->avformat_find_stream_info(v->format, nullptr) < 0) {
        Free(v);
        return VIDEO_ERROR_INVALID_FILE;
    }
    v->videoStream = ff->av_find_best_stream(v->format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    // The size must be positive because the pixel buffers and strides are computed from it.
    if (v->videoStream < 0 || !(v->videoDecoder = OpenDecoder(v->format, v->videoStream)) ||
        v->videoDecoder->width <= 0 || v->videoDecoder->height <= 0) {
        Free(v);
        return VIDEO_ERROR_INVALID_FILE;
    }
    v->width = v->videoDecoder->width;
    v->height = v->videoDecoder->height;
    const AVRational rate = v->format->streams[v->videoStream]->avg_frame_rate;
    // 30000/1001 frames a second gives 1000 × 1001 / 30000, rounded to 33 ms. The lower bound of 1
    // keeps very high rates from giving frames of no length.
    if (rate.num > 0 && rate.den > 0) v->frameMs = std::max<int64_t>(1, ff->av_rescale(1000, rate.den, rate.num));
    v->audioStream = ff->av_find_best_stream(v->format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (v->audioStream >= 0 && (v->audioDecoder = OpenDecoder(v->format, v->audioStream))) OpenSound(v);
    v->id = nextVideoId++;
    LiveVideos().push_back(v);
    *out = v;
    return 0;
}

void CloseVideo(Video v) {
    if (!v) return;
    // Taken off the list first, so messages sent while the window is destroyed no longer find a
    // record that is about to be freed.
    std::erase(LiveVideos(), v);
    if (v->playing && !v->notified && v->notify)
        PostMessage(v->notify, MM_MCINOTIFY, MCI_NOTIFY_ABORTED, intptr_t(v->id));
    // The window may already be gone, for instance together with its parent.
    if (v->window && IsWindow(v->window)) {
        KillTimer(v->window, kFrameTimerId);
        DestroyWindow(v->window);
    }
    Free(v);
}

uint32_t GetVideoId(Video v) { return v ? v->id : 0; }

void GetVideoSize(Video v, int* width, int* height) {
    if (width) *width = v ? v->width : 0;
    if (height) *height = v ? v->height : 0;
}

// The first call creates the child window, later ones move it. The size is noted before either,
// because a repaint scales the picture to it.
void PlaceVideo(Video v, int x, int y, int width, int height) {
    if (!v) return;
    v->placedWidth = width;
    v->placedHeight = height;
    if (v->window && IsWindow(v->window)) {
        SetWindowPlacement(v->window, x, y, width, height);
        return;
    }
    RegisterWindowClass(kVideoWindowClass, VideoWindowProc);  // kept registered once made
    v->window = CreateChildWindow(v->parent, kVideoWindowClass, x, y, width, height);
}

uint32_t PlayVideo(Video v, WindowHandle notify) {
    if (!v) return VIDEO_ERROR_INVALID_DEVICE_ID;
    v->notify = notify;
    // Without an earlier PlaceVideo the picture goes to the parent's top left corner in its own
    // size.
    if (!v->window) PlaceVideo(v, 0, 0, v->width, v->height);
    v->playing = true;
    v->startTick = GetTickCount();
    if (v->audio) PauseAudio(v->audio, false);
    if (v->window) SetTimer(v->window, kFrameTimerId, kFrameTimerPeriod);
    // Presents a first frame due at 0 without waiting for the timer. playing and startTick must be
    // set before this, as Tick returns at once otherwise or measures from a wrong start.
    Tick(v);
    return 0;
}

void RealizeVideoPalette(Video) {}

int VideoFramesShown(Video v) { return v ? v->framesShown : 0; }
// Tells whether an audio stream was opened, so a sound track that could not be decoded counts as
// none.
bool VideoHasAudio(Video v) { return v && v->audio; }

}  // namespace platform
