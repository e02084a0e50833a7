// The battle graphics file and the graphics block: the file's layout as the
// kit writes it, the loader's windows, slots and palettes, the lookups, and
// a missing or short file.
#include <algorithm>
#include <filesystem>
#include <numeric>

#include "battle/battle_graphics.h"
#include "tests/battle/battle_screen_fixture.h"

namespace {

// The file palette entry i (red, green, blue) as the engine keeps it (blue,
// red, green).
std::array<uint8_t, 3> EngineEntry(const uint8_t* rgb, int i) { return {rgb[i * 3 + 2], rgb[i * 3], rgb[i * 3 + 1]}; }

// Returns the three bytes as the block stores them, with no reordering, so they compare directly
// with EngineEntry's result.
std::array<uint8_t, 3> BlockEntry(uint32_t palette, int i) {
    const uint8_t* p = BattleBlockAt(palette) + i * 3;
    return {p[0], p[1], p[2]};
}

}  // namespace

TEST(BattleGraphicsLayout, TheEffectKindsTileTheirAreaAndTheFileHasItsSize) {
    std::vector<BattleEffectKind> kinds;
    for (uint32_t k = 0; k < kBattleEffectKinds; ++k) kinds.push_back(BattleEffectKindOf(k));
    // Kind numbers do not follow the order in the file, so the kinds are sorted by offset before
    // they are laid end to end.
    std::sort(kinds.begin(), kinds.end(), [](auto& a, auto& b) { return a.offset < b.offset; });
    uint32_t at = 0;
    for (const BattleEffectKind& k : kinds) {
        // Each kind must start where the one before it ended; a gap or an overlap shows up here.
        EXPECT_EQ(k.offset, at);
        at += uint32_t(k.frames) * k.width * k.height;
    }
    EXPECT_EQ(at, kBattleEffectBytes);
    // The panel is the last part of the file and the saved screen the last part of the block, so
    // the end of each must equal the whole size.
    EXPECT_EQ(wgrp::kPanel + kBattlePanelBytes, wgrp::kFileBytes);
    EXPECT_EQ(battle_block::kScreenSave + wgrp::kScreenBytes, battle_block::kBytes);
    EXPECT_EQ(datakit::kBattleGraphicsFileBytes, wgrp::kFileBytes);
}

// The player's banner (set 14, set 15 in the free story) is told apart from
// every clan's and general's banner at a glance.
TEST(BattleGraphicsLayout, ThePlayersBannerStandsApartFromEveryOther) {
    const std::array<uint8_t, 768> palette = datakit::BattleBasePalette();
    auto colour = [&](uint32_t set) {
        const uint8_t* c = palette.data() + (datakit::battle_colour::kClanFirst + set) * 3;
        return std::array<int, 3>{c[0], c[1], c[2]};
    };
    for (uint32_t player : {14u, 15u})
        for (uint32_t set = 0; set < 20; ++set) {
            if (set == player) continue;
            const std::array<int, 3> a = colour(player), b = colour(set);
            const int d2 =
                (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
            // Comparing squares avoids a root. A difference of 60 in one component is enough, as
            // is 35 in all three: 3 x 1225 = 3675, against 3600.
            EXPECT_GE(d2, 60 * 60) << "the player's set " << player << " against set " << set;
        }
}

TEST(BattleGraphicsLayout, OverviewWindowsAndSpriteOffsets) {
    // The window is 40 cells of 16 pixels wide in an overview 128 cells wide. It starts 20 cells
    // left of the army, so x 50 gives 30, and is held between 0 and 128 - 40 = 88.
    EXPECT_EQ(BattleOverviewFirstX(10), 0u);
    EXPECT_EQ(BattleOverviewFirstY(5), 0u);
    EXPECT_EQ(BattleOverviewFirstX(120), 88u);
    EXPECT_EQ(BattleOverviewFirstY(60), 34u);
    EXPECT_EQ(BattleOverviewFirstX(50), 30u);
    // Type 3, not a command unit, facing 3, step 7 (frame 1).
    EXPECT_EQ(BattleUnitSpriteOffset(3, 0, 3, BattleStepFrame(7)), 3u * 122880 + 61440 + 3 * 15360 + 5120);
    // The same offset as one number: 368640 + 61440 + 46080 + 5120. A type holds the command
    // unit's half first, then the ordinary one; each half has four facings of three frames.
    EXPECT_EQ(BattleUnitSpriteOffset(3, 0, 3, BattleStepFrame(7)), 481280u);
    // The frames swing back and forth with a period of four steps, so step 7 shows the same frame
    // as step 3, which is 1.
    const uint32_t frames[] = {0, 1, 2, 1, 0};
    for (uint32_t step = 0; step < 5; ++step) EXPECT_EQ(BattleStepFrame(step), frames[step]) << step;
}

TEST(BattleGraphicsLayout, ClanBannerSets) {
    // Clan 2 has set 15 in the story, but in free mode it falls back to its side's number, 0 or 1.
    // Clans 14 and 255 fall back in the same way.
    struct Case {
        uint32_t clan, side, freeMode, set;
    } cases[] = {{0, 0, 0, 2},  {1, 1, 0, 13}, {2, 1, 0, 15}, {2, 1, 1, 1},  {2, 0, 1, 0},
                 {20, 1, 1, 3}, {13, 0, 0, 4}, {14, 0, 0, 0}, {255, 1, 0, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(BattleBannerSetOfClan(c.clan, c.side, c.freeMode), c.set)
            << c.clan << " " << c.side << " " << c.freeMode;
}

TEST(BattleGraphicsLayout, TheNightHalvesTheTerrainColoursOnly) {
    uint8_t day[768], night[768];
    for (int i = 0; i < 768; ++i) day[i] = uint8_t(i % 64);
    // Entry 200 starts at byte 600. Halving drops the remainder: 63 becomes 31, 40 becomes 20 and
    // 21 becomes 10.
    day[200 * 3] = 63, day[200 * 3 + 1] = 40, day[200 * 3 + 2] = 21;
    BattleMakeNightPalette(day, night);
    EXPECT_EQ(night[600], 31);
    EXPECT_EQ(night[601], 20);
    EXPECT_EQ(night[602], 10);
    // 159 and 246 lie just outside the halved range and 160 and 245 are its ends, so a limit that
    // is off by one fails here.
    for (int i : {0, 100, 159, 246, 255})
        for (int c = 0; c < 3; ++c) EXPECT_EQ(night[i * 3 + c], day[i * 3 + c]) << i;
    for (int i : {160, 245}) EXPECT_EQ(night[i * 3], day[i * 3] >> 1) << i;
}

class BattleGraphicsTest : public BattleScreenTest {};

TEST_F(BattleGraphicsTest, TheOverviewWindowIsReadAroundTheArmy) {
    BattleGraphicsPlan plan;
    // Both coordinates are near the far edges, so the window is held at column 88 and row 34.
    plan.mapX = 120, plan.mapY = 60;
    ASSERT_EQ(BattleLoadGraphicsFor(plan), 1);
    const std::vector<uint8_t>& file = GraphicsFile();
    const uint32_t first = 2348160;  // (34 × 16) rows of 2048 and 88 × 16 in
    EXPECT_TRUE(std::equal(file.begin() + first, file.begin() + first + 640, BattleBlockAt(battle_block::kOverview)));
    // Rows are 2048 bytes apart in the file but 640 in the block. Checking the last row as well as
    // the first catches a wrong step between rows.
    const uint32_t last = first + 479 * 2048;
    EXPECT_TRUE(
        std::equal(file.begin() + last, file.begin() + last + 640, BattleBlockAt(battle_block::kOverview + 479 * 640)));
}

TEST_F(BattleGraphicsTest, ASiegeStageReadsItsMapSlotAndCastleWithThePalettesConverted) {
    BattleGraphicsPlan plan;
    plan.slot = 31;  // set 29, stage 2
    plan.siege = true;
    plan.bannerSet[0] = 5, plan.bannerSet[1] = 7;
    ASSERT_EQ(BattleLoadGraphicsFor(plan), 1);
    const std::vector<uint8_t>& file = GraphicsFile();
    // A slot is a 768-byte palette and 640 x 480 pixels, 307968 bytes. Slot 31 therefore lies
    // 9547008 bytes after the first slot, which starts at 3329792.
    const uint8_t* slot = file.data() + 12876800;
    // Colours 0-159 from the base palette, the rest from the slot, both
    // converted.
    EXPECT_EQ(BlockEntry(battle_block::kDayPalette, 17), EngineEntry(file.data(), 17));
    EXPECT_EQ(BlockEntry(battle_block::kDayPalette, 200), EngineEntry(slot, 200));
    // Colour 17 is below 160, so the night palette must hold it at full brightness.
    EXPECT_EQ(BlockEntry(battle_block::kNightPalette, 17), EngineEntry(file.data(), 17));
    // The map's pixels, the empty ones showing the overview.
    const uint8_t* map = BattleBlockAt(battle_block::kMapPicture);
    const uint8_t* overview = BattleBlockAt(battle_block::kOverview);
    size_t own = 0, country = 0;
    for (uint32_t i = 0; i < 640 * 480; ++i) {
        const uint8_t p = slot[768 + i];
        EXPECT_EQ(map[i], p ? p : overview[i]) << i;
        (p ? own : country) += 1;
        // Stops at the first wrong pixel, so that a bad picture does not report up to 307200
        // failures.
        if (map[i] != (p ? p : overview[i])) break;
    }
    // Both kinds of pixel must occur, or one half of the rule above would go untested.
    EXPECT_GT(own, 0u);
    EXPECT_GT(country, 0u);
    EXPECT_TRUE(std::equal(file.begin() + 17848064, file.begin() + 17848064 + kBattleCastleBytes,
                           BattleBlockAt(battle_block::kCastle)));
    // Banner slots: the two sides' sets, then the file's sets 14 to 19.
    const uint32_t banners = wgrp::kBanners;
    EXPECT_TRUE(std::equal(file.begin() + banners + 5 * kBattleBannerSetBytes,
                           file.begin() + banners + 6 * kBattleBannerSetBytes, BattleBlockAt(battle_block::kBanners)));
    EXPECT_TRUE(std::equal(file.begin() + banners + 7 * kBattleBannerSetBytes,
                           file.begin() + banners + 8 * kBattleBannerSetBytes,
                           BattleBlockAt(battle_block::kBanners + kBattleBannerSetBytes)));
    // Slots 0 and 1 belong to the sides, so file set n from 14 to 19 lands in slot n - 12.
    EXPECT_TRUE(std::equal(file.begin() + banners + 14 * kBattleBannerSetBytes,
                           file.begin() + banners + 20 * kBattleBannerSetBytes,
                           BattleBlockAt(battle_block::kBanners + 2 * kBattleBannerSetBytes)));
}

TEST_F(BattleGraphicsTest, TheLookupsFindTheirPiecesAndReduceOutOfRangeNumbers) {
    OpenBattle(BATTLE_MODE_FIELD);
    Deploy(3, 2, 5, UNIT_CANNON, 255, 3);
    const uint8_t* sprites = BattleBlockAt(battle_block::kSprites);
    // Facing 4 stands for the unit's own facing, the last value given to Deploy: 3 here and 2 for
    // unit 5 below. A facing of 1 is taken as it is.
    EXPECT_EQ(BattleUnitSprite(3, 7, 4), sprites + 481280);
    EXPECT_EQ(BattleUnitSprite(3, 7, 1), sprites + 3 * 122880 + 61440 + 15360 + 5120);
    Deploy(5, 2, 5, UNIT_CAVALRY, 255, 2);
    EXPECT_EQ(BattleUnitSprite(5, 0, 4),
              sprites + 122880 + 2 * 15360);  // the command unit of side 1
    // Units run from 0 to 9, and a number past them gets null instead of being reduced.
    EXPECT_EQ(BattleUnitSprite(10, 0, 0), nullptr);
    const uint8_t* effects = BattleBlockAt(battle_block::kEffects);
    EXPECT_EQ(BattleEffectFrame(0, 12), effects + 525112 + 2 * 112 * 88);
    EXPECT_EQ(BattleEffectFrame(25, 0), effects);
    const uint8_t* panel = BattleBlockAt(battle_block::kPanel);
    EXPECT_EQ(BattlePanelPiece(8, 5), panel + 38830 + 5120);
    // Piece 7 comes back as piece 2, at 1024 bytes a piece.
    EXPECT_EQ(BattlePanelPiece(1, 7), panel + 8192 + 2 * 1024);
    EXPECT_EQ(BattlePanelPiece(9, 0), panel);
    // Digits take 96 bytes each and 960 a set; 13 is reduced to its last digit, 3.
    EXPECT_EQ(BattleDigit(2, 13), BattleBlockAt(battle_block::kDigits) + 960 * 2 + 3 * 96);
    EXPECT_EQ(BattleDigit(3, 4), BattleBlockAt(battle_block::kDigits));
    EXPECT_EQ(BattleMarkerSprite(0, 3), BattleBlockAt(battle_block::kMarkers) + 1368);
    EXPECT_EQ(BattleMarkerSprite(2, 4), BattleBlockAt(battle_block::kMarkers) + 2736 + 5120);
    // Personal banners: the player in each mode, person 4, and a general without
    // one.
    const uint8_t* banners = BattleBlockAt(battle_block::kBanners);
    Deploy(1, 1, 5, UNIT_FOOT, 0, 0);
    // General 0 is the player. Mode 0 takes block slot 2, the file's set 14, and mode 1 takes slot
    // 3, set 15.
    GameStateSetMode(0);
    EXPECT_EQ(BattleBannerSprite(1, 0, 0), banners + 2 * kBattleBannerSetBytes);
    GameStateSetMode(1);
    EXPECT_EQ(BattleBannerSprite(1, 0, 0), banners + 3 * kBattleBannerSetBytes);
    // Person 4 has a banner in block slot 5, the file's set 17, whatever the side's own banner is.
    BattleUnitSetGeneral(1, 4);
    EXPECT_EQ(BattleBannerSprite(1, 1, 2), banners + 5 * kBattleBannerSetBytes + 2 * 9408 + 3136);
    BattleUnitSetGeneral(6, 14);
    Deploy(6, 1, 1, UNIT_FOOT, 14, 0);
    // General 14 has no personal banner, so the unit shows that of side 1, in slot 1.
    EXPECT_EQ(BattleBannerSprite(6, 0, 0), banners + kBattleBannerSetBytes);
    theScreenPresenter.FreeGraphics();
    EXPECT_EQ(BattleUnitSprite(3, 0, 0), nullptr);
    EXPECT_EQ(BattleEffectFrame(0, 0), nullptr);
    EXPECT_EQ(BattleDigit(0, 0), nullptr);
}

// The clear weather mark is a sun with a crescent moon: it reads right on
// the night passes too, in colours the night palette leaves as they are.
TEST_F(BattleGraphicsTest, TheClearWeatherMarkHasItsMoonBesideItsSun) {
    BattleGraphicsPlan plan;
    ASSERT_EQ(BattleLoadGraphicsFor(plan), 1);
    const uint8_t* clear = BattlePanelPiece(3, 0);
    ASSERT_NE(clear, nullptr);
    auto count = [&](uint8_t colour) { return std::count(clear, clear + 32 * 32, colour); };
    EXPECT_GT(count(datakit::battle_colour::kFlame), 20);
    EXPECT_GT(count(datakit::battle_colour::kMoon), 20);
    // The night palette halves colours 160 to 245, so pixels below 160 look the same by day and by
    // night.
    for (int i = 0; i < 32 * 32; ++i) EXPECT_LT(clear[i], 160) << "a terrain colour at " << i;
}

TEST_F(BattleGraphicsTest, AMissingOrShortFileLeavesAClearedBlockAndTheScreensPalette) {
    uint8_t shown[768];
    // A pattern of its own makes the screen's palette easy to tell from the file's when the loader
    // falls back to it.
    for (int i = 0; i < 768; ++i) shown[i] = uint8_t(i * 7);
    PaletteSetSource(shown, window);
    // The block is filled with 0xAB first, so the zeros checked below must come from the loader's
    // clearing and not from memory that was already empty.
    std::memset(theBattleGraphics.Data(), 0xAB, battle_block::kBytes);
    std::filesystem::remove("WGRP.DAT");
    BattleGraphicsPlan plan;
    EXPECT_EQ(BattleLoadGraphicsFor(plan), 0);
    EXPECT_TRUE(std::equal(shown, shown + 768, BattleBlockAt(battle_block::kDayPalette)));
    const uint8_t* map = BattleBlockAt(battle_block::kMapPicture);
    EXPECT_TRUE(std::all_of(map, map + 640 * 480, [](uint8_t p) { return p == 0; }));
    EXPECT_EQ(*BattleBlockAt(battle_block::kPanel), 0);
    // A file cut inside the map slots: the overview is there, the slot's palette
    // is not.
    const std::vector<uint8_t>& file = GraphicsFile();
    // Slot 5 starts at 3329792 + 5 x 307968 = 4869632, beyond the cut at 4000000, while the
    // overview before the slots is complete.
    WriteFile("WGRP.DAT", std::vector<uint8_t>(file.begin(), file.begin() + 4000000));
    plan.slot = 5;
    EXPECT_EQ(BattleLoadGraphicsFor(plan), 0);
    // The file's base palette could still be read, yet the day palette must stay the screen's as a
    // whole, not a mixture of the two.
    EXPECT_TRUE(std::equal(shown, shown + 768, BattleBlockAt(battle_block::kDayPalette)));
    EXPECT_TRUE(std::equal(file.begin() + wgrp::kOverview, file.begin() + wgrp::kOverview + 640,
                           BattleBlockAt(battle_block::kOverview)));
    EXPECT_EQ(*BattleBlockAt(battle_block::kSprites + 100), 0);
    // The block of a battle without graphics draws nothing and answers null.
    theScreenPresenter.FreeGraphics();
    // With the block freed, the load must fail without making a new one, as the null below shows.
    EXPECT_EQ(BattleLoadGraphicsFor(plan), 0);
    EXPECT_EQ(BattleBlockAt(0), nullptr);
}
