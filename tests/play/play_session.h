// Runs the real program headless in a fresh data folder with a script and
// collects what it leaves behind: the exit code and its stderr transcript.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct PlayResult {
    int exitCode = -1;
    std::string transcript;  // stderr: one "message box ..." line per box

    // The backend's own lines: why a scripted run ended early (a text that
    // never came, a bad script, a stuck run); empty when none.
    std::string Stops() const {
        std::string out;
        std::istringstream lines(transcript);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("headless:", 0) == 0) out += line + "\n";
        return out;
    }

    int CountOf(const std::string& text) const {
        int count = 0;
        for (size_t at = transcript.find(text); at != std::string::npos; at = transcript.find(text, at + 1)) ++count;
        return count;
    }
};

class PlaySession {
public:
    PlaySession() {
        char pattern[] = "/tmp/orvane3-play-XXXXXX";
        if (mkdtemp(pattern) != nullptr) dir_ = pattern;
        WriteData();
    }
    // A session in the given folder, made fresh (what it held is removed)
    // and kept after the session for whoever reads it next.
    // The data set is the generated one of `seed` (0: the default seed).
    explicit PlaySession(const std::filesystem::path& dir, uint32_t seed = 0) : dir_(dir), keep_(true), seed_(seed) {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
        std::filesystem::create_directories(dir_, ignored);
        WriteData();
    }
    ~PlaySession() {
        if (!dir_.empty() && !keep_) std::filesystem::remove_all(dir_);
    }

    const std::filesystem::path& Dir() const { return dir_; }

    PlayResult Run(const std::string& script) const {
        PlayResult result;
        std::filesystem::path scriptPath = dir_ / "session.script";
        std::filesystem::path errPath = dir_ / "stderr.txt";
        std::ofstream(scriptPath) << script;
        pid_t child = fork();
        if (child == 0) {
            if (chdir(dir_.c_str()) != 0) _exit(126);
            int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err < 0) _exit(126);
            dup2(err, 2);
            setenv("ORVANE3_HEADLESS", "1", 1);
            setenv("ORVANE3_SCRIPT", scriptPath.c_str(), 1);
            setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            execl(ORVANE3_PROGRAM, ORVANE3_PROGRAM, static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
            result.exitCode = WEXITSTATUS(status);
        std::ifstream in(errPath);
        std::stringstream text;
        text << in.rdbuf();
        result.transcript = text.str();
        return result;
    }

private:
    void WriteData() {
#ifdef DATAKIT_PROGRAM
        std::string command = std::string(DATAKIT_PROGRAM) + " write '" + dir_.string() + "'" +
                              (seed_ != 0 ? " " + std::to_string(seed_) : "") + " >/dev/null";
        if (std::system(command.c_str()) == 0 && std::filesystem::exists(dir_ / "R8SYS.DAT")) return;
#endif
        const char settings[2] = {0, 0};  // windowed
        std::ofstream(dir_ / "R8SYS.DAT", std::ios::binary).write(settings, 2);
    }

    std::filesystem::path dir_;
    bool keep_ = false;
    uint32_t seed_ = 0;
};
