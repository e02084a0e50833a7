/*
 * Turns a pace file's text into a StoryPace, or into an error that names the file and line. Both
 * public readers split the input into ContentLines and hand them to ParseLines, which picks a
 * branch by the first word and remembers the current section for the chapters below it. The small
 * parsers only answer yes or no; ChapterLine puts a no into words, and ParseLines adds the place.
 */
#include "tools/datakit/story_pace.h"

#include <charconv>
#include <sstream>

namespace datakit {
namespace {

// The whole text must be digits: from_chars skips no blanks and takes no sign here, and at == end
// refuses a tail, as in "5x". A figure above 4294967295 fails instead of wrapping.
bool Number(std::string_view text, uint32_t* out) {
    const char* end = text.data() + text.size();
    const auto [at, failed] = std::from_chars(text.data(), end, *out);
    return failed == std::errc() && at == end && !text.empty();
}

// "1561/2/1", as the game shows a date.
bool Date(std::string_view text, PaceDate* out) {
    // Without a first slash, b takes a's npos, so the one test of b below covers zero and one
    // slash alike. A third slash stays in the day's text, where Number refuses it.
    const size_t a = text.find('/'), b = a == std::string_view::npos ? a : text.find('/', a + 1);
    uint32_t year = 0, month = 0, day = 0;
    if (b == std::string_view::npos || !Number(text.substr(0, a), &year) ||
        !Number(text.substr(a + 1, b - a - 1), &month) || !Number(text.substr(b + 1), &day))
        return false;
    // Checked before the subtraction, where an unsigned year below 1560 would wrap. "1561/2/1" is
    // stored as {1, 1, 0}.
    if (year < 1560 || month < 1 || month > 12 || day < 1 || day > 30) return false;
    *out = {year - 1560, month - 1, day - 1};
    return true;
}

// "400-1500", or one figure for a band of one.
bool Band(std::string_view text, PaceBand* out) {
    const size_t dash = text.find('-');
    if (dash == std::string_view::npos) {
        if (!Number(text, &out->low)) return false;
        out->high = out->low;
        return true;
    }
    // "-5" and "5-" leave an empty side, which Number refuses; "9-3" fails on the order.
    return Number(text.substr(0, dash), &out->low) && Number(text.substr(dash + 1), &out->high) &&
           out->low <= out->high;
}

// "5" or "5.1": the chapter and its way.
bool ChapterWay(std::string_view text, uint32_t* chapter, uint32_t* way) {
    const size_t dot = text.find('.');
    *way = 0;
    // "5" and "5.0" both give chapter 5, way 0, so they count as the same declaration.
    if (dot == std::string_view::npos) return Number(text, chapter);
    return Number(text.substr(0, dot), chapter) && Number(text.substr(dot + 1), way);
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// "chapter N[.WAY] DATE rank R merit LO-HI [money LO-HI] [army LO-HI]"; the
// error's text when the line is not one.
std::string ChapterLine(const std::vector<std::string>& w, ChapterPace* c) {
    if (w.size() < 3 || !ChapterWay(w[1], &c->chapter, &c->way))
        return "a chapter line is: chapter N[.WAY] YEAR/MONTH/DAY rank R merit LOW-HIGH";
    if (!Date(w[2], &c->begins)) return "'" + w[2] + "' is no date (YEAR/MONTH/DAY, from 1560)";
    bool rank = false, merit = false;
    // A line may leave these two out: money then holds for any value, army only for 0.
    c->money = {0, UINT32_MAX};
    c->army = {0, 0};
    for (size_t i = 3; i < w.size(); i += 2) {
        if (i + 1 == w.size()) return "'" + w[i] + "' wants a figure after it";
        const std::string& key = w[i];
        if (key == "rank") {
            if (!Number(w[i + 1], &c->rank) || c->rank > 8) return "a rank is 0 to 8, not '" + w[i + 1] + "'";
            rank = true;
        } else if (key == "merit" || key == "money" || key == "army") {
            PaceBand* band = key == "merit" ? &c->merit : key == "money" ? &c->money : &c->army;
            if (!Band(w[i + 1], band)) return "'" + w[i + 1] + "' is no band (LOW-HIGH)";
            merit |= key == "merit";
        } else {
            return "unknown figure '" + key + "' (rank, merit, money, army)";
        }
    }
    if (!rank) return "the chapter names no rank";
    if (!merit) return "the chapter names no merit band";
    return "";
}

// The result is cleared first, so after a failure it holds only what was read up to the bad line.
bool ParseLines(const std::vector<ContentLine>& lines, const std::string& file, StoryPace* pace, ContentError* error) {
    *pace = {};
    bool turn = false;
    int mode = -1;
    const auto fail = [&](uint32_t line, std::string what) {
        *error = {file, line, std::move(what)};
        return false;
    };
    for (const ContentLine& line : lines) {
        const std::vector<std::string> w = Words(line.text);
        if (w.empty()) continue;
        if (w[0] == "[historical]" || w[0] == "[free]") {
            if (w.size() != 1) return fail(line.number, "a section line holds its name only");
            mode = w[0] == "[free]" ? 1 : 0;
        } else if (w[0] == "turn") {
            if (w.size() != 3 || !Number(w[1], &pace->earlyDays) || !Number(w[2], &pace->lateDays))
                return fail(line.number, "a turn line is: turn DAYS-BEFORE DAYS-AFTER");
            turn = true;
        } else if (w[0] == "chapter") {
            if (mode < 0) return fail(line.number, "a chapter before its story's section ([historical] or [free])");
            ChapterPace c;
            c.mode = uint32_t(mode);
            c.line = line.number;
            if (const std::string what = ChapterLine(w, &c); !what.empty()) return fail(line.number, what);
            for (const ChapterPace& before : pace->chapters)
                if (before.mode == c.mode && before.chapter == c.chapter && before.way == c.way)
                    return fail(line.number,
                                "chapter " + w[1] + " is declared at line " + std::to_string(before.line) + " already");
            pace->chapters.push_back(c);
        } else {
            return fail(line.number, "unknown line '" + w[0] + "' (turn, [historical], [free], chapter)");
        }
    }
    if (!turn) return fail(0, "no turn line");
    // Waits for the end of the loop so that a way may stand above its first way in the file. Find
    // falls back on way 0 alone, so null means that way 0 is missing.
    for (const ChapterPace& c : pace->chapters)
        if (c.way != 0 && pace->Find(c.mode, c.chapter) == nullptr)
            return fail(c.line, "a way of a chapter whose first way is not declared");
    return true;
}

}  // namespace

// An exact match returns at once; way 0 is only remembered, as the match may come later. With 5
// and 5.1 declared, way 2 of chapter 5 gets the entry of 5. The pointer leads into chapters and
// lasts only until that vector changes.
const ChapterPace* StoryPace::Find(uint32_t mode, uint32_t chapter, uint32_t way) const {
    const ChapterPace* first = nullptr;
    for (const ChapterPace& c : chapters) {
        if (c.mode != mode || c.chapter != chapter) continue;
        if (c.way == way) return &c;
        if (c.way == 0) first = &c;
    }
    return first;
}

bool ParseStoryPace(std::string_view bytes, const std::string& file, StoryPace* pace, ContentError* error) {
    std::vector<ContentLine> lines;
    return ParseContentLines(bytes, file, &lines, error) && ParseLines(lines, file, pace, error);
}

bool ReadStoryPace(StoryPace* pace, ContentError* error, const std::string& dir) {
    std::vector<ContentLine> lines;
    return ReadContentFile(kStoryPaceFile, &lines, error, dir) && ParseLines(lines, kStoryPaceFile, pace, error);
}

}  // namespace datakit
