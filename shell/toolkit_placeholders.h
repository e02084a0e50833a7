// Stand-ins for the dialogs and message helpers that the toolkit and the
// message window will supply, so that the menus, saves and the new game run
// today. Each keeps the real call's arguments and result. With the dialog
// script on (tests) they take their answers from it, as the real dialogs do;
// otherwise the menu is a plain list window, and yes/no questions, notices
// and messages are the platform's message boxes with the message's text.
// The real dialog replaces its stand-in here.
#pragma once

#include <cstdint>

#include "platform/platform.h"

using MenuLabelCallback = const char* (*)(int row);
using MenuColourCallback = int (*)(int row);

// The chosen row, or -1 for the cancel row, Esc or a right click (the last
// two only with the cancel row on). x or y -1 centres the menu.
int RunSelectionMenu(int x, int y, int count, const char* const* texts, MenuLabelCallback label,
                     MenuColourCallback colour, int cancelRow, platform::WindowHandle host, int minimumWidth,
                     int visibleRows);
// 1 yes, 0 no.
int AskYesNo(int x, int y, platform::WindowHandle host);
void ShowNoticeBox(const char* text, int y, platform::WindowHandle host);

// Message helpers: the message `id` of the current section (or of the
// common section) said by `speaker` (0xFFFF narration).
void ShowMessage(uint32_t speaker, uint32_t id);
int AskMessage(uint32_t speaker, uint32_t id);
void ShowCommonMessage(uint32_t speaker, uint32_t id);
// The message window's sections: the section of a kind, and the one of the
// current place again.
void LoadMessageSection(uint32_t kind);
void LoadPlaceMessageSection();
// The current section's kind (24 for the menus), for tests.
uint32_t CurrentMessageSection();

// The name dialog: edits the family name (at most 8 bytes) or the given
// name (at most 6 bytes) in `name`; the stand-in keeps the name as it is.
void AskFamilyName(char* name);
void AskGivenName(char* name);
