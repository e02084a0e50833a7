// The horse dealer's rules: the chance a plea succeeds, the offers it
// reaches, and who he will teach horsemanship.
#pragma once

#include <cstdint>

// The dealer's offer after i successful pleas: P less a tenth a plea.
uint32_t HorseOffer(uint32_t price, uint32_t pleas);
// Plea i + 1 after i successes at arithmetic level L: 60 + 10L - 10i percent.
uint32_t HorsePleaChance(uint32_t level, uint32_t pleas);

// The war skills the player has at level n or more in two of the six:
// warSkills[n - 1] for n = 1, 2, 3.
struct WarSkillStanding {
    bool atLevel[3];
};
// Whether the dealer refuses to teach horsemanship level b + 1 to a player
// of military ability m.
bool HorseLessonRefused(uint32_t military, uint32_t level, const WarSkillStanding& war);
// Whether, after learning level b, the player has reached the last level
// the dealer would teach him.
bool HorseLessonLimitReached(uint32_t military, uint32_t level, const WarSkillStanding& war);
WarSkillStanding PlayerWarSkillStanding();
