// Messages of the strategic map (section 22): marches, waiting, entering a
// holding and the encounters on the way.
#include "tools/datakit/message_texts.h"

namespace datakit {
namespace {

// Provides the wording for moving on the strategic map: starting or stopping a march, entering a
// holding, and attacking armies or castles met on the way. Names fill the {p} slots, and numbers
// such as days or squares fill {b:0}.
constexpr uint16_t kMap = 22;

// Hostile targets have their own rows, as 75 beside 74. Rows 80 and 82 share one text, as do 85
// and 87, so a wording change to one must be repeated in the other.
const MessageText kTexts[] = {
    {kMap, 0, "找不到通往目的地的道路，只好停下来了。{g}"},
    {kMap, 1, "要就此停止行军吗？"},
    {kMap, 2, "要就此停止待命吗？"},
    {kMap, 3, "要进入{p:0}吗？"},
    {kMap, 4, "{p:0}现在进不去啊。{g}"},
    {kMap, 5, "要率军进入{p:0}吗？"},
    {kMap, 6, "军队不能进入町。{g}"},
    {kMap, 7, "{p:0}是{p:1}家的城，没有城主的许可不能率军进入。{g}"},
    {kMap, 8, "{p:0}是别家的领地，不能率军进入。{g}"},
    {kMap, 31, "{p:0}的军队找不到通往那里的道路。{g}"},
    {kMap, 32, "{p:0}正在交战中。\n到那里需要{b:0}天，还要去吗？"},
    {kMap, 33, "到{p:0}需要{b:0}天。\n要出发吗？"},
    {kMap, 47, "已经在这里了。{g}"},
    {kMap, 57, "没有通往那里的道路。{g}"},
    {kMap, 58, "那里有军队。\n到那里需要{b:0}天，要出发吗？"},
    {kMap, 59, "到那里需要{b:0}天。\n要出发吗？"},
    {kMap, 72, "要在这里待命几天呢？{g}"},
    {kMap, 73, "前面的道路被挡住了，今天只能走{b:0}格。{g}"},
    {kMap, 74, "前方有{p:0}家的军队。\n要发动攻击吗？"},
    {kMap, 75, "前方有敌对的{p:0}家的军队！\n要发动攻击吗？"},
    {kMap, 76, "附近有好几支军队。\n要选择攻击的对象吗？"},
    {kMap, 77, "请选择要攻击的军队。{g}"},
    {kMap, 78, "要攻击{p:0}家的军队吗？"},
    {kMap, 79, "要攻击敌对的{p:0}家的军队吗？"},
    {kMap, 80, "前方就是{p:0}。\n要攻城吗？"},
    {kMap, 81, "前方就是敌城{p:0}！\n要攻城吗？"},
    {kMap, 82, "前方就是{p:0}。\n要攻城吗？"},
    {kMap, 83, "附近有好几座城。\n要选择攻击的对象吗？"},
    {kMap, 84, "请选择要攻击的城。{g}"},
    {kMap, 85, "要攻打{p:0}吗？"},
    {kMap, 86, "要攻打敌城{p:0}吗？"},
    {kMap, 87, "要攻打{p:0}吗？"},
    {kMap, 88, "那里正在交战中，进不去。{g}"},
    {kMap, 89, "对方正在交战中，无法攻击。{g}"},
    {kMap, 90, "那座城正在交战中。{g}"},
};

}  // namespace

// Returns a view of the table without copying it.
std::span<const MessageText> MapMessageTexts() { return kTexts; }

}  // namespace datakit
