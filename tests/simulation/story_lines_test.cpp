// Every line the two stories say fits the message box with the names the
// generated worlds print in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/simulation/generated_world.h"
#include "tools/datakit/event_assembler.h"
#include "tools/datakit/message_content.h"

namespace {

constexpr size_t kBoxBytes = 40;  // twenty full-width characters

// The player's names: the historical one's once the story has given him a
// family name, the free one's as the name entry offers them.
struct PlayerName {
    const char* family;
    const char* given;
};
constexpr PlayerName kPlayerNames[2] = {{"槙村", "苇之助"}, {"雁部", "昌武"}};

// The bytes the markup {name:n} prints in the loaded world.
size_t Printed(const std::string& name, uint32_t n) {
    if (name == "e" || name == "es") return std::strlen(HoldingGetNameWithKind(n, name == "e"));
    const PlayerName& player = kPlayerNames[GameStateGetMode()];
    const size_t family = n == 0 ? std::strlen(player.family) : std::strlen(PersonGetFamilyName(n));
    const size_t given = n == 0 ? std::strlen(player.given) : std::strlen(PersonGetGivenName(n));
    if (name == "as") return family;
    if (name == "am") return given;
    if (name == "a") return n == 0 ? family + given : std::strlen(PersonGetFullName(n));
    return 0;  // faces, speakers, pauses
}

// The printed width of each line of a text, in bytes, and the line.
std::vector<std::pair<size_t, std::string>> Lines(const char* text) {
    std::vector<std::pair<size_t, std::string>> lines(1);
    for (const char* c = text; *c != 0; ++c) {
        if (*c == '\n') {
            lines.emplace_back();
            continue;
        }
        auto& [width, line] = lines.back();
        if (*c == '{') {
            const char* end = std::strchr(c, '}');
            if (end == nullptr) break;
            const std::string markup(c + 1, end);
            const size_t colon = markup.find(':');
            const uint32_t n = colon == std::string::npos ? 0 : uint32_t(std::atoi(markup.c_str() + colon + 1));
            width += Printed(markup.substr(0, colon), n);
            line += "{" + markup + "}";
            c = end;
            continue;
        }
        ++width;
        line += *c;
    }
    return lines;
}

// The historical story lays its lines out by hand: each fits the box. The
// free story's run on and are wrapped by the box, which must leave more
// than a character or two on a line of their own, with the player's name as
// the name entry offers it.
TEST(StoryLines, EachLineFitsTheMessageBox) {
    for (uint32_t mode : {0u, 1u}) {
        ASSERT_TRUE(generated_world::Load(mode));
        for (const datakit::MessageBlock& l : datakit::StoryMessages(mode)) {
            if (l.number >= 930 && l.number < 940) continue;  // the choices' menus
            for (const auto& [bytes, line] : Lines(l.text.c_str())) {
                if (mode == 0)
                    EXPECT_LE(bytes, kBoxBytes) << "message " << l.number << ": " << line;
                else
                    EXPECT_FALSE(bytes > kBoxBytes && bytes % kBoxBytes != 0 && bytes % kBoxBytes <= 4)
                        << "message " << l.number << ": " << line;
            }
        }
    }
}

}  // namespace
