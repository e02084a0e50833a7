#include "shell/service_placeholders.h"

#include "platform/video.h"

void PlaceholderFaceArchiveInit() {}
void PlaceholderFaceArchiveOpen() {}
void PlaceholderFaceArchiveClose() {}

void PlaceholderMessageWindowInit() {}

void PlaceholderPaletteBankOpen() {}
void PlaceholderPaletteBankApply(int) {}
void PlaceholderPaletteBankClose() {}

int PrepareMoviePaths() {
    // The video device stays open for the whole run; each movie is then told
    // to accept "already open" when it opens the same driver.
    return platform::OpenVideoDriver(nullptr) == 0 ? 1 : 0;
}

bool PlaceholderTextEntryActive() { return false; }
void PlaceholderTextEntryWindowCreated() {}
void PlaceholderTextEntryOnFocus() {}
void PlaceholderTextEntryHideCaret() {}
void PlaceholderTextEntryOnKey(uintptr_t) {}
void PlaceholderTextEntryOnChar(uintptr_t) {}
