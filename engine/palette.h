// Palettes and fades by window handle, and the movie-playing query.
//
// Surface's palette operations (SetColors, FadeTo, FadeIn, ...) are declared
// in surface.h. Colour tables are 256 entries of 3 bytes: blue, red, green;
// only entries 10 to 245 belong to the program.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Each does nothing (or gives null) when the window has no surface.
void PaletteFadeIn(platform::WindowHandle window);
void PaletteFadeOut(platform::WindowHandle window);
void PaletteShow(platform::WindowHandle window);
void PaletteBlack(platform::WindowHandle window);
void PaletteSetSource(const uint8_t* table, platform::WindowHandle window);
const uint8_t* PaletteGetSource(platform::WindowHandle window);

// Whether the movie player owns the palette: the shell sets the query (the
// movie library's IsPlayMovie); without one no movie is playing.
using MoviePlayingQuery = int (*)();
void SetMoviePlayingQuery(MoviePlayingQuery query);
int IsMoviePlaying();
