// The generated world's factions of the player's clan: the leaders the
// person lists name are the ones the faction chart fills, in both
// scenarios and for a player who heads his clan.
#include <algorithm>
#include <set>

#include "info/faction_chart.h"
#include "tests/info/info_fixture.h"
#include "tests/lord/generated_world.h"
#include "tools/datakit/world_factions.h"

namespace {

class GeneratedFactions : public InfoTest {
protected:
    void TearDown() override {
        theFactionChartWindow.Close();
        InfoTest::TearDown();
    }

    static std::set<uint32_t> Listed() {
        std::set<uint32_t> out;
        for (uint32_t o = 0; o < OFFICER_COUNT; ++o)
            if (FactionLeaderOf(o) != kNoFaction) out.insert(FactionLeaderOf(o));
        return out;
    }
    static std::set<uint32_t> Charted() {
        theFactionChartWindow.Open(0, 0);
        std::set<uint32_t> out;
        for (int i = 0; i < kFactionSlots; ++i)
            if (theFactionChartWindow.GetSlotLeader(i) != kNoSlotLeader)
                out.insert(theFactionChartWindow.GetSlotLeader(i));
        theFactionChartWindow.Close();
        return out;
    }
};

struct Case {
    const char* name;
    uint32_t mode;
    bool daimyo;                 // the player heads his clan, his factions following his chart
    bool lord_stood;             // the free scenario after its lord left the head's seat
    std::set<uint32_t> leaders;  // the chart's leaders among them at least
};

TEST_F(GeneratedFactions, TheListsNameTheLeadersTheChartFills) {
    const Case cases[] = {
        // The antagonist 23 serves another house: his slot stays empty.
        {"historical", 0, false, false, {0, 3, 4, 5, 8}},
        // The sister 1 is no retainer.
        {"historical daimyo", 0, true, false, {33}},
        // No factions while the lord is the free story's daimyo.
        {"free", 1, false, false, {}},
        // 14 commands a castle of another clan; the small house takes in
        // what leaders the others spare.
        {"free, the lord no longer head", 1, false, true, {3, 4, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        datakit::ScenarioWorld w = datakit::GenerateScenario(c.mode);
        const uint32_t clan = w.officers.Get(c.mode == 0 ? 0 : datakit::kLordMode1, datakit::officer::kClan);
        if (c.daimyo) datakit::FollowChartLeaders(w, clan, datakit::kChartLeaders[1]);
        ClearedWorld().Reset();
        InstallScenario(c.mode, w);
        GameStateSetChapter(0);
        if (c.daimyo) {
            PersonSetRank(0, RANK_DAIMYO);
            ClanSetHead(clan, 0);
        }
        if (c.lord_stood) {
            PersonSetRank(3, 7);
            OfficerSetClan(0, clan);
            PersonSetRank(0, 2);
        }
        // The opening's host heads a faction of his own, as his visits need.
        std::set<uint32_t> listed = Listed();
        if (c.mode == 0) EXPECT_EQ(listed.erase(datakit::kHostMode0), 1u);
        EXPECT_EQ(listed, Charted());
        EXPECT_TRUE(std::includes(listed.begin(), listed.end(), c.leaders.begin(), c.leaders.end()));
        if (c.leaders.empty()) EXPECT_TRUE(listed.empty());
        // Every leader but a foot soldier player has his portrait at the
        // chapter's start: he has appeared, lives and ranks above 1.
        for (uint32_t l : listed) {
            if (l == 0) continue;
            EXPECT_TRUE(PersonHasAppeared(l) && !PersonIsDead(l) && PersonGetRank(l) > 1) << l;
            EXPECT_EQ(OfficerGetClan(l), OfficerGetClan(0)) << l;
        }
    }
}

}  // namespace
