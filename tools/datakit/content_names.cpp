#include "tools/datakit/content_names.h"

#include <cstdlib>
#include <sstream>

#include "tools/datakit/event_assembler.h"
#include "tools/datakit/world_gen.h"

namespace datakit {
namespace {

struct KindRule {
    const char* word;
    NameKind kind;
    uint32_t count;  // numbers below it
};
constexpr KindRule kKinds[] = {
    {"person", NameKind::kPerson, 256},     {"holding", NameKind::kHolding, kWorldHoldings},
    {"clan", NameKind::kClan, kWorldClans}, {"value", NameKind::kValue, 256},
    {"message", NameKind::kMessage, 65536},
};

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

bool ContentNames::Add(const std::string& name, Named named) { return names_.emplace(name, named).second; }

bool ContentNames::Valid(const std::string& name) {
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
    for (char c : name)
        if (c == ' ' || c == '\t' || c == '#' || c == ':' || c == '@') return false;
    return !IsEventOpcodeName(name);
}

bool ReadContentNames(const std::vector<std::string>& lines, uint32_t mode, ContentNames* names, LineError* error) {
    // Every section is read, so that a broken line of the other story's is
    // found too. The names already in *names (the messages') are taken.
    ContentNames common = *names, own[2];
    int section = -1;
    const auto fail = [&](uint32_t line, const std::string& what) {
        *error = {line, what};
        return false;
    };
    for (uint32_t n = 1; n <= lines.size(); ++n) {
        const std::string& raw = lines[n - 1];
        std::istringstream in(raw.substr(0, raw.find('#')));
        std::string word, name, number, extra;
        if (!(in >> word)) continue;
        if (word[0] == '[') {
            section = -1;
            for (int s = 0; s < 2; ++s)
                if (word == kSections[s]) section = s;
            if (section < 0) return fail(n, "unknown section " + word + " (write [historical] or [free])");
            if (in >> extra) return fail(n, "stray " + extra);
            continue;
        }
        const KindRule* kind = nullptr;
        for (const KindRule& k : kKinds)
            if (word == k.word && k.kind != NameKind::kMessage) kind = &k;
        if (kind == nullptr) return fail(n, "unknown kind " + word + " (person, holding, clan or value)");
        if (!(in >> name >> number)) return fail(n, "a name and a number expected after " + word);
        if (in >> extra) return fail(n, "stray " + extra);
        if (!ContentNames::Valid(name)) return fail(n, "not a name: " + name);
        char* end = nullptr;
        const unsigned long v = std::strtoul(number.c_str(), &end, 10);
        if (number[0] < '0' || number[0] > '9' || *end != '\0') return fail(n, "not a number: " + number);
        if (v >= kind->count)
            return fail(
                n, std::string("no ") + kind->word + " " + number + " (below " + std::to_string(kind->count) + ")");
        const Named named{kind->kind, static_cast<uint32_t>(v)};
        const bool taken = common.Find(name) ||
                           (section < 0 ? own[0].Find(name) || own[1].Find(name) : own[section].Find(name) != nullptr);
        if (taken) return fail(n, name + " is declared twice");
        (section < 0 ? common : own[section]).Add(name, named);
    }
    *names = common;
    for (const auto& [name, named] : own[mode == 0 ? 0 : 1].All()) names->Add(name, named);
    return true;
}

}  // namespace datakit
