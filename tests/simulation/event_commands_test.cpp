// Event commands: the runner's control commands, the choice parser and the
// world-changing commands, checked through the accessors.
#include <cstring>

#include "simulation/event_commands.h"
#include "tests/simulation/event_fixture.h"
#include "world/army.h"
#include "world/clan.h"
#include "world/court_title.h"
#include "world/holding.h"
#include "world/item.h"
#include "world/mission_kind.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/province.h"

namespace event_test {
namespace {

// Checks event commands by feeding them as raw bytes to the handlers in the command table, then
// reading the world back through the accessors. The first byte picks the handler and the rest are
// its operands, with 16-bit numbers low byte first. The fixture makes event 2 the current one and
// clears the result flags, which the handlers share as globals. Many tests are one long sequence
// in which a later command relies on the state an earlier one left, so their order matters. The
// last tests also call the checks that end standing orders directly.
void Exec(std::vector<uint8_t> c) {
    const EventCommand& cmd = EventCommandTable[c[0]];
    // The length counts the command byte itself. A failed assertion leaves only this helper,
    // before the handler can run on too many operands; the calling test goes on.
    ASSERT_LE(c.size(), cmd.length) << "command " << int{c[0]};
    // Operands a test leaves out become 0, so a handler can read its full length without running
    // past the vector.
    c.resize(cmd.length, 0);
    cmd.run(c.data() + 1);
}

class EventCommandTest : public EventTest {
protected:
    void SetUp() override {
        EventTest::SetUp();
        EventTrigger = TRIGGER_SCENE_ENTERED;
        EventResultFlags = 0;
        // Commands 4, 5 and 6 name no event and act on this one, which is why the tests look at
        // event state 2.
        CurrentEventIndex = 2;
    }
};

TEST(ChoiceRows, SplitAtEachNOutsideTwoByteCharacters) {
    // A row counts only once its closing 'n' is found: "AnBnC" gives two rows and drops the C, and
    // "ABC" gives none.
    struct Case {
        const char* text;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"AnBnCn", {"A", "B", "C"}},
        {"AnBnC", {"A", "B"}},
        {"ABC", {}},
        {"\xB0\x6E"
         "n"
         "B"
         "n",
         {"\xB0\x6E", "B"}},                   // a trail byte 'n' is no break
        {"AnBnCnDnEn", {"A", "B", "C", "D"}},  // at most four rows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The rows are cut apart in this copy, since the text itself is constant; one byte more
        // than the limit leaves room for the terminator.
        char buffer[EVENT_CHOICE_BYTES + 1];
        const char* rows[EVENT_CHOICE_ROWS];
        const uint32_t n = SplitChoiceRows(c.text, buffer, rows, EVENT_CHOICE_ROWS);
        ASSERT_EQ(n, c.rows.size());
        for (uint32_t i = 0; i < n; ++i) EXPECT_STREQ(rows[i], c.rows[i].c_str());
    }
}

TEST(ChoiceRows, CopyStopsAt200BytesWithoutSplittingACharacter) {
    // The two-byte character takes bytes 200 and 201, so a plain cut at 200 would keep half of it.
    // The copy ends at 199 instead, and the 'n' behind it is lost, hence no rows.
    std::string text(199, 'a');
    text += "\xB0\xA1n";  // a two-byte character across the limit
    char buffer[EVENT_CHOICE_BYTES + 1];
    // Filled with a non-zero byte so that a missing terminator shows as a length other than 199.
    std::memset(buffer, 'x', sizeof buffer);
    const char* rows[EVENT_CHOICE_ROWS];
    EXPECT_EQ(SplitChoiceRows(text.c_str(), buffer, rows, EVENT_CHOICE_ROWS), 0u);
    EXPECT_EQ(std::strlen(buffer), 199u);
}

TEST_F(EventCommandTest, EventControlAndStoryState) {
    Exec({6, 4});  // go to step 4
    EXPECT_EQ(GameStateGetEventState(2), 4u);
    Exec({5});
    EXPECT_EQ(GameStateGetEventState(2), 5u);
    Exec({3, 7});
    EXPECT_EQ(GameStateGetEventState(7), 255u);
    Exec({29, 2});
    // Ends the current event and also takes back the forced event that the command before had set;
    // 255 stands for an ended event and for no forced event.
    Exec({4});
    EXPECT_EQ(GameStateGetEventState(2), 255u);
    EXPECT_EQ(GameStateGetForcedEvent(), 255u);
    Exec({28, 30, 3});
    EXPECT_EQ(GameStateGetStoryValue(30), 3u);
    Exec({27, 12});
    EXPECT_EQ(GameStateGetStoryFlag(12), 1u);
    Exec({31, 3, 1});
    EXPECT_EQ(GameStateGetChapter(), 3u);
    EXPECT_EQ(GameStateGetSubChapter(), 1u);
    // Event 7 was ended with 255 above. The new chapter sets it back to 0, so it can run again.
    EXPECT_EQ(GameStateGetEventState(7), 0u);
    Exec({24, 5});
    EXPECT_EQ(GameStateIsPlaceClosed(5), 1u);
    Exec({26});
    EXPECT_EQ(GameStateIsPlaceClosed(5), 0u);
    Exec({22, 3, 40, 0});
    EXPECT_EQ(GameStateGetPresentSlot(3), 40u);
    Exec({23, 3});
    // 0xFFFF marks an empty slot; the slot number is the same 3 that was filled just before.
    EXPECT_EQ(GameStateGetPresentSlot(3), 0xFFFFu);
}

TEST_F(EventCommandTest, SceneCommandsAndTheirResultBits) {
    struct Case {
        std::vector<uint8_t> command;
        uint32_t scene, bits;
    };
    const Case cases[] = {
        {{36, 4}, 4, EVENT_RESULT_SCENE},
        {{36, 29}, SCENE_TOWN, 0},  // past the scene table: nothing
        {{34, 40}, SCENE_TOWN, 0},
        {{34, 7}, 7, EVENT_RESULT_SCENE},
        {{40}, SCENE_DAY_END, 0},  // no bit: callers that compare the scene stop
        {{38}, SCENE_DAY_BEGIN, 0},
        {{39}, SCENE_WORLD_STEP, 0},
        {{21, 3}, SCENE_TOWN, 0},                         // an ordinary movie
        {{21, 10}, SCENE_GAME_MENU, EVENT_RESULT_SCENE},  // a closing movie
        {{21, 200}, SCENE_TOWN, 0},
        {{16, 3}, SCENE_TOWN, EVENT_RESULT_MUSIC},
        {{18}, SCENE_TOWN, EVENT_RESULT_AMBIENCE},
        {{13, 1, 0}, SCENE_TOWN, EVENT_RESULT_MESSAGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.command[0]});
        // Scene and flags are set back for each case, because a bit left by an earlier command
        // would hide one that is missing now.
        GameStateSetScene(SCENE_TOWN);
        EventResultFlags = 0;
        Exec(c.command);
        EXPECT_EQ(GameStateGetScene(), c.scene);
        EXPECT_EQ(EventResultFlags, c.bits);
    }
    GameStateSetPlace(SCENE_INN);
    GameStateSetCurrentTown(12);
    // Leads from the town scene back to the place, the inn, and notes the current town 12 as the
    // last town.
    Exec({37});
    EXPECT_EQ(GameStateGetScene(), uint32_t{SCENE_INN});
    EXPECT_EQ(GameStateGetLastTown(), 12u);
    Exec({33, 200});
    EXPECT_EQ(GameStateGetCurrentTown(), OfficerGetResidence(0));
}

TEST_F(EventCommandTest, HoldingsProvincesAndClans) {
    HoldingSetSoldiers(12, 1000);
    // 0xF4, 0x01 is 0x01F4 = 500. The next command takes off 0x03E8 = 1000, so 1000 becomes 1500
    // and then 500.
    Exec({51, 12, 0xF4, 0x01});  // + 500
    EXPECT_EQ(HoldingGetSoldiers(12), 1500u);
    Exec({52, 12, 0xE8, 0x03});
    EXPECT_EQ(HoldingGetSoldiers(12), 500u);
    const uint32_t home = OfficerGetResidence(0);
    const uint32_t rice = HoldingGetArmyRice(home);
    Exec({53, 200, 100, 0, 0, 0});  // the player's residence
    EXPECT_EQ(HoldingGetArmyRice(home), rice + 100);
    Exec({45, 5, 30, 40});
    EXPECT_EQ(ProvinceGetRiceSupply(5), 40u);
    Exec({66, 12, 2});
    EXPECT_STREQ(HoldingGetName(12), "安土");
    Exec({66, 12, 9});  // past the list: unchanged
    EXPECT_STREQ(HoldingGetName(12), "安土");
    Exec({68, 12, static_cast<uint8_t>(OfficerGetClan(0))});
    // The clan in the command is the player's own, so the knowledge counts as his.
    EXPECT_EQ(HoldingGetIntelTimer(12), 3u);
    EXPECT_EQ(HoldingGetIntelGarrison(12), 2u);
    Exec({46, 1, 2, 1, 3, 2});
    EXPECT_EQ(ClanGetRelation(1, 2), 1u);
    EXPECT_EQ(ClanGetSentiment(1, 2), 3u);
    Exec({164, 200});
    // A town is compared with itself and passes whatever its mark is; for the other kinds of
    // holding the mark must be 1.
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
        EXPECT_EQ(HoldingIsSparedByOthers(h), HoldingGetKind(h) != HOLDING_TOWN ? 1u : HoldingIsSparedByOthers(h));
}

TEST_F(EventCommandTest, PersonsRanksAndDeaths) {
    OfficerSetClan(40, 2);
    OfficerSetMerit(40, 3000);
    // Rank 0 takes clan, stipend and merit away with it, whereas rank 4 below brings a stipend of
    // 20.
    Exec({101, 40, 0});  // masterless
    EXPECT_EQ(PersonGetRank(40), 0u);
    EXPECT_EQ(OfficerGetStipend(40), 0u);
    EXPECT_EQ(OfficerGetClan(40), uint32_t{CLAN_NONE});
    EXPECT_EQ(OfficerGetMerit(40), 0u);
    Exec({101, 41, 4});
    EXPECT_EQ(OfficerGetStipend(41), 20u);

    OfficerSetClan(42, 3);
    CourtTitleSetHolder(6, 42);
    PlayerStateSetAide(42);
    HoldingSetDeputy(13, 42);
    // A death has to free the offices that point at the person: court title, aide and deputy would
    // otherwise still name a dead man.
    Exec({104, 42});
    EXPECT_EQ(PersonIsDead(42), 1u);
    EXPECT_EQ(CourtTitleGetHolder(6), 255u);
    EXPECT_NE(PlayerStateGetAide(), 42u);
    EXPECT_NE(HoldingGetDeputy(13), 42u);
    Exec({168, 42});
    EXPECT_EQ(PersonIsDead(42), 0u);

    Exec({180, 0, 3, 2});
    EXPECT_EQ(OfficerGetSkill(0, 3), 2u);
    Exec({180, 0, 12, 2});  // no thirteenth skill: nothing
    Exec({135, 1});
    EXPECT_STREQ(PlayerStateGetGivenName(), "岚丸");
    // Past the end of the name list, so the earlier name stays.
    Exec({135, 7});
    EXPECT_STREQ(PlayerStateGetGivenName(), "岚丸");
    Exec({137, 8, 43});
    EXPECT_EQ(CourtTitleGetHolder(8), 43u);
}

TEST_F(EventCommandTest, PassDaysToTheNextQuarter) {
    GameStateSetYearIndex(4);
    GameStateSetMonth(10);
    GameStateSetDay(17);
    // The operand 255 asks for the next quarter instead of a number of days. Quarters start in
    // months 0, 3, 6 and 9: month 10 goes to month 0 of the next year, and month 4 below goes to
    // 6.
    Exec({152, 255});
    EXPECT_EQ(GameStateGetYearIndex(), 5u);
    EXPECT_EQ(GameStateGetMonth(), 0u);
    EXPECT_EQ(GameStateGetDay(), 0u);
    EXPECT_EQ(GameStateGetDutyCountdown(), 5u);
    GameStateSetMonth(4);
    Exec({152, 255});
    EXPECT_EQ(GameStateGetMonth(), 6u);
}

// Takes the armies of the starting world out of play, so that commands which search for an army
// find only those a test sets up.
void ClearArmies() {
    for (uint32_t a = 0; a < ARMY_COUNT; ++a) {
        ArmySetPhase(a, 0);
        ArmySetDayAction(a, 0);
        ArmySetOrderKind(a, ARMY_ORDER_NONE);
    }
}

TEST_F(EventCommandTest, RaisingAndDisbandingArmies) {
    ClearArmies();
    // After the command byte come army 5, order 3 and home holding 12. Bytes 14 to 18 are five
    // commander places, 255 for an empty one, and the five words appended below start with the
    // troops and end with the horses.
    std::vector<uint8_t> raise = {92, 5, 3, 12, 12, 2, 40, 20, 41, 21, 2, 80, 50, 10, 40, 41, 255, 255, 255};
    const uint8_t words[] = {0xE8, 0x03, 100, 0, 50, 0, 20, 0, 10, 0};  // 1000 troops
    raise.insert(raise.end(), words, words + sizeof words);
    ASSERT_EQ(raise.size(), 29u);
    Exec(raise);
    EXPECT_EQ(ArmyGetOrderKind(5), 3u);
    EXPECT_EQ(ArmyGetHomeHolding(5), 12u);
    EXPECT_EQ(ArmyGetX(5), 41u);
    EXPECT_EQ(ArmyGetTroops(5), 1000u);
    EXPECT_EQ(ArmyGetHorses(5), 10u);
    EXPECT_EQ(PersonIsInArmy(40), 1u);
    EXPECT_EQ(ArmyGetCommander(5, 1), 41u);

    // Raising over an active record lets its old commanders go first.
    raise[14] = 43;
    raise[15] = 255;
    Exec(raise);
    EXPECT_EQ(PersonIsInArmy(40), 0u);
    EXPECT_EQ(PersonIsInArmy(41), 0u);
    EXPECT_EQ(PersonIsInArmy(43), 1u);

    // Read before disbanding, since the 1000 troops go back to the army's home holding 12.
    const uint32_t soldiers = HoldingGetSoldiers(12);
    Exec({100, 5, 1});
    EXPECT_EQ(HoldingGetSoldiers(12), soldiers + 1000);
    EXPECT_EQ(ArmyIsActive(5), 0u);
    EXPECT_EQ(ArmyGetTroops(5), 0u);
    EXPECT_EQ(PersonIsInArmy(43), 0u);
    EXPECT_EQ(ArmyGetX(5), uint32_t{ARMY_OFF_THE_MAP});
}

TEST_F(EventCommandTest, ClashOutcomesNeedAPendingMeeting) {
    ClearArmies();
    for (uint32_t a : {1u, 2u}) {
        ArmySetOrderKind(a, 0);
        ArmySetTroops(a, 1000);
    }
    Exec({142});  // no pending action: nothing
    EXPECT_EQ(ArmyGetTroops(1), 1000u);
    ArmySetPhase(1, 2);  // a pending siege is no meeting
    ArmySetDayAction(1, 1);
    // In a siege the 2 is a holding. Once the phase is 1 the same value leads to army 2, which
    // then takes the losses of the clash.
    ArmySetTargetHolding(1, 2);
    Exec({142});
    EXPECT_EQ(ArmyGetTroops(1), 1000u);
    EXPECT_EQ(ArmyGetTroops(2), 1000u);
    ArmySetPhase(1, 1);
    Exec({142});
    // The losses differ by side: the army with the pending meeting keeps 800 of 1000, the one it
    // meets 500.
    EXPECT_EQ(ArmyGetTroops(1), 800u);
    EXPECT_EQ(ArmyGetTroops(2), 500u);
    Exec({141});
    EXPECT_EQ(ArmyGetOrderKind(2), uint32_t{ARMY_ORDER_DISBAND});
    Exec({147, 2});  // army 2 is in no meeting
    EXPECT_EQ(ArmyGetTroops(2), 500u);
    Exec({149});
    // Works on what the clash left: 800 goes to 512, which is 64 in 100.
    EXPECT_EQ(ArmyGetTroops(1), 512u);
}

TEST_F(EventCommandTest, DestroyingAClanHandsItsHoldingsOver) {
    const uint32_t victim = 6, heir = 2;
    const uint32_t head = ClanGetHead(victim);
    ASSERT_TRUE(PersonIdValid(head));
    HoldingSetOwnerClan(30, victim);
    // A battle mark from the old owner must not outlive the change of hands; it is checked again
    // below.
    HoldingSetInBattle(30, 1);
    OfficerSetClan(44, victim);
    Exec({179, victim, heir});
    EXPECT_EQ(ClanIsDestroyed(victim), 1u);
    EXPECT_EQ(PersonIsDead(head), 1u);
    EXPECT_EQ(HoldingGetOwnerClan(30), heir);
    EXPECT_EQ(HoldingGetLord(30), ClanGetHead(heir));
    EXPECT_EQ(HoldingIsInBattle(30), 0u);
    EXPECT_EQ(OfficerGetClan(44), uint32_t{CLAN_NONE});
    EXPECT_EQ(PersonGetRank(44), 0u);
}

TEST_F(EventCommandTest, FoundingTheHouse) {
    OfficerSetClan(45, 0);
    OfficerSetSuperior(45, 0);
    Exec({187});
    EXPECT_EQ(ClanGetHead(1), 0u);
    EXPECT_EQ(PersonGetRank(0), uint32_t{RANK_DAIMYO});
    EXPECT_EQ(OfficerGetClan(0), 1u);
    EXPECT_EQ(OfficerGetClan(45), 1u);
    // The faction follows from the officer's preferred gift, so the expected value is read from
    // his data: 1 for a non-zero gift, 33 for none.
    EXPECT_EQ(OfficerGetFactionLeader(45), OfficerGetPreferredGift(45) != 0 ? 1u : 33u);
}

}  // namespace
}  // namespace event_test

namespace event_test {
namespace {

TEST_F(EventCommandTest, StandingOrdersEndOnceTheirGoalIsReached) {
    // Officer 50 of clan 3 with an order against holding 30; officer 51 with
    // an order against clan 9.
    OfficerSetClan(50, 3);
    OfficerSetClan(51, 3);
    PersonSetDead(50, 0);
    PersonSetDead(51, 0);
    uint32_t holdingKind = 0, clanKind = 0;
    for (uint32_t k = 0; k < MISSION_KIND_COUNT; ++k) {
        // Leaves these kinds out of the search so that the test uses ordinary ones. Kind 0 cannot
        // be picked either, as 0 means not found yet.
        if (k == 4 || k == 19 || k == 24 || k == 29 || k == 30 || k == 31 || k == 36) continue;
        if (!holdingKind && MissionKindGetTargetKind(k) == MISSION_TARGET_HOLDING) holdingKind = k;
        if (!clanKind && MissionKindGetTargetKind(k) == MISSION_TARGET_CLAN) clanKind = k;
    }
    ASSERT_NE(holdingKind, 0u);
    ASSERT_NE(clanKind, 0u);
    const auto order = [](uint32_t o, uint32_t kind, uint32_t target) {
        OfficerSetMissionKind(o, kind);
        OfficerSetMissionTarget(o, target);
        OfficerSetMissionResult(o, 0);
        OfficerSetMissionDaysLeft(o, 30);
    };
    order(50, holdingKind, 30);
    order(51, clanKind, 9);
    // The first check must leave both orders alone: the holding still belongs to the officer's
    // clan 3, and clan 9 still has a head.
    HoldingSetOwnerClan(30, 3);  // still his own clan's: the order goes on
    ClanSetHead(9, 11);
    CheckStandingOrders();
    EXPECT_EQ(OfficerGetMissionResult(50), 0u);
    EXPECT_EQ(OfficerGetMissionResult(51), 0u);
    HoldingSetOwnerClan(30, 8);  // lost to another clan
    ClanClearHead(9);            // the clan is gone
    CheckStandingOrders();
    // 0xFFFF marks the order as settled, and no days left makes it due at once.
    EXPECT_EQ(OfficerGetMissionResult(50), 0xFFFFu);
    EXPECT_EQ(OfficerGetMissionDaysLeft(50), 0u);
    EXPECT_EQ(OfficerGetMissionResult(51), 0xFFFFu);
    // Mission 36 against a destroyed clan stands the officer by.
    order(51, 36, 9);
    // Clan 9 is still without a head from above, which this check needs. The officer gets mission
    // 28 at his own residence, with 0xFFFF days.
    CheckClanOrderDone(51);
    EXPECT_EQ(OfficerGetMissionKind(51), 28u);
    EXPECT_EQ(OfficerGetMissionTarget(51), OfficerGetResidence(51));
    EXPECT_EQ(OfficerGetMissionDaysLeft(51), 0xFFFFu);
}

TEST_F(EventCommandTest, ANewLordDemotesTheOldOneAndTakesHisHoldings) {
    const uint32_t h = 24, old = HoldingGetLord(24), lord = 61;
    ASSERT_TRUE(OfficerIdValid(old));
    OfficerSetResidence(old, h);
    PersonSetRank(old, RANK_CASTLE_LORD);
    OfficerSetSuperior(62, old);
    PersonSetDead(62, 0);
    // A second holding of the old lord, which the command does not name, to see whether it follows
    // the first.
    HoldingSetLord(26, old);
    Exec({69, h, lord});
    EXPECT_EQ(HoldingGetLord(h), lord);
    EXPECT_EQ(PersonGetRank(old), uint32_t{RANK_ELDER});
    EXPECT_EQ(OfficerGetStipend(old), 40u);
    EXPECT_EQ(OfficerGetMerit(old), 4000u);
    const uint32_t head = OfficerGetClanHead(old);
    EXPECT_EQ(OfficerGetResidence(old), OfficerGetResidence(head));
    // The old lord's man goes to the clan head and not to the new lord.
    EXPECT_EQ(OfficerGetSuperior(62), head);
    EXPECT_EQ(HoldingGetLord(26), HoldingGetKind(26) == HOLDING_TOWN ? old : lord);
}

TEST_F(EventCommandTest, TheStoryDefectionFreesAHoldingItsArmiesBesieged) {
    ClearArmies();
    // Read before the command, which moves officer 5 to holding 116; his old seat is the home of
    // the besieging army.
    const uint32_t seat = OfficerGetResidence(5);
    ArmySetOrderKind(7, ARMY_ORDER_ATTACK_HOLDING);
    ArmySetHomeHolding(7, seat);
    ArmySetTroops(7, 800);
    ArmySetPhase(7, 2);
    ArmySetTargetHolding(7, 40);
    HoldingSetInBattle(40, 1);
    Exec({173});
    EXPECT_EQ(ArmyIsActive(7), 0u);
    EXPECT_EQ(HoldingIsInBattle(40), 0u);
    EXPECT_EQ(ClanGetHead(4), 5u);
    EXPECT_EQ(OfficerGetClan(5), 4u);
    EXPECT_EQ(OfficerGetResidence(5), 116u);
    EXPECT_EQ(HoldingGetOwnerClan(116), 4u);
}

}  // namespace
}  // namespace event_test
