// A leg of a career chain: the real program, headless, in the leg's own
// fresh folder (chains/SUITE/LEG) on the generated data set, with the save
// the leg before it kept copied in as slot 0. The leg loads that save from
// the save list, plays, saves to slot 0 through the save screen and quits;
// the save is kept for the next leg (chains/SUITE/LEG.DAT) and handed back
// as tables. The chain's folder and the leg before come from the
// environment (ORVANE3_CAREER_CHAIN, ORVANE3_CAREER_AFTER) that ctest sets.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/play/free_game_script.h"
#include "tests/play/play_session.h"
#include "tests/simulation/story_pace.h"
#include "tools/datakit/fixtures/save_image.h"
#include "tools/datakit/layouts.h"

namespace career {

inline constexpr size_t kSaveSize = free_game::kSaveSize;
inline constexpr uint32_t kPlayer = 0;  // the player's person and officer

// "第N章": the start of the save list's row of a save of that chapter.
inline std::string ChapterRow(uint32_t chapter) {
    const char digit[3] = {'\xA3', static_cast<char>('\xB1' + chapter), 0};  // full-width 1..9
    return std::string("第") + digit + "章";
}

// The save list's row of slot 0, its story column.
inline constexpr free_game::Where kSlot0Row{60, 124, 330, 16};

inline std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What the chain's figures read from a save.
inline story_pace::Date DateOf(const datakit::SaveTables& s) {
    using namespace datakit::game_state;
    return {s.game.Get(0, kYear), s.game.Get(0, kMonth), s.game.Get(0, kDay)};
}
inline uint32_t ChapterOf(const datakit::SaveTables& s) { return s.game.Get(0, datakit::game_state::kChapter); }
inline uint32_t RankOf(const datakit::SaveTables& s) { return s.persons.Get(kPlayer, datakit::person::kStatus) & 0x1F; }
inline uint32_t MeritOf(const datakit::SaveTables& s) { return s.officers.Get(kPlayer, datakit::officer::kMerit); }
inline uint32_t MoneyOf(const datakit::SaveTables& s) { return s.player.Get(0, datakit::player::kMoney); }
// The soldiers of the holdings the player is lord of.
inline uint32_t ArmyOf(const datakit::SaveTables& s) {
    uint32_t soldiers = 0;
    for (uint32_t h = 0; h < s.holdings.kind().count; ++h)
        if (s.holdings.Get(h, datakit::holding::kLord) == kPlayer)
            soldiers += s.holdings.Get(h, datakit::holding::kSoldiers);
    return soldiers;
}

// "timeline SUITE: chapter N turned YYYY/M/D rank R merit M money G army A"
// printed, and the turn checked against the band of the story's pace.
// `turned` is the day the chapter turned (the save's date when not given).
inline void ExpectChapterTurned(const std::string& suite, const datakit::SaveTables& save, uint32_t chapter,
                                std::optional<story_pace::Date> turned = std::nullopt) {
    const story_pace::Date on = turned ? *turned : DateOf(save);
    std::printf("timeline %s: chapter %u turned %s rank %u merit %u money %u army %u\n", suite.c_str(), chapter,
                story_pace::Text(on).c_str(), RankOf(save), MeritOf(save), MoneyOf(save), ArmyOf(save));
    std::fflush(stdout);
    EXPECT_EQ(ChapterOf(save), chapter);
    const uint32_t mode = save.game.Get(0, datakit::game_state::kMode);
    for (const story_pace::Chapter& c : story_pace::Chapters(mode))
        if (c.number == chapter) {
            EXPECT_TRUE(story_pace::InBand(c, on)) << story_pace::Describe(c, on);
            return;
        }
    ADD_FAILURE() << "the story has no chapter " << chapter;
}

// "timeline SUITE: ending K on YYYY/M/D"
inline void PrintEnding(const std::string& suite, int ending, story_pace::Date on) {
    std::printf("timeline %s: ending %d on %s\n", suite.c_str(), ending, story_pace::Text(on).c_str());
    std::fflush(stdout);
}

// The save of the leg's folder in slot 0 kept as chains/SUITE/LEG.DAT, so
// that only a leg that saved hands a world on.
class Leg {
public:
    Leg()
        : suite_(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()),
          name_(::testing::UnitTest::GetInstance()->current_test_info()->name()),
          chain_(ChainFolder()),
          session_(chain_ / name_) {
        std::error_code ignored;
        std::filesystem::remove(Kept(name_), ignored);
        if (std::getenv("ORVANE3_CAREER_CHAIN") == nullptr) {
            error_ = "a leg runs in its chain: ctest -R career." + suite_ + "." + name_;
            return;
        }
        const char* after = std::getenv("ORVANE3_CAREER_AFTER");
        if (after == nullptr || *after == 0) return;  // the chain's first leg: from the title
        after_ = after;
        const std::vector<uint8_t> image = ReadFile(Kept(after_));
        if (image.size() != kSaveSize) {
            error_ = "no save kept by the leg before (" + Kept(after_).string() + ")";
            return;
        }
        std::filesystem::copy_file(Kept(after_), session_.Dir() / "R8SAVE_0.DAT",
                                   std::filesystem::copy_options::overwrite_existing, ignored);
        current_ = datakit::SplitSave(image);
    }

    // Empty when the leg can be played; else why not.
    const std::string& Error() const { return error_; }
    const std::string& Suite() const { return suite_; }
    const PlaySession& Session() const { return session_; }
    // The world in slot 0: the save the leg started from, then the one its
    // last play left; none before the first leg's first play.
    const std::optional<datakit::SaveTables>& World() const { return current_; }
    // The transcript and exit of the last play.
    const PlayResult& LastRun() const { return run_; }

    // From the title: the game menu, "读取进度", slot 0's row by its chapter, yes.
    std::string LoadScript() const {
        using namespace free_game;
        return "wait 1000\nkey 0x20\nwait 1500\nkey 0x0D\nwait 1500\n" + ClickOn("读取进度") +
               ClickOn(ChapterRow(ChapterOf(*current_)), kSlot0Row) + Key("0x0D", 3000);
    }

    // The right button's general menu at (x, y), "记录", "保存", slot 0's row
    // by what it shows, yes, past the notice, out of the menus again.
    std::string SaveScript(int x = 620, int y = 460) const {
        using namespace free_game;
        const std::string row = current_ ? ChapterRow(ChapterOf(*current_)) : "———————————";
        return Click(x, y, true) + ClickOn("记录") + ClickOn("保存") + ClickOn(row, kSlot0Row) + kYes +
               Key("0x0D", 800) + Click(x, y, true) + Key("0x1B") + Key("0x1B", 1500);
    }

    // The right button's general menu, "结束" and yes; in the game menu "结束游戏".
    std::string QuitScript(int x = 620, int y = 460) const {
        using namespace free_game;
        return Click(x, y, true) + ClickOn("结束") + Key("0x0D", 2500) + ClickOn("结束游戏", kAnywhere, 1000);
    }

    // Loads slot 0 (the first leg's first play starts at the title instead),
    // plays the script, saves to slot 0 and quits: the save's tables, or none
    // (with the failure reported) when the program stopped or did not save.
    // A leg may play in several pieces; each goes on from the save before.
    std::optional<datakit::SaveTables> Play(const std::string& script, int saveX = 620, int saveY = 460) {
        if (!error_.empty()) {
            ADD_FAILURE() << error_;
            return std::nullopt;
        }
        const std::string load = current_ ? LoadScript() : "";
        const std::vector<uint8_t> before = ReadFile(session_.Dir() / "R8SAVE_0.DAT");
        run_ = session_.Run(load + script + SaveScript(saveX, saveY) + QuitScript(saveX, saveY));
        EXPECT_EQ(run_.exitCode, 0) << run_.Stops() << run_.transcript;
        if (run_.exitCode != 0) return std::nullopt;
        const std::vector<uint8_t> image = ReadFile(session_.Dir() / "R8SAVE_0.DAT");
        if (image.size() != kSaveSize || image == before) {
            ADD_FAILURE() << "no save taken\n" << run_.transcript;
            return std::nullopt;
        }
        std::error_code failed;
        std::filesystem::copy_file(session_.Dir() / "R8SAVE_0.DAT", Kept(name_),
                                   std::filesystem::copy_options::overwrite_existing, failed);
        EXPECT_FALSE(failed) << "the save could not be kept: " << failed.message();
        current_ = datakit::SplitSave(image);
        return current_;
    }

private:
    static std::filesystem::path ChainFolder() {
        const char* chain = std::getenv("ORVANE3_CAREER_CHAIN");
        if (chain != nullptr && *chain != 0) return chain;
        return std::filesystem::temp_directory_path() / "orvane3-career" /
               ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
    }
    std::filesystem::path Kept(const std::string& leg) const { return chain_ / (leg + ".DAT"); }

    std::string suite_, name_, after_, error_;
    std::filesystem::path chain_;
    PlaySession session_;
    std::optional<datakit::SaveTables> current_;
    PlayResult run_;
};

}  // namespace career
