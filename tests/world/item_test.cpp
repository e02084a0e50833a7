/*
 * Checks items, court titles, mission kinds and town layouts by writing raw record bytes or
 * calling setters, then reading the values back through the getters. The fixture resets the shared
 * tables and the random seed before each test, so a test starts from cleared records. Offsets and
 * shifts written here by hand must match the layout the getters decode.
 */
#include "tests/world/map_fixture.h"
#include "world/record.h"

namespace {

using ItemTest = WorldFixture;

void MakeItem(uint32_t i, uint32_t worth, uint32_t cls, uint32_t sub, const char* name) {
    // Worth fills bits 0-2, the subclass bits 3-4 and the class the bits from 5 up, so a worth
    // above 7 would spill into the subclass.
    ItemRecord(i)[2] = static_cast<uint8_t>(worth | (sub << 3) | (cls << 5));
    // The terminator is not copied: the name ends at the zeros already in the cleared record.
    std::memcpy(ItemRecord(i) + 4, name, std::strlen(name));
}

TEST_F(ItemTest, KindsAndShownNames) {
    MakeItem(1, 2, ITEM_FOREIGN, 0, "Glass");
    EXPECT_EQ(ItemGetKind(1), static_cast<uint32_t>(KIND_FOREIGN_GOODS));
    EXPECT_STREQ(ItemGetListName(1), "？南蛮物品");
    EXPECT_STREQ(ItemGetShownName(1), "？？？");
    ItemSetAppraised(1, 1);
    EXPECT_STREQ(ItemGetListName(1), "Glass");
    EXPECT_STREQ(ItemGetShownName(1), "Glass");
    MakeItem(2, 1, ITEM_DRINK, 2, "W");
    EXPECT_STREQ(ItemGetKindName(2), "洋酒");
    // Subclass 3 of arms maps to no kind, and its name is then an empty string, not null.
    MakeItem(3, 1, ITEM_ARMS, 3, "X");
    EXPECT_EQ(ItemGetKind(3), static_cast<uint32_t>(KIND_NONE));
    EXPECT_STREQ(ItemGetKindName(3), "");
    WriteU16LE(ItemRecord(3) + 17, 1234);
    EXPECT_EQ(ItemGetPrice(3), 1234u);
    EXPECT_EQ(ItemGetPriceScaled(3), 123400u);
}

TEST_F(ItemTest, TransferMovesGoodsByCountAndTreasuresByOwner) {
    MakeItem(5, 2, ITEM_ART, 0, "Cup");
    ItemSetCount(5, 97);
    // Recipient 0 adds to the count, which stops at 99 (97 + 5 = 102); another recipient takes
    // from it, and 99 - 120 stops at 0.
    ItemTransfer(5, 0, 5);
    EXPECT_EQ(ItemGetCount(5), 99u);
    ItemTransfer(5, 30, 120);
    EXPECT_EQ(ItemGetCount(5), 0u);
    EXPECT_EQ(ItemGetOwner(5), 255u);  // goods keep their owner

    MakeItem(6, 6, ITEM_TREASURE, 0, "Gem");
    ItemTransferOne(6, 255);
    EXPECT_EQ(ItemGetOwner(6), 255u);
    EXPECT_EQ(ItemGetCount(6), 0u);
    // A treasure's count follows its owner: 1 while officer 0 holds it, otherwise 0, whatever
    // count is passed.
    ItemTransferOne(6, 0);
    EXPECT_EQ(ItemGetOwner(6), 0u);
    EXPECT_EQ(ItemGetCount(6), 1u);
    ItemTransfer(6, 44, 3);
    EXPECT_EQ(ItemGetOwner(6), 44u);
    EXPECT_EQ(ItemGetCount(6), 0u);
}

TEST_F(ItemTest, UnownedTopTreasureIsDrawnAmongCandidates) {
    EXPECT_EQ(ItemFindUnownedTopTreasure(), 0xFFFFu);
    for (uint32_t i : {10u, 20u, 30u}) MakeItem(i, 7, ITEM_TREASURE, 0, "T");
    ItemSetOwner(20, 3);
    RandomSetSeedForTesting(kRandomStartSeed);
    // Predicts the draw between the two items left, 10 and 30, then reseeds so the finder gets the
    // same first number.
    uint32_t expected = Random(2) == 0 ? 10 : 30;
    RandomSetSeedForTesting(kRandomStartSeed);
    EXPECT_EQ(ItemFindUnownedTopTreasure(), expected);
}

TEST_F(ItemTest, CourtTitleHolderHoldsOneTitle) {
    CourtTitleSetHolder(3, 12);
    CourtTitleSetHolder(8, 12);
    CourtTitleSetHolder(5, 12);
    EXPECT_EQ(CourtTitleGetHolder(3), 255u);
    EXPECT_EQ(CourtTitleGetHolder(8), 255u);
    EXPECT_EQ(CourtTitleGetHolder(5), 12u);
    CourtTitleSetHolder(5, 254);
    EXPECT_EQ(CourtTitleGetHolder(5), 254u);

    // Written directly because the setter would take the holder's earlier title away.
    for (uint32_t n : {20u, 40u, 60u}) CourtTitleRecord(n)[0] = 33;  // data may give several
    CourtTitleRecord(20)[1] = 5;
    CourtTitleRecord(40)[1] = 5;
    CourtTitleRecord(60)[1] = 4;
    // Titles 20 and 40 tie at 5 in byte 1, and the later one wins.
    EXPECT_EQ(CourtTitleFindHighestOf(33), 40u);
    EXPECT_EQ(CourtTitleFindHighestOf(34), 255u);
    EXPECT_STREQ(CourtTitleGetRankName(40), "从四位下");
}

TEST_F(ItemTest, MissionKindBitsAndTargetNames) {
    // The word is 0x1FD5: minimum rank 5 in bits 0-2, target kind 2 in bits 3-5, category 3 in
    // bits 6-7.
    WriteU16LE(MissionKindRecord(2), 0x1F05 | (2 << 3) | (3 << 6));
    EXPECT_EQ(MissionKindGetMinimumRank(2), 5u);
    EXPECT_EQ(MissionKindGetMeritWeight(2), 5u);
    EXPECT_EQ(MissionKindGetTargetKind(2), 2u);
    EXPECT_EQ(MissionKindGetCategory(2), 3u);
    EXPECT_EQ(MissionKindSkipsReportPrompt(2), 1u);
    EXPECT_EQ(MissionKindIsTownMission(2), 1u);
    EXPECT_EQ(MissionKindGetOfferClass(2), 3u);
    EXPECT_EQ(MissionKindHasBudget(2), 1u);

    std::memcpy(ProvinceRecord(7) + 5, "PV", 2);
    const struct {
        uint32_t kind, target;
        const char* name;
    } cases[] = {{0, 0, "没有"}, {1, 7, "PV"}, {5, 4, "近畿地区"}, {3, 9, "灭亡"}, {6, 0, ""}, {7, 0, ""}};
    for (const auto& c : cases) {
        WriteU16LE(MissionKindRecord(3), c.kind << 3);
        EXPECT_STREQ(MissionKindGetTargetName(3, c.target), c.name) << c.kind;
    }
    EXPECT_STREQ(MissionKindGetTargetName(0, 7), "墨俣");
    EXPECT_STREQ(MissionKindGetTargetName(0, 200), "墨俣");
}

TEST_F(ItemTest, TownLayoutSlotsAndFacilityNames) {
    uint8_t* r = TownLayoutRecord(20);
    std::memset(r, FACILITY_NONE, 10);
    r[2] = FACILITY_INN;
    // Slot 2 has its x and y at 10 + 2 * 2 and its width and height at 30 + 2 * 2, in units of 8
    // pixels: x 3 becomes 24.
    r[10 + 4] = 3;
    r[10 + 5] = 7;
    r[30 + 4] = 10;
    r[30 + 5] = 2;
    EXPECT_EQ(TownLayoutIdValid(20), 1u);
    EXPECT_EQ(TownLayoutIdValid(21), 0u);
    EXPECT_EQ(TownLayoutGetFacility(20, 2), static_cast<uint32_t>(FACILITY_INN));
    EXPECT_EQ(TownLayoutGetFacility(20, 10), static_cast<uint32_t>(FACILITY_NONE));
    EXPECT_EQ(TownLayoutGetButtonX(20, 2), 3u);
    int x = 0, y = 0;
    TownLayoutGetButtonOrigin(20, 2, &x, &y);
    EXPECT_EQ(x, 24);
    EXPECT_EQ(y, 56);
    EXPECT_EQ(TownLayoutGetButtonWidth(20, 2), 80u);
    EXPECT_EQ(TownLayoutGetButtonHeight(20, 2), 16u);
    EXPECT_EQ(TownLayoutGetButtonLeft(20, 10), 0u);
    EXPECT_EQ(TownLayoutHasFacility(20, FACILITY_INN), 1u);
    EXPECT_EQ(TownLayoutHasFacility(20, FACILITY_TAVERN), 0u);
    // Empty slots hold this value, yet asking for it finds nothing.
    EXPECT_EQ(TownLayoutHasFacility(20, FACILITY_NONE), 0u);
    EXPECT_STREQ(FacilityNameText(FACILITY_SAMURAI_RESIDENCE), "武家宅邸");
    EXPECT_STREQ(FacilityNameText(18), "错误");
    EXPECT_STREQ(FacilityGetName(FACILITY_PALACE), "御所");
}

}  // namespace
