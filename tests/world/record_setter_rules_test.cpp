// The setter rules (clamp, none, ignore, unchecked) across every block and
// table, and the adders and subtractors built on them.
#include <gtest/gtest.h>

#include "tests/world/record_fixture.h"
#include "world/army.h"
#include "world/clan.h"
#include "world/court_title.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/item.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/province.h"
#include "world/record.h"

namespace {

// The same id is used for persons, officers, holdings, clans, armies, provinces, items and court
// titles, so it has to be in range for each of them.
constexpr uint32_t kId = 5;
constexpr uint32_t kOther = 7;  // the second clan of relation fields

// One row runs one setter twice and reads the field back after each write. The lambdas carry their
// ids with them, so the test handles nothing but numbers.
struct RuleCase {
    const char* field;
    // Takes a full 32-bit value, because a setter must judge it before narrowing it: commerce
    // given 0x10000 has to end at 250, where cutting to 16 bits first would store 0.
    void (*set)(uint32_t);
    uint32_t (*get)();
    // For the ignore rule this is also the value that must survive the second write.
    uint32_t inRange;   // the largest (or a typical) value that is stored as it is
    // Often the first value past the limit, or a far larger one such as 0xFFFFFFFF for money. In a
    // few rows it is accepted after all, as 229 for the head officer or 8 for the strategy, and
    // shows that a good value replaces the one before.
    uint32_t outside;   // a value out of range
    // Clamp gives the ceiling, none gives the field's marker for no value, ignore gives inRange
    // again, and unchecked gives the low bits of outside: 300 in a byte is 300 - 256 = 44.
    uint32_t expected;  // what the field holds after setting `outside` over `inRange`
};

// The setter lambda's parameter is v, so setExpr must use that name. A comma outside a call would
// split the macro argument, which is why the army phase row puts its two calls in parentheses.
#define RULE(field, setExpr, getExpr, inRange, outside, expected)                                            \
    RuleCase {                                                                                               \
        field, [](uint32_t v) { setExpr; }, []() -> uint32_t { return getExpr; }, inRange, outside, expected \
    }

// The none marker differs by field: 255 in many rows, 0xFFFF for mission days, 0 for weather and
// mode. Event holding is read from byte 16 of the game state block instead of through a getter.
// Accepted values need not form one run from zero: work days keep 255 when given 254, and the
// owner clan takes 255 but ignores 256. In the relation row for clan 50 it is the clan that is out
// of range, so nothing may be stored. The army phase is read from the low two bits of the army's
// state word.
const RuleCase kRules[] = {
    // clamp
    RULE("year index", GameStateSetYearIndex(v), GameStateGetYearIndex(), 38, 39, 38),
    RULE("day", GameStateSetDay(v), GameStateGetDay(), 29, 30, 29),
    RULE("play minutes", GameStateSetPlayMinutes(v), GameStateGetPlayMinutes(), 59999, 60000, 59999),
    RULE("event days", GameStateSetEventDays(v), GameStateGetEventDays(), 250, 254, 250),
    RULE("lord trust", PlayerStateSetLordTrust(v), PlayerStateGetLordTrust(), 99, 100, 99),
    RULE("health", PlayerStateSetHealth(v), PlayerStateGetHealth(), 200, 201, 200),
    RULE("money", PlayerStateSetMoney(v), PlayerStateGetMoney(), 1000000, 0xFFFFFFFF, 1000000),
    RULE("treasury", PlayerStateSetTreasury(v), PlayerStateGetTreasury(), 1000000, 1000001, 1000000),
    RULE("lesson fee", PlayerStateSetLessonFee(v), PlayerStateGetLessonFee(), 255, 256, 255),
    RULE("intimacy", PersonSetIntimacy(kId, v), PersonGetIntimacy(kId), 99, 100, 99),
    RULE("loyalty", OfficerSetLoyalty(kId, v), OfficerGetLoyalty(kId), 99, 1000, 99),
    RULE("merit", OfficerSetMerit(kId, v), OfficerGetMerit(kId), 60000, 60001, 60000),
    RULE("mission amount", OfficerSetMissionAmount(kId, v), OfficerGetMissionAmount(kId), 60000, 65535, 60000),
    RULE("mission target", OfficerSetMissionTarget(kId, v), OfficerGetMissionTarget(kId), 254, 256, 255),
    RULE("skill", OfficerSetMusketrySkill(kId, v), OfficerGetMusketrySkill(kId), 3, 4, 3),
    RULE("cannons", HoldingSetCannons(kId, v), HoldingGetCannons(kId), 99, 100, 99),
    RULE("support", HoldingSetSupport(kId, v), HoldingGetSupport(kId), 99, 255, 99),
    RULE("population", HoldingSetPopulation(kId, v), HoldingGetPopulation(kId), 250, 251, 250),
    RULE("commerce", HoldingSetCommerce(kId, v), HoldingGetCommerce(kId), 250, 0x10000, 250),
    RULE("soldiers", HoldingSetSoldiers(kId, v), HoldingGetSoldiers(kId), 60000, 60001, 60000),
    RULE("guns", HoldingSetGuns(kId, v), HoldingGetGuns(kId), 60000, 0x10000, 60000),
    RULE("army rice", HoldingSetArmyRice(kId, v), HoldingGetArmyRice(kId), 10000000, 10000001, 10000000),
    RULE("war funds", HoldingSetWarFundsValue(kId, v), HoldingGetWarFundsValue(kId), 10000000, 0xFFFFFFFF, 10000000),
    RULE("intel timer", HoldingSetIntelTimer(kId, v), HoldingGetIntelTimer(kId), 3, 5, 3),
    // none
    RULE("forced event", GameStateSetForcedEvent(v), GameStateGetForcedEvent(), 159, 160, 255),
    RULE("host", GameStateSetHost(v), GameStateGetHost(), 249, 250, 255),
    RULE("current town", GameStateSetCurrentTown(v), GameStateGetCurrentTown(), 199, 200, 255),
    RULE("event holding", GameStateSetEventHolding(v), GameStateBytes()[16], 199, 200, 255),
    RULE("music", GameStateSetMusic(v), GameStateGetMusic(), 20, 21, 255),
    RULE("destination kind", GameStateSetDestinationKind(v), GameStateGetDestinationKind(), 2, 3, 255),
    RULE("destination person", GameStateSetDestinationPerson(v), GameStateGetDestinationPerson(), 249, 250, 255),
    RULE("weather", GameStateSetWeather(v), GameStateGetWeather(), 3, 4, 0),
    RULE("mode", GameStateSetMode(v), GameStateGetMode(), 1, 2, 0),
    RULE("aide", PlayerStateSetAide(v), PlayerStateGetAide(), 229, 230, 255),
    RULE("lesson skill", PlayerStateSetLessonSkill(v), PlayerStateGetLessonSkill(), 15, 16, 255),
    RULE("stipend", OfficerSetStipend(kId, v), OfficerGetStipend(kId), 200, 201, 255),
    RULE("faction leader", OfficerSetFactionLeader(kId, v), OfficerGetFactionLeader(kId), 229, 230, 255),
    RULE("superior", OfficerSetSuperior(kId, v), OfficerGetSuperior(kId), 0, 230, 255),
    RULE("mission kind", OfficerSetMissionKind(kId, v), OfficerGetMissionKind(kId), 39, 40, 255),
    RULE("mission days", OfficerSetMissionDaysLeft(kId, v), OfficerGetMissionDaysLeft(kId), 0xFFFE, 0x10000, 0xFFFF),
    RULE("lord", HoldingSetLord(kId, v), HoldingGetLord(kId), 249, 250, 255),
    RULE("deputy", HoldingSetDeputy(kId, v), HoldingGetDeputy(kId), 0, 300, 255),
    // ignore
    RULE("place", GameStateSetPlace(v), GameStateGetPlace(), 23, 24, 23),
    RULE("chapter", GameStateSetChapter(v), GameStateGetChapter(), 6, 7, 6),
    RULE("sub-chapter", GameStateSetSubChapter(v), GameStateGetSubChapter(), 3, 4, 3),
    RULE("duty countdown", GameStateSetDutyCountdown(v), GameStateGetDutyCountdown(), 250, 251, 250),
    RULE("work days", GameStateSetWorkDaysLeft(v), GameStateGetWorkDaysLeft(), 255, 254, 255),
    RULE("work phase", GameStateSetWorkPhase(v), GameStateGetWorkPhase(), 6, 7, 6),
    RULE("rank", PersonSetRank(kId, v), PersonGetRank(kId), 29, 30, 29),
    RULE("policy leaning", PersonSetPolicyLeaning(kId, v), PersonGetPolicyLeaning(kId), 3, 4, 3),
    RULE("town layout", HoldingSetTownLayout(kId, v), HoldingGetTownLayout(kId), 20, 21, 20),
    RULE("owner clan", HoldingSetOwnerClan(kId, v), HoldingGetOwnerClan(kId), 49, 50, 49),
    RULE("owner clan none", HoldingSetOwnerClan(kId, v), HoldingGetOwnerClan(kId), 255, 256, 255),
    RULE("kind", HoldingSetKind(kId, v), HoldingGetKind(kId), 3, 4, 3),
    RULE("scale", HoldingSetScale(kId, v), HoldingGetScale(kId), 3, 4, 3),
    RULE("policy", HoldingSetPolicy(kId, v), HoldingGetPolicy(kId), 2, 3, 2),
    RULE("intel town", HoldingSetIntelTown(kId, v), HoldingGetIntelTown(kId), 2, 3, 2),
    RULE("intel stores", HoldingSetIntelStores(kId, v), HoldingGetIntelStores(kId), 2, 3, 2),
    // unchecked: cut to the field's width
    RULE("last town", GameStateSetLastTown(v), GameStateGetLastTown(), 255, 300, 44),
    RULE("residence grade", PlayerStateSetResidenceGrade(v), PlayerStateGetResidenceGrade(), 255, 257, 1),
    RULE("clan", OfficerSetClan(kId, v), OfficerGetClan(kId), 255, 300, 44),
    RULE("residence", OfficerSetResidence(kId, v), OfficerGetResidence(kId), 200, 256, 0),
    RULE("domestic", OfficerSetDomestic(kId, v), OfficerGetDomestic(kId), 15, 17, 1),
    RULE("charm", OfficerSetCharm(kId, v), OfficerGetCharm(kId), 15, 0x1F, 15),
    // the other tables: clamp, none, ignore and unchecked by field
    // clans
    RULE("head officer", ClanSetHead(kId, v), ClanGetHead(kId), 5, 229, 229),
    RULE("head none", ClanSetHead(kId, v), ClanGetHead(kId), 5, 255, 255),
    RULE("head ignores non-officer", ClanSetHead(kId, v), ClanGetHead(kId), 5, 230, 5),
    RULE("court clamps", ClanSetCourtContribution(kId, v), ClanGetCourtContribution(kId), 0, 300, 255),
    RULE("strategy ignores 9", ClanSetStrategy(kId, v), ClanGetStrategy(kId), 4, 9, 4),
    RULE("strategy 8", ClanSetStrategy(kId, v), ClanGetStrategy(kId), 4, 8, 8),
    RULE("strategy target clamps", ClanSetStrategyTarget(kId, v), ClanGetStrategyTarget(kId), 0, 256, 255),
    RULE("relation ignores 4", ClanSetRelation(kId, kOther, v), ClanGetRelation(kId, kOther), 2, 4, 2),
    RULE("sentiment ignores 7", ClanSetSentiment(kId, kOther, v), ClanGetSentiment(kId, kOther), 6, 7, 6),
    RULE("non-hostility ignores 6", ClanSetNonHostility(kId, kOther, v), ClanGetNonHostility(kId, kOther), 5, 6, 5),
    RULE("relation ignores clan 50", ClanSetRelation(kId, 50, v), ClanGetRelation(kId, 50), 0, 1, 0),
    // armies
    RULE("army clan ignores 50", ArmySetClan(kId, v), ArmyGetClan(kId), 3, 50, 3),
    RULE("army morale clamps", ArmySetMorale(kId, v), ArmyGetMorale(kId), 0, 100, 99),
    RULE("army training clamps", ArmySetTraining(kId, v), ArmyGetTraining(kId), 0, 1000, 99),
    RULE("army fatigue clamps", ArmySetFatigue(kId, v), ArmyGetFatigue(kId), 0, 100, 99),
    RULE("army cannons clamp", ArmySetCannons(kId, v), ArmyGetCannons(kId), 0, 100, 99),
    RULE("army troops clamp", ArmySetTroops(kId, v), ArmyGetTroops(kId), 0, 60001, 60000),
    RULE("army rice clamps", ArmySetRice(kId, v), ArmyGetRice(kId), 0, 70000, 60000),
    RULE("army funds clamp", ArmyStoreFunds(kId, v), ArmyFunds(kId), 0, 70000, 60000),
    RULE("army guns clamp", ArmySetGuns(kId, v), ArmyGetGuns(kId), 0, 70000, 60000),
    RULE("army horses clamp", ArmySetHorses(kId, v), ArmyGetHorses(kId), 0, 70000, 60000),
    RULE("army target ignores 200", ArmySetTargetHolding(kId, v), ArmyGetTargetHolding(kId), 9, 200, 9),
    RULE("army target x ignores 128", ArmySetTargetX(kId, v), ArmyGetTargetX(kId), 9, 128, 9),
    RULE("army target y ignores 64", ArmySetTargetY(kId, v), ArmyGetTargetY(kId), 9, 64, 9),
    RULE("army home unchecked", ArmySetHomeHolding(kId, v), ArmyGetHomeHolding(kId), 0, 300, 300 & 0xFF),
    RULE("army commander none", ArmySetCommander(kId, 1, v), ArmyGetCommander(kId, 1), 4, 230, 255),
    RULE("army phase ignores 4", (ArmySetTroops(kId, 1), ArmySetPhase(kId, v)), GetBits16(ArmyGetState(kId), 3), 2, 4,
         2),
    RULE("army stance ignores 4", ArmySetStanceToPlayer(kId, v), ArmyGetStanceToPlayer(kId), 1, 4, 1),
    RULE("army day action cut", ArmySetDayAction(kId, v), ArmyGetDayAction(kId), 0, 5, 1),
    RULE("army engagement clamps", ArmySetEngagement(kId, v), ArmyGetEngagement(kId), 0, 7, 3),
    RULE("army order above 11", ArmySetOrderKind(kId, v), ArmyGetOrderKind(kId), 3, 12, 255),
    // provinces
    RULE("rice price clamps", ProvinceSetRicePrice(kId, v), ProvinceGetRicePrice(kId), 0, 251, 250),
    RULE("rice supply clamps", ProvinceSetRiceSupply(kId, v), ProvinceGetRiceSupply(kId), 0, 999, 250),
    RULE("horse price clamps", ProvinceSetHorsePrice(kId, v), ProvinceGetHorsePrice(kId), 0, 251, 250),
    RULE("horse stock clamps", ProvinceSetHorseStock(kId, v), ProvinceGetHorseStock(kId), 0, 251, 250),
    RULE("rice intel clamps", ProvinceSetRicePriceIntel(kId, v), ProvinceGetRicePriceIntel(kId), 0, 5, 3),
    RULE("horse intel clamps", ProvinceSetHorsePriceIntel(kId, v), ProvinceGetHorsePriceIntel(kId), 0, 5, 3),
    // items, titles
    RULE("item owner none", ItemSetOwner(kId, v), ItemGetOwner(kId), 3, 250, 255),
    RULE("item count clamps", ItemSetCount(kId, v), ItemGetCount(kId), 0, 100, 99),
    RULE("title holder none", CourtTitleSetHolder(kId, v), CourtTitleGetHolder(kId), 3, 260, 255),
    RULE("title holder 254 kept", CourtTitleSetHolder(kId, v), CourtTitleGetHolder(kId), 3, 254, 254),
};

#undef RULE

using SetterRulesTest = CleanWorldTest;

// Nothing is cleared between rows: the fixture zeroes the tables before and after the test, not
// inside it. This works because each row writes its own starting value first, so a new row must
// not count on what an earlier one left behind.
TEST_F(SetterRulesTest, EverySetterFollowsItsRule) {
    for (const RuleCase& c : kRules) {
        // Seeds the field, so that ignoring can be told from the other rules. Army clan holds 3
        // when 50 arrives: ignoring keeps the 3, where a clamp or a none marker would change it.
        c.set(c.inRange);
        // Where inRange is the maximum, this shows that the limit itself is accepted: day 29 must
        // come back as 29 before 30 is tried.
        EXPECT_EQ(c.get(), c.inRange) << c.field << ": a value in range is stored";
        c.set(c.outside);
        // Loyalty 99 followed by 1000 is clamped to 99. Domestic 15 followed by 17 keeps four
        // bits, 10001b becoming 0001b, so 1 is read.
        EXPECT_EQ(c.get(), c.expected) << c.field << ": out of range";
    }
}

// The adder and the subtractor return the value they leave in the field, so a row needs no getter.
// All three functions of a row must work on the same stored number.
struct AddSubCase {
    const char* field;
    void (*set)(uint32_t);
    uint32_t (*add)(uint32_t);
    uint32_t (*sub)(uint32_t);
    // The highest value the field keeps. The test starts at ceiling - 10, so a ceiling below 10
    // would wrap the unsigned start value.
    uint32_t ceiling;
};

// Setters see their argument as v, adders and subtractors as n; a record id has to be written into
// each expression.
#define ADD_SUB(field, setExpr, addExpr, subExpr, ceiling)                                  \
    AddSubCase {                                                                            \
        field, [](uint32_t v) { setExpr; }, [](uint32_t n) -> uint32_t { return addExpr; }, \
            [](uint32_t n) -> uint32_t { return subExpr; }, ceiling                         \
    }

// Lord displeasure is seeded through the lord trust setter, and its adder and subtractor are held
// to the same sums as those of lord trust. A ceiling here has to agree with the clamp of the
// field's setter, such as 99 for lord trust or 200 for health.
const AddSubCase kAddSub[] = {
    ADD_SUB("lord trust", PlayerStateSetLordTrust(v), PlayerStateAddLordTrust(n), PlayerStateSubLordTrust(n), 99),
    ADD_SUB("lord displeasure", PlayerStateSetLordTrust(v), PlayerStateAddLordDispleasure(n),
            PlayerStateSubLordDispleasure(n), 99),
    ADD_SUB("health", PlayerStateSetHealth(v), PlayerStateAddHealth(n), PlayerStateSubHealth(n), 200),
    ADD_SUB("money", PlayerStateSetMoney(v), PlayerStateAddMoney(n), PlayerStateSubMoney(n), 1000000),
    ADD_SUB("treasury", PlayerStateSetTreasury(v), PlayerStateAddTreasury(n), PlayerStateSubTreasury(n), 1000000),
    ADD_SUB("intimacy", PersonSetIntimacy(kId, v), PersonAddIntimacy(kId, n), PersonSubIntimacy(kId, n), 99),
    ADD_SUB("loyalty", OfficerSetLoyalty(kId, v), OfficerAddLoyalty(kId, n), OfficerSubLoyalty(kId, n), 99),
    ADD_SUB("morale", HoldingSetMorale(kId, v), HoldingAddMorale(kId, n), HoldingSubMorale(kId, n), 99),
    ADD_SUB("training", HoldingSetTraining(kId, v), HoldingAddTraining(kId, n), HoldingSubTraining(kId, n), 99),
    ADD_SUB("fatigue", HoldingSetFatigue(kId, v), HoldingAddFatigue(kId, n), HoldingSubFatigue(kId, n), 99),
    ADD_SUB("defence", HoldingSetDefence(kId, v), HoldingAddDefence(kId, n), HoldingSubDefence(kId, n), 250),
    ADD_SUB("rice yield", HoldingSetRiceYield(kId, v), HoldingAddRiceYield(kId, n), HoldingSubRiceYield(kId, n), 250),
    ADD_SUB("horses", HoldingSetHorses(kId, v), HoldingAddHorses(kId, n), HoldingSubHorses(kId, n), 60000),
    ADD_SUB("war funds", HoldingSetWarFunds(kId, v), HoldingAddWarFunds(kId, n), HoldingSubWarFunds(kId, n), 10000000),
    ADD_SUB("army rice", HoldingSetArmyRice(kId, v), HoldingAddArmyRice(kId, n), HoldingSubArmyRice(kId, n), 10000000),
};

#undef ADD_SUB

// The calls form a chain, each working on what the one before stored. With ceiling 99 the field
// starts at 89, +3 gives 92, +8 is cut to 99, a huge add stays at 99, -4 gives 95 and -95 gives 0.
// It is then set to 5, and a huge subtraction ends at 0.
TEST_F(SetterRulesTest, AddersStopAtTheCeilingAndSubtractorsAtZero) {
    for (const AddSubCase& c : kAddSub) {
        // Ten below the ceiling leaves room for one add that fits and one that overshoots.
        c.set(c.ceiling - 10);
        EXPECT_EQ(c.add(3), c.ceiling - 7) << c.field;
        // The field is 7 below the ceiling here, so 8 is the smallest amount that has to be cut.
        EXPECT_EQ(c.add(8), c.ceiling) << c.field;
        // In 32 bits the ceiling plus 0xFFFFFFFF wraps to ceiling - 1. For 99 that is 98, which
        // looks in range, so clamping the finished sum would not catch it.
        EXPECT_EQ(c.add(0xFFFFFFFF), c.ceiling) << c.field << ": a huge n does not wrap";
        // Counting down from exactly the ceiling shows that the cut value was stored and not just
        // returned.
        EXPECT_EQ(c.sub(4), c.ceiling - 4) << c.field;
        EXPECT_EQ(c.sub(c.ceiling - 4), 0u) << c.field << ": n equal to the value";
        // The field is at zero by now and needs a new start. In 32 bits 5 minus 0xFFFFFFFF is 6,
        // small enough to pass for a real result, so the subtractor has to compare before it
        // subtracts.
        c.set(5);
        EXPECT_EQ(c.sub(0xFFFFFFFF), 0u) << c.field;
    }
}

// The bad ids of a table share one fallback record, so a stray write neither fails nor changes a
// real record. The ids tried are the first one past each table and others far beyond it.
TEST_F(SetterRulesTest, BadIdsReachOnlyTheFallback) {
    // A write through a bad id is read back through any bad id, and never
    // through a good one.
    OfficerSetMerit(999, 1234);
    // Officers end at 229, so 230 is the first bad id and must show what was written through 999.
    // The 1234 is below the merit ceiling of 60000 and is stored as it is.
    EXPECT_EQ(OfficerGetMerit(230), 1234u);
    EXPECT_EQ(OfficerGetMerit(229), 0u);
    HoldingSetMorale(0xFFFFFFFF, 42);
    // Holdings end at 199. Taken as a signed number, 0xFFFFFFFF would be -1 and pass a check
    // against the upper end alone; reading 42 at 200 shows that it went to the fallback.
    EXPECT_EQ(HoldingGetMorale(200), 42u);
    EXPECT_EQ(HoldingGetMorale(199), 0u);
    PersonSetIntimacy(250, 17);
    // Cut to 16 bits, 0x10000 would be person 0, a good id that reads 0. Getting 17 shows that the
    // full id is checked.
    EXPECT_EQ(PersonGetIntimacy(0x10000), 17u);
    EXPECT_EQ(PersonGetIntimacy(249), 0u);
    // Reading single ids would miss a write that landed in another record or field, so the whole
    // table is searched. ASSERT stops at the first stray byte instead of reporting each one.
    for (uint8_t byte : OfficerTableBytes()) ASSERT_EQ(byte, 0);
    for (uint8_t byte : HoldingTableBytes()) ASSERT_EQ(byte, 0);
    for (uint8_t byte : PersonTableBytes()) ASSERT_EQ(byte, 0);
    // The fallback records lie outside the table bytes, so the fixture's zeroing does not reach
    // them. They are put back by hand, or a later test in the same program would read 1234, 42 and
    // 17 through bad ids.
    OfficerSetMerit(230, 0);
    HoldingSetMorale(200, 0);
    PersonSetIntimacy(250, 0);
}

}  // namespace
