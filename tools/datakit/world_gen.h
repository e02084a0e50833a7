// The generated stand-in world: the static tables shared by both modes
// (provinces, town layouts, mission kinds, map grid) and the scenario tables
// of each mode (clans, holdings, persons, officers, court titles, items).
// Everything is derived from fixed rules and a seed: the same seed always
// gives the same bytes, and kDefaultSeed gives the data set the game is
// played on.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/datakit/country.h"
#include "tools/datakit/table_image.h"

namespace datakit {

struct StaticWorld {
    TableImage provinces{kProvinceKind};
    TableImage town_layouts{kTownLayoutKind};
    TableImage mission_kinds{kMissionKindKind};
    std::vector<uint8_t> map;  // kMapBytes

    bool Ok() const;
};

struct ScenarioWorld {
    TableImage clans{kClanKind};
    TableImage holdings{kHoldingKind};
    TableImage persons{kPersonKind};
    TableImage officers{kOfficerKind};
    TableImage court_titles{kCourtTitleKind};
    TableImage items{kItemKind};

    bool Ok() const;
};

StaticWorld GenerateStaticWorld(uint32_t seed = kDefaultSeed);
ScenarioWorld GenerateScenario(uint32_t mode, uint32_t seed = kDefaultSeed);

// The sizes of the scenario's tables.
inline constexpr uint32_t kWorldClans = 50;
inline constexpr uint32_t kWorldHoldings = 200;
inline constexpr uint32_t kWorldOfficers = 230;

// Ids the program expects in the generated world.
inline constexpr uint32_t kStartTownMode0 = 101;  // a castle town with a samurai residence
inline constexpr uint32_t kHostMode0 = 16;        // lives in the start town
inline constexpr uint32_t kHeadMode0 = 2;         // heads the player's clan
// The historical story's houses at their ids, by the seats of their heads:
// the player's house at 银川, the neighbouring house across the river at
// 云岛, the greater house to the east at 青田.
inline constexpr uint32_t kHouseMode0 = 27, kHouseSeatMode0 = 117;
inline constexpr uint32_t kNeighbourMode0 = 38, kNeighbourSeatMode0 = 159;
inline constexpr uint32_t kEastMode0 = 20, kEastSeatMode0 = 84;
inline constexpr uint32_t kProvinceCastleMode0 = 99;    // its lord rules the start town's province
inline constexpr uint32_t kNeighbourCastleMode0 = 111;  // a castle of the neighbouring house
inline constexpr uint32_t kTownLordMode0 = 93;          // the start town's lord
inline constexpr uint32_t kProvinceLordMode0 = 92;
inline constexpr uint32_t kRivalMode0 = 186;               // a retainer of the start town who envies the player
inline constexpr uint32_t kCourtSeat = 115;                // the capital's town, with the palace
inline constexpr uint32_t kSmithTown = 87;                 // the master smith's town, with a smithy
inline constexpr uint32_t kMasterTown = 107;               // the great master's town, with a martial-arts hall
inline constexpr uint32_t kMerchantTowns[2] = {128, 185};  // merchants and a foreign trading house
inline constexpr uint32_t kLordMode1 = 3;                  // the free character's lord
inline constexpr uint32_t kHeirMode1 = 199;                // the lord's son and preferred heir
inline constexpr uint32_t kFoeMode1 = 59;                  // the lord of the castle the free story takes
inline constexpr uint32_t kElderMode1 = 62;                // the lord of the manor that guards the house's north
inline constexpr uint32_t kTraitorMode1 = 152;             // a foot captain under the elder
// The free story's houses and holdings: the lord's house with its manor in
// the north, the foe's house with the castle the story takes and the temple
// that follows it.
inline constexpr uint32_t kStoryClanMode1 = 17;
inline constexpr uint32_t kFoeClanMode1 = 3;
inline constexpr uint32_t kElderManorMode1 = 44;
inline constexpr uint32_t kFoeCastleMode1 = 39;
inline constexpr uint32_t kFoeTempleMode1 = 41;
// The names of the free story's people (content/cast.txt): the family of
// the lord's house and his heir's given name.
const char* StoryHouseName();
const char* StoryHeirName();
// The lord's grandson, the child his late eldest son left: born in the
// scenario's first year, he comes of age at fifteen.
inline constexpr uint32_t kGrandsonMode1 = 218;
const char* StoryGrandsonName();
inline constexpr uint32_t kGrandsonBornMode1 = 1576;
inline constexpr uint32_t kStartXMode1 = 66;
inline constexpr uint32_t kStartYMode1 = 40;

// Where the picture of an item may point: picture 686 + value must exist.
inline constexpr uint32_t kItemPictureBase = 686;
inline constexpr uint32_t kLastPicture = 842;

}  // namespace datakit
