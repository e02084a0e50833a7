// What reaches the audio device: the game menu's music and the confirming
// and cancelling effects, heard through SDL's disk audio driver, which
// writes the mixed output (44,100 Hz, 16-bit stereo) into a file.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "engine/application.h"
#include "platform/audio.h"
#include "platform/cdaudio.h"
#include "shell/dialog_script.h"
#include "shell/yes_no_box.h"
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
        platform::RegisterWindowClass("SoundDeviceTest", platform::DefWindowProc);
        window_ = platform::CreateTopWindow("SoundDeviceTest", "test", 0, 0, 640, 480);
        static int instance = 0;
        ASSERT_EQ(theApplication.Init(&instance, window_, 640, 480, nullptr, nullptr), 1);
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
    static void Settle() { usleep(300 * 1000); }

    std::string output_;
    platform::WindowHandle window_ = nullptr;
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
    // A yes/no question confirms with effect 8 and cancels with effect 9.
    dialog_script::Start();
    for (bool yes : {true, false}) {
        long from = DeviceBytes();
        yes ? dialog_script::AnswerYes() : dialog_script::AnswerNo();
        EXPECT_EQ(AskYesNo(-1, -1, window_), yes ? 1 : 0);
        bool playing = false;
        for (int c = 0; c < kSoundChannelCount; ++c) playing = playing || ChannelEffect(c) == (yes ? 8 : 9);
        EXPECT_TRUE(playing);
        EXPECT_GE(WaitForSound(from, 2000), from) << "the " << (yes ? "yes" : "no") << " never reached the device";
        Settle();
    }
    dialog_script::Stop();
}

}  // namespace
