// The message tables of the data set, one per topic (see message_file.h).
#pragma once

#include <span>

#include "tools/datakit/message_file.h"

namespace datakit {

// The shell: the common section (26), the menus' section (24), the title,
// new game and saves.
std::span<const MessageText> ShellMessageTexts();

}  // namespace datakit
