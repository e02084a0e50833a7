// The information windows, until they are built: each keeps its help
// sub-context and tells the player the window is not open yet.
#include "info/info_services.h"
#include "shell/main_window.h"
#include "shell/yes_no_box.h"

namespace {

constexpr uint32_t kMenuSubContext = 5001;

void NotOpenYet(uint32_t subContext, uint32_t after) {
    SetHelpSubContext(subContext);
    ShowNoticeBox("此处尚未开放。", -1, platform::GetMainWindow());
    SetHelpSubContext(after);
}

}  // namespace

void ShowCarriedItems() { NotOpenYet(5034, kMenuSubContext); }
void ShowRumours() { NotOpenYet(5035, kMenuSubContext); }
void ShowSpecialWork() { NotOpenYet(5041, 5041); }
void ShowMissionProgress() { NotOpenYet(5036, kMenuSubContext); }
void ShowPersonInfo() { NotOpenYet(5031, kMenuSubContext); }
void ShowFactionInfo() { NotOpenYet(5032, kMenuSubContext); }
void ShowSubordinateInfo() { NotOpenYet(5040, 5040); }
