#include <gtest/gtest.h>

#include "tests/play/play_session.h"

namespace {

// The transcript is UTF-8, whatever the program's own character set.
const std::string kQuitQuestion = reinterpret_cast<const char*>(u8"OrvaneⅢ: 要退出OrvaneⅢ吗？");

// The title starts with the opening movie, during which the window cannot be
// closed; a key skips it.
const std::string kSkipOpening = "wait 1000\nkey 0x20\n";

// Runs the script and checks that the program ended with status 0 after the
// quit question was answered as listed, and no other box was shown.
void ExpectQuitAfter(const std::string& script, const std::vector<std::string>& answers) {
    PlaySession session;
    PlayResult run = session.Run(script);
    EXPECT_EQ(run.exitCode, 0) << run.transcript;
    EXPECT_EQ(run.CountOf("message box"), int(answers.size())) << run.transcript;
    size_t at = 0;
    for (const std::string& answer : answers) {
        at = run.transcript.find(kQuitQuestion + " -> " + answer, at);
        ASSERT_NE(at, std::string::npos) << answer << "\n" << run.transcript;
        ++at;
    }
}

}  // namespace

TEST(PlaySession, QuitQuestionFromTheWindowAndTheMenu) {
    ExpectQuitAfter(kSkipOpening + "wait 2000\nclose\nanswer yes\n", {"yes"});
    // No goes on: the game still answers the next close.
    ExpectQuitAfter(kSkipOpening + "wait 2000\nclose\nanswer no\nwait 3000\nclose\nanswer yes\n", {"no", "yes"});
    // The window menu's quit command asks the same question.
    ExpectQuitAfter(kSkipOpening + "wait 1500\ncommand 40001\nanswer yes\n", {"yes"});
}

TEST(PlaySession, ACloseDuringTheOpeningMovieAsksOnceItEnds) { ExpectQuitAfter("at 40\nclose\nanswer yes\n", {"yes"}); }

TEST(PlaySession, EndingFromTheGameMenuAsksNothing) {
    // Any key leaves the title; in the game menu, down to "结束游戏" and choose it.
    ExpectQuitAfter(kSkipOpening + "wait 1500\nkey 0x0D\nwait 1500\nkey 0x28\nkey 0x28\nkey 0x28\nkey 0x0D\n", {});
}

TEST(PlaySession, TheTitleFillsA640By480Window) {
    PlaySession session;
    PlayResult run = session.Run(kSkipOpening + "wait 1500\ncapture title.png\nwait 100\nclose\nanswer yes\n");
    EXPECT_EQ(run.exitCode, 0) << run.transcript;
    std::ifstream png(session.Dir() / "title.png", std::ios::binary);
    ASSERT_TRUE(png) << run.transcript;
    std::string header(24, '\0');  // signature, IHDR length and type, then width and height
    png.read(header.data(), 24);
    EXPECT_EQ(header.substr(12, 12), std::string("IHDR\0\0\x02\x80\0\0\x01\xE0", 12));  // 640 × 480
}

TEST(PlaySession, QuittingFromFullScreenLeavesTheSettingsFileAsItWas) {
    PlaySession session;
    const char fullScreen[2] = {5, 1};
    std::ofstream(session.Dir() / "R8SYS.DAT", std::ios::binary | std::ios::trunc).write(fullScreen, 2);
    // Going full screen takes about two seconds before the game can answer a close.
    PlayResult run = session.Run("wait 2500\nkey 0x20\nwait 1500\nclose\nanswer yes\n");
    EXPECT_EQ(run.exitCode, 0) << run.transcript;
    EXPECT_EQ(run.CountOf(kQuitQuestion + " -> yes"), 1) << run.transcript;
    std::ifstream in(session.Dir() / "R8SYS.DAT", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, std::string(fullScreen, 2));
}
