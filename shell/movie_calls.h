// The program's side of the movies: the table of movie and subtitle-script
// paths, and the calls that play a movie with the sound service shut down
// around it.
#pragma once

#include <cstdint>

#include "platform/platform.h"

inline constexpr int kMovieCount = 15;
inline constexpr int kMoviePathBytes = 15;
inline constexpr int kFirstScriptedMovie = 1;
inline constexpr int kLastScriptedMovie = 8;

// The movie paths by number: 0 the title, 1-8 the event movies, 9-12 the
// ending movies, 13 the one after an ending, 14 never played. Each is the
// drive character (a dot until start-up), a backslash and the file name.
extern char MovieTable[kMovieCount][kMoviePathBytes];
// The subtitle scripts of movies 1-8 (index 0 is movie 1).
extern char MovieScriptTable[kLastScriptedMovie][kMoviePathBytes];

// Writes the disc's drive character over the first one of every path and
// opens the video device, which stays open for the whole run. 1 when the
// device opened.
int PrepareMoviePaths();

// Plays movie n without subtitles (`skippable` 1: a key or a click ends
// it); 0 when the main window is minimised and nothing played, else 1. The
// scene music is the caller's to start again.
int ShowMovie(int n, int skippable);

// The movie of a story event: 1-8 with their subtitle scripts, 9-12 as
// ShowMovie does, 0, 13 and 14 without a script; any other number plays
// nothing. Always 1.
int ShowEventMovie(int n, int skippable);

// The movie library's PlayMovie; tests put a recorder in its place.
using PlayMovieFunction = int (*)(platform::WindowHandle window, void* instance, const char* moviePath,
                                  const char* scriptPath, int skippable, int lock);
void SetPlayMovieFunction(PlayMovieFunction play);  // null: the library's own

// The path of a table entry as the movie library gets it: the backslash of
// the stored path is the folder separator '/'. Into `out` (15 bytes).
void MoviePathForLibrary(const char* stored, char out[kMoviePathBytes]);
