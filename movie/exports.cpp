// The library's exported functions.
#include "movie/vidlune.h"

#include "movie/movie_player.h"
#include "movie/script_coder.h"

extern "C" {

int PlayMovie(platform::WindowHandle window, void* instance, const char* moviePath, const char* scriptPath,
              int skippable, int lock) {
    MoviePlayer player(window, instance, moviePath, scriptPath, skippable, lock);
    // Start may already end the playback; RunLoop then returns its result without waiting.
    player.Start();
    return player.RunLoop();
}

int IsPlayMovie() {
    MovieLibraryState& library = TheMovieLibrary();
    // The query doubles as a palette refresh for the running movie.
    if (library.playing && library.current) library.current->RealizePalette();
    return library.playing;
}

int CloseMovie(platform::WindowHandle window, int child) {
    // With child 1 the given window is the parent, and its top child gets the message; without a
    // child nothing is posted and 0 is returned.
    if (child == 1) {
        platform::WindowHandle top = platform::GetTopChildWindow(window);
        if (!top) return 0;
        window = top;
    }
    // Posted, so a return of 1 means asked, not yet closed.
    platform::PostMessage(window, MOVIE_CLOSE_MESSAGE, 0, 0);
    return 1;
}

void SetBkOn(int on) { TheMovieLibrary().realizeOnPaint = on; }

void SetSkipErrorAboutOpenDriver(uint32_t code) { TheMovieLibrary().skipCode = code; }

int Encode(const char* source, const char* destination) { return ScriptCoder::Encode(source, destination); }

int Decode(const char* source, const char* destination) { return ScriptCoder::Decode(source, destination); }

}  // extern "C"
