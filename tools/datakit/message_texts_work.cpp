// Messages of a work mission in its town (place kind 21): the assignment of
// the techniques, stopping the period, the player's verdict by level
// (70-74), the report of each category (84-91) with the merit of the
// assignees, and the conscription of soldiers.
#include <vector>

#include "tools/datakit/message_texts.h"
#include "world/game_state.h"

namespace datakit {
namespace {

const PlaceLine kTexts[] = {
    {70, "{s:0}总算做完了，\n可是没有什么成果啊。{g}"},
    {71, "{s:0}嗯，多少有了一些成果。{g}"},
    {72, "{s:0}干得不错，\n成果相当可观。{g}"},
    {73, "{s:0}成果非常好！\n主公一定会满意的。{g}"},
    {74, "{s:0}太好了！\n这是了不起的成果！{g}"},
    {75, "{z}没有可以担任这项工作的武将。{g}{j:78}"},
    {76, "要中止工作吗？"},
    {77, "{z}真的要中止吗？\n到现在为止的成果会保留下来。"},
    {78, "{z}请决定各项工作的担任武将。\n点选工作即可指派武将。"},
    {79, "{z}预算不足，无法进行这项工作。{g}{j:78}"},
    {80, "{z}这名武将不具备这项工作\n所必要的技能。{g}{j:78}"},
    {81, "{z}还没有指派任何人担任工作。{g}{j:78}"},
    {82, "{z}预算还有剩余，\n这样就可以开始工作了吗？"},
    {83, "{z}{p:0}获得了{b:0}点功绩。{g}"},
    {84, "{p:0}的农田开垦完成了。\n石高增加了{b:0}石。{g}"},
    {85, "{p:0}的商业振兴了。\n商业值增加了{b:0}。{g}"},
    {86, "{p:0}的矿山开发完成了。\n矿山值增加了{b:0}。{g}"},
    {87, "{p:0}的城墙修筑完成了。\n防御度增加了{b:0}。{g}"},
    {88, "{p:0}的治安好转了。\n民忠增加了{b:0}。{g}"},
    {89, "{p:0}的土地测量完成了。\n石高增加了{b:0}石。{g}"},
    {90, "在{p:0}的破坏工作完成了。\n烧毁军粮{b:0}、军马{b:1}、洋枪{b:2}，\n防御度降低了{b:3}。{g}"},
    {91, "{p:0}的士兵训练完成了。\n训练度提高了{b:0}。{g}"},
    {93, "{s:0}好，回去向主公报告吧。{g}"},
    {94, "{p:0}已经征募过士兵了。{g}"},
    {95, "要在{p:0}征募士兵吗？\n（预算{b:0}贯，每次花费500贯）"},
    {96, "征募到了{b:0}名士兵。\n他们将编入主家的城中。{g}"},
    {97, "{s:0}预算还剩{b:0}贯。\n再到别的町去征募吧。{g}"},
    {98, "{s:0}预算已经用完了。\n回去向主公报告吧。{g}"},
    {169, "{s:0}我们是{p:0}家的人！\n愿意从军的人，快来报名！{g}"},
    {170, "{s:250}哼！谁会替敌人卖命！\n快滚出去！{g}"},
};

}  // namespace

std::span<const MessageText> WorkMessageTexts() {
    static const std::vector<MessageText> texts = InPlaceSections(SCENE_TOWN, kTexts);
    return texts;
}

}  // namespace datakit
