// The generated siege data: the castle whose keep lacks a defender post,
// and the pictures of the flooded stages, one for each stage of the four
// flood sets, their works growing and their castle the set's.
#include <cstring>
#include <vector>

#include "tests/battle/battle_fixture.h"
#include "tools/datakit/battle_graphics_file.h"

namespace {

class BattleSiegeDataTest : public BattleTest {};

TEST_F(BattleSiegeDataTest, OneCastleLacksADefenderPostAndTheOthersHaveAll) {
    for (uint32_t set = 4; set < datakit::kBattleMapRecordCount; ++set) {
        SCOPED_TRACE(set);
        OpenMap(BATTLE_MODE_SIEGE);
        BattleMapSetSet(set);
        ASSERT_EQ(BattleLoadMapRecord(), 1u);
        for (uint32_t i = 0; i < 5; ++i) {
            const bool absent = set == datakit::kAbsentDefenderPostSet && i == datakit::kAbsentDefenderPost;
            EXPECT_EQ(BattleCellValid(BattleMapDefenderPoint(i)), absent ? 0u : 1u) << "post " << i;
        }
    }
}

// The file's map slots and castles (slot 4 first), as the battle reads them.
constexpr size_t kSlotBytes = 768 + 640 * 480;
constexpr size_t kMapSlotsAt = 3329792;
constexpr size_t kCastleBytes = 224 * 160;
constexpr size_t kCastlesAt = kMapSlotsAt + 44 * kSlotBytes;

TEST_F(BattleSiegeDataTest, EachFloodStageHasAPictureOfItsOwn) {
    const std::vector<uint8_t> file = datakit::BuildBattleGraphicsFile(datakit::BuildBattleMapFile());
    ASSERT_EQ(file.size(), datakit::kBattleGraphicsFileBytes);
    auto palette = [&](size_t slot) { return file.data() + kMapSlotsAt + slot * kSlotBytes; };
    auto pixels = [&](size_t slot) { return palette(slot) + 768; };
    auto castle = [&](size_t slot) { return file.data() + kCastlesAt + (slot - 4) * kCastleBytes; };
    for (uint32_t set : datakit::kFloodSets)
        for (uint32_t stage = 1; stage <= 5; ++stage) {
            SCOPED_TRACE(set + stage);
            EXPECT_NE(std::memcmp(pixels(set + stage), pixels(set + stage - 1), 640 * 480), 0) << "stage " << stage;
            EXPECT_EQ(std::memcmp(palette(set + stage), palette(set), 768), 0) << "the set's colours";
            EXPECT_EQ(std::memcmp(castle(set + stage), castle(set), kCastleBytes), 0) << "the set's castle";
        }
    // The works stand from stage 1 on the dry cells of the works points: set
    // 8's second point, (6, 0) at height 0, is drawn about (560, 216).
    size_t changed = 0;
    for (size_t y = 200; y < 222; ++y)
        for (size_t x = 536; x < 584; ++x) changed += pixels(8)[y * 640 + x] != pixels(9)[y * 640 + x];
    EXPECT_GT(changed, 100u);
}

}  // namespace
