/*
 * Reads palettes from PALET.DAT on demand and hands them to the engine. Open must succeed first;
 * Apply then skips the palette already in use.
 */
#include "shell/palette_bank.h"

#include <cstring>

#include "engine/palette.h"
#include "platform/platform.h"

PaletteBank thePaletteBank;

int PaletteBank::Open() {
    current_ = kNoPalette;
    file_.Close();
    if (!file_.Open("PALET.DAT", FileHandle::READ)) return 0;
    if (file_.Seek(0, FileHandle::FROM_END) < int(kPaletteFileBytes)) {
        file_.Close();
        return 0;
    }
    return 1;
}

void PaletteBank::Close() { file_.Close(); }

void PaletteBank::Apply(uint32_t n) {
    if (n == current_) return;
    // Reading into a local array keeps table_, the engine's source, whole when a read fails.
    uint8_t read[kPaletteTableBytes];
    if (file_.ReadAt(n * kPaletteTableBytes, read, kPaletteTableBytes) != int(kPaletteTableBytes)) {
        // Forgetting the current number lets the next Apply try again.
        current_ = kNoPalette;
        return;
    }
    std::memcpy(table_, read, kPaletteTableBytes);
    PaletteSetSource(table_, platform::GetMainWindow());
    current_ = uint16_t(n);
}
