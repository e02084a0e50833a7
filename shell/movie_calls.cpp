/*
 * Turns movie numbers into paths and plays them with the sound service shut down.
 * PrepareMoviePaths patches the drive character into both tables in place, so it has to run before
 * a movie is played from the disc. ShowMovie and ShowEventMovie pick the table entries and hand
 * them to PlayWithSoundDown, which calls the library through the replaceable playMovie pointer.
 */
#include "shell/movie_calls.h"

#include <cstring>

#include "engine/application.h"
#include "engine/host_window.h"
#include "movie/vidlune.h"
#include "platform/cdaudio.h"
#include "platform/video.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/sound.h"

char MovieTable[kMovieCount][kMoviePathBytes] = {
    ".\\MOVIE00.AVI", ".\\MOVIE01.AVI", ".\\MOVIE02.AVI", ".\\MOVIE03.AVI", ".\\MOVIE04.AVI",
    ".\\MOVIE05.AVI", ".\\MOVIE06.AVI", ".\\MOVIE07.AVI", ".\\MOVIE08.AVI", ".\\MOVIE09.AVI",
    ".\\MOVIE10.AVI", ".\\MOVIE11.AVI", ".\\MOVIE12.AVI", ".\\MOVIE13.AVI", ".\\PRESS.AVI",
};
char MovieScriptTable[kLastScriptedMovie][kMoviePathBytes] = {
    ".\\MOVIE01.QTS", ".\\MOVIE02.QTS", ".\\MOVIE03.QTS", ".\\MOVIE04.QTS",
    ".\\MOVIE05.QTS", ".\\MOVIE06.QTS", ".\\MOVIE07.QTS", ".\\MOVIE08.QTS",
};

namespace {

constexpr uint32_t kVideoDriverAlreadyOpen = 265;
constexpr int kFirstEndingMovie = 9;
constexpr int kLastEndingMovie = 12;

PlayMovieFunction playMovie = PlayMovie;

// Plays one movie with the sound service down and the window's Close item
// greyed meanwhile.
void PlayWithSoundDown(int n, const char* script, int skippable, int withScript) {
    char movie[kMoviePathBytes];
    char subtitles[kMoviePathBytes];
    MoviePathForLibrary(MovieTable[n], movie);
    if (script) MoviePathForLibrary(script, subtitles);
    // The sound service stays down until the library call returns; SoundInit at the end pairs with
    // this, whatever playMovie returned.
    SoundShutdown();
    EnableCloseItem(false);
    SetSkipErrorAboutOpenDriver(kVideoDriverAlreadyOpen);
    playMovie(platform::GetMainWindow(), ProgramInstance, movie, script ? subtitles : nullptr, skippable, withScript);
    // The keys typed during the movie were the movie's (one may have skipped it).
    if (HostWindow* host = theApplication.GetHostWindow(platform::GetMainWindow())) host->FlushInput();
    EnableCloseItem(true);
    SoundInit();
}

}  // namespace

void SetPlayMovieFunction(PlayMovieFunction play) { playMovie = play ? play : PlayMovie; }

void MoviePathForLibrary(const char* stored, char out[kMoviePathBytes]) {
    // Copies at most 14 characters and sets the last byte itself, because strncpy adds no zero
    // when the source fills the space. ".\MOVIE01.AVI" has 13 characters and comes out as
    // "./MOVIE01.AVI".
    std::strncpy(out, stored, kMoviePathBytes - 1);
    out[kMoviePathBytes - 1] = 0;
    for (char* p = out; *p; ++p)
        if (*p == '\\') *p = '/';
}

int PrepareMoviePaths() {
    char drive = CDAudioGetDriveLetter(GetCdHandle());
    for (auto& path : MovieTable) path[0] = drive;
    for (auto& path : MovieScriptTable) path[0] = drive;
    return platform::OpenVideoDriver(nullptr) == 0 ? 1 : 0;
}

int ShowMovie(int n, int skippable) {
    // A number outside 0-14 also returns 0, before MovieTable is indexed.
    if (n < 0 || n >= kMovieCount) return 0;
    if (platform::IsMinimized(platform::GetMainWindow())) return 0;
    PlayWithSoundDown(n, nullptr, skippable, 0);
    return 1;
}

int ShowEventMovie(int n, int skippable) {
    if (n >= kFirstEndingMovie && n <= kLastEndingMovie) {
        // Movies 9-12 ignore the caller's skippable and, through ShowMovie, are not played while
        // the main window is minimised.
        ShowMovie(n, 0);
    } else if (n >= kFirstScriptedMovie && n <= kLastScriptedMovie) {
        // The script table starts at movie 1, so movie 8 takes index 7, its last entry.
        PlayWithSoundDown(n, MovieScriptTable[n - kFirstScriptedMovie], skippable, 1);
    } else if (n >= 0 && n < kMovieCount) {
        PlayWithSoundDown(n, nullptr, skippable, 0);  // a movie without a script
    }
    return 1;
}
