// Messages of the lord's orders (section kind 0: section 0 in the historical
// scenario, 46 in the free-character one): the categories, the army dialog
// and its prompts, the retainers' missions and their targets. {s:800} is the
// adviser's plate (person slot 0), {s:801} the retainer given a mission
// (slot 1). A line before a question, a menu or a number prompt has no page
// wait, so that it stays on screen while the player answers.
#include <vector>

#include "tools/datakit/message_texts.h"
#include "world/game_state.h"

namespace datakit {
namespace {

using Line = PlaceLine;

const Line kLines[] = {
    // The greeting, by the lord's own standing order.
    {118, "{s:800}主公，今日有何吩咐？{g}"},
    {119, "{s:800}主公，主家命我们攻取{p:0}。\n今日有何吩咐？{g}"},
    {120, "{s:800}主公，主家命我们平定{p:0}。\n今日有何吩咐？{g}"},
    {121, "{s:800}主公，主家命我们统一{p:0}地方。\n今日有何吩咐？{g}"},
    {122, "{s:800}主公，主家命我们讨灭{p:0}家。\n今日有何吩咐？{g}"},
    {224, "{s:800}主公，眼下不是商议的时候。{g}"},
    // The categories.
    {123, "{s:800}主公要下达哪一方面的命令？"},
    {126, "{s:800}要下达{p:0}方面的命令吗？"},
    {124, "{s:800}那么，我等告退了。{g}"},
    {149, "{s:800}各自的任务，我等定当尽力完成。{g}"},
    // War.
    {150, "{s:800}城中士兵不足五百人，\n无法出阵。{g}"},
    {151, "{s:800}城中军粮不足三百石，\n无法出阵。{g}"},
    {221, "{s:800}敌军就在城下，\n眼下无法出阵。{g}"},
    {152, "{s:800}眼下没有可以进攻的城池。{g}"},
    {153, "{s:800}要出阵吗？"},
    // The commanders.
    {162, "{s:800}没有可以随行的武将。\n主公要独自出阵吗？"},
    {163, "{s:800}那么，要放弃出阵吗？"},
    {164, "{s:800}请选择随行的武将，最多四人。"},
    {165, "{s:800}不带随行的武将出阵吗？"},
    // The army dialog and its prompts.
    {190, "请决定出阵部队的编成。"},
    {191, "{s:800}要放弃出阵吗？"},
    {167, "{s:800}要带多少士兵？"},
    {169, "{s:800}士兵数照旧。{g}"},
    {229, "{s:800}城中士兵不足，\n无法再作调整。{g}"},
    {170, "{s:800}要带多少石军粮？"},
    {172, "{s:800}军粮照旧。{g}"},
    {173, "{s:800}军粮这么少，\n恐怕撑不了几天，这样可以吗？"},
    {230, "{s:800}城中军粮不足，\n无法再作调整。{g}"},
    {174, "{s:800}要带多少军费？"},
    {176, "{s:800}军费照旧。{g}"},
    {177, "{s:800}不带军费出阵吗？"},
    {231, "{s:800}城中没有军费。{g}"},
    {178, "{s:800}要带多少支洋枪？"},
    {180, "{s:800}洋枪数照旧。{g}"},
    {181, "{s:800}不带洋枪出阵吗？"},
    {232, "{s:800}城中没有洋枪。{g}"},
    {182, "{s:800}要带多少匹军马？"},
    {184, "{s:800}军马数照旧。{g}"},
    {185, "{s:800}不带军马出阵吗？"},
    {233, "{s:800}城中没有军马。{g}"},
    {186, "{s:800}要带多少门大炮？"},
    {188, "{s:800}大炮数照旧。{g}"},
    {189, "{s:800}不带大炮出阵吗？"},
    {234, "{s:800}城中没有大炮。{g}"},
    // The retainers' missions.
    {127, "{s:800}要给哪一位家臣下达任务？"},
    {134, "{s:801}主公，要在下做什么？"},
    {137, "要让他担任{p:0}的任务吗？"},
    {138, "{s:800}期限为{b:0}天。{g}"},
    {139, "{s:801}遵命，在下这就去办！{g}"},
    // The rice to sell.
    {140, "{s:800}城中的军粮不多，\n只能拿出三千石来卖，可以吗？"},
    {141, "{s:800}那么，不卖军粮了吗？"},
    {142, "{s:800}要卖掉多少石军粮？"},
    {144, "{s:800}卖掉这么多，\n城中士兵的口粮就不够了，可以吗？"},
    // The targets.
    {223, "{s:800}要调查哪一国的行情？"},
    {145, "{s:800}以哪一家大名为对象？"},
    {146, "{s:800}要放弃{p:0}的任务吗？"},
    {147, "{s:800}是{p:0}吗？"},
    {195, "{s:800}要以哪里为对象？"},
    {198, "{s:800}是{p:0}吗？"},
    // The budget.
    {199, "{s:800}要拨给多少预算？"},
    {227, "{s:800}{p:0}的农田还有开垦的余地。{g}"},
    {228, "{s:800}即便如此，也要测量土地吗？"},
};

}  // namespace

std::span<const MessageText> LordOrderMessageTexts() {
    static const std::vector<MessageText> all = InPlaceSections(SCENE_COUNCIL, kLines);
    return all;
}

}  // namespace datakit
