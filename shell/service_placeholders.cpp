#include "shell/service_placeholders.h"

void PlaceholderFaceArchiveInit() {}
void PlaceholderFaceArchiveOpen() {}
void PlaceholderFaceArchiveClose() {}

void PlaceholderMessageWindowInit() {}

void PlaceholderPaletteBankOpen() {}
void PlaceholderPaletteBankApply(int) {}
void PlaceholderPaletteBankClose() {}

bool PlaceholderTextEntryActive() { return false; }
void PlaceholderTextEntryWindowCreated() {}
void PlaceholderTextEntryOnFocus() {}
void PlaceholderTextEntryHideCaret() {}
void PlaceholderTextEntryOnKey(uintptr_t) {}
void PlaceholderTextEntryOnChar(uintptr_t) {}
