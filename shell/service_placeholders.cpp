#include "shell/service_placeholders.h"


void PlaceholderPictureStoreLoad(uint8_t*, uint32_t) {}
void PlaceholderPictureStoreFree() {}
void PlaceholderDrawPicture(int, int, int) {}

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
