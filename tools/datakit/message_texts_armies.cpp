// Messages of the armies, clans and lords: the ninja's reports of falls,
// captures, agents and court titles, the player's expedition orders and the
// choice of a new seat (common section).
#include "tools/datakit/message_texts.h"

namespace datakit {
namespace {

constexpr uint16_t kCommon = 26;

const MessageText kTexts[] = {
    {kCommon, 41, "{s:267}禀报主公，\n有人引诱{p:0}的百姓逃往他国了。{v}"},
    {kCommon, 42, "{s:267}禀报主公，{p:0}遭到了破坏，\n城防和军备都受了损失。{v}"},
    {kCommon, 43, "居城已经陷落了。\n必须选出新的居城。{g}"},
    {kCommon, 49, "{s:267}主公，大事不好！\n我方的{p:1}被{p:2}家攻陷了！{v}"},
    {kCommon, 50, "{s:267}禀报主公，{p:0}家的{p:1}\n被{p:2}家攻陷了。{v}"},
    {kCommon, 51, "{s:267}禀报主公，{p:0}家灭亡了。{v}"},
    {kCommon, 52, "{p:0}家灭亡了。{g}"},
    {kCommon, 53, "{s:800}终于回到城里了。{g}"},
    {kCommon, 55, "{s:267}禀报主公，我军攻陷了\n{p:0}家的{p:1}。{v}"},
    {kCommon, 56, "{s:267}主公，{p:0}大人有话传达。{g}"},
    {kCommon, 57, "{s:267}攻取{p:1}的任务成功了，辛苦了。{g}"},
    {kCommon, 58, "获得了{b:0}点功绩。{g}"},
    {kCommon, 59, "{s:267}主公，攻取{p:1}的任务失败了……{g}"},
    {kCommon, 60, "{s:267}命令：率军攻取{p:1}。{g}"},
    {kCommon, 82, "获得了{b:0}点功绩。{g}"},
    {kCommon, 83, "{s:267}禀报主公，{p:3}\n攻陷了{p:0}家的{p:1}。{v}"},
    {kCommon, 84, "{s:267}禀报主公，{p:3}\n平定了{p:0}。{v}"},
    {kCommon, 86, "{s:267}禀报主公，{p:3}\n消灭了敌方大名家。{v}"},
    {kCommon, 87, "{s:267}禀报主公，\n{p:3}的攻城任务已经结束了。{v}"},
    {kCommon, 88, "{s:267}禀报主公，敌方大名家已经灭亡，\n{p:3}的任务结束了。{v}"},
};

}  // namespace

std::span<const MessageText> ArmyMessageTexts() { return kTexts; }

}  // namespace datakit
