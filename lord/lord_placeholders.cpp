// The lord's service and command, until they are built: the lord's orders
// say "此处尚未开放。".
#include "lord/council_scene.h"
#include "shell/yes_no_box.h"

// A lord's council is his orders, which are not given here yet.
void LordOrders() { ShowNoticeBox("此处尚未开放。", -1, platform::GetMainWindow()); }
