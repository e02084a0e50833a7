/*
 * Turns the lines of a names file into one story's table from a name to its kind and number.
 * ReadNames parses for both public readers: it fills one table for lines outside any section and
 * one for each story's section, then merges the first with the section the mode picks.
 * ReadContentNames adds to the names the caller holds already; ReadStoryNames starts empty and
 * brings in the message names after the file's, so that a clash can be reported at the message.
 * Both judge success by whether the error count grew, so errors from earlier files do not make
 * them fail.
 */
#include "tools/datakit/content_names.h"

#include <cstdlib>
#include <sstream>

#include "tools/datakit/event_assembler.h"
#include "tools/datakit/message_content.h"
#include "tools/datakit/world_gen.h"

namespace datakit {
namespace {

struct KindRule {
    const char* word;
    NameKind kind;
    uint32_t count;  // numbers below it
};
// The message row serves NameKindWord alone: ReadNames passes over it, so a names file cannot
// declare a message.
constexpr KindRule kKinds[] = {
    {"person", NameKind::kPerson, 256},     {"holding", NameKind::kHolding, kWorldHoldings},
    {"clan", NameKind::kClan, kWorldClans}, {"value", NameKind::kValue, 256},
    {"message", NameKind::kMessage, 65536},
};

// The index of a heading is the mode of its story and the index into own[] in ReadNames, so the
// order is fixed.
const char* const kSections[] = {"[historical]", "[free]"};

}  // namespace

const char* NameKindWord(NameKind kind) {
    for (const KindRule& k : kKinds)
        if (k.kind == kind) return k.word;
    return "?";
}

const Named* ContentNames::Find(const std::string& name) const {
    auto it = names_.find(name);
    return it == names_.end() ? nullptr : &it->second;
}

// An existing entry stays as it is when the name is taken: the first declaration wins.
bool ContentNames::Add(const std::string& name, Named named) { return names_.emplace(name, named).second; }

bool ContentNames::Valid(const std::string& name) {
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
    for (char c : name)
        if (c == ' ' || c == '\t' || c == '#' || c == ':' || c == '@') return false;
    return !IsEventOpcodeName(name);
}

namespace {

// Reads the names file into *names for `mode`, every broken line added to
// *errors; `declared` gets the line of every name the file declares, in any
// section.
void ReadNames(const std::vector<ContentLine>& lines, const std::string& file, uint32_t mode, ContentNames* names,
               std::map<std::string, uint32_t>* declared, ContentErrors* errors) {
    // Every section is read, so that a broken line of the other story's is
    // found too. The names already in *names (the messages') are taken.
    ContentNames common = *names, own[2];
    // -1 while no section is open; names then go to the common table.
    int section = -1;
    for (const ContentLine& l : lines) {
        const uint32_t n = l.number;
        const auto fail = [&](const std::string& what, std::string todo = {}) {
            errors->Add(file, n, what, std::move(todo));
        };
        // '#' lies below 0x40, the least second byte of a two-byte GBK character, so the cut
        // cannot split one.
        std::istringstream in(l.text.substr(0, l.text.find('#')));
        std::string word, name, number, extra;
        if (!(in >> word)) continue;
        if (word[0] == '[') {
            // After an unknown heading the lines below it are still checked, as common names.
            section = -1;
            for (int s = 0; s < 2; ++s)
                if (word == kSections[s]) section = s;
            if (section < 0) fail("unknown section " + GbkToUtf8(word) + " (write [historical] or [free])");
            if (in >> extra) fail("stray " + GbkToUtf8(extra));
            continue;
        }
        const KindRule* kind = nullptr;
        for (const KindRule& k : kKinds)
            if (word == k.word && k.kind != NameKind::kMessage) kind = &k;
        if (kind == nullptr) {
            fail("unknown kind " + GbkToUtf8(word) + " (person, holding, clan or value)");
            continue;
        }
        if (!(in >> name >> number)) {
            fail("a name and a number expected after " + word);
            continue;
        }
        // No continue here: the name is still declared, so a later second declaration of it is
        // found too.
        if (in >> extra) fail("stray " + GbkToUtf8(extra));
        if (!ContentNames::Valid(name)) {
            fail("not a name: " + GbkToUtf8(name),
                 "a name starts with no digit, holds no blank, '#', ':' or '@' and is no opcode's name");
            continue;
        }
        // The test of the first character refuses "-1", which strtoul would wrap to a huge value,
        // and *end refuses "12a". A number too long becomes ULONG_MAX and fails the range check
        // below.
        char* end = nullptr;
        const unsigned long v = std::strtoul(number.c_str(), &end, 10);
        if (number[0] < '0' || number[0] > '9' || *end != '\0') {
            fail("not a number: " + GbkToUtf8(number));
            continue;
        }
        if (v >= kind->count) {
            fail(std::string("no ") + kind->word + " " + number + " (0 to " + std::to_string(kind->count - 1) + ")");
            continue;
        }
        const Named named{kind->kind, static_cast<uint32_t>(v)};
        // A common name must be free in both sections, a section's name only in its own and the
        // common table. So the two stories may give one name different numbers.
        const bool taken = common.Find(name) ||
                           (section < 0 ? own[0].Find(name) || own[1].Find(name) : own[section].Find(name) != nullptr);
        if (taken) {
            // Names held before the call are not in declared, so for them the message gives no
            // first place.
            const auto first = declared->find(name);
            fail(GbkToUtf8(name) + " is declared twice" +
                 (first != declared->end() ? " (first at " + file + ":" + std::to_string(first->second) + ")" : ""));
            continue;
        }
        declared->emplace(name, n);
        (section < 0 ? common : own[section]).Add(name, named);
    }
    *names = common;
    // The result of Add can be ignored, as the test for taken names keeps the common table and the
    // sections apart.
    for (const auto& [name, named] : own[mode == 0 ? 0 : 1].All()) names->Add(name, named);
}

}  // namespace

bool ReadContentNames(const std::vector<ContentLine>& lines, const std::string& file, uint32_t mode,
                      ContentNames* names, ContentErrors* errors) {
    const size_t before = errors->Count();
    std::map<std::string, uint32_t> declared;
    ReadNames(lines, file, mode, names, &declared, errors);
    return errors->Count() == before;
}

bool ReadContentNames(const std::vector<std::string>& lines, uint32_t mode, ContentNames* names, LineError* error) {
    std::vector<ContentLine> numbered;
    for (const std::string& text : lines) numbered.push_back({uint32_t(numbered.size() + 1), text});
    ContentErrors errors;
    if (ReadContentNames(numbered, kNamesFile, mode, names, &errors)) return true;
    // There is a first error here, since the list began empty and the reader returns false only
    // when it grew.
    const ContentError& first = errors.All().front();
    *error = {first.line, first.todo.empty() ? first.what : first.what + "; " + first.todo};
    return false;
}

bool ReadStoryNames(const std::vector<ContentLine>& lines, const std::string& file, uint32_t mode,
                    const MessageContent* messages, ContentNames* names, ContentErrors* errors) {
    const size_t before = errors->Count();
    *names = ContentNames();
    std::map<std::string, uint32_t> declared;
    ReadNames(lines, file, mode, names, &declared, errors);
    if (messages)
        for (const auto& [name, message] : messages->names) {
            // Looked up in declared, not in *names, which lacks the names of the other story's
            // section.
            const auto clash = declared.find(name);
            if (clash == declared.end()) {
                names->Add(name, Named{NameKind::kMessage, message.number});
                continue;
            }
            errors->Add(message.file, message.line,
                        "the message name \"" + name + "\" is declared in " + file + ":" +
                            std::to_string(clash->second) + " too",
                        "rename one of them");
        }
    return errors->Count() == before;
}

}  // namespace datakit
