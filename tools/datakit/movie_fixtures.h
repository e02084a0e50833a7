// Writers of the movie files of the stand-in data set and of the movie
// tests: small uncompressed AVI files (24-bit pictures, 16-bit PCM tone)
// and compressed subtitle scripts.
#pragma once

#include <string>

struct AviSpec {
    int width = 32;
    int height = 24;
    int framesPerSecond = 10;
    int frames = 10;
    int sampleRate = 8000;  // 0: no sound
    int extraSoundFrames = 0;  // frames' worth of sound after the last picture
    int toneHz = 440;
    int seed = 0;           // varies the pictures and the tone between movies
};

// An AVI file: a coloured field with a square that moves across it, and a tone.
bool WriteTestAvi(const std::string& path, const AviSpec& spec);

// A subtitle script in the library's compressed format, from its text.
bool WriteSubtitleScript(const std::string& path, const std::string& text);

// MOVIE00.AVI … MOVIE13.AVI, PRESS.AVI and MOVIE01.QTS … MOVIE08.QTS in `folder`.
bool WriteMovieDataSet(const std::string& folder);
