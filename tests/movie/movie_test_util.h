// Helpers of the movie tests: a fresh temporary folder per test (of this
// process, so that test programs running side by side do not meet) and file I/O.
#pragma once

#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

class MovieTempDir : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() / (std::string("vidlune_") + std::to_string(getpid()) + "_" +
                                                         info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    static void WriteText(const std::string& path, const std::string& text) {
        WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
    }
    static std::vector<uint8_t> ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

    std::filesystem::path dir_;
};

// Works in `folder` while it lives: names without a folder stay free of the
// dots that a temporary folder's own path may hold.
class InFolder {
public:
    explicit InFolder(const std::filesystem::path& folder) : home_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(home_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path home_;
};

// Sends the headless backend's captures into `folder` while it lives,
// whatever the environment says.
class CapturesInto {
public:
    explicit CapturesInto(const std::filesystem::path& folder) {
        if (const char* captures = std::getenv("ORVANE3_CAPTURE_DIR")) saved_ = captures;
        setenv("ORVANE3_CAPTURE_DIR", folder.c_str(), 1);
    }
    ~CapturesInto() {
        if (saved_)
            setenv("ORVANE3_CAPTURE_DIR", saved_->c_str(), 1);
        else
            unsetenv("ORVANE3_CAPTURE_DIR");
    }
    CapturesInto(const CapturesInto&) = delete;
    CapturesInto& operator=(const CapturesInto&) = delete;

private:
    std::optional<std::string> saved_;
};

// The main window's client picture as the headless capture wrote it (0x00RRGGBB).
inline std::vector<uint32_t> ReadCapture(const std::string& path, int* width, int* height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<uint32_t> pixels;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return pixels;
    image.format = PNG_FORMAT_BGRA;
    pixels.resize(size_t(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) pixels.clear();
    for (uint32_t& p : pixels) p &= 0xFFFFFF;
    *width = int(image.width);
    *height = int(image.height);
    return pixels;
}
