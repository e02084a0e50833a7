/*
 * Checks the rules for teaching skills and the loops that pass the days of a stay in town.
 * LessonRules works on a small hand-built world with zeroed state, while StayLoops runs the loops
 * on a generated town with scripted input and dialog answers. A stay test first stores the days
 * left and a running work phase, plus skill and fee for a lesson, then calls the loop once. The
 * loop runs to its end inside that call, so answers must be queued beforehand, and the work phase
 * left behind tells why it ended.
 */
#include "town/lessons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "tests/town/town_fixture.h"
#include "tests/world/map_fixture.h"
#include "town/town_hub.h"
#include "world/game_state.h"
#include "world/player_state.h"

namespace {

constexpr uint32_t kTown = 4;
constexpr uint32_t kOwner = 2;
constexpr uint32_t kEnemy = 5;
constexpr uint32_t kArmy = 3;

class LessonRules : public WorldFixture {
protected:
    // The state bytes are zeroed before the world is built on them: clearing them later would wipe
    // the current town set in the last line. Zeroed player state also means that skill progress
    // starts at 0.
    void SetUp() override {
        WorldFixture::SetUp();
        std::memset(GameStateBytes().data(), 0, GameStateBytes().size());
        std::memset(PlayerStateBytes().data(), 0, PlayerStateBytes().size());
        MakeOfficer(0, kOwner);
        Land(0, 0, 30, 30, 1);
        PlaceHolding(kTown, 10, 10, HOLDING_CASTLE, kOwner);
        GameStateSetCurrentTown(kTown);
    }
    // Levels go to skills by position, starting at skill 0. Skills beyond the end of the list keep
    // their old level, so a caller that wants them at 0 has to clear them first.
    static void Skills(std::initializer_list<uint32_t> levels) {
        uint32_t s = 0;
        for (uint32_t level : levels) OfficerSetSkill(0, s++, level);
    }
};

// Each row gives the three abilities, the skill levels from skill 0 on, the skill asked for and
// the answer. In {6, 0, 0, {0, 1, 2}, 0, 1} the group already has a 2, but skill 0 is still at 0,
// so its first level can be taught.
TEST_F(LessonRules, CanTeachByAbilityAndGroup) {
    struct Case {
        uint32_t domestic, diplomacy, military;
        // The arrays behind these lists live as long as cases itself, because the lists are
        // initialized directly in its braces. That is why the loop can still walk them.
        std::initializer_list<uint32_t> skills;  // 0-11
        uint32_t skill, expected;
    } cases[] = {
        // Level 3: nothing left, whatever the ability.
        {9, 9, 9, {3}, 0, 0},
        {9, 9, 9, {2}, 0, 1},
        // 8: up to 3 while no skill of the group is at 3.
        {8, 0, 0, {2, 0, 0}, 0, 1},
        {8, 0, 0, {2, 3, 0}, 0, 0},
        {8, 0, 0, {1, 3, 0}, 0, 1},
        // 7: up to level 2.
        {7, 0, 0, {1}, 0, 1},
        {7, 0, 0, {2}, 0, 0},
        // 6: while the group is below 2, up to level 2; otherwise only the first level.
        {6, 0, 0, {1, 1, 2}, 0, 0},
        {6, 0, 0, {0, 1, 2}, 0, 1},
        {6, 0, 0, {1, 1, 1}, 0, 1},
        // 5: the first level only.
        {0, 5, 0, {0, 0, 0, 0}, 3, 1},
        {0, 5, 0, {0, 0, 0, 1}, 3, 0},
        // Below 5: a first level while the group is untouched.
        {0, 4, 0, {0, 0, 0, 0, 0, 0}, 5, 1},
        {0, 4, 0, {0, 0, 0, 0, 1, 0}, 5, 0},
        // Skill 1 and 3 belong to their own groups, not to the war rule.
        {9, 0, 0, {0, 2}, 1, 1},
        {0, 0, 9, {0, 2}, 1, 0},
        // Military: two war skills at a level count.
        {0, 0, 4, {0, 0, 0, 0, 0, 0, 1, 0}, 7, 1},
        {0, 0, 4, {0, 0, 0, 0, 0, 0, 1, 1}, 8, 0},
        {0, 0, 6, {0, 0, 0, 0, 0, 0, 2, 2}, 8, 1},
        {0, 0, 6, {0, 0, 0, 0, 0, 0, 2, 2, 1}, 8, 0},
    };
    for (const Case& c : cases) {
        // Without this reset, levels leak from one row to the next: the row {7, 0, 0, {1}} would
        // inherit skill 1 at level 3 from the row before it.
        for (uint32_t s = 0; s < SKILL_COUNT; ++s) OfficerSetSkill(0, s, 0);
        Skills(c.skills);
        OfficerSetDomestic(0, c.domestic);
        OfficerSetDiplomacy(0, c.diplomacy);
        OfficerSetMilitary(0, c.military);
        // The abilities are printed run together on failure, so 6, 0 and 0 read as 600.
        EXPECT_EQ(CanTeach(0, c.skill), c.expected)
            << "skill " << c.skill << " abilities " << c.domestic << c.diplomacy << c.military;
    }
}

// At military 6 with only one war skill at 2 the next level of that skill
// would be 3: the ability stops it at 2, as everywhere else.
TEST_F(LessonRules, CanTeachMilitarySixStopsAtTwo) {
    OfficerSetMilitary(0, 6);
    OfficerSetMartialArtsSkill(0, 2);
    // Only one war skill stands at 2 here, so the refusal comes from the limit on the level itself
    // and not from the count of war skills.
    EXPECT_EQ(CanTeach(0, SKILL_MARTIAL_ARTS), 0u);
    EXPECT_EQ(CanTeach(0, SKILL_HORSEMANSHIP), 1u);
    OfficerSetHorsemanshipSkill(0, 1);
    EXPECT_EQ(CanTeach(0, SKILL_HORSEMANSHIP), 1u);
    // Skill numbers run from 0 to 11, so 12 is past the end and gets a refusal.
    EXPECT_EQ(CanTeach(0, 12), 0u);
}

TEST_F(LessonRules, SmallGainsStopShortOfALevel) {
    PlayerStateSetSkillProgress(SKILL_ELOQUENCE, 90);
    // Both functions store what they return. The next line shows it: 95 + 5 would be 100 and is
    // cut to 97, while a start from the old 90 would give 95.
    EXPECT_EQ(AddSkillProgressCapped(SKILL_ELOQUENCE, 5), 95u);
    EXPECT_EQ(AddSkillProgress(SKILL_ELOQUENCE, 5), 97u);
    PlayerStateSetSkillProgress(SKILL_ELOQUENCE, 98);
    EXPECT_EQ(AddSkillProgress(SKILL_ELOQUENCE, 1), 98u);  // a lesson's progress is never taken back
    EXPECT_EQ(AddSkillProgressCapped(12, 5), 0u);
}

// The accepted pairs have 4 or 1 as first number and 3 as second. Each refused pair breaks one
// condition: 5 is too early, a draw of 2 is too low, and 0 days fail even with a draw of 4.
TEST(LessonFees, HostLearnsOnlyByChanceInTheLastDays) {
    EXPECT_TRUE(HostLearnsToday(4, 3));
    EXPECT_TRUE(HostLearnsToday(1, 3));
    EXPECT_FALSE(HostLearnsToday(5, 3));
    EXPECT_FALSE(HostLearnsToday(4, 2));
    EXPECT_FALSE(HostLearnsToday(0, 4));
}

TEST(LessonFees, FeeAndDailyGainByLevel) {
    EXPECT_EQ(LessonFee(0), 1u);
    EXPECT_EQ(LessonFee(1), 5u);
    EXPECT_EQ(LessonFee(2), 50u);
    // The draw of 0 to 2 is added to the lowest gain, so a day brings 7 to 9 points at level 0, 3
    // to 5 at level 1 and 1 to 3 at level 2.
    const uint32_t lowest[] = {7, 3, 1};
    for (uint32_t level = 0; level < 3; ++level)
        for (uint32_t draw = 0; draw < 3; ++draw) EXPECT_EQ(LessonDailyGain(level, draw), lowest[level] + draw);
    EXPECT_EQ(HostLessonSkill(12), SKILL_FORTIFICATION);
    EXPECT_EQ(HostLessonSkill(13), SKILL_ELOQUENCE);
    EXPECT_EQ(HostLessonSkill(14), SKILL_SCHEMING);
    EXPECT_EQ(HostLessonSkill(15), SKILL_TACTICS);
    // A number without a lesson gives SKILL_COUNT, which is one past the last skill and must not
    // be used as a skill index.
    EXPECT_EQ(HostLessonSkill(16), SKILL_COUNT);
}

TEST_F(LessonRules, HostileArmyNextToTheTown) {
    struct Case {
        uint32_t x, y, clan, relation;
        bool hostile;
    } cases[] = {
        {11, 11, kEnemy, 0, true},   // diagonal
        {9, 10, kEnemy, 0, true},    // beside
        {12, 10, kEnemy, 0, false},  // two cells off
        {11, 11, kEnemy, 1, false},  // allied
        {11, 11, kOwner, 0, false},  // the owner's own
    };
    for (const Case& c : cases) {
        // The same army slot is made anew for each row, so no second army can be found in its
        // place. Its phase is set to 3 afterwards because the search skips armies in other phases.
        MakeArmy(kArmy, c.clan, c.x, c.y, 500);
        ArmySetPhase(kArmy, 3);
        ClanSetRelation(kEnemy, kOwner, c.relation);
        EXPECT_EQ(ArmyThreatensTown(kArmy, kTown), c.hostile) << c.x << "," << c.y << " clan " << c.clan;
        EXPECT_EQ(FindHostileArmyAtTown(), c.hostile ? kArmy : 255u);
    }
    // A town without an owner has no friends.
    MakeArmy(kArmy, kEnemy, 11, 11, 500);
    HoldingSetOwnerClan(kTown, 255);
    EXPECT_TRUE(ArmyThreatensTown(kArmy, kTown));
    // An army not in phase 3 is not looked at.
    ArmySetPhase(kArmy, 0);
    // The army still stands diagonal to the town and nothing but its phase has changed, so the
    // phase alone hides it. 255 is the answer for no army.
    EXPECT_EQ(FindHostileArmyAtTown(), 255u);
}

// The stays themselves, on the generated world in its first town.
class StayLoops : public TownTest {
protected:
    void SetUp() override {
        TownTest::SetUp();
        // Armies the generated world already has in phase 3 could break a stay off, so they are
        // put back to phase 0. Slot 0, the player's own, is left alone.
        for (uint32_t a = 1; a < ARMY_COUNT; ++a)
            if (ArmyGetPhase(a) == 3) ArmySetPhase(a, 0);
        GameStateSetScene(SCENE_INN);
        GameStateSetPlace(SCENE_INN);
        // Month 3 lies far from the end of the year, where Date() would jump backwards, so
        // differences between two dates count the days passed.
        GameStateSetMonth(3);
        GameStateSetDay(10);
        for (uint32_t k = 0; k < SKILL_COUNT; ++k) OfficerSetSkill(0, k, 0);
        dialog_script::Start();
        // Lines said while the world was set up must not show up in what a test finds in the
        // transcript.
        ClearMessageTranscript();
    }
    // Counts 30 days to a month and leaves out the year: month 3, day 10 gives 100.
    static uint32_t Date() { return GameStateGetMonth() * 30 + GameStateGetDay(); }
    // A lesson in `skill` from level 0 (or the level the test set before).
    static void Lesson(uint32_t skill, uint32_t days) {
        PlayerStateSetLessonSkill(skill);
        // The fee is fixed here from the present level, so a test that wants another level sets it
        // before calling this. Level 1, for example, makes the fee 5.
        PlayerStateSetLessonFee(LessonFee(OfficerGetSkill(0, skill)));
        GameStateSetWorkDaysLeft(days);
        GameStateSetWorkPhase(WORK_PHASE_RUNNING);
    }
    // An enemy army one cell diagonal from the town.
    uint32_t EnemyAtTheGate() {
        constexpr uint32_t a = 20;
        const uint32_t owner = HoldingGetOwnerClan(town);
        // Looks upwards from clan 0 for the first clan that is not the owner and has relation 0
        // with it. For a town without a valid owner the relation is not read. The world must
        // contain such a clan, as the search has no other end.
        uint32_t enemy = 0;
        while (enemy == owner || (ClanIdValid(owner) && ClanGetRelation(enemy, owner) != 0)) ++enemy;
        ArmySetOrderKind(a, ARMY_ORDER_ATTACK_HOLDING);
        ArmySetClan(a, enemy);
        ArmySetTroops(a, 800);
        ArmySetX(a, HoldingGetMapX(town) + 1);
        ArmySetY(a, HoldingGetMapY(town) + 1);
        ArmySetPhase(a, 3);
        return a;
    }
};

TEST_F(StayLoops, WorkDaysOffRunNoDayInEitherLoop) {
    const uint32_t date = Date();
    PlayerStateSetMoney(100);
    GameStateSetWorkDaysLeft(255);
    GameStateSetWorkPhase(WORK_PHASE_RUNNING);
    EXPECT_EQ(WaitDaysLoop(), 0u);
    EXPECT_EQ(GameStateGetWorkPhase(), uint32_t(WORK_PHASE_ENDED));
    // The first loop left the phase at ended, so the lesson has to set it running again. A day
    // count of 255 must then cost neither date, money nor progress.
    Lesson(SKILL_ARITHMETIC, 255);
    EXPECT_EQ(TrainingLoop(), 0u);
    EXPECT_EQ(GameStateGetWorkPhase(), uint32_t(WORK_PHASE_ENDED));
    EXPECT_EQ(Date(), date);
    EXPECT_EQ(PlayerStateGetMoney(), 100u);
    EXPECT_EQ(PlayerStateGetSkillProgress(SKILL_ARITHMETIC), 0u);
}

TEST_F(StayLoops, WaitingPassesTheDays) {
    const uint32_t date = Date();
    GameStateSetWorkDaysLeft(3);
    GameStateSetWorkPhase(WORK_PHASE_RUNNING);
    // 0 means that the stay ended without a battle; a stay broken off by a hostile army returns 1.
    EXPECT_EQ(WaitDaysLoop(), 0u);
    EXPECT_EQ(GameStateGetWorkPhase(), uint32_t(WORK_PHASE_ENDED));
    EXPECT_EQ(Date(), date + 3);
}

TEST_F(StayLoops, UntilLearntAtLevelZero) {
    const uint32_t date = Date();
    PlayerStateSetMoney(100);
    // 250 days are far more than a level needs, so the loop has to stop by itself once the level
    // is learnt.
    Lesson(SKILL_ARITHMETIC, 250);
    EXPECT_EQ(TrainingLoop(), 0u);
    EXPECT_EQ(GameStateGetWorkPhase(), uint32_t(WORK_PHASE_LEVEL_LEARNT));
    EXPECT_EQ(OfficerGetSkill(0, SKILL_ARITHMETIC), 1u);
    // Progress starts again from 0 after a new level; points beyond the level are not carried
    // over.
    EXPECT_EQ(PlayerStateGetSkillProgress(SKILL_ARITHMETIC), 0u);
    const uint32_t days = Date() - date;
    // At 7 to 9 points a day, 15 days bring at least 105 and 11 days at most 99. For a level of
    // 100 points the bounds therefore hold for every draw, with a little room for small gains.
    EXPECT_GE(days, 11u);
    EXPECT_LE(days, 15u);
    EXPECT_EQ(PlayerStateGetMoney(), 100 - days);  // the last day's fee included
    EXPECT_EQ(GameStateGetWorkDaysLeft(), 0u);
}

TEST_F(StayLoops, SmallGainsCompleteAfterTheFirstDay) {
    OfficerSetSkill(0, SKILL_ELOQUENCE, 1);
    PlayerStateSetMoney(100);
    PlayerStateSetSkillProgress(SKILL_ELOQUENCE, 97);
    // At level 1 the day brings at least 3 points, so 97 reaches 100 whatever the draw. The single
    // day is used up at the same moment, and the phase must still say learnt rather than ended.
    // The fee of 5 leaves 95.
    Lesson(SKILL_ELOQUENCE, 1);
    EXPECT_EQ(TrainingLoop(), 0u);
    EXPECT_EQ(GameStateGetWorkPhase(), uint32_t(WORK_PHASE_LEVEL_LEARNT));
    EXPECT_EQ(OfficerGetSkill(0, SKILL_ELOQUENCE), 2u);
    EXPECT_EQ(PlayerStateGetMoney(), 95u);
}

TEST_F(StayLoops, MoneyForThreeDaysEndsOnTheFourth) {
    const uint32_t date = Date();
    PlayerStateSetMoney(3);
    Lesson(SKILL_MARTIAL_ARTS, 250);
    EXPECT_EQ(TrainingLoop(), 0u);
    EXPECT_EQ(GameStateGetWorkPhase(), uint32_t(WORK_PHASE_NO_MONEY));
    EXPECT_EQ(GameStateGetWorkDaysLeft(), 0u);
    EXPECT_EQ(PlayerStateGetMoney(), 0u);
    // The fee at level 0 is 1, so 3 coins pay three days. The fourth finds no money and ends the
    // stay before the date moves.
    EXPECT_EQ(Date(), date + 3);
    EXPECT_EQ(OfficerGetSkill(0, SKILL_MARTIAL_ARTS), 0u);
}

TEST_F(StayLoops, AKeyAsksAtTheInnAndYesStops) {
    Script("key 32\n");
    dialog_script::AnswerYes();
    GameStateSetWorkDaysLeft(20);
    GameStateSetWorkPhase(WORK_PHASE_RUNNING);
    EXPECT_EQ(WaitDaysLoop(), 0u);
    EXPECT_EQ(GameStateGetWorkPhase(), uint32_t(WORK_PHASE_STOPPED));
    EXPECT_EQ(GameStateGetWorkDaysLeft(), 0u);
    const auto said = Said();
    // Said() gives pairs of section and message number; 26 and 38 are the question whether to
    // break off the stay.
    EXPECT_NE(std::find(said.begin(), said.end(), std::make_pair(26u, 38u)), said.end());
}

TEST_F(StayLoops, AClickAlreadyReleasedAsksNothingAHeldButtonAsks) {
    struct Case {
        const char* what;
        std::string script;
        bool asked;
    } cases[] = {
        {"a click, one more than the pages wanted", "wait 30\nclick 300 300\n", false},
        {"the left button held", "wait 30\npress 300 300\nwait 400\nrelease\n", true},
    };
    // Both rows act at the same spot after the same wait and differ in how long the button stays
    // down. The held one is still down when the loop looks for input.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearMessageTranscript();
        Script(c.script);
        dialog_script::AnswerYes();
        const uint32_t date = Date();
        GameStateSetWorkDaysLeft(20);
        GameStateSetWorkPhase(WORK_PHASE_RUNNING);
        EXPECT_EQ(WaitDaysLoop(), 0u);
        EXPECT_EQ(GameStateGetWorkPhase(), uint32_t(c.asked ? WORK_PHASE_STOPPED : WORK_PHASE_ENDED));
        if (!c.asked) {
            // The full 20 days pass only if nobody asked. In the other row the day of the question
            // depends on timing, so the date is not checked.
            EXPECT_EQ(Date(), date + 20);
        }
        const auto said = Said();
        EXPECT_EQ(std::find(said.begin(), said.end(), std::make_pair(26u, 38u)) != said.end(), c.asked);
        // The row without a question leaves its yes unused, so the dialog script is started afresh
        // before the next row.
        dialog_script::Start();
    }
}

TEST_F(StayLoops, AHostileArmyBreaksTheStayOffIntoASiege) {
    const uint32_t army = EnemyAtTheGate();
    const uint32_t date = Date();
    GameStateSetWorkDaysLeft(5);
    GameStateSetWorkPhase(WORK_PHASE_RUNNING);
    EXPECT_EQ(WaitDaysLoop(), 1u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_BATTLE));
    EXPECT_EQ(GameStateGetWorkPhase(), uint32_t(WORK_PHASE_HOSTILE_ARMY));
    EXPECT_EQ(PendingArmySlot, army);
    EXPECT_EQ(GameStateGetPlace(), uint32_t(SCENE_TOWN));
    // The army is noticed before the first day passes, so the date stands still although five days
    // were ordered.
    EXPECT_EQ(Date(), date);
    const auto said = Said();
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), std::make_pair(26u, 30u));
    EXPECT_EQ(MessageTranscript().back().textSlots[1], ClanGetName(ArmyGetClan(army)));
}

TEST_F(StayLoops, SiegeStartSetsBothArmies) {
    const uint32_t army = EnemyAtTheGate();
    StartTownSiege(army);
    EXPECT_TRUE(HoldingIsInBattle(town));
    // With the chasing flag set, checked below, the target field holds an army slot instead of a
    // holding, which is why it equals the attacker's number.
    EXPECT_EQ(ArmyGetTargetHolding(0), army);
    EXPECT_EQ(ArmyGetState(0) & ARMY_STATE_PHASE, 2u);  // the player on foot has no troops to read it by
    EXPECT_TRUE(ArmyIsChasingArmy(0));
    EXPECT_EQ(ArmyGetPhase(army), 2u);
    EXPECT_FALSE(ArmyIsChasingArmy(army));
    EXPECT_EQ(GameStateGetWorkDaysLeft(), 90u);
}

// The offer fed a place's lines: each refusal says its line, a lesson runs
// to its closing line and leaves no lesson behind.
TEST_F(StayLoops, TheLessonOfferByItsLines) {
    // The numbers are all different, so the transcript shows exactly which field each line came
    // from.
    const LessonLines lines{1, 2, 3, 4, 5, {6, 7, 8, 9, 10, "多少天？", 1}, 11, 12, 13, 14, 15};
    auto numbers = [] {
        std::vector<uint32_t> out;
        for (const MessageTranscriptEntry& e : MessageTranscript()) out.push_back(e.number);
        return out;
    };
    GameStateSetLongStayBlocked(1);
    EXPECT_EQ(OfferLesson(SKILL_ETIQUETTE, lines), 0u);
    GameStateSetLongStayBlocked(0);
    OfficerSetSkill(0, SKILL_ETIQUETTE, 3);
    EXPECT_EQ(OfferLesson(SKILL_ETIQUETTE, lines), 0u);
    OfficerSetSkill(0, SKILL_ETIQUETTE, 1);
    // Diplomacy 5 teaches the first level only, and the skill is already at 1, so this is the
    // refusal for ability. The 7 set below allows level 2.
    OfficerSetDiplomacy(0, 5);
    EXPECT_EQ(OfferLesson(SKILL_ETIQUETTE, lines), 0u);
    OfficerSetDiplomacy(0, 7);
    // One coin short of the level 1 fee of 5. This call says two lines, the offer 4 and then the
    // refusal 5, so four calls make five numbers.
    PlayerStateSetMoney(4);
    EXPECT_EQ(OfferLesson(SKILL_ETIQUETTE, lines), 0u);
    EXPECT_EQ(numbers(), (std::vector<uint32_t>{1, 2, 3, 4, 5}));
    // The fee is shown a hundredfold: 5 in the rules reads as 500 in the text.
    EXPECT_EQ(MessageTranscript().back().textSlots[0], "500文");

    ClearMessageTranscript();
    PlayerStateSetMoney(100);
    dialog_script::AnswerRow(0);  // 指定天数
    dialog_script::AnswerNumber(2);
    dialog_script::AnswerYes();
    // The return value keeps the reason for the end, while the work phase in the game state is
    // already cleared, as checked below.
    EXPECT_EQ(OfferLesson(SKILL_ETIQUETTE, lines), uint32_t(WORK_PHASE_ENDED));
    EXPECT_EQ(numbers(), (std::vector<uint32_t>{4, 6, 7, 8, 10, 11}));
    EXPECT_EQ(dialog_script::Questions()[1].maximum, 20);  // money / fee
    // Two days at a fee of 5 cost 10.
    EXPECT_EQ(PlayerStateGetMoney(), 90u);
    EXPECT_EQ(GameStateGetWorkPhase(), uint32_t(WORK_PHASE_NONE));
    EXPECT_EQ(PlayerStateGetLessonSkill(), 255u);
}

}  // namespace
