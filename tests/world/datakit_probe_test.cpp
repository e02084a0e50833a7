// One probe per record kind: a value written by the kit's layout at a field
// offset must be what the world's accessor reads. The two sides keep their
// offsets apart, so a wrong offset on either side fails here.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "datakit_fixture.h"
#include "tools/datakit/table_image.h"

namespace {

using datakit::TableImage;
namespace dk = datakit;

// A probe carries one value through both sides: the kit stores value in field of record id, and
// read fetches it through the world's accessor. The lambda repeats the record id by hand, so it
// has to match id, or the accessor looks at a record that was left at zero.
struct Probe {
    const char* what;
    const dk::RecordKind* kind;
    std::span<uint8_t> (*table)();
    uint32_t id;
    const dk::Field* field;
    uint32_t value;
    std::function<uint32_t()> read;
    uint32_t expected;
};

// Running a probe replaces whole world tables; the base class takes a snapshot before the test and
// puts it back after it.
class DatakitProbe : public datakit_test::DatakitTest {};

TEST_F(DatakitProbe, LayoutOffsetsMatchTheAccessors) {
    // Packed fields show the decoding: the province byte 6 << 2 | 2 = 26 gives region 6 once the
    // low two bits are dropped; 0x030C puts 12 in the first size byte, which reads as 12 * 8 = 96;
    // 3 << 10 is story value 5 at two bits a value, and 2 << 22 is skill 11 in the same manner.
    // Several plain numbers exceed 255, so that losing an upper byte is noticed as well.
    const Probe probes[] = {
        {"province rice price", &dk::kProvinceKind, ProvinceTableBytes, 37, &dk::province::kRicePrice, 123,
         [] { return ProvinceGetRicePrice(37); }, 123},
        {"province region", &dk::kProvinceKind, ProvinceTableBytes, 5, &dk::province::kBits, 6 << 2 | 2,
         [] { return ProvinceGetRegion(5); }, 6},
        {"town layout button width", &dk::kTownLayoutKind, TownLayoutTableBytes, 9, &dk::town_layout::kSizes,
         0x0300 | 12 /* slot 0: width 12, height 3 */, [] { return TownLayoutGetButtonWidth(9, 0); }, 96},
        {"town layout button x of slot 1", &dk::kTownLayoutKind, TownLayoutTableBytes, 4, &dk::town_layout::kPositions,
         0x0B070000 /* slot 1: x 7, y 11 */, [] { return TownLayoutGetButtonX(4, 1); }, 7},
        {"mission kind budget bit (high byte)", &dk::kMissionKindKind, MissionKindTableBytes, 31,
         &dk::mission_kind::kBits, 1u << 12, [] { return MissionKindHasBudget(31); }, 1},
        {"mission kind target kind", &dk::kMissionKindKind, MissionKindTableBytes, 2, &dk::mission_kind::kBits, 4u << 3,
         [] { return MissionKindGetTargetKind(2); }, 4},
        {"clan head", &dk::kClanKind, ClanTableBytes, 44, &dk::clan::kHead, 201, [] { return ClanGetHead(44); }, 201},
        {"clan relation byte toward clan 2", &dk::kClanKind, ClanTableBytes, 7, &dk::clan::kRelations, (5u << 2) << 16,
         [] { return ClanGetSentiment(7, 2); }, 5},
        {"holding soldiers", &dk::kHoldingKind, HoldingTableBytes, 150, &dk::holding::kSoldiers, 54321,
         [] { return HoldingGetSoldiers(150); }, 54321},
        {"holding army rice", &dk::kHoldingKind, HoldingTableBytes, 3, &dk::holding::kArmyRice, 9876543,
         [] { return HoldingGetArmyRice(3); }, 9876543},
        {"holding scale", &dk::kHoldingKind, HoldingTableBytes, 60, &dk::holding::kFlags, 3u << 2 | 1,
         [] { return HoldingGetScale(60); }, 3},
        {"holding map y", &dk::kHoldingKind, HoldingTableBytes, 199, &dk::holding::kMapY, 63,
         [] { return HoldingGetMapY(199); }, 63},
        {"person tea party bit (third byte)", &dk::kPersonKind, PersonTableBytes, 120, &dk::person::kStatus, 1u << 22,
         [] { return PersonIsTeaPartyHeld(120); }, 1},
        {"person rank", &dk::kPersonKind, PersonTableBytes, 249, &dk::person::kStatus, 17,
         [] { return PersonGetRank(249); }, 17},
        {"officer merit", &dk::kOfficerKind, OfficerTableBytes, 88, &dk::officer::kMerit, 45678,
         [] { return OfficerGetMerit(88); }, 45678},
        {"officer skill 11 (third byte)", &dk::kOfficerKind, OfficerTableBytes, 229, &dk::officer::kSkills, 2u << 22,
         [] { return OfficerGetSkill(229, 11); }, 2},
        {"officer charm (high byte)", &dk::kOfficerKind, OfficerTableBytes, 5, &dk::officer::kAbilities, 13u << 12,
         [] { return OfficerGetCharm(5); }, 13},
        {"officer residence", &dk::kOfficerKind, OfficerTableBytes, 6, &dk::officer::kResidence, 177,
         [] { return OfficerGetResidence(6); }, 177},
        {"court title rank level", &dk::kCourtTitleKind, CourtTitleTableBytes, 99, &dk::court_title::kRank, 14,
         [] { return CourtTitleGetRankLevel(99); }, 14},
        {"item base price", &dk::kItemKind, ItemTableBytes, 140, &dk::item::kPrice, 40000,
         [] { return ItemGetPrice(140); }, 40000},
        {"item appraised bit", &dk::kItemKind, ItemTableBytes, 1, &dk::item::kCountBits, 0x80 | 7,
         [] { return ItemIsAppraised(1); }, 1},
        {"game state play minutes", &dk::kGameStateKind, GameStateBytes, 0, &dk::game_state::kPlayMinutes, 59000,
         [] { return GameStateGetPlayMinutes(); }, 59000},
        {"game state present slot 1", &dk::kGameStateKind, GameStateBytes, 0, &dk::game_state::kPresent, 0x00F5u << 16,
         [] { return GameStateGetPresentSlot(1); }, 0xF5},
        {"game state story flag 17", &dk::kGameStateKind, GameStateBytes, 0, &dk::game_state::kStoryFlags, 1u << 17,
         [] { return GameStateGetStoryFlag(17); }, 1},
        {"game state story value 5", &dk::kGameStateKind, GameStateBytes, 0, &dk::game_state::kStoryValues, 3u << 10,
         [] { return GameStateGetStoryValue(5); }, 3},
        {"game state last town", &dk::kGameStateKind, GameStateBytes, 0, &dk::game_state::kLastTown, 101,
         [] { return GameStateGetLastTown(); }, 101},
        {"player money", &dk::kPlayerKind, PlayerStateBytes, 0, &dk::player::kMoney, 987654,
         [] { return PlayerStateGetMoney(); }, 987654},
        {"player health", &dk::kPlayerKind, PlayerStateBytes, 0, &dk::player::kHealth, 150,
         [] { return PlayerStateGetHealth(); }, 150},
        {"player holding 10 worked", &dk::kPlayerKind, PlayerStateBytes, 0, &dk::player::kHoldingsWorked, 1u << 10,
         [] { return PlayerStateIsHoldingWorked(10); }, 1},
        {"army troops", &dk::kArmyKind, ArmyTableBytes, 31, &dk::army::kTroops, 43210, [] { return ArmyGetTroops(31); },
         43210},
    };
    // The image starts zeroed and is made anew for each probe, so a read from a wrong offset
    // cannot pass on something an earlier probe left in the same table.
    for (const Probe& p : probes) {
        TableImage image(*p.kind);
        if (p.field->size <= 4) {
            image.Put(p.id, *p.field, p.value);
        } else {
            // Put refuses byte arrays, so longer fields take the four bytes of value one by one,
            // lowest first. For the clan relations 0x00140000 leaves 0x14 in byte 2, the one
            // toward clan 2, and 0x14 >> 2 is sentiment 5. The button positions 0x0B070000 become
            // 0, 0, 7, 11, which gives slot 1 x 7 and y 11.
            for (uint32_t i = 0; i < 4; ++i) image.PutByte(p.id, *p.field, i, static_cast<uint8_t>(p.value >> (8 * i)));
        }
        // A refused write leaves the image unchanged, so going on would only produce a misleading
        // mismatch in the accessor check.
        ASSERT_TRUE(image.Ok()) << p.what << ": " << image.FirstError();
        std::span<uint8_t> table = p.table();
        // The copy below takes its length from the world's table; unless the sizes agree first, it
        // could read past the end of the image.
        ASSERT_EQ(table.size(), image.bytes().size()) << p.what;
        std::memcpy(table.data(), image.bytes().data(), table.size());
        EXPECT_EQ(p.read(), p.expected) << p.what;
    }
}

TEST_F(DatakitProbe, TextFieldsMatchTheAccessors) {
    struct TextProbe {
        const char* what;
        const dk::RecordKind* kind;
        std::span<uint8_t> (*table)();
        uint32_t id;
        const dk::Field* field;
        const char* text;
        // Returning a std::string makes the comparison with text one of characters; two char
        // pointers would be compared by address.
        std::function<std::string()> read;
    };
    // Some texts fill their fields to the limit, at two bytes a character plus the NUL: four
    // characters take 8 bytes in the holding name and five take 10 in the court title name. A
    // width that is too small on either side thus fails here.
    const TextProbe probes[] = {
        {"province name", &dk::kProvinceKind, ProvinceTableBytes, 63, &dk::province::kName, "萨摩",
         [] { return std::string(ProvinceGetName(63)); }},
        {"holding name", &dk::kHoldingKind, HoldingTableBytes, 77, &dk::holding::kName, "青龙山城",
         [] { return std::string(HoldingGetName(77)); }},
        {"person family name", &dk::kPersonKind, PersonTableBytes, 42, &dk::person::kFamilyName, "长谷川",
         [] { return std::string(PersonGetFamilyName(42)); }},
        {"person given name", &dk::kPersonKind, PersonTableBytes, 42, &dk::person::kGivenName, "又四郎",
         [] { return std::string(PersonGetGivenName(42)); }},
        {"court title name", &dk::kCourtTitleKind, CourtTitleTableBytes, 3, &dk::court_title::kName, "左近卫大将",
         [] { return std::string(CourtTitleGetName(3)); }},
        {"item name", &dk::kItemKind, ItemTableBytes, 199, &dk::item::kName, "金银强壮剂",
         [] { return std::string(ItemGetName(199)); }},
        {"player second given name", &dk::kPlayerKind, PlayerStateBytes, 0, &dk::player::kSecondGivenName, "小梅",
         [] { return std::string(PlayerStateGetSecondGivenName()); }},
        {"mission kind name", &dk::kMissionKindKind, MissionKindTableBytes, 20, &dk::mission_kind::kName, "调查大名家",
         [] { return std::string(MissionKindGetName(20)); }},
    };
    for (const TextProbe& p : probes) {
        TableImage image(*p.kind);
        image.PutText(p.id, *p.field, p.text);
        ASSERT_TRUE(image.Ok()) << p.what << ": " << image.FirstError();
        std::memcpy(p.table().data(), image.bytes().data(), image.bytes().size());
        EXPECT_EQ(p.read(), p.text) << p.what;
    }
}

TEST_F(DatakitProbe, MapCellIsLittleEndianAtXPlus128Y) {
    std::span<uint8_t> map = MapGridBytes();
    ASSERT_EQ(map.size(), dk::kMapBytes);
    std::memset(map.data(), 0, map.size());
    // x and y differ, so swapped coordinates show: the cell is 70 + 128 * 33 = 4294, at bytes 8588
    // and 8589, while the swapped index would be 8993, beyond the map's 8192 cells.
    const uint32_t x = 70, y = 33;
    uint16_t cell = 41 | dk::kCellFieldKind | dk::kCellExitEast | dk::kCellExitNorth;
    map[2 * (x + 128 * y)] = static_cast<uint8_t>(cell);
    map[2 * (x + 128 * y) + 1] = static_cast<uint8_t>(cell >> 8);
    EXPECT_EQ(MapGridGetProvince(x, y), 41u);
    EXPECT_EQ(MapGridGetFieldKind(x, y), 1u);
    EXPECT_EQ(MapGridCanExitEast(x, y), 1u);
    EXPECT_EQ(MapGridCanExitNorth(x, y), 1u);
    // One exit bit left clear and the next cell left at zero show that the accessors pick out
    // single bits and that the cell takes up just its own two bytes.
    EXPECT_EQ(MapGridCanExitWest(x, y), 0u);
    EXPECT_EQ(MapGridGetProvince(x + 1, y), 0u);
}

// Writing a value too large for its field, or a text without room for its
// NUL, is refused by the image instead of being cut.
TEST(DatakitTableImage, RefusesWhatDoesNotFit) {
    struct Case {
        const char* what;
        std::function<void(TableImage&)> put;
    };
    // Several values sit just past a limit: 256 for one byte, 65536 for two, record 200 where ids
    // end at 199, and ten bytes of text where eight fit before the NUL. The byte \xC7 opens a
    // two-byte character and lacks its second half.
    const Case cases[] = {
        {"byte field", [](TableImage& t) { t.Put(0, dk::holding::kOwner, 256); }},
        {"16-bit field", [](TableImage& t) { t.Put(0, dk::holding::kSoldiers, 65536); }},
        {"record id", [](TableImage& t) { t.Put(200, dk::holding::kOwner, 1); }},
        {"text without room for NUL", [](TableImage& t) { t.PutText(0, dk::holding::kName, "青龙山城镇"); }},
        {"text ending in half a character", [](TableImage& t) { t.PutText(0, dk::holding::kName, "ab\xC7"); }},
        {"byte outside the field", [](TableImage& t) { t.PutByte(0, dk::holding::kNeighbours, 12, 1); }},
        {"number into a byte array", [](TableImage& t) { t.Put(0, dk::holding::kNeighbours, 1); }},
    };
    for (const Case& c : cases) {
        TableImage image(dk::kHoldingKind);
        c.put(image);
        EXPECT_FALSE(image.Ok()) << c.what;
        // Comparing the full 11400 bytes, 200 records of 57, shows that a refused write stores no
        // part of its value, not even the leading characters of a text that is too long.
        EXPECT_EQ(image.bytes(), std::vector<uint8_t>(11400, 0)) << c.what << " changed the image";
    }
    // The accepted side of the limit: eight bytes of text are taken where ten were refused, and
    // 10000000 passes because this field is wider than two bytes.
    TableImage fits(dk::kHoldingKind);
    fits.PutText(0, dk::holding::kName, "青龙山城");  // 8 bytes and the NUL
    fits.Put(0, dk::holding::kWarFunds, 10000000);
    EXPECT_TRUE(fits.Ok()) << fits.FirstError();
}

}  // namespace
