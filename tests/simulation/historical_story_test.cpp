// The generated historical story (MEVENT.DAT): its chapters read from the
// assembled file, a walk over its conditions that reaches every event, and
// the career played through its scenes from the foot soldier to each way
// and each ending, the player's deeds stood in for where a scene of the
// game would have made them.
#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>

#include "lord/council_promotions.h"
#include "simulation/army_clash.h"
#include "simulation/event_commands.h"
#include "simulation/event_conditions.h"
#include "simulation/persons_step.h"
#include "tests/simulation/event_fixture.h"
#include "tests/simulation/story_world.h"
#include "tests/world/generated_saves.h"
#include "tools/datakit/event_assembler.h"
#include "tools/datakit/fixtures/story_saves.h"
#include "tools/datakit/message_content.h"
#include "world/army.h"
#include "world/clan.h"
#include "world/council_state.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/save_file.h"

namespace event_test {
namespace {

// ---- the assembled file, read back ----------------------------------------

uint32_t Be32(const std::vector<uint8_t>& f, size_t at) {
    return uint32_t(f[at]) << 24 | uint32_t(f[at + 1]) << 16 | uint32_t(f[at + 2]) << 8 | f[at + 3];
}
uint32_t Le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }

struct Condition {
    uint32_t op;
    std::vector<uint8_t> args;
};
struct Command {
    uint32_t op;
    std::vector<uint8_t> args;
};
struct Clause {
    uint32_t trigger;
    bool any;
    std::vector<Condition> conditions;
    std::vector<Command> commands;
};
struct Event {
    uint32_t place;
    bool any;
    std::vector<Condition> conditions;
    std::vector<Clause> clauses;  // of every step, in step order
};

const uint8_t* ReadConditions(const uint8_t* p, std::vector<Condition>* out) {
    for (uint32_t n = 0; n < 9 && *p != 0xFF; ++n) {
        const uint32_t op = *p, length = datakit::kEventConditions[op].length;
        out->push_back({op, std::vector<uint8_t>(p + 1, p + length)});
        p += length;
    }
    return p;
}

// The events of chunk c.
std::vector<Event> ReadChunk(const std::vector<uint8_t>& file, uint32_t c) {
    const uint8_t* index = file.data() + Be32(file, 8 * c);
    const uint8_t* script = file.data() + Be32(file, 8 * c + 4);
    if (Be32(file, 80 + 8 * c) < 2) return {};
    const uint32_t count = Le16(index);
    std::vector<Event> events;
    for (uint32_t e = 0; e < count; ++e) {
        const uint8_t* offsets = index + 2 + 2 * count + 202 * e;
        Event event;
        const uint8_t* h = script + Le16(offsets);
        event.any = h[0] != 0;
        event.place = h[1];
        ReadConditions(h + 2, &event.conditions);
        for (uint32_t s = 0; s < 20; ++s) {
            const uint8_t* p = script + Le16(offsets + 2 * (1 + s));
            for (uint32_t n = 0; n < 16 && *p != 0xFF; ++n) {
                Clause clause{p[2], p[1] != 0, {}, {}};
                const uint32_t label = p[0];
                p = ReadConditions(p + 3, &clause.conditions) + 1;
                if (clause.trigger == 0) continue;  // the shared unused step
                const uint8_t* b = script + Le16(offsets + 2 * (21 + label));
                for (uint32_t k = 0; k < 30 && *b >= 3; ++k) {
                    const uint32_t length = datakit::kEventCommands[*b].length;
                    clause.commands.push_back({*b, std::vector<uint8_t>(b + 1, b + length)});
                    b += length;
                }
                event.clauses.push_back(std::move(clause));
            }
        }
        events.push_back(std::move(event));
    }
    return events;
}

uint32_t Op(const char* name, bool command) {
    const datakit::EventOpcode* table = command ? datakit::kEventCommands : datakit::kEventConditions;
    const uint32_t count = command ? datakit::kEventCommandCount : datakit::kEventConditionCount;
    for (uint32_t op = 0; op < count; ++op)
        if (std::string(table[op].name) == name) return op;
    return 0xFFFF;
}

uint32_t ChunkOf(uint32_t chapter, uint32_t sub) { return chapter == 6 ? 9 + sub : chapter + sub; }

std::vector<uint8_t> HistoricalFile() { return datakit::BuildEventFile(0); }

const char* StoryText(uint32_t number) {
    static const std::vector<datakit::MessageBlock> lines = datakit::StoryMessages(0);
    for (const datakit::MessageBlock& l : lines)
        if (l.number == number) return l.text.c_str();
    return nullptr;
}

// ---- the chapters -------------------------------------------------------------

struct ChapterCase {
    uint32_t chunk;
    const char* title;  // as the turn into it shows it (UTF-8)
};
const ChapterCase kChapters[] = {
    {0, "第一章　步兵苇之助"}, {1, "第二章　墨俣一夜城"},     {2, "第三章　攻击美浓"}, {3, "第四章　天下布武"},
    {4, "第五章　岐路"},       {5, "第六章　打倒岩斋"},       {6, "第六章　岩斋幻梦"}, {7, "第六章　霸王辰雄"},
    {8, "第六章　岚丸谋反"},   {9, "第七章　成为天下人之路"},
};

// Every chunk has scenes of its own, and the turn into it (or, for the
// first, its opening) shows its title.
TEST(HistoricalStoryFile, EachChapterHasItsScenesAndItsTitleShown) {
    const std::vector<uint8_t> file = HistoricalFile();
    ASSERT_EQ(file.size() > 160, true);
    const uint32_t say = Op("CmdSayNarration", true), dialogue = Op("CmdSayDialogue", true);
    const uint32_t newChapter = Op("CmdNewChapter", true), music = Op("CmdPlayMusic", true);
    // The titles shown by each chunk's clauses, by the chunk they lead to.
    std::vector<std::set<std::string>> titlesInto(10);
    std::set<std::string> openingTitles;
    for (const ChapterCase& c : kChapters) {
        SCOPED_TRACE(c.title);
        const std::vector<Event> events = ReadChunk(file, c.chunk);
        EXPECT_GE(events.size(), 5u);
        uint32_t lines = 0, speakers = 0, tunes = 0;
        for (const Event& e : events)
            for (const Clause& cl : e.clauses) {
                std::string last;
                for (const Command& k : cl.commands) {
                    if (k.op == say || k.op == dialogue) {
                        ++lines;
                        const char* text = StoryText(Le16(k.args.data()));
                        ASSERT_NE(text, nullptr) << "message " << Le16(k.args.data());
                        last = text;
                        if (k.op == dialogue) speakers += std::string(text).find("{s:") == std::string::npos ? 1 : 0;
                        if (c.chunk == 0 && e.place == SCENE_TOWN) openingTitles.insert(text);
                    }
                    tunes += k.op == music;
                    if (k.op == newChapter) titlesInto[ChunkOf(k.args[0], k.args[1])].insert(last);
                }
            }
        EXPECT_GE(lines, 10u) << "lines of dialogue and narration";
        EXPECT_GE(tunes, 1u);
        EXPECT_EQ(speakers, 0u) << "a dialogue line without its speaker";
    }
    for (const ChapterCase& c : kChapters) {
        const std::set<std::string>& shown = c.chunk == 0 ? openingTitles : titlesInto[c.chunk];
        bool found = false;
        for (const std::string& t : shown) found |= t.rfind(c.title, 0) == 0;
        EXPECT_TRUE(found) << c.title;
    }
}

// The walk: story values start at 0 and each can become what a reachable
// block sets it to (a question any of its answers); an event is reachable
// when its header and a clause can pass on reachable values in a reached
// chunk. Every event with commands is reached, and so is every chunk.
TEST(HistoricalStoryFile, AWalkOverTheConditionsReachesEveryCommand) {
    const std::vector<uint8_t> file = HistoricalFile();
    const uint32_t is = Op("CondStoryValueIs", false), isNot = Op("CondStoryValueIsNot", false);
    const uint32_t from = Op("CondDateFrom", false);
    const uint32_t set = Op("CmdSetStoryValue", true), yesNo = Op("CmdAskYesNo", true);
    const uint32_t choice = Op("CmdAskChoice", true), newChapter = Op("CmdNewChapter", true);
    std::array<std::vector<Event>, 10> chunks;
    for (uint32_t c = 0; c < 10; ++c) chunks[c] = ReadChunk(file, c);

    std::array<uint8_t, GAME_STATE_STORY_VALUES> values{};  // bit k: value k reachable
    values.fill(1);
    std::array<bool, 10> reached{};
    reached[0] = true;
    auto passes = [&](const std::vector<Condition>& list, bool any) {
        bool all = true, one = list.empty();
        for (const Condition& c : list) {
            bool ok = true;
            if (c.op == is) ok = (values[c.args[0]] >> c.args[1] & 1) != 0;
            if (c.op == isNot) ok = (values[c.args[0]] & ~(1u << c.args[1])) != 0;
            if (c.op == from) ok = c.args[0] < 38;
            all &= ok;
            one |= ok;
        }
        return any ? one : all;
    };
    std::set<std::pair<uint32_t, uint32_t>> reachedEvents;
    for (bool changed = true; changed;) {
        changed = false;
        for (uint32_t c = 0; c < 10; ++c) {
            if (!reached[c]) continue;
            for (uint32_t e = 0; e < chunks[c].size(); ++e) {
                const Event& event = chunks[c][e];
                if (!passes(event.conditions, event.any)) continue;
                for (const Clause& cl : event.clauses) {
                    if (!passes(cl.conditions, cl.any)) continue;
                    changed |= reachedEvents.insert({c, e}).second;
                    for (const Command& k : cl.commands) {
                        uint8_t add = 0;
                        if (k.op == set) add = uint8_t(1u << k.args[1]);
                        if (k.op == yesNo) add = 3;
                        if (k.op == choice) {
                            const std::string rows = StoryText(Le16(k.args.data() + 1));
                            const size_t n = std::count(rows.begin(), rows.end(), '\n');
                            add = uint8_t((1u << n) - 1);
                        }
                        if (add && (values[k.args[0]] | add) != values[k.args[0]]) {
                            values[k.args[0]] |= add;
                            changed = true;
                        }
                        if (k.op == newChapter && !reached[ChunkOf(k.args[0], k.args[1])]) {
                            reached[ChunkOf(k.args[0], k.args[1])] = true;
                            changed = true;
                        }
                    }
                }
            }
        }
    }
    for (uint32_t c = 0; c < 10; ++c) {
        EXPECT_TRUE(reached[c]) << "chunk " << c;
        for (uint32_t e = 0; e < chunks[c].size(); ++e)
            EXPECT_TRUE(reachedEvents.count({c, e})) << "chunk " << c << " event " << e << " is never reached";
    }
    EXPECT_EQ(values[30], 0x0F) << "every ending can be chosen";
    EXPECT_EQ(values[31], 0x0F) << "every way of chapter 4 can be chosen";
}

// ---- the career played through its scenes -------------------------------------

constexpr uint32_t kHome = 101, kEnemySeat = 159, kProvinceSeat = 99, kHeadSeat = 117, kCapital = 115;
constexpr uint32_t kHost = 16, kLord = 93, kHead = 2, kClan = 27, kEnemyClan = 38;

class HistoricalCareerTest : public EventTest, public ::testing::WithParamInterface<uint32_t> {
protected:
    void SetUp() override {
        EventTest::SetUp();
        for (uint32_t v = 0; v < GAME_STATE_STORY_VALUES; ++v) GameStateSetStoryValue(v, 0);
        ASSERT_EQ(LoadEventFileHeader(), 1u);
        Date(0, 7, 0);
        newGame_ = WhoIsWhere();
    }
    static void Date(uint32_t y, uint32_t m, uint32_t d) {
        GameStateSetYearIndex(y);
        GameStateSetMonth(m);
        GameStateSetDay(d);
    }
    // A place entered: the town drawn (6), a facility or the castle entered (2).
    static uint32_t At(uint32_t scene, uint32_t host = 255) {
        GameStateSetScene(scene);
        if (host != 255) GameStateSetHost(host);
        return RunEvents(scene == SCENE_TOWN ? TRIGGER_TOWN_DRAWN : TRIGGER_SCENE_ENTERED);
    }
    static uint32_t DayBegins() {
        GameStateSetScene(SCENE_TOWN);
        return RunEvents(TRIGGER_DAY_BEGINS);
    }
    // Also keeps the world as the chapter first stands.
    void ExpectChapter(uint32_t chapter, uint32_t sub) {
        EXPECT_EQ(GameStateGetChapter(), chapter);
        EXPECT_EQ(GameStateGetSubChapter(), sub);
        turns_.emplace(std::pair{chapter, sub}, WhoIsWhere());
    }
    // Each story save after the first holds what the story set by its
    // chapter's turn as the story played it (the first is the new game's;
    // the world's own days between move the rest, and may cure whom the
    // story made ill).
    void ExpectSavesAsPlayed() {
        for (const datakit::StorySlot& slot : datakit::HistoricalStorySlots()) {
            const auto played = turns_.find({slot.chapter, slot.sub});
            if (slot.chapter == 0 || played == turns_.end()) continue;
            SCOPED_TRACE(testing::Message() << "chapter " << slot.chapter << "." << slot.sub);
            InstallSaveImage(datakit::StorySaveImage(0, slot));
            StoryWorld set;
            for (const auto& [what, value] : played->second)
                if (newGame_.at(what) != value && !what.ends_with(" ill")) set[what] = value;
            StoryWorld saved = WhoIsWhere();
            std::erase_if(saved, [&](const auto& entry) { return !set.contains(entry.first); });
            EXPECT_EQ(StoryWorldDifferences(set, saved), "");
        }
    }
    // Whether his clan's council in the castle by the river would promote the
    // player of that rank and merit: a candidate whose faction's support
    // carries him. His rank and merit are kept.
    static uint32_t PromotedAt(uint32_t rank, uint32_t merit) {
        const uint32_t oldRank = PersonGetRank(0), oldMerit = OfficerGetMerit(0);
        Council.clan = OfficerGetClan(0);
        Council.homeHolding = kHome;
        PersonSetRank(0, rank);
        OfficerSetMerit(0, merit);
        const uint32_t promoted = IsPromotionCandidate(0) != 0 && PromotionApproved(0, COUNCIL_NO_OFFICER) != 0;
        PersonSetRank(0, oldRank);
        OfficerSetMerit(0, oldMerit);
        return promoted ? 1 : 0;
    }
    static std::string FamilyName() { return PlayerStateGetFamilyName(); }
    static std::string GivenName() { return PlayerStateGetGivenName(); }

    // Chapter 0 to the vanguard's march on 云岛 in chapter 2.
    void ToTheVanguard() {
        // Chapter 0: the opening in the town, the host's work, his promotion.
        GameStateSetCurrentTown(kHome);
        EXPECT_EQ(At(SCENE_TOWN) & EVENT_RESULT_MESSAGE, uint32_t{EVENT_RESULT_MESSAGE});
        EXPECT_EQ(At(SCENE_TOWN), 0u) << "the opening runs once";
        ASSERT_LT(OfficerGetMerit(0), 500u);
        uint32_t visits = 0;
        while (PersonGetRank(0) == 1 && visits < 6) {
            ++visits;
            At(SCENE_SAMURAI_RESIDENCE, kHost);
            ASSERT_EQ(OfficerGetMissionKind(0), 13u);
            EXPECT_EQ(OfficerGetMissionTarget(0), kHome);
            EXPECT_EQ(OfficerGetMissionDaysLeft(0), 32u);
            At(SCENE_SAMURAI_RESIDENCE, kHost);  // the term not over: nothing
            EXPECT_EQ(OfficerGetMissionKind(0), 13u);
            OfficerSetMissionDaysLeft(0, 0);
            const uint32_t merit = OfficerGetMerit(0);
            At(SCENE_SAMURAI_RESIDENCE, kHost);
            EXPECT_EQ(OfficerGetMerit(0), merit + 90);
            EXPECT_EQ(OfficerGetMissionKind(0), 255u);
        }
        EXPECT_EQ(PersonGetRank(0), 2u) << "promoted by the story on the report that reached 500";
        EXPECT_GE(OfficerGetMerit(0), 500u);
        EXPECT_EQ(FamilyName(), "\x98\x95\xB4\xE5");  // 槙村
        EXPECT_EQ(OfficerGetFactionLeader(0), kHost) << "the host takes him into his faction";
        EXPECT_EQ(OfficerGetResidence(kHead), kHome) << "the head camps at the castle by the river";
        EXPECT_EQ(HoldingGetLord(kHome), kHead) << "and takes it himself";
        EXPECT_EQ(PersonGetRank(kLord), uint32_t{RANK_ELDER});
        EXPECT_EQ(OfficerGetResidence(kLord), kHome);
        At(SCENE_TOWN);
        EXPECT_EQ(GameStateGetStoryValue(3), 1u);
        Date(1, 1, 0);
        DayBegins();
        ExpectChapter(0, 0);  // no council attended yet
        At(SCENE_COUNCIL);
        DayBegins();
        ExpectChapter(1, 0);

        // Chapter 1: the fort at the ford, built in the night.
        DayBegins();
        EXPECT_EQ(GameStateGetStoryValue(5), 1u);
        At(SCENE_CASTLE, kHead);  // asked, and the headless answer is yes
        EXPECT_EQ(OfficerGetMissionKind(0), 0u);
        EXPECT_TRUE(GameStateIsGreetingOff()) << "the head asks nothing after the order he has just given";
        At(SCENE_TOWN);
        EXPECT_FALSE(GameStateIsGreetingOff());
        const uint32_t merit = OfficerGetMerit(0), defence = HoldingGetDefence(kHome);
        OfficerSetMissionDaysLeft(0, 0);
        DayBegins();
        EXPECT_EQ(OfficerGetMerit(0), merit + 500);
        EXPECT_EQ(HoldingGetDefence(kHome), defence + 20);
        EXPECT_EQ(OfficerGetMissionKind(0), 255u);
        const uint32_t money = PlayerStateGetMoney();
        At(SCENE_CASTLE, kHead);
        EXPECT_EQ(PlayerStateGetMoney(), money + 300);
        At(SCENE_TOWN);
        // The fort's merit over what a captain's first council left him
        // carries him to 步兵大将 at the next council.
        EXPECT_EQ(PromotedAt(2, OfficerGetMerit(0)), 1u);
        PersonSetRank(0, 3);
        Date(2, 0, 29);
        DayBegins();
        ExpectChapter(1, 0);  // the year not yet out
        Date(2, 1, 0);
        DayBegins();
        ExpectChapter(2, 0);

        // Chapter 2: the scouting, the vanguard's army, 云岛 taken.
        DayBegins();
        EXPECT_EQ(ClanGetRelation(kClan, kEnemyClan), 0u);
        EXPECT_EQ(OfficerGetSuperior(0), kLord) << "胜村 takes him under his own command";
        // Under the elder the councils can make him a samurai general, 景定's
        // faction behind him, but not an elder.
        EXPECT_EQ(PromotedAt(3, 2000), 1u);
        EXPECT_EQ(PromotedAt(4, 4000), 0u);
        At(SCENE_CASTLE, kHead);
        EXPECT_EQ(OfficerGetMissionKind(0), 4u);
        EXPECT_EQ(OfficerGetMissionTarget(0), kEnemySeat);
        EXPECT_TRUE(GameStateIsGreetingOff());
        At(SCENE_TOWN);
        EXPECT_FALSE(GameStateIsGreetingOff());
        HoldingSetIntelTimer(kEnemySeat, 3);  // scouted
        const uint32_t soldiers = HoldingGetSoldiers(kHome);
        EXPECT_NE(At(SCENE_CASTLE, kHead) & EVENT_RESULT_SCENE, 0u);
        EXPECT_EQ(OfficerGetMissionKind(0), 29u) << "the scouting reported, the order to take the castle";
        EXPECT_EQ(OfficerGetMissionTarget(0), kEnemySeat);
        EXPECT_EQ(GameStateGetScene(), uint32_t{SCENE_MAP});
        EXPECT_TRUE(ArmyIsActive(0));
        EXPECT_EQ(ArmyGetCommander(0, 0), 0u);
        EXPECT_EQ(ArmyGetTroops(0), 2000u);
        EXPECT_EQ(ArmyGetX(0), HoldingGetMapX(kHome));
        EXPECT_EQ(ArmyGetY(0), HoldingGetMapY(kHome));
        EXPECT_EQ(HoldingGetSoldiers(kHome), soldiers - 2000);
    }

    // Chapter 0 to the turn into chapter 4: the siege won, or laid and
    // lifted as the career from the title played it (the story saves' way).
    void ToTheCrossroads(bool siegeWon) {
        ToTheVanguard();
        const uint32_t vanguardMerit = OfficerGetMerit(0);
        if (siegeWon) {
            ArmyCaptureHolding(0, kEnemySeat);  // the castle taken as a battle takes it
        } else {
            GameStateSetStoryValue(11, 1);  // the walls' scene of the siege's first day
            ArmyDisband(0);                 // the vanguard withdrew
        }
        DayBegins();
        EXPECT_TRUE(PersonIsDead(kLord));
        EXPECT_EQ(OfficerGetMerit(0), vanguardMerit + (siegeWon ? 1500 : 0));
        EXPECT_EQ(HoldingGetOwnerClan(kEnemySeat), siegeWon ? kClan : kEnemyClan);
        EXPECT_EQ(OfficerGetSuperior(0), kHead);
        EXPECT_EQ(OfficerGetResidence(0), kHome);
        EXPECT_EQ(OfficerGetMissionKind(0), 255u) << "the order to take the castle settled";
        EXPECT_EQ(PersonGetRank(0), 5u) << "made an elder for the vanguard";
        Date(3, 1, 29);
        DayBegins();
        ExpectChapter(2, 0);  // the chapter's date not yet come
        Date(3, 2, 0);
        DayBegins();
        ExpectChapter(3, 0);

        // Chapter 3: the lord of the castle.
        DayBegins();
        EXPECT_EQ(HoldingGetLord(kHome), 0u);
        EXPECT_EQ(PersonGetRank(0), 6u);
        EXPECT_EQ(OfficerGetSuperior(0), kHead);
        EXPECT_EQ(OfficerGetResidence(0), kHome);
        EXPECT_EQ(OfficerGetResidence(kHead), kHeadSeat) << "the head goes back to his seat";
        DayBegins();
        EXPECT_EQ(OfficerGetSuperior(kHost), 0u);
        EXPECT_EQ(OfficerGetResidence(kHost), kHome);
        Date(3, 5, 0);
        DayBegins();
        const uint32_t lordMerit = OfficerGetMerit(0);
        if (siegeWon) {
            DayBegins();  // an enemy castle held
            EXPECT_EQ(OfficerGetMerit(0), lordMerit + 1000);
            Date(4, 0, 0);
            DayBegins();
        } else {
            Date(4, 1, 29);
            DayBegins();
            ExpectChapter(3, 0);  // the year of peace not yet over
            Date(4, 2, 0);
            DayBegins();
            EXPECT_EQ(GameStateGetStoryValue(13), 3u) << "the year of peace told";
            EXPECT_EQ(OfficerGetMerit(0), lordMerit);
            Date(4, 2, 1);
            DayBegins();
        }
        ExpectChapter(4, 0);

        // Chapter 4: the lord of the province, the envoys, the head's illness.
        DayBegins();
        EXPECT_EQ(HoldingGetLord(kProvinceSeat), 0u);
        EXPECT_EQ(PersonGetRank(0), 7u);
        At(SCENE_CASTLE, 0);
        EXPECT_EQ(GameStateGetStoryValue(15), 1u);
        Date(4, 5, 0);
        DayBegins();
        Date(4, 8, 0);
        DayBegins();
        EXPECT_TRUE(PersonIsIll(kHead));
        Date(4, 11, 29);
        DayBegins();
        ExpectChapter(4, 0);  // the crossroads waits for the new year
    }

    std::map<std::pair<uint32_t, uint32_t>, StoryWorld> turns_;
    StoryWorld newGame_;
};

// The siege won: the first man on the walls made an elder, the lord's
// first year rewarded for the enemy castle held, the call to 银川 on the
// chapter's date, to the crossroads.
TEST_F(HistoricalCareerTest, TheSiegeWonTakesTheEnemySeatAndTheLordsYearIsRewarded) { ToTheCrossroads(true); }

TEST_P(HistoricalCareerTest, FromFootSoldierThroughTheChosenWayToEachEnding) {
    const uint32_t way = GetParam();
    ToTheCrossroads(false);
    Date(5, 0, 0);
    GameStateSetStoryValue(31, way);  // the menu's answer
    DayBegins();
    ExpectChapter(5, way);

    // Chapter 5: the way chosen; the house passes to the player.
    DayBegins();
    if (way == 3) {
        EXPECT_EQ(ClanGetHead(kClan), 0u) << "the rising takes the house at once";
        EXPECT_EQ(GivenName(), "\xE1\xB0\xCD\xE8");  // 岚丸
        DayBegins();
        EXPECT_EQ(PersonGetRank(kHost), 0u) << "景定 leaves the usurper";
    } else {
        EXPECT_EQ(ClanGetHead(kClan), kHead);
        Date(5, 3, 0);
        DayBegins();
        EXPECT_EQ(ClanGetHead(kClan), 0u);
    }
    EXPECT_EQ(PersonGetRank(0), 8u);
    EXPECT_EQ(OfficerGetResidence(0), kHeadSeat);
    At(SCENE_TOWN);
    EXPECT_EQ(GameStateGetStoryValue(18), 1u);
    Date(5, 7, 0);
    DayBegins();
    Date(6, 0, 0);
    DayBegins();
    if (way == 0) DayBegins();  // 岩斋 yields at the new year, the turn follows
    ExpectChapter(6, 0);

    // Chapter 6: the capital, the envoys, the ending.
    DayBegins();
    GameStateSetCurrentTown(kCapital);
    At(SCENE_TOWN);
    EXPECT_EQ(GameStateGetStoryValue(20), 1u);
    Date(6, 9, 0);
    DayBegins();
    Date(6, 11, 29);
    DayBegins();
    EXPECT_NE(GameStateGetScene(), uint32_t{SCENE_GAME_MENU}) << "the end waits for the new year";
    Date(7, 0, 0);
    GameStateSetStoryValue(30, way);  // the ending's answer
    EXPECT_NE(DayBegins() & EVENT_RESULT_SCENE, 0u);
    EXPECT_EQ(GameStateGetScene(), uint32_t{SCENE_GAME_MENU});
    if (way != 0) turns_.erase({6, 0});  // the chapter 6 save follows the first way
    ExpectSavesAsPlayed();
}

INSTANTIATE_TEST_SUITE_P(Ways, HistoricalCareerTest, ::testing::Values(0u, 1u, 2u, 3u));

// A foot soldier who never goes to his host stays one: nothing turns on
// days alone, to the last day of the time limit.
TEST_F(HistoricalCareerTest, AFootSoldierWhoNeglectsHisCareerStaysInTheFirstChapter) {
    GameStateSetCurrentTown(kHome);
    At(SCENE_TOWN);
    for (uint32_t y = 0; y < 38; y += 3) {
        Date(y, 11, 29);
        DayBegins();
        At(SCENE_TOWN);
    }
    ExpectChapter(0, 0);
    EXPECT_EQ(PersonGetRank(0), 1u);
}

// A foot soldier without a mission who visits his host is promoted once his
// merit reaches 500; below it the host gives him the town's work again.
TEST_F(HistoricalCareerTest, TheHostPromotesTheFootSoldierWithoutAMissionAt500Merit) {
    struct Case {
        uint32_t merit, rank, mission;
    };
    const Case cases[] = {{499, 1, 13}, {500, 2, 255}, {501, 2, 255}};
    GameStateSetCurrentTown(kHome);
    At(SCENE_TOWN);  // the story's opening
    ASSERT_EQ(GameStateGetStoryValue(1), 1u);
    const std::span<uint8_t> tables[] = {GameStateBytes(), PlayerStateBytes(), PersonTableBytes(), OfficerTableBytes()};
    std::vector<std::vector<uint8_t>> opened;
    for (const std::span<uint8_t> t : tables) opened.emplace_back(t.begin(), t.end());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "merit " << c.merit);
        for (size_t i = 0; i < std::size(tables); ++i) std::copy(opened[i].begin(), opened[i].end(), tables[i].begin());
        ASSERT_EQ(OfficerGetMissionKind(0), 255u);
        OfficerSetMerit(0, c.merit);
        At(SCENE_SAMURAI_RESIDENCE, kHost);
        EXPECT_EQ(PersonGetRank(0), c.rank);
        EXPECT_EQ(OfficerGetMissionKind(0), c.mission);
    }
}

// The vanguard's siege lifted, 云岛 still the enemy's: the garrison's sortie
// takes 胜村, settles the order to take the castle and leaves the player an
// elder; the chapter turns on its date. No sortie while the vanguard is on
// the march or the siege lasts.
TEST_F(HistoricalCareerTest, TheSiegeLaidAndLiftedEndsInTheSortieAndTheChapterTurns) {
    ToTheVanguard();
    const uint32_t merit = OfficerGetMerit(0);
    Date(2, 4, 0);
    DayBegins();  // on the march
    EXPECT_FALSE(PersonIsDead(kLord));
    EXPECT_EQ(OfficerGetMissionKind(0), 29u);
    GameStateSetStoryValue(11, 1);  // the walls' scene of the siege's first day
    HoldingSetInBattle(kEnemySeat, 1);
    DayBegins();
    EXPECT_FALSE(PersonIsDead(kLord)) << "no sortie while the siege lasts";
    HoldingSetInBattle(kEnemySeat, 0);  // the vanguard withdrew
    ArmyDisband(0);
    DayBegins();
    EXPECT_TRUE(PersonIsDead(kLord));
    EXPECT_EQ(GameStateGetStoryValue(10), 3u);
    EXPECT_EQ(OfficerGetMissionKind(0), 255u) << "the order to take the castle settled";
    EXPECT_EQ(OfficerGetSuperior(0), kHead);
    EXPECT_EQ(PersonGetRank(0), 5u);
    EXPECT_EQ(OfficerGetMerit(0), merit) << "no merit for a castle not taken";
    EXPECT_EQ(HoldingGetOwnerClan(kEnemySeat), kEnemyClan);
    Date(3, 2, 0);
    DayBegins();
    ExpectChapter(3, 0);
}

// A player who never lays the siege hears of no sortie: 胜村 lives and the
// chapter waits, past the date a siege would have ended in.
TEST_F(HistoricalCareerTest, NoSortieIsToldOfASiegeThatNeverBegan) {
    ToTheVanguard();
    ArmyDisband(0);  // the vanguard broke up on the march
    for (const uint32_t month : {5u, 9u, 11u}) {
        Date(3, month, 0);
        DayBegins();
    }
    EXPECT_FALSE(PersonIsDead(kLord));
    EXPECT_EQ(GameStateGetStoryValue(10), 2u);
    EXPECT_EQ(GameStateGetChapter(), 2u);
}

// The turn into the fourth chapter calls the lord of 花原 to 银川: a castle
// lord who has lost the castle by the river is not called.
TEST_F(HistoricalCareerTest, TheFourthChapterCallsOnlyTheLordOfTheCastleByTheRiver) {
    const datakit::StorySlot& slot = datakit::HistoricalStorySlots()[3];
    ASSERT_EQ(slot.chapter, 3u);
    for (const bool lord : {false, true}) {
        SCOPED_TRACE(lord ? "lord of the castle" : "its lord another");
        InstallSaveImage(datakit::StorySaveImage(0, slot));
        ASSERT_EQ(LoadEventFileHeader(), 1u);
        // The chapter's year over: its opening, 景定's service and the lord's first year told.
        GameStateSetStoryValue(12, 1);
        GameStateSetStoryValue(13, 3);
        HoldingSetLord(kHome, lord ? 0 : kHead);
        Date(4, 0, 0);
        DayBegins();
        ExpectChapter(lord ? 4 : 3, 0);
    }
}

// ---- the story saves ----------------------------------------------------------

struct SlotCase {
    uint32_t rank, openingValue;  // the opening sets its value to 1
};
const SlotCase kSlotCases[] = {{1, 1}, {2, 5}, {3, 9}, {5, 12}, {6, 14}, {7, 16}, {7, 16}, {7, 16}, {7, 16}, {8, 19}};

// Each slot is a sound save at its chapter's start: the chapter and the
// career as the story made them, and the chapter's opening the next scene
// the story shows.
TEST_F(HistoricalCareerTest, EachStorySaveOpensItsChapter) {
    const std::span<const datakit::StorySlot> slots = datakit::HistoricalStorySlots();
    ASSERT_EQ(slots.size(), std::size(kSlotCases));
    for (size_t n = 0; n < slots.size(); ++n) {
        SCOPED_TRACE(testing::Message() << "slot " << n);
        const std::vector<uint8_t> image = datakit::StorySaveImage(0, slots[n]);
        ASSERT_EQ(image.size(), SAVE_FILE_SIZE);
        EXPECT_EQ(CheckSaveImage(image.data(), uint32_t(image.size())), SaveStatus::kOk);
        InstallSaveImage(image);
        ASSERT_EQ(LoadEventFileHeader(), 1u);
        ExpectChapter(slots[n].chapter, slots[n].sub);
        EXPECT_EQ(GameStateGetMode(), 0u);
        EXPECT_EQ(PersonGetRank(0), kSlotCases[n].rank);
        EXPECT_EQ(GameStateGetStoryValue(kSlotCases[n].openingValue), 0u);
        const uint32_t result = n == 0 ? (GameStateSetCurrentTown(kHome), At(SCENE_TOWN)) : DayBegins();
        EXPECT_EQ(result & EVENT_RESULT_MESSAGE, uint32_t{EVENT_RESULT_MESSAGE});
        EXPECT_EQ(GameStateGetStoryValue(kSlotCases[n].openingValue), 1u);
        ExpectChapter(slots[n].chapter, slots[n].sub);
    }
}

}  // namespace
}  // namespace event_test
