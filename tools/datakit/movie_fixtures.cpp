/*
 * Makes a full set of small movies and scripts: WriteMovieDataSet calls WriteTestAvi for fifteen
 * movies and WriteSubtitleScript for eight scripts. An AVI is built in memory by a RiffWriter,
 * first the headers, then pictures and tone by turns, then the index, and goes to disk in one
 * write at the end. Chunks nest, so an inner End must come before the outer one. Pictures are raw
 * rows, so their size is known from the spec before the first one is drawn.
 */
#include "tools/datakit/movie_fixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "movie/vidlune.h"

namespace {

class RiffWriter {
public:
    void U16(uint32_t v) { bytes.push_back(uint8_t(v)), bytes.push_back(uint8_t(v >> 8)); }
    void U32(uint32_t v) { U16(v & 0xFFFF), U16(v >> 16); }
    void FourCc(const char* c) { bytes.insert(bytes.end(), c, c + 4); }
    // Starts a chunk (or a LIST with its type); returns where its size goes.
    size_t Begin(const char* id, const char* listType = nullptr) {
        FourCc(id);
        size_t at = bytes.size();
        U32(0);
        if (listType) FourCc(listType);
        return at;
    }
    // Fills the gap left by Begin with the count of bytes after it, then pads to an even length;
    // the padding is not counted in this chunk but is in the one around it.
    void End(size_t at) {
        uint32_t size = uint32_t(bytes.size() - at - 4);
        for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(size >> (8 * i));
        if (bytes.size() & 1) bytes.push_back(0);
    }
    std::vector<uint8_t> bytes;
};

void StreamHeader(RiffWriter& w, const char* type, const char* handler, uint32_t scale, uint32_t rate,
                  uint32_t length, uint32_t bufferSize, uint32_t sampleSize, int width, int height) {
    size_t at = w.Begin("strh");
    w.FourCc(type);
    w.FourCc(handler);
    w.U32(0);            // flags
    w.U16(0), w.U16(0);  // priority, language
    w.U32(0);            // initial frames
    w.U32(scale), w.U32(rate), w.U32(0), w.U32(length), w.U32(bufferSize);
    w.U32(0xFFFFFFFF);  // quality
    w.U32(sampleSize);
    w.U16(0), w.U16(0), w.U16(uint32_t(width)), w.U16(uint32_t(height));
    w.End(at);
}

}  // namespace

// Refuses a spec with no picture to write before touching the disk; a sample rate of 0 or less
// leaves out the sound stream and its chunks.
bool WriteTestAvi(const std::string& path, const AviSpec& spec) {
    if (spec.width <= 0 || spec.height <= 0 || spec.framesPerSecond <= 0 || spec.frames <= 0) return false;
    const bool sound = spec.sampleRate > 0;
    // Rows are padded to four bytes: 33 pixels take 99 bytes and become 100, 32 take 96 and stay.
    const uint32_t rowBytes = uint32_t(spec.width * 3 + 3) & ~3u;
    const uint32_t frameBytes = rowBytes * uint32_t(spec.height);
    // Rounded down to whole samples, so the sound chunks are equal in size: 11025 at 10 frames a
    // second gives 1102, and the stream's length is counted from that, not from the rate.
    const uint32_t samplesPerFrame = sound ? uint32_t(spec.sampleRate / spec.framesPerSecond) : 0;
    const int soundFrames = sound ? spec.frames + std::max(0, spec.extraSoundFrames) : 0;

    RiffWriter w;
    size_t riff = w.Begin("RIFF", "AVI ");
    size_t hdrl = w.Begin("LIST", "hdrl");
    size_t avih = w.Begin("avih");
    w.U32(uint32_t(1000000 / spec.framesPerSecond));
    w.U32((frameBytes + samplesPerFrame * 2) * uint32_t(spec.framesPerSecond));
    w.U32(0);
    w.U32(0x10);  // has an index
    w.U32(uint32_t(spec.frames));
    w.U32(0);
    w.U32(sound ? 2 : 1);
    w.U32(frameBytes);
    w.U32(uint32_t(spec.width)), w.U32(uint32_t(spec.height));
    for (int i = 0; i < 4; ++i) w.U32(0);
    w.End(avih);

    size_t strl = w.Begin("LIST", "strl");
    StreamHeader(w, "vids", "DIB ", 1, uint32_t(spec.framesPerSecond), uint32_t(spec.frames), frameBytes, 0,
                 spec.width, spec.height);
    size_t strf = w.Begin("strf");
    w.U32(40), w.U32(uint32_t(spec.width)), w.U32(uint32_t(spec.height));
    w.U16(1), w.U16(24);
    w.U32(0), w.U32(frameBytes), w.U32(0), w.U32(0), w.U32(0), w.U32(0);
    w.End(strf);
    w.End(strl);

    if (sound) {
        strl = w.Begin("LIST", "strl");
        StreamHeader(w, "auds", "\0\0\0\0", 2, uint32_t(spec.sampleRate) * 2,
                     samplesPerFrame * uint32_t(soundFrames), samplesPerFrame * 2, 2, 0, 0);
        strf = w.Begin("strf");
        w.U16(1), w.U16(1), w.U32(uint32_t(spec.sampleRate)), w.U32(uint32_t(spec.sampleRate) * 2);
        w.U16(2), w.U16(16), w.U16(0);
        w.End(strf);
        w.End(strl);
    }
    w.End(hdrl);

    struct IndexEntry {
        const char* id;
        uint32_t offset;
        uint32_t size;
    };
    std::vector<IndexEntry> index;
    size_t movi = w.Begin("LIST", "movi");
    const size_t moviStart = movi + 4;  // index offsets count from the "movi" type
    const int square = std::max(2, spec.height / 3);
    uint32_t sample = 0;
    auto picture = [&](int f) {
        const size_t chunk = w.Begin("00db");
        // Moves the square from the left edge to the right one: at width 160 with a side of 40 and
        // 20 frames, sx runs from 0 to 120. The max keeps a single frame from dividing by zero.
        const int sx = (spec.width - square) * f / std::max(1, spec.frames - 1);
        for (int row = spec.height - 1; row >= 0; --row) {  // bottom-up rows
            const size_t rowStart = w.bytes.size();
            for (int x = 0; x < spec.width; ++x) {
                const bool inSquare = x >= sx && x < sx + square && row >= (spec.height - square) / 2 &&
                                      row < (spec.height + square) / 2;
                // The field's red steps with frame and seed from 40 to 180 and starts over after
                // eight; green grows to the right and blue downwards, both staying below 230.
                const uint8_t r = inSquare ? 255 : uint8_t(40 + 20 * ((f + spec.seed) % 8));
                const uint8_t g = inSquare ? 255 : uint8_t(60 + 150 * x / spec.width);
                const uint8_t b = inSquare ? 255 : uint8_t(80 + 150 * row / spec.height);
                w.bytes.push_back(b), w.bytes.push_back(g), w.bytes.push_back(r);
            }
            while (w.bytes.size() - rowStart < rowBytes) w.bytes.push_back(0);
        }
        index.push_back({"00db", uint32_t(chunk - 4 - moviStart), frameBytes});
        w.End(chunk);
    };
    auto tone = [&] {
        const size_t chunk = w.Begin("01wb");
        // The sample count is not reset between chunks, so the tone's wave runs on without a
        // break.
        for (uint32_t i = 0; i < samplesPerFrame; ++i, ++sample) {
            const double t = double(sample) / spec.sampleRate;
            // The seed raises the tone by 20 Hz a step: 330 with seed 14 sounds at 610.
            w.U16(uint32_t(int16_t(std::lround(6000.0 * std::sin(2 * M_PI * (spec.toneHz + 20 * spec.seed) * t)))) &
                  0xFFFF);
        }
        index.push_back({"01wb", uint32_t(chunk - 4 - moviStart), samplesPerFrame * 2});
        w.End(chunk);
    };
    for (int f = 0; f < std::max(spec.frames, soundFrames); ++f) {
        if (f < spec.frames) picture(f);
        if (f < soundFrames) tone();
    }
    w.End(movi);
    size_t idx1 = w.Begin("idx1");
    for (const IndexEntry& e : index) {
        w.FourCc(e.id);
        // 0x10 marks a key frame; each picture is stored whole and needs none before it.
        w.U32(0x10);
        w.U32(e.offset);
        w.U32(e.size);
    }
    w.End(idx1);
    w.End(riff);

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(w.bytes.data(), 1, w.bytes.size(), file) == w.bytes.size();
    // The file is closed whether or not the write worked, and a close that fails counts too, since
    // buffered bytes may reach the disk just then.
    return std::fclose(file) == 0 && ok;
}

// The text goes through path + ".txt" because Encode reads a file; binary mode keeps the CR LF
// line ends as given. That file is removed after a failed encoding as well.
bool WriteSubtitleScript(const std::string& path, const std::string& text) {
    const std::string plain = path + ".txt";
    std::FILE* file = std::fopen(plain.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    std::fclose(file);
    const bool ok = written && Encode(plain.c_str(), path.c_str()) == 1;
    std::remove(plain.c_str());
    return ok;
}

bool WriteMovieDataSet(const std::string& folder) {
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    bool ok = true;
    for (int n = 0; n <= 14; ++n) {
        char name[16];
        if (n == 14)
            std::snprintf(name, sizeof name, "PRESS.AVI");
        else
            std::snprintf(name, sizeof name, "MOVIE%02d.AVI", n);
        AviSpec spec;
        spec.width = 160;
        spec.height = 120;
        spec.frames = 20;
        spec.sampleRate = 11025;
        spec.toneHz = 330;
        spec.seed = n;
        // The call stands before && ok, so one failure does not keep the later files from being
        // written.
        ok = WriteTestAvi(base + name, spec) && ok;
    }
    for (int n = 1; n <= 8; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "MOVIE%02d.QTS", n);
        char script[512];
        // The doubled backslashes leave a single one in the script, and the three %d take the
        // movie's number.
        std::snprintf(script, sizeof script,
                      "// Subtitles of movie %d\r\n"
                      "#DisplayingRect(-320, 120, 640, 120)\r\n"
                      "DefaultTextColor(WHITE)\r\n"
                      "Time 2:\r\n"
                      "Message(*, -150, \"第%d段影片\")\r\n"
                      "Time 10:\r\n"
                      "MessageT(8, *, -170, \"\\&LY字幕示例\\&DE %d\")\r\n",
                      n, n, n);
        ok = WriteSubtitleScript(base + name, script) && ok;
    }
    return ok;
}
