// The battle animations on the headless battle screen with its virtual
// clock: what each frame shows (read by a watching painter at the top of the
// sprite list, as the screen is drawn), how long the animations take in
// normal and fast mode and with the left button held, the sounds they play,
// and that every sprite they add is gone when they return.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "battle/battle_animations.h"
#include "battle/battle_graphics.h"
#include "battle/battle_moves.h"
#include "platform/headless.h"
#include "tests/battle/battle_screen_fixture.h"

namespace {

// One drawn frame as the player sees it: the sprites shown, their places
// and pictures.
struct Seen {
    int16_t id;
    int16_t x, y;
    // Compared by address: a test expects the very pointer that BattleEffectFrame or
    // BattleUnitSprite returns.
    const uint8_t* pixels;
    // For a pop-up the low 24 bits hold the number and the top 8 its style.
    int32_t value;
};
// One entry per painting of the scene, in order, so the index is the frame number of the animation
// once the list has been cleared.
std::vector<std::vector<Seen>> gFrames;

// Runs as the painter of sprite 9999 and leaves that sprite out. It copies the fields, because the
// animation goes on changing the sprites in the list after the frame is painted.
void Watch(const BattleSprite&) {
    std::vector<Seen> frame;
    for (uint32_t i = 0; i < theBattleSprites.count; ++i) {
        const BattleSprite& s = theBattleSprites.entries[i];
        if ((s.kind & SPRITE_SHOWN) && s.id != 9999) frame.push_back({s.id, s.x, s.y, s.pixels, s.value});
    }
    gFrames.push_back(std::move(frame));
}

// Null means the sprite was not shown in that frame. The result points into the frame, so it must
// not be used after gFrames is cleared.
const Seen* Find(const std::vector<Seen>& frame, int id) {
    for (const Seen& s : frame)
        if (s.id == id) return &s;
    return nullptr;
}

// The presenter of the tests: the animations, with the sounds recorded.
class Recorder : public BattleAnimatingPresenter {
public:
    void PlayEffect(uint32_t effect) override { sounds.push_back(effect); }
    std::vector<uint32_t> sounds;
};

// Swaps the recording presenter in for each test and collects the painted frames, so that a test
// can run an animation and then look at its time, sounds, frames and leftover sprites.
class BattleAnimationsTest : public BattleScreenTest {
protected:
    void SetUp() override {
        BattleScreenTest::SetUp();
        LoadWorld(0);
        previous_ = BattleSetPresenter(&recorder_);
        gFrames.clear();
    }
    void TearDown() override {
        // The earlier presenter goes back before recorder_ is destroyed with the fixture;
        // otherwise the battle would keep a pointer to a dead object.
        BattleSetPresenter(previous_);
        // Tests switch to fast mode, so the normal setting is put back for whatever runs next.
        GameStateSetBattleAnimNormal(1);
        BattleScreenTest::TearDown();
    }

    // A field battle with a unit of each side facing the other at (2, 6) and (2, 5).
    void Field() {
        OpenBattle(BATTLE_MODE_FIELD);
        Deploy(0, 2, 6, UNIT_FOOT, 255, 0);
        Deploy(5, 2, 5, UNIT_FOOT, 255, 2);
        Deploy(1, 1, 8, UNIT_MUSKET, 255, 0);
        BattleBuildScene();
        // The watcher comes after the scene is built, so that it joins the finished sprite list.
        AddWatcher();
    }

    // A siege of map set 4, the attackers before the walls.
    void Siege() {
        OpenBattle(BATTLE_MODE_SIEGE, 4);
        Deploy(0, 3, 6, UNIT_FOOT, 255, 0);
        Deploy(1, 2, 6, UNIT_CANNON, 255, 0);
        Deploy(2, 4, 6, UNIT_MUSKET, 255, 0);
        BattleBuildScene();
        AddWatcher();
    }

    // Adds the watching sprite and paints once with it. The frames that painting records are then
    // dropped, so gFrames[0] is the first frame of the animation a test plays next.
    static void AddWatcher() {
        BattleSprite w;
        w.kind = SPRITE_PAINTER | SPRITE_SHOWN;
        w.id = 9999;
        w.painter = Watch;
        w.layer = LAYER_OVERLAY;
        // The largest 16-bit value within the overlay layer keeps the watcher behind the other
        // entries in the list, so it is painted when they have been.
        w.primary = 0xFFFF;
        BattleSpriteAdd(w);
        BattleMarkSceneDirty();
        BattleRepaintScene();
        gFrames.clear();
    }

    // Changes the shown bit and leaves the rest of the kind as it is. The sprite must be in the
    // list.
    static void ShowSprite(int16_t id, bool shown) {
        BattleSprite* s = BattleSpriteGet(id);
        s->kind = uint16_t(shown ? s->kind | SPRITE_SHOWN : s->kind & ~SPRITE_SHOWN);
    }

    // The sprites of the list: id, place and picture.
    static std::vector<std::tuple<int16_t, int16_t, int16_t, const uint8_t*, uint16_t>> Sprites() {
        std::vector<std::tuple<int16_t, int16_t, int16_t, const uint8_t*, uint16_t>> out;
        for (uint32_t i = 0; i < theBattleSprites.count; ++i) {
            const BattleSprite& s = theBattleSprites.entries[i];
            out.emplace_back(s.id, s.x, s.y, s.pixels, s.kind);
        }
        // Sorted, so that two snapshots compare equal when an animation has only changed the order
        // of the list. The kind is part of each entry, so a sprite left hidden still counts as a
        // difference.
        std::sort(out.begin(), out.end());
        return out;
    }

    // Milliseconds of the virtual clock and presents an animation takes.
    struct Run {
        uint32_t ms;
        size_t presents;
    };
    // n frames of ms each: the headless clock moves a millisecond or two
    // past each deadline as the frame's message pump runs dry.
    static void ExpectFrames(const Run& r, uint32_t n, uint32_t ms, uint32_t more = 0) {
        // `more` is time spent outside the n frames, such as the pop-ups after a melee. With n =
        // 20, ms = 70 and more = 0 the run must take 1400 to 1442 ms.
        EXPECT_GE(r.ms, n * ms + more);
        EXPECT_LE(r.ms, n * ms + more + 2 * n + 2);
    }
    // Takes both counters before and after the call, so that only the animation's own time and
    // presents are counted.
    static Run Time(const std::function<void()>& animation) {
        const uint32_t start = platform::GetTickCount();
        const size_t presents = platform::headless::PresentCount();
        animation();
        return {platform::GetTickCount() - start, platform::headless::PresentCount() - presents};
    }

    Recorder recorder_;
    BattlePresenter* previous_ = nullptr;
};

TEST_F(BattleAnimationsTest, AMeleeLastsItsFramesThenThePopUps) {
    Field();
    GameStateSetBattleAnimNormal(1);
    const uint32_t values[1] = {5}, styles[1] = {POP_OWN_SOLDIERS};
    const BattleCell cells[1] = {BattleCellAt(2, 6)};
    // The pop-ups are timed alone first, because a melee ends with them and their time is then
    // added to what both melees are expected to take.
    const Run pops = Time([&] { BattleGetPresenter().AnimPopNumbers(1, values, styles, cells); });
    // Ten frames of 40 ms and a pause of 30 frame waits before the last.
    EXPECT_GE(pops.ms, 10u * 40 + 30 * 16);
    // A frame wait takes 16 or 17 ms, so the whole run lies between 400 + 480 = 880 and 400 + 510
    // + 10 = 920 ms.
    EXPECT_LE(pops.ms, 10u * 40 + 30 * 17 + 10);
    const Run plain = Time([] { BattleGetPresenter().AnimMelee(0, 5, 0); });
    const Run decisive = Time([] { BattleGetPresenter().AnimMelee(0, 5, 1); });
    // 20 frames of 70 ms make 1400 ms and the 28 of the decisive melee 1960 ms, each with the
    // pop-ups on top.
    ExpectFrames(plain, 20, 70, pops.ms);
    ExpectFrames(decisive, 28, 70, pops.ms);
    EXPECT_EQ(recorder_.sounds, (std::vector<uint32_t>{19, 20}));

    // Fast: every frame drawn still, none waited for.
    GameStateSetBattleAnimNormal(0);
    const Run fast = Time([] { BattleGetPresenter().AnimMelee(0, 5, 1); });
    // 38 frames at about 1 ms each stay well below 60.
    EXPECT_LE(fast.ms, 60u);  // an empty message pump moves the clock 1 ms
    EXPECT_EQ(fast.presents, decisive.presents);
    // 28 melee frames and 10 pop-up frames; fast mode drops the waiting and not the drawing.
    EXPECT_EQ(fast.presents, 28u + 10u);
}

TEST_F(BattleAnimationsTest, AHeldLeftButtonHurriesEveryFrame) {
    Field();
    GameStateSetBattleAnimNormal(1);
    const Run normal = Time([] { BattleGetPresenter().AnimGunfire(1, 5, 1); });
    Script("press 320 240\n");
    // The press has to be handled before the animation starts, or the button would not yet count
    // as held.
    Drain();
    ASSERT_TRUE(host->IsLeftDown());
    const Run held = Time([] { BattleGetPresenter().AnimGunfire(1, 5, 1); });
    // 1000 + 720 + 400 = 2120 ms at the least. The pause inside the pop-ups is not counted in, so
    // the bound is a loose one.
    EXPECT_GE(normal.ms, 20u * 50 + 12 * 60 + 400);
    EXPECT_LE(held.ms, 60u);
    EXPECT_EQ(held.presents, normal.presents);
    // 42 presents, the same as without the button: holding it shortens the waits and skips no
    // frame.
    EXPECT_EQ(held.presents, 20u + 12 + 10);
}

TEST_F(BattleAnimationsTest, AMeleeMovesBothUnitsAndShowsTheClashBetweenThem) {
    Field();
    GameStateSetBattleAnimNormal(0);
    // Read before the melee, as this is the number the pop-up over unit 5 has to show.
    const uint32_t before = BattleUnitGetSoldiers(5);
    BattleGetPresenter().AnimMelee(0, 5, 0);
    // Frames 0 to 19 are the melee and 20 to 29 the pop-ups, so gFrames[24] below is step 4 of the
    // pop-ups.
    ASSERT_EQ(gFrames.size(), 20u + 10);
    const BattleCell o0 = BattleCellSpriteOrigin(BattleCellAt(2, 6)), o5 = BattleCellSpriteOrigin(BattleCellAt(2, 5));
    // Frame 10: both a whole lunge (10, -6) up the field, the clash of kind 0
    // halfway, frame 3 + 5 for facing 0.
    const std::vector<Seen>& f = gFrames[10];
    ASSERT_NE(Find(f, 600), nullptr);
    EXPECT_EQ(Find(f, 600)->x, o0.x + 10);
    EXPECT_EQ(Find(f, 600)->y, o0.y - 6);
    EXPECT_EQ(Find(f, 605)->x, o5.x + 10);
    const Seen* clash = Find(f, 900);
    ASSERT_NE(clash, nullptr);
    EXPECT_EQ(clash->pixels, BattleEffectFrame(0, 3 + 5));
    // The clash moves with the units: the midpoint of both origins, shifted by the same lunge of
    // (10, -6), plus the fixed offset of its picture.
    EXPECT_EQ(clash->x, (o0.x + o5.x) / 2 + 10 + 40 - 56);
    EXPECT_EQ(clash->y, (o0.y + o5.y) / 2 - 6 + 24 - 44);
    // The clash is gone from the frame its frame passes 4; the pop-ups rise
    // over both, in their sides' styles, and go.
    EXPECT_EQ(Find(gFrames[14], 900), nullptr);
    // Frame 13 is the last that shows the clash.
    EXPECT_NE(Find(gFrames[13], 900), nullptr);
    // A pop-up over a unit has the id 800 plus its place among the pop-ups: 800 belongs to unit 0
    // and 801 to unit 5.
    const Seen* pop = Find(gFrames[24], 801);
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->x, o5.x + 20);
    // At step 4 a pop-up has risen by 12.
    EXPECT_EQ(pop->y, o5.y + 40 - 12);
    EXPECT_EQ(uint32_t(pop->value) & 0xFFFFFF, before);
    // The style follows the side: 0 over a unit of the player's side, 1 over one of the other
    // side.
    EXPECT_EQ(uint32_t(Find(gFrames[24], 800)->value) >> 24, BattleUnitOnPlayerSide(0) ? 0u : 1u);
    EXPECT_NE(uint32_t(pop->value) >> 24, uint32_t(Find(gFrames[24], 800)->value) >> 24);
    EXPECT_EQ(Find(gFrames.back(), 800), nullptr);
    // Back on their cells, standing.
    const BattleSprite* s = BattleSpriteGet(600);
    EXPECT_EQ(s->x, o0.x);
    EXPECT_EQ(s->y, o0.y);
    EXPECT_EQ(s->pixels, BattleUnitSprite(0, 0, 4));
    // A decisive melee lunges half as far again, with the clash of kind 1.
    gFrames.clear();
    // Played on the same units: the first melee left both on their cells, so the origins taken
    // above still hold.
    BattleGetPresenter().AnimMelee(0, 5, 1);
    ASSERT_EQ(gFrames.size(), 28u + 10);
    // 10 and 6 grow by half to 15 and 9.
    EXPECT_EQ(Find(gFrames[10], 600)->x, o0.x + 15);
    EXPECT_EQ(Find(gFrames[10], 600)->y, o0.y - 9);
    EXPECT_EQ(Find(gFrames[10], 900)->pixels, BattleEffectFrame(1, 2 + 0));
}

TEST_F(BattleAnimationsTest, AUnitSteppingOntoTheCastleGroundGoesOutOfSight) {
    Siege();
    GameStateSetBattleAnimNormal(0);
    BattleCell outside = BATTLE_NO_CELL, inside = BATTLE_NO_CELL;
    // Looks for two neighbouring cells, the left one in sight and the right one on castle ground.
    // The search does not stop at a match, so the last pair found is used; with no pair both stay
    // BATTLE_NO_CELL and the assertion below ends the test.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x + 1 < 7; ++x) {
            const BattleCell a = BattleCellAt(x, y), b = BattleCellAt(x + 1, y);
            if (!BattleUnitsHiddenAt(a) && BattleCellTerrain(b) >= TERRAIN_KEEP && BattleCellTerrain(b) <= TERRAIN_WALL)
                outside = a, inside = b;
        }
    ASSERT_TRUE(BattleCellValid(inside));
    Deploy(3, outside.x, outside.y);
    // The unit is deployed after the scene was built, so its sprites have to be brought up to date
    // before it can walk.
    BattleRefreshUnitSprites(3);
    // In each of these steps the unit's cell is set to the goal first, and the animation is told
    // both ends of the way.
    BattleUnitSetCell(3, inside);
    BattleGetPresenter().AnimStep(3, outside, inside, 10);
    // Sprite 600 + unit is the men and 700 + unit their banner; both go out of sight.
    EXPECT_FALSE(BattleSpriteGet(603)->kind & SPRITE_SHOWN);
    EXPECT_FALSE(BattleSpriteGet(703)->kind & SPRITE_SHOWN);
    BattleUnitSetCell(3, outside);
    BattleGetPresenter().AnimStep(3, inside, outside, 10);
    // Both were hidden when the step out began, so both come back.
    EXPECT_TRUE(BattleSpriteGet(603)->kind & SPRITE_SHOWN);
    EXPECT_TRUE(BattleSpriteGet(703)->kind & SPRITE_SHOWN);
    // Men the caller showed without their banner go on so.
    BattleUnitSetCell(3, inside);
    BattleGetPresenter().AnimStep(3, outside, inside, 10);
    ShowSprite(603, true);  // the night march's way
    BattleUnitSetCell(3, outside);
    BattleGetPresenter().AnimStep(3, inside, outside, 10);
    EXPECT_TRUE(BattleSpriteGet(603)->kind & SPRITE_SHOWN);
    // The men were already shown when this step began, so the banner's hidden state is taken as
    // meant and kept.
    EXPECT_FALSE(BattleSpriteGet(703)->kind & SPRITE_SHOWN);
}

TEST_F(BattleAnimationsTest, AStepWalksNineFramesAndAStepInPlaceDrawsNothing) {
    Field();
    GameStateSetBattleAnimNormal(1);
    const BattleCell from = BattleCellAt(2, 6), to = BattleCellAt(2, 7);
    BattleUnitSetCell(0, to);
    const Run walk = Time([&] { BattleGetPresenter().AnimStep(0, from, to, 10); });
    // 540 ms, with up to 20 more allowed.
    ExpectFrames(walk, 9, 60);
    ASSERT_EQ(gFrames.size(), 9u + 1);  // and the unit standing on its new cell
    const BattleCell a = BattleCellSpriteOrigin(from), b = BattleCellSpriteOrigin(to);
    // Index 4 is the fifth of ten parts of the way, so the unit stands exactly halfway between the
    // two origins.
    EXPECT_EQ(Find(gFrames[4], 600)->x, a.x + (b.x - a.x) * 5 / 10);
    // Whole-number division: 5 / 2 picks walking picture 2.
    EXPECT_EQ(Find(gFrames[4], 600)->pixels, BattleUnitSprite(0, 5 / 2, 2));
    EXPECT_EQ(BattleSpriteGet(600)->x, b.x);
    EXPECT_EQ(BattleSpriteGet(700)->y, b.y - 4);
    gFrames.clear();
    // Start and goal are the same cell, so no time passes and nothing is painted, yet the unit
    // must end with its standing picture.
    const Run still = Time([&] { BattleGetPresenter().AnimStep(0, to, to, 10); });
    EXPECT_EQ(still.ms, 0u);
    EXPECT_TRUE(gFrames.empty());
    EXPECT_EQ(BattleSpriteGet(600)->pixels, BattleUnitSprite(0, 0, 4));
}

TEST_F(BattleAnimationsTest, ARemovedUnitBlinksFourTimesAndGoes) {
    Field();
    GameStateSetBattleAnimNormal(1);
    const Run r = Time([] { BattleGetPresenter().AnimRemoveUnit(5); });
    // Two rounds of 200 ms, 400 in all, with up to 6 ms more allowed.
    ExpectFrames(r, 2, 80 + 60 + 40 + 20);
    ASSERT_GE(gFrames.size(), 8u);
    // Even frames hide the unit and odd ones show it, which makes four blinks in eight frames.
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(Find(gFrames[i], 605) != nullptr, i % 2 == 1) << i;
    EXPECT_EQ(BattleSpriteGet(605), nullptr);
    // The banner goes with the men, while the unit of the other side stays.
    EXPECT_EQ(BattleSpriteGet(705), nullptr);
    EXPECT_NE(BattleSpriteGet(600), nullptr);
    // A unit not on the field takes no time.
    EXPECT_EQ(Time([] { BattleGetPresenter().AnimRemoveUnit(5); }).ms, 0u);
}

TEST_F(BattleAnimationsTest, APopUpShowsTheLastFiveDigits) {
    Field();
    // Step 0 of a pop-up at (100, 200); the last argument, 3, gives the sprite the id 803.
    BattleAnimPopStep(POP_MORALE, 0, 100, 200, 1234567, 3);
    const BattleSprite* s = BattleSpriteGet(803);
    ASSERT_NE(s, nullptr);
    theScreenWindow.BeginUpdate();
    // The area is filled first, so that the pixels compared come from the number and not from the
    // scene. The same fill is made before the second drawing.
    theScreenWindow.DrawRect(0, 0, 640, 480, BOX_FILL, RASTER_COPY, 0);
    // The painter is called directly, which draws this one sprite without the rest of the scene.
    s->painter(*s);
    theScreenWindow.EndUpdate();
    const std::vector<uint8_t> shown = Area(100, 200, 40, 12);
    theScreenWindow.BeginUpdate();
    theScreenWindow.DrawRect(0, 0, 640, 480, BOX_FILL, RASTER_COPY, 0);
    // 1234567 keeps its last five digits, 34567; the picture must match that number drawn
    // directly.
    BattleDrawNumber(100, 200, 34567, POP_MORALE);
    theScreenWindow.EndUpdate();
    EXPECT_EQ(shown, Area(100, 200, 40, 12));
    BattleAnimPopStep(POP_MORALE, 4, 100, 200, 1234567, 3);
    EXPECT_EQ(BattleSpriteGet(803)->y, 200 - 12);
    // Step 9 is the last of the ten and takes the sprite away.
    BattleAnimPopStep(POP_MORALE, 9, 100, 200, 1234567, 3);
    EXPECT_EQ(BattleSpriteGet(803), nullptr);
}

// The sectors run clockwise from 0, straight up on the screen, to 7. The field lies at a slant
// there, so a diagonal on the map comes out straight: (1, -1) is right, sector 2, while (1, 0) is
// sector 3.
TEST_F(BattleAnimationsTest, TheShotDirectionIsTheScreenSector) {
    OpenBattle(BATTLE_MODE_FIELD);
    const BattleCell c = BattleCellAt(2, 5);
    auto dir = [&](int dx, int dy) { return BattleShotDirection(c, BattleCellAt(2 + dx, 5 + dy)); };
    for (int d = 1; d <= 5; ++d) {
        EXPECT_EQ(dir(0, d), 5u) << d;
        EXPECT_EQ(dir(0, -d), 1u) << d;
    }
    // From column 2 two steps left reach column 0, so the loop ends at 2.
    for (int d = 1; d <= 2; ++d) {
        EXPECT_EQ(dir(-d, 0), 7u) << d;
        EXPECT_EQ(dir(d, 0), 3u) << d;
    }
    // A target on the shooter's own cell gives 0, the same number as straight up.
    EXPECT_EQ(dir(0, 0), 0u);
    EXPECT_EQ(dir(1, -1), 2u);   // straight right on the screen
    EXPECT_EQ(dir(1, 1), 4u);    // straight down
    EXPECT_EQ(dir(-1, -1), 0u);  // straight up
    EXPECT_EQ(dir(-2, 2), 6u);   // left
    EXPECT_EQ(dir(-1, -3), 1u);
    // An invalid cell, or one off the field.
    EXPECT_EQ(BattleShotDirection(c, BATTLE_NO_CELL), 0u);
    // Either end off the field gives 0, whether it is the shooter or the target.
    EXPECT_EQ(BattleShotDirection(BattleCellAt(-30, 5), c), 0u);
    EXPECT_EQ(BattleShotDirection(c, BattleCellAt(2, 40)), 0u);
}

// Plays each animation in a fresh battle and compares the sorted sprites before and after. A
// second check asks that something was drawn, since an animation that did nothing would also leave
// the list unchanged.
TEST_F(BattleAnimationsTest, NoSpriteAnAnimationAddsOutlivesIt) {
    GameStateSetBattleAnimNormal(0);
    struct Case {
        const char* what;
        bool siege;
        std::function<void()> play;
        std::vector<uint32_t> sounds;
    };
    // The three attackers that Siege deploys.
    const uint32_t group[3] = {0, 1, 2};
    const Case cases[] = {
        {"gunfire", false, [] { BattleGetPresenter().AnimGunfire(1, 5, 0); }, {21, 24}},
        {"fence", false, [] { BattleGetPresenter().AnimFenceAttack(0, BattleCellAt(2, 5)); }, {19}},
        {"morale", false, [] { BattleGetPresenter().AnimMorale(0, 1); }, {33}},
        {"taunt", false, [] { BattleGetPresenter().AnimTaunt(0, 5, 1); }, {34}},
        {"banquet", false, [] { BattleGetPresenter().AnimCampBanquet(BattleCellAt(2, 10), 2); }, {35}},
        {"asleep", false, [] { BattleGetPresenter().AnimCampAsleep(BattleCellAt(2, 0), 2); }, {42, 42}},
        {"raid", false, [] { BattleGetPresenter().AnimRaidStrike(BattleCellAt(2, 1), BattleCellAt(2, 0)); }, {37, 37}},
        {"rumour", false, [] { BattleGetPresenter().AnimRumour(BattleCellAt(2, 0), 4); }, {28}},
        {"march",
         false,
         [] { BattleGetPresenter().AnimNightMarch(BattleCellAt(2, 9), BattleCellAt(2, 5), 1); },
         {26, 26, 26}},
        {"night clash",
         false,
         [] { BattleGetPresenter().AnimNightClash(BattleCellAt(2, 3), BattleCellAt(2, 2)); },
         {27}},
        {"group move",
         false,
         [] {
             BattleMoveListClear();
             // Both moves end on the cell they start from, so the sprites can be back in their
             // places when the lists are compared.
             BattleMoveListAdd(0, BattleCellAt(2, 6), BattleCellAt(2, 6));
             BattleMoveListAdd(5, BattleCellAt(2, 5), BattleCellAt(2, 5));
             // Copied into an array, since AnimGroupMove takes the moves and their number.
             const BattleMove moves[2] = {BattleMoveListAt(0), BattleMoveListAt(1)};
             BattleGetPresenter().AnimGroupMove(moves, 2, 24);
         },
         {}},
        {"rockfall", true, [] { BattleGetPresenter().AnimRockfall(0); }, {29}},
        {"trap", true, [] { BattleGetPresenter().AnimTrap(0); }, {41}},
        {"works", true, [] { BattleGetPresenter().AnimCastleWorks(); }, {32}},
        {"fire",
         true,
         [] {
             // The three stages form one case, because the sprites are compared only after the
             // fire is out.
             BattleGetPresenter().AnimFireStart();
             BattleGetPresenter().AnimFireBurn();
             BattleGetPresenter().AnimFireOut();
         },
         {37, 38}},
        {"flood", true, [] { BattleGetPresenter().AnimFloodWorks(0, 0); }, {32}},
        {"ninja",
         true,
         [] {
             BattleGetPresenter().AnimNinja(0, 0);
             BattleGetPresenter().AnimNinja(0, 1);
             BattleGetPresenter().AnimNinja(0, 2);
         },
         {39, 39, 40}},
        {"assault", true, [] { BattleGetPresenter().AnimAssaultKeep(0, BattleCellAt(3, 5)); }, {23}},
        {"group morale", true, [&] { BattleGetPresenter().AnimGroupMorale(3, group); }, {33}},
        {"group banquet", true, [&] { BattleGetPresenter().AnimGroupBanquet(3, group); }, {35}},
        {"night raid", true, [&] { BattleGetPresenter().AnimNightRaidLunge(3, group); }, {23}},
        {"bombard", true, [] { BattleGetPresenter().AnimBombard(1, BattleKeepCell()); }, {44, 45}},
        {"cannon", true, [] { BattleGetPresenter().AnimCannonFire(1); }, {44}},
        {"volley", true, [] { BattleGetPresenter().AnimVolleyAtKeep(2, BattleKeepCell()); }, {21, 24}},
        {"watchtower", true, [] { BattleGetPresenter().AnimWatchtower(0); }, {32}},
    };
    for (const Case& c : cases) {
        if (c.siege)
            Siege();
        else
            Field();
        // Put on the cell that the fence attack strikes.
        BattleCellSetObject(BattleCellAt(2, 5), 3);
        if (!c.siege) {
            // The scene was built before the object was set, so it is built once more, and the
            // watcher is added to it anew.
            BattleBuildScene();
            AddWatcher();
        }
        // Taken with the watcher already in the list, so that it is in both snapshots and makes no
        // difference.
        const auto before = Sprites();
        recorder_.sounds.clear();
        c.play();
        EXPECT_FALSE(gFrames.empty()) << c.what;
        // Something of its own was drawn: an effect, a moved unit or a pop-up.
        bool drew = false;
        for (const std::vector<Seen>& f : gFrames)
            for (const Seen& s : f) {
                const BattleSprite* now = BattleSpriteGet(s.id);
                // Ids from 800 up are effects and pop-ups. A lower id counts when the sprite is
                // gone now, or when its place or picture in some frame differs from how it ended.
                drew =
                    drew || s.id >= 800 || now == nullptr || now->x != s.x || now->y != s.y || now->pixels != s.pixels;
            }
        EXPECT_TRUE(drew) << c.what;
        EXPECT_EQ(Sprites(), before) << c.what;
        EXPECT_EQ(recorder_.sounds, c.sounds) << c.what;
        gFrames.clear();
    }
}

TEST_F(BattleAnimationsTest, TheNightPartyAndTheGuardsStayUntilAskedToGo) {
    Field();
    GameStateSetBattleAnimNormal(1);
    const Run march = Time([] { BattleGetPresenter().AnimNightMarch(BattleCellAt(2, 9), BattleCellAt(2, 7), 0); });
    // Two cells of four frames each and one frame more: 9 frames of 80 ms, 720 in all.
    ExpectFrames(march, 4 * 2 + 1, 80);
    const BattleSprite* party = BattleSpriteGet(SPRITE_ID_NIGHT_PARTY);
    // The last argument was 0, so the party stays on the field after the call returns.
    ASSERT_NE(party, nullptr);
    const BattleCell a = BattleCellToScreen(BattleCellAt(2, 7));
    EXPECT_EQ(party->x, a.x - 27);
    EXPECT_EQ(party->pixels, BattleEffectFrame(17, 0));  // marching north
    // The next march takes the same party on.
    BattleGetPresenter().AnimNightMarch(BattleCellAt(2, 7), BattleCellAt(2, 6), 1);
    // With 1 as the last argument the party leaves when the march ends.
    EXPECT_EQ(BattleSpriteGet(SPRITE_ID_NIGHT_PARTY), nullptr);

    const Run watch = Time([] { BattleGetPresenter().AnimGuards(1, 4, 0); });
    // 12 frames of 120 ms make 1440 ms.
    ExpectFrames(watch, 4 * 3, 120);
    ASSERT_NE(BattleSpriteGet(930), nullptr);
    const BattleCell post = BattleCellToScreen(BattleCellAt(1, 1));
    EXPECT_EQ(BattleSpriteGet(931)->x, post.x - 22);
    EXPECT_EQ(BattleSpriteGet(931)->y, post.y - 33);
    EXPECT_EQ(BattleSpriteGet(931)->pixels, BattleEffectFrame(5, 5));
    // No rounds are asked for and the last argument is 1, so this call only takes the guards away.
    BattleGetPresenter().AnimGuards(1, 0, 1);
    EXPECT_EQ(BattleSpriteGet(930), nullptr);
    EXPECT_EQ(BattleSpriteGet(931), nullptr);
}

TEST_F(BattleAnimationsTest, TheScreenPresenterPlaysTheAnimations) {
    Field();
    // The other tests use the recorder; this one checks that the presenter of the real screen
    // plays the animations too.
    BattleSetPresenter(&theScreenPresenter);
    GameStateSetBattleAnimNormal(1);
    const Run r = Time([] { BattleGetPresenter().AnimTaunt(0, 5, 0); });
    // The recorder goes back right after the run, before an assertion can end the test early.
    BattleSetPresenter(&recorder_);
    ExpectFrames(r, 8, 200);
    // Eight frames of the taunt and one more painting at its end.
    ASSERT_EQ(gFrames.size(), 8u + 1);
    // The taunt's shout above the unit facing up the field, and gone after.
    const BattleCell o = BattleCellSpriteOrigin(BattleCellAt(2, 6));
    const Seen* shout = Find(gFrames[3], 900);
    ASSERT_NE(shout, nullptr);
    EXPECT_EQ(shout->x, o.x + 40);
    EXPECT_EQ(shout->y, o.y + 36 - 64);
    EXPECT_EQ(shout->pixels, BattleEffectFrame(2, 1));
    EXPECT_EQ(BattleSpriteGet(900), nullptr);
}

TEST_F(BattleAnimationsTest, EveryEffectFrameOfTheGeneratedDataShowsSomething) {
    OpenBattle(BATTLE_MODE_FIELD);
    for (uint32_t kind = 0; kind < kBattleEffectKinds; ++kind) {
        const BattleEffectKind& k = BattleEffectKindOf(kind);
        if (kind == 16) continue;  // raw bytes, never drawn
        for (uint32_t n = 0; n < k.frames; ++n) {
            const uint8_t* f = BattleEffectFrame(kind, n);
            const uint32_t bytes = uint32_t(k.width) * k.height;
            // One byte per pixel; a byte of 0 counts as not drawn.
            const uint32_t drawn = uint32_t(std::count_if(f, f + bytes, [](uint8_t c) { return c != 0; }));
            // More than a fiftieth must be drawn: a frame of 48 by 48 has 2304 bytes, 2304 / 50 is
            // 46, so at least 47 are needed.
            EXPECT_GT(drawn, bytes / 50) << "kind " << kind << " frame " << n;
            EXPECT_LT(drawn, bytes) << "kind " << kind << " frame " << n;  // never a solid block
        }
    }
    // The rows by direction differ: a muzzle flash to the right is not one to the left.
    EXPECT_NE(std::memcmp(BattleEffectFrame(11, 2 * 3 + 1), BattleEffectFrame(11, 6 * 3 + 1), 48 * 48), 0);
}

}  // namespace
