/*
 * Takes the player through a menu, a question, a number entry and a notice, where leaving the menu
 * ends the run and a no skips the number entry.
 */
#include "shell/toolkit_demo.h"

#include <cstdio>

#include "platform/platform.h"
#include "shell/number_entry.h"
#include "shell/selection_menu.h"
#include "shell/yes_no_box.h"

namespace {

const char* const kProvinces[] = {"山城", "大和", "河内", "和泉", "摄津", "伊贺", "伊势",
                                  "志摩", "尾张", "三河", "远江", "骏河", "甲斐", "相模"};

}  // namespace

void RunToolkitDemo() {
    platform::WindowHandle window = platform::GetMainWindow();
    const int count = int(sizeof kProvinces / sizeof kProvinces[0]);
    const int row = RunSelectionMenu(-1, -1, count, kProvinces, nullptr, nullptr, 1, window, 96, 6);
    if (row < 0) return;
    const int yes = AskYesNo(-3, -3, window);
    // A no is stored as -1, below the entry's minimum of 0, so that sending 0 soldiers still gets
    // the first text.
    const int soldiers = yes ? AskNumber(-1, -1, "派遣士兵", "人", 0, 5000, 0, window) : -1;
    char text[128];
    if (soldiers >= 0)
        std::snprintf(text, sizeof text, "向%s派遣了\n%d人。", kProvinces[row], soldiers);
    else
        std::snprintf(text, sizeof text, "没有向%s派遣。", kProvinces[row]);
    ShowNoticeBox(text, -1, window);
}
