/*
 * Refuses a name request with a notice, then returns -1 as for a cancellation.
 */
#include "shell/name_dialog_placeholder.h"

#include "shell/yes_no_box.h"

int AskName(char*, uint32_t, int, int) {
    ShowNoticeBox("此处尚未开放。", -1, platform::GetMainWindow());
    return -1;
}
