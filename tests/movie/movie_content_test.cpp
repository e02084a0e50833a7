// The movies' content files as the data kit reads them: a writer's mistakes
// refused with the file, the line and what is wrong, every one of a file.
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gbk.h"
#include "tests/movie/movie_test_util.h"
#include "tools/datakit/content_file.h"
#include "tools/datakit/event_assembler.h"
#include "tools/datakit/movie_content.h"
#include "tools/datakit/movies.h"

namespace {

using MovieContentTest = MovieTempDir;

// A movie with subtitles: 3 shots, 100 tenths, two subtitles. Line numbers
// count from 1: the shots are lines 2-5, the subtitles 6-9.
// The file is UTF-8, as a writer saves it; the program's own literals are GBK.
std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

const std::string kGood =
    U8(u8"// a test movie\n"
       u8"//> music 3\n"
       u8"//> card 30 一五六〇 | 乱世\n"
       u8"//> map 40 101 96\n"
       u8"//> face 30 2 41\n"
       u8"DefaultTextColor(WHITE)\n"
       u8"Time 5:\n"
       u8"MessageT(30, *, -150, \"诸国\")\n"
       u8"Time 40: MessageT(50, *, -150, \"\\&LY城下\")\n");

struct Broken {
    const char* what;
    std::string text;
    bool subtitled;
    uint32_t line;
    const char* error;  // a part of the error's text
};

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

TEST_F(MovieContentTest, AGoodFileGivesItsShotsAndScript) {
    std::filesystem::create_directories(dir_ / "movies");
    WriteText(Path("movies/MOVIE03.txt"), kGood);
    datakit::MovieContent m;
    std::vector<datakit::ContentError> errors;
    ASSERT_TRUE(datakit::ReadMovieContent({"MOVIE03", true}, &m, &errors, dir_.string()));
    EXPECT_EQ(m.music, 3);
    ASSERT_EQ(m.shots.size(), 3u);
    EXPECT_EQ(m.shots[0].lines, (std::vector<std::string>{"一五六〇", "乱世"}));
    EXPECT_EQ(m.shots[1].first, 101);
    EXPECT_EQ(m.shots[1].second, 96);
    EXPECT_EQ(m.shots[2].second, 41);
    EXPECT_EQ(m.Tenths(), 100);
    ASSERT_EQ(m.subtitles.size(), 2u);
    EXPECT_EQ(m.subtitles[1].start, 40);
    EXPECT_EQ(m.subtitles[1].end, 90);
    EXPECT_EQ(m.subtitles[1].text, "\\&LY城下") << "the markup's backslash is the subtitles'";
    // The script keeps the file's lines, the shots' lines empty, so the library's line numbers are the file's.
    EXPECT_EQ(m.script.find("//>"), std::string::npos);
    EXPECT_EQ(m.script.substr(0, 19), "// a test movie\r\n\r\n");
}

TEST_F(MovieContentTest, EachMistakeIsRefusedWithItsLine) {
    const Broken cases[] = {
        {"unknown shot", Replace(kGood, U8(u8"//> map 40"), U8(u8"//> dolly 40")), true, 4, "unknown shot \"dolly\""},
        {"too short a shot", Replace(kGood, U8(u8"card 30"), U8(u8"card 5")), true, 3, "from 10 to 600"},
        {"a title too wide", Replace(kGood, U8(u8"一五六〇 |"), U8(u8"一二三四五六七八九十 |")), true, 3, "at most 9"},
        {"a card's one-byte text", Replace(kGood, U8(u8"| 乱世"), U8(u8"| AB")), true, 3, "two-byte characters only"},
        {"a holding off the map", Replace(kGood, U8(u8"101 96"), U8(u8"101 999")), true, 4, "0 to 199, not \"999\""},
        {"a face without its number", Replace(kGood, U8(u8"face 30 2 41"), U8(u8"face 30")), true, 5, "1 or 2 numbers"},
        {"a music out of range", Replace(kGood, U8(u8"music 3"), U8(u8"music 21")), true, 2, "from 0 to 20"},
        {"a misspelt statement", Replace(kGood, U8(u8"Time 5:"), U8(u8"Tim 5:")), true, 7, "\"Tim\" not found"},
        {"a colour the library lacks", Replace(kGood, U8(u8"WHITE"), U8(u8"PURPLE")), true, 6,
         "\"PURPLE\" isn't defined"},
        {"a character read as markup", Replace(kGood, U8(u8"\"诸国\""), U8(u8"\"乗\"")), true, 8, "second half"},
        {"a statement left open", kGood + "MessageT(20, *", true, 10, "ends inside a statement"},
        {"subtitles past the end", Replace(kGood, U8(u8"Time 40:"), U8(u8"Time 60:")), true, 0,
         "past the movie's end at 100"},
        {"a movie too short", U8(u8"//> music 3\n//> card 50 乱世\n"), false, 0, "at least 80"},
        {"no music", Replace(kGood, U8(u8"//> music 3\n"), U8(u8"// no music\n")), true, 0, "no \"//> music N\" line"},
        {"subtitles where none play", kGood, false, 0, "plays without subtitles"},
    };
    std::filesystem::create_directories(dir_ / "movies");
    for (const Broken& c : cases) {
        WriteText(Path("movies/MOVIE03.txt"), c.text);
        datakit::MovieContent m;
        std::vector<datakit::ContentError> errors;
        EXPECT_FALSE(datakit::ReadMovieContent({"MOVIE03", c.subtitled}, &m, &errors, dir_.string())) << c.what;
        ASSERT_EQ(errors.size(), 1u) << c.what << ": "
                                     << (errors.empty() ? "" : datakit::FormatContentError(errors[1]));
        EXPECT_EQ(errors[0].file, "movies/MOVIE03.txt") << c.what;
        EXPECT_EQ(errors[0].line, c.line) << c.what << ": " << errors[0].what;
        EXPECT_NE(errors[0].what.find(c.error), std::string::npos) << c.what << ": " << errors[0].what;
    }
}

TEST_F(MovieContentTest, EveryMistakeOfAFileIsReported) {
    std::filesystem::create_directories(dir_ / "movies");
    WriteText(Path("movies/MOVIE03.txt"), Replace(Replace(kGood, U8(u8"map 40"), U8(u8"pan 40")), "WHITE", "PURPLE"));
    datakit::MovieContent m;
    std::vector<datakit::ContentError> errors;
    EXPECT_FALSE(datakit::ReadMovieContent({"MOVIE03", true}, &m, &errors, dir_.string()));
    // The shot and the colour; nothing of the length the broken shot leaves unknown.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].line, 4u);
    EXPECT_EQ(errors[1].line, 6u);
    EXPECT_FALSE(datakit::ReadMovieContent({"MOVIE04", true}, &m, &errors, dir_.string()));
    EXPECT_EQ(datakit::FormatContentError(errors.back()), "movies/MOVIE04.txt: cannot be read");
}

// The movie numbers a story plays ("CmdMovie NAME" or a number), of its
// content file under stories/.
std::set<uint32_t> MoviesOfStory(uint32_t mode) {
    std::ifstream in(datakit::ContentDir() + (mode == 0 ? "/stories/historical.txt" : "/stories/free.txt"));
    const datakit::StoryMedia& media = datakit::EventStoryMedia(mode);
    std::set<uint32_t> movies;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string command, name;
        if (!(words >> command >> name) || command != "CmdMovie") continue;
        const auto named = media.movies.find(platform::detail::Utf8ToGbk(name));
        movies.insert(named != media.movies.end() ? named->second : uint32_t(std::stoul(name)));
    }
    return movies;
}

// The stories start sixteen years apart (1560 and 1576): a movie both play
// names no year on its cards.
TEST(MovieContent, TheMoviesBothStoriesPlayNameNoYear) {
    std::vector<datakit::MovieContent> movies;
    std::string error;
    ASSERT_TRUE(datakit::ReadMovieContents(&movies, &error)) << error;
    const std::set<uint32_t> historical = MoviesOfStory(0), free = MoviesOfStory(1);
    ASSERT_TRUE(free.count(1)) << "the free story's first chapter";
    int shared = 0;
    for (uint32_t movie : free) {
        if (!historical.count(movie)) continue;
        ASSERT_LT(movie, movies.size());
        ++shared;
        for (const datakit::MovieShot& shot : movies[movie].shots)
            for (const std::string& line : shot.lines)  // a card's characters are two bytes each
                for (size_t at = 0; at + 1 < line.size(); at += 2)
                    EXPECT_NE(line.substr(at, 2), "年")
                        << movies[movie].name << ": " << platform::detail::GbkToUtf8(line);
    }
    EXPECT_GT(shared, 1);
}

}  // namespace
