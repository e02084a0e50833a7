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
#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/program.h"
#include "shell/work_buffers.h"

struct ProcessExit {
    int code;
};

inline void ThrowOnExit(int code) { throw ProcessExit{code}; }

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
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
        platform::headless::Reset();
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
