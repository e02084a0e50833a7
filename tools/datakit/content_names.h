// The names the content gives the world's fixed ids and the stories' values,
// so that a scene reads without a table at hand. The names file's header
// (content/names.txt) describes its form.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace datakit {

enum class NameKind : uint8_t { kPerson, kHolding, kClan, kValue, kMessage };

// "person", "holding", "clan", "value", "message".
const char* NameKindWord(NameKind kind);

struct Named {
    NameKind kind;
    uint32_t number;
};

// Where a content file is broken: its line (from 1) and what is wrong.
struct LineError {
    uint32_t line = 0;
    std::string what;
};

// The names one story may use: every name once, whatever its kind.
class ContentNames {
public:
    const Named* Find(const std::string& name) const;
    // False when the name is taken already.
    bool Add(const std::string& name, Named named);
    // A name starts with no digit and holds no blank, '#', ':' or '@'; it is
    // no opcode's name.
    static bool Valid(const std::string& name);
    const std::map<std::string, Named>& All() const { return names_; }

private:
    std::map<std::string, Named> names_;
};

// Reads the lines of the names file into the names of one story (mode 0 the
// historical, 1 the free): the lines before any section and those of its own
// section, beside the names *names holds already. False with the first
// broken line of the file, whichever story's.
bool ReadContentNames(const std::vector<std::string>& lines, uint32_t mode, ContentNames* names, LineError* error);

}  // namespace datakit
