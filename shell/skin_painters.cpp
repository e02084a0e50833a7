/*
 * Builds the window skin from rows of tiles. DrawStrip lays one row, and the bar, panel and frame
 * painters choose the picture numbers and stack such rows. DrawTextBar puts bar and label inside
 * one update of the view.
 */
#include "shell/skin_painters.h"

#include <cstring>

#include "engine/surface.h"
#include "engine/text_view.h"
#include "shell/picture_store.h"

void DrawStrip(TextView& view, int x, int y, int width, int left, int middle, int right) {
    // Rounds down for negative widths too. A width of 20 gives n = 2: middle at x + 8, right piece
    // at x + 12, overlapping it.
    const int n = width >= 0 ? width / 8 : (width - 7) / 8;
    thePictureStore.Draw(left, x, y, RASTER_TRANSPARENT, view);
    for (int i = 1; i < n; ++i) thePictureStore.Draw(middle, x + 8 * i, y, RASTER_TRANSPARENT, view);
    thePictureStore.Draw(right, x + width - 8, y, RASTER_TRANSPARENT, view);
}

void DrawBar(TextView& view, int x, int y, int width, int style, int pressed) {
    // Each style has three released and three pressed pictures, so style 1 pressed starts at 66 +
    // 3 = 69.
    const int first = (style == 0 ? 60 : 66) + (pressed ? 3 : 0);
    DrawStrip(view, x, y, width, first, first + 1, first + 2);
}

void DrawCentredLabel(TextView& view, int x, int y, int width, const char* text, int colour) {
    if (text == nullptr || *text == '\0') return;
    // Counts bytes at 8 pixels each: 10 bytes in a width of 100 start at x + 10.
    const int length = int(std::strlen(text));
    if (8 * length > width) return;
    view.SetStyle(RASTER_TRANSPARENT, colour, 10);
    view.PrintAt(x + (width - 8 * length) / 2, y + 4, text, length);
}

void DrawTextBar(TextView& view, int x, int y, int width, const char* text, int style, int pressed, int colour) {
    view.BeginUpdate();
    DrawBar(view, x, y, width, style, pressed);
    DrawCentredLabel(view, x, y, width, text, colour);
    view.EndUpdate();
}

void DrawPanel(TextView& view, int x, int y, int width, int height) {
    DrawStrip(view, x, y, width, 0, 1, 2);
    for (int row = 1; row <= height / 8 - 1; ++row) DrawStrip(view, x, y + 8 * row, width, 3, 4, 5);
    DrawStrip(view, x, y + height - 8, width, 6, 7, 8);
}

void DrawInsetFrame(TextView& view, int x, int y, int width, int height) {
    DrawStrip(view, x, y, width, 48, 49, 50);
    // Subtracting 1 avoids a middle row under the bottom one: height 60 gives rows at 0, 20 and
    // 40.
    const int rows = (height - 1) / 20;
    for (int row = 1; row < rows; ++row) DrawStrip(view, x, y + 20 * row, width, 51, 52, 53);
    DrawStrip(view, x, y + height - 20, width, 54, 55, 56);
}

void DrawHighlightBar(TextView& view, int x, int y, int width) { DrawStrip(view, x, y, width, 57, 58, 59); }
