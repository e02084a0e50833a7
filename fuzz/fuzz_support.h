// Shared parts of the fuzz targets: the headless backend, and a private
// scratch folder (the current directory) where an input is written as the
// file under test.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace fuzz {

// Selects the headless backend and moves into a new temporary folder, in
// memory when the machine has a memory file system, removed when the run ends.
inline std::string& ScratchFolder() {
    static std::string folder;
    return folder;
}

inline void RemoveScratchFolder() {
    std::error_code ignored;
    if (!ScratchFolder().empty()) std::filesystem::remove_all(ScratchFolder(), ignored);
}

inline void EnterScratchFolder() {
    setenv("ORVANE3_HEADLESS", "1", 1);
    std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = base + "/orvane-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0) {
        std::perror("fuzz scratch folder");
        std::abort();
    }
    ScratchFolder() = pattern;
    std::atexit(RemoveScratchFolder);
}

// The procedure of the targets' own windows.
inline intptr_t PlainWindowProc(platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return platform::DefWindowProc(window, message, wParam, lParam);
}

inline bool WriteFile(const char* name, const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(name, "wb");
    if (!file) return false;
    bool ok = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && ok;
}

inline bool WriteFile(const char* name, const std::vector<uint8_t>& bytes) {
    return WriteFile(name, bytes.data(), bytes.size());
}

inline std::vector<uint8_t> ReadFile(const char* name) {
    std::vector<uint8_t> bytes;
    if (std::FILE* file = std::fopen(name, "rb")) {
        uint8_t block[4096];
        for (size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;)
            bytes.insert(bytes.end(), block, block + got);
        std::fclose(file);
    }
    return bytes;
}

// True when a format holds a number of more than four digits: a width or
// precision that large is valid, but a hundred million blanks are no test.
inline bool HasHugeCount(const std::string& format) {
    int digits = 0;
    for (char c : format) {
        digits = c >= '0' && c <= '9' ? digits + 1 : 0;
        if (digits > 4) return true;
    }
    return false;
}

// A property of the code under test does not hold: a crash libFuzzer reports.
inline void Check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace fuzz
