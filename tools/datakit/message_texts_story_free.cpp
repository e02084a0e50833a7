// Messages of the free story (mode 1).
#include "tools/datakit/message_texts.h"

namespace datakit {
namespace {

const StoryLine kLines[] = {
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

}  // namespace

std::span<const StoryLine> FreeStoryLines() { return kLines; }

}  // namespace datakit
