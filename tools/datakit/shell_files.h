// The shell's data files of the data set: FACE.DAT, PALET.DAT, MESSAGE.DAT.
#pragma once

#include <string>

namespace datakit {

bool WriteShellFiles(const std::string& dir, std::string* error);

}  // namespace datakit
