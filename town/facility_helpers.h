// Small rules every castle-town facility shares: how a host addresses the
// player, the money text, which place picture stands for the place, where
// the frame's face cells lie, and the last step of taking a retainer.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t PLACE_PICTURE_BASE = 792;
constexpr uint32_t PLACE_PICTURE_LAST = 823;

// Face cells of the facility frame.
constexpr uint32_t FRAME_CELL_SIZE = 56;
constexpr uint32_t FRAME_CELL_NONE = 0xFFFF;

// How a host addresses the player: 0 plain .. 3 most polite.
uint32_t PolitenessLevel();
// A message number by politeness: level 0 -> a, 1 -> b, 2 -> b + 1, 3 -> b + 2.
uint32_t PoliteMessage(uint32_t a, uint32_t b);
// 0 for ranks up to 3, 1 for ranks 4-7, 2 for rank 8 and above.
uint32_t RankTier();
// A line of a place with a master of his own (the smithy, the martial-arts
// hall): a + RankTier() from the master, else b + PolitenessLevel(), or
// PoliteMessage(b, c) for the three-way form.
inline uint32_t MasterLine(bool atMaster, uint32_t a, uint32_t b) {
    return atMaster ? a + RankTier() : b + PolitenessLevel();
}
inline uint32_t MasterLine(bool atMaster, uint32_t a, uint32_t b, uint32_t c) {
    return atMaster ? a + RankTier() : PoliteMessage(b, c);
}
constexpr uint32_t Square(uint32_t n) { return n * n; }

// Money in units of 100 mon, ten to the kan: "700文", "2贯500文", "1贯".
// Returns the bytes written before the terminator.
size_t FormatMoney(uint32_t units, char* buffer, size_t capacity);
template <size_t N>
size_t FormatMoney(uint32_t units, char (&buffer)[N]) {
    return FormatMoney(units, buffer, N);
}

// Formats the amount into one shared buffer and hands it to text slot
// `slot` of the message window, for the next message to quote.
void SetMoneyTextSlot(uint32_t units, int slot);

// Facility scenes: 1-17 and the own residence, 19.
constexpr uint32_t SCENE_OWN_RESIDENCE_FACILITY = 19;
bool IsFacilityScene(uint32_t scene);
// The help context of facility scene n; 0 for other scenes.
uint32_t FacilityHelpContext(uint32_t scene);
// The line of the place's section the keeper says while the keeper menu is
// off; 0 for other scenes.
uint32_t FacilityKeeperOffLine(uint32_t scene);

// The picture drawn for place picture `picture` (792-823) in the present
// world: the closed rice shop, the empty horse market, the host's house by
// rank, the own residence by grade, the audience hall by host.
// Returns the picture unchanged outside 792-823.
uint32_t PlacePicture(uint32_t picture);

// Draws the place picture (after PlacePicture) at (0, 0) over the full
// screen, with its palette; nothing for pictures outside 792-823.
void PlaceBackground(uint32_t picture);

struct CellPoint {
    uint32_t x;
    uint32_t y;
};

// Top-left corner of face cell n: five columns, or the two screen-edge
// columns of the council.
CellPoint FrameCellPosition(uint32_t n, bool council);
// The first cell 0..last whose area holds the point, else FRAME_CELL_NONE.
uint32_t FrameCellAt(int32_t x, int32_t y, uint32_t last, bool council);

// A person who agreed to serve the player becomes a retainer: loyalty,
// faction, and free of any errand. The caller has set superior, residence
// and clan.
void JoinPlayerClan(uint32_t person);
