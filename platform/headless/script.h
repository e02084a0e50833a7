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
        Wheel,
        Leave,
        Close,
        Command,
        Minimize,
        Restore,
        Answer,
        Capture,
        Await,  // waits for a text to be drawn
        Seek,   // presses a key until a text is drawn
        Aim     // waits for a text, then moves the cursor onto it
    };
    Kind kind = Kind::Key;
    uint32_t due = 0;  // virtual time
    int line = 0;
    int a = 0;            // key, command id, answer, wheel notches, or x
    int b = 0;            // y
    bool here = false;    // a click or press at the cursor's place
    bool clicks = false;  // a seek that clicks at (a, b), or at the cursor's place when `here`
    bool right = false;
    bool shift = false;
    bool control = false;
    bool alt = false;
    std::string bytes;  // GBK characters, the capture file name, or the text waited for
    // The waits for a text: where it is looked for (all the picture when
    // `width` is 0), the time allowed (await, aim) or between keys (seek),
    // and the most keys a seek presses.
    struct {
        int x = 0, y = 0, width = 0, height = 0;
    } area;
    uint32_t limit = 0;
    int count = 0;
};

// Parses script text. Relative times count from `start`. False with
// "line N: reason" in `error` on the first bad line; `out` is then unchanged.
bool ParseScript(const std::string& text, uint32_t start, std::vector<ScriptStep>* out, std::string* error);

}  // namespace platform::detail
