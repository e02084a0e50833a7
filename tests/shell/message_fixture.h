// A headless main window with the work buffers, the shell's generated data
// files and the services of the message window up: pictures, faces,
// palettes and messages.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/host_window.h"
#include "engine/surface.h"
#include "platform/headless.h"
#include "shell/dialog_script.h"
#include "shell/face_archive.h"
#include "shell/message_transcript.h"
#include "shell/message_window.h"
#include "shell/palette_bank.h"
#include "shell/picture_store.h"
#include "shell/screen_window.h"
#include "shell/work_buffers.h"
#include "tests/shell/data_files_fixture.h"
#include "tests/shell/shell_fixture.h"
#include "world/game_state.h"
#include "world/person.h"

// Base for tests that need the message window working. The services are globals shared by all
// tests in the process, so SetUp brings them to a known state and TearDown closes them again.
class MessageTest : public ShellTest {
protected:
    // The order matters: the buffers exist before the picture store is given one, and the data
    // files are written before the archives and the message window open them.
    void SetUp() override {
        ShellTest::SetUp();
        host = OpenTestGameWindow("MessageTest", &window);
        ASSERT_NE(host, nullptr);
        AllocWorkBuffers();
        WriteShellDataFiles();
        theScreenWindow.AttachToWindow(window, nullptr);
        thePictureStore.Load(PictureCacheBuffer.Data(), PictureCacheBuffer.Size());
        theFaceArchive.Init();
        ASSERT_EQ(theFaceArchive.Open(), 1);
        ASSERT_EQ(thePaletteBank.Open(), 1);
        ASSERT_EQ(theMessageWindow.Init(), 1);
        // Section choice depends on this state, and tests change it, so each one starts from the
        // same values.
        GameStateSetMode(0);
        GameStateSetChapter(0);
        GameStateSetSubChapter(0);
        GameStateSetDay(1);
        PersonSetRank(0, 0);
        ClearMessageTranscript();
    }

    void TearDown() override {
        dialog_script::Stop();
        theMessageWindow.Close();
        theFaceArchive.Close();
        thePaletteBank.Close();
        thePictureStore.Free();
        ClearMessageTranscript();
        ShellTest::TearDown();
    }

    // A failed assertion here only leaves this function; the calling test runs on, though it is
    // marked as failed.
    static void Script(const std::string& text) {
        std::string error;
        ASSERT_TRUE(platform::headless::LoadScript(text, &error)) << error;
    }

    uint8_t Pixel(int x, int y) const { return host->GetSurface().GetPixel(x, y); }
    // Row by row from the top left, w * h bytes, so two areas of equal size compare directly.
    std::vector<uint8_t> Area(int x, int y, int w, int h) const {
        std::vector<uint8_t> out;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) out.push_back(Pixel(i, j));
        return out;
    }
    std::vector<uint8_t> Screen() const { return Area(0, 0, 640, 480); }

    // Fills the screen with a pattern, so that restoring it can be checked.
    void PaintPattern() {
        std::vector<uint8_t> pattern(640 * 480);
        // Values run from 64 to 213. A step right adds 7 and a step down 131, modulo 150 (64, then
        // 71 beside it and 195 below), so pixels restored one place off show up.
        for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = uint8_t(64 + (i * 7 + i / 640) % 150);
        theScreenWindow.BeginUpdate();
        theScreenWindow.Blit(0, 0, 640, 480, 0, pattern.data());
        theScreenWindow.EndUpdate();
    }

    // Both are null until SetUp has opened the window.
    platform::WindowHandle window = nullptr;
    HostWindow* host = nullptr;
};
