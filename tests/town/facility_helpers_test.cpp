/*
 * Checks the small rules the town's facilities share: money as text, how politely the player is
 * addressed, which picture a place shows, help and keeper lines by scene, the layout of the
 * frame's cells, and a person joining the player's clan. Several depend on the current town, its
 * owner, the host and the player's rank, so the fixture clears both state blocks and sets up one
 * town whose owner is not the player's clan. The formatting, scene and cell tests need no world.
 */
#include "town/facility_helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shell/palette_bank.h"
#include "tests/world/map_fixture.h"
#include "world/game_state.h"
#include "world/player_state.h"

namespace {

// The four ids differ, so mixing up a town, province or clan gives a wrong result and not a lucky
// match.
constexpr uint32_t kTown = 3;
constexpr uint32_t kProvince = 5;
constexpr uint32_t kOwner = 7;
constexpr uint32_t kPlayerClan = 9;

class FacilityHelpers : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The clearing comes before the town and mission are set, or it would wipe them. Later
        // tests count on its zeros, such as the spent mission value and the residence grade 0.
        std::memset(GameStateBytes().data(), 0, GameStateBytes().size());
        std::memset(PlayerStateBytes().data(), 0, PlayerStateBytes().size());
        HoldingRecord(kTown)[1] = kProvince;
        HoldingSetOwnerClan(kTown, kOwner);
        GameStateSetCurrentTown(kTown);
        MakeOfficer(0, kPlayerClan, RANK_SAMURAI_GENERAL);
        OfficerSetMissionKind(0, 255);
    }
};

std::string Money(uint32_t units) {
    char text[32];
    FormatMoney(units, text);
    return text;
}

// One unit is 100 文 and ten make a 贯, so 25 units are 2 贯 and 500 文. The 文 part is left out when
// it is zero, unless the whole sum is zero.
TEST(FormatMoney, WholeKanAndMon) {
    EXPECT_EQ(Money(0), "000文");
    EXPECT_EQ(Money(7), "700文");
    EXPECT_EQ(Money(9), "900文");
    EXPECT_EQ(Money(10), "1贯");
    EXPECT_EQ(Money(25), "2贯500文");
    EXPECT_EQ(Money(1000000), "100000贯");
}

TEST(FormatMoney, ShortBufferKeepsWholeCharacters) {
    char text[4];
    // The result is the length in bytes without the terminator. 贯 takes two bytes here, so "2贯"
    // and its terminator fill the four exactly; with a limit of 3 the character no longer fits and
    // is dropped whole.
    EXPECT_EQ(FormatMoney(25, text), 3u);
    EXPECT_EQ(std::string(text), "2贯");  // no room beside the terminator for "5"
    EXPECT_EQ(FormatMoney(25, text, 3), 1u);
    EXPECT_EQ(std::string(text), "2");  // half of "贯" is never written
}

// Rank sets the level the player could claim, and a foreign owner's sentiment can take it back to
// 0: a samurai general is given level 1 at sentiment 2 but 0 at 1. In an unowned town or his own
// clan's, sentiment does not count.
TEST_F(FacilityHelpers, PolitenessByRankAndStanding) {
    struct Case {
        uint32_t rank, owner, sentiment, level;
    } cases[] = {
        {RANK_RONIN, CLAN_NONE, 0, 0},        {RANK_FOOT_CAPTAIN, kPlayerClan, 6, 0},
        {RANK_FOOT_GENERAL, CLAN_NONE, 0, 1}, {RANK_SAMURAI_GENERAL, kOwner, 2, 1},
        {RANK_SAMURAI_GENERAL, kOwner, 1, 0}, {RANK_SAMURAI_GENERAL, kPlayerClan, 0, 1},
        {RANK_ELDER, kOwner, 3, 2},           {RANK_PROVINCE_LORD, CLAN_NONE, 0, 2},
        {RANK_DAIMYO, kOwner, 4, 3},          {RANK_DAIMYO, kOwner, 0, 0},
    };
    for (const Case& c : cases) {
        PersonSetRank(0, c.rank);
        HoldingSetOwnerClan(kTown, c.owner);
        // Skipped without an owner, as there is then no clan whose sentiment could be set.
        if (c.owner != CLAN_NONE) ClanSetSentiment(c.owner, kPlayerClan, c.sentiment);
        EXPECT_EQ(PolitenessLevel(), c.level) << "rank " << c.rank << " owner " << c.owner;
        // Level 0 uses the plain message; higher levels count from the second base, so level 3
        // gives 50 + 3 − 1 = 52.
        EXPECT_EQ(PoliteMessage(40, 50), c.level == 0 ? 40u : 49 + c.level);
    }
}

TEST_F(FacilityHelpers, RankTiers) {
    const uint32_t tiers[] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2};
    for (uint32_t rank = 0; rank < 10; ++rank) {
        PersonSetRank(0, rank);
        EXPECT_EQ(RankTier(), tiers[rank]) << rank;
    }
}

// The checks run in sequence on one state: what one sets, such as mission kind 7 or the host,
// stays in force until changed.
TEST_F(FacilityHelpers, PlacePictureSubstitutions) {
    EXPECT_EQ(PlacePicture(791), 791u);
    EXPECT_EQ(PlacePicture(824), 824u);
    EXPECT_EQ(PlacePicture(795), 795u);

    // Rice shop: closed for a purchase order whose first value is spent.
    EXPECT_EQ(PlacePicture(793), 793u);
    OfficerSetMissionKind(0, 7);
    EXPECT_EQ(PlacePicture(793), 822u);
    PlayerStateSetMissionValue(0, 3);
    EXPECT_EQ(PlacePicture(793), 793u);

    // Horse market: empty pens without stock in the town's province.
    EXPECT_EQ(PlacePicture(794), 823u);
    ProvinceSetHorseStock(kProvince, 2);
    EXPECT_EQ(PlacePicture(794), 794u);

    const uint32_t host = 40;
    GameStateSetHost(host);
    const uint32_t byRank[][2] = {{0, 798}, {1, 811}, {2, 798}, {3, 816}, {4, 817}, {5, 818}, {6, 798}};
    for (const auto& r : byRank) {
        PersonSetRank(host, r[0]);
        EXPECT_EQ(PlacePicture(798), r[1]) << "host rank " << r[0];
    }

    // The grade is still 0 from SetUp, which keeps the plain residence picture.
    EXPECT_EQ(PlacePicture(811), 811u);
    PlayerStateSetResidenceGrade(2);
    EXPECT_EQ(PlacePicture(811), 814u);
    // One lookup: a rank-1 host's house is the residence picture, not the
    // player's residence of his grade.
    PersonSetRank(host, 1);
    EXPECT_EQ(PlacePicture(798), 811u);
    // Grades from 3 up share the last residence picture, so even 255 does not run on into the
    // pictures behind it.
    for (const uint32_t grade : {3u, 4u, 12u, 255u}) {
        PlayerStateSetResidenceGrade(grade);
        EXPECT_EQ(PlacePicture(811), 815u) << "grade " << grade;
    }

    // For this picture the host's id decides first: 2 gives 821, while 5 and 40 give 820. Host 0
    // is the player, and then his own rank matters.
    GameStateSetHost(2);
    EXPECT_EQ(PlacePicture(812), 821u);
    GameStateSetHost(host);
    EXPECT_EQ(PlacePicture(812), 820u);
    GameStateSetHost(5);
    EXPECT_EQ(PlacePicture(812), 820u);
    GameStateSetHost(0);
    PersonSetRank(0, 7);
    EXPECT_EQ(PlacePicture(812), 812u);
    PersonSetRank(0, RANK_DAIMYO);
    EXPECT_EQ(PlacePicture(812), 819u);
}

TEST(PlaceBackground, IgnoresPicturesOutsideThePlaces) {
    // The current palette is forgotten first, so one loaded by either call would show.
    thePaletteBank.Forget();
    PlaceBackground(791);
    PlaceBackground(824);
    EXPECT_EQ(thePaletteBank.Current(), kNoPalette);
}

// A 0 means that the scene has no help or no keeper line. Scene 19 has both although its
// neighbours 18 and 20 have none, so the range has a gap.
TEST(FacilityScenes, HelpContextsAndKeeperLines) {
    struct Case {
        uint32_t scene, help, line;
    } cases[] = {{0, 0, 0},  {1, 5007, 49},   {3, 5009, 109}, {7, 5013, 282}, {17, 5023, 3},
                 {18, 0, 0}, {19, 5024, 172}, {20, 0, 0},     {21, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(FacilityHelpContext(c.scene), c.help) << c.scene;
        EXPECT_EQ(FacilityKeeperOffLine(c.scene), c.line) << c.scene;
    }
}

// Normal cells are 56 wide and high, five to a row, starting at (16, 4). Cell 9 is column 4 of row
// 1: 16 + 4 × 56 = 240 and 4 + 56 = 60. In the council layout, cell 4 sits at the left edge and 5
// on the right.
TEST(FrameCells, NormalAndCouncilLayout) {
    EXPECT_EQ(FrameCellPosition(1, false).x, 72u);
    EXPECT_EQ(FrameCellPosition(1, false).y, 4u);
    EXPECT_EQ(FrameCellPosition(9, false).x, 240u);
    EXPECT_EQ(FrameCellPosition(9, false).y, 60u);
    EXPECT_EQ(FrameCellPosition(4, true).x, 0u);
    EXPECT_EQ(FrameCellPosition(4, true).y, 192u);
    EXPECT_EQ(FrameCellPosition(5, true).x, 584u);
}

// The third argument is the leave cell, the last one that can be hit. Point (128, 4) lies in cell
// 2, so it counts with 2 as the leave cell but not with 1. A cell's right edge belongs to the
// next: 71 is still cell 0, 72 is cell 1.
TEST(FrameCells, HitTestStopsAtTheLeaveCell) {
    EXPECT_EQ(FrameCellAt(16, 4, 1, false), 0u);
    EXPECT_EQ(FrameCellAt(71, 59, 1, false), 0u);
    EXPECT_EQ(FrameCellAt(72, 4, 1, false), 1u);
    EXPECT_EQ(FrameCellAt(128, 4, 1, false), FRAME_CELL_NONE);  // past the leave cell
    EXPECT_EQ(FrameCellAt(128, 4, 2, false), 2u);
    EXPECT_EQ(FrameCellAt(15, 4, 9, false), FRAME_CELL_NONE);
    EXPECT_EQ(FrameCellAt(-1, -1, 9, false), FRAME_CELL_NONE);
    EXPECT_EQ(FrameCellAt(250, 70, 9, false), 9u);
    EXPECT_EQ(FrameCellAt(600, 130, 3, true), 3u);
}

TEST_F(FacilityHelpers, JoinPlayerClanTakesTheRetainerOffErrands) {
    // The person starts with a mission, an army and a faction leader set, so that the clearing can
    // be seen.
    const uint32_t p = 50;
    PersonSetOnMission(p, 1);
    PersonSetInArmy(p, 1);
    OfficerSetMissionKind(p, 3);
    OfficerSetFactionLeader(p, 12);
    JoinPlayerClan(p);
    EXPECT_EQ(OfficerGetLoyalty(p), 49u);
    EXPECT_EQ(OfficerGetFactionLeader(p), 0u);
    EXPECT_EQ(PersonIsOnMission(p), 0u);
    EXPECT_EQ(PersonIsInArmy(p), 0u);
    EXPECT_EQ(OfficerGetMissionKind(p), 255u);

    // The same person joins again. With the player as daimyo, the leader is 1 or 33, depending on
    // the preferred gift.
    PersonSetRank(0, RANK_DAIMYO);
    JoinPlayerClan(p);
    EXPECT_EQ(OfficerGetFactionLeader(p), OfficerGetPreferredGift(p) != 0 ? 1u : 33u);

    // In mode 1 the newcomer takes over the player's own faction leader, even though the player is
    // still daimyo here.
    GameStateSetMode(1);
    OfficerSetFactionLeader(0, 21);
    JoinPlayerClan(p);
    EXPECT_EQ(OfficerGetFactionLeader(p), 21u);
}

}  // namespace
