/*
 * Shows warning boxes, with one flag that lets a single first-error box through until it is reset.
 */
#include "movie/error_box.h"

namespace {
bool errorShown = false;
constexpr unsigned kBoxFlags = platform::MB_OK | platform::MB_ICONWARNING;
}  // namespace

void ShowFirstErrorBox(platform::WindowHandle owner, const char* text) {
    if (errorShown) return;
    // Set before the box opens, so a call arriving meanwhile is already held back.
    errorShown = true;
    platform::MessageBox(owner, text, "ERROR", kBoxFlags);
}

void ShowErrorBox(platform::WindowHandle owner, const char* text, const char* caption) {
    platform::MessageBox(owner, text, caption, kBoxFlags);
}

void ResetFirstErrorBox() { errorShown = false; }

bool FirstErrorBoxShown() { return errorShown; }
