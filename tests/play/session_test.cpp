#include <gtest/gtest.h>

#include "tests/play/play_session.h"

namespace {

// The transcript is UTF-8, whatever the program's own character set.
const std::string kQuitQuestion = reinterpret_cast<const char*>(u8"OrvaneⅢ: 要退出OrvaneⅢ吗？");

// Runs the script and checks that the program ended with code 1 after the
// quit question was answered as listed, and no other box was shown.
void ExpectQuitAfter(const std::string& script, const std::vector<std::string>& answers) {
    PlaySession session;
    PlayResult run = session.Run(script);
    EXPECT_EQ(run.exitCode, 1) << run.transcript;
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
    ExpectQuitAfter("wait 2000\nclose\nanswer yes\n", {"yes"});
    // No goes on: the game still answers the next close.
    ExpectQuitAfter("wait 2000\nclose\nanswer no\nwait 3000\nclose\nanswer yes\n", {"no", "yes"});
    // The window menu's quit command asks the same question.
    ExpectQuitAfter("wait 1500\ncommand 40001\nanswer yes\n", {"yes"});
}

TEST(PlaySession, EndingFromTheGameMenuAsksNothing) {
    // Any key leaves the title; in the game menu, down to "结束游戏" and choose it.
    ExpectQuitAfter("wait 1500\nkey 0x0D\nwait 1500\nkey 0x28\nkey 0x0D\n", {});
}
