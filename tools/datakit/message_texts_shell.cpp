// Messages of the shell: the common section, the menus' section, the title,
// new game and saves.
#include <iterator>
#include <vector>

#include "tools/datakit/message_texts.h"

namespace datakit {
namespace {

constexpr uint16_t kCommon = 26;
constexpr uint16_t kMenus = 24;

const MessageText kTexts[] = {
    // Common section: reminders and news spoken by the ninja or the player.
    {kCommon, 0, "天下大乱，群雄并起。"},
    {kCommon, 1, "今天也是平安无事的一天。"},
    {kCommon, 2, "{s:267}主公，有事禀报。{g}"},
    {kCommon, 3, "{s:267}请多加小心。{g}"},
    {kCommon, 4, "{s:0}嗯，我知道了。{g}"},
    {kCommon, 5, "{s:267}主公，任务的期限还剩一个月。{g}"},
    {kCommon, 6, "{s:267}主公，任务的期限只剩半个月了。{g}"},
    {kCommon, 7, "{s:267}主公，任务的期限只剩五天了！{g}"},
    {kCommon, 8, "{s:267}主公，任务的期限已经到了……{g}"},
    {kCommon, 9, "{s:267}禀报主公，{p:0}的军队正向{p:1}进攻！{v}"},
    {kCommon, 10, "{s:0}唔……身体好像不太舒服。{g}"},
    {kCommon, 11, "{as:0}病倒了。\n必须好好休养才行。{g}"},
    {kCommon, 19, "{s:0}天下终于平定了。{g}"},
    {kCommon, 20, "{s:59}真是辛苦你了。{g}"},
    {kCommon, 30, "{s:267}不好了！{p:1}的军队攻到{p:0}来了！{g}"},
    {kCommon, 31, "{s:267}敌军已经包围了城下町。{g}"},
    {kCommon, 32, "{s:0}什么！马上迎战！{g}"},
    {kCommon, 33, "{s:267}遵命！{g}"},
    {kCommon, 36, "要中断修行吗？"},
    {kCommon, 37, "要中断指导吗？"},
    {kCommon, 38, "要结束住宿吗？"},
    {kCommon, 39, "要中断等待吗？"},
    {kCommon, 40, "{s:267}禀报主公，{p:0}被朝廷任命为{p:1}{p:2}。{v}"},
    {kCommon, 61, "{s:267}恭喜主公，朝廷任命主公为{p:1}{p:2}。{g}"},
    {kCommon, 62, "{s:267}禀报主公，{p:3}被朝廷任命为{p:1}{p:2}。{g}"},
    // New game.
    {kCommon, 63, "请选择剧本。"},
    {kCommon, 64, "请输入主角的名字。"},
    {kCommon, 65, "用这个名字开始吗？"},
    {kCommon, 66, "请选择主角的类型。"},
    {kCommon, 67, "智将型：善于谋略与内政。\n要选择这个类型吗？"},
    {kCommon, 68, "英雄型：擅长武艺与统率。\n要选择这个类型吗？"},
    {kCommon, 69, "迷糊型：什么都不太擅长。\n要选择这个类型吗？"},
    {kCommon, 70, "{s:0}又是新的一年了……\n时间所剩不多了。{g}"},
    {kCommon, 74, "历史剧本：以苇之助的身份，\n经历七个章节的故事。\n要开始这个剧本吗？"},
    {kCommon, 75, "自由剧本：以自己的角色，\n自由地闯荡天下。\n要开始这个剧本吗？"},
    {kCommon, 76, "{s:0}从此以后，天下太平。{g}"},
    {kCommon, 80, "{s:0}这就是我的一生。{g}"},
    {kCommon, 85, "{s:0}{p:3}与{p:0}结为同盟了。{g}"},
    // Menus: saves and quitting.
    {kMenus, 505, "此处已有存档，要覆盖吗？"},
    {kMenus, 506, "存档完毕。{g}"},
    {kMenus, 507, "要存档在这里吗？"},
    {kMenus, 508, "这里没有存档。{g}"},
    {kMenus, 509, "要读取这个存档吗？"},
    {kMenus, 511, "要结束游戏，回到主选单吗？"},
};

// The item descriptions of section 24 are written with the shops' texts.
std::vector<MessageText> AllTexts() { return std::vector<MessageText>(std::begin(kTexts), std::end(kTexts)); }

}  // namespace

std::span<const MessageText> ShellMessageTexts() {
    static const std::vector<MessageText> all = AllTexts();
    return all;
}

}  // namespace datakit
