/*
 * Turns the message text files into checked messages, each with its sections, number and text.
 * ReadBlocks splits a file's lines into raw blocks, AddNames gathers the message names, FinishFile
 * resolves names and checks each block, and CheckNumbers looks for a section and number given
 * twice. When a folder is loaded, the names and numbers of all its files are gathered before the
 * first FinishFile, since a message may continue in a later file. Errors pile up in one list while
 * the work goes on, and a load succeeds when its list has not grown.
 */
#include "tools/datakit/message_content.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <utility>

#include "tools/datakit/line_start.h"
#include "tools/datakit/message_places.h"
#include "tools/datakit/world_names.h"

namespace datakit {
namespace {

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '_' || c == '.'; }

// A name begins with a letter, so it cannot be taken for a number: ResolveNames leaves {j:12} as
// it is and looks up {j:gate.open}.
bool IsName(std::string_view s) {
    if (s.empty() || !IsNameStart(s[0])) return false;
    for (char c : s)
        if (!IsNameChar(c)) return false;
    return true;
}

// A decimal number of at most `limit`; false when `s` is not one.
bool ReadNumber(std::string_view s, uint32_t limit, uint32_t* value) {
    // Six digits at most keep the sum below 1,000,000, so it cannot overflow before the limit is
    // tested. Leading zeros count too: "0000012" is refused.
    if (s.empty() || s.size() > 6) return false;
    uint32_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + uint32_t(c - '0');
    }
    if (v > limit) return false;
    *value = v;
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s[0] == ' ' || s[0] == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool IsBlank(std::string_view s) { return Trim(s).empty(); }

// Splits "WORD REST" at the first run of spaces.
std::pair<std::string_view, std::string_view> Split(std::string_view s) {
    // Both parts are views into `s` and live no longer than its characters. Text that starts with
    // a blank gives an empty first word; without a blank the rest is empty.
    const size_t space = s.find_first_of(" \t");
    if (space == std::string_view::npos) return {s, {}};
    std::string_view rest = s.substr(space);
    while (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t')) rest.remove_prefix(1);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
    return {s.substr(0, space), rest};
}

// A block as read, before its names are resolved and its text checked.
struct RawBlock {
    MessageBlock block;
    // Each keeps its line number, so that FinishFile can report a fault at the line where it
    // stands.
    std::vector<ContentLine> lines;  // its text lines
    bool broken = false;             // a text line of it could not be read
};

struct RawFile {
    std::string file;
    std::vector<RawBlock> blocks;
};

// "@N" (or "@S:N", with a name or not) written without its '@': the start of
// a message joined to the text before it.
bool IsMessageLineWithoutAt(std::string_view text) {
    // "12" and "0:40 guard.hello" count as such lines; "12 men came" does not, because a name
    // holds no spaces.
    const auto [head, name] = Split(Trim(text));
    const size_t colon = head.find(':');
    uint32_t n = 0;
    const bool number = colon == std::string_view::npos
                            ? ReadNumber(head, 0xFFFF, &n)
                            : ReadNumber(head.substr(0, colon), kMessageSectionCount - 1, &n) &&
                                  ReadNumber(head.substr(colon + 1), 0xFFFF, &n);
    return number && (name.empty() || IsName(name));
}

// The structure of one file: its declarations and blocks. A bad line is
// added to *errors and the reading goes on; the lines in `unread` had bad
// characters (reported already).
void ReadBlocks(const std::vector<ContentLine>& lines, const std::set<uint32_t>& unread, const std::string& file,
                RawFile* out, ContentErrors* errors) {
    out->file = file;
    out->blocks.clear();
    // The sections of the last @section, @place or @story; an @NUMBER below takes a copy of them
    // until the next such declaration.
    std::vector<uint16_t> sections;
    bool placed = false;
    // These carry over to the messages below as well. Zero, the start value, turns the check of
    // that side off in FinishFile.
    uint16_t width = 0, height = 0;
    std::set<std::pair<uint16_t, uint16_t>> own;  // section-only messages, to keep the shared ones out
    bool lost = false;                            // the lines below a broken start belong to no message
    std::vector<uint32_t> comments;               // since the current message's last text line
    const auto fail = [&](uint32_t line, std::string what, std::string todo = {}) {
        errors->Add(file, line, std::move(what), std::move(todo));
    };
    for (const ContentLine& l : lines) {
        const std::string& text = l.text;
        if (l.comment) {
            // A comment line is no fault yet. It becomes one when more text of the same message
            // follows; if an '@' line comes first, it is forgotten.
            if (!out->blocks.empty() && !lost) comments.push_back(l.number);
            continue;
        }
        if (text.empty() || text[0] != '@') {
            if (lost || (out->blocks.empty() && IsBlank(text))) continue;
            if (out->blocks.empty()) {
                fail(l.number, "text before the first message", "a message starts with @NUMBER");
                // Set so that a run of stray text gives one error instead of one for each line.
                lost = true;
                continue;
            }
            RawBlock& b = out->blocks.back();
            // The line was reported when its characters were read. Marking the block keeps
            // FinishFile from passing it on with a gap in its text, or from calling it empty.
            if (unread.count(l.number) != 0) {
                b.broken = true;
                continue;
            }
            // Blank lines are kept as part of the text, but do not turn a comment above them into
            // an error; those at the end of a message are taken off below.
            if (!IsBlank(text)) {
                for (uint32_t c : comments)
                    fail(c, "a comment inside the text of message " + std::to_string(b.block.number),
                         "write \\# for a text line that starts with '#', or move the comment out of the message");
                comments.clear();
                // Such a line is reported and left out; the text below it still goes to the
                // message before.
                if (IsMessageLineWithoutAt(text)) {
                    const std::string start(Trim(text));
                    fail(l.number,
                         "a line that is only a message number, \"" + start + "\", in the text of message " +
                             std::to_string(b.block.number),
                         "write @" + start + " to start a message");
                    continue;
                }
            }
            b.lines.push_back(l);
            continue;
        }
        lost = false;
        comments.clear();
        // Matching is done on the raw bytes of `head` and `rest`; the UTF-8 copies serve the error
        // texts.
        const auto [head, rest] = Split(std::string_view(text).substr(1));
        const std::string word = GbkToUtf8(rest);
        // A letter after the '@' makes a declaration, anything else a message number, so "@" alone
        // is reported as a bad number.
        if (!head.empty() && IsNameStart(head[0])) {
            uint32_t n = 0;
            if (head == "section" || head == "place" || head == "story") {
                // Set even for a bad declaration, or the first message below it would draw a
                // second error for having no place.
                placed = true;
                sections.clear();  // a bad one places the messages below nowhere
                if (head == "section" && ReadNumber(rest, kMessageSectionCount - 1, &n))
                    sections = {uint16_t(n)};
                else if (head == "section")
                    fail(l.number,
                         "a bad section \"" + word + "\" (0 to " + std::to_string(kMessageSectionCount - 1) + ")");
                else if (head == "place" && PlaceKindByName(rest, &n))
                    sections = AllPlaceSections(n);
                else if (head == "place")
                    fail(l.number, "an unknown place \"" + word + "\"", "the places are listed in messages/README.md");
                else if (rest == "historical" || rest == "free")
                    sections = StorySections(rest == "historical" ? 0 : 1);
                else
                    fail(l.number, "an unknown story \"" + word + "\" (historical or free)");
            } else if (head == "width" || head == "lines") {
                const uint32_t limit = head == "width" ? kMessageBoxMaxWidth : kMessageBoxMaxLines;
                // A bad value leaves the former width or line count in force.
                if (ReadNumber(rest, limit, &n))
                    (head == "width" ? width : height) = uint16_t(n);
                else
                    fail(l.number, std::string(head == "width" ? "a bad width" : "a bad line count") + " \"" + word +
                                       "\" (0 to " + std::to_string(limit) + ")");
            } else {
                fail(l.number, "an unknown declaration @" + GbkToUtf8(head),
                     "write @section, @place, @story, @width, @lines or @NUMBER");
            }
            continue;
        }
        // A message: @NUMBER or @SECTION:NUMBER, and a name.
        RawBlock raw;
        MessageBlock& b = raw.block;
        b.line = l.number;
        b.width = width;
        b.lines = height;
        const size_t colon = head.find(':');
        uint32_t number = 0;
        const std::string at = GbkToUtf8(head);
        if (colon == std::string_view::npos) {
            if (!ReadNumber(head, 0xFFFF, &number)) {
                fail(l.number, "a bad message number \"" + at + "\" (0 to 65535)");
                lost = true;
                continue;
            }
            if (!placed) {
                fail(l.number, "a message before any @section, @place or @story", "say above it where the messages go");
                placed = true;  // once a file
            }
            b.sections = sections;
        } else {
            uint32_t section = 0;
            if (!ReadNumber(head.substr(0, colon), kMessageSectionCount - 1, &section) ||
                !ReadNumber(head.substr(colon + 1), 0xFFFF, &number)) {
                fail(l.number, "a bad message number \"" + at + "\" (SECTION:NUMBER, section 0 to " +
                                   std::to_string(kMessageSectionCount - 1) + ", number 0 to 65535)");
                lost = true;
                continue;
            }
            // The section written in the number replaces the declared ones, so this form needs no
            // declaration above it.
            b.sections = {uint16_t(section)};
            own.insert({uint16_t(section), uint16_t(number)});
        }
        b.number = uint16_t(number);
        // A message with a bad name is kept without one, so its text lines still have a block to
        // go to.
        if (!rest.empty() && !IsName(rest))
            fail(l.number, "a bad name \"" + word + "\" (letters, digits, '_' and '.', a letter first)");
        else
            b.name = std::string(rest);
        out->blocks.push_back(std::move(raw));
    }
    // A section-only message stands in place of the shared one there.
    for (RawBlock& raw : out->blocks) {
        // Done once the whole file is read, so the section-only message may stand above or below
        // the shared one: with 7 shared by sections 1, 2 and 3 and @2:7 present, the shared
        // message keeps 1 and 3. A message of one section is left alone; a clash there is for
        // CheckNumbers to report.
        MessageBlock& b = raw.block;
        if (b.sections.size() < 2) continue;
        std::erase_if(b.sections, [&](uint16_t s) { return own.count({s, b.number}) != 0; });
    }
    // A message of blank lines alone ends up without lines, which FinishFile reports as empty.
    for (RawBlock& raw : out->blocks)
        while (!raw.lines.empty() && IsBlank(raw.lines.back().text)) raw.lines.pop_back();
}

// The printed width of the widest part of `line` between its line breaks,
// in half-width characters (markup prints none).
uint32_t HalfWidths(std::string_view line) {
    // A break ends one part and the widest is kept: "ab{j:7}", a break and "abcd" give 2 and 4, so
    // the result is 4.
    uint32_t n = 0, widest = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\n') {
            widest = std::max(widest, n);
            n = 0;
            continue;
        }
        if (line[i] == '{') {
            const size_t end = line.find('}', i);
            if (end == std::string_view::npos) break;
            i = end;
            continue;
        }
        // A byte from 0x80 up leads a two-byte character, which prints two half-widths. Its second
        // byte is stepped over, as it can have the value of '{' or '}'.
        if (uint8_t(line[i]) >= 0x80)
            ++i, n += 2;
        else
            ++n;
    }
    return std::max(widest, n);
}

// Counts the rows a message's pages fill in its box, line by line: a new
// frame ({z}) starts a page at the top, a speaker plate ({s:}) takes the
// page's first row.
class PageRows {
public:
    // One object serves one message, with its lines given in order, as the row carries over from
    // call to call. With a limit of 3, a plate puts the first line on row 2 and the next on row 3;
    // the first character of a third line is on row 4 and fails.
    explicit PageRows(uint32_t limit) : limit_(limit) {}
    // The next line of the text (resolved); false when a character of it
    // prints below the box.
    bool Line(std::string_view line) {
        if (!first_) ++row_;
        first_ = false;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '\n') {
                ++row_;
                continue;
            }
            if (line[i] == '{') {
                const size_t end = line.find('}', i);
                if (end == std::string_view::npos) return true;
                // These set the row outright, whatever was reached before: a new page starts again
                // at 1, and after a plate the text starts at 2.
                if (line.substr(i, 3) == "{z}") row_ = 1;
                if (line.substr(i, 3) == "{s:") row_ = 2;
                i = end;
                continue;
            }
            // Only a printed character is tested, so breaks and markup past the last row do not
            // count.
            if (row_ > limit_) return false;
            if (uint8_t(line[i]) >= 0x80) ++i;
        }
        return true;
    }

private:
    uint32_t limit_;
    uint32_t row_ = 1;
    bool first_ = true;
};

// Resolves the names in {j:NAME}, {y:NAME:NAME} and, through `resolve`, in
// the other markup of a line; false and what is wrong when one is unknown.
bool ResolveNames(const std::string& line, const std::map<std::string, MessageName, std::less<>>& names,
                  const MarkupNameResolver& resolve, std::string* out, std::string* what) {
    out->clear();
    for (size_t i = 0; i < line.size(); ++i) {
        const uint8_t byte = uint8_t(line[i]);
        if (byte >= 0x80 && i + 1 < line.size()) {  // a two-byte character: its trail byte may be any
            out->append(line, i, 2);
            ++i;
            continue;
        }
        if (line[i] != '{') {
            out->push_back(line[i]);
            continue;
        }
        const size_t end = line.find('}', i);
        size_t code = i + 1;
        while (code < line.size() && line[code] >= 'a' && line[code] <= 'z') ++code;
        // Markup without arguments, such as {z}, and a brace that is never closed are copied as
        // they stand, starting with the brace.
        if (end == std::string::npos || line[code] != ':') {
            out->push_back('{');
            continue;
        }
        const std::string kind = line.substr(i + 1, code - i - 1);
        *out += "{" + kind;
        size_t p = code;
        // `p` stands on the ':' before an argument and `next` on the one after it, or on the
        // closing brace. With gate.open numbered 12, {y:gate.open:40} is rebuilt as {y:12:40}; a
        // number passes through unchanged.
        while (p < end) {  // each ":ARG"
            const size_t next = std::min(line.find(':', p + 1), end);
            const std::string arg = line.substr(p + 1, next - p - 1);
            std::string value = arg;
            if (IsName(arg)) {
                if (kind == "j" || kind == "y") {
                    auto found = names.find(arg);
                    if (found == names.end()) {
                        *what = "an unknown message name \"" + arg + "\"";
                        return false;
                    }
                    value = std::to_string(found->second.number);
                } else {
                    uint32_t id = 0;
                    // Without a resolver every name in other markup is an error, while numbers
                    // there still pass.
                    if (!resolve || !resolve(kind, arg, &id)) {
                        *what = "an unknown name \"" + arg + "\" in {" + kind + ":}";
                        return false;
                    }
                    value = std::to_string(id);
                }
            }
            *out += ":" + value;
            p = next;
        }
        *out += "}";
        i = end;
    }
    return true;
}

// The messages a resolved line continues with: {j:N} as ('j', N), each of
// {y:YES:NO} as ('y', YES) and ('y', NO).
std::vector<std::pair<char, uint32_t>> Continuations(std::string_view line) {
    std::vector<std::pair<char, uint32_t>> out;
    for (size_t i = 0; i < line.size(); ++i) {
        if (uint8_t(line[i]) >= 0x80) {
            ++i;
            continue;
        }
        // Zero stands for no match. The test needs a one-letter code followed by ':', so longer
        // codes are passed over.
        const char code = i + 2 < line.size() && line[i] == '{' && line[i + 2] == ':' ? line[i + 1] : 0;
        if (code != 'j' && code != 'y') continue;
        i += 2;
        // `i` is on a ':' at each turn, and the inner loop stops at the first non-digit: {y:12:40}
        // gives 12, then 40, and ends on the brace. Names must be resolved before this, as a
        // letter ends the number at once.
        while (i < line.size() && line[i] == ':') {
            uint32_t n = 0;
            for (++i; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) n = n * 10 + uint32_t(line[i] - '0');
            out.push_back({code, n});
        }
    }
    return out;
}

// Every (section, number) the files give.
using MessageNumbers = std::set<std::pair<uint16_t, uint16_t>>;

// Resolves and checks the blocks of a file: markup, length, width and lines;
// with `numbers`, that every message a block continues with is there in the
// sections it reads it from (a yes/no question's in the place's section).
void FinishFile(RawFile& raw, const std::map<std::string, MessageName, std::less<>>& names,
                const MarkupNameResolver& resolve, const MessageNumbers* numbers, MessageFileContent* out,
                ContentErrors* errors) {
    out->file = raw.file;
    out->blocks.clear();
    const auto fail = [&](uint32_t line, std::string what, std::string todo = {}) {
        errors->Add(raw.file, line, std::move(what), std::move(todo));
    };
    for (RawBlock& rb : raw.blocks) {
        // This copy is moved to the output below; the raw block must keep its sections for
        // CheckNumbers, which may run later.
        MessageBlock b = rb.block;
        const std::string message = "message " + std::to_string(b.number);
        if (rb.lines.empty()) {
            if (!rb.broken) fail(b.line, message + " is empty");
            continue;
        }
        // Cleared by a fault that leaves a line unusable; the message is then not passed on,
        // though its other lines are still checked. A line too wide, a message below its box or a
        // missing continuation is reported without clearing it.
        bool whole = !rb.broken;
        bool fits = true;  // one error for the lines below the box
        PageRows rows(b.lines);
        for (size_t i = 0; i < rb.lines.size(); ++i) {
            const ContentLine& l = rb.lines[i];
            std::string filled, resolved, what;
            // World names are filled in first, then the names in markup, so the checks below see
            // the line with its numbers in place.
            if (!FillWorldNames(l.text, &filled, &what) || !ResolveNames(filled, names, resolve, &resolved, &what)) {
                fail(l.number, what);
                whole = false;
                continue;
            }
            std::vector<uint8_t> bytes;
            // Each line is encoded alone so that a fault is reported where it stands; the joined
            // text is encoded again below.
            if (!EncodeMessage(resolved.c_str(), &bytes, &what)) {
                if (what.starts_with("longer than"))
                    what = "the line is " + std::to_string(bytes.size()) + " bytes, more than " +
                           std::to_string(kMessageMaxBytes - 1);
                else if (const size_t in = what.find(" in: "); in != std::string::npos)
                    what.resize(in);  // the text is the file's line
                fail(l.number, GbkToUtf8(what));
                whole = false;
                continue;
            }
            if (BeginsWithClosing(resolved)) {
                fail(l.number, "the line begins with closing punctuation",
                     "move the punctuation to the end of the line before");
                whole = false;
                continue;
            }
            // The width counts full characters of two half-widths each: a width of 10 allows 20.
            if (b.width != 0 && HalfWidths(resolved) > 2u * b.width)
                fail(l.number, "the line is wider than its box of " + std::to_string(b.width) + " characters",
                     "break it in two");
            // After the first line that fails, `rows` is not asked again, as it stops counting
            // within that line.
            if (b.lines != 0 && fits && !rows.Line(resolved)) {
                fail(l.number, message + " runs below its box of " + std::to_string(b.lines) + " lines",
                     "start a new page with {g}{z}, or shorten the text (a speaker plate takes a line)");
                fits = false;
            }
            // Without the set of numbers, as when one file is parsed alone, continuations go
            // unchecked.
            if (numbers)
                for (const auto& [code, target] : Continuations(resolved)) {
                    std::string missing;
                    size_t count = 0;
                    // A block in sections 3 and 5 whose {j:40} finds message 40 only in section 3
                    // is reported for section 5. For a question the common section is left out.
                    for (uint16_t s : b.sections)
                        if ((code == 'j' || s != kCommonSection) && numbers->count({s, uint16_t(target)}) == 0)
                            missing += (count++ == 0 ? "" : ", ") + std::to_string(s);
                    if (count != 0)
                        fail(l.number,
                             std::string("{") + code + ":} continues with message " + std::to_string(target) +
                                 ", which " +
                                 (count == 1 ? "section " + missing + " does not hold"
                                             : "sections " + missing + " do not hold"),
                             "write the message there or mend the number");
                }
            if (i != 0) b.text += '\n';
            b.text += resolved;
        }
        if (!whole) continue;
        // A message that opens with a speaker plate gets a new frame before it.
        std::vector<uint8_t> bytes;
        std::string what;
        // The lines may fit one by one and still be too long together, so the joined text is
        // measured once more.
        const bool ok = EncodeMessage(b.text.c_str(), &bytes, &what);
        const size_t limit = kMessageMaxBytes - (!bytes.empty() && bytes[0] == 's' ? 2 : 1);
        if (!ok || bytes.size() > limit) {
            fail(b.line,
                 message + " is " + std::to_string(bytes.size()) + " bytes, more than " + std::to_string(limit));
            continue;
        }
        out->blocks.push_back(std::move(b));
    }
}

// Adds the names of a file; a name given twice is an error.
void AddNames(const RawFile& raw, std::map<std::string, MessageName, std::less<>>* names, ContentErrors* errors) {
    for (const RawBlock& rb : raw.blocks) {
        const MessageBlock& b = rb.block;
        if (b.name.empty()) continue;
        // The first message to take a name keeps it, so the error stands at the later one and
        // points back.
        auto [it, added] = names->emplace(b.name, MessageName{b.number, b.sections, raw.file, b.line});
        if (!added)
            errors->Add(raw.file, b.line,
                        "the name \"" + b.name + "\" is given twice (first at " + it->second.file + ":" +
                            std::to_string(it->second.line) + ")");
    }
}

// Every (section, number) once across files.
void CheckNumbers(const std::vector<RawFile>& files, ContentErrors* errors) {
    // The values point at the file names inside `files`, which outlives this map. A message is
    // entered once for each of its sections, so two with the same number that share three sections
    // give three errors.
    std::map<std::pair<uint16_t, uint16_t>, std::pair<const std::string*, uint32_t>> seen;
    for (const RawFile& f : files)
        for (const RawBlock& rb : f.blocks)
            for (const MessageBlock& b = rb.block; uint16_t s : b.sections) {
                auto [it, added] = seen.emplace(std::pair{s, b.number}, std::pair{&f.file, b.line});
                if (!added)
                    errors->Add(f.file, b.line,
                                "message " + std::to_string(b.number) + " of section " + std::to_string(s) +
                                    " is given twice (first at " + *it->second.first + ":" +
                                    std::to_string(it->second.second) + ")");
            }
}

// The lines of `file` with an error from the `from`th on: those whose
// characters could not be read.
std::set<uint32_t> UnreadLines(const ContentErrors& errors, size_t from, const std::string& file) {
    // Must run before ReadBlocks adds its errors for the same file, or the lines it finds bad
    // would be taken for unread ones as well.
    std::set<uint32_t> lines;
    for (size_t i = from; i < errors.Count(); ++i)
        if (errors.All()[i].file == file) lines.insert(errors.All()[i].line);
    return lines;
}

// A message in three sections gives three entries with the same text.
void AddTexts(const MessageFileContent& f, std::vector<MessageText>* out) {
    for (const MessageBlock& b : f.blocks)
        for (uint16_t s : b.sections) out->push_back({s, b.number, b.text.c_str()});
}

}  // namespace

// The entries follow the order of the files, and within each file that of its messages.
std::vector<MessageText> MessageContent::Texts() const {
    std::vector<MessageText> out;
    for (const MessageFileContent& f : files) AddTexts(f, &out);
    return out;
}

// An unknown stem gives an empty list, the same as a file without messages.
std::vector<MessageText> MessageContent::FileTexts(std::string_view stem) const {
    std::vector<MessageText> out;
    if (const MessageFileContent* f = File(stem)) AddTexts(*f, &out);
    return out;
}

// The stem is completed with folder and ending and must then equal the stored path. The pointer
// leads into `files`, so loading into this content again ends its use.
const MessageFileContent* MessageContent::File(std::string_view stem) const {
    const std::string file = std::string(kMessageContentFolder) + "/" + std::string(stem) + ".txt";
    for (const MessageFileContent& f : files)
        if (f.file == file) return &f;
    return nullptr;
}

// Null for an unknown name. Names are entered before FinishFile checks the text, so after a failed
// load a name may be found whose message was not passed on.
const MessageName* MessageContent::Find(std::string_view name) const {
    auto found = names.find(name);
    return found == names.end() ? nullptr : &found->second;
}

// Only this file's own names are known here, so {j:NAME} to a message of another file is an error,
// while a number that leads elsewhere is not checked.
bool ParseMessageFile(std::string_view bytes, const std::string& file, MessageFileContent* out, ContentErrors* errors,
                      const MarkupNameResolver& resolve) {
    // Errors already in the caller's list do not count against this file.
    const size_t before = errors->Count();
    std::vector<ContentLine> lines;
    ParseContentLines(bytes, file, &lines, errors);
    RawFile raw;
    ReadBlocks(lines, UnreadLines(*errors, before, file), file, &raw, errors);
    std::map<std::string, MessageName, std::less<>> names;
    AddNames(raw, &names, errors);
    FinishFile(raw, names, resolve, nullptr, out, errors);
    CheckNumbers({raw}, errors);
    errors->Sort(before);
    return errors->Count() == before;
}

// Collects the errors in a list of its own and leaves it to FirstError to turn list and result
// into a single error.
bool ParseMessageFile(std::string_view bytes, const std::string& file, MessageFileContent* out, ContentError* error,
                      const MarkupNameResolver& resolve) {
    ContentErrors errors;
    return FirstError(ParseMessageFile(bytes, file, out, &errors, resolve), errors, error);
}

// Runs in two rounds: all files are read and their names entered, then each is finished against
// the full set. On failure `out` has lost its former content and may hold only part of the new.
bool LoadMessageContent(MessageContent* out, ContentErrors* errors, const std::string& dir,
                        const MarkupNameResolver& resolve) {
    out->files.clear();
    out->names.clear();
    const size_t before = errors->Count();
    std::vector<std::string> paths;
    ContentError unread;
    if (!ListContentFiles(kMessageContentFolder, ".txt", &paths, &unread, dir)) {
        errors->Add(unread);
        return false;
    }
    if (paths.empty()) {
        errors->Add(kMessageContentFolder, 0, "holds no message file (*.txt)");
        return false;
    }
    std::vector<RawFile> raws(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        std::vector<ContentLine> lines;
        // Marks where this file's reading errors begin, for UnreadLines to start from.
        const size_t read = errors->Count();
        ReadContentFile(paths[i], &lines, errors, dir);
        ReadBlocks(lines, UnreadLines(*errors, read, paths[i]), paths[i], &raws[i], errors);
        AddNames(raws[i], &out->names, errors);
    }
    out->files.resize(raws.size());
    // Blocks are counted as read, before their text is checked, so a fault in one message does not
    // also make every jump to it an error.
    MessageNumbers numbers;
    for (const RawFile& raw : raws)
        for (const RawBlock& rb : raw.blocks)
            for (uint16_t s : rb.block.sections) numbers.insert({s, rb.block.number});
    for (size_t i = 0; i < raws.size(); ++i) FinishFile(raws[i], out->names, resolve, &numbers, &out->files[i], errors);
    CheckNumbers(raws, errors);
    errors->Sort(before);
    return errors->Count() == before;
}

bool LoadMessageContent(MessageContent* out, ContentError* error, const std::string& dir,
                        const MarkupNameResolver& resolve) {
    ContentErrors errors;
    return FirstError(LoadMessageContent(out, &errors, dir, resolve), errors, error);
}

// Adds one more file to content loaded before; only the new lines are finished, and the files
// already there are not checked again. The new names stay in `content` even when this returns
// false.
bool AddMessageLines(const std::string& file, const std::vector<ContentLine>& lines, MessageContent* content,
                     ContentErrors* errors, const MarkupNameResolver& resolve) {
    const size_t before = errors->Count();
    RawFile raw;
    ReadBlocks(lines, {}, file, &raw, errors);
    AddNames(raw, &content->names, errors);
    // Numbers given twice: the new file's among those of the files before it.
    std::vector<RawFile> all;
    for (const MessageFileContent& f : content->files) {
        RawFile& r = all.emplace_back();
        r.file = f.file;
        // Finished blocks go in without text lines, since CheckNumbers and the loop below read
        // only the sections, the number and the line of the message's start.
        for (const MessageBlock& b : f.blocks) r.blocks.push_back({b, {}});
    }
    // Last in the list, so that a number an older file also gives is reported against the new one.
    all.push_back(raw);
    // A list apart, from which only the errors of the new file are taken over.
    ContentErrors twice;
    CheckNumbers(all, &twice);
    for (const ContentError& e : twice.All())
        if (e.file == file) errors->Add(e);
    MessageNumbers numbers;
    for (const RawFile& r : all)
        for (const RawBlock& rb : r.blocks)
            for (uint16_t s : rb.block.sections) numbers.insert({s, rb.block.number});
    content->files.emplace_back();
    FinishFile(raw, content->names, resolve, &numbers, &content->files.back(), errors);
    errors->Sort(before);
    return errors->Count() == before;
}

// Loads, checks and encodes the messages in one go; `error` may be null. When the load fails,
// `out` is left untouched.
bool BuildContentMessageFile(std::vector<uint8_t>* out, std::string* error, const std::string& dir) {
    MessageContent content;
    ContentErrors errors;
    if (!LoadMessageContent(&content, &errors, dir)) {
        if (error) {
            *error = errors.Text();
            error->pop_back();
        }
        return false;
    }
    const std::vector<MessageText> texts = content.Texts();
    // The builder takes a list of tables; here there is one, holding the messages of every file.
    const std::span<const MessageText> table(texts);
    return BuildMessageFile(std::span(&table, 1), out, error);
}

const MessageContent& Messages() {
    // Loaded at the first call and kept until the program ends; the language runs the initialiser
    // once even when threads call together. If the load fails, the errors are printed and the
    // program exits with 1, so callers never see partial content.
    static const MessageContent content = [] {
        MessageContent c;
        ContentErrors errors;
        if (!LoadMessageContent(&c, &errors)) {
            errors.Print(stderr);
            std::exit(1);
        }
        return c;
    }();
    return content;
}

}  // namespace datakit
