// PALET.DAT: 57 palettes of 256 entries, 3 bytes each in the engine's blue,
// red, green order, one after the other with no header.
//
// Every palette shares the same interface and portrait colours, so text,
// frames and faces look alike in every place; only the scenery range
// (kSceneryFirst onward) takes the hue of its place.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace datakit {

inline constexpr uint32_t kPaletteCount = 57;
inline constexpr uint32_t kPaletteBytes = 768;

// Interface colours (the entries the program draws text, frames and fills in).
namespace colour {
inline constexpr uint8_t kBlack = 10;  // "black" fills, popup text
inline constexpr uint8_t kDarkRed = 11;
inline constexpr uint8_t kDarkGreen = 12;
inline constexpr uint8_t kDarkBlue = 13;
inline constexpr uint8_t kRed = 14;
inline constexpr uint8_t kGreen = 15;
inline constexpr uint8_t kBlue = 16;
inline constexpr uint8_t kWhite = 17;  // text background, popup fill
inline constexpr uint8_t kGrey = 18;
inline constexpr uint8_t kDarkGrey = 19;
inline constexpr uint8_t kBrown = 20;    // frames
inline constexpr uint8_t kCream = 21;    // message text on the dark frame
inline constexpr uint8_t kGold = 43;     // highlighted text
inline constexpr uint8_t kOrange = 100;  // warnings
// Portraits: skins, hairs, clothes, backdrops.
inline constexpr uint8_t kSkinFirst = 32;      // 4 entries
inline constexpr uint8_t kHairFirst = 36;      // 6 entries
inline constexpr uint8_t kClothFirst = 44;     // 12 entries (43 is gold)
inline constexpr uint8_t kBackdropFirst = 56;  // 8 entries
// Entries of those ranges the battle screens give colours of their own (the
// other side's text, the labels): faces, also shown there, leave them out.
inline constexpr uint8_t kBattleOtherSide = 48;
inline constexpr uint8_t kBattleLabel = 59;
// Scenery: 64 to 245 in the place's own hue, dark to light.
inline constexpr uint8_t kSceneryFirst = 64;
inline constexpr uint8_t kSceneryLast = 245;
}  // namespace colour

// Palette n as it is stored (blue, red, green).
std::array<uint8_t, kPaletteBytes> PaletteTable(uint32_t n);
// The whole of PALET.DAT (43,776 bytes).
std::vector<uint8_t> BuildPaletteFile();

}  // namespace datakit
