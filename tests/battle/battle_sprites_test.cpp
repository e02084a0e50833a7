// The battle sprite list: its operations and limits, the depth order, what
// the drawing puts on the screen, the scene built from the records, the
// unit animation timer and the number drawing.
#include "battle/battle_sprites.h"

#include "battle/battle_lerp.h"
#include "tests/battle/battle_screen_fixture.h"

namespace {

// Checks the battle sprite code by filling one global list, drawing it, and reading back list
// slots, draw order or single screen pixels. The list tests clear theBattleSprites first because
// it outlives each test, and they use the helpers here to make shown, transparent sprites that
// differ in id and depth keys, and to read the ids in drawing order. The fixture tests open a
// battle before anything else, then either add sprites by hand or let BattleBuildScene derive them
// from units and cells. After a unit changes, BattleRefreshUnitSprites or BattleAnimateUnits has
// to run before its sprites are compared again.
BattleSprite Entry(int16_t id, uint16_t layer = LAYER_SCENE, uint16_t primary = 0, int16_t secondary = 0) {
    BattleSprite s;
    s.kind = SPRITE_TRANSPARENT | SPRITE_SHOWN;
    s.id = id;
    s.layer = layer;
    s.primary = primary;
    s.secondary = secondary;
    return s;
}

// Reads the order left by BattleDrawSprites, so call that after the last add; the ids then come
// out back to front.
std::vector<int16_t> DrawOrder() {
    std::vector<int16_t> ids;
    for (uint32_t i = 0; i < BattleDrawOrderCount(); ++i) ids.push_back(BattleDrawOrderAt(i)->id);
    return ids;
}

}  // namespace

TEST(BattleSpriteList, AddFindRemoveAndItsLimits) {
    BattleSpriteClearAll();
    EXPECT_EQ(BattleSpriteRemoveAt(0), 0u);  // an empty list stays empty
    // An add returns the new count, 1 to 256. Ids equal slot numbers here, and the later index
    // checks rely on that, so a failure stops the test.
    for (int i = 0; i < 256; ++i) ASSERT_EQ(BattleSpriteAdd(Entry(int16_t(i))), uint32_t(i + 1));
    // The list is full: the add returns 0, which no successful add can return, and the count stays
    // at 256.
    EXPECT_EQ(BattleSpriteAdd(Entry(999)), 0u);
    EXPECT_EQ(theBattleSprites.count, 256u);
    // 256 means not found, since valid slots end at 255; the lookup by id gives null instead.
    EXPECT_EQ(BattleSpriteFind(999), 256u);
    EXPECT_EQ(BattleSpriteGet(999), nullptr);
    // Removal closes the gap: everything after slot 10 moves down one, so id 11 lands in slot 10
    // and the freed last slot becomes empty.
    EXPECT_EQ(BattleSpriteRemoveAt(10), 255u);
    EXPECT_EQ(BattleSpriteFind(11), 10u);
    EXPECT_EQ(theBattleSprites.entries[255].kind, SPRITE_EMPTY);
    // An index at or past the count changes nothing, even below 256.
    EXPECT_EQ(BattleSpriteRemoveAt(255), 255u);
    EXPECT_EQ(BattleSpriteFind(255), 254u);
    EXPECT_EQ(BattleSpriteRemoveAt(300), 255u);
    BattleSprite out;
    BattleSpriteRead(0, &out);
    EXPECT_EQ(out.id, 0);
    // Slot 256 is out of range, so the write is dropped and the read leaves `out` as it was. It
    // still holds id 0 from slot 0, where a stored entry would have shown 7.
    BattleSpriteWrite(256, Entry(7));
    BattleSpriteRead(256, &out);
    EXPECT_EQ(out.id, 0);
    // The lookup returns the live entry, not a copy, so the change shows in the list. Id 5 is
    // still in slot 5 because the removal was above it.
    BattleSpriteGet(5)->x = 40;
    EXPECT_EQ(theBattleSprites.entries[5].x, 40);
    BattleSpriteClearAll();
    EXPECT_EQ(theBattleSprites.count, 0u);
    EXPECT_EQ(BattleSpriteFind(0), 256u);
}

TEST(BattleSpriteList, TheDepthOrderIsLayerThenPrimaryThenSecondaryKey) {
    BattleSpriteClearAll();
    BattleSpriteAdd(Entry(1, LAYER_OVERLAY, 0, 0));
    BattleSpriteAdd(Entry(2, LAYER_SCENE, 300, 40));
    BattleSpriteAdd(Entry(3, LAYER_SCENE, 200, 500));
    BattleSpriteAdd(Entry(4, LAYER_SCENE, 300, -20));
    BattleSpriteAdd(Entry(5, LAYER_BACKGROUND, 900, 0));
    BattleSpriteAdd(Entry(6, LAYER_SCENE, 301, -100));  // a banner: one below its unit's key
    BattleSpriteAdd(Entry(7, LAYER_SCENE, 300, 40));    // an equal key keeps its slot order
    BattleDrawSprites();
    // Background 5 comes first despite its primary key of 900. In the scene layer 200 precedes
    // 300; within 300 the secondary keys give -20, then 40 twice in the order added; 301 follows,
    // and the overlay ends the list.
    EXPECT_EQ(DrawOrder(), (std::vector<int16_t>{5, 3, 4, 2, 7, 6, 1}));
    BattleSpriteClearAll();
}

TEST(BattleLerp, InterpolatesInSignedIntegers) {
    EXPECT_EQ(BattleLerp(0, 320, 16, 32), 160);
    // -638 * 1 / 32 is -19.9, cut towards zero to -19, giving 621; rounding down would give 620.
    // The next case cuts -6.7 to -6 in the same way.
    EXPECT_EQ(BattleLerp(640, 2, 1, 32), 621);
    EXPECT_EQ(BattleLerp(10, -10, 1, 3), 4);
    // Zero steps returns the start value rather than dividing by zero.
    EXPECT_EQ(BattleLerp(7, 99, 5, 0), 7);
}

class BattleSpritesTest : public BattleScreenTest {};

TEST_F(BattleSpritesTest, TheDrawPutsEachKindOnTheScreen) {
    OpenBattle(BATTLE_MODE_FIELD);
    std::vector<uint8_t> picture(4 * 4, 0);
    for (int i = 0; i < 8; ++i) picture[size_t(i)] = 77;  // top two rows opaque, the rest colour 0
    BattleSprite opaque = Entry(1, LAYER_BACKGROUND);
    opaque.kind = SPRITE_OPAQUE | SPRITE_SHOWN;
    opaque.x = 10, opaque.y = 10, opaque.w = 4, opaque.h = 4, opaque.pixels = picture.data();
    BattleSprite clear = opaque;
    clear.kind = SPRITE_TRANSPARENT | SPRITE_SHOWN;
    clear.x = 100, clear.layer = LAYER_SCENE;
    BattleSprite hidden = clear;
    hidden.kind = SPRITE_TRANSPARENT;
    hidden.x = 200;
    // Static so that the lambda can write it without a capture.
    static int painted = 0;
    BattleSprite painter = Entry(4, LAYER_OVERLAY);
    painter.kind = SPRITE_PAINTER | SPRITE_SHOWN;
    painter.painter = [](const BattleSprite& s) { painted = s.id; };
    BattleSpriteClearAll();
    for (const BattleSprite& s : {opaque, clear, hidden, painter}) BattleSpriteAdd(s);
    theScreenWindow.BeginUpdate();
    // The fill is neither 0 nor 77, so an untouched pixel can be told from a copied colour 0.
    theScreenWindow.DrawRect(0, 0, 640, 480, BOX_FILL, RASTER_COPY, 33);
    theScreenWindow.EndUpdate();
    // The repaint draws only a dirty scene and clears the mark, as the second repaint below shows.
    BattleMarkSceneDirty();
    BattleRepaintScene();
    EXPECT_FALSE(BattleSceneIsDirty());
    EXPECT_EQ(Pixel(10, 10), 77);
    EXPECT_EQ(Pixel(10, 12), 0);  // opaque: colour 0 copied
    EXPECT_EQ(Pixel(100, 10), 77);
    EXPECT_EQ(Pixel(100, 12), 33);  // transparent: colour 0 leaves the screen
    EXPECT_EQ(Pixel(200, 10), 33);  // not shown
    EXPECT_EQ(painted, 4);
    painted = 0;
    BattleRepaintScene();  // not dirty: nothing drawn
    EXPECT_EQ(painted, 0);
}

TEST_F(BattleSpritesTest, TheSceneStandsEachUnitAtItsCellAndHidesThoseInTheCastle) {
    LoadWorld(0);
    OpenBattle(BATTLE_MODE_SIEGE, 4);
    const BattleCell keep = BattleKeepCell();
    ASSERT_TRUE(BattleCellValid(keep));
    Deploy(0, 0, 0, UNIT_CAVALRY, 255, 1);
    Deploy(1, 6, 6, UNIT_MUSKET, 255, 2);
    Deploy(5, keep.x, keep.y);
    Deploy(6, keep.x, keep.y);
    // Object 11 yields the watchtower looked up below as 42: at seven cells to a row, cell (0, 6)
    // is 6 * 7 + 0.
    BattleCellSetObject(BattleCellAt(0, 6), 11);
    theBattleMap.terrain[6] = TERRAIN_KEEP;  // a second keep cell draws no second castle
    BattleBuildScene();
    for (uint32_t u : {0u, 1u}) {
        const BattleSprite* s = BattleSpriteGet(int16_t(SPRITE_ID_UNIT + u));
        ASSERT_NE(s, nullptr) << u;
        const BattleCell o = BattleCellSpriteOrigin(BattleUnitGetCell(u));
        EXPECT_EQ(s->x, o.x);
        EXPECT_EQ(s->y, o.y);
        EXPECT_TRUE(s->kind & SPRITE_SHOWN);
        EXPECT_EQ(s->pixels, BattleUnitSprite(u, 0, 4));
        const BattleSprite* b = BattleSpriteGet(int16_t(SPRITE_ID_BANNER + u));
        ASSERT_NE(b, nullptr);
        // The higher primary key draws the banner after its unit, hence over it.
        EXPECT_EQ(b->primary, s->primary + 1);
    }
    for (uint32_t u : {5u, 6u}) EXPECT_FALSE(BattleSpriteGet(int16_t(SPRITE_ID_UNIT + u))->kind & SPRITE_SHOWN) << u;
    // One castle, at the keep; the watchtower; the panel last.
    uint32_t castles = 0;
    // Counts over the whole list, because a lookup by id could not reveal a duplicate.
    for (uint32_t i = 0; i < theBattleSprites.count; ++i) castles += theBattleSprites.entries[i].id == SPRITE_ID_CASTLE;
    EXPECT_EQ(castles, 1u);
    EXPECT_EQ(BattleSpriteGet(SPRITE_ID_CASTLE)->x, 176);
    EXPECT_NE(BattleSpriteGet(int16_t(SPRITE_ID_WATCHTOWER + 42)), nullptr);
    EXPECT_EQ(theBattleSprites.entries[theBattleSprites.count - 1].id, SPRITE_ID_PANEL);
    // The unit's pixels reach the screen at its origin.
    BattleRepaintScene();
    // Unit 1 at (6, 6): nothing stands over it.
    const BattleSprite* s = BattleSpriteGet(SPRITE_ID_UNIT + 1);
    int matched = 0, opaque = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 80; ++x) {
            const uint8_t p = s->pixels[y * 80 + x];
            const BattleSprite* banner = BattleSpriteGet(SPRITE_ID_BANNER + 1);
            // Turns a unit pixel into banner coordinates: if the banner starts 12 to the right of
            // the unit, unit column 20 is banner column 8. Covered pixels are skipped, as the
            // screen shows the banner there.
            const int bx = s->x + x - banner->x, by = s->y + y - banner->y;
            const bool underBanner = bx >= 0 && by >= 0 && bx < 56 && by < 56 && banner->pixels[by * 56 + bx] != 0;
            if (p == 0 || underBanner) continue;
            ++opaque;
            matched += Pixel(s->x + x, s->y + y) == p;
        }
    // Keeps the comparison below from passing on an empty or fully covered picture.
    EXPECT_GT(opaque, 100);
    EXPECT_EQ(matched, opaque);
}

TEST_F(BattleSpritesTest, UnitsOnACampAreHiddenAndARefreshFollowsTheUnit) {
    OpenBattle(BATTLE_MODE_FIELD);
    BattleCellSetObject(BattleCellAt(2, 10), 1);
    BattleCellSetObject(BattleCellAt(1, 3), 5);
    Deploy(0, 2, 10);
    BattleBuildScene();
    // A field row has five cells, so (2, 10) is 10 * 5 + 2 = 52, and the fence at (1, 3) is 16.
    EXPECT_NE(BattleSpriteGet(int16_t(SPRITE_ID_CAMP + 52)), nullptr);
    EXPECT_EQ(BattleSpriteGet(int16_t(SPRITE_ID_FENCE + 16))->pixels, BattleMarkerSprite(0, 1));
    EXPECT_FALSE(BattleSpriteGet(SPRITE_ID_UNIT)->kind & SPRITE_SHOWN);
    BattleUnitSetCell(0, BattleCellAt(3, 9));
    BattleUnitSetFacing(0, 2);
    // Moving the unit changes only its record; this brings position, picture and visibility up to
    // date, and off the camp the unit shows again.
    BattleRefreshUnitSprites(0);
    const BattleSprite* s = BattleSpriteGet(SPRITE_ID_UNIT);
    EXPECT_TRUE(s->kind & SPRITE_SHOWN);
    EXPECT_EQ(s->x, BattleCellSpriteOrigin(BattleCellAt(3, 9)).x);
    EXPECT_EQ(s->pixels, BattleUnitSprite(0, 0, 2));
    BattleUnitSetStatus(0, UNIT_WIPED_OUT);
    // For a wiped-out unit the refresh removes both sprites instead of hiding them.
    BattleRefreshUnitSprites(0);
    EXPECT_EQ(BattleSpriteGet(SPRITE_ID_UNIT), nullptr);
    EXPECT_EQ(BattleSpriteGet(SPRITE_ID_BANNER), nullptr);
}

TEST_F(BattleSpritesTest, TheWalkingFramesStepByTickAndByTime) {
    OpenBattle(BATTLE_MODE_FIELD);
    BattleCellSetObject(BattleCellAt(2, 0), 1);
    Deploy(0, 2, 5);
    BattleBuildScene();
    for (int i = 0; i < 3; ++i) BattleAnimateUnits(0);
    EXPECT_EQ(BattleAnimationFrame(), 0u);
    // With argument 0 the calls themselves are counted, and every fourth one steps the frame.
    BattleAnimateUnits(0);
    EXPECT_EQ(BattleAnimationFrame(), 1u);
    EXPECT_EQ(BattleSpriteGet(SPRITE_ID_UNIT)->pixels, BattleUnitSprite(0, 1, 4));
    EXPECT_EQ(BattleSpriteGet(int16_t(SPRITE_ID_CAMP + 2))->pixels, BattleMarkerSprite(2, 1));
    // By time: the first call starts the clock over, steps come every 200 ms.
    BattleAnimateUnits(1);
    EXPECT_EQ(BattleAnimationFrame(), 0u);
    platform::headless::AdvanceClock(199);
    BattleAnimateUnits(1);
    EXPECT_EQ(BattleAnimationFrame(), 0u);
    // 199 ms was one short; this completes the 200 and the frame steps.
    platform::headless::AdvanceClock(1);
    BattleAnimateUnits(1);
    EXPECT_EQ(BattleAnimationFrame(), 1u);
    EXPECT_EQ(BattleSpriteGet(SPRITE_ID_BANNER)->pixels, BattleBannerSprite(0, 1, 4));
    platform::headless::AdvanceClock(200);
    BattleAnimateUnits(1);
    EXPECT_EQ(BattleAnimationFrame(), 2u);
}

TEST_F(BattleSpritesTest, NumbersDrawTheirLastFiveDigitsCentred) {
    OpenBattle(BATTLE_MODE_FIELD);
    // Compares only the digit's nonzero pixels, since colour 0 leaves the background in place.
    auto drawnAt = [&](int x, uint32_t digit) {
        const uint8_t* d = BattleDigit(1, digit);
        for (int j = 0; j < 12; ++j)
            for (int i = 0; i < 8; ++i)
                if (d[j * 8 + i] != 0 && Pixel(x + i, 100 + j) != d[j * 8 + i]) return false;
        return true;
    };
    theScreenWindow.BeginUpdate();
    theScreenWindow.DrawRect(0, 0, 640, 480, BOX_FILL, RASTER_COPY, 33);
    // Six digits exceed the field, so the leading 1 is dropped and 2 to 6 stand 8 pixels apart
    // from x = 200.
    BattleDrawNumber(200, 100, 123456, 1);
    BattleDrawNumber(400, 100, 42, 1);
    theScreenWindow.EndUpdate();
    const uint32_t digits[5] = {2, 3, 4, 5, 6};
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(drawnAt(200 + 8 * i, digits[i])) << i;
    // Three digits are missing, so 3 * 4 = 12 moves the first one from 400 to 412.
    EXPECT_TRUE(drawnAt(412, 4));  // two digits: the field shifts by 4 for each missing one
    EXPECT_TRUE(drawnAt(420, 2));
    // Still the fill colour: missing digits are left blank, not drawn as zeros.
    EXPECT_EQ(Pixel(405, 104), 33);
}
