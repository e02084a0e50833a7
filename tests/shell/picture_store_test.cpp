/*
 * Loads the picture store from archives built in memory and checks what it draws, what it keeps
 * and what it refuses. Ids 0 to 201 are resident pictures from KEEPGRP.DAT; 202 to 842 are read
 * from RGRP.DAT when first drawn and held in an arena, the least recently drawn leaving first.
 * SetUp frees the store, so a test has to put its files in place and load before it draws. Solid
 * colours tell pictures apart, and 0 is the cleared ground. The closing test uses no store and
 * looks only at the generated scenes.
 */
#include <algorithm>
#include <filesystem>

#include "shell/title_scene.h"
#include "tests/shell/toolkit_fixture.h"
#include "tools/datakit/palette_file.h"

namespace {

using datakit::Picture;
using datakit::SolidPicture;

// Resident picture i is 2 × 2 in colour i + 1 (201 is 3 × 4); cached picture
// 202 + i is 4 × 4 in colour (i % 200) + 20 unless given.
std::vector<Picture> Resident() {
    std::vector<Picture> out;
    for (int i = 0; i < 201; ++i) out.push_back(SolidPicture(2, 2, uint8_t(i + 1)));
    out.push_back(SolidPicture(3, 4, 222));
    return out;
}

// The default count covers ids 202 to 842. Colours start at 20, so no cached picture can be
// mistaken for the cleared ground, and they repeat after 200 pictures: 202 and 402 are both colour
// 20.
std::vector<Picture> Cached(int count = 641) {
    std::vector<Picture> out;
    for (int i = 0; i < count; ++i) out.push_back(SolidPicture(4, 4, uint8_t(i % 200 + 20)));
    return out;
}

// Works on a copy, so one good archive can serve several damaged cases.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t n) {
    bytes.resize(n);
    return bytes;
}

class PictureStoreTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        thePictureStore.Free();
        host->GetSurface().Clear();
    }

    // arena is the number of bytes of the cache buffer the store may use; a small one forces
    // evictions. The files are written before Load, which would otherwise read the archives of an
    // earlier setup.
    void LoadArchives(const std::vector<uint8_t>& keep, const std::vector<uint8_t>& rgrp, uint32_t arena = 1280000) {
        thePictureStore.Free();
        WriteFile("KEEPGRP.DAT", keep);
        WriteFile("RGRP.DAT", rgrp);
        thePictureStore.Load(PictureCacheBuffer.Data(), arena);
    }
    void LoadPlain(uint32_t arena = 1280000) {
        LoadArchives(datakit::BuildPictureArchive(Resident()), datakit::BuildPictureArchive(Cached()), arena);
    }
    void Draw(int id, int x = 0, int y = 0) { thePictureStore.Draw(id, x, y, 0, theScreenWindow); }
};

TEST_F(PictureStoreTest, IdsDrawFromTheirArchive) {
    LoadPlain();
    // The ids sit on both sides of each limit: 201 and 202 where the archives meet, 842 and 843 at
    // the end of the second. -202 catches a range check that looks at the size of the id and
    // forgets its sign.
    struct Case {
        int id;
        int w, h;
        uint8_t colour;  // 0: nothing drawn
    } cases[] = {
        {0, 2, 2, 1},   {200, 2, 2, 201}, {201, 3, 4, 222}, {202, 4, 4, 20}, {842, 4, 4, 640 % 200 + 20},
        {843, 4, 4, 0}, {-1, 4, 4, 0},    {-202, 4, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        host->GetSurface().Clear();
        Draw(c.id, 10, 10);
        EXPECT_EQ(Area(10, 10, c.w, c.h), std::vector<uint8_t>(size_t(c.w * c.h), c.colour));
        // The pixel just right of the picture must stay clear, which catches a picture drawn too
        // wide.
        EXPECT_EQ(Pixel(10 + c.w, 10), 0);
    }
    EXPECT_EQ(thePictureStore.GetResidentWidth(201), 3);
    EXPECT_EQ(thePictureStore.GetResidentHeight(201), 4);
    EXPECT_EQ(thePictureStore.GetResidentPixels(201)[0], 222);
    // The resident getters do not reach into the cache: 202 is a valid id for Draw, yet here it
    // gives null pixels and a width of 0.
    EXPECT_EQ(thePictureStore.GetResidentPixels(202), nullptr);
    EXPECT_EQ(thePictureStore.GetResidentPixels(-1), nullptr);
    EXPECT_EQ(thePictureStore.GetResidentWidth(202), 0);
}

TEST_F(PictureStoreTest, APictureDrawnTwiceIsReadOnce) {
    LoadPlain();
    Draw(202);
    // The file changes under the store: the held copy is drawn again.
    std::vector<Picture> other = Cached();
    other[0] = SolidPicture(4, 4, 99);
    // Load is not called again, so colour 20 below can come only from the copy in memory; a second
    // read would show 99.
    WriteFile("RGRP.DAT", datakit::BuildPictureArchive(other));
    Draw(202, 20, 0);
    EXPECT_EQ(Pixel(20, 0), 20);
    EXPECT_EQ(thePictureStore.HeldIds(), (std::vector<int>{202}));
}

TEST_F(PictureStoreTest, EvictionTakesTheLeastRecentAndMovesTheRest) {
    // 202: 40 bytes, 203: 30, 204: 30, 205: 30, 206: 100, 207: 101.
    std::vector<Picture> cached = Cached(6);
    cached[0] = SolidPicture(8, 5, 50);
    cached[1] = SolidPicture(6, 5, 51);
    cached[2] = SolidPicture(5, 6, 52);
    cached[3] = SolidPicture(3, 10, 53);
    cached[4] = SolidPicture(10, 10, 54);
    cached[5] = SolidPicture(1, 101, 55);
    LoadArchives(datakit::BuildPictureArchive(Resident()), datakit::BuildPictureArchive(cached), 100);
    // Free bytes are 100 less the sizes held: 202 and 203 take 40 + 30 and leave 30. Drawing 202
    // again moves it to the front, so 203 is the oldest when 205 needs 30 bytes. 206 needs all 100
    // and clears the arena. 207, at 101, can never fit, and the arena is empty after it.
    struct Step {
        int id;
        std::vector<int> held;  // most recent first
        uint32_t free;
    } steps[] = {
        {202, {202}, 60},
        {203, {203, 202}, 30},
        {204, {204, 203, 202}, 0},
        {202, {202, 204, 203}, 0},
        {205, {205, 202, 204}, 0},  // 203 goes; 204 and 205 slide down
        {206, {206}, 0},            // everything goes
        {207, {}, 100},             // larger than the arena: nothing held
        {204, {204}, 70},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.id);
        thePictureStore.Draw(s.id, 0, 0, 0, theScreenWindow);
        EXPECT_EQ(thePictureStore.HeldIds(), s.held);
        EXPECT_EQ(thePictureStore.FreeBytes(), s.free);
    }
    // After the middle eviction every held picture still shows its own pixels.
    LoadArchives(datakit::BuildPictureArchive(Resident()), datakit::BuildPictureArchive(cached), 100);
    // The same draws as the first five steps, leaving 205, 202 and 204 held after 203 has gone. If
    // an eviction moved bytes without updating where a picture starts, the comparison below would
    // find another picture's pixels.
    for (int id : {202, 203, 204, 202, 205}) Draw(id);
    for (int id : {205, 202, 204}) {
        SCOPED_TRACE(id);
        const Picture& p = cached[size_t(id - 202)];
        host->GetSurface().Clear();
        Draw(id, 100, 100);
        EXPECT_EQ(Area(100, 100, int(p.width), int(p.height)), p.pixels);
    }
    // Drawing held pictures changes only their order, so the list is the reverse of the loop
    // above.
    EXPECT_EQ(thePictureStore.HeldIds(), (std::vector<int>{204, 202, 205}));
}

TEST_F(PictureStoreTest, DrawSizedDrawsAtMostThePicturesRows) {
    LoadPlain();
    thePictureStore.DrawSized(201, 0, 0, 3, 2, 0, theScreenWindow);  // cut shorter
    EXPECT_EQ(Pixel(0, 1), 222);
    EXPECT_EQ(Pixel(0, 2), 0);
    thePictureStore.DrawSized(201, 10, 0, 2, 100, 0, theScreenWindow);  // 12 bytes as rows of 2: 6 rows
    EXPECT_EQ(Pixel(10, 5), 222);
    EXPECT_EQ(Pixel(10, 6), 0);
    // Cached pictures follow the same limit: 203 has 16 bytes, so rows of 4 end after row 3
    // although 50 were asked for.
    thePictureStore.DrawSized(203, 20, 0, 4, 50, 0, theScreenWindow);
    EXPECT_EQ(Pixel(20, 3), 21);
    EXPECT_EQ(Pixel(20, 4), 0);
}

TEST_F(PictureStoreTest, ReadPictureIntoRefusesAnEntryLargerThanTheBuffer) {
    LoadPlain();
    // The seventeenth byte is a guard. 203 needs 16 bytes: a limit of 15 must be refused before
    // anything is written, and a limit of 16 must leave the guard at 0.
    uint8_t buffer[17] = {};
    EXPECT_EQ(thePictureStore.ReadPictureInto(203, buffer, 15), 0);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(thePictureStore.ReadPictureInto(203, buffer, 16), 1);
    EXPECT_EQ(buffer[15], 21);
    EXPECT_EQ(buffer[16], 0);
    // Resident ids are refused here even when they would fit, as the 12 bytes of 201 would.
    EXPECT_EQ(thePictureStore.ReadPictureInto(201, buffer, 17), 0);
    EXPECT_EQ(thePictureStore.ReadPictureInto(843, buffer, 17), 0);
    // Reading into the caller's buffer leaves the cache as it was.
    EXPECT_TRUE(thePictureStore.HeldIds().empty());
}

// Damaged archives: what is damaged draws nothing, the rest still draws.
TEST_F(PictureStoreTest, DamagedArchivesDrawNothingOfWhatIsDamaged) {
    const std::vector<uint8_t> keep = datakit::BuildPictureArchive(Resident());
    const std::vector<uint8_t> rgrp = datakit::BuildPictureArchive(Cached());
    // Overwrites four bytes at the given offset, low byte first. An archive is a count of 4 bytes,
    // then entries of 16 bytes holding offset, size, width and height, then the pixels. So 4 + 16
    // * 5 + 4 is the size of picture 5.
    auto with = [](std::vector<uint8_t> bytes, size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
        return bytes;
    };
    const size_t keepData = 4 + 16 * 202;
    const size_t rgrpData = 4 + 16 * 641;
    struct Case {
        const char* what;
        std::vector<uint8_t> keep, rgrp;
        // Cutting 400 bytes into the resident pixels keeps 100 pictures of 4 bytes, ids 0 to 99;
        // cutting RGRP after 10 pictures of 16 bytes keeps 202 to 211. Some values are chosen to
        // wrap in 32 bits: 0x10000 * 0x10000 is 0, and so is a count of 0x10000000 or 0x40000000
        // times 16. A check done on the wrapped product could let them through.
        std::vector<int> drawn, blank;
    } cases[] = {
        {"no KEEPGRP", {}, rgrp, {202}, {0, 201}},
        {"KEEPGRP cut in the directory", Cut(keep, 100), rgrp, {202}, {0, 201}},
        {"KEEPGRP cut after picture 99", Cut(keep, keepData + 400), rgrp, {0, 99, 202}, {100, 201}},
        {"size not width x height", with(keep, 4 + 16 * 5 + 4, 5), rgrp, {4, 6}, {5}},
        {"width x height overflows",
         with(with(keep, 4 + 16 * 7 + 8, 0x10000), 4 + 16 * 7 + 12, 0x10000),
         rgrp,
         {8},
         {7}},
        {"offset past the end", with(keep, 4 + 16 * 9, 0xFFFFFFF0), rgrp, {8}, {9}},
        {"KEEPGRP count too large", with(keep, 0, 0x40000000), rgrp, {202}, {0}},
        {"RGRP cut", keep, Cut(rgrp, rgrpData + 16 * 10), {0, 202, 211}, {212, 842}},
        {"RGRP count too large", keep, with(rgrp, 0, 0x10000000), {0}, {202}},
        {"RGRP count 3", keep, with(rgrp, 0, 3), {204}, {205, 842}},
        {"RGRP missing", keep, {}, {0}, {202, 842}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        thePictureStore.Free();
        // Both files go first, so a row with an empty vector runs with the file missing and not
        // with the one from the row before.
        std::filesystem::remove("KEEPGRP.DAT");
        std::filesystem::remove("RGRP.DAT");
        if (!c.keep.empty()) WriteFile("KEEPGRP.DAT", c.keep);
        if (!c.rgrp.empty()) WriteFile("RGRP.DAT", c.rgrp);
        // The buffer holds bytes of an earlier load, which must not show.
        std::fill(KeepPictureBuffer.Data(), KeepPictureBuffer.Data() + KeepPictureBuffer.Size(), 0x77);
        thePictureStore.Load(PictureCacheBuffer.Data(), PictureCacheBuffer.Size());
        for (int id : c.drawn) {
            host->GetSurface().Clear();
            Draw(id, 5, 5);
            EXPECT_NE(Pixel(5, 5), 0) << id;
        }
        // A damaged picture has to be refused by Draw and DrawSized alike, and a resident one must
        // also give null instead of a pointer to the 0x77 filling.
        for (int id : c.blank) {
            host->GetSurface().Clear();
            Draw(id, 5, 5);
            thePictureStore.DrawSized(id, 5, 5, 2, 2, 0, theScreenWindow);
            EXPECT_EQ(Pixel(5, 5), 0) << id;
            if (id < 202) {
                EXPECT_EQ(thePictureStore.GetResidentPixels(id), nullptr) << id;
            }
        }
        // A refused picture must not take a place in the cache either.
        for (int id : thePictureStore.HeldIds())
            EXPECT_TRUE(std::find(c.drawn.begin(), c.drawn.end(), id) != c.drawn.end());
    }
}

TEST_F(PictureStoreTest, AShortReadKeepsNoNode) {
    LoadPlain();
    // The file shrinks while it is open: the directory still promises picture 210.
    WriteFile("RGRP.DAT", Cut(datakit::BuildPictureArchive(Cached()), 4 + 16 * 641 + 16 * 7 + 5));
    // The cut leaves seven whole pictures, 202 to 208, then 5 of the 16 bytes of 209 and nothing
    // of 210. One read therefore stops short and the other gets no bytes; both must give their
    // arena space back.
    Draw(209);
    Draw(210);
    EXPECT_EQ(Pixel(0, 0), 0);
    EXPECT_TRUE(thePictureStore.HeldIds().empty());
    EXPECT_EQ(thePictureStore.FreeBytes(), 1280000u);
}

TEST_F(PictureStoreTest, TheStandInArchivesHaveTheirFixedSizes) {
    const std::vector<uint8_t>& keep = KeepFile();
    EXPECT_EQ(keep.size(), size_t(kKeepPictureFileBytes));
    thePictureStore.Free();
    // This test does not go through LoadArchives, so it has to load the store itself before asking
    // for sizes.
    thePictureStore.Load(PictureCacheBuffer.Data(), PictureCacheBuffer.Size());
    struct Size {
        int id, w, h;
    } sizes[] = {{0, 8, 8},    {9, 8, 24},     {31, 16, 16},  {38, 16, 8},    {43, 80, 56},
                 {44, 32, 32}, {48, 8, 20},    {57, 8, 20},   {60, 8, 24},    {72, 240, 160},
                 {79, 24, 24}, {113, 512, 96}, {114, 32, 48}, {190, 256, 256}};
    for (const Size& s : sizes) {
        EXPECT_EQ(thePictureStore.GetResidentWidth(s.id), s.w) << s.id;
        EXPECT_EQ(thePictureStore.GetResidentHeight(s.id), s.h) << s.id;
    }
    for (int id : {202, 792, 835, 842}) {
        datakit::Picture p = datakit::CachedPicture(id);
        EXPECT_LE(p.pixels.size(), 614400u);
        EXPECT_EQ(p.pixels.size(), size_t(p.width) * p.height);
    }
    EXPECT_EQ(datakit::CachedPicture(835).width, 640u);
}

}  // namespace

// The scenes drawn in place of the title, menu and closing pictures: full
// screen, never the warning orange, and a plain ground under the title's
// blinking prompt so that it reads.
TEST(ScenePictures, FullScreenWithoutTheWarningColourAndAPlainPromptGround) {
    for (int id : {769, 770, 835}) {
        const datakit::Picture p = datakit::CachedPicture(id);
        ASSERT_EQ(p.width, 640u) << id;
        ASSERT_EQ(p.height, 480u) << id;
        EXPECT_EQ(std::count(p.pixels.begin(), p.pixels.end(), datakit::colour::kOrange), 0) << id;
    }
    const datakit::Picture title = datakit::CachedPicture(769);
    // The pixel at the prompt's top left corner sets the colour that the whole 128 × 16 area must
    // share. Counting 640 pixels to a row relies on the width asserted in the loop above.
    const uint8_t ground = title.pixels[size_t(kTitlePromptY) * 640 + kTitlePromptX];
    for (int y = kTitlePromptY; y < kTitlePromptY + 16; ++y)
        for (int x = kTitlePromptX; x < kTitlePromptX + 128; ++x)
            ASSERT_EQ(title.pixels[size_t(y) * 640 + size_t(x)], ground) << x << "," << y;
}
