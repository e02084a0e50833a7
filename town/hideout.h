// The ninja's hut: the master (person 244) sells what is known of a holding
// in three grades and teaches ninjutsu.
#pragma once

#include <cstdint>

inline constexpr uint32_t kNinjaMaster = 244;

// An intelligence grade: "松", "竹", "梅".
struct IntelGrade {
    const char* label;
    uint32_t price;  // units
    uint8_t town, garrison, stores;
    uint32_t intimacy;
};
extern const IntelGrade IntelGrades[3];

// The master's judgement of what the player knows of a holding: message
// 66 (all exact), 68 or 69 (something known), 67 (nothing).
uint32_t JudgeIntelligence(uint32_t holding);

void HideoutGreeting();
void GatherIntelligence();
// A holding chosen by province, by clan or among all; 255 when cancelled.
uint32_t ChooseTargetHolding();
// 1 when the player wants to buy for another holding.
uint32_t BuyIntelligence(uint32_t holding, uint32_t grade);
// True when the lesson ended the visit (a siege or another scene).
bool NinjutsuLesson();

void SceneHideout();
