// Conversions between GBK and UTF-8, on good and broken input.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/gbk.h"

namespace {
using namespace platform::detail;

std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// The bytes in a heap block of exactly their size, so that a read past the end is caught.
struct Exact {
    explicit Exact(std::string_view bytes) : data(new char[bytes.size()]), size(bytes.size()) {
        bytes.copy(data.get(), size);
    }
    std::string_view View() const { return {data.get(), size}; }
    std::unique_ptr<char[]> data;
    size_t size;
};

struct GbkCase {
    const char* gbk;
    size_t size;
    const char8_t* utf8;
};

class GbkToUtf8Cases : public ::testing::TestWithParam<GbkCase> {};

TEST_P(GbkToUtf8Cases, LeaveOutWhatIsNoCharacter) {
    Exact input({GetParam().gbk, GetParam().size});
    EXPECT_EQ(GbkToUtf8(input.View()), Utf8(GetParam().utf8));
}

INSTANTIATE_TEST_SUITE_P(Cases, GbkToUtf8Cases,
                         ::testing::Values(GbkCase{"\xCE\xE4\xCA\xBF", 4, u8"武士"},
                                           GbkCase{"a\xB0", 2, u8"a"},  // a lead byte cut off at the end
                                           GbkCase{"\xB0", 1, u8""},
                                           GbkCase{"\xFF\xB0\xA1", 3, u8"啊"},  // a byte that starts nothing
                                           GbkCase{"\xB0\x20z", 3, u8" z"},     // a lead byte without a trail
                                           GbkCase{"\xFF\xFF", 2, u8""}, GbkCase{"", 0, u8""}));

TEST(Utf8ToGbk, ExactConversionRefusesWhatGbkCannotHold) {
    std::string gbk;
    Exact good(Utf8(u8"武士 a"));
    ASSERT_TRUE(Utf8ToGbkExactly(good.View(), &gbk));
    EXPECT_EQ(gbk, "\xCE\xE4\xCA\xBF a");
    // Longer than one conversion buffer.
    std::string many;
    for (int i = 0; i < 1000; ++i) many += Utf8(u8"武");
    ASSERT_TRUE(Utf8ToGbkExactly(many, &gbk));
    EXPECT_EQ(gbk.size(), 2000u);
    for (std::string_view bad : {std::string_view("caf\xE9"), std::string_view("\xE6\xAD"),  // not UTF-8, cut off
                                 std::string_view("\xF0\x9F\x98\x80")}) {                    // no GBK form
        Exact input(bad);
        gbk = "kept";
        EXPECT_FALSE(Utf8ToGbkExactly(input.View(), &gbk));
        EXPECT_EQ(gbk, "kept");
    }
    // The lenient form leaves the bad bytes out.
    EXPECT_EQ(Utf8ToGbk(Utf8(u8"a\U0001F600b")), "ab");
}

TEST(GbkCodePoint, OfOneAndTwoByteCharacters) {
    EXPECT_EQ(GbkToCodePoint('A', 0), 0x41u);
    EXPECT_EQ(GbkToCodePoint(0xB0, 0xA1), 0x554Au);  // 啊
    EXPECT_EQ(GbkToCodePoint(0xB0, 0), 0u);          // a lead byte alone
    EXPECT_EQ(GbkToCodePoint(0xB0, 0x20), 0u);
    EXPECT_EQ(GbkToCodePoint(0xFF, 0), 0u);
}

}  // namespace
