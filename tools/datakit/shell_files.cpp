/*
 * Writes the message, palette and face files into one folder.
 */
#include "tools/datakit/shell_files.h"

#include "tools/datakit/data_set.h"
#include "tools/datakit/event_assembler.h"
#include "tools/datakit/face_file.h"
#include "tools/datakit/message_content.h"
#include "tools/datakit/palette_file.h"

namespace datakit {

bool WriteShellFiles(const std::string& dir, std::string* error) {
    std::vector<uint8_t> messages;
    // Messages are built before the first write, so a failure here returns early. Below, && stops
    // at the first failed write, and files already written stay.
    if (!BuildGameMessageFile(&messages, error)) return false;
    return WriteFileBytes(dir, "MESSAGE.DAT", messages, error) &&
           WriteFileBytes(dir, "PALET.DAT", BuildPaletteFile(), error) &&
           WriteFileBytes(dir, "FACE.DAT", BuildFaceFile(), error);
}

}  // namespace datakit
