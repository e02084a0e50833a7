// The sound stand-ins: the WAVE and Ogg decoders, the effect library and the
// CD-audio library, on the headless output (streams drain on the virtual clock).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/cdaudio.h"
#include "platform/dsound.h"
#include "platform/headless.h"
#include "platform/sound_file.h"

namespace {

// Checks the sound decoders, the effect calls and the CD calls against WAVE files that are built
// in memory, byte by byte, from a WaveSpec. The decoder tests pass those bytes straight in, the
// effect tests open them as a sound, and the CD tests write them as track files into a temporary
// folder. Both fixtures reset the headless platform before and after a test and start and stop
// their library in between. Playing time passes through AdvanceClock, so lengths can be checked to
// the millisecond without waiting.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
// Low half first, as RIFF wants it: 22050 is 0x5622 and becomes 22 56 00 00.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// The defaults describe a valid file, so a test case changes just the field it is about.
struct WaveSpec {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    uint32_t frames = 2205;     // 100 ms at 22,050 Hz
    int32_t declaredExtra = 0;  // added to the data chunk's declared length
    bool fmtChunk = true;
    bool listChunkFirst = false;  // an odd-length chunk before the format
};

// Lays out the RIFF header, an optional odd chunk, the format chunk and the data. The total length
// is not known until the end, so its four bytes start as zero and are filled in last.
std::vector<uint8_t> Wave(const WaveSpec& spec) {
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    if (spec.listChunkFirst) {
        out.insert(out.end(), {'L', 'I', 'S', 'T'});
        // The declared length is 3 but 4 bytes follow, as a RIFF chunk is padded to an even size
        // and the pad is not counted. A reader that steps over 3 bytes would look for the format
        // chunk one byte too early.
        Put32(out, 3);
        out.insert(out.end(), {'a', 'b', 'c', 0});  // padded to even
    }
    if (spec.fmtChunk) {
        out.insert(out.end(), {'f', 'm', 't', ' '});
        Put32(out, 16);
        Put16(out, spec.format);
        Put16(out, spec.channels);
        Put32(out, spec.rate);
        // Bytes per second, and below it bytes per frame: for the default file 22050 * 1 * 16 / 8
        // = 44100 and 2.
        Put32(out, spec.rate * spec.channels * spec.bits / 8);
        Put16(out, uint32_t(spec.channels * spec.bits / 8));
        Put16(out, spec.bits);
    }
    uint32_t bytes = spec.frames * spec.channels * spec.bits / 8;
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    // The sum is made in 64 bits with a sign, so that a negative extra could also be declared.
    // With an extra of 1000 the default 4410 bytes are declared as 5410.
    Put32(out, uint32_t(int64_t(bytes) + spec.declaredExtra));
    // A fixed pattern whose first byte is 1, a value the 8-bit check further down relies on.
    for (uint32_t i = 0; i < bytes; ++i) out.push_back(uint8_t(i * 7 + 1));
    // The RIFF length leaves out its own eight leading bytes: the default file has 12 + 24 + 8 +
    // 4410 = 4454 bytes and declares 4446.
    uint32_t riff = uint32_t(out.size() - 8);
    for (int k = 0; k < 4; ++k) out[4 + k] = uint8_t(riff >> (8 * k));
    return out;
}

TEST(PlatformSoundFile, WaveFilesDecodeToSixteenBitFrames) {
    struct Case {
        const char* what;
        WaveSpec spec;
        bool ok;
        // Counts single values over all channels, not frames: 2205 stereo frames give 4410.
        size_t samples;
    };
    WaveSpec stereo8;
    stereo8.channels = 2;
    stereo8.bits = 8;
    WaveSpec cut;
    cut.declaredExtra = 1000;  // longer than the file: cut to what is there
    WaveSpec listFirst;
    listFirst.listChunkFirst = true;
    WaveSpec adpcm;
    adpcm.format = 2;
    WaveSpec noFormat;
    noFormat.fmtChunk = false;
    WaveSpec bits24;
    bits24.bits = 24;
    WaveSpec six;
    six.channels = 6;
    WaveSpec empty;
    empty.frames = 0;
    WaveSpec noRate;
    noRate.rate = 0;
    const Case cases[] = {
        {"mono 16-bit", WaveSpec{}, true, 2205},
        {"stereo 8-bit", stereo8, true, 4410},
        {"a data chunk past the end", cut, true, 2205},
        {"a padded chunk before the format", listFirst, true, 2205},
        {"not PCM", adpcm, false, 0},
        {"no format chunk", noFormat, false, 0},
        {"24 bits", bits24, false, 0},
        {"six channels", six, false, 0},
        {"no frame", empty, false, 0},
        {"rate 0", noRate, false, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = Wave(c.spec);
        platform::PcmSound pcm;
        EXPECT_EQ(platform::DecodeWave(bytes.data(), bytes.size(), &pcm), c.ok) << c.what;
        // Also checked for refused files, where the result must hold no samples.
        EXPECT_EQ(pcm.samples.size(), c.samples) << c.what;
    }
    // 8-bit samples are unsigned around 128.
    std::vector<uint8_t> bytes = Wave(stereo8);
    platform::PcmSound pcm;
    ASSERT_TRUE(platform::DecodeWave(bytes.data(), bytes.size(), &pcm));
    // The first data byte is 1, so the first sample is (1 - 128) * 256 = -32512.
    EXPECT_EQ(pcm.samples[0], int16_t((1 - 128) << 8));
    EXPECT_EQ(pcm.channels, 2);
}

TEST(PlatformSoundFile, EveryCutOfAFileIsRefusedOrDecodedWithinIt) {
    std::vector<uint8_t> whole = Wave(WaveSpec{});
    for (size_t n = 0; n < whole.size(); n += 7) {
        // Each cut gets a vector of exactly n bytes, so that a read past the end leaves the
        // allocation and a memory checker can see it.
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + long(n));
        platform::PcmSound pcm;
        if (platform::DecodeSoundFile(cut.data(), cut.size(), &pcm, 1u << 20)) {
            // Two bytes of a 16-bit file make one sample, so the decoded sound cannot be larger
            // than the bytes it came from.
            EXPECT_LE(pcm.samples.size() * 2, n) << n;
        }
    }
    // It has the Ogg mark at the start and no valid page after it, so the mark alone must not be
    // enough.
    std::vector<uint8_t> notOgg = {'O', 'g', 'g', 'S', 1, 2, 3};
    platform::PcmSound pcm;
    EXPECT_FALSE(platform::DecodeSoundFile(notOgg.data(), notOgg.size(), &pcm, 100));
}

class PlatformSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::headless::Reset();
        context_ = DSoundInitialize(nullptr, 0);
        ASSERT_NE(context_, 0);
    }
    void TearDown() override {
        DSoundTerminate(context_);
        platform::headless::Reset();
    }
    int32_t context_ = 0;
};

TEST_F(PlatformSoundTest, ASoundPlaysForItsLengthFromItsOwnCopy) {
    int32_t handle = 0;
    {
        // The vector dies with this block. Everything played below must come from a copy that the
        // open call made.
        std::vector<uint8_t> file = Wave(WaveSpec{});  // 100 ms, freed before playing
        handle = DSoundOpenMem(context_, file.data(), uint32_t(file.size()));
    }
    ASSERT_NE(handle, 0);
    EXPECT_EQ(DSoundIsPlaying(handle), 0);
    ASSERT_EQ(DSoundPlay(handle, 0), 1);
    EXPECT_EQ(DSoundIsPlaying(handle), 1);
    platform::headless::AdvanceClock(90);
    EXPECT_EQ(DSoundIsPlaying(handle), 1);
    // 90 + 20 = 110 ms, past the 100 ms of the sound.
    platform::headless::AdvanceClock(20);
    EXPECT_EQ(DSoundIsPlaying(handle), 0);
    // Twice the rate, half the time.
    ASSERT_EQ(DSoundSetFrequency(handle, 44100), 1);
    ASSERT_EQ(DSoundPlay(handle, 0), 1);
    platform::headless::AdvanceClock(55);
    EXPECT_EQ(DSoundIsPlaying(handle), 0);
}

TEST_F(PlatformSoundTest, ALoopPlaysUntilStopped) {
    std::vector<uint8_t> file = Wave(WaveSpec{});
    int32_t handle = DSoundOpenMem(context_, file.data(), uint32_t(file.size()));
    ASSERT_EQ(DSoundPlay(handle, 1), 1);
    // Ten steps of 73 ms cover 730 ms, more than seven rounds of the sound, and each check falls
    // at another place within it.
    for (int i = 0; i < 10; ++i) {
        platform::headless::AdvanceClock(73);
        EXPECT_EQ(DSoundIsPlaying(handle), 1) << i;
    }
    ASSERT_EQ(DSoundStop(handle, 5), 1);
    EXPECT_EQ(DSoundIsPlaying(handle), 0);
    // Further time must not bring the stopped loop back.
    platform::headless::AdvanceClock(200);
    EXPECT_EQ(DSoundIsPlaying(handle), 0);
}

TEST_F(PlatformSoundTest, DeadHandlesAndContextsAreTolerated) {
    std::vector<uint8_t> file = Wave(WaveSpec{});
    std::vector<uint8_t> junk(64, 0x5A);
    EXPECT_EQ(DSoundOpenMem(context_, junk.data(), uint32_t(junk.size())), 0);
    EXPECT_EQ(DSoundOpenMem(context_ + 1, file.data(), uint32_t(file.size())), 0);
    EXPECT_EQ(DSoundOpenMem(context_, nullptr, 100), 0);
    int32_t handle = DSoundOpenMem(context_, file.data(), uint32_t(file.size()));
    ASSERT_EQ(DSoundClose(handle), 1);
    // Zero, a negative number, a handle already closed and one never given out all get the same
    // answer: 0 from every call.
    for (int32_t dead : {0, -1, handle, 12345}) {
        EXPECT_EQ(DSoundPlay(dead, 0), 0);
        EXPECT_EQ(DSoundStop(dead, 5), 0);
        EXPECT_EQ(DSoundIsPlaying(dead), 0);
        EXPECT_EQ(DSoundSetVolume(dead, 0), 0);
        EXPECT_EQ(DSoundSetPan(dead, 0), 0);
        EXPECT_EQ(DSoundSetFrequency(dead, 22050), 0);
        EXPECT_EQ(DSoundClose(dead), 0);
    }
    // Terminating closes what is left; a second terminate does nothing.
    int32_t left = DSoundOpenMem(context_, file.data(), uint32_t(file.size()));
    // Started as a loop, so it cannot have run out by itself when the check below finds it silent.
    DSoundPlay(left, 1);
    EXPECT_EQ(DSoundTerminate(context_), 1);
    EXPECT_EQ(DSoundIsPlaying(left), 0);
    EXPECT_EQ(DSoundTerminate(context_), 0);
    // The fixture's TearDown terminates context_, so the test leaves a live one in it.
    context_ = DSoundInitialize(nullptr, 0);
}

// A disc folder in a temporary current directory.
class PlatformCdTest : public ::testing::Test {
protected:
    // CDAudioOpen looks for the disc as a folder in the current directory, so the test moves into
    // an empty one of its own before the service starts.
    void SetUp() override {
        platform::headless::Reset();
        char pattern[] = "/tmp/orvane3-cd-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        ASSERT_EQ(CDAudioInitialize(), 1);
    }
    void TearDown() override {
        CDAudioTerminate();
        // The old directory is restored before the removal, so the process is not left standing in
        // a deleted folder.
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
        platform::headless::Reset();
    }
    // Writes any file, also one that is no track. The path is relative and so lands in the
    // temporary directory, and it needs a folder part for create_directories.
    static void Track(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    }
    std::filesystem::path dir_, old_;
};

TEST_F(PlatformCdTest, NoFolderIsNoDisc) {
    EXPECT_LT(CDAudioOpen("ORVANE3"), 0);
    Track("OTHER/track02.wav", Wave(WaveSpec{}));
    EXPECT_LT(CDAudioOpen("ORVANE3"), 0);
    // "." and "OTHER/" do lead to existing folders here, so they must be refused for their form
    // and not because nothing is found.
    for (const char* bad : {"", ".", "..", "../OTHER", "OTHER/"}) EXPECT_LT(CDAudioOpen(bad), 0) << bad;
    EXPECT_EQ(CDAudioGetDriveLetter(-1), '.');
}

TEST_F(PlatformCdTest, TracksAreTheFilesOfTheFolderByNumber) {
    WaveSpec second;
    second.frames = 22050;  // one second
    // The folder is written in small letters and opened in capitals, and the track names differ in
    // case and ending: neither matters for the match.
    Track("orvane3/track02.wav", Wave(second));
    Track("orvane3/TRACK05.CDDA.WAV", Wave(WaveSpec{}));
    Track("orvane3/track07.ogg", {'O', 'g', 'g', 'S', 0});  // unreadable
    Track("orvane3/notes.txt", {'x'});
    int32_t disc = CDAudioOpen("ORVANE3");
    ASSERT_GE(disc, 0);
    // The highest track number, not the number of files: there are three track files, and the last
    // is number 7.
    EXPECT_EQ(CDAudioGetNumTracks(disc), 7u);
    EXPECT_EQ(CDAudioIsInserted(disc), 1);
    EXPECT_EQ(CDAudioPlayTrack(disc, 1, 0), 0);  // the data track
    EXPECT_EQ(CDAudioPlayTrack(disc, 3, 0), 0);  // no file
    EXPECT_EQ(CDAudioPlayTrack(disc, 7, 0), 0);  // not a sound
    // None of the refused calls may have started anything.
    EXPECT_EQ(CDAudioIsPlaying(disc), 0);

    ASSERT_EQ(CDAudioPlayTrack(disc, 5, 0), 1);
    EXPECT_EQ(CDAudioIsPlaying(disc), 1);
    platform::headless::AdvanceClock(150);
    EXPECT_EQ(CDAudioIsPlaying(disc), 0);  // 100 ms, once

    ASSERT_EQ(CDAudioPlayTrack(disc, 2, 1), 1);
    platform::headless::AdvanceClock(5000);
    EXPECT_EQ(CDAudioIsPlaying(disc), 1);  // loops past its second
    ASSERT_EQ(CDAudioStop(disc, 0), 1);
    EXPECT_EQ(CDAudioIsPlaying(disc), 0);

    ASSERT_EQ(CDAudioClose(disc), 1);
    EXPECT_EQ(CDAudioClose(disc), 0);
    // After the close the old number is still passed in, and each call must answer as for no disc.
    EXPECT_EQ(CDAudioGetNumTracks(disc), 0u);
    EXPECT_EQ(CDAudioPlayTrack(disc, 2, 1), 0);
    EXPECT_EQ(CDAudioIsPlaying(disc), 0);
    EXPECT_EQ(CDAudioStop(disc, 0), 0);
}

TEST_F(PlatformCdTest, ADiscTakenOutIsNoLongerInserted) {
    Track("ORVANE3/TRACK02.WAV", Wave(WaveSpec{}));
    int32_t disc = CDAudioOpen("ORVANE3");
    ASSERT_GE(disc, 0);
    EXPECT_EQ(CDAudioGetNumTracks(disc), 2u);
    std::filesystem::remove_all("ORVANE3");
    // The disc was opened while the folder was there, so the answer has to come from a new look at
    // the folder and not from what the open call found.
    EXPECT_EQ(CDAudioIsInserted(disc), 0);
    EXPECT_EQ(CDAudioPlayTrack(disc, 2, 0), 0);
}

TEST_F(PlatformCdTest, NothingWorksBeforeTheServiceStarts) {
    Track("ORVANE3/TRACK02.WAV", Wave(WaveSpec{}));
    // Undoes the start made in SetUp. The same folder that is refused now opens once the service
    // runs again, so the files are not the cause.
    CDAudioTerminate();
    EXPECT_LT(CDAudioOpen("ORVANE3"), 0);
    ASSERT_EQ(CDAudioInitialize(), 1);
    EXPECT_GE(CDAudioOpen("ORVANE3"), 0);
}

}  // namespace
