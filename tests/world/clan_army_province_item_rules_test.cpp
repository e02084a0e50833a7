// Adders, byte offsets, bit-field isolation and fallback records of the
// clan, army, province, item, court-title, mission-kind and town-layout tables.
#include <cstring>
#include <string>

#include "tests/world/map_fixture.h"
#include "world/record.h"

namespace {

using TableRules = WorldFixture;

// The setters plant a start value and the adders and subtractors return the new one, so one call
// both checks a result and sets up the next: 200 - 30 leaves 170, and 170 + 100 = 270 is cut to
// 255. Ceilings differ by field: 255 for court contribution, 99 for morale and item count, 60000
// for guns.
TEST_F(TableRules, AddersCapAndSubtractorsSaturate) {
    ClanSetCourtContribution(1, 20);
    EXPECT_EQ(ClanSubCourtContribution(1, 30), 0u);
    ClanSetCourtContribution(1, 200);
    EXPECT_EQ(ClanSubCourtContribution(1, 30), 170u);
    EXPECT_EQ(ClanAddCourtContribution(1, 100), 255u);
    ArmySetMorale(2, 90);
    EXPECT_EQ(ArmyAddMorale(2, 20), 99u);
    ArmySetGuns(2, 59990);
    EXPECT_EQ(ArmyAddGuns(2, 20), 60000u);
    EXPECT_EQ(ArmySubTroops(2, 5), 0u);
    ProvinceSetRicePriceIntel(4, 1);
    EXPECT_EQ(ProvinceSubRicePriceIntel(4), 0u);
    EXPECT_EQ(ProvinceSubRicePriceIntel(4), 0u);
    ItemSetCount(5, 98);
    EXPECT_EQ(ItemAddCount(5, 5), 99u);
    EXPECT_EQ(ItemSubCount(5, 200), 0u);
}

// An amount so large that old + n wraps still gives the ceiling.
TEST_F(TableRules, AddersNeverWrapPastTheCeiling) {
    // In 32 bits 5 + 0xFFFFFFFF wraps to 4, which is below every ceiling used here. An adder that
    // sums first and compares afterwards would store 4 instead of the ceiling.
    constexpr uint32_t kHuge = 0xFFFFFFFF;
    ClanSetCourtContribution(1, 5);
    EXPECT_EQ(ClanAddCourtContribution(1, kHuge), 255u);
    ArmySetFatigue(2, 5);
    EXPECT_EQ(ArmyAddFatigue(2, kHuge), 99u);
    ArmySetHorses(2, 5);
    EXPECT_EQ(ArmyAddHorses(2, kHuge), 60000u);
    ProvinceSetRiceSupply(4, 5);
    EXPECT_EQ(ProvinceAddRiceSupply(4, kHuge), 250u);
    ItemSetCount(5, 5);
    EXPECT_EQ(ItemAddCount(5, kHuge), 99u);
}

// One probe per table: a field written through its setter lands at the byte
// offset of the record layout.
TEST_F(TableRules, FieldsLieAtTheirRecordOffsets) {
    ClanSetStrategyTarget(2, 0xAB);
    ClanSetSentiment(2, 9, 5);
    EXPECT_EQ(ClanTableBytes()[2 * 54 + 3], 0xAB);
    EXPECT_EQ(ClanTableBytes()[2 * 54 + 4 + 9], 5 << 2);

    ArmySetTroops(1, 0x1234);
    ArmySetChasingArmy(1, 1);
    EXPECT_EQ(ArmyTableBytes()[29 + 17], 0x34);
    EXPECT_EQ(ArmyTableBytes()[29 + 18], 0x12);
    // Byte 28 is the high byte of the state word, so its bit 1 is the word's bit 9, the top bit of
    // the 0x03FF expected in the bit-field test.
    EXPECT_EQ(ArmyTableBytes()[29 + 28], 0x02);

    ProvinceSetHorseStock(3, 77);
    ProvinceSetRiceTraded(3, 1);
    EXPECT_EQ(ProvinceTableBytes()[3 * 11 + 4], 77);
    EXPECT_EQ(ProvinceTableBytes()[3 * 11 + 10], 0x40);

    ItemSetAppraised(4, 1);
    ItemSetCount(4, 9);
    EXPECT_EQ(ItemTableBytes()[4 * 19 + 3], 0x89);

    CourtTitleSetHolder(5, 17);
    EXPECT_EQ(CourtTitleTableBytes()[5 * 13 + 0], 17);

    MapGridSetCell(3, 2, 0x8005);
    EXPECT_EQ(MapGridBytes()[2 * (3 + 128 * 2)], 0x05);
    EXPECT_EQ(MapGridBytes()[2 * (3 + 128 * 2) + 1], 0x80);

    // These bytes go in raw: 0x00 then 0x10 make the little-endian word 0x1000, whose bit 12 is
    // the budget flag. The name "A" ends where it does because the byte after it is still zero.
    MissionKindTableBytes()[6 * 13 + 0] = 0x00;
    MissionKindTableBytes()[6 * 13 + 1] = 0x10;
    MissionKindTableBytes()[6 * 13 + 2] = 'A';
    EXPECT_EQ(MissionKindHasBudget(6), 1u);
    EXPECT_STREQ(MissionKindGetName(6), "A");

    // Slot positions are byte pairs from offset 10 and sizes are byte pairs from offset 30. The
    // accessors scale by 8, so a stored 5 reads as 40 and a stored 4 as 32.
    TownLayoutTableBytes()[7 * 50 + 10 + 2 * 3 + 1] = 5;  // slot 3 button y
    TownLayoutTableBytes()[7 * 50 + 30 + 2 * 3] = 4;      // slot 3 width
    EXPECT_EQ(TownLayoutGetButtonTop(7, 3), 40u);
    EXPECT_EQ(TownLayoutGetButtonWidth(7, 3), 32u);
    EXPECT_EQ(TownLayoutTableBytes().size(), 21u * 50u);
}

TEST_F(TableRules, BitFieldsLeaveTheirNeighboursAlone) {
    ArmySetTroops(0, 10);
    ArmySetPhase(0, 3);
    ArmySetArrivalReported(0, 1);
    ArmySetStanceToPlayer(0, 3);
    ArmySetDayAction(0, 3);
    ArmySetEngagement(0, 3);
    ArmySetChasingArmy(0, 1);
    // Phase and the arrival flag fill bits 0-2, stance bits 3-4, day action bits 5-6, engagement
    // bits 7-8 and chasing bit 9, ten set bits in total. Clearing stance and day action removes
    // 0x78 and leaves 0x0387; setting day action to 0xFF puts back just 0x60.
    EXPECT_EQ(ArmyGetState(0), 0x03FFu);
    ArmySetStanceToPlayer(0, 0);
    ArmySetDayAction(0, 0);
    EXPECT_EQ(ArmyGetState(0), 0x0387u);
    ArmySetDayAction(0, 0xFF);  // cut to two bits, masked into place
    EXPECT_EQ(ArmyGetState(0), 0x03E7u);

    ClanSetRelation(1, 2, 3);
    ClanSetSentiment(1, 2, 6);
    ClanSetNonHostility(1, 2, 5);
    ClanSetSentiment(1, 2, 1);
    EXPECT_EQ(ClanGetRelation(1, 2), 3u);
    EXPECT_EQ(ClanGetNonHostility(1, 2), 5u);
    EXPECT_EQ(ClanGetRelation(2, 1), 0u);  // one-sided

    ProvinceRecord(5)[0] = 0x1F;  // quality 3, region 7
    ProvinceSetHorsePriceIntel(5, 2);
    ProvinceSetRicePriceIntel(5, 1);
    EXPECT_EQ(ProvinceGetSoldierQuality(5), 3u);
    EXPECT_EQ(ProvinceGetRegion(5), 7u);
    EXPECT_EQ(ProvinceGetHorsePriceIntel(5), 2u);
    EXPECT_EQ(ProvinceIsRiceTraded(5), 0u);
}

TEST_F(TableRules, BadIdsReadAndWriteTheFallback) {
    EXPECT_EQ(ClanRecord(50), ClanRecord(200));
    EXPECT_STREQ(ProvinceGetName(64), "错误");
    EXPECT_STREQ(ItemGetName(200), "错误");
    EXPECT_STREQ(CourtTitleGetName(100), "错误");
    EXPECT_STREQ(MissionKindGetName(40), "错误");
    EXPECT_EQ(TownLayoutGetFacility(21, 0), static_cast<uint32_t>(FACILITY_NONE));
    EXPECT_EQ(MissionKindGetMinimumRank(40), 6u);
    EXPECT_EQ(MissionKindGetTargetKind(40), 3u);

    // The fallback record can be written: 42 stored through id 32 comes back through id 99, and
    // army 0 stays at 0. Because bad ids share this record, the old morale is put back at the end.
    uint32_t saved = ArmyGetMorale(32);
    ArmySetMorale(32, 42);
    EXPECT_EQ(ArmyGetMorale(99), 42u);
    EXPECT_EQ(ArmyGetMorale(0), 0u);
    ArmySetMorale(99, saved);
}

// Name fields that fill every byte read no further than the field.
TEST_F(TableRules, UnterminatedNamesStopAtTheirField) {
    std::memset(ProvinceRecord(2) + 5, 'P', 6);  // spills into the intelligence byte
    EXPECT_STREQ(ProvinceGetName(2), "PPPP");
    std::memset(ItemRecord(2) + 4, 'I', 15);
    EXPECT_STREQ(ItemGetName(2), "IIIIIIIIIIII");
    std::memset(CourtTitleRecord(2) + 2, 'T', 11);
    // The eleven T bytes run to the end of the 13-byte record, so a reader that looks only for a
    // NUL would go on into record 3 and show this X. The getter gives ten characters, one less
    // than was filled.
    CourtTitleRecord(3)[0] = 'X';
    EXPECT_STREQ(CourtTitleGetName(2), "TTTTTTTTTT");
    std::memset(MissionKindRecord(2) + 2, 'M', 11);
    MissionKindRecord(3)[0] = 'X';
    EXPECT_STREQ(MissionKindNameText(2), "MMMMMMMMMM");
    EXPECT_STREQ(MissionKindGetName(2), "MMMMMMMMMM");
}

TEST_F(TableRules, NameLookupsByStoredValueAreBounded) {
    // Class is the top three bits of this byte, so a stored record can hold 7, for which there is
    // no name. The class and kind lookups answer with an empty text, the list lookup with a
    // visible mark.
    ItemRecord(1)[2] = 0xE0;  // class 7
    EXPECT_STREQ(ItemGetClassName(ItemGetClass(1)), "");
    EXPECT_STREQ(ItemGetKindName(1), "");
    EXPECT_STREQ(ItemGetListName(1), "？");
    EXPECT_STREQ(ClanSentimentName(7), "");
    EXPECT_STREQ(ClanSentimentName(4), "友好");
    EXPECT_STREQ(ClanRelationName(1), "同盟");
    EXPECT_STREQ(ClanRelationName(4), "");
    EXPECT_STREQ(ProvinceGetRegionName(8), "");
    EXPECT_STREQ(ProvinceGetRegionLabel(8), "");
    CourtTitleRecord(1)[1] = 15;
    EXPECT_STREQ(CourtTitleGetRankName(1), "");
    EXPECT_STREQ(MissionCategoryName(4), "");
    EXPECT_STREQ(ClanStrategyName(9), "");
}

}  // namespace
