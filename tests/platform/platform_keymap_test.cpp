// Virtual-key numbers of SDL keys, and the characters keys give.
#include <gtest/gtest.h>

#include "platform/core.h"
#include "platform/sdl/keymap.h"

namespace {
using namespace platform;

// Checks the two key translations with tables of cases: from an SDL key to a virtual-key number
// with a right-hand flag, and from a virtual key with shift and control to the character it gives.
// Each case runs as a separate test with no window or message queue involved. In both directions 0
// means that there is no translation.
struct KeyCase {
    SDL_Keycode key;
    int vk;
    bool right;
};

class KeyMap : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyMap, GivesTheVirtualKey) {
    // Starts as the opposite of the expected flag, so the case passes only if VirtualKeyOf writes
    // it, also when the answer is false.
    bool right = !GetParam().right;
    EXPECT_EQ(detail::VirtualKeyOf(GetParam().key, &right), GetParam().vk);
    EXPECT_EQ(right, GetParam().right);
}

// Keypad 0 and 1 are both listed because SDL numbers keypad 0 after 9, so one offset from
// VK_NUMPAD0 cannot serve all ten digits. The two shift keys share a number and differ only in the
// flag.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyMap,
    ::testing::Values(KeyCase{SDLK_a, 'A', false}, KeyCase{SDLK_z, 'Z', false}, KeyCase{SDLK_0, '0', false},
                      KeyCase{SDLK_9, '9', false}, KeyCase{SDLK_F1, VK_F1, false}, KeyCase{SDLK_F12, VK_F12, false},
                      KeyCase{SDLK_KP_0, VK_NUMPAD0, false}, KeyCase{SDLK_KP_1, VK_NUMPAD0 + 1, false},
                      KeyCase{SDLK_KP_9, VK_NUMPAD0 + 9, false}, KeyCase{SDLK_KP_ENTER, VK_RETURN, false},
                      KeyCase{SDLK_BACKSPACE, VK_BACK, false}, KeyCase{SDLK_PAGEUP, VK_PRIOR, false},
                      KeyCase{SDLK_PAGEDOWN, VK_NEXT, false}, KeyCase{SDLK_DOWN, VK_DOWN, false},
                      KeyCase{SDLK_LSHIFT, VK_SHIFT, false}, KeyCase{SDLK_RSHIFT, VK_SHIFT, true},
                      KeyCase{SDLK_RCTRL, VK_CONTROL, true}, KeyCase{SDLK_LALT, VK_MENU, false},
                      KeyCase{SDLK_CAPSLOCK, 0, false}));

struct CharCase {
    int vk;
    bool shift, control;
    int ch;
};

class KeyChars : public ::testing::TestWithParam<CharCase> {};

TEST_P(KeyChars, AsCharacterTranslationGivesThem) {
    const CharCase& c = GetParam();
    EXPECT_EQ(detail::KeyCharacter(c.vk, c.shift, c.control), c.ch);
}

// Control turns a letter into its place in the alphabet, so 'C' gives 3, but leaves a digit
// without a character and backspace at 8. Shift turns the minus of 0xBD into an underscore, while
// 0x6D keeps its minus.
INSTANTIATE_TEST_SUITE_P(Keys, KeyChars,
                         ::testing::Values(CharCase{'A', false, false, 'a'}, CharCase{'A', true, false, 'A'},
                                           CharCase{'C', false, true, 3}, CharCase{'1', true, false, '!'},
                                           CharCase{'0', true, false, ')'}, CharCase{VK_RETURN, false, false, 0x0D},
                                           CharCase{VK_BACK, false, true, 0x08}, CharCase{VK_SPACE, false, false, ' '},
                                           CharCase{VK_NUMPAD0 + 7, false, false, '7'},
                                           CharCase{0xBD, true, false, '_'}, CharCase{0x6D, true, false, '-'},
                                           CharCase{VK_LEFT, false, false, 0}, CharCase{VK_F1, false, false, 0},
                                           CharCase{'1', false, true, 0}));

}  // namespace
