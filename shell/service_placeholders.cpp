#include "shell/service_placeholders.h"

bool PlaceholderTextEntryActive() { return false; }
void PlaceholderTextEntryWindowCreated() {}
void PlaceholderTextEntryOnFocus() {}
void PlaceholderTextEntryHideCaret() {}
void PlaceholderTextEntryOnKey(uintptr_t) {}
void PlaceholderTextEntryOnChar(uintptr_t) {}
