// Messages of the battle's preparation, end and settlement (section 23): the
// castle refilled before a sortie, the fence line, the announcements of every
// outcome, the fatal defeat, the first honour and the clan head's death. The
// speaker's plate and face come from the battle's dialogue window.
#include "tools/datakit/message_texts.h"

namespace datakit {
namespace {

constexpr uint16_t kBattle = 23;

const MessageText kTexts[] = {
    {kBattle, 40, "城里的守兵只剩下这么一点了……{g}"},
    {kBattle, 41, "快把城下的百姓召集起来，\n补充守城的兵力！{g}"},

    {kBattle, 201, "敌军主帅撤出了战场！\n我军获胜！{g}"},
    {kBattle, 202, "敌军主帅的部队溃败了！\n我军获胜！{g}"},
    {kBattle, 203, "我军主帅突破了敌阵！\n我军获胜！{g}"},
    {kBattle, 204, "我军主帅撤出了战场……\n我军战败了。{g}"},
    {kBattle, 205, "我军主帅的部队溃败了……\n我军战败了。{g}"},
    {kBattle, 206, "敌军主帅突破了我军的阵地……\n我军战败了。{g}"},
    {kBattle, 207, "双方相持不下，\n这一战未分胜负。{g}"},
    {kBattle, 210, "攻城的敌军主帅撤退了！\n我们守住了城池！{g}"},
    {kBattle, 211, "攻城的敌军主帅的部队溃败了！\n我们守住了城池！{g}"},
    {kBattle, 212, "守城的敌将弃城而逃！\n我军攻下了城池！{g}"},
    {kBattle, 213, "守城的敌军溃败了！\n我军攻下了城池！{g}"},
    {kBattle, 214, "守城的敌军投降了！\n我军攻下了城池！{g}"},
    {kBattle, 215, "我军攻进了本丸！\n城池陷落了！{g}"},
    {kBattle, 216, "我军主帅撤出了城池……\n城池落入了敌手。{g}"},
    {kBattle, 217, "守城的我军溃败了……\n城池落入了敌手。{g}"},
    {kBattle, 218, "我们向敌军开城投降了……\n城池落入了敌手。{g}"},
    {kBattle, 219, "敌军攻进了本丸……\n城池陷落了。{g}"},
    {kBattle, 220, "我军主帅撤退了……\n攻城失败了。{g}"},
    {kBattle, 221, "我军主帅的部队溃败了……\n攻城失败了。{g}"},
    {kBattle, 222, "久攻不下，军粮和士气都已耗尽，\n我军只得撤兵……{g}"},
    {kBattle, 223, "敌军久攻不下，终于撤兵了！\n我们守住了城池！{g}"},

    {kBattle, 230, "可恶……\n难道我的命运就到此为止了吗……{g}"},
    {kBattle, 231, "大势已去……\n主家的命运到此为止了。{g}"},
    {kBattle, 235, "我的野心……\n就到此为止了吗……{g}"},
    {kBattle, 236, "败了……\n一切都结束了……{g}"},
    {kBattle, 240, "{p:0}在{b:0}岁那年战败，\n一生的事业就此落幕。{g}"},

    {kBattle, 789, "此战末将的部队奋勇杀敌，\n总算没有辜负大人的期望。{g}"},
    {kBattle, 790, "{p:0}，这一战的首功是你的，\n干得好！{g}"},
    {kBattle, 791, "多谢大人夸奖！\n末将今后定当更加尽力。{g}"},
    {kBattle, 792, "{p:0}，首功非你莫属，\n我会向主公禀报的。{g}"},
    {kBattle, 793, "谢大人！\n末将愿为主家效犬马之劳。{g}"},
    {kBattle, 794, "大家都辛苦了。\n这一战没有特别出众的功劳。{g}"},
    {kBattle, 795, "此战辛苦了，\n各位都尽了力。{g}"},
    {kBattle, 800, "大名家的家主已经不在人世了，\n这场围城就此结束。{g}"},
    {kBattle, 801, "大名家的家主已经不在人世了，\n这场战斗就此结束。{g}"},
    {kBattle, 802, "敌军骑兵众多，不如在阵前\n设下马防栅，用洋枪迎击。{g}"},
    {kBattle, 803, "要花费300的军资金\n在阵前设下马防栅吗？"},
    {kBattle, 804, "不设马防栅，就这样迎战。{g}"},
    {kBattle, 805, "在阵前设下马防栅，\n用洋枪迎击敌军的骑兵！{g}"},
};

}  // namespace

std::span<const MessageText> BattleRulesMessageTexts() { return kTexts; }

}  // namespace datakit
