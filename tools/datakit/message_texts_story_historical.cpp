// Messages of the historical story (mode 0).
#include "tools/datakit/message_texts.h"

namespace datakit {
namespace {

const StoryLine kLines[] = {
    {900, "第一章　步兵苇之助\n{a:0}离开故乡，踏上了武士之路。{g}"},  // mode 0, stage 0: chapter 0/0 opens
    {901, "时光流逝，新的风云正在酝酿。{g}"},                         // mode 0, stage 0: chapter 0/0 turns
    {902, "{s:267}主公，各地传来了新的消息。{g}"},                    // mode 0, stage 0: news
    {903, "第二章　墨俣一夜城\n首次出阵的日子终于来临了。{g}"},       // mode 0, stage 1: chapter 1/0 opens
    {904, "时光流逝，新的风云正在酝酿。{g}"},                         // mode 0, stage 1: chapter 1/0 turns
    {905, "{s:267}主公，各地传来了新的消息。{g}"},                    // mode 0, stage 1: news
    {906, "第二章之二　密使\n深夜，一名密使悄悄来访。{g}"},           // mode 0, stage 2: chapter 1/1 opens
    {907, "{s:16}有一件机密的差事，你愿意接受吗？"},                  // mode 0, stage 2: yes/no question
    {908, "时光流逝，新的风云正在酝酿。{g}"},                         // mode 0, stage 2: chapter 1/1 turns
    {909, "{s:267}主公，各地传来了新的消息。{g}"},                    // mode 0, stage 2: news
    {910, "第三章　攻击美浓\n两家结为同盟，天下局势为之一变。{g}"},   // mode 0, stage 3: chapter 2/0 opens
    {911, "时光流逝，新的风云正在酝酿。{g}"},                         // mode 0, stage 3: chapter 2/0 turns
    {912, "{s:267}主公，各地传来了新的消息。{g}"},                    // mode 0, stage 3: news
    {913, "第四章　天下布武\n信赖的同伴竟然背叛了主家。{g}"},         // mode 0, stage 4: chapter 3/0 opens
    {914, "{s:16}你的努力，大家都看在眼里。{g}"},                     // mode 0, stage 4: dialogue line
    {915, "时光流逝，新的风云正在酝酿。{g}"},                         // mode 0, stage 4: chapter 3/0 turns
    {916, "{s:267}主公，各地传来了新的消息。{g}"},                    // mode 0, stage 4: news
    {917, "第五章　岐路\n主家的旗帜插遍了四方。{g}"},                 // mode 0, stage 5: chapter 4/0 opens
    {918, "时光流逝，新的风云正在酝酿。{g}"},                         // mode 0, stage 5: chapter 4/0 turns
    {919, "{s:267}主公，各地传来了新的消息。{g}"},                    // mode 0, stage 5: news
    {920, "第六章　打倒岩斋\n各地烽烟四起，局势动荡不安。{g}"},       // mode 0, stage 6: chapter 5/0 opens
    {921, "时光流逝，新的风云正在酝酿。{g}"},                         // mode 0, stage 6: chapter 5/0 turns
    {922, "{s:267}主公，各地传来了新的消息。{g}"},                    // mode 0, stage 6: news
    {923, "第六章之二　岩斋幻梦\n西国的大名开始蠢蠢欲动。{g}"},       // mode 0, stage 7: chapter 5/1 opens
    {924, "时光流逝，新的风云正在酝酿。{g}"},                         // mode 0, stage 7: chapter 5/1 turns
    {925, "{s:267}主公，各地传来了新的消息。{g}"},                    // mode 0, stage 7: news
    {926, "第六章之三　霸王辰雄\n海路上，商船与水军往来不绝。{g}"},   // mode 0, stage 8: chapter 5/2 opens
    {927, "时光流逝，新的风云正在酝酿。{g}"},                         // mode 0, stage 8: chapter 5/2 turns
    {928, "{s:267}主公，各地传来了新的消息。{g}"},                    // mode 0, stage 8: news
    {929, "第六章之四　岚丸谋反\n决战的时刻已经迫在眉睫。{g}"},       // mode 0, stage 9: chapter 5/3 opens
    {930, "时光流逝，新的风云正在酝酿。{g}"},                         // mode 0, stage 9: chapter 5/3 turns
    {931, "{s:267}主公，各地传来了新的消息。{g}"},                    // mode 0, stage 9: news
    {932, "第七章　成为天下人之路\n天下的命运，就在此一举。{g}"},     // mode 0, stage 10: chapter 6/0 opens
    {933, "统一天下\n隐居山林\n出家为僧\n远渡重洋\n"},                // mode 0, stage 10: CHOICE
    {934, "于是，{a:0}的故事迎来了终点。{g}"},                        // mode 0, stage 10: chapter 6/0 turns
    {935, "{s:267}主公，各地传来了新的消息。{g}"},                    // mode 0, stage 10: news
};

}  // namespace

std::span<const StoryLine> HistoricalStoryLines() { return kLines; }

}  // namespace datakit
