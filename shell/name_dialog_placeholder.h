// The name dialog, until the text entry field is built: the real AskName
// edits `buffer` (capacity bytes, the old contents cleared) in a dialog of
// the given type (0 family name, 1 given name) and returns 0 when confirmed,
// -1 when cancelled. The stand-in tells the player the dialog is not there
// yet and returns -1 with the buffer as it was.
#pragma once

#include <cstdint>

int AskName(char* buffer, uint32_t capacity, int type, int flags);
