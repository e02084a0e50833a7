// A headless main window with the application, the screen view and the
// stand-in resident pictures loaded, for the picture store and the dialog
// tests; input comes from headless scripts.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/host_window.h"
#include "engine/surface.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/picture_store.h"
#include "shell/screen_window.h"
#include "shell/work_buffers.h"
#include "tests/shell/shell_fixture.h"
#include "tools/datakit/pictures.h"

class ToolkitTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        host = OpenTestGameWindow("ToolkitTest", &window);
        ASSERT_NE(host, nullptr);
        theScreenWindow.AttachToWindow(window, nullptr);
        ASSERT_EQ(KeepPictureBuffer.Alloc(kKeepPictureFileBytes), 1);
        ASSERT_EQ(PictureCacheBuffer.Alloc(1280000), 1);
        WriteFile("KEEPGRP.DAT", KeepFile());
        thePictureStore.Load(PictureCacheBuffer.Data(), PictureCacheBuffer.Size());
        Drain();
    }

    void TearDown() override {
        thePictureStore.Free();
        ShellTest::TearDown();
    }

    static const std::vector<uint8_t>& KeepFile() {
        static const std::vector<uint8_t> bytes = datakit::BuildKeepPictureFile();
        return bytes;
    }

    // Pumps until the queue and the script are empty.
    static void Drain() {
        for (int i = 0; i < 100000; ++i) {
            platform::Message m;
            if (!platform::PeekMessage(&m)) {
                if (platform::headless::PendingSteps() == 0) return;
                continue;
            }
            platform::DispatchMessage(m);
        }
    }

    static void Script(const std::string& text) {
        std::string error;
        ASSERT_TRUE(platform::headless::LoadScript(text, &error)) << error;
    }

    // A click held for 50 ms, so that the host's polls see the button down.
    static std::string Click(int x, int y, bool right = false) {
        const char* button = right ? " right" : "";
        return "press " + std::to_string(x) + " " + std::to_string(y) + button + "\nwait 50\nrelease" + button + "\n";
    }
    // A press and its release queued together, as a quick mouse gives them.
    static std::string QuickClick(int x, int y) {
        return "click " + std::to_string(x) + " " + std::to_string(y) + "\n";
    }

    uint8_t Pixel(int x, int y) const { return host->GetSurface().GetPixel(x, y); }
    // A rectangle of the surface, row by row.
    std::vector<uint8_t> Area(int x, int y, int w, int h) const {
        std::vector<uint8_t> out;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) out.push_back(Pixel(i, j));
        return out;
    }

    platform::WindowHandle window = nullptr;
    HostWindow* host = nullptr;
};
