// Messages of the smithy (section 12), the martial-arts hall (11), the
// mission church (14) and the foreign trading house (15).
//
// Most keeper lines come in sets by how he addresses the player: by rank
// tier (0-2) at a great master, by politeness (0-3) elsewhere. A set is
// written once; '@' stands for the address of each form.
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "tools/datakit/message_texts.h"

namespace datakit {
namespace {

// The section goes into every entry built below and, times 1000, into the key that finds repeated
// numbers, so each place needs a value of its own. Two places with one value would drop each
// other's messages wherever their numbers met.
constexpr uint16_t kHall = 11;
constexpr uint16_t kSmithy = 12;
constexpr uint16_t kChurch = 14;
constexpr uint16_t kTradingHouse = 15;

// Indexed by tier in AllTexts, whose loop has the 3 written out, so a change in the number of
// words needs a change there too. The tier is also the offset added to a, so the order of the
// words decides which message number carries which address.
const char* const kByTier[3] = {"你", "大人", "殿下"};
// Indexed by politeness, with the 4 written out in the loops that read it. The two tables are not
// interchangeable: 大人 is tier 1 but politeness 2, and 您 has no tier at all.
const char* const kByPoliteness[4] = {"你", "您", "大人", "殿下"};

// How one written text spreads over message numbers. ONE makes a single entry, TIER three, POLITE
// four and PAIR seven, less those whose number is already taken. AllTexts tests the forms one by
// one with no fallback, so a form added here yields no messages until a branch there handles it.
enum Form : uint8_t {
    ONE,     // message a
    TIER,    // a + tier
    // Counts from b, not a: {kSmithy, POLITE, 0, 12, 0} fills 12 to 15 with 你, 您, 大人 and 殿下, and
    // its a of 0 is not read.
    POLITE,  // b + politeness
    // {kSmithy, PAIR, 17, 35, 0} fills 17 to 19 with the three tier words and 35 to 38 with the
    // four politeness words. The two runs need not touch: here 20 to 34 belong to other rows.
    PAIR,    // a + tier at the great master, b + politeness elsewhere
    // {kSmithy, TRIPLE, 210, 213, 210} puts the tier words at 210 to 212 and 你 at 213. Its c
    // points back at 210, so the last three politeness words find their numbers taken and are
    // dropped: four messages come out, not seven.
    TRIPLE,  // a + tier at the great master; elsewhere b, then c, c + 1, c + 2
};

// One row of a table: a text and the runs of numbers it is spread over. Rows are filled by
// position, so reordering the fields would silently change the meaning of the numbers in the
// tables.
struct Group {
    uint16_t section;
    Form form;
    // First numbers of the runs, read only where the form uses them. An unused field is written 0,
    // yet 0 is also a real message number, as in the smith's first row, so only the form tells
    // whether a field counts.
    uint16_t a, b, c;
    // A text without '@', such as the smith's at 146, is repeated with the same words under each
    // number of its set.
    const char* text;
};

// The smith.
const Group kSmithyGroups[] = {
    {kSmithy, ONE, 0, 0, 0, "{s:800}哦，没见过的面孔啊。\n我就是这里的铁匠头领，\n国友的枪炮都出自我手。{g}"},
    {kSmithy, ONE, 2, 0, 0, "{s:800}原来是{p:0}家的{p:1}啊。{g}"},
    {kSmithy, TIER, 3, 0, 0, "{s:800}以后@要枪要炮，尽管来找我。{g}"},
    {kSmithy, TIER, 6, 0, 0, "{s:800}哦，又是@啊。今天要点什么？{g}"},
    {kSmithy, TIER, 9, 0, 0, "{s:800}这不是{p:0}家的@吗！快请进，快请进。{g}"},
    {kSmithy, POLITE, 0, 12, 0, "{s:800}欢迎来到铁匠铺。@想要点什么？{g}"},
    {kSmithy, ONE, 16, 0, 0, "{s:800}炉子正烧着，今天顾不上招呼客人。{g}"},
    {kSmithy, PAIR, 17, 35, 0, "{s:800}约好的日子到了，今天就练到这里。\n@辛苦了。{g}"},
    {kSmithy, TIER, 20, 0, 0, "{s:800}好！@已经学会了洋枪1。{g}"},
    {kSmithy, TIER, 23, 0, 0, "{s:800}了不起，@已经学会了洋枪2。{g}"},
    {kSmithy, TIER, 26, 0, 0, "{s:800}@的枪法已经到了洋枪3，我再也没有可教的了。{g}"},
    {kSmithy, PAIR, 29, 51, 0, "{s:800}外面来了敌军！@快去迎战吧！{g}"},
    {kSmithy, PAIR, 32, 55, 0, "{s:800}学费已经用完了，@今天就到此为止吧。{g}"},
    {kSmithy, POLITE, 0, 39, 0, "{s:800}恭喜@，洋枪的基础已经掌握了。{g}"},
    {kSmithy, POLITE, 0, 43, 0, "{s:800}@的枪法已经到了洋枪2。{g}"},
    {kSmithy, POLITE, 0, 47, 0, "{s:800}再往上的功夫，@得去{p:0}找铁匠头领学。{g}"},
    {kSmithy, POLITE, 0, 59, 0, "{s:800}这么小的地方，可造不出{p:0}来。@去大一点的城下町看看吧。{g}"},
    {kSmithy, PAIR, 63, 66, 0, "{s:800}{p:0}不能卖给{p:1}家的人。@请回吧。{g}"},
    {kSmithy, PAIR, 70, 73, 0, "{s:800}{p:0}每{p:1}{b:0}00文，一次最多能卖{b:1}{p:2}。{g}"},
    {kSmithy, ONE, 72, 0, 0, "{s:800}预算{b:0}00文，能买{b:1}{p:0}。{g}"},
    {kSmithy, ONE, 76, 0, 0, "{s:800}大人的预算是{b:0}00文，可以买{b:1}{p:0}。{g}"},
    {kSmithy, ONE, 80, 0, 0, "{s:800}预算{b:0}00文绰绰有余，这次最多卖你{b:1}{p:0}。{g}"},
    {kSmithy, ONE, 84, 0, 0, "{s:800}大人的预算{b:0}00文绰绰有余，这次最多能卖{b:1}{p:0}。{g}"},
    {kSmithy, ONE, 77, 0, 0, "{s:800}可是，这点预算连一{p:1}都买不起啊。{g}"},
    {kSmithy, ONE, 78, 0, 0, "{s:800}钱凑够了再来吧。{g}"},
    {kSmithy, ONE, 79, 0, 0, "{s:800}请大人筹足了钱再来。{g}"},
    {kSmithy, ONE, 81, 0, 0, "{s:800}没钱就别来捣乱。{g}"},
    {kSmithy, ONE, 82, 0, 0, "{s:800}等您备好了钱再来吧。{g}"},
    {kSmithy, ONE, 83, 0, 0, "{s:800}请大人备足了钱再来。{g}"},
    {kSmithy, PAIR, 85, 88, 0, "{s:800}@看这个价钱怎么样？"},
    {kSmithy, PAIR, 92, 95, 0, "{s:800}真拿@没办法。那就{b:1}{p:0}，一共{b:0}00文吧。"},
    {kSmithy, PAIR, 99, 102, 0, "{s:800}@也太会砍价了！不卖了，请回吧！{g}"},
    {kSmithy, PAIR, 106, 109, 0, "{s:800}不买吗？那@下次再来吧。{g}"},
    {kSmithy, PAIR, 120, 123, 0, "{s:800}成交！货马上给@送过去。{g}"},
    {kSmithy, ONE, 127, 0, 0, "{s:800}眼下不是学艺的时候吧。{g}"},
    {kSmithy, ONE, 128, 0, 0, "{s:800}想学洋枪吗？{g}"},
    {kSmithy, POLITE, 0, 129, 0, "{s:800}这么小的地方，连像样的枪都没有，@还是去别处学吧。{g}"},
    {kSmithy, PAIR, 133, 137, 0, "{s:800}@的枪法已经出神入化了。{g}"},
    {kSmithy, ONE, 136, 0, 0, "{s:800}我已经没有什么可教的了。{g}"},
    {kSmithy, ONE, 141, 0, 0, "{s:800}倒是我该向您请教了。{g}"},
    {kSmithy, POLITE, 0, 142, 0, "{s:800}再往上的功夫，\n只有{p:0}的铁匠头领才教得了@。{g}"},
    {kSmithy, PAIR, 146, 149, 0, "{s:800}学费每天{p:0}。{g}"},
    {kSmithy, PAIR, 153, 156, 0, "{s:800}@打算学多久？"},
    {kSmithy, PAIR, 160, 163, 0, "{s:800}@要学几天？"},
    {kSmithy, PAIR, 167, 170, 0, "{s:800}学{b:0}天，@看可以吗？"},
    {kSmithy, PAIR, 181, 184, 0, "{s:800}@要一直学到{p:0}为止吗？"},
    {kSmithy, PAIR, 188, 191, 0, "{s:800}好，那就开始吧。@可要跟上。{g}"},
    {kSmithy, PAIR, 195, 197, 0, "{s:800}可是，@带的钱好像不够啊。{g}"},
    {kSmithy, ONE, 202, 0, 0, "带的钱连一天的学费都不够。{g}"},
    {kSmithy, TRIPLE, 210, 213, 210, "{s:800}@今天有什么事？"},
    {kSmithy, PAIR, 214, 217, 0, "{s:800}这次的差事，@在这里已经办过了。{g}"},
    {kSmithy, PAIR, 221, 224, 0, "{s:800}要停下吗？那@下次再来吧。{g}"},
    {kSmithy, PAIR, 228, 232, 0, "{s:800}恕我直言，@的资质已经学不进去了。{g}"},
    {kSmithy, TRIPLE, 237, 240, 237, "{s:800}@学会了。不过再往上，恐怕就难了。{g}"},
    {kSmithy, ONE, 241, 0, 0, "{s:800}你对开发和算术都有些心得吧。{g}"},
    {kSmithy, ONE, 242, 0, 0, "{s:800}告诉你一个冶铁的窍门：\n开矿时火候要这样看……{g}"},
    {kSmithy, ONE, 243, 0, 0, "{s:800}大人对开发和算术颇有心得吧。{g}"},
    {kSmithy, ONE, 244, 0, 0, "{s:800}我把冶铁的窍门告诉大人：开矿时火候要这样看……{g}"},
    {kSmithy, ONE, 245, 0, 0, "学会了冶铁的诀窍！{g}"},
};

// The master of the martial-arts hall.
const Group kHallGroups[] = {
    {kHall, ONE, 0, 0, 0, "{s:800}我是这座武馆的主人。{g}"},
    {kHall, ONE, 2, 0, 0, "{s:800}看你的步子，也是练过武的人吧。{g}"},
    {kHall, TIER, 3, 0, 0, "{s:800}@随时可以来切磋。{g}"},
    {kHall, TIER, 6, 0, 0, "{s:800}又见面了，@。{g}"},
    {kHall, TIER, 9, 0, 0, "{s:800}{p:0}家的@来了！快请上座。{g}"},
    {kHall, POLITE, 0, 12, 0, "{s:800}这里是武馆。@有何贵干？{g}"},
    {kHall, PAIR, 16, 47, 0, "{s:800}日子到了，今天就练到这里。@辛苦了。{g}"},
    {kHall, PAIR, 19, 51, 0, "{s:800}@已经学会了武术1。{g}"},
    {kHall, ONE, 22, 0, 0, "{s:800}大人的身手，将来必成大器。{g}"},
    {kHall, ONE, 23, 0, 0, "{s:800}殿下亲自习武，实在是武馆的荣幸。{g}"},
    {kHall, ONE, 24, 0, 0, "{s:800}好！你已经学会了武术2。{g}"},
    {kHall, ONE, 25, 0, 0, "{s:800}再往上就是武术的奥义了。{g}"},
    {kHall, ONE, 26, 0, 0, "{s:800}好！大人已经学会了武术2。{g}"},
    {kHall, ONE, 27, 0, 0, "{s:800}再往上就是武术的奥义了，大人。{g}"},
    {kHall, ONE, 28, 0, 0, "{s:800}殿下已经学会了武术2。{g}"},
    {kHall, ONE, 29, 0, 0, "{s:800}再往上就是武术的奥义了，殿下。{g}"},
    {kHall, ONE, 30, 0, 0, "{s:800}你终于学会了武术3！{g}"},
    {kHall, ONE, 31, 0, 0, "{s:800}你的武艺，已经和我不相上下了。{g}"},
    {kHall, ONE, 32, 0, 0, "{s:800}大人终于学会了武术3！{g}"},
    {kHall, ONE, 33, 0, 0, "{s:800}大人的武艺，已经和我不相上下了。{g}"},
    {kHall, ONE, 34, 0, 0, "{s:800}殿下终于学会了武术3！{g}"},
    {kHall, ONE, 35, 0, 0, "{s:800}殿下的武艺，已经和我不相上下了。{g}"},
    {kHall, ONE, 36, 0, 0, "{s:800}这是本馆的秘传书，请收下。{g}"},
    {kHall, TIER, 37, 0, 0, "{s:800}@今后就是一派宗师了。{g}"},
    {kHall, ONE, 40, 0, 0, "武术的奥义已经融会贯通了。{g}"},
    {kHall, PAIR, 41, 63, 0, "{s:800}外面来了敌军！@快去迎战吧！{g}"},
    {kHall, PAIR, 44, 67, 0, "{s:800}学费已经用完了，@今天就到此为止吧。{g}"},
    {kHall, POLITE, 0, 55, 0, "{s:800}@的武术已经到了第二层。{g}"},
    {kHall, POLITE, 0, 56, 0, "{s:800}再往上的功夫，\n只有大名鼎鼎的剑圣才教得了。{g}"},
    {kHall, PAIR, 71, 74, 0, "{s:800}要鉴定武具吗？每件收十贯。{g}"},
    {kHall, ONE, 78, 0, 0, "身上没有需要鉴定的武具。{g}"},
    {kHall, PAIR, 79, 82, 0, "{s:800}@没有来历不明的武具嘛。{g}"},
    {kHall, ONE, 86, 0, 0, "得了来历不明的武具再来吧。{g}"},
    {kHall, PAIR, 87, 90, 0, "{s:800}@有了再来吧。{g}"},
    {kHall, ONE, 94, 0, 0, "钱不够付鉴定费。{g}"},
    {kHall, PAIR, 95, 98, 0, "{s:800}鉴定一件要十贯，@的钱不够啊。{g}"},
    {kHall, PAIR, 102, 105, 0, "{s:800}这是……{p:0}！天下的名品啊！@真是好福气。{g}"},
    {kHall, PAIR, 109, 112, 0, "{s:800}这是{p:0}，相当难得的好东西。@好好珍惜吧。{g}"},
    {kHall, PAIR, 116, 119, 0, "{s:800}这是{p:0}。@用着放心就是了。{g}"},
    {kHall, PAIR, 123, 126, 0, "{s:800}@还要鉴定别的吗？"},
    {kHall, PAIR, 130, 133, 0, "{s:800}那@有空再来吧。{g}"},
    {kHall, ONE, 137, 0, 0, "{s:800}眼下不是习武的时候吧。{g}"},
    {kHall, PAIR, 139, 143, 0, "{s:800}@的武艺已经登峰造极了。{g}"},
    {kHall, ONE, 142, 0, 0, "{s:800}我已经没有什么可教的了。{g}"},
    {kHall, ONE, 147, 0, 0, "{s:800}倒是我该向您请教了。{g}"},
    {kHall, POLITE, 0, 148, 0, "{s:800}再往上的功夫，我也教不了@了。{g}"},
    {kHall, PAIR, 152, 155, 0, "{s:800}学费每天{p:0}。{g}"},
    {kHall, PAIR, 159, 162, 0, "{s:800}@打算练多久？"},
    {kHall, PAIR, 166, 169, 0, "{s:800}@要练几天？"},
    {kHall, PAIR, 173, 176, 0, "{s:800}练{b:0}天，@看可以吗？"},
    {kHall, PAIR, 180, 183, 0, "{s:800}好，那就开始吧。@可别叫苦。{g}"},
    {kHall, PAIR, 187, 190, 0, "{s:800}@要一直练到学会为止吗？"},
    {kHall, PAIR, 194, 197, 0, "{s:800}可是，@带的钱好像不够啊。{g}"},
    {kHall, ONE, 201, 0, 0, "带的钱连一天的学费都不够。{g}"},
    {kHall, ONE, 209, 0, 0, "{s:800}今天武馆闭门，不见客。{g}"},
    {kHall, TIER, 210, 0, 0, "{s:800}@今天有什么事？"},
    {kHall, ONE, 213, 0, 0, "{s:800}你有什么事？"},
    {kHall, ONE, 214, 0, 0, "{s:800}殿下有何吩咐？"},
    {kHall, PAIR, 215, 219, 0, "{s:800}恕我直言，@的资质已经练不进去了。{g}"},
    {kHall, ONE, 218, 0, 0, "{s:800}还是在别的方面多下功夫吧。{g}"},
    {kHall, ONE, 223, 0, 0, "{s:800}还是请殿下在别的方面多下功夫吧。{g}"},
    {kHall, TRIPLE, 224, 227, 224, "{s:800}@学会了。不过再往上，恐怕就难了。{g}"},
    {kHall, PAIR, 228, 231, 0, "{s:800}要停下吗？那@下次再来吧。{g}"},
    {kHall, ONE, 235, 0, 0, "{s:800}你的武艺和口才都不错嘛。{g}"},
    {kHall, ONE, 236, 0, 0, "{s:800}我教你一招带兵的秘诀：\n士兵的心要这样抓……{g}"},
    {kHall, ONE, 237, 0, 0, "学会了带兵的诀窍！{g}"},
};

// The missionary (plain lines: he speaks to everyone alike).
const Group kChurchGroups[] = {
    {kChurch, ONE, 0, 0, 0, "{s:800}愿主保佑你。这里是教会。{g}"},
    {kChurch, ONE, 1, 0, 0, "{s:800}大名大人亲自光临，愿主保佑您。{g}"},
    {kChurch, ONE, 2, 0, 0, "{s:800}今天在做弥撒，请改日再来。{g}"},
    {kChurch, ONE, 3, 0, 0, "{s:800}约好的日子到了，今天就学到这里。{g}"},
    {kChurch, ONE, 4, 0, 0, "{s:800}你学会了。不过再往上，恐怕就难了。{g}"},
    {kChurch, ONE, 5, 0, 0, "{s:800}愿主指引你在别的方面有所成就。{g}"},
    {kChurch, ONE, 6, 0, 0, "{s:800}恭喜，你已经学会了开发1。{g}"},
    {kChurch, ONE, 7, 0, 0, "{s:800}恭喜，你已经学会了开发2。{g}"},
    {kChurch, ONE, 8, 0, 0, "{s:800}了不起！你已经学会了开发3。{g}"},
    {kChurch, ONE, 9, 0, 0, "{s:800}南蛮的学问，你已经全部掌握了。{g}"},
    {kChurch, ONE, 10, 0, 0, "{s:800}请把这些知识用在百姓身上。{g}"},
    {kChurch, ONE, 11, 0, 0, "{s:800}愿主保佑你的领地富足安宁。{g}"},
    {kChurch, ONE, 12, 0, 0, "{s:800}要停下吗？那下次再来吧。{g}"},
    {kChurch, ONE, 13, 0, 0, "{s:800}学费已经用完了，今天就到此为止吧。{g}"},
    {kChurch, ONE, 14, 0, 0, "{s:800}外面来了敌军！快去吧，愿主保佑你。{g}"},
    {kChurch, ONE, 15, 0, 0, "{s:800}有什么需要帮忙的吗？"},
    {kChurch, ONE, 16, 0, 0, "{s:800}关于你的任务，我可以给你一些建议。{g}"},
    {kChurch, ONE, 17, 0, 0, "{s:800}你现在没有需要建议的任务吧。{g}"},
    {kChurch, ONE, 18, 0, 0, "{s:800}建议要收五贯的谢礼，可以吗？"},
    {kChurch, ONE, 19, 0, 0, "{s:800}谢谢你的捐献。那么……{g}"},
    {kChurch, ONE, 20, 0, 0, "{s:800}是吗，那就算了。{g}"},
    {kChurch, ONE, 21, 0, 0, "{s:800}你的任务期限已经赶不上了。{g}"},
    {kChurch, ONE, 22, 0, 0, "{s:800}还是尽快回去向{p:0}大人禀报吧。{g}"},
    {kChurch, ONE, 23, 0, 0, "{s:800}愿主保佑你一路平安。{g}"},
    {kChurch, ONE, 24, 0, 0, "{s:800}你的任务期限快到了，没有工夫绕远路。{g}"},
    {kChurch, ONE, 25, 0, 0, "{s:800}现在就动身回去吧，愿主保佑你。{g}"},
    {kChurch, ONE, 26, 0, 0, "{s:800}我已经告诉过你了，快去见那个人吧。{g}"},
    {kChurch, ONE, 27, 0, 0, "{s:800}这里能告诉你的，我已经都说了。{g}"},
    {kChurch, ONE, 28, 0, 0, "{s:800}住在{p:1}的{p:0}是个没有主家的人才，去见见他吧。{g}"},
    {kChurch, ONE, 29, 0, 0, "{s:800}附近好像没有可以招揽的浪人。{g}"},
    {kChurch, ONE, 30, 0, 0, "{s:800}目标的情况已经完全摸清了，可以放心了。{g}"},
    {kChurch, ONE, 31, 0, 0, "{s:800}目标的情况大致清楚了，再查一查就更好了。{g}"},
    {kChurch, ONE, 32, 0, 0, "{s:800}目标的情况还只知道一点点。{g}"},
    {kChurch, ONE, 33, 0, 0, "{s:800}关于{p:0}，你还一无所知吧。{g}"},
    {kChurch, ONE, 34, 0, 0, "{s:800}先派忍者去打探城下的情况，{g}"},
    {kChurch, ONE, 35, 0, 0, "{s:800}再查明守军和粮草的多少。{g}"},
    {kChurch, ONE, 36, 0, 0, "{s:800}知己知彼，才能百战不殆。{g}"},
    {kChurch, ONE, 37, 0, 0, "{s:800}目标家的城已经全部处理过了。{g}"},
    {kChurch, ONE, 38, 0, 0, "{s:800}离这里最近的是{p:0}，先去那里吧。{g}"},
    {kChurch, ONE, 39, 0, 0, "{s:800}说到米价嘛……{g}"},
    {kChurch, ONE, 40, 0, 0, "{s:800}{p:0}和{p:1}的米最便宜，{p:2}和{p:3}的最贵。{g}"},
    {kChurch, ONE, 41, 0, 0, "{s:800}这点预算，哪里的马都买不了几匹。{g}"},
    {kChurch, ONE, 42, 0, 0, "{s:800}说到马价嘛……{g}"},
    {kChurch, ONE, 43, 0, 0, "{s:800}{p:0}和{p:1}的马最便宜。{g}"},
    {kChurch, ONE, 48, 0, 0, "{s:800}以这点预算，哪里的{p:0}都买不起啊。{g}"},
    {kChurch, ONE, 49, 0, 0, "{s:800}要买洋枪，{p:0}最便宜。{g}"},
    {kChurch, ONE, 54, 0, 0, "{s:800}要买大炮，{p:0}最便宜。{g}"},
    {kChurch, ONE, 55, 0, 0, "{s:800}愿主保佑你的任务顺利。{g}"},
    {kChurch, ONE, 56, 0, 0, "{s:800}眼下不是学习的时候吧。{g}"},
    {kChurch, ONE, 57, 0, 0, "{s:800}想学南蛮的开发之术吗？{g}"},
    {kChurch, ONE, 58, 0, 0, "{s:800}你的开发之术已经无人能及了。{g}"},
    {kChurch, ONE, 59, 0, 0, "{s:800}我已经没有什么可教的了。{g}"},
    {kChurch, ONE, 60, 0, 0, "{s:800}恕我直言，你的资质已经学不进去了。{g}"},
    {kChurch, ONE, 61, 0, 0, "{s:800}学费每天{p:0}。{g}"},
    {kChurch, ONE, 62, 0, 0, "{s:800}你打算学多久？"},
    {kChurch, ONE, 63, 0, 0, "{s:800}要学几天？"},
    {kChurch, ONE, 64, 0, 0, "{s:800}学{b:0}天，可以吗？"},
    {kChurch, ONE, 65, 0, 0, "{s:800}那么，我们开始吧。{g}"},
    {kChurch, ONE, 66, 0, 0, "{s:800}要一直学到学会为止吗？"},
    {kChurch, ONE, 67, 0, 0, "{s:800}可是，你带的钱好像不够啊。{g}"},
    {kChurch, ONE, 68, 0, 0, "带的钱不够。{g}"},
    {kChurch, ONE, 70, 0, 0, "{s:800}你对开发颇有心得啊。{g}"},
    {kChurch, ONE, 71, 0, 0, "{s:800}正好有位从南蛮来的客人，我给你介绍一下。{g}"},
    {kChurch, ONE, 72, 0, 0, "{s:239}在我的国家，田地是这样开垦的……{g}"},
    {kChurch, ONE, 73, 0, 0, "{s:239}希望对您有用。{g}"},
    {kChurch, ONE, 74, 0, 0, "学会了南蛮的开垦之术！{g}"},
    {kChurch, ONE, 75, 0, 0, "{s:239}在我的国家，\n城市的商业是这样繁荣起来的……{g}"},
    {kChurch, ONE, 76, 0, 0, "{s:239}希望对您有用。{g}"},
    {kChurch, ONE, 77, 0, 0, "学会了南蛮的经商之术！{g}"},
    {kChurch, ONE, 78, 0, 0, "{s:800}你的任务期限已经到了。{g}"},
    {kChurch, ONE, 79, 0, 0, "{s:800}你的任务就是好好履行职责，尽心做事就好。{g}"},
    {kChurch, ONE, 80, 0, 0, "{s:800}这件事我帮不上忙，谢礼还给你吧。{g}"},
    {kChurch, ONE, 81, 0, 0, "{s:800}你的任务已经有了结果，谢礼还给你吧。{g}"},
    {kChurch, ONE, 82, 0, 0, "{s:800}目标家的情况几乎一无所知。{g}"},
    {kChurch, ONE, 83, 0, 0, "{s:800}关于{p:0}家，你还一无所知吧。{g}"},
    {kChurch, ONE, 84, 0, 0, "{s:800}附近没有适合筑城的地方。{g}"},
    {kChurch, ONE, 85, 0, 0, "{s:800}{p:0}人多又繁华，去那里看看吧。{g}"},
    {kChurch, ONE, 86, 0, 0, "{s:800}{p:0}的兵力还不到我方的三分之一，可以放心去打。{g}"},
    {kChurch, ONE, 87, 0, 0, "{s:800}{p:0}的兵力比我方少，不过不可轻敌。{g}"},
    {kChurch, ONE, 88, 0, 0, "{s:800}{p:0}的兵力不比我方少，要小心啊。{g}"},
    {kChurch, ONE, 89, 0, 0, "{s:800}现在好像没有可以攻打的城。{g}"},
    {kChurch, ONE, 90, 0, 0, "{s:800}{p:0}的守军最少，先从那里下手吧。{g}"},
};

// The foreign merchant addresses the player by rank only.
const Group kTradingGroups[] = {
    {kTradingHouse, TIER, 0, 0, 0, "{s:800}欢迎光临！南蛮的珍品，这里应有尽有。@请随便看看。{g}"},
    {kTradingHouse, ONE, 3, 0, 0, "{s:800}今天船还没到港，没有货可卖。{g}"},
    {kTradingHouse, TIER, 4, 0, 0, "{s:800}@想要做什么生意？"},
    {kTradingHouse, TIER, 7, 0, 0, "{s:800}对不起，现在没有能卖给@的货。{g}"},
    {kTradingHouse, TIER, 10, 0, 0, "{s:800}@想要哪一件？{g}"},
    {kTradingHouse, TIER, 13, 0, 0, "{s:800}这可是世上独一无二的宝贝，要价{p:0}。{g}"},
    {kTradingHouse, TIER, 16, 0, 0, "{s:800}这个每件{p:0}。@要几件？{g}"},
    {kTradingHouse, ONE, 19, 0, 0, "{s:800}一共是{p:0}。{g}"},
    {kTradingHouse, TIER, 22, 0, 0, "{s:800}哎呀，@真会讲价。那就{p:0}吧。"},
    {kTradingHouse, TIER, 25, 0, 0, "{s:800}哎呀呀，那就{p:0}吧，@。"},
    {kTradingHouse, TIER, 28, 0, 0, "{s:800}这已经是亏本的价钱了，{p:0}！"},
    {kTradingHouse, ONE, 31, 0, 0, "钱不够。{g}"},
    {kTradingHouse, ONE, 32, 0, 0, "付了钱。{g}"},
    {kTradingHouse, TIER, 33, 0, 0, "{s:800}谢谢惠顾！@下次再来。{g}"},
    {kTradingHouse, TIER, 42, 0, 0, "{s:800}不要吗？那@下次再来看看吧。{g}"},
    {kTradingHouse, ONE, 45, 0, 0, "{s:800}你这样砍价，我可受不了！{g}"},
    {kTradingHouse, ONE, 46, 0, 0, "{s:800}今天的生意不做了，请回吧！{g}"},
    {kTradingHouse, ONE, 47, 0, 0, "{s:800}大人这样砍价，我可受不了！{g}"},
    {kTradingHouse, ONE, 48, 0, 0, "{s:800}今天的生意不做了，大人请回吧！{g}"},
    {kTradingHouse, ONE, 49, 0, 0, "{s:800}殿下这样砍价，小人可受不了！{g}"},
    {kTradingHouse, ONE, 50, 0, 0, "{s:800}今天的生意不做了，殿下请回吧！{g}"},
    {kTradingHouse, TIER, 51, 0, 0, "{s:800}鉴定南蛮的物品，每件十贯。{g}"},
    {kTradingHouse, ONE, 54, 0, 0, "身上没有来历不明的南蛮物品。{g}"},
    {kTradingHouse, TIER, 55, 0, 0, "{s:800}@什么都没有嘛。{g}"},
    {kTradingHouse, ONE, 58, 0, 0, "有了再来吧。{g}"},
    {kTradingHouse, TIER, 59, 0, 0, "{s:800}@下次再来吧。{g}"},
    {kTradingHouse, TIER, 62, 0, 0, "{s:800}鉴定要十贯，@的钱不够啊。{g}"},
    {kTradingHouse, TIER, 65, 0, 0, "{s:800}哦！这是{p:0}！世上罕有的珍品啊！{g}"},
    {kTradingHouse, TIER, 68, 0, 0, "{s:800}这是{p:0}，相当难得的好东西。{g}"},
    {kTradingHouse, TIER, 71, 0, 0, "{s:800}这是{p:0}。{g}"},
    {kTradingHouse, TIER, 74, 0, 0, "{s:800}需要鉴定的东西都看完了。{g}"},
    {kTradingHouse, TIER, 77, 0, 0, "{s:800}@还要鉴定别的吗？"},
    {kTradingHouse, TIER, 80, 0, 0, "{s:800}那@下次再来吧。{g}"},
    {kTradingHouse, TIER, 86, 0, 0, "{s:800}@要卖什么？{g}"},
    {kTradingHouse, TIER, 89, 0, 0, "{s:800}这个嘛，我出{p:0}。{g}"},
    {kTradingHouse, TIER, 92, 0, 0, "{s:800}每件{p:0}。@要卖几件？{g}"},
    {kTradingHouse, TIER, 95, 0, 0, "{s:800}一共{p:0}，@看怎么样？{g}"},
    {kTradingHouse, ONE, 98, 0, 0, "没有能卖的东西。{g}"},
    {kTradingHouse, ONE, 99, 0, 0, "有了再来吧。{g}"},
    {kTradingHouse, TIER, 100, 0, 0, "{s:800}真拿@没办法，{p:0}，再多就不行了！"},
    {kTradingHouse, ONE, 103, 0, 0, "收了钱。{g}"},
    {kTradingHouse, TIER, 104, 0, 0, "{s:800}@已经没有可卖的东西了。{g}"},
    {kTradingHouse, ONE, 107, 0, 0, "钱箱已经装满，再也放不下这笔钱了。{g}"},
};

// As pointers the tables lose their lengths, which is why AllTexts looks up each length in
// kGroupCounts at the same index.
const Group* const kAllGroups[] = {kSmithyGroups, kHallGroups, kChurchGroups, kTradingGroups};
// Must name the same tables in the same order as kAllGroups. A count taken from a longer table
// would send the loop past the end of a shorter one, and a count from a shorter table would leave
// rows out. The outer loop is bounded by kAllGroups, so a table added there needs its count here.
const size_t kGroupCounts[] = {std::size(kSmithyGroups), std::size(kHallGroups), std::size(kChurchGroups),
                               std::size(kTradingGroups)};

// Returns the text with each '@' replaced by the word; everything else, including the marks in
// braces and line breaks, passes through untouched. With the word 大人, "@请回吧。" becomes "大人请回吧。".
std::string Address(const char* text, const char* word) {
    std::string out;
    // Goes byte by byte, which relies on an encoding where the byte of '@' is never part of a
    // longer character. UTF-8 keeps that rule; GBK does not, since its second bytes start at 0x40,
    // the value of '@'.
    for (const char* p = text; *p; ++p) {
        if (*p == '@')
            out += word;
        else
            out += *p;
    }
    return out;
}

// Expands the four tables into one flat list, one entry for each message number. Entries come out
// in table order and are not sorted by number: the smith's 35 to 38 precede his 20. Each call
// would add another full set of strings to the static storage, so TradeMessageTexts keeps the
// result of a single call.
std::vector<MessageText> AllTexts() {
    // Owns the finished strings, as the entries are given only c_str() pointers. It is static so
    // that they outlive this call, and a deque because push_back there leaves the existing
    // elements in place. A growing vector would move its strings, and a short one kept inside the
    // string object would leave its pointer dangling.
    static std::deque<std::string> storage;
    std::vector<MessageText> all;
    // Keys of the numbers already given out, across all the tables.
    std::set<uint32_t> taken;
    // Adds one message unless its number is taken. The check comes before the string is built, so
    // a dropped message leaves nothing in storage.
    auto add = [&](uint16_t section, uint32_t number, const char* text, const char* word) {
        // The key is unique while numbers stay below 1000: section 12, number 210 gives 12210. A
        // number of 1000 or more would run into the next section's keys, as 11 with 1210 gives
        // 12210 too.
        if (!taken.insert(section * 1000u + number).second) return;  // sets that share a number: the first holds
        storage.push_back(Address(text, word));
        // The sums are made in 32 bits, and the braces allow no silent narrowing, hence the cast.
        // The pointer is taken from the string in its final place in storage, not from a
        // temporary.
        all.push_back({section, static_cast<uint16_t>(number), storage.back().c_str()});
    };
    // Row order matters only within a section, because the key keeps sections apart. Where two
    // rows of one section claim a number, the one higher in its table wins.
    for (size_t t = 0; t < std::size(kAllGroups); ++t) {
        for (size_t i = 0; i < kGroupCounts[t]; ++i) {
            const Group& g = kAllGroups[t][i];
            // Tier words go in before politeness words, and for TRIPLE this order shows in the
            // result. At the smith's 210 tier 0 puts 你; were the politeness words added first, c
            // would claim 210 with 您.
            const bool tiers = g.form == TIER || g.form == PAIR || g.form == TRIPLE;
            // No ONE row in the tables holds an '@', so the word passed here replaces nothing; it
            // only fills the parameter.
            if (g.form == ONE) add(g.section, g.a, g.text, kByPoliteness[0]);
            if (tiers)
                for (uint32_t v = 0; v < 3; ++v) add(g.section, g.a + v, g.text, kByTier[v]);
            // PAIR reaches this after its tier run, so it adds to the same text a second run that
            // starts at b and has four numbers.
            if (g.form == POLITE || g.form == PAIR)
                for (uint32_t p = 0; p < 4; ++p) add(g.section, g.b + p, g.text, kByPoliteness[p]);
            // Politeness 0 has a number of its own at b, while 1 to 3 follow on from c. That split
            // lets c share the numbers of the tier run, which a plain run of four from b could not
            // do.
            if (g.form == TRIPLE) {
                add(g.section, g.b, g.text, kByPoliteness[0]);
                // p starts at 1, so p - 1 cannot wrap below zero and the offsets are 0, 1 and 2.
                for (uint32_t p = 1; p < 4; ++p) add(g.section, g.c + p - 1, g.text, kByPoliteness[p]);
            }
        }
    }
    // Moving the list out does not disturb the texts, since the pointers lead into storage and not
    // into the list.
    return all;
}

}  // namespace

// The view stays valid after the call because it covers a static list that is const and so never
// reallocates.
std::span<const MessageText> TradeMessageTexts() {
    // Built on the first call only. The strings' storage is constructed while this list is being
    // built, so it is also destroyed after it, and the entries do not outlast their texts.
    static const std::vector<MessageText> all = AllTexts();
    return all;
}

}  // namespace datakit
