// The headless backend's input script: parsing of the text form into timed steps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::detail {

struct ScriptStep {
    enum class Kind {
        Key,
        Chars,
        Move,
        Click,
        Press,
        Release,
        Leave,
        Close,
        Command,
        Minimize,
        Restore,
        Answer,
        Capture
    };
    Kind kind = Kind::Key;
    uint32_t due = 0;  // virtual time
    int line = 0;
    int a = 0;  // key, command id, answer, or x
    int b = 0;  // y
    bool right = false;
    bool shift = false;
    bool control = false;
    bool alt = false;
    std::string bytes;  // GBK characters, or the capture file name
};

// Parses script text. Relative times count from `start`. False with
// "line N: reason" in `error` on the first bad line; `out` is then unchanged.
bool ParseScript(const std::string& text, uint32_t start, std::vector<ScriptStep>* out, std::string* error);

}  // namespace platform::detail
