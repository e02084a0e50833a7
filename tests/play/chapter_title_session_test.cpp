// A chapter turned by a night at the inn, headless on the generated data set:
// the historical story's first chapter on its last evening, and the night
// that brings the new month brings the second chapter. Its narration, the
// movie and the chapter's title page are shown under the new date.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/play/drawn_place.h"
#include "tests/play/free_game_script.h"
#include "tests/play/saved_game_script.h"
#include "tools/datakit/fixtures/save_image.h"
#include "tools/datakit/layouts.h"
#include "tools/datakit/movies.h"
#include "world/save_file.h"

namespace {

using namespace free_game;
using namespace saved_game;

constexpr int kCaptainSlot = 1;  // the story's save of chapter 1, 1561/2/1, a foot captain at 花原
constexpr int kEveSlot = 8;
constexpr int kPageWait = 1500;  // ms between two pages

// Pages enough for the narration, the chapter's movie (MOVIE02, a page
// ended by Return each kPageWait while it plays) and the title after it.
int Pages() {
    std::vector<datakit::MovieContent> movies;
    datakit::ReadMovieContents(&movies, nullptr);
    return 8 + (movies.size() > 2 ? movies[2].Tenths() * 100 / kPageWait + 1 : 0);
}

// The captain's save moved back to the first chapter's last evening,
// 1561/1/30, with the fort rewarded (story value 4 is 1), into kEveSlot.
bool WriteEveOfTheTurn(const PlaySession& session) {
    if (!WriteSaves(session, "story")) return false;
    std::vector<uint8_t> image = ReadSave(session, kCaptainSlot);
    if (image.size() != SAVE_FILE_SIZE) return false;
    datakit::SaveTables tables = datakit::SplitSave(image);
    tables.game.Put(0, datakit::game_state::kChapter, 0);
    tables.game.Put(0, datakit::game_state::kMonth, 0);
    tables.game.Put(0, datakit::game_state::kDay, 29);
    const uint8_t values = tables.game.GetByte(0, datakit::game_state::kStoryValues, 1);
    tables.game.PutByte(0, datakit::game_state::kStoryValues, 1, uint8_t((values & ~3) | 1));
    image = datakit::JoinSave(tables, image);
    std::ofstream out(session.Dir() / ("R8SAVE_" + std::to_string(kEveSlot) + ".DAT"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    return bool(out);
}

// The date of the status bar ("年", "月" and "日" belong to its picture).
bool DateShown(const Rgb& shot, const std::string& date) { return TextDrawnIn(shot, date, 352, 0, 200, 24); }

TEST(ChapterTitleSession, TheNightThatTurnsTheChapterShowsItsTitleUnderTheNewDate) {
    PlaySession session;
    ASSERT_TRUE(WriteEveOfTheTurn(session));
    PlayResult run = session.Run(LoadSlot(kEveSlot) + "capture town.png\n" + kClose);
    ASSERT_EQ(run.exitCode, 0) << run.transcript;
    const Rgb town = Shot(session, "town");
    EXPECT_TRUE(DateShown(town,
                          "1561\xA1\x40 1\xA1\x40"
                          "30"));
    const std::optional<DrawnPlace> inn = FindDrawn(town, "旅馆", 0, 0, 88, 264);
    ASSERT_TRUE(inn) << "no inn button drawn";

    // In the inn past the keeper's greeting; a room for one night: the
    // keeper asked, one night on the number pad, confirmed, his "this way".
    const std::string night = ClickOn(*inn, 1500) + InnNight();
    std::string pages;
    const int kPages = Pages();
    for (int i = 0; i < kPages; ++i) pages += "capture p" + std::to_string(i) + ".png\n" + Key("0x0D", kPageWait);
    run = session.Run(LoadSlot(kEveSlot) + night + pages + kClose);
    ASSERT_EQ(run.exitCode, 0) << run.transcript;

    int title = -1;
    for (int i = 0; i < kPages && title < 0; ++i)
        if (InMessageBox(Shot(session, "p" + std::to_string(i)), "第二章　墨俣一夜城")) title = i;
    ASSERT_GE(title, 2) << "no chapter title shown after the night";
    // The chapter's first narration, before the movie, and its title, each under 1561/2/1.
    int narration = title - 1;
    while (narration >= 0 &&
           !InMessageBox(Shot(session, "p" + std::to_string(narration)), "在花原城奉公的日子转眼过去。"))
        --narration;
    ASSERT_GE(narration, 0) << "no narration before the title";
    EXPECT_LT(narration, title - 1) << "the movie between them";
    const Rgb opening = Shot(session, "p" + std::to_string(narration));
    for (const Rgb& shot : {opening, Shot(session, "p" + std::to_string(title))}) {
        EXPECT_TRUE(DateShown(shot, "1561\xA1\x40 2\xA1\x40 1"));
        EXPECT_FALSE(DateShown(shot,
                               "1561\xA1\x40 1\xA1\x40"
                               "30"));
    }
}

}  // namespace
