// The generated pictures of the facilities: the sizes their callers draw,
// the fixed size of the resident file, and a bar the cream text reads on.
#include <gtest/gtest.h>

#include <set>

#include "tools/datakit/palette_file.h"
#include "tools/datakit/pictures.h"

namespace {

TEST(TownPictures, SizesTheFrameAndTheBarDraw) {
    const std::vector<datakit::Picture> resident = datakit::ResidentPictures();
    ASSERT_EQ(resident.size(), 202u);
    const struct {
        int id;
        uint32_t w, h;
    } sizes[] = {{127, 56, 56}, {180, 96, 56}, {181, 288, 48}, {182, 24, 24}, {189, 24, 24}, {128, 16, 16}};
    for (const auto& s : sizes) {
        EXPECT_EQ(resident[size_t(s.id)].width, s.w) << s.id;
        EXPECT_EQ(resident[size_t(s.id)].height, s.h) << s.id;
    }
    uint64_t pixels = 0;
    for (const datakit::Picture& p : resident) pixels += p.pixels.size();
    EXPECT_LE(pixels, datakit::kKeepPixelBytes);
    EXPECT_EQ(datakit::BuildKeepPictureFile().size(), 4 + 16 * 202 + datakit::kKeepPixelBytes);
}

TEST(TownPictures, TheHoldingPanelsFrames) {
    EXPECT_EQ(datakit::CachedPicture(207).width, 184u);
    EXPECT_EQ(datakit::CachedPicture(207).height, 160u);
    EXPECT_EQ(datakit::CachedPicture(208).width, 184u);
    EXPECT_EQ(datakit::CachedPicture(208).height, 176u);
}

TEST(TownPictures, EveryPlaceHasAPictureOfItsOwn) {
    std::set<std::vector<uint8_t>> seen;
    for (int id = 792; id <= 823; ++id) {
        if (id == 810) continue;  // the dice table's, with its game
        const datakit::Picture p = datakit::CachedPicture(id);
        ASSERT_EQ(p.width, 640u) << id;
        ASSERT_EQ(p.height, 480u) << id;
        EXPECT_TRUE(seen.insert(p.pixels).second) << id << " looks like another place";
        // Drawn in the scenery ramp of its palette.
        const size_t scenery = std::count_if(p.pixels.begin(), p.pixels.end(),
                                             [](uint8_t c) { return c >= datakit::colour::kSceneryFirst; });
        EXPECT_GT(scenery, p.pixels.size() / 10) << id;
    }
}

// The bar's texts (colour 21) stand out from the bar where they are printed,
// in every place's palette and on the map's.
TEST(TownPictures, TheBarsTextReads) {
    const datakit::Picture bar = datakit::ResidentPictures()[181];
    const uint8_t under[] = {bar.pixels[10 * 288 + 20], bar.pixels[30 * 288 + 200], bar.pixels[30 * 288 + 60]};
    for (uint32_t n : {0u, 7u, 31u, 40u, 53u}) {
        const std::array<uint8_t, 768> palette = datakit::PaletteTable(n);
        auto brightness = [&palette](uint8_t c) { return palette[c * 3] + palette[c * 3 + 1] + palette[c * 3 + 2]; };
        for (uint8_t c : under) EXPECT_GE(brightness(21) - brightness(c), 3 * 120) << "palette " << n;
    }
}

}  // namespace
