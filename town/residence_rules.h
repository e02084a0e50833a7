// The numbers behind a visit to a samurai's residence or a commoner's
// house: medicine, winning a man over, the faction leader's drop-in, the
// policy hint, the warrior's lore, the lessons and guidance, the rumours and
// the family's money request. Pure: a draw is an argument or made by one
// Random call the comment names.
#pragma once

#include <cstdint>

// Medicine of worth w to a host of righteousness r (0-3).
uint32_t MedicineIntimacyGain(uint32_t worth, uint32_t righteousness);
uint32_t MedicineLoyaltyChange(uint32_t worth, uint32_t righteousness);

// A samurai won over: draw = Random(intimacy). Righteousness 3 or a story-
// protected host never.
bool SamuraiWinOverSucceeds(uint32_t draw, uint32_t eloquence, uint32_t etiquette, uint32_t righteousness,
                            uint32_t affinity, uint32_t loyalty, bool storyProtected);
// A commoner's lodger won over: draw = Random(intimacy).
bool CommonerWinOverSucceeds(uint32_t draw, uint32_t eloquence, uint32_t etiquette, uint32_t affinity);

// The faction leader's drop-in happens for draw = Random(host intimacy + 40).
bool DropInHappens(uint32_t draw, uint32_t hostAffinity, uint32_t leaderAffinity);
struct DropInWords {
    uint32_t message;  // of the residence's section
    uint32_t loss;     // intimacy the host loses
};
// Draws Random(2), or Random(5) when the leader's affinity is 0.
DropInWords DropInRebuke(uint32_t hostAffinity, uint32_t leaderAffinity, uint32_t leaderIntimacy,
                         uint32_t leaderTemper);
// Intimacy after a loss: not below 0, and a result of 0 is 1.
uint32_t IntimacyAfterLoss(uint32_t intimacy, uint32_t loss);

// The council category hinted at: the draw-th (0-2) of the three categories
// other than the host's leaning, in increasing order.
uint32_t PolicyHintCategory(uint32_t leaning, uint32_t draw);

// Warrior's lore.
inline constexpr uint32_t kLoreTopicCount = 32;
inline constexpr uint32_t kGeneralTipCount = 14;
inline constexpr uint32_t kLoreDrawTopic = 255;  // the topic is drawn from Random(32)
inline constexpr uint32_t kLoreGeneralTip = 254;
// The topic of a mission kind, kLoreDrawTopic for kinds that have none.
uint32_t LoreTopicOfMissionKind(uint32_t kind);
// What an own-clan host speaks about: a topic 0-31 or kLoreGeneralTip.
// Draws Random(4) or Random(32) where the kind leaves the topic open.
uint32_t WarriorLoreChoice(uint32_t playerRank, uint32_t missionKind, uint32_t host, uint32_t day);
struct LorePair {
    uint32_t polite;
    uint32_t familiar;
};
// The message pairs of topic n / general tip a, in order; their count.
uint32_t LoreTopicPairs(uint32_t topic, LorePair out[3]);
uint32_t GeneralTipPairs(uint32_t tip, LorePair out[2]);

// Lessons at a residence: skills 1, 3, 10, 11.
inline constexpr uint32_t kResidenceLessonSkillCount = 4;
extern const uint32_t ResidenceLessonSkills[kResidenceLessonSkillCount];
// A day's fee by the player's level in the skill and the host's intimacy.
uint32_t ResidenceLessonFee(uint32_t level, uint32_t intimacy);
// Days of guidance by the host's level.
uint32_t GuidanceDays(uint32_t hostLevel);
// Intimacy the host gains when a level was reached (1-3).
uint32_t LessonIntimacyGain(uint32_t newLevel);
// The days a lesson may last: money / fee, at most 250; a free lesson 250.
uint32_t LessonDayLimit(uint32_t money, uint32_t fee);

// Gifts: the least worth a host of the rank takes; for a tea party the
// utensil's. 0 for ranks outside 3-5.
uint32_t GiftMinimumWorth(uint32_t hostRank);
uint32_t TeaUtensilMinimumWorth(uint32_t hostRank);

// Commoner house, mode 0: the family member met for draw = Random(100) in
// place of person 231.
uint32_t FamilyMemberForDraw(uint32_t draw, bool secondCharacterFree);
// The family's money request from a purse of k 贯 (50 and more): 贯 taken.
uint32_t FamilyMoneyRequest(uint32_t kan);
// Rumours: the support lost at eloquence e (draws Random of the range).
uint32_t RumourSupportLoss(uint32_t eloquence);
// The population moved (holding units of 1000 persons) from a stored
// population at eloquence e.
uint32_t RumourPopulationMoved(uint32_t storedPopulation, uint32_t eloquence);
// The word that sums up a clan head for rumours.
const char* RumourCharacterWord(uint32_t greed, uint32_t boldness, uint32_t righteousness, uint32_t idealism,
                                uint32_t temper);
