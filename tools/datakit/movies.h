// The movies of the data set: MOVIE00.AVI … MOVIE13.AVI and PRESS.AVI, shot
// from their content files (content/movies/), and MOVIE01.QTS … MOVIE08.QTS,
// their subtitle scripts coded.
#pragma once

#include <string>
#include <vector>

#include "tools/datakit/movie_content.h"

namespace datakit {

// Every movie's content file; false with every error, one "FILE:LINE: what" a line.
bool ReadMovieContents(std::vector<MovieContent>* movies, std::string* error);

// Writes the movies of the data set's seed into `folder`. The movies of one
// kit, content and seed are shot once and kept in the movie cache (the
// folder ORVANE3_MOVIE_CACHE names, else movie-cache beside the kit's
// program); a later write takes them from there.
bool WriteMovieDataSet(const std::string& folder, std::string* error);

// The environment variable that moves the movie cache.
inline constexpr const char* kMovieCacheVariable = "ORVANE3_MOVIE_CACHE";

}  // namespace datakit
