/*
 * Walks a message line by line, passes the silent markup at each start and tests the next two
 * bytes with ClosesLine.
 */
#include "tools/datakit/line_start.h"

#include <cstdint>

#include "engine/line_break.h"

namespace {

// Markup that prints a name or a number: {a:} {as:} {am:} {e:} {es:} {b:} {p:}.
bool Prints(std::string_view markup) {
    // Without a colon the closing brace stays in the kind: {a} gives "a}", which matches nothing
    // and counts as silent.
    const std::string_view kind = markup.substr(1, markup.find(':') - 1);
    return kind == "a" || kind == "as" || kind == "am" || kind == "e" || kind == "es" || kind == "b" || kind == "p";
}

}  // namespace

bool BeginsWithClosing(std::string_view line) {
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == '{') {
            const size_t end = line.find('}', i);
            // A printing markup or an unclosed brace ends the skipping, since it is then the
            // line's first text.
            if (end == std::string_view::npos || Prints(line.substr(i, end - i + 1))) break;
            i = end + 1;
        }
        if (i + 1 < line.size() && ClosesLine(uint8_t(line[i]), uint8_t(line[i + 1]))) return true;
        const size_t next = line.find('\n', i);
        if (next == std::string_view::npos) return false;
        i = next + 1;
    }
    return false;
}
