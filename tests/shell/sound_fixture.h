// The shell fixture with the generated sounds in the current directory:
// WAVE.DAT and the disc folder ORVANE3/ with its music tracks, the settings
// for music and effects on, and the sound service down again afterwards.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "shell/sound.h"
#include "tests/shell/shell_fixture.h"
#include "tools/datakit/sounds.h"
#include "world/game_state.h"

class SoundTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        std::ranges::fill(GameStateBytes(), uint8_t(0));
        GameStateSetMusic(255);
        GameStateSetMusicOn(1);
        GameStateSetSoundOn(1);
        ASSERT_FALSE(GeneratedSounds().empty());
        std::filesystem::copy(GeneratedSounds(), ".", std::filesystem::copy_options::recursive);
    }

    void TearDown() override {
        SoundShutdown();
        ShellTest::TearDown();
    }

    // SoundInit and ReadWaveDirectory, as start-up runs them.
    static void StartSound() {
        SoundInit();
        ReadWaveDirectory();
    }

    // The generated sounds, written once for the whole test program.
    static const std::filesystem::path& GeneratedSounds() {
        static const std::filesystem::path* folder = [] {
            auto* path = new std::filesystem::path;  // kept for the removal at exit
            char pattern[] = "/tmp/orvane3-sounds-XXXXXX";
            std::string error;
            if (mkdtemp(pattern) == nullptr) return path;
            *path = pattern;
            std::atexit([] {
                std::error_code ignored;
                std::filesystem::remove_all(GeneratedSounds(), ignored);
            });
            if (!datakit::WriteSounds(pattern, &error)) path->clear();
            return path;
        }();
        return *folder;
    }

    static int BusyChannels() {
        int n = 0;
        for (int c = 0; c < kSoundChannelCount; ++c) n += ChannelEffect(c) != 255;
        return n;
    }
};
