// Messages of the siege's unit orders and the attacks on the keep (section
// 23): the falling rocks and the trap met at the wall, seen through or
// sprung; the flood works reaching their stages; a cannon that burst. Text
// slot 0 holds a unit's name.
#include "tools/datakit/message_texts.h"

namespace datakit {
namespace {

constexpr uint16_t kBattle = 23;

const MessageText kTexts[] = {
    // Falling rocks seen through: the general, or the soldiers' voice.
    {kBattle, 1327, "城墙上好像有什么动静……{g}"},
    {kBattle, 1328, "是落石！大家散开，\n别靠近城墙！{g}"},
    {kBattle, 1329, "大人，城墙上堆着石头！{g}"},
    {kBattle, 1330, "敌人想用落石砸我们，\n大家小心避开！{g}"},
    {kBattle, 1331, "识破了敌人的落石之计，\n部队没有受到损失。{g}"},
    {kBattle, 1332, "敌人识破了我军的落石。{g}"},
    // Falling rocks sprung.
    {kBattle, 1333, "什么？！\n石头从城墙上砸下来了！{g}"},
    {kBattle, 1334, "可恶，\n中了敌人的落石之计！{g}"},
    {kBattle, 1335, "哇啊！石头砸下来了！{g}"},
    {kBattle, 1336, "大人，\n弟兄们被石头砸伤了不少！{g}"},
    {kBattle, 1337, "我军遭到落石袭击，\n蒙受了损失。{g}"},
    // The trap seen through.
    {kBattle, 1339, "这地面有点奇怪……{g}"},
    {kBattle, 1340, "是陷阱！\n大家绕开走！{g}"},
    {kBattle, 1341, "大人，前面挖了陷阱！{g}"},
    {kBattle, 1342, "幸好发现得早，\n大家绕开走！{g}"},
    {kBattle, 1343, "识破了敌人的陷阱，\n部队没有受到损失。{g}"},
    {kBattle, 1344, "敌人识破了我军的陷阱。{g}"},
    // The trap sprung.
    {kBattle, 1345, "什么？！\n脚下的地面塌下去了！{g}"},
    {kBattle, 1346, "可恶，\n竟然中了敌人的陷阱！{g}"},
    {kBattle, 1347, "哇啊！掉进陷阱里了！{g}"},
    {kBattle, 1348, "大人，\n好多弟兄掉进陷阱里了！{g}"},
    {kBattle, 1349, "我军中了敌人的陷阱，\n蒙受了损失。{g}"},
    // The besiegers' commander as the flood works reach stages 1, 2 and 3.
    {kBattle, 1454, "堤坝已经筑起了一段，\n继续加紧施工！{g}"},
    {kBattle, 1455, "堤坝快要完工了，\n再加一把劲！{g}"},
    {kBattle, 1456, "堤坝完工了！\n把河水引进城里去！{g}"},
    // A cannon burst: its general, or the soldiers' voice; the narration.
    {kBattle, 1486, "怎么回事？！\n大炮炸膛了！{g}"},
    {kBattle, 1487, "大人，不好了！\n大炮炸膛了！{g}"},
    {kBattle, 1488, "{p:0}的大炮炸裂了，\n今后只能当作铁炮队作战。{g}"},
};

}  // namespace

std::span<const MessageText> SiegeOrderMessageTexts() { return kTexts; }

}  // namespace datakit
