// The shell's generated data files (pictures, faces, palettes, messages),
// built once per test program and written into the current folder.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "tools/datakit/face_file.h"
#include "tools/datakit/message_file.h"
#include "tools/datakit/palette_file.h"
#include "tools/datakit/pictures.h"

struct ShellDataFile {
    const char* name;
    const std::vector<uint8_t>& (*bytes)();
};

template <std::vector<uint8_t> (*Build)()>
const std::vector<uint8_t>& CachedBytes() {
    static const std::vector<uint8_t> bytes = Build();
    return bytes;
}

inline const ShellDataFile kShellDataFiles[] = {
    {"KEEPGRP.DAT", CachedBytes<datakit::BuildKeepPictureFile>},
    {"RGRP.DAT", CachedBytes<datakit::BuildCachedPictureFile>},
    {"FACE.DAT", CachedBytes<datakit::BuildFaceFile>},
    {"PALET.DAT", CachedBytes<datakit::BuildPaletteFile>},
    {"MESSAGE.DAT", CachedBytes<datakit::MessageFile>},
};

inline void WriteBytes(const std::string& name, const uint8_t* data, size_t n) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(n));
}

// Writes every file of kShellDataFiles; `except` is left out.
inline void WriteShellDataFiles(const std::string& except = "") {
    for (const ShellDataFile& f : kShellDataFiles)
        if (except != f.name) WriteBytes(f.name, f.bytes().data(), f.bytes().size());
}
