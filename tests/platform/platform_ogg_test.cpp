// Ogg Vorbis CD tracks: a file made here with the Vorbis encoder decodes to
// its rate, channels and length, and plays as a disc track.
#include <gtest/gtest.h>
#include <unistd.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/cdaudio.h"
#include "platform/headless.h"
#include "platform/sound_file.h"

namespace {

// `frames` frames of a 440 Hz tone as Ogg Vorbis.
std::vector<uint8_t> OggTone(int rate, int channels, int frames) {
    // Stays empty if the encoder refuses the parameters, which the caller can test for. Otherwise
    // it collects the pages in stream order, the header bytes of each before its body.
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0) return out;
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    auto put = [&](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, commentPacket, codePacket;
    // A Vorbis stream has to open with these three packets in this order: identification, comment
    // and codec setup.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codePacket);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codePacket);
    // The loop below flushes instead of waiting for full pages, because the first audio packet
    // must start on a new page after the headers.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) put(page);
    // One buffer per channel, not interleaved, large enough for the whole tone at once.
    float** buffer = vorbis_analysis_buffer(&dsp, frames);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) buffer[c][i] = 0.5f * std::sin(6.2831853f * 440.0f * float(i) / float(rate));
    vorbis_analysis_wrote(&dsp, frames);
    // Writing zero frames marks the end of the stream. Without it the encoder would keep back the
    // last blocks, and the decoded length could not come out exact.
    vorbis_analysis_wrote(&dsp, 0);
    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        // No packet is taken here, as the bitrate stage hands the packets out through the flush
        // below.
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page) != 0) put(page);
        }
    }
    while (ogg_stream_flush(&stream, &page) != 0) put(page);
    // Torn down in the reverse order of setup, since the block refers to the analysis state and
    // that state to the info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

TEST(PlatformOgg, AnOggFileDecodesToItsRateChannelsAndLength) {
    for (int channels : {1, 2}) {
        std::vector<uint8_t> file = OggTone(22050, channels, 4410);
        ASSERT_FALSE(file.empty());
        platform::PcmSound pcm;
        ASSERT_TRUE(platform::DecodeSoundFile(file.data(), file.size(), &pcm, 1u << 20)) << channels;
        EXPECT_EQ(pcm.rate, 22050);
        EXPECT_EQ(pcm.channels, channels);
        EXPECT_EQ(pcm.samples.size(), size_t(4410 * channels));
        // The tone has half the full amplitude, a peak near 16384 in 16-bit samples, so 8000
        // leaves room for coding loss.
        int loudest = 0;
        for (int16_t v : pcm.samples) loudest = std::max(loudest, std::abs(int(v)));
        EXPECT_GT(loudest, 8000);  // the tone, not silence
        // A limit cuts it; a cut file decodes no further than it goes, or not at all.
        ASSERT_TRUE(platform::DecodeOggVorbis(file.data(), file.size(), &pcm, 1000));
        // The limit counts frames and not samples: 1000 gives 2000 samples in stereo.
        EXPECT_EQ(pcm.samples.size(), size_t(1000 * channels));
        // The result is not examined because success and failure are both allowed. If nothing is
        // decoded, `pcm` may still hold the 1000 frames from before, which also stay under the
        // bound.
        platform::DecodeOggVorbis(file.data(), file.size() / 2, &pcm, 1u << 20);
        EXPECT_LT(pcm.samples.size(), size_t(4410 * channels));
    }
}

TEST(PlatformOgg, AnOggTrackPlaysFromTheDisc) {
    platform::headless::Reset();
    char pattern[] = "/tmp/orvane3-ogg-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::filesystem::path old = std::filesystem::current_path();
    // The disc folder is opened by a relative name, so the working directory must be the temporary
    // folder while the test runs.
    std::filesystem::current_path(pattern);
    std::filesystem::create_directory("ORVANE3");
    std::vector<uint8_t> file = OggTone(44100, 2, 44100);  // one second
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the disc is opened.
    std::ofstream("ORVANE3/track03.cdda.ogg", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), long(file.size()));
    ASSERT_EQ(CDAudioInitialize(), 1);
    int32_t disc = CDAudioOpen("ORVANE3");
    // Only track 3 has a file, yet the count is 3: it follows the highest track number, not the
    // number of files.
    EXPECT_EQ(CDAudioGetNumTracks(disc), 3u);
    EXPECT_EQ(CDAudioPlayTrack(disc, 3, 0), 1);
    // 900 of the 1000 milliseconds; the next step reaches 1100, past the end of the track.
    platform::headless::AdvanceClock(900);
    EXPECT_EQ(CDAudioIsPlaying(disc), 1);
    platform::headless::AdvanceClock(200);
    EXPECT_EQ(CDAudioIsPlaying(disc), 0);
    CDAudioTerminate();
    // The old directory is restored first, so that the process does not stand in a folder that is
    // being deleted.
    std::filesystem::current_path(old);
    std::filesystem::remove_all(pattern);
    platform::headless::Reset();
}

}  // namespace
