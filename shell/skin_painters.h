// The skin painters: panels, inset frames, highlight bars and text bars
// tiled from resident pictures, all in blit mode 4 (colour 0 transparent).
#pragma once

class TextView;

// A strip of 8-pixel pieces: the left piece at x, the middle piece every 8
// pixels after it, the right piece at x + width − 8 (over the last middle one).
void DrawStrip(TextView& view, int x, int y, int width, int left, int middle, int right);

// The three-part bar of a text bar button and of a menu row, 24 high.
void DrawBar(TextView& view, int x, int y, int width, int style, int pressed);
// The text centred in a 24-high bar, only when it is not empty and fits.
void DrawCentredLabel(TextView& view, int x, int y, int width, const char* text, int colour);
void DrawTextBar(TextView& view, int x, int y, int width, const char* text, int style, int pressed, int colour);

void DrawPanel(TextView& view, int x, int y, int width, int height);
void DrawInsetFrame(TextView& view, int x, int y, int width, int height);
void DrawHighlightBar(TextView& view, int x, int y, int width);
