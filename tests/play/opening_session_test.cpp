// The opening under the title, from the program's start: its first card
// drawn in the picture as it plays, and the title with its prompt once the
// whole movie has run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/glyph.h"
#include "tests/movie/drawn_words.h"
#include "tests/play/capture_png.h"
#include "tests/play/drawn_text.h"
#include "tests/play/free_game_script.h"
#include "tests/play/play_session.h"
#include "tools/datakit/movie_scenes.h"
#include "tools/datakit/movies.h"

namespace {

constexpr const char* kPrompt = "请按任意键";
// The prompt's place on the title: three blanks before its words.
constexpr free_game::Where kPromptPlace{224, 376, 200, 32};
// The movie at its own size in the middle of the window.
constexpr platform::headless::Area kPicture{(640 - datakit::kMovieWidth) / 2, (480 - datakit::kMovieHeight) / 2,
                                            datakit::kMovieWidth, datakit::kMovieHeight};

bool PromptShown(const Rgb& shot) {
    return TextDrawnIn(shot, kPrompt, kPromptPlace.x, kPromptPlace.y, kPromptPlace.width, kPromptPlace.height);
}

TEST(OpeningSession, TheOpeningShowsItsFirstCardAndTheTitleFollowsIt) {
    if (!platform::FontsAvailable()) GTEST_SKIP() << "no fonts to draw the words with";
    std::vector<datakit::MovieContent> movies;
    std::string error;
    ASSERT_TRUE(datakit::ReadMovieContents(&movies, &error)) << error;
    const datakit::MovieContent& opening = movies[0];
    ASSERT_EQ(opening.name, "MOVIE00");
    ASSERT_EQ(opening.shots.front().kind, datakit::ShotKind::kCard);
    const std::string& first = opening.shots.front().lines.front();

    // The card at the middle of the first shot (the title fades in first);
    // a picture in the movie's last second; the title once the prompt shows.
    const int middle = 400 + opening.shots.front().tenths * 50, last = opening.Tenths() * 100 - 500;
    PlaySession session;
    const PlayResult run = session.Run("at " + std::to_string(middle) + "\ncapture card.png\nat " +
                                       std::to_string(last) + "\ncapture last.png\n" + free_game::AwaitText(kPrompt) +
                                       "capture title.png\nwait 100\nclose\nanswer yes\n");
    EXPECT_EQ(run.exitCode, 0) << run.Stops() << run.transcript;
    EXPECT_EQ(run.CountOf("message box"), 1) << "the quit question alone\n" << run.transcript;

    const Rgb card = ReadPng(session.Dir() / "card.png"), late = ReadPng(session.Dir() / "last.png"),
              title = ReadPng(session.Dir() / "title.png");
    ASSERT_EQ(card.width, 640) << run.transcript;
    ASSERT_EQ(late.width, 640);
    ASSERT_EQ(title.width, 640);
    const auto in = [](const Rgb& shot) { return [&shot](int x, int y) { return ColourAt(shot, x, y); }; };
    EXPECT_TRUE(WordsDrawn(in(card), first, 2, kPicture)) << "the opening's first card";
    EXPECT_FALSE(PromptShown(card));
    EXPECT_FALSE(PromptShown(late)) << "the title waits for the movie's end";
    EXPECT_NE(late.Area(kPicture.x, kPicture.y, kPicture.width, kPicture.height),
              card.Area(kPicture.x, kPicture.y, kPicture.width, kPicture.height));
    EXPECT_TRUE(PromptShown(title));
    EXPECT_FALSE(WordsDrawn(in(title), first, 2, kPicture));
}

}  // namespace
