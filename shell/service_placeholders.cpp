#include "shell/service_placeholders.h"

#include "movie/vidlune.h"


void PlaceholderPictureStoreLoad(uint8_t*, uint32_t) {}
void PlaceholderPictureStoreFree() {}
void PlaceholderDrawPicture(int, int, int) {}

void SoundInit() {}
void ReadWaveDirectory() {}
void SoundShutdown() {}

void PlaceholderFaceArchiveInit() {}
void PlaceholderFaceArchiveOpen() {}
void PlaceholderFaceArchiveClose() {}

void PlaceholderMessageWindowInit() {}

void PlaceholderPaletteBankOpen() {}
void PlaceholderPaletteBankApply(int) {}
void PlaceholderPaletteBankClose() {}

int PrepareMoviePaths() {
    // Error 265: the video device is already open (the program holds it).
    SetSkipErrorAboutOpenDriver(265);
    return 0;
}

bool PlaceholderTextEntryActive() { return false; }
void PlaceholderTextEntryWindowCreated() {}
void PlaceholderTextEntryOnFocus() {}
void PlaceholderTextEntryHideCaret() {}
void PlaceholderTextEntryOnKey(uintptr_t) {}
void PlaceholderTextEntryOnChar(uintptr_t) {}
