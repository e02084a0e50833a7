// A scripted run as a whole: the script from ORVANE3_SCRIPT, in a fresh process of this program.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/headless.h"
#include "platform/platform.h"

namespace {
using namespace platform;

// Plays whole scripts in a child process, because a scripted run ends by ending its process, and
// then looks at the exit code and the printed text. RunChild writes the script to a temporary
// file, and RunChildOn starts this same test program on it with the filter set to
// ScriptedRunChild. There a small window pumps messages until the script or the window procedure
// ends the process. ORVANE3_SCRIPTED_CHILD tells the two sides apart, so each skips the other's
// tests.
struct ChildRun {
    int code;
    std::string output;
};

// The child run with ORVANE3_SCRIPT naming `path`.
ChildRun RunChildOn(const std::string& path) {
    // The process id is put in here, before the shell starts, because /proc/self/exe in the
    // command would not name this process. Error output is joined to standard output, as popen
    // reads just the latter.
    std::string command =
        "ASAN_OPTIONS=detect_leaks=0 ORVANE3_HEADLESS=1 ORVANE3_SCRIPTED_CHILD=1 ORVANE3_SCRIPT=" + path + " /proc/" +
        std::to_string(getpid()) + "/exe --gtest_filter=ScriptedRunChild.* 2>&1";
    // The code stays -1 if the child cannot be started or does not exit normally, and no test
    // expects that value.
    ChildRun run{-1, {}};
    if (FILE* out = popen(command.c_str(), "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, out)) run.output += buffer;
        int status = pclose(out);
        if (WIFEXITED(status)) run.code = WEXITSTATUS(status);
    }
    return run;
}

ChildRun RunChild(const std::string& script) {
    // mkstemp writes the real name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char path[] = "/tmp/orvane-script-XXXXXX";
    int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // child opens the file.
    std::ofstream(path) << script;
    close(fd);
    ChildRun run = RunChildOn(path);
    unlink(path);
    return run;
}

TEST(ScriptedRun, BadScriptEndsTheRunAtStartNamingTheLine) {
    if (std::getenv("ORVANE3_SCRIPTED_CHILD")) GTEST_SKIP();
    ChildRun run = RunChild("key 13\nfly 3\n");
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.output.find("line 2: unknown step 'fly'"), std::string::npos) << run.output;
}

TEST(ScriptedRun, AScriptThatCannotBeReadEndsTheRunAtStart) {
    if (std::getenv("ORVANE3_SCRIPTED_CHILD")) GTEST_SKIP();
    // A directory exists but has no text to read, and the second path does not exist: both must
    // end the same way.
    for (const char* path : {"/tmp", "/nonexistent/script.txt"}) {
        ChildRun run = RunChildOn(path);
        EXPECT_EQ(run.code, 2) << path;
        EXPECT_NE(run.output.find("cannot be read"), std::string::npos) << run.output;
    }
}

TEST(ScriptedRun, UsedUpScriptEndsAWaitingProgramWithCodeThree) {
    if (std::getenv("ORVANE3_SCRIPTED_CHILD")) GTEST_SKIP();
    // The close comes at 100 ms and opens the question in ChildProc. The "no" keeps the window,
    // and the program then waits for a message with no step left, which gives code 3.
    ChildRun run = RunChild("wait 100\nclose\nanswer no\n");
    EXPECT_EQ(run.code, 3) << run.output;
    EXPECT_NE(run.output.find("message box [100 ms] Child: Quit? -> no"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("script used up"), std::string::npos) << run.output;
}

TEST(ScriptedRun, AWaitForATextThatNeverComesEndsTheRunWithCodeFourNamingTheText) {
    if (std::getenv("ORVANE3_SCRIPTED_CHILD")) GTEST_SKIP();
    ChildRun run = RunChild(reinterpret_cast<const char*>(u8"key 13\nawait 500 \"诸位都到齐了。\"\n"));
    EXPECT_EQ(run.code, 4) << run.output;
    EXPECT_NE(run.output.find(reinterpret_cast<const char*>(u8"line 2: \"诸位都到齐了。\" not drawn within 500 ms")),
              std::string::npos)
        << run.output;
}

intptr_t ChildProc(WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
    if (m == WM_CLOSE) {
        // Only a yes ends the process, with code 0, so a wrongly answered box cannot be taken for
        // the 3 of a used-up script.
        if (MessageBox(w, "Quit?", "Child", MB_YESNO) == IDYES) ExitProcess(0);
        return 0;
    }
    return DefWindowProc(w, m, wp, lp);
}

TEST(ScriptedRunChild, Run) {
    if (!std::getenv("ORVANE3_SCRIPTED_CHILD")) GTEST_SKIP() << "runs only inside ScriptedRun";
    RegisterWindowClass("Child", ChildProc);
    CreateTopWindow("Child", "", 0, 0, 646, 505);
    Message m;
    while (GetMessage(&m)) DispatchMessage(m);
}

}  // namespace
