// The line breaks a writer puts in a message: no line begins with closing
// punctuation (engine/line_break.h), after the markup that prints nothing
// before it.
#pragma once

#include <string_view>

// True when the GBK line, or a part of it after a '\n', begins with
// closing punctuation once its leading markup ({...}) is passed.
bool BeginsWithClosing(std::string_view line);
