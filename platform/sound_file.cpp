/*
 * Turns a sound file held in memory into 16-bit samples. The general entry picks a decoder by the
 * first four bytes: WAVE chunks are walked here by hand, while Ogg Vorbis goes through
 * libvorbisfile, which pulls its bytes through callbacks over the same memory block. Both decoders
 * clear the result first, take only one or two channels at rates from 1 to 192000, and succeed
 * only with at least one whole frame.
 */
#include "platform/sound_file.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// Put together byte by byte, so neither the host's byte order nor the alignment of p matters.
uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

constexpr int kMaxRate = 192000;
constexpr uint16_t kFormatPcm = 1;

bool Fail(PcmSound* out) {
    *out = PcmSound{};
    return false;
}

// Ogg Vorbis read from memory.
struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    static size_t Read(void* buffer, size_t size, size_t count, void* source) {
        auto* r = static_cast<MemoryReader*>(source);
        if (size == 0) return 0;
        // Whole items only, as with fread: 10 bytes left and items of 4 give 2 items and leave 2
        // bytes unread, so the copy stays inside the block.
        size_t n = std::min(count, (r->size - r->at) / size);
        std::memcpy(buffer, r->data + r->at, n * size);
        r->at += n * size;
        return n;
    }
    static int Seek(void* source, ogg_int64_t offset, int whence) {
        auto* r = static_cast<MemoryReader*>(source);
        ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(r->at) : ogg_int64_t(r->size);
        ogg_int64_t to = base + offset;
        // The position just past the last byte is allowed, because vorbisfile seeks to the end to
        // learn the length. A refused seek leaves the position as it was.
        if (to < 0 || to > ogg_int64_t(r->size)) return -1;
        r->at = size_t(to);
        return 0;
    }
    static long Tell(void* source) { return long(static_cast<MemoryReader*>(source)->at); }
};

}  // namespace

bool DecodeWave(const uint8_t* data, size_t size, PcmSound* out) {
    *out = PcmSound{};
    if (data == nullptr || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return false;
    size_t end = size;
    // The stored size leaves out the 8 bytes of tag and size. The sum is made in 64 bits, so a
    // size of 0xFFFFFFFF cannot wrap round to a small end.
    if (uint64_t riffEnd = uint64_t(Le32(data + 4)) + 8; riffEnd < end) end = size_t(riffEnd);
    int channels = 0, rate = 0, bits = 0;
    const uint8_t* pcm = nullptr;
    size_t pcmBytes = 0;
    for (size_t at = 12; at + 8 <= end;) {
        const uint8_t* chunk = data + at;
        uint64_t length = Le32(chunk + 4);
        size_t body = at + 8;
        size_t available = end - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16 || available < 16) return Fail(out);
            if (Le16(chunk + 8) != kFormatPcm) return Fail(out);
            channels = Le16(chunk + 10);
            // Cut to one above the limit before the conversion, so a rate beyond the range of int
            // cannot turn negative and still fails the check below.
            rate = int(std::min<uint32_t>(Le32(chunk + 12), kMaxRate + 1));
            bits = Le16(chunk + 22);
            if (channels < 1 || channels > 2 || rate < 1 || rate > kMaxRate || (bits != 8 && bits != 16))
                return Fail(out);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (channels == 0) return Fail(out);  // the format comes first
            pcm = data + body;
            pcmBytes = size_t(std::min<uint64_t>(length, available));
            break;
        }
        // Stops at a chunk that reaches the end; past this test the length is below what is left,
        // so the step cannot overflow.
        if (length >= available) break;
        // Chunk bodies are padded to an even length: a length of 5 moves on by 6.
        at = body + size_t(length) + size_t(length & 1);
    }
    if (pcm == nullptr) return Fail(out);
    size_t frameBytes = size_t(channels) * size_t(bits / 8);
    size_t frames = pcmBytes / frameBytes;
    if (frames == 0) return Fail(out);
    out->rate = rate;
    out->channels = channels;
    out->samples.resize(frames * size_t(channels));
    if (bits == 8) {
        // 8-bit samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512.
        for (size_t i = 0; i < out->samples.size(); ++i) out->samples[i] = int16_t((int(pcm[i]) - 128) << 8);
    } else {
        for (size_t i = 0; i < out->samples.size(); ++i) out->samples[i] = int16_t(Le16(pcm + 2 * i));
    }
    return true;
}

bool DecodeOggVorbis(const uint8_t* data, size_t size, PcmSound* out, size_t maxFrames) {
    *out = PcmSound{};
    if (data == nullptr || size < 4 || std::memcmp(data, "OggS", 4) != 0) return false;
    MemoryReader reader{data, size};
    // No close callback: the reader owns nothing, and the memory stays the caller's.
    ov_callbacks callbacks{&MemoryReader::Read, &MemoryReader::Seek, nullptr, &MemoryReader::Tell};
    OggVorbis_File file;
    if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0) return false;
    vorbis_info* info = ov_info(&file, -1);
    if (info == nullptr || info->channels < 1 || info->channels > 2 || info->rate < 1 || info->rate > kMaxRate) {
        ov_clear(&file);
        return false;
    }
    out->rate = int(info->rate);
    out->channels = info->channels;
    size_t limit = maxFrames * size_t(info->channels);
    char buffer[8192];
    int section = 0;
    for (;;) {
        long got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
        if (got == OV_HOLE) continue;  // a gap in the stream: go on after it
        if (got <= 0) break;           // the end, or a stream that cannot be read on
        // A chained stream may change its channel count midway; the samples before the change are
        // kept, as one result has a single layout.
        if (vorbis_info* now = ov_info(&file, -1); now == nullptr || now->channels != out->channels) break;
        size_t n = std::min(size_t(got) / 2, limit - out->samples.size());
        size_t old = out->samples.size();
        out->samples.resize(old + n);
        std::memcpy(out->samples.data() + old, buffer, n * 2);
        if (out->samples.size() >= limit) break;
    }
    ov_clear(&file);
    out->samples.resize(out->samples.size() - out->samples.size() % size_t(out->channels));
    if (out->samples.empty()) return Fail(out);
    return true;
}

bool DecodeSoundFile(const uint8_t* data, size_t size, PcmSound* out, size_t maxFrames) {
    if (size >= 4 && std::memcmp(data, "OggS", 4) == 0) return DecodeOggVorbis(data, size, out, maxFrames);
    if (!DecodeWave(data, size, out)) return false;
    if (out->samples.size() / size_t(out->channels) > maxFrames) out->samples.resize(maxFrames * size_t(out->channels));
    return true;
}

}  // namespace platform
