/*
 * Builds a surface's colours and keeps four copies of them in step: colorTable_, the logical
 * palette in paletteEntries_, hardware_ for what the display is taken to hold, and presentTable_
 * for drawing to the window. The start colours come first; hasPalette_ then lets SetColors, the
 * fades and RealizePalette work. Fades blend towards a target and send the steps that change
 * something through SetColors, which confines changes to the program's entries. Functions that
 * take a window handle find the surface and pass the call on.
 */
#include "engine/palette.h"

#include <algorithm>
#include <cstring>

#include "engine/application.h"
#include "engine/surface.h"

namespace {

MoviePlayingQuery moviePlayingQuery = nullptr;

// The display's static colours (red, green, blue): entries 0 to 9 and 246 to 255.
constexpr uint8_t kStaticLow[10][3] = {
    {0, 0, 0},     {128, 0, 0},   {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128}, {0, 128, 128}, {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
};
constexpr uint8_t kStaticHigh[10][3] = {
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},   {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255}, {255, 255, 255},
};
// Static colours at each end of the palette, so entries 10 to 245 lie between them.
constexpr int kStaticHalf = 10;

// Sixteen fixed colours of entries 16 to 31, blue, red, green.
constexpr uint8_t kFixedColors[16][3] = {
    {0, 0, 0},     {160, 0, 0},     {0, 160, 0},     {160, 160, 0},   {0, 0, 160}, {160, 0, 160},
    {0, 160, 160}, {160, 160, 160}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

const uint8_t kBlack[kColorTableBytes] = {};

// The system palette as the display holds it after being cleared: its static
// colours, black between.
PaletteEntry SystemEntry(int index) {
    const uint8_t* c = nullptr;
    if (index < kStaticHalf)
        c = kStaticLow[index];
    else if (index >= 256 - kStaticHalf)
        c = kStaticHigh[index - (256 - kStaticHalf)];
    if (c == nullptr) return PaletteEntry{0, 0, 0, 0};
    return PaletteEntry{c[0], c[1], c[2], 0};
}

// Flags are left out, so PC_RESERVED alone does not count as a change.
bool SameColour(const PaletteEntry& a, const PaletteEntry& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

}  // namespace

void SetMoviePlayingQuery(MoviePlayingQuery query) { moviePlayingQuery = query; }

int IsMoviePlaying() { return moviePlayingQuery != nullptr ? moviePlayingQuery() : 0; }

// ---------------------------------------------------------------------------
// Colour table and palette

void Surface::BuildStartColorTable() {
    // Each block of eight holds a grey and seven mixes at one level: bit 0 of c adds blue, bit 1
    // red, bit 2 green. Entry 35 (k = 32, c = 3) gets blue and red 39, green 0.
    for (int k = 0; k < 256; k += 8) {
        colorTable_[k] = ColorQuad{uint8_t(k), uint8_t(k), uint8_t(k), 0};
        const uint8_t level = uint8_t(k + 7);
        for (int c = 1; c < 8; ++c) {
            colorTable_[k + c] =
                ColorQuad{(c & 1) ? level : uint8_t(0), (c & 4) ? level : uint8_t(0), (c & 2) ? level : uint8_t(0), 0};
        }
    }
    // Must follow the ramp, whose entries 16 to 31 it replaces.
    for (int i = 0; i < 16; ++i) {
        const uint8_t* brg = kFixedColors[i];
        colorTable_[16 + i] = ColorQuad{brg[0], brg[2], brg[1], 0};
    }
    // Clearing the system palette leaves only its static colours.
    for (int i = 0; i < 256; ++i) hardware_[i] = SystemEntry(i);
    // Takes the program entries from colorTable_ and the static ones from the system; copying the
    // result back puts the static colours into colorTable_ as well.
    MakeIdentityPalette(0, 256);
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& e = paletteEntries_[i];
        colorTable_[i] = ColorQuad{e.blue, e.green, e.red, 0};
    }
    identityFirst_ = 0;
    identityCount_ = 256;
    // RealizePalette does nothing until this is set.
    hasPalette_ = true;
    RealizePalette();
}

void Surface::MakeIdentityPalette(int first, int count) {
    // The range is cut to 10 to 245, so a request for all 256 entries still leaves the static ones
    // alone.
    const int low = std::max(first, kStaticHalf);
    const int high = std::min(first + count - 1, 255 - kStaticHalf);
    for (int i = 0; i < 256; ++i) {
        if (i < low || i > high) {
            paletteEntries_[i] = SystemEntry(i);
        } else {
            const ColorQuad& q = colorTable_[i];
            paletteEntries_[i] = PaletteEntry{q.red, q.green, q.blue, PC_RESERVED};
        }
    }
}

void Surface::ColorTableChanged() {
    for (int i = 0; i < 256; ++i)
        presentTable_[i] = platform::ColorEntry{colorTable_[i].red, colorTable_[i].green, colorTable_[i].blue};
}

void Surface::SetColors(int first, int count, const uint8_t* table) {
    if (table == nullptr || !hasPalette_) return;
    const int start = std::max(first, kFirstProgramColor);
    // Counts the entries left after cutting both ends to the program's range: first 4 and count 10
    // give start 10 and n 4, first 0 and count 256 give 236.
    int n = 0;
    if (first + count >= kFirstProgramColor + kProgramColorCount)
        n = kFirstProgramColor + kProgramColorCount - start;
    else if (first >= kFirstProgramColor)
        n = count;
    else
        n = count + first - kFirstProgramColor;
    if (n <= 0) return;
    // Skips the table entries cut off at the front, since table begins with the colour for first.
    const uint8_t* source = table + size_t(start - first) * 3;
    for (int i = start; i < start + n; ++i, source += 3) {
        colorTable_[i] = ColorQuad{source[0], source[2], source[1], 0};
        paletteEntries_[i] = PaletteEntry{source[1], source[2], source[0], PC_RESERVED};
        // Recorded as already on the display, so a later RealizePalette finds no difference here.
        hardware_[i] = paletteEntries_[i];
    }
    ColorTableChanged();
    // Palette animation shows nothing on a display of more than 8 bits.
    if (platform::GetCurrentDisplayMode().bitsPerPixel > 8) PresentAll();
}

bool Surface::ProgramColorsAre(int lo, int hi, const uint8_t* colours) const {
    // colours is indexed from entry 0, not from lo. A range with no program entry gives true.
    for (int i = std::max(lo, kFirstProgramColor); i < std::min(hi, kFirstProgramColor + kProgramColorCount); ++i) {
        const ColorQuad& q = colorTable_[i];
        if (q.blue != colours[i * 3] || q.red != colours[i * 3 + 1] || q.green != colours[i * 3 + 2]) return false;
    }
    return true;
}

// Each step is mixed from the starting colours, not from the step before, so rounding does not add
// up and step j = steps lands exactly on the target. With 8 steps, 200 going to 0 passes 175 after
// the first. The result is steps + 1, or 0 without a target; target must stay valid until the
// return.
int Surface::FadeTo(int first, int count, const uint8_t* target, int steps) {
    if (target == nullptr) return 0;
    const int lo = std::max(first, 0);
    const int hi = std::min(first + count, 256);
    if (lo >= hi) return steps + 1;
    uint8_t current[kColorTableBytes];
    for (int i = lo; i < hi; ++i) {
        current[i * 3] = colorTable_[i].blue;
        current[i * 3 + 1] = colorTable_[i].red;
        current[i * 3 + 2] = colorTable_[i].green;
    }
    const uint8_t* goal = target + size_t(lo - first) * 3;
    uint8_t result[kColorTableBytes];
    for (int j = 1; j <= steps; ++j) {
        for (int b = 0; b < (hi - lo) * 3; ++b) {
            const int from = current[lo * 3 + b];
            result[lo * 3 + b] = uint8_t((goal[b] * j + from * (steps - j)) / steps);
        }
        // A step that changes no colour the program owns would present the same picture again.
        if (!ProgramColorsAre(lo, hi, result)) SetColors(lo, hi - lo, result + lo * 3);
        theApplication.PumpMessage();
    }
    return steps + 1;
}

void Surface::ShowPalette() {
    // The source table starts at entry 0 while SetColors expects the first colour wanted, hence
    // the offset.
    if (paletteSource_ != nullptr)
        SetColors(kFirstProgramColor, kProgramColorCount, paletteSource_ + kFirstProgramColor * 3);
}

void Surface::BlackPalette() { SetColors(kFirstProgramColor, kProgramColorCount, kBlack); }

void Surface::FadeIn() {
    if (paletteSource_ != nullptr)
        FadeTo(kFirstProgramColor, kProgramColorCount, paletteSource_ + kFirstProgramColor * 3, 8);
}

void Surface::FadeOut() { FadeTo(kFirstProgramColor, kProgramColorCount, kBlack, 8); }

int Surface::RealizePalette() {
    if (!hasPalette_) return 0;
    ColorTableChanged();
    int changed = 0;
    for (int i = 0; i < 256; ++i) {
        if (!SameColour(hardware_[i], paletteEntries_[i])) {
            hardware_[i] = paletteEntries_[i];
            ++changed;
        }
    }
    if (changed > 0 && window_ != nullptr) platform::InvalidateWindow(window_);
    return changed;
}

void Surface::RebuildPalette() {
    if (!hasPalette_) return;
    // Treats the display as reset to its static colours, so program entries that are not black
    // count as changed below and the picture is presented again.
    for (int i = 0; i < 256; ++i) hardware_[i] = SystemEntry(i);
    MakeIdentityPalette(identityFirst_, identityCount_);
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& e = paletteEntries_[i];
        colorTable_[i] = ColorQuad{e.blue, e.green, e.red, 0};
    }
    if (RealizePalette() > 0) PresentAll();
}

// ---------------------------------------------------------------------------
// By window handle

void PaletteFadeIn(platform::WindowHandle window) {
    if (Surface* s = Surface::ForWindow(window)) s->FadeIn();
}

void PaletteFadeOut(platform::WindowHandle window) {
    if (Surface* s = Surface::ForWindow(window)) s->FadeOut();
}

void PaletteShow(platform::WindowHandle window) {
    if (Surface* s = Surface::ForWindow(window)) s->ShowPalette();
}

void PaletteBlack(platform::WindowHandle window) {
    if (Surface* s = Surface::ForWindow(window)) s->BlackPalette();
}

void PaletteSetSource(const uint8_t* table, platform::WindowHandle window) {
    if (Surface* s = Surface::ForWindow(window)) s->SetPaletteSource(table);
}

const uint8_t* PaletteGetSource(platform::WindowHandle window) {
    const Surface* s = Surface::ForWindow(window);
    return s != nullptr ? s->GetPaletteSource() : nullptr;
}
