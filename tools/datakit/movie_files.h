// Writers of the movie formats: small AVI files (a test pattern with a frame
// counter, a 16-bit PCM tone), uncompressed or in Microsoft Video 1, and
// compressed subtitle scripts. The data set's movies and the movie tests' are
// written with them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class AviCodec {
    Uncompressed,  // 24-bit pictures
    MsVideo1,      // 15-bit colour in 4 x 4 blocks; width and height multiples of 4
};

struct AviSpec {
    int width = 32;
    int height = 24;
    int framesPerSecond = 10;
    int frames = 10;
    int sampleRate = 8000;     // 0: no sound
    int extraSoundFrames = 0;  // frames' worth of sound after the last picture
    int toneHz = 440;
    int seed = 0;  // varies the pictures and the tone between movies
    AviCodec codec = AviCodec::Uncompressed;
};

// The picture of frame `frame` (0x00RRGGBB, top row first): eight colour
// bars over a grey band that shows the frame's number in white digits.
std::vector<uint32_t> TestPatternFrame(const AviSpec& spec, int frame);

// An AVI file of TestPatternFrame pictures and a tone.
bool WriteTestAvi(const std::string& path, const AviSpec& spec);

// A subtitle script in the library's compressed format, from its text.
bool WriteSubtitleScript(const std::string& path, const std::string& text);
