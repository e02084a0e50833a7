// Vidlune, the movie library: plays an AVI file in a child window of the
// caller's window with timed subtitles from a compressed script, and offers
// the script coder. Only these functions are exported.
#pragma once

#include <cstdint>

#include "platform/platform.h"

#define VIDLUNE_EXPORT __attribute__((visibility("default")))

// Posted to the movie window (by CloseMovie) to end a playback.
inline constexpr uint32_t MOVIE_CLOSE_MESSAGE = 6024;

extern "C" {

// Plays the movie at `moviePath` (may be null: subtitles alone) in a child
// window covering `window`'s client area, with subtitles from the compressed
// script at `scriptPath` (may be null). `skippable` 1 lets a key or a mouse
// button end it; `lock` 1 keeps the parent from being closed meanwhile.
// Runs its own message loop; 1 when the movie reached its end, else 0.
VIDLUNE_EXPORT int PlayMovie(platform::WindowHandle window, void* instance, const char* moviePath,
                             const char* scriptPath, int skippable, int lock);

// 1 while PlayMovie's message loop runs, else 0.
VIDLUNE_EXPORT int IsPlayMovie();

// Posts MOVIE_CLOSE_MESSAGE to `window`, or with `child` 1 to its topmost
// child window; 0 when `child` is 1 and there is none, else 1.
VIDLUNE_EXPORT int CloseMovie(platform::WindowHandle window, int child);

// 1 (the default): every paint of the movie window realises the movie's palette first.
VIDLUNE_EXPORT void SetBkOn(int on);

// The one video-driver error code (265: already open) that opening the
// driver may return without an error box.
VIDLUNE_EXPORT void SetSkipErrorAboutOpenDriver(uint32_t code);

// Compresses `source` into `destination` (null or empty: the source name up
// to its first "." plus ".QTS"); 1 done, 0 failed.
VIDLUNE_EXPORT int Encode(const char* source, const char* destination);

// Expands a compressed file (null or empty destination: the source name up
// to its first "." plus ".BAK"); 1 done, 0 failed (no output left behind).
VIDLUNE_EXPORT int Decode(const char* source, const char* destination);

}  // extern "C"
