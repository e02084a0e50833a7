// The names the content gives the world's fixed ids and the stories' values,
// so that a scene reads without a table at hand. The names file's header
// (content/names.txt) describes its form.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/datakit/content_file.h"

namespace datakit {

enum class NameKind : uint8_t { kPerson, kHolding, kClan, kValue, kMessage };

// "person", "holding", "clan", "value", "message".
const char* NameKindWord(NameKind kind);

struct Named {
    NameKind kind;
    uint32_t number;
};

// Where a content file is broken: its line (from 1) and what is wrong (in
// UTF-8, as ContentError).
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

struct MessageContent;

// Reads the lines of the names file `file` into the names of one story (mode
// 0 the historical, 1 the free): the lines before any section and those of
// its own section, beside the names *names holds already. Every broken line
// of the file, whichever story's, is added to *errors; false when there was
// one.
bool ReadContentNames(const std::vector<ContentLine>& lines, const std::string& file, uint32_t mode,
                      ContentNames* names, ContentErrors* errors);
// The same from the lines' texts, with the first broken line alone.
bool ReadContentNames(const std::vector<std::string>& lines, uint32_t mode, ContentNames* names, LineError* error);

// The names of one story: the message names of *messages (none when null)
// and those of the names file's lines. A message name the names file
// declares too, in either story, is an error at the message.
bool ReadStoryNames(const std::vector<ContentLine>& lines, const std::string& file, uint32_t mode,
                    const MessageContent* messages, ContentNames* names, ContentErrors* errors);

}  // namespace datakit
