// WGRP.DAT, the battle graphics file: the battle palettes, the preparation
// pictures, the overview of the strategic map, the 44 battle map slots with
// their castles, the unit sprites, banners, markers, effects, digits and
// panel pieces, all at fixed offsets with no header (20,833,798 bytes).
//
// Palettes here are red, green, blue. Colours 0-159 are the interface and
// the sprites (the base palette), 160-245 the terrain of a map slot.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

inline constexpr uint32_t kBattleGraphicsFileBytes = 20833798;

// The battle colours the writers draw with.
namespace battle_colour {
inline constexpr uint8_t kOutline = 64;
inline constexpr uint8_t kSkin = 65;
inline constexpr uint8_t kArmourDark = 66;
inline constexpr uint8_t kArmour = 67;
inline constexpr uint8_t kSteel = 68;
inline constexpr uint8_t kWood = 69;
inline constexpr uint8_t kHorse = 70;
inline constexpr uint8_t kHorseDark = 71;
inline constexpr uint8_t kIronDark = 72;
inline constexpr uint8_t kIron = 73;
inline constexpr uint8_t kBronze = 74;
inline constexpr uint8_t kSmoke = 76;
inline constexpr uint8_t kSmokeGrey = 77;
inline constexpr uint8_t kFlame = 78;
inline constexpr uint8_t kFlameOrange = 79;
inline constexpr uint8_t kClanFirst = 80;  // 20 clan colours, one per banner set
inline constexpr uint8_t kFire = 101;
inline constexpr uint8_t kFlash = 102;
inline constexpr uint8_t kWater = 103;
inline constexpr uint8_t kMoon = 40;  // the clear weather mark's crescent
inline constexpr uint8_t kDust = 104;
inline constexpr uint8_t kBlood = 105;
inline constexpr uint8_t kRally = 106;
inline constexpr uint8_t kGold = 107;
inline constexpr uint8_t kNinja = 108;
inline constexpr uint8_t kNightBlue = 109;
inline constexpr uint8_t kSky = 110;
inline constexpr uint8_t kDigitFirst = 111;  // white, red, yellow
inline constexpr uint8_t kDigitEdge = 114;
inline constexpr uint8_t kPlayerSide = 115;
inline constexpr uint8_t kPanelDark = 116;
inline constexpr uint8_t kPanel = 117;
inline constexpr uint8_t kPanelLight = 118;
inline constexpr uint8_t kParchment = 119;
inline constexpr uint8_t kGaugeRed = 120;
inline constexpr uint8_t kGaugeBlue = 121;
inline constexpr uint8_t kPlateGold = 122;
inline constexpr uint8_t kPlateDark = 123;
inline constexpr uint8_t kFaceYellow = 124;
inline constexpr uint8_t kFaceInk = 125;
inline constexpr uint8_t kFacePale = 126;
inline constexpr uint8_t kFaceRed = 127;
inline constexpr uint8_t kOtherSide = 48;
}  // namespace battle_colour

// The base palette (red, green, blue): colours 0-159 of every battle map.
std::array<uint8_t, 768> BattleBasePalette();

// The whole file for the map records of WATR.DAT as they stand in
// `mapRecords` (185 bytes a record; a slot without a record is drawn from
// an open field).
std::vector<uint8_t> BuildBattleGraphicsFile(const std::vector<uint8_t>& mapRecords);

// Writes WGRP.DAT into dir.
bool WriteBattleGraphics(const std::string& dir, std::string* error);

}  // namespace datakit
