#include "platform/glyph.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <vector>

#include "platform/gbk.h"

namespace platform {
namespace {

constexpr const char* kWideFont = "/usr/share/fonts/X11/misc/wenquanyi_12pt.pcf";  // the 16-pixel strike
constexpr const char* kNarrowFont = "/usr/share/fonts/X11/misc/unifont.pcf.gz";   // 8 × 16
constexpr int kCell = 16;

constexpr int kLeadFirst = 0x81, kLeadLast = 0xFE;
constexpr int kTrailFirst = 0x40, kTrailLast = 0xFE;

bool IsLead(int b) { return b >= kLeadFirst && b <= kLeadLast; }
bool IsTrail(int b) { return b >= kTrailFirst && b <= kTrailLast && b != 0x7F; }

class Fonts {
public:
    Fonts() {
        if (FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
            return;
        }
        wide_ = Open(kWideFont);
        narrow_ = Open(kNarrowFont);
    }
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    bool Available() const { return wide_ && narrow_; }

    Glyph Wide(uint8_t first, uint8_t second) {
        Glyph g;
        g.width = 16;
        if (!IsLead(first) || !IsTrail(second)) return g;
        size_t index = size_t(first - kLeadFirst) * (kTrailLast - kTrailFirst + 1) + size_t(second - kTrailFirst);
        if (wideCache_.empty()) {
            wideCache_.resize(size_t(kLeadLast - kLeadFirst + 1) * (kTrailLast - kTrailFirst + 1));
            wideKnown_.resize(wideCache_.size());
        }
        if (!wideKnown_[index]) {
            uint32_t code = detail::GbkToCodePoint(first, second);
            Glyph made;
            made.width = 16;
            if (code && !Render(wide_, code, 16, &made)) Render(narrow_, code, 16, &made);
            wideCache_[index] = made;
            wideKnown_[index] = true;
        }
        return wideCache_[index];
    }

    Glyph Narrow(uint8_t byte) {
        if (!narrowKnown_[byte]) {
            Glyph made;
            made.width = 8;
            if (byte > 0x20 && byte < 0x7F) Render(narrow_, byte, 8, &made);
            narrowCache_[byte] = made;
            narrowKnown_[byte] = true;
        }
        return narrowCache_[byte];
    }

private:
    FT_Face Open(const char* path) {
        FT_Face face = nullptr;
        if (!library_ || FT_New_Face(library_, path, 0, &face) != 0) return nullptr;
        if (face->num_fixed_sizes > 0) FT_Select_Size(face, 0);
        return face;
    }

    // Draws the character into the cell, its baseline at the font's ascent; false when the font lacks it.
    static bool Render(FT_Face face, uint32_t code, int width, Glyph* out) {
        if (!face) return false;
        FT_UInt index = FT_Get_Char_Index(face, code);
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0)
            return false;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return false;
        int ascent = int(face->size->metrics.ascender >> 6);
        int top = ascent - slot->bitmap_top;
        for (int r = 0; r < int(bitmap.rows); ++r) {
            int row = top + r;
            if (row < 0 || row >= kCell) continue;
            const uint8_t* bits = bitmap.buffer + ptrdiff_t(r) * bitmap.pitch;
            for (int c = 0; c < int(bitmap.width); ++c) {
                int x = slot->bitmap_left + c;
                if (x < 0 || x >= width) continue;
                if (bits[c >> 3] & (0x80 >> (c & 7))) out->rows[row] |= uint16_t(0x8000 >> x);
            }
        }
        return true;
    }

    FT_Library library_ = nullptr;
    FT_Face wide_ = nullptr;
    FT_Face narrow_ = nullptr;
    std::vector<Glyph> wideCache_;
    std::vector<bool> wideKnown_;
    Glyph narrowCache_[256];
    bool narrowKnown_[256] = {};
};

Fonts& TheFonts() {
    static Fonts* fonts = new Fonts;  // loaded on first use, never unloaded
    return *fonts;
}

}  // namespace

Glyph CaptureGlyph(uint8_t first, uint8_t second) {
    if (second == 0 && !IsLead(first)) {
        if (first >= 0x80) return Glyph{};  // 0x80 and 0xFF: no one-byte characters
        return TheFonts().Narrow(first);
    }
    return TheFonts().Wide(first, second);
}

bool FontsAvailable() { return TheFonts().Available(); }

}  // namespace platform
