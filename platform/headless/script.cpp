/*
 * Parses a line-based input script into timed steps. ParseScript walks the lines with a running
 * clock: "at" and "wait" move it and produce no step, while the other verbs stamp their step with
 * its current value. Lines carrying free text are handled before comments are cut off, because a
 * '#' may belong to the text; the rest are split into words and checked through LineParser.
 * Helpers leave the cause of a failure in one shared string, to which ParseScript adds the line
 * number. Steps gather in a local list and reach the caller after the last line has parsed.
 */
#include "platform/headless/script.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "platform/gbk.h"
#include "platform/platform.h"

namespace platform::detail {
namespace {

// A whole number, decimal or 0xNN, within [low, high].
bool ParseNumber(const std::string& token, long low, long high, long* out) {
    if (token.empty()) return false;
    const char* text = token.c_str();
    // The base is explicit, so a leading zero does not mean octal: "010" is ten.
    int base = 10;
    if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
        base = 16;
        text += 2;
    }
    // strtol would accept a sign here. A minus is allowed for decimal numbers alone, so "0x-5" is
    // refused, and a plus is refused in both forms.
    if (*text == '+' || (*text == '-' && base == 16)) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would look like a failure.
    errno = 0;
    long value = std::strtol(text, &end, base);
    // The end pointer catches what strtol tolerates: no digits at all, or a tail as in "12ms".
    if (errno != 0 || end == text || *end != '\0' || value < low || value > high) return false;
    *out = value;
    return true;
}

// A word of the script as an error message shows it: quoted, and cut short when long.
std::string Quoted(const std::string& word) {
    constexpr size_t kShown = 24;
    return "'" + (word.size() > kShown ? word.substr(0, kShown) + "..." : word) + "'";
}

std::vector<std::string> Tokens(const std::string& line) {
    std::vector<std::string> tokens;
    std::istringstream in(line);
    for (std::string t; in >> t;) tokens.push_back(t);
    return tokens;
}

std::string Trimmed(const std::string& s) {
    // Stripping '\r' lets scripts with CRLF line ends parse the same as those with LF.
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Checks the words of one line by index, where index 0 is the verb. A failing method stores its
// reason and returns false, so calls chained with && stop at the first problem and keep its
// message. The token list is held by reference and must outlive the parser.
class LineParser {
public:
    LineParser(const std::vector<std::string>& tokens, std::string* reason) : t_(tokens), reason_(reason) {}

    // `out` is written on success alone. The callers' limits all fit an int, so the narrowing
    // loses nothing.
    bool Number(size_t index, const char* what, long low, long high, int* out) {
        long value = 0;
        if (index >= t_.size()) return Fail(std::string("missing ") + what);
        if (!ParseNumber(t_[index], low, high, &value))
            return Fail("bad " + std::string(what) + " " + Quoted(t_[index]));
        *out = int(value);
        return true;
    }
    // Words allowed after the fixed arguments.
    bool Flags(size_t from, std::initializer_list<const char*> allowed, ScriptStep* step) {
        // Flags may come in any order, and a repeated one changes nothing. A step may already be
        // partly marked when a later word fails; ParseScript then drops it.
        for (size_t i = from; i < t_.size(); ++i) {
            bool known = false;
            for (const char* word : allowed) {
                if (t_[i] != word) continue;
                known = true;
                if (t_[i] == "shift")
                    step->shift = true;
                else if (t_[i] == "ctrl")
                    step->control = true;
                else if (t_[i] == "alt")
                    step->alt = true;
                else if (t_[i] == "right")
                    step->right = true;
            }
            if (!known) return Fail("unexpected " + Quoted(t_[i]));
        }
        return true;
    }
    bool Count(size_t n) {
        // `n` includes the verb, so "leave now" checked against 1 reports 'now' as unexpected.
        return t_.size() == n ? true : Fail(t_.size() < n ? "missing argument" : "unexpected " + Quoted(t_[n]));
    }
    bool Fail(const std::string& reason) {
        *reason_ = reason;
        return false;
    }

private:
    const std::vector<std::string>& t_;
    std::string* reason_;
};

// A relative name inside the capture folder, of a PNG file (so that no data file can be written over).
bool SafeCaptureName(const std::string& name) {
    constexpr std::string_view kExtension = ".png";
    // A bare ".png" is refused as well, since nothing would be left for the name.
    if (name.size() <= kExtension.size() || name[0] == '/') return false;
    std::string extension = name.substr(name.size() - kExtension.size());
    // The comparison ignores case, so "A.PNG" passes. The cast matters because tolower is
    // undefined for negative char values.
    for (char& ch : extension) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    if (extension != kExtension) return false;
    std::istringstream parts(name);
    // Whole path parts are compared: "a/../b.png" is refused, while "a..b.png" is accepted.
    for (std::string part; std::getline(parts, part, '/');)
        if (part == "..") return false;
    return true;
}

using Kind = ScriptStep::Kind;

// The waits for a text: "await MS", "aim MS" or "seek VK MS N", an optional
// "in X Y W H", then the text in double quotes (from the first to the last
// quote of the line, as it stands).
bool ParseTextWait(const std::string& line, const std::string& verb, ScriptStep* step, std::string* reason) {
    const size_t open = line.find('"'), hash = line.find('#');
    auto fail = [&](const std::string& why) {
        *reason = why;
        return false;
    };
    // A '#' ahead of the first quote starts a comment, so a quote after it does not count as text.
    if (open == std::string::npos || (hash != std::string::npos && hash < open)) return fail("missing quoted text");
    // Searching from the end lets the text hold quotes itself: await 500 "say "hi"" waits for say
    // "hi". A quote inside a trailing comment therefore also extends the text.
    const size_t close = line.rfind('"');
    if (close == open) return fail("missing closing quote");
    const std::string after = Trimmed(line.substr(close + 1));
    if (!after.empty() && after[0] != '#') return fail("unexpected " + Quoted(after));
    const std::string utf8 = line.substr(open + 1, close - open - 1);
    if (utf8.empty()) return fail("missing text");
    if (!Utf8ToGbkExactly(utf8, &step->bytes)) return fail("text is not UTF-8 or has a character without a GBK form");
    const std::vector<std::string> t = Tokens(line.substr(0, open));
    LineParser p(t, reason);
    int time = 0;
    // Index of the first word after the fixed arguments, where "in" may stand; 2 fits a verb
    // followed by its time.
    size_t next = 2;
    if (verb == "seek") {
        step->kind = Kind::Seek;
        size_t at = 2;
        if (t.size() > 1 && t[1] == "click") {
            // "click X Y" or, with two numbers only before "in" or the text, "click" at the cursor's place.
            step->clicks = true;
            // Counts the words between "click" and "in" or the end. In seek click 100 5 "Go" there
            // are two, so they are the time and count and the click is at the cursor; in seek
            // click 10 20 100 5 "Go" there are four, so 10 and 20 are the position and the time
            // starts at index 4.
            size_t numbers = 2;
            while (numbers < t.size() && t[numbers] != "in") ++numbers;
            step->here = numbers - 2 == 2;
            if (!step->here) {
                if (!p.Number(2, "x", -32768, 32767, &step->a) || !p.Number(3, "y", -32768, 32767, &step->b))
                    return false;
                at = 4;
            }
        } else if (!p.Number(1, "key", 1, 255, &step->a)) {
            return false;
        }
        if (!p.Number(at, "time", 1, INT32_MAX, &time) || !p.Number(at + 1, "count", 1, INT32_MAX, &step->count))
            return false;
        // Bounds the whole search, not just one interval. The product is taken in 64 bits: 1000 ms
        // times 3000000 is 3000000000 and is refused, where 32-bit signed arithmetic would
        // overflow.
        if (uint64_t(time) * uint64_t(step->count) > uint64_t(INT32_MAX)) return fail("time beyond 2147483647 ms");
        next = at + 2;
    } else {
        step->kind = verb == "await" ? Kind::Await : Kind::Aim;
        if (!p.Number(1, "time", 1, INT32_MAX, &time)) return false;
    }
    step->limit = uint32_t(time);
    // Without "in" the area keeps width 0, which stands for the whole picture. That is why a width
    // given below must be at least 1.
    if (next == t.size()) return true;
    if (t[next] != "in") return p.Fail("unexpected " + Quoted(t[next]));
    return p.Number(next + 1, "x", 0, 32767, &step->area.x) && p.Number(next + 2, "y", 0, 32767, &step->area.y) &&
           p.Number(next + 3, "width", 1, 32767, &step->area.width) &&
           p.Number(next + 4, "height", 1, 32767, &step->area.height) && p.Count(next + 5);
}

}  // namespace

bool ParseScript(const std::string& text, uint32_t start, std::vector<ScriptStep>* out, std::string* error) {
    std::vector<ScriptStep> steps;
    uint32_t time = start;
    std::istringstream in(text);
    int lineNumber = 0;
    std::string reason;
    auto fail = [&](const std::string& why) {
        // The caller may pass a null `error` when the reason is of no interest.
        if (error) *error = "line " + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    for (std::string raw; std::getline(in, raw);) {
        // Blank and comment lines count too, so reported numbers match an editor's.
        ++lineNumber;
        std::string line = Trimmed(raw);
        if (line.empty() || line[0] == '#') continue;
        ScriptStep step;
        step.line = lineNumber;
        // The check after the fourth character keeps a longer word such as "textile" from being
        // taken for this verb.
        if (line.rfind("text", 0) == 0 && (line.size() == 4 || line[4] == ' ' || line[4] == '\t')) {
            // The rest of the line is the text, as it stands.
            std::string utf8 = Trimmed(line.substr(4));
            if (utf8.empty()) return fail("missing text");
            step.kind = Kind::Chars;
            if (!Utf8ToGbkExactly(utf8, &step.bytes))
                return fail("text is not UTF-8 or has a character without a GBK form");
            step.due = time;
            steps.push_back(step);
            continue;
        }
        if (const std::vector<std::string> words = Tokens(line);
            !words.empty() && (words[0] == "await" || words[0] == "aim" || words[0] == "seek")) {
            if (!ParseTextWait(line, words[0], &step, &reason)) return fail(reason);
            step.due = time;
            steps.push_back(step);
            continue;
        }
        // From here on a '#' starts a comment wherever it stands, even inside a word.
        if (size_t hash = line.find('#'); hash != std::string::npos) line = line.substr(0, hash);
        std::vector<std::string> t = Tokens(line);
        if (t.empty()) continue;
        const std::string& verb = t[0];
        LineParser p(t, &reason);
        bool ok = true;
        int value = 0;
        if (verb == "at") {
            ok = p.Number(1, "time", 0, INT32_MAX, &value) && p.Count(2);
            // Sets the clock outright, without adding `start`, and may move it back. Steps stay in
            // line order and are not sorted by time here.
            if (ok) time = uint32_t(value);
            if (!ok) return fail(reason);
            continue;
        }
        if (verb == "wait") {
            ok = p.Number(1, "time", 0, INT32_MAX, &value) && p.Count(2);
            if (!ok) return fail(reason);
            // Added in 64 bits so the sum cannot wrap: after "at 2147483000", "wait 1000" gives
            // 2147484000 and is refused.
            if (uint64_t(time) + uint64_t(value) > uint64_t(INT32_MAX)) return fail("time beyond 2147483647 ms");
            time += uint32_t(value);
            continue;
        }
        if (verb == "key") {
            step.kind = Kind::Key;
            ok = p.Number(1, "key", 1, 255, &step.a) && p.Flags(2, {"shift", "ctrl", "alt"}, &step);
        } else if (verb == "char") {
            step.kind = Kind::Chars;
            if (t.size() < 2) ok = p.Fail("missing byte");
            // All bytes of the line go into one step: "char 0xC4 0xE3" yields a single step with
            // two bytes. The loop stops at the first bad one, and the step is then discarded.
            for (size_t i = 1; ok && i < t.size(); ++i) {
                ok = p.Number(i, "byte", 0, 255, &value);
                step.bytes.push_back(char(value));
            }
        } else if (verb == "move" || verb == "click" || verb == "press") {
            step.kind = verb == "move" ? Kind::Move : verb == "click" ? Kind::Click : Kind::Press;
            // "click" and "click right" act at the cursor, while "click 10 20 right" names a
            // position. A move always needs its coordinates.
            step.here = verb != "move" && (t.size() == 1 || t[1] == "right");
            if (step.here) {
                ok = p.Flags(1, {"right"}, &step);
            } else {
                ok = p.Number(1, "x", -32768, 32767, &step.a) && p.Number(2, "y", -32768, 32767, &step.b);
                if (ok) ok = verb == "move" ? p.Count(3) : p.Flags(3, {"right"}, &step);
            }
        } else if (verb == "wheel") {
            step.kind = Kind::Wheel;
            ok = p.Number(1, "notches", -100, 100, &step.a) && p.Count(2);
            // Zero lies inside the accepted range, so it needs a check of its own.
            if (ok && step.a == 0) ok = p.Fail("no notches");
        } else if (verb == "release") {
            step.kind = Kind::Release;
            ok = p.Flags(1, {"right"}, &step);
        } else if (verb == "leave" || verb == "close" || verb == "minimize" || verb == "restore") {
            step.kind = verb == "leave"      ? Kind::Leave
                        : verb == "close"    ? Kind::Close
                        : verb == "minimize" ? Kind::Minimize
                                             : Kind::Restore;
            ok = p.Count(1);
        } else if (verb == "command") {
            step.kind = Kind::Command;
            ok = p.Number(1, "command", 0, 65535, &step.a) && p.Count(2);
        } else if (verb == "answer") {
            step.kind = Kind::Answer;
            // The count is checked first because the code below reads t[1] directly.
            ok = p.Count(2);
            if (ok) {
                if (t[1] == "yes")
                    step.a = IDYES;
                else if (t[1] == "no")
                    step.a = IDNO;
                else if (t[1] == "ok")
                    step.a = IDOK;
                else
                    ok = p.Fail("bad answer " + Quoted(t[1]) + " (yes, no or ok)");
            }
        } else if (verb == "capture") {
            step.kind = Kind::Capture;
            ok = p.Count(2);
            if (ok && !SafeCaptureName(t[1]))
                ok = p.Fail("bad capture file " + Quoted(t[1]) + " (a relative .png name without '..')");
            if (ok) step.bytes = t[1];
        } else {
            ok = p.Fail("unknown step " + Quoted(verb));
        }
        if (!ok) return fail(reason);
        // Steps with no "at" or "wait" between them share the same due time.
        step.due = time;
        steps.push_back(step);
    }
    out->insert(out->end(), steps.begin(), steps.end());
    return true;
}

}  // namespace platform::detail
