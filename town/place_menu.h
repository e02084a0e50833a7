// The keeper's menus of a facility: a list at (16, 128) with a "取消" row,
// and the yes/no box at the pointer.
#pragma once

// The chosen row, or -1 when cancelled.
int RunPlaceMenu(const char* const* rows, int count);
// 1 yes, 0 no; the answer is noted with the last message of the transcript.
int AskPlaceYesNo();
