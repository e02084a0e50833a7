// The movies of the data set.
#pragma once

#include <string>

// MOVIE00.AVI … MOVIE13.AVI, PRESS.AVI and MOVIE01.QTS … MOVIE08.QTS in
// `folder`: 160 x 120 movies of 2 seconds, the odd-numbered ones in
// Video 1, the others uncompressed.
bool WriteMovieDataSet(const std::string& folder);
