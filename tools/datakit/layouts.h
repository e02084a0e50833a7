// Record layouts of the world data files, written down on their own (apart
// from the world's accessors) so that a wrong offset on either side shows up
// when a generated file is read back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace datakit {

// One field of a record: its byte offset and width. Multi-byte numbers are
// little-endian; text fields are GBK padded with NUL.
struct Field {
    // A label for people to read; two kinds may share one, as "name" does, so it does not identify
    // a field by itself.
    const char* name;
    // Counted from the start of the record, not of the table: field f of record i lies at i *
    // record size + f.offset.
    uint16_t offset;
    uint16_t size;
};

// A table of fixed-size records as it is stored in a file.
struct RecordKind {
    const char* name;
    // Valid indexes run from 0 to count - 1.
    uint32_t count;
    uint32_t size;
    // A view, not a copy: the array it points to has to live as long as the kind does.
    std::span<const Field> fields;

    // For the clans 50 * 54 = 2700 bytes. It covers the records alone, with no header or padding
    // between them.
    uint32_t TableBytes() const { return count * size; }
};

namespace province {
inline constexpr Field kBits{"bits", 0, 1};  // 0-1 soldier quality, 2-4 region
inline constexpr Field kRicePrice{"rice price", 1, 1};
inline constexpr Field kRiceSupply{"rice supply", 2, 1};
inline constexpr Field kHorsePrice{"horse price", 3, 1};
inline constexpr Field kHorseStock{"horse stock", 4, 1};
// Five bytes hold two GBK characters of two bytes each and a closing NUL. The other name fields
// are odd in width for the same result: 7 bytes for three characters, 9 for four, 11 for five, 13
// for six.
inline constexpr Field kName{"name", 5, 5};
inline constexpr Field kIntel{"intelligence", 10, 1};
}  // namespace province

namespace town_layout {
inline constexpr Field kFacilities{"facilities", 0, 10};
// Ten slots of two bytes, matching the ten facility bytes before them; slot 3 has its x at byte 16
// of the record and its y at 17.
inline constexpr Field kPositions{"button positions", 10, 20};  // x, y per slot
inline constexpr Field kSizes{"button sizes", 30, 20};          // w, h per slot
}  // namespace town_layout

namespace mission_kind {
inline constexpr Field kBits{"bit word", 0, 2};
inline constexpr Field kName{"name", 2, 11};
}  // namespace mission_kind

namespace clan {
inline constexpr Field kHead{"head", 0, 1};
inline constexpr Field kCourt{"court contribution", 1, 1};
inline constexpr Field kStrategy{"strategy", 2, 1};
inline constexpr Field kTarget{"strategy target", 3, 1};
// One byte for each of the 50 records of the clan table, so a change of the clan count changes
// this width and the record size as well.
inline constexpr Field kRelations{"relations", 4, 50};
}  // namespace clan

namespace holding {
inline constexpr Field kTownLayout{"town layout", 0, 1};
inline constexpr Field kProvince{"province", 1, 1};
inline constexpr Field kRiceYieldMax{"rice yield maximum", 2, 1};
inline constexpr Field kMineMax{"mine maximum", 3, 1};
inline constexpr Field kOwner{"owner clan", 4, 1};
// An officer's index. 0 is the player himself, so an empty post is written as 255 and not as zero;
// the deputy follows the same rule.
inline constexpr Field kLord{"lord", 5, 1};
inline constexpr Field kDeputy{"deputy", 6, 1};
inline constexpr Field kCannons{"cannons", 7, 1};
inline constexpr Field kMorale{"morale", 8, 1};
inline constexpr Field kTraining{"training", 9, 1};
inline constexpr Field kFatigue{"fatigue", 10, 1};
inline constexpr Field kPopulation{"population", 11, 1};
inline constexpr Field kDefence{"defence", 12, 1};
inline constexpr Field kRiceYield{"rice yield", 13, 1};
inline constexpr Field kCommerce{"commerce", 14, 1};
inline constexpr Field kMine{"mine", 15, 1};
inline constexpr Field kSupport{"support", 16, 1};
inline constexpr Field kIntel{"intelligence", 17, 1};
inline constexpr Field kMapX{"map x", 18, 1};
inline constexpr Field kMapY{"map y", 19, 1};
inline constexpr Field kNeighbours{"neighbours", 20, 12};
inline constexpr Field kName{"name", 32, 9};
// Two bytes stop at 65535; a larger garrison would lose its upper bits.
inline constexpr Field kSoldiers{"soldiers", 41, 2};
inline constexpr Field kGuns{"guns", 43, 2};
inline constexpr Field kHorses{"horses", 45, 2};
// The scale is (flags >> 2) & 3 and the policy (flags >> 5) & 3: a word of 0x24 gives kind 0,
// scale 1 and policy 1. Bit 4 belongs to neither, so a writer should change its own bits and keep
// the rest.
inline constexpr Field kFlags{"flag word", 47, 2};  // 0-1 kind, 2-3 scale, 5-6 policy
// Four bytes, since a castle's stock may pass 65535. An army's own rice and funds have two bytes
// each, so a castle's whole stock does not always fit into an army.
inline constexpr Field kArmyRice{"army rice", 49, 4};
inline constexpr Field kWarFunds{"war funds", 53, 4};
}  // namespace holding

namespace army {
inline constexpr Field kOrder{"order kind", 0, 1};
// A holding's index, as the target may be too; the clan byte after it is an index into the clan
// table.
inline constexpr Field kHome{"home holding", 1, 1};
inline constexpr Field kClan{"clan", 2, 1};
inline constexpr Field kCannons{"cannons", 3, 1};
inline constexpr Field kMorale{"morale", 4, 1};
inline constexpr Field kTraining{"training", 5, 1};
inline constexpr Field kFatigue{"fatigue", 6, 1};
inline constexpr Field kTarget{"target", 7, 1};
// Five officer indexes of one byte each, to be written byte by byte: as a single number the field
// is wider than 32 bits.
inline constexpr Field kCommanders{"commanders", 8, 5};
inline constexpr Field kTargetX{"target x", 13, 1};
inline constexpr Field kTargetY{"target y", 14, 1};
// The army's own place, in the same units as a holding's map x and y, so an army standing at its
// castle carries a copy of the castle's pair.
inline constexpr Field kMapX{"map x", 15, 1};
inline constexpr Field kMapY{"map y", 16, 1};
inline constexpr Field kTroops{"troops", 17, 2};
inline constexpr Field kRice{"army rice", 19, 2};
inline constexpr Field kFunds{"war funds", 21, 2};
inline constexpr Field kGuns{"guns", 23, 2};
inline constexpr Field kHorses{"horses", 25, 2};
inline constexpr Field kState{"state word", 27, 2};
}  // namespace army

namespace person {
// The byte reaches from 1490 to 1745; a man born in 1534 is stored as 44.
inline constexpr Field kBirthYear{"birth year - 1490", 0, 1};
inline constexpr Field kIntimacy{"intimacy", 1, 1};
inline constexpr Field kFamilyName{"family name", 2, 9};
inline constexpr Field kGivenName{"given name", 11, 7};
// Four bytes of packed flags, with the rank in the low five bits. To change the rank, mask with
// 0x1F and put the other bits back, or the man loses such marks as having appeared.
inline constexpr Field kStatus{"status word", 18, 4};  // 0-4 rank, 10 appeared
}  // namespace person

namespace officer {
inline constexpr Field kDeathYear{"death year", 0, 1};
inline constexpr Field kStipend{"stipend", 1, 1};
inline constexpr Field kFaction{"faction leader", 2, 1};
// An officer's index, 255 for a man who serves nobody; 0 means he serves the player.
inline constexpr Field kSuperior{"superior", 3, 1};
inline constexpr Field kClan{"clan", 4, 1};
inline constexpr Field kResidence{"residence", 5, 1};
inline constexpr Field kLoyalty{"loyalty", 6, 1};
inline constexpr Field kMissionTarget{"mission target", 7, 1};
// 255 stands for no mission. The target, days, result and amount around it keep their bytes either
// way, so the kind has to be read first.
inline constexpr Field kMissionKind{"mission kind", 8, 1};
inline constexpr Field kMissionDays{"mission days left", 9, 2};
inline constexpr Field kMissionResult{"mission result", 11, 2};
inline constexpr Field kMissionAmount{"mission amount", 13, 2};
inline constexpr Field kMerit{"merit", 15, 2};
inline constexpr Field kTraits{"traits", 17, 2};
// Four bits for each ability, the first in the lowest: military is (word >> 8) & 15, so 0x4A21
// means domestic 1, diplomacy 2, military 10, charm 4. No ability can pass 15.
inline constexpr Field kAbilities{"abilities", 19, 2};  // domestic, diplomacy, military, charm
inline constexpr Field kSkills{"skills", 21, 4};
}  // namespace officer

namespace court_title {
inline constexpr Field kHolder{"holder", 0, 1};
inline constexpr Field kRank{"rank level", 1, 1};
inline constexpr Field kName{"name", 2, 11};
}  // namespace court_title

namespace item {
inline constexpr Field kOwner{"owner", 0, 1};
inline constexpr Field kPicture{"picture", 1, 1};
// Three values share this byte and two share the next, so setting one of them takes a read, a mask
// and a write back.
inline constexpr Field kKindBits{"worth, sub-kind, class", 2, 1};
inline constexpr Field kCountBits{"count, appraised", 3, 1};
inline constexpr Field kName{"name", 4, 13};
inline constexpr Field kPrice{"base price", 17, 2};
}  // namespace item

// The game state and the player block: single records of the save files.
namespace game_state {
inline constexpr Field kYear{"year index", 0, 1};
inline constexpr Field kMonth{"month", 1, 1};
inline constexpr Field kDay{"day", 2, 1};
inline constexpr Field kWeather{"weather", 3, 1};
inline constexpr Field kForcedEvent{"forced event", 4, 1};
inline constexpr Field kHost{"host", 5, 1};
inline constexpr Field kCurrentTown{"current town", 6, 1};
inline constexpr Field kPlace{"place", 7, 1};
inline constexpr Field kChapter{"chapter", 8, 1};
inline constexpr Field kSubChapter{"sub-chapter", 9, 1};
inline constexpr Field kLastTown{"last town", 10, 1};
inline constexpr Field kScene{"scene", 11, 1};
inline constexpr Field kDutyCountdown{"duty countdown", 12, 1};
inline constexpr Field kWorkDays{"work days left", 13, 1};
inline constexpr Field kEventDays{"event days", 14, 1};
inline constexpr Field kMode{"mode", 15, 1};
inline constexpr Field kEventHolding{"event holding", 16, 1};
inline constexpr Field kMusic{"music", 17, 1};
inline constexpr Field kDestinationKind{"destination kind", 18, 1};
inline constexpr Field kDestinationPerson{"destination person", 19, 1};
inline constexpr Field kSettings{"settings bits", 20, 1};
inline constexpr Field kEventStates{"event states", 21, 100};
inline constexpr Field kPlayMinutes{"play minutes", 121, 2};
// Entry i starts at byte 123 + 2 * i, the ninth ending just before the switch word at 141.
inline constexpr Field kPresent{"people present", 123, 18};  // 9 x 16-bit
inline constexpr Field kSwitches{"switch word", 141, 2};
inline constexpr Field kPlacesClosed{"places closed", 143, 4};
inline constexpr Field kStoryFlags{"story flags", 147, 20};    // 5 x 32-bit
inline constexpr Field kStoryValues{"story values", 167, 40};  // 10 x 32-bit
}  // namespace game_state

namespace player {
inline constexpr Field kAide{"aide", 0, 1};
inline constexpr Field kLordRegard{"lord's regard", 1, 1};
inline constexpr Field kResidenceGrade{"residence grade", 2, 1};
inline constexpr Field kHealth{"health", 3, 1};
inline constexpr Field kLessonFee{"lesson fee", 4, 1};
inline constexpr Field kLessonSkill{"lesson skill", 5, 1};
// Named so that the fields cover the record without a hole and the skill progress stays at 9.
inline constexpr Field kReserved{"reserved", 6, 3};
inline constexpr Field kSkillProgress{"skill progress", 9, 12};
inline constexpr Field kGivenName{"given name", 21, 7};
inline constexpr Field kFamilyName{"family name", 28, 9};
inline constexpr Field kSecondGivenName{"second given name", 37, 7};
inline constexpr Field kSecondFamilyName{"second family name", 44, 9};
inline constexpr Field kHoldingsWorked{"holdings worked", 53, 25};
inline constexpr Field kMoney{"money", 78, 4};
inline constexpr Field kTreasury{"treasury", 82, 4};
// The sign matters on reading: -1 is stored as four bytes of 0xFF, and an unsigned read gives
// 4294967295 unless it is cast back.
inline constexpr Field kOrderValues{"order values", 86, 8};  // 2 x 32-bit signed
}  // namespace player

extern const RecordKind kProvinceKind;
extern const RecordKind kTownLayoutKind;
extern const RecordKind kMissionKindKind;
extern const RecordKind kClanKind;
extern const RecordKind kHoldingKind;
extern const RecordKind kArmyKind;
extern const RecordKind kPersonKind;
extern const RecordKind kOfficerKind;
extern const RecordKind kCourtTitleKind;
extern const RecordKind kItemKind;
extern const RecordKind kGameStateKind;
extern const RecordKind kPlayerKind;

// Every record kind above, for checks over all of them.
std::span<const RecordKind* const> AllRecordKinds();

// The map grid: 128 x 64 little-endian 16-bit cells, x + 128 * y.
inline constexpr uint32_t kMapWidth = 128;
inline constexpr uint32_t kMapHeight = 64;
// 128 * 64 * 2 = 16384 bytes. The cell x 5, y 2 is number 261 and starts at byte 522.
inline constexpr uint32_t kMapBytes = kMapWidth * kMapHeight * 2;
// Seven bits and not six, because the value 64 for no province has to fit beside the provinces 0
// to 63.
inline constexpr uint16_t kCellProvinceMask = 0x007F;
inline constexpr uint16_t kCellFieldKind = 0x0080;
// The exits are separate bits and combine freely. A cell of 0x9085 belongs to province 5, has the
// field kind bit set and opens to the north and the east.
inline constexpr uint16_t kCellExitNorth = 0x1000;
inline constexpr uint16_t kCellExitSouth = 0x2000;
inline constexpr uint16_t kCellExitWest = 0x4000;
inline constexpr uint16_t kCellExitEast = 0x8000;
// Equal to the count of the province table, so one past its last record: test for it before using
// a cell's province as an index.
inline constexpr uint32_t kNoProvince = 64;

}  // namespace datakit
