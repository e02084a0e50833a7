/*
 * Translates an SDL key code into the virtual-key code the program's messages carry, by arithmetic
 * for the contiguous runs of keys and by a table search for the rest.
 */
#include "platform/sdl/keymap.h"

#include "platform/platform.h"

namespace platform::detail {

// `right` is written on every path, so it must not be null; it becomes true just for the right
// shift, control and alt keys, which share a code with their left twins.
int VirtualKeyOf(SDL_Keycode key, bool* right) {
    *right = false;
    // SDL's letter codes are lowercase ASCII, so SDLK_c gives 'A' + 2 = 'C'.
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
    // SDL numbers keypad 0 after keypad 9, so this run starts at 1 and 0 sits in the table; the
    // formula would turn it into 0x6A, the code for multiply.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return VK_NUMPAD0 + 1 + (key - SDLK_KP_1);
    struct Pair {
        SDL_Keycode key;
        int vk;
        bool right;
    };
    // Keypad Enter and the main Enter both give VK_RETURN, and callers cannot tell them apart from
    // the result.
    static constexpr Pair kKeys[] = {
        {SDLK_KP_0, VK_NUMPAD0, false},    {SDLK_KP_MULTIPLY, 0x6A, false}, {SDLK_KP_PLUS, 0x6B, false},
        {SDLK_KP_MINUS, 0x6D, false},      {SDLK_KP_PERIOD, 0x6E, false},   {SDLK_KP_DIVIDE, 0x6F, false},
        {SDLK_KP_ENTER, VK_RETURN, false}, {SDLK_RETURN, VK_RETURN, false}, {SDLK_ESCAPE, VK_ESCAPE, false},
        {SDLK_BACKSPACE, VK_BACK, false},  {SDLK_TAB, VK_TAB, false},       {SDLK_SPACE, VK_SPACE, false},
        {SDLK_LEFT, VK_LEFT, false},       {SDLK_UP, VK_UP, false},         {SDLK_RIGHT, VK_RIGHT, false},
        {SDLK_DOWN, VK_DOWN, false},       {SDLK_INSERT, VK_INSERT, false}, {SDLK_DELETE, VK_DELETE, false},
        {SDLK_HOME, VK_HOME, false},       {SDLK_END, VK_END, false},       {SDLK_PAGEUP, VK_PRIOR, false},
        {SDLK_PAGEDOWN, VK_NEXT, false},   {SDLK_PAUSE, VK_PAUSE, false},   {SDLK_LSHIFT, VK_SHIFT, false},
        {SDLK_RSHIFT, VK_SHIFT, true},     {SDLK_LCTRL, VK_CONTROL, false}, {SDLK_RCTRL, VK_CONTROL, true},
        {SDLK_LALT, VK_MENU, false},       {SDLK_RALT, VK_MENU, true},      {SDLK_SEMICOLON, 0xBA, false},
        {SDLK_EQUALS, 0xBB, false},        {SDLK_COMMA, 0xBC, false},       {SDLK_MINUS, 0xBD, false},
        {SDLK_PERIOD, 0xBE, false},        {SDLK_SLASH, 0xBF, false},       {SDLK_BACKQUOTE, 0xC0, false},
        {SDLK_LEFTBRACKET, 0xDB, false},   {SDLK_BACKSLASH, 0xDC, false},   {SDLK_RIGHTBRACKET, 0xDD, false},
        {SDLK_QUOTE, 0xDE, false},
    };
    for (const Pair& p : kKeys) {
        if (p.key == key) {
            *right = p.right;
            return p.vk;
        }
    }
    // Zero means the key has no counterpart here.
    return 0;
}

}  // namespace platform::detail
