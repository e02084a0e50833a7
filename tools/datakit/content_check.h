// The whole content read before a data set is written, so that a writer sees
// every mistake of every file at once and a broken content writes nothing.
#pragma once

#include <string>

#include "tools/datakit/content_file.h"

namespace datakit {

// Reads every content file of folder `dir` (the content folder when empty):
// the messages, the names and the stories of both modes. Every error is
// added to *errors, by file and line; false when there was one.
bool CheckContent(ContentErrors* errors, const std::string& dir = {});

}  // namespace datakit
