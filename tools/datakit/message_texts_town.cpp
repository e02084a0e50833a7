// Messages of the castle town's hub (place kind 21): the work period offered
// on arrival, the places and people that cannot be visited, the town
// scouted for a mission, and leaving the town.
#include <vector>

#include "tools/datakit/message_texts.h"
#include "world/game_state.h"

namespace datakit {
namespace {

const PlaceLine kTexts[] = {
    {0, "这里就是这次「{p:0}」的任务地点。\n现在就开始工作吗？"},
    {8, "现在那里进不去。{g}"},
    {9, "这个町里没有可以拜访的武家宅邸。{g}"},
    {10, "现在还不能回自己的宅邸。{g}"},
    {16, "现在还不能离开这个町。{g}"},
    {67, "那户人家的主人正好外出，不在家。{g}"},
    {68, "这个町的情形大致都看清楚了。\n回去就能向主公禀报了。{g}"},
    {69, "{p:0}的出口有军队守着，现在出不了町。{g}"},
    {99, "{s:250}这里是御所，闲杂人等不得入内！\n请回吧。{g}"},
};

}  // namespace

std::span<const MessageText> TownMessageTexts() {
    static const std::vector<MessageText> texts = InPlaceSections(SCENE_TOWN, kTexts);
    return texts;
}

}  // namespace datakit
