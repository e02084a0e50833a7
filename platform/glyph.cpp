/*
 * Turns GBK characters into 16-row one-bit glyphs with FreeType and remembers them. CaptureGlyph
 * sorts one-byte from two-byte characters and asks one shared Fonts object, made on first use.
 * Wide glyphs are rendered singly as they are asked for. The narrow ones are filled together on
 * the first narrow request, from a cache file if its stamp matches the font file, otherwise from
 * the font, after which the cache file is written again.
 */
#include "platform/glyph.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/gbk.h"

namespace platform {

namespace detail {

namespace {
constexpr char kCacheMagic[8] = {'O', 'r', 'v', 'G', 'l', 'y', 'f', '1'};

// Lowest byte first whatever the machine's own order: 0x0102 is stored as 02 01 and six zero
// bytes.
void PutU64(std::string* out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out->push_back(char(v >> (8 * i)));
}
uint64_t GetU64(const unsigned char* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
    return v;
}
}  // namespace

// The length is checked first, so the reads below stay inside the 24 + 94 * 32 = 3032 bytes. A
// refusal at a later row leaves `out` partly filled; LoadNarrow clears each glyph before it
// renders.
bool ParseNarrowGlyphCache(std::string_view bytes, const FontStamp& stamp, Glyph out[kNarrowCached]) {
    if (bytes.size() != kNarrowCacheBytes || std::memcmp(bytes.data(), kCacheMagic, 8) != 0) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (GetU64(p + 8) != stamp.size || GetU64(p + 16) != stamp.time) return false;
    p += 24;
    for (size_t g = 0; g < kNarrowCached; ++g) {
        out[g].width = 8;
        for (int row = 0; row < 16; ++row, p += 2) {
            // The low byte comes first: the bytes 00 80 make 0x8000, the leftmost pixel.
            out[g].rows[row] = uint16_t(p[0] | p[1] << 8);
            if (out[g].rows[row] & 0x00FF) return false;  // wider than a narrow cell: not ours
        }
    }
    return true;
}

std::string MakeNarrowGlyphCache(const FontStamp& stamp, const Glyph glyphs[kNarrowCached]) {
    std::string out(kCacheMagic, 8);
    PutU64(&out, stamp.size);
    PutU64(&out, stamp.time);
    for (size_t g = 0; g < kNarrowCached; ++g)
        for (uint16_t row : glyphs[g].rows) {
            out.push_back(char(row & 0xFF));
            out.push_back(char(row >> 8));
        }
    return out;
}

}  // namespace detail

namespace {

constexpr const char* kWideFont = "/usr/share/fonts/X11/misc/wenquanyi_12pt.pcf";  // the 16-pixel strike
constexpr const char* kNarrowFont = "/usr/share/fonts/X11/misc/unifont.pcf.gz";    // 8 × 16
constexpr int kCell = 16;

constexpr int kLeadFirst = 0x81, kLeadLast = 0xFE;
constexpr int kTrailFirst = 0x40, kTrailLast = 0xFE;

bool IsLead(int b) { return b >= kLeadFirst && b <= kLeadLast; }
// 0x7F is a gap in the trail range; its slot in the wide cache just stays unused.
bool IsTrail(int b) { return b >= kTrailFirst && b <= kTrailLast && b != 0x7F; }

class Fonts {
public:
    Fonts() {
        if (FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
            return;
        }
    }
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Both fonts are needed. The narrow one also counts when its glyphs came from the cache file,
    // without the font being opened.
    bool Available() {
        if (!narrowLoaded_) LoadNarrow();
        return WideFace() && narrowAvailable_;
    }

    Glyph Wide(uint8_t first, uint8_t second) {
        Glyph g;
        g.width = 16;
        if (!IsLead(first) || !IsTrail(second)) return g;
        // Each lead byte has 191 slots, one for each value from 0x40 to 0xFE. For B0 A1 that is 47
        // * 191 + 97 = 9074.
        size_t index = size_t(first - kLeadFirst) * (kTrailLast - kTrailFirst + 1) + size_t(second - kTrailFirst);
        if (wideCache_.empty()) {
            wideCache_.resize(size_t(kLeadLast - kLeadFirst + 1) * (kTrailLast - kTrailFirst + 1));
            wideKnown_.resize(wideCache_.size());
        }
        // A blank glyph is a valid result, so a separate flag tells it from one not yet made; a
        // character no font has is looked up only once.
        if (!wideKnown_[index]) {
            uint32_t code = detail::GbkToCodePoint(first, second);
            Glyph made;
            made.width = 16;
            // A failed Render leaves the glyph untouched, so the narrow font draws into a clean
            // cell when the wide one lacks the character.
            if (code && !Render(WideFace(), code, 16, &made)) Render(NarrowFace(), code, 16, &made);
            wideCache_[index] = made;
            wideKnown_[index] = true;
        }
        return wideCache_[index];
    }

    Glyph Narrow(uint8_t byte) {
        if (!narrowLoaded_) LoadNarrow();
        Glyph blank;
        blank.width = 8;
        return byte >= detail::kNarrowFirst && byte < detail::kNarrowFirst + detail::kNarrowCached
                   ? narrowCache_[byte - detail::kNarrowFirst]
                   : blank;
    }

private:
    // The narrow font is compressed, and opening it inflates the whole file:
    // its few glyphs are kept in the user's cache and read from there while
    // the font stays the same.
    void LoadNarrow() {
        // Set before the work, so that a failed load is not tried again for each glyph.
        narrowLoaded_ = true;
        detail::FontStamp stamp;
        bool stamped = detail::StampOf(kNarrowFont, &stamp);
        std::string cachePath = detail::NarrowGlyphCachePath();
        if (stamped && !cachePath.empty()) {
            std::string bytes = detail::ReadSmallFile(cachePath, detail::kNarrowCacheBytes);
            if (detail::ParseNarrowGlyphCache(bytes, stamp, narrowCache_)) {
                narrowAvailable_ = true;
                return;
            }
        }
        for (size_t g = 0; g < detail::kNarrowCached; ++g) {
            // Clears what a refused cache file may have left: Render only sets bits, it never
            // clears them.
            narrowCache_[g] = Glyph{};
            narrowCache_[g].width = 8;
            Render(NarrowFace(), uint32_t(detail::kNarrowFirst + g), 8, &narrowCache_[g]);
        }
        narrowAvailable_ = NarrowFace() != nullptr;
        // Without the font the glyphs are all blank and must not be kept. A failed write is
        // ignored, as it only costs the next start the rendering.
        if (narrowAvailable_ && stamped && !cachePath.empty())
            detail::WriteFileAtomically(cachePath, detail::MakeNarrowGlyphCache(stamp, narrowCache_));
    }

    // Each font is opened when a glyph first needs it.
    FT_Face WideFace() { return Opened(kWideFont, &wide_, &wideTried_); }
    FT_Face NarrowFace() { return Opened(kNarrowFont, &narrow_, &narrowTried_); }

    // `tried` tells a font not yet opened from one that failed to open, so a missing file is
    // looked for once.
    FT_Face Opened(const char* path, FT_Face* face, bool* tried) {
        if (!*tried) {
            *tried = true;
            *face = Open(path);
        }
        return *face;
    }

    FT_Face Open(const char* path) {
        FT_Face face = nullptr;
        if (!library_ || FT_New_Face(library_, path, 0, &face) != 0) return nullptr;
        // A bitmap font has fixed sizes, and one must be selected before its glyphs and metrics
        // can be used.
        if (face->num_fixed_sizes > 0) FT_Select_Size(face, 0);
        return face;
    }

    // Draws the character into the cell, its baseline at the font's ascent; false when the font lacks it.
    static bool Render(FT_Face face, uint32_t code, int width, Glyph* out) {
        if (!face) return false;
        FT_UInt index = FT_Get_Char_Index(face, code);
        // Index 0 is the font's missing-glyph entry, so it counts as not found.
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0)
            return false;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return false;
        int ascent = int(face->size->metrics.ascender >> 6);
        // The ascender is in 1/64 pixel, hence the shift. bitmap_top is the height of the top row
        // above the baseline: with ascent 14 and bitmap_top 11 the drawing starts in row 3.
        int top = ascent - slot->bitmap_top;
        for (int r = 0; r < int(bitmap.rows); ++r) {
            int row = top + r;
            if (row < 0 || row >= kCell) continue;
            // Rows are `pitch` bytes apart, which can be more than the pixels need.
            const uint8_t* bits = bitmap.buffer + ptrdiff_t(r) * bitmap.pitch;
            for (int c = 0; c < int(bitmap.width); ++c) {
                int x = slot->bitmap_left + c;
                if (x < 0 || x >= width) continue;
                // Both sides put the leftmost pixel in the highest bit. Source column 10 is mask
                // 0x20 of byte 1; at x = 10 it sets 0x0020 in the row.
                if (bits[c >> 3] & (0x80 >> (c & 7))) out->rows[row] |= uint16_t(0x8000 >> x);
            }
        }
        return true;
    }

    FT_Library library_ = nullptr;
    FT_Face wide_ = nullptr;
    FT_Face narrow_ = nullptr;
    bool wideTried_ = false;
    bool narrowTried_ = false;
    std::vector<Glyph> wideCache_;
    std::vector<bool> wideKnown_;
    Glyph narrowCache_[detail::kNarrowCached];  // 0x21 .. 0x7E
    bool narrowLoaded_ = false;
    bool narrowAvailable_ = false;
};

Fonts& TheFonts() {
    static Fonts* fonts = new Fonts;  // loaded on first use, never unloaded
    return *fonts;
}

}  // namespace

namespace detail {

bool StampOf(const char* path, FontStamp* stamp) {
    struct stat info {};
    if (stat(path, &info) != 0) return false;
    stamp->size = uint64_t(info.st_size);
    stamp->time = uint64_t(info.st_mtim.tv_sec) * 1000000000u + uint64_t(info.st_mtim.tv_nsec);
    return true;
}

// A cache or home path that is unset, empty or relative is passed over.
std::string NarrowGlyphCachePath() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    std::string base;
    if (cache && *cache == '/')
        base = cache;
    else if (const char* home = std::getenv("HOME"); home && *home == '/')
        base = std::string(home) + "/.cache";
    else
        return {};
    return base + "/orvane3/narrow-glyphs.bin";
}

std::string ReadSmallFile(const std::string& path, size_t most) {
    std::string bytes;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return bytes;
    bytes.resize(most + 1);  // one more, so that a longer file shows
    size_t got = 0;
    // read may give fewer bytes than asked, so it repeats until the end, an error or a full
    // buffer. A file cut short by an error is refused later by its length.
    for (ssize_t n; got < bytes.size() && (n = read(fd, &bytes[got], bytes.size() - got)) > 0;) got += size_t(n);
    close(fd);
    bytes.resize(got);
    return bytes;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
    std::string folder = path.substr(0, path.rfind('/'));
    // For /a/b/c this makes /a, /a/b and /a/b/c; the search starts at 1 to step over the root.
    // Failures are not checked here, because the open below then fails.
    for (size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
        mkdir(folder.substr(0, at).c_str(), 0700);  // each folder on the way; those there stay
        if (at == std::string::npos) break;
    }
    // The process id keeps two running copies from writing the same temporary file.
    std::string temporary = path + "." + std::to_string(getpid());
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return false;
    bool written = write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    // close stands first so that it runs even after a short write.
    written = close(fd) == 0 && written;
    // The rename replaces the old file in one step, so a reader sees either the old content or the
    // whole new one.
    if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace detail

Glyph CaptureGlyph(uint8_t first, uint8_t second) {
    // A lone lead byte goes on to Wide, where 0 is no trail byte, and so gives a blank 16 pixels
    // wide.
    if (second == 0 && !IsLead(first)) {
        if (first >= 0x80) return Glyph{};  // 0x80 and 0xFF: no one-byte characters
        return TheFonts().Narrow(first);
    }
    return TheFonts().Wide(first, second);
}

bool FontsAvailable() { return TheFonts().Available(); }

}  // namespace platform
