/*
 * Turns character levels, ranks, affinities and draws into the outcomes, amounts and message ids
 * of a visit. No state is kept between calls, so a result follows from the arguments and, in a few
 * functions, a Random call. The arithmetic is unsigned: differences that could drop below zero are
 * floored or guarded, and levels used as table indexes are masked, clamped or range-checked. For
 * lore, a mission kind is first mapped to a topic number, and separate functions expand topics and
 * general tips into message pairs.
 */
#include "town/residence_rules.h"

#include "engine/random.h"
#include "world/mission_kinds.h"

namespace {

// Unsigned subtraction that stops at 0; a plain a - b with b larger would wrap to a huge value and
// upset the comparisons and losses built on it.
uint32_t Floored(uint32_t a, uint32_t b) { return a > b ? a - b : 0; }

}  // namespace

// The 15 is granted even for worth 0. Worth 4 at righteousness 2 gives 4 * 7 + 15 = 43. The mask
// keeps the index inside the four entries.
uint32_t MedicineIntimacyGain(uint32_t worth, uint32_t righteousness) {
    static constexpr uint32_t kMultiplier[4] = {3, 5, 7, 1};
    return worth * kMultiplier[righteousness & 3] + 15;
}

// The multipliers fall as righteousness rises, down to no change at all at 3.
uint32_t MedicineLoyaltyChange(uint32_t worth, uint32_t righteousness) {
    static constexpr uint32_t kMultiplier[4] = {5, 3, 1, 0};
    return worth * kMultiplier[righteousness & 3];
}

// Both sides are weighted sums and a tie fails. Draw 20, eloquence 2 and etiquette 1 make 45;
// righteousness 1, affinity 1 and loyalty 20 make 10 + 10 + 20 = 40, so the host is won. Affinity
// above 3 lowers the bar no further.
bool SamuraiWinOverSucceeds(uint32_t draw, uint32_t eloquence, uint32_t etiquette, uint32_t righteousness,
                            uint32_t affinity, uint32_t loyalty, bool storyProtected) {
    if (righteousness >= 3 || storyProtected) return false;
    return draw + 10 * eloquence + 5 * etiquette > 10 * righteousness + 5 * Floored(3, affinity) + loyalty;
}

// The bar runs from 70 at affinity 0 down to 30 at affinity 4 and above; a tie fails.
bool CommonerWinOverSucceeds(uint32_t draw, uint32_t eloquence, uint32_t etiquette, uint32_t affinity) {
    return 10 * Floored(4, affinity) + 30 < draw + 5 * eloquence + 2 * etiquette;
}

// Low affinities make the visit likelier: 2 and 3 give 4 * 4 = 16, so draws 0-16 pass. A draw of 0
// passes even when the sum is 9 or more.
bool DropInHappens(uint32_t draw, uint32_t hostAffinity, uint32_t leaderAffinity) {
    return 4 * Floored(9, hostAffinity + leaderAffinity) >= draw;
}

DropInWords DropInRebuke(uint32_t hostAffinity, uint32_t leaderAffinity, uint32_t leaderIntimacy,
                         uint32_t leaderTemper) {
    if (leaderAffinity == 0) return {250, Floored(5, hostAffinity) * 3 + Random(5)};
    // The bases 251, 254 and 257 lie three apart, leaving room for leaderTemper 0-2 to pick the
    // message within a band. Low intimacy also costs more: affinities 2 and 3 at intimacy 20 lose
    // 4 * 3 = 12, plus the draw.
    uint32_t base = 254, factor = 2;
    if (leaderIntimacy < 30) {
        base = 251;
        factor = 3;
    } else if (leaderIntimacy >= 70) {
        base = 257;
        factor = 1;
    }
    return {base + leaderTemper, Floored(9, hostAffinity + leaderAffinity) * factor + Random(2)};
}

uint32_t SubtractAtLeastOne(uint32_t intimacy, uint32_t loss) {
    const uint32_t left = Floored(intimacy, loss);
    return left == 0 ? 1 : left;
}

// Skipping the leaning shifts the later categories up by one: leaning 1 turns draws 0, 1, 2 into
// 0, 2, 3.
uint32_t PolicyHintCategory(uint32_t leaning, uint32_t draw) {
    const uint32_t c = draw % 3;
    return c < leaning ? c : c + 1;
}

// Indexed by mission kind, so the bound 37 must match the table's length. The 255 entries equal
// kLoreDrawTopic, the same answer that kinds past the end get.
uint32_t LoreTopicOfMissionKind(uint32_t kind) {
    static constexpr uint8_t kTopic[37] = {
        255, 1,  2,  12,  17, 11, 3,  4,  5,  7,  8,  9,  20, 21,  22, 23,  255, 24, 25,
        26,  18, 15, 255, 0,  16, 13, 10, 27, 19, 28, 29, 31, 255, 14, 255, 255, 30,
    };
    return kind < 37 ? kTopic[kind] : kLoreDrawTopic;
}

// Ranks from 8 up get a general tip whatever the mission. For the open kinds the parity of host
// plus day decides between a tip and a topic, so one host stays on the same side all day.
uint32_t WarriorLoreChoice(uint32_t playerRank, uint32_t missionKind, uint32_t host, uint32_t day) {
    if (playerRank >= 8) return kLoreGeneralTip;
    const uint32_t k = missionKind;
    const bool open =
        k == MISSION_BUILD_SUNOMATA || k == MISSION_GUARD_DUTY || k == MISSION_COURT_GIFT || k >= ORDER_TAKE_HOLDING;
    if (!open) {
        const uint32_t topic = LoreTopicOfMissionKind(k);
        return topic != kLoreDrawTopic ? topic : Random(32);
    }
    if ((host + day) % 2 == 0) return kLoreGeneralTip;
    if (MissionKindHas(k, MT_WAR_ORDER)) return LoreTopicOfMissionKind(k);
    // From rank 6 the draw is confined to topics 28-31.
    return playerRank >= 6 ? Random(4) + 28 : Random(32);
}

// Fills out from index 0 and returns how many pairs were written; entries past that count stay
// untouched, and an unknown topic writes none. Some topics share a pair: 8 and 9 both end on
// 1339/1341.
uint32_t LoreTopicPairs(uint32_t n, LorePair out[3]) {
    auto set = [out](uint32_t i, uint32_t p, uint32_t q) { out[i] = {p, q}; };
    if (n <= 6) {
        set(0, 1320 + 2 * n, 1321 + 2 * n);
        return 1;
    }
    switch (n) {
    case 7:
        set(0, 1334, 1336), set(1, 1335, 1337);
        return 2;
    case 8:
        set(0, 1338, 1340), set(1, 1339, 1341);
        return 2;
    case 9:
        set(0, 1342, 1343), set(1, 1339, 1341);
        return 2;
    case 10:
    case 11:
    case 12:
    case 13:
    case 20:
    case 21:
        set(0, 4 * n + 1304, 4 * n + 1306), set(1, 4 * n + 1305, 4 * n + 1307);
        return 2;
    case 14:
        set(0, 1360, 1361);
        return 1;
    case 15:
        set(0, 1362, 1364), set(1, 1363, 1365);
        return 2;
    case 16:
    case 17: {
        // Three lines per pair member, six ids per topic: topic 16 starts at 1366 and topic 17 at
        // 1372.
        const uint32_t b = 6 * n + 1270;
        set(0, b, b + 3), set(1, b + 1, b + 4), set(2, b + 2, b + 5);
        return 3;
    }
    case 18:
        set(0, 1378, 1380), set(1, 1379, 1381);
        return 2;
    case 19:
        set(0, 1382, 1383);
        return 1;
    // Only 1392 and 1393 are its own; the second pair is that of topic 20. Using two ids instead
    // of four is why the next cases have an offset two lower than topics 20 and 21.
    case 22:
        set(0, 1392, 1393), set(1, 1385, 1387);
        return 2;
    case 23:
    case 24:
    case 25:
    case 26:
        set(0, 4 * n + 1302, 4 * n + 1304), set(1, 4 * n + 1303, 4 * n + 1305);
        return 2;
    case 27:
        set(0, 1410, 1413), set(1, 1411, 1414), set(2, 1412, 1415);
        return 3;
    case 28:
        set(0, 1416, 1418), set(1, 1417, 1419);
        return 2;
    case 29:
    case 30:
    case 31:
        set(0, 2 * n + 1362, 2 * n + 1363), set(1, 1417, 1419);
        return 2;
    default:
        return 0;
    }
}

// Same contract as LoreTopicPairs. Tips 0-7 take four ids each, so tip 2 gives 1458/1460 and
// 1459/1461.
uint32_t GeneralTipPairs(uint32_t a, LorePair out[2]) {
    auto set = [out](uint32_t i, uint32_t p, uint32_t q) { out[i] = {p, q}; };
    if (a <= 7) {
        set(0, 1450 + 4 * a, 1452 + 4 * a), set(1, 1451 + 4 * a, 1453 + 4 * a);
        return 2;
    }
    switch (a) {
    case 8:
        set(0, 1482, 1484);
        return 1;
    case 9:
        set(0, 1486, 1488), set(1, 1487, 1489);
        return 2;
    case 10:
        set(0, 1490, 1492), set(1, 1491, 1493);
        return 2;
    // The second pair takes the ids 1483 and 1485 that lie between and after those of tip 8.
    case 11:
        set(0, 1494, 1495), set(1, 1483, 1485);
        return 2;
    case 12:
        set(0, 1496, 1498), set(1, 1497, 1499);
        return 2;
    case 13:
        set(0, 1500, 1501);
        return 1;
    default:
        return 0;
    }
}

const uint32_t ResidenceLessonSkills[kResidenceLessonSkillCount] = {1, 3, 10, 11};

// Intimacy bands split at 30 and 70, and each band lowers the fee: level 2 at intimacy 50 costs 50
// - 10 = 40. Levels above 2 give 0, which LessonDayLimit reads as free.
uint32_t ResidenceLessonFee(uint32_t level, uint32_t intimacy) {
    const uint32_t band = intimacy < 30 ? 0 : intimacy < 70 ? 1 : 2;
    switch (level) {
    case 0:
        return 1;
    case 1:
        return 5 - band;
    case 2:
        return 50 - 10 * band;
    default:
        return 0;
    }
}

uint32_t GuidanceDays(uint32_t hostLevel) {
    static constexpr uint32_t kDays[3] = {10, 20, 40};
    return kDays[hostLevel < 3 ? hostLevel : 2];
}

uint32_t LessonIntimacyGain(uint32_t newLevel) {
    static constexpr uint32_t kGain[4] = {0, 10, 15, 20};
    return kGain[newLevel < 4 ? newLevel : 3];
}

uint32_t LessonDayLimit(uint32_t money, uint32_t fee) {
    constexpr uint32_t kMostDays = 250;
    // Must come before the division, which a fee of 0 would break.
    if (fee == 0) return kMostDays;
    const uint32_t days = money / fee;
    return days < kMostDays ? days : kMostDays;
}

// Ranks 3, 4, 5 give 1, 2, 3; the range test also keeps ranks below 2 from wrapping.
uint32_t GiftMinimumWorth(uint32_t hostRank) { return hostRank >= 3 && hostRank <= 5 ? hostRank - 2 : 0; }

uint32_t TeaUtensilMinimumWorth(uint32_t hostRank) { return hostRank >= 3 && hostRank <= 5 ? hostRank - 1 : 0; }

// Cumulative limits: of 100 draws, 40, 25, 10, 20 and 5 fall to the branches in turn. If the
// second character is not free, his 5 go to 231, making 30.
uint32_t FamilyMemberForDraw(uint32_t draw, bool secondCharacterFree) {
    if (draw < 40) return 232;
    if (draw < 65) return 231;
    if (draw < 75) return 233;
    if (draw < 95) return 234;
    return secondCharacterFree ? 1 : 231;
}

// Three tenths, rounded down: 100 gives 30, and from 134 up the cap of 40 holds.
uint32_t FamilyMoneyRequest(uint32_t kan) {
    const uint32_t c = kan * 3 / 10;
    return c < 40 ? c : 40;
}

// The draw is added to the base, giving 1-2, 2-3, 4-6 and 7-9 for eloquence 0 to 3; higher values
// count as 3.
uint32_t RumourSupportLoss(uint32_t eloquence) {
    static constexpr uint32_t kBase[4] = {1, 2, 4, 7};
    static constexpr uint32_t kRange[4] = {2, 2, 3, 3};
    const uint32_t e = eloquence < 4 ? eloquence : 3;
    return kBase[e] + Random(kRange[e]);
}

uint32_t RumourPopulationMoved(uint32_t storedPopulation, uint32_t eloquence) {
    // Persons (1000 to the unit) x (e + 1) / 100000, back in units.
    return storedPopulation * (eloquence + 1) / 100;
}

// The first match wins, so the order of the tests is a ranking: greed 0 hides every later trait.
const char* RumourCharacterWord(uint32_t greed, uint32_t boldness, uint32_t righteousness, uint32_t idealism,
                                uint32_t temper) {
    if (greed == 0) return "贪心的人";
    if (boldness == 0) return "胆小鬼";
    if (righteousness == 0) return "容易叛变的性格（墙头草）";
    if (idealism == 0) return "无情的人";
    if (idealism == 2) return "经常妄想的人";
    if (temper == 2) return "性格脆弱的人";
    return "我行我素的人";
}
