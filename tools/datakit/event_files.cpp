/*
 * Builds one 162-byte image in memory and writes the same bytes under both names.
 */
#include "tools/datakit/event_files.h"

#include "tools/datakit/data_set.h"

namespace datakit {

namespace {

// Overwrites in place, high byte first, so out must already hold at + 4 bytes.
void PutU32BE(std::vector<uint8_t>& out, uint32_t at, uint32_t v) {
    out[at] = uint8_t(v >> 24);
    out[at + 1] = uint8_t(v >> 16);
    out[at + 2] = uint8_t(v >> 8);
    out[at + 3] = uint8_t(v);
}

}  // namespace

std::vector<uint8_t> BuildEmptyEventFile() {
    constexpr uint32_t kIndexSize = 2;  // the event count, 0
    std::vector<uint8_t> file(kEventHeaderSize + kIndexSize, 0);
    for (uint32_t c = 0; c < kEventChunkCount; ++c) {
        // Offset pairs fill bytes 0-79, size pairs 80-159: chunk 3 uses 24 and 28, then 104 and
        // 108.
        PutU32BE(file, 8 * c, kEventHeaderSize);                   // index part
        PutU32BE(file, 8 * c + 4, kEventHeaderSize + kIndexSize);  // script part
        PutU32BE(file, 80 + 8 * c, kIndexSize);
        PutU32BE(file, 84 + 8 * c, 0);
    }
    return file;
}

bool WriteEventFiles(const std::string& dir, std::string* error) {
    const std::vector<uint8_t> file = BuildEmptyEventFile();
    // When the first write fails, the second is not tried.
    return WriteFileBytes(dir, "MEVENT.DAT", file, error) && WriteFileBytes(dir, "FEVENT.DAT", file, error);
}

}  // namespace datakit
