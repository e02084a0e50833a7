// The event files MEVENT.DAT (mode 0) and FEVENT.DAT (mode 1), until the
// event assembler writes the story: the 160-byte header and chunks that
// hold no events.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

constexpr uint32_t kEventChunkCount = 10;
constexpr uint32_t kEventHeaderSize = 160;

// A header whose ten chunks share one index part of no events (a count of
// 0) and an empty script part, followed by that index part.
std::vector<uint8_t> BuildEmptyEventFile();

// Writes MEVENT.DAT and FEVENT.DAT into dir.
bool WriteEventFiles(const std::string& dir, std::string* error);

}  // namespace datakit
