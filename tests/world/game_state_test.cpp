/*
 * Checks the range rules and the byte layout of the game state through its setters and getters.
 * The tests share one global state block and some read fields they have not set, so they rely on
 * starting from a cleared block. A bad value may be wrapped, clamped, ignored or redirected
 * depending on the field, and the cases record which applies. The layout test looks at the raw
 * block behind the setters, so moving a field fails there even when setter and getter still agree.
 */
#include <gtest/gtest.h>

#include "tests/world/record_fixture.h"
#include "world/game_state.h"
#include "world/person.h"

namespace {

using GameStateTest = CleanWorldTest;

TEST_F(GameStateTest, DateAdvanceWrapsWithoutCarrying) {
    // Months run from 0 to 11. Adding past 11 gives 0 and leaves the year to the caller, and a set
    // value is taken modulo 12, so 25 becomes 1.
    GameStateSetMonth(11);
    GameStateSetYearIndex(5);
    EXPECT_EQ(GameStateAddMonth(), 0u);
    EXPECT_EQ(GameStateGetYearIndex(), 5u);
    GameStateSetMonth(25);
    EXPECT_EQ(GameStateGetMonth(), 1u);

    GameStateSetDay(29);
    EXPECT_EQ(GameStateAddDay(), 0u);
    // Unlike the month, a day that is too large is clamped: 40 becomes 29, not 10.
    GameStateSetDay(40);
    EXPECT_EQ(GameStateGetDay(), 29u);

    GameStateSetYearIndex(38);
    // The year index stops at 38. The calendar year is 1560 plus the index, so 1560 + 38 = 1598.
    EXPECT_EQ(GameStateAddYear(), 38u);
    EXPECT_EQ(GameStateGetYear(), 1598u);
}

TEST_F(GameStateTest, DutyDayFallsOnDayFiveOfTheNextQuarter) {
    struct Case {
        uint32_t month, day, quarterDay, nextQuarter;
    };
    // Month and day count from 0 and a month has 30 days. From {1, 0} the target is month 3, day
    // index 5: 2 × 30 + 5 = 65. {0, 4} is one day before its own quarter's duty day, which gives
    // 1, while the next-quarter setter skips that day and gives 91. On the day itself, {3, 5}, the
    // count is a full 90 and not 0. {9, 29} runs across the year end: 1 + 2 × 30 + 5 = 66.
    const Case cases[] = {
        {1, 0, 65, 65}, {0, 10, 85, 85}, {0, 4, 1, 91},   {0, 0, 5, 95},
        {3, 5, 90, 90}, {9, 29, 66, 66}, {11, 3, 32, 32}, {11, 29, 6, 6},
    };
    for (const Case& c : cases) {
        GameStateSetMonth(c.month);
        GameStateSetDay(c.day);
        EXPECT_EQ(GameStateSetDutyToQuarterDay(), c.quarterDay) << c.month << "/" << c.day;
        EXPECT_EQ(GameStateGetDutyCountdown(), c.quarterDay);
        EXPECT_EQ(GameStateSetDutyToNextQuarter(), c.nextQuarter) << c.month << "/" << c.day;
        EXPECT_EQ(GameStateGetDutyCountdown(), c.nextQuarter);
    }
}

TEST_F(GameStateTest, CountdownsKeepTheirOffValue) {
    // 255 means off and survives both adding and subtracting, while a running count tops out at
    // 250.
    GameStateSetDutyCountdown(255);
    EXPECT_EQ(GameStateAddDutyCountdown(90), 255u);
    EXPECT_EQ(GameStateSubDutyCountdown(), 255u);
    GameStateSetDutyCountdown(200);
    EXPECT_EQ(GameStateAddDutyCountdown(90), 250u);
    GameStateSetDutyCountdown(251);  // neither a count nor off: ignored
    EXPECT_EQ(GameStateGetDutyCountdown(), 250u);
    GameStateSetDutyCountdown(3);
    EXPECT_EQ(GameStateIsDutySoon(), 1u);
    // Zero does not count as soon, and subtracting holds at 0 instead of wrapping to 255, which
    // would read as off.
    GameStateSetDutyCountdown(0);
    EXPECT_EQ(GameStateIsDutySoon(), 0u);
    EXPECT_EQ(GameStateSubDutyCountdown(), 0u);

    GameStateSetWorkDaysLeft(255);
    EXPECT_EQ(GameStateSubWorkDaysLeft(), 255u);
    GameStateSetWorkDaysLeft(1);
    EXPECT_EQ(GameStateSubWorkDaysLeft(), 0u);
    EXPECT_EQ(GameStateSubWorkDaysLeft(), 0u);

    GameStateSetEventDays(255);
    EXPECT_EQ(GameStateGetEventDays(), 255u);
    // Event days differ from the duty countdown: 255 can be stored, but adding to it gives 250,
    // and 251 is clamped instead of ignored.
    EXPECT_EQ(GameStateAddEventDays(1), 250u);
    GameStateSetEventDays(251);
    EXPECT_EQ(GameStateGetEventDays(), 250u);
}

TEST_F(GameStateTest, EventChunkByModeChapterAndSubChapter) {
    struct Case {
        uint32_t mode, chapter, sub, chunk;
    };
    // The same chapter and sub-chapter give another chunk in the other mode: {6, 1} is 10 in mode
    // 0 and 7 in mode 1.
    const Case cases[] = {
        {0, 6, 1, 10}, {0, 6, 0, 9}, {0, 5, 3, 8}, {0, 0, 0, 0}, {1, 5, 1, 7}, {1, 5, 0, 6}, {1, 6, 1, 7}, {1, 2, 3, 5},
    };
    for (const Case& c : cases) {
        GameStateSetMode(c.mode);
        GameStateSetChapter(c.chapter);
        GameStateSetSubChapter(c.sub);
        EXPECT_EQ(GameStateGetEventChunk(), c.chunk)
            << "mode " << c.mode << " chapter " << c.chapter << " sub " << c.sub;
    }
}

TEST_F(GameStateTest, SetSceneReturnsThePreviousScene) {
    EXPECT_EQ(GameStateSetScene(SCENE_TITLE), 0u);
    EXPECT_EQ(GameStateSetScene(SCENE_TOWN), uint32_t{SCENE_TITLE});
    // Setting the current scene again returns that same scene, so a caller can compare the two to
    // detect a change.
    EXPECT_EQ(GameStateSetScene(SCENE_TOWN), uint32_t{SCENE_TOWN});
    EXPECT_EQ(GameStateGetScene(), uint32_t{SCENE_TOWN});
}

TEST_F(GameStateTest, EventStates) {
    GameStateSetEventState(7, 255);
    // The adder returns the sum before clamping, so 256 tells the caller that the entry was
    // already full; the stored value stays 255.
    EXPECT_EQ(GameStateAddEventState(7), 256u);
    EXPECT_EQ(GameStateGetEventState(7), 255u);
    GameStateSetEventState(7, 300);
    EXPECT_EQ(GameStateGetEventState(7), 255u);
    GameStateSetEventState(8, 4);
    EXPECT_EQ(GameStateAddEventState(8), 5u);

    // An index out of range reads and writes entry 0; the adder refuses it.
    GameStateSetEventState(100, 9);
    EXPECT_EQ(GameStateGetEventState(0), 9u);
    EXPECT_EQ(GameStateGetEventState(150), 9u);
    EXPECT_EQ(GameStateAddEventState(100), 0u);
    EXPECT_EQ(GameStateGetEventState(0), 9u);

    GameStateClearEventStates();
    EXPECT_EQ(GameStateGetEventState(7), 0u);
    EXPECT_EQ(GameStateGetEventState(99), 0u);
}

TEST_F(GameStateTest, PeoplePresent) {
    GameStateClearPresentSlots();
    GameStateSetPresentSlot(1, 7);
    GameStateSetPresentSlot(3, 12);
    // The argument counts occupied slots, not slot numbers: with slots 1 and 3 filled, person 0 is
    // in slot 1. 0xFFFF means there is no such person.
    EXPECT_EQ(GameStateFindPresentPerson(0), 7u);
    EXPECT_EQ(GameStateFindPresentPerson(1), 12u);
    EXPECT_EQ(GameStateFindPresentPerson(2), 0xFFFFu);

    GameStateAddPresentPerson(30);
    // A new person takes the first empty slot, here slot 0.
    EXPECT_EQ(GameStateGetPresentSlot(0), 30u);
    GameStateClearPresentPerson(7);
    EXPECT_EQ(GameStateGetPresentSlot(1), 0xFFFFu);
    GameStateClearPresentPerson(99);  // absent: nothing

    // With the nine slots full, adding drops the newcomer and replaces nobody.
    for (uint32_t i = 0; i < 9; ++i) GameStateSetPresentSlot(i, 100 + i);
    GameStateAddPresentPerson(5);
    for (uint32_t i = 0; i < 9; ++i) EXPECT_EQ(GameStateGetPresentSlot(i), 100 + i);
    // A slot number out of range reads as 250, not as the empty mark 0xFFFF.
    EXPECT_EQ(GameStateGetPresentSlot(9), 250u);
    GameStateSetPresentSlot(9, 1);  // ignored
    EXPECT_EQ(GameStateGetPresentSlot(8), 108u);
}

TEST_F(GameStateTest, PlacesStoryFlagsAndValues) {
    // A place id beyond 23 reads as closed, whereas a story flag or value out of range reads as 0.
    EXPECT_EQ(GameStateIsPlaceClosed(30), 1u);
    EXPECT_EQ(GameStateIsPlaceClosed(23), 0u);
    GameStateSetPlaceClosed(23, 1);
    GameStateSetPlaceClosed(24, 1);  // ignored
    EXPECT_EQ(GameStateIsPlaceClosed(23), 1u);
    EXPECT_EQ(GameStateIsPlaceClosed(22), 0u);

    GameStateSetStoryFlag(159, 1);
    GameStateSetStoryFlag(160, 1);  // ignored
    EXPECT_EQ(GameStateGetStoryFlag(159), 1u);
    EXPECT_EQ(GameStateGetStoryFlag(158), 0u);
    EXPECT_EQ(GameStateGetStoryFlag(160), 0u);

    GameStateSetStoryValue(17, 7);  // cut to two bits
    EXPECT_EQ(GameStateGetStoryValue(17), 3u);
    EXPECT_EQ(GameStateGetStoryValue(16), 0u);
    EXPECT_EQ(GameStateGetStoryValue(18), 0u);
    // Going from 3 to 2 shows that the old bits are cleared first; merging them in would leave 3.
    GameStateSetStoryValue(17, 2);
    EXPECT_EQ(GameStateGetStoryValue(17), 2u);
    EXPECT_EQ(GameStateGetStoryValue(200), 0u);
}

TEST_F(GameStateTest, FieldsLandAtTheirBytes) {
    const uint8_t* block = GameStateBytes().data();
    // 21 single bytes, then 100 event states.
    const uint32_t playMinutes = 21 + 100;
    const uint32_t present = playMinutes + 2;
    const uint32_t switches = present + 9 * 2;
    const uint32_t placesClosed = switches + 2;
    const uint32_t storyFlags = placesClosed + 4;
    const uint32_t storyValues = storyFlags + 5 * 4;
    ASSERT_EQ(storyValues + 10 * 4, 207u);

    GameStateSetPlayMinutes(0x1234);
    EXPECT_EQ(block[playMinutes], 0x34);
    EXPECT_EQ(block[playMinutes + 1], 0x12);
    GameStateSetPresentSlot(2, 0x0105);
    EXPECT_EQ(block[present + 4], 0x05);
    EXPECT_EQ(block[present + 5], 0x01);
    GameStateSetMissionReminded(1);
    // The reminder is the top bit of the 16-bit switch word, so it lands in the second byte.
    EXPECT_EQ(block[switches + 1], 0x80);
    GameStateSetPlaceClosed(17, 1);
    EXPECT_EQ(block[placesClosed + 2], 0x02);
    GameStateSetStoryFlag(37, 1);
    // Flag 37 is bit 5 of byte 4, since 37 = 4 × 8 + 5.
    EXPECT_EQ(block[storyFlags + 4], 0x20);
    GameStateSetStoryValue(159, 3);
    // Four values share a byte: 159 = 39 × 4 + 3, the top two bits of the last byte.
    EXPECT_EQ(block[storyValues + 39], 0xC0);
    GameStateSetScene(SCENE_MAP);
    EXPECT_EQ(block[11], 22);
}

TEST_F(GameStateTest, SwitchWordFieldsAreIsolated) {
    GameStateSetWorkPhase(6);
    GameStateSetGreetingOff(1);
    EXPECT_EQ(GameStateGetWorkPhase(), 6u);
    GameStateSetWorkPhase(7);  // ignored
    EXPECT_EQ(GameStateGetWorkPhase(), 6u);
    GameStateSetWorkPhase(0);
    EXPECT_EQ(GameStateIsGreetingOff(), 1u);
    // 5 is binary 101; stored uncut it would spill into neighbouring switches, so it must read
    // back as 1.
    GameStateSetLongStayBlocked(5);
    EXPECT_EQ(GameStateIsLongStayBlocked(), 1u);
    EXPECT_EQ(GameStateIsPromotionNewsPending(), 0u);
    GameStateSetGreetingOff(0);
    EXPECT_EQ(GameStateIsLongStayBlocked(), 1u);

    GameStateSetNinjaReportDetailed(1);
    EXPECT_EQ(GameStateIsSoundOn(), 0u);
    EXPECT_EQ(GameStateIsBattleAnimNormal(), 0u);
    EXPECT_EQ(GameStateIsNinjaReportDetailed(), 1u);
}

TEST_F(GameStateTest, FactionsExceptWhenPersonThreeRulesInFreeMode) {
    GameStateSetMode(1);
    // Factions disappear when both conditions hold, so the test lifts the mode and the rank in
    // turn.
    PersonSetRank(3, RANK_DAIMYO);
    EXPECT_EQ(GameStateHasFactions(), 0u);
    GameStateSetMode(0);
    EXPECT_EQ(GameStateHasFactions(), 1u);
    GameStateSetMode(1);
    PersonSetRank(3, RANK_CASTLE_LORD);
    EXPECT_EQ(GameStateHasFactions(), 1u);
}

}  // namespace
