// Drawing's hot path: full-screen blits in each raster mode, presenting a
// whole 640×480 frame through the real backend (off screen, the window
// surface path), a 200-byte message through the text view. Each is printed
// with its ratio to a plain baseline of the same bytes: a memcpy between
// page-aligned buffers, and for the present the plainest conversion of the
// same pixels through a 256-entry colour table.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/baseline.h"
#include "engine/surface.h"
#include "engine/text_view.h"
#include "platform/core.h"
#include "platform/platform.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

intptr_t DrawBenchProc(platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return platform::DefWindowProc(window, message, wParam, lParam);
}

// The main window on the real backend, drawn off screen.
platform::WindowHandle BenchWindow() {
    static platform::WindowHandle window = [] {
        unsetenv("ORVANE3_HEADLESS");
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (platform::WindowHandle main = platform::GetMainWindow()) return main;
        platform::RegisterWindowClass("OrvaneDrawBench", DrawBenchProc);
        int w = 0, h = 0;  // a client area of the picture's whole size
        platform::AdjustWindowSize(kWidth, kHeight, true, false, &w, &h);
        return platform::CreateTopWindow("OrvaneDrawBench", "draw", 0, 0, w, h);
    }();
    return window;
}

// A picture with every byte value, about one in eight of them 0.
const std::vector<uint8_t>& Picture() {
    static const std::vector<uint8_t> picture = [] {
        std::vector<uint8_t> p(size_t(kWidth) * kHeight);
        uint32_t seed = 12345;
        for (uint8_t& b : p) {
            seed = seed * 1103515245u + 12345u;
            b = uint8_t(seed >> 16);
            if ((seed >> 8 & 7) == 0) b = 0;
        }
        return p;
    }();
    return picture;
}

void BM_Memcpy(benchmark::State& state) {
    const size_t bytes = size_t(state.range(0));
    bench::PageBuffer from(bytes, 7), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_Memcpy)->Arg(kWidth* kHeight)->Arg(392 * 76);

// The present's baseline: 640×480 indexes to 32-bit colours through a table, nothing else.
void ConvertThroughTable(const uint8_t* from, uint32_t* to, const uint32_t* table) {
    for (size_t i = 0; i < size_t(kWidth) * kHeight; ++i) to[i] = table[from[i]];
    benchmark::ClobberMemory();
}

struct ConversionBuffers {
    bench::PageBuffer from{size_t(kWidth) * kHeight};
    bench::PageBuffer to{size_t(kWidth) * kHeight * 4};
    uint32_t table[256];
    ConversionBuffers() {
        std::memcpy(from.data(), Picture().data(), from.size());
        for (uint32_t i = 0; i < 256; ++i) table[i] = i * 0x010203u & 0xFFFFFF;
    }
    void Run() { ConvertThroughTable(from.data(), reinterpret_cast<uint32_t*>(to.data()), table); }
};

double TableConversionNs() {
    static ConversionBuffers buffers;
    static const double ns = bench::MeanNs([] { buffers.Run(); });
    return ns;
}

void BM_TableConversion(benchmark::State& state) {
    static ConversionBuffers buffers;
    for (auto _ : state) buffers.Run();
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_TableConversion);

// A surface without a window: the blit alone, nothing presented.
void BM_BlitFullScreen(benchmark::State& state) {
    Surface surface;
    surface.Create(nullptr, kWidth, kHeight, 1);
    surface.SetDrawMode(int(state.range(0)));
    const uint8_t* pixels = Picture().data();
    bench::LoopAgainst(state, bench::MemcpyNs(size_t(kWidth) * kHeight), [&] {
        surface.Blit(0, 0, kWidth, kHeight, pixels);
        benchmark::ClobberMemory();
    });
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_BlitFullScreen)->DenseRange(0, 5)->ArgName("mode");

// 1-bit images of glyph size over a whole surface without a window: the
// expansion of glyph bits alone, opaque (mode 0) and transparent (mode 4).
void BM_DrawBitsGlyphs(benchmark::State& state) {
    Surface surface;
    surface.Create(nullptr, kWidth, kHeight, 1);
    surface.SetTextState(int(state.range(0)), 31, 16);
    uint8_t bits[32];
    for (int i = 0; i < 32; ++i) bits[i] = uint8_t(Picture()[size_t(i)] | 0x11);
    int64_t glyphs = 0;
    bench::LoopAgainst(state, bench::MemcpyNs(size_t(kWidth) * kHeight), [&] {
        for (int y = 0; y + 16 <= kHeight; y += 16)
            for (int x = 0; x + 16 <= kWidth; x += 16) surface.DrawBits(x, y, 16, 16, bits);
        glyphs += (kWidth / 16) * (kHeight / 16);
        benchmark::ClobberMemory();
    });
    state.SetItemsProcessed(glyphs);
}
BENCHMARK(BM_DrawBitsGlyphs)->Arg(RASTER_COPY)->Arg(RASTER_TRANSPARENT)->ArgName("mode");

// Presents of the whole frame through the real backend: arg 1 alternates
// two pictures, so that every row changes; arg 0 presents the same picture
// again, which leaves the screen untouched.
void BM_PresentFullFrame(benchmark::State& state) {
    platform::WindowHandle window = BenchWindow();
    if (window == nullptr) {
        state.SkipWithError("no window");
        return;
    }
    const bool changing = state.range(0) != 0;
    std::vector<uint8_t> other(Picture());
    for (uint8_t& b : other) b = uint8_t(b + 1);
    const uint8_t* pictures[2] = {Picture().data(), changing ? other.data() : Picture().data()};
    platform::ColorEntry table[256];
    for (int i = 0; i < 256; ++i) table[i] = {uint8_t(i), uint8_t(i * 3), uint8_t(i * 7)};
    int turn = 0;
    bench::LoopAgainst(state, TableConversionNs(), [&] {
        platform::PresentIndexed(window, pictures[turn ^= 1], kWidth, kWidth, kHeight, 0, 0, kWidth, kHeight, table);
        benchmark::DoNotOptimize(platform::detail::MainClientPicture().pixels.data());  // read, as the screen does
    });
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_PresentFullFrame)->Arg(1)->Arg(0)->ArgName("changing");

// Four lines of 15 two-byte characters and 19 letters: 200 bytes, a
// 392 × 76 area, drawn and presented once per call as the game does.
std::string Message() {
    std::string text;
    for (int line = 0; line < 4; ++line) {
        for (int i = 0; i < 15; ++i) text += "决";
        text += "ABCDEFGHIJKLMabcdef";
        text += '\n';
    }
    return text;
}

void BM_DrawMessage(benchmark::State& state) {
    platform::WindowHandle window = BenchWindow();
    Surface surface;
    surface.Create(window, kWidth, kHeight, 1);
    TextView view;
    view.AttachToWindow(window, nullptr);
    view.SetStyle(RASTER_TRANSPARENT, 31, 0);
    const std::string text = Message();
    bench::LoopAgainst(state, bench::MemcpyNs(392 * 76), [&] { view.PrintAt(0, 0, text.c_str(), int(text.size())); });
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    state.counters["message_bytes"] = double(text.size());
}
BENCHMARK(BM_DrawMessage);

}  // namespace
