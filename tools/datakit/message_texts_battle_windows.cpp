// Messages of the battle's system menu (battle section).
#include "tools/datakit/message_texts.h"

namespace datakit {
namespace {

constexpr uint16_t kBattle = 23;

const MessageText kTexts[] = {
    {kBattle, 30, "就此中止这场战斗吗？"},
};

}  // namespace

std::span<const MessageText> BattleWindowMessageTexts() { return kTexts; }

}  // namespace datakit
