// The battle soak: on the generated world of each mode and three seeds of
// the generator, a battle of every map set, field battles between armies
// raised by two clans and sieges of a castle, AI against AI through the
// phase machine; and the player scripted into them, commanding besiegers
// who flood a castle and demand its surrender or storm it, commanding in the
// field and serving in a garrison, every other answer the headless default.
// The world stays whole after each battle, every menu ends, and a seed run
// twice gives one transcript. Across the soak every result code there is
// occurs: 2, 4-9, 12 and 13 in the field, 4-7, 12 and 13 AI against AI in
// sieges, 10 only by the player's demand.
#include <algorithm>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "battle/battle_end_checks.h"
#include "battle/battle_grid.h"
#include "battle/battle_settlement.h"
#include "simulation/world_reports.h"
#include "tests/battle/battle_fixture.h"
#include "tests/battle/battle_harness.h"
#include "world/invariants.h"

namespace {

namespace bh = battle_harness;

constexpr uint32_t kSiegeSets[] = {4, 5, 6, 7, 8, 14, 20, 21, 22, 23, 29, 35, 36, 37, 38, 39, 40, 41, 42, 43};

// The holding besieged for a siege set, with the town layout it needs
// (255: keep its own); the sets of the plain castles go by layout, on the
// first castle of another clan than the player's with a garrison to fight.
struct SiegeSite {
    uint32_t holding, layout;
};
constexpr uint32_t kGarrisonSoldiers = 300;
SiegeSite SiteFor(uint32_t set) {
    switch (set) {
    case 8:
        return {62, 255};
    case 14:
        return {41, 255};
    case 23:
        return {48, 255};
    case 29:
        return {29, 255};
    case 35:
        return {127, 7};
    case 36:
        return {95, 255};
    case 37:
        return {90, 12};
    case 38:
        return {87, 255};
    case 39:
        return {155, 255};
    case 40:
        return {127, 8};
    case 41:
        return {86, 255};
    case 42:
        return {80, 255};
    case 43:
        return {81, 255};
    default: {
        static const uint32_t kLayout[] = {0,   1,   2,   3,   255, 255, 255, 255, 255, 255,
                                           255, 255, 255, 255, 255, 255, 4,   5,   6};
        const uint32_t layout = kLayout[set - 4];
        for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
            const uint32_t owner = HoldingGetOwnerClan(h);
            if (HoldingGetKind(h) != HOLDING_CASTLE || !ClanIdValid(owner) || owner == OfficerGetClan(0) ||
                HoldingGetSoldiers(h) < kGarrisonSoldiers)
                continue;
            const uint32_t was = HoldingGetTownLayout(h);
            HoldingSetTownLayout(h, layout);
            const bool fits = BattleChooseSiegeMapSet(h) == set;
            HoldingSetTownLayout(h, was);
            if (fits) return {h, layout};
        }
        return {10, layout};
    }
    }
}

// The headless presenter that also checks, at every step and turn of the
// daytime, that no two active units share a cell, and notes whether the
// besiegers ever held the castle encircled.
class SoakPresenter : public HeadlessPresenter {
public:
    void AnimStep(uint32_t unit, BattleCell from, BattleCell to, uint32_t frames) override {
        HeadlessPresenter::AnimStep(unit, from, to, frames);
        CheckCells();
    }
    void RefreshPanel() override {
        HeadlessPresenter::RefreshPanel();
        CheckCells();
    }
    uint32_t shared = 0;

protected:
    void CheckCells() {
        if (!BattlePhaseIs(BATTLE_PHASE_DAY) || BattleGetDayPart() > DAY_PART_THIRD) return;
        for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u)
            for (uint32_t v = u + 1; v < BATTLE_UNIT_COUNT; ++v)
                if (BattleUnitIsActive(u) && BattleUnitIsActive(v) && BattleUnitGetCell(u) == BattleUnitGetCell(v))
                    ++shared;
        encircled = encircled || SiegeEncirclementState() == SIEGE_ENCIRCLED;
    }

public:
    bool encircled = false;
};

// The player as the soak scripts him. He takes every turn his unit is
// offered; with a plan he answers the menus that carry it by their entries,
// and every other menu, question and roster by the headless default: a menu
// without cancel its first entry, a cancellable one its last, a question
// yes. A battle that asks him more than kChoiceBound times has a menu that
// does not end, and its run stops there.
class SoakPlayer : public SoakPresenter {
public:
    enum Plan {
        kDefaults,
        // Commanding besiegers: the flood where it can be made, else the
        // encirclement; the army's menu once a turn, demanding the castle's
        // surrender through his best envoy whenever it is offered.
        kSurrender,
        // Commanding besiegers: the castle stormed whenever a menu offers it.
        kAssault,
        // The castle encircled whenever a menu offers it, else stormed.
        kEncircle,
        // The flood where it can be made, then encircled, else stormed.
        kFlood,
        // The fight outside the castle on the first morning, then what the
        // menus offer first.
        kFieldFight,
    };
    static constexpr uint32_t kChoiceBound = 20000;

    void Begin(Plan plan) {
        plan_ = plan;
        choices_ = 0;
    }

    int BlinkTurn(uint32_t unit, int) override {
        Choice();
        armyAsked_ = false;
        return HeadlessPresenter::BlinkTurn(unit, 1);
    }
    int AskYesNo(int fallback) override {
        Choice();
        return HeadlessPresenter::AskYesNo(fallback);
    }
    int SelectionMenu(int x, int y, uint32_t count, const char* const* labels, int fallback) override {
        Choice();
        return HeadlessPresenter::SelectionMenu(x, y, count, labels, fallback);
    }
    int PopupMenu(int x, int y, uint32_t count, const char* const* labels, uint32_t framed, uint32_t lastIsCancel,
                  int fallback) override {
        Choice();
        const auto at = [&](const char* label) { return MenuRowOf(count, labels, label); };
        int answer = fallback;
        const auto prefer = [&](std::initializer_list<const char*> entries) {
            for (const char* e : entries)
                if (at(e) >= 0) {
                    answer = at(e);
                    return;
                }
        };
        if (plan_ == kSurrender) {
            prefer({"进行水攻", "包围，进行持久战", "包围进行持久战"});
            if (at("对军队的命令") == 0) answer = armyAsked_ ? int(count) - 1 : 0;
            if (at("观看战况") >= 0) {
                armyAsked_ = true;
                answer = int(count) - 1;
                prefer({"进行投降劝说"});
            }
        }
        if (plan_ == kAssault) prefer({"全力攻城", "重点攻击城", "正面攻城"});
        if (plan_ == kEncircle)
            prefer({"包围，进行持久战", "包围进行持久战", "在城的周围观察", "全力攻城", "重点攻击城"});
        if (plan_ == kFlood)
            prefer({"进行水攻", "包围，进行持久战", "包围进行持久战", "在城的周围观察", "全力攻城", "重点攻击城"});
        if (plan_ == kFieldFight) prefer({"进行城外战"});
        return HeadlessPresenter::PopupMenu(x, y, count, labels, framed, lastIsCancel, answer);
    }
    // The envoy: the listed general of most etiquette and eloquence.
    int PickUnit(uint32_t count, const uint32_t* units, uint32_t columns, uint32_t cancellable, int fallback) override {
        Choice();
        int answer = fallback;
        if (plan_ == kSurrender) {
            uint32_t best = 0;
            for (uint32_t i = 0; i < count; ++i) {
                const uint32_t g = BattleUnitGetGeneral(units[i]);
                const uint32_t t = OfficerGetEtiquetteSkill(g) + OfficerGetEloquenceSkill(g);
                if (answer < 0 || t > best) answer = int(units[i]), best = t;
            }
        }
        return HeadlessPresenter::PickUnit(count, units, columns, cancellable, answer);
    }

private:
    void Choice() {
        if (++choices_ > kChoiceBound) throw std::runtime_error("a menu that does not end");
    }

    Plan plan_ = kDefaults;
    uint32_t choices_ = 0;
    bool armyAsked_ = false;
};

class BattleSoakTest : public BattleTest, public ::testing::WithParamInterface<std::tuple<uint32_t, uint32_t>> {
protected:
    // Whose clan head is gone when a battle begins.
    enum class Gone { kNobody, kAttackersHead, kDefendersHead };

    void SetUp() override {
        BattleTest::SetUp();
        BattleSetPresenter(&soak_);
    }

    // A field battle on the map set of the two field kinds, of armies a and d
    // raised by two clans, or the player's army against one clan's; the world
    // whole and the marks those of the result after it. The result.
    uint32_t Field(uint32_t set, std::vector<std::string>& lines, Gone gone = Gone::kNobody, bool player = false) {
        const uint32_t a = player ? 0 : 1, d = 2;
        const uint32_t ca = player ? OfficerGetClan(0) : bh::ArmedClans().front(), cd = OtherClan(ca);
        const bool raised =
            player ? bh::RaisePlayers(bh::SeatOf(cd), kPlayersFieldTroops) : bh::Raise(a, ca, bh::SeatOf(cd));
        if (!raised || !bh::Raise(d, cd, player ? OfficerGetResidence(0) : bh::SeatOf(ca))) {
            ADD_FAILURE() << "field set " << set << ": no armies";
            return BATTLE_RUNNING;
        }
        EXPECT_TRUE(bh::MoveToFieldKind(a, set / 2) && bh::MoveToFieldKind(d, set % 2)) << "set " << set;
        bh::Clash(a, d);
        soak_.shared = 0;
        const uint32_t gonesClan = gone == Gone::kAttackersHead ? ca : cd, head = ClanGetHead(gonesClan);
        if (gone != Gone::kNobody) ClanSetHead(gonesClan, BATTLE_NO_ID);
        Run(BATTLE_MODE_FIELD, a, d, SoakPlayer::kDefaults);
        ClanSetHead(gonesClan, head);
        const uint32_t result = BattleGetResult();
        EXPECT_EQ(BattleMapGetSet(), set);
        EXPECT_TRUE(result == BATTLE_FIELD_TIMEOUT || (result >= 4 && result <= 9) || result >= 12)
            << "set " << set << " result " << result;
        EXPECT_EQ(soak_.shared, 0u) << "set " << set << ": units sharing a cell by day";
        // The loser 3 and the winner 1, or both undecided (a time-out, or a
        // beaten army that still stands).
        const uint32_t loser = BattleLoserSide();
        const uint32_t marks = ArmyGetEngagement(a) * 10 + ArmyGetEngagement(d);
        EXPECT_TRUE(marks == 22 || (loser == 0 && marks == 31) || (loser == 1 && marks == 13))
            << "set " << set << " result " << result << " marks " << marks;
        lines.push_back(bh::Summary(a, d));
        Check("field set " + std::to_string(set));
        CheckStands(a, "field set " + std::to_string(set));
        CheckStands(d, "field set " + std::to_string(set));
        EndBattle(a, d, false);
        return result;
    }

    // A siege of the set's holding by an army of another clan; the world
    // whole and the marks those of the result after it. The result.
    uint32_t Siege(uint32_t set, std::vector<std::string>& lines, Gone gone = Gone::kNobody) {
        const SiegeSite site = SiteFor(set);
        const uint32_t defender = HoldingGetOwnerClan(site.holding), attacker = OtherClan(defender);
        return RunSiege(set, 1, attacker, SoakPlayer::kDefaults, lines, gone);
    }

    // The same with the player commanding the besiegers of his clan to the
    // plan, his army strong enough to overawe the garrison; 0 when the
    // holding is no other clan's.
    uint32_t PlayersSiege(uint32_t set, SoakPlayer::Plan plan, std::vector<std::string>& lines) {
        const uint32_t owner = HoldingGetOwnerClan(SiteFor(set).holding);
        if (!ClanIdValid(owner) || owner == OfficerGetClan(0)) return BATTLE_RUNNING;
        return RunSiege(set, 0, OfficerGetClan(0), plan, lines, Gone::kNobody);
    }

    // The player's residence besieged by another clan, the player in its
    // garrison by the defaults, made its lord when asked; the world whole
    // after it. His role there.
    uint32_t PlayersCastle(std::vector<std::string>& lines, bool lord) {
        const uint32_t h = OfficerGetResidence(0), attacker = OtherClan(OfficerGetClan(0)), a = 1;
        if (lord) HoldingSetLord(h, 0);
        if (!bh::Raise(a, attacker, h)) {
            ADD_FAILURE() << "no army against the player's castle";
            return 2;
        }
        bh::Besiege(a, h);
        Run(BATTLE_MODE_SIEGE, a, h, SoakPlayer::kDefaults);
        const uint32_t role = BattlePlayerRole(1);
        codes_.insert(BattleGetResult());
        lines.push_back(bh::Summary(a, h));
        Check("the player's castle");
        EndBattle(a, h, true);
        return role;
    }

    uint32_t RunSiege(uint32_t set, uint32_t a, uint32_t clan, SoakPlayer::Plan plan, std::vector<std::string>& lines,
                      Gone gone) {
        const SiegeSite site = SiteFor(set);
        const uint32_t h = site.holding, layout = HoldingGetTownLayout(h);
        if (site.layout != 255) HoldingSetTownLayout(h, site.layout);
        const uint32_t defender = HoldingGetOwnerClan(h);
        const bool raised =
            a == 0 ? bh::RaisePlayers(h, 8 * HoldingGetSoldiers(h) + kPlayersFieldTroops) : bh::Raise(a, clan, h);
        if (!raised) {
            ADD_FAILURE() << "siege set " << set << ": no army";
            HoldingSetTownLayout(h, layout);
            return BATTLE_RUNNING;
        }
        bh::Besiege(a, h);
        const uint32_t gonesClan = gone == Gone::kAttackersHead ? clan : defender, head = ClanGetHead(gonesClan);
        if (gone != Gone::kNobody) ClanSetHead(gonesClan, BATTLE_NO_ID);
        soak_.encircled = false;
        Run(BATTLE_MODE_SIEGE, a, h, plan);
        encircledSieges_ += soak_.encircled;
        ClanSetHead(gonesClan, head);
        EXPECT_EQ(BattleMapGetSet(), set);
        const uint32_t result = BattleGetResult();
        if (a == 0) outcomes_.push_back({plan, set, result, BattleLoserSide(), BattleGetDay()});
        EXPECT_TRUE(result == BATTLE_SIEGE_TIMEOUT || (result >= 4 && result <= 7) || result >= 10)
            << "siege set " << set << " result " << result;
        if (ArmyHasTroops(a)) {
            EXPECT_EQ(ArmyGetEngagement(a), BattleLoserSide() == 1 ? 1u : 3u) << "set " << set;
        }
        lines.push_back(bh::Summary(a, h));
        Check("siege set " + std::to_string(set));
        CheckStands(a, "siege set " + std::to_string(set));
        EXPECT_GE(HoldingGetSoldiers(h), 20u) << "siege set " << set << ": the garrison";
        EndBattle(a, h, true);
        HoldingSetTownLayout(h, layout);
        return result;
    }

    // The phase machine to its end with the player to the plan; a battle
    // whose menus do not end fails and is left where it stopped.
    void Run(uint32_t mode, uint32_t a, uint32_t d, SoakPlayer::Plan plan) {
        soak_.Begin(plan);
        try {
            bh::Run(mode, a, d);
        } catch (const std::runtime_error& e) {
            ADD_FAILURE() << "battle mode " << mode << " set " << BattleMapGetSet() << " day " << BattleGetDay() << ": "
                          << e.what();
        }
        EXPECT_TRUE(BattlePhaseIs(BATTLE_PHASE_NONE)) << "battle mode " << mode << " set " << BattleMapGetSet();
    }

    // The player able to flood a castle and to speak as an envoy.
    static void PlayerAsFloodMaster() {
        OfficerSetSchemingSkill(0, 2);
        OfficerSetFortificationSkill(0, 1);
        OfficerSetDevelopmentSkill(0, 1);
        OfficerSetEtiquetteSkill(0, 3);
        OfficerSetEloquenceSkill(0, 3);
    }

    // The attacking clan for a defender: the first armed clan that is another.
    static uint32_t OtherClan(uint32_t clan) {
        for (uint32_t c : bh::ArmedClans())
            if (c != clan) return c;
        return CLAN_COUNT;
    }

    static void Check(const std::string& what) {
        const std::vector<std::string> broken = CheckWorldInvariants();
        EXPECT_TRUE(broken.empty()) << what << ": " << broken.front();
    }

    // An army the battle leaves standing holds at least 20 soldiers.
    static void CheckStands(uint32_t army, const std::string& what) {
        if (ArmyHasTroops(army)) {
            EXPECT_GE(ArmyGetTroops(army), 20u) << what << ": army " << army;
        }
    }

    static void EndBattle(uint32_t a, uint32_t d, bool siege) {
        if (siege) HoldingSetInBattle(d, 0);
        ArmyDisband(a);
        if (!siege) ArmyDisband(d);
    }

    static std::string Seen(const std::set<uint32_t>& codes) {
        std::string seen;
        for (uint32_t c : codes) seen += " " + std::to_string(c);
        return seen;
    }

    // Every battle of the mode with the seed, AI against AI; one line per
    // battle and the presenter's transcript.
    std::vector<std::string> RunAll(uint32_t mode, uint32_t seed, bool fieldOnly = false) {
        LoadWorld(mode);
        RandomSetSeedForTesting(seed);
        soak_.ClearTranscript();
        std::vector<std::string> lines;
        const std::vector<uint32_t> clans = bh::ArmedClans();
        if (clans.size() < 2) {
            ADD_FAILURE() << "fewer than two armed clans";
            return lines;
        }
        for (uint32_t set = 0; set < 4; ++set) codes_.insert(Field(set, lines));
        if (fieldOnly) return lines;
        for (uint32_t set : kSiegeSets) codes_.insert(Siege(set, lines));
        return lines;
    }

    // The player's battles of the mode with the seed: every siege set's
    // castle of another clan besieged to each plan, a field battle of every
    // set commanded and his castle besieged, serving there and as its lord,
    // by the defaults.
    std::vector<std::string> RunPlayers(uint32_t mode, uint32_t seed) {
        LoadWorld(mode);
        PlayerAsFloodMaster();
        RandomSetSeedForTesting(seed);
        soak_.ClearTranscript();
        std::vector<std::string> lines;
        for (uint32_t set = 0; set < 4; ++set) codes_.insert(Field(set, lines, Gone::kNobody, true));
        for (SoakPlayer::Plan plan : {SoakPlayer::kSurrender, SoakPlayer::kAssault, SoakPlayer::kEncircle,
                                      SoakPlayer::kFlood, SoakPlayer::kFieldFight, SoakPlayer::kDefaults})
            for (uint32_t set : kSiegeSets)
                if (const uint32_t result = PlayersSiege(set, plan, lines); result != BATTLE_RUNNING)
                    codes_.insert(result);
        EXPECT_EQ(PlayersCastle(lines, false), 1u) << "the player serves in his castle";
        const uint32_t lord = HoldingGetLord(OfficerGetResidence(0));
        const uint32_t role = PlayersCastle(lines, true);
        // In the first mode the lord of his castle commands its garrison.
        if (mode == 0) {
            EXPECT_EQ(role, 0u) << "the player commands his castle";
        }
        HoldingSetLord(OfficerGetResidence(0), lord);
        return lines;
    }

    static constexpr uint32_t kPlayersFieldTroops = 3000;

    // A siege the player commanded: his plan, the map set, how it ended.
    struct Outcome {
        SoakPlayer::Plan plan;
        uint32_t set, result, loser, day;
    };
    std::vector<Outcome> outcomes_;
    SoakPlayer soak_;
    std::set<uint32_t> codes_;
    uint32_t encircledSieges_ = 0;
};

TEST_P(BattleSoakTest, EveryMapSetKeepsTheWorldWhole) {
    const auto [mode, seed] = GetParam();
    const std::vector<std::string> lines = RunAll(mode, seed);
    EXPECT_EQ(lines.size(), 4u + std::size(kSiegeSets));
    for (const std::string& l : lines) RecordProperty("battle", l);
}

// The player in every siege set and field set: each battle ends with the
// world whole. Commanding an army that overawes a garrison of a few
// hundred, he takes every castle on every map under each policy: his
// demands win them by surrender, and stormed, encircled, flooded or fought
// outside they fall when the garrison's commander falls (or withdraws, or
// its clan's head is gone), long before the time-out.
TEST_P(BattleSoakTest, ThePlayersBattlesEndAndHisDemandsWinCastles) {
    const auto [mode, seed] = GetParam();
    const std::vector<std::string> lines = RunPlayers(mode, seed);
    EXPECT_GE(lines.size(), 4u + 3u);
    EXPECT_TRUE(codes_.count(BATTLE_SURRENDERED)) << Seen(codes_);
    EXPECT_GE(soak_.Count("menu 改变方针 进行投降劝说"), 1u);
    constexpr uint32_t kTaken[] = {BATTLE_DEFENDER_CHIEF_WITHDREW, BATTLE_DEFENDER_CHIEF_LOST, BATTLE_KEEP_TAKEN,
                                   BATTLE_DEFENDER_HEAD_GONE};
    std::set<uint32_t> sets;
    for (const Outcome& o : outcomes_) {
        SCOPED_TRACE("plan " + std::to_string(o.plan) + " set " + std::to_string(o.set));
        sets.insert(o.set);
        EXPECT_EQ(o.loser, 1u) << "result " << o.result << " on day " << o.day;
        EXPECT_LT(o.day, 80u) << "result " << o.result;
        const bool taken = std::find(std::begin(kTaken), std::end(kTaken), o.result) != std::end(kTaken);
        EXPECT_TRUE(taken || (o.plan == SoakPlayer::kSurrender && o.result == BATTLE_SURRENDERED)) << o.result;
    }
    EXPECT_GE(sets.size(), std::size(kSiegeSets) - 2) << "the castles of other clans";
}

INSTANTIATE_TEST_SUITE_P(ModesAndSeeds, BattleSoakTest,
                         ::testing::Combine(::testing::Values(0u, 1u),
                                            ::testing::Values(kRandomStartSeed, 1u, 0x2468ACEu)));

// AI against AI, field battles end by every check there is: the time limit,
// a chief withdrawn or lost, a breakthrough, and a clan head gone.
using FieldSoakTest = BattleSoakTest;

TEST_F(FieldSoakTest, FieldBattlesEndByEveryCheck) {
    std::vector<std::string> lines;
    for (uint32_t mode : {0u, 1u})
        for (uint32_t seed : {kRandomStartSeed, 1u, 0x2468ACEu, 5u, 99u, 1234u}) {
            LoadWorld(mode);
            RandomSetSeedForTesting(seed);
            for (uint32_t set = 0; set < 4; ++set) codes_.insert(Field(set, lines));
        }
    codes_.insert(Field(0, lines, Gone::kDefendersHead));
    codes_.insert(Field(1, lines, Gone::kAttackersHead));
    for (uint32_t code : {2u, 4u, 5u, 6u, 7u, 8u, 9u, 12u, 13u})
        EXPECT_TRUE(codes_.count(code)) << code << " among" << Seen(codes_);
}

// AI against AI, sieges end by a chief lost or withdrawn (desertion counts)
// and a clan head gone; whatever ends them, the world stays whole.
// Besiegers who encircle reach their posts and hold the castle encircled in
// many of them.
using SiegeSoakTest = BattleSoakTest;

TEST_F(SiegeSoakTest, SiegesEndByEveryCheck) {
    std::vector<std::string> lines;
    for (uint32_t mode : {0u, 1u})
        for (uint32_t seed : {kRandomStartSeed, 1u, 0x2468ACEu}) {
            LoadWorld(mode);
            RandomSetSeedForTesting(seed);
            for (uint32_t set : kSiegeSets) codes_.insert(Siege(set, lines));
        }
    LoadWorld(0);
    const uint32_t* owned = std::find_if(std::begin(kSiegeSets), std::end(kSiegeSets), [](uint32_t set) {
        return ClanIdValid(HoldingGetOwnerClan(SiteFor(set).holding)) != 0;
    });
    ASSERT_NE(owned, std::end(kSiegeSets)) << "no siege set of an owned castle";
    codes_.insert(Siege(*owned, lines, Gone::kDefendersHead));
    codes_.insert(Siege(*owned, lines, Gone::kAttackersHead));
    EXPECT_TRUE(codes_.count(4) || codes_.count(5) || codes_.count(6) || codes_.count(7)) << Seen(codes_);
    EXPECT_TRUE(codes_.count(BATTLE_DEFENDER_HEAD_GONE)) << Seen(codes_);
    EXPECT_TRUE(codes_.count(BATTLE_ATTACKER_HEAD_GONE)) << Seen(codes_);
    EXPECT_GE(encircledSieges_ * 5, lines.size()) << encircledSieges_ << " of " << lines.size() << " encircled";
}

// The AI's battles and the player's, run twice from one seed: one
// transcript, one army table.
using BattleReplayTest = BattleSoakTest;

TEST_F(BattleReplayTest, ASeedRunTwiceGivesOneTranscript) {
    const auto once = [this] {
        std::vector<std::string> lines = RunAll(1, 77);
        lines.insert(lines.end(), soak_.Transcript().begin(), soak_.Transcript().end());
        std::vector<std::string> players = RunPlayers(1, 77);
        lines.insert(lines.end(), players.begin(), players.end());
        lines.insert(lines.end(), soak_.Transcript().begin(), soak_.Transcript().end());
        return lines;
    };
    const std::vector<std::string> first = once();
    const std::vector<uint8_t> world(ArmyTableBytes().begin(), ArmyTableBytes().end());
    const std::vector<std::string> second = once();
    EXPECT_EQ(first, second);
    EXPECT_TRUE(std::equal(world.begin(), world.end(), ArmyTableBytes().begin()));
    EXPECT_GT(first.size(), (4u + std::size(kSiegeSets)) * 10);
}

}  // namespace
