// The movies' content files (content/movies/, one a movie): the scene shot
// by shot, its music, and, for the movies that play with subtitles, the
// subtitle script the library reads. content/movies/README.md describes the
// form for writers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/datakit/content_file.h"

namespace datakit {

enum class ShotKind : uint8_t {
    kCard,    // words on black in the game's glyphs
    kRealm,   // the whole map, closing in on its middle
    kMap,     // a pan over the map from one holding to another
    kCastle,  // a holding's castle town seen from above
    kFace,    // one or two large faces
};

struct MovieShot {
    ShotKind kind = ShotKind::kCard;
    int tenths = 0;                  // its length; the movie runs at ten frames a second
    int first = 0, second = -1;      // holdings (map, castle) or faces; -1 none
    std::vector<std::string> lines;  // a card's lines, GBK
};

struct MovieSubtitle {
    int start = 0, end = 0;  // tenths from the movie's start
    std::string text;        // GBK, with its markup
    uint32_t color = 0;      // 0x00BBGGRR, as the script sets it
};

// What a movie file says.
struct MovieContent {
    std::string name;  // "MOVIE03", "PRESS"
    int music = 0;     // the disc's music its sound track plays
    std::vector<MovieShot> shots;
    std::string script;  // GBK, lines ending in CR LF as the file's; empty for a movie without subtitles
    std::vector<MovieSubtitle> subtitles;  // as the library reads the script

    int Tenths() const;
};

// The movies of the data set, in the order of the game's movie table.
struct MovieEntry {
    const char* name;
    bool subtitled;  // played with its subtitle script (.QTS)
};
const std::vector<MovieEntry>& MovieEntries();

inline constexpr int kShortestMovie = 80;  // tenths

// Reads movies/NAME.txt of the content folder (`dir` when given); false
// with every error of the file.
bool ReadMovieContent(const MovieEntry& entry, MovieContent* out, std::vector<ContentError>* errors,
                      const std::string& dir = {});

}  // namespace datakit
