// Messages of the battle's unit actions (section 23): the boasts of a
// telling blow, the losses and routs, withdrawals, encouragement, taunts
// and breakthroughs. Text slot 0 holds a unit's or a person's name.
#include "tools/datakit/message_texts.h"

namespace datakit {
namespace {

// Supplies the fixed wording for what units and commanders shout, suffer or achieve in battle, as
// rows of section, message number and text. The table is private to this file and is reached
// through the span function at the end. Other tables here also write into section 23, so a new row
// needs a number that none of them uses.
constexpr uint16_t kBattle = 23;

// The role of slot 0 changes with the number: in 566 and 568 it names the side being taunted, in
// 571 and 573 the one taunting. Swapping such rows would blame the wrong unit.
const MessageText kTexts[] = {
    {kBattle, 537, "看我铁炮队的厉害！\n给我狠狠地打！{g}"},
    {kBattle, 538, "骑兵队，冲锋！\n把敌阵踏平！{g}"},
    {kBattle, 539, "全队突击！杀啊！{g}"},
    {kBattle, 542, "可恶……已经无路可退了……{g}"},
    {kBattle, 543, "本阵已经崩溃了……\n全军撤退！{g}"},
    {kBattle, 544, "不行了，\n士兵们都四散奔逃了……{g}"},
    {kBattle, 545, "我的部队……\n竟然全军覆没了……{g}"},
    {kBattle, 546, "{p:0}溃散了。{g}"},
    {kBattle, 552, "全军撤退！\n改日再决胜负！{g}"},
    {kBattle, 553, "这里撑不住了，撤退！{g}"},
    {kBattle, 554, "{p:0}撤退了。{g}"},
    {kBattle, 555, "{p:0}从战场上消失了。{g}"},
    {kBattle, 558, "大家振作起来！\n胜利就在眼前！{g}"},
    {kBattle, 559, "士兵们的士气提高了。{g}"},
    {kBattle, 560, "士兵们没有什么反应……{g}"},
    {kBattle, 561, "弟兄们，拿出勇气来！{g}"},
    {kBattle, 564, "喂！胆小鬼，\n有种就过来和我一决胜负！{g}"},
    {kBattle, 565, "什么？！\n竟敢如此愚弄我！{g}"},
    {kBattle, 566, "{p:0}的部队动摇了。{g}"},
    {kBattle, 567, "哼，\n这种挑衅对我没有用。{g}"},
    {kBattle, 568, "{p:0}毫不动摇。{g}"},
    {kBattle, 569, "哈哈哈，你这个懦夫，\n还不快过来送死！{g}"},
    {kBattle, 570, "可恶！\n竟敢如此侮辱我！{g}"},
    {kBattle, 571, "被{p:0}激怒，\n我军的士气下降了。{g}"},
    {kBattle, 572, "哼，想激怒我？\n没那么容易。{g}"},
    {kBattle, 573, "{p:0}的挑衅没有奏效。{g}"},
    {kBattle, 576, "冲破敌阵了！{g}"},
    {kBattle, 577, "我们冲破敌阵了！\n继续前进！{g}"},
    {kBattle, 578, "{p:0}突破了敌阵！{g}"},
    {kBattle, 579, "冲过去了！\n敌人不堪一击！{g}"},
    {kBattle, 580, "{p:0}突破了我军的阵线！{g}"},
    {kBattle, 1081, "无路可退……\n就在这里结束吧……{g}"},
    {kBattle, 1082, "城……守不住了……{g}"},
    {kBattle, 1083, "本阵被击溃了……\n攻城失败了……{g}"},
    {kBattle, 1084, "部队全灭了……{g}"},
    {kBattle, 1085, "守不住了，\n弃城撤退！{g}"},
    {kBattle, 1086, "守备队全灭了……{g}"},
    {kBattle, 1087, "攻城的{p:0}全军覆没了。{g}"},
    {kBattle, 1088, "守城的{p:0}被击溃了。{g}"},
    {kBattle, 1093, "解除包围！\n全军撤退！{g}"},
    {kBattle, 1094, "弃城！\n全军从后门撤退！{g}"},
    {kBattle, 1095, "撤退！{g}"},
};

}  // namespace

// The length comes from the array type, so adding a row needs no count changed.
std::span<const MessageText> BattleActionMessageTexts() { return kTexts; }

}  // namespace datakit
