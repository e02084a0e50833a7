// What reaches the audio device: the game menu's music and the confirming
// and cancelling effects, heard through SDL's disk audio driver, which
// writes the mixed output (44,100 Hz, 16-bit stereo) into a file.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/audio.h"
#include "platform/cdaudio.h"
#include "tests/shell/sound_fixture.h"

namespace {

class SoundDeviceTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        output_ = (dir_ / "device.raw").string();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
        platform::UseAudioDeviceWhenHeadless(true);
    }
    void TearDown() override {
        SoundTest::TearDown();
        platform::UseAudioDeviceWhenHeadless(false);
    }

    // Waits (real time, up to 5 s) until the device has written a sample
    // louder than `level` after byte `from`; its offset, or -1.
    long WaitForSound(long from, int level) {
        for (int i = 0; i < 500; ++i) {
            std::vector<uint8_t> bytes = ReadFile(output_);
            for (size_t at = size_t(from) & ~size_t(1); at + 1 < bytes.size(); at += 2) {
                int16_t v = int16_t(bytes[at] | bytes[at + 1] << 8);
                if (v > level || v < -level) return long(at);
            }
            usleep(10 * 1000);
        }
        return -1;
    }
    // The loudest sample written after byte `from`.
    int LoudestFrom(long from) {
        std::vector<uint8_t> bytes = ReadFile(output_);
        int loudest = 0;
        for (size_t at = size_t(from) & ~size_t(1); at + 1 < bytes.size(); at += 2)
            loudest = std::max(loudest, std::abs(int(int16_t(bytes[at] | bytes[at + 1] << 8))));
        return loudest;
    }
    long DeviceBytes() { return long(ReadFile(output_).size()); }
    // Lets the device play out what it holds.
    static void Settle() { usleep(150 * 1000); }

    std::string output_;
};

TEST_F(SoundDeviceTest, TheGameMenuMusicAndTheYesNoEffectsAreHeard) {
    StartSound();
    ASSERT_EQ(GetSoundFlags(), SOUND_CD_STARTED | SOUND_DEVICE_STARTED);
    GameStateSetScene(SCENE_GAME_MENU);
    PlaySceneMusic();
    EXPECT_EQ(GetCurrentMusic(), 18);
    EXPECT_GE(WaitForSound(0, 2000), 0) << "music 18 never reached the device";

    StopCdTrack();
    Settle();
    long quiet = DeviceBytes();
    Settle();
    EXPECT_GT(DeviceBytes(), quiet);
    EXPECT_EQ(LoudestFrom(quiet), 0) << "the music went on after it was stopped";
    for (int effect : {8, 9}) {
        long from = DeviceBytes();
        ASSERT_NE(PlayEffect(effect), 0);
        EXPECT_GE(WaitForSound(from, 2000), from) << "effect " << effect << " never reached the device";
        Settle();
    }
}

}  // namespace
