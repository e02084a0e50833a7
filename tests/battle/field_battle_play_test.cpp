// A field battle played by a scripted player, headless, on the generated
// world: commanding army 0 (his plan, his unit's order, a night's banquet),
// and serving under another commander (the war council, volunteering for
// the night); what the battle became is read through the accessors.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "battle/battle_settlement.h"
#include "battle/unit_orders.h"
#include "tests/battle/battle_fixture.h"
#include "tests/battle/battle_harness.h"
#include "world/player_state.h"

namespace {

namespace bh = battle_harness;

// The player as the tests script him: 普通攻击, 鱼鳞, 鼓舞部队 on his first
// turn, 休息 with a banquet every night, 志愿 when a night is planned
// without him, yes to every question. Each choice is told by its menu.
class ScriptedPlayer : public HeadlessPresenter {
public:
    int PopupMenu(int x, int y, uint32_t count, const char* const* labels, uint32_t framed, uint32_t lastIsCancel,
                  int fallback) override {
        const std::string first = labels[0];
        int answer = fallback;
        if (first == "普通攻击") answer = 0;
        if (first == "一字" && count > 1) answer = 1;  // 鱼鳞
        if (first == "鼓舞部队") answer = ordered_++ == 0 ? 0 : 5;
        if (first == "夜袭") answer = 3;
        if (first == "志愿") answer = 0;
        HeadlessPresenter::PopupMenu(x, y, count, labels, framed, lastIsCancel, answer);
        return answer;
    }
    int AskYesNo(int fallback) override { return HeadlessPresenter::AskYesNo(fallback == 0 ? 1 : fallback); }
    int BlinkTurn(uint32_t unit, int fallback) override {
        HeadlessPresenter::BlinkTurn(unit, fallback);
        return ordered_ == 0 ? 1 : 0;
    }
    void SetNumberSlot(uint32_t slot, int32_t value) override {
        HeadlessPresenter::SetNumberSlot(slot, value);
        number_ = value;
    }
    void NarrationSay(uint32_t message) override {
        HeadlessPresenter::NarrationSay(message);
        if (message == 628) {
            cost_ = uint32_t(number_);
            funds_ = BattleSideGetFunds(BattlePlayerSide());
        }
    }
    void AnimCampBanquet(BattleCell cell, uint32_t times) override {
        HeadlessPresenter::AnimCampBanquet(cell, times);
        ++banquets;
        paid += funds_ - BattleSideGetFunds(BattlePlayerSide()) == cost_ ? 1 : 0;
    }

    uint32_t banquets = 0, paid = 0;

private:
    uint32_t ordered_ = 0, cost_ = 0, funds_ = 0;
    int32_t number_ = 0;
};

class FieldBattlePlayTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        LoadWorld(0);
        BattleSetPresenter(&player_);
        const std::vector<uint32_t> clans = bh::ArmedClans();
        ASSERT_GE(clans.size(), 1u);
        enemy_ = clans[0];
    }

    // A free officer of the player's clan other than those listed.
    static uint32_t FreeOfficer(std::initializer_list<uint32_t> taken) {
        for (uint32_t o = 1; o < 230; ++o)
            if (OfficerGetClan(o) == OfficerGetClan(0) && !PersonIsInArmy(o) &&
                std::find(taken.begin(), taken.end(), o) == taken.end())
                return o;
        return 255;
    }

    // Army 0 of the player's clan under commander (the player or another),
    // the player its unit 0 or 1, a retainer beside, against an army of the
    // enemy clan.
    void Armies(uint32_t commander) {
        ArmySetOrderKind(0, ARMY_ORDER_WAIT);
        ArmySetClan(0, OfficerGetClan(0));
        ArmySetHomeHolding(0, OfficerGetResidence(0));
        ArmySetCommander(0, 0, commander);
        PersonSetInArmy(commander, 1);
        if (commander != 0) {
            ArmySetCommander(0, 1, 0);
            PersonSetInArmy(0, 1);
        }
        const uint32_t retainer = FreeOfficer({commander});
        if (retainer != 255) {
            ArmySetCommander(0, 2, retainer);
            PersonSetInArmy(retainer, 1);
        }
        ArmySetTroops(0, 3000);
        ArmySetMorale(0, 70);
        ArmySetTraining(0, 60);
        ArmySetRice(0, 5000);
        ArmySetFunds(0, 5000);
        bh::MoveToFieldKind(0, 0);
        ASSERT_TRUE(bh::Raise(1, enemy_, OfficerGetResidence(0)));
        bh::Clash(0, 1);
        ArmySetDayAction(0, 1);
    }

    ScriptedPlayer player_;
    uint32_t enemy_ = 0;
};

TEST_F(FieldBattlePlayTest, ThePlayerCommandsArmyZeroToTheEnd) {
    OfficerSetTacticsSkill(0, 1);
    Armies(0);
    uint32_t progress = 0;
    for (uint32_t s = 0; s < SKILL_COUNT; ++s) progress += PlayerStateGetSkillProgress(s);
    bh::Run(BATTLE_MODE_FIELD, 0, 1);
    ASSERT_EQ(BattlePlayerRole(0), 0u);
    // The first morning's plan: 普通攻击 and 鱼鳞 against the enemy's formation.
    EXPECT_EQ(player_.Count("menu 普通攻击 突破 迎击"), 1u + BattleGetDay() - (BattleGetDay() == 10));
    EXPECT_EQ(player_.Count("menu 一字 鱼鳞 鹤翼 -> 1"), player_.Count("menu 一字 鱼鳞 鹤翼"));
    bool scales = false;
    for (const std::string& l : player_.Transcript()) {
        std::istringstream words(l);
        std::string result, kind, balance, own;
        words >> result >> kind >> balance >> own;
        scales |= result == "result" && kind == "0" && own == "2";
    }
    EXPECT_TRUE(scales) << "the formation window shows 鱼鳞";
    // His unit encouraged on his first turn.
    EXPECT_EQ(player_.Count("turn 0"), player_.Count("turn "));
    EXPECT_EQ(player_.Count("menu 鼓舞部队 辱骂敌人 待命 后退 观察战况 遵照军队方针 -> 0"), 1u);
    EXPECT_GE(player_.Count("anim morale 0"), 1u);
    // Each night's banquet paid its cost out of the war funds.
    EXPECT_EQ(player_.paid, player_.banquets);
    if (BattleGetDay() > 0) {
        EXPECT_GE(player_.banquets, 1u);
    }
    // Decided by a fight, the marks of its winner and loser, the skills grown.
    const uint32_t result = BattleGetResult();
    EXPECT_TRUE((result >= 4 && result <= 9) || result == BATTLE_FIELD_TIMEOUT) << result;
    const uint32_t loser = BattleLoserSide();
    if (loser < 2) {
        EXPECT_EQ(ArmyGetEngagement(uint32_t(BattleGetSideArmy(loser))), 3u);
        EXPECT_EQ(ArmyGetEngagement(uint32_t(BattleGetSideArmy(1 - loser))), 1u);
    }
    uint32_t after = 0;
    for (uint32_t s = 0; s < SKILL_COUNT; ++s) after += PlayerStateGetSkillProgress(s);
    EXPECT_GT(after, progress);
    if (BattleWinnerSide() == 0) {
        EXPECT_GE(player_.Count("merit "), 1u);
    }
}

// Serving under another commander: the war council on the formation comes
// up and the player volunteers for a night's raid, rumour or guard; seeds
// until both are seen.
TEST_F(FieldBattlePlayTest, ThePlayerServesAndCounselsAndVolunteers) {
    OfficerSetTacticsSkill(0, 3);
    uint32_t commander = 1;
    while (commander < 230 && (OfficerGetClan(commander) != OfficerGetClan(0) || PersonIsInArmy(commander) ||
                               OfficerGetTacticsSkill(commander) >= 3))
        ++commander;
    ASSERT_LT(commander, 230u);
    uint32_t councils = 0, volunteers = 0;
    for (uint32_t seed = 1; seed < 40 && (councils == 0 || volunteers == 0); ++seed) {
        LoadWorld(0);
        OfficerSetTacticsSkill(0, 3);
        RandomSetSeedForTesting(seed);
        player_.ClearTranscript();
        Armies(commander);
        bh::Run(BATTLE_MODE_FIELD, 0, 1);
        ASSERT_EQ(BattlePlayerRole(0), 1u);
        councils += player_.Count("say 840");
        volunteers += player_.Count("menu 志愿 沉默 -> 0");
        EXPECT_EQ(player_.Count("say 670"), player_.Count("menu 志愿 沉默 -> 0"));
        EXPECT_TRUE(BattleIsDecided());
        ArmyDisband(0);
        ArmyDisband(1);
    }
    EXPECT_GE(councils, 1u);
    EXPECT_GE(volunteers, 1u);
}

}  // namespace
