// Messages of the generated stories: each is shown in whatever place the
// event runs, so each is written into the section of every place.
#include <vector>

#include "tools/datakit/message_texts.h"

namespace datakit {
namespace {

struct StoryLine {
    uint16_t number;
    const char* text;
};

const StoryLine kLines[] = {
    {900, "第一章　步兵苇之助\n{a:0}离开故乡，踏上了武士之路。{g}"},    // mode 0, stage 0: chapter 0/0 opens
    {901, "时光流逝，新的风云正在酝酿。{g}"},                           // mode 0, stage 0: chapter 0/0 turns
    {902, "{s:267}主公，各地传来了新的消息。{g}"},                      // mode 0, stage 0: news
    {903, "第二章　墨俣一夜城\n首次出阵的日子终于来临了。{g}"},         // mode 0, stage 1: chapter 1/0 opens
    {904, "时光流逝，新的风云正在酝酿。{g}"},                           // mode 0, stage 1: chapter 1/0 turns
    {905, "{s:267}主公，各地传来了新的消息。{g}"},                      // mode 0, stage 1: news
    {906, "第二章之二　密使\n深夜，一名密使悄悄来访。{g}"},             // mode 0, stage 2: chapter 1/1 opens
    {907, "{s:16}有一件机密的差事，你愿意接受吗？"},                    // mode 0, stage 2: yes/no question
    {908, "时光流逝，新的风云正在酝酿。{g}"},                           // mode 0, stage 2: chapter 1/1 turns
    {909, "{s:267}主公，各地传来了新的消息。{g}"},                      // mode 0, stage 2: news
    {910, "第三章　攻击美浓\n两家结为同盟，天下局势为之一变。{g}"},     // mode 0, stage 3: chapter 2/0 opens
    {911, "时光流逝，新的风云正在酝酿。{g}"},                           // mode 0, stage 3: chapter 2/0 turns
    {912, "{s:267}主公，各地传来了新的消息。{g}"},                      // mode 0, stage 3: news
    {913, "第四章　天下布武\n信赖的同伴竟然背叛了主家。{g}"},           // mode 0, stage 4: chapter 3/0 opens
    {914, "{s:16}你的努力，大家都看在眼里。{g}"},                       // mode 0, stage 4: dialogue line
    {915, "时光流逝，新的风云正在酝酿。{g}"},                           // mode 0, stage 4: chapter 3/0 turns
    {916, "{s:267}主公，各地传来了新的消息。{g}"},                      // mode 0, stage 4: news
    {917, "第五章　岐路\n主家的旗帜插遍了四方。{g}"},                   // mode 0, stage 5: chapter 4/0 opens
    {918, "时光流逝，新的风云正在酝酿。{g}"},                           // mode 0, stage 5: chapter 4/0 turns
    {919, "{s:267}主公，各地传来了新的消息。{g}"},                      // mode 0, stage 5: news
    {920, "第六章　打倒岩斋\n各地烽烟四起，局势动荡不安。{g}"},         // mode 0, stage 6: chapter 5/0 opens
    {921, "时光流逝，新的风云正在酝酿。{g}"},                           // mode 0, stage 6: chapter 5/0 turns
    {922, "{s:267}主公，各地传来了新的消息。{g}"},                      // mode 0, stage 6: news
    {923, "第六章之二　岩斋幻梦\n西国的大名开始蠢蠢欲动。{g}"},         // mode 0, stage 7: chapter 5/1 opens
    {924, "时光流逝，新的风云正在酝酿。{g}"},                           // mode 0, stage 7: chapter 5/1 turns
    {925, "{s:267}主公，各地传来了新的消息。{g}"},                      // mode 0, stage 7: news
    {926, "第六章之三　霸王辰雄\n海路上，商船与水军往来不绝。{g}"},     // mode 0, stage 8: chapter 5/2 opens
    {927, "时光流逝，新的风云正在酝酿。{g}"},                           // mode 0, stage 8: chapter 5/2 turns
    {928, "{s:267}主公，各地传来了新的消息。{g}"},                      // mode 0, stage 8: news
    {929, "第六章之四　岚丸谋反\n决战的时刻已经迫在眉睫。{g}"},         // mode 0, stage 9: chapter 5/3 opens
    {930, "时光流逝，新的风云正在酝酿。{g}"},                           // mode 0, stage 9: chapter 5/3 turns
    {931, "{s:267}主公，各地传来了新的消息。{g}"},                      // mode 0, stage 9: news
    {932, "第七章　成为天下人之路\n天下的命运，就在此一举。{g}"},       // mode 0, stage 10: chapter 6/0 opens
    {933, "统一天下\n隐居山林\n出家为僧\n远渡重洋\n"},                  // mode 0, stage 10: CHOICE
    {934, "于是，{a:0}的故事迎来了终点。{g}"},                          // mode 0, stage 10: chapter 6/0 turns
    {935, "{s:267}主公，各地传来了新的消息。{g}"},                      // mode 0, stage 10: news
    {950, "第一章　相遇\n{a:0}只是一介浪人，身无长物。{g}"},            // mode 1, stage 0: chapter 0/0 opens
    {951, "时光流逝，新的风云正在酝酿。{g}"},                           // mode 1, stage 0: chapter 0/0 turns
    {952, "{s:267}主公，各地传来了新的消息。{g}"},                      // mode 1, stage 0: news
    {953, "第二章　霞谷家的人们\n{a:0}终于找到了愿意效忠的主公。{g}"},  // mode 1, stage 1: chapter 1/0 opens
    {954, "时光流逝，新的风云正在酝酿。{g}"},                           // mode 1, stage 1: chapter 1/0 turns
    {955, "{s:267}主公，各地传来了新的消息。{g}"},                      // mode 1, stage 1: news
    {956, "第三章　平定越前\n战场上的功绩传遍了城下町。{g}"},           // mode 1, stage 2: chapter 2/0 opens
    {957, "{s:3}有一件机密的差事，你愿意接受吗？"},                     // mode 1, stage 2: yes/no question
    {958, "时光流逝，新的风云正在酝酿。{g}"},                           // mode 1, stage 2: chapter 2/0 turns
    {959, "{s:267}主公，各地传来了新的消息。{g}"},                      // mode 1, stage 2: news
    {960, "第四章　本能寺\n{a:0}受命镇守一座城池。{g}"},                // mode 1, stage 3: chapter 3/0 opens
    {961, "时光流逝，新的风云正在酝酿。{g}"},                           // mode 1, stage 3: chapter 3/0 turns
    {962, "{s:267}主公，各地传来了新的消息。{g}"},                      // mode 1, stage 3: news
    {963, "第五章　凯旋～清洲会议\n{a:0}决心自立门户。{g}"},            // mode 1, stage 4: chapter 4/0 opens
    {964, "{s:3}你的努力，大家都看在眼里。{g}"},                        // mode 1, stage 4: dialogue line
    {965, "时光流逝，新的风云正在酝酿。{g}"},                           // mode 1, stage 4: chapter 4/0 turns
    {966, "{s:267}主公，各地传来了新的消息。{g}"},                      // mode 1, stage 4: news
    {967, "第五章之二　召集清洲会议\n新的家臣陆续前来投奔。{g}"},       // mode 1, stage 5: chapter 4/1 opens
    {968, "时光流逝，新的风云正在酝酿。{g}"},                           // mode 1, stage 5: chapter 4/1 turns
    {969, "{s:267}主公，各地传来了新的消息。{g}"},                      // mode 1, stage 5: news
    {970, "第六章　继承人·松弥\n群雄割据，各家互不相让。{g}"},          // mode 1, stage 6: chapter 5/0 opens
    {971, "时光流逝，新的风云正在酝酿。{g}"},                           // mode 1, stage 6: chapter 5/0 turns
    {972, "{s:267}主公，各地传来了新的消息。{g}"},                      // mode 1, stage 6: news
    {973, "第七章　天下\n天下的命运，就在此一举。{g}"},                 // mode 1, stage 10: chapter 6/0 opens
    {974, "统一天下\n隐居山林\n出家为僧\n远渡重洋\n"},                  // mode 1, stage 10: CHOICE
    {975, "于是，{a:0}的故事迎来了终点。{g}"},                          // mode 1, stage 10: chapter 6/0 turns
    {976, "{s:267}主公，各地传来了新的消息。{g}"},                      // mode 1, stage 10: news
    {977, "第六章之二　继承人·鹤寿丸\n敌军包围了城池。{g}"},            // mode 1, stage 7: chapter 5/1 opens
    {978, "时光流逝，新的风云正在酝酿。{g}"},                           // mode 1, stage 7: chapter 5/1 turns
    {979, "{s:267}主公，各地传来了新的消息。{g}"},                      // mode 1, stage 7: news
    {980, "第六章之三　和议\n两家终于坐上了谈判桌。{g}"},               // mode 1, stage 8: chapter 5/2 opens
    {981, "时光流逝，新的风云正在酝酿。{g}"},                           // mode 1, stage 8: chapter 5/2 turns
    {982, "{s:267}主公，各地传来了新的消息。{g}"},                      // mode 1, stage 8: news
    {983, "第六章之四　决断\n是战是和，必须做出决断。{g}"},             // mode 1, stage 9: chapter 5/3 opens
    {984, "时光流逝，新的风云正在酝酿。{g}"},                           // mode 1, stage 9: chapter 5/3 turns
    {985, "{s:267}主公，各地传来了新的消息。{g}"},                      // mode 1, stage 9: news
};

// Sections of the facilities (1-19), the castle (20), the town (21) and the map (22).
constexpr uint16_t kFirstPlaceSection = 1;
constexpr uint16_t kLastPlaceSection = 22;

}  // namespace

std::span<const MessageText> StoryMessageTexts() {
    static const std::vector<MessageText> texts = [] {
        std::vector<MessageText> out;
        for (uint16_t s = kFirstPlaceSection; s <= kLastPlaceSection; ++s)
            for (const StoryLine& l : kLines) out.push_back({s, l.number, l.text});
        return out;
    }();
    return texts;
}

}  // namespace datakit
