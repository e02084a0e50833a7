// Messages of the sortie choice of a besieged castle (battle section).
#include "tools/datakit/message_texts.h"

namespace datakit {
namespace {

constexpr uint16_t kBattle = 23;

const MessageText kTexts[] = {
    {kBattle, 50, "请选择随主帅一同出城迎战的武将。\n（最多四人）"},
    {kBattle, 51, "就以这些武将出城迎战吗？"},
    {kBattle, 52, "主帅必须亲自出战。{g}"},
    {kBattle, 53, "让{p:0}一同出城迎战吗？"},
    {kBattle, 54, "让{p:0}留在城中吗？"},
    {kBattle, 55, "出战的武将已经满员了。{g}"},
};

}  // namespace

std::span<const MessageText> BattleSortieMessageTexts() { return kTexts; }

}  // namespace datakit
