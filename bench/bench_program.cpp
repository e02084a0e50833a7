// The program as a player meets it, each figure beside its goal: the launch
// to the title scene's first frame and to the title picture (headless), and
// on the title under Xvfb the resident memory, the threads and the CPU at
// rest over 30 s. The program runs on a data set written for the run into a
// temporary folder.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <fstream>
#include <string>
#include <vector>

#include "bench/baseline.h"

namespace {

namespace fs = std::filesystem;

constexpr double kLaunchGoalMs = 75;
constexpr double kResidentGoalMb = 64;
constexpr double kRestGoalPercent = 0.5;
constexpr int kRestSeconds = 30;

// A temporary folder with the data set, removed when the run ends.
class DataFolder {
public:
    DataFolder() {
        char path[] = "/tmp/orvane-bench-XXXXXX";
        if (!mkdtemp(path)) return;
        path_ = path;
        std::string command = std::string(ORVANE_DATAKIT) + " write " + path_ + " > /dev/null 2>&1";
        if (std::system(command.c_str()) != 0) path_.clear();
    }
    ~DataFolder() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

const DataFolder& Data() {
    static DataFolder data;
    return data;
}

// Starts the program in the data folder with the extra environment; its pid, or -1.
pid_t Start(const std::vector<std::string>& environment) {
    pid_t child = fork();
    if (child != 0) return child;
    if (chdir(Data().Path().c_str()) != 0) _exit(127);
    unsetenv("SDL_VIDEODRIVER");  // set for the benchmarks that draw off screen
    unsetenv("SDL_AUDIODRIVER");
    for (const std::string& e : environment) putenv(const_cast<char*>(e.c_str()));
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execl(ORVANE_PROGRAM, ORVANE_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
}

// Runs the program headless on the script `steps` until it ends; the mean
// wall time of a run in milliseconds.
void TimeHeadlessRuns(benchmark::State& state, const char* name, const std::string& steps) {
    if (Data().Path().empty()) {
        state.SkipWithError("no data set");
        return;
    }
    std::string script = Data().Path() + "/" + name;
    std::ofstream(script) << steps;
    double total = 0;
    for (auto _ : state) {
        double start = bench::NowNs();
        pid_t child = Start({"ORVANE3_HEADLESS=1", "ORVANE3_SCRIPT=" + script});
        int status = 0;
        waitpid(child, &status, 0);
        total += bench::NowNs() - start;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the program failed");
    }
    state.counters["launch_ms"] = total / 1e6 / double(std::max<int64_t>(state.iterations(), 1));
    state.counters["goal_ms"] = kLaunchGoalMs;
}

// Launch to the first frame the title scene shows (the black screen before
// the opening movie), the quit question answered at its first look at input.
void BM_LaunchToFirstFrame(benchmark::State& state) {
    TimeHeadlessRuns(state, "first_frame.txt", "close\nanswer yes\n");
}
BENCHMARK(BM_LaunchToFirstFrame)->Iterations(10)->Unit(benchmark::kMillisecond);

// Launch, the opening movie (FFmpeg loaded for it) skipped after a second of
// it, the title picture drawn, the quit question answered at once: the time
// to the title picture, with the way out added.
void BM_LaunchToTitle(benchmark::State& state) {
    TimeHeadlessRuns(state, "launch.txt", "wait 1000\nkey 0x20\nwait 1500\nclose\nanswer yes\n");
}
BENCHMARK(BM_LaunchToTitle)->Iterations(10)->Unit(benchmark::kMillisecond);

// Nanoseconds the process has run on a CPU, all its threads together.
double CpuNs(pid_t pid) {
    double total = 0;
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream in(task.path() / "schedstat");
        double ns = 0;
        if (in >> ns) total += ns;
    }
    return total;
}

long StatusKb(pid_t pid, const std::string& name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(name + ":", 0) == 0) return std::atol(line.c_str() + name.size() + 1);
    return -1;
}

void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// The title at rest in a real X window, on a private Xvfb display.
void BM_TitleUnderXvfb(benchmark::State& state) {
    if (Data().Path().empty() || std::system("command -v Xvfb > /dev/null 2>&1") != 0) {
        state.SkipWithError("needs Xvfb and a data set");
        return;
    }
    std::string display = ":";
    display += std::to_string(300 + getpid() % 400);
    for (auto _ : state) {
        pid_t server = fork();
        if (server == 0) {
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        sleep(1);
        pid_t game = Start({"DISPLAY=" + display, "ORVANE3_HEADLESS=0"});
        sleep(3);  // up, and the title drawn
        double cpu0 = CpuNs(game), wall0 = bench::NowNs();
        sleep(kRestSeconds);
        double cpu = CpuNs(game) - cpu0, wall = bench::NowNs() - wall0;
        long rssKb = StatusKb(game, "VmRSS"), threads = StatusKb(game, "Threads");
        Stop(game);
        Stop(server);
        if (rssKb < 0) {
            state.SkipWithError("the program did not stay up under Xvfb");
            return;
        }
        state.counters["resident_mb"] = double(rssKb) / 1024;
        state.counters["resident_goal_mb"] = kResidentGoalMb;
        state.counters["threads"] = double(threads);
        state.counters["rest_cpu_percent"] = cpu / wall * 100;
        state.counters["rest_goal_percent"] = kRestGoalPercent;
    }
}
BENCHMARK(BM_TitleUnderXvfb)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
