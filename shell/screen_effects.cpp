/*
 * Plays the transitions by copying the finished screen into a work buffer and putting parts of it,
 * or black, back in timed steps. RunScreenInEffect and RunScreenOutEffect choose an effect by
 * number. The screen-in effects cover the picture before they show the palette, so it is not seen
 * whole too early. ScreenWorkBuffer and WorkBuffer are scratch space whose contents are
 * overwritten; when they cannot be used, the effects that need them only switch the palette.
 */
#include "shell/screen_effects.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/input.h"
#include "engine/palette.h"
#include "engine/random.h"
#include "shell/screen_window.h"
#include "shell/work_buffers.h"
#include "world/game_state.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr uint32_t kFrameBytes = kWidth * kHeight;
constexpr int kBlack = 10;
constexpr int kDissolveGround = 17;
constexpr int kMaskWidth = 64, kMaskHeight = 48;
constexpr uint32_t kMaskBytes = kMaskWidth * kMaskHeight;
constexpr int kStepsPerGroup = 20;

using Effect = void (*)();
// Both tables are indexed by the same effect number, so an entry moved in one has to move in the
// other.
const Effect ScreenInEffects[kScreenEffectCount] = {ScreenInSplitRows, ScreenInSplitColumns, ScreenInMosaic,
                                                    ScreenInDissolve};
const Effect ScreenOutEffects[kScreenEffectCount] = {ScreenOutCloseRows, ScreenOutCloseColumns, ScreenOutMosaic,
                                                     ScreenOutFade};

platform::WindowHandle Window() { return platform::GetMainWindow(); }

// The two 640 × 480 frames of ScreenWorkBuffer; null when it is missing.
uint8_t* Frame(int k) {
    // Room for both frames is required even when one is asked for, so a caller that finds Frame(0)
    // valid can use Frame(1) without a test.
    if (ScreenWorkBuffer.Data() == nullptr || ScreenWorkBuffer.Size() < 2 * kFrameBytes) return nullptr;
    return ScreenWorkBuffer.Data() + k * kFrameBytes;
}

void Black(int x, int y, int w, int h) { theScreenWindow.DrawRect(x, y, w, h, 0, 0, kBlack); }

// Runs `step(k)` for k in [0, count) in groups of 20, each group reaching the
// screen and then waiting for the clock to move on.
template <typename Step>
void Paced(int count, Step step) {
    // The inner loop advances k, and the last group may be shorter. The 240 row steps make 12
    // groups and the 320 column steps 16.
    for (int k = 0; k < count;) {
        theScreenWindow.BeginUpdate();
        for (int i = 0; i < kStepsPerGroup && k < count; ++i, ++k) step(k);
        theScreenWindow.EndUpdate();
        WaitFrames(1);
    }
}

void BlitWhole(const uint8_t* frame) {
    theScreenWindow.BeginUpdate();
    theScreenWindow.Blit(0, 0, kWidth, kHeight, 0, frame);
    theScreenWindow.EndUpdate();
}

// One mosaic pass: each s × s block of `to` takes one pixel of `from`, at
// the same random offset in every block.
void MosaicPass(const uint8_t* from, uint8_t* to, int s) {
    // One offset serves the whole pass. With s 8, r 3 and c 5, the block at x 16, y 8 is filled
    // with the pixel at x 21, y 11.
    const int r = Random(uint32_t(s)), c = Random(uint32_t(s));
    // s has to divide both 640 and 480, as 2, 4, 8 and 16 do; otherwise the last blocks would run
    // past the edge of the frame.
    for (int top = 0; top < kHeight; top += s)
        for (int left = 0; left < kWidth; left += s) {
            const uint8_t pixel = from[(top + r) * kWidth + left + c];
            for (int y = top; y < top + s; ++y) std::memset(to + y * kWidth + left, pixel, s);
        }
}

void Mosaic(bool in) {
    uint8_t* frame0 = Frame(0);
    uint8_t* frame1 = Frame(1);
    if (frame0 == nullptr) {
        if (in)
            PaletteShow(Window());
        else
            PaletteBlack(Window());
        return;
    }
    // The captured picture stays unchanged in frame 1 and each pass samples it afresh into frame
    // 0, so the passes do not build on each other.
    theScreenWindow.CopyOut(0, 0, kWidth, kHeight, frame1);
    static constexpr int kInSizes[4] = {16, 8, 4, 2};
    static constexpr int kOutSizes[4] = {2, 4, 8, 16};
    for (int pass = 0; pass < 4; ++pass) {
        MosaicPass(frame1, frame0, in ? kInSizes[pass] : kOutSizes[pass]);
        BlitWhole(frame0);
        // The palette waits until the coarsest mosaic is on the screen; shown earlier, it would
        // reveal the sharp picture first.
        if (in && pass == 0) PaletteShow(Window());
        WaitFrames(1);
    }
    // The finest pass still has 2 × 2 blocks, so the way in ends with the captured picture itself.
    if (in)
        BlitWhole(frame1);
    else
        PaletteBlack(Window());
}

}  // namespace

void RunScreenInEffect(int n) {
    // A number outside the table, negative ones included, is treated as if the setting were off.
    if (GameStateIsRefreshOn() && n >= 0 && n < kScreenEffectCount)
        ScreenInEffects[n]();
    else
        PaletteShow(Window());
}

void RunScreenOutEffect(int n) {
    if (GameStateIsRefreshOn() && n >= 0 && n < kScreenEffectCount)
        ScreenOutEffects[n]();
    else
        PaletteBlack(Window());
}

void ScreenInSplitRows() {
    uint8_t* copy = Frame(0);
    if (copy == nullptr) return PaletteShow(Window());
    theScreenWindow.CopyOut(0, 0, kWidth, kHeight, copy);
    theScreenWindow.BeginUpdate();
    // The black has to be drawn while the palette is still dark, or the whole picture would flash
    // up.
    Black(0, 0, kWidth, kHeight);
    theScreenWindow.EndUpdate();
    PaletteShow(Window());
    Paced(kHeight / 2, [&](int k) {
        // The picture opens from the middle: step 0 draws rows 239 and 240, and step 239 draws
        // rows 0 and 479.
        const int up = kHeight / 2 - 1 - k, down = kHeight / 2 + k;
        theScreenWindow.Blit(0, up, kWidth, 1, 0, copy + up * kWidth);
        theScreenWindow.Blit(0, down, kWidth, 1, 0, copy + down * kWidth);
    });
    BlitWhole(copy);
}

void ScreenInSplitColumns() {
    uint8_t* copy = Frame(0);
    if (copy == nullptr) return PaletteShow(Window());
    // Column-major, 480 bytes a column, so that a column blits as 1 × 480.
    for (int x = 0; x < kWidth; ++x) theScreenWindow.CopyOut(x, 0, 1, kHeight, copy + x * kHeight);
    theScreenWindow.BeginUpdate();
    Black(0, 0, kWidth, kHeight);
    theScreenWindow.EndUpdate();
    PaletteShow(Window());
    Paced(kWidth / 2, [&](int k) {
        // Step 0 draws columns 319 and 320, and step 319 columns 0 and 639. The offset into the
        // copy is the column times 480, matching the column-major capture.
        const int left = kWidth / 2 - 1 - k, right = kWidth / 2 + k;
        theScreenWindow.Blit(left, 0, 1, kHeight, 0, copy + left * kHeight);
        theScreenWindow.Blit(right, 0, 1, kHeight, 0, copy + right * kHeight);
    });
}

void ScreenInMosaic() { Mosaic(true); }

void ScreenInDissolve() {
    uint8_t* frame0 = Frame(0);
    uint8_t* frame1 = Frame(1);
    uint8_t* mask = WorkBuffer.Data();
    if (frame0 == nullptr || mask == nullptr || WorkBuffer.Size() < kMaskBytes) return PaletteShow(Window());
    theScreenWindow.CopyOut(0, 0, kWidth, kHeight, frame1);
    theScreenWindow.BeginUpdate();
    Black(0, 0, kWidth, kHeight);
    theScreenWindow.EndUpdate();
    PaletteShow(Window());
    std::memset(mask, 0, kMaskBytes);
    for (int pass = 0; pass < 4; ++pass) {
        // Bits are only added, so a pixel set in one pass still counts in the next. With Random(4)
        // even over 0 to 3, about 75% are set after the first pass and 94% after the second.
        for (uint32_t i = 0; i < kMaskBytes; ++i)
            if (Random(4) <= 2) mask[i] = 255;
        for (int twice = 0; twice < 2; ++twice) {
            // Frame 0: frame 1 where the mask is set, the ground colour elsewhere;
            // the mask repeats over the 10 × 10 tiles of 64 × 48 pixels.
            for (int y = 0; y < kHeight; ++y) {
                const uint8_t* row = mask + (y % kMaskHeight) * kMaskWidth;
                const uint8_t* from = frame1 + y * kWidth;
                uint8_t* to = frame0 + y * kWidth;
                for (int x = 0; x < kWidth; ++x) {
                    const uint8_t m = row[x % kMaskWidth];
                    // m is 0 or 255: 255 lets the picture's pixel through unchanged, and 0 leaves
                    // just the ground colour.
                    to[x] = uint8_t((from[x] & m) | (m == 0 ? kDissolveGround : 0));
                }
            }
            BlitWhole(frame0);
            // Moves each mask byte one place on and the last to the front, so the second blit of a
            // pass shows the same grain shifted sideways by a pixel.
            std::rotate(mask, mask + kMaskBytes - 1, mask + kMaskBytes);
        }
        WaitFrames(1);
    }
    // Some mask bytes may still be 0 after four passes, so the whole picture is drawn to fill the
    // last gaps.
    BlitWhole(frame1);
}

void ScreenOutCloseRows() {
    // Closes from the edges: step 0 blackens rows 0 and 479, and step 239 rows 239 and 240. No
    // copy is needed, as nothing is drawn back.
    Paced(kHeight / 2, [](int k) {
        Black(0, k, kWidth, 1);
        Black(0, kHeight - 1 - k, kWidth, 1);
    });
    PaletteBlack(Window());
}

void ScreenOutCloseColumns() {
    Paced(kWidth / 2, [](int k) {
        Black(k, 0, 1, kHeight);
        Black(kWidth - 1 - k, 0, 1, kHeight);
    });
    PaletteBlack(Window());
}

void ScreenOutMosaic() { Mosaic(false); }

void ScreenOutFade() { PaletteFadeOut(Window()); }
