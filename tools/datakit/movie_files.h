// Writers of the movie formats: AVI files of 8-bit pictures with a palette
// in Microsoft Video 1, with a mono 16-bit PCM sound track, and compressed
// subtitle scripts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The bytes of a RIFF file, chunk by chunk.
class RiffWriter {
public:
    void U16(uint32_t v) { bytes.push_back(uint8_t(v)), bytes.push_back(uint8_t(v >> 8)); }
    void U32(uint32_t v) { U16(v & 0xFFFF), U16(v >> 16); }
    void FourCc(const char* c) { bytes.insert(bytes.end(), c, c + 4); }
    // Starts a chunk (or a LIST with its type); returns where its size goes.
    size_t Begin(const char* id, const char* listType = nullptr);
    // Ends the chunk begun at `at`, padding it to an even size.
    void End(size_t at);
    // An AVI stream header ("strh").
    void StreamHeader(const char* type, const char* handler, uint32_t scale, uint32_t rate, uint32_t length,
                      uint32_t bufferSize, uint32_t sampleSize, int width, int height);
    // The stream list ("strl") of a mono 16-bit PCM sound of `samples` samples.
    void PcmStreamList(uint32_t rate, uint32_t samples, uint32_t bufferSize);

    std::vector<uint8_t> bytes;
};

// A colour table of 256 entries, 0x00RRGGBB.
using MoviePalette = std::array<uint32_t, 256>;

// One picture of a movie: palette indexes, top row first, and the colours
// they are shown in.
struct MovieFrame {
    std::vector<uint8_t> pixels;
    MoviePalette palette{};
};

struct PalettedMovie {
    int width = 320;  // a multiple of 4
    int height = 240;
    int framesPerSecond = 10;
    std::vector<MovieFrame> frames;
    int sampleRate = 11025;        // of the sound track, mono
    std::vector<int16_t> samples;  // empty: no sound
};

// The Video 1 stream of a picture: 4 x 4 blocks from the bottom row up, a
// block the same as in `previous` (when given) skipped, every other block
// in one, two or eight colours, the nearest of them (by `palette`) taken
// for a pixel that fits none.
std::vector<uint8_t> EncodeVideo1Frame(const std::vector<uint8_t>& pixels, const std::vector<uint8_t>* previous,
                                       int width, int height, const MoviePalette& palette);

// The AVI file of a movie: the first frame's palette in the stream format, a
// palette change before every frame whose colours differ from the one
// before, the sound interleaved a frame's worth at a time.
std::vector<uint8_t> PalettedAvi(const PalettedMovie& movie);

// A subtitle script in the library's compressed format, from its text.
bool WriteSubtitleScript(const std::string& path, const std::string& text);
