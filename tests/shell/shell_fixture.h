// Shared set-up of the shell's tests: a fresh headless backend, a fresh
// application and program state, a temporary current directory, and an
// exit hook that leaves by throwing so that a shut-down can be watched.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/heap_buffer.h"
#include "engine/host_window.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/program.h"
#include "shell/work_buffers.h"

struct ProcessExit {
    int code;
};

inline void ThrowOnExit(int code) { throw ProcessExit{code}; }

inline intptr_t TestGameWindowProc(platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return theApplication.HandleMessage(window, message, wParam, lParam);
}

// Opens a headless 640×480 game window of class `className` with the
// application over it; the host window, or null (with a test failure).
inline HostWindow* OpenTestGameWindow(const char* className, platform::WindowHandle* window) {
    platform::RegisterWindowClass(className, &TestGameWindowProc);
    *window = platform::CreateTopWindow(className, "test", 0, 0, 640, 480);
    static int instance = 0;
    if (*window == nullptr || theApplication.Init(&instance, *window, 640, 480, nullptr, nullptr) != 1) {
        ADD_FAILURE() << "cannot open the test window " << className;
        return nullptr;
    }
    return theApplication.GetHostWindow(*window);
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetApplicationForTests();
        platform::headless::Reset();
        ResetProgramForTests();
        FreeWorkBuffers();
        ResetMemoryWatch();
        EngineHeapSetLimit(0);
        platform::SetExitHook(ThrowOnExit);
        // A table of cases may run SetUp again before TearDown: the folder of
        // the earlier round goes first.
        LeaveFolder();
        char pattern[] = "/tmp/orvane3-shell-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }

    void TearDown() override {
        platform::SetExitHook(nullptr);
        FreeWorkBuffers();
        ResetApplicationForTests();
        ResetProgramForTests();
        ResetMemoryWatch();
        EngineHeapSetLimit(0);
        LeaveFolder();
        platform::headless::Reset();
    }

    // Back to where the test started, the test's folder removed.
    void LeaveFolder() {
        if (dir_.empty()) return;
        std::filesystem::current_path(old_);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
        dir_.clear();
    }

    static void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    static std::vector<uint8_t> ReadFile(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Message-box texts shown so far.
    static std::vector<std::string> BoxTexts() {
        std::vector<std::string> texts;
        for (const auto& box : platform::headless::MessageBoxes()) texts.push_back(box.text);
        return texts;
    }

    // Dispatches every queued message.
    static void PumpAll() {
        platform::Message message;
        while (platform::PeekMessage(&message)) platform::DispatchMessage(message);
    }

    std::filesystem::path dir_;
    std::filesystem::path old_;
};
