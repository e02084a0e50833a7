// The battle's yes/no questions in the generated message file: each asks
// for what its yes does, so that the player's answer takes the branch he
// means (at dusk a tired side's question asks whether to return to camp,
// whose no fights on).
#include <gtest/gtest.h>

#include <string>

#include "tools/datakit/message_file.h"

namespace {

constexpr uint16_t kBattleSection = 23;

std::string BattleText(uint16_t number) {
    for (std::span<const datakit::MessageText> table : datakit::MessageTables())
        for (const datakit::MessageText& t : table)
            if (t.section == kBattleSection && t.number == number) return t.text;
    return "";
}

TEST(BattleQuestions, EachAsksForWhatItsYesDoes) {
    struct Case {
        uint16_t number;
        const char* yes;  // words of what a yes does
        const char* not_ = nullptr;
    } cases[] = {
        // Dusk: attitudes 0-3 wish to fight on with a yes, 4 and 5 with a no.
        {600, "继续作战"},
        {601, "继续作战"},
        {602, "继续作战"},
        {603, "继续行动"},
        {604, "收兵回营", "继续"},
        {605, "收兵回营", "继续"},
        // The field's plans, orders and nights.
        {506, "普通攻击"},
        {507, "突破"},
        {508, "迎击"},
        {509, "撤退"},
        {829, "鼓舞"},
        {830, "辱骂"},
        {831, "待命"},
        {832, "后退"},
        {618, "休息"},
        {619, "警戒"},
        {620, "袭击"},
        {622, "谣言"},
        {626, "设宴"},
        {803, "马防栅"},
        // The formation, the sortie and the system menu.
        {3, "出阵"},
        {51, "出城迎战"},
        {53, "一同出城"},
        {54, "留在城中"},
        {30, "中止"},
        // The siege's first day and prompts, by the entry each confirms.
        {1013, "城外迎击"},
        {1014, "加强防守"},
        {1015, "守城"},
        {1016, "撤退"},
        {1032, "城外"},
        {1033, "攻击城池"},
        {1034, "撤退"},
        {1041, "攻打城池"},
        {1042, "包围"},
        {1043, "水攻"},
        {1542, "继续迎击"},
        {1543, "退入城中"},
        {1553, "交战"},
        {1554, "观察"},
        {1557, "登上"},
        {1566, "交战"},
        {1567, "正面攻城"},
        {1581, "正面攻城"},
        {1582, "包围"},
        {1587, "继续进行水攻"},
        {1623, "重新开始水攻"},
        // The own unit's turn.
        {1479, "不下命令"},
        {1481, "结束"},
        {1482, "军队的方针"},
        {1464, "休息"},
        {1477, "待命"},
    };
    for (const Case& c : cases) {
        const std::string text = BattleText(c.number);
        EXPECT_NE(text.find("吗？"), std::string::npos) << c.number << " asks: " << text;
        EXPECT_NE(text.find(c.yes), std::string::npos) << c.number << ": " << text;
        if (c.not_ != nullptr) {
            EXPECT_EQ(text.find(c.not_), std::string::npos) << c.number << ": " << text;
        }
    }
}

}  // namespace
