// AVI playback: the stand-in for the system's AVI video device, on FFmpeg.
//
// A movie is opened into a child window of a given window and plays there:
// its frames are presented on time by the tick count (virtual in the
// headless backend), its sound goes through the platform's audio, and when
// both have finished MM_MCINOTIFY with MCI_NOTIFY_SUCCESSFUL is posted to
// the window that asked for the playback (lParam: the movie's device id).
//
// Results are the device's error codes: 0 for success, else one of the
// VIDEO_ERROR_* values; VideoErrorText gives each its text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace platform {

inline constexpr uint32_t VIDEO_ERROR_INVALID_DEVICE_ID = 257;
inline constexpr uint32_t VIDEO_ERROR_DEVICE_OPEN = 265;  // the driver is already open
inline constexpr uint32_t VIDEO_ERROR_CANNOT_LOAD_DRIVER = 266;
inline constexpr uint32_t VIDEO_ERROR_FILE_NOT_FOUND = 275;
inline constexpr uint32_t VIDEO_ERROR_INVALID_FILE = 296;  // not a playable movie

// The driver itself, opened by type alone. The first open holds it until
// CloseVideoDriver; a second open while held gives VIDEO_ERROR_DEVICE_OPEN.
// `id` receives the driver's device id on success (may be null).
uint32_t OpenVideoDriver(uint32_t* id);
// Closes the driver by its id; 0, or VIDEO_ERROR_INVALID_DEVICE_ID.
uint32_t CloseVideoDriver(uint32_t id);
// The id of the open driver, 0 when it is not open.
uint32_t GetVideoDriverId();

// The text of an error code into `buffer` (at most size - 1 bytes and a
// zero); false (and an empty buffer) for a code without a text.
bool VideoErrorText(uint32_t code, char* buffer, size_t size);

struct VideoRecord;
using Video = VideoRecord*;

// Opens an AVI file for playback in a child window of `parent` (hidden until
// PlaceVideo). 0 and the movie in *out, or an error code.
uint32_t OpenVideo(const char* path, WindowHandle parent, Video* out);
// Stops playback, closes the file and destroys the video's window.
void CloseVideo(Video video);
uint32_t GetVideoId(Video video);

// The video's own frame size.
void GetVideoSize(Video video, int* width, int* height);
// Places the picture at (x, y, width, height) of the parent's client area
// and shows it.
void PlaceVideo(Video video, int x, int y, int width, int height);
// Starts playing from the beginning; `notify` receives MM_MCINOTIFY at the end
// (MCI_NOTIFY_SUCCESSFUL), or MCI_NOTIFY_ABORTED when it is closed earlier.
uint32_t PlayVideo(Video video, WindowHandle notify);
// Realises the movie's colours on the display (a no-op on true-colour displays).
void RealizeVideoPalette(Video video);

// What has been played: frames presented and audio sample frames queued.
int VideoFramesShown(Video video);
bool VideoHasAudio(Video video);

}  // namespace platform
