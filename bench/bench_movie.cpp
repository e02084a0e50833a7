// The movie library's script coder on a subtitle script of 64 KB.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "movie/vidlune.h"

namespace {

// Times Encode and Decode from file to file, with one generated script shared by both benchmarks
// through Files(). The constructor writes the script and packs it once, so that decoding has its
// input even when BM_ScriptDecode runs alone. The destructor removes all three files.
struct ScriptFiles {
    std::string plain, packed, back;
    ScriptFiles() {
        // Named after the process, so that runs side by side keep to their own files.
        const std::string stem =
            (std::filesystem::temp_directory_path() / ("vidlune_bench_" + std::to_string(getpid()))).string();
        plain = stem + ".txt";
        packed = stem + ".QTS";
        back = stem + ".BAK";
        std::string text;
        // Whole entries are added until the text reaches 65,536 bytes, so it can run over by part
        // of an entry. Times step by 5: entry 3 is headed "Time 15:".
        for (int i = 0; text.size() < 65536; ++i)
            text += "Time " + std::to_string(i * 5) + ":\r\nMessage(*, -150, \"\xD7\xD6\xC4\xBB " + std::to_string(i) +
                    "\\&LY\xCA\xBE\xC0\xFD\")\r\n";
        if (std::FILE* f = std::fopen(plain.c_str(), "wb")) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
        // Encode opens the script by name, so this must follow the fclose that flushes it.
        Encode(plain.c_str(), packed.c_str());
    }
    ~ScriptFiles() {
        std::remove(plain.c_str());
        std::remove(packed.c_str());
        std::remove(back.c_str());
    }
};

ScriptFiles& Files() {
    static ScriptFiles files;
    return files;
}

void BM_ScriptEncode(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Encode(Files().plain.c_str(), Files().packed.c_str()));
    state.SetBytesProcessed(int64_t(state.iterations()) * 65536);
}
BENCHMARK(BM_ScriptEncode);

void BM_ScriptDecode(benchmark::State& state) {
    // Decoding into a third file leaves the packed input unchanged for the next iteration.
    for (auto _ : state) benchmark::DoNotOptimize(Decode(Files().packed.c_str(), Files().back.c_str()));
    state.SetBytesProcessed(int64_t(state.iterations()) * 65536);
}
BENCHMARK(BM_ScriptDecode);

}  // namespace
