// The traits of the mission kinds, written out from the rules that use them,
// and the kinds' names against the mission-kind file the data kit writes.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "datakit_fixture.h"
#include "tools/datakit/data_set.h"
#include "world/holding.h"
#include "world/mission_kinds.h"
#include "world/officer.h"
#include "world/province.h"

namespace {

// One rule as a test row: the text goes into the failure message, and the set holds the kinds
// expected to have the trait.
struct TraitCase {
    const char* rule;
    MissionTrait trait;
    std::set<uint32_t> kinds;
};

// Each row: the kinds a rule names, and nothing else.
const TraitCase kTraitCases[] = {
    {"the council's budget: kinds 7, 9-15, 17-19, 24, 26 and 27",
     MT_BUDGET,
     {7, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19, 24, 26, 27}},
    {"purchases with a partner: kinds 7-11", MT_PURCHASE, {7, 8, 9, 10, 11}},
    {"idle work: kinds 12-15, 17-19, 26 and 27", MT_TOWN_WORK, {12, 13, 14, 15, 17, 18, 19, 26, 27}},
    {"errands of 30 days, always offered: kinds 1, 2 and 6", MT_ERRAND, {1, 2, 6}},
    {"given up to the player: kinds 3, 4 and 17", MT_YIELDED, {3, 4, 17}},
    {"war orders: kinds 29, 30, 31 and 36", MT_WAR_ORDER, {29, 30, 31, 36}},
    {"target lists: kinds 4, 5, 12-15, 17-21, 27 and 33",
     MT_TARGET_LIST,
     {4, 5, 12, 13, 14, 15, 17, 18, 19, 20, 21, 27, 33}},
    {"target checks: kinds 3-5, 7-15, 17-21, 24-27 and 33",
     MT_TARGET_CHECK,
     {3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 24, 25, 26, 27, 33}},
    {"colleagues meet: kinds 3, 5, 7-15, 17-19, 21, 24, 26 and 27",
     MT_COLLEAGUE_MEETS,
     {3, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19, 21, 24, 26, 27}},
    {"measured reports: kinds 3-27 but 6 and 16, and 33",
     MT_MEASURED,
     {3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 33}},
};

// Walks the whole range of kinds for each row, so a kind that wrongly has a trait fails just as
// one that lacks it does.
TEST(MissionKinds, EachTraitHoldsForTheKindsItsRuleNamesAndNoOther) {
    for (const TraitCase& c : kTraitCases)
        for (uint32_t k = 0; k < MISSION_KIND_COUNT; ++k)
            EXPECT_EQ(MissionKindHas(k, c.trait), c.kinds.count(k) == 1) << c.rule << ": kind " << k;
}

TEST(MissionKinds, CouncilTargetsAndWorkCategories) {
    const std::set<uint32_t> holdings{4, 12, 13, 14, 15, 17, 18, 19, 24, 27, 33}, clans{5, 20, 21};
    // The position in this array is the expected category: kind 12 is category 0, kind 17 is 4 and
    // kind 27 is 7. Reordering the entries changes what the test demands.
    const uint32_t workKinds[8] = {12, 13, 14, 15, 17, 18, 19, 27};
    for (uint32_t k = 0; k < MISSION_KIND_COUNT; ++k) {
        // Holdings are looked up first, then clans. The two sets share no kind, so the order does
        // not affect the result.
        const MissionCouncilTarget want = holdings.count(k) ? COUNCIL_TARGET_HOLDING
                                          : clans.count(k)  ? COUNCIL_TARGET_CLAN
                                                            : COUNCIL_TARGET_NONE;
        EXPECT_EQ(MissionKindCouncilTarget(k), want) << "kind " << k;
        // Kinds that are not in the array keep this value, so the getter must return it for them
        // too.
        uint32_t category = MISSION_NO_WORK_CATEGORY;
        for (uint32_t c = 0; c < 8; ++c)
            if (workKinds[c] == k) category = c;
        EXPECT_EQ(MissionKindWorkCategory(k), category) << "kind " << k;
    }
}

TEST(MissionKinds, AKindOutOfRangeHasNoTrait) {
    EXPECT_EQ(MissionKindTraitsOf(ORDER_NONE).traits, 0u);
    // The count itself is the first id past the end of the table, the nearest value a missing
    // range check would let through.
    EXPECT_EQ(MissionKindTraitsOf(MISSION_KIND_COUNT).traits, 0u);
    EXPECT_EQ(MissionKindCouncilTarget(ORDER_NONE), COUNCIL_TARGET_NONE);
    EXPECT_EQ(MissionKindWorkCategory(ORDER_NONE), uint32_t(MISSION_NO_WORK_CATEGORY));
}

// The names the code gives the kinds are the kinds the data file names so.
class MissionKindNames : public datakit_test::DatakitTest {};

TEST_F(MissionKindNames, FollowTheMissionKindFile) {
    const std::vector<uint8_t> file = datakit::BuildDataFile("JODATA.DAT");
    // The sizes must agree before the copy, or it could run past the end of the table.
    ASSERT_EQ(file.size(), MissionKindTableBytes().size());
    std::memcpy(MissionKindTableBytes().data(), file.data(), file.size());
    const struct {
        MissionKindId kind;
        const char* name;
    } cases[] = {
        {MISSION_SURVEY_RICE, "调查米价"},   {MISSION_FIND_TALENT, "寻访人才"},
        {MISSION_SELL_RICE, "出售军粮"},     {MISSION_BUY_CANNONS, "购买大炮"},
        {MISSION_FARMING, "开垦农田"},       {MISSION_SABOTAGE, "破坏工作"},
        {MISSION_SURVEY_CLAN, "调查大名家"}, {MISSION_COURT_WORK, "朝廷工作"},
        {MISSION_TRAINING, "训练士兵"},      {ORDER_STAND_BY, "待命"},
        {ORDER_TAKE_REGION, "统一地区"},     {MISSION_WIN_LORD, "招降城主"},
        {ORDER_DESTROY_CLAN, "攻打大名"},    {MISSION_REST, "休养"},
    };
    for (const auto& c : cases) EXPECT_STREQ(MissionKindNameText(c.kind), c.name) << "kind " << c.kind;
}

// The holdings a war order names, over the generated world.
class WarOrders : public datakit_test::DatakitTest {
protected:
    // The static tables are loaded first, then those of scenario 0. The orders tested below are
    // judged by the provinces, regions and owners this data gives the holdings.
    void SetUp() override {
        DatakitTest::SetUp();
        for (const auto& t : datakit_test::kStaticTables) Load(t.bytes(), t.file);
        for (const auto& t : datakit_test::kScenarioTables) Load(t.bytes(), datakit_test::ScenarioName(t.file, 0));
    }
    static void Load(std::span<uint8_t> table, const std::string& file) {
        const std::vector<uint8_t> bytes = datakit::BuildDataFile(file);
        // A mismatch ends only this call, so SetUp goes on to the next table, but googletest then
        // skips the test body because of the fatal failure.
        ASSERT_EQ(table.size(), bytes.size()) << file;
        std::memcpy(table.data(), bytes.data(), bytes.size());
    }
    static uint32_t Region(uint32_t h) { return ProvinceGetRegion(HoldingGetProvince(h)); }
    // Gives officer 0 the order and asks whether it names holding h. The order stays in the record
    // afterwards, so both kind and target are written on each call.
    bool Names(uint32_t kind, uint32_t target, uint32_t h) {
        OfficerSetMissionKind(0, kind);
        OfficerSetMissionTarget(0, target);
        return WarOrderNamesHolding(0, h) != 0;
    }
};

TEST_F(WarOrders, NameTheHoldingItsProvinceItsRegionOrItsClan) {
    // a: a holding; b: another province of a's region; c: another region and another clan.
    uint32_t a = 0, b = HOLDING_COUNT, c = HOLDING_COUNT;
    // Holding 0 serves as a, and b and c take the first match. HOLDING_COUNT marks them as not
    // found yet, which also stops a later match from replacing an earlier one.
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
        if (b == HOLDING_COUNT && Region(h) == Region(a) && HoldingGetProvince(h) != HoldingGetProvince(a)) b = h;
        if (c == HOLDING_COUNT && Region(h) != Region(a) && HoldingGetOwnerClan(h) != HoldingGetOwnerClan(a)) c = h;
    }
    // Without these checks a failed search would pass HOLDING_COUNT on as a holding id.
    ASSERT_LT(b, HOLDING_COUNT);
    ASSERT_LT(c, HOLDING_COUNT);
    EXPECT_TRUE(Names(ORDER_TAKE_HOLDING, a, a));
    // Holding b shares a's region but not its province, so it must fail the holding and province
    // orders and pass the region order.
    EXPECT_FALSE(Names(ORDER_TAKE_HOLDING, a, b));
    EXPECT_TRUE(Names(ORDER_TAKE_PROVINCE, HoldingGetProvince(a), a));
    EXPECT_FALSE(Names(ORDER_TAKE_PROVINCE, HoldingGetProvince(a), b));
    EXPECT_TRUE(Names(ORDER_TAKE_REGION, Region(a), a));
    EXPECT_TRUE(Names(ORDER_TAKE_REGION, Region(a), b));
    EXPECT_FALSE(Names(ORDER_TAKE_REGION, Region(a), c));
    // The target is read as a clan id here. Holding c has another owner, so it is not named.
    EXPECT_TRUE(Names(ORDER_DESTROY_CLAN, HoldingGetOwnerClan(a), a));
    EXPECT_FALSE(Names(ORDER_DESTROY_CLAN, HoldingGetOwnerClan(a), c));
    // The target equals the holding in both of these calls, so only the kind can make the answer
    // no: neither standing by nor scouting names a holding to take.
    EXPECT_FALSE(Names(ORDER_STAND_BY, a, a));
    EXPECT_FALSE(Names(MISSION_SCOUT_HOLDING, a, a));
}

}  // namespace
