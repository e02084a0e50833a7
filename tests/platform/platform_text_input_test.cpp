// Committed input-method text reaches the program as GBK bytes, each
// two-byte character as its lead and trail byte one after the other; a
// character without a GBK form is dropped whole.
#include <string>

#include "platform/core.h"
#include "platform/gbk.h"
#include "tests/platform/platform_fixture.h"

namespace platform_test {
namespace {
using namespace platform;

using TextInputTest = PlatformTest;

TEST_F(TextInputTest, CommittedTextArrivesAsGbkPairsWithoutTheCharactersGbkLacks) {
    WindowHandle main = MakeMain();
    const std::string committed = reinterpret_cast<const char*>(u8"织😀a田\u0e01");  // an emoji and a Thai letter
    detail::QueueChars(detail::Utf8ToGbk(committed));
    std::string bytes;
    for (const Seen& s : Only(Drain(), WM_CHAR)) {
        EXPECT_EQ(s.window, main);
        bytes.push_back(char(s.wParam));
    }
    EXPECT_EQ(bytes, "织a田");
}

}  // namespace
}  // namespace platform_test
