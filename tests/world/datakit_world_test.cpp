// The generated worlds of both modes are consistent: the relations between
// the tables hold, the ids the program starts from exist, and the names are
// readable GBK texts that fit their fields.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "datakit_fixture.h"
#include "tools/datakit/data_set.h"
#include "tools/datakit/layouts.h"
#include "tools/datakit/message_content.h"
#include "tools/datakit/world_gen.h"
#include "tools/datakit/world_items.h"
#include "world/army_grid.h"
#include "world/game_state.h"
#include "world/invariants.h"
#include "world/new_game.h"

namespace {

namespace dk = datakit;
using datakit_test::ScenarioName;

// Fills the tables straight from BuildDataFile, without files or loaders, once for each mode, and
// leaves the tests to read them through the game's own accessors. The static tables are the same
// for both modes, while the scenario tables follow the mode, which is also set in the game state.
// Some tests go past the tables and call the generators or build a file again to look at its raw
// bytes.
class DatakitWorld : public datakit_test::DatakitTest, public ::testing::WithParamInterface<uint32_t> {
protected:
    void SetUp() override {
        DatakitTest::SetUp();
        mode_ = GetParam();
        GameStateSetMode(mode_);
        for (const auto& t : datakit_test::kStaticTables) Copy(t.bytes(), dk::BuildDataFile(t.file));
        for (const auto& t : datakit_test::kScenarioTables)
            Copy(t.bytes(), dk::BuildDataFile(ScenarioName(t.file, mode_)));
    }
    // The sizes must match before the copy, or memcpy would read or write past the end of the
    // shorter side.
    static void Copy(std::span<uint8_t> table, const std::vector<uint8_t>& bytes) {
        ASSERT_EQ(table.size(), bytes.size());
        std::memcpy(table.data(), bytes.data(), bytes.size());
    }
    uint32_t mode_ = 0;
};

// The static tables alone, as the files fill them.
class DatakitStatic : public datakit_test::DatakitTest {
protected:
    // Sets no mode and fills no scenario table, so tests on this fixture should read static data
    // only.
    void SetUp() override {
        DatakitTest::SetUp();
        for (const auto& t : datakit_test::kStaticTables) {
            std::vector<uint8_t> bytes = dk::BuildDataFile(t.file);
            ASSERT_EQ(t.bytes().size(), bytes.size()) << t.file;
            std::memcpy(t.bytes().data(), bytes.data(), bytes.size());
        }
    }
};

TEST_P(DatakitWorld, ClanHeadsLordsAndResidencesAreValid) {
    uint32_t alive = 0;
    for (uint32_t c = 0; c < CLAN_COUNT; ++c) {
        uint32_t head = ClanGetHead(c);
        // A clan without a head is skipped here; the count below makes sure that not too many are.
        if (head == CLAN_NONE) continue;
        ++alive;
        ASSERT_TRUE(OfficerIdValid(head)) << "clan " << c;
        EXPECT_EQ(OfficerGetClan(head), c) << "head of clan " << c;
        // The head must hold rank 8 and be a living member of the clan he leads, so the link is
        // checked from both ends.
        EXPECT_EQ(PersonGetRank(head), 8u) << "head of clan " << c;
        EXPECT_FALSE(PersonIsDead(head)) << "head of clan " << c;
    }
    EXPECT_GE(alive, 30u);

    uint32_t lordless = 0;  // one castle of a clan has lost its lord on purpose
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
        uint32_t owner = HoldingGetOwnerClan(h);
        uint32_t lord = HoldingGetLord(h);
        // In the lord field 255 stands for nobody, and a holding without an owner must have it.
        if (owner == CLAN_NONE) {
            EXPECT_EQ(lord, 255u) << "ownerless holding " << h;
            continue;
        }
        // Counts castles that have an owner but no lord. The total must be exactly one, so both a
        // second such castle and none at all fail the test. A holding of another kind gets no such
        // pardon and goes on to the checks below.
        if (lord == 255 && HoldingGetKind(h) == HOLDING_CASTLE) {
            ++lordless;
            continue;
        }
        EXPECT_FALSE(ClanIsDestroyed(owner)) << "holding " << h;
        ASSERT_TRUE(OfficerIdValid(lord)) << "holding " << h;
        EXPECT_EQ(OfficerGetClan(lord), owner) << "lord of holding " << h;
        EXPECT_GE(PersonGetRank(lord), 5u) << "lord of holding " << h;
    }
    EXPECT_EQ(lordless, 1u);

    for (uint32_t o = 0; o < OFFICER_COUNT; ++o) {
        EXPECT_TRUE(HoldingIdValid(OfficerGetResidence(o))) << "officer " << o;
        uint32_t clan = OfficerGetClan(o);
        uint32_t superior = OfficerGetSuperior(o);
        // Officers outside a clan have no superior, nor do heads of clans. For the rest the
        // superior must belong to the same clan, so no chain of command leads out of it.
        if (clan == CLAN_NONE) {
            EXPECT_EQ(superior, 255u) << "masterless officer " << o;
            continue;
        }
        EXPECT_FALSE(ClanIsDestroyed(clan)) << "officer " << o;
        if (ClanGetHead(clan) == o) {
            EXPECT_EQ(superior, 255u) << "head " << o;
        } else {
            ASSERT_TRUE(OfficerIdValid(superior)) << "officer " << o;
            EXPECT_EQ(OfficerGetClan(superior), clan) << "superior of officer " << o;
        }
    }
}

// Persons who have not appeared come of age at fifteen at a new year of the
// scenario, into a house that stands then: a home of their clan, a superior
// of it, and a parent of their family name who may live to see the birth.
TEST_P(DatakitWorld, PersonsBornLaterComeOfAgeIntoHousesThatStand) {
    // Years count from 1560. With a start index of 0, a person not yet appeared must be born from
    // 1546, who is fifteen in 1561, to 1582, who is fifteen in 1597.
    const uint32_t start = ScenarioStartDate(mode_).yearIndex;
    uint32_t later = 0;
    // Record 0 is the player's own and is left out, both here and in the search for a parent.
    for (uint32_t p = 1; p < OFFICER_COUNT; ++p) {
        if (PersonHasAppeared(p)) continue;
        ++later;
        const uint32_t born = PersonGetBirthYear(p);
        EXPECT_GT(born + 15, 1560 + start) << "person " << p << " is of age at the start";
        EXPECT_LE(born + 15, 1560 + 37u) << "person " << p << " comes of age after the last new year";
        const uint32_t clan = OfficerGetClan(p), home = OfficerGetResidence(p);
        // Stops the test on a bad id, because the home is used to look up a holding right after.
        ASSERT_TRUE(HoldingIdValid(home)) << "person " << p;
        EXPECT_FALSE(HoldingIsEmptyCastle(home)) << "person " << p;
        // Daughters belong to no clan, so the checks of clan, superior and home's owner apply to
        // sons alone.
        if (PersonGetRank(p) == RANK_WOMAN) {
            EXPECT_EQ(clan, CLAN_NONE) << "daughter " << p;
        } else {
            // A son's rank starts at foot soldier and stays below castle lord.
            EXPECT_TRUE(PersonGetRank(p) >= RANK_FOOT_SOLDIER && PersonGetRank(p) < RANK_CASTLE_LORD) << "son " << p;
            ASSERT_TRUE(ClanIdValid(clan) && !ClanIsDestroyed(clan)) << "son " << p;
            EXPECT_EQ(HoldingGetOwnerClan(home), clan) << "son " << p;
            const uint32_t superior = OfficerGetSuperior(p);
            ASSERT_TRUE(OfficerIdValid(superior)) << "son " << p;
            // The superior must be present from the start; one who has yet to appear himself could
            // not receive the son.
            EXPECT_TRUE(PersonHasAppeared(superior) && OfficerGetClan(superior) == clan) << "son " << p;
        }
        // Birth years are full years, while death years count from 1560. For a child born in 1570
        // the parent must be born by 1552 and have a death year of 10 or more. A daughter has no
        // clan to compare, so family name, ages and home decide for her.
        bool parent = false;
        for (uint32_t q = 1; q < OFFICER_COUNT && !parent; ++q)
            parent = PersonHasAppeared(q) && std::string(PersonGetFamilyName(q)) == PersonGetFamilyName(p) &&
                     (clan == CLAN_NONE || OfficerGetClan(q) == clan) && PersonGetBirthYear(q) + 18 <= born &&
                     1560 + OfficerGetDeathYear(q) >= born && OfficerGetResidence(q) == home;
        EXPECT_TRUE(parent) << "person " << p << " has no parent of his house";
    }
    // Without a lower bound a world with nobody left to appear would pass, as the loop would check
    // no one.
    EXPECT_GE(later, 40u);
}

TEST_P(DatakitWorld, HoldingsStandOnTheirProvinceAndNeverShareACell) {
    std::set<std::pair<uint32_t, uint32_t>> cells;
    std::set<std::string> names;
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
        uint32_t x = HoldingGetMapX(h), y = HoldingGetMapY(h);
        ASSERT_TRUE(MapGridCellValid(x, y)) << "holding " << h;
        // The map and the holding table each store the province, and the two must agree.
        EXPECT_EQ(MapGridGetProvince(x, y), HoldingGetProvince(h)) << "holding " << h;
        // The insert reports false when the cell is already in the set, which is how a shared cell
        // or name is found.
        EXPECT_TRUE(cells.insert({x, y}).second) << "holding " << h << " shares its cell";
        EXPECT_TRUE(names.insert(HoldingGetName(h)).second) << "holding " << h << " shares its name";
        EXPECT_TRUE(TownLayoutIdValid(HoldingGetTownLayout(h))) << "holding " << h;
        for (uint32_t i = 0; i < HOLDING_NEIGHBOURS; ++i) {
            uint32_t n = HoldingGetNeighbour(h, i);
            if (n == HOLDING_NO_NEIGHBOUR) continue;
            ASSERT_TRUE(HoldingIdValid(n)) << "holding " << h;
            // Being neighbours goes both ways, but the slots need not match: if one holding lists
            // another in its first slot, the other may list it back in any of its own.
            bool back = false;
            for (uint32_t j = 0; j < HOLDING_NEIGHBOURS; ++j) back = back || HoldingGetNeighbour(n, j) == h;
            EXPECT_TRUE(back) << "holding " << n << " does not list its neighbour " << h;
        }
    }
}

TEST_P(DatakitWorld, MapExitsAreTwoWayAndLeadOverLand) {
    // The three arrays share the direction as index: 0 is one row up, 1 one row down, 2 one column
    // left and 3 one column right. The way back from 0 is south, so rows grow southwards.
    const int dx[4] = {0, 0, -1, 1}, dy[4] = {-1, 1, 0, 0};
    const uint32_t back[4] = {DIR_SOUTH, DIR_NORTH, DIR_EAST, DIR_WEST};
    uint32_t land = 0;
    for (uint32_t y = 0; y < MAP_HEIGHT; ++y) {
        for (uint32_t x = 0; x < MAP_WIDTH; ++x) {
            // A cell is land when its province number is below the number of provinces; any other
            // value counts as sea.
            bool is_land = MapGridGetProvince(x, y) < PROVINCE_COUNT;
            land += is_land;
            for (uint32_t d = 0; d < 4; ++d) {
                if (!MapGridCanExit(x, y, d)) continue;
                ASSERT_TRUE(is_land) << "sea cell " << x << "," << y << " has an exit";
                // The sum is unsigned. A step left from column 0 gives 4294967295, not -1, and so
                // fails the test for a valid cell instead of slipping under it.
                uint32_t nx = x + dx[d], ny = y + dy[d];
                ASSERT_TRUE(MapGridCellValid(nx, ny)) << x << "," << y << " exits off the map";
                EXPECT_LT(MapGridGetProvince(nx, ny), PROVINCE_COUNT) << x << "," << y << " exits into the sea";
                EXPECT_TRUE(MapGridCanExit(nx, ny, back[d])) << x << "," << y << " direction " << d << " is one-way";
            }
        }
    }
    // At least 2049 land cells. A map that was all sea would have no exits and pass the loop above
    // untested.
    EXPECT_GT(land, 64u * 32u);
}

TEST_P(DatakitWorld, TheStartIdsExist) {
    // The two modes start in different ways: mode 0 in a town with a host who lives there, mode 1
    // on a map cell with a character who has no clan.
    if (mode_ == 0) {
        const uint32_t town = dk::kStartTownMode0, host = dk::kHostMode0;
        EXPECT_TRUE(TownLayoutHasFacility(HoldingGetTownLayout(town), 6)) << "samurai residence";
        EXPECT_EQ(OfficerGetResidence(host), town);
        EXPECT_TRUE(PersonHasAppeared(host));
        EXPECT_FALSE(PersonIsDead(host));
    } else {
        EXPECT_LT(MapGridGetProvince(dk::kStartXMode1, dk::kStartYMode1), PROVINCE_COUNT) << "start cell is land";
        // The free character is masterless at his future lord's castle.
        EXPECT_EQ(PersonGetRank(0), 0u);
        EXPECT_EQ(OfficerGetClan(0), 255u);
        EXPECT_EQ(OfficerGetSuperior(0), 255u);
        // Compares two residences rather than a fixed number, so the castle may move as long as
        // both men live in it.
        EXPECT_EQ(OfficerGetResidence(0), OfficerGetResidence(dk::kLordMode1));
    }
    EXPECT_TRUE(HoldingIdValid(OfficerGetResidence(0)));
    EXPECT_TRUE(TownLayoutHasFacility(HoldingGetTownLayout(dk::kCourtSeat), 17)) << "palace at the court";
}

// The towns and persons that the facility rules name by id.
TEST_P(DatakitWorld, TheTownsAndPersonsTheRulesNameExist) {
    struct Town {
        uint32_t holding, facility;
    };
    // The rules use these numbers as they are, so a change to the generator must keep each town at
    // its id. Holdings 128 and 185 both need a merchant and a trading house.
    const Town towns[] = {
        {87, FACILITY_SMITHY},         {107, FACILITY_MARTIAL_HALL},    {128, FACILITY_MERCHANT},
        {128, FACILITY_TRADING_HOUSE}, {185, FACILITY_MERCHANT},        {185, FACILITY_TRADING_HOUSE},
        {115, FACILITY_PALACE},        {115, FACILITY_NOBLE_RESIDENCE},
    };
    for (const Town& t : towns) {
        EXPECT_TRUE(TownLayoutHasFacility(HoldingGetTownLayout(t.holding), t.facility))
            << "holding " << t.holding << " facility " << t.facility;
    }
    struct Role {
        uint32_t person, rank;
    };
    // Each of these persons must have the given rank and be present from the start, not appear in
    // a later year.
    const Role roles[] = {
        {230, RANK_WOMAN},   {236, RANK_TEA_MASTER}, {237, RANK_COURT_NOBLE}, {238, RANK_COURT_NOBLE},
        {245, RANK_TEACHER}, {246, RANK_SMITH},      {247, RANK_MERCHANT},    {248, RANK_MERCHANT},
    };
    for (const Role& r : roles) {
        EXPECT_EQ(PersonGetRank(r.person), r.rank) << "person " << r.person;
        EXPECT_TRUE(PersonHasAppeared(r.person)) << "person " << r.person;
    }
}

TEST_P(DatakitWorld, TheTavernHasItsSakesAndTablesOfEveryPrice) {
    std::set<uint32_t> scales, sakeProvinces;
    bool greatMarket = false, smallMarket = false;
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
        if (!TownLayoutHasFacility(HoldingGetTownLayout(h), FACILITY_TAVERN)) continue;
        // A fort counts as small, so a tavern in a fort can supply the small scale but never adds
        // a fourth one.
        scales.insert(HoldingGetScale(h) == SCALE_FORT ? SCALE_SMALL : HoldingGetScale(h));
        const uint32_t p = HoldingGetProvince(h);
        // These four provinces are gathered on their own, and their taverns say nothing about the
        // markets. Elsewhere a commerce of 90 or more marks a great market and 89 a small one; the
        // conditional picks which of the two flags is set.
        if (p == 19 || p == 26 || p == 29 || p == 57)
            sakeProvinces.insert(p);
        else
            (HoldingGetCommerce(h) >= 90 ? greatMarket : smallMarket) = true;
    }
    // Equality asks for each scale to occur and for no other to turn up.
    EXPECT_EQ(scales, (std::set<uint32_t>{SCALE_SMALL, SCALE_MEDIUM, SCALE_LARGE}));  // chips at 1, 10 and 50 贯
    EXPECT_EQ(sakeProvinces, (std::set<uint32_t>{19, 26, 29, 57}));
    EXPECT_TRUE(greatMarket);
    EXPECT_TRUE(smallMarket);
    // Item 184 is the one cheap sake, and the five from 185 to 189 are fine ones. Each needs a
    // price above zero.
    EXPECT_EQ(ItemGetKind(184), uint32_t(KIND_CHEAP_SAKE));
    for (uint32_t i = 185; i <= 189; ++i) EXPECT_EQ(ItemGetKind(i), uint32_t(KIND_FINE_SAKE)) << i;
    for (uint32_t i = 184; i <= 189; ++i) EXPECT_GT(ItemGetPrice(i), 0u) << i;
    // One officer with a drinking value of 3 is enough, whoever he is.
    bool drinkerOfThree = false;
    for (uint32_t o = 0; o < OFFICER_COUNT; ++o) drinkerOfThree = drinkerOfThree || OfficerGetDrinking(o) == 3;
    EXPECT_TRUE(drinkerOfThree);
}

TEST_P(DatakitWorld, ItemPicturesStayInThePictureStore) {
    for (uint32_t i = 0; i < ITEM_COUNT; ++i) {
        // The item's number is an offset from the base, and the sum may reach the last picture but
        // not pass it.
        EXPECT_LE(dk::kItemPictureBase + ItemGetPicture(i), dk::kLastPicture) << "item " << i;
    }
}

// An item's picture and its description (message 2 × item of section 24)
// are those of its kind: one text per kind, five pictures per kind.
TEST_P(DatakitWorld, ItemPicturesAndDescriptionsFollowTheKind) {
    // Keyed by item id. Even messages are descriptions, so message 14 belongs to item 7; odd ones
    // are passed over.
    std::map<uint32_t, std::string> descriptions;
    for (const dk::MessageText& m : dk::Messages().FileTexts("shops"))
        if (m.section == dk::kMenuSection && m.number % 2 == 0) descriptions[m.number / 2] = m.text;
    std::map<uint32_t, std::string> byKind;
    for (uint32_t i = 0; i < ITEM_COUNT; ++i) {
        const uint32_t kind = ItemGetKind(i);
        // Whole division gives the kind back: at five pictures a kind, kind 3 owns 15 to 19, and
        // 17 / 5 is 3.
        EXPECT_EQ(ItemGetPicture(i) / dk::kItemPicturesPerKind, kind) << "item " << i;
        // Must come before the lookups below, since indexing the map with an absent id would
        // quietly add an empty text.
        ASSERT_EQ(descriptions.count(i), 1u) << "item " << i;
        // The emplace keeps an entry that is already there, so the first item of a kind sets its
        // text and each later one is compared with it.
        auto [at, fresh] = byKind.emplace(kind, descriptions[i]);
        EXPECT_EQ(at->second, descriptions[i]) << "item " << i;
    }
    // A set drops repeats, so it is smaller than the number of kinds as soon as two kinds share a
    // text.
    std::set<std::string> texts;
    for (const auto& [kind, text] : byKind) texts.insert(text);
    EXPECT_EQ(texts.size(), byKind.size());
}

// Every name field holds a NUL, whole two-byte characters only, and (where
// a name is expected) readable Chinese characters.
TEST_P(DatakitWorld, NamesAreReadableAndFitTheirFields) {
    struct TextField {
        const dk::RecordKind* kind;
        const dk::Field* field;
        const char* file;  // mode 0 name for scenario files
        bool scenario;
        // True for the family name alone: a person may lack one, but not a given name.
        bool may_be_empty;
    };
    const TextField fields[] = {
        {&dk::kProvinceKind, &dk::province::kName, "CODATA.DAT", false, false},
        {&dk::kMissionKindKind, &dk::mission_kind::kName, "JODATA.DAT", false, false},
        {&dk::kHoldingKind, &dk::holding::kName, "QCADATA.DAT", true, false},
        {&dk::kPersonKind, &dk::person::kFamilyName, "QPEDATA.DAT", true, true},
        {&dk::kPersonKind, &dk::person::kGivenName, "QPEDATA.DAT", true, false},
        {&dk::kCourtTitleKind, &dk::court_title::kName, "QRADATA.DAT", true, false},
        {&dk::kItemKind, &dk::item::kName, "QITDATA.DAT", true, false},
    };
    for (const TextField& f : fields) {
        // Builds the file again and reads the raw bytes, so the fields are seen as stored and not
        // as an accessor returns them.
        std::vector<uint8_t> file = dk::BuildDataFile(f.scenario ? ScenarioName(f.file, mode_) : f.file);
        ASSERT_EQ(file.size(), f.kind->TableBytes());
        for (uint32_t id = 0; id < f.kind->count; ++id) {
            // Records lie end to end. With records of 20 bytes and a field at offset 4, the text
            // of record 3 would start at byte 64.
            const uint8_t* text = file.data() + id * f.kind->size + f.field->offset;
            size_t n = 0;
            while (n < f.field->size && text[n] != 0) ++n;
            // If no NUL is found, n equals the field's size. The test stops there, because the
            // pair loop below relies on one byte after the text still being inside the field.
            ASSERT_LT(n, f.field->size) << f.kind->name << " " << id << " " << f.field->name << ": no NUL";
            if (!f.may_be_empty) {
                EXPECT_GT(n, 0u) << f.kind->name << " " << id << " " << f.field->name;
            }
            EXPECT_EQ(n % 2, 0u) << f.kind->name << " " << id << " " << f.field->name;
            // Walks in pairs: a lead byte from 0x81 to 0xFE, then a second byte of at least 0x40.
            // With an odd length the last pair takes in the NUL, which is below 0x40 and fails
            // here too.
            for (size_t i = 0; i < n; i += 2) {
                EXPECT_TRUE(text[i] >= 0x81 && text[i] <= 0xFE && text[i + 1] >= 0x40)
                    << f.kind->name << " " << id << " " << f.field->name << ": not a two-byte character";
            }
        }
    }
    // Clan names are the heads' family names, so they are all different.
    std::set<std::string> clan_names;
    // Destroyed clans are skipped, so only the names of standing ones have to differ.
    for (uint32_t c = 0; c < CLAN_COUNT; ++c)
        if (!ClanIsDestroyed(c)) {
            EXPECT_TRUE(clan_names.insert(ClanGetName(c)).second) << "clan " << c;
        }
}

// Every person of the tables, those who appear only later too, every clan
// and every holding keeps its text within the narrowest column that prints
// it; a byte is 8 pixels wide.
TEST_P(DatakitWorld, NamesFitTheNarrowestColumnsThatPrintThem) {
    // The length is capped at the field's size, so a text without a NUL cannot run on into the
    // next field.
    const auto text = [](const uint8_t* record, const dk::Field& f) {
        return std::string(reinterpret_cast<const char*>(record + f.offset),
                           strnlen(reinterpret_cast<const char*>(record + f.offset), f.size));
    };
    struct Column {
        const char* what;
        uint32_t count;
        // Builds the text as the list shows it, from the record's id. The full name joins two
        // fields, so each may fit alone and the pair still be too wide.
        std::function<std::string(uint32_t)> shown;
        int left, right;  // the column and the next one
    };
    // The room for a text runs from its own column to the start of the next one. The full name has
    // 112 - 8 = 104 pixels, or 13 bytes, which is six two-byte characters; clan and holding have
    // 88 pixels, or 11 bytes, which is five.
    const Column columns[] = {
        // Person list: the name at 8, the clan at 112.
        {"full name", PERSON_COUNT,
         [&](uint32_t p) {
             return text(PersonRecord(p), dk::person::kFamilyName) + text(PersonRecord(p), dk::person::kGivenName);
         },
         8, 112},
        // Person list: the faction at 408, the rank at 480.
        {"faction", PERSON_COUNT, [&](uint32_t p) { return text(PersonRecord(p), dk::person::kFamilyName) + "派"; },
         408, 480},
        // Person list: the clan at 112, the home at 200.
        {"clan", CLAN_COUNT, [](uint32_t c) { return std::string(ClanGetName(c)); }, 112, 200},
        // Castle list: the holding at 8, its clan at 96.
        {"holding", HOLDING_COUNT, [](uint32_t h) { return std::string(HoldingGetLabel(h, 1)); }, 8, 96},
    };
    for (const Column& c : columns)
        for (uint32_t id = 0; id < c.count; ++id) {
            const std::string shown = c.shown(id);
            // A text may fill the gap exactly, so the comparison allows equality.
            EXPECT_LE(8 * int(shown.size()), c.right - c.left) << c.what << " " << id << ": " << shown;
        }
}

TEST_P(DatakitWorld, GenerationIsDeterministic) {
    // Two separate runs with the same mode must give the same bytes. Anything drawn from the clock
    // or from state left by the first run would make them differ.
    dk::ScenarioWorld a = dk::GenerateScenario(mode_);
    dk::ScenarioWorld b = dk::GenerateScenario(mode_);
    EXPECT_TRUE(a.Ok()) << a.holdings.FirstError();
    EXPECT_EQ(a.holdings.bytes(), b.holdings.bytes());
    EXPECT_EQ(a.officers.bytes(), b.officers.bytes());
    EXPECT_EQ(a.items.bytes(), b.items.bytes());
    EXPECT_EQ(dk::GenerateStaticWorld().map, dk::GenerateStaticWorld().map);
}

// The player starts with his own record under every seed: a second seed
// gives another world, not another man.
TEST_P(DatakitWorld, ThePlayersOwnRecordIsTheSameUnderEverySeed) {
    // Seed 1 is the yardstick for the other two. Only record 0 is compared, field by field, so a
    // mismatch names the field that varied.
    const dk::ScenarioWorld first = dk::GenerateScenario(mode_, 1);
    for (uint32_t seed : {2u, 7u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const dk::ScenarioWorld w = dk::GenerateScenario(mode_, seed);
        for (const dk::Field& f :
             {dk::officer::kMerit, dk::officer::kLoyalty, dk::officer::kTraits, dk::officer::kAbilities,
              dk::officer::kSkills, dk::officer::kStipend, dk::officer::kDeathYear})
            EXPECT_EQ(w.officers.Get(0, f), first.officers.Get(0, f)) << f.name;
        for (const dk::Field& f : {dk::person::kBirthYear, dk::person::kStatus, dk::person::kIntimacy})
            EXPECT_EQ(w.persons.Get(0, f), first.persons.Get(0, f)) << f.name;
        // Names are compared as texts, since they are not plain numbers like the fields above.
        EXPECT_EQ(w.persons.GetText(0, dk::person::kFamilyName), first.persons.GetText(0, dk::person::kFamilyName));
        EXPECT_EQ(w.persons.GetText(0, dk::person::kGivenName), first.persons.GetText(0, dk::person::kGivenName));
    }
}

TEST_P(DatakitWorld, PassesTheWorldInvariantChecker) {
    // The grid and the armies are not part of what the fixture copies from the files, so they are
    // emptied first; otherwise armies left by an earlier test could be reported as faults of this
    // world.
    ArmyGridClear();
    for (uint32_t a = 0; a < ARMY_COUNT; ++a) ArmyDisband(a);
    std::vector<std::string> broken = CheckWorldInvariants();
    // Each broken rule becomes a failure of its own, so one run shows the whole list.
    for (const std::string& line : broken) ADD_FAILURE() << line;
}

// The mission kinds that the game's rules name by number: their target kind
// (what the mission target byte holds), whether the work is done in the
// target town, whether they carry a budget, and that the council can offer
// the kinds it lists as candidates.
TEST_F(DatakitStatic, MissionKindsKeepTheMeaningTheRulesGiveThem) {
    enum { N = 0, P = 1, H = 2, C = 3, R = 5 };
    struct Case {
        uint32_t kind, target, town, budget;
    };
    // Each row gives the kind, its target, whether it is a town mission and whether it has a
    // budget. The last two do not imply each other: kind 24 has a budget but is no town mission,
    // while 12 is both.
    const Case cases[] = {
        {1, P, 0, 0},  {2, P, 0, 0},  {3, N, 0, 0},  {4, H, 0, 0},  {5, C, 0, 0},  {6, N, 0, 0},
        {7, N, 0, 1},  {8, N, 0, 1},  {9, N, 0, 1},  {10, N, 0, 1}, {11, N, 0, 1}, {12, H, 1, 1},
        {13, H, 1, 1}, {14, H, 1, 1}, {15, H, 1, 1}, {17, H, 1, 1}, {18, H, 1, 1}, {19, H, 1, 1},
        {20, C, 0, 0}, {21, C, 0, 0}, {24, H, 0, 1}, {25, N, 0, 0}, {27, H, 1, 1}, {28, H, 0, 0},
        {29, H, 0, 0}, {30, P, 0, 0}, {31, R, 0, 0}, {33, H, 0, 0}, {36, C, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MissionKindGetTargetKind(c.kind), c.target) << "kind " << c.kind;
        EXPECT_EQ(MissionKindIsTownMission(c.kind), c.town) << "kind " << c.kind;
        EXPECT_EQ(MissionKindHasBudget(c.kind), c.budget) << "kind " << c.kind;
    }
    // Kinds the council may offer must have offer class 1 and a minimum rank of 5 or lower. Kind
    // 26 is listed here without a row in the cases above.
    const uint32_t offerable[] = {1,  2,  3,  4,  5,  6,  8,  20, 21, 25, 33, 7, 9,
                                  10, 27, 11, 15, 26, 19, 24, 17, 12, 13, 14, 18};
    for (uint32_t kind : offerable) {
        EXPECT_EQ(MissionKindGetOfferClass(kind), 1u) << "kind " << kind;
        EXPECT_LE(MissionKindGetMinimumRank(kind), 5u) << "kind " << kind;
    }
    std::set<std::string> names;
    // Goes through kinds 0 to 39, those not named above as well, and the insert fails on the
    // second use of a name.
    for (uint32_t k = 0; k < 40; ++k)
        EXPECT_TRUE(names.insert(MissionKindNameText(k)).second) << "kind " << k << " shares its name";
}

// Runs each test of the fixture for modes 0 and 1. The lambda ends the test names in Mode0 or
// Mode1, so a failure shows which world it came from.
INSTANTIATE_TEST_SUITE_P(BothModes, DatakitWorld, ::testing::Values(0u, 1u),
                         [](const auto& info) { return "Mode" + std::to_string(info.param); });

}  // namespace
