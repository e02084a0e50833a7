// Messages of the castle town's hub (section 21): the work period offered
// on arrival, the places and people that cannot be visited, the town
// scouted for a mission, and leaving the town.
#include "tools/datakit/message_texts.h"

namespace datakit {
namespace {

constexpr uint16_t kTown = 21;

const MessageText kTexts[] = {
    {kTown, 0, "这里就是这次「{p:0}」的任务地点。\n现在就开始工作吗？"},
    {kTown, 8, "现在那里进不去。{g}"},
    {kTown, 9, "这个町里没有可以拜访的武家宅邸。{g}"},
    {kTown, 10, "现在还不能回自己的宅邸。{g}"},
    {kTown, 16, "现在还不能离开这个町。{g}"},
    {kTown, 67, "那户人家的主人正好外出，不在家。{g}"},
    {kTown, 68, "这个町的情形大致都看清楚了。\n回去就能向主公禀报了。{g}"},
    {kTown, 69, "{p:0}的出口有军队守着，现在出不了町。{g}"},
    {kTown, 99, "{s:250}这里是御所，闲杂人等不得入内！\n请回吧。{g}"},
};

}  // namespace

std::span<const MessageText> TownMessageTexts() { return kTexts; }

}  // namespace datakit
