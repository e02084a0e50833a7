#include "shell/service_placeholders.h"

#include "platform/platform.h"

int PlaceholderAskYesNo(int, int) {
    return platform::MessageBox(platform::GetMainWindow(), "是否同意？", "OrvaneⅢ",
                                platform::MB_YESNO | platform::MB_ICONQUESTION | platform::MB_TASKMODAL) ==
                   platform::IDYES
               ? 1
               : 0;
}

bool PlaceholderTextEntryActive() { return false; }
void PlaceholderTextEntryWindowCreated() {}
void PlaceholderTextEntryOnFocus() {}
void PlaceholderTextEntryHideCaret() {}
void PlaceholderTextEntryOnKey(uintptr_t) {}
void PlaceholderTextEntryOnChar(uintptr_t) {}
