// The result window and the system keys moved to their own headers; callers
// that include this one keep building.
#pragma once

#include "battle/battle_result_window.h"
#include "battle/battle_system_menu.h"
