#include "tools/datakit/event_assembler.h"

#include <cstdlib>
#include <map>
#include <sstream>
#include <string_view>

#include "tools/datakit/content_names.h"

namespace datakit {
namespace {

constexpr uint32_t kChunks = 10;
constexpr uint32_t kSteps = 20;
constexpr uint32_t kLabels = 80;
constexpr uint32_t kMaxEvents = 100;
constexpr uint32_t kMaxConditions = 8;
constexpr uint32_t kMaxClauses = 15;
constexpr uint32_t kMaxCommands = 29;
constexpr uint32_t kIndexMax = 32768;
constexpr uint32_t kScriptMax = 40960;
constexpr uint8_t kEnd = 0xFF;
// The shared block every unused step and label points at.
const uint8_t kSharedBlock[] = {0, 0, 0, 0, kEnd, kEnd};

struct Event {
    std::vector<uint8_t> header;
    std::vector<uint8_t> steps[kSteps];
    std::vector<uint8_t> blocks[kLabels];
    uint32_t clauses[kSteps] = {};
    bool hasStep[kSteps] = {};
    bool hasBlock[kLabels] = {};
    std::map<std::string, uint32_t> labelNames;
    uint32_t nextLabel = 0;
    std::vector<uint32_t> usedLabels;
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

class Assembler {
public:
    Assembler(const ContentNames* names, const Country* country) : names_(names), country_(country) {}
    bool Run(const std::string& text, std::vector<uint8_t>* out, LineError* error);

private:
    bool Fail(const std::string& why) {
        error_ = {line_, why};
        return false;
    }
    bool Number(const std::string& t, uint32_t max, uint32_t* v);
    bool Opcode(const std::string& t, const EventOpcode* table, uint32_t count, uint32_t* op);
    bool IsOpcode(const std::string& t) const;
    enum class Value { kNone, kRead, kBroken };
    Value Argument(const std::string& t, char kind, std::vector<uint8_t>* out, uint32_t* width);
    bool Cell(const std::string& t, std::vector<uint8_t>* out);
    bool Arguments(Words& in, const EventOpcode& op, std::vector<uint8_t>* out);
    bool ConditionList(Words& in, std::vector<uint8_t>* out);
    bool Label(const std::string& t, uint32_t* label);
    bool Mode(const std::string& t, uint8_t* mode);
    Event* CurrentEvent() {
        return chunk_ < kChunks && !chunks_[chunk_].events.empty() ? &chunks_[chunk_].events.back() : nullptr;
    }
    bool Write(std::vector<uint8_t>* out);

    Chunk chunks_[kChunks];
    uint32_t chunk_ = kChunks;
    int step_ = -1;
    int block_ = -1;
    uint32_t blockCommands_ = 0;
    uint32_t line_ = 0;
    LineError error_;
    const ContentNames* names_;
    const Country* country_;
};

bool Assembler::Number(const std::string& t, uint32_t max, uint32_t* v) {
    if (t.empty()) return Fail("number expected");
    char* end = nullptr;
    const unsigned long n = std::strtoul(t.c_str(), &end, 0);
    if (*end != '\0' || t[0] == '-') return Fail("not a number: " + t);
    if (n > max) return Fail("out of range: " + t);
    *v = static_cast<uint32_t>(n);
    return true;
}

bool Assembler::Opcode(const std::string& t, const EventOpcode* table, uint32_t count, uint32_t* op) {
    if (!t.empty() && t[0] == '@') return Number(t.substr(1), count - 1, op);
    for (uint32_t i = 0; i < count; ++i)
        if (t == table[i].name) {
            *op = i;
            return true;
        }
    return Fail("unknown opcode " + t);
}

bool Assembler::IsOpcode(const std::string& t) const { return (!t.empty() && t[0] == '@') || IsEventOpcodeName(t); }

// "x:NAME" or "y:NAME": the column or the row of holding NAME's cell.
bool Assembler::Cell(const std::string& t, std::vector<uint8_t>* out) {
    const std::string name = t.substr(2);
    const Named* named = names_ ? names_->Find(name) : nullptr;
    if (named == nullptr) return Fail(name.empty() ? "holding expected" : "unknown name " + name);
    if (named->kind != NameKind::kHolding) return Fail(name + " is a " + NameKindWord(named->kind) + ", not a holding");
    if (named->number >= kCountryHoldings) return Fail("no holding " + std::to_string(named->number) + " on the map");
    if (country_ == nullptr) return Fail("no country to find the cell of " + name + " in");
    out->push_back(t[0] == 'x' ? country_->holding_x[named->number] : country_->holding_y[named->number]);
    return true;
}

// One argument: a number or a declared name, bare (a byte) or after "w:"
// (a word) or "d:" (a double word), or a holding's cell "x:"/"y:" (a byte).
// kNone when the word is neither. A name must be of the kind (a letter of
// EventOpcode::kinds) unless it is 0 or '.'.
Assembler::Value Assembler::Argument(const std::string& t, char kind, std::vector<uint8_t>* out, uint32_t* width) {
    *width = 1;
    if (t.rfind("x:", 0) == 0 || t.rfind("y:", 0) == 0) return Cell(t, out) ? Value::kRead : Value::kBroken;
    std::string digits = t;
    if (t.rfind("w:", 0) == 0 || t.rfind("d:", 0) == 0) {
        *width = t[0] == 'w' ? 2 : 4;
        digits = t.substr(2);
    }
    const uint32_t max = *width == 1 ? 0xFF : *width == 2 ? 0xFFFF : 0xFFFFFFFF;
    uint32_t v = 0;
    if (!digits.empty() && digits[0] >= '0' && digits[0] <= '9') {
        if (!Number(digits, max, &v)) return Value::kBroken;
    } else {
        const Named* named = names_ ? names_->Find(digits) : nullptr;
        if (named == nullptr) {
            if (*width == 1) return Value::kNone;
            Fail(digits.empty() ? "number expected" : "unknown name " + digits);
            return Value::kBroken;
        }
        static const char kLetters[] = "phcvm";
        if (kind != 0 && kind != '.' && kLetters[static_cast<int>(named->kind)] != kind) {
            const NameKind wanted = static_cast<NameKind>(std::string_view(kLetters).find(kind));
            Fail(digits + " is a " + NameKindWord(named->kind) + ", not a " + NameKindWord(wanted));
            return Value::kBroken;
        }
        if (named->number > max) {
            Fail(digits + " is " + NameKindWord(named->kind) + " " + std::to_string(named->number) +
                 ", too large for a " + (*width == 1 ? "byte (write w:" + digits + ")" : std::string("word")));
            return Value::kBroken;
        }
        v = named->number;
    }
    for (uint32_t i = 0; i < *width; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
    return Value::kRead;
}

// Reads the arguments of an opcode of the given length: numbers and names
// up to the line's end or the next word that is neither.
bool Assembler::Arguments(Words& in, const EventOpcode& op, std::vector<uint8_t>* out) {
    const uint32_t length = op.length;
    const std::string_view kinds = op.kinds ? op.kinds : "";
    uint32_t size = 1;
    for (size_t arg = 0; in.More(); ++arg) {
        uint32_t width = 0;
        const Value v = Argument(in.Peek(), arg < kinds.size() ? kinds[arg] : 0, out, &width);
        if (v == Value::kBroken) return false;
        if (v == Value::kNone) break;
        in.Next();
        size += width;
    }
    if (size < length && in.More() && !IsOpcode(in.Peek())) return Fail("unknown name " + in.Peek());
    if (size != length) return Fail("arguments make " + std::to_string(size) + " bytes, not " + std::to_string(length));
    return true;
}

bool Assembler::ConditionList(Words& in, std::vector<uint8_t>* out) {
    uint32_t count = 0;
    while (in.More()) {
        uint32_t op = 0;
        if (!Opcode(in.Next(), kEventConditions, kEventConditionCount, &op)) return false;
        if (++count > kMaxConditions) return Fail("more than eight conditions");
        out->push_back(static_cast<uint8_t>(op));
        if (!Arguments(in, kEventConditions[op], out)) return false;
    }
    if (count == 0) out->push_back(0);
    out->push_back(kEnd);
    return true;
}

bool Assembler::Label(const std::string& t, uint32_t* label) {
    Event* e = CurrentEvent();
    if (!t.empty() && t[0] >= '0' && t[0] <= '9') return Number(t, kLabels - 1, label);
    auto it = e->labelNames.find(t);
    if (it != e->labelNames.end()) {
        *label = it->second;
        return true;
    }
    // Names take the lowest numbers no numbered label uses.
    while (e->nextLabel < kLabels && e->labelNames.size() < kLabels) {
        bool taken = false;
        for (uint32_t used : e->usedLabels) taken = taken || used == e->nextLabel;
        if (!taken) break;
        ++e->nextLabel;
    }
    if (e->nextLabel >= kLabels) return Fail("more than 80 labels");
    *label = e->nextLabel++;
    e->labelNames[t] = *label;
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

bool Assembler::Run(const std::string& text, std::vector<uint8_t>* out, LineError* error) {
    std::istringstream lines(text);
    std::string raw;
    bool ok = true;
    while (ok && std::getline(lines, raw)) {
        ++line_;
        Words in(raw.substr(0, raw.find('#')));
        if (!in.More()) continue;
        const std::string word = in.Next();
        Event* e = CurrentEvent();
        if (block_ >= 0 && word != "end") {
            uint32_t op = 0;
            if (!(ok = Opcode(word, kEventCommands, kEventCommandCount, &op))) break;
            if (op < 3) {
                ok = Fail("end codes are written end 0, 1 or 2");
                break;
            }
            if (++blockCommands_ > kMaxCommands) {
                ok = Fail("more than 29 commands in a block");
                break;
            }
            std::vector<uint8_t>& b = e->blocks[block_];
            b.push_back(static_cast<uint8_t>(op));
            ok = Arguments(in, kEventCommands[op], &b) &&
                 (!in.More() || Fail((IsOpcode(in.Peek()) ? "stray " : "unknown name ") + in.Peek()));
            continue;
        }
        if (word == "chunk") {
            ok = Number(in.Next(), kChunks - 1, &chunk_);
            step_ = -1;
        } else if (word == "event") {
            if (chunk_ >= kChunks)
                ok = Fail("event before chunk");
            else if (chunks_[chunk_].events.size() >= kMaxEvents)
                ok = Fail("more than 100 events in a chunk");
            else
                chunks_[chunk_].events.emplace_back();
            step_ = -1;
        } else if (e == nullptr) {
            ok = Fail("statement outside an event");
        } else if (word == "header") {
            uint8_t mode = 0;
            uint32_t place = 0;
            const std::string m = in.Next(), p = in.Next();
            ok = e->header.empty() || Fail("second header");
            ok = ok && Mode(m, &mode) && Number(p, 255, &place);
            if (ok) {
                e->header = {mode, static_cast<uint8_t>(place)};
                ok = ConditionList(in, &e->header);
            }
        } else if (word == "step") {
            uint32_t s = 0;
            ok = Number(in.Next(), kSteps - 1, &s) && (!e->hasStep[s] || Fail("step given twice"));
            if (ok) {
                e->hasStep[s] = true;
                step_ = static_cast<int>(s);
            }
        } else if (word == "clause") {
            const std::string l = in.Next(), m = in.Next(), t = in.Next();
            uint32_t label = 0, trigger = 0;
            uint8_t mode = 0;
            ok = step_ >= 0 || Fail("clause outside a step");
            ok = ok && (e->clauses[step_] < kMaxClauses || Fail("more than fifteen clauses"));
            ok = ok && Label(l, &label) && Mode(m, &mode) && Number(t, 255, &trigger);
            if (ok) {
                e->usedLabels.push_back(label);
                std::vector<uint8_t>& s = e->steps[step_];
                s.insert(s.end(), {static_cast<uint8_t>(label), mode, static_cast<uint8_t>(trigger)});
                ok = ConditionList(in, &s);
                ++e->clauses[step_];
            }
        } else if (word == "block") {
            uint32_t label = 0;
            ok = Label(in.Next(), &label) && (!e->hasBlock[label] || Fail("block given twice"));
            if (ok) {
                e->hasBlock[label] = true;
                block_ = static_cast<int>(label);
                blockCommands_ = 0;
            }
        } else if (word == "end") {
            uint32_t code = 0;
            ok = (block_ >= 0 || Fail("end outside a block")) && Number(in.Next(), 2, &code);
            if (ok) {
                e->blocks[block_].push_back(static_cast<uint8_t>(code));
                block_ = -1;
            }
        } else {
            ok = Fail("unknown statement " + word);
        }
    }
    if (ok && block_ >= 0) ok = Fail("block without end");
    for (uint32_t c = 0; ok && c < kChunks; ++c)
        for (const Event& e : chunks_[c].events) {
            if (e.header.empty()) ok = Fail("event without header");
            for (uint32_t l : e.usedLabels)
                if (ok && !e.hasBlock[l]) ok = Fail("clause names label " + std::to_string(l) + " without a block");
        }
    if (ok) ok = Write(out);
    if (!ok && error) *error = error_;
    return ok;
}

void Put32BigEndian(std::vector<uint8_t>* out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) (*out)[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}
void Put16(std::vector<uint8_t>* out, uint32_t v) {
    out->push_back(static_cast<uint8_t>(v));
    out->push_back(static_cast<uint8_t>(v >> 8));
}

bool Assembler::Write(std::vector<uint8_t>* out) {
    out->assign(160, 0);
    for (uint32_t c = 0; c < kChunks; ++c) {
        const std::vector<Event>& events = chunks_[c].events;
        std::vector<uint8_t> index, script;
        Put16(&index, static_cast<uint32_t>(events.size()));
        for (size_t i = 0; i < events.size(); ++i) Put16(&index, 0);
        if (!events.empty()) script.assign(std::begin(kSharedBlock), std::end(kSharedBlock));
        for (const Event& e : events) {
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
            return Fail("chunk " + std::to_string(c) + " too large");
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

bool AssembleEvents(const std::string& text, const ContentNames* names, std::vector<uint8_t>* out, LineError* error,
                    const Country* country) {
    Assembler a(names, country);
    return a.Run(text, out, error);
}

bool AssembleEventFile(const std::string& text, std::vector<uint8_t>* out, std::string* error,
                       const ContentNames* names, const Country* country) {
    LineError e;
    if (AssembleEvents(text, names, out, &e, country)) return true;
    if (error) *error = "line " + std::to_string(e.line) + ": " + e.what;
    return false;
}

}  // namespace datakit
