// Messages of the unit formation screen (battle section): the player's
// organisation of his side, its refusals, and the orders before the battle.
#include "tools/datakit/message_texts.h"

namespace datakit {
namespace {

constexpr uint16_t kBattle = 23;

const MessageText kTexts[] = {
    {kBattle, 0, "为五支部队分配士兵，决定各部队的兵种。\n编组完成后，请按“确定编组”。{g}"},
    {kBattle, 1, "还有没分配的士兵。{g}"},
    {kBattle, 2, "有一支部队没有士兵。{g}"},
    {kBattle, 3, "以这样的编组出阵，可以吗？"},
    {kBattle, 4, "与{p:0}决一死战的时刻到了！\n全军将士，随我出阵！{g}"},
    {kBattle, 5, "此战关系到我家的存亡！\n与{p:0}决一死战，只许胜，不许败！{g}"},
    {kBattle, 6, "{p:0}，你率领骑兵队，\n从侧翼冲击敌阵！{g}"},
    {kBattle, 7, "遵命！骑兵队定将敌阵冲得七零八落！{g}"},
    {kBattle, 8, "{p:0}，你率领洋枪队，\n用枪火压制敌军！{g}"},
    {kBattle, 9, "遵命！洋枪队定叫敌军不敢近前！{g}"},
    {kBattle, 10, "{p:0}，你率领{p:1}，\n坚守阵地，寸步不让！{g}"},
    {kBattle, 11, "遵命！属下誓死守住阵地！{g}"},
    {kBattle, 14, "军马不够，不能编成骑兵队。{g}"},
    {kBattle, 15, "洋枪不够，不能编成洋枪队。{g}"},
    {kBattle, 16, "没有大炮了，不能编成大炮队。{g}"},
    {kBattle, 17, "洋枪不够，不能编成大炮队。{g}"},
    {kBattle, 19, "这次攻城带来了大炮。\n可以把部队编成大炮队。{g}"},
};

}  // namespace

std::span<const MessageText> BattleFormationMessageTexts() { return kTexts; }

}  // namespace datakit
