// Messages of a field battle's morning (battle section): the player's plan,
// the commanders' announcements, the comparison of the formations, the
// situation menu and the war council.
#include "tools/datakit/message_texts.h"

namespace datakit {
namespace {

// Holds the wording for planning a day in the field: choosing a policy, choosing and announcing a
// formation, judging it against the enemy's, and arguing over it in council. The rows are plain
// constant data, exposed as one span.
constexpr uint16_t kBattle = 23;

// Announcements come in pairs, with and without a formation: 520 names one through slots 0 and 1,
// 521 names none. Those slots must supply the whole name, while rows such as 515 add 阵 themselves.
// In 846 to 849 slot 1 is the proposed formation; 847 and 849 keep the one in slot 0. Menu prompts
// and yes/no questions omit {g}, the page wait, so they stay visible during the answer.
const MessageText kTexts[] = {
    {kBattle, 500, "敌军兵力远在我军之上，形势极为不利。\n今日采取什么方针呢？"},
    {kBattle, 501, "敌军兵力略胜我军一筹。\n今日采取什么方针呢？"},
    {kBattle, 502, "我军兵力略占上风。\n今日采取什么方针呢？"},
    {kBattle, 503, "我军兵力占压倒性的优势。\n今日采取什么方针呢？"},
    {kBattle, 506, "以普通攻击为今日的方针，可以吗？"},
    {kBattle, 507, "以突破敌阵为今日的方针，可以吗？"},
    {kBattle, 508, "以迎击敌军为今日的方针，可以吗？"},
    {kBattle, 509, "今日从战场撤退，可以吗？"},
    {kBattle, 512, "部队不满五支，无法布阵。{g}"},
    {kBattle, 513, "没有懂得战术的人，只能布一字阵了。{g}"},
    {kBattle, 514, "布什么阵形呢？"},
    {kBattle, 515, "布{p:0}阵，可以吗？"},
    {kBattle, 518, "全军听令！布下{p:0}{p:1}，向敌军发起攻击！{g}"},
    {kBattle, 519, "全军听令！向敌军发起攻击！{g}"},
    {kBattle, 520, "全军听令！布下{p:0}{p:1}，一举突破敌阵！{g}"},
    {kBattle, 521, "全军听令！一举突破敌阵！{g}"},
    {kBattle, 522, "全军听令！布下{p:0}{p:1}，迎击来犯之敌！{g}"},
    {kBattle, 523, "全军听令！严阵以待，迎击来犯之敌！{g}"},
    {kBattle, 524, "全军听令！布下{p:0}{p:1}，有序撤退！{g}"},
    {kBattle, 525, "全军听令！今日撤退！{g}"},
    {kBattle, 813, "敌我双方都没有布阵。{g}"},
    {kBattle, 814, "敌军布下了阵形，我军却没有布阵……{g}"},
    {kBattle, 815, "敌军没有布阵，我军占了先机！{g}"},
    {kBattle, 816, "敌军的{p:0}阵正克制我军，形势极为不利！{g}"},
    {kBattle, 817, "敌军的{p:0}阵对我军的{p:1}阵有利，要小心应战。{g}"},
    {kBattle, 818, "敌我双方布下了相同的阵形。{g}"},
    {kBattle, 819, "敌军的{p:0}阵与我军阵形不分上下。{g}"},
    {kBattle, 820, "我军阵形对敌军的{p:0}阵略为有利。{g}"},
    {kBattle, 821, "我军阵形正好克制敌军的{p:0}阵！{g}"},
    {kBattle, 824, "敌军在阵前立起了栅栏。\n先把栅栏攻破！{g}"},
    {kBattle, 835, "要看哪一种情报呢？"},
    {kBattle, 840, "今日的方针是{p:0}。{g}"},
    {kBattle, 841, "{p:0}，你对今日的阵形有什么想法？{g}"},
    {kBattle, 842, "今日的方针是{p:0}。\n向主将提议什么阵形呢？"},
    {kBattle, 843, "提议{p:1}的{p:2}阵，可以吗？"},
    {kBattle, 844, "属下以为，今日布{p:0}阵为好。{g}"},
    {kBattle, 845, "和我想的一样，就布{p:0}阵吧。{g}"},
    {kBattle, 846, "有道理。好，改布{p:1}阵！{g}"},
    {kBattle, 847, "不，今日还是布{p:0}阵。{g}"},
    {kBattle, 848, "嗯……也罢，就改布{p:1}阵吧。{g}"},
    {kBattle, 849, "{p:1}阵比不上{p:0}阵，不必改了。{g}"},
    {kBattle, 850, "今日要迎击敌军，用不着攻击型的阵形。{g}"},
    {kBattle, 851, "今日要突破敌阵，守备型的阵形不合适。{g}"},
};

}  // namespace

// The view points at static storage, so it stays valid for the whole run.
std::span<const MessageText> BattleMorningMessageTexts() { return kTexts; }

}  // namespace datakit
