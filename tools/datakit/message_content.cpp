#include "tools/datakit/message_content.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <utility>

#include "tools/datakit/message_places.h"
#include "tools/datakit/world_names.h"

namespace datakit {
namespace {

bool Fail(ContentError* error, const std::string& file, uint32_t line, std::string what) {
    *error = {file, line, std::move(what)};
    return false;
}

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '_' || c == '.'; }

bool IsName(std::string_view s) {
    if (s.empty() || !IsNameStart(s[0])) return false;
    for (char c : s)
        if (!IsNameChar(c)) return false;
    return true;
}

// A decimal number of at most `limit`; false when `s` is not one.
bool ReadNumber(std::string_view s, uint32_t limit, uint32_t* value) {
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

// Splits "WORD REST" at the first run of spaces.
std::pair<std::string_view, std::string_view> Split(std::string_view s) {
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
    std::vector<ContentLine> lines;  // its text lines
};

struct RawFile {
    std::string file;
    std::vector<RawBlock> blocks;
};

// The structure of one file: its declarations and blocks.
bool ReadBlocks(const std::vector<ContentLine>& lines, const std::string& file, RawFile* out, ContentError* error) {
    out->file = file;
    out->blocks.clear();
    std::vector<uint16_t> sections;
    bool placed = false;
    uint16_t width = 0;
    std::set<std::pair<uint16_t, uint16_t>> own;  // section-only messages, to keep the shared ones out
    for (const ContentLine& l : lines) {
        const std::string& text = l.text;
        if (!text.empty() && text[0] == '#') continue;
        if (text.empty() || text[0] != '@') {
            if (out->blocks.empty()) {
                if (text.find_first_not_of(" \t") == std::string::npos) continue;
                return Fail(error, file, l.number, "text before the first message (a message starts with @NUMBER)");
            }
            out->blocks.back().lines.push_back(l);
            continue;
        }
        const auto [head, rest] = Split(std::string_view(text).substr(1));
        if (!head.empty() && IsNameStart(head[0])) {
            uint32_t n = 0;
            if (head == "section") {
                if (!ReadNumber(rest, kMessageSectionCount - 1, &n))
                    return Fail(error, file, l.number,
                                "a bad section \"" + std::string(rest) + "\" (0 to " +
                                    std::to_string(kMessageSectionCount - 1) + ")");
                sections = {uint16_t(n)};
            } else if (head == "place") {
                if (!PlaceKindByName(rest, &n))
                    return Fail(error, file, l.number, "an unknown place \"" + std::string(rest) + "\"");
                sections = AllPlaceSections(n);
            } else if (head == "story") {
                if (rest != "historical" && rest != "free")
                    return Fail(error, file, l.number,
                                "an unknown story \"" + std::string(rest) + "\" (historical or free)");
                sections = StorySections(rest == "historical" ? 0 : 1);
            } else if (head == "width") {
                if (!ReadNumber(rest, 40, &n))
                    return Fail(error, file, l.number, "a bad width \"" + std::string(rest) + "\" (0 to 40)");
                width = uint16_t(n);
            } else {
                return Fail(error, file, l.number, "an unknown declaration @" + std::string(head));
            }
            placed = true;
            continue;
        }
        // A message: @NUMBER or @SECTION:NUMBER, and a name.
        const auto [at, name] = Split(std::string_view(text).substr(1));
        RawBlock raw;
        MessageBlock& b = raw.block;
        b.line = l.number;
        b.width = width;
        const size_t colon = at.find(':');
        uint32_t number = 0;
        if (colon == std::string_view::npos) {
            if (!ReadNumber(at, 0xFFFF, &number))
                return Fail(error, file, l.number, "a bad message number \"" + std::string(at) + "\"");
            if (!placed) return Fail(error, file, l.number, "a message before any @section, @place or @story");
            b.sections = sections;
        } else {
            uint32_t section = 0;
            if (!ReadNumber(at.substr(0, colon), kMessageSectionCount - 1, &section) ||
                !ReadNumber(at.substr(colon + 1), 0xFFFF, &number))
                return Fail(error, file, l.number, "a bad message number \"" + std::string(at) + "\"");
            b.sections = {uint16_t(section)};
            own.insert({uint16_t(section), uint16_t(number)});
        }
        b.number = uint16_t(number);
        if (!name.empty()) {
            if (!IsName(name))
                return Fail(error, file, l.number,
                            "a bad name \"" + std::string(name) + "\" (letters, digits, '_' and '.', a letter first)");
            b.name = std::string(name);
        }
        out->blocks.push_back(std::move(raw));
    }
    // A section-only message stands in place of the shared one there.
    for (RawBlock& raw : out->blocks) {
        MessageBlock& b = raw.block;
        if (b.sections.size() < 2) continue;
        std::erase_if(b.sections, [&](uint16_t s) { return own.count({s, b.number}) != 0; });
    }
    for (RawBlock& raw : out->blocks)
        while (!raw.lines.empty() && raw.lines.back().text.find_first_not_of(" \t") == std::string::npos)
            raw.lines.pop_back();
    return true;
}

// The printed width of the widest line in `text`, in half-width characters
// (markup prints none).
uint32_t HalfWidths(std::string_view line) {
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
        if (uint8_t(line[i]) >= 0x80)
            ++i, n += 2;
        else
            ++n;
    }
    return n;
}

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
        if (end == std::string::npos || line[code] != ':') {
            out->push_back('{');
            continue;
        }
        const std::string kind = line.substr(i + 1, code - i - 1);
        *out += "{" + kind;
        size_t p = code;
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

// Resolves and checks the blocks of a file: markup, length and width.
bool FinishFile(RawFile& raw, const std::map<std::string, MessageName, std::less<>>& names,
                const MarkupNameResolver& resolve, MessageFileContent* out, ContentError* error) {
    out->file = raw.file;
    out->blocks.clear();
    for (RawBlock& rb : raw.blocks) {
        MessageBlock b = rb.block;
        if (rb.lines.empty()) return Fail(error, raw.file, b.line, "message " + std::to_string(b.number) + " is empty");
        for (size_t i = 0; i < rb.lines.size(); ++i) {
            const ContentLine& l = rb.lines[i];
            std::string filled, resolved, what;
            if (!FillWorldNames(l.text, &filled, &what) || !ResolveNames(filled, names, resolve, &resolved, &what))
                return Fail(error, raw.file, l.number, what);
            std::vector<uint8_t> bytes;
            if (!EncodeMessage(resolved.c_str(), &bytes, &what)) {
                if (what.starts_with("longer than"))
                    what = "the line is " + std::to_string(bytes.size()) + " bytes, more than " +
                           std::to_string(kMessageMaxBytes - 1);
                else
                    what.resize(std::min(what.find(" in: "), what.find(": ")));  // the text is the file's line
                return Fail(error, raw.file, l.number, what);
            }
            if (b.width != 0 && HalfWidths(resolved) > 2u * b.width)
                return Fail(error, raw.file, l.number,
                            "the line is wider than its box of " + std::to_string(b.width) + " characters");
            if (i != 0) b.text += '\n';
            b.text += resolved;
        }
        // A message that opens with a speaker plate gets a new frame before it.
        std::vector<uint8_t> bytes;
        std::string what;
        const bool ok = EncodeMessage(b.text.c_str(), &bytes, &what);
        const size_t limit = kMessageMaxBytes - (!bytes.empty() && bytes[0] == 's' ? 2 : 1);
        if (!ok || bytes.size() > limit)
            return Fail(error, raw.file, b.line,
                        "message " + std::to_string(b.number) + " is " + std::to_string(bytes.size()) +
                            " bytes, more than " + std::to_string(limit));
        out->blocks.push_back(std::move(b));
    }
    return true;
}

// Adds the names of a file; false when one is given twice.
bool AddNames(const RawFile& raw, std::map<std::string, MessageName, std::less<>>* names, ContentError* error) {
    for (const RawBlock& rb : raw.blocks) {
        const MessageBlock& b = rb.block;
        if (b.name.empty()) continue;
        auto [it, added] = names->emplace(b.name, MessageName{b.number, b.sections, raw.file, b.line});
        if (!added)
            return Fail(error, raw.file, b.line,
                        "the name \"" + b.name + "\" is given twice (first at " + it->second.file + ":" +
                            std::to_string(it->second.line) + ")");
    }
    return true;
}

// Every (section, number) once across files.
bool CheckNumbers(const std::vector<MessageFileContent>& files, ContentError* error) {
    std::map<std::pair<uint16_t, uint16_t>, std::pair<const std::string*, uint32_t>> seen;
    for (const MessageFileContent& f : files)
        for (const MessageBlock& b : f.blocks)
            for (uint16_t s : b.sections) {
                auto [it, added] = seen.emplace(std::pair{s, b.number}, std::pair{&f.file, b.line});
                if (!added)
                    return Fail(error, f.file, b.line,
                                "message " + std::to_string(b.number) + " of section " + std::to_string(s) +
                                    " is given twice (first at " + *it->second.first + ":" +
                                    std::to_string(it->second.second) + ")");
            }
    return true;
}

}  // namespace

namespace {

void AddTexts(const MessageFileContent& f, std::vector<MessageText>* out) {
    for (const MessageBlock& b : f.blocks)
        for (uint16_t s : b.sections) out->push_back({s, b.number, b.text.c_str()});
}

}  // namespace

std::vector<MessageText> MessageContent::Texts() const {
    std::vector<MessageText> out;
    for (const MessageFileContent& f : files) AddTexts(f, &out);
    return out;
}

std::vector<MessageText> MessageContent::FileTexts(std::string_view stem) const {
    std::vector<MessageText> out;
    if (const MessageFileContent* f = File(stem)) AddTexts(*f, &out);
    return out;
}

const MessageFileContent* MessageContent::File(std::string_view stem) const {
    const std::string file = std::string(kMessageContentFolder) + "/" + std::string(stem) + ".txt";
    for (const MessageFileContent& f : files)
        if (f.file == file) return &f;
    return nullptr;
}

const MessageName* MessageContent::Find(std::string_view name) const {
    auto found = names.find(name);
    return found == names.end() ? nullptr : &found->second;
}

bool ParseMessageFile(std::string_view bytes, const std::string& file, MessageFileContent* out, ContentError* error,
                      const MarkupNameResolver& resolve) {
    std::vector<ContentLine> lines;
    if (!ParseContentLines(bytes, file, &lines, error)) return false;
    RawFile raw;
    if (!ReadBlocks(lines, file, &raw, error)) return false;
    std::map<std::string, MessageName, std::less<>> names;
    if (!AddNames(raw, &names, error)) return false;
    if (!FinishFile(raw, names, resolve, out, error)) return false;
    return CheckNumbers({*out}, error);
}

bool LoadMessageContent(MessageContent* out, ContentError* error, const std::string& dir,
                        const MarkupNameResolver& resolve) {
    out->files.clear();
    out->names.clear();
    std::vector<std::string> paths;
    if (!ListContentFiles(kMessageContentFolder, ".txt", &paths, error, dir)) return false;
    if (paths.empty()) return Fail(error, kMessageContentFolder, 0, "holds no message file (*.txt)");
    std::vector<RawFile> raws(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        std::vector<ContentLine> lines;
        if (!ReadContentFile(paths[i], &lines, error, dir)) return false;
        if (!ReadBlocks(lines, paths[i], &raws[i], error)) return false;
        if (!AddNames(raws[i], &out->names, error)) return false;
    }
    out->files.resize(raws.size());
    for (size_t i = 0; i < raws.size(); ++i)
        if (!FinishFile(raws[i], out->names, resolve, &out->files[i], error)) return false;
    return CheckNumbers(out->files, error);
}

bool BuildContentMessageFile(std::vector<uint8_t>* out, std::string* error, const std::string& dir) {
    MessageContent content;
    ContentError failed;
    if (!LoadMessageContent(&content, &failed, dir)) {
        if (error) *error = FormatContentError(failed);
        return false;
    }
    const std::vector<MessageText> texts = content.Texts();
    const std::span<const MessageText> table(texts);
    return BuildMessageFile(std::span(&table, 1), out, error);
}

const MessageContent& Messages() {
    static const MessageContent content = [] {
        MessageContent c;
        ContentError error;
        if (!LoadMessageContent(&c, &error)) {
            std::fprintf(stderr, "datakit: %s\n", FormatContentError(error).c_str());
            std::exit(1);
        }
        return c;
    }();
    return content;
}

}  // namespace datakit
