/*
 * Turns texts in the markup notation into the bytes of MESSAGE.DAT. BuildMessageFile runs the
 * whole path: EncodeMessage converts a text, with ReadMarkup checking its markups against
 * kMarkupRules, the results are sorted by section and number, BuildMessageSection packs a section
 * and BuildMessageFileFromSections puts the directory in front. Between these steps an empty byte
 * vector means a number without a text. A failure stops the build at its first error, with the
 * reason passed back through Fail.
 */
#include "tools/datakit/message_file.h"

#include <cstdlib>
#include <cstring>
#include <map>

#include "tools/datakit/event_assembler.h"
#include "tools/datakit/message_content.h"
#include "world/holding.h"
#include "world/person.h"

namespace datakit {
namespace {

// Every numbered section holds at least these numbers, so that a scene whose
// lines are not written yet still finds a readable text.
constexpr uint32_t kMinimumNumbers = 100;
// Has no braces and no bare markup letter, so it always encodes; BuildMessageFile relies on this
// and ignores the result.
constexpr const char* kFiller = "（……）";

// Writes over two bytes that must already exist in `out`, keeping the low 16 bits of v: 300
// becomes 0x01 0x2C. A larger value is cut without notice, so callers keep it in range.
void PutBig16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    out[at] = uint8_t(v >> 8);
    out[at + 1] = uint8_t(v);
}

void PutBig32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(v >> (24 - 8 * i));
}

// Returns false so that a caller can report and leave in one statement. `error` may be null, as it
// is when MessageFile builds.
bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// The range of a markup's number arguments.
struct MarkupRule {
    const char* name;
    // At most 2, the room EncodeMessage gives ReadMarkup for the values.
    int arguments;                 // numbers after it
    const char* what;              // what a number stands for
    // Both ends belong to the range.
    uint32_t low, high;            // its range
    uint32_t low2 = 0, high2 = 0;  // a second range, when high2 is not 0
};

constexpr uint32_t kPersonsAndRoles = PERSON_COUNT + GENERIC_ROLE_COUNT;
// Looked up by whole name, so the order of the rows is free. A new row also needs its name in the
// error text of ReadMarkup and a look at EncodeMessage, which picks the byte form from the name
// and writes one 16-bit number for a name it does not single out.
constexpr MarkupRule kMarkupRules[] = {
    {"a", 1, "person", 0, kPersonsAndRoles - 1},
    {"as", 1, "person", 0, PERSON_COUNT - 1},
    {"am", 1, "person", 0, PERSON_COUNT - 1},
    {"e", 1, "holding", 0, HOLDING_COUNT - 1},
    {"es", 1, "holding", 0, HOLDING_COUNT - 1},
    {"b", 1, "number slot", 0, kMarkupSlotCount - 1},
    {"p", 1, "text slot", 0, kMarkupSlotCount - 1},
    {"c", 1, "colour", 0, 15},
    {"f", 1, "face", 0, 0xFFFF},
    {"s", 1, "speaker", 0, kMarkupDrunkard, kMarkupSlotSpeaker, kMarkupSlotSpeaker + kMarkupSlotCount - 1},
    {"j", 1, "message", 0, 0xFFFF},
    {"y", 2, "message", 0, 0xFFFF},
    {"g", 0, nullptr, 0, 0},
    {"v", 0, nullptr, 0, 0},
    {"w", 0, nullptr, 0, 0},
    {"z", 0, nullptr, 0, 0},
};

std::string Range(const MarkupRule& r) {
    std::string out = std::to_string(r.low) + " to " + std::to_string(r.high);
    if (r.high2 != 0) out += " or " + std::to_string(r.low2) + " to " + std::to_string(r.high2);
    return out;
}

// What is wrong with a markup that does not read as its form.
std::string Unlike(const char* close, const std::string& form) {
    return close == nullptr ? " is not closed with '}'" : " is not " + form;
}

// Reads the markup at p (just after its '{') up to its '}': its rule and
// numbers; false and what is wrong when it is bad.
bool ReadMarkup(const char*& p, const MarkupRule** rule, uint32_t* values, std::string* what) {
    // The caller has stepped over the '{', so p - 1 is inside the text. On success p ends just
    // after the '}'; on failure it stays where reading stopped, and the caller must give up on the
    // text.
    const char* open = p - 1;
    const char* code = p;
    while (*p >= 'a' && *p <= 'z') ++p;
    // The letters are taken as one run, so {as:5} is looked up as "as" and never as "a" with
    // something left over.
    const std::string name(code, p);
    const char* close = std::strchr(open, '}');
    // Used in error texts alone: the markup up to its '}', or at most 12 bytes when no '}'
    // follows.
    const std::string markup =
        close ? std::string(open, close + 1) : std::string(open, std::min<size_t>(std::strlen(open), 12));
    *rule = nullptr;
    for (const MarkupRule& r : kMarkupRules)
        if (name == r.name) *rule = &r;
    if (*rule == nullptr) {
        *what = "an unknown markup " + markup + " (a, as, am, e, es, b, p, c, f, s, j, y, g, v, w or z)";
        return false;
    }
    const MarkupRule& r = **rule;
    const std::string form = r.arguments == 0   ? "{" + name + "}"
                             : r.arguments == 1 ? "{" + name + ":NUMBER}"
                                                : "{" + name + ":YES:NO}";
    // Each round takes one ':' and its number. {y:300:301} goes round twice and gives values 300
    // and 301; a markup without arguments skips the loop and must be at its '}' already.
    for (int i = 0; i < r.arguments; ++i) {
        if (*p != ':') {
            *what = "the markup " + markup + (*p == '}' ? " lacks a number (write " + form + ")" : Unlike(close, form));
            return false;
        }
        ++p;
        uint64_t v = 0;
        // Six digits at most are read, which keeps v below 1000000. For {f:1234567} the loop stops
        // at the 7, and the digit still waiting there gets the markup refused.
        const char* digits = p;
        while (*p >= '0' && *p <= '9' && p - digits < 6) v = v * 10 + uint64_t(*p++ - '0');
        if (p == digits || (*p >= '0' && *p <= '9')) {
            *what = "the markup " + markup + " needs a number (write " + form + ")";
            return false;
        }
        // With the speaker's two ranges, {s:276} passes by the first and {s:802} by the second,
        // while {s:500} fits neither and is refused.
        const bool inRange = (v >= r.low && v <= r.high) || (r.high2 != 0 && v >= r.low2 && v <= r.high2);
        if (!inRange) {
            *what = "the markup " + markup + " names " + r.what + " " + std::to_string(v) + ", out of its range " +
                    Range(r);
            return false;
        }
        values[i] = uint32_t(v);
    }
    // Catches whatever is left after the expected numbers, such as the second number of {a:1:2} or
    // the ':' of {g:1}.
    if (*p != '}') {
        *what = "the markup " + markup + Unlike(close, form);
        return false;
    }
    ++p;
    return true;
}

}  // namespace

bool EncodeMessage(const char* text, std::vector<uint8_t>* out, std::string* error) {
    out->clear();
    const char* p = text;
    while (*p != 0) {
        uint8_t byte = uint8_t(*p);
        // Both bytes are copied together because the second byte of a GBK character can equal '{'
        // or a lower-case letter; looked at alone, it would be taken for markup.
        if (byte >= 0x80) {  // a two-byte character goes as it stands
            if (p[1] == 0) return Fail(error, std::string("a lead byte with no second byte ends the line in: ") + text);
            out->push_back(byte);
            out->push_back(uint8_t(p[1]));
            p += 2;
            continue;
        }
        if (byte == '\n') {
            out->push_back('n');
            ++p;
            continue;
        }
        if (byte == '{') {
            const MarkupRule* rule = nullptr;
            uint32_t v[2] = {0, 0};
            std::string what;
            ++p;
            // Moves p past the closing '}', so the branches below only write bytes.
            if (!ReadMarkup(p, &rule, v, &what)) return Fail(error, what + " in: " + text);
            const std::string name = rule->name;
            if (rule->arguments == 0) {
                out->push_back(uint8_t(name[0]));
            } else if (name[0] == 'a' || name[0] == 'e') {
                // The second byte tells the forms apart, 'f' standing for the one-letter name:
                // {a:258} becomes 'a' 'f' 1 2 and {as:5} becomes 'a' 's' 0 5. Number bytes can be
                // zero, so encoded text must be measured by its vector, not as a C string.
                const uint8_t bytes[4] = {uint8_t(name[0]), name.size() > 1 ? uint8_t(name[1]) : uint8_t('f'),
                                          uint8_t(v[0] >> 8), uint8_t(v[0])};
                out->insert(out->end(), bytes, bytes + 4);
            } else if (name == "b" || name == "p" || name == "c") {
                out->push_back(uint8_t(name[0]));
                out->push_back(uint8_t(v[0]));
            } else if (name == "y") {
                // Both targets are 16-bit, high byte first: {y:300:301} becomes 'y' '0' 1 44 1 45.
                const uint8_t y[6] = {'y', '0', uint8_t(v[0] >> 8), uint8_t(v[0]), uint8_t(v[1] >> 8), uint8_t(v[1])};
                out->insert(out->end(), y, y + 6);
            } else {  // f, s, j
                out->push_back(uint8_t(name[0]));
                out->push_back(uint8_t(v[0] >> 8));
                out->push_back(uint8_t(v[0]));
            }
            continue;
        }
        // The loop has ended before a zero byte could get here; strchr would find that one at the
        // end of its list.
        if (std::strchr("abcefgjpsvwyz", byte) != nullptr)
            return Fail(error, std::string("a bare markup letter '") + char(byte) + "' in: " + text);
        out->push_back(byte);
        ++p;
    }
    // The added 1 is the ending zero that BuildMessageSection appends, so 199 bytes pass and 200
    // do not.
    if (out->size() + 1 > kMessageMaxBytes)
        return Fail(error, "longer than " + std::to_string(kMessageMaxBytes - 1) + " bytes: " + text);
    return true;
}

// Offsets are stored in 16 bits unchecked, so the caller must refuse a result whose texts start
// beyond 65535, as BuildMessageFile does. For the messages A, empty, A and the filler X, the
// header takes 8 bytes, A goes to 8 and X to 10, the third entry points back to 8, and the section
// is 12 bytes long.
std::vector<uint8_t> BuildMessageSection(const std::vector<std::vector<uint8_t>>& messages,
                                         const std::vector<uint8_t>& filler) {
    const uint32_t count = uint32_t(messages.size());
    std::vector<uint8_t> out(2 + 2 * count);
    PutBig16(out, 0, count);
    std::map<std::vector<uint8_t>, uint32_t> placed;
    for (uint32_t id = 0; id < count; ++id) {
        const std::vector<uint8_t>& text = messages[id].empty() ? filler : messages[id];
        auto found = placed.find(text);
        uint32_t at;
        if (found != placed.end()) {
            at = found->second;
        } else {
            at = uint32_t(out.size());
            out.insert(out.end(), text.begin(), text.end());
            out.push_back(0);
            placed.emplace(text, at);
        }
        PutBig16(out, 2 + 2 * id, at);
    }
    return out;
}

std::vector<uint8_t> BuildMessageFileFromSections(const std::vector<std::vector<uint8_t>>& sections) {
    std::vector<uint8_t> out(kMessageDirectoryBytes);
    // Offsets count from the start of the file, so the first section is at 384, right after the
    // directory. Sections past the 48th are left out.
    for (uint32_t n = 0; n < kMessageSectionCount && n < sections.size(); ++n) {
        PutBig32(out, 8 * n, uint32_t(out.size()));
        PutBig32(out, 8 * n + 4, uint32_t(sections[n].size()));
        out.insert(out.end(), sections[n].begin(), sections[n].end());
    }
    // A missing section gets the end of the file as its offset and keeps the size 0 the directory
    // was filled with.
    for (uint32_t n = uint32_t(sections.size()); n < kMessageSectionCount; ++n)
        PutBig32(out, 8 * n, uint32_t(out.size()));
    return out;
}

bool BuildMessageFile(std::span<const std::span<const MessageText>> tables, std::vector<uint8_t>* out,
                      std::string* error) {
    std::vector<std::vector<std::vector<uint8_t>>> texts(kMessageSectionCount);
    for (std::span<const MessageText> table : tables)
        for (const MessageText& m : table) {
            if (m.section >= kMessageSectionCount)
                return Fail(error, "section " + std::to_string(m.section) + " does not exist: " + m.text);
            std::vector<uint8_t> bytes;
            if (!EncodeMessage(m.text, &bytes, error)) return false;
            // An empty entry marks a number as free, so an empty text would be replaced by the
            // filler and slip past the check for a number given twice.
            if (bytes.empty()) return Fail(error, "an empty message in section " + std::to_string(m.section));
            // A speaker plate sits at the top of the box: a line that opens with
            // one is a page of its own, not printed over the page before it.
            if (bytes[0] == 's') {
                // The 2 stands for the 'z' put in front below and the ending zero, so a text with
                // a plate has 198 bytes of its own.
                if (bytes.size() + 2 > kMessageMaxBytes)
                    return Fail(error, "longer than " + std::to_string(kMessageMaxBytes - 2) + " bytes: " + m.text);
                bytes.insert(bytes.begin(), 'z');
            }
            auto& section = texts[m.section];
            // The table grows to the highest number used; the gaps stay empty and get the filler
            // later.
            if (section.size() <= m.number) section.resize(m.number + 1);
            if (!section[m.number].empty())
                return Fail(error, "message " + std::to_string(m.number) + " of section " + std::to_string(m.section) +
                                       " is given twice");
            section[m.number] = std::move(bytes);
        }
    std::vector<uint8_t> filler;
    EncodeMessage(kFiller, &filler, nullptr);
    std::vector<std::vector<uint8_t>> sections(kMessageSectionCount);
    for (uint32_t n = 0; n < kMessageSectionCount; ++n) {
        if (texts[n].size() < kMinimumNumbers) texts[n].resize(kMinimumNumbers);
        sections[n] = BuildMessageSection(texts[n], filler);
        uint32_t limit = n == kCommonSection ? kCommonSectionMaxBytes : kSectionMaxBytes;
        // The bound of 0x10000 keeps every text's start within the 16-bit offsets, whatever the
        // limit of the section allows.
        if (sections[n].size() > limit || sections[n].size() > 0x10000)
            return Fail(error, "section " + std::to_string(n) + " is " + std::to_string(sections[n].size()) +
                                   " bytes, more than " + std::to_string(limit));
    }
    *out = BuildMessageFileFromSections(sections);
    return true;
}

std::span<const std::span<const MessageText>> MessageTables() {
    // Built at the first call and kept until the program ends, so the spans handed out stay valid.
    // `texts` must come before `tables`, which points into it.
    static const std::vector<MessageText> texts = GameMessages().Texts();
    static const std::span<const MessageText> tables[] = {texts};
    return tables;
}

std::vector<uint8_t> MessageFile() {
    std::vector<uint8_t> bytes;
    if (!BuildMessageFile(MessageTables(), &bytes, nullptr)) return {};
    return bytes;
}

}  // namespace datakit
