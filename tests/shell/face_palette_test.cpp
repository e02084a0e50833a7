#include <array>
#include <cstring>

#include "engine/palette.h"
#include "shell/place_redraw.h"
#include "shell/screen_effects.h"
#include "tests/shell/message_fixture.h"
#include "tools/datakit/battle_graphics_file.h"
#include "tools/datakit/face_file.h"
#include "tools/datakit/palette_file.h"

namespace {

using FaceTest = MessageTest;

// The small face of `id` as the data set draws it.
std::vector<uint8_t> SmallFace(uint32_t id) { return datakit::FacePixels(id, 56, 56); }

// What a blit in mode 4 leaves over a black screen.
std::vector<uint8_t> OverBlack(std::vector<uint8_t> pixels) {
    for (uint8_t& p : pixels)
        if (p == 0) p = 10;
    return pixels;
}

}  // namespace

TEST_F(FaceTest, SlotsFillFromTheLowestEmptyAndThenRotate) {
    for (uint32_t id = 1; id <= 11; ++id) theFaceArchive.DrawSmall(id + 20, 0, 0, theScreenWindow);
    // The first ten went to slots 0-9 in turn; the eleventh replaced slot 0.
    EXPECT_EQ(theFaceArchive.SmallSlot(0), 31);
    for (int k = 1; k < kSmallFaceSlots; ++k) EXPECT_EQ(theFaceArchive.SmallSlot(k), 21 + k) << k;
    // A face already held is drawn from its slot; the next new one goes to slot 1.
    theFaceArchive.DrawSmall(25, 0, 0, theScreenWindow);
    theFaceArchive.DrawSmall(40, 0, 0, theScreenWindow);
    EXPECT_EQ(theFaceArchive.SmallSlot(1), 40);
    EXPECT_EQ(theFaceArchive.SmallSlot(4), 25);

    for (uint32_t id = 0; id < 6; ++id) theFaceArchive.DrawLarge(id + 100, 0, 0, theScreenWindow);
    EXPECT_EQ(theFaceArchive.LargeSlot(0), 105);
    EXPECT_EQ(theFaceArchive.LargeSlot(4), 104);
}

TEST_F(FaceTest, SmallAndLargeFacesDrawTheirPixels) {
    theScreenWindow.DrawRect(0, 0, 640, 480, 0, 0, 10);
    theScreenWindow.BeginUpdate();
    theFaceArchive.DrawSmall(37, 8, 16, theScreenWindow);
    theFaceArchive.DrawLarge(300, 100, 100, theScreenWindow);
    theScreenWindow.EndUpdate();
    EXPECT_EQ(Area(8, 16, 56, 56), OverBlack(SmallFace(37)));
    EXPECT_EQ(Area(100, 100, 280, 248), OverBlack(datakit::FacePixels(300, 280, 248)));
    uint8_t face[kSmallFaceBytes];
    EXPECT_EQ(theFaceArchive.ReadSmallFaceInto(37, face), 1);
    EXPECT_EQ(std::vector<uint8_t>(face, face + kSmallFaceBytes), SmallFace(37));
    // Ids beyond the file draw nothing and read nothing.
    FileHandle file;
    EXPECT_EQ(ReadSmallFace(file, 281, face), 0);
}

// The data set's faces look their part: the wife, in every face the archive
// maps her to, with long dark hair and no beard; the ninja master grey-bearded.
TEST_F(FaceTest, TheWifeLooksAWomanAndTheNinjaMasterOld) {
    struct Case {
        uint32_t id, width, height;
        bool woman;
    };
    const Case cases[] = {
        {230, 56, 56, true},   {278, 56, 56, true},   {280, 56, 56, true},    {230, 280, 248, true},
        {339, 280, 248, true}, {346, 280, 248, true}, {244, 280, 248, false}, {244, 56, 56, false},
    };
    constexpr uint8_t kSkin = 32, kHair = 36, kGreyHair = kHair + 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const std::vector<uint8_t> face = datakit::FacePixels(c.id, c.width, c.height);
        auto at = [&](int u, int v) {
            return face[size_t(v * int(c.height) / 1000) * c.width + size_t(u * int(c.width) / 1000)];
        };
        const uint8_t chin = at(500, 620), cheek = at(300, 420);
        if (c.woman) {
            EXPECT_TRUE(chin >= kSkin && chin < kHair) << int(chin);         // no beard
            EXPECT_TRUE(cheek >= kHair && cheek < kGreyHair) << int(cheek);  // long hair, black or brown
        } else {
            EXPECT_EQ(chin, kGreyHair);
        }
    }
}

// Every face keeps its colours on the battle screens, whose pictures bring
// their own palette behind the base one: each entry a face uses has there
// the colour it has on every other screen.
TEST_F(FaceTest, EveryFaceHasItsColoursOnTheBattleScreens) {
    bool used[256] = {};
    for (uint32_t id = 0; id < datakit::kSmallFaceCount; ++id)
        for (uint8_t p : SmallFace(id)) used[p] = true;
    for (uint32_t id = 0; id < datakit::kLargeFaceCount; ++id)
        for (uint8_t p : datakit::FacePixels(id, datakit::kLargeFaceWidth, datakit::kLargeFaceHeight)) used[p] = true;
    const std::array<uint8_t, 768> battle = datakit::BattleBasePalette();  // red, green, blue
    const std::array<uint8_t, 768> shell = datakit::PaletteTable(53);      // blue, red, green
    for (int e = 0; e < 256; ++e) {
        if (!used[e]) continue;
        SCOPED_TRACE(e);
        ASSERT_LT(e, 128);  // the battle pictures keep the base palette's first 128 entries
        EXPECT_EQ(battle[size_t(e) * 3], shell[size_t(e) * 3 + 1]);
        EXPECT_EQ(battle[size_t(e) * 3 + 1], shell[size_t(e) * 3 + 2]);
        EXPECT_EQ(battle[size_t(e) * 3 + 2], shell[size_t(e) * 3]);
    }
}

// The player's and his wife's small and large faces after a change of rank,
// and the historical head's small face and his audience portrait, show one
// person: the same skin or beard, clothes and backdrop.
TEST_F(FaceTest, TheSmallAndLargeFaceOfOnePersonAgree) {
    const uint32_t pairs[][2] = {{0, 0},     {276, 321}, {277, 327}, {279, 345},
                                 {230, 230}, {278, 339}, {280, 346}, {2, 280}};
    const int points[][2] = {{60, 60}, {100, 950}, {500, 650}};  // backdrop, clothes, chin (per mille)
    for (const auto& pair : pairs) {
        SCOPED_TRACE(testing::Message() << pair[0] << " " << pair[1]);
        const std::vector<uint8_t> small = SmallFace(pair[0]);
        const std::vector<uint8_t> large =
            datakit::FacePixels(pair[1], datakit::kLargeFaceWidth, datakit::kLargeFaceHeight);
        for (const auto& pt : points) {
            const size_t s = size_t(pt[1] * 56 / 1000) * 56 + size_t(pt[0] * 56 / 1000);
            const size_t l = size_t(pt[1] * 248 / 1000) * 280 + size_t(pt[0] * 280 / 1000);
            EXPECT_EQ(int(small[s]), int(large[l])) << pt[0] << "," << pt[1];
        }
    }
}

TEST_F(FaceTest, IdsFollowTheScenarioAndTheRanks) {
    struct Case {
        uint32_t mode, playerRank, rank14, id;
        uint32_t small, large;
    };
    const Case cases[] = {
        {0, 5, 0, 0, 0, 0},       {0, 6, 0, 0, 276, 321},   {0, 7, 0, 0, 276, 321},   {0, 8, 0, 0, 277, 327},
        {1, 5, 0, 0, 279, 345},   {1, 8, 0, 0, 279, 345},   {1, 0, 8, 14, 277, 327},  {1, 0, 6, 14, 276, 321},
        {1, 0, 2, 14, 0, 0},      {0, 0, 8, 14, 14, 14},    {0, 5, 0, 230, 230, 230}, {0, 6, 0, 230, 278, 339},
        {1, 5, 0, 230, 280, 346}, {0, 5, 0, 318, 318, 318}, {0, 6, 0, 318, 318, 324}, {0, 8, 0, 318, 318, 330},
        {1, 5, 0, 318, 318, 348}, {1, 5, 0, 316, 316, 347}, {1, 5, 0, 315, 315, 345}, {0, 5, 0, 335, 335, 335},
        {0, 6, 0, 335, 335, 340}, {1, 5, 0, 335, 335, 349}, {1, 5, 0, 337, 337, 346}, {0, 8, 0, 100, 100, 100},
    };
    for (const Case& c : cases) {
        GameStateSetMode(c.mode);
        PersonSetRank(0, c.playerRank);
        PersonSetRank(14, c.rank14);
        EXPECT_EQ(FaceArchive::MapSmallId(c.id), c.small) << c.mode << " " << c.playerRank << " " << c.id;
        EXPECT_EQ(FaceArchive::MapLargeId(c.id), c.large) << c.mode << " " << c.playerRank << " " << c.id;
    }
    // The slots hold remapped ids: a promotion needs no flush.
    GameStateSetMode(0);
    PersonSetRank(0, 5);
    theFaceArchive.DrawSmall(0, 0, 0, theScreenWindow);
    PersonSetRank(0, 6);
    theFaceArchive.DrawSmall(0, 0, 0, theScreenWindow);
    EXPECT_EQ(theFaceArchive.SmallSlot(0), 0);
    EXPECT_EQ(theFaceArchive.SmallSlot(1), 276);
}

TEST_F(FaceTest, AFaceFileOfTheWrongSizeIsRefusedAndAFailedReadIsBlank) {
    theFaceArchive.Close();
    const std::vector<uint8_t>& whole = kShellDataFiles[2].bytes();
    WriteBytes("FACE.DAT", whole.data(), whole.size() - 1);
    EXPECT_EQ(theFaceArchive.Open(), 0);
    EXPECT_FALSE(theFaceArchive.IsOpen());
    // Drawing with no file leaves the face blank (transparent), not a stale one.
    theScreenWindow.DrawRect(0, 0, 640, 480, 0, 0, 10);
    theFaceArchive.DrawSmall(37, 8, 16, theScreenWindow);
    EXPECT_EQ(Area(8, 16, 56, 56), std::vector<uint8_t>(56 * 56, 10));
}

using PaletteTest = MessageTest;

TEST_F(PaletteTest, ApplyReadsOncePerChangeAndForgetReadsAgain) {
    const std::vector<uint8_t> file = kShellDataFiles[3].bytes();
    thePaletteBank.Apply(55);
    EXPECT_EQ(thePaletteBank.Current(), 55);
    EXPECT_EQ(PaletteGetSource(window), thePaletteBank.Table());
    EXPECT_EQ(0, std::memcmp(thePaletteBank.Table(), file.data() + 55 * 768, 768));
    // Another table under the same number: not read while 55 stays applied.
    std::vector<uint8_t> changed = file;
    std::fill(changed.begin() + 55 * 768, changed.begin() + 56 * 768, uint8_t(7));
    WriteBytes("PALET.DAT", changed.data(), changed.size());
    thePaletteBank.Apply(55);
    EXPECT_EQ(0, std::memcmp(thePaletteBank.Table(), file.data() + 55 * 768, 768));
    thePaletteBank.Forget();
    EXPECT_EQ(thePaletteBank.Current(), kNoPalette);
    thePaletteBank.Apply(55);
    EXPECT_EQ(thePaletteBank.Table()[100], 7);
    // A table beyond the file: none loaded, the source and the table kept.
    thePaletteBank.Apply(57);
    EXPECT_EQ(thePaletteBank.Current(), kNoPalette);
    EXPECT_EQ(thePaletteBank.Table()[100], 7);
}

TEST_F(PaletteTest, AShortPaletteFileIsRefused) {
    thePaletteBank.Close();
    const std::vector<uint8_t>& file = kShellDataFiles[3].bytes();
    WriteBytes("PALET.DAT", file.data(), file.size() - 1);
    EXPECT_EQ(thePaletteBank.Open(), 0);
    std::filesystem::remove("PALET.DAT");
    EXPECT_EQ(thePaletteBank.Open(), 0);
}

class ScreenEffectTest : public MessageTest {
protected:
    void SetUp() override {
        MessageTest::SetUp();
        thePaletteBank.Apply(0);
    }
    bool PaletteShown() const {
        const platform::headless::Frame& f = platform::headless::LastFrame();
        const uint8_t* t = thePaletteBank.Table();
        return f.table[100].red == t[100 * 3 + 1] && f.table[100].green == t[100 * 3 + 2] &&
               f.table[100].blue == t[100 * 3];
    }
    bool PaletteBlackNow() const {
        const platform::headless::Frame& f = platform::headless::LastFrame();
        return f.table[100].red == 0 && f.table[100].green == 0 && f.table[100].blue == 0;
    }
};

TEST_F(ScreenEffectTest, EachEffectEndsOnTheTargetPicture) {
    GameStateSetRefreshOn(1);
    for (int n = 0; n < kScreenEffectCount; ++n) {
        SCOPED_TRACE(n);
        // In: the new screen is drawn with the palette black.
        PaintPattern();
        const std::vector<uint8_t> target = Screen();
        PaletteBlack(window);
        const uint32_t start = platform::GetTickCount();
        RunScreenInEffect(n);
        EXPECT_GT(platform::GetTickCount(), start);  // it took its time
        EXPECT_EQ(Screen(), target);
        EXPECT_EQ(platform::headless::LastFrame().pixels, target);
        EXPECT_TRUE(PaletteShown());
        // Out: the screen ends black, or faded out.
        RunScreenOutEffect(n);
        EXPECT_TRUE(PaletteBlackNow());
        if (n < 2) {
            EXPECT_EQ(Screen(), std::vector<uint8_t>(640 * 480, 10));
        }
    }
}

TEST_F(ScreenEffectTest, WithRefreshOffThePaletteChangesAtOnce) {
    GameStateSetRefreshOn(0);
    PaintPattern();
    const std::vector<uint8_t> target = Screen();
    PaletteBlack(window);
    const uint32_t start = platform::GetTickCount();
    RunScreenInEffect(2);
    EXPECT_TRUE(PaletteShown());
    RunScreenOutEffect(2);
    EXPECT_TRUE(PaletteBlackNow());
    EXPECT_LT(platform::GetTickCount() - start, 50u);
    EXPECT_EQ(Screen(), target);
}

TEST_F(ScreenEffectTest, RedrawsGoToThePlacesScreen) {
    static std::vector<std::string> calls;
    calls.clear();
    PlaceRedrawHooks hooks;
    hooks.facilityFrame = [] { calls.push_back("facility"); };
    hooks.townView = [] { calls.push_back("town"); };
    hooks.mapScreen = [] { calls.push_back("map"); };
    hooks.battleScreen = [] { calls.push_back("battle"); };
    SetPlaceRedrawHooks(hooks);
    struct Case {
        uint32_t place;
        std::vector<std::string> facility, view, current;
    };
    const std::vector<std::string> none;
    const Case cases[] = {
        {0, {"facility"}, {"facility"}, {"facility"}},
        {20, {"facility"}, {"facility"}, {"facility"}},
        {21, none, {"town"}, {"town"}},
        {22, none, none, {"map"}},
        {23, none, none, {"battle"}},
    };
    GameStateSetScene(SCENE_TOWN);
    for (const Case& c : cases) {
        GameStateSetPlace(c.place);
        calls.clear();
        RedrawFacilityFrame();
        EXPECT_EQ(calls, c.facility) << c.place;
        calls.clear();
        RedrawPlaceView();
        EXPECT_EQ(calls, c.view) << c.place;
        calls.clear();
        RedrawCurrentScreen();
        EXPECT_EQ(calls, c.current) << c.place;
    }
    // In the game menu its own picture, whatever the place.
    GameStateSetScene(SCENE_GAME_MENU);
    GameStateSetPlace(21);
    theScreenWindow.DrawRect(0, 0, 640, 480, 0, 0, 10);
    calls.clear();
    RedrawCurrentScreen();
    EXPECT_TRUE(calls.empty());
    const datakit::Picture menu = datakit::CachedPicture(770);
    EXPECT_EQ(Area(0, 0, int(menu.width), int(menu.height)), menu.pixels);
    SetPlaceRedrawHooks({});
}
