/*
 * Reads a movie's text file, checks it and turns it into timed shots, a music number and
 * subtitles. ReadMovieContent feeds the file's lines in order to a MovieReader, then calls Finish
 * once. Lines that begin with //> become shots or the music choice; the others gather in one
 * script, parsed at the end, when the subtitles can be measured against the total length of the
 * shots. Faults in the lines collect in the caller's error list instead of stopping the reading,
 * and success means that the list did not grow.
 */
#include "tools/datakit/movie_content.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "movie/subtitle_script.h"
#include "tools/datakit/face_file.h"
#include "tools/datakit/sounds.h"
#include "tools/datakit/world_gen.h"

namespace datakit {
namespace {

constexpr int kLongestShot = 600;
constexpr int kShortestShot = 10;
// Nine characters at double size take the width of eighteen plain ones, the limit for the other
// lines.
constexpr size_t kTitleCharacters = 9;  // a card's first line, at twice the glyphs' size
constexpr size_t kLineCharacters = 18;  // its other lines
constexpr size_t kCardLines = 5;
constexpr const char* kDirective = "//>";

struct ShotForm {
    const char* word;
    ShotKind kind;
    int numbers;  // after the length
    // How many more numbers may follow: a face shot takes one or two.
    int optional;
};
constexpr ShotForm kShotForms[] = {
    {"card", ShotKind::kCard, 0, 0},     {"realm", ShotKind::kRealm, 0, 0}, {"map", ShotKind::kMap, 2, 0},
    {"castle", ShotKind::kCastle, 1, 0}, {"face", ShotKind::kFace, 1, 1},
};

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Takes plain digits only, so a sign is refused. The limit of six digits keeps std::stoi from
// overflowing. A number outside the range is still written to out before false is returned.
bool Number(const std::string& word, int low, int high, int* out) {
    if (word.empty() || word.size() > 6 ||
        !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    *out = std::stoi(word);
    return *out >= low && *out <= high;
}

// Two-byte characters only, none with a trail byte the subtitle language reads as a backslash.
std::string CardLineFault(const std::string& gbk, size_t most) {
    size_t characters = 0;
    // Steps a whole character at a time; a lead byte below 0x81, such as a letter or an inner
    // space, or a missing second byte is a fault. An empty line passes.
    for (size_t i = 0; i < gbk.size(); i += 2, ++characters)
        if (uint8_t(gbk[i]) < 0x81 || i + 1 >= gbk.size()) return "a card holds two-byte characters only";
    if (characters > most)
        return "a card line of " + std::to_string(characters) + " characters is wider than the picture (at most " +
               std::to_string(most) + ")";
    return {};
}

// A character whose second byte is 0x5C would end a subtitle's quote or start its markup.
bool HasBackslashTrail(const std::string& gbk) {
    for (size_t i = 0; i + 1 < gbk.size(); ++i)
        if (uint8_t(gbk[i]) >= 0x81) {
            if (gbk[i + 1] == '\\') return true;
            // Skips the second byte so that it is not taken for a lead. Without this, B0 A1
            // followed by a plain backslash would pair A1 with the backslash and refuse legitimate
            // markup.
            ++i;
        }
    return false;
}

// Expects Line for each line in order, then Finish once. It borrows the entry, the result and the
// error list, which must outlive it.
class MovieReader {
public:
    MovieReader(const MovieEntry& entry, MovieContent* out, std::vector<ContentError>* errors)
        : entry_(entry), out_(out), errors_(errors), file_(std::string("movies/") + entry.name + ".txt") {}

    void Line(const ContentLine& line) {
        std::string text = line.text;
        const size_t start = text.find_first_not_of(" \t");
        if (start != std::string::npos && text.compare(start, 3, kDirective) == 0) {
            const size_t before = errors_->size();
            Directive(line.number, text.substr(start + 3));
            // A refused shot is missing from the list, so the movie's length can no longer be
            // trusted in Finish.
            shotsBroken_ = shotsBroken_ || errors_->size() > before;
            text.clear();  // the library reads no directive
        } else if (HasBackslashTrail(text)) {
            Fail(line.number,
                 "a character here has the byte \\ as its second half, which the subtitles read as markup; write "
                 "another");
            text.clear();  // nor would it read the line as written
        }
        // Emptied lines are still added, so the line numbers the subtitle parser reports do not
        // shift.
        script_ += text + "\r\n";
        last_ = line.number;
    }

    void Finish() {
        out_->name = entry_.name;
        if (!musicSeen_) Fail(0, "no \"//> music N\" line: the movie needs its sound track");
        if (out_->shots.empty()) Fail(0, "no shot: the movie shows nothing");
        std::vector<std::string> problems;
        SubtitleScript script;
        MovieSettings settings;
        script.Parse(script_, &settings, &problems);
        int reported = -1;  // a line's first error only: the parse's next ones follow from it
        for (const std::string& p : problems) {
            int number = 0;
            char rest[512] = {};
            // A problem without the expected "LINE n:" prefix is reported whole, at the last line
            // read.
            if (std::sscanf(p.c_str(), "LINE %d: %511[^\n]", &number, rest) != 2)
                number = int(last_), std::snprintf(rest, sizeof rest, "%s", p.c_str());
            if (number != reported) Fail(uint32_t(number), std::string("subtitles: ") + rest);
            reported = number;
        }
        if (!script.Complete()) Fail(last_, "subtitles: the file ends inside a statement or a quote");
        int end = 0;
        for (const SubtitleMessage& m : script.Messages()) {
            out_->subtitles.push_back(
                {m.values.startTime, m.values.startTime + m.values.displayTime, m.text, uint32_t(m.values.color)});
            // Takes the latest end, as the last message need not be the last to vanish.
            end = std::max(end, out_->subtitles.back().end);
        }
        if (entry_.subtitled) {
            if (script.Messages().empty())
                Fail(0, "no subtitle: the movie plays with its subtitles and needs a Message");
            out_->script = script_;
        } else if (!script.Messages().empty()) {
            Fail(0, "this movie plays without subtitles: its words go on cards (\"//> card\")");
        }
        // Otherwise a single mistyped shot would also raise false complaints about a short movie
        // or late subtitles.
        if (shotsBroken_) return;  // the movie's length is not known
        const int tenths = out_->Tenths();
        if (!out_->shots.empty() && tenths < kShortestMovie)
            Fail(0, "the shots last " + std::to_string(tenths) + " tenths; a movie lasts at least " +
                        std::to_string(kShortestMovie));
        if (end > tenths)
            Fail(0, "the subtitles run to tenth " + std::to_string(end) + ", past the movie's end at " +
                        std::to_string(tenths) + ": lengthen a shot");
    }

    void Fail(uint32_t line, const std::string& what) { errors_->push_back({file_, line, what}); }

private:
    void Directive(uint32_t line, const std::string& text) {
        const std::vector<std::string> words = Words(text);
        if (words.empty()) return Fail(line, "an empty \"//>\" line");
        if (words[0] == "music") {
            if (musicSeen_) return Fail(line, "a second music line");
            // Set before the number is checked, so a bad music line is not also reported as a
            // missing one.
            musicSeen_ = true;
            if (words.size() != 2 || !Number(words[1], 0, kMusicTracks - 1, &out_->music))
                Fail(line, "\"//> music N\" takes one music number from 0 to " + std::to_string(kMusicTracks - 1));
            return;
        }
        const ShotForm* form = nullptr;
        for (const ShotForm& f : kShotForms)
            if (words[0] == f.word) form = &f;
        if (!form) return Fail(line, "unknown shot \"" + words[0] + "\" (card, realm, map, castle, face or music)");
        MovieShot shot;
        shot.kind = form->kind;
        if (words.size() < 2 || !Number(words[1], kShortestShot, kLongestShot, &shot.tenths))
            return Fail(line, "a shot's length is its tenths of a second, from " + std::to_string(kShortestShot) +
                                  " to " + std::to_string(kLongestShot));
        if (form->kind == ShotKind::kCard) {
            // The first match is the length itself, since the word "card" before it holds no
            // digits.
            const size_t at = text.find(words[1]) + words[1].size();
            std::string rest = text.substr(at);
            rest.erase(0, rest.find_first_not_of(" \t"));
            // The <= lets a closing bar count: "A|" gives A and an empty line. Empty text also
            // gives one empty line, hence the separate test for it below.
            for (size_t from = 0; from <= rest.size();) {
                size_t bar = rest.find('|', from);
                if (bar == std::string::npos) bar = rest.size();
                std::string part = rest.substr(from, bar - from);
                part.erase(0, part.find_first_not_of(' '));
                part.erase(part.find_last_not_of(' ') + 1);
                shot.lines.push_back(part);
                from = bar + 1;
            }
            if (rest.empty() || shot.lines.size() > kCardLines)
                return Fail(line, "a card shows one to " + std::to_string(kCardLines) + " lines, parted by |");
            for (size_t i = 0; i < shot.lines.size(); ++i)
                if (std::string fault = CardLineFault(shot.lines[i], i ? kLineCharacters : kTitleCharacters);
                    !fault.empty())
                    return Fail(line, fault);
        } else {
            const int given = int(words.size()) - 2;
            if (given < form->numbers || given > form->numbers + form->optional)
                return Fail(line, "\"" + words[0] + "\" takes its length and " + std::to_string(form->numbers) +
                                      (form->optional ? " or " + std::to_string(form->numbers + form->optional) : "") +
                                      " numbers");
            const bool faces = form->kind == ShotKind::kFace;
            const int most = faces ? int(kLargeFaceCount) - 1 : int(kWorldHoldings) - 1;
            // Two targets suffice because no form in kShotForms takes more than two numbers.
            int* targets[2] = {&shot.first, &shot.second};
            for (int i = 0; i < given; ++i)
                if (!Number(words[2 + size_t(i)], 0, most, targets[i]))
                    return Fail(line, std::string(faces ? "a face" : "a holding") + " is a number from 0 to " +
                                          std::to_string(most) + ", not \"" + words[2 + size_t(i)] + "\"");
        }
        // Reached only when every check has passed.
        out_->shots.push_back(shot);
    }

    const MovieEntry& entry_;
    MovieContent* out_;
    std::vector<ContentError>* errors_;
    std::string file_;
    std::string script_;
    uint32_t last_ = 0;
    bool musicSeen_ = false;
    bool shotsBroken_ = false;
};

}  // namespace

int MovieContent::Tenths() const {
    int tenths = 0;
    for (const MovieShot& s : shots) tenths += s.tenths;
    return tenths;
}

const std::vector<MovieEntry>& MovieEntries() {
    static const std::vector<MovieEntry> entries = [] {
        std::vector<MovieEntry> e;
        static const char* const kNames[] = {"MOVIE00", "MOVIE01", "MOVIE02", "MOVIE03", "MOVIE04",
                                             "MOVIE05", "MOVIE06", "MOVIE07", "MOVIE08", "MOVIE09",
                                             "MOVIE10", "MOVIE11", "MOVIE12", "MOVIE13", "PRESS"};
        // MOVIE01 to MOVIE08 are subtitled; MOVIE00, MOVIE09 to MOVIE13 and PRESS are not.
        for (int n = 0; n < 15; ++n) e.push_back({kNames[n], n >= 1 && n <= 8});
        return e;
    }();
    return entries;
}

// Clears out first but only appends to errors. On failure out may hold part of the movie.
bool ReadMovieContent(const MovieEntry& entry, MovieContent* out, std::vector<ContentError>* errors,
                      const std::string& dir) {
    *out = MovieContent();
    const size_t before = errors->size();
    const std::string relative = std::string("movies/") + entry.name + ".txt";
    std::ifstream in((dir.empty() ? ContentDir() : dir) + "/" + relative, std::ios::binary);
    if (!in) {
        errors->push_back({relative, 0, "cannot be read"});
        return false;
    }
    // The subtitles' markup keeps its backslashes: none is a content escape here.
    std::string bytes;
    for (char c : std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())) {
        bytes += c;
        // Doubled because ParseContentLines would otherwise read a backslash as the start of an
        // escape.
        if (c == '\\') bytes += c;
    }
    std::vector<ContentLine> lines;
    ContentError error;
    if (!ParseContentLines(bytes, relative, &lines, &error)) {
        errors->push_back(error);
        return false;
    }
    MovieReader reader(entry, out, errors);
    for (const ContentLine& line : lines) reader.Line(line);
    reader.Finish();
    return errors->size() == before;
}

}  // namespace datakit
