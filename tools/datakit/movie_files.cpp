#include "tools/datakit/movie_files.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "movie/vidlune.h"

namespace {

// Digits 0-9 in 3 x 5 cells, one row of 3 bits per entry (high bit left).
constexpr uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};
constexpr uint32_t kBars[8] = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00, 0xFF00FF, 0xFF0000, 0x0000FF, 0x000000};
constexpr uint32_t kBand = 0x303030;

int SamplesPerFrame(const AviSpec& spec) { return spec.sampleRate > 0 ? spec.sampleRate / spec.framesPerSecond : 0; }

int SoundFrames(const AviSpec& spec) {
    return spec.sampleRate > 0 ? spec.frames + std::max(0, spec.extraSoundFrames) : 0;
}

int16_t ToneSample(const AviSpec& spec, uint32_t sample) {
    const double t = double(sample) / spec.sampleRate;
    return int16_t(std::lround(6000.0 * std::sin(2 * M_PI * (spec.toneHz + 20 * spec.seed) * t)));
}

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
    void End(size_t at) {
        uint32_t size = uint32_t(bytes.size() - at - 4);
        for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(size >> (8 * i));
        if (bytes.size() & 1) bytes.push_back(0);
    }
    std::vector<uint8_t> bytes;
};

void StreamHeader(RiffWriter& w, const char* type, const char* handler, uint32_t scale, uint32_t rate, uint32_t length,
                  uint32_t bufferSize, uint32_t sampleSize, int width, int height) {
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

std::vector<uint32_t> TestPatternFrame(const AviSpec& spec, int frame) {
    const int width = std::max(0, spec.width), height = std::max(0, spec.height);
    std::vector<uint32_t> pixels(size_t(width) * size_t(height), kBand);
    const int barsHeight = height * 2 / 3 / 4 * 4;  // whole 4 x 4 blocks
    for (int y = 0; y < barsHeight; ++y)
        for (int x = 0; x < width; ++x)
            pixels[size_t(y) * size_t(width) + size_t(x)] = kBars[(x * 8 / width + spec.seed) % 8];

    // From 4 up the digits keep to whole 4 x 4 blocks, which block codecs keep exact.
    int scale = std::max(1, (height - barsHeight) / 7);
    if (scale >= 4) scale &= ~3;
    int top = barsHeight + (height - barsHeight - 5 * scale) / 2;
    if (scale >= 4) top &= ~3;
    const std::string number = std::to_string(std::max(0, frame));
    for (size_t d = 0; d < number.size(); ++d) {
        const uint8_t* glyph = kDigits[number[d] - '0'];
        for (int row = 0; row < 5 * scale; ++row)
            for (int col = 0; col < 3 * scale; ++col) {
                const int x = scale + int(d) * 4 * scale + col, y = top + row;
                if (x >= width || y < 0 || y >= height || !(glyph[row / scale] & (4 >> (col / scale)))) continue;
                pixels[size_t(y) * size_t(width) + size_t(x)] = 0xFFFFFF;
            }
    }
    return pixels;
}

namespace {

// Writes the movie through libavformat with the codec's encoder.
class EncodedAviWriter {
public:
    ~EncodedAviWriter() {
        avcodec_free_context(&video_);
        avcodec_free_context(&audio_);
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        if (format_ && format_->pb) avio_closep(&format_->pb);
        avformat_free_context(format_);
    }

    bool Write(const std::string& path, const AviSpec& spec) {
        if (spec.width % 4 || spec.height % 4) return false;
        if (avformat_alloc_output_context2(&format_, nullptr, "avi", path.c_str()) < 0) return false;
        packet_ = av_packet_alloc();
        frame_ = av_frame_alloc();
        if (!packet_ || !frame_) return false;
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MSVIDEO1);
        if (!codec || !(video_ = avcodec_alloc_context3(codec))) return false;
        video_->width = spec.width;
        video_->height = spec.height;
        video_->pix_fmt = AV_PIX_FMT_RGB555LE;
        video_->time_base = AVRational{1, spec.framesPerSecond};
        video_->framerate = AVRational{spec.framesPerSecond, 1};
        video_->gop_size = spec.framesPerSecond;
        if (!AddStream(video_, codec, &videoStream_)) return false;
        if (spec.sampleRate > 0) {
            const AVCodec* pcm = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
            if (!pcm || !(audio_ = avcodec_alloc_context3(pcm))) return false;
            audio_->sample_fmt = AV_SAMPLE_FMT_S16;
            audio_->sample_rate = spec.sampleRate;
            av_channel_layout_default(&audio_->ch_layout, 1);
            audio_->time_base = AVRational{1, spec.sampleRate};
            if (!AddStream(audio_, pcm, &audioStream_)) return false;
        }
        if (avio_open(&format_->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return false;
        if (avformat_write_header(format_, nullptr) < 0) return false;

        const int samplesPerFrame = SamplesPerFrame(spec), soundFrames = SoundFrames(spec);
        uint32_t sample = 0;
        for (int f = 0; f < std::max(spec.frames, soundFrames); ++f) {
            if (f < spec.frames && !SendPicture(spec, f)) return false;
            if (f < soundFrames && samplesPerFrame > 0) {
                if (!NewFrame(AV_SAMPLE_FMT_S16, [&](AVFrame* a) {
                        a->nb_samples = samplesPerFrame;
                        return av_channel_layout_copy(&a->ch_layout, &audio_->ch_layout) >= 0;
                    }))
                    return false;
                frame_->sample_rate = spec.sampleRate;
                auto* out = reinterpret_cast<int16_t*>(frame_->data[0]);
                for (int i = 0; i < samplesPerFrame; ++i) out[i] = ToneSample(spec, sample + uint32_t(i));
                frame_->pts = sample;
                sample += uint32_t(samplesPerFrame);
                if (!Send(audio_, audioStream_, frame_)) return false;
            }
        }
        if (!Send(video_, videoStream_, nullptr) || (audio_ && !Send(audio_, audioStream_, nullptr))) return false;
        if (av_write_trailer(format_) < 0) return false;
        return avio_closep(&format_->pb) >= 0;
    }

private:
    bool AddStream(AVCodecContext* context, const AVCodec* codec, AVStream** stream) {
        if (format_->oformat->flags & AVFMT_GLOBALHEADER) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(context, codec, nullptr) < 0) return false;
        *stream = avformat_new_stream(format_, nullptr);
        if (!*stream || avcodec_parameters_from_context((*stream)->codecpar, context) < 0) return false;
        (*stream)->time_base = context->time_base;
        return true;
    }

    template <typename Shape>
    bool NewFrame(int format, Shape shape) {
        av_frame_unref(frame_);
        frame_->format = format;
        return shape(frame_) && av_frame_get_buffer(frame_, 0) >= 0;
    }

    bool SendPicture(const AviSpec& spec, int f) {
        if (!NewFrame(AV_PIX_FMT_RGB555LE, [&](AVFrame* v) {
                v->width = spec.width;
                v->height = spec.height;
                return true;
            }))
            return false;
        const std::vector<uint32_t> pixels = TestPatternFrame(spec, f);
        for (int y = 0; y < spec.height; ++y) {
            auto* row = reinterpret_cast<uint16_t*>(frame_->data[0] + ptrdiff_t(y) * frame_->linesize[0]);
            for (int x = 0; x < spec.width; ++x) {
                const uint32_t p = pixels[size_t(y) * size_t(spec.width) + size_t(x)];
                row[x] = uint16_t(((p >> 19) & 31) << 10 | ((p >> 11) & 31) << 5 | ((p >> 3) & 31));
            }
        }
        frame_->pts = f;
        return Send(video_, videoStream_, frame_);
    }

    // Encodes `frame` (null: the end) and writes every packet that comes out.
    bool Send(AVCodecContext* context, AVStream* stream, AVFrame* frame) {
        if (avcodec_send_frame(context, frame) < 0) return false;
        int got;
        while ((got = avcodec_receive_packet(context, packet_)) >= 0) {
            av_packet_rescale_ts(packet_, context->time_base, stream->time_base);
            packet_->stream_index = stream->index;
            if (av_interleaved_write_frame(format_, packet_) < 0) return false;
        }
        return got == AVERROR(EAGAIN) || got == AVERROR_EOF;
    }

    AVFormatContext* format_ = nullptr;
    AVCodecContext* video_ = nullptr;
    AVCodecContext* audio_ = nullptr;
    AVStream* videoStream_ = nullptr;
    AVStream* audioStream_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
};

}  // namespace

bool WriteTestAvi(const std::string& path, const AviSpec& spec) {
    if (spec.width <= 0 || spec.height <= 0 || spec.framesPerSecond <= 0 || spec.frames <= 0) return false;
    if (spec.codec == AviCodec::MsVideo1) {
        EncodedAviWriter writer;
        if (writer.Write(path, spec)) return true;
        std::remove(path.c_str());
        return false;
    }
    const bool sound = spec.sampleRate > 0;
    const uint32_t rowBytes = uint32_t(spec.width * 3 + 3) & ~3u;
    const uint32_t frameBytes = rowBytes * uint32_t(spec.height);
    const uint32_t samplesPerFrame = uint32_t(SamplesPerFrame(spec));
    const int soundFrames = SoundFrames(spec);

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
    StreamHeader(w, "vids", "DIB ", 1, uint32_t(spec.framesPerSecond), uint32_t(spec.frames), frameBytes, 0, spec.width,
                 spec.height);
    size_t strf = w.Begin("strf");
    w.U32(40), w.U32(uint32_t(spec.width)), w.U32(uint32_t(spec.height));
    w.U16(1), w.U16(24);
    w.U32(0), w.U32(frameBytes), w.U32(0), w.U32(0), w.U32(0), w.U32(0);
    w.End(strf);
    w.End(strl);

    if (sound) {
        strl = w.Begin("LIST", "strl");
        StreamHeader(w, "auds", "\0\0\0\0", 2, uint32_t(spec.sampleRate) * 2, samplesPerFrame * uint32_t(soundFrames),
                     samplesPerFrame * 2, 2, 0, 0);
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
    uint32_t sample = 0;
    auto picture = [&](int f) {
        const size_t chunk = w.Begin("00db");
        const std::vector<uint32_t> pixels = TestPatternFrame(spec, f);
        for (int row = spec.height - 1; row >= 0; --row) {  // bottom-up rows
            const size_t rowStart = w.bytes.size();
            for (int x = 0; x < spec.width; ++x) {
                const uint32_t p = pixels[size_t(row) * size_t(spec.width) + size_t(x)];
                w.bytes.push_back(uint8_t(p)), w.bytes.push_back(uint8_t(p >> 8)), w.bytes.push_back(uint8_t(p >> 16));
            }
            while (w.bytes.size() - rowStart < rowBytes) w.bytes.push_back(0);
        }
        index.push_back({"00db", uint32_t(chunk - 4 - moviStart), frameBytes});
        w.End(chunk);
    };
    auto tone = [&] {
        const size_t chunk = w.Begin("01wb");
        for (uint32_t i = 0; i < samplesPerFrame; ++i, ++sample) w.U16(uint16_t(ToneSample(spec, sample)));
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
        w.U32(0x10);
        w.U32(e.offset);
        w.U32(e.size);
    }
    w.End(idx1);
    w.End(riff);

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(w.bytes.data(), 1, w.bytes.size(), file) == w.bytes.size();
    return std::fclose(file) == 0 && ok;
}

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
