// Every number the game reads has a text of its own in the data set's
// MESSAGE.DAT: the common section's numbers and every number each place's
// callers read, in every section that place selects in either scenario,
// chapter and sub-chapter, are neither missing, empty nor the filler, and
// name no slot (in their own text or a text they continue with) that their
// callers leave unfilled. The messages of the stories' events are their
// story's own (the event tests walk them).
#include <algorithm>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/helpers.h"
#include "info/person_detail.h"
#include "info/rumours.h"
#include "lord/audience_rules.h"
#include "shell/message_file.h"
#include "shell/message_window.h"
#include "tests/shell/shell_fixture.h"
#include "tools/datakit/event_assembler.h"
#include "tools/datakit/message_content.h"
#include "tools/datakit/message_file.h"
#include "tools/datakit/message_places.h"
#include "town/facility_helpers.h"
#include "town/mission_church.h"
#include "town/residence_gifts.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/item.h"
#include "world/person.h"

namespace {

constexpr const char* kFiller = "（……）";
constexpr uint32_t kBiographyMessageSection = 25;
constexpr uint32_t kBothModes = 2;
constexpr uint32_t kLastEventPlace = SCENE_BATTLE;  // events run at the places up to the battle

// What a caller fills before it says a common message: text slots and
// number slots by bit, and whether person slot 0 (the speaker of a report)
// is set.
struct Said {
    uint32_t number;
    uint8_t texts;
    uint8_t numbers;
    bool speaker;
};

constexpr uint8_t T0 = 1, T1 = 2, T2 = 4, T3 = 8;
constexpr uint8_t N0 = 1, N1 = 2, N2 = 4, N3 = 8;
constexpr uint8_t P0 = 1, P1 = 2, P2 = 4, P3 = 8;

// The slots a caller fills, by bit: text slots, number slots, person slots.
struct Fills {
    uint8_t texts;
    uint8_t numbers;
    uint8_t persons;
};

// The numbers are literals and local constants scattered over the callers
// (simulation/, lord/, town/, shell/), listed here with what each fills:
// the day's reminders and news, deaths and comings of age, the court,
// agents, armies and expeditions, the endings, the stays and sieges, the
// new game's dialogs.
constexpr Said kSaid[] = {
    // Duty and mission reminders: the player's full name in slot 0.
    {0, T0, 0, true},
    {1, T0, 0, true},
    {2, T0, 0, true},
    {3, T0, 0, true},
    {4, T0, 0, true},
    {54, T0, 0, true},
    {5, T0, 0, true},
    {6, T0, 0, true},
    {7, T0, 0, true},
    {8, T0, 0, true},
    // The day: an army marching on the player's holding, illness, the last years.
    {9, T0 | T1, 0, true},
    {10, 0, 0, true},
    {11, 0, 0, true},
    {70, 0, 0, true},
    // Deaths, heirs, a clan's end, coming of age, mourning.
    {12, T0, 0, true},
    {13, T0 | T1, 0, true},
    {14, T0, 0, true},
    {16, T0, 0, true},
    {17, T0, 0, true},
    {18, T0 | T1, 0, true},
    {71, 0, 0, true},
    {73, T0, 0, true},
    // The endings.
    {19, 0, 0, true},
    {20, 0, 0, true},
    {76, 0, 0, true},
    {79, 0, 0, true},
    {80, 0, 0, true},
    {26, 0, 0, true},
    {81, 0, 0, true},
    {44, 0, 0, true},
    {45, 0, 1, true},
    {46, 0, 0, true},
    {47, 0, 0, true},
    {48, 0, 0, true},
    // A siege breaking off a stay or a work period.
    {30, T0 | T1, 0, false},
    {31, T0 | T1, 0, false},
    {32, T0 | T1, 0, false},
    {33, T0 | T1, 0, false},
    {36, 0, 0, false},
    {37, 0, 0, false},
    {38, 0, 0, false},
    {39, 0, 0, false},
    // The court, agents, armies and clans.
    {40, T0 | T1 | T2 | T3, 0, true},
    {61, T0 | T1 | T2 | T3, 0, true},
    {62, T0 | T1 | T2 | T3, 0, true},
    {41, T0, 0, true},
    {42, T0, 0, true},
    {43, 0, 0, true},
    {49, T0 | T1 | T2, 0, true},
    {50, T0 | T1 | T2, 0, true},
    {55, T0 | T1 | T2, 0, true},
    {83, T0 | T1 | T2 | T3, 0, true},
    {51, T0, 0, true},
    {52, T0, 0, true},
    {53, 0, 0, true},
    {82, 0, 1, true},
    {84, T0 | T3, 0, true},
    {85, T0 | T3, 0, true},
    {86, T3, 0, true},
    {87, T3, 0, true},
    {88, T3, 0, true},
    {89, T0 | T1 | T2, 0, true},
    // The lord's orders and the expedition's report.
    {56, T0 | T1, 0, true},
    {57, T0 | T1, 0, true},
    {58, T0 | T1, 1, true},
    {59, T0 | T1, 0, true},
    {60, T0 | T1, 0, true},
    // The new game.
    {63, 0, 0, false},
    {64, 0, 0, false},
    {65, 0, 0, false},
    {66, 0, 0, false},
    {67, 0, 0, false},
    {68, 0, 0, false},
    {69, 0, 0, false},
    {74, 0, 0, false},
    {75, 0, 0, false},
};

// What each place's callers read of the section the place selects: message
// calls with their numbers, through the helpers that say a line for them
// (ShowMessage, AskMessage, a speaker's line, a lesson's or a facility's
// frame), the tables of numbers they index and the offsets they add (by rank
// tier, politeness, temper, a band or a die), as ranges. The numbers the
// code's own functions compute are added by ComputedPlaceReads. The menu and
// information screens read section 24 whatever the place.
struct PlaceReads {
    uint32_t kind;
    Fills fills;  // every slot the place's callers ever fill
    const char* numbers;
};

constexpr PlaceReads kPlaceReads[] = {
    // army_dialog, council_debate, council_missions, council_promotions, council_scene, council_war,
    // lord_orders, retainer_missions, target_pickers, work_assign_window
    {SCENE_COUNCIL,
     {T0 | T1 | T2, N0, P0 | P1 | P2},
     "0-7 10-12 19 22-47 49-61 64-115 118-124 126-127 134 137-142 144-147 149-153 162-165 167 173-174 190-191 195 "
     "198-199 201-221 223-228"},
    // rice_shop
    {SCENE_RICE_SHOP, {0, N0 | N1 | N2, 0}, "0-1 4-5 7-9 20-23 27-32 39 42 44-48 50-56 58"},
    // horse_market
    {SCENE_HORSE_MARKET, {T0, N0 | N1, 0}, "0-2 5-7 13-20 23-24 26-31 33-37 39-44 46 49 54-55 57-59 61-64"},
    // dice_game, tavern
    {SCENE_TAVERN, {T0 | T1 | T2, N0, P0}, "0-1 3-4 6-45 47-82 87 109-113 116-141 143-187 189-192 216 231"},
    // inn, inn_rooms
    {SCENE_INN, {T0 | T1 | T2, N0, P0}, "0-14 16-17 19-24 26-29 31-37 50 54 56 70-71 73 75 77 79-83"},
    // commoner_house, samurai_residence (its speaker's line)
    {SCENE_COMMONER_HOUSE, {T0 | T1, N0, P0}, "0-1 3-11 13-15 24-38 40-62 65-68 70-74 76-77 79 81 83 86-106"},
    // residence_gifts, residence_lessons, samurai_residence
    {SCENE_SAMURAI_RESIDENCE,
     {T0 | T1 | T2 | T3, N0, P0 | P1},
     "0-15 17-40 43 46-55 57-63 65 67-68 77 80 82-102 104 110-123 125-126 128 132-165 167 169-172 174-178 180 182 184 "
     "186 189 194 204-207 212 215-216 218-219 221-249 255 260-265 267-270 272-273 276-277 281 286-287 289-293 296-298 "
     "1306-1308 1310-1319 1352-1353 1426-1429 1434 1440-1442"},
    // merchant
    {SCENE_MERCHANT,
     {T0 | T1, N0 | N1, P0},
     "0 2-15 19-29 61-94 99-138 142-150 155-174 178-201 206-217 219-221 225-274 283-286 297 302-306 308-310 319-324 "
     "329-333"},
    // physician
    {SCENE_PHYSICIAN, {T0, 0, P0}, "0-25 27-40 42-88 98-101"},
    // tea_house
    {SCENE_TEA_HOUSE, {T0 | T1, N0, 0}, "0-22 24-28 34-40 42 47-48 50-52 57-77 79-88 91-94 99-112"},
    // temple
    {SCENE_TEMPLE, {T0, N0, 0}, "0 4 8-25 34-72 75-104 110-122 127-159"},
    // martial_hall, work_technique
    {SCENE_MARTIAL_HALL,
     {T0 | T1, 0, P0},
     "0 2-15 19 22-40 51 55-62 71 74 78-79 82 86-87 90 94-95 98 102 105 109 112 116 119 123 126 130 133 137 139 "
     "142-143 147-152 155 159 180 187 194 197 201 210 218 223-224 227 235-237"},
    // smithy, work_technique
    {SCENE_SMITHY,
     {T0 | T1 | T2, N0 | N1, P0},
     "0 2-15 17-25 39-50 59-63 66 70-74 76-86 88-89 92 95 99-100 102-103 106 109 120-121 123 127-133 136-137 141-147 "
     "149 154 182 189 195 197 202 210-211 213-214 217 228 232 237 240-245"},
    // hideout
    {SCENE_HIDEOUT, {T0 | T1, N0, 0}, "0 2-50 57 60-65 67 73-79 123-140 144-153 157-167"},
    // mission_church
    {SCENE_MISSION_CHURCH, {T0 | T1 | T2 | T3, N0, P0}, "0-1 3-7 15-29 37-43 48-49 54-65 67-68 70-81 84-85 89-90"},
    // trading_house
    {SCENE_TRADING_HOUSE, {T0, 0, P0}, "0 2 4-19 22-35 42-82 86-107"},
    // court
    {SCENE_NOBLE_RESIDENCE, {T0 | T1 | T2, N0, 0}, "0-33 46 64-65 67-92 95-97 101-105 108-111 115-116"},
    {SCENE_PALACE, {T0 | T1 | T2, N0, 0}, "0-17"},
    // own_residence
    {SCENE_OWN_RESIDENCE,
     {T0 | T1, N0, P0 | P1},
     "1-4 6 18 22 24 27 29 33-48 53-59 69-71 73-82 84 86 88-90 92-99 101 103-110 112-116 123 125-127 144 162-171 "
     "173-174 176-177 180-183 185-190 192-205 207-209 215"},
    // audience_diplomacy, audience_gifts, audience_home, audience_requests, audience_talk, castle_scene,
    // holding_choice, mission_report, mission_rules, personnel_commands, retainer_reports,
    // standing_orders, transport_commands
    {SCENE_CASTLE,
     {T0 | T1 | T2 | T3, N0 | N1, P0 | P1 | P2 | P3},
     "0 3 5-42 44-52 59-61 63-69 71-72 74-75 81-88 91 93-97 99 101-104 106-115 117-125 127 129-137 140 142 144-148 "
     "151-158 161-173 175-176 178-179 181-183 185 187 194 196-199 201 203 205 207 210-212 214-215 217 234-244 246-256 "
     "258 260-261 264-267 269 271 274-275 277 279-280 284-288 290-296 298 1000-1012 1014-1023 1026 1028 1030-1053 "
     "1055-1069 1076 1078-1088 1090 1105-1124 1129-1131 1133-1135 1139 1141 1194-1195 1198-1201 1204 1206 1211 "
     "1214-1217 1225 1229 1235 1243-1244 1249 1258 1263 1283-1286 1291 1296 1298-1300 1305 1310 1315 1317 1330 1338 "
     "1341 1361 1363-1368 1370 1376 1381-1382 1386 1389 1391 1409 1416 1421-1422 1425-1428 1431-1432 1434 1439 1451 "
     "1454-1455 1463 1465-1467 1470 1480"},
    // castle_gate, colleagues, town_hub, work_assign_window, work_period
    {SCENE_TOWN,
     {T0 | T1, N0 | N1 | N2 | N3, P0},
     "0-5 7-10 12-14 16-18 23-27 30-31 34-43 45-47 49-91 93-99 106-139 141-156 158-160 162-163 166 169-170"},
    // map_machine, map_peddler, map_screen
    {SCENE_MAP, {T0 | T1, N0 | N1, P0}, "0-10 12-23 25 27 30-33 40 45 47-53 57 59 68-75 78-79 82 88-90 100-107"},
    // battle_end_checks, battle_prepare, battle_settlement, battle_system_menu, field_daytime,
    // field_morning, field_night, siege_actions, siege_ai, siege_command_handlers, siege_day,
    // siege_keep_attacks, sortie_choice_window, unit_actions, unit_formation
    {SCENE_BATTLE,
     {T0 | T1 | T2, N0, P0},
     "0 3-5 7 9 11 19 30 50-55 213 221-222 240 500-503 506-509 512-515 528 546 554-555 559-560 566 568 571 573 578 580 "
     "600-605 611-613 617-622 625-631 634-638 641-645 648-652 657-658 660-661 663-664 666-692 698-708 723-725 732 "
     "737-739 744-750 754-756 762-767 769-773 789-794 800-801 803-804 824-825 828 835 840-851 1031-1032 1035 1040-1041 "
     "1045 1083-1085 1087-1088 1111-1118 1122 1126 1130-1131 1140 1149-1155 1164-1165 1169-1176 1200 1205 1211 "
     "1215-1217 1219-1223 1226-1231 1240 1243 1249 1254 1261 1265 1271 1276-1280 1282-1293 1311-1313 1315-1324 "
     "1357-1359 1390-1392 1411-1416 1421-1427 1429-1435 1488 1580-1581 1589 1601-1610"},
    // castle_detail, command_menus, faction_chart, item_detail, mission_progress, person_detail, save_game
    {kMenuMessageSection, {T0, 0, 0}, "501-507 509-517"},
};

// The numbers of a list of ranges ("0-3 7 9-12").
std::vector<uint32_t> Numbers(const char* ranges) {
    std::vector<uint32_t> out;
    for (const char* p = ranges; *p != 0;) {
        char* end = nullptr;
        const uint32_t first = uint32_t(std::strtoul(p, &end, 10));
        uint32_t last = first;
        if (*end == '-') last = uint32_t(std::strtoul(end + 1, &end, 10));
        for (uint32_t n = first; n <= last; ++n) out.push_back(n);
        p = *end == ' ' ? end + 1 : end;
    }
    return out;
}

uint32_t Big32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint32_t Big16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }

// One section of a written file; empty when the directory points outside it.
struct Section {
    const uint8_t* bytes = nullptr;
    uint32_t size = 0;
};

Section SectionOf(const std::vector<uint8_t>& file, uint32_t n) {
    if (file.size() < kMessageDirectoryBytes) return {};
    const uint32_t offset = Big32(&file[8 * n]), size = Big32(&file[8 * n + 4]);
    if (offset > file.size() || size > file.size() - offset) return {};
    return {file.data() + offset, size};
}

// What a message reads, its continuations and the answers of its questions
// followed within its section: the slots it names and whether it, or a
// message it continues with, is missing, empty or the filler.
struct Reading {
    Fills named{};
    std::string fault;  // "missing", "empty", "filler" or empty
};

void Read(Section s, uint32_t id, Reading* r, std::set<uint32_t>* seen) {
    if (!seen->insert(id).second || seen->size() > kMaxMessageHops) return;
    uint8_t bytes[kMessageBytes] = {};
    if (s.bytes == nullptr || !CopyMessage(s.bytes, s.size, id, bytes)) {
        if (r->fault.empty()) r->fault = seen->size() == 1 ? "missing" : "missing " + std::to_string(id);
        return;
    }
    const std::string text(reinterpret_cast<const char*>(bytes));
    if (r->fault.empty() && (text.empty() || text == kFiller))
        r->fault = std::string(text.empty() ? "empty" : "filler") + (seen->size() == 1 ? "" : " " + std::to_string(id));
    std::vector<uint32_t> next;
    for (uint32_t i = 0; i < kMessageBytes && bytes[i] != 0;) {
        const uint8_t b = bytes[i];
        const uint32_t length = IsLeadByte(b) ? 0 : uint32_t(MessageMarkupLength(b));
        if (length == 0) {
            i += IsLeadByte(b) ? 2 : 1;
            continue;
        }
        if (i + length > kMessageBytes) break;
        const uint8_t* arg = bytes + i + 1;
        const uint32_t person = length >= 3 ? Big16(length == 4 ? arg + 1 : arg) : 0;
        const bool slotPerson = person >= kFirstSlotSpeaker && person < kFirstSlotSpeaker + kMessageSlotCount;
        if (b == 'p' && arg[0] < 8) r->named.texts |= uint8_t(1u << arg[0]);
        if (b == 'b' && arg[0] < 8) r->named.numbers |= uint8_t(1u << arg[0]);
        if ((b == 's' || b == 'a') && slotPerson) r->named.persons |= uint8_t(1u << (person - kFirstSlotSpeaker));
        if (b == 'j') next.push_back(Big16(arg));
        if (b == 'y') next.insert(next.end(), {Big16(arg + 1), Big16(arg + 3)});
        i += length;
    }
    for (uint32_t n : next) Read(s, n, r, seen);
}

Reading Read(Section s, uint32_t id) {
    Reading r;
    std::set<uint32_t> seen;
    Read(s, id, &r, &seen);
    return r;
}

// The faults of message `id` of `s` when its caller fills `fills`: missing,
// empty, the filler, or each slot it names that is left unfilled.
std::vector<std::string> Faults(Section s, uint32_t id, Fills fills) {
    const Reading r = Read(s, id);
    std::vector<std::string> out;
    if (!r.fault.empty()) out.push_back(r.fault);
    for (uint32_t i = 0; i < 8; ++i) {
        if ((r.named.texts & ~fills.texts) >> i & 1) out.push_back("unfilled {p:" + std::to_string(i) + "}");
        if ((r.named.numbers & ~fills.numbers) >> i & 1) out.push_back("unfilled {b:" + std::to_string(i) + "}");
        if ((r.named.persons & ~fills.persons) >> i & 1) out.push_back("unfilled {s:" + std::to_string(800 + i) + "}");
    }
    return out;
}

std::string Fault(const Said& s, const std::string& what) { return "common " + std::to_string(s.number) + ": " + what; }

// What the game would say wrong from `file`, one line a fault.
std::vector<std::string> CommonFaults(const std::vector<uint8_t>& file) {
    std::vector<std::string> faults;
    const Section common = SectionOf(file, kCommonMessageSection);
    if (common.bytes == nullptr) return {"no common section"};
    for (const Said& s : kSaid)
        for (const std::string& f : Faults(common, s.number, {s.texts, s.numbers, uint8_t(s.speaker ? P0 : 0)}))
            faults.push_back(Fault(s, f));
    return faults;
}

// The numbers each place reads with the slots its callers fill: the ranges
// of kPlaceReads and the numbers computed from the world's tables.
struct Reads {
    uint32_t kind;
    Fills fills;
    std::vector<uint32_t> numbers;
    uint32_t mode = kBothModes;  // the scenario that reads them
};

// The numbers the information screens compute from the world's tables: an
// item's description (section 24, twice its number), each rumour's subject
// and text (24), each person's biography (25) in either scenario.
std::vector<Reads> ComputedReads() {
    Reads items{kMenuMessageSection, {T0, 0, 0}, {}};
    for (uint32_t i = 0; i < ITEM_COUNT; ++i) items.numbers.push_back(2 * i);
    Reads rumours{kMenuMessageSection, {}, {}};
    for (uint32_t t = 0; t < uint32_t(kRumourTopicCount); ++t)
        for (uint32_t page = 0; page < RumourTopics[t].pages; ++page)
            for (uint32_t i = 0; i < RumourEntriesOnPage(t, page); ++i)
                rumours.numbers.insert(rumours.numbers.end(),
                                       {RumourMessage(t, page, i), RumourMessage(t, page, i) + 1});
    Reads biographies{kBiographyMessageSection, {}, {}};
    for (uint32_t mode : {0u, 1u}) {
        GameStateSetMode(mode);
        for (uint32_t p = 0; p < PERSON_COUNT; ++p) biographies.numbers.push_back(BiographyMessage(p));
    }
    return {items, rumours, biographies};
}

// The numbers the places' callers compute from bounded inputs through the
// code's own functions: the keeper's line when a facility's story ends the
// visit, the reactions to gifts, the church's advice.
std::vector<std::pair<uint32_t, uint32_t>> ComputedPlaceReads() {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (uint32_t scene = 0; scene < SCENE_COUNT; ++scene)
        if (IsFacilityScene(scene)) out.emplace_back(scene, FacilityKeeperOffLine(scene));
    for (uint32_t intimacy = 0; intimacy <= 100; ++intimacy)
        for (uint32_t gain = 0; gain <= 100; ++gain) {
            out.emplace_back(SCENE_SAMURAI_RESIDENCE, GiftReactionMessage(intimacy, gain));
            out.emplace_back(SCENE_CASTLE, GiftReactionLine(intimacy, gain));
        }
    for (GiftEffect effect : {GiftEffect::Liked, GiftEffect::Ordinary, GiftEffect::Disliked})
        for (uint32_t relation = 0; relation <= 8; ++relation)
            for (uint32_t worth = 0; worth <= 7; ++worth)
                out.emplace_back(SCENE_CASTLE, GiftEffectLine(effect, relation, worth));
    for (uint32_t town = 0; town <= INTEL_EXACT; ++town)
        for (uint32_t garrison = 0; garrison <= INTEL_EXACT; ++garrison)
            for (uint32_t stores = 0; stores <= INTEL_EXACT; ++stores)
                out.emplace_back(SCENE_MISSION_CHURCH, HoldingKnowledgeAdvice(town, garrison, stores));
    for (uint32_t count = 0; count <= 8; ++count)
        for (uint32_t sum = 0; sum <= 6 * count; ++sum)
            out.emplace_back(SCENE_MISSION_CHURCH, ClanKnowledgeAdvice(count, sum));
    return out;
}

// The messages a scenario's story says (its events' message arguments, by
// number or by name), read at every place where an event can run. Which
// slots an event fills is the story's own: only the texts are walked.
std::vector<Reads> StoryReads() {
    std::vector<Reads> out;
    for (uint32_t mode : {0u, 1u}) {
        std::vector<uint32_t> numbers;
        std::istringstream lines(datakit::EventStoryText(mode));
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line.substr(0, line.find('#')));
            std::string opcode;
            words >> opcode;
            const char* kinds = nullptr;
            for (const datakit::EventOpcode& c : datakit::kEventCommands)
                if (opcode == c.name && c.kinds != nullptr) kinds = c.kinds;
            if (kinds == nullptr) continue;
            for (const char* k = kinds; *k != 0; ++k) {
                std::string arg;
                if (!(words >> arg)) break;
                if (*k != 'm') continue;
                if (arg.starts_with("w:")) arg = arg.substr(2);
                const datakit::Named* named = datakit::EventStoryNames(mode).Find(arg);
                if (named != nullptr && named->kind == datakit::NameKind::kMessage)
                    numbers.push_back(named->number);
                else if (!arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos)
                    numbers.push_back(uint32_t(std::stoul(arg)));
            }
        }
        for (uint32_t kind = 0; kind <= kLastEventPlace; ++kind)
            out.push_back({kind, {0xFF, 0xFF, 0xFF}, numbers, mode});
    }
    return out;
}

std::vector<Reads> AllReads() {
    std::vector<Reads> out = ComputedReads();
    for (const Reads& r : StoryReads()) out.push_back(r);
    const std::vector<std::pair<uint32_t, uint32_t>> computed = ComputedPlaceReads();
    for (const PlaceReads& r : kPlaceReads) {
        out.push_back({r.kind, r.fills, Numbers(r.numbers)});
        for (const auto& [kind, n] : computed)
            if (kind == r.kind) out.back().numbers.push_back(n);
    }
    return out;
}

// What the game would read wrong at the places from `file`, one line a
// fault: a number read missing, empty or the filler, or naming a slot its
// place never fills, in a section its place selects.
std::vector<std::string> PlaceFaults(const std::vector<uint8_t>& file, const std::vector<Reads>& reads) {
    std::set<std::string> faults;
    std::set<std::pair<uint32_t, const Reads*>> walked;  // a section is walked once for each list
    for (uint32_t mode : {0u, 1u})
        for (uint32_t chapter = 0; chapter <= 6; ++chapter)
            for (uint32_t sub = 0; sub <= 3; ++sub)
                for (const Reads& r : reads) {
                    if (r.mode != kBothModes && r.mode != mode) continue;
                    GameStateSetMode(mode);
                    GameStateSetChapter(chapter);
                    GameStateSetSubChapter(sub);
                    const uint32_t s = MessageSectionFor(r.kind);
                    if (!walked.emplace(s, &r).second) continue;
                    const Section section = SectionOf(file, s);
                    const std::string where =
                        "section " + std::to_string(s) + " (kind " + std::to_string(r.kind) + ") ";
                    if (section.bytes == nullptr) {
                        faults.insert(where + "missing");
                        continue;
                    }
                    for (uint32_t n : r.numbers)
                        for (const std::string& f : Faults(section, n, r.fills))
                            faults.insert(where + std::to_string(n) + ": " + f);
                }
    return std::vector<std::string>(faults.begin(), faults.end());
}

// The bytes of message `id` of `s` as written, without its ending zero (a
// slot's number inside markup may be a zero).
std::vector<uint8_t> MessageBytes(Section s, uint32_t id) {
    uint8_t bytes[kMessageBytes] = {};
    if (!CopyMessage(s.bytes, s.size, id, bytes)) return {};
    uint32_t i = 0;
    while (i < kMessageBytes && bytes[i] != 0)
        i += IsLeadByte(bytes[i]) ? 2 : std::max(1u, uint32_t(MessageMarkupLength(bytes[i])));
    return std::vector<uint8_t>(bytes, bytes + std::min(i, kMessageBytes));
}

// `file` with messages of section `n` replaced by texts in the content
// files' notation, the section cut to its first `keep` messages.
struct Edit {
    uint32_t section;
    uint32_t number;
    const char* text;
};

std::vector<uint8_t> Edited(const std::vector<uint8_t>& file, const std::vector<Edit>& edits,
                            uint32_t cutSection = kMessageSectionCount, uint32_t keep = 0) {
    std::vector<std::vector<uint8_t>> sections;
    for (uint32_t n = 0; n < kMessageSectionCount; ++n) {
        const Section s = SectionOf(file, n);
        uint32_t count = s.size >= 2 ? Big16(s.bytes) : 0;
        if (n == cutSection) count = std::min(count, keep);
        std::vector<std::vector<uint8_t>> messages;
        for (uint32_t id = 0; id < count; ++id) messages.push_back(MessageBytes(s, id));
        for (const Edit& e : edits) {
            if (e.section != n) continue;
            std::string error;
            std::vector<uint8_t> bytes;
            EXPECT_TRUE(datakit::EncodeMessage(e.text, &bytes, &error)) << error;
            if (messages.size() <= e.number) messages.resize(e.number + 1);
            messages[e.number] = bytes;
        }
        sections.push_back(datakit::BuildMessageSection(messages, {}));
    }
    return datakit::BuildMessageFileFromSections(sections);
}

TEST(CommonMessages, EveryNumberTheGameSaysHasItsOwnText) {
    EXPECT_EQ(CommonFaults(datakit::MessageFile()), std::vector<std::string>{});
}

TEST(CommonMessages, FillerEmptyAndUnfilledSlotsAreFound) {
    // 12 the filler, 14 empty, 45 naming a text slot and a person slot its
    // caller leaves, 19 continuing with a text naming a number slot.
    const std::vector<uint8_t> file = Edited(datakit::MessageFile(), {{kCommonMessageSection, 12, kFiller},
                                                                      {kCommonMessageSection, 14, ""},
                                                                      {kCommonMessageSection, 45, "{p:0}{b:0}{s:801}"},
                                                                      {kCommonMessageSection, 19, "{s:800}……{j:99}"},
                                                                      {kCommonMessageSection, 99, "{b:1}{g}"}});
    EXPECT_EQ(CommonFaults(file),
              (std::vector<std::string>{"common 12: filler", "common 14: empty", "common 19: unfilled {b:1}",
                                        "common 45: unfilled {p:0}", "common 45: unfilled {s:801}"}));
}

}  // namespace

// A report of the ninja stays until the player has read it: it ends with the
// report wait or the page wait.
TEST(CommonMessages, EveryReportOfTheNinjaWaitsToBeRead) {
    constexpr const char* kNinjaPlate = "{s:267}";
    std::vector<std::string> unread;
    for (const datakit::MessageFileContent& f : datakit::Messages().files)
        for (const datakit::MessageBlock& b : f.blocks) {
            if (std::find(b.sections.begin(), b.sections.end(), kCommonMessageSection) == b.sections.end() ||
                !b.text.starts_with(kNinjaPlate))
                continue;
            const std::string text = b.text.substr(0, b.text.find_last_not_of('\n') + 1);
            if (!text.ends_with("{v}") && !text.ends_with("{g}"))
                unread.push_back(f.file + ":" + std::to_string(b.line));
        }
    EXPECT_EQ(unread, std::vector<std::string>{});
}

using PlaceMessages = ShellTest;

TEST_F(PlaceMessages, EveryNumberAPlaceReadsHasItsOwnTextInEverySectionItSelects) {
    const std::vector<uint8_t> file = datakit::MessageFile();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(PlaceFaults(file, AllReads()), std::vector<std::string>{});
}

TEST_F(PlaceMessages, FillerEmptyMissingAndUnfilledSlotsAreFound) {
    // The free game's last castle with the greeting the filler, the martial
    // hall's second-level line of the most polite empty, a temple line naming
    // a text slot the temple never fills and another continuing with a line
    // naming a number and a person slot it never fills; an item's
    // description and a rumour the filler, a biography empty; the battle cut
    // after its first messages; the last chapter's castle with a line of the
    // historical story empty; the free game's town with a line its story
    // says by name the filler.
    const uint32_t named = datakit::EventStoryNames(1).Find("title_kasumidani")->number;
    const std::vector<uint8_t> file = Edited(datakit::MessageFile(),
                                             {{42, 16, kFiller},
                                              {SCENE_MARTIAL_HALL, 62, ""},
                                              {SCENE_TEMPLE, 8, "{s:261}{p:2}{g}"},
                                              {SCENE_TEMPLE, 9, "{s:261}……{j:26}"},
                                              {SCENE_TEMPLE, 26, "{s:803}{b:2}{g}"},
                                              {kMenuMessageSection, 14, kFiller},
                                              {kMenuMessageSection, 521, kFiller},
                                              {kBiographyMessageSection, 12, ""},
                                              {31, 3013, ""},
                                              {datakit::kFreeTownSection, named, kFiller}},
                                             SCENE_BATTLE, 12);
    const std::vector<std::string> faults = PlaceFaults(file, AllReads());
    const std::vector<std::string> expected = {"section 10 (kind 10) 8: unfilled {p:2}",
                                               "section 10 (kind 10) 9: unfilled {b:2}",
                                               "section 10 (kind 10) 9: unfilled {s:803}",
                                               "section 11 (kind 11) 62: empty",
                                               "section 24 (kind 24) 14: filler",
                                               "section 24 (kind 24) 521: filler",
                                               "section 25 (kind 25) 12: empty",
                                               "section 31 (kind 20) 3013: empty",
                                               "section 44 (kind 21) " + std::to_string(named) + ": filler",
                                               "section 42 (kind 20) 16: filler"};
    for (const std::string& f : expected) EXPECT_NE(std::find(faults.begin(), faults.end(), f), faults.end()) << f;
    EXPECT_NE(std::find(faults.begin(), faults.end(), "section 23 (kind 23) 19: missing"), faults.end());
    for (const std::string& f : faults)
        EXPECT_TRUE(std::find(expected.begin(), expected.end(), f) != expected.end() ||
                    f.starts_with("section 23 (kind 23) "))
            << f;
}
