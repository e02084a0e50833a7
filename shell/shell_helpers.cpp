#include "shell/shell_helpers.h"

#include "platform/platform.h"
#include "world/game_state.h"

uint32_t PlayClockStart = 0;

void StartPlayClock() { PlayClockStart = platform::GetTickCount(); }

void PlayTimeClock() {
    uint32_t minutes = (platform::GetTickCount() - PlayClockStart + 59000u) / 60000u;
    GameStateAddPlayMinutes(minutes);
    StartPlayClock();
}

uint32_t IntPower(uint32_t a, uint32_t b) {
    uint32_t result = 1;
    while (b-- > 0) result *= a;
    return result;
}

uint32_t YearFromIndex(uint32_t index) { return index + 1560; }

uint32_t ComputePanelBytes(uint32_t rows, uint32_t columns) { return (columns + 4) * (rows * 20 + 28) * 8; }

const char* GetRankName(uint32_t rank) {
    static const char* const kRankNames[30] = {
        "浪人", "步兵", "步兵队长", "步兵大将", "侍大将", "家老", "城主", "国主", "大名", "天皇",
        "公卿大人", "武士", "农民", "百姓", "工匠", "商人", "茶道大师", "僧侣", "师傅", "南蛮人",
        "旅客", "店主", "老板娘", "医师", "铁匠", "门卫", "士兵", "侍从", "忍者", "女",
    };
    return rank < 30 ? kRankNames[rank] : "";
}
