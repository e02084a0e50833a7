// PALET.DAT, one 256-colour table per screen kind, and the one table that is
// the main window's palette source. Numbers in use: 0-31 the facility
// backgrounds (picture id - 792), 32-52 the town views, 53 the strategic
// map, 54 the title, 55 the game menu and start-up, 56 the closing picture,
// the endings and the event movies.
#pragma once

#include <cstdint>

#include "engine/file_handle.h"

inline constexpr uint32_t kPaletteBankCount = 57;
inline constexpr uint32_t kPaletteTableBytes = 768;
inline constexpr uint32_t kPaletteFileBytes = kPaletteBankCount * kPaletteTableBytes;  // 43,776
inline constexpr uint16_t kNoPalette = 0xFFFF;

class PaletteBank {
public:
    // Opens PALET.DAT, kept open until Close; nothing is loaded. 1 when it
    // opened and holds all 57 tables; 0 otherwise (the file is then closed).
    int Open();
    void Close();
    // Makes table n the main window's palette source unless it is the one
    // loaded; showing or fading it is the caller's step. A failed read
    // leaves no table loaded and the source as it was.
    void Apply(uint32_t n);
    // The next Apply reads again (something else changed the source).
    void Forget() { current_ = kNoPalette; }
    uint16_t Current() const { return current_; }
    const uint8_t* Table() const { return table_; }

private:
    FileHandle file_;
    uint16_t current_ = kNoPalette;
    uint8_t table_[kPaletteTableBytes] = {};
};

extern PaletteBank thePaletteBank;
