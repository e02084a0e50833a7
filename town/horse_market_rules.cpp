/*
 * Works out the dealer's offers, the chance of a plea and the levels he teaches from the numbers
 * passed in; only PlayerWarSkillStanding reads the player's state.
 */
#include "town/horse_market_rules.h"

#include <algorithm>

#include "world/officer.h"

uint32_t HorseOffer(uint32_t price, uint32_t pleas) { return price * (100 - 10 * std::min(pleas, 3u)) / 100; }

uint32_t HorsePleaChance(uint32_t level, uint32_t pleas) {
    // Signed, so that many pleas go below zero and meet the floor instead of wrapping.
    const int32_t chance = 60 + 10 * int32_t(std::min(level, 3u)) - 10 * int32_t(pleas);
    return uint32_t(std::max(chance, 0));
}

// level is the one already held: at ability 7, holders of 0 and 1 are taught and 2 is refused.
bool HorseLessonRefused(uint32_t military, uint32_t level, const WarSkillStanding& war) {
    switch (military) {
    case 5:
        return level >= 1;
    case 6:
        return war.atLevel[1] ? level >= 1 : level >= 2;
    case 7:
        return level >= 2;
    case 8:
        return war.atLevel[2] && level == 2;
    case 9:
        return false;
    default:
        return military < 5 && (war.atLevel[0] || level >= 1);
    }
}

// level is the one just reached. From level 1 up the answers match HorseLessonRefused, so change
// both together.
bool HorseLessonLimitReached(uint32_t military, uint32_t level, const WarSkillStanding& war) {
    switch (military) {
    case 6:
        return war.atLevel[1] || level >= 2;
    case 7:
        return level >= 2;
    case 8:
        return war.atLevel[2] && level == 2;
    case 9:
        return false;
    default:
        return military <= 5;
    }
}

WarSkillStanding PlayerWarSkillStanding() {
    WarSkillStanding war{};
    for (uint32_t n = 1; n <= 3; ++n) war.atLevel[n - 1] = OfficerHasWarSkillsAtLevel(n, 0) != 0;
    return war;
}
