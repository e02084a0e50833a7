/*
 * Turns a movie's pictures, palettes and samples into the bytes of an AVI file, and a subtitle
 * text into a compressed script. PalettedAvi encodes the frames first, since the headers written
 * ahead of them need the largest picture's size, then lays out headers, interleaved data and index
 * through one RiffWriter. Begin leaves a gap for a chunk's size and End fills it, so nested chunks
 * must be ended innermost first. EncodeVideo1Frame leaves out blocks that match the frame before
 * and asks BestPair for the colours of mixed ones.
 */
#include "tools/datakit/movie_files.h"

#include <algorithm>
#include <cstdio>

#include "movie/vidlune.h"

size_t RiffWriter::Begin(const char* id, const char* listType) {
    FourCc(id);
    const size_t at = bytes.size();
    U32(0);
    if (listType) FourCc(listType);
    return at;
}

// The size counts what follows its own four bytes, a LIST's type included, but not the padding
// byte: begun at 4 with 17 bytes in the buffer, the chunk gets size 9 and the buffer grows to 18.
// The parent's size, taken later, does count that byte.
void RiffWriter::End(size_t at) {
    const uint32_t size = uint32_t(bytes.size() - at - 4);
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(size >> (8 * i));
    if (bytes.size() & 1) bytes.push_back(0);
}

void RiffWriter::StreamHeader(const char* type, const char* handler, uint32_t scale, uint32_t rate, uint32_t length,
                              uint32_t bufferSize, uint32_t sampleSize, int width, int height) {
    const size_t at = Begin("strh");
    FourCc(type);
    FourCc(handler);
    U32(0);          // flags
    U16(0), U16(0);  // priority, language
    U32(0);          // initial frames
    // Rate divided by scale gives the units a second, frames or samples, and length counts the
    // same units. The zero is the start time.
    U32(scale), U32(rate), U32(0), U32(length), U32(bufferSize);
    U32(0xFFFFFFFF);  // quality
    U32(sampleSize);
    U16(0), U16(0), U16(uint32_t(width)), U16(uint32_t(height));
    End(at);
}

void RiffWriter::PcmStreamList(uint32_t rate, uint32_t samples, uint32_t bufferSize) {
    const size_t strl = Begin("LIST", "strl");
    // Scale 2 and rate * 2 are the bytes of a sample and of a second; their quotient is the sample
    // rate.
    StreamHeader("auds", "\0\0\0\0", 2, rate * 2, samples, bufferSize, 2, 0, 0);
    const size_t strf = Begin("strf");
    U16(1), U16(1), U32(rate), U32(rate * 2);  // PCM, mono
    U16(2), U16(16), U16(0);
    End(strf);
    End(strl);
}

namespace {

// The distance of two colours, red, green and blue apart.
int Distance(uint32_t a, uint32_t b) {
    return std::abs(int(a >> 16 & 255) - int(b >> 16 & 255)) + std::abs(int(a >> 8 & 255) - int(b >> 8 & 255)) +
           std::abs(int(a & 255) - int(b & 255));
}

// The two colours that show `pixels` best; `flags` gets a bit per pixel,
// 1 for the first colour.
void BestPair(const uint8_t* pixels, int count, const MoviePalette& palette, uint8_t pair[2], uint32_t* flags) {
    uint8_t seen[16];
    int distinct = 0;
    for (int i = 0; i < count; ++i)
        if (std::find(seen, seen + distinct, pixels[i]) == seen + distinct) seen[distinct++] = pixels[i];
    pair[0] = seen[0], pair[1] = distinct > 1 ? seen[1] : seen[0];
    if (distinct > 2) {
        // Tries each pair of the colours present, at most 120 for 16 distinct ones, and sums how
        // far the pixels are from the nearer of the two. A tie keeps the pair found first.
        int best = 1 << 30;
        for (int a = 0; a < distinct; ++a)
            for (int b = a + 1; b < distinct; ++b) {
                int error = 0;
                for (int i = 0; i < count; ++i)
                    error += std::min(Distance(palette[pixels[i]], palette[seen[a]]),
                                      Distance(palette[pixels[i]], palette[seen[b]]));
                if (error < best) best = error, pair[0] = seen[a], pair[1] = seen[b];
            }
    }
    *flags = 0;
    // A pixel that is one of the pair keeps its own index, even where both entries show the same
    // colour; the others go to the nearer colour, the first on a tie.
    for (int i = 0; i < count; ++i)
        if (pixels[i] == pair[0] || (pixels[i] != pair[1] && Distance(palette[pixels[i]], palette[pair[0]]) <=
                                                                 Distance(palette[pixels[i]], palette[pair[1]])))
            *flags |= 1u << i;
}

// A skip code holds ten bits of count, the low byte first and the top two bits beside 0x84, so
// longer runs are split: 1200 blocks become FF 87 for 1023 and B1 84 for 177. Zero writes nothing.
void Skip(std::vector<uint8_t>& out, int blocks) {
    for (; blocks > 0; blocks -= std::min(blocks, 1023)) {
        const int n = std::min(blocks, 1023);
        out.push_back(uint8_t(n)), out.push_back(uint8_t(0x84 | n >> 8));
    }
}

}  // namespace

std::vector<uint8_t> EncodeVideo1Frame(const std::vector<uint8_t>& pixels, const std::vector<uint8_t>* previous,
                                       int width, int height, const MoviePalette& palette) {
    std::vector<uint8_t> out;
    int skipped = 0;
    for (int by = height / 4 - 1; by >= 0; --by)
        for (int bx = 0; bx < width / 4; ++bx) {
            // The block's pixels from its bottom row up, each row left to right.
            uint8_t block[16];
            // Indexes are compared, not colours, so a block is also skipped when just the palette
            // has changed.
            bool same = previous != nullptr;
            for (int i = 0; i < 16; ++i) {
                const size_t at = size_t(by * 4 + 3 - i / 4) * size_t(width) + size_t(bx * 4 + i % 4);
                block[i] = pixels[at];
                same = same && (*previous)[at] == block[i];
            }
            if (same) {
                ++skipped;
                continue;
            }
            // The stream holds no block positions, so the pending skips must go out before the
            // block's own code.
            Skip(out, skipped);
            skipped = 0;
            if (std::all_of(block, block + 16, [&](uint8_t p) { return p == block[0]; })) {
                out.push_back(block[0]), out.push_back(0x80);
                continue;
            }
            uint8_t pair[2];
            uint32_t flags;
            BestPair(block, 16, palette, pair, &flags);
            const bool two = std::all_of(block, block + 16, [&](uint8_t p) { return p == pair[0] || p == pair[1]; });
            if (two) {
                // Bit 15 is the top right pixel. Inverting the flags and swapping the pair shows
                // the same block: 0x8001 becomes 0x7FFE. With the bit set, the code would be read
                // as another kind.
                if (flags & 0x8000) flags ^= 0xFFFF, std::swap(pair[0], pair[1]);  // the high bit clear
                out.push_back(uint8_t(flags)), out.push_back(uint8_t(flags >> 8));
                out.push_back(pair[0]), out.push_back(pair[1]);
                continue;
            }
            // Eight colours: a pair for each quarter, bottom left, bottom right, top left, top right.
            uint8_t colours[8];
            flags = 0;
            for (int q = 0; q < 4; ++q) {
                uint8_t quarter[4];
                const int x0 = q % 2 * 2, y0 = q / 2 * 2;
                for (int i = 0; i < 4; ++i) quarter[i] = block[(y0 + i / 2) * 4 + x0 + i % 2];
                uint32_t bits;
                BestPair(quarter, 4, palette, &colours[2 * q], &bits);
                // The top right pixel takes the first colour of its quarter, as the code's high bit says.
                if (q == 3 && !(bits & 8)) bits ^= 15, std::swap(colours[6], colours[7]);
                for (int i = 0; i < 4; ++i)
                    if (bits & (1u << i)) flags |= 1u << ((y0 + i / 2) * 4 + x0 + i % 2);
            }
            // Bit 15 is set here, so with bits 12 to 14 clear the high byte falls in that range.
            // Turning the pair flips bits 8, 9, 12 and 13, and 0x8001 becomes 0xB301.
            if (!(flags & 0x7000)) {  // 0x80-0x8F are other codes: turn the top left quarter's pair
                std::swap(colours[4], colours[5]);
                flags ^= 0x3300;
            }
            out.push_back(uint8_t(flags)), out.push_back(uint8_t(flags >> 8));
            out.insert(out.end(), colours, colours + 8);
        }
    // Blocks unchanged up to the end are still written as skips; an unchanged 320 x 240 picture,
    // 4800 blocks, comes to five codes or ten bytes.
    Skip(out, skipped);
    return out;
}

std::vector<uint8_t> PalettedAvi(const PalettedMovie& movie) {
    const int w = movie.width, h = movie.height, fps = movie.framesPerSecond;
    const uint32_t frames = uint32_t(movie.frames.size()), rate = uint32_t(movie.sampleRate);
    const bool sound = !movie.samples.empty();
    // Samples due before frame f, counted from the start so that rounding does not add up: at
    // 11025 samples and 10 frames a second the frames get 1102 and 1103 in turn. The track's
    // length caps it.
    auto samplesBefore = [&](uint32_t f) {
        return std::min<size_t>(movie.samples.size(), size_t(uint64_t(f) * rate / uint32_t(fps)));
    };
    // Rounded up, so a last part of a frame still gets its chunk: at those rates 11026 samples
    // take 11 chunks and 11025 take 10.
    const uint32_t soundFrames =
        sound ? uint32_t((uint64_t(movie.samples.size()) * uint32_t(fps) + rate - 1) / rate) : 0;

    std::vector<std::vector<uint8_t>> pictures;
    uint32_t largest = 0;
    for (uint32_t f = 0; f < frames; ++f) {
        pictures.push_back(EncodeVideo1Frame(movie.frames[f].pixels, f ? &movie.frames[f - 1].pixels : nullptr, w, h,
                                             movie.frames[f].palette));
        largest = std::max(largest, uint32_t(pictures.back().size()));
    }

    RiffWriter out;
    const size_t riff = out.Begin("RIFF", "AVI ");
    const size_t hdrl = out.Begin("LIST", "hdrl");
    const size_t avih = out.Begin("avih");
    out.U32(uint32_t(1000000 / fps));
    out.U32((largest + rate * 2 / uint32_t(fps) + 1040) * uint32_t(fps));
    out.U32(0);
    out.U32(0x10 | 0x100);  // an index; interleaved
    out.U32(frames);
    out.U32(0);
    out.U32(sound ? 2 : 1);
    out.U32(largest);
    out.U32(uint32_t(w)), out.U32(uint32_t(h));
    for (int i = 0; i < 4; ++i) out.U32(0);
    out.End(avih);

    const size_t strl = out.Begin("LIST", "strl");
    out.StreamHeader("vids", "MSVC", 1, uint32_t(fps), frames, largest, 0, w, h);
    const size_t strf = out.Begin("strf");
    out.U32(40), out.U32(uint32_t(w)), out.U32(uint32_t(h));
    out.U16(1), out.U16(8);
    out.FourCc("CRAM");
    out.U32(uint32_t(w * h)), out.U32(0), out.U32(0), out.U32(256), out.U32(0);
    for (uint32_t c : frames ? movie.frames[0].palette : MoviePalette{}) out.U32(c & 0xFFFFFF);  // blue, green, red, 0
    out.End(strf);
    out.End(strl);
    if (sound) out.PcmStreamList(rate, uint32_t(movie.samples.size()), uint32_t(samplesBefore(1)) * 2 + 2);
    out.End(hdrl);

    struct IndexEntry {
        const char* id;
        uint32_t flags;
        uint32_t offset;
        uint32_t size;
    };
    std::vector<IndexEntry> index;
    const size_t movi = out.Begin("LIST", "movi");
    const size_t moviStart = movi + 4;  // index offsets count from the "movi" type
    auto chunk = [&](const char* id, uint32_t flags, auto&& body) {
        const size_t at = out.Begin(id);
        body();
        index.push_back({id, flags, uint32_t(at - 4 - moviStart), uint32_t(out.bytes.size() - at - 4)});
        out.End(at);
    };
    for (uint32_t f = 0; f < std::max(frames, soundFrames); ++f) {
        if (f < frames) {
            if (f > 0 && movie.frames[f].palette != movie.frames[f - 1].palette) {
                const size_t at = out.Begin("00pc");  // the whole table: first entry 0, 0 for 256 entries
                out.U16(0), out.U16(0);
                // Swaps red and blue, since this chunk has red first and the stream format blue
                // first: 0x112233 is written 11 22 33 0 here and 33 22 11 0 there.
                for (uint32_t c : movie.frames[f].palette) out.U32((c >> 16 & 255) | (c & 0xFF00) | (c & 255) << 16);
                out.End(at);
            }
            // Just the first picture is a key frame; the later ones may skip blocks and so need
            // the picture before.
            chunk("00dc", f == 0 ? 0x10 : 0,
                  [&] { out.bytes.insert(out.bytes.end(), pictures[f].begin(), pictures[f].end()); });
        }
        if (f < soundFrames)
            chunk("01wb", 0x10, [&] {
                for (size_t s = samplesBefore(f); s < samplesBefore(f + 1); ++s) out.U16(uint16_t(movie.samples[s]));
            });
    }
    out.End(movi);
    const size_t idx1 = out.Begin("idx1");
    for (const IndexEntry& e : index) {
        out.FourCc(e.id);
        out.U32(e.flags);
        out.U32(e.offset);
        out.U32(e.size);
    }
    out.End(idx1);
    out.End(riff);
    return std::move(out.bytes);
}

// Encode works from file to file, so the text goes through path + ".txt", which is overwritten if
// present and removed whether or not the encoding worked.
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
