// The movies' pictures and sound, shot by shot from the world's own
// pictures: the strategic map, the castle towns, the faces, and cards in
// the game's glyphs; each shot fades in from black and out to it.
#pragma once

#include <cstdint>

#include "tools/datakit/movie_content.h"
#include "tools/datakit/movie_files.h"

namespace datakit {

inline constexpr int kMovieWidth = 320, kMovieHeight = 240, kMovieFramesPerSecond = 10;
inline constexpr int kFadeFrames = 5;

// The movie of a content file in the world of the data set's seed.
PalettedMovie ShootMovie(const MovieContent& content);

}  // namespace datakit
