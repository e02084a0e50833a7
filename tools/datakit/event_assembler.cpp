/*
 * Turns the text of event scripts into the binary event file. Run reads it line by line: outside a
 * block a line goes to Statement, which sets the chunk, event, step or block that later lines add
 * to, and inside a block to Command, which appends bytes to that block. The readers of numbers,
 * names, labels and conditions record an error themselves and return false, so reading goes on and
 * one run can list many errors. Page and label checks then look back over what was gathered. Only
 * a text without errors reaches Write, which lays out the chunks behind a directory.
 */
#include "tools/datakit/event_assembler.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <string_view>

#include "tools/datakit/content_names.h"

namespace datakit {
namespace {

// Steps and labels fix the size of an event in the index: one header, 20 steps and 80 labels make
// 101 words, or 202 bytes. With 100 events the index is 2 + 200 + 20200 = 20402 bytes, under
// kIndexMax, so the script's limit is the one a chunk can meet.
constexpr uint32_t kChunks = 10;
constexpr uint32_t kSteps = 20;
constexpr uint32_t kLabels = 80;
constexpr uint32_t kScratch = kLabels;  // the block of a broken "block" line: checked, never written
constexpr uint32_t kMaxEvents = 100;
constexpr uint32_t kMaxConditions = 8;
constexpr uint32_t kMaxClauses = 15;
constexpr uint32_t kMaxCommands = 29;
constexpr uint32_t kIndexMax = 32768;
constexpr uint32_t kScriptMax = 40960;
constexpr uint32_t kMaxWidth = 40;
// Closes a condition list, and once more a whole step.
constexpr uint8_t kEnd = 0xFF;
// The shared block every unused step and label points at.
const uint8_t kSharedBlock[] = {0, 0, 0, 0, kEnd, kEnd};

// The opcodes the page check follows.
constexpr uint32_t kCmdSay = 7, kCmdOpenDialogue = 8, kCmdClose = 9, kCmdSayDialogue = 10, kCmdOpenNarration = 11,
                   kCmdCloseToo = 12, kCmdSayNarration = 13, kCmdMovie = 21;

// A range of an argument kind.
struct KindRange {
    // The letter that stands for this argument in an opcode's kinds string.
    char kind;
    const char* what;
    uint32_t max;
    const char* hint = "";
};
constexpr const char* kDateHint = "; or write the date YEAR/MONTH/DAY";
// Each max is itself allowed. Kinds missing here are bounded by their width alone. The year's 38
// is 1598 - 1560, the last year that Date accepts too.
constexpr KindRange kRanges[] = {
    {'v', "a story value", 159},
    {'s', "a story value's setting", 3},
    {'u', "music", 20},
    {'o', "a movie", 14},
    {'Y', "a year, counted from 1560", 38, kDateHint},
    {'N', "a month, counted from 0", 11, kDateHint},
    {'D', "a day, counted from 0", 29, kDateHint},
};

const KindRange* RangeOf(char kind) {
    for (const KindRange& r : kRanges)
        if (r.kind == kind) return &r;
    return nullptr;
}

// A command of a block as the page check sees it.
struct Said {
    uint32_t op;
    uint32_t message;  // 0xFFFFFFFF when it says none
    uint32_t line;
};

struct Label {
    std::string written;  // as the clause or block names it
    uint32_t line = 0;    // of the first clause that names it; 0 when none does
};

// Bytes are gathered per step and label and get their offsets in Write, so steps and blocks may
// come in any order in the text.
struct Event {
    std::vector<uint8_t> header;
    bool headerSeen = false;
    // Clause after clause, without the closing kEnd that Write adds.
    std::vector<uint8_t> steps[kSteps];
    // One more than there are labels, for kScratch.
    std::vector<uint8_t> blocks[kLabels + 1];
    uint32_t clauses[kSteps] = {};
    bool hasStep[kSteps] = {};
    bool hasBlock[kLabels + 1] = {};
    uint32_t blockLine[kLabels + 1] = {};
    Label labels[kLabels];
    std::map<std::string, uint32_t> labelNames;
    uint32_t nextLabel = 0;
    std::vector<uint32_t> numberedLabels;
    uint32_t line = 0;
};

struct Chunk {
    std::vector<Event> events;
};

// The words of one line, read from the front.
class Words {
public:
    explicit Words(const std::string& line) {
        std::istringstream in(line);
        for (std::string w; in >> w;) words_.push_back(w);
    }
    bool More() const { return at_ < words_.size(); }
    const std::string& Peek() const { return words_[at_]; }
    // The next word, or "" at the line's end.
    std::string Next() { return More() ? words_[at_++] : std::string(); }

private:
    std::vector<std::string> words_;
    size_t at_ = 0;
};

// Apart from width, which Run handles first, these words cannot stand inside a block, so Run takes
// one there as the sign of a missing end.
bool IsStatement(const std::string& word) {
    for (const char* s : {"chunk", "event", "header", "step", "clause", "block", "width"})
        if (word == s) return true;
    return false;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class Assembler {
public:
    explicit Assembler(const EventSources& sources) : s_(sources) {}
    bool Run(const std::string& text, std::vector<uint8_t>* out, std::vector<LineError>* errors);

private:
    // Returns false so that a caller can report and give up in one return.
    bool Fail(const std::string& why) { return FailAt(line_, why); }
    bool FailAt(uint32_t line, const std::string& why) {
        errors_.push_back({line, why});
        return false;
    }
    bool Number(const std::string& t, uint32_t max, uint32_t* v, const char* what = nullptr, const char* hint = "");
    bool Opcode(const std::string& t, const EventOpcode* table, uint32_t count, uint32_t* op);
    bool Word(const std::string& t, const EventWord* words, size_t count, const char* what, uint32_t* v);
    // kNone means the word was not taken and nothing was reported, so the caller may read it as
    // something else; kBroken means the error is already recorded.
    enum class Value { kNone, kRead, kBroken };
    Value Argument(const std::string& t, std::string_view kinds, std::vector<uint8_t>* out, uint32_t* width);
    Value Date(const std::string& t, std::vector<uint8_t>* out);
    Value Media(const std::string& name, char kind, uint32_t* v);
    bool Cell(const std::string& t, std::vector<uint8_t>* out);
    bool Arguments(Words& in, const EventOpcode& op, std::vector<uint8_t>* out);
    bool ConditionList(Words& in, std::vector<uint8_t>* out);
    bool LabelOf(const std::string& t, bool clause, uint32_t* label);
    bool Mode(const std::string& t, uint8_t* mode);
    bool Statement(const std::string& word, Words& in, Event* e);
    void Command(const std::string& word, Words& in, Event* e);
    void EndBlock();
    bool EndsWithWait(uint32_t message, int depth) const;
    void CheckPages();
    void CheckLabels();
    // Null until the current chunk has an event. Run asks again for each line, as a new event may
    // move the others in the vector.
    Event* CurrentEvent() {
        return chunk_ < kChunks && !chunks_[chunk_].events.empty() ? &chunks_[chunk_].events.back() : nullptr;
    }
    bool Write(std::vector<uint8_t>* out);

    // Kept by reference, so the sources must outlive the assembler.
    const EventSources& s_;
    Chunk chunks_[kChunks];
    // kChunks stands for no chunk yet.
    uint32_t chunk_ = kChunks;
    int step_ = -1;
    // The label whose block is open, kScratch when its line was broken, -1 outside a block.
    int block_ = -1;
    uint32_t blockCommands_ = 0;
    std::vector<Said> said_;  // the block's commands
    uint32_t line_ = 0;
    // Set by Argument when it reads a message and picked up by Command for the page check.
    uint32_t lastMessage_ = 0xFFFFFFFF;
    std::vector<LineError> errors_;
};

bool Assembler::Number(const std::string& t, uint32_t max, uint32_t* v, const char* what, const char* hint) {
    if (t.empty()) return Fail("number expected");
    char* end = nullptr;
    // Base 0 lets the text choose: 0x1F is 31 and 010 is 8. A number too long for unsigned long
    // comes back as its largest value and fails the range check of a byte or a word.
    const unsigned long n = std::strtoul(t.c_str(), &end, 0);
    // strtoul would wrap a negative number round to a large one, so the sign is refused by itself.
    if (*end != '\0' || t[0] == '-') return Fail("not a number: " + t);
    if (n > max)
        return Fail(t + " is out of range for " + (what ? what : "it") + " (0-" + std::to_string(max) + hint + ")");
    *v = static_cast<uint32_t>(n);
    return true;
}

bool Assembler::Opcode(const std::string& t, const EventOpcode* table, uint32_t count, uint32_t* op) {
    // "@12" gives the opcode by number. Otherwise the name's place in the table is the opcode, so
    // reordering the table changes the bytes written.
    if (!t.empty() && t[0] == '@') return Number(t.substr(1), count - 1, op, "an opcode");
    for (uint32_t i = 0; i < count; ++i)
        if (t == table[i].name) {
            *op = i;
            return true;
        }
    return Fail("unknown opcode " + t);
}

// A place or a trigger: its number or its name.
bool Assembler::Word(const std::string& t, const EventWord* words, size_t count, const char* what, uint32_t* v) {
    // A number up to 255 is taken without looking in the table, so values that have no name can be
    // written too.
    if (t.empty() || IsDigit(t[0])) return Number(t, 255, v, what);
    for (size_t i = 0; i < count; ++i)
        if (t == words[i].name) {
            *v = words[i].number;
            return true;
        }
    return Fail(std::string("unknown ") + what + " " + t + " (see content/stories/README.md)");
}

bool IsOpcode(const std::string& t) { return (!t.empty() && t[0] == '@') || IsEventOpcodeName(t); }

// "x:NAME" or "y:NAME": the column or the row of holding NAME's cell.
bool Assembler::Cell(const std::string& t, std::vector<uint8_t>* out) {
    const std::string name = t.substr(2);
    const Named* named = s_.names ? s_.names->Find(name) : nullptr;
    if (named == nullptr) return Fail(name.empty() ? "holding expected" : "unknown name " + name);
    if (named->kind != NameKind::kHolding) return Fail(name + " is a " + NameKindWord(named->kind) + ", not a holding");
    // Must come before the lookups below, which use the number as an index into the country's
    // arrays.
    if (named->number >= kCountryHoldings) return Fail("no holding " + std::to_string(named->number) + " on the map");
    if (s_.country == nullptr) return Fail("no country to find the cell of " + name + " in");
    out->push_back(t[0] == 'x' ? s_.country->holding_x[named->number] : s_.country->holding_y[named->number]);
    return true;
}

// "YEAR/MONTH/DAY" in the game's calendar: three bytes, the year from 1560,
// the month and the day from 0.
Assembler::Value Assembler::Date(const std::string& t, std::vector<uint8_t>* out) {
    unsigned year = 0, month = 0, day = 0;
    char rest = 0;
    // The fourth item matches only if text follows the day, so a count of exactly 3 means the
    // whole word was a date. 1582/6/2 becomes the bytes 22, 5, 1.
    if (std::sscanf(t.c_str(), "%u/%u/%u%c", &year, &month, &day, &rest) != 3 || year < 1560 || year > 1598 ||
        month < 1 || month > 12 || day < 1 || day > 30) {
        Fail("not a date: " + t + " (YEAR/MONTH/DAY from 1560/1/1 to 1598/12/30, 30 days a month)");
        return Value::kBroken;
    }
    out->insert(out->end(), {uint8_t(year - 1560), uint8_t(month - 1), uint8_t(day - 1)});
    return Value::kRead;
}

// A name of the media table at a music or movie argument.
Assembler::Value Assembler::Media(const std::string& name, char kind, uint32_t* v) {
    if (s_.media) {
        const auto& table = kind == 'u' ? s_.media->music : s_.media->movies;
        auto found = table.find(name);
        if (found != table.end()) {
            *v = found->second;
            return Value::kRead;
        }
    }
    // A name known for something else is not reported here; Argument does that and can say what
    // the name is.
    if (s_.names && s_.names->Find(name)) return Value::kNone;
    Fail(std::string("unknown ") + (kind == 'u' ? "music " : "movie ") + name + " (" + kStoryMediaFile +
         " names them)");
    return Value::kBroken;
}

// One argument: a number or a declared name, bare (a byte) or after "w:"
// (a word) or "d:" (a double word), or a holding's cell "x:"/"y:" (a byte),
// or a date; `kinds` the kinds of this argument and those after it. A
// message is a word however written. kNone when the word is neither. A name
// must be of the kind unless the kind is 0 or '.'.
Assembler::Value Assembler::Argument(const std::string& t, std::string_view kinds, std::vector<uint8_t>* out,
                                     uint32_t* width) {
    const char kind = kinds.empty() ? 0 : kinds[0];
    *width = 1;
    if (t.rfind("x:", 0) == 0 || t.rfind("y:", 0) == 0) return Cell(t, out) ? Value::kRead : Value::kBroken;
    // A date fills three arguments at once, so it is accepted only where year, month and day
    // follow each other. Without a slash each is read as a number of its own.
    if (kind == 'Y' && kinds.substr(0, 3) == "YND" && t.find('/') != std::string::npos) {
        *width = 3;
        return Date(t, out);
    }
    std::string digits = t;
    if (t.rfind("w:", 0) == 0 || t.rfind("d:", 0) == 0) {
        *width = t[0] == 'w' ? 2 : 4;
        digits = t.substr(2);
    }
    // Comes after the prefixes, so that a bare message takes two bytes as well.
    if (kind == 'm') *width = 2;
    const uint32_t max = *width == 1 ? 0xFF : *width == 2 ? 0xFFFF : 0xFFFFFFFF;
    const KindRange* range = RangeOf(kind);
    const char* what = range ? range->what : *width == 1 ? "a byte" : *width == 2 ? "a word" : "a double word";
    uint32_t v = 0;
    if (!digits.empty() && IsDigit(digits[0])) {
        // The limit of the kind replaces that of the width: 160 fits a byte but is refused as a
        // story value.
        if (!Number(digits, range ? range->max : max, &v, what, range ? range->hint : "")) return Value::kBroken;
    } else if (kind == 'u' || kind == 'o') {
        const Value m = Media(digits, kind, &v);
        if (m == Value::kBroken) return m;
        if (m == Value::kNone) {
            Fail(digits + " is a " + NameKindWord(s_.names->Find(digits)->kind) + ", not " + range->what);
            return Value::kBroken;
        }
    } else {
        const Named* named = s_.names ? s_.names->Find(digits) : nullptr;
        if (named == nullptr) {
            if (t == digits) return Value::kNone;  // bare: the next statement's word, or a name unknown
            Fail(digits.empty() ? "number expected" : "unknown name " + digits);
            return Value::kBroken;
        }
        // Indexed by NameKind, so the letters must stay in the order of its values.
        static const char kLetters[] = "phcvm";
        // The setting of a story value takes a name of any kind; its range is still checked below.
        const char letter = kind == 's' ? 0 : kind;
        if (letter != 0 && letter != '.' && kLetters[static_cast<int>(named->kind)] != letter) {
            const NameKind wanted = static_cast<NameKind>(std::string_view(kLetters).find(letter));
            Fail(digits + " is a " + NameKindWord(named->kind) + ", not a " + NameKindWord(wanted));
            return Value::kBroken;
        }
        if (named->number > max) {
            Fail(digits + " is " + NameKindWord(named->kind) + " " + std::to_string(named->number) +
                 ", too large for a " + (*width == 1 ? "byte (write w:" + digits + ")" : std::string("word")));
            return Value::kBroken;
        }
        v = named->number;
        if (range && v > range->max) {
            Fail(digits + " is " + std::to_string(v) + ", out of range for " + range->what + " (0-" +
                 std::to_string(range->max) + ")");
            return Value::kBroken;
        }
    }
    if (kind == 'm') {
        // Without a message table the number is taken as it is.
        if (s_.messages && s_.messages->count(v) == 0) {
            Fail("no message " + std::to_string(v) + (digits != std::to_string(v) ? " (" + digits + ")" : "") +
                 " for the story to say (write its text on '>' lines below the command, or give it in a message "
                 "file of the story)");
            return Value::kBroken;
        }
        lastMessage_ = v;
    }
    // Low byte first: 300 as a word is 0x2C, 0x01.
    for (uint32_t i = 0; i < *width; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
    return Value::kRead;
}

// Reads the arguments of an opcode of the given length: numbers and names
// up to the line's end or the next word that is neither.
bool Assembler::Arguments(Words& in, const EventOpcode& op, std::vector<uint8_t>* out) {
    const uint32_t length = op.length;
    const std::string_view kinds = op.kinds ? op.kinds : "";
    // Starts at 1 for the opcode's own byte, which op.length includes: "w:300 5" makes 1 + 2 + 1 =
    // 4.
    uint32_t size = 1;
    for (size_t arg = 0; in.More();) {
        uint32_t width = 0;
        // Past the end of kinds the view is empty, which allows a number or a name of any kind.
        const Value v = Argument(in.Peek(), arg < kinds.size() ? kinds.substr(arg) : std::string_view(), out, &width);
        if (v == Value::kBroken) return false;
        // Left unread, since it may be the opcode of the next condition on the line.
        if (v == Value::kNone) break;
        in.Next();
        size += width;
        // A width of 3 comes only from a date, which uses up three kinds.
        arg += width == 3 ? 3 : 1;
    }
    // With too few bytes and a word left over, the word is reported as a misspelt name, which says
    // more than the byte count would.
    if (size < length && in.More() && !IsOpcode(in.Peek())) return Fail("unknown name " + in.Peek());
    if (size != length) return Fail("arguments make " + std::to_string(size) + " bytes, not " + std::to_string(length));
    return true;
}

// Appends each condition as its opcode byte and arguments, up to the line's end. Arguments stops
// at a word it cannot read, and the next round takes that word as an opcode.
bool Assembler::ConditionList(Words& in, std::vector<uint8_t>* out) {
    uint32_t count = 0;
    while (in.More()) {
        uint32_t op = 0;
        if (!Opcode(in.Next(), kEventConditions, kEventConditionCount, &op)) return false;
        if (++count > kMaxConditions) return Fail("more than eight conditions");
        out->push_back(static_cast<uint8_t>(op));
        if (!Arguments(in, kEventConditions[op], out)) return false;
    }
    // An empty list is written as 0 and the end byte, so a list has at least two bytes.
    if (count == 0) out->push_back(0);
    out->push_back(kEnd);
    return true;
}

bool Assembler::LabelOf(const std::string& t, bool clause, uint32_t* label) {
    // Not null here: Statement returns before clause and block when there is no event.
    Event* e = CurrentEvent();
    if (t.empty()) return Fail("label expected");
    if (IsDigit(t[0])) {
        if (!Number(t, kLabels - 1, label, "a label")) return false;
        // A name may have taken this number earlier in the event. The other way round is settled
        // below, where names step over numbers in use: after a label written 0, the first name
        // gets 1.
        for (const auto& [name, number] : e->labelNames)
            if (number == *label)
                return Fail("label " + t + " is the number label " + name + " was given; give another");
        e->numberedLabels.push_back(*label);
    } else if (auto it = e->labelNames.find(t); it != e->labelNames.end()) {
        *label = it->second;
    } else {
        // Names take the lowest numbers no numbered label uses.
        while (e->nextLabel < kLabels) {
            bool taken = false;
            for (uint32_t used : e->numberedLabels) taken = taken || used == e->nextLabel;
            if (!taken) break;
            ++e->nextLabel;
        }
        if (e->nextLabel >= kLabels) return Fail("more than 80 labels");
        *label = e->nextLabel++;
        e->labelNames[t] = *label;
    }
    Label& l = e->labels[*label];
    if (l.written.empty()) l.written = t;
    // A block leaves the line at 0, which CheckLabels reads as a label that no clause names.
    if (clause && l.line == 0) l.line = line_;
    return true;
}

bool Assembler::Mode(const std::string& t, uint8_t* mode) {
    if (t == "all")
        *mode = 0;
    else if (t == "any")
        *mode = 1;
    else
        return Fail("list mode must be all or any");
    return true;
}

// Whether the player reads message `message` before it goes: its last page
// ends in a page wait ({g}, {v}), or in a question, or it goes on to
// messages that do.
bool Assembler::EndsWithWait(uint32_t message, int depth) const {
    // The table must exist, which CheckPages tests before it calls. The depth limit ends chains of
    // messages that lead back to themselves.
    auto found = s_.messages->find(message);
    if (found == s_.messages->end() || depth > 8) return true;  // reported where it is said
    const std::string& t = found->second;
    // True while something stands on the page after the last wait: "Go.{g}" leaves it false,
    // "Go.{g}Now" true.
    bool unseen = false;
    for (size_t i = 0; i < t.size(); ++i) {
        const uint8_t byte = uint8_t(t[i]);
        // A byte from 0x81 up and the one after it count as one character. Skipping the second
        // keeps it from being taken for a brace when it has the same value.
        if (byte >= 0x81 && i + 1 < t.size()) {
            unseen = true;
            ++i;
            continue;
        }
        if (t[i] == '\n') continue;
        if (t[i] != '{') {
            unseen = true;
            continue;
        }
        const size_t end = t.find('}', i);
        // A brace that is not closed ends the scan, and the answer is what has been found so far.
        if (end == std::string::npos) break;
        const std::string code = t.substr(i + 1, end - i - 1);
        i = end;
        const std::string kind = code.substr(0, code.find(':'));
        unsigned to = 0, other = 0;
        if (kind == "g" || kind == "v") {
            unseen = false;
        } else if (kind == "j" && std::sscanf(code.c_str(), "j:%u", &to) == 1) {
            // The text goes on in the other message, so that message gives the answer and the rest
            // of this one is not looked at.
            return EndsWithWait(to, depth + 1);
        } else if (kind == "y" && std::sscanf(code.c_str(), "y:%u:%u", &to, &other) == 2) {
            // The text may go on either way, so both messages must end in a wait.
            return EndsWithWait(to, depth + 1) && EndsWithWait(other, depth + 1);
        } else if (kind == "a" || kind == "as" || kind == "am" || kind == "e" || kind == "es" || kind == "b" ||
                   kind == "p") {
            unseen = true;
        }
    }
    return !unseen;
}

// A page closes with its message window: a message said alone, or said into
// an open window that is closed, reopened or covered next, must end in a wait.
void Assembler::CheckPages() {
    if (s_.messages == nullptr) return;
    for (size_t i = 0; i < said_.size(); ++i) {
        const Said& c = said_[i];
        // A broken command stays in said_ without a message: it is passed over here but still
        // counts as what follows the command before it.
        if (c.message == 0xFFFFFFFF) continue;
        bool closes = c.op == kCmdSayDialogue || c.op == kCmdSayNarration;
        // A plain say is judged by the command after it. As the last command of a block it has
        // none and is not checked.
        if (c.op == kCmdSay && i + 1 < said_.size()) {
            const uint32_t next = said_[i + 1].op;
            closes = next == kCmdClose || next == kCmdCloseToo || next == kCmdOpenDialogue ||
                     next == kCmdOpenNarration || next == kCmdSayDialogue || next == kCmdSayNarration ||
                     next == kCmdMovie;
        }
        if (closes && !EndsWithWait(c.message, 0))
            FailAt(c.line, "message " + std::to_string(c.message) +
                               " goes before the player can read it: end its last page with {g}");
    }
}

void Assembler::EndBlock() {
    // Must come before the clear, as it reads said_.
    CheckPages();
    said_.clear();
    block_ = -1;
}

// A command line inside a block.
void Assembler::Command(const std::string& word, Words& in, Event* e) {
    uint32_t op = 0;
    if (!Opcode(word, kEventCommands, kEventCommandCount, &op)) return;
    // Opcodes 0 to 2 close a block and are written by Run from the end line, so "@1" is refused
    // here.
    if (op < 3) {
        Fail("end codes are written end 0, 1 or 2");
        return;
    }
    if (++blockCommands_ > kMaxCommands) {
        Fail("more than 29 commands in a block");
        return;
    }
    std::vector<uint8_t>& b = e->blocks[block_];
    b.push_back(static_cast<uint8_t>(op));
    // Cleared so that a command without a message does not inherit the one before.
    lastMessage_ = 0xFFFFFFFF;
    // Words left over after a full argument list are an error too; Fail returns false, which leads
    // to the branch without a message. Bytes already added do no harm then, as an error keeps
    // Write from running.
    if (Arguments(in, kEventCommands[op], &b) &&
        (!in.More() || Fail((IsOpcode(in.Peek()) ? "stray " : "unknown name ") + in.Peek())))
        said_.push_back({op, lastMessage_, line_});
    else
        said_.push_back({op, 0xFFFFFFFF, line_});
}

// A statement outside a block; false when it is broken.
bool Assembler::Statement(const std::string& word, Words& in, Event* e) {
    if (word == "chunk") {
        // A step belongs to its event, so clauses must wait for a new step line. Going back to an
        // earlier chunk is allowed and continues its last event.
        step_ = -1;
        return Number(in.Next(), kChunks - 1, &chunk_, "a chunk");
    }
    if (word == "event") {
        step_ = -1;
        if (chunk_ >= kChunks) return Fail("event before chunk");
        if (chunks_[chunk_].events.size() >= kMaxEvents) return Fail("more than 100 events in a chunk");
        chunks_[chunk_].events.emplace_back().line = line_;
        return true;
    }
    if (word == "width") {
        uint32_t width = 0;
        return Number(in.Next(), kMaxWidth, &width, "a width");
    }
    if (word == ">") return Fail("a line said here needs the story's messages: assemble the story file");
    // Everything below may use e, so this test has to stay ahead of it.
    if (e == nullptr)
        return Fail(IsStatement(word) || IsOpcode(word) ? "statement outside an event" : "unknown statement " + word);
    if (word == "header") {
        uint8_t mode = 0;
        uint32_t place = 0;
        const std::string m = in.Next(), p = in.Next();
        if (e->headerSeen) return Fail("second header");
        // Set before the parts are read, so that CheckLabels does not report a broken header as
        // missing as well.
        e->headerSeen = true;
        if (!Mode(m, &mode) || !Word(p, kEventPlaces, std::size(kEventPlaces), "place", &place)) return false;
        std::vector<uint8_t> header = {mode, static_cast<uint8_t>(place)};
        if (!ConditionList(in, &header)) return false;
        e->header = header;
        return true;
    }
    if (word == "step") {
        uint32_t s = 0;
        if (!Number(in.Next(), kSteps - 1, &s, "a step")) return false;
        if (e->hasStep[s]) return Fail("step given twice");
        e->hasStep[s] = true;
        step_ = static_cast<int>(s);
        return true;
    }
    if (word == "clause") {
        const std::string l = in.Next(), m = in.Next(), t = in.Next();
        uint32_t label = 0, trigger = 0;
        uint8_t mode = 0;
        if (step_ < 0) return Fail("clause outside a step");
        if (e->clauses[step_] >= kMaxClauses) return Fail("more than fifteen clauses");
        if (!LabelOf(l, true, &label) || !Mode(m, &mode) ||
            !Word(t, kEventTriggers, std::size(kEventTriggers), "trigger", &trigger))
            return false;
        // Label, mode, trigger, then the conditions with their end byte: label 3 with any, trigger
        // 5 and no condition is 3, 1, 5, 0, 0xFF. It joins the step only when whole.
        std::vector<uint8_t> clause = {static_cast<uint8_t>(label), mode, static_cast<uint8_t>(trigger)};
        if (!ConditionList(in, &clause)) return false;
        std::vector<uint8_t>& s = e->steps[step_];
        s.insert(s.end(), clause.begin(), clause.end());
        ++e->clauses[step_];
        return true;
    }
    if (word == "block") {
        uint32_t label = 0;
        block_ = static_cast<int>(kScratch);  // the commands are read even when the label is broken
        blockCommands_ = 0;
        said_.clear();
        e->blocks[kScratch].clear();
        if (!LabelOf(in.Next(), false, &label)) return false;
        // block_ still points at the scratch block here, so the commands of a second block do not
        // join the first.
        if (e->hasBlock[label]) return Fail("block given twice");
        e->hasBlock[label] = true;
        e->blockLine[label] = line_;
        block_ = static_cast<int>(label);
        return true;
    }
    if (word == "end") return Fail("end outside a block");
    return Fail("unknown statement " + word);
}

// Every label a clause names has a block, and every block a clause.
void Assembler::CheckLabels() {
    // Runs once the whole text is read, because a clause and its block may come in either order.
    for (uint32_t c = 0; c < kChunks; ++c)
        for (const Event& e : chunks_[c].events) {
            if (!e.headerSeen) FailAt(e.line, "event without header");
            for (uint32_t l = 0; l < kLabels; ++l) {
                const Label& label = e.labels[l];
                if (label.line != 0 && !e.hasBlock[l])
                    FailAt(label.line, "clause names label " + label.written + ", which has no block");
                if (label.line == 0 && e.hasBlock[l])
                    FailAt(e.blockLine[l], "block " + label.written + " is named by no clause");
            }
        }
}

bool Assembler::Run(const std::string& text, std::vector<uint8_t>* out, std::vector<LineError>* errors) {
    std::istringstream lines(text);
    std::string raw;
    uint32_t blockLine = 0;
    while (std::getline(lines, raw)) {
        ++line_;
        // A # starts a comment wherever it stands, even inside a word.
        Words in(raw.substr(0, raw.find('#')));
        if (!in.More()) continue;
        const std::string word = in.Next();
        Event* e = CurrentEvent();
        // Tested ahead of the missing end below, or a width line would close the block it stands
        // in.
        if (word == "width") {  // read by the story's lines, anywhere
            Statement(word, in, e);
            continue;
        }
        if (block_ >= 0 && IsStatement(word)) {
            // The block is closed here and the word then handled below as a statement, so one
            // missing end does not spoil the lines after it.
            Fail("the block of line " + std::to_string(blockLine) + " has no end: write end 0, 1 or 2 before " + word);
            EndBlock();
        }
        if (block_ >= 0 && word == "end") {
            uint32_t code = 0;
            // The code becomes the block's last byte. With a bad code the error is recorded and
            // the block closes all the same.
            if (Number(in.Next(), 2, &code, "an end code")) e->blocks[block_].push_back(static_cast<uint8_t>(code));
            EndBlock();
            continue;
        }
        if (block_ >= 0) {
            Command(word, in, e);
            continue;
        }
        Statement(word, in, e);
        // A block can only have been opened by the line just read, so this is its line for the
        // messages about a missing end.
        if (block_ >= 0) blockLine = line_;
    }
    if (block_ >= 0) {
        Fail("the block of line " + std::to_string(blockLine) + " has no end: write end 0, 1 or 2");
        EndBlock();
    }
    CheckLabels();
    // Page and label checks report lines further back, so the errors are not yet in order. The
    // stable sort keeps those of one line as they were found.
    std::stable_sort(errors_.begin(), errors_.end(),
                     [](const LineError& a, const LineError& b) { return a.line < b.line; });
    // Write can still find a chunk too large and add an error, so the list is copied and judged
    // after it.
    if (errors_.empty()) Write(out);
    if (errors) *errors = errors_;
    return errors_.empty();
}

// Fills in bytes that exist already, while Put16 appends, low byte first. The directory is
// big-endian and the index little-endian.
void Put32BigEndian(std::vector<uint8_t>* out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) (*out)[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}
void Put16(std::vector<uint8_t>* out, uint32_t v) {
    out->push_back(static_cast<uint8_t>(v));
    out->push_back(static_cast<uint8_t>(v >> 8));
}

bool Assembler::Write(std::vector<uint8_t>* out) {
    // The directory: 80 bytes for the places of index and script, then 80 for their sizes, 8 per
    // chunk in each half. Chunk 2 has its places at 16 and 20 and its sizes at 96 and 100.
    out->assign(160, 0);
    for (uint32_t c = 0; c < kChunks; ++c) {
        const std::vector<Event>& events = chunks_[c].events;
        std::vector<uint8_t> index, script;
        // The index is this count, one zero word per event, then 101 words for each event. A chunk
        // without events has a two-byte index and an empty script.
        Put16(&index, static_cast<uint32_t>(events.size()));
        for (size_t i = 0; i < events.size(); ++i) Put16(&index, 0);
        // Put at offset 0, so that a 0 in the index leads to it. It is six bytes long, which
        // places the first event's header at 6.
        if (!events.empty()) script.assign(std::begin(kSharedBlock), std::end(kSharedBlock));
        for (const Event& e : events) {
            // Appends to the chunk's script and returns where the bytes begin, the offset that the
            // index stores.
            const auto place = [&](const std::vector<uint8_t>& bytes) {
                const uint32_t at = static_cast<uint32_t>(script.size());
                script.insert(script.end(), bytes.begin(), bytes.end());
                return at;
            };
            Put16(&index, place(e.header));
            for (uint32_t s = 0; s < kSteps; ++s) {
                std::vector<uint8_t> step = e.steps[s];
                step.push_back(kEnd);
                Put16(&index, e.hasStep[s] ? place(step) : 0);
            }
            for (uint32_t l = 0; l < kLabels; ++l) Put16(&index, e.hasBlock[l] ? place(e.blocks[l]) : 0);
        }
        if (index.size() > kIndexMax || script.size() > kScriptMax || script.size() > 0xFFFF)
            return FailAt(0, "chunk " + std::to_string(c) + " too large");
        // Counted from the start of the file, directory included: the first chunk's index is at
        // 160.
        const uint32_t indexAt = static_cast<uint32_t>(out->size());
        out->insert(out->end(), index.begin(), index.end());
        const uint32_t scriptAt = static_cast<uint32_t>(out->size());
        out->insert(out->end(), script.begin(), script.end());
        Put32BigEndian(out, 8 * c, indexAt);
        Put32BigEndian(out, 4 + 8 * c, scriptAt);
        Put32BigEndian(out, 80 + 8 * c, static_cast<uint32_t>(index.size()));
        Put32BigEndian(out, 84 + 8 * c, static_cast<uint32_t>(script.size()));
    }
    return true;
}

}  // namespace

bool AssembleEvents(const std::string& text, const EventSources& sources, std::vector<uint8_t>* out,
                    std::vector<LineError>* errors) {
    Assembler a(sources);
    return a.Run(text, out, errors);
}

bool AssembleEvents(const std::string& text, const ContentNames* names, std::vector<uint8_t>* out, LineError* error,
                    const Country* country) {
    std::vector<LineError> errors;
    if (AssembleEvents(text, EventSources{names, country}, out, &errors)) return true;
    // A false result comes with at least one error and the list is sorted, so the front one has
    // the lowest line.
    if (error) *error = errors.front();
    return false;
}

bool AssembleEventFile(const std::string& text, std::vector<uint8_t>* out, std::string* error,
                       const ContentNames* names, const Country* country) {
    LineError e;
    if (AssembleEvents(text, names, out, &e, country)) return true;
    if (error) *error = "line " + std::to_string(e.line) + ": " + e.what;
    return false;
}

}  // namespace datakit
