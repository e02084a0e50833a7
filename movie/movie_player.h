// One playback: the movie window over the caller's window, the video device,
// the 100 ms timer that drives the subtitles, and the message loop.
#pragma once

#include <cstdint>

#include "movie/movie_settings.h"
#include "movie/subtitle_renderer.h"
#include "movie/subtitle_script.h"
#include "platform/platform.h"
#include "platform/video.h"

inline constexpr uintptr_t MOVIE_TIMER_ID = 19980601;
inline constexpr uint32_t kMovieTimerPeriod = 100;
inline constexpr uint32_t kMovieTimeLimit = 3600;  // tenths
inline constexpr const char* kMovieWindowClass = "MovieWindow";
inline constexpr const char* kMovieTempFile = "MovTemp0";

// The video side of a playback.
struct MovieDevice {
    platform::WindowHandle window = nullptr;  // also the target of the end notification
    int open = 0;
    platform::Video video = nullptr;
    int currentTime = 0;  // tenths since playback started
    int playing = 0;
    PixelRect videoRect;
    uint32_t startTick = 0;
    int timerRunning = 0;
};

class MoviePlayer {
public:
    MoviePlayer(platform::WindowHandle parent, void* instance, const char* moviePath, const char* scriptPath,
                int skippable, int lock);
    ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    // Script, window and device. When the window cannot be made or the movie
    // cannot be opened, the playback ends here with result 0.
    void Start();
    // The message loop; the playback's result.
    int RunLoop();

    // Ends the playback with `success` as its result.
    void End(int success);

    intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam);

    platform::WindowHandle MovieWindow() const { return movieWindow_; }
    platform::WindowHandle Parent() const { return parent_; }
    const MovieSettings& Settings() const { return settings_; }
    const MovieDevice& Device() const { return device_; }
    bool HasVideo() const { return device_.open != 0; }
    void RealizePalette();

private:
    int LoadSubtitleScript();
    void LayOut();
    bool OpenDevice();
    void StopDevice();
    void TimerTick();
    void Paint();

    platform::WindowHandle parent_;
    platform::WindowHandle movieWindow_ = nullptr;
    void* instance_;
    const char* moviePath_;
    const char* scriptPath_;
    int skippable_;
    int lock_;
    int ended_ = 0;
    MovieSettings settings_;
    SubtitleRenderer renderer_;
    MovieDevice device_;
    SubtitleScript script_;
    int windowWidth_ = 0;
    int windowHeight_ = 0;
    int areaX_ = 0;
    int areaY_ = 0;
    int result_ = 0;
    PixelRect rect1_;
    PixelRect rect2_;
    bool erasePending_ = true;
    MoviePlayer* previous_ = nullptr;  // the current player before this one
};

// Library-wide state.
struct MovieLibraryState {
    MoviePlayer* current = nullptr;
    int playing = 0;
    uint32_t skipCode = 0;
    int realizeOnPaint = 1;
};
MovieLibraryState& TheMovieLibrary();
